// Host coordinates computed in wider arithmetic: results beyond the 32-bit range stop at its ends.
#pragma once

#include "platform/host/Pcb.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>

/// A sum or difference of coordinates taken in 64 bits, held to the coordinate range.
inline TCoord ClampCoord(int64_t aValue)
{
  return static_cast<TCoord>(std::clamp<int64_t>(aValue, std::numeric_limits<TCoord>::min(),
                                                 std::numeric_limits<TCoord>::max()));
}

/// A computed position rounded half to even, held to the coordinate range.
inline TCoord RoundCoord(double aValue)
{
  return ClampCoord(Round(std::clamp(aValue, double(std::numeric_limits<TCoord>::min()),
                                     double(std::numeric_limits<TCoord>::max()))));
}
