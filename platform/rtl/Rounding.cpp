// Rounding of reals to integers, refusing what no int64 holds.
#include "platform/rtl/Rounding.h"

#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace
{

/// A whole real as an int64; NaN and anything outside the int64 range throw EConvertError.
int64_t WholeToInt64(double aWhole)
{
  // 2^63 as a double; anything at or beyond it does not fit.
  constexpr double Limit = 9223372036854775808.0;
  if (std::isnan(aWhole) || aWhole >= Limit || aWhole < -Limit)
    throw EConvertError("Invalid floating point operation");
  return static_cast<int64_t>(aWhole);
}

} // namespace

int64_t Round(double Value)
{
  return WholeToInt64(std::nearbyint(Value)); // default rounding mode: halves to even
}

int64_t Trunc(double Value)
{
  return WholeToInt64(std::trunc(Value));
}
