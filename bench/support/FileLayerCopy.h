// A second copy of the file layer in one process, as the library links one of its own beside the
// host program's: a module that the file layer's tests and benchmarks open, and what it lets them
// do.
#pragma once

#include <dlfcn.h>
#include <string>

/// The module's calls, each made in its own copy of the layer.
struct TFileLayerCopy
{
  std::string (*NativePath)(const std::string& Path);
  bool (*WriteFileAtomically)(const std::string& Path, const std::string& Bytes);
  /// Opens and closes a folder listing scope of the module's copy (a command's, within the
  /// program's run).
  void (*OpenListingScope)();
  void (*CloseListingScope)();
  /// Arms "FolderListing.Read" in the module's copy so that it never fails and its uses count.
  void (*CountListings)();
  /// The folder listings read by the module's copy's code since CountListings.
  int (*Listings)();
};

/// The module's calls, the module (File) opened on the first call; nullptr when it cannot be
/// opened, with Error saying why.
inline const TFileLayerCopy* OpenFileLayerCopy(const char* File, std::string& Error)
{
  void* const Module = ::dlopen(File, RTLD_NOW | RTLD_LOCAL);
  void* const Entry = Module ? ::dlsym(Module, "VantoriFileLayerCopy") : nullptr;
  if (!Entry)
  {
    Error = ::dlerror();
    return nullptr;
  }
  using TEntry = const TFileLayerCopy* (*)();
  return reinterpret_cast<TEntry>(Entry)();
}
