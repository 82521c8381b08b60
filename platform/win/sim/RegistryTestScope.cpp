// Installs a fresh in-memory registry for a test and puts the previous store back afterwards.
#include "platform/win/sim/RegistryTestScope.h"

#include "platform/rtl/FaultInjection.h"

RegistryTestScope::RegistryTestScope() : FStore(std::make_shared<TMemoryRegistryStore>())
{
  TFaultInjection::Reset();
  FPrevious = ExchangeRegistryStore(FStore);
}

RegistryTestScope::~RegistryTestScope()
{
  TFaultInjection::Reset();
  ExchangeRegistryStore(FPrevious);
}
