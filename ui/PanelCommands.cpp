// The table of command bodies the panels start.
#include "ui/PanelCommands.h"

#include "core/NotAvailable.h"

TPanelCommandTable& PanelCommands()
{
  static TPanelCommandTable table;
  return table;
}

void ReportPanelCommandNotAvailable(const std::string& aName)
{
  ReportCommandNotAvailable(aName);
}
