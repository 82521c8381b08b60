// Tests of the rigid-flex build on the rigid-flex example: one board per region with its own
// stack-up, one assembly per region holding its board and the components standing on it, the
// product assembly of the region assemblies, the heights the components take, the reuse of the
// region boards, a region assembly that cannot be made, and a flex board without region stacks.
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "tests/support/BoardText.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/LinkFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{

const std::vector<std::string> cRegions = {"Rigid1", "Flex1", "Rigid2"};

// The example's sub-stacks (millimetres): "Rigid" 35 + 200 + 17.5 + 1100 + 17.5 + 200 + 35 µm,
// "Flex" 18 + 164 + 18 µm. The rigid sub-stack of a board with a flex one is read in the custom
// form, which records no common copper thickness: components stand on the rigid board's faces.
// The flex sub-stack is one core record carrying its copper as faces: its board part is the core,
// and its common copper is its top copper.
constexpr double cRigidThickness = 1.605e-3;
constexpr double cRigidCopper = 0;
constexpr double cFlexCore = 0.164e-3;
constexpr double cFlexCopper = 18e-6;
// The flex sub-stack's first copper layer is Top, at the top of the rigid stack.
constexpr double cFlexOffset = 0;
// Lengths read back from the documents agree to a few host units.
constexpr double cTolerance = 1e-7;

std::string AssemblyOf(const std::string& aRegion)
{
  return "C:\\Designs\\" + aRegion + "_Assembly.sldasm";
}

std::string BoardOf(const std::string& aRegion)
{
  return "C:\\Designs\\" + aRegion + "_BoardOutline.sldasm";
}

class RigidFlexAssemblyTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    Folder = CreateUniqueTempDir("vantori-rigidflex-");
    SetDriveRoot("C", Folder);
  }
  void TearDown() override
  {
    Link.reset();
    SetDriveRoot("C", "");
    DeleteTree(Folder);
    TLinkTest::TearDown();
  }
  /// The example, without the components whose designators are given.
  void UseExample(const std::set<std::string>& aWithout = {})
  {
    auto Board = nlohmann::json::parse(ExampleText("rigid-flex-board.json"));
    auto& Objects = Board["objects"];
    Objects.erase(std::remove_if(Objects.begin(), Objects.end(),
                                 [&](const nlohmann::json& O) {
                                   return O["kind"] == "component" &&
                                          aWithout.count(O["designator"]["text"]) > 0;
                                 }),
                  Objects.end());
    ASSERT_TRUE(OpenBoardText(Sim, Board.dump()));
    Link = MakeLink();
  }
  /// A fresh CAD program for the next run.
  void RestartSw()
  {
    if (Server->Running)
      Server->Running->ExitApp();
    Server->Running.reset();
  }
  /// The tag instance name of a component.
  std::string TagName(const std::shared_ptr<IComponent2>& aComponent)
  {
    const auto Attribute = FindEntityAttribute(Link->FAttDef, aComponent);
    return Attribute ? Attribute->GetName() : "";
  }
  /// The designators tagged on the components of an assembly, in tree order.
  std::vector<std::string> Designators(const std::string& aAssembly)
  {
    std::vector<std::string> Names;
    const auto Doc = Document(aAssembly);
    if (!Doc)
      return {"no document"};
    for (const auto& C : Components(Doc))
      if (Tag(C, "SwElementName") == "PcbPart")
        Names.push_back(Tag(C, "SwDesignator"));
    return Names;
  }
  /// The component of an assembly tagged with a designator; empty when none is.
  std::shared_ptr<IComponent2> ComponentOf(const std::string& aAssembly, const std::string& aDes)
  {
    const auto Doc = Document(aAssembly);
    for (const auto& C : Doc ? Components(Doc) : std::vector<std::shared_ptr<IComponent2>>{})
      if (Tag(C, "SwDesignator") == aDes && Tag(C, "SwElementName") == "PcbPart")
        return C;
    return nullptr;
  }
  /// The one part of a region's board: the board assembly's first component's model.
  std::shared_ptr<IModelDoc2> RegionPart(const std::string& aRegion, int aIndex = 0)
  {
    const auto Board = Document(BoardOf(aRegion));
    if (!Board)
      return nullptr;
    const auto List = Components(Board);
    return static_cast<int>(List.size()) > aIndex ? List[aIndex]->GetModelDoc() : nullptr;
  }
  /// Height span of a part's solid features: the lowest and highest z of their boxes.
  static std::pair<double, double> HeightSpan(const std::shared_ptr<IModelDoc2>& aPart)
  {
    double Low = 1, High = -1;
    for (auto F = aPart->FirstFeature(); F; F = F->GetNextFeature())
    {
      const std::string Type = UpperCase(F->GetTypeName());
      if (Type != "EXTRUSION" && Type != "BOSS")
        continue;
      const auto Box = F->GetBox();
      if (Box.size() < 6)
        continue;
      Low = std::min(Low, Box[2]);
      High = std::max(High, Box[5]);
    }
    return {Low, High};
  }

  /// The documents saved under a new name whose name holds aText, in the running program.
  int SavesOf(const std::string& aText)
  {
    int N = 0;
    for (const auto& Line : Sw()->CallLog.Log())
      N += Line.rfind("IModelDoc2.SaveAs4 ", 0) == 0 && Line.find(aText) != std::string::npos;
    return N;
  }

  std::string Folder;
};

TEST_F(RigidFlexAssemblyTest, EachRegionAssemblyHoldsItsBoardAndTheComponentsStandingOnIt)
{
  UseExample();
  Link->CreateSwAssembly();
  const std::string Text = Panel();
  EXPECT_EQ(Text.find("not available"), std::string::npos) << Text;
  EXPECT_EQ(PanelCount("No parts to place for Board : Flex1"), 0u) << Text;
  for (const auto& Region : cRegions)
  {
    SCOPED_TRACE(Region);
    const auto Assembly = Document(AssemblyOf(Region));
    ASSERT_TRUE(Assembly) << Text;
    const auto List = Components(Assembly);
    ASSERT_FALSE(List.empty());
    EXPECT_EQ(List[0]->Name2(), Region + "-1");
    EXPECT_EQ(ExtractFileName(List[0]->GetPathName()), Region + "_BoardOutline.sldasm");
    EXPECT_EQ(TagName(List[0]), Region + "Attribute");
    EXPECT_TRUE(List[0]->IsFixed());
  }
  // R1 straddles Rigid1 and Flex1: it goes with the later region.
  EXPECT_EQ(Designators(AssemblyOf("Rigid1")), (std::vector<std::string>{"C1", "U1"}));
  EXPECT_EQ(Designators(AssemblyOf("Flex1")), (std::vector<std::string>{"R1"}));
  EXPECT_EQ(Designators(AssemblyOf("Rigid2")), (std::vector<std::string>{"J1"}));

  const auto Product = Document(Link->FPcbAssemblyFileName);
  ASSERT_TRUE(Product) << Text;
  EXPECT_EQ(ExtractFileName(Link->FPcbAssemblyFileName), "RigidFlex.sldasm");
  const auto Regions = Components(Product);
  ASSERT_EQ(Regions.size(), 3u);
  std::vector<double> Union = {1, 1, 1, -1, -1, -1};
  for (size_t i = 0; i < Regions.size(); ++i)
  {
    SCOPED_TRACE(cRegions[i]);
    EXPECT_EQ(Regions[i]->Name2(), cRegions[i] + "_SubAssembly-1");
    EXPECT_EQ(ExtractFileName(Regions[i]->GetPathName()), cRegions[i] + "_Assembly.sldasm");
    EXPECT_EQ(TagName(Regions[i]), cRegions[i] + "_Attribute");
    const auto Box = Regions[i]->GetBox(false, false);
    ASSERT_EQ(Box.size(), 6u);
    for (int k = 0; k < 3; ++k)
    {
      Union[k] = std::min(Union[k], Box[k]);
      Union[k + 3] = std::max(Union[k + 3], Box[k + 3]);
    }
  }
  // The three regions make the 100 by 40 mm board, from the board's origin.
  EXPECT_NEAR(Union[0], 0, cTolerance);
  EXPECT_NEAR(Union[1], 0, cTolerance);
  EXPECT_NEAR(Union[3], 0.1, cTolerance);
  EXPECT_NEAR(Union[4], 0.04, cTolerance);
}

TEST_F(RigidFlexAssemblyTest, ARegionWithoutComponentsIsReportedAndItsAssemblyStillSaved)
{
  UseExample({"R1"});
  Link->CreateSwAssembly();
  EXPECT_EQ(PanelCount("No parts to place for Board : Flex1"), 1u) << Panel();
  EXPECT_EQ(PanelCount("No parts to place for Board : Rigid1"), 0u);
  ASSERT_TRUE(FileExists(AssemblyOf("Flex1")));
  const auto Flex = Document(AssemblyOf("Flex1"));
  ASSERT_TRUE(Flex);
  EXPECT_EQ(Components(Flex).size(), 1u);
  EXPECT_EQ(Components(Document(Link->FPcbAssemblyFileName)).size(), 3u);
}

TEST_F(RigidFlexAssemblyTest, EachRegionBoardHasItsSubStacksThicknessAndPlace)
{
  UseExample();
  Link->CreateSwAssembly();
  // The rigid regions: one extrusion of the whole "Rigid" stack, no cut-outs, no folders.
  for (const char* Region : {"Rigid1", "Rigid2"})
  {
    SCOPED_TRACE(Region);
    const auto Part = RegionPart(Region);
    ASSERT_TRUE(Part) << Panel();
    const auto [Low, High] = HeightSpan(Part);
    EXPECT_NEAR(High - Low, cRigidThickness, cTolerance);
    for (auto F = Part->FirstFeature(); F; F = F->GetNextFeature())
    {
      EXPECT_NE(UpperCase(F->GetTypeName()), "CUT") << F->Name();
      EXPECT_NE(UpperCase(F->GetTypeName()), "FTRFOLDER") << F->Name();
    }
  }
  // The flex region: its core, its top where its first copper layer lies in the rigid stack, and
  // the flex colour of the finished board, not the blue its profile was given.
  double Low = 1, High = -1;
  const auto Board = Document(BoardOf("Flex1"));
  ASSERT_TRUE(Board);
  for (const auto& C : Components(Board))
  {
    const auto [L, H] = HeightSpan(C->GetModelDoc());
    Low = std::min(Low, L);
    High = std::max(High, H);
    for (auto F = C->GetModelDoc()->FirstFeature(); F; F = F->GetNextFeature())
      if (UpperCase(F->GetTypeName()) == "EXTRUSION")
        EXPECT_EQ(GetMaterialColour(F), Link->fFlexColour) << F->Name();
  }
  EXPECT_NEAR(High - Low, cFlexCore, cTolerance);
  EXPECT_NEAR(High, -cFlexOffset, cTolerance);
}

TEST_F(RigidFlexAssemblyTest, ComponentsSitOnTheirRegionsBoardAlsoWhenTheBoardsAreReused)
{
  UseExample();
  Link->CreateSwAssembly();
  // Heights in metres as the placement gives them: a top component at the region's copper
  // thickness less its first record's offset, a bottom one turned over below the board.
  struct TExpected
  {
    const char* Region;
    const char* Des;
    double Z;
  };
  const TExpected Expected[] = {
      {"Rigid1", "U1", cRigidCopper},
      {"Rigid1", "C1", -(cRigidCopper + cRigidThickness)},
      {"Rigid2", "J1", cRigidCopper},
      {"Flex1", "R1", cFlexCopper - cFlexOffset},
  };
  const auto Check = [&](const char* aRun)
  {
    SCOPED_TRACE(aRun);
    for (const auto& E : Expected)
    {
      SCOPED_TRACE(E.Des);
      const auto C = ComponentOf(AssemblyOf(E.Region), E.Des);
      ASSERT_TRUE(C) << Panel();
      EXPECT_NEAR(SwProbe::Placement(C, true).Z, E.Z, cTolerance);
    }
  };
  Check("built");
  ASSERT_GT(SavesOf("_BoardOutline.sldasm"), 0);

  // The second run reuses the region boards: none is made again, the components take the same
  // heights in the same region assemblies.
  GlobalReg->SetBooleanInRegistry("ReUsePcbPart", true);
  RestartSw();
  Sim.Messages()->Rows.clear();
  Link = MakeLink();
  Link->CreateSwAssembly();
  EXPECT_EQ(Panel().find("Error"), std::string::npos) << Panel();
  Check("reused");
  EXPECT_EQ(SavesOf("_BoardOutline.sldasm"), 0);
  EXPECT_EQ(SavesOf("SubPart.sldprt"), 0);
}

TEST_F(RigidFlexAssemblyTest, ARegionAssemblyThatCannotBeMadeEndsTheRunWithoutTheProduct)
{
  UseExample();
  // The CAD program's second new assembly fails (the first region boards' sub-assemblies count
  // too): the run makes the boards first, so the hook is armed on the second region assembly.
  Link->fIsRigidFlexPcb = true;
  ASSERT_TRUE(Link->InitialiseSettings(true));
  Link->CreatePartPlacementListFromPcbExt();
  Link->CreateBoardParts(false);
  Sw()->CallLog.Arm("ISldWorks.INewDocument2", 2, sfEmpty);
  Link->CreateRigidFlexAssembly(true);
  Link->EndSwSession();
  EXPECT_TRUE(FileExists(AssemblyOf("Rigid1")));
  EXPECT_FALSE(FileExists(AssemblyOf("Flex1")));
  EXPECT_FALSE(FileExists(Link->FPcbAssemblyFileName));
  EXPECT_EQ(std::count(Link->FErrorReportList->begin(), Link->FErrorReportList->end(),
                       "Failed to Create Assembly"),
            1);
}

TEST_F(RigidFlexAssemblyTest, TheBoardPartCommandMakesTheRegionAssembliesWithoutComponents)
{
  UseExample();
  Link->CreateOutlinePartOnly();
  for (const auto& Region : cRegions)
  {
    SCOPED_TRACE(Region);
    ASSERT_TRUE(FileExists(BoardOf(Region))) << Panel();
    const auto Assembly = Document(AssemblyOf(Region));
    ASSERT_TRUE(Assembly);
    const auto List = Components(Assembly);
    ASSERT_EQ(List.size(), 1u);
    EXPECT_EQ(List[0]->Name2(), Region + "-1");
  }
  EXPECT_EQ(Components(Document(Link->FPcbAssemblyFileName)).size(), 3u);
  EXPECT_EQ(PanelCount("No parts to place for Board : Rigid1"), 0u);
}

TEST_F(RigidFlexAssemblyTest, AFlexBoardWithoutRegionStacksSaysSoAndWritesNoDocument)
{
  // The regions name no layer stack: no region has a stack-up to be built from.
  auto Board = nlohmann::json::parse(ExampleText("rigid-flex-board.json"));
  for (auto& O : Board["objects"])
    O.erase("layerStack");
  ASSERT_TRUE(OpenBoardText(Sim, Board.dump()));
  for (const bool Assembly : {false, true})
  {
    SCOPED_TRACE(Assembly ? "assembly" : "board part");
    Sim.Messages()->Rows.clear();
    Link = MakeLink();
    if (Assembly)
      Link->CreateSwAssembly();
    else
      Link->CreateOutlinePartOnly();
    EXPECT_EQ(PanelCount("Not a Rigid/Flex PCB or no Rigid/Flex PCBs found"), 1u) << Panel();
    // Only the automatic parts of the assembly run are made.
    int Made = 0;
    for (const auto& Line : Sw()->CallLog.Log())
      Made +=
          Line.rfind("IModelDoc2.SaveAs4 ", 0) == 0 && Line.find("AutoParts") == std::string::npos;
    EXPECT_EQ(Made, 0);
    EXPECT_FALSE(FileExists(Link->FPcbAssemblyFileName));
  }
}

TEST_F(RigidFlexAssemblyTest, OneLinkBuildsTheRegionsTwiceAlike)
{
  // Each run makes the region stacks afresh: a second run on one link neither doubles the regions
  // nor scales them twice. The region assemblies and boards the first run left open (read here)
  // are closed before they are written again.
  UseExample();
  const auto Describe = [&]
  {
    std::string Text;
    for (const auto& Region : cRegions)
      Text += DescribeAssemblyComponents(Link->FAttDef, Document(AssemblyOf(Region)));
    return Text + DescribeAssemblyComponents(Link->FAttDef, Document(Link->FPcbAssemblyFileName));
  };
  Link->CreateSwAssembly();
  const std::string First = Describe();
  Sim.Messages()->Rows.clear();
  Link->CreateSwAssembly();
  EXPECT_EQ(Panel().find("Error"), std::string::npos) << Panel();
  EXPECT_EQ(Link->fRigidFlexBoardStacks->Count(), 3);
  for (const auto& Region : cRegions)
    Sw()->CloseDoc(ExtractFileName(AssemblyOf(Region)));
  Sw()->CloseDoc(ExtractFileName(Link->FPcbAssemblyFileName));
  EXPECT_EQ(Describe(), First);
}

} // namespace
