// Reads a STEP file with the kernel itself (OpenCASCADE) for the host program's tests, behind a
// header free of the kernel's types.
#pragma once

#include <string>
#include <vector>

/// The volumes (mm3) of the solids a STEP file places, in file order; empty when unreadable.
std::vector<double> StepSolidVolumes(const std::string& aFileName);

/// One solid of a STEP file: its volume (mm3) and box (x1, y1, z1, x2, y2, z2 in mm).
struct TStepSolid
{
  double Volume = 0;
  double Box[6] = {0, 0, 0, 0, 0, 0};
};
/// The solids a STEP file places, in file order; empty when unreadable.
std::vector<TStepSolid> StepSolids(const std::string& aFileName);

/// A STEP text whose product structure nests aLevels deep, each level placing aCopies copies of
/// the level below (side by side), the shape of aPartFile at the bottom: aCopies ^ aLevels parts
/// in a text of a few kilobytes. Empty when aPartFile is unreadable.
std::string NestedStepText(const std::string& aPartFile, int aLevels, int aCopies);
