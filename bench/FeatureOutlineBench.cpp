// Speed of the clipping route of the tracks feature: the tracks and arcs of one copper layer read,
// widened and united into closed shapes, beside one union of the same widened polygons through
// the clipping adapter alone.
#include "bench/support/CachedHost.h"
#include "bench/support/PerItemTime.h"
#include "board3d/Pcb3dData.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcbBoard.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace
{

/// Fills a board with aCount tracks and arcs on the top layer: routes of eight
/// connected pieces (a horizontal track, a 45-degree track, then a quarter arc in every fourth
/// piece), 10 mil wide, the routes 100 mil apart so that each unites into one shape.
void Fill(TSimBoard& aBoard, int aCount)
{
  const TCoord width = 100000, step = 500000;
  int made = 0;
  for (int route = 0; made < aCount; ++route)
  {
    TCoord x = (route % 200) * 6000000, y = (route / 200) * 1000000;
    for (int piece = 0; piece < 8 && made < aCount; ++piece, ++made)
    {
      if (piece % 4 == 3)
      {
        // A quarter arc bending the route back to horizontal.
        aBoard.addArc(x, y + step, step, 270, 360, width);
        x += step;
        y += step;
      }
      else if (piece % 2 == 0)
      {
        aBoard.addTrack(x, y, x + step, y, width);
        x += step;
      }
      else
      {
        aBoard.addTrack(x, y, x + step / 2, y + step / 2, width);
        x += step / 2;
        y += step / 2;
      }
    }
  }
}

TSimHost& Host(int aCount)
{
  return CachedHost(aCount, "D:\\Bench\\Tracks",
                    [aCount](TSimBoard& aBoard) { Fill(aBoard, aCount); });
}

std::unique_ptr<TCommonPcb3DFormAdV8> DataFor(TSimHost& aHost)
{
  SetClient(aHost.Client());
  auto data = std::make_unique<TCommonPcb3DFormAdV8>();
  data->fUsePolygonClipping = true;
  return data;
}

void BM_TracksFeatureByClipping(benchmark::State& aState)
{
  const int count = static_cast<int>(aState.range(0));
  auto data = DataFor(Host(count));
  int shapes = 0;
  for (auto _ : aState)
  {
    TOutlineLists lists(true);
    data->GetOutlineListsUsingPolygonClipper(olTRACKS, true, false, true, lists, TopLayerV7());
    shapes = lists.Count();
  }
  SetPerItemTime(aState, "per_item");
  aState.counters["shapes"] = shapes;
}

/// The union alone: the same tracks and arcs widened once, outside the timed region; each run
/// unites a fresh copy of the polygons.
void BM_UnionOfTheWidenedTracks(benchmark::State& aState)
{
  const int count = static_cast<int>(aState.range(0));
  auto data = DataFor(Host(count));
  TInterfaceList primitives;
  GetBoardObjects(data->FBoard, primitives, TObjectSet{eArcObject, eTrackObject},
                  TV6_LayerSet{eV6_TopLayer});
  TOutlineLists polygons(true);
  for (const auto& item : primitives)
  {
    TBoardOutlineObjectList one;
    if (const auto track = std::dynamic_pointer_cast<IPCB_Track>(item))
      TrackToOutlineObject(track, one);
    else
      ArcToOutlineObject(std::dynamic_pointer_cast<IPCB_Arc>(item), one);
    one.ElementsToPolygons(1000, polygons);
  }
  int shapes = 0;
  for (auto _ : aState)
  {
    aState.PauseTiming();
    TOutlineLists copy(true);
    TBoardOutlineObjectList::AddListsToObjectListFromObjectList(polygons, copy);
    aState.ResumeTiming();
    UnionOutlineLists(copy);
    shapes = copy.Count();
  }
  SetPerItemTime(aState, "per_item");
  aState.counters["shapes"] = shapes;
}

BENCHMARK(BM_TracksFeatureByClipping)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnionOfTheWidenedTracks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
