// Tests of the feature-definition dialog (its set-ups, pick lists, cut-out list and the place it
// keeps), reading back its choices, and part-data value lines.
#include "swlayer/DefineFeatures.h"

#include "platform/ui/sim/DialogSim.h"
#include "platform/win/sim/RegistryTestScope.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Row 0 of Rows holds the two column titles, as in the grid, so feature rows count from 1 and the
// last valid index here is 2. The choices are filled by hand, so the lookups are checked without
// any dialog.
TEST(DefineFeatures, OutlineRowsWithAndWithoutHeightRestriction)
{
  TDefFeatsChoices Choices;
  Choices.Rows = {{"Outline Feature", "Feature Type"},
                  {"Boss-Extrude2 (No Height Restriction)", "Place OutLine"},
                  {"Boss-Extrude3", "Route Keepout"}};
  Choices.Kinds = {"Route Keepout", "Height Rule"};
  std::string Name, Type;
  // Starts as true because row 2 must give false: the check below would fail if the call left the
  // flag untouched.
  bool NoHeight = true;
  Choices.GetOutlineDataFromGrid(2, Name, NoHeight, Type);
  EXPECT_EQ(Name, "Boss-Extrude3");
  EXPECT_FALSE(NoHeight);
  EXPECT_EQ(Type, "Route Keepout");
  // The outputs still hold row 2's data, so each one must be overwritten. The suffix " (No Height
  // Restriction)" is cut from the name and turned into the flag: "Boss-Extrude2 (No Height
  // Restriction)" gives "Boss-Extrude2" and true.
  Choices.GetOutlineDataFromGrid(1, Name, NoHeight, Type);
  EXPECT_EQ(Name, "Boss-Extrude2");
  EXPECT_TRUE(NoHeight);
  EXPECT_EQ(Type, "Place OutLine");
  // Index 3 is one past the last row. The call must not throw, and it must clear the name and flag
  // left over from row 1 so that a caller never mistakes them for this row's data.
  Choices.GetOutlineDataFromGrid(3, Name, NoHeight, Type);
  EXPECT_EQ(Name, "");
  EXPECT_FALSE(NoHeight);

  // The index counts from 0 and the comparison ignores case. "Place OutLine" gives -1 although row
  // 1 holds it as a value, because only Kinds is searched.
  EXPECT_EQ(Choices.KindIndex("height rule"), 1);
  EXPECT_EQ(Choices.KindIndex("Place OutLine"), -1);
  // Keys are matched without regard to case too, and an unknown key gives an empty text instead of
  // an error.
  EXPECT_EQ(Choices.ValueOfKey("boss-extrude3"), "Route Keepout");
  EXPECT_EQ(Choices.ValueOfKey("Board Outline"), "");
  // Uses the same numbering as the rows, so 1 is the first feature; an index past the end gives an
  // empty text.
  EXPECT_EQ(Choices.ValueOfRow(1), "Place OutLine");
  EXPECT_EQ(Choices.ValueOfRow(7), "");
}

// The ticked entries are appended behind what the list already holds, so "before" stays at index
// 0. They are not split at "=": an entry with an empty value keeps its trailing sign.
TEST(DefineFeatures, TickedCutOutsComeBackUnchanged)
{
  TDefFeatsChoices Choices;
  Choices.CheckedCutOuts = {"Cut-Extrude1=", "CutOut_3=CutOut"};
  TStringList List;
  List.Add("before");
  Choices.GetCutOutFeatureNamesToAssign(List);
  // Asserted, since the next two lines index up to 2 and would read past a shorter list.
  ASSERT_EQ(List.Count(), 3);
  EXPECT_EQ(List[1], "Cut-Extrude1=");
  EXPECT_EQ(List[2], "CutOut_3=CutOut");
}

// A value line holds designator, package, part number and type, split at commas. Surrounding
// spaces are trimmed, missing fields come back empty, and the type comes back as one of two words
// whatever the line says.
TEST(DefineFeatures, PartDataFromValueLines)
{
  struct
  {
    const char* Line;
    const char* Des;
    const char* Package;
    const char* Number;
    // In these rows the type is Mechanical when the fourth field contains "MEC" in upper case:
    // "NONMEC" qualifies, "Mechanical" in mixed case does not. A fifth field is ignored, so
    // "A,B,C,D,MEC" is judged by "D" and gives Electrical.
    const char* Type;
  } const cases[] = {{" R1 , 0805 , RC0805-10K ", "R1", "0805", "RC0805-10K", "Electrical"},
                     {"M1,HOLE,MH3,MECHANICAL", "M1", "HOLE", "MH3", "Mechanical"},
                     {"M2,HOLE,MH3,Mechanical", "M2", "HOLE", "MH3", "Electrical"},
                     {"M3,,,NONMEC", "M3", "", "", "Mechanical"},
                     {"U1,SO8", "U1", "SO8", "", "Electrical"},
                     {"", "", "", "", "Electrical"},
                     {"A,B,C,D,MEC", "A", "B", "C", "Electrical"}};
  for (const auto& c : cases)
  {
    // Each output starts as "x" so that a field the call forgets to write is noticed; even the
    // empty line must set three empty texts and a type.
    std::string Des = "x", Package = "x", Number = "x", Type = "x";
    GetPartDataFromValueLine(c.Line, Des, Package, Number, Type);
    EXPECT_EQ(Des, c.Des) << c.Line;
    EXPECT_EQ(Package, c.Package) << c.Line;
    EXPECT_EQ(Number, c.Number) << c.Line;
    EXPECT_EQ(Type, c.Type) << c.Line;
  }
}

// ---- the dialog

class DefFeatsTest : public ::testing::Test
{
protected:
  // Depending on the set-up, an entry is a bare name such as "E1" or a pair such as
  // "Cut-Extrude2=", which stands for a name that has no value yet.
  static TStringList Lines(std::initializer_list<const char*> aLines)
  {
    TStringList List;
    for (const char* Line : aLines)
      List.Add(Line);
    return List;
  }
  /// The grid's rows after the titles as "key | value".
  static std::vector<std::string> Rows(const TDefFeats& aDialog)
  {
    std::vector<std::string> List;
    // RowCount includes the title row, so a grid without features has a count of 1 and this loop
    // yields nothing.
    for (int Row = 1; Row < aDialog.ValueListEditor1.RowCount(); ++Row)
      List.push_back(aDialog.ValueListEditor1.Keys(Row) + " | " +
                     aDialog.ValueListEditor1.Values(Row));
    return List;
  }
  static std::vector<std::string> PickList(TDefFeats& aDialog, int aRow)
  {
    const TStringList List = aDialog.ValueListEditor1.PickList(aRow);
    return {List.begin(), List.end()};
  }

  // Each test gets a new fixture object and with it its own registry scope and its own record of
  // shown boxes. Members are destroyed in reverse order, so Dialogs goes before Registry.
  RegistryTestScope Registry;
  TDialogSimScope Dialogs;
};

TEST_F(DefFeatsTest, SetUpsGiveCaptionTitlesRowsAndHint)
{
  struct
  {
    const char* Name;
    // A function rather than a single argument list, since the outline cases need two calls in
    // order: the set-up that chooses the kinds, then the one that adds the rows.
    std::function<void(TDefFeats&)> SetUp;
    const char* Caption;
    const char* KeyTitle;
    const char* ValueTitle;
    std::vector<std::string> Rows;
    const char* Hint;
    // Expected FOutlineIndex: 0 after the outline set-ups, 1 after drilled holes, -1 for the other
    // cases of this table. The cut-out test further down expects 3.
    int OutlineIndex;
  } const Cases[] = {
      {"board outline",
       [](TDefFeats& D) {
         // Two extrusions give one row, filled with the first as a proposal; the second can only
         // be reached through the pick list. The flag chooses between the board wording (false)
         // and the panel wording (true) of the next case.
         D.SetUpDefFormForBoardOutline(Lines({"Boss-Extrude1", "E2"}), false);
       },
       "Define Board Outline Extrude",
       "Outline Type",
       "Feature",
       {"Board Outline | Boss-Extrude1"},
       "Click in the row, then click on down arrow to assign an extrusion as the Board Outline "
       "feature",
       -1},
      {"panel outline",
       [](TDefFeats& D) { D.SetUpDefFormForBoardOutline(Lines({"E1"}), true); },
       "Define Panel Extrude",
       "Outline Type",
       "Feature",
       {"Panel | E1"},
       "Click in the row, then click on down arrow to assign an extrusion as the Panel Outline "
       "feature",
       -1},
      {"part outline",
       [](TDefFeats& D) {
         // Again one row with the first extrusion. The following case passes an empty list:
         // caption, titles and hint are still set, but there is no row.
         D.SetUpDefFormForPartOutline(Lines({"E1", "E2"}));
       },
       "Define Part Outline Extrude",
       "Outline Type",
       "Feature",
       {"Part Extrude | E1"},
       "Click OK to assign this feature as the Part Outline",
       -1},
      {"part outline without extrusions",
       [](TDefFeats& D) { D.SetUpDefFormForPartOutline(TStringList()); },
       "Define Part Outline Extrude",
       "Outline Type",
       "Feature",
       {},
       "Click OK to assign this feature as the Part Outline",
       -1},
      {"drilled holes",
       [](TDefFeats& D)
       {
         // Each entry is split at "=" into key and value. The value is shown as it came,
         // "PlatedMountingHoles", although the pick list of such a row spells that kind with
         // spaces.
         D.SetUpDefFormForDrilledHoles(Lines({"Cut-Extrude1=PlatedMountingHoles", "Cut-Extrude2="}),
                                       "Cut-Extrude1", "");
       },
       "Define Board Outline Hole Features",
       "Feature",
       "Feature Type",
       {"Cut-Extrude1 | PlatedMountingHoles", "Cut-Extrude2 | "},
       "Click in a row, then click on down arrow to assign a feature as a drilled hole feature",
       1},
      {"IDF outlines",
       [](TDefFeats& D)
       {
         // The set-up must run before the rows are added. Values already assigned, such as
         // "Place_Outline", are shown unchanged even if the pick list has no such spelling.
         D.SetUpDefFormForOutlines(true);
         D.PopulateFormForOutlines(Lines({"Boss-Extrude2=", "Boss-Extrude3=Place_Outline"}), false);
       },
       "Define Outline Features",
       "Outline Feature",
       "Feature Type",
       {"Boss-Extrude2 | ", "Boss-Extrude3 | Place_Outline"},
       "Click in a row, then click on down arrow to assign an extrusion as an Outline or Keepout "
       "feature",
       0},
      {"rule outlines without height restriction",
       [](TDefFeats& D)
       {
         // The true passed when adding the rows puts " (No Height Restriction)" behind the key.
         // GetOutlineDataFromGrid later takes it off again.
         D.SetUpDefFormForOutlines(false);
         D.PopulateFormForOutlines(Lines({"Boss-Extrude2="}), true);
       },
       "Define Outline Features",
       "Outline Feature",
       "Feature Type",
       {"Boss-Extrude2 (No Height Restriction) | "},
       "Sw Vantori features added to drop down list",
       0},
      {"part data",
       [](TDefFeats& D) {
         // Everything behind "=" goes into the value cell with its commas, so "R1,0805,," stays
         // one text in the form that GetPartDataFromValueLine splits. Passing true, as the next
         // case does, changes the caption to "Assign Board Data" and leaves the titles alone.
         D.SetupDefFormForParts(Lines({"r0805-1=R1,0805,,", "c0603-1="}), false);
       },
       "Assign Part Data",
       "Part",
       "Designator,PackageName,PartNumber,PartType",
       {"r0805-1 | R1,0805,,", "c0603-1 | "},
       "",
       -1},
      {"board data",
       [](TDefFeats& D) { D.SetupDefFormForParts(Lines({"b-1="}), true); },
       "Assign Board Data",
       "Part",
       "Designator,PackageName,PartNumber,PartType",
       {"b-1 | "},
       "",
       -1},
      {"board outline part",
       [](TDefFeats& D) {
         // The first part is proposed as the board part. With an empty list, as in the last case,
         // the dialog has no row and shows the general caption "Define Features" instead.
         D.SetUpDefFormForAssignBoardOutlinePart(Lines({"PCB-1", "r0805-1"}));
       },
       "Define Board Outline Part",
       "",
       "Un-Assigned Parts",
       {"PCB Outline Part | PCB-1"},
       "Click on the down arrow to assign a feature as the Board Outline part",
       -1},
      {"panel part",
       [](TDefFeats& D) { D.SetUpDefFormForAssignPanelPart(Lines({"Panel-1"})); },
       "Panel Parts",
       "",
       "Un-Assigned Parts",
       {"Panel Part | Panel-1"},
       "Click on the down arrow to assign a feature as the Panel Outline part",
       -1},
      {"no board outline part",
       [](TDefFeats& D) { D.SetUpDefFormForAssignBoardOutlinePart(TStringList()); },
       "Define Features",
       "PCB Feature",
       "Part Feature",
       {},
       "",
       -1},
  };
  for (const auto& Case : Cases)
  {
    // A new dialog for each case, so that no caption, row or index from an earlier set-up can
    // satisfy the checks.
    TDefFeats Dialog;
    Case.SetUp(Dialog);
    EXPECT_EQ(Dialog.Caption, Case.Caption) << Case.Name;
    // Guards the two title reads below. A failed assertion leaves the whole test, so later cases
    // would not run.
    ASSERT_GE(Dialog.ValueListEditor1.TitleCaptions.Count(), 2) << Case.Name;
    EXPECT_EQ(Dialog.ValueListEditor1.TitleCaptions[0], Case.KeyTitle) << Case.Name;
    EXPECT_EQ(Dialog.ValueListEditor1.TitleCaptions[1], Case.ValueTitle) << Case.Name;
    EXPECT_EQ(Rows(Dialog), Case.Rows) << Case.Name;
    EXPECT_EQ(Dialog.sbStatus.Panels[1].Text, Case.Hint) << Case.Name;
    EXPECT_EQ(Dialog.FOutlineIndex, Case.OutlineIndex) << Case.Name;
    EXPECT_TRUE(Dialog.ValueListEditor1.Visible) << Case.Name;
    EXPECT_FALSE(Dialog.clbCutOuts.Visible) << Case.Name;
  }
  // No set-up in the table may open a message box, and that includes the two given an empty list.
  EXPECT_TRUE(Dialogs.Sim().ShownTexts().empty());
}

// Unlike the silent empty cases above, these three calls report the empty list in a box and answer
// false. The boxes are recorded in call order, which the comparison relies on.
TEST_F(DefFeatsTest, EmptyListsAnswerFalseWithTheirMessage)
{
  TDefFeats Board, Outlines, CutOuts;
  EXPECT_FALSE(Board.SetUpDefFormForBoardOutline(TStringList(), false));
  EXPECT_FALSE(Outlines.PopulateFormForOutlines(TStringList(), false));
  CutOuts.SetUpDefFormForCutOuts();
  // Only the first list decides: one cut-out assigned before does not help when there is nothing
  // to list.
  EXPECT_FALSE(CutOuts.PopulateFormForCutOuts(TStringList(), Lines({"CutOut_1=CutOut"})));
  EXPECT_EQ(Dialogs.Sim().ShownTexts(),
            (std::vector<std::string>{"No features to assign", "No features to assign",
                                      "No features to assign as cut-outs"}));
  // A count of 1 is the title row alone.
  EXPECT_EQ(Board.ValueListEditor1.RowCount(), 1);
  EXPECT_EQ(CutOuts.clbCutOuts.Items.Count(), 0);
}

TEST_F(DefFeatsTest, PickListsByRowKeyAndKind)
{
  TDefFeats Part;
  Part.SetUpDefFormForPartOutline(Lines({"Boss-Extrude1", "Boss-Extrude2", "Boss-Extrude3"}));
  // The part outline offers only the first of the three extrusions, so the user can confirm it but
  // not choose another. The board outline below offers the full list.
  EXPECT_EQ(PickList(Part, 1), (std::vector<std::string>{"Boss-Extrude1"}));

  TDefFeats Board;
  Board.SetUpDefFormForBoardOutline(Lines({"E1", "E2"}), false);
  EXPECT_EQ(PickList(Board, 1), (std::vector<std::string>{"E1", "E2"}));

  TDefFeats Holes;
  Holes.SetUpDefFormForDrilledHoles(Lines({"Cut-Extrude1="}), "", "");
  EXPECT_EQ(PickList(Holes, 1),
            (std::vector<std::string>{"Plated Mounting Holes", "Non-Plated Mounting Holes"}));

  TDefFeats Idf, Rules;
  Idf.SetUpDefFormForOutlines(true);
  Idf.PopulateFormForOutlines(Lines({"Boss-Extrude2="}), false);
  // The order matters as well as the texts, because KindIndex returns a position in this list;
  // "Place OutLine" must stay at 0.
  EXPECT_EQ(
      PickList(Idf, 1),
      (std::vector<std::string>{"Place OutLine", "Place Keepout", "Route OutLine", "Route Keepout",
                                "Via Keepout", "Place Region", "Other OutLine"}));
  Rules.SetUpDefFormForOutlines(false);
  Rules.PopulateFormForOutlines(Lines({"Boss-Extrude2="}), false);
  EXPECT_EQ(PickList(Rules, 1), (std::vector<std::string>{"Route Keepout", "Height Rule"}));
  // The choices carry the same kinds in the same order as the pick list, so a value picked in the
  // grid can be found again with KindIndex.
  EXPECT_EQ(Rules.GetChoices().Kinds, (std::vector<std::string>{"Route Keepout", "Height Rule"}));

  // Another key of a board part choice: the extrusions when the outline index says so.
  TDefFeats Parts;
  // Set by hand before the set-up, as none of the set-ups checked here leaves a 2. The pick list
  // must still hold both parts.
  Parts.FOutlineIndex = 2;
  Parts.SetUpDefFormForAssignBoardOutlinePart(Lines({"PCB-1", "r0805-1"}));
  EXPECT_EQ(PickList(Parts, 1), (std::vector<std::string>{"PCB-1", "r0805-1"}));

  // A row's value is set only to a text of its pick list.
  Idf.PlayAction("Edit ValueListEditor1 > Boss-Extrude2 > #1 = Route Keepout");
  EXPECT_EQ(Idf.ValueListEditor1.Values(1), "Route Keepout");
  // "Height Rule" belongs to the rules dialog and is missing from this row's pick list, so the
  // script is refused. The next script fails for another reason: no row has the key
  // "Boss-Extrude9".
  EXPECT_THROW(Idf.PlayAction("Edit ValueListEditor1 > Boss-Extrude2 > #1 = Height Rule"),
               EDialogScriptError);
  EXPECT_THROW(Idf.PlayAction("Edit ValueListEditor1 > Boss-Extrude9 > #1 = Route Keepout"),
               EDialogScriptError);
  // Neither refused edit may change the value set before.
  EXPECT_EQ(Idf.ValueListEditor1.Values(1), "Route Keepout");
}

TEST_F(DefFeatsTest, CutOutsAssignedBeforeAreCheckedAndDisabled)
{
  TDefFeats Dialog;
  Dialog.SetUpDefFormForCutOuts();
  EXPECT_EQ(Dialog.Caption, "Define Cut Out Features");
  EXPECT_EQ(Dialog.GroupBox.Caption, "Cut Outs");
  EXPECT_EQ(Dialog.sbStatus.Panels[1].Text,
            "Click on the check box to assign the feature as a Cut Out");
  // Cut-outs are ticked in a check list, so the grid is hidden; the other set-ups do the opposite.
  EXPECT_FALSE(Dialog.ValueListEditor1.Visible);
  EXPECT_TRUE(Dialog.clbCutOuts.Visible);
  EXPECT_EQ(Dialog.FOutlineIndex, 3);
  // The first list holds the cut-outs to show, the second those assigned before. "Gone=" is only
  // in the second and must not turn up among the choices read at the end of this test.
  ASSERT_TRUE(Dialog.PopulateFormForCutOuts(Lines({"CutOut_3=CutOut", "Cut-Extrude1="}),
                                            Lines({"CutOut_3=CutOut", "Gone="})));
  EXPECT_TRUE(Dialog.clbCutOuts.Checked(0));
  EXPECT_FALSE(Dialog.clbCutOuts.ItemEnabled(0));
  EXPECT_FALSE(Dialog.clbCutOuts.Checked(1));
  EXPECT_TRUE(Dialog.clbCutOuts.ItemEnabled(1));
  // The empty text at index 0 puts "CutOut" at index 1.
  EXPECT_EQ(Dialog.GetChoices().Kinds, (std::vector<std::string>{"", "CutOut"}));

  // A disabled entry cannot be unticked; selecting it says how to un-assign it.
  EXPECT_THROW(Dialog.PlayAction("Untick clbCutOuts > CutOut_3=CutOut"), EDialogScriptError);
  // Tried before the disabled entry because the record of boxes is not cleared in between; an
  // enabled entry must stay silent.
  Dialog.PlayAction("Select clbCutOuts > Cut-Extrude1=");
  EXPECT_TRUE(Dialogs.Sim().ShownTexts().empty());
  Dialog.PlayAction("Select clbCutOuts > CutOut_3=CutOut");
  EXPECT_EQ(Dialogs.Sim().ShownTexts(),
            (std::vector<std::string>{"Use Clear Selected Feature to un-assign a cut-out"}));

  Dialog.PlayAction("Tick clbCutOuts > Cut-Extrude1=");
  // The result follows the order of the list and includes the disabled entry, so a caller receives
  // earlier cut-outs together with the newly ticked one.
  EXPECT_EQ(Dialog.GetChoices().CheckedCutOuts,
            (std::vector<std::string>{"CutOut_3=CutOut", "Cut-Extrude1="}));
}

TEST_F(DefFeatsTest, NoHeightRestrictionReadsBackAsTheBareName)
{
  TDefFeats Dialog;
  Dialog.SetUpDefFormForOutlines(true);
  Dialog.PopulateFormForOutlines(Lines({"A="}), true);
  // The script has to use the key as displayed, suffix included; the bare "A" is only what comes
  // back from the choices.
  Dialog.PlayAction("Edit ValueListEditor1 > A (No Height Restriction) > #1 = Place OutLine");
  const TDefFeatsChoices Choices = Dialog.GetChoices();
  // One feature makes two rows, since the titles are copied along as row 0.
  ASSERT_EQ(Choices.RowCount(), 2);
  EXPECT_EQ(Choices.Rows[0],
            (std::pair<std::string, std::string>{"Outline Feature", "Feature Type"}));
  std::string Name, Type;
  bool NoHeight = false;
  Choices.GetOutlineDataFromGrid(1, Name, NoHeight, Type);
  EXPECT_EQ(Name, "A");
  EXPECT_TRUE(NoHeight);
  EXPECT_EQ(Type, "Place OutLine");
  EXPECT_EQ(Choices.KindIndex(Type), 0);
}

TEST_F(DefFeatsTest, PlaceSizeAndColumnWidthKept)
{
  // Shared by both dialogs below and kept past their end, so the test can read what each one
  // stored.
  auto Reg = std::make_shared<TGetInfoFromRegistry>();
  Reg->SetKey("Vedidi\\Ra14\\SolidWorks");
  {
    TDefFeats Dialog;
    Dialog.FReg = Reg;
    Dialog.SetUpDefFormForBoardOutline(Lines({"E1"}), false);
    // The answer must be queued before ShowModal, which plays it and returns the matching result.
    Dialogs->Queue(TDialogAnswer::FormAction("Click OK"));
    EXPECT_EQ(Dialog.ShowModal(), mrOk);
    EXPECT_EQ(Dialog.ValueListEditor1.ColWidths(0), 150);
  }
  // Read after the dialog has gone. The default of 0 tells a stored 150 from a missing value.
  EXPECT_EQ(Reg->GetIntegerFromRegistryExt("DefineFeatureFormColOneWidth", 0), 150);
  Reg->SetIntegerInRegistry("DefFeatsLeft", 321);
  Reg->SetIntegerInRegistry("DefFeatsWidth", 300);
  // Chosen to trigger both adjustments: a form 300 wide leaves the grid 260, and a column of 400
  // does not fit into that, so it becomes half the grid, 130.
  Reg->SetIntegerInRegistry("DefineFeatureFormColOneWidth", 400);
  {
    TDefFeats Dialog;
    Dialog.FReg = Reg;
    Dialogs->Queue(TDialogAnswer::FormAction("Click Cancel"));
    EXPECT_EQ(Dialog.ShowModal(), mrCancel);
    EXPECT_EQ(Dialog.Left, 321);
    // A form narrower than the grid narrows the grid; narrower than the column halves it.
    EXPECT_EQ(Dialog.ValueListEditor1.Width, 260);
    EXPECT_EQ(Dialog.ValueListEditor1.ColWidths(0), 130);
    // Changed after ShowModal has returned, yet found in the store below: the place is written
    // when the dialog is destroyed, and cancelling does not prevent it.
    Dialog.Left = 111;
  }
  EXPECT_EQ(Reg->GetIntegerFromRegistryExt("DefFeatsLeft", 0), 111);
  // The adjusted width replaces the 400 that was stored.
  EXPECT_EQ(Reg->GetIntegerFromRegistryExt("DefineFeatureFormColOneWidth", 0), 130);

  // Without a store the dialog says so.
  TDefFeats Orphan;
  // Called directly, so no modal answer has to be queued. With FReg empty the handler must report
  // it and return normally.
  Orphan.FormShow(&Orphan);
  EXPECT_EQ(Dialogs.Sim().ShownTexts(),
            (std::vector<std::string>{"Programmer Error - Reg not assigned"}));
}

} // namespace
