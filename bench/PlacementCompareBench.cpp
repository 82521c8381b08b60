// Benchmark of the placement comparison on PCB and assembly lists with 1 % differences.
#include "geometry/IdfPartPlacementObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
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

/// Evicts the freshly built lists from the processor caches. Lists of 10^3
/// records would otherwise be compared straight from cache and those of 10^4
/// from memory, and the growth figure would measure the cache size instead of
/// the comparison.
void EvictCaches()
{
  static std::vector<char> Scratch(size_t{96} << 20);
  static char Value = 0;
  std::fill(Scratch.begin(), Scratch.end(), ++Value);
  benchmark::DoNotOptimize(Scratch.data());
  benchmark::ClobberMemory();
}

/// Seconds per run of each benchmark (0 comparison, 1 scan) at each size, for the growth figure.
std::map<std::pair<int, int>, double>& PerRun()
{
  static std::map<std::pair<int, int>, double> m;
  return m;
}

/// Records the mean time of a run and reports its growth against a tenth of the input.
void ReportGrowth(benchmark::State& state, int aWhich, int n, double aTotal)
{
  state.SetItemsProcessed(state.iterations() * n);
  const double Mean = aTotal / static_cast<double>(state.iterations());
  PerRun()[{aWhich, n}] = Mean;
  const auto Small = PerRun().find({aWhich, n / 10});
  if (Small != PerRun().end() && Small->second > 0)
    state.counters["growth_vs_tenth"] = Mean / Small->second;
}

void BM_ComparePlacementListsForVedidi(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  double Total = 0;
  unsigned Seed = 1;
  for (auto _ : state)
  {
    // Fresh lists for every run: the comparison marks and appends to the PCB list.
    TIdfPartPlacementObjectList Pcb, Assembly;
    MakeLists(n, Seed++, Pcb, Assembly);
    EvictCaches();
    const auto Start = std::chrono::steady_clock::now();
    const bool Differs = Pcb.ComparePlacementListsForVedidi(Assembly, cTolMetres, true, false);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    benchmark::DoNotOptimize(Differs);
    state.SetIterationTime(s);
    Total += s;
  }
  ReportGrowth(state, 0, n, Total);
}

/// Baseline: one pass that reads the fields the comparison reads from every
/// record of both lists, on lists set up the same way. Its growth is what the
/// memory alone costs when the lists grow tenfold.
void BM_PlacementRecordScan(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  double Total = 0;
  unsigned Seed = 1;
  for (auto _ : state)
  {
    TIdfPartPlacementObjectList Pcb, Assembly;
    MakeLists(n, Seed++, Pcb, Assembly);
    EvictCaches();
    const auto Start = std::chrono::steady_clock::now();
    size_t Sum = 0;
    for (const auto* L : {&Pcb, &Assembly})
      for (const auto& R : *L)
        Sum += R->FDes.size() + R->fFootprint.size() + static_cast<size_t>(R->FTop) +
               static_cast<size_t>(R->FX + R->FY + R->FRotation + R->FIdfOffset);
    benchmark::DoNotOptimize(Sum);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    state.SetIterationTime(s);
    Total += s;
  }
  ReportGrowth(state, 1, n, Total);
}
} // namespace

BENCHMARK(BM_ComparePlacementListsForVedidi)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlacementRecordScan)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
