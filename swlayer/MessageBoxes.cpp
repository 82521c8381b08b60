// The plain message boxes of the SolidWorks helpers.
#include "swlayer/MessageBoxes.h"

#include "platform/ui/Dialogs.h"

void ShowErrorBox(const std::string& aText)
{
  MessageDlg(aText, mtError, TMsgDlgButtons{mbOK}, 0);
}

void ShowInformationBox(const std::string& aText)
{
  MessageDlg(aText, mtInformation, TMsgDlgButtons{mbOK}, 0);
}
