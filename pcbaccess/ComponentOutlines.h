// Bounding rectangles of components and of the board objects on a set of layers, and the
// rectangular outline that stands for a component without an outline of its own.
#pragma once

#include "geometry/PcbObjectList.h"
#include "pcbaccess/HostObjectList.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/host/Pcb.h"

#include <memory>

/// The rectangle around the component's primitives on copper or overlay layers (1-34, 74), texts
/// excluded; start values when none counts. The outputs are set to the start values first.
void GetComponentBoundingRect(const std::shared_ptr<IPCB_Component>& aComponent, TCoord& aLeft,
                              TCoord& aBottom, TCoord& aRight, TCoord& aTop);
/// Appends four lines counter-clockwise from the lower left around the component's pads on copper
/// or overlay layers (without pads: around GetComponentBoundingRect); absolute. Appends nothing
/// when no pad or primitive counted.
void GetComponentPadsOutline(const std::shared_ptr<IPCB_Component>& aComponent,
                             TBoardOutlineObjectList& aList);
/// True when the list is not empty and each non-empty item is a pad or a text.
bool OnlyPadsAndTexts(const TInterfaceList& aList);
/// Appends four lines: the axis-aligned rectangle around the component's outline in its own frame,
/// enclosing every vertex, the bulges of its arcs and its circles.
void GetComponentOutline(const std::shared_ptr<IPCB_Component>& aComponent,
                         TBoardOutlineObjectList& aList);
/// The rectangle around the board's objects on the layers (only the selected ones when any there
/// is selected); only kinds that lie on layers are gathered (design rules, nets, classes and the
/// like are not); components and objects whose left and bottom are both negative are left out.
/// The outputs are set to the start values first and keep them when nothing counts.
void GetObjectsBoundingRect(const std::shared_ptr<IPCB_Board>& aBoard,
                            const TV6_LayerSet& aLayerSet, TCoord& aLeft, TCoord& aBottom,
                            TCoord& aRight, TCoord& aTop);
