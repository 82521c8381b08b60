// The split-plane shapes of an internal plane shown the way the outliner shows its own results:
// drawn into a new temporary PCB that stays open, with the marker texts of an outlining run.
#pragma once

#include "geometry/PcbObjectList.h"
#include "outliner/OutlinerNumbers.h"
#include "pcbaccess/OutliningTypes.h"
#include "platform/host/Pcb.h"

#include <memory>
#include <string>

/// Draws the split-plane elements (their widths set to 50000) as shapes on the top layer of a new
/// temporary PCB named by the plane's outlining document name, closing a document of that name
/// first; adds the marker texts when the outline layer (0: mechanical layer 1) holds anything.
/// The document stays open and nothing is read back or reported.
void OutlineSplitPlanesUsingTempPcb(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                    TV7_Layer aOutlineLayer, TOutliningAction aAction, bool aUpper,
                                    TBoardOutlineObjectList& aShapes,
                                    const std::string& aBoardPartFileName,
                                    const std::string& aFeatureName);
