// Transform arrays of planes, sketches, components and the math utility, element by element.
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/support/cad/SwSimFixture.h"

#include <cmath>

// Checks the sixteen-value arrays in which planes, sketches, coordinate systems and the math
// utility give their transforms. Elements 0 to 8 are the rotation row by row, 9 to 11 the
// translation in metres and 12 the scale. Points are row vectors, p' = p R + t, so each row tells
// where one axis goes. A plane's transform leads from the plane to the model, while a sketch's
// ModelToSketchTransform leads the other way and has the transposed rotation. Values that must
// come through unrounded are compared exactly, those with rounding in them within a tolerance.
class SwTransformTest : public TSwSimTest
{
};

namespace
{

/// The nine rotation values of a transform array.
std::vector<double> Rotation(const TSwDoubles& A)
{
  // The array must hold at least nine values. The result is a plain vector, so that it compares
  // directly with the expected lists.
  return std::vector<double>(A.begin(), A.begin() + 9);
}

} // namespace

TEST_F(SwTransformTest, PlaneAndSketchArraysOfTheDefaultPlanesAndTheBoardUnderside)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Board = B.Extrude(0.0016, true);
  ASSERT_TRUE(Board);
  struct TCase
  {
    // Exactly one of Plane and Face is set in a case; the loop takes its branch by Plane.
    const char* Name;
    std::shared_ptr<IFeature> Plane;   // a plane, or
    std::shared_ptr<IFace2> Face;      // a face to sketch on
    std::vector<double> PlaneRotation; // empty for a face
    std::vector<double> SketchRotation;
  };
  // The rows of a plane's rotation are its x axis, y axis and normal in the model. For Top they
  // are x, -z and +y, hence {1,0,0, 0,0,-1, 0,1,0}, and the sketch's rotation is the transpose. On
  // the bottom face the normal is -z; y is kept and x reversed, which leaves the frame
  // right-handed.
  const TCase Cases[] = {
      {"Front",
       B.Feature("Front Plane"),
       nullptr,
       {1, 0, 0, 0, 1, 0, 0, 0, 1},
       {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"Top",
       B.Feature("Top Plane"),
       nullptr,
       {1, 0, 0, 0, 0, -1, 0, 1, 0},
       {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      {"Right",
       B.Feature("Right Plane"),
       nullptr,
       {0, 0, -1, 0, 1, 0, 1, 0, 0},
       {0, 0, 1, 0, 1, 0, -1, 0, 0}},
      {"bottom face of a Front board",
       nullptr,
       FaceWithNormal(Board, 0, 0, -1),
       {},
       {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
  };
  for (const TCase& C : Cases)
  {
    if (C.Plane)
    {
      const auto Plane = std::dynamic_pointer_cast<IRefPlane>(C.Plane->GetSpecificFeature2());
      ASSERT_TRUE(Plane) << C.Name;
      const TSwDoubles A = Plane->Transform()->ArrayData();
      ASSERT_EQ(A.size(), 16u);
      // An exact comparison, in which -0 still equals 0.
      EXPECT_EQ(Rotation(A), C.PlaneRotation) << C.Name;
      EXPECT_EQ(A[12], 1) << C.Name;
      B.SketchOn(C.Plane);
    }
    else
    {
      ASSERT_TRUE(C.Face) << C.Name;
      B.SketchOn(C.Face);
    }
    const auto Sketch = B.Sketches->ActiveSketch();
    ASSERT_TRUE(Sketch) << C.Name;
    const TSwDoubles S = Sketch->ModelToSketchTransform()->ArrayData();
    EXPECT_EQ(Rotation(S), C.SketchRotation) << C.Name;
    // Each case must close its sketch, so that ActiveSketch gives the next case its own.
    B.CloseSketch();
  }
}

TEST_F(SwTransformTest, ArcInSketchAxesReadsBackInModelCoordinates)
{
  TSwPartBuilder B(NewPart());
  for (const char* Plane : {"Front Plane", "Top Plane", "Right Plane"})
  {
    // Centre (0.01, 0.02), start (0.015, 0.02), end (0.01, 0.025): a quarter circle of radius
    // 0.005, in the sketch's own axes on every plane.
    B.SketchOn(Plane).Arc(0.01, 0.02, 0.015, 0.02, 0.01, 0.025, 1);
    const auto Sketch = B.Sketches->ActiveSketch();
    ASSERT_TRUE(Sketch) << Plane;
    // The arc is the only thing drawn in this sketch, so it is segment 0.
    const auto Arc = std::dynamic_pointer_cast<ISketchArc>(Sketch->GetSketchSegments().at(0));
    ASSERT_TRUE(Arc);
    EXPECT_EQ(Arc->GetRotationDir(), 1);
    // Drawn counter-clockwise from angle 0 to 90 degrees: the mid-point lies at 45 degrees.
    const double Mx = 0.01 + 0.005 * std::cos(M_PI / 4), My = 0.02 + 0.005 * std::sin(M_PI / 4);
    const TSwDoubles Frame =
        std::dynamic_pointer_cast<IRefPlane>(B.Feature(Plane)->GetSpecificFeature2())
            ->Transform()
            ->ArrayData();
    // The sketch point (Mx, My, 0) times the rotation: Mx takes the first row, My the second, and
    // the normal's row falls away. These planes pass through the origin, so no translation is
    // added. On the Top Plane this gives (Mx, 0, -My), about (0.0135, 0, -0.0235).
    const std::array<double, 3> Expected = {Mx * Frame[0] + My * Frame[3],
                                            Mx * Frame[1] + My * Frame[4],
                                            Mx * Frame[2] + My * Frame[5]};
    const std::array<double, 3> Mid = SwProbe::ArcMidPoint(Sketch, Arc);
    for (int I = 0; I < 3; ++I)
      EXPECT_NEAR(Mid[I], Expected[I], 1e-12) << Plane << " coordinate " << I;
    B.CloseSketch();
  }
}

TEST_F(SwTransformTest, TransformFromSixteenValuesReadsBackTheSame)
{
  const auto Math = Sw()->IGetMathUtility();
  const TSwDoubles Values = {0, -1, 0, 1, 0, 0, 0, 0, 1, 0.0125, -0.003, 0.0016, 1, 0, 0, 0};
  const auto T = Math->CreateTransform(Values);
  ASSERT_TRUE(T);
  EXPECT_EQ(T->ArrayData(), Values);
  // An array that is not a whole transform gives null rather than one filled up with defaults.
  EXPECT_FALSE(Math->CreateTransform({1, 0, 0}));
}

TEST_F(SwTransformTest, QuarterTurnsAreExactAndOtherAnglesClose)
{
  const auto Math = Sw()->IGetMathUtility();
  const auto Origin = Math->CreatePoint({0.01, 0.02, 0});
  for (const TSwDoubles& Axis : {TSwDoubles{0, 0, 1}, TSwDoubles{0, 1, 0}, TSwDoubles{1, 0, 0}})
    for (const int Degrees : {0, 90, 180, 270})
    {
      const auto T =
          Math->CreateTransformRotateAxis(Origin, Math->CreateVector(Axis), Degrees * M_PI / 180);
      ASSERT_TRUE(T);
      const TSwDoubles A = T->ArrayData();
      // The cosine of M_PI / 2 comes out near 6e-17 in floating point, not 0. The exact test
      // therefore demands that quarter turns are brought to whole numbers. Only the rotation is
      // looked at; the translation depends on the axis point.
      for (int I = 0; I < 9; ++I)
        EXPECT_TRUE(A[I] == 0 || A[I] == 1 || A[I] == -1)
            << Degrees << " degrees, element " << I << " = " << A[I];
    }
  // 90 degrees about Z turns x into y: element 3 is -1 (the placement records' 90 degrees).
  const TSwDoubles Z90 =
      Math->CreateTransformRotateAxis(Origin, Math->CreateVector({0, 0, 1}), M_PI / 2)->ArrayData();
  EXPECT_EQ(Rotation(Z90), (std::vector<double>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
  // The axis point stays where it is: t = p - p R.
  EXPECT_DOUBLE_EQ(Z90[9], 0.01 + 0.02);
  EXPECT_DOUBLE_EQ(Z90[10], 0.02 - 0.01);
  const TSwDoubles Z45 =
      Math->CreateTransformRotateAxis(Origin, Math->CreateVector({0, 0, 1}), M_PI / 4)->ArrayData();
  // The sine and cosine of 45 degrees, about 0.7071.
  const double H = std::sqrt(0.5);
  const std::vector<double> Expected = {H, H, 0, -H, H, 0, 0, 0, 1};
  for (int I = 0; I < 9; ++I)
    EXPECT_NEAR(Z45[I], Expected[I], 1e-12) << "element " << I;
}

TEST_F(SwTransformTest, MultiplyAppliesTheFirstThenTheSecond)
{
  const auto Math = Sw()->IGetMathUtility();
  // The axis runs through the origin, so this transform has no translation of its own to disturb
  // the sums below.
  const auto Turn = Math->CreateTransformRotateAxis(Math->CreatePoint({0, 0, 0}),
                                                    Math->CreateVector({0, 0, 1}), M_PI / 2);
  const auto Move = Math->CreateTransform({1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0, 0, 1, 0, 0, 0});
  // Turn then move: the point (1, 0, 0) goes to (0, 1, 0), then to (0.5, 1, 0).
  const TSwDoubles TM = Turn->Multiply(Move)->ArrayData();
  EXPECT_EQ(TM[9], 0.5);
  EXPECT_EQ(TM[10], 0);
  // Move then turn: the translation is turned too.
  const TSwDoubles MT = Move->Multiply(Turn)->ArrayData();
  EXPECT_EQ(MT[9], 0);
  EXPECT_EQ(MT[10], 0.5);
  // The move has the identity as its rotation, so the order can show only in the translation.
  EXPECT_EQ(Rotation(TM), Rotation(MT));
}

TEST_F(SwTransformTest, CoordinateSystemKeepsItsFrameThroughTheFile)
{
  TSwPartBuilder B(NewPart());
  const auto Math = Sw()->IGetMathUtility();
  const auto Manager = B.Doc->FeatureManager();
  // With neither an origin nor an axis given, no feature is made.
  EXPECT_FALSE(Manager->InsertCoordinateSystem(nullptr, nullptr, nullptr, nullptr));
  // Only the x and y directions are given. The third follows from them: (0, 1, 0) x (-1, 0, 0) =
  // (0, 0, 1), the last row of the rotation expected below.
  const auto Cs = Manager->InsertCoordinateSystem(Math->CreatePoint({0.001, 0.002, 0}),
                                                  Math->CreateVector({0, 1, 0}),
                                                  Math->CreateVector({-1, 0, 0}), nullptr);
  ASSERT_TRUE(Cs);
  EXPECT_EQ(Cs->GetTypeName(), "CoordSys");
  ASSERT_TRUE(Cs->SetName("Ecad"));
  const auto Data = std::dynamic_pointer_cast<ICoordinateSystemFeatureData>(Cs->GetDefinition());
  ASSERT_TRUE(Data);
  const TSwDoubles Values = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0.001, 0.002, 0, 1, 0, 0, 0};
  EXPECT_EQ(Data->Transform()->ArrayData(), Values);
  SaveAs(B.Doc, "cs.sldprt");
  // A second instance of the program has none of the first one's documents open, so the frame can
  // come only from the saved file.
  auto Fresh = std::make_shared<TSimSldWorks>();
  int Errors = 0, Warnings = 0;
  const auto Loaded = Fresh->OpenDoc6(File("cs.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Loaded) << Fresh->LastLoadError;
  // The feature was named "Ecad": the lookup ignores case, and the new name has to survive the
  // file as well.
  const auto Again = TSwPartBuilder(Loaded).Feature("ecad");
  ASSERT_TRUE(Again);
  EXPECT_EQ(std::dynamic_pointer_cast<ICoordinateSystemFeatureData>(Again->GetDefinition())
                ->Transform()
                ->ArrayData(),
            Values);
}

TEST_F(SwTransformTest, SketchPointsByNameAndACoordinateSystemMovedToOne)
{
  // A rectangle on a plane 2 mm above the front plane, then a circle: its corners are Point1 to
  // Point4 in the order drawn, the circle's centre Point5.
  TSwPartBuilder B(NewPart());
  // The plane to offset from is passed by selection, so it has to be selected before the call.
  B.Feature("Front Plane")->Select2(false, 0);
  const auto Raised = B.Doc->CreatePlaneAtOffset3(0.002, false, true);
  ASSERT_TRUE(Raised);
  B.SketchOn(Raised).Rectangle(0.001, 0.002, 0.004, 0.006).Circle(0.01, 0.01, 0.001);
  B.CloseSketch();
  const auto Extension = B.Doc->Extension();
  const auto Selection = B.Doc->SelectionManager();
  struct TCase
  {
    // X and Y are in the sketch's own axes and are read only where Found is true.
    const char* Name;
    bool Found;
    double X, Y;
  };
  // The refused names each break one rule: 6 is past the last point, numbers start at 1, Sketch9
  // does not exist, "Corner" is no point's name, and a point without its sketch is not found.
  // "point3@sketch1" shows that case does not matter.
  const TCase Cases[] = {
      {"Point1@Sketch1", true, 0.001, 0.002}, {"Point2@Sketch1", true, 0.004, 0.002},
      {"point3@sketch1", true, 0.004, 0.006}, {"Point4@Sketch1", true, 0.001, 0.006},
      {"Point5@Sketch1", true, 0.01, 0.01},   {"Point6@Sketch1", false, 0, 0},
      {"Point0@Sketch1", false, 0, 0},        {"Point1@Sketch9", false, 0, 0},
      {"Corner1@Sketch1", false, 0, 0},       {"Point1", false, 0, 0}};
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    // Starting from an empty selection, the count of 0 below shows that a failed selection adds
    // nothing.
    B.Doc->ClearSelection2(true);
    EXPECT_EQ(Extension->SelectByID2(C.Name, "EXTSKETCHPOINT", 0, 0, 0, false, 0, nullptr, 0),
              C.Found);
    if (!C.Found)
    {
      EXPECT_EQ(Selection->GetSelectedObjectCount2(-1), 0);
      continue;
    }
    // Selected objects are counted from 1.
    EXPECT_EQ(Selection->GetSelectedObjectType3(1, -1), swSelEXTSKETCHPOINTS);
    const auto Point =
        std::dynamic_pointer_cast<ISketchPoint>(Selection->GetSelectedObject6(1, -1));
    ASSERT_TRUE(Point);
    EXPECT_NEAR(Point->X(), C.X, 1e-12);
    EXPECT_NEAR(Point->Y(), C.Y, 1e-12);
  }
  // A point is no sketch of that name for the other types.
  EXPECT_FALSE(Extension->SelectByID2("Point1@Sketch1", "SKETCH", 0, 0, 0, false, 0, nullptr, 0));

  // The coordinate system at Point1 lies 2 mm up; its origin moved to Point3 by a definition edit.
  ASSERT_TRUE(
      Extension->SelectByID2("Point1@Sketch1", "EXTSKETCHPOINT", 0, 0, 0, false, 0, nullptr, 0));
  const auto First = Selection->GetSelectedObject6(1, -1);
  const auto Cs = B.Doc->FeatureManager()->InsertCoordinateSystem(First, nullptr, nullptr, nullptr);
  ASSERT_TRUE(Cs);
  const auto Data = std::dynamic_pointer_cast<ICoordinateSystemFeatureData>(Cs->GetDefinition());
  ASSERT_TRUE(Data);
  // Without axes the frame keeps the model's directions. The third translation value is the
  // plane's 0.002: the point's place is taken in the model, not in its sketch.
  TSwDoubles Values = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.001, 0.002, 0.002, 1, 0, 0, 0};
  EXPECT_EQ(Data->Transform()->ArrayData(), Values);
  ASSERT_TRUE(
      Extension->SelectByID2("Point3@Sketch1", "EXTSKETCHPOINT", 0, 0, 0, false, 0, nullptr, 0));
  // Not opened for editing: nothing is written back.
  Data->SetOriginEntity(Selection->GetSelectedObject6(1, -1));
  EXPECT_FALSE(Cs->ModifyDefinition(Data, B.Doc, nullptr));
  ASSERT_TRUE(Data->AccessSelections(B.Doc, nullptr));
  // Set again now that the definition is open. Point3 is still object 1, as its selection replaced
  // Point1.
  Data->SetOriginEntity(Selection->GetSelectedObject6(1, -1));
  EXPECT_TRUE(Cs->ModifyDefinition(Data, B.Doc, nullptr));
  Data->ReleaseSelectionAccess();
  // Only x and y change, because Point3 lies on the same raised plane.
  Values[9] = 0.004;
  Values[10] = 0.006;
  EXPECT_EQ(Data->Transform()->ArrayData(), Values);
  // Releasing the access ends the edit, so a further change is refused as it was before the
  // definition was opened.
  EXPECT_FALSE(Cs->ModifyDefinition(Data, B.Doc, nullptr));
}
