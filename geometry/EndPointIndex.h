// Grid over the start and end points of a pool of elements, for finding chain candidates fast.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

/// Spatial index over the two end points of pool positions 0 .. n-1.
///
/// Chaining asks "which is the first untaken position, from a given one on,
/// with a start or end point matching this point?". The grid answers that
/// from the few cells the match window touches, so growing all chains of a
/// pool costs about linear time instead of a rescan of the pool per element.
///
/// Positions are entered with Put, then Seal packs their points into one flat
/// table, each cell's points side by side in ascending position, so a query
/// reads a few short runs and stops at the first match. The cells are found
/// through a dense row-major grid over the occupied rectangle when that is
/// not much larger than the number of points (neighbouring cells then lie
/// side by side in memory), else through an open-addressed hash. Positions
/// entered again after Seal (their points changed) go to a small dynamic part
/// and their earlier entries go stale. Points that are not finite or too far
/// out for a cell number live in an overflow list that every query reads, so
/// nothing is ever missed.
///
/// A chain step must not wait for memory scattered over the pool: each
/// sealed entry links to its position's other entry, so a found candidate's
/// two points and the taking of both its entries need only the table (the
/// other entry lies where the chain goes next), and whether a position is
/// taken is one byte of a small array.
class TEndPointIndex
{
public:
  /// The exact test of one point against the query point; must not change anything.
  using TPointTest = std::function<bool(double x, double y)>;

  /// aCellSize: cell edge in the pool's unit, best a few times the widest
  /// query window; values that are not positive and finite make every query
  /// a linear scan.
  explicit TEndPointIndex(double aCellSize);

  /// Prepares for positions 0 .. aCount-1 (none entered yet).
  void Reset(int aCount);

  /// Changes the cell edge; only before Seal (the grid is laid out there).
  void SetCellSize(double aCellSize);

  /// Enters position aPos with its start (x1, y1) and end (x2, y2); calling it
  /// again after the points changed replaces the earlier entry.
  void Put(int aPos, double x1, double y1, double x2, double y2);

  /// Packs the positions entered so far into the flat table; a pool of a few
  /// dozen positions is left as it is, every query a plain scan of it.
  void Seal();

  /// Leaves aPos out of every later query (moved into a chain).
  void Take(int aPos);

  /// The smallest entered, untaken position >= aFromPos that has a point
  /// within aWindow of (x, y) on both axes for which aAccept(point) is true;
  /// -1 when there is none. The points are read from the index itself, so
  /// elements that do not match are never touched. aPoints, when given,
  /// receives the found position's x1, y1, x2, y2.
  int NextCandidate(double x, double y, double aWindow, int aFromPos, const TPointTest& aAccept,
                    double* aPoints = nullptr);

private:
  // One point of a position. Its key is the position times two, plus one
  // for the end point: ascending keys are ascending positions, a start
  // before its end. Link: in the sealed table, where the position's other
  // entry lies (KNoPartner when it has none there), or KDead once the
  // position is taken or moved; in the dynamic part and the overflow list,
  // the version of the position's points the entry was made for.
  struct TEntry
  {
    double X;
    double Y;
    uint32_t Key;
    uint32_t Link;
    int Pos() const { return static_cast<int>(Key >> 1); }
  };
  // What the index keeps per position besides its flags.
  struct TPosition
  {
    double Points[4];     ///< x1, y1, x2, y2 as entered last
    uint32_t Version;     ///< counts the entries of the position's points
    uint32_t SealedAt[2]; ///< where the start and end entries lie in the sealed table
  };
  struct TKeyHash
  {
    size_t operator()(uint64_t k) const { return static_cast<size_t>(Mix(k)); }
  };

  static uint64_t Mix(uint64_t k);
  static uint64_t Key(int64_t ix, int64_t iy);
  bool CellOf(double v, int64_t& aCell) const;
  bool KeyOf(double x, double y, uint64_t& aKey) const;
  bool Available(size_t aPos) const { return FFlags[aPos] == cEntered; }
  bool Live(const TEntry& e) const
  {
    return Available(e.Key >> 1) && FPositions[e.Key >> 1].Version == e.Link;
  }
  static bool InWindow(const TEntry& e, double x, double y, double w);
  struct TRange;
  int64_t FindSlot(uint64_t aKey) const;
  // The steps of Seal.
  /// Every point of the positions entered, with its key and, when it has one, its cell; in
  /// ascending key order.
  template <class TInGrid, class TOutside>
  void ForEachPoint(TInGrid&& aInGrid, TOutside&& aOutside) const;
  /// The rectangle of occupied cells and the number of points in it; points without a cell go to
  /// the overflow list.
  size_t FindOccupiedCells(int64_t& xl, int64_t& xh, int64_t& yl, int64_t& yh);
  /// A dense grid over the rectangle when it is small enough for the points, else the hash slots.
  void LayOutCells(size_t InGrid, int64_t xl, int64_t xh, int64_t yl, int64_t yh);
  /// Counting sort of the points by cell into the flat entry table, each pair linked.
  void SortPointsByCell(size_t InGrid);
  TRange* SealedRange(int64_t ix, int64_t iy);
  void KillSealed(int aPos);
  void KillEntry(uint32_t j);
  const TEntry* FirstInRange(TRange& aRange, double x, double y, double w, int aFromPos, int aBest,
                             const TPointTest& aAccept);
  const TEntry* FirstInBucket(std::vector<TEntry>& aBucket, double x, double y, double w,
                              int aFromPos, const TEntry* aBest, const TPointTest& aAccept);

  static constexpr uint8_t cEntered = 1;
  static constexpr uint8_t cTaken = 2;

  double FCellSize;
  bool FSealed = false;

  // The sealed table: per cell the range [Begin, End) of its entries in
  // FEntries, ascending by position. Dead entries at the front of a range are
  // dropped by moving its Begin.
  struct TRange
  {
    uint32_t Begin;
    uint32_t End;
  };
  // Where the occupied cells span a rectangle of not too many cells, the
  // ranges lie in a dense row-major grid over it: neighbouring cells, which a
  // growing chain visits one after another, sit side by side in memory.
  bool FDense = false;
  int64_t FCellX0 = 0;
  int64_t FCellY0 = 0;
  int64_t FCellsX = 0;
  int64_t FCellsY = 0;
  std::vector<TRange> FGrid;
  // Otherwise an open-addressed hash from cell key to range.
  struct TSlot
  {
    uint64_t Key;
    TRange Range;
    bool Used;
  };
  std::vector<TSlot> FSlots; // one record per slot: a probe costs one cache line
  uint64_t FSlotMask = 0;
  std::vector<TEntry> FEntries; // grouped by cell, ascending by position within a cell

  std::unordered_map<uint64_t, std::vector<TEntry>, TKeyHash> FDynamic;
  std::vector<TEntry> FOverflow;
  std::vector<TPosition> FPositions;
  std::vector<uint8_t> FFlags; // per position: cEntered, cTaken
  // The sealed entry the last query found (or none), so that taking its
  // position right after needs no look-up by position.
  uint32_t FLastFound = 0xFFFFFFFFu;
};
