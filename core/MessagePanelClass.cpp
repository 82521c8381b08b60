// A single Messages-panel row written without a list.
#include "core/MessagePanelClass.h"

#include "platform/host/Workspace.h"

// The callback captures the arguments by reference and passes them in AddMessage's own order, text
// before source; the empty texts after the document are process and parameters.
void AddOneMessage(const std::string& aClass, const std::string& aSource,
                   const std::string& aDocument, const std::string& aText, int aImageIndex)
{
  WriteMessagesInOneUpdate(
      [&](IMessagesManager& Manager)
      {
        Manager.AddMessage(aClass, aText, aSource, aDocument, "", "", PanelImageIndex(aImageIndex),
                           false, "", "");
      });
}
