// Colour texts: three numbers (red, green, blue bytes, as comma text) give a Windows colour; any
// numbers, however far outside 0-255, give a colour of three bytes, and a colour's fractions give
// the colour back.
#include "core/ColourUtils.h"
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  TStringList parts;
  parts.SetCommaText(FuzzText(aData, aSize));
  if (parts.Count() != 3)
    return 0;
  TFormatSettings dot;
  dot.DecimalSeparator = '.';
  double bytes[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    if (!TryStrToFloat(parts[i], bytes[i], dot))
      return 0;
  const int32_t colour = ColourFromByteValues(bytes[0], bytes[1], bytes[2]);
  FUZZ_CHECK(colour >= 0 && colour <= 0xFFFFFF, "a colour beyond three bytes");
  double red = 0, green = 0, blue = 0;
  ColourToRgbFractions(colour, red, green, blue);
  FUZZ_CHECK(ColourFromByteValues(red * 255, green * 255, blue * 255) == colour,
             "a colour's fractions did not give it back");
  return 0;
}
