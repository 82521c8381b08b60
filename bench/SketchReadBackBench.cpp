// Benchmarks of the read-back pieces of the feature layer: compressing designator lists beside a
// plain sort of the same texts, and turning sketches and linear patterns into outline lists beside
// a plain copy of the sketch's data arrays.
#include "platform/cad/sim/SimSldWorks.h"
#include "swlayer/DesignatorLists.h"
#include "swlayer/SketchReadBack.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>

namespace
{

/// Seconds per run by benchmark family and size, to report the growth per tenfold size.
void Report(benchmark::State& State, const std::string& aFamily, double aSeconds, int64_t aItems)
{
  // Static, so a row can find the times that smaller sizes of its family left earlier in the same
  // process.
  static std::map<std::string, std::map<int64_t, double>> Times;
  const int64_t N = State.range(0);
  // aSeconds is the sum over the whole loop, so Report has to run after the loop has ended.
  const double PerRun = aSeconds / static_cast<double>(State.iterations());
  Times[aFamily][N] = PerRun;
  State.SetItemsProcessed(State.iterations() * aItems);
  const auto& Family = Times[aFamily];
  // The counter appears only if size N / 10 has already run. With sizes 1000, 10000 and 100000 in
  // rising order, the first row has no growth figure and the other two do.
  if (const auto Smaller = Family.find(N / 10); Smaller != Family.end())
    State.counters["growth_per_tenfold"] = PerRun / Smaller->second;
}

/// N shuffled designators over five prefixes, numbers 1 to N / 5 (so runs and gaps both occur).
std::vector<std::string> Designators(int64_t aCount)
{
  const char* Prefixes[] = {"R", "C", "U", "D", "RN"};
  // A fixed seed gives the compression and the plain sort the same texts at the same size.
  std::mt19937 Random(20261213);
  std::vector<std::string> Texts;
  // Numbers are drawn with repeats, so duplicates occur too: 1000 texts give 200 per prefix, each
  // numbered from 1 to 200. The lower bound of 1 keeps the modulo from dividing by zero when
  // aCount is below 5.
  for (int64_t I = 0; I < aCount; ++I)
    Texts.push_back(Prefixes[I % 5] +
                    std::to_string(1 + Random() % std::max<int64_t>(aCount / 5, 1)));
  std::shuffle(Texts.begin(), Texts.end(), Random);
  return Texts;
}

using TClock = std::chrono::steady_clock;

void BM_CompressDesignatorList(benchmark::State& State)
{
  const std::vector<std::string> Texts = Designators(State.range(0));
  double Seconds = 0;
  for (auto _ : State)
  {
    // Filled before the clock starts, so the manual time covers the compression and not the
    // copying of the texts.
    TStringList List;
    for (const std::string& S : Texts)
      List.Add(S);
    const auto Start = TClock::now();
    benchmark::DoNotOptimize(CompressDesignatorList(List, " "));
    const std::chrono::duration<double> Took = TClock::now() - Start;
    State.SetIterationTime(Took.count());
    Seconds += Took.count();
  }
  Report(State, "compress", Seconds, State.range(0));
}
BENCHMARK(BM_CompressDesignatorList)->RangeMultiplier(10)->Range(1000, 100000)->UseManualTime();

void BM_DesignatorTextsStdSort(benchmark::State& State)
{
  const std::vector<std::string> Texts = Designators(State.range(0));
  double Seconds = 0;
  for (auto _ : State)
  {
    // The sort works in place, so each run needs its own shuffled copy; reusing one would time the
    // sorting of sorted texts from the second run on.
    std::vector<std::string> Copy = Texts;
    const auto Start = TClock::now();
    std::sort(Copy.begin(), Copy.end());
    const std::chrono::duration<double> Took = TClock::now() - Start;
    State.SetIterationTime(Took.count());
    Seconds += Took.count();
  }
  Report(State, "stdsort", Seconds, State.range(0));
}
BENCHMARK(BM_DesignatorTextsStdSort)->RangeMultiplier(10)->Range(1000, 100000)->UseManualTime();

/// A CAD program with a part of its own, calls not logged.
struct TPartWorld
{
  std::shared_ptr<TSimSldWorks> Sw = std::make_shared<TSimSldWorks>();
  std::shared_ptr<TSimSwModel> Part;
  TPartWorld()
  {
    Sw->CallLog.Logging = false;
    Part = Sw->MakeDocument(swDocPART);
    Part->AddDefaultPlanes();
    Sw->Documents.push_back(Part);
  }
  std::shared_ptr<IFeature> Plane(const char* aName)
  {
    // The result is dereferenced at once, so aName must be a feature the part already has; the
    // constructor adds the default planes for this.
    return Part->FindFeature(aName)->shared_from_this();
  }
};

/// A sketch on the front plane of N segments: a closed chain of lines with every fourth one an arc.
std::shared_ptr<ISketch> LongSketch(TPartWorld& W, int64_t aCount)
{
  // The plane is selected first because the new sketch is placed on the current selection.
  W.Plane("Front Plane")->Select2(false, 0);
  W.Part->InsertSketch(true);
  // Taken while the sketch is open, since the second InsertSketch below closes it; the shared
  // pointer is what the caller gets.
  const auto Sketch = W.Part->Active;
  for (int64_t I = 0; I < aCount; ++I)
  {
    // Each segment starts at the X where the one before ended, 1 mm further on; no segment leads
    // back to the start.
    const double X = static_cast<double>(I) * 0.001;
    TSimSwEntity E;
    // Segments 3, 7, 11 and so on are half circles over the same 1 mm step: for I = 3 the ends are
    // at X = 0.003 and 0.004, the centre at 0.0035 and the radius 0.0005.
    if (I % 4 == 3)
    {
      E.SetKind(sekArc);
      E.SetCentre(X + 0.0005, 0);
      E.SetRadius(0.0005);
      E.X1 = X;
      E.X2 = X + 0.001;
      E.SetDirection(-1);
    }
    else
    {
      E.X1 = X;
      E.X2 = X + 0.001;
    }
    Sketch->Add(E);
  }
  W.Part->InsertSketch(true);
  return Sketch;
}

void BM_ReadSketchLinesAndArcs(benchmark::State& State)
{
  TPartWorld W;
  const auto Sketch = LongSketch(W, State.range(0));
  double Seconds = 0;
  for (auto _ : State)
  {
    const auto Start = TClock::now();
    // Created inside the timed span so that every run starts empty and pays for the list's growth;
    // its destruction falls after the clock is read.
    TBoardOutlineObjectList List;
    ReadSketchLinesAndArcs(Sketch, false, List);
    benchmark::DoNotOptimize(List.Count());
    const std::chrono::duration<double> Took = TClock::now() - Start;
    State.SetIterationTime(Took.count());
    Seconds += Took.count();
  }
  Report(State, "readback", Seconds, State.range(0));
}
BENCHMARK(BM_ReadSketchLinesAndArcs)->RangeMultiplier(10)->Range(10000, 100000)->UseManualTime();

void BM_SketchArraysCopy(benchmark::State& State)
{
  TPartWorld W;
  const auto Sketch = LongSketch(W, State.range(0));
  double Seconds = 0;
  for (auto _ : State)
  {
    const auto Start = TClock::now();
    // The baseline fetches the line and arc arrays without turning them into outline objects, so
    // the gap to the read-back is the cost of that conversion.
    TSwDoubles Lines = Sketch->GetLines2();
    TSwDoubles Arcs = Sketch->GetArcs2();
    benchmark::DoNotOptimize(Lines.data());
    benchmark::DoNotOptimize(Arcs.data());
    const std::chrono::duration<double> Took = TClock::now() - Start;
    State.SetIterationTime(Took.count());
    Seconds += Took.count();
  }
  Report(State, "arrays", Seconds, State.range(0));
}
BENCHMARK(BM_SketchArraysCopy)->RangeMultiplier(10)->Range(10000, 100000)->UseManualTime();

/// A board with a seed cut of four holes, patterned N x N at 5 mm.
void BM_LinearPatternOutlines(benchmark::State& State)
{
  // N is the number of instances along one side, not the number of holes.
  const int64_t N = State.range(0);
  TPartWorld W;
  W.Plane("Front Plane")->Select2(false, 0);
  W.Part->InsertSketch(true);
  // A plate of 1 m by 1 m leaves room for the largest pattern, whose 100 instances at 5 mm span
  // 495 mm.
  W.Part->CreateCornerRectangle(0, 0, 0, 1, 1, 0);
  const auto Board = W.Part->FeatureExtrusion2(
      true, false, false, swEndCondBlind, swEndCondBlind, 0.0016, 0, false, false, false, false, 0,
      0, false, false, false, false, false, true, true, swStartSketchPlane, 0, false);
  W.Plane("Front Plane")->Select2(false, 0);
  W.Part->InsertSketch(true);
  // Centres at X = 1, 2, 3 and 4 mm with a radius of 0.3 mm: the row is 3.6 mm long, so copies at
  // a pitch of 5 mm do not overlap.
  for (int K = 0; K < 4; ++K)
    W.Part->CreateCircle(0.001 + K * 0.001, 0.001, 0, 0.0013 + K * 0.001, 0.001, 0);
  const auto Seed =
      W.Part->FeatureCut3(true, false, false, swEndCondThroughAll, swEndCondThroughAll, 0, 0, false,
                          false, false, false, 0, 0, false, false, false, false, false, false, true,
                          false, false, false, swStartSketchPlane, 0, false);
  auto Pattern = W.Part->MakeFeature(sfkPattern, "LPattern1", "LPattern");
  // The pattern data must be attached before the lines below, which reach it through Pattern().
  Pattern->Hold(std::make_shared<TSimSwPattern>());
  Pattern->Pattern()->Feature = Pattern;
  Pattern->Pattern()->Seeds.push_back(std::dynamic_pointer_cast<TSimSwFeature>(Seed));
  // Both directions take the same 5 mm spacing and count N, which makes the grid square.
  Pattern->Pattern()->D1 = {1, {0, 1, 0}, 0.005, static_cast<int>(N), true};
  Pattern->Pattern()->D2 = {1, {-1, 0, 0}, 0.005, static_cast<int>(N), true};
  W.Part->AddFeature(Pattern);
  double Seconds = 0;
  for (auto _ : State)
  {
    const auto Start = TClock::now();
    TOutlineLists Outlines;
    TSwInterfaceList Features;
    benchmark::DoNotOptimize(GetLinearPatternOutlines(W.Part, Pattern, Outlines, Features));
    const std::chrono::duration<double> Took = TClock::now() - Start;
    State.SetIterationTime(Took.count());
    Seconds += Took.count();
  }
  // Four holes for each of the N x N instances: 400 at N = 10 and 40000 at N = 100. Growth is
  // looked up by N, so a tenfold N means a hundredfold number of holes, and a cost linear in the
  // holes shows as about 100, not 10.
  Report(State, "pattern", Seconds, 4 * N * N);
  (void)Board;
}
BENCHMARK(BM_LinearPatternOutlines)->Arg(10)->Arg(100)->UseManualTime();

} // namespace
