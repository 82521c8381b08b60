// The module file name through the dynamic loader: the object that holds this function.
#include "platform/win/Module.h"

#include <dlfcn.h>

std::string OwnModuleFileName()
{
  Dl_info Info{};
  if (dladdr(reinterpret_cast<void*>(&OwnModuleFileName), &Info) == 0 || !Info.dli_fname)
    return "";
  return Info.dli_fname;
}
