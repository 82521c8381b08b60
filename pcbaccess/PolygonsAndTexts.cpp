// Polygon pours as closed shapes with their nets, a layer's texts for outlining, and the tracks,
// arcs, texts and region contours of a temporary outlining PCB.
#include "pcbaccess/PolygonsAndTexts.h"

#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"

namespace
{

// GetBoardObjects filters by classic layers, so the layer identifier is converted into a set of
// one.
TV6_LayerSet ClassicLayerSet(TV7_Layer aLayer)
{
  return TV6_LayerSet{V7LayerToV6Layer(aLayer)};
}

/// The text appended to aList when it lies on the layer, is shown, and the mode or a selection
/// lets it through.
void AddComponentText(const std::shared_ptr<IPCB_Component>& aComponent,
                      const std::shared_ptr<IPCB_Text>& aText, bool aShown, TV7_Layer aLayer,
                      bool aSelectedOnly, TInterfaceList& aList)
{
  if (!aText || aText->GetState_V7Layer() != aLayer || !aShown)
    return;
  // A selected component lets its texts through even when they are not selected themselves.
  // aComponent is read without a test, so the caller must pass a valid one.
  if (aSelectedOnly && !aComponent->GetState_Selected() && !aText->GetState_Selected())
    return;
  aList.Add(aText);
}

} // namespace

bool IsHatchedPolygonStyle(TPolyHatchStyle aStyle)
{
  // Relies on the order of the enumeration: every style from ePolyHatch90 to ePolyHHatch counts as
  // hatched, including one added between them later.
  return aStyle >= ePolyHatch90 && aStyle <= ePolyHHatch;
}

bool HasPolygonOfHatchStyle(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer,
                            bool aSolid)
{
  if (!aBoard)
    return false;
  TInterfaceList polygons;
  GetBoardObjects(aBoard, polygons, TObjectSet{ePolyObject}, TV6_LayerSet{aLayer});
  for (int i = 0; i < polygons.Count(); ++i)
  {
    const auto polygon = polygons.ItemAs<IPCB_Polygon>(i);
    if (!polygon)
      continue;
    // Only the first polygon decides.
    const TPolyHatchStyle style = polygon->GetState_PolyHatchStyle();
    // Returns on the first pass that finds a polygon. With a solid polygon first and a hatched one
    // second, the answer is true for aSolid and false without it.
    return aSolid ? style == ePolySolid : IsHatchedPolygonStyle(style);
  }
  return false;
}

bool AnySelectedSolidPolygonOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
{
  if (!aBoard)
    return false;
  TInterfaceList polygons;
  GetBoardObjects(aBoard, polygons, TObjectSet{ePolyObject}, ClassicLayerSet(aLayer));
  for (int i = 0; i < polygons.Count(); ++i)
  {
    const auto polygon = polygons.ItemAs<IPCB_Polygon>(i);
    // A selected hatched polygon does not count, so it does not switch PolygonRegionsToLists to
    // selected polygons only.
    if (polygon && polygon->GetState_PolyHatchStyle() == ePolySolid && polygon->GetState_Selected())
      return true;
  }
  return false;
}

void PolygonRegionsToLists(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                           TOutlineLists& aLists)
{
  if (!aBoard)
    return;
  // Settled once for the whole layer: as soon as one solid polygon is selected, the regions of
  // unselected polygons are left out; with none selected all are taken.
  const bool selectedOnly = AnySelectedSolidPolygonOnLayer(aBoard, aLayer);
  TInterfaceList regions;
  GetBoardObjects(aBoard, regions, TObjectSet{eRegionObject}, ClassicLayerSet(aLayer));
  for (int i = 0; i < regions.Count(); ++i)
  {
    const auto region = regions.ItemAs<IPCB_Region>(i);
    if (!region)
      continue;
    // Only regions that belong to a polygon are wanted; a free-standing region has none and is
    // skipped.
    const auto polygon = region->Polygon();
    // A keep-out pour is no copper: the keep-out features take it.
    if (!polygon || region->GetState_IsKeepout() || polygon->GetState_IsKeepout())
      continue;
    if (selectedOnly && !polygon->GetState_Selected())
      continue;
    const auto net = polygon->GetNet();
    // A pour without net is left out altogether, as each list made here carries a net name.
    if (!net)
      continue;
    const std::string netName = net->GetState_Name();
    TOutlineLists contours;
    RegionToOutlineLists(region, contours);
    for (const auto& list : contours)
    {
      list->ListNetName = netName;
      // Short lines go before the gaps are closed, so that the gaps their removal leaves are
      // closed as well.
      list->DeleteZeroLengthLines(cPolygonShortLineLengthInHostUnits);
      list->CloseGapsForShape();
      aLists.Add(list);
    }
  }
}

// Appends to aLists and does not clear it. The result tells only whether a shape was added: when
// every list fails, it is false although aLists has grown by the gap error list.
bool GetPolygonShapes(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                      TOutlineLists& aLists)
{
  // One list gathers the elements of all outlines that could not be made into a shape.
  auto gapErrors = std::make_shared<TBoardOutlineObjectList>();
  gapErrors->AssignAsGapErrorList();
  TOutlineLists gathered;
  PolygonRegionsToLists(aBoard, aLayer, gathered);
  bool anyShape = false;
  for (const auto& list : gathered)
  {
    if (list->MakeShape(cPolygonShapeToleranceInHostUnits))
    {
      auto shape = std::make_shared<TBoardOutlineObjectList>();
      shape->AddFromList(*list);
      shape->IsVedidiPolygon = true;
      // A shape that came out empty is dropped; it counts neither as a result nor as an error.
      if (shape->Count() > 0)
      {
        aLists.Add(shape);
        anyShape = true;
      }
    }
    else
    {
      gapErrors->AddDataFromList(*list);
    }
  }
  // Added last, after all shapes, and only when something failed.
  if (gapErrors->Count() > 0)
    aLists.Add(gapErrors);
  return anyShape;
}

void GetLayerTexts(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                   TInterfaceList& aList)
{
  if (!aBoard)
    return;
  const TV6_Layer layer = V7LayerToV6Layer(aLayer);
  // Looks at all kinds of objects on the layer, not just texts: one selected track is enough to
  // restrict the texts to selected ones.
  const bool selectedOnly = AnyBoardObjectSelected(aBoard, TObjectSet::All(), TV6_LayerSet{layer});

  // Components sit on a signal layer: the overlays take the components of their side; any other
  // layer filters them by the top overlay, as the outliner always has.
  TV6_Layer componentLayer = eV6_TopOverlay;
  if (layer == eV6_TopOverlay)
    componentLayer = eV6_TopLayer;
  else if (layer == eV6_BottomOverlay)
    componentLayer = eV6_BottomLayer;
  TInterfaceList components;
  GetBoardObjects(aBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet{componentLayer});
  {
    // The enclosing block ends this progress run before the text run below begins.
    BeginProgress("Copying Component Text", components.Count());
    TScopeExit end([] { EndProgress(); });
    for (int i = 0; i < components.Count(); ++i)
    {
      // Steps before the first continue, so that skipped entries count towards the total too.
      StepProgress();
      const auto component = components.ItemAs<IPCB_Component>(i);
      if (!component)
        continue;
      AddComponentText(component, component->Name(), component->GetState_NameOn(), aLayer,
                       selectedOnly, aList);
      AddComponentText(component, component->Comment(), component->GetState_CommentOn(), aLayer,
                       selectedOnly, aList);
    }
  }

  TInterfaceList texts;
  GetBoardObjects(aBoard, texts, TObjectSet{eTextObject}, TV6_LayerSet{layer});
  BeginProgress("Copying Text", texts.Count());
  TScopeExit end([] { EndProgress(); });
  for (int i = 0; i < texts.Count(); ++i)
  {
    StepProgress();
    const auto text = texts.ItemAs<IPCB_Text>(i);
    // Designators and comments are left to the component loop above, which checks whether they are
    // shown; taking them here again would list them twice.
    if (!text || text->IsDesignator() || text->IsComment() || text->GetState_IsKeepout())
      continue;
    if (selectedOnly && !IsPrimitiveSelected(text))
      continue;
    aList.Add(text);
  }
}

void GetTempPcbTracksArcsText(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                              bool aRelative, TBoardOutlineObjectList& aList)
{
  if (!aBoard)
    return;
  // Arcs, tracks and texts: the host's object set 50.
  TInterfaceList objects;
  GetBoardObjects(aBoard, objects, TObjectSet(50), ClassicLayerSet(aLayer));
  if (objects.Count() > 0)
  {
    BeginProgress("Getting Tracks, Arcs and Text from Temp. PCB", objects.Count());
    TScopeExit end([] { EndProgress(); });
    for (int i = 0; i < objects.Count(); ++i)
    {
      // Each cast gives an empty handle for another kind of object, so the first that fits decides
      // which converter runs.
      if (const auto arc = objects.ItemAs<IPCB_Arc>(i))
        ArcToOutlineObject(arc, aList);
      else if (const auto track = objects.ItemAs<IPCB_Track>(i))
        TrackToOutlineObject(track, aList);
      else if (const auto text = objects.ItemAs<IPCB_Text>(i))
        TrueTypeTextToOutlineObject(text, aList);
      StepProgress();
    }
  }
  // Moves the whole list, including elements it held before the call, so with aRelative the caller
  // should pass a list without relative elements in it.
  if (aRelative)
    aList.AddOffsetToList(-aBoard->GetState_XOrigin(), -aBoard->GetState_YOrigin());
}

void ContourToBoardOutlineObjects(const std::shared_ptr<IPCB_Contour>& aContour,
                                  TBoardOutlineObjectList& aList)
{
  if (!aContour)
    return;
  const int count = aContour->GetState_Count();
  for (int i = 0; i < count; ++i)
  {
    const int next = i + 1 < count ? i + 1 : 0;
    aList.AddLine(aContour->GetState_PointX(i), aContour->GetState_PointY(i),
                  aContour->GetState_PointX(next), aContour->GetState_PointY(next));
  }
}

void RegionContoursToList(const std::shared_ptr<IPCB_Region>& aRegion, bool aShowProgress,
                          TBoardOutlineObjectList& aList)
{
  if (!aRegion)
    return;
  // The outer contour comes first, then the holes in index order, all appended to the one list.
  ContourToBoardOutlineObjects(aRegion->GetMainContour(), aList);
  const int holes = aRegion->GetHoleCount();
  if (aShowProgress)
    BeginProgress("Getting hole contour data from Temp Polygon", holes);
  // Created with or without progress, so it tests the flag again to keep EndProgress paired with
  // BeginProgress.
  TScopeExit end(
      [aShowProgress]
      {
        if (aShowProgress)
          EndProgress();
      });
  for (int i = 0; i < holes; ++i)
  {
    ContourToBoardOutlineObjects(aRegion->GetHoleContour(i), aList);
    if (aShowProgress)
      StepProgress();
  }
}
