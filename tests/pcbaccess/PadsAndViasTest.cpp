// Tests of the pad and via selection tests, the pad-hole, mounting-hole and via collectors, and
// the counting and removal of free mounting-hole pads and keep-outs, on one small board.
#include "pcbaccess/RuleUtils_Pcb.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using TBoardPtr = std::shared_ptr<IPCB_Board>;

/// One row: which objects are selected, the question asked, and its answer as text.
struct TPadViaCase
{
  // Doubles as the test's name in the suite at the end of the table, so it must be unique and hold
  // just letters, digits and underscores.
  const char* Name;
  // Keys into the fixture's Objects map. A name that was not registered there makes at() throw and
  // fails the row.
  std::vector<std::string> Selected;
  // Runs after the selection is made. It may change the board, because each row gets a newly built
  // one.
  std::function<std::string(const TBoardPtr&)> Ask;
  // Compared as a whole string, so for lists the order counts as well as the content.
  std::string Expected;
};

/// Rows print as their name in test listings.
void PrintTo(const TPadViaCase& aCase, std::ostream* aOut)
{
  *aOut << aCase.Name;
}

std::string Text(bool aValue)
{
  return aValue ? "true" : "false";
}

/// Pad names, or "via<x>" for vias, joined by ",".
std::string Names(const TInterfaceList& aList)
{
  std::string text;
  for (const auto& item : aList)
  {
    if (!text.empty())
      text += ",";
    // A via has no name here, so its X coordinate labels it. The fixture places vias at x 1, 2 and
    // 3, which makes the one at x 2 read "via2".
    if (auto pad = std::dynamic_pointer_cast<IPCB_Pad>(item))
      text += pad->GetState_Name();
    else if (auto via = std::dynamic_pointer_cast<IPCB_Via>(item))
      text += "via" + std::to_string(via->GetState_XLocation());
  }
  return text;
}

std::string Names(const TStringList& aList)
{
  std::string text;
  for (const auto& name : aList)
    text += (text.empty() ? "" : ",") + name;
  return text;
}

template <class TCollect>
std::function<std::string(const TBoardPtr&)> Collected(TCollect aCollect)
{
  return [aCollect](const TBoardPtr& aBoard)
  {
    // A new list for each call, so the text holds just what this collector added.
    TInterfaceList list;
    aCollect(aBoard, list);
    return Names(list);
  };
}

/// Counts without deleting, deletes, and counts again.
std::function<std::string(const TBoardPtr&)> CountDeleteCount(const std::string& aPrefix)
{
  // The prefix is captured by value: the table keeps this function long after the caller's
  // temporary string is gone.
  return [aPrefix](const TBoardPtr& aBoard)
  {
    const int before = CountFreePadsWithPrefix(aPrefix, false, aBoard);
    // The second count proves that the first one left the pads in place. For "MH" the row reads
    // 2,2,2,0: MH1 and MH2 are counted twice, removed, and then gone.
    const int again = CountFreePadsWithPrefix(aPrefix, false, aBoard);
    const int removed = CountFreePadsWithPrefix(aPrefix, true, aBoard);
    // The deletion has its own statement above. The last count can sit in this expression because
    // the other operands are plain locals.
    return std::to_string(before) + "," + std::to_string(again) + "," + std::to_string(removed) +
           "," + std::to_string(CountFreePadsWithPrefix(aPrefix, false, aBoard));
  };
}

// Classic layer numbers. Mid layer n is number n + 1 here, so a pad on MidLayerV7(4) lies on layer
// 5, and a via that stops at MidLayerV7(2) reaches layer 3 but not 4.
const TV6_Layer cLayer5 = 5, cLayer3 = 3, cMech1 = eV6_Mechanical1;

// The expected lists follow the order in which SetUp adds objects, so moving an add there changes
// answers here. With an object of the wanted kind selected, the collectors narrow to the
// selection; a selected surface pad such as S1 does not narrow them.
const std::vector<TPadViaCase> cCases = {
    {"MultiLayerCountsSurfacePad",
     {"S1"},
     [](auto b) { return Text(AnySelectedPadOnLayer(b, eV6_MultiLayer)); },
     "true"},
    {"SignalLayerCountsItsOwnPad",
     {"L5"},
     [](auto b) { return Text(AnySelectedPadOnLayer(b, cLayer5)); },
     "true"},
    {"SignalLayerCountsMultiLayerPad",
     {"1"},
     [](auto b) { return Text(AnySelectedPadOnLayer(b, cLayer5)); },
     "true"},
    {"SignalLayerIgnoresOtherLayerPad",
     {"L6"},
     [](auto b) { return Text(AnySelectedPadOnLayer(b, cLayer5)); },
     "false"},
    {"MechanicalLayerIgnoresSurfacePad",
     {"S1"},
     [](auto b) { return Text(AnySelectedPadOnLayer(b, cMech1)); },
     "false"},
    {"MechanicalLayerCountsMultiLayerPad",
     {"1"},
     [](auto b) { return Text(AnySelectedPadOnLayer(b, cMech1)); },
     "true"},
    {"NothingSelectedNoPad",
     {},
     [](auto b) { return Text(AnySelectedPadOnLayer(b, eV6_MultiLayer)); },
     "false"},
    {"ViaSpansItsLayers",
     {"via2"},
     [](auto b) { return Text(AnySelectedViaThroughLayer(b, cLayer3)); },
     "true"},
    {"ViaDoesNotSpanBelowStop",
     {"via2"},
     [](auto b) { return Text(AnySelectedViaThroughLayer(b, 4)); },
     "false"},
    {"PrefixFlagClearSkipsMountingHole",
     {"MH1"},
     [](auto b) { return Text(AnySelectedPadByPrefix(b, "MH", eV6_MultiLayer, false)); },
     "false"},
    {"PrefixFlagClearCountsOtherPad",
     {"1"},
     [](auto b) { return Text(AnySelectedPadByPrefix(b, "MH", eV6_MultiLayer, false)); },
     "true"},
    {"PrefixFlagSetCountsMountingHole",
     {"MH1"},
     [](auto b) { return Text(AnySelectedPadByPrefix(b, "MH", eV6_MultiLayer, true)); },
     "true"},
    {"PrefixIsCaseSensitive",
     {"mh3"},
     [](auto b) { return Text(AnySelectedPadByPrefix(b, "MH", eV6_MultiLayer, true)); },
     "false"},
    {"EmptyPrefixFlagClearCountsShortName",
     {"1"},
     [](auto b) { return Text(AnySelectedPadByPrefix(b, "", eV6_MultiLayer, false)); },
     "true"},
    {"EmptyPrefixNamesNoMountingHole",
     {"1", "MH1"},
     [](auto b) { return Text(AnySelectedPadByPrefix(b, "", eV6_MultiLayer, true)); },
     "false"},
    {"PrefixOtherLayerCountsEveryPad",
     {"S1"},
     [](auto b) { return Text(AnySelectedPadByPrefix(b, "MH", eV6_TopLayer, true)); },
     "true"},
    {"PadHolesPlated",
     {},
     Collected([](auto b, auto& l) { GetPadHolePads(b, l, true, "MH"); }),
     "1,mh3"},
    {"PadHolesUnplatedTakeSurfacePads",
     {},
     Collected([](auto b, auto& l) { GetPadHolePads(b, l, false, "MH"); }),
     "S1,L5,L6,K"}, // the keep-out pad K is an unplated surface pad too
    {"PadHolesIgnoreSelectedSurfacePad",
     {"S1"},
     Collected([](auto b, auto& l) { GetPadHolePads(b, l, false, "MH"); }),
     "S1,L5,L6,K"},
    {"PadHolesSelectedOnly",
     {"1"},
     Collected([](auto b, auto& l) { GetPadHolePads(b, l, true, "MH"); }),
     "1"},
    {"MountingHolesNeedHole",
     {},
     Collected([](auto b, auto& l) { GetMountingHolePads(b, l, "MH", true); }),
     "MH1,MH4"},
    {"MountingHolesIgnoreSelectedSurfacePad",
     {"S1"},
     Collected([](auto b, auto& l) { GetMountingHolePads(b, l, "MH", true); }),
     "MH1,MH4"},
    {"MountingHolesSelectedOnly",
     {"MH4"},
     Collected([](auto b, auto& l) { GetMountingHolePads(b, l, "MH", true); }),
     "MH4"},
    {"EmptyPrefixMakesNoMountingHole",
     {},
     Collected([](auto b, auto& l) { GetMountingHolePads(b, l, "", true); }),
     ""},
    {"EmptyPrefixEveryPadIsPadHole",
     {},
     Collected([](auto b, auto& l) { GetPadHolePads(b, l, true, ""); }),
     "1,MH1,MH2,mh3,MH4"},
    {"ViasAll",
     {},
     Collected([](auto b, auto& l) { GetViasToProcess(b, l); }),
     "via1,via2,via3"}, // via3: keep-out
    {"ViasSelectedOnly",
     {"via2"},
     Collected([](auto b, auto& l) { GetViasToProcess(b, l); }),
     "via2"},
    {"FreePadNames",
     {},
     [](auto b)
     {
       TStringList names;
       // MH4 has the prefix but belongs to a component, and mh3 differs in case, so neither is
       // listed.
       GetFreePadNamesWithPrefix(b, "MH", names);
       return Names(names);
     },
     "MH1,MH2"},
    {"FreePadNamesEmptyPrefix",
     {},
     [](auto b)
     {
       TStringList names;
       // An empty prefix matches no pad at all, where a plain "starts with" check would match
       // every name. The deletion row with an empty prefix relies on the same rule.
       GetFreePadNamesWithPrefix(b, "", names);
       return Names(names);
     },
     ""},
    {"CountThenDeleteSameNumber", {}, CountDeleteCount("MH"), "2,2,2,0"},
    {"EmptyPrefixDeletesNothing", {}, CountDeleteCount(""), "0,0,0,0"},
    {"KeepoutsCountOnlyArcsTracksFillsRegions",
     {},
     [](auto b)
     {
       // With true the call just counts, with false it removes. The four are the track, arc, fill
       // and region; the keep-out pad, via and text on the board are not counted.
       const int counted = CountKeepoutsOnLayer(b, eV6_TopLayer, true);
       const int removed = CountKeepoutsOnLayer(b, eV6_TopLayer, false);
       // Both calls in this expression only count, so the order in which they are evaluated does
       // not matter. The final 1 is the bottom-layer track, which the top-layer removal must leave
       // alone.
       return std::to_string(counted) + "," + std::to_string(removed) + "," +
              std::to_string(CountKeepoutsOnLayer(b, eV6_TopLayer, true)) + "," +
              std::to_string(CountKeepoutsOnLayer(b, eV6_BottomLayer, true));
     },
     "4,4,0,1"},
};

// The parameter interface is added on its own because THostSimTest already supplies the gtest base
// class; TestWithParam would bring in a second one.
class PadsAndViasTest : public THostSimTest, public ::testing::WithParamInterface<TPadViaCase>
{
protected:
  void SetUp() override
  {
    THostSimTest::SetUp();
    Board = Sim.addBoard("Pads.PcbDoc");
    // Registers each pad under its name so that rows can select it. Without a layer argument the
    // pad is on the multi-layer.
    auto add = [&](const std::string& aName, TCoord aHole, TV7_Layer aLayer = MultiLayerV7())
    {
      auto pad = Board->addPad(aName, 0, 0, 600, 600, aHole, aLayer);
      Objects[aName] = pad;
      return pad;
    };
    add("1", 300);
    add("MH1", 1000);
    // No hole, yet plated. The mounting-hole collector therefore leaves it out, while the count of
    // free pads, which goes by name, includes it.
    add("MH2", 0)->Plated = true;
    add("S1", 0, TopLayerV7());
    // Lower case, to check that "MH" does not match it. It counts as an ordinary plated pad-hole.
    add("mh3", 1000);
    auto component = Board->addComponent("U1", "SO8", 0, 0);
    // Belonging to a component makes this pad not free: the mounting-hole collector still finds
    // it, but free-pad listing and deletion pass it by.
    component->AddPCBObject(add("MH4", 1000));
    add("L5", 0, MidLayerV7(4));
    add("L6", 0, MidLayerV7(5));
    Objects["via1"] = Board->addVia(1, 0, 500, 200);
    // Spans the top layer to mid layer 2, which is layers 1 to 3 in classic numbers.
    Objects["via2"] = Board->addVia(2, 0, 500, 200, TopLayerV7(), MidLayerV7(2));

    // Keep-outs of every kind on the top layer, one track on the bottom, and ordinary copper.
    for (auto object : std::vector<std::shared_ptr<TSimPrimitive>>{
             Board->addTrack(0, 0, 10, 0, 1), Board->addArc(0, 0, 5, 0, 90, 1),
             Board->addFill(0, 0, 10, 10), addRegion(*Board, {{0, 0}, {10, 0}, {10, 10}}),
             Board->addPad("K", 0, 0, 10, 10, 0, TopLayerV7()), Board->addVia(3, 0, 10, 5),
             Board->addText("K", 0, 0, 10, TopLayerV7()),
             Board->addTrack(0, 0, 10, 0, 1, BottomLayerV7())})
      object->Keepout = true;
    // The keep-out flag stays clear on this track, so it must not raise the keep-out count of 4.
    Board->addTrack(0, 0, 20, 0, 1);
  }

  std::shared_ptr<TSimBoard> Board;
  // Holds the objects that rows may select. The keep-outs, among them pad K and via3, are on the
  // board but not in here.
  std::map<std::string, std::shared_ptr<TSimPrimitive>> Objects;
};

TEST_P(PadsAndViasTest, Answers)
{
  const auto& c = GetParam();
  // Selection comes before the question, since the routines read it from the board's objects.
  for (const auto& name : c.Selected)
    Objects.at(name)->Selected = true;
  EXPECT_EQ(c.Ask(Board), c.Expected);
}

// Naming rows through the generator lets one be run by filter, as in
// Table/PadsAndViasTest.Answers/ViasAll; without it gtest would number them.
INSTANTIATE_TEST_SUITE_P(Table, PadsAndViasTest, ::testing::ValuesIn(cCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

using DeletionBatchTest = PadsAndViasTest;

// Uses the table's board but has no parameter, so neither this body nor SetUp may call GetParam.
TEST_F(DeletionBatchTest, EachCountingDeletionIsOneEditBatch)
{
  // Drops whatever building the board has logged, so the bracket counts below start at zero.
  Sim.Log().Clear();
  // Reads the log anew at each call and gives a running total: 0 after counting, 1 after the pads,
  // 2 after the keep-outs, and still 2 at the end.
  const auto brackets = [this] { return Sim.Log().OfKind("pcb-preprocess").size(); };
  EXPECT_EQ(CountFreePadsWithPrefix("MH", false, Board), 2);
  EXPECT_EQ(CountKeepoutsOnLayer(Board, eV6_TopLayer, true), 4);
  EXPECT_EQ(brackets(), 0u) << "counting alone edits nothing";
  // Two pads go but one bracket opens, so the bracket surrounds the whole batch and not each pad.
  EXPECT_EQ(CountFreePadsWithPrefix("MH", true, Board), 2);
  EXPECT_EQ(brackets(), 1u);
  EXPECT_EQ(CountKeepoutsOnLayer(Board, eV6_TopLayer, false), 4);
  EXPECT_EQ(brackets(), 2u);
  // Each opened bracket must also be closed, once per batch.
  EXPECT_EQ(Sim.Log().OfKind("pcb-postprocess").size(), 2u);
  // Nothing left to remove: no bracket at all.
  EXPECT_EQ(CountFreePadsWithPrefix("MH", true, Board), 0);
  EXPECT_EQ(CountKeepoutsOnLayer(Board, eV6_TopLayer, false), 0);
  EXPECT_EQ(brackets(), 2u);
}

class PadsAndViasEmptyBoardTest : public THostSimTest
{
};

// The board passed to each routine is null.
TEST_F(PadsAndViasEmptyBoardTest, RoutinesGiveNothing)
{
  TInterfaceList list;
  TStringList names;
  EXPECT_FALSE(AnySelectedPadOnLayer(nullptr, eV6_MultiLayer));
  EXPECT_FALSE(AnySelectedViaThroughLayer(nullptr, 1));
  GetPadHolePads(nullptr, list, true, "MH");
  GetMountingHolePads(nullptr, list, "MH", true);
  GetViasToProcess(nullptr, list);
  GetFreePadNamesWithPrefix(nullptr, "MH", names);
  // One sum covers both lists: it is zero only if no collector added anything.
  EXPECT_EQ(list.Count() + names.Count(), 0);
  EXPECT_EQ(CountFreePadsWithPrefix("MH", true, nullptr), 0);
  // The false asks for removal, so the deleting path meets the null board too.
  EXPECT_EQ(CountKeepoutsOnLayer(nullptr, 1, false), 0);
  // Returns nothing to compare; the test passes if the call comes back without throwing.
  RemoveSimpleCutOutRegions(nullptr);
}

class CutOutRemovalTest : public THostSimTest
{
};

TEST_F(CutOutRemovalTest, SimpleCutOutsGoInOneDeletion)
{
  auto board = Sim.addBoard("CutOuts.PcbDoc");
  const std::vector<TLocation> square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  addRegion(*board, square, TopLayerV7(), eRegionKind_BoardCutout);
  addRegion(*board, square, TopLayerV7(), eRegionKind_BoardCutout);
  // Same outline and kind as the two above. The hole added next is what makes it no simple
  // cut-out, so it must survive.
  auto withHole = addRegion(*board, square, TopLayerV7(), eRegionKind_BoardCutout);
  withHole->AddHole({{100, 100}, {200, 100}, {200, 200}});
  // Has no cut-out kind, which shows that the removal goes by kind and not by shape alone.
  auto copper = addRegion(*board, square);

  RemoveSimpleCutOutRegions(board);
  std::vector<std::shared_ptr<TSimPrimitive>> left = board->Objects();
  // Fatal on failure, because the next lines index into the vector.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0], withHole);
  EXPECT_EQ(left[1], copper);
  // Two regions were removed in one bracket. The log was not cleared first, so this also shows
  // that building the board opens none.
  EXPECT_EQ(Sim.Log().OfKind("pcb-preprocess").size(), 1u);

  // Nothing to remove: no edit bracket at all.
  RemoveSimpleCutOutRegions(board);
  EXPECT_EQ(Sim.Log().OfKind("pcb-preprocess").size(), 1u);
}

} // namespace
