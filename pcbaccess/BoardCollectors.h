// Collectors of board and component objects, the selection test, and the early-stopping tests
// over a board's objects. Lists are host object lists; coordinates are absolute host units.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"

#include <memory>

/// Every board object of the kinds on the layers, in board order. The list is emptied first;
/// with an empty board it is left as it was.
void GetBoardObjects(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                     TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet);
/// As GetBoardObjects, only objects that belong to no component.
void GetFreeBoardObjects(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                         TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet);
/// The objects of the sets whose bounding rectangle meets the rectangle (X1, Y1)-(X2, Y2). The list
/// is emptied first; with an empty board it is left as it was.
void GetBoardObjectsInArea(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                           TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet, TCoord aX1,
                           TCoord aY1, TCoord aX2, TCoord aY2);
/// The component's own primitives of the sets. Emptied first; an empty component leaves the list.
void GetComponentObjects(const std::shared_ptr<IPCB_Component>& aComponent, TInterfaceList& aList,
                         TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet);
/// The component's bodies (all layers). Emptied first; an empty component leaves the list.
void GetComponentBodies(const std::shared_ptr<IPCB_Component>& aComponent, TInterfaceList& aList);

/// A keep-out or a piece of a polygon pour is never selected; a selected primitive is; a primitive
/// of a selected component is; nothing else. False for an empty handle.
bool IsPrimitiveSelected(const std::shared_ptr<IPCB_Primitive>& aPrimitive);
/// Appends the objects of GetBoardObjects that IsPrimitiveSelected accepts.
void GetSelectedBoardObjects(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                             TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet);
/// With aSelectedOnly: GetSelectedBoardObjects (appends); else GetBoardObjects (list emptied).
void GetBoardObjectsSelectedOrAll(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                                  TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet,
                                  bool aSelectedOnly);
/// Appends every via (on the multi-layer) whose start layer's classic number is at most aLayer and
/// whose stop layer's classic number is at least aLayer.
void GetViasThroughLayer(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                         TV6_Layer aLayer);

/// True when an object of GetBoardObjects passes IsPrimitiveSelected; stops at the first.
bool AnyBoardObjectSelected(const std::shared_ptr<IPCB_Board>& aBoard, TObjectSet aObjectSet,
                            const TV6_LayerSet& aLayerSet);
/// True when the board has an object of the set on that one classic layer; false for an empty
/// board.
bool BoardHasObjectOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TObjectSet aObjectSet,
                           TV6_Layer aLayer);
/// True when an arc or track on the layers is a teardrop; false for an empty board.
bool BoardHasTearDrops(const std::shared_ptr<IPCB_Board>& aBoard, const TV6_LayerSet& aLayerSet);
/// The number of arcs, tracks, fills and regions on that one classic layer (keep-outs, polygon
/// pieces and component primitives included); 0 for an empty board.
int CountObjectsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer);

/// Selects every primitive of the list, in order, without edit bracket; empty items are skipped.
void SelectPrimitives(const TInterfaceList& aList);
