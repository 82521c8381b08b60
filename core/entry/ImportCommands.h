// Bodies of the commands that read a SolidWorks model back into the PCB or update the model.
#pragma once

void RunImportFromSolidWorks();
void RunImportBoardOutlineFromSW();
void RunImportMountingHolesFromSW();
void RunUpdateComponentLocationsFromSW();
void RunSynchSwComponentLocations();
void RunShowPlacementDifferences();
void RunUpdateOutlinePart();
void RunUpdateHeightsFromSW();
void RunNewPcbFromSolidWorks();
void RunImportHeightRulesFromAssembly();
void RunImportKeepoutsFromAssembly();
/// Top pads with True, bottom pads with False.
void RunImportPads(bool TopSide);
