// The headless dialog service: scripted or default answers, and a record of every dialog shown.
#include "platform/ui/sim/DialogSim.h"

#include "platform/ui/Keys.h"

namespace
{

// Answers dialogs without a screen by matching each one against the front of a queue of scripted
// answers. QueueScript turns text lines into typed answers; Show then offers the dialog to
// ShowScriptedView and, if that declines the kind, to ShowMessageOrFileDialog. The outcome is
// written into the caller's dialog, and a copy goes into the record, except for message pumps.
// Answers are taken strictly in order, so one that a form, list or pump does not take stays at the
// front for the next dialog.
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
  case TShownDialog::dkColour:
    return "colour dialog";
  case TShownDialog::dkDropDown:
    return "list";
  case TShownDialog::dkPanel:
    return "panel";
  case TShownDialog::dkPump:
    return "message pump";
  case TShownDialog::dkScriptError:
    return "script error";
  case TShownDialog::dkInput:
    return "input box";
  }
  return "dialog";
}

/// The button that gives R, or false when R is no button's result.
bool ButtonOfResult(TModalResult R, TMsgDlgBtn& B)
{
  // Walks the enumerators as consecutive integers, so mbYes must stay the first button and mbClose
  // the last.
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

/// Whether the line is an action on a form or panel (its verb, any case).
bool IsFormActionLine(const std::string& L)
{
  if (SameText(L, "Show"))
    return true;
  // The trailing space is part of each verb, so "Click" alone or "Clicks OK" is no action.
  for (const char* Verb : {"Click ", "Tick ", "Untick ", "Choose ", "Set ", "Select ",
                           "DoubleClick ", "Header ", "Popup ", "Key ", "Edit ", "Reveal "})
  {
    const std::string V = Verb;
    // The prefix test must come first: substr throws when its start lies past the end, and a
    // matching prefix proves the line is long enough.
    if (SameText(L.substr(0, V.size()), V) && !Trim(L.substr(V.size())).empty())
      return true;
  }
  return false;
}

// "Cancel" has no row because QueueScript turns it into akCancel earlier, a kind that colour and
// file dialogs and input boxes accept too.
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
  // Reached only without OK and Yes, so the enumerator order decides: a box with No and Cancel
  // gives mrNo. An empty set falls through to mrCancel.
  for (int I = mbYes; I <= mbClose; ++I)
    if (Buttons.Contains(static_cast<TMsgDlgBtn>(I)))
      return ModalResultOfButton(static_cast<TMsgDlgBtn>(I));
  return mrCancel;
}

void TDialogSim::Show(TShownDialog& Dialog)
{
  // The record keeps the view as it was when shown.
  Dialog.TextView();
  if (!ShowScriptedView(Dialog))
    ShowMessageOrFileDialog(Dialog);
}

// Returns false only for kinds it does not handle, leaving the dialog untouched for
// ShowMessageOrFileDialog. Strict mode plays no part here except through ShowInput.
bool TDialogSim::ShowScriptedView(TShownDialog& Dialog)
{
  const auto next = [&](TDialogAnswer::TKind aKind)
  { return !FScript.empty() && FScript.front().Kind == aKind; };
  switch (Dialog.Kind)
  {
  case TShownDialog::dkForm:
  case TShownDialog::dkPanel:
    // A form or panel takes the next action; "Show" lines print its view on the way; anything
    // else (or nothing) closes it.
    Dialog.ResultText.clear();
    // For the script "Show", "Show", "Click OK" this stores two views and leaves "Click OK" to
    // become the result. If "Show" is the last line, the result stays empty and the form closes.
    while (next(TDialogAnswer::akFormAction) && SameText(FScript.front().Text, "Show"))
    {
      FViews.push_back(Dialog.TextView());
      FScript.pop_front();
    }
    if (next(TDialogAnswer::akFormAction))
    {
      Dialog.ResultText = FScript.front().Text;
      FScript.pop_front();
    }
    FShown.push_back(Dialog);
    return true;
  case TShownDialog::dkDropDown:
    // A dropped-down list takes a next "Choose <item>"; anything else closes it.
    Dialog.ResultText.clear();
    // "Choose Red" picks "Red". A line containing " > " is not taken: the list closes without a
    // pick and the line stays queued for a later form or panel.
    if (next(TDialogAnswer::akFormAction) &&
        SameText(FScript.front().Text.substr(0, 7), "Choose ") &&
        FScript.front().Text.find(" > ") == std::string::npos)
    {
      Dialog.ResultText = Trim(FScript.front().Text.substr(7));
      FScript.pop_front();
    }
    FShown.push_back(Dialog);
    return true;
  case TShownDialog::dkPump:
    Dialog.ResultText.clear();
    // Plays at most one "During" action per pump. Unlike the other branches this one adds nothing
    // to FShown, so pumps do not appear in the record.
    if (next(TDialogAnswer::akDuring))
    {
      Dialog.ResultText = FScript.front().Text;
      FScript.pop_front();
    }
    return true;
  case TShownDialog::dkScriptError:
    FShown.push_back(Dialog);
    return true;
  case TShownDialog::dkInput:
    ShowInput(Dialog);
    return true;
  case TShownDialog::dkColour:
    // Cancel is the result unless a colour is scripted, so an empty script cancels even in strict
    // mode. An answer of another kind throws without being removed, and the dialog is not
    // recorded.
    Dialog.Result = mrCancel;
    if (next(TDialogAnswer::akColour))
    {
      Dialog.Result = mrOk;
      Dialog.ResultText = FScript.front().Text;
      FScript.pop_front();
    }
    else if (next(TDialogAnswer::akCancel))
    {
      FScript.pop_front();
    }
    else if (!FScript.empty())
    {
      throw EDialogScriptError("The script answers the colour dialog \"" + Dialog.Caption +
                               "\" with something else than a colour");
    }
    FShown.push_back(Dialog);
    return true;
  default:
    return false;
  }
}

void TDialogSim::ShowMessageOrFileDialog(TShownDialog& Dialog)
{
  // Form actions, colours, "During" and "Input" answers are refused before the pop, so the
  // offending answer is still queued after the throw.
  if (!FScript.empty() && FScript.front().Kind != TDialogAnswer::akButton &&
      FScript.front().Kind != TDialogAnswer::akPick &&
      FScript.front().Kind != TDialogAnswer::akCancel)
    throw EDialogScriptError(
        "The line \"" + FScript.front().Text + "\" was scripted for the " + KindName(Dialog.Kind) +
        " \"" + (Dialog.Kind == TShownDialog::dkMessage ? Dialog.Text : Dialog.Caption) + "\"");
  if (FScript.empty())
  {
    if (FStrict)
      throw EDialogScriptError(
          std::string("No scripted answer for the ") + KindName(Dialog.Kind) + " \"" +
          (Dialog.Kind == TShownDialog::dkMessage ? Dialog.Text : Dialog.Caption) + "\"");
    // A default set on the dialog itself wins over the one derived from its buttons.
    Dialog.Result =
        Dialog.DefaultResult != mrNone ? Dialog.DefaultResult : DefaultButton(Dialog.Buttons);
    if (Dialog.Kind != TShownDialog::dkMessage)
    {
      Dialog.Result = mrCancel; // a file or folder dialog left alone is cancelled
    }
    FShown.push_back(Dialog);
    return;
  }
  // From here on the answer is consumed, even if it turns out not to fit and the call throws
  // without recording the dialog.
  const TDialogAnswer A = FScript.front();
  FScript.pop_front();
  const std::string What = std::string(KindName(Dialog.Kind)) + " \"" +
                           (Dialog.Kind == TShownDialog::dkMessage ? Dialog.Text : Dialog.Caption) +
                           "\"";
  if (Dialog.Kind == TShownDialog::dkMessage)
  {
    if (A.Kind == TDialogAnswer::akPick)
      throw EDialogScriptError("A pick was scripted for the " + What);
    // A scripted "Cancel" is checked like any button: a message box offering only OK rejects it
    // with an error instead of closing.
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
    // Both a "Cancel" line and a queued mrCancel button end here. ResultText is left as the caller
    // set it, unlike in ShowInput, which clears it.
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

void TDialogSim::ShowInput(TShownDialog& Dialog)
{
  // "Input <text>" types the text and presses OK; "Cancel" cancels; "OK", or nothing scripted,
  // accepts the text the box starts with.
  Dialog.Result = mrOk;
  // Set before the script is read, so a scripted OK and an empty script outside strict mode need
  // no branch of their own.
  Dialog.ResultText = Dialog.InitialText;
  if (FScript.empty())
  {
    if (FStrict)
      throw EDialogScriptError("No scripted answer for the input box \"" + Dialog.Caption + "\"");
  }
  else
  {
    // Popped before it is checked, so an answer that does not fit is gone from the queue when the
    // error is raised.
    const TDialogAnswer A = FScript.front();
    FScript.pop_front();
    if (A.Kind == TDialogAnswer::akInput)
      Dialog.ResultText = A.Text;
    else if (A.Kind == TDialogAnswer::akCancel ||
             (A.Kind == TDialogAnswer::akButton && A.Button == mrCancel))
    {
      Dialog.Result = mrCancel;
      Dialog.ResultText.clear();
    }
    else if (A.Kind != TDialogAnswer::akButton || A.Button != mrOk)
      throw EDialogScriptError("The scripted answer " +
                               (A.Text.empty() ? std::to_string(A.Button) : "\"" + A.Text + "\"") +
                               " does not fit the input box \"" + Dialog.Caption + "\"");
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
    // The line is already trimmed, so a matching "Pick " has a path after it. "Pick" alone falls
    // through to the unknown-answer error.
    if (SameText(L.substr(0, 5), "Pick "))
    {
      QueuePick(Trim(L.substr(5)));
      continue;
    }
    if (SameText(L.substr(0, 7), "Colour "))
    {
      Queue(TDialogAnswer::Colour(Trim(L.substr(7))));
      continue;
    }
    if (SameText(L, "Input") || SameText(L.substr(0, 6), "Input "))
    {
      // Skips only the five letters, not the space, so that "Input" alone gives substr(5) at the
      // end of the string, which is valid and empty. "Input abc" gives " abc", trimmed to "abc".
      QueueInput(Trim(L.substr(5)));
      continue;
    }
    if (SameText(L.substr(0, 7), "During "))
    {
      Queue(TDialogAnswer::During(Trim(L.substr(7))));
      continue;
    }
    if (IsFormActionLine(L))
    {
      // The key is parsed only to catch a bad name here, where the script line number is known.
      // The parsed value is dropped and the whole line is queued as text.
      if (SameText(L.substr(0, 4), "Key "))
      {
        TNamedKey Key;
        if (!ParseKeyName(L.substr(4), Key))
          throw EDialogScriptError("Bad key in script line " + std::to_string(I + 1) + ": " + L);
      }
      Queue(TDialogAnswer::FormAction(L));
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
  // The previous service is kept so the destructor can put it back. Nested scopes must therefore
  // end in reverse order of creation.
  FPrevious = ExchangeDialogService(FSim);
}

TDialogSimScope::~TDialogSimScope()
{
  ExchangeDialogService(FPrevious);
}
