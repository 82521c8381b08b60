// Speed of the substitute PCB editor's polygon pour: one polygon over 10^3 to 10^5 random tracks
// and pads at constant density, beside building the grown obstacle shapes alone.
#include "bench/support/PerItemTime.h"
#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimPolygonPour.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace
{

/// Board area per obstacle: a square of 60 mil, so that the board grows with the count.
constexpr double cSpacing = 600000;

struct TPourBoard
{
  std::shared_ptr<TSimBoard> Board;
  std::shared_ptr<TSimPolygon> Polygon;
};

/// A seeded board of aCount obstacles (half tracks, half pads of mixed shapes and turns) under one
/// solid polygon that is not poured yet.
TPourBoard& PourBoard(int aCount)
{
  static std::map<int, TPourBoard> boards;
  TPourBoard& entry = boards[aCount];
  if (entry.Board)
    return entry;
  entry.Board = std::make_shared<TSimBoard>("Pour.PcbDoc");
  const TCoord side = static_cast<TCoord>(std::sqrt(static_cast<double>(aCount)) * cSpacing);
  std::mt19937 random(20261212);
  std::uniform_int_distribution<TCoord> where(0, side);
  std::uniform_int_distribution<TCoord> reach(-300000, 300000);
  std::uniform_int_distribution<int> pick(0, 3);
  const TShape shapes[] = {eRounded, eRectangular, eOctagonal, eRoundRectShape};
  for (int i = 0; i < aCount; ++i)
  {
    const TCoord x = where(random), y = where(random);
    if (i % 2 == 0)
    {
      entry.Board->addTrack(x, y, x + reach(random), y + reach(random), 100000);
      continue;
    }
    auto pad = entry.Board->addPad("1", x, y, 200000 + std::abs(reach(random)),
                                   200000 + std::abs(reach(random)), 0);
    pad->TopShape = pad->MidShape = pad->BotShape = shapes[pick(random)];
    pad->Rotation = 15.0 * pick(random);
  }
  entry.Polygon = std::dynamic_pointer_cast<TSimPolygon>(NewSimObject(ePolyObject));
  const TCoord margin = 1000000;
  const TLocation corners[] = {{-margin, -margin},
                               {side + margin, -margin},
                               {side + margin, side + margin},
                               {-margin, side + margin}};
  entry.Polygon->SetState_PointCount(4);
  for (int i = 0; i < 4; ++i)
    entry.Polygon->SetState_Segments(i, {ePolySegmentLine, corners[i].X, corners[i].Y});
  entry.Board->AddPCBObject(entry.Polygon);
  return entry;
}

void BM_PolygonPour(benchmark::State& aState)
{
  TPourBoard& board = PourBoard(static_cast<int>(aState.range(0)));
  for (auto _ : aState)
  {
    board.Polygon->Pour();
    benchmark::DoNotOptimize(board.Polygon->Pieces.size());
  }
  aState.counters["holes"] = static_cast<double>(
      board.Polygon->Pieces.empty() ? 0 : board.Polygon->Pieces[0]->Holes.size());
  aState.counters["pieces"] = static_cast<double>(board.Polygon->Pieces.size());
  SetPerItemTime(aState, "time_per_obstacle");
}
BENCHMARK(BM_PolygonPour)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PourObstacleShapes(benchmark::State& aState)
{
  TPourBoard& board = PourBoard(static_cast<int>(aState.range(0)));
  for (auto _ : aState)
    benchmark::DoNotOptimize(PourObstacleOutlines(*board.Polygon).size());
  SetPerItemTime(aState, "time_per_obstacle");
}
BENCHMARK(BM_PourObstacleShapes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
