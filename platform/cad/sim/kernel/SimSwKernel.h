// Inside the CAD substitute's kernel module only: the kernel's shape behind TSimBrepShape, unit
// conversion between the document's metres and the kernel's millimetres, the text of the kernel's
// exceptions, and the module's entries (each of the table in SimSwKernelModule.h). Never included
// outside platform/cad/sim/kernel. The kernel's headers define a global Round(double) of their own:
// no source here includes the runtime library's (platform/rtl/Rounding.h).
#pragma once

#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwBrep.h"
#include "platform/cad/sim/SimSwProfile.h"
#include "platform/cad/sim/SimSwStep.h"

#include <IMeshTools_Parameters.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>
#include <chrono>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <string>

struct TSimBrepShape
{
  TopoDS_Shape Shape;
};

/// Millimetres per metre: the kernel works in millimetres, which STEP files also state.
constexpr double cSimMmPerM = 1000;

inline gp_Pnt SimMm(const TSimVec3& aMetres)
{
  return gp_Pnt(aMetres.X * cSimMmPerM, aMetres.Y * cSimMmPerM, aMetres.Z * cSimMmPerM);
}

inline gp_Dir SimDir(const TSimVec3& aVector)
{
  return gp_Dir(aVector.X, aVector.Y, aVector.Z);
}

/// The text of a kernel exception.
inline std::string SimKernelMessage(const Standard_Failure& aFailure)
{
  const char* Text = aFailure.GetMessageString();
  return std::string(aFailure.DynamicType()->Name()) +
         (Text && *Text ? std::string(": ") + Text : "");
}

/// Meshes a shape with the kernel's mesher (SimSwMesh.cpp says what it does differently); every
/// face gets its triangulation as the kernel's own set-up would give it one.
void KernelMesh(const TopoDS_Shape& aShape, const IMeshTools_Parameters& aParameters);

/// The kernel's progress of one long step (a STEP read, a STEP or glTF write) told to the session's
/// OnProgress once the step has run the session's ProgressAfterSeconds: 0, then each whole percent
/// the kernel reaches, then -1 when the indicator goes (only when the step was told at all). Made
/// before the step starts, so that all of the step's time counts.
class TKernelProgress : public Message_ProgressIndicator
{
public:
  TKernelProgress(TSimSldWorks* aSession, const std::string& aCaption);
  ~TKernelProgress() override;
  void Show(const Message_ProgressScope& aScope, const Standard_Boolean aForce) override;

private:
  TSimSldWorks* FSession;
  std::string FCaption;
  std::chrono::steady_clock::time_point FStart;
  bool FTold = false;
  int FPercent = 0;
};

/// Removes the kernel's default message printers, so it prints nothing into the host program's
/// output. Called before every use of the kernel; acts once.
void KernelQuiet();

// The module's entries (SimSwKernelModule.h says what each does). The shape reads raise
// ESimKernelFailure for a kernel exception.
void KernelBuildBreps(TSimSwModel& aModel, std::string& aError);
TSimMass KernelMass(const TSimBrepShape& aShape);
TSimBox KernelBox(const TSimBrepShape& aShape);
int KernelType(const TSimBrepShape& aShape);
int KernelSolids(const TSimBrepShape& aShape);
bool KernelExport(TSimSwModel& aModel, const std::string& aFileName, TSimSwExportFormat aFormat,
                  int& aWarnings, std::string& aError);
std::shared_ptr<TSimSwModel> KernelImportStep(TSimSldWorks& aSession, const std::string& aFileName,
                                              int& aErrors);
bool KernelReadImported(TSimSwImported& aImported, std::string& aError);
