// Enhanced and Windows metafiles recorded as drawing records, and the canvas that draws into one.
#pragma once

#include "platform/rtl/Colours.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A point in logical or device units (the platform's POINT).
struct TPoint
{
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

// ---- the platform's mapping modes, arc directions and region modes

constexpr int32_t MM_TEXT = 1;
constexpr int32_t MM_ANISOTROPIC = 8;
constexpr int32_t AD_COUNTERCLOCKWISE = 1;
constexpr int32_t AD_CLOCKWISE = 2;
constexpr int32_t RGN_COPY = 5;

enum TPenStyle
{
  psSolid,
  psDash,
  psDot,
  psClear
};
enum TBrushStyle
{
  bsSolid,
  bsClear
};

/// The pen a line, arc or outline is drawn with.
struct TPen
{
  TColor Color = clBlack;
  int32_t Width = 1;
  TPenStyle Style = psSolid;
  bool operator==(const TPen&) const = default;
};

/// The brush a closed figure is filled with.
struct TBrush
{
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  bool operator==(const TBrush&) const = default;
};

/// Kind of one metafile record.
enum TMetafileRecordKind
{
  mrSetMapMode,
  mrSetViewportOrg,
  mrSetViewportExt,
  mrSetWindowOrg,
  mrSetWindowExt,
  mrSetArcDirection,
  mrSelectClipRgn, ///< clip region cleared (no region, RGN_COPY)
  mrPolyline,
  mrArc,
  mrEllipse
};

/// One recorded drawing call. Points are logical units. A setting record keeps its value in
/// Points[0] (origin or extent) or in Value (mode, direction); drawing records keep the pen, brush
/// and arc direction in force when they were drawn.
struct TMetafileRecord
{
  TMetafileRecordKind Kind = mrPolyline;
  std::vector<TPoint>
      Points; ///< polyline: its points; arc: box corners, start, end; ellipse: box corners
  int32_t Value = 0;
  TPen Pen;
  TBrush Brush;
  int32_t ArcDirection = AD_COUNTERCLOCKWISE;
  bool operator==(const TMetafileRecord&) const = default;
};

/// A metafile: a recorded picture. Enhanced metafiles carry a creator and title and their size in
/// hundredths of a millimetre; a Windows metafile (the older form) carries neither. The handle is 0
/// until a canvas drawing into the metafile has been closed.
class TMetafile
{
public:
  bool Enhanced = true;
  int32_t MMWidth = 0;  ///< hundredths of a millimetre
  int32_t MMHeight = 0; ///< hundredths of a millimetre
  std::string CreatedBy;
  std::string Description;
  /// Mapping mode the records were converted for (Windows metafiles only).
  int32_t ConvertedMapMode = 0;
  std::vector<TMetafileRecord> Records;

  /// Non-zero once a canvas has closed the metafile.
  uint64_t Handle() const { return FHandle; }

private:
  friend class TMetafileCanvas;
  friend std::shared_ptr<TMetafile> ConvertToWinMetafile(const TMetafile&, int32_t, uint64_t);
  uint64_t FHandle = 0;
};

/// A canvas drawing into a metafile, with the device-context settings it needs (mapping mode,
/// viewport and window, arc direction, clip region). Records go into the metafile when the canvas
/// is destroyed, which closes the metafile. Fault "CreateMetafileCanvas" makes the constructor
/// raise; fault "MetafileDraw" makes the next drawing call (polyline, arc, ellipse) raise.
class TMetafileCanvas
{
public:
  /// aReferenceDevice 0 is the screen. Sets the metafile's creator and title.
  TMetafileCanvas(std::shared_ptr<TMetafile> aMetafile, uint64_t aReferenceDevice,
                  const std::string& aCreatedBy, const std::string& aDescription);
  ~TMetafileCanvas();
  TMetafileCanvas(const TMetafileCanvas&) = delete;
  TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

  TPen Pen;
  TBrush Brush;

  // Device-context settings, named after the platform calls that make them.
  void SetMapMode(int32_t aMode);
  void SetViewportOrgEx(int32_t X, int32_t Y);
  void SetViewportExtEx(int32_t X, int32_t Y);
  void SetWindowOrgEx(int32_t X, int32_t Y);
  void SetWindowExtEx(int32_t X, int32_t Y);
  void SetArcDirection(int32_t aDirection);
  /// ExtSelectClipRgn without a region: the clip region is removed.
  void ClearClipRegion();

  void Polyline(const std::vector<TPoint>& aPoints);
  /// The arc of the ellipse in the box (X1, Y1)-(X2, Y2) from the ray towards (X3, Y3) to the ray
  /// towards (X4, Y4), in the canvas's arc direction.
  void Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
           int32_t Y4);
  /// The ellipse in the box (X1, Y1)-(X2, Y2), outlined with the pen and filled with the brush.
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);

private:
  void CheckDraw();
  void AddSetting(TMetafileRecordKind aKind, int32_t X, int32_t Y, int32_t aValue);
  std::shared_ptr<TMetafile> FMetafile;
  std::vector<TMetafileRecord> FRecords;
  int32_t FArcDirection = AD_COUNTERCLOCKWISE;
};

/// The device point of logical point P under the settings recorded in aMetafile up to (not
/// including) record aUpTo (all records for -1): MM_TEXT maps one to one; MM_ANISOTROPIC maps the
/// window onto the viewport: D = (P - WindowOrg) * ViewportExt / WindowExt + ViewportOrg, rounded
/// to the nearest.
TPoint LogicalToDevice(const TMetafile& aMetafile, TPoint P, int aUpTo = -1);

/// The conversion of an enhanced metafile into a Windows metafile for the mapping mode aMapMode
/// with aReferenceDevice (0: the screen): the same drawing records, without creator and title.
/// Raises Exception "Invalid metafile handle" for a metafile that was never closed. Fault
/// "GetWinMetaFileBits" makes it raise "GetWinMetaFileBits failed".
std::shared_ptr<TMetafile> ConvertToWinMetafile(const TMetafile& aEnhanced, int32_t aMapMode,
                                                uint64_t aReferenceDevice);
