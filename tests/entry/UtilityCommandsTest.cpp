// The dialog bodies of the command unit: the preferences and colour dialogs over the shared store,
// the Messages-panel line that opens a text file, "EditXrefFile" (the footprint editor prepared
// from the settings and the board, shown without ever reaching SolidWorks) and "InvokePcbTools":
// the PCB Tools window over the running CAD program, the session ended however the command ends,
// the reports shown.
#include "entry/UtilityCommands.h"

#include "platform/cad/sim/SimSldWorks.h"
#include "platform/host/Application.h"
#include "platform/rtl/PathUtils.h"
#include "tests/entry/EntryFixture.h"
#include "tests/support/BoardText.h"
#include "ui/VedidiPartXrefWithConfigs.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST_F(UtilityCommandsTest, PrepareXrefEditorTakesTheSettingsAndTheBoardsFootprints)
{
  ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  GlobalReg->SetStringInRegistry("FootprintXrefFile", "C:\\Designs\\parts.xrf");
  TXrefWithConfigs editor;
  editor.FReg = GlobalReg;
  PrepareXrefEditor(editor);
  EXPECT_EQ(editor.FPartExt, ".sldprt");
  EXPECT_EQ(editor.FAssyExt, ".sldasm");
  EXPECT_EQ(editor.FPartXrefExt, ".xrf");
  EXPECT_EQ(editor.FXrefHelpTopic, "Using_Cross_Reference_Files");
  EXPECT_EQ(editor.FHelpFilename,
            IncludeTrailingPathDelimiter(ExtractFilePath(Application().GetExeName())) +
                "Help\\ZeZuzizev.iza");
  EXPECT_EQ(editor.FFootprintHolder.Text(), "SOIC8\r\n0805\r\nRADIAL-5MM\r\n");
  EXPECT_EQ(editor.FPartXrefLibFilename, "C:\\Designs\\parts.xrf");
  EXPECT_FALSE(editor.fConnectToSw);
}

TEST_F(UtilityCommandsTest, EditXrefFileShowsTheEditorAndNeverConnects)
{
  ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  auto server = std::make_shared<TSimSwServer>();
  const auto running = server->Start();
  ExchangeSwServer(server);
  Dialogs->QueueScript(
      []
      {
        TStringList script;
        script.Add("Click Cancel");
        return script;
      }());
  RunEditXrefFile();
  EXPECT_TRUE(running->CallLog.Log().empty());
  bool shown = false;
  for (const TShownDialog& dialog : Dialogs->Shown())
    shown |= dialog.Kind == TShownDialog::dkForm && dialog.View.find("SOIC8") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_TRUE(BoxTexts().empty());
}

class InvokePcbToolsTest : public TEntryTest
{
protected:
  void SetUp() override
  {
    TEntryTest::SetUp();
    Sim.addBoard("C:\\Work\\Main.PcbDoc");
    StartModule();
  }
  bool MessagesHold(const std::string& aText) const
  {
    const auto& Rows = Sim.Messages()->Rows;
    return std::any_of(Rows.begin(), Rows.end(),
                       [&](const TSimMessageRow& Row)
                       { return Row.MessageText.find(aText) != std::string::npos; });
  }
  std::vector<const TShownDialog*> Forms()
  {
    std::vector<const TShownDialog*> List;
    for (const TShownDialog& Shown : Dialogs.Sim().Shown())
      if (Shown.Kind == TShownDialog::dkForm)
        List.push_back(&Shown);
    return List;
  }
};

TEST_F(InvokePcbToolsTest, WithoutTheCadProgramNoWindowAndTheReportsShown)
{
  ASSERT_EQ(Launch("InvokePcbTools"), hrSuccess);
  EXPECT_TRUE(Forms().empty());
  EXPECT_TRUE(MessagesHold("Failed to connect to SolidWorks (Running or New): "));
  EXPECT_FALSE(MessagesHold("is not available in this build"));
}

TEST_F(InvokePcbToolsTest, WindowOverTheRunningProgramAndTheUsersPreferenceBack)
{
  auto Server = std::make_shared<TSimSwServer>();
  ExchangeSwServer(Server);
  const auto Session = Server->Start();
  Session->Visible = true;
  Session->UserControl = true;
  Session->SetUserPreferenceToggle(swSketchCreateSketchOnNewPart, true);
  Dialogs->QueueButton(mrOk);
  Dialogs->Queue(TDialogAnswer::FormAction("Show"));

  ASSERT_EQ(Launch("InvokePcbTools"), hrSuccess);
  // No document open: the box, then the window with its command's caption, closed by the user.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"A Part or Assembly must be open"}));
  const auto Shown = Forms();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0]->Caption, "PCB Tools");
  EXPECT_NE(Shown[0]->View.find("TButton AssignPcbOutlineFeatureButton \"Assign PCB Outline\" "
                                "(disabled)"),
            std::string::npos)
      << Shown[0]->View;
  EXPECT_EQ(Dialogs.Sim().Views().size(), 1u);
  // The session ended: the user's preference is back and the program is no longer held busy.
  EXPECT_TRUE(Session->GetUserPreferenceToggle(swSketchCreateSketchOnNewPart));
  EXPECT_FALSE(Session->GetCommandInProgress());
  EXPECT_TRUE(Server->Running);
  EXPECT_TRUE(MessagesHold("Create Sketch On New Part restored to On"));
  EXPECT_TRUE(MessagesHold("SolidWorks Version : "));
}

} // namespace
