// Tests of the PCB Tools commands that clear tags: the selected or all extrude-like features of a
// part, and the part tags of the selected or all components of an assembly.
#include "platform/cad/sim/SimSwModel.h"
#include "platform/win/Cursor.h"
#include "tests/swlayer/PcbToolsFixture.h"

namespace
{

// Adds tagged documents to the common fixture, which supplies the tools, the attribute definition
// and the dialog record used here. The tests run a command, then compare the box texts and the
// tags left in the document.
class PcbToolsClearTagsTest : public TPcbToolsTest
{
protected:
  /// A part whose board outline the PCB Tools tagged ("BoardOutline"), with an untagged boss.
  std::shared_ptr<IFeature> TaggedBoard(TSwPartBuilder& aBuilder)
  {
    // The "this->" is needed: the new variable is already in scope in its own initializer and
    // hides the method of the same name.
    const auto Board = this->Board(aBuilder);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the code carries on after
    // a failure and the next call has to cope with a null feature.
    EXPECT_TRUE(Board);
    Tools.ApplyFeatureDefinitions(0, aBuilder.Doc, true,
                                  Grid({{"Board Outline", Board ? Board->Name() : ""}}));
    EXPECT_EQ(TagName(Board), "SwBoardOutlineExtrudeAttribute");
    return Board;
  }
  /// An assembly: the board part placed as "PCB" and tagged as the board outline part, then the
  /// components "R1" (tagged) and an untagged one, both of one part file.
  std::shared_ptr<IModelDoc2> Assembly(std::shared_ptr<IComponent2>& aBoard,
                                       std::shared_ptr<IComponent2>& aTagged,
                                       std::shared_ptr<IComponent2>& aUntagged)
  {
    // The part has to be tagged and saved first, because it is placed into the assembly by its
    // file path.
    TSwPartBuilder B(NewPart());
    TaggedBoard(B);
    SaveAs(B.Doc, "board.sldprt");
    const std::string Part = PartFile("r0805.sldprt");
    const auto Doc = NewAssembly();
    Tools.PlaceBoardOutlinePart(Doc, File("board.sldprt"), aBoard);
    const auto Asm = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
    // Two components share one part file so that a component renamed after that file can collide
    // with the other's name.
    aTagged = Asm->AddComponent4(Part, "", 0, 0, 0);
    aUntagged = Asm->AddComponent4(Part, "", 0, 0, 0);
    EXPECT_TRUE(aBoard && aTagged && aUntagged);
    aTagged->SetName2("R1");
    std::string Message;
    // "R1_0805" becomes the name of the attribute and is what TagNames lists; "R1" is the
    // designator stored in it.
    EXPECT_TRUE(CreateComponentAttribute(Def, Doc, aTagged, "R1_0805", "SwElementName", "R1",
                                         "0805", "0805", "RES-1K", "Electrical", Message))
        << Message;
    // Drops boxes recorded during this preparation, so the tests see only those of the command
    // they run.
    Dialogs.Sim().ClearRecord();
    return Doc;
  }
  std::vector<std::string> TagNames(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    TSwInterfaceList Tags;
    // Reads every attribute of the document, so a test can tell whether tags other than the
    // intended one were touched.
    GetModelAttributes(aDoc, Tags);
    std::vector<std::string> Names;
    for (const auto& Entry : Tags)
      Names.push_back(std::dynamic_pointer_cast<IAttribute>(Entry)->GetName());
    return Names;
  }
};

TEST_F(PcbToolsClearTagsTest, SelectedBoardOutlineLosesItsTagsAndGetsAPlainName)
{
  TSwPartBuilder B(NewPart());
  const auto Board = TaggedBoard(B);
  // The model builder tags the outline's sketch too.
  const auto Sketch = GetProfileSketchFeature(Board);
  std::string Message;
  // A second tag that sits on the sketch rather than on the extrusion. Clearing the extrusion must
  // remove it too, although the report mentions only the extrusion's tag.
  ASSERT_TRUE(CreateAttributeInstance(Def, B.Doc, Sketch, "SwBoardOutlineSketchAttribute",
                                      "PcbOutlineFeatureSketch", Message))
      << Message;
  // The false replaces the current selection; true, as used further down, adds to it.
  ASSERT_TRUE(Board->Select2(false, 0));
  Tools.RunClearSelectedFeature();
  // The report gives the old feature name, the deleted tag and the new name.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Attribute deleted : BoardOutline | "
                                                  "SwBoardOutlineExtrudeAttribute | Renamed : "
                                                  "Extrusion1\r\n"}));
  EXPECT_EQ(Dialogs.Sim().Shown().back().DlgType, mtCustom);
  EXPECT_EQ(Board->Name(), "Extrusion1");
  EXPECT_FALSE(Tag(Board));
  EXPECT_FALSE(Tag(Sketch));
  // The names are free again, and the selection is cleared.
  for (const char* Name : {"SwBoardOutlineExtrudeAttribute", "SwBoardOutlineSketchAttribute"})
    EXPECT_FALSE(B.Doc->FeatureManager()->IsNameUsed(swFeatureName, Name)) << Name;
  // The -1 counts selected objects whatever their mark.
  EXPECT_EQ(B.Doc->SelectionManager()->GetSelectedObjectCount2(-1), 0);

  // Next to "Extrusion9" and "Extrusion10" the number follows the largest.
  TSwPartBuilder C(NewPart());
  const auto Second = TaggedBoard(C);
  // The new number is the largest one in use plus one, compared as numbers: 10 gives 11. Compared
  // as text, "9" would come last and lead to "Extrusion10", which is taken.
  for (const char* Name : {"Extrusion9", "Extrusion10"})
  {
    C.SketchOn("Right Plane").Rectangle(0.001, 0.001, 0.002, 0.002);
    const auto Boss = C.Extrude(0.001);
    ASSERT_TRUE(Boss && Boss->SetName(Name));
  }
  Dialogs.Sim().ClearRecord();
  ASSERT_TRUE(Second->Select2(false, 0));
  Tools.RunClearSelectedFeature();
  EXPECT_EQ(Second->Name(), "Extrusion11");
}

TEST_F(PcbToolsClearTagsTest, SelectionsThatAreNoExtrudeLikeFeature)
{
  TSwPartBuilder B(NewPart());
  const auto Board = TaggedBoard(B);
  const auto Face = FaceWithNormal(Board, 0, 0, 1);
  ASSERT_TRUE(Face);
  const auto Edges = std::dynamic_pointer_cast<IFace2>(Face)->GetEdges();
  // Asserted because the edge case below reads Edges[1].
  ASSERT_EQ(Edges.size(), 4u);
  const std::string Outer = "Select the Feature in the Feature Manager";
  // A face, an edge or a sketch draws three messages, as the command cannot use such a selection.
  // A reference plane passes that step and fails only for not being extrude-like, so one message
  // remains.
  const struct
  {
    const char* Name;
    std::function<bool()> Select;
    std::vector<std::string> Texts;
  } Cases[] = {
      {"nothing", [] { return true; }, {"No Features are selected in the Feature Manager"}},
      {"face",
       [&] { return std::dynamic_pointer_cast<IFace2>(Face)->Select2(false, 0); },
       {Outer, "Failed to get Selected Object", "No PCB Features found"}},
      {"edge",
       [&] { return Edges[1]->Select4(false, 0); },
       {Outer, "Failed to get Selected Object", "No PCB Features found"}},
      {"sketch",
       [&] { return GetProfileSketchFeature(Board)->Select2(false, 0); },
       {Outer, "Failed to get Selected Object", "No PCB Features found"}},
      {"reference plane",
       [&] { return B.Feature("Top Plane")->Select2(false, 0); },
       {"No PCB Features found"}},
  };
  for (const auto& Case : Cases)
  {
    Dialogs.Sim().ClearRecord();
    // Removes what the previous case selected; without it, the "nothing" case, which selects
    // nothing itself, could run on leftovers.
    B.Doc->ClearSelection2(true);
    ASSERT_TRUE(Case.Select()) << Case.Name;
    Tools.RunClearSelectedFeature();
    EXPECT_EQ(BoxTexts(), Case.Texts) << Case.Name;
    // The tag has to survive each case, which also allows one board to serve the whole loop.
    EXPECT_EQ(TagName(Board), "SwBoardOutlineExtrudeAttribute") << Case.Name;
  }
  // An untagged extrusion is reported, the tagged one beside it cleared.
  B.SketchOn("Right Plane").Rectangle(0.001, 0.001, 0.002, 0.002);
  const auto Plain = B.Extrude(0.001);
  ASSERT_TRUE(Plain);
  Dialogs.Sim().ClearRecord();
  // The plain extrusion is selected first and the board added to it; the lines of the report
  // follow that order. An untagged feature does not stop the rest from being cleared.
  ASSERT_TRUE(Plain->Select2(false, 0) && Board->Select2(true, 0));
  Tools.RunClearSelectedFeature();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "No Attribute : " + Plain->Name() +
                            "\r\nAttribute deleted : BoardOutline | SwBoardOutlineExtrudeAttribute "
                            "| Renamed : Extrusion1\r\n"}));
  // An assembly is the wrong document.
  Dialogs.Sim().ClearRecord();
  // The command takes no document, so creating an assembly is enough to make it the one the
  // command looks at.
  NewAssembly();
  Tools.RunClearSelectedFeature();
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Assem1 is not the correct document type for this command"}));
}

TEST_F(PcbToolsClearTagsTest, ClearAllFeaturesAfterTheQuestion)
{
  TSwPartBuilder B(NewPart());
  const auto Board = TaggedBoard(B);
  const auto Keepout = Boss(B, Board, Above, "K");
  ASSERT_TRUE(Keepout);
  // Tags a second feature of another kind, so that clearing all has two different tags to remove.
  Tools.ApplyFeatureDefinitions(3, B.Doc, false, Grid({{"K", "Route Keepout"}}, RuleKinds()));
  ASSERT_EQ(TagName(Keepout), "SwTopKeepoutBoss");
  const std::string Question =
      "Attributes from all features in this part with be deleted\n\rDo you want to continue?";

  Dialogs.Sim().ClearRecord();
  // Answers are queued before the command runs, since the box opens inside it. After No, both tags
  // must still be there.
  Dialogs->QueueButton(mrNo);
  Tools.RunClearAllFeatures();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Question}));
  EXPECT_EQ(TagName(Board), "SwBoardOutlineExtrudeAttribute");
  EXPECT_EQ(TagName(Keepout), "SwTopKeepoutBoss");

  Dialogs.Sim().ClearRecord();
  Dialogs->QueueButton(mrYes);
  // The second answer is for the report box, which ends with the clipboard question.
  Dialogs->QueueButton(mrNo);
  Tools.RunClearAllFeatures();
  // The new names are numbered separately by their base: the board becomes "Extrusion1" and K
  // becomes "Boss1", not "Boss2".
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{
                Question, "Attribute deleted : BoardOutline | SwBoardOutlineExtrudeAttribute | "
                          "Renamed : Extrusion1\r\nAttribute deleted : K | SwTopKeepoutBoss | "
                          "Renamed : Boss1\r\n\n\rCopy to Clipboard?"}));
  EXPECT_FALSE(Tag(Board));
  EXPECT_FALSE(Tag(Keepout));
  // The cursor must be back to normal once the command has ended.
  EXPECT_EQ(Screen().Cursor, crDefault);

  // A part without extrusions.
  NewPart();
  Dialogs.Sim().ClearRecord();
  // One answer is enough, because the box for a part without extrusions asks nothing.
  Dialogs->QueueButton(mrYes);
  Tools.RunClearAllFeatures();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Question, "No PCB Features found"}));
}

TEST_F(PcbToolsClearTagsTest, SelectedComponents)
{
  std::shared_ptr<IComponent2> Board, Tagged, Untagged;
  const auto Doc = Assembly(Board, Tagged, Untagged);
  const std::string UntaggedName = Untagged->Name2();
  ASSERT_EQ(TagNames(Doc), (std::vector<std::string>{"SwBoardOutlinePartAttribute", "R1_0805"}));

  // An untagged component: the error box, nothing deleted.
  ASSERT_TRUE(Untagged->Select4(false, 0));
  Tools.RunClearAttributesFromSelectedParts();
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Attribute delete failed  for : " + UntaggedName}));
  // A failed delete is shown as an error box, while the report of cleared features above uses
  // mtCustom.
  EXPECT_EQ(Dialogs.Sim().Shown().back().DlgType, mtError);
  EXPECT_EQ(TagNames(Doc), (std::vector<std::string>{"SwBoardOutlinePartAttribute", "R1_0805"}));
  EXPECT_EQ(Untagged->Name2(), UntaggedName);

  // The board part's component and R1: both tags go, both are named after their part files.
  Dialogs.Sim().ClearRecord();
  ASSERT_TRUE(Board->Select4(false, 0) && Tagged->Select4(true, 0));
  Tools.RunClearAttributesFromSelectedParts();
  // Success is silent for components; only failures are reported.
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(TagNames(Doc).empty());
  EXPECT_EQ(Board->Name2(), "board-1");
  // Only the start is compared, as the number behind it depends on which names are taken. The next
  // line makes sure that it avoids the name of the untagged component from the same file.
  EXPECT_EQ(Tagged->Name2().substr(0, 6), "r0805-");
  EXPECT_NE(Tagged->Name2(), UntaggedName);
  EXPECT_EQ(Untagged->Name2(), UntaggedName);

  // Nothing selected.
  Dialogs.Sim().ClearRecord();
  Doc->ClearSelection2(true);
  Tools.RunClearAttributesFromSelectedParts();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No Parts are selected"}));
}

TEST_F(PcbToolsClearTagsTest, UnreadableSelectedComponentDeletesNothing)
{
  std::shared_ptr<IComponent2> Board, Tagged, Untagged;
  const auto Doc = Assembly(Board, Tagged, Untagged);
  ASSERT_TRUE(Tagged->Select4(false, 0) && Board->Select4(true, 0));
  // Makes reading a component's name throw while the command handles the selection. Both tags must
  // survive, so a failure here may not leave the selection half cleared.
  Sw()->CallLog.Arm("IComponent2.Name2", 2, sfException);
  Tools.RunClearAttributesFromSelectedParts();
  // Disarmed before the checks, so that a fault still pending cannot strike in the calls they
  // make.
  Sw()->CallLog.Disarm();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Failed to get a selected Part - Try selecting "
                                                  "the Part in the Feature Manager "}));
  EXPECT_EQ(TagNames(Doc), (std::vector<std::string>{"SwBoardOutlinePartAttribute", "R1_0805"}));
}

TEST_F(PcbToolsClearTagsTest, AllComponentsAfterTheQuestion)
{
  std::shared_ptr<IComponent2> Board, Tagged, Untagged;
  const auto Doc = Assembly(Board, Tagged, Untagged);
  const std::string Question =
      "Attributes will be removed from All Parts\n\rDo you want to continue?";
  Dialogs->QueueButton(mrNo);
  Tools.RunClearAttributesFromAllParts();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Question}));
  EXPECT_EQ(TagNames(Doc), (std::vector<std::string>{"SwBoardOutlinePartAttribute", "R1_0805"}));
  EXPECT_EQ(Screen().Cursor, crDefault);

  Dialogs.Sim().ClearRecord();
  Dialogs->QueueButton(mrYes);
  Tools.RunClearAttributesFromAllParts();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Question}));
  EXPECT_TRUE(TagNames(Doc).empty());
  // The board part's component keeps its name; R1 is named after its part file.
  EXPECT_EQ(Board->Name2(), "PCB-1");
  EXPECT_EQ(Tagged->Name2().substr(0, 6), "r0805-");
  EXPECT_EQ(Screen().Cursor, crDefault);

  // A delete that fails names the designator.
  std::string Message;
  // Tags the component again, as the run above removed its attribute and there would be nothing
  // left to fail on.
  ASSERT_TRUE(CreateComponentAttribute(Def, Doc, Tagged, "R1_0805", "SwElementName", "R1", "0805",
                                       "0805", "RES-1K", "Electrical", Message));
  Dialogs.Sim().ClearRecord();
  Dialogs->QueueButton(mrYes);
  // Makes the delete itself fail. The message then says "R1", the designator stored in the tag,
  // although the component is already named after its part file; the tag must remain in the
  // document.
  Sw()->CallLog.Arm("IAttribute.Delete", 1, sfEmpty);
  Tools.RunClearAttributesFromAllParts();
  Sw()->CallLog.Disarm();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Question, "Attribute delete failed  for : R1"}));
  EXPECT_EQ(TagNames(Doc), (std::vector<std::string>{"R1_0805"}));
}

TEST_F(PcbToolsClearTagsTest, AttributeDeleteInTheSubstitute)
{
  TSwPartBuilder B(NewPart());
  const auto Board = TaggedBoard(B);
  // Held past the deletion so that Delete can be called a second time on the same object.
  const auto Attribute = Tag(Board);
  ASSERT_TRUE(Attribute);
  EXPECT_TRUE(Attribute->Delete(true));
  // An attribute can be deleted once; a repeated call answers false.
  EXPECT_FALSE(Attribute->Delete(true));
  EXPECT_FALSE(Tag(Board));
  std::string Message;
  // The name must be free again after the deletion, so the same tag can be put back on the same
  // feature.
  EXPECT_TRUE(CreateAttributeInstance(Def, B.Doc, Board, "SwBoardOutlineExtrudeAttribute",
                                      "PcbOutlineFeature", Message))
      << Message;
}

} // namespace
