// Design rules of the substitute PCB editor.
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimPcbRules.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

namespace
{

// One rule kind for the parameterized test below. Name becomes part of the generated test's name,
// so it must be unique and hold letters, digits or underscores.
struct TViewRow
{
  const char* Name;
  TRuleKind Kind;
};

class RuleViewTest : public ::testing::TestWithParam<TViewRow>
{
};

// A cast to a constraint interface must succeed for the matching kind and fail for the others.
// Code that recognizes a rule by its cast would otherwise mistake one kind for another. The row
// with kind 7 must fail the four casts.
TEST_P(RuleViewTest, OnlyTheRulesOwnViewIsThere)
{
  std::shared_ptr<IPCB_Rule> rule = NewSimRule(GetParam().Kind);
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->GetState_RuleKind(), GetParam().Kind);
  EXPECT_EQ(rule->GetState_ObjectId(), eRuleObject);
  const TRuleKind kind = GetParam().Kind;
  // The double negation turns the pointer into a bool, so that it can be compared with the result
  // of the kind check.
  EXPECT_EQ(!!std::dynamic_pointer_cast<IPCB_ConfinementConstraint>(rule),
            kind == eRule_ConfinementConstraint);
  EXPECT_EQ(!!std::dynamic_pointer_cast<IPCB_MaxMinHeightConstraint>(rule),
            kind == eRule_MaxMinHeight);
  EXPECT_EQ(!!std::dynamic_pointer_cast<IPCB_ClearanceConstraint>(rule), kind == eRule_Clearance);
  EXPECT_EQ(!!std::dynamic_pointer_cast<IPCB_DifferentialPairsRoutingRule>(rule),
            kind == eRule_DifferentialPairsRouting);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RuleViewTest,
                         ::testing::Values(TViewRow{"Clearance", eRule_Clearance},
                                           TViewRow{"Room", eRule_ConfinementConstraint},
                                           TViewRow{"Height", eRule_MaxMinHeight},
                                           TViewRow{"DiffPair", eRule_DifferentialPairsRouting},
                                           TViewRow{"Other", static_cast<TRuleKind>(7)}),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// A point count of n gives n + 1 usable segments: with 4 points, index 4 is stored and index 5 is
// ignored. Reading past the end returns a default segment and not an error.
TEST(PcbRulesTest, RoomOutlineKeepsSegmentsZeroToN)
{
  TSimRoomRule room;
  room.SetState_PointCount(4);
  room.SetState_Segments(0, {ePolySegmentLine, 0, 0});
  room.SetState_Segments(2, {ePolySegmentLine, 100, 50});
  room.SetState_Segments(4, {ePolySegmentLine, 0, 0});
  room.SetState_Segments(5, {ePolySegmentLine, 999, 999}); // beyond n: ignored
  EXPECT_EQ(room.GetState_Segments(2).vx, 100);
  EXPECT_EQ(room.GetState_Segments(5), TPolySegment{});
  // The bounds come from the vertices (0, 0) and (100, 50); the ignored segment at 999 must not
  // widen them.
  EXPECT_EQ(room.BoundingRectangle(), (TCoordRect{0, 0, 100, 50}));
  room.SetState_PointCount(2);
  EXPECT_EQ(room.GetState_Segments(0), (TPolySegment{ePolySegmentLine, 0, 0}));
  EXPECT_EQ(room.GetState_PointCount(), 2);
}

class PcbRuleFactoryTest : public THostSimTest
{
protected:
  // A room and a height rule are added to this board in the iterator test; the factory test makes
  // its rules without placing them on it.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Designs\\Main.PcbDoc");
};

TEST_F(PcbRuleFactoryTest, FactoryMakesTheFourKinds)
{
  auto editor = GetPCBEditor();
  EXPECT_TRUE(
      std::dynamic_pointer_cast<IPCB_ClearanceConstraint>(editor->PCBRuleFactory(eRule_Clearance)));
  EXPECT_TRUE(std::dynamic_pointer_cast<IPCB_ConfinementConstraint>(
      editor->PCBRuleFactory(eRule_ConfinementConstraint)));
  EXPECT_TRUE(std::dynamic_pointer_cast<IPCB_MaxMinHeightConstraint>(
      editor->PCBRuleFactory(eRule_MaxMinHeight)));
  EXPECT_TRUE(std::dynamic_pointer_cast<IPCB_DifferentialPairsRoutingRule>(
      editor->PCBRuleFactory(eRule_DifferentialPairsRouting)));
  auto rule = editor->PCBRuleFactory(eRule_MaxMinHeight);
  // A new rule has no board yet and starts with a first scope that covers everything.
  EXPECT_FALSE(rule->GetBoard());
  EXPECT_EQ(rule->GetState_Scope1Expression(), "All");
  // The loaded script line makes one factory call return nothing. The two calls after it show that
  // it is used up by the first and that the second works normally.
  Sim.Script().Load("IPCB_ServerInterface.PCBRuleFactory = empty\n");
  EXPECT_FALSE(editor->PCBRuleFactory(eRule_Clearance));
  EXPECT_TRUE(editor->PCBRuleFactory(eRule_Clearance));
}

TEST_F(PcbRuleFactoryTest, BoardIteratorYieldsRulesWhateverItsLayerSet)
{
  addRoom(*Board, "R1", {{0, 0}, {10, 0}, {10, 10}}, BottomLayerV7());
  addHeightRule(*Board, "H1", "All", 250);
  Board->addTrack(0, 0, 10, 10, 1, TopLayerV7());
  // Rules are not bound to a layer when iterating: the room on the bottom layer and the height
  // rule both come back even for an empty layer set. The track is kept out by the kind filter.
  for (const auto& layers :
       {TV6_LayerSet::AllLayers(), TV6_LayerSet{eV6_MultiLayer}, TV6_LayerSet{}})
  {
    auto iterator = Board->NewBoardIterator();
    iterator->AddFilter_ObjectSet(TObjectSet{eRuleObject});
    iterator->AddFilter_LayerSet(layers);
    int rules = 0;
    for (auto object = iterator->FirstPCBObject(); object; object = iterator->NextPCBObject())
    {
      EXPECT_TRUE(std::dynamic_pointer_cast<IPCB_Rule>(object));
      ++rules;
    }
    Board->FreeBoardIterator(iterator);
    EXPECT_EQ(rules, 2);
  }
}

} // namespace

namespace
{

TEST(DiffPairRuleTest, GapsPerLayerFallBackToTheRuleGapAndSaveWithTheBoard)
{
  // Gaps in the file are in mils, and one mil is 10,000 internal units: minGap 4 reads as 40000
  // and the rule's own maxGap 12 as 120000.
  auto read = ReadBoardJson(
      R"({"format": "vedidi-board", "units": "mil", "objects": [
  {"kind": "rule", "ruleKind": "diffPair", "name": "DP1", "maxGap": 12,
   "layers": [{"layer": "Top", "minGap": 4, "maxGap": 9}]}]})",
      "pairs.json", nullptr);
  ASSERT_TRUE(read.Board) << read.Error;
  auto rule = std::dynamic_pointer_cast<TSimDiffPairRule>(read.Board->Objects().at(0));
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->GetState_MinGap(TopLayerV7()), 40000);
  EXPECT_EQ(rule->GetState_MaxGap(TopLayerV7()), 90000);
  // The Top entry gives no preferred gap, so this value falls back to the rule's 12 mil. Mid 1 has
  // no entry at all and takes the rule's gap for both limits.
  EXPECT_EQ(rule->GapsOn(TopLayerV7()).PreferedGap, 120000);
  EXPECT_EQ(rule->GetState_MinGap(MidLayerV7(1)), 120000);
  EXPECT_EQ(rule->GetState_MaxGap(MidLayerV7(1)), 120000);
  EXPECT_EQ(rule->GetState_MaxGap(), 120000);

  // Setting one gap on a layer without an entry must create a complete one: the other two gaps are
  // filled with the rule's 120000, not left at 0.
  rule->SetState_PreferedGap(BottomLayerV7(), 60000);
  EXPECT_EQ(rule->GapsOn(BottomLayerV7()), (TSimDiffPairGaps{120000, 120000, 60000}));
  // Writing the board and reading it back must keep the gaps of each layer, including the entry
  // just made for the bottom layer.
  auto again = ReadBoardJson(WriteBoardJson(*read.Board), "again.json", nullptr);
  ASSERT_TRUE(again.Board) << again.Error;
  auto copy = std::dynamic_pointer_cast<TSimDiffPairRule>(again.Board->Objects().at(0));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->LayerGaps, rule->LayerGaps);

  // Layer names match without regard to case, so "Top" and "top" are the same layer listed twice.
  // The read gives no board, and the error names the path of the second entry, layers[1].
  auto bad = ReadBoardJson(
      R"({"format": "vedidi-board", "units": "mil", "objects": [{"kind": "rule",
  "ruleKind": "diffPair", "layers": [{"layer": "Top"}, {"layer": "top", "minGap": 1}]}]})",
      "bad.json", nullptr);
  EXPECT_FALSE(bad.Board);
  EXPECT_NE(bad.Error.find("$.objects[0].layers[1].layer: layer listed twice"), std::string::npos)
      << bad.Error;
}

} // namespace
