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

/// The pool of the chain step. Elements keep their pool position for good:
/// taking one into a chain marks it instead of erasing it, and candidates
/// come from a spatial index over start and end points in ascending pool
/// position, so each chain step costs about the same however large the pool.
/// The results are exactly those of rescanning the pool from its start:
/// the first candidate in pool order whose start, or else whose end, matches
/// the chain's end wins.
class TChainPool
{
public:
  using TElement = TBoardOutlineObjectList::TElement;

  /// aGapClosing false: PointsMatchWithin at every test (CreateLoops,
  /// CreateShapes). True: SamePointWithin and every joint's gap closed
  /// (CreateShapesWithErrorList), the close tolerance equal to aTolerance.
  TChainPool(std::vector<TElement> aItems, TChainFamily aFamily, double aTolerance,
             bool aGapClosing);

  bool IsEmpty() const { return FFirstLive >= FItems.size(); }

  /// Grows one chain from the first element left in the pool into aChain
  /// (appending the element objects); returns whether it closed.
  /// aClosetolerance is ignored when gap closing (the tolerance closes).
  bool GrowChain(double aClosetolerance, TBoardOutlineObjectList& aChain);

  /// The elements not taken yet, in pool order.
  std::vector<TElement> Remaining() const;

private:
  bool Matches(double x1, double y1, double x2, double y2) const;
  double QueryWindow(double x, double y) const;
  void Take(size_t aPos);
  void Reindex(size_t aPos);
  void AddToChain(TBoardOutlineObjectList& aChain);

  // The chain step tests candidates on the index's copy of their end points
  // and never waits for an element object scattered in memory: the accepted
  // positions collect in FAccepted and are moved into the chain (shared
  // pointers moved, not copied) and reversed where they matched with their
  // end in one pass at the end of the chain, or before a join that reads
  // the objects, with all their elements asked for at once.
  struct TAccepted
  {
    size_t Pos;
    bool Reversed;
  };
  std::vector<TElement> FItems;
  std::vector<TAccepted> FAccepted;
  std::vector<char> FTaken;
  size_t FFirstLive = 0;
  TChainFamily FFamily;
  double FTolerance;
  bool FGapClosing;
  TEndPointIndex FIndex;
};
