// Overhead of the clipping adapter: union of many overlapping pad polygons through it and directly
// in the library.
#include "geometry/VedidiPolygonClipperUtils.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

namespace
{
// Pads: octagons 25000 units across (2.5 mil), centres at random on a field
// where each pad overlaps a few neighbours.
constexpr double cPadRadius = 12500.0;
constexpr double cFieldPitch = 20000.0;

/// aCount octagonal pads as outline lists of lines (seeded, the same every run).
TOutlineLists Pads(int aCount)
{
  std::mt19937 Rng(20240601u);
  const double Side = std::sqrt(static_cast<double>(aCount)) * cFieldPitch;
  std::uniform_real_distribution<double> At(0.0, Side);
  TOutlineLists Lists;
  for (int i = 0; i < aCount; ++i)
  {
    const double xc = std::round(At(Rng));
    const double yc = std::round(At(Rng));
    auto L = std::make_shared<TBoardOutlineObjectList>();
    for (int k = 0; k < 8; ++k)
    {
      const double a0 = (k * 45.0 + 22.5) * std::numbers::pi / 180.0;
      const double a1 = ((k + 1) * 45.0 + 22.5) * std::numbers::pi / 180.0;
      L->AddLine(
          std::round(xc + cPadRadius * std::cos(a0)), std::round(yc + cPadRadius * std::sin(a0)),
          std::round(xc + cPadRadius * std::cos(a1)), std::round(yc + cPadRadius * std::sin(a1)));
    }
    Lists.Add(L);
  }
  return Lists;
}

/// The same pads as the library's integer paths, subjects turned clockwise as the adapter turns
/// them.
ClipperLib::Paths PathsOf(const TOutlineLists& aLists)
{
  ClipperLib::Paths P;
  for (const auto& L : aLists)
  {
    ClipperLib::Path Path;
    for (const auto& Obj : *L)
      Path.emplace_back(static_cast<ClipperLib::cInt>(Obj->X1),
                        static_cast<ClipperLib::cInt>(Obj->Y1));
    if (&L != &*aLists.begin() && ClipperLib::Orientation(Path))
      ClipperLib::ReversePath(Path);
    P.push_back(std::move(Path));
  }
  return P;
}

TOutlineLists CopyOf(const TOutlineLists& aLists)
{
  TOutlineLists C;
  for (const auto& L : aLists)
    TBoardOutlineObjectList::AddListToObjectList(*L, C);
  return C;
}

double Seconds(std::chrono::steady_clock::duration d)
{
  return std::chrono::duration<double>(d).count();
}

void BM_UnionOfPadPolygons(benchmark::State& state)
{
  const int N = static_cast<int>(state.range(0));
  const TOutlineLists Source = Pads(N);
  const ClipperLib::Paths Paths = PathsOf(Source);
  double AdapterTotal = 0.0;
  double DirectTotal = 0.0;
  size_t Polygons = 0;
  for (auto _ : state)
  {
    TOutlineLists Lists = CopyOf(Source); // the adapter consumes its input: copied untimed

    const auto t0 = std::chrono::steady_clock::now();
    const bool Ok = UnionOutlineLists(Lists);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Ok);

    ClipperLib::Clipper C;
    C.AddPaths(ClipperLib::Paths(Paths.begin() + 1, Paths.end()), ClipperLib::ptSubject, true);
    C.AddPath(Paths.front(), ClipperLib::ptClip, true);
    ClipperLib::Paths Solution;
    C.Execute(ClipperLib::ctUnion, Solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Solution.data());

    AdapterTotal += Seconds(t1 - t0);
    DirectTotal += Seconds(t2 - t1);
    Polygons = Solution.size();
    state.SetIterationTime(Seconds(t1 - t0));
  }
  const double Runs = static_cast<double>(state.iterations());
  state.counters["adapter_ms"] = AdapterTotal / Runs * 1e3;
  state.counters["clipper_ms"] = DirectTotal / Runs * 1e3;
  state.counters["x_adapter_overhead"] = DirectTotal > 0 ? AdapterTotal / DirectTotal : 0.0;
  state.counters["result_polygons"] = static_cast<double>(Polygons);
  state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_UnionOfPadPolygons)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
