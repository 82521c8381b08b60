// The headless dialog service: scripted or default answers, and a record of every dialog shown.
#include "platform/ui/sim/DialogSim.h"

namespace
{

const char* KindName(TShownDialog::TKind K)
{
  switch (K)
  {
  case TShownDialog::dkMessage:
    return "message box";
  case TShownDialog::dkSelectDirectory:
    return "folder dialog";
  case TShownDialog::dkOpen:
    return "open dialog";
  case TShownDialog::dkSave:
    return "save dialog";
  case TShownDialog::dkForm:
    return "form";
  }
  return "dialog";
}

/// The button that gives R, or false when R is no button's result.
bool ButtonOfResult(TModalResult R, TMsgDlgBtn& B)
{
  for (int I = mbYes; I <= mbClose; ++I)
    if (ModalResultOfButton(static_cast<TMsgDlgBtn>(I)) == R)
    {
      B = static_cast<TMsgDlgBtn>(I);
      return true;
    }
  return false;
}

struct TNamedButton
{
  const char* Name;
  TModalResult Result;
};

const TNamedButton ScriptButtons[] = {
    {"Yes", mrYes},           {"No", mrNo},         {"OK", mrOk},    {"Abort", mrAbort},
    {"Retry", mrRetry},       {"Ignore", mrIgnore}, {"All", mrAll},  {"NoToAll", mrNoToAll},
    {"YesToAll", mrYesToAll}, {"Close", mrClose},   {"Help", mrHelp}};

} // namespace

TModalResult TDialogSim::DefaultButton(TMsgDlgButtons Buttons)
{
  if (Buttons.Contains(mbOK))
    return mrOk;
  if (Buttons.Contains(mbYes))
    return mrYes;
  for (int I = mbYes; I <= mbClose; ++I)
    if (Buttons.Contains(static_cast<TMsgDlgBtn>(I)))
      return ModalResultOfButton(static_cast<TMsgDlgBtn>(I));
  return mrCancel;
}

void TDialogSim::Show(TShownDialog& Dialog)
{
  // A form takes the next scripted click or key; anything else (or nothing) closes it.
  if (Dialog.Kind == TShownDialog::dkForm)
  {
    Dialog.ResultText.clear();
    if (!FScript.empty() && FScript.front().Kind == TDialogAnswer::akFormAction)
    {
      Dialog.ResultText = FScript.front().Text;
      FScript.pop_front();
    }
    FShown.push_back(Dialog);
    return;
  }
  if (!FScript.empty() && FScript.front().Kind == TDialogAnswer::akFormAction)
    throw EDialogScriptError(
        "The form action \"" + FScript.front().Text + "\" was scripted for the " +
        KindName(Dialog.Kind) + " \"" +
        (Dialog.Kind == TShownDialog::dkMessage ? Dialog.Text : Dialog.Caption) + "\"");
  if (FScript.empty())
  {
    if (FStrict)
      throw EDialogScriptError(
          std::string("No scripted answer for the ") + KindName(Dialog.Kind) + " \"" +
          (Dialog.Kind == TShownDialog::dkMessage ? Dialog.Text : Dialog.Caption) + "\"");
    Dialog.Result =
        Dialog.DefaultResult != mrNone ? Dialog.DefaultResult : DefaultButton(Dialog.Buttons);
    if (Dialog.Kind != TShownDialog::dkMessage)
    {
      Dialog.Result = mrCancel; // a file or folder dialog left alone is cancelled
    }
    FShown.push_back(Dialog);
    return;
  }
  const TDialogAnswer A = FScript.front();
  FScript.pop_front();
  const std::string What = std::string(KindName(Dialog.Kind)) + " \"" +
                           (Dialog.Kind == TShownDialog::dkMessage ? Dialog.Text : Dialog.Caption) +
                           "\"";
  if (Dialog.Kind == TShownDialog::dkMessage)
  {
    if (A.Kind == TDialogAnswer::akPick)
      throw EDialogScriptError("A pick was scripted for the " + What);
    const TModalResult R = A.Kind == TDialogAnswer::akCancel ? mrCancel : A.Button;
    TMsgDlgButtons Offered = Dialog.Buttons;
    TMsgDlgBtn B;
    if (!ButtonOfResult(R, B) || !Offered.Contains(B))
      throw EDialogScriptError("The scripted button " + std::to_string(R) +
                               " is not offered by the " + What);
    Dialog.Result = R;
  }
  else if (A.Kind == TDialogAnswer::akPick)
  {
    Dialog.Result = mrOk;
    Dialog.ResultText = A.Text;
  }
  else if (A.Kind == TDialogAnswer::akCancel || A.Button == mrCancel)
  {
    Dialog.Result = mrCancel;
  }
  else if (A.Button == mrOk)
  {
    // OK without a pick accepts what the dialog started with
    Dialog.Result = mrOk;
    Dialog.ResultText =
        Dialog.Kind == TShownDialog::dkSelectDirectory ? Dialog.InitialDir : Dialog.InitialFileName;
  }
  else
  {
    throw EDialogScriptError("The scripted button " + std::to_string(A.Button) +
                             " does not fit the " + What);
  }
  FShown.push_back(Dialog);
}

void TDialogSim::QueueScript(const TStringList& Lines)
{
  for (int I = 0; I < Lines.Count(); ++I)
  {
    const std::string L = Trim(Lines[I]);
    if (L.empty() || L[0] == '#')
      continue;
    if (SameText(L, "Cancel"))
    {
      QueueCancel();
      continue;
    }
    if (SameText(L.substr(0, 5), "Pick "))
    {
      QueuePick(Trim(L.substr(5)));
      continue;
    }
    bool IsFormAction = false;
    for (const char* Verb : {"Click ", "Tick ", "Untick ", "Choose "})
    {
      const std::string V = Verb;
      if (!IsFormAction && SameText(L.substr(0, V.size()), V))
      {
        Queue(TDialogAnswer::FormAction(V + Trim(L.substr(V.size()))));
        IsFormAction = true;
      }
    }
    if (IsFormAction)
      continue;
    if (SameText(L.substr(0, 4), "Key "))
    {
      int32_t Code = -1;
      if (!TryStrToInt(Trim(L.substr(4)), Code) || Code < 0 || Code > 255)
        throw EDialogScriptError("Bad key code in script line " + std::to_string(I + 1) + ": " + L);
      Queue(TDialogAnswer::FormAction("Key " + std::to_string(Code)));
      continue;
    }
    bool Found = false;
    for (const TNamedButton& N : ScriptButtons)
      if (SameText(L, N.Name))
      {
        QueueButton(N.Result);
        Found = true;
        break;
      }
    if (!Found)
      throw EDialogScriptError("Unknown dialog answer in script line " + std::to_string(I + 1) +
                               ": " + L);
  }
}

std::vector<std::string> TDialogSim::ShownTexts() const
{
  std::vector<std::string> R;
  for (const TShownDialog& D : FShown)
    if (D.Kind == TShownDialog::dkMessage)
      R.push_back(D.Text);
  return R;
}

TDialogSimScope::TDialogSimScope() : FSim(std::make_shared<TDialogSim>())
{
  FPrevious = ExchangeDialogService(FSim);
}

TDialogSimScope::~TDialogSimScope()
{
  ExchangeDialogService(FPrevious);
}
