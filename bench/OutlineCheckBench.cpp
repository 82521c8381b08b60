// Speed of the outline checks on a layer of many tracks: the duplicate search and the gap listing,
// beside a plain pass that reads every track of the layer once.
#include "outliner/DuplicatePrimitives.h"
#include "outliner/LayerGaps.h"
#include "pcbaccess/BoardCollectors.h"
#include "platform/host/sim/SimPcbBoard.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace
{

/// Side of one outline square (50 mil) and the pitch of the grid of squares (100 mil).
constexpr TCoord cSquare = 500000;
constexpr TCoord cPitch = 1000000;

TV7_Layer Layer()
{
  return MechanicalLayerV7(1);
}

/// A layer of aCount tracks drawn as closed squares on a grid, in square order; 3 % of the squares
/// have one corner 30 units open (a near-miss the gap listing reports) and 3 % of the tracks are
/// drawn twice (duplicates).
TSimBoard& Board(int aCount)
{
  static std::map<int, std::shared_ptr<TSimBoard>> boards;
  auto& board = boards[aCount];
  if (board)
    return *board;
  board = std::make_shared<TSimBoard>("Bench.PcbDoc");
  std::mt19937 random(20261212);
  const int perRow = 400;
  int made = 0;
  for (int square = 0; made < aCount; ++square)
  {
    const TCoord x0 = 1000000 + (square % perRow) * cPitch,
                 y0 = 1000000 + (square / perRow) * cPitch;
    const TCoord x1 = x0 + cSquare, y1 = y0 + cSquare;
    const TCoord gap = random() % 100 < 3 ? 30 : 0;
    const TCoord corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int i = 0; i < 4 && made < aCount; ++i, ++made)
    {
      const TCoord shift = i == 1 ? gap : 0;
      board->addTrack(corners[i][0] + shift, corners[i][1], corners[i + 1][0], corners[i + 1][1],
                      100000, Layer());
      if (random() % 100 < 3 && made + 1 < aCount)
      {
        board->addTrack(corners[i][0] + shift, corners[i][1], corners[i + 1][0], corners[i + 1][1],
                        100000, Layer());
        ++made;
      }
    }
  }
  return *board;
}

std::shared_ptr<IPCB_Board> Handle(TSimBoard& aBoard)
{
  return std::shared_ptr<IPCB_Board>(aBoard.shared_from_this());
}

void BM_FindDuplicatePrimitives(benchmark::State& aState)
{
  const int count = static_cast<int>(aState.range(0));
  const auto board = Handle(Board(count));
  size_t found = 0;
  for (auto _ : aState)
  {
    TInterfaceList result;
    FindDuplicatePrimitives(board, eTrackObject, Layer(), result, 1000, 0.0, false);
    found = static_cast<size_t>(result.Count());
    benchmark::DoNotOptimize(found);
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * count);
  aState.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindDuplicatePrimitives)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListLayerGapObjects(benchmark::State& aState)
{
  const int count = static_cast<int>(aState.range(0));
  const auto board = Handle(Board(count));
  size_t found = 0;
  for (auto _ : aState)
  {
    TStringList report;
    TInterfaceList gaps, spare;
    ListLayerGapObjects(board, Layer(), 0, report, gaps, spare);
    found = static_cast<size_t>(gaps.Count());
    benchmark::DoNotOptimize(found);
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * count);
  aState.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_ListLayerGapObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// The baseline: the layer's tracks collected as the checks collect them, and every track's end
/// points and bounding rectangle read once, in board order.
void BM_OutlineCheckBaselinePass(benchmark::State& aState)
{
  const int count = static_cast<int>(aState.range(0));
  const auto board = Handle(Board(count));
  for (auto _ : aState)
  {
    TInterfaceList tracks;
    GetBoardObjects(board, tracks, TObjectSet{eArcObject, eTrackObject},
                    TV6_LayerSet{static_cast<int>(V7LayerToV6Layer(Layer()))});
    int64_t sum = 0;
    for (const auto& item : tracks)
    {
      const auto track = std::dynamic_pointer_cast<IPCB_Track>(item);
      const TCoordRect rect = track->BoundingRectangle();
      sum += int64_t(track->GetState_X1()) + track->GetState_Y1() + track->GetState_X2() +
             track->GetState_Y2() + rect.left + rect.top;
    }
    benchmark::DoNotOptimize(sum);
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * count);
}
BENCHMARK(BM_OutlineCheckBaselinePass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
