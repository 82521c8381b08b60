// The hatch-less outlining route after the pour: the pour's outline drawn on the outline layer,
// cleaned, its gaps closed in stages of growing tolerance, and the result reported; after a clean
// close the listed texts are placed, trace ends optionally retracted at holes, and the outline read
// back as elements relative to the board origin.
#pragma once

#include "geometry/PcbObjectList.h"
#include "outliner/OutlinerNumbers.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRegions.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>

/// Cleans the outline layer of the temporary board and closes its gaps in stages (1000 and 2000;
/// 3000 on the top and bottom signal layers; 3000 after small arcs are gone for overlay text);
/// then ReportOutliningResult. aName is the run's display name. True when the run's outline is
/// good.
bool CloseOutlineGapsInStages(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                              const std::shared_ptr<IPCB_Board>& aTempBoard,
                              const std::shared_ptr<IPCB_Polygon>& aPolygon,
                              const std::string& aName, TV7_Layer aOutlineLayer,
                              TV7_Layer aSourceLayer, bool aVerify, bool aOverlayText,
                              bool aSketchOnly, bool aSketchText, bool aRetract,
                              TBoardOutlineObjectList& aElements, const TInterfaceList& aTexts,
                              TStringList& aReport);
/// The result of the stages: with gaps remaining, "Outlining Problems for " + aName, the gap
/// check of the outline layer (it leaves the gap objects selected) and "Run Check Outline to
/// locate error objects", true only when the check finds no gap; without, the listed texts placed
/// on the outline layer, collinear tracks merged and trace ends retracted (aRetract, top or bottom
/// signal layer), "No Outlining Errors for " + aName, true. Whenever the result is true the
/// outline layer is read back into aElements, except in a verify run; with aSketchOnly a run
/// with gaps remaining counts as good and is read back too.
bool ReportOutliningResult(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                           const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aSourceLayer,
                           TV7_Layer aOutlineLayer, const std::string& aName, bool aGapsRemain,
                           bool aVerify, bool aSketchOnly, bool aSketchText, bool aRetract,
                           TBoardOutlineObjectList& aElements, const TInterfaceList& aTexts,
                           TStringList& aReport);
