// The module's entry: the table of what it does, asked for by SimSwKernel (SimSwKernelModule.cpp)
// right after the module is opened.
#include "platform/cad/sim/SimSwKernelModule.h"
#include "platform/cad/sim/kernel/SimSwKernel.h"

extern "C" __attribute__((visibility("default"))) const TSimSwKernelCalls* VantoriCadKernelCalls()
{
  static const TSimSwKernelCalls Calls{
      cSimSwKernelInterface, KernelBuildBreps, KernelMass,       KernelBox,         KernelType,
      KernelSolids,          KernelExport,     KernelImportStep, KernelReadImported};
  return &Calls;
}
