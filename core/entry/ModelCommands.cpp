// Bodies of the commands that build or change SolidWorks documents from the PCB.
#include "core/entry/ModelCommands.h"

#include "core/ProductConstants.h"
#include "core/entry/NotAvailable.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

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

void RunCreateSolidWorksAssembly()
{
  ReportCommandNotAvailable("CreateSolidWorksAssembly");
}

void RunCreateBoardOutlinePart()
{
  ReportCommandNotAvailable("CreateBoardOutlinePart");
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
