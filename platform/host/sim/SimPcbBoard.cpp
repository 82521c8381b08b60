// The substitute PCB editor's board: layers, board shape, spatial index and ordered objects.
#include "platform/host/sim/SimPcbBoard.h"

#include "platform/host/HostError.h"
#include "platform/host/sim/SimDocuments.h"
#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimPcbIterators.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// ---- layers

std::string DefaultLayerName(TV7_Layer aLayer)
{
  // Indexed by the partition minus eV7_TopOverlay, so the names must keep the order of the
  // partitions: entry 0 is the top overlay, entry 5 the bottom solder mask.
  static const char* const cFixed[] = {"Top Overlay",  "Bottom Overlay", "Top Paste",
                                       "Bottom Paste", "Top Solder",     "Bottom Solder"};
  // Indexed in the same way from eV7_DrillDrawing on.
  static const char* const cDisplay[] = {
      "Drill Drawing", "Multi-Layer",    "Connections",    "Background", "DRC Error Markers",
      "Selections",    "Visible Grid 1", "Visible Grid 2", "Pad Holes",  "Via Holes"};
  const uint32_t n = GetLayerPartitionIndex(aLayer);
  switch (const TLayerPartition partition = GetLayerPartition(aLayer))
  {
  case eV7_TopLayer:
    return "Top Layer";
  case eV7_BottomLayer:
    return "Bottom Layer";
  case eMidLayers:
    // The partition index of a mid layer runs one ahead of the number shown: index 2 is "Mid-Layer
    // 1".
    return "Mid-Layer " + IntToStr(n - 1);
  case eInternalPlaneLayers:
    return "Internal Plane " + IntToStr(n);
  case eMechanicalLayers:
    return "Mechanical " + IntToStr(n);
  case eMidDielectricLayers:
    return "Dielectric " + IntToStr(n);
  case eV7_DrillGuide:
    return "Drill Guide";
  case eV7_KeepOutLayer:
    return "Keep-Out Layer";
  case eV7_TopPadMasterPlot:
    return "Top Pad Master";
  case eV7_BottomPadMasterPlot:
    return "Bottom Pad Master";
  case eV7_DRCDetailLayer:
    return "DRC Detail Markers";
  case eV7_NoLayer:
    return "";
  default:
    // Partitions without a case of their own are told apart here: the overlay, paste and solder
    // run uses the first table, the rest the second. A new partition that lies in neither run
    // needs its own case above.
    if (partition >= eV7_TopOverlay && partition <= eV7_BottomSolder)
      return cFixed[partition - eV7_TopOverlay];
    return cDisplay[partition - eV7_DrillDrawing];
  }
}

std::shared_ptr<IPCB_DielectricObject> TSimLayerObject::Dielectric()
{
  // A layer has no context until its stack is attached to one; until then its calls go unreported.
  if (Ctx)
    Ctx->Script.Hit("IPCB_LayerObject_V7.Dielectric");
  return DielectricBelow;
}

void TSimLayerObject::Edited()
{
  // The stack and its layers share one function object through a pointer. The pointer may be
  // missing, and the function stays empty until FetchLayerStackV7 fills it, hence two tests.
  if (EditHook && *EditHook)
    (*EditHook)();
}

void TSimLayerObject::SetState_LayerName(const std::string& aName)
{
  // The value is stored before the hook runs, so the hook finds the layer already changed. The
  // setters below keep this order.
  Name = aName;
  Edited();
}

void TSimLayerObject::SetState_CopperThickness(TCoord aValue)
{
  CopperThickness = aValue;
  Edited();
}

void TSimDielectricLayer::Hit(const std::string& aCall)
{
  // Reports under the interface's name, so the getters pass just their own method name.
  if (Ctx)
    Ctx->Script.Hit("IPCB_DielectricObject." + aCall);
}

std::string TSimDielectricLayer::GetState_LayerName()
{
  Hit("GetState_LayerName");
  return Name;
}

TCoord TSimDielectricLayer::GetState_DielectricHeight()
{
  Hit("GetState_DielectricHeight");
  return Height;
}

double TSimDielectricLayer::GetState_DielectricConstant()
{
  Hit("GetState_DielectricConstant");
  return Constant;
}

std::string TSimDielectricLayer::GetState_DielectricMaterial()
{
  Hit("GetState_DielectricMaterial");
  return Material;
}

TDielectricType TSimDielectricLayer::GetState_DielectricType()
{
  Hit("GetState_DielectricType");
  return Type;
}

void TSimDielectricLayer::SetState_DielectricHeight(TCoord aValue)
{
  // Unlike the getters, the setters do not report to the script; they only run the edit hook.
  Height = aValue;
  Edited();
}

void TSimDielectricLayer::SetState_DielectricConstant(double aValue)
{
  Constant = aValue;
  Edited();
}

void TSimDielectricLayer::SetState_DielectricMaterial(const std::string& aValue)
{
  Material = aValue;
  Edited();
}

void TSimDielectricLayer::SetState_DielectricType(TDielectricType aValue)
{
  Type = aValue;
  Edited();
}

TSimSolderMaskLayer::TSimSolderMaskLayer(TV7_Layer aId, std::string aName)
    : TSimDielectricLayer(aId, std::move(aName))
{
  // Replaces the values of an ordinary dielectric with those of a solder mask, which is a surface
  // material and not a core.
  Height = cSimDefaultMaskHeight;
  Constant = cSimDefaultMaskConstant;
  Material = "Solder Resist";
  Type = eSurfaceMaterial;
}

// ---- copper order (classic walk)

std::string TSimCopperOrder::ID()
{
  return Id;
}

bool TSimCopperOrder::GetState_IsFlex()
{
  return IsFlex;
}

std::shared_ptr<TSimLayerObject>
TSimCopperOrder::After(const std::shared_ptr<IHostInterface>& aLayer, bool& aFound) const
{
  // Finds the layer by object identity. A null pointer or a foreign object casts to null and
  // matches no copper layer.
  const auto copper = Copper();
  aFound = false;
  for (size_t i = 0; i < copper.size(); ++i)
    if (copper[i].get() == dynamic_cast<TSimLayerObject*>(aLayer.get()))
    {
      // nullptr alone would not tell the last layer from one that is not in the walk; aFound does.
      aFound = true;
      return i + 1 < copper.size() ? copper[i + 1] : nullptr;
    }
  return nullptr;
}

std::shared_ptr<IPCB_LayerObject> TSimCopperOrder::First(TLayerClassID aClass)
{
  if (Ctx)
    Ctx->Script.Hit("IPCB_LayerStack.First");
  // Runs before the copper list is read, and also when the class asked for gives no layer.
  PrepareFirst();
  const auto copper = Copper();
  if (aClass != eLayerClass_Electrical || copper.empty())
    return nullptr;
  return copper.front();
}

std::shared_ptr<IPCB_LayerObject>
TSimCopperOrder::Next(TLayerClassID aClass, const std::shared_ptr<IPCB_LayerObject>& aLayer)
{
  if (aClass != eLayerClass_Electrical)
    return nullptr;
  // The flag is dropped here: the last layer and an unknown one both end this walk, while
  // NextLayer tells them apart.
  bool found = false;
  return After(aLayer, found);
}

// ---- the board's stack

TSimLayerStack::TSimLayerStack()
{
  Name = "Board Layer Stack";
  // Makes a layer object for each classic layer that has a counterpart; Ensure makes nothing for
  // an id without a layer.
  for (int classic = eV6_TopLayer; classic <= eV6_MaxLayer; ++classic)
    Ensure(V6LayerToV7Layer(classic));
  // Counts on the loop above having made both outer layers. They alone start in the stack, so a
  // new board has two copper layers.
  Layers[TopLayerV7()]->InStack = true;
  Layers[BottomLayerV7()]->InStack = true;
  // Only the first mechanical layer is switched on in a new board; the others stay hidden.
  for (uint32_t n = 1; n <= 16; ++n)
  {
    // The cast holds because Ensure makes a TSimMechanicalLayer for each id of the mechanical
    // partition.
    auto mechanical = std::dynamic_pointer_cast<TSimMechanicalLayer>(Layers[MechanicalLayerV7(n)]);
    mechanical->Enabled = n == 1;
    mechanical->Displayed = n == 1;
  }
}

std::shared_ptr<TSimLayerObject> TSimLayerStack::Find(TV7_Layer aLayer) const
{
  // Looks up without making anything: indexing the map would add an empty entry for an unknown id.
  // Ensure is the way to make a layer.
  auto it = Layers.find(aLayer);
  return it == Layers.end() ? nullptr : it->second;
}

std::shared_ptr<TSimLayerObject> TSimLayerStack::Ensure(TV7_Layer aLayer)
{
  // An existing layer comes back as it is, with its edits and its place in the stack.
  if (auto existing = Find(aLayer))
    return existing;
  const TLayerPartition partition = GetLayerPartition(aLayer);
  if (partition == eV7_NoLayer)
    return nullptr;
  std::shared_ptr<TSimLayerObject> layer;
  if (partition == eMechanicalLayers)
    layer = std::make_shared<TSimMechanicalLayer>(aLayer, DefaultLayerName(aLayer), false);
  else if (partition == eMidDielectricLayers)
    layer = std::make_shared<TSimDielectricLayer>(aLayer, DefaultLayerName(aLayer));
  else if (partition == eV7_TopSolder || partition == eV7_BottomSolder)
    layer = std::make_shared<TSimSolderMaskLayer>(aLayer, DefaultLayerName(aLayer));
  else
    layer = std::make_shared<TSimLayerObject>(aLayer, DefaultLayerName(aLayer), false);
  // A later layer must share the context and hook of the others, or its calls would go unreported
  // and its edits would not mark the board as modified.
  layer->Ctx = Ctx;
  layer->EditHook = EditHook;
  Layers[aLayer] = layer;
  return layer;
}

std::shared_ptr<IPCB_LayerObject> TSimLayerStack::LayerObject_1(TV7_Layer aLayer)
{
  return Find(aLayer);
}

std::shared_ptr<IPCB_LayerObject> TSimLayerStack::LayerObject(TV6_Layer aLayer)
{
  const TV7_Layer id = V6LayerToV7Layer(aLayer);
  // An id of 0 means that the classic layer has no counterpart.
  return id == 0 ? nullptr : Find(id);
}

std::vector<std::shared_ptr<TSimLayerObject>> TSimLayerStack::Copper() const
{
  // Once the stack is explicit, Order alone decides; the InStack marks are then kept to match it.
  if (Explicit)
    return Order;
  // Top, mid layers, planes, bottom: the layers marked as in the stack.
  std::vector<std::shared_ptr<TSimLayerObject>> copper;
  auto rank = [](TV7_Layer aId)
  {
    switch (GetLayerPartition(aId))
    {
    case eV7_TopLayer:
      return 0;
    case eMidLayers:
      return 1;
    case eInternalPlaneLayers:
      return 2;
    case eV7_BottomLayer:
      return 3;
    default:
      return -1;
    }
  };
  // One pass for each rank puts the groups in order: with one mid layer and one plane in the
  // stack, the result is top, mid, plane, bottom. Layers of rank -1 match no pass and stay out.
  for (int group = 0; group <= 3; ++group)
    for (const auto& [id, layer] : Layers)
      if (layer->InStack && rank(id) == group)
        copper.push_back(layer);
  return copper;
}

void TSimLayerStack::PrepareDefault()
{
  // An explicit stack has its own dielectrics, which must not be replaced by default ones.
  if (Explicit)
    return;
  // The default stack: a default core below every copper layer but the last. The cores are kept
  // apart from the board's layers, so that a board file saved again does not gain them.
  const auto copper = Copper();
  for (size_t i = 0; i < copper.size(); ++i)
  {
    // The last copper layer has nothing below it. The link is cleared because the layer may have
    // had a core when the stack was deeper. Four copper layers use three cores.
    if (i + 1 == copper.size())
    {
      copper[i]->DielectricBelow = nullptr;
      break;
    }
    // Cores are made once and used again, so a repeated walk returns the same objects. The core
    // below copper layer i has dielectric number i + 1.
    while (DefaultDielectrics.size() <= i)
    {
      const TV7_Layer id = DielectricLayerV7(static_cast<uint32_t>(DefaultDielectrics.size() + 1));
      DefaultDielectrics.push_back(std::make_shared<TSimDielectricLayer>(id, DefaultLayerName(id)));
    }
    // Attach does not reach the default cores, as they are not in Layers, so they get the context
    // here.
    DefaultDielectrics[i]->Ctx = Ctx;
    copper[i]->DielectricBelow = DefaultDielectrics[i];
  }
}

std::shared_ptr<IPCB_LayerObject_V7> TSimLayerStack::FirstLayer()
{
  if (Ctx)
    Ctx->Script.Hit("IPCB_LayerStack_V7.FirstLayer");
  // The cores must be in place before the first layer is handed out, since the caller reads each
  // layer's dielectric during the walk.
  PrepareDefault();
  const auto copper = Copper();
  return copper.empty() ? nullptr : copper.front();
}

std::shared_ptr<IPCB_LayerObject_V7>
TSimLayerStack::NextLayer(const std::shared_ptr<IPCB_LayerObject_V7>& aLayer)
{
  // Tells the end of the copper, where the walk goes on, from an unknown layer, where it stops.
  bool found = false;
  if (auto next = After(aLayer, found))
    return next;
  // After the bottom copper the walk goes on with the other layers; the first is the top overlay.
  return found ? Find(V6LayerToV7Layer(eV6_TopOverlay)) : nullptr;
}

std::shared_ptr<TSimSolderMaskLayer> TSimLayerStack::Mask(bool aTop) const
{
  // The show flags are read and written straight through this result, so both solder mask layers
  // must stay in Layers.
  return std::dynamic_pointer_cast<TSimSolderMaskLayer>(
      Find(V6LayerToV7Layer(aTop ? eV6_TopSolder : eV6_BottomSolder)));
}

bool TSimLayerStack::GetState_ShowTopDielectric()
{
  return Mask(true)->ShowDielectric;
}

bool TSimLayerStack::GetState_ShowBotDielectric()
{
  return Mask(false)->ShowDielectric;
}

std::shared_ptr<IPCB_DielectricObject> TSimLayerStack::DielectricTop()
{
  // The mask layer is itself a dielectric object and serves as the dielectric above the top
  // copper.
  return Mask(true);
}

std::shared_ptr<IPCB_DielectricObject> TSimLayerStack::DielectricBottom()
{
  return Mask(false);
}

void TSimLayerStack::Attach(const TSimContextPtr& aCtx)
{
  // Layers made later get the context from Ensure, so a repeated call with the same context has
  // nothing to do.
  if (Ctx == aCtx)
    return;
  Ctx = aCtx;
  for (auto& [id, layer] : Layers)
    layer->Ctx = aCtx;
  for (auto& layer : Order)
    layer->Ctx = aCtx;
}

// ---- editing the board's stack

void TSimLayerStack::Edited()
{
  // The function is empty until the board's stack has been fetched for editing; edits before that
  // are not reported.
  if (*EditHook)
    (*EditHook)();
}

std::shared_ptr<TSimDielectricLayer> TSimLayerStack::NewDielectric()
{
  // Takes the lowest free number: with dielectrics 1 and 3 present the new one is 2. Ensure files
  // it in Layers, so the next call finds another number.
  uint32_t n = 1;
  while (Find(DielectricLayerV7(n)))
    ++n;
  return std::dynamic_pointer_cast<TSimDielectricLayer>(Ensure(DielectricLayerV7(n)));
}

void TSimLayerStack::PrepareForEditing()
{
  // Turns the stack derived from the InStack marks into an explicit list, once. The methods that
  // change or search Order call this first, as the list may be empty until then.
  if (!Explicit)
  {
    // The order of these three steps matters: with Explicit already set, PrepareDefault would
    // return at once and Copper would return the still empty Order.
    PrepareDefault();
    Order = Copper();
    Explicit = true;
    // The default cores become layers of the board; one whose number the board already uses (a
    // file listing dielectrics without a stack-up) gets a free number.
    for (const auto& layer : Order)
      if (auto core = layer->DielectricBelow)
      {
        // The number is taken by another dielectric, so the core's values move to a new layer and
        // filing it does not overwrite the one there.
        if (Find(core->Id))
        {
          auto own = NewDielectric();
          own->Height = core->Height;
          own->Constant = core->Constant;
          own->Material = core->Material;
          own->Type = core->Type;
          core = own;
        }
        else
        {
          // With a free number the core itself becomes the board's layer, so a caller who got it
          // from an earlier walk still holds the right object.
          core->EditHook = EditHook;
          Layers[core->Id] = core;
        }
        layer->DielectricBelow = core;
      }
    // The cores now belong to Layers or have been copied; PrepareDefault will not run past its
    // first test again.
    DefaultDielectrics.clear();
  }
  // Runs on each call, also for a stack that was explicit before the first one, so that each layer
  // in Order has its mark, its hook and a dielectric.
  for (const auto& layer : Order)
  {
    layer->InStack = true;
    layer->EditHook = EditHook;
    if (!layer->DielectricBelow)
    {
      // A layer with nothing below it, such as the last copper, gets a dielectric of type
      // eNoDielectric with height 0, so code that edits the stack meets no null dielectric.
      auto none = NewDielectric();
      none->Type = eNoDielectric;
      none->Height = 0;
      none->Constant = 0;
      none->Material.clear();
      layer->DielectricBelow = none;
    }
  }
}

std::shared_ptr<TSimLayerObject>
TSimLayerStack::InOrder(const std::shared_ptr<IHostInterface>& aLayer) const
{
  // Turns the caller's interface pointer into the stack's own shared pointer by object identity;
  // nullptr when the layer is not in the stack.
  for (const auto& layer : Order)
    if (layer.get() == dynamic_cast<TSimLayerObject*>(aLayer.get()))
      return layer;
  return nullptr;
}

void TSimLayerStack::SetState_LayerStackStyle(TLayerStackStyle aStyle)
{
  Style = aStyle;
  Edited();
}

void TSimLayerStack::SetState_ShowTopDielectric(bool aShow)
{
  Mask(true)->ShowDielectric = aShow;
  Edited();
}

void TSimLayerStack::SetState_ShowBotDielectric(bool aShow)
{
  Mask(false)->ShowDielectric = aShow;
  Edited();
}

void TSimLayerStack::RemoveFromStack(const std::shared_ptr<IPCB_LayerObject>& aLayer)
{
  // Must come before the search, which looks through Order.
  PrepareForEditing();
  auto layer = InOrder(aLayer);
  // Removing a layer that is not in the stack changes nothing and does not report an edit.
  if (!layer)
    return;
  Order.erase(std::find(Order.begin(), Order.end(), layer));
  // The layer stays in Layers with its dielectric and leaves only the stack. With the mark
  // cleared, FirstAvailableSignalLayer can offer a mid layer again and stepping skips it.
  layer->InStack = false;
  Edited();
}

void TSimLayerStack::InsertInStackBelow(const std::shared_ptr<IPCB_LayerObject>& aReference,
                                        const std::shared_ptr<IPCB_LayerObject_V7>& aLayer)
{
  PrepareForEditing();
  auto reference = InOrder(aReference);
  auto* object = dynamic_cast<TSimLayerObject*>(aLayer.get());
  // The layer must be this board's own object, not one of another stack with the same id, and not
  // a dielectric, because Order holds copper only. Otherwise the call changes nothing.
  if (!reference || !object || Find(object->Id).get() != object ||
      dynamic_cast<TSimDielectricLayer*>(object))
    return;
  auto layer = Find(object->Id);
  // Must return before the erase below: it would take out the reference, and the insert would have
  // no place to go by.
  if (layer == reference)
    return;
  // A layer already in the stack is moved, not listed twice: in top, mid, bottom, putting mid
  // below bottom gives top, bottom, mid.
  if (auto it = std::find(Order.begin(), Order.end(), layer); it != Order.end())
    Order.erase(it);
  // The reference is searched for after the erase, since erasing shifts the layers behind it.
  Order.insert(std::find(Order.begin(), Order.end(), reference) + 1, layer);
  layer->InStack = true;
  layer->EditHook = EditHook;
  // Keeps the rule that each layer in Order has a dielectric, also for one that has not been in
  // the stack before.
  if (!layer->DielectricBelow)
    layer->DielectricBelow = NewDielectric();
  Edited();
}

std::shared_ptr<IPCB_LayerObject_V7> TSimLayerStack::FirstAvailableSignalLayer()
{
  PrepareForEditing();
  for (uint32_t n = 1; n <= 30; ++n)
  {
    // Makes the mid layer if the board lacks it. It is not put in the stack here: until
    // InsertInStackBelow does that, a second call returns the same layer.
    auto layer = Ensure(MidLayerV7(n));
    if (layer->InStack)
      continue;
    // The dielectric is ready before the insert, so the caller can set it first.
    if (!layer->DielectricBelow)
      layer->DielectricBelow = NewDielectric();
    return layer;
  }
  return nullptr;
}

std::shared_ptr<IPCB_LayerObject_V7> TSimLayerStack::LastLayer()
{
  // Though it only reads, this makes the stack explicit, as Order is what it reads from.
  PrepareForEditing();
  return Order.empty() ? nullptr : Order.back();
}

// ---- sub-stacks and the master stack

std::shared_ptr<IPCB_LayerObject> TSimSubStack::LayerObject_1(TV7_Layer aLayer)
{
  // The sub-stack's own layers come first; an id it does not hold is looked up in the board's
  // stack, while that still exists.
  for (const auto& layer : Layers)
    if (layer->Id == aLayer)
      return layer;
  auto board = Board.lock();
  return board ? board->LayerObject_1(aLayer) : nullptr;
}

std::shared_ptr<IPCB_LayerObject> TSimSubStack::LayerObject(TV6_Layer aLayer)
{
  const TV7_Layer id = V6LayerToV7Layer(aLayer);
  return id == 0 ? nullptr : LayerObject_1(id);
}

std::shared_ptr<IPCB_LayerStack> TSimMasterLayerStack::Substacks(int aIndex)
{
  if (aIndex < 0 || aIndex >= SubstackCount())
    return nullptr;
  return Substacks_[static_cast<size_t>(aIndex)];
}

// ---- board shape

void TSimBoardOutline::Log(const std::string& aCall, const std::string& aDetail)
{
  // An outline without a context neither reports to the script nor logs.
  if (!Ctx)
    return;
  Ctx->Script.Hit("IPCB_BoardOutline." + aCall);
  // The fields are board name, call and, when there is one, a detail such as an index.
  std::vector<std::string> fields{BoardName, aCall};
  if (!aDetail.empty())
    fields.push_back(aDetail);
  Ctx->Log.Add("outline", fields);
}

void TSimBoardOutline::SetState_PointCount(int aCount)
{
  Log("SetState_PointCount", IntToStr(aCount));
  PointCount = std::max(aCount, 0);
  // One segment more than there are points: the last one closes the outline. A triangle has 3
  // points and 4 segments; a negative count gives 0 points and 1 segment.
  Segments.resize(static_cast<size_t>(PointCount) + 1);
}

TPolySegment TSimBoardOutline::GetState_Segments(int aIndex)
{
  // The index PointCount is valid and names the closing segment. An index outside the list gives a
  // default segment.
  if (aIndex < 0 || aIndex >= static_cast<int>(Segments.size()))
    return {};
  return Segments[aIndex];
}

void TSimBoardOutline::SetState_Segments(int aIndex, const TPolySegment& aSegment)
{
  // Logged before the range test, so a call with a bad index still shows in the log although it
  // changes nothing.
  Log("SetState_Segments", IntToStr(aIndex));
  if (aIndex < 0 || aIndex >= static_cast<int>(Segments.size()))
    return;
  Segments[aIndex] = aSegment;
}

void TSimBoardOutline::SetState_TrackSize(TCoord aValue)
{
  Log("SetState_TrackSize", IntToStr(aValue));
  TrackSize = aValue;
}

void TSimBoardOutline::SetVertices(const std::vector<TPolySegment>& aSegments)
{
  PointCount = static_cast<int>(aSegments.size());
  Segments = aSegments;
  TPolySegment closing;
  // The closing entry repeats just the first corner's position: four corners give five entries,
  // the fifth at the place of the first. An empty list leaves a default closing entry.
  if (!aSegments.empty())
    closing.vx = aSegments.front().vx, closing.vy = aSegments.front().vy;
  Segments.push_back(closing);
}

// ---- spatial index

TCoordRect NormalizeRect(const TCoordRect& aRect)
{
  // Puts swapped edges right: left 30 and right 10 become 10 and 30. RectsMeet counts on this, and
  // so does the cell range in the index.
  return {std::min(aRect.left, aRect.right), std::min(aRect.bottom, aRect.top),
          std::max(aRect.left, aRect.right), std::max(aRect.bottom, aRect.top)};
}

bool RectsMeet(const TCoordRect& aA, const TCoordRect& aB)
{
  // Rectangles that only touch at an edge or corner count as meeting.
  return aA.left <= aB.right && aB.left <= aA.right && aA.bottom <= aB.top && aB.bottom <= aA.top;
}

int64_t TSimSpatialIndex::Cell(TCoord aValue)
{
  // Floor division, so that negative coordinates fall in their own cells.
  const int64_t v = aValue;
  // Coordinate -1 gives cell -1, -cCellSize also -1, and one unit further -2. Plain division would
  // put -1 in cell 0 along with the positive coordinates. The 64-bit copy lets the lowest 32-bit
  // value be negated.
  return v >= 0 ? v / cCellSize : -((-v + cCellSize - 1) / cCellSize);
}

uint64_t TSimSpatialIndex::Key(int64_t aX, int64_t aY)
{
  // X fills the upper 32 bits and Y the lower. The step through uint32_t keeps a negative Y from
  // spreading its sign into X's half: cell (1, -1) gives 0x00000001FFFFFFFF.
  return (static_cast<uint64_t>(static_cast<uint32_t>(aX)) << 32) | static_cast<uint32_t>(aY);
}

TSimSpatialIndex::TFiled& TSimSpatialIndex::Filed(const TSimPrimitive* aObject)
{
  // The table is indexed by the object's slot on the board and grows as needed. A reference
  // returned here is good only until the next growth.
  if (aObject->Slot >= FFiled.size())
    FFiled.resize(aObject->Slot + 1);
  return FFiled[aObject->Slot];
}

void TSimSpatialIndex::Insert(TSimPrimitive* aObject)
{
  const TCoordRect r = NormalizeRect(aObject->BoundingRectangle());
  TFiled& filed = Filed(aObject);
  // The rectangle is kept as filed, because Remove must find the same cells after the object has
  // moved.
  filed.Rect = r;
  filed.Indexed = true;
  const int64_t x1 = Cell(r.left), x2 = Cell(r.right), y1 = Cell(r.bottom), y2 = Cell(r.top);
  // An object that covers too many cells goes on one list that each query looks through, which is
  // cheaper than an entry in every cell.
  if ((x2 - x1 + 1) * (y2 - y1 + 1) > cMaxCellsPerObject)
  {
    FLarge.push_back(aObject);
    return;
  }
  for (int64_t x = x1; x <= x2; ++x)
    for (int64_t y = y1; y <= y2; ++y)
      FCells[Key(x, y)].push_back(aObject);
}

void TSimSpatialIndex::Remove(TSimPrimitive* aObject)
{
  // An object that is not filed is passed over, so the board can call this without asking whether
  // the index has been built.
  if (aObject->Slot >= FFiled.size() || !FFiled[aObject->Slot].Indexed)
    return;
  TFiled& filed = FFiled[aObject->Slot];
  filed.Indexed = false;
  // Works from the filed rectangle and not the current one: a moved object would otherwise be
  // searched for in the wrong cells. The size test below then also picks the same list as Insert
  // did.
  const TCoordRect r = filed.Rect;
  const int64_t x1 = Cell(r.left), x2 = Cell(r.right), y1 = Cell(r.bottom), y2 = Cell(r.top);
  if ((x2 - x1 + 1) * (y2 - y1 + 1) > cMaxCellsPerObject)
  {
    std::erase(FLarge, aObject);
    return;
  }
  for (int64_t x = x1; x <= x2; ++x)
    for (int64_t y = y1; y <= y2; ++y)
    {
      auto it = FCells.find(Key(x, y));
      if (it == FCells.end())
        continue;
      std::erase(it->second, aObject);
      // Empty cells are dropped because Query weighs the number of filled cells against the size
      // of its area.
      if (it->second.empty())
        FCells.erase(it);
    }
}

void TSimSpatialIndex::Update(TSimPrimitive* aObject)
{
  // An object whose bounds did not change, for example after an edit of its net, keeps its
  // entries.
  if (aObject->Slot < FFiled.size() && FFiled[aObject->Slot].Indexed &&
      NormalizeRect(aObject->BoundingRectangle()) == FFiled[aObject->Slot].Rect)
    return;
  Remove(aObject);
  Insert(aObject);
}

void TSimSpatialIndex::Query(const TCoordRect& aArea, std::vector<TSimPrimitive*>& aResult)
{
  const TCoordRect area = NormalizeRect(aArea);
  // Each query has its own stamp, so an object filed in several cells is taken once, and no marks
  // need clearing between queries.
  const uint64_t stamp = ++FStamp;
  auto take = [&](TSimPrimitive* aObject)
  {
    TFiled& filed = FFiled[aObject->Slot];
    // Sharing a cell does not mean touching the area, so the rectangles are compared as well.
    if (filed.Stamp == stamp || !RectsMeet(filed.Rect, area))
      return;
    filed.Stamp = stamp;
    aResult.push_back(aObject);
  };
  // Large objects are in no cell, so each query tests them one by one.
  for (TSimPrimitive* object : FLarge)
    take(object);
  const int64_t x1 = Cell(area.left), x2 = Cell(area.right), y1 = Cell(area.bottom),
                y2 = Cell(area.top);
  // A huge area visits the filled cells rather than every cell it covers.
  if (static_cast<uint64_t>(x2 - x1 + 1) * static_cast<uint64_t>(y2 - y1 + 1) > FCells.size())
  {
    // With 4 cells filled and an area of 9 cells, the 4 filled ones are visited. The rectangle
    // test in take drops objects outside the area.
    for (const auto& [key, objects] : FCells)
      for (TSimPrimitive* object : objects)
        take(object);
    return;
  }
  for (int64_t x = x1; x <= x2; ++x)
    for (int64_t y = y1; y <= y2; ++y)
    {
      auto it = FCells.find(Key(x, y));
      if (it == FCells.end())
        continue;
      for (TSimPrimitive* object : it->second)
        take(object);
    }
}

void TSimSpatialIndex::Clear()
{
  // The filing table goes too, as it is indexed by slot and Compact gives objects new slots.
  // FStamp runs on.
  FCells.clear();
  FLarge.clear();
  FFiled.clear();
}

// ---- board

TSimBoard::TSimBoard(std::string aFileName, TSimContextPtr aCtx)
    : Ctx(std::move(aCtx)), FileName(std::move(aFileName)),
      LayerStack(std::make_shared<TSimLayerStack>()),
      Outline(std::make_shared<TSimBoardOutline>(Ctx))
{
}

std::string TSimBoard::GetState_FileName()
{
  // The document's name wins while the document exists, so a rename there shows at once.
  auto document = Document.lock();
  return document ? document->FileName : FileName;
}

void TSimBoard::Log(const std::string& aKind, std::vector<std::string> aFields)
{
  if (Ctx)
    Ctx->Log.Add(aKind, std::move(aFields));
}

void TSimBoard::Hit(const std::string& aCall)
{
  if (Ctx)
    Ctx->Script.Hit(aCall);
}

void TSimBoard::MarkModified()
{
  // The modified mark belongs to the document; a board without one keeps no record of edits.
  if (auto document = Document.lock())
    document->Modified = true;
}

void TSimBoard::SetState_XOrigin(TCoord aValue)
{
  XOrigin = aValue;
  MarkModified();
}

void TSimBoard::SetState_YOrigin(TCoord aValue)
{
  YOrigin = aValue;
  MarkModified();
}

bool TSimBoard::GetState_LayerIsDisplayed(TV7_Layer aLayer)
{
  // A layer the stack does not have counts as not displayed.
  auto layer = LayerStack->Find(aLayer);
  return layer && layer->Displayed;
}

void TSimBoard::SetState_LayerIsDisplayed(TV7_Layer aLayer, bool aShown)
{
  if (auto layer = LayerStack->Find(aLayer))
    layer->Displayed = aShown;
  // Logs the default layer name, not the one the user may have given, and does so also when the
  // stack lacks the layer.
  Log("layer-display", {GetState_FileName(), DefaultLayerName(aLayer), aShown ? "1" : "0"});
}

void TSimBoard::SetState_CurrentLayerV7(TV7_Layer aLayer)
{
  auto layer = LayerStack->Find(aLayer);
  // An unknown layer leaves the current one in place and logs nothing.
  if (!layer)
    return;
  CurrentLayer = aLayer;
  Log("layer-current", {GetState_FileName(), layer->Name});
}

void TSimBoard::SetState_SnapGridSize(double aValue)
{
  SnapGridSize = aValue;
  Log("snap-grid", {GetState_FileName(), FloatToStr(aValue)});
}

namespace
{

/// Where a layer stands in the stepping order: group, then number within the group; group -1 for
/// the layers that are never made current that way (connections, background, grids, holes,
/// master plots, dielectrics ...).
std::pair<int, uint32_t> StepKey(TV7_Layer aLayer)
{
  // The keys compare as pairs, group first. The groups are 0 signal layers, 1 planes, 2 overlay,
  // paste and solder, 3 mechanical, 4 drill, keep-out and multi-layer.
  const TLayerPartition partition = GetLayerPartition(aLayer);
  const uint32_t n = GetLayerPartitionIndex(aLayer);
  switch (partition)
  {
  case eV7_TopLayer:
    return {0, 0};
  case eMidLayers:
    return {0, n};
  case eV7_BottomLayer:
    // This number must stay above the index of each mid layer, so that the bottom layer comes last
    // among the signal layers.
    return {0, cBottomSignalNumber};
  case eInternalPlaneLayers:
    return {1, n};
  case eMechanicalLayers:
    return {3, n};
  case eV7_DrillGuide:
  case eV7_KeepOutLayer:
  case eV7_DrillDrawing:
  case eV7_MultiLayer:
    return {4, static_cast<uint32_t>(partition)};
  default:
    if (partition >= eV7_TopOverlay && partition <= eV7_BottomSolder)
      return {2, static_cast<uint32_t>(partition)};
    return {-1, 0};
  }
}

} // namespace

std::vector<TV7_Layer> TSimBoard::LayerCycle() const
{
  std::vector<TV7_Layer> layers;
  for (const auto& [id, layer] : LayerStack->Layers)
  {
    const int group = StepKey(id).first;
    // Copper layers take part while they are in the stack, the others while they are shown.
    const bool takesPart = group < 0 ? false : group <= 1 ? layer->InStack : layer->Displayed;
    if (takesPart)
      layers.push_back(id);
  }
  std::sort(layers.begin(), layers.end(),
            [](TV7_Layer a, TV7_Layer b) { return StepKey(a) < StepKey(b); });
  return layers;
}

void TSimBoard::StepCurrentLayer()
{
  const std::vector<TV7_Layer> cycle = LayerCycle();
  // Without a layer to step to, the current one stays.
  if (cycle.empty())
    return;
  const auto current = StepKey(CurrentLayer);
  // Looks for the first layer with a greater key, not for the current layer itself, so stepping
  // also works from a layer that is hidden or out of the stack: it goes on from that layer's
  // place.
  auto next = std::find_if(cycle.begin(), cycle.end(),
                           [&](TV7_Layer aLayer) { return StepKey(aLayer) > current; });
  // Past the last layer the step wraps round to the first.
  SetState_CurrentLayerV7(next == cycle.end() ? cycle.front() : *next);
}

TPolygonRepourMode TSimBoard::RepourMode() const
{
  // A board without a context, or whose options are gone, is not poured again.
  auto options = Ctx ? Ctx->PcbOptions.lock() : nullptr;
  return options ? options->PolygonRepour : eNeverRepour;
}

std::shared_ptr<IPCB_LayerStack> TSimBoard::GetLayerStack()
{
  Hit("IPCB_Board.GetLayerStack");
  // The context is handed down before the stack leaves the board, so calls on its layers reach the
  // script.
  LayerStack->Attach(Ctx);
  return LayerStack;
}

std::shared_ptr<IPCB_LayerStack_V7> TSimBoard::GetLayerStackV7()
{
  Hit("IPCB_Board.GetLayerStackV7");
  LayerStack->Attach(Ctx);
  return LayerStack;
}

std::shared_ptr<IPCB_LayerStack_V7> TSimBoard::FetchLayerStackV7()
{
  Hit("IPCB_Board.FetchLayerStackV7");
  LayerStack->Attach(Ctx);
  *LayerStack->EditHook = [board = weak_from_this()]
  {
    // The hook holds the board weakly, because the board owns the stack that owns the hook; a
    // strong pointer would keep the board alive for good.
    if (auto self = board.lock())
      self->MarkModified();
  };
  // This makes the stack explicit, which the two getters above do not do.
  LayerStack->PrepareForEditing();
  return LayerStack;
}

bool TSimBoard::GetState_ViewConfigAsString(std::string& aName, std::string& aData)
{
  Hit("IPCB_Board.GetState_ViewConfigAsString");
  // Without a stored configuration the caller's strings stay as they were.
  if (ViewConfigName.empty())
    return false;
  aName = ViewConfigName;
  aData = ViewConfigData;
  return true;
}

std::shared_ptr<IPCB_MasterLayerStack> TSimBoard::GetMasterLayerStack()
{
  Hit("IPCB_Board.GetMasterLayerStack");
  // Sub-stacks get the context on each fetch, since they may have been set up without one. A board
  // without a master stack returns nullptr.
  if (MasterStack)
    for (auto& sub : MasterStack->Substacks_)
    {
      sub->Ctx = Ctx;
      for (auto& layer : sub->Layers)
        layer->Ctx = Ctx;
    }
  return MasterStack;
}

std::string TSimBoard::GetLayerDisplayName(TV7_Layer aLayer)
{
  const auto layer = LayerStack->Find(aLayer);
  return layer ? layer->Name : std::string();
}

std::shared_ptr<IPCB_BoardOutline> TSimBoard::GetBoardOutline()
{
  Hit("IPCB_Board.GetBoardOutline");
  Outline->Ctx = Ctx;
  // Renewed on each fetch, as the outline logs under this name and the document may have been
  // renamed.
  Outline->BoardName = GetState_FileName();
  return Outline;
}

void TSimBoard::UpdateBoardOutline()
{
  Hit("IPCB_Board.UpdateBoardOutline");
  Log("outline", {GetState_FileName(), "UpdateBoardOutline"});
  MarkModified();
}

TSimBoard::~TSimBoard()
{
  // Objects can outlive the board and hold a plain pointer to it, so each one still pointing here
  // is cleared.
  for (const auto& object : FSlots)
    if (object)
      object->OwnerBoard.ResetIf(this);
  // Objects taken off earlier may also still point here. ResetIf leaves alone those that have
  // moved to another board.
  for (const auto& left : FLeft)
    if (const auto object = left.lock())
      object->OwnerBoard.ResetIf(this);
}

void TSimBoard::Insert(const std::shared_ptr<TSimPrimitive>& aObject)
{
  // Order and place are 32-bit: a table without gaps that has no place left refuses the object.
  constexpr size_t cMaxSlots = UINT32_MAX;
  // Squeezing the table helps only when it has gaps, that is, when fewer objects are live than
  // there are slots.
  if (FSlots.size() >= cMaxSlots && static_cast<size_t>(FLiveCount) < FSlots.size())
    Compact();
  if (FSlots.size() >= cMaxSlots)
    throw EHostError("A board holds at most " + std::to_string(cMaxSlots) + " objects");
  // These fields are set before the index is told, since it files the object by its slot.
  aObject->OwnerBoard = this;
  aObject->OnBoard = true;
  // New objects go to the end, so the slot order is the order of adding; one taken off and added
  // again comes last.
  aObject->Slot = static_cast<uint32_t>(FSlots.size());
  FSlots.push_back(aObject);
  ++FLiveCount;
  // Before the first indexed query there is nothing to keep up: that query files all objects at
  // once.
  if (FIndexBuilt)
    FIndex.Insert(aObject.get());
}

void TSimBoard::Erase(TSimPrimitive* aObject)
{
  // First, while the slot number is still valid and the object still exists: the reset below may
  // destroy it.
  FIndex.Remove(aObject);
  aObject->OnBoard = false;
  std::shared_ptr<TSimPrimitive>& slot = FSlots[aObject->Slot];
  // One that dies here needs no clearing later.
  if (slot.use_count() > 1)
  {
    // The list of departed objects is pruned only when it has doubled, so the cost stays small on
    // average: if 100 entries remain, the next pruning comes at 200, and it does not come below
    // 64.
    if (FLeft.size() >= FLeftPruneAt)
    {
      std::erase_if(FLeft,
                    [this](const std::weak_ptr<TSimPrimitive>& aLeft)
                    {
                      const auto object = aLeft.lock();
                      // Dead objects, those on another board, and those back on this one need no
                      // entry; the destructor reaches the last through their slots.
                      return !object || object->OwnerBoard.get() != this || object->OnBoard;
                    });
      FLeftPruneAt = std::max<size_t>(64, 2 * FLeft.size());
    }
    // Someone else still holds the object, so the destructor must be able to find it and clear its
    // pointer to this board.
    FLeft.push_back(slot);
  }
  slot.reset();
  --FLiveCount;
  // Gaps are squeezed out once they outnumber the objects, which keeps removal O(1) on average.
  if (FSlots.size() > 1024 && static_cast<size_t>(FLiveCount) * 2 < FSlots.size())
    Compact();
}

void TSimBoard::Compact()
{
  std::vector<std::shared_ptr<TSimPrimitive>> slots;
  slots.reserve(static_cast<size_t>(FLiveCount));
  for (auto& object : FSlots)
    if (object)
    {
      // Objects move up in their old order: A, gap, B, gap, C get the slots 0, 1, 2. Results
      // sorted by slot therefore keep their order.
      object->Slot = static_cast<uint32_t>(slots.size());
      slots.push_back(std::move(object));
    }
  FSlots = std::move(slots);
  // The index files objects by their place in the table: it is made again by the next query.
  if (FIndexBuilt)
  {
    FIndex.Clear();
    FIndexBuilt = false;
  }
}

void TSimBoard::AddPCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  Hit("IPCB_Board.AddPCBObject");
  auto object = AsSimPrimitive(aPrimitive);
  if (!object)
    return;
  // An object already here keeps its slot, but its children and pieces are still gone through
  // below, so those added to it since then come onto the board too.
  if (!(object->OnBoard && object->OwnerBoard.lock().get() == this))
  {
    // An object lies on one board at a time.
    if (object->OnBoard)
      if (auto other = object->OwnerBoard.lock())
        other->RemovePCBObject(object);
    Insert(object);
  }
  // A polygon's pour children follow it onto the board, a free one's and a component's alike.
  // Only polygons (and split planes, which are polygons) have pieces, only components children:
  // the casts are made for those kinds alone.
  auto insertPieces = [this](const std::shared_ptr<TSimPrimitive>& aObject)
  {
    if (aObject->Kind != ePolyObject && aObject->Kind != eSplitPlaneObject)
      return;
    if (auto polygon = std::dynamic_pointer_cast<TSimPolygon>(aObject))
      for (const auto& piece : polygon->PourChildren())
        if (!(piece->OnBoard && piece->OwnerBoard.lock().get() == this))
        {
          // A piece that lies on another board is taken off there first, like the object itself
          // above.
          if (piece->OnBoard)
            if (auto other = piece->OwnerBoard.lock())
              other->RemovePCBObject(piece);
          Insert(piece);
        }
  };
  if (auto component = object->Kind == eComponentObject
                           ? std::dynamic_pointer_cast<TSimComponent>(object)
                           : nullptr)
    for (const auto& child : component->Children)
    {
      if (!(child->OnBoard && child->OwnerBoard.lock().get() == this))
        Insert(child);
      insertPieces(child);
    }
  insertPieces(object);
  MarkModified();
}

void TSimBoard::RemovePCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  Hit("IPCB_Board.RemovePCBObject");
  auto object = AsSimPrimitive(aPrimitive);
  // An object that is not on this board is left alone, and the document is not marked as modified.
  if (!object || !object->OnBoard || object->OwnerBoard.lock().get() != this)
    return;
  auto erasePieces = [this](const std::shared_ptr<TSimPrimitive>& aObject)
  {
    if (auto polygon = std::dynamic_pointer_cast<TSimPolygon>(aObject))
      for (const auto& piece : polygon->PourChildren())
        if (piece->OnBoard && piece->OwnerBoard.lock().get() == this)
          Erase(piece.get());
  };
  if (auto component = std::dynamic_pointer_cast<TSimComponent>(object))
  {
    // Children and the pieces of child polygons leave before the component. The component keeps
    // its Children list, so adding it again brings them back.
    for (const auto& child : component->Children)
    {
      erasePieces(child);
      if (child->OnBoard && child->OwnerBoard.lock().get() == this)
        Erase(child.get());
    }
  }
  else if (auto owner = object->OwnerComponent.lock())
  {
    // A child taken off on its own is also taken from its component; otherwise it would return
    // with the component's next adding.
    owner->RemovePCBObject(object);
  }
  if (std::dynamic_pointer_cast<TSimPolygon>(object))
  {
    // The pieces leave the board but stay in the polygon's own lists, so they follow it when it is
    // added again.
    erasePieces(object);
  }
  else if (auto owner = object->OwnerPolygon.lock())
  {
    // A pour child taken off the board on its own is no longer part of the pour.
    std::erase_if(owner->Pieces, [&](const auto& piece) { return piece == object; });
    std::erase(owner->PourLines, object);
    object->OwnerPolygon.reset();
    object->InPolygon = false;
  }
  Erase(object.get());
  MarkModified();
}

void TSimBoard::DispatchMessage(const std::shared_ptr<IHostInterface>& aSource,
                                const std::shared_ptr<IHostInterface>&, int aMessageID,
                                const std::shared_ptr<IHostInterface>& aMessageData)
{
  Hit("IPCB_Board.DispatchMessage");
  auto source = AsSimPrimitive(aSource);
  auto data = AsSimPrimitive(aMessageData);
  // The log shows the kinds of source and data as numbers, with an empty field for one that is
  // missing or not a primitive of this editor.
  Log("board-message", {GetState_FileName(), IntToStr(aMessageID),
                        source ? IntToStr(source->Kind) : "", data ? IntToStr(data->Kind) : ""});
  if (aMessageID == cBroadcast_EndModify || aMessageID == cBroadcast_BoardRegisteration)
    MarkModified();
  // Message 10 about a polygon whose pour settings changed: the editor pours it again when its
  // repour mode says always.
  if (aMessageID == cBroadcast_Repour)
    if (auto polygon = std::dynamic_pointer_cast<TSimPolygon>(source);
        polygon && polygon->IsOnBoard() && RepourMode() == eAlwaysRepour)
    {
      polygon->Pour();
      MarkModified();
    }
}

std::shared_ptr<IPCB_BoardIterator> TSimBoard::NewBoardIterator()
{
  Hit("IPCB_Board.NewBoardIterator");
  // Counted so that iterators not handed back can be found; see LiveIteratorCount of the server.
  ++IteratorsMade;
  return std::make_shared<TSimBoardIterator>(weak_from_this());
}

void TSimBoard::FreeBoardIterator(const std::shared_ptr<IPCB_BoardIterator>& aIterator)
{
  auto iterator = std::dynamic_pointer_cast<TSimBoardIterator>(aIterator);
  // A second release, an iterator of another board and a foreign object are ignored, so each
  // iterator counts as freed at most once.
  if (!iterator || iterator->Freed || iterator->Board.lock().get() != this)
    return;
  iterator->Freed = true;
  ++IteratorsFreed;
}

std::shared_ptr<IPCB_SpatialIterator> TSimBoard::NewSpatialIterator()
{
  Hit("IPCB_Board.NewSpatialIterator");
  ++IteratorsMade;
  return std::make_shared<TSimSpatialIterator>(weak_from_this());
}

void TSimBoard::FreeSpatialIterator(const std::shared_ptr<IPCB_SpatialIterator>& aIterator)
{
  auto iterator = std::dynamic_pointer_cast<TSimSpatialIterator>(aIterator);
  if (!iterator || iterator->Freed || iterator->Board.lock().get() != this)
    return;
  iterator->Freed = true;
  ++IteratorsFreed;
}

void TSimBoard::ObjectChanged(TSimPrimitive* aObject)
{
  // To be called after an object's geometry has changed, or indexed queries go on using the old
  // rectangle. Before the index exists nothing is needed, as it is built from the current bounds.
  if (aObject->OnBoard && FIndexBuilt)
    FIndex.Update(aObject);
}

std::vector<std::shared_ptr<TSimPrimitive>> TSimBoard::Objects() const
{
  // The result is a copy in slot order, so the caller may add or remove objects while going
  // through it.
  std::vector<std::shared_ptr<TSimPrimitive>> objects;
  objects.reserve(static_cast<size_t>(FLiveCount));
  for (const auto& object : FSlots)
    if (object)
      objects.push_back(object);
  return objects;
}

std::vector<std::shared_ptr<TSimPrimitive>> TSimBoard::ObjectsInArea(const TCoordRect& aArea)
{
  // An index built earlier is still kept up by Insert, Erase and ObjectChanged while the board is
  // this small, so it is right if the board grows again.
  if (FLiveCount < cIndexedBoardSize)
  {
    // A plain scan costs no more on a small board, and it also sees fields a test wrote directly.
    std::vector<std::shared_ptr<TSimPrimitive>> objects;
    const TCoordRect area = NormalizeRect(aArea);
    for (const auto& object : FSlots)
      if (object && RectsMeet(NormalizeRect(object->BoundingRectangle()), area))
        objects.push_back(object);
    return objects;
  }
  if (!FIndexBuilt)
  {
    // The index is made by the first query that needs it; from then on it follows every change.
    for (const auto& object : FSlots)
      if (object)
        FIndex.Insert(object.get());
    FIndexBuilt = true;
  }
  std::vector<TSimPrimitive*> found;
  FIndex.Query(aArea, found);
  // The index finds objects cell by cell; sorting by slot gives the same order as the plain scan,
  // so crossing the size limit does not change the order of results.
  std::sort(found.begin(), found.end(),
            [](TSimPrimitive* a, TSimPrimitive* b) { return a->Slot < b->Slot; });
  // The index holds plain pointers; the shared ones are taken from the objects' slots.
  std::vector<std::shared_ptr<TSimPrimitive>> objects;
  objects.reserve(found.size());
  for (TSimPrimitive* object : found)
    objects.push_back(FSlots[object->Slot]);
  return objects;
}

// ---- builders

std::shared_ptr<TSimPrimitive> TSimBoard::addPrimitive(TObjectId aKind, TCoordRect aRect)
{
  auto primitive = std::make_shared<TSimPrimitive>(aKind, aRect);
  // The builders fill in an object before adding it, because adding may file its bounds in the
  // index.
  AddPCBObject(primitive);
  return primitive;
}

std::shared_ptr<TSimTrack> TSimBoard::addTrack(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2,
                                               TCoord aWidth, TV7_Layer aLayer)
{
  auto track = std::static_pointer_cast<TSimTrack>(NewSimObject(eTrackObject));
  track->X1 = aX1, track->Y1 = aY1, track->X2 = aX2, track->Y2 = aY2, track->Width = aWidth,
  track->Layer = aLayer;
  AddPCBObject(track);
  return track;
}

std::shared_ptr<TSimArc> TSimBoard::addArc(TCoord aXC, TCoord aYC, TCoord aRadius, double aStart,
                                           double aEnd, TCoord aWidth, TV7_Layer aLayer)
{
  auto arc = std::static_pointer_cast<TSimArc>(NewSimObject(eArcObject));
  arc->CenterX = aXC, arc->CenterY = aYC, arc->Radius = aRadius, arc->StartAngle = aStart,
  arc->EndAngle = aEnd;
  arc->LineWidth = aWidth, arc->Layer = aLayer;
  AddPCBObject(arc);
  return arc;
}

std::shared_ptr<TSimPad> TSimBoard::addPad(const std::string& aName, TCoord aX, TCoord aY,
                                           TCoord aXSize, TCoord aYSize, TCoord aHoleSize,
                                           TV7_Layer aLayer)
{
  auto pad = std::static_pointer_cast<TSimPad>(NewSimObject(ePadObject));
  pad->Name = aName, pad->X = aX, pad->Y = aY, pad->HoleSize = aHoleSize, pad->Layer = aLayer;
  // One size serves the top, middle and bottom of the pad, replacing the factory's default.
  pad->TopXSize = pad->MidXSize = pad->BotXSize = aXSize;
  pad->TopYSize = pad->MidYSize = pad->BotYSize = aYSize;
  // A hole size of 0 makes a pad without a hole, which is not plated.
  pad->Plated = aHoleSize > 0;
  AddPCBObject(pad);
  return pad;
}

std::shared_ptr<TSimVia> TSimBoard::addVia(TCoord aX, TCoord aY, TCoord aSize, TCoord aHoleSize,
                                           TV7_Layer aLow, TV7_Layer aHigh)
{
  auto via = std::static_pointer_cast<TSimVia>(NewSimObject(eViaObject));
  via->X = aX, via->Y = aY, via->Size = aSize, via->HoleSize = aHoleSize, via->LowLayer = aLow,
  via->HighLayer = aHigh;
  AddPCBObject(via);
  return via;
}

std::shared_ptr<TSimText> TSimBoard::addText(const std::string& aText, TCoord aX, TCoord aY,
                                             TCoord aSize, TV7_Layer aLayer)
{
  auto text = std::static_pointer_cast<TSimText>(NewSimObject(eTextObject));
  // The stroke is a tenth of the text height: 600000 units, or 60 mil, give 60000.
  text->Text = aText, text->X = aX, text->Y = aY, text->Size = aSize, text->Width = aSize / 10,
  text->Layer = aLayer;
  AddPCBObject(text);
  return text;
}

std::shared_ptr<TSimFill> TSimBoard::addFill(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2,
                                             TV7_Layer aLayer)
{
  auto fill = std::static_pointer_cast<TSimFill>(NewSimObject(eFillObject));
  fill->X1 = aX1, fill->Y1 = aY1, fill->X2 = aX2, fill->Y2 = aY2, fill->Layer = aLayer;
  AddPCBObject(fill);
  return fill;
}

std::shared_ptr<TSimComponent> TSimBoard::addComponent(const std::string& aDesignator,
                                                       const std::string& aPattern, TCoord aX,
                                                       TCoord aY, TV7_Layer aLayer)
{
  auto component = std::static_pointer_cast<TSimComponent>(NewSimObject(eComponentObject));
  component->X = aX, component->Y = aY, component->Pattern = aPattern, component->Layer = aLayer;
  component->DesignatorText->Text = aDesignator;
  // Both texts start at the component's own position; only the designator gets its content here.
  component->DesignatorText->X = aX, component->DesignatorText->Y = aY;
  component->CommentText->X = aX, component->CommentText->Y = aY;
  // The texts go on the overlay of the component's side; a layer other than the bottom one counts
  // as top.
  const bool bottom = GetLayerPartition(aLayer) == eV7_BottomLayer;
  component->DesignatorText->Layer = component->CommentText->Layer =
      V6LayerToV7Layer(bottom ? eV6_BottomOverlay : eV6_TopOverlay);
  AddPCBObject(component);
  return component;
}

std::shared_ptr<TSimNet> TSimBoard::FindNet(const std::string& aName) const
{
  // Compares without regard to case and returns the first match.
  for (const auto& net : Nets)
    if (SameText(net->Name, aName))
      return net;
  return nullptr;
}

std::shared_ptr<TSimNet> TSimBoard::addNet(const std::string& aName)
{
  // Asking for "gnd" after "GND" returns the existing net with its first spelling, so a board does
  // not get two nets that differ only in case.
  if (auto net = FindNet(aName))
    return net;
  Nets.push_back(std::make_shared<TSimNet>(aName));
  return Nets.back();
}
