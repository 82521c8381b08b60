// Writing what a model holds into the PCB: the board outline and mounting holes, board cut-outs,
// keep-outs and copper pads, each loop as the primitive it is recognised as, with thin tracks and
// arcs for what is not recognised so that nothing read is lost.
#include "board3d/Board3dNumbers.h"
#include "board3d/OutlineListIndex.h"
#include "board3d/Pcb3dData.h"
#include "board3d/ReadBackMatching.h"
#include "board3d/ShapeCover.h"
#include "core/HostProcesses.h"
#include "geometry/MathUtils.h"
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
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_set>
#include <utility>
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

/// Every object of the kinds written as outline: arcs, tracks, fills and regions.
TObjectSet OutlineObjectKinds()
{
  return TObjectSet{eArcObject, eTrackObject, eFillObject, eRegionObject};
}

/// The two ends of an element: a line's, an arc's from its centre and angles.
std::pair<TPointD, TPointD> EndsOf(const TOutlineObject& aElement)
{
  if (aElement.Element != etArc)
    return {{aElement.X1, aElement.Y1}, {aElement.X2, aElement.Y2}};
  const double start = DegreesToRadians(aElement.StartAngle);
  const double end = DegreesToRadians(aElement.EndAngle);
  return {
      {aElement.xc + aElement.Rad * std::cos(start), aElement.yc + aElement.Rad * std::sin(start)},
      {aElement.xc + aElement.Rad * std::cos(end), aElement.yc + aElement.Rad * std::sin(end)}};
}

bool Near(const TPointD& aA, const TPointD& aB, double aTol)
{
  return std::fabs(aA.X - aB.X) <= aTol && std::fabs(aA.Y - aB.Y) <= aTol;
}

bool IsCircleElement(const TOutlineObject& aElement)
{
  return aElement.Element == etCircle || aElement.Element == etCircularPad;
}

/// Whether two elements are the same piece of outline within aTol, whichever way they run.
bool SameElement(const TOutlineObject& aA, const TOutlineObject& aB, double aTol)
{
  if (IsCircleElement(aA) != IsCircleElement(aB) || (aA.Element == etArc) != (aB.Element == etArc))
    return false;
  if ((IsCircleElement(aA) || aA.Element == etArc) &&
      (std::fabs(aA.xc - aB.xc) > aTol || std::fabs(aA.yc - aB.yc) > aTol ||
       std::fabs(aA.Rad - aB.Rad) > aTol))
    return false;
  if (IsCircleElement(aA))
    return true;
  const auto [a1, a2] = EndsOf(aA);
  const auto [b1, b2] = EndsOf(aB);
  return (Near(a1, b1, aTol) && Near(a2, b2, aTol)) || (Near(a1, b2, aTol) && Near(a2, b1, aTol));
}

} // namespace

// ---- matching what a model holds against the PCB

bool SameOutlineElements(const TBoardOutlineObjectList& aA, const TBoardOutlineObjectList& aB,
                         double aTol)
{
  if (aA.Count() != aB.Count())
    return false;
  // A cut-out holds a few dozen elements: the pairing tries each unused element of aB in turn.
  std::vector<bool> used(static_cast<size_t>(aB.Count()), false);
  for (int i = 0; i < aA.Count(); ++i)
  {
    bool found = false;
    for (int j = 0; j < aB.Count() && !found; ++j)
      if (!used[static_cast<size_t>(j)] && SameElement(*aA.GetRecord(i), *aB.GetRecord(j), aTol))
        used[static_cast<size_t>(j)] = found = true;
    if (!found)
      return false;
  }
  return true;
}

std::vector<std::shared_ptr<TBoardOutlineObjectList>>
SplitIntoLoops(const TBoardOutlineObjectList& aList, int aCount)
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
  // As GetLoopByIndex takes them: an element counts only while no greater label came before it.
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

bool CopperPadOfLoop(TBoardOutlineObjectList& aLoop, TCopperPadShape& aPad)
{
  aPad = TCopperPadShape{};
  if (aLoop.Count() == 1)
  {
    const auto& element = *aLoop.GetRecord(0);
    aPad.X = element.xc;
    aPad.Y = element.yc;
    aPad.XSize = aPad.YSize = 2 * element.Rad;
    return IsRound(element);
  }
  if (aLoop.Count() == 4)
  {
    aPad.Kind = TCopperPadShape::pkRectangle;
    if (aLoop.SquareTest(cShapeTestToleranceInHostUnits, aPad.X, aPad.Y, aPad.XSize, aPad.Rotation))
    {
      aPad.YSize = aPad.XSize;
      return true;
    }
    if (aLoop.RectangleTest(cShapeTestToleranceInHostUnits, aPad.X, aPad.Y, aPad.XSize, aPad.YSize,
                            aPad.Rotation))
      return true;
    // A slot becomes an oblong pad: round ends, the slot's length along its rotation.
    aPad.Kind = TCopperPadShape::pkOblong;
    return aLoop.SlottedHoleTest(cShapeTestToleranceInHostUnits, aPad.X, aPad.Y, aPad.YSize,
                                 aPad.XSize, aPad.Rotation);
  }
  double radius = 0;
  aPad.Kind = TCopperPadShape::pkRoundedRectangle;
  return aLoop.Count() == 8 &&
         aLoop.RoundedRectangleTest(cShapeTestToleranceInHostUnits, aPad.X, aPad.Y, aPad.XSize,
                                    aPad.YSize, aPad.Rotation, radius);
}

bool ClosedLoopsOf(const TBoardOutlineObjectList& aList, double aTol,
                   std::vector<std::shared_ptr<TBoardOutlineObjectList>>& aLoops)
{
  aLoops.clear();
  TBoardOutlineObjectList chained;
  if (!BuildLoops(aList, aTol, chained))
    return false;
  aLoops = SplitIntoLoops(chained, chained.CountLoops());
  return true;
}

bool SlotOfLoop(TBoardOutlineObjectList& aLoop, TSlotHole& aSlot)
{
  aSlot = TSlotHole{};
  double angle = 0;
  if (aLoop.Count() != 4 || !aLoop.SlottedHoleTest(cShapeTestToleranceInHostUnits, aSlot.X, aSlot.Y,
                                                   aSlot.Width, aSlot.Length, angle))
    return false;
  // The test takes the direction from a side's gradient, which along the Y axis is only nearly
  // a right angle; the ends' centres give it exactly.
  const TOutlineObject* ends[2] = {};
  for (int i = 0, k = 0; i < aLoop.Count() && k < 2; ++i)
    if (aLoop.GetRecord(i)->Element == etArc)
      ends[k++] = aLoop.GetRecord(i).get();
  angle = std::atan2(ends[1]->yc - ends[0]->yc, ends[1]->xc - ends[0]->xc) * 180 / std::numbers::pi;
  angle = std::fmod(std::fmod(angle, 180) + 180, 180);
  for (const double quarter : {0.0, 90.0, 180.0})
    if (std::fabs(angle - quarter) <= cSlotAxisSnapInDegrees)
      angle = quarter == 180 ? 0 : quarter;
  aSlot.Angle = angle;
  return true;
}

bool SameSlotDirection(double aA, double aB, double aTol)
{
  const double apart = std::fmod(std::fmod(aA - aB, 180) + 180, 180);
  return apart <= aTol || 180 - apart <= aTol;
}

bool CutOutRunsToArcs(TBoardOutlineObjectList& aList)
{
  if (!aList.LinesToArcs(cOutlineToleranceInHostUnits, false))
    return false;
  aList.ReverseArcs();
  return true;
}

std::shared_ptr<TBoardOutlineObjectList>
CutOutListAsBuilt(const std::shared_ptr<IPCB_Board>& aBoard,
                  const std::shared_ptr<IPCB_Region>& aRegion)
{
  if (!aBoard || !aRegion)
    return nullptr;
  TInterfaceList regions;
  regions.Add(aRegion);
  TOutlineLists lists;
  CutOutRegionsToLists(aBoard, regions, lists);
  if (lists.IsEmpty())
    return nullptr;
  TidyOutlineLists(false, lists, cOutlineToleranceInHostUnits);
  auto list = lists.Items(0);
  CutOutRunsToArcs(*list);
  // The fit snaps an arc's angles near a quarter turn, while the model's sketch holds the arc's
  // end points and reads its angles back from them: a fitted centre a little off would otherwise
  // put the snapped ends beside the model's.
  for (const auto& element : *list)
    if (element->Element == etArc)
      element->CalculateArcAnglesUsingEndPoints();
  list->AddOffsetToList(-aBoard->GetState_XOrigin(), -aBoard->GetState_YOrigin());
  return list;
}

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
  if (!trial.CreateShapes(cCutOutToleranceInHostUnits, cCutOutToleranceInHostUnits, shapes))
    return false;
  // The board's cut-outs are replaced only by the inner loops of the new outline, which become
  // cut-outs of their own; an outline without them leaves the cut-outs there are.
  if (shapes.Count() > 1)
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
  /// Takes a name given otherwise (recorded in the model); false when a hole has it already.
  bool Use(const std::string& aName) { return FInUse.insert(UpperCase(aName)).second; }

private:
  std::string FPrefix;
  std::unordered_set<std::string> FInUse;
  int FNumber = 0;
};

void TCommonPcb3DFormAdV8::UpdateBoardOutlineInVedidi(TBoardOutlineObjectList& List, bool Outline,
                                                      bool Plated, const TRecordedHoles* aRecorded)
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
        PlaceMountingHoleLoops(loops, Plated, holeNames, aRecorded);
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
                                                  THoleNamer& aNames,
                                                  const TRecordedHoles* aRecorded)
{
  const int loopCount = aLoops.CountLoops();
  BeginProgress("Placing Mounting Holes", loopCount);
  const TScopeExit endProgress([] { EndProgress(); });
  const auto loops = SplitIntoLoops(aLoops, loopCount);
  // The holes the model recorded keep their names and pads; their names are taken first, so that
  // no hole named in reading order gets one of them.
  std::vector<const TRecordedHole*> recorded(loops.size(), nullptr);
  std::vector<TSlotHole> slots(loops.size());
  if (aRecorded && !aRecorded->IsEmpty())
    for (size_t i = 0; i < loops.size(); ++i)
    {
      const bool round = loops[i]->Count() == 1 && IsRound(*loops[i]->GetRecord(0));
      if (round)
        recorded[i] = aRecorded->At(loops[i]->GetRecord(0)->xc, loops[i]->GetRecord(0)->yc);
      else if (SlotOfLoop(*loops[i], slots[i]))
        recorded[i] = aRecorded->At(slots[i].X, slots[i].Y);
      // A hole recorded of the other kind is another hole; a recorded name another hole of the
      // board has already is not given twice.
      if (recorded[i] && (recorded[i]->Slot == round || !aNames.Use(recorded[i]->Name)))
        recorded[i] = nullptr;
    }
  for (size_t i = 0; i < loops.size(); ++i)
  {
    StepProgress();
    const auto& loop = loops[i];
    if (loop->IsEmpty())
      continue;
    if (recorded[i] && recorded[i]->Slot)
      PlaceRecordedSlot(slots[i], *recorded[i], aPlated);
    else if (recorded[i])
    {
      const auto& hole = *loop->GetRecord(0);
      if (const auto pad =
              AddPadToBoard(FBoard, ToHostCoord(FBoard->GetState_XOrigin() + hole.xc),
                            ToHostCoord(FBoard->GetState_YOrigin() + hole.yc), recorded[i]->XSize,
                            recorded[i]->YSize, ToHostCoord(2 * hole.Rad), 0, MultiLayerV7(),
                            nullptr, eRounded, aPlated, true, recorded[i]->Name))
        pad->SetState_HoleType(eRoundHole);
    }
    else if (PlaceHolePadsFromSortedList(*loop, MultiLayerV7(), aPlated, aNames.Next()))
      aNames.Made();
  }
}

void TCommonPcb3DFormAdV8::PlaceRecordedSlot(const TSlotHole& aSlot, const TRecordedHole& aHole,
                                             bool aPlated)
{
  // The slot keeps the pad it was built from, turned as it was; a slot the model turned about its
  // centre turns its pad with it.
  double rotation = aHole.Rotation;
  if (!SameSlotDirection(aHole.Rotation + aHole.HoleRotation, aSlot.Angle,
                         cSameSlotDirectionInDegrees))
    rotation = aSlot.Angle - aHole.HoleRotation;
  AddSlotPad(aSlot, aHole.XSize, aHole.YSize, rotation, aHole.HoleRotation, aPlated, aHole.Name);
}

std::shared_ptr<IPCB_Pad> TCommonPcb3DFormAdV8::AddSlotPad(const TSlotHole& aSlot, double aXSize,
                                                           double aYSize, double aRotation,
                                                           double aHoleRotation, bool aPlated,
                                                           const std::string& aName)
{
  const TCoord width = ToHostCoord(aSlot.Width);
  const auto pad = AddPadToBoard(FBoard, ToHostCoord(FBoard->GetState_XOrigin() + aSlot.X),
                                 ToHostCoord(FBoard->GetState_YOrigin() + aSlot.Y),
                                 ToHostCoord(aXSize), ToHostCoord(aYSize), width, aRotation,
                                 MultiLayerV7(), nullptr, eRounded, aPlated, true, aName);
  if (!pad)
    return nullptr;
  pad->SetState_HoleType(eSlotHole);
  pad->SetState_HoleSize(width);
  pad->SetState_HoleWidth(ToHostCoord(aSlot.Length));
  pad->SetState_HoleRotation(aHoleRotation);
  return pad;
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
  double xc = 0, yc = 0, size = 0, angle = 0;
  // The pad adder makes hole and pad twice the element's radius: half the side gives a hole of
  // the square's own size.
  if (List.SquareTest(cShapeTestToleranceInHostUnits, xc, yc, size, angle))
    return AddPadFromOutline(FBoard, CentredElement(etSquare, xc, yc, size / 2, angle), Layer, 1,
                             Plated, Des);
  // A slot's pad is the slot itself: an oblong as long and as wide, turned along it.
  if (TSlotHole slot; SlotOfLoop(List, slot))
    return AddSlotPad(slot, slot.Length, slot.Width, slot.Angle, 0, Plated, Des);
  return nullptr;
}

std::shared_ptr<IPCB_Pad>
TCommonPcb3DFormAdV8::PlaceCopperPadFromSortedList(TBoardOutlineObjectList& List, TV7_Layer Layer,
                                                   bool Plated, const std::string& Des)
{
  if (!FBoard)
    return nullptr;
  TCopperPadShape shape;
  if (!CopperPadOfLoop(List, shape))
  {
    PlaceOutlineListOnBoard(FBoard, List, Layer, true, false, false,
                            cCopperFallbackWidthInHostUnits);
    return nullptr;
  }
  if (shape.Kind == TCopperPadShape::pkRound)
    return AddPadFromOutline(FBoard, *List.GetRecord(0), Layer, 0, false, Des);
  const bool rounded = shape.Kind == TCopperPadShape::pkRoundedRectangle;
  const auto pad =
      AddPadToBoard(FBoard, ToHostCoord(shape.X + FBoard->GetState_XOrigin()),
                    ToHostCoord(shape.Y + FBoard->GetState_YOrigin()), ToHostCoord(shape.XSize),
                    ToHostCoord(shape.YSize), 0, shape.Rotation, Layer, nullptr,
                    shape.Kind == TCopperPadShape::pkRectangle ? eRectangular : eRounded,
                    rounded && Plated, true, Des);
  if (pad && rounded)
  {
    pad->SetState_TopShape(eRoundRectShape);
    pad->SetState_MidShape(eRoundRectShape);
    pad->SetState_BotShape(eRoundRectShape);
  }
  return pad;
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
  // A region whose list as built is one the model still holds is unchanged: it stays with its own
  // points and name (the model holds its runs of lines as arcs, which would come back otherwise).
  // Each region takes the first such list not taken yet, found through the lists' cells.
  TOutlineListIndex unchanged(aLists, cSameGeometryToleranceInHostUnits);
  std::vector<std::pair<int, std::shared_ptr<TBoardOutlineObjectList>>> pending;
  TInterfaceList replaced;
  for (int r = 0; r < regions.Count(); ++r)
  {
    const auto built = CutOutListAsBuilt(FBoard, regions.ItemAs<IPCB_Region>(r));
    if (!built)
      replaced.Add(regions.Items(r));
    else if (unchanged.TakeFirstSame(*built) < 0)
      pending.emplace_back(r, built);
  }
  // A region the model holds with its arcs split or stroked another way, or run from another
  // point, is still the same shape: it stays as it is too.
  std::vector<bool> sameShape(static_cast<size_t>(aLists.Count()), false);
  const auto kept = [&](int aIndex)
  { return unchanged.Taken(aIndex) || sameShape[static_cast<size_t>(aIndex)]; };
  for (const auto& [r, built] : pending)
  {
    // Its arcs as they run, not turned as the model takes them.
    built->ReverseArcs();
    int found = -1;
    for (int i = 0; i < aLists.Count() && found < 0; ++i)
      if (!kept(i) && SameShape(*built, *aLists.Items(i), cSameShapeToleranceInHostUnits))
        found = i;
    if (found >= 0)
      sameShape[static_cast<size_t>(found)] = true;
    else
      replaced.Add(regions.Items(r));
  }
  ReportCutOutsDeleted(replaced, aLists, kept);
  DeletePrimitivesFromBoard(FBoard, replaced);
  for (int i = 0; i < aLists.Count(); ++i)
  {
    if (kept(i))
      continue;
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

void TCommonPcb3DFormAdV8::ReportCutOutsDeleted(const TInterfaceList& aReplaced,
                                                const TOutlineLists& aLists,
                                                const std::function<bool(int)>& aKept)
{
  // The model's cut-outs carry the names of the regions they were built from: a region replaced
  // by none of the new ones was deleted in the model.
  std::unordered_set<std::string> made;
  for (int i = 0; i < aLists.Count(); ++i)
    if (!aKept(i))
      made.insert(UpperCase(aLists.Items(i)->ListName));
  for (int r = 0; r < aReplaced.Count(); ++r)
    if (const auto region = aReplaced.ItemAs<IPCB_Region>(r);
        region && made.count(UpperCase(region->GetState_Name())) == 0)
      FStatusReportList->Add("Cut-out deleted in the model : " + region->GetState_Name());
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
  for (const auto& loopPtr : SplitIntoLoops(List, loopCount))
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
