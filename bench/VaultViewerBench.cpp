// Benchmark of the vault viewer's project choice (LoadProjectsinVault) over a vault of N top-level
// projects (N = 3,000 or 30,000, as a vault whose projects lost their parent lists them), beside a
// plain pass reading the same projects and their sub-projects through the vault client; and the
// tree it fills alone: N top-level nodes each added first (as the choice adds each project),
// beside the same nodes each added last (N = 10,000 or 100,000).
#include "bench/support/AssemblyWorld.h"
#include "platform/rtl/FileIO.h"
#include "platform/ui/TreeView.h"
#include "platform/vault/PDMWorks.h"
#include "platform/vault/sim/SimVaultClient.h"
#include "platform/vault/sim/SimVaultStore.h"
#include "platform/win/Files.h"
#include "swbuilder/VaultViewer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

/// A vault of server SRV (user "ann", password "pw") holding aProjects top-level projects
/// ("P1" ...), made once per size and installed as the vault client's.
class TProjectsVault
{
public:
  explicit TProjectsVault(int aProjects)
  {
    const std::string Vault = FFolder + "/vault";
    TSimVaultStore::Create(Vault, "SRV");
    TSimVaultStore Store(Vault);
    Store.SetUser("ann", "pw", false);
    for (int i = 1; i <= aProjects; ++i)
      Store.AddProject("P" + std::to_string(i), "", "");
    FClient->AddVault("SRV", Vault);
  }
  ~TProjectsVault() { DeleteTree(FFolder); }
  TProjectsVault(const TProjectsVault&) = delete;
  TProjectsVault& operator=(const TProjectsVault&) = delete;

  static TProjectsVault& Of(int aProjects)
  {
    static std::map<int, std::unique_ptr<TProjectsVault>> Vaults;
    auto& Made = Vaults[aProjects];
    if (!Made)
      Made = std::make_unique<TProjectsVault>(aProjects);
    ExchangeVaultClient(Made->FClient);
    return *Made;
  }

private:
  std::string FFolder = CreateUniqueTempDir("vault-viewer-bench-");
  std::shared_ptr<TSimVaultClient> FClient = std::make_shared<TSimVaultClient>();
};

double SecondsSince(std::chrono::steady_clock::time_point aStart)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - aStart).count();
}

void BM_LoadProjectsinVault(benchmark::State& aState)
{
  const int Projects = static_cast<int>(aState.range(0));
  TProjectsVault::Of(Projects);
  double Total = 0;
  for (auto _ : aState)
  {
    TVaultViewer Viewer;
    if (!Viewer.PdmwConn() || Viewer.PdmwConn()->Login("ann", "pw", "SRV", 40000, 30000) != 0)
      throw std::runtime_error("no login to the bench vault");
    const auto Start = std::chrono::steady_clock::now();
    Viewer.LoadProjectsinVault();
    const double Seconds = SecondsSince(Start);
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    if (Viewer.TreeView1.Items.Count() != Projects ||
        Viewer.TreeView1.Items.Item(0)->Text != "P" + std::to_string(Projects))
      throw std::runtime_error("the projects are not listed last made first");
  }
  ReportGrowthPerTenfold(aState, "viewer", Total);
}

/// Baseline: the same projects and their sub-projects read through the client, names kept in
/// a list.
void BM_VaultProjectsPlainPass(benchmark::State& aState)
{
  const int Projects = static_cast<int>(aState.range(0));
  TProjectsVault::Of(Projects);
  double Total = 0;
  for (auto _ : aState)
  {
    const auto Connection = GetVaultClient()->CreateConnection();
    if (Connection->Login("ann", "pw", "SRV", 40000, 30000) != 0)
      throw std::runtime_error("no login to the bench vault");
    const auto Start = std::chrono::steady_clock::now();
    std::vector<std::string> Names;
    const auto All = Connection->GetProjects();
    for (int i = 0; i < All->Count(); ++i)
      if (const auto Project = std::dynamic_pointer_cast<IPDMWProject>(All->Item(i));
          Project && Project->Parent().empty())
      {
        Names.push_back(Project->Name());
        benchmark::DoNotOptimize(Project->SubProjects()->Count());
      }
    const double Seconds = SecondsSince(Start);
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    if (Names.size() != static_cast<size_t>(Projects))
      throw std::runtime_error("the plain pass missed projects");
  }
  ReportGrowthPerTenfold(aState, "plain", Total);
}

/// Times adding aState.range(0) top-level nodes to an empty tree, first (aFirst) or last.
void TimeTreeNodes(benchmark::State& aState, bool aFirst)
{
  const int Nodes = static_cast<int>(aState.range(0));
  std::vector<std::string> Texts;
  for (int i = 0; i < Nodes; ++i)
    Texts.push_back("P" + std::to_string(i));
  double Total = 0;
  for (auto _ : aState)
  {
    TTreeView Tree;
    const auto Start = std::chrono::steady_clock::now();
    for (const std::string& Text : Texts)
      aFirst ? Tree.Items.AddChildFirst(nullptr, Text) : Tree.Items.AddChild(nullptr, Text);
    const double Seconds = SecondsSince(Start);
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    if (Tree.Items.Count() != Nodes || Tree.Items.Item(0)->Text != Texts[aFirst ? Nodes - 1 : 0])
      throw std::runtime_error("the nodes are not in order");
  }
  ReportGrowthPerTenfold(aState, aFirst ? "tree first" : "tree last", Total);
}

void BM_TreeNodesAddedFirst(benchmark::State& aState)
{
  TimeTreeNodes(aState, true);
}

/// Baseline: the same nodes each added last.
void BM_TreeNodesAddedLast(benchmark::State& aState)
{
  TimeTreeNodes(aState, false);
}

BENCHMARK(BM_LoadProjectsinVault)
    ->Arg(3000)
    ->Arg(30000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VaultProjectsPlainPass)
    ->Arg(3000)
    ->Arg(30000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeNodesAddedFirst)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeNodesAddedLast)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
