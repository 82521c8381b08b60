// Merges of overlapping and touching arcs, and the small-arc clean-up.
#include "outliner/ArcMerges.h"

#include "outliner/PrimitiveJoins.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/PlaneGeometry.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace
{

/// The angle with 360 read as 0, as the end tests compare it.
double NoFullTurn(double aAngle)
{
  // An exact 360 is folded and other values pass unchanged; the result is for comparing ends,
  // while the setters further down are given the angles as read.
  return aAngle == 360.0 ? 0.0 : aAngle;
}

/// The counter-clockwise turn from aFrom to aTo, 0 <= turn < 360.
double TurnBetween(double aFrom, double aTo)
{
  // fmod keeps the sign of the difference, so from 350 to 10 it gives -340; adding 360 turns that
  // into the real turn of 20.
  double turn = std::fmod(aTo - aFrom, 360.0);
  if (turn < 0)
    turn += 360.0;
  return turn;
}

/// The counter-clockwise sweep of an arc; an arc from an angle to the same angle plus 360 (or
/// 0 to 360) sweeps the whole circle.
double ArcSweep(double aStart, double aEnd)
{
  // This test has to come before TurnBetween, which would reduce 0 to 360 to a turn of 0 and make
  // a full circle look empty.
  if (aEnd - aStart >= 360.0)
    return 360.0;
  return TurnBetween(aStart, aEnd);
}

/// True when the angle lies on the arc's span, or within cArcAnglesMeetInDegrees of either of its
/// ends.
bool AngleOnSpan(double aAngle, double aStart, double aEnd)
{
  // Turns are measured from the start, so a span across 0 needs no special case: on 350 to 20
  // (sweep 30) the angle 10 has turn 20 and lies on it. An angle just before the start has a turn
  // close to 360, which is what the second test catches.
  const double turn = TurnBetween(aStart, aAngle);
  return turn <= ArcSweep(aStart, aEnd) + cArcAnglesMeetInDegrees ||
         turn >= 360.0 - cArcAnglesMeetInDegrees;
}

// The difference is not wrapped at 360, so callers pass both angles through NoFullTurn first;
// otherwise an end at 360 would not meet a start at 0.
bool AnglesMeet(double a, double b)
{
  return std::fabs(a - b) <= cArcAnglesMeetInDegrees;
}

/// Reports and deletes the arcs one merge absorbed.
void DeleteAbsorbedArcs(const std::shared_ptr<IPCB_Board>& aBoard, TPrimitiveList& aDeleted,
                        TStringList& aReport)
{
  if (aDeleted.Count() == 0)
    return;
  aReport.Add("Deleted " + IntToStr(aDeleted.Count()) + " same orgin, same radius touching arcs");
  DeletePrimitivesFromBoard(aBoard, aDeleted.List());
}

} // namespace

// Changes A and leaves B as it is; on true the caller must list B for deletion. With A 0 to 90 and
// B 45 to 135, B's start lies on A and B ends later, so A's end moves to 135. With A 0 to 180 and
// B 30 to 90 neither end of A moves and the result is false, so a B inside A is not absorbed here.
bool MergeOverlappingArcPair(const std::shared_ptr<IPCB_Arc>& A, const std::shared_ptr<IPCB_Arc>& B)
{
  if (!A || !B)
    return false;
  // The centres must be equal to the unit, while the radii may differ by the tolerance.
  if (A->GetState_CenterX() != B->GetState_CenterX() ||
      A->GetState_CenterY() != B->GetState_CenterY())
    return false;
  // A concentric arc of another radius, or an arc of the circle that neither overlaps nor meets
  // A, is no continuation of A.
  if (!ValuesWithinTolerance(A->GetState_Radius(), B->GetState_Radius(),
                             cSameCircleToleranceInHostUnits))
    return false;
  const double sA = A->GetState_StartAngle(), eA = A->GetState_EndAngle();
  const double sB = B->GetState_StartAngle(), eB = B->GetState_EndAngle();
  // Two spans of one circle overlap or meet when the start of one lies on the other, so testing
  // both starts is enough.
  if (!AngleOnSpan(sB, sA, eA) && !AngleOnSpan(sA, sB, eB))
    return false;
  // With 360 read as 0, A 270 to 360 and B 300 to 30 compare as 0 < 30, and A is extended to end
  // at 30; compared as read, 360 against 30, A would stay as it was.
  const double eA0 = NoFullTurn(eA), eB0 = NoFullTurn(eB);
  if (eA0 > eB0 && sB < sA)
  {
    ModifyPrimitive(A, [&] { A->SetState_StartAngle(sB); });
    return true;
  }
  if (eA0 < eB0 && sB > sA)
  {
    ModifyPrimitive(A, [&] { A->SetState_EndAngle(eB); });
    return true;
  }
  return false;
}

void MergeOverlappingArcs(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                          TStringList& aReport)
{
  if (!aBoard)
    return;
  TInterfaceList arcs, deletedList;
  // Absorbed arcs are collected here while the layer is walked, and stay on the board until the
  // walk is over.
  TPrimitiveList deleted(deletedList);
  CollectLayerObjects(aBoard, aLayer, eArcObject, arcs);
  {
    auto progress = OpenCheckProgress("Overlapping Arcs", arcs.Count());
    const auto server = PcbServerPreProcess();
    // Pairs the post-process call with the pre-process one however the block is left. The block
    // closes before the deletion, so the bracket and the progress display have ended by then.
    TScopeExit post([&] { PcbServerPostProcess(server); });
    VisitWithNeighbours<IPCB_Arc>(aBoard, aLayer, eArcObject, arcs, deleted,
                                  [&](const auto& A, const TInterfaceList& neighbours)
                                  {
                                    // The loop goes on after a merge, and MergeOverlappingArcPair
                                    // reads the angles afresh, so later neighbours are tested
                                    // against the extended A.
                                    for (const auto& other : neighbours)
                                    {
                                      auto B = std::dynamic_pointer_cast<IPCB_Arc>(other);
                                      // An arc already absorbed is neither merged again nor
                                      // listed twice.
                                      if (B && !deleted.Contains(other) &&
                                          MergeOverlappingArcPair(A, B))
                                        deleted.Add(other);
                                    }
                                  });
  }
  DeleteAbsorbedArcs(aBoard, deleted, aReport);
}

// On true, Q can be absorbed once aTouch has been applied to P; true with neither flag set means P
// already covers Q. When the circles differ the result is false and aTouch keeps its old content.
bool ArcsTouchOnSameCircle(const std::shared_ptr<IPCB_Arc>& P, const std::shared_ptr<IPCB_Arc>& Q,
                           TArcTouch& aTouch)
{
  if (!P || !Q)
    return false;
  if (!ValuesWithinTolerance(P->GetState_CenterX(), Q->GetState_CenterX(),
                             cSameCircleToleranceInHostUnits) ||
      !ValuesWithinTolerance(P->GetState_CenterY(), Q->GetState_CenterY(),
                             cSameCircleToleranceInHostUnits) ||
      !ValuesWithinTolerance(P->GetState_Radius(), Q->GetState_Radius(),
                             cSameCircleToleranceInHostUnits))
    return false;
  // The angles are kept both as read and folded: the folded ones decide which ends meet, the ones
  // as read are handed back, so an end of 360 is stored as 360 and not as 0.
  const double startP = P->GetState_StartAngle(), endP = P->GetState_EndAngle();
  const double startQ = Q->GetState_StartAngle(), endQ = Q->GetState_EndAngle();
  const double sP = NoFullTurn(startP), eP = NoFullTurn(endP);
  const double sQ = NoFullTurn(startQ), eQ = NoFullTurn(endQ);
  aTouch = TArcTouch{};
  // Both meetings are tested before either alone. For P 0 to 180 and Q 180 to 360, Q's end folds
  // to 0 and meets P's start, and the result is 0 to 360. The single case below would just move
  // P's start to 180 and leave the empty span 180 to 180.
  const bool qEndsAtPStart = AnglesMeet(sP, eQ), qStartsAtPEnd = AnglesMeet(eP, sQ);
  if (qEndsAtPStart && qStartsAtPEnd)
  {
    // Together the two arcs close the circle.
    aTouch = TArcTouch{true, true, 0.0, 360.0};
    return true;
  }
  // Q leads into P: P 90 to 180 with Q 30 to 90 becomes 30 to 180.
  if (qEndsAtPStart)
  {
    aTouch.ChangesStart = true;
    aTouch.StartAngle = startQ;
    return true;
  }
  // Q follows P: P 30 to 90 with Q 90 to 360 becomes 30 to 360.
  if (qStartsAtPEnd)
  {
    aTouch.ChangesEnd = true;
    aTouch.EndAngle = endQ;
    return true;
  }
  // Sweeps are compared rather than end angles, which keeps spans across 0 right: P 350 to 10
  // sweeps 20, Q 350 to 40 sweeps 50, so P's end becomes 40.
  if (AnglesMeet(sP, sQ))
  {
    // Starting together, P runs on to the farther of the two ends.
    if (ArcSweep(startQ, endQ) > ArcSweep(startP, endP))
    {
      aTouch.ChangesEnd = true;
      aTouch.EndAngle = endQ;
    }
    return true;
  }
  if (AnglesMeet(eP, eQ))
  {
    // Ending together, P starts at the earlier of the two starts.
    if (ArcSweep(startQ, endQ) > ArcSweep(startP, endP))
    {
      aTouch.ChangesStart = true;
      aTouch.StartAngle = startQ;
    }
    return true;
  }
  return false;
}

void MergeTouchingArcs(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                       TStringList& aReport)
{
  if (!aBoard)
    return;
  TInterfaceList arcs, deletedList;
  TPrimitiveList deleted(deletedList);
  CollectLayerObjects(aBoard, aLayer, eArcObject, arcs);
  {
    const auto server = PcbServerPreProcess();
    TScopeExit post([&] { PcbServerPostProcess(server); });
    auto progress = OpenCheckProgress("Same Radius, Same Origin Arcs", arcs.Count());
    VisitWithNeighbours<IPCB_Arc>(
        aBoard, aLayer, eArcObject, arcs, deleted,
        [&](const auto& P, const TInterfaceList& neighbours)
        {
          // The first arc that touches P is taken into it.
          for (const auto& other : neighbours)
          {
            auto Q = std::dynamic_pointer_cast<IPCB_Arc>(other);
            TArcTouch touch;
            if (!Q || deleted.Contains(other) || !ArcsTouchOnSameCircle(P, Q, touch))
              continue;
            // Q is listed even when P needs no change, because P then covers it already.
            deleted.Add(other);
            if (touch.ChangesStart || touch.ChangesEnd)
              ModifyPrimitive(P,
                              [&]
                              {
                                if (touch.ChangesStart)
                                  P->SetState_StartAngle(touch.StartAngle);
                                if (touch.ChangesEnd)
                                  P->SetState_EndAngle(touch.EndAngle);
                              });
            // Leaves this visit, not the walk: P takes in at most one arc per visit.
            return;
          }
        });
  }
  DeleteAbsorbedArcs(aBoard, deleted, aReport);
}

void FindSmallArcs(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, int aSizeLimit,
                   TInterfaceList& aResult, double aAngleLimit)
{
  if (!aBoard)
    return;
  TInterfaceList arcs;
  CollectLayerObjects(aBoard, aLayer, eArcObject, arcs);
  auto progress = OpenCheckProgress("Deleting Small Arcs", arcs.Count());
  for (const auto& item : arcs)
  {
    if (auto arc = std::dynamic_pointer_cast<IPCB_Arc>(item))
    {
      // Both limits are needed: a full circle from 0 to 360 has a chord of 0, and its sweep of 360
      // is what keeps it out under a smaller angle limit.
      const double sweep = std::fabs(arc->GetState_EndAngle() - arc->GetState_StartAngle());
      const TCoord chord = GetPointDistance(arc->GetState_StartX(), arc->GetState_StartY(),
                                            arc->GetState_EndX(), arc->GetState_EndY());
      if (sweep < aAngleLimit && chord < aSizeLimit)
        aResult.Add(item);
    }
    // Stepped outside the cast test, so the steps add up to the count the progress was opened
    // with.
    StepProgress();
  }
}

void DeleteSmallArcs(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, int aSizeLimit,
                     TStringList& aReport, double aAngleLimit)
{
  TInterfaceList small;
  FindSmallArcs(aBoard, aLayer, aSizeLimit, small, aAngleLimit);
  // Also the way out for a null board, for which FindSmallArcs adds nothing.
  if (small.IsEmpty())
    return;
  aReport.Add("Deleted " + IntToStr(small.Count()) + " small arcs");
  DeletePrimitivesFromBoard(aBoard, small);
}
