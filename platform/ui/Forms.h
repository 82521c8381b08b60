// The headless form: caption, client size, shown or hidden, and the modal loop with its result.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/ui/Dialogs.h"

#include <functional>
#include <string>
#include <vector>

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

  /// A click as the user makes it: runs OnClick with the button as sender; a hidden button
  /// cannot be clicked (nothing happens).
  void Click()
  {
    if (Visible && OnClick)
      OnClick(this);
  }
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
  void AddButton(TButton& aButton) { FButtons.push_back(&aButton); }
  /// A character key pressed by the user: reaches OnKeyPress when key preview is on.
  void KeyPress(char aKey)
  {
    if (KeyPreview && OnKeyPress)
      OnKeyPress(this, aKey);
  }

private:
  /// Without OnModalLoop, a form with buttons asks the dialog service for the user's actions until
  /// a result is set or no action comes.
  void RunServiceActions();
  std::vector<TButton*> FButtons;
  bool FVisible = false;
  bool FModal = false;
};
