// Component outline checks on a board and in a PCB library.
#include "outliner/ComponentOutlineChecks.h"

#include "core/HostProcesses.h"
#include "outliner/DuplicatePrimitives.h"
#include "outliner/OutlineCheckSupport.h"
#include "outliner/PrimitiveJoins.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/LibraryCollectors.h"
#include "platform/rtl/SysUtils.h"

namespace
{

// Footprints on a board are checked with their regions, those in a library without them.
const TObjectSet cBoardOutlineKinds{eArcObject, eTrackObject, eFillObject, eRegionObject};
const TObjectSet cLibraryOutlineKinds{eArcObject, eTrackObject, eFillObject};

// Null gives false, so callers can pass the result of a cast without testing it first.
bool OnLayer(const std::shared_ptr<IPCB_Primitive>& aPrimitive, TV7_Layer aLayer)
{
  return aPrimitive && aPrimitive->GetState_V7Layer() == aLayer;
}

// X and Y are tested separately, so the ends may lie apart by the tolerance in both at once.
bool EndsMeet(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2, int aTolerance)
{
  return ValuesWithinTolerance(aX1, aX2, aTolerance) && ValuesWithinTolerance(aY1, aY2, aTolerance);
}

/// The list's objects on the layer, in list order.
std::vector<std::shared_ptr<IPCB_Primitive>> ObjectsOnLayer(const TInterfaceList& aList,
                                                            TV7_Layer aLayer)
{
  std::vector<std::shared_ptr<IPCB_Primitive>> objects;
  for (const auto& item : aList)
    if (auto primitive = std::dynamic_pointer_cast<IPCB_Primitive>(item);
        OnLayer(primitive, aLayer))
      objects.push_back(primitive);
  return objects;
}

} // namespace

// The flags are set and not cleared, so a caller can gather the answer over several Q by starting
// from false. P's start may then be met by one element and its end by another.
void TestEndConnections(TCoord aPStartX, TCoord aPStartY, TCoord aPEndX, TCoord aPEndY,
                        TCoord aQStartX, TCoord aQStartY, TCoord aQEndX, TCoord aQEndY,
                        int aTolerance, bool& aStartFlag, bool& aEndFlag)
{
  // Both of P's ends are tested against Q: two elements alone (two semicircles) close a shape.
  if (EndsMeet(aPStartX, aPStartY, aQStartX, aQStartY, aTolerance) ||
      EndsMeet(aPStartX, aPStartY, aQEndX, aQEndY, aTolerance))
    aStartFlag = true;
  if (EndsMeet(aPEndX, aPEndY, aQStartX, aQStartY, aTolerance) ||
      EndsMeet(aPEndX, aPEndY, aQEndX, aQEndY, aTolerance))
    aEndFlag = true;
}

// P must not be null and should have two ends, as tracks and arcs do; callers deal with the shapes
// closed by themselves first.
bool BothEndsConnected(const std::shared_ptr<IPCB_Board>& /*aBoard*/, const TInterfaceList& aList,
                       const std::shared_ptr<IPCB_Primitive>& P)
{
  TCoord px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  GetPrimitiveEndPoints(P, px1, py1, px2, py2);
  const TV7_Layer layer = P->GetState_V7Layer();
  bool startFlag = false, endFlag = false;
  for (const auto& item : aList)
  {
    const auto Q = std::dynamic_pointer_cast<IPCB_Primitive>(item);
    // P has to be skipped, since its ends coincide with themselves and it would count as connected
    // without a neighbour. Fills and regions are no partners either: just tracks and arcs can
    // continue an outline.
    if (!Q || Q == P || Q->GetState_V7Layer() != layer || !IsTrackOrArc(Q))
      continue;
    TCoord qx1 = 0, qy1 = 0, qx2 = 0, qy2 = 0;
    GetPrimitiveEndPoints(Q, qx1, qy1, qx2, qy2);
    TestEndConnections(px1, py1, px2, py2, qx1, qy1, qx2, qy2, cGapCheckToleranceInHostUnits,
                       startFlag, endFlag);
    if (startFlag && endFlag)
      break;
  }
  return startFlag && endFlag;
}

bool IsClosedByItself(const std::shared_ptr<IPCB_Primitive>& P)
{
  if (!P)
    return false;
  // A full circle is recognised by exactly 0 and 360.
  if (auto arc = std::dynamic_pointer_cast<IPCB_Arc>(P))
    return arc->GetState_StartAngle() == 0.0 && arc->GetState_EndAngle() == 360.0;
  const TObjectId kind = P->GetState_ObjectId();
  return kind == eFillObject || kind == eRegionObject;
}

// The test goes element by element: a track or open arc needs both ends met by others on the
// layer, and a shape closed by itself must be the sole object there. Four tracks end to end pass,
// a single circle passes, a circle with one track beside it fails.
bool ObjectsFormClosedOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                              const TInterfaceList& aList, TV7_Layer aLayer)
{
  const auto objects = ObjectsOnLayer(aList, aLayer);
  // A layer without objects has no outline, which counts as not closed.
  if (objects.empty())
    return false;
  for (const auto& object : objects)
  {
    if (IsClosedByItself(object))
    {
      if (objects.size() >= 2)
        return false;
    }
    else if (!BothEndsConnected(aBoard, aList, object))
      return false;
  }
  return true;
}

bool CheckComponentOutlineForGaps(const std::shared_ptr<IPCB_Board>& aBoard,
                                  const std::shared_ptr<IPCB_Component>& aComponent,
                                  TV7_Layer aLayer)
{
  TInterfaceList collected, onLayer;
  GetComponentObjects(aComponent, collected, cBoardOutlineKinds, OneLayerSet(aLayer));
  // The objects were collected through a layer set; this compares the exact V7 layer before they
  // are judged.
  for (const auto& item : collected)
    if (OnLayer(std::dynamic_pointer_cast<IPCB_Primitive>(item), aLayer))
      onLayer.Add(item);
  return ObjectsFormClosedOutline(aBoard, onLayer, aLayer);
}

void CheckComponentOutlinesOnBoard(const std::shared_ptr<IPCB_Board>& aBoard, bool aUseOutlineLayer,
                                   TV7_Layer aOutlineLayer, bool aSelect)
{
  // Clears the earlier selection, so that the failed components are what stands out at the end.
  PcbDeselectAll();
  TInterfaceList components, failed;
  GetBoardObjects(aBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::AllLayers());
  {
    auto progress = OpenCheckProgress("Checking Component Outlines", components.Count());
    for (const auto& item : components)
    {
      // Stepped before the skips below, so components that need no check still move the progress
      // on.
      StepProgress();
      const auto component = std::dynamic_pointer_cast<IPCB_Component>(item);
      if (!component || !ComponentNeedsOutlineCheck(component))
        continue;
      // A closed outline on the chosen layer is enough. If it is missing or open, the overlay
      // decides instead, so a component fails when neither is closed.
      if (aUseOutlineLayer && CheckComponentOutlineForGaps(aBoard, component, aOutlineLayer))
        continue;
      // Components on the bottom layer are checked on the bottom overlay, those on another layer
      // on the top overlay.
      const TV7_Layer overlay = component->GetState_Layer() == eV6_BottomLayer
                                    ? V6LayerToV7Layer(eV6_BottomOverlay)
                                    : V6LayerToV7Layer(eV6_TopOverlay);
      if (!CheckComponentOutlineForGaps(aBoard, component, overlay))
        failed.Add(component);
    }
  }
  if (!failed.IsEmpty() && aSelect)
    SelectPrimitivesInList(failed);
}

int CountListObjectsOnLayer(const TInterfaceList& aList, TV7_Layer aLayer)
{
  return static_cast<int>(ObjectsOnLayer(aList, aLayer).size());
}

// The gaps are told by aErrors, not by the result: false means a shape closed by itself shares the
// layer with other objects, and true is returned even when open elements were added. For an empty
// layer it is true with nothing added.
bool FindOutlineGapObjects(const TInterfaceList& aList, const std::shared_ptr<IPCB_Board>& aBoard,
                           TV7_Layer aLayer, TInterfaceList& aErrors)
{
  const auto objects = ObjectsOnLayer(aList, aLayer);
  const size_t n = objects.size();
  for (const auto& object : objects)
    if (IsClosedByItself(object) && n > 1)
    {
      // The first such shape is the one reported, and the end tests are left out.
      aErrors.Add(object);
      return false;
    }
  // A lone circle, fill or region is complete. It must leave here, because with no neighbour
  // BothEndsConnected would report it as open. A lone track goes on to the loop and is reported.
  if (n == 1 && IsClosedByItself(objects.front()))
    return true;
  for (const auto& object : objects)
    if (!BothEndsConnected(aBoard, aList, object))
      aErrors.Add(object);
  return true;
}

void CheckLibraryComponentOutlines(const std::shared_ptr<IPCB_Library>& aLibrary,
                                   bool aUseOutlineLayer, TV7_Layer aOutlineLayer)
{
  if (!aLibrary)
    return;
  PcbDeselectAll();
  const auto current = aLibrary->CurrentComponent();
  const std::string name = current ? UpperCase(current->GetState_Pattern()) : std::string();
  TInterfaceList footprints;
  GetLibraryComponents(aLibrary, footprints);
  std::shared_ptr<IPCB_LibComponent> footprint;
  for (const auto& item : footprints)
  {
    footprint = std::dynamic_pointer_cast<IPCB_LibComponent>(item);
    if (footprint && UpperCase(footprint->GetState_Pattern()) == name)
      break;
  }
  if (!footprint)
    return;
  const auto board = aLibrary->Board();
  // Returns whether the layer held objects to judge, not whether the outline was closed.
  const auto check = [&](TV7_Layer aLayer)
  {
    TInterfaceList objects, errors;
    GetLibComponentObjectsOnLayer(objects, footprint, cLibraryOutlineKinds, aLayer);
    // False for an empty layer lets the caller go on to the overlay.
    if (CountListObjectsOnLayer(objects, aLayer) == 0)
      return false;
    FindOutlineGapObjects(objects, board, aLayer, errors);
    if (!errors.IsEmpty())
      SelectPrimitivesInList(errors);
    return true;
  };
  // Objects on the chosen layer settle the matter even when they show gaps; the overlay is looked
  // at when that layer is empty or not in use. The board check differs, as there an open outline
  // still gets a second chance on the overlay.
  if (aUseOutlineLayer && check(aOutlineLayer))
    return;
  check(V6LayerToV7Layer(eV6_TopOverlay));
}
