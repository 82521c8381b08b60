// Vault indexes: a sound vault whose index (vault.db) each input changes with SQL lines, as a
// damaged or hand-edited vault would hold it, is read through the vault client the way the link
// reads it (login, projects and sub-projects, documents and configurations, users, properties,
// copies) and walked by the vault viewer. Only the vault's own error may escape, and every walk
// ends (a project may stand under itself, or nest past the depth a walk goes).
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vault/PDMWorks.h"
#include "platform/vault/sim/SimVaultClient.h"
#include "platform/vault/sim/SimVaultStore.h"
#include "swbuilder/VaultViewer.h"

#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <vector>

namespace
{

namespace fs = std::filesystem;

/// A sound vault made once per run: users, a project with a sub-project, documents (one empty)
/// with configurations, a property.
const std::string& TemplateVault()
{
  static const std::string folder = []
  {
    const std::string vault = FuzzScratchFolder() + "/template";
    TSimVaultStore::Create(vault, "SRV");
    TSimVaultStore store(vault);
    store.SetUser("ann", "pw", true);
    store.SetUser("bob", "pw2", false);
    store.AddProject("Boards", "", "the boards");
    store.AddProject("Cables", "Boards", "");
    store.SetProperty("Company", "Tessarynth");
    store.CheckIn("Boards", FuzzWriteFile("chip.sldprt", "{\"part\": 1}"), {"Default", "Rev2"});
    store.CheckIn("Boards", FuzzWriteFile("chip.sldprt", "{\"part\": 2}"), {"Default"});
    store.CheckIn("Cables", FuzzWriteFile("plug.sldasm", "{}"), {});
    store.CheckIn("Cables", FuzzWriteFile("empty.sldprt", ""), {"Default"});
    return vault;
  }();
  return folder;
}

/// Stops a statement that runs long (a recursive query making rows without end), yet lets one
/// build a chain of projects tens of thousands deep (a call per hundred of SQLite's steps).
int StopLongStatement(void* aSteps)
{
  return ++*static_cast<long*>(aSteps) > 200000 ? 1 : 0;
}

/// The projects each reading walks at most: a vault of tens of thousands of projects is read
/// through its first ones (each walk of the viewer may go a thousand levels down).
constexpr int cClientProjects = 256;
constexpr int cViewerProjects = 4;

/// Keeps the SQL inside the vault's own database file.
int OnlyThisDatabase(void*, int aAction, const char*, const char*, const char*, const char*)
{
  return aAction == SQLITE_ATTACH || aAction == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

/// The working vault: a copy of the template made once, since nothing an input does writes its
/// revision files (the SQL reaches the index only, the client and the viewer read), and the index
/// put back from the template's bytes before each input.
std::string WorkingVault()
{
  static const std::string vault = []
  {
    const std::string made = FuzzScratchFolder() + "/vault";
    // libFuzzer's timer signal can interrupt the copy (a memory file system copies in one call):
    // the copy is made again, as the run's own machinery, not the vault, stopped it.
    for (int attempt = 0;; ++attempt)
    {
      std::error_code ignored;
      fs::remove_all(made, ignored);
      std::error_code failed;
      fs::copy(TemplateVault(), made, fs::copy_options::recursive, failed);
      if (!failed)
        return made;
      if (failed != std::errc::interrupted || attempt == 10)
        throw fs::filesystem_error("cannot copy the template vault", failed);
    }
  }();
  return vault;
}

/// The working vault as the template holds it, its index changed by each line of aSql.
std::string ChangedVault(const std::string& aSql)
{
  static const std::string templateIndex = FuzzReadFile(TemplateVault() + "/vault.db");
  FUZZ_CHECK(!templateIndex.empty(), "cannot read the template's index");
  const std::string vault = WorkingVault();
  // The index goes, and what the last input's SQLite left beside it (its log, shared memory or
  // journal), which would be read into the new one.
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(vault))
    if (const auto name = entry.path().filename(); name != "files" && name != "incoming")
      left.push_back(entry.path());
  for (const auto& path : left)
    fs::remove_all(path);
  for (int attempt = 0;; ++attempt)
  {
    std::ofstream index(vault + "/vault.db", std::ios::binary | std::ios::trunc);
    if (index.write(templateIndex.data(), static_cast<std::streamsize>(templateIndex.size())) &&
        index.flush())
      break;
    FUZZ_CHECK(attempt < 10, "cannot write the template's index");
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((vault + "/vault.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK)
  {
    sqlite3_set_authorizer(db, OnlyThisDatabase, nullptr);
    long steps = 0;
    sqlite3_progress_handler(db, 100, StopLongStatement, &steps);
    std::istringstream lines(aSql);
    for (std::string line; std::getline(lines, line);)
    {
      // VACUUM INTO writes a file named by the line.
      if (UpperCase(Trim(line)).rfind("VACUUM", 0) == 0)
        continue;
      steps = 0;
      sqlite3_exec(db, line.c_str(), nullptr, nullptr, nullptr);
    }
  }
  sqlite3_close(db);
  return vault;
}

/// Reads every project, document and configuration through the client, copying each document.
void ReadThroughTheClient(IPDMWConnection& aConnection)
{
  std::string read; // what was read, so that no read is left out
  const auto users = aConnection.GetUsers();
  for (int i = 0; i < users->Count(); ++i)
    if (const auto user = std::dynamic_pointer_cast<IPDMWUser>(users->Item(i)))
      read += user->UserName();
  const auto properties = aConnection.GetAdminDefinedProperties();
  for (int i = 0; i < properties->Count(); ++i)
    if (const auto property = std::dynamic_pointer_cast<IPDMWProperty>(properties->Item(i)))
      read += property->Name() + property->Value();
  const auto projects = aConnection.GetProjects();
  int copies = 0;
  for (int i = 0; i < projects->Count() && i < cClientProjects; ++i)
  {
    const auto project = std::dynamic_pointer_cast<IPDMWProject>(projects->Item(i));
    FUZZ_CHECK(project, "a project that is none");
    read += project->Name() + project->Parent();
    const auto subs = project->SubProjects();
    for (int j = 0; j < subs->Count(); ++j)
      FUZZ_CHECK(std::dynamic_pointer_cast<IPDMWProject>(subs->Item(j)), "a sub-project is none");
    const auto documents = project->Documents();
    for (int j = 0; j < documents->Count(); ++j)
    {
      const auto document = std::dynamic_pointer_cast<IPDMWDocument>(documents->Item(j));
      FUZZ_CHECK(document, "a document that is none");
      const auto configurations = document->Configurations();
      for (int k = 0; k < configurations->Count(); ++k)
      {
        const auto configuration =
            std::dynamic_pointer_cast<IPDMWConfiguration>(configurations->Item(k));
        FUZZ_CHECK(configuration, "a configuration that is none");
        read += configuration->Name();
      }
      if (copies++ < 4)
      {
        const std::string target = FuzzScratchFolder() + "/copy.sldprt";
        const int result = document->CopyTo(target);
        FUZZ_CHECK(result >= 0 && result <= 2, "a copy gave no result of the client's");
        if (const auto named = aConnection.GetSpecificDocument(document->Name(), ""))
          read += named->Name();
      }
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  const std::string vault = ChangedVault(FuzzText(aData, aSize));
  auto client = std::make_shared<TSimVaultClient>();
  client->AddVault("SRV", vault);
  const auto previous = ExchangeVaultClient(client);
  try
  {
    const auto connection = client->CreateConnection();
    if (connection->Login("ann", "pw", "SRV", 40000, 30000) == 0)
      ReadThroughTheClient(*connection);
  }
  catch (const EPDMWError&)
  {
    // the vault's own error: a damaged index is refused with a reason
  }
  try
  {
    // The viewer's walks: the project choice and each project's documents.
    TVaultViewer viewer;
    if (viewer.PdmwConn() && viewer.PdmwConn()->Login("ann", "pw", "SRV", 40000, 30000) == 0)
    {
      viewer.LoadProjectsinVault();
      const auto projects = viewer.PdmwConn()->GetProjects();
      for (int i = 0; i < projects->Count() && i < cViewerProjects; ++i)
        if (const auto project = std::dynamic_pointer_cast<IPDMWProject>(projects->Item(i)))
          viewer.DisplayPartsFromProject(project);
    }
  }
  catch (const EPDMWError&)
  {
  }
  ExchangeVaultClient(previous);
  return 0;
}
