// Host servers, documents, projects and schematic parameters.
#include "core/HostDocuments.h"

#include "core/HostProcesses.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <array>
#include <unordered_set>

namespace
{
// The system parameter names of schematic parts, upper-case. "SIGNAL INTERGRITY" is the host's
// own spelling; a user parameter spelt "SIGNAL INTEGRITY" is therefore not a system name.
constexpr std::array<const char*, 9> cSystemParameterNames = {
    "COMMENT",           "COMPONENT KIND", "DESCRIPTION",       "FOOTPRINT", "LIBRARY NAME",
    "LIBRARY REFERENCE", "PCB3D",          "SIGNAL INTERGRITY", "SIMULATION"};

std::string MessageOf(const std::exception& e)
{
  return e.what();
}

// Lines of a string list compared the way the list compares them, kept in a hash so that
// collecting from 10^4-10^5 parts does not rescan the list for every parameter.
class TLineIndex
{
public:
  // The index is a snapshot of the list at this moment. Whoever adds to the list afterwards has to
  // call Add as well, or later duplicates go unnoticed. With aByName the keys are the name parts
  // of the lines, otherwise the whole lines.
  TLineIndex(const TStringList& aList, bool aByName) : FCaseSensitive(aList.CaseSensitive())
  {
    for (int i = 0; i < aList.Count(); ++i)
      Add(aByName ? aList.Names(i) : aList[i]);
  }
  bool Contains(const std::string& aKey) const { return FKeys.count(Key(aKey)) > 0; }
  void Add(const std::string& aKey) { FKeys.insert(Key(aKey)); }

private:
  // Folding both stored and searched keys to upper case makes "Value" and "VALUE" one entry for a
  // list that ignores case.
  std::string Key(const std::string& aKey) const { return FCaseSensitive ? aKey : UpperCase(aKey); }
  bool FCaseSensitive;
  std::unordered_set<std::string> FKeys;
};

// Appends the parameters of one part. The caller owns the index and may pass the same one for many
// parts, which is how GetSchematicPartParameterNames lists a name once for the whole project.
void CollectPartParametersIndexed(const std::shared_ptr<IPart>& aPart, bool IncludeSystem,
                                  bool WithValues, bool UpperCaseNames, TStringList& aList,
                                  TLineIndex& aIndex)
{
  if (!aPart)
    return;
  int count = aPart->DM_ParameterCount();
  for (int i = 0; i < count; ++i)
  {
    auto parameter = aPart->DM_Parameters(i);
    if (!parameter)
      continue;
    // Upper-casing comes before the duplicate test, so the test sees the name in the form in which
    // it would be added.
    std::string name = parameter->DM_Name();
    if (UpperCaseNames)
      name = UpperCase(name);
    // A line equal to the name: with values the lines hold name=value, so only a line that is the
    // bare name stops a duplicate, as the list's own lookup would.
    if (aIndex.Contains(name))
      continue;
    if (!IncludeSystem && IsSystemParameterName(name))
      continue;
    std::string line = WithValues ? name + "=" + parameter->DM_Value() : name;
    aList.Add(line);
    // Keeps the index in step with the list. Without values, a second part that also has
    // "Tolerance" then adds nothing.
    aIndex.Add(line);
  }
}

// Null when there is no workspace or no focused project; callers test for it.
std::shared_ptr<IProject> FocusedProject()
{
  auto workspace = GetWorkspace();
  return workspace ? workspace->DM_FocusedProject() : nullptr;
}

// The focused project's schematic documents; the project of the first one compiled first so that
// they hold their parts. With aIgnoreCompileErrors a failing compile is passed over.
std::vector<std::shared_ptr<IDocument>> SchematicDocuments(bool aCompile, bool aIgnoreCompileErrors)
{
  std::vector<std::shared_ptr<IDocument>> documents;
  GetProjectDocumentsOfKind(documents, "SCH");
  // One compile is enough, because all the documents come from the same focused project. Without
  // documents, or without a project behind the first one, nothing is compiled and the list is
  // returned as it is.
  if (aCompile && !documents.empty() && documents.front())
  {
    if (auto project = documents.front()->DM_Project())
    {
      if (aIgnoreCompileErrors)
      {
        // Catches everything, not just standard exceptions; the documents are then returned in
        // whatever state the failed compile left them.
        try
        {
          project->DM_Compile();
        }
        catch (...)
        {
        }
      }
      else
      {
        // A failing compile reaches the caller here, before any document has been handed out.
        project->DM_Compile();
      }
    }
  }
  return documents;
}
} // namespace

// ---- servers and the host

std::shared_ptr<IServerRecord> FindServerRecord(const std::string& aName)
{
  auto client = GetClient();
  if (!client)
    return nullptr;
  // The wanted name may be any part of a record's name, in any case: "pcb" finds "MyPcbServer".
  // The first match in the host's order wins, so a short name can match more than one record.
  const std::string wanted = UpperCase(aName);
  int count = client->GetServerRecordCount();
  for (int i = 0; i < count; ++i)
  {
    // The try block sits inside the loop, so a record that raises an exception is reported and the
    // search goes on with the next.
    try
    {
      auto record = client->GetServerRecord(i);
      if (record && UpperCase(record->GetName()).find(wanted) != std::string::npos)
        return record;
    }
    catch (const std::exception& e)
    {
      ShowMessage(MessageOf(e));
    }
  }
  return nullptr;
}

std::string GetServerDate(const std::string& aServerName)
{
  std::string result;
  try
  {
    auto record = FindServerRecord(aServerName);
    if (!record)
      return result;
    const std::string dateText = record->GetDate();
    // The host writes its build dates day-month-year with "-", whatever the user's settings.
    TFormatSettings hostDates;
    // The order matters for ambiguous texts: "05-03" at the start means 5 March, not 3 May.
    hostDates.ShortDateFormat = "dd-mm-yyyy";
    hostDates.DateSeparator = '-';
    TDateTime date = 0;
    // A text that parses is rewritten in the user's own date format; any other text is returned as
    // the host gave it.
    result = TryStrToDate(dateText, date, hostDates) ? DateToStr(date) : dateText;
  }
  catch (const std::exception& e)
  {
    ShowMessage("Exception getting Server date : " + MessageOf(e));
    result.clear();
  }
  return result;
}

std::string GetServerVersion(const std::string& aServerName)
{
  // An unknown server and an exception both give an empty string; only the exception shows a
  // message.
  try
  {
    auto record = FindServerRecord(aServerName);
    return record ? record->GetVersion() : std::string();
  }
  catch (const std::exception& e)
  {
    ShowMessage("Exception getting Server version : " + MessageOf(e));
  }
  return "";
}

std::string GetClientVersion()
{
  try
  {
    auto client = GetClient();
    return client ? client->GetProductVersion() : std::string();
  }
  catch (const std::exception& e)
  {
    ShowMessage("Exception getting Server version : " + MessageOf(e));
  }
  return "";
}

// ---- documents

void ShowDocumentByPath(const std::string& aFileName)
{
  // A file that is not open is passed over silently, and so is an open one for which the client
  // returns no document.
  auto client = GetClient();
  if (!client || !client->IsDocumentOpen(aFileName))
    return;
  if (auto document = client->GetDocumentByPath(aFileName))
    client->ShowDocument(document);
}

void CloseDocumentByPath(const std::string& aFileName)
{
  auto client = GetClient();
  if (!client || !client->IsDocumentOpen(aFileName))
    return;
  if (auto document = client->GetDocumentByPath(aFileName))
    client->CloseDocument(document);
}

std::shared_ptr<IServerDocument> OpenDocumentOfKind(const std::string& aFileName,
                                                    const std::string& aKind, bool aShow)
{
  // Stays null when the file was already open, so a null result does not by itself mean failure.
  std::shared_ptr<IServerDocument> document;
  auto client = GetClient();
  if (client && !client->IsDocumentOpen(aFileName))
    document = client->OpenDocument(aKind, aFileName);
  // Also done for a file that was open before this call, for which nothing was opened above.
  if (aShow)
    NavigateToFile(aFileName);
  return document;
}

bool CreateDocumentOfKind(const std::string& aFileName, const std::string& aKind)
{
  try
  {
    auto workspace = GetWorkspace();
    auto document = workspace ? workspace->DM_CreateNewDocument(aKind) : nullptr;
    if (!document)
      return false;
    document->SetFileName(aFileName);
    // The name is read back to see whether the document took it; case differences do not count. On
    // false the new document still exists.
    return SameText(document->GetFileName(), aFileName);
  }
  catch (const std::exception& e)
  {
    MessageDlg("Exception setting up document " + aFileName + " | " + MessageOf(e), mtError,
               {mbOK});
  }
  return false;
}

bool CreateNewPcbDocument(const std::string& aFileName)
{
  return CreateDocumentOfKind(aFileName, "PCB");
}

bool CreateFreePcbDocument(const std::string& aFileName)
{
  auto workspace = GetWorkspace();
  if (!workspace)
    return false;
  // Both projects are fetched before the document is created: a missing one then ends the call
  // with nothing created, and focused is the project that had the focus beforehand.
  auto freeDocuments = workspace->DM_FreeDocumentsProject();
  auto focused = workspace->DM_FocusedProject();
  if (!freeDocuments || !focused)
    return false;
  if (!CreateDocumentOfKind(aFileName, "PCB"))
    return false;
  // The free documents were in focus already, so there is nothing to move.
  if (focused == freeDocuments)
    return true;
  // Moves the file from the focused project to the free documents. It is added to the one before
  // it is removed from the other.
  freeDocuments->DM_AddSourceDocument(aFileName);
  focused->DM_RemoveSourceDocument(aFileName);
  return true;
}

void GetAllServerDocuments(std::vector<std::shared_ptr<IServerDocument>>& aList)
{
  // The guard covers the whole walk over modules and documents. Documents are appended as they are
  // found, so after an exception aList keeps its earlier entries and those gathered so far.
  try
  {
    auto client = GetClient();
    if (!client)
      return;
    int moduleCount = client->GetCount();
    for (int m = 0; m < moduleCount; ++m)
    {
      auto module = client->ServerModule(m);
      if (!module)
        continue;
      int documentCount = module->GetDocumentCount();
      for (int d = 0; d < documentCount; ++d)
        if (auto document = module->Documents(d))
          aList.push_back(document);
    }
  }
  catch (const std::exception&)
  {
    MessageDlg("Problem Getting Document List in Get All Server Docs", mtError, {mbOK});
  }
}

void GetOpenDocumentFileNames(TStringList& aList)
{
  auto client = GetClient();
  if (!client)
    return;
  std::vector<std::shared_ptr<IServerDocument>> documents;
  GetAllServerDocuments(documents);
  for (const auto& document : documents)
  {
    std::string name = document->GetFileName();
    // A name is listed only if the client confirms that it is open, whatever the modules report.
    if (client->IsDocumentOpen(name))
      aList.Add(name);
  }
}

bool CloseDocumentAndCheck(const std::string& aFileName)
{
  CloseDocumentByPath(aFileName);
  // The names are collected afresh after closing, so the answer reflects what is open now. A file
  // that was never open also gives true.
  TStringList names;
  GetOpenDocumentFileNames(names);
  for (const auto& name : names)
    if (SameText(name, aFileName))
      return false;
  return true;
}

bool IsFocusedDocumentPcb()
{
  try
  {
    auto workspace = GetWorkspace();
    if (!workspace)
      return false;
    auto document = workspace->DM_FocusedDocument();
    if (!document)
      return false;
    // Both boards and PCB libraries count. The comparison is for the whole kind text, so other
    // kinds that merely contain "PCB" do not.
    const std::string kind = UpperCase(document->DM_DocumentKind());
    return kind == "PCB" || kind == "PCBLIB";
  }
  catch (const std::exception& e)
  {
    ShowMessage("Exception testng doc. type : " + MessageOf(e));
  }
  return false;
}

// ---- projects and schematics

std::string GetFocusedProjectPath()
{
  auto project = FocusedProject();
  return project ? project->DM_ProjectFullPath() : std::string();
}

// Appends to aList without clearing it and skips null variants, so positions in the list need not
// equal the host's variant indexes.
void GetProjectVariants(std::vector<std::shared_ptr<IProjectVariant>>& aList)
{
  auto project = FocusedProject();
  if (!project)
    return;
  int count = project->DM_ProjectVariantCount();
  for (int i = 0; i < count; ++i)
    if (auto variant = project->DM_ProjectVariants(i))
      aList.push_back(variant);
}

void GetProjectDocumentsOfKind(std::vector<std::shared_ptr<IDocument>>& aList,
                               const std::string& aKind)
{
  auto project = FocusedProject();
  if (!project)
    return;
  int count = project->DM_LogicalDocumentCount();
  for (int i = 0; i < count; ++i)
  {
    auto document = project->DM_LogicalDocuments(i);
    // Kinds are compared without regard to case, and null documents are dropped, so users of the
    // list can call its entries without testing them.
    if (document && SameText(document->DM_DocumentKind(), aKind))
      aList.push_back(document);
  }
}

void GetSchematicParts(std::vector<std::shared_ptr<IPart>>& aList)
{
  // Compiles first, since the parts are there only afterwards. An exception from the compile
  // leaves aList untouched, as no part has been added yet.
  for (const auto& document : SchematicDocuments(true, false))
  {
    int count = document->DM_PartCount();
    for (int i = 0; i < count; ++i)
      if (auto part = document->DM_Parts(i))
        aList.push_back(part);
  }
}

bool IsSystemParameterName(const std::string& aName)
{
  // The whole name has to match: "Comment" is a system name, "Comment 2" is not.
  const std::string name = UpperCase(aName);
  for (const char* systemName : cSystemParameterNames)
    if (name == systemName)
      return true;
  return false;
}

void CollectPartParameters(const std::shared_ptr<IPart>& aPart, bool IncludeSystem, bool WithValues,
                           bool UpperCaseNames, TStringList& aList)
{
  if (!aPart)
    return;
  // Built from the lines already in aList, so those also block duplicates. This costs a pass over
  // the list per call; for many parts, share one index through CollectPartParametersIndexed.
  TLineIndex index(aList, false);
  CollectPartParametersIndexed(aPart, IncludeSystem, WithValues, UpperCaseNames, aList, index);
}

std::string GetPartParameterValue(const std::shared_ptr<IPart>& aPart, const std::string& aName)
{
  TStringList values;
  // System parameters are left out, so "Comment" gives an empty string just as an unknown name or
  // a null part does. Names are collected in upper case to match wanted: a parameter "Value" of
  // 10k becomes "VALUE=10k", and asking for "value" returns "10k".
  CollectPartParameters(aPart, false, true, true, values);
  const std::string wanted = UpperCase(aName);
  for (int i = 0; i < values.Count(); ++i)
    if (values.Names(i) == wanted)
      return values.ValueFromIndex(i);
  return "";
}

void GetSchematicPartParameterNames(TStringList& aList)
{
  // A single index for all parts, so the cost follows the number of parameters and not the growing
  // length of the list.
  TLineIndex index(aList, false);
  for (const auto& document : SchematicDocuments(true, false))
  {
    int count = document->DM_PartCount();
    for (int i = 0; i < count; ++i)
      if (auto part = document->DM_Parts(i))
        CollectPartParametersIndexed(part, false, false, false, aList, index);
  }
}

void GetSchematicDocumentParameters(bool WithValues, TStringList& aList)
{
  // With values the list is searched by the name part of its lines, else by whole lines.
  TLineIndex index(aList, WithValues);
  // Unlike the part methods, this one carries on after a failed compile and reads the parameters
  // the documents have.
  for (const auto& document : SchematicDocuments(true, true))
  {
    int count = document->DM_ParameterCount();
    for (int i = 0; i < count; ++i)
    {
      auto parameter = document->DM_Parameters(i);
      if (!parameter)
        continue;
      const std::string name = parameter->DM_Name();
      // The first document with a name wins: if one sheet has Title A and the next Title B, the
      // list gets only "Title=A".
      if (index.Contains(name))
        continue;
      aList.Add(WithValues ? name + "=" + parameter->DM_Value() : name);
      // The bare name goes into the index in both modes, matching the keys the index was built
      // with.
      index.Add(name);
    }
  }
}
