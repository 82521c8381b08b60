// The extension's command table: the 64 command names in order of registration and their
// procedures.
#pragma once

#include "entry/CommandList.h"
#include "platform/host/CommandLauncher.h"

#include <string>
#include <vector>

/// One command: the name the host launches it by, what it does and its procedure.
struct TDoRovezavCommand
{
  std::string Name;
  std::string Purpose;
  TCommandProc Proc;
};

/// The 64 commands of cDoRovezavCommandList, in its order, with their procedures. No command has a
/// state procedure, so the host shows each always enabled and visible.
const std::vector<TDoRovezavCommand>& DoRovezavCommandTable();
