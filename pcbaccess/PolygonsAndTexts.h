// Poured copper and texts of a board layer for outlining, and what the host's pour produced on a
// temporary outlining PCB: polygon pours as closed shapes with their nets, a layer's texts, the
// temporary PCB's tracks, arcs and texts, and region contours.
#pragma once

#include "geometry/PcbObjectList.h"
#include "pcbaccess/HostObjectList.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRegions.h"

#include <memory>

/// True for the hatched styles (90, 45, vertical, horizontal).
bool IsHatchedPolygonStyle(TPolyHatchStyle aStyle);
/// Looks at the first polygon on the classic layer only: with aSolid true when it is solid, else
/// true when it is hatched; false without a polygon or board.
bool HasPolygonOfHatchStyle(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer,
                            bool aSolid);
/// True when a solid polygon on the layer is selected.
bool AnySelectedSolidPolygonOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer);
/// Appends one closed list per contour of each poured region on the layer whose polygon has a net
/// (only the selected polygons' when a solid polygon there is selected), carrying the net's name;
/// absolute host units.
void PolygonRegionsToLists(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                           TOutlineLists& aLists);
/// Appends the layer's pours as shapes flagged as host polygons and, last and only when not empty,
/// a "GapErrors" list of what did not close. True when at least one shape was made.
bool GetPolygonShapes(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                      TOutlineLists& aLists);
/// Appends the texts of the layer an outlining run takes: shown designators and comments of the
/// components first, then the free texts; with a selection on the layer only selected ones.
void GetLayerTexts(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                   TInterfaceList& aList);
/// Appends the layer's arcs, tracks and texts as outline elements; with aRelative the whole list
/// (earlier elements too) is then moved by minus the board origin.
void GetTempPcbTracksArcsText(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                              bool aRelative, TBoardOutlineObjectList& aList);
/// Appends one etLine per contour edge, the last point back to the first; absolute host units.
void ContourToBoardOutlineObjects(const std::shared_ptr<IPCB_Contour>& aContour,
                                  TBoardOutlineObjectList& aList);
/// The main contour's lines, then each hole's; with aShowProgress a progress run over the holes.
void RegionContoursToList(const std::shared_ptr<IPCB_Region>& aRegion, bool aShowProgress,
                          TBoardOutlineObjectList& aList);
