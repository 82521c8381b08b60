// Speed of a whole outlining run through a temporary PCB (solid pour, tracks of the top layer) on
// 10^3 and 10^4 seeded tracks at constant density, beside the substitute editor's pour of the
// same copies alone.
#include "bench/support/PerItemTime.h"
#include "outliner/TempPcbOutliner.h"
#include "pcbaccess/RuleMaking.h"
#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcbRegions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace
{

/// Board area per track: a square of 60 mil, so that the board grows with the count.
constexpr double cSpacing = 600000;
constexpr TCoord cTrackWidth = 100000;
constexpr TCoord cOrigin = 10000000;
/// The pour area's margin round the copies, as the run takes it.
constexpr TCoord cMargin = 1000000;

/// A substitute host with a source board of aCount seeded top-layer tracks (up to 30 mil long in
/// each axis) made the cached client's; built once per count.
struct TRunHost
{
  explicit TRunHost(int aCount)
  {
    Sim.addProject("C:\\Bench\\Bench.PrjPcb");
    Board = Sim.addBoard("C:\\Bench\\Tracks.PcbDoc", cOrigin, cOrigin);
    Side = static_cast<TCoord>(std::sqrt(static_cast<double>(aCount)) * cSpacing);
    std::mt19937 random(20261212);
    std::uniform_int_distribution<TCoord> where(0, Side);
    std::uniform_int_distribution<TCoord> reach(-300000, 300000);
    for (int i = 0; i < aCount; ++i)
    {
      const TCoord x = cOrigin + where(random), y = cOrigin + where(random);
      Board->addTrack(x, y, x + reach(random), y + reach(random), cTrackWidth);
    }
  }
  TSimHost Sim;
  std::shared_ptr<TSimBoard> Board;
  TCoord Side = 0;
};

TRunHost& RunHost(int aCount)
{
  static std::map<int, std::unique_ptr<TRunHost>> hosts;
  auto& host = hosts[aCount];
  if (!host)
    host = std::make_unique<TRunHost>(aCount);
  SetClient(host->Sim.Client());
  return *host;
}

void BM_SolidOutliningRun(benchmark::State& aState)
{
  TRunHost& host = RunHost(static_cast<int>(aState.range(0)));
  int elements = 0;
  for (auto _ : aState)
  {
    TBoardOutlineObjectList list;
    TStringList report;
    TOutlineLists shapes;
    const bool good =
        OutlineLayerUsingTempPcb(host.Board, TopLayerV7(), 0, olTRACKS, true, false, false, true,
                                 false, false, false, false, false, list, report, "", "", shapes);
    if (!good)
      aState.SkipWithError("the run failed");
    elements = list.Count();
    aState.PauseTiming();
    host.Sim.Log().Clear();
    aState.ResumeTiming();
  }
  aState.counters["elements"] = elements;
  SetPerItemTime(aState, "time_per_track");
  SetClient(nullptr);
}
// Several runs at each size: the first one at 10^4 mostly pays for fresh heap pages.
BENCHMARK(BM_SolidOutliningRun)->Arg(1000)->Arg(10000)->MinTime(3.0)->Unit(benchmark::kMillisecond);

/// The pour alone: the same tracks copied onto a board with the run's zero-clearance rule, under
/// the run's solid polygon, poured again each time.
void BM_PourOfTheCopies(benchmark::State& aState)
{
  TRunHost& host = RunHost(static_cast<int>(aState.range(0)));
  auto board = std::make_shared<TSimBoard>("Copies.PcbDoc");
  for (const auto& object : host.Board->Objects())
    if (auto track = std::dynamic_pointer_cast<TSimTrack>(object))
      board->addTrack(track->X1, track->Y1, track->X2, track->Y2, track->Width);
  std::shared_ptr<IPCB_Rule> rule;
  CreateOutliningClearanceRule(board, rule);
  const TCoord lo = cOrigin - 300000 - cMargin, hi = cOrigin + host.Side + 300000 + cMargin;
  auto polygon = addPolygon(*board, {{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}});
  polygon->SetState_ArcApproximation(5000);
  polygon->SetState_IslandAreaThreshold(1000);
  for (auto _ : aState)
  {
    polygon->Pour();
    benchmark::DoNotOptimize(polygon->Pieces.size());
  }
  aState.counters["holes"] =
      static_cast<double>(polygon->Pieces.empty() ? 0 : polygon->Pieces[0]->Holes.size());
  SetPerItemTime(aState, "time_per_track");
  SetClient(nullptr);
}
BENCHMARK(BM_PourOfTheCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
