// The report of a command whose work is not part of this build.
#include "core/NotAvailable.h"

#include "core/MessagePanelClass.h"
#include "core/ProductConstants.h"

std::string CommandNotAvailableText(const std::string& aCommand)
{
  return "Command \"" + aCommand + "\" is not available in this build; nothing was changed";
}

void ReportCommandNotAvailable(const std::string& aCommand)
{
  AddOneMessage("Status", cShortProductName, "", CommandNotAvailableText(aCommand), 3);
}
