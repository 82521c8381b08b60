// Benchmark of the 3D part assignment report (Show3dPartAssignment) on generated boards, beside
// building the placement list alone in the same run. Read the time per component of each at 10^3
// and 10^4 components: the report should add no more than a constant per component.
#include "bench/support/PerItemTime.h"
#include "board3d/Pcb3dData.h"
#include "platform/host/sim/SimHost.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

/// Distinct footprints: a board of n components repeats them, so the missing-parts mode lists
/// each footprint once however many components share it.
constexpr int cFootprints = 500;

/// A host with a board of n components (none with a part file: all automatic parts) and a board
/// data object set up for it.
struct TAssignmentWorld
{
  TSimHost Host;
  std::shared_ptr<TSimBoard> Board;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
  std::string Root = CreateUniqueTempDir("assignment-bench-");

  explicit TAssignmentWorld(int n)
  {
    SetDriveRoot("C", Root);
    SetClient(Host.Client());
    Board = Host.addBoard("C:\\Job\\Main.PcbDoc");
    for (int i = 0; i < n; ++i)
      Board->addComponent("U" + std::to_string(i + 1), "FP" + std::to_string(i % cFootprints),
                          (i % 100) * 1000000, (i / 100) * 1000000);
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
    Data->FReg = std::make_shared<TGetInfoFromRegistry>();
    Data->FReg->SetKey("Vedidi\\Bench\\Assignment");
    Data->FLibPartExt = ".sldprt";
    Data->FAssemblyExt = ".sldasm";
    Data->FProductName = "SolidWorks Vantori";
    Data->SetupFileNames();
    Data->FExportAllComponents = true;
  }
  ~TAssignmentWorld()
  {
    SetClient(nullptr);
    SetDriveRoot("C", "");
    DeleteTree(Root);
  }
};

void BM_Show3dPartAssignment(benchmark::State& state)
{
  TAssignmentWorld world(static_cast<int>(state.range(0)));
  const bool missingOnly = state.range(1) != 0;
  for (auto _ : state)
  {
    world.Data->Show3dPartAssignment(missingOnly);
    world.Host.Messages()->Rows.clear();
  }
  SetPerItemTime(state, "s_per_component");
}

/// Baseline: the placement list alone, as the report builds it.
void BM_PlacementListAlone(benchmark::State& state)
{
  TAssignmentWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state)
    world.Data->PrepareGlobalPlacementList(false);
  SetPerItemTime(state, "s_per_component");
}

} // namespace

BENCHMARK(BM_Show3dPartAssignment)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacementListAlone)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
