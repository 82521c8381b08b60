// The board 3D data object's board outline and cut-outs: the outline's source (board shape or
// outline layer), the layer reader, and the scaled profile and cut-outs of the stack-up list.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"
#include "board3d/ReadBackMatching.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/BoardShape.h"
#include "pcbaccess/CutOuts.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

/// Arcs, tracks, fills and regions.
constexpr uint32_t cOutlineObjectSet = 2130;

// The thrown exception and the report entries share this wording, so a failed board shape reads
// the same wherever it is found.
const char* const cFailedClosedBoardShape = "Failed to get closed board shape";

/// The area enclosed by a list of lines (host units squared), signed by its direction.
double SignedArea(const TBoardOutlineObjectList& aList)
{
  // Shoelace sum over the end points, so an arc would count as its chord. A 10 by 10 square drawn
  // counter-clockwise from (0, 0) gives 0 + 100 + 100 + 0 = 200, halved to 100; drawn clockwise it
  // gives -100.
  double Twice = 0;
  for (const auto& E : aList)
    Twice += E->X1 * E->Y2 - E->X2 * E->Y1;
  return Twice / 2;
}

/// Whether aCut lies wholly inside aBoard (both host units): what it covers outside the board is
/// no more than a sliver. Shapes the comparison cannot take count as inside, as before.
bool CutOutInsideBoard(const TBoardOutlineObjectList& aBoard, const TBoardOutlineObjectList& aCut)
{
  auto Board = std::make_shared<TBoardOutlineObjectList>();
  auto Cut = std::make_shared<TBoardOutlineObjectList>();
  Board->AddFromList(aBoard);
  Cut->AddFromList(aCut);
  // SignedArea sees only end points, so both shapes must be plain lines first. An empty list, a
  // failed stroking or a leftover element that is no line keeps the cut-out.
  for (const auto& List : {Board, Cut})
    if (List->IsEmpty() ||
        !List->StrokeArcsWithSweepAngle(cInsideStrokeToleranceInHostUnits,
                                        cInsideStrokeSweepInDegrees) ||
        !List->ContainsLinesOnly())
      return true;
  // Taken before the clipping, which puts its result into the same collection that holds Cut.
  const double CutArea = std::fabs(SignedArea(*Cut));
  TOutlineLists Outside(true);
  Outside.Add(Board);
  Outside.Add(Cut);
  if (!ClipOutlineLists(Outside, ctDifference))
    return true;
  // Signed areas are summed before the absolute value is taken, so loops of opposite direction
  // cancel instead of adding up.
  double Area = 0;
  for (const auto& List : Outside)
    Area += SignedArea(*List);
  // The limit grows with the cut-out: one 1,000,000 units square (100 mil) has an area of 1e12 and
  // may have 1e9 outside, a strip 1,000 units wide along one side.
  return std::fabs(Area) <= cOutsideAreaRatio * CutArea;
}

/// A fill is read as a rectangle only when it lies along the axes.
bool FillIsAxisAligned(double aRotation)
{
  // The comparison is exact: 45, 360 or 89.999 all give false, and the fill is then not read as a
  // rectangle.
  return aRotation == 0.0 || aRotation == 90.0 || aRotation == 180.0 || aRotation == 270.0;
}

/// An arc or circle carrying the host's own points and angles, counter-clockwise.
void AddHostArc(IPCB_Arc& aArc, TBoardOutlineObjectList& aList)
{
  auto element = std::make_shared<TOutlineObject>();
  const double startAngle = aArc.GetState_StartAngle();
  const double endAngle = aArc.GetState_EndAngle();
  // Only exactly 0 to 360 becomes a circle; a full turn stored from another start angle stays an
  // arc.
  element->Element = startAngle == 0.0 && endAngle == 360.0 ? etCircle : etArc;
  element->X1 = aArc.GetState_StartX();
  element->Y1 = aArc.GetState_StartY();
  element->X2 = aArc.GetState_EndX();
  element->Y2 = aArc.GetState_EndY();
  element->xc = aArc.GetState_CenterX();
  element->yc = aArc.GetState_CenterY();
  element->Rad = aArc.GetState_Radius();
  element->StartAngle = startAngle;
  element->EndAngle = endAngle;
  element->IsCW = false;
  aList.Add(element);
}

} // namespace

std::string TCommonPcb3DFormAdV8::ClassicLayerNameOf(TV7_Layer aLayer) const
{
  // A layer that converts to 0 has no classic name, and the messages built from it then carry an
  // empty one.
  const TV6_Layer classic = V7LayerToV6Layer(aLayer);
  return classic == 0 ? std::string() : GetLayerName(FBoard, classic);
}

void TCommonPcb3DFormAdV8::SetBoardListProperties(TBoardOutlineObjectList& aList,
                                                  const std::string& aName) const
{
  // Call this after the elements are read: it replaces the height that GetShapeDataFromPcb leaves
  // on the list with the board's thickness.
  aList.ListName = aName;
  aList.offset = 0;
  aList.BodyHeight = fBoardThicknessInPcbUnits;
  aList.Colour = fPcbColour;
  aList.ReverseExtrudeDir = true;
}

// Decides between outline layer and board shape for the readers below. Each call runs the layer
// check again and adds a report entry, so a reader asks once per read.
bool TCommonPcb3DFormAdV8::OutlineLayerIsSource()
{
  if (FOutlineLayer == 0)
  {
    FStatusReportList->Add("Using Board Shape to create the Board Outline");
    return false;
  }
  if (CheckBoardOutlineForErrors(false))
  {
    FStatusReportList->Add(" Using " + ClassicLayerNameOf(FOutlineLayer) +
                           " to create the Board Outline");
    return true;
  }
  FErrorReportList->Add("Board Shape used to create the Board Outline  - there are Gap errors on "
                        "the Board Outline Layer");
  return false;
}

// Stops the request by an exception, where the readers below only report and return. It tests only
// when no outline layer is set and the board is not rigid-flex; the list read here is discarded,
// as only success matters.
void TCommonPcb3DFormAdV8::RequireClosedBoardShape()
{
  if (!FBoard || fIsRigidFlexPcb || FOutlineLayer != 0)
    return;
  TBoardOutlineObjectList list;
  if (GetBoardShape(FBoard, list, cBoardShapeToleranceInHostUnits))
    return;
  FErrorReportList->Add(cFailedClosedBoardShape);
  throw Exception(cFailedClosedBoardShape);
}

bool TCommonPcb3DFormAdV8::GetBoardOutlineOnlyAndScale(double aScaleFactor)
{
  if (!FBoard || !fMultiLayerObjectList)
    return false;
  TBoardOutlineObjectList list;
  // Stays true for an outline layer, whose gaps OutlineLayerIsSource has already checked; only the
  // board shape can fail here.
  bool read = true;
  if (OutlineLayerIsSource())
    GetShapeDataFromPcb(list, FOutlineLayer, false, false);
  else
    read = GetBoardShape(FBoard, list, cBoardShapeToleranceInHostUnits);
  if (!read)
  {
    // An open shape is absolute and unscaled: in the profile it would make a board of the wrong
    // size that still looks like an outline to the builder.
    FErrorReportList->Add(cFailedClosedBoardShape);
    return false;
  }
  // The profile takes the outline in the target's units: a profile that already holds items in
  // another unit is not added to.
  auto& stack = *fMultiLayerObjectList;
  if (!stack.fPcbProfile->IsEmpty())
    CheckListUnits("fPcbProfile", stack.fPcbProfileUnits, suSolidWorksUnits);
  // Scaled while still in its own list, so items already in the profile are not scaled a second
  // time. With a factor of 2.54e-9, for instance, 10,000 host units (1 mil) become 0.0000254.
  list.ApplyFactor(aScaleFactor);
  stack.fPcbProfile->AddFromList(list);
  stack.fPcbProfileUnits = suSolidWorksUnits;
  return true;
}

// Run this after GetBoardOutlineOnlyAndScale and with the same factor: the inside test needs the
// finished profile and undoes its scaling. Without a profile the test is skipped and every cut-out
// is kept. True means the cut-outs were read, even if none remains.
bool TCommonPcb3DFormAdV8::GetCutOutsAndScale(double aScaleFactor)
{
  if (!FBoard || !fMultiLayerObjectList)
    return false;
  TOutlineLists lists;
  TStringList islands;
  const bool read =
      GetCutOutLists(FBoard, false, true, lists, cOutlineToleranceInHostUnits, &islands);
  // Reported before the result is looked at, so the names are not lost when the reading fails.
  for (const std::string& name : islands)
    FErrorReportList->Add("Cut-out with an island: island not kept : " + name);
  if (!read)
    return false;
  auto& stack = *fMultiLayerObjectList;
  if (!stack.fPcbCutOuts.IsEmpty())
    CheckListUnits("fPcbCutOuts", stack.fPcbCutOutsUnits, suSolidWorksUnits);
  // A cut-out reaching outside the board would cut away board it does not cover: it is left out.
  // Asked of the region as the PCB draws it, before its runs become arcs turned the model's way,
  // which stroked as they stand would sweep the other way round the circle.
  if (stack.fPcbProfile && !stack.fPcbProfile->IsEmpty() &&
      stack.fPcbProfileUnits == suSolidWorksUnits && aScaleFactor != 0)
  {
    // The cut-outs are still in host units, as are the tolerances of the test, so the profile is
    // brought back to them by the inverse factor; a factor of 0 has been ruled out above.
    TBoardOutlineObjectList board;
    board.AddFromList(*stack.fPcbProfile);
    board.ApplyFactor(1 / aScaleFactor);
    TOutlineLists inside(true);
    for (const auto& list : lists)
      if (CutOutInsideBoard(board, *list))
        inside.Add(list);
      else
        FErrorReportList->Add("Cut-Out not inside the Board Outline, not cut : " + list->ListName);
    lists.Clear();
    for (const auto& list : inside)
      lists.Add(list);
  }
  // A cut-out whose lines cannot be turned into arcs is reported but still cut.
  for (const auto& list : lists)
    if (!CutOutRunsToArcs(*list))
      FErrorReportList->Add("Lines to Arcs failed for Cut-Out : " + list->ListName);
  // Scaling comes last, because the steps above work on host units.
  TBoardOutlineObjectList::ApplyFactorToObjectLists(lists, aScaleFactor);
  for (const auto& list : lists)
    stack.fPcbCutOuts.Add(list);
  stack.fPcbCutOutsUnits = suSolidWorksUnits;
  return true;
}

void TCommonPcb3DFormAdV8::GetBoardOutlineData(TBoardOutlineObjectList& List,
                                               bool aFillsAsRectangles)
{
  if (!FBoard)
    return;
  if (OutlineLayerIsSource())
    GetShapeDataFromPcb(List, FOutlineLayer, false, aFillsAsRectangles);
  else
    GetBoardShapeAndAllCutOuts(List);
  // Covers a layer whose objects are all skipped by the reader, such as dimension tracks. The test
  // looks at the caller's list, which is not cleared here, so it must come in empty for the board
  // shape to step in.
  if (List.IsEmpty())
  {
    FStatusReportList->Add("No objects on Board Outline Layer");
    GetBoardShapeAndAllCutOuts(List);
  }
  SetBoardListProperties(List, cBoardOutlineListName);
}

bool TCommonPcb3DFormAdV8::GetBoardShapeAndAllCutOuts(TBoardOutlineObjectList& List)
{
  if (!FBoard)
    return false;
  TOutlineLists lists;
  if (GetBoardShapeAndCutOutLists(FBoard, fCutOutlinesToArcs, lists))
    List.AddObjectListsToList(lists);
  else
  {
    // Without closed lists the outline is still delivered, with a warning, whereas
    // GetBoardShapeAndAllCutOutShapes reports the failure and gives up.
    GetBoardOutlineWithCutOuts(FBoard, List);
    FErrorReportList->Add("Board Outline may have Gap errors, extrusion may fail - use the Check "
                          "Outline command to fix it");
  }
  return false;
}

bool TCommonPcb3DFormAdV8::GetBoardShapeAndAllCutOutShapes(TOutlineLists& Lists)
{
  if (!FBoard)
    return false;
  if (GetBoardShapeAndCutOutLists(FBoard, fCutOutlinesToArcs, Lists))
    return true;
  FErrorReportList->Add(cFailedClosedBoardShape);
  return false;
}

void TCommonPcb3DFormAdV8::GetBoardOutlineShapeData(TOutlineLists& Lists)
{
  if (!FBoard)
    return;
  if (OutlineLayerIsSource())
  {
    // The layer reader does not separate loops, so outline and cut-outs drawn on the layer arrive
    // together in this one list.
    auto list = std::make_shared<TBoardOutlineObjectList>();
    GetShapeDataFromPcb(*list, FOutlineLayer, false, false);
    Lists.Add(list);
  }
  else
    GetBoardShapeAndAllCutOutShapes(Lists);
  // Only the first list gets the board's name, thickness and colour, so Lists should be empty on
  // entry; otherwise an earlier list would take them.
  if (!Lists.IsEmpty())
    SetBoardListProperties(*Lists[0], cBoardOutlineListName);
}

bool TCommonPcb3DFormAdV8::GetCutOutsFromPcb(TBoardOutlineObjectList& List)
{
  if (!FBoard)
    return false;
  const bool result =
      AddCutOutShapesToList(FBoard, fCutOutlinesToArcs, List, cOutlineToleranceInHostUnits);
  SetBoardListProperties(List, "CutOuts");
  return result;
}

void TCommonPcb3DFormAdV8::GetShapeDataFromPcb(TBoardOutlineObjectList& List, TV7_Layer Layer,
                                               bool Keepout, bool FillsAsRectangles)
{
  if (!FBoard)
    return;
  const std::string layerName = ClassicLayerNameOf(Layer);
  PcbObjectsOnLayerToList(Layer, "Outline objects on " + layerName, Keepout, FillsAsRectangles,
                          List);
  // Host coordinates become relative to the board origin: with the origin at X 1,000,000, a point
  // at 1,500,000 moves to 500,000. The whole list is shifted, so elements it held before the call
  // would move too.
  List.AddOffsetToList(-FBoard->GetState_XOrigin(), -FBoard->GetState_YOrigin());
  if (Keepout)
  {
    List.ListName = layerName + "_Keepouts";
    List.Colour = fKeepoutColour;
  }
  List.Top = Layer != BottomLayerV7();
  List.BodyHeight = cLayerListHeightInHostUnits;
}

void TCommonPcb3DFormAdV8::PcbObjectsOnLayerToList(TV7_Layer Layer,
                                                   const std::string& StatusMessage, bool Keepout,
                                                   bool FillsAsRectangles,
                                                   TBoardOutlineObjectList& List)
{
  if (!FBoard)
    return;
  TInterfaceList objects;
  GetBoardObjects(FBoard, objects, TObjectSet(cOutlineObjectSet),
                  TV6_LayerSet{V7LayerToV6Layer(Layer)});
  BeginProgress(StatusMessage, objects.Count());
  // Ends the progress display on every way out, including an exception from a host call in the
  // loop.
  TScopeExit endProgress([] { EndProgress(); });
  for (const auto& item : objects)
  {
    StepProgress();
    auto primitive = std::dynamic_pointer_cast<IPCB_Primitive>(item);
    // With Keepout set only keep-out objects pass; without it keep-outs are read along with the
    // rest.
    if (!primitive || (Keepout && !primitive->GetState_IsKeepout()))
      continue;
    switch (primitive->GetState_ObjectId())
    {
    case eArcObject:
      if (auto arc = std::dynamic_pointer_cast<IPCB_Arc>(primitive);
          arc && arc->GetState_Radius() > 0)
        AddHostArc(*arc, List);
      break;
    case eTrackObject:
      // Tracks that belong to a dimension are annotation, not outline, and would add stray lines
      // to the shape.
      if (auto track = std::dynamic_pointer_cast<IPCB_Track>(primitive);
          track && !track->Dimension())
        List.AddLine(track->GetState_X1(), track->GetState_Y1(), track->GetState_X2(),
                     track->GetState_Y2());
      break;
    case eFillObject:
      if (auto fill = std::dynamic_pointer_cast<IPCB_Fill>(primitive))
        FillToOutlineObjects(
            fill, FillsAsRectangles && FillIsAxisAligned(fill->GetState_Rotation()), List);
      break;
    case eRegionObject:
      RegionToOutlineObjects(std::dynamic_pointer_cast<IPCB_Region>(primitive), List);
      break;
    default:
      break;
    }
  }
}

void TCommonPcb3DFormAdV8::CheckAndFixBoardShape()
{
  if (!FBoard)
    return;
  TBoardOutlineObjectList list;
  GetBoardOutlineElements(FBoard, list);
  // Chaining within 1,000 host units (0.1 mil) is the test itself: if the elements join into a
  // closed shape, the board needs no change and the user is not asked.
  if (list.MakeListWithTolerance(list, cOutlineToleranceInHostUnits, cOutlineToleranceInHostUnits))
    return;
  if (MessageDlg("The Board Shape cannot be extruded\n\rdo you to correct it?", mtInformation,
                 mbYesNo) != mrYes)
    return;
  // The failed chaining worked on this same list, so it is emptied before the shape is read
  // afresh.
  list.ClearList();
  // If no closed shape can be made, the PCB is left as it was.
  if (!GetBoardShape(FBoard, list, cBoardShapeToleranceInHostUnits))
    return;
  // The closed shape is relative to the board origin but is written in absolute coordinates;
  // without this shift the outline would land displaced by the origin.
  list.AddOffsetToList(FBoard->GetState_XOrigin(), FBoard->GetState_YOrigin());
  WriteBoardOutline(FBoard, list);
}

double TCommonPcb3DFormAdV8::MidPoint(double V1, double V2)
{
  // Sorting first makes the argument order irrelevant: 10 and 4 give 4 + 6 / 2 = 7 either way.
  const double low = std::min(V1, V2);
  const double high = std::max(V1, V2);
  return low + (high - low) / 2;
}
