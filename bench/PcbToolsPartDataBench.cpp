// Benchmark of the records of the PCB Tools part-data grid (CollectPartDataRecords) on the product
// assembly of the assembly benchmark (N tagged components and the board part), beside a plain
// pass over the same components, and the rows of that grid all changed and written back ("Assign
// Part Data").
#include "bench/support/PcbToolsWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

void BM_CollectPartDataRecords(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPcbToolsWorld World(N);
  if (!World.OpenOrFail(aState))
    return;
  double Total = 0;
  int Records = 0;
  for (auto _ : aState)
  {
    TSwPartPlacementObjectList List;
    Total += TimedRun(aState, [&] { World.Tools.CollectPartDataRecords(World.Doc, List); });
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
  NamesPass(
      aState, "root components pass",
      [](TPcbToolsWorld& aWorld, TSwInterfaceList& aEntries)
      { aWorld.Tools.GetRootComponents(aWorld.Doc, aEntries); },
      [](const auto& aEntry) { return std::dynamic_pointer_cast<IComponent2>(aEntry)->Name2(); });
}

/// "Assign Part Data" with every row of the grid changed: the OK of the dialog over the records
/// CollectPartDataRecords gives, each row a new designator, package name, part number and type.
void BM_AssignPartDataEveryRow(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPcbToolsWorld World(N);
  double Total = 0;
  for (auto _ : aState)
  {
    aState.PauseTiming();
    const bool Loaded = World.Open();
    TSwPartPlacementObjectList List;
    if (Loaded)
      World.Tools.CollectPartDataRecords(World.Doc, List);
    std::vector<TPartDataRow> Rows;
    for (int i = 0; i < List.Count(); ++i)
    {
      const std::string Number = std::to_string(i + 1);
      const auto Record = List.GetPartRecordAs<TSwPartPlacementObject>(i);
      Rows.push_back({Record->FPartName, "X" + Number, "PKG" + Number, "PN" + Number,
                      i % 2 ? "Mechanical" : "Electrical"});
    }
    aState.ResumeTiming();
    if (!Loaded || List.Count() != N)
    {
      aState.SkipWithError("the assembly does not load with one record per component");
      return;
    }
    Total += TimedRun(aState, [&] { World.Tools.ApplyPartDataRows(World.Doc, Rows, List); });
    if (List.GetPartRecordAs<TSwPartPlacementObject>(N - 1)->fSwComp->Name2() !=
        "X" + std::to_string(N) + "-1")
    {
      aState.SkipWithError("the last row is not written");
      return;
    }
  }
  ReportGrowth(aState, "assign part data", Total);
}

BENCHMARK(BM_AssignPartDataEveryRow)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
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
