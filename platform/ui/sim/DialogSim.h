// Headless dialog service: answers from a script queue or with each box's default, and records
// everything.
#pragma once

#include "platform/ui/DialogService.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

/// One scripted answer.
struct TDialogAnswer
{
  enum TKind
  {
    akButton,
    akPick,
    akCancel,
    akFormAction, // a user's action on a form or panel ("Click <caption>", "Key F5" ...)
    akColour,     // the colour picked in the next colour dialog
    akDuring,     // an action played at the next message pump
    akInput       // the text typed into the next input box, then OK
  };
  TKind Kind = akButton;
  TModalResult Button = mrNone; // akButton: the button pressed
  std::string Text;             // akPick: folder or file name picked

  static TDialogAnswer Press(TModalResult R) { return {akButton, R, {}}; }
  static TDialogAnswer Pick(std::string Path) { return {akPick, mrOk, std::move(Path)}; }
  static TDialogAnswer Cancel() { return {akCancel, mrCancel, {}}; }
  static TDialogAnswer FormAction(std::string Action)
  {
    return {akFormAction, mrNone, std::move(Action)};
  }
  static TDialogAnswer Colour(std::string Text) { return {akColour, mrOk, std::move(Text)}; }
  static TDialogAnswer During(std::string Action) { return {akDuring, mrNone, std::move(Action)}; }
  static TDialogAnswer Input(std::string Text) { return {akInput, mrOk, std::move(Text)}; }
};

/// The headless service. Each dialog takes the next scripted answer; with an empty script it takes
/// its default: a message box its default button (OK when offered, else Yes, else the first of Yes,
/// No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close that it has), a folder
/// or file dialog Cancel, an input box OK with the text it starts with. Every dialog is recorded in
/// order.
class TDialogSim : public IDialogService
{
public:
  void Show(TShownDialog& Dialog) override;

  void Queue(const TDialogAnswer& Answer) { FScript.push_back(Answer); }
  void QueueButton(TModalResult R) { Queue(TDialogAnswer::Press(R)); }
  void QueuePick(const std::string& Path) { Queue(TDialogAnswer::Pick(Path)); }
  void QueueCancel() { Queue(TDialogAnswer::Cancel()); }
  void QueueInput(const std::string& Text) { Queue(TDialogAnswer::Input(Text)); }
  /// Reads a script of one answer per line: "Yes", "No", "OK", "Cancel", "Abort", "Retry",
  /// "Ignore", "All", "NoToAll", "YesToAll", "Close", "Pick <path>", "Colour <text>",
  /// "Input <text>" ("Input" alone: an empty text), "During <action>", and the actions on forms and
  /// panels ("Click", "Tick", "Untick", "Choose", "Set", "Select", "DoubleClick", "Header",
  /// "Popup", "Key", "Edit", "Reveal", "Show"); blank lines and lines starting with "#" are
  /// skipped. Throws EDialogScriptError naming the bad line.
  void QueueScript(const TStringList& Lines);
  /// Answers still waiting.
  size_t Pending() const { return FScript.size(); }
  /// Strict: a dialog shown with an empty script raises EDialogScriptError instead of taking its
  /// default.
  void SetStrict(bool Strict) { FStrict = Strict; }

  const std::vector<TShownDialog>& Shown() const { return FShown; }
  /// The text views printed by "Show" lines, in order.
  const std::vector<std::string>& Views() const { return FViews; }
  /// The texts of the message boxes shown, in order.
  std::vector<std::string> ShownTexts() const;
  void ClearRecord() { FShown.clear(); }

  /// The default answer of a box with these buttons.
  static TModalResult DefaultButton(TMsgDlgButtons Buttons);

private:
  /// Answers an input box from the script.
  void ShowInput(TShownDialog& Dialog);
  /// Answers a form, panel, dropped-down list, message pump, script error, input box or colour
  /// dialog from the script; false for any other kind.
  bool ShowScriptedView(TShownDialog& Dialog);
  /// Answers a message box or a file or folder dialog from the script (or by default).
  void ShowMessageOrFileDialog(TShownDialog& Dialog);
  std::deque<TDialogAnswer> FScript;
  std::vector<TShownDialog> FShown;
  std::vector<std::string> FViews;
  bool FStrict = false;
};

/// Installs a fresh TDialogSim for the scope and restores the previous service (tests).
class TDialogSimScope
{
public:
  TDialogSimScope();
  ~TDialogSimScope();
  TDialogSimScope(const TDialogSimScope&) = delete;
  TDialogSimScope& operator=(const TDialogSimScope&) = delete;
  TDialogSim& Sim() { return *FSim; }
  TDialogSim* operator->() { return FSim.get(); }

private:
  std::shared_ptr<TDialogSim> FSim;
  std::shared_ptr<IDialogService> FPrevious;
};
