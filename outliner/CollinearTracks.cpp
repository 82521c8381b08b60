// Redundant and collinear tracks, and orphan tracks.
#include "outliner/CollinearTracks.h"

#include "outliner/LayerGaps.h"
#include "outliner/OutlineCheckSupport.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/LayerTracks.h"

#include <algorithm>
#include <cmath>

namespace
{

/// Two ends coincide when they lie within 1 unit in X and in Y (single precision).
bool EndsCoincide(TCoord x1, TCoord y1, TCoord x2, TCoord y2)
{
  // Single precision holds whole numbers exactly up to 16,777,216; larger coordinates are rounded
  // before the subtraction, so the 1 unit limit is approximate there. Below that, 100 and 101
  // coincide and 100 and 102 do not.
  return std::fabs(static_cast<float>(x1) - static_cast<float>(x2)) <= 1.0f &&
         std::fabs(static_cast<float>(y1) - static_cast<float>(y2)) <= 1.0f;
}

// C's start is tried first, so it wins when C is so short that both its ends coincide with the
// point. On false aAtStart keeps its old value.
bool PointTouchesTrack(TCoord x, TCoord y, const std::shared_ptr<IPCB_Track>& C, bool& aAtStart)
{
  if (EndsCoincide(x, y, C->GetState_X1(), C->GetState_Y1()))
  {
    aAtStart = true;
    return true;
  }
  if (EndsCoincide(x, y, C->GetState_X2(), C->GetState_Y2()))
  {
    aAtStart = false;
    return true;
  }
  return false;
}

// Equal slopes alone mean parallel, not collinear. The callers add a shared end, and the two
// together put both tracks on one line.
bool SlopesEqual(const std::shared_ptr<IPCB_Track>& T, const std::shared_ptr<IPCB_Track>& C)
{
  return std::fabs(GetTrackSlope(T) - GetTrackSlope(C)) <= cSlopeToleranceRatio;
}

// Taking min and max lets a and b come in either order, so a track may run in either direction.
bool WithinRange(double v, double a, double b, double t)
{
  return std::min(a, b) - t <= v && v <= std::max(a, b) + t;
}

/// One pass of the gradient check: every track of the layer not yet in the delete list is handed
/// with its neighbours to aVisit, which may add to the list; the listed tracks are then deleted.
template <class F>
void RunGradientCheck(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, F aVisit)
{
  if (!aBoard)
    return;
  // deleted is the view through which the visits add tracks, and deletedList is the list behind it
  // that goes to the deletion at the end.
  TInterfaceList tracks, deletedList;
  TPrimitiveList deleted(deletedList);
  CollectLayerObjects(aBoard, aLayer, eTrackObject, tracks);
  {
    // The block closes the progress display before the deletion. Deleting after the walk keeps the
    // tracks in the collected list on the board while their neighbours are still being looked up.
    auto progress = OpenCheckProgress("Gradient Check", tracks.Count());
    VisitWithNeighbours<IPCB_Track>(aBoard, aLayer, eTrackObject, tracks, deleted,
                                    [&](const auto& T, const TInterfaceList& candidates)
                                    { aVisit(T, candidates, deleted); });
  }
  DeletePrimitivesFromBoard(aBoard, deletedList);
}

} // namespace

bool TrackStartTouchesTrack(const std::shared_ptr<IPCB_Track>& T,
                            const std::shared_ptr<IPCB_Track>& C, bool& aAtStart)
{
  return PointTouchesTrack(T->GetState_X1(), T->GetState_Y1(), C, aAtStart);
}

bool TrackEndTouchesTrack(const std::shared_ptr<IPCB_Track>& T,
                          const std::shared_ptr<IPCB_Track>& C, bool& aAtStart)
{
  return PointTouchesTrack(T->GetState_X2(), T->GetState_Y2(), C, aAtStart);
}

// Compares extents, not distance from the line: a short track beside a diagonal Q can lie in Q's
// extent too. The answer means "part of Q" just for tracks already known to be collinear, as
// IsRedundantCollinearTrack makes sure first.
bool TrackLiesWithinTrack(const std::shared_ptr<IPCB_Track>& P,
                          const std::shared_ptr<IPCB_Track>& Q, double aTolerance)
{
  const double qx1 = Q->GetState_X1(), qx2 = Q->GetState_X2();
  const double qy1 = Q->GetState_Y1(), qy2 = Q->GetState_Y2();
  return WithinRange(P->GetState_X1(), qx1, qx2, aTolerance) &&
         WithinRange(P->GetState_X2(), qx1, qx2, aTolerance) &&
         WithinRange(P->GetState_Y1(), qy1, qy2, aTolerance) &&
         WithinRange(P->GetState_Y2(), qy1, qy2, aTolerance);
}

double GetTrackLength(const std::shared_ptr<IPCB_Track>& T)
{
  // Converting to double before subtracting keeps the difference of two far apart coordinates from
  // overflowing.
  return std::hypot(double(T->GetState_X2()) - T->GetState_X1(),
                    double(T->GetState_Y2()) - T->GetState_Y1());
}

// On the X axis, T 0 to 100 and C 0 to 40 share a start and C lies within T, so C is redundant.
// With C 100 to 140 they share an end too, but C reaches beyond T and the result is false; that
// pair is a case for MergeCollinearTracks. aRedundant is written on true and keeps its old value
// otherwise.
bool IsRedundantCollinearTrack(const std::shared_ptr<IPCB_Track>& T,
                               const std::shared_ptr<IPCB_Track>& C,
                               std::shared_ptr<IPCB_Track>& aRedundant)
{
  if (!T || !C || !SlopesEqual(T, C))
    return false;
  bool atStart = false;
  if (!TrackStartTouchesTrack(T, C, atStart) && !TrackEndTouchesTrack(T, C, atStart))
    return false;
  const double lengthT = GetTrackLength(T), lengthC = GetTrackLength(C);
  // Tracks of nearly equal length give no shorter one to pick, so neither is called redundant,
  // even when they coincide.
  if (std::fabs(lengthT - lengthC) <= cCollinearToleranceInHostUnits)
    return false;
  // The shorter track is the one that can lie within the other; it is the redundant one.
  const auto& shorter = lengthT < lengthC ? T : C;
  const auto& longer = lengthT < lengthC ? C : T;
  if (!TrackLiesWithinTrack(shorter, longer, cCollinearToleranceInHostUnits))
    return false;
  aRedundant = shorter;
  return true;
}

void DeleteRedundantCollinearTracks(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
{
  RunGradientCheck(aBoard, aLayer,
                   [](const auto& T, const TInterfaceList& candidates, TPrimitiveList& deleted)
                   {
                     for (const auto& other : candidates)
                     {
                       auto C = std::dynamic_pointer_cast<IPCB_Track>(other);
                       std::shared_ptr<IPCB_Track> redundant;
                       // A track already listed is skipped, so it can neither be listed twice nor
                       // make a remaining track redundant.
                       if (!C || deleted.Contains(other) ||
                           !IsRedundantCollinearTrack(T, C, redundant))
                         continue;
                       // This may be T or C. When it is C, T stays and is compared with the
                       // remaining candidates.
                       deleted.Add(redundant);
                       // Once T itself is redundant it is compared no further.
                       if (redundant == T)
                         return;
                     }
                   });
}

// T's start is tested before its end, and C's start before C's end, so the lowest matching code
// wins. For T 0 to 50 and C 50 to 90 on the X axis the code is 2. On false aCode is not written.
bool GetCollinearJoin(const std::shared_ptr<IPCB_Track>& T, const std::shared_ptr<IPCB_Track>& C,
                      int& aCode)
{
  if (!T || !C || !SlopesEqual(T, C))
    return false;
  bool atStart = false;
  if (TrackStartTouchesTrack(T, C, atStart))
  {
    aCode = atStart ? 0 : 1;
    return true;
  }
  if (TrackEndTouchesTrack(T, C, atStart))
  {
    aCode = atStart ? 2 : 3;
    return true;
  }
  return false;
}

// With T from (0,0) to (50,0) and C from (90,0) to (50,0), the four ends project to 0, 2500, 4500
// and 2500; the third is the farthest forwards, so T becomes (0,0) to (90,0). C is not changed;
// the caller deletes it.
void ExtendTrackOverTrack(
    const std::shared_ptr<IPCB_Track>& T, const std::shared_ptr<IPCB_Track>& C,
    int /*aCode: the shared ends; the span covers both tracks whichever they are*/)
{
  // The four ends lie on one line: T runs from the farthest end backwards to the farthest end
  // forwards along its own direction (C's when T has no length).
  const TCoord xs[4] = {T->GetState_X1(), T->GetState_X2(), C->GetState_X1(), C->GetState_X2()};
  const TCoord ys[4] = {T->GetState_Y1(), T->GetState_Y2(), C->GetState_Y1(), C->GetState_Y2()};
  double dx = double(xs[1]) - xs[0], dy = double(ys[1]) - ys[0];
  // A T without length gives no direction, and each projection would be 0. If C has no length
  // either, they all stay 0 and T keeps its own ends.
  if (dx == 0 && dy == 0)
    dx = double(xs[3]) - xs[2], dy = double(ys[3]) - ys[2];
  // The search starts from T's own ends and moves on strict comparisons, so on a tie T's end is
  // kept.
  int first = 0, last = 1;
  for (int i = 0; i < 4; ++i)
  {
    // The dot product with T's direction, measured from T's start. It is not divided by the
    // length, since the values are just compared with each other.
    const double along = (double(xs[i]) - xs[0]) * dx + (double(ys[i]) - ys[0]) * dy;
    if (along < (double(xs[first]) - xs[0]) * dx + (double(ys[first]) - ys[0]) * dy)
      first = i;
    if (along > (double(xs[last]) - xs[0]) * dx + (double(ys[last]) - ys[0]) * dy)
      last = i;
  }
  // X and Y come from the same chosen end, so no point is made up from two ends. They were copied
  // before the edit, so setting one coordinate does not affect the next.
  ModifyPrimitive(T,
                  [&]
                  {
                    T->SetState_X1(xs[first]);
                    T->SetState_Y1(ys[first]);
                    T->SetState_X2(xs[last]);
                    T->SetState_Y2(ys[last]);
                  });
}

void MergeCollinearTracks(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
{
  RunGradientCheck(aBoard, aLayer,
                   [](const auto& T, const TInterfaceList& candidates, TPrimitiveList& deleted)
                   {
                     // Later candidates meet the already extended T.
                     for (const auto& other : candidates)
                     {
                       auto C = std::dynamic_pointer_cast<IPCB_Track>(other);
                       int code = 0;
                       if (!C || deleted.Contains(other) || !GetCollinearJoin(T, C, code))
                         continue;
                       ExtendTrackOverTrack(T, C, code);
                       // Listing C after T has taken over its span keeps it from being merged into
                       // a second track later in the pass.
                       deleted.Add(other);
                     }
                   });
}

bool HasNoConnectedEnd(const TEndFlags& aFlags)
{
  return !aFlags.StartStart && !aFlags.StartEnd && !aFlags.EndStart && !aFlags.EndEnd;
}

// Adds to aResult without clearing it and deletes nothing; what happens to the orphans is up to
// the caller.
void FindOrphanTracks(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                      TInterfaceList& aResult)
{
  if (!aBoard)
    return;
  TInterfaceList tracks, candidates;
  CollectLayerObjects(aBoard, aLayer, eTrackObject, tracks);
  auto progress = OpenCheckProgress("Finding Orphan Objects", tracks.Count());
  for (const auto& item : tracks)
  {
    if (auto T = std::dynamic_pointer_cast<IPCB_Track>(item))
    {
      // A scratch list, emptied for each track; the decision below rests on the flags alone.
      candidates.Clear();
      // Arcs count as connections as well as tracks, so a track that ends on an arc is no orphan.
      const TEndFlags flags =
          FindEndConnections(aBoard, T, TObjectSet{eArcObject, eTrackObject}, aLayer,
                             cEndsAlreadyMeetInHostUnits, candidates, true);
      if (HasNoConnectedEnd(flags))
        aResult.Add(item);
    }
    StepProgress();
  }
}
