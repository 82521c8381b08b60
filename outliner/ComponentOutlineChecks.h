// Component outline checks: whether the outline objects of a component (or of a PCB library
// footprint) on one layer form closed shapes. Ends meet when their X values and their Y values
// each lie within 200 units; nothing is changed but the host selection.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbLibrary.h"

#include <memory>

/// Sets aStartFlag when P's start meets Q's start or end, and aEndFlag when P's end does; each end
/// is tested on its own. Never clears a flag.
void TestEndConnections(TCoord aPStartX, TCoord aPStartY, TCoord aPEndX, TCoord aPEndY,
                        TCoord aQStartX, TCoord aQStartY, TCoord aQEndX, TCoord aQEndY,
                        int aTolerance, bool& aStartFlag, bool& aEndFlag);
/// True when both ends of P meet ends of other tracks or arcs of the list on P's layer.
bool BothEndsConnected(const std::shared_ptr<IPCB_Board>& aBoard, const TInterfaceList& aList,
                       const std::shared_ptr<IPCB_Primitive>& P);
/// True for an arc from exactly 0 to exactly 360 degrees, a fill or a region.
bool IsClosedByItself(const std::shared_ptr<IPCB_Primitive>& P);
/// True when the list's objects on the layer form closed outlines: one object closed by itself,
/// or tracks and arcs whose ends are all connected.
bool ObjectsFormClosedOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                              const TInterfaceList& aList, TV7_Layer aLayer);
/// True when the component's arcs, tracks, fills and regions on the layer form closed outlines.
bool CheckComponentOutlineForGaps(const std::shared_ptr<IPCB_Board>& aBoard,
                                  const std::shared_ptr<IPCB_Component>& aComponent,
                                  TV7_Layer aLayer);
/// Checks every component of the board that needs it (on the outline layer when asked and, when
/// that is off or fails, on its side's overlay) and, with aSelect, selects those that fail.
void CheckComponentOutlinesOnBoard(const std::shared_ptr<IPCB_Board>& aBoard, bool aUseOutlineLayer,
                                   TV7_Layer aOutlineLayer, bool aSelect);
/// The number of the list's objects on the layer.
int CountListObjectsOnLayer(const TInterfaceList& aList, TV7_Layer aLayer);
/// Appends the error objects of a footprint outline on the layer to aErrors.
bool FindOutlineGapObjects(const TInterfaceList& aList, const std::shared_ptr<IPCB_Board>& aBoard,
                           TV7_Layer aLayer, TInterfaceList& aErrors);
/// Checks the current footprint of the library on the outline layer (when asked and it holds
/// anything) or on the top overlay, and selects its error objects.
void CheckLibraryComponentOutlines(const std::shared_ptr<IPCB_Library>& aLibrary,
                                   bool aUseOutlineLayer, TV7_Layer aOutlineLayer);
