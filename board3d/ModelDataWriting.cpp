// Writing what a model holds into the PCB: the board outline and mounting holes, board cut-outs,
// keep-outs and copper pads, each loop as the primitive it is recognised as, with thin tracks and
// arcs for what is not recognised so that nothing read is lost.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"
#include "core/HostProcesses.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/BoardShape.h"
#include "pcbaccess/CutOuts.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/LayerTracks.h"
#include "pcbaccess/PadsAndVias.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "pcbaccess/PlaceOutline.h"
#include "pcbaccess/PrimitiveCreators.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

namespace
{

/// Name of the mechanical layer that takes a written outline in place of the outline layer.
constexpr const char* cUpdatedOutlineLayerName = "Updated3DOutline";

/// A circle, a circular pad or an arc all the way round.
bool IsRound(const TOutlineObject& aElement)
{
  switch (aElement.Element)
  {
  case etCircle:
  case etCircularPad:
    return true;
  case etArc:
    return std::fabs(aElement.StartAngle) < 0.01 && std::fabs(aElement.EndAngle - 360) < 0.01;
  default:
    return false;
  }
}

/// A centred element for the pad adder, whose pad and hole size is twice aRad.
TOutlineObject CentredElement(TElementType aKind, double aXC, double aYC, double aRad,
                              double aRotation)
{
  TOutlineObject element(aKind, 0, 0, 0, 0, aXC, aYC, aRad, aRotation, 0, false);
  element.StartAngle = aRotation;
  return element;
}

/// aLoops rebuilt from a copy of aList into closed loops, aList left as it is (the chaining takes
/// the elements out of its source); false when the elements do not close into loops.
bool BuildLoops(const TBoardOutlineObjectList& aList, double aTolerance,
                TBoardOutlineObjectList& aLoops)
{
  TBoardOutlineObjectList source;
  source.AddDataFromList(aList);
  return aLoops.MakeListWithTolerance(source, aTolerance, aTolerance);
}

/// Loops 0 to aCount - 1 of aList, each as GetLoopByIndex gives it (copies relabelled 0 with the
/// list's body properties; an element counts only while no greater label came before it), from
/// one pass over the list instead of one pass per loop.
std::vector<std::shared_ptr<TBoardOutlineObjectList>>
SplitLoops(const TBoardOutlineObjectList& aList, int aCount)
{
  std::vector<std::shared_ptr<TBoardOutlineObjectList>> loops;
  for (int k = 0; k < aCount; ++k)
  {
    auto loop = std::make_shared<TBoardOutlineObjectList>();
    loop->BodyHeight = aList.BodyHeight;
    loop->Colour = aList.Colour;
    loop->offset = aList.offset;
    loop->BodyBasePlaneId = aList.BodyBasePlaneId;
    loop->Opacity = aList.Opacity;
    loop->Top = aList.Top;
    loops.push_back(loop);
  }
  int greatest = std::numeric_limits<int>::min();
  for (int i = 0; i < aList.Count(); ++i)
  {
    const auto& element = *aList.GetRecord(i);
    const int label = element.LoopLabel;
    if (label >= greatest && label >= 0 && label < aCount)
    {
      auto copy = TOutlineObject::CreateFromRecord(element);
      copy->LoopLabel = 0;
      loops[static_cast<size_t>(label)]->Add(copy);
    }
    greatest = std::max(greatest, label);
  }
  return loops;
}

/// Every object of the kinds written as outline: arcs, tracks, fills and regions.
TObjectSet OutlineObjectKinds()
{
  return TObjectSet{eArcObject, eTrackObject, eFillObject, eRegionObject};
}

} // namespace

TV7_Layer TCommonPcb3DFormAdV8::GetUpdatedOutlineLayer() const
{
  TV6_Layer layer = 0;
  if (FindMechanicalLayerByName(cUpdatedOutlineLayerName, FBoard, layer))
    return V6LayerToV7Layer(layer);
  return 0;
}

TCoord TCommonPcb3DFormAdV8::GetWidthOfFirstTrackOrArcOnLayer(TV7_Layer Layer)
{
  TInterfaceList objects;
  GetBoardObjects(FBoard, objects, TObjectSet{eArcObject, eTrackObject},
                  TV6_LayerSet{V7LayerToV6Layer(Layer)});
  for (int i = 0; i < objects.Count(); ++i)
  {
    if (const auto track = objects.ItemAs<IPCB_Track>(i))
      return track->GetState_Width();
    if (const auto arc = objects.ItemAs<IPCB_Arc>(i))
      return arc->GetState_LineWidth();
  }
  return cDefaultOutlineWidthInHostUnits;
}

bool TCommonPcb3DFormAdV8::CheckForObjectsOnOutlineLayer()
{
  if (FOutlineLayer == 0 || !FBoard)
    return true;
  if (const TV7_Layer updated = GetUpdatedOutlineLayer(); updated != 0)
    FOutlineLayer = updated;
  const TV6_Layer layer = V7LayerToV6Layer(FOutlineLayer);
  const int count = CountObjectsOnLayer(FBoard, layer);
  if (count > 0)
  {
    const std::string text =
        "There are " + IntToStr(count) + " objects on " + GetLayerName(FBoard, layer) + "\n\r" +
        "All the Tracks, Arcs, Fills and Regions on this layer will be deleted." + "\n\r" +
        "The updated board outline objects will be placed on this layer" + "\n\r" + "Exit now?";
    if (MessageDlg(text, mtConfirmation, mbYesNo) == mrYes)
    {
      StatusBar_SetText(2, "");
      return false;
    }
    TInterfaceList objects;
    GetBoardObjects(FBoard, objects, OutlineObjectKinds(), TV6_LayerSet{layer});
    DeletePrimitivesFromBoard(FBoard, objects);
  }
  if (!FBoard->GetState_LayerIsDisplayed(FOutlineLayer))
    FBoard->SetState_LayerIsDisplayed(FOutlineLayer, true);
  return true;
}

bool TCommonPcb3DFormAdV8::ReplaceBoardShape(TBoardOutlineObjectList& List)
{
  // The cut-outs go only once the new outline is known to build into shapes, so that a list that
  // does not leaves the board as it was.
  TBoardOutlineObjectList trial;
  trial.AddDataFromList(List);
  TOutlineLists shapes;
  if (!trial.CreateShapes(cCutOutTolerance, cCutOutTolerance, shapes))
    return false;
  RemoveSimpleCutOutRegions(FBoard);
  if (!SetBoardShapeFromList(FBoard, true, List))
    return false;
  FStatusReportList->Add("Board Outline Updated");
  return true;
}

/// Each new mounting hole takes the next number that no free mounting-hole pad has.
class TCommonPcb3DFormAdV8::THoleNamer
{
public:
  /// Names in use: the board's free pads with the prefix (none for the outline, whose pads are
  /// never named).
  THoleNamer(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aPrefix, bool aOutline)
      : FPrefix(aPrefix)
  {
    if (aOutline)
      return;
    TStringList names;
    GetFreePadNamesWithPrefix(aBoard, aPrefix, names);
    for (const std::string& name : names)
      FInUse.insert(UpperCase(name));
    FNumber = 1;
  }
  /// The name the next hole takes.
  std::string Next()
  {
    while (FInUse.count(UpperCase(FPrefix + IntToStr(FNumber))) > 0)
      ++FNumber;
    return FPrefix + IntToStr(FNumber);
  }
  /// The hole named last was made: its name is in use now.
  void Made() { FInUse.insert(UpperCase(FPrefix + IntToStr(FNumber))); }

private:
  std::string FPrefix;
  std::unordered_set<std::string> FInUse;
  int FNumber = 0;
};

void TCommonPcb3DFormAdV8::UpdateBoardOutlineInVedidi(TBoardOutlineObjectList& List, bool Outline,
                                                      bool Plated)
{
  FStatusReportList->Add(Outline  ? "Updating Board Outline"
                         : Plated ? "Updating Plated Mounting Holes"
                                  : "Updating Non-Plated Mounting Holes");
  if (!FBoard)
    return;
  TCoord width = cDefaultOutlineWidthInHostUnits;
  THoleNamer holeNames(FBoard, MountingHolePrefix(), Outline);

  TV7_Layer target = GetUpdatedOutlineLayer();
  if (target == 0)
    target = FOutlineLayer;

  if (Outline)
  {
    if (FOutlineLayer != 0)
      width = GetWidthOfFirstTrackOrArcOnLayer(FOutlineLayer);
    if (!CheckForObjectsOnOutlineLayer())
      return;
  }

  if (Outline && target == 0)
  {
    if (!ReplaceBoardShape(List))
      FErrorReportList->Add("Failed to close the board Outline shape");
  }
  else
  {
    const auto server = PcbServerPreProcess();
    const TScopeExit closeBracket([&] { PcbServerPostProcess(server); });
    TBoardOutlineObjectList loops;
    if (BuildLoops(List, cOutlineLoopToleranceInHostUnits, loops))
    {
      if (Outline)
      {
        if (!ReplaceBoardShape(loops))
        {
          FErrorReportList->Add("Failed to close the board Outline shape");
          loops.AddOffsetToList(FBoard->GetState_XOrigin(), FBoard->GetState_YOrigin());
        }
        PlaceOutlineListAsWideTracks(FBoard, loops, V7LayerToV6Layer(target));
      }
      else
        PlaceMountingHoleLoops(loops, Plated, holeNames);
    }
    else
    {
      FErrorReportList->Add(Outline ? "Failed to close the board Outline shape"
                                    : "Mounting Hole data contains non closed shapes - ie "
                                      "elements that cannot represent holes");
      PlaceElementsOneByOne(List, width, target, Plated, holeNames);
    }
  }
  PcbZoomToBoard();
}

void TCommonPcb3DFormAdV8::PlaceMountingHoleLoops(TBoardOutlineObjectList& aLoops, bool aPlated,
                                                  THoleNamer& aNames)
{
  const int loopCount = aLoops.CountLoops();
  BeginProgress("Placing Mounting Holes", loopCount);
  const TScopeExit endProgress([] { EndProgress(); });
  for (const auto& loop : SplitLoops(aLoops, loopCount))
  {
    StepProgress();
    if (!loop->IsEmpty() &&
        PlaceHolePadsFromSortedList(*loop, MultiLayerV7(), aPlated, aNames.Next()))
      aNames.Made();
  }
}

void TCommonPcb3DFormAdV8::PlaceElementsOneByOne(TBoardOutlineObjectList& aList, TCoord aWidth,
                                                 TV7_Layer aTarget, bool aPlated,
                                                 THoleNamer& aNames)
{
  BeginProgress("Placing Objects", aList.Count());
  const TScopeExit endProgress([] { EndProgress(); });
  for (int i = 0; i < aList.Count(); ++i)
  {
    StepProgress();
    auto& element = *aList.GetRecord(i);
    switch (element.Element)
    {
    case etLine:
      AddOffsetTrackFromOutline(FBoard, element, aWidth, aTarget);
      break;
    case etArc:
      AddOffsetArcFromOutline(FBoard, element, aWidth, aTarget);
      break;
    case etCircle:
      AddOffsetCircleFromOutline(FBoard, element, aWidth, aTarget);
      break;
    case etCircularPad:
      // A pad with a hole belongs on the multi-layer whatever layer takes the tracks.
      if (AddPadFromOutline(FBoard, element, MultiLayerV7(), 0, aPlated, aNames.Next()))
        aNames.Made();
      break;
    default:
      break;
    }
  }
}

std::shared_ptr<IPCB_Pad>
TCommonPcb3DFormAdV8::PlaceHolePadsFromSortedList(TBoardOutlineObjectList& List, TV7_Layer Layer,
                                                  bool Plated, const std::string& Des)
{
  if (List.Count() == 1)
  {
    const auto& element = *List.GetRecord(0);
    if (IsRound(element) || element.Element == etHole)
      return AddPadFromOutline(FBoard, element, Layer, 0, Plated, Des);
    return nullptr;
  }
  if (List.Count() != 4)
    return nullptr;
  double xc = 0, yc = 0, size = 0, length = 0, angle = 0;
  // The pad adder makes hole and pad twice the element's radius: half the side gives a hole of
  // the square's own size.
  if (List.SquareTest(cShapeTestToleranceInHostUnits, xc, yc, size, angle))
    return AddPadFromOutline(FBoard, CentredElement(etSquare, xc, yc, size / 2, angle), Layer, 1,
                             Plated, Des);
  if (List.SlottedHoleTest(cShapeTestToleranceInHostUnits, xc, yc, size, length, angle))
  {
    auto slot = CentredElement(etSlot, xc, yc, size, angle);
    slot.X1 = length;
    slot.Y1 = size;
    return AddPadFromOutline(FBoard, slot, Layer, 2, Plated, Des);
  }
  return nullptr;
}

std::shared_ptr<IPCB_Pad>
TCommonPcb3DFormAdV8::PlaceCopperPadFromSortedList(TBoardOutlineObjectList& List, TV7_Layer Layer,
                                                   bool Plated, const std::string& Des)
{
  if (!FBoard)
    return nullptr;
  const double xOrigin = FBoard->GetState_XOrigin();
  const double yOrigin = FBoard->GetState_YOrigin();
  const auto rectangularPad = [&](double aX, double aY, double aXSize, double aYSize, double aAngle,
                                  TShape aShape, bool aPlated)
  {
    return AddPadToBoard(FBoard, ToHostCoord(aX + xOrigin), ToHostCoord(aY + yOrigin),
                         ToHostCoord(aXSize), ToHostCoord(aYSize), 0, aAngle, Layer, nullptr,
                         aShape, aPlated, true, Des);
  };
  double xc = 0, yc = 0, xSize = 0, ySize = 0, angle = 0, radius = 0;
  if (List.Count() == 1)
  {
    const auto& element = *List.GetRecord(0);
    return IsRound(element) ? AddPadFromOutline(FBoard, element, Layer, 0, false, Des) : nullptr;
  }
  if (List.Count() == 4)
  {
    if (List.SquareTest(cShapeTestToleranceInHostUnits, xc, yc, xSize, angle))
      return rectangularPad(xc, yc, xSize, xSize, angle, eRectangular, false);
    if (List.RectangleTest(cShapeTestToleranceInHostUnits, xc, yc, xSize, ySize, angle))
      return rectangularPad(xc, yc, xSize, ySize, angle, eRectangular, false);
    // A slot becomes an oblong pad: round ends, the slot's length along its rotation.
    if (List.SlottedHoleTest(cShapeTestToleranceInHostUnits, xc, yc, ySize, xSize, angle))
      return rectangularPad(xc, yc, xSize, ySize, angle, eRounded, false);
  }
  else if (List.Count() == 8 && List.RoundedRectangleTest(cShapeTestToleranceInHostUnits, xc, yc,
                                                          xSize, ySize, angle, radius))
  {
    const auto pad = rectangularPad(xc, yc, xSize, ySize, angle, eRounded, Plated);
    if (pad)
    {
      pad->SetState_TopShape(eRoundRectShape);
      pad->SetState_MidShape(eRoundRectShape);
      pad->SetState_BotShape(eRoundRectShape);
    }
    return pad;
  }
  PlaceOutlineListOnBoard(FBoard, List, Layer, true, false, false, cCopperFallbackWidthInHostUnits);
  return nullptr;
}

void TCommonPcb3DFormAdV8::UpdateCutOutsInVedidi(TOutlineLists& aLists)
{
  TInterfaceList regions;
  GetSimpleCutOutRegions(FBoard, regions);
  for (int i = 0; i < regions.Count(); ++i)
  {
    const auto region = regions.ItemAs<IPCB_Region>(i);
    if (region && UpperCase(region->GetState_Name()).find("DEFAULT") != std::string::npos)
    {
      regions.Delete(i);
      break;
    }
  }
  DeletePrimitivesFromBoard(FBoard, regions);
  for (int i = 0; i < aLists.Count(); ++i)
  {
    // The lists are relative to the board origin, as the keepouts and holes written beside them.
    auto& list = *aLists.Items(i);
    list.AddOffsetToList(FBoard->GetState_XOrigin(), FBoard->GetState_YOrigin());
    const auto region = AddRegionsWithHolesFromList(FBoard, list, MultiLayerV7());
    if (!region)
      continue;
    region->SetState_Kind(eRegionKind_BoardCutout);
    region->SetState_Name(list.ListName.empty() ? "CutOuts_" + IntToStr(i) : list.ListName);
  }
}

void TCommonPcb3DFormAdV8::UpdateKeepouts(TBoardOutlineObjectList& List, TV7_Layer Layer)
{
  if (!FBoard)
    return;
  List.AddOffsetToList(FBoard->GetState_XOrigin(), FBoard->GetState_YOrigin());
  TBoardOutlineObjectList loops;
  if (BuildLoops(List, cKeepoutLoopToleranceInHostUnits, loops))
    PlaceShapesFromSortedList(loops, cKeepoutWidthInHostUnits, Layer, true, "Keepout Objects");
  else
    PlaceTracksAndArcsFromList(List, cKeepoutWidthInHostUnits, Layer, true);
}

void TCommonPcb3DFormAdV8::PlaceShapesFromSortedList(TBoardOutlineObjectList& List, TCoord Width,
                                                     TV7_Layer Layer, bool Keepout,
                                                     const std::string& StatusMessage)
{
  const int loopCount = List.CountLoops();
  BeginProgress(StatusMessage, loopCount);
  const TScopeExit endProgress([] { EndProgress(); });
  for (const auto& loopPtr : SplitLoops(List, loopCount))
  {
    StepProgress();
    auto& loop = *loopPtr;
    if (loop.IsEmpty())
      continue;
    double xc = 0, yc = 0, length1 = 0, length2 = 0, angle = 0;
    if (loop.Count() == 1)
    {
      if (!IsRound(*loop.GetRecord(0)))
        continue;
      if (const auto circle = AddCircleFromOutline(FBoard, *loop.GetRecord(0), Width, Layer))
        circle->SetState_IsKeepout(Keepout);
    }
    else if (loop.Count() == 4 &&
             loop.RectangleTest(cShapeTestToleranceInHostUnits, xc, yc, length1, length2, angle))
    {
      if (const auto fill = AddFillFromRectangle(FBoard, Layer, xc, yc, length1, length2, angle))
        fill->SetState_IsKeepout(Keepout);
    }
    else if (loop.ContainsLinesOnly())
    {
      const auto region = AddRegionFromOutlineList(FBoard, loop, Layer);
      if (region && Keepout)
        region->SetState_IsKeepout(true);
    }
    else
    {
      PlaceTracksAndArcsFromList(loop, Width, Layer, Keepout);
    }
  }
}
