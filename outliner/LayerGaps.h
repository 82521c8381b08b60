// Gap search and closing on a layer: the tracks and arcs with a free end (gap objects), and the
// passes that move the end of one primitive exactly onto the end of its neighbour. Neighbours of a
// primitive are the primitives the host's spatial search returns for its bounding rectangle.
#pragma once

#include "outliner/OutlineCheckSupport.h"
#include "outliner/PrimitiveJoins.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"

#include <memory>

/// True for an arc from exactly 0 to exactly 360 degrees, or one within 0.1 degree of 0 to 360 or
/// of 180 to 180. With aFix such a near-full arc is also set to exactly those angles, between its
/// own begin-modify and end-modify notices; a check without aFix leaves it as it is.
bool IsFullCircleArc(const std::shared_ptr<IPCB_Primitive>& aPrimitive, bool aFix);
/// True for a track whose ends differ by at most aTolerance in X and in Y.
bool IsShortTrack(const std::shared_ptr<IPCB_Primitive>& aPrimitive, int aTolerance);

/// The end-connection flags of P against its neighbour candidates of the object set on the layer
/// (collected into aCandidates); all set for a dimension's primitive or a full circle. aFix allows
/// the full-circle test to snap a near-full arc.
TEndFlags FindEndConnections(const std::shared_ptr<IPCB_Board>& aBoard,
                             const std::shared_ptr<IPCB_Primitive>& P, TObjectSet aObjectSet,
                             TV7_Layer aLayer, int aTolerance, TInterfaceList& aCandidates,
                             bool aFix);
/// Joins every neighbour of the object set that nearly meets P onto P's ends.
void CloseGapsAroundPrimitive(const std::shared_ptr<IPCB_Board>& aBoard,
                              const std::shared_ptr<IPCB_Primitive>& P, TObjectSet aObjectSet,
                              TV7_Layer aLayer, int aTolerance);
/// Joins neighbour Q onto P's end as the end code names them: two arcs by JoinArcEnds (arcs that
/// cannot be joined go to aArcs), a track Q by SnapTrackEnd.
void JoinNeighbourEnd(const std::shared_ptr<IPCB_Board>& aBoard, int aTolerance,
                      bool aStartInvolved, const std::shared_ptr<IPCB_Primitive>& P,
                      const std::shared_ptr<IPCB_Primitive>& Q, int aEndCode, TPrimitiveList& aArcs,
                      TInterfaceList& aSpare);
/// Joins the first candidate that meets P at its start (aEndIsFree) or at its end (otherwise).
void JoinNeighbourAtEnd(const std::shared_ptr<IPCB_Board>& aBoard,
                        const std::shared_ptr<IPCB_Primitive>& P, TV7_Layer aLayer, int aTolerance,
                        const TInterfaceList& aCandidates, bool aEndIsFree, TPrimitiveList& aArcs,
                        TInterfaceList& aSpare);
/// The test of one track or arc: true (and P appended to aGaps) when P has an end that meets no
/// neighbour within aTolerance. With aFix each free end is closed onto the first neighbour end
/// within aJoinTolerance (0: aTolerance; 1 or less then counts as 200). Finding free ends at a
/// small tolerance and joining within a larger one is what lets a fixing pass close a gap
/// smaller than its fixing tolerance: tested at that tolerance the end would count as connected.
bool CheckPrimitiveForGap(const std::shared_ptr<IPCB_Board>& aBoard,
                          const std::shared_ptr<IPCB_Primitive>& P, TV7_Layer aLayer, bool aFix,
                          int aTolerance, TInterfaceList& aGaps, TPrimitiveList& aArcs,
                          TInterfaceList& aSpare, int aJoinTolerance = 0);
/// Appends the layer's gap objects at 20 units (tracks first, then arcs) to aGaps, with "Found N
/// Track Gaps" / "Found N Arc Gaps" in the report; true when there is any. aTolerance is not used.
bool ListLayerGapObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                         int aTolerance, TStringList& aReport, TInterfaceList& aGaps,
                         TInterfaceList& aSpare);
/// With aFix, closes the layer's gaps up to aTolerance in three passes (track to track, arc to
/// track, arc to arc) inside one edit bracket; then lists what remains. True when gaps remain.
bool CloseLayerGapsWithTolerance(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                 bool aFix, int aTolerance, TStringList& aReport,
                                 TInterfaceList& aGaps, TInterfaceList& aSpare);
/// Optional fixing passes at aTolerance, then the check at 200 units; the gap objects are selected
/// and appended to aResult (and with aMessage reported in a box). True when there is any.
bool FindLayerGapObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, bool aFix,
                         bool aMessage, int aTolerance, TInterfaceList& aResult);
/// FindLayerGapObjects at the fixing tolerance 5000; true when gap objects remain (selected).
bool CheckLayerForGapErrors(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, bool aFix,
                            bool aMessage);
