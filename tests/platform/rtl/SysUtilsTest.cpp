// Text comparison, integer and real conversions, picture formats and rounding of the runtime
// substitute.
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Runs tables of inputs and expected results through text comparison, number conversion, picture
// formats, rounding and Format. Real numbers depend on the separators in force, so this helper
// supplies a second set with comma and dot swapped. A test either passes it to a single call or
// makes it global through TFormatSettingsScope for the rest of a block. Calls without settings
// elsewhere expect the dot, so the global change must end with that scope.
TFormatSettings CommaDecimal()
{
  TFormatSettings FS;
  FS.DecimalSeparator = ',';
  FS.ThousandSeparator = '.';
  return FS;
}

TEST(SysUtilsText, CaseInsensitiveCompareUpperCasesAsciiOnly)
{
  struct Row
  {
    const char* A;
    const char* B;
    int Sign;
  } Rows[] = {
      {"abc", "ABC", 0},
      {"Arial", "arial", 0},
      {"a", "B", -1},
      {"b", "A", 1},
      {"ab", "abc", -1},
      {"", "", 0},
      {"_", "a", 1},               // "_" (0x5F) sorts after
                                   // "A" (0x41) once both
                                   // sides are upper-cased
      {"\xC3\xA9", "\xC3\x89", 1}, // UTF-8 letters are not folded: é vs É differ
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(std::string(R.A) + " vs " + R.B);
    const int C = CompareText(R.A, R.B);
    // Reduced to -1, 0 or 1, because the table fixes only the sign and not the size of the result.
    EXPECT_EQ((C > 0) - (C < 0), R.Sign);
    EXPECT_EQ(SameText(R.A, R.B), R.Sign == 0);
  }
}

TEST(SysUtilsText, TrimRemovesBlanksAndControlCharacters)
{
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  // Character 1 is trimmed like a blank; the leading blanks stay because only the right end is
  // treated.
  EXPECT_EQ(TrimRight("  x \x01"), "  x");
  EXPECT_EQ(Trim(""), "");
}

TEST(SysUtilsText, StringReplaceAndCopyFollowOneBasedPositions)
{
  EXPECT_EQ(StringReplace("a.b.c", ".", "\\"), "a\\b\\c");
  // The last two arguments limit the call to the first match and ignore case, so "X" is replaced
  // and the later "x" stays. The call above leaves them out and replaces each dot.
  EXPECT_EQ(StringReplace("aXbx", "x", "-", false, true), "a-bx");
  EXPECT_EQ(Copy("Software", 1, 4), "Soft");
  // A count past the end is cut to what is there, and a start past the end gives an empty string,
  // not an error.
  EXPECT_EQ(Copy("abc", 3, 10), "c");
  EXPECT_EQ(Copy("abc", 4, 1), "");
  EXPECT_EQ(Pos("ft", "Software"), 3);
  // Positions start at 1, which leaves 0 free to mean "not found".
  EXPECT_EQ(Pos("zz", "Software"), 0);
}

TEST(SysUtilsIntegers, StrToIntAcceptsPlatformSyntaxAndRejectsTheRest)
{
  struct Row
  {
    const char* Text;
    bool Ok;
    // Hex may fill all 32 bits, so $FFFFFFFF comes back as -1, while decimal 2147483648 is one
    // above the largest value and fails. Leading blanks are accepted, trailing ones are not.
    int32_t Value;
  } Rows[] = {
      {"12", true, 12},
      {"  -7", true, -7},
      {"+3", true, 3},
      {"$1F", true, 31},
      {"0x10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {"2147483648", false, 0},
      {"1b", false, 0},
      {"", false, 0},
      {"12 ", false, 0},
      {"-", false, 0},
      {"1.0", false, 0},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Text);
    int32_t V = 0;
    EXPECT_EQ(TryStrToInt(R.Text, V), R.Ok);
    if (R.Ok)
    {
      EXPECT_EQ(V, R.Value);
      EXPECT_EQ(StrToInt(R.Text), R.Value);
    }
    else
    {
      EXPECT_THROW(StrToInt(R.Text), EConvertError);
      // The default is returned for just those texts where StrToInt throws.
      EXPECT_EQ(StrToIntDef(R.Text, 42), 42);
    }
  }
}

TEST(SysUtilsIntegers, ConvertErrorIsALibraryExceptionWithTheText)
{
  try
  {
    StrToInt("abc");
    FAIL() << "no exception";
  }
  catch (const Exception& E)
  {
    EXPECT_EQ(E.Message(), "'abc' is not a valid integer value");
  }
}

TEST(SysUtilsReals, FloatToStrUsesGeneralFormWithFifteenDigits)
{
  struct Row
  {
    // 123456789012345 has fifteen digits and stays plain; one digit more switches to the exponent
    // form and rounds the mantissa, so ...3456 ends in 346E15. On the small side 0.0001 is still
    // plain and 0.000015 is not.
    double Value;
    const char* Dot;
    const char* Comma;
  } Rows[] = {
      {0.0, "0", "0"},
      {0.1, "0.1", "0,1"},
      {-2.5, "-2.5", "-2,5"},
      {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
      {1e20, "1E20", "1E20"},
      {0.0001, "0.0001", "0,0001"},
      {0.000015, "1.5E-5", "1,5E-5"},
      {2.54e-9, "2.54E-9", "2,54E-9"},
      {100.0, "100", "100"},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Dot);
    EXPECT_EQ(FloatToStr(R.Value), R.Dot);
    EXPECT_EQ(FloatToStr(R.Value, CommaDecimal()), R.Comma);
  }
}

TEST(SysUtilsReals, FloatToStrFollowsTheGlobalSeparator)
{
  TFormatSettingsScope Scope(CommaDecimal());
  EXPECT_EQ(FloatToStr(1.25), "1,25");
  EXPECT_EQ(StrToFloat("1,25"), 1.25);
  // The dot is the thousand separator now, and reading does not accept it.
  EXPECT_THROW(StrToFloat("1.25"), EConvertError);
}

TEST(SysUtilsReals, FloatToStrNearTheLargestDoubleReadsBack)
{
  // Fifteen rounded digits of these once read back as beyond any double.
  const double Max = std::numeric_limits<double>::max();
  for (double V : {Max, std::nextafter(Max, 0.0), Max * (1 - 4e-15), -Max, 1.7976931348623e308})
  {
    SCOPED_TRACE(V);
    double Back = 0;
    ASSERT_TRUE(TryStrToFloat(FloatToStr(V), Back)) << FloatToStr(V);
    EXPECT_TRUE(std::isfinite(Back));
    // Fifteen digits cannot give the exact double back, so a small relative error is allowed.
    EXPECT_NEAR(Back / V, 1.0, 1e-14);
  }
  // Normal rounding would end in 232, which is above the largest double and could not be read
  // back; the last digit is therefore kept at 231.
  EXPECT_EQ(FloatToStr(Max), "1.79769313486231E308");
  EXPECT_EQ(FloatToStr(1e308), "1E308");
}

TEST(SysUtilsReals, FormatFloatPicturesRoundHalfAwayFromZero)
{
  struct Row
  {
    // Ties are judged on the decimal digits: 2.675 is stored slightly below that value as a
    // double, yet must give 2.68. A result that rounds to zero loses its minus sign. Semicolons
    // separate the pictures for positive, negative and zero values, and the negative one supplies
    // its own sign, so -1.5 becomes (1.50).
    const char* Picture;
    double Value;
    const char* Expected;
  } Rows[] = {
      {"0.000", 1.23456, "1.235"},
      {"0.0000", 1.23456, "1.2346"},
      {"0.00", 2.675, "2.68"},
      {"0.00", 0.125, "0.13"},
      {"0.00", -0.125, "-0.13"},
      {"0.00", -0.001, "0.00"},
      {"0.00000", 0.0000123, "0.00001"},
      {"0.000000000", 1.5, "1.500000000"},
      {"0.", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"#", 0.0, ""},
      {"#.##", 1.5, "1.5"},
      {"#0.0#", 0.5, "0.5"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"0.00 mm", 3.14159, "3.14 mm"},
      {"'x='0.0", 2.0, "x=2.0"},
      {"0.00;(0.00)", -1.5, "(1.50)"},
      {"0.0;-0.0;zero", 0.0, "zero"},
      {"0.00E+00", 12345.0, "1.23E+04"},
      {"", 0.5, "0.5"},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(std::string(R.Picture) + " / " + std::to_string(R.Value));
    EXPECT_EQ(FormatFloat(R.Picture, R.Value), R.Expected);
  }
  EXPECT_EQ(FormatFloat("0.000", 1.23456, CommaDecimal()), "1,235");
  // The picture is always written with comma and dot; the settings decide which characters appear
  // in the result.
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, CommaDecimal()), "1.234,50");
}

TEST(SysUtilsReals, FormattedValuesReadBackInTheSameSettings)
{
  for (const TFormatSettings& FS : {TFormatSettings{}, CommaDecimal()})
  {
    SCOPED_TRACE(std::string(1, FS.DecimalSeparator));
    // The expected value is the one rounded to four places, since the other digits are gone from
    // the text.
    EXPECT_DOUBLE_EQ(StrToFloat(FormatFloat("0.0000", 1.23456, FS), FS), 1.2346);
    EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(-0.000015, FS), FS), -0.000015);
  }
}

TEST(SysUtilsReals, StrToFloatRejectsWhatThePlatformRejects)
{
  struct Row
  {
    // Blanks are allowed on both sides here, unlike for integers. An exponent mark needs digits
    // after it, a lone dot is no number, and 1e999 fails because it is beyond any double.
    const char* Text;
    bool Ok;
    double Value;
  } Rows[] = {
      {"1.5", true, 1.5}, {" -2 ", true, -2.0}, {"1e3", true, 1000.0}, {"+.5", true, 0.5},
      {"5.", true, 5.0},  {"", false, 0},       {"abc", false, 0},     {"1,5", false, 0},
      {"1e", false, 0},   {"1.5x", false, 0},   {".", false, 0},       {"1e999", false, 0},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Text);
    double V = -99;
    EXPECT_EQ(TryStrToFloat(R.Text, V), R.Ok);
    if (R.Ok)
      EXPECT_DOUBLE_EQ(V, R.Value);
    else
      EXPECT_EQ(StrToFloatDef(R.Text, 7.0), 7.0);
  }
}

TEST(SysUtilsRounding, RoundGoesHalfToEven)
{
  struct Row
  {
    // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2; FormatFloat instead rounds
    // ties away from zero. The sum 1e15 + 0.5 is still exact in a double, so it is a real tie as
    // well.
    double Value;
    int64_t Expected;
  } Rows[] = {{0.5, 0},    {1.5, 2},          {2.5, 2},
              {-0.5, 0},   {-1.5, -2},        {-2.5, -2},
              {2.4999, 2}, {2.5001, 3},       {1e15 + 0.5, 1000000000000000},
              {-7.0, -7},  {123456.5, 123456}};
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Value);
    EXPECT_EQ(Round(R.Value), R.Expected);
  }
  // 1e19 is above the 64-bit limit of about 9.22e18, and NaN has no integer value; both must throw
  // rather than return some number.
  EXPECT_THROW(Round(1e19), EConvertError);
  EXPECT_THROW(Round(std::nan("")), EConvertError);
  // Cuts towards zero; rounding down would give -3.
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_THROW(Trunc(1e19), EConvertError);
  EXPECT_THROW(Trunc(std::nan("")), EConvertError);
}

TEST(SysUtilsFormat, FormatFillsDirectivesInOrder)
{
  EXPECT_EQ(FormatV("Cannot open file %s", "C:\\x.txt"), "Cannot open file C:\\x.txt");
  EXPECT_EQ(FormatV("%d of %d", 3, 10), "3 of 10");
  // A width pads on the left, or on the right with a minus sign: 42 gets three blanks in front,
  // "a" two behind.
  EXPECT_EQ(FormatV("%.3f|%5d|%-3s|", 1.23456, 42, "a"), "1.235|   42|a  |");
  EXPECT_EQ(FormatV("100%%"), "100%");
  EXPECT_THROW(FormatV("%d", "text"), EConvertError);
  EXPECT_THROW(FormatV("%s %s", "one"), EConvertError);
  // Comes last because the comma stays in force until the test ends, and the "%.3f" check above
  // expects a dot.
  TFormatSettingsScope Scope(CommaDecimal());
  EXPECT_EQ(FormatV("%.2f", 0.5), "0,50");
}

} // namespace
