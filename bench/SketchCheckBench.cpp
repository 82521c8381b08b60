// Benchmark of the CAD substitute's sketch check on aligned geometry: a grid of closed squares
// whose ends share their X down every column, beside a plain pass over the same ends (copied and
// sorted by X once).
#include "bench/support/FamilyTimes.h"
#include "platform/cad/sim/SimSldWorks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{

using TClock = std::chrono::steady_clock;

/// The row's time under its family (FamilyTimes), and the check's over the plain pass's.
void Report(benchmark::State& aState, const std::string& aFamily, double aSeconds)
{
  const int64_t N = aState.range(0);
  const double PerRun = RecordFamilyTime(aState, aFamily, aSeconds);
  aState.SetItemsProcessed(aState.iterations() * N);
  if (aFamily == "check" && FamilyTimes()["plain"].count(N))
    aState.counters["x_plain"] = PerRun / FamilyTimes()["plain"].at(N);
}

/// A part whose open sketch holds N lines: N / 4 closed squares of 0.5 mm on a 1 mm grid, as
/// many columns as rows, so that the ends of a column share one X.
struct TGridSketch
{
  std::shared_ptr<TSimSldWorks> Sw = std::make_shared<TSimSldWorks>();
  std::shared_ptr<TSimSwModel> Part;
  std::shared_ptr<TSimSwSketch> Sketch;
  explicit TGridSketch(int64_t aLines)
  {
    Sw->CallLog.Logging = false;
    Part = Sw->MakeDocument(swDocPART);
    Part->AddDefaultPlanes();
    Sw->Documents.push_back(Part);
    Part->FindFeature("Front Plane")->shared_from_this()->Select2(false, 0);
    Part->InsertSketch(true);
    Sketch = Part->Active;
    const int64_t Squares = aLines / 4;
    const auto Columns = static_cast<int64_t>(
        std::ceil(std::sqrt(static_cast<double>(std::max<int64_t>(Squares, 1)))));
    for (int64_t I = 0; I < Squares; ++I)
    {
      const double X = static_cast<double>(I % Columns) * 0.001;
      const double Y = static_cast<double>(I / Columns) * 0.001;
      Part->CreateCornerRectangle(X, Y, 0, X + 0.0005, Y + 0.0005, 0);
    }
  }
};

void BM_SketchCheckGrid(benchmark::State& aState)
{
  TGridSketch Grid(aState.range(0));
  double Seconds = 0;
  for (auto _ : aState)
  {
    const auto Start = TClock::now();
    const int Status = Grid.Sketch->Check();
    const std::chrono::duration<double> Took = TClock::now() - Start;
    aState.SetIterationTime(Took.count());
    Seconds += Took.count();
    if (Status != swSketchCheckFeatureStatus_Ok)
    {
      aState.SkipWithError("the grid is not one usable sketch");
      return;
    }
  }
  Report(aState, "check", Seconds);
}

/// The plain pass: the same segments' ends copied out and sorted by X once.
void BM_SketchCheckPlainPass(benchmark::State& aState)
{
  TGridSketch Grid(aState.range(0));
  double Seconds = 0;
  for (auto _ : aState)
  {
    const auto Start = TClock::now();
    std::vector<std::pair<double, double>> Ends;
    Ends.reserve(Grid.Sketch->Entities.size() * 2);
    for (const TSimSwEntity& E : Grid.Sketch->Entities)
    {
      Ends.emplace_back(E.X1, E.Y1);
      Ends.emplace_back(E.X2, E.Y2);
    }
    std::sort(Ends.begin(), Ends.end(),
              [](const auto& A, const auto& B) { return A.first < B.first; });
    benchmark::DoNotOptimize(Ends.data());
    const std::chrono::duration<double> Took = TClock::now() - Start;
    aState.SetIterationTime(Took.count());
    Seconds += Took.count();
  }
  Report(aState, "plain", Seconds);
}

} // namespace

// The plain pass first, so that the check's rows can be judged against it.
BENCHMARK(BM_SketchCheckPlainPass)->RangeMultiplier(10)->Range(1000, 100000)->UseManualTime();
BENCHMARK(BM_SketchCheckGrid)->RangeMultiplier(10)->Range(1000, 100000)->UseManualTime();
