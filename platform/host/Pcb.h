// Chief header of the host's PCB editor as the system's code reaches it: layers and sets,
// primitives, boards with their layer stack, shape and iterators, the PCB server, regions and
// polygons, rules, bodies and models, libraries and text strokes.
#pragma once

#include "platform/host/PcbBoard.h"
#include "platform/host/PcbBodies.h"
#include "platform/host/PcbLayers.h"
#include "platform/host/PcbLibrary.h"
#include "platform/host/PcbPrimitives.h"
#include "platform/host/PcbRegions.h"
#include "platform/host/PcbRules.h"
#include "platform/host/PcbStrokes.h"

#include <memory>

/// Name of the PCB editor's server module.
inline constexpr const char* cPcbServerModuleName = "PCB";

/// The PCB editor of the cached client (its "PCB" server module viewed as the PCB server);
/// empty when there is none.
std::shared_ptr<IPCB_ServerInterface> GetPCBEditor();
