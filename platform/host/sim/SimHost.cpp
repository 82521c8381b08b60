// The substitute host's facade: builders and the calls that drive the system.
#include "platform/host/sim/SimHost.h"

#include "platform/host/CommandLauncher.h"
#include "platform/host/Notification.h"
#include "platform/host/sim/SimLibraryFile.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"

// Builds a simulated host around one shared context and one client, then lets a caller fill it,
// launch commands in it and move boards between files and documents. The context carries the event
// log and the document in front, so the builders, OpenBoardFile and ActivateBoard all meet there.
// The constructor ties the client's parts together with callbacks that hold the client weakly.
// Opening goes from file to board to document to focused project; saving walks the PCB server's
// documents back to their files. Without a workspace, the calls that need one return early or do
// only the part that does not need it.
TSimHost::TSimHost()
    : FCtx(std::make_shared<TSimContext>()), FClient(std::make_shared<TSimClient>(FCtx))
{
  // The client must list its PCB server first among DocumentModules: FPcb is what opening, saving
  // and activating boards work on.
  FPcb = std::dynamic_pointer_cast<TSimPcbServer>(FClient->DocumentModules.front());
  // The PCB editor answers "PCB:Jump" (the cursor) and "PCB:DeSelect" (the selection).
  auto launcher = std::make_shared<TSimPcbProcessLauncher>(FCtx);
  launcher->Server = FPcb;
  FClient->ProcessLauncher = launcher;
  // Weak: the workspace lives inside the client and must not keep it alive.
  std::weak_ptr<TSimClient> client = FClient;
  // A document asked for through the workspace is made by the client itself; once the client is
  // gone the answer is nullptr.
  FClient->Workspace->NewDocument =
      [client](const std::string& aKind) -> std::shared_ptr<IServerDocument>
  {
    auto locked = client.lock();
    return locked ? locked->NewDocument(aKind) : nullptr;
  };
  // A renamed document keeps its place in the projects that list it.
  FCtx->OnRename = [client](const std::string& aOldName, const std::string& aNewName)
  {
    auto locked = client.lock();
    if (!locked || !locked->Workspace)
      return;
    // A copy of the list, so that the free documents project can be searched too without being
    // added to the workspace's own projects. The entries are shared pointers, so the new path
    // still reaches the real projects.
    auto projects = locked->Workspace->Projects;
    projects.push_back(locked->Workspace->FreeDocumentsProject);
    for (const auto& project : projects)
      if (project)
        for (auto& path : project->SourceDocuments)
          if (SameText(path, aOldName))
            path = aNewName;
  };
}

// The lists are emptied while FClient is still held, so a module that is released here and touches
// the client still finds it alive.
TSimHost::~TSimHost()
{
  FClient->Modules.clear();
  FClient->Handlers.clear();
  FClient->PanelViews.clear();
}

TSimMessagesManager* TSimHost::Messages() const
{
  return FClient->Workspace ? FClient->Workspace->MessagesManager.get() : nullptr;
}

std::shared_ptr<TSimServerRecord> TSimHost::addServerRecord(const std::string& aName,
                                                            const std::string& aDate,
                                                            const std::string& aVersion)
{
  auto record = std::make_shared<TSimServerRecord>(FCtx, aName);
  record->Date = aDate;
  record->Version = aVersion;
  FClient->ServerRecords.push_back(record);
  return record;
}

// The kind is stored in upper case whatever the caller writes: "pcb" gives the kind "PCB" and a
// view named "PCB Editor". A module must exist for the kind, as the document is put into its list
// at once. The document is neither logged nor put in front; addBoard does the latter itself.
std::shared_ptr<TSimServerDocument> TSimHost::addDocument(const std::string& aKind,
                                                          const std::string& aFileName, bool aOpen)
{
  auto module = FClient->ModuleForKind(aKind);
  auto document = std::make_shared<TSimServerDocument>(FCtx, UpperCase(aKind), aFileName);
  document->Open = aOpen;
  document->addView(UpperCase(aKind) + " Editor");
  module->DocumentList.push_back(document);
  return document;
}

std::shared_ptr<TSimBoard> TSimHost::addBoard(const std::string& aFileName, TCoord aXOrigin,
                                              TCoord aYOrigin, TUnit aUnit)
{
  auto document = addDocument("PCB", aFileName);
  auto board = AttachBoard(document);
  board->XOrigin = aXOrigin;
  board->YOrigin = aYOrigin;
  board->DisplayUnit = aUnit;
  focusDocument(document);
  return board;
}

// Without a workspace the project is still made and returned, but no list holds it and aFocus has
// no effect.
std::shared_ptr<TSimProject> TSimHost::addProject(const std::string& aFullPath, bool aFocus)
{
  auto project = std::make_shared<TSimProject>(FCtx, aFullPath);
  if (FClient->Workspace)
  {
    FClient->Workspace->Projects.push_back(project);
    if (aFocus)
      FClient->Workspace->FocusedProject = project;
  }
  return project;
}

// Changes only the context and tells no handler; ActivateBoard is the call that also broadcasts
// the change.
void TSimHost::focusDocument(const std::shared_ptr<TSimServerDocument>& aDocument)
{
  FCtx->CurrentDocument = aDocument;
}

void TSimHost::loadModule(const std::shared_ptr<IServerModule>& aModule)
{
  if (aModule)
    FClient->Modules.push_back(aModule);
}

void TSimHost::RemoveWorkspace()
{
  FClient->Workspace.reset();
}

void TSimHost::RemoveMessagesPanel()
{
  if (FClient->Workspace)
    FClient->Workspace->MessagesManager.reset();
}

THostResult TSimHost::LaunchCommand(const std::string& aModuleName, const std::string& aCommand,
                                    const std::string& aParameters)
{
  auto module = FClient->ServerModuleByName(aModuleName);
  auto launcher = module ? module->GetCommandLauncher() : nullptr;
  THostResult result =
      launcher ? launcher->LaunchCommand(aCommand, aParameters, FClient->GetCurrentView())
               : hrNotFound;
  // Only a TCommandLauncher keeps an error text. For another launcher, a missing one or a
  // successful command the stored text becomes empty, so an earlier command's error does not
  // linger.
  const auto table = std::dynamic_pointer_cast<TCommandLauncher>(launcher);
  FLastCommandError = table && result != hrSuccess ? table->LastErrorText() : std::string();
  // Logged after the command has run, so events the command logs itself stand before its own
  // "command" entry. A command that was not found is logged too, with hrNotFound as its result.
  FCtx->Log.Add("command", {aCommand, aParameters, IntToStr(result)});
  return result;
}

void TSimHost::SendDocumentNotification(int aCode,
                                        const std::shared_ptr<IServerDocument>& aDocument)
{
  SendNotification(cDocumentNotificationType, aCode,
                   std::make_shared<TDocumentNotificationData>(aDocument));
}

void TSimHost::SendNotification(const std::string& aType, int aCode,
                                std::shared_ptr<IHostInterface> aData)
{
  FClient->BroadcastNotification(
      std::make_shared<TBaseNotification>(aType, aCode, std::move(aData)));
}

void TSimHost::RemovePcbEditor()
{
  // Modules are compared by identity, as IServerModule pointers. FPcb keeps the server alive
  // afterwards, so board files can still be opened and saved through it.
  std::erase_if(FClient->Modules, [&](const std::shared_ptr<IServerModule>& aModule)
                { return aModule == std::static_pointer_cast<IServerModule>(FPcb); });
}

// The reading and the name check come before CreateDocument, so a refused file leaves no document,
// log entry or change of focus behind.
std::string TSimHost::OpenBoardFile(const std::string& aPath)
{
  TBoardFileRead read = LoadBoardFile(aPath, FCtx);
  // A PCB library file opens as a PCB library document.
  if (!read.Board)
    return IsLibraryFile(read, aPath) ? OpenLibraryFile(*FPcb, aPath) : read.Error;
  const std::string name = read.Board->FileName;
  if (FClient->FindDocument(name))
    return aPath + ": a document named " + name + " is open already";
  auto document = std::dynamic_pointer_cast<TSimServerDocument>(FPcb->CreateDocument("PCB", name));
  // Document and board must point at each other: SaveChangedBoards and ActivateBoard go from the
  // document to its board, while the board finds its document by the other link.
  document->Board = read.Board;
  read.Board->Document = document;
  FCtx->Log.Add("document-open", {document->Kind, name});
  for (const auto& warning : read.Warnings)
    FCtx->Log.Add("board-warning", {warning});
  FCtx->CurrentDocument = document;
  PutProjectDataIntoFocusedProject(*read.Board);
  return "";
}

// Each variant becomes a project variant with one variation for each designator that is not
// fitted. Parts go to a schematic document that is made only when there are parts, so a board with
// variants alone adds no sheet.
void TSimHost::PutProjectDataIntoFocusedProject(const TSimBoard& aBoard)
{
  const auto project = FClient->Workspace ? FClient->Workspace->FocusedProject : nullptr;
  if (!project || (aBoard.ProjectVariants.empty() && aBoard.ProjectParts.empty()))
    return;
  for (const auto& variant : aBoard.ProjectVariants)
  {
    const auto added = project->addVariant(variant.Description);
    for (const auto& designator : variant.NotFitted)
      added->addVariation(designator);
  }
  if (aBoard.ProjectParts.empty())
    return;
  // The schematic of the board's parts, a sheet beside the board.
  std::string sheet = aBoard.SourcePath.empty() ? aBoard.FileName : aBoard.SourcePath;
  // Only the text after the last dot is replaced: "boards/a.json" gives "boards/a.SchDoc", and a
  // name without a dot, such as "a", gives "a.SchDoc".
  const auto dot = sheet.rfind('.');
  sheet = (dot == std::string::npos ? sheet : sheet.substr(0, dot)) + ".SchDoc";
  const auto document = project->addDocument("SCH", sheet);
  for (const auto& part : aBoard.ProjectParts)
  {
    const auto added = document->addPart(part.Designator);
    added->UniqueIdName = part.UniqueId;
    for (const auto& [name, value] : part.Parameters)
      added->addParameter(name, value);
  }
}

// Files opened before the refused one stay open; nothing is rolled back.
std::string TSimHost::OpenBoardFiles(const std::vector<std::string>& aPaths)
{
  for (const auto& path : aPaths)
    if (std::string error = OpenBoardFile(path); !error.empty())
      return error;
  return "";
}

// One failed save does not stop the others. Its document stays modified, so the next call tries it
// again, and its error joins the returned text.
std::string TSimHost::SaveChangedBoards()
{
  std::string errors;
  for (const auto& document : FPcb->DocumentList)
  {
    if (!document || !document->Board || !document->Modified)
      continue;
    // An ordinary board belongs to no library; the null result then selects the board's own path
    // and the board writer below.
    auto& board = *document->Board;
    // A library document's board stands for its library, which is saved as a library file.
    const auto library = FPcb->LibraryOfBoard(&board);
    std::string path = library ? library->SourcePath : board.SourcePath;
    // A board a command made under a name with a folder is written there (a drive path through
    // the drive folders); one named without a folder has no file yet.
    if (path.empty() && !library && document->FileName.find_first_of("\\/") != std::string::npos)
      path = document->FileName;
    // The document keeps its modified flag here, so it is logged again at each call until it has a
    // path. A library without a SourcePath also ends here, since the document name is tried for
    // boards only.
    if (path.empty())
    {
      FCtx->Log.Add("board-not-saved", {document->FileName});
      continue;
    }
    std::string error;
    if (library ? SaveLibraryFile(*library, path, error) : SaveBoardFile(board, path, error))
    {
      document->Modified = false;
      // A board written under its document name has its file from now on, and later saves go
      // straight there.
      if (!library)
        board.SourcePath = path;
      FCtx->Log.Add("board-save", {path});
    }
    else
    {
      errors += (errors.empty() ? "" : "\n") + error;
    }
  }
  return errors;
}

int TSimHost::LiveIteratorCount() const
{
  return FPcb->LiveIteratorCount();
}

std::shared_ptr<IServerView> TSimHost::PanelView(const std::string& aName) const
{
  // The first view of that name wins; empty entries in the list are passed over.
  for (const auto& view : FClient->PanelViews)
    if (view && SameText(view->GetViewName(), aName))
      return view;
  return nullptr;
}

bool TSimHost::ShowPanel(const std::string& aName)
{
  const auto view = PanelView(aName);
  if (view)
    view->ShowPanel();
  return view != nullptr;
}

bool TSimHost::HidePanel(const std::string& aName)
{
  const auto view = PanelView(aName);
  if (view)
    view->HidePanel();
  return view != nullptr;
}

// A document fits by the exact path it was opened from, by its document name, or by the bare file
// name of its path, the last two in any case. The list is walked once and the first document that
// fits any of the three is taken.
std::string TSimHost::ActivateBoard(const std::string& aFile)
{
  for (const auto& document : FPcb->DocumentList)
  {
    if (!document || !document->Board)
      continue;
    if (document->Board->SourcePath == aFile || SameText(document->FileName, aFile) ||
        SameText(ExtractFileName(document->Board->SourcePath), ExtractFileName(aFile)))
    {
      // Put in front before the broadcast, so that handlers asking for the current document
      // already get this one.
      FCtx->CurrentDocument = document;
      SendDocumentNotification(cDocumentActivating, document);
      return "";
    }
  }
  return "no open board " + aFile;
}
