// Benchmark of the records of the PCB Tools part-data grid (CollectPartDataRecords) on the product
// assembly of the assembly benchmark (N tagged components and the board part), beside a plain
// pass over the same components.
#include "bench/support/PcbToolsWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace
{

void BM_CollectPartDataRecords(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPcbToolsWorld World(N);
  if (!World.Open())
  {
    aState.SkipWithError("the assembly does not load");
    return;
  }
  double Total = 0;
  int Records = 0;
  for (auto _ : aState)
  {
    TSwPartPlacementObjectList List;
    const auto Start = std::chrono::steady_clock::now();
    World.Tools.CollectPartDataRecords(World.Doc, List);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    Records = List.Count();
  }
  // Every component is tagged: one record each, the board part left out.
  if (Records != N)
    aState.SkipWithError("not one record per tagged component");
  ReportGrowth(aState, "part data records", Total);
}

/// Baseline: one plain pass over the same root components, reading each one's name.
void BM_RootComponentsPass(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPcbToolsWorld World(N);
  if (!World.Open())
  {
    aState.SkipWithError("the assembly does not load");
    return;
  }
  double Total = 0;
  for (auto _ : aState)
  {
    const auto Start = std::chrono::steady_clock::now();
    TSwInterfaceList Components;
    World.Tools.GetRootComponents(World.Doc, Components);
    size_t Characters = 0;
    for (const auto& Entry : Components)
      Characters += std::dynamic_pointer_cast<IComponent2>(Entry)->Name2().size();
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    benchmark::DoNotOptimize(Characters);
  }
  ReportGrowth(aState, "root components pass", Total);
}

BENCHMARK(BM_CollectPartDataRecords)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RootComponentsPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
