// Tests of the sketch writer: entities by kind, the two arc conventions, the count line, direct
// adding around an exception, gap closing, and the round trip of arcs through every sketch plane.
#include "core/FontUtils.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/SketchPartFixture.h"

#include <cmath>
#include <numbers>

namespace
{

// Feeds hand-made outline lists to the link's sketch methods against the substitute CAD program
// and checks what comes back. The drawing tests open a sketch, pass a list to the link, then read
// the sketch's segments, the count of logged CAD calls and the last line of the status or error
// report. The call log runs on through a whole test, so counts taken after a second pass include
// the first. Gap closing and the axis signs are called directly, without drawing. The last test
// builds whole boards and compares arc mid-points in model space with those worked out from the
// PCB data. Lengths are in metres.
class SketchWriterTest : public TSketchPartTest
{
protected:
  /// A sketch opened on the front plane.
  std::shared_ptr<ISketch> OpenSketch()
  {
    // The builder is a temporary and is gone after this statement; the sketch it opened stays
    // active in the document, which is where the next line fetches it.
    TSwPartBuilder(Part).SketchOn("Front Plane");
    return Part->SketchManager()->ActiveSketch();
  }
  static std::shared_ptr<TOutlineObject> Element(TElementType aKind, double x1, double y1,
                                                 double x2, double y2, double xc = 0, double yc = 0,
                                                 double r = 0, bool cw = false)
  {
    // Fields beyond these, such as StartAngle or the font data, are set by the tests on the
    // returned object.
    return TOutlineObject::Create(aKind, x1, y1, x2, y2, xc, yc, r, 0, 0, cw);
  }
  std::vector<int> ArcDirections(const std::shared_ptr<ISketch>& aSketch) const
  {
    std::vector<int> Directions;
    // A full circle is an ISketchArc too, so IsCircle must filter it out; otherwise circles drawn
    // for holes and cylinders would add directions of their own.
    for (const auto& Segment : aSketch->GetSketchSegments())
      if (const auto Arc = std::dynamic_pointer_cast<ISketchArc>(Segment); Arc && !Arc->IsCircle())
        Directions.push_back(Arc->GetRotationDir());
    return Directions;
  }
  int Count(const std::string& aCall) const { return Server->Running->CallLog.Count(aCall); }
};

// One list goes through both writers, because they differ: the same clockwise arc has direction 1
// from PlaceSketchElements and -1 from PlaceSketchElementsByKind, and each draws kinds that the
// other leaves out.
TEST_F(SketchWriterTest, ArcConventionsPadsAndRotatedRectangles)
{
  TBoardOutlineObjectList List;
  List.Add(Element(etArc, 0.01, 0, 0, 0.01, 0, 0, 0.01, true));
  List.Add(Element(etSquare, 0.02, 0.02, 0.03, 0.03));
  auto Tilted = Element(etRectangle, 0.04, 0.04, 0.05, 0.05, 0.05, 0.04);
  // Even an angle of 1e-12 counts as rotated: this rectangle must come out as a parallelogram and
  // not as a corner rectangle.
  Tilted->StartAngle = 1e-12;
  List.Add(Tilted);
  List.Add(Element(etOval, 0.06, 0.06, 0.07, 0.07));
  List.Add(Element(etCylinder, 0, 0, 0, 0, 0.08, 0.08, 0.001));

  auto Sketch = OpenSketch();
  Link->PlaceSketchElements(Part, List, true);
  EXPECT_EQ(ArcDirections(Sketch), (std::vector<int>{1}));
  EXPECT_EQ(Count("ISketchManager.CreateCornerRectangle"), 1); // the square
  EXPECT_EQ(Count("ISketchManager.CreateParallelogram"), 1);
  // The cylinder is in the list, but this writer draws no circle for it.
  EXPECT_EQ(Count("ISketchManager.CreateCircle"), 0);
  // Closes the first sketch, so the next OpenSketch starts an empty one and ArcDirections sees
  // only the second pass.
  Part->SketchManager()->InsertSketch(true);

  Sketch = OpenSketch();
  Link->PlaceSketchElementsByKind(Part, List, "Pads", 1, 1);
  EXPECT_EQ(ArcDirections(Sketch), (std::vector<int>{-1}));
  // The square is passed over, the rotated rectangle is a parallelogram, the cylinder a circle.
  EXPECT_EQ(Count("ISketchManager.CreateCornerRectangle"), 1);
  // Running totals over both passes: the parallelograms go from 1 to 2, while the corner
  // rectangles above stay at 1 because the square is not drawn again.
  EXPECT_EQ(Count("ISketchManager.CreateParallelogram"), 2);
  EXPECT_EQ(Count("ISketchManager.CreateCircle"), 1);
  // Five elements went in and three are counted: the cylinder as a circle and the tilted rectangle
  // as a rectangle. The square and the oval appear under no heading.
  EXPECT_EQ(Link->FStatusReportList->Last(),
            "Pads - Lines : 0, Arcs : 1, Circles : 1, Rectangles : 1");
  // Both switches must be back in their normal state after a pass, or later sketch work in the
  // document would run with direct adding on or with its entities hidden.
  EXPECT_FALSE(Part->SketchManager()->GetAddToDB());
  EXPECT_TRUE(Part->SketchManager()->GetDisplayWhenAdded());
}

TEST_F(SketchWriterTest, EmptyCaptionTakesTheTitleAndSignsMirrorTheCoordinates)
{
  TBoardOutlineObjectList List;
  for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
           {0, 0, 0.01, 0}, {0.01, 0, 0.01, 0.01}, {0.01, 0.01, 0, 0.01}, {0, 0.01, 0, 0}})
    List.Add(Element(etLine, x1, y1, x2, y2));
  List.Add(Element(etCircle, 0, 0, 0, 0, 0.02, 0.02, 0.001));
  // A hole is drawn and counted as a circle, so together with the circle above it makes the 2 in
  // the report.
  List.Add(Element(etHole, 0, 0, 0, 0, 0.03, 0.02, 0.001));
  List.Add(Element(etRectangle, 0.04, 0.04, 0.05, 0.05));
  const auto Sketch = OpenSketch();
  // The empty caption makes the report start with the document title, and the X multiplier of -1
  // mirrors the drawing about the Y axis.
  Link->PlaceSketchElementsByKind(Part, List, "", -1, 1);
  EXPECT_EQ(Link->FStatusReportList->Last(),
            Part->GetTitle() + " - Lines : 4, Arcs : 0, Circles : 2, Rectangles : 1");
  double MaxX = -1;
  for (const auto& Segment : SwProbe::SegmentsInModel(Sketch))
    MaxX = std::max({MaxX, Segment.Start[0], Segment.End[0]});
  // The list's X values run from 0 to 0.05, so mirrored they run from -0.05 to 0. The bound
  // includes 0 because the square has a side on the Y axis.
  EXPECT_LE(MaxX, 0.0);
}

// The two writers treat a failing CAD call differently: PlaceSketchElementsByKind catches it and
// reports it, PlaceSketchElements lets ESwError reach the caller. Both must still restore direct
// adding and display.
TEST_F(SketchWriterTest, DirectAddingRestoredAfterAnException)
{
  TBoardOutlineObjectList List;
  List.Add(Element(etLine, 0, 0, 0.01, 0));
  List.Add(Element(etCircle, 0, 0, 0, 0, 0.02, 0.02, 0.001));
  OpenSketch();
  // This fault is armed once and has to last for both passes; the EXPECT_THROW further down
  // depends on it as well.
  Sw()->CallLog.Arm("ISketchManager.CreateCircle", 1, sfException, 0, true);
  Link->PlaceSketchElementsByKind(Part, List, "Board", 1, 1);
  EXPECT_EQ(Link->FErrorReportList->Last(),
            "ISketchManager.CreateCircle failed while placing objects into SolidWorks");
  EXPECT_FALSE(Part->SketchManager()->GetAddToDB());
  EXPECT_TRUE(Part->SketchManager()->GetDisplayWhenAdded());

  Part->SketchManager()->SetAddToDB(false);
  EXPECT_THROW(Link->PlaceSketchElements(Part, List, true), ESwError);
  EXPECT_FALSE(Part->SketchManager()->GetAddToDB());
  EXPECT_TRUE(Part->SketchManager()->GetDisplayWhenAdded());
  const auto& Log = Sw()->CallLog.Log();
  // A final state of false would also hold if direct adding had never been used, so the log is
  // searched for the moment it was switched on.
  EXPECT_NE(std::find(Log.begin(), Log.end(), "ISketchManager.SetAddToDB true"), Log.end());
}

TEST_F(SketchWriterTest, GapClosingKeepsAListWithAnOpenChainWhole)
{
  TBoardOutlineObjectList Open;
  // An open chain first, then a closed square.
  Open.Add(Element(etLine, 0, 0, 0.01, 0));
  // The chain ends at (0.01, 0.01) and never returns to its start at (0, 0), which makes it the
  // one shape with a gap error in the report.
  Open.Add(Element(etLine, 0.01, 0, 0.01, 0.01));
  for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{{0.02, 0, 0.03, 0},
                                                                         {0.03, 0, 0.03, 0.01},
                                                                         {0.03, 0.01, 0.02, 0.01},
                                                                         {0.02, 0.01, 0.02, 0}})
    Open.Add(Element(etLine, x1, y1, x2, y2));
  EXPECT_FALSE(Link->CloseGapsBeforeSketch(Open));
  // All six lines remain, two of the open chain and four of the square: one open chain makes the
  // call return false without dropping anything.
  EXPECT_EQ(Open.Count(), 6);
  EXPECT_EQ(Link->FStatusReportList->Last(),
            "Extrusion may fail, # simple shapes with gap errors : 1");

  // A square drawn out of order is chained; other lists are left alone.
  TBoardOutlineObjectList Square;
  Square.Add(Element(etLine, 0, 0, 0.01, 0));
  // Out of order: the first line ends at (0.01, 0), but this one starts at (0.01, 0.01). The line
  // that continues the chain is added third.
  Square.Add(Element(etLine, 0.01, 0.01, 0, 0.01));
  Square.Add(Element(etLine, 0.01, 0, 0.01, 0.01));
  Square.Add(Element(etLine, 0, 0.01, 0, 0));
  EXPECT_TRUE(Link->CloseGapsBeforeSketch(Square));
  ASSERT_EQ(Square.Count(), 4);
  // After chaining, index 1 holds the line starting at (0.01, 0), which was added at index 2.
  EXPECT_EQ(Square.GetRecord(1)->X1, 0.01);
  EXPECT_EQ(Square.GetRecord(1)->Y1, 0);
  TBoardOutlineObjectList Mixed;
  Mixed.Add(Element(etCircle, 0, 0, 0, 0, 0.01, 0.01, 0.001));
  EXPECT_FALSE(Link->CloseGapsBeforeSketch(Mixed));
  TBoardOutlineObjectList None;
  // An empty list returns false, just as one holding only a circle does.
  EXPECT_FALSE(Link->CloseGapsBeforeSketch(None));
}

// Checks three sign methods against fixed rotations. The two top plane rows share one rotation and
// differ only in the orientation flag, which turns the cylinder's X sign from -1 to 1 and leaves
// the other signs alone.
TEST_F(SketchWriterTest, SignMultiplierTables)
{
  struct
  {
    const char* Name;
    TSwDoubles T;
    bool Front;
    // The expected results in the order of the calls below: the plain signs, then those for
    // spheres, then those for cylinders.
    int X, Y, SphereX, SphereY, CylinderX, CylinderY;
  } const cases[] = {{"front plane", {1, 0, 0, 0, 1, 0, 0, 0, 1}, true, 1, 1, 1, 1, 1, 1},
                     {"top plane", {1, 0, 0, 0, 0, 1, 0, -1, 0}, true, 1, 1, 1, 1, -1, -1},
                     {"top plane, classic", {1, 0, 0, 0, 0, 1, 0, -1, 0}, false, 1, 1, 1, 1, 1, -1},
                     {"flipped top", {-1, 0, 0, 0, 0, 1, 0, 1, 0}, true, -1, -1, 1, 1, 1, 1},
                     {"sphere", {1, 0, 0, 0, 0, 1, 0, 0, -1}, true, 1, 1, 1, -1, 1, 1},
                     {"right plane", {0, 0, 1, 0, 1, 0, -1, 0, 0}, false, 1, 1, 1, 1, 1, 1}};
  for (const auto& c : cases)
  {
    TSwDoubles T = c.T;
    // The table holds only the nine rotation numbers. A SolidWorks transform array has 16, so the
    // rest are filled with zeros, meaning no translation, and the scale at index 12 is then set to
    // 1.
    T.resize(16, 0);
    T[12] = 1;
    // A sketch stand-in whose transform is the case's.
    struct TFixed : ISketch
    {
      TSwDoubles A;
      std::shared_ptr<IMathUtility> M;
      std::vector<std::shared_ptr<ISketchSegment>> GetSketchSegments() override { return {}; }
      std::shared_ptr<IMathTransform> ModelToSketchTransform() override
      {
        return M->CreateTransform(A);
      }
      // From here on the overrides only satisfy the interface with null, zero or empty results. A
      // sign method that came to depend on one of them would need real data here.
      std::shared_ptr<ISwDispatch> GetReferenceEntity(int&) override { return nullptr; }
      int CheckFeatureUse(int) override { return 0; }
      std::shared_ptr<IFeature> GetFeature() override { return nullptr; }
      int GetLineCount() override { return 0; }
      TSwDoubles GetLines2() override { return {}; }
      int GetArcCount() override { return 0; }
      TSwDoubles GetArcs2() override { return {}; }
      int GetSplineCount() override { return 0; }
      TSwDoubles GetSplinePointData() override { return {}; }
      TSwDoubles GetSplineData() override { return {}; }
      int GetEllipseCount() override { return 0; }
      int GetParabolaCount() override { return 0; }
      int GetPolylineCount() override { return 0; }
    };
    auto Sketch = std::make_shared<TFixed>();
    Sketch->A = T;
    Sketch->M = Sw()->GetMathUtility();
    // The link is shared by all rows, so the flag has to be set anew for each one before the signs
    // are asked for.
    Link->FOrientationIsFront = c.Front;
    int x = 0, y = 0;
    Link->GetSketchAxisSigns(Sketch, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.X, c.Y)) << c.Name;
    Link->GetSphereSketchAxisSigns(Sketch, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.SphereX, c.SphereY)) << c.Name;
    Link->GetCylinderSketchAxisSigns(Sketch, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.CylinderX, c.CylinderY)) << c.Name;
  }
}

// Texts are placed along a construction line whose length and angle the test works out itself from
// the font metrics. A second pass then covers a refused text format.
TEST_F(SketchWriterTest, StrokeTextOfABottomListAtItsBaselineWithItsFormat)
{
  TBoardOutlineObjectList List;
  List.Top = false;
  auto Text = Element(etText, 0, 0, 0, 0, 0.01, 0.02);
  Text->Comment = "R12";
  Text->FontName = "Arial";
  Text->StartAngle = 30;
  // 60 mils at 10000 host units each and 2.54e-9 m per unit make 0.001524 m.
  Text->TextHeight = 60 * 10000 * 2.54e-9; // 60 mils
  Text->TextWidthFactor = 0.9;
  List.Add(Text);
  const auto Sketch = OpenSketch();
  Link->PlaceSketchElements(Part, List, true);

  TTextMetric Metrics;
  // The expected values come from the metrics the font helpers return for an ascent of 60, so no
  // font measurements are written into the test.
  GetFontTextMetrics(GetFontHeightForAscent(60, "Arial"), "Arial", Metrics);
  const double f = 2.54e-9;
  // Three characters of "R12" at the widest character width, in mils, turned into metres and
  // scaled by 0.7. A width of 100 would give 3 * 100 * 10000 * 2.54e-9 * 0.7 = 0.005334 m.
  const double Length = 3 * Metrics.tmMaxCharWidth * 10000 * f * 0.7;
  // The list is on the bottom side, so the text's 30 degrees are expected as 360 - 30 = 330.
  const double Theta = (360 - 30) * std::numbers::pi / 180;
  std::shared_ptr<ISketchLine> Baseline;
  std::shared_ptr<ISketchText> Placed;
  for (const auto& Segment : Sketch->GetSketchSegments())
  {
    if (auto Line = std::dynamic_pointer_cast<ISketchLine>(Segment))
      Baseline = Line;
    if (auto T = std::dynamic_pointer_cast<ISketchText>(Segment))
      Placed = T;
  }
  ASSERT_TRUE(Baseline && Placed);
  // As construction geometry the baseline carries the text without becoming part of the sketch's
  // profile.
  EXPECT_TRUE(Baseline->ConstructionGeometry());
  EXPECT_NEAR(Baseline->GetEndPoint2()->X(), 0.01 + std::cos(Theta) * Length, 1e-12);
  EXPECT_NEAR(Baseline->GetEndPoint2()->Y(), 0.02 + std::sin(Theta) * Length, 1e-12);
  EXPECT_EQ(Placed->GetText(), "R12");
  EXPECT_NEAR(Placed->GetCoordinates()->X(), 0.01, 1e-12);
  const TSwTextFormat Format = Placed->GetTextFormat();
  EXPECT_NEAR(Format.CharHeight, (Metrics.tmAscent - Metrics.tmInternalLeading) * 10000 * f, 1e-12);
  EXPECT_EQ(Format.TypeFaceName, "Arial");
  EXPECT_EQ(Format.WidthFactor, 0.9);

  // A format the program refuses is reported; the texts pass counts what it placed.
  Sw()->CallLog.Arm("ISketchText.SetTextFormat", 1, sfEmpty, 0, true);
  // The same text is reused for the second pass, now on the top side and marked IsTtFont, while
  // the sketch from the first pass is still open.
  List.Top = true;
  Text->IsTtFont = true;
  Text->WidthOrHeight = 0.004;
  Link->PlaceSketchTexts(Part, List, "Silk", 1, 1);
  EXPECT_EQ(Link->FErrorReportList->Last(), "Failed to set text height : R12");
  // The refused format costs the text its height, not its place: it is reported as an error and
  // still counted as placed.
  EXPECT_EQ(Link->FStatusReportList->Last(), "Text elements : 1");
}

/// The mid-point of a PCB arc (metres): halfway along its sweep, counter-clockwise unless marked
/// clockwise.
std::array<double, 2> PcbArcMidPoint(const TOutlineObject& aArc)
{
  const double a1 = std::atan2(aArc.Y1 - aArc.yc, aArc.X1 - aArc.xc);
  const double a2 = std::atan2(aArc.Y2 - aArc.yc, aArc.X2 - aArc.xc);
  const double TwoPi = 2 * std::numbers::pi;
  double Sweep = aArc.IsCW ? a1 - a2 : a2 - a1;
  // The double fmod brings the sweep into the range from 0 up to, but not including, a full turn,
  // whatever the sign of the difference. A clockwise arc from 0 to 90 degrees has a difference of
  // -90, which becomes 270, so its middle lies at -135 degrees. Equal start and end angles give a
  // sweep of 0, not a full circle.
  Sweep = std::fmod(std::fmod(Sweep, TwoPi) + TwoPi, TwoPi);
  const double Mid = aArc.IsCW ? a1 - Sweep / 2 : a1 + Sweep / 2;
  return {aArc.xc + aArc.Rad * std::cos(Mid), aArc.yc + aArc.Rad * std::sin(Mid)};
}

// Mid-points are compared because end points cannot show a reversed arc: the complementary arc has
// the same ends but its middle on the other side of the centre. Two orientations times four places
// make eight boards.
TEST_F(SketchWriterTest, ArcsRoundTripThroughEverySketchPlaneInBothOrientations)
{
  enum TWhere
  {
    wTopFace,
    wBottomFace,
    wBasePlane,
    wCut
  };
  for (const bool Front : {true, false})
    for (const TWhere Where : {wTopFace, wBottomFace, wBasePlane, wCut})
    {
      Link->FOrientationIsFront = Front;
      TSwPartBuilder B(Sw()->INewDocument2(
          Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100, 100));
      B.SketchOn(Front ? "Front Plane" : "Top Plane").Rectangle(0, 0, 0.1, 0.05);
      // The board is extruded away from the sketch plane, so its top face lies at height 0 and its
      // bottom face at -0.0016.
      const auto Board = B.Extrude(0.0016, true, false);
      ASSERT_TRUE(Board);
      auto List = std::make_shared<TBoardOutlineObjectList>();
      List->ListName = "Arcs";
      List->Top = Where != wBottomFace;
      List->SketchRefIsPlane = Where == wBasePlane;
      // A quarter counter-clockwise and three quarters clockwise, with their radii drawn.
      List->Add(Element(etArc, 0.035, 0.02, 0.03, 0.025, 0.03, 0.02, 0.005, false));
      List->Add(Element(etArc, 0.065, 0.02, 0.06, 0.025, 0.06, 0.02, 0.005, true));
      // Worked out before ReverseArcs changes the list for the cut, so the expected points
      // describe the arcs as the PCB has them.
      std::vector<std::array<double, 2>> Expected;
      for (int i = 0; i < List->Count(); ++i)
        Expected.push_back(PcbArcMidPoint(*List->GetRecord(i)));
      std::shared_ptr<IFeature> SketchFeature;
      if (Where == wCut)
      {
        // Cut-outs reach the cut builder with their arcs reversed.
        List->ReverseArcs();
        const auto Made = Link->CreateCutFromOutlines(B.Doc, Board, true, false, *List);
        ASSERT_TRUE(Made);
        // The cut builder may return the sketch itself, whose type name is "ProfileFeature", or a
        // feature made from it, whose first sub-feature is then the sketch.
        SketchFeature = Made->GetTypeName() == "ProfileFeature" ? Made : Made->GetFirstSubFeature();
      }
      else
        SketchFeature = Link->CreateShapeFeature(*List, B.Doc, Board, 0, false, true);
      ASSERT_TRUE(SketchFeature) << Front << " " << Where;
      const auto Sketch = std::dynamic_pointer_cast<ISketch>(SketchFeature->GetSpecificFeature2());
      ASSERT_TRUE(Sketch);
      const double Depth = Where == wBottomFace ? -0.0016 : 0;
      size_t k = 0;
      for (const auto& Segment : Sketch->GetSketchSegments())
      {
        const auto Arc = std::dynamic_pointer_cast<ISketchArc>(Segment);
        // The sketch also holds segments that are not arcs, such as the drawn radii. Only arcs
        // advance k, so they must come in list order to match Expected.
        if (!Arc)
          continue;
        ASSERT_LT(k, Expected.size());
        const auto Mid = SwProbe::ArcMidPoint(Sketch, Arc);
        // In the classic orientation, PCB Y runs along -Z and height along Y. The first arc's
        // middle (0.03354, 0.02354) on the bottom face is therefore expected at (0.03354, -0.0016,
        // -0.02354).
        const std::array<double, 3> Want =
            Front ? std::array<double, 3>{Expected[k][0], Expected[k][1], Depth}
                  : std::array<double, 3>{Expected[k][0], Depth, -Expected[k][1]};
        for (int a = 0; a < 3; ++a)
          EXPECT_NEAR(Mid[a], Want[a], 1e-9)
              << "front " << Front << " where " << Where << " arc " << k << " axis " << a;
        ++k;
      }
      // Catches arcs that were never drawn; the assertion inside the loop catches surplus ones.
      EXPECT_EQ(k, Expected.size());
      // Leaves no sketch open in this document before the next combination starts a new one.
      if (B.Doc->GetActiveSketch2())
        B.Doc->SketchManager()->InsertSketch(true);
    }
}

} // namespace
