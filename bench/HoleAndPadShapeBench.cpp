// Speed of the drilled holes and pad shapes of a board of many pads: the five through-hole lists
// and one copper shape per pad, beside a plain pass that reads every pad of the board once.
#include "bench/support/CachedHost.h"
#include "board3d/Pcb3dData.h"
#include "pcbaccess/BoardCollectors.h"
#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcbBoard.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace
{

/// Fills a board with aCount multi-layer pads on a 100 mil grid: one in twenty a
/// mounting hole, one in ten a slot hole and one in ten a square hole, the rest round; a fifth
/// not plated; shapes round, rectangle, octagon and rounded rectangle in turn, and turned.
void Fill(TSimBoard& aBoard, int aCount)
{
  auto* board = &aBoard;
  std::mt19937 random(20261212);
  const TShape shapes[4] = {eRounded, eRectangular, eOctagonal, eRoundRectShape};
  for (int i = 0; i < aCount; ++i)
  {
    const TCoord x = 1000000 + (i % 500) * 1000000, y = 1000000 + (i / 500) * 1000000;
    const bool mounting = i % 20 == 0;
    auto pad = board->addPad(mounting ? "MH" + std::to_string(i) : std::to_string(i % 40 + 1), x, y,
                             600000, 400000, 300000);
    pad->SetState_TopShape(shapes[i % 4]);
    pad->SetState_Rotation(static_cast<double>(random() % 360));
    pad->SetState_Plated(random() % 5 != 0);
    const int kind = static_cast<int>(random() % 10);
    if (kind == 0)
    {
      pad->SetState_HoleType(eSlotHole);
      pad->SetState_HoleWidth(500000);
      pad->SetState_HoleRotation(15);
    }
    else if (kind == 1)
      pad->SetState_HoleType(eSquareHole);
  }
}

TSimHost& Host(int aCount)
{
  return CachedHost(aCount, "D:\\Bench\\Pads",
                    [aCount](TSimBoard& aBoard) { Fill(aBoard, aCount); });
}

/// The board 3D data object of that host's board.
std::unique_ptr<TCommonPcb3DFormAdV8> DataFor(TSimHost& aHost)
{
  SetClient(aHost.Client());
  return std::make_unique<TCommonPcb3DFormAdV8>();
}

void BM_PlainPadPass(benchmark::State& aState)
{
  const int count = static_cast<int>(aState.range(0));
  auto data = DataFor(Host(count));
  for (auto _ : aState)
  {
    TInterfaceList pads;
    GetBoardObjects(data->FBoard, pads, TObjectSet{ePadObject}, TV6_LayerSet::AllLayers());
    double sum = 0;
    for (const auto& item : pads)
    {
      const auto pad = std::dynamic_pointer_cast<IPCB_Pad>(item);
      sum += pad->GetState_XLocation() + pad->GetState_HoleSize();
    }
    benchmark::DoNotOptimize(sum);
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * count);
}

void BM_ThroughHoles(benchmark::State& aState)
{
  const int count = static_cast<int>(aState.range(0));
  auto data = DataFor(Host(count));
  int holes = 0;
  for (auto _ : aState)
  {
    data->fMultiLayerObjectList->fThroughHoles.Clear();
    benchmark::DoNotOptimize(data->GetPadAndViaThroughHolesAndScale(2.54e-9));
    holes = 0;
    for (const auto& list : data->fMultiLayerObjectList->fThroughHoles)
      holes += list->Count();
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * count);
  aState.counters["elements"] = holes;
}

void BM_PadShapes(benchmark::State& aState)
{
  const int count = static_cast<int>(aState.range(0));
  auto data = DataFor(Host(count));
  TInterfaceList pads;
  GetBoardObjects(data->FBoard, pads, TObjectSet{ePadObject}, TV6_LayerSet::AllLayers());
  int elements = 0;
  for (auto _ : aState)
  {
    TBoardOutlineObjectList list;
    for (const auto& item : pads)
    {
      const auto pad = std::dynamic_pointer_cast<IPCB_Pad>(item);
      const TCoord xs = pad->GetState_TopXSize(), ys = pad->GetState_TopYSize();
      switch (pad->GetState_TopShape())
      {
      case eRectangular:
        data->CreateRectangularPadOrHole(pad, false, xs, ys, list);
        break;
      case eOctagonal:
        data->CreateOctagonalPadData(pad, xs, ys, list);
        break;
      case eRoundRectShape:
        data->CreateRoundRectanglePadData(pad, true, list);
        break;
      default:
        data->GetOvalPadOrHoleData(pad, true, false, xs, ys, list);
        break;
      }
    }
    elements = list.Count();
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * count);
  aState.counters["elements"] = elements;
}

BENCHMARK(BM_PlainPadPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThroughHoles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadShapes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
