// Number texts: any text reads as a number or is refused; every number the system writes as text
// reads back (whole numbers exactly, reals to the fifteen digits written), also near the ends of
// the double range; any picture formats a value without failing.
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

void CheckRealReadsBack(double aValue, const TFormatSettings& aSettings)
{
  if (!std::isfinite(aValue))
    return;
  const std::string text = FloatToStr(aValue, aSettings);
  double back = 0;
  FUZZ_CHECK(TryStrToFloat(text, back, aSettings),
             "FloatToStr gave text that does not read: " + text);
  FUZZ_CHECK(std::isfinite(back), "FloatToStr gave text beyond any double: " + text);
  const double scale = std::max(std::fabs(aValue), std::numeric_limits<double>::min());
  FUZZ_CHECK(std::fabs(back - aValue) <= scale * 1e-14,
             "FloatToStr lost more than its digits: " + text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  const std::string text = FuzzText(aData, aSize);
  TFormatSettings dot, comma;
  dot.DecimalSeparator = '.';
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = '.';

  int32_t whole = 0;
  if (TryStrToInt(text, whole))
    FUZZ_CHECK(StrToInt(IntToStr(whole)) == whole, "a whole number did not read back");
  int64_t wide = 0;
  if (TryStrToInt64(text, wide))
    FUZZ_CHECK(StrToInt64(IntToStr(wide)) == wide, "a 64-bit number did not read back");
  StrToIntDef(text, 0);

  for (const TFormatSettings* settings : {&dot, &comma})
  {
    double value = 0;
    if (TryStrToFloat(text, value, *settings))
      CheckRealReadsBack(value, *settings);
  }
  // The input's first bytes as a double: every bit pattern, the largest values included.
  if (aSize >= sizeof(double))
  {
    double raw = 0;
    std::memcpy(&raw, aData, sizeof raw);
    CheckRealReadsBack(raw, dot);
    CheckRealReadsBack(raw, comma);
    FormatFloat("0.###E+00", raw, dot);
    FormatFloat("#,##0.00;(#,##0.00);'zero'", raw, dot);
  }
  // The input as a picture.
  FormatFloat(text, 1234.5678, dot);
  FormatFloat(text, -0.001, comma);
  return 0;
}
