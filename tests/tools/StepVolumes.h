// Reads a STEP file with the kernel itself (OpenCASCADE) for the host program's tests, behind a
// header free of the kernel's types.
#pragma once

#include <string>
#include <vector>

/// The volumes (mm3) of the solids a STEP file places, in file order; empty when unreadable.
std::vector<double> StepSolidVolumes(const std::string& aFileName);
