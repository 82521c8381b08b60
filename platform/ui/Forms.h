// The headless form: caption, client size, shown or hidden, and the modal loop with its result.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/ui/ComboChoice.h"
#include "platform/ui/Dialogs.h"

#include <functional>
#include <string>
#include <vector>

class TForm;

/// A push button of a form: caption, visibility, place and size, and the handler of a click.
class TButton : public TObject
{
public:
  std::string Caption;
  bool Visible = true;
  int Left = 0;
  int Top = 0;
  int Width = 75;
  int Height = 25;
  std::function<void(TObject* Sender)> OnClick;
  /// Set on a button that closes its form: after OnClick the form's modal result becomes this.
  TModalResult ModalResult = mrNone;

  /// A click as the user makes it: runs OnClick with the button as sender, then hands a modal
  /// result to the form the button was added to; a hidden button cannot be clicked (nothing
  /// happens).
  void Click();

private:
  friend class TForm;
  TForm* FForm = nullptr;
};

class TRadioButton;

/// A group box (or a radio group's frame): a caption over controls that hide with it.
class TGroupBox : public TObject
{
public:
  std::string Caption;
  bool Visible = true;

private:
  friend class TRadioButton;
  /// The radio buttons placed over the group; checking one clears the others.
  std::vector<TRadioButton*> FRadios;
};

/// A check box: caption, visibility, its group box (may be nullptr), checked state and the
/// handler of a click. Changing the state, by a click or from the program, runs OnClick, as the
/// window library does.
class TCheckBox : public TObject
{
public:
  std::string Caption;
  bool Visible = true;
  TGroupBox* Parent = nullptr;
  std::function<void(TObject* Sender)> OnClick;

  bool Checked() const { return FChecked; }
  void SetChecked(bool aChecked)
  {
    if (FChecked == aChecked)
      return;
    FChecked = aChecked;
    if (OnClick)
      OnClick(this);
  }
  /// Shown, and so is its group box.
  bool Showing() const { return Visible && (!Parent || Parent->Visible); }
  /// A click as the user makes it: the state turns over; nothing on a box not showing.
  void Click()
  {
    if (Showing())
      SetChecked(!FChecked);
  }

private:
  bool FChecked = false;
};

/// A radio button over a group: checking it clears the other buttons of its group.
class TRadioButton : public TObject
{
public:
  std::string Caption;
  bool Visible = true;
  std::function<void(TObject* Sender)> OnClick;

  /// Places the button over a group (once).
  void SetParent(TGroupBox& aGroup)
  {
    FParent = &aGroup;
    aGroup.FRadios.push_back(this);
  }
  TGroupBox* Parent() const { return FParent; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool aChecked)
  {
    if (aChecked && FParent)
      for (TRadioButton* other : FParent->FRadios)
        if (other != this)
          other->FChecked = false;
    FChecked = aChecked;
  }
  bool Showing() const { return Visible && (!FParent || FParent->Visible); }
  /// A click as the user makes it: the button becomes the checked one of its group.
  void Click()
  {
    if (!Showing())
      return;
    SetChecked(true);
    if (OnClick)
      OnClick(this);
  }

private:
  TGroupBox* FParent = nullptr;
  bool FChecked = false;
};

/// One panel of a status bar: its text and width.
struct TStatusPanel
{
  std::string Text;
  int Width = 50;
};

/// A status bar of panels.
class TStatusBar : public TObject
{
public:
  std::vector<TStatusPanel> Panels;
};

/// A window of the window library without a screen. Derived forms add their controls; a form's
/// creation and destruction handlers are run by the derived class's constructor and destructor.
///
/// ShowModal shows the form and runs its modal loop: OnModalLoop stands for what the user does
/// while the form is up (pressing a button sets ModalResult; a handler may call Close). When the
/// loop ends with ModalResult still mrNone, nothing closed the form and the result is mrCancel, as
/// when the user closes the window.
class TForm : public TObject
{
public:
  TForm() = default;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  ~TForm() override = default;

  std::string Caption;
  int Left = 0;
  int Top = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  /// Whether the form sees key presses before its controls (the only way a headless form gets
  /// them).
  bool KeyPreview = false;
  /// A character key pressed while the form is up; the handler may change or clear the key.
  std::function<void(TObject* Sender, char& Key)> OnKeyPress;
  /// The result of the last modal show (mrNone while none ended).
  TModalResult ModalResult = mrNone;
  /// What happens while the form is shown modally; empty: nothing (the form is closed at once).
  std::function<void(TForm& aForm)> OnModalLoop;

  bool Visible() const { return FVisible; }
  bool Modal() const { return FModal; }
  void Show() { FVisible = true; }
  void Hide() { FVisible = false; }
  /// Ends a modal show with mrCancel unless a result was set; hides a form shown modelessly.
  void Close();
  /// Shows the form modally, runs the loop, hides the form and gives the result.
  TModalResult ShowModal();
  /// Makes a button one that the dialog service's form actions can click.
  void AddButton(TButton& aButton)
  {
    aButton.FForm = this;
    FButtons.push_back(&aButton);
  }
  /// Makes a check box one that form actions can tick and untick.
  void AddCheckBox(TCheckBox& aBox) { FCheckBoxes.push_back(&aBox); }
  /// Makes a radio button one that form actions can click.
  void AddRadioButton(TRadioButton& aButton) { FRadioButtons.push_back(&aButton); }
  /// Makes a combo box one that form actions can choose in.
  void AddComboBox(TComboBox& aBox) { FComboBoxes.push_back(&aBox); }
  /// Plays one form action on the registered controls: "Click <caption>" (a button or radio
  /// button), "Tick <caption>" and "Untick <caption>" (a check box), "Choose <item>" (the first
  /// combo box showing that item), "Key <code>"; captions and items in any case, only on controls
  /// that show. Raises for an action no control can take.
  void PlayAction(const std::string& aAction);
  /// A character key pressed by the user: reaches OnKeyPress when key preview is on.
  void KeyPress(char aKey)
  {
    if (KeyPreview && OnKeyPress)
      OnKeyPress(this, aKey);
  }

private:
  /// Without OnModalLoop, a form with registered controls asks the dialog service for the user's
  /// actions until a result is set or no action comes.
  void RunServiceActions();
  std::vector<TButton*> FButtons;
  std::vector<TCheckBox*> FCheckBoxes;
  std::vector<TRadioButton*> FRadioButtons;
  std::vector<TComboBox*> FComboBoxes;
  bool FVisible = false;
  bool FModal = false;
};
