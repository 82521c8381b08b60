// One Messages-panel row and the zoom windows (PCB and schematic) it runs on double-click.
#include "core/MessagePanelObject.h"

#include "platform/host/HostUnits.h"
#include "platform/host/Pcb.h"
#include "platform/host/Sch.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

namespace
{

/// Rounds to Decimals places, halves to even, through the project's rounding helper.
double RoundToDecimals(double Value, double Scale)
{
  return static_cast<double>(Round(Value * Scale)) / Scale;
}

/// Host units (relative to the origin) to the board's display unit: mils rounded to 3 decimals,
/// millimetres rounded to 5 decimals.
double CoordToDisplayUnit(double Units, TUnit Unit)
{
  if (Unit == eMetric)
    return RoundToDecimals(Units * cMmPerMil / cHostUnitsPerMil, 1e5);
  return RoundToDecimals(Units / cHostUnitsPerMil, 1e3);
}

std::string PcbWindowText(const std::string& X1, const std::string& Y1, const std::string& X2,
                          const std::string& Y2)
{
  return "Object=Window|Action=Area|Location1.X=" + X1 + "|Location1.Y=" + Y1 +
         "|Location2.X=" + X2 + "|Location2.Y=" + Y2;
}

int BorderOrDefault(int Border)
{
  return Border == -1 ? cDefaultZoomBorder : Border;
}

} // namespace

TMessagePanelObject::TMessagePanelObject(const std::string& aClass, const std::string& aDocument,
                                         const std::string& aSource,
                                         const std::string& aMessageText, int aImageIndex)
    : fClass(aClass), fDocument(aDocument), fSource(aSource), fMessageText(aMessageText),
      fImageIndex(aImageIndex == -1 ? cDefaultCreateImageIndex : aImageIndex)
{
}

void TMessagePanelObject::UpdateObjectWithZoom(double x1, double y1, double x2, double y2,
                                               double Border)
{
  // The host reads the object window with a decimal point whatever the user's settings; the
  // shared format is switched for the formatting and restored also when formatting raises.
  TFormatSettings PointFormat = FormatSettings;
  PointFormat.DecimalSeparator = '.';
  TFormatSettingsScope Scope(PointFormat);
  fParameters = PcbWindowText(FloatToStr(x1 - Border), FloatToStr(y1 - Border),
                              FloatToStr(x2 + Border), FloatToStr(y2 + Border));
}

void TMessagePanelObject::UpdateObjectWithPcbZoom(const std::shared_ptr<IPCB_Primitive>& p,
                                                  int Border)
{
  if (!p)
    return;
  const std::shared_ptr<IPCB_Board> Board = p->Board();
  if (!Board)
    return; // no board: no origin and no display unit to zoom with
  const TCoordRect R = p->BoundingRectangle();
  const double ox = Board->GetState_XOrigin();
  const double oy = Board->GetState_YOrigin();
  const TUnit Unit = Board->GetState_DisplayUnit();
  fProcess = "PCB:Zoom";
  UpdateObjectWithZoom(CoordToDisplayUnit(R.left - ox, Unit),
                       CoordToDisplayUnit(R.bottom - oy, Unit),
                       CoordToDisplayUnit(R.right - ox, Unit), CoordToDisplayUnit(R.top - oy, Unit),
                       CoordToDisplayUnit(Border, Unit));
}

void TMessagePanelObject::AddWithPcbZoom(int x1, int y1, int x2, int y2, int Border)
{
  const std::shared_ptr<IPCB_ServerInterface> Editor = GetPCBEditor();
  const std::shared_ptr<IPCB_Board> Board = Editor ? Editor->GetCurrentPCBBoard() : nullptr;
  if (!Board)
    return;
  const double B = BorderOrDefault(Border);
  const double ox = Board->GetState_XOrigin();
  const double oy = Board->GetState_YOrigin();
  const TUnit Unit = Board->GetState_DisplayUnit();
  // Each corner is converted after the border and origin are taken off, in the user's format.
  fProcess = "PCB:Zoom";
  fParameters = PcbWindowText(FloatToStr(CoordToDisplayUnit(x1 - B - ox, Unit)),
                              FloatToStr(CoordToDisplayUnit(y1 - B - oy, Unit)),
                              FloatToStr(CoordToDisplayUnit(x2 + B - ox, Unit)),
                              FloatToStr(CoordToDisplayUnit(y2 + B - oy, Unit)));
}

void TMessagePanelObject::AddWithSchZoom(int x1, int y1, int x2, int y2, int Border)
{
  const int64_t B = BorderOrDefault(Border);
  fProcess = "Sch:Zoom";
  fParameters = "Object=Window|Action=Area|Location.X=" + IntToStr(x1 - B) +
                "|Location.Y=" + IntToStr(y1 - B) + "|Corner.X=" + IntToStr(x2 + B) +
                "|Corner.Y=" + IntToStr(y2 + B);
}

void TMessagePanelObject::AddSchCompZoom(const std::shared_ptr<ISch_Component>& c, int Border)
{
  if (!c)
    return;
  const TCoordRect R = c->BoundingRectangle();
  AddWithSchZoom(R.left, R.bottom, R.right, R.top, Border);
  if (const std::shared_ptr<ISch_Document> Sheet = c->OwnerDocument())
    fDocument = ExtractFileName(Sheet->GetState_DocumentName());
}
