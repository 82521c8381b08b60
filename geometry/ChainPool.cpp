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

double CellSizeFor(const std::vector<TChainPool::TElement>& aItems, double aTolerance)
{
  double MaxAbs = 0.0;
  for (const auto& e : aItems)
    for (const double v : {e->X1, e->Y1, e->X2, e->Y2})
      if (std::isfinite(v))
        MaxAbs = std::max(MaxAbs, std::fabs(v));
  const double Floor = (MaxAbs + 1.0) * KCellFractionOfExtent;
  // Four times the window: a window then mostly falls in one cell per axis,
  // never in more than two.
  if (std::isnan(aTolerance) || aTolerance < Floor)
    return KCellsPerWindow * Floor;
  return KCellsPerWindow * aTolerance; // +inf makes every query a plain scan, as it must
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
      FTolerance(aTolerance), FGapClosing(aGapClosing), FIndex(CellSizeFor(FItems, aTolerance))
{
  FIndex.Reset(static_cast<int>(FItems.size()));
  // Stand-alone kinds form shapes of their own and are never joined onto a
  // chain, so only chainable elements enter the index.
  for (size_t p = 0; p < FItems.size(); ++p)
    if (IsChainableKind(FItems[p]->Element, FFamily))
      Reindex(p);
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

bool TChainPool::GrowChain(double aClosetolerance, TBoardOutlineObjectList& aChain)
{
  if (IsEmpty())
    return false;
  const size_t First = FFirstLive;
  TElement E = FItems[First];
  Take(First);
  aChain.Add(E);
  const double StartX = E->X1;
  const double StartY = E->Y1;
  if (!IsChainableKind(E->Element, FFamily))
    return true;

  for (;;)
  {
    double qx = E->X2;
    double qy = E->Y2;
    // A candidate's start or end matches the chain's end: test each indexed point.
    const auto Accept = [this, &qx, &qy](double px, double py) { return Matches(px, py, qx, qy); };

    bool Accepted = false;
    bool Closed = false;
    // Candidates in ascending pool position, as a rescan from the start would meet them.
    for (int c = FIndex.NextCandidate(qx, qy, QueryWindow(qx, qy), 0, Accept); c >= 0;
         c = FIndex.NextCandidate(qx, qy, QueryWindow(qx, qy), c + 1, Accept))
    {
      const size_t p = static_cast<size_t>(c);
      const TElement& N = FItems[p];
      const double Bx1 = N->X1, By1 = N->Y1, Bx2 = N->X2, By2 = N->Y2;
      bool Ok;
      if (FGapClosing)
        Ok = TBoardOutlineObjectList::MatchObjectAtEitherEndCloseGapAndCheckIfShapeIsClosed(
            N, E, StartX, StartY, FTolerance, FTolerance, Closed);
      else
        Ok = TBoardOutlineObjectList::MatchObjectAtEitherEndAndClose(N, E, StartX, StartY,
                                                                     FTolerance, aClosetolerance,
                                                                     Closed);
      if (Ok)
      {
        Take(p);
        aChain.Add(N);
        E = N;
        Accepted = true;
        break;
      }
      // A rejected candidate may have been reversed for the test or moved by
      // a join that then failed: it stays in the pool with its new points.
      if (N->X1 != Bx1 || N->Y1 != By1 || N->X2 != Bx2 || N->Y2 != By2)
        Reindex(p);
      // A failed arc join may also have moved the chain's end: the rest of
      // the scan then tests against the new end.
      qx = E->X2;
      qy = E->Y2;
    }
    if (!Accepted)
      return false;
    if (Closed)
      return true;
  }
}

std::vector<TChainPool::TElement> TChainPool::Remaining() const
{
  std::vector<TElement> Result;
  for (size_t p = FFirstLive; p < FItems.size(); ++p)
    if (!FTaken[p])
      Result.push_back(FItems[p]);
  return Result;
}
