// The service behind the dialog functions: records every box and dialog shown and decides its
// answer.
#pragma once

#include "platform/ui/Dialogs.h"

#include <memory>
#include <string>

/// What a box or dialog looked like when shown, and how it was answered.
struct TShownDialog
{
  enum TKind
  {
    dkMessage,
    dkSelectDirectory,
    dkOpen,
    dkSave,
    dkForm // a modal form with buttons asks what the user does next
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
  TModalResult DefaultResult = mrNone; // what the box answers when nobody presses a button
  TModalResult Result = mrNone;        // the button pressed (mrOk / mrCancel for the dialogs)
  std::string ResultText;              // folder or file picked; for a form the user's action:
                                       // "Click <caption>", "Tick <caption>", "Untick
                                       // <caption>", "Choose <item>", "Key <code>", or empty
                                       // (the form is closed)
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

/// The service in use (made on first use).
std::shared_ptr<IDialogService> GetDialogService();
/// Installs Service and gives the previous one (may be nullptr).
std::shared_ptr<IDialogService> ExchangeDialogService(std::shared_ptr<IDialogService> Service);
