// Message boxes and common dialogs (folder browse, open, save) as a seam: the system asks, a
// service answers.
#pragma once

#include "platform/rtl/Classes.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

// ---- modal results and buttons

/// The result of a modal box or form, with the platform's numbers.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

/// The icon and caption kind of a message box.
enum TMsgDlgType
{
  mtWarning,
  mtError,
  mtInformation,
  mtConfirmation,
  mtCustom
};

enum TMsgDlgBtn
{
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};

/// A set of buttons.
class TMsgDlgButtons
{
public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> Buttons)
  {
    for (TMsgDlgBtn B : Buttons)
      FBits |= Bit(B);
  }
  constexpr bool Contains(TMsgDlgBtn B) const { return (FBits & Bit(B)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TMsgDlgButtons& operator<<(TMsgDlgBtn B)
  {
    FBits |= Bit(B);
    return *this;
  }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

private:
  static constexpr uint32_t Bit(TMsgDlgBtn B) { return 1u << static_cast<uint32_t>(B); }
  uint32_t FBits = 0;
};

constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
constexpr TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
constexpr TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

/// Modal result of pressing button B (mbOK -> mrOk ...).
TModalResult ModalResultOfButton(TMsgDlgBtn B);
/// Caption of a button ("OK", "Cancel", "&Yes" without the ampersand: "Yes" ...).
std::string ButtonCaption(TMsgDlgBtn B);

// ---- message boxes

/// The box with Msg, the icon and caption of DlgType ("Warning", "Error", "Information", "Confirm",
/// or the application title for mtCustom) and Buttons; gives the modal result of the button
/// pressed. Closing the box without a button gives mrCancel.
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        int HelpCtx = 0);
/// The error box of an exception that escaped the system's handler of an action on a panel: as
/// MessageDlg with mtError and OK, marked for the host as the failure of that action.
void ShowUnhandledActionError(const std::string& Msg);
/// A plain box with Msg and an OK button, captioned with the application title.
void ShowMessage(const std::string& Msg);
/// ShowMessage of a formatted text.
void ShowMessageFmt(const std::string& Fmt, std::initializer_list<TFormatArg> Args);

/// The platform's message-box flags and results (MessageBox).
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONHAND = MB_ICONERROR;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

/// The platform's box (Application.MessageBox): Text, Caption, buttons and icon from Flags; gives
/// the ID... of the button pressed. The icon maps to a TMsgDlgType for the record.
int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags);

/// Title of the application (captions of ShowMessage and mtCustom boxes). Default "Vedidi
/// Designer".
std::string ApplicationTitle();
void SetApplicationTitle(const std::string& Title);

// ---- input boxes

/// The platform's input box: Caption, Prompt and an edit holding Value, with OK and Cancel. OK
/// gives true and Value the text typed; Cancel (or closing the box) gives false and leaves Value as
/// it was.
bool InputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value);
/// InputQuery starting with Default: the text typed on OK, Default on Cancel.
std::string InputBox(const std::string& Caption, const std::string& Prompt,
                     const std::string& Default);

// ---- folder and file dialogs

/// Options of SelectDirectory; recorded only.
enum TSelectDirExtOpt
{
  sdNewFolder,
  sdShowEdit,
  sdShowShares,
  sdNewUI,
  sdShowFiles,
  sdValidateDir
};

/// The folder-selection dialog: Caption shown, browsing rooted at Root, Directory the start folder
/// and, when the user picks one, the folder picked. True when a folder was picked, false when
/// cancelled.
bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory,
                     bool NewStyle = true);

/// Options of the file dialogs; recorded only.
enum TOpenOption
{
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofAllowMultiSelect,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofNoChangeDir,
  ofEnableSizing
};

/// The open-file dialog. Set Title, Filter ("Text|*.txt|All|*.*"), FilterIndex (1-based),
/// InitialDir, FileName, DefaultExt; Execute shows it and, when the user picks a file, sets
/// FileName (and Files) and gives true; false when cancelled.
class TOpenDialog : public TObject
{
public:
  std::string Title;
  std::string Filter;
  int FilterIndex = 1;
  std::string InitialDir;
  std::string FileName;
  std::string DefaultExt;
  uint32_t Options = 0; // bits 1 << TOpenOption
  TStringList Files;
  virtual bool Execute();
  /// "Open" or "Save" in the record.
  virtual std::string KindName() const { return "Open"; }
};

/// The save-file dialog: as TOpenDialog.
class TSaveDialog : public TOpenDialog
{
public:
  bool Execute() override;
  std::string KindName() const override { return "Save"; }
};
