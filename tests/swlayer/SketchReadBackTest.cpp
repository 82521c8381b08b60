// Tests of the sketch and pattern read-back into outline lists.
#include "swlayer/SketchReadBack.h"

#include "geometry/MathUtils.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/rtl/Rounding.h"
#include "tests/swlayer/SwLayerFixture.h"

#include <cmath>
#include <set>

namespace
{

constexpr double cEps = 1e-9;

class SketchReadBackTest : public TSwLayerTest
{
protected:
  /// A sketch on the front plane drawn by aDraw, closed again.
  std::shared_ptr<ISketch> FrontSketch(const std::function<void(TSwPartBuilder&)>& aDraw)
  {
    auto Part = NewPart();
    TSwPartBuilder B(Part);
    B.SketchOn("Front Plane");
    aDraw(B);
    auto Feature = B.CloseSketch();
    // A sketch that could not be closed gives null here, which the caller has to check before
    // reading from it.
    return Feature ? std::dynamic_pointer_cast<ISketch>(Feature->GetSpecificFeature2()) : nullptr;
  }

  /// A 3.2 mm board on the front plane, its top face at z 0.0032, with a cut of a 3 mm circle at
  /// (0.01, 0.01) 1.6 mm deep into it from the top, red with transparency 0.2.
  std::shared_ptr<IFeature> HoleCut(TSwPartBuilder& B)
  {
    B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
    auto Board = B.Extrude(0.0032);
    // The circle is drawn on the face looking along +z, so the cut runs down from z 0.0032 and
    // ends at 0.0032 - 0.0016 = 0.0016. The box and offset tests rely on this value.
    B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Circle(0.01, 0.01, 0.0015);
    auto Cut = B.Cut(0.0016);
    if (Cut)
      Cut->SetMaterialPropertyValues2({1, 0, 0, 1, 1, 0.5, 0.3, 0.2, 0}, 1, {});
    return Cut;
  }
};

TEST_F(SketchReadBackTest, LinesOfTheProfileOnly)
{
  auto Sketch = FrontSketch(
      [](TSwPartBuilder& B)
      {
        B.Line(0.001, 0.002, 0.003, 0.004);
        // A construction line lies in the same sketch as the profile line, so a count of 1 below
        // shows that it was left out.
        auto Construction = B.Sketches->CreateLine(0, 0, 0, 0.01, 0, 0);
        Construction->SetConstructionGeometry(true);
      });
  ASSERT_TRUE(Sketch);
  TBoardOutlineObjectList List;
  GetSketchLines(Sketch, List);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(List[0]->Element, etLine);
  EXPECT_EQ(List[0]->X1, 0.001);
  EXPECT_EQ(List[0]->Y1, 0.002);
  EXPECT_EQ(List[0]->X2, 0.003);
  EXPECT_EQ(List[0]->Y2, 0.004);
  EXPECT_FALSE(List[0]->IsCW);

  auto OnlyConstruction =
      FrontSketch([](TSwPartBuilder& B)
                  { B.Sketches->CreateLine(0, 0, 0, 0.01, 0, 0)->SetConstructionGeometry(true); });
  TBoardOutlineObjectList None;
  GetSketchLines(OnlyConstruction, None);
  EXPECT_EQ(None.Count(), 0);
}

TEST_F(SketchReadBackTest, ArcsCirclesAndPads)
{
  // One arc given by centre, start, end and direction, with the element kind and the angles in
  // degrees that reading it must give.
  struct TCase
  {
    const char* Name;
    double XC, YC, X1, Y1, X2, Y2;
    int Direction;
    bool PadMode;
    TElementType Element;
    double StartAngle, EndAngle;
  };
  // In the first row the start lies 0.005 to the right of the centre, at 0 degrees, and the end
  // 0.005 above it, at 90. The clockwise row has the same points, but its angles come out as 90
  // and 0, so the element still runs counter-clockwise and IsCW stays false. Only an arc whose
  // start and end coincide becomes a circle or, in pad mode, a pad.
  const TCase Cases[] = {
      {"counter-clockwise quarter", 0.01, 0.01, 0.015, 0.01, 0.01, 0.015, 1, false, etArc, 0, 90},
      {"clockwise: angles exchanged", 0.01, 0.01, 0.015, 0.01, 0.01, 0.015, -1, false, etArc, 90,
       0},
      {"start on end: circle", 0.01, 0.01, 0.01, 0.013, 0.01, 0.013, 1, false, etCircle, 0, 360},
      {"start on end: pad", 0.01, 0.01, 0.01, 0.013, 0.01, 0.013, -1, true, etCircularPad, 0, 360},
      {"arc in pad mode stays an arc", 0.01, 0.01, 0.015, 0.01, 0.005, 0.01, 1, true, etArc, 0,
       180},
  };
  for (const TCase& C : Cases)
  {
    auto Sketch = FrontSketch([&](TSwPartBuilder& B)
                              { B.Arc(C.XC, C.YC, C.X1, C.Y1, C.X2, C.Y2, C.Direction); });
    TBoardOutlineObjectList List;
    GetSketchArcs(Sketch, C.PadMode, List);
    ASSERT_EQ(List.Count(), 1) << C.Name;
    const TOutlineObject& E = *List[0];
    EXPECT_EQ(E.Element, C.Element) << C.Name;
    EXPECT_EQ(E.xc, C.XC) << C.Name;
    EXPECT_EQ(E.yc, C.YC) << C.Name;
    // The expected radius is the distance from centre to start, for example hypot(0, 0.003) =
    // 0.003 for the closed arcs.
    EXPECT_NEAR(E.Rad, std::hypot(C.X1 - C.XC, C.Y1 - C.YC), cEps) << C.Name;
    EXPECT_FALSE(E.IsCW) << C.Name;
    // For pads the angles are not compared; the case table's 0 and 360 are only placeholders
    // there.
    if (C.Element != etCircularPad)
    {
      EXPECT_EQ(E.StartAngle, C.StartAngle) << C.Name;
      EXPECT_EQ(E.EndAngle, C.EndAngle) << C.Name;
    }
  }

  // A circle drawn as such, not as an arc ending on its start, must be read the same way; one
  // sketch is read in both modes.
  auto WithCircle = FrontSketch([](TSwPartBuilder& B) { B.Circle(0.02, 0.03, 0.004); });
  TBoardOutlineObjectList Circles, Pads;
  GetSketchArcs(WithCircle, false, Circles);
  GetSketchArcs(WithCircle, true, Pads);
  ASSERT_EQ(Circles.Count(), 1);
  EXPECT_EQ(Circles[0]->Element, etCircle);
  EXPECT_NEAR(Circles[0]->Rad, 0.004, cEps);
  ASSERT_EQ(Pads.Count(), 1);
  EXPECT_EQ(Pads[0]->Element, etCircularPad);
  EXPECT_NEAR(Pads[0]->Rad, 0.004, cEps);
  EXPECT_EQ(Pads[0]->xc, 0.02);
  EXPECT_EQ(Pads[0]->yc, 0.03);
}

TEST_F(SketchReadBackTest, SplinesBecomeLinesInBothForms)
{
  // Five points give four lines, each joining two neighbouring points.
  const std::vector<std::array<double, 2>> Points = {
      {0, 0}, {0.01, 0.002}, {0.02, 0.001}, {0.03, 0.004}, {0.04, 0}};
  auto Sketch = FrontSketch(
      [&](TSwPartBuilder& B)
      {
        B.Spline(Points);
        auto Construction = B.Sketches->CreateSpline({0, 0.01, 0, 0.01, 0.02, 0, 0.02, 0.01, 0});
        Construction->SetConstructionGeometry(true);
      });
  // Counting the line already in the list, the first form gives 1 + 4 + 2 = 7 entries, the 2
  // coming from the three-point construction spline. The other form leaves that spline out and
  // gives 5.
  for (const bool FirstForm : {true, false})
  {
    TBoardOutlineObjectList List;
    List.AddLine(1, 1, 2, 2); // appended to, not replaced
    AddSketchSegmentsToOutlineList(Sketch, FirstForm, List);
    // The first form carries no kind: the construction spline comes along.
    ASSERT_EQ(List.Count(), FirstForm ? 1 + 4 + 2 : 1 + 4) << FirstForm;
    for (int I = 0; I < 4; ++I)
    {
      const TOutlineObject& E = *List[I + 1];
      EXPECT_EQ(E.Element, etLine);
      EXPECT_EQ(E.X1, Points[I][0]);
      EXPECT_EQ(E.Y1, Points[I][1]);
      EXPECT_EQ(E.X2, Points[I + 1][0]);
      EXPECT_EQ(E.Y2, Points[I + 1][1]);
    }
  }
}

/// A 20 x 10 mm rectangle at (0.03, 0.02) with 2 mm rounded corners, counter-clockwise.
void RoundedRectangle(TSwPartBuilder& B)
{
  // Each piece starts where the one before it ends: the first line runs from x 0.032 to 0.048 at y
  // 0.02, and its arc about (0.048, 0.022) ends at (0.05, 0.022). The last arc returns to (0.032,
  // 0.02), so the eight pieces form one closed loop.
  const double X0 = 0.03, Y0 = 0.02, X1 = 0.05, Y1 = 0.03, R = 0.002;
  B.Line(X0 + R, Y0, X1 - R, Y0).Arc(X1 - R, Y0 + R, X1 - R, Y0, X1, Y0 + R, 1);
  B.Line(X1, Y0 + R, X1, Y1 - R).Arc(X1 - R, Y1 - R, X1, Y1 - R, X1 - R, Y1, 1);
  B.Line(X1 - R, Y1, X0 + R, Y1).Arc(X0 + R, Y1 - R, X0 + R, Y1, X0, Y1 - R, 1);
  B.Line(X0, Y1 - R, X0, Y0 + R).Arc(X0 + R, Y0 + R, X0, Y0 + R, X0 + R, Y0, 1);
}

using TPoint = std::pair<double, double>;

/// The end points of a sketch's lines and arcs, in sketch axes, times aSign.
std::multiset<TPoint> SketchEnds(const std::shared_ptr<ISketch>& aSketch, double aSign)
{
  // A multiset, because in a closed outline every joint occurs twice, once for each piece that
  // meets there, and both must be counted.
  std::multiset<TPoint> Ends;
  // Rounding to nine decimals lets the sets be compared exactly in spite of floating-point noise.
  auto Round = [&](double V) { return std::round(V * aSign * 1e9) / 1e9; };
  for (const auto& S : aSketch->GetSketchSegments())
  {
    std::shared_ptr<ISketchPoint> A, B;
    // The sketch may hold lines and arcs only; another kind of segment would leave A and B null
    // for the reads below.
    if (auto L = std::dynamic_pointer_cast<ISketchLine>(S))
      A = L->GetStartPoint2(), B = L->GetEndPoint2();
    else if (auto Arc = std::dynamic_pointer_cast<ISketchArc>(S))
      A = Arc->GetStartPoint2(), B = Arc->GetEndPoint2();
    Ends.insert({Round(A->X()), Round(A->Y())});
    Ends.insert({Round(B->X()), Round(B->Y())});
  }
  return Ends;
}

TEST_F(SketchReadBackTest, RoundedOutlineClosesOnEitherFaceOfTheBoard)
{
  // Both faces are tried because a sketch on the face looking along -z has its axes turned against
  // the outline's, which the sign of -1 expresses.
  for (const double Normal : {-1.0, 1.0})
  {
    auto Part = NewPart();
    TSwPartBuilder B(Part);
    auto BoardFeature = Board(B);
    B.SketchOn(FaceWithNormal(BoardFeature, 0, 0, Normal));
    RoundedRectangle(B);
    auto Feature = B.CloseSketch();
    auto Sketch = std::dynamic_pointer_cast<ISketch>(Feature->GetSpecificFeature2());
    ASSERT_TRUE(Sketch);
    const int Sign = GetSketchAxisSign(Sketch);
    EXPECT_EQ(Sign, Normal < 0 ? -1 : 1);

    TBoardOutlineObjectList List;
    ASSERT_TRUE(ReadSketchLinesAndArcs(Sketch, false, List));
    // Four sides and four corner arcs.
    ASSERT_EQ(List.Count(), 8);
    std::multiset<TPoint> Ends;
    auto Round = [](double V) { return std::round(V * 1e9) / 1e9; };
    for (const auto& E : List)
    {
      Ends.insert({Round(E->X1), Round(E->Y1)});
      Ends.insert({Round(E->X2), Round(E->Y2)});
      if (E->Element != etArc)
        continue;
      // An arc's angles say where its ends are.
      const double S = E->StartAngle * M_PI / 180, T = E->EndAngle * M_PI / 180;
      // With S and T in radians, centre plus radius times (cos, sin) must land on the stored ends.
      // This fails if the sign is applied to the points but not to the angles.
      EXPECT_NEAR(E->xc + E->Rad * std::cos(S), E->X1, 1e-9) << Normal;
      EXPECT_NEAR(E->yc + E->Rad * std::sin(S), E->Y1, 1e-9) << Normal;
      EXPECT_NEAR(E->xc + E->Rad * std::cos(T), E->X2, 1e-9) << Normal;
      EXPECT_NEAR(E->yc + E->Rad * std::sin(T), E->Y2, 1e-9) << Normal;
      // The start angle is kept within 0 up to but not including 360, also after the turn for the
      // lower face.
      EXPECT_GE(E->StartAngle, 0);
      EXPECT_LT(E->StartAngle, 360);
    }
    // The sketch's own ends, with x and y both multiplied by the sign, must be exactly the ends
    // that were read.
    EXPECT_EQ(Ends, SketchEnds(Sketch, Sign)) << Normal;

    // The list serves as both source and target. Joining with a tolerance of 1e-5 must find one
    // loop and neither drop nor add a piece.
    ASSERT_TRUE(List.MakeListWithTolerance(List, 1e-5, 1e-5)) << Normal;
    EXPECT_EQ(List.CountLoops(), 1) << Normal;
    EXPECT_EQ(List.Count(), 8) << Normal;
  }
}

TEST_F(SketchReadBackTest, AnExceptionKeepsTheLinesReadAndAnswersFalse)
{
  auto Sketch = FrontSketch(
      [](TSwPartBuilder& B)
      {
        B.Rectangle(0, 0, 0.01, 0.01);
        B.Circle(0.005, 0.005, 0.001);
      });
  // The failure is armed for the first arc read. The lines are read before the arcs, so the four
  // sides of the rectangle are already in the list and only the circle is missing.
  Sw()->CallLog.Arm("ISketch.GetArcs2", 1, sfException);
  TBoardOutlineObjectList List;
  EXPECT_FALSE(ReadSketchLinesAndArcs(Sketch, false, List));
  EXPECT_EQ(List.Count(), 4);
  for (const auto& E : List)
    EXPECT_EQ(E->Element, etLine);

  // The readers themselves let it pass.
  Sw()->CallLog.Arm("ISketch.GetLines2", 1, sfException);
  TBoardOutlineObjectList Other;
  EXPECT_THROW(GetSketchLines(Sketch, Other), ESwError);
}

TEST_F(SketchReadBackTest, SeedFeatureOutlineCarriesTheFeaturesValues)
{
  auto Part = NewPart();
  TSwPartBuilder B(Part);
  auto Cut = HoleCut(B);
  ASSERT_TRUE(Cut);
  TBoardOutlineObjectList List;
  ASSERT_TRUE(ReadSeedFeatureOutline(Cut, List));
  ASSERT_EQ(List.Count(), 1);
  // The seed is read in pad mode, so the cut's circle arrives as a pad and not as etCircle.
  EXPECT_EQ(List[0]->Element, etCircularPad);
  EXPECT_NEAR(List[0]->Rad, 0.0015, cEps);
  EXPECT_NEAR(List[0]->xc, 0.01, cEps);
  EXPECT_NEAR(List[0]->yc, 0.01, cEps);
  // The body height is the depth of the cut, while the offset is the lowest z it reaches, 0.0032 -
  // 0.0016. With this board both happen to be 0.0016.
  EXPECT_DOUBLE_EQ(List.BodyHeight, 0.0016);
  EXPECT_NEAR(List.offset, 0.0016, cEps);
  // Red sits in the lowest byte of the colour, so the RGB values 1, 0, 0 become 0x0000FF.
  EXPECT_EQ(List.Colour, 0x0000FF);
  EXPECT_DOUBLE_EQ(List.Opacity, 0.2);

  // A feature without a sketch.
  TBoardOutlineObjectList None;
  EXPECT_FALSE(ReadSeedFeatureOutline(B.Feature("Front Plane"), None));
  EXPECT_EQ(None.Count(), 0);
}

TEST_F(SketchReadBackTest, BoxMinimum)
{
  auto Part = NewPart();
  TSwPartBuilder B(Part);
  auto Cut = HoleCut(B);
  // With true the minimum is taken along z, where the cut ends at 0.0016. With false it is taken
  // in the plane of the board: 0.01 - 0.0015 = 0.0085, the same in x and y for this hole.
  EXPECT_NEAR(GetFeatureBoxMinimum(Cut, true), 0.0016, cEps);
  EXPECT_NEAR(GetFeatureBoxMinimum(Cut, false), 0.0085, cEps);
  // The board's box starts at 0 within the tolerance.
  EXPECT_EQ(GetFeatureBoxMinimum(B.Feature("Boss-Extrude1"), true), 0.0);
  // A missing feature and an empty box both answer -1, which sets them apart from the 0 of a box
  // that starts at the origin.
  EXPECT_EQ(GetFeatureBoxMinimum(nullptr, true), -1);
  Sw()->CallLog.Arm("IFeature.GetBox", 1, sfEmpty);
  EXPECT_EQ(GetFeatureBoxMinimum(Cut, true), -1);
}

TEST_F(SketchReadBackTest, PointDistanceOfFourValues)
{
  // The values are x and y of the first point, then of the second: differences of 3 and 4 give 5.
  EXPECT_DOUBLE_EQ(PointDistance(1, 2, 4, 6), 5);
  EXPECT_DOUBLE_EQ(PointDistance(4, 6, 1, 2), 5);
  EXPECT_DOUBLE_EQ(PointDistance(-1, -1, -1, -1), 0);
}

TEST_F(SketchReadBackTest, LinearPatternInstances)
{
  using TDir = TSwPartBuilder::TPatternDirection;
  // The offsets include the seed itself at (0, 0) and form a multiset, since several instances may
  // fall on the same spot.
  struct TCase
  {
    const char* Name;
    int AxisKind1;
    bool Reverse;
    bool SeedOnly;
    std::multiset<TPoint> Offsets; // from the seed, (x, y)
  };
  // The first direction is (0, 1, 0) with 3 instances 0.01 apart, the second (-1, 0, 0) with 2
  // instances 0.02 apart, so a full pattern has 3 * 2 = 6. Reversed offsets follow the vectors and
  // the others go against them. With a first axis that is no edge all six stay on the seed, the
  // second direction included. Seed only repeats just the seed along the second direction, which
  // gives 3 + 1 = 4.
  const TCase Cases[] = {
      {"reversed",
       1,
       true,
       false,
       {{0, 0}, {0, 0.01}, {0, 0.02}, {-0.02, 0}, {-0.02, 0.01}, {-0.02, 0.02}}},
      {"not reversed",
       1,
       false,
       false,
       {{0, 0}, {0, -0.01}, {0, -0.02}, {0.02, 0}, {0.02, -0.01}, {0.02, -0.02}}},
      {"first axis not an edge", 2, true, false, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"seed only", 1, true, true, {{0, 0}, {0, 0.01}, {0, 0.02}, {-0.02, 0}}},
  };
  for (const TCase& C : Cases)
  {
    // A new part for each case, so that no feature of an earlier case can affect the result.
    auto Part = NewPart();
    TSwPartBuilder B(Part);
    auto Cut = HoleCut(B);
    TDir D1, D2;
    // Only the first direction's axis kind changes with the case; the second keeps its default.
    D1.AxisKind = C.AxisKind1;
    D1.Vector = {0, 1, 0};
    D1.Spacing = 0.01;
    D1.Count = 3;
    D1.Reverse = C.Reverse;
    D2.Vector = {-1, 0, 0};
    D2.Spacing = 0.02;
    D2.Count = 2;
    D2.Reverse = C.Reverse;
    auto Pattern = B.LinearPattern({Cut}, D1, D2, C.SeedOnly);
    ASSERT_TRUE(Pattern) << C.Name;

    TOutlineLists Outlines;
    Outlines.Add(std::make_shared<TBoardOutlineObjectList>()); // appended to
    TSwInterfaceList Features;
    ASSERT_TRUE(GetLinearPatternOutlines(Part, Pattern, Outlines, Features)) << C.Name;
    ASSERT_EQ(Outlines.Count(), 2) << C.Name;
    ASSERT_EQ(Features.size(), 1u) << C.Name;
    // The seed must come back as the very same object; the cast only brings both pointers to one
    // type.
    EXPECT_EQ(Features[0], std::static_pointer_cast<ISwDispatch>(Cut)) << C.Name;
    TBoardOutlineObjectList& Result = *Outlines[1];
    // Each hole counts as a loop of its own, even when all six lie on one point.
    EXPECT_EQ(Result.CountLoops(), static_cast<int>(C.Offsets.size())) << C.Name;
    std::multiset<TPoint> Got;
    for (const auto& E : Result)
    {
      EXPECT_EQ(E->Element, etCircularPad) << C.Name;
      EXPECT_NEAR(E->Rad, 0.0015, cEps) << C.Name;
      // Taking off the seed's centre (0.01, 0.01) leaves the offset, rounded so that it can be
      // compared exactly.
      Got.insert({std::round((E->xc - 0.01) * 1e9) / 1e9, std::round((E->yc - 0.01) * 1e9) / 1e9});
    }
    EXPECT_EQ(Got, C.Offsets) << C.Name;
    EXPECT_DOUBLE_EQ(Result.BodyHeight, 0.0016) << C.Name;
  }
}

TEST_F(SketchReadBackTest, PatternsThatGiveNothing)
{
  auto Part = NewPart();
  TSwPartBuilder B(Part);
  auto Cut = HoleCut(B);
  TSwPartBuilder::TPatternDirection D1, D2;
  D1.Spacing = 0.01;
  D1.Count = 3;
  // The pattern is built while its seed still exists; the seed is removed only for the last call.
  auto Pattern = B.LinearPattern({Cut}, D1, D2);
  TOutlineLists Outlines;
  TSwInterfaceList Features;
  // No pattern, or a feature that is no linear pattern.
  EXPECT_FALSE(GetLinearPatternOutlines(Part, nullptr, Outlines, Features));
  EXPECT_FALSE(GetLinearPatternOutlines(Part, Cut, Outlines, Features));
  // The seed gone from the document.
  auto Model = std::dynamic_pointer_cast<TSimSwModel>(Part);
  Model->Remove(std::dynamic_pointer_cast<TSimSwFeature>(Cut).get());
  EXPECT_FALSE(GetLinearPatternOutlines(Part, Pattern, Outlines, Features));
  // After three failed calls both outputs are still empty, so a failure leaves no partial list
  // behind.
  EXPECT_EQ(Outlines.Count(), 0);
  EXPECT_TRUE(Features.empty());
}

} // namespace
