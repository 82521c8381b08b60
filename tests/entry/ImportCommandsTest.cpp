// The panel's updates: of the PCB from the model (which reads the six stored options start), and of
// the board part from the PCB (which updates the thirteen stored options run, in their order).
#include "entry/ImportCommands.h"

#include "platform/cad/sim/SimSldWorks.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "tests/entry/EntryFixture.h"
#include "tests/support/BoardText.h"
#include "tests/support/InOrder.h"
#include "tests/support/cad/SwSimFixture.h"
#include "ui/PanelCommands.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{

class ImportCommandsTest : public TEntryTest
{
protected:
  void SetUp() override
  {
    TEntryTest::SetUp();
    Sim.addBoard("C:\\Work\\Main.PcbDoc");
    ExchangeSwServer(std::make_shared<TSimSwServer>());
  }
  void TearDown() override
  {
    ExchangeSwServer(nullptr);
    TEntryTest::TearDown();
  }
  /// The panel's update on a new link; how often each read ran, told by the lines they leave
  /// with no CAD document in front (the import's "Update Time", each read's failure line).
  void Update(int& aImports, int& aFailures)
  {
    Sim.Messages()->Rows.clear();
    TToSw Link;
    RunPanelUpdateFromSolidWorks(Link);
    aImports = aFailures = 0;
    for (const auto& Row : Sim.Messages()->Rows)
    {
      aImports += Row.MessageText.rfind("Update Time", 0) == 0;
      aFailures += Row.MessageText == "Failed to get Board Part for Import";
    }
  }
};

TEST_F(ImportCommandsTest, PanelUpdateRunsTheReadsTheStoredOptionsAskFor)
{
  struct TCase
  {
    const char* Name;
    bool Outline, CutOuts, Holes, Keepouts, Heights, Components;
    int Imports, Failures;
  };
  // The four import kinds go through one import, which fails once for its board part; keep-outs
  // and height rules are requests of their own.
  const TCase Cases[] = {{"none stored: outline and components", 0, 0, 0, 0, 0, 0, 1, 1},
                         {"keep-outs and height rules alone", 0, 0, 0, 1, 1, 0, 0, 2},
                         {"all six", 1, 1, 1, 1, 1, 1, 1, 3},
                         {"nothing", 0, 0, 0, 0, 0, 0, 0, 0}};
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    if (std::string(C.Name) != Cases[0].Name)
    {
      const std::pair<const char*, bool> Values[] = {
          {"UpdateBoardOutlineFrom3D", C.Outline}, {"UpdateCutOutsFrom3D", C.CutOuts},
          {"UpdateMountingHolesFrom3D", C.Holes},  {"UpdateKeepoutsFrom3D", C.Keepouts},
          {"UpdateHeightRulesFrom3D", C.Heights},  {"UpdateComponentsFrom3D", C.Components}};
      for (const auto& [Name, Value] : Values)
        GlobalReg->SetBooleanInFolder("UpdateFrom3dSettings", Name, Value);
    }
    int Imports = -1, Failures = -1;
    Update(Imports, Failures);
    EXPECT_EQ(Imports, C.Imports);
    EXPECT_EQ(Failures, C.Failures);
  }
}

TEST_F(ImportCommandsTest, WithoutABoardPartTheUpdateCommandShowsItsBoxAndNoFormAndFails)
{
  // The update had no part to work on: the command ends with the box's text, so the host learns
  // that it failed.
  try
  {
    RunUpdateOutlinePart();
    ADD_FAILURE() << "the command did not fail";
  }
  catch (const Exception& E)
  {
    EXPECT_EQ(E.Message(), "Failed to Open Board Outline Part");
  }
  const auto Texts = BoxTexts();
  EXPECT_NE(std::find(Texts.begin(), Texts.end(), "Failed to Open Board Outline Part"),
            Texts.end());
  for (const auto& Shown : Dialogs.Sim().Shown())
    EXPECT_NE(Shown.Kind, TShownDialog::dkForm) << Shown.Caption;
}

TEST_F(ImportCommandsTest, ThePanelReachesItsUpdateThroughTheTable)
{
  StartModule();
  EXPECT_TRUE(PanelCommands().RunPanelUpdateFromSolidWorks);
}

// ---- the panel's update of the board part from the PCB

class PanelUpdateFromPcbTest : public TEntryTest
{
protected:
  /// The rectangular example's board part built and its sub-assembly active.
  void SetUp() override
  {
    TEntryTest::SetUp();
    Root = CreateUniqueTempDir("vantori-panel-update-");
    SetDriveRoot("C", Root);
    Server = std::make_shared<TSimSwServer>();
    Server->OnStart = [](TSimSldWorks& aSession)
    { UseTemplateFolder(aSession, ShippedTemplateFolder()); };
    ExchangeSwServer(Server);
    const std::string Here = __FILE__;
    std::ifstream In(Here.substr(0, Here.rfind("/tests/entry/")) +
                     "/examples/rectangular-board.json");
    std::stringstream Text;
    Text << In.rdbuf();
    ASSERT_TRUE(OpenBoardText(Sim, Text.str()));
    {
      TToSw Link;
      SetUpSwLink(Link);
      Link.CreateOutlinePartOnly();
    }
    int Errors = 0, Warnings = 0;
    ASSERT_TRUE(Server->Start()->OpenDoc6("C:\\Designs\\RectangularOutLine.sldasm", swDocASSEMBLY,
                                          1, "", Errors, Warnings));
  }
  void TearDown() override
  {
    ExchangeSwServer(nullptr);
    SetDriveRoot("C", "");
    DeleteTree(Root);
    TEntryTest::TearDown();
  }
  /// The panel's body on a new link; the Messages-panel texts as lines.
  std::string Update()
  {
    Sim.Messages()->Rows.clear();
    TToSw Link;
    RunPanelUpdateSwFeaturesFromPcb(Link);
    std::string Texts;
    for (const auto& Row : Sim.Messages()->Rows)
      Texts += Row.MessageText + "\n";
    return Texts;
  }
  static size_t Count(const std::string& aTexts, const std::string& aLine)
  {
    size_t N = 0;
    for (size_t At = aTexts.find(aLine + "\n"); At != std::string::npos;
         At = aTexts.find(aLine + "\n", At + 1))
      ++N;
    return N;
  }

  std::string Root;
  std::shared_ptr<TSimSwServer> Server;
};

TEST_F(PanelUpdateFromPcbTest, OverlaysAloneUpdateTheTopThenTheBottomSilkscreen)
{
  GlobalReg->SetBooleanInRegistry("DoOverlays", true);
  const std::string Texts = Update();
  // A board built as one part has both sides' silkscreen in it: the part built without it gets
  // the top silkscreen boss of the example's overlay.
  EXPECT_EQ(Count(Texts, "Update Top Silk Screen not supported"), 0u) << Texts;
  EXPECT_EQ(Count(Texts, "Update Bottom Silk Screen not supported"), 0u) << Texts;
  int Errors = 0, Warnings = 0;
  const auto Part =
      Server->Start()->OpenDoc6("C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt",
                                swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Part);
  std::vector<std::string> Names;
  for (auto F = Part->FirstFeature(); F; F = F->GetNextFeature())
    Names.push_back(F->Name());
  EXPECT_EQ(std::count(Names.begin(), Names.end(), "TopSilkScreen"), 1) << Texts;
}

TEST_F(PanelUpdateFromPcbTest, PadsAndPlanesMakeOneCopperUpdateBesideTheKeepoutUpdate)
{
  GlobalReg->SetBooleanInFolder("UpdateFromPcbSettings", "DoKeepouts", true);
  GlobalReg->SetBooleanInRegistry("DoPads", true);
  GlobalReg->SetBooleanInRegistry("DoPlanes", true);
  const std::string Texts = Update();
  EXPECT_EQ(Count(Texts, "Update Keepouts not supported"), 0u) << Texts;
  // Two requests find the board part: the keep-outs, then one copper update for pads and planes.
  const auto Status = StatusEvents();
  EXPECT_EQ(std::count(Status.begin(), Status.end(), "3=Updating RectangularOutLine.sldasm"), 2)
      << Texts;
}

} // namespace
