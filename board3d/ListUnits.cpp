// Names of the list units and the unit check of the scaling operations.
#include "board3d/ListUnits.h"

std::string UnitsName(TPlyvaneUnits aUnits)
{
  switch (aUnits)
  {
  case suMil:
    return "mils";
  case suMM:
    return "millimetres";
  case suUM:
    return "micrometres";
  case suVedidiPcbUnits:
    return "host units";
  case suSolidWorksUnits:
    return "metres";
  }
  return "unknown units";
}

void CheckListUnits(const std::string& aListName, TPlyvaneUnits aHeld, TPlyvaneUnits aExpected)
{
  if (aHeld != aExpected)
    throw EListUnitsError("Cannot scale " + aListName + ": it holds " + UnitsName(aHeld) +
                          ", expected " + UnitsName(aExpected));
}
