// Benchmark of the update of a board part: the board-outline sketch of N segments replaced in
// place by a list of N segments (every old segment selected and deleted, every new one written),
// beside a plain writing of the same list into an empty sketch.
#include "bench/support/AssemblyWorld.h"
#include "platform/cad/sim/SimSwModel.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace
{

using TClock = std::chrono::steady_clock;

/// A regular polygon of N sides, radius 0.1 m, as an outline list in metres.
TBoardOutlineObjectList Polygon(int64_t aCount)
{
  TBoardOutlineObjectList List;
  const double Step = 2 * std::numbers::pi / static_cast<double>(aCount);
  for (int64_t I = 0; I < aCount; ++I)
    List.AddLine(0.1 * std::cos(Step * static_cast<double>(I)),
                 0.1 * std::sin(Step * static_cast<double>(I)),
                 0.1 * std::cos(Step * static_cast<double>(I + 1)),
                 0.1 * std::sin(Step * static_cast<double>(I + 1)));
  return List;
}

/// A part, current and active, with the polygon's sketch on the front plane; its sketch feature.
std::shared_ptr<IFeature> PolygonSketch(TSimSldWorks& aSw, std::shared_ptr<TSimSwModel>& aPart,
                                        const TBoardOutlineObjectList& aList)
{
  aPart = aSw.MakeDocument(swDocPART);
  aPart->AddDefaultPlanes();
  aSw.Documents.push_back(aPart);
  aPart->FindFeature("Front Plane")->shared_from_this()->Select2(false, 0);
  aPart->InsertSketch(true);
  const auto Sketch = aPart->Active;
  for (const auto& E : aList)
    aPart->CreateLine(E->X1, E->Y1, 0, E->X2, E->Y2, 0);
  aPart->InsertSketch(true);
  return Sketch->GetFeature();
}

void BM_ReplaceSketchGeometry(benchmark::State& aState)
{
  TAssemblyWorld World(0);
  const auto Link = World.MakeLink("Update Board Outline Part");
  const auto Sw = World.Server->Start();
  Sw->CallLog.Logging = false;
  Link->FSwFactor = 2.54e-9;
  const auto List = Polygon(aState.range(0));
  std::shared_ptr<TSimSwModel> Part;
  const auto Sketch = PolygonSketch(*Sw, Part, List);
  double Seconds = 0;
  for (auto _ : aState)
  {
    TBoardOutlineObjectList New;
    New.AddFromList(List);
    const auto Start = TClock::now();
    Link->ReplaceSketchGeometry(Part, Sketch, New);
    const std::chrono::duration<double> Took = TClock::now() - Start;
    aState.SetIterationTime(Took.count());
    Seconds += Took.count();
  }
  if (Link->FErrorReportList->Count() != 0)
    aState.SkipWithError(Link->FErrorReportList->Text().c_str());
  ReportGrowthPerTenfold(aState, "replace", Seconds);
}
BENCHMARK(BM_ReplaceSketchGeometry)->RangeMultiplier(10)->Range(1000, 100000)->UseManualTime();

/// The plain writing: the list into a new sketch on the front plane.
void BM_PlaceSketchElementsIntoEmptySketch(benchmark::State& aState)
{
  TAssemblyWorld World(0);
  const auto Link = World.MakeLink("Update Board Outline Part");
  const auto Sw = World.Server->Start();
  Sw->CallLog.Logging = false;
  const auto List = Polygon(aState.range(0));
  double Seconds = 0;
  for (auto _ : aState)
  {
    auto Part = Sw->MakeDocument(swDocPART);
    Part->AddDefaultPlanes();
    Sw->Documents.push_back(Part);
    Part->FindFeature("Front Plane")->shared_from_this()->Select2(false, 0);
    Part->InsertSketch(true);
    const auto Start = TClock::now();
    Link->PlaceSketchElements(Part, List, true);
    const std::chrono::duration<double> Took = TClock::now() - Start;
    aState.SetIterationTime(Took.count());
    Seconds += Took.count();
    Part->InsertSketch(true);
    Sw->Documents.pop_back();
  }
  ReportGrowthPerTenfold(aState, "plainwrite", Seconds);
}
BENCHMARK(BM_PlaceSketchElementsIntoEmptySketch)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->UseManualTime();

} // namespace
