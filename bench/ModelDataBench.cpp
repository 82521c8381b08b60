// Benchmarks of the PDM designator lists (by part number, and one variant's lists) on placement
// lists of 10^3 and 10^4 records with 10^3 part numbers, and of writing round mounting holes into
// the PCB; each beside a plain pass over the same records or holes in the same run.
#include "board3d/Pcb3dData.h"
#include "pcbaccess/PlaceOutline.h"
#include "platform/host/sim/SimHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace
{

constexpr int cPartNumbers = 1000;

/// A board data object whose placement list holds n records, record i of part number i mod 1000.
struct TRecordWorld
{
  std::unique_ptr<TCommonPcb3DFormAdV8> Data = std::make_unique<TCommonPcb3DFormAdV8>();
  TStringList NotFitted;

  explicit TRecordWorld(int n)
  {
    for (int i = 0; i < n; ++i)
    {
      const std::string des = "R" + std::to_string(i + 1);
      auto record =
          TIdfPartPlacementObject::Create<TPartPlacementObject>(des, "0603", "", 0, 0, 0, true);
      record->fSchParams = "RES|PN=P" + std::to_string(i % cPartNumbers);
      Data->FPartPlacementList->Add(record);
      if (i % 10 == 0)
        NotFitted.Add(des);
    }
  }
};

std::map<std::pair<int, int>, double>& PerCall()
{
  static std::map<std::pair<int, int>, double> m;
  return m;
}

/// Items per second, and the growth of the time per item against a tenth of the items.
void Report(benchmark::State& state, int aWhich, int n, double aTotal)
{
  state.counters["items_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n / aTotal, benchmark::Counter::kDefaults);
  const double perItem = aTotal / static_cast<double>(state.iterations()) / n;
  PerCall()[{aWhich, n}] = perItem;
  if (const auto small = PerCall().find({aWhich, n / 10});
      small != PerCall().end() && small->second > 0)
    state.counters["per_item_growth"] = perItem / small->second;
}

/// The seconds aCall takes.
template <class F>
double Timed(F aCall)
{
  const auto start = std::chrono::steady_clock::now();
  aCall();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Runs the benchmark's iterations; aRun does one and gives the seconds of its timed part.
template <class F>
void RunTimed(benchmark::State& state, int aWhich, F aRun)
{
  double total = 0;
  for (auto _ : state)
  {
    const double s = aRun();
    state.SetIterationTime(s);
    total += s;
  }
  Report(state, aWhich, static_cast<int>(state.range(0)), total);
}

void BM_PopulateDesListsByParameter(benchmark::State& state)
{
  TRecordWorld world(static_cast<int>(state.range(0)));
  RunTimed(state, 0,
           [&] {
             return Timed([&] { world.Data->FPartPlacementList->PopulateDesListsByParameter(); });
           });
}

void BM_VariantDesListsByParameter(benchmark::State& state)
{
  TRecordWorld world(static_cast<int>(state.range(0)));
  RunTimed(state, 1,
           [&]
           {
             world.Data->FStatusReportList->Clear();
             return Timed(
                 [&] {
                   world.Data->AddDeslistsToPlaceListForVariantByParameter("Lite", world.NotFitted);
                 });
           });
}

/// Baseline: one pass reading each record's part number and designator.
void BM_RecordPass(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  TRecordWorld world(n);
  RunTimed(state, 2,
           [&]
           {
             return Timed(
                 [&]
                 {
                   size_t sum = 0;
                   for (int i = 0; i < n; ++i)
                   {
                     const auto& record = world.Data->FPartPlacementList->GetPartRecord(i);
                     sum += record->GetParamValue("PN").size() + record->FDes.size();
                   }
                   benchmark::DoNotOptimize(sum);
                 });
           });
}

/// A fresh host and board with a board data object, and n round holes 1 mm apart.
struct THoleWorld
{
  TSimHost Host;
  std::shared_ptr<TSimBoard> Board;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
  TBoardOutlineObjectList Holes;

  explicit THoleWorld(int n)
  {
    SetClient(Host.Client());
    Board = Host.addBoard("C:\\Job\\Main.PcbDoc", 10000, 20000);
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
    Data->FBoard = Board;
    Data->FMountingHolePrefix = "MH";
    for (int i = 0; i < n; ++i)
      Holes.AddArc(0, 0, 0, 0, (i % 100) * 400000.0, (i / 100) * 400000.0, 50000, 0, 360);
  }
  ~THoleWorld() { SetClient(nullptr); }
};

void BM_UpdateBoardOutlineHoles(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  RunTimed(state, 3,
           [&]
           {
             THoleWorld world(n);
             const double s =
                 Timed([&] { world.Data->UpdateBoardOutlineInVedidi(world.Holes, false, true); });
             if (world.Board->ObjectCount() != n)
               state.SkipWithError("holes missing");
             return s;
           });
}

/// Baseline: one round pad per hole element added straight to the board.
void BM_HolePadPass(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  RunTimed(state, 4,
           [&]
           {
             THoleWorld world(n);
             return Timed(
                 [&]
                 {
                   for (int i = 0; i < n; ++i)
                     AddPadFromOutline(world.Board, *world.Holes.GetRecord(i), MultiLayerV7(), 0,
                                       true, "MH" + std::to_string(i + 1));
                 });
           });
}

} // namespace

BENCHMARK(BM_PopulateDesListsByParameter)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VariantDesListsByParameter)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateBoardOutlineHoles)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HolePadPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
