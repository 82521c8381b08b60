// Number-through-text helpers of the outline geometry (precision and whole-number rounding).
#pragma once

#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <string>

namespace geometry_detail
{
/// Value read back through its text in aFormat, in the user's number format;
/// kept as it was when the text cannot be read (a format with grouping, say).
inline double ThroughFormat(const std::string& aFormat, double Value)
{
  double Result = Value;
  if (TryStrToFloat(FormatFloat(aFormat, Value), Result))
    return Result;
  return Value;
}

/// Whole number, halves to even, through the project's rounding helper;
/// values beyond its range (and NaN) stay as they are.
inline double RoundHalfEven(double Value)
{
  if (!(std::fabs(Value) < 9.0e18))
    return Value;
  return static_cast<double>(Round(Value));
}
} // namespace geometry_detail
