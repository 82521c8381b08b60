// Benchmark of the assignment of components to rigid-flex board regions
// (AssignComponentsToRigidFlexBoards) on a generated board of three regions, beside a plain pass
// that copies, turns and moves the same outlines without clipping them. Read the components per
// second and the growth per tenfold of each at 10^3 and 10^4 components.
#include "bench/support/PerItemTime.h"
#include "board3d/Pcb3dData.h"
#include "platform/host/sim/SimHost.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

constexpr double cMil = 10000;

/// Three regions side by side, 4000 by 4000 mil each, and n components of 80 by 40 mil on a grid
/// over them, turned by 0, 45 or 90 degrees; some straddle two regions.
struct TRegionsWorld
{
  TSimHost Host;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;

  explicit TRegionsWorld(int n)
  {
    SetClient(Host.Client());
    Host.addBoard("C:\\Job\\Flex.PcbDoc");
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
    for (int r = 0; r < 3; ++r)
    {
      auto Region = std::make_shared<TMultiLayerObjectList>();
      Region->fName = "Stack" + std::to_string(r);
      Region->fPcbProfile->AddRectangleAsLines(r * 4000 * cMil, 0, (r + 1) * 4000 * cMil,
                                               4000 * cMil, 0);
      Region->fPcbProfile->ListName = "Region" + std::to_string(r);
      Data->fRigidFlexBoardStacks->Add(Region);
    }
    const int Columns = 100;
    const double Step = 12000 * cMil / Columns;
    for (int i = 0; i < n; ++i)
    {
      auto Record = TIdfPartPlacementObject::Create(
          "U" + std::to_string(i + 1), "FP", "", (i % Columns) * Step + Step / 2,
          (i / Columns % Columns) * 40 * cMil + 20 * cMil, (i % 3) * 45, true);
      Record->FOutlineList() = std::make_shared<TBoardOutlineObjectList>();
      Record->FOutlineList()->AddRectangleAsLines(-40 * cMil, -20 * cMil, 40 * cMil, 20 * cMil, 0);
      Data->FPartPlacementList->Add(Record);
    }
  }
  ~TRegionsWorld()
  {
    Data.reset();
    SetClient(nullptr);
  }
};

void BM_AssignComponentsToRigidFlexBoards(benchmark::State& state)
{
  TRegionsWorld World(static_cast<int>(state.range(0)));
  for (auto _ : state)
    World.Data->AssignComponentsToRigidFlexBoards(1);
  SetPerItemTime(state, "s_per_component");
}

/// Baseline: every outline copied, turned and moved once per region, as the assignment does
/// before it clips.
void BM_RigidFlexOutlinesWithoutClipping(benchmark::State& state)
{
  TRegionsWorld World(static_cast<int>(state.range(0)));
  const auto& List = *World.Data->FPartPlacementList;
  for (auto _ : state)
    for (int r = 0; r < World.Data->fRigidFlexBoardStacks->Count(); ++r)
      for (int i = 0; i < List.Count(); ++i)
      {
        const auto& Record = List.GetPartRecord(i);
        TBoardOutlineObjectList Outline;
        Outline.AddFromList(*Record->FOutlineList());
        Outline.RotateAroundPoint(Record->FRotation, 0, 0);
        Outline.AddOffsetToList(Record->FX, Record->FY);
        benchmark::DoNotOptimize(Outline.Count());
      }
  SetPerItemTime(state, "s_per_component");
}

} // namespace

BENCHMARK(BM_AssignComponentsToRigidFlexBoards)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RigidFlexOutlinesWithoutClipping)->Arg(1000)->Arg(10000);
