// Layer and board-outline checks: the repairing check of the outline layer that the board part is
// extruded from, the component outline reports, the duplicate clean-up and the empty-layer test.
// The board 3D data object's check methods run these with its board, settings and report lists.
#pragma once

#include "core/MessagePanelList.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>

/// Deletes the layer's duplicate tracks (tolerance 1000) and arcs (2000), each batch reported as
/// "Deleted N duplicate Tracks" / "Deleted N duplicate Arcs". Nothing without a board.
void DeleteDuplicateTracksAndArcs(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                  TStringList& aReport);
/// True when the layer holds a primitive of no component (of the host kinds that lie on layers).
bool LayerHasObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer);
/// The layer's name on the board by its classic number (that of no layer when it has none).
std::string CheckedLayerName(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer);

/// The check of one layer (0: mechanical layer 1): "Checking Layer : " in the status report; with
/// aFix the zero-length and duplicate tracks and arcs go and gaps up to 5000 units are closed;
/// then every track or arc with a free end at 20 units gets an "Error" entry zooming to it and is
/// selected, or "No Gap Errors" is reported. True when no gap object remains.
bool CheckOutlineLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, bool aFix,
                       TStringList& aStatusReport, TMessagePanelList& aMessages);
/// The check before a board outline is read: the repairing layer check of the outline layer when
/// there is one; else the board outline is rebuilt from the board shape when it does not close,
/// and the result is false.
bool CheckBoardOutline(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aOutlineLayer,
                       TStringList& aStatusReport, TMessagePanelList& aMessages);
/// Checks the board's component outlines and reports each failing component (selected) in an
/// "Error" entry zooming to it, or "No Gap Errors". Nothing without a board.
void CheckBoardComponentOutlines(const std::shared_ptr<IPCB_Board>& aBoard, bool aUseOutlineLayer,
                                 TV7_Layer aOutlineLayer, TStringList& aStatusReport,
                                 TMessagePanelList& aMessages);
/// Checks the current footprint of the current PCB library and reports its selected arcs and
/// tracks on the outline layer as "Error" entries, or "No Gap Errors". Nothing without a library.
void CheckCurrentLibraryComponentOutlines(bool aUseOutlineLayer, TV7_Layer aOutlineLayer,
                                          TStringList& aStatusReport, TMessagePanelList& aMessages);
