// Benchmark of the board read-back: a board-outline sketch of N segments (a closed polygon) read
// into an outline list in host units by the link, beside a plain pass that reads the same segment
// records.
#include "bench/support/AssemblyWorld.h"
#include "platform/cad/sim/SimSwModel.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace
{

using TClock = std::chrono::steady_clock;

/// A part with one sketch on the front plane: a regular polygon of N sides, radius 0.1 m.
std::shared_ptr<TSimSwSketch> PolygonSketch(TSimSldWorks& aSw, int64_t aCount)
{
  auto Part = aSw.MakeDocument(swDocPART);
  Part->AddDefaultPlanes();
  aSw.Documents.push_back(Part);
  Part->FindFeature("Front Plane")->shared_from_this()->Select2(false, 0);
  Part->InsertSketch(true);
  const auto Sketch = Part->Active;
  const double Step = 2 * std::numbers::pi / static_cast<double>(aCount);
  for (int64_t I = 0; I < aCount; ++I)
  {
    TSimSwEntity E;
    E.X1 = 0.1 * std::cos(Step * static_cast<double>(I));
    E.Y1 = 0.1 * std::sin(Step * static_cast<double>(I));
    E.X2 = 0.1 * std::cos(Step * static_cast<double>(I + 1));
    E.Y2 = 0.1 * std::sin(Step * static_cast<double>(I + 1));
    Sketch->Add(E);
  }
  Part->InsertSketch(true);
  return Sketch;
}

void BM_ReadSketchOutlines(benchmark::State& aState)
{
  TAssemblyWorld World(0);
  const auto Link = World.MakeLink("Import Board Outline from SolidWorks");
  const auto Sw = World.Server->Start();
  Link->FSwFactor = 2.54e-9;
  Link->FOrientationIsFront = true;
  const auto Sketch = PolygonSketch(*Sw, aState.range(0));
  double Seconds = 0;
  for (auto _ : aState)
  {
    const auto Start = TClock::now();
    TBoardOutlineObjectList List;
    Link->ReadSketchOutlines(Sketch, List, false);
    benchmark::DoNotOptimize(List.Count());
    const std::chrono::duration<double> Took = TClock::now() - Start;
    aState.SetIterationTime(Took.count());
    Seconds += Took.count();
  }
  ReportGrowthPerTenfold(aState, "readoutlines", Seconds);
}
BENCHMARK(BM_ReadSketchOutlines)->RangeMultiplier(10)->Range(1000, 100000)->UseManualTime();

/// The plain pass: the line records fetched and each turned into an element in host units.
void BM_PlainSegmentPass(benchmark::State& aState)
{
  TAssemblyWorld World(0);
  const auto Sw = World.Server->Start();
  const auto Sketch = PolygonSketch(*Sw, aState.range(0));
  double Seconds = 0;
  for (auto _ : aState)
  {
    const auto Start = TClock::now();
    TBoardOutlineObjectList List;
    const TSwDoubles Lines = Sketch->GetLines2();
    for (size_t I = 0; I + 7 <= Lines.size(); I += 7)
      List.AddLine(Lines[I + 1] / 2.54e-9, Lines[I + 2] / 2.54e-9, Lines[I + 4] / 2.54e-9,
                   Lines[I + 5] / 2.54e-9);
    benchmark::DoNotOptimize(List.Count());
    const std::chrono::duration<double> Took = TClock::now() - Start;
    aState.SetIterationTime(Took.count());
    Seconds += Took.count();
  }
  ReportGrowthPerTenfold(aState, "plainpass", Seconds);
}
BENCHMARK(BM_PlainSegmentPass)->RangeMultiplier(10)->Range(1000, 100000)->UseManualTime();

} // namespace
