// The dialog bodies of the command unit: the preferences and colour dialogs over the shared store,
// and the Messages-panel line that opens a text file.
#include "core/entry/UtilityCommands.h"

#include "tests/core/entry/EntryFixture.h"
#include "tests/support/BoardText.h"

#include <gtest/gtest.h>

namespace
{

class UtilityCommandsTest : public TEntryTest
{
protected:
  void Queue(const std::vector<std::string>& aActions)
  {
    TStringList script;
    for (const std::string& line : aActions)
      script.Add(line);
    Dialogs->QueueScript(script);
  }
  /// The captions of the forms that asked for the user's actions, each once in a row.
  std::vector<std::string> FormCaptions()
  {
    std::vector<std::string> captions;
    for (const TShownDialog& shown : Dialogs->Shown())
      if (shown.Kind == TShownDialog::dkForm &&
          (captions.empty() || captions.back() != shown.Caption))
        captions.push_back(shown.Caption);
    return captions;
  }
};

TEST_F(UtilityCommandsTest, PreferencesWriteTheSharedStoreAndTheirColorsButtonOpensTheColourDialog)
{
  auto Module = StartModule();
  ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  Queue({"Tick Clear Messages Panel", "Select jvstvSettingsCategories > Auto Parts",
         "Reveal btnColors", "Click btnColors", "DoubleClick ColourGrid > R", "Colour clNavy",
         "Click OK", "Click OK"});
  EXPECT_EQ(Launch("DoRovezavPrefs"), hrSuccess);
  EXPECT_EQ(FormCaptions(),
            (std::vector<std::string>{"Preferences", "Colour Settings", "Preferences"}));
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("ClearMessagePanel"));
  EXPECT_TRUE(GlobalReg->EntryExists("SetColoursWidth"))
      << "the colour dialog's OK keeps its place";
  // The preferences' own grid takes the list the colour dialog stored, and its OK keeps it.
  EXPECT_EQ(GlobalReg->GetStringFromRegistry("ColourList"), "U=clBlack,R=clNavy,C=clAqua");
  EXPECT_TRUE(Sim.Messages()->Rows.empty());
}

TEST_F(UtilityCommandsTest, TheColourDialogShowsTheCurrentBoardsPrefixes)
{
  ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  Queue({"Click OK"});
  RunColourSettings();
  EXPECT_EQ(GlobalReg->GetStringFromRegistry("ColourList"), "U=clBlack,R=clLime,C=clAqua");
}

TEST_F(UtilityCommandsTest, ATextFileLineOpensTheFileOnDoubleClick)
{
  // Without a board the line still comes, after the link object's own report.
  ShowTextFileMessage("C:\\x.xrf");
  std::vector<std::string> Texts;
  for (const auto& R : Sim.Messages()->Rows)
    Texts.push_back(R.MessageText);
  EXPECT_EQ(Texts, (std::vector<std::string>{"Failed to assign Board", "Double click to display"}));

  Sim.Messages()->Rows.clear();
  ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  ShowTextFileMessage("C:\\Designs\\Rectangular.xrf");
  ASSERT_EQ(Sim.Messages()->Rows.size(), 1u);
  const TSimMessageRow& Row = Sim.Messages()->Rows[0];
  EXPECT_EQ(Row.MessageText, "Double click to display");
  EXPECT_EQ(Row.MessageClass, "");
  EXPECT_EQ(Row.MessageSource, "C:\\Designs\\Rectangular.xrf");
  EXPECT_EQ(Row.ImageIndex, 12);
  EXPECT_EQ(Row.CallBackProcess, "Client:Navigate");
  EXPECT_EQ(Row.CallBackParameters, "Mode=Go|Address=C:\\Designs\\Rectangular.xrf");
}

} // namespace
