// Tests of the design-rule helpers: rule names and lookup, room and height-rule scopes, the
// height-rule scope list, the rules the system makes, room outlines both ways, and rule removal.
#include "pcbaccess/RuleUtils_Pcb.h"
#include "platform/host/sim/SimPcbRules.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

namespace
{

// These tests run the design-rule helpers against a simulated board whose origin lies off zero.
// Rules are put on the board either by the simulator's add functions or by the helper under test,
// and then read back through the rule objects, the list of rule names or the event log. GoogleTest
// builds a new fixture for each test, so rules, messages and edit brackets counted in one test
// come from that test alone. Name stripping and scope parsing work on plain text and need no
// board.
class RuleUtilsTest : public THostSimTest
{
protected:
  // The origin is (1000, 2000), with different x and y, so an outline left unshifted or shifted by
  // the wrong axis gives other numbers.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Rules.PcbDoc", 1000, 2000);

  std::vector<std::string> RuleNames()
  {
    // The helper fills a string list; the copy into a vector lets gtest compare and print the
    // names, in board order.
    TStringList names;
    GetRuleNames(Board, names);
    return {names.begin(), names.end()};
  }
  /// The board messages as "<id>:<kind of source>".
  std::vector<std::string> Messages()
  {
    std::vector<std::string> ids;
    // Just the second logged field is kept, so tests compare bare message ids: 2 for a newly
    // registered rule, 1 and 3 around a modification.
    for (const auto& event : Sim.Log().OfKind("board-message"))
      ids.push_back(event.Fields[1]);
    return ids;
  }
  // Four lines, each starting where the one before ends and the last returning to (0, 0). Record i
  // therefore ends at corner i + 1, and the coordinates carry no board origin.
  static TBoardOutlineObjectList Square(double aSide)
  {
    TBoardOutlineObjectList list;
    list.AddLine(0, 0, aSide, 0);
    list.AddLine(aSide, 0, aSide, aSide);
    list.AddLine(aSide, aSide, 0, aSide);
    list.AddLine(0, aSide, 0, 0);
    return list;
  }
};

TEST(RuleNameTest, StripsOneQuoteAtEachEnd)
{
  // A lone quote is both first and last character and must be taken off once, leaving an empty
  // text. Doubled quotes lose one per end, so ''x'' still has a pair around x.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"'Room 1'", "Room 1"}, {"Room 1'", "Room 1"}, {"'Room 1", "Room 1"}, {"'", ""}, {"", ""},
      {"''x''", "'x'"},       {"Room", "Room"}};
  for (const auto& [name, stripped] : cases)
  {
    SCOPED_TRACE(name);
    EXPECT_EQ(StripRuleNameQuotes(name), stripped);
  }
}

TEST_F(RuleUtilsTest, FindsRuleByKindAndNameIgnoringCaseAndQuotes)
{
  // The room has the same name as the height rule and is added first, so a lookup that ignored the
  // kind would return the room.
  addRoom(*Board, "Height1", {{0, 0}, {10, 0}, {10, 10}});
  auto height = addHeightRule(*Board, "Height1", "All", 100);
  auto quoted = addHeightRule(*Board, "'Quoted'", "All", 100);
  // One pair of quotes is stripped from the name asked for, not from the rule's own name. So
  // Quoted does not match the rule named 'Quoted', while ''quoted'' loses its outer pair and
  // matches it without regard to case.
  const std::vector<std::tuple<std::string, std::shared_ptr<IPCB_Rule>>> cases = {
      {"Height1", height}, {"'height1'", height},  {"HEIGHT1'", height},
      {"Quoted", nullptr}, {"''quoted''", quoted}, {"Other", nullptr}};
  for (const auto& [name, expected] : cases)
  {
    SCOPED_TRACE(name);
    // Starts as a real rule, so a miss passes only if the lookup writes null to it.
    std::shared_ptr<IPCB_Rule> rule = height;
    FindHeightRuleByName(Board, name, rule);
    EXPECT_EQ(rule, expected);
  }
  std::shared_ptr<IPCB_Rule> rule;
  // A null board is accepted and gives no rule.
  FindRuleByKindAndName(nullptr, "Height1", eRule_MaxMinHeight, rule);
  EXPECT_EQ(rule, nullptr);
}

TEST_F(RuleUtilsTest, ListsRulesByKind)
{
  addHeightRule(*Board, "H1", "All", 100);
  // Room R does not exist yet when this scope names it: whether a height rule counts as a room
  // rule is read from the scope text, not from the board's rooms.
  addHeightRule(*Board, "H2", "OnLayer('Top Layer') and TouchesRoom(R)", 100);
  addRoom(*Board, "R", {{0, 0}, {10, 0}, {10, 10}});
  addRule(*Board, eRule_DifferentialPairsRouting, "D1");
  // The lower-case function name must be recognised too, so H3 belongs to the room height rules
  // along with H2.
  addHeightRule(*Board, "H3", "withinroom(R)", 100);

  // Shows a null entry as a dash, so an element that was in the list before the call stays visible
  // in the comparison.
  auto names = [](const TInterfaceList& aList)
  {
    std::vector<std::string> result;
    for (int i = 0; i < aList.Count(); ++i)
      result.push_back(aList.ItemAs<IPCB_Rule>(i) ? aList.ItemAs<IPCB_Rule>(i)->GetState_Name()
                                                  : "-");
    return result;
  };
  TInterfaceList list;
  list.Add(nullptr); // the collectors append
  GetHeightRules(Board, list);
  EXPECT_EQ(names(list), (std::vector<std::string>{"-", "H1", "H2", "H3"}));
  list.Clear();
  GetRoomHeightRules(Board, list);
  EXPECT_EQ(names(list), (std::vector<std::string>{"H2", "H3"}));
  list.Clear();
  GetDiffPairRules(Board, list);
  EXPECT_EQ(names(list), (std::vector<std::string>{"D1"}));
  // Rooms are rules as well, so R is listed with the others, in the order in which they were
  // added.
  EXPECT_EQ(RuleNames(), (std::vector<std::string>{"H1", "H2", "R", "D1", "H3"}));
}

TEST_F(RuleUtilsTest, RoomAndHeightRuleOnBottomLeadBackToRoom)
{
  for (auto [layer, layerText] :
       {std::pair{BottomLayerV7(), "Bottom"}, std::pair{TopLayerV7(), "Top"}})
  {
    SCOPED_TRACE(layerText);
    const std::string name = std::string("R") + layerText;
    // Made anew for each layer, because CreateRoomRule shifts the list it is given and a second
    // use would start from moved coordinates.
    auto outline = Square(100000);
    std::shared_ptr<IPCB_Rule> room, height;
    // The false asks for a room that keeps objects out and becomes eConfineOut; true gives
    // eConfineIn.
    CreateRoomRule(Board, outline, layer, false, name, room);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetState_Scope1Expression(), "TouchesRoom(" + name + ")");
    EXPECT_EQ(room->GetState_V7Layer(), layer);
    EXPECT_EQ(std::dynamic_pointer_cast<IPCB_ConfinementConstraint>(room)->GetState_Kind(),
              eConfineOut);

    // The single height given becomes both the maximum and the preferred height, and the minimum
    // is 0.
    CreateHeightRuleForRoom(Board, "H" + name, room, 2500000, height);
    ASSERT_NE(height, nullptr);
    // The side comes from the room's layer. For the first pass the whole scope is OnLayer('Bottom
    // Layer') and TouchesRoom(RBottom).
    EXPECT_EQ(height->GetState_Scope1Expression(),
              std::string("OnLayer('") + layerText + " Layer') and TouchesRoom(" + name + ")");
    auto heightView = std::dynamic_pointer_cast<IPCB_MaxMinHeightConstraint>(height);
    EXPECT_EQ(heightView->GetState_MaxHeight(), 2500000);
    EXPECT_EQ(heightView->GetState_PreferedHeight(), 2500000);
    EXPECT_EQ(heightView->GetState_MinHeight(), 0);

    // The way back uses nothing but the text: the name is cut out of the scope and the room is
    // then looked up by it, so the scope written above must stay parseable.
    std::string roomName;
    GetRoomNameFromScope(height->GetState_Scope1Expression(), roomName);
    EXPECT_EQ(roomName, name);
    std::shared_ptr<IPCB_Rule> found;
    FindRoomOfHeightRule(Board, height, found);
    EXPECT_EQ(found, room);
  }
  // Each new rule is announced once, inside its own edit bracket.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"2", "2", "2", "2"}));
  // Two layers with one room and one height rule each make four rules, hence four opened and four
  // closed brackets.
  EXPECT_EQ(Sim.Log().OfKind("pcb-preprocess").size(), 4u);
  EXPECT_EQ(Sim.Log().OfKind("pcb-postprocess").size(), 4u);
}

TEST_F(RuleUtilsTest, WithinRoomArgumentKeepsQuotesAndStillFindsRoom)
{
  auto room = addRoom(*Board, "Room1", {{0, 0}, {10, 0}, {10, 10}});
  auto height = addHeightRule(*Board, "H", "WithinRoom('Room1')", 100);
  std::string argument;
  // The argument is returned as written, quotes included. The room is still found below because
  // the lookup by name strips one pair, turning 'Room1' into Room1.
  GetScopeFunctionArgument(height->GetState_Scope1Expression(), cScopeWithinRoom, argument);
  EXPECT_EQ(argument, "'Room1'");
  std::shared_ptr<IPCB_Rule> found;
  FindRoomOfHeightRule(Board, height, found);
  EXPECT_EQ(found, room);
}

TEST(RoomScopeTest, RoomNameFromScopeTexts)
{
  // The argument starts after the opening bracket and loses the text's last character, whatever
  // lies between. In the fifth case, what follows WithinRoom( is B) and TouchesRoom(A), and
  // dropping the final bracket leaves the odd result. A function name without brackets gives an
  // empty name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"TouchesRoom(R1)", "R1"},
      {"OnLayer('Top Layer') and TouchesRoom(R1)", "R1"},
      {"withinroom(Inner)", "Inner"},
      {"TouchesRoom(A) or WithinRoom(B)", "B"}, // within wins wherever it stands
      {"WithinRoom(B) and TouchesRoom(A)",
       "B) and TouchesRoom(A"}, // the argument runs to the last character
      {"All", ""},
      {"TouchesRoom()", ""},
      {"TOUCHESROOM", ""},
  };
  for (const auto& [scope, name] : cases)
  {
    SCOPED_TRACE(scope);
    // A leftover value shows that a scope without a room clears the result instead of leaving it
    // alone.
    std::string out = "stale";
    GetRoomNameFromScope(scope, out);
    EXPECT_EQ(out, name);
  }
  std::string out = "stale";
  GetScopeFunctionArgument("All", cScopeTouchesRoom, out);
  EXPECT_EQ(out, "");
}

TEST_F(RuleUtilsTest, ScopeListLeavesOutZeroMaximum)
{
  addHeightRule(*Board, "A", "All", 250);
  // A maximum of 0 counts as no limit to report, so this rule is left out although its scope names
  // a room.
  addHeightRule(*Board, "Z", "WithinRoom(R)", 0);
  addRule(*Board, eRule_Clearance, "C");
  TStringList list;
  GetHeightRuleScopeList(Board, list);
  ASSERT_EQ(list.Count(), 1);
  // Each entry is the scope, an equals sign and the maximum height.
  EXPECT_EQ(list[0], "All=250");

  double maxHeight = 0;
  std::string scope = "stale";
  std::shared_ptr<IPCB_Rule> clearance;
  FindRuleByKindAndName(Board, "C", eRule_Clearance, clearance);
  // A rule of another kind is refused, yet both results are still written: -1 for the height and
  // an empty scope, so nothing old survives in them.
  EXPECT_FALSE(GetHeightRuleMaxHeight(clearance, maxHeight, scope));
  EXPECT_EQ(maxHeight, -1);
  EXPECT_EQ(scope, "");
}

TEST_F(RuleUtilsTest, AllScopeHeightRuleInAnyCaseUnlessMaximumIsZero)
{
  EXPECT_FALSE(HasAllScopeHeightRule(Board));
  auto rule = addHeightRule(*Board, "A", "aLL", 250);
  EXPECT_TRUE(HasAllScopeHeightRule(Board));
  // Set directly on the simulated rule; the next query must read the current value, not one
  // remembered from the call before.
  rule->MaxHeight = 0;
  EXPECT_FALSE(HasAllScopeHeightRule(Board));
  // The scope must be All and nothing more. Rule A still has a maximum of 0, so B is the one rule
  // that could make the answer true.
  addHeightRule(*Board, "B", "All and OnLayer('Top Layer')", 250);
  EXPECT_FALSE(HasAllScopeHeightRule(Board));
}

TEST_F(RuleUtilsTest, ClearanceRuleFieldsThenRemoveAllRules)
{
  addRoom(*Board, "R", {{0, 0}, {10, 0}, {10, 10}});
  std::shared_ptr<IPCB_Rule> rule;
  CreateOutliningClearanceRule(Board, rule);
  // The cast gives null for a rule of another kind, and the ASSERT stops the test before the
  // pointer is used.
  auto clearance = std::dynamic_pointer_cast<IPCB_ClearanceConstraint>(rule);
  ASSERT_NE(clearance, nullptr);
  EXPECT_EQ(clearance->GetState_Name(), "Outlining Zero Clearance");
  EXPECT_EQ(clearance->GetState_Comment(), "Auto Generated For Outlining");
  EXPECT_EQ(clearance->GetState_Scope1Expression(), "All");
  EXPECT_EQ(clearance->GetState_Scope2Expression(), "All");
  EXPECT_EQ(clearance->GetState_NetScope(), eNetScope_DifferentNetsOnly);
  EXPECT_EQ(clearance->GetState_LayerKind(), eRuleLayerKind_SameLayer);
  // The gap is 100 and not 0, in spite of the rule's name.
  EXPECT_EQ(clearance->GetState_Gap(), 100);
  EXPECT_EQ(RuleNames(), (std::vector<std::string>{"R", "Outlining Zero Clearance"}));

  // The board holds a room and a clearance rule here, so removal has to cover more than one kind.
  EXPECT_TRUE(RemoveAllRules(Board));
  EXPECT_TRUE(RuleNames().empty());
  EXPECT_FALSE(RemoveAllRules(nullptr));
}

TEST_F(RuleUtilsTest, DiffPairRuleIsNamedAndRegistered)
{
  std::shared_ptr<IPCB_Rule> rule;
  CreateDiffPairRule(Board, "USB", rule);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->GetState_RuleKind(), eRule_DifferentialPairsRouting);
  TInterfaceList pairs;
  GetDiffPairRules(Board, pairs);
  ASSERT_EQ(pairs.Count(), 1);
  EXPECT_EQ(pairs.ItemAs<IPCB_Rule>(0)->GetState_Name(), "USB");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"2"}));
}

// The loop works on one rule, so its state carries over. 250.5 and 251.5 are ties and go to the
// even neighbours 250 and 252; -0.4 becomes 0, which pulls the preferred height down from 100.
// That case has to come last, since the preferred height would not rise again.
TEST_F(RuleUtilsTest, UpdateHeightRoundsHalfToEvenAndLowersPreferredAboveIt)
{
  auto rule = addHeightRule(*Board, "H", "All", 100);
  // The preferred height 100 stays below a higher maximum and follows one below it.
  for (auto [value, stored, preferred] :
       {std::tuple{250.5, 250, 100}, std::tuple{251.5, 252, 100}, std::tuple{-0.4, 0, 0}})
  {
    SCOPED_TRACE(value);
    EXPECT_TRUE(UpdateHeightRuleValue(rule, value));
    EXPECT_EQ(rule->MaxHeight, stored);
    EXPECT_EQ(rule->PreferedHeight, preferred);
  }
  auto room = addRoom(*Board, "R", {{0, 0}, {10, 0}, {10, 10}});
  EXPECT_FALSE(UpdateHeightRuleValue(room, 5));
  // A null rule sends no messages, so the four pairs below are the three updates and the refused
  // room.
  EXPECT_FALSE(UpdateHeightRuleValue(nullptr, 5));
  // Begin- and end-modify for both rules, also where the update is refused.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"1", "3", "1", "3", "1", "3", "1", "3"}));
}

TEST_F(RuleUtilsTest, CreateRoomShiftsCallersListAndWritesAbsoluteVertices)
{
  auto outline = Square(100000);
  std::shared_ptr<IPCB_Rule> rule;
  CreateRoomRule(Board, outline, TopLayerV7(), true, "R", rule);
  auto room = std::dynamic_pointer_cast<IPCB_ConfinementConstraint>(rule);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetState_Kind(), eConfineIn);
  ASSERT_EQ(room->GetState_PointCount(), 4);
  for (int i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(i);
    // The caller's list was rebuilt and moved to absolute coordinates; each vertex ends its side.
    EXPECT_EQ(room->GetState_Segments(i).vx, outline.GetRecord(i)->X2);
    EXPECT_EQ(room->GetState_Segments(i).vy, outline.GetRecord(i)->Y2);
    // The square starts at 0 on both axes, so after the shift by the origin no x is below 1000 and
    // no y below 2000.
    EXPECT_GE(outline.GetRecord(i)->X2, 1000);
    EXPECT_GE(outline.GetRecord(i)->Y2, 2000);
  }
  // The record at index PointCount repeats the first vertex and closes the outline; it is not
  // included in the count.
  EXPECT_EQ(room->GetState_Segments(4), room->GetState_Segments(0));
}

TEST_F(RuleUtilsTest, SquareGivesFourVerticesAndClosingRecord)
{
  auto room = addRoom(*Board, "R", {});
  auto outline = Square(1000000);
  ASSERT_TRUE(SetRoomOutline(room, outline));
  ASSERT_EQ(room->GetState_PointCount(), 4);
  ASSERT_EQ(outline.Count(), 4);
  for (int i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(i);
    const TPolySegment segment = room->GetState_Segments(i);
    EXPECT_EQ(segment.Kind, ePolySegmentLine);
    // Compared with the list as it stands after the call, since the sides may have been put in
    // another order. No board is passed here, so no origin is added.
    EXPECT_EQ(segment.vx, outline.GetRecord(i)->X2);
    EXPECT_EQ(segment.vy, outline.GetRecord(i)->Y2);
  }
  EXPECT_EQ(room->GetState_Segments(4), room->GetState_Segments(0));
}

TEST_F(RuleUtilsTest, ArcsAndCirclesAreStrokedToTenDegrees)
{
  // The closing lines keep their inner corners off the circle, so that two vertices on the
  // circle in a row are always ends of one stroke.
  TBoardOutlineObjectList semicircle;
  // Runs from (100000, 0) over the top to (-100000, 0), around (0, 0) from 0 to 180 degrees. The
  // three lines below close it through two corners about 141421 from the centre.
  semicircle.AddArc(100000, 0, -100000, 0, 0, 0, 100000, 0, 180);
  semicircle.AddLine(-100000, 0, -100000, -100000);
  semicircle.AddLine(-100000, -100000, 100000, -100000);
  semicircle.AddLine(100000, -100000, 100000, 0);
  TBoardOutlineObjectList circle;
  circle.AddCircle(500000, 500000, 100000);

  for (auto* outline : {&semicircle, &circle})
  {
    auto room = addRoom(*Board, "R", {});
    ASSERT_TRUE(SetRoomOutline(room, *outline));
    const int count = room->GetState_PointCount();
    const double xc = outline == &circle ? 500000 : 0, yc = outline == &circle ? 500000 : 0;
    // At 10 degrees or less per stroke a circle needs at least 360 / 10 = 36 vertices. The
    // semicircle needs at least 18 strokes plus its lines.
    EXPECT_GE(count, outline == &circle ? 36 : 20);
    for (int i = 0; i < count; ++i)
    {
      SCOPED_TRACE(i);
      const TPolySegment a = room->GetState_Segments(i), b = room->GetState_Segments(i + 1);
      EXPECT_EQ(a.Kind, ePolySegmentLine);
      // Neither outline passes through (0, 0), so a vertex there would be a record that was never
      // filled in.
      EXPECT_FALSE(a.vx == 0 && a.vy == 0);
      // Vertices are whole units, so a point on the circle may be off by a rounding error; 2 units
      // allow for that.
      auto onCircle = [&](const TPolySegment& s)
      { return std::fabs(std::hypot(s.vx - xc, s.vy - yc) - 100000) < 2; };
      if (onCircle(a) && onCircle(b))
      {
        // The remainder brings the difference into the range from -180 to 180 degrees, so a stroke
        // that crosses the jump of atan2 counts as 10 degrees and not as 350.
        const double step = std::fabs(
            std::remainder(std::atan2(b.vy - yc, b.vx - xc) - std::atan2(a.vy - yc, a.vx - xc),
                           2 * std::numbers::pi));
        EXPECT_LE(step * 180 / std::numbers::pi, 10.0 + 1e-3);
      }
    }
    EXPECT_EQ(room->GetState_Segments(count), room->GetState_Segments(0));
  }
}

TEST_F(RuleUtilsTest, OpenOutlineOrEmptyRoomIsRefused)
{
  auto room = addRoom(*Board, "R", {});
  TBoardOutlineObjectList open;
  open.AddLine(0, 0, 100000, 0);
  open.AddLine(100000, 0, 100000, 100000);
  // The second line ends at (100000, 100000) and nothing leads back to (0, 0). The refusal must
  // leave the room without vertices.
  EXPECT_FALSE(SetRoomOutline(room, open));
  EXPECT_EQ(room->GetState_PointCount(), 0);
  auto square = Square(100);
  EXPECT_FALSE(SetRoomOutline(nullptr, square));
  auto height = addHeightRule(*Board, "H", "All", 1);
  // A height rule has no outline, so it is refused even with a closed square.
  EXPECT_FALSE(SetRoomOutline(height, square));
}

TEST_F(RuleUtilsTest, RoomOutlineToListIsOriginRelative)
{
  auto room =
      addRoom(*Board, "Area", {{11000, 12000}, {21000, 12000}, {21000, 22000}, {11000, 22000}});
  TBoardOutlineObjectList list;
  list.AddLine(1001, 2001, 1002, 2002); // the caller's own element moves with the whole list
  RoomOutlineToList(Board, room, list);
  EXPECT_EQ(list.ListName, "Area");
  // The caller's line stays first and the room's four sides follow it, the last one running back
  // to the first vertex.
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.GetRecord(0)->X2, 2);
  EXPECT_EQ(list.GetRecord(0)->Y2, 2);
  // Vertex coordinates less the origin: (11000, 12000) becomes (10000, 10000), and (21000, 22000)
  // becomes (20000, 20000).
  const std::vector<std::array<double, 4>> lines = {{10000, 10000, 20000, 10000},
                                                    {20000, 10000, 20000, 20000},
                                                    {20000, 20000, 10000, 20000},
                                                    {10000, 20000, 10000, 10000}};
  for (int i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(i);
    const auto& e = *list.GetRecord(i + 1);
    EXPECT_EQ(e.Element, etLine);
    EXPECT_EQ((std::array<double, 4>{e.X1, e.Y1, e.X2, e.Y2}), lines[i]);
  }
}

TEST_F(RuleUtilsTest, NoRuleWithoutBoardOrRoom)
{
  auto outline = Square(100);
  // Starts as an existing rule, so the failed creation must set it to null rather than leave the
  // old rule in the caller's hands.
  std::shared_ptr<IPCB_Rule> rule = addRoom(*Board, "R", {});
  CreateHeightRuleForRoom(Board, "H", nullptr, 10, rule);
  EXPECT_EQ(rule, nullptr);
  CreateRoomRule(nullptr, outline, TopLayerV7(), true, "R", rule);
  CreateDiffPairRule(nullptr, "D", rule);
  CreateOutliningClearanceRule(nullptr, rule);
  EXPECT_EQ(rule, nullptr);
  // The failed calls must not leave half-made rules behind: the room added by the test is still
  // alone on the board.
  EXPECT_EQ(RuleNames(), (std::vector<std::string>{"R"}));
}

} // namespace
