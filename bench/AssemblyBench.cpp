// Benchmark of the product assembly (CreateSwAssembly with default settings) on generated boards
// of N components over 50 footprints, so 50 automatic parts, in the substitute CAD program; beside
// a plain pass over the same placement records, and the load of the saved assembly.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"
#include "platform/win/RegistryStore.h"
#include "platform/win/sim/MemoryRegistryStore.h"
#include "swbuilder/SendToSw.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace
{

constexpr int cFootprints = 50;
/// 1 mil in host units.
constexpr TCoord cMil = 10000;

/// Seconds per run by family and size, for the growth from 10^3 to 10^4.
std::map<std::string, std::map<int64_t, double>>& Times()
{
  static std::map<std::string, std::map<int64_t, double>> T;
  return T;
}

void Report(benchmark::State& aState, const std::string& aFamily, double aTotal)
{
  const int64_t N = aState.range(0);
  const double PerRun = aTotal / static_cast<double>(aState.iterations());
  Times()[aFamily][N] = PerRun;
  aState.SetItemsProcessed(aState.iterations() * N);
  const auto& Family = Times()[aFamily];
  if (N == 10000 && Family.count(1000))
    aState.counters["growth_vs_1e3"] = PerRun / Family.at(1000);
}

/// A host with a rectangular board of N components on a 100-column grid (50 footprints, each
/// with an overlay outline and a height), drive C: in a scratch folder, settings in memory and the
/// substitute CAD program with the shipped templates.
struct TAssemblyWorld
{
  std::string Root = CreateUniqueTempDir("assembly-bench-");
  TSimHost Host;
  std::shared_ptr<TSimBoard> Board;
  std::shared_ptr<TSimSwServer> Server = std::make_shared<TSimSwServer>();
  std::shared_ptr<TGetInfoFromRegistry> Reg = std::make_shared<TGetInfoFromRegistry>();

  explicit TAssemblyWorld(int aCount)
  {
    SetDriveRoot("C", Root);
    SetRegistryStore(std::make_shared<TMemoryRegistryStore>());
    Reg->SetKey("Vedidi\\Ra14\\SolidWorks");
    SetClient(Host.Client());
    Server->OnStart = [](TSimSldWorks& aSession)
    {
      aSession.CallLog.Logging = false;
      UseTemplateFolder(aSession, VANTORI_CAD_TEMPLATES);
    };
    ExchangeSwServer(Server);
    Board = Host.addBoard("C:\\Job\\Main.PcbDoc");
    const TCoord Side = 100 * 400 * cMil;
    Board->Outline->SetVertices({{ePolySegmentLine, 0, 0},
                                 {ePolySegmentLine, Side, 0},
                                 {ePolySegmentLine, Side, Side},
                                 {ePolySegmentLine, 0, Side}});
    for (int i = 0; i < aCount; ++i)
    {
      const TCoord X = (i % 100) * 400 * cMil + 200 * cMil, Y = (i / 100) * 400 * cMil / 10;
      const auto C = Board->addComponent("U" + std::to_string(i + 1),
                                         "FP" + std::to_string(i % cFootprints), X, Y);
      C->SetState_Rotation((i % 4) * 90);
      C->Height = 50 * cMil;
    }
  }
  ~TAssemblyWorld()
  {
    ExchangeSwServer(nullptr);
    SetClient(nullptr);
    SetRegistryStore(nullptr);
    SetDriveRoot("C", "");
    DeleteTree(Root);
  }
  /// A link set up as the assembly command sets it up.
  std::unique_ptr<TToSw> MakeLink()
  {
    auto Link = std::make_unique<TToSw>();
    Link->FReg = Reg;
    Link->FSwRelease = "2014";
    Link->fPartSearchPathKey = "Sw2014PartsFolder";
    Link->FLibPartExt = ".sldprt";
    Link->FAssemblyExt = ".sldasm";
    Link->FStepFileExt = ".step";
    Link->FTarget3DProduct = "SolidWorks";
    Link->GetRegSettings();
    Link->SwGetRegSettings();
    Link->FProductName = "SolidWorks Vantori";
    Link->fCurrentCommand = "Create Assembly";
    return Link;
  }
  /// A fresh CAD program for the next run.
  void RestartSw()
  {
    if (Server->Running)
      Server->Running->ExitApp();
    Server->Running.reset();
  }
};

void BM_CreateSwAssembly(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TAssemblyWorld World(N);
  double Total = 0;
  std::string Placed;
  for (auto _ : aState)
  {
    World.RestartSw();
    auto Link = World.MakeLink();
    const auto Start = std::chrono::steady_clock::now();
    Link->CreateSwAssembly();
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    Placed = Link->FPcbAssemblyFileName;
    World.Host.Messages()->Rows.clear();
  }
  // The run placed every component: the saved assembly holds the board and N parts.
  int Errors = 0, Warnings = 0;
  World.RestartSw();
  const auto Doc = World.Server->Start()->OpenDoc6(Placed, swDocASSEMBLY, 1, "", Errors, Warnings);
  const auto Root = Doc ? Doc->GetActiveConfiguration()->GetRootComponent3(true) : nullptr;
  if (!Root || Root->IGetChildrenCount() != N + 1)
    aState.SkipWithError("the assembly does not hold every component");
  Report(aState, "assembly", Total);
}

/// Baseline: one plain pass over the same placement records (a copy of each, as the bulk placement
/// lists the placed components).
void BM_PlacementRecordsPass(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TAssemblyWorld World(N);
  auto Link = World.MakeLink();
  Link->InitialiseSettings(false);
  Link->CreatePartPlacementListFromPcbExt();
  double Total = 0;
  for (auto _ : aState)
  {
    TSwPartPlacementObjectList Copies;
    const auto Start = std::chrono::steady_clock::now();
    Copies.AddFromPlaceListExt(*Link->FPartPlacementList, true);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
    benchmark::DoNotOptimize(Copies.Count());
  }
  Report(aState, "pass", Total);
}

/// The saved assembly loaded into a fresh CAD program, with the board and the automatic parts it
/// places.
void BM_LoadSavedAssembly(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TAssemblyWorld World(N);
  auto Link = World.MakeLink();
  Link->CreateSwAssembly();
  const std::string File = Link->FPcbAssemblyFileName;
  double Total = 0;
  for (auto _ : aState)
  {
    World.RestartSw();
    const auto Sw = World.Server->Start();
    int Errors = 0, Warnings = 0;
    const auto Start = std::chrono::steady_clock::now();
    const auto Doc = Sw->OpenDoc6(File, swDocASSEMBLY, 1, "", Errors, Warnings);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    if (!Doc)
    {
      aState.SkipWithError("the saved assembly does not load");
      break;
    }
    aState.SetIterationTime(Seconds);
    Total += Seconds;
  }
  Report(aState, "load", Total);
}

BENCHMARK(BM_CreateSwAssembly)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacementRecordsPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSavedAssembly)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
