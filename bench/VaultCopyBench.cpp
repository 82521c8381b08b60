// Benchmark of the link's copy of a build's parts from the vault (CopyPartsFromPdmVault): 1,000
// components needing 1,000 distinct parts, from a vault of 1,000 or of 10,000 documents, beside
// plain copies of the same 1,000 stored files.
#include "bench/support/AssemblyWorld.h"
#include "core/GetRegInfoExt.h"
#include "platform/host/Client.h"
#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/rtl/FileIO.h"
#include "platform/vault/sim/SimVaultClient.h"
#include "platform/vault/sim/SimVaultStore.h"
#include "platform/win/Files.h"
#include "platform/win/RegistryStore.h"
#include "platform/win/sim/MemoryRegistryStore.h"
#include "swbuilder/SendToSw.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int cComponents = 1000;
constexpr size_t cDocumentBytes = 1024;

/// A vault of server SRV holding aDocuments part documents of 1 kB, made once per size: project
/// "All" with the sub-projects "Boards", holding the 1,000 parts the board needs ("P0.sldprt" ...),
/// and "Other", holding the rest. With VANTORI_BENCH_VAULTS set, the vaults are kept in that folder
/// (<folder>/<size>/vault) and used again by later runs, which saves making them (minutes at
/// 10,000 documents, longer under valgrind).
class TBenchVault
{
public:
  explicit TBenchVault(int aDocuments)
  {
    const char* Kept = std::getenv("VANTORI_BENCH_VAULTS");
    FKept = Kept && *Kept;
    Folder = FKept ? std::string(Kept) + "/" + std::to_string(aDocuments)
                   : CreateUniqueTempDir("vault-bench-");
    const std::string Vault = Folder + "/vault";
    if (!TSimVaultStore::Exists(Vault))
      Make(aDocuments);
    TSimVaultStore Store(Vault);
    for (const TSimVaultDocument& Document : Store.AllRevisions())
      StoredFiles[Document.Name] = Document.StoredFile;
    if (StoredFiles.size() != static_cast<size_t>(aDocuments))
      throw std::runtime_error(Vault + " holds " + std::to_string(StoredFiles.size()) +
                               " documents, not " + std::to_string(aDocuments));
  }
  ~TBenchVault()
  {
    if (!FKept)
      DeleteTree(Folder);
  }
  TBenchVault(const TBenchVault&) = delete;
  TBenchVault& operator=(const TBenchVault&) = delete;

  static TBenchVault& Of(int aDocuments)
  {
    static std::map<int, std::unique_ptr<TBenchVault>> Vaults;
    auto& Made = Vaults[aDocuments];
    if (!Made)
      Made = std::make_unique<TBenchVault>(aDocuments);
    return *Made;
  }

  std::string Folder;
  /// The stored file of each document, by document name.
  std::map<std::string, std::string> StoredFiles;

private:
  void Make(int aDocuments)
  {
    const std::string Vault = Folder + "/vault";
    fs::create_directories(Folder);
    TSimVaultStore::Create(Vault, "SRV");
    TSimVaultStore Store(Vault);
    Store.SetUser("ann", "pw", false);
    Store.AddProject("All", "", "");
    Store.AddProject("Boards", "All", "");
    Store.AddProject("Other", "All", "");
    const std::string Source = Folder + "/source.sldprt";
    for (int i = 0; i < aDocuments; ++i)
    {
      std::string Bytes = "part " + std::to_string(i) + " ";
      Bytes.resize(cDocumentBytes, static_cast<char>('a' + i % 26));
      std::ofstream(Source, std::ios::binary) << Bytes;
      Store.CheckIn(i < cComponents ? "Boards" : "Other", Source, {"Default"},
                    "P" + std::to_string(i) + ".sldprt");
    }
  }

  bool FKept = false;
};

/// The substitute host with a board of cComponents components on as many footprints ("P0" ...),
/// drive C: in a scratch folder, settings in memory naming the vault, its working folder C:\Vault
/// and the project aProject, and the vault client installed.
struct TVaultCopyWorld
{
  std::string Root = CreateUniqueTempDir("vault-copy-bench-");
  TSimHost Host;
  std::shared_ptr<TSimBoard> Board;
  std::shared_ptr<TGetInfoFromRegistry> Reg = std::make_shared<TGetInfoFromRegistry>();
  std::shared_ptr<TSimVaultClient> Client = std::make_shared<TSimVaultClient>();

  TVaultCopyWorld(const TBenchVault& aVault, const std::string& aProject)
  {
    SetDriveRoot("C", Root);
    SetRegistryStore(std::make_shared<TMemoryRegistryStore>());
    Reg->SetKey("Vedidi\\Ra14\\SolidWorks");
    FPreviousReg = GlobalReg;
    GlobalReg = Reg;
    SetClient(Host.Client());
    Client->AddVault("SRV", aVault.Folder + "/vault");
    ExchangeVaultClient(Client);
    Board = Host.addBoard("C:\\Job\\Main.PcbDoc");
    for (int i = 0; i < cComponents; ++i)
      Board->addComponent("U" + std::to_string(i + 1), "P" + std::to_string(i), (i % 100) * 4000000,
                          (i / 100) * 4000000);
    Reg->SetBooleanInRegistry("UsePdmWorksVault", true);
    Reg->SetStringInRegistry("PdmWorksServer", "SRV");
    Reg->SetStringInRegistry("PdmWorksUsername", "ann");
    Reg->SetBooleanInRegistry("RememberPassword", true);
    Reg->SetStringInRegistry("PdmWorksPassword", "pw");
    Reg->SetStringInRegistry("PdmWorksProject", aProject);
    Reg->SetStringInRegistry("PdmWorksPartFolder", "C:\\Vault");
  }
  ~TVaultCopyWorld()
  {
    ExchangeVaultClient(nullptr);
    GlobalReg = FPreviousReg;
    SetClient(nullptr);
    SetRegistryStore(nullptr);
    SetDriveRoot("C", "");
    DeleteTree(Root);
  }
  TVaultCopyWorld(const TVaultCopyWorld&) = delete;
  TVaultCopyWorld& operator=(const TVaultCopyWorld&) = delete;

  /// A link set up as a build's is, its placement list empty.
  std::unique_ptr<TToSw> MakeLink()
  {
    auto Link = std::make_unique<TToSw>();
    SetUpSwLink(*Link);
    Link->InitialiseSettings(false);
    return Link;
  }
  /// The working folder emptied, so that every part is copied again.
  void EmptyWorkingFolder()
  {
    DeleteTree(Root + "/Vault");
    fs::create_directories(Root + "/Vault");
  }

private:
  std::shared_ptr<TGetInfoFromRegistry> FPreviousReg;
};

/// The growth per tenfold of the vault (ReportGrowthPerTenfold), with parts copied per second.
void Report(benchmark::State& aState, const std::string& aFamily, double aSeconds)
{
  ReportGrowthPerTenfold(aState, "vault " + aFamily, aSeconds);
  aState.SetItemsProcessed(aState.iterations() * cComponents);
}

void BM_CopyPartsFromPdmVault(benchmark::State& aState)
{
  TBenchVault& Vault = TBenchVault::Of(static_cast<int>(aState.range(0)));
  // 0: the project of the 1,000 parts; 1: the project above it, listing every document.
  TVaultCopyWorld World(Vault, aState.range(1) ? "All" : "Boards");
  double Total = 0;
  for (auto _ : aState)
  {
    World.EmptyWorkingFolder();
    const auto Link = World.MakeLink();
    const auto Start = std::chrono::steady_clock::now();
    Link->CopyPartsFromPdmVault();
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    if (Link->FErrorReportList->Count() != 0)
      throw std::runtime_error(Link->FErrorReportList->Text());
  }
  const auto Copied =
      std::distance(fs::directory_iterator(World.Root + "/Vault"), fs::directory_iterator());
  if (Copied != cComponents)
    throw std::runtime_error(std::to_string(Copied) + " parts copied");
  Report(aState, aState.range(1) ? "copy listing all" : "copy", Total);
}

/// Times copying the stored files of the 1,000 parts into the emptied working folder, one by one
/// through aCopyOne (from, to).
template <class TCopyOne>
void TimeBaselineCopy(benchmark::State& aState, const std::string& aFamily, TCopyOne aCopyOne)
{
  TBenchVault& Vault = TBenchVault::Of(static_cast<int>(aState.range(0)));
  TVaultCopyWorld World(Vault, "Boards");
  std::vector<std::pair<std::string, std::string>> Copies;
  for (int i = 0; i < cComponents; ++i)
  {
    const std::string Name = "P" + std::to_string(i) + ".sldprt";
    Copies.emplace_back(Vault.StoredFiles.at(Name), World.Root + "/Vault/" + Name);
  }
  double Total = 0;
  for (auto _ : aState)
  {
    World.EmptyWorkingFolder();
    const auto Start = std::chrono::steady_clock::now();
    for (const auto& [From, To] : Copies)
      aCopyOne(From, To);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
  }
  Report(aState, aFamily, Total);
}

/// Baseline: plain file copies.
void BM_VaultPlainCopy(benchmark::State& aState)
{
  TimeBaselineCopy(aState, "plain",
                   [](const std::string& aFrom, const std::string& aTo)
                   { fs::copy_file(aFrom, aTo); });
}

/// Baseline: each file written whole (a temporary flushed to disk, then renamed, the folder
/// flushed), as the vault's copy writes it.
void BM_VaultCopyWrittenWhole(benchmark::State& aState)
{
  TimeBaselineCopy(aState, "whole",
                   [](const std::string& aFrom, const std::string& aTo)
                   {
                     std::ifstream In(aFrom, std::ios::binary);
                     std::string Why;
                     if (!WriteFileAtomically(
                             aTo,
                             [&In](std::ostream& Out)
                             {
                               Out << In.rdbuf();
                               return !In.bad();
                             },
                             Why))
                       throw std::runtime_error(Why);
                   });
}

BENCHMARK(BM_CopyPartsFromPdmVault)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VaultPlainCopy)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VaultCopyWrittenWhole)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
