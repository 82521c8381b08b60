// The library's only export: the factory the host calls with its client to obtain the module.
#pragma once

#include "platform/host/Client.h"

#include <memory>

/// Type of PluginFactory as the host looks it up in the loaded library.
using TPluginFactoryProc = THostResult (*)(const std::shared_ptr<IClient>& AClient,
                                           std::shared_ptr<IServerModule>& AServerModule);

/// Creates the server module with AClient and hands its interface back in AServerModule; makes the
/// host's main window the owner of the library's windows. hrSuccess, or a failure code (and no
/// module) when anything raised. When the client also offers the window library's dialog service
/// (the substitute host does, so its user answers the library's boxes), the library's message
/// boxes and dialogs go to it.
extern "C" __attribute__((visibility("default"))) THostResult
PluginFactory(const std::shared_ptr<IClient>& AClient,
              std::shared_ptr<IServerModule>& AServerModule);
