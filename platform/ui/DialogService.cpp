// The dialog service in use; the headless simulator unless a program installs another.
#include "platform/ui/DialogService.h"

#include "platform/ui/sim/DialogSim.h"

#include <mutex>

namespace
{

// Keeps one shared service behind a mutex, makes the simulator when none is installed, and hands
// dialogs to whichever service is current.
std::mutex& ServiceLock()
{
  static std::mutex M;
  return M;
}

std::shared_ptr<IDialogService>& Current()
{
  static std::shared_ptr<IDialogService> S;
  return S;
}

} // namespace

std::shared_ptr<IDialogService> GetDialogService()
{
  std::lock_guard<std::mutex> G(ServiceLock());
  if (!Current())
    Current() = std::make_shared<TDialogSim>();
  return Current();
}

std::shared_ptr<IDialogService> ExchangeDialogService(std::shared_ptr<IDialogService> Service)
{
  std::lock_guard<std::mutex> G(ServiceLock());
  std::shared_ptr<IDialogService> Old = std::move(Current());
  // A null Service empties the slot, so the next GetDialogService makes a new simulator.
  Current() = std::move(Service);
  return Old;
}

void ShowDialog(TShownDialog& Dialog)
{
  // The lock is already released here, so Show can itself call GetDialogService without deadlock.
  GetDialogService()->Show(Dialog);
  if (!Dialog.ScriptError.empty())
    throw EDialogScriptError(Dialog.ScriptError);
}
