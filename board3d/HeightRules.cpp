// Heights read from a model written back into the PCB: component height rules with the rooms they
// are scoped to, and the heights of the board's components.
#include "board3d/Pcb3dData.h"
#include "board3d/ShapeCover.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/RuleLookup.h"
#include "pcbaccess/RuleMaking.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"

#include <numeric>

void TCommonPcb3DFormAdV8::CreateHeightRule(TBoardOutlineObjectList& PlaceOutlineList,
                                            const std::string& HeightRuleName,
                                            const std::string& RemDefRuleName, bool Keepin,
                                            TV7_Layer Layer, double HeightInPcbUnits)
{
  if (PlaceOutlineList.Count() == 0 || !FBoard)
    return;
  // The room maker adds the board origin itself: it is handed the outline relative to the origin,
  // so that the room lies where the absolute list does (and where an update of it puts it).
  TBoardOutlineObjectList relative;
  relative.AddDataFromList(PlaceOutlineList);
  relative.AddOffsetToList(-FBoard->GetState_XOrigin(), -FBoard->GetState_YOrigin());
  std::shared_ptr<IPCB_Rule> room;
  CreateRoomRule(FBoard, relative, Layer, Keepin, RemDefRuleName, room);
  if (!room)
    return;
  if (room->GetState_V7Layer() != Layer && Layer == BottomLayerV7())
    room->SetState_V7Layer(BottomLayerV7());
  std::shared_ptr<IPCB_Rule> rule;
  CreateHeightRuleForRoom(FBoard, HeightRuleName, room,
                          static_cast<int>(ToHostCoord(HeightInPcbUnits)), rule);
  if (rule)
    FStatusReportList->Add("Added Height Rule : " + rule->GetState_Name());
}

bool TCommonPcb3DFormAdV8::UpdateHeightRule(const std::shared_ptr<IPCB_Rule>& HeightRule,
                                            TBoardOutlineObjectList& OutlineList, bool Keepin,
                                            TV7_Layer Layer, double HeightInPcbUnits)
{
  if (!HeightRule || !FBoard)
    return false;
  bool changed = false;
  // A maximum the rule has already is left as it is, with the preferred height the user chose.
  const auto heights = std::dynamic_pointer_cast<IPCB_MaxMinHeightConstraint>(HeightRule);
  if ((!heights || heights->GetState_MaxHeight() != ToHostCoord(HeightInPcbUnits)) &&
      UpdateHeightRuleValue(HeightRule, HeightInPcbUnits))
  {
    FStatusReportList->Add(HeightRule->GetState_Name() +
                           " : Max and Preferrred height values updated");
    changed = true;
  }
  std::shared_ptr<IPCB_Rule> found;
  FindRoomOfHeightRule(FBoard, HeightRule, found);
  const auto room = std::dynamic_pointer_cast<IPCB_ConfinementConstraint>(found);
  if (!room)
    return changed;
  const TConfinementStyle kind = Keepin ? eConfineIn : eConfineOut;
  if (room->GetState_Kind() != kind || room->GetState_V7Layer() != Layer)
  {
    room->SetState_Kind(kind);
    room->SetState_V7Layer(Layer);
    changed = true;
  }
  // The room keeps its outline while the model's is the same shape (read back from another
  // corner, the other way round or a hair off).
  TBoardOutlineObjectList current, wanted;
  RoomOutlineToList(FBoard, room, current);
  wanted.AddDataFromList(OutlineList);
  wanted.AddOffsetToList(-FBoard->GetState_XOrigin(), -FBoard->GetState_YOrigin());
  if (SameShape(current, wanted, cSameShapeToleranceInHostUnits))
    return changed;
  std::string scopeRoomName;
  GetRoomNameFromScope(HeightRule->GetState_Scope1Expression(), scopeRoomName);
  if (SetRoomOutline(room, OutlineList))
  {
    FStatusReportList->Add(room->GetState_Name() + " : room updated : " + scopeRoomName);
    changed = true;
  }
  return changed;
}

void TCommonPcb3DFormAdV8::UpdateComponentHeightsFromPlaceList()
{
  std::vector<int> all(static_cast<size_t>(FPartPlacementList->Count()));
  std::iota(all.begin(), all.end(), 0);
  UpdateComponentHeightsFromPlaceList(all);
}

void TCommonPcb3DFormAdV8::UpdateComponentHeightsFromPlaceList(const std::vector<int>& aRecords)
{
  BeginProgress("Updating Heights", static_cast<int>(aRecords.size()));
  const auto server = PcbServerPreProcess();
  const TScopeExit close(
      [&]
      {
        PcbServerPostProcess(server);
        EndProgress();
      });
  for (const int i : aRecords)
  {
    const auto record = FPartPlacementList->GetPcbRecord(i);
    if (record && record->fComp)
    {
      TCoord height = 0;
      try
      {
        height = ToHostCoord(record->FHeight);
      }
      catch (const EConvertError& e)
      {
        // A height the board cannot hold (a model scaled or placed beyond reason) is reported
        // and the component keeps its height.
        FErrorReportList->Add("Height of " + record->FDes + " not updated: " + e.Message());
        continue;
      }
      SendBeginModify(record->fComp);
      record->fComp->SetState_Height(height);
      SendEndModify(record->fComp);
    }
    StepProgress();
  }
}

void TCommonPcb3DFormAdV8::UpdateComponentsFromPlaceList()
{
  // The pending actions are read only: applying them is the write-back's part.
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
    [[maybe_unused]] const auto action = FPartPlacementList->GetPartRecord(i)->FUpdateAction;
}
