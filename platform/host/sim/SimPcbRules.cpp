// The substitute PCB editor's design rules.
#include "platform/host/sim/SimPcbRules.h"

#include "platform/host/sim/SimPcbBoard.h"
#include "platform/host/sim/SimPcbRegions.h"

#include <algorithm>

// Builds design rules as board primitives and picks the class that fits each rule kind. Room rules
// also carry an outline, handled by the same segment helpers as polygon outlines, and differential
// pair rules keep gaps per layer with a common fallback. The builders fill in a rule completely
// before adding it to the board.
TSimRule::TSimRule(TRuleKind aKind) : TSimPrimitive(eRuleObject, {}), RuleKind(aKind)
{
  Layer = 0;
}

TSimRoomRule::TSimRoomRule() : TSimRule(eRule_ConfinementConstraint)
{
  // Replaces the 0 that the base constructor has just set.
  Layer = TopLayerV7();
}

TCoordRect TSimRoomRule::BoundingRectangle()
{
  TCoordRect rect{};
  bool any = false;
  // The count leaves out the closing record; a room without points gives an all-zero rectangle.
  AddSegmentsToRect(Segments, PointCount, rect, any);
  return rect;
}

void TSimRoomRule::SetState_PointCount(int aCount)
{
  PointCount = std::max(aCount, 0);
  // The extra record closes the outline, so 4 points need 5 records.
  Segments.resize(static_cast<size_t>(PointCount) + 1);
  Changed();
}

TPolySegment TSimRoomRule::GetState_Segments(int aIndex)
{
  return aIndex >= 0 && aIndex < static_cast<int>(Segments.size()) ? Segments[aIndex]
                                                                   : TPolySegment{};
}

void TSimRoomRule::SetState_Segments(int aIndex, const TPolySegment& aSegment)
{
  if (aIndex < 0 || aIndex >= static_cast<int>(Segments.size()))
    return;
  Segments[aIndex] = aSegment;
  Changed();
}

void TSimRoomRule::MoveBy(TCoord aDx, TCoord aDy)
{
  // Moves the closing record too, keeping it on the first vertex.
  MoveSegments(Segments, aDx, aDy);
  Changed();
}

void TSimRoomRule::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  RotateSegments(Segments, aX, aY, aAngle);
  Changed();
}

TSimDiffPairGaps TSimDiffPairRule::GapsOn(TV7_Layer aLayer) const
{
  auto it = LayerGaps.find(aLayer);
  // A layer without its own entry uses MaxGap for all three gaps.
  return it != LayerGaps.end() ? it->second : TSimDiffPairGaps{MaxGap, MaxGap, MaxGap};
}

void TSimDiffPairRule::SetState_PreferedGap(TV7_Layer aLayer, TCoord aValue)
{
  // Starts from the gaps in force, so the first write on a layer also fixes the other two. With
  // MaxGap 10, setting a preferred gap of 6 stores 10 for the others, and a later change of MaxGap
  // no longer reaches that layer.
  TSimDiffPairGaps gaps = GapsOn(aLayer);
  gaps.PreferedGap = aValue;
  LayerGaps[aLayer] = gaps;
  Edited();
}

std::shared_ptr<TSimRule> NewSimRule(TRuleKind aKind)
{
  // A kind with its own class needs a case here; otherwise it becomes a plain TSimRule that only
  // carries the kind.
  switch (aKind)
  {
  case eRule_ConfinementConstraint:
    return std::make_shared<TSimRoomRule>();
  case eRule_MaxMinHeight:
    return std::make_shared<TSimHeightRule>();
  case eRule_Clearance:
    return std::make_shared<TSimClearanceRule>();
  case eRule_DifferentialPairsRouting:
    return std::make_shared<TSimDiffPairRule>();
  default:
    return std::make_shared<TSimRule>(aKind);
  }
}

std::shared_ptr<TSimRoomRule> addRoom(TSimBoard& aBoard, const std::string& aName,
                                      const std::vector<TLocation>& aVertices, TV7_Layer aLayer,
                                      TConfinementStyle aStyle)
{
  auto room = std::make_shared<TSimRoomRule>();
  room->Name = aName;
  room->Layer = aLayer;
  room->Style = aStyle;
  // Built from the name once: a room called A gets TouchesRoom(A), and renaming it later leaves
  // this text alone.
  room->Scope1 = "TouchesRoom(" + aName + ")";
  room->PointCount = static_cast<int>(aVertices.size());
  for (const auto& vertex : aVertices)
    room->Segments.push_back({ePolySegmentLine, vertex.X, vertex.Y});
  TPolySegment closing;
  if (!aVertices.empty())
    closing.vx = aVertices.front().X, closing.vy = aVertices.front().Y;
  room->Segments.push_back(closing);
  aBoard.AddPCBObject(room);
  return room;
}

std::shared_ptr<TSimHeightRule> addHeightRule(TSimBoard& aBoard, const std::string& aName,
                                              const std::string& aScope, TCoord aMaxHeight)
{
  auto rule = std::make_shared<TSimHeightRule>();
  rule->Name = aName;
  rule->Scope1 = aScope;
  rule->MaxHeight = rule->PreferedHeight = aMaxHeight;
  aBoard.AddPCBObject(rule);
  return rule;
}

std::shared_ptr<TSimRule> addRule(TSimBoard& aBoard, TRuleKind aKind, const std::string& aName)
{
  // A room made this way starts without an outline, unlike one from addRoom.
  auto rule = NewSimRule(aKind);
  rule->Name = aName;
  aBoard.AddPCBObject(rule);
  return rule;
}
