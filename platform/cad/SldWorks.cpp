// The connection seam and the application wrapper.
#include "platform/cad/SldWorks.h"

#include <mutex>

namespace
{

std::mutex& ServerLock()
{
  static std::mutex M;
  return M;
}

// Hands out the slot itself, so callers must hold ServerLock() while they use the reference.
std::shared_ptr<ISwServer>& Current()
{
  static std::shared_ptr<ISwServer> S;
  return S;
}

} // namespace

std::shared_ptr<ISwServer> GetSwServer()
{
  std::lock_guard<std::mutex> G(ServerLock());
  return Current();
}

std::shared_ptr<ISwServer> ExchangeSwServer(std::shared_ptr<ISwServer> aServer)
{
  std::lock_guard<std::mutex> G(ServerLock());
  std::shared_ptr<ISwServer> Old = std::move(Current());
  Current() = std::move(aServer);
  return Old;
}

void TSldWorks::Connect()
{
  // Dropped first, so a failed attempt leaves the wrapper empty instead of holding the earlier
  // connection.
  FDefaultInterface.reset();
  // This own reference keeps the server alive if another thread exchanges it, and the lock is
  // already released during the connection call.
  const std::shared_ptr<ISwServer> Server = GetSwServer();
  if (!Server)
    throw ESwError("Class not registered");
  FDefaultInterface = Server->Connect(ConnectKind, RemoteMachineName);
  if (!FDefaultInterface)
    throw ESwError("Server execution failed");
}

void TSldWorks::Disconnect()
{
  FDefaultInterface.reset();
}

std::shared_ptr<ISldWorks> TSldWorks::GetSldWorks() const
{
  // An empty pointer casts to empty, so this is also valid before Connect.
  return std::dynamic_pointer_cast<ISldWorks>(FDefaultInterface);
}
