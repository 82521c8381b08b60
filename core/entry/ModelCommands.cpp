// Bodies of the commands that build or change SolidWorks documents from the PCB.
#include "core/entry/ModelCommands.h"

#include "core/GetRegInfoExt.h"
#include "core/ProductConstants.h"
#include "core/entry/NotAvailable.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"

#include <memory>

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

void SetUpSwLink(TToSw& Link)
{
  Link.FReg = GlobalReg;
  Link.FSwRelease = cSwRelease;
  Link.fPartSearchPathKey = "Sw" + Link.FSwRelease + "PartsFolder";
  Link.FLibPartExt = ".sldprt";
  Link.FAssemblyExt = ".sldasm";
  Link.FStepFileExt = ".step";
  Link.FTarget3DProduct = "SolidWorks";
  // The common settings need the steps above (the part folders are read under the key).
  Link.GetRegSettings();
  Link.SwGetRegSettings();
  Link.FProductName = cProductName;
  Link.FAdServerName = cServerModuleName;
}

void RunCreateSolidWorksAssembly()
{
  ReportCommandNotAvailable("CreateSolidWorksAssembly");
}

void RunCreateBoardOutlinePart()
{
  // The link is freed however the run ends.
  auto Link = std::make_unique<TToSw>();
  Link->fCurrentCommand = "Create Board Outline Part";
  SetUpSwLink(*Link);
  ShowSwConnectStatus();
  StatusBar_SetText(3, "Creating Board Outline Part");
  if (GlobalReg && GlobalReg->GetBooleanFromRegistry("AllowStop"))
  {
    Link->FAction = sbBOARDPARTONLY;
    Link->Caption = cProductName;
    Link->StartButton.Caption = "Create PCB Part";
    Link->ShowLinkWindow();
  }
  else
    Link->CreateOutlinePartOnly();
}

void RunPanelCreateBoardOutlinePart(TToSw& Link)
{
  Link.fCurrentCommand = "Create Board Outline Part";
  SetUpSwLink(Link);
  Link.CreateOutlinePartOnly();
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
  ReportCommandNotAvailable("SetSwAssemblyConfigurations");
}

void RunShowMaxHeightViolations()
{
  ShowSwConnectStatus();
  StatusBar_SetText(3, "Setting Max Height Violation Configurations");
}

void RunAddBomConfigurations()
{
  ReportCommandNotAvailable("AddBomConfigurations");
}

void RunCreateVariantConfigurations()
{
  ReportCommandNotAvailable("CreateVariantConfigurations");
}

void RunSendOutlineToAssy()
{
  ReportCommandNotAvailable("SendOutlineToAssy");
}

void RunCreateVirtualSwBom()
{
  ReportCommandNotAvailable("CreateVirtualSwBom");
}

void RunSketchRounding(int Mode)
{
  if (Mode == 1)
    ReportCommandNotAvailable("SetSketchRounding");
  else if (Mode == 2)
    ReportCommandNotAvailable("RoundSketchCoords");
}
