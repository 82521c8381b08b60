// The service behind the dialog functions: records every box and dialog shown and decides its
// answer.
#pragma once

#include "platform/ui/Dialogs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// What a box or dialog looked like when shown, and how it was answered.
struct TShownDialog
{
  enum TKind
  {
    dkMessage,
    dkSelectDirectory,
    dkOpen,
    dkSave,
    dkForm,        // a modal form asks what the user does next
    dkColour,      // the colour dialog
    dkDropDown,    // a combo box's dropped-down list asks for the pick ("Choose <item>")
    dkPanel,       // a shown panel asks what the user does next
    dkPump,        // a message pump asks for a user's action pending during a run ("During")
    dkScriptError, // a form reports a script line it could not play (Text: the message)
    dkInput        // an input box (Text: the prompt, InitialText: the text it starts with)
  };
  TKind Kind = dkMessage;
  std::string Caption; // box caption or dialog title
  std::string Text;    // box text; root folder for SelectDirectory
  TMsgDlgType DlgType = mtCustom;
  TMsgDlgButtons Buttons;
  std::string Filter; // file dialogs
  int FilterIndex = 0;
  std::string InitialDir; // start folder (file dialogs, SelectDirectory)
  std::string InitialFileName;
  std::string InitialText;             // input boxes: the text the edit starts with
  TModalResult DefaultResult = mrNone; // what the box answers when nobody presses a button
  TModalResult Result = mrNone;        // the button pressed (mrOk / mrCancel for the dialogs)
  std::string ResultText;              // folder or file picked; the colour text; the text
                                       // typed into an input box; the item
                                       // picked; for a form, panel or pump the user's action
                                       // (a script line), or empty (closed, nothing pending)
  /// Forms and panels: makes the text view (DumpForm), a walk of every control, grid row and tree
  /// node; a service that shows the view asks TextView(), which makes it once.
  mutable std::function<std::string()> MakeView;
  /// The text view: made by MakeView on the first call, given as set when there is no MakeView.
  const std::string& TextView() const
  {
    if (MakeView)
    {
      View = MakeView();
      MakeView = nullptr;
    }
    return View;
  }
  mutable std::string View;        // forms and panels: the text view once made (TextView)
  std::vector<std::string> Masked; // forms: names and captions of the password edits, whose
                                   // typed text an echo of the action shows masked
  std::string Items;               // drop-down lists: the items joined by "|"
  std::string ScriptError;         // set by a service whose script does not fit what is shown: the
                                   // asking side raises EDialogScriptError with it
  bool Unhandled = false; // a box: the error of an exception that escaped the system's handler of
                          // an action on a panel (a form shown without a modal loop)
};

/// Raised when a script line does not fit what is shown (a button the box lacks, a pick for a
/// message box, an action no control of a form can take), or in strict mode when a dialog finds
/// the script empty. Not caught by the form: it ends the run.
class EDialogScriptError : public Exception
{
public:
  using Exception::Exception;
};

/// Shows boxes and dialogs. The installed service is a TDialogSim (platform/ui/sim/DialogSim.h)
/// unless a program installs another.
class IDialogService
{
public:
  virtual ~IDialogService() = default;
  /// Fills the Result (and ResultText) of Dialog.
  virtual void Show(TShownDialog& Dialog) = 0;
};

/// Shows Dialog through the service in use; raises EDialogScriptError when the service set a
/// ScriptError.
void ShowDialog(TShownDialog& Dialog);

/// The service in use (made on first use).
std::shared_ptr<IDialogService> GetDialogService();
/// Installs Service and gives the previous one (may be nullptr).
std::shared_ptr<IDialogService> ExchangeDialogService(std::shared_ptr<IDialogService> Service);
