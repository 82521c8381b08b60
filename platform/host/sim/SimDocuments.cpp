// Server records, server modules, documents and document views of the substitute host.
#include "platform/host/sim/SimDocuments.h"

#include "platform/host/sim/SimGui.h"
#include "platform/rtl/SysUtils.h"

// Keeps server records, modules, documents and views as public fields, with named fault points in
// front of some calls. A module creates a document together with its first view and lists it.
// Ownership runs from module to document to view, and the view points back weakly. Renames and
// status texts leave through the shared context, by OnRename and Gui.
std::string TSimServerRecord::GetName()
{
  Ctx->Script.Hit("IServerRecord.GetName");
  return Name;
}

std::string TSimServerRecord::GetDate()
{
  Ctx->Script.Hit("IServerRecord.GetDate");
  return Date;
}

std::string TSimServerRecord::GetVersion()
{
  Ctx->Script.Hit("IServerRecord.GetVersion");
  return Version;
}

void TSimDocumentView::UpdateStatusBar()
{
  // Logged even when no status bar exists. With one, three "status" events follow, as
  // StatusTexts[0] to [2] go to fields 1 to 3 and field 0 is left alone.
  Ctx->Log.Add("statusbar-update", {Name});
  if (auto gui = Ctx->Gui.lock())
    for (int i = 0; i < 3; ++i)
      gui->StatusBar_SetState(i + 1, StatusTexts[i]);
}

std::shared_ptr<IServerDocument> TSimDocumentView::GetOwnerDocument()
{
  return Owner.lock();
}

std::string TSimServerDocument::GetKind()
{
  Ctx->Script.Hit("IServerDocument.GetKind");
  return Kind;
}

std::string TSimServerDocument::GetFileName()
{
  Ctx->Script.Hit("IServerDocument.GetFileName");
  return FileName;
}

void TSimServerDocument::SetFileName(const std::string& aFileName)
{
  Ctx->Script.Hit("IServerDocument.SetFileName");
  std::string answer;
  // "keep": the host refuses the new name (for example a name already in use).
  if (Ctx->Script.TakeAnswer("IServerDocument.SetFileName", answer) && SameText(answer, "keep"))
    return;
  Ctx->Log.Add("document-rename", {FileName, aFileName});
  // The old name must be copied before it is overwritten, because OnRename runs last and needs
  // both; by then the document already reports the new name.
  std::string oldName = FileName;
  FileName = aFileName;
  if (Ctx->OnRename)
    Ctx->OnRename(oldName, aFileName);
}

std::shared_ptr<IServerDocumentView> TSimServerDocument::GetView(int aIndex)
{
  if (aIndex < 0 || aIndex >= GetViewCount())
    return nullptr;
  return Views[aIndex];
}

std::shared_ptr<TSimDocumentView> TSimServerDocument::addView(const std::string& aName)
{
  auto view = std::make_shared<TSimDocumentView>(Ctx, aName);
  // A weak link avoids an ownership cycle with Views. The document must already be held by a
  // shared_ptr, otherwise Owner stays empty, so this cannot be called from its constructor.
  view->Owner = weak_from_this();
  Views.push_back(view);
  return view;
}

int TSimServerModule::GetDocumentCount()
{
  Ctx->Script.Hit("IServerModule.GetDocumentCount");
  return static_cast<int>(DocumentList.size());
}

std::shared_ptr<IServerDocument> TSimServerModule::Documents(int aIndex)
{
  Ctx->Script.Hit("IServerModule.Documents");
  if (aIndex < 0 || aIndex >= static_cast<int>(DocumentList.size()))
    return nullptr;
  return DocumentList[aIndex];
}

std::shared_ptr<IServerView> TSimServerModule::GetView(int aIndex)
{
  if (aIndex < 0 || aIndex >= GetViewCount())
    return nullptr;
  return Views[aIndex];
}

THostResult TSimServerModule::AddServerView(const std::shared_ptr<IServerView>& aView)
{
  if (!aView)
    return hrFailure;
  Views.push_back(aView);
  return hrSuccess;
}

std::shared_ptr<IServerDocument> TSimServerModule::CreateDocument(const std::string& aKind,
                                                                  const std::string& aFileName)
{
  return CreateDocumentShowOrHide(aKind, aFileName, true);
}

std::shared_ptr<IServerDocument>
TSimServerModule::CreateDocumentShowOrHide(const std::string& aKind, const std::string& aFileName,
                                           bool)
{
  // The show flag has no effect, and neither the kind nor a repeated file name is checked;
  // OpenDocument looks for a loaded document first. Kind "pcb" is stored as "PCB" with a view
  // named "PCB Editor".
  auto document = std::make_shared<TSimServerDocument>(Ctx, UpperCase(aKind), aFileName);
  document->addView(UpperCase(aKind) + " Editor");
  DocumentList.push_back(document);
  return document;
}

THostResult TSimServerModule::ReceiveNotification(const std::shared_ptr<INotification>&)
{
  ++NotificationCount;
  return hrSuccess;
}

bool TSimServerModule::HandlesKind(const std::string& aKind) const
{
  for (const auto& kind : Kinds)
    if (SameText(kind, aKind))
      return true;
  return false;
}
