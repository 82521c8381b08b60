// Date-time values: day numbers since 1899-12-30, decoding, regional text and the test clock.
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(DateTime, DayNumbersCountFromTheThirtiethOfDecember1899)
{
  // Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2. Earlier days are
  // negative.
  struct Row
  {
    int Y, M, D;
    double Days;
  } Rows[] = {{1899, 12, 30, 0},
              {1900, 1, 1, 2},
              {1899, 12, 29, -1},
              {2000, 2, 29, 36585},
              {2026, 12, 12, 46368}};
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(std::to_string(R.Y) + "-" + std::to_string(R.M) + "-" + std::to_string(R.D));
    EXPECT_EQ(EncodeDate(R.Y, R.M, R.D), R.Days);
    int Y, M, D;
    // the time of day is the fraction's size, also before the epoch day (-1.75 is 29 Dec, 18:00)
    DecodeDate(R.Days < 0 ? R.Days - 0.75 : R.Days + 0.75, Y, M, D);
    // Year, month and day are folded into one number, so 29 February 2000 compares as 20000229.
    EXPECT_EQ(Y * 10000 + M * 100 + D, R.Y * 10000 + R.M * 100 + R.D);
  }
  // 2026 is not a leap year, so the day does not exist and is refused instead of rolling over into
  // March.
  EXPECT_THROW(EncodeDate(2026, 2, 29), EConvertError);
}

TEST(DateTime, TimeOfDayIsTheFraction)
{
  const TDateTime T = EncodeTime(1, 2, 5, 400);
  // 1 h 2 min 5.4 s is 3600 + 120 + 5.4 = 3725.4 seconds.
  EXPECT_DOUBLE_EQ(T * SecsPerDay, 3725.4);
  int H, M, S, Ms;
  // Adding a whole day number costs the fraction some precision. A decode that cut off instead of
  // rounding could give 399 milliseconds.
  DecodeTime(EncodeDate(2020, 1, 1) + T, H, M, S, Ms);
  EXPECT_EQ(H, 1);
  EXPECT_EQ(M, 2);
  EXPECT_EQ(S, 5);
  EXPECT_EQ(Ms, 400);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateTime, ValuesBeyondTheCalendarAreRefusedByName)
{
  // These once went through a plain cast to a whole day number: undefined for the larger ones.
  const double Outside[] = {
      1e300,        -1e300,  3e18, EncodeDate(9999, 12, 31) + 1, EncodeDate(1, 1, 1) - 1,
      std::nan(""), HUGE_VAL};
  for (const double V : Outside)
  {
    SCOPED_TRACE(V);
    int A = 0, B = 0, C = 0, D = 0;
    // The try block is inside the loop, so each of the three functions is tested with the value
    // even though the one before it threw.
    for (int Call = 0; Call < 3; ++Call)
      try
      {
        if (Call == 0)
          DecodeDate(V, A, B, C);
        else if (Call == 1)
          DecodeTime(V, A, B, C, D);
        else
          FormatDateTime("yyyy-mm-dd hh:nn", V);
        // ADD_FAILURE does not leave the test, so the remaining calls and values still run.
        ADD_FAILURE() << "call " << Call << " accepted the value";
      }
      catch (const EConvertError& E)
      {
        EXPECT_EQ(E.Message(), "'" + FloatToStr(V) + "' is not a valid date and time");
      }
  }
  // The calendar's first and last days (and the last day's last moment) still decode.
  int Y = 0, M = 0, D = 0;
  DecodeDate(EncodeDate(1, 1, 1), Y, M, D);
  // 1 January of year 1 folds to 1 * 10000 + 100 + 1 = 10101.
  EXPECT_EQ(Y * 10000 + M * 100 + D, 10101);
  DecodeDate(EncodeDate(9999, 12, 31) + 0.5, Y, M, D);
  EXPECT_EQ(Y * 10000 + M * 100 + D, 99991231);
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 0, 0)),
            "9999-12-31 23:59");
}

TEST(DateTime, TextFollowsTheRegionalFormats)
{
  const TDateTime DT = EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 0);
  EXPECT_EQ(DateToStr(DT), "07/03/2026");
  EXPECT_EQ(TimeToStr(DT), "14:05:09");
  EXPECT_EQ(DateTimeToStr(DT), "07/03/2026 14:05:09");
  // At midnight the time part is left out of the text.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 3, 7)), "07/03/2026");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", DT), "2026-03-07 14:05");
  // An "m" after the hour means minutes and elsewhere the month, so one format gives both 3 and
  // 05. Quoted text is copied as it stands.
  EXPECT_EQ(FormatDateTime("d/m/yy h:mm 'at' dddd", DT), "7/3/26 14:05 at Saturday");
  // The am/pm mark switches the hour to the twelve-hour clock, so 14 becomes 2.
  EXPECT_EQ(FormatDateTime("h:nn am/pm", DT), "2:05 pm");

  TFormatSettings US;
  US.ShortDateFormat = "m/d/yyyy";
  // The "/" in a format stands for this separator, which is why "m/d/yyyy" gives 3-7-2026.
  US.DateSeparator = '-';
  TFormatSettingsScope Scope(US);
  EXPECT_EQ(DateToStr(DT), "3-7-2026");
  EXPECT_EQ(StrToDate("3-7-2026"), EncodeDate(2026, 3, 7));
}

TEST(DateTime, StrToDateReadsInTheShortDateOrder)
{
  TFormatSettings FS;
  FS.ShortDateFormat = "dd-mm-yyyy";
  FS.DateSeparator = '-';
  EXPECT_EQ(StrToDate("25-12-2026", FS), EncodeDate(2026, 12, 25));
  // Day comes first in this format, so this is 1 February, and the two-digit year 30 is read as
  // 2030.
  EXPECT_EQ(StrToDate("1-2-30", FS), EncodeDate(2030, 2, 1));
  TDateTime V;
  // Three reasons to refuse: a day the month does not have, a separator other than the one set,
  // and an empty text.
  EXPECT_FALSE(TryStrToDate("31-02-2026", V, FS));
  EXPECT_FALSE(TryStrToDate("25/12/2026", V, FS));
  EXPECT_FALSE(TryStrToDate("", V, FS));
  EXPECT_THROW(StrToDate("x", FS), EConvertError);
}

TEST(DateTime, TheClockCanBeFixedForTests)
{
  // The fixed moment is noon, so Now, Date and Time give three different values: the sum, the
  // whole day and 0.5.
  SetNowFunctionForTests([] { return EncodeDate(2026, 1, 2) + 0.5; });
  EXPECT_EQ(Now(), EncodeDate(2026, 1, 2) + 0.5);
  EXPECT_EQ(Date(), EncodeDate(2026, 1, 2));
  EXPECT_DOUBLE_EQ(Time(), 0.5);
  // The replacement is shared by the whole process; left in place, it would give later tests the
  // fixed time.
  SetNowFunctionForTests(nullptr);
  EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}

TEST(DateTime, UnixSecondsRoundTripThroughLocalTime)
{
  const TDateTime DT = EncodeDate(2024, 6, 1) + EncodeTime(8, 30, 0, 0);
  // Only the round trip is checked, because the Unix number itself depends on the machine's time
  // zone.
  EXPECT_DOUBLE_EQ(UnixToLocalDateTime(LocalDateTimeToUnix(DT)), DT);
}

} // namespace
