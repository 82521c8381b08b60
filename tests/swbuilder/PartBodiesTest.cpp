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

TEST_F(PartBodiesTest, APartWithoutExtrusionsChangesNothing)
{
  NewPart();
  Link = MakeSetUpLink();
  Link->BodiesFromPartExtrusions(false);
  EXPECT_TRUE(Library->Components.empty());
}

} // namespace
