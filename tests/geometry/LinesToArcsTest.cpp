// Lines back to arcs: stroked circles and corners become arcs again, sharp polygons stay lines.
#include "RepairTestShapes.h"
#include "geometry/PcbObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace RepairTestShapes;

namespace
{
// Host units: the callers' tolerance and the accuracy a recovered arc must keep.
constexpr double Tol = 1000;
constexpr double HostUnit = 1;

// One polygon for the walk test. A circle needs its own flag beside the count, because a count of
// 1 alone would not tell what kind of element is left.
struct WalkRow
{
  const char* Name;
  std::vector<TPointD> Vertices;
  int Count;      // elements afterwards
  bool OneCircle; // the result is a single circle
};

TEST(LinesToArcsTest, RegularPolygonsBecomeCircleOnlyWhenJointsAreWide)
{
  // A regular polygon of n sides has joints of 180 - 360 / n degrees: 175 for 72 sides, 135 for 8
  // and 108 for 5. The rows therefore hold the limit for a bend in an arc somewhere between 108
  // and 135 degrees.
  const WalkRow Rows[] = {
      {"SeventyTwoGon", RegularPolygon(72, 0, 0, 1000000), 1, true},
      {"OctagonJointsOf135", RegularPolygon(8, 500, -300, 1000000), 1, true},
      {"PentagonJointsOf108", RegularPolygon(5, 0, 0, 1000000), 5, false},
  };
  for (const auto& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    TBoardOutlineObjectList L;
    AddPolygon(L, r.Vertices);
    // True is expected for the pentagon as well, so the result means that the list could be
    // walked, not that an arc was found.
    EXPECT_TRUE(L.LinesToArcs(Tol, false));
    ASSERT_EQ(L.Count(), r.Count);
    if (r.OneCircle)
    {
      EXPECT_EQ(L.GetRecord(0)->Element, etCircle);
      EXPECT_NEAR(L.GetRecord(0)->Rad, 1000000, HostUnit);
    }
    else
      EXPECT_TRUE(L.ContainsLinesOnly());
  }
}

TEST(LinesToArcsTest, StrokedRoundedRectangleGetsItsArcsBack)
{
  TBoardOutlineObjectList Original;
  AddRoundedRectangle(Original, 0, 0, 3000000, 2000000, 400000, 20);
  TBoardOutlineObjectList L;
  // Original is never stroked and keeps its true arcs, which the loop at the end uses as the
  // reference.
  L.AddDataFromList(Original);
  ASSERT_TRUE(L.StrokeArcs(Tol));
  // Start the stroked chain on a corner so that the longest side must be moved first.
  L.ShiftUp();
  L.ShiftUp();
  ASSERT_TRUE(L.LinesToArcs(Tol, false));
  ASSERT_EQ(L.Count(), 8);
  L.CountElements();
  EXPECT_EQ(L.LineCount, 4);
  EXPECT_EQ(L.ArcCount, 4);
  EXPECT_EQ(L.GetRecord(0)->Element, etLine);
  // The long side is the width less two corner radii: 3000000 - 2 * 400000 = 2200000. Finding it
  // at index 0 shows that the walk began on it, although the list was shifted to start elsewhere.
  EXPECT_NEAR(L.GetRecord(0)->CalcLineLength(), 2200000, HostUnit);
  EXPECT_TRUE(JointsClosed(L, 1e-6));
  for (const auto& Arc : L)
  {
    if (Arc->Element != etArc)
      continue;
    // The walk starts on another element than Original does, so arcs are paired by centre and not
    // by index. The four corners have different centres, well over HostUnit apart, so an arc can
    // match one corner at most.
    bool Found = false;
    for (const auto& Want : Original)
      if (Want->Element == etArc && std::fabs(Want->xc - Arc->xc) <= HostUnit &&
          std::fabs(Want->yc - Arc->yc) <= HostUnit)
      {
        Found = true;
        EXPECT_NEAR(Arc->Rad, Want->Rad, HostUnit);
        EXPECT_NEAR(Arc->X1, Want->X1, HostUnit);
        EXPECT_NEAR(Arc->Y1, Want->Y1, HostUnit);
        EXPECT_NEAR(Arc->X2, Want->X2, HostUnit);
        EXPECT_NEAR(Arc->Y2, Want->Y2, HostUnit);
        EXPECT_FALSE(Arc->IsCW);
      }
    // Without this check an arc with a wrong centre would match nothing, skip all the comparisons
    // above and pass.
    EXPECT_TRUE(Found) << Arc->xc << ", " << Arc->yc;
  }
}

TEST(LinesToArcsTest, TheElementsLeftAreWhatTheirCopiesWouldBe)
{
  // The walk's elements go back into the list as they are where a copy of each would be the same,
  // and as copies where not (a run gone all the way round becomes a circle): either way every
  // element left must read as its copy does.
  const auto Check = [](TBoardOutlineObjectList& L, int aCount)
  {
    // A failed ASSERT returns from this lambda only; the test body then goes on with its next
    // list.
    ASSERT_TRUE(L.LinesToArcs(Tol, false));
    ASSERT_EQ(L.Count(), aCount);
    for (const auto& e : L)
    {
      // The fields are compared exactly, with no tolerance: a copy carries the same values or it
      // is not the same element.
      const auto Copy = TOutlineObject::CreateFromRecord(*e);
      EXPECT_EQ(e->Element, Copy->Element);
      EXPECT_EQ(e->X1, Copy->X1);
      EXPECT_EQ(e->Y1, Copy->Y1);
      EXPECT_EQ(e->X2, Copy->X2);
      EXPECT_EQ(e->Y2, Copy->Y2);
      EXPECT_EQ(e->xc, Copy->xc);
      EXPECT_EQ(e->yc, Copy->yc);
      EXPECT_EQ(e->Rad, Copy->Rad);
      EXPECT_EQ(e->StartAngle, Copy->StartAngle);
      EXPECT_EQ(e->EndAngle, Copy->EndAngle);
      EXPECT_EQ(e->IsCW, Copy->IsCW);
      // Copy is a separate object and e is a reference, so neither adds to the count. A second
      // owner would mean that something beside the list still holds the element.
      EXPECT_EQ(e.use_count(), 1) << "held by the list alone";
    }
  };
  TBoardOutlineObjectList Rounded;
  AddRoundedRectangle(Rounded, 0, 0, 3000000, 2000000, 400000, 20);
  ASSERT_TRUE(Rounded.StrokeArcs(Tol));
  Check(Rounded, 8);
  TBoardOutlineObjectList Circle;
  AddPolygon(Circle, RegularPolygon(72, 0, 0, 1000000));
  Check(Circle, 1);
  EXPECT_EQ(Circle.GetRecord(0)->Element, etCircle);
}

TEST(LinesToArcsTest, RectangleAndSingleElementAreLeftAlone)
{
  TBoardOutlineObjectList Rect;
  AddPolygon(Rect, {{0, 0}, {100000, 0}, {100000, 50000}, {0, 50000}});
  // Elements records which objects the list holds and in what order. The first side, 100000 long,
  // already ties for the longest, so moving the longest line to the front leaves this order as it
  // is.
  auto Before = Elements(Rect);
  EXPECT_TRUE(Rect.LinesToArcs(Tol, false));
  EXPECT_EQ(Elements(Rect), Before);

  TBoardOutlineObjectList One;
  One.AddCircle(0, 0, 5);
  // A lone element has no joint to test, and the call still succeeds, unlike the call on an empty
  // list in the next test.
  EXPECT_TRUE(One.LinesToArcs(Tol, false));
}

TEST(LinesToArcsTest, ListHoldingAnArcIsRefusedUnchanged)
{
  TBoardOutlineObjectList L;
  // The arguments are the two end points, the centre, the radius and the start and end angles.
  // This is the upper half circle, and the line after it runs along its diameter, so the arc is
  // what sets this list apart from those that are accepted.
  L.AddArc(0, 0, 0, 0, 0, 0, 1000000, 0, 180);
  L.AddLine(-1000000, 0, 1000000, 0);
  const auto Before = Elements(L);
  // Both snapshots are needed: Elements would miss a value changed inside an element, and Geometry
  // would miss an element replaced by an equal one.
  const auto Values = Geometry(L);
  EXPECT_FALSE(L.LinesToArcs(Tol, false));
  EXPECT_EQ(Elements(L), Before);
  EXPECT_EQ(Geometry(L), Values);

  TBoardOutlineObjectList Empty;
  EXPECT_FALSE(Empty.LinesToArcs(Tol, false));
}

TEST(LinesToArcsTest, ForListsTriesEveryListAndReportsAnyFailure)
{
  auto Good = std::make_shared<TBoardOutlineObjectList>();
  AddPolygon(*Good, RegularPolygon(72, 0, 0, 1000000));
  auto Bad = std::make_shared<TBoardOutlineObjectList>();
  Bad->AddArc(0, 0, 0, 0, 0, 0, 1000, 0, 90);
  Bad->AddLine(0, 1000, 1000, 0);
  TOutlineLists Lists;
  // The list that fails goes in first. In the other order, a loop that stopped at the first
  // failure would still have converted Good.
  Lists.Add(Bad);
  Lists.Add(Good);
  EXPECT_FALSE(TBoardOutlineObjectList::LinesToArcsForLists(Lists, Tol, false));
  EXPECT_EQ(Good->Count(), 1); // tried after the failure
  TOutlineLists None;
  // With no lists nothing can fail, so the result is true, although a single empty list passed to
  // LinesToArcs gives false.
  EXPECT_TRUE(TBoardOutlineObjectList::LinesToArcsForLists(None, Tol, false));
}

TEST(LinesToArcsTest, LongestLineIsShiftedToTheFront)
{
  TBoardOutlineObjectList L;
  AddPolygon(L, {{0, 0}, {10, 0}, {10, 50}, {0, 10}});
  // The sides are 10, 50, about 41.2 and 10 long, so the longest is at index 1.
  const auto Longest = L.GetRecord(1);
  L.ShiftLongestLineToStartOfList();
  EXPECT_EQ(L.GetRecord(0), Longest);
  // The whole list has to rotate. Taking out only the longest line and putting it first would
  // leave its end at (10, 50) facing a line that starts at (0, 0).
  EXPECT_TRUE(JointsClosed(L, 0));

  TBoardOutlineObjectList Arcs;
  Arcs.AddArc(0, 0, 0, 0, 0, 0, 10, 0, 90);
  Arcs.AddArc(0, 0, 0, 0, 0, 0, 10, 90, 180);
  const auto First = Arcs.GetRecord(0);
  Arcs.ShiftLongestLineToStartOfList();
  // A list without lines has no longest line, and its order must stay as it was.
  EXPECT_EQ(Arcs.GetRecord(0), First);
}

TEST(LinesToArcsTest, AFinelyStrokedCircleTurnsTheWayItRunsAtEveryChord)
{
  // A circle 133 mil across with a point every degree: near an axis a chord's angle, snapped to
  // the axis within the tolerance, is off by more than the one degree it turns by.
  for (const bool Clockwise : {false, true})
  {
    // A chord is 2 * 665000 * sin(0.5 degrees), about 11600 units long. A tolerance of 1000 across
    // that length spans about 4.9 degrees, far more than the single degree between neighbours, so
    // snapped angles could give the wrong turn.
    std::vector<TPointD> Points = RegularPolygon(360, 21000000, 13000000, 665000);
    if (Clockwise)
      std::reverse(Points.begin(), Points.end());
    // As a board file holds them, to 0.01 mil.
    for (auto& P : Points)
      P = {std::round(P.X / 100) * 100, std::round(P.Y / 100) * 100};
    TBoardOutlineObjectList L;
    AddPolygon(L, Points);
    // A turn needs a chord and the one after it, so the loop stops before the last chord.
    for (int i = 0; i + 1 < L.Count(); ++i)
      ASSERT_EQ(L.StartArcIsClockWiseUsingLines(i, Tol), Clockwise) << "chord " << i;
  }
}

TEST(LinesToArcsTest, WalkTestsOnChordsOfOneCircle)
{
  TBoardOutlineObjectList L;
  AddPolygon(L, RegularPolygon(36, 0, 0, 1000000));
  double xc = 0, yc = 0;
  EXPECT_TRUE(L.StartOfArcTest(0, Tol, xc, yc));
  EXPECT_NEAR(xc, 0, HostUnit);
  EXPECT_NEAR(yc, 0, HostUnit);
  // From here on the true centre (0, 0) is passed in, so these checks do not depend on the centre
  // found above.
  EXPECT_TRUE(L.NextLineIsPartOfArcTest(5, Tol, 0, 0));
  EXPECT_TRUE(L.LastLineIsPartOfArcTest(Tol, 0, 0));
  EXPECT_FALSE(L.NextLineIsAtLessThanMinimumAngle(3, Tol));
  EXPECT_FALSE(L.StartArcIsClockWiseUsingLines(3, Tol)); // counter-clockwise polygon
  // The 36 chords have indices 0 to 35. A start at 34 would need chord 36, and the test does not
  // wrap round to chord 0.
  EXPECT_FALSE(L.StartOfArcTest(34, Tol, xc, yc));       // no third line
  // A failed test overwrites the centre with -1, so a caller must not expect its earlier values to
  // survive.
  EXPECT_EQ(xc, -1);
  EXPECT_EQ(yc, -1);

  TBoardOutlineObjectList Sharp;
  AddPolygon(Sharp, {{0, 0}, {100000, 0}, {0, 1000}});
  // The joint at (100000, 0) is only atan(1000 / 100000), about 0.57 degrees wide, so the path
  // nearly doubles back on itself.
  EXPECT_TRUE(Sharp.NextLineIsAtLessThanMinimumAngle(0, Tol));
  EXPECT_FALSE(Sharp.LinesEqualLengthTest(0, Tol));
}

TEST(LinesToArcsTest, InterpolatedCirclePointsBecomeOneCircle)
{
  TBoardOutlineObjectList L;
  AddPolygon(L, RegularPolygon(12, 3000, 4000, 1000000));
  // The joints of a 12-sided polygon are 150 degrees. The centre is off the origin so that a
  // centre left at zero would be noticed.
  EXPECT_TRUE(L.InterpolatedLinesToArcs(Tol));
  ASSERT_EQ(L.Count(), 1);
  EXPECT_EQ(L.GetRecord(0)->Element, etCircle);
  EXPECT_NEAR(L.GetRecord(0)->xc, 3000, HostUnit);
  EXPECT_NEAR(L.GetRecord(0)->yc, 4000, HostUnit);
  EXPECT_NEAR(L.GetRecord(0)->Rad, 1000000, HostUnit);
}

TEST(LinesToArcsTest, InterpolatedRoundedRectangleWalksIntoArcs)
{
  TBoardOutlineObjectList L;
  AddRoundedRectangle(L, 0, 0, 3000000, 2000000, 400000);
  ASSERT_TRUE(L.StrokeArcs(Tol));
  EXPECT_TRUE(L.InterpolatedLinesToArcs(Tol));
  L.CountElements();
  EXPECT_EQ(L.LineCount, 4);
  EXPECT_EQ(L.ArcCount, 4);
  for (const auto& e : L)
  {
    if (e->Element == etArc)
    {
      EXPECT_NEAR(e->Rad, 400000, HostUnit);
    }
  }
}

TEST(LinesToArcsTest, UnStrokeHelpersRunPerShapeAndPerList)
{
  TBoardOutlineObjectList Two;
  AddPolygon(Two, RegularPolygon(72, 0, 0, 1000000));
  // The centres are 5000000 apart and both radii are 1000000, so the shapes cannot touch and have
  // to be handled as two separate chains in one list.
  AddPolygon(Two, RegularPolygon(5, 5000000, 0, 1000000));
  EXPECT_TRUE(Two.UnStrokeArcs(Tol, false));
  EXPECT_EQ(Two.Count(), 6); // one circle and the pentagon's five lines
  EXPECT_FALSE(Two.LinesToArcsForTraces(Tol));

  auto A = std::make_shared<TBoardOutlineObjectList>();
  AddPolygon(*A, RegularPolygon(12, 0, 0, 1000000));
  TOutlineLists Lists;
  Lists.Add(A);
  EXPECT_TRUE(TBoardOutlineObjectList::UnStrokeArcsInLists(Lists, Tol));
  EXPECT_EQ(A->Count(), 1);
}

TEST(LinesToArcsTest, OvalTestExtTurnsAStrokedStadiumBackIntoTwoSidesAndTwoArcs)
{
  // A stadium stroked at 10 degrees: two straight sides and two half circles.
  TBoardOutlineObjectList Stadium;
  Stadium.AddLine(0, -100000, 400000, -100000);
  Stadium.AddArc(0, 0, 0, 0, 400000, 0, 100000, 270, 90);
  Stadium.AddLine(400000, 100000, 0, 100000);
  Stadium.AddArc(0, 0, 0, 0, 0, 0, 100000, 90, 270);
  ASSERT_TRUE(Stadium.StrokeArcsWithSweepAngle(Tol, 10));
  // Each half circle of 180 degrees gives 18 chords at 10 degrees, so 2 * 18 chords and the 2
  // sides make 38 lines.
  ASSERT_EQ(Stadium.Count(), 38);

  TBoardOutlineObjectList Ext;
  Ext.AddDataFromList(Stadium);
  // Despite its name this call changes the list: when it succeeds, the chords have been replaced
  // by two arcs. That is why it runs on the copy.
  EXPECT_TRUE(Ext.IsOvalShapeTestExt(Tol));
  Ext.CountElements();
  EXPECT_EQ(Ext.LineCount, 2);
  EXPECT_EQ(Ext.ArcCount, 2);
  EXPECT_TRUE(JointsClosed(Ext, 1e-6));
}

TEST(LinesToArcsTest, OvalTestFindsTheTwoParallelSidesOfAListOfTheGivenCount)
{
  TBoardOutlineObjectList Sides;
  Sides.AddLine(0, -100000, 400000, -100000);
  Sides.AddLine(400000, 100000, 0, 100000);
  int i1 = -1, i2 = -1;
  EXPECT_TRUE(Sides.IsOvalShapeTest(i1, i2, 1e-6, 2));
  EXPECT_EQ(i1, 0);
  EXPECT_EQ(i2, 1);
  // The same two sides are refused when the count passed in is not the number of elements in the
  // list.
  EXPECT_FALSE(Sides.IsOvalShapeTest(i1, i2, 1e-6, 3));
}

TEST(LinesToArcsTest, OvalSidesAreJoinedByTwoHalfCirclesOnTopSideListsOnly)
{
  TBoardOutlineObjectList Sides;
  Sides.AddLine(0, -100000, 400000, -100000);
  Sides.AddLine(400000, 100000, 0, 100000);
  ASSERT_TRUE(Sides.OvalShapeLinesToArcs(0, 1, Tol));
  Sides.CountElements();
  EXPECT_EQ(Sides.LineCount, 2);
  EXPECT_EQ(Sides.ArcCount, 2);
  EXPECT_TRUE(JointsClosed(Sides, 1e-6));
  Sides.Top = false;
  EXPECT_FALSE(Sides.OvalShapeLinesToArcs(0, 1, Tol)); // top-side lists only
}

TEST(LinesToArcsTest, OvalTestTakesFirstPairInIndexOrder)
{
  // Horizontal lines share a bisector when their midpoints share an x.
  const double Mids[] = {1000, 2000, 3000, 100, 100.3, 500, 500, 100};
  TBoardOutlineObjectList L;
  for (int i = 0; i < 8; ++i)
    L.AddLine(Mids[i] - 10, i * 50.0, Mids[i] + 10, i * 50.0);
  L.AddArc(0, 0, 0, 0, 0, 0, 10, 0, 90); // not a line: never paired
  const struct
  {
    double Tol;
    int First;
    int Second;
  } Rows[] = {{0.2, 3, 7}, {0.5, 3, 4}, {0.0, 3, 7}};
  for (const auto& Row : Rows)
  {
    int i1 = -1, i2 = -1;
    EXPECT_TRUE(L.IsOvalShapeTest(i1, i2, Row.Tol, 9)) << Row.Tol;
    EXPECT_EQ(i1, Row.First) << Row.Tol;
    EXPECT_EQ(i2, Row.Second) << Row.Tol;
  }
  // Deleting from the back keeps index 6 valid for the second call. The midpoints left nearest
  // each other are 100 and 100.3, too far apart for 0.2, and the count passed drops to 7 with the
  // list.
  L.Delete(7);
  L.Delete(6);
  int i1 = -1, i2 = -1;
  EXPECT_FALSE(L.IsOvalShapeTest(i1, i2, 0.2, 7));
  EXPECT_EQ(i1, -1);
}

TEST(LinesToArcsTest, ParabolaBecomesPolylineEndingExactly)
{
  TBoardOutlineObjectList L;
  L.AddLine(-100, 50, -50, 25);
  // Vertex at the origin, axis point (0, 10) in the angle fields, from (-50, 25) to (50, 25).
  auto P = TOutlineObject::Create(etLine, -50, 25, 50, 25, 0, 0, 0, 0, 10, false);
  // The curve is stored as a line element whose angle fields hold a point on the axis, so the
  // element type alone does not tell it from a straight line.
  L.Add(P);
  L.AddLine(50, 25, 100, 50);
  L.SwParabolaToLines(1, 10);
  // Element 1 is replaced in place by 10 lines, at indices 1 to 10, between the two lines that
  // were there: 1 + 10 + 1 = 12.
  ASSERT_EQ(L.Count(), 12);
  EXPECT_EQ(L.GetRecord(1)->X1, -50);
  // The outer ends are compared exactly, since they must meet the neighbouring lines with no
  // rounding gap; the inner points are allowed 1e-9.
  EXPECT_EQ(L.GetRecord(10)->X2, 50);
  EXPECT_EQ(L.GetRecord(10)->Y2, 25);
  EXPECT_NEAR(L.GetRecord(5)->X2, 0, 1e-9);
  EXPECT_NEAR(L.GetRecord(5)->Y2, 0, 1e-9); // through the vertex
  for (int i = 0; i + 1 < L.Count(); ++i)
  {
    EXPECT_NEAR(L.GetRecord(i)->X2, L.GetRecord(i + 1)->X1, 1e-9) << i;
    EXPECT_NEAR(L.GetRecord(i)->Y2, L.GetRecord(i + 1)->Y1, 1e-9) << i;
  }
}
} // namespace
