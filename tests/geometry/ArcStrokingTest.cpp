// Arc stroking: arcs, circles and holes into counter-clockwise lines of bounded sweep, re-chained.
#include "RepairTestShapes.h"
#include "geometry/PcbObjectList.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace RepairTestShapes;

namespace
{
/// Angle in degrees of (x, y) about the origin, 0 <= a < 360.
double AngleAt(double x, double y)
{
  // atan2 answers between -180 and 180 degrees, so a negative angle is lifted by 360: (0, -1)
  // gives -90 and returns 270. A negative smaller than 1e-9 is rounding noise and stays as it is;
  // lifted, it would turn a point on the positive x axis into nearly 360 and fail a comparison
  // with 0.
  const double a = std::atan2(y, x) * 180.0 / std::numbers::pi;
  return a < -1e-9 ? a + 360.0 : a;
}

TEST(ArcStrokingTest, CircleGivesSeventyTwoLinesClosingExactly)
{
  TBoardOutlineObjectList L;
  L.AddCircle(0, 0, 1000);
  L.GetRecord(0)->LayerName = "Mechanical1";
  L.GetRecord(0)->WidthOrHeight = 25;
  // StrokeArcs takes no sweep from the caller. The 72 lines and the second one starting at 5
  // degrees show the sweep it works with: 360 / 5 = 72.
  ASSERT_TRUE(L.StrokeArcs(1));
  ASSERT_EQ(L.Count(), 72);
  EXPECT_TRUE(L.ContainsLinesOnly());
  EXPECT_EQ(L.GetRecord(0)->X1, 1000);
  EXPECT_EQ(L.GetRecord(0)->Y1, 0);
  // Compared exactly on purpose. In doubles 1000 * sin(2 * pi) is about -2.4e-13 and not 0, so a
  // last point worked out from its angle would fail here and leave the loop a hair open.
  EXPECT_EQ(L.Last()->X2, 1000);
  EXPECT_EQ(L.Last()->Y2, 0);
  EXPECT_TRUE(JointsClosed(L, 1e-9));
  EXPECT_NEAR(AngleAt(L.GetRecord(1)->X1, L.GetRecord(1)->Y1), 5.0, 1e-9);
  EXPECT_EQ(L.GetRecord(10)->LayerName, "Mechanical1");
  EXPECT_EQ(L.GetRecord(10)->WidthOrHeight, 25);
}

TEST(ArcStrokingTest, LineCountFollowsSweepAndLastLineTakesTheRest)
{
  // At 30 degrees a line, 90 gives lines from 0, 30 and 60. 100 gives three full lines and a
  // fourth from 90 that covers the 10 degrees left over, so the remainder is neither spread over
  // the lines nor dropped.
  struct Row
  {
    const char* Name;
    double EndAngle;
    int Lines;
    double LastFrom; // angle where the last line starts
  } Rows[] = {{"NinetyDegrees", 90, 3, 60}, {"HundredDegrees", 100, 4, 90}};
  for (const auto& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    TBoardOutlineObjectList L;
    L.AddArc(0, 0, 0, 0, 0, 0, 1000, 0, r.EndAngle);
    TBoardOutlineObjectList Out;
    L.ArcObjectToLines(0, 1, 30, Out);
    ASSERT_EQ(Out.Count(), r.Lines);
    EXPECT_NEAR(AngleAt(Out.Last()->X1, Out.Last()->Y1), r.LastFrom, 1e-9);
    // The last line must end on the arc's own end point, bit for bit, or a neighbour that met the
    // arc there would no longer meet the stroked lines.
    EXPECT_EQ(Out.Last()->X2, L.GetRecord(0)->X2);
    EXPECT_EQ(Out.Last()->Y2, L.GetRecord(0)->Y2);
    EXPECT_EQ(L.GetRecord(0)->Element, etArc); // the list's own arc is not changed
  }
}

TEST(ArcStrokingTest, ClockwiseArcGivesPolygonOfItsCounterClockwiseTwin)
{
  TBoardOutlineObjectList L;
  L.AddArc(0, 0, 0, 0, 100, 50, 1000, 20, 130);
  L.AddArc(0, 0, 0, 0, 100, 50, 1000, 20, 130);
  L.GetRecord(1)->SwapPoints(); // same curve, run clockwise from its other end
  ASSERT_TRUE(L.GetRecord(1)->IsCW);
  TBoardOutlineObjectList Ccw, Cw;
  // The sweep of 110 degrees gives three lines of 30 and one of 20. Both arcs must be walked from
  // the counter-clockwise start; begun at the clockwise arc's own start, the short line would fall
  // at the other end and the points would differ.
  L.ArcObjectToLines(0, 0, 30, Ccw);
  L.ArcObjectToLines(1, 0, 30, Cw);
  const auto A = Geometry(Ccw);
  const auto B = Geometry(Cw);
  ASSERT_EQ(A.size(), B.size());
  for (size_t i = 0; i < A.size(); ++i)
    EXPECT_NEAR(A[i], B[i], 1e-6) << i;

  // The element's own routine: same polygon, and the element left counter-clockwise at 0.
  TOutlineLists Lists;
  // A reference and not a copy, because the checks below look at what the routine leaves in the
  // element itself.
  TOutlineObject& CwArc = *L.GetRecord(1);
  const int Index = CwArc.ArcObjectToListInObjectList(0.001, 30, Lists);
  ASSERT_EQ(Index, 0);
  EXPECT_FALSE(CwArc.IsCW);
  EXPECT_EQ(CwArc.StartAngle, 0);
  const auto C = Geometry(*Lists[0]);
  ASSERT_EQ(C.size(), A.size());
  for (size_t i = 0; i < A.size(); ++i)
    EXPECT_NEAR(C[i], A[i], 1e-6) << i;
}

TEST(ArcStrokingTest, ElementRoutineStrokesCircleIntoTwelveAtThirty)
{
  TOutlineLists Lists;
  // With one list already present the new one lands at index 1, which tells a returned index apart
  // from a mere success flag.
  Lists.Add(std::make_shared<TBoardOutlineObjectList>());
  auto Circle = OutlineElements::Centred(etCircle, 0, 0, 500, 0, 360);
  Circle->NetName = "GND";
  Circle->LayerName = "Top";
  EXPECT_EQ(Circle->ArcObjectToListInObjectList(0, 30, Lists), 1);
  const auto& L = *Lists[1];
  EXPECT_EQ(L.Count(), 12);
  EXPECT_EQ(L.ListNetName, "GND");
  EXPECT_EQ(L.GetRecord(3)->LayerName, "Top");
  EXPECT_TRUE(JointsClosed(L, 1e-9));
  EXPECT_EQ(Circle->ArcObjectToListInObjectList(0, 0, Lists), -1); // no sweep, no list
}

TEST(ArcStrokingTest, LinesOnlyComeBackUnchangedEvenInSeveralLoops)
{
  TBoardOutlineObjectList L;
  AddPolygon(L, {{0, 0}, {10, 0}, {10, 10}});
  AddPolygon(L, {{100, 0}, {110, 0}, {110, 10}});
  const auto Before = Elements(L);
  EXPECT_TRUE(L.StrokeArcsWithSweepAngle(1, 5));
  EXPECT_EQ(Elements(L), Before);
}

TEST(ArcStrokingTest, ArcInTwoLoopsCannotBeStroked)
{
  TBoardOutlineObjectList L;
  AddPolygon(L, {{0, 0}, {10, 0}, {10, 10}});
  // The arc runs from (6000, 0) over to (4000, 0) and the line leads back, so the list holds this
  // half disc beside the triangle. Unlike the lines-only list above, it needs stroking, and two
  // loops make the call refuse and leave the list untouched.
  L.AddArc(0, 0, 0, 0, 5000, 0, 1000, 0, 180);
  L.AddLine(4000, 0, 6000, 0);
  const auto Before = Elements(L);
  const auto Values = Geometry(L);
  EXPECT_FALSE(L.StrokeArcsWithSweepAngle(1, 5));
  EXPECT_EQ(Elements(L), Before);
  EXPECT_EQ(Geometry(L), Values);

  TBoardOutlineObjectList Empty;
  EXPECT_FALSE(Empty.StrokeArcs(1));

  // A sweep that is not positive would never get round the circle.
  TBoardOutlineObjectList Circle;
  Circle.AddCircle(0, 0, 1000);
  const auto CircleBefore = Elements(Circle);
  EXPECT_FALSE(Circle.StrokeArcsWithSweepAngle(1, 0));
  EXPECT_EQ(Elements(Circle), CircleBefore);
}

TEST(ArcStrokingTest, HalfDiscAndObjectListsAreStroked)
{
  auto Half = std::make_shared<TBoardOutlineObjectList>();
  Half->AddArc(0, 0, 0, 0, 0, 0, 1000, 0, 180);
  Half->AddLine(-1000, 0, 1000, 0);
  auto Lines = std::make_shared<TBoardOutlineObjectList>();
  AddPolygon(*Lines, {{0, 0}, {10, 0}, {10, 10}});
  TOutlineLists Lists;
  Lists.Add(Half);
  Lists.Add(Lines);
  TBoardOutlineObjectList::StrokeObjectLists(Lists, 1);
  // The half circle gives 180 / 5 = 36 lines and the chord is the 37th. StrokeObjectLists reports
  // no result, so the lists themselves have to be examined.
  EXPECT_EQ(Half->Count(), 37);
  EXPECT_TRUE(Half->ContainsLinesOnly());
  EXPECT_TRUE(JointsClosed(*Half, 1e-6));
  EXPECT_EQ(Lines->Count(), 3);
}
} // namespace
