// Gap search and closing on a layer.
#include "outliner/LayerGaps.h"

#include "outliner/OutlinerNumbers.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/LayerNames.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace
{

// Finds ends of tracks and arcs on one layer that meet no neighbour, and moves neighbours to close
// them. FindEndConnections gathers the end flags on which CheckPrimitiveForGap decides.
// CloseLayerGapsWithTolerance joins every near neighbour in three passes by kind and then lists
// what is still open. FindLayerGapObjects instead joins one neighbour per free end, then checks
// the layer afresh and selects what it finds. Result lists are appended to, so a caller that
// reuses a list gets the entries of earlier runs too.
const TObjectSet cTracksAndArcs{eArcObject, eTrackObject};

/// The layer's primitives of the set, in the host's order.
TInterfaceList LayerObjects(const std::shared_ptr<IPCB_Board>& aBoard, TObjectSet aSet,
                            TV7_Layer aLayer)
{
  TInterfaceList list;
  GetBoardObjects(aBoard, list, aSet, OneLayerSet(aLayer));
  return list;
}

bool IsKind(const std::shared_ptr<IPCB_Primitive>& aPrimitive, TObjectId aKind)
{
  return aPrimitive && aPrimitive->GetState_ObjectId() == aKind;
}

/// A candidate of P's neighbour search that may take part: not empty, not P, not a dimension's,
/// and P and it both tracks or arcs.
bool IsNeighbour(const std::shared_ptr<IPCB_Primitive>& P, const std::shared_ptr<IPCB_Primitive>& Q)
{
  // The search covers P's own rectangle and can return P itself; without the identity test P's
  // ends would be compared with themselves.
  return Q && Q != P && !BelongsToDimension(Q) && IsTrackOrArc(P) && IsTrackOrArc(Q);
}

/// P's neighbour candidates of the object set on the layer, in the host's order.
void GetNeighbourCandidates(const std::shared_ptr<IPCB_Board>& aBoard,
                            const std::shared_ptr<IPCB_Primitive>& P, TObjectSet aObjectSet,
                            TV7_Layer aLayer, TInterfaceList& aCandidates)
{
  // The rectangle is read at each call, so a P that an earlier join has moved is searched at its
  // present place.
  const TCoordRect rect = P->BoundingRectangle();
  GetBoardObjectsInArea(aBoard, aCandidates, aObjectSet, OneLayerSet(aLayer), rect.left,
                        rect.bottom, rect.right, rect.top);
}

/// One progress run over all collected objects that calls aVisit for those of one kind.
template <class F>
void VisitKind(const TInterfaceList& aObjects, const std::string& aCaption, TObjectId aKind,
               F aVisit)
{
  // The total counts objects of both kinds, so the loop also steps for those it does not visit;
  // otherwise the run would stop short of its total.
  auto progress = OpenCheckProgress(aCaption, aObjects.Count());
  for (const auto& item : aObjects)
  {
    const auto primitive = std::dynamic_pointer_cast<IPCB_Primitive>(item);
    if (IsKind(primitive, aKind))
      aVisit(primitive);
    StepProgress();
  }
}

} // namespace

bool IsFullCircleArc(const std::shared_ptr<IPCB_Primitive>& aPrimitive, bool aFix)
{
  const auto arc = std::dynamic_pointer_cast<IPCB_Arc>(aPrimitive);
  if (!arc)
    return false;
  const double start = arc->GetState_StartAngle(), end = arc->GetState_EndAngle();
  if (start == 0.0 && end == 360.0)
    return true;
  // An arc from 0.05 to 359.95 counts as full and snaps to 0 and 360; one from 180.05 to 179.95
  // snaps to 180 and 180. An arc from 90 to 90 matches neither form and gives false.
  double snapStart, snapEnd;
  if (RealsWithinTolerance(start, 0.0, cFullCircleAngleToleranceInDegrees) &&
      RealsWithinTolerance(end, 360.0, cFullCircleAngleToleranceInDegrees))
    snapStart = 0.0, snapEnd = 360.0;
  else if (RealsWithinTolerance(start, 180.0, cFullCircleAngleToleranceInDegrees) &&
           RealsWithinTolerance(end, 180.0, cFullCircleAngleToleranceInDegrees))
    snapStart = 180.0, snapEnd = 180.0;
  else
    return false;
  // Only a fixing pass writes (and only what changes); a check leaves the board as it is.
  if (aFix && (start != snapStart || end != snapEnd))
  {
    // Inside this block the name end is the guard that sends the end notice, no longer the angle
    // read above.
    SendBeginModify(arc);
    TScopeExit end([&] { SendEndModify(arc); });
    arc->SetState_StartAngle(snapStart);
    arc->SetState_EndAngle(snapEnd);
  }
  return true;
}

bool IsShortTrack(const std::shared_ptr<IPCB_Primitive>& aPrimitive, int aTolerance)
{
  const auto track = std::dynamic_pointer_cast<IPCB_Track>(aPrimitive);
  // The difference is taken in 64 bits, since two far-apart coordinates could overflow an int.
  // Each axis is tested by itself, not the length: at tolerance 200 a track from (0,0) to
  // (200,200) is short although it is about 283 long.
  return track && std::llabs(int64_t(track->GetState_X2()) - track->GetState_X1()) <= aTolerance &&
         std::llabs(int64_t(track->GetState_Y2()) - track->GetState_Y1()) <= aTolerance;
}

TEndFlags FindEndConnections(const std::shared_ptr<IPCB_Board>& aBoard,
                             const std::shared_ptr<IPCB_Primitive>& P, TObjectSet aObjectSet,
                             TV7_Layer aLayer, int aTolerance, TInterfaceList& aCandidates,
                             bool aFix)
{
  TEndFlags flags;
  // The dimension test comes first, so an arc drawn by a dimension is never snapped. With all
  // flags set the caller sees no free end, and aCandidates is not filled.
  if (BelongsToDimension(P) || IsFullCircleArc(P, aFix))
    return {true, true, true, true};
  GetNeighbourCandidates(aBoard, P, aObjectSet, aLayer, aCandidates);
  // The flags gather over all candidates, because the two ends of P usually meet different
  // neighbours.
  for (const auto& item : aCandidates)
  {
    const auto Q = std::dynamic_pointer_cast<IPCB_Primitive>(item);
    if (IsNeighbour(P, Q))
      FindMeetingEnds(P, Q, aTolerance, flags);
  }
  return flags;
}

void CloseGapsAroundPrimitive(const std::shared_ptr<IPCB_Board>& aBoard,
                              const std::shared_ptr<IPCB_Primitive>& P, TObjectSet aObjectSet,
                              TV7_Layer aLayer, int aTolerance)
{
  // A closing pass may write, so a near-full arc is snapped here even when it has no neighbour at
  // all.
  if (BelongsToDimension(P) || IsFullCircleArc(P, true))
    return;
  TInterfaceList candidates;
  GetNeighbourCandidates(aBoard, P, aObjectSet, aLayer, candidates);
  // No free end is looked for first: each neighbour is offered to the join, also where P is
  // already connected.
  for (const auto& item : candidates)
  {
    const auto Q = std::dynamic_pointer_cast<IPCB_Primitive>(item);
    if (IsNeighbour(P, Q))
      JoinPrimitiveEnds(aBoard, P, Q, aTolerance);
  }
}

void JoinNeighbourEnd(const std::shared_ptr<IPCB_Board>& aBoard, int aTolerance,
                      bool aStartInvolved, const std::shared_ptr<IPCB_Primitive>& P,
                      const std::shared_ptr<IPCB_Primitive>& Q, int aEndCode, TPrimitiveList& aArcs,
                      TInterfaceList& /*aSpare*/)
{
  const auto arcP = std::dynamic_pointer_cast<IPCB_Arc>(P);
  // A track P with an arc Q matches neither branch and nothing moves. That pair is handled when
  // the arc is visited as P and the track is snapped to it.
  if (auto arcQ = std::dynamic_pointer_cast<IPCB_Arc>(Q); arcQ && arcP)
    JoinArcEnds(aBoard, arcP, arcQ, aStartInvolved, aTolerance, aArcs);
  else if (auto track = std::dynamic_pointer_cast<IPCB_Track>(Q))
    SnapTrackEnd(aBoard, P, track, aEndCode);
}

void JoinNeighbourAtEnd(const std::shared_ptr<IPCB_Board>& aBoard,
                        const std::shared_ptr<IPCB_Primitive>& P, TV7_Layer /*aLayer*/,
                        int aTolerance, const TInterfaceList& aCandidates, bool aEndIsFree,
                        TPrimitiveList& aArcs, TInterfaceList& aSpare)
{
  // The candidates were gathered by the test that found the gap; P's state then already passed
  // the full-circle test, so this one only reads.
  if (BelongsToDimension(P) || IsFullCircleArc(P, false))
    return;
  // The flags are shared by the candidates, but the loop returns at the first one that meets the
  // wanted end, so the code found belongs to the current Q.
  TEndFlags flags;
  for (const auto& item : aCandidates)
  {
    const auto Q = std::dynamic_pointer_cast<IPCB_Primitive>(item);
    // Both ends of a short track lie within the tolerance of each other, so snapping one of them
    // onto P could leave it without length.
    if (!Q || Q == P || BelongsToDimension(Q) || IsShortTrack(Q, aTolerance))
      continue;
    FindMeetingEnds(P, Q, aTolerance, flags);
    int code = ecNone;
    // Despite its name, aEndIsFree chooses P's start when true and P's end when false. If both
    // ends of Q meet P there, Q's start wins.
    if (aEndIsFree)
      code = flags.StartStart ? ecStartStart : flags.StartEnd ? ecStartEnd : ecNone;
    else
      code = flags.EndStart ? ecEndStart : flags.EndEnd ? ecEndEnd : ecNone;
    if (code != ecNone)
    {
      // The comparison relies on both start codes being numbered below ecEndStart.
      JoinNeighbourEnd(aBoard, aTolerance, code < ecEndStart, P, Q, code, aArcs, aSpare);
      return;
    }
  }
}

bool CheckPrimitiveForGap(const std::shared_ptr<IPCB_Board>& aBoard,
                          const std::shared_ptr<IPCB_Primitive>& P, TV7_Layer aLayer, bool aFix,
                          int aTolerance, TInterfaceList& aGaps, TPrimitiveList& aArcs,
                          TInterfaceList& aSpare, int aJoinTolerance)
{
  TInterfaceList candidates;
  const TEndFlags flags =
      FindEndConnections(aBoard, P, cTracksAndArcs, aLayer, aTolerance, candidates, aFix);
  // Both answers are taken before any join, so closing the start does not change whether the end
  // is treated.
  const bool startFree = flags.StartFree(), endFree = flags.EndFree();
  if (!startFree && !endFree)
    return false;
  // P is listed even if the joins below close its gap; a caller that wants the remaining gaps has
  // to test again after fixing.
  aGaps.Add(P);
  if (aFix)
  {
    // With a join tolerance of 5000 and a test tolerance of 200, an end 1000 units from its
    // neighbour is free and gets joined. With no join tolerance and a test tolerance of 20, the
    // join uses 20.
    const int join = aJoinTolerance > 0 ? aJoinTolerance : aTolerance;
    const int tolerance = join <= 1 ? cSmallestFixToleranceInHostUnits : join;
    // Each free end is closed where it is free: a join at the end that is already connected
    // would only snap that neighbour and leave the gap open.
    if (startFree)
      JoinNeighbourAtEnd(aBoard, P, aLayer, tolerance, candidates, true, aArcs, aSpare);
    if (endFree)
      JoinNeighbourAtEnd(aBoard, P, aLayer, tolerance, candidates, false, aArcs, aSpare);
  }
  return true;
}

bool ListLayerGapObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                         int /*aTolerance*/, TStringList& aReport, TInterfaceList& aGaps,
                         TInterfaceList& aSpare)
{
  const TInterfaceList objects = LayerObjects(aBoard, cTracksAndArcs, aLayer);
  TInterfaceList trackGaps, arcGaps, arcList;
  TPrimitiveList arcs(arcList);
  // Builds a visitor that tests without fixing and puts the gap objects into the given list, so
  // that tracks and arcs can be counted apart.
  const auto test = [&](TInterfaceList& aInto)
  {
    return [&](const std::shared_ptr<IPCB_Primitive>& P)
    {
      CheckPrimitiveForGap(aBoard, P, aLayer, false, cGapListingToleranceInHostUnits, aInto, arcs,
                           aSpare);
    };
  };
  VisitKind(objects, "Checking Tracks", eTrackObject, test(trackGaps));
  VisitKind(objects, "Checking Arcs", eArcObject, test(arcGaps));
  // The count is of objects, not places: one gap between two tracks lists both and reports 2.
  if (!trackGaps.IsEmpty())
    aReport.Add("Found " + IntToStr(trackGaps.Count()) + " Track Gaps");
  if (!arcGaps.IsEmpty())
    aReport.Add("Found " + IntToStr(arcGaps.Count()) + " Arc Gaps");
  // The answer rests on this run's own lists, so entries already in aGaps do not affect it.
  if (trackGaps.IsEmpty() && arcGaps.IsEmpty())
    return false;
  for (const auto& item : trackGaps)
    aGaps.Add(item);
  for (const auto& item : arcGaps)
    aGaps.Add(item);
  return true;
}

bool CloseLayerGapsWithTolerance(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                 bool aFix, int aTolerance, TStringList& aReport,
                                 TInterfaceList& aGaps, TInterfaceList& aSpare)
{
  if (aFix)
  {
    const auto server = PcbServerPreProcess();
    // The guard ends the edit bracket when this block is left, before the listing below reads the
    // layer.
    TScopeExit post([&] { PcbServerPostProcess(server); });
    const TInterfaceList objects = LayerObjects(aBoard, cTracksAndArcs, aLayer);
    const std::string tolerance = IntToStr(aTolerance);
    const auto close = [&](TObjectSet aNeighbours)
    {
      // The object set is captured by value because the parameter is gone once close has returned
      // its visitor.
      return [&, aNeighbours](const std::shared_ptr<IPCB_Primitive>& P)
      { CloseGapsAroundPrimitive(aBoard, P, aNeighbours, aLayer, aTolerance); };
    };
    VisitKind(objects, "Checking Track to Track ends to fix gaps, Tolerance : " + tolerance,
              eTrackObject, close(TObjectSet{eTrackObject}));
    VisitKind(objects, "Checking Arc to Track ends to fix gaps, Tolerance : " + tolerance,
              eArcObject, close(TObjectSet{eTrackObject}));
    VisitKind(objects, "Checking Arc to Arc ends to fix gaps, Tolerance : " + tolerance, eArcObject,
              close(TObjectSet{eArcObject}));
  }
  return ListLayerGapObjects(aBoard, aLayer, aTolerance, aReport, aGaps, aSpare);
}

bool FindLayerGapObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, bool aFix,
                         bool aMessage, int aTolerance, TInterfaceList& aResult)
{
  TInterfaceList gaps, arcList, spare;
  TPrimitiveList arcs(arcList);
  // Free ends are found at the check's tolerance and closed within the fixing tolerance.
  const auto fix = [&](const std::shared_ptr<IPCB_Primitive>& P)
  {
    CheckPrimitiveForGap(aBoard, P, aLayer, true, cGapCheckToleranceInHostUnits, gaps, arcs, spare,
                         aTolerance);
  };
  if (aFix)
  {
    StatusBar_SetText(3, "Checking Arc End Points");
    const TInterfaceList arcObjects = LayerObjects(aBoard, TObjectSet{eArcObject}, aLayer);
    if (!arcObjects.IsEmpty())
      VisitKind(arcObjects, "Fixing Arcs", eArcObject, fix);
    StatusBar_SetText(3, "Checking Track End Points");
    // Tracks are collected after the arc pass, so the list reflects the layer as the arc joins
    // left it.
    const TInterfaceList trackObjects = LayerObjects(aBoard, TObjectSet{eTrackObject}, aLayer);
    VisitKind(trackObjects, "Fixing Tracks", eTrackObject, fix);
  }
  // The fixing passes have listed objects whose gaps they may have closed; without clearing, those
  // would be selected and reported as errors.
  gaps.Clear();
  {
    const TInterfaceList objects = LayerObjects(aBoard, cTracksAndArcs, aLayer);
    auto progress = OpenCheckProgress("Checking ", objects.Count());
    for (const auto& item : objects)
    {
      if (const auto P = std::dynamic_pointer_cast<IPCB_Primitive>(item))
        CheckPrimitiveForGap(aBoard, P, aLayer, false, cGapCheckToleranceInHostUnits, gaps, arcs,
                             spare);
      StepProgress();
    }
  }
  if (gaps.IsEmpty())
    return false;
  for (const auto& item : gaps)
  {
    // The cast needs no test, since the check loop above passes on non-empty primitives alone.
    std::dynamic_pointer_cast<IPCB_Primitive>(item)->SetState_Selected(true);
    aResult.Add(item);
  }
  if (aMessage)
  {
    const std::string layerName = GetLayerName(aBoard, V7LayerToV6Layer(aLayer));
    // The arc count comes from failed joins in the fixing passes, so it is 0 when aFix is false.
    MessageDlg("The Outline must be an enclosed shape using tracks and arcs.\n\rThere are " +
                   IntToStr(gaps.Count()) + " gap error objects in the Outline on " + layerName +
                   "\n\rThere are " + IntToStr(arcs.Count()) +
                   " non intersecting arcs in the Outline on " + layerName,
               mtError, {mbOK});
  }
  return true;
}

bool CheckLayerForGapErrors(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, bool aFix,
                            bool aMessage)
{
  TInterfaceList result;
  // The object list is dropped here; a caller finds the gap objects by their selection.
  return FindLayerGapObjects(aBoard, aLayer, aFix, aMessage, cLayerGapFixToleranceInHostUnits,
                             result);
}
