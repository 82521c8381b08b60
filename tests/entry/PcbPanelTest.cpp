// The docked PCB panel: its tree from the board's lists, the option sets in the registry, node
// queries, "List Reg Settings", the outline-layer edit, the runs with Stop, the SolidWorks tab
// and the host's notifications.
#include "board3d/MultiLayerObjectList.h"
#include "platform/win/Clipboard.h"
#include "swbuilder/SendToSw.h"
#include "tests/entry/EntryFixture.h"
#include "tests/support/BoardText.h"
#include "ui/PanelCommands.h"
#include "ui/PanelTreeViewUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Drives the docked PCB panel of a started module and compares its tree, stored options, queries
// and runs with expected values. Lists such as fBoardList or the test design feed BuildTree; ticks
// in the tree go to the registry when a button is clicked or SaveOptionSet is called, and the next
// tree is built from what was stored. The Export and Update buttons then call a body from the
// PanelCommands table with a link object, and tests put recording bodies there. The fixture saves
// that table after the module has filled it and puts it back at the end.
std::vector<std::string> Lines(const TStringList& aList)
{
  return {aList.begin(), aList.end()};
}

class PcbPanelTest : public TEntryTest
{
protected:
  // The order matters: StartModule fills the command table, so the copy has to be taken afterwards
  // to hold the real bodies. The assertion comes before the pointer is taken from the panel.
  void SetUp() override
  {
    TEntryTest::SetUp();
    Module = StartModule();
    ASSERT_TRUE(Module && Module->FDoRovezavPanelNew);
    Panel = Module->FDoRovezavPanelNew.get();
    SavedTable = PanelCommands();
  }
  // Replaced table entries are lambdas that may refer to locals of the test body, which no longer
  // exist at this point. Restoring the table first makes sure that nothing called during the
  // module's release can reach them.
  void TearDown() override
  {
    PanelCommands() = SavedTable;
    Module.reset();
    TEntryTest::TearDown();
  }
  /// The test design in the tree, as Test Mode and F5 build it.
  void ShowTestDesign()
  {
    // The tick comes first because F5 reloads the lists, and with test mode on it loads the test
    // design.
    Panel->cbTestmode.SetChecked(true);
    Panel->PressKey({VK_F5, {}, 0});
  }
  std::vector<std::string> TreeView() const
  {
    std::vector<std::string> Out;
    Panel->VST1.DumpItems(Out, "");
    return Out;
  }
  PVirtualNode Node(const std::vector<std::string>& aPath) const
  {
    // Gives null when a part of the path is not in the tree; several tests use that to show that a
    // node is absent.
    return Panel->VST1.NodeOfPath(aPath, 0, aPath.size());
  }
  std::string Folder(const std::string& aFolder, const std::string& aName)
  {
    // The default "(none)" tells a value that was never stored from one stored as an empty string.
    return Panel->fReg->GetStringInFolder(aFolder, aName, "(none)");
  }
  TRegistry& Registry() { return Panel->fReg->MyRegistry(); }
  std::shared_ptr<TDoRovezav> Module;
  // Does not own the form. It stays valid while the form is held elsewhere, so it must not be used
  // once the forms have been freed.
  TfrmAdPanelforSW* Panel = nullptr;
  TPanelCommandTable SavedTable;
};

TEST_F(PcbPanelTest, TheTestDesignInTopAndBottomModeWithTheTicksOfTheOptions)
{
  ShowTestDesign();
  // Two spaces stand for one level. "[x]" and "[ ]" are nodes with a check box, and a line without
  // brackets has none, such as "Holes", which only groups the four kinds below it.
  const std::vector<std::string> Expected = {
      "[ ] PCB",
      "  [x] Board Outline",
      "    Board Shape",
      "  [x] Cut Outs",
      "    Cutout1",
      "    Cutout2",
      "    Cutout3",
      "  Holes",
      "    [ ] Pin Holes",
      "      Plated",
      "      Non-Plated",
      "    [x] Mounting Holes",
      "      Plated",
      "        Hole4",
      "      Non-Plated",
      "        Hole7",
      "    [ ] Via Holes",
      "    [ ] Component Mounting Holes",
      "      Non-Plated",
      "        Hole8",
      "  [ ] Keepouts",
      "    Top",
      "      Keepout1",
      "      Keepout2",
      "    Bottom",
      "      Keepout3",
      "  [ ] Height Rules",
      "    Top",
      "      HeightRule1",
      "    Bottom",
      "      HeightRule2",
      "      HeightRule3",
      "  PCB Features",
      "    [ ] Pads",
      "    [ ] Vias",
      "    [ ] Traces",
      "    [ ] Polygons",
      "  [ ] Silk Screen",
      "  [ ] Silk Screen Text",
      "[x] Components",
      "  [x] capfp1",
      "    [x] C1",
      "    [x] C2",
      "  [x] resfp1",
      "    [x] R1",
      "    [x] R2",
  };
  EXPECT_EQ(TreeView(), Expected);
  EXPECT_EQ(Panel->VST1.Header.Columns[0].Text, "Test Design");
  EXPECT_FALSE(Panel->fMultiLayer) << "a missing MultiLayerMode reads as top and bottom";
}

TEST_F(PcbPanelTest, StackLayersHavePlanesByTheirLineAndBoxesByTheMode)
{
  Panel->fReg->SetBooleanInRegistry("MultiLayerMode", true);
  Panel->fBoardList.Add("Board Shape");
  // The value after the name decides about planes: L1 with -1 gets a "Planes" node, L2 with 0 does
  // not. Outside Update Mode the same value decides whether "Pads" has a check box, so L2 shows it
  // as plain text.
  Panel->fLayerList.Add("L1=-1");
  Panel->fLayerList.Add("L2=0");
  Panel->BuildTree();
  EXPECT_TRUE(Panel->fMultiLayer);
  EXPECT_TRUE(Node({"PCB", "Layers", "L1", "Planes"}));
  EXPECT_FALSE(Node({"PCB", "Layers", "L2", "Planes"}));
  EXPECT_EQ(Panel->VST1.CheckType(Node({"PCB", "Layers", "L1", "Pads"})), ctCheckBox);
  EXPECT_EQ(Panel->VST1.CheckType(Node({"PCB", "Layers", "L2", "Pads"})), ctNone);
  Panel->cbUpdateMode.SetChecked(true); // Update Mode rebuilds the tree
  EXPECT_TRUE(Panel->btnUpdate.Visible);
  EXPECT_FALSE(Panel->btnExport.Visible);
  // In Update Mode the node of L2, which had no box a moment ago, can be ticked as well. The node
  // is looked up again because the rebuild has replaced the tree.
  EXPECT_EQ(Panel->VST1.CheckType(Node({"PCB", "Layers", "L2", "Pads"})), ctCheckBox);
  EXPECT_TRUE(Panel->menMultilayer->Checked);
  EXPECT_FALSE(Panel->menTopBottom->Checked);
}

TEST_F(PcbPanelTest, OptionSetsInTheFoldersOfViewAndMode)
{
  // Reading the export set turns board outline and mounting holes on whatever is stored.
  Panel->fReg->SetBooleanInFolder("ExportTo3DSettings", "DoBoardOutline", false);
  Panel->fReg->SetBooleanInFolder("ExportTo3DSettings", "DoAllMountingHoles", false);
  // Both fields are cleared so that a true value afterwards can only come from LoadOptionSet.
  Panel->fDoBoardOutline = Panel->fDoAllMtgHoles = false;
  Panel->LoadOptionSet();
  EXPECT_TRUE(Panel->fDoBoardOutline);
  EXPECT_TRUE(Panel->fDoAllMtgHoles);

  // Multi-layer mode with nothing ticked.
  Panel->fReg->SetBooleanInRegistry("MultiLayerMode", true);
  Panel->fBoardList.Add("Board Shape");
  Panel->fLayerList.Add("L1=-1");
  Panel->fLayerList.Add("L2=0");
  Panel->BuildTree();
  // The qualified name calls this class's version directly and bypasses an override. The options
  // are saved, and the test can look at them without going through the button's full path.
  Panel->TAdPcbPanel::btnExportClick(nullptr);
  EXPECT_EQ(Folder("ExportTo3DSettings", "PcbFeatures_MlMode"),
            "Planes=0,Pads=0,Vias=0,Traces=0,Polygons=0");
  // The list of top and bottom features stays empty in multi-layer mode; the features were saved
  // under the name for that mode, which also has an entry for planes.
  EXPECT_TRUE(Panel->fPcbFeaturesNodeSettings.IsEmpty());

  // Top and bottom with Pads and Polygons ticked.
  Panel->fReg->SetBooleanInRegistry("MultiLayerMode", false);
  Panel->BuildTree();
  // A click turns the state over, so this ticks a box only because it was clear. The two clicks
  // give Pads=1 and Polygons=1, with Vias and Traces left at 0.
  Panel->VST1.ClickCheck(Node({"PCB", "PCB Features", "Pads"}));
  Panel->VST1.ClickCheck(Node({"PCB", "PCB Features", "Polygons"}));
  Panel->TAdPcbPanel::btnExportClick(nullptr);
  EXPECT_EQ(Lines(Panel->fPcbFeaturesNodeSettings),
            (std::vector<std::string>{"Pads=1", "Vias=0", "Traces=0", "Polygons=1"}));
  EXPECT_EQ(Folder("ExportTo3DSettings", "PcbFeatures_TopAndBottomMode"),
            "Pads=1,Vias=0,Traces=0,Polygons=1");
  EXPECT_TRUE(Panel->fReg->GetBooleanFromRegistryExt("DoPads", false));
  // The default is the opposite of the expected value here and in the line above, so the check
  // passes only if the option was really written.
  EXPECT_FALSE(Panel->fReg->GetBooleanFromRegistryExt("DoVias", true));
  EXPECT_EQ(Folder("UpdateFromPcbSettings", "PcbFeatures_TopAndBottomMode"), "(none)");

  // Update Mode writes the update folder.
  Panel->cbUpdateMode.SetChecked(true);
  // Only Vias is clicked, yet three features end up set: Pads and Polygons were already ticked
  // from the export options when the tree was rebuilt for Update Mode.
  Panel->VST1.ClickCheck(Node({"PCB", "PCB Features", "Vias"}));
  Panel->TAdPcbPanel::btnUpdateClick(nullptr);
  // The update set had no features stored: the options ticked before carry over.
  EXPECT_EQ(Folder("UpdateFromPcbSettings", "PcbFeatures_TopAndBottomMode"),
            "Pads=1,Vias=1,Traces=0,Polygons=1");
  EXPECT_FALSE(Panel->fReg->GetBooleanInFolder("UpdateFromPcbSettings", "DoBoardOutline", true))
      << "read there with default false, and written";

  // The assembly view writes the update-from-model folder and leaves the feature sets alone.
  Panel->fAssemblyView = true;
  // Set directly on the field, without a tick in the tree: in this view SaveOptionSet takes the
  // value to the registry under the name of the update from the model.
  Panel->fDoKeepouts = true;
  Panel->SaveOptionSet();
  EXPECT_TRUE(
      Panel->fReg->GetBooleanInFolder("UpdateFrom3dSettings", "UpdateKeepoutsFrom3D", false));
  EXPECT_EQ(Folder("UpdateFromPcbSettings", "PcbFeatures_TopAndBottomMode"),
            "Pads=1,Vias=1,Traces=0,Polygons=1");
}

TEST_F(PcbPanelTest, CheckedComponentsAndTheWholePcbOption)
{
  ShowTestDesign();
  // An old value has to be overwritten. With every component ticked the panel stores an empty
  // string and keeps the entry, so empty means that there is no restriction and not that nothing
  // was chosen.
  Panel->fReg->SetStringInRegistry("CheckedComponentsOnPanel", "stale");
  Panel->SaveCheckedComponents();
  EXPECT_TRUE(Panel->fReg->EntryExists("CheckedComponentsOnPanel"));
  EXPECT_EQ(Panel->fReg->GetStringFromRegistry("CheckedComponentsOnPanel"), "");
  EXPECT_TRUE(Panel->fReg->EntryExists("MixedStateComponentNodes"));
  EXPECT_EQ(Panel->fReg->GetStringFromRegistry("MixedStateComponentNodes"), "");
  // The test design starts with all four components ticked, so this click clears C2. Now the
  // remaining ones are listed by name, in tree order and separated by commas: "C1,R1,R2".
  Panel->VST1.ClickCheck(Node({"Components", "capfp1", "C2"}));
  Panel->SaveCheckedComponents();
  EXPECT_EQ(Panel->fReg->GetStringFromRegistryExt("CheckedComponentsOnPanel", ""), "C1,R1,R2");

  // An unticked PCB root keeps the whole-PCB option on export; the Update button clears it.
  Panel->fReg->SetBooleanInFolder("ExportTo3DSettings", "DoWholePcb", true);
  // F5 builds the tree again, and the stored option now ticks the PCB root. The click that follows
  // therefore unticks it, which the two assertions make sure of before the buttons are tried.
  Panel->PressKey({VK_F5, {}, 0});
  ASSERT_EQ(Panel->VST1.CheckState(Node({"PCB"})), csCheckedNormal);
  Panel->VST1.ClickCheck(Node({"PCB"}));
  ASSERT_EQ(Panel->VST1.CheckState(Node({"PCB"})), csUncheckedNormal);
  Panel->TAdPcbPanel::btnExportClick(nullptr);
  EXPECT_TRUE(Panel->fReg->GetBooleanInFolder("ExportTo3DSettings", "DoWholePcb", false));
  EXPECT_TRUE(Panel->fReg->GetBooleanFromRegistryExt("DoWholePcb", false));
  Panel->TAdPcbPanel::btnUpdateClick(nullptr);
  EXPECT_FALSE(Panel->fReg->GetBooleanFromRegistryExt("DoWholePcb", true));
}

TEST_F(PcbPanelTest, NodeQueries)
{
  ShowTestDesign();
  // Gives "Via Holes" a "Non-Plated" child, which the test design lacks. One of the cases and the
  // second double-click below look for that node.
  Panel->fHoleList.Add("Hole9:1=1");
  Panel->BuildTree();
  // The queries are compared character for character, including the double space in "IsPad  and"
  // and the space at the end of "IsVia ". An empty query stands for a node that has nothing to
  // select.
  const std::pair<std::vector<std::string>, std::string> Cases[] = {
      {{"Components"}, "IsComponent"},
      {{"Components", "capfp1"}, "HASFOOTPRINT('capfp1')"},
      {{"Components", "capfp1", "C2"}, "INCOMPONENT('C2')"},
      {{"PCB", "Keepouts"}, "IsKeepout"},
      {{"PCB", "Keepouts", "Bottom"}, "IsKeepout and OnLayer('Bottom Layer')"},
      {{"PCB", "Cut Outs", "Cutout2"}, "IsBoardCutoutRegion"},
      {{"PCB", "Holes"}, "IsPad or IsVia"},
      {{"PCB", "Holes", "Pin Holes"}, "IsPad  and (HoleDiameter > 0)"},
      {{"PCB", "Holes", "Via Holes"}, "IsVia "},
      {{"PCB", "Holes", "Pin Holes", "Non-Plated"},
       "IsPad and not PadIsPlated and (HoleDiameter > 0)"},
      {{"PCB", "Holes", "Mounting Holes", "Plated"},
       "IsPad and PadIsPlated and (HoleDiameter > 0) "},
      {{"PCB", "Holes", "Via Holes", "Non-Plated"}, ""},
      {{"PCB", "Holes", "Mounting Holes"}, ""},
      {{"PCB", "Silk Screen Text"},
       "IsText and OnLayer('Top Overlay') or OnLayer('Bottom Overlay')"},
      {{"PCB", "PCB Features", "Traces"}, "IsTrack"},
      {{"PCB", "Board Outline"}, ""},
      {{"PCB", "Height Rules", "Top", "HeightRule1"}, ""}, // no such rule on the board
  };
  for (const auto& [Path, Query] : Cases)
  {
    SCOPED_TRACE(Path.back());
    PVirtualNode N = Node(Path);
    ASSERT_TRUE(N);
    EXPECT_EQ(Panel->NodeQuery(N), Query);
  }
  // Two double-clicks but one process line: the plain via node has an empty query, and in that
  // case no query is run.
  Panel->PlayAction("DoubleClick VST1 > PCB > Holes > Pin Holes > Non-Plated");
  Panel->PlayAction("DoubleClick VST1 > PCB > Holes > Via Holes > Non-Plated");
  EXPECT_EQ(LinesOf("process"),
            (std::vector<std::string>{"process\tPCB:RunQuery\tExpr=IsPad and not PadIsPlated and "
                                      "(HoleDiameter > 0)|MASK=TRUE|SELECT=FALSE|ZOOM=FALSE|"
                                      "ClearExisting=TRUE|APPLY=TRUE"}));
  Panel->fAssemblyView = true;
  EXPECT_EQ(Panel->NodeQuery(Node({"Components"})), "");
}

TEST_F(PcbPanelTest, AHeightRuleQueriesTheRoomOfItsScopeWithTheQuotesKept)
{
  // The raw string needs its own delimiter, because the rule scopes contain a parenthesis followed
  // by a quote, which would end a plain raw string early. The second scope is written in lower
  // case and uses another function name, and its room is found as well.
  ASSERT_TRUE(OpenBoardText(Sim, R"j({"format": "vedidi-board", "units": "mil", "objects": [
    {"kind": "rule", "ruleKind": "height", "name": "Tall", "scope1": "WithinRoom('R1')", "maxHeight": 300},
    {"kind": "rule", "ruleKind": "height", "name": "Near", "scope1": "touchesroom('R2')", "maxHeight": 300},
    {"kind": "rule", "ruleKind": "height", "name": "Plain", "scope1": "All", "maxHeight": 300}]})j"));
  Panel->fBoardList.Add("Board Shape");
  // Each entry gives a rule's name and its side, which places Tall under "Top" and Near under
  // "Bottom". The name leads NodeQuery to the rule on the board, whose scope supplies the room.
  Panel->fRulesList.SetCommaText("Tall=Top,Near=Bottom,Plain=Bottom");
  Panel->BuildTree();
  EXPECT_EQ(Panel->NodeQuery(Node({"PCB", "Height Rules", "Top", "Tall"})),
            "IsRoom and ( Name='R1')");
  EXPECT_EQ(Panel->NodeQuery(Node({"PCB", "Height Rules", "Bottom", "Near"})),
            "IsRoom and ( Name='R2')");
  EXPECT_EQ(Panel->NodeQuery(Node({"PCB", "Height Rules", "Bottom", "Plain"})),
            "IsRoom and ( Name=)");
}

TEST_F(PcbPanelTest, ListRegSettingsReportsTheOptionsLineByLine)
{
  Panel->cbTestmode.SetChecked(true);
  Panel->BuildTree();
  // Ticking the parent ticks the components below it too, which is why the report ends with the
  // line saying that all of them are checked.
  Panel->PlayAction("Tick VST1 > Components");
  Panel->PlayAction("Click List Reg Settings");
  const std::vector<std::string> Report = {"PCB View",
                                           "",
                                           "OutlineLayer=",
                                           "",
                                           "Main CB Settings",
                                           "DoWholePcb=False",
                                           "DoBoardOutline=True",
                                           "DoCutOuts=True",
                                           "DoAllPadHoles=False",
                                           "DoAllViaHoles=False",
                                           "DoAllMountingHoles=True",
                                           "DoKeepouts=False",
                                           "DoHeightRules=False",
                                           "MultiLayerMode=False",
                                           "",
                                           "DoAllComponents=True",
                                           "",
                                           "Pcb Features CB Settings",
                                           "DoPads=False",
                                           "DoVias=False",
                                           "DoTracks=False",
                                           "DoPolygons=False",
                                           "",
                                           "DoPlanes=False",
                                           "",
                                           "Silk Screen=False",
                                           "Silk Screen Text=False",
                                           "",
                                           "",
                                           "Other CB Settings",
                                           "DoAllHoles=False",
                                           "DoAllMountingHoles=True",
                                           "DoAllComponentMountingHoles=False",
                                           "DoAllPadHoles=False",
                                           "",
                                           "All component check boxes are checked",
                                           "Assembly Mode is activated"};
  std::string Text;
  for (const std::string& Line : Report)
    Text += Line + "\r\n";
  // Each report line ends with a carriage return and line feed, the last one included; the
  // question then follows after "\n\r", the reverse order. The comparison covers the whole box
  // text, so both orders matter.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text + "\n\rCopy to Clipboard?"}));

  // One designator unticked: the report names the ticked ones.
  Panel->PlayAction("Untick VST1 > Components > resfp1 > R1");
  Panel->PlayAction("Click List Reg Settings");
  const std::string Second = BoxTexts().back();
  // The "\n\r" at the end of the pattern belongs to the question that follows the report, so R2 is
  // proved to be the last line and no summary line comes after the names.
  EXPECT_NE(Second.find("\r\n\r\nComponent CB Settings\r\nC1\r\nC2\r\nR2\r\n\n\r"),
            std::string::npos)
      << Second;
  // Listing leaves every tick as it was, so a second listing reports the same.
  EXPECT_EQ(Panel->VST1.CheckState(Node({"Components", "resfp1", "R1"})), csUncheckedNormal);
  // One of four components is clear, so the parent is neither ticked nor unticked. It must stay
  // mixed after the listing, which also stores the ticked names.
  EXPECT_EQ(Panel->VST1.CheckState(Node({"Components"})), csMixedNormal);
  Panel->PlayAction("Click List Reg Settings");
  EXPECT_EQ(BoxTexts().back(), Second);
  EXPECT_EQ(Panel->fReg->GetStringFromRegistryExt("CheckedComponentsOnPanel", ""), "C1,C2,R2");
}

TEST_F(PcbPanelTest, CtrlXCopiesTheSelectedNodesAndDeletesThem)
{
  ShowTestDesign();
  Panel->PlayAction("Select VST1 > Components > resfp1 > R1");
  Panel->PressKey({'X', {ssCtrl}, 0});
  // The clipboard gets one line per selected node, ended by a carriage return and line feed even
  // when there is only one.
  EXPECT_EQ(Clipboard().AsText(), "R1\r\n");
  EXPECT_FALSE(Node({"Components", "resfp1", "R1"}));
  EXPECT_TRUE(Node({"Components", "resfp1", "R2"}));
  Panel->PlayAction("Select VST1 > Components > resfp1 > R2");
  Panel->PressKey({'C', {ssCtrl}, 0});
  EXPECT_TRUE(Node({"Components", "resfp1", "R2"})) << "Ctrl+C only copies";
}

TEST_F(PcbPanelTest, TheOutlineLayerIsPickedInTheTreeAndStoredByNumberOnExport)
{
  ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  Panel->fBoardList.Add("Board Shape");
  Panel->BuildTree();
  // The edit changes the text of the node itself, so from here on its path ends in "Assembly Top",
  // and the later steps have to use that name.
  Panel->PlayAction("Edit VST1 > PCB > Board Outline > Board Shape > #0 = Assembly Top");
  EXPECT_TRUE(Node({"PCB", "Board Outline", "Assembly Top"}));
  EXPECT_EQ(Panel->fOutlineLayerName, "Assembly Top");
  Panel->TAdPcbPanel::btnExportClick(nullptr);
  // The layer's name is shown but its number is stored: "Assembly Top" becomes 71. The default of
  // -1 could not be mistaken for a stored value.
  EXPECT_EQ(Panel->fReg->GetIntegerFromRegistryExt("OutlineLayer", -1), 71) << "Mechanical 15";
  // Only the outline layer node edits, and only in the PCB view.
  EXPECT_FALSE(Panel->VST1.EditNode(Node({"PCB", "Board Outline"}), 0));
  Panel->fAssemblyView = true;
  EXPECT_FALSE(Panel->VST1.EditNode(Node({"PCB", "Board Outline", "Assembly Top"}), 0));
  Panel->fAssemblyView = false;
  Panel->PlayAction("Edit VST1 > PCB > Board Outline > Assembly Top > #0 = Board Shape");
  Panel->SaveOptionSet();
  // Going back to "Board Shape" through the tree counts as a choice, so 0 replaces the stored 71.
  EXPECT_EQ(Panel->fReg->GetIntegerFromRegistryExt("OutlineLayer", -1), 0);
  // Saved without a choice in the tree (shown beside a board that lacks the stored layer), the
  // stored layer is kept.
  Panel->fReg->SetIntegerInRegistry("OutlineLayer", 71);
  // The name is put into the field without an edit in the tree. The field reads the same as after
  // the edit above, yet the stored 71 survives: saving depends on whether a choice was made and
  // not on the name alone.
  Panel->fOutlineLayerName = "Board Shape";
  Panel->SaveOptionSet();
  EXPECT_EQ(Panel->fReg->GetIntegerFromRegistryExt("OutlineLayer", -1), 71);
}

/// Bodies of the command table that record which ran on which link.
struct TRunLog
{
  std::vector<std::string> Runs;
  TToSw* Link = nullptr;
};

TEST_F(PcbPanelTest, ExportRunsTheBoardPartOrTheAssemblyOnAStoppableLink)
{
  TRunLog Log;
  bool StopShown = false;
  PanelCommands().RunPanelCreateBoardOutlinePart = [&](TToSw& aLink)
  {
    Log.Runs.push_back("board part");
    Log.Link = &aLink;
    // Copied during the run because the button is hidden again when the run ends; a look
    // afterwards would always find it hidden.
    StopShown = Panel->btnStop.Visible;
    EXPECT_TRUE(aLink.FAllowStop);
    EXPECT_EQ(Panel->fSw.get(), &aLink);
  };
  PanelCommands().RunPanelCreateAssembly = [&](TToSw&) { Log.Runs.push_back("assembly"); };
  Panel->LoadTestDesign();
  Panel->BuildTree();
  // The state of the component ticks picks the body: with none ticked the export makes the board
  // part, with them ticked it makes the assembly. The log holds both runs in that order.
  Panel->PlayAction("Untick VST1 > Components");
  Panel->PlayAction("Click btnExport");
  Panel->PlayAction("Tick VST1 > Components");
  Panel->PlayAction("Click btnExport");
  EXPECT_EQ(Log.Runs, (std::vector<std::string>{"board part", "assembly"}));
  EXPECT_TRUE(StopShown);
  EXPECT_FALSE(Panel->btnStop.Visible);
  // The panel holds its link only for the length of a run. Code that reaches for fSw at other
  // times must expect null.
  EXPECT_FALSE(Panel->fSw);
  EXPECT_TRUE(Panel->fPanelReady);
}

TEST_F(PcbPanelTest, StopDuringARunEndsItAtTheNextStopCheck)
{
  int Checks = 0;
  PanelCommands().RunPanelCreateBoardOutlinePart = [&](TToSw& aLink)
  {
    // The limit of 50 turns a stop that never arrives into a failed check instead of an endless
    // loop. Checks counts only the calls that returned false, so 0 means that the very first one
    // ended the run.
    while (!aLink.StopCheck() && Checks < 50)
      ++Checks;
  };
  Panel->fBoardList.Add("Board Shape");
  TStringList Script;
  // The "During" line is kept back until the run started by the line before it processes messages.
  // A plain click would come only after the run was over, when there is nothing left to stop.
  Script.SetText("Click btnExport\nDuring Click btnStop\n");
  Dialogs->QueueScript(Script);
  ASSERT_TRUE(Sim.ShowPanel("DoRovezavNew2014"));
  EXPECT_EQ(Checks, 0) << "the first check pumps the click and sees the request";
  EXPECT_FALSE(Panel->btnStop.Visible);
  EXPECT_FALSE(Panel->fSw);
}

TEST_F(PcbPanelTest, AnExceptionInARunIsShownAndTheLinkIsGone)
{
  // The body throws in the middle of a run. The message has to reach the user, and the link, the
  // Stop button and the ready flag must be put back on this path just as after a normal end.
  PanelCommands().RunPanelCreateBoardOutlinePart = [](TToSw&)
  { throw Exception("SolidWorks went away"); };
  Panel->fBoardList.Add("Board Shape");
  Panel->BuildTree();
  Panel->PlayAction("Click btnExport");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"SolidWorks went away"}));
  EXPECT_FALSE(Panel->fSw);
  EXPECT_FALSE(Panel->btnStop.Visible);
  EXPECT_TRUE(Panel->fPanelReady);
}

TEST_F(PcbPanelTest, TheSolidWorksTabFallsBackToThePcbTabOrShowsTheTestDesign)
{
  // A body that returns false stands for a failed reading of the SolidWorks side. The panel then
  // has to return to tab 0 with the buttons of the PCB view.
  PanelCommands().GetPanelTreeDataFromSolidWorks = [](TStringList&) { return false; };
  Panel->LoadTestDesign();
  Panel->BuildTree();
  const std::vector<std::string> PcbTree = TreeView();
  Panel->PlayAction("Select tcViews > SolidWorks");
  EXPECT_EQ(Panel->tcViews.TabIndex(), 0);
  EXPECT_FALSE(Panel->fAssemblyView);
  EXPECT_TRUE(Panel->btnExport.Visible);
  EXPECT_FALSE(Panel->btnUpdate.Visible);
  EXPECT_TRUE(Panel->cbUpdateMode.Visible);
  EXPECT_TRUE(Panel->fPanelReady);
  EXPECT_EQ(TreeView(), PcbTree) << "the same tree, from the lists as they were";

  Panel->cbTestmode.SetChecked(true);
  // The body still returns false, but with test mode on the panel shows a built-in design and
  // stays on tab 1. This view has no "PCB Features" or "Silk Screen" nodes and offers the update
  // and not the export.
  Panel->PlayAction("Select tcViews > SolidWorks");
  EXPECT_EQ(Panel->tcViews.TabIndex(), 1);
  EXPECT_TRUE(Panel->fAssemblyView);
  EXPECT_EQ(Panel->VST1.Header.Columns[0].Text, "Test SW Design");
  EXPECT_TRUE(Node({"PCB", "Board Outline", "SW Board Outline"}));
  EXPECT_FALSE(Node({"PCB", "PCB Features"}));
  EXPECT_FALSE(Node({"PCB", "Silk Screen"}));
  EXPECT_TRUE(Panel->btnUpdate.Visible);
  EXPECT_FALSE(Panel->btnExport.Visible);
}

TEST_F(PcbPanelTest, NotificationsRebuildOnlyWhileThePanelIsReady)
{
  auto First = Sim.addBoard("C:\\Prj\\First.PcbDoc");
  Panel->Show();
  ASSERT_TRUE(Panel->fPanelReady);
  EXPECT_EQ(Panel->fDesignName, "First");
  // Makes sure that the box starts clear, since the click in the next line would otherwise remove
  // a tick instead of setting one.
  ASSERT_EQ(Panel->VST1.CheckState(Node({"PCB", "Silk Screen"})), csUncheckedNormal);
  Panel->VST1.ClickCheck(Node({"PCB", "Silk Screen"})); // ticked: saved on the switch
  auto Second = Sim.addBoard("C:\\Prj\\Second.PcbDoc");
  Panel->HandlePanelNotification("Vedidi.VDXDoRovezavNotification");
  EXPECT_EQ(Panel->fDesignName, "Second");
  EXPECT_EQ(Panel->VST1.Header.Columns[0].Text, "Second");
  EXPECT_TRUE(Panel->fReg->GetBooleanInFolder("ExportTo3DSettings", "DoOverlays", false));
  EXPECT_EQ(Panel->VST1.CheckState(Node({"PCB", "Silk Screen"})), csCheckedNormal)
      << "the new board's tree follows the saved options";
  EXPECT_TRUE(Panel->fPanelReady);
  Panel->HandlePanelNotification("Vedidi.Other");
  EXPECT_EQ(Panel->fDesignName, "Second");

  // During an export or an update the notification is ignored, and the ready flag comes back.
  std::vector<std::string> Seen;
  const auto Notify = [&](TToSw&)
  {
    // Brings the first board to the front in the middle of a run. A rebuild would change the
    // design name to "First", so finding "Second" each time shows that the notification was
    // ignored.
    Sim.focusDocument(First->Document.lock());
    Panel->HandlePanelNotification("Vedidi.VDXDoRovezavNotification");
    Seen.push_back(Panel->fDesignName);
  };
  PanelCommands().RunPanelCreateBoardOutlinePart = Notify;
  PanelCommands().RunPanelUpdateSwFeaturesFromPcb = Notify;
  Panel->PlayAction("Click btnExport");
  Panel->cbUpdateMode.SetChecked(true);
  // Set by hand so that the flag has a known value before the update; the check after the run can
  // then tell that it was given back.
  Panel->fPanelReady = true;
  Panel->PlayAction("Click btnUpdate");
  EXPECT_EQ(Seen, (std::vector<std::string>{"Second", "Second"}));
  EXPECT_TRUE(Panel->fPanelReady);
  // Now the flag starts as false and the body throws. Simply setting it to true at the end would
  // pass the earlier checks but fail this one: the update has to restore the value it found, on
  // the error path too.
  Panel->fPanelReady = false;
  PanelCommands().RunPanelUpdateSwFeaturesFromPcb = [](TToSw&) { throw Exception("failed"); };
  Panel->PlayAction("Click btnUpdate");
  EXPECT_FALSE(Panel->fPanelReady) << "the update gives the flag back as it was";
}

TEST_F(PcbPanelTest, TopAndBottomFeaturesMarkTheFirstStackRecordOnly)
{
  TToSw Link;
  Link.fMultiLayerObjectList = std::make_shared<TMultiLayerObjectList>();
  // Two records with an upper and a lower layer each, all created with separate data, so that a
  // mark on the second one cannot come from an object shared with the first.
  for (int I = 0; I < 2; ++I)
  {
    auto Record = std::make_shared<TMultiLayerObject>();
    Record->fUpperLayerData = std::make_shared<TLayerData>();
    Record->fLowerLayerData = std::make_shared<TLayerData>();
    Link.fMultiLayerObjectList->Add(Record);
  }
  Panel->fPcbFeaturesNodeSettings.SetCommaText("Pads=1,Vias=0,Traces=0,Polygons=0");
  // Pads=1 must reach both the upper and the lower layer of record 0, while Vias=0 leaves its flag
  // clear. Record 1 stays untouched although its layers have the same fields.
  Panel->ApplyTopBottomFeatureSettings(Link);
  const auto& First = Link.fMultiLayerObjectList->Items(0);
  const auto& Second = Link.fMultiLayerObjectList->Items(1);
  EXPECT_TRUE(First->fUpperLayerData->fUpdatePads);
  EXPECT_TRUE(First->fLowerLayerData->fUpdatePads);
  EXPECT_FALSE(First->fUpperLayerData->fUpdateVias);
  EXPECT_FALSE(Second->fUpperLayerData->fUpdatePads);
  EXPECT_FALSE(Second->fLowerLayerData->fUpdatePads);
}

TEST_F(PcbPanelTest, TheUpdateOfSolidWorksFeaturesRunsItsBody)
{
  ShowTestDesign();
  // ShowTestDesign has ticked test mode in order to fill the tree. It is cleared again before the
  // click, and the tree keeps its nodes for the update.
  Panel->cbTestmode.SetChecked(false);
  Panel->cbUpdateMode.SetChecked(true);
  Panel->PlayAction("Click btnUpdate");
  // The body connects first; its work follows the stored options, of which none is set here.
  for (const auto& Row : Sim.Messages()->Rows)
    EXPECT_EQ(Row.MessageText.find("is not available in this build"), std::string::npos)
        << Row.MessageText;
  const auto Status = StatusEvents();
  // The table is not replaced in this test, so this status text shows that the click went through
  // to the real body and got as far as connecting.
  EXPECT_NE(std::find(Status.begin(), Status.end(), "2=Launching/Connecting to SolidWorks"),
            Status.end());
}

} // namespace
