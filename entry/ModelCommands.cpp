// Bodies of the commands that build or change SolidWorks documents from the PCB.
#include "entry/ModelCommands.h"

#include "core/GetRegInfoExt.h"
#include "core/ProductConstants.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"

#include <memory>

// Runs the commands that build or change SolidWorks documents, leaving the actual work to a TToSw
// link object. A command makes its own link, freed when the command ends, or, when started from
// the docked panel, sets up the link its caller owns. ShowSwConnectStatus empties the status
// fields, so a command that has a text for field 3 writes it after that call.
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
    // The caller carries on with its command after the box; fields after the failing call keep
    // what they had.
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
  const auto Link = NewSwLink(aCommand);
  ShowSwConnectStatus();
  // Has to follow ShowSwConnectStatus, which would wipe the text again.
  if (!aDetail.empty())
    StatusBar_SetText(3, aDetail);
  // Without a settings store the test is false and the run starts at once, with no window.
  if (GlobalReg && GlobalReg->GetBooleanFromRegistry("AllowStop"))
  {
    // Action and captions go in before the window is shown, as its Start button depends on them.
    Link->FAction = aAction;
    Link->Caption = cProductName;
    Link->StartButton.Caption = aStartCaption;
    Link->ShowLinkWindow();
  }
  else if (aAction == sbEXPORTTOSW)
    Link->CreateSwAssembly();
  else
    Link->CreateOutlinePartOnly();
  Link->RaiseIfNotDone();
}

} // namespace

void RunCreateSolidWorksAssembly()
{
  RunBuildCommand("Create Assembly", "", sbEXPORTTOSW, "Create Assembly");
}

// Ignores "AllowStop" and leaves the link alive for the panel, which owns it.
void RunPanelCreateAssembly(TToSw& Link)
{
  SetUpSwLink(Link, "Create Assembly");
  Link.CreateSwAssembly();
}

void RunCreateBoardOutlinePart()
{
  RunBuildCommand("Create Board Outline Part", "Creating Board Outline Part", sbBOARDPARTONLY,
                  "Create PCB Part");
}

void RunPanelCreateBoardOutlinePart(TToSw& Link)
{
  SetUpSwLink(Link, "Create Board Outline Part");
  Link.CreateOutlinePartOnly();
  // Not reached when the build throws, so field 3 then keeps its last text.
  StatusBar_SetText(3, "");
}

void RunUpdateFeatureManagerDisplay()
{
  const auto Link = NewSwLink("Update Feature Manager Display");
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
  const auto Link = NewSwLink("Assembly Configurations");
  Link->DoConfigurations(true);
  Link->RaiseIfNotDone();
}

void RunShowMaxHeightViolations()
{
  ShowSwConnectStatus();
  StatusBar_SetText(3, "Setting Max Height Violation Configurations");
}

void RunAddBomConfigurations()
{
  ShowSwConnectStatus();
  const auto Link = NewSwLink("Add BOM Configs.");
  Link->LoadParametersIntoSwParts(true);
  Link->RaiseIfNotDone();
}

void RunCreateVariantConfigurations()
{
  const auto Link = NewSwLink("Set Variant Configurations");
  Link->AddConfigurationsForVariants();
  Link->RaiseIfNotDone();
}

void RunReportCustomProperties()
{
  const auto Link = NewSwLink("Report Custom Properties");
  ShowSwConnectStatus();
  Link->ReportCustomProperties();
}

void RunSendOutlineToAssy()
{
  const auto Link = NewSwLink("Outline to SW");
  Link->AddOutlineFromCurrentPcbToAssembly();
  Link->RaiseIfNotDone();
}

// Uses the same command name as the full assembly build, so the name alone does not tell the two
// runs apart.
void RunCreateVirtualSwBom()
{
  const auto Link = NewSwLink("Create Assembly");
  ShowSwConnectStatus();
  Link->CreateDummySwAssembly();
}

// Any mode other than 1 or 2 sets up the link and changes no sketch.
void RunSketchRounding(int Mode)
{
  auto Link = std::make_unique<TToSw>();
  ShowSwConnectStatus();
  SetUpSwLink(*Link);
  if (Mode == 1)
  {
    // The name depends on Mode, so it is set here, after the set-up without a name and before the
    // work starts.
    Link->fCurrentCommand = "Set Sketch Rounding Value";
    Link->SetSketchRoundingValue();
  }
  else if (Mode == 2)
  {
    Link->fCurrentCommand = "Round Sketch Co-ords";
    Link->RoundPartCoordinates();
  }
  Link->RaiseIfNotDone();
}
