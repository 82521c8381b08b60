// Whether outlines read back from a model are the shapes the PCB already has: the elements of one
// outline as a set of points indexed by place, asked whether another's elements lie on them. The
// question is about geometry, not lists: a loop read back from another vertex, the other way
// round, as one circle in place of four arcs or with a line split in two is the same shape.
#pragma once

#include "board3d/Board3dNumbers.h"
#include "geometry/BoardOutlineObjectList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TShapeCover
{
public:
  /// The lines, arcs and circles of aElements (other kinds are left out), covered within aTol.
  TShapeCover(const TBoardOutlineObjectList& aElements, double aTol);
  /// Whether the point lies within the tolerance of an element.
  bool CoversPoint(double aX, double aY) const;
  /// Whether every sample of the element (its ends and points along it) is covered.
  bool Covers(const TOutlineObject& aElement) const;
  /// Whether every line, arc and circle of aElements is covered.
  bool CoversAll(const TBoardOutlineObjectList& aElements) const;
  /// Whether the cover holds no element.
  bool IsEmpty() const { return FElements.empty(); }

private:
  int64_t CellOf(double aValue) const;
  static uint64_t KeyOf(int64_t aX, int64_t aY);

  std::vector<TOutlineObject> FElements;
  std::unordered_map<uint64_t, std::vector<size_t>> FCells;
  /// Elements that span too many cells to be registered in each: asked of every point.
  std::vector<size_t> FLong;
  double FTol = 0;
  double FCell = 1;
};

/// Whether two outlines are the same shape within aTol: each one's elements lie on the other's.
bool SameShape(const TBoardOutlineObjectList& aA, const TBoardOutlineObjectList& aB, double aTol);
