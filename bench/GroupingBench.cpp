// Speed of regrouping many outline lists (by net name, into shape groups, holes by size, bodies)
// and of the one-pass repairs of long element runs.
#include "geometry/PcbObjectList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
/// aLists small squares spread over aNets net names of mixed case.
void FillNetLists(TOutlineLists& Lists, int aLists, int aNets)
{
  for (int i = 0; i < aLists; ++i)
  {
    auto L = std::make_shared<TBoardOutlineObjectList>();
    // Squares of side 10 stand 100 apart in rows of 1000, so none touch: number 2500 starts at x =
    // 50000, y = 200.
    const double x = (i % 1000) * 100.0, y = (i / 1000) * 100.0;
    L->AddLine(x, y, x + 10, y);
    L->AddLine(x + 10, y, x + 10, y + 10);
    L->AddLine(x + 10, y + 10, x, y + 10);
    L->AddLine(x, y + 10, x, y);
    // The multiplier scatters neighbouring lists over the nets: with 2500 nets, lists 0, 1 and 2
    // get nets 0, 419 and 838. The product must fit an int, which holds for indices up to 271181.
    const int Net = (i * 7919) % aNets;
    L->ListNetName = (i % 2 ? "net" : "NET") + std::to_string(Net);
    Lists.Add(L);
  }
}

void BM_GroupListsByNetName(benchmark::State& State)
{
  const int N = static_cast<int>(State.range(0));
  for (auto _ : State)
  {
    // Each iteration groups freshly filled lists, and the filling is not timed. Both containers
    // are destroyed at the end of the loop body with the clock running, so their release counts.
    State.PauseTiming();
    TOutlineLists Lists;
    FillNetLists(Lists, N, N / 4);
    TObjectListOf<TOutlineLists> ByNet;
    State.ResumeTiming();
    TBoardOutlineObjectList::GroupListsByNetName(Lists, ByNet);
    benchmark::DoNotOptimize(ByNet.Count());
  }
  State.SetItemsProcessed(State.iterations() * N);
}
BENCHMARK(BM_GroupListsByNetName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GroupLists(benchmark::State& State)
{
  const int Squares = static_cast<int>(State.range(0));
  TBoardOutlineObjectList L;
  for (int i = 0; i < Squares; ++i)
  {
    const double x = (i % 1000) * 100.0, y = (i / 1000) * 100.0;
    L.AddLine(x, y, x + 10, y);
    L.AddLine(x + 10, y, x + 10, y + 10);
    L.AddLine(x + 10, y + 10, x, y + 10);
    L.AddLine(x, y + 10, x, y);
  }
  // One list serves every iteration, so the runs are comparable only while GroupLists leaves its
  // elements as they were.
  for (auto _ : State)
  {
    TOutlineLists Groups;
    L.GroupLists(0, 50, Groups);
    benchmark::DoNotOptimize(Groups.Count());
  }
  // The argument counts squares but the rate counts lines: 2500 squares are 10000 items.
  State.SetItemsProcessed(State.iterations() * L.Count());
}
BENCHMARK(BM_GroupLists)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);

void BM_GroupHolesByTypeSizeAndPlating(benchmark::State& State)
{
  const int N = static_cast<int>(State.range(0));
  TBoardOutlineObjectList L;
  // Sizes run from 100 to 299 and the flag is false for every third hole. The two cycles repeat
  // together after 600 holes, giving 400 different pairs of size and flag.
  for (int i = 0; i < N; ++i)
    L.AddHole(i * 10.0, 0, 100 + (i % 200), i % 3 != 0, htIdfPin);
  for (auto _ : State)
  {
    TOutlineLists Lists;
    L.GroupHolesByTypeSizeAndPlating(Lists, htIdfPin, "0.0");
    benchmark::DoNotOptimize(Lists.Count());
  }
  State.SetItemsProcessed(State.iterations() * N);
}
BENCHMARK(BM_GroupHolesByTypeSizeAndPlating)->Arg(100000)->Unit(benchmark::kMillisecond);
void BM_GroupBodies(benchmark::State& State)
{
  // Bodies of many colours: each is compared only with the bodies it could merge with.
  const int N = static_cast<int>(State.range(0));
  for (auto _ : State)
  {
    State.PauseTiming();
    TOutlineLists Bodies;
    for (int i = 0; i < N; ++i)
    {
      auto L = std::make_shared<TBoardOutlineObjectList>();
      L->AddLine(0, 0, 10, 0);
      L->BodyHeight = 1000;
      // Each colour goes to exactly two bodies when N is even: for 10000, bodies 0 and 5000 share
      // colour 0. N must be at least 2, or the divisor is zero.
      L->Colour = i % (N / 2);
      Bodies.Add(L);
    }
    State.ResumeTiming();
    TBoardOutlineObjectList::GroupBodies(Bodies);
    benchmark::DoNotOptimize(Bodies.Count());
  }
  State.SetItemsProcessed(State.iterations() * N);
}
BENCHMARK(BM_GroupBodies)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// Repairs that remove many elements of one list: each must stay one pass.
enum TRepair
{
  // The values reach the benchmark as its first integer argument and appear in the run's name, so
  // reordering them renames the runs.
  rpJoinLines,
  rpSmoothBitmap,
  rpConsolidateArcs,
  rpArcCentres
};

void FillRepairInput(TBoardOutlineObjectList& L, TRepair aRepair, int N)
{
  switch (aRepair)
  {
  case rpJoinLines: // N collinear pieces of one straight line
    for (int i = 0; i < N; ++i)
      L.AddLine(i * 10.0, 0, (i + 1) * 10.0, 0);
    break;
  case rpSmoothBitmap: // a staircase of N / 2 steps
    for (int i = 0; i < N / 2; ++i)
    {
      // Each step goes up 90000, then across 190000, and ends where the next begins: step 0 ends
      // at (190000, 90000), the start of step 1.
      L.AddLine(i * 190000.0, i * 90000.0, i * 190000.0, (i + 1) * 90000.0);
      L.AddLine(i * 190000.0, (i + 1) * 90000.0, (i + 1) * 190000.0, (i + 1) * 90000.0);
    }
    break;
  case rpConsolidateArcs: // a half circle of N arcs closed by its diameter
  case rpArcCentres:
  {
    const double R = 1.0e7;
    L.AddLine(-R, 0, R, 0);
    // The arcs run from 0 to 180 degrees, from one end of the diameter to the other. An arc's end
    // angle comes from the same expression as the next one's start, so they match exactly; with N
    // = 10000 each spans 0.018 degrees.
    for (int i = 0; i < N; ++i)
      L.AddArc(0, 0, 0, 0, 0, 0, R, 180.0 * i / N, 180.0 * (i + 1) / N);
    break;
  }
  }
}

void BM_RepairLongRuns(benchmark::State& State)
{
  const auto Repair = static_cast<TRepair>(State.range(0));
  const int N = static_cast<int>(State.range(1));
  for (auto _ : State)
  {
    // The repairs change the list in place, so each iteration needs a new one, built with the
    // clock stopped.
    State.PauseTiming();
    TBoardOutlineObjectList L;
    FillRepairInput(L, Repair, N);
    State.ResumeTiming();
    switch (Repair)
    {
    case rpJoinLines:
      L.JoinAdjacentLinesWithSameGradient();
      break;
    case rpSmoothBitmap:
      L.SmoothBitMapShape();
      break;
    case rpConsolidateArcs:
      L.ConsolidateArcsAndReCalcCenterPoints(1);
      break;
    case rpArcCentres:
      L.CorrectArcCentrePoints(1);
      break;
    }
    benchmark::DoNotOptimize(L.Count());
  }
  State.SetItemsProcessed(State.iterations() * N);
}
// The order of the two sets must match range(0) and range(1) above. They give eight runs; a repair
// that stays one pass should take about ten times as long at the larger size.
BENCHMARK(BM_RepairLongRuns)
    ->ArgsProduct({{rpJoinLines, rpSmoothBitmap, rpConsolidateArcs, rpArcCentres}, {10000, 100000}})
    ->Unit(benchmark::kMillisecond);
void BM_IsOvalShapeTest(benchmark::State& State)
{
  // N lines whose bisectors all differ: no pair, every line looked at.
  const int N = static_cast<int>(State.range(0));
  TBoardOutlineObjectList L;
  // The lines are horizontal and 50 long, so their bisectors are the verticals x = 25, 125, 225
  // and so on, no two alike.
  for (int i = 0; i < N; ++i)
    L.AddLine(i * 100.0, i * 7.0, i * 100.0 + 50.0, i * 7.0);
  for (auto _ : State)
  {
    int i1 = -1, i2 = -1;
    benchmark::DoNotOptimize(L.IsOvalShapeTest(i1, i2, 1.0, N));
  }
  State.SetItemsProcessed(State.iterations() * N);
}
BENCHMARK(BM_IsOvalShapeTest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
