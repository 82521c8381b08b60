// A library component's bodies and SolidWorks part features: the bodies made into a saved part,
// and the extrusions, bosses, revolutions and linear patterns of a part read back as bodies.
#include "platform/cad/sim/SimSwModel.h"
#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbLibrary.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/LinkFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace
{

/// Host units per mil, metres per host unit.
constexpr double cMil = 10000;
constexpr double cMetresPerUnit = 2.54e-9;

class PartBodiesTest : public TCadProgramTest
{
protected:
  void SetUp() override
  {
    TCadProgramTest::SetUp();
    Root = CreateUniqueTempDir("vantori-bodies-");
    SetDriveRoot("C", Root);
    ASSERT_TRUE(ForceDirectories("C:\\Lib"));
    auto Document = Sim.addDocument("PCBLIB", "C:\\Lib\\Parts.PcbLib");
    Library = std::make_shared<TSimLibrary>("C:\\Lib\\Parts.PcbLib", Document->Ctx);
    AttachLibrary(*Sim.PcbServer(), Document, Library);
    Sim.focusDocument(Document);
  }
  void TearDown() override
  {
    Link.reset();
    SetDriveRoot("C", "");
    DeleteTree(Root);
    TCadProgramTest::TearDown();
  }
  /// A body of the footprint over the rectangle (mil), aHeight mil high.
  std::shared_ptr<TSimComponentBody> Body(const std::shared_ptr<TSimLibComponent>& aFootprint,
                                          int aModelType, double aX1, double aY1, double aX2,
                                          double aY2, double aHeight, const std::string& aId)
  {
    const auto U = [](double aMil) { return static_cast<TCoord>(aMil * cMil); };
    auto B = addBody(*Library->LibraryBoard,
                     {{U(aX1), U(aY1)}, {U(aX2), U(aY1)}, {U(aX2), U(aY2)}, {U(aX1), U(aY2)}},
                     aModelType, aId);
    B->OverallHeight = U(aHeight);
    aFootprint->AddPCBObject(B);
    return B;
  }
  static std::vector<std::shared_ptr<TSimComponentBody>>
  Bodies(const std::shared_ptr<TSimLibComponent>& aFootprint)
  {
    std::vector<std::shared_ptr<TSimComponentBody>> Found;
    for (const auto& Child : aFootprint->Children)
      if (auto B = std::dynamic_pointer_cast<TSimComponentBody>(Child))
        Found.push_back(B);
    return Found;
  }
  std::shared_ptr<IModelDoc2> NewPart()
  {
    return Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100,
                               100);
  }
  bool PanelHas(const std::string& aText) const
  {
    const auto Texts = PanelTexts();
    return std::find(Texts.begin(), Texts.end(), aText) != Texts.end();
  }

  std::string Root;
  std::shared_ptr<TSimLibrary> Library;
  std::unique_ptr<TToSw> Link;
};

TEST_F(PartBodiesTest, TheBodiesOfTheFootprintBecomeASavedPart)
{
  auto Footprint = Library->addFootprint("BOX");
  Body(Footprint, e3DModelType_Extruded, 0, 0, 100, 50, 20, "Case");
  Body(Footprint, e3DModelType_Cylinder, 200, 0, 240, 40, 30, "Pin");
  Link = MakeSetUpLink();
  Link->BuildPartExtrusionsFromBodies();
  ASSERT_TRUE(FileExists("C:\\Lib\\BOX.sldprt")) << ::testing::PrintToString(PanelTexts());
  EXPECT_TRUE(PanelHas("Saved part : C:\\Lib\\BOX.sldprt"))
      << ::testing::PrintToString(PanelTexts());
  const auto Part = OpenCadDocument(*Sw(), "C:\\Lib\\BOX.sldprt");
  ASSERT_TRUE(Part);
  // Across the box (10 mil up) the box of 100 x 50 mil and the pin of 40 mil across; above the
  // box (25 mil up) the pin alone.
  const double Mil = cMil * cMetresPerUnit;
  const double Pin = M_PI * 20 * Mil * 20 * Mil;
  const bool Front = Link->FOrientationIsFront;
  EXPECT_NEAR(SwProbe::Area(SwProbe::Section(Part, 10 * Mil, Front)), 100 * Mil * 50 * Mil + Pin,
              Pin * 0.02);
  EXPECT_NEAR(SwProbe::Area(SwProbe::Section(Part, 25 * Mil, Front)), Pin, Pin * 0.02);
  EXPECT_NEAR(SwProbe::Area(SwProbe::Section(Part, 35 * Mil, Front)), 0, Pin * 0.02);
}

TEST_F(PartBodiesTest, AFootprintWithoutBodiesMakesNoPart)
{
  Library->addFootprint("EMPTY");
  Link = MakeSetUpLink();
  Link->BuildPartExtrusionsFromBodies();
  EXPECT_FALSE(FileExists("C:\\Lib\\EMPTY.sldprt"));
  EXPECT_TRUE(PanelHas("SolidWorks Vantori Status Log")) << ::testing::PrintToString(PanelTexts());
}

TEST_F(PartBodiesTest, AFrontPlaneExtrusionComesBackAsItIs)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.00254, 0.00127); // 100 x 50 mil
  ASSERT_TRUE(B.Extrude(0.000508));                            // 20 mil
  Link = MakeSetUpLink();
  Link->BodiesFromPartExtrusions(false);
  ASSERT_EQ(Library->Components.size(), 1u) << ::testing::PrintToString(PanelTexts());
  const auto Made = Bodies(Library->Components.back());
  ASSERT_EQ(Made.size(), 1u);
  EXPECT_EQ(Made[0]->OverallHeight - Made[0]->StandoffHeight, 200000);
}

/// Metres of a length in mil, host units of a length in mil.
double M(double aMil)
{
  return aMil * cMil * cMetresPerUnit;
}
double U(double aMil)
{
  return aMil * cMil;
}

/// The body list of that name, else nullptr.
std::shared_ptr<TBoardOutlineObjectList> BodyNamed(const TListOfOutlines& aBodies,
                                                   const std::string& aName)
{
  for (int i = 0; i < aBodies.Count(); ++i)
    if (aBodies.GetRecord(i)->ListName == aName)
      return aBodies.GetRecord(i);
  return nullptr;
}

/// Whether every end of the list's lines is the end of another (a closed chain): each point,
/// rounded to a host unit, comes an even number of times.
bool EveryEndMeetsAnother(const TBoardOutlineObjectList& aList)
{
  std::map<std::pair<long, long>, int> Ends;
  for (const auto& E : aList)
  {
    ++Ends[{std::lround(E->X1), std::lround(E->Y1)}];
    ++Ends[{std::lround(E->X2), std::lround(E->Y2)}];
  }
  return !Ends.empty() && std::all_of(Ends.begin(), Ends.end(),
                                      [](const auto& aEnd) { return aEnd.second % 2 == 0; });
}

/// A link connected and set up as a request sets it up, in the Default orientation.
class PartBodiesReadTest : public PartBodiesTest
{
protected:
  void SetUp() override
  {
    PartBodiesTest::SetUp();
    Link = MakeSetUpLink();
    ASSERT_TRUE(Link->InitialiseSettings(true));
    Link->FOrientationIsFront = true;
  }
  /// The bodies read from the part; fails the test when nothing comes back.
  TListOfOutlines Read(const std::shared_ptr<IModelDoc2>& aPart)
  {
    TPartPlacementObject Record;
    EXPECT_TRUE(Link->ReadPartBodies(aPart, Record)) << ::testing::PrintToString(PanelTexts());
    return Record.fBodyOutlines ? *Record.fBodyOutlines : TListOfOutlines();
  }
};

TEST_F(PartBodiesReadTest, ABossOnTheTopPlaneComesBackAsTheBoxOfItsExtent)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, M(100), M(50));
  ASSERT_TRUE(B.Extrude(M(20)));
  // On the top plane the sketch's y runs along -Z: the boss spans X 10..30, Y 0..40 and
  // Z -15..-5 mil.
  B.SketchOn("Top Plane").Rectangle(M(10), M(5), M(30), M(15));
  const auto Boss = B.Extrude(M(40));
  ASSERT_TRUE(Boss);
  ASSERT_EQ(Boss->GetTypeName(), "Boss");
  const TListOfOutlines Bodies = Read(B.Doc);
  const auto Body = BodyNamed(Bodies, Boss->Name());
  ASSERT_TRUE(Body);
  // Seen from the board plane: the rectangle X 10..30 by Y 0..40, standing 10 mil high from
  // Z = -15 mil.
  ASSERT_EQ(Body->Count(), 4);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  Body->GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_NEAR(xl, U(10), 1);
  EXPECT_NEAR(xh, U(30), 1);
  EXPECT_NEAR(yl, U(0), 1);
  EXPECT_NEAR(yh, U(40), 1);
  EXPECT_NEAR(Body->BodyHeight, U(10), 1);
  EXPECT_NEAR(Body->offset, U(-15), 1);
  for (const auto& E : *Body)
    EXPECT_EQ(E->Element, etLine);
  // The base extrusion on the front plane comes back as it is.
  const auto Base = BodyNamed(Bodies, "Boss-Extrude1");
  ASSERT_TRUE(Base);
  EXPECT_NEAR(Base->BodyHeight, U(20), 1);
}

TEST_F(PartBodiesReadTest, ARevolutionIsASphereRaisedByItsSketchPlane)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, M(100), M(50));
  const auto Base = B.Extrude(M(20));
  ASSERT_TRUE(Base);
  // A half disc of radius 10 mil about its diameter, drawn on the top of the base (Z = 20 mil):
  // the sketch's translation along its normal is -20 mil.
  B.SketchOn(FaceWithNormal(Base, 0, 0, 1)).Arc(M(50), M(25), M(40), M(25), M(60), M(25), -1);
  const auto Axis = B.Sketches->CreateLine(M(40), M(25), 0, M(60), M(25), 0);
  ASSERT_TRUE(Axis && Axis->Select4(false, 4));
  const auto Ball = B.Doc->FeatureManager()->FeatureRevolve2(true, true, false, false, false, false,
                                                             0, 0, 2 * M_PI, 0, false, false, 0, 0,
                                                             0, 0, 0, true, false, false);
  ASSERT_TRUE(Ball);
  const TListOfOutlines Bodies = Read(B.Doc);
  const auto Sphere = BodyNamed(Bodies, Ball->Name());
  ASSERT_TRUE(Sphere);
  ASSERT_EQ(Sphere->Count(), 1);
  const auto& S = *Sphere->GetRecord(0);
  EXPECT_EQ(S.Element, etSphere);
  EXPECT_EQ(S.StartAngle, 0);
  EXPECT_EQ(S.EndAngle, 360);
  EXPECT_NEAR(S.Rad, U(10), 1);
  EXPECT_NEAR(Sphere->offset, U(20), 1);
}

TEST_F(PartBodiesReadTest, ACylinderSeenFromBehindTurnsOnlyWhenNotReversed)
{
  struct TCase
  {
    const char* Name;
    bool Back; // sketched on the base's face looking along -Z (at Z = 10 mil)
    bool Reversed;
    double CylRx;
    double Offset; // mil
  };
  const TCase Cases[] = {
      {"front plane", false, false, 0, 0},
      {"front plane, reversed", false, true, 180, 0},
      {"back face", true, false, 180, -10},
      {"back face, reversed", true, true, 0, -10},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    TSwPartBuilder B(NewPart());
    if (C.Back)
    {
      B.SketchOn("Front Plane").Rectangle(0, 0, M(100), M(50));
      const auto Base = B.Extrude(M(20), false, true, M(10)); // Z 10..30 mil
      ASSERT_TRUE(Base);
      B.SketchOn(FaceWithNormal(Base, 0, 0, -1));
    }
    else
      B.SketchOn("Front Plane");
    // The circle at sketch (30, 20) mil, radius 5 mil, 40 mil long.
    B.Circle(M(30), M(20), M(5));
    const auto Pin = B.Extrude(M(40), C.Reversed);
    ASSERT_TRUE(Pin);
    const TListOfOutlines Bodies = Read(B.Doc);
    const auto Cylinder = BodyNamed(Bodies, Pin->Name());
    ASSERT_TRUE(Cylinder);
    ASSERT_EQ(Cylinder->Count(), 1);
    const auto& E = *Cylinder->GetRecord(0);
    EXPECT_EQ(E.Element, etCylinder);
    EXPECT_NEAR(E.WidthOrHeight, U(40), 1);
    EXPECT_NEAR(E.Rad, U(5), 1);
    // The sketch read from behind is mirrored in X: the circle's X is -30 mil there, and the
    // cylinder takes it as it is; on the front plane it takes the read X negated.
    EXPECT_NEAR(E.xc, U(-30), 1);
    EXPECT_NEAR(E.yc, U(20), 1);
    EXPECT_EQ(Cylinder->BodyBasePlaneId, "xy");
    EXPECT_EQ(Cylinder->CylRx, C.CylRx);
    EXPECT_EQ(Cylinder->CylRy, 0);
    EXPECT_EQ(Cylinder->CylRz, 0);
    EXPECT_NEAR(Cylinder->offset, U(C.Offset), 1);
  }
}

TEST_F(PartBodiesReadTest, ALinearPatternIsOneBodyOfItsInstancesAndItsSeedIsNotReadAgain)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, M(10), M(10));
  const auto Seed = B.Extrude(M(5));
  ASSERT_TRUE(Seed);
  // Three along the first direction 20 mil apart, two along the second 30 mil apart, both
  // reversed: the instances go along +Y and -X.
  TSwPartBuilder::TPatternDirection D1, D2;
  D1.Vector = {0, 1, 0};
  D1.Spacing = M(20);
  D1.Count = 3;
  D1.Reverse = true;
  D2.Vector = {-1, 0, 0};
  D2.Spacing = M(30);
  D2.Count = 2;
  D2.Reverse = true;
  ASSERT_TRUE(B.LinearPattern({Seed}, D1, D2));
  const TListOfOutlines Bodies = Read(B.Doc);
  ASSERT_EQ(Bodies.Count(), 1);
  auto& Body = *Bodies.GetRecord(0);
  ASSERT_EQ(Body.CountLoops(), 6);
  std::multiset<std::pair<long, long>> Corners;
  for (int i = 0; i < 6; ++i)
  {
    TBoardOutlineObjectList Loop;
    ASSERT_TRUE(Body.GetLoopByIndex(i, Loop));
    EXPECT_TRUE(EveryEndMeetsAnother(Loop)) << i;
    double xl = 0, yl = 0, xh = 0, yh = 0;
    Loop.GetBoundingRectangle(xl, yl, xh, yh);
    EXPECT_NEAR(xh - xl, U(10), 1) << i;
    EXPECT_NEAR(yh - yl, U(10), 1) << i;
    Corners.insert({std::lround(xl / cMil), std::lround(yl / cMil)});
  }
  EXPECT_EQ(Corners, (std::multiset<std::pair<long, long>>{
                         {0, 0}, {0, 20}, {0, 40}, {-30, 0}, {-30, 20}, {-30, 40}}));
}

TEST_F(PartBodiesReadTest, TheBoardOutlineTopFaceListsItsEdgesByCurve)
{
  TSwPartBuilder B(NewPart());
  // A board 100 x 50 mil whose right end is a half circle: a line, the arc, two lines.
  B.SketchOn("Front Plane")
      .Line(0, 0, M(100), 0)
      .Arc(M(100), M(25), M(100), 0, M(100), M(50), 1)
      .Line(M(100), M(50), 0, M(50))
      .Line(0, M(50), 0, 0);
  const auto Board = B.Extrude(M(16));
  ASSERT_TRUE(Board);
  ASSERT_TRUE(Link->FAttDef->CreateInstance5(B.Doc, Board, "SwBoardOutlineExtrudeAttribute", 1, 2));
  Sim.Messages()->Rows.clear();
  Link->GetBoardOutlineFromBody();
  std::vector<std::string> Rows;
  for (const auto& Row : Sim.Messages()->Rows)
    Rows.push_back(Row.MessageClass + " | " + Row.MessageText);
  EXPECT_EQ(Rows,
            (std::vector<std::string>{"Status | Body Edges: 4", "Status | Line  from Curve",
                                      "Status | Curcle/Arc  from Curve",
                                      "Status | Line  from Curve", "Status | Line  from Curve"}));
}

TEST_F(PartBodiesReadTest, APartWithoutABoardOutlineListsNoEdges)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, M(100), M(50));
  ASSERT_TRUE(B.Extrude(M(16))); // not tagged as the board outline
  Sim.Messages()->Rows.clear();
  Link->GetBoardOutlineFromBody();
  EXPECT_TRUE(PanelTexts().empty()) << ::testing::PrintToString(PanelTexts());
}

TEST_F(PartBodiesTest, APartWithoutExtrusionsChangesNothing)
{
  NewPart();
  Link = MakeSetUpLink();
  Link->BodiesFromPartExtrusions(false);
  EXPECT_TRUE(Library->Components.empty());
}

} // namespace
