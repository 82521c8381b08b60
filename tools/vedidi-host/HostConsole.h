// What the substitute host shows its user: the host's events and the extension's message boxes,
// printed to standard output as they happen.
#pragma once

#include "platform/cad/SldWorks.h"
#include "platform/host/Client.h"
#include "platform/host/sim/SimEventLog.h"
#include "platform/ui/DialogService.h"

#include <deque>
#include <iosfwd>
#include <memory>
#include <string>

/// Prints the host's status-bar, progress and Messages-panel events that were not printed yet.
class THostEventPrinter
{
public:
  THostEventPrinter(const THostEventLog& ALog, std::ostream& AOut) : FLog(ALog), FOut(AOut) {}
  /// Prints the events logged since the last call.
  void Flush();

private:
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

/// The client the host program hands to the extension: the substitute host's client, which also
/// shows the extension's message boxes to the user (printing them, answering them from a script,
/// from standard input or with their defaults) and hands it the CAD program's server.
class THostProgramClient : public IClient, public IDialogService, public ISwServerSource
{
public:
  THostProgramClient(std::shared_ptr<IClient> AInner, THostEventPrinter& APrinter,
                     std::ostream& AOut, std::istream& AIn, TBoxAnswering AAnswering);
  /// Answers for the boxes, in order ("Yes", "No", "OK" ...); beyond them boxes take their default.
  void QueueAnswer(TModalResult AResult) { FAnswers.push_back({AResult, {}}); }
  /// A user's action on a modal form ("Tick Tracks", "Click OK" ...), in the same queue; a form
  /// that finds no action next is closed.
  void QueueFormAction(const std::string& AAction) { FAnswers.push_back({mrNone, AAction}); }

  // IDialogService
  void Show(TShownDialog& Dialog) override;

  // ISwServerSource: the CAD program the extension connects to.
  std::shared_ptr<ISwServer> GetSwServer() override { return FSwServer; }
  void SetSwServer(std::shared_ptr<ISwServer> AServer) { FSwServer = std::move(AServer); }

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
  TModalResult Answer(const TShownDialog& Dialog);

  std::shared_ptr<IClient> FInner;
  THostEventPrinter& FPrinter;
  std::ostream& FOut;
  std::istream& FIn;
  TBoxAnswering FAnswering;
  /// A box answer, or a form action when FormAction is set.
  struct TScriptAnswer
  {
    TModalResult Result = mrNone;
    std::string FormAction;
  };
  void ShowForm(TShownDialog& Dialog);
  std::deque<TScriptAnswer> FAnswers;
  std::shared_ptr<ISwServer> FSwServer;
};

/// The word for a box's result ("Yes", "OK" ...), "closed" for none.
std::string BoxAnswerWord(TModalResult AResult);
/// Reads a box answer word ("Yes", "ok", "NoToAll" ..., and "y" or "n" for Yes or No), in any
/// letter case; false when it is none. Script lines and console answers are read alike.
bool ParseBoxAnswer(const std::string& AWord, TModalResult& AResult);
/// Reads a form action ("Click <caption>", "Tick <caption>", "Untick <caption>", "Choose <item>",
/// "Key <code>", the verb in any letter case) into its written form; false when it is none.
bool ParseFormAction(const std::string& ALine, std::string& AAction);
