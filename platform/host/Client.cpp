// The cached host client and the shortcuts to the workspace and the PCB editor.
#include "platform/host/Client.h"

#include "platform/host/Pcb.h"
#include "platform/host/Workspace.h"

namespace
{
// The client handed to this library by the host; the one cache the host library keeps.
std::shared_ptr<IClient>& CachedClient()
{
  static std::shared_ptr<IClient> client;
  return client;
}
} // namespace

std::shared_ptr<IClient> GetClient()
{
  return CachedClient();
}

void SetClient(std::shared_ptr<IClient> aClient)
{
  CachedClient() = std::move(aClient);
}

std::shared_ptr<IWorkspace> GetWorkspace()
{
  auto client = GetClient();
  return client ? client->GetWorkspace() : nullptr;
}

std::shared_ptr<IPCB_ServerInterface> GetPCBEditor()
{
  auto client = GetClient();
  if (!client)
    return nullptr;
  return std::dynamic_pointer_cast<IPCB_ServerInterface>(
      client->ServerModuleByName(cPcbServerModuleName));
}
