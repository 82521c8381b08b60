// Colour values and their texts as the window library writes them: the standard colour names
// ("clRed", "clMoneyGreen", the system colours) and "$" + eight hexadecimal digits ($00BBGGRR).
#pragma once

#include <cstdint>
#include <string>

/// A colour: 0x00BBGGRR, or a system colour (0xFF000000 + index), clNone, clDefault.
using TColor = int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clWhite = 0xFFFFFF;
/// System colours (0xFF000000 + the system colour index).
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010u);

/// The colour's name where a standard name stands for it, else "$" and eight hexadecimal digits.
std::string ColorToString(TColor aColor);
/// The colour of a standard name (any letter case) or of "$" + eight hexadecimal digits; any other
/// text raises EConvertError "'<text>' is not a valid colour value".
TColor StringToColor(const std::string& aText);
/// StringToColor without raising: false (aColor unchanged) for a text that is not a colour.
bool TryStringToColor(const std::string& aText, TColor& aColor);
