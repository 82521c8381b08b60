// Launching the module's commands: name matching, the status bar afterwards, failures, and the
// bodies of this build (status texts, the about box, help, the not-implemented message).
#include "platform/win/Files.h"
#include "tests/entry/EntryFixture.h"

#include <gtest/gtest.h>

namespace
{

// Launches commands by name in the simulated host and checks the result code together with the
// traces left in the status bar, message boxes, Messages panel, help log and clipboard. SetUp
// loads the module and then empties the log, so the recorded events belong to the launches that
// follow. A known command runs its body and the launcher then tidies the status bar, whereas an
// unknown name leaves no trace. AboutBoxTest adds the server record and product version from which
// the about box builds its lines.
class CommandLaunchTest : public TEntryTest
{
protected:
  void SetUp() override
  {
    TEntryTest::SetUp();
    Module = StartModule();
    ASSERT_TRUE(Module);
    Sim.Log().Clear();
  }
  std::shared_ptr<TDoRovezav> Module;
};

TEST_F(CommandLaunchTest, AnyLetterCaseRunsTheSameCommand)
{
  for (const char* Name :
       {"SetSwPartConfigurations", "setswpartconfigurations", "SETSWPARTCONFIGURATIONS"})
  {
    SCOPED_TRACE(Name);
    Sim.Log().Clear();
    EXPECT_EQ(Launch(Name), hrSuccess);
    // Seven writes come first, four that clear fields 0 to 3 and three from the connect status, so
    // index 7 is the command's own text. Clearing the log on each pass keeps that index valid.
    EXPECT_EQ(StatusEvents().at(7), "3=Setting Board PartConfigurations");
  }
}

TEST_F(CommandLaunchTest, AnUnknownNameDoesNothing)
{
  EXPECT_EQ(Launch("NoSuchCommand", "A=1"), hrNotFound);
  EXPECT_TRUE(StatusEvents().empty());
  EXPECT_TRUE(Sim.Messages()->Rows.empty());
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CommandLaunchTest, AfterACommandTheViewUpdatesTheStatusBarOrFieldsOneToThreeAreCleared)
{
  // With no board open there is no view to refresh the bar, so the launcher blanks fields 1 to 3
  // itself. Once a board is added, the view's update is expected exactly once.
  Launch("UtilityCommand");
  EXPECT_EQ(StatusEvents(), (std::vector<std::string>{"1=", "2=", "3="}));
  EXPECT_EQ(Sim.Log().Count("statusbar-update"), 0);
  Sim.addBoard("C:\\B\\Board.PcbDoc");
  Sim.Log().Clear();
  Launch("UtilityCommand");
  EXPECT_EQ(Sim.Log().Count("statusbar-update"), 1);
}

TEST_F(CommandLaunchTest, ABodyThatRaisesGivesTheHostAFailureCode)
{
  // The first line added to the panel raises inside the command body. The launcher has to turn
  // that into a code that differs from both success and not found.
  Sim.Script().FailOn("IMessagesManager.AddMessage", 1, "panel gone");
  const THostResult Result = Launch("CreateSolidWorksAssembly");
  EXPECT_NE(Result, hrSuccess);
  EXPECT_NE(Result, hrNotFound);
  // A depth of zero means that every begun panel update was also ended, even though the body was
  // left by an exception.
  EXPECT_EQ(Sim.Messages()->UpdateDepth, 0);
}

TEST_F(CommandLaunchTest, ExportSolidWorksThreadShowsCommandNotYetImplemented)
{
  EXPECT_EQ(Launch("ExportSolidWorksThread"), hrSuccess);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Command not yet implemented"}));
  EXPECT_TRUE(Sim.Messages()->Rows.empty());
}

TEST_F(CommandLaunchTest, StatusOnlyCommandsShowTheirTextsThenTheLauncherClearsThem)
{
  struct TCase
  {
    const char* Command;
    const char* Field3;
  };
  const TCase Cases[] = {
      {"SetSwPartConfigurations", "Setting Board PartConfigurations"},
      {"ShowMaxHeightViolations", "Setting Max Height Violation Configurations"}};
  for (const auto& C : Cases)
  {
    SCOPED_TRACE(C.Command);
    Sim.Log().Clear();
    EXPECT_EQ(Launch(C.Command), hrSuccess);
    // The first four entries clear the bar, the next three are the connect status, then comes the
    // command's text, and the last three are the launcher's clearing.
    EXPECT_EQ(StatusEvents(),
              (std::vector<std::string>{"0=", "1=", "2=", "3=", "1=SolidWorks Vantori",
                                        "2=Launching/Connecting to SolidWorks",
                                        "3=", std::string("3=") + C.Field3, "1=", "2=", "3="}));
    EXPECT_TRUE(Sim.Messages()->Rows.empty());
  }
}

TEST_F(CommandLaunchTest, ConnectStatusShowsALibraryErrorInABoxAndGoesOn)
{
  // In the sequence of the test above, the fifth write is the product name, right after the four
  // clearing ones. Unlike a body that raises, this error is caught on the way and shown in a box,
  // so the command still returns success and the launcher still clears the fields.
  Sim.Script().FailOn("IGUIManager.StatusBar_SetState", 5, "status bar locked");
  EXPECT_EQ(Launch("ShowMaxHeightViolations"), hrSuccess);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"status bar locked"}));
  EXPECT_EQ(StatusEvents().back(), "3=");
}

class AboutBoxTest : public CommandLaunchTest
{
protected:
  void SetUp() override
  {
    CommandLaunchTest::SetUp();
    // The record holds the date with dashes, while the box is expected to show it with slashes, as
    // 11/06/2014.
    auto Record = Sim.addServerRecord("Ze2014RuzevuvAr14", "11-06-2014", "Version 2.0.1");
    Record->CopyRight = "Copyright Tessarynth";
    Sim.SimClient().ProductVersion = "14.3.12.0";
  }
  std::vector<std::string> ExpectedLines() const
  {
    return {"Extension Details :",
            "Name: Ze2014RuzevuvAr14",
            "Dll: test_entry",
            "Version 2.0.1",
            "Date: 11/06/2014",
            "Copyright Tessarynth",
            "Vedidi Designer: 14.3.12.0",
            "Do you want to copy this to the Windows Clipboard?"};
  }
};

TEST_F(AboutBoxTest, ShowsTheDetailsInOrderAndYesCopiesAllButTheQuestion)
{
  // The answer must be queued before the launch, because the box is shown and answered while the
  // command runs.
  Dialogs.Sim().QueueButton(mrYes);
  EXPECT_EQ(Launch("AboutDoRovezav"), hrSuccess);
  ASSERT_EQ(Dialogs.Sim().Shown().size(), 1u);
  const TShownDialog& Box = Dialogs.Sim().Shown()[0];
  EXPECT_EQ(Box.DlgType, mtConfirmation);
  EXPECT_EQ(Box.Buttons, mbYesNo);
  TStringList Shown;
  Shown.SetText(Box.Text);
  EXPECT_EQ(std::vector<std::string>(Shown.begin(), Shown.end()), ExpectedLines());
  TStringList Copied;
  Copied.SetText(Clipboard().AsText());
  std::vector<std::string> Expected = ExpectedLines();
  // The question is the last line of the box and is the one line left out of the copy.
  Expected.pop_back();
  EXPECT_EQ(std::vector<std::string>(Copied.begin(), Copied.end()), Expected);
}

TEST_F(AboutBoxTest, NoCopiesNothing)
{
  // Text placed beforehand tells a clipboard left alone from one that was emptied.
  Clipboard().SetAsText("before");
  Dialogs.Sim().QueueButton(mrNo);
  EXPECT_EQ(Launch("AboutDoRovezav"), hrSuccess);
  EXPECT_EQ(Clipboard().AsText(), "before");
}

TEST_F(CommandLaunchTest, HelpCommandsOpenTheirFilesBesideTheHostProgramAtTheIntroduction)
{
  const std::string Folder = CreateUniqueTempDir();
  // The help folder is looked up beside the host program, so moving the program's name into a
  // temporary folder lets the test decide which guides exist.
  Application().SetExeName(Folder + "/vedidi.exe");
  ASSERT_TRUE(ForceDirectories(Folder + "/Help"));
  TStringList Content;
  Content.Add("help");
  Content.SaveToFile(Folder + "/Help/ZeZuzizev.iza");

  EXPECT_EQ(Launch("Help"), hrSuccess);
  EXPECT_EQ(LinesOf("help"),
            (std::vector<std::string>{"help\t" + Folder + "/Help\\ZeZuzizev.iza\tIntroduction"}));
  EXPECT_EQ(Launch("GettingStarted"), hrSuccess); // this guide is missing
  // The count covers both launches, so this also shows that the first help command, whose file
  // exists, raised no box.
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind("HTML file does not exist : ", 0), 0u);
  EXPECT_NE(BoxTexts()[0].find("GettingStartedGuide.chm"), std::string::npos);
  DeleteTree(Folder);
}

} // namespace
