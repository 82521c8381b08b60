// Benchmark of two PCB Tools operations over the product assembly of the assembly benchmark (N
// tagged components and the board part): "Clear All Parts" (RunClearAttributesFromAllParts) and
// the docked panel's lists (GetDataForPcbPanelTreeSwView), beside a plain pass over the same
// components.
#include "bench/support/PcbToolsWorld.h"
#include "platform/ui/sim/DialogSim.h"
#include "swlayer/SwAttributeLookup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace
{

/// The number of tags of the assembly.
int TagCount(const std::shared_ptr<IModelDoc2>& aDoc)
{
  TSwInterfaceList Tags;
  GetModelAttributes(aDoc, Tags);
  return static_cast<int>(Tags.size());
}

void BM_ClearAttributesFromAllParts(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPcbToolsWorld World(N);
  TDialogSimScope Dialogs;
  double Total = 0;
  for (auto _ : aState)
  {
    aState.PauseTiming();
    const bool Loaded = World.Open();
    aState.ResumeTiming();
    if (!Loaded || TagCount(World.Doc) != N + 1)
    {
      aState.SkipWithError("the assembly does not load with its tags");
      return;
    }
    Dialogs->QueueButton(mrYes);
    const auto Start = std::chrono::steady_clock::now();
    World.Tools.RunClearAttributesFromAllParts();
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    if (TagCount(World.Doc) != 0)
    {
      aState.SkipWithError("tags left after clearing");
      return;
    }
  }
  ReportGrowth(aState, "clear all parts", Total);
}

void BM_GetDataForPcbPanelTreeSwView(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPcbToolsWorld World(N);
  TDialogSimScope Dialogs;
  if (!World.Open())
  {
    aState.SkipWithError("the assembly does not load");
    return;
  }
  double Total = 0;
  int Components = 0;
  for (auto _ : aState)
  {
    TStringList Lists;
    const auto Start = std::chrono::steady_clock::now();
    World.Tools.GetDataForPcbPanelTreeSwView(World.Doc, Lists);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    const int Index = Lists.IndexOf("Components");
    Components = Index < 0 ? -1 : Lists.ObjectAs<TStringList>(Index)->Count();
  }
  if (Components != N)
    aState.SkipWithError("not one component line per tagged component");
  ReportGrowth(aState, "panel lists", Total);
}

/// Baseline: one plain pass over the assembly's tags, reading each one's component name.
void BM_ComponentTagsPass(benchmark::State& aState)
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
    TSwInterfaceList Tags;
    GetModelAttributes(World.Doc, Tags);
    size_t Characters = 0;
    for (const auto& Entry : Tags)
      if (const auto Owner = std::dynamic_pointer_cast<IComponent2>(
              std::dynamic_pointer_cast<IAttribute>(Entry)->GetEntity()))
        Characters += Owner->Name2().size();
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    benchmark::DoNotOptimize(Characters);
  }
  ReportGrowth(aState, "component tags pass", Total);
}

BENCHMARK(BM_ClearAttributesFromAllParts)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetDataForPcbPanelTreeSwView)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComponentTagsPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
