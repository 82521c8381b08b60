// The outline geometry's shared numbers (resolution, unit factors, search starts) and its
// number-through-text helpers (precision and whole-number rounding).
#pragma once

#include "platform/host/HostUnits.h" // host units per mil
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <string>

/// Relative resolution of the same-value test at tolerance 0: a and b are the
/// same when |a - b| <= max(min(|a|, |b|) * cRelativeResolution,
/// cRelativeResolution). Chaining's index windows are derived from it, so a
/// change here reaches every joint test and every candidate look-up alike.
inline constexpr double cRelativeResolution = 1e-12;

/// Micrometres per mil, and metres per mil derived from it.
inline constexpr double cMicrometresPerMil = 25.4;
inline constexpr double cMetresPerMil = cMicrometresPerMil / 1000.0 / 1000.0;

/// Rotations of two placement records further apart than this (degrees) count as a turn of the
/// component when the two placement lists are compared.
inline constexpr double cCompareRotationToleranceInDegrees = 0.01;

/// Start of a smallest / largest search over coordinates (bounding boxes,
/// unions, shortest lines): the largest 32-bit integer, as the host's
/// coordinates never exceed it.
inline constexpr double cSearchStartHigh = 2147483647.0;
inline constexpr double cSearchStartLow = -cSearchStartHigh;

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
