// Making rooms, height rules, differential-pair and clearance rules in the host PCB, writing and
// reading a room's outline, and removing every rule of a board.
#include "pcbaccess/RuleMaking.h"

#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/rtl/ScopeExit.h"

#include <vector>

namespace
{

// Makes and changes design rules in the host PCB, and carries room outlines between host rules and
// outline lists. The creators share one path: open the server bracket, get a rule from the factory
// through NewRule, fill in its properties, then add and announce it with AddRuleToBoard. A scope
// exit closes the bracket on early returns as well. Room outlines are stored in absolute
// coordinates while callers work relative to the board origin, so CreateRoomRule adds the origin
// and RoomOutlineToList subtracts it.
const TObjectSet cRuleSet{eRuleObject};

/// A new rule of aKind from the PCB editor viewed as T; empty when the host made none of that view.
template <class T>
std::shared_ptr<T> NewRule(const std::shared_ptr<IPCB_ServerInterface>& aServer, TRuleKind aKind)
{
  if (!aServer)
    return nullptr;
  // The cast gives an empty pointer both when the factory returns nothing and when its rule lacks
  // the wanted interface, so callers need a single test.
  return std::dynamic_pointer_cast<T>(aServer->PCBRuleFactory(aKind));
}

/// Adds a new rule to the board and announces it.
void AddRuleToBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                    const std::shared_ptr<IPCB_Rule>& aRule)
{
  aBoard->AddPCBObject(aRule);
  SendBoardRegistration(aBoard, aRule);
}

bool HasCircles(const TBoardOutlineObjectList& aList)
{
  for (const auto& element : aList)
    if (element && element->Element == etCircle)
      return true;
  return false;
}

} // namespace

void CreateRoomRule(const std::shared_ptr<IPCB_Board>& aBoard, TBoardOutlineObjectList& aList,
                    TV7_Layer aLayer, bool aConfineIn, const std::string& aName,
                    std::shared_ptr<IPCB_Rule>& aRoom)
{
  aRoom = nullptr;
  if (!aBoard)
    return;
  auto server = PcbServerPreProcess();
  // Declared after server, so it runs while server is still alive, also when no room could be
  // made.
  TScopeExit post([&] { PcbServerPostProcess(server); });
  auto room = NewRule<IPCB_ConfinementConstraint>(server, eRule_ConfinementConstraint);
  if (!room)
    return;
  room->SetState_Name(aName);
  room->SetState_Kind(aConfineIn ? eConfineIn : eConfineOut);
  room->SetState_V7Layer(aLayer);
  // The name is read back from the room, so the scope holds what the host stored. A room R1 gets
  // "TouchesRoom(R1)".
  room->SetState_Scope1Expression("TouchesRoom(" + room->GetState_Name() + ")");
  // The caller's own list is shifted and stays absolute afterwards.
  aList.AddOffsetToList(aBoard->GetState_XOrigin(), aBoard->GetState_YOrigin());
  // The outline is written before the room is added, so the board receives it already filled in.
  // This step needs the absolute coordinates made by the shift above.
  SetRoomOutline(room, aList);
  AddRuleToBoard(aBoard, room);
  aRoom = room;
}

// Works in two stages: the list is first turned into a separate vertex array, and then that array
// is written to the room. Each false return comes before the first write, so a failed call leaves
// the room's old outline in place, although aList may already have been rebuilt.
bool SetRoomOutline(const std::shared_ptr<IPCB_Rule>& aRoom, TBoardOutlineObjectList& aList)
{
  auto room = std::dynamic_pointer_cast<IPCB_ConfinementConstraint>(aRoom);
  if (!room)
    return false;
  // The list is both input and output here, so the caller's elements are replaced by the chained
  // loops.
  if (!aList.MakeListWithTolerance(aList, cRoomChainToleranceInHostUnits,
                                   cRoomCloseToleranceInHostUnits))
    return false;
  // Circles are stroked too: a room has line vertices only.
  if (aList.ContainsArcs() || HasCircles(aList))
    aList.StrokeArcsWithSweepAngle(cRoomChainToleranceInHostUnits, cRoomStrokeSweepInDegrees);

  // Only lines and arcs give a vertex (their end point); other kinds have none to give.
  std::vector<TPolySegment> vertices;
  // End points are enough because each element of a closed chain starts where the one before it
  // ended. A square of four lines gives four vertices.
  for (const auto& element : aList)
  {
    if (!element || (element->Element != etLine && element->Element != etArc))
      continue;
    TPolySegment segment;
    segment.Kind = ePolySegmentLine;
    segment.vx = ToHostCoord(element->X2);
    segment.vy = ToHostCoord(element->Y2);
    vertices.push_back(segment);
  }
  if (vertices.empty())
    return false;

  // The count covers the real vertices and leaves out the closing record. It has to be set before
  // the closing step, which uses it as an index.
  room->SetState_PointCount(static_cast<int>(vertices.size()));
  for (size_t i = 0; i < vertices.size(); ++i)
    room->SetState_Segments(static_cast<int>(i), vertices[i]);
  const TPolySegment first = room->GetState_Segments(0);
  TPolySegment closing;
  closing.Kind = ePolySegmentLine;
  closing.vx = first.vx;
  closing.vy = first.vy;
  // The closing record goes one place past the last vertex: with 4 vertices at 0 to 3, index 4
  // repeats the point of index 0.
  room->SetState_Segments(room->GetState_PointCount(), closing);
  return true;
}

void CreateHeightRuleForRoom(const std::shared_ptr<IPCB_Board>& aBoard,
                             const std::string& aRuleName, const std::shared_ptr<IPCB_Rule>& aRoom,
                             int aHeight, std::shared_ptr<IPCB_Rule>& aRule)
{
  aRule = nullptr;
  if (!aBoard || !aRoom)
    return;
  auto server = PcbServerPreProcess();
  TScopeExit post([&] { PcbServerPostProcess(server); });
  auto rule = NewRule<IPCB_MaxMinHeightConstraint>(server, eRule_MaxMinHeight);
  if (!rule)
    return;
  rule->SetState_Name(aRuleName);
  rule->SetState_MaxHeight(aHeight);
  rule->SetState_PreferedHeight(aHeight);
  rule->SetState_MinHeight(0);
  // Any layer other than the bottom signal layer counts as top.
  const std::string layerText = aRoom->GetState_V7Layer() == SignalLayerV7(cBottomSignalNumber)
                                    ? "Bottom Layer"
                                    : "Top Layer";
  // For a top room R1 this gives "OnLayer('Top Layer') and TouchesRoom(R1)". The room call must
  // stay last, because FindRoomOfHeightRule takes everything after its bracket up to the final
  // character as the room name.
  rule->SetState_Scope1Expression("OnLayer('" + layerText + "')" + " and " + "TouchesRoom(" +
                                  aRoom->GetState_Name() + ")");
  AddRuleToBoard(aBoard, rule);
  aRule = rule;
}

bool UpdateHeightRuleValue(const std::shared_ptr<IPCB_Rule>& aRule, double aHeight)
{
  auto server = PcbServerPreProcess();
  TScopeExit post([&] { PcbServerPostProcess(server); });
  SendBeginModify(aRule);
  // Scope exits run in reverse order, so the end of the modification is sent before the server
  // bracket closes. A rule of another kind also gets this begin and end pair before false is
  // returned.
  TScopeExit endModify([&] { SendEndModify(aRule); });
  auto rule = std::dynamic_pointer_cast<IPCB_MaxMinHeightConstraint>(aRule);
  if (!rule)
    return false;
  // With a preferred height of 300, a new maximum of 200 lowers the preferred one to 200, while a
  // maximum of 400 leaves it at 300. The test below reads the stored maximum, so it compares
  // rounded values.
  rule->SetState_MaxHeight(ToHostCoord(aHeight));
  // The preferred height the user chose stays while the new maximum allows it.
  if (rule->GetState_PreferedHeight() > rule->GetState_MaxHeight())
    rule->SetState_PreferedHeight(rule->GetState_MaxHeight());
  return true;
}

void CreateDiffPairRule(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aName,
                        std::shared_ptr<IPCB_Rule>& aRule)
{
  aRule = nullptr;
  if (!aBoard)
    return;
  auto server = PcbServerPreProcess();
  TScopeExit post([&] { PcbServerPostProcess(server); });
  // The general rule interface is enough, as just the name is set; other properties stay as the
  // factory made them.
  auto rule = NewRule<IPCB_Rule>(server, eRule_DifferentialPairsRouting);
  if (!rule)
    return;
  rule->SetState_Name(aName);
  AddRuleToBoard(aBoard, rule);
  aRule = rule;
}

void CreateOutliningClearanceRule(const std::shared_ptr<IPCB_Board>& aBoard,
                                  std::shared_ptr<IPCB_Rule>& aRule)
{
  aRule = nullptr;
  if (!aBoard)
    return;
  auto server = PcbServerPreProcess();
  TScopeExit post([&] { PcbServerPostProcess(server); });
  auto rule = NewRule<IPCB_ClearanceConstraint>(server, eRule_Clearance);
  if (!rule)
    return;
  // "All" on both sides pairs any object with any other; the net scope and layer kind below then
  // narrow this to different nets on the same layer.
  rule->SetState_Scope1Expression("All");
  rule->SetState_Scope2Expression("All");
  rule->SetState_NetScope(eNetScope_DifferentNetsOnly);
  rule->SetState_LayerKind(eRuleLayerKind_SameLayer);
  rule->SetState_Name(cOutliningClearanceRuleName);
  rule->SetState_Comment(cOutliningClearanceRuleComment);
  rule->SetState_Gap(cOutliningClearanceGapInHostUnits);
  AddRuleToBoard(aBoard, rule);
  aRule = rule;
}

bool RemoveAllRules(const std::shared_ptr<IPCB_Board>& aBoard)
{
  if (!aBoard)
    return false;
  TInterfaceList rules;
  GetBoardObjects(aBoard, rules, cRuleSet, TV6_LayerSet::AllLayers());
  if (rules.Count() > 0)
    DeletePrimitivesFromBoard(aBoard, rules);
  // The result comes from asking the board again, not from the deletion call. A board that had no
  // rules skips the deletion and gives true.
  GetBoardObjects(aBoard, rules, cRuleSet, TV6_LayerSet::AllLayers());
  return rules.Count() == 0;
}

void RoomOutlineToList(const std::shared_ptr<IPCB_Board>& aBoard,
                       const std::shared_ptr<IPCB_Rule>& aRoom, TBoardOutlineObjectList& aList)
{
  auto room = std::dynamic_pointer_cast<IPCB_ConfinementConstraint>(aRoom);
  if (!aBoard || !room)
    return;
  aList.ListName = room->GetState_Name();
  const int count = room->GetState_PointCount();
  for (int i = 0; i < count; ++i)
  {
    const TPolySegment from = room->GetState_Segments(i);
    const TPolySegment to = room->GetState_Segments(i + 1 == count ? 0 : i + 1);
    aList.AddLine(from.vx, from.vy, to.vx, to.vy);
  }
  // The whole list moves, elements the caller put there before included.
  aList.AddOffsetToList(-aBoard->GetState_XOrigin(), -aBoard->GetState_YOrigin());
}
