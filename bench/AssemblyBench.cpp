// Benchmark of the product assembly (CreateSwAssembly with default settings) on generated boards
// of N components over 50 footprints, so 50 automatic parts, in the substitute CAD program; beside
// a plain pass over the same placement records, and the load of the saved assembly.
#include "bench/support/AssemblyWorld.h"
#include "bench/support/HeapWindow.h"
#include "platform/host/sim/SimBoardFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace
{

void BM_CreateSwAssembly(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TAssemblyWorld World(N);
  double Total = 0;
  std::string Placed;
  // The heap of the command (its link made and the assembly built) at its peak, the largest of the
  // runs: the whole process's, and what the command added to the board and host it starts from.
  int64_t Peak = 0, Added = 0;
  for (auto _ : aState)
  {
    World.RestartSw();
    std::optional<THeapWindow> Heap(std::in_place);
    auto Link = World.MakeLink("Create Assembly");
    const auto Start = std::chrono::steady_clock::now();
    Link->CreateSwAssembly();
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Peak = std::max(Peak, Heap->PeakBytes());
    Added = std::max(Added, Heap->AddedPeakBytes());
    Heap.reset();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    Placed = Link->FPcbAssemblyFileName;
    // What the host noted of this run (messages, the log of its calls) goes with it: the next
    // run's heap starts from the board and the host alone.
    World.Host.Messages()->Rows.clear();
    World.Host.Log().Clear();
  }
  // The run placed every component: the saved assembly holds the board and N parts.
  int Errors = 0, Warnings = 0;
  World.RestartSw();
  const auto Doc = World.Server->Start()->OpenDoc6(Placed, swDocASSEMBLY, 1, "", Errors, Warnings);
  const auto Root = Doc ? Doc->GetActiveConfiguration()->GetRootComponent3(true) : nullptr;
  if (!Root || Root->IGetChildrenCount() != N + 1)
    aState.SkipWithError("the assembly does not hold every component");
  // The size of the board as a board file, saved once after the runs, which the peak memory of a
  // run is measured against.
  std::string Error;
  const std::string BoardFile = World.Root + "/Main.PcbDoc.json";
  if (!SaveBoardFile(*World.Board, BoardFile, Error))
    aState.SkipWithError(("the board file is not written: " + Error).c_str());
  else
  {
    const auto FileBytes = static_cast<double>(GetFileSize(BoardFile));
    aState.counters["board_file_bytes"] = FileBytes;
    aState.counters["peak_heap_bytes"] = static_cast<double>(Peak);
    aState.counters["peak_per_file_byte"] = static_cast<double>(Peak) / FileBytes;
    aState.counters["added_per_file_byte"] = static_cast<double>(Added) / FileBytes;
  }
  ReportGrowth(aState, "assembly", Total);
}

/// Baseline: one plain pass over the same placement records (a copy of each, as the bulk placement
/// lists the placed components).
void BM_PlacementRecordsPass(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TAssemblyWorld World(N);
  auto Link = World.MakeLink("Create Assembly");
  Link->InitialiseSettings(false);
  Link->CreatePartPlacementListFromPcbExt();
  double Total = 0;
  for (auto _ : aState)
  {
    TSwPartPlacementObjectList Copies;
    const auto Start = std::chrono::steady_clock::now();
    Copies.AddFromPlaceListExt(*Link->FPartPlacementList, true);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    benchmark::DoNotOptimize(Copies.Count());
  }
  ReportGrowth(aState, "pass", Total);
}

/// The saved assembly loaded into a fresh CAD program, with the board and the automatic parts it
/// places.
void BM_LoadSavedAssembly(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TAssemblyWorld World(N);
  auto Link = World.MakeLink("Create Assembly");
  Link->CreateSwAssembly();
  const std::string File = Link->FPcbAssemblyFileName;
  double Total = 0;
  for (auto _ : aState)
  {
    World.RestartSw();
    const auto Sw = World.Server->Start();
    int Errors = 0, Warnings = 0;
    const auto Start = std::chrono::steady_clock::now();
    const auto Doc = Sw->OpenDoc6(File, swDocASSEMBLY, 1, "", Errors, Warnings);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    if (!Doc)
    {
      aState.SkipWithError("the saved assembly does not load");
      break;
    }
    aState.SetIterationTime(Seconds);
    Total += Seconds;
  }
  ReportGrowth(aState, "load", Total);
}

BENCHMARK(BM_CreateSwAssembly)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacementRecordsPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSavedAssembly)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
