// Colour texts: the window library's standard colour names in both directions and the "$" form.
#include "platform/rtl/Colours.h"

#include "platform/rtl/SysUtils.h"

#include <array>
#include <utility>

namespace
{

// Values hold blue, green and red from high to low byte, so clRed is 0x0000FF and clNavy is
// 0x800000. The array size must match the number of entries: a larger one would add entries with a
// null name, which the lookups do not check for.
const std::array<std::pair<uint32_t, const char*>, 22> cNames = {{
    {0x000000, "clBlack"},     {0x000080, "clMaroon"},     {0x008000, "clGreen"},
    {0x008080, "clOlive"},     {0x800000, "clNavy"},       {0x800080, "clPurple"},
    {0x808000, "clTeal"},      {0x808080, "clGray"},       {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},       {0x00FF00, "clLime"},       {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},      {0xFF00FF, "clFuchsia"},    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},     {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},     {0xA4A0A0, "clMedGray"},    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
}};

/// System colours: 0xFF000000 plus the system colour index (index 25 has no name).
const std::array<const char*, 31> cSystemNames = {"clScrollBar",
                                                  "clBackground",
                                                  "clActiveCaption",
                                                  "clInactiveCaption",
                                                  "clMenu",
                                                  "clWindow",
                                                  "clWindowFrame",
                                                  "clMenuText",
                                                  "clWindowText",
                                                  "clCaptionText",
                                                  "clActiveBorder",
                                                  "clInactiveBorder",
                                                  "clAppWorkSpace",
                                                  "clHighlight",
                                                  "clHighlightText",
                                                  "clBtnFace",
                                                  "clBtnShadow",
                                                  "clGrayText",
                                                  "clBtnText",
                                                  "clInactiveCaptionText",
                                                  "clBtnHighlight",
                                                  "cl3DDkShadow",
                                                  "cl3DLight",
                                                  "clInfoText",
                                                  "clInfoBk",
                                                  nullptr,
                                                  "clHotLight",
                                                  "clGradientActiveCaption",
                                                  "clGradientInactiveCaption",
                                                  "clMenuHighlight",
                                                  "clMenuBar"};

// A name's position in cSystemNames is its index, so clWindow at position 5 is 0xFF000005.
// Removing the unnamed entry would shift the names after it to wrong values.
constexpr uint32_t cSystemBase = 0xFF000000u;

// Gives 0 to 15 for a hex digit of either case and -1 for any other character, which the caller
// must test before using the result.
int HexDigit(char aChar)
{
  if (aChar >= '0' && aChar <= '9')
    return aChar - '0';
  if (aChar >= 'a' && aChar <= 'f')
    return aChar - 'a' + 10;
  if (aChar >= 'A' && aChar <= 'F')
    return aChar - 'A' + 10;
  return -1;
}

} // namespace

// Tries the fixed names, then the system names, then falls back to hex: 0xFF00000F gives
// "clBtnFace" and 0x00123456 gives "$00123456". Each of these forms is read back by
// TryStringToColor to the same value.
std::string ColorToString(TColor aColor)
{
  const auto value = static_cast<uint32_t>(aColor);
  for (const auto& [colour, name] : cNames)
    if (colour == value)
      return name;
  // For values below the base this unsigned subtraction wraps (1 gives 0x01000001), so the index
  // means something only together with the value >= cSystemBase test.
  const uint32_t index = value - cSystemBase;
  // The null test catches index 25: 0xFF000019 comes out as "$FF000019" instead of building a
  // string from a null pointer.
  if (value >= cSystemBase && index < cSystemNames.size() && cSystemNames[index])
    return cSystemNames[index];
  return "$" + IntToHex(value, 8);
}

// Names match in any case. On failure aColor keeps its old value, since it is assigned only just
// before returning true.
bool TryStringToColor(const std::string& aText, TColor& aColor)
{
  for (const auto& [colour, name] : cNames)
    if (SameText(aText, name))
    {
      aColor = static_cast<TColor>(colour);
      return true;
    }
  // The unnamed entry is skipped before SameText would have to make a string of it.
  for (size_t i = 0; i < cSystemNames.size(); ++i)
    if (cSystemNames[i] && SameText(aText, cSystemNames[i]))
    {
      aColor = static_cast<TColor>(cSystemBase + static_cast<uint32_t>(i));
      return true;
    }
  // The hex form needs exactly "$" and eight digits; "$FF" is refused and not padded.
  if (aText.size() != 9 || aText[0] != '$')
    return false;
  uint32_t value = 0;
  for (size_t i = 1; i < aText.size(); ++i)
  {
    const int digit = HexDigit(aText[i]);
    if (digit < 0)
      return false;
    // Eight digits fill exactly 32 bits, so nothing overflows. For "$000000FF" the value stays 0
    // for six digits, then becomes 15 and 15 * 16 + 15 = 255, which is clRed.
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  aColor = static_cast<TColor>(value);
  return true;
}

// The throwing form, for callers that treat an unreadable text as an error; use TryStringToColor
// where such text is expected.
TColor StringToColor(const std::string& aText)
{
  TColor colour = 0;
  if (!TryStringToColor(aText, colour))
    throw EConvertError("'" + aText + "' is not a valid colour value");
  return colour;
}
