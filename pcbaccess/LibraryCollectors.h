// Collectors over a PCB library and its footprints.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbLibrary.h"

#include <memory>

/// Every footprint of the library, in library order. Emptied first; an empty library leaves the
/// list.
void GetLibraryComponents(const std::shared_ptr<IPCB_Library>& aLibrary, TInterfaceList& aList);
/// The footprint's primitives of the set, on any layer. Emptied first; an empty footprint leaves
/// the list.
void GetLibComponentObjects(const std::shared_ptr<IPCB_LibComponent>& aFootprint,
                            TObjectSet aObjectSet, TInterfaceList& aList);
/// The footprint's bodies; as GetLibComponentObjects.
void GetLibComponentBodies(const std::shared_ptr<IPCB_LibComponent>& aFootprint,
                           TInterfaceList& aList);
/// The footprint's primitives of the set whose layer identifier is aLayer. Emptied first; an empty
/// footprint leaves the list.
void GetLibComponentObjectsOnLayer(TInterfaceList& aList,
                                   const std::shared_ptr<IPCB_LibComponent>& aFootprint,
                                   TObjectSet aObjectSet, TV7_Layer aLayer);
/// Appends the primitives of GetLibComponentObjectsOnLayer that IsPrimitiveSelected accepts.
void GetSelectedLibComponentObjects(const std::shared_ptr<IPCB_LibComponent>& aFootprint,
                                    TObjectSet aObjectSet, TV7_Layer aLayer, TInterfaceList& aList);
