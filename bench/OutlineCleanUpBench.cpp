// Speed of the outline clean-ups on the temporary board: collinear-track and touching-arc merges
// and the layer copy, each on a fresh board built outside the timed region, beside a baseline of
// one area search per object on the same board.
#include "outliner/ArcMerges.h"
#include "outliner/CollinearTracks.h"
#include "outliner/LayerCopy.h"
#include "pcbaccess/BoardCollectors.h"
#include "platform/host/Application.h"
#include "platform/host/sim/SimHost.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

TV7_Layer Layer()
{
  return TopLayerV7();
}

/// A substitute host made the cached client for the life of one benchmark run.
struct THostScope
{
  THostScope()
  {
    Application().Reset();
    SetClient(Sim.Client());
  }
  ~THostScope()
  {
    SetClient(nullptr);
    Application().Reset();
  }
  TSimHost Sim;
};

/// aCount tracks in chains of 10 collinear segments of 20 mil, one chain per row.
void AddTrackChains(TSimBoard& aBoard, int aCount)
{
  for (int i = 0; i < aCount; ++i)
  {
    const TCoord x = 1000000 + (i % 10) * 200000, y = 1000000 + (i / 10) * 500000;
    aBoard.addTrack(x, y, x + 200000, y, 10000, Layer());
  }
}

/// aCount arcs, four quarter arcs to a circle of 20 mil radius, circles on a grid.
void AddArcCircles(TSimBoard& aBoard, int aCount)
{
  for (int i = 0; i < aCount; ++i)
  {
    const int circle = i / 4;
    const TCoord x = 1000000 + (circle % 300) * 600000, y = 1000000 + (circle / 300) * 600000;
    aBoard.addArc(x, y, 200000, (i % 4) * 90.0, (i % 4 + 1) * 90.0, 10000, Layer());
  }
}

/// Chains of tracks and 10^3 multi-layer pads for the copy.
void AddCopySource(TSimBoard& aBoard, int aCount)
{
  AddTrackChains(aBoard, aCount - 1000);
  for (int i = 0; i < 1000; ++i)
    aBoard.addPad("1", 1000000 + (i % 10) * 200000, 1000000 + (i / 10) * 500000, 60000, 60000,
                  30000);
}

template <class Build, class Run>
void RunOnFreshBoards(benchmark::State& aState, Build aBuild, Run aRun)
{
  const int count = static_cast<int>(aState.range(0));
  for (auto _ : aState)
  {
    aState.PauseTiming();
    auto host = std::make_unique<THostScope>();
    auto board = host->Sim.addBoard("Bench.PcbDoc");
    auto target = host->Sim.addBoard("BenchOutline.PcbDoc");
    aBuild(*board, count);
    aState.ResumeTiming();
    aRun(std::shared_ptr<IPCB_Board>(board), std::shared_ptr<IPCB_Board>(target));
    aState.PauseTiming();
    host.reset();
    aState.ResumeTiming();
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * count);
}

void BM_MergeCollinearTracks(benchmark::State& aState)
{
  RunOnFreshBoards(aState, AddTrackChains,
                   [](const auto& board, const auto&) { MergeCollinearTracks(board, Layer()); });
}
BENCHMARK(BM_MergeCollinearTracks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MergeTouchingArcs(benchmark::State& aState)
{
  RunOnFreshBoards(aState, AddArcCircles,
                   [](const auto& board, const auto&)
                   {
                     TStringList report;
                     MergeTouchingArcs(board, Layer(), report);
                   });
}
BENCHMARK(BM_MergeTouchingArcs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CopyLayerObjectsToTempPcb(benchmark::State& aState)
{
  RunOnFreshBoards(aState, AddCopySource,
                   [](const auto& board, const auto& target)
                   {
                     TInterfaceList texts;
                     CopyLayerObjectsToTempPcb(board, target, Layer(), Layer(), olTRACKS, true,
                                               false, texts);
                   });
}
BENCHMARK(BM_CopyLayerObjectsToTempPcb)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// The baseline: the layer's objects collected once, and one area search around each.
void BM_CleanUpBaselineAreaSearch(benchmark::State& aState)
{
  RunOnFreshBoards(aState, AddTrackChains,
                   [](const auto& board, const auto&)
                   {
                     TInterfaceList objects, around;
                     const TV6_LayerSet layers{static_cast<int>(V7LayerToV6Layer(Layer()))};
                     GetBoardObjects(board, objects, TObjectSet{eTrackObject}, layers);
                     size_t seen = 0;
                     for (const auto& item : objects)
                     {
                       const auto rect =
                           std::dynamic_pointer_cast<IPCB_Primitive>(item)->BoundingRectangle();
                       GetBoardObjectsInArea(board, around, TObjectSet{eTrackObject}, layers,
                                             rect.left, rect.bottom, rect.right, rect.top);
                       seen += static_cast<size_t>(around.Count());
                     }
                     benchmark::DoNotOptimize(seen);
                   });
}
BENCHMARK(BM_CleanUpBaselineAreaSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
