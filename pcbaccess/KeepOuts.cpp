// Keep-out regions, fills, tracks and arcs of one layer turned into outline lists.
#include "pcbaccess/KeepOuts.h"

#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/CutOuts.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "platform/host/PcbRegions.h"
#include "platform/host/StatusBar.h"

#include <vector>

namespace
{

/// Object set of arcs and tracks (the host's number 18).
const TObjectSet cArcsAndTracks{eArcObject, eTrackObject};

/// The board's objects of the set on the one classic layer of aLayer.
void ObjectsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, TObjectSet aSet,
                    TInterfaceList& aList)
{
  // The collector works with classic layers, so the layer is converted and makes up a set of one.
  GetBoardObjects(aBoard, aList, aSet, TV6_LayerSet{V7LayerToV6Layer(aLayer)});
}

/// The keep-outs of aObjects to work on: the selected ones when any keep-out is selected (the
/// user's pick), else all of them.
std::vector<std::shared_ptr<IPCB_Primitive>> KeepoutsSelectedOrAll(const TInterfaceList& aObjects)
{
  std::vector<std::shared_ptr<IPCB_Primitive>> keepouts;
  // Selection is judged among keep-outs only: a selected ordinary track has no effect. Of 5
  // keep-outs with 2 selected, 2 are returned; with none selected, all 5.
  bool anySelected = false;
  for (int i = 0; i < aObjects.Count(); ++i)
  {
    const auto primitive = aObjects.ItemAs<IPCB_Primitive>(i);
    if (!primitive || !primitive->GetState_IsKeepout())
      continue;
    keepouts.push_back(primitive);
    anySelected = anySelected || primitive->GetState_Selected();
  }
  // Filtering has to wait until the loop is done, because the selected keep-out may be the last
  // one.
  if (anySelected)
    std::erase_if(keepouts,
                  [](const auto& aPrimitive) { return !aPrimitive->GetState_Selected(); });
  return keepouts;
}

void MarkBottom(TBoardOutlineObjectList& aList, TV7_Layer aLayer)
{
  // Top is only cleared here, never set, so on other layers a list keeps the value it was built
  // with.
  if (aLayer == BottomLayerV7())
    aList.Top = false;
}

} // namespace

void GetKeepoutRegionsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                              TInterfaceList& aList)
{
  TInterfaceList regions;
  ObjectsOnLayer(aBoard, aLayer, TObjectSet{eRegionObject}, regions);
  // The cast only tests the kind; the handle added is the one from the filtered list.
  for (const auto& region : KeepoutsSelectedOrAll(regions))
    if (std::dynamic_pointer_cast<IPCB_Region>(region))
      aList.Add(region);
}

bool GetKeepoutRegionLists(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                           bool aLinesToArcs, TOutlineLists& aLists, double aTol)
{
  TInterfaceList regions;
  GetKeepoutRegionsOnLayer(aBoard, aLayer, regions);
  // Built apart from aLists, so that tidying touches these lists alone and a failure leaves the
  // caller's lists as they were.
  TOutlineLists own;
  CutOutRegionsToLists(aBoard, regions, own);
  // Has to return before TidyOutlineLists, which gives false for no lists; a layer without
  // keep-out regions is a success.
  if (own.IsEmpty())
    return true;
  for (const auto& list : own)
    MarkBottom(*list, aLayer);
  const bool result = TidyOutlineLists(aLinesToArcs, own, aTol);
  if (result)
    for (const auto& list : own)
      aLists.Add(list);
  return result;
}

bool GetKeepoutTrackShapes(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                           TOutlineLists& aLists, double aCloseTol)
{
  TInterfaceList objects;
  ObjectsOnLayer(aBoard, aLayer, cArcsAndTracks, objects);
  TBoardOutlineObjectList elements;
  // Loose tracks and arcs are gathered into one list first, because a closed shape may be made of
  // many primitives in no particular order; CreateShapes then chains them.
  for (const auto& primitive : KeepoutsSelectedOrAll(objects))
  {
    StepProgress();
    if (primitive->GetState_ObjectId() == eArcObject)
    {
      const auto arc = std::dynamic_pointer_cast<IPCB_Arc>(primitive);
      // An arc without a positive radius has no usable outline and is left out.
      if (!arc || arc->GetState_Radius() <= 0)
        continue;
      const double start = arc->GetState_StartAngle(), end = arc->GetState_EndAngle();
      // An arc running exactly from 0 to 360 degrees is added as a circle, as it has no separate
      // ends to join; one from 0 to 90 goes in with its end points.
      if (start != 0.0 || end != 360.0)
        elements.AddArc(arc->GetState_StartX(), arc->GetState_StartY(), arc->GetState_EndX(),
                        arc->GetState_EndY(), arc->GetState_CenterX(), arc->GetState_CenterY(),
                        arc->GetState_Radius(), start, end);
      else
        elements.AddCircle(arc->GetState_CenterX(), arc->GetState_CenterY(),
                           arc->GetState_Radius());
    }
    else if (primitive->GetState_ObjectId() == eTrackObject)
    {
      const auto track = std::dynamic_pointer_cast<IPCB_Track>(primitive);
      // Tracks for which Dimension() holds are left out, as in KeepoutsOnLayer.
      if (track && !track->Dimension())
        elements.AddLine(track->GetState_X1(), track->GetState_Y1(), track->GetState_X2(),
                         track->GetState_Y2());
    }
  }
  // Having no usable track or arc gives false here, whereas GetKeepoutRegionLists gives true for a
  // layer without regions; GetKeepoutLists passes this false on.
  if (elements.IsEmpty())
    return false;
  // Shapes are built apart so that a failure leaves the caller's lists as they were.
  TOutlineLists shapes;
  if (!elements.CreateShapes(aCloseTol, aCloseTol, shapes))
    return false;
  for (const auto& shape : shapes)
  {
    MarkBottom(*shape, aLayer);
    aLists.Add(shape);
  }
  return true;
}

void GetKeepoutFillLists(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                         TOutlineLists& aLists)
{
  TInterfaceList fills;
  ObjectsOnLayer(aBoard, aLayer, TObjectSet{eFillObject}, fills);
  bool selectedOnly = false;
  // One selected keep-out fill settles the question, so the loop stops there. This is the same
  // selected-or-all rule as in KeepoutsSelectedOrAll, applied by the second loop below.
  for (int i = 0; i < fills.Count() && !selectedOnly; ++i)
  {
    const auto fill = fills.ItemAs<IPCB_Primitive>(i);
    selectedOnly = fill && fill->GetState_IsKeepout() && fill->GetState_Selected();
  }
  for (int i = 0; i < fills.Count(); ++i)
  {
    StepProgress();
    const auto fill = fills.ItemAs<IPCB_Fill>(i);
    if (!fill || !fill->GetState_IsKeepout() || (selectedOnly && !fill->GetState_Selected()))
      continue;
    // Each fill gets a list of its own and needs no chaining or tidying, so this function has no
    // failure to report.
    auto list = std::make_shared<TBoardOutlineObjectList>();
    FillToOutlineObjects(fill, false, *list);
    MarkBottom(*list, aLayer);
    aLists.Add(list);
  }
}

bool GetKeepoutLists(const std::shared_ptr<IPCB_Board>& aBoard, TOutlineLists& aLists, double aTol)
{
  // The results are kept in variables and joined only at the end: calls placed directly in the &&
  // chain would stop at the first false and leave out the remaining layers and kinds. Lists added
  // by the steps that succeeded stay in aLists even when the result is false. Their order is
  // tracks, fills, regions, with top before bottom in each.
  const bool topTracks = GetKeepoutTrackShapes(aBoard, TopLayerV7(), aLists, aTol);
  const bool bottomTracks = GetKeepoutTrackShapes(aBoard, BottomLayerV7(), aLists, aTol);
  GetKeepoutFillLists(aBoard, TopLayerV7(), aLists);
  GetKeepoutFillLists(aBoard, BottomLayerV7(), aLists);
  const bool topRegions = GetKeepoutRegionLists(aBoard, TopLayerV7(), true, aLists, aTol);
  const bool bottomRegions = GetKeepoutRegionLists(aBoard, BottomLayerV7(), true, aLists, aTol);
  return topTracks && bottomTracks && topRegions && bottomRegions;
}

std::vector<TKeepoutOutline> KeepoutsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard,
                                             TV6_Layer aLayer)
{
  // Selection plays no part here, and elements are neither chained nor tidied: each keep-out stays
  // paired with its own outline, so a result can be traced back to its primitive.
  std::vector<TKeepoutOutline> keepouts;
  TInterfaceList objects;
  GetBoardObjects(aBoard, objects, TObjectSet{eArcObject, eTrackObject, eFillObject, eRegionObject},
                  TV6_LayerSet{aLayer});
  for (int i = 0; i < objects.Count(); ++i)
  {
    const auto primitive = objects.ItemAs<IPCB_Primitive>(i);
    if (!primitive || !primitive->GetState_IsKeepout())
      continue;
    auto elements = std::make_shared<TBoardOutlineObjectList>();
    // The casts are tried in turn, and the first kind that fits fills the elements.
    if (const auto track = std::dynamic_pointer_cast<IPCB_Track>(primitive))
    {
      if (!track->Dimension())
        TrackToOutlineObject(track, *elements);
    }
    else if (const auto arc = std::dynamic_pointer_cast<IPCB_Arc>(primitive))
      ArcToOutlineObject(arc, *elements);
    else if (const auto fill = std::dynamic_pointer_cast<IPCB_Fill>(primitive))
      FillToOutlineObjects(fill, false, *elements);
    else if (const auto region = std::dynamic_pointer_cast<IPCB_Region>(primitive))
      RegionToOutlineObjects(region, *elements);
    // Drops primitives that gave no elements, among them the tracks passed over above because of
    // Dimension().
    if (!elements->IsEmpty())
      keepouts.push_back({primitive, elements});
  }
  return keepouts;
}
