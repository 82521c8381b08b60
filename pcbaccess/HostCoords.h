// Whole host units from the floating-point values of outline data (halves to the even neighbour).
#pragma once

#include "platform/host/HostTypes.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

#include <limits>

/// aValue rounded half to even through the project's one rounding helper, as the host takes it.
/// A value beyond the host's coordinates (or no number) raises EConvertError naming it: a plain
/// narrowing would wrap it to an unrelated coordinate.
inline TCoord ToHostCoord(double aValue)
{
  if (!(aValue >= static_cast<double>(std::numeric_limits<TCoord>::min()) - 0.5 &&
        aValue < static_cast<double>(std::numeric_limits<TCoord>::max()) + 0.5))
    throw EConvertError("'" + FloatToStr(aValue) + "' is outside the range of board coordinates");
  return static_cast<TCoord>(Round(aValue));
}

// ---- unit conversions (host units are 1/10000 mil)

/// Host units to mils: units / 10000, rounded to 3 decimals.
inline double HostUnitsToMils(double aUnits)
{
  return static_cast<double>(Round(aUnits / 10000.0 * 1000.0)) / 1000.0;
}

/// Host units to millimetres: units x 0.0254 / 10000, rounded to 5 decimals.
inline double HostUnitsToMillimetres(double aUnits)
{
  return static_cast<double>(Round(aUnits * 0.0254 / 10000.0 * 100000.0)) / 100000.0;
}

/// Mils to whole host units.
inline TCoord MilsToHostUnits(double aMils)
{
  return ToHostCoord(aMils * 10000.0);
}

/// Millimetres to whole host units.
inline TCoord MillimetresToHostUnits(double aMillimetres)
{
  return ToHostCoord(aMillimetres * 10000.0 / 0.0254);
}
