// The shared library's load and unload: set up the settings store and help file before the host
// can call PluginFactory, and free them when the host unloads the library.
#include "entry/LibraryLifetime.h"

namespace
{

/// Constructed when the library is loaded, destroyed when it is unloaded.
struct TLibraryLifetime
{
  TLibraryLifetime() { InitialiseVantoriLibrary(); }
  ~TLibraryLifetime() { FinaliseVantoriLibrary(); }
  TLibraryLifetime(const TLibraryLifetime&) = delete;
  TLibraryLifetime& operator=(const TLibraryLifetime&) = delete;
};

const TLibraryLifetime LibraryLifetime;

} // namespace
