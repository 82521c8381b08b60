// The core's numbers, all in one place. Constants take the prefix c.
#pragma once

// ---- ColourUtils.cpp
/// The largest value of a colour byte: a byte divided by it gives the fraction 0 to 1.
inline constexpr double cColourByteMaxFactor = 255.0;
