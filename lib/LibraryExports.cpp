// The shared library's exported entry: the host calls PluginFactory with its client.
// The factory lives with the server module in entry/; exports.map keeps every other symbol
// local. Load and unload are in LibraryMain.cpp.
#include "entry/PluginFactory.h"
