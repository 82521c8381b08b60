// The substitute CAD program's B-rep: the bodies of a part built as exact solids with the kernel
// (OpenCASCADE), their mass properties and boxes. The kernel's code and types stay inside the
// module of platform/cad/sim/kernel (SimSwKernelModule.h), opened on the first call here; here a
// shape is an opaque type.
#pragma once

#include "platform/cad/sim/SimSwGeometry.h"

#include <memory>
#include <string>

class TSimSwModel;

/// A shape of the kernel (lengths in millimetres inside).
struct TSimBrepShape;

/// Body types as `IBody2::GetType` answers.
constexpr int cSimSolidBody = 0;
constexpr int cSimSheetBody = 1;

/// A read of a shape the kernel failed on: its message.
class ESimKernelFailure : public ESwError
{
public:
  using ESwError::ESwError;
};

/// Builds the B-rep of every body of a part from its tree in order (the document's derived
/// geometry must be current). A body the kernel cannot build keeps no shape; the kernel's message
/// goes into aError, and so does the reason when the kernel's module cannot be opened.
void SimSwBuildBreps(TSimSwModel& aModel, std::string& aError);

// The reads below raise ESimKernelFailure when the kernel fails. A shape exists only once the
// module is open.

/// Centre (m), volume (m3) and area (m2) of a shape.
struct TSimMass
{
  TSimVec3 Centre;
  double Volume = 0, Area = 0;
};
TSimMass SimBrepMass(const TSimBrepShape& aShape);
/// The exact box (m), without the shape's tolerance.
TSimBox SimBrepBox(const TSimBrepShape& aShape);
/// cSimSolidBody when the shape holds a solid, else cSimSheetBody.
int SimBrepType(const TSimBrepShape& aShape);
/// The number of solids the shape holds.
int SimBrepSolids(const TSimBrepShape& aShape);
