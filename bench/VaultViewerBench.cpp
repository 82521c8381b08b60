// Benchmark of the vault viewer's project choice (LoadProjectsinVault) over a vault of N top-level
// projects (N = 3,000 or 30,000, as a vault whose projects lost their parent lists them), beside a
// plain pass reading the same projects and their sub-projects through the vault client; and the
// tree it fills alone: N top-level nodes each added first (as the choice adds each project),
// beside the same nodes each added last (N = 10,000 or 100,000). And one project of N
// sub-projects (N = 20,000 or 200,000): the build's walk (DisplayPartsFromProject) and the project
// choice (LoadProjectsinVault), each beside a plain pass reading the same projects, their
// sub-projects and documents through the vault client.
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
/// ("P1" ...), or with aUnderOne one project "Top" holding aProjects sub-projects ("S1" ...); made
/// once per size and kind and installed as the vault client's.
class TProjectsVault
{
public:
  TProjectsVault(int aProjects, bool aUnderOne)
  {
    const std::string Vault = FFolder + "/vault";
    TSimVaultStore::Create(Vault, "SRV");
    TSimVaultStore Store(Vault);
    Store.SetUser("ann", "pw", false);
    if (aUnderOne)
      Store.AddProject("Top", "", "");
    for (int i = 1; i <= aProjects; ++i)
      Store.AddProject((aUnderOne ? "S" : "P") + std::to_string(i), aUnderOne ? "Top" : "", "");
    FClient->AddVault("SRV", Vault);
  }
  ~TProjectsVault() { DeleteTree(FFolder); }
  TProjectsVault(const TProjectsVault&) = delete;
  TProjectsVault& operator=(const TProjectsVault&) = delete;

  static TProjectsVault& Of(int aProjects, bool aUnderOne = false)
  {
    static std::map<std::pair<int, bool>, std::unique_ptr<TProjectsVault>> Vaults;
    auto& Made = Vaults[{aProjects, aUnderOne}];
    if (!Made)
      Made = std::make_unique<TProjectsVault>(aProjects, aUnderOne);
    ExchangeVaultClient(Made->FClient);
    return *Made;
  }

private:
  std::string FFolder = CreateUniqueTempDir("vault-viewer-bench-");
  std::shared_ptr<TSimVaultClient> FClient = std::make_shared<TSimVaultClient>();
};

/// A viewer logged into the bench vault.
std::unique_ptr<TVaultViewer> LoggedInViewer()
{
  auto Viewer = std::make_unique<TVaultViewer>();
  if (!Viewer->PdmwConn() || Viewer->PdmwConn()->Login("ann", "pw", "SRV", 40000, 30000) != 0)
    throw std::runtime_error("no login to the bench vault");
  return Viewer;
}

/// A connection of the vault client logged into the bench vault.
std::shared_ptr<IPDMWConnection> LoggedInConnection()
{
  auto Connection = GetVaultClient()->CreateConnection();
  if (Connection->Login("ann", "pw", "SRV", 40000, 30000) != 0)
    throw std::runtime_error("no login to the bench vault");
  return Connection;
}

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
    const auto Viewer = LoggedInViewer();
    const auto Start = std::chrono::steady_clock::now();
    Viewer->LoadProjectsinVault();
    const double Seconds = SecondsSince(Start);
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    if (Viewer->TreeView1.Items.Count() != Projects ||
        Viewer->TreeView1.Items.Item(0)->Text != "P" + std::to_string(Projects))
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
    const auto Connection = LoggedInConnection();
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

/// Times the build's walk (aWalk) or the project choice over "Top" and its sub-projects.
void TimeSubProjects(benchmark::State& aState, bool aWalk)
{
  const int SubProjects = static_cast<int>(aState.range(0));
  TProjectsVault::Of(SubProjects, true);
  double Total = 0;
  for (auto _ : aState)
  {
    const auto Viewer = LoggedInViewer();
    const auto Start = std::chrono::steady_clock::now();
    if (aWalk)
    {
      const auto All = Viewer->PdmwConn()->GetProjects();
      Viewer->DisplayPartsFromProject(std::dynamic_pointer_cast<IPDMWProject>(All->Item(0)));
    }
    else
      Viewer->LoadProjectsinVault();
    const double Seconds = SecondsSince(Start);
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    // The walk gives each project a root node (the last walked first), the choice one node below
    // "Top" each.
    const auto& Items = Viewer->TreeView1.Items;
    const bool Whole = aWalk ? Items.Count() == SubProjects + 1 &&
                                   Items.Item(0)->Text == "S" + std::to_string(SubProjects)
                             : Items.Count() == 1 && Items.Item(0)->Count() == SubProjects;
    if (!Whole)
      throw std::runtime_error("the projects are not all listed");
  }
  ReportGrowthPerTenfold(aState, aWalk ? "walk" : "choice", Total);
}

void BM_WalkProjectOfSubProjects(benchmark::State& aState)
{
  TimeSubProjects(aState, true);
}

void BM_ChooseAmongSubProjects(benchmark::State& aState)
{
  TimeSubProjects(aState, false);
}

/// Baseline: "Top" and each of its sub-projects read through the client, with their documents
/// and sub-projects, names kept in a list.
void BM_SubProjectsPlainPass(benchmark::State& aState)
{
  const int SubProjects = static_cast<int>(aState.range(0));
  TProjectsVault::Of(SubProjects, true);
  double Total = 0;
  for (auto _ : aState)
  {
    const auto Connection = LoggedInConnection();
    const auto Start = std::chrono::steady_clock::now();
    std::vector<std::string> Names;
    const auto Top = std::dynamic_pointer_cast<IPDMWProject>(Connection->GetProjects()->Item(0));
    const auto Subs = Top->SubProjects();
    for (int i = 0; i < Subs->Count(); ++i)
      if (const auto Project = std::dynamic_pointer_cast<IPDMWProject>(Subs->Item(i)))
      {
        Names.push_back(Project->Name());
        benchmark::DoNotOptimize(Project->Documents()->Count());
        benchmark::DoNotOptimize(Project->SubProjects()->Count());
      }
    const double Seconds = SecondsSince(Start);
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    if (Names.size() != static_cast<size_t>(SubProjects))
      throw std::runtime_error("the plain pass missed projects");
  }
  ReportGrowthPerTenfold(aState, "sub-projects plain", Total);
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
BENCHMARK(BM_WalkProjectOfSubProjects)
    ->Arg(20000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseAmongSubProjects)
    ->Arg(20000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubProjectsPlainPass)
    ->Arg(20000)
    ->Arg(200000)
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
