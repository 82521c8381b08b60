// Side by side, in one run: the chaining engine with and without each memory-latency device.
// A: the earlier form (prefetch hints, lazily written reversals and points, three-store index);
// B: the library's (A without the prefetch hints); C: B without the lazy writes (every reversal
// and joint written on the element at once); D: C on a one-store index. E: B with the loop
// prefetch of the shape ordering after MakeListWithTolerance's chaining (off in A to D).
#include "bench/ChainingDevicesVariants.h"
#include "geometry/ChainPool.h"

#include <benchmark/benchmark.h>

#include <chrono>

// This flag is defined elsewhere and declared here by hand, so a change to its type or name must
// be repeated in this declaration. It is process-wide state: a benchmark that sets it also affects
// those that run after it.
extern bool gShapeOrderingPrefetch;
#include <map>
#include <memory>

namespace
{
// The same value sets the tolerance of the generated layer and the window of the chaining, so the
// joints are made for the tolerance they are searched with.
constexpr double cTol = 1000.0;
// Off for every form but E (see geometry/ShapeOrdering.cpp).
const bool LoopPrefetchOff = [] { return gShapeOrderingPrefetch = false; }();

// Builds each layer on first use and keeps it for the whole process, so the forms compared at one
// size all chain identical input. The list is shared: callers must work on copies. The reference
// stays valid when later layers are added, since the list is held by pointer.
const TBoardOutlineObjectList& DevLayer(int aSegments, bool aDirty)
{
  static std::map<std::pair<int, bool>, std::unique_ptr<TBoardOutlineObjectList>> Cache;
  auto& Slot = Cache[{aSegments, aDirty}];
  if (!Slot)
  {
    RandomOutlines::TLayerRecipe r;
    // For 10000 segments a dirty layer has 200 strays and (10000 - 200) / 4 = 2450 squares; a
    // clean one has 2500 squares and no strays.
    r.Strays = aDirty ? aSegments / 50 : 0;
    r.Squares = (aSegments - r.Strays) / 4;
    r.OpenJointShare = aDirty ? 0.05 : 0.0;
    r.Tolerance = cTol;
    r.Seed = static_cast<unsigned>(aSegments);
    Slot = std::make_unique<TBoardOutlineObjectList>();
    RandomOutlines::MakeLayer(r, *Slot);
  }
  return *Slot;
}

// Chains copies of the elements until the pool is empty. Closed chains go to Lists; of the open
// ones at most one is kept, the last, and only if no closed chain came after it.
template <class TPool, class TFamily>
__attribute__((noinline)) bool ErrorList(const TBoardOutlineObjectList& Self, double T,
                                         TOutlineLists& Lists)
{
  std::vector<TBoardOutlineObjectList::TElement> Copies;
  for (const auto& e : Self)
    Copies.push_back(TOutlineObject::CreateFromRecord(*e));
  TPool Pool(std::move(Copies), TFamily::cfShapes, T, true);
  std::shared_ptr<TBoardOutlineObjectList> LastOpen;
  while (!Pool.IsEmpty())
  {
    auto Shape = std::make_shared<TBoardOutlineObjectList>();
    Shape->AddListProperties(Self);
    if (Pool.GrowChain(T, *Shape))
    {
      Shape->Closed = true;
      Lists.Add(Shape);
      LastOpen.reset();
    }
    else
      LastOpen = Shape;
  }
  // A pool type without Finish compiles with this step left out, so one template serves every
  // form.
  if constexpr (requires { Pool.Finish(); })
    Pool.Finish();
  // Chains closed, open, open add the second open one; open, closed add none, because closing
  // resets LastOpen; open chains alone leave Lists empty and the result false.
  if (LastOpen && !Lists.IsEmpty() && !LastOpen->IsEmpty())
  {
    LastOpen->ListName = "GapErrors";
    Lists.Add(LastOpen);
  }
  return !Lists.IsEmpty();
}

// Gives up at the first chain that does not close, before Work is cleared. Only when every chain
// has closed is Work emptied and refilled with the sorted loops.
template <class TPool, class TFamily>
__attribute__((noinline)) bool MakeList(TBoardOutlineObjectList& Work, double T)
{
  TOutlineLists Loops(true);
  {
    TPool Pool(std::vector<TBoardOutlineObjectList::TElement>(Work.begin(), Work.end()),
               TFamily::cfLoops, T, false);
    while (!Pool.IsEmpty())
    {
      auto Loop = std::make_shared<TBoardOutlineObjectList>();
      if (!Pool.GrowChain(T, *Loop))
        return false;
      Loops.Add(Loop);
    }
    if constexpr (requires { Pool.Finish(); })
      Pool.Finish();
  }
  Work.Clear();
  Work.AddShapesSorted(Loops);
  Work.CountLoops();
  return true;
}

// Returns the seconds of one run. The element copies of ErrorList fall inside the timed call,
// while filling Work for MakeList happens before the clock starts, so the two kinds of figure are
// not directly comparable.
template <class TPool, class TFamily>
double Once(bool aErrorList, const TBoardOutlineObjectList& L)
{
  if (aErrorList)
  {
    TOutlineLists Lists(true);
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ErrorList<TPool, TFamily>(L, cTol, Lists));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  TBoardOutlineObjectList Work;
  Work.AddDataFromList(L);
  const auto t0 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(MakeList<TPool, TFamily>(Work, cTol));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The error list runs on the dirty layer and MakeList on the clean one, where an open chain would
// end the run early.
template <class TPool, class TFamily>
void Run(benchmark::State& state, bool aErrorList)
{
  const TBoardOutlineObjectList& L = DevLayer(static_cast<int>(state.range(0)), aErrorList);
  for (auto _ : state)
    state.SetIterationTime(Once<TPool, TFamily>(aErrorList, L));
  state.SetItemsProcessed(state.iterations() * L.Count());
}

// clang-format off
void BM_Dev_A_Prefetch_ErrorList(benchmark::State& s) { Run<vA::TChainPool, vA::TChainFamily>(s, true); }
void BM_Dev_B_Library_ErrorList(benchmark::State& s) { Run<::TChainPool, ::TChainFamily>(s, true); }
void BM_Dev_C_EagerWrites_ErrorList(benchmark::State& s) { Run<vC::TChainPool, vC::TChainFamily>(s, true); }
void BM_Dev_D_OneStoreIndex_ErrorList(benchmark::State& s) { Run<vD::TChainPool, vD::TChainFamily>(s, true); }
void BM_Dev_A_Prefetch_MakeList(benchmark::State& s) { Run<vA::TChainPool, vA::TChainFamily>(s, false); }
void BM_Dev_B_Library_MakeList(benchmark::State& s) { Run<::TChainPool, ::TChainFamily>(s, false); }
void BM_Dev_C_EagerWrites_MakeList(benchmark::State& s) { Run<vC::TChainPool, vC::TChainFamily>(s, false); }
void BM_Dev_D_OneStoreIndex_MakeList(benchmark::State& s) { Run<vD::TChainPool, vD::TChainFamily>(s, false); }
void BM_Dev_E_LoopPrefetch_MakeList(benchmark::State& s)
{
  // Set only around this run, since the other benchmarks in the process expect the flag to be off.
  gShapeOrderingPrefetch = true;
  Run<::TChainPool, ::TChainFamily>(s, false);
  gShapeOrderingPrefetch = false;
}
// clang-format on
} // namespace

// UseManualTime is required, because Run reports its own measured seconds through
// SetIterationTime.
#define DEV(f) BENCHMARK(f)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)
DEV(BM_Dev_A_Prefetch_ErrorList);
DEV(BM_Dev_B_Library_ErrorList);
DEV(BM_Dev_C_EagerWrites_ErrorList);
DEV(BM_Dev_D_OneStoreIndex_ErrorList);
DEV(BM_Dev_A_Prefetch_MakeList);
DEV(BM_Dev_B_Library_MakeList);
DEV(BM_Dev_C_EagerWrites_MakeList);
DEV(BM_Dev_D_OneStoreIndex_MakeList);
DEV(BM_Dev_E_LoopPrefetch_MakeList);
// One run each, for instruction counts under callgrind.
#define DEV1(f) BENCHMARK(f)->Name(#f "_once")->Arg(100000)->Iterations(1)->UseManualTime()
// These register the same functions again under names ending in _once, so a name filter can select
// them apart from the timed runs.
DEV1(BM_Dev_A_Prefetch_ErrorList);
DEV1(BM_Dev_B_Library_ErrorList);
DEV1(BM_Dev_C_EagerWrites_ErrorList);
DEV1(BM_Dev_D_OneStoreIndex_ErrorList);
DEV1(BM_Dev_A_Prefetch_MakeList);
DEV1(BM_Dev_B_Library_MakeList);
DEV1(BM_Dev_C_EagerWrites_MakeList);
DEV1(BM_Dev_D_OneStoreIndex_MakeList);
DEV1(BM_Dev_E_LoopPrefetch_MakeList);
