// The substitute host's client.
#include "platform/host/sim/SimClient.h"

#include "platform/host/sim/SimPcb.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Plays the host's client over in-memory lists. Documents live in the DocumentList of the built-in
// modules; lookups by file name or kind walk those modules in order and take the first match.
// OpenDocument and NewDocument both create through the module chosen for the kind, then attach a
// board to PCB documents. Scripted answers can turn an open, a close or a new document into a
// refusal before any state changes. The document in front is held weakly in the shared context,
// and the current view is derived from it.
TSimClient::TSimClient(TSimContextPtr aCtx)
    : Ctx(std::move(aCtx)), Gui(std::make_shared<TSimGUIManager>(Ctx)),
      ProcessLauncher(std::make_shared<TSimProcessLauncher>(Ctx)),
      HelpViewer(std::make_shared<TSimHelpViewer>(Ctx)),
      Workspace(std::make_shared<TSimWorkspace>(Ctx))
{
  // The context holds the manager weakly, so this client's Gui member keeps it alive. Document
  // views reach the status bar through this pointer.
  Ctx->Gui = Gui;
  auto pcb = std::make_shared<TSimPcbServer>(Ctx);
  auto sch =
      std::make_shared<TSimServerModule>(Ctx, "SCH", std::vector<std::string>{"SCH", "SCHLIB"});
  TextModule =
      std::make_shared<TSimServerModule>(Ctx, "TextEdit", std::vector<std::string>{"TEXT"});
  // Both lists share the same three objects. Their order here is the search order of ModuleForKind
  // and FindDocument.
  for (const auto& module : {std::shared_ptr<TSimServerModule>(pcb), sch, TextModule})
  {
    DocumentModules.push_back(module);
    Modules.push_back(module);
  }
}

std::shared_ptr<IServerRecord> TSimClient::GetServerRecord(int aIndex)
{
  Ctx->Script.Hit("IClient.GetServerRecord");
  // A nullptr result can also come from a valid index, since the list may hold empty entries.
  if (aIndex < 0 || aIndex >= GetServerRecordCount())
    return nullptr;
  return ServerRecords[aIndex];
}

std::shared_ptr<IServerModule> TSimClient::ServerModule(int aIndex)
{
  Ctx->Script.Hit("IClient.ServerModule");
  if (aIndex < 0 || aIndex >= GetCount())
    return nullptr;
  return Modules[aIndex];
}

std::shared_ptr<IServerModule> TSimClient::ServerModuleByName(const std::string& aName)
{
  for (const auto& module : Modules)
    if (module && SameText(module->GetModuleName(), aName))
      return module;
  return nullptr;
}

std::string TSimClient::GetProductVersion()
{
  Ctx->Script.Hit("IClient.GetProductVersion");
  return ProductVersion;
}

std::shared_ptr<TSimServerDocument> TSimClient::FindDocument(const std::string& aFileName) const
{
  // Documents whose Open is false are found too, so callers that care must test the flag
  // themselves.
  for (const auto& module : DocumentModules)
    for (const auto& document : module->DocumentList)
      if (document && SameText(document->FileName, aFileName))
        return document;
  return nullptr;
}

std::shared_ptr<TSimServerModule> TSimClient::ModuleForKind(const std::string& aKind) const
{
  for (const auto& module : DocumentModules)
    if (module->HandlesKind(aKind))
      return module;
  // A kind no module lists still gets a home here. OpenDocument and NewDocument use the result
  // unchecked, so TextModule must stay set.
  return TextModule;
}

std::shared_ptr<IServerDocument> TSimClient::GetDocumentByPath(const std::string& aFileName)
{
  Ctx->Script.Hit("IClient.GetDocumentByPath");
  return FindDocument(aFileName);
}

bool TSimClient::IsDocumentOpen(const std::string& aFileName)
{
  Ctx->Script.Hit("IClient.IsDocumentOpen");
  auto document = FindDocument(aFileName);
  return document && document->Open;
}

std::shared_ptr<IServerDocument> TSimClient::OpenDocument(const std::string& aKind,
                                                          const std::string& aFileName)
{
  Ctx->Script.Hit("IClient.OpenDocument");
  std::string answer;
  // "fail": the host cannot open the file (missing, unreadable, wrong kind).
  if (Ctx->Script.TakeAnswer("IClient.OpenDocument", answer) && SameText(answer, "fail"))
    return nullptr;
  // A loaded document is reused, which keeps one entry per file name; aKind is then ignored and
  // the log shows the document's own kind.
  auto document = FindDocument(aFileName);
  if (!document)
  {
    auto module = ModuleForKind(aKind);
    document =
        std::dynamic_pointer_cast<TSimServerDocument>(module->CreateDocument(aKind, aFileName));
  }
  document->Open = true;
  // This runs for reused documents as well as new ones, so AttachBoard can be handed a document
  // that was opened before.
  if (SameText(document->Kind, "PCB"))
    AttachBoard(document);
  Ctx->Log.Add("document-open", {document->Kind, aFileName});
  return document;
}

void TSimClient::ShowDocument(const std::shared_ptr<IServerDocument>& aDocument)
{
  Ctx->Script.Hit("IClient.ShowDocument");
  auto document = std::dynamic_pointer_cast<TSimServerDocument>(aDocument);
  // The cast gives nullptr both for a null argument and for another implementation of the
  // interface; either is ignored without an event.
  if (!document)
    return;
  document->Open = true;
  Ctx->CurrentDocument = document;
  Ctx->Log.Add("document-show", {document->FileName});
}

void TSimClient::CloseDocument(const std::shared_ptr<IServerDocument>& aDocument)
{
  Ctx->Script.Hit("IClient.CloseDocument");
  auto document = std::dynamic_pointer_cast<TSimServerDocument>(aDocument);
  if (!document)
    return;
  std::string answer;
  // "refuse": the user cancels the close (for example at the save question); the document stays.
  if (Ctx->Script.TakeAnswer("IClient.CloseDocument", answer) && SameText(answer, "refuse"))
  {
    Ctx->Log.Add("document-close-refused", {document->FileName});
    return;
  }
  // The local pointer keeps the document alive for the steps below once the lists drop it.
  // Afterwards FindDocument misses it, so opening the same name builds a new document.
  for (const auto& module : DocumentModules)
    std::erase(module->DocumentList, document);
  document->Open = false;
  // No other document moves to the front: GetCurrentView returns nullptr until ShowDocument or
  // NewDocument sets one.
  if (Ctx->CurrentDocument.lock() == document)
    Ctx->CurrentDocument.reset();
  Ctx->Log.Add("document-close", {document->FileName});
}

std::shared_ptr<IServerDocumentView> TSimClient::GetCurrentView()
{
  auto document = Ctx->CurrentDocument.lock();
  if (!document || document->Views.empty())
    return nullptr;
  return document->Views.front();
}

void TSimClient::AddServerView(const std::shared_ptr<IServerView>& aView)
{
  Ctx->Script.Hit("IClient.AddServerView");
  if (!aView)
    return;
  PanelViews.push_back(aView);
  Ctx->Log.Add("view-add", {aView->GetViewName()});
}

void TSimClient::BroadcastNotification(const std::shared_ptr<INotification>& aNotification)
{
  Ctx->Script.Hit("IClient.BroadcastNotification");
  if (!aNotification)
    return;
  // Logged before delivery, so events that receivers cause come after it in the log.
  Ctx->Log.Add("broadcast", {aNotification->GetNotificationType(),
                             IntToStr(aNotification->GetNotificationCode())});
  // Copies: a receiver may load modules or register handlers while it is being told.
  auto modules = Modules;
  for (const auto& module : modules)
  {
    if (!module)
      continue;
    // A module's failure is logged, but the remaining modules and the handlers are still told.
    THostResult result = module->ReceiveNotification(aNotification);
    if (result != hrSuccess)
      Ctx->Log.Add("notification-failed", {module->GetModuleName(), IntToStr(result)});
  }
  // Copied only after the modules were told, so a handler that a module registers during this
  // broadcast still receives it. One that another handler unregisters during the loop below is
  // still called.
  auto handlers = Handlers;
  for (const auto& handler : handlers)
    if (handler)
      handler->HandleNotification(aNotification);
}

void TSimClient::RegisterNotificationHandler(const std::shared_ptr<INotificationHandler>& aHandler)
{
  Ctx->Script.Hit("IClient.RegisterNotificationHandler");
  // A handler is kept once however often it registers, so it is told once per broadcast and a
  // single unregister removes it.
  if (aHandler && std::find(Handlers.begin(), Handlers.end(), aHandler) == Handlers.end())
    Handlers.push_back(aHandler);
}

void TSimClient::UnregisterNotificationHandler(
    const std::shared_ptr<INotificationHandler>& aHandler)
{
  std::erase(Handlers, aHandler);
}

std::shared_ptr<IServerDocument> TSimClient::NewDocument(const std::string& aKind)
{
  std::string name;
  // Any other non-empty answer is used as the file name of the new document.
  if (Ctx->Script.TakeAnswer("IWorkspace.DM_CreateNewDocument", name) && SameText(name, "none"))
    return nullptr;
  if (name.empty())
  {
    // One counter serves all kinds: PCB, SCH and TEXT in turn give PCB1.PcbDoc, SCH2.SchDoc and
    // Doc3.txt. A scripted name leaves it unchanged.
    ++NewDocumentCount;
    std::string kind = UpperCase(aKind);
    std::string extension = kind == "PCB"      ? ".PcbDoc"
                            : kind == "SCH"    ? ".SchDoc"
                            : kind == "PCBLIB" ? ".PcbLib"
                                               : ".txt";
    name = (kind == "PCB" || kind == "SCH" || kind == "PCBLIB" ? kind : std::string("Doc")) +
           IntToStr(NewDocumentCount) + extension;
  }
  auto module = ModuleForKind(aKind);
  auto document =
      std::dynamic_pointer_cast<TSimServerDocument>(module->CreateDocument(aKind, name));
  document->Modified = true;
  if (SameText(document->Kind, "PCB"))
    AttachBoard(document);
  // Set directly rather than through ShowDocument, so no "document-show" event is logged.
  Ctx->CurrentDocument = document;
  Ctx->Log.Add("document-new", {document->Kind, name});
  // Without a workspace or a focused project the document simply belongs to no project.
  if (Workspace && Workspace->FocusedProject)
    Workspace->FocusedProject->DM_AddSourceDocument(name);
  return document;
}
