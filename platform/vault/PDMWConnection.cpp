// The vault client seam and the connection wrapper.
#include "platform/vault/PDMWorks.h"

#include <mutex>

namespace
{

// Holds the process-wide vault client behind one mutex and wraps a connection made from it.
// GetVaultClient and ExchangeVaultClient touch the shared slot under the lock. TPDMWConnection
// takes its connection once, at construction, and forwards its calls through Intf, so exchanging
// the client later does not change an existing wrapper.
std::mutex& ClientLock()
{
  static std::mutex M;
  return M;
}

// Hands out a bare reference to the slot, so callers must hold ClientLock while they use it.
std::shared_ptr<IPDMWClient>& Current()
{
  static std::shared_ptr<IPDMWClient> C;
  return C;
}

} // namespace

std::shared_ptr<IPDMWClient> GetVaultClient()
{
  std::lock_guard<std::mutex> G(ClientLock());
  return Current();
}

std::shared_ptr<IPDMWClient> ExchangeVaultClient(std::shared_ptr<IPDMWClient> aClient)
{
  std::lock_guard<std::mutex> G(ClientLock());
  // Returned rather than released here, so the old client's destructor cannot run under the lock.
  std::shared_ptr<IPDMWClient> Old = std::move(Current());
  Current() = std::move(aClient);
  return Old;
}

TPDMWConnection::TPDMWConnection()
{
  // The lock is already released when CreateConnection runs; the local pointer keeps the client
  // alive meanwhile.
  if (const std::shared_ptr<IPDMWClient> Client = GetVaultClient())
    FIntf = Client->CreateConnection();
}

IPDMWConnection& TPDMWConnection::Intf()
{
  if (!FIntf)
    throw EPDMWError("Class not registered");
  return *FIntf;
}

int TPDMWConnection::Login(const std::string& aUserName, const std::string& aPassword,
                           const std::string& aServer, int aRequestPort, int aDataPort)
{
  return Intf().Login(aUserName, aPassword, aServer, aRequestPort, aDataPort);
}

std::shared_ptr<IPDMWProjects> TPDMWConnection::GetProjects()
{
  return Intf().GetProjects();
}

std::shared_ptr<IPDMWUsers> TPDMWConnection::GetUsers()
{
  return Intf().GetUsers();
}

std::shared_ptr<IPDMWProperties> TPDMWConnection::GetAdminDefinedProperties()
{
  return Intf().GetAdminDefinedProperties();
}

std::shared_ptr<IPDMWDocument>
TPDMWConnection::GetSpecificDocument(const std::string& aName, const std::string& aConfiguration)
{
  return Intf().GetSpecificDocument(aName, aConfiguration);
}

std::shared_ptr<IPDMWProject> TPDMWConnection::CreateProject(const std::string& aName,
                                                             const std::string& aDescription)
{
  return Intf().CreateProject(aName, aDescription);
}
