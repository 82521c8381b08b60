// Colour texts: every standard name converts to its value and back, names in any letter case, the
// "$" form, and texts that are no colour.
#include "platform/rtl/Colours.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace
{

TEST(ColoursTest, EveryStandardNameConvertsToItsValueAndBack)
{
  // The values hold red in the lowest byte and blue in the third: clRed is 0x0000FF and clBlue is
  // 0xFF0000. The last three entries are system colours, marked by 0xFF in the top byte.
  const std::pair<const char*, uint32_t> names[] = {
      {"clBlack", 0x000000},     {"clMaroon", 0x000080},      {"clGreen", 0x008000},
      {"clOlive", 0x008080},     {"clNavy", 0x800000},        {"clPurple", 0x800080},
      {"clTeal", 0x808000},      {"clGray", 0x808080},        {"clSilver", 0xC0C0C0},
      {"clRed", 0x0000FF},       {"clLime", 0x00FF00},        {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF},     {"clAqua", 0xFFFF00},
      {"clWhite", 0xFFFFFF},     {"clMoneyGreen", 0xC0DCC0},  {"clSkyBlue", 0xF0CAA6},
      {"clCream", 0xF0FBFF},     {"clMedGray", 0xA4A0A0},     {"clNone", 0x1FFFFFFF},
      {"clDefault", 0x20000000}, {"clScrollBar", 0xFF000000}, {"clBtnFace", 0xFF00000F},
      {"clMenuBar", 0xFF00001E}};
  for (const auto& [name, value] : names)
  {
    SCOPED_TRACE(name);
    // Compared as unsigned, so values with the top bit set, such as 0xFF00000F, match by their
    // bits.
    EXPECT_EQ(static_cast<uint32_t>(StringToColor(name)), value);
    EXPECT_EQ(static_cast<uint32_t>(StringToColor(UpperCase(name))), value);
    // The name comes back in the table's spelling, whatever case was read.
    EXPECT_EQ(ColorToString(static_cast<TColor>(value)), name);
  }
}

TEST(ColoursTest, HexFormBothWaysAndTextsThatAreNoColour)
{
  EXPECT_EQ(StringToColor("$004080FF"), 0x004080FF);
  EXPECT_EQ(StringToColor("$00c0dcc0"), 0xC0DCC0);
  EXPECT_EQ(ColorToString(0x004080FF), "$004080FF");
  EXPECT_EQ(ColorToString(0x006B3917), "$006B3917");
  // A value in the system range without a name of its own falls back to the "$" form.
  EXPECT_EQ(ColorToString(static_cast<TColor>(0xFF000019)), "$FF000019");
  // Eight digits after "$" are accepted above, while none, two or ten are refused here, as are a
  // plain number and a name without "cl".
  for (const char* text : {"clLightBlue", "", "$", "$FF", "$00GG0000", "$0000000000", "red", "255"})
  {
    SCOPED_TRACE(text);
    EXPECT_THROW(StringToColor(text), EConvertError);
    // The 7 is a marker: a failed try must leave the caller's value untouched.
    TColor colour = 7;
    EXPECT_FALSE(TryStringToColor(text, colour));
    EXPECT_EQ(colour, 7);
  }
}

} // namespace
