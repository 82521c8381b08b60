// Pool of loose outline elements from which chains are grown, with indexed candidate lookup.
#pragma once

#include "geometry/BoardOutlineObjectList.h"
#include "geometry/EndPointIndex.h"

#include <exception>
#include <vector>

/// Which column of the kinds table a chaining operation uses: loops
/// (CreateLoops, MakeListWithTolerance) or shapes (CreateShapes,
/// CreateShapesWithErrorList, MakeShape).
enum class TChainFamily
{
  cfLoops,
  cfShapes
};

/// Whether an element's copy (TOutlineObject::CreateFromRecord) equals it: a circle's copy, and
/// that of an arc given without its end points or without its radius and angles, completes them.
bool CopiesAsItIs(const TOutlineObject& e);

/// True when elements of kind aKind have end points that chain with their
/// neighbours in the given family; the others are closed by themselves.
bool IsChainableKind(TElementType aKind, TChainFamily aFamily);

/// The pool of the chain step (see geometry/Chaining.md). Elements keep
/// their pool position for good: taking one into a chain marks it instead of
/// erasing it, and candidates come from a spatial index over start and end
/// points in ascending pool position, so each chain step costs about the
/// same however large the pool.
/// The results are exactly those of rescanning the pool from its start:
/// the first candidate in pool order whose start, or else whose end, matches
/// the chain's end wins.
///
/// A chain step reads the points of its candidates from the index and does
/// not wait for the element objects, which lie scattered in memory when
/// seen in chain order: reversals, and the joints of gap closing other than
/// between two arcs, are worked out on the points and noted; the element
/// objects are brought up to date in one pass in pool order (the order they
/// mostly lie in memory) by Finish or when the pool is destroyed. An element
/// whose object a step must read (two arcs to join) is brought up to date
/// first; so is every element of a chain that does not close, before
/// GrowChain returns, since callers may drop such a chain. Whoever grows
/// chains reads the closed chains' elements only after Finish, and keeps
/// them alive until then (the pool holds no reference to an element once it
/// is in a chain). When an exception ends the growing, the elements are left
/// as they are: the pool destroyed while unwinding touches none of them.
class TChainPool
{
public:
  using TElement = TBoardOutlineObjectList::TElement;

  /// aGapClosing false: PointsMatchWithin at every test (CreateLoops,
  /// CreateShapes). True: SamePointWithin and every joint's gap closed
  /// (CreateShapesWithErrorList), the close tolerance equal to aTolerance.
  TChainPool(std::vector<TElement> aItems, TChainFamily aFamily, double aTolerance,
             bool aGapClosing);
  ~TChainPool();
  TChainPool(const TChainPool&) = delete;
  TChainPool& operator=(const TChainPool&) = delete;

  bool IsEmpty() const { return FFirstLive >= FItems.size(); }

  /// Grows one chain from the first element left in the pool into aChain
  /// (appending the element objects); returns whether it closed.
  /// aClosetolerance is ignored when gap closing (the tolerance closes).
  bool GrowChain(double aClosetolerance, TBoardOutlineObjectList& aChain);

  /// Brings every element object up to date; the chains are final then.
  void Finish();

  /// From now on no element object is touched before Finish, not even those
  /// of a chain that does not close, and a step that
  /// would have to read or change an object first (two arcs to join, a
  /// reversal of moved points, a chain started from a candidate that waits
  /// for a change) stops the growing instead, NeedsObjects telling. An
  /// operation that may give up its chains can then leave their elements
  /// as they were (Abandon).
  void HoldObjects() { FHoldObjects = true; }
  /// Whether a step stopped because it needed the element objects.
  bool NeedsObjects() const { return FNeedsObjects; }
  /// Drops every change noted and not yet made: no element object changes
  /// (after HoldObjects, none has).
  void Abandon();

  /// The elements not taken yet, in pool order, up to date.
  std::vector<TElement> Remaining();

private:
  bool Grow(double aClosetolerance, TBoardOutlineObjectList& aChain);
  /// The gap-closing join of Grow: candidate p (indexed points Pt, oriented to n, AtStart when its
  /// start met) against the chain's end e of its last element Last. True, Closed and its points
  /// in aJoined, when it joins; false when it is passed over (staying in the pool as the test left
  /// it, the chain's end e as it is now).
  bool JoinAcrossGap(TBoardOutlineObjectList& aChain, size_t Last, size_t p, const double* Pt,
                     bool AtStart, double StartX, double StartY, double* e, double* n, bool& Closed,
                     double* aJoined);
  bool Matches(double x1, double y1, double x2, double y2) const;
  double QueryWindow(double x, double y) const;
  void Take(size_t aPos);
  void NoteReversal(size_t aPos);
  void NotePoints(size_t aPos, const double* aPoints);
  void Update(size_t aPos);
  /// Forgets the changes noted for aPos, leaving its object as it is.
  void Drop(size_t aPos);

  // Per position: bit 0 taken; bits 1-2 reversals still to make on the
  // object (none, one, or two: repeated reversals of unchanged points leave
  // the same object as one or two); bit 3 its points to be set from FPoints.
  static constexpr uint8_t cTakenBit = 1;
  static constexpr uint8_t cReversalShift = 1;
  static constexpr uint8_t cReversalMask = 6;
  static constexpr uint8_t cPointsBit = 8;
  std::vector<TElement> FItems;
  std::vector<TOutlineObject*> FObjects; // the element objects, also after they left FItems
  std::vector<uint8_t> FKinds;           // TElementType, small: read at every step
  std::vector<uint8_t> FState;
  std::vector<double> FPoints;                // x1, y1, x2, y2 per position, where noted
  size_t FOutdated = 0;                       // positions whose objects wait for an update
  std::vector<size_t> FChain;                 // positions of the growing chain
  int FUncaught = std::uncaught_exceptions(); // exceptions in flight when made
  bool FHoldObjects = false;
  bool FNeedsObjects = false;
  size_t FFirstLive = 0;
  TChainFamily FFamily;
  double FTolerance;
  bool FGapClosing;
  TEndPointIndex FIndex;
};
