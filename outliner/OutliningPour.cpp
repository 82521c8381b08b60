// The outlining pour: polygon, pour settings, clearing the copies, outline to lines and the
// removal of the pour's border.
#include "outliner/OutliningPour.h"

#include "outliner/OutlineCheckSupport.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/LayerTracks.h"
#include "pcbaccess/PolygonCreator.h"
#include "pcbaccess/PolygonsAndTexts.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"

namespace
{

// Lets the host pour a polygon over the copies on a temporary board and turns the edge of that
// pour into lines on the outline layer. The pour comes first, then ClearTempPcbCopies, because
// PourOutlineToLayerLines takes the arcs and tracks it finds on the top layer without asking
// whether they belong to the pour. Border tracks are recognised purely by their coordinates, so
// DeletePolygonBorderTracks needs the same rectangle that was poured. ReadOutlineLayerBack hands
// the contents of the outline layer to the caller's list. The steps pass their results on through
// the board itself, apart from the polygon the pour gives back.
std::shared_ptr<IPCB_SystemOptions> EditorOptions()
{
  const auto editor = GetPCBEditor();
  return editor ? editor->SystemOptions() : nullptr;
}

} // namespace

void PourOutliningPolygon(TV7_Layer aLayer, TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2,
                          const std::shared_ptr<IPCB_Board>& aBoard, bool aSolid,
                          std::shared_ptr<IPCB_Polygon>& aPolygon)
{
  // Emptied before anything can throw, so the caller never mistakes an earlier run's polygon for
  // this one.
  aPolygon = nullptr;
  const auto options = EditorOptions();
  bool checkWasOn = false;
  if (options)
  {
    checkWasOn = options->GetState_DoOnlineDRC();
    options->SetState_DoOnlineDRC(false);
    // Only "always" makes the host pour on board message 10; later runs rely on it staying so.
    options->SetState_PolygonRepour(eAlwaysRepour);
  }
  // Runs when the function is left, thus after SetOutliningPourSettings below has sent the pour
  // message, which keeps the check off during that call as well.
  TScopeExit restore(
      [&]
      {
        if (const auto now = EditorOptions())
          now->SetState_DoOnlineDRC(checkWasOn);
      });

  // The host's segment array is large; it lives on the heap.
  auto segments = std::make_unique<TPolySegmentArray>();
  // Five points make four edges: the last repeats the first to close the ring, so the count passed
  // on below is 5 - 1 = 4.
  const TLocation corners[] = {{aX1, aY1}, {aX1, aY2}, {aX2, aY2}, {aX2, aY1}, {aX1, aY1}};
  for (size_t i = 0; i < std::size(corners); ++i)
    (*segments)[i] = TPolySegment{ePolySegmentLine, corners[i].X, corners[i].Y};
  {
    // The inner scope closes the server bracket before the settings are applied, so the modify
    // bracket of SetOutliningPourSettings is not nested in it.
    const auto server = PcbServerPreProcess();
    TScopeExit post([&] { PcbServerPostProcess(server); });
    aPolygon =
        AddPolygonToBoard(aBoard, aLayer, static_cast<int>(std::size(corners)) - 1, *segments);
  }
  if (aPolygon)
    SetOutliningPourSettings(aBoard, aSolid, aPolygon);
}

void SetOutliningPourSettings(const std::shared_ptr<IPCB_Board>& aBoard, bool aSolid,
                              const std::shared_ptr<IPCB_Polygon>& aPolygon)
{
  if (!aPolygon)
    return;
  ModifyPrimitive(aPolygon,
                  [&]
                  {
                    aPolygon->SetState_Moveable(false);
                    aPolygon->SetState_UseOctagons(false);
                    aPolygon->SetState_PourOver(true);
                    aPolygon->SetState_Grid(cOutliningPourGridInHostUnits);
                    aPolygon->SetState_TrackSize(cOutliningPourTrackSizeInHostUnits);
                    aPolygon->SetState_PrimitiveLock(true);
                    aPolygon->SetState_MinTrack(cOutliningPourMinTrackInHostUnits);
                    aPolygon->SetState_PolyHatchStyle(aSolid ? ePolySolid : ePolyNoHatch);
                    aPolygon->SetState_RemoveDead(false);
                    aPolygon->SetState_IslandAreaThreshold(
                        cOutliningPourIslandAreaInSquareHostUnits);
                    aPolygon->SetState_NeckWidthThreshold(cOutliningPourNeckWidthInHostUnits);
                    aPolygon->SetState_ArcApproximation(cOutliningPourArcApproximationInHostUnits);
                    // Goes last, once the settings above are in place, because this message
                    // triggers the pour; a setting placed after it would come too late.
                    SendPrimitiveMessage10(aBoard, aPolygon);
                  });
}

void ClearTempPcbCopies(const std::shared_ptr<IPCB_Board>& aBoard)
{
  if (!aBoard)
    return;
  // Free objects leave out the polygon's own pour, which is what is being outlined.
  TInterfaceList copies;
  GetFreeBoardObjects(aBoard, copies,
                      TObjectSet{eArcObject, eTrackObject, eFillObject, eRegionObject},
                      TV6_LayerSet{eV6_TopLayer});
  DeletePrimitivesFromBoard(aBoard, copies);
  // Pads and vias are sought on all layers, unlike the kinds above, so one that does not count as
  // a top-layer object goes too.
  for (const TObjectId kind : {ePadObject, eViaObject})
  {
    GetFreeBoardObjects(aBoard, copies, TObjectSet{kind}, TV6_LayerSet::AllLayers());
    DeletePrimitivesFromBoard(aBoard, copies);
  }
}

bool LayerHasTrueTypeText(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
{
  TInterfaceList texts;
  GetBoardObjects(aBoard, texts, TObjectSet{eTextObject}, OneLayerSet(aLayer));
  for (const auto& item : texts)
    if (const auto text = std::dynamic_pointer_cast<IPCB_Text>(item);
        text && text->GetState_UseTTFonts())
      return true;
  return false;
}

bool PourOutlineToLayerLines(const std::shared_ptr<IPCB_Board>& aTempBoard,
                             const std::shared_ptr<IPCB_Board>& aSourceBoard,
                             TV7_Layer aSourceLayer, TV7_Layer aOutlineLayer)
{
  if (!aTempBoard)
    return false;
  TInterfaceList outline;
  // The order is gather, remove, draw: the elements are taken from the pour while its polygon
  // still exists, and the new lines are drawn from them once the polygon is gone.
  GetBoardObjects(aTempBoard, outline, TObjectSet{eArcObject, eTrackObject},
                  TV6_LayerSet{eV6_TopLayer});
  TBoardOutlineObjectList elements;
  TracksAndArcsToOutlineObjects(outline, elements);
  // Without outline lines the run still goes on for TrueType texts, which are placed as texts.
  if (elements.Count() == 0 && !LayerHasTrueTypeText(aSourceBoard, aSourceLayer))
    return false;
  TInterfaceList polygons;
  GetBoardObjects(aTempBoard, polygons, TObjectSet{ePolyObject}, TV6_LayerSet{eV6_TopLayer});
  RemovePrimitivesFromBoard(aTempBoard, polygons);
  PlaceOutlineListAsTracks(aTempBoard, elements, V7LayerToV6Layer(aOutlineLayer));
  return true;
}

bool TrackLiesOnRectangleEdge(const std::shared_ptr<IPCB_Track>& aTrack, const TCoordRect& aRect)
{
  if (!aTrack)
    return false;
  const TCoord x1 = aTrack->GetState_X1(), x2 = aTrack->GetState_X2();
  const TCoord y1 = aTrack->GetState_Y1(), y2 = aTrack->GetState_Y2();
  // The comparison is exact, and the position along the edge is not limited. With right at 500, a
  // track from (500, 10) to (500, 90) matches and one from (499, 10) to (499, 90) does not.
  return (x1 == x2 && (x1 == aRect.left || x1 == aRect.right)) ||
         (y1 == y2 && (y1 == aRect.bottom || y1 == aRect.top));
}

void DeletePolygonBorderTracks(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aLeft,
                               TCoord aBottom, TCoord aRight, TCoord aTop, TV7_Layer aLayer)
{
  StatusBar_SetText(3, "Deleting Polygon Border Objects");
  TScopeExit clear([] { StatusBar_Clear(); });
  const TCoordRect rect{aLeft, aBottom, aRight, aTop};
  TInterfaceList tracks, border;
  GetBoardObjects(aBoard, tracks, TObjectSet{eTrackObject}, OneLayerSet(aLayer));
  // Matches are gathered first and deleted afterwards, so the list being walked stays as it is. An
  // item that is no track becomes null in the cast, which the test answers with false.
  for (const auto& item : tracks)
    if (TrackLiesOnRectangleEdge(std::dynamic_pointer_cast<IPCB_Track>(item), rect))
      border.Add(item);
  DeletePrimitivesFromBoard(aBoard, border);
}

void ReadOutlineLayerBack(const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aOutlineLayer,
                          TBoardOutlineObjectList& aElements)
{
  // Read into a list of its own: the move to origin-relative values takes the whole list.
  TBoardOutlineObjectList read;
  GetTempPcbTracksArcsText(aTempBoard, aOutlineLayer, true, read);
  // An empty read leaves the caller's attribute name as it was.
  if (read.Count() > 0)
    aElements.AttributeName = read.AttributeName;
  aElements.MoveObjectsFromList(read);
}
