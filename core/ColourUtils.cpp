// Windows colour values and red, green and blue fractions.
#include "core/ColourUtils.h"

#include "core/CoreNumbers.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

void ColourToRgbFractions(int32_t aColour, double& aRed, double& aGreen, double& aBlue)
{
  const uint32_t C = static_cast<uint32_t>(aColour);
  aRed = static_cast<double>(C & 0xFF) / cColourByteMaxFactor;
  aGreen = static_cast<double>((C >> 8) & 0xFF) / cColourByteMaxFactor;
  aBlue = static_cast<double>((C >> 16) & 0xFF) / cColourByteMaxFactor;
}

namespace
{
/// One colour byte: rounded half to even, held to 0-255 (a value that is not a number gives 0).
int64_t ColourByte(double aValue)
{
  if (!(aValue > 0))
    return 0;
  return aValue >= cColourByteMaxFactor ? 255 : Round(aValue);
}
} // namespace

int32_t ColourFromByteValues(double aRed, double aGreen, double aBlue)
{
  const int64_t Value = ColourByte(aRed) + ColourByte(aGreen) * 256 + ColourByte(aBlue) * 65536;
  return static_cast<int32_t>(Value);
}
