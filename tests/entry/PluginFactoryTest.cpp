// The factory and the module it makes: name, command table (golden list), panels and their views.
#include "entry/CommandTable.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbLibrary.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/Files.h"
#include "tests/entry/EntryFixture.h"
#include "tests/support/cad/SwSimFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

/// A command whose body takes an argument from its table row, with what that argument makes it
/// show and what the sibling argument would show instead.
struct TArgumentEffect
{
  const char* Name;
  /// A status text "field=text", a Messages row or a box text, each shown by this argument only.
  std::vector<std::string> Shown;
  std::vector<std::string> Absent;
  /// What the launcher gives: a failure code for a body that did not do its work.
  THostResult Result = hrSuccess;
};

class PluginFactoryTest : public TEntryTest
{
protected:
  /// Launches aEffect's command and checks what it shows and what it must not.
  void LaunchAndExpect(const TArgumentEffect& aEffect)
  {
    SCOPED_TRACE(aEffect.Name);
    Sim.Messages()->Rows.clear();
    Sim.Log().Clear();
    Dialogs.Sim().ClearRecord();
    EXPECT_EQ(Launch(aEffect.Name, "Action=Board|Mode=Go"), aEffect.Result);
    std::vector<std::string> Seen = StatusEvents();
    for (const auto& Row : Sim.Messages()->Rows)
      Seen.push_back(Row.MessageText);
    for (const auto& Box : BoxTexts())
      Seen.push_back(Box);
    const auto Shows = [&](const std::string& aText)
    {
      return std::any_of(Seen.begin(), Seen.end(),
                         [&](const std::string& aSeen)
                         { return aSeen.find(aText) != std::string::npos; });
    };
    for (const auto& Text : aEffect.Shown)
      EXPECT_TRUE(Shows(Text)) << Text << "\n" << ::testing::PrintToString(Seen);
    for (const auto& Text : aEffect.Absent)
      EXPECT_FALSE(Shows(Text)) << Text << "\n" << ::testing::PrintToString(Seen);
  }
};

/// What launching a command shows.
enum TEffect
{
  efNothing, // no row, no box, no status text of its own
  efBuilt    // a body that does its work: its effect is asserted row by row in the host
             // program's command table (tests/tools/VedidiHostTest.cpp, EveryCommandTest)
};

struct TGoldenCommand
{
  const char* Name;
  TEffect Effect;
};

// The registration order is part of the host's interface.
const TGoldenCommand cGolden[] = {
    {"CreateSolidWorksAssembly", efBuilt}, // run on board files in tests/swbuilder and tools
    {"CreateBoardOutlinePart", efBuilt},   // run on board files in tests/swbuilder and tools
    {"ReviewHeightsInPCB", efBuilt},       // the height editor, tests/ui and tools
    {"DoRovezavPrefs", efBuilt},           // the preferences dialog, tests/ui, entry and tools
    {"ImportFromSolidWorks", efBuilt},     // the board read back, tests/swbuilder and tools
    {"ImportBoardOutlineFromSW", efBuilt},
    {"ImportMountingHolesFromSW", efBuilt},
    {"UpdateComponentLocationsFromSW", efBuilt}, // placement sync, tests/swbuilder and tools
    {"SynchSwComponentLocations", efBuilt},
    {"ShowPlacementDifferences", efBuilt},
    {"CheckOutline", efBuilt}, // with False: report only
    {"CheckCompOutline", efBuilt},
    {"CheckCompOutlineFromPcbLib", efBuilt},
    {"CheckForOutlining", efBuilt},              // the outlining check, tests/swbuilder and tools
    {"UpdateOutlinePart", efBuilt},              // the update-option dialog, tests/ui and tools
    {"SetSelectedPadsAsMountingHoles", efBuilt}, // run on board files in tests/tools
    {"JumpToPcb", efBuilt},
    {"SetSwPartConfigurations", efBuilt},
    {"SetSwAssemblyConfigurations", efBuilt}, // configurations, tests/swbuilder and tools
    {"ShowMaxHeightViolations", efBuilt},
    {"ShowPartUseage", efBuilt},   // RunReviewPartXref with False
    {"ShowMissingParts", efBuilt}, // RunReviewPartXref with True
    {"PlaceLibParts", efBuilt},
    {"SetLibComponentStepFile", efBuilt}, // on library files in tests/tools
    {"AboutDoRovezav", efBuilt},
    {"ExportSolidWorksThread", efBuilt},
    {"AddBomConfigurations", efBuilt}, // custom properties, tests/swbuilder and tools
    {"UpdateHeightsFromSW", efBuilt},
    {"Load3dModelFieldFromXrefFile", efBuilt},
    {"CreateVariantConfigurations", efBuilt},
    {"SendOutlineToAssy", efBuilt}, // the outlining PCB's outlines, tests/swbuilder and tools
    {"NewPcbFromSolidWorks", efBuilt},
    {"ImportHeightRulesFromAssembly", efBuilt},
    {"ImportKeepoutsFromAssembly", efBuilt},
    {"ImportTopPads", efBuilt},    // RunImportPads with True, tests/swbuilder
    {"ImportBottomPads", efBuilt}, // RunImportPads with False
    {"EditXrefFile", efBuilt},     // the footprint cross-reference editor, tests/ui and tools
    {"UtilityCommand", efNothing},
    {"Help", efBuilt},
    {"GettingStarted", efBuilt},
    {"CreateVirtualSwBom", efBuilt},        // the virtual BOM assembly, tests/swbuilder and tools
    {"CheckForDuplicateElements", efBuilt}, // the dialog, tested in tests/outliner and tools
    {"CheckForZeroLengthElements", efBuilt},
    {"CreatePCBLib", efNothing},
    {"InvokePcbTools", efBuilt},              // the PCB Tools window, tests/entry and tools
    {"JumpToSketchElementLocation", efBuilt}, // tests/swbuilder and tools
    {"SetSwPartFromPcbLib", efBuilt},         // RunPcbLibPartCommand 0, tests/swbuilder and tools
    {"BodiesToPart", efBuilt},                // 1
    {"BodiesFromPart", efBuilt},              // 2
    {"CheckTopPads", efNothing},
    {"CheckBottomPads", efNothing},
    {"CheckVias", efNothing},
    {"CheckTopTracks", efNothing},
    {"CheckBottomTracks", efNothing},
    {"CheckTopOverlay", efNothing},
    {"CheckBottomOverlay", efNothing},
    {"CheckTopOverlayText", efNothing},
    {"CheckBottomOverlayText", efNothing},
    {"CheckTopPolygons", efNothing},
    {"CheckBottomPolygons", efNothing},
    {"CheckTopAssemblyData", efNothing},
    {"CheckBottomAssemblyData", efNothing},
    {"SetSketchRounding", efBuilt}, // RunSketchRounding with 1: the input box, tests/tools
    {"RoundSketchCoords", efBuilt}, // RunSketchRounding with 2, tests/swbuilder and tools
};

TEST_F(PluginFactoryTest, FactoryMakesTheModuleAndHandsTheHostWindowToTheLibrary)
{
  std::shared_ptr<IServerModule> Module;
  Sim.SimClient().ApplicationHandle = 0x4242;
  ASSERT_EQ(PluginFactory(Sim.Client(), Module), hrSuccess);
  ASSERT_TRUE(Module);
  EXPECT_EQ(Module->GetModuleName(), "Ze2014RuzevuvAr14");
  EXPECT_EQ(Application().Handle, 0x4242);
  EXPECT_EQ(Module->CreateDocument("PCB", "C:\\x.PcbDoc"), nullptr);
  EXPECT_EQ(Module->CreateDocumentShowOrHide("SCH", "C:\\x.SchDoc", false), nullptr);
  EXPECT_EQ(Module->GetDocumentCount(), 0);
}

TEST_F(PluginFactoryTest, FactoryInstallsTheCadServerTheClientOffers)
{
  auto Server = std::make_shared<TSimSwServer>();
  Sim.SimClient().SwServer = Server;
  std::shared_ptr<IServerModule> Module;
  ASSERT_EQ(PluginFactory(Sim.Client(), Module), hrSuccess);
  EXPECT_EQ(GetSwServer(), Server);
  TSldWorks Wrapper;
  Wrapper.Connect();
  EXPECT_EQ(Wrapper.GetSldWorks(), std::static_pointer_cast<ISldWorks>(Server->Running));
  // A client without a server leaves the program unreachable, as when it is not installed.
  Sim.SimClient().SwServer.reset();
  ASSERT_EQ(PluginFactory(Sim.Client(), Module), hrSuccess);
  EXPECT_FALSE(GetSwServer());
  EXPECT_THROW(Wrapper.Connect(), ESwError);
}

TEST_F(PluginFactoryTest, RegistersExactlyTheSixtyFourCommandsInTableOrderWithoutStateProcedures)
{
  auto Module = StartModule();
  ASSERT_TRUE(Module);
  const auto Launcher = Module->GetLauncher();
  ASSERT_EQ(Launcher->GetCommandCount(), 64);
  for (int i = 0; i < 64; ++i)
  {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(Launcher->GetCommandName(i), cGolden[i].Name);
    bool Enabled = false, Checked = true, Visible = false;
    std::string Caption = "x", Image = "x";
    ASSERT_TRUE(Launcher->GetCommandState(cGolden[i].Name, "", nullptr, Enabled, Checked, Visible,
                                          Caption, Image));
    EXPECT_TRUE(Enabled);
    EXPECT_TRUE(Visible);
    EXPECT_FALSE(Checked);
    EXPECT_EQ(Caption, "");
    EXPECT_EQ(Image, "");
  }
}

TEST(CommandTableTest, EachListedCommandHasItsPurposeAndAProcedure)
{
  // The list the host program prints (--help) is the table the module registers from.
  const std::vector<TDoRovezavCommand>& Table = DoRovezavCommandTable();
  ASSERT_EQ(Table.size(), 64u);
  ASSERT_EQ(cDoRovezavCommandList.size(), 64u);
  for (size_t i = 0; i < Table.size(); ++i)
  {
    SCOPED_TRACE(Table[i].Name);
    EXPECT_EQ(Table[i].Name, cGolden[i].Name);
    EXPECT_EQ(Table[i].Name, cDoRovezavCommandList[i].Name);
    EXPECT_EQ(Table[i].Purpose, cDoRovezavCommandList[i].Purpose);
    EXPECT_FALSE(Table[i].Purpose.empty());
    EXPECT_TRUE(Table[i].Proc);
  }
  EXPECT_EQ(Table[25].Purpose, "shows the message \"Command not yet implemented\"");
  EXPECT_EQ(Table[62].Purpose, "asks for and stores the sketch rounding value");
}

TEST_F(PluginFactoryTest, EachCommandRunsItsOwnBodyWithItsArgumentAndIgnoresParameters)
{
  auto Module = StartModule();
  for (const auto& C : cGolden)
  {
    if (C.Effect == efBuilt)
      continue;
    SCOPED_TRACE(C.Name);
    Sim.Messages()->Rows.clear();
    Sim.Log().Clear();
    Dialogs.Sim().ClearRecord();
    EXPECT_EQ(Launch(C.Name, "Action=Board|Mode=Go"), hrSuccess);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(Sim.Messages()->Rows.empty());
    // Only the launcher's own clearing of fields 1 to 3 (no view in front).
    EXPECT_EQ(StatusEvents(), (std::vector<std::string>{"1=", "2=", "3="}));
  }
}

/// What the library part commands' bodies show once they run (modes 0, 1 and 2).
const std::vector<std::string> cNoLibraryPartBody = {
    "No part found for footprint", "1=Create Part features", "1=Create Component"};

const TArgumentEffect cArgumentEffects[] = {
    {"ShowPartUseage",
     {"1=Show Part to be used for each Footprint", "No Parts"},
     {"1=Show Missing Parts", "No Components with no corresponding Part"}},
    {"ShowMissingParts",
     {"1=Show Missing Parts", "No Components with no corresponding Part"},
     {"1=Show Part to be used for each Footprint", "No Parts"}},
    {"ImportTopPads", {"No Top Pads feature found in : Part1"}, {"No Bottom Pads feature"}},
    {"ImportBottomPads", {"No Bottom Pads feature found in : Part1"}, {"No Top Pads feature"}},
    {"SetSketchRounding", {}, {"1=Round Sketch Co-ords"}},
    // A part in front and no assembly: the rounding has nothing to work on and fails.
    {"RoundSketchCoords",
     {"1=Round Sketch Co-ords", "Failed to get Assembly Doc for Synch Components To Sw"},
     {},
     hrException},
    {"CheckOutline", {"Checking Layer : "}, {}},
    {"Help", {"ZeZuzizev.iza"}, {"GettingStartedGuide.chm"}},
    {"GettingStarted", {"GettingStartedGuide.chm"}, {"ZeZuzizev.iza"}},
    // The library part commands refuse a board in front before their bodies run.
    {"SetSwPartFromPcbLib", {"A PCB Library must be open"}, cNoLibraryPartBody},
    {"BodiesToPart", {"A PCB Library must be open"}, cNoLibraryPartBody},
    {"BodiesFromPart", {"A PCB Library must be open"}, cNoLibraryPartBody},
};

TEST_F(PluginFactoryTest, EachCommandHandsItsOwnArgumentToTheBodyItSharesWithOthers)
{
  auto Module = StartModule();
  // A board in front and, in the CAD program, a part without any pads.
  Sim.addBoard("C:\\Designs\\Board.PcbDoc");
  auto Server = std::make_shared<TSimSwServer>();
  Server->OnStart = [](TSimSldWorks& aSession)
  { UseTemplateFolder(aSession, ShippedTemplateFolder()); };
  ExchangeSwServer(Server);
  const auto Cad = Server->Start();
  ASSERT_TRUE(
      Cad->INewDocument2(Cad->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 0, 0));
  for (const auto& C : cArgumentEffects)
    LaunchAndExpect(C);
}

/// The library part commands, a library in front whose footprint "BOX" has one body and no part:
/// mode 0 looks for the footprint's part, 1 makes a part of the bodies, 2 reads the part in front
/// (the one just made) back into a new footprint.
const TArgumentEffect cLibraryPartEffects[] = {
    {"SetSwPartFromPcbLib",
     {"No part found for footprint : BOX"},
     {"1=Create Part features", "1=Create Component", "Saved part"},
     hrException},
    {"BodiesToPart",
     {"1=Create Part features from Component (Bodies)", "Saved part : C:\\Lib\\BOX.sldprt"},
     {"1=Create Component", "No part found for footprint"}},
    {"BodiesFromPart",
     {"1=Create Component from Part features"},
     {"1=Create Part features", "Saved part", "No part found for footprint",
      "Falied to get active SolidWorks part"}},
};

TEST_F(PluginFactoryTest, EachLibraryPartCommandHandsItsOwnModeToTheBody)
{
  auto Module = StartModule();
  const std::string Root = CreateUniqueTempDir("vantori-libpart-");
  SetDriveRoot("C", Root);
  const TScopeExit Drop(
      [&]
      {
        SetDriveRoot("C", "");
        DeleteTree(Root);
      });
  ASSERT_TRUE(ForceDirectories("C:\\Lib"));
  auto Document = Sim.addDocument("PCBLIB", "C:\\Lib\\Parts.PcbLib");
  auto Library = std::make_shared<TSimLibrary>("C:\\Lib\\Parts.PcbLib", Document->Ctx);
  AttachLibrary(*Sim.PcbServer(), Document, Library);
  Sim.focusDocument(Document);
  auto Footprint = Library->addFootprint("BOX");
  auto Body =
      addBody(*Library->LibraryBoard, {{0, 0}, {1000000, 0}, {1000000, 500000}, {0, 500000}},
              e3DModelType_Extruded, "Case");
  Body->OverallHeight = 200000;
  Footprint->AddPCBObject(Body);
  auto Server = std::make_shared<TSimSwServer>();
  Server->OnStart = [](TSimSldWorks& aSession)
  { UseTemplateFolder(aSession, ShippedTemplateFolder()); };
  ExchangeSwServer(Server);

  for (const auto& C : cLibraryPartEffects)
    LaunchAndExpect(C);
  // The part's extrusion came back as a new footprint with one body.
  ASSERT_EQ(Library->Components.size(), 2u);
}

TEST_F(PluginFactoryTest, BothPanelViewsGoToTheModuleAndToTheHost)
{
  auto Module = StartModule();
  ASSERT_TRUE(Module);
  ASSERT_EQ(Module->GetViewCount(), 2);
  EXPECT_EQ(Module->GetView(0)->GetViewName(), "DoRovezavNew2014");
  EXPECT_EQ(Module->GetView(1)->GetViewName(), "PcbLibDoRovezav2014");
  EXPECT_EQ(LinesOf("view-add"), (std::vector<std::string>{"view-add\tDoRovezavNew2014",
                                                           "view-add\tPcbLibDoRovezav2014"}));
  EXPECT_EQ(Module->FDoRovezavPanelNewView, Module->GetView(0));
  EXPECT_EQ(Module->FPcbLibPanelView, Module->GetView(1));
  // The forms belong to the application object.
  ASSERT_EQ(Application().GetOwnedForms().size(), 2u);
  EXPECT_EQ(Application().GetOwnedForms()[0], Module->FDoRovezavPanelNew);
  EXPECT_EQ(Application().GetOwnedForms()[1], Module->FPcbLibPanel);
}

TEST_F(PluginFactoryTest, AFailureWhileStartingGivesAFailureCodeAndNoModule)
{
  Sim.Script().FailOn("IClient.AddServerView", 2, "no dock site"); // the library panel's view
  std::shared_ptr<IServerModule> Module;
  EXPECT_NE(PluginFactory(Sim.Client(), Module), hrSuccess);
  EXPECT_FALSE(Module);
}

} // namespace
