// The library's only export: the factory the host calls with its client to obtain the module.
#include "entry/PluginFactory.h"

#include "entry/DoRovezav.h"
#include "platform/cad/SldWorks.h"
#include "platform/host/Application.h"
#include "platform/ui/DialogService.h"
#include "platform/vault/PDMWorks.h"

extern "C" THostResult PluginFactory(const std::shared_ptr<IClient>& AClient,
                                     std::shared_ptr<IServerModule>& AServerModule)
{
  AServerModule.reset();
  try
  {
    if (auto Dialogs = std::dynamic_pointer_cast<IDialogService>(AClient))
      ExchangeDialogService(Dialogs);
    // The CAD program is reached through the server the host's client offers; without one,
    // connecting fails as it does when the program is not installed.
    if (auto Cad = std::dynamic_pointer_cast<ISwServerSource>(AClient))
      ExchangeSwServer(Cad->GetSwServer());
    // Likewise the vault client: without one, logins fail as when it is not installed.
    if (auto Vault = std::dynamic_pointer_cast<IPDMWClientSource>(AClient))
      ExchangeVaultClient(Vault->GetVaultClient());
    std::shared_ptr<TDoRovezav> Module = std::make_shared<TDoRovezav>(AClient);
    if (const std::shared_ptr<IClient> Client = GetClient())
      Application().Handle = Client->GetApplicationHandle();
    AServerModule = Module;
    return hrSuccess;
  }
  catch (...)
  {
    AServerModule.reset();
    return hrException;
  }
}
