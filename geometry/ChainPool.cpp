// Pool of loose outline elements from which chains are grown, with indexed candidate lookup.
#include "geometry/ChainPool.h"

#include "geometry/GeometryNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{
// Grid cells are at least this fraction of the largest coordinate wide, so that
// the relative window of a zero tolerance (cRelativeResolution of the value)
// always fits in a cell and cell numbers stay far inside the integer range.
constexpr double cCellFractionOfExtent = 1000.0 * cRelativeResolution;
// Cell edge in match windows (see CellSizeFor).
constexpr double cCellsPerWindow = 4.0;
// Points per grid cell the cell size aims at, at least (see CellSizeFor).
constexpr double cPointsPerCell = 4.0;

double CellSizeFor(double aMaxAbs, double aArea, size_t aPoints, double aTolerance)
{
  const double Floor = (aMaxAbs + 1.0) * cCellFractionOfExtent;
  // Four times the window: a window then mostly falls in one cell per axis,
  // never in more than two.
  double Cell = cCellsPerWindow * Floor;
  if (!std::isnan(aTolerance) && aTolerance >= Floor)
    Cell = cCellsPerWindow * aTolerance; // +inf makes every query a plain scan, as it must
  // No finer than about cPointsPerCell points per cell over the occupied
  // area: finer cells would mostly stand empty.
  if (aPoints > 0 && std::isfinite(aArea) && aArea > 0.0)
    Cell = std::max(Cell, std::sqrt(aArea * cPointsPerCell / static_cast<double>(aPoints)));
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
    : FItems(std::move(aItems)), FTaken(FItems.size(), false), FFamily(aFamily),
      FTolerance(aTolerance), FGapClosing(aGapClosing)
{
  // The end points of the chainable elements enter the index (stand-alone
  // kinds form shapes of their own and are never joined onto a chain); the
  // extent of the points sizes the grid's cells.
  double MaxAbs = 0.0;
  double Lo[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  double Hi[2] = {-Lo[0], -Lo[1]};
  std::vector<size_t> Chainable;
  for (size_t p = 0; p < FItems.size(); ++p)
  {
    const TOutlineObject& e = *FItems[p];
    const bool Joins = IsChainableKind(e.Element, FFamily);
    const double Pt[4] = {e.X1, e.Y1, e.X2, e.Y2};
    for (int k = 0; k < 4; ++k)
      if (std::isfinite(Pt[k]))
      {
        MaxAbs = std::max(MaxAbs, std::fabs(Pt[k]));
        if (Joins)
        {
          Lo[k % 2] = std::min(Lo[k % 2], Pt[k]);
          Hi[k % 2] = std::max(Hi[k % 2], Pt[k]);
        }
      }
    if (Joins)
      Chainable.push_back(p);
  }
  const size_t Points = 2 * Chainable.size();
  const double Area = Points > 0 ? (Hi[0] - Lo[0]) * (Hi[1] - Lo[1]) : 0.0;
  FIndex.Reset(static_cast<int>(FItems.size()), CellSizeFor(MaxAbs, Area, Points, aTolerance));
  for (const size_t p : Chainable)
  {
    const TOutlineObject& e = *FItems[p];
    FIndex.Put(static_cast<int>(p), e.X1, e.Y1, e.X2, e.Y2);
  }
}

double TChainPool::QueryWindow(double x, double y) const
{
  // A superset of both match tests' windows (PointsMatchWithin's square of
  // the tolerance, SamePointWithin's relative one at tolerance 0); the
  // joint test itself decides.
  const double t = FTolerance > 0.0 ? FTolerance : 0.0;
  return t + (std::max(std::fabs(x), std::fabs(y)) + 1.0) * 2.0 * cRelativeResolution;
}

void TChainPool::Take(size_t aPos)
{
  FTaken[aPos] = true;
  FIndex.Take(static_cast<int>(aPos));
  while (FFirstLive < FItems.size() && FTaken[FFirstLive])
    ++FFirstLive;
}

bool TChainPool::GrowChain(double aClosetolerance, TBoardOutlineObjectList& aChain)
{
  if (IsEmpty())
    return false;
  // The chain starts with the first element left, as it stands.
  const size_t First = FFirstLive;
  TElement E = FItems[First];
  const double StartX = E->X1;
  const double StartY = E->Y1;
  Take(First);
  aChain.Add(E);
  if (!IsChainableKind(E->Element, FFamily))
    return true;

  for (;;)
  {
    bool Accepted = false;
    bool Closed = false;
    // Candidates in ascending pool position, as a rescan from the start meets
    // them. E's end is read at every query: a joint that failed may have moved it.
    for (int c = FIndex.NextCandidate(E->X2, E->Y2, QueryWindow(E->X2, E->Y2), 0); c >= 0;
         c = FIndex.NextCandidate(E->X2, E->Y2, QueryWindow(E->X2, E->Y2), c + 1))
    {
      const TElement& N = FItems[static_cast<size_t>(c)];
      const std::array<double, 4> Before = {N->X1, N->Y1, N->X2, N->Y2};
      // The joint test: the start first, else the end (N is then reversed),
      // and with gap closing the gap closed.
      Accepted =
          FGapClosing
              ? TBoardOutlineObjectList::MatchObjectAtEitherEndCloseGapAndCheckIfShapeIsClosed(
                    N, E, StartX, StartY, FTolerance, FTolerance, Closed)
              : TBoardOutlineObjectList::MatchObjectAtEitherEndAndClose(
                    N, E, StartX, StartY, FTolerance, aClosetolerance, Closed);
      if (Accepted)
      {
        E = N;
        Take(static_cast<size_t>(c));
        aChain.Add(E);
        break;
      }
      // Passed over: a candidate reversed for the test, or moved by a joint
      // that then failed, stays in the pool as it is now.
      if (Before != std::array<double, 4>{N->X1, N->Y1, N->X2, N->Y2})
        FIndex.Put(c, N->X1, N->Y1, N->X2, N->Y2);
    }
    if (!Accepted || Closed)
      return Accepted;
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
