// Rounding of reals to integers, refusing what no int64 holds.
#include "platform/rtl/Rounding.h"

#include "platform/rtl/SysUtils.h"

#include <cmath>

int64_t Round(double Value)
{
  // 2^63 as a double; anything at or beyond it does not fit.
  constexpr double Limit = 9223372036854775808.0;
  if (std::isnan(Value))
    throw EConvertError("Invalid floating point operation");
  const double R = std::nearbyint(Value); // default rounding mode: halves to even
  if (R >= Limit || R < -Limit)
    throw EConvertError("Invalid floating point operation");
  return static_cast<int64_t>(R);
}

int64_t Trunc(double Value)
{
  constexpr double Limit = 9223372036854775808.0;
  if (std::isnan(Value) || Value >= Limit || Value < -Limit)
    throw EConvertError("Invalid floating point operation");
  return static_cast<int64_t>(std::trunc(Value));
}
