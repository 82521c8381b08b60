// Message boxes and common dialogs through the headless service: defaults, scripts and the record.
#include "platform/ui/Dialogs.h"

#include "platform/ui/sim/DialogSim.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

TEST(DialogDefaults, EachBoxAnswersWithItsDefaultButtonWhenNothingIsScripted)
{
  TDialogSimScope Sim;
  struct Row
  {
    const char* Name;
    // Each call is wrapped so that it runs inside the loop, under the trace that names its row.
    std::function<int()> Show;
    int Expected;
  } Rows[] = {
      {"OK and Cancel", [] { return MessageDlg("q", mtInformation, mbOKCancel); }, mrOk},
      {"Yes and No", [] { return MessageDlg("q", mtConfirmation, mbYesNo); }, mrYes},
      {"Yes, No, Cancel", [] { return MessageDlg("q", mtWarning, mbYesNoCancel); }, mrYes},
      {"Abort, Retry, Ignore", [] { return MessageDlg("q", mtError, mbAbortRetryIgnore); },
       mrAbort},
      {"box OK", [] { return MessageBox("t", "c", MB_OK | MB_ICONERROR); }, IDOK},
      {"box Yes/No", [] { return MessageBox("t", "c", MB_YESNO); }, IDYES},
      {"box Yes/No, second default", [] { return MessageBox("t", "c", MB_YESNO | MB_DEFBUTTON2); },
       IDNO},
      {"box Retry/Cancel", [] { return MessageBox("t", "c", MB_RETRYCANCEL); }, IDRETRY},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Name);
    EXPECT_EQ(R.Show(), R.Expected);
  }
  std::string Folder = "/start";
  // A folder or file dialog has no default pick: unscripted, it counts as cancelled and leaves the
  // caller's folder as it was.
  EXPECT_FALSE(SelectDirectory("Pick", "", Folder));
  EXPECT_EQ(Folder, "/start");
  TOpenDialog Open;
  EXPECT_FALSE(Open.Execute());
  // Eight boxes from the table, the folder dialog and the open dialog: a cancelled dialog is
  // recorded as well.
  EXPECT_EQ(Sim->Shown().size(), 10u);
}

TEST(DialogRecord, BoxesAreRecordedWithCaptionTextTypeAndButtons)
{
  TDialogSimScope Sim;
  // ShowMessage takes no caption, so its box shows this title.
  SetApplicationTitle("Vedidi Designer");
  ShowMessage("Prefix not defined, Rename feature may fail");
  MessageDlg("x.csv exists, do you want to replace it", mtInformation, mbOKCancel);
  MessageBox("Get Text Metric failed", "Error", MB_OK | MB_ICONERROR);
  const auto& S = Sim->Shown();
  // The checks below index the record, so a wrong size has to stop the test here.
  ASSERT_EQ(S.size(), 3u);
  EXPECT_EQ(S[0].Caption, "Vedidi Designer");
  EXPECT_EQ(S[0].Buttons, (TMsgDlgButtons{mbOK}));
  // MessageDlg has no caption argument either; the caption follows from the dialog type.
  EXPECT_EQ(S[1].Caption, "Information");
  EXPECT_EQ(S[1].DlgType, mtInformation);
  EXPECT_EQ(S[1].Buttons, mbOKCancel);
  // The type is derived from the icon flag, so both kinds of call can be compared in one record.
  EXPECT_EQ(S[2].DlgType, mtError);
  EXPECT_EQ(S[2].Caption, "Error");
  EXPECT_EQ(Sim->ShownTexts(),
            (std::vector<std::string>{"Prefix not defined, Rename feature may fail",
                                      "x.csv exists, do you want to replace it",
                                      "Get Text Metric failed"}));
}

TEST(DialogScript, AnswersAreTakenInOrderThenDefaultsResume)
{
  TDialogSimScope Sim;
  // Buttons and picks share one queue, so they must be queued in the order in which the dialogs
  // will open.
  Sim->QueueButton(mrCancel);
  Sim->QueueButton(mrNo);
  Sim->QueuePick("C:\\Parts");
  Sim->QueuePick("/tmp/board.csv");
  EXPECT_EQ(MessageDlg("replace?", mtInformation, mbOKCancel), mrCancel);
  EXPECT_EQ(MessageDlg("copy?", mtInformation, mbYesNo), mrNo);
  std::string Folder;
  EXPECT_TRUE(SelectDirectory("Select Folder", "C:\\", Folder));
  EXPECT_EQ(Folder, "C:\\Parts");
  TOpenDialog Open;
  Open.Title = "Open Cross Reference";
  Open.Filter = "All Files (*.*)|*.*|Csv(*.csv)|*.csv";
  Open.FilterIndex = 2;
  EXPECT_TRUE(Open.Execute());
  EXPECT_EQ(Open.FileName, "/tmp/board.csv");
  // A single pick fills the file list as well as FileName.
  EXPECT_EQ(Open.Files.Count(), 1);
  EXPECT_EQ(Sim->Pending(), 0u);
  // The queue is empty again, so the default button Yes answers.
  EXPECT_EQ(MessageDlg("again", mtInformation, mbYesNo), mrYes);

  // The record starts at 0: two message boxes, the folder dialog at 2 and this open dialog at 3.
  const TShownDialog& D = Sim->Shown()[3];
  EXPECT_EQ(D.Kind, TShownDialog::dkOpen);
  EXPECT_EQ(D.Caption, "Open Cross Reference");
  EXPECT_EQ(D.Filter, "All Files (*.*)|*.*|Csv(*.csv)|*.csv");
  EXPECT_EQ(D.FilterIndex, 2);
  // For a folder dialog the record's text is the starting folder, and the pick is kept apart from
  // it.
  EXPECT_EQ(Sim->Shown()[2].Text, "C:\\");
  EXPECT_EQ(Sim->Shown()[2].ResultText, "C:\\Parts");
}

TEST(DialogScript, CancelAndOkWorkOnFileDialogs)
{
  TDialogSimScope Sim;
  Sim->QueueCancel();
  Sim->QueueButton(mrOk);
  TSaveDialog Save;
  // The name is set before both shows: the first must leave it alone when cancelled, the second
  // must accept it.
  Save.FileName = "keep.csv";
  EXPECT_FALSE(Save.Execute());
  EXPECT_EQ(Save.FileName, "keep.csv");
  EXPECT_TRUE(Save.Execute()); // OK accepts the name the dialog started with
  EXPECT_EQ(Save.FileName, "keep.csv");
  EXPECT_EQ(Sim->Shown()[0].Kind, TShownDialog::dkSave);
}

TEST(DialogScript, AnswersThatDoNotFitTheDialogRaise)
{
  TDialogSimScope Sim;
  // The box has OK and Cancel only, so Yes cannot answer it.
  Sim->QueueButton(mrYes);
  EXPECT_THROW(MessageDlg("q", mtInformation, mbOKCancel), EDialogScriptError);
  Sim->QueuePick("/x");
  EXPECT_THROW(ShowMessage("m"), EDialogScriptError);
  Sim->QueueButton(mrNo);
  std::string F;
  EXPECT_THROW(SelectDirectory("c", "", F), EDialogScriptError);
  // In strict mode an empty queue is an error instead of a reason to use the default button.
  Sim->SetStrict(true);
  EXPECT_THROW(ShowMessage("unscripted"), EDialogScriptError);
}

TEST(DialogScript, ScriptLinesNameButtonsAndPicks)
{
  TDialogSimScope Sim;
  TStringList Lines;
  Lines.SetText("# answers\r\nyes\r\n\r\nCancel\r\nPick C:\\Parts\\x.step\r\nNoToAll\r\n");
  Sim->QueueScript(Lines);
  // The remark and the blank line are skipped, which leaves four answers. "yes" in lower case
  // counts as a button name.
  EXPECT_EQ(Sim->Pending(), 4u);
  EXPECT_EQ(MessageDlg("a", mtConfirmation, mbYesNoCancel), mrYes);
  EXPECT_EQ(MessageDlg("b", mtConfirmation, mbYesNoCancel), mrCancel);
  TOpenDialog Open;
  EXPECT_TRUE(Open.Execute());
  EXPECT_EQ(Open.FileName, "C:\\Parts\\x.step");
  EXPECT_EQ(MessageDlg("c", mtConfirmation, mbYesAllNoAllCancel), mrNoToAll);
  Lines.SetText("Maybe\r\n");
  // An unknown word is refused when the script is queued, before a dialog is shown.
  EXPECT_THROW(Sim->QueueScript(Lines), EDialogScriptError);
}

TEST(DialogInput, TheScriptTypesCancelsOrLeavesTheStartingText)
{
  TDialogSimScope Sim;
  TStringList Lines;
  // These five lines feed the first five input boxes in order; the two boxes after them run
  // without a line and with a queued cancel.
  Lines.SetText("Input 7\r\nInput\r\nCancel\r\nOK\r\ninput  two words \r\n");
  Sim->QueueScript(Lines);
  std::string Value = "3";
  EXPECT_TRUE(InputQuery("Caption", "Prompt", Value));
  EXPECT_EQ(Value, "7");
  EXPECT_TRUE(InputQuery("Caption", "Prompt", Value)); // "Input" alone types an empty text
  EXPECT_EQ(Value, "");
  Value = "kept";
  EXPECT_FALSE(InputQuery("Caption", "Prompt", Value));
  EXPECT_EQ(Value, "kept");
  EXPECT_EQ(InputBox("Caption", "Prompt", "3"), "3"); // OK accepts the starting text
  // The verb is matched in any case and the spaces around the text are cut off, while the one
  // between the words stays.
  EXPECT_EQ(InputBox("Caption", "Prompt", "3"), "two words");
  EXPECT_EQ(InputBox("Caption", "Prompt", "3"), "3"); // nothing scripted: OK with the default
  Sim->QueueCancel();
  EXPECT_EQ(InputBox("Caption", "Prompt", "3"), "3"); // Cancel gives the default too

  const TShownDialog& D = Sim->Shown()[0];
  EXPECT_EQ(D.Kind, TShownDialog::dkInput);
  EXPECT_EQ(D.Caption, "Caption");
  EXPECT_EQ(D.Text, "Prompt");
  EXPECT_EQ(D.InitialText, "3");
  // Three InputQuery and four InputBox calls, cancelled ones included.
  EXPECT_EQ(Sim->Shown().size(), 7u);
  EXPECT_TRUE(Sim->ShownTexts().empty()); // an input box is no message box

  Sim->SetStrict(true);
  EXPECT_THROW(InputBox("Caption", "Prompt", "3"), EDialogScriptError);
  Sim->QueueButton(mrYes);
  EXPECT_THROW(InputBox("Caption", "Prompt", "3"), EDialogScriptError);
  // The answer that did not fit was still taken from the queue, so it cannot spoil a later dialog.
  EXPECT_EQ(Sim->Pending(), 0u);
  // The reverse case: typed text cannot answer a message box.
  Sim->QueueInput("x");
  EXPECT_THROW(ShowMessage("m"), EDialogScriptError);
}

TEST(DialogScope, TheScopeRestoresTheServiceBefore)
{
  // The service is read before the scope opens, because it is what must be back in place once the
  // inner block has ended.
  const auto Before = GetDialogService();
  {
    TDialogSimScope Sim;
    EXPECT_NE(GetDialogService(), Before);
  }
  EXPECT_EQ(GetDialogService(), Before);
}

} // namespace
