// The regions that make up a split plane.
#pragma once

#include <memory>

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRegions.h"

/// Appends the regions on the split plane's layer that are pieces of the split plane's polygon
/// (the same host object), in board order. Nothing for an empty board or split plane.
void GetSplitPlaneRegions(const std::shared_ptr<IPCB_Board>& aBoard, const std::shared_ptr<IPCB_SplitPlane>& aSplitPlane,
                          TInterfaceList& aList);
