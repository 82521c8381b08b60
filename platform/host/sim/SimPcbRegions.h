// The substitute PCB editor's regions, contours, polygon pours, split planes and geometric
// polygons.
#pragma once

#include "platform/host/PcbRegions.h"
#include "platform/host/sim/SimContext.h"
#include "platform/host/sim/SimPcbPrimitives.h"

#include <memory>
#include <string>
#include <vector>

class TSimBoard;
class TSimPolygon;

/// A contour: points in order. A change tells the owning object, so that its bounding rectangle
/// stays current in the board's spatial index.
class TSimContour : public IPCB_Contour
{
public:
  int GetState_Count() override { return static_cast<int>(Points.size()); }
  void SetState_Count(int aCount) override;
  TCoord GetState_PointX(int aIndex) override;
  TCoord GetState_PointY(int aIndex) override;
  void SetState_PointX(int aIndex, TCoord aValue) override;
  void SetState_PointY(int aIndex, TCoord aValue) override;

  void MoveBy(TCoord aDx, TCoord aDy);
  void RotateAbout(TCoord aX, TCoord aY, double aAngle);
  /// Widens aRect (started by aAny) by the points.
  void AddToRect(TCoordRect& aRect, bool& aAny) const;

  std::vector<TLocation> Points;
  std::weak_ptr<TSimPrimitive> Owner;

private:
  void Changed();
};

/// A fixed list of contours.
class TSimGeometricPolygon : public IPCB_GeometricPolygon
{
public:
  int GetState_Count() override { return static_cast<int>(Contours.size()); }
  std::shared_ptr<IPCB_Contour> Contour(int aIndex) override;
  std::vector<std::shared_ptr<TSimContour>> Contours;
};

class TSimRegion : public TSimPrimitive, public IPCB_Region
{
public:
  TSimRegion();
  /// The rectangle around the main contour; (0, 0, 0, 0) while it has no points.
  TCoordRect BoundingRectangle() override;
  TRegionKind GetState_Kind() override { return RegionKind; }
  void SetState_Kind(TRegionKind aKind) override
  {
    RegionKind = aKind;
    Edited();
  }
  std::string GetState_Name() override { return Name; }
  void SetState_Name(const std::string& aName) override
  {
    Name = aName;
    Edited();
  }
  std::shared_ptr<IPCB_Contour> GetMainContour() override;
  int GetHoleCount() override { return static_cast<int>(Holes.size()); }
  std::shared_ptr<IPCB_Contour> GetHoleContour(int aIndex) override;
  bool IsSimpleRegion() override { return Holes.empty(); }
  std::shared_ptr<IPCB_Polygon> Polygon() override;
  std::shared_ptr<IPCB_GeometricPolygon> GeometricPolygon() override;
  /// Logged as "region-invoke" (dispatch id, region name) and kept in Invocations.
  void Invoke(int aDispatchId) override;
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  /// Sets the main contour's points.
  void SetMainPoints(const std::vector<TLocation>& aPoints);
  /// Appends a hole with these points.
  void AddHole(const std::vector<TLocation>& aPoints);

  TRegionKind RegionKind = eRegionKind_Copper;
  std::string Name;
  std::shared_ptr<TSimContour> Main;
  std::vector<std::shared_ptr<TSimContour>> Holes;
  std::weak_ptr<TSimPolygon> OwnerPolygon;
  std::vector<int> Invocations;
  /// The host context for logging (set by the object factory); may be null.
  TSimContextPtr Ctx;

private:
  std::shared_ptr<TSimContour> Adopt(const std::shared_ptr<TSimContour>& aContour);
};

/// A polygon pour: its outline, pour settings and pour pieces. The pieces are regions that follow
/// the polygon onto and off its board.
class TSimPolygon : public TSimPrimitive, public virtual IPCB_Polygon
{
public:
  TSimPolygon() : TSimPolygon(ePolyObject) {}
  explicit TSimPolygon(TObjectId aKind);
  /// The rectangle around the outline (vertices and arc extremes); (0, 0, 0, 0) without outline.
  TCoordRect BoundingRectangle() override;
  TPolygonType GetState_PolygonType() override { return PolygonType; }
  void SetState_PolygonType(TPolygonType aType) override
  {
    PolygonType = aType;
    Edited();
  }
  bool GetState_RemoveDead() override { return RemoveDead; }
  void SetState_RemoveDead(bool aValue) override
  {
    RemoveDead = aValue;
    Edited();
  }
  bool GetState_UseOctagons() override { return UseOctagons; }
  void SetState_UseOctagons(bool aValue) override
  {
    UseOctagons = aValue;
    Edited();
  }
  TPolyHatchStyle GetState_PolyHatchStyle() override { return HatchStyle; }
  void SetState_PolyHatchStyle(TPolyHatchStyle aStyle) override
  {
    HatchStyle = aStyle;
    Edited();
  }
  std::string GetState_Name() override { return Name; }
  void SetState_Name(const std::string& aName) override
  {
    Name = aName;
    Edited();
  }
  int GetState_PointCount() override { return PointCount; }
  void SetState_PointCount(int aCount) override;
  TPolySegment GetState_Segments(int aIndex) override;
  void SetState_Segments(int aIndex, const TPolySegment& aSegment) override;
  int GetState_PieceCount() override { return static_cast<int>(Pieces.size()); }
  std::shared_ptr<IPCB_Region> GetState_Piece(int aIndex) override;
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  /// Makes aRegion a pour piece (and a board object when the polygon is on a board).
  void AddPiece(const std::shared_ptr<TSimRegion>& aRegion);
  /// Pours again (board message 10 does this): the old pieces leave the board, and one solid piece
  /// whose main contour runs through the outline's vertices (arcs stroked) takes their place, on
  /// the polygon's layer and net.
  void Pour();

  TPolygonType PolygonType = eSignalLayerPolygon;
  bool RemoveDead = false;
  bool UseOctagons = false;
  TPolyHatchStyle HatchStyle = ePolySolid;
  std::string Name;
  int PointCount = 0;
  /// PointCount + 1 records once a count was set.
  std::vector<TPolySegment> Segments;
  std::vector<std::shared_ptr<TSimRegion>> Pieces;
};

/// A split plane: a polygon on an internal plane whose Polygon() is itself.
class TSimSplitPlane : public TSimPolygon, public IPCB_SplitPlane
{
public:
  TSimSplitPlane();
  std::shared_ptr<IPCB_Polygon> Polygon() override;
};

/// Points of a polygon outline (segments 0 to n - 1), arcs stroked in steps of at most
/// cPourArcStep degrees; what a pour's piece runs through.
std::vector<TLocation> OutlinePoints(const std::vector<TPolySegment>& aSegments, int aCount);
/// Widens aRect (started by aAny) by segments 0 to aCount - 1: vertices and arc extremes.
void AddSegmentsToRect(const std::vector<TPolySegment>& aSegments, int aCount, TCoordRect& aRect,
                       bool& aAny);
/// Moves and turns segment records as a whole.
void MoveSegments(std::vector<TPolySegment>& aSegments, TCoord aDx, TCoord aDy);
void RotateSegments(std::vector<TPolySegment>& aSegments, TCoord aX, TCoord aY, double aAngle);

// ---- builders (add to the board at once)
/// A free region with that main contour on a layer.
std::shared_ptr<TSimRegion> addRegion(TSimBoard& aBoard, const std::vector<TLocation>& aPoints,
                                      TV7_Layer aLayer = TopLayerV7(),
                                      TRegionKind aKind = eRegionKind_Copper);
/// A polygon with the vertices as line segments (closed), poured once.
std::shared_ptr<TSimPolygon> addPolygon(TSimBoard& aBoard, const std::vector<TLocation>& aVertices,
                                        TV7_Layer aLayer = TopLayerV7(),
                                        const std::string& aNet = "");
/// A split plane on an internal plane with the vertices as line segments, poured once.
std::shared_ptr<TSimSplitPlane> addSplitPlane(TSimBoard& aBoard,
                                              const std::vector<TLocation>& aVertices,
                                              TV7_Layer aLayer = InternalPlaneV7(1),
                                              const std::string& aNet = "");
