// The headless form: caption, size, its named controls, focus and keys, the modal loop with its
// result, and the script actions and text view through which the dialog service works it.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Dialogs.h"

#include <functional>
#include <string>
#include <vector>

enum TCloseAction
{
  caNone,
  caHide,
  caFree,
  caMinimize
};

/// A window of the window library without a screen. Derived forms add their controls (AddControl,
/// or SetParent into a container already on the form); a derived form's creation and destruction
/// handlers are run by its own constructor and destructor.
///
/// ShowModal shows the form and runs its modal loop: OnShow first (a result it sets ends the loop
/// at once), then OnModalLoop when set, else the user's actions asked of the dialog service one at
/// a time until a result is set or none comes; a loop that ends without a result gives mrCancel, as
/// when the user closes the window. OnClose runs however it ends.
class TForm : public TObject
{
public:
  TForm() = default;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  ~TForm() override;

  std::string Name;
  std::string Caption;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  /// Whether the form sees key presses before its focused control.
  bool KeyPreview = false;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  /// A character key pressed while the form is up; the handler may change or clear the key.
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;
  /// Runs when the form is freed (from the destructor, after derived members are gone: for
  /// handlers that do not reach into a derived form).
  TNotifyEvent OnDestroy;
  /// The result of the last modal show (mrNone while none ended).
  TModalResult ModalResult = mrNone;
  /// What happens while the form is shown modally; empty: the dialog service's actions.
  std::function<void(TForm& aForm)> OnModalLoop;

  bool Visible() const { return FVisible; }
  bool Modal() const { return FModal; }
  /// Shows the form without a modal loop (OnShow runs when it was hidden).
  void Show();
  /// Hides it (OnHide runs when it was shown).
  void Hide();
  /// Ends a modal show with mrCancel unless a result was set; hides a form shown modelessly.
  void Close();
  /// Shows the form modally, runs the loop, hides the form and gives the result.
  TModalResult ShowModal();
  /// Asks the dialog service (kind dkForm or dkPanel) for the user's actions and plays them until
  /// none comes (or, for a modal form, a result is set).
  void RunServiceActions(TShownDialog::TKind aKind);

  /// Makes the control (and the controls in it) one of the form's.
  void AddControl(TControl& aControl);
  void AddButton(TButton& aButton) { AddControl(aButton); }
  void AddCheckBox(TCheckBox& aBox) { AddControl(aBox); }
  void AddRadioButton(TRadioButton& aButton) { AddControl(aButton); }
  void AddComboBox(TComboBox& aBox) { AddControl(aBox); }
  /// The form's controls in the order they joined.
  const std::vector<TControl*>& Controls() const { return FControls; }
  /// The control of that name (any case); nullptr when none.
  TControl* FindControl(const std::string& aName) const;
  /// The control a script line names: by name first (any case), then by caption among the
  /// controls that show and take the action. Raises EDialogScriptError for none or several.
  TControl& FindTarget(const TFormAction& aAction) const;

  TControl* ActiveControl() const { return FActive; }
  /// Moves the focus: the control losing it ends what it was doing (an edit) first.
  void SetActiveControl(TControl* aControl);

  /// Plays one script line: "Click", "Tick", "Untick", "Choose", "Set", "Select",
  /// "DoubleClick", "Header", "Popup", "Key", "Edit", "Reveal" (see the platform document).
  /// Raises EDialogScriptError for a line the form cannot take; an exception of the system's
  /// handler becomes an error box and the form goes on. Keys posted meanwhile run afterwards.
  void PlayAction(const std::string& aAction);
  /// A key pressed by the user while the focus is on aTarget (the active control when nullptr):
  /// the form's handlers first when KeyPreview is on, then the control's; Enter presses the
  /// default button and Esc the cancel one when nothing took them.
  void PressKey(const TNamedKey& aKey, TControl* aTarget = nullptr);
  /// A character key (and its key code) pressed by the user.
  void KeyPress(char aKey);

  /// The form's text view (DumpForm).
  std::string TextView() const;

private:
  friend class TControl;
  void Remove(TControl* aControl);
  /// The visible buttons' captions joined by "|" (the one-line summary of the form).
  std::string ButtonCaptions() const;
  std::vector<TControl*> FControls;
  TControl* FActive = nullptr;
  bool FVisible = false;
  bool FModal = false;
};

/// The form's text view: its caption, then each control that shows, indented by container:
/// `<kind> <name> "<caption>"` with `[x]`/`[ ]`/`[~]`, ` = <value>`, ` (disabled)`; items, nodes
/// and rows under it, `*` on the selected.
std::string DumpForm(const TForm& aForm);

/// Queues a key for a control, to be pressed after the current action and at every message pump.
void PostKey(TControl* aControl, uint16_t aKey);
/// Presses the keys posted so far (in order).
void ProcessPostedKeys();
/// The message pump of the window library: posted keys, then a pending action of the user
/// ("During" in a script) played on the form running the innermost loop.
void ProcessFormMessages();
/// Runs a user's action: an exception of the system's code becomes an error box; script errors
/// (EDialogScriptError) pass. On a panel (aPanel: a form shown without a modal loop) the box is
/// marked as the action's failure (ShowUnhandledActionError).
void RunUserAction(const std::function<void()>& aAction, bool aPanel = false);
