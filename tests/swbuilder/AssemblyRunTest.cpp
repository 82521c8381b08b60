// Tests of the assembly command's run on the example boards: the documents it writes, bulk and
// one-by-one placement alike, the options not in this build, rigid-flex boards, a stop during
// placement and what the closing step puts back, and the part of the selected component.
#include "platform/cad/sim/SimSwModel.h"
#include "platform/host/Application.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Environment.h"
#include "platform/win/Files.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwCoordinateSystems.h"
#include "swlayer/SwFeatureLookup.h"
#include "tests/support/BoardText.h"
#include "tests/support/InOrder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/LinkFixture.h"
#include "tests/swbuilder/StepTexts.h"

#include <cmath>
#include <sstream>

namespace
{

class AssemblyRunTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    Folder = CreateUniqueTempDir("vantori-assemblyrun-");
    SetDriveRoot("C", Folder);
  }
  void TearDown() override
  {
    Application().OnProcessMessages = nullptr;
    Link.reset();
    SetDriveRoot("C", "");
    DeleteTree(Folder);
    TLinkTest::TearDown();
  }
  void UseBoard(const std::string& aExample)
  {
    ASSERT_TRUE(OpenBoardText(Sim, ExampleText(aExample)));
    Link = MakeLink();
  }
  /// A fresh CAD program for the next run.
  void RestartSw()
  {
    if (Server->Running)
      Server->Running->ExitApp();
    Server->Running.reset();
  }
  /// The components of a saved assembly with their files, configurations, fixing, rounded
  /// transforms and tag values, one line each.
  std::string Describe(const std::string& aFile)
  {
    const auto Doc = Document(aFile);
    return Doc ? DescribeAssemblyComponents(Link->FAttDef, Doc) : "no document";
  }
  /// The features of a part in tree order with their types, face counts, rounded boxes and sketch
  /// sizes, one line each.
  std::string DescribePart(const std::string& aFile)
  {
    std::ostringstream Out;
    const auto Doc = Document(aFile);
    if (!Doc)
      return "no document";
    for (const auto& F : Doc->FeatureManager()->GetFeatures(false))
    {
      Out << F->Name() << " " << F->GetTypeName() << " " << F->GetFaceCount();
      for (const double V : F->GetBox())
        Out << " " << std::round(V * 1e9) / 1e9;
      if (const auto Sketch = std::dynamic_pointer_cast<ISketch>(F->GetSpecificFeature2()))
        Out << " segments " << Sketch->GetSketchSegments().size();
      Out << "\n";
    }
    return Out.str();
  }
  /// The assembly and the board's layer parts.
  std::string DescribeBuild()
  {
    std::string Text = Describe(Link->FPcbAssemblyFileName);
    for (const auto& Record : *Link->fMultiLayerObjectList)
      Text += Record->fLayerPartName + "\n" + DescribePart(Record->fLayerPartName);
    return Text;
  }

  std::string Folder;
};

TEST_F(AssemblyRunTest, ExampleBoardsGiveTheSameAssemblyInBulkAndOneByOne)
{
  for (const std::string Example :
       {"rectangular-board.json", "round-board.json", "four-layer-board.json"})
  {
    SCOPED_TRACE(Example);
    ASSERT_TRUE(OpenBoardText(Sim, ExampleText(Example)));
    std::string Described[2];
    for (const bool Bulk : {true, false})
    {
      SCOPED_TRACE(Bulk ? "bulk" : "one by one");
      GlobalReg->SetBooleanInRegistry("UseBulkPlacement", Bulk);
      RestartSw();
      Sim.Messages()->Rows.clear();
      Link = MakeLink();
      Link->CreateSwAssembly();
      const std::string File = Link->FPcbAssemblyFileName;
      ASSERT_TRUE(FileExists(File)) << Panel();
      const auto Assembly = Document(File);
      ASSERT_TRUE(Assembly);
      const auto Parts = Components(Assembly);
      const auto& List = *Link->FPartPlacementList;
      ASSERT_EQ(Parts.size(), static_cast<size_t>(List.Count()) + 1) << Panel();
      EXPECT_EQ(Parts[0]->Name2(), "PCB-1");
      // Every component sits where the PCB has it, and its part loads back.
      for (size_t i = 1; i < Parts.size(); ++i)
      {
        const auto& R = List.GetPartRecord(static_cast<int>(i) - 1);
        EXPECT_EQ(Tag(Parts[i], "SwDesignator"), R->FDes);
        const SwProbe::TPlacement P = SwProbe::Placement(Parts[i], true);
        EXPECT_NEAR(P.X, R->FX, 1e-12) << R->FDes;
        EXPECT_NEAR(P.Y, R->FY, 1e-12) << R->FDes;
        EXPECT_EQ(P.Top, R->FTop) << R->FDes;
        const double Rotation = P.Top ? P.Angle : std::fmod(360 - P.Angle, 360);
        EXPECT_NEAR(Rotation, R->FRotation, 0.01) << R->FDes;
        EXPECT_TRUE(Parts[i]->GetModelDoc()) << R->FDes;
        EXPECT_EQ(Tag(Parts[i], "SwComponentType"), R->fUniqueId) << R->FDes;
      }
      EXPECT_EQ(PanelCount("Total Elapsed Time 0:0:0") + PanelCount("Total Elapsed Time 0:0:1"), 1u)
          << Panel();
      Described[Bulk ? 0 : 1] = Describe(File);
    }
    EXPECT_EQ(Described[0], Described[1]);
  }
}

TEST_F(AssemblyRunTest, ASecondRunInTheSameProgramReplacesEveryDocument)
{
  UseBoard("rectangular-board.json");
  Link->CreateSwAssembly();
  const std::string First = Describe(Link->FPcbAssemblyFileName);
  // The first run's documents are still open: the second closes them before writing them again,
  // else its saves onto their files would fail.
  ASSERT_TRUE(Sw()->FindLoaded(Link->FPcbAssemblyFileName));
  Sim.Messages()->Rows.clear();
  Link = MakeLink();
  Link->CreateSwAssembly();
  EXPECT_EQ(Panel().find("Sw Save As Error"), std::string::npos) << Panel();
  EXPECT_EQ(Panel().find("Error"), std::string::npos) << Panel();
  Sw()->CloseDoc(ExtractFileName(Link->FPcbAssemblyFileName));
  EXPECT_EQ(Describe(Link->FPcbAssemblyFileName), First);
}

TEST_F(AssemblyRunTest, OneLinkBuildsTwiceInTheSameProgramAlike)
{
  // The same link runs the assembly twice, then the board part alone: each run starts from the
  // board afresh, not from the lists of the run before or the features of its closed documents.
  UseBoard("rectangular-board.json");
  Link->CreateSwAssembly();
  ASSERT_TRUE(FileExists(Link->FPcbAssemblyFileName)) << Panel();
  const std::string File = Link->FPcbAssemblyFileName;
  const std::string First = DescribeBuild();
  ASSERT_EQ(First.find("no document"), std::string::npos) << First;
  for (const bool Assembly : {true, false})
  {
    SCOPED_TRACE(Assembly ? "assembly" : "board part");
    Sim.Messages()->Rows.clear();
    if (Assembly)
      Link->CreateSwAssembly();
    else
    {
      // The board part command leaves the product assembly alone: closed, it holds no board file.
      Sw()->CloseDoc(ExtractFileName(File));
      Link->CreateOutlinePartOnly();
    }
    EXPECT_EQ(Panel().find("Error"), std::string::npos) << Panel();
    EXPECT_EQ(Link->FPcbAssemblyFileName, File);
    EXPECT_EQ(DescribeBuild(), First);
  }
}

TEST_F(AssemblyRunTest, PcbPartConfigsInABuildOnlyPointTheBoardAtItsDefault)
{
  // The build reads no feature kinds of the board part: no kind configuration is made, "PCB"
  // refers to the board's "Default".
  GlobalReg->SetBooleanInRegistry("DoAssemblyConfigs", true);
  GlobalReg->SetBooleanInRegistry("DoPcbPartConfigs", true);
  UseBoard("rectangular-board.json");
  Link->CreateSwAssembly();
  const auto Assembly = Document(Link->FPcbAssemblyFileName);
  ASSERT_TRUE(Assembly) << Panel();
  const TSwStrings Names = Assembly->GetConfigurationNames();
  EXPECT_EQ(std::vector<std::string>(Names.begin(), Names.end()),
            (std::vector<std::string>{"Default", "PcbOnly"}));
  EXPECT_EQ(Assembly->GetActiveConfiguration()->GetName(), "Default");
  for (const auto& C : Components(Assembly))
    if (C->Name2() == "PCB-1")
      EXPECT_EQ(C->ReferencedConfiguration(), "Default");
}

TEST_F(AssemblyRunTest, ABuildWithPdmSupportWritesDocumentAndComponentParameters)
{
  GlobalReg->SetBooleanInRegistry("PdmSupport", true);
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "PN|Value");
  GlobalReg->SetStringInRegistry("SelectedDocParameters", "Revision");
  // The example carries its project's schematic parts; its sheet gets a document parameter.
  const auto Project = Sim.addProject("C:\\Designs\\Variant.PrjPcb");
  UseBoard("variant-board.json");
  ASSERT_EQ(Project->LogicalDocuments.size(), 1u);
  Project->LogicalDocuments[0]->addParameter("Revision", "B");
  Link->CreateSwAssembly();
  const auto Assembly = Document(Link->FPcbAssemblyFileName);
  ASSERT_TRUE(Assembly) << Panel();
  EXPECT_EQ(Assembly->Extension()->CustomPropertyManager("Default")->Get("Revision"), "B");
  EXPECT_EQ(PanelCount("Added Custom Info to Variant.sldasm : Revision | B"), 1u) << Panel();
  std::shared_ptr<IModelDoc2> R1Part;
  for (const auto& C : Components(Assembly))
    if (Tag(C, "SwDesignator") == "R1")
      R1Part = C->GetModelDoc();
  ASSERT_TRUE(R1Part);
  EXPECT_EQ(R1Part->Extension()->CustomPropertyManager("")->Get("PN"), "123");
  EXPECT_EQ(R1Part->Extension()->CustomPropertyManager("")->Get("Value"), "10k");
  EXPECT_EQ(PanelCount("Custom Properties added to 2 parts"), 1u) << Panel();
}

TEST_F(AssemblyRunTest, StepModelsAreReadOnlyWithTheOption)
{
  // Off: no STEP data is read and the component keeps its PCB rotation. On: the record takes the
  // model's text and rotation, and its part is made from the model.
  ForceDirectories(Folder + "/appdata");
  const TEnvironmentScope AppData("APPDATA", Folder + "/appdata");
  const std::string Cylinder = CylinderStepText(*Sw(), Folder + "/cylinder.step");
  const auto Board = OpenBoardText(Sim, ExampleText("rectangular-board.json"));
  ASSERT_TRUE(Board);
  std::shared_ptr<TSimComponent> U1;
  for (const auto& Object : Board->Objects())
    if (!U1)
      U1 = std::dynamic_pointer_cast<TSimComponent>(Object);
  ASSERT_TRUE(U1);
  U1->SetState_Rotation(90);
  const auto Body = addBody(
      *Board, {{U1->X - 100, U1->Y - 100}, {U1->X + 100, U1->Y - 100}, {U1->X + 100, U1->Y + 100}},
      e3DModelType_Generic, "", U1, "C:\\Models\\so8.step");
  std::dynamic_pointer_cast<TSimModel>(Body->Model())->StepText = Cylinder;
  Body->Model()->SetRotation(30);
  // The second run makes its parts again.
  GlobalReg->SetBooleanInRegistry("ReUseCreatedParts", false);
  for (const bool On : {false, true})
  {
    SCOPED_TRACE(On ? "on" : "off");
    GlobalReg->SetBooleanInRegistry("CreatePartsFromEmbeddedStepModels", On);
    Sim.Messages()->Rows.clear();
    RestartSw();
    Link = MakeLink();
    Link->CreateSwAssembly();
    const int Index = Link->FPartPlacementList->GetIndexOfDes(U1->Name()->GetState_Text());
    ASSERT_GE(Index, 0);
    const auto& Record = Link->FPartPlacementList->GetPartRecord(Index);
    EXPECT_EQ(Record->FRotation, On ? 30 : 90);
    EXPECT_EQ(Record->fStepModel()->IsEmpty(), !On);
    EXPECT_EQ(PanelCount("Part created from Step Model : " + Record->FActualPart), On ? 1u : 0u)
        << Panel();
    const auto Assembly = Document(Link->FPcbAssemblyFileName);
    ASSERT_TRUE(Assembly) << Panel();
    for (const auto& C : Components(Assembly))
      if (Tag(C, "SwDesignator") == Record->FDes)
      {
        EXPECT_NEAR(SwProbe::Placement(C, true).Angle, On ? 30 : 90, 0.01);
      }
  }
}

TEST_F(AssemblyRunTest, TheStepModelBoardTakesItsPartsFromTheEmbeddedModels)
{
  // C5's model lies as its footprint does; C6's is turned a quarter about X and raised 0.5 mm.
  ForceDirectories(Folder + "/appdata");
  const TEnvironmentScope AppData("APPDATA", Folder + "/appdata");
  GlobalReg->SetBooleanInRegistry("CreatePartsFromEmbeddedStepModels", true);
  UseBoard("step-model-board.json");
  Link->CreateSwAssembly();
  const auto RecordOf = [&](const std::string& aDes)
  {
    const int I = Link->FPartPlacementList->GetIndexOfDes(aDes);
    return I < 0 ? nullptr : Link->FPartPlacementList->GetPcbRecord(I);
  };
  const auto C5 = RecordOf("C5"), C6 = RecordOf("C6"), U1 = RecordOf("U1");
  ASSERT_TRUE(C5 && C6 && U1);
  EXPECT_EQ(PanelCount("Part created from Step Model : " + C5->FActualPart), 1u) << Panel();
  EXPECT_EQ(PanelCount("Step model origin and orientation matches footprint : " + C5->FActualPart),
            1u);
  EXPECT_EQ(PanelCount("Part created from Step Model : " + C6->FActualPart), 1u);
  EXPECT_EQ(PanelCount("Co-ord System added to : " + C6->FActualPart), 1u);

  const auto Plain = std::dynamic_pointer_cast<IPartDoc>(Document(C5->FActualPart));
  ASSERT_TRUE(Plain);
  const auto Bodies = Plain->GetBodies2(0, false);
  ASSERT_EQ(Bodies.size(), 1u);
  EXPECT_NEAR(std::dynamic_pointer_cast<TSimSwBody>(Bodies[0])->GetMassProperties(1)[3],
              cCylinderVolume, cCylinderVolume * 1e-6);

  // The block and the coordinate system at (0, -0.5 mm) of the XY plane.
  const auto Raised = Document(C6->FActualPart);
  ASSERT_TRUE(Raised);
  const auto Block = FindFeatureByName(Raised, "CoRef");
  ASSERT_TRUE(Block);
  const std::vector<double> Expected{0, -0.0005, 0, 0.001, 0.0005, 0.0005};
  const TSwDoubles Box = Block->GetBox();
  ASSERT_EQ(Box.size(), 6u);
  // 0.5 mm is a whole number of the host's units only to within 1e-8 m.
  for (size_t I = 0; I < 6; ++I)
    EXPECT_NEAR(Box[I], Expected[I], 1e-8) << I;
  const auto Ecad = FindCoordinateSystem(Raised, "Ecad");
  ASSERT_TRUE(Ecad);
  const TSwDoubles Frame = GetCoordinateSystemData(Ecad)->Transform()->ArrayData();
  EXPECT_NEAR(Frame[9], 0, 1e-8);
  EXPECT_NEAR(Frame[10], -0.0005, 1e-8);
  EXPECT_NEAR(Frame[11], 0, 1e-8);
  const auto Processes = Sim.Log().OfKind("process");
  ASSERT_EQ(Processes.size(), 1u);
  EXPECT_TRUE(
      InOrder(Processes[0].Line(), {"Quarnel:CreatePCBLibrary", "CoordSysName=Ecad|Px=0|Py=-0.000",
                                    "|Pz=0|Rx=90|Ry=0|Rz=0"}))
      << Processes[0].Line();

  // The components without a model are modelled as before.
  const auto Outline = Document(U1->FActualPart);
  ASSERT_TRUE(Outline);
  EXPECT_TRUE(FindFeatureByName(Outline, "PcbCompOutlineFeature"));
}

TEST_F(AssemblyRunTest, RigidFlexBoardWithoutRegionsSaysSoOnceAndMakesNoAssembly)
{
  // Marked rigid-flex, the rectangular board has no board regions to build.
  UseBoard("rectangular-board.json");
  Link->fIsRigidFlexPcb = true;
  Link->CreateSwAssembly();
  EXPECT_EQ(PanelCount("Not a Rigid/Flex PCB or no Rigid/Flex PCBs found"), 1u) << Panel();
  EXPECT_FALSE(FileExists(Link->FPcbAssemblyFileName));
  EXPECT_EQ(PanelCount("Total Elapsed Time 0:0:0") + PanelCount("Total Elapsed Time 0:0:1"), 1u);
}

TEST_F(AssemblyRunTest, AStopDuringPlacementSavesNoAssemblyAndPutsTheProgramBack)
{
  ASSERT_TRUE(OpenBoardText(Sim, ExampleText("rectangular-board.json")));
  for (const bool Bulk : {true, false})
    for (const int K : {1, 2})
    {
      SCOPED_TRACE(std::string(Bulk ? "bulk " : "one by one ") + std::to_string(K));
      GlobalReg->SetBooleanInRegistry("UseBulkPlacement", Bulk);
      RestartSw();
      Sw()->SetUserPreferenceToggle(swSketchCreateSketchOnNewPart, true);
      Link = MakeLink();
      Link->FAllowStop = true;
      // The k-th stop check once the components are being inserted asks the run to stop.
      const char* Insertion = Bulk ? "IAssemblyDoc.AddComponents3" : "IAssemblyDoc.AddComponent4";
      const int Before = Bulk ? 0 : 1; // the board part is inserted one by one
      int Checks = 0;
      Application().OnProcessMessages = [&]
      {
        if (Server->Running && Server->Running->CallLog.Count(Insertion) > Before && ++Checks == K)
          Link->FStopRequest = true;
      };
      Link->CreateSwAssembly();
      Application().OnProcessMessages = nullptr;
      ASSERT_TRUE(Link->FStopRequest);
      EXPECT_EQ(PanelCount("Parts sorted by Designator"), 1u);
      EXPECT_TRUE(Sw()->GetUserPreferenceToggle(swSketchCreateSketchOnNewPart));
      EXPECT_TRUE(Sw()->IsDocumentVisible(swDocPART));
      EXPECT_TRUE(Sw()->IsDocumentVisible(swDocASSEMBLY));
      EXPECT_TRUE(Sw()->GetUserControl());
      EXPECT_FALSE(Sw()->GetCommandInProgress());
      // The placed assembly is still open, its feature tree switched back on.
      const auto Placed = std::dynamic_pointer_cast<TSimSwModel>(Sw()->IActiveDoc2());
      ASSERT_TRUE(Placed);
      EXPECT_EQ(Placed->GetType(), swDocASSEMBLY);
      EXPECT_TRUE(Placed->FeatureManager()->GetEnableFeatureTree());
      EXPECT_TRUE(Placed->FeatureManager()->GetEnableFeatureTreeWindow());
      EXPECT_FALSE(std::dynamic_pointer_cast<IAssemblyDoc>(Placed)->GetSuspendUpdate());
      EXPECT_FALSE(Components(Placed).empty());
      EXPECT_NE(Panel().find("User Requested Stop : "), std::string::npos);
      // On disk the assembly is the empty one saved when it was made.
      Sw()->CloseDoc(Placed->GetTitle());
      const auto Saved = Document(Link->FPcbAssemblyFileName);
      ASSERT_TRUE(Saved);
      EXPECT_TRUE(Components(Saved).empty());
      Sim.Messages()->Rows.clear();
    }
}

TEST_F(AssemblyRunTest, NoSelectedComponentGivesNoPart)
{
  UseBoard("rectangular-board.json");
  std::string Part = "unchanged";
  Link->GetSolidWorksPartNameForSelectedComponent(Part);
  EXPECT_EQ(Part, "");
  EXPECT_EQ(PanelCount("No components selected"), 1u) << Panel();
  EXPECT_EQ(PanelCount("No part found for selected component"), 1u);
  // Nothing was connected.
  EXPECT_FALSE(Server->Running);
}

} // namespace
