// Angle and matrix maths: angle ranges, rotation matrix layout, point tests and vector helpers.
#include "geometry/PcbObjectList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Absolute tolerance for results that should be exact but for rounding. The angle table uses 1e-5
// instead, because 89.71352 is given to five decimals only.
constexpr double Eps = 1e-9;

// A point (x, y) seen from the centre (xc, yc), with the angle each routine has to give in
// degrees.
struct AngleRow
{
  const char* Name;
  double x, y, xc, yc;
  double Tol;
  // Also -1 for a point on a centre away from the origin, as in (3, 4) about (3, 4); four zeros
  // give 0 instead.
  double Calculated;  // TOutlineObject::CalculateAngle, 0 <= a < 360
  // The lower right direction shows the difference in range: -45 here against 315 above. A point
  // on its centre gives 180.
  double AboutCentre; // AngleAboutCentre, -90 < a <= 270
};

// The two angle routines differ on purpose: one for stored arc angles, one for
// completing arcs from their end points.
const AngleRow AngleRows[] = {
    {"LowerRight", 1, -1, 0, 0, 0, 315, -45},
    {"LowerLeft", -1, -1, 0, 0, 0, 225, 225},
    {"UpperLeft", -1, 1, 0, 0, 0, 135, 135},
    {"StraightUp", 0, 1, 0, 0, 0, 90, 90},
    {"StraightDown", 0, -1, 0, 0, 0, 270, 270},
    {"StraightLeft", -1, 0, 0, 0, 0, 180, 180},
    {"StraightRight", 1, 0, 0, 0, 0, 0, 0},
    {"UpperRight", 1, 1, 0, 0, 0, 45, 45},
    {"AllFourZero", 0, 0, 0, 0, 0, 0, 180},
    {"AtCentreAwayFromOrigin", 3, 4, 3, 4, 0, -1, 180},
    {"SnapsToAxisInsideTolerance", 0.5, 100, 0, 0, 1, 90, 89.71352},
    {"OffCentreLowerRight", 110, -10, 100, 0, 0, 315, -45},
};

TEST(MathUtilsTest, AngleRoutinesFollowTheirRanges)
{
  for (const auto& r : AngleRows)
  {
    SCOPED_TRACE(r.Name);
    EXPECT_NEAR(TOutlineObject::CalculateAngle(r.x, r.y, r.xc, r.yc, r.Tol), r.Calculated, 1e-5);
    // No tolerance is passed, so (0.5, 100) keeps its 89.71352 where the other routines snap to 90
    // with a tolerance of 1.
    EXPECT_NEAR(AngleAboutCentre(r.x, r.y, r.xc, r.yc), r.AboutCentre, 1e-5);
    EXPECT_NEAR(TOutlineObject::CalculateAngleExt(r.x, r.y, r.xc, r.yc, r.Tol), r.Calculated, 1e-5);
    EXPECT_NEAR(TBoardOutlineObjectList::CalculateAngle(r.x, r.y, r.xc, r.yc, r.Tol), r.Calculated,
                1e-5);
  }
}

TEST(MathUtilsTest, CalculateAngleStaysBelow360ForVanishingNegativeSlope)
{
  // The slope of -1e-17 gives a negative angle so small that adding 360 rounds to exactly 360.0,
  // which is outside the range.
  const double a = TOutlineObject::CalculateAngle(1e6, -1e-11, 0, 0, 0);
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 360.0);
}

TEST(MathUtilsTest, QuadrantAboutCentreUsesOverridingTests)
{
  // Numbers run clockwise from the upper right, so lower right is 2 and upper left is 4. The
  // centre itself counts as 3.
  EXPECT_EQ(QuadrantAboutCentre(0, 0, 0, 0), 3);
  EXPECT_EQ(QuadrantAboutCentre(1, 0, 0, 0), 1);
  EXPECT_EQ(QuadrantAboutCentre(1, -1, 0, 0), 2);
  EXPECT_EQ(QuadrantAboutCentre(-1, 1, 0, 0), 4);
}

TEST(MathUtilsTest, ArcFromCentreTakesRadiusFromFirstPointOnly)
{
  double Rad = 0, s = 0, e = 0;
  // The second point lies 25 from the centre, yet the radius stays 10: that point gives only the
  // direction of the end angle.
  ArcFromCentreAndEndPoints(0, 0, 0, 10, 25, 0, Rad, s, e);
  EXPECT_NEAR(Rad, 10, Eps);
  EXPECT_NEAR(s, 90, Eps);
  EXPECT_NEAR(e, 0, Eps);
}

TEST(MathUtilsTest, RotationMatrixWritesOnlyTheRotation)
{
  struct Row
  {
    const char* Name;
    double A, B, C;
    // Read row by row, CNinety takes (1, 0, 0) to (0, 1, 0). BNinety takes (1, 0, 0) to (0, 0, 1),
    // the reverse of a right-handed turn about Y.
    double Expected[9];
  } Rows[] = {
      {"Identity", 0, 0, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"BNinety", 0, 90, 0, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
      {"CNinety", 0, 0, 90, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
      {"ANinety", 90, 0, 0, {1, 0, 0, 0, 0, -1, 0, 1, 0}},
  };
  for (const auto& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    // Twelve elements filled with 7.5 make any write past the nine of the rotation visible.
    std::vector<double> V(12, 7.5);
    RotationMatrixFromAngles(V, r.A, r.B, r.C);
    for (int k = 0; k < 9; ++k)
      EXPECT_NEAR(V[k], r.Expected[k], 1e-12) << "element " << k;
    for (int k = 9; k < 12; ++k)
      EXPECT_EQ(V[k], 7.5) << "translation element " << k;
  }
  // An empty vector has to be grown to nine elements by the call, with no room made for a
  // translation.
  std::vector<double> Short;
  RotationMatrixFromAngles(Short, 0, 0, 0);
  ASSERT_EQ(Short.size(), 9u);
  EXPECT_EQ(Short[8], 1.0);
}

TEST(MathUtilsTest, PointsCoincideIsASquareWindow)
{
  // The corner is about 1414 away in a straight line but passes, as each axis is held against 1000
  // separately.
  EXPECT_TRUE(PointsCoincide(0, 0, 1000, 1000, 1000));
  EXPECT_FALSE(PointsCoincide(0, 0, 1000.5, 0, 1000));
  // A zero tolerance still allows relative rounding: 1e-7 at 1e6 is one part in 1e13, while 1e-9
  // at 1 is too much.
  EXPECT_TRUE(PointsCoincide(1e6, 0, 1e6 + 1e-7, 0, 0));
  EXPECT_FALSE(PointsCoincide(1, 0, 1 + 1e-9, 0, 0));
}

TEST(MathUtilsTest, OrderCornerPointsSwapsEachAxisOnItsOwn)
{
  double x1 = 10, y1 = 0, x2 = 0, y2 = 10;
  OrderCornerPoints(x1, y1, x2, y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 10);
  EXPECT_EQ(y2, 10);
}

TEST(MathUtilsTest, VectorHelpersNoOneCallsStillHold)
{
  const TPointD o{0, 0}, px{2, 0}, py{0, 3}, nx{-5, 0};
  EXPECT_NEAR(PointDistance(o, TPointD{3, 4}), 5, Eps);
  TPointD v{9, 9};
  // A vector of no length has no direction; the result is set to zero and the 9s do not survive.
  UnitVector(o, o, v);
  EXPECT_EQ(v.X, 0);
  EXPECT_EQ(v.Y, 0);
  UnitVector(o, py, v);
  EXPECT_NEAR(v.Y, 1, Eps);
  EXPECT_NEAR(DotProduct(TPointD{1, 2}, TPointD{3, 4}), 11, Eps);
  EXPECT_NEAR(CrossProduct(TPointD{1, 0}, TPointD{0, 1}), 1, Eps);
  EXPECT_NEAR(UnitVectorsDot(o, px, o, py), 0, Eps);
  EXPECT_NEAR(AngleBetweenVectors(o, px, o, py), 90, Eps);
  EXPECT_NEAR(AngleBetweenVectors(o, px, o, nx), 180, Eps);
  // Zero counts as positive, so the sign is never 0.
  EXPECT_EQ(SignOf(0.0), 1);
  EXPECT_EQ(SignOf(-1e-300), -1);
  // Angle at the origin from +X round to +Y: the cross product decides the fold.
  EXPECT_NEAR(SignedAngleBetweenVectors(px, o, py, 1), 90, Eps);
  // The last argument picks the way round: the same corner is 90 one way and 90 - 360 = -270 the
  // other.
  EXPECT_NEAR(SignedAngleBetweenVectors(px, o, py, -1), -270, Eps);
  EXPECT_NEAR(DegreesToRadians(180), 3.14159265358979323846, 1e-15);
}

TEST(MathUtilsTest, CircleCircleIntersectionCases)
{
  double ix1 = -7, iy1 = -7, ix2 = -7, iy2 = -7;
  CircleCircleIntersection(0, 0, 5, 0, 0, 3, ix1, iy1, ix2, iy2);
  EXPECT_EQ(ix1, -7) << "concentric circles leave the outputs";

  // The foot point lies halfway at 4 and the half chord is sqrt(25 - 16) = 3. The lower point
  // comes first.
  CircleCircleIntersection(0, 0, 5, 8, 0, 5, ix1, iy1, ix2, iy2);
  EXPECT_NEAR(ix1, 4, Eps);
  EXPECT_NEAR(iy1, -3, Eps);
  EXPECT_NEAR(ix2, 4, Eps);
  EXPECT_NEAR(iy2, 3, Eps);

  // Apart: the foot point twice.
  CircleCircleIntersection(0, 0, 1, 10, 0, 1, ix1, iy1, ix2, iy2);
  EXPECT_NEAR(ix1, 5, Eps);
  EXPECT_NEAR(ix2, 5, Eps);

  // One inside the other without touching: finite results, the foot point twice.
  CircleCircleIntersection(0, 0, 1, 10, 0, 20, ix1, iy1, ix2, iy2);
  // The foot lies at (1 - 400 + 100) / 20 = -14.95, beyond the radius of 1, so the squared half
  // chord is negative and a plain root would give NaN.
  EXPECT_TRUE(std::isfinite(ix1) && std::isfinite(iy1) && std::isfinite(ix2) && std::isfinite(iy2));
  EXPECT_EQ(iy1, iy2);
}
} // namespace
