// Bodies of the commands that build or change SolidWorks documents from the PCB.
#pragma once

/// Status bar before SolidWorks is reached: cleared, then field 1 "SolidWorks Vantori", field 2
/// "Launching/Connecting to SolidWorks", field 3 empty. A library exception raised here is shown
/// in a message box and goes no further.
void ShowSwConnectStatus();

class TToSw;

/// Builds the board part and the product assembly: in the link's window when "AllowStop" is on,
/// else at once.
void RunCreateSolidWorksAssembly();
/// The assembly run of the docked PCB panel, on the panel's link object.
void RunPanelCreateAssembly(TToSw& Link);
/// Builds the board part: in the link's window when "AllowStop" is on, else at once.
void RunCreateBoardOutlinePart();
/// The board part run of the docked PCB panel, on the panel's link object.
void RunPanelCreateBoardOutlinePart(TToSw& Link);
/// The panel's "Update Feature Manager Display": the active assembly's components named in its
/// feature tree.
void RunUpdateFeatureManagerDisplay();
/// Status-bar texts only.
void RunSetSwPartConfigurations();
void RunSetSwAssemblyConfigurations();
/// Status-bar texts only.
void RunShowMaxHeightViolations();
void RunAddBomConfigurations();
void RunCreateVariantConfigurations();
void RunSendOutlineToAssy();
void RunCreateVirtualSwBom();
/// The report of the placed parts' custom properties (the preferences dialog's button).
void RunReportCustomProperties();
/// Mode 1 asks for and stores the sketch rounding value, mode 2 rounds the active part's sketches.
void RunSketchRounding(int Mode);
