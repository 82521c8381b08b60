// A single Messages-panel row written without a list.
#include "core/MessagePanelClass.h"

#include "platform/host/Workspace.h"

void AddOneMessage(const std::string& aClass, const std::string& aSource,
                   const std::string& aDocument, const std::string& aText, int aImageIndex)
{
  const std::shared_ptr<IWorkspace> Workspace = GetWorkspace();
  if (!Workspace)
    return;
  const std::shared_ptr<IMessagesManager> Manager = Workspace->DM_MessagesManager();
  if (!Manager)
    return;
  Manager->BeginUpdate();
  try
  {
    Manager->AddMessage(aClass, aText, aSource, aDocument, "", "",
                        aImageIndex == -1 ? cDefaultWriteImageIndex : aImageIndex, false, "", "");
  }
  catch (...)
  {
    Manager->EndUpdate();
    throw;
  }
  Manager->EndUpdate();
  Workspace->DM_ShowMessageView();
}
