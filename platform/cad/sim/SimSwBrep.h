// The substitute CAD program's B-rep: the bodies of a part built as exact solids with the kernel
// (OpenCASCADE), their mass properties and boxes. The kernel's types stay inside the sources of
// this folder; here a shape is an opaque type.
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

/// Builds the B-rep of every body of a part from its tree in order (the document's derived
/// geometry must be current). A body the kernel cannot build keeps no shape; the kernel's message
/// goes into aError.
void SimSwBuildBreps(TSimSwModel& aModel, std::string& aError);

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

/// Removes the kernel's default message printers, so it prints nothing into the host program's
/// output. Called before every use of the kernel; acts once.
void SimBrepQuiet();
