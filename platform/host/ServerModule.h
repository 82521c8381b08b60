// The host library's server-module base class: a module's name, command table, views and documents.
#pragma once

#include "platform/host/Client.h"
#include "platform/host/CommandLauncher.h"

#include <memory>
#include <string>
#include <vector>

/// Base of a server module. The constructor caches the client (GetClient) when none is cached yet
/// and creates the command launcher named after the module. Derived modules supply the document
/// factory NewDocument.
class TServerModule : public IServerModule, public std::enable_shared_from_this<TServerModule>
{
public:
  TServerModule(std::shared_ptr<IClient> AClient, const std::string& AName);
  ~TServerModule() override;

  std::string GetModuleName() override { return FModuleName; }
  std::shared_ptr<ICommandLauncher> GetCommandLauncher() override { return FCommandLauncher; }
  int GetDocumentCount() override { return static_cast<int>(FDocuments.size()); }
  std::shared_ptr<IServerDocument> Documents(int aIndex) override;
  int GetViewCount() override { return static_cast<int>(FServerViews.size()); }
  std::shared_ptr<IServerView> GetView(int aIndex) override;
  /// Appends the view to FServerViews; a failure code for an empty view.
  THostResult AddServerView(const std::shared_ptr<IServerView>& aView) override;
  /// Both call the document factory; a document made is kept in the module's document list.
  std::shared_ptr<IServerDocument> CreateDocument(const std::string& aKind,
                                                  const std::string& aFileName) override;
  std::shared_ptr<IServerDocument> CreateDocumentShowOrHide(const std::string& aKind,
                                                            const std::string& aFileName,
                                                            bool aShow) override;
  /// Base handling: records the host's shutdown notification; returns hrSuccess.
  THostResult ReceiveNotification(const std::shared_ptr<INotification>& aNotification) override;
  /// Lets the library's window classes do their idle processing (Application().DoIdle()).
  void ApplicationIdle() override;

  std::shared_ptr<IClient> GetClientOfModule() const { return FClient; }
  std::shared_ptr<TCommandLauncher> GetLauncher() const { return FCommandLauncher; }
  /// True once the host's shutdown notification arrived.
  bool IsShuttingDown() const { return FShuttingDown; }

protected:
  /// The document factory: make or open a document of aKind; may return an empty handle.
  virtual std::shared_ptr<IServerDocument> NewDocument(const std::string& aKind,
                                                       const std::string& aFileName) = 0;

  std::shared_ptr<IClient> FClient;
  std::string FModuleName;
  std::shared_ptr<TCommandLauncher> FCommandLauncher;
  std::vector<std::shared_ptr<IServerDocument>> FDocuments;
  std::vector<std::shared_ptr<IServerView>> FServerViews;
  bool FShuttingDown = false;
};
