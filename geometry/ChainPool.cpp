// Pool of loose outline elements from which chains are grown, with indexed candidate lookup.
#include "geometry/ChainPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Grid cells are at least this fraction of the largest coordinate wide, so that
// the relative window of a zero tolerance (1e-12 of the value) always fits in
// a cell and cell numbers stay far inside the integer range.
constexpr double KCellFractionOfExtent = 1e-9;
// Relative resolution of the same-value test at tolerance 0 (1e-12 of the
// smaller value, at least 1e-12); queries widen their window by twice that.
constexpr double KRelativeResolution = 1e-12;
// Cell edge in match windows (see CellSizeFor).
constexpr double KCellsPerWindow = 4.0;
// Points per grid cell the cell size aims at, at least (see CellSizeFor).
constexpr double KPointsPerCell = 4.0;

double CellSizeFor(double aMaxAbs, double aArea, size_t aPoints, double aTolerance)
{
  const double Floor = (aMaxAbs + 1.0) * KCellFractionOfExtent;
  // Four times the window: a window then mostly falls in one cell per axis,
  // never in more than two.
  double Cell = KCellsPerWindow * Floor;
  if (!std::isnan(aTolerance) && aTolerance >= Floor)
    Cell = KCellsPerWindow * aTolerance; // +inf makes every query a plain scan, as it must
  // No finer than about KPointsPerCell points per cell over the occupied
  // area: a grid much larger than the points does not stay in the caches,
  // and every step of a chain then waits for its cell.
  if (aPoints > 0 && std::isfinite(aArea) && aArea > 0.0)
    Cell = std::max(Cell, std::sqrt(aArea * KPointsPerCell / static_cast<double>(aPoints)));
  return Cell;
}

// How many elements ahead a pass over scattered elements asks for them.
constexpr size_t KPrefetchAhead = 8;

void Prefetch(const TOutlineObject* e, int aForWrite)
{
  // The fields chaining reads and writes span the object's first two lines.
  const char* p = reinterpret_cast<const char*>(e);
  if (aForWrite)
  {
    __builtin_prefetch(p, 1);
    __builtin_prefetch(p + 64, 1);
  }
  else
  {
    __builtin_prefetch(p, 0);
    __builtin_prefetch(p + 64, 0);
  }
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
    : FItems(std::move(aItems)), FTaken(FItems.size(), 0), FFamily(aFamily),
      FTolerance(aTolerance), FGapClosing(aGapClosing), FIndex(0.0)
{
  // One pass over the element objects: their end points and kinds.
  const size_t n = FItems.size();
  std::vector<double> Ends(n * 4);
  std::vector<char> Chainable(n);
  double MaxAbs = 0.0;
  double Lo[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  double Hi[2] = {-Lo[0], -Lo[1]};
  size_t Indexed = 0;
  for (size_t p = 0; p < n; ++p)
  {
    if (p + KPrefetchAhead < n)
      Prefetch(FItems[p + KPrefetchAhead].get(), 0);
    const TOutlineObject& e = *FItems[p];
    double* Pt = &Ends[p * 4];
    Pt[0] = e.X1;
    Pt[1] = e.Y1;
    Pt[2] = e.X2;
    Pt[3] = e.Y2;
    Chainable[p] = IsChainableKind(e.Element, FFamily);
    for (int k = 0; k < 4; ++k)
      if (std::isfinite(Pt[k]))
      {
        MaxAbs = std::max(MaxAbs, std::fabs(Pt[k]));
        if (Chainable[p])
        {
          Lo[k % 2] = std::min(Lo[k % 2], Pt[k]);
          Hi[k % 2] = std::max(Hi[k % 2], Pt[k]);
        }
      }
    Indexed += Chainable[p] ? 2 : 0;
  }
  const double Area = Indexed > 0 ? (Hi[0] - Lo[0]) * (Hi[1] - Lo[1]) : 0.0;
  FIndex = TEndPointIndex(CellSizeFor(MaxAbs, Area, Indexed, aTolerance));
  FIndex.Reset(static_cast<int>(n));
  // Stand-alone kinds form shapes of their own and are never joined onto a
  // chain, so only chainable elements enter the index.
  for (size_t p = 0; p < n; ++p)
    if (Chainable[p])
      FIndex.Put(static_cast<int>(p), Ends[p * 4], Ends[p * 4 + 1], Ends[p * 4 + 2],
                 Ends[p * 4 + 3]);
  FIndex.Seal();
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
  return t + (std::max(std::fabs(x), std::fabs(y)) + 1.0) * 2.0 * KRelativeResolution;
}

void TChainPool::Reindex(size_t aPos)
{
  const TOutlineObject& e = *FItems[aPos];
  FIndex.Put(static_cast<int>(aPos), e.X1, e.Y1, e.X2, e.Y2);
}

void TChainPool::Take(size_t aPos)
{
  FTaken[aPos] = 1;
  FIndex.Take(static_cast<int>(aPos));
  while (FFirstLive < FItems.size() && FTaken[FFirstLive])
    ++FFirstLive;
}

void TChainPool::AddToChain(TBoardOutlineObjectList& aChain)
{
  // The loads of all accepted elements go out together: none waits for another.
  for (const TAccepted& a : FAccepted)
    if (a.Reversed)
      Prefetch(FItems[a.Pos].get(), 1);
  for (const TAccepted& a : FAccepted)
  {
    if (a.Reversed)
      FItems[a.Pos]->SwapPoints();
    aChain.Add(std::move(FItems[a.Pos]));
  }
  FAccepted.clear();
}

bool TChainPool::GrowChain(double aClosetolerance, TBoardOutlineObjectList& aChain)
{
  if (IsEmpty())
    return false;
  const size_t First = FFirstLive;
  // The next chains start at the next positions: ask for their elements now.
  if (First + KPrefetchAhead < FItems.size() && FItems[First + KPrefetchAhead])
    Prefetch(FItems[First + KPrefetchAhead].get(), 0);
  const TOutlineObject& Head = *FItems[First];
  const double StartX = Head.X1;
  const double StartY = Head.Y1;
  // The chain's end, where the next element has to meet it.
  double qx = Head.X2;
  double qy = Head.Y2;
  const bool Chainable = IsChainableKind(Head.Element, FFamily);
  Take(First);
  aChain.Add(std::move(FItems[First]));
  if (!Chainable)
    return true;
  const double CloseTolerance = FGapClosing ? FTolerance : aClosetolerance;
  // A candidate's start or end matches the chain's end: test each indexed point.
  const auto Accept = [this, &qx, &qy](double px, double py) { return Matches(px, py, qx, qy); };

  bool Result = false;
  for (;;)
  {
    bool Accepted = false;
    bool Closed = false;
    // Candidates in ascending pool position, as a rescan from the start would meet them.
    // The candidate's points come from the index: the same values as the
    // element's, which stays untouched unless it is accepted.
    double Pt[4];
    for (int c = FIndex.NextCandidate(qx, qy, QueryWindow(qx, qy), 0, Accept, Pt); c >= 0;
         c = FIndex.NextCandidate(qx, qy, QueryWindow(qx, qy), c + 1, Accept, Pt))
    {
      const size_t p = static_cast<size_t>(c);
      const double Bx1 = Pt[0], By1 = Pt[1], Bx2 = Pt[2], By2 = Pt[3];
      // The tests of MatchObjectAtEitherEndAndClose and of
      // MatchObjectAtEitherEndCloseGapAndCheckIfShapeIsClosed, in their order:
      // the start first, else the end (then the element is reversed).
      const bool AtStart = Matches(Bx1, By1, qx, qy);
      if (!AtStart && !Matches(Bx2, By2, qx, qy))
        continue;
      if (FGapClosing && !TBoardOutlineObjectList::SamePointWithin(AtStart ? Bx1 : Bx2,
                                                                   AtStart ? By1 : By2, qx, qy,
                                                                   0.0))
      {
        // A gap to close: the join works on the element objects themselves,
        // so the chain must first hold every element accepted so far.
        AddToChain(aChain);
        const TElement& N = FItems[p];
        const TElement& E = aChain.GetRecord(aChain.Count() - 1);
        if (TBoardOutlineObjectList::MatchObjectAtEitherEndCloseGapAndCheckIfShapeIsClosed(
                N, E, StartX, StartY, FTolerance, FTolerance, Closed))
        {
          qx = N->X2;
          qy = N->Y2;
          Take(p);
          aChain.Add(std::move(FItems[p]));
          Accepted = true;
          break;
        }
        // The rejected candidate may have been reversed for the test or moved
        // by a join that then failed: it stays in the pool with its new points.
        if (N->X1 != Bx1 || N->Y1 != By1 || N->X2 != Bx2 || N->Y2 != By2)
          Reindex(p);
        // A failed arc join may also have moved the chain's end: the rest of
        // the scan then tests against the new end.
        qx = E->X2;
        qy = E->Y2;
        continue;
      }
      // Accepted as it is (no gap to close): its far end becomes the chain's end.
      const double Ex = AtStart ? Bx2 : Bx1;
      const double Ey = AtStart ? By2 : By1;
      Closed = FGapClosing
                   ? TBoardOutlineObjectList::SamePointWithin(Ex, Ey, StartX, StartY, CloseTolerance)
                   : TBoardOutlineObjectList::PointsMatchWithin(Ex, Ey, StartX, StartY,
                                                                CloseTolerance);
      __builtin_prefetch(&FItems[p], 1);
      FAccepted.push_back({p, !AtStart});
      qx = Ex;
      qy = Ey;
      Take(p);
      Accepted = true;
      break;
    }
    if (!Accepted || Closed)
    {
      Result = Accepted;
      break;
    }
  }
  AddToChain(aChain);
  return Result;
}

std::vector<TChainPool::TElement> TChainPool::Remaining() const
{
  std::vector<TElement> Result;
  for (size_t p = FFirstLive; p < FItems.size(); ++p)
    if (!FTaken[p])
      Result.push_back(FItems[p]);
  return Result;
}
