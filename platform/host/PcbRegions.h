// Regions, contours, polygon pours, split planes and geometric polygons of the PCB editor.
#pragma once

#include "platform/host/PcbBoard.h"
#include "platform/host/PcbPrimitives.h"

#include <cstdint>
#include <memory>
#include <string>

/// Region kinds (the values the host stores).
enum TRegionKind
{
  eRegionKind_Copper = 0,
  eRegionKind_Cutout = 1, ///< a cut-out of a polygon pour
  eRegionKind_NamedRegion = 2,
  eRegionKind_BoardCutout = 3,
  eRegionKind_Cavity = 4
};

/// Polygon kinds.
enum TPolygonType
{
  eSignalLayerPolygon = 0,
  eSplitPlanePolygon = 1
};

/// How a polygon is poured: hatched (0-3), outline only (4) or solid (5).
enum TPolyHatchStyle
{
  ePolyHatch90 = 0,
  ePolyHatch45 = 1,
  ePolyVHatch = 2,
  ePolyHHatch = 3,
  ePolyNoHatch = 4,
  ePolySolid = 5
};

/// Dispatch identifier of the region member that takes up a contour just written; it has no name
/// and no arguments in the host's automation interface.
inline constexpr int cRegionDispatch_506871 = 506871;

/// A closed chain of points (absolute host units), numbered from 0; the last point joins the first.
class IPCB_Contour : public virtual IHostInterface
{
public:
  virtual int GetState_Count() = 0;
  /// Resizes to aCount points (negative counts as 0); the points that remain keep their values,
  /// new ones are (0, 0).
  virtual void SetState_Count(int aCount) = 0;
  /// Point i for 0 <= i < count; 0 outside.
  virtual TCoord GetState_PointX(int aIndex) = 0;
  virtual TCoord GetState_PointY(int aIndex) = 0;
  /// Writes point i for 0 <= i < count; ignored outside.
  virtual void SetState_PointX(int aIndex, TCoord aValue) = 0;
  virtual void SetState_PointY(int aIndex, TCoord aValue) = 0;
};

/// Contours of an area: contour 0 is the outer one, the others are holes.
class IPCB_GeometricPolygon : public virtual IHostInterface
{
public:
  virtual int GetState_Count() = 0;
  /// Contour i for 0 <= i < count; empty outside.
  virtual std::shared_ptr<IPCB_Contour> Contour(int aIndex) = 0;
};

class IPCB_Polygon;

/// A filled area: a main contour with hole contours; a piece of a polygon pour, a board cut-out, a
/// keep-out or plain copper.
class IPCB_Region : public virtual IPCB_Primitive
{
public:
  virtual TRegionKind GetState_Kind() = 0;
  virtual void SetState_Kind(TRegionKind aKind) = 0;
  virtual std::string GetState_Name() = 0;
  virtual void SetState_Name(const std::string& aName) = 0;
  virtual std::shared_ptr<IPCB_Contour> GetMainContour() = 0;
  std::shared_ptr<IPCB_Contour> MainContour() { return GetMainContour(); }
  virtual int GetHoleCount() = 0;
  /// Hole contour i, numbered from 0. Asking for a hole beyond the last one makes the missing
  /// holes (empty contours) up to i; a negative index gives an empty handle.
  virtual std::shared_ptr<IPCB_Contour> GetHoleContour(int aIndex) = 0;
  /// True when the region has no holes.
  virtual bool IsSimpleRegion() = 0;
  /// The polygon whose pour the region is a piece of; empty for a free region.
  virtual std::shared_ptr<IPCB_Polygon> Polygon() = 0;
  /// Main and hole contours as one geometric polygon.
  virtual std::shared_ptr<IPCB_GeometricPolygon> GeometricPolygon() = 0;
  /// The automation member of that dispatch identifier (cRegionDispatch_506871 takes up the
  /// contour just written); its result is not used.
  virtual void Invoke(int aDispatchId) = 0;
};

/// A board cut-out region that divides the board of a rigid-flex design: the part of the board
/// built with one sub-stack of the master layer stack.
class IPCB_BoardRegion : public IPCB_Region
{
public:
  /// The sub-stack the region uses; empty when it uses none.
  virtual std::shared_ptr<IPCB_LayerStack> LayerStack() = 0;
};

/// A copper pour: an outline of n vertices (segments 0 to n, segment n closing) poured into
/// regions (its pour pieces), which are board objects of their own.
class IPCB_Polygon : public virtual IPCB_Primitive
{
public:
  virtual TPolygonType GetState_PolygonType() = 0;
  virtual void SetState_PolygonType(TPolygonType aType) = 0;
  virtual bool GetState_RemoveDead() = 0;
  virtual void SetState_RemoveDead(bool aValue) = 0;
  virtual bool GetState_UseOctagons() = 0;
  virtual void SetState_UseOctagons(bool aValue) = 0;
  virtual TPolyHatchStyle GetState_PolyHatchStyle() = 0;
  virtual void SetState_PolyHatchStyle(TPolyHatchStyle aStyle) = 0;
  /// Pour over objects of the polygon's own net rather than around them.
  virtual bool GetState_PourOver() = 0;
  virtual void SetState_PourOver(bool aValue) = 0;
  /// Hatch grid and hatch track width (host units); the track width also draws a hatch-less pour.
  virtual TCoord GetState_Grid() = 0;
  virtual void SetState_Grid(TCoord aValue) = 0;
  virtual TCoord GetState_TrackSize() = 0;
  virtual void SetState_TrackSize(TCoord aValue) = 0;
  virtual TCoord GetState_MinTrack() = 0;
  virtual void SetState_MinTrack(TCoord aValue) = 0;
  virtual bool GetState_PrimitiveLock() = 0;
  virtual void SetState_PrimitiveLock(bool aValue) = 0;
  /// Pour pieces smaller than this (square host units) are dropped.
  virtual int64_t GetState_IslandAreaThreshold() = 0;
  virtual void SetState_IslandAreaThreshold(int64_t aValue) = 0;
  virtual TCoord GetState_NeckWidthThreshold() = 0;
  virtual void SetState_NeckWidthThreshold(TCoord aValue) = 0;
  /// Largest distance (host units) between a curve and the straight pieces that stand for it.
  virtual TCoord GetState_ArcApproximation() = 0;
  virtual void SetState_ArcApproximation(TCoord aValue) = 0;
  virtual std::string GetState_Name() = 0;
  virtual void SetState_Name(const std::string& aName) = 0;
  virtual int GetState_PointCount() = 0;
  /// Sets n; segments 0 to n stay where they exist, new ones are zero lines.
  virtual void SetState_PointCount(int aCount) = 0;
  /// Segment i for 0 <= i <= n; a zero line segment outside.
  virtual TPolySegment GetState_Segments(int aIndex) = 0;
  /// Writes segment i for 0 <= i <= n; ignored outside.
  virtual void SetState_Segments(int aIndex, const TPolySegment& aSegment) = 0;
  /// Number of pour pieces and piece i (0-based; empty outside).
  virtual int GetState_PieceCount() = 0;
  virtual std::shared_ptr<IPCB_Region> GetState_Piece(int aIndex) = 0;
};

/// A split plane: a piece of an internal plane layer bounded by an outline, poured like a polygon.
class IPCB_SplitPlane : public virtual IPCB_Polygon
{
public:
  /// The polygon whose pour pieces make up the split plane: the split plane itself.
  virtual std::shared_ptr<IPCB_Polygon> Polygon() = 0;
};
