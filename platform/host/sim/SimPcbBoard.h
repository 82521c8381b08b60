// The substitute PCB editor's board: layer stack, board shape, spatial index and the board's
// ordered objects.
#pragma once

#include "platform/host/Pcb.h"
#include "platform/host/sim/SimContext.h"
#include "platform/host/sim/SimPcbPrimitives.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TSimServerDocument;

/// Copper thickness of a layer that no stack-up gives one (1.4 mil).
inline constexpr TCoord cSimDefaultCopperThickness = 14000;

class TSimDielectricLayer;

/// What the layers of a board call after an edit (the board marks its document modified); shared by
/// the board's stack and all its layers, empty until the board hands its stack out for editing.
using TSimLayerEditHook = std::shared_ptr<std::function<void()>>;

/// One layer of a board. Copper layers answer the newer interface too: their copper thickness and
/// the dielectric below them, which the board's stack-up sets.
class TSimLayerObject : public virtual IPCB_LayerObject_V7
{
public:
  TSimLayerObject(TV7_Layer aId, std::string aName, bool aInStack)
      : Id(aId), Name(std::move(aName)), InStack(aInStack)
  {
  }
  std::string GetState_LayerName() override { return Name; }
  TV7_Layer V7_LayerID() override { return Id; }
  TV6_Layer V6_LayerID() override { return V7LayerToV6Layer(Id); }
  bool IsInLayerStack() override { return InStack; }
  TCoord GetState_CopperThickness() override { return CopperThickness; }
  /// Fault hook "IPCB_LayerObject_V7.Dielectric".
  std::shared_ptr<IPCB_DielectricObject> Dielectric() override;
  void SetState_LayerName(const std::string& aName) override;
  void SetState_CopperThickness(TCoord aValue) override;

  TV7_Layer Id;
  std::string Name;
  bool InStack;
  bool Displayed = true;
  TCoord CopperThickness = cSimDefaultCopperThickness;
  std::shared_ptr<TSimDielectricLayer> DielectricBelow;
  /// Set when the board hands its stack out, so that reads can fail on request.
  TSimContextPtr Ctx;
  TSimLayerEditHook EditHook;

protected:
  void Edited();
};

class TSimMechanicalLayer : public TSimLayerObject, public IPCB_MechanicalLayer
{
public:
  TSimMechanicalLayer(TV7_Layer aId, std::string aName, bool aEnabled)
      : TSimLayerObject(aId, std::move(aName), false), Enabled(aEnabled)
  {
  }
  bool GetState_MechLayerEnabled() override { return Enabled; }
  bool Enabled;
};

/// Default dielectric of a board without a stack-up of its own: a 59.2 mil FR-4 core.
inline constexpr TCoord cSimDefaultCoreHeight = 592000;
inline constexpr double cSimDefaultCoreConstant = 4.8;
/// Default solder mask: 0.4 mil, constant 3.5, not shown.
inline constexpr TCoord cSimDefaultMaskHeight = 4000;
inline constexpr double cSimDefaultMaskConstant = 3.5;

/// A dielectric layer (Dielectric n) and its values. Every read is a fault hook
/// ("IPCB_DielectricObject.GetState_DielectricHeight" ...; the name: ".GetState_LayerName").
class TSimDielectricLayer : public TSimLayerObject, public virtual IPCB_DielectricObject
{
public:
  TSimDielectricLayer(TV7_Layer aId, std::string aName)
      : TSimLayerObject(aId, std::move(aName), false)
  {
  }
  std::string GetState_LayerName() override;
  TCoord GetState_DielectricHeight() override;
  double GetState_DielectricConstant() override;
  std::string GetState_DielectricMaterial() override;
  TDielectricType GetState_DielectricType() override;
  void SetState_DielectricHeight(TCoord aValue) override;
  void SetState_DielectricConstant(double aValue) override;
  void SetState_DielectricMaterial(const std::string& aValue) override;
  void SetState_DielectricType(TDielectricType aValue) override;

  TCoord Height = cSimDefaultCoreHeight;
  double Constant = cSimDefaultCoreConstant;
  std::string Material = "FR-4";
  TDielectricType Type = eCore;

protected:
  void Hit(const std::string& aCall);
};

/// The top or bottom solder layer, standing for the solder mask's dielectric.
class TSimSolderMaskLayer : public TSimDielectricLayer, public IPCB_SolderMaskLayer
{
public:
  TSimSolderMaskLayer(TV7_Layer aId, std::string aName);
  bool GetState_ShowDielectric() override { return ShowDielectric; }
  bool ShowDielectric = false;
};

/// The default name of a layer ("Top Layer", "Mid-Layer 1", "Mechanical 13" ...).
std::string DefaultLayerName(TV7_Layer aLayer);

/// The classic walk over copper layers in physical order, shared by the board's stack and its
/// sub-stacks.
class TSimCopperOrder : public virtual IPCB_LayerStack
{
public:
  std::string GetState_Name() override { return Name; }
  std::string ID() override;
  bool GetState_IsFlex() override;
  std::shared_ptr<IPCB_LayerObject> First(TLayerClassID aClass) override;
  std::shared_ptr<IPCB_LayerObject> Next(TLayerClassID aClass,
                                         const std::shared_ptr<IPCB_LayerObject>& aLayer) override;
  /// The copper layers and planes from the top down.
  virtual std::vector<std::shared_ptr<TSimLayerObject>> Copper() const = 0;

  std::string Name;
  std::string Id;
  bool IsFlex = false;
  TSimContextPtr Ctx;

protected:
  /// Run before a walk (the board's stack makes its default dielectrics here).
  virtual void PrepareFirst() {}
  std::shared_ptr<TSimLayerObject> After(const std::shared_ptr<IHostInterface>& aLayer,
                                         bool& aFound) const;
};

/// The board's layers, in identifier order, and its stack-up. The copper order is the stack-up's
/// when one was given (a board file's "stackup", or a test setting Order); otherwise the layers in
/// the stack, top, mid layers, planes, bottom, with a default dielectric below each but the last.
/// Editing works on a stack-up of its own: the first edit (or FetchLayerStackV7) takes the copper
/// order and its dielectrics over as the stack-up, and gives every copper layer of it a dielectric
/// of its own (the last one a dielectric of type none), as the host has one for every layer.
class TSimLayerStack : public TSimCopperOrder, public IPCB_LayerStack_V7
{
public:
  /// The layers of a new board: every classic layer 1 to 82; top and bottom in the stack;
  /// mechanical layer 1 enabled.
  TSimLayerStack();
  std::shared_ptr<IPCB_LayerObject> LayerObject_1(TV7_Layer aLayer) override;
  std::shared_ptr<IPCB_LayerObject> LayerObject(TV6_Layer aLayer) override;

  std::shared_ptr<IPCB_LayerObject_V7> FirstLayer() override;
  std::shared_ptr<IPCB_LayerObject_V7>
  NextLayer(const std::shared_ptr<IPCB_LayerObject_V7>& aLayer) override;
  bool GetState_ShowTopDielectric() override;
  bool GetState_ShowBotDielectric() override;
  std::shared_ptr<IPCB_DielectricObject> DielectricTop() override;
  std::shared_ptr<IPCB_DielectricObject> DielectricBottom() override;
  void SetState_LayerStackStyle(TLayerStackStyle aStyle) override;
  void SetState_ShowTopDielectric(bool aShow) override;
  void SetState_ShowBotDielectric(bool aShow) override;
  /// A layer that is not in the stack-up is left alone.
  void RemoveFromStack(const std::shared_ptr<IPCB_LayerObject>& aLayer) override;
  /// A layer already in the stack-up moves; nothing when aReference is not in it or aLayer is no
  /// copper layer of the board.
  void InsertInStackBelow(const std::shared_ptr<IPCB_LayerObject>& aReference,
                          const std::shared_ptr<IPCB_LayerObject_V7>& aLayer) override;
  /// The mid layer of the lowest number not in the stack-up, with a dielectric of its own.
  std::shared_ptr<IPCB_LayerObject_V7> FirstAvailableSignalLayer() override;
  std::shared_ptr<IPCB_LayerObject_V7> LastLayer() override;

  std::vector<std::shared_ptr<TSimLayerObject>> Copper() const override;
  /// The layer of that identifier, made with its default name when the board has none yet
  /// (mechanical layers as TSimMechanicalLayer, dielectrics as TSimDielectricLayer, the solder
  /// layers as TSimSolderMaskLayer); nullptr for identifier 0 or an unknown kind.
  std::shared_ptr<TSimLayerObject> Ensure(TV7_Layer aLayer);
  std::shared_ptr<TSimLayerObject> Find(TV7_Layer aLayer) const;
  std::shared_ptr<TSimSolderMaskLayer> Mask(bool aTop) const;
  /// Hands the context to every layer (fault hooks).
  void Attach(const TSimContextPtr& aCtx);

  /// Without a stack-up of its own: gives every copper layer but the last a default core.
  void PrepareDefault();
  /// Makes the stack-up explicit for editing (see the class comment).
  void PrepareForEditing();

  std::map<TV7_Layer, std::shared_ptr<TSimLayerObject>> Layers;
  /// The stack-up's copper order; used when Explicit.
  std::vector<std::shared_ptr<TSimLayerObject>> Order;
  bool Explicit = false;
  /// The default cores (Dielectric 1 ...), not among the board's layers.
  std::vector<std::shared_ptr<TSimDielectricLayer>> DefaultDielectrics;
  /// The style set through the newer interface (a board file's "stackup.style").
  TLayerStackStyle Style = eLayerStack_Pairs;
  TSimLayerEditHook EditHook = std::make_shared<std::function<void()>>();

protected:
  void PrepareFirst() override { PrepareDefault(); }

private:
  void Edited();
  /// A new dielectric layer of the lowest free number.
  std::shared_ptr<TSimDielectricLayer> NewDielectric();
  std::shared_ptr<TSimLayerObject> InOrder(const std::shared_ptr<IHostInterface>& aLayer) const;
};

/// One sub-stack of a master stack: its own copper layer objects (the board's layers by identifier
/// and name, with their own copper thickness and dielectric); other lookups go to the board.
class TSimSubStack : public TSimCopperOrder
{
public:
  std::shared_ptr<IPCB_LayerObject> LayerObject_1(TV7_Layer aLayer) override;
  std::shared_ptr<IPCB_LayerObject> LayerObject(TV6_Layer aLayer) override;
  std::vector<std::shared_ptr<TSimLayerObject>> Copper() const override { return Layers; }

  std::vector<std::shared_ptr<TSimLayerObject>> Layers;
  std::weak_ptr<TSimLayerStack> Board;
};

/// The master stack of a rigid-flex board.
class TSimMasterLayerStack : public IPCB_MasterLayerStack
{
public:
  int SubstackCount() override { return static_cast<int>(Substacks_.size()); }
  std::shared_ptr<IPCB_LayerStack> Substacks(int aIndex) override;
  TLayerStackStyle GetState_LayerStackStyle() override { return Style; }
  int Count() override { return CountValue; }
  std::string ID() override { return Id; }

  std::vector<std::shared_ptr<TSimSubStack>> Substacks_;
  TLayerStackStyle Style = eLayerStack_Pairs;
  int CountValue = 1;
  std::string Id;
};

/// The board shape. Changes are logged as "outline" events.
class TSimBoardOutline : public IPCB_BoardOutline
{
public:
  explicit TSimBoardOutline(TSimContextPtr aCtx) : Ctx(std::move(aCtx)) {}
  int GetState_PointCount() override { return PointCount; }
  void SetState_PointCount(int aCount) override;
  TPolySegment GetState_Segments(int aIndex) override;
  void SetState_Segments(int aIndex, const TPolySegment& aSegment) override;
  void Invalidate() override { Log("Invalidate"); }
  void Rebuild() override { Log("Rebuild"); }
  void Validate() override { Log("Validate"); }
  void BeginModify() override { Log("BeginModify"); }
  void EndModify() override { Log("EndModify"); }
  TCoord GetState_TrackSize() override { return TrackSize; }
  void SetState_TrackSize(TCoord aValue) override;

  /// Segments 0 to n with segment n a line back to the first vertex.
  void SetVertices(const std::vector<TPolySegment>& aSegments);

  TSimContextPtr Ctx;
  std::string BoardName;
  int PointCount = 0;
  /// PointCount + 1 records once a count was set.
  std::vector<TPolySegment> Segments;
  TCoord TrackSize = 0;

private:
  void Log(const std::string& aCall, const std::string& aDetail = "");
};

/// A uniform grid over the board: each object is filed in the cells its bounding rectangle
/// covers; objects covering many cells are kept in one list that every query scans. Objects are
/// known by their place in the board's table (TSimPrimitive::Slot): the board clears the index
/// when it renumbers them.
class TSimSpatialIndex
{
public:
  void Insert(TSimPrimitive* aObject);
  void Remove(TSimPrimitive* aObject);
  void Update(TSimPrimitive* aObject);
  /// Candidates whose filed rectangle meets the area (edges included), each once, any order.
  void Query(const TCoordRect& aArea, std::vector<TSimPrimitive*>& aResult);
  void Clear();

private:
  /// Cell edge in host units (about 100 mil).
  static constexpr int64_t cCellSize = 1 << 20;
  /// Objects covering more cells than this go to the large list.
  static constexpr int64_t cMaxCellsPerObject = 64;
  static int64_t Cell(TCoord aValue);
  static uint64_t Key(int64_t aX, int64_t aY);
  /// What the index keeps of an object, by the object's place in its board's table.
  struct TFiled
  {
    TCoordRect Rect{};  // the rectangle it is filed under
    uint64_t Stamp = 0; // last query that met it
    bool Indexed = false;
  };
  TFiled& Filed(const TSimPrimitive* aObject);
  std::vector<TFiled> FFiled;
  std::unordered_map<uint64_t, std::vector<TSimPrimitive*>> FCells;
  std::vector<TSimPrimitive*> FLarge;
  uint64_t FStamp = 0;
};

/// True when two normalised rectangles meet (touching edges count).
bool RectsMeet(const TCoordRect& aA, const TCoordRect& aB);
/// The rectangle with left <= right and bottom <= top.
TCoordRect NormalizeRect(const TCoordRect& aRect);

/// A board. Ctx may be null (a board built alone by a test): then nothing is logged.
class TSimBoard : public IPCB_Board, public std::enable_shared_from_this<TSimBoard>
{
public:
  explicit TSimBoard(std::string aFileName, TSimContextPtr aCtx = nullptr);
  /// Objects that outlive the board (kept by a caller) no longer name it.
  ~TSimBoard() override;
  /// The file name of the board's document when it has one (it follows renames), else FileName.
  std::string GetState_FileName() override;
  TCoord GetState_XOrigin() override { return XOrigin; }
  TCoord GetState_YOrigin() override { return YOrigin; }
  void SetState_XOrigin(TCoord aValue) override;
  void SetState_YOrigin(TCoord aValue) override;
  TCoord GetState_XCursor() override { return XCursor; }
  TCoord GetState_YCursor() override { return YCursor; }
  TUnit GetState_DisplayUnit() override { return DisplayUnit; }
  bool GetState_LayerIsDisplayed(TV7_Layer aLayer) override;
  void SetState_LayerIsDisplayed(TV7_Layer aLayer, bool aShown) override;
  TV7_Layer GetState_CurrentLayerV7() override { return CurrentLayer; }
  /// Logged as "view-update" with the file name.
  void ViewManager_FullUpdate() override { Log("view-update", {GetState_FileName()}); }
  /// Any layer the board has becomes current (logged "layer-current"); others are ignored.
  void SetState_CurrentLayerV7(TV7_Layer aLayer) override;
  double GetState_SnapGridSize() override { return SnapGridSize; }
  /// Logged "snap-grid".
  void SetState_SnapGridSize(double aValue) override;
  std::shared_ptr<IPCB_LayerStack> GetLayerStack() override;
  std::shared_ptr<IPCB_LayerStack_V7> GetLayerStackV7() override;
  /// Fault hook "IPCB_Board.FetchLayerStackV7"; the stack made ready for editing, its edits marking
  /// the board's document modified.
  std::shared_ptr<IPCB_LayerStack_V7> FetchLayerStackV7() override;
  std::shared_ptr<IPCB_MasterLayerStack> GetMasterLayerStack() override;
  bool GetState_ViewConfigIs3D() override { return ViewConfigIs3D; }
  /// Fault hook "IPCB_Board.GetState_ViewConfigAsString"; false when the name is empty.
  bool GetState_ViewConfigAsString(std::string& aName, std::string& aData) override;
  /// The layer's name in the layer stack, as GetLayerName gives it for the layer's classic number.
  std::string GetLayerDisplayName(TV7_Layer aLayer) override;
  std::shared_ptr<IPCB_BoardOutline> GetBoardOutline() override;
  void UpdateBoardOutline() override;
  void AddPCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) override;
  void RemovePCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) override;
  void DispatchMessage(const std::shared_ptr<IHostInterface>& aSource,
                       const std::shared_ptr<IHostInterface>& aDestination, int aMessageID,
                       const std::shared_ptr<IHostInterface>& aMessageData) override;
  std::shared_ptr<IPCB_BoardIterator> NewBoardIterator() override;
  void FreeBoardIterator(const std::shared_ptr<IPCB_BoardIterator>& aIterator) override;
  std::shared_ptr<IPCB_SpatialIterator> NewSpatialIterator() override;
  void FreeSpatialIterator(const std::shared_ptr<IPCB_SpatialIterator>& aIterator) override;

  // ---- builders (add to the board at once)
  /// Adds a stand-in object of aKind with a fixed bounding rectangle on the top layer.
  std::shared_ptr<TSimPrimitive> addPrimitive(TObjectId aKind, TCoordRect aRect);
  std::shared_ptr<TSimTrack> addTrack(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2, TCoord aWidth,
                                      TV7_Layer aLayer = TopLayerV7());
  std::shared_ptr<TSimArc> addArc(TCoord aXC, TCoord aYC, TCoord aRadius, double aStart,
                                  double aEnd, TCoord aWidth, TV7_Layer aLayer = TopLayerV7());
  std::shared_ptr<TSimPad> addPad(const std::string& aName, TCoord aX, TCoord aY, TCoord aXSize,
                                  TCoord aYSize, TCoord aHoleSize,
                                  TV7_Layer aLayer = MultiLayerV7());
  std::shared_ptr<TSimVia> addVia(TCoord aX, TCoord aY, TCoord aSize, TCoord aHoleSize,
                                  TV7_Layer aLow = TopLayerV7(), TV7_Layer aHigh = BottomLayerV7());
  std::shared_ptr<TSimText> addText(const std::string& aText, TCoord aX, TCoord aY, TCoord aSize,
                                    TV7_Layer aLayer = V6LayerToV7Layer(eV6_TopOverlay));
  std::shared_ptr<TSimFill> addFill(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2,
                                    TV7_Layer aLayer = TopLayerV7());
  /// A component at (aX, aY) with designator and footprint; add children with its AddPCBObject.
  std::shared_ptr<TSimComponent> addComponent(const std::string& aDesignator,
                                              const std::string& aPattern, TCoord aX, TCoord aY,
                                              TV7_Layer aLayer = TopLayerV7());
  /// The net of that name (any letter case), made when the board has none.
  std::shared_ptr<TSimNet> addNet(const std::string& aName);
  std::shared_ptr<TSimNet> FindNet(const std::string& aName) const;

  // ---- state
  /// Objects on the board in board order (no gaps).
  std::vector<std::shared_ptr<TSimPrimitive>> Objects() const;
  int ObjectCount() const { return FLiveCount; }
  /// Objects whose bounding rectangle meets the area, in board order (what the spatial iterator
  /// walks). Boards of cIndexedBoardSize objects or more answer from the spatial index, made by
  /// the first such query and from then on following every SetState_ call; smaller boards scan.
  std::vector<std::shared_ptr<TSimPrimitive>> ObjectsInArea(const TCoordRect& aArea);
  static constexpr int cIndexedBoardSize = 256;
  /// Iterators made and not handed back (board, spatial and group iterators of its components).
  int LiveIterators() const { return IteratorsMade - IteratorsFreed; }
  /// Called by an object whose bounding rectangle may have changed.
  void ObjectChanged(TSimPrimitive* aObject);
  /// Marks the board's document modified (the host does so on every edit).
  void MarkModified();
  /// The layers that "PCB:SetCurrentLayer" Next steps through, in order: the signal layers of the
  /// layer stack (top, mid layers, bottom), its internal planes, then the displayed overlays,
  /// pastes and solder masks, mechanical layers, drill guide, keep-out, drill drawing and
  /// multi-layer.
  std::vector<TV7_Layer> LayerCycle() const;
  /// Makes the layer after the current one in LayerCycle current, wrapping round to the first.
  void StepCurrentLayer();
  /// The PCB editor's repour mode; eNeverRepour without an editor.
  TPolygonRepourMode RepourMode() const;
  /// Log an event when the board has a context.
  void Log(const std::string& aKind, std::vector<std::string> aFields);
  void Hit(const std::string& aCall);

  TSimContextPtr Ctx;
  std::string FileName;
  TCoord XOrigin = 0, YOrigin = 0;
  TCoord XCursor = 0, YCursor = 0;
  TUnit DisplayUnit = eImperial;
  TV7_Layer CurrentLayer = TopLayerV7();
  /// A new board snaps to 5 mil.
  double SnapGridSize = 50000;
  std::shared_ptr<TSimLayerStack> LayerStack;
  /// The master stack of a rigid-flex board (a board file's "stackup.master"); empty otherwise.
  std::shared_ptr<TSimMasterLayerStack> MasterStack;
  /// The current view configuration (a board file's "viewConfig").
  bool ViewConfigIs3D = false;
  std::string ViewConfigName;
  std::string ViewConfigData;
  /// The project data a board file may carry (its project's variants and schematic parts), put
  /// into the focused project when the file opens and written back with the board.
  struct TProjectVariant
  {
    std::string Description;
    std::vector<std::string> NotFitted; ///< physical designators
  };
  struct TProjectPart
  {
    std::string Designator;
    std::string UniqueId; ///< the unique id name its board component's source unique id ends in
    std::vector<std::pair<std::string, std::string>> Parameters;
  };
  std::vector<TProjectVariant> ProjectVariants;
  std::vector<TProjectPart> ProjectParts;
  std::shared_ptr<TSimBoardOutline> Outline;
  std::vector<std::shared_ptr<TSimNet>> Nets;
  std::weak_ptr<TSimServerDocument> Document;
  /// Where the board was loaded from and is saved to (empty: never saved).
  std::string SourcePath;
  /// The units the board file states ("mil" or "mm"); kept for saving.
  std::string FileUnits = "mil";
  int IteratorsMade = 0, IteratorsFreed = 0;

private:
  void Insert(const std::shared_ptr<TSimPrimitive>& aObject);
  void Erase(TSimPrimitive* aObject);
  void Compact();

  /// Object table in board order; removed objects leave nullptr until the table is compacted.
  std::vector<std::shared_ptr<TSimPrimitive>> FSlots;
  int FLiveCount = 0;
  /// Objects taken off the board that someone still held then: they keep naming the board
  /// (Board()) until it goes, which clears their link. Pruned as it grows.
  std::vector<std::weak_ptr<TSimPrimitive>> FLeft;
  size_t FLeftPruneAt = 64;
  TSimSpatialIndex FIndex;
  /// False until a query needed the index: a board nobody searches keeps none.
  bool FIndexBuilt = false;
};
