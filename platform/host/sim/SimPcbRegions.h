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
  void MirrorAbout(TCoord aX0);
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

/// Every region offers the board-region view; LayerStack is used by board cut-outs.
class TSimRegion : public TSimPrimitive,
                   public IPCB_BoardRegion,
                   public std::enable_shared_from_this<TSimRegion>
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
  /// The sub-stack of the board's master stack named LayerStackName; a stack of that name that the
  /// master stack does not hold when there is none; empty for an empty name.
  std::shared_ptr<IPCB_LayerStack> LayerStack() override;
  /// Logged as "region-invoke" (dispatch id, region name) and kept in Invocations.
  void Invoke(int aDispatchId) override;
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void MirrorAbout(TCoord aX0) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  /// Sets the main contour's points.
  void SetMainPoints(const std::vector<TLocation>& aPoints);
  /// Appends a hole with these points.
  void AddHole(const std::vector<TLocation>& aPoints);

  TRegionKind RegionKind = eRegionKind_Copper;
  std::string Name;
  /// Name of the sub-stack a board region uses (a board file's "layerStack").
  std::string LayerStackName;
  std::shared_ptr<TSimContour> Main;
  std::vector<std::shared_ptr<TSimContour>> Holes;
  std::vector<int> Invocations;
  /// The host context for logging (set by the object factory); may be null.
  TSimContextPtr Ctx;

private:
  std::shared_ptr<TSimContour> Adopt(const std::shared_ptr<TSimContour>& aContour);
};

// Factory defaults of a polygon's pour settings (host units; the area in square host units).
inline constexpr bool cDefaultPourOver = true;
inline constexpr TCoord cDefaultPourGrid = 50000;
inline constexpr TCoord cDefaultPourTrackSize = 100000;
inline constexpr TCoord cDefaultPourMinTrack = 50000;
inline constexpr bool cDefaultPrimitiveLock = true;
inline constexpr int64_t cDefaultIslandAreaThreshold = 250000000000; // 2500 square mil
inline constexpr TCoord cDefaultNeckWidthThreshold = 50000;
inline constexpr TCoord cDefaultArcApproximation = 5000;

/// A polygon pour: its outline, pour settings and pour children: the regions of a solid pour (its
/// pieces) and the tracks and arcs of a hatch-less one. The children follow the polygon onto and
/// off its board.
class TSimPolygon : public TSimPrimitive,
                    public virtual IPCB_Polygon,
                    public std::enable_shared_from_this<TSimPolygon>
{
public:
  TSimPolygon() : TSimPolygon(ePolyObject) {}
  explicit TSimPolygon(TObjectId aKind);
  /// Pour children that outlive the polygon no longer name it.
  ~TSimPolygon() override;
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
  bool GetState_PourOver() override { return PourOver; }
  void SetState_PourOver(bool aValue) override { Store(PourOver, aValue); }
  TCoord GetState_Grid() override { return Grid; }
  void SetState_Grid(TCoord aValue) override { Store(Grid, aValue); }
  TCoord GetState_TrackSize() override { return TrackSize; }
  void SetState_TrackSize(TCoord aValue) override { Store(TrackSize, aValue); }
  TCoord GetState_MinTrack() override { return MinTrack; }
  void SetState_MinTrack(TCoord aValue) override { Store(MinTrack, aValue); }
  bool GetState_PrimitiveLock() override { return PrimitiveLock; }
  void SetState_PrimitiveLock(bool aValue) override { Store(PrimitiveLock, aValue); }
  int64_t GetState_IslandAreaThreshold() override { return IslandAreaThreshold; }
  void SetState_IslandAreaThreshold(int64_t aValue) override { Store(IslandAreaThreshold, aValue); }
  TCoord GetState_NeckWidthThreshold() override { return NeckWidthThreshold; }
  void SetState_NeckWidthThreshold(TCoord aValue) override { Store(NeckWidthThreshold, aValue); }
  TCoord GetState_ArcApproximation() override { return ArcApproximation; }
  void SetState_ArcApproximation(TCoord aValue) override { Store(ArcApproximation, aValue); }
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
  /// Makes a track or arc a pour child of the polygon (and a board object when the polygon is on a
  /// board).
  void AddPourLine(const std::shared_ptr<TSimPrimitive>& aLine);
  /// Takes every pour child off the board and out of the polygon.
  void ClearPour();
  /// Every pour child: the pieces, then the tracks and arcs.
  std::vector<std::shared_ptr<TSimPrimitive>> PourChildren() const;
  /// Pours again (SimPolygonPour.h): the old children leave the board and the new pour takes
  /// their place. A split plane keeps one piece through the outline's vertices.
  void Pour();

  TPolygonType PolygonType = eSignalLayerPolygon;
  bool RemoveDead = false;
  bool UseOctagons = false;
  TPolyHatchStyle HatchStyle = ePolySolid;
  std::string Name;
  bool PourOver = cDefaultPourOver;
  TCoord Grid = cDefaultPourGrid;
  TCoord TrackSize = cDefaultPourTrackSize;
  TCoord MinTrack = cDefaultPourMinTrack;
  bool PrimitiveLock = cDefaultPrimitiveLock;
  int64_t IslandAreaThreshold = cDefaultIslandAreaThreshold;
  TCoord NeckWidthThreshold = cDefaultNeckWidthThreshold;
  TCoord ArcApproximation = cDefaultArcApproximation;
  int PointCount = 0;
  /// PointCount + 1 records once a count was set.
  std::vector<TPolySegment> Segments;
  std::vector<std::shared_ptr<TSimRegion>> Pieces;
  /// Tracks and arcs of the pour (a hatch-less pour's outline).
  std::vector<std::shared_ptr<TSimPrimitive>> PourLines;

private:
  template <class T>
  void Store(T& aField, T aValue)
  {
    aField = aValue;
    Edited();
  }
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
/// A track or arc of a polygon's pour, on the polygon's layer and net (a pour drawn by hand).
std::shared_ptr<TSimTrack> addPourTrack(TSimPolygon& aPolygon, TCoord aX1, TCoord aY1, TCoord aX2,
                                        TCoord aY2, TCoord aWidth);
std::shared_ptr<TSimArc> addPourArc(TSimPolygon& aPolygon, TCoord aXC, TCoord aYC, TCoord aRadius,
                                    double aStart, double aEnd, TCoord aWidth);
/// A split plane on an internal plane with the vertices as line segments, poured once.
std::shared_ptr<TSimSplitPlane> addSplitPlane(TSimBoard& aBoard,
                                              const std::vector<TLocation>& aVertices,
                                              TV7_Layer aLayer = InternalPlaneV7(1),
                                              const std::string& aNet = "");
