// The table of command bodies the panels start.
#include "ui/PanelCommands.h"

TPanelCommandTable& PanelCommands()
{
  static TPanelCommandTable table;
  return table;
}
