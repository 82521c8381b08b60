// The end-point grid: first position near a point in pool order, taken and moved positions, far
// and non-finite points.
#include "geometry/EndPointIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
struct TPoints
{
  double x1, y1, x2, y2;
};

/// Every candidate position of a window about (x, y), first to last: what
/// walking the pool in order offers the exact test.
std::vector<int> WalkAll(TEndPointIndex& Index, double x, double y, double w)
{
  std::vector<int> Found;
  for (int p = Index.NextCandidate(x, y, w, 0); p >= 0; p = Index.NextCandidate(x, y, w, p + 1))
    Found.push_back(p);
  return Found;
}

TEndPointIndex Build(const std::vector<TPoints>& Pool, double Cell)
{
  TEndPointIndex Index;
  Index.Reset(static_cast<int>(Pool.size()), Cell);
  for (size_t p = 0; p < Pool.size(); ++p)
    Index.Put(static_cast<int>(p), Pool[p].x1, Pool[p].y1, Pool[p].x2, Pool[p].y2);
  return Index;
}
} // namespace

TEST(EndPointIndex, FindsMatchesInPoolOrderAcrossCells)
{
  const double Inf = std::numeric_limits<double>::infinity();
  struct TRow
  {
    const char* Name;
    double Cell;
    bool FarPoint; // spreads the occupied cells far beyond the points' count
  };
  // The same answers whatever the grid: fine cells, fine cells spread far,
  // coarse cells, and none at all (linear scan).
  const TRow Rows[] = {{"cells of 4", 4, false},
                       {"cells of 1, spread far", 1, true},
                       {"cells of 1000", 1000, false},
                       {"no grid", Inf, false}};
  const std::vector<TPoints> Pool = {
      {0, 0, 10, 0},   // 0: start near (0, 0)
      {50, 50, 1, 1},  // 1: end near
      {2, -2, 60, 60}, // 2: start near, in the neighbouring cell below
      {-3, 0, 70, 70}, // 3: just outside a window of 2
      {1, 0, 1, 0},    // 4: both points near: listed once
  };
  for (const TRow& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    std::vector<TPoints> Points = Pool;
    if (r.FarPoint)
      Points.push_back({1e5, 1e5, 1e5 + 1, 1e5}); // 5: near nothing asked for
    TEndPointIndex Index = Build(Points, r.Cell);
    EXPECT_EQ(WalkAll(Index, 0, 0, 2), (std::vector<int>{0, 1, 2, 4}));
    Index.Take(1);
    EXPECT_EQ(WalkAll(Index, 0, 0, 2), (std::vector<int>{0, 2, 4}));
  }
}

TEST(EndPointIndex, MovedPointsAreFoundOnlyWhereTheyAreNow)
{
  TEndPointIndex Index = Build({{0, 0, 10, 0}, {100, 100, 200, 200}, {0, 1, 5, 5}}, 8);
  Index.Put(0, 300, 300, 400, 400); // position 0 moved away
  Index.Put(1, 0, 2, 200, 200);     // position 1 moved in
  EXPECT_EQ(WalkAll(Index, 0, 0, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(WalkAll(Index, 300, 300, 2), (std::vector<int>{0}));
  Index.Take(1);
  Index.Put(1, 300, 300, 0, 0); // taken positions never come back
  EXPECT_EQ(WalkAll(Index, 300, 300, 2), (std::vector<int>{0}));
}

TEST(EndPointIndex, FarAndNonFinitePointsAreNeverLost)
{
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  // Cells of 1e-3: 1e15 lies beyond the cell numbers the grid keeps.
  TEndPointIndex Index =
      Build({{1e15, 0, 3, 3}, {0, 0, 1e15, 0}, {NaN, 0, 5, 5}, {9, 9, 8, 8}}, 1e-3);
  EXPECT_EQ(WalkAll(Index, 1e15, 0, 1), (std::vector<int>{0, 1, 2}));
  // A point that is not finite is offered to every query, so the exact test
  // sees it as a rescan would (and reports it).
  EXPECT_EQ(WalkAll(Index, 5, 5, 0), (std::vector<int>{2}));
  EXPECT_EQ(WalkAll(Index, 9, 9, 0), (std::vector<int>{2, 3}));
  // A query about a point that is not finite is offered every position.
  EXPECT_EQ(WalkAll(Index, NaN, 0, 1), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(WalkAll(Index, Inf, 0, 1), (std::vector<int>{0, 1, 2, 3}));
}

TEST(EndPointIndex, WindowWiderThanManyCellsFallsBackToScan)
{
  TEndPointIndex Index = Build({{0, 0, 1, 1}, {500, 500, 501, 501}, {-900, 0, -901, 0}}, 1);
  EXPECT_EQ(WalkAll(Index, 0, 0, 1000), (std::vector<int>{0, 1, 2}));
}

TEST(EndPointIndex, PointsMovedWithinTheirCellAreFoundOnce)
{
  TEndPointIndex Index = Build({{0, 0, 10, 0}, {1, 1, 20, 20}}, 8);
  Index.Put(0, 1, 0, 10, 1); // both points stay in their cells
  Index.Put(0, 0, 1, 11, 1);
  EXPECT_EQ(WalkAll(Index, 0, 0, 2), (std::vector<int>{0, 1}));
  EXPECT_EQ(WalkAll(Index, 11, 1, 0), (std::vector<int>{0}));
  EXPECT_EQ(WalkAll(Index, 10, 0, 0), (std::vector<int>{})) << "the earlier end is gone";
}
