// Rounding of reals to integers. A header of its own: the CAD kernel's headers declare a global
// Round(double) of their own, so the kernel's sources must not see this one (SysUtils.h does not
// include it).
#pragma once

#include <cstdint>

/// THE rounding helper for values handed to the host: nearest integer, halves to the even
/// neighbour. Values outside the int64 range (and NaN) throw EConvertError.
int64_t Round(double Value);
/// Truncation towards zero.
int64_t Trunc(double Value);
