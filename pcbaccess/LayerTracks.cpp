// Tracks and arcs of a layer as outline elements and back, track slope, split-plane contours.
#include "pcbaccess/LayerTracks.h"

#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/PlaceOutline.h"
#include "pcbaccess/PrimitiveCreators.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "pcbaccess/SplitPlaneRegions.h"
#include "platform/host/PcbRegions.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"

#include <map>

namespace
{

// Converts a board's tracks and arcs to outline elements and back, and turns a layer's split
// planes into contours and closed shapes. Reading appends elements to the caller's list, either
// bare and relative to the board origin or through the per-primitive converters in absolute
// coordinates. Placing creates tracks and arcs from elements, and both public variants meet in
// PlaceTracks. GetSplitPlaneShapes takes the contours from SplitPlaneRegionsToLists and forms
// shapes from them. Lists made relative to the origin must not be mixed with absolute ones, as the
// elements do not record which they are.
constexpr const char* cGettingTracksCaption = "Getting Tracks and Arcs";

/// Opens a progress run; the returned guard ends it on every way out.
auto OpenProgress(const std::string& aCaption, int aTotal)
{
  // The run is opened before its guard exists, so the guard never ends a run that did not begin.
  // Callers must hold the guard in a named variable; dropped at once, it would end the run before
  // the first step.
  BeginProgress(aCaption, aTotal);
  return TScopeExit([] { EndProgress(); });
}

bool IsFullCircle(IPCB_Arc& aArc)
{
  // The comparison is exact: an arc stored as 90 to 450 also makes a full turn but is still
  // treated as an arc.
  return aArc.GetState_StartAngle() == 0.0 && aArc.GetState_EndAngle() == 360.0;
}

void PlaceTracks(const std::shared_ptr<IPCB_Board>& aBoard, TBoardOutlineObjectList& aList,
                 TV6_Layer aLayer, bool aElementWidth)
{
  auto progress =
      OpenProgress("Placing Tracks and Arcs on " + GetLayerName(aBoard, aLayer), aList.Count());
  const TV7_Layer layer = V6LayerToV7Layer(static_cast<int>(aLayer));
  for (const auto& obj : aList)
  {
    // The flag holds for the whole list. Elements from TracksAndArcsToOutlineList carry no width,
    // so they suit the fixed one.
    const TCoord width =
        aElementWidth ? ToHostCoord(obj->WidthOrHeight) : cPlacedOutlineTrackWidthInHostUnits;
    switch (obj->Element)
    {
    case etLine:
      AddTrackToBoard(aBoard, ToHostCoord(obj->X1), ToHostCoord(obj->Y1), ToHostCoord(obj->X2),
                      ToHostCoord(obj->Y2), width, layer, nullptr);
      break;
    case etArc:
      // AddArcToBoard is given a start and an end angle but no direction, so a clockwise element
      // has to be reversed first. The angles must be read after that, and the caller's element
      // stays reversed.
      if (obj->IsCW)
        obj->ReversePointsWithTolerance(cArcReverseToleranceInHostUnits);
      AddArcToBoard(aBoard, ToHostCoord(obj->xc), ToHostCoord(obj->yc), ToHostCoord(obj->Rad),
                    width, obj->StartAngle, obj->EndAngle, layer, nullptr);
      break;
    case etCircle:
      // The circle is placed as an arc from 0 to 360, the same pair IsFullCircle tests for when
      // arcs are read.
      AddArcToBoard(aBoard, ToHostCoord(obj->xc), ToHostCoord(obj->yc), ToHostCoord(obj->Rad),
                    width, 0, 360, layer, nullptr);
      break;
    default:
      break;
    }
    StepProgress();
  }
}

} // namespace

void TracksAndArcsToOutlineList(const std::shared_ptr<IPCB_Board>& aBoard,
                                const TInterfaceList& aPrimitives, TBoardOutlineObjectList& aList)
{
  if (!aBoard)
    return;
  // Only positions are shifted by the origin; radius and angles do not change with it. With an X
  // origin of 1000, a track from X 1500 to 2500 becomes a line from 500 to 1500.
  const double xo = aBoard->GetState_XOrigin();
  const double yo = aBoard->GetState_YOrigin();
  auto progress = OpenProgress(cGettingTracksCaption, aPrimitives.Count());
  for (int i = 0; i < aPrimitives.Count(); ++i)
  {
    auto primitive = aPrimitives.ItemAs<IPCB_Primitive>(i);
    if (primitive && primitive->GetState_ObjectId() == eArcObject)
    {
      auto arc = std::dynamic_pointer_cast<IPCB_Arc>(primitive);
      if (arc && !IsFullCircle(*arc))
      {
        aList.Add(TOutlineObject::Create(
            etArc, arc->GetState_StartX() - xo, arc->GetState_StartY() - yo,
            arc->GetState_EndX() - xo, arc->GetState_EndY() - yo, arc->GetState_CenterX() - xo,
            arc->GetState_CenterY() - yo, arc->GetState_Radius(), arc->GetState_StartAngle(),
            arc->GetState_EndAngle(), false));
      }
      else if (arc)
      {
        // The end points stay 0 because a full turn has no distinct start or end; a circle is
        // described by its centre and radius alone.
        aList.Add(TOutlineObject::Create(etCircle, 0, 0, 0, 0, arc->GetState_CenterX() - xo,
                                         arc->GetState_CenterY() - yo, arc->GetState_Radius(), 0,
                                         360, false));
      }
    }
    else if (primitive && primitive->GetState_ObjectId() == eTrackObject)
    {
      if (auto track = std::dynamic_pointer_cast<IPCB_Track>(primitive))
        aList.Add(TOutlineObject::Create(etLine, track->GetState_X1() - xo,
                                         track->GetState_Y1() - yo, track->GetState_X2() - xo,
                                         track->GetState_Y2() - yo, 0, 0, 0, 0, 0, false));
    }
    // Skipped entries are stepped too, because the run's total is the count of the whole list.
    StepProgress();
  }
}

void TracksAndArcsToOutlineObjects(const TInterfaceList& aPrimitives,
                                   TBoardOutlineObjectList& aList)
{
  auto progress = OpenProgress(cGettingTracksCaption, aPrimitives.Count());
  for (int i = 0; i < aPrimitives.Count(); ++i)
  {
    auto primitive = aPrimitives.ItemAs<IPCB_Primitive>(i);
    if (primitive && primitive->GetState_ObjectId() == eArcObject)
      ArcToOutlineObject(std::dynamic_pointer_cast<IPCB_Arc>(primitive), aList);
    else if (primitive && primitive->GetState_ObjectId() == eTrackObject)
      TrackToOutlineObject(std::dynamic_pointer_cast<IPCB_Track>(primitive), aList);
    StepProgress();
  }
}

void PrimitivesToOutlineObjects(const TInterfaceList& aPrimitives, bool aTrueType,
                                TBoardOutlineObjectList& aList)
{
  for (int i = 0; i < aPrimitives.Count(); ++i)
  {
    auto primitive = aPrimitives.ItemAs<IPCB_Primitive>(i);
    if (!primitive)
      continue;
    switch (primitive->GetState_ObjectId())
    {
    case eArcObject:
      ArcToOutlineObject(std::dynamic_pointer_cast<IPCB_Arc>(primitive), aList);
      break;
    case eTrackObject:
      TrackToOutlineObject(std::dynamic_pointer_cast<IPCB_Track>(primitive), aList);
      break;
    case eTextObject:
      // The caller's flag picks the converter for every text in the list; the text's own font kind
      // is not looked at here.
      if (aTrueType)
        TrueTypeTextToOutlineObject(std::dynamic_pointer_cast<IPCB_Text>(primitive), aList);
      else
        StrokeTextToOutlineLines(std::dynamic_pointer_cast<IPCB_Text>(primitive), aList);
      break;
    case eFillObject:
      FillToOutlineObjects(std::dynamic_pointer_cast<IPCB_Fill>(primitive), true, aList);
      break;
    case eRegionObject:
      RegionToOutlineObjects(std::dynamic_pointer_cast<IPCB_Region>(primitive), aList);
      break;
    default:
      break;
    }
  }
}

void PlaceOutlineListAsTracks(const std::shared_ptr<IPCB_Board>& aBoard,
                              TBoardOutlineObjectList& aList, TV6_Layer aLayer)
{
  PlaceTracks(aBoard, aList, aLayer, false);
}

void PlaceOutlineListAsWideTracks(const std::shared_ptr<IPCB_Board>& aBoard,
                                  TBoardOutlineObjectList& aList, TV6_Layer aLayer)
{
  PlaceTracks(aBoard, aList, aLayer, true);
}

double GetTrackSlope(const std::shared_ptr<IPCB_Track>& aTrack)
{
  if (!aTrack)
    return 0.0;
  const double x1 = aTrack->GetState_X1();
  const double x2 = aTrack->GetState_X2();
  // A vertical track is caught before the division by zero. The constant is the same whether the
  // track runs up or down, and a track of zero length gets it too.
  if (x2 == x1)
    return cVerticalTrackSlopeRatio;
  // Y2 is widened first so that the difference is taken in floating point, as it already is for X.
  // From (0, 0) to (200, 100) the slope is 0.5, and swapping the ends gives the same value.
  return (static_cast<double>(aTrack->GetState_Y2()) - aTrack->GetState_Y1()) / (x2 - x1);
}

void SplitPlaneRegionsToLists(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer,
                              TBoardOutlineObjectList& aList)
{
  if (!aBoard)
    return;
  TInterfaceList planes;
  GetBoardObjects(aBoard, planes, TObjectSet{eSplitPlaneObject},
                  TV6_LayerSet{static_cast<int>(aLayer)});
  // The regions of a plane's layer are walked once for all its planes, not once per plane.
  std::map<TV6_Layer, TSplitPlaneRegionIndex> pieces;
  for (int i = 0; i < planes.Count(); ++i)
  {
    auto plane = planes.ItemAs<IPCB_SplitPlane>(i);
    if (!plane)
      continue;
    // The index is chosen by the layer the plane itself reports, not by aLayer.
    const TV6_Layer layer = V7LayerToV6Layer(plane->GetState_V7Layer());
    auto polygon = plane->Polygon();
    if (!polygon)
      continue;
    auto index = pieces.find(layer);
    // The index is built in place when the first plane with a polygon needs it, so planes without
    // polygons cause none to be built.
    if (index == pieces.end())
      index = pieces.try_emplace(layer, aBoard, layer).first;
    // The list is new for each plane, so the loop below converts this plane's regions and none
    // from the planes before it.
    TInterfaceList regions;
    index->second.AppendPiecesOf(polygon, regions);
    for (int r = 0; r < regions.Count(); ++r)
      RegionToOutlineObjects(regions.ItemAs<IPCB_Region>(r), aList);
  }
}

bool GetSplitPlaneShapes(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer,
                         TOutlineLists& aLists, double aTolerance)
{
  TBoardOutlineObjectList contours;
  SplitPlaneRegionsToLists(aBoard, aLayer, contours);
  // Shapes are formed in a local list and moved over only after success, so a failed run cannot
  // leave half its result among the caller's lists.
  TOutlineLists shapes;
  if (!contours.CreateShapesWithErrorList(aTolerance, shapes))
    return false;
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(shapes, aLists);
  return true;
}
