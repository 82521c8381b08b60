// Real numbers to text and back: the general form, picture formats and reading with the decimal
// separator.
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The general form shows at most this many significant digits.
constexpr int GeneralPrecision = 15;

/// A decimal number: digits without leading zeros, value = 0.D1D2D3... * 10^Exponent.
struct TDecimal
{
  // In FormatFloat this flag goes unread: its numbers reach ShortestDecimal with the sign already
  // taken off, and the minus is put in front at the end.
  bool Negative = false;
  std::string Digits; // empty for zero
  // 123.45 is Digits "12345" with Exponent 3, and 0.05 is Digits "5" with Exponent -1.
  int Exponent = 0;
};

/// The shortest decimal text that reads back as Value.
TDecimal ShortestDecimal(double Value)
{
  TDecimal D;
  D.Negative = std::signbit(Value);
  char Buf[64];
  // Without a precision to_chars gives the shortest digits that read back, so rounding later works
  // on the decimal a user would type: 1.005 to two places gives 1.01, although the stored double
  // lies slightly below 1.005. The buffer gets no terminating null, hence the string built up to
  // Res.ptr.
  auto Res = std::to_chars(Buf, Buf + sizeof Buf, std::fabs(Value), std::chars_format::scientific);
  const std::string S(Buf, Res.ptr);
  const size_t EPos = S.find('e');
  std::string Mantissa = S.substr(0, EPos);
  const int Exp = std::stoi(S.substr(EPos + 1));
  Mantissa.erase(std::remove(Mantissa.begin(), Mantissa.end(), '.'), Mantissa.end());
  while (!Mantissa.empty() && Mantissa.back() == '0')
    Mantissa.pop_back();
  // Zero comes out as a mantissa of zeros only, so nothing is left; empty Digits is how the rest
  // of the code recognises zero.
  if (Mantissa.empty())
    return D;
  D.Digits = Mantissa;
  // Scientific text has one digit before the point, while TDecimal has none, so 1.2345e+02 gets
  // Exponent 3.
  D.Exponent = Exp + 1;
  return D;
}

/// Rounds D half away from zero so that it keeps digits up to 10^-Decimals.
void RoundToDecimals(TDecimal& D, int Decimals)
{
  if (D.Digits.empty())
    return;
  // For 123.45 and one decimal this is 3 + 1 = 4, so the digit at index 4, the "5", decides the
  // rounding and the result is 123.5.
  const long Keep = static_cast<long>(D.Exponent) + Decimals; // digits to keep
  if (Keep >= static_cast<long>(D.Digits.size()))
    return;
  // The first dropped place lies before the first digit and is therefore 0: 0.004 to one decimal
  // has Keep -1 and becomes zero.
  if (Keep < 0)
  {
    D.Digits.clear();
    return;
  }
  // Keep may be 0 here: 0.05 to one decimal keeps no digit, but its "5" rounds up, and the carry
  // below inserts a "1" to give 0.1.
  const bool Up = D.Digits[static_cast<size_t>(Keep)] >= '5';
  D.Digits.resize(static_cast<size_t>(Keep));
  if (Up)
  {
    // The carry runs left through nines. For 9.96 to one decimal "99" turns into "00", a "1" goes
    // in front and Exponent rises from 1 to 2, which makes 10.
    long I = Keep - 1;
    while (I >= 0 && D.Digits[static_cast<size_t>(I)] == '9')
    {
      D.Digits[static_cast<size_t>(I)] = '0';
      --I;
    }
    if (I < 0)
    {
      D.Digits.insert(D.Digits.begin(), '1');
      D.Exponent += 1;
    }
    else
    {
      D.Digits[static_cast<size_t>(I)] += 1;
    }
  }
  // Dropping trailing zeros keeps Digits empty exactly when the rounded value is zero, which
  // FormatFloat relies on to choose the section.
  while (!D.Digits.empty() && D.Digits.back() == '0')
    D.Digits.pop_back();
  if (D.Digits.empty())
    D.Exponent = 0;
}

/// Rounds D half away from zero to at most Significant digits.
void RoundToSignificant(TDecimal& D, int Significant)
{
  if (D.Digits.empty())
    return;
  // The decimals may be negative, which rounds left of the point: 12345 to two digits gives 2 - 5
  // = -3 decimals, so two digits are kept.
  RoundToDecimals(D, Significant - D.Exponent);
}

/// Integer and fraction digit strings of D (fraction exactly Decimals long).
void SplitDecimal(const TDecimal& D, int Decimals, std::string& IntDigits, std::string& FracDigits)
{
  IntDigits.clear();
  FracDigits.clear();
  // Places beyond the stored digits are filled with zeros, so "12" with Exponent 4 gives "1200";
  // an Exponent of 0 or less leaves IntDigits empty rather than "0".
  for (int I = 0; I < D.Exponent; ++I)
    IntDigits +=
        (static_cast<size_t>(I) < D.Digits.size()) ? D.Digits[static_cast<size_t>(I)] : '0';
  for (int I = 0; I < Decimals; ++I)
  {
    // A negative position is a zero between the point and the first digit: "5" with Exponent -1
    // and three decimals gives "050".
    const long Pos = static_cast<long>(D.Exponent) + I;
    FracDigits += (Pos >= 0 && static_cast<size_t>(Pos) < D.Digits.size())
                      ? D.Digits[static_cast<size_t>(Pos)]
                      : '0';
  }
}

// Puts Sep before a digit when the count of digits from there to the end is a multiple of three,
// so "1234567" becomes "1,234,567" with a comma as Sep; the first digit never gets one.
std::string GroupThousands(const std::string& Digits, char Sep)
{
  std::string R;
  const size_t N = Digits.size();
  for (size_t I = 0; I < N; ++I)
  {
    if (I > 0 && (N - I) % 3 == 0)
      R += Sep;
    R += Digits[I];
  }
  return R;
}

/// Splits a picture into its ";" sections, honouring quoted literals.
std::vector<std::string> SplitSections(const std::string& Format)
{
  // Starting with one section means Sections[0] exists for whatever picture comes in. Quote marks
  // stay in the text because ParsePicture and RenderSection interpret them again.
  std::vector<std::string> Sections(1);
  char Quote = 0;
  for (char C : Format)
  {
    if (Quote)
    {
      if (C == Quote)
        Quote = 0;
    }
    else if (C == '"' || C == '\'')
    {
      Quote = C;
    }
    else if (C == ';')
    {
      Sections.emplace_back();
      continue;
    }
    Sections.back() += C;
  }
  return Sections;
}

/// What a picture section asks for.
struct TPicture
{
  int IntZeros = 0;   // "0" placeholders before the point
  int IntPlaces = 0;  // all placeholders before the point
  int FracZeros = 0;  // "0" placeholders after the point
  int FracPlaces = 0; // all placeholders after the point
  bool HasPoint = false;
  bool Thousands = false;
  bool Scientific = false;
  bool ExpPlus = false; // "E+": always show the exponent's sign
  int ExpDigits = 0;
  char ExpChar = 'E';
};

// Collects the counts Build needs before it can round. RenderSection scans the same section a
// second time, so the rules for quotes, the point and the exponent mark must stay alike in both.
TPicture ParsePicture(const std::string& Section)
{
  TPicture P;
  char Quote = 0;
  bool AfterPoint = false;
  for (size_t I = 0; I < Section.size(); ++I)
  {
    const char C = Section[I];
    if (Quote)
    {
      if (C == Quote)
        Quote = 0;
      continue;
    }
    if (C == '"' || C == '\'')
    {
      Quote = C;
    }
    else if (P.Scientific)
    {
      // Once the exponent mark is found, its sign and zeros, already counted below, pass through
      // here and must not count as number placeholders.
      continue;
    }
    else if (C == '0' || C == '#')
    {
      if (AfterPoint)
      {
        ++P.FracPlaces;
        // This records the position of the last "0", not how many there are: ".0#0#" gives 3, so
        // 1.5 shows as "500" after the point.
        if (C == '0')
          P.FracZeros = P.FracPlaces;
      }
      else
      {
        ++P.IntPlaces;
        // After the first "0" a "#" also counts as a required digit, so "0##" shows 7 as "007".
        if (C == '0' || P.IntZeros > 0)
          ++P.IntZeros;
      }
    }
    else if (C == '.')
    {
      if (!AfterPoint)
        P.HasPoint = AfterPoint = true;
    }
    else if (C == ',')
    {
      if (!AfterPoint)
        P.Thousands = true;
    }
    else if ((C == 'E' || C == 'e') && I + 1 < Section.size() &&
             (Section[I + 1] == '+' || Section[I + 1] == '-'))
    {
      P.Scientific = true;
      P.ExpChar = C;
      P.ExpPlus = Section[I + 1] == '+';
      size_t J = I + 2;
      while (J < Section.size() && Section[J] == '0')
      {
        ++P.ExpDigits;
        ++J;
      }
    }
  }
  return P;
}

/// Writes the section with the number's pieces put at the placeholders; literals stay where they
/// are.
std::string RenderSection(const std::string& Section, const TPicture& P, const std::string& IntText,
                          const std::string& FracText, const std::string& ExpText,
                          const TFormatSettings& FS)
{
  std::string R;
  char Quote = 0;
  bool IntDone = false, AfterPoint = false, ExpDone = false;
  size_t FracUsed = 0;
  for (size_t I = 0; I < Section.size(); ++I)
  {
    const char C = Section[I];
    if (Quote)
    {
      if (C == Quote)
        Quote = 0;
      else
        R += C;
      continue;
    }
    if (C == '"' || C == '\'')
    {
      Quote = C;
      continue;
    }
    if (ExpDone)
    {
      // The exponent's zeros were already used for padding in ExpText, so unquoted zeros from here
      // on are dropped and other characters are copied.
      if (C != '0')
        R += C;
      continue;
    }
    if ((C == '0' || C == '#') && !AfterPoint)
    {
      // The whole integer text goes in at the first placeholder and later ones write nothing, so a
      // number with more digits than placeholders is not cut.
      if (!IntDone)
        R += IntText;
      IntDone = true;
    }
    else if ((C == '0' || C == '#') && AfterPoint)
    {
      // FracText may be shorter than the placeholders, as Build trims optional zeros; the surplus
      // placeholders write nothing.
      if (FracUsed < FracText.size())
        R += FracText[FracUsed];
      ++FracUsed;
    }
    else if (C == '.' && !AfterPoint)
    {
      AfterPoint = true;
      // A picture such as ".00" has no integer placeholder, so the integer digits must go out
      // before the point: 12.5 gives "12.50".
      if (!IntDone)
      {
        R += IntText;
        IntDone = true;
      }
      // With an empty fraction the separator is left out too, so "0.##" shows 3 as "3".
      if (!FracText.empty())
        R += FS.DecimalSeparator;
    }
    else if (C == ',' && !AfterPoint)
    {
      // grouping is applied to the integer text
    }
    else if (P.Scientific && (C == 'E' || C == 'e') && I + 1 < Section.size() &&
             (Section[I + 1] == '+' || Section[I + 1] == '-'))
    {
      R += ExpText;
      ExpDone = true;
      // Skips the sign character of the picture, since ExpText carries the number's own sign.
      ++I;
    }
    else
    {
      R += C;
    }
  }
  return R;
}

} // namespace

std::string FloatToStr(double Value)
{
  return FloatToStr(Value, FormatSettings);
}

std::string FloatToStr(double Value, const TFormatSettings& FS)
{
  if (std::isnan(Value))
    return "NAN";
  if (std::isinf(Value))
    return Value > 0 ? "INF" : "-INF";
  char Buf[64];
  // One digit before the point and 14 after it make the 15 significant digits.
  std::snprintf(Buf, sizeof Buf, "%.*e", GeneralPrecision - 1, Value);
  if (std::isinf(std::strtod(Buf, nullptr)))
  {
    // Within a rounding step of the largest double the rounded digits would read back as beyond
    // any double: cut the digits toward zero instead, which always reads back.
    std::snprintf(Buf, sizeof Buf, "%.*e", GeneralPrecision + 1, Value);
    std::string Cut = Buf;
    const size_t Mantissa = Cut.find('.') + GeneralPrecision; // sign, digit, point, 14 digits
    Cut.erase(Mantissa, Cut.find('e') - Mantissa);
    std::snprintf(Buf, sizeof Buf, "%s", Cut.c_str());
  }
  TDecimal D;
  D.Negative = Value < 0;
  const std::string S = Buf;
  const size_t EPos = S.find('e');
  for (char C : S.substr(0, EPos))
    if (C >= '0' && C <= '9')
      D.Digits += C;
  D.Exponent = std::stoi(S.substr(EPos + 1)) + 1;
  // Trailing zeros go so that 0.5 does not show 15 digits; zero, negative zero included, loses all
  // its digits and returns "0" without a sign.
  while (!D.Digits.empty() && D.Digits.back() == '0')
    D.Digits.pop_back();
  if (D.Digits.empty())
    return "0";
  std::string R = D.Negative ? "-" : "";
  // Plain notation covers 0.0001 (Exponent -3) up to 15 integer digits; 0.00001 becomes "1E-5" and
  // 10^15, with Exponent 16, becomes "1E15".
  if (D.Exponent > GeneralPrecision || D.Exponent < -3)
  {
    R += D.Digits[0];
    if (D.Digits.size() > 1)
      R += FS.DecimalSeparator + D.Digits.substr(1);
    R += "E" + std::to_string(D.Exponent - 1);
    return R;
  }
  if (D.Exponent <= 0)
  {
    R += "0";
    R += FS.DecimalSeparator;
    R += std::string(static_cast<size_t>(-D.Exponent), '0') + D.Digits;
    return R;
  }
  std::string IntPart, FracPart;
  const size_t E = static_cast<size_t>(D.Exponent);
  IntPart = D.Digits.substr(0, std::min(E, D.Digits.size()));
  // Restores the integer zeros stripped above: 1200 is held as "12" with Exponent 4.
  if (IntPart.size() < E)
    IntPart += std::string(E - IntPart.size(), '0');
  if (D.Digits.size() > E)
    FracPart = D.Digits.substr(E);
  R += IntPart;
  if (!FracPart.empty())
    R += FS.DecimalSeparator + FracPart;
  return R;
}

std::string FormatFloat(const std::string& Format, double Value)
{
  return FormatFloat(Format, Value, FormatSettings);
}

std::string FormatFloat(const std::string& Format, double Value, const TFormatSettings& FS)
{
  if (Format.empty() || std::isnan(Value) || std::isinf(Value))
    return FloatToStr(Value, FS);
  const std::vector<std::string> Sections = SplitSections(Format);

  // Renders V, which callers pass without its sign, through one section. IsZero reports whether
  // the value is zero after rounding to that section's places, so the caller can then switch to
  // another section.
  auto Build = [&](const std::string& Section, double V, bool& IsZero) -> std::string
  {
    const TPicture P = ParsePicture(Section);
    TDecimal D = ShortestDecimal(V);
    std::string IntText, FracText, ExpText;
    if (P.Scientific)
    {
      const int IntDigits = std::max(P.IntPlaces, 1);
      RoundToSignificant(D, IntDigits + P.FracPlaces);
      // The exponent is taken after rounding so that a carry moves it: with "0.00E+00" 9.999
      // rounds to "1" with Exponent 2 and shows as "1.00E+01", while 12345 shows as "1.23E+04".
      int Exp = D.Digits.empty() ? 0 : D.Exponent - IntDigits;
      TDecimal M = D;
      M.Exponent = D.Digits.empty() ? 0 : IntDigits;
      SplitDecimal(M, P.FracPlaces, IntText, FracText);
      std::string E = std::to_string(std::abs(Exp));
      // Pads only; an exponent longer than its placeholders is written in full.
      if (static_cast<int>(E.size()) < P.ExpDigits)
        E.insert(0, static_cast<size_t>(P.ExpDigits) - E.size(), '0');
      ExpText = std::string(1, P.ExpChar) + (Exp < 0 ? "-" : (P.ExpPlus ? "+" : "")) + E;
    }
    else
    {
      RoundToDecimals(D, P.FracPlaces);
      SplitDecimal(D, P.FracPlaces, IntText, FracText);
    }
    IsZero = D.Digits.empty();
    // leading zeros come only from "0" placeholders
    size_t Lead = 0;
    while (Lead < IntText.size() && IntText[Lead] == '0')
      ++Lead;
    IntText = IntText.substr(Lead);
    // Without a "0" before the point the integer text of 0.5 stays empty, so "#.##" gives ".5" and
    // "0.##" gives "0.5".
    if (static_cast<int>(IntText.size()) < P.IntZeros)
      IntText.insert(0, static_cast<size_t>(P.IntZeros) - IntText.size(), '0');
    // Grouping follows the padding, so the added zeros are grouped as well: "0,000" shows 7 as
    // "0,007".
    if (P.Thousands)
      IntText = GroupThousands(IntText, FS.ThousandSeparator);
    // trailing zeros of the fraction are shown only up to the last "0" placeholder
    while (static_cast<int>(FracText.size()) > P.FracZeros && FracText.back() == '0')
      FracText.pop_back();
    return RenderSection(Section, P, IntText, FracText, ExpText, FS);
  };

  bool IsZero = false;
  // A negative section gets the magnitude and no minus is added, so the section must show the sign
  // itself, for example with brackets. An empty one counts as absent, and the first section is
  // used with a minus.
  if (Value < 0 && Sections.size() >= 2 && !Sections[1].empty())
  {
    std::string R = Build(Sections[1], -Value, IsZero);
    if (IsZero && Sections.size() >= 3 && !Sections[2].empty())
      return Build(Sections[2], 0.0, IsZero);
    if (!IsZero)
      return R;
    // A negative value that rounds to zero is shown as zero: -0.001 with "0.00;(0.00)" gives
    // "0.00", not "(0.00)".
    return Build(Sections[0], 0.0, IsZero);
  }
  std::string R = Build(Sections[0], std::fabs(Value), IsZero);
  if (IsZero)
  {
    if (Sections.size() >= 3 && !Sections[2].empty())
      return Build(Sections[2], 0.0, IsZero);
    return R;
  }
  // The minus goes before the section's literals, so -5 with "$0.00" gives "-$5.00". A result that
  // rounded to zero has returned above and gets none.
  return (Value < 0 ? "-" : "") + R;
}

bool TryStrToFloat(const std::string& S, double& Value)
{
  return TryStrToFloat(S, Value, FormatSettings);
}

// Checks the text by hand and rebuilds it in N with "." as the point, the form from_chars reads
// whatever the locale. Value is written only on success, so a caller's variable survives a
// failure.
bool TryStrToFloat(const std::string& S, double& Value, const TFormatSettings& FS)
{
  const std::string T = Trim(S);
  if (T.empty())
    return false;
  // Only the regional decimal separator marks the fraction; anything else is not a number.
  std::string N;
  size_t I = 0;
  if (T[I] == '+' || T[I] == '-')
    N += T[I++];
  size_t Digits = 0;
  while (I < T.size() && T[I] >= '0' && T[I] <= '9')
  {
    N += T[I++];
    ++Digits;
  }
  if (I < T.size() && T[I] == FS.DecimalSeparator)
  {
    N += '.';
    ++I;
    while (I < T.size() && T[I] >= '0' && T[I] <= '9')
    {
      N += T[I++];
      ++Digits;
    }
  }
  // Digits on one side of the separator are enough, so with "." both "5." and ".5" pass, but a
  // lone sign or separator does not.
  if (Digits == 0)
    return false;
  if (I < T.size() && (T[I] == 'e' || T[I] == 'E'))
  {
    N += 'e';
    ++I;
    if (I < T.size() && (T[I] == '+' || T[I] == '-'))
      N += T[I++];
    size_t ExpDigits = 0;
    while (I < T.size() && T[I] >= '0' && T[I] <= '9')
    {
      N += T[I++];
      ++ExpDigits;
    }
    // An exponent mark must be followed by a digit: "1E" and "1E+" are refused.
    if (ExpDigits == 0)
      return false;
  }
  if (I != T.size())
    return false;
  const char* Begin = N.c_str();
  // from_chars accepts a leading minus but not a leading plus.
  if (*Begin == '+')
    ++Begin;
  double V = 0;
  auto Res = std::from_chars(Begin, N.c_str() + N.size(), V);
  // A well-formed number too large for a double, such as "1E400", fails here instead of becoming
  // infinity.
  if (Res.ec != std::errc() || Res.ptr != N.c_str() + N.size())
    return false;
  Value = V;
  return true;
}

double StrToFloat(const std::string& S)
{
  return StrToFloat(S, FormatSettings);
}

double StrToFloat(const std::string& S, const TFormatSettings& FS)
{
  double V;
  // V has no value until the call succeeds, so the throw must come before it is returned.
  if (!TryStrToFloat(S, V, FS))
    throw EConvertError("'" + S + "' is not a valid floating point value");
  return V;
}

// Gives Default for text that is empty, malformed or out of range, where StrToFloat would throw.
double StrToFloatDef(const std::string& S, double Default)
{
  double V;
  return TryStrToFloat(S, V) ? V : Default;
}
