// An outline list as a picture on the clipboard: drawn in mils into a metafile, handed over in two
// forms.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Metafile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace
{
// Picture size in hundredths of a millimetre: 0.4 mm per mil of extent plus a 4 mm border.
constexpr int64_t cHmmPerMil = 40;
constexpr int64_t cHmmBorder = 400;
// Margin in mils left of and above the geometry.
constexpr int64_t cMarginMils = 10;
// Pen width of every drawn element (device units, i.e. mils).
constexpr int32_t cPenWidth = 5;

const char* const cCreator = "Tessarynth";
const char* const cTitle = "Object List Data";

void ShowError(const std::string& aText, const std::exception& E)
{
  MessageDlg(aText + E.what(), mtError, {mbOK});
}

/// A whole number the picture can hold; raises beyond 32 bits.
int32_t FitPicture(int64_t v)
{
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw Exception("Coordinate out of range for the picture");
  return static_cast<int32_t>(v);
}

/// A coordinate in mils as a device integer, halves to even (Round raises for NaN).
int32_t ToPictureInt(double v)
{
  return FitPicture(Round(v));
}

bool IsDrawn(TElementType aKind)
{
  return aKind == etLine || aKind == etArc || aKind == etCircle || aKind == etCircularPad ||
         aKind == etHole || aKind == etRectangle;
}

TMetafileCanvas& CanvasOf(const std::unique_ptr<TMetafileCanvas>& aCanvas)
{
  if (!aCanvas)
    throw Exception("No metafile canvas");
  return *aCanvas;
}

void DrawElement(TMetafileCanvas& C, const TOutlineObject& E, int32_t aColour)
{
  auto SetPen = [&]
  {
    C.Pen.Style = psSolid;
    C.Pen.Color = aColour;
    C.Pen.Width = cPenWidth;
  };
  auto Side = [&](double x1, double y1, double x2, double y2) {
    C.Polyline({{ToPictureInt(x1), ToPictureInt(y1)}, {ToPictureInt(x2), ToPictureInt(y2)}});
  };
  switch (E.Element)
  {
  case etLine:
    SetPen();
    Side(E.X1, E.Y1, E.X2, E.Y2);
    break;
  case etArc:
    C.SetArcDirection(AD_COUNTERCLOCKWISE);
    SetPen();
    C.Arc(ToPictureInt(E.xc - E.Rad), ToPictureInt(E.yc + E.Rad), ToPictureInt(E.xc + E.Rad),
          ToPictureInt(E.yc - E.Rad), ToPictureInt(E.X1), ToPictureInt(E.Y1), ToPictureInt(E.X2),
          ToPictureInt(E.Y2));
    break;
  case etCircle:
  case etCircularPad:
  case etHole:
    C.Brush.Style = bsSolid;
    C.Brush.Color = aColour;
    SetPen();
    C.Ellipse(ToPictureInt(E.xc - E.Rad), ToPictureInt(E.yc + E.Rad), ToPictureInt(E.xc + E.Rad),
              ToPictureInt(E.yc - E.Rad));
    break;
  case etRectangle:
    SetPen();
    Side(E.X1, E.Y1, E.X2, E.Y1);
    Side(E.X2, E.Y1, E.X2, E.Y2);
    Side(E.X2, E.Y2, E.X1, E.Y2);
    Side(E.X1, E.Y2, E.X1, E.Y1);
    break;
  default:
    break;
  }
}

} // namespace

void TBoardOutlineObjectList::CopyToClipboard() const
{
  // Nothing to draw: what the user has on the clipboard stays there.
  if (IsEmpty())
    return;
  TBoardOutlineObjectList Copy;
  Copy.OwnsObjects = true;
  Copy.AddFromList(*this);
  Copy.StrokeArcs(cPictureStrokeToleranceInHostUnits);
  Copy.ApplyFactor(1.0 / cHostUnitsPerMil);

  auto Metafile = std::make_shared<TMetafile>();
  std::unique_ptr<TMetafileCanvas> Canvas;
  try
  {
    double xl = 0.0, yl = 0.0, xh = 0.0, yh = 0.0;
    Copy.GetBoundingRectangle(xl, yl, xh, yh);
    const int64_t XL = ToPictureInt(xl);
    const int64_t YL = ToPictureInt(yl);
    const int64_t XH = ToPictureInt(xh);
    const int64_t YH = ToPictureInt(yh);
    const int32_t W = FitPicture(std::abs(XH - XL));
    const int32_t H = FitPicture(std::abs(YH - YL));
    Metafile->MMWidth = FitPicture(W * cHmmPerMil + cHmmBorder);
    Metafile->MMHeight = FitPicture(H * cHmmPerMil + cHmmBorder);
    Canvas = std::make_unique<TMetafileCanvas>(Metafile, 0, cCreator, cTitle);
    // One device unit per mil, Y up as on the board, a margin left of and above the geometry.
    Canvas->SetMapMode(MM_ANISOTROPIC);
    Canvas->SetViewportOrgEx(0, 0);
    Canvas->SetViewportExtEx(W, H);
    Canvas->SetWindowOrgEx(FitPicture(XL - cMarginMils), FitPicture(YL + H + cMarginMils));
    Canvas->SetWindowExtEx(W, H);
    Canvas->SetWindowExtEx(W, -H);
  }
  catch (const std::exception& E)
  {
    ShowError("Exception in Create Metafile or Metafile Canvas : ", E);
  }

  try
  {
    for (const auto& Obj : Copy)
      if (IsDrawn(Obj->Element))
        DrawElement(CanvasOf(Canvas), *Obj, Copy.Colour);
  }
  catch (const std::exception& E)
  {
    ShowError("Exception writing elements to clipboard : ", E);
  }

  try
  {
    CanvasOf(Canvas).ClearClipRegion();
    Canvas.reset(); // closes the metafile
    Clipboard().Open();
    TScopeExit CloseClipboard([] { Clipboard().Close(); });
    Clipboard().Clear();
    try
    {
      TMetafilePict Pict;
      Pict.mm = MM_ANISOTROPIC;
      Pict.xExt = Metafile->MMWidth;
      Pict.yExt = Metafile->MMHeight;
      Pict.hMF = ConvertToWinMetafile(*Metafile, MM_ANISOTROPIC, 0);
      Clipboard().SetMetafilePict(Pict);
    }
    catch (const std::exception& E)
    {
      ShowError("Exception in MetaFilePict transfer to clipboard : ", E);
    }
    try
    {
      if (Metafile->Handle() != 0)
        Clipboard().SetEnhMetafile(*Metafile);
    }
    catch (const std::exception& E)
    {
      ShowError("Exception in EMF transfer to clipboard : ", E);
    }
  }
  catch (const std::exception& E)
  {
    ShowError("Exception in MetaFilePict transfer to clipboard : ", E);
  }
}

void TBoardOutlineObjectList::CopyToClipboardInputInThou() const
{
  TBoardOutlineObjectList Copy;
  Copy.OwnsObjects = true;
  Copy.AddFromList(*this);
  Copy.ApplyFactor(cHostUnitsPerMil);
  Copy.CopyToClipboard();
}

void TBoardOutlineObjectList::CopyToClipboardInputInMeters() const
{
  // Metres to millimetres, inches, mils and host units.
  TBoardOutlineObjectList Copy;
  Copy.OwnsObjects = true;
  Copy.AddFromList(*this);
  Copy.ApplyFactor(1000.0);
  Copy.ApplyFactor(0.03937007874015748);
  Copy.ApplyFactor(1000.0);
  Copy.ApplyFactor(cHostUnitsPerMil);
  Copy.CopyToClipboard();
}

void TBoardOutlineObjectList::CopyObjectListToClipboardInputInThou(const TOutlineLists& aList) const
{
  TBoardOutlineObjectList All;
  All.OwnsObjects = true;
  All.PopulateFromObjectLists(aList, 0.0);
  All.CopyToClipboardInputInThou();
}

void TBoardOutlineObjectList::CopyListsToClipboard(const TOutlineLists& aLists, bool aInThou)
{
  TBoardOutlineObjectList Scratch;
  Scratch.OwnsObjects = true;
  Scratch.AddObjectListsToList(aLists);
  // ProcessPolygons hands over an empty collection every time: the clipboard is left alone then.
  if (Scratch.IsEmpty())
    return;
  if (aInThou)
    Scratch.ApplyFactor(cHostUnitsPerMil);
  Scratch.CopyToClipboard();
}
