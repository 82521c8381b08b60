// Enumerations of the placement model: pending actions, the older compare status and sort keys.
#pragma once

#include <cstdint>

/// The pending action a placement comparison marks a record with. Kept in its own
/// namespace: the board-feature enumeration of the same name is another type.
namespace Placement
{
enum TUpdateAction : int32_t
{
  uaNONE = 0,
  uaMOVE = 1,
  uaPLACE = 2,
  uaDELETE = 3,
  uaCHANGE = 4,
  uuMOVEDINASSEMBLY = 5, ///< never set; the name keeps its established spelling
  uaMOVEDINPCB = 6       ///< never set
};
} // namespace Placement

/// Result of the older placement comparison (ComparePlacementLists).
enum TCompareStatus : int32_t
{
  csNONE = 0,
  csMOVEDINOTHERLIST = 1,
  csMISSINGFROMTHISLIST = 2,
  csMISSINGFROMOTHERLIST = 3,
  csCHANGEDINOTHERLIST = 4
};

/// Key of the exchange sort of a placement list.
enum TSortMethod : int32_t
{
  smNONE = 0,
  smDESIGNATOR = 1,
  smIDFPACKAGENAME = 2,
  smIDFPARTNUMBER = 3,
  smPARTNAME = 4,
  smFOOTPRINT = 5
};
