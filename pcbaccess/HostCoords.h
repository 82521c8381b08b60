// Whole host units from the floating-point values of outline data (halves to the even neighbour).
#pragma once

#include "platform/host/HostTypes.h"
#include "platform/rtl/SysUtils.h"

/// aValue rounded half to even through the project's one rounding helper, as the host takes it.
inline TCoord ToHostCoord(double aValue)
{
  return static_cast<TCoord>(Round(aValue));
}
