// The product assembly of the assembly benchmark (N tagged components and the board part), saved
// once per size, and the PCB Tools engine over it opened in a fresh substitute CAD program.
#pragma once

#include "bench/support/AssemblyWorld.h"
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/SwAttributeUtils.h"

#include <memory>
#include <string>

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
    Tools.FSldWorks = Sw;
    Tools.FAttDef = Sw->IDefineAttribute(cSwAttributeDefinitionName);
    for (const char* Parameter : cSwAttributeParameters)
      Tools.FAttDef->AddParameter(Parameter, 1, 0.0, 0);
    Tools.FAttDef->Register();
    Tools.FReg = World.Reg;
    return Doc != nullptr;
  }

  TAssemblyWorld World;
  std::string File;
  std::shared_ptr<IModelDoc2> Doc;
  TPcbToolsFunctions Tools;
};
