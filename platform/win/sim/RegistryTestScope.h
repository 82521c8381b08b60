// Test scope that installs a fresh in-memory registry for the process and restores the previous
// one.
#pragma once

#include "platform/win/RegistryStore.h"
#include "platform/win/sim/MemoryRegistryStore.h"

#include <memory>

/// While alive, every TRegistry uses a new empty TMemoryRegistryStore (reachable through Store()
/// for inspection and seeding). Also disarms injected faults at both ends.
class RegistryTestScope
{
public:
  RegistryTestScope();
  ~RegistryTestScope();
  RegistryTestScope(const RegistryTestScope&) = delete;
  RegistryTestScope& operator=(const RegistryTestScope&) = delete;

  TMemoryRegistryStore& Store() { return *FStore; }
  std::shared_ptr<TMemoryRegistryStore> StorePtr() const { return FStore; }

private:
  std::shared_ptr<TMemoryRegistryStore> FStore;
  std::shared_ptr<IRegistryStore> FPrevious;
};
