// The substitute CAD program's sketch data arrays, splines, and linear patterns: their records,
// their geometry (boxes, faces, sections) and their place in document files.
#include "platform/cad/sim/SimSwFile.h"
#include "platform/rtl/FileIO.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/support/cad/SwSimFixture.h"

#include <cmath>

// Draws sketches and features through TSwPartBuilder and compares what the model reports: flat
// number arrays, face counts, boxes and the areas of cut sections. Coordinates are in metres. The
// file tests save a document, load it in a separate application instance and save it again,
// expecting identical bytes; damaged copies of the same text must be refused with the path of the
// bad value. The pattern tests share one board, so its dimensions and the order of its features
// feed the expected numbers elsewhere.
class SwSketchDataTest : public TSwSimTest
{
protected:
  using TDir = TSwPartBuilder::TPatternDirection;

  /// A 100 x 50 x 1.6 mm board on the front plane with a through cut of a 2 mm hole at (0.01,
  /// 0.01), patterned 3 along +y (10 mm apart) and 2 along -x reversed, so +x (20 mm apart).
  std::shared_ptr<IFeature> Pattern(TSwPartBuilder& B, bool aSeedOnly = false)
  {
    B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
    const auto Board = B.Extrude(0.0016);
    // The hole is drawn on the board's face pointing along +z, so the cut has the whole thickness
    // to go through.
    B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Circle(0.01, 0.01, 0.001);
    const auto Cut = B.CutThroughAll();
    // The counts include the seed: 3 along y times 2 along x gives six positions, at x 0.01 and
    // 0.03 and y 0.01, 0.02 and 0.03.
    TDir D1, D2;
    D1.Vector = {0, 1, 0};
    D1.Spacing = 0.01;
    D1.Count = 3;
    D2.Vector = {-1, 0, 0};
    D2.Spacing = 0.02;
    D2.Count = 2;
    D2.Reverse = true;
    return B.LinearPattern({Cut}, D1, D2, aSeedOnly);
  }

  static void ExpectValues(const TSwDoubles& aGot, const TSwDoubles& aExpected)
  {
    // A fatal assertion leaves only this helper, not the calling test, but it keeps the loop from
    // indexing past the shorter array.
    ASSERT_EQ(aGot.size(), aExpected.size());
    for (size_t I = 0; I < aGot.size(); ++I)
      EXPECT_NEAR(aGot[I], aExpected[I], 1e-15) << "value " << I;
  }

  std::string Bytes(const std::string& aFile)
  {
    std::string B;
    // A fatal assertion is not possible in a function that returns a value, so a failed read is
    // reported here and the test goes on with whatever was read.
    EXPECT_TRUE(ReadFileBytes(aFile, B)) << aFile;
    return B;
  }
};

TEST_F(SwSketchDataTest, ArraysHoldOneRecordPerEntity)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane")
      .Line(0.001, 0.002, 0.003, 0.004)
      .Arc(0.01, 0.01, 0.015, 0.01, 0.01, 0.015, -1)
      .Circle(0.02, 0.03, 0.004)
      .Spline({{0, 0}, {0.01, 0.002}, {0.02, 0}});
  // A construction line still counts as a line and has its own record.
  B.Sketches->CreateLine(0, 0, 0, 0.01, 0, 0)->SetConstructionGeometry(true);
  const auto Sketch = B.Sketches->ActiveSketch();
  ASSERT_TRUE(Sketch);
  EXPECT_EQ(Sketch->GetLineCount(), 2);
  // Each line takes seven numbers: a leading value, then start and end as x, y, z. The leading
  // value is 2 for the ordinary line and 1 for the construction line; it is not a count of lines.
  EXPECT_EQ(Sketch->GetLines2(),
            (TSwDoubles{2, 0.001, 0.002, 0, 0.003, 0.004, 0, 1, 0, 0, 0, 0.01, 0, 0}));
  // An arc record has eleven numbers: a leading value, start, end, centre, and the direction, here
  // -1 for the arc and 1 for the circle. The circle's start is computed as 0.02 + 0.004, hence the
  // comparison with a tolerance.
  EXPECT_EQ(Sketch->GetArcCount(), 2);
  // A circle starts and ends at its point at angle 0.
  ExpectValues(Sketch->GetArcs2(), {2, 0.015, 0.01, 0, 0.01,  0.015, 0, 0.01, 0.01, 0, -1,
                                    2, 0.024, 0.03, 0, 0.024, 0.03,  0, 0.02, 0.03, 0, 1});
  EXPECT_EQ(Sketch->GetSplineCount(), 1);
  // The first number is the count of points, followed by x, y, z of each; GetSplineData gives the
  // same points behind three leading numbers.
  EXPECT_EQ(Sketch->GetSplinePointData(), (TSwDoubles{3, 0, 0, 0, 0.01, 0.002, 0, 0.02, 0, 0}));
  EXPECT_EQ(Sketch->GetSplineData(), (TSwDoubles{0, 2, 3, 0, 0, 0, 0.01, 0.002, 0, 0.02, 0, 0}));
  const auto Segments = Sketch->GetSketchSegments();
  // Segments come in the order they were drawn: line, arc, circle, then the spline at index 3.
  EXPECT_EQ(Segments.at(3)->GetType(), swSketchSPLINE);
  // Fewer than two points make no spline.
  EXPECT_FALSE(B.Sketches->CreateSpline({0, 0, 0}));
  // Five numbers hold one whole point and part of a second, which is still too few.
  EXPECT_FALSE(B.Sketches->CreateSpline({0, 0, 0, 1, 1}));
}

TEST_F(SwSketchDataTest, SplineChordsCloseAContourAndMakeASolid)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Spline({{0, 0}, {0.01, -0.002}, {0.02, 0}}).Line(0.02, 0, 0.02, 0.01);
  // So far the chain runs from (0, 0) along the spline to (0.02, 0) and up to (0.02, 0.01), with
  // its two ends apart; the next two lines bring it back to the start.
  const auto Sketch = B.Sketches->ActiveSketch();
  EXPECT_EQ(Sketch->CheckFeatureUse(swSketchCheckFeature_BOSSEXTRUDE),
            swSketchCheckFeatureStatus_OpenContour);
  B.Line(0.02, 0.01, 0, 0.01).Line(0, 0.01, 0, 0);
  EXPECT_EQ(Sketch->CheckFeatureUse(swSketchCheckFeature_BOSSEXTRUDE),
            swSketchCheckFeatureStatus_Ok);
  const auto Boss = B.Extrude(0.001);
  ASSERT_TRUE(Boss);
  // Two caps, two chords and three lines.
  EXPECT_EQ(Boss->GetFaceCount(), 7);
  // The lowest y is the spline's middle point itself, because the curve is taken as straight
  // chords between its points.
  EXPECT_EQ(Boss->GetBox(), (TSwDoubles{0, -0.002, 0, 0.02, 0.01, 0.001}));
  // The section: the rectangle 0.02 x 0.01 and the triangle below it.
  EXPECT_NEAR(SwProbe::Area(SwProbe::Section(B.Doc, 0.0005, true)), 0.0002 + 0.00002, 1e-12);

  // A closed spline alone is a contour.
  TSwPartBuilder C(NewPart());
  // The first and last points coincide, which closes the chain.
  C.SketchOn("Front Plane").Spline({{0, 0}, {0.01, 0}, {0.01, 0.01}, {0, 0}});
  EXPECT_EQ(C.Sketches->ActiveSketch()->CheckFeatureUse(swSketchCheckFeature_BOSSEXTRUDE),
            swSketchCheckFeatureStatus_Ok);
}

TEST_F(SwSketchDataTest, PatternDataAndInstances)
{
  TSwPartBuilder B(NewPart());
  const auto Feature = Pattern(B);
  // The data must return the direction as it was given, -x with the reverse flag set, rather than
  // turned into +x.
  ASSERT_TRUE(Feature);
  EXPECT_EQ(Feature->Name(), "LPattern1");
  EXPECT_EQ(Feature->GetTypeName(), "LPattern");
  const auto Data = std::dynamic_pointer_cast<ILinearPatternFeatureData>(Feature->GetDefinition());
  ASSERT_TRUE(Data);
  EXPECT_EQ(Data->D1Spacing(), 0.01);
  EXPECT_EQ(Data->D2Spacing(), 0.02);
  EXPECT_EQ(Data->D1TotalInstances(), 3);
  EXPECT_EQ(Data->D2TotalInstances(), 2);
  EXPECT_FALSE(Data->D1ReverseDirection());
  EXPECT_TRUE(Data->D2ReverseDirection());
  EXPECT_EQ(Data->GetD1AxisType(), 1);
  EXPECT_FALSE(Data->PatternSeedOnly());
  const auto Seeds = Data->GetPatternFeatureArray();
  ASSERT_EQ(Seeds.size(), 1u);
  EXPECT_EQ(Seeds[0]->Name(), "Cut-Extrude1");

  // Five instances besides the seed; the box spans them (x 0.009-0.031, y 0.009-0.031).
  EXPECT_EQ(Feature->GetFaceCount(), 5 * Seeds[0]->GetFaceCount());
  // The box leaves out the seed, yet still starts at 0.009 on both axes: the instance at (0.01,
  // 0.02) reaches the lowest x and the one at (0.03, 0.01) the lowest y, each less the radius of
  // 0.001.
  const TSwDoubles Box = Feature->GetBox();
  ASSERT_EQ(Box.size(), 6u);
  EXPECT_NEAR(Box[0], 0.009, 1e-12);
  EXPECT_NEAR(Box[1], 0.009, 1e-12);
  EXPECT_NEAR(Box[3], 0.031, 1e-12);
  EXPECT_NEAR(Box[4], 0.031, 1e-12);
  // Six holes in the board's section.
  // The probe draws a hole as a polygon of 64 sides.
  const double Hole = 32 * 0.001 * 0.001 * std::sin(2 * M_PI / 64);
  // The section is taken at half the 0.0016 thickness, and 0.005 is the board's full 0.1 x 0.05.
  EXPECT_NEAR(SwProbe::Area(SwProbe::Section(B.Doc, 0.0008, true)), 0.005 - 6 * Hole, 1e-10);

  TSwPartBuilder C(NewPart());
  // With the seed only, the second direction repeats just the seed and not the copies made along
  // the first: the seed, two along y and one along x make four holes, and those at (0.03, 0.02)
  // and (0.03, 0.03) are missing.
  Pattern(C, true);
  EXPECT_NEAR(SwProbe::Area(SwProbe::Section(C.Doc, 0.0008, true)), 0.005 - 4 * Hole, 1e-10);
}

TEST_F(SwSketchDataTest, SplinesAndPatternsTravelWithTheFile)
{
  TSwPartBuilder B(NewPart());
  Pattern(B);
  // This sketch belongs to no solid, so it stands as a feature of its own after the pattern.
  B.SketchOn("Right Plane").Spline({{0, 0}, {0.02, 0}});
  B.CloseSketch();
  SaveAs(B.Doc, "pattern.sldprt");
  const std::string Good = Bytes(File("pattern.sldprt"));
  EXPECT_NE(Good.find("\"kind\": \"spline\""), std::string::npos);
  EXPECT_NE(Good.find("\"type\": \"LPattern\""), std::string::npos);

  // A separate instance has nothing open, so the document has to come from the file and not from
  // memory.
  auto Fresh = std::make_shared<TSimSldWorks>();
  int Errors = 0, Warnings = 0;
  const auto Loaded = Fresh->OpenDoc6(File("pattern.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Loaded) << Fresh->LastLoadError;
  const auto Feature = TSwPartBuilder(Loaded).Feature("LPattern1");
  ASSERT_TRUE(Feature);
  EXPECT_EQ(Feature->GetBox(), B.Feature("LPattern1")->GetBox());
  ASSERT_TRUE(Loaded->SaveAs4(File("again.sldprt"), 0, 1, Errors, Warnings));
  // Equal bytes under a different file name show that loading lost nothing that saving writes, and
  // that the name is not part of the content.
  EXPECT_EQ(Bytes(File("again.sldprt")), Good);

  struct TCase
  {
    const char* Name;
    std::string From, To;
    std::string Error;
  };
  // The paths count from zero: three features that a new part starts with, the board at 3, the cut
  // at 4, the pattern at 5 and the spline's sketch at 6. Adding a feature to the shared board
  // shifts them. The search texts include the writer's line breaks and indentation, so a change of
  // layout breaks them as well.
  const TCase Cases[] = {
      {"unknown seed", "\"seeds\": [\n          \"Cut-Extrude1\"",
       "\"seeds\": [\n          \"Cut-Extrude9\"", "$.features[5].pattern.seeds[0]: "},
      {"seed that is no solid", "\"seeds\": [\n          \"Cut-Extrude1\"",
       "\"seeds\": [\n          \"Top Plane\"", "$.features[5].pattern.seeds[0]: "},
      {"no instances", "\"count\": 3", "\"count\": 0", "$.features[5].pattern.direction1.count: "},
      {"too many instances", "\"count\": 3", "\"count\": 1000000", "$.features[5].pattern: "},
      {"direction of no length", "\"vector\": [\n            0.0,\n            1.0,",
       "\"vector\": [\n            0.0,\n            0.0,",
       "$.features[5].pattern.direction1.vector: "},
      {"spline of one point",
       "\"points\": [\n              [\n                0.0,\n                0.0\n              "
       "],",
       "\"points\": [", "$.features[6].sketch.entities[0].points: "},
  };
  for (const TCase& C : Cases)
  {
    // Each case damages a new copy of the good text, so a file has a single defect and the
    // reported path can only be due to that one.
    std::string Text = Good;
    const size_t At = Text.find(C.From);
    ASSERT_NE(At, std::string::npos) << C.Name;
    Text.replace(At, C.From.size(), C.To);
    ASSERT_TRUE(WriteFileAtomically(File("bad.sldprt"), Text));
    auto Other = std::make_shared<TSimSldWorks>();
    EXPECT_FALSE(Other->OpenDoc6(File("bad.sldprt"), swDocPART, 1, "", Errors, Warnings)) << C.Name;
    // The error begins with the file's path, then the place in the document. Only that much is
    // compared, leaving the wording after it free to change.
    const std::string Prefix = File("bad.sldprt") + ": ";
    EXPECT_EQ(Other->LastLoadError.substr(Prefix.size(), C.Error.size()), C.Error)
        << C.Name << ": " << Other->LastLoadError;
  }
}

TEST_F(SwSketchDataTest, EllipsesParabolasAndPolylinesAreCountedKeptInTheFileAndTakenByNothing)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.02, 0.01);
  // These kinds are put in as raw entities, which needs the simulator's own sketch class instead
  // of the interface.
  const auto Sketch = std::dynamic_pointer_cast<TSimSwSketch>(B.Sketches->ActiveSketch());
  ASSERT_TRUE(Sketch);
  // Their shapes lie inside the rectangle and do not join it, so a contour check that read them
  // would have more than the four lines to deal with.
  const std::pair<TSimSwEntityKind, std::vector<TSimVec3>> Kinds[] = {
      {sekEllipse, {{0.005, 0.005, 0}, {0.008, 0.005, 0}, {0.005, 0.006, 0}}},
      {sekEllipse, {{0.015, 0.005, 0}, {0.018, 0.005, 0}, {0.015, 0.006, 0}}},
      {sekParabola, {{0.01, 0.002, 0}, {0.01, 0.003, 0}, {0.008, 0.004, 0}, {0.012, 0.004, 0}}},
      {sekPolyline, {{0.001, 0.001, 0}, {0.002, 0.001, 0}, {0.002, 0.002, 0}}}};
  for (const auto& [Kind, Points] : Kinds)
  {
    TSimSwEntity E;
    E.SetKind(Kind);
    E.EditExtra().Points = Points;
    Sketch->Add(E);
  }
  EXPECT_EQ(Sketch->GetEllipseCount(), 2);
  EXPECT_EQ(Sketch->GetParabolaCount(), 1);
  EXPECT_EQ(Sketch->GetPolylineCount(), 1);
  // The data arrays and the contour leave them out: the rectangle alone is read and extruded.
  EXPECT_EQ(Sketch->GetLineCount(), 4);
  EXPECT_EQ(Sketch->GetArcCount(), 0);
  EXPECT_EQ(Sketch->GetSplineCount(), 0);
  EXPECT_EQ(Sketch->CheckFeatureUse(swSketchCheckFeature_BOSSEXTRUDE),
            swSketchCheckFeatureStatus_Ok);
  const auto Boss = B.Extrude(0.001);
  ASSERT_TRUE(Boss);
  // The box is exactly the rectangle extruded by 0.001.
  EXPECT_EQ(Boss->GetBox(), (TSwDoubles{0, 0, 0, 0.02, 0.01, 0.001}));

  SaveAs(B.Doc, "unread.sldprt");
  const std::string Saved = Bytes(File("unread.sldprt"));
  for (const char* Kind :
       {"\"kind\": \"ellipse\"", "\"kind\": \"parabola\"", "\"kind\": \"polyline\""})
    EXPECT_NE(Saved.find(Kind), std::string::npos) << Kind;
  auto Fresh = std::make_shared<TSimSldWorks>();
  int Errors = 0, Warnings = 0;
  const auto Loaded = Fresh->OpenDoc6(File("unread.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Loaded) << Fresh->LastLoadError;
  // The extrusion took in the sketch, so after loading it is reached through the boss as its first
  // subfeature.
  const auto LoadedBoss = TSwPartBuilder(Loaded).Feature(Boss->Name());
  ASSERT_TRUE(LoadedBoss);
  const auto Read = LoadedBoss->GetFirstSubFeature(); // the profile sketch
  ASSERT_TRUE(Read);
  const auto ReadSketch = std::dynamic_pointer_cast<ISketch>(Read->GetSpecificFeature2());
  ASSERT_TRUE(ReadSketch);
  EXPECT_EQ(ReadSketch->GetEllipseCount(), 2);
  EXPECT_EQ(ReadSketch->GetParabolaCount(), 1);
  EXPECT_EQ(ReadSketch->GetPolylineCount(), 1);
  ASSERT_TRUE(Loaded->SaveAs4(File("unread-again.sldprt"), 0, 1, Errors, Warnings));
  // The counts above would not notice changed points; identical bytes after a second save do.
  EXPECT_EQ(Bytes(File("unread-again.sldprt")), Saved);
}
