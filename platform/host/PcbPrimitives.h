// The PCB editor's objects on a board: the primitive base and its kinds (track, arc, pad, via,
// text, fill, component) and nets. Coordinates and sizes are absolute host units (10000 per mil),
// angles degrees counter-clockwise.
#pragma once

#include "platform/host/HostTypes.h"
#include "platform/host/PcbLayers.h"
#include "platform/host/PcbStrokes.h"

#include <memory>
#include <string>

class IPCB_Board;
class IPCB_Component;
class IPCB_GeometricPolygon;
class IPCB_LayerObject;
class IPCB_Net;

/// Kinds of PCB objects (bit n of an object set is kind n).
enum TObjectId : int
{
  eNoObject = 0,
  eArcObject = 1,
  ePadObject = 2,
  eViaObject = 3,
  eTrackObject = 4,
  eTextObject = 5,
  eFillObject = 6,
  eConnectionObject = 7,
  eNetObject = 8,
  eComponentObject = 9,
  ePolyObject = 10,
  eRegionObject = 11,
  eComponentBodyObject = 12,
  eDimensionObject = 13,
  eCoordinateObject = 14,
  eClassObject = 15,
  eRuleObject = 16,
  eFromToObject = 17,
  eDifferentialPairObject = 18,
  eViolationObject = 19,
  eEmbeddedObject = 20,
  eEmbeddedBoardObject = 21,
  eSplitPlaneObject = 22,
  eTraceObject = 23,
  eSpareViaObject = 24,
  eBoardObject = 25,
  eBoardOutlineObject = 26
};

/// Dimension kind asked of the object factory (only plain objects are made here).
enum TDimensionKind
{
  eNoDimension = 0
};
/// Creation mode asked of the object factory.
enum TObjectCreationMode
{
  eCreate_Default = 0
};

/// Pad shapes.
enum TShape
{
  eNoShape = 0,
  eRounded = 1,
  eRectangular = 2,
  eOctagonal = 3,
  eCircleShape = 4,
  eArcShape = 5,
  eTerminator = 6,
  eRoundRectShape = 7,
  eRotatedRectShape = 8
};
/// Pad hole kinds.
enum TExtendedHoleType
{
  eRoundHole = 0,
  eSquareHole = 1,
  eSlotHole = 2
};
/// How a pad or via meets an internal plane.
enum TPlaneConnectionStyle
{
  ePlaneNoConnect = 0,
  ePlaneReliefConnect = 1,
  ePlaneDirectConnect = 2
};
/// Component kinds; 2 to 5 are not placed in an assembly.
enum TComponentKind
{
  eComponentKind_Standard = 0,
  eComponentKind_Mechanical = 1,
  eComponentKind_Graphical = 2,
  eComponentKind_NetTie_BOM = 3,
  eComponentKind_NetTie_NoBOM = 4,
  eComponentKind_Standard_NoBOM = 5
};

/// Any object placed on a board. A new object from the factory is on no board until added.
class IPCB_Primitive : public virtual IHostInterface
{
public:
  virtual TObjectId GetState_ObjectId() = 0;
  TObjectId GetState_ObjectID() { return GetState_ObjectId(); }
  /// The host's word for the object's kind ("Track", "Arc", "Pad" ...).
  virtual std::string GetState_ObjectIDString() = 0;
  /// Bounding rectangle in absolute host units (left <= right, bottom <= top).
  virtual TCoordRect BoundingRectangle() = 0;
  /// The board the object was added to; it stays after the object is removed again, so that the
  /// end-modify notice of a removal still reaches the board. Empty before the object is added.
  virtual std::shared_ptr<IPCB_Board> Board() = 0;
  std::shared_ptr<IPCB_Board> GetBoard() { return Board(); }

  /// Layer identifier; kinds on one layer only.
  virtual TV7_Layer GetState_V7Layer() = 0;
  virtual void SetState_V7Layer(TV7_Layer aLayer) = 0;
  /// Classic layer number of the object's layer.
  virtual TV6_Layer GetState_Layer() = 0;
  /// Sets the layer by classic number.
  virtual void SetState_Layer(TV6_Layer aLayer) = 0;

  virtual bool GetState_Selected() = 0;
  virtual void SetState_Selected(bool aSelected) = 0;
  virtual bool GetState_IsKeepout() = 0;
  virtual void SetState_IsKeepout(bool aKeepout) = 0;
  virtual bool GetState_Moveable() = 0;
  virtual void SetState_Moveable(bool aMoveable) = 0;
  /// Piece of a component (set when a component takes the object).
  virtual bool GetState_InComponent() = 0;
  /// The owning component; empty for a free object.
  virtual std::shared_ptr<IPCB_Component> GetComponent() = 0;
  std::shared_ptr<IPCB_Component> Component() { return GetComponent(); }
  /// Piece of a polygon pour.
  virtual bool GetState_InPolygon() = 0;
  /// A teardrop made by the host's teardrop tool (tracks and arcs).
  virtual bool GetState_TearDrop() = 0;

  /// The net; empty for none.
  virtual std::shared_ptr<IPCB_Net> GetNet() = 0;
  virtual void SetNet(const std::shared_ptr<IPCB_Net>& aNet) = 0;
  void SetState_Net(const std::shared_ptr<IPCB_Net>& aNet) { SetNet(aNet); }
};

/// A net of a board.
class IPCB_Net : public virtual IHostInterface
{
public:
  virtual std::string GetState_Name() = 0;
};

/// A straight track.
class IPCB_Track : public virtual IPCB_Primitive
{
public:
  virtual TCoord GetState_X1() = 0;
  virtual TCoord GetState_Y1() = 0;
  virtual TCoord GetState_X2() = 0;
  virtual TCoord GetState_Y2() = 0;
  virtual TCoord GetState_Width() = 0;
  virtual void SetState_X1(TCoord aValue) = 0;
  virtual void SetState_Y1(TCoord aValue) = 0;
  virtual void SetState_X2(TCoord aValue) = 0;
  virtual void SetState_Y2(TCoord aValue) = 0;
  virtual void SetState_Width(TCoord aValue) = 0;
  /// The dimension object the track is drawn for; empty for an ordinary track.
  virtual std::shared_ptr<IPCB_Primitive> Dimension() = 0;
};

/// An arc running counter-clockwise from the start angle to the end angle. Equal start and end
/// angles make an arc of zero sweep (a point), not a full circle; a full circle runs 360 degrees.
class IPCB_Arc : public virtual IPCB_Primitive
{
public:
  virtual TCoord GetState_CenterX() = 0;
  virtual TCoord GetState_CenterY() = 0;
  virtual TCoord GetState_Radius() = 0;
  virtual TCoord GetState_LineWidth() = 0;
  virtual double GetState_StartAngle() = 0;
  virtual double GetState_EndAngle() = 0;
  virtual void SetState_CenterX(TCoord aValue) = 0;
  virtual void SetState_CenterY(TCoord aValue) = 0;
  virtual void SetState_Radius(TCoord aValue) = 0;
  virtual void SetState_LineWidth(TCoord aValue) = 0;
  virtual void SetState_StartAngle(double aValue) = 0;
  virtual void SetState_EndAngle(double aValue) = 0;
  /// End points, rounded half to even.
  virtual TCoord GetState_StartX() = 0;
  virtual TCoord GetState_StartY() = 0;
  virtual TCoord GetState_EndX() = 0;
  virtual TCoord GetState_EndY() = 0;
  /// The dimension object the arc is drawn for; empty for an ordinary arc.
  virtual std::shared_ptr<IPCB_Primitive> Dimension() = 0;
};

/// Copper connection values shared by pads and vias.
class IPCB_PlaneConnection : public virtual IPCB_Primitive
{
public:
  /// How the object meets the internal plane with classic number aLayer; direct for other layers.
  virtual TPlaneConnectionStyle PlaneConnectionStyleForLayer(TV6_Layer aLayer) = 0;
  virtual TCoord GetState_PowerPlaneClearance() = 0;
  virtual TCoord GetState_PowerPlaneReliefExpansion() = 0;
  virtual TCoord GetState_ReliefAirGap() = 0;
  virtual TCoord GetState_ReliefConductorWidth() = 0;
  virtual int GetState_ReliefEntries() = 0;
};

/// A pad: a pad stack (top, mid and bottom sizes and shapes) with an optional hole.
class IPCB_Pad : public virtual IPCB_PlaneConnection
{
public:
  virtual std::string GetState_Name() = 0;
  virtual void SetState_Name(const std::string& aName) = 0;
  virtual TCoord GetState_XLocation() = 0;
  virtual TCoord GetState_YLocation() = 0;
  virtual void SetState_XLocation(TCoord aValue) = 0;
  virtual void SetState_YLocation(TCoord aValue) = 0;
  virtual TCoord GetState_TopXSize() = 0;
  virtual TCoord GetState_TopYSize() = 0;
  virtual TShape GetState_TopShape() = 0;
  /// The sizes of the bottom of the pad stack.
  virtual TCoord GetState_BotXSize() = 0;
  virtual TCoord GetState_BotYSize() = 0;
  virtual void SetState_TopXSize(TCoord aValue) = 0;
  virtual void SetState_TopYSize(TCoord aValue) = 0;
  virtual void SetState_TopShape(TShape aShape) = 0;
  /// The shapes of the pad stack's mid layers and bottom layer.
  virtual void SetState_MidShape(TShape aShape) = 0;
  virtual void SetState_BotShape(TShape aShape) = 0;
  /// Stack size on a layer identifier: top sizes on the top layer, bottom sizes on the bottom
  /// layer, mid sizes on mid layers and planes; 0 on a layer the pad has no copper on.
  virtual TCoord GetState_XStackSizeOnLayer(TV7_Layer aLayer) = 0;
  virtual TCoord GetState_YStackSizeOnLayer(TV7_Layer aLayer) = 0;
  virtual TShape GetState_StackShapeOnLayer(TV7_Layer aLayer) = 0;
  /// The X and Y sizes on a layer identifier: the stack sizes on that layer.
  virtual TCoord GetState_XSizeOnLayer(TV7_Layer aLayer) = 0;
  virtual TCoord GetState_YSizeOnLayer(TV7_Layer aLayer) = 0;
  /// The shape on a layer identifier: the stack shape on that layer.
  virtual TShape GetState_ShapeOnLayer(TV7_Layer aLayer) = 0;
  /// Offset of the copper's centre from the pad location on a layer identifier, before the pad's
  /// rotation; 0 on a layer the pad has no copper on.
  virtual TCoord GetState_XPadOffsetOnLayer(TV7_Layer aLayer) = 0;
  virtual TCoord GetState_YPadOffsetOnLayer(TV7_Layer aLayer) = 0;
  virtual TCoord GetState_HoleSize() = 0;
  virtual void SetState_HoleSize(TCoord aValue) = 0;
  virtual TExtendedHoleType GetState_HoleType() = 0;
  virtual void SetState_HoleType(TExtendedHoleType aType) = 0;
  /// Slot length of a slot hole.
  virtual TCoord GetState_HoleWidth() = 0;
  virtual void SetState_HoleWidth(TCoord aValue) = 0;
  virtual double GetState_HoleRotation() = 0;
  virtual void SetState_HoleRotation(double aValue) = 0;
  virtual bool GetState_Plated() = 0;
  virtual void SetState_Plated(bool aPlated) = 0;
  virtual double GetState_Rotation() = 0;
  virtual void SetState_Rotation(double aValue) = 0;
};

/// The newer view of a pad, with the corner radius of a rounded-rectangle pad per layer. A pad of
/// an older host does not offer it.
class IPCB_Pad2 : public virtual IPCB_Pad
{
public:
  /// Corner radius on a layer identifier, host units: the top radius on the top layer, the bottom
  /// radius on the bottom layer, the mid radius on mid layers and planes; 0 where the pad has no
  /// copper.
  virtual TCoord GetState_CornerRadiusOnLayer(TV7_Layer aLayer) = 0;
};

/// A via from its start layer to its stop layer.
class IPCB_Via : public virtual IPCB_PlaneConnection
{
public:
  virtual TCoord GetState_XLocation() = 0;
  virtual TCoord GetState_YLocation() = 0;
  virtual void SetState_XLocation(TCoord aValue) = 0;
  virtual void SetState_YLocation(TCoord aValue) = 0;
  virtual TCoord GetState_Size() = 0;
  virtual void SetState_Size(TCoord aValue) = 0;
  virtual TCoord GetState_HoleSize() = 0;
  virtual void SetState_HoleSize(TCoord aValue) = 0;
  /// Copper diameter on a layer identifier: the size on the signal layers from start to stop and
  /// on the multi-layer, and on the internal planes when the via runs from top to bottom; 0
  /// elsewhere.
  virtual TCoord GetState_SizeOnLayer(TV7_Layer aLayer) = 0;
  TCoord GetState_StackSizeOnLayer(TV7_Layer aLayer) { return GetState_SizeOnLayer(aLayer); }
  /// Layer objects of the board's layer stack; empty while the via is on no board.
  virtual std::shared_ptr<IPCB_LayerObject> StartLayer() = 0;
  virtual std::shared_ptr<IPCB_LayerObject> StopLayer() = 0;
  std::shared_ptr<IPCB_LayerObject> GetState_StartLayer() { return StartLayer(); }
  std::shared_ptr<IPCB_LayerObject> GetState_StopLayer() { return StopLayer(); }
  /// Start and stop layers as identifiers.
  virtual TV7_Layer GetState_LowLayer() = 0;
  virtual TV7_Layer GetState_HighLayer() = 0;
  virtual void SetState_LowLayer(TV7_Layer aLayer) = 0;
  virtual void SetState_HighLayer(TV7_Layer aLayer) = 0;
};

/// A text in the stroke font or a TrueType font.
class IPCB_Text : public virtual IPCB_Primitive
{
public:
  virtual std::string GetState_Text() = 0;
  virtual void SetState_Text(const std::string& aText) = 0;
  virtual TCoord GetState_XLocation() = 0;
  virtual TCoord GetState_YLocation() = 0;
  virtual void SetState_XLocation(TCoord aValue) = 0;
  virtual void SetState_YLocation(TCoord aValue) = 0;
  /// Character height.
  virtual TCoord GetState_Size() = 0;
  virtual void SetState_Size(TCoord aValue) = 0;
  /// Stroke width.
  virtual TCoord GetState_Width() = 0;
  virtual void SetState_Width(TCoord aValue) = 0;
  virtual double GetState_Rotation() = 0;
  virtual void SetState_Rotation(double aValue) = 0;
  virtual int GetState_FontID() = 0;
  virtual void SetState_FontID(int aValue) = 0;
  virtual bool GetState_Mirror() = 0;
  virtual void SetState_Mirror(bool aValue) = 0;
  virtual bool GetState_UseTTFonts() = 0;
  virtual void SetState_UseTTFonts(bool aValue) = 0;
  virtual bool GetState_Bold() = 0;
  virtual void SetState_Bold(bool aValue) = 0;
  virtual bool GetState_Italic() = 0;
  virtual void SetState_Italic(bool aValue) = 0;
  virtual bool GetState_Inverted() = 0;
  virtual void SetState_Inverted(bool aValue) = 0;
  virtual TCoord GetState_InvertedTTTextBorder() = 0;
  virtual void SetState_InvertedTTTextBorder(TCoord aValue) = 0;
  virtual std::string GetState_FontName() = 0;
  virtual void SetState_FontName(const std::string& aValue) = 0;
  /// Extent of a TrueType text.
  virtual TCoord GetState_TTFTextWidth() = 0;
  virtual TCoord GetState_TTFTextHeight() = 0;
  /// The designator or comment text of a component.
  virtual bool IsDesignator() = 0;
  virtual bool IsComment() = 0;
  /// The text as strokes of the stroke font (none for an empty or blank text).
  virtual std::shared_ptr<IPCB_StrokeArray> ConvertToStrokeArray() = 0;
  /// The outline of a TrueType text as contours (absolute host units); empty when the host has
  /// none for the text.
  virtual std::shared_ptr<IPCB_GeometricPolygon> GetTrueTypeTextOutlineGeometricPolygon() = 0;
};

/// A filled rectangle between two corners, turned by its rotation about its location (the first
/// corner).
class IPCB_Fill : public virtual IPCB_Primitive
{
public:
  virtual TCoord GetState_X1Location() = 0;
  virtual TCoord GetState_Y1Location() = 0;
  virtual TCoord GetState_X2Location() = 0;
  virtual TCoord GetState_Y2Location() = 0;
  virtual void SetState_X1Location(TCoord aValue) = 0;
  virtual void SetState_Y1Location(TCoord aValue) = 0;
  virtual void SetState_X2Location(TCoord aValue) = 0;
  virtual void SetState_Y2Location(TCoord aValue) = 0;
  /// The location is the first corner; moving it moves the whole fill.
  virtual TCoord GetState_XLocation() = 0;
  virtual TCoord GetState_YLocation() = 0;
  virtual void SetState_XLocation(TCoord aValue) = 0;
  virtual void SetState_YLocation(TCoord aValue) = 0;
  virtual double GetState_Rotation() = 0;
  virtual void SetState_Rotation(double aValue) = 0;
};

class IPCB_GroupIterator;

/// A placed footprint: its designator and comment texts and its own primitives (children).
class IPCB_Component : public virtual IPCB_Primitive
{
public:
  /// The designator text (never empty for a component from the host).
  virtual std::shared_ptr<IPCB_Text> Name() = 0;
  virtual std::shared_ptr<IPCB_Text> Comment() = 0;
  virtual bool GetState_NameOn() = 0;
  virtual void SetState_NameOn(bool aValue) = 0;
  virtual bool GetState_CommentOn() = 0;
  virtual void SetState_CommentOn(bool aValue) = 0;
  /// Footprint name.
  virtual std::string GetState_Pattern() = 0;
  virtual void SetState_Pattern(const std::string& aValue) = 0;
  virtual TComponentKind GetState_ComponentKind() = 0;
  virtual void SetState_ComponentKind(TComponentKind aValue) = 0;
  /// Moving or turning a component moves or turns its children with it.
  virtual TCoord GetState_XLocation() = 0;
  virtual TCoord GetState_YLocation() = 0;
  virtual void SetState_XLocation(TCoord aValue) = 0;
  virtual void SetState_YLocation(TCoord aValue) = 0;
  virtual double GetState_Rotation() = 0;
  virtual void SetState_Rotation(double aValue) = 0;
  virtual TCoord GetState_Height() = 0;
  virtual void SetState_Height(TCoord aValue) = 0;
  /// The library reference and unique id of the schematic part the component came from.
  virtual std::string GetState_SourceLibReference() = 0;
  virtual std::string GetState_SourceUniqueId() = 0;
  /// The description of the schematic part the component came from.
  virtual std::string GetState_SourceDescription() = 0;
  /// The component's default 3D model text (a file name, optionally "|" and a configuration).
  virtual std::string GetState_DefaultPCB3DModel() = 0;
  virtual void SetState_DefaultPCB3DModel(const std::string& aValue) = 0;
  /// Moves the component to the other side: the top and bottom signal layers and the top and
  /// bottom overlays swap (for the component and its children), every child is mirrored about the
  /// component's location, texts toggle their mirror flag; the rotation value stays.
  virtual void FlipComponent() = 0;
  /// Makes the primitive one of the component's children; when the component is on a board the
  /// primitive becomes a board object too.
  virtual void AddPCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) = 0;
  virtual void RemovePCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) = 0;
  /// An iterator over the children; hand it back with GroupIterator_Destroy.
  virtual std::shared_ptr<IPCB_GroupIterator> GroupIterator_Create() = 0;
  virtual void GroupIterator_Destroy(const std::shared_ptr<IPCB_GroupIterator>& aIterator) = 0;
};
