// Growth of paths every request takes, each beside a plain pass over the same data: Messages-panel
// insertion, the designator sorts with duplicates, unique feature names, designator lists by
// footprint, and building and moving a component of the substitute PCB editor.
#include "core/MessagePanelList.h"
#include "core/RestoreFeatureNameClass.h"
#include "core/StringHelpers.h"
#include "geometry/IdfPartPlacementObject.h"
#include "platform/host/sim/SimPcb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

double Seconds(std::chrono::steady_clock::duration d)
{
  return std::chrono::duration<double>(d).count();
}

/// Seconds per run of an operation and of its plain pass, by name and size.
struct TMeasure
{
  double Op = 0, Plain = 0;
};
std::map<std::pair<std::string, int64_t>, TMeasure>& Measured()
{
  static std::map<std::pair<std::string, int64_t>, TMeasure> m;
  return m;
}

/// One benchmark row: each iteration builds a fresh input (not timed), times the operation on it,
/// builds another and times the plain pass on that. The row's time is the operation's. At the
/// larger size the row shows how each grew from the smaller size (growth, plain_growth) and the
/// ratio of the two (growth_over_plain: 1 means the operation grows like the plain pass).
template <class TInput>
void Run(benchmark::State& state, const std::string& aName, int64_t aSmall,
         const std::function<TInput(int64_t)>& aMake,
         const std::function<void(TInput&)>& aOperation, const std::function<void(TInput&)>& aPlain)
{
  const int64_t n = state.range(0);
  double op = 0, plain = 0;
  for (auto _ : state)
  {
    TInput a = aMake(n);
    auto t0 = std::chrono::steady_clock::now();
    aOperation(a);
    auto t1 = std::chrono::steady_clock::now();
    const double s = Seconds(t1 - t0);
    op += s;
    TInput b = aMake(n);
    t0 = std::chrono::steady_clock::now();
    aPlain(b);
    t1 = std::chrono::steady_clock::now();
    plain += Seconds(t1 - t0);
    state.SetIterationTime(s);
  }
  const double runs = static_cast<double>(state.iterations());
  TMeasure& m = Measured()[{aName, n}];
  m = {op / runs, plain / runs};
  state.counters["plain_ms"] = m.Plain * 1e3;
  state.SetItemsProcessed(state.iterations() * n);
  const auto small = Measured().find({aName, aSmall});
  if (n != aSmall && small != Measured().end())
  {
    const double growth = m.Op / small->second.Op, plainGrowth = m.Plain / small->second.Plain;
    state.counters["growth"] = growth;
    state.counters["plain_growth"] = plainGrowth;
    state.counters["growth_over_plain"] = growth / plainGrowth;
  }
}

// ---- Messages panel: n report lines inserted at the top of a list holding one row; the plain
// pass appends the same lines.

struct TPanelInput
{
  std::shared_ptr<TMessagePanelList> List;
  TStringList Lines;
};

TPanelInput MakePanelInput(int64_t n)
{
  TPanelInput in{std::make_shared<TMessagePanelList>(-1), {}};
  in.List->AddEntry("Error", "Check", 4, "existing row");
  for (int64_t i = 0; i < n; ++i)
    in.Lines.Add("Report line " + std::to_string(i));
  return in;
}

void BM_MessagesInsertFromStringList(benchmark::State& state)
{
  Run<TPanelInput>(
      state, "messages", 10000, MakePanelInput,
      [](TPanelInput& in) { in.List->InsertFromStringList("Status", "Check", 56, in.Lines); },
      [](TPanelInput& in) { in.List->AddFromStringList("Status", "Check", 56, in.Lines); });
}

// ---- Designator sorts: n shuffled designators of several prefixes, 1 % of them repeating
// another's designator (exact duplicates, or with a leading zero: equal-ranking texts), each with
// an object. The plain pass is the text sort of the same list.

std::vector<std::string> Designators(int64_t n)
{
  std::mt19937 rng(static_cast<unsigned>(n));
  const char* prefixes[] = {"R", "C", "U", "L", "D", "Q", "TP", "J"};
  std::vector<std::string> des;
  des.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i)
    des.push_back(std::string(prefixes[i % 8]) + std::to_string(i / 8 + 1));
  for (int64_t i = 0; i < n / 100; ++i)
  {
    const std::string& other = des[rng() % des.size()];
    const size_t digit = other.find_first_of("0123456789");
    des[rng() % des.size()] =
        i % 2 == 0 ? other : other.substr(0, digit) + "0" + other.substr(digit);
  }
  std::shuffle(des.begin(), des.end(), rng);
  return des;
}

TStringList DesignatorList(int64_t n)
{
  TStringList list;
  for (const std::string& d : Designators(n))
    list.AddObject(d, std::make_shared<TObject>());
  return list;
}

void BM_SortListByDesignator(benchmark::State& state)
{
  Run<TStringList>(
      state, "sortlist", 10000, DesignatorList, [](TStringList& l) { SortListByDesignator(l); },
      [](TStringList& l) { l.Sort(); });
}

using TPlacementList = std::shared_ptr<TIdfPartPlacementObjectList>;

TPlacementList PlacementList(int64_t n)
{
  auto list = std::make_shared<TIdfPartPlacementObjectList>();
  for (const std::string& d : Designators(n))
    list->Add(TIdfPartPlacementObject::Create(d, "0603", "10k", 0, 0, 0, true));
  return list;
}

void BM_PlacementSortByDesignator(benchmark::State& state)
{
  Run<TPlacementList>(
      state, "placementsort", 10000, PlacementList,
      [](TPlacementList& l) { l->SortByDesignator(); },
      [](TPlacementList& l)
      {
        // The plain pass: the records' designators in text order.
        std::vector<std::string> des;
        des.reserve(static_cast<size_t>(l->Count()));
        for (const auto& r : *l)
          des.push_back(r->FDes);
        std::sort(des.begin(), des.end());
        benchmark::DoNotOptimize(des.data());
      });
}

// ---- Unique feature names: n names that exist, then n names handed out; the plain pass takes in
// the same n names and reads each once.

TStringList ExistingNames(int64_t n)
{
  TStringList names;
  for (int64_t i = 0; i < n; ++i)
    names.Add(i % 3 == 0 ? "Sketch" + std::to_string(i) : "CutOut_" + std::to_string(i));
  return names;
}

void BM_GetNextRestoredFeatureName(benchmark::State& state)
{
  Run<TStringList>(
      state, "featurenames", 1000, ExistingNames,
      [](TStringList& existing)
      {
        TRestoreFeatureName names;
        names.SetPrefix("CutOut_");
        names.PopulatePreExistingNamesList(existing);
        for (int i = 0; i < existing.Count(); ++i)
          benchmark::DoNotOptimize(names.GetNextRestoredFeatureName());
      },
      [](TStringList& existing)
      {
        TRestoreFeatureName names;
        names.SetPrefix("CutOut_");
        names.PopulatePreExistingNamesList(existing);
        int32_t largest = 0;
        for (const std::string& name : names)
        {
          int32_t number = 0;
          if (TryStrToInt(name.substr(7), number))
            largest = std::max(largest, number);
        }
        benchmark::DoNotOptimize(largest);
      });
}

// ---- Designator lists by footprint: n records in two footprint groups; the plain pass adds each
// designator to its group's one list.

TPlacementList TwoGroups(int64_t n)
{
  auto list = std::make_shared<TIdfPartPlacementObjectList>();
  for (int64_t i = 0; i < n; ++i)
    list->Add(TIdfPartPlacementObject::Create("R" + std::to_string(i + 1),
                                              i % 2 == 0 ? "0603" : "0805", "10k", 0, 0, 0, true));
  return list;
}

void BM_PopulateDesListsByFootprint(benchmark::State& state)
{
  Run<TPlacementList>(
      state, "deslists", 2000, TwoGroups,
      [](TPlacementList& l) { l->PopulateDesListsByFootprint(); },
      [](TPlacementList& l)
      {
        std::map<std::string, TStringList> groups;
        for (const auto& r : *l)
          groups[UpperCase(r->fFootprint)].Add(r->FDes);
        benchmark::DoNotOptimize(groups.size());
      });
}

// ---- The substitute PCB editor: a component of n tracks built on a board of 256 other objects
// (so the spatial index is on), and that component moved; the plain passes build and move n free
// tracks.

struct TBoardInput
{
  std::shared_ptr<TSimBoard> Board;
  std::shared_ptr<TSimComponent> Component;
  std::vector<std::shared_ptr<TSimTrack>> Tracks;
  int64_t N = 0;
};

TBoardInput EmptyBoard(int64_t n)
{
  TBoardInput in{std::make_shared<TSimBoard>("Bench.PcbDoc"), nullptr, {}, n};
  for (int i = 0; i < TSimBoard::cIndexedBoardSize; ++i)
    in.Board->addTrack(90000000 + i * 100000, 0, 90000000 + i * 100000, 100000, 1000);
  in.Component = in.Board->addComponent("U1", "BGA", 0, 0);
  return in;
}

void AddTracks(TBoardInput& in, bool aToComponent)
{
  std::mt19937 rng(7);
  for (int64_t i = 0; i < in.N; ++i)
  {
    const TCoord x = static_cast<TCoord>(rng() % 40000000),
                 y = static_cast<TCoord>(rng() % 40000000);
    auto track = in.Board->addTrack(x, y, x + 100000, y, 1000);
    if (aToComponent)
      in.Component->AddPCBObject(track);
    in.Tracks.push_back(track);
  }
}

void BM_SimComponentBuild(benchmark::State& state)
{
  Run<TBoardInput>(
      state, "componentbuild", 1000, EmptyBoard, [](TBoardInput& in) { AddTracks(in, true); },
      [](TBoardInput& in) { AddTracks(in, false); });
}

TBoardInput BuiltComponent(int64_t n)
{
  TBoardInput in = EmptyBoard(n);
  AddTracks(in, true);
  return in;
}

void BM_SimComponentMove(benchmark::State& state)
{
  Run<TBoardInput>(
      state, "componentmove", 1000, BuiltComponent,
      [](TBoardInput& in)
      {
        in.Component->SetState_XLocation(in.Component->GetState_XLocation() + 500000);
        benchmark::DoNotOptimize(in.Component->BoundingRectangle());
      },
      [](TBoardInput& in)
      {
        for (const auto& track : in.Tracks)
          track->MoveBy(500000, 0);
      });
}

} // namespace

BENCHMARK(BM_MessagesInsertFromStringList)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortListByDesignator)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacementSortByDesignator)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetNextRestoredFeatureName)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopulateDesListsByFootprint)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimComponentBuild)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimComponentMove)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
