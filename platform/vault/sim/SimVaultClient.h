// The vault substitute's client: connections to vaults kept by TSimVaultStore, their projects,
// documents, users and properties as the client's automation objects.
#pragma once

#include "platform/vault/PDMWorks.h"

#include <map>
#include <memory>
#include <string>

/// What the client's connections share: the vaults by server name, and the count of logins.
struct TSimVaultRegistry
{
  /// Upper-cased server name -> vault folder (native path).
  std::map<std::string, std::string> Vaults;
  int Logins = 0;
};

/// The substitute client. A login to a server opens the vault folder given for it with AddVault.
/// Fault names (TFaultInjection): "Vault.CheckIn" (the store's check-in) and "Vault.Copy" (a
/// document's copy raises EPDMWError "Copy from the vault failed").
class TSimVaultClient : public IPDMWClient
{
public:
  TSimVaultClient() : FRegistry(std::make_shared<TSimVaultRegistry>()) {}
  /// Logins to aServer (any case) open the vault in aFolder.
  void AddVault(const std::string& aServer, const std::string& aFolder);
  std::shared_ptr<IPDMWConnection> CreateConnection() override;
  /// Logins tried through this client's connections, successful or not.
  int LoginCount() const { return FRegistry->Logins; }

private:
  std::shared_ptr<TSimVaultRegistry> FRegistry;
};
