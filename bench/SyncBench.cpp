// Benchmark of the placement synchronisation "UpdateComponentLocationsFromSW" on the product
// assemblies of generated boards of 1,000 and 10,000 components, one in a hundred moved in the
// assembly before each run; beside a plain pass over the same placement records.
#include "bench/support/AssemblyWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

/// The world with its product assembly built and open in the CAD program.
struct TSyncWorld
{
  TAssemblyWorld World;
  std::shared_ptr<IModelDoc2> Assembly;
  /// Every hundredth component of the assembly.
  std::vector<std::shared_ptr<IComponent2>> Moving;

  explicit TSyncWorld(int aCount) : World(aCount), Assembly(World.BuildAndOpenAssembly())
  {
    if (!Assembly)
      return;
    const auto Parts = Assembly->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
    // The first child is the board.
    for (size_t i = 1; i < Parts.size(); i += 100)
      Moving.push_back(Parts[i]);
  }
  /// Moves the chosen components by another millimetre along X.
  void MoveInAssembly()
  {
    const auto Math = World.Server->Running->GetMathUtility();
    for (const auto& C : Moving)
    {
      TSwDoubles T = C->Transform2()->ArrayData();
      T[9] += 0.001;
      C->SetTransform2(Math->CreateTransform(T));
    }
  }
  size_t MovedRows() const
  {
    size_t N = 0;
    for (const auto& Row : World.Host.Messages()->Rows)
      N += Row.MessageText.size() > 7 &&
           Row.MessageText.compare(Row.MessageText.size() - 7, 7, " Moved ") == 0;
    return N;
  }
};

void BM_UpdateComponentLocationsFromSW(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TSyncWorld Sync(N);
  if (!Sync.Assembly)
  {
    aState.SkipWithError("the assembly was not built");
    return;
  }
  double Total = 0;
  for (auto _ : aState)
  {
    Sync.MoveInAssembly();
    Sync.World.Host.Messages()->Rows.clear();
    const auto Start = std::chrono::steady_clock::now();
    Sync.World.MakeLink("Update PCB component Locations from SolidWorks")
        ->ImportDataFromSw({.ComponentsFromSw = true});
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    if (Sync.MovedRows() != Sync.Moving.size())
    {
      aState.SkipWithError("not every moved component was moved in the PCB");
      break;
    }
  }
  ReportGrowth(aState, "sync", Total);
}

/// Baseline: one plain pass over the same records, the PCB's and the assembly's.
void BM_SyncRecordsPass(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TSyncWorld Sync(N);
  auto Link = Sync.World.MakeLink("Show Placement Differences");
  Link->InitialiseSettings(true);
  Link->LoadPlaceListsForCompare();
  double Total = 0;
  for (auto _ : aState)
  {
    const auto Start = std::chrono::steady_clock::now();
    double Sum = 0;
    for (const auto* List :
         {static_cast<const TIdfPartPlacementObjectList*>(Link->FPartPlacementList.get()),
          static_cast<const TIdfPartPlacementObjectList*>(Link->fSwPartPlacementList.get())})
      for (int i = 0; i < List->Count(); ++i)
      {
        const auto& R = *List->GetPartRecord(i);
        Sum += R.FX + R.FY + R.FRotation + static_cast<double>(R.FDes.size());
      }
    benchmark::DoNotOptimize(Sum);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
  }
  Link->EndSwSession();
  ReportGrowth(aState, "pass", Total);
}

BENCHMARK(BM_UpdateComponentLocationsFromSW)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncRecordsPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
