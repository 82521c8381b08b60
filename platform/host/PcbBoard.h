// The PCB editor's board: layer stack, board shape, iterators, the board itself, and the PCB
// server with its object factory, edit bracket and options.
#pragma once

#include "platform/host/HostTypes.h"
#include "platform/host/PcbLayerStack.h"
#include "platform/host/PcbLayers.h"
#include "platform/host/PcbPrimitives.h"

#include <memory>
#include <string>

// ---- board shape

enum TPolySegmentType
{
  ePolySegmentLine = 0,
  ePolySegmentArc = 1
};

/// One vertex of a board shape; an arc segment runs counter-clockwise from Angle1 to Angle2
/// about (cx, cy).
struct TPolySegment
{
  TPolySegmentType Kind = ePolySegmentLine;
  TCoord vx = 0;
  TCoord vy = 0;
  TCoord cx = 0;
  TCoord cy = 0;
  TCoord Radius = 0;
  double Angle1 = 0;
  double Angle2 = 0;
  bool operator==(const TPolySegment&) const = default;
};

/// The board's shape: point count n with segments 0 to n; segment n closes the shape and repeats
/// the first vertex.
class IPCB_BoardOutline : public virtual IHostInterface
{
public:
  virtual int GetState_PointCount() = 0;
  /// Sets n; segments 0 to n stay as they were where they exist, new ones are zero lines.
  virtual void SetState_PointCount(int aCount) = 0;
  /// Segment i for 0 <= i <= n; a zero line segment outside.
  virtual TPolySegment GetState_Segments(int aIndex) = 0;
  /// Writes segment i for 0 <= i <= n; ignored outside.
  virtual void SetState_Segments(int aIndex, const TPolySegment& aSegment) = 0;
  virtual void Invalidate() = 0;
  virtual void Rebuild() = 0;
  virtual void Validate() = 0;
  virtual void BeginModify() = 0;
  virtual void EndModify() = 0;
  /// Width of the tracks the host draws the shape with.
  virtual TCoord GetState_TrackSize() = 0;
  virtual void SetState_TrackSize(TCoord aValue) = 0;
};

// ---- iterators

/// Which objects an iterator yields beside its other filters.
enum TIterationMethod
{
  eProcessAll = 0,
  eProcessFree = 1
};

/// Walks a board's objects in board order (file order, then additions). Without filters it yields
/// every object on every layer.
class IPCB_BoardIterator : public virtual IHostInterface
{
public:
  virtual void AddFilter_ObjectSet(TObjectSet aSet) = 0;
  virtual void AddFilter_LayerSet(const TV6_LayerSet& aSet) = 0;
  virtual void AddFilter_Method(TIterationMethod aMethod) = 0;
  /// The first object; empty when none. Restarts the walk.
  virtual std::shared_ptr<IPCB_Primitive> FirstPCBObject() = 0;
  /// The next object; empty at the end. Objects removed from the board meanwhile are passed over.
  virtual std::shared_ptr<IPCB_Primitive> NextPCBObject() = 0;
};

/// Walks the objects whose bounding rectangle meets an area (edges included), in board order.
class IPCB_SpatialIterator : public virtual IHostInterface
{
public:
  /// The area from (X1, Y1) to (X2, Y2), absolute host units, either corner order.
  virtual void AddFilter_Area(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2) = 0;
  virtual void AddFilter_ObjectSet(TObjectSet aSet) = 0;
  virtual void AddFilter_LayerSet(const TV6_LayerSet& aSet) = 0;
  virtual std::shared_ptr<IPCB_Primitive> FirstPCBObject() = 0;
  virtual std::shared_ptr<IPCB_Primitive> NextPCBObject() = 0;
};

/// Walks a component's children in board order.
class IPCB_GroupIterator : public virtual IHostInterface
{
public:
  virtual void AddFilter_ObjectSet(TObjectSet aSet) = 0;
  virtual void AddFilter_LayerSet(const TV6_LayerSet& aSet) = 0;
  virtual std::shared_ptr<IPCB_Primitive> FirstPCBObject() = 0;
  virtual std::shared_ptr<IPCB_Primitive> NextPCBObject() = 0;
};

// ---- board

/// Board message numbers sent with DispatchMessage.
inline constexpr int cBroadcast_BeginModify = 1;
inline constexpr int cBroadcast_BoardRegisteration = 2;
inline constexpr int cBroadcast_EndModify = 3;
/// Sent about a polygon whose pour settings changed (the host pours it again).
inline constexpr int cBroadcast_Repour = 10;

/// A PCB document's board.
class IPCB_Board : public virtual IHostInterface
{
public:
  virtual std::string GetState_FileName() = 0;
  /// Board origin, absolute host units.
  virtual TCoord GetState_XOrigin() = 0;
  virtual TCoord GetState_YOrigin() = 0;
  virtual void SetState_XOrigin(TCoord aValue) = 0;
  virtual void SetState_YOrigin(TCoord aValue) = 0;
  /// Where the host's cursor stands, absolute host units.
  virtual TCoord GetState_XCursor() = 0;
  virtual TCoord GetState_YCursor() = 0;
  virtual TUnit GetState_DisplayUnit() = 0;
  virtual bool GetState_LayerIsDisplayed(TV7_Layer aLayer) = 0;
  virtual void SetState_LayerIsDisplayed(TV7_Layer aLayer, bool aShown) = 0;
  /// The layer the editor draws on.
  virtual TV7_Layer GetState_CurrentLayerV7() = 0;
  /// Redraws every view of the board.
  virtual void ViewManager_FullUpdate() = 0;
  virtual void SetState_CurrentLayerV7(TV7_Layer aLayer) = 0;
  /// The snap grid, host units.
  virtual double GetState_SnapGridSize() = 0;
  virtual void SetState_SnapGridSize(double aValue) = 0;
  virtual std::shared_ptr<IPCB_LayerStack> GetLayerStack() = 0;
  /// The same stack under the newer interface (physical copper order, dielectrics, solder masks).
  virtual std::shared_ptr<IPCB_LayerStack_V7> GetLayerStackV7() = 0;
  /// The same stack for editing: what is set on it and its layers changes the board's stack-up.
  virtual std::shared_ptr<IPCB_LayerStack_V7> FetchLayerStackV7() = 0;
  /// The master stack of a board with sub-stacks (rigid-flex); may be empty.
  virtual std::shared_ptr<IPCB_MasterLayerStack> GetMasterLayerStack() = 0;
  /// True when the board's current view configuration is a 3D one.
  virtual bool GetState_ViewConfigIs3D() = 0;
  /// The current view configuration's name and its data ("|"-separated NAME=VALUE items); false
  /// when the board has none.
  virtual bool GetState_ViewConfigAsString(std::string& aName, std::string& aData) = 0;
  /// The name the host shows for a layer (captions, reports); empty for a layer the board lacks.
  virtual std::string GetLayerDisplayName(TV7_Layer aLayer) = 0;
  virtual std::shared_ptr<IPCB_BoardOutline> GetBoardOutline() = 0;
  std::shared_ptr<IPCB_BoardOutline> BoardOutline() { return GetBoardOutline(); }
  /// Makes the host take the board shape up after it was written.
  virtual void UpdateBoardOutline() = 0;

  /// Adds a free object (or a component with its children); adding an object twice adds it once.
  virtual void AddPCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) = 0;
  /// Takes an object (a component with its children) off the board.
  virtual void RemovePCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) = 0;
  /// A board message (1 begin modify, 2 registration, 3 end modify, 10 ...) about aSource.
  virtual void DispatchMessage(const std::shared_ptr<IHostInterface>& aSource,
                               const std::shared_ptr<IHostInterface>& aDestination, int aMessageID,
                               const std::shared_ptr<IHostInterface>& aMessageData) = 0;

  virtual std::shared_ptr<IPCB_BoardIterator> NewBoardIterator() = 0;
  virtual void FreeBoardIterator(const std::shared_ptr<IPCB_BoardIterator>& aIterator) = 0;
  virtual std::shared_ptr<IPCB_SpatialIterator> NewSpatialIterator() = 0;
  virtual void FreeSpatialIterator(const std::shared_ptr<IPCB_SpatialIterator>& aIterator) = 0;
};

// ---- server

class IPCB_Rule;
class IPCB_Library;
class IPCB_LibComponent;
/// Rule kinds (defined with the rules).
enum TRuleKind : int;

/// When the editor pours a polygon again after its settings changed.
enum TPolygonRepourMode
{
  eNeverRepour = 0,
  eThresholdRepour = 1,
  eAlwaysRepour = 2
};

/// The PCB editor's options.
class IPCB_SystemOptions : public virtual IHostInterface
{
public:
  virtual bool GetState_DoOnlineDRC() = 0;
  virtual void SetState_DoOnlineDRC(bool aValue) = 0;
  virtual TPolygonRepourMode GetState_PolygonRepour() = 0;
  virtual void SetState_PolygonRepour(TPolygonRepourMode aMode) = 0;
};

/// The PCB server (editor).
class IPCB_ServerInterface : public virtual IHostInterface
{
public:
  /// The board of the focused PCB document; empty when none.
  virtual std::shared_ptr<IPCB_Board> GetCurrentPCBBoard() = 0;
  /// A new object of that kind with the editor's defaults, on no board; empty when the editor
  /// cannot make it.
  virtual std::shared_ptr<IPCB_Primitive> PCBObjectFactory(TObjectId aObjectId,
                                                           TDimensionKind aDimensionKind,
                                                           TObjectCreationMode aCreationMode) = 0;
  /// Opens and closes a batch of edits (they nest).
  virtual void PreProcess() = 0;
  virtual void PostProcess() = 0;
  virtual std::shared_ptr<IPCB_SystemOptions> SystemOptions() = 0;
  /// A new rule of that kind with the editor's defaults, on no board; empty when the editor cannot
  /// make it.
  virtual std::shared_ptr<IPCB_Rule> PCBRuleFactory(TRuleKind aRuleKind) = 0;
  /// The library of the focused PCB library document; empty when none.
  virtual std::shared_ptr<IPCB_Library> GetCurrentPCBLibrary() = 0;
  /// A new footprint in no library; empty when the editor cannot make it.
  virtual std::shared_ptr<IPCB_LibComponent> CreatePCBLibComp() = 0;
};
