// Benchmark of the docked PCB panel's tree on generated boards: building the tree from the board's
// lists, reading the options from the ticks and saving the ticked components (the first designator
// unticked, so each ticked designator is collected), beside a plain pass that splits each
// component line once. Boards of 10^3 and 10^4 components, with one footprint per 10 components
// (wide footprint nodes) and one footprint per component (as many footprint nodes as components).
// Read the time per component: it should stay near constant from 10^3 to 10^4, like the plain pass.
#include "bench/support/PerItemTime.h"
#include "core/GetRegInfoExt.h"
#include "platform/win/RegistryStore.h"
#include "platform/win/sim/MemoryRegistryStore.h"
#include "ui/AdPcbPanel.h"
#include "ui/PanelTreeViewUtils.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

/// A panel (no host needed for these steps) with a board outline and n component lines
/// "Designator=Footprint", n / aPerFootprint footprints; the export set ticks every component.
struct TPanelWorld
{
  std::unique_ptr<TAdPcbPanel> Panel;

  TPanelWorld(int n, int aPerFootprint)
  {
    SetRegistryStore(std::make_shared<TMemoryRegistryStore>());
    Panel = std::make_unique<TAdPcbPanel>(nullptr);
    Panel->fReg->SetKey("Vedidi\\Bench\\Panel");
    Panel->fReg->SetBooleanInFolder(cExportTo3DSettings, "DoAllComponents", true);
    Panel->fBoardList.Add("Board Shape");
    for (int i = 0; i < n; ++i)
      Panel->fComponentList.Add("U" + std::to_string(i + 1) + "=FP" +
                                std::to_string(i / aPerFootprint));
  }
  ~TPanelWorld()
  {
    Panel.reset();
    SetRegistryStore(nullptr);
  }
};

/// The first designator node of the components root.
PVirtualNode FirstDesignator(TAdPcbPanel& aPanel)
{
  const PVirtualNode Footprint = aPanel.VST1.GetFirstChild(aPanel.FindRoot("Components"));
  return Footprint ? aPanel.VST1.GetFirstChild(Footprint) : nullptr;
}

void BM_PanelTreeBuildReadSave(benchmark::State& state)
{
  TPanelWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TAdPcbPanel& panel = *world.Panel;
  for (auto _ : state)
  {
    panel.BuildTree();
    panel.VST1.ClickCheck(FirstDesignator(panel));
    panel.ReadOptionsFromTree();
    panel.SaveCheckedComponents();
  }
  if (panel.fCheckedComponents.Count() != state.range(0) - 1 || panel.fDoAllComponents)
    state.SkipWithError("the tree did not hold the ticked components");
  SetPerItemTime(state, "s_per_component");
}

/// Baseline: each component line split into designator and footprint once, in list order.
void BM_PanelTreePlainPass(benchmark::State& state)
{
  TPanelWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const TStringList& lines = world.Panel->fComponentList;
  for (auto _ : state)
  {
    size_t length = 0;
    for (int i = 0; i < lines.Count(); ++i)
      length += lines.Names(i).size() + lines.ValueFromIndex(i).size();
    benchmark::DoNotOptimize(length);
  }
  SetPerItemTime(state, "s_per_component");
}

void PanelSizes(benchmark::internal::Benchmark* b)
{
  b->ArgNames({"components", "per_footprint"});
  for (int n : {1000, 10000})
    for (int perFootprint : {10, 1})
      b->Args({n, perFootprint});
  b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_PanelTreeBuildReadSave)->Apply(PanelSizes);
BENCHMARK(BM_PanelTreePlainPass)->Apply(PanelSizes);
