// The extension's command table: the 64 command names in order of registration and their
// procedures.
#pragma once

#include "platform/host/CommandLauncher.h"

#include <string>
#include <vector>

/// One command: the name the host launches it by and its procedure.
struct TDoRovezavCommand
{
  std::string Name;
  TCommandProc Proc;
};

/// The 64 commands in the order the module registers them. No command has a state procedure, so
/// the host shows each always enabled and visible.
const std::vector<TDoRovezavCommand>& DoRovezavCommandTable();
