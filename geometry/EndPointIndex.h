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
/// Positions are entered with Put, then Seal packs them into one flat table,
/// each cell's points side by side in ascending position, so a query reads a
/// few short runs and stops at the first match. The cells are found through
/// a dense row-major grid over the occupied rectangle when that is not much
/// larger than the number of points (neighbouring cells then lie side by side
/// in memory), else through an open-addressed hash. Positions entered again after Seal (their points changed) go
/// to a small dynamic part and their earlier entries go stale. Points that
/// are not finite or too far out for a cell number live in an overflow list
/// that every query reads, so nothing is ever missed.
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

  /// Enters position aPos with its start (x1, y1) and end (x2, y2); calling it
  /// again after the points changed replaces the earlier entry. Entries must
  /// be made in ascending position before Seal.
  void Put(int aPos, double x1, double y1, double x2, double y2);

  /// Packs the entries made so far into the flat table.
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
  // One point of a position, with the position's other point beside it, so
  // that a query hands back both without a look-up elsewhere.
  struct TEntry
  {
    double X;
    double Y;
    double OtherX;
    double OtherY;
    int Pos;
    uint32_t Version;
    bool IsEnd; ///< (X, Y) is the position's end point
  };
  static void PointsOfEntry(const TEntry& e, double* aPoints);
  struct TKeyHash
  {
    size_t operator()(uint64_t k) const { return static_cast<size_t>(Mix(k)); }
  };

  static uint64_t Mix(uint64_t k);
  static uint64_t Key(int64_t ix, int64_t iy);
  bool CellOf(double v, int64_t& aCell) const;
  bool KeyOf(double x, double y, uint64_t& aKey) const;
  bool Live(const TEntry& e) const { return FState[static_cast<size_t>(e.Pos)] == e.Version; }
  static bool InWindow(const TEntry& e, double x, double y, double w);
  struct TRange;
  int64_t FindSlot(uint64_t aKey) const;
  TRange* SealedRange(int64_t ix, int64_t iy);
  void KillSealed(int aPos);
  const TEntry* FirstInRange(TRange& aRange, double x, double y, double w, int aFromPos,
                             int aBest, const TPointTest& aAccept);
  const TEntry* FirstInBucket(std::vector<TEntry>& aBucket, double x, double y, double w,
                              int aFromPos, const TEntry* aBest, const TPointTest& aAccept);

  double FCellSize;
  bool FSealed = false;
  std::vector<TEntry> FStaged; // entries made before Seal, in ascending position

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
  // Per position: where its (up to two) sealed entries lie in FEntries, so
  // that taking or moving it marks them dead at once.
  std::vector<uint32_t> FSealedAt;

  std::unordered_map<uint64_t, std::vector<TEntry>, TKeyHash> FDynamic;
  std::vector<TEntry> FOverflow;
  // Per position: the version of its live entries, with the taken bit set
  // once taken (so no entry matches any more); all bits before it is entered.
  std::vector<uint32_t> FState;
  std::vector<double> FPoints; // x1, y1, x2, y2 per position, for the linear scan
};
