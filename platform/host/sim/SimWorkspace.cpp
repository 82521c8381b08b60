// The substitute host's workspace and projects.
#include "platform/host/sim/SimWorkspace.h"

#include "platform/host/sim/SimDocuments.h"
#include "platform/rtl/SysUtils.h"

// Leaves UpdateDepth alone, so clearing inside an open BeginUpdate bracket does not close that
// bracket.
void TSimMessagesManager::ClearMessages()
{
  Rows.clear();
  Ctx->Log.Add("messages-clear");
}

void TSimMessagesManager::BeginUpdate()
{
  ++UpdateDepth;
  Ctx->Log.Add("messages-begin");
}

void TSimMessagesManager::EndUpdate()
{
  // An EndUpdate without a matching BeginUpdate leaves the depth at 0 instead of -1, so the next
  // BeginUpdate still counts to 1. The log gets its entry either way.
  if (UpdateDepth > 0)
    --UpdateDepth;
  Ctx->Log.Add("messages-end");
}

void TSimMessagesManager::AddMessage(
    const std::string& MessageClass, const std::string& MessageText,
    const std::string& MessageSource, const std::string& MessageDocument,
    const std::string& CallBackProcess, const std::string& CallBackParameters, int ImageIndex,
    bool ReplaceLastMessageIfSameClass, const std::string& CallBackProcess2,
    const std::string& CallBackParameters2)
{
  // The fault point comes before the row is stored, so a fault thrown here leaves Rows and the log
  // as they were.
  Ctx->Script.Hit("IMessagesManager.AddMessage");
  TSimMessageRow row{
      MessageClass,     MessageText,        MessageSource, MessageDocument,
      CallBackProcess,  CallBackParameters, ImageIndex,    ReplaceLastMessageIfSameClass,
      CallBackProcess2, CallBackParameters2};
  // Only the last row is compared, by exact text, and the flag of the new message decides, not the
  // one stored in the row. With rows of class A, B, a replacing A is appended (A, B, A); a second
  // replacing A then overwrites that last row.
  if (ReplaceLastMessageIfSameClass && !Rows.empty() && Rows.back().MessageClass == MessageClass)
    Rows.back() = row;
  else
    Rows.push_back(row);
  // A message that replaced a row is logged like any other, so the log can hold more messages than
  // Rows. The replace flag and the second callback pair are found only in the row.
  Ctx->Log.Add("message", {MessageClass, MessageText, MessageSource, MessageDocument,
                           CallBackProcess, CallBackParameters, IntToStr(ImageIndex)});
}

std::shared_ptr<IParameter> TSimPart::DM_Parameters(int aIndex)
{
  // A nullptr result can mean an index out of range or an empty entry within range; compare with
  // DM_ParameterCount to tell them apart.
  if (aIndex < 0 || aIndex >= DM_ParameterCount())
    return nullptr;
  return Parameters[aIndex];
}

TSimPart& TSimPart::addParameter(const std::string& aName, const std::string& aValue)
{
  Parameters.push_back(std::make_shared<TSimParameter>(aName, aValue));
  return *this;
}

std::string TSimDocument::DM_FileName()
{
  // Both separators count, whichever comes last: "C:\Prj/Main.SchDoc" gives "Main.SchDoc". A path
  // ending in a separator gives an empty name.
  size_t slash = FullPath.find_last_of("\\/");
  return slash == std::string::npos ? FullPath : FullPath.substr(slash + 1);
}

// Gives nullptr both for a document that never had a project and for one whose project is already
// destroyed.
std::shared_ptr<IProject> TSimDocument::DM_Project()
{
  return Project.lock();
}

int TSimDocument::DM_PartCount()
{
  // Parts come from the compiled netlist: none before the owning project is compiled.
  auto project = Project.lock();
  // A destroyed project counts as no project here, so a document that outlives its project shows
  // its parts even if it was never compiled.
  if (project && !project->Compiled)
    return 0;
  return static_cast<int>(Parts.size());
}

std::shared_ptr<IPart> TSimDocument::DM_Parts(int aIndex)
{
  // The bound is DM_PartCount, not Parts.size(), so the compile rule holds here too: with three
  // parts in an uncompiled project, index 0 already gives nullptr.
  if (aIndex < 0 || aIndex >= DM_PartCount())
    return nullptr;
  return Parts[aIndex];
}

std::shared_ptr<IParameter> TSimDocument::DM_Parameters(int aIndex)
{
  if (aIndex < 0 || aIndex >= DM_ParameterCount())
    return nullptr;
  return Parameters[aIndex];
}

// The part given back is the one in the list, so a caller can go on filling it. Adding works
// before compilation too; the part is merely not shown yet.
std::shared_ptr<TSimPart> TSimDocument::addPart(const std::string& aDesignator)
{
  auto part = std::make_shared<TSimPart>(aDesignator);
  Parts.push_back(part);
  return part;
}

TSimDocument& TSimDocument::addParameter(const std::string& aName, const std::string& aValue)
{
  Parameters.push_back(std::make_shared<TSimParameter>(aName, aValue));
  return *this;
}

std::shared_ptr<IComponentVariation> TSimProjectVariant::DM_Variations(int aIndex)
{
  if (aIndex < 0 || aIndex >= DM_VariationCount())
    return nullptr;
  return Variations[aIndex];
}

TSimProjectVariant& TSimProjectVariant::addVariation(const std::string& aDesignator,
                                                     TVariationKind aKind)
{
  Variations.push_back(std::make_shared<TSimComponentVariation>(aDesignator, aKind));
  return *this;
}

void TSimProject::DM_Compile()
{
  // A fault thrown here leaves Compiled and CompileCount untouched, so the parts of a project not
  // compiled before stay hidden.
  Ctx->Script.Hit("IProject.DM_Compile");
  Compiled = true;
  ++CompileCount;
  Ctx->Log.Add("project-compile", {FullPath});
}

std::shared_ptr<IDocument> TSimProject::DM_LogicalDocuments(int aIndex)
{
  if (aIndex < 0 || aIndex >= DM_LogicalDocumentCount())
    return nullptr;
  return LogicalDocuments[aIndex];
}

std::shared_ptr<IProjectVariant> TSimProject::DM_ProjectVariants(int aIndex)
{
  if (aIndex < 0 || aIndex >= DM_ProjectVariantCount())
    return nullptr;
  return Variants[aIndex];
}

void TSimProject::DM_AddSourceDocument(const std::string& aFullPath)
{
  Ctx->Script.Hit("IProject.DM_AddSourceDocument");
  // A path already held, ignoring case, is not added twice, but the call is still logged. No
  // logical document is made here; addDocument does that.
  if (!HasSourceDocument(aFullPath))
    SourceDocuments.push_back(aFullPath);
  Ctx->Log.Add("project-add-source", {FullPath, aFullPath});
}

void TSimProject::DM_RemoveSourceDocument(const std::string& aFullPath)
{
  Ctx->Script.Hit("IProject.DM_RemoveSourceDocument");
  // Removes every entry that matches ignoring case, the same comparison used when adding. A
  // logical document with this path stays in LogicalDocuments, and an unknown path changes nothing
  // but the log.
  std::erase_if(SourceDocuments,
                [&](const std::string& path) { return SameText(path, aFullPath); });
  Ctx->Log.Add("project-remove-source", {FullPath, aFullPath});
}

std::string TSimProject::DM_SourceDocumentPath(int aIndex)
{
  if (aIndex < 0 || aIndex >= DM_SourceDocumentCount())
    return "";
  return SourceDocuments[aIndex];
}

std::shared_ptr<TSimDocument> TSimProject::addDocument(const std::string& aKind,
                                                       const std::string& aFullPath)
{
  auto document = std::make_shared<TSimDocument>(aKind, aFullPath);
  // weak_from_this gives an empty pointer when no shared_ptr owns the project. The document would
  // then count as having no project and show its parts before any compilation.
  document->Project = weak_from_this();
  LogicalDocuments.push_back(document);
  // Only the path is checked for duplicates. Adding the same path twice gives two logical
  // documents but one source path.
  if (!HasSourceDocument(aFullPath))
    SourceDocuments.push_back(aFullPath);
  return document;
}

std::shared_ptr<TSimProjectVariant> TSimProject::addVariant(const std::string& aDescription)
{
  auto variant = std::make_shared<TSimProjectVariant>(aDescription);
  Variants.push_back(variant);
  return variant;
}

bool TSimProject::HasSourceDocument(const std::string& aFullPath) const
{
  for (const auto& path : SourceDocuments)
    if (SameText(path, aFullPath))
      return true;
  return false;
}

TSimWorkspace::TSimWorkspace(TSimContextPtr aCtx)
    : Ctx(std::move(aCtx)), MessagesManager(std::make_shared<TSimMessagesManager>(Ctx)),
      FreeDocumentsProject(std::make_shared<TSimProject>(Ctx, "Free Documents"))
{
}

void TSimWorkspace::DM_ShowMessageView()
{
  Ctx->Log.Add("messages-show");
}

std::shared_ptr<IServerDocument> TSimWorkspace::DM_CreateNewDocument(const std::string& aKind)
{
  Ctx->Script.Hit("IWorkspace.DM_CreateNewDocument");
  // Calling an empty std::function would throw, so without a NewDocument callback the caller gets
  // nullptr instead.
  return NewDocument ? NewDocument(aKind) : nullptr;
}

std::shared_ptr<IProject> TSimWorkspace::DM_FocusedProject()
{
  Ctx->Script.Hit("IWorkspace.DM_FocusedProject");
  return FocusedProject;
}

std::shared_ptr<IDocument> TSimWorkspace::DM_FocusedDocument()
{
  Ctx->Script.Hit("IWorkspace.DM_FocusedDocument");
  if (FocusedDocument)
    return FocusedDocument;
  // As in the host, the document in front has the focus unless a test names another.
  const std::shared_ptr<TSimServerDocument> current = Ctx->CurrentDocument.lock();
  if (!current)
    return nullptr;
  // Each call makes a fresh document without project, parts or parameters. Two calls give
  // different pointers, and changes made to one result are not seen in the next; set
  // FocusedDocument when identity or contents matter.
  return std::make_shared<TSimDocument>(current->Kind, current->FileName);
}

std::shared_ptr<IProject> TSimWorkspace::DM_Projects(int aIndex)
{
  // The constructor does not put FreeDocumentsProject into Projects, so that project is not
  // reached by index unless it is added explicitly.
  if (aIndex < 0 || aIndex >= DM_ProjectCount())
    return nullptr;
  return Projects[aIndex];
}
