// The substitute PCB editor's board: layer stack, board shape, spatial index and the board's
// ordered objects.
#pragma once

#include "platform/host/Pcb.h"
#include "platform/host/sim/SimContext.h"
#include "platform/host/sim/SimPcbPrimitives.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TSimServerDocument;

/// One layer of a board.
class TSimLayerObject : public virtual IPCB_LayerObject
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

  TV7_Layer Id;
  std::string Name;
  bool InStack;
  bool Displayed = true;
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

/// The default name of a layer ("Top Layer", "Mid-Layer 1", "Mechanical 13" ...).
std::string DefaultLayerName(TV7_Layer aLayer);

/// The board's layers, in identifier order.
class TSimLayerStack : public IPCB_LayerStack
{
public:
  /// The layers of a new board: every classic layer 1 to 82; top and bottom in the stack;
  /// mechanical layer 1 enabled.
  TSimLayerStack();
  std::shared_ptr<IPCB_LayerObject> LayerObject_1(TV7_Layer aLayer) override;
  std::shared_ptr<IPCB_LayerObject> LayerObject(TV6_Layer aLayer) override;

  /// The layer of that identifier, made with its default name when the board has none yet
  /// (mechanical layers as TSimMechanicalLayer); nullptr for identifier 0 or an unknown kind.
  std::shared_ptr<TSimLayerObject> Ensure(TV7_Layer aLayer);
  std::shared_ptr<TSimLayerObject> Find(TV7_Layer aLayer) const;

  std::map<TV7_Layer, std::shared_ptr<TSimLayerObject>> Layers;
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
/// covers; objects covering many cells are kept in one list that every query scans.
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
  std::shared_ptr<IPCB_LayerStack> GetLayerStack() override;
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
  /// walks). Boards of cIndexedBoardSize objects or more answer from the spatial index, which
  /// follows every SetState_ call; smaller boards scan.
  std::vector<std::shared_ptr<TSimPrimitive>> ObjectsInArea(const TCoordRect& aArea);
  static constexpr int cIndexedBoardSize = 256;
  /// Iterators made and not handed back (board, spatial and group iterators of its components).
  int LiveIterators() const { return IteratorsMade - IteratorsFreed; }
  /// Called by an object whose bounding rectangle may have changed.
  void ObjectChanged(TSimPrimitive* aObject);
  /// Marks the board's document modified (the host does so on every edit).
  void MarkModified();
  /// Log an event when the board has a context.
  void Log(const std::string& aKind, std::vector<std::string> aFields);
  void Hit(const std::string& aCall);

  TSimContextPtr Ctx;
  std::string FileName;
  TCoord XOrigin = 0, YOrigin = 0;
  TCoord XCursor = 0, YCursor = 0;
  TUnit DisplayUnit = eImperial;
  std::shared_ptr<TSimLayerStack> LayerStack;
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
  uint64_t FNextOrder = 1;
  TSimSpatialIndex FIndex;
};
