// Writers from outline elements and lists to host primitives.
#include "pcbaccess/PlaceOutline.h"

#include "geometry/EqualArcStrokes.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "pcbaccess/PrimitiveCreators.h"
#include "pcbaccess/PrimitiveFactory.h"
#include "pcbaccess/TextCreators.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"

namespace
{

/// Host start and end angle of an arc element: a clockwise element runs the other way round.
void HostArcAngles(const TOutlineObject& aObj, double& aStart, double& aEnd)
{
  // Swapping the angles describes the same curve counter-clockwise: a clockwise element from 90 to
  // 0 becomes a host arc from 0 to 90.
  aStart = aObj.IsCW ? aObj.EndAngle : aObj.StartAngle;
  aEnd = aObj.IsCW ? aObj.StartAngle : aObj.EndAngle;
}

// Shifts the element itself, so a second call on the same element adds the origin twice. aBoard is
// read without a test; the callers check it first.
void MoveByBoardOrigin(const std::shared_ptr<IPCB_Board>& aBoard, TOutlineObject& aObj)
{
  aObj.OffsetObject(aBoard->GetState_XOrigin(), aBoard->GetState_YOrigin());
}

/// Writes the start points of the list's elements as the contour's first points (count set first).
void WriteStartPoints(const TBoardOutlineObjectList& aList, IPCB_Contour& aContour, int aCount)
{
  // aCount may exceed the list's count; the points beyond the list are then the caller's to fill,
  // as OutlineListToContour does with its closing point.
  aContour.SetState_Count(aCount);
  for (int i = 0; i < aList.Count(); ++i)
  {
    // X2 and Y2 are not used: each element's end has to be the next one's start, or the contour
    // runs straight across the gap.
    aContour.SetState_PointX(i, ToHostCoord(aList.Items(i)->X1));
    aContour.SetState_PointY(i, ToHostCoord(aList.Items(i)->Y1));
  }
}

// Empty without PCB editor, so the callers test the result before they set anything on it.
std::shared_ptr<IPCB_Region> NewRegion()
{
  if (!GetPCBEditor())
    return nullptr;
  return NewPcbObject<IPCB_Region>(eRegionObject);
}

} // namespace

std::shared_ptr<IPCB_Track> AddTrackFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                                const TOutlineObject& aObj, TCoord aWidth,
                                                TV7_Layer aLayer)
{
  return AddTrackToBoard(aBoard, ToHostCoord(aObj.X1), ToHostCoord(aObj.Y1), ToHostCoord(aObj.X2),
                         ToHostCoord(aObj.Y2), aWidth, aLayer, nullptr);
}

std::shared_ptr<IPCB_Track> AddOffsetTrackFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                                      TOutlineObject& aObj, TCoord aWidth,
                                                      TV7_Layer aLayer)
{
  // Tested before the move, which reads the origin through aBoard; with an empty board the element
  // keeps its coordinates.
  if (!aBoard)
    return nullptr;
  MoveByBoardOrigin(aBoard, aObj);
  return AddTrackFromOutline(aBoard, aObj, aWidth, aLayer);
}

std::shared_ptr<IPCB_Arc> AddArcFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                            const TOutlineObject& aObj, TCoord aWidth,
                                            TV7_Layer aLayer)
{
  double start = 0, end = 0;
  // The angles are swapped in local variables, so the same element can be placed again with the
  // same result.
  HostArcAngles(aObj, start, end);
  return AddArcToBoard(aBoard, ToHostCoord(aObj.xc), ToHostCoord(aObj.yc), ToHostCoord(aObj.Rad),
                       aWidth, start, end, aLayer, nullptr);
}

std::shared_ptr<IPCB_Arc> AddOffsetArcFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                                  TOutlineObject& aObj, TCoord aWidth,
                                                  TV7_Layer aLayer)
{
  if (!aBoard)
    return nullptr;
  MoveByBoardOrigin(aBoard, aObj);
  return AddArcFromOutline(aBoard, aObj, aWidth, aLayer);
}

// Reads the centre and radius only; the element's angles and direction play no part.
std::shared_ptr<IPCB_Arc> AddCircleFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                               const TOutlineObject& aObj, TCoord aWidth,
                                               TV7_Layer aLayer)
{
  return AddCircleToBoard(aBoard, ToHostCoord(aObj.xc), ToHostCoord(aObj.yc), ToHostCoord(aObj.Rad),
                          aWidth, aLayer, nullptr);
}

std::shared_ptr<IPCB_Arc> AddOffsetCircleFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                                     TOutlineObject& aObj, TCoord aWidth,
                                                     TV7_Layer aLayer)
{
  if (!aBoard)
    return nullptr;
  MoveByBoardOrigin(aBoard, aObj);
  return AddCircleFromOutline(aBoard, aObj, aWidth, aLayer);
}

std::shared_ptr<IPCB_Track>
AddComponentTrackFromOutline(const std::shared_ptr<IPCB_Component>& aComponent,
                             const TOutlineObject& aObj, TCoord aWidth, TV7_Layer aLayer)
{
  if (!aComponent)
    return nullptr;
  // The location is added before rounding, and the element stays unmoved, so it can serve for
  // several components. With X1 2.5 and location 1 the sum 3.5 rounds to 4; rounding X1 first
  // would give 2 + 1 = 3.
  return AddTrackToComponent(aComponent, ToHostCoord(aObj.X1 + aComponent->GetState_XLocation()),
                             ToHostCoord(aObj.Y1 + aComponent->GetState_YLocation()),
                             ToHostCoord(aObj.X2 + aComponent->GetState_XLocation()),
                             ToHostCoord(aObj.Y2 + aComponent->GetState_YLocation()), aWidth,
                             aLayer);
}

std::shared_ptr<IPCB_Arc>
AddComponentArcFromOutline(const std::shared_ptr<IPCB_Component>& aComponent,
                           const TOutlineObject& aObj, TCoord aWidth, TV7_Layer aLayer)
{
  if (!aComponent)
    return nullptr;
  double start = 0, end = 0;
  // Works as in AddArcFromOutline: only the local angles are swapped, and the location is added to
  // the centre but not to the radius.
  HostArcAngles(aObj, start, end);
  return AddArcToComponent(aComponent, ToHostCoord(aObj.xc + aComponent->GetState_XLocation()),
                           ToHostCoord(aObj.yc + aComponent->GetState_YLocation()),
                           ToHostCoord(aObj.Rad), aWidth, start, end, aLayer);
}

std::shared_ptr<IPCB_Arc>
AddComponentCircleFromOutline(const std::shared_ptr<IPCB_Component>& aComponent,
                              const TOutlineObject& aObj, TCoord aWidth, TV7_Layer aLayer)
{
  if (!aComponent)
    return nullptr;
  // A full circle is an arc from 0 to 360 here; the element's own angles are not read.
  return AddArcToComponent(aComponent, ToHostCoord(aObj.xc + aComponent->GetState_XLocation()),
                           ToHostCoord(aObj.yc + aComponent->GetState_YLocation()),
                           ToHostCoord(aObj.Rad), aWidth, 0, 360, aLayer);
}

std::shared_ptr<IPCB_Pad> AddPadFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                            const TOutlineObject& aObj, TV7_Layer aLayer,
                                            int aHoleKind, bool aPlated,
                                            const std::string& aPadName)
{
  if (!aBoard)
    return nullptr;
  // Doubled before rounding, so that the error of the radius is not doubled too: Rad 2.6 gives 5.2
  // and so 5, where a rounded radius would give 6. The one value serves for both pad sizes and the
  // hole.
  const TCoord diameter = ToHostCoord(2 * aObj.Rad);
  // The origin is added in the arguments, unlike in the AddOffset functions, so the element must
  // still be relative to the origin when it comes in.
  auto pad = AddPadToBoard(aBoard, ToHostCoord(aBoard->GetState_XOrigin() + aObj.xc),
                           ToHostCoord(aBoard->GetState_YOrigin() + aObj.yc), diameter, diameter,
                           diameter, 0, aLayer, nullptr, eRounded, aPlated, true, aPadName);
  if (!pad)
    return nullptr;
  switch (aHoleKind)
  {
  case 0:
    pad->SetState_HoleType(eRoundHole);
    break;
  case 1:
    pad->SetState_HoleType(eSquareHole);
    // A square hole, unlike a round one, shows its direction, so the element's StartAngle is
    // passed on as the hole rotation.
    pad->SetState_HoleRotation(aObj.StartAngle);
    break;
  case 2:
    pad->SetState_HoleType(eSlotHole);
    // X1 and Y1 hold the slot's dimensions here, not a point, which is why no origin is added to
    // them. The size set here replaces the diameter given when the pad was made.
    pad->SetState_HoleSize(ToHostCoord(aObj.Y1));
    pad->SetState_HoleWidth(ToHostCoord(aObj.X1));
    pad->SetState_HoleRotation(aObj.StartAngle);
    break;
  // Any other kind still gives a pad, with the hole as AddPadToBoard left it.
  default:
    break;
  }
  return pad;
}

std::shared_ptr<IPCB_Fill> AddFillFromRectangle(const std::shared_ptr<IPCB_Board>& aBoard,
                                                TV7_Layer aLayer, double aCentreX, double aCentreY,
                                                double aWidth, double aHeight, double aRotation)
{
  // The corners are those of the unturned rectangle; the rotation goes to the host separately. A
  // width of 10 and a height of 4 about (100, 50) give the corners (95, 48) and (105, 52). The
  // halves are taken in double, so an odd width loses nothing before rounding.
  return AddFillToBoard(aBoard, ToHostCoord(aCentreX - aWidth / 2),
                        ToHostCoord(aCentreY - aHeight / 2), ToHostCoord(aCentreX + aWidth / 2),
                        ToHostCoord(aCentreY + aHeight / 2), aRotation, aLayer, nullptr, true);
}

void PlaceOutlineListOnBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                             TBoardOutlineObjectList& aList, TV7_Layer aLayer, bool aAddOrigin,
                             bool aKeepout, bool aShowProgress, TCoord aWidth)
{
  // The move stays in the list, so placing the same list twice with aAddOrigin shifts it twice.
  // Without a board the move is skipped, but the loop below still runs.
  if (aAddOrigin && aBoard)
    aList.AddOffsetToList(aBoard->GetState_XOrigin(), aBoard->GetState_YOrigin());
  auto server = PcbServerPreProcess();
  bool progressOpen = false;
  // Closes the bracket however the function is left, also by an exception from a host call.
  // progressOpen is captured by reference, so its value at the end of the scope decides whether a
  // progress run has to be ended.
  TScopeExit closeBracket(
      [&]
      {
        PcbServerPostProcess(server);
        if (progressOpen)
          EndProgress();
      });
  if (aShowProgress)
  {
    BeginProgress("Placing elements : " + aList.ListName, aList.Count());
    // Set only once BeginProgress has returned; if that call throws, only the edit bracket is
    // closed.
    progressOpen = true;
  }
  for (const auto& obj : aList)
  {
    // Declared anew for each element, so that an element that makes nothing leaves it empty and
    // the keep-out step cannot touch the previous primitive.
    std::shared_ptr<IPCB_Primitive> made;
    switch (obj->Element)
    {
    case etLine:
      made = AddTrackToBoard(aBoard, ToHostCoord(obj->X1), ToHostCoord(obj->Y1),
                             ToHostCoord(obj->X2), ToHostCoord(obj->Y2), aWidth, aLayer, nullptr);
      break;
    case etArc:
      // The host draws arcs counter-clockwise only; the element is left turned round for the
      // caller.
      if (obj->IsCW)
        obj->ReversePointsWithTolerance(cArcReverseToleranceInHostUnits);
      // The angles are read directly and not through HostArcAngles: a clockwise element has just
      // been turned round itself, and a second swap would give the complementary arc.
      made =
          AddArcToBoard(aBoard, ToHostCoord(obj->xc), ToHostCoord(obj->yc), ToHostCoord(obj->Rad),
                        aWidth, obj->StartAngle, obj->EndAngle, aLayer, nullptr);
      break;
    case etCircle:
      made = AddCircleToBoard(aBoard, ToHostCoord(obj->xc), ToHostCoord(obj->yc),
                              ToHostCoord(obj->Rad), aWidth, aLayer, nullptr);
      break;
    default:
      break;
    }
    // An element of another kind, or one for which the creator gave nothing, has no primitive to
    // mark.
    if (aKeepout && made)
    {
      SendBeginModify(made);
      // Declared after the begin message, so the end message follows it even when the setter
      // throws. It also goes out before made is released at the end of the turn.
      TScopeExit endModify([&] { SendEndModify(made); });
      made->SetState_IsKeepout(true);
    }
    // Skipped elements step too, because the run was opened with the count of the whole list.
    if (aShowProgress)
      StepProgress();
  }
}

void PlaceOutlineListsOnBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                              const TOutlineLists& aLists, TV7_Layer aLayer, bool aAddOrigin,
                              bool aKeepout, TCoord aWidth)
{
  // PlaceOutlineListOnBoard may move its list and turn clockwise arcs round; the joined copies
  // take those changes instead of the caller's lists.
  TBoardOutlineObjectList joined;
  joined.AddObjectListsToList(aLists);
  // First() needs at least one list. With none, joined stays unnamed and empty, and the call below
  // opens and closes its bracket and progress run without placing anything.
  if (aLists.Count() > 0)
    joined.ListName = aLists.First()->ListName;
  PlaceOutlineListOnBoard(aBoard, joined, aLayer, aAddOrigin, aKeepout, true, aWidth);
}

// Keeps the order of PlaceOutlineListOnBoard: move the list, open the bracket, arm its closing,
// then start the progress run.
void PlaceOutlineTextsOnBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                              TBoardOutlineObjectList& aList, TV7_Layer aLayer, bool aAddOrigin,
                              bool aShowProgress)
{
  if (aAddOrigin && aBoard)
    aList.AddOffsetToList(aBoard->GetState_XOrigin(), aBoard->GetState_YOrigin());
  auto server = PcbServerPreProcess();
  bool progressOpen = false;
  TScopeExit closeBracket(
      [&]
      {
        PcbServerPostProcess(server);
        if (progressOpen)
          EndProgress();
      });
  if (aShowProgress)
  {
    BeginProgress("SPlacingElements1", aList.Count());
    progressOpen = true;
  }
  for (const auto& obj : aList)
  {
    // Other kinds are passed over, so a mixed list can go through PlaceOutlineListOnBoard for its
    // shapes and through here for its texts. Only one of the two calls may then have aAddOrigin
    // set, as the move stays in the list.
    if (obj->Element == etText)
      AddTextToBoard(aBoard, ToHostCoord(obj->xc), ToHostCoord(obj->yc),
                     ToHostCoord(obj->WidthOrHeight), cPlacedTextWidthInHostUnits, obj->StartAngle,
                     0, aLayer, false, true, obj->Comment);
    if (aShowProgress)
      StepProgress();
  }
}

// Takes the list as it is, without splitting it into loops or stroking arcs: an arc becomes its
// chord and a circle a single point. A list with curves has to be stroked beforehand, and one with
// holes belongs in AddRegionsWithHolesFromList.
std::shared_ptr<IPCB_Region> AddRegionFromOutlineList(const std::shared_ptr<IPCB_Board>& aBoard,
                                                      const TBoardOutlineObjectList& aList,
                                                      TV7_Layer aLayer)
{
  if (!aBoard)
    return nullptr;
  auto region = NewRegion();
  if (!region)
    return nullptr;
  // The list's own type decides, not the caller: for a board cut-out aLayer is ignored.
  if (aList.OutlineType == otBoardCutOut)
  {
    region->SetState_Kind(eRegionKind_BoardCutout);
    region->SetState_V7Layer(MultiLayerV7());
  }
  else
  {
    region->SetState_Kind(eRegionKind_Copper);
    region->SetState_V7Layer(aLayer);
  }
  // The points are written before the region goes to the board, so that the board receives a
  // finished outline.
  if (auto contour = region->GetMainContour())
    WriteStartPoints(aList, *contour, aList.Count());
  region->Invoke(cRegionDispatch_506871);
  aBoard->AddPCBObject(region);
  // Sent after AddPCBObject, so that the region is already on the board when it is announced.
  SendBoardRegistration(aBoard, region);
  return region;
}

std::shared_ptr<IPCB_Region> AddRegionsWithHolesFromList(const std::shared_ptr<IPCB_Board>& aBoard,
                                                         TBoardOutlineObjectList& aList,
                                                         TV7_Layer aLayer)
{
  if (!aBoard)
    return nullptr;
  auto region = NewRegion();
  if (!region)
    return nullptr;
  region->SetState_Kind(eRegionKind_Copper);
  region->SetState_V7Layer(aLayer);
  // A contour is points only: arcs and circles are stroked into lines first, or an arc would
  // become its chord and a circle one point. Arcs go in equal strokes, which a build fits back
  // into the arcs they were.
  const auto stroke = [](TBoardOutlineObjectList& aLoop)
  {
    // Equal strokes come first: once StrokeArcs has run, no arc is left to cut evenly. Both calls
    // use the same tolerance.
    StrokeArcsInEqualSteps(aLoop, cCutOutToleranceInHostUnits);
    aLoop.StrokeArcs(cCutOutToleranceInHostUnits);
  };
  TBoardOutlineObjectList loop;
  // Leaving here drops the new region before the board has seen it, so nothing half-made remains.
  if (!aList.GetLoopZero(loop))
    return nullptr;
  stroke(loop);
  if (auto contour = region->GetMainContour())
    WriteStartPoints(loop, *contour, loop.Count());
  const int loops = aList.CountLoops();
  // Loop 0 is the outer contour, so 3 loops give holes for p = 1 and 2.
  for (int p = 1; p < loops; ++p)
  {
    TBoardOutlineObjectList hole;
    // A label without a loop is skipped but not closed up: when loop 1 is missing, loop 2 still
    // goes to hole contour 2.
    if (!aList.GetLoopByIndex(p, hole))
      continue;
    stroke(hole);
    // Hole contours are addressed by the loop label; the host makes the contours up to it.
    if (auto contour = region->GetHoleContour(p))
      WriteStartPoints(hole, *contour, hole.Count());
  }
  // Comes last, when the outer contour and all holes have their points.
  aBoard->AddPCBObject(region);
  return region;
}

void OutlineListToContour(const TBoardOutlineObjectList& aList,
                          const std::shared_ptr<IPCB_Contour>& aContour)
{
  if (!aContour)
    return;
  if (aList.Count() == 0)
  {
    // No first point to close on: an empty contour rather than a point that is not in the list.
    aContour->SetState_Count(0);
    return;
  }
  const int count = aList.Count();
  // The extra point is the closing one: a triangle's 3 elements give 4 points, WriteStartPoints
  // fills 0 to 2, and the two lines below set point 3 to the first start point. The region writers
  // above pass the plain count and repeat nothing.
  WriteStartPoints(aList, *aContour, count + 1);
  aContour->SetState_PointX(count, ToHostCoord(aList.First()->X1));
  aContour->SetState_PointY(count, ToHostCoord(aList.First()->Y1));
}
