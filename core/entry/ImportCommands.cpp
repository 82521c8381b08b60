// Bodies of the commands that read a SolidWorks model back into the PCB or update the model.
#include "core/entry/ImportCommands.h"

#include "core/entry/NotAvailable.h"

void RunImportFromSolidWorks()
{
  ReportCommandNotAvailable("ImportFromSolidWorks");
}
void RunImportBoardOutlineFromSW()
{
  ReportCommandNotAvailable("ImportBoardOutlineFromSW");
}
void RunImportMountingHolesFromSW()
{
  ReportCommandNotAvailable("ImportMountingHolesFromSW");
}
void RunUpdateComponentLocationsFromSW()
{
  ReportCommandNotAvailable("UpdateComponentLocationsFromSW");
}
void RunSynchSwComponentLocations()
{
  ReportCommandNotAvailable("SynchSwComponentLocations");
}
void RunShowPlacementDifferences()
{
  ReportCommandNotAvailable("ShowPlacementDifferences");
}
void RunUpdateOutlinePart()
{
  ReportCommandNotAvailable("UpdateOutlinePart");
}
void RunUpdateHeightsFromSW()
{
  ReportCommandNotAvailable("UpdateHeightsFromSW");
}
void RunNewPcbFromSolidWorks()
{
  ReportCommandNotAvailable("NewPcbFromSolidWorks");
}
void RunImportHeightRulesFromAssembly()
{
  ReportCommandNotAvailable("ImportHeightRulesFromAssembly");
}
void RunImportKeepoutsFromAssembly()
{
  ReportCommandNotAvailable("ImportKeepoutsFromAssembly");
}
void RunImportPads(bool TopSide)
{
  ReportCommandNotAvailable(TopSide ? "ImportTopPads" : "ImportBottomPads");
}
