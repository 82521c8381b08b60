// Speed of chaining large layers: CreateShapesWithErrorList and MakeListWithTolerance at 10^4 and
// 10^5 segments.
#include "bench/support/RandomOutlines.h"
#include "geometry/PcbObjectList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <map>
#include <memory>
#include <tuple>

namespace
{
constexpr double cTolerance = 1000.0; // host units, as for board shapes

// The runs allocate and free tens of megabytes over and over. By default the
// C library hands large blocks back to the system after each run and its
// thresholds for doing so drift with the sizes seen, so a run may or may not
// pay for faulting them in again. Fixed, high thresholds keep freed memory in
// the process: every run at every size starts from the same warm heap, and
// the figures show the operation rather than the allocator's history.
const int KeepFreedMemory = []
{
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  return 0;
}();

/// A shuffled layer of about aSegments lines and arcs. Dirty layers have 5 %
/// of their corners open beyond the tolerance and 2 % stray lines; clean ones
/// close everywhere (so MakeListWithTolerance runs to the end). Unshuffled,
/// the elements stay square by square, so chains run through the list (and
/// memory) in order.
const TBoardOutlineObjectList& Layer(int aSegments, bool aDirty, bool aShuffled = true)
{
  static std::map<std::tuple<int, bool, bool>, std::unique_ptr<TBoardOutlineObjectList>> Cache;
  auto& Slot = Cache[{aSegments, aDirty, aShuffled}];
  if (!Slot)
  {
    RandomOutlines::TLayerRecipe r;
    r.Strays = aDirty ? aSegments / 50 : 0;
    r.Squares = (aSegments - r.Strays) / 4;
    r.OpenJointShare = aDirty ? 0.05 : 0.0;
    r.Tolerance = cTolerance;
    r.Shuffle = aShuffled;
    r.Seed = static_cast<unsigned>(aSegments);
    Slot = std::make_unique<TBoardOutlineObjectList>();
    RandomOutlines::MakeLayer(r, *Slot);
  }
  return *Slot;
}

double Seconds(std::chrono::steady_clock::duration d)
{
  return std::chrono::duration<double>(d).count();
}

/// Seconds per run of each operation at each size, for the growth figure.
std::map<std::pair<int, int>, double>& Measured()
{
  static std::map<std::pair<int, int>, double> m;
  return m;
}

enum TOp
{
  opErrorList = 0,
  opMakeList = 1,
  opCopy = 2,
  opErrorListInOrder = 3 // opErrorList on an unshuffled layer
};

double RunOnce(TOp aOp, const TBoardOutlineObjectList& aLayer)
{
  if (aOp == opCopy)
  {
    // Copying the layer touches every element once: it shows what the memory
    // system alone adds to the growth from 10^4 to 10^5 elements.
    TBoardOutlineObjectList Copy;
    const auto t0 = std::chrono::steady_clock::now();
    Copy.AddDataFromList(aLayer);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Copy.Count());
    return Seconds(t1 - t0);
  }
  if (aOp == opErrorList || aOp == opErrorListInOrder)
  {
    TOutlineLists Lists(true);
    TBoardOutlineObjectList Self(aLayer); // the same elements; the operation copies them itself
    const auto t0 = std::chrono::steady_clock::now();
    const bool Ok = Self.CreateShapesWithErrorList(cTolerance, Lists);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Ok);
    return Seconds(t1 - t0);
  }
  TBoardOutlineObjectList Work;
  Work.AddDataFromList(aLayer); // fresh elements: the operation reverses them in place
  const auto t0 = std::chrono::steady_clock::now();
  const bool Ok = Work.MakeListWithTolerance(Work, cTolerance, cTolerance);
  const auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(Ok);
  return Seconds(t1 - t0);
}

void Chaining(benchmark::State& state, TOp aOp)
{
  const int n = static_cast<int>(state.range(0));
  const TBoardOutlineObjectList& L = Layer(n, aOp != opMakeList, aOp != opErrorListInOrder);
  double Total = 0.0;
  for (auto _ : state)
  {
    const double s = RunOnce(aOp, L);
    state.SetIterationTime(s);
    Total += s;
  }
  const double PerRun = Total / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * L.Count());
  Measured()[{aOp, n}] = PerRun;
  const auto Small = Measured().find({aOp, 10000});
  if (n == 100000 && Small != Measured().end())
    state.counters["growth_vs_1e4"] = PerRun / Small->second;
}

void BM_CreateShapesWithErrorList(benchmark::State& state)
{
  Chaining(state, opErrorList);
}
void BM_MakeListWithTolerance(benchmark::State& state)
{
  Chaining(state, opMakeList);
}
void BM_ChainingBaselineCopy(benchmark::State& state)
{
  Chaining(state, opCopy);
}
void BM_CreateShapesWithErrorListInOrder(benchmark::State& state)
{
  Chaining(state, opErrorListInOrder);
}
} // namespace

BENCHMARK(BM_CreateShapesWithErrorList)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeListWithTolerance)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainingBaselineCopy)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateShapesWithErrorListInOrder)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
