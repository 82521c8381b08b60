// Benchmark of the rigid-flex hole clipping (SendHolesToSpatialFilter, which clips the holes to the
// region's profile with FilterShapesForRigidFlex) on a grid of round holes, a tenth of them
// outside the profile, beside a plain pass that reads the same holes into a new list. Read the
// holes per second and the ratio of the two at 10^3 and 10^4 holes.
#include "bench/support/PerItemTime.h"
#include "board3d/Pcb3dData.h"
#include "platform/host/sim/SimHost.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr double cMil = 10000;
constexpr double cSwFactor = 2.54e-9;
constexpr int cColumns = 100;
constexpr double cPitch = 100 * cMil;

/// A region profile of cColumns by (n / cColumns) hole pitches held in metres, as the model builder
/// keeps it, and n holes of 20 mil on a grid of 100 mil; the last column stands outside it.
struct THolesWorld
{
  TSimHost Host;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
  TBoardOutlineObjectList Holes;

  explicit THolesWorld(int n)
  {
    SetClient(Host.Client());
    Host.addBoard("C:\\Job\\Flex.PcbDoc");
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
    const double width = (cColumns - 1) * cPitch * cSwFactor;
    const double height = ((n + cColumns - 1) / cColumns) * cPitch * cSwFactor;
    auto& profile = *Data->fMultiLayerObjectList->fPcbProfile;
    profile.AddLine(0, 0, width, 0);
    profile.AddLine(width, 0, width, height);
    profile.AddLine(width, height, 0, height);
    profile.AddLine(0, height, 0, 0);
    profile.ListName = "Profile";
    Data->fTargetAppScaleFactor = cSwFactor;
    for (int i = 0; i < n; ++i)
    {
      const int at =
          Holes.AddHole((i % cColumns) * cPitch + cPitch / 2, (i / cColumns) * cPitch + cPitch / 2,
                        10 * cMil, i % 2 == 0, i % 7 == 0 ? htIdfMounting : htIdfPin);
      Holes.Items(at)->PadDes = "P";
    }
    Holes.ListName = "PlatedPinHoles";
  }
  ~THolesWorld()
  {
    Data.reset();
    SetClient(nullptr);
  }
};

void BM_RigidFlexHoleClipping(benchmark::State& state)
{
  THolesWorld World(static_cast<int>(state.range(0)));
  for (auto _ : state)
  {
    state.PauseTiming();
    TBoardOutlineObjectList Holes;
    Holes.AddFromList(World.Holes);
    state.ResumeTiming();
    World.Data->SendHolesToSpatialFilter(Holes);
    benchmark::DoNotOptimize(Holes.Count());
  }
  SetPerItemTime(state, "s_per_hole");
}

/// Baseline: every hole read and copied into a new list.
void BM_RigidFlexHolesRead(benchmark::State& state)
{
  THolesWorld World(static_cast<int>(state.range(0)));
  for (auto _ : state)
  {
    TBoardOutlineObjectList Holes;
    Holes.AddFromList(World.Holes);
    benchmark::DoNotOptimize(Holes.Count());
  }
  SetPerItemTime(state, "s_per_hole");
}

} // namespace

BENCHMARK(BM_RigidFlexHoleClipping)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RigidFlexHolesRead)->Arg(1000)->Arg(10000);
