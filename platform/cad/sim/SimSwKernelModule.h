// The module of the CAD substitute that holds its B-rep kernel code (platform/cad/sim/kernel):
// exact B-reps and their reads, STEP and glTF export, STEP import. It is opened on the first use
// that needs it, so a run that never does (most commands, --help) loads none of the kernel's
// libraries. The forwarders of SimSwBrep.h and SimSwStep.h call through the table below.
#pragma once

#include "platform/cad/sim/SimSwBrep.h"
#include "platform/cad/sim/SimSwStep.h"

#include <memory>
#include <string>

/// File name of the module: looked for beside the running program, then in "../lib" from it (the
/// build tree puts it in <build>/lib, whose programs all sit one folder below <build>).
constexpr const char* cSimSwKernelModuleName = "libvantori-cad-kernel.so";

/// Interface version: the module answers the table of the same version only.
constexpr int cSimSwKernelInterface = 1;

/// What the module does; each entry behaves as the forwarder of the same name describes. Only
/// ESwError (and ESimKernelFailure) leave it; kernel exceptions are caught inside.
struct TSimSwKernelCalls
{
  int Interface = 0;
  void (*BuildBreps)(TSimSwModel& aModel, std::string& aError) = nullptr;
  TSimMass (*Mass)(const TSimBrepShape& aShape) = nullptr;
  TSimBox (*Box)(const TSimBrepShape& aShape) = nullptr;
  int (*Type)(const TSimBrepShape& aShape) = nullptr;
  int (*Solids)(const TSimBrepShape& aShape) = nullptr;
  bool (*Export)(TSimSwModel& aModel, const std::string& aFileName, TSimSwExportFormat aFormat,
                 int& aWarnings, std::string& aError) = nullptr;
  std::shared_ptr<TSimSwModel> (*ImportStep)(TSimSldWorks& aSession, const std::string& aFileName,
                                             int& aErrors) = nullptr;
  bool (*ReadImported)(TSimSwImported& aImported, std::string& aError) = nullptr;
};

/// The module's one entry: an extern "C" function of this name answering its table.
constexpr const char* cSimSwKernelEntry = "VantoriCadKernelCalls";
using TSimSwKernelEntry = const TSimSwKernelCalls* (*)();

/// The module's table, the module opened on the first call; nullptr when it cannot be opened (or
/// is of another interface version), with aError naming the module and saying why. Later calls
/// answer the same without trying again.
const TSimSwKernelCalls* SimSwKernel(std::string& aError);
