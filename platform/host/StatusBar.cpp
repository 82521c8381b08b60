// Status-bar and progress routines over the cached client's GUI manager.
#include "platform/host/StatusBar.h"

#include "platform/host/Client.h"

namespace
{
// Asks for the client on each call instead of keeping the manager, so the routines follow a change
// of the cached client. No client and no manager give the same empty handle, which callers test
// once.
std::shared_ptr<IGUIManager> Gui()
{
  auto client = GetClient();
  return client ? client->GetGUIManager() : nullptr;
}
} // namespace

void StatusBar_SetText(int aIndex, const std::string& aText)
{
  if (auto gui = Gui())
    gui->StatusBar_SetState(aIndex, aText);
}

std::string StatusBar_GetText(int aIndex)
{
  auto gui = Gui();
  return gui ? gui->StatusBar_GetState(aIndex) : std::string();
}

void StatusBar_Clear()
{
  // The loop is the body of the if, so without a manager no field is touched.
  if (auto gui = Gui())
    for (int i = 0; i < IGUIManager::cStatusBarFieldCount; ++i)
      gui->StatusBar_SetState(i, "");
}

void BeginProgress(const std::string& aCaption, int aTotal)
{
  if (auto gui = Gui())
    gui->ProgressStart(aCaption, aTotal);
}

void StepProgress()
{
  if (auto gui = Gui())
    gui->ProgressStep();
}

void EndProgress()
{
  if (auto gui = Gui())
    gui->ProgressEnd();
}

void ResetProgress()
{
  if (auto gui = Gui())
    gui->ProgressReset();
}
