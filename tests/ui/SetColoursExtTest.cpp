// The designator colour dialog on the example board: prefixes with their stored or default
// colours, the colour dialog on a row, OK and Cancel, "Default Colors", the colour column's width
// and the help file.
#include "ui/SetColoursExt.h"

#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

namespace
{

// Runs the colour dialog against the example board and a test registry. A test stores a ColourList
// if it needs one, builds the dialog with its queued actions, shows it modally and then compares
// the grid with the stored list. The grid can still be read after the dialog has closed, which is
// how the tests tell what was shown from what was written.
class SetColoursTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  }
  /// The dialog as the command opens it, the user's actions queued.
  std::unique_ptr<TSetColours> Dialog(const std::vector<std::string>& aActions)
  {
    // The registry is handed over before PopulateDesList fills the rows. A test that needs a
    // stored ColourList writes it before calling this method.
    auto dialog = std::make_unique<TSetColours>();
    dialog->FHelpFilename = "Help\\ZeZuzizev.iza";
    dialog->FHelpTopic = "Setting_Colors";
    dialog->FReg = GlobalReg;
    dialog->PopulateDesList();
    TStringList script;
    for (const std::string& line : aActions)
      script.Add(line);
    // Nothing runs yet: the lines are played once the dialog is shown modally, so a script has to
    // end with the action that closes it.
    Dialogs->QueueScript(script);
    return dialog;
  }
  // Joins column 0 and column 1 as "R=clLime", the form the entries of the stored list have, so
  // both can be compared by eye.
  static std::vector<std::string> Rows(const TSetColours& aDialog)
  {
    std::vector<std::string> rows;
    for (int row = 0; row < aDialog.ColourGrid.RowCount(); ++row)
      rows.push_back(aDialog.ColourGrid.Cells(0, row) + "=" + aDialog.ColourGrid.Cells(1, row));
    return rows;
  }
  std::string Stored() { return GlobalReg->GetStringFromRegistry("ColourList"); }
};

TEST_F(SetColoursTest, EachBoardPrefixShowsItsStoredOrDefaultColourAndOkKeepsOnlyThose)
{
  auto dialog = Dialog({"Click OK"});
  dialog->ShowModal();
  // The rows come in the order U, R, C and are not sorted by letter.
  EXPECT_EQ(Rows(*dialog), (std::vector<std::string>{"U=clBlack", "R=clLime", "C=clAqua"}));
  EXPECT_EQ(dialog->ColourGrid.CellColour(1, 1), clLime) << "a colour cell is painted its colour";
  EXPECT_EQ(dialog->ColourGrid.Height, 14 * 15);
  EXPECT_EQ(dialog->Caption, "Colour Settings");
  EXPECT_EQ(dialog->ColourGrid.Hint, "Double-Click to edit...");
  EXPECT_TRUE(dialog->OKBtn.Default);

  // A stored colour wins; prefixes the board does not use are dropped by OK.
  GlobalReg->SetStringInRegistry("ColourList", "R=clNavy,Z=clTeal");
  auto stored = Dialog({"Click OK"});
  EXPECT_EQ(stored->ShowModal(), mrOk);
  // R keeps the stored clNavy and Z goes, while U and C, which the stored list lacked, are written
  // with their default colours.
  EXPECT_EQ(Stored(), "U=clBlack,R=clNavy,C=clAqua");
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("SetColoursWidth"), stored->Width)
      << "OK keeps the window place";
}

TEST_F(SetColoursTest, TheColourDialogEditsARowAndCancelKeepsTheStoredList)
{
  // U holds a text that cannot be read as a colour, for the check of the starting colour below.
  GlobalReg->SetStringInRegistry("ColourList", "R=clNavy,U=not a colour");
  auto cancelled = Dialog({"DoubleClick ColourGrid > R", "Colour clYellow", "Click Cancel"});
  EXPECT_EQ(cancelled->ShowModal(), mrCancel);
  // The pick did reach the grid; Cancel only keeps it from the registry.
  EXPECT_EQ(cancelled->ColourGrid.Cells(1, 1), "clYellow");
  EXPECT_EQ(Stored(), "R=clNavy,U=not a colour");

  // Without this the record would still hold the colour dialog of the cancelled run and starts
  // would have three entries instead of two.
  Dialogs->ClearRecord();
  // Space on the selected row opens the same colour dialog as a double click. The "Colour" line
  // after each opening answers it.
  auto edited = Dialog({"Select ColourGrid > U", "Key Space", "Colour $00112233",
                        "DoubleClick ColourGrid > R", "Colour clYellow", "Click OK"});
  edited->ShowModal();
  EXPECT_EQ(Stored(), "U=$00112233,R=clYellow,C=clAqua");
  std::vector<std::string> starts;
  for (const TShownDialog& shown : Dialogs->Shown())
    if (shown.Kind == TShownDialog::dkColour)
      starts.push_back(shown.Text);
  // R starts from clNavy, not from the clYellow picked in the cancelled run, because the second
  // dialog was filled from the stored list.
  EXPECT_EQ(starts, (std::vector<std::string>{"clGreen", "clNavy"}))
      << "a text that is no colour starts the dialog from green";
}

TEST_F(SetColoursTest, DefaultColorsAfterTheWarningShowsTheTenDefaultPrefixes)
{
  GlobalReg->SetStringInRegistry("ColourList", "R=clNavy");
  // The plain "Cancel" answers the warning box; "Click Cancel" then closes the dialog itself.
  auto refused = Dialog({"Click Default Colors", "Cancel", "Click Cancel"});
  refused->ShowModal();
  EXPECT_EQ(Rows(*refused).size(), 3u);
  EXPECT_EQ(Stored(), "R=clNavy");

  auto dialog = Dialog({"Click Default Colors", "OK", "Click OK"});
  dialog->ShowModal();
  EXPECT_EQ(BoxTexts().back(), "Previous Color Settings will be discarded");
  // The whole default list is stored, with prefixes such as D and X that the board does not use,
  // whereas a plain OK keeps to the board's three.
  EXPECT_EQ(Stored(), "C=clAqua,D=clFuchsia,I=clBlack,J=clPurple,P=clOlive,Q=clGray,R=clLime,"
                      "S=clBlue,U=clBlack,X=clRed");

  // The defaults are only shown until OK: Cancel keeps the stored list.
  GlobalReg->SetStringInRegistry("ColourList", "R=clNavy");
  auto cancelled = Dialog({"Click Default Colors", "OK", "Click Cancel"});
  cancelled->ShowModal();
  EXPECT_EQ(Rows(*cancelled).size(), 10u);
  EXPECT_EQ(Stored(), "R=clNavy");
}

TEST_F(SetColoursTest, TwelveRowsNarrowTheColourColumnByAScrollBar)
{
  TSetColours dialog;
  // The list is filled by hand here, so neither the registry nor the board decides the number of
  // rows.
  dialog.ColourGrid.Width = 124;
  // The counts on both sides of the limit: 11 rows leave the colour column at 64, 12 rows reduce
  // it to 64 - 17 = 47.
  for (int count : {11, 12})
  {
    // The same dialog serves both counts; without clearing, the second pass would add to the first
    // one's 11 entries.
    dialog.FList.Clear();
    for (int n = 0; n < count; ++n)
      dialog.FList.Add(std::string(1, static_cast<char>('A' + n)) + "=clRed");
    dialog.SetUpColourGrid();
    EXPECT_EQ(dialog.ColourGrid.RowCount(), count);
    EXPECT_EQ(dialog.ColourGrid.ColWidths(1), count == 11 ? 64 : 64 - 17) << count;
  }
}

TEST_F(SetColoursTest, ABoardWithoutComponentsWritesNoEmptyEntry)
{
  // Replaces the fixture's board by one that has no components and so gives no prefixes.
  ASSERT_TRUE(OpenBoardText(Sim, R"({"format": "vedidi-board", "units": "mil"})"));
  auto dialog = Dialog({"Click OK"});
  dialog->ShowModal();
  // The grid keeps one blank row even with no prefix to show; written as it stands, that row would
  // become a lone "=".
  EXPECT_EQ(dialog->ColourGrid.RowCount(), 1);
  // Reading the text gives "" for the empty list, so the entry's existence is checked separately.
  EXPECT_TRUE(GlobalReg->EntryExists("ColourList"));
  EXPECT_EQ(Stored(), "");
}

TEST_F(SetColoursTest, HelpWithoutItsFileSaysWhereItLooked)
{
  // The plain "OK" closes the message box, after which the dialog is still open and needs its own
  // Cancel.
  auto dialog = Dialog({"Click Help", "OK", "Click Cancel"});
  dialog->ShowModal();
  ASSERT_FALSE(BoxTexts().empty());
  // rfind with start position 0 can match at the beginning alone, so this tests the prefix of the
  // message.
  EXPECT_EQ(BoxTexts().back().rfind("Help file does not exist ", 0), 0u) << BoxTexts().back();
  EXPECT_NE(BoxTexts().back().find("Help\\ZeZuzizev.iza"), std::string::npos);
}

} // namespace
