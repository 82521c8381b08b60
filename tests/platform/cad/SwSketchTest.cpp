// Sketches of the substitute CAD program: where they sit in the feature tree, the contour check,
// and the default names of features.
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwSimFixture.h"

#include <cmath>

// Drives the simulated CAD program through a part builder: a sketch is opened on a plane, drawn
// in, then extruded, revolved, closed or left open, and the feature tree or the contour check is
// asked about the result. The contour tests are tables of drawings with the status expected from
// CheckFeatureUse, each row run in a new part so that no sketch or selection carries over. The
// check is asked while the sketch is still open, which is why DrawSketch hands back the active
// sketch instead of closing it. The remaining tests cover deletion through the document's
// selection, feature names, which are compared without regard to case, and folders in the
// top-level walk.
class SwSketchTest : public TSwSimTest
{
protected:
  /// The open sketch on aB's front plane after aDraw drew in it.
  static std::shared_ptr<ISketch> DrawSketch(TSwPartBuilder& aB,
                                             const std::function<void(TSwPartBuilder&)>& aDraw)
  {
    // The sketch stays open in aB when this returns, so the caller must keep the builder and make
    // further changes through it.
    aB.SketchOn("Front Plane");
    aDraw(aB);
    return aB.Sketches->ActiveSketch();
  }
};

TEST_F(SwSketchTest, ExtrusionTakesTheActiveSketchAsItsFirstSubFeature)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  // Taken before the extrusion, because ActiveSketch() is empty once the boss has used the sketch,
  // and the sketch is still needed to identify the sub-feature.
  const std::shared_ptr<ISketch> Sketch = B.Sketches->ActiveSketch();
  ASSERT_TRUE(Sketch);
  const std::shared_ptr<IFeature> Boss = B.Extrude(0.0016, true);
  ASSERT_TRUE(Boss);
  EXPECT_EQ(Boss->Name(), "Boss-Extrude1");
  EXPECT_EQ(Boss->GetTypeName(), "Extrusion");
  const auto First = Boss->GetFirstSubFeature();
  ASSERT_TRUE(First);
  // Shared pointers compare by address, so this asks for the very same feature object, not merely
  // one with an equal name.
  EXPECT_EQ(First, Sketch->GetFeature());
  EXPECT_EQ(First->GetTypeName(), "ProfileFeature");
  EXPECT_EQ(First->Name(), "Sketch1");
  EXPECT_FALSE(B.Sketches->ActiveSketch());
  // The sketch left the top level: planes, then the boss.
  std::vector<std::string> Top;
  for (auto F = B.Doc->FirstFeature(); F; F = F->GetNextFeature())
    Top.push_back(F->Name());
  EXPECT_EQ(Top,
            (std::vector<std::string>{"Front Plane", "Top Plane", "Right Plane", "Boss-Extrude1"}));
  // Three planes and the boss make 4: the sketch under the boss is not counted, in step with the
  // walk above.
  EXPECT_EQ(B.Doc->GetFeatureCount(), 4);

  // The first boss answers "Extrusion" and this one "Boss", yet both take their default names from
  // one series, so the number goes on to 2.
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.01, 0.01);
  const auto Second = B.Extrude(0.001);
  ASSERT_TRUE(Second);
  EXPECT_EQ(Second->GetTypeName(), "Boss");
  EXPECT_EQ(Second->Name(), "Boss-Extrude2");
}

TEST_F(SwSketchTest, SketchClosedWithoutFeatureStaysTopLevel)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Top Plane").Circle(0, 0, 0.001);
  // The feature must come from CloseSketch() itself, since no active sketch is left to ask
  // afterwards.
  const std::shared_ptr<IFeature> Sketch = B.CloseSketch();
  ASSERT_TRUE(Sketch);
  EXPECT_EQ(Sketch->GetTypeName(), "ProfileFeature");
  EXPECT_FALSE(B.Sketches->ActiveSketch());
  // The walk keeps the last feature it meets: a sketch that no solid has used stands at the end of
  // the top level, after the planes.
  std::shared_ptr<IFeature> Last;
  for (auto F = B.Doc->FirstFeature(); F; F = F->GetNextFeature())
    Last = F;
  EXPECT_EQ(Last, Sketch);
  EXPECT_EQ(Sketch->GetNextSubFeature(), nullptr);
  // Without an open sketch nothing is extruded.
  EXPECT_FALSE(B.Extrude(0.001));
}

TEST_F(SwSketchTest, CheckAnswersByContour)
{
  // The statuses expected below are 0 when the contours close around an area, 5 when there is no
  // profile geometry at all, and 6 when an end is loose or a contour encloses nothing.
  struct TCase
  {
    const char* Name;
    std::function<void(TSwPartBuilder&)> Draw;
    int Status;
  };
  // Ends count as joined up to 1e-8 m apart. A triangle whose last line stops at y = 5e-9 instead
  // of 0 is therefore closed, while one that stops at 2e-8 is open.
  const TCase Cases[] = {
      {"empty sketch", [](TSwPartBuilder&) {}, 5},
      {"open chain of two lines", [](TSwPartBuilder& B) { B.Line(0, 0, 1, 0).Line(1, 0, 1, 1); },
       6},
      {"closed rectangle", [](TSwPartBuilder& B) { B.Rectangle(0, 0, 1, 1); }, 0},
      {"circle", [](TSwPartBuilder& B) { B.Circle(0, 0, 0.5); }, 0},
      {"gap of 2e-8 m",
       [](TSwPartBuilder& B) { B.Line(0, 0, 1, 0).Line(1, 0, 0, 1).Line(0, 1, 0, 2e-8); }, 6},
      {"gap within 1e-8 m",
       [](TSwPartBuilder& B) { B.Line(0, 0, 1, 0).Line(1, 0, 0, 1).Line(0, 1, 0, 5e-9); }, 0},
      {"half circle closed by its diameter",
       [](TSwPartBuilder& B) { B.Arc(0, 0, 1, 0, -1, 0, 1).Line(-1, 0, 1, 0); }, 0},
      {"construction line left open",
       [](TSwPartBuilder& B)
       {
         // The loose line from (2, 2) to (3, 3) would give 6 as profile geometry. As construction
         // geometry it is left out, and the rectangle alone decides.
         B.Rectangle(0, 0, 1, 1);
         B.Sketches->CreateLine(2, 2, 0, 3, 3, 0)->SetConstructionGeometry(true);
       },
       0},
      {"only construction geometry",
       [](TSwPartBuilder& B)
       { B.Sketches->CreateLine(2, 2, 0, 3, 3, 0)->SetConstructionGeometry(true); },
       5},
      // Contours that close around no area were once accepted as profiles.
      {"one line out and back", [](TSwPartBuilder& B) { B.Line(0, 0, 1, 0).Line(1, 0, 0, 0); }, 6},
      {"three lines folded on one line",
       [](TSwPartBuilder& B) { B.Line(0, 0, 1, 0).Line(1, 0, 0.5, 0).Line(0.5, 0, 0, 0); }, 6},
      {"arc out and back along itself",
       [](TSwPartBuilder& B) { B.Arc(0, 0, 1, 0, 0, 1, 1).Arc(0, 0, 0, 1, 1, 0, -1); }, 6},
      {"rectangle beside a folded line",
       [](TSwPartBuilder& B)
       {
         // One bad contour decides the answer for the whole sketch: the closed rectangle does not
         // make up for the folded line beside it.
         B.Rectangle(0, 0, 1, 1);
         B.Line(2, 0, 3, 0).Line(3, 0, 2, 0);
       },
       6},
      {"thin but real triangle",
       [](TSwPartBuilder& B) { B.Line(0, 0, 1, 0).Line(1, 0, 0, 1e-4).Line(0, 1e-4, 0, 0); }, 0},
      // Half discs near the limit of 1e-16 square metres (pi r^2 / 2): 1.57e-16 at r 1e-8,
      // 7.7e-17 at r 7e-9; at the origin and a millimetre out.
      {"half disc of radius 1e-8",
       [](TSwPartBuilder& B) { B.Arc(0, 0, 1e-8, 0, -1e-8, 0, 1).Line(-1e-8, 0, 1e-8, 0); }, 0},
      {"half disc of radius 7e-9",
       [](TSwPartBuilder& B) { B.Arc(0, 0, 7e-9, 0, -7e-9, 0, 1).Line(-7e-9, 0, 7e-9, 0); }, 6},
      // Two per cent either side of the limit: 9.80e-17 at r 7.9e-9, 1.03e-16 at r 8.1e-9.
      {"half disc of radius 7.9e-9",
       [](TSwPartBuilder& B) { B.Arc(0, 0, 7.9e-9, 0, -7.9e-9, 0, 1).Line(-7.9e-9, 0, 7.9e-9, 0); },
       6},
      {"half disc of radius 8.1e-9",
       [](TSwPartBuilder& B) { B.Arc(0, 0, 8.1e-9, 0, -8.1e-9, 0, 1).Line(-8.1e-9, 0, 8.1e-9, 0); },
       0},
      {"half disc of radius 1e-8 a millimetre out",
       [](TSwPartBuilder& B)
       { B.Arc(1e-3, 0, 1e-3 + 1e-8, 0, 1e-3 - 1e-8, 0, 1).Line(1e-3 - 1e-8, 0, 1e-3 + 1e-8, 0); },
       0},
      {"half disc of radius 7e-9 a millimetre out",
       [](TSwPartBuilder& B)
       { B.Arc(1e-3, 0, 1e-3 + 7e-9, 0, 1e-3 - 7e-9, 0, 1).Line(1e-3 - 7e-9, 0, 1e-3 + 7e-9, 0); },
       6},
      {"half disc of a text's size half a metre out",
       [](TSwPartBuilder& B)
       { B.Arc(0.5, 0.5, 0.5001, 0.5, 0.4999, 0.5, 1).Line(0.4999, 0.5, 0.5001, 0.5); },
       0},
      {"a lens of two arcs about different centres",
       [](TSwPartBuilder& B)
       {
         // A lens: the upper arc about (0.3, 0.2 - 0.001), the lower about (0.3, 0.2 + 0.001).
         B.Arc(0.3, 0.199, 0.299, 0.2, 0.301, 0.2, -1).Arc(0.3, 0.201, 0.301, 0.2, 0.299, 0.2, -1);
       },
       0},
  };
  for (const TCase& C : Cases)
  {
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane");
    C.Draw(B);
    const auto Sketch = B.Sketches->ActiveSketch();
    ASSERT_TRUE(Sketch) << C.Name;
    // The status has to be the same for each of these kinds, so it depends on the contours and not
    // on the use asked about.
    for (const int Kind : {1, 3, 11})
      EXPECT_EQ(Sketch->CheckFeatureUse(Kind), C.Status) << C.Name << ", kind " << Kind;
  }
}

// Ends that share one X (the columns of a grid) are matched by both coordinates: the statuses of
// aligned sketches, each drawn in a column of squares so that its ends meet other ends in X.
TEST_F(SwSketchTest, CheckOnAlignedGeometry)
{
  // A column of closed unit squares at x 0..1, one every 2 in y, from y = 10 up.
  const auto Column = [](TSwPartBuilder& B, int aSquares)
  {
    // With 20 squares the column runs from y = 10 to y = 49. It shares x = 0 and x = 1 with the
    // shapes the cases add, but stays clear of them in y, as they reach no higher than 5.
    for (int I = 0; I < aSquares; ++I)
      B.Rectangle(0, 10 + 2 * I, 1, 11 + 2 * I);
  };
  struct TCase
  {
    const char* Name;
    std::function<void(TSwPartBuilder&)> Draw;
    int Status;
  };
  const TCase Cases[] = {
      {"grid of closed squares",
       [](TSwPartBuilder& B)
       {
         // The squares lie one unit apart (x 0..1, 2..3, up to 14..15), so many ends share a
         // coordinate while no two squares touch.
         for (int X = 0; X < 8; ++X)
           for (int Y = 0; Y < 8; ++Y)
             B.Rectangle(2 * X, 2 * Y, 2 * X + 1, 2 * Y + 1);
       },
       0},
      {"grid of squares sharing their sides",
       [](TSwPartBuilder& B)
       {
         // Inner sides are drawn twice, once by each neighbour, and at an inner corner four
         // squares meet with eight line ends. Neither the doubled lines nor the crowded corners
         // make the sketch unusable.
         for (int X = 0; X < 4; ++X)
           for (int Y = 0; Y < 4; ++Y)
             B.Rectangle(X, Y, X + 1, Y + 1);
       },
       0},
      {"column with one open end",
       [&](TSwPartBuilder& B)
       {
         Column(B, 20);
         // Three sides of a square: the ends at (0, 0) and (0, 1) stay loose although they share x
         // = 0 with the ends of the column. Matching by x alone would wrongly pair them.
         B.Line(0, 0, 1, 0).Line(1, 0, 1, 1).Line(1, 1, 0, 1);
       },
       6},
      {"ends 1e-8 m apart in y",
       [&](TSwPartBuilder& B)
       {
         Column(B, 20);
         // The fourth side stops at y = 1e-8, exactly the limit, which still counts as joined.
         B.Line(0, 0, 1, 0).Line(1, 0, 1, 1).Line(1, 1, 0, 1).Line(0, 1, 0, 1e-8);
       },
       0},
      {"ends 2e-8 m apart in y",
       [&](TSwPartBuilder& B)
       {
         Column(B, 20);
         B.Line(0, 0, 1, 0).Line(1, 0, 1, 1).Line(1, 1, 0, 1).Line(0, 1, 0, 2e-8);
       },
       6},
      {"a line out and back in the column",
       [&](TSwPartBuilder& B)
       {
         Column(B, 20);
         // Both ends meet at (0, 0) and at (0, 5), so nothing is loose. The answer is 6 because
         // the two lines enclose no area.
         B.Line(0, 0, 0, 5).Line(0, 5, 0, 0);
       },
       6},
      {"branching contour: a square and its diagonal",
       [&](TSwPartBuilder& B)
       {
         Column(B, 20);
         // Three ends meet at (0, 0) and three at (1, 1). More than two ends at a point are
         // accepted as long as none is left without a partner.
         B.Rectangle(0, 0, 1, 1).Line(0, 0, 1, 1);
       },
       0},
      {"branching contour with a loose branch",
       [&](TSwPartBuilder& B)
       {
         Column(B, 20);
         // The extra line starts on a corner but ends alone at (0, -1), and that single end is
         // enough for 6.
         B.Rectangle(0, 0, 1, 1).Line(0, 0, 0, -1);
       },
       6},
  };
  for (const TCase& C : Cases)
  {
    TSwPartBuilder B(NewPart());
    const auto Sketch = DrawSketch(B, C.Draw);
    ASSERT_TRUE(Sketch) << C.Name;
    EXPECT_EQ(Sketch->CheckFeatureUse(1), C.Status) << C.Name;
  }
}

// A sketch of many contours, their lines interleaved with circles, closed arcs and construction
// lines (which take no part in the contours): the ends of far-apart cells share the grid's slots,
// and none of them is taken for a partner.
TEST_F(SwSketchTest, CheckOnManyInterleavedContours)
{
  // 600 triangles of 1 mm, 3 mm apart; between each triangle's lines a circle, a full arc and a
  // construction line. aLast draws the last triangle's closing line.
  const auto Triangles = [](TSwPartBuilder& B, const std::function<void(TSwPartBuilder&)>& aLast)
  {
    for (int I = 0; I < 600; ++I)
    {
      // I / 25 is an integer division and gives the row, I % 25 the column: 600 cells fill 24 rows
      // of 25. Cell 26, for instance, is column 1, row 1, at (0.003, 0.003).
      const double X = 0.003 * (I % 25), Y = 0.003 * (I / 25);
      B.Line(X, Y, X + 0.001, Y);
      B.Circle(X + 0.0015, Y + 0.0015, 0.0002);
      B.Line(X + 0.001, Y, X, Y + 0.001);
      // Start and end are the same point, so the arc closes on itself and leaves no loose end.
      B.Arc(X - 0.0005, Y, X - 0.0004, Y, X - 0.0004, Y, 1);
      // It starts on the triangle's corner and ends free at (X + 0.002, Y + 0.002), so counting it
      // as profile geometry would turn the answer into 6.
      B.Sketches->CreateLine(X, Y, 0, X + 0.002, Y + 0.002, 0)->SetConstructionGeometry(true);
      if (I + 1 < 600)
        B.Line(X, Y + 0.001, X, Y);
      else
        aLast(B);
    }
  };
  struct TCase
  {
    const char* Name;
    std::function<void(TSwPartBuilder&)> Last;
    int Status;
  };
  // The corner of cell 599 (column 24, row 23: 0.072, 0.069), worked out with the same expression
  // as in Triangles so that the closing line meets the triangle's ends. Change both together.
  const double X = 0.003 * (599 % 25), Y = 0.003 * (599 / 25);
  const TCase Cases[] = {
      {"every triangle closed", [&](TSwPartBuilder& B) { B.Line(X, Y + 0.001, X, Y); }, 0},
      {"last triangle 2e-8 m open", [&](TSwPartBuilder& B) { B.Line(X, Y + 0.001, X, Y + 2e-8); },
       6},
      {"last triangle closed within 1e-8 m",
       [&](TSwPartBuilder& B) { B.Line(X, Y + 0.001, X, Y + 5e-9); }, 0},
      {"last triangle closed, and a line out and back",
       [&](TSwPartBuilder& B)
       {
         B.Line(X, Y + 0.001, X, Y);
         B.Line(X + 0.002, Y, X + 0.002, Y + 0.001).Line(X + 0.002, Y + 0.001, X + 0.002, Y);
       },
       6},
  };
  for (const TCase& C : Cases)
  {
    TSwPartBuilder B(NewPart());
    const auto Sketch = DrawSketch(B, [&](TSwPartBuilder& aB) { Triangles(aB, C.Last); });
    ASSERT_TRUE(Sketch) << C.Name;
    EXPECT_EQ(Sketch->CheckFeatureUse(1), C.Status) << C.Name;
  }
}

// The check's answer is kept while the sketch stays as it was; every kind of change afterwards
// is answered from the changed sketch.
TEST_F(SwSketchTest, SketchCheckedThenChangedIsCheckedAgain)
{
  using TSegments = std::vector<std::shared_ptr<ISketchSegment>>;
  // Change receives the segments as they were listed before it runs, in drawing order, so S.back()
  // is the entity drawn last.
  struct TCase
  {
    const char* Name;
    std::function<void(TSwPartBuilder&)> Draw;
    int Before;
    std::function<void(TSwPartBuilder&, const TSegments&)> Change;
    int After;
  };
  const TCase Cases[] = {
      {"line added closing a chain", [](TSwPartBuilder& B) { B.Line(0, 0, 1, 0).Line(1, 0, 0, 1); },
       6, [](TSwPartBuilder& B, const TSegments&) { B.Line(0, 1, 0, 0); }, 0},
      {"line added hanging off a rectangle", [](TSwPartBuilder& B) { B.Rectangle(0, 0, 1, 1); }, 0,
       [](TSwPartBuilder& B, const TSegments&) { B.Line(1, 1, 2, 2); }, 6},
      {"side of a rectangle deleted", [](TSwPartBuilder& B) { B.Rectangle(0, 0, 1, 1); }, 0,
       [](TSwPartBuilder& B, const TSegments& S)
       {
         // Deletion works on the document's selection, so the side has to be selected first.
         // ASSERT_TRUE leaves just this lambda when it fails; the loop below still goes on to
         // compare the After status.
         ASSERT_TRUE(S[2]->Select4(false, 0));
         ASSERT_TRUE(B.Doc->Extension()->DeleteSelection2(0));
       },
       6},
      {"hanging line deleted",
       [](TSwPartBuilder& B)
       {
         B.Rectangle(0, 0, 1, 1);
         B.Line(1, 1, 2, 2);
       },
       6,
       [](TSwPartBuilder& B, const TSegments& S)
       {
         ASSERT_TRUE(S.back()->Select4(false, 0));
         ASSERT_TRUE(B.Doc->Extension()->DeleteSelection2(0));
       },
       0},
      {"hanging line made construction geometry",
       [](TSwPartBuilder& B)
       {
         B.Rectangle(0, 0, 1, 1);
         B.Line(1, 1, 2, 2);
       },
       6, [](TSwPartBuilder&, const TSegments& S) { S.back()->SetConstructionGeometry(true); }, 0},
      {"construction line made profile geometry",
       [](TSwPartBuilder& B)
       {
         B.Rectangle(0, 0, 1, 1);
         B.Sketches->CreateLine(2, 2, 0, 3, 3, 0)->SetConstructionGeometry(true);
       },
       0, [](TSwPartBuilder&, const TSegments& S) { S.back()->SetConstructionGeometry(false); }, 6},
      {"every entity deleted", [](TSwPartBuilder& B) { B.Circle(0, 0, 0.5); }, 0,
       [](TSwPartBuilder& B, const TSegments& S)
       {
         ASSERT_TRUE(S[0]->Select4(false, 0));
         ASSERT_TRUE(B.Doc->Extension()->DeleteSelection2(0));
       },
       5},
      // A revolve checks its profile closed by the axis it turns about; the axis stays
      // construction geometry, so the sketch alone is still open.
      {"profile revolved about its construction axis",
       [](TSwPartBuilder& B)
       {
         // A half circle from (0.004, 0) to (-0.004, 0). The axis drawn next joins its ends, but
         // as construction geometry it does not close the contour for the check, hence 6.
         B.Arc(0, 0, 0.004, 0, -0.004, 0, 1);
         B.Sketches->CreateLine(-0.004, 0, 0, 0.004, 0, 0)->SetConstructionGeometry(true);
       },
       6,
       [](TSwPartBuilder& B, const TSegments& S)
       {
         // None of the revolve's arguments names the axis; it is passed through the selection,
         // made here with mark 4.
         ASSERT_TRUE(S.back()->Select4(false, 4));
         ASSERT_TRUE(B.Doc->FeatureManager()->FeatureRevolve2(
             true, true, false, false, false, false, 0, 0, 2 * M_PI, 0, false, false, 0, 0, 0, 0, 0,
             true, false, false));
       },
       6},
  };
  for (const TCase& C : Cases)
  {
    TSwPartBuilder B(NewPart());
    const auto Sketch = DrawSketch(B, C.Draw);
    ASSERT_TRUE(Sketch) << C.Name;
    EXPECT_EQ(Sketch->CheckFeatureUse(1), C.Before) << C.Name;
    // Asking twice with nothing changed in between covers the kept answer. The call after Change
    // then has to notice that this answer no longer holds.
    EXPECT_EQ(Sketch->CheckFeatureUse(1), C.Before) << C.Name << ", asked again";
    C.Change(B, Sketch->GetSketchSegments());
    EXPECT_EQ(Sketch->CheckFeatureUse(1), C.After) << C.Name;
  }
}

TEST_F(SwSketchTest, ZeroLengthLineMakesNoEntity)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane");
  // Start and end coincide, so the result is an empty pointer and the segment list stays empty.
  // Code that chains a call onto CreateLine must give it two different points.
  EXPECT_FALSE(B.Sketches->CreateLine(0.01, 0.02, 0, 0.01, 0.02, 0));
  EXPECT_TRUE(B.Sketches->ActiveSketch()->GetSketchSegments().empty());
}

TEST_F(SwSketchTest, SelectedSegmentsAreDeletedAndTheOthersKeepTheirOrder)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane");
  for (int I = 0; I < 5; ++I)
    B.Line(I, 0, I, 1);
  const auto Sketch = B.Sketches->ActiveSketch();
  ASSERT_TRUE(Sketch);
  // These pointers are kept past the deletions, so the later checks can tell which objects
  // survived and how the removed ones answer.
  const auto Lines = Sketch->GetSketchSegments();
  ASSERT_EQ(Lines.size(), 5u);
  // Passing true adds to the selection, so one delete call removes both lines.
  ASSERT_TRUE(Lines[1]->Select4(true, 0) && Lines[3]->Select4(true, 0));
  ASSERT_TRUE(B.Doc->Extension()->DeleteSelection2(0));
  EXPECT_EQ(Sketch->GetSketchSegments(),
            (std::vector<std::shared_ptr<ISketchSegment>>{Lines[0], Lines[2], Lines[4]}));
  // A deleted segment is no longer selectable; one that moved up the list still selects itself.
  EXPECT_FALSE(Lines[1]->Select4(false, 0));
  EXPECT_FALSE(Lines[3]->Select4(false, 0));
  // Lines[4] is by now third in a list of three, so selecting it by its former position would
  // miss. The first call starts a new selection and the second adds to it.
  ASSERT_TRUE(Lines[4]->Select4(false, 0) && Lines[0]->Select4(true, 0));
  ASSERT_TRUE(B.Doc->Extension()->DeleteSelection2(0));
  EXPECT_EQ(Sketch->GetSketchSegments(), (std::vector<std::shared_ptr<ISketchSegment>>{Lines[2]}));
  // The deletion before this used up the selection, and with nothing selected the call reports
  // failure.
  EXPECT_FALSE(B.Doc->Extension()->DeleteSelection2(0));
}

TEST_F(SwSketchTest, RenameToUsedNameFailsAndKeepsTheOldName)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 1, 1);
  const auto Boss = B.Extrude(0.001);
  ASSERT_TRUE(Boss);
  EXPECT_EQ(Boss->Name(), "Boss-Extrude1");
  EXPECT_FALSE(Boss->SetName("front plane"));
  // The sketch has been absorbed by the boss and is gone from the top level, but its name is still
  // taken.
  EXPECT_FALSE(Boss->SetName("SKETCH1"));
  EXPECT_EQ(Boss->Name(), "Boss-Extrude1");
  const auto Manager = B.Doc->FeatureManager();
  EXPECT_TRUE(Manager->IsNameUsed(swFeatureName, "boss-extrude1"));
  EXPECT_TRUE(Boss->SetName("Board"));
  EXPECT_EQ(Boss->Name(), "Board");
  // A successful rename frees the old name at once.
  EXPECT_FALSE(Manager->IsNameUsed(swFeatureName, "Boss-Extrude1"));
  EXPECT_TRUE(Manager->IsNameUsed(swFeatureName, "BOARD"));
}

TEST_F(SwSketchTest, FolderListsMembersThatStayInTheTopLevelWalk)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 1, 1);
  const auto A = B.Extrude(0.001);
  B.SketchOn("Front Plane").Rectangle(2, 2, 3, 3);
  const auto C = B.Extrude(0.001);
  ASSERT_TRUE(A && C);
  // The folder is built around the selection: the first call starts it and the second adds to it,
  // so both bosses end up as members.
  ASSERT_TRUE(A->Select2(false, 0));
  ASSERT_TRUE(C->Select2(true, 0));
  const auto Folder =
      B.Doc->FeatureManager()->InsertFeatureTreeFolder2(swFeatureTreeFolder_Containing);
  ASSERT_TRUE(Folder);
  EXPECT_EQ(Folder->GetTypeName(), "FtrFolder");
  EXPECT_EQ(Folder->Name(), "Folder1");
  std::vector<std::string> Walk;
  for (auto F = B.Doc->FirstFeature(); F; F = F->GetNextFeature())
    Walk.push_back(F->Name());
  // The folder comes directly before its first member, and the members follow it as siblings
  // rather than sub-features. Code that walks the top level therefore meets them without opening
  // the folder.
  EXPECT_EQ(Walk, (std::vector<std::string>{"Front Plane", "Top Plane", "Right Plane", "Folder1",
                                            "Boss-Extrude1", "Boss-Extrude2"}));
  EXPECT_TRUE(B.Doc->FeatureManager()->MoveToFolder("Folder1", "Front Plane", false));
  EXPECT_FALSE(B.Doc->FeatureManager()->MoveToFolder("Folder1", "NoSuchFeature", false));
}
