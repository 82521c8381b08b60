// Date-time arithmetic, the clock, and date-time text in the regional formats.
#include "platform/rtl/DateTime.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace
{

// Turns day-number values into calendar fields and text and back again. Decoding runs through
// SplitDateTime, which checks the range and rounds to the millisecond, and then CivilFromDays.
// FormatInto walks a picture letter by letter and calls itself for the pictures held in the format
// settings. Parsed and encoded dates end in TryEncodeDate, which does the calendar checks. Now and
// SetNowFunctionForTests share the hook below without a lock, so set it while no other thread
// reads the clock.
std::function<TDateTime()>& ClockHook()
{
  static std::function<TDateTime()> Hook;
  return Hook;
}

// Days of the proleptic Gregorian calendar relative to 1970-01-01 (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t Y, unsigned M, unsigned D)
{
  // Years start in March here, so the leap day falls at the end of a year: 2024-02-29 counts to
  // year 2023.
  Y -= M <= 2;
  // Division truncates toward zero; taking 399 off a negative year first makes it round down, so
  // year -1 falls in era -1.
  const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const unsigned Yoe = static_cast<unsigned>(Y - Era * 400);
  // Day of the year counted from 1 March as 0: 1 April gives (153 * 1 + 2) / 5 + 0 = 31.
  const unsigned Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const unsigned Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
  return Era * 146097 + static_cast<int64_t>(Doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras.
void CivilFromDays(int64_t Z, int& Y, int& M, int& D)
{
  Z += 719468;
  const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const unsigned Doe = static_cast<unsigned>(Z - Era * 146097);
  // Leap days are taken out before dividing by 365. Day 1460, the 29 February ending the fourth
  // year, gives 1459 / 365 = 3; without the correction it would give 4.
  const unsigned Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
  const int64_t Yr = static_cast<int64_t>(Yoe) + Era * 400;
  const unsigned Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
  // Month counted from March as 0: day 31 gives (155 + 2) / 153 = 1, which is April, and the next
  // line makes it day 1.
  const unsigned Mp = (5 * Doy + 2) / 153;
  D = static_cast<int>(Doy - (153 * Mp + 2) / 5 + 1);
  M = static_cast<int>(Mp < 10 ? Mp + 3 : Mp - 9);
  // January and February belong to the March-based year before, so the civil year is one higher.
  Y = static_cast<int>(Yr + (M <= 2));
}

// 1899-12-30 relative to 1970-01-01.
const int64_t DateDelta = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int Y)
{
  return (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0;
}

// M must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int Y, int M)
{
  static const int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return M == 2 && IsLeapYear(Y) ? 29 : Days[M - 1];
}

/// Whole day and millisecond of the day; negative values keep their fraction as a positive time of
/// day. A value outside the calendar (before 0001-01-01, after 9999-12-31, or no number) raises
/// EConvertError naming it: the day count would not fit the conversions.
void SplitDateTime(TDateTime DT, int64_t& Day, int64_t& MSec)
{
  static const double First = -693593.0, Last = 2958465.0; // 0001-01-01 and 9999-12-31
  // Written as a negated range so that NaN, which fails both comparisons, raises too. The margin
  // of one day admits times of day on the first and last dates.
  if (!(DT > First - 1 && DT < Last + 1))
    throw EConvertError("'" + FloatToStr(DT) + "' is not a valid date and time");
  double WholeDay = std::trunc(DT);
  // The fraction counts forward even below zero: -1.25 is day -1 at 06:00, not 18:00 of the day
  // before.
  int64_t Ms = static_cast<int64_t>(std::llround(std::fabs(DT - WholeDay) * MSecsPerDay));
  // Rounding can reach a full day: 1.9999999999 gives 86400000 ms and becomes day 2 at 0 ms.
  // Without the carry DecodeTime would report hour 24.
  if (Ms >= static_cast<int64_t>(MSecsPerDay))
  {
    Ms -= static_cast<int64_t>(MSecsPerDay);
    WholeDay += DT < 0 ? -1 : 1;
  }
  Day = static_cast<int64_t>(WholeDay);
  MSec = Ms;
}

const char* const ShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};
// Sunday comes first to match TDateParts::WeekDay, where 0 is Sunday.
const char* const ShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};

// Pads with zeros on the left and never shortens: 7 at width 2 gives "07", 123 stays "123".
std::string Pad(int V, int Width)
{
  std::string S = std::to_string(V);
  if (static_cast<int>(S.size()) < Width)
    S.insert(0, static_cast<size_t>(Width) - S.size(), '0');
  return S;
}

// Changes ASCII letters only, whatever the locale.
char Lower(char C)
{
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

// C must be lower case, since the text is lowered before comparing; "Dd" is a run of two.
size_t CountRun(const std::string& F, size_t I, char C)
{
  size_t N = 0;
  while (I + N < F.size() && Lower(F[I + N]) == C)
    ++N;
  return N;
}

// Declared early because AppendDay and FormatInto call each other. Depth is 0 for the caller's
// picture; settings pictures expand only below 2, which ends the recursion when one of them refers
// to itself.
void FormatInto(std::string& R, const std::string& F, TDateTime DT, const TFormatSettings& FS,
                int Depth);

/// The parts of a date and time a format reads.
struct TDateParts
{
  int Y, Mo, D, H, Mi, S, Ms;
  int64_t DayMs;
  int WeekDay;
};

TDateParts PartsOf(TDateTime DT)
{
  TDateParts P{};
  DecodeDate(DT, P.Y, P.Mo, P.D);
  DecodeTime(DT, P.H, P.Mi, P.S, P.Ms);
  int64_t Day;
  // DecodeDate and DecodeTime use this same split, so the date, the time and DayMs agree on the
  // rounding.
  SplitDateTime(DT, Day, P.DayMs);
  // The inner + 7 keeps the remainder positive for days before 1970. Day 0 is -25569 from 1970:
  // the remainder -5 gives (-5 + 7 + 4) % 7 = 6, a Saturday.
  P.WeekDay = static_cast<int>(((Day + DateDelta) % 7 + 7 + 4) % 7); // 1970-01-01 was a Thursday
  return P;
}

/// A quoted text, a date or time separator or "AM/PM" at F[I]: appended, I moved past it, true.
bool AppendLiteral(std::string& R, const std::string& F, size_t& I, const TFormatSettings& FS,
                   int H)
{
  const char C = F[I];
  if (C == '"' || C == '\'')
  {
    size_t J = I + 1;
    while (J < F.size() && F[J] != C)
      R += F[J++];
    I = J + 1;
    return true;
  }
  if (C == '/')
  {
    R += FS.DateSeparator;
    ++I;
    return true;
  }
  if (C == ':')
  {
    R += FS.TimeSeparator;
    ++I;
    return true;
  }
  // An "a" that does not begin "AM/PM" is left for FormatInto to copy as it stands.
  if (Lower(C) == 'a' && UpperCase(F.substr(I, 5)) == "AM/PM")
  {
    // The first letter alone sets the case of the whole marker.
    const bool Upper = C == 'A';
    R += H < 12 ? (Upper ? "AM" : "am") : (Upper ? "PM" : "pm");
    I += 5;
    return true;
  }
  return false;
}

/// A run of N "d": the day, its name, or the short or long date format.
void AppendDay(std::string& R, size_t N, const TDateParts& P, TDateTime DT,
               const TFormatSettings& FS, int Depth)
{
  // At depth 2 a run of five or more appends nothing, but the caller still moves past it.
  if (N == 1)
    R += std::to_string(P.D);
  else if (N == 2)
    R += Pad(P.D, 2);
  else if (N == 3)
    R += ShortDayNames[P.WeekDay];
  else if (N == 4)
    R += LongDayNames[P.WeekDay];
  else if (N == 5 && Depth < 2)
    FormatInto(R, FS.ShortDateFormat, DT, FS, Depth + 1);
  else if (Depth < 2)
    FormatInto(R, FS.LongDateFormat, DT, FS, Depth + 1);
}

/// A run of N "m": the minute right after an hour, else the month or its name.
void AppendMonthOrMinute(std::string& R, size_t N, const TDateParts& P, bool LastWasHour)
{
  // "hh:mm" gives minutes, while three or more "m" give a month name even after an hour.
  if (LastWasHour && N <= 2)
    R += N == 1 ? std::to_string(P.Mi) : Pad(P.Mi, 2);
  else if (N == 1)
    R += std::to_string(P.Mo);
  else if (N == 2)
    R += Pad(P.Mo, 2);
  else if (N == 3)
    R += ShortMonthNames[P.Mo - 1];
  else
    R += LongMonthNames[P.Mo - 1];
}

void FormatInto(std::string& R, const std::string& F, TDateTime DT, const TFormatSettings& FS,
                int Depth)
{
  const TDateParts P = PartsOf(DT);
  // Separators and quoted text leave this flag alone, so the "mm" in "hh:mm" still follows its
  // hour.
  bool LastWasHour = false;
  // Searched over the whole picture beforehand, because the hour is usually written before the
  // marker that changes it.
  const bool UseAmPm = UpperCase(F).find("AM/PM") != std::string::npos;
  size_t I = 0;
  while (I < F.size())
  {
    const char C = F[I];
    const char L = Lower(C);
    if (AppendLiteral(R, F, I, FS, P.H))
      continue;
    const size_t N = (L == 'd' || L == 'm' || L == 'y' || L == 'h' || L == 'n' || L == 's' ||
                      L == 'z' || L == 't' || L == 'c')
                         ? CountRun(F, I, L)
                         : 0;
    switch (L)
    {
    case 'c':
      if (Depth < 2)
      {
        FormatInto(R, FS.ShortDateFormat, DT, FS, Depth + 1);
        // Tests the rounded time, so a value within half a millisecond of midnight shows the date
        // alone.
        if (P.DayMs != 0)
        {
          R += ' ';
          FormatInto(R, FS.LongTimeFormat, DT, FS, Depth + 1);
        }
      }
      I += 1;
      continue;
    case 'd':
      AppendDay(R, N, P, DT, FS, Depth);
      // Takes at most six letters: a seventh "d" starts a new run and adds the day number after
      // the long date.
      I += std::min<size_t>(N, 6);
      LastWasHour = false;
      continue;
    case 'm':
      AppendMonthOrMinute(R, N, P, LastWasHour);
      I += std::min<size_t>(N, 4);
      LastWasHour = false;
      continue;
    case 'y':
      // One or two letters give two digits (2024 as "24"); three or more give four, and the whole
      // run is used up.
      R += N <= 2 ? Pad(P.Y % 100, 2) : Pad(P.Y, 4);
      I += N;
      continue;
    case 'h':
    {
      int Hour = P.H;
      if (UseAmPm)
      {
        // Twelve-hour clock: 0 and 12 both show as 12, and 13 as 1.
        Hour = P.H % 12;
        if (Hour == 0)
          Hour = 12;
      }
      R += N == 1 ? std::to_string(Hour) : Pad(Hour, 2);
      I += std::min<size_t>(N, 2);
      LastWasHour = true;
      continue;
    }
    case 'n':
      R += N == 1 ? std::to_string(P.Mi) : Pad(P.Mi, 2);
      I += std::min<size_t>(N, 2);
      LastWasHour = false;
      continue;
    case 's':
      R += N == 1 ? std::to_string(P.S) : Pad(P.S, 2);
      I += std::min<size_t>(N, 2);
      LastWasHour = false;
      continue;
    case 'z':
      // Fewer than three letters leave the number unpadded: 5 ms is "5" with "z" and "005" with
      // "zzz".
      R += N < 3 ? std::to_string(P.Ms) : Pad(P.Ms, 3);
      I += std::min<size_t>(N, 3);
      continue;
    case 't':
      if (Depth < 2)
        FormatInto(R, N == 1 ? FS.ShortTimeFormat : FS.LongTimeFormat, DT, FS, Depth + 1);
      I += std::min<size_t>(N, 2);
      continue;
    default:
      R += C;
      ++I;
    }
  }
}

} // namespace

void SetNowFunctionForTests(std::function<TDateTime()> Clock)
{
  ClockHook() = std::move(Clock);
}

TDateTime Now()
{
  if (ClockHook())
    return ClockHook()();
  const auto T = std::chrono::system_clock::now().time_since_epoch();
  const auto Ns = std::chrono::duration_cast<std::chrono::nanoseconds>(T).count();
  return UnixToLocalDateTime(Ns / 1000000000, static_cast<int32_t>(Ns % 1000000000));
}

TDateTime Date()
{
  return std::floor(Now());
}

TDateTime Time()
{
  // The clock is read once, so that the day and the fraction come from the same instant.
  const TDateTime N = Now();
  return N - std::floor(N);
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result)
{
  // The month is checked before DaysInMonth uses it as an index; on failure Result keeps its
  // value.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
      Day > DaysInMonth(Year, Month))
    return false;
  Result = static_cast<double>(
      DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) - DateDelta);
  return true;
}

TDateTime EncodeDate(int Year, int Month, int Day)
{
  TDateTime R;
  if (!TryEncodeDate(Year, Month, Day, R))
    throw EConvertError("Invalid argument to date encode");
  return R;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec)
{
  if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
    throw EConvertError("Invalid argument to time encode");
  // 06:00 is 21600000 ms of 86400000, which gives 0.25.
  return (((Hour * 60.0 + Min) * 60.0 + Sec) * 1000.0 + MSec) / MSecsPerDay;
}

void DecodeDate(TDateTime DT, int& Year, int& Month, int& Day)
{
  int64_t D, Ms;
  SplitDateTime(DT, D, Ms);
  CivilFromDays(D + DateDelta, Year, Month, Day);
}

void DecodeTime(TDateTime DT, int& Hour, int& Min, int& Sec, int& MSec)
{
  int64_t D, Ms;
  SplitDateTime(DT, D, Ms);
  // 45296789 ms decodes as 12:34:56.789.
  Hour = static_cast<int>(Ms / 3600000);
  Min = static_cast<int>(Ms / 60000 % 60);
  Sec = static_cast<int>(Ms / 1000 % 60);
  MSec = static_cast<int>(Ms % 1000);
}

std::string FormatDateTime(const std::string& Format, TDateTime DT)
{
  return FormatDateTime(Format, DT, FormatSettings);
}

std::string FormatDateTime(const std::string& Format, TDateTime DT, const TFormatSettings& FS)
{
  std::string R;
  FormatInto(R, Format.empty() ? std::string("c") : Format, DT, FS, 0);
  return R;
}

std::string DateToStr(TDateTime DT)
{
  return FormatDateTime(FormatSettings.ShortDateFormat, DT);
}
std::string TimeToStr(TDateTime DT)
{
  return FormatDateTime(FormatSettings.LongTimeFormat, DT);
}
std::string DateTimeToStr(TDateTime DT)
{
  return FormatDateTime("c", DT);
}

bool TryStrToDate(const std::string& S, TDateTime& Value, const TFormatSettings& FS)
{
  // Order of day, month and year as the short date picture has them.
  std::string Order;
  // Each letter counts where it first appears: "yyyy-mm-dd" gives "ymd". A picture lacking one of
  // the three falls back to "dmy".
  for (char C : FS.ShortDateFormat)
  {
    const char L = Lower(C);
    if ((L == 'd' || L == 'm' || L == 'y') && Order.find(L) == std::string::npos)
      Order += L;
  }
  if (Order.size() != 3)
    Order = "dmy";
  std::vector<int> Parts;
  const std::string T = Trim(S);
  size_t I = 0;
  while (I < T.size())
  {
    if (T[I] < '0' || T[I] > '9')
      return false;
    int V = 0, Digits = 0;
    // Five digits at most keep V from overflowing; a sixth then fails as a missing separator.
    while (I < T.size() && T[I] >= '0' && T[I] <= '9' && Digits < 5)
    {
      V = V * 10 + (T[I++] - '0');
      ++Digits;
    }
    Parts.push_back(V);
    if (I < T.size())
    {
      if (T[I] != FS.DateSeparator)
        return false;
      ++I;
      // A separator must be followed by another number, so "1/2/" is refused.
      if (I == T.size())
        return false;
    }
  }
  int Y = 0, M = 0, D = 0;
  if (Parts.size() == 3)
  {
    for (size_t K = 0; K < 3; ++K)
    {
      if (Order[K] == 'd')
        D = Parts[K];
      else if (Order[K] == 'm')
        M = Parts[K];
      else
        Y = Parts[K];
    }
  }
  else if (Parts.size() == 2)
  {
    // day and month only: the current year
    std::string DM = Order;
    // Day and month keep their relative order: "ymd" becomes "md", so the first number is the
    // month.
    DM.erase(DM.find('y'), 1);
    for (size_t K = 0; K < 2; ++K)
      (DM[K] == 'd' ? D : M) = Parts[K];
    int Cm, Cd;
    // The year comes through Now, so a replaced clock decides it; 29 February is refused when that
    // year is not a leap year.
    DecodeDate(Now(), Y, Cm, Cd);
  }
  else
  {
    return false;
  }
  // Goes by value, not by digits written: 49 becomes 2049, 50 becomes 1950.
  if (Parts.size() == 3 && Y < 100)
    Y += Y < 50 ? 2000 : 1900;
  return TryEncodeDate(Y, M, D, Value);
}

TDateTime StrToDate(const std::string& S)
{
  return StrToDate(S, FormatSettings);
}

TDateTime StrToDate(const std::string& S, const TFormatSettings& FS)
{
  TDateTime V;
  if (!TryStrToDate(S, V, FS))
    throw EConvertError("'" + S + "' is not a valid date");
  return V;
}

TDateTime UnixToLocalDateTime(int64_t UnixSeconds, int32_t Nanoseconds)
{
  const std::time_t T = static_cast<std::time_t>(UnixSeconds);
  std::tm Tm{};
  localtime_r(&T, &Tm);
  TDateTime D = EncodeDate(Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday);
  // A leap second can arrive as second 60; holding it at 59 keeps 23:59:60 from spilling into the
  // next day.
  const double Secs =
      Tm.tm_hour * 3600.0 + Tm.tm_min * 60.0 + std::min(Tm.tm_sec, 59) + Nanoseconds / 1e9;
  return D + Secs / SecsPerDay;
}

// Reads DT as local time in whole seconds; the decoded milliseconds are dropped, so a round trip
// loses the fraction.
int64_t LocalDateTimeToUnix(TDateTime DT)
{
  int Y, Mo, D, H, Mi, S, Ms;
  DecodeDate(DT, Y, Mo, D);
  DecodeTime(DT, H, Mi, S, Ms);
  std::tm Tm{};
  Tm.tm_year = Y - 1900;
  Tm.tm_mon = Mo - 1;
  Tm.tm_mday = D;
  Tm.tm_hour = H;
  Tm.tm_min = Mi;
  Tm.tm_sec = S;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  Tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&Tm));
}
