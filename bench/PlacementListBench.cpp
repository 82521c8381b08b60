// Benchmark of the placement list's part resolution (PopulatePartPlacementList) on generated boards
// with a part cross-reference and part folders, beside a plain pass over the same components.
#include "board3d/Pcb3dData.h"
#include "platform/host/sim/SimHost.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace
{

constexpr int cPartFiles = 5000;
constexpr int cXrefLines = 2000;
/// Distinct footprints on a board: the first cXrefLines have a cross-reference line.
constexpr int cFootprints = 3000;

/// The part folders and the cross-reference file, made once: five listed folders of 1,000 files,
/// 200 of them in two sub-folders each. Lines name a part of the folders by its bare name (half),
/// by its full file name (a quarter) or a part that no folder holds (a quarter).
class TPartTree
{
public:
  TPartTree() : FRoot(CreateUniqueTempDir("placement-bench-"))
  {
    SetDriveRoot("C", FRoot);
    for (int i = 0; i < cPartFiles; ++i)
    {
      const int folder = i / 1000, within = i % 1000;
      std::string dir = "C:\\Lib" + std::to_string(folder) + "\\";
      if (within >= 800)
        dir += within >= 900 ? "SubB\\" : "SubA\\";
      ForceDirectories(dir);
      WriteFileAtomically(dir + "P" + std::to_string(i) + ".sldprt", "part");
    }
    TStringList xref;
    for (int j = 0; j < cXrefLines; ++j)
    {
      const int part = (j * 7) % cPartFiles;
      const std::string fp = "FP" + std::to_string(j) + "=";
      if (j % 4 < 2)
        xref.Add(fp + "P" + std::to_string(part) + "|Default");
      else if (j % 4 == 2)
        xref.Add(fp + "C:\\Lib" + std::to_string(part / 1000) + "\\P" + std::to_string(part) +
                 ".sldprt");
      else
        xref.Add(fp + "Missing" + std::to_string(j));
    }
    xref.SaveToFile("C:\\parts.xrf");
  }
  ~TPartTree()
  {
    SetDriveRoot("C", "");
    DeleteTree(FRoot);
  }

private:
  std::string FRoot;
};

/// A host with a board of n components and a board data object set up for it.
struct TBoardWorld
{
  TSimHost Host;
  std::shared_ptr<TSimBoard> Board;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;

  explicit TBoardWorld(int n)
  {
    SetClient(Host.Client());
    Board = Host.addBoard("C:\\Job\\Main.PcbDoc", 10000, 20000);
    for (int i = 0; i < n; ++i)
      Board->addComponent("U" + std::to_string(i + 1), "FP" + std::to_string(i % cFootprints),
                          (i % 100) * 1000000, (i / 100) * 1000000);
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
    Data->FLibPartExt = ".sldprt";
    Data->FAssemblyExt = ".sldasm";
    Data->FPartSelectionIndex = 1;
    Data->FUseFootprintXref = true;
    Data->FPartXrefFilename = "C:\\parts.xrf";
    Data->FRecurseDirs = true;
    for (int folder = 0; folder < cPartFiles / 1000; ++folder)
      Data->FPartLibSearchPathList->Add("C:\\Lib" + std::to_string(folder) + "\\");
    Data->SetupFileNames();
    Data->FExportAllComponents = true;
  }
  ~TBoardWorld() { SetClient(nullptr); }
};

std::map<std::pair<int, int>, double>& PerCall()
{
  static std::map<std::pair<int, int>, double> m;
  return m;
}

/// Components per second, and the growth of the time per call against a tenth of the components.
void Report(benchmark::State& state, int aWhich, int n, double aTotal)
{
  state.counters["components_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n / aTotal, benchmark::Counter::kDefaults);
  const double mean = aTotal / static_cast<double>(state.iterations());
  PerCall()[{aWhich, n}] = mean;
  if (const auto small = PerCall().find({aWhich, n / 10});
      small != PerCall().end() && small->second > 0)
    state.counters["growth_vs_tenth"] = mean / small->second;
}

void BM_PopulatePartPlacementList(benchmark::State& state)
{
  static TPartTree tree;
  const int n = static_cast<int>(state.range(0));
  TBoardWorld world(n);
  double total = 0;
  for (auto _ : state)
  {
    // A fresh list from the board each run: the timed call moves and marks the records.
    world.Data->FPartPlacementList->FreeObjectsInList();
    world.Data->fDebuglog->Clear();
    world.Data->SetupPlacementList();
    const auto start = std::chrono::steady_clock::now();
    world.Data->PopulatePartPlacementList();
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    total += s;
  }
  Report(state, 0, n, total);
}

/// Baseline: one pass reading each component's designator, footprint, location and side through
/// the host, as making its record does.
void BM_ComponentPass(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  TBoardWorld world(n);
  TInterfaceList components;
  world.Data->GetComponentsToProcess(components);
  double total = 0;
  for (auto _ : state)
  {
    const auto start = std::chrono::steady_clock::now();
    size_t sum = 0;
    for (int i = 0; i < components.Count(); ++i)
    {
      const auto comp = components.ItemAs<IPCB_Component>(i);
      sum += comp->Name()->GetState_Text().size() + comp->GetState_Pattern().size() +
             static_cast<size_t>(comp->GetState_XLocation() + comp->GetState_YLocation()) +
             static_cast<size_t>(comp->GetState_V7Layer());
    }
    benchmark::DoNotOptimize(sum);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    total += s;
  }
  Report(state, 1, n, total);
}

} // namespace

BENCHMARK(BM_PopulatePartPlacementList)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComponentPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);
