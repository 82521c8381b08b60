// Tests for component bodies with an imported (generic) 3D model.
#pragma once

#include "platform/host/Pcb.h"
#include "platform/host/PcbBodies.h"
#include "platform/host/PcbLibrary.h"

#include <memory>

/// True when the body has a model and that model is generic (imported); false for an empty body.
bool IsGenericModelBody(const std::shared_ptr<IPCB_ComponentBody>& aBody);
/// True when any body of the component is generic; stops at the first.
bool HasGenericModelBody(const std::shared_ptr<IPCB_Component>& aComponent);
/// True when any body of the footprint is generic.
bool LibComponentHasGenericModelBody(const std::shared_ptr<IPCB_LibComponent>& aFootprint);
