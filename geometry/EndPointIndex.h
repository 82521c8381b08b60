// Grid over the start and end points of a pool of elements, for finding chain candidates fast.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

/// Spatial index over the two end points of pool positions 0 .. n-1.
///
/// Chaining asks "which is the first untaken position, from a given one on,
/// with a start or end point near this point?". A grid of square cells
/// answers that from the few cells the window touches, so growing all chains
/// of a pool costs about linear time instead of a rescan of the pool per
/// element. The index keeps each position's points as entered last and reads
/// them from there; the caller makes the exact match test on the position it
/// gets back.
class TEndPointIndex
{
public:
  /// Prepares for positions 0 .. aCount-1, none entered yet. aCellSize: the
  /// cell edge in the pool's unit, best a few times the widest window; a value
  /// that is not positive and finite makes every query a plain scan.
  void Reset(int aCount, double aCellSize);

  /// Enters position aPos with its start (x1, y1) and end (x2, y2); calling it
  /// again after the points changed replaces them. Taken positions stay out.
  void Put(int aPos, double x1, double y1, double x2, double y2);

  /// Leaves aPos out of every later query (moved into a chain).
  void Take(int aPos);

  /// The smallest entered, untaken position >= aFromPos with a point within
  /// aWindow of (x, y) on both axes; -1 when there is none. Points that are
  /// not finite are candidates of every query, and every position is one of a
  /// query about a point that is not finite: the caller's exact test decides.
  int NextCandidate(double x, double y, double aWindow, int aFromPos);

private:
  enum TState : uint8_t
  {
    psAbsent,
    psEntered,
    psTaken
  };
  bool CellOf(double x, double y, uint64_t& aKey) const;
  /// The position of the point aEntry (position times two, plus one for its end).
  static int PosOf(uint32_t aEntry) { return static_cast<int>(aEntry >> 1); }

  double FCellSize = 0.0;
  std::vector<std::array<double, 4>> FPoints; // x1, y1, x2, y2 per position
  std::vector<TState> FState;
  // Per cell the points entered there. An entry whose position was taken, or
  // whose point has since moved to another cell, is dropped when a query meets it.
  std::unordered_map<uint64_t, std::vector<uint32_t>> FCells;
  // Points that have no cell (not finite, or too far out for a cell number):
  // every query reads them.
  std::vector<uint32_t> FOutside;
};
