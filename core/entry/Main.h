// Chief header of the extension's entry: library load and unload, the factory, the server module.
#pragma once

#include "core/entry/DoRovezav.h"
#include "core/entry/LibraryLifetime.h"
#include "core/entry/PluginFactory.h"
