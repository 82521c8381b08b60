// The module (the library, or the program it is linked into) that this code was loaded from.
#pragma once

#include <string>

/// Full file name of the module holding this layer's code, as the platform's module-file-name call
/// of the library's own instance gives it; empty when the system cannot tell.
std::string OwnModuleFileName();
