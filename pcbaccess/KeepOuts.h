// Keep-outs of the board's top and bottom layers as outline lists: regions, fills, and tracks
// and arcs chained into closed shapes. Lists of the bottom layer have Top false.
#pragma once

#include "geometry/PcbObjectList.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"

#include <memory>
#include <vector>

/// Appends the keep-out regions of the one layer aLayer; only the selected ones when at least one
/// keep-out region there is selected.
void GetKeepoutRegionsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                              TInterfaceList& aList);
/// The keep-out regions of the layer as tidied outline lists (absolute) appended to aLists. True
/// when there is none; false, nothing appended, when tidying fails.
bool GetKeepoutRegionLists(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                           bool aLinesToArcs, TOutlineLists& aLists, double aTol);
/// The keep-out tracks and arcs of the layer (only the selected ones when at least one of them is
/// selected; dimension tracks left out) chained at aCloseTol into closed shapes appended to
/// aLists (absolute). False when there is none or they do not close; aLists then keeps what it
/// held. Steps the caller's progress run once per keep-out track or arc taken.
bool GetKeepoutTrackShapes(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                           TOutlineLists& aLists, double aCloseTol);
/// Appends each keep-out fill of the layer as a list of four lines (absolute); only the selected
/// ones when at least one keep-out fill there is selected. Steps the progress run once per fill.
void GetKeepoutFillLists(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                         TOutlineLists& aLists);
/// All keep-outs of the top and bottom layers: track shapes, fills, then regions. True when the
/// track and region steps of both layers succeed; the lists found are appended in any case.
bool GetKeepoutLists(const std::shared_ptr<IPCB_Board>& aBoard, TOutlineLists& aLists, double aTol);

/// A keep-out drawn on a layer and its outline elements (absolute, host units).
struct TKeepoutOutline
{
  std::shared_ptr<IPCB_Primitive> Object;
  std::shared_ptr<TBoardOutlineObjectList> Elements;
};
/// Every keep-out track, arc, fill and region of the classic layer (dimension tracks left out,
/// the selection not asked), each with its elements: a track's centre line, an arc or circle, a
/// fill's four lines, a region's contours.
std::vector<TKeepoutOutline> KeepoutsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard,
                                             TV6_Layer aLayer);
