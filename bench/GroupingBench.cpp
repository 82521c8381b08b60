// Speed of regrouping many outline lists: by net name, into shape groups, and holes by size.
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
    const double x = (i % 1000) * 100.0, y = (i / 1000) * 100.0;
    L->AddLine(x, y, x + 10, y);
    L->AddLine(x + 10, y, x + 10, y + 10);
    L->AddLine(x + 10, y + 10, x, y + 10);
    L->AddLine(x, y + 10, x, y);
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
  for (auto _ : State)
  {
    TOutlineLists Groups;
    L.GroupLists(0, 50, Groups);
    benchmark::DoNotOptimize(Groups.Count());
  }
  State.SetItemsProcessed(State.iterations() * L.Count());
}
BENCHMARK(BM_GroupLists)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);

void BM_GroupHolesByTypeSizeAndPlating(benchmark::State& State)
{
  const int N = static_cast<int>(State.range(0));
  TBoardOutlineObjectList L;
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
} // namespace
