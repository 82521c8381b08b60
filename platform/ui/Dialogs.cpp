// Message boxes and common dialogs: each builds the record of what is shown and asks the dialog
// service.
#include "platform/ui/Dialogs.h"

#include "platform/ui/DialogService.h"

namespace
{

// Turns calls for message boxes, input boxes, folder browsing and file dialogs into a
// TShownDialog, passes it to ShowDialog and reads the answer back from the same record. Message
// boxes share ShowBox and file dialogs share ExecuteFileDialog, while the input and folder
// functions fill their own record. An EDialogScriptError from ShowDialog passes through to the
// caller before any answer is copied out. The application title is the only state kept between
// calls.
std::string& TitleSlot()
{
  static std::string Title = "Vedidi Designer";
  return Title;
}

std::string CaptionOf(TMsgDlgType T)
{
  switch (T)
  {
  case mtWarning:
    return "Warning";
  case mtError:
    return "Error";
  case mtInformation:
    return "Information";
  case mtConfirmation:
    return "Confirm";
  default:
    // mtCustom lands here and takes the title in force at the time of the call.
    return ApplicationTitle();
  }
}

/// The button a box selects when nobody presses one: OK when offered, else Yes, else the first it
/// has.
TModalResult DefaultOf(TMsgDlgButtons Buttons)
{
  if (Buttons.Contains(mbOK))
    return mrOk;
  if (Buttons.Contains(mbYes))
    return mrYes;
  // The search follows the declaration order of TMsgDlgBtn, not the order the caller listed:
  // {mbRetry, mbCancel} gives mrCancel, because mbCancel is declared before mbRetry.
  for (int B = mbYes; B <= mbClose; ++B)
    if (Buttons.Contains(static_cast<TMsgDlgBtn>(B)))
      return ModalResultOfButton(static_cast<TMsgDlgBtn>(B));
  // Reached only when the set is empty.
  return mrCancel;
}

TModalResult ShowBox(const std::string& Caption, const std::string& Text, TMsgDlgType Type,
                     TMsgDlgButtons Buttons, TModalResult Default, bool Unhandled = false)
{
  TShownDialog D;
  D.Unhandled = Unhandled;
  D.Kind = TShownDialog::dkMessage;
  D.Caption = Caption;
  D.Text = Text;
  D.DlgType = Type;
  D.Buttons = Buttons;
  D.DefaultResult = Default;
  ShowDialog(D);
  return D.Result;
}

} // namespace

TModalResult ModalResultOfButton(TMsgDlgBtn B)
{
  switch (B)
  {
  case mbYes:
    return mrYes;
  case mbNo:
    return mrNo;
  case mbOK:
    return mrOk;
  case mbCancel:
    return mrCancel;
  case mbAbort:
    return mrAbort;
  case mbRetry:
    return mrRetry;
  case mbIgnore:
    return mrIgnore;
  case mbAll:
    return mrAll;
  case mbNoToAll:
    return mrNoToAll;
  case mbYesToAll:
    return mrYesToAll;
  case mbHelp:
    return mrHelp;
  case mbClose:
    return mrClose;
  }
  return mrNone;
}

std::string ButtonCaption(TMsgDlgBtn B)
{
  // Indexed by the enumerator's value, so the order must match TMsgDlgBtn: mbNoToAll is 8 and
  // picks "No to All". A button added to the enum needs its caption at the same position.
  static const char* const Captions[] = {"Yes",       "No",         "OK",     "Cancel",
                                         "Abort",     "Retry",      "Ignore", "All",
                                         "No to All", "Yes to All", "Help",   "Close"};
  return Captions[static_cast<int>(B)];
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        int /*HelpCtx*/)
{
  return ShowBox(CaptionOf(DlgType), Msg, DlgType, Buttons, DefaultOf(Buttons));
}

void ShowUnhandledActionError(const std::string& Msg)
{
  ShowBox(CaptionOf(mtError), Msg, mtError, TMsgDlgButtons{mbOK}, mrOk, true);
}

void ShowMessage(const std::string& Msg)
{
  ShowBox(ApplicationTitle(), Msg, mtCustom, TMsgDlgButtons{mbOK}, mrOk);
}

void ShowMessageFmt(const std::string& Fmt, std::initializer_list<TFormatArg> Args)
{
  ShowMessage(Format(Fmt, Args));
}

int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags)
{
  TMsgDlgButtons Buttons;
  TModalResult First = mrOk, Second = mrOk;
  // The low four bits hold one number, not separate flags, so they are compared as a whole:
  // MB_YESNO is 4.
  switch (Flags & 0xF)
  {
  case MB_OKCANCEL:
    Buttons = {mbOK, mbCancel};
    First = mrOk;
    Second = mrCancel;
    break;
  case MB_ABORTRETRYIGNORE:
    Buttons = {mbAbort, mbRetry, mbIgnore};
    First = mrAbort;
    Second = mrRetry;
    break;
  case MB_YESNOCANCEL:
    Buttons = {mbYes, mbNo, mbCancel};
    First = mrYes;
    Second = mrNo;
    break;
  case MB_YESNO:
    Buttons = {mbYes, mbNo};
    First = mrYes;
    Second = mrNo;
    break;
  case MB_RETRYCANCEL:
    Buttons = {mbRetry, mbCancel};
    First = mrRetry;
    Second = mrCancel;
    break;
  // Takes MB_OK as well as values without a case. With one button, First and Second are equal and
  // MB_DEFBUTTON2 changes nothing.
  default:
    Buttons = {mbOK};
    First = Second = mrOk;
    break;
  }
  TMsgDlgType Type = mtCustom;
  switch (Flags & 0xF0)
  {
  case MB_ICONERROR:
    Type = mtError;
    break;
  case MB_ICONQUESTION:
    Type = mtConfirmation;
    break;
  case MB_ICONWARNING:
    Type = mtWarning;
    break;
  case MB_ICONINFORMATION:
    Type = mtInformation;
    break;
  default:
    break;
  }
  // Flags 0x124, for example, splits into MB_YESNO, MB_ICONQUESTION and MB_DEFBUTTON2: a Yes/No
  // box of type mtConfirmation whose default is mrNo.
  const TModalResult Default = (Flags & MB_DEFBUTTON2) ? Second : First;
  // The result needs no translation, because mrOk to mrNo have the same numbers, 1 to 7, as IDOK
  // to IDNO.
  return ShowBox(Caption, Text, Type, Buttons, Default);
}

std::string ApplicationTitle()
{
  return TitleSlot();
}

void SetApplicationTitle(const std::string& Title)
{
  TitleSlot() = Title;
}

bool InputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value)
{
  TShownDialog D;
  D.Kind = TShownDialog::dkInput;
  D.Caption = Caption;
  D.Text = Prompt;
  D.InitialText = Value;
  D.Buttons = {mbOK, mbCancel};
  D.DefaultResult = mrOk;
  ShowDialog(D);
  // Value is written only after this test, so any answer other than mrOk leaves the caller's text
  // alone.
  if (D.Result != mrOk)
    return false;
  Value = D.ResultText;
  return true;
}

std::string InputBox(const std::string& Caption, const std::string& Prompt,
                     const std::string& Default)
{
  std::string Value = Default;
  return InputQuery(Caption, Prompt, Value) ? Value : Default;
}

bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory,
                     bool /*NewStyle*/)
{
  TShownDialog D;
  D.Kind = TShownDialog::dkSelectDirectory;
  D.Caption = Caption;
  D.Text = Root;
  D.InitialDir = Directory;
  D.Buttons = {mbOK, mbCancel};
  // The default is Cancel here, where InputQuery uses OK: a default answer accepts a starting text
  // but picks no folder.
  D.DefaultResult = mrCancel;
  ShowDialog(D);
  if (D.Result != mrOk)
    return false;
  Directory = D.ResultText;
  return true;
}

namespace
{

// Serves both file dialogs, since TSaveDialog derives from TOpenDialog; only Kind tells the
// service which one is shown.
bool ExecuteFileDialog(TOpenDialog& Dlg, TShownDialog::TKind Kind)
{
  TShownDialog D;
  D.Kind = Kind;
  D.Caption = Dlg.Title;
  D.Filter = Dlg.Filter;
  D.FilterIndex = Dlg.FilterIndex;
  D.InitialDir = Dlg.InitialDir;
  D.InitialFileName = Dlg.FileName;
  D.Buttons = {mbOK, mbCancel};
  D.DefaultResult = mrCancel;
  ShowDialog(D);
  if (D.Result != mrOk)
    return false;
  Dlg.FileName = D.ResultText;
  // Clearing first leaves Files with just the latest pick when the same dialog object is executed
  // again. After a cancel, FileName and Files keep their earlier contents.
  Dlg.Files.Clear();
  Dlg.Files.Add(D.ResultText);
  return true;
}

} // namespace

bool TOpenDialog::Execute()
{
  return ExecuteFileDialog(*this, TShownDialog::dkOpen);
}

bool TSaveDialog::Execute()
{
  return ExecuteFileDialog(*this, TShownDialog::dkSave);
}
