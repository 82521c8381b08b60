// Element polygons: wide lines and arcs, circles and pads turned into closed outlines.
#include "geometry/PcbObjectList.h"
#include "tests/geometry/ClipperTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace ClipperTestShapes;

namespace
{
// The zeros after the end points are centre, radius and angles, which a line does without. Layer
// and net name are filled in because the polygon's ListName and ListNetName are built from them.
TOutlineObject WideLine(double x1, double y1, double x2, double y2, double aWidth)
{
  TOutlineObject L(etLine, x1, y1, x2, y2, 0, 0, 0, 0, 0, false);
  L.WidthOrHeight = aWidth;
  L.LayerName = "TOP";
  L.NetName = "GND";
  return L;
}

// The shape comes from centre (1000, 2000), radius and angles in degrees, with the end points left
// at zero. The centre lies off the origin, so a polygon built about the origin fails the radius
// check.
TOutlineObject WideArc(double aRad, double aStart, double aEnd, double aWidth, bool aCW = false)
{
  TOutlineObject A(etArc, 0, 0, 0, 0, 1000.0, 2000.0, aRad, aStart, aEnd, aCW);
  A.WidthOrHeight = aWidth;
  A.LayerName = "BOTTOM";
  return A;
}

/// A 300000 x 100000 pad about the origin with corners of 20000 and a margin of 1000 (held in
/// EndAngle).
TOutlineObject CornerPadWithMargin(TElementType aKind)
{
  // For a pad, Rad holds the full height and WidthOrHeight the full width, so the half sizes are
  // 50000 and 150000. TextHeight holds the corner size.
  TOutlineObject Pad(aKind, 0, 0, 0, 0, 0, 0, 100000, 0, 1000, false);
  Pad.WidthOrHeight = 300000;
  Pad.TextHeight = 20000;
  return Pad;
}

/// The list's bounding rectangle runs from (-aHalfX, -aHalfY) to (aHalfX, aHalfY).
void ExpectCentredBounds(const TBoardOutlineObjectList& L, double aHalfX, double aHalfY)
{
  double xl = 0, yl = 0, xh = 0, yh = 0;
  L.GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_NEAR(xl, -aHalfX, 1e-6);
  EXPECT_NEAR(xh, aHalfX, 1e-6);
  EXPECT_NEAR(yl, -aHalfY, 1e-6);
  EXPECT_NEAR(yh, aHalfY, 1e-6);
}

// Projects the point onto the line and clamps the position t to 0..1, so beyond an end the
// distance is taken to the end point itself. For a segment from (0, 0) to (100000, 0), the point
// (-10000, 0) gives t = -0.1, clamped to 0, and a distance of 10000.
double DistanceToSegment(double px, double py, double x1, double y1, double x2, double y2)
{
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  // A segment of zero length would divide by zero; t = 0 measures to its one point instead.
  double t = len2 == 0 ? 0 : ((px - x1) * dx + (py - y1) * dy) / len2;
  t = std::fmax(0.0, std::fmin(1.0, t));
  return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

// Compares without a tolerance, so a conversion that turns or recomputes its source element fails
// even on a rounding difference. Names and width are not compared.
void ExpectSameGeometry(const TOutlineObject& A, const TOutlineObject& B)
{
  EXPECT_EQ(A.Element, B.Element);
  EXPECT_EQ(A.X1, B.X1);
  EXPECT_EQ(A.Y1, B.Y1);
  EXPECT_EQ(A.X2, B.X2);
  EXPECT_EQ(A.Y2, B.Y2);
  EXPECT_EQ(A.xc, B.xc);
  EXPECT_EQ(A.yc, B.yc);
  EXPECT_EQ(A.Rad, B.Rad);
  EXPECT_EQ(A.StartAngle, B.StartAngle);
  EXPECT_EQ(A.EndAngle, B.EndAngle);
  EXPECT_EQ(A.IsCW, B.IsCW);
}

struct TLineCase
{
  const char* Name;
  double X1, Y1, X2, Y2;
};

TEST(ElementPolygon, WideLineIsOneClosedPolygonOfTenLinesWithEndCornersOnTheHalfCircle)
{
  const double W = 20000.0;
  const TLineCase Cases[] = {{"horizontal", 0, 0, 100000, 0},
                             {"leftward", 50000, 7000, -30000, 7000},
                             {"diagonal", 0, 0, 30000, 40000},
                             {"vertical (gradient 999999)", 5000, 0, 5000, 80000}};
  for (const TLineCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    const TOutlineObject Line = WideLine(C.X1, C.Y1, C.X2, C.Y2, W);
    const TOutlineObject Before = Line;
    TOutlineLists List;
    EXPECT_TRUE(Line.ElementToPolygon(1000.0, List));
    // ASSERT, because First() is dereferenced next and an empty list has nothing to give.
    ASSERT_EQ(List.Count(), 1);
    const auto& P = *List.First();
    EXPECT_EQ(P.Count(), 10);
    EXPECT_TRUE(P.ContainsLinesOnly());
    EXPECT_TRUE(IsClosedChain(P, 1e-6));
    EXPECT_EQ(P.ListName, "TOP_Line_with_Error");
    EXPECT_EQ(P.ListNetName, "GND");
    // Every corner lies W/2 from the line: on its sides or on the half circles of its ends.
    int OnEnds = 0;
    for (const auto& Obj : P)
    {
      EXPECT_NEAR(DistanceToSegment(Obj->X1, Obj->Y1, C.X1, C.Y1, C.X2, C.Y2), W / 2.0, 1.0);
      const double dStart = std::hypot(Obj->X1 - C.X1, Obj->Y1 - C.Y1);
      const double dEnd = std::hypot(Obj->X1 - C.X2, Obj->Y1 - C.Y2);
      // The distance check above would accept a corner halfway along a side; this one does not. On
      // the horizontal line (50000, 10000) is 10000 from the segment but about 50990 from both
      // ends, while (0, 10000), where side and half circle meet, counts.
      if (std::fabs(dStart - W / 2.0) < 1.0 || std::fabs(dEnd - W / 2.0) < 1.0)
        ++OnEnds;
    }
    EXPECT_EQ(OnEnds, 10) << "all ten corners lie on the two end half circles";
    ExpectSameGeometry(Line, Before);
  }
}

TEST(ElementPolygon, ZeroWidthLineAddsNothingAndFailsItsListSayingWhy)
{
  const TOutlineObject Line = WideLine(0, 0, 1000, 0, 0.0);
  TOutlineLists List;
  EXPECT_FALSE(Line.ElementToPolygon(1000.0, List));
  EXPECT_EQ(List.Count(), 0) << "no empty list for the clipping to trip over";
  TBoardOutlineObjectList Track;
  // ElementToPolygon reports just false. The reason appears in the comment of the source list, so
  // the same line is converted once more through a list.
  Track.AddFromRecord(Line);
  EXPECT_FALSE(Track.ElementsToPolygons(1000.0, List));
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(Track.ListComment, "Zero width line cannot be expanded");
}

// Both groups leave List empty, so the return value alone tells an element that is skipped from
// one that cannot be converted.
TEST(ElementPolygon, TextAddsNothingAndSucceedsUnsupportedKindsAddNothingAndFail)
{
  struct TKindCase
  {
    const char* Name;
    TElementType Kind;
    bool Result;
  };
  const TKindCase Cases[] = {{"text", etText, true},
                             {"hole", etHole, false},
                             {"square", etSquare, false},
                             {"slot", etSlot, false},
                             {"octagon", etOctagonalPad, false},
                             {"cylinder", etCylinder, false},
                             {"sphere", etSphere, false}};
  for (const TKindCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    TOutlineObject E(C.Kind, 0, 0, 100, 100, 50, 50, 50, 0, 0, false);
    E.WidthOrHeight = 100;
    TOutlineLists List;
    EXPECT_EQ(E.ElementToPolygon(1000.0, List), C.Result);
    EXPECT_EQ(List.Count(), 0);
  }
}

// Half the width equals the radius, so the inner edge has radius 10000 - 10000 = 0 and shrinks to
// the centre. The polygon then has four corners on the outer edge, at 0, 30, 60 and 90 degrees,
// plus the centre: five corners and five lines.
TEST(ElementPolygon, WideArcWhoseHalfWidthReachesTheCentreIsOneSector)
{
  for (bool CW : {false, true})
  {
    SCOPED_TRACE(CW ? "clockwise" : "counter-clockwise");
    TOutlineObject Arc = WideArc(10000.0, 0.0, 90.0, 20000.0);
    if (CW)
      Arc.ReversePoints();
    // Copied after ReversePoints, since the comparison at the end is about what the conversion
    // changes, not about the turn made here.
    const TOutlineObject Before = Arc;
    TOutlineLists List;
    EXPECT_TRUE(Arc.ElementToPolygon(1000.0, List));
    ASSERT_EQ(List.Count(), 1);
    const auto& S = *List.First();
    EXPECT_EQ(S.ListName, "BOTTOM_Arc_with_Error");
    EXPECT_TRUE(S.ContainsLinesOnly());
    EXPECT_TRUE(IsClosedChain(S, 1e-6));
    EXPECT_EQ(S.Count(), 5) << "three strokes of 30 degrees and two radii";
    int AtCentre = 0;
    for (const auto& Obj : S)
    {
      const double r = std::hypot(Obj->X1 - Arc.xc, Obj->Y1 - Arc.yc);
      if (r < 1e-6)
        ++AtCentre;
      else
        EXPECT_NEAR(r, 20000.0, 1e-6) << "the outer edge has radius Rad + W/2";
    }
    EXPECT_EQ(AtCentre, 1) << "a sector, not an annulus";
    ExpectSameGeometry(Arc, Before);
  }
}

// Here the inner radius is 100000 - 10000 = 90000, so the arc does not collapse to a sector. Its
// three strokes become separate polygons of ten lines, the same count as for a wide line, and List
// holds three entries instead of one.
TEST(ElementPolygon, NarrowArcWidensEachStrokeAndLeavesTheArcUnchanged)
{
  for (bool CW : {false, true})
  {
    SCOPED_TRACE(CW ? "clockwise" : "counter-clockwise");
    TOutlineObject Arc = WideArc(100000.0, 0.0, 90.0, 20000.0);
    if (CW)
      Arc.ReversePoints();
    const TOutlineObject Before = Arc;
    TOutlineLists List;
    EXPECT_TRUE(Arc.ElementToPolygon(1000.0, List));
    ASSERT_EQ(List.Count(), 3) << "90 degrees in strokes of 30";
    for (const auto& P : List)
    {
      EXPECT_EQ(P->Count(), 10);
      EXPECT_TRUE(IsClosedChain(*P, 1e-6));
    }
    ExpectSameGeometry(Arc, Before);
  }
}

TEST(ElementPolygon, CirclesAndCircularPadsBecomeTwelveSidedPolygons)
{
  TOutlineObject Circle(etCircle, 0, 0, 0, 0, 500, 500, 1000, 0, 360, false);
  TOutlineObject Pad = Circle;
  Pad.Element = etCircularPad;
  Pad.StartAngle = Pad.EndAngle = 0.0; // a pad record carries centre and radius only
  for (const TOutlineObject* E : {&Circle, &Pad})
  {
    SCOPED_TRACE(E->Element == etCircle ? "circle" : "circular pad");
    TOutlineLists List;
    EXPECT_TRUE(E->ElementToPolygon(1000.0, List));
    ASSERT_EQ(List.Count(), 1);
    // Twelve sides are 360 degrees in steps of 30. The pad has to reach the same count although
    // its angles run from 0 to 0, so its sweep cannot be taken from them.
    EXPECT_EQ(List.First()->Count(), 12);
    for (const auto& Obj : *List.First())
      EXPECT_NEAR(std::hypot(Obj->X1 - 500, Obj->Y1 - 500), 1000.0, 1e-6);
    if (E == &Pad)
    {
      // The name is matched letter for letter, so this spelling has to stay in step with the one
      // the conversion writes.
      EXPECT_EQ(List.First()->ListName, "Circlular_Pad_With_Error");
    }
  }
}

TEST(ElementPolygon, PadsBecomeTheirOutlines)
{
  TOutlineObject Rect(etRectangularPad, 0, 0, 0, 0, 100, 200, 50, 0, 0, false);
  Rect.WidthOrHeight = 300;
  TOutlineLists List;
  EXPECT_TRUE(Rect.ElementToPolygon(1000.0, List));
  ASSERT_EQ(List.Count(), 1);
  // Centre (100, 200), width 300 and height 50 (in Rad) give X from 100 - 150 to 100 + 150 and Y
  // from 200 - 25 to 200 + 25.
  EXPECT_EQ(Normalised(*List.First()), RingOf({{-50, 175}, {250, 175}, {250, 225}, {-50, 225}}));

  TOutlineObject Oval(etOval, 0, 0, 0, 0, 0, 0, 100000, 0, 0, false);
  Oval.WidthOrHeight = 300000;
  TOutlineObject Rounded(etRoundedRectangle, 0, 0, 0, 0, 0, 0, 100000, 0, 0, false);
  Rounded.WidthOrHeight = 300000;
  Rounded.TextHeight = 20000;
  TOutlineObject Chamfered = Rounded;
  Chamfered.Element = etChampheredRectangle;
  struct TPadCase
  {
    const char* Name;
    const TOutlineObject* Pad;
    const char* ListName;
  };
  for (const TPadCase& C :
       {TPadCase{"oval", &Oval, "Oval_Pad_With_Error"},
        TPadCase{"rounded", &Rounded, "RoundedRectangle_Pad_With_Error"},
        TPadCase{"chamfered", &Chamfered, "ChampheredRectangle_Pad_With_Error"}})
  {
    SCOPED_TRACE(C.Name);
    TOutlineLists Out;
    EXPECT_TRUE(C.Pad->ElementToPolygon(1000.0, Out));
    ASSERT_EQ(Out.Count(), 1);
    const auto& L = *Out.First();
    EXPECT_EQ(L.ListName, C.ListName);
    EXPECT_TRUE(L.ContainsLinesOnly()) << "arcs are stroked";
    EXPECT_TRUE(IsClosedChain(L, 1e-6));
    // Stroking must not shorten the pad: the oval meets these bounds only if its stroked ends
    // still reach x = -150000 and x = 150000.
    ExpectCentredBounds(L, 150000, 50000);
  }
}

TEST(ElementPolygon, RectanglesTurnAndChamferedCornersLieTheMarginOutside)
{
  // A rectangle element keeps its corners and turns by its start angle.
  TOutlineObject Rect(etRectangle, 0, 0, 200, 100, 0, 0, 0, 90, 0, false);
  TOutlineLists List;
  EXPECT_TRUE(Rect.ElementToPolygon(1000.0, List));
  ASSERT_EQ(List.Count(), 1);
  TBoardOutlineObjectList Expected;
  // The expected ring is made from the same corners and angle, so the test holds the two ways of
  // turning a rectangle to one pivot rather than to written-out coordinates.
  Expected.AddRectangleAsLines(0, 0, 200, 100, 90);
  EXPECT_EQ(Normalised(*List.First()), Normalised(Expected));

  // Chamfered pad 300000 x 100000, chamfer 20000, margin 1000 (held in EndAngle).
  const TOutlineObject Pad = CornerPadWithMargin(etChampheredRectangle);
  TOutlineLists Out;
  EXPECT_TRUE(Pad.ElementToPolygon(1000.0, Out));
  ASSERT_EQ(Out.Count(), 1);
  // The margin moves the sides out to 150000 + 1000 and 50000 + 1000, but the chamfers still begin
  // at the nominal 150000 - 20000 = 130000 and 50000 - 20000 = 30000. Each chamfer therefore spans
  // 21000 in X and in Y.
  EXPECT_EQ(Normalised(*Out.First()), RingOf({{130000, 51000},
                                              {-130000, 51000},
                                              {-151000, 30000},
                                              {-151000, -30000},
                                              {-130000, -51000},
                                              {130000, -51000},
                                              {151000, -30000},
                                              {151000, 30000}}));
}

TEST(ElementPolygon, RoundedRectangleWithMarginIsOneClosedShape)
{
  // 300000 x 100000, corner radius 20000, margin 1000: the sides lie 1000 outside, and each corner
  // is an arc of radius 21000 about the nominal corner centre that meets both of its sides.
  const TOutlineObject Pad = CornerPadWithMargin(etRoundedRectangle);
  TOutlineLists Out;
  EXPECT_TRUE(Pad.ElementToPolygon(1000.0, Out));
  ASSERT_EQ(Out.Count(), 1);
  const auto& L = *Out.First();
  EXPECT_TRUE(IsClosedChain(L, 1e-6));
  ExpectCentredBounds(L, 151000, 51000);
  for (const auto& E : L)
  {
    // Picks the points that lie past the ends of both neighbouring sides, and fabs folds the four
    // corners onto one. The point (148187, 40500) is 18187 and 10500 from the corner centre
    // (130000, 30000), which gives a radius of 21000.
    if (std::fabs(E->X1) > 130000 + 1e-6 && std::fabs(E->Y1) > 30000 + 1e-6)
    {
      EXPECT_NEAR(std::hypot(std::fabs(E->X1) - 130000, std::fabs(E->Y1) - 30000), 21000, 1e-6);
    }
  }

  // Chained at a tolerance far below the margin, it is one shape with no gap errors.
  TBoardOutlineObjectList Copy;
  Copy.AddDataFromList(L);
  TOutlineLists Shapes;
  // Arcs left at the nominal radius of 20000 would miss the moved sides by 1000, a gap that a
  // tolerance of 1 cannot bridge. The joints would then show up as further shapes or as a gap
  // list.
  EXPECT_TRUE(Copy.CreateShapesWithErrorList(1.0, Shapes));
  ASSERT_EQ(Shapes.Count(), 1);
  EXPECT_NE(Shapes.First()->ListName, "GapErrors");
  EXPECT_EQ(Shapes.First()->Count(), L.Count());
}

TEST(ElementPolygon, ListStopsAtTheFirstElementThatFails)
{
  TBoardOutlineObjectList L;
  L.ListName = "Top Layer";
  L.AddFromRecord(WideLine(0, 0, 100000, 0, 20000));
  L.AddHole(0, 0, 500, true, htIdfPin);
  L.AddFromRecord(WideLine(0, 50000, 100000, 50000, 20000));
  TOutlineLists List;
  EXPECT_FALSE(L.ElementsToPolygons(1000.0, List));
  EXPECT_EQ(List.Count(), 1) << "the first line's polygon stays, the last line is not visited";
  // WideLine had set TOP, so the list's own name was written here during the conversion. The third
  // element still has TOP because the loop ended at the hole.
  EXPECT_EQ(L.GetRecord(0)->LayerName, "Top Layer");
  EXPECT_EQ(L.GetRecord(1)->LayerName, "Top Layer");
  EXPECT_EQ(L.GetRecord(2)->LayerName, "TOP");
  // The polygon carries the new layer name, so the name has to be written to the element before
  // its polygon is made.
  EXPECT_EQ(List.First()->ListName, "Top Layer_Line_with_Error");
}
} // namespace
