// The headless form: show, close and the modal loop; its controls, focus and keys; the script
// actions played on it and its text view; posted keys and the message pump.
#include "platform/ui/Forms.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Menus.h"

#include <algorithm>
#include <deque>

namespace
{

/// The forms whose loops run, innermost last: a pending action of the message pump goes to the
/// last one.
std::vector<TForm*>& RunningForms()
{
  static std::vector<TForm*> forms;
  return forms;
}

/// Keys posted to controls, pressed after the current action.
struct TPostedKey
{
  TControl* Control;
  uint16_t Key;
};

std::deque<TPostedKey>& PostedKeys()
{
  static std::deque<TPostedKey> keys;
  return keys;
}

/// A script error the service was told of already.
class EReportedScriptError : public EDialogScriptError
{
public:
  using EDialogScriptError::EDialogScriptError;
};

/// Keeps a form on the running list for a scope.
class TRunningForm
{
public:
  explicit TRunningForm(TForm* aForm) { RunningForms().push_back(aForm); }
  ~TRunningForm() { RunningForms().pop_back(); }
  TRunningForm(const TRunningForm&) = delete;
  TRunningForm& operator=(const TRunningForm&) = delete;
};

std::string Quoted(const std::string& aText)
{
  return "\"" + aText + "\"";
}

void DumpControl(const TControl& aControl, const std::string& aIndent,
                 std::vector<std::string>& aLines)
{
  if (!aControl.Showing())
    return;
  aLines.push_back(aIndent + aControl.ClassName() + " " + aControl.Name + " " +
                   Quoted(aControl.DisplayCaption()) + aControl.DumpState() +
                   (aControl.Enabled ? "" : " (disabled)"));
  aControl.DumpItems(aLines, aIndent + "  ");
  for (const TControl* child : aControl.Children())
    DumpControl(*child, aIndent + "  ", aLines);
}

} // namespace

// ---- the form's life

TForm::~TForm()
{
  if (OnDestroy)
    OnDestroy(this);
  for (TControl* control : FControls)
    control->FForm = nullptr;
}

void TForm::Show()
{
  if (FVisible)
    return;
  FVisible = true;
  if (OnShow)
    OnShow(this);
}

void TForm::Hide()
{
  if (!FVisible)
    return;
  FVisible = false;
  if (OnHide)
    OnHide(this);
}

void TForm::Close()
{
  if (FModal && ModalResult == mrNone)
    ModalResult = mrCancel;
  if (!FModal)
  {
    TCloseAction action = caHide;
    if (OnClose)
      OnClose(this, action);
    if (action != caNone)
      Hide();
  }
}

TModalResult TForm::ShowModal()
{
  ModalResult = mrNone;
  FModal = true;
  const auto end = [this]
  {
    FModal = false;
    if (FActive)
      FActive->DoExit();
    Hide();
  };
  try
  {
    TRunningForm running(this);
    Show();
    ProcessPostedKeys();
    // A result set while showing ends the loop before any action.
    if (ModalResult == mrNone)
    {
      if (OnModalLoop)
        OnModalLoop(*this);
      else if (!FControls.empty())
        RunServiceActions(TShownDialog::dkForm);
    }
    if (ModalResult == mrNone)
      ModalResult = mrCancel;
    TCloseAction action = caHide;
    if (OnClose)
      OnClose(this, action);
  }
  catch (...)
  {
    end();
    throw;
  }
  end();
  return ModalResult;
}

std::string TForm::ButtonCaptions() const
{
  std::string captions;
  for (const TControl* control : FControls)
    if (dynamic_cast<const TButton*>(control) && control->Showing())
      captions += (captions.empty() ? "" : "|") + control->Caption;
  return captions;
}

void TForm::RunServiceActions(TShownDialog::TKind aKind)
{
  TRunningForm running(this);
  while (aKind != TShownDialog::dkForm || ModalResult == mrNone)
  {
    TShownDialog dialog;
    dialog.Kind = aKind;
    dialog.Caption = Caption;
    dialog.Text = ButtonCaptions();
    // Built only when the service shows it: most scripted actions never print the view.
    dialog.MakeView = [this] { return TextView(); };
    for (const TControl* control : FControls)
      if (const auto* edit = dynamic_cast<const TEdit*>(control); edit && edit->PasswordChar)
      {
        dialog.Masked.push_back(edit->Name);
        if (!edit->DisplayCaption().empty())
          dialog.Masked.push_back(edit->DisplayCaption());
      }
    ShowDialog(dialog);
    if (dialog.ResultText.empty())
      return;
    try
    {
      PlayAction(dialog.ResultText);
    }
    catch (const EReportedScriptError&)
    {
      throw;
    }
    catch (const EDialogScriptError& error)
    {
      // The service hears of the line that failed once, from the innermost form.
      TShownDialog report;
      report.Kind = TShownDialog::dkScriptError;
      report.Caption = Caption;
      report.Text = error.Message();
      GetDialogService()->Show(report);
      // A line the user typed is refused and asked again; a script's line ends the run.
      if (report.Result == mrRetry)
        continue;
      throw EReportedScriptError(error.Message());
    }
  }
}

// ---- controls

void TForm::AddControl(TControl& aControl)
{
  if (aControl.FForm == this)
    return;
  if (aControl.FForm)
    aControl.FForm->Remove(&aControl);
  aControl.FForm = this;
  FControls.push_back(&aControl);
  for (TControl* child : aControl.FChildren)
    AddControl(*child);
}

void TForm::Remove(TControl* aControl)
{
  FControls.erase(std::remove(FControls.begin(), FControls.end(), aControl), FControls.end());
  if (FActive == aControl)
    FActive = nullptr;
  auto& keys = PostedKeys();
  keys.erase(std::remove_if(keys.begin(), keys.end(),
                            [&](const TPostedKey& k) { return k.Control == aControl; }),
             keys.end());
}

TControl* TForm::FindControl(const std::string& aName) const
{
  if (aName.empty())
    return nullptr;
  for (TControl* control : FControls)
    if (SameText(control->Name, aName))
      return control;
  return nullptr;
}

TControl& TForm::FindTarget(const TFormAction& aAction) const
{
  if (TControl* named = FindControl(aAction.Target))
    return *named;
  std::vector<TControl*> found;
  for (TControl* control : FControls)
    if (control->Showing() && SameItem(aAction.Target, control->DisplayCaption()) &&
        control->Takes(aAction))
      found.push_back(control);
  if (found.size() > 1)
  {
    std::string names;
    for (const TControl* control : found)
      names += (names.empty() ? "" : ", ") + control->Name;
    throw EDialogScriptError("The form \"" + Caption + "\" has several controls for \"" +
                             aAction.Line + "\": " + names);
  }
  if (found.empty())
    throw EDialogScriptError("The form \"" + Caption + "\" cannot do \"" + aAction.Line + "\"");
  return *found.front();
}

void TForm::SetActiveControl(TControl* aControl)
{
  if (aControl == FActive)
    return;
  TControl* previous = FActive;
  FActive = aControl;
  if (previous)
    previous->DoExit();
  if (aControl)
    aControl->DoEnter();
}

// ---- keys

void TForm::PressKey(const TNamedKey& aKey, TControl* aTarget)
{
  TControl* target = aTarget ? aTarget : FActive;
  if (target && !target->Showing())
    target = nullptr;
  uint16_t key = aKey.Key;
  // A short cut of the pop-up menu of the focused control (or of a container of it) is the menu's
  // before any handler sees the key.
  for (TControl* c = target; c && key != 0; c = c->Parent())
    if (c->PopupMenu)
      if (TMenuItem* item = c->PopupMenu->Items.FindShortCut(ShortCut(key, aKey.Shift)))
      {
        c->PopupMenu->PopupComponent = target;
        item->Click();
        return;
      }
  if (key != 0)
  {
    if (KeyPreview && OnKeyDown)
      OnKeyDown(this, key, aKey.Shift);
    if (key != 0 && target)
      target->KeyDown(key, aKey.Shift);
    if (key == VK_RETURN || key == VK_ESCAPE)
    {
      // Enter presses the default button, Esc the cancel button, when nothing took the key.
      for (TControl* control : std::vector<TControl*>(FControls))
        if (auto* button = dynamic_cast<TButton*>(control);
            button && (key == VK_RETURN ? button->Default : button->Cancel) && button->Showing() &&
            button->IsEnabled())
        {
          button->Click();
          break;
        }
    }
  }
  char c = aKey.Char;
  if (c != 0)
  {
    if (KeyPreview && OnKeyPress)
      OnKeyPress(this, c);
    if (c != 0 && target)
      target->KeyPress(c);
  }
  key = aKey.Key;
  if (key != 0)
  {
    if (KeyPreview && OnKeyUp)
      OnKeyUp(this, key, aKey.Shift);
    if (key != 0 && target)
      target->KeyUp(key, aKey.Shift);
  }
}

void TForm::KeyPress(char aKey)
{
  if (KeyPreview && OnKeyPress)
    OnKeyPress(this, aKey);
  if (aKey != 0 && FActive && FActive->Showing())
    FActive->KeyPress(aKey);
}

// ---- script actions

void TForm::PlayAction(const std::string& aAction)
{
  const TFormAction action = TFormAction::Parse(aAction);
  const auto verb = [&](const char* aVerb) { return SameText(action.Verb, aVerb); };
  RunUserAction(
      [&]
      {
        if (verb("Show") && action.Target.empty())
          return; // the text view goes with every asking record; the service prints it
        if (verb("Key"))
        {
          TNamedKey key;
          if (!ParseKeyName(action.Target, key))
            throw EDialogScriptError("The form \"" + Caption + "\" has no key \"" + action.Target +
                                     "\"");
          PressKey(key);
          return;
        }
        if (verb("Choose") && action.Path.empty())
        {
          // "Choose <item>": the first list that shows and has the item.
          for (TControl* control : FControls)
            if (auto* box = dynamic_cast<TComboBox*>(control);
                box && box->Showing() && box->IsEnabled() && box->Items.IndexOf(action.Target) >= 0)
            {
              box->SetFocus();
              box->UserSelect(box->Items.IndexOf(action.Target));
              return;
            }
          throw EDialogScriptError("The form \"" + Caption + "\" cannot do \"" + action.Line +
                                   "\"");
        }
        if (verb("Reveal"))
        {
          TControl* control = FindControl(action.Target);
          if (!control)
            control = &FindTarget(action);
          for (TControl* c = control; c; c = c->Parent())
            c->Visible = true;
          return;
        }
        if (action.Target.empty())
          throw EDialogScriptError("The form \"" + Caption + "\" cannot do \"" + action.Line +
                                   "\"");
        TControl& target = FindTarget(action);
        if (verb("Popup"))
        {
          if (!action.HasValue || !target.Takes(action))
            RaiseCannotDo(target, action);
          target.Perform(action);
          return;
        }
        target.Perform(action);
      },
      !FModal);
  ProcessPostedKeys();
}

std::string TForm::TextView() const
{
  return DumpForm(*this);
}

std::string DumpForm(const TForm& aForm)
{
  std::vector<std::string> lines;
  lines.push_back("TForm " + aForm.Name + " " + Quoted(aForm.Caption));
  for (const TControl* control : aForm.Controls())
    if (!control->Parent() || control->Parent()->Form() != &aForm)
      DumpControl(*control, "  ", lines);
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

// ---- posted keys and the message pump

void PostKey(TControl* aControl, uint16_t aKey)
{
  // Only a control on a form takes keys (the form forgets its keys when it leaves).
  if (aControl && aControl->Form())
    PostedKeys().push_back({aControl, aKey});
}

void ProcessPostedKeys()
{
  while (!PostedKeys().empty())
  {
    const TPostedKey posted = PostedKeys().front();
    PostedKeys().pop_front();
    TNamedKey key;
    key.Key = posted.Key;
    if (TForm* form = posted.Control->Form())
      RunUserAction([&] { form->PressKey(key, posted.Control); });
  }
}

void ProcessFormMessages()
{
  ProcessPostedKeys();
  if (RunningForms().empty())
    return;
  TShownDialog dialog;
  dialog.Kind = TShownDialog::dkPump;
  dialog.Caption = RunningForms().back()->Caption;
  ShowDialog(dialog);
  if (!dialog.ResultText.empty())
    RunningForms().back()->PlayAction(dialog.ResultText);
}

void RunUserAction(const std::function<void()>& aAction, bool aPanel)
{
  try
  {
    aAction();
  }
  catch (const EDialogScriptError&)
  {
    throw;
  }
  catch (const std::exception& error)
  {
    if (aPanel)
      ShowUnhandledActionError(error.what());
    else
      MessageDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
  }
}
