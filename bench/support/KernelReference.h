// The reference of what the CAD substitute's flat build of a board avoids: the same board cut
// with the kernel directly, one 3D boolean per hole. Kept apart from the substitute's headers,
// whose runtime names clash with the kernel's.
#pragma once

#include <array>
#include <vector>

/// The volume (mm3) of a board (0, 0, -aThickness) to (aWidth, aHeight, 0) in millimetres with
/// through holes (centre x, y and radius in millimetres) cut one boolean per hole.
double BoardCutHoleByHole(double aWidth, double aHeight, double aThickness,
                          const std::vector<std::array<double, 3>>& aHoles);
