// The docked PCB library panel: column widths kept in the product's key, the bodies list of the
// current footprint, the body query of a click, sorting, the About page and the commands of its
// buttons.
#include "ui/SwPcbLibPanelForm.h"

#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbLibrary.h"
#include "tests/support/GlobalStateFixture.h"
#include "ui/PanelCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Built from this source file's own path, so the tests do not depend on the directory they are
// started from.
const fs::path cExamplesDir = fs::path(__FILE__).parent_path() / ".." / ".." / "examples";

// Works the library panel against the simulated PCB server. A test opens or builds a library,
// shows the panel and plays user actions on it, then checks the rows of the bodies list, the
// process lines the host recorded, the registry or the commands started. The command table is
// shared by the whole program, so the fixture saves it before each test and puts it back
// afterwards.
class SwPcbLibPanelFormTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    SavedCommands = PanelCommands();
  }
  void TearDown() override
  {
    // The handlers a test installs hold references to its local variables, which are gone by now,
    // so they must not stay in the shared table.
    PanelCommands() = SavedCommands;
    TGlobalStateTest::TearDown();
  }

  /// The bodies list's rows as the text view writes them ("<type> | <identifier>").
  static std::vector<std::string> Rows(const TPcbLibToolsPanel& aPanel)
  {
    std::vector<std::string> Rows;
    // Walks the nodes in tree order, so the result also shows how the list is sorted.
    for (PVirtualNode Node = aPanel.vtvBodies.GetFirst(); Node;
         Node = aPanel.vtvBodies.GetNext(Node))
      Rows.push_back(aPanel.vtvBodies.Text(Node, 0) + " | " + aPanel.vtvBodies.Text(Node, 1));
    return Rows;
  }

  /// Opens examples/small-library.json (its current footprint RADIAL-5MM has one cylinder "Can").
  std::shared_ptr<TSimLibrary> OpenSmallLibrary()
  {
    // OpenBoardFile returns an error text, empty on success. ASSERT cannot be used in a function
    // that returns a value, so the caller has to check the pointer, which is null if the current
    // library is not a simulated one.
    EXPECT_EQ(Sim.OpenBoardFile((cExamplesDir / "small-library.json").string()), "");
    return std::dynamic_pointer_cast<TSimLibrary>(Sim.PcbServer()->GetCurrentPCBLibrary());
  }

  TPanelCommandTable SavedCommands;
};

TEST_F(SwPcbLibPanelFormTest, ColumnWidthsStartAt100AndAreWrittenToTheProductKeyWhenFreed)
{
  // Held by pointer so that the test can destroy the panel at a chosen moment: the widths are
  // written when it is freed.
  auto Panel = std::make_unique<TPcbLibToolsPanel>(nullptr);
  EXPECT_EQ(Panel->Caption, "Sw 2014 Vantori");
  ASSERT_EQ(Panel->vtvBodies.Header.Columns.size(), 2u);
  EXPECT_EQ(Panel->vtvBodies.Header.Columns[0].Width, 100);
  EXPECT_EQ(Panel->vtvBodies.Header.Columns[1].Width, 100);
  Panel->vtvBodies.Header.Columns[0].Width = 140;
  Panel->vtvBodies.Header.Columns[1].Width = 60;
  Panel.reset();

  TGetInfoFromRegistry Product;
  // Selects the product's key. The reader called Root below is left without a key to show that
  // nothing was written there.
  Product.SetKey(cTestSettingsAppKey);
  EXPECT_EQ(Product.GetIntegerFromRegistry("LibPanelBodyGridCol1Width"), 140);
  EXPECT_EQ(Product.GetIntegerFromRegistry("LibPanelBodyGridCol2Width"), 60);
  TGetInfoFromRegistry Root;
  // -1 is what the integer read gives for an entry that is not there.
  EXPECT_EQ(Root.GetIntegerFromRegistry("LibPanelBodyGridCol1Width"), -1) << "not in the root";

  // A new panel takes up the widths the first one left, 140 and 60, in place of the starting 100.
  TPcbLibToolsPanel Again(nullptr);
  EXPECT_EQ(Again.vtvBodies.Header.Columns[0].Width, 140);
  EXPECT_EQ(Again.vtvBodies.Header.Columns[1].Width, 60);
}

TEST_F(SwPcbLibPanelFormTest, ADoubleClickListsTheBodiesAndAClickSelectsOneInTheLibrary)
{
  auto Library = OpenSmallLibrary();
  ASSERT_TRUE(Library);
  TPcbLibToolsPanel Panel(nullptr);
  Panel.Show();
  // The double click's own click finds no row yet and runs no query.
  Panel.PlayAction("DoubleClick vtvBodies");
  EXPECT_EQ(Rows(Panel), std::vector<std::string>{"Cylinder | Can"});
  EXPECT_TRUE(LinesOf("process").empty());
  EXPECT_NE(Panel.TextView().find("Cylinder | Can\n"), std::string::npos) << Panel.TextView();

  Panel.PlayAction("Select vtvBodies > Cylinder");
  // The identifier of the clicked row, "Can", becomes the id part of the query expression.
  EXPECT_EQ(LinesOf("process"),
            std::vector<std::string>{
                "process\tPCB:RunQuery\tExpr=(ObjectKind = '3D Body') and (id='Can')|MASK=TRUE|"
                "SELECT=FALSE|ZOOM=FALSE|ClearExisting=TRUE|APPLY=TRUE"});

  // A footprint without bodies keeps the rows the list had.
  Library->Current = Library->addFootprint("NOBODY");
  Panel.PlayAction("DoubleClick vtvBodies");
  EXPECT_EQ(Rows(Panel), std::vector<std::string>{"Cylinder | Can"});
  // So does a library without current footprint.
  Library->Current = nullptr;
  // Called directly, as the double click would, to reach the case in which there is no footprint
  // to read.
  Panel.LoadBodies();
  EXPECT_EQ(Rows(Panel), std::vector<std::string>{"Cylinder | Can"});
}

TEST_F(SwPcbLibPanelFormTest, BodyKindsComeInBodyOrderAndHeaderClicksSortBothWays)
{
  // Builds a library document by hand: the library is created on the document's context, attached
  // to the server and then focused, so that the panel finds it as the current one.
  auto Document = Sim.addDocument("PCBLIB", "C:\\Lib\\Parts.PcbLib");
  auto Library = std::make_shared<TSimLibrary>("C:\\Lib\\Parts.PcbLib", Document->Ctx);
  AttachLibrary(*Sim.PcbServer(), Document, Library);
  Sim.focusDocument(Document);
  auto Footprint = Library->addFootprint("MIXED");
  // The reading puts the outline of largest extent first; round bodies have none, so the
  // extrusion leads and the rows follow the footprint's order.
  const struct
  {
    int ModelType;
    const char* Id;
  } Bodies[] = {
      {e3DModelType_Extruded, "a"}, {e3DModelType_Sphere, "C"}, {e3DModelType_Cylinder, "b"}};
  // Centre of the next body. The squares are 200000 wide and the centres 1000000 apart, so the
  // three bodies do not overlap.
  TCoord X = 0;
  for (const auto& B : Bodies)
  {
    auto Body = addBody(
        *Library->LibraryBoard,
        {{X - 100000, -100000}, {X + 100000, -100000}, {X + 100000, 100000}, {X - 100000, 100000}},
        B.ModelType, B.Id);
    Body->OverallHeight = 500000;
    Footprint->AddPCBObject(Body);
    X += 1000000;
  }
  TPcbLibToolsPanel Panel(nullptr);
  Panel.Show();
  Panel.PlayAction("DoubleClick vtvBodies");
  EXPECT_EQ(Rows(Panel), (std::vector<std::string>{"Extrude | a", "Sphere | C", "Cylinder | b"}));

  // Texts compare ignoring case ("b" before "C").
  const struct
  {
    // The clicks build on each other. The first on a header sorts upwards, the second on the same
    // header downwards, and changing to the other header starts upwards again. Identifier upwards
    // gives a, b, C; a comparison by character code would put C first, as 'C' is 67 and 'a' is 97.
    const char* Header;
    std::vector<std::string> Rows;
  } Clicks[] = {
      {"Identifier", {"Extrude | a", "Cylinder | b", "Sphere | C"}},
      {"Identifier", {"Sphere | C", "Cylinder | b", "Extrude | a"}},
      {"Body Type", {"Cylinder | b", "Extrude | a", "Sphere | C"}},
      {"Body Type", {"Sphere | C", "Extrude | a", "Cylinder | b"}},
  };
  for (const auto& Click : Clicks)
  {
    Panel.PlayAction(std::string("Header vtvBodies > ") + Click.Header);
    EXPECT_EQ(Rows(Panel), Click.Rows) << Click.Header;
  }

  // A row without the panel's record compares equal and a click on it runs no query.
  PVirtualNode Foreign = Panel.vtvBodies.AddChild(nullptr, std::string("foreign"));
  // Starts at 1 so that the 0 expected below must have been set by the handler.
  int Result = 1;
  Panel.vtvBodies.OnCompareNodes(&Panel.vtvBodies, Foreign, Panel.vtvBodies.GetFirst(), 0, Result);
  EXPECT_EQ(Result, 0);
  Panel.vtvBodies.ClickNode(Foreign, 0, false);
  // This covers the whole test: the double click and the header clicks ran no query either.
  EXPECT_TRUE(LinesOf("process").empty());
}

TEST_F(SwPcbLibPanelFormTest, ShowingFillsTheAboutPageColumnsAndHints)
{
  // The record's date has the day first: 05-11-2014 is 5 November, which the label shows as
  // 2014-11-05.
  Sim.addServerRecord("Ze2014RuzevuvAr14", "05-11-2014", "Version 1.0.0");
  // Set before Show, so the expected date text does not depend on the regional settings of the
  // machine.
  FormatSettings.ShortDateFormat = "yyyy-mm-dd";
  FormatSettings.DateSeparator = '-';
  TPcbLibToolsPanel Panel(nullptr);
  // Still blank after construction; the version and date are filled in when the panel is shown.
  EXPECT_EQ(Panel.labelServerVersion.Caption, "");
  Panel.Show();
  EXPECT_EQ(Panel.FVersion, "Version 1.0.0");
  EXPECT_EQ(Panel.labelServerVersion.Caption, "Version 1.0.0");
  EXPECT_EQ(Panel.labelServerDate.Caption, "Date: 2014-11-05");
  EXPECT_EQ(Panel.vtvBodies.Header.Columns[0].Text, "Body Type");
  EXPECT_EQ(Panel.vtvBodies.Header.Columns[1].Text, "Identifier");
  // Pairs each control with its hint by address, so the controls are the panel's own and a failure
  // can give the control's name.
  const std::pair<const TControl*, const char*> Hints[] = {
      {&Panel.btnCheckOutline, "Check component shapes for gaps"},
      {&Panel.btnViewPart, "Opens part in SolidWorks"},
      {&Panel.btnBodyToPart, "Creates SolidWorks part from Bodies"},
      {&Panel.btnPartToBodies, "Creates Bodies in new component from active SolidWorks part"},
      {&Panel.btnUpdateBodiesFromPart,
       "Updates existing bodies from part features with the same name"},
      {&Panel.vtvBodies, "Double click to Update"},
  };
  for (const auto& [Control, Hint] : Hints)
    EXPECT_EQ(Control->Hint, Hint) << Control->Name;
}

TEST_F(SwPcbLibPanelFormTest, EachButtonStartsItsCommandAndAboutButtonsShowOnTheirPageOnly)
{
  std::vector<std::string> Started;
  // A reference to the shared table: the assignments below replace the program's commands for this
  // test, and TearDown undoes them.
  TPanelCommandTable& Table = PanelCommands();
  Table.RunCheckCompOutlineFromPcbLib = [&] { Started.push_back("CheckCompOutlineFromPcbLib"); };
  Table.RunPcbLibPartCommand = [&](int Mode)
  { Started.push_back("PcbLibPartCommand " + std::to_string(Mode)); };
  Table.RunAboutDoRovezav = [&] { Started.push_back("AboutDoRovezav"); };
  Table.RunHelp = [&] { Started.push_back("Help"); };
  TPcbLibToolsPanel Panel(nullptr);
  Panel.Show();
  // The About page is not the one shown at first, and an action on a control of a hidden page
  // throws.
  EXPECT_THROW(Panel.PlayAction("Click btnAbout"), EDialogScriptError);
  // The order matters: the first five buttons are on the opening page, and the page has to change
  // before About and Help can be clicked. The four part buttons share one command and differ in
  // its mode, 0 to 3.
  for (const char* Line : {"Click btnCheckOutline", "Click btnViewPart", "Click btnBodyToPart",
                           "Click btnPartToBodies", "Click Update Bodies",
                           "Select PageControl1 > About", "Click About", "Click Help"})
    Panel.PlayAction(Line);
  EXPECT_EQ(Started, (std::vector<std::string>{"CheckCompOutlineFromPcbLib", "PcbLibPartCommand 0",
                                               "PcbLibPartCommand 1", "PcbLibPartCommand 2",
                                               "PcbLibPartCommand 3", "AboutDoRovezav", "Help"}));
  // The loop left the About page showing, so now the buttons of the first page are the ones out of
  // reach.
  EXPECT_THROW(Panel.PlayAction("Click btnViewPart"), EDialogScriptError) << "not on this page";

  // The handler no control is bound to starts the parts from the library's STEP models.
  Table.RunCreatePartsFromPcbLib = [&] { Started.push_back("CreatePartsFromPcbLib"); };
  Panel.CreatePartsFromPcbLibClick(nullptr);
  EXPECT_EQ(Started.back(), "CreatePartsFromPcbLib");
  // Seven commands from the loop and this one; the two clicks that threw started nothing.
  EXPECT_EQ(Started.size(), 8u);
}

} // namespace
