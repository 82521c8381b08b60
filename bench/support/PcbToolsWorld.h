// The product assembly of the assembly benchmark (N tagged components and the board part), saved
// once per size, and the PCB Tools engine over it opened in a fresh substitute CAD program.
#pragma once

#include "bench/support/AssemblyWorld.h"
#include "bench/support/FamilyTimes.h"
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/SwAttributeUtils.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

/// Sets the PCB Tools engine up over the CAD program aSw as a request does: the program, and the
/// system's attribute definition with its parameters, registered.
template <class TSw>
void ConnectPcbTools(TPcbToolsFunctions& aTools, const std::shared_ptr<TSw>& aSw)
{
  aTools.FSldWorks = aSw;
  aTools.FAttDef = aSw->IDefineAttribute(cSwAttributeDefinitionName);
  for (const char* Parameter : cSwAttributeParameters)
    aTools.FAttDef->AddParameter(Parameter, 1, 0.0, 0);
  aTools.FAttDef->Register();
}

struct TPcbToolsWorld
{
  explicit TPcbToolsWorld(int aCount) : World(aCount)
  {
    auto Link = World.MakeLink("Create Assembly");
    Link->CreateSwAssembly();
    File = Link->FPcbAssemblyFileName;
  }
  /// The assembly opened (and active) in a fresh program, and the engine over it; false when it
  /// does not load.
  bool Open()
  {
    World.RestartSw();
    const auto Sw = World.Server->Start();
    int Errors = 0, Warnings = 0;
    Doc = Sw->OpenDoc6(File, swDocASSEMBLY, 1, "", Errors, Warnings);
    ConnectPcbTools(Tools, Sw);
    Tools.FReg = World.Reg;
    return Doc != nullptr;
  }
  /// Open, the row failed when the assembly does not load.
  bool OpenOrFail(benchmark::State& aState)
  {
    if (Open())
      return true;
    aState.SkipWithError("the assembly does not load");
    return false;
  }

  TAssemblyWorld World;
  std::string File;
  std::shared_ptr<IModelDoc2> Doc;
  TPcbToolsFunctions Tools;
};

/// The plain pass beside a PCB Tools row: aFill lists entries of the opened assembly (aFill(World,
/// Entries)), and the length of each one's name (aName(Entry), empty for none) is read, timed; the
/// row reports under aFamily.
template <class TFill, class TName>
void NamesPass(benchmark::State& aState, const std::string& aFamily, TFill&& aFill, TName&& aName)
{
  TPcbToolsWorld World(static_cast<int>(aState.range(0)));
  if (!World.OpenOrFail(aState))
    return;
  double Total = 0;
  for (auto _ : aState)
  {
    size_t Characters = 0;
    Total += TimedRun(aState,
                      [&]
                      {
                        TSwInterfaceList Entries;
                        aFill(World, Entries);
                        for (const auto& Entry : Entries)
                          Characters += aName(Entry).size();
                      });
    benchmark::DoNotOptimize(Characters);
  }
  ReportGrowth(aState, aFamily, Total);
}
