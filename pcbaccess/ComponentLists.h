// Placeable component kinds, and the footprint, comment and designator lists of a board.
#pragma once

#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"

#include <memory>

/// What GetFootprintsOrComments lists.
inline constexpr int cListFootprints = 0;
inline constexpr int cListComments = 1;

/// False for the kinds an assembly leaves out: graphical, net-tie and standard without BOM (2-5).
bool IsAssemblyComponentKind(TComponentKind aKind);
/// True unless the component's kind is graphical, net-tie or standard without BOM (kinds 2-5).
/// When reading the kind fails, a message box "Exception on place check : <message>" is shown and
/// the component counts as placeable. False for an empty handle.
bool IsPlaceableComponentKind(const std::shared_ptr<IPCB_Component>& aComponent);
/// Appends the footprint names (mode 0) or comments (mode 1) of the current board's placeable
/// components, in board order, leaving out empty texts and texts the list holds already (compared
/// as the list compares). Nothing without a current board or for another mode.
void GetFootprintsOrComments(int aMode, TStringList& aList);
/// GetFootprintsOrComments with mode 0.
void GetCurrentBoardFootprints(TStringList& aList);
/// Empties the list, then gives the designators of the board's components without footprint name,
/// in board order; one without a designator either is named by its place ("Component without
/// designator at 1500mil, 2000mil", from the board origin).
void GetDesignatorsWithoutFootprint(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList);
