// Line measures of outline lists: gradients, lengths, bisector and line crossings, joining arcs at
// their circles' meeting point.
#include "geometry/PcbObjectList.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using TElement = TBoardOutlineObjectList::TElement;

// Gives the element both its end points and its angles so that the two descriptions agree: Arc(0,
// 0, 10, 0, 90) runs from (10, 0) to (0, 10). Angles are stored as passed, also below 0 or above
// 360, and cw sets only the direction flag without swapping the ends.
TElement Arc(double xc, double yc, double r, double a1, double a2, bool cw = false)
{
  // End points from the angles (degrees).
  const double k = std::numbers::pi / 180.0;
  auto e = TOutlineObject::Create(etArc, xc + r * std::cos(a1 * k), yc + r * std::sin(a1 * k),
                                  xc + r * std::cos(a2 * k), yc + r * std::sin(a2 * k), xc, yc, r,
                                  a1, a2, cw);
  return e;
}

bool AllFinite(const TOutlineObject& e)
{
  for (const double v : {e.X1, e.Y1, e.X2, e.Y2, e.xc, e.yc, e.Rad, e.StartAngle, e.EndAngle})
    if (!std::isfinite(v))
      return false;
  return true;
}

// Compares exactly, because a refused operation must not touch an element at all; even a
// recalculation that changes the last digit counts as a difference.
bool SameGeometry(const TOutlineObject& a, const TOutlineObject& b)
{
  return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 && a.xc == b.xc &&
         a.yc == b.yc && a.Rad == b.Rad && a.StartAngle == b.StartAngle &&
         a.EndAngle == b.EndAngle && a.IsCW == b.IsCW;
}
} // namespace

TEST(LineMeasures, GradientOfLineUsesItsOwnVerticalStandIn)
{
  struct TRow
  {
    const char* Name;
    TElement e;
    double Gradient;
  };
  // Half a millionth lies inside the 1e-6 limit. Plain division would give 10 / 0.0000005 = 2e7
  // for the second row and 5e-8 for the third, so the exact 1e8 and 0.0 show that the limit was
  // applied. An arc gets the same value as a vertical line.
  const TRow Rows[] = {
      {"slope 2", OutlineElements::Line(0, 0, 5, 10), 2.0},
      {"vertical within 1e-6", OutlineElements::Line(0, 0, 0.0000005, 10), 1e8},
      {"flat within 1e-6", OutlineElements::Line(0, 0, 10, 0.0000005), 0.0},
      {"arc", Arc(0, 0, 10, 0, 90), 1e8},
  };
  for (const TRow& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    TBoardOutlineObjectList L;
    L.Add(r.e);
    EXPECT_EQ(L.CalcGradientOfLine(0), r.Gradient);
  }
  // The element's own gradient keeps its own stand-in.
  EXPECT_EQ(Rows[1].e->CalcGradient(), 999999.0);
}

TEST(LineMeasures, LengthOfLineIsZeroForOtherKinds)
{
  TBoardOutlineObjectList L;
  // The sides are 3 and 4, so the length is exactly 5 and needs no tolerance.
  L.AddLine(1, 1, 4, 5);
  L.Add(Arc(0, 0, 10, 0, 90));
  L.AddCircle(0, 0, 3);
  EXPECT_EQ(L.CalcLengthOfLine(0), 5.0);
  EXPECT_EQ(L.CalcLengthOfLine(1), 0.0);
  EXPECT_EQ(L.CalcLengthOfLine(2), 0.0);
}

TEST(LineMeasures, BisectorsOfRectangleSidesMeetAtItsCentre)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 10, 0);  // horizontal: vertical bisector x = 5
  L.AddLine(10, 0, 10, 6); // vertical: horizontal bisector y = 3
  // Starting from -1 makes a result that was never written visible, since neither expected
  // coordinate is -1.
  double x = -1;
  double y = -1;
  ASSERT_TRUE(L.CalcInterSectionOfBiSectors(0, 1, x, y));
  EXPECT_EQ(x, 5.0);
  EXPECT_EQ(y, 3.0);

  double xi = -1;
  double yi = -1;
  L.GetIntersectionOfLineBiSectorsByIndex(0, 1, xi, yi);
  EXPECT_NEAR(xi, 5.0, 1e-6) << "the rotation form approximates a vertical bisector";
  EXPECT_NEAR(yi, 3.0, 1e-6);
}

TEST(LineMeasures, BisectorIsTheLineTurnedAQuarterAboutItsMidpoint)
{
  // The bisector's equation is that of the line turned by a quarter turn about its midpoint, the
  // points turned as RotatePoint turns them: the very same numbers.
  const double Lines[][4] = {
      {0.1, 0.2, 3.7, -1.3}, {-5, 2, -5.0000001, 9}, {1e-3, 2e-3, 4e-3, 2e-3}, {7, 7, -2, 11.5}};
  // Among the rows are a line only 1e-7 off the vertical and a horizontal one, whose bisector is
  // vertical, so the extreme gradients are compared too.
  for (const auto& P : Lines)
  {
    const auto L = TOutlineObject::Create(etLine, P[0], P[1], P[2], P[3], 0, 0, 0, 0, 0, false);
    double m = 0, c = 0;
    const bool Made = L->CalcEquationOfBisector(m, c);
    // The results are compared without tolerance, so the midpoint and the quarter turn have to be
    // computed in just this form; an equal formula with other rounding could fail the test.
    const double mx = (P[0] + P[2]) / 2.0;
    const double my = (P[1] + P[3]) / 2.0;
    TOutlineObject Turned(etLine, 0, 0, 0, 0, 0, 0, 0, 0, 0, false);
    TOutlineObject::RotatePoint(P[0], P[1], mx, my, std::numbers::pi / 2.0, true, Turned.X1,
                                Turned.Y1);
    TOutlineObject::RotatePoint(P[2], P[3], mx, my, std::numbers::pi / 2.0, true, Turned.X2,
                                Turned.Y2);
    double mWant = 0, cWant = 0;
    EXPECT_EQ(Made, Turned.CalcEquationOfLine(mWant, cWant)) << P[0];
    EXPECT_EQ(m, mWant) << P[0];
    EXPECT_EQ(c, cWant) << P[0];
  }
}

TEST(LineMeasures, ParallelLinesLeaveTheOutputsUntouched)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 10, 10);
  L.AddLine(0, 5, 10, 15);
  L.Add(Arc(0, 0, 10, 0, 90));
  // 7 and 8 are markers. Both lines have gradient 1, so neither they nor their bisectors meet, and
  // each call below must leave the markers alone.
  double x = 7;
  double y = 8;
  EXPECT_FALSE(L.CalcInterSectionOfBiSectors(0, 1, x, y));
  EXPECT_FALSE(L.CalcInterSectionOfBiSectors(0, 2, x, y)) << "an arc is no line";
  // This call returns nothing, so unchanged outputs are the only sign a caller gets that there was
  // no crossing.
  L.GetIntersectionOfLineBiSectorsByIndex(0, 1, x, y);
  EXPECT_FALSE(L.GetIntersectionOfLinesByIndex(0, 1, x, y));
  EXPECT_FALSE(L.CalcInterSectionLinesByIndex(0, 1, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

TEST(LineMeasures, BisectorsOfChordsMeetAtCircleCentre)
{
  // Three consecutive chords of the circle about (30, 40) with radius 50.
  TBoardOutlineObjectList L;
  const double k = std::numbers::pi / 180.0;
  // The first chord starts at angle 0, at (80, 40), and each later one starts where the one before
  // ended.
  double px = 30 + 50;
  double py = 40;
  // The chords span 0 to 25, 25 to 60 and 60 to 100 degrees. Their bisectors leave the centre at
  // 12.5, 42.5 and 80 degrees, far enough apart for each pair to cross sharply.
  for (const double a : {25.0, 60.0, 100.0})
  {
    const double nx = 30 + 50 * std::cos(a * k);
    const double ny = 40 + 50 * std::sin(a * k);
    L.AddLine(px, py, nx, ny);
    px = nx;
    py = ny;
  }
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  L.GetIntersectionOfLineBiSectorsByIndex(0, 1, x1, y1);
  L.GetIntersectionOfLineBiSectorsByIndex(1, 2, x2, y2);
  EXPECT_NEAR(x1, 30, 1e-7);
  EXPECT_NEAR(y1, 40, 1e-7);
  EXPECT_NEAR(x2, x1, 1e-7);
  EXPECT_NEAR(y2, y1, 1e-7);
  double x = 0, y = 0;
  ASSERT_TRUE(L.CalcInterSectionOfBiSectors(0, 2, x, y));
  EXPECT_NEAR(x, 30, 1e-7);
  EXPECT_NEAR(y, 40, 1e-7);
}

TEST(LineMeasures, CrossingOfTwoLineEquations)
{
  struct TRow
  {
    const char* Name;
    double m1, c1, m2, c2;
    bool Ok;
    double x, y;
  };
  // Each pair is y = m x + c, except that a gradient of 999999 marks a vertical line whose c is
  // its x. In the second row x = 3 and y = 2 * 3 + 1 = 7; in the third x = -2 and y = 0.5 * -2 + 1
  // = 0. In the last row the gradients differ by 0.00005, so the crossing at x = -100000 is
  // refused and the outputs keep their zeros.
  const TRow Rows[] = {
      {"ordinary", 1, 0, -1, 10, true, 5, 5},
      {"first vertical at x = 3", 999999, 3, 2, 1, true, 3, 7},
      {"second vertical at x = -2", 0.5, 1, 999999, -2, true, -2, 0},
      {"parallel within 1e-4", 2, 0, 2.00005, 5, false, 0, 0},
  };
  for (const TRow& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    double x = 0;
    double y = 0;
    EXPECT_EQ(
        TBoardOutlineObjectList::LocalCalcIntersectionPointOfLines(r.m1, r.c1, r.m2, r.c2, x, y),
        r.Ok);
    EXPECT_DOUBLE_EQ(x, r.x);
    EXPECT_DOUBLE_EQ(y, r.y);
  }
}

TEST(LineMeasures, CrossingOfTwoLinesByIndex)
{
  TBoardOutlineObjectList L;
  L.AddLine(4, -10, 4, 10); // vertical at x = 4
  L.AddLine(0, 1, 10, 21);  // y = 2x + 1
  L.AddLine(0, 0, 10, 0);
  double x = 0, y = 0;
  ASSERT_TRUE(L.CalcInterSectionLinesByIndex(0, 1, x, y));
  EXPECT_DOUBLE_EQ(x, 4);
  EXPECT_DOUBLE_EQ(y, 9);
  // The crossing at x = -0.5 lies beyond the ends of both drawn lines: the lines count as endless,
  // and a caller who needs a point on the segments has to check that separately.
  ASSERT_TRUE(L.GetIntersectionOfLinesByIndex(1, 2, x, y));
  EXPECT_DOUBLE_EQ(x, -0.5);
  EXPECT_DOUBLE_EQ(y, 0);
}

TEST(LineMeasures, AngleBetweenLines)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 10, 0);
  L.AddLine(0, 0, 10, 10 * std::tan(30 * std::numbers::pi / 180));
  L.AddLine(5, 5, 5, 15);
  L.AddCircle(0, 0, 1);
  EXPECT_NEAR(L.CalcAngleBetweenLinesByIndex(0, 1), 30.0, 1e-9);
  EXPECT_NEAR(L.CalcAngleBetweenLinesByIndex(0, 2), 90.0, 1e-3)
      << "its bisector's gradient is the stand-in";
  EXPECT_EQ(L.CalcAngleBetweenLinesByIndex(0, 3), 0.0);
}

TEST(LineMeasures, ArcsJoinAtTheirCirclesMeetingPoint)
{
  // Radius 100, centres 150 apart: the circles meet at x = 75, h = sqrt(100^2 - 75^2)
  // from the line of centres. Each arc ends 20 (along its circle) short of the
  // upper meeting point. The same layout is tried turned about the first centre.
  const double h = std::sqrt(100.0 * 100.0 - 75.0 * 75.0);
  const double a1 = std::atan2(h, 75.0) * 180.0 / std::numbers::pi; // P seen from centre 1
  const double Short = 20.0 / 100.0 * 180.0 / std::numbers::pi;     // 20 units of arc, in degrees
  for (const double Turn : {0.0, 40.0, 200.0})
  {
    SCOPED_TRACE("turned by " + std::to_string(Turn));
    const double k = std::numbers::pi / 180.0;
    const double c2x = 150 * std::cos(Turn * k);
    const double c2y = 150 * std::sin(Turn * k);
    // The point (75, h) turned by the same angle as the second centre, so the expected result
    // follows the layout.
    const double px = 75 * std::cos(Turn * k) - h * std::sin(Turn * k);
    const double py = 75 * std::sin(Turn * k) + h * std::cos(Turn * k);
    // The gap of 20 lies between the two tolerances: 50 allows the join and 10 must refuse it.
    for (const double Tol : {50.0, 10.0})
    {
      SCOPED_TRACE("tolerance " + std::to_string(Tol));
      TBoardOutlineObjectList L;
      // Without a turn this arc ends at about 30 degrees and has to grow to 41.4. The second sees
      // the meeting point at 180 - 41.4 = 138.6 and starts at about 150, so the end of the first
      // and the start of the second are the ends to move.
      L.Add(Arc(0, 0, 100, Turn - 60, Turn + a1 - Short));
      L.Add(Arc(c2x, c2y, 100, Turn + 180 - a1 + Short, Turn + 240));
      // Copies of the elements, not pointers to them, because a join changes the elements in
      // place.
      const TOutlineObject Before1 = *L[0];
      const TOutlineObject Before2 = *L[1];
      const bool Ok = L.JointArcsAtIntersectionPointExt(0, 1, Tol);
      if (Tol == 50.0)
      {
        ASSERT_TRUE(Ok);
        EXPECT_NEAR(L[0]->X2, px, 1e-9);
        EXPECT_NEAR(L[0]->Y2, py, 1e-9);
        EXPECT_NEAR(L[1]->X1, px, 1e-9);
        EXPECT_NEAR(L[1]->Y1, py, 1e-9);
        EXPECT_NEAR(L[0]->X1, Before1.X1, 1e-9) << "the far ends stay";
        EXPECT_NEAR(L[1]->X2, Before2.X2, 1e-9);
        EXPECT_NEAR(L[0]->xc, 0, 1e-9);
        EXPECT_NEAR(L[1]->xc, c2x, 1e-9);
      }
      else
      {
        EXPECT_FALSE(Ok);
        EXPECT_TRUE(SameGeometry(*L[0], Before1));
        EXPECT_TRUE(SameGeometry(*L[1], Before2));
      }
    }
  }
}

TEST(LineMeasures, ArcsWithoutMeetingPointAreLeftAlone)
{
  struct TRow
  {
    const char* Name;
    double c2x, r2;
  };
  // The centres are 300 apart against radii adding up to 200; then the circles coincide; then a
  // circle of radius 20 lies 10 off the centre of one of radius 100. The usual formula would take
  // the root of a negative number or divide by a distance of zero in these rows.
  const TRow Rows[] = {
      {"circles apart", 300, 100}, {"concentric", 0, 100}, {"one inside the other", 10, 20}};
  for (const TRow& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    TBoardOutlineObjectList L;
    L.Add(Arc(0, 0, 100, 0, 90));
    L.Add(Arc(r.c2x, 0, r.r2, 90, 180));
    const TOutlineObject Before1 = *L[0];
    const TOutlineObject Before2 = *L[1];
    // The tolerance is far larger than the whole layout, so only the lack of a meeting point can
    // be the reason for the refusal.
    EXPECT_FALSE(L.JointArcsAtIntersectionPointExt(0, 1, 1e6));
    EXPECT_TRUE(SameGeometry(*L[0], Before1));
    EXPECT_TRUE(SameGeometry(*L[1], Before2));
    EXPECT_TRUE(AllFinite(*L[0]) && AllFinite(*L[1]));
    EXPECT_FALSE(L.JointArcsAtIntersectionPoint(0, 1));
    EXPECT_TRUE(SameGeometry(*L[0], Before1));
  }
}

TEST(LineMeasures, OlderArcJoinMovesNearestEndsToMeetingPointOnTheirSide)
{
  const double h = std::sqrt(100.0 * 100.0 - 75.0 * 75.0);
  TBoardOutlineObjectList L;
  // Both arcs lie above the line of centres, so the upper point is taken.
  L.Add(Arc(0, 0, 100, 0, 30));
  L.Add(Arc(150, 0, 100, 150, 180));
  // This form takes no tolerance. The arcs end at about (86.6, 50) and (63.4, 50), and these ends
  // move up to (75, 66.1); the other meeting point, (75, -66.1), is on the far side of the line of
  // centres.
  ASSERT_TRUE(L.JointArcsAtIntersectionPoint(0, 1));
  EXPECT_NEAR(L[0]->X2, 75, 1e-9);
  EXPECT_NEAR(L[0]->Y2, h, 1e-9);
  EXPECT_NEAR(L[1]->X1, 75, 1e-9);
  EXPECT_NEAR(L[1]->Y1, h, 1e-9);
}

namespace
{

/// An obround 10 long between the centres of its half-circle ends of radius 2 (centres (0, 0) and
/// (10, 0)), counter-clockwise, or clockwise reversed; its area is 2 r L + pi r^2.
TBoardOutlineObjectList Obround(bool aClockwise)
{
  TBoardOutlineObjectList List;
  if (!aClockwise)
  {
    List.AddLine(0, -2, 10, -2);
    List.Add(Arc(10, 0, 2, -90, 90));
    List.AddLine(10, 2, 0, 2);
    List.Add(Arc(0, 0, 2, 90, 270));
  }
  else
  {
    // The angles fall from 270 through 180 to 90, which is the left half. Without the clockwise
    // flag the same two angles would describe the right half.
    List.Add(Arc(0, 0, 2, 270, 90, true));
    List.AddLine(0, 2, 10, 2);
    List.Add(Arc(10, 0, 2, 90, -90, true));
    List.AddLine(10, -2, 0, -2);
  }
  return List;
}

} // namespace

TEST(LineMeasures, ShapeAreaCountsArcsByTheWayTheyRun)
{
  // The straight part is 10 by 4 = 40 and the two half discs add 4 pi, about 52.57 in all. An arc
  // taken the wrong way round would have its half disc subtracted instead. Counter-clockwise
  // counts as positive.
  const double Area = 2 * 2 * 10 + std::numbers::pi * 2 * 2;
  EXPECT_NEAR(Obround(false).SignedShapeArea(), Area, 1e-9);
  EXPECT_NEAR(Obround(true).SignedShapeArea(), -Area, 1e-9);
  EXPECT_NEAR(Obround(false).OutlineLength(), 2 * 10 + 2 * std::numbers::pi * 2, 1e-9);
  // A line drawn out and back along itself encloses nothing; a circle its whole disc.
  TBoardOutlineObjectList Sliver;
  Sliver.AddLine(0, 0, 10, 0);
  Sliver.AddLine(10, 0, 0, 0);
  EXPECT_EQ(Sliver.SignedShapeArea(), 0);
  TBoardOutlineObjectList Circle;
  Circle.AddCircle(5, 5, 3);
  EXPECT_NEAR(Circle.SignedShapeArea(), std::numbers::pi * 9, 1e-9);
}

TEST(LineMeasures, SeparateShapesKeepsEveryOpenChainApart)
{
  // A closed square, an open line beside it and a second open line far away.
  TBoardOutlineObjectList List;
  // The square's sides are at positions 0, 2, 3 and 4, with an open line between them, so the
  // chain has to be found by matching end points and not by the order in the list.
  List.AddLine(0, 0, 10, 0);
  List.AddLine(20, 0, 30, 0);
  List.AddLine(10, 0, 10, 10);
  List.AddLine(10, 10, 0, 10);
  List.AddLine(0, 10, 0, 0);
  List.AddLine(50, 50, 60, 60);
  TOutlineLists Closed(true), Open(true);
  // Open chains are no failure here: the call still returns true and sorts them into a list of
  // their own.
  ASSERT_TRUE(List.SeparateShapes(1e-6, Closed, Open));
  ASSERT_EQ(Closed.Count(), 1);
  EXPECT_EQ(Closed[0]->Count(), 4);
  EXPECT_TRUE(Closed[0]->Closed);
  ASSERT_EQ(Open.Count(), 2);
  EXPECT_EQ(Open[0]->Count() + Open[1]->Count(), 2);
  EXPECT_EQ(List.Count(), 6); // the list itself is not changed
}
