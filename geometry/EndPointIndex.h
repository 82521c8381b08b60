// Grid over the start and end points of a pool of elements, for finding chain candidates fast.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

/// Spatial index over the two end points of pool positions 0 .. n-1.
///
/// Chaining asks "which untaken positions have a start or end point within a
/// square window about this point, in ascending position?". The grid answers
/// that from the few cells the window touches, so growing all chains of a
/// pool costs about linear time instead of a rescan of the pool per element.
///
/// Positions are entered with Put, then Seal packs them into one flat table
/// (cells in an open-addressed hash, their points side by side) so that a
/// query costs a few cache misses, not a walk over scattered allocations.
/// Positions entered again after Seal (their points changed) go to a small
/// dynamic part; their earlier entries go stale. Points that are not finite or
/// too far out for a cell number live in an overflow list every query visits.
class TEndPointIndex
{
public:
  /// aCellSize: cell edge in the pool's unit, best at least twice the widest
  /// query window; values that are not positive and finite make every query
  /// a linear scan.
  explicit TEndPointIndex(double aCellSize);

  /// Prepares for positions 0 .. aCount-1 (none entered yet).
  void Reset(int aCount);

  /// Enters position aPos with its start (x1, y1) and end (x2, y2); calling it
  /// again after the points changed replaces the earlier entry.
  void Put(int aPos, double x1, double y1, double x2, double y2);

  /// Packs the entries made so far into the flat table.
  void Seal();

  /// Leaves aPos out of every later query (moved into a chain).
  void Take(int aPos);

  /// The exact test of one point against the query point; must not change anything.
  using TPointTest = std::function<bool(double x, double y)>;

  /// Appends to aOut, ascending and without repeats, every entered, untaken
  /// position >= aFromPos that has a point within aWindow of (x, y) on both
  /// axes for which aAccept(point) is true. The points are read from the
  /// index itself, so non-matching elements are never touched.
  void Candidates(double x, double y, double aWindow, int aFromPos, const TPointTest& aAccept,
                  std::vector<int>& aOut);

private:
  struct TEntry
  {
    double X;
    double Y;
    int Pos;
    uint32_t Version;
  };
  struct TKeyHash
  {
    size_t operator()(uint64_t k) const { return static_cast<size_t>(Mix(k)); }
  };

  static uint64_t Mix(uint64_t k);
  static uint64_t Key(int64_t ix, int64_t iy);
  bool CellOf(double v, int64_t& aCell) const;
  bool KeyOf(double x, double y, uint64_t& aKey) const;
  bool Live(const TEntry& e) const { return FState[static_cast<size_t>(e.Pos)] == e.Version; }
  int64_t FindSlot(uint64_t aKey) const;
  static void Offer(const TEntry& e, double x, double y, double w, int aFromPos,
                    const TPointTest& aAccept, std::vector<int>& aOut);
  void VisitDynamic(std::vector<TEntry>& aBucket, double x, double y, double w, int aFromPos,
                    const TPointTest& aAccept, std::vector<int>& aOut);

  double FCellSize;
  bool FSealed = false;
  std::vector<TEntry> FStaged; // entries made before Seal

  // The sealed table: slot -> cell key and the range [begin, end) of its
  // entries in FEntries. Dead entries are moved past a shrinking end.
  std::vector<uint64_t> FSlotKey;
  std::vector<uint32_t> FSlotBegin;
  std::vector<uint32_t> FSlotEnd;
  std::vector<char> FSlotUsed;
  uint64_t FSlotMask = 0;
  std::vector<TEntry> FEntries;

  std::unordered_map<uint64_t, std::vector<TEntry>, TKeyHash> FDynamic;
  std::vector<TEntry> FOverflow;
  // Per position: the version of its live entries, with KTakenBit set once
  // taken (so no entry matches any more), KAbsent before it is entered.
  std::vector<uint32_t> FState;
  std::vector<double> FPoints; // x1, y1, x2, y2 per position, for the linear scan
};
