// Benchmark of the height editor on generated boards: showing it (rows and tree from the board),
// one footprint edit, "Update pcb", and a run of edits in the tree (one row in ten), beside a plain
// pass that reads each component's designator, footprint and height. Read the time per component at
// 10^3 and 10^4 components: each should grow like the plain pass (a constant per component), not
// with the square of the board.
#include "bench/support/PerItemTime.h"
#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "ui/HeightEditorForVedidiAddins.h"
#include "ui/VirtualTreeViewUtils.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

/// Distinct footprints: each footprint edit touches n / cFootprints components.
constexpr int cFootprints = 500;

/// A host with a board of n components and a height editor shown on it.
struct THeightWorld
{
  TSimHost Host;
  std::shared_ptr<TSimBoard> Board;
  std::unique_ptr<THeightEditor> Editor;

  explicit THeightWorld(int n, int aFootprints = cFootprints)
  {
    SetClient(Host.Client());
    Board = Host.addBoard("C:\\Job\\Heights.PcbDoc");
    for (int i = 0; i < n; ++i)
      Board
          ->addComponent("U" + std::to_string(i + 1), "FP" + std::to_string(i % aFootprints),
                         (i % 100) * 1000000, (i / 100) * 1000000)
          ->SetState_Height(10000 * (1 + i % 7));
    Editor = NewEditor();
  }
  std::unique_ptr<THeightEditor> NewEditor()
  {
    auto editor = std::make_unique<THeightEditor>(nullptr);
    editor->FReg = std::make_shared<TGetInfoFromRegistry>();
    editor->FReg->SetKey("Vedidi\\Bench\\Heights");
    editor->ShowForm(nullptr);
    return editor;
  }
  ~THeightWorld()
  {
    Editor.reset();
    SetClient(nullptr);
  }
};

void BM_HeightEditorShow(benchmark::State& state)
{
  THeightWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state)
    world.Editor->ShowForm(nullptr);
  SetPerItemTime(state, "s_per_component");
}

void BM_HeightEditorFootprintEdit(benchmark::State& state)
{
  THeightWorld world(static_cast<int>(state.range(0)));
  int round = 0;
  for (auto _ : state)
    world.Editor->FootprintEdit("FP7", ++round % 2 ? "12.500" : "25.000");
  SetPerItemTime(state, "s_per_component");
}

void BM_HeightEditorUpdatePcb(benchmark::State& state)
{
  THeightWorld world(static_cast<int>(state.range(0)));
  int round = 0;
  for (auto _ : state)
  {
    // Each run writes the components of one footprint.
    state.PauseTiming();
    world.Editor->FootprintEdit("FP7", ++round % 2 ? "12.500" : "25.000");
    state.ResumeTiming();
    world.Editor->UpdatePcb();
  }
  SetPerItemTime(state, "s_per_component");
}

/// A user's run of edits: one row in ten gets a new height typed into its cell (the editor made,
/// the text typed, the edit ended), one row of each footprint on a board of ten components a
/// footprint, so that each edit changes ten rows whatever the board's size.
void BM_HeightEditorRunEditingOneRowInTen(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  THeightWorld world(n, n / 10);
  THeightEditor& editor = *world.Editor;
  TVirtualStringTree& tree = editor.vtvAutoParts;
  std::vector<PVirtualNode> nodes;
  for (PVirtualNode node = tree.GetFirst(); node; node = tree.GetNext(node))
    nodes.push_back(node);
  int round = 0;
  for (auto _ : state)
  {
    const double height = ++round % 2 ? 12.5 : 25.0;
    // Rows 0 to n / 10 - 1 hold the n / 10 footprints once each.
    for (size_t i = 0; i < nodes.size() / 10; ++i)
    {
      std::shared_ptr<IVTEditLink> link;
      editor.vtvAutoPartsCreateEditor(&tree, nodes[i], 2, link);
      tree.GetNodeData<TGridRowData>(nodes[i])->Value[2] = height;
      editor.vtvAutoPartsEdited(&tree, nodes[i], 2);
    }
  }
  SetPerItemTime(state, "s_per_component");
}

/// Baseline: each component's designator, footprint and height read once, in board order.
void BM_HeightPlainPass(benchmark::State& state)
{
  THeightWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state)
  {
    size_t length = 0;
    TCoord total = 0;
    const auto iterator = world.Board->NewBoardIterator();
    iterator->AddFilter_ObjectSet(TObjectSet{eComponentObject});
    iterator->AddFilter_LayerSet(TV6_LayerSet::AllLayers());
    for (auto object = iterator->FirstPCBObject(); object; object = iterator->NextPCBObject())
      if (const auto component = std::dynamic_pointer_cast<IPCB_Component>(object))
      {
        length += component->Name()->GetState_Text().size() + component->GetState_Pattern().size();
        total += component->GetState_Height();
      }
    world.Board->FreeBoardIterator(iterator);
    benchmark::DoNotOptimize(length);
    benchmark::DoNotOptimize(total);
  }
  SetPerItemTime(state, "s_per_component");
}

} // namespace

BENCHMARK(BM_HeightEditorShow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightEditorFootprintEdit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightEditorUpdatePcb)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightEditorRunEditingOneRowInTen)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightPlainPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
