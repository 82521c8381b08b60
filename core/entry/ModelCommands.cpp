// Bodies of the commands that build or change SolidWorks documents from the PCB.
#include "core/entry/ModelCommands.h"

#include "core/GetRegInfoExt.h"
#include "core/ProductConstants.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"

#include <memory>

// Runs the commands that build or change SolidWorks documents, each on a TToSw link that is named
// for the command, set up by SetUpSwLink and then given one driver call. Commands started on their
// own create a link and free it on return, while the RunPanel variants borrow the caller's link
// and leave it alive. ShowSwConnectStatus empties status field 3, so a command's own text for that
// field has to be written after it. An Exception raised while writing the status is shown in a
// message and not passed on, so the command continues.
void ShowSwConnectStatus()
{
  try
  {
    StatusBar_Clear();
    StatusBar_SetText(1, cProductName);
    StatusBar_SetText(2, "Launching/Connecting to SolidWorks");
    StatusBar_SetText(3, "");
  }
  catch (const Exception& E)
  {
    ShowMessage(E.Message());
  }
}

namespace
{

/// A build command with its own link: in the link's window when "AllowStop" is on (Start runs
/// aAction), else the driver at once. aDetail, when not empty, goes to status field 3 first.
void RunBuildCommand(const std::string& aCommand, const std::string& aDetail,
                     TStartButtonAction aAction, const std::string& aStartCaption)
{
  // The link is freed however the run ends.
  auto Link = std::make_unique<TToSw>();
  Link->fCurrentCommand = aCommand;
  SetUpSwLink(*Link);
  ShowSwConnectStatus();
  // Has to follow ShowSwConnectStatus, which would otherwise blank this text. An empty aDetail
  // leaves the field blank.
  if (!aDetail.empty())
    StatusBar_SetText(3, aDetail);
  // Without a registry object the setting counts as off, and the build starts at once without a
  // window.
  if (GlobalReg && GlobalReg->GetBooleanFromRegistry("AllowStop"))
  {
    // Stored before the window opens, because the Start button runs whatever action the link
    // holds. The link is local to this function, so it is freed as soon as ShowLinkWindow returns.
    Link->FAction = aAction;
    Link->Caption = cProductName;
    Link->StartButton.Caption = aStartCaption;
    Link->ShowLinkWindow();
  }
  else if (aAction == sbEXPORTTOSW)
    Link->CreateSwAssembly();
  else
    Link->CreateOutlinePartOnly();
}

} // namespace

void RunCreateSolidWorksAssembly()
{
  RunBuildCommand("Create Assembly", "", sbEXPORTTOSW, "Create Assembly");
}

// Builds at once on the panel's link: unlike RunCreateSolidWorksAssembly it neither consults
// "AllowStop" nor writes the connection status.
void RunPanelCreateAssembly(TToSw& Link)
{
  Link.fCurrentCommand = "Create Assembly";
  SetUpSwLink(Link);
  Link.CreateSwAssembly();
}

void RunCreateBoardOutlinePart()
{
  RunBuildCommand("Create Board Outline Part", "Creating Board Outline Part", sbBOARDPARTONLY,
                  "Create PCB Part");
}

void RunPanelCreateBoardOutlinePart(TToSw& Link)
{
  Link.fCurrentCommand = "Create Board Outline Part";
  SetUpSwLink(Link);
  Link.CreateOutlinePartOnly();
  // Reached only when the build returns normally; after an exception field 3 keeps its last text.
  StatusBar_SetText(3, "");
}

void RunUpdateFeatureManagerDisplay()
{
  auto Link = std::make_unique<TToSw>();
  Link->fCurrentCommand = "Update Feature Manager Display";
  SetUpSwLink(*Link);
  ShowSwConnectStatus();
  Link->UpdateFeatureMgrPartDisplay();
}

void RunSetSwPartConfigurations()
{
  ShowSwConnectStatus();
  StatusBar_SetText(3, "Setting Board PartConfigurations");
}

void RunSetSwAssemblyConfigurations()
{
  ShowSwConnectStatus();
  StatusBar_SetText(3, "Setting Assembly Configurations");
  auto Link = std::make_unique<TToSw>();
  Link->fCurrentCommand = "Assembly Configurations";
  SetUpSwLink(*Link);
  Link->DoConfigurations(true);
}

void RunShowMaxHeightViolations()
{
  ShowSwConnectStatus();
  StatusBar_SetText(3, "Setting Max Height Violation Configurations");
}

void RunAddBomConfigurations()
{
  auto Link = std::make_unique<TToSw>();
  ShowSwConnectStatus();
  SetUpSwLink(*Link);
  Link->fCurrentCommand = "Add BOM Configs.";
  Link->LoadParametersIntoSwParts(true);
}

void RunCreateVariantConfigurations()
{
  auto Link = std::make_unique<TToSw>();
  SetUpSwLink(*Link);
  Link->fCurrentCommand = "Set Variant Configurations";
  Link->AddConfigurationsForVariants();
}

void RunReportCustomProperties()
{
  auto Link = std::make_unique<TToSw>();
  Link->fCurrentCommand = "Report Custom Properties";
  SetUpSwLink(*Link);
  ShowSwConnectStatus();
  Link->ReportCustomProperties();
}

void RunSendOutlineToAssy()
{
  auto Link = std::make_unique<TToSw>();
  Link->fCurrentCommand = "Outline to SW";
  SetUpSwLink(*Link);
  Link->AddOutlineFromCurrentPcbToAssembly();
}

void RunCreateVirtualSwBom()
{
  auto Link = std::make_unique<TToSw>();
  // The same command name as the full assembly build, so code that reads fCurrentCommand cannot
  // tell the two apart; only the driver call below differs.
  Link->fCurrentCommand = "Create Assembly";
  SetUpSwLink(*Link);
  ShowSwConnectStatus();
  Link->CreateDummySwAssembly();
}

void RunSketchRounding(int Mode)
{
  auto Link = std::make_unique<TToSw>();
  ShowSwConnectStatus();
  SetUpSwLink(*Link);
  // Mode 1 asks for and stores the rounding value, and mode 2 applies it. Any other value still
  // connects the status texts and sets up a link, but then changes nothing and reports no error.
  if (Mode == 1)
  {
    Link->fCurrentCommand = "Set Sketch Rounding Value";
    Link->SetSketchRoundingValue();
  }
  else if (Mode == 2)
  {
    Link->fCurrentCommand = "Round Sketch Co-ords";
    Link->RoundPartCoordinates();
  }
}
