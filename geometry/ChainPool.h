// Pool of loose outline elements from which chains are grown, with indexed candidate lookup.
#pragma once

#include "geometry/BoardOutlineObjectList.h"
#include "geometry/EndPointIndex.h"

#include <vector>

/// Which column of the kinds table a chaining operation uses: loops
/// (CreateLoops, MakeListWithTolerance) or shapes (CreateShapes,
/// CreateShapesWithErrorList, MakeShape).
enum class TChainFamily
{
  cfLoops,
  cfShapes
};

/// True when elements of kind aKind have end points that chain with their
/// neighbours in the given family; the others are closed by themselves.
bool IsChainableKind(TElementType aKind, TChainFamily aFamily);

/// The pool of the chain step (see geometry/Chaining.md). Elements keep their
/// pool position for good: taking one into a chain marks it instead of
/// erasing it, and candidates come from an index over the start and end
/// points of the chainable elements, in ascending pool position, so each
/// chain step costs about the same however large the pool. The results are
/// exactly those of rescanning the pool from its start after every accepted
/// element: the first candidate in pool order whose start, or else whose
/// end, matches the chain's end wins.
class TChainPool
{
public:
  using TElement = TBoardOutlineObjectList::TElement;

  /// aGapClosing false: joints and the closing test by PointsMatchWithin
  /// (CreateLoops, CreateShapes). True: by SamePointWithin, every joint's gap
  /// closed, the close tolerance equal to aTolerance (CreateShapesWithErrorList).
  TChainPool(std::vector<TElement> aItems, TChainFamily aFamily, double aTolerance,
             bool aGapClosing);

  bool IsEmpty() const { return FFirstLive >= FItems.size(); }

  /// Grows one chain from the first element left in the pool into aChain
  /// (appending the element objects, reversed or joined as the step leaves
  /// them); returns whether it closed. aClosetolerance is ignored when gap
  /// closing (the tolerance closes).
  bool GrowChain(double aClosetolerance, TBoardOutlineObjectList& aChain);

  /// The elements not taken yet, in pool order.
  std::vector<TElement> Remaining() const;

private:
  double QueryWindow(double x, double y) const;
  void Take(size_t aPos);

  std::vector<TElement> FItems;
  std::vector<bool> FTaken;
  size_t FFirstLive = 0;
  TChainFamily FFamily;
  double FTolerance;
  bool FGapClosing;
  TEndPointIndex FIndex;
};
