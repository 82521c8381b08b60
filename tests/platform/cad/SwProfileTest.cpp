// Inside and outside of a sketch profile by the even-odd rule: the ray cast reads only the
// entities filed in the point's row that reach beyond it, and must answer as a cast across all.
#include "platform/cad/sim/SimSwProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace
{
TSimSwEntity Line(double x1, double y1, double x2, double y2)
{
  TSimSwEntity E;
  E.SetKind(sekLine);
  E.X1 = x1;
  E.Y1 = y1;
  E.X2 = x2;
  E.Y2 = y2;
  return E;
}

/// A half circle of radius r about (xc, yc) from angle a0 counter-clockwise through half a turn.
TSimSwEntity HalfCircle(double xc, double yc, double r, double a0)
{
  TSimSwEntity E;
  E.SetKind(sekArc);
  E.SetCentre(xc, yc);
  E.SetRadius(r);
  E.X1 = xc + r * std::cos(a0);
  E.Y1 = yc + r * std::sin(a0);
  E.X2 = xc - r * std::cos(a0);
  E.Y2 = yc - r * std::sin(a0);
  E.SetDirection(1);
  return E;
}

void Square(std::deque<TSimSwEntity>& aAll, double x0, double y0, double s)
{
  aAll.push_back(Line(x0, y0, x0 + s, y0));
  aAll.push_back(Line(x0 + s, y0, x0 + s, y0 + s));
  aAll.push_back(Line(x0 + s, y0 + s, x0, y0 + s));
  aAll.push_back(Line(x0, y0 + s, x0, y0));
}
} // namespace

TEST(SwProfileTest, PointsInsideAndOutsideARowOfHolesAndIslands)
{
  // A plate 0..100 by 0..100 with a row of ten square holes (x 10k+2 .. 10k+6, y 2 .. 6), an island
  // square inside every other hole (x 10k+3 .. 10k+5, y 3 .. 5), and a round hole of radius 1.5
  // about (10k+5, 8) in every column.
  std::deque<TSimSwEntity> All;
  Square(All, 0, 0, 100);
  for (int k = 0; k < 10; ++k)
  {
    Square(All, 10 * k + 2, 2, 4);
    if (k % 2 == 0)
      Square(All, 10 * k + 3, 3, 2);
    All.push_back(HalfCircle(10 * k + 5, 8, 1.5, 0.3));
    All.push_back(HalfCircle(10 * k + 5, 8, 1.5, 0.3 + M_PI));
  }
  std::vector<const TSimSwEntity*> Profile;
  for (const auto& E : All)
    Profile.push_back(&E);
  const TSimProfileInside Inside(Profile);

  // What each point is, from the layout alone.
  const auto Expected = [](double x, double y)
  {
    if (x <= 0 || x >= 100 || y <= 0 || y >= 100)
      return false;
    const int k = static_cast<int>(std::floor(x / 10));
    const double u = x - 10 * k;
    if (u > 2 && u < 6 && y > 2 && y < 6)
      return k % 2 == 0 && u > 3 && u < 5 && y > 3 && y < 5; // the hole, or its island
    if (std::hypot(u - 5, y - 8) < 1.5)
      return false;
    return true;
  };
  int Asked = 0;
  for (double y = -0.55; y < 12; y += 0.37)
    for (double x = -1.13; x < 102; x += 0.29)
    {
      // Points a hair off an edge are left out: their side is the rounding's.
      const double u = x - 10 * std::floor(x / 10);
      const double Near[] = {
          std::fabs(x),     std::fabs(x - 100), std::fabs(y),
          std::fabs(u - 2), std::fabs(u - 6),   std::fabs(u - 3),
          std::fabs(u - 5), std::fabs(y - 2),   std::fabs(y - 6),
          std::fabs(y - 3), std::fabs(y - 5),   std::fabs(std::hypot(u - 5, y - 8) - 1.5)};
      bool OnEdge = false;
      for (const double d : Near)
        OnEdge = OnEdge || d < 1e-6;
      if (OnEdge)
        continue;
      ++Asked;
      EXPECT_EQ(Inside.Inside(x, y), Expected(x, y)) << x << ", " << y;
    }
  EXPECT_GT(Asked, 10000);
}

TEST(SwProfileTest, EntitiesReachingRightOfEveryPointAreStillCrossed)
{
  // A long thin triangle whose slanted side reaches furthest right at its top: a point just left
  // of that side low down is crossed by it although most of the side lies left of the point.
  std::deque<TSimSwEntity> All;
  All.push_back(Line(0, 0, 1, 0));
  All.push_back(Line(1, 0, 50, 10));
  All.push_back(Line(50, 10, 0, 0));
  std::vector<const TSimSwEntity*> Profile;
  for (const auto& E : All)
    Profile.push_back(&E);
  const TSimProfileInside Inside(Profile);
  // The slanted sides at height y: x = y * 5 (left side) and x = 1 + 4.9 y (right side).
  for (double y = 0.05; y < 10; y += 0.5)
  {
    EXPECT_TRUE(Inside.Inside(y * 5 + (1 + 4.9 * y - y * 5) / 2, y)) << y;
    EXPECT_FALSE(Inside.Inside(1 + 4.9 * y + 0.01, y)) << y;
    EXPECT_FALSE(Inside.Inside(y * 5 - 0.01, y)) << y;
  }
}
