// Speed of the pads and vias on every copper layer of an eight-layer board: the copper of the pads
// and of the vias for each layer, beside one plain pass over the board's pads and vias.
#include "bench/support/CachedHost.h"
#include "bench/support/PerItemTime.h"
#include "board3d/Pcb3dData.h"
#include "pcbaccess/BoardCollectors.h"
#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/host/sim/SimPcbPrimitives.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{

/// The copper layers of the board: top, six mid layers, bottom.
std::vector<TV7_Layer> CopperLayers()
{
  std::vector<TV7_Layer> layers{TopLayerV7()};
  for (uint32_t n = 2; n <= 7; ++n)
    layers.push_back(MidLayerV7(n));
  layers.push_back(BottomLayerV7());
  return layers;
}

/// Fills a board with aCount pads and aCount vias on a 100 mil grid: pads three in
/// five through-hole, one in five an SMD pad on the top and one in five on the bottom (round,
/// rectangular, octagonal in turn, turned); vias through, blind from the top to Mid3, or buried
/// from Mid4 to the bottom.
void Fill(TSimBoard& aBoard, int aCount)
{
  auto* board = &aBoard;
  std::mt19937 random(20261213);
  const TShape shapes[3] = {eRounded, eRectangular, eOctagonal};
  for (int i = 0; i < aCount; ++i)
  {
    const TCoord x = 1000000 + (i % 500) * 1000000, y = 1000000 + (i / 500) * 2000000;
    const int kind = static_cast<int>(random() % 5);
    const TV7_Layer layer = kind == 0 ? TopLayerV7() : kind == 1 ? BottomLayerV7() : MultiLayerV7();
    auto pad = board->addPad(std::to_string(i % 40 + 1), x, y, 600000, 400000,
                             layer == MultiLayerV7() ? 300000 : 0, layer);
    pad->SetState_TopShape(shapes[i % 3]);
    pad->SetState_Rotation(static_cast<double>(random() % 360));
    const int span = static_cast<int>(random() % 3);
    board->addVia(x, y + 1000000, 300000, 120000, span == 2 ? MidLayerV7(4) : TopLayerV7(),
                  span == 1 ? MidLayerV7(3) : BottomLayerV7());
  }
}

TSimHost& Host(int aCount)
{
  return CachedHost(aCount, "D:\\Bench\\Copper",
                    [aCount](TSimBoard& aBoard) { Fill(aBoard, aCount); });
}

std::unique_ptr<TCommonPcb3DFormAdV8> DataFor(TSimHost& aHost)
{
  SetClient(aHost.Client());
  auto data = std::make_unique<TCommonPcb3DFormAdV8>();
  data->FMountingHolePrefix = "MH";
  return data;
}

void BM_PlainPadAndViaPass(benchmark::State& aState)
{
  const int count = static_cast<int>(aState.range(0));
  auto data = DataFor(Host(count));
  for (auto _ : aState)
  {
    TInterfaceList objects;
    GetBoardObjects(data->FBoard, objects, TObjectSet{ePadObject, eViaObject},
                    TV6_LayerSet::AllLayers());
    double sum = 0;
    for (const auto& item : objects)
      if (const auto pad = std::dynamic_pointer_cast<IPCB_Pad>(item))
        sum += pad->GetState_XLocation() + pad->GetState_XSizeOnLayer(TopLayerV7());
      else if (const auto via = std::dynamic_pointer_cast<IPCB_Via>(item))
        sum += via->GetState_XLocation() + via->GetState_SizeOnLayer(TopLayerV7());
    benchmark::DoNotOptimize(sum);
  }
  SetPerItemTime(aState, "per_item", 2.0 * count);
}

/// Runs aRead (data object, layer, list) for every copper layer; per item is per object and layer.
template <class TRead>
void EveryLayer(benchmark::State& aState, TRead aRead)
{
  const int count = static_cast<int>(aState.range(0));
  auto data = DataFor(Host(count));
  const auto layers = CopperLayers();
  int elements = 0;
  for (auto _ : aState)
  {
    elements = 0;
    for (const TV7_Layer layer : layers)
    {
      TBoardOutlineObjectList list;
      aRead(*data, layer, list);
      elements += list.Count();
    }
  }
  SetPerItemTime(aState, "per_item", static_cast<double>(count) * layers.size());
  aState.counters["elements"] = elements;
}

void BM_PadsOnEveryLayer(benchmark::State& aState)
{
  EveryLayer(aState,
             [](TCommonPcb3DFormAdV8& aData, TV7_Layer aLayer, TBoardOutlineObjectList& aList)
             { aData.PadsOnLayerToList(aLayer, aLayer != BottomLayerV7(), aList); });
}

void BM_ViasOnEveryLayer(benchmark::State& aState)
{
  EveryLayer(aState,
             [](TCommonPcb3DFormAdV8& aData, TV7_Layer aLayer, TBoardOutlineObjectList& aList)
             { aData.ViaPadsForMultiLayerToList(aLayer != BottomLayerV7(), aLayer, aList); });
}

BENCHMARK(BM_PlainPadAndViaPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadsOnEveryLayer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViasOnEveryLayer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
