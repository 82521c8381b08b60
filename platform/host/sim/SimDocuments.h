// Server records, server modules, documents and document views of the substitute host.
#pragma once

#include "platform/host/Client.h"
#include "platform/host/sim/SimContext.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TSimBoard;

/// An installed server. Fault names "IServerRecord.GetName", "IServerRecord.GetDate",
/// "IServerRecord.GetVersion".
class TSimServerRecord : public IServerRecord
{
public:
  TSimServerRecord(TSimContextPtr aCtx, std::string aName)
      : Ctx(std::move(aCtx)), Name(std::move(aName))
  {
  }
  std::string GetName() override;
  std::string GetDate() override;
  std::string GetVersion() override;
  std::string GetDescription() override { return Description; }
  std::string GetCopyRight() override { return CopyRight; }

  TSimContextPtr Ctx;
  std::string Name;
  std::string Date; // "dd-mm-yyyy" as the host gives it
  std::string Version;
  std::string Description;
  std::string CopyRight;
};

class TSimServerDocument;

/// A document's view. UpdateStatusBar logs "statusbar-update" and writes StatusTexts into fields
/// 1-3.
class TSimDocumentView : public IServerDocumentView
{
public:
  TSimDocumentView(TSimContextPtr aCtx, std::string aName)
      : Ctx(std::move(aCtx)), Name(std::move(aName))
  {
  }
  std::string GetViewName() override { return Name; }
  void UpdateStatusBar() override;
  std::shared_ptr<IServerDocument> GetOwnerDocument() override;

  TSimContextPtr Ctx;
  std::string Name;
  std::weak_ptr<TSimServerDocument> Owner;
  std::array<std::string, 3> StatusTexts; // fields 1, 2, 3
};

/// A loaded document. Open is whether the host reports it open; Board is set for PCB documents
/// made by TSimHost::addBoard.
class TSimServerDocument : public IServerDocument,
                           public std::enable_shared_from_this<TSimServerDocument>
{
public:
  TSimServerDocument(TSimContextPtr aCtx, std::string aKind, std::string aFileName)
      : Ctx(std::move(aCtx)), Kind(std::move(aKind)), FileName(std::move(aFileName))
  {
  }
  std::string GetKind() override;
  std::string GetFileName() override;
  void SetFileName(const std::string& aFileName) override;
  bool GetModified() override { return Modified; }
  void SetModified(bool aModified) override { Modified = aModified; }
  int GetViewCount() override { return static_cast<int>(Views.size()); }
  std::shared_ptr<IServerDocumentView> GetView(int aIndex) override;

  /// Adds a view named aName owned by this document.
  std::shared_ptr<TSimDocumentView> addView(const std::string& aName);

  TSimContextPtr Ctx;
  std::string Kind;
  std::string FileName;
  bool Modified = false;
  bool Open = true;
  std::vector<std::shared_ptr<TSimDocumentView>> Views;
  std::shared_ptr<TSimBoard> Board;
};

/// A built-in server module holding the documents of its kinds.
class TSimServerModule : public IServerModule
{
public:
  TSimServerModule(TSimContextPtr aCtx, std::string aName, std::vector<std::string> aKinds)
      : Ctx(std::move(aCtx)), Name(std::move(aName)), Kinds(std::move(aKinds))
  {
  }
  std::string GetModuleName() override { return Name; }
  std::shared_ptr<ICommandLauncher> GetCommandLauncher() override { return nullptr; }
  int GetDocumentCount() override;
  std::shared_ptr<IServerDocument> Documents(int aIndex) override;
  int GetViewCount() override { return static_cast<int>(Views.size()); }
  std::shared_ptr<IServerView> GetView(int aIndex) override;
  THostResult AddServerView(const std::shared_ptr<IServerView>& aView) override;
  std::shared_ptr<IServerDocument> CreateDocument(const std::string& aKind,
                                                  const std::string& aFileName) override;
  std::shared_ptr<IServerDocument> CreateDocumentShowOrHide(const std::string& aKind,
                                                            const std::string& aFileName,
                                                            bool aShow) override;
  THostResult ReceiveNotification(const std::shared_ptr<INotification>& aNotification) override;
  void ApplicationIdle() override {}

  /// True when the module keeps documents of aKind (any letter case).
  bool HandlesKind(const std::string& aKind) const;

  TSimContextPtr Ctx;
  std::string Name;
  std::vector<std::string> Kinds;
  /// Entries may be nullptr (the host lists an empty document).
  std::vector<std::shared_ptr<TSimServerDocument>> DocumentList;
  std::vector<std::shared_ptr<IServerView>> Views;
  int NotificationCount = 0;
};
