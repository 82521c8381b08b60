// The solid-pour outlining route: the regions of a solid pour over the copies become closed shapes
// on the outline layer, the border of the pour area goes, stroke texts become shapes and TrueType
// texts are placed as texts; then the outline layer is read back. No gap stages run.
#pragma once

#include "geometry/PcbObjectList.h"
#include "outliner/OutlinerNumbers.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"

#include <memory>

/// The route on the temporary board: regions to lines, text shapes and texts on the outline
/// layer, then the outline layer read back into aElements. Always true; aVerify and aSketchText
/// have no effect and the report receives nothing.
bool OutlineSolidPourOnTempPcb(const std::shared_ptr<IPCB_Board>& aTempBoard,
                               TV7_Layer aOutlineLayer, bool aVerify, bool aSketchText,
                               TBoardOutlineObjectList& aElements, const TInterfaceList& aTexts,
                               TStringList& aReport);
/// Clears the copies, turns the poured regions of the top layer into closed shapes (fragments up
/// to 1500 dropped, gaps up to 2000 bridged, an unclosed remainder kept as "GapErrors") drawn on
/// the outline layer, deletes the top layer's polygons and then the pour area's border tracks.
void SolidPourRegionsToLines(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aOutlineLayer,
                             TStringList& aReport);
/// Appends to aShapes the closed shapes of the stroke texts of the text list (one per connected
/// group of strokes); TrueType texts are skipped.
void StrokeTextsToShapes(const std::shared_ptr<IPCB_Board>& aBoard, const TInterfaceList& aTexts,
                         TOutlineLists& aShapes);
