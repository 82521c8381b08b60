// Wrappers around the host's own processes.
#include "core/HostProcesses.h"

#include "platform/host/HostUnits.h"
#include "platform/host/Pcb.h"
#include "platform/host/Processes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"

#include <cmath>

namespace
{

const char* BoolText(bool aValue)
{
  return aValue ? "TRUE" : "FALSE";
}

// Starts from an empty parameter text, so the process receives exactly one name and value.
// Processes that need more build the text with repeated PutParameter calls.
void RunOne(const std::string& aProcess, const std::string& aName, const std::string& aValue)
{
  std::string parameters;
  PutParameter(parameters, aName, aValue);
  RunHostProcess(aProcess, parameters);
}

// A number the host can read back: a value that is not finite has no text and fails like a
// conversion error.
std::string NumberText(double aValue)
{
  // Tested before formatting, so an infinity or NaN takes the EConvertError path that
  // PcbJumpToLocation catches instead of reaching the host as text.
  if (!std::isfinite(aValue))
    throw EConvertError("Invalid coordinate");
  return FloatToStr(aValue);
}
} // namespace

void PcbRedraw()
{
  RunOne("PCB:Zoom", "Action", "Redraw");
}

void PcbZoomToBoard()
{
  RunOne("PCB:Zoom", "Action", "Board");
}

void PcbDeselectAll()
{
  RunOne("PCB:DeSelect", "Scope", "All");
}

void PcbSetNextLayer()
{
  RunOne("PCB:SetCurrentLayer", "LayerName", "Next");
}

void PcbJump(const std::string& X, const std::string& Y)
{
  std::string parameters;
  PutParameter(parameters, "Object", "location");
  PutParameter(parameters, "Location.X", X);
  PutParameter(parameters, "Location.Y", Y);
  RunHostProcess("PCB:Jump", parameters);
}

// Subtracts the board origin, scales host units to mils, converts to millimetres for a metric
// board, then hands both texts to PcbJump. A point 1000 mils right of the origin gives x = 1000,
// or 1000 * 25.4 / 1000 = 25.4 on a metric board.
void PcbJumpToLocation(const std::shared_ptr<IPCB_Board>& aBoard, double X, double Y)
{
  if (!aBoard)
    return;
  double x = (X - aBoard->GetState_XOrigin()) / cHostUnitsPerMil;
  double y = (Y - aBoard->GetState_YOrigin()) / cHostUnitsPerMil;
  if (aBoard->GetState_DisplayUnit() == eMetric)
  {
    x = x * cMmPerInch / cMilsPerInch;
    y = y * cMmPerInch / cMilsPerInch;
  }
  std::string xText, yText;
  // Both texts are made before anything is sent, so a failure in Y cannot leave a jump with only
  // X.
  try
  {
    xText = NumberText(x);
    yText = NumberText(y);
  }
  catch (const Exception&)
  {
    // No location to go to: the cursor stays where it is.
    MessageDlg("Problem with Jump Coordinate", mtError, {mbOK});
    return;
  }
  PcbJump(xText, yText);
}

void PcbRunQuery(const std::string& Expr, bool Mask, bool Select, bool Zoom)
{
  std::string parameters;
  PutParameter(parameters, "Expr", Expr);
  PutParameter(parameters, "MASK", BoolText(Mask));
  PutParameter(parameters, "SELECT", BoolText(Select));
  PutParameter(parameters, "ZOOM", BoolText(Zoom));
  PutParameter(parameters, "ClearExisting", "TRUE");
  PutParameter(parameters, "APPLY", "TRUE");
  RunHostProcess("PCB:RunQuery", parameters);
}

// The numbers go out as passed, without the origin or unit conversion that PcbJumpToLocation does,
// so the caller supplies them in the units the process expects.
void RunCreatePcbLibraryFromStep(const std::string& CoordSysName, double Px, double Py, double Pz,
                                 double Rx, double Ry, double Rz)
{
  std::string parameters;
  PutParameter(parameters, "CoordSysName", CoordSysName);
  PutParameter(parameters, "Px", FloatToStr(Px));
  PutParameter(parameters, "Py", FloatToStr(Py));
  PutParameter(parameters, "Pz", FloatToStr(Pz));
  PutParameter(parameters, "Rx", FloatToStr(Rx));
  PutParameter(parameters, "Ry", FloatToStr(Ry));
  PutParameter(parameters, "Rz", FloatToStr(Rz));
  RunHostProcess("Quarnel:CreatePCBLibrary", parameters);
}

// A missing file ends the call silently, so a caller that must report it has to test for the file
// itself.
void NavigateToFile(const std::string& FileName)
{
  if (!FileExists(FileName))
    return;
  std::string parameters;
  PutParameter(parameters, "Mode", "Go");
  PutParameter(parameters, "Address", FileName);
  RunHostProcess("Client:Navigate", parameters);
}
