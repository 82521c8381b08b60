// "EditXrefFile": the footprint editor prepared from the settings and the current board, and
// shown without ever reaching SolidWorks.
#include "core/entry/UtilityCommands.h"

#include "platform/cad/sim/SimSldWorks.h"
#include "platform/host/Application.h"
#include "platform/rtl/PathUtils.h"
#include "tests/core/entry/EntryFixture.h"
#include "tests/support/BoardText.h"
#include "ui/VedidiPartXrefWithConfigs.h"

namespace
{

class UtilityCommandsTest : public TEntryTest
{
protected:
  void OpenExampleBoard()
  {
    ASSERT_NE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")), nullptr);
  }
};

TEST_F(UtilityCommandsTest, PrepareXrefEditorTakesTheSettingsAndTheBoardsFootprints)
{
  OpenExampleBoard();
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
  OpenExampleBoard();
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

} // namespace
