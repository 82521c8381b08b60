// Solids of the substitute CAD program: extents, cap normals, bodies and faces, boxes, sections.
#include "platform/cad/sim/SimSwModel.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/support/cad/SwSimFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class SwSolidsTest : public TSwSimTest
{
};

TEST_F(SwSolidsTest, BoardOnFrontExtrudedReversedSpansBelowTheSketchPlane)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Board = B.Extrude(0.0016, true, false);
  ASSERT_TRUE(Board);
  EXPECT_EQ(Board->GetBox(), (TSwDoubles{0, 0, -0.0016, 0.1, 0.05, 0}));
  const auto Faces = Board->GetFaces();
  ASSERT_EQ(Faces.size(), 6u);
  EXPECT_EQ(Faces[0]->Normal(), (TSwDoubles{0, 0, 1}));
  EXPECT_EQ(Faces[1]->Normal(), (TSwDoubles{0, 0, -1}));
  // Sides: the rectangle's lines in drawing order, each facing out of the board.
  EXPECT_EQ(Faces[2]->Normal(), (TSwDoubles{0, -1, 0}));
  EXPECT_EQ(Faces[3]->Normal(), (TSwDoubles{1, 0, 0}));
  EXPECT_EQ(Faces[4]->Normal(), (TSwDoubles{0, 1, 0}));
  EXPECT_EQ(Faces[5]->Normal(), (TSwDoubles{-1, 0, 0}));
  EXPECT_EQ(Faces[0]->GetBox(), (TSwDoubles{0, 0, 0, 0.1, 0.05, 0}));
}

TEST_F(SwSolidsTest, SquaresFarBeyondADesignAreChainedIntoTheirBoards)
{
  // Sketches made through the program itself are not read from a file: their lengths are not
  // bounded by the reader. Contours 200 km and 10^13 m wide still chain into one loop each.
  for (const double Side : {2e5, 1e13})
  {
    SCOPED_TRACE(Side);
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane").Rectangle(-Side, -Side, Side, Side);
    const auto Board = B.Extrude(0.0016, true, false);
    ASSERT_TRUE(Board);
    EXPECT_EQ(Board->GetBox(), (TSwDoubles{-Side, -Side, -0.0016, Side, Side, 0}));
    EXPECT_EQ(Board->GetFaces().size(), 6u);
  }
}

TEST_F(SwSolidsTest, BoardOnTopPlaneHasItsTopCapAlongY)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Top Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Board = B.Extrude(0.0016, true, false);
  ASSERT_TRUE(Board);
  // Sketch y runs along -z; the board lies below the top plane.
  EXPECT_EQ(Board->GetBox(), (TSwDoubles{0, -0.0016, -0.05, 0.1, 0, 0}));
  ASSERT_TRUE(FaceWithNormal(Board, 0, 1, 0));
  EXPECT_EQ(Board->GetFaces().at(0)->Normal(), (TSwDoubles{0, 1, 0}));
}

TEST_F(SwSolidsTest, BossOnTheCapAndOneSlightlyAboveAreToldApartByTheirBoxes)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Board = B.Extrude(0.0016, true, false);
  const auto Top = FaceWithNormal(Board, 0, 0, 1);
  ASSERT_TRUE(Top);
  B.SketchOn(Top).Rectangle(0.03, 0.01, 0.04, 0.02);
  const auto OnCap = B.Extrude(0.00003);
  ASSERT_TRUE(OnCap);
  ASSERT_TRUE(B.Feature("Front Plane")->Select2(false, 0));
  const auto Plane = B.Doc->CreatePlaneAtOffset3(0.00002, false, true);
  ASSERT_TRUE(Plane);
  B.SketchOn(Plane).Rectangle(0.01, 0.01, 0.02, 0.02);
  const auto Above = B.Extrude(0.00003);
  ASSERT_TRUE(Above);
  // The top cap faces the front plane's way, so its sketch axes are the model's.
  EXPECT_EQ(OnCap->GetBox(), (TSwDoubles{0.03, 0.01, 0, 0.04, 0.02, 0.00003}));
  const TSwDoubles A = Above->GetBox();
  EXPECT_EQ(A[2], 0.00002);
  EXPECT_EQ(A[5], 0.00002 + 0.00003);
  EXPECT_NE(OnCap->GetBox()[2], A[2]);
}

TEST_F(SwSolidsTest, BossMergedOntoTheBoardLeavesTheBoardTopCapFirst)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Board = B.Extrude(0.0016, true, false);
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.01, 0.01, 0.02, 0.02);
  const auto Pad = B.Extrude(0.00003, false, true);
  ASSERT_TRUE(Pad);
  const auto Body = FaceWithNormal(Board, 0, 0, 1)->GetBody();
  ASSERT_TRUE(Body);
  EXPECT_EQ(Body, FaceWithNormal(Pad, 0, 0, 1)->GetBody());
  EXPECT_EQ(Body->GetFaceCount(), 12);
  std::shared_ptr<IFace2> FirstUp;
  for (auto F = Body->GetFirstFace(); F && !FirstUp; F = F->GetNextFace())
    if (F->Normal() == TSwDoubles{0, 0, 1})
      FirstUp = F;
  ASSERT_TRUE(FirstUp);
  EXPECT_EQ(FirstUp->GetFeature(), Board);
  EXPECT_EQ(Body->GetBodyBox(), (TSwDoubles{0, 0, -0.0016, 0.1, 0.05, 0.00003}));
  // A boss made with merge off is a body of its own.
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.05, 0.01, 0.06, 0.02);
  const auto Apart = B.Extrude(0.00003, false, false);
  ASSERT_TRUE(Apart);
  const auto Part = std::dynamic_pointer_cast<IPartDoc>(B.Doc);
  EXPECT_EQ(Part->GetBodies2(0, false).size(), 2u);
}

TEST_F(SwSolidsTest, NoFeatureWithoutDepthOrUsableSketch)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  EXPECT_FALSE(B.Extrude(0));
  EXPECT_FALSE(B.Extrude(-0.001));
  B.CloseSketch();
  B.SketchOn("Front Plane").Line(0, 0, 1, 0).Line(1, 0, 1, 1);
  EXPECT_FALSE(B.Extrude(0.001));
}

TEST_F(SwSolidsTest, CutThroughAllFacesIntoTheHoleAndLeavesTheSection)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Board = B.Extrude(0.0016, true, false);
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.01, 0.01, 0.02, 0.02);
  const auto Cut = B.CutThroughAll();
  ASSERT_TRUE(Cut);
  EXPECT_EQ(Cut->GetTypeName(), "Cut");
  EXPECT_EQ(Cut->Name(), "Cut-Extrude1");
  EXPECT_EQ(Cut->GetBox(), (TSwDoubles{0.01, 0.01, -0.0016, 0.02, 0.02, 0}));
  // The cut's walls face the hole: the wall at x = 0.01 looks towards +x.
  EXPECT_TRUE(FaceWithNormal(Cut, 1, 0, 0));
  const TOutlineLists Section = SwProbe::Section(B.Doc, -0.0008, true);
  EXPECT_NEAR(SwProbe::Area(Section), 0.1 * 0.05 - 0.01 * 0.01, 1e-12);
  EXPECT_TRUE(SwProbe::Section(B.Doc, 0.001, true).IsEmpty());
}

TEST_F(SwSolidsTest, FullTurnAboutASketchLineMakesARevolution)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Arc(0.01, 0.02, 0.009, 0.02, 0.011, 0.02, -1);
  const auto Axis = B.Sketches->CreateLine(0.009, 0.02, 0, 0.011, 0.02, 0);
  ASSERT_TRUE(Axis && Axis->Select4(false, 4));
  const auto Ball = B.Doc->FeatureManager()->FeatureRevolve2(true, true, false, false, false, false,
                                                             0, 0, 2 * M_PI, 0, false, false, 0, 0,
                                                             0, 0, 0, true, false, false);
  ASSERT_TRUE(Ball);
  EXPECT_EQ(Ball->GetTypeName(), "Revolution");
  EXPECT_EQ(Ball->Name(), "Revolve1");
  const TSwDoubles Box = Ball->GetBox();
  const TSwDoubles Expected = {0.009, 0.019, -0.001, 0.011, 0.021, 0.001};
  for (int I = 0; I < 6; ++I)
    EXPECT_NEAR(Box[I], Expected[I], 1e-12) << I;
  EXPECT_EQ(Ball->GetFaces().at(0)->Normal(), (TSwDoubles{0, 0, 0}));
}

TEST_F(SwSolidsTest, SolidParentsAreItsSketchThenThePlaneUnderIt)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Board = B.Extrude(0.0016, true, false);
  ASSERT_TRUE(Board);
  const auto Parents = Board->GetParents();
  ASSERT_EQ(Parents.size(), 2u);
  EXPECT_EQ(Parents[0]->GetTypeName(), "ProfileFeature");
  EXPECT_EQ(Parents[1], B.Feature("Front Plane"));
  // A solid sketched on a face has only its sketch: the face's feature is no parent of it.
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.01, 0.01, 0.02, 0.02);
  const auto Boss = B.Extrude(0.001);
  ASSERT_TRUE(Boss);
  const auto BossParents = Boss->GetParents();
  ASSERT_EQ(BossParents.size(), 1u);
  EXPECT_EQ(BossParents[0]->GetTypeName(), "ProfileFeature");
}

namespace
{

/// The curve kinds of a face's edges in order: "line", "circle" or "other".
std::vector<std::string> EdgeCurves(const std::shared_ptr<IFace2>& aFace)
{
  std::vector<std::string> Kinds;
  for (const auto& Edge : aFace->GetEdges())
  {
    const auto Curve = Edge->GetCurve();
    Kinds.push_back(!Curve              ? "none"
                    : Curve->IsLine()   ? "line"
                    : Curve->IsCircle() ? "circle"
                                        : "other");
  }
  return Kinds;
}

} // namespace

TEST_F(SwSolidsTest, EdgesLieOnTheLinesAndCirclesOfTheirProfile)
{
  using TKinds = std::vector<std::string>;
  TSwPartBuilder B(NewPart());
  // A line, an arc (the right end, a half circle), two lines; and a round hole in it.
  B.SketchOn("Front Plane")
      .Line(0, 0, 0.1, 0)
      .Arc(0.1, 0.025, 0.1, 0, 0.1, 0.05, 1)
      .Line(0.1, 0.05, 0, 0.05)
      .Line(0, 0.05, 0, 0)
      .Circle(0.05, 0.025, 0.01);
  const auto Board = B.Extrude(0.0016);
  ASSERT_TRUE(Board);
  const auto Faces = Board->GetFaces();
  ASSERT_EQ(Faces.size(), 7u);
  // Caps: one edge per profile entity; sides: their own two ends and two straight edges across.
  for (int Cap : {0, 1})
  {
    EXPECT_EQ(Faces[Cap]->GetEdgeCount(), 5) << Cap;
    EXPECT_EQ(EdgeCurves(Faces[Cap]), (TKinds{"line", "circle", "line", "line", "circle"})) << Cap;
  }
  EXPECT_EQ(EdgeCurves(Faces[2]), (TKinds{"line", "line", "line", "line"}));
  EXPECT_EQ(EdgeCurves(Faces[3]), (TKinds{"circle", "line", "circle", "line"}));
  EXPECT_EQ(Faces[6]->GetEdgeCount(), 2);
  EXPECT_EQ(EdgeCurves(Faces[6]), (TKinds{"circle", "circle"}));
  // The same edge object each time, its curve asked anew.
  EXPECT_EQ(Faces[0]->GetEdges()[1], Faces[0]->GetEdges()[1]);
}

TEST_F(SwSolidsTest, TurnedFacesHaveACircleForEachProfileEndOffTheAxis)
{
  TSwPartBuilder B(NewPart());
  // A half disc about its diameter: a sphere, without edges.
  B.SketchOn("Front Plane").Arc(0.01, 0.02, 0.009, 0.02, 0.011, 0.02, -1);
  auto Axis = B.Sketches->CreateLine(0.009, 0.02, 0, 0.011, 0.02, 0);
  ASSERT_TRUE(Axis && Axis->Select4(false, 4));
  const auto Ball = B.Doc->FeatureManager()->FeatureRevolve2(true, true, false, false, false, false,
                                                             0, 0, 2 * M_PI, 0, false, false, 0, 0,
                                                             0, 0, 0, true, false, false);
  ASSERT_TRUE(Ball);
  ASSERT_EQ(Ball->GetFaces().size(), 1u);
  EXPECT_EQ(Ball->GetFaces()[0]->GetEdgeCount(), 0);
  EXPECT_TRUE(Ball->GetFaces()[0]->GetEdges().empty());

  TSwPartBuilder T(NewPart());
  T.SketchOn("Right Plane")
      .Line(0.05, 0, 0.05, 0.002)
      .Line(0.05, 0.002, 0.06, 0.002)
      .Line(0.06, 0.002, 0.06, 0);
  Axis = T.Sketches->CreateLine(0.06, 0, 0, 0.05, 0, 0);
  ASSERT_TRUE(Axis && Axis->Select4(false, 4));
  const auto Disc = T.Doc->FeatureManager()->FeatureRevolve2(true, true, false, false, false, false,
                                                             0, 0, 2 * M_PI, 0, false, false, 0, 0,
                                                             0, 0, 0, true, false, false);
  ASSERT_TRUE(Disc);
  // A disc: its flat ends have one circle (the other end of their line is on the axis), its rim
  // two.
  const auto Faces = Disc->GetFaces();
  ASSERT_EQ(Faces.size(), 3u);
  EXPECT_EQ(EdgeCurves(Faces[0]), (std::vector<std::string>{"circle"}));
  EXPECT_EQ(EdgeCurves(Faces[1]), (std::vector<std::string>{"circle", "circle"}));
  EXPECT_EQ(EdgeCurves(Faces[2]), (std::vector<std::string>{"circle"}));
}

TEST_F(SwSolidsTest, EdgeCallsCanBeMadeToFail)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Board = B.Extrude(0.0016);
  ASSERT_TRUE(Board);
  const auto Cap = Board->GetFaces().at(0);
  const auto Edge = Cap->GetEdges().at(0);
  Sw()->CallLog.Arm("IEdge.GetCurve", 1, sfEmpty);
  EXPECT_FALSE(Edge->GetCurve());
  Sw()->CallLog.Arm("ICurve.IsLine", 1, sfException);
  const auto Curve = Edge->GetCurve();
  ASSERT_TRUE(Curve);
  EXPECT_THROW(Curve->IsLine(), ESwError);
  Sw()->CallLog.Arm("IFace2.GetEdgeCount", 1, sfEmpty);
  EXPECT_EQ(Cap->GetEdgeCount(), 0);
  EXPECT_EQ(Cap->GetEdgeCount(), 4);
}

TEST_F(SwSolidsTest, WallsOfAProfileWithManyHolesAndAnIslandFaceOutOfTheMaterial)
{
  // A board with a grid of square holes and a large hole holding an island of board: every side
  // wall faces away from the material beside it, out of the board at the board's edge and at the
  // island's, into the hole at a hole's.
  struct TRect
  {
    double X1, Y1, X2, Y2;
    bool Hole;
  };
  std::vector<TRect> Rects{{0, 0, 0.2, 0.1, false}};
  for (int I = 0; I < 12; ++I)
    for (int J = 0; J < 5; ++J)
      Rects.push_back(
          {0.01 + I * 0.011, 0.01 + J * 0.011, 0.015 + I * 0.011, 0.015 + J * 0.011, true});
  Rects.push_back({0.15, 0.06, 0.19, 0.09, true});
  Rects.push_back({0.16, 0.07, 0.18, 0.08, false});
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane");
  for (const TRect& R : Rects)
    B.Rectangle(R.X1, R.Y1, R.X2, R.Y2);
  const auto Board = B.Extrude(0.0016, true, false);
  ASSERT_TRUE(Board);
  const auto Faces = Board->GetFaces();
  ASSERT_EQ(Faces.size(), 2 + 4 * Rects.size());
  size_t Walls = 0;
  for (const auto& Face : Faces)
  {
    const TSwDoubles N = Face->Normal();
    if (N[2] != 0)
      continue;
    ++Walls;
    const TSwDoubles Box = Face->GetBox(); // x1 y1 z1 x2 y2 z2
    const double X = (Box[0] + Box[3]) / 2, Y = (Box[1] + Box[4]) / 2;
    bool Found = false;
    for (const TRect& R : Rects)
    {
      // The wall of an edge of R, and which way out of R that edge looks.
      TSwDoubles Out;
      if (Box[0] == Box[3] && (X == R.X1 || X == R.X2) && Y > R.Y1 && Y < R.Y2)
        Out = {X == R.X1 ? -1.0 : 1.0, 0, 0};
      else if (Box[1] == Box[4] && (Y == R.Y1 || Y == R.Y2) && X > R.X1 && X < R.X2)
        Out = {0, Y == R.Y1 ? -1.0 : 1.0, 0};
      else
        continue;
      Found = true;
      const double Sign = R.Hole ? -1 : 1;
      EXPECT_EQ(N, (TSwDoubles{Sign * Out[0] + 0.0, Sign * Out[1] + 0.0, 0}))
          << "wall at " << X << ", " << Y;
    }
    EXPECT_TRUE(Found) << "wall at " << X << ", " << Y;
  }
  EXPECT_EQ(Walls, 4 * Rects.size());
}

TEST_F(SwSolidsTest, WallsAskedAfterTheirFeatureWentFaceAsWhenTheyWereMade)
{
  // A plate with a square hole; its faces are taken and no normal asked, then the extrusion and
  // its sketch are deleted: the walls still tell the sides of the profile they were made from.
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05).Rectangle(0.04, 0.02, 0.06, 0.03);
  const auto Plate = B.Extrude(0.0016);
  ASSERT_TRUE(Plate);
  const auto Faces = Plate->GetFaces();
  ASSERT_EQ(Faces.size(), 10u);
  ASSERT_TRUE(Plate->Select2(false, 0));
  ASSERT_TRUE(B.Doc->Extension()->DeleteSelection2(swDelete_Absorbed));
  ASSERT_EQ(B.Feature(Plate->Name()), nullptr);
  // Each wall by the middle of its edge: outward at the plate's edge, into the hole at the hole's.
  const std::vector<std::pair<std::array<double, 2>, TSwDoubles>> Expected{
      {{0.05, 0}, {0, -1, 0}},    {{0.1, 0.025}, {1, 0, 0}}, {{0.05, 0.05}, {0, 1, 0}},
      {{0, 0.025}, {-1, 0, 0}},   {{0.05, 0.02}, {0, 1, 0}}, {{0.06, 0.025}, {-1, 0, 0}},
      {{0.05, 0.03}, {0, -1, 0}}, {{0.04, 0.025}, {1, 0, 0}}};
  size_t Walls = 0;
  for (const auto& Face : Faces)
  {
    const TSwDoubles N = Face->Normal();
    if (N[2] != 0)
      continue;
    const TSwDoubles Box = Face->GetBox();
    const double X = (Box[0] + Box[3]) / 2, Y = (Box[1] + Box[4]) / 2;
    for (const auto& [At, Normal] : Expected)
      if (std::fabs(X - At[0]) < 1e-12 && std::fabs(Y - At[1]) < 1e-12)
      {
        EXPECT_EQ(N, Normal) << "wall at " << X << ", " << Y;
        ++Walls;
      }
  }
  EXPECT_EQ(Walls, Expected.size());
}

namespace
{

/// Every body's faces as a walk from its first face meets them: each face's normal and box.
std::vector<TSwDoubles> BodyFaces(const std::shared_ptr<IModelDoc2>& aDoc)
{
  std::vector<TSwDoubles> Result;
  for (const auto& Body : std::dynamic_pointer_cast<IPartDoc>(aDoc)->GetBodies2(0, false))
  {
    Result.push_back({static_cast<double>(Body->GetFaceCount())});
    for (auto Face = Body->GetFirstFace(); Face; Face = Face->GetNextFace())
    {
      Result.push_back(Face->Normal());
      Result.push_back(Face->GetBox());
    }
  }
  return Result;
}

} // namespace

TEST_F(SwSolidsTest, FacesAskedAfterEachFeatureAreThoseOfARebuildOfTheWholePart)
{
  // A command adds features one after another and asks about the part between them (the face to
  // sketch on, whether a boss stands on the board); each answer is what a rebuild of the whole
  // part gives, also after an early feature changed.
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Board = B.Extrude(0.0016, true, false);
  ASSERT_TRUE(Board);
  for (int I = 0; I < 4; ++I)
  {
    B.SketchOn(FaceWithNormal(Board, 0, 0, 1))
        .Rectangle(0.01 + I * 0.02, 0.01, 0.015 + I * 0.02, 0.02);
    const auto Cut = B.CutThroughAll();
    ASSERT_TRUE(Cut);
    EXPECT_EQ(Cut->GetBox(),
              (TSwDoubles{0.01 + I * 0.02, 0.01, -0.0016, 0.015 + I * 0.02, 0.02, 0}));
    EXPECT_EQ(BodyFaces(B.Doc).front(), (TSwDoubles{6.0 + 4 * (I + 1)}));
  }
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.02, 0.03, 0.03, 0.04);
  ASSERT_TRUE(B.Extrude(0.001));
  const std::vector<TSwDoubles> Asked = BodyFaces(B.Doc);
  ASSERT_EQ(Asked.front(), (TSwDoubles{6.0 + 16 + 6}));
  ASSERT_TRUE(B.Doc->ForceRebuild3(false));
  EXPECT_EQ(BodyFaces(B.Doc), Asked);

  // The board made twice as thick: the cuts through all of it go as deep.
  const auto Data = std::dynamic_pointer_cast<IExtrudeFeatureData2>(Board->GetDefinition());
  ASSERT_TRUE(Data && Data->AccessSelections(B.Doc, nullptr));
  Data->SetDepth(true, 0.0032);
  ASSERT_TRUE(Board->ModifyDefinition(Data, B.Doc, nullptr));
  const std::vector<TSwDoubles> Changed = BodyFaces(B.Doc);
  EXPECT_EQ(B.Feature("Cut-Extrude1")->GetBox(), (TSwDoubles{0.01, 0.01, -0.0032, 0.015, 0.02, 0}));
  ASSERT_TRUE(B.Doc->ForceRebuild3(false));
  EXPECT_EQ(BodyFaces(B.Doc), Changed);
}

namespace
{

/// A board with an overlay of aSquares small squares merged onto its top cap, the way a layer is
/// built: the overlay sketched on the board's cap and extruded.
struct TOverlaidBoard
{
  std::shared_ptr<IModelDoc2> Doc;
  std::shared_ptr<IFeature> Board, Overlay;
};

TOverlaidBoard OverlaidBoard(const std::shared_ptr<IModelDoc2>& aDoc, int aSquares)
{
  TSwPartBuilder B(aDoc);
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Board = B.Extrude(0.0016, true, false);
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1));
  for (int I = 0; I < aSquares; ++I)
    B.Rectangle(0.001 + I * 0.002, 0.01, 0.002 + I * 0.002, 0.011);
  const auto Overlay = B.Extrude(0.00003, false, true);
  return {aDoc, Board, Overlay};
}

/// Each face of a walk of the board's body: its feature's name, normal and box.
std::vector<std::string> WalkOfBody(const std::shared_ptr<IBody2>& aBody)
{
  std::vector<std::string> Faces;
  for (auto Face = aBody->GetFirstFace(); Face; Face = Face->GetNextFace())
  {
    std::string Line = Face->GetFeature()->Name();
    for (const double V : Face->Normal())
      Line += " " + std::to_string(V);
    for (const double V : Face->GetBox())
      Line += " " + std::to_string(V);
    Faces.push_back(Line);
  }
  return Faces;
}

bool FacesMade(const std::shared_ptr<IFeature>& aFeature)
{
  return std::dynamic_pointer_cast<TSimSwFeature>(aFeature)->Geometry().Faces.Made();
}

} // namespace

TEST_F(SwSolidsTest, AFeaturesFacesAreMadeOnlyWhenAQuestionNeedsThatFeature)
{
  // The face to sketch the next layer on is the board's top cap: asking for it (the board's
  // faces, their body, its face count, its first face) leaves the overlay's faces unmade, though
  // the body counts them. A walk on, or the overlay's own faces, makes them: the same faces in the
  // same order whichever question came first, and the same as a rebuild's.
  const std::vector<std::pair<std::string, std::function<void(const TOverlaidBoard&)>>> Firsts{
      {"a walk of the body",
       [](const TOverlaidBoard& P) { WalkOfBody(P.Board->GetFaces().front()->GetBody()); }},
      {"the overlay's faces", [](const TOverlaidBoard& P) { P.Overlay->GetFaces(); }},
      {"the body's faces",
       [](const TOverlaidBoard& P) { P.Board->GetFaces().front()->GetBody()->GetFaces(); }},
      {"the overlay's top cap",
       [](const TOverlaidBoard& P) { FaceWithNormal(P.Overlay, 0, 0, 1)->Select2(false, 0); }}};
  std::vector<std::string> Expected;
  for (const auto& [What, First] : Firsts)
  {
    const TOverlaidBoard P = OverlaidBoard(NewPart(), 40);
    ASSERT_TRUE(P.Overlay) << What;
    EXPECT_EQ(P.Board->GetFaceCount(), 6) << What;
    const auto BoardFaces = P.Board->GetFaces();
    ASSERT_EQ(BoardFaces.size(), 6u) << What;
    const auto Body = BoardFaces.front()->GetBody();
    ASSERT_TRUE(Body) << What;
    EXPECT_EQ(Body->GetFaceCount(), 6 + 2 + 4 * 40) << What;
    EXPECT_EQ(Body->GetFirstFace(), BoardFaces.front()) << What;
    EXPECT_EQ(Body->GetFirstFace()->Normal(), (TSwDoubles{0, 0, 1})) << What;
    EXPECT_EQ(P.Overlay->GetFaceCount(), 2 + 4 * 40) << What;
    EXPECT_FALSE(FacesMade(P.Overlay)) << What;

    First(P);
    EXPECT_TRUE(FacesMade(P.Overlay)) << What;
    const std::vector<std::string> Walk = WalkOfBody(Body);
    ASSERT_EQ(Walk.size(), 6u + 2 + 4 * 40) << What;
    EXPECT_EQ(Walk[6].substr(0, P.Overlay->Name().size()), P.Overlay->Name()) << What;
    EXPECT_EQ(Body->GetFaces().size(), Walk.size()) << What;
    for (size_t I = 0; I < Walk.size(); ++I)
      EXPECT_EQ(Body->GetFaces()[I]->GetFeature()->Name(),
                I < 6 ? P.Board->Name() : P.Overlay->Name())
          << What << " face " << I;
    if (Expected.empty())
    {
      ASSERT_TRUE(P.Doc->ForceRebuild3(false));
      Expected = WalkOfBody(std::dynamic_pointer_cast<IPartDoc>(P.Doc)->GetBodies2(0, false)[0]);
    }
    EXPECT_EQ(Walk, Expected) << What;
  }
}
