// Chief header of the extension's entry: library load and unload, the factory, the server module.
#pragma once

#include "entry/DoRovezav.h"
#include "entry/LibraryLifetime.h"
#include "entry/PluginFactory.h"
