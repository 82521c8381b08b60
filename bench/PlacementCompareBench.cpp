// Benchmark of the placement comparison on PCB and assembly lists with 1 % differences.
#include "geometry/IdfPartPlacementObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double cTolMetres = 1e-6;

/// A PCB list of n records and an assembly list that differs in 1 % of them:
/// a quarter moved, a quarter turned, a quarter re-footprinted, a quarter
/// missing from the assembly (and as many assembly-only records).
void MakeLists(int n, unsigned Seed, TIdfPartPlacementObjectList& Pcb,
               TIdfPartPlacementObjectList& Assembly)
{
  std::mt19937 Rng(Seed);
  const char* Prefixes[] = {"R", "C", "U", "L", "D"};
  for (int i = 0; i < n; ++i)
  {
    const std::string Des = std::string(Prefixes[i % 5]) + std::to_string(i + 1);
    const double X = (Rng() % 100000) * 1e-6, Y = (Rng() % 100000) * 1e-6;
    const double Rot = (Rng() % 4) * 90.0;
    Pcb.Add(TIdfPartPlacementObject::Create(Des, "0603", "c", X, Y, Rot, true));
    auto A = TIdfPartPlacementObject::Create(Des, "0603", "c", X, Y, Rot, true);
    if (Rng() % 100 == 0)
    {
      switch (Rng() % 4)
      {
      case 0:
        A->FX += 1e-3;
        break;
      case 1:
        A->FRotation += 45;
        break;
      case 2:
        A->fFootprint = "0805";
        break;
      default:
        A->FDes = "X" + Des; // missing from the assembly, and an assembly-only record
        break;
      }
    }
    Assembly.Add(A);
  }
}

/// Records every timed batch touches, whatever the list size: a batch of lists
/// of n records holds cWorkingSet / n list pairs. At a fixed working set the
/// caches and the address translation cost the same per record at both sizes,
/// so the growth figure shows the comparison's own work rather than the
/// memory system (one pair of 10^3-record lists fits in the caches where one
/// pair of 10^4-record lists does not).
constexpr int cWorkingSet = 10000;

/// Evicts the freshly built lists from the processor caches, so that every
/// batch starts cold.
void EvictCaches()
{
  static std::vector<char> Scratch(size_t{96} << 20);
  static char Value = 0;
  std::fill(Scratch.begin(), Scratch.end(), ++Value);
  benchmark::DoNotOptimize(Scratch.data());
  benchmark::ClobberMemory();
}

/// Seconds per call of each benchmark (0 comparison, 1 scan) at each size, for the growth figure.
std::map<std::pair<int, int>, double>& PerCall()
{
  static std::map<std::pair<int, int>, double> m;
  return m;
}

/// Records the mean time of a call and reports its growth against a tenth of the input.
void ReportGrowth(benchmark::State& state, int aWhich, int n, double aTotal)
{
  state.SetItemsProcessed(state.iterations() * n);
  const double Mean = aTotal / static_cast<double>(state.iterations());
  PerCall()[{aWhich, n}] = Mean;
  const auto Small = PerCall().find({aWhich, n / 10});
  if (Small != PerCall().end() && Small->second > 0)
    state.counters["growth_vs_tenth"] = Mean / Small->second;
}

/// One batch of fresh list pairs of n records each, cWorkingSet records in all.
struct TBatch
{
  std::vector<std::unique_ptr<TIdfPartPlacementObjectList>> Pcb, Assembly;
  TBatch(int n, unsigned& Seed)
  {
    const int Pairs = std::max(1, cWorkingSet / n);
    for (int k = 0; k < Pairs; ++k)
    {
      Pcb.push_back(std::make_unique<TIdfPartPlacementObjectList>());
      Assembly.push_back(std::make_unique<TIdfPartPlacementObjectList>());
      MakeLists(n, Seed++, *Pcb.back(), *Assembly.back());
    }
  }
};

/// Runs aCall on every pair of a fresh batch per iteration; the manual time of
/// an iteration is the time of one call (the batch's time over its pairs).
template <class TCall>
void RunBatches(benchmark::State& state, int aWhich, TCall aCall)
{
  const int n = static_cast<int>(state.range(0));
  double Total = 0;
  unsigned Seed = 1;
  for (auto _ : state)
  {
    // Fresh lists for every run: the comparison marks and appends to the PCB lists.
    TBatch Batch(n, Seed);
    EvictCaches();
    const auto Start = std::chrono::steady_clock::now();
    for (size_t k = 0; k < Batch.Pcb.size(); ++k)
      aCall(*Batch.Pcb[k], *Batch.Assembly[k]);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() /
        static_cast<double>(Batch.Pcb.size());
    state.SetIterationTime(s);
    Total += s;
  }
  ReportGrowth(state, aWhich, n, Total);
}

void BM_ComparePlacementListsForVedidi(benchmark::State& state)
{
  RunBatches(state, 0,
             [](TIdfPartPlacementObjectList& Pcb, const TIdfPartPlacementObjectList& Assembly)
             {
               const bool Differs =
                   Pcb.ComparePlacementListsForVedidi(Assembly, cTolMetres, true, false);
               benchmark::DoNotOptimize(Differs);
             });
}

/// Baseline: one pass that reads the fields the comparison reads from every
/// record of both lists, on batches set up the same way. Its growth is what
/// touching the records alone costs when the lists grow tenfold.
void BM_PlacementRecordScan(benchmark::State& state)
{
  RunBatches(state, 1,
             [](const TIdfPartPlacementObjectList& Pcb, const TIdfPartPlacementObjectList& Assembly)
             {
               size_t Sum = 0;
               for (const auto* L : {&Pcb, &Assembly})
                 for (const auto& R : *L)
                   Sum += R->FDes.size() + R->fFootprint.size() + static_cast<size_t>(R->FTop) +
                          static_cast<size_t>(R->FX + R->FY + R->FRotation + R->Extra().FIdfOffset);
               benchmark::DoNotOptimize(Sum);
             });
}
} // namespace

// Every run builds a fresh batch of 10^4 records and flushes the caches, which
// costs far more than the timed calls: a fixed number of runs keeps the
// benchmark short.
BENCHMARK(BM_ComparePlacementListsForVedidi)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlacementRecordScan)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
