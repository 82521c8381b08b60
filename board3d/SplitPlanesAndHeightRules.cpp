// The board 3D data object's split planes and height rules: the copper of an internal plane (its
// outer outline, then what pads and vias cut from it, clipped to the plane) and the height rules
// scoped to rooms as bodies of the rule's height over the room's shape.
#include "board3d/Board3dNumbers.h"
#include "board3d/MultiLayerObjectList.h"
#include "board3d/Pcb3dData.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "outliner/SplitPlaneTempPcb.h"
#include "pcbaccess/LayerTracks.h"
#include "pcbaccess/RuleLookup.h"
#include "pcbaccess/RuleMaking.h"
#include "platform/host/PcbRules.h"
#include "platform/rtl/SysUtils.h"

// Builds the copper shapes of one internal plane and moves them into Lists: the plane's shapes are
// read, the pad and via cuts are joined to them, the clipper turns both into pieces, and the outer
// outline is added back. GetSplitPlaneOutlines calls this for a single joined list in board
// coordinates, while HeightRulesToObjectList works apart from it, on rooms. Without a board or
// without plane shapes the result is true and Lists is left as it was; false means that no outer
// loop was found.
bool TCommonPcb3DFormAdV8::GetSplitPlaneOutlineLists(TV7_Layer aLayer, bool aUpper, bool aOffset,
                                                     bool aVerify, int aIndex, TOutlineLists& Lists)
{
  if (!FBoard)
    return true;
  TOutlineLists plane;
  GetSplitPlaneShapes(FBoard, V7LayerToV6Layer(aLayer), plane, cPlaneToleranceInHostUnits);
  if (plane.IsEmpty())
    return true;
  const int outer = TBoardOutlineObjectList::GetOuterLoopIndex(plane);
  if (outer < 0)
    return false;
  // Copied before the cuts join the plane's lists, so the outer outline is at hand unclipped when
  // the pieces come back.
  TBoardOutlineObjectList outline;
  outline.AddFromList(*plane.Items(outer));

  TOutlineLists cuts;
  GetInternalPlaneDataForPadsToLists(aLayer, cuts);
  GetInternalPlaneDataForViasToLists(aLayer, cuts);
  // The clipper takes one set of lists, so the cuts have to be in with the plane's own shapes
  // before it is called.
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(cuts, plane);

  TOutlineLists shapes;
  GetPlaneOutlinesUsingPolygonClipper(plane, aLayer, shapes);
  TBoardOutlineObjectList::InsertListIntoObjectLists(outline, shapes);

  // Pieces the clipping step already gave their arcs hold no more runs of lines to turn.
  for (int i = 0; i < shapes.Count(); ++i)
    if (shapes.Items(i)->ContainsLinesOnly() &&
        !shapes.Items(i)->LinesToArcs(cPlaneToleranceInHostUnits, false))
      FErrorReportList->Add("Lines to Arcs failure in : " + shapes.First()->ListName +
                            " > index : " + IntToStr(i));

  // This has to come before the origin is taken off below, as the temporary PCB is given the
  // shapes in board coordinates. A verifying call skips it.
  if (FKeepTempPcb && !aVerify)
  {
    TBoardOutlineObjectList all;
    all.AddObjectListsToList(shapes);
    std::string featureName;
    // An index outside the layer list leaves the feature name empty instead of reading a record
    // that is not there.
    if (fMultiLayerObjectList && aIndex >= 0 && aIndex < fMultiLayerObjectList->Count())
      featureName = fMultiLayerObjectList->GetLayerRecord(aIndex)->fLayerObjectFeatureName;
    OutlineSplitPlanesUsingTempPcb(FBoard, aLayer, FOutlineLayer, olPLANES, aUpper, all,
                                   OutlinesReceivingPart(featureName), featureName);
  }
  if (aOffset)
    TBoardOutlineObjectList::AddOffsetToListsInObjectList(-FBoard->GetState_XOrigin(),
                                                          -FBoard->GetState_YOrigin(), shapes);
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(shapes, Lists);
  return true;
}

void TCommonPcb3DFormAdV8::GetPlaneOutlinesUsingPolygonClipper(TOutlineLists& aPlaneLists,
                                                               TV7_Layer /*aLayer*/,
                                                               TOutlineLists& Shapes)
{
  TOutlineLists clipped;
  TVedidiPolygonClipper clipper;
  // When the clipper fails, Shapes gets nothing from here, and the caller goes on with the outer
  // outline alone.
  if (!clipper.ProcessSplitPlanes(aPlaneLists, clipped))
    return;
  for (const auto& list : clipped)
  {
    list->DeleteZeroLengthLines(cPlaneToleranceInHostUnits);
    // A piece that does not close is kept as it is.
    if (list->MakeShape(cPlaneToleranceInHostUnits))
      list->LinesToArcs(cPlaneToleranceInHostUnits, false);
  }
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(clipped, Shapes);
}

bool TCommonPcb3DFormAdV8::GetSplitPlaneOutlines(TV7_Layer aLayer, bool aUpper, bool aVerify,
                                                 int aIndex, TBoardOutlineObjectList& List)
{
  if (!FBoard)
    return false;
  TBoardOutlineObjectList regions;
  SplitPlaneRegionsToLists(FBoard, V7LayerToV6Layer(aLayer), regions);
  // Goes on only when the plane has regions, polygon clipping is off, and the call either verifies
  // or the temporary PCB is kept.
  if (regions.IsEmpty() || !(aVerify || FKeepTempPcb) || fUsePolygonClipping)
    return false;
  // The plane's shapes in board coordinates, joined into the one list the caller extrudes.
  TOutlineLists shapes;
  // The result is not looked at: a failed call adds no shapes, and the emptiness test on List
  // below reports that.
  GetSplitPlaneOutlineLists(aLayer, aUpper, false, aVerify, aIndex, shapes);
  List.AddObjectListsToList(shapes);
  return !List.IsEmpty();
}

void TCommonPcb3DFormAdV8::HeightRulesToObjectList(TOutlineLists& Lists)
{
  if (!FBoard)
    return;
  TInterfaceList rules;
  GetRoomHeightRules(FBoard, rules);
  for (const auto& item : rules)
  {
    const auto rule = std::dynamic_pointer_cast<IPCB_Rule>(item);
    if (!rule)
      continue;
    std::string roomName;
    // The link from rule to room is the room name in the rule's first scope expression. A rule
    // that names no room, or a room that is not found, gives no body.
    GetRoomNameFromScope(rule->GetState_Scope1Expression(), roomName);
    if (roomName.empty())
      continue;
    std::shared_ptr<IPCB_Rule> room;
    FindRoomRuleByName(FBoard, roomName, room);
    if (!room)
      continue;
    FStatusReportList->Add("Creating Height Rule feature from room : " + roomName);
    auto list = std::make_shared<TBoardOutlineObjectList>();
    RoomOutlineToList(FBoard, room, *list);
    if (list->IsEmpty())
      continue;
    const auto height = std::dynamic_pointer_cast<IPCB_MaxMinHeightConstraint>(rule);
    const bool bottom = room->GetState_V7Layer() == BottomLayerV7();
    list->ListName = rule->GetState_Name();
    // A rule that is not a height constraint still gives a body, with height 0.
    list->BodyHeight = height ? height->GetState_MaxHeight() : 0;
    // A room on the bottom layer has its body offset by the board thickness, any other room by 0.
    // Top is set from the same test, so the two always agree.
    list->offset = bottom ? fBoardThicknessInPcbUnits : 0;
    list->ExtrudeSingleDir = true;
    list->ReverseExtrudeDir = false;
    list->Top = !bottom;
    list->Colour = fHeightRuleColour;
    Lists.Add(list);
  }
}
