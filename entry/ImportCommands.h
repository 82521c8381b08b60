// Bodies of the commands that read a SolidWorks model back into the PCB or update the model.
#pragma once

class TToSw;

void RunImportFromSolidWorks();
void RunImportBoardOutlineFromSW();
void RunImportMountingHolesFromSW();
void RunUpdateComponentLocationsFromSW();
void RunSynchSwComponentLocations();
void RunShowPlacementDifferences();
/// The difference report on a link made by the caller (the panel's compare menu uses its own).
void ShowPlacementDifferencesOnLink(TToSw& Link);
void RunUpdateOutlinePart();
void RunUpdateHeightsFromSW();
void RunNewPcbFromSolidWorks();
void RunImportHeightRulesFromAssembly();
void RunImportKeepoutsFromAssembly();
/// Top pads with True, bottom pads with False.
void RunImportPads(bool TopSide);
/// The docked panel's update of the PCB from the SolidWorks model (assembly view), on the panel's
/// link object.
void RunPanelUpdateFromSolidWorks(TToSw& Link);
/// The docked panel's update of the SolidWorks model's features from the PCB (PCB view), on the
/// panel's link object with the ticked copper features applied to its stack-up.
void RunPanelUpdateSwFeaturesFromPcb(TToSw& Link);
