// Design rules of the substitute PCB editor.
#include <gtest/gtest.h>

#include "platform/host/sim/SimPcbRules.h"

namespace {

struct TViewRow {
  const char* Name;
  TRuleKind Kind;
};

class RuleViewTest : public ::testing::TestWithParam<TViewRow> {};

TEST_P(RuleViewTest, OnlyTheRulesOwnViewIsThere) {
  std::shared_ptr<IPCB_Rule> rule = NewSimRule(GetParam().Kind);
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->GetState_RuleKind(), GetParam().Kind);
  EXPECT_EQ(rule->GetState_ObjectId(), eRuleObject);
  const TRuleKind kind = GetParam().Kind;
  EXPECT_EQ(!!std::dynamic_pointer_cast<IPCB_ConfinementConstraint>(rule), kind == eRule_ConfinementConstraint);
  EXPECT_EQ(!!std::dynamic_pointer_cast<IPCB_MaxMinHeightConstraint>(rule), kind == eRule_MaxMinHeight);
  EXPECT_EQ(!!std::dynamic_pointer_cast<IPCB_ClearanceConstraint>(rule), kind == eRule_Clearance);
  EXPECT_EQ(!!std::dynamic_pointer_cast<IPCB_DifferentialPairsRoutingRule>(rule), kind == eRule_DifferentialPairsRouting);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RuleViewTest,
                         ::testing::Values(TViewRow{"Clearance", eRule_Clearance},
                                           TViewRow{"Room", eRule_ConfinementConstraint},
                                           TViewRow{"Height", eRule_MaxMinHeight},
                                           TViewRow{"DiffPair", eRule_DifferentialPairsRouting},
                                           TViewRow{"Other", static_cast<TRuleKind>(7)}),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST(PcbRulesTest, RoomOutlineKeepsSegmentsZeroToN) {
  TSimRoomRule room;
  room.SetState_PointCount(4);
  room.SetState_Segments(0, {ePolySegmentLine, 0, 0});
  room.SetState_Segments(2, {ePolySegmentLine, 100, 50});
  room.SetState_Segments(4, {ePolySegmentLine, 0, 0});
  room.SetState_Segments(5, {ePolySegmentLine, 999, 999});  // beyond n: ignored
  EXPECT_EQ(room.GetState_Segments(2).vx, 100);
  EXPECT_EQ(room.GetState_Segments(5), TPolySegment{});
  EXPECT_EQ(room.BoundingRectangle(), (TCoordRect{0, 0, 100, 50}));
  room.SetState_PointCount(2);
  EXPECT_EQ(room.GetState_Segments(0), (TPolySegment{ePolySegmentLine, 0, 0}));
  EXPECT_EQ(room.GetState_PointCount(), 2);
}

}  // namespace
