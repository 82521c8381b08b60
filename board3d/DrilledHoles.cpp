// The board 3D data object's drilled holes: pin and mounting holes of pads, through, blind and
// buried via holes, the hole circles of one copper layer, and what an outlining action covers.
#include "board3d/Board3dNumbers.h"
#include "board3d/MultiLayerObjectList.h"
#include "board3d/Pcb3dData.h"
#include "board3d/ReaderSupport.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/CopperTests.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/PadsAndVias.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{

/// The mounting-hole prefix that stands in for an unset one.
const char* const cDefaultMountingHolePrefix = "MH";

const TObjectSet cPadSet{ePadObject};
const TObjectSet cViaSet{eViaObject};

/// The designator text of the pad's component; empty for a free pad.
std::string ComponentDesignator(IPCB_Pad& aPad)
{
  const auto component = aPad.GetComponent();
  const auto name = component ? component->Name() : nullptr;
  return name ? name->GetState_Text() : std::string();
}

/// A round via hole (hole size + 1000 across), plated, named aName.
void AddViaHole(IPCB_Via& aVia, const std::string& aName, TBoardOutlineObjectList& aList)
{
  const int index =
      aList.AddHole(aVia.GetState_XLocation(), aVia.GetState_YLocation(),
                    (aVia.GetState_HoleSize() + cViaHoleGrowthInHostUnits) / 2, true, htIdfVia);
  const auto& hole = aList.GetRecord(index);
  hole->IsMountingHole = false;
  hole->PadDes = aName;
}

/// A hole circle of one layer: radius half the hole, angles 0 to 360.
void AddHoleCircle(double aX, double aY, double aHoleSize, TBoardOutlineObjectList& aList)
{
  aList.Add(TOutlineObject::Create(etCircle, 0, 0, 0, 0, aX, aY, aHoleSize / 2, 0, 360, false));
}

/// Where a layer lies in the stack for the bracket test of a via: the signal number for the copper
/// layers (top 1, mid layers from 2, bottom above them all), else the number within its partition.
uint32_t StackPosition(TV7_Layer aLayer)
{
  switch (GetLayerPartition(aLayer))
  {
  case eV7_TopLayer:
  case eMidLayers:
  case eV7_BottomLayer:
    return LayerNumber(aLayer);
  default:
    return GetLayerPartitionIndex(aLayer);
  }
}

bool IsPlaneAction(TOutliningAction aAction)
{
  return aAction == olPLANES || aAction == olTOPPLANES || aAction == olBOTTOMPLANES;
}

} // namespace

bool TCommonPcb3DFormAdV8::GetPadAndViaThroughHolesAndScale(double aScaleFactor)
{
  if (!fMultiLayerObjectList)
    return false;
  auto& throughHoles = fMultiLayerObjectList->fThroughHoles;
  auto fill = [&](auto aRead)
  {
    auto list = std::make_shared<TBoardOutlineObjectList>();
    aRead(*list);
    throughHoles.Add(list);
  };
  fill([&](TBoardOutlineObjectList& aList) { GetPadHolesFromVedidi(true, aList); });
  fill([&](TBoardOutlineObjectList& aList) { GetPadHolesFromVedidi(false, aList); });
  fill([&](TBoardOutlineObjectList& aList) { GetMountingHolesFromVedidi(true, aList); });
  fill([&](TBoardOutlineObjectList& aList) { GetMountingHolesFromVedidi(false, aList); });
  fill([&](TBoardOutlineObjectList& aList) { GetMultiLayerViaHolesFromVedidi(aList); });
  if (throughHoles.Count() != 5)
    return false;
  // Exactly five lists: the ones just gathered, in host units; any other count (lists left by an
  // earlier call) is not scaled at all.
  fMultiLayerObjectList->fThroughHolesUnits = suVedidiPcbUnits;
  TBoardOutlineObjectList::ApplyFactorToObjectLists(throughHoles, aScaleFactor);
  fMultiLayerObjectList->fThroughHolesUnits = suSolidWorksUnits;
  return true;
}

std::string TCommonPcb3DFormAdV8::MountingHolePrefix() const
{
  return FMountingHolePrefix.empty() || UpperCase(FMountingHolePrefix) == "ERROR"
             ? cDefaultMountingHolePrefix
             : FMountingHolePrefix;
}

void TCommonPcb3DFormAdV8::GetPadHolesFromVedidi(bool Plated, TBoardOutlineObjectList& HoleList)
{
  StatusBar_Clear();
  StatusBar_SetText(2, Plated ? "Getting Plated Pad Holes" : "Getting Non-Plated Pad Holes");
  TScopeExit clearStatus([] { StatusBar_Clear(); });
  const std::string listName = Plated ? "PlatedPinHoles" : "NonPlatedPinHoles";
  HoleList.ListName = listName;
  HoleList.Colour = Plated ? fCopperColour : fPcbColour;
  if (!FBoard)
    return;
  TInterfaceList pads;
  GetPadHolePads(FBoard, pads, Plated, MountingHolePrefix());
  ReadPadHoles(pads, "ML Pad Holes", false, HoleList);
  if (HoleList.IsEmpty())
    return;
  FinishHoleList(HoleList);
  HoleList.ListName = listName;
}

void TCommonPcb3DFormAdV8::GetMountingHolesFromVedidi(bool Plated,
                                                      TBoardOutlineObjectList& HoleList)
{
  HoleList.ListName = Plated ? "PlatedMountingHoles" : "NonPlatedMountingHoles";
  HoleList.Colour = Plated ? fCopperColour : fPcbColour;
  if (!FBoard)
    return;
  TInterfaceList pads;
  GetMountingHolePads(FBoard, pads, MountingHolePrefix(), Plated);
  ReadPadHoles(pads, Plated ? "Plated Mounting Holes" : "Non-Plated Mounting Holes", true,
               HoleList);
  if (!pads.IsEmpty())
    FinishHoleList(HoleList);
}

void TCommonPcb3DFormAdV8::ReadPadHoles(const TInterfaceList& aPads, const std::string& aCaption,
                                        bool aMountingHoles, TBoardOutlineObjectList& HoleList)
{
  auto progress = OpenProgress(aCaption, aPads.Count());
  for (const auto& item : aPads)
  {
    StepProgress();
    const auto pad = std::dynamic_pointer_cast<IPCB_Pad>(item);
    if (pad && pad->GetState_HoleSize() > 0)
      GetPadHoleData(pad, aMountingHoles, HoleList);
  }
}

void TCommonPcb3DFormAdV8::FinishHoleList(TBoardOutlineObjectList& HoleList)
{
  HoleList.AddOffsetToList(-FBoard->GetState_XOrigin(), -FBoard->GetState_YOrigin());
  if (fIsRigidFlexPcb)
    SendHolesToSpatialFilter(HoleList);
}

void TCommonPcb3DFormAdV8::GetPadHoleData(const std::shared_ptr<IPCB_Pad>& Pad, bool PadIsMh,
                                          TBoardOutlineObjectList& HoleList)
{
  if (!Pad)
    return;
  try
  {
    const TCoord holeSize = Pad->GetState_HoleSize();
    switch (Pad->GetState_HoleType())
    {
    case eRoundHole:
    {
      const int index =
          HoleList.AddHole(Pad->GetState_XLocation(), Pad->GetState_YLocation(), holeSize / 2.0,
                           Pad->GetState_Plated(), PadIsMh ? htIdfMounting : htIdfPin);
      const auto& hole = HoleList.GetRecord(index);
      hole->IsMountingHole = PadIsMh;
      hole->PadDes = Pad->GetState_Name();
      hole->Comment = hole->ComponentDes = ComponentDesignator(*Pad);
      break;
    }
    case eSquareHole:
      CreateRectangularPadOrHole(Pad, true, holeSize, holeSize, HoleList);
      break;
    case eSlotHole:
      GetOvalPadOrHoleData(Pad, true, true, Pad->GetState_HoleWidth(), holeSize, HoleList);
      break;
    default:
      break;
    }
  }
  catch (const std::exception& e)
  {
    std::string name;
    try
    {
      name = Pad->GetState_Name();
    }
    catch (const std::exception&)
    {
      // The name is as unreadable as the rest; the line still says what failed.
    }
    FErrorReportList->Add("Exception reading Pad data : " + name + " | " + e.what());
  }
}

bool TCommonPcb3DFormAdV8::ViaSelectionCheck(const TInterfaceList& ViaList)
{
  for (const auto& item : ViaList)
    if (IsPrimitiveSelected(std::dynamic_pointer_cast<IPCB_Primitive>(item)))
      return true;
  return AnyBoardObjectSelected(FBoard, cPadSet, TV6_LayerSet::AllLayers());
}

void TCommonPcb3DFormAdV8::GetMultiLayerViaHolesFromVedidi(TBoardOutlineObjectList& HoleList)
{
  StatusBar_Clear();
  StatusBar_SetText(2, "Processing Via Holes");
  TScopeExit clearStatus([] { StatusBar_Clear(); });
  if (!FBoard)
    return;
  TInterfaceList vias;
  GetBoardObjects(FBoard, vias, cViaSet, TV6_LayerSet::AllLayers());
  const bool selectedOnly = ViaSelectionCheck(vias);
  if (!vias.IsEmpty())
  {
    auto progress = OpenProgress("Processing Via Holes", vias.Count());
    HoleList.ListName = "ViaHoles";
    HoleList.Colour = fCopperColour;
    const TV7_Layer top = TopLayerV7();
    const TV7_Layer bottom = BottomLayerV7();
    for (const auto& item : vias)
    {
      StepProgress();
      const auto via = std::dynamic_pointer_cast<IPCB_Via>(item);
      if (!via || (selectedOnly && !IsPrimitiveSelected(via)) || via->GetState_HoleSize() <= 0)
        continue;
      const auto start = via->StartLayer();
      const auto stop = via->StopLayer();
      if (!start || !stop || start->V7_LayerID() != top || stop->V7_LayerID() != bottom)
        continue;
      AddViaHole(*via, "Via_" + IntToStr(HoleList.Count()), HoleList);
    }
  }
  FinishHoleList(HoleList);
}

void TCommonPcb3DFormAdV8::GetBlindAndBuriedViaHoles(int aIndex, TBoardOutlineObjectList& HoleList)
{
  if (aIndex < 0 || !FBoard || !fMultiLayerObjectList || aIndex >= fMultiLayerObjectList->Count())
    return;
  const auto& record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  TV7_Layer upper = record->fUpperLayer;
  TV7_Layer lower = record->fLowerLayer;
  StatusBar_Clear();
  StatusBar_SetText(2, "Getting Via Holes");
  TScopeExit clearStatus([] { StatusBar_Clear(); });
  TInterfaceList vias;
  GetViasToProcess(FBoard, vias);
  const TV7_Layer top = TopLayerV7();
  const TV7_Layer bottom = BottomLayerV7();
  TBoardOutlineObjectList work;
  {
    auto progress = OpenProgress("Getting Via Holes", vias.Count());
    for (const auto& item : vias)
    {
      StepProgress();
      const auto via = std::dynamic_pointer_cast<IPCB_Via>(item);
      if (!via || via->GetState_HoleSize() < 1)
        continue;
      if (upper == top && lower == 0)
        lower = top;
      if (upper == 0 && lower == bottom)
        upper = bottom;
      if (via->GetState_LowLayer() == top && via->GetState_HighLayer() == bottom)
        continue;
      const auto start = via->StartLayer();
      const auto stop = via->StopLayer();
      if (start && stop &&
          fMultiLayerObjectList->AddBlindOrBuriedViaHoleTest(start->V6_LayerID(),
                                                             stop->V6_LayerID(), aIndex))
        AddViaHole(*via, "BlindOrBuried" + IntToStr(work.Count()), work);
    }
  }
  if (work.IsEmpty())
    return;
  work.AddOffsetToList(-FBoard->GetState_XOrigin(), -FBoard->GetState_YOrigin());
  HoleList.AddFromList(work);
  if (fIsRigidFlexPcb)
    SendHolesToSpatialFilter(HoleList);
  HoleList.ListName = ClassicLayerNameOf(upper) + "_" + ClassicLayerNameOf(lower) + "_ViaHoles";
}

void TCommonPcb3DFormAdV8::AddBlindAndBuriedViaHolesToMultiLayerObjectList(double aScaleFactor)
{
  if (!fMultiLayerObjectList)
    return;
  for (int i = 0; i < fMultiLayerObjectList->Count(); ++i)
  {
    TBoardOutlineObjectList list;
    GetBlindAndBuriedViaHoles(i, list);
    const auto& record = fMultiLayerObjectList->GetLayerRecord(i);
    auto& target = *record->fBlindOrBuriedVias;
    // The whole list is scaled: holes left by an earlier call would be scaled a second time.
    if (!target.IsEmpty())
      CheckListUnits("fBlindOrBuriedVias", record->fBlindOrBuriedViasUnits, suVedidiPcbUnits);
    target.AddListProperties(list);
    target.MoveObjectsFromList(list);
    target.ApplyFactor(aScaleFactor);
    record->fBlindOrBuriedViasUnits = suSolidWorksUnits;
  }
}

void TCommonPcb3DFormAdV8::AddMultiLayerPadHolesToList(TV7_Layer aLayer,
                                                       TBoardOutlineObjectList& List)
{
  if (!FBoard)
    return;
  const TV6_Layer classic = V7LayerToV6Layer(aLayer);
  const bool selectedOnly = AnySelectedPadOnLayer(FBoard, classic);
  TInterfaceList pads;
  GetBoardObjects(FBoard, pads, cPadSet, TV6_LayerSet::AllLayers());
  TBoardOutlineObjectList work;
  for (const auto& item : pads)
  {
    const auto pad = std::dynamic_pointer_cast<IPCB_Pad>(item);
    if (!pad || (selectedOnly && !IsPrimitiveSelected(pad)))
      continue;
    if (PadHasNoCopperOnLayer(pad, classic) && pad->GetState_V7Layer() != aLayer)
      continue;
    if (pad->GetState_HoleSize() > 0)
      AddHoleCircle(pad->GetState_XLocation(), pad->GetState_YLocation(), pad->GetState_HoleSize(),
                    work);
  }
  work.AddOffsetToList(-FBoard->GetState_XOrigin(), -FBoard->GetState_YOrigin());
  List.AddDataFromList(work);
}

void TCommonPcb3DFormAdV8::AddMultiLayerViaHolesToList(TV7_Layer aLayer,
                                                       TBoardOutlineObjectList& List)
{
  if (!FBoard)
    return;
  const TV6_Layer classic = V7LayerToV6Layer(aLayer);
  TInterfaceList vias;
  GetViasThroughLayer(FBoard, vias, classic);
  const bool selectedOnly = AnySelectedViaThroughLayer(FBoard, classic);
  const uint32_t position = StackPosition(aLayer);
  TBoardOutlineObjectList work;
  for (const auto& item : vias)
  {
    const auto via = std::dynamic_pointer_cast<IPCB_Via>(item);
    if (!via || (selectedOnly && !IsPrimitiveSelected(via)))
      continue;
    if (StackPosition(via->GetState_LowLayer()) <= position &&
        position <= StackPosition(via->GetState_HighLayer()) && via->GetState_HoleSize() > 0)
      AddHoleCircle(via->GetState_XLocation(), via->GetState_YLocation(), via->GetState_HoleSize(),
                    work);
  }
  work.AddOffsetToList(-FBoard->GetState_XOrigin(), -FBoard->GetState_YOrigin());
  List.AddFromList(work);
}

namespace
{

/// Where a hole lies against the board profile.
enum class THolePlace
{
  Inside,
  Outside,
  Clipped
};

/// The box of an element that is not dropped, and the element's index in the list.
struct THoleBox
{
  double xl, yl, xh, yh;
  int index;
};

/// The profile as the clipping sees it: in host units, stroked, one vertex per start point. False
/// when the stroked profile holds anything but lines.
bool StrokedProfileVertices(const TCommonPcb3DFormAdV8& aData,
                            std::vector<std::pair<double, double>>& aVertices)
{
  const auto& layers = aData.fMultiLayerObjectList;
  TBoardOutlineObjectList profile;
  profile.AddFromList(*layers->fPcbProfile);
  profile.ApplyFactor(1 / aData.fTargetAppScaleFactor);
  profile.StrokeArcs(cRigidFlexStrokeToleranceInHostUnits);
  if (!profile.ContainsLinesOnly())
    return false;
  aVertices.reserve(static_cast<size_t>(profile.Count()));
  for (const auto& element : profile)
    aVertices.emplace_back(element->X1, element->Y1);
  return true;
}

/// The inside/outside test of one hole against the stroked profile: a round hole at least
/// aMargin clear of the profile is inside or outside by its winding number; any other element,
/// a small hole or one nearer the profile is left to the clipping.
THolePlace PlaceOfHole(const TOutlineObject& aHole,
                       const std::vector<std::pair<double, double>>& aVertices, double aMargin)
{
  if ((aHole.Element != etHole && aHole.Element != etCircle) ||
      !(aHole.Rad >= cRigidFlexSmallestWholeHoleInHostUnits))
    return THolePlace::Clipped;
  int winding = 0;
  double nearest = std::numeric_limits<double>::max();
  for (size_t i = 0; i < aVertices.size(); ++i)
  {
    const auto [x1, y1] = aVertices[i];
    const auto [x2, y2] = aVertices[(i + 1) % aVertices.size()];
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((aHole.xc - x1) * dx + (aHole.yc - y1) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(x1 + t * dx - aHole.xc, y1 + t * dy - aHole.yc));
    const double side = dx * (aHole.yc - y1) - dy * (aHole.xc - x1);
    if (y1 <= aHole.yc && y2 > aHole.yc && side > 0)
      ++winding;
    else if (y1 > aHole.yc && y2 <= aHole.yc && side < 0)
      --winding;
  }
  if (!std::isfinite(nearest) || nearest < aHole.Rad + aMargin)
    return THolePlace::Clipped;
  return winding != 0 ? THolePlace::Inside : THolePlace::Outside;
}

/// The overlap grid: aAlone false for every element whose box, widened by aMargin, meets another
/// box. Boxes meet when they share a cell of a grid as wide as the largest round hole plus the
/// margins; the few elements wider than a handful of cells are tried against every box.
void MarkOverlappingHoles(const TBoardOutlineObjectList& aHoleList,
                          const std::vector<THoleBox>& aBoxes, double aMargin,
                          std::vector<bool>& aAlone)
{
  const auto meet = [&](const THoleBox& a, const THoleBox& b)
  {
    if (a.index != b.index && a.xl <= b.xh + 2 * aMargin && b.xl <= a.xh + 2 * aMargin &&
        a.yl <= b.yh + 2 * aMargin && b.yl <= a.yh + 2 * aMargin)
      aAlone[static_cast<size_t>(a.index)] = aAlone[static_cast<size_t>(b.index)] = false;
  };
  double cell = 2 * aMargin;
  for (const auto& box : aBoxes)
    if (aHoleList.Items(box.index)->Element == etHole ||
        aHoleList.Items(box.index)->Element == etCircle)
      cell = std::max(cell, box.xh - box.xl + 2 * aMargin);
  constexpr double cMostCells = 16;
  std::vector<std::pair<uint64_t, size_t>> cells; // (cell, box), sorted by cell below
  cells.reserve(aBoxes.size() * 4);
  std::vector<size_t> wide;
  const auto cellOf = [cell](double v) { return static_cast<int64_t>(std::floor(v / cell)); };
  for (size_t k = 0; k < aBoxes.size(); ++k)
  {
    const THoleBox& box = aBoxes[k];
    if ((box.xh - box.xl) / cell + 1 > cMostCells || (box.yh - box.yl) / cell + 1 > cMostCells)
    {
      wide.push_back(k);
      continue;
    }
    for (int64_t cx = cellOf(box.xl - aMargin); cx <= cellOf(box.xh + aMargin); ++cx)
      for (int64_t cy = cellOf(box.yl - aMargin); cy <= cellOf(box.yh + aMargin); ++cy)
        cells.emplace_back(static_cast<uint64_t>(cx) * 0x100000007ULL + static_cast<uint64_t>(cy),
                           k);
  }
  std::sort(cells.begin(), cells.end());
  for (size_t first = 0; first < cells.size();)
  {
    size_t end = first + 1;
    while (end < cells.size() && cells[end].first == cells[first].first)
      ++end;
    for (size_t a = first; a < end; ++a)
      for (size_t b = a + 1; b < end; ++b)
        meet(aBoxes[cells[a].second], aBoxes[cells[b].second]);
    first = end;
  }
  for (const size_t w : wide)
    for (const auto& box : aBoxes)
      meet(aBoxes[w], box);
}

/// The holes that need no clipping sorted out: round holes wholly inside the profile and clear of
/// every other element go to aKept (list order), those wholly outside are dropped, the rest go to
/// aRest. False, nothing sorted, without a profile or factor or with a profile that is not lines.
bool SortHolesByProfile(const TCommonPcb3DFormAdV8& aData, const TBoardOutlineObjectList& aHoleList,
                        std::vector<std::shared_ptr<TOutlineObject>>& aKept,
                        TBoardOutlineObjectList& aRest)
{
  const auto& layers = aData.fMultiLayerObjectList;
  if (aHoleList.IsEmpty() || !layers || !layers->fPcbProfile || layers->fPcbProfile->IsEmpty() ||
      aData.fTargetAppScaleFactor == 0)
    return false;
  std::vector<std::pair<double, double>> vertices;
  if (!StrokedProfileVertices(aData, vertices))
    return false;
  // A hole is judged with a margin well above the clipping's rounding and stroking.
  constexpr double margin = cRigidFlexClipToleranceInHostUnits;
  // The clipping joins overlapping shapes: a hole inside the profile is kept whole only when its
  // box, widened by the margin, meets no box of another element that is not dropped.
  std::vector<THolePlace> places(static_cast<size_t>(aHoleList.Count()));
  std::vector<THoleBox> boxes;
  boxes.reserve(places.size());
  for (int i = 0; i < aHoleList.Count(); ++i)
  {
    const auto& element = aHoleList.Items(i);
    if (!element)
      return false;
    places[static_cast<size_t>(i)] = PlaceOfHole(*element, vertices, margin);
    if (places[static_cast<size_t>(i)] == THolePlace::Outside)
      continue;
    THoleBox box{0, 0, 0, 0, i};
    if (element->Element == etHole || element->Element == etCircle)
      box = {element->xc - element->Rad, element->yc - element->Rad, element->xc + element->Rad,
             element->yc + element->Rad, i};
    else
    {
      TBoardOutlineObjectList one;
      one.Add(element);
      one.GetTrueExtent(box.xl, box.yl, box.xh, box.yh);
    }
    // Coordinates the grid cannot take are left to the clipping with the rest.
    constexpr double cFarthest = 1e15;
    if (!(std::fabs(box.xl) < cFarthest && std::fabs(box.yl) < cFarthest &&
          std::fabs(box.xh) < cFarthest && std::fabs(box.yh) < cFarthest))
      return false;
    boxes.push_back(box);
  }
  std::vector<bool> alone(places.size(), true);
  MarkOverlappingHoles(aHoleList, boxes, margin, alone);
  aRest.AddListProperties(aHoleList);
  for (int i = 0; i < aHoleList.Count(); ++i)
  {
    const auto at = static_cast<size_t>(i);
    if (places[at] == THolePlace::Inside && alone[at])
      aKept.push_back(aHoleList.Items(i));
    else if (places[at] != THolePlace::Outside)
      aRest.Add(aHoleList.Items(i));
  }
  return true;
}

/// The holes clipped to the profile by the clipping alone; false, HoleList unchanged, when it
/// fails.
bool ClipHolesToProfile(TCommonPcb3DFormAdV8& aData, TBoardOutlineObjectList& HoleList)
{
  // The clipping strokes every hole and gives a round one back as a plain circle: the round holes
  // are kept, by centre X, to give such a circle back what it is (plating, hole type, pad name).
  std::multimap<double, std::shared_ptr<TOutlineObject>> round;
  for (const auto& hole : HoleList)
    if (hole && (hole->Element == etHole || hole->Element == etCircle))
      round.emplace(hole->xc, TOutlineObject::CreateFromRecord(*hole));
  TOutlineLists shapes;
  const bool clipped =
      HoleList.CreateShapesWithErrorList(cRigidFlexClipToleranceInHostUnits, shapes) &&
      aData.FilterShapesForRigidFlex(shapes);
  if (clipped)
  {
    HoleList.FreeListObjects();
    HoleList.Clear();
    HoleList.AddObjectListsToList(shapes);
    for (const auto& element : HoleList)
    {
      if (!element || element->Element != etCircle)
        continue;
      const auto last = round.upper_bound(element->xc + cRigidFlexClipToleranceInHostUnits);
      for (auto it = round.lower_bound(element->xc - cRigidFlexClipToleranceInHostUnits);
           it != last; ++it)
      {
        const auto& hole = *it->second;
        if (std::fabs(hole.yc - element->yc) <= cRigidFlexClipToleranceInHostUnits &&
            std::fabs(hole.Rad - element->Rad) <= cRigidFlexClipToleranceInHostUnits)
        {
          // The hole whole, in the loop the clipping gave it.
          const int32_t loop = element->LoopLabel;
          element->AsssignFromObject(hole);
          element->LoopLabel = loop;
          break;
        }
      }
    }
  }
  TBoardOutlineObjectList::FreeObjectListObjects(shapes);
  return clipped;
}

} // namespace

void TCommonPcb3DFormAdV8::SendHolesToSpatialFilter(TBoardOutlineObjectList& HoleList)
{
  // Round holes that lie wholly inside the profile, clear of every other hole, come through the
  // clipping unchanged, and those wholly outside it go: only the rest are clipped. The clipping
  // strokes, clips and rebuilds every hole it is given, which costs hundreds of times the reading.
  TBoardOutlineObjectList rest;
  std::vector<std::shared_ptr<TOutlineObject>> kept;
  if (!SortHolesByProfile(*this, HoleList, kept, rest))
  {
    ClipHolesToProfile(*this, HoleList);
    return;
  }
  if (!rest.IsEmpty() && !ClipHolesToProfile(*this, rest))
    return; // the list cannot be clipped: it stays as it is
  // The list keeps its own name and properties (the clipped shapes carry the profile's).
  HoleList.Clear();
  for (auto& hole : kept)
    HoleList.Add(std::move(hole));
  for (const auto& element : rest)
    HoleList.Add(element);
}

bool TCommonPcb3DFormAdV8::FilterShapesForRigidFlex(TOutlineLists& Lists)
{
  if (Lists.IsEmpty())
    return false;
  // The profile is held in the target's units: without it (outside the board-part build) or
  // without the factor that brings it back into host units there is nothing to clip against.
  if (!fMultiLayerObjectList || !fMultiLayerObjectList->fPcbProfile ||
      fMultiLayerObjectList->fPcbProfile->IsEmpty() || fTargetAppScaleFactor == 0)
    return false;
  TBoardOutlineObjectList kept;
  kept.AddListProperties(*Lists.First());
  TBoardOutlineObjectList profile;
  profile.AddFromList(*fMultiLayerObjectList->fPcbProfile);
  profile.ApplyFactor(1 / fTargetAppScaleFactor);
  TOutlineLists clipped;
  TVedidiPolygonClipper clipper;
  if (!clipper.ProcessRigidFlexPcbElements(profile, Lists, clipped))
    return false;
  TBoardOutlineObjectList::FreeObjectListObjects(Lists);
  Lists.Clear();
  if (!TBoardOutlineObjectList::LinesToArcsForLists(clipped, cRigidFlexClipToleranceInHostUnits,
                                                    false))
    FErrorReportList->Add("Lines to arcs failure in spatial filter: " + profile.ListName);
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(clipped, Lists);
  if (!Lists.IsEmpty())
    Lists.First()->AddListProperties(kept);
  return true;
}

void TCommonPcb3DFormAdV8::GetMultiLayerAction(TOutliningAction Action, bool& Pads, bool& Vias,
                                               bool& Tracks, bool& Polygons, bool& SilkScreen,
                                               bool& SilkScreenText, std::string& FeatureNameStr)
{
  Pads = Vias = Tracks = Polygons = SilkScreen = SilkScreenText = false;
  switch (Action)
  {
  case olPADS:
    Pads = true;
    FeatureNameStr = "Pads";
    break;
  case olVIAS:
    Vias = true;
    FeatureNameStr = "Vias";
    break;
  case olTRACKS:
    Tracks = true;
    FeatureNameStr = "Tracks";
    break;
  case olOVERLAYS:
    SilkScreen = true;
    FeatureNameStr = "SilkScreen";
    break;
  case olOVERLAYTEXT:
    SilkScreenText = true;
    FeatureNameStr = "SilkScreenText";
    break;
  case olPOLYGONS:
    Polygons = true;
    FeatureNameStr = "Polygons";
    break;
  case olPLANES:
    FeatureNameStr = "Plane";
    break;
  default:
    break;
  }
}

bool TCommonPcb3DFormAdV8::InternalPlaneActionTest(int aIndex, TOutliningAction aAction,
                                                   bool aTop) const
{
  if (!fMultiLayerObjectList || aIndex < 0 || aIndex >= fMultiLayerObjectList->Count())
    return false;
  const auto& record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const bool planeSide =
      aTop ? record->fUpperLayerIsInternalPlane : record->fLowerLayerIsInternalPlane;
  return planeSide == IsPlaneAction(aAction);
}

bool TCommonPcb3DFormAdV8::BlindAndBuriedViaTest()
{
  if (!FMultiLayerMode || !fMultiLayerObjectList)
    return false;
  for (int i = 0; i < fMultiLayerObjectList->Count(); ++i)
  {
    TBoardOutlineObjectList list;
    GetBlindAndBuriedViaHoles(i, list);
    if (!list.IsEmpty())
      return true;
  }
  return false;
}
