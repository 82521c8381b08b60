// Benchmark of the coordinate rounding "RoundSketchCoords" (every component of the product
// assembly put at its PCB position rounded to 3 decimals) on the assemblies of generated boards of
// 1,000 and 10,000 components; beside a plain pass over the same placement records.
#include "bench/support/AssemblyWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace
{

/// Whether a run left a failed component in the Messages panel.
bool AnyFailedRounding(const TSimHost& aHost)
{
  for (const auto& Row : aHost.Messages()->Rows)
    if (Row.MessageText.rfind("Failed to round", 0) == 0)
      return true;
  return false;
}

void BM_RoundPartCoordinates(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TAssemblyWorld World(N);
  if (!World.BuildAndOpenAssembly())
  {
    aState.SkipWithError("the assembly was not built");
    return;
  }
  double Total = 0;
  for (auto _ : aState)
  {
    World.Host.Messages()->Rows.clear();
    auto Link = World.MakeLink("Round Sketch Co-ords");
    const auto Start = std::chrono::steady_clock::now();
    Link->RoundPartCoordinates();
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    if (AnyFailedRounding(World.Host) || Link->fSwPartPlacementList->Count() < N)
    {
      aState.SkipWithError("not every component was rounded");
      break;
    }
  }
  ReportGrowthPerTenfold(aState, "rounding", Total);
}

/// Baseline: one plain pass over the same records (the assembly's placement list), reading what
/// the rounding reads of each.
void BM_RoundingRecordsPass(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TAssemblyWorld World(N);
  if (!World.BuildAndOpenAssembly())
  {
    aState.SkipWithError("the assembly was not built");
    return;
  }
  auto Link = World.MakeLink("Round Sketch Co-ords");
  Link->InitialiseSettings(true);
  Link->GetAssemblyPlaceList();
  double Total = 0;
  for (auto _ : aState)
  {
    const auto Start = std::chrono::steady_clock::now();
    double Sum = 0;
    const auto& List = *Link->fSwPartPlacementList;
    for (int i = 0; i < List.Count(); ++i)
    {
      const auto& R = *List.GetPartRecord(i);
      Sum += R.FX + R.FY + R.FRotation + static_cast<double>(R.FTop);
    }
    benchmark::DoNotOptimize(Sum);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
  }
  Link->EndSwSession();
  ReportGrowthPerTenfold(aState, "rounding records pass", Total);
}

BENCHMARK(BM_RoundPartCoordinates)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundingRecordsPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
