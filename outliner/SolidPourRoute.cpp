// The solid-pour route: poured regions and texts to shapes on the outline layer.
#include "outliner/SolidPourRoute.h"

#include "core/HostProcesses.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "outliner/LayerCopy.h"
#include "outliner/OutliningPour.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/PlaceOutline.h"
#include "pcbaccess/PolygonsAndTexts.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "pcbaccess/TextCreators.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"

// Turns the solid pour on a temporary board, and the texts that go with it, into closed shapes on
// the outline layer. The regions come first, and that step also deletes the polygons and the pour
// area's border tracks, so the text shapes placed afterwards are out of reach of the border
// removal. Stroke texts are merged into shapes, while TrueType texts are copied as texts. The
// board itself carries the result: whatever stands on the outline layer at the end is read back
// into the caller's elements.
bool OutlineSolidPourOnTempPcb(const std::shared_ptr<IPCB_Board>& aTempBoard,
                               TV7_Layer aOutlineLayer, bool /*aVerify*/, bool /*aSketchText*/,
                               TBoardOutlineObjectList& aElements, const TInterfaceList& aTexts,
                               TStringList& aReport)
{
  SolidPourRegionsToLines(aTempBoard, aOutlineLayer, aReport);
  if (aTexts.Count() > 0)
  {
    TOutlineLists shapes;
    StrokeTextsToShapes(aTempBoard, aTexts, shapes);
    PlaceOutlineListsOnBoard(aTempBoard, shapes, aOutlineLayer, false, false,
                             cOutlineShapeWidthInHostUnits);
    TInterfaceList trueType;
    TextsToPlace(aTexts, true, trueType);
    CopyTextsToBoard(aTempBoard, trueType, aOutlineLayer);
  }
  PcbRedraw();
  ReadOutlineLayerBack(aTempBoard, aOutlineLayer, aElements);
  return true;
}

void SolidPourRegionsToLines(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aOutlineLayer,
                             TStringList& /*aReport*/)
{
  ClearTempPcbCopies(aBoard);
  TInterfaceList polygons;
  GetBoardObjects(aBoard, polygons, TObjectSet{ePolyObject}, TV6_LayerSet{eV6_TopLayer});
  TCoordRect border;
  if (polygons.Count() > 0)
  {
    const auto first = polygons.ItemAs<IPCB_Polygon>(0);
    if (!first)
      return;
    // The rectangle is saved now because the polygons are gone by the time the border tracks are
    // looked up with it. Only the first polygon counts.
    border = first->BoundingRectangle();
  }

  TInterfaceList regions;
  GetBoardObjects(aBoard, regions, TObjectSet{eRegionObject}, TV6_LayerSet{eV6_TopLayer});
  TBoardOutlineObjectList lines;
  {
    BeginProgress("Region data to lines", regions.Count());
    TScopeExit end([] { EndProgress(); });
    for (int i = 0; i < regions.Count(); ++i)
    {
      RegionContoursToList(regions.ItemAs<IPCB_Region>(i), false, lines);
      StepProgress();
    }
  }
  DeletePrimitivesFromBoard(aBoard, polygons);

  // Fragments go before the gaps are bridged: dropping a 1200 long piece leaves a 1200 gap, still
  // within the 2000 that shape building closes.
  lines.DeleteZeroLengthLines(cPourFragmentLengthInHostUnits);
  TOutlineLists shapes;
  lines.CreateShapesWithErrorList(cPourShapeToleranceInHostUnits, shapes);
  if (shapes.Count() > 0)
    PlaceOutlineListsOnBoard(aBoard, shapes, aOutlineLayer, false, false,
                             cOutlineShapeWidthInHostUnits);
  DeletePolygonBorderTracks(aBoard, border.left, border.bottom, border.right, border.top,
                            aOutlineLayer);
}

void StrokeTextsToShapes(const std::shared_ptr<IPCB_Board>& /*aBoard*/,
                         const TInterfaceList& aTexts, TOutlineLists& aShapes)
{
  TVedidiPolygonClipper clipper;
  for (const auto& entry : aTexts)
  {
    const auto text = TextToPlace(entry);
    if (!text || text->GetState_UseTTFonts())
      continue;
    // A fresh list for each text keeps strokes of different texts from merging, even where the
    // texts overlap.
    TBoardOutlineObjectList strokes;
    StrokeTextToOutlineLines(text, strokes);
    TOutlineLists merged;
    clipper.ElementsToShapes(strokes, merged);
    TBoardOutlineObjectList::MoveObjectsFromListsToLists(merged, aShapes);
  }
}
