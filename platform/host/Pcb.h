// Chief header of the host's PCB editor as the system's code reaches it: layers and sets,
// primitives, boards with their layer stack, shape and iterators, and the PCB server.
#pragma once

#include <memory>

#include "platform/host/PcbBoard.h"
#include "platform/host/PcbLayers.h"
#include "platform/host/PcbPrimitives.h"

/// Name of the PCB editor's server module.
inline constexpr const char* cPcbServerModuleName = "PCB";

/// The PCB editor of the cached client (its "PCB" server module viewed as the PCB server);
/// empty when there is none.
std::shared_ptr<IPCB_ServerInterface> GetPCBEditor();
