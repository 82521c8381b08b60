// The substitute PCB editor's primitives: one class per kind, all state public for tests.
#pragma once

#include "platform/host/Pcb.h"
#include "platform/host/sim/SimHeldApart.h"
#include "platform/host/sim/SimNetLink.h"
#include "platform/host/sim/SimOwnerLink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSimBoard;
class TSimComponent;

/// The font of a new text.
inline constexpr char cSimDefaultFontName[] = "Arial";
class TSimPolygon;

/// A net of a board.
class TSimNet : public IPCB_Net
{
public:
  explicit TSimNet(std::string aName) : Name(std::move(aName)) {}
  std::string GetState_Name() override { return Name; }
  std::string Name;
};

/// Base of every primitive. Used on its own it is an object of any kind with a fixed bounding
/// rectangle (a test builder's stand-in). Setters that change where an object lies call
/// Changed(), which keeps the board's spatial index current; the others call Edited().
/// A board holds many of these, so the base is kept small: the kinds that hand themselves out
/// (components, polygons, regions, bodies) derive from std::enable_shared_from_this themselves.
class TSimPrimitive : public virtual IPCB_Primitive
{
public:
  TSimPrimitive(TObjectId aKind, TCoordRect aRect) : Kind(aKind) { SetStandInRect(aRect); }
  ~TSimPrimitive() override;

  TObjectId GetState_ObjectId() override { return Kind; }
  std::string GetState_ObjectIDString() override;
  TCoordRect BoundingRectangle() override { return StandInRect(); }
  std::shared_ptr<IPCB_Board> Board() override;
  TV7_Layer GetState_V7Layer() override { return Layer; }
  void SetState_V7Layer(TV7_Layer aLayer) override;
  TV6_Layer GetState_Layer() override { return V7LayerToV6Layer(Layer); }
  void SetState_Layer(TV6_Layer aLayer) override { SetState_V7Layer(V6LayerToV7Layer(aLayer)); }
  bool GetState_Selected() override { return Selected; }
  void SetState_Selected(bool aSelected) override { Selected = aSelected; }
  bool GetState_IsKeepout() override { return Keepout; }
  void SetState_IsKeepout(bool aKeepout) override
  {
    Keepout = aKeepout;
    Edited();
  }
  bool GetState_Moveable() override { return Moveable; }
  void SetState_Moveable(bool aMoveable) override
  {
    Moveable = aMoveable;
    Edited();
  }
  bool GetState_InComponent() override;
  std::shared_ptr<IPCB_Component> GetComponent() override;
  bool GetState_InPolygon() override { return InPolygon; }
  bool GetState_TearDrop() override { return TearDrop; }
  std::shared_ptr<IPCB_Net> GetNet() override { return Net; }
  void SetNet(const std::shared_ptr<IPCB_Net>& aNet) override
  {
    Net = aNet;
    Edited();
  }

  /// Moves the object by (aDx, aDy) (its component moved).
  virtual void MoveBy(TCoord aDx, TCoord aDy);
  /// Mirrors the object about the vertical line x = aX0 (its component flipped): x becomes
  /// 2 aX0 - x; the layer is not changed here.
  virtual void MirrorAbout(TCoord aX0);
  /// Turns the object by aAngle degrees about (aX, aY) (its component turned).
  virtual void RotateAbout(TCoord aX, TCoord aY, double aAngle);
  /// Tells the board (and the owning component) that the bounding rectangle may have changed;
  /// the board counts as changed too (Edited).
  void Changed();
  /// Marks the board that holds the object as changed, so that its document is saved (every
  /// setter but the selection's).
  void Edited();
  /// True while the object is on its board.
  bool IsOnBoard() const { return OnBoard; }
  /// True for a piece of a polygon's pour (a region, or a track or arc of its outline).
  bool IsPourChild() const;

  // Members are ordered so that the flags share one word: a board holds many of these.
  TObjectId Kind;
  TV7_Layer Layer = TopLayerV7();
  bool Selected = false;
  bool Keepout = false;
  bool Moveable = true;
  bool InPolygon = false;
  bool TearDrop = false;
  bool OnBoard = false; // board bookkeeping (kept by TSimBoard)
  /// Component bookkeeping (kept by the owning TSimComponent): whether the object gives its
  /// component's extent, and which edges of it the object's rectangle lay on.
  uint8_t ExtentEdges = 0;
  bool RectHeld = false; // the stand-in rectangle is not (0, 0, 0, 0): see StandInRect

  // Board bookkeeping (kept by TSimBoard; its spatial index keeps its own): the place in the
  // board's object table, which is in board order (lower comes first). A board holds at most
  // 2^32 - 1 objects.
  uint32_t Slot = 0;
  TSimNetLink Net;
  /// The board the object was last added to; the board clears it when it is destroyed.
  TSimOwnerLink<TSimBoard> OwnerBoard;
  /// Cleared by the component when the object leaves it or the component is destroyed.
  TSimOwnerLink<TSimComponent> OwnerComponent;
  /// The polygon whose pour the object belongs to; empty for every other object. Cleared by the
  /// polygon when the object leaves its pour or the polygon is destroyed.
  TSimOwnerLink<TSimPolygon> OwnerPolygon;

protected:
  /// The fixed rectangle of a stand-in object (and of the kinds without a shape of their own),
  /// held apart: the other kinds work theirs out and leave it (0, 0, 0, 0).
  TCoordRect StandInRect() const;
  void SetStandInRect(const TCoordRect& aRect);
};

/// Turns the point (aX, aY) by aAngle degrees about (aCx, aCy), rounding half to even.
void RotatePoint(TCoord& aX, TCoord& aY, TCoord aCx, TCoord aCy, double aAngle);
/// aAngle brought into [0, 360).
double NormalizeAngle(double aAngle);

/// The dimension object a dimension's tracks belong to.
class TSimDimension : public TSimPrimitive
{
public:
  TSimDimension() : TSimPrimitive(eDimensionObject, {}) {}
};

class TSimTrack : public TSimPrimitive, public IPCB_Track
{
public:
  TSimTrack() : TSimPrimitive(eTrackObject, {}) {}
  TCoordRect BoundingRectangle() override;
  TCoord GetState_X1() override { return X1; }
  TCoord GetState_Y1() override { return Y1; }
  TCoord GetState_X2() override { return X2; }
  TCoord GetState_Y2() override { return Y2; }
  TCoord GetState_Width() override { return Width; }
  void SetState_X1(TCoord aValue) override
  {
    X1 = aValue;
    Changed();
  }
  void SetState_Y1(TCoord aValue) override
  {
    Y1 = aValue;
    Changed();
  }
  void SetState_X2(TCoord aValue) override
  {
    X2 = aValue;
    Changed();
  }
  void SetState_Y2(TCoord aValue) override
  {
    Y2 = aValue;
    Changed();
  }
  void SetState_Width(TCoord aValue) override
  {
    Width = aValue;
    Changed();
  }
  std::shared_ptr<IPCB_Primitive> Dimension() override { return DimensionObject; }
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void MirrorAbout(TCoord aX0) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  TCoord X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, Width = 0;
  std::shared_ptr<IPCB_Primitive> DimensionObject;
};

class TSimArc : public TSimPrimitive, public IPCB_Arc
{
public:
  TSimArc() : TSimPrimitive(eArcObject, {}) {}
  TCoordRect BoundingRectangle() override;
  TCoord GetState_CenterX() override { return CenterX; }
  TCoord GetState_CenterY() override { return CenterY; }
  TCoord GetState_Radius() override { return Radius; }
  TCoord GetState_LineWidth() override { return LineWidth; }
  double GetState_StartAngle() override { return StartAngle; }
  double GetState_EndAngle() override { return EndAngle; }
  void SetState_CenterX(TCoord aValue) override
  {
    CenterX = aValue;
    Changed();
  }
  void SetState_CenterY(TCoord aValue) override
  {
    CenterY = aValue;
    Changed();
  }
  void SetState_Radius(TCoord aValue) override
  {
    Radius = aValue;
    Changed();
  }
  void SetState_LineWidth(TCoord aValue) override
  {
    LineWidth = aValue;
    Changed();
  }
  void SetState_StartAngle(double aValue) override
  {
    StartAngle = aValue;
    Changed();
  }
  void SetState_EndAngle(double aValue) override
  {
    EndAngle = aValue;
    Changed();
  }
  TCoord GetState_StartX() override;
  TCoord GetState_StartY() override;
  TCoord GetState_EndX() override;
  TCoord GetState_EndY() override;
  std::shared_ptr<IPCB_Primitive> Dimension() override { return DimensionObject; }
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void MirrorAbout(TCoord aX0) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  TCoord CenterX = 0, CenterY = 0, Radius = 0, LineWidth = 0;
  double StartAngle = 0, EndAngle = 360;
  std::shared_ptr<IPCB_Primitive> DimensionObject;
};

/// Plane connection values of pads and vias.
class TSimPlaneConnected : public TSimPrimitive, public virtual IPCB_PlaneConnection
{
public:
  using TSimPrimitive::TSimPrimitive;
  TPlaneConnectionStyle PlaneConnectionStyleForLayer(TV6_Layer aLayer) override;
  TCoord GetState_PowerPlaneClearance() override { return PowerPlaneClearance; }
  TCoord GetState_PowerPlaneReliefExpansion() override { return PowerPlaneReliefExpansion; }
  TCoord GetState_ReliefAirGap() override { return ReliefAirGap; }
  TCoord GetState_ReliefConductorWidth() override { return ReliefConductorWidth; }
  int GetState_ReliefEntries() override { return ReliefEntries; }

  /// The style on every internal plane.
  TPlaneConnectionStyle PlaneConnectionStyle = ePlaneReliefConnect;
  TCoord PowerPlaneClearance = 0, PowerPlaneReliefExpansion = 0, ReliefAirGap = 0,
         ReliefConductorWidth = 0;
  int ReliefEntries = 4;
};

/// A pad without the newer pad view (an older host's pad); the factory makes TSimPad2.
class TSimPad : public TSimPlaneConnected, public virtual IPCB_Pad
{
public:
  TSimPad() : TSimPlaneConnected(ePadObject, {}) {}
  TCoordRect BoundingRectangle() override;
  std::string GetState_Name() override { return Name; }
  void SetState_Name(const std::string& aName) override
  {
    Name = aName;
    Edited();
  }
  TCoord GetState_XLocation() override { return X; }
  TCoord GetState_YLocation() override { return Y; }
  void SetState_XLocation(TCoord aValue) override
  {
    X = aValue;
    Changed();
  }
  void SetState_YLocation(TCoord aValue) override
  {
    Y = aValue;
    Changed();
  }
  TCoord GetState_TopXSize() override { return TopXSize; }
  TCoord GetState_TopYSize() override { return TopYSize; }
  TShape GetState_TopShape() override { return TopShape; }
  TCoord GetState_BotXSize() override { return BotXSize; }
  TCoord GetState_BotYSize() override { return BotYSize; }
  /// A simple pad (mid and bottom equal to the top) stays simple: its mid and bottom follow.
  void SetState_TopXSize(TCoord aValue) override;
  void SetState_TopYSize(TCoord aValue) override;
  void SetState_TopShape(TShape aShape) override;
  void SetState_MidShape(TShape aShape) override
  {
    MidShape = aShape;
    Edited();
  }
  void SetState_BotShape(TShape aShape) override
  {
    BotShape = aShape;
    Edited();
  }
  TCoord GetState_XStackSizeOnLayer(TV7_Layer aLayer) override;
  TCoord GetState_YStackSizeOnLayer(TV7_Layer aLayer) override;
  TShape GetState_StackShapeOnLayer(TV7_Layer aLayer) override;
  TCoord GetState_XSizeOnLayer(TV7_Layer aLayer) override
  {
    return GetState_XStackSizeOnLayer(aLayer);
  }
  TCoord GetState_YSizeOnLayer(TV7_Layer aLayer) override
  {
    return GetState_YStackSizeOnLayer(aLayer);
  }
  TShape GetState_ShapeOnLayer(TV7_Layer aLayer) override
  {
    return GetState_StackShapeOnLayer(aLayer);
  }
  TCoord GetState_XPadOffsetOnLayer(TV7_Layer aLayer) override;
  TCoord GetState_YPadOffsetOnLayer(TV7_Layer aLayer) override;
  TCoord GetState_HoleSize() override { return HoleSize; }
  void SetState_HoleSize(TCoord aValue) override
  {
    HoleSize = aValue;
    Edited();
  }
  TExtendedHoleType GetState_HoleType() override { return HoleType; }
  void SetState_HoleType(TExtendedHoleType aType) override
  {
    HoleType = aType;
    Edited();
  }
  TCoord GetState_HoleWidth() override { return HoleWidth; }
  void SetState_HoleWidth(TCoord aValue) override
  {
    HoleWidth = aValue;
    Edited();
  }
  double GetState_HoleRotation() override { return HoleRotation; }
  void SetState_HoleRotation(double aValue) override
  {
    HoleRotation = aValue;
    Edited();
  }
  bool GetState_Plated() override { return Plated; }
  void SetState_Plated(bool aPlated) override
  {
    Plated = aPlated;
    Edited();
  }
  double GetState_Rotation() override { return Rotation; }
  void SetState_Rotation(double aValue) override
  {
    Rotation = aValue;
    Changed();
  }
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void MirrorAbout(TCoord aX0) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  /// Which of the stack's three sizes applies on a layer: 0 top, 1 mid, 2 bottom, -1 none.
  int StackIndexOnLayer(TV7_Layer aLayer) const;

  std::string Name;
  TCoord X = 0, Y = 0;
  TCoord TopXSize = 0, TopYSize = 0, MidXSize = 0, MidYSize = 0, BotXSize = 0, BotYSize = 0;
  TShape TopShape = eRounded, MidShape = eRounded, BotShape = eRounded;
  /// Copper offsets from the location per stack position (top, mid, bottom), before the rotation.
  TCoord TopXOffset = 0, TopYOffset = 0, MidXOffset = 0, MidYOffset = 0, BotXOffset = 0,
         BotYOffset = 0;
  TCoord HoleSize = 0;
  TExtendedHoleType HoleType = eRoundHole;
  TCoord HoleWidth = 0;
  double HoleRotation = 0;
  bool Plated = true;
  double Rotation = 0;
};

/// A pad that offers the newer pad view with its corner radii (host units).
class TSimPad2 : public TSimPad, public IPCB_Pad2
{
public:
  TCoord GetState_CornerRadiusOnLayer(TV7_Layer aLayer) override;

  TCoord TopCornerRadius = 0, MidCornerRadius = 0, BotCornerRadius = 0;
};

class TSimVia : public TSimPlaneConnected, public IPCB_Via
{
public:
  TSimVia() : TSimPlaneConnected(eViaObject, {}) { Layer = MultiLayerV7(); }
  TCoordRect BoundingRectangle() override;
  TCoord GetState_XLocation() override { return X; }
  TCoord GetState_YLocation() override { return Y; }
  void SetState_XLocation(TCoord aValue) override
  {
    X = aValue;
    Changed();
  }
  void SetState_YLocation(TCoord aValue) override
  {
    Y = aValue;
    Changed();
  }
  TCoord GetState_Size() override { return Size; }
  void SetState_Size(TCoord aValue) override
  {
    Size = aValue;
    Changed();
  }
  TCoord GetState_HoleSize() override { return HoleSize; }
  void SetState_HoleSize(TCoord aValue) override
  {
    HoleSize = aValue;
    Edited();
  }
  TCoord GetState_SizeOnLayer(TV7_Layer aLayer) override;
  std::shared_ptr<IPCB_LayerObject> StartLayer() override;
  std::shared_ptr<IPCB_LayerObject> StopLayer() override;
  TV7_Layer GetState_LowLayer() override { return LowLayer; }
  TV7_Layer GetState_HighLayer() override { return HighLayer; }
  void SetState_LowLayer(TV7_Layer aLayer) override
  {
    LowLayer = aLayer;
    Edited();
  }
  void SetState_HighLayer(TV7_Layer aLayer) override
  {
    HighLayer = aLayer;
    Edited();
  }
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void MirrorAbout(TCoord aX0) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  TCoord X = 0, Y = 0, Size = 0, HoleSize = 0;
  TV7_Layer LowLayer = TopLayerV7();
  TV7_Layer HighLayer = BottomLayerV7();
};

class TSimText : public TSimPrimitive, public IPCB_Text
{
public:
  TSimText() : TSimPrimitive(eTextObject, {}) { Layer = V6LayerToV7Layer(eV6_TopOverlay); }
  /// Stroke texts: one character cell is Size wide; TrueType texts use TTFTextWidth/Height.
  TCoordRect BoundingRectangle() override;
  std::string GetState_Text() override { return Text; }
  void SetState_Text(const std::string& aText) override
  {
    Text = aText;
    Changed();
  }
  TCoord GetState_XLocation() override { return X; }
  TCoord GetState_YLocation() override { return Y; }
  void SetState_XLocation(TCoord aValue) override { MoveBy(aValue - X, 0); }
  void SetState_YLocation(TCoord aValue) override { MoveBy(0, aValue - Y); }
  TCoord GetState_Size() override { return Size; }
  void SetState_Size(TCoord aValue) override
  {
    Size = aValue;
    Changed();
  }
  TCoord GetState_Width() override { return Width; }
  void SetState_Width(TCoord aValue) override
  {
    Width = aValue;
    Edited();
  }
  double GetState_Rotation() override { return Rotation; }
  void SetState_Rotation(double aValue) override
  {
    Rotation = aValue;
    Changed();
  }
  int GetState_FontID() override { return FontID; }
  void SetState_FontID(int aValue) override
  {
    FontID = aValue;
    Edited();
  }
  bool GetState_Mirror() override { return Mirror; }
  void SetState_Mirror(bool aValue) override
  {
    Mirror = aValue;
    Changed();
  }
  bool GetState_UseTTFonts() override { return UseTTFonts; }
  void SetState_UseTTFonts(bool aValue) override
  {
    UseTTFonts = aValue;
    Changed();
  }
  bool GetState_Bold() override { return Bold; }
  void SetState_Bold(bool aValue) override
  {
    Bold = aValue;
    Edited();
  }
  bool GetState_Italic() override { return Italic; }
  void SetState_Italic(bool aValue) override
  {
    Italic = aValue;
    Edited();
  }
  bool GetState_Inverted() override { return Inverted; }
  void SetState_Inverted(bool aValue) override
  {
    Inverted = aValue;
    Edited();
  }
  TCoord GetState_InvertedTTTextBorder() override { return InvertedTTTextBorder(); }
  void SetState_InvertedTTTextBorder(TCoord aValue) override
  {
    SetInvertedTTTextBorder(aValue);
    Edited();
  }
  std::string GetState_FontName() override { return FontName(); }
  void SetState_FontName(const std::string& aValue) override
  {
    SetFontName(aValue);
    Edited();
  }
  TCoord GetState_TTFTextWidth() override;
  TCoord GetState_TTFTextHeight() override;
  bool IsDesignator() override { return Designator; }
  bool IsComment() override { return CommentText; }
  /// The explicit strokes when HasStrokes, else the stroke font's (SimStrokeFont.h).
  std::shared_ptr<IPCB_StrokeArray> ConvertToStrokeArray() override;
  /// The contours of Outline; empty when the text has none.
  std::shared_ptr<IPCB_GeometricPolygon> GetTrueTypeTextOutlineGeometricPolygon() override;
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void MirrorAbout(TCoord aX0) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  // The members few texts use, read and set without noting a change (as a board file or a test
  // sets them): see TSimTextRare.
  TCoord InvertedTTTextBorder() const { return FRare->InvertedTTTextBorder; }
  void SetInvertedTTTextBorder(TCoord aValue)
  {
    FRare.Set(&TSimTextRare::InvertedTTTextBorder, aValue);
  }
  TCoord TTFWidth() const { return FRare->TTFWidth; }
  void SetTTFWidth(TCoord aValue) { FRare.Set(&TSimTextRare::TTFWidth, aValue); }
  TCoord TTFHeight() const { return FRare->TTFHeight; }
  void SetTTFHeight(TCoord aValue) { FRare.Set(&TSimTextRare::TTFHeight, aValue); }
  const std::string& FontName() const { return FRare->FontName; }
  void SetFontName(const std::string& aValue) { FRare.Set(&TSimTextRare::FontName, aValue); }
  bool HasStrokes() const { return FRare->HasStrokes; }
  void SetHasStrokes(bool aValue) { FRare.Set(&TSimTextRare::HasStrokes, aValue); }
  const std::vector<TStrokeRecord>& Strokes() const { return FRare->Strokes; }
  void SetStrokes(std::vector<TStrokeRecord> aStrokes)
  {
    FRare.Set(&TSimTextRare::Strokes, std::move(aStrokes));
  }
  const std::vector<std::vector<TLocation>>& Outline() const { return FRare->Outline; }
  void SetOutline(std::vector<std::vector<TLocation>> aOutline)
  {
    FRare.Set(&TSimTextRare::Outline, std::move(aOutline));
  }

  std::string Text;
  TCoord X = 0, Y = 0, Size = 0, Width = 0;
  double Rotation = 0;
  int FontID = 1;
  // One byte for the flags: a board holds two texts a component.
  bool Mirror : 1 = false, UseTTFonts : 1 = false, Bold : 1 = false, Italic : 1 = false,
                Inverted : 1 = false;
  bool Designator : 1 = false;
  bool CommentText : 1 = false;

private:
  /// What few texts have, held apart.
  struct TSimTextRare
  {
    TCoord InvertedTTTextBorder = 0;
    /// TrueType extent; 0 means worked out from the text and size.
    TCoord TTFWidth = 0, TTFHeight = 0;
    /// True when Strokes stand for the text.
    bool HasStrokes = false;
    std::string FontName = cSimDefaultFontName;
    /// Strokes given by a board file (absolute; they move and turn with the text); used instead
    /// of the stroke font when HasStrokes, also when empty.
    std::vector<TStrokeRecord> Strokes;
    /// TrueType outline contours given by a board file (absolute; they move and turn with the
    /// text).
    std::vector<std::vector<TLocation>> Outline;
  };
  TSimHeldBlock<TSimTextRare> FRare;
};

class TSimFill : public TSimPrimitive, public IPCB_Fill
{
public:
  TSimFill() : TSimPrimitive(eFillObject, {}) {}
  TCoordRect BoundingRectangle() override;
  TCoord GetState_X1Location() override { return X1; }
  TCoord GetState_Y1Location() override { return Y1; }
  TCoord GetState_X2Location() override { return X2; }
  TCoord GetState_Y2Location() override { return Y2; }
  void SetState_X1Location(TCoord aValue) override
  {
    X1 = aValue;
    Changed();
  }
  void SetState_Y1Location(TCoord aValue) override
  {
    Y1 = aValue;
    Changed();
  }
  void SetState_X2Location(TCoord aValue) override
  {
    X2 = aValue;
    Changed();
  }
  void SetState_Y2Location(TCoord aValue) override
  {
    Y2 = aValue;
    Changed();
  }
  TCoord GetState_XLocation() override { return X1; }
  TCoord GetState_YLocation() override { return Y1; }
  void SetState_XLocation(TCoord aValue) override { MoveBy(aValue - X1, 0); }
  void SetState_YLocation(TCoord aValue) override { MoveBy(0, aValue - Y1); }
  double GetState_Rotation() override { return Rotation; }
  void SetState_Rotation(double aValue) override
  {
    Rotation = aValue;
    Changed();
  }
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void MirrorAbout(TCoord aX0) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  TCoord X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  double Rotation = 0;
};

class TSimComponent : public TSimPrimitive,
                      public IPCB_Component,
                      public std::enable_shared_from_this<TSimComponent>
{
public:
  /// A component with its designator and comment texts as its first two children.
  static std::shared_ptr<TSimComponent> Create();
  TSimComponent() : TSimPrimitive(eComponentObject, {}) {}
  /// Children that outlive the component no longer name it.
  ~TSimComponent() override;
  /// Union of the children's rectangles; the location alone when there are none. The union is
  /// kept as children change (through their setters or Changed()): it grows with them and is
  /// worked out again only after a child on its edge shrank or left, or the component moved or
  /// turned.
  TCoordRect BoundingRectangle() override;
  std::shared_ptr<IPCB_Text> Name() override { return DesignatorText; }
  std::shared_ptr<IPCB_Text> Comment() override { return CommentText; }
  bool GetState_NameOn() override { return NameOn; }
  void SetState_NameOn(bool aValue) override
  {
    NameOn = aValue;
    if (DesignatorText)
      ChildChanged(*DesignatorText);
    Changed();
  }
  bool GetState_CommentOn() override { return CommentOn; }
  void SetState_CommentOn(bool aValue) override
  {
    CommentOn = aValue;
    if (CommentText)
      ChildChanged(*CommentText);
    Changed();
  }
  std::string GetState_Pattern() override { return Pattern; }
  void SetState_Pattern(const std::string& aValue) override
  {
    Pattern = aValue;
    Edited();
  }
  TComponentKind GetState_ComponentKind() override { return ComponentKind; }
  void SetState_ComponentKind(TComponentKind aValue) override
  {
    ComponentKind = aValue;
    Edited();
  }
  TCoord GetState_XLocation() override { return X; }
  TCoord GetState_YLocation() override { return Y; }
  void SetState_XLocation(TCoord aValue) override { MoveBy(aValue - X, 0); }
  void SetState_YLocation(TCoord aValue) override { MoveBy(0, aValue - Y); }
  double GetState_Rotation() override { return Rotation; }
  void SetState_Rotation(double aValue) override;
  TCoord GetState_Height() override { return Height; }
  void SetState_Height(TCoord aValue) override
  {
    Height = aValue;
    Edited();
  }
  std::string GetState_SourceLibReference() override { return SourceLibReference(); }
  std::string GetState_SourceUniqueId() override { return SourceUniqueId(); }
  std::string GetState_SourceDescription() override { return SourceDescription(); }
  std::string GetState_DefaultPCB3DModel() override { return DefaultPCB3DModel(); }
  void SetState_DefaultPCB3DModel(const std::string& aValue) override
  {
    SetDefaultPCB3DModel(aValue);
    Edited();
  }
  void FlipComponent() override;
  void AddPCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) override;
  void RemovePCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) override;
  std::shared_ptr<IPCB_GroupIterator> GroupIterator_Create() override;
  void GroupIterator_Destroy(const std::shared_ptr<IPCB_GroupIterator>& aIterator) override;
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  /// Children in the order they were given (designator and comment first).
  std::vector<std::shared_ptr<TSimPrimitive>> Children;
  std::shared_ptr<TSimText> DesignatorText;
  std::shared_ptr<TSimText> CommentText;
  /// Held once for every component of the same footprint.
  TSimSharedText Pattern;
  TComponentKind ComponentKind = eComponentKind_Standard;
  TCoord X = 0, Y = 0, Height = 0;
  double Rotation = 0;

private:
  struct TSimComponentTexts
  {
    std::string SourceLibReference, SourceUniqueId, SourceDescription, DefaultPCB3DModel;
  };
  TSimHeldBlock<TSimComponentTexts> FTexts; // declared here to pack the flags below

public:
  bool NameOn = true, CommentOn = false; // beside the flags below: one word for all

  // The texts few components have (a generated board's have none), held apart; read and set
  // without noting a change, as a board file or a test sets them (SetState_DefaultPCB3DModel does).
  const std::string& SourceLibReference() const { return FTexts->SourceLibReference; }
  void SetSourceLibReference(const std::string& aValue)
  {
    FTexts.Set(&TSimComponentTexts::SourceLibReference, aValue);
  }
  const std::string& SourceUniqueId() const { return FTexts->SourceUniqueId; }
  void SetSourceUniqueId(const std::string& aValue)
  {
    FTexts.Set(&TSimComponentTexts::SourceUniqueId, aValue);
  }
  const std::string& SourceDescription() const { return FTexts->SourceDescription; }
  void SetSourceDescription(const std::string& aValue)
  {
    FTexts.Set(&TSimComponentTexts::SourceDescription, aValue);
  }
  const std::string& DefaultPCB3DModel() const { return FTexts->DefaultPCB3DModel; }
  void SetDefaultPCB3DModel(const std::string& aValue)
  {
    FTexts.Set(&TSimComponentTexts::DefaultPCB3DModel, aValue);
  }

  /// A child's rectangle may have changed (or whether it counts): the extent follows, and the
  /// board hears of the component's change, except while the component moves its children itself.
  void ChildChanged(TSimPrimitive& aChild);

private:
  /// True when the child counts towards the extent (a hidden designator or comment does not).
  bool CountsInExtent(const TSimPrimitive& aChild) const;
  /// The child no longer gives the extent its rectangle (it left or stopped counting).
  void DropFromExtent(TSimPrimitive& aChild);
  /// Every child moved or turned at once: the extent is worked out again when next asked for.
  void ChildrenMoved();

  bool FExtentValid = false; // FExtent and the children's ExtentEdges are current
  bool FAnyInExtent = false; // some child counts
  int FMovingChildren = 0;   // inside MoveBy / RotateAbout / SetState_Rotation
  TCoordRect FExtent{};
};

/// The primitive behind a handle; nullptr for an object of another host.
std::shared_ptr<TSimPrimitive> AsSimPrimitive(const std::shared_ptr<IHostInterface>& aObject);
