// Hash grid over the start and end points of a pool of elements, for finding chain candidates fast.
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
/// Cells are square with an edge of at least the widest window queried; a
/// wider window only makes the query visit more cells (or scan linearly).
/// Points that are not finite or too far out for a cell key live in one
/// overflow bucket that every query visits, so nothing is ever missed.
class TEndPointIndex
{
public:
  /// aCellSize: cell edge in the pool's unit; values that are not positive
  /// and finite make every query a linear scan.
  explicit TEndPointIndex(double aCellSize);

  /// Prepares for positions 0 .. aCount-1 (none entered yet).
  void Reset(int aCount);

  /// Enters position aPos with its start (x1, y1) and end (x2, y2); calling it
  /// again after the points changed replaces the earlier entry.
  void Put(int aPos, double x1, double y1, double x2, double y2);

  /// Leaves aPos out of every later query (moved into a chain).
  void Take(int aPos);
  bool IsTaken(int aPos) const { return FTaken[static_cast<size_t>(aPos)] != 0; }

  /// Appends to aOut, in ascending order and without repeats, every entered,
  /// untaken position >= aFromPos that has a point in a cell touching the
  /// window |dx| <= aWindow, |dy| <= aWindow about (x, y) and for which
  /// aAccept(position) is true. aAccept does the exact match test.
  void Candidates(double x, double y, double aWindow, int aFromPos,
                  const std::function<bool(int)>& aAccept, std::vector<int>& aOut);

private:
  struct TEntry
  {
    int Pos;
    uint32_t Version;
  };
  struct TKeyHash
  {
    size_t operator()(uint64_t k) const
    {
      k ^= k >> 33;
      k *= 0xff51afd7ed558ccdULL;
      k ^= k >> 33;
      return static_cast<size_t>(k);
    }
  };

  bool CellOf(double v, int64_t& aCell) const;
  static uint64_t Key(int64_t ix, int64_t iy);
  void AddEntry(double x, double y, int aPos);
  bool Live(const TEntry& e) const;
  void VisitBucket(std::vector<TEntry>& aBucket, int aFromPos, const std::function<bool(int)>& aAccept,
                   std::vector<int>& aOut);

  double FCellSize;
  std::unordered_map<uint64_t, std::vector<TEntry>, TKeyHash> FCells;
  std::vector<TEntry> FOverflow;
  std::vector<uint32_t> FVersion;
  std::vector<char> FTaken;
  std::vector<char> FEntered;
  std::vector<uint32_t> FSeen;
  uint32_t FStamp = 0;
};
