// The module holding a second copy of the file layer for the tests and benchmarks
// (FileLayerCopy.h).
#include "bench/support/FileLayerCopy.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/FolderListing.h"

#include <memory>

namespace
{

// Holds at most one open scope for the module. Opening again builds the new scope before the old
// one is destroyed, and closing with none open does nothing.
std::unique_ptr<TFolderListingScope>& Scope()
{
  static std::unique_ptr<TFolderListingScope> S;
  return S;
}

} // namespace

// C linkage keeps the name unmangled, so the dlsym lookup in OpenFileLayerCopy finds it.
extern "C" __attribute__((visibility("default"))) const TFileLayerCopy* VantoriFileLayerCopy()
{
  // Entries follow the field order of TFileLayerCopy; swapping two of the same signature would
  // still compile.
  static const TFileLayerCopy Calls{[](const std::string& Path) { return NativePath(Path); },
                                    [](const std::string& Path, const std::string& Bytes)
                                    { return WriteFileAtomically(Path, Bytes); },
                                    []() { Scope() = std::make_unique<TFolderListingScope>(); },
                                    []() { Scope().reset(); },
                                    []() { TFaultInjection::Arm("FolderListing.Read", 1 << 30); },
                                    []() { return TFaultInjection::Uses("FolderListing.Read"); }};
  return &Calls;
}
