// Substitute hosts that benchmarks build once per size and keep for every later run.
#pragma once

#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcbBoard.h"

#include <map>
#include <memory>
#include <string>

/// The host of aCount items whose board in front is aFileName + aCount + ".PcbDoc", filled by
/// aFill(board) the first time; every later call with the same count gives the same host.
/// aFill's type keeps the hosts of different benchmarks apart.
template <class TFill>
TSimHost& CachedHost(int aCount, const std::string& aFileName, TFill aFill)
{
  static std::map<int, std::unique_ptr<TSimHost>> hosts;
  auto& host = hosts[aCount];
  if (!host)
  {
    host = std::make_unique<TSimHost>();
    aFill(*host->addBoard(aFileName + std::to_string(aCount) + ".PcbDoc"));
  }
  return *host;
}
