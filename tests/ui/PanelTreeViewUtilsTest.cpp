// The docked PCB panel's check-box tree: branches built from the board's lines, ticks set from
// option captions, and the ticks read back as designators and feature settings lines.
#include "ui/PanelTreeViewUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Adds the lines as they are, so "C1=capfp1" stays one entry whose two halves are told apart later
// by the tree functions.
TStringList ListOf(const std::vector<std::string>& aLines)
{
  TStringList List;
  for (const std::string& Line : aLines)
    List.Add(Line);
  return List;
}

// Copies the list into a vector, so that a whole list can be compared at once and printed when it
// differs.
std::vector<std::string> Lines(const TStringList& aList)
{
  return {aList.begin(), aList.end()};
}

// Holds one tree that the tests fill through the panel functions. View checks the complete
// structure with its boxes, while Find picks single nodes for clicks and state checks.
class PanelTreeViewUtilsTest : public ::testing::Test
{
protected:
  PanelTreeViewUtilsTest()
  {
    Tree.Header.Add("Design");
    // Node texts are derived from the node data on request. View and Find both go through
    // PanelNodeCaption, so a caption seen in one can be looked up with the other.
    Tree.OnGetText = [](TBaseVirtualTree* aSender, PVirtualNode aNode, TColumnIndex, TVSTTextType,
                        std::string& aText) { aText = PanelNodeCaption(*aSender, aNode); };
  }
  /// The tree's text view: one line per node, indented by level, the box state first.
  std::vector<std::string> View() const
  {
    std::vector<std::string> Out;
    // A node without a box is printed without brackets, so the expected views also check which
    // nodes have no box.
    Tree.DumpItems(Out, "");
    return Out;
  }
  // Returns the first match in tree order, or nullptr. Captions such as "Plated", "Top" or, with
  // several layers, "Pads" occur more than once, so later ones must be reached from their parent.
  PVirtualNode Find(const std::string& aCaption)
  {
    for (PVirtualNode Node = Tree.GetFirst(); Node; Node = Tree.GetNext(Node))
      if (PanelNodeCaption(Tree, Node) == aCaption)
        return Node;
    return nullptr;
  }
  /// The PCB root with the test design's branches (top-and-bottom features), and the
  /// Components root.
  void BuildTestDesign()
  {
    PVirtualNode Pcb = AddPanelTreeNode(0, pkPcbRoot, nullptr, Tree, nullptr);
    const TStringList Board = ListOf({"Board Shape"});
    const TStringList CutOuts = ListOf({"Cutout1", "Cutout2", "Cutout3"});
    // The number before "=" is the plating (0 plated, 1 non-plated) and the one after it the kind:
    // 0 pin, 1 via, 2 mounting, 3 component mounting. "Hole7:1=2" thus lands under Mounting Holes,
    // Non-Plated. Pin holes add a plating node but no name, and the plated via Hole2 adds nothing
    // below Via Holes.
    const TStringList Holes =
        ListOf({"Hole1:0=0", "Hole2:0=1", "Hole4:0=2", "Hole5:1=0", "Hole7:1=2", "Hole8:1=3"});
    const TStringList Keepouts = ListOf({"Keepout1=Top", "Keepout2=Top", "Keepout3=Bottom"});
    const TStringList Rules =
        ListOf({"HeightRule1=Top", "HeightRule2=Bottom", "HeightRule3=Bottom"});
    // The branches appear in the order of these calls, and each needs the PCB node as its parent,
    // so the root has to be made first.
    AddPanelTreeNode(1, pkBoardOutline, Pcb, Tree, &Board);
    AddPanelTreeNode(1, pkCutOuts, Pcb, Tree, &CutOuts);
    AddPanelTreeNode(1, pkHoles, Pcb, Tree, &Holes);
    AddPanelTreeNode(1, pkKeepouts, Pcb, Tree, &Keepouts);
    AddPanelTreeNode(1, pkHeightRules, Pcb, Tree, &Rules);
    PVirtualNode Features = AddPanelTreeNode(1, pkLayers, Pcb, Tree, nullptr);
    // A layers branch is reused for the top and bottom features: its caption is replaced and the
    // feature nodes hang directly below it, with no layer nodes between.
    PanelNodeData(Tree, Features)->Caption = cPcbFeaturesCaption;
    AddLayerFeatureNodes(PanelNodeData(Tree, Features), Features, Tree, false, false);
    AddPanelTreeNode(1, pkSilkScreen, Pcb, Tree, nullptr);
    AddPanelTreeNode(1, pkSilkScreenText, Pcb, Tree, nullptr);
    const TStringList Components = ListOf({"C1=capfp1", "C2=capfp1", "R1=resfp1", "R2=resfp1"});
    AddPanelTreeNode(0, pkComponentsRoot, nullptr, Tree, &Components);
  }
  TVirtualStringTree Tree{"VST1"};
};

TEST_F(PanelTreeViewUtilsTest, TheTestDesignMakesEveryBranchWithItsBoxesAsBuilt)
{
  BuildTestDesign();
  const std::vector<std::string> Expected = {
      "[x] PCB",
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
      "    [ ] Mounting Holes",
      "      Plated",
      "        Hole4",
      "      Non-Plated",
      "        Hole7",
      "    [ ] Via Holes",
      "    [ ] Component Mounting Holes",
      "      Non-Plated",
      "        Hole8",
      "  [x] Keepouts",
      "    Top",
      "      Keepout1",
      "      Keepout2",
      "    Bottom",
      "      Keepout3",
      "  [x] Height Rules",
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
      "  [x] Silk Screen",
      "  [x] Silk Screen Text",
      "[x] Components",
      "  [x] capfp1",
      "    [x] C1",
      "    [x] C2",
      "  [x] resfp1",
      "    [x] R1",
      "    [x] R2",
  };
  EXPECT_EQ(View(), Expected);
  // Roots and footprints are tri-state; levels follow the parents.
  EXPECT_EQ(Tree.CheckType(Find("PCB")), ctTriStateCheckBox);
  EXPECT_EQ(Tree.CheckType(Find("capfp1")), ctTriStateCheckBox);
  EXPECT_EQ(Tree.CheckType(Find("C1")), ctCheckBox);
  // Counted from the root at 0: PCB, Holes 1, Component Mounting Holes 2, Non-Plated 3, Hole8 4.
  EXPECT_EQ(PanelNodeData(Tree, Find("Hole8"))->Level, 4);
  EXPECT_EQ(PanelNodeData(Tree, Find("Hole8"))->ImageIndex, 3);
  EXPECT_EQ(PanelNodeData(Tree, Find("Via Holes"))->ImageIndex, 5);
  EXPECT_TRUE(Tree.Expanded(Find("Holes")));
  EXPECT_TRUE(Tree.Expanded(Find("PCB Features")));
}

TEST_F(PanelTreeViewUtilsTest, HoleLinesOfUnknownKindOrPlatingAreLeftOutAndGroupsKeepTheirOrder)
{
  PVirtualNode Pcb = AddPanelTreeNode(0, pkPcbRoot, nullptr, Tree, nullptr);
  // Given against the groups' order; "U1.1" has a second ":" after the plating one.
  const TStringList Holes =
      ListOf({"V1:1=1", "M1:0=2", "X1:0=7", "P1:2=0", "U1.1:1:x=3", "P2:1=0", "M2:1=2"});
  AddPanelTreeNode(1, pkHoles, Pcb, Tree, &Holes);
  const std::vector<std::string> Expected = {
      "[x] PCB",
      "  Holes",
      "    [ ] Pin Holes",
      "      Non-Plated",
      "    [ ] Mounting Holes",
      "      Plated",
      "        M1",
      "      Non-Plated",
      "        M2",
      "    [ ] Via Holes",
      "      Non-Plated",
      "        V1",
      "    [ ] Component Mounting Holes",
  };
  // X1 has the unknown kind 7 and P1 the unknown plating 2, so neither leaves a trace. P2 gives
  // its plating node without a name. U1.1 still creates its kind's group, but its plating is not
  // recognised, so nothing stands below it.
  EXPECT_EQ(View(), Expected);
}

TEST_F(PanelTreeViewUtilsTest, AnUpdateOffersThePinMountingAndViaGroupsWithoutHolesLeft)
{
  PVirtualNode Pcb = AddPanelTreeNode(0, pkPcbRoot, nullptr, Tree, nullptr);
  // The board's last mounting hole deleted: its group stays for the update to take the model's
  // holes away; a component's mounting holes come and go with the component.
  const TStringList Holes = ListOf({"V1:1=1"});
  // With the last argument set, the single via line yields three groups. Component Mounting Holes
  // is not among them, as no line calls for it.
  AddPanelTreeNode(1, pkHoles, Pcb, Tree, &Holes, true);
  const std::vector<std::string> Expected = {
      "[x] PCB",           "  Holes",          "    [ ] Pin Holes", "    [ ] Mounting Holes",
      "    [ ] Via Holes", "      Non-Plated", "        V1",
  };
  EXPECT_EQ(View(), Expected);
}

TEST_F(PanelTreeViewUtilsTest, StackLayersGetFeaturesPlanesOnlyWhenTrueAndBoxesByMode)
{
  struct TCase
  {
    bool UpdateMode;
    std::vector<std::string> View;
  };
  // In the first case the boxes stop after the first layer, and the features of the later layers
  // are plain text. In the second, the features of all three layers have boxes.
  const TCase Cases[] = {
      {false,
       {"Layers", "  L1", "    [ ] Planes", "    [ ] Pads", "    [ ] Vias", "    [ ] Traces",
        "    [ ] Polygons", "  L2", "    Pads", "    Vias", "    Traces", "    Polygons",
        "  Unnamed Layer", "    Planes", "    Pads", "    Vias", "    Traces", "    Polygons"}},
      {true,
       {"Layers", "  L1", "    [ ] Planes", "    [ ] Pads", "    [ ] Vias", "    [ ] Traces",
        "    [ ] Polygons", "  L2", "    [ ] Pads", "    [ ] Vias", "    [ ] Traces",
        "    [ ] Polygons", "  Unnamed Layer", "    [ ] Planes", "    [ ] Pads", "    [ ] Vias",
        "    [ ] Traces", "    [ ] Polygons"}},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.UpdateMode ? "update mode" : "export mode");
    // Both cases share the fixture's tree. Without the clearing, Find("L1") would return the node
    // of the first case.
    Tree.Clear();
    PVirtualNode Layers = Tree.AddChild(nullptr, TPanelNodeData{"Layers", "", "", 8, 1, ""});
    // The value tells whether the layer gets a Planes node: "-1" and "True" do, "0" does not. The
    // line without a name is shown as "Unnamed Layer".
    AddListChildNodes(PanelNodeData(Tree, Layers), Layers, ListOf({"L1=-1", "L2=0", "=True"}),
                      Case.UpdateMode, Tree);
    EXPECT_EQ(View(), Case.View);
    EXPECT_TRUE(Tree.Expanded(Layers));
    EXPECT_TRUE(Tree.Expanded(Find("L1")));
    EXPECT_FALSE(Tree.Expanded(Find("L2")));
  }
}

TEST_F(PanelTreeViewUtilsTest, TicksFollowTheCaptionsThenTheComponentAndHoleRules)
{
  BuildTestDesign();
  // Every box on first, so that an untick shows.
  for (PVirtualNode Node = Tree.GetFirst(); Node; Node = Tree.GetNext(Node))
    if (Tree.CheckType(Node) != ctNone)
      Tree.SetCheckState(Node, csCheckedNormal);
  // Captions are matched without regard to case, and a box whose caption is not listed is cleared,
  // the PCB root included.
  SetTicksFromCaptions(Tree, ListOf({"board outline", "MOUNTING HOLES", "Pads", "Polygons"}));
  // No caption names a footprint or a designator, yet these end up ticked below a Components root
  // that is cleared.
  const std::pair<const char*, TCheckState> Expected[] = {
      {"PCB", csUncheckedNormal},
      {"Board Outline", csCheckedNormal},
      {"Cut Outs", csUncheckedNormal},
      {"Pin Holes", csUncheckedNormal},
      {"Mounting Holes", csCheckedNormal},
      {"Keepouts", csUncheckedNormal},
      {"Pads", csCheckedNormal},
      {"Vias", csUncheckedNormal},
      {"Polygons", csCheckedNormal},
      {"Silk Screen", csUncheckedNormal},
      {"Components", csUncheckedNormal},
      {"capfp1", csCheckedNormal},
      {"C2", csCheckedNormal},
      {"R1", csCheckedNormal},
  };
  for (const auto& [Caption, State] : Expected)
  {
    SCOPED_TRACE(Caption);
    EXPECT_EQ(Tree.CheckState(Find(Caption)), State);
  }
}

TEST_F(PanelTreeViewUtilsTest, DesignatorsAndCheckedIndexesReadTheTicksBack)
{
  BuildTestDesign();
  PVirtualNode Components = Find("Components");
  EXPECT_FALSE(HasUncheckedDesignator(Tree, Components));
  Tree.ClickCheck(Find("C2"));
  EXPECT_TRUE(HasUncheckedDesignator(Tree, Components));
  TStringList Checked;
  GetCheckedDesignators(Tree, Components, Checked);
  // Designators come back in tree order, without the footprint captions that stand between them.
  EXPECT_EQ(Lines(Checked), (std::vector<std::string>{"C1", "R1", "R2"}));
  // The user's click made the footprint and the root mixed: mixed nodes are not ticked.
  EXPECT_EQ(Tree.CheckState(Find("capfp1")), csMixedNormal);
  TStringList Indexes;
  // The indexes are positions in the whole tree, written as text, and not positions below a
  // parent.
  GetCheckedNodeIndexes(Tree, Indexes);
  const unsigned C1 = Tree.AbsoluteIndex(Find("C1"));
  // R2 is the last node of the tree and still ticked, so its index must close the list.
  EXPECT_EQ(Lines(Indexes).back(), std::to_string(Tree.AbsoluteIndex(Find("R2"))));
  EXPECT_NE(Indexes.IndexOf(std::to_string(C1)), -1);
  EXPECT_EQ(Indexes.IndexOf(std::to_string(Tree.AbsoluteIndex(Find("capfp1")))), -1);
  EXPECT_EQ(Indexes.IndexOf("0"), 0) << "the PCB root is ticked";
}

TEST_F(PanelTreeViewUtilsTest, FeatureSettingsLinesWithAndWithoutLayerNames)
{
  BuildTestDesign();
  PVirtualNode Features = Find("PCB Features");
  Tree.ClickCheck(Find("Pads"));
  Tree.ClickCheck(Find("Polygons"));
  TStringList Plain;
  GetTopBottomFeatureSettings(Tree, Features, false, Plain);
  // Without layer names each feature gives a line, ticked or not, with 1 or 0 as its value.
  EXPECT_EQ(Lines(Plain), (std::vector<std::string>{"Pads=1", "Vias=0", "Traces=0", "Polygons=1"}));
  TStringList Named;
  GetTopBottomFeatureSettings(Tree, Features, true, Named);
  // With layer names only the ticked features give a line, the layer standing first. This branch
  // has no layer nodes, so "DummyLayer" takes that place.
  EXPECT_EQ(Lines(Named), (std::vector<std::string>{"DummyLayer=Pads", "DummyLayer=Polygons"}));

  // Clearing removes the nodes, so Features must not be used from here on; the new branch gets its
  // own pointers.
  Tree.Clear();
  PVirtualNode Pcb = AddPanelTreeNode(0, pkPcbRoot, nullptr, Tree, nullptr);
  PVirtualNode Layers = AddPanelTreeNode(1, pkLayers, Pcb, Tree, nullptr);
  // Update mode is needed here: otherwise L2's features would have no boxes, and Vias could not be
  // clicked below.
  AddListChildNodes(PanelNodeData(Tree, Layers), Layers, ListOf({"L1=-1", "L2=0"}), true, Tree);
  // Silk Screen and the Components root follow the layers branch, so the reading has to stop at
  // the branch's end. None of their nodes may show up in the lists below.
  AddPanelTreeNode(1, pkSilkScreen, Pcb, Tree, nullptr);
  const TStringList Components = ListOf({"C1=cap", "C2=cap"});
  AddPanelTreeNode(0, pkComponentsRoot, nullptr, Tree, &Components);
  TStringList None;
  GetAllLayerFeatureSettings(Tree, Layers, false, None);
  // L1 gives five values and L2 four, as it has no planes; the second "Pads" starts L2's part.
  EXPECT_EQ(None.CommaText(), "Planes=0,Pads=0,Vias=0,Traces=0,Polygons=0,Pads=0,Vias=0,Traces=0,"
                              "Polygons=0");
  Tree.ClickCheck(Tree.GetFirstChild(Find("L1")));
  // L2 starts with Pads, so the next sibling is Vias. Find("Vias") would have returned the one
  // below L1.
  Tree.ClickCheck(Tree.GetNextSibling(Tree.GetFirstChild(Find("L2"))));
  TStringList ByLayer;
  GetAllLayerFeatureSettings(Tree, Layers, true, ByLayer);
  EXPECT_EQ(Lines(ByLayer), (std::vector<std::string>{"L1=Planes", "L2=Vias"}));
}

TEST_F(PanelTreeViewUtilsTest, ComponentsGroupByFootprintInFirstSeenOrder)
{
  // R1 joins the footprint opened by R9 although C1 stands between them. "U1=" gives a footprint
  // with an empty caption, and "bad", having no "=", is left out.
  const TStringList Components = ListOf({"R9=res", "C1=cap", "R1=res", "U1=", "bad", "C0=cap"});
  AddPanelTreeNode(0, pkComponentsRoot, nullptr, Tree, &Components);
  const std::vector<std::string> Expected = {"[x] Components", "  [x] res", "    [x] R9",
                                             "    [x] R1",     "  [x] cap", "    [x] C1",
                                             "    [x] C0",     "  [x] ",    "    [x] U1"};
  EXPECT_EQ(View(), Expected);
  TStringList Distinct;
  CollectDistinctValues(Components, Distinct);
  // The empty value of "U1=" counts as a value of its own, while "bad" contributes none.
  EXPECT_EQ(Lines(Distinct), (std::vector<std::string>{"res", "cap", ""}));
  TStringList Names;
  // The value is compared with its case, so "X=RES" does not match.
  CollectNamesWithValue("res", ListOf({"R9=res", "X=RES", "R1=res"}), Names);
  EXPECT_EQ(Lines(Names), (std::vector<std::string>{"R9", "R1"}));
}

TEST_F(PanelTreeViewUtilsTest, BooleanTextsOfLayerLines)
{
  // "-1" is the text Delphi's BoolToStr gives for True by default, so it has to count as well as
  // "1". An empty text or another word reads as false.
  const std::pair<const char*, bool> Cases[] = {{"-1", true},   {"0", false},     {"1", true},
                                                {"True", true}, {"FALSE", false}, {"", false},
                                                {"yes", false}};
  for (const auto& [Text, Value] : Cases)
    EXPECT_EQ(PanelTextIsTrue(Text), Value) << Text;
}

} // namespace
