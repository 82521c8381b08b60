// Pool of loose outline elements from which chains are grown, with indexed candidate lookup.
#include "geometry/ChainPool.h"

#include "geometry/GeometryNumbers.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace
{

double CellSizeFor(double aMaxAbs, double aArea, size_t aPoints, double aTolerance)
{
  const double Floor = (aMaxAbs + 1.0) * cCellToExtentRatio;
  // Four times the window: a window then mostly falls in one cell per axis,
  // never in more than two.
  double Cell = cCellToWindowRatio * Floor;
  if (!std::isnan(aTolerance) && aTolerance >= Floor)
    Cell = cCellToWindowRatio * aTolerance; // +inf makes every query a plain scan, as it must
  // No finer than about cPointsPerCellRatio points per cell over the occupied
  // area: a grid much larger than the points does not stay in the caches,
  // and every step of a chain then waits for its cell.
  if (aPoints > 0 && std::isfinite(aArea) && aArea > 0.0)
    Cell = std::max(Cell, std::sqrt(aArea * cPointsPerCellRatio / static_cast<double>(aPoints)));
  return Cell;
}

} // namespace

bool IsChainableKind(TElementType aKind, TChainFamily aFamily)
{
  switch (aKind)
  {
  case etLine:
  case etArc:
  case etRoundedRectangle:
  case etChampheredRectangle:
    return true;
  case etText:
    return aFamily == TChainFamily::cfLoops;
  case etCylinder:
  case etSphere:
    return aFamily == TChainFamily::cfShapes;
  default:
    return false;
  }
}

TChainPool::TChainPool(std::vector<TElement> aItems, TChainFamily aFamily, double aTolerance,
                       bool aGapClosing)
    : FItems(std::move(aItems)), FObjects(FItems.size()), FKinds(FItems.size()),
      FState(FItems.size(), 0), FFamily(aFamily), FTolerance(aTolerance), FGapClosing(aGapClosing),
      FIndex(0.0)
{
  // One pass over the element objects: their end points enter the index
  // (stand-alone kinds form shapes of their own and are never joined onto a
  // chain, so only chainable elements do), and the extent of the points
  // sizes the grid's cells.
  const size_t n = FItems.size();
  FIndex.Reset(static_cast<int>(n));
  double MaxAbs = 0.0;
  double Lo[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  double Hi[2] = {-Lo[0], -Lo[1]};
  size_t Indexed = 0;
  for (size_t p = 0; p < n; ++p)
  {
    FObjects[p] = FItems[p].get();
    const TOutlineObject& e = *FItems[p];
    FKinds[p] = static_cast<uint8_t>(e.Element);
    const double Pt[4] = {e.X1, e.Y1, e.X2, e.Y2};
    const bool Chainable = IsChainableKind(e.Element, FFamily);
    for (int k = 0; k < 4; ++k)
      if (std::isfinite(Pt[k]))
      {
        MaxAbs = std::max(MaxAbs, std::fabs(Pt[k]));
        if (Chainable)
        {
          Lo[k % 2] = std::min(Lo[k % 2], Pt[k]);
          Hi[k % 2] = std::max(Hi[k % 2], Pt[k]);
        }
      }
    if (Chainable)
    {
      FIndex.Put(static_cast<int>(p), Pt[0], Pt[1], Pt[2], Pt[3]);
      Indexed += 2;
    }
  }
  const double Area = Indexed > 0 ? (Hi[0] - Lo[0]) * (Hi[1] - Lo[1]) : 0.0;
  FIndex.SetCellSize(CellSizeFor(MaxAbs, Area, Indexed, aTolerance));
  FIndex.Seal();
}

TChainPool::~TChainPool()
{
  // Unwinding, the chains' owners may be gone already: the elements are
  // then left as the failed operation left them, and not touched.
  if (std::uncaught_exceptions() == FUncaught)
    Finish();
}

bool TChainPool::Matches(double x1, double y1, double x2, double y2) const
{
  return FGapClosing ? TBoardOutlineObjectList::SamePointWithin(x1, y1, x2, y2, FTolerance)
                     : TBoardOutlineObjectList::PointsMatchWithin(x1, y1, x2, y2, FTolerance);
}

double TChainPool::QueryWindow(double x, double y) const
{
  // A superset of both match tests' windows; the exact test filters.
  const double t = FTolerance > 0.0 ? FTolerance : 0.0;
  return t + (std::max(std::fabs(x), std::fabs(y)) + 1.0) * 2.0 * cRelativeResolutionRatio;
}

void TChainPool::Take(size_t aPos)
{
  FState[aPos] |= cTakenBit;
  FIndex.Take(static_cast<int>(aPos));
  while (FFirstLive < FItems.size() && (FState[FFirstLive] & cTakenBit))
    ++FFirstLive;
}

void TChainPool::NoteReversal(size_t aPos)
{
  // Reversing recomputes the arc angles from the points: reversals made
  // after the points moved must follow the move, so the object is brought
  // up to date first (rare: only a candidate a failed joint moved).
  if (FState[aPos] & cPointsBit)
  {
    if (FHoldObjects)
    {
      FNeedsObjects = true;
      return;
    }
    Update(aPos);
  }
  uint8_t& s = FState[aPos];
  const int r = (s & cReversalMask) >> cReversalShift;
  if (r == 0)
    ++FOutdated;
  s = static_cast<uint8_t>((s & ~cReversalMask) | ((r == 1 ? 2 : 1) << cReversalShift));
}

void TChainPool::NotePoints(size_t aPos, const double* aPoints)
{
  if (FPoints.empty())
    FPoints.resize(FItems.size() * 4);
  uint8_t& s = FState[aPos];
  if (!(s & (cReversalMask | cPointsBit)))
    ++FOutdated;
  s |= cPointsBit;
  std::copy(aPoints, aPoints + 4, &FPoints[aPos * 4]);
}

void TChainPool::Update(size_t aPos)
{
  uint8_t& s = FState[aPos];
  if (!(s & (cReversalMask | cPointsBit)))
    return;
  TOutlineObject& o = *FObjects[aPos];
  for (int k = (s & cReversalMask) >> cReversalShift; k > 0; --k)
    o.SwapPoints();
  if (s & cPointsBit)
  {
    const double* q = &FPoints[aPos * 4];
    o.X1 = q[0];
    o.Y1 = q[1];
    o.X2 = q[2];
    o.Y2 = q[3];
  }
  s &= static_cast<uint8_t>(~(cReversalMask | cPointsBit));
  --FOutdated;
}

void TChainPool::Drop(size_t aPos)
{
  uint8_t& s = FState[aPos];
  if (!(s & (cReversalMask | cPointsBit)))
    return;
  s &= static_cast<uint8_t>(~(cReversalMask | cPointsBit));
  --FOutdated;
}

void TChainPool::Abandon()
{
  for (size_t p = 0; p < FState.size() && FOutdated > 0; ++p)
    Drop(p);
}

void TChainPool::Finish()
{
  // Pool order is memory order for a list read or copied in one go.
  for (size_t p = 0; p < FState.size() && FOutdated > 0; ++p)
    Update(p);
}

bool TChainPool::GrowChain(double aClosetolerance, TBoardOutlineObjectList& aChain)
{
  // A chain that does not close may be dropped by the caller: its elements
  // are brought up to date now, while they exist.
  FChain.clear();
  const bool Closed = Grow(aClosetolerance, aChain);
  if (!Closed && !FHoldObjects)
    for (const size_t p : FChain)
      Update(p);
  return Closed;
}

bool TChainPool::JoinAcrossGap(TBoardOutlineObjectList& aChain, size_t Last, size_t p,
                               const double* Pt, bool AtStart, double StartX, double StartY,
                               double* e, double* n, bool& Closed, double* aJoined)
{
  const int c = static_cast<int>(p);
  const auto KindE = static_cast<TElementType>(FKinds[Last]);
  const auto KindN = static_cast<TElementType>(FKinds[p]);
  if (KindE == etArc && KindN == etArc)
  {
    // Two arcs meet where their circles do: joined on the objects.
    if (FHoldObjects)
    {
      FNeedsObjects = true;
      return false;
    }
    Update(Last);
    Update(p);
    const TElement& N = FItems[p];
    const TElement& E = aChain.GetRecord(aChain.Count() - 1);
    if (TBoardOutlineObjectList::MatchObjectAtEitherEndCloseGapAndCheckIfShapeIsClosed(
            N, E, StartX, StartY, FTolerance, FTolerance, Closed))
    {
      aJoined[0] = N->X1;
      aJoined[1] = N->Y1;
      aJoined[2] = N->X2;
      aJoined[3] = N->Y2;
      return true;
    }
    // The rejected candidate may have been reversed for the test or
    // moved by a join that then failed: it stays in the pool with its
    // new points. The chain's end may have moved too.
    if (N->X1 != Pt[0] || N->Y1 != Pt[1] || N->X2 != Pt[2] || N->Y2 != Pt[3])
      FIndex.Put(c, N->X1, N->Y1, N->X2, N->Y2);
    e[0] = E->X1;
    e[1] = E->Y1;
    e[2] = E->X2;
    e[3] = E->Y2;
    return false;
  }
  // Any other pair is joined on the points alone.
  if (!AtStart)
    NoteReversal(p);
  const double e0[4] = {e[0], e[1], e[2], e[3]};
  const double n0[4] = {n[0], n[1], n[2], n[3]};
  const bool Joined = TBoardOutlineObjectList::CloseGapOnPoints(KindE, e, KindN, n, FTolerance);
  if (!std::equal(e, e + 4, e0))
    NotePoints(Last, e);
  if (!std::equal(n, n + 4, n0))
    NotePoints(p, n);
  if (Joined)
  {
    // The closing joint is only tested, never repaired: it keeps its gap.
    Closed = TBoardOutlineObjectList::SamePointWithin(n[2], n[3], StartX, StartY, FTolerance);
    std::copy(n, n + 4, aJoined);
    return true;
  }
  // Passed over: the candidate stays in the pool as the test left it.
  if (!std::equal(n, n + 4, Pt))
    FIndex.Put(c, n[0], n[1], n[2], n[3]);
  return false;
}

bool TChainPool::Grow(double aClosetolerance, TBoardOutlineObjectList& aChain)
{
  if (IsEmpty())
    return false;
  const size_t First = FFirstLive;
  if (FHoldObjects && (FState[First] & (cReversalMask | cPointsBit)))
  {
    FNeedsObjects = true;
    return false;
  }
  Update(First); // a candidate passed over before may wait for a reversal
  const TOutlineObject& Head = *FItems[First];
  const double StartX = Head.X1;
  const double StartY = Head.Y1;
  // The chain's last element and its points as they are now; its end is the
  // chain's end, where the next element has to meet it.
  size_t Last = First;
  double e[4] = {Head.X1, Head.Y1, Head.X2, Head.Y2};
  const bool Chainable = IsChainableKind(static_cast<TElementType>(FKinds[First]), FFamily);
  Take(First);
  FChain.push_back(First);
  aChain.Add(std::move(FItems[First]));
  if (!Chainable)
    return true;
  const double CloseTolerance = FGapClosing ? FTolerance : aClosetolerance;
  // A candidate's start or end matches the chain's end: test each indexed point.
  const auto Accept = [this, &e](double px, double py) { return Matches(px, py, e[2], e[3]); };
  const auto Append = [&](size_t p, const double* aPoints)
  {
    Take(p);
    FChain.push_back(p);
    aChain.Add(std::move(FItems[p]));
    Last = p;
    std::copy(aPoints, aPoints + 4, e);
  };

  for (;;)
  {
    bool Accepted = false;
    bool Closed = false;
    // Candidates in ascending pool position, as a rescan from the start would
    // meet them, with their points as they are now (from the index).
    double Pt[4];
    for (int c = FIndex.NextCandidate(e[2], e[3], QueryWindow(e[2], e[3]), 0, Accept, Pt); c >= 0;
         c = FIndex.NextCandidate(e[2], e[3], QueryWindow(e[2], e[3]), c + 1, Accept, Pt))
    {
      const size_t p = static_cast<size_t>(c);
      // The tests of MatchObjectAtEitherEndAndClose and of
      // MatchObjectAtEitherEndCloseGapAndCheckIfShapeIsClosed, in their order:
      // the start first, else the end (then the element is reversed).
      const bool AtStart = Matches(Pt[0], Pt[1], e[2], e[3]);
      if (!AtStart && !Matches(Pt[2], Pt[3], e[2], e[3]))
        continue;
      double n[4] = {Pt[0], Pt[1], Pt[2], Pt[3]};
      if (!AtStart)
      {
        std::swap(n[0], n[2]);
        std::swap(n[1], n[3]);
      }
      if (FGapClosing && !TBoardOutlineObjectList::SamePointWithin(n[0], n[1], e[2], e[3], 0.0))
      {
        double Joined[4];
        const bool Joins =
            JoinAcrossGap(aChain, Last, p, Pt, AtStart, StartX, StartY, e, n, Closed, Joined);
        if (FNeedsObjects)
          return false;
        if (!Joins)
          continue;
        Append(p, Joined);
        Accepted = true;
        break;
      }
      // Accepted as it is (no gap to close): its far end becomes the chain's end.
      Closed = FGapClosing ? TBoardOutlineObjectList::SamePointWithin(n[2], n[3], StartX, StartY,
                                                                      CloseTolerance)
                           : TBoardOutlineObjectList::PointsMatchWithin(n[2], n[3], StartX, StartY,
                                                                        CloseTolerance);
      if (!AtStart)
        NoteReversal(p);
      if (FNeedsObjects)
        return false;
      Append(p, n);
      Accepted = true;
      break;
    }
    if (!Accepted || Closed)
      return Accepted;
  }
}

std::vector<TChainPool::TElement> TChainPool::Remaining()
{
  Finish();
  std::vector<TElement> Result;
  for (size_t p = FFirstLive; p < FItems.size(); ++p)
    if (!(FState[p] & cTakenBit))
      Result.push_back(FItems[p]);
  return Result;
}
