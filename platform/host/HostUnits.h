// Host units and how they relate to mils, inches and millimetres. Constants take the prefix c.
#pragma once

#include "platform/host/HostTypes.h"

/// Host units per mil: host coordinates count 1/10000 mil.
inline constexpr TCoord cHostUnitsPerMil = 10000;
/// Mils per host unit (exactly the nearest double to 0.0001).
inline constexpr double cMilsPerHostUnit = 1.0 / cHostUnitsPerMil;
/// Millimetres per mil.
inline constexpr double cMmPerMil = 0.0254;
/// Millimetres per inch and mils per inch, for conversions written as "* 25.4 / 1000".
inline constexpr double cMmPerInch = 25.4;
inline constexpr double cMilsPerInch = 1000.0;
