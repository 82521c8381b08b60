// Height rules and component heights written back into the PCB: the room and rule made, their
// scope and heights, where the room lies, the update of a rule and its room, and the heights of the
// components in their modify pairs inside one batch.
#include "platform/host/sim/SimPcbRules.h"
#include "tests/board3d/PlacementFixture.h"

#include <set>

namespace
{

// A test calls one rule or height operation on Data, then reads the outcome from the objects on
// Board and from the request's status report. Both are made anew for each test, so a rule's index
// and the number of report lines depend only on that test's own calls.
class HeightRulesTest : public PlacementTest
{
protected:
  void SetUp() override
  {
    PlacementTest::SetUp();
    Board = Sim.addBoard("C:\\Job\\Main.PcbDoc", 10000000, 20000000);
    Data = Request();
  }
  // Filters the board's objects by dynamic cast and keeps the board's order, so at(0) or [1] means
  // the first or second such rule there.
  template <class T>
  std::vector<std::shared_ptr<T>> RulesOf() const
  {
    std::vector<std::shared_ptr<T>> rules;
    for (const auto& object : Board->Objects())
      if (auto rule = std::dynamic_pointer_cast<T>(object))
        rules.push_back(rule);
    return rules;
  }
  /// A 1000 by 2000 rectangle with its corner at (x, y), absolute.
  static TBoardOutlineObjectList Rectangle(double x, double y)
  {
    // Each line starts where the one before it ended and the fourth returns to (x, y), so the list
    // is closed.
    TBoardOutlineObjectList list;
    list.AddLine(x, y, x + 1000, y);
    list.AddLine(x + 1000, y, x + 1000, y + 2000);
    list.AddLine(x + 1000, y + 2000, x, y + 2000);
    list.AddLine(x, y + 2000, x, y);
    return list;
  }
  // Takes only the vertex of each segment, in order; comparing two results says nothing about the
  // other segment fields.
  static std::vector<std::pair<TCoord, TCoord>> Points(const TSimRoomRule& aRoom)
  {
    std::vector<std::pair<TCoord, TCoord>> points;
    for (const auto& segment : aRoom.Segments)
      points.emplace_back(segment.vx, segment.vy);
    return points;
  }
  std::vector<std::string> Status() const { return Lines(*Data->FStatusReportList); }

  std::shared_ptr<TSimBoard> Board;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
};

TEST_F(HeightRulesTest, CreatesABottomRoomAndItsRuleWithRoundedHeights)
{
  auto list = Rectangle(10000000, 20000000);
  // 12345.5 lies halfway between two integers and ends up as 12346, the even one. The later tests
  // follow the same pattern: 2500.5 gives 2500 and 2501.5 gives 2502.
  Data->CreateHeightRule(list, "H1", "RoomDefForH1", true, BottomLayerV7(), 12345.5);
  const auto rooms = RulesOf<TSimRoomRule>();
  const auto heights = RulesOf<TSimHeightRule>();
  ASSERT_EQ(rooms.size(), 1u);
  ASSERT_EQ(heights.size(), 1u);
  EXPECT_EQ(rooms[0]->Name, "RoomDefForH1");
  EXPECT_EQ(rooms[0]->Style, eConfineIn);
  EXPECT_EQ(rooms[0]->GetState_V7Layer(), BottomLayerV7());
  EXPECT_EQ(rooms[0]->Scope1, "TouchesRoom(RoomDefForH1)");
  EXPECT_EQ(heights[0]->Name, "H1");
  EXPECT_EQ(heights[0]->Scope1, "OnLayer('Bottom Layer') and TouchesRoom(RoomDefForH1)");
  EXPECT_EQ(heights[0]->MaxHeight, 12346);
  // A new rule prefers its maximum height and starts from 0; an update leaves the minimum alone.
  EXPECT_EQ(heights[0]->PreferedHeight, 12346);
  EXPECT_EQ(heights[0]->MinHeight, 0);
  EXPECT_EQ(Status(), (std::vector<std::string>{"Added Height Rule : H1"}));

  // A top keep-out room, and an empty list that makes nothing.
  auto top = Rectangle(10000000, 20000000);
  Data->CreateHeightRule(top, "H2", "RoomDefForH2", false, TopLayerV7(), 100);
  TBoardOutlineObjectList empty;
  Data->CreateHeightRule(empty, "H3", "RoomDefForH3", true, TopLayerV7(), 100);
  ASSERT_EQ(RulesOf<TSimHeightRule>().size(), 2u);
  EXPECT_EQ(RulesOf<TSimRoomRule>()[1]->Style, eConfineOut);
  EXPECT_EQ(RulesOf<TSimHeightRule>()[1]->Scope1,
            "OnLayer('Top Layer') and TouchesRoom(RoomDefForH2)");
  // One line each for H1 and H2: the empty list adds no report line either.
  EXPECT_EQ(Status().size(), 2u);
}

TEST_F(HeightRulesTest, ACreatedRoomLiesOnTheListAndWhereAnUpdatePutsIt)
{
  auto list = Rectangle(10000000, 20000000);
  Data->CreateHeightRule(list, "H1", "RoomDefForH1", true, TopLayerV7(), 5000);
  const auto room = RulesOf<TSimRoomRule>().at(0);
  const auto created = Points(*room);
  ASSERT_FALSE(created.empty());
  using TPoint = std::pair<TCoord, TCoord>;
  // Comparing sets leaves out the starting corner, the direction and repeated points, so only the
  // four corners count here.
  EXPECT_EQ(
      std::set<TPoint>(created.begin(), created.end()),
      (std::set<TPoint>{
          {10000000, 20000000}, {10001000, 20000000}, {10001000, 20002000}, {10000000, 20002000}}));
  // The closing vertex is stored explicitly, equal to the first.
  EXPECT_EQ(created.front(), created.back());

  // With the old segments gone, the points compared below can only come from the update. The
  // rule's scope has just TouchesRoom(RoomDefForH1), and the room must be found through that.
  room->Segments.clear();
  auto again = Rectangle(10000000, 20000000);
  Data->UpdateHeightRule(RulesOf<TSimHeightRule>().at(0), again, true, TopLayerV7(), 5000);
  EXPECT_EQ(Points(*room), created);
}

TEST_F(HeightRulesTest, UpdatesHeightsAndTheRoomNamedAfterWithinRoom)
{
  // R1 comes first in the scope, yet R2 must be the room changed, because withinroom takes
  // precedence over TouchesRoom. The lower-case spelling has to match as well.
  auto room = addRoom(*Board, "R2", {{0, 0}, {10, 0}, {10, 10}});
  addRoom(*Board, "R1", {{0, 0}, {10, 0}, {10, 10}});
  auto rule = addHeightRule(*Board, "H1", "TouchesRoom(R1) or withinroom(R2)", 100);
  rule->MinHeight = 7;
  auto list = Rectangle(10000000, 20000000);
  Data->UpdateHeightRule(rule, list, false, BottomLayerV7(), 2500.5);
  EXPECT_EQ(rule->MaxHeight, 2500);
  // The preferred height the rule had lies below the new maximum: it stays.
  EXPECT_EQ(rule->PreferedHeight, 100);
  EXPECT_EQ(rule->MinHeight, 7);
  EXPECT_EQ(room->Style, eConfineOut);
  EXPECT_EQ(room->GetState_V7Layer(), BottomLayerV7());
  EXPECT_EQ(room->PointCount, 4);
  EXPECT_EQ(room->BoundingRectangle().left, 10000000);
  EXPECT_EQ(Status(), (std::vector<std::string>{"H1 : Max and Preferrred height values updated",
                                                "R2 : room updated : R2"}));

  // A rule whose scope names no room gets its heights and nothing more.
  auto lone = addHeightRule(*Board, "H2", "All", 100);
  Data->UpdateHeightRule(lone, list, true, TopLayerV7(), 300);
  EXPECT_EQ(lone->MaxHeight, 300);
  // Two lines came from the first update, and this one adds only its heights line.
  EXPECT_EQ(Status().size(), 3u);
}

TEST_F(HeightRulesTest, WritesEachHeightInItsModifyPairInOneBatch)
{
  auto r1 = Board->addComponent("R1", "0603", 0, 0);
  auto r2 = Board->addComponent("R2", "0603", 0, 0);
  const auto add =
      [&](const std::string& aDes, const std::shared_ptr<TSimComponent>& aComp, double aHeight)
  {
    auto record =
        TIdfPartPlacementObject::Create<TPartPlacementObject>(aDes, "0603", "", 0, 0, 0, true);
    record->fComp = aComp;
    record->FHeight = aHeight;
    Data->FPartPlacementList->Add(record);
  };
  add("R1", r1, 1500.5);
  // A record without a component sits between two that have one: it must be passed over without
  // ending the loop, or R2 would keep its old height.
  add("X1", nullptr, 9);
  add("R2", r2, 2501.5);
  Data->UpdateComponentHeightsFromPlaceList();
  EXPECT_EQ(r1->Height, 1500);
  EXPECT_EQ(r2->Height, 2502);
  std::vector<std::string> messages;
  for (const auto& event : Sim.Log().OfKind("board-message"))
    messages.push_back(event.Fields[1]);
  // 1 opens a component's modify pair and 3 closes it. Two full pairs in sequence show that R1 is
  // closed before R2 is opened and that X1 sends no message.
  EXPECT_EQ(messages, (std::vector<std::string>{"1", "3", "1", "3"}));
  EXPECT_EQ(Sim.Log().Count("pcb-preprocess"), 1);
  EXPECT_EQ(Sim.Log().Count("pcb-postprocess"), 1);

  // The second begin-modify fails: the batch is closed and the progress run ended all the same.
  Sim.Script().FailOn("IPCB_Board.DispatchMessage", 3);
  EXPECT_ANY_THROW(Data->UpdateComponentHeightsFromPlaceList());
  EXPECT_EQ(Sim.Log().Count("pcb-preprocess"), 2);
  // The log keeps counting over both runs: one batch from the first and one from the run that
  // fails. A batch left open would show as 2 against 1.
  EXPECT_EQ(Sim.Log().Count("pcb-postprocess"), 2);
  EXPECT_EQ(Sim.Log().Count("progress-start"), Sim.Log().Count("progress-end"));
}

} // namespace
