// The host client and what hangs off it: server records, server modules, documents, views,
// notifications, the status bar, the process launcher and the help viewer.
#pragma once

#include "platform/host/HostTypes.h"

#include <functional>
#include <memory>
#include <string>

class IServerDocument;
class IServerDocumentView;
class IServerModule;
class IWorkspace;

/// One installed host server (extension) as the host lists it.
class IServerRecord : public virtual IHostInterface
{
public:
  virtual std::string GetName() = 0;
  /// Build date as the host gives it, e.g. "11-06-2014" (day-month-year).
  virtual std::string GetDate() = 0;
  virtual std::string GetVersion() = 0;
  virtual std::string GetDescription() = 0;
  virtual std::string GetCopyRight() = 0;
};

/// A view the host shows: a document view or a docked panel's view.
class IServerView : public virtual IHostInterface
{
public:
  virtual std::string GetViewName() = 0;
  /// The host brings a docked panel's view up (its form shows, and the user works it until the
  /// host's user leaves it); a document view does nothing.
  virtual void ShowPanel() {}
  /// The host hides the panel.
  virtual void HidePanel() {}
};

/// The view of an open document; the command launcher's context.
class IServerDocumentView : public virtual IServerView
{
public:
  /// Asks the view to refresh the host's status bar with its own texts.
  virtual void UpdateStatusBar() = 0;
  /// The document shown; may be empty.
  virtual std::shared_ptr<IServerDocument> GetOwnerDocument() = 0;
};

/// A document held by a server module.
class IServerDocument : public virtual IHostInterface
{
public:
  /// Document kind, e.g. "PCB", "PCBLIB", "SCH".
  virtual std::string GetKind() = 0;
  /// Full file name as the host holds it (paths keep their "\").
  virtual std::string GetFileName() = 0;
  virtual void SetFileName(const std::string& aFileName) = 0;
  virtual bool GetModified() = 0;
  virtual void SetModified(bool aModified) = 0;
  virtual int GetViewCount() = 0;
  /// Empty when the index is out of range.
  virtual std::shared_ptr<IServerDocumentView> GetView(int aIndex) = 0;
};

/// A notification passed between the host and its server modules.
class INotification : public virtual IHostInterface
{
public:
  virtual std::string GetNotificationType() = 0;
  virtual int GetNotificationCode() = 0;
  /// Data object of the notification; may be empty. View it as the kind its type promises
  /// (for example IDataForDocumentNotification) with std::dynamic_pointer_cast.
  virtual std::shared_ptr<IHostInterface> GetData() = 0;
};

/// Data of a document notification ("vedidi.vdx.document").
class IDataForDocumentNotification : public virtual IHostInterface
{
public:
  /// The document concerned; may be empty.
  virtual std::shared_ptr<IServerDocument> ServerDocument() = 0;
};

/// A receiver registered with the host that hears every broadcast notification.
class INotificationHandler : public virtual IHostInterface
{
public:
  virtual void HandleNotification(const std::shared_ptr<INotification>& aNotification) = 0;
};

/// The command table of a server module as the host sees it.
class ICommandLauncher : public virtual IHostInterface
{
public:
  /// Runs the command registered under aCommandName (any letter case) with the host's current
  /// view and the parameter text. hrNotFound for an unknown name, a failure code when the
  /// command's procedure raised.
  virtual THostResult LaunchCommand(const std::string& aCommandName, const std::string& aParameters,
                                    const std::shared_ptr<IServerDocumentView>& aContext) = 0;
  /// The command's state as the host shows it in menus. False for an unknown name.
  virtual bool GetCommandState(const std::string& aCommandName, const std::string& aParameters,
                               const std::shared_ptr<IServerDocumentView>& aContext, bool& Enabled,
                               bool& Checked, bool& Visible, std::string& Caption,
                               std::string& ImageFile) = 0;
};

/// A server module (extension or built-in server) loaded in the host.
class IServerModule : public virtual IHostInterface
{
public:
  virtual std::string GetModuleName() = 0;
  virtual std::shared_ptr<ICommandLauncher> GetCommandLauncher() = 0;
  virtual int GetDocumentCount() = 0;
  /// Empty when the index is out of range.
  virtual std::shared_ptr<IServerDocument> Documents(int aIndex) = 0;
  virtual int GetViewCount() = 0;
  virtual std::shared_ptr<IServerView> GetView(int aIndex) = 0;
  /// Adds a view to the module's own view list; a failure code when it cannot.
  virtual THostResult AddServerView(const std::shared_ptr<IServerView>& aView) = 0;
  /// The host asks the module to make or open a document; may give an empty handle.
  virtual std::shared_ptr<IServerDocument> CreateDocument(const std::string& aKind,
                                                          const std::string& aFileName) = 0;
  virtual std::shared_ptr<IServerDocument>
  CreateDocumentShowOrHide(const std::string& aKind, const std::string& aFileName, bool aShow) = 0;
  /// The host's call-back for every notification; returns a status code.
  virtual THostResult ReceiveNotification(const std::shared_ptr<INotification>& aNotification) = 0;
  /// Called when the host is idle.
  virtual void ApplicationIdle() = 0;
};

/// Status bar of the host's main window: text fields 0 to 3 (product, action, phase, detail) and
/// nested progress runs. A run shows its percentage; the host moves the bar once per whole
/// percent gained.
class IGUIManager : public virtual IHostInterface
{
public:
  static constexpr int cStatusBarFieldCount = 4;
  /// Sets field aIndex (0..3); other indices are ignored.
  virtual void StatusBar_SetState(int aIndex, const std::string& aText) = 0;
  /// Text of field aIndex; empty for other indices.
  virtual std::string StatusBar_GetState(int aIndex) = 0;
  /// Ends every open progress run.
  virtual void ProgressReset() = 0;
  /// Opens a progress run (nested inside any open one) over aTotal steps.
  virtual void ProgressStart(const std::string& aCaption, int aTotal) = 0;
  /// One step of the innermost run.
  virtual void ProgressStep() = 0;
  /// Ends the innermost run; nothing when none is open.
  virtual void ProgressEnd() = 0;
  /// Number of open runs.
  virtual int ProgressDepth() = 0;
};

/// Runs host processes ("PCB:Zoom", "Client:Navigate" ...) by name with a parameter text of
/// name=value pairs joined by "|". Raises when the host reports the process failed.
class IProcessLauncher : public virtual IHostInterface
{
public:
  virtual void RunProcess(const std::string& aProcess, const std::string& aParameters,
                          const std::shared_ptr<IServerDocumentView>& aContext) = 0;
};

/// The compiled-help viewer.
class IHelpViewer : public virtual IHostInterface
{
public:
  /// Opens aTopic (a keyword) in aHelpFile.
  virtual void ShowHelp(const std::string& aHelpFile, const std::string& aTopic) = 0;
};

/// The host's client: the root of the extension interface.
class IClient : public virtual IHostInterface
{
public:
  // Server records (installed servers) in the client's order.
  virtual int GetServerRecordCount() = 0;
  virtual std::shared_ptr<IServerRecord> GetServerRecord(int aIndex) = 0;

  // Loaded server modules in the client's order.
  virtual int GetCount() = 0;
  virtual std::shared_ptr<IServerModule> ServerModule(int aIndex) = 0;
  /// The loaded module of that name (any letter case); empty when none.
  virtual std::shared_ptr<IServerModule> ServerModuleByName(const std::string& aName) = 0;

  /// The host product's version text.
  virtual std::string GetProductVersion() = 0;
  virtual THostWindowHandle GetApplicationHandle() = 0;

  // Documents by file name (compared without regard to case).
  virtual std::shared_ptr<IServerDocument> GetDocumentByPath(const std::string& aFileName) = 0;
  virtual bool IsDocumentOpen(const std::string& aFileName) = 0;
  /// Opens the file as a document of aKind; the document (already open: the open one); empty on
  /// failure.
  virtual std::shared_ptr<IServerDocument> OpenDocument(const std::string& aKind,
                                                        const std::string& aFileName) = 0;
  /// Brings the document to the front and makes it current.
  virtual void ShowDocument(const std::shared_ptr<IServerDocument>& aDocument) = 0;
  virtual void CloseDocument(const std::shared_ptr<IServerDocument>& aDocument) = 0;
  /// The view in front; empty when no document is shown.
  virtual std::shared_ptr<IServerDocumentView> GetCurrentView() = 0;

  /// Shows a docked panel's view in the host.
  virtual void AddServerView(const std::shared_ptr<IServerView>& aView) = 0;
  /// Sends the notification to every server module and every registered handler.
  virtual void BroadcastNotification(const std::shared_ptr<INotification>& aNotification) = 0;
  virtual void
  RegisterNotificationHandler(const std::shared_ptr<INotificationHandler>& aHandler) = 0;
  virtual void
  UnregisterNotificationHandler(const std::shared_ptr<INotificationHandler>& aHandler) = 0;

  virtual std::shared_ptr<IGUIManager> GetGUIManager() = 0;
  virtual std::shared_ptr<IProcessLauncher> GetProcessLauncher() = 0;
  virtual std::shared_ptr<IHelpViewer> GetHelpViewer() = 0;
  /// The workspace (Messages panel, new documents, projects); empty when the host has none.
  virtual std::shared_ptr<IWorkspace> GetWorkspace() = 0;
};

/// The host client cached by this library (set by the factory); empty before.
std::shared_ptr<IClient> GetClient();
/// Caches the client; tests and the factory call it, nullptr forgets it.
void SetClient(std::shared_ptr<IClient> aClient);
