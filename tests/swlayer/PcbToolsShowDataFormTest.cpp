// Tests of the PCB Tools data view: its two trees, the attribute name shown for the node clicked,
// the caption, the direction warning and the window place kept under its own key.
#include "swlayer/PcbToolsShowDataForm.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/sim/RegistryTestScope.h"
#include "tests/support/TreeViewLines.h"

#include <gtest/gtest.h>

namespace
{

// Builds the data view's two trees from records set by hand or by the view's own test data, and
// compares them as indented text lines. A click is imitated by selecting a node and calling the
// tree's click handler, whose answer is read from the two status panels. The display flag has to
// match the tree that was built, because the handler and the caption follow it. Records must be
// filled before a tree is populated, but attribute names are looked up at the click, so a later
// change to a record still shows.
class PcbToolsShowDataFormTest : public ::testing::Test
{
protected:
  /// Clicks the node of the path (texts from the top) and gives the two status panels.
  std::pair<std::string, std::string> Click(TPcbToolsShowData& aView,
                                            const std::vector<std::string>& aPath)
  {
    // The path counts from the root, which keeps apart nodes that share a text, such as "Route
    // Outline" below "Route Outline".
    TTreeNode* Node = aView.TreeView1.NodeOfPath(aPath, 0, aPath.size());
    EXPECT_TRUE(Node) << aPath.back();
    // The selection must be set before the handler runs: the handler is passed just the tree, so
    // the selected node is what tells it which record is meant.
    aView.TreeView1.SetSelected(Node);
    aView.TreeView1Click(&aView.TreeView1);
    return {aView.StatusBar1.Panels[0].Text, aView.StatusBar1.Panels[1].Text};
  }

  // As fixture members, both scopes exist before a test body creates a view and outlive its local
  // views, so a window place stored on destruction still lands in this registry.
  RegistryTestScope Registry;
  TDialogSimScope Dialogs;
};

// The same kind of records appear in both displays, but the assembly tree puts the part name on
// top, moves the outline one level down and adds the boards.
TEST_F(PcbToolsShowDataFormTest, TestDataTrees)
{
  TPcbToolsShowData Part;
  Part.PopulateWithOutlinePartTestData();
  Part.PopulateTreeWithFeatureData();
  EXPECT_EQ(TreeViewLines(Part.TreeView1),
            (std::vector<std::string>{"Test Outline Feature Name", "  Outline Extrude",
                                      "  Test Plated Mounting Holes", "    Drilled Holes",
                                      "      1000", "  Route Outline", "    Route Outline",
                                      "  Place Outline", "    Place Outline", "      1.50000 mm"}));
  EXPECT_TRUE(Part.TreeView1.Items.GetFirstNode()->Expanded);

  TPcbToolsShowData Assembly;
  Assembly.PopulateWithAssemblyTestData();
  // Set by hand because filling in the test data does not stand in for choosing the display; the
  // clicks below are answered for the assembly tree.
  Assembly.fIsPartFeatureDataDisplay = false;
  Assembly.PopulateTreeWithPartData();
  // Here the outline's own height, 1.10000 mm, has a line under its type. The part display above
  // shows "Outline Extrude" without one.
  std::vector<std::string> Expected = {"Test Part Name",
                                       "  Test Outline Feature Name",
                                       "    Outline Extrude",
                                       "      1.10000 mm",
                                       "    Test Plated Mounting Holes",
                                       "      Drilled Holes",
                                       "        1000",
                                       "    Route Outline",
                                       "      Route Outline",
                                       "    Place Outline",
                                       "      Place Outline",
                                       "        1.50000 mm",
                                       "  Boards"};
  // Each level adds two blanks. For n = 3 the lines are Des_3, Test Part Number 3, Test Part Name
  // 3 and 4.50000 mm, the height being n + 1.5.
  for (int n = 0; n < 10; ++n)
  {
    const std::string N = std::to_string(n);
    Expected.push_back("    Des_" + N);
    Expected.push_back("      Test Part Number " + N);
    Expected.push_back("        Test Part Name " + N);
    Expected.push_back("          " + std::to_string(n + 1) + ".50000 mm");
  }
  EXPECT_EQ(TreeViewLines(Assembly.TreeView1), Expected);
  TStringList Components;
  // Each entry pairs a designator with the part name; the part number between them in the tree is
  // left out.
  Assembly.GetComponentList(Components);
  ASSERT_EQ(Components.Count(), 10);
  EXPECT_EQ(Components[9], "Des_9=Test Part Name 9");

  // Clicks in the assembly display.
  using TPanels = std::pair<std::string, std::string>;
  EXPECT_EQ(Click(Assembly, {"Test Part Name"}), TPanels("Attribute Name", "Test Attribute Name"));
  EXPECT_EQ(Click(Assembly, {"Test Part Name", "Test Outline Feature Name"}),
            TPanels("Attribute Name", "Test Outline Attribute Name"));
  // "Boards" is a heading without a record, so both panels are emptied, including the label left
  // by the click before.
  EXPECT_EQ(Click(Assembly, {"Test Part Name", "Boards"}), TPanels("", ""));
  EXPECT_EQ(Click(Assembly, {"Test Part Name", "Boards", "Des_3"}),
            TPanels("Attribute Name", "Test Part Attribute Name 3"));
  // The ungrouped record has no attribute name in the test data: the panel shows it empty.
  Assembly.fFeatureDataList->GetFeatureData(2).fAttributeName = "Place Tag";
  // The path is in capitals while the tree holds "Place Outline": nodes are found without regard
  // to case.
  EXPECT_EQ(Click(Assembly, {"Test Part Name", "Test Outline Feature Name", "PLACE OUTLINE"}),
            TPanels("Attribute Name", "Place Tag"));
  // Just the designator node stands for the component; its part number below answers nothing.
  EXPECT_EQ(Click(Assembly, {"Test Part Name", "Boards", "Des_3", "Test Part Number 3"}),
            TPanels("", ""));
}

TEST_F(PcbToolsShowDataFormTest, HeightsHoleCountsAndEmptyGroupNames)
{
  // Numbers follow the format settings in force. With a comma, 0.0016 becomes "0,00160": five
  // decimals, then the unit text as given, with no conversion of the value.
  TFormatSettings Comma;
  Comma.DecimalSeparator = ',';
  TFormatSettingsScope Scope(Comma);
  TPcbToolsShowData View;
  View.fHeightUnits = "Meters";
  View.fBoardOrPanelPart->fPartName = "Board.sldprt";
  View.fBoardOrPanelFeatureData->fFeatureType = "Board Outline";
  // The board's height gets no line in the feature display, so the only height below "Board
  // Outline" comes from the layer.
  View.fBoardOrPanelFeatureData->fHeight = 0.0016;
  auto Holes = View.fFeatureDataList->Add();
  Holes->fFeatureName = "Holes";
  Holes->fFeatureType = "Drilled";
  // Without a height the hole count gets the line below the type, as a bare 12.
  Holes->fNumberOfHoles = 12;
  auto Place = View.fFeatureDataList->Add();
  Place->fFeatureName = "Place";
  Place->fFeatureType = "Place_Outline | Top";
  Place->fHeight = 0.0016;
  // This record has both a height and a hole count; the tree shows the height and no line for the
  // 3 holes.
  Place->fNumberOfHoles = 3;
  // Layers hang below the board's type node, not below the root as the other groups do.
  auto Layer = View.fCoresOrPrePregs->Add();
  Layer->fFeatureName = "BoardOutline";
  Layer->fFeatureType = "Core";
  Layer->fHeight = 0.0016;
  auto Cut = View.fCutOuts->Add();
  Cut->fFeatureName = "CutOut_1";
  Cut->fFeatureType = "SwCutOut";
  // A group that has lost its name still gets a node, with blank text, and keeps its children; the
  // loss is reported in one box. Groups without records make no node.
  View.fCutOuts->fNodeName.clear();
  View.PopulateTreeWithFeatureData();
  // The board record has no feature name here: the root is the board part's name.
  EXPECT_EQ(TreeViewLines(View.TreeView1),
            (std::vector<std::string>{
                "Board.sldprt", "  Board Outline", "    Layers", "      BoardOutline",
                "        Core", "          0,00160 Meters", "  ", "    CutOut_1", "      SwCutOut",
                "  Holes", "    Drilled", "      12", "  Place", "    Place_Outline | Top",
                "      0,00160 Meters"}));
  EXPECT_EQ(
      Dialogs->ShownTexts(),
      (std::vector<std::string>{"Node name not assigned for Feature List - programmer error"}));

  // Nothing at all without a name for the root.
  TPcbToolsShowData Empty;
  Empty.PopulateTreeWithFeatureData();
  EXPECT_EQ(Empty.TreeView1.Items.Count(), 0);
}

TEST_F(PcbToolsShowDataFormTest, ClicksInThePartFeaturesDisplay)
{
  TPcbToolsShowData View;
  View.fBoardOrPanelFeatureData->fFeatureName = "BoardOutline";
  View.fBoardOrPanelFeatureData->fFeatureType = "Board Outline";
  View.fBoardOrPanelFeatureData->fAttributeName = "SwBoardOutlineExtrudeAttribute";
  // One record goes into each list. All have the type "Type" but a tag of their own, such as
  // "LayerTag", so a lookup in the wrong list would give a wrong name.
  const std::pair<TFeatureDataList*, const char*> Groups[] = {
      {View.fCoresOrPrePregs.get(), "Layer"}, {View.fHoles.get(), "Hole"},
      {View.fCutOuts.get(), "CutOut"},        {View.fKeepouts.get(), "Keepout"},
      {View.fHeightRules.get(), "Rule"},      {View.fFeatureDataList.get(), "Loose"}};
  for (const auto& [List, Name] : Groups)
  {
    auto Data = List->Add();
    Data->fFeatureName = Name;
    Data->fFeatureType = "Type";
    Data->fAttributeName = std::string(Name) + "Tag";
  }
  View.PopulateTreeWithFeatureData();
  using TPanels = std::pair<std::string, std::string>;
  // The root stands for the board record itself.
  EXPECT_EQ(Click(View, {"BoardOutline"}),
            TPanels("Attribute Name", "SwBoardOutlineExtrudeAttribute"));
  EXPECT_EQ(Click(View, {"BoardOutline", "Board Outline", "Layers", "Layer"}),
            TPanels("Attribute Name", "LayerTag"));
  for (const auto& [Group, Name] : {std::pair{"Holes", "Hole"},
                                    {"CutOuts", "CutOut"},
                                    {"Keepouts", "Keepout"},
                                    {"HeightRules", "Rule"}})
    EXPECT_EQ(Click(View, {"BoardOutline", Group, Name}),
              TPanels("Attribute Name", std::string(Name) + "Tag"))
        << Group;
  // Records of the general list have no group node and sit directly below the root.
  EXPECT_EQ(Click(View, {"BoardOutline", "Loose"}), TPanels("Attribute Name", "LooseTag"));
  // A group node below the root "BoardOutline" names no record: an empty name.
  EXPECT_EQ(Click(View, {"BoardOutline", "Holes"}), TPanels("Attribute Name", ""));
  // Any other parent clears the status bar.
  EXPECT_EQ(Click(View, {"BoardOutline", "Loose", "Type"}), TPanels("", ""));
}

TEST_F(PcbToolsShowDataFormTest, CaptionWarningAndPlaceUnderItsOwnKey)
{
  // The place is stored before any view exists, so the views below have to pick up 40 and 500 from
  // this key.
  TGetInfoFromRegistry Store;
  Store.SetKey("PcbToolsShowDataForm");
  Store.SetIntegerInRegistry("PcbToolsShowDataTop", 40);
  Store.SetIntegerInRegistry("PcbToolsShowDataWidth", 500);
  const struct
  {
    // PartDisplay selects the first half of the caption, Panel the word after the colon and in the
    // warning, and DirectionCorrect whether there is a warning.
    bool PartDisplay, Panel, DirectionCorrect;
    const char* Caption;
    const char* Status;
  } Rows[] = {
      {true, false, true, "Show Part Features : PCB", ""},
      {true, true, false, "Show Part Features : Panel",
       "Warning, Panel Outline Extrude direction is incorrect"},
      {false, false, false, "Show Assembly Data : PCB",
       "Warning, PCB Outline Extrude direction is incorrect"},
  };
  for (const auto& Row : Rows)
  {
    {
      TPcbToolsShowData View;
      View.fIsPartFeatureDataDisplay = Row.PartDisplay;
      View.fIsPanel = Row.Panel;
      View.fPcbOrPanelOutlineExtrudeDirectionCorrect = Row.DirectionCorrect;
      // No answer is queued, so the form ends as cancelled; its caption and status text can still
      // be read afterwards.
      EXPECT_EQ(View.ShowModal(), mrCancel);
      EXPECT_EQ(View.Caption, Row.Caption);
      EXPECT_EQ(View.StatusBar1.Panels[1].Text, Row.Status);
      EXPECT_EQ(View.Top, 40);
      EXPECT_EQ(View.Width, 500);
      // Changed after the form has closed, so the 7 read back below shows that the place is stored
      // on destruction and not on closing. The inner block ends the view's life before that read.
      View.Left = 7;
    }
    // Stored when the window goes.
    EXPECT_EQ(Store.GetIntegerFromRegistry("PcbToolsShowDataLeft"), 7) << Row.Caption;
  }

  TPcbToolsShowData View;
  // A new view starts in the part display, hence the wording without "parts" until the flag is
  // cleared.
  View.ShowNoAttributeDataMessage();
  EXPECT_EQ(View.StatusBar1.Panels[1].Text, "No features with attributes");
  View.fIsPartFeatureDataDisplay = false;
  View.ShowNoAttributeDataMessage();
  EXPECT_EQ(View.StatusBar1.Panels[1].Text, "No parts or features with attributes");
  View.SetBoardOrPanelFeatureType();
  EXPECT_EQ(View.fBoardOrPanelFeatureData->fFeatureType, "Board Outline");
  View.fIsPanel = true;
  View.SetBoardOrPanelFeatureType();
  EXPECT_EQ(View.fBoardOrPanelFeatureData->fFeatureType, "Panel Outline");
  for (const char* Type : {"Keepout | Top", "Core", "keepout | top"})
  {
    auto Data = View.fFeatureDataList->Add();
    Data->fFeatureName = std::string("F") + Type;
    Data->fFeatureType = Type;
  }
  TStringList Names;
  // Types are compared whole but without regard to case: the first and third records match and
  // "Core" does not. The list receives feature names, in the order the records were added.
  View.GetFeatureListByType("KEEPOUT | TOP", Names);
  EXPECT_EQ(std::vector<std::string>(Names.begin(), Names.end()),
            (std::vector<std::string>{"FKeepout | Top", "Fkeepout | top"}));
}

} // namespace
