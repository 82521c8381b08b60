// Conversions between the Windows colour value (red low byte, then green, then blue) and RGB
// fractions.
#pragma once

#include <cstdint>

/// Each byte of aColour divided by 255 (0 to 1).
void ColourToRgbFractions(int32_t aColour, double& aRed, double& aGreen, double& aBlue);

/// R + G * 256 + B * 65536 with each value rounded half to even and held to 0-255 (a value that is
/// not a number counts as 0).
int32_t ColourFromByteValues(double aRed, double aGreen, double aBlue);
