// The headless form: a modal show ends with the result the loop set, or with mrCancel when nothing
// closed the form; the form is hidden afterwards, also after an exception.
#include "platform/ui/Forms.h"

#include "platform/ui/sim/DialogSim.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

TEST(FormsTest, ModalShowEndsWithTheResultSetOrCancel)
{
  TForm form;
  form.Caption = "Form";
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_FALSE(form.Visible());

  bool wasShown = false;
  form.OnModalLoop = [&](TForm& aForm)
  {
    wasShown = aForm.Visible() && aForm.Modal();
    aForm.ModalResult = mrOk;
  };
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(wasShown);
  EXPECT_FALSE(form.Modal());

  form.OnModalLoop = [](TForm& aForm) { aForm.Close(); };
  EXPECT_EQ(form.ShowModal(), mrCancel);

  form.OnModalLoop = [](TForm&) { throw std::runtime_error("loop"); };
  EXPECT_THROW(form.ShowModal(), std::runtime_error);
  EXPECT_FALSE(form.Visible());

  form.Show();
  EXPECT_TRUE(form.Visible());
  form.Close();
  EXPECT_FALSE(form.Visible());
}

} // namespace

namespace
{

/// A form with two buttons that records what reached it.
struct TTwoButtonForm : public TForm
{
  TTwoButtonForm()
  {
    Caption = "Link";
    Go.Caption = "Start Export";
    Halt.Caption = "Stop Export";
    Halt.Visible = false;
    Go.OnClick = [this](TObject*)
    {
      Log += "go;";
      Go.Visible = false;
      Halt.Visible = true;
    };
    Halt.OnClick = [this](TObject*)
    {
      Log += "halt;";
      ModalResult = mrOk;
    };
    OnKeyPress = [this](TObject*, char& Key) { Log += "key " + std::to_string(int(Key)) + ";"; };
    AddButton(Go);
    AddButton(Halt);
  }
  TButton Go, Halt;
  std::string Log;
};

TEST(FormsTest, ScriptedClicksAndKeysReachAModalFormWithButtons)
{
  TDialogSimScope Dialogs;
  TStringList Script;
  Script.SetText("Key 27\nClick start export\nClick Stop Export\nOK\n");
  Dialogs->QueueScript(Script);
  TTwoButtonForm Form;
  EXPECT_EQ(Form.ShowModal(), mrOk);
  // Without key preview the key does not reach the form.
  EXPECT_EQ(Form.Log, "go;halt;");
  EXPECT_EQ(Dialogs->Pending(), 1u);

  Form.KeyPreview = true;
  Form.Go.Visible = true;
  Form.Halt.Visible = false;
  Form.Log.clear();
  Script.SetText("Key 27\n");
  TDialogSimScope Fresh;
  Fresh->QueueScript(Script);
  // The script runs dry: the form is closed by the user.
  EXPECT_EQ(Form.ShowModal(), mrCancel);
  EXPECT_EQ(Form.Log, "key 27;");
  ASSERT_EQ(Fresh->Shown().size(), 2u);
  EXPECT_EQ(Fresh->Shown()[0].Kind, TShownDialog::dkForm);
  EXPECT_EQ(Fresh->Shown()[0].Text, "Start Export");

  // A hidden button cannot be clicked; a form action cannot answer a message box.
  Script.SetText("Click Stop Export\n");
  Fresh->QueueScript(Script);
  EXPECT_THROW(Form.ShowModal(), Exception);
  Script.SetText("Key 27\n");
  Fresh->QueueScript(Script);
  EXPECT_THROW(ShowMessage("Hello"), EDialogScriptError);
  Script.SetText("Key NoSuchKey\n");
  EXPECT_THROW(Fresh->QueueScript(Script), EDialogScriptError);
}

/// A dialog form with a group of check boxes, a radio group, a combo box and OK / Cancel.
class TChoiceForm : public TForm
{
public:
  TChoiceForm()
  {
    Kinds.Caption = "Kinds";
    Tracks.Caption = "Tracks";
    Tracks.SetParent(Kinds);
    Tracks.OnClick = [this](TObject*) { Log += Tracks.Checked() ? "on;" : "off;"; };
    Select.Caption = "Select";
    Select.SetParent(Action);
    Delete.Caption = "Delete";
    Delete.SetParent(Action);
    Select.SetChecked(true);
    Layers.Items.SetText("Top\nBottom\n");
    Ok.Caption = "OK";
    Ok.ModalResult = mrOk;
    Ok.OnClick = [this](TObject*) { Log += "ok;"; };
    AddCheckBox(Tracks);
    AddRadioButton(Select);
    AddRadioButton(Delete);
    AddComboBox(Layers);
    AddButton(Ok);
  }
  TGroupBox Kinds, Action;
  TCheckBox Tracks;
  TRadioButton Select, Delete;
  TComboBox Layers{"Layers"};
  TButton Ok;
  std::string Log;
};

TEST(FormsTest, ScriptedTicksChoicesAndRadioClicksReachTheControls)
{
  TDialogSimScope Dialogs;
  TStringList Script;
  Script.SetText("Tick tracks\nTick Tracks\nChoose bottom\nClick Delete\nClick OK\nYes\n");
  Dialogs->QueueScript(Script);
  TChoiceForm Form;
  EXPECT_EQ(Form.ShowModal(), mrOk) << "the button's modal result closes the form";
  EXPECT_EQ(Form.Log, "on;ok;") << "ticking a ticked box changes nothing";
  EXPECT_TRUE(Form.Tracks.Checked());
  EXPECT_EQ(Form.Layers.Text(), "Bottom");
  EXPECT_TRUE(Form.Delete.Checked());
  EXPECT_FALSE(Form.Select.Checked()) << "checking a radio button clears its group";
  EXPECT_EQ(Dialogs->Pending(), 1u);

  // Unticking runs the handler; a box in a hidden group, an item the list lacks and an unknown
  // verb cannot be played.
  Form.Log.clear();
  Form.PlayAction("Untick Tracks");
  EXPECT_EQ(Form.Log, "off;");
  Form.Kinds.Visible = false;
  EXPECT_THROW(Form.PlayAction("Tick Tracks"), Exception);
  EXPECT_THROW(Form.PlayAction("Choose Middle"), Exception);
  EXPECT_THROW(Form.PlayAction("Wiggle Tracks"), Exception);
  // An empty script cancels.
  TDialogSimScope Fresh;
  EXPECT_EQ(Form.ShowModal(), mrCancel);
  ASSERT_EQ(Fresh->Shown().size(), 1u);
  EXPECT_EQ(Fresh->Shown()[0].Kind, TShownDialog::dkForm);
}

} // namespace

namespace
{

TEST(FormsTest, AnExceptionOfAnActionBecomesAnErrorBoxMarkedUnhandledOnlyOnAPanel)
{
  // A button whose handler throws: on a form shown without a modal loop (a docked panel) and on a
  // modal form. Either way the form goes on after the error box.
  TForm Form;
  Form.Caption = "Panel";
  TButton Fail;
  Fail.Caption = "Fail";
  Fail.OnClick = [](TObject*) { throw Exception("no board to update"); };
  Form.AddButton(Fail);

  TDialogSimScope Dialogs;
  Form.Show();
  Form.PlayAction("Click Fail");
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Kind, TShownDialog::dkMessage);
  EXPECT_EQ(Dialogs->Shown()[0].DlgType, mtError);
  EXPECT_EQ(Dialogs->Shown()[0].Text, "no board to update");
  EXPECT_TRUE(Dialogs->Shown()[0].Unhandled);
  Form.Close();

  TDialogSimScope Modal;
  TStringList Script;
  Script.SetText("Click Fail\n");
  Modal->QueueScript(Script);
  EXPECT_EQ(Form.ShowModal(), mrCancel);
  bool Box = false;
  for (const auto& Shown : Modal->Shown())
    if (Shown.Kind == TShownDialog::dkMessage)
    {
      Box = true;
      EXPECT_EQ(Shown.Text, "no board to update");
      EXPECT_FALSE(Shown.Unhandled) << "a modal form's error box is the form's own affair";
    }
  EXPECT_TRUE(Box);
}

} // namespace
