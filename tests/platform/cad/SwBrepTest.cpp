// B-rep of the substitute CAD program: volumes, boxes and bodies of exact solids built from the
// feature tree (flat through cuts, 3D blind cuts, merged bosses, revolves).
#include "platform/cad/sim/SimSwBrep.h"
#include "tests/platform/cad/SwKernelProbe.h"
#include "tests/support/cad/SwSimFixture.h"

#include <cmath>

namespace
{

std::vector<std::shared_ptr<TSimSwBody>> BodiesOf(const std::shared_ptr<IModelDoc2>& aDoc)
{
  std::vector<std::shared_ptr<TSimSwBody>> List;
  for (const auto& B : std::dynamic_pointer_cast<IPartDoc>(aDoc)->GetBodies2(0, false))
    List.push_back(std::dynamic_pointer_cast<TSimSwBody>(B));
  return List;
}

double Volume(const std::shared_ptr<TSimSwBody>& aBody)
{
  return aBody->GetMassProperties(1).at(3);
}

double TotalVolume(const std::shared_ptr<IModelDoc2>& aDoc)
{
  double Sum = 0;
  for (const auto& B : BodiesOf(aDoc))
    Sum += Volume(B);
  return Sum;
}

constexpr double cBoardVolume = cTestBoardVolume;

} // namespace

class SwBrepTest : public TSwSimTest
{
protected:
  std::shared_ptr<IFeature> Board(TSwPartBuilder& B) { return MakeTestBoard(B); }
};

TEST_F(SwBrepTest, BoardWithThroughHolesHasTheExactVolumeAndBox)
{
  TSwPartBuilder B(NewPart());
  Board(B);
  const auto Bodies = BodiesOf(B.Doc);
  ASSERT_EQ(Bodies.size(), 1u);
  const TSwDoubles Mass = Bodies[0]->GetMassProperties(2000);
  ASSERT_EQ(Mass.size(), 6u);
  EXPECT_NEAR(Mass[3], cBoardVolume, cBoardVolume * 1e-6);
  EXPECT_NEAR(Mass[5], cBoardVolume * 2000, cBoardVolume * 2000 * 1e-6);
  // The holes sit symmetrically: the centre is the board's.
  EXPECT_NEAR(Mass[0], 0.05, 1e-9);
  EXPECT_NEAR(Mass[1], 0.04, 1e-9);
  EXPECT_NEAR(Mass[2], -0.0008, 1e-9);
  const double Area = 2 * (0.1 * 0.08 - 4 * M_PI * 0.0016 * 0.0016) + 2 * (0.1 + 0.08) * 0.0016 +
                      4 * 2 * M_PI * 0.0016 * 0.0016;
  EXPECT_NEAR(Mass[4], Area, Area * 1e-6);
  EXPECT_EQ(Bodies[0]->GetType(), cSimSolidBody);
  const TSwDoubles Box = std::dynamic_pointer_cast<TSimSwPart>(B.Doc)->GetPartBox(true);
  const TSwDoubles Expected{0, 0, -0.0016, 0.1, 0.08, 0};
  ASSERT_EQ(Box.size(), 6u);
  for (int I = 0; I < 6; ++I)
    EXPECT_NEAR(Box[I], Expected[I], 1e-9) << I;
}

TEST_F(SwBrepTest, RevolvedHalfDiscIsASphere)
{
  // The arc and its diameter, the diameter the axis; once with the diameter drawn, once with it
  // as construction geometry only.
  for (const bool Construction : {false, true})
  {
    TSwPartBuilder B(NewPart());
    const double R = 0.004;
    B.SketchOn("Front Plane").Arc(0.01, 0.02, 0.01 + R, 0.02, 0.01 - R, 0.02, 1);
    const auto Axis = B.Sketches->CreateLine(0.01 - R, 0.02, 0, 0.01 + R, 0.02, 0);
    ASSERT_TRUE(Axis);
    Axis->SetConstructionGeometry(Construction);
    ASSERT_TRUE(Axis->Select4(false, 4));
    ASSERT_TRUE(B.Doc->FeatureManager()->FeatureRevolve2(true, true, false, false, false, false, 0,
                                                         0, 2 * M_PI, 0, false, false, 0, 0, 0, 0,
                                                         0, true, false, false));
    const double Expected = 4.0 / 3 * M_PI * R * R * R;
    EXPECT_NEAR(TotalVolume(B.Doc), Expected, Expected * 1e-6) << Construction;
    const TSwDoubles Box = std::dynamic_pointer_cast<TSimSwPart>(B.Doc)->GetPartBox(true);
    EXPECT_NEAR(Box[2], -R, 1e-9);
    EXPECT_NEAR(Box[5], R, 1e-9);
  }
}

TEST_F(SwBrepTest, BossOnTheBoardJoinsItsBodyOnlyWithMergeOn)
{
  for (const bool Merge : {true, false})
  {
    TSwPartBuilder B(NewPart());
    const auto BoardFeature = Board(B);
    B.SketchOn(FaceWithNormal(BoardFeature, 0, 0, 1)).Rectangle(0.02, 0.02, 0.03, 0.04);
    ASSERT_TRUE(B.Extrude(0.002, false, Merge));
    const auto Bodies = BodiesOf(B.Doc);
    ASSERT_EQ(Bodies.size(), Merge ? 1u : 2u);
    const double Expected = cBoardVolume + 0.01 * 0.02 * 0.002;
    EXPECT_NEAR(TotalVolume(B.Doc), Expected, Expected * 1e-6) << Merge;
    for (const auto& Body : Bodies)
      EXPECT_EQ(Body->GetType(), cSimSolidBody);
  }
}

TEST_F(SwBrepTest, BlindCutRemovesItsAreaTimesItsDepth)
{
  TSwPartBuilder B(NewPart());
  const auto BoardFeature = Board(B);
  const double Before = TotalVolume(B.Doc);
  // A pocket 0.5 mm deep from the top, with a round end: rectangle 10 x 6 mm and a half disc.
  B.SketchOn(FaceWithNormal(BoardFeature, 0, 0, 1))
      .Line(0.02, 0.02, 0.03, 0.02)
      .Arc(0.03, 0.023, 0.03, 0.02, 0.03, 0.026, 1)
      .Line(0.03, 0.026, 0.02, 0.026)
      .Line(0.02, 0.026, 0.02, 0.02);
  ASSERT_TRUE(B.Doc->FeatureManager()->FeatureCut3(
      true, false, false, swEndCondBlind, swEndCondBlind, 0.0005, 0, false, false, false, false, 0,
      0, false, false, false, false, false, false, true, false, false, false, swStartSketchPlane, 0,
      false));
  const double Removed = (0.01 * 0.006 + M_PI * 0.003 * 0.003 / 2) * 0.0005;
  EXPECT_NEAR(Before - TotalVolume(B.Doc), Removed, Removed * 1e-6);
  EXPECT_EQ(BodiesOf(B.Doc).size(), 1u);
}

TEST_F(SwBrepTest, ThroughCutsThatCrossTheOutlineOrEachOtherAreCutFromTheProfile)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.08);
  B.Extrude(0.0016, true, false);
  // A notch: a disc centred on the left edge; two overlapping discs inside; one plain hole.
  B.SketchOn("Front Plane").Circle(0, 0.04, 0.002).Circle(0.05, 0.04, 0.002);
  B.Circle(0.052, 0.04, 0.002).Circle(0.08, 0.02, 0.001);
  ASSERT_TRUE(B.CutThroughAll(true));
  // The overlap of two discs of radius r at distance d: 2 r^2 acos(d / 2r) - d/2 sqrt(4r^2 - d^2).
  const double R = 0.002, D = 0.002;
  const double Lens = 2 * R * R * std::acos(D / (2 * R)) - D / 2 * std::sqrt(4 * R * R - D * D);
  const double Holes = M_PI * R * R / 2 + 2 * M_PI * R * R - Lens + M_PI * 0.001 * 0.001;
  const double Expected = (0.1 * 0.08 - Holes) * 0.0016;
  EXPECT_NEAR(TotalVolume(B.Doc), Expected, Expected * 1e-6);
}

TEST_F(SwBrepTest, ThroughCutAfterAMergedBossCutsTheBossToo)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.08);
  const auto BoardFeature = B.Extrude(0.0016, true, false);
  B.SketchOn(FaceWithNormal(BoardFeature, 0, 0, 1)).Rectangle(0.02, 0.02, 0.04, 0.04);
  ASSERT_TRUE(B.Extrude(0.003, false, true));
  B.SketchOn("Front Plane").Circle(0.03, 0.03, 0.002);
  ASSERT_TRUE(B.CutThroughAll(true));
  const double Hole = M_PI * 0.002 * 0.002;
  const double Expected = (0.1 * 0.08 - Hole) * 0.0016 + (0.02 * 0.02 - Hole) * 0.003;
  EXPECT_NEAR(TotalVolume(B.Doc), Expected, Expected * 1e-6);
}

TEST_F(SwBrepTest, TheBrepIsBuiltAgainWhenTheDocumentChanges)
{
  TSwPartBuilder B(NewPart());
  const auto BoardFeature = Board(B);
  EXPECT_NEAR(TotalVolume(B.Doc), cBoardVolume, cBoardVolume * 1e-6);
  // A deeper board: the cached B-rep is built again.
  const auto Data = std::dynamic_pointer_cast<IExtrudeFeatureData2>(BoardFeature->GetDefinition());
  ASSERT_TRUE(Data && Data->AccessSelections(B.Doc, nullptr));
  Data->SetDepth(true, 0.0032);
  ASSERT_TRUE(BoardFeature->ModifyDefinition(Data, B.Doc, nullptr));
  EXPECT_NEAR(TotalVolume(B.Doc), cBoardVolume * 2, cBoardVolume * 2 * 1e-6);
}
