// The end-point grid: first matching position in pool order, taken and moved entries, far and
// non-finite points.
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

/// Every position whose start or end lies within w of (x, y), first to last:
/// what walking the pool in order finds.
std::vector<int> WalkAll(TEndPointIndex& Index, double x, double y, double w)
{
  const auto Near = [x, y, w](double px, double py)
  { return std::fabs(px - x) <= w && std::fabs(py - y) <= w; };
  std::vector<int> Found;
  for (int p = Index.NextCandidate(x, y, w, 0, Near); p >= 0;
       p = Index.NextCandidate(x, y, w, p + 1, Near))
    Found.push_back(p);
  return Found;
}

TEndPointIndex Build(const std::vector<TPoints>& Pool, double Cell)
{
  TEndPointIndex Index(Cell);
  Index.Reset(static_cast<int>(Pool.size()));
  for (size_t p = 0; p < Pool.size(); ++p)
    Index.Put(static_cast<int>(p), Pool[p].x1, Pool[p].y1, Pool[p].x2, Pool[p].y2);
  Index.Seal();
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
  // The same answers whatever the grid: fine cells in a dense grid, fine
  // cells hashed, coarse cells, and none at all (linear scan).
  const TRow Rows[] = {{"dense grid, cells of 4", 4, false},
                       {"hashed cells of 1", 1, true},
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
  // Cells of 1e-3: 1e15 lies beyond the cell numbers the grid keeps.
  TEndPointIndex Index = Build({{1e15, 0, NaN, NaN}, {0, 0, 1e15, 0}, {NaN, 0, 5, 5}}, 1e-3);
  EXPECT_EQ(WalkAll(Index, 1e15, 0, 1), (std::vector<int>{0, 1}));
  EXPECT_EQ(WalkAll(Index, 5, 5, 0), (std::vector<int>{2}));
  EXPECT_EQ(WalkAll(Index, NaN, NaN, 1), (std::vector<int>{})) << "NaN never matches";
}

TEST(EndPointIndex, WindowWiderThanManyCellsFallsBackToScan)
{
  TEndPointIndex Index = Build({{0, 0, 1, 1}, {500, 500, 501, 501}, {-900, 0, -901, 0}}, 1);
  EXPECT_EQ(WalkAll(Index, 0, 0, 1000), (std::vector<int>{0, 1, 2}));
}

TEST(EndPointIndex, ChangesBeforeSealCountLikeChangesAfter)
{
  TEndPointIndex Index(4);
  Index.Reset(3);
  Index.Put(0, 0, 0, 10, 0);
  Index.Put(0, 50, 50, 60, 60); // moved before the table was packed
  Index.Put(1, 1, 1, 20, 20);
  Index.Put(2, 0, 1, 30, 30);
  Index.Take(2); // taken before the table was packed
  Index.Seal();
  EXPECT_EQ(WalkAll(Index, 0, 0, 2), (std::vector<int>{1}));
  EXPECT_EQ(WalkAll(Index, 50, 50, 2), (std::vector<int>{0}));
}

TEST(EndPointIndex, HandsBackTheFoundPositionsPointsStartFirst)
{
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  // Found through its start, through its end, through a cell entered after
  // Seal, through the overflow list and through the plain scan: the points
  // always come back as x1, y1, x2, y2 of the position as it is now.
  struct TRow
  {
    const char* Name;
    double x, y, w;
    int Pos;
    TPoints Expected;
  };
  TEndPointIndex Index =
      Build({{0, 0, 10, 1}, {20, 21, 3, 4}, {NaN, 7, 40, 40}, {90, 90, 91, 91}}, 8);
  Index.Put(3, 60, 61, 70, 71); // moved after Seal
  const TRow Rows[] = {{"start, sealed", 0, 0, 0.5, 0, {0, 0, 10, 1}},
                       {"end, sealed", 3, 4, 0.5, 1, {20, 21, 3, 4}},
                       {"end, entered after Seal", 70, 71, 0.5, 3, {60, 61, 70, 71}},
                       {"end beside a NaN start", 40, 40, 0.5, 2, {NaN, 7, 40, 40}},
                       {"plain scan", 60, 61, 1e9, 3, {60, 61, 70, 71}}};
  for (const TRow& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    double Pt[4] = {-1, -1, -1, -1};
    // The window (r.w) only bounds the search; the exact test is narrower.
    const auto Near = [&r](double px, double py)
    { return std::fabs(px - r.x) <= 0.5 && std::fabs(py - r.y) <= 0.5; };
    ASSERT_EQ(Index.NextCandidate(r.x, r.y, r.w, 0, Near, Pt), r.Pos);
    const double Expected[4] = {r.Expected.x1, r.Expected.y1, r.Expected.x2, r.Expected.y2};
    for (int k = 0; k < 4; ++k)
      if (std::isnan(Expected[k]))
        EXPECT_TRUE(std::isnan(Pt[k])) << k;
      else
        EXPECT_EQ(Pt[k], Expected[k]) << k;
  }
}
