// Tests of what the PCB Tools read from the tags of a part or assembly: the data view's records and
// trees and the docked panel's named lists, on a board part made by the model builder
// (tests/data/cad/pcbtools) and on parts and assemblies tagged by hand.
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"
#include "swlayer/PcbToolsShowDataForm.h"
#include "swlayer/SwDocUtils.h"
#include "tests/support/TreeViewLines.h"
#include "tests/swlayer/PcbToolsFixture.h"

#include <filesystem>
#include <functional>

namespace
{

/// A file of the test data set of the PCB Tools.
std::string DataFile(const std::string& aName)
{
  // __FILE__ is this source's path as the compiler was given it, so the data folder is found from
  // the source tree and not from the working directory. The last "/tests/swlayer/" is the one cut
  // at, which keeps a checkout below a folder of the same name working: "/w/tests/swlayer/X.cpp"
  // gives "/w/tests/data/cad/pcbtools/". The path has to hold that part with forward slashes,
  // since otherwise nothing is cut off.
  const std::string Here = __FILE__;
  return Here.substr(0, Here.rfind("/tests/swlayer/")) + "/tests/data/cad/pcbtools/" + aName;
}

/// "name | type | tag | height in micrometres" per record.
std::vector<std::string> Records(const TFeatureDataList& aList)
{
  std::vector<std::string> Lines;
  // Lines keep the order of the records, so a comparison checks the order too. Heights become
  // whole micrometres, 0.0015748 giving "1575". A type may hold " | " itself: a keep-out of type
  // "Keepout | Top" makes a line of five pieces.
  for (const auto& Data : aList)
    Lines.push_back(Data->fFeatureName + " | " + Data->fFeatureType + " | " + Data->fAttributeName +
                    " | " + std::to_string(Round(Data->fHeight * 1e6)));
  return Lines;
}

/// The named lists as "name: line, line".
std::vector<std::string> NamedLists(const TStringList& aLists)
{
  std::vector<std::string> Lines;
  for (int i = 0; i < aLists.Count(); ++i)
  {
    std::string Line = aLists[i] + ":";
    // A name with no list attached prints like one with an empty list, as "HeightRules:", so the
    // expectations can't tell the two apart.
    const auto List = aLists.ObjectAs<TStringList>(i);
    for (int j = 0; List && j < List->Count(); ++j)
      Line += (j ? ", " : " ") + (*List)[j];
    Lines.push_back(Line);
  }
  return Lines;
}

// Supplies the documents that the gatherings read: the builder's part alone, or an assembly around
// it. The tools, the tag definition and the dialog recorder come from the base fixture.
class PcbToolsDataGatheringTest : public TPcbToolsTest
{
protected:
  /// A copy of the model builder's board part, opened.
  std::shared_ptr<IModelDoc2> BuilderPart()
  {
    // The part is opened from a copy, so the file of the data set stays as it is. Overwriting
    // matters because one test can come here twice, first directly and again through
    // TaggedAssembly; without it the second copy would throw.
    std::filesystem::copy_file(DataFile("ToolsBoardPart.sldprt"), File("ToolsBoardPart.sldprt"),
                               std::filesystem::copy_options::overwrite_existing);
    int Errors = 0, Warnings = 0;
    auto Doc = Sw()->OpenDoc6(File("ToolsBoardPart.sldprt"), swDocPART, 1, "", Errors, Warnings);
    // ASSERT_TRUE can't be used in a function that returns a value, so a failed open is recorded
    // and null goes back. Callers check the result themselves.
    EXPECT_TRUE(Doc) << Errors;
    return Doc;
  }
  /// An assembly with the board part placed and tagged as the board outline part, and two tagged
  /// components of a part file (R1 on top, R2 without a tag when aTagR2 is false).
  std::shared_ptr<IModelDoc2> TaggedAssembly(bool aTagR2 = true)
  {
    // Called for its effect: it puts the board part at the path that PlaceBoardOutlinePart is
    // given below.
    EXPECT_TRUE(BuilderPart());
    const std::string Part = PartFile("r0805.sldprt");
    const auto Assembly = NewAssembly();
    std::shared_ptr<IComponent2> BoardComponent;
    Tools.PlaceBoardOutlinePart(Assembly, File("ToolsBoardPart.sldprt"), BoardComponent);
    EXPECT_TRUE(BoardComponent);
    const auto Asm = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly);
    // Both components come from the same part file and differ in their tags alone, so R1 and R2 in
    // a result can have come only from the tags.
    for (const char* Des : {"R1", "R2"})
    {
      const auto Component = Asm->AddComponent4(Part, "", 0, 0, 0);
      EXPECT_TRUE(Component);
      std::string Message;
      // R2 is placed in either case and merely goes without its tag, which lets a test check that
      // an untagged component stays out of the view.
      if (std::string(Des) == "R1" || aTagR2)
        EXPECT_TRUE(CreateComponentAttribute(Def, Assembly, Component, std::string(Des) + "_0805",
                                             "SwElementName", Des, "0805", "0805",
                                             "RES-" + std::string(Des), "Electrical", Message))
            << Message;
    }
    return Assembly;
  }
};

TEST_F(PcbToolsDataGatheringTest, BuilderBoardPartSortedIntoGroups)
{
  const auto Doc = BuilderPart();
  ASSERT_TRUE(Doc);
  TPcbToolsShowData View;
  Tools.GatherBoardPartFeatureData(View, Doc);
  EXPECT_EQ(View.fHeightUnits, "Meters");
  EXPECT_EQ(View.fBoardOrPanelPart->fPartName, "ToolsBoardPart.sldprt");
  // This gathering sorts the features into the group lists and leaves the flat list empty;
  // GatherPartFeatureData is the one that fills it.
  EXPECT_EQ(Records(*View.fFeatureDataList), std::vector<std::string>{});
  const auto& Board = *View.fBoardOrPanelFeatureData;
  // The outline's name stays empty here, whereas GatherPartFeatureData gives "BoardOutline" for
  // it.
  EXPECT_EQ(Board.fFeatureName, "");
  EXPECT_EQ(Board.fFeatureType, "Board Outline");
  EXPECT_EQ(Board.fAttributeName, "SwBoardOutlineExtrudeAttribute");
  EXPECT_NEAR(Board.fHeight, 0.0015748, 1e-12); // the example's 62 mil
  EXPECT_EQ(
      Records(*View.fCoresOrPrePregs),
      (std::vector<std::string>{"BoardOutline | Core | SwBoardOutlineExtrudeAttribute | 1575"}));
  EXPECT_EQ(Records(*View.fHoles),
            (std::vector<std::string>{
                "BoardOutline_PlatedMountingHoles | PlatedMountingHoles | "
                "BoardOutline_SwPthMhCutAttribute | 0",
                "BoardOutline_NonPlatedMountingHoles | NonPlatedMountingHoles | "
                "BoardOutline_SwNpthMhCutAttribute | 0",
                "BoardOutline_ViaHoles | ViaHoles | BoardOutline_SwPthViaHoleCutAttribute | 0"}));
  EXPECT_EQ(Records(*View.fCutOuts),
            (std::vector<std::string>{
                "BoardOutline_CutOut_1 | SwCutOut | BoardOutline_SwCutOutFeatureAttribute_1 | 0"}));
  // The bottom keep-out is a boss on the bottom face, from -2.07 to -1.57 mm.
  const auto Bottom = FindFeatureByName(Doc, "BottomKeepouts");
  ASSERT_TRUE(Bottom);
  const TSwDoubles Box = Bottom->GetBox();
  EXPECT_NEAR(Box[2], -0.0020748, 1e-9);
  EXPECT_NEAR(Box[5], -0.0015748, 1e-9);
  // The side is part of the type text. The height is 0 although the boss is 0.5 mm deep: this
  // gathering gives no height for keep-outs.
  EXPECT_EQ(Records(*View.fKeepouts),
            (std::vector<std::string>{"TopKeepouts | Keepout | Top | SwTopKeepout | 0",
                                      "BottomKeepouts | Keepout | Bottom | SwBottomKeepout | 0"}));
  EXPECT_TRUE(View.fHeightRules->IsEmpty());
  TStringList Holes;
  View.fHoles->PopulateListWithHoleDataForTreeView(Holes);
  // The lines follow the order of fHoles: Hole0 is the plated mounting cut, Hole1 the non-plated
  // one and Hole2 the vias. The digit after the colon is 0 for both plated cuts and 1 for the
  // non-plated one.
  EXPECT_EQ(std::vector<std::string>(Holes.begin(), Holes.end()),
            (std::vector<std::string>{"Hole0:0=2", "Hole1:1=2", "Hole2:0=1"}));

  // The tree is built from the records, so the gathering has to come first.
  View.PopulateTreeWithFeatureData();
  // A group without records gets no node, so there is no height rule branch here, while the docked
  // panel's lists below keep an empty "HeightRules". The thickness of 0.0015748 is shown as
  // 0.00157.
  EXPECT_EQ(TreeViewLines(View.TreeView1),
            (std::vector<std::string>{"ToolsBoardPart.sldprt",
                                      "  Board Outline",
                                      "    Layers",
                                      "      BoardOutline",
                                      "        Core",
                                      "          0.00157 Meters",
                                      "  CutOuts",
                                      "    BoardOutline_CutOut_1",
                                      "      SwCutOut",
                                      "  Holes",
                                      "    BoardOutline_PlatedMountingHoles",
                                      "      PlatedMountingHoles",
                                      "    BoardOutline_NonPlatedMountingHoles",
                                      "      NonPlatedMountingHoles",
                                      "    BoardOutline_ViaHoles",
                                      "      ViaHoles",
                                      "  Keepouts",
                                      "    TopKeepouts",
                                      "      Keepout | Top",
                                      "    BottomKeepouts",
                                      "      Keepout | Bottom"}));
  // A hole node clicked shows its tag.
  View.TreeView1.SetSelected(
      View.TreeView1.NodeOfPath({"ToolsBoardPart.sldprt", "Holes", "BoardOutline_ViaHoles"}, 0, 3));
  // The handler works on the selected node, so the selection must be made before the call.
  View.TreeView1Click(&View.TreeView1);
  EXPECT_EQ(View.StatusBar1.Panels[0].Text, "Attribute Name");
  EXPECT_EQ(View.StatusBar1.Panels[1].Text, "BoardOutline_SwPthViaHoleCutAttribute");

  // The docked panel's lists of the same part.
  TStringList Lists;
  Tools.GetDataForPcbPanelTreeSwView(Doc, Lists);
  // The panel gets names instead of records: cut-outs by feature name, keep-outs as name=side, and
  // holes as the same lines that PopulateListWithHoleDataForTreeView gave above.
  EXPECT_EQ(NamedLists(Lists),
            (std::vector<std::string>{"BoardOutline: ToolsBoardPart.sldprt",
                                      "CutOuts: BoardOutline_CutOut_1",
                                      "Keepouts: TopKeepouts=Top, BottomKeepouts=Bottom",
                                      "HeightRules:", "Holes: Hole0:0=2, Hole1:1=2, Hole2:0=1"}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PcbToolsDataGatheringTest, HandTaggedPartInBothGatherings)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  // K sits on top of the board and H below it. The sides expected further down, Top for K and
  // Bottom for H, follow from these places.
  const auto Keepout = Boss(B, Board, Above, "K");
  const auto Rule = Boss(B, Board, Below, "H");
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Circle(0.05, 0.025, 0.001);
  const auto Hole = B.CutThroughAll();
  ASSERT_TRUE(Board && Keepout && Rule && Hole);
  // The first argument picks the apply step: 0 tags the board outline, 3 keep-outs and height
  // rules, 1 the holes. The flag and the list of kinds change together, true with IdfKinds for the
  // keep-out and false with RuleKinds for the rule.
  Tools.ApplyFeatureDefinitions(0, B.Doc, true, Grid({{"Board Outline", "Boss-Extrude1"}}));
  Tools.ApplyFeatureDefinitions(3, B.Doc, true, Grid({{"K", "Place Keepout"}}, IdfKinds()));
  Tools.ApplyFeatureDefinitions(3, B.Doc, false, Grid({{"H", "Height Rule"}}, RuleKinds()));
  Tools.ApplyFeatureDefinitions(1, B.Doc, false, Grid({{"Cut-Extrude1", "Plated Mounting Holes"}}));
  // The gatherings read these tags, so a failure in tagging stops the test here and doesn't show
  // up as a wrong record below.
  ASSERT_EQ(TagName(Keepout), "KSwTopPlaceKeepout");
  ASSERT_EQ(TagValue(Hole, "SwElementName"), "SwIdfDrilledHoleCut");

  // Every tagged feature in one list, place keep-outs with the side their tag names.
  TPcbToolsShowData Plain;
  Tools.GatherPartFeatureData(Plain, B.Doc);
  EXPECT_EQ(Plain.fBoardOrPanelFeatureData->fFeatureName, "BoardOutline");
  EXPECT_EQ(Plain.fBoardOrPanelFeatureData->fFeatureType, "Board Outline");
  // The outline has its own record and is not in the list. K carries its boss depth of 1 mm as
  // 1000, while the height rule has neither side nor height in this gathering.
  EXPECT_EQ(Records(*Plain.fFeatureDataList),
            (std::vector<std::string>{"K | Place_Keepout | Top | KSwTopPlaceKeepout | 1000",
                                      "H | HeightRule | HRuleAttribute | 0",
                                      "PlatedMountingHoles | SwIdfDrilledHoleCut | "
                                      "SwPthMhCutAttribute | 0"}));

  // In groups: the height rule below the board is on the bottom, the mounting hole is a hole.
  TPcbToolsShowData Grouped;
  Tools.GatherBoardPartFeatureData(Grouped, B.Doc);
  // Heights are the other way round from the flat list: the keep-out now has 0 and the rule below
  // has 1000.
  EXPECT_EQ(Records(*Grouped.fKeepouts),
            (std::vector<std::string>{"K | Place_Keepout | Top | KSwTopPlaceKeepout | 0"}));
  EXPECT_EQ(Records(*Grouped.fHeightRules),
            (std::vector<std::string>{"H | HeightRule | Bottom | HRuleAttribute | 1000"}));
  EXPECT_EQ(Records(*Grouped.fHoles),
            (std::vector<std::string>{"PlatedMountingHoles | SwIdfDrilledHoleCut | "
                                      "SwPthMhCutAttribute | 0"}));
  TStringList Lists;
  Tools.GetDataForPcbPanelTreeSwView(B.Doc, Lists);
  // The outline entry is the document's name, Part1, and not that of the tagged feature.
  EXPECT_EQ(NamedLists(Lists),
            (std::vector<std::string>{"BoardOutline: Part1", "CutOuts:", "Keepouts: K=Top",
                                      "HeightRules: H=Bottom", "Holes: Hole0:0=2"}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PcbToolsDataGatheringTest, PartWithoutTagsOrWithOnlyAnOutline)
{
  TSwPartBuilder B(NewPart());
  ASSERT_TRUE(this->Board(B));
  TPcbToolsShowData View;
  Tools.GatherBoardPartFeatureData(View, B.Doc);
  // A part without tags is reported in the status bar; the check at the end makes sure that no box
  // came up as well.
  EXPECT_EQ(View.StatusBar1.Panels[1].Text, "No features with attributes");
  // The lists are there, empty but for the part's name.
  TStringList Lists;
  Tools.GetDataForPcbPanelTreeSwView(B.Doc, Lists);
  EXPECT_EQ(NamedLists(Lists), (std::vector<std::string>{"BoardOutline: Part1", "CutOuts:",
                                                         "Keepouts:", "HeightRules:", "Holes:"}));

  Tools.ApplyFeatureDefinitions(0, B.Doc, true, Grid({{"Board Outline", "Boss-Extrude1"}}));
  TStringList Outline;
  Tools.GetDataForPcbPanelTreeSwView(B.Doc, Outline);
  // The outline entry is the part's name whether or not the outline is tagged, so this tag changes
  // nothing in the panel's lists.
  EXPECT_EQ(NamedLists(Outline), NamedLists(Lists));
  TPcbToolsShowData Tagged;
  Tools.GatherBoardPartFeatureData(Tagged, B.Doc);
  EXPECT_EQ(Tagged.StatusBar1.Panels[1].Text, "");
  // The fixture's board is 1.6 mm thick, so 0.0016 m becomes 1600.
  EXPECT_EQ(
      Records(*Tagged.fCoresOrPrePregs),
      (std::vector<std::string>{"BoardOutline | Core | SwBoardOutlineExtrudeAttribute | 1600"}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PcbToolsDataGatheringTest, AssemblyDataAndComponentsList)
{
  const auto Assembly = TaggedAssembly();
  TPcbToolsShowData View;
  Tools.PopulateShowDataForAssembly(Assembly, View, true);
  EXPECT_FALSE(View.fIsPartFeatureDataDisplay);
  // The unit is spelt in lower case here and as "Meters" in the part view, and the comparison is
  // case-sensitive.
  EXPECT_EQ(View.fHeightUnits, "meters");
  // The name is that of the placed component, not the file name ToolsBoardPart.sldprt.
  EXPECT_EQ(View.fBoardOrPanelPart->fPartName, "PCB-1");
  EXPECT_EQ(View.fBoardOrPanelPart->fAttributeName, "SwBoardOutlinePartAttribute");
  // The second line is a child node with an empty text. Below "Parts", a component shows its
  // designator, then the "RES-" text and then "0805".
  EXPECT_EQ(TreeViewLines(View.TreeView1),
            (std::vector<std::string>{"PCB-1", "  ", "    Board Outline", "      0.00157 meters",
                                      "  Parts", "    R1", "      RES-R1", "        0805", "    R2",
                                      "      RES-R2", "        0805"}));
  TStringList Lists;
  Tools.GetDataForPcbPanelTreeSwView(Assembly, Lists);
  // Given an assembly, the panel reads the placed board part: the feature lists equal those of the
  // part alone, the outline is named after the component, and a Components list is added.
  EXPECT_EQ(NamedLists(Lists),
            (std::vector<std::string>{"BoardOutline: PCB-1", "CutOuts: BoardOutline_CutOut_1",
                                      "Keepouts: TopKeepouts=Top, BottomKeepouts=Bottom",
                                      "HeightRules:", "Holes: Hole0:0=2, Hole1:1=2, Hole2:0=1",
                                      "Components: R1=0805, R2=0805"}));
  EXPECT_TRUE(BoxTexts().empty());

  // The part-features gathering of the board part for the plain assembly view.
  TPcbToolsShowData Plain;
  Tools.PopulateShowDataForAssembly(Assembly, Plain, false);
  EXPECT_EQ(Plain.fBoardOrPanelFeatureData->fFeatureName, "BoardOutline");
  // Six records are one cut-out, three hole cuts and two keep-outs; the outline is held apart.
  EXPECT_EQ(Plain.fFeatureDataList->Count(), 6);
}

TEST_F(PcbToolsDataGatheringTest, AssemblyWithoutBoardPartOrTaggedParts)
{
  // No board part: the box, and an empty view.
  const std::string Part = PartFile("r0805.sldprt");
  const auto Bare = NewAssembly();
  ASSERT_TRUE(std::dynamic_pointer_cast<IAssemblyDoc>(Bare)->AddComponent4(Part, "", 0, 0, 0));
  TPcbToolsShowData View;
  Tools.PopulateShowDataForAssembly(Bare, View, true);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No Board or Panel Outline Part"}));
  EXPECT_EQ(View.TreeView1.Items.Count(), 0);
  // The panel gathers on the assembly itself: empty lists, no box, no components.
  Dialogs.Sim().ClearRecord();
  TStringList Lists;
  Tools.GetDataForPcbPanelTreeSwView(Bare, Lists);
  // The Components list is absent here, not empty as the other lists are.
  EXPECT_EQ(NamedLists(Lists), (std::vector<std::string>{"BoardOutline: Assem1", "CutOuts:",
                                                         "Keepouts:", "HeightRules:", "Holes:"}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PcbToolsDataGatheringTest, ViewsOfTheActiveDocument)
{
  // No document at all.
  Tools.RunShowVedidiOutlinePartFeatureDataViaAttributes();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No active document in SolidWorks"}));

  // The part-features view of the builder part: shown with its caption.
  Dialogs.Sim().ClearRecord();
  // The command takes no document and works on the active one, which is now this part.
  BuilderPart();
  TStringList Script;
  Script.Add("Select TreeView1 > ToolsBoardPart.sldprt > Keepouts > BottomKeepouts");
  // The script has to be waiting before the command shows the form. It selects a keep-out node,
  // and the last recorded view then holds that node's tag.
  Dialogs->QueueScript(Script);
  Tools.RunShowVedidiOutlinePartFeatureDataViaAttributes();
  // auto makes a copy of the record, so clearing the recorder later leaves Shown intact until it
  // is assigned again.
  auto Shown = Dialogs.Sim().Shown();
  ASSERT_FALSE(Shown.empty());
  EXPECT_EQ(Shown.front().Kind, TShownDialog::dkForm);
  EXPECT_EQ(Shown.front().Caption, "Show Part Features : PCB");
  EXPECT_NE(Shown.front().View.find("BottomKeepouts"), std::string::npos);
  EXPECT_NE(Shown.back().View.find("SwBottomKeepout"), std::string::npos) << Shown.back().View;

  // The assembly view wants an assembly.
  Dialogs.Sim().ClearRecord();
  // The part is still the active document, so the command refuses it and names it in the box.
  Tools.RunCheckPcbAssembly(true);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "ToolsBoardPart.sldprt is not the correct document type for this "
                            "command"}));
  Dialogs.Sim().ClearRecord();
  TaggedAssembly(false);
  Tools.RunCheckPcbAssembly(true);
  Shown = Dialogs.Sim().Shown();
  ASSERT_FALSE(Shown.empty());
  EXPECT_EQ(Shown.front().Caption, "Show Assembly Data : PCB");
  EXPECT_NE(Shown.front().View.find("R1"), std::string::npos);
  // R2 is in the assembly without a tag, and the view leaves it out.
  EXPECT_EQ(Shown.front().View.find("R2"), std::string::npos);
}

} // namespace
