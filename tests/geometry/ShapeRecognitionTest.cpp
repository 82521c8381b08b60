// Shape recognition: rectangles, squares, slots, rounded rectangles and circles from one shape.
#include "RepairTestShapes.h"
#include "geometry/PcbObjectList.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace RepairTestShapes;

namespace
{
// Allowed difference for every number compared in the table test; it also covers expected values
// written rounded, such as 58.3095 for the square root of 3400.
constexpr double Near = 1e-3;

// What a recognition test reports: the centre and up to three sizes and an angle.
struct Figure
{
  // c stands last with a default, so rows without a third size can list five values and leave it
  // 0.
  double xc, yc, a, b, angle, c = 0.0;
};

// One table row: Build fills an empty list, Recognise runs one test on it, and the outcome is
// compared with Expected. An empty Expected means the test has to return false.
struct RecognitionRow
{
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits only.
  const char* Name;
  std::function<void(TBoardOutlineObjectList&)> Build;
  /// Runs the test under study; the figure it reports, or nothing on false.
  std::function<std::optional<Figure>(TBoardOutlineObjectList&)> Recognise;
  std::optional<Figure> Expected;
};

class Recognition : public ::testing::TestWithParam<RecognitionRow>
{
};

// Runs once for each entry of Rows, on a list of its own.
TEST_P(Recognition, ReportsFigureAndParameters)
{
  TBoardOutlineObjectList L;
  GetParam().Build(L);
  const auto Got = GetParam().Recognise(L);
  const auto& Want = GetParam().Expected;
  // Stops here on a mismatch, because the comparisons below dereference both optionals. When both
  // are empty the row has passed and there is nothing further to compare.
  ASSERT_EQ(Got.has_value(), Want.has_value());
  if (!Want)
    return;
  EXPECT_NEAR(Got->xc, Want->xc, Near);
  EXPECT_NEAR(Got->yc, Want->yc, Near);
  EXPECT_NEAR(Got->a, Want->a, Near);
  EXPECT_NEAR(Got->b, Want->b, Near);
  EXPECT_NEAR(Got->angle, Want->angle, Near);
  EXPECT_NEAR(Got->c, Want->c, Near);
}

std::optional<Figure> Rectangle(TBoardOutlineObjectList& L)
{
  // Zeroed first, so that fields the test does not report, here c, match the zeros in the expected
  // figure.
  Figure f{};
  if (!L.RectangleTest(1, f.xc, f.yc, f.a, f.b, f.angle))
    return std::nullopt;
  return f;
}

std::optional<Figure> Square(TBoardOutlineObjectList& L)
{
  // A square has one side length: it goes into a, and b stays 0, as in the expected {0, S45, 100,
  // 0, 45}.
  Figure f{};
  if (!L.SquareTest(1, f.xc, f.yc, f.a, f.angle))
    return std::nullopt;
  return f;
}

std::optional<Figure> Slot(TBoardOutlineObjectList& L)
{
  // a receives the slot's width and b its overall length, round ends included.
  Figure f{};
  if (!L.SlottedHoleTest(1, f.xc, f.yc, f.a, f.b, f.angle))
    return std::nullopt;
  return f;
}

std::optional<Figure> Rounded(TBoardOutlineObjectList& L)
{
  // The corner radius is the last output and goes into c, after the angle.
  Figure f{};
  if (!L.RoundedRectangleTest(1, f.xc, f.yc, f.a, f.b, f.angle, f.c))
    return std::nullopt;
  return f;
}

/// A yes/no test reported as an empty figure.
std::function<std::optional<Figure>(TBoardOutlineObjectList&)>
Flag(std::function<bool(TBoardOutlineObjectList&)> aTest)
{
  // The test is captured by value because the returned function outlives the parameter aTest.
  return [aTest](TBoardOutlineObjectList& L) -> std::optional<Figure>
  {
    if (!aTest(L))
      return std::nullopt;
    // All zeros, which equals the Figure{} that yes/no rows give as Expected; a false result
    // becomes an empty optional instead.
    return Figure{};
  };
}

void AxisRectangle(TBoardOutlineObjectList& L)
{
  AddPolygon(L, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
}

void Parallelogram(TBoardOutlineObjectList& L)
{
  // The top side is shifted by 30, so the slanted sides are sqrt(30² + 50²) = 58.3095 long. The
  // point equidistant from (0, 0), (100, 0) and (130, 50) has x = 50, and 50² + y² = 80² + (50 -
  // y)² gives y = 64, the centre its row expects.
  AddPolygon(L, {{0, 0}, {100, 0}, {130, 50}, {30, 50}});
}

void Slot300(TBoardOutlineObjectList& L)
{
  // Counter-clockwise from the bottom side. The arc centres are 200 apart and the radius is 50, so
  // the width is 100 and the overall length 200 + 2 * 50 = 300.
  L.AddLine(0, -50, 200, -50);
  L.AddArc(200, -50, 200, 50, 200, 0, 50, 270, 90);
  L.AddLine(200, 50, 0, 50);
  L.AddArc(0, 50, 0, -50, 0, 0, 50, 90, 270);
}

void QuarterArcs(TBoardOutlineObjectList& L, int n)
{
  // Consecutive quarters of one circle about the origin: n = 4 closes it, n = 3 leaves the span
  // from 270 to 360 degrees open.
  for (int k = 0; k < n; ++k)
    L.AddArc(0, 0, 0, 0, 0, 0, 1000, 90.0 * k, 90.0 * (k + 1));
}

// Half the diagonal of a square with side 100, about 70.71. It has to stay above Rows, whose
// initialiser reads it.
const double S45 = 100 / std::sqrt(2.0);

// Sizes follow the reported angle. The rounded rectangle turned by -30 degrees is expected as 200
// x 400 at 60 degrees, not 400 x 200 at -30: the angle is moved by 90 and the two sizes change
// places.
const RecognitionRow Rows[] = {
    {"AxisRectangleFromBottomSide", AxisRectangle, Rectangle, Figure{50, 25, 100, 50, 0}},
    {"RectangleSidesBottomTopLeftRight",
     [](auto& L)
     {
       // Opposite sides are neighbours in the list here (bottom, top, left, right), yet the figure
       // must equal that of the rectangle drawn in order.
       L.AddLine(0, 0, 100, 0);
       L.AddLine(100, 50, 0, 50);
       L.AddLine(0, 50, 0, 0);
       L.AddLine(100, 0, 100, 50);
     },
     Rectangle, Figure{50, 25, 100, 50, 0}},
    {"RectangleSidesAreNotPairedWhenOrderIsOdd",
     [](auto& L)
     {
       L.AddLine(0, 0, 100, 0);
       L.AddLine(100, 50, 0, 50);
       L.AddLine(0, 50, 0, 0);
       L.AddLine(100, 0, 100, 50);
     },
     Flag(
         [](auto& L)
         {
           // Starts as true, so the false this row needs can only come from IsRect: the parallel
           // sides are elements 0 and 1, not 0 and 2.
           bool ZeroAndTwo = true;
           return L.IsRect(1, ZeroAndTwo) && !ZeroAndTwo;
         }),
     Figure{}},
    // Only parallel sides are required; the "centre" is then the point equidistant
    // from the first three corners.
    {"ParallelogramPassesRectangleTest", Parallelogram, Rectangle, Figure{50, 64, 100, 58.3095, 0}},
    {"ParallelogramFailsIsRectExt", Parallelogram, Flag([](auto& L) { return L.IsRectExt(1); }),
     std::nullopt},
    {"RectangleIsRectExt", AxisRectangle, Flag([](auto& L) { return L.IsRectExt(1); }), Figure{}},
    {"SquareAt45Degrees",
     [](auto& L) {
       AddPolygon(L, {{0, 0}, {S45, S45}, {0, 2 * S45}, {-S45, S45}});
     },
     Square, Figure{0, S45, 100, 0, 45}},
    {"RectangleIsNoSquare", AxisRectangle, Square, std::nullopt},
    {"Slot", Slot300, Slot, Figure{100, 0, 100, 300, 0}},
    {"SlotNeedsTwoLinesAndTwoArcs", AxisRectangle, Slot, std::nullopt},
    {"RoundedRectangleAxisAligned", [](auto& L) { AddRoundedRectangle(L, 0, 0, 400, 200, 50); },
     Rounded, Figure{0, 0, 400, 200, 0, 50}},
    {"RoundedRectangleFirstSideDownToTheRight",
     [](auto& L) { AddRoundedRectangle(L, 0, 0, 400, 200, 50, -30); }, Rounded,
     Figure{0, 0, 200, 400, 60, 50}},
    {"CircleTestThreeArcs", [](auto& L) { QuarterArcs(L, 3); },
     Flag([](auto& L) { return L.CircleTest(); }), std::nullopt},
    {"CircleTestFourArcs", [](auto& L) { QuarterArcs(L, 4); },
     Flag([](auto& L) { return L.CircleTest(); }), Figure{}},
    {"CircleTestOneCircle", [](auto& L) { L.AddCircle(5, 5, 10); },
     Flag([](auto& L) { return L.CircleTest(); }), Figure{}},
    {"StartPointAverageNeedsTwelveElements",
     [](auto& L) { AddPolygon(L, RegularPolygon(11, 0, 0, 1000)); },
     Flag([](auto& L) { return L.IsCircleTestUsingStartPointAverage(1); }), std::nullopt},
    {"StartPointAverageOnTwelveGon",
     [](auto& L) { AddPolygon(L, RegularPolygon(12, 10, 20, 1000)); },
     Flag([](auto& L) { return L.IsCircleTestUsingStartPointAverage(1); }), Figure{}},
    {"CircleFromEqualChordLengths", [](auto& L) { AddPolygon(L, RegularPolygon(8, 0, 0, 1000)); },
     Flag([](auto& L) { return L.IsCircleTestUsingLength(1e-6); }), Figure{}},
    {"RectangleChordsAreUnequal", AxisRectangle,
     Flag([](auto& L) { return L.IsCircleTestUsingLength(1); }), std::nullopt},
    {"TwelveChordsMadeFromLines", [](auto& L) { AddPolygon(L, RegularPolygon(12, 0, 0, 1000)); },
     Flag([](auto& L) { return L.IsCircleMadeFromLines(1e-6); }), Figure{}},
    {"ListWithSlot",
     [](auto& L)
     {
       // The line comes first, so the slot is found only if the search goes past the first
       // element.
       L.AddLine(0, 0, 1, 1);
       L.Add(TOutlineObject::Create(etSlot, 0, 0, 0, 0, 0, 0, 1, 0, 0, false));
     },
     Flag([](auto& L) { return L.ListHasSlots(); }), Figure{}},
};

INSTANTIATE_TEST_SUITE_P(ShapeRecognitionTest, Recognition, ::testing::ValuesIn(Rows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Pins what a caller finds in its variables after a refused slot: the hole size may already be
// overwritten, while the centre and length keep their old values.
TEST(ShapeRecognitionTest, FailedTestsKeepOutputsButSizesReadEarly)
{
  TBoardOutlineObjectList L;
  Slot300(L);
  // The top side now runs from 200 to -10, 210 long against 200 for the bottom one.
  L.GetRecord(2)->X2 = -10; // second side longer: no slot
  // No size is negative, so a -7 that survives shows the output was not written.
  double xc = -7, yc = -7, HoleSize = -7, Length = -7, Angle = -7;
  EXPECT_FALSE(L.SlottedHoleTest(1, xc, yc, HoleSize, Length, Angle));
  // The distance between the sides at y = -50 and y = 50, stored before the lengths are found to
  // differ.
  EXPECT_EQ(HoleSize, 100);
  EXPECT_EQ(xc, -7);
  EXPECT_EQ(Length, -7);
}

TEST(ShapeRecognitionTest, LinesToCircleReplacesChordsByTheirCircle)
{
  TBoardOutlineObjectList L;
  AddPolygon(L, RegularPolygon(12, 10, 20, 1000));
  ASSERT_TRUE(L.LinesToCircle());
  ASSERT_EQ(L.Count(), 1);
  EXPECT_EQ(L.GetRecord(0)->Element, etCircle);
  // Near rather than equal, since the corners come from sines and cosines.
  EXPECT_NEAR(L.GetRecord(0)->xc, 10, 1e-6);
  EXPECT_NEAR(L.GetRecord(0)->yc, 20, 1e-6);
  EXPECT_NEAR(L.GetRecord(0)->Rad, 1000, 1e-6);

  // Two parallel chords share the perpendicular bisector x = 5, so the bisectors do not cross in
  // one point that could serve as a centre.
  TBoardOutlineObjectList Parallel;
  Parallel.AddLine(0, 0, 10, 0);
  Parallel.AddLine(10, 5, 0, 5);
  const auto Before = Elements(Parallel);
  EXPECT_FALSE(Parallel.LinesToCircle());
  EXPECT_EQ(Elements(Parallel), Before);
}

TEST(ShapeRecognitionTest, FourArcsOfOneCircleBecomeThatCircle)
{
  TBoardOutlineObjectList L;
  QuarterArcs(L, 4);
  // Set on the first arc only; the circle must take this value over.
  L.GetRecord(0)->WidthOrHeight = 7;
  ASSERT_TRUE(L.ConvertMultiArcShapesToCircles());
  ASSERT_EQ(L.Count(), 1);
  const auto& C = L.GetRecord(0);
  EXPECT_EQ(C->Element, etCircle);
  EXPECT_EQ(C->Rad, 1000);
  EXPECT_EQ(C->StartAngle, 0);
  EXPECT_EQ(C->EndAngle, 360);
  EXPECT_FALSE(C->IsCW);
  EXPECT_EQ(C->WidthOrHeight, 7);
  // For the circle, X1 and Y2 hold sides of its bounding box: 0 - 1000 and 0 + 1000.
  EXPECT_EQ(C->X1, -1000);
  EXPECT_EQ(C->Y2, 1000);
}

TEST(ShapeRecognitionTest, FourArcsOfDifferentCirclesStayArcs)
{
  // A cushion: four sides bulging outwards, each about a different centre.
  TBoardOutlineObjectList L;
  // Each centre is sqrt(1000² + 2000²), about 2236, from its arc's ends, so the radii agree and
  // only the centres tell the four circles apart.
  L.AddArc(-1000, -1000, 1000, -1000, 0, 1000, 0, 0, 0);
  L.AddArc(1000, -1000, 1000, 1000, -1000, 0, 0, 0, 0);
  L.AddArc(1000, 1000, -1000, 1000, 0, -1000, 0, 0, 0);
  L.AddArc(-1000, 1000, -1000, -1000, 1000, 0, 0, 0, 0);
  // CircleTest accepts these four arcs, so the refusal below has to come from the conversion's own
  // comparison of the circles.
  ASSERT_TRUE(L.CircleTest());
  const auto Before = Elements(L);
  EXPECT_FALSE(L.ConvertMultiArcShapesToCircles());
  EXPECT_EQ(Elements(L), Before);

  TBoardOutlineObjectList Empty;
  EXPECT_FALSE(Empty.ConvertMultiArcShapesToCircles());
}

TEST(ShapeRecognitionTest, OnlyTheLoopOfOneCircleIsReplaced)
{
  TBoardOutlineObjectList L;
  QuarterArcs(L, 4);
  AddPolygon(L, {{5000, 0}, {6000, 0}, {6000, 1000}});
  // Elements 0 to 3 are the arcs; the three lines after them get another label and so form a
  // separate loop.
  for (int i = 4; i < L.Count(); ++i)
    L.GetRecord(i)->LoopLabel = 1;
  ASSERT_TRUE(L.ConvertMultiArcShapesToCircles());
  // Seven elements become four: one circle in place of the four arcs, then the three untouched
  // lines.
  ASSERT_EQ(L.Count(), 4);
  EXPECT_EQ(L.GetRecord(0)->Element, etCircle);
  EXPECT_EQ(L.GetRecord(0)->LoopLabel, 0);
  EXPECT_EQ(L.GetRecord(3)->LoopLabel, 1);
}
} // namespace
