// Benchmark of "ImportTopPads" (TToSw::ImportPadsFromSw(true)) on the board part of a generated
// board of N free pads on the top layer, built with "DoPads" as the assembly command builds it, so
// that every loop of the model's pads sketch is a pad the PCB has already and none is made; beside
// a plain pass over the same data: the pads sketch read into elements and the PCB's top pads listed
// once.
#include "bench/support/AssemblyWorld.h"
#include "bench/support/FamilyTimes.h"
#include "pcbaccess/BoardCollectors.h"
#include "swlayer/SwAttributeLookup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

/// The assembly world's board (no components) with N rectangular pads on the top layer, 100 a row,
/// of three sizes and four rotations; its product assembly built with "DoPads" and opened.
struct TPadsWorld
{
  static constexpr TCoord cMil = TAssemblyWorld::cMil;
  TAssemblyWorld World{0};
  bool Built = false;

  explicit TPadsWorld(int aPads)
  {
    World.Reg->SetBooleanInRegistry("DoPads", true);
    for (int i = 0; i < aPads; ++i)
    {
      const TCoord X = (i % 100) * 400 * cMil + 200 * cMil, Y = (i / 100) * 60 * cMil + 30 * cMil;
      const auto Pad = World.Board->addPad(std::to_string(i + 1), X, Y, (20 + 10 * (i % 3)) * cMil,
                                           12 * cMil, 0, TopLayerV7());
      Pad->SetState_TopShape(eRectangular);
      Pad->SetState_Rotation((i % 4) * 90);
    }
    Built = World.BuildAndOpenAssembly() != nullptr;
  }
  /// The Messages-panel row that starts with aStart; empty when none.
  std::string Row(const std::string& aStart) const
  {
    for (const auto& R : World.Host.Messages()->Rows)
      if (R.MessageText.rfind(aStart, 0) == 0)
        return R.MessageText;
    return "";
  }
};

void BM_ImportTopPads(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPadsWorld Pads(N);
  if (!Pads.Built)
  {
    aState.SkipWithError("the assembly was not built");
    return;
  }
  const std::string Expected =
      "Pads imported from SolidWorks : 0 | already in the PCB : " + std::to_string(N);
  double Total = 0;
  for (auto _ : aState)
  {
    Pads.World.Host.Messages()->Rows.clear();
    auto Link = Pads.World.MakeLink("Import Top Pads");
    Total += TimedRun(aState, [&] { Link->ImportPadsFromSw(true); });
    if (const std::string Line = Pads.Row("Pads imported"); Line != Expected)
    {
      aState.SkipWithError(("not every pad found in the PCB: " + Line).c_str());
      return;
    }
  }
  RecordFamilyTime(aState, "import", Total);
  if (FamilyTimes()["plain"].count(N))
    aState.counters["x_plain"] = FamilyTimes()["import"].at(N) / FamilyTimes()["plain"].at(N);
}

/// Baseline: the same pads sketch read into elements, and the PCB's top-layer pads listed, once.
void BM_ImportTopPadsPlainPass(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPadsWorld Pads(N);
  auto Link = Pads.World.MakeLink("Import Top Pads");
  const auto Part = Pads.Built && Link->InitialiseSettings(true)
                        ? BoardPartOfBoardDoc(Link->GetBoardMdocForImport())
                        : nullptr;
  const auto Boss =
      Part ? FindFeatureByTypeAndAttributeNamePart(Link->FAttDef, Part, "Boss", "TopPads_Attribute")
           : nullptr;
  if (!Boss)
  {
    aState.SkipWithError("no pads boss in the board part");
    return;
  }
  double Total = 0;
  int Elements = 0, PcbPads = 0;
  for (auto _ : aState)
  {
    Total +=
        TimedRun(aState,
                 [&]
                 {
                   TBoardOutlineObjectList List;
                   Link->ReadFeatureSketch(Boss, List, true);
                   TInterfaceList Placed;
                   GetBoardObjects(Pads.World.Board, Placed, TObjectSet{ePadObject},
                                   TV6_LayerSet{V7LayerToV6Layer(TopLayerV7()), eV6_MultiLayer});
                   double Sum = 0;
                   for (int i = 0; i < Placed.Count(); ++i)
                     Sum += double(Placed.ItemAs<IPCB_Pad>(i)->GetState_XLocation());
                   benchmark::DoNotOptimize(Sum);
                   Elements = List.Count();
                   PcbPads = Placed.Count();
                 });
  }
  if (PcbPads != N || Elements < 4 * N)
    aState.SkipWithError("the sketch or the PCB does not hold the pads");
  RecordFamilyTime(aState, "plain", Total);
}

} // namespace

// The plain pass runs first, so that each import row is judged against it.
BENCHMARK(BM_ImportTopPadsPlainPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTopPads)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
