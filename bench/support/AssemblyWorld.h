// A world for benchmarks of the product assembly: the substitute host with a generated board of N
// components over 50 footprints, drive C: in a scratch folder, settings in memory, and the
// substitute CAD program with the shipped templates; and the growth figure of such benchmarks.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/host/Client.h"
#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"
#include "platform/win/RegistryStore.h"
#include "platform/win/sim/MemoryRegistryStore.h"
#include "swbuilder/SendToSw.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

/// Records the seconds per run of a benchmark family at its size, sets items per second and
/// aCounter: the growth from the size a tenth as large, when the family ran it.
inline void ReportGrowthPerTenfold(benchmark::State& aState, const std::string& aFamily,
                                   double aSeconds, const char* aCounter = "growth_per_tenfold")
{
  static std::map<std::string, std::map<int64_t, double>> Times;
  const int64_t N = aState.range(0);
  const double PerRun = aSeconds / static_cast<double>(aState.iterations());
  auto& Family = Times[aFamily];
  Family[N] = PerRun;
  aState.SetItemsProcessed(aState.iterations() * N);
  if (const auto Smaller = Family.find(N / 10); Smaller != Family.end())
    aState.counters[aCounter] = PerRun / Smaller->second;
}

/// The same for families run at 10^3 and 10^4, whose rows at 10^4 report "growth_vs_1e3".
inline void ReportGrowth(benchmark::State& aState, const std::string& aFamily, double aTotal)
{
  ReportGrowthPerTenfold(aState, aFamily, aTotal, "growth_vs_1e3");
}

/// A rectangular board of N components on a 100-column grid (50 footprints, each with a height),
/// made once; the links are set up as the commands set them up.
struct TAssemblyWorld
{
  static constexpr int cFootprints = 50;
  /// 1 mil in host units.
  static constexpr TCoord cMil = 10000;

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
    // The links are set up as the commands set theirs up, through the library's settings store.
    FPreviousReg = GlobalReg;
    GlobalReg = Reg;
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
    GlobalReg = FPreviousReg;
    ExchangeSwServer(nullptr);
    SetClient(nullptr);
    SetRegistryStore(nullptr);
    SetDriveRoot("C", "");
    DeleteTree(Root);
  }
  TAssemblyWorld(const TAssemblyWorld&) = delete;
  TAssemblyWorld& operator=(const TAssemblyWorld&) = delete;

  /// A link set up as the commands set it up.
  std::unique_ptr<TToSw> MakeLink(const std::string& aCommand)
  {
    auto Link = std::make_unique<TToSw>();
    SetUpSwLink(*Link);
    Link->fCurrentCommand = aCommand;
    return Link;
  }
  /// Builds the product assembly of the board as the assembly command does and opens it in the
  /// CAD program, the Messages panel cleared; empty when it was not built.
  std::shared_ptr<IModelDoc2> BuildAndOpenAssembly()
  {
    MakeLink("Create Assembly")->CreateSwAssembly();
    int Errors = 0, Warnings = 0;
    auto Assembly =
        Server->Start()->OpenDoc6("C:\\Job\\Main.sldasm", swDocASSEMBLY, 1, "", Errors, Warnings);
    Host.Messages()->Rows.clear();
    return Assembly;
  }
  /// A fresh CAD program for the next run.
  void RestartSw()
  {
    if (Server->Running)
      Server->Running->ExitApp();
    Server->Running.reset();
  }

private:
  std::shared_ptr<TGetInfoFromRegistry> FPreviousReg;
};
