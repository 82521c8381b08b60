// What the substitute host shows its user: the host's events and the extension's message boxes,
// printed to standard output as they happen.
#pragma once

#include "platform/cad/SldWorks.h"
#include "platform/host/Client.h"
#include "platform/host/sim/SimEventLog.h"
#include "platform/ui/DialogService.h"
#include "platform/vault/PDMWorks.h"

#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <streambuf>
#include <string>

/// The stream buffer the host program prints through: every control character but the line feed
/// reaches the terminal written as OneLineText writes it ("\r", "\u001b" ...), so that no text
/// read from a board, file, script or vault can move the cursor, colour the terminal or end a
/// line early. (A line feed inside one printed field is escaped where the field is printed.)
class TOneLineStreamBuf : public std::streambuf
{
public:
  explicit TOneLineStreamBuf(std::streambuf* aInner) : FInner(aInner) {}

protected:
  int_type overflow(int_type aChar) override;
  std::streamsize xsputn(const char* aText, std::streamsize aCount) override;
  int sync() override { return FInner->pubsync(); }

private:
  std::streambuf* FInner;
};

/// Prints the host's status-bar, progress and Messages-panel events that were not printed yet.
class THostEventPrinter
{
public:
  THostEventPrinter(const THostEventLog& ALog, std::ostream& AOut) : FLog(ALog), FOut(AOut) {}
  /// Prints the events logged since the last call.
  void Flush();
  /// After a document saved under a drive ("C:\Designs\Rectangular.sldasm"), the line that says
  /// where that drive lies on this machine ("  C: is /tmp/c"), the first time the drive is met;
  /// empty otherwise.
  std::string DriveNote(const std::string& aSavedPath);

private:
  std::set<char> FDrivesTold;
  const THostEventLog& FLog;
  std::ostream& FOut;
  size_t FPrinted = 0;
};

/// How the user answers the extension's message boxes.
enum class TBoxAnswering
{
  Defaults,
  Script,
  Console
};

/// One line of the script file.
struct THostScriptLine
{
  enum TKind
  {
    slAnswer,   // a box answer ("Cancel" also cancels a file or colour dialog)
    slAction,   // an action on a form or panel ("Click OK", "Show" ...)
    slPick,     // "Pick <path>": the next folder, open or save dialog
    slColour,   // "Colour <text>": the next colour dialog
    slDuring,   // "During <action>": played at the next message pump
    slInput,    // "Input <text>": typed into the next input box, then OK
    slActivate, // "Activate <board file>": that open board comes to front
    slCad       // "Cad <action>": the user's work in the CAD program while a form is up
  };
  TKind Kind = slAnswer;
  TModalResult Result = mrNone;
  std::string Text;
  int LineNo = 0;
  /// The line as the script holds it (trimmed), for the messages that name it.
  std::string Source;
};

/// Reads a script line (without comments or blank lines); false when it is no line of a script.
bool ParseScriptLine(const std::string& ALine, THostScriptLine& AParsed);

/// The client the host program hands to the extension: the substitute host's client, which also
/// shows the extension's message boxes, dialogs, forms and panels to the user (printing them,
/// answering them from a script, from standard input or with their defaults) and hands it the CAD
/// program's server.
class THostProgramClient : public IClient,
                           public IDialogService,
                           public ISwServerSource,
                           public IPDMWClientSource
{
public:
  THostProgramClient(std::shared_ptr<IClient> AInner, THostEventPrinter& APrinter,
                     std::ostream& AOut, std::istream& AIn, TBoxAnswering AAnswering);
  /// The script's lines, in order; beyond them boxes take their default and forms close.
  void QueueLine(const THostScriptLine& ALine) { FAnswers.push_back(ALine); }
  /// The script file's name, for the messages of script errors.
  void SetScriptFile(const std::string& AFile) { FScriptFile = AFile; }
  /// Brings an open board to front ("Activate" lines); gives "" or why not.
  std::function<std::string(const std::string& ABoardFile)> OnActivate;
  /// Carries out the "Activate" lines at the front of the script.
  void RunActivations();
  /// Does the user's work in the CAD program ("Cad" lines: what follows "Cad "); gives "" or why
  /// it cannot be done.
  std::function<std::string(const std::string& AAction)> OnCad;
  /// Carries out the "Cad" lines at the front of the script (each printed "[cad] <action>").
  void RunCadLines();
  /// The first script error of the run ("<file>:<line>: <message>"); empty when none.
  const std::string& ScriptError() const { return FScriptError; }
  /// The error of the first exception that escaped an action on a panel (shown in an error box);
  /// empty when none did.
  const std::string& PanelActionError() const { return FPanelActionError; }
  /// The script lines nothing took, named for the user ("<file>: script lines 2-4 were not used:
  /// ..."); empty when the run used every line.
  std::string UnusedLinesError() const;

  // IDialogService
  void Show(TShownDialog& Dialog) override;

  // ISwServerSource: the CAD program the extension connects to.
  std::shared_ptr<ISwServer> GetSwServer() override { return FSwServer; }
  void SetSwServer(std::shared_ptr<ISwServer> AServer) { FSwServer = std::move(AServer); }
  // IPDMWClientSource: the vault client (none unless the user named vaults).
  std::shared_ptr<IPDMWClient> GetVaultClient() override { return FVaultClient; }
  void SetVaultClient(std::shared_ptr<IPDMWClient> AClient) { FVaultClient = std::move(AClient); }

  // IClient: forwarded to the substitute host's client.
  int GetServerRecordCount() override { return FInner->GetServerRecordCount(); }
  std::shared_ptr<IServerRecord> GetServerRecord(int aIndex) override
  {
    return FInner->GetServerRecord(aIndex);
  }
  int GetCount() override { return FInner->GetCount(); }
  std::shared_ptr<IServerModule> ServerModule(int aIndex) override
  {
    return FInner->ServerModule(aIndex);
  }
  std::shared_ptr<IServerModule> ServerModuleByName(const std::string& aName) override
  {
    return FInner->ServerModuleByName(aName);
  }
  std::string GetProductVersion() override { return FInner->GetProductVersion(); }
  THostWindowHandle GetApplicationHandle() override { return FInner->GetApplicationHandle(); }
  std::shared_ptr<IServerDocument> GetDocumentByPath(const std::string& aFileName) override
  {
    return FInner->GetDocumentByPath(aFileName);
  }
  bool IsDocumentOpen(const std::string& aFileName) override
  {
    return FInner->IsDocumentOpen(aFileName);
  }
  std::shared_ptr<IServerDocument> OpenDocument(const std::string& aKind,
                                                const std::string& aFileName) override
  {
    return FInner->OpenDocument(aKind, aFileName);
  }
  void ShowDocument(const std::shared_ptr<IServerDocument>& aDocument) override
  {
    FInner->ShowDocument(aDocument);
  }
  void CloseDocument(const std::shared_ptr<IServerDocument>& aDocument) override
  {
    FInner->CloseDocument(aDocument);
  }
  std::shared_ptr<IServerDocumentView> GetCurrentView() override
  {
    return FInner->GetCurrentView();
  }
  void AddServerView(const std::shared_ptr<IServerView>& aView) override
  {
    FInner->AddServerView(aView);
  }
  void BroadcastNotification(const std::shared_ptr<INotification>& aNotification) override
  {
    FInner->BroadcastNotification(aNotification);
  }
  void RegisterNotificationHandler(const std::shared_ptr<INotificationHandler>& aHandler) override
  {
    FInner->RegisterNotificationHandler(aHandler);
  }
  void UnregisterNotificationHandler(const std::shared_ptr<INotificationHandler>& aHandler) override
  {
    FInner->UnregisterNotificationHandler(aHandler);
  }
  std::shared_ptr<IGUIManager> GetGUIManager() override { return FInner->GetGUIManager(); }
  std::shared_ptr<IProcessLauncher> GetProcessLauncher() override
  {
    return FInner->GetProcessLauncher();
  }
  std::shared_ptr<IHelpViewer> GetHelpViewer() override { return FInner->GetHelpViewer(); }
  std::shared_ptr<IWorkspace> GetWorkspace() override { return FInner->GetWorkspace(); }

private:
  TModalResult Answer(TShownDialog& Dialog);
  /// Records a script error at the line last taken (the first one only) and prints it; the
  /// asking side raises it in the extension.
  void Fail(TShownDialog& Dialog, const std::string& AMessage);
  /// Whether the next line is of that kind.
  bool Next(THostScriptLine::TKind AKind) const
  {
    return FAnswering == TBoxAnswering::Script && !FAnswers.empty() &&
           FAnswers.front().Kind == AKind;
  }
  /// Takes the next line.
  THostScriptLine Take();
  /// The next action for a form or panel from the script or the console ("" closes it); "Show"
  /// lines print the view on the way.
  std::string NextAction(const TShownDialog& Dialog);
  void ShowFileDialog(TShownDialog& Dialog);
  void ShowColourDialog(TShownDialog& Dialog);
  void ShowInputDialog(TShownDialog& Dialog);
  void ShowPanel(TShownDialog& Dialog);

  std::shared_ptr<IClient> FInner;
  THostEventPrinter& FPrinter;
  std::ostream& FOut;
  std::istream& FIn;
  TBoxAnswering FAnswering;
  void ShowForm(TShownDialog& Dialog);
  /// The form's action as the run's output shows it (a password's text masked).
  static std::string EchoedAction(const TShownDialog& Dialog);
  std::deque<THostScriptLine> FAnswers;
  std::string FScriptFile;
  int FLastLine = 0;
  std::string FScriptError;
  std::string FPanelActionError;
  /// The caption of the panel printed last (its view is printed once on opening).
  std::string FOpenPanel;
  std::shared_ptr<ISwServer> FSwServer;
  std::shared_ptr<IPDMWClient> FVaultClient;
};

/// The word for a box's result ("Yes", "OK" ...), "closed" for none.
std::string BoxAnswerWord(TModalResult AResult);
/// Reads a box answer word ("Yes", "ok", "NoToAll" ..., and "y" or "n" for Yes or No), in any
/// letter case; false when it is none. Script lines and console answers are read alike.
bool ParseBoxAnswer(const std::string& AWord, TModalResult& AResult);
/// Whether the line is an action on a form or panel ("Click", "Tick", "Untick", "Choose", "Set",
/// "Select", "DoubleClick", "Header", "Popup", "Key", "Edit", "Reveal" and what follows, or
/// "Show"; the verb in any letter case).
bool IsFormAction(const std::string& ALine);
