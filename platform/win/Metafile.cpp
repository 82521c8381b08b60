// The recording metafile canvas and the enhanced-to-Windows metafile conversion.
#include "platform/win/Metafile.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/SysUtils.h"

#include <atomic>
#include <cmath>
#include <utility>

namespace
{

// Handles are never reused within a process, so a stale copy can never pass for a new metafile.
std::atomic<uint64_t> NextHandle{1};

} // namespace

TMetafileCanvas::TMetafileCanvas(std::shared_ptr<TMetafile> aMetafile,
                                 uint64_t /*aReferenceDevice*/, const std::string& aCreatedBy,
                                 const std::string& aDescription)
    : FMetafile(std::move(aMetafile))
{
  // The destructor writes through FMetafile without testing it, so a null pointer is refused here;
  // when a constructor throws, the destructor does not run.
  if (!FMetafile)
    throw Exception("Invalid metafile");
  // Raised before the creator and title are stored, so a failed construction leaves the metafile
  // as it was.
  if (TFaultInjection::ShouldFail("CreateMetafileCanvas"))
    throw Exception("Cannot create metafile canvas");
  FMetafile->CreatedBy = aCreatedBy;
  FMetafile->Description = aDescription;
}

TMetafileCanvas::~TMetafileCanvas()
{
  // Closing the canvas is what makes the picture: the records replace what the metafile held.
  FMetafile->Records = std::move(FRecords);
  // Each closing takes a new number, so a metafile drawn a second time gets a new handle along
  // with its new records.
  FMetafile->FHandle = NextHandle.fetch_add(1);
}

// Setting and drawing calls both append through here. The record takes copies of the pen, brush
// and arc direction, so changing them later affects only the records that follow.
void TMetafileCanvas::AddSetting(TMetafileRecordKind aKind, int32_t X, int32_t Y, int32_t aValue)
{
  TMetafileRecord R;
  R.Kind = aKind;
  // These three kinds carry a plain number and leave Points empty. The origin and extent kinds
  // must have their pair in Points[0], because LogicalToDevice reads it there.
  if (aKind != mrSetMapMode && aKind != mrSetArcDirection && aKind != mrSelectClipRgn)
    R.Points.push_back({X, Y});
  R.Value = aValue;
  R.Pen = Pen;
  R.Brush = Brush;
  R.ArcDirection = FArcDirection;
  FRecords.push_back(std::move(R));
}

void TMetafileCanvas::SetMapMode(int32_t aMode)
{
  AddSetting(mrSetMapMode, 0, 0, aMode);
}
void TMetafileCanvas::SetViewportOrgEx(int32_t X, int32_t Y)
{
  AddSetting(mrSetViewportOrg, X, Y, 0);
}
void TMetafileCanvas::SetViewportExtEx(int32_t X, int32_t Y)
{
  AddSetting(mrSetViewportExt, X, Y, 0);
}
void TMetafileCanvas::SetWindowOrgEx(int32_t X, int32_t Y)
{
  AddSetting(mrSetWindowOrg, X, Y, 0);
}
void TMetafileCanvas::SetWindowExtEx(int32_t X, int32_t Y)
{
  AddSetting(mrSetWindowExt, X, Y, 0);
}

void TMetafileCanvas::SetArcDirection(int32_t aDirection)
{
  // Stored before the record is made, so the setting record itself already carries the new
  // direction.
  FArcDirection = aDirection;
  AddSetting(mrSetArcDirection, 0, 0, aDirection);
}

void TMetafileCanvas::ClearClipRegion()
{
  AddSetting(mrSelectClipRgn, 0, 0, RGN_COPY);
}

// The drawing methods call this before they append, so a raised fault leaves no partial record in
// FRecords.
void TMetafileCanvas::CheckDraw()
{
  if (TFaultInjection::ShouldFail("MetafileDraw"))
    throw Exception("Metafile drawing failed");
}

void TMetafileCanvas::Polyline(const std::vector<TPoint>& aPoints)
{
  CheckDraw();
  AddSetting(mrPolyline, 0, 0, 0);
  // AddSetting has put a placeholder point (0, 0) into the record; the assignment replaces it, so
  // an empty aPoints gives a record without points.
  FRecords.back().Points = aPoints;
}

void TMetafileCanvas::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3,
                          int32_t X4, int32_t Y4)
{
  CheckDraw();
  AddSetting(mrArc, 0, 0, 0);
  FRecords.back().Points = {{X1, Y1}, {X2, Y2}, {X3, Y3}, {X4, Y4}};
}

void TMetafileCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
  CheckDraw();
  AddSetting(mrEllipse, 0, 0, 0);
  FRecords.back().Points = {{X1, Y1}, {X2, Y2}};
}

// Replays the setting records in order, the last one of each kind winning, and then maps P once
// with the result. Drawing records are skipped.
TPoint LogicalToDevice(const TMetafile& aMetafile, TPoint P, int aUpTo)
{
  int32_t Mode = MM_TEXT;
  TPoint VOrg, WOrg, VExt{1, 1}, WExt{1, 1};
  const int N = aUpTo < 0 ? static_cast<int>(aMetafile.Records.size()) : aUpTo;
  for (int I = 0; I < N && I < static_cast<int>(aMetafile.Records.size()); ++I)
  {
    const TMetafileRecord& R = aMetafile.Records[static_cast<size_t>(I)];
    switch (R.Kind)
    {
    case mrSetMapMode:
      Mode = R.Value;
      break;
    case mrSetViewportOrg:
      VOrg = R.Points[0];
      break;
    case mrSetViewportExt:
      VExt = R.Points[0];
      break;
    case mrSetWindowOrg:
      WOrg = R.Points[0];
      break;
    case mrSetWindowExt:
      WExt = R.Points[0];
      break;
    default:
      break;
    }
  }
  // Extents count only in MM_ANISOTROPIC, and a zero window extent cannot be divided by; these
  // cases just shift. With window origin 10 and viewport origin 30, X = 50 becomes 70.
  if (Mode != MM_ANISOTROPIC || WExt.X == 0 || WExt.Y == 0)
    return {P.X - WOrg.X + VOrg.X, P.Y - WOrg.Y + VOrg.Y};
  auto Map = [](int32_t L, int32_t WO, int32_t WE, int32_t VE, int32_t VO)
  {
    // Widening to 64 bits keeps the subtraction from overflowing. With window 0/1000 and viewport
    // 10/500 (origin/extent), 250 gives 250 * 500 / 1000 + 10 = 135; extents of opposite sign
    // mirror the axis.
    const double D = static_cast<double>(static_cast<int64_t>(L) - WO) * VE / WE + VO;
    return static_cast<int32_t>(std::lround(D));
  };
  return {Map(P.X, WOrg.X, WExt.X, VExt.X, VOrg.X), Map(P.Y, WOrg.Y, WExt.Y, VExt.Y, VOrg.Y)};
}

std::shared_ptr<TMetafile> ConvertToWinMetafile(const TMetafile& aEnhanced, int32_t aMapMode,
                                                uint64_t /*aReferenceDevice*/)
{
  if (aEnhanced.Handle() == 0)
    throw Exception("Invalid metafile handle");
  if (TFaultInjection::ShouldFail("GetWinMetaFileBits"))
    throw Exception("GetWinMetaFileBits failed");
  auto Result = std::make_shared<TMetafile>();
  Result->Enhanced = false;
  Result->MMWidth = aEnhanced.MMWidth;
  Result->MMHeight = aEnhanced.MMHeight;
  Result->ConvertedMapMode = aMapMode;
  // The records are copied without being remapped; aMapMode is only noted in ConvertedMapMode. The
  // result shares nothing with aEnhanced and gets its own handle.
  Result->Records = aEnhanced.Records;
  Result->FHandle = NextHandle.fetch_add(1);
  return Result;
}
