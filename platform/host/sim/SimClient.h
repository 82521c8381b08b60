// The substitute host's client.
#pragma once

#include "platform/cad/SldWorks.h"
#include "platform/host/Client.h"
#include "platform/host/sim/SimContext.h"
#include "platform/host/sim/SimDocuments.h"
#include "platform/host/sim/SimGui.h"
#include "platform/host/sim/SimWorkspace.h"

#include <memory>
#include <string>
#include <vector>

/// The client. Its state is public so that tests build and inspect it directly; TSimHost offers
/// builders over it. Fault names are "IClient.<Method>". Like the host program's client it can
/// offer the extension a CAD server (SwServer; none by default).
class TSimClient : public IClient, public ISwServerSource
{
public:
  explicit TSimClient(TSimContextPtr aCtx);

  int GetServerRecordCount() override { return static_cast<int>(ServerRecords.size()); }
  std::shared_ptr<IServerRecord> GetServerRecord(int aIndex) override;
  int GetCount() override { return static_cast<int>(Modules.size()); }
  std::shared_ptr<IServerModule> ServerModule(int aIndex) override;
  std::shared_ptr<IServerModule> ServerModuleByName(const std::string& aName) override;
  std::string GetProductVersion() override;
  THostWindowHandle GetApplicationHandle() override { return ApplicationHandle; }
  std::shared_ptr<IServerDocument> GetDocumentByPath(const std::string& aFileName) override;
  bool IsDocumentOpen(const std::string& aFileName) override;
  std::shared_ptr<IServerDocument> OpenDocument(const std::string& aKind,
                                                const std::string& aFileName) override;
  void ShowDocument(const std::shared_ptr<IServerDocument>& aDocument) override;
  void CloseDocument(const std::shared_ptr<IServerDocument>& aDocument) override;
  std::shared_ptr<IServerDocumentView> GetCurrentView() override;
  void AddServerView(const std::shared_ptr<IServerView>& aView) override;
  void BroadcastNotification(const std::shared_ptr<INotification>& aNotification) override;
  void RegisterNotificationHandler(const std::shared_ptr<INotificationHandler>& aHandler) override;
  void
  UnregisterNotificationHandler(const std::shared_ptr<INotificationHandler>& aHandler) override;
  std::shared_ptr<IGUIManager> GetGUIManager() override { return Gui; }
  std::shared_ptr<IProcessLauncher> GetProcessLauncher() override { return ProcessLauncher; }
  std::shared_ptr<IHelpViewer> GetHelpViewer() override { return HelpViewer; }
  std::shared_ptr<IWorkspace> GetWorkspace() override { return Workspace; }

  /// The loaded document of that file name (any letter case) among the built-in modules.
  std::shared_ptr<TSimServerDocument> FindDocument(const std::string& aFileName) const;
  /// The built-in module that keeps documents of aKind; the text module for any other kind.
  std::shared_ptr<TSimServerModule> ModuleForKind(const std::string& aKind) const;
  /// Makes a new document of aKind and opens it in front (the workspace's new-document call).
  std::shared_ptr<IServerDocument> NewDocument(const std::string& aKind);

  TSimContextPtr Ctx;
  std::vector<std::shared_ptr<TSimServerRecord>> ServerRecords; // may hold nullptr
  /// Every loaded module in the client's order: the built-in ones first, then extensions.
  std::vector<std::shared_ptr<IServerModule>> Modules;
  /// The built-in modules that keep documents.
  std::vector<std::shared_ptr<TSimServerModule>> DocumentModules;
  std::shared_ptr<TSimServerModule> TextModule;
  std::string ProductVersion = "14.3.12.0";
  THostWindowHandle ApplicationHandle = 0x1001;
  /// The CAD server offered to the extension.
  std::shared_ptr<ISwServer> SwServer;
  std::shared_ptr<ISwServer> GetSwServer() override { return SwServer; }
  std::vector<std::shared_ptr<IServerView>> PanelViews;
  std::vector<std::shared_ptr<INotificationHandler>> Handlers;
  std::shared_ptr<TSimGUIManager> Gui;
  std::shared_ptr<TSimProcessLauncher> ProcessLauncher;
  std::shared_ptr<TSimHelpViewer> HelpViewer;
  /// nullptr stands for a host without workspace.
  std::shared_ptr<TSimWorkspace> Workspace;
  int NewDocumentCount = 0;
};
