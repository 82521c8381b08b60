// The unit a list of the request holds its lengths in, and the check a scaling operation makes
// before it scales: a list scaled twice, or from the wrong unit, raises instead of making a model
// of the wrong size.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <string>

/// Units of a list's lengths. Host units are the PCB's integers (10,000 per mil); SolidWorks units
/// are metres.
enum TPlyvaneUnits
{
  suMil = 0,
  suMM,
  suUM,
  suVedidiPcbUnits,
  suSolidWorksUnits
};

/// "mils", "millimetres", "micrometres", "host units" or "metres".
std::string UnitsName(TPlyvaneUnits aUnits);

/// A scaling operation was given a list in another unit than the one it scales from.
class EListUnitsError : public Exception
{
public:
  using Exception::Exception;
};

/// Raises EListUnitsError "Cannot scale <list>: it holds <held>, expected <expected>" when aHeld is
/// not aExpected.
void CheckListUnits(const std::string& aListName, TPlyvaneUnits aHeld, TPlyvaneUnits aExpected);
