// Tests of the board 3D data object's drilled holes: the five through-hole lists, mounting-hole
// recognition, selection, blind and buried via holes per stack-up record, the hole circles of one
// layer, outlining-action words and the plane and blind-via tests.
#include "board3d/Pcb3dData.h"
#include "platform/host/HostError.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/host/sim/SimPcbPrimitives.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Board units per mil. The board texts give mil and the lists hold units relative to the origin,
// so a pad at x 1500 with the origin at 1000 is expected at 500 * cMil = 5000000.
constexpr double cMil = 10000;
// Two colours that differ, so that a list's Colour shows which field of the data object it came
// from: the plated and via lists take fCopperColour, the non-plated ones fPcbColour.
constexpr TColor cCopper = 0x00AAAA;
constexpr TColor cBoard = 0x00BBBB;

/// A two-layer board (mil, origin 1000, 1000) with the given objects.
std::string Board(const std::string& aObjects)
{
  static int serial = 0; // every board its own document
  return R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\Holes)" +
         std::to_string(++serial) + R"(.PcbDoc", "origin": {"x": 1000, "y": 1000}, "objects": [)" +
         aObjects + "]}";
}

/// Pin holes, mounting holes, a slot and a square hole, an SMD pad and two vias.
const char* const cHoleObjects = R"(
  {"kind": "component", "pattern": "DIP", "x": 1500, "y": 1500,
   "designator": {"layer": "TopOverlay", "text": "U1", "x": 1500, "y": 1600},
   "children": [{"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 1500, "y": 1500, "holeSize": 40}]},
  {"kind": "pad", "layer": "MultiLayer", "name": "2", "x": 1600, "y": 1500, "holeSize": 50, "plated": false},
  {"kind": "pad", "layer": "MultiLayer", "name": "MH3", "x": 1200, "y": 1200, "holeSize": 125, "plated": false},
  {"kind": "pad", "layer": "MultiLayer", "name": "MH4", "x": 2800, "y": 1200, "holeSize": 125},
  {"kind": "pad", "layer": "MultiLayer", "name": "M1", "x": 1700, "y": 1500, "holeSize": 30},
  {"kind": "pad", "layer": "Top", "name": "5", "x": 1800, "y": 1500, "holeSize": 0},
  {"kind": "pad", "layer": "MultiLayer", "name": "S1", "x": 2000, "y": 1700, "xSize": 80, "ySize": 40,
   "holeType": "slot", "holeSize": 20, "holeWidth": 60, "rotation": 30, "holeRotation": 15, "plated": false},
  {"kind": "pad", "layer": "MultiLayer", "name": "Q1", "x": 2200, "y": 1700, "holeType": "square",
   "holeSize": 30, "plated": false},
  {"kind": "via", "layer": "MultiLayer", "x": 2000, "y": 1500, "size": 3, "holeSize": 1},
  {"kind": "via", "layer": "MultiLayer", "x": 2100, "y": 1500, "size": 3, "holeSize": 0})";

class DrilledHolesTest : public TGlobalStateTest
{
protected:
  // Makes aBoard the open board and keeps it in SimBoard, so that a test can still select, add or
  // remove objects before it calls a reader. FMountingHolePrefix is not set here; tests that
  // depend on a certain prefix set it themselves.
  std::unique_ptr<TCommonPcb3DFormAdV8> Open(const std::string& aBoard)
  {
    SimBoard = OpenBoardText(Sim, aBoard);
    auto data = std::make_unique<TCommonPcb3DFormAdV8>();
    data->FReg = GlobalReg;
    data->fCopperColour = cCopper;
    data->fPcbColour = cBoard;
    return data;
  }
  /// The pad names (etHole elements) or element kinds of a list, in order.
  static std::vector<std::string> Names(const TBoardOutlineObjectList& aList)
  {
    std::vector<std::string> names;
    // Slots and square holes are not etHole elements but outlines made of lines and arcs, which
    // have no pad name to compare, so they show up by element kind.
    for (const auto& e : aList)
      names.push_back(e->Element == etHole ? e->PadDes : e->GetElementName());
    return names;
  }
  std::shared_ptr<TSimBoard> SimBoard;
};

TEST_F(DrilledHolesTest, FiveThroughHoleListsInTheirOrder)
{
  auto data = Open(Board(cHoleObjects));
  ASSERT_TRUE(data->GetPadAndViaThroughHolesAndScale(1));
  const auto& lists = data->fMultiLayerObjectList->fThroughHoles;
  ASSERT_EQ(lists.Count(), 5);
  struct TExpected
  {
    std::string Name;
    TColor Colour;
    std::vector<std::string> Holes;
  };
  // The kind names are asked from sample elements, so the expected lists do not depend on how
  // GetElementName spells them.
  const std::string line = TOutlineObject().GetElementName();
  const std::string arc = TOutlineObject(etArc, 0, 0, 0, 0, 0, 0, 1, 0, 90, false).GetElementName();
  // Entries follow the board's object order. In the second list, arc, line, arc, line is slot S1
  // and the last four lines are square hole Q1. S1 is 60 mil long and 20 wide, so its arc centres
  // lie (60 - 20) / 2 = 20 mil from the pad centre; the distance check at the end holds whatever
  // the rotation. M1 stays a pin hole, since its name does not begin with MH. Pad 5 and the second
  // via have hole size 0 and appear nowhere.
  const std::vector<TExpected> expected{
      {"PlatedPinHoles", cCopper, {"1", "M1"}},
      {"NonPlatedPinHoles", cBoard, {"2", arc, line, arc, line, line, line, line, line}},
      {"PlatedMountingHoles", cCopper, {"MH4"}},
      {"NonPlatedMountingHoles", cBoard, {"MH3"}},
      {"ViaHoles", cCopper, {"Via_0"}}};
  for (int i = 0; i < 5; ++i)
  {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(lists[i]->ListName, expected[i].Name);
    EXPECT_EQ(lists[i]->Colour, expected[i].Colour);
    EXPECT_EQ(Names(*lists[i]), expected[i].Holes);
  }
  // A pin hole: centre relative to the origin, radius half the hole, its pad and component.
  const auto& pin = *lists[0]->GetRecord(0);
  EXPECT_EQ(pin.Element, etHole);
  EXPECT_DOUBLE_EQ(pin.xc, 500 * cMil);
  EXPECT_DOUBLE_EQ(pin.yc, 500 * cMil);
  EXPECT_DOUBLE_EQ(pin.Rad, 20 * cMil);
  EXPECT_EQ(pin.IdfHoleType, htIdfPin);
  EXPECT_TRUE(pin.Plated);
  EXPECT_FALSE(pin.IsMountingHole);
  // Comment is expected to hold the designator as well, not the component's pattern, DIP.
  EXPECT_EQ(pin.ComponentDes, "U1");
  EXPECT_EQ(pin.Comment, "U1");
  EXPECT_EQ(lists[1]->GetRecord(0)->ComponentDes, ""); // a free pad
  EXPECT_FALSE(lists[1]->GetRecord(0)->Plated);
  const auto& mounting = *lists[3]->GetRecord(0);
  EXPECT_EQ(mounting.IdfHoleType, htIdfMounting);
  EXPECT_TRUE(mounting.IsMountingHole);
  EXPECT_DOUBLE_EQ(mounting.Rad, 62.5 * cMil);
  // The via: hole 10000 grows by 1000 in diameter.
  const auto& via = *lists[4]->GetRecord(0);
  EXPECT_DOUBLE_EQ(via.Rad, 5500);
  EXPECT_EQ(via.IdfHoleType, htIdfVia);
  EXPECT_TRUE(via.Plated);
  EXPECT_DOUBLE_EQ(via.xc, 1000 * cMil);
  // The slot's arcs are about points relative to the origin too.
  EXPECT_NEAR(
      std::hypot(lists[1]->GetRecord(1)->xc - 1000 * cMil, lists[1]->GetRecord(1)->yc - 700 * cMil),
      20 * cMil, 1e-6);
}

TEST_F(DrilledHolesTest, ScalingAndASecondCall)
{
  auto data = Open(Board(cHoleObjects));
  ASSERT_TRUE(data->GetPadAndViaThroughHolesAndScale(0.5));
  const auto& lists = data->fMultiLayerObjectList->fThroughHoles;
  // Radius and centre are both scaled: 5500 * 0.5 = 2750, and 500 mil * 0.5 = 250 mil.
  EXPECT_DOUBLE_EQ(lists[4]->GetRecord(0)->Rad, 2750);
  EXPECT_DOUBLE_EQ(lists[0]->GetRecord(0)->xc, 250 * cMil);
  // A second call appends five more lists and scales none of them.
  EXPECT_FALSE(data->GetPadAndViaThroughHolesAndScale(0.5));
  // Lists 5 to 9 come from the second call. The via list shows both halves of the rule: the new
  // one at index 9 keeps its unscaled 5500, and the old one at index 4 stays at 2750 instead of
  // being halved again to 1375.
  ASSERT_EQ(lists.Count(), 10);
  EXPECT_DOUBLE_EQ(lists[9]->GetRecord(0)->Rad, 5500);
  EXPECT_DOUBLE_EQ(lists[4]->GetRecord(0)->Rad, 2750);
}

TEST_F(DrilledHolesTest, MountingHolePrefixes)
{
  struct TCase
  {
    std::string Prefix;
    std::vector<std::string> PlatedPin, PlatedMounting;
  };
  // Each plated pad with a hole must land in exactly one of the two lists, whatever the prefix.
  // With "M" the mounting list reads MH4, M1 because MH4 comes first on the board.
  const std::vector<TCase> cases{
      {"MH", {"1", "M1"}, {"MH4"}},    {"", {"1", "M1"}, {"MH4"}}, // an unset prefix becomes MH
      {"error", {"1", "M1"}, {"MH4"}},                             // so does a stored error
      {"M", {"1"}, {"MH4", "M1"}},                                 // one character compares one
      {"MHX", {"1", "MH4", "M1"}, {}},                             // three characters match no pad
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE("prefix " + c.Prefix);
    auto data = Open(Board(cHoleObjects));
    data->FMountingHolePrefix = c.Prefix;
    TBoardOutlineObjectList pins, mounting;
    data->GetPadHolesFromVedidi(true, pins);
    data->GetMountingHolesFromVedidi(true, mounting);
    EXPECT_EQ(Names(pins), c.PlatedPin);
    EXPECT_EQ(Names(mounting), c.PlatedMounting);
    // The reader names its list even when no pad matches, as with prefix MHX.
    EXPECT_EQ(mounting.ListName, "PlatedMountingHoles");
  }
}

TEST_F(DrilledHolesTest, MountingHolesDoNotDependOnWhichReaderRanFirst)
{
  // An unset prefix: the mounting-hole reader alone, and after the pin-hole reader, give the same.
  for (const bool pinsFirst : {false, true})
  {
    SCOPED_TRACE(pinsFirst ? "pin holes first" : "mounting holes first");
    auto data = Open(Board(cHoleObjects));
    // Set explicitly, so that the case does not rest on the constructor's value. If the pin-hole
    // reader stored the MH it falls back to, the mounting-hole reader would start from a different
    // setting in the second round.
    data->FMountingHolePrefix = "";
    TBoardOutlineObjectList pins, mounting;
    if (pinsFirst)
      data->GetPadHolesFromVedidi(true, pins);
    data->GetMountingHolesFromVedidi(true, mounting);
    EXPECT_EQ(Names(mounting), (std::vector<std::string>{"MH4"}));
    EXPECT_EQ(data->FMountingHolePrefix, "") << "no reader changes the setting";
  }
}

TEST_F(DrilledHolesTest, SelectedPadWithoutSelectedViaGivesNoViaHoles)
{
  auto data = Open(Board(cHoleObjects));
  // The selection is made on the simulated board after Open, because the readers look at it when
  // they run.
  for (const auto& object : SimBoard->Objects())
    if (auto pad = std::dynamic_pointer_cast<TSimPad>(object); pad && pad->Name == "2")
      pad->SetState_Selected(true);
  ASSERT_TRUE(data->GetPadAndViaThroughHolesAndScale(1));
  const auto& lists = data->fMultiLayerObjectList->fThroughHoles;
  // One selected pin pad limits both pin-hole lists to selected pads: pads 1 and M1 drop out here,
  // and the slot and square outlines drop out of the next list. The mounting-hole lists go by
  // their own pads' selection, so MH4 stays.
  EXPECT_EQ(Names(*lists[0]), std::vector<std::string>{});
  EXPECT_EQ(Names(*lists[1]), std::vector<std::string>{"2"});
  EXPECT_EQ(Names(*lists[2]), std::vector<std::string>{"MH4"}); // no mounting hole is selected
  // The via list is emptied by the pad's selection, yet it still gets its name, unlike on a board
  // that has no vias.
  EXPECT_EQ(lists[4]->ListName, "ViaHoles");
  EXPECT_TRUE(lists[4]->IsEmpty());

  // With the via selected too, its hole comes back.
  for (const auto& object : SimBoard->Objects())
    if (auto via = std::dynamic_pointer_cast<TSimVia>(object); via && via->HoleSize > 0)
      via->SetState_Selected(true);
  // Pad 2 is still selected at this point. The via with hole size 0 was left unselected and gives
  // no hole either way.
  TBoardOutlineObjectList vias;
  data->GetMultiLayerViaHolesFromVedidi(vias);
  EXPECT_EQ(Names(vias), std::vector<std::string>{"Via_0"});
}

TEST_F(DrilledHolesTest, BoardWithoutViasHasAnUnnamedEmptyFifthList)
{
  auto data = Open(Board(
      R"({"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 1500, "y": 1500, "holeSize": 40})"));
  ASSERT_TRUE(data->GetPadAndViaThroughHolesAndScale(1));
  const auto& lists = data->fMultiLayerObjectList->fThroughHoles;
  // The fifth list is added even without vias, so the index of each list holds on such a board.
  // Its name does not: looking for "ViaHoles" by name would find nothing here.
  ASSERT_EQ(lists.Count(), 5);
  EXPECT_TRUE(lists[4]->IsEmpty());
  EXPECT_EQ(lists[4]->ListName, "");
  EXPECT_EQ(lists[0]->Count(), 1);
}

/// A pad whose hole cannot be read.
class TUnreadablePad : public TSimPad2
{
public:
  TExtendedHoleType GetState_HoleType() override { throw EHostError("Pad is gone"); }
};

TEST_F(DrilledHolesTest, UnreadablePadIsReportedAndTheRunGoesOn)
{
  auto data = Open(Board(
      R"({"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 1500, "y": 1500, "holeSize": 40})"));
  // Added as an object because a board text cannot describe a pad that throws. Layer, name,
  // plating and the 30 mil hole are those of an ordinary plated pin hole, so the exception alone
  // keeps P9 out of the list.
  auto broken = std::make_shared<TUnreadablePad>();
  broken->Layer = MultiLayerV7();
  broken->Name = "P9";
  broken->HoleSize = 300000;
  broken->Plated = true;
  SimBoard->AddPCBObject(broken);
  TBoardOutlineObjectList holes;
  data->GetPadHolesFromVedidi(true, holes);
  EXPECT_EQ(Names(holes), std::vector<std::string>{"1"});
  // The error line joins the pad's name and the exception's message. Pad 1 is still read, so one
  // failing pad costs its own hole and no other.
  ASSERT_EQ(data->FErrorReportList->Count(), 1);
  EXPECT_EQ(data->FErrorReportList->First(), "Exception reading Pad data : P9 | Pad is gone");
}

// Runs the blind and buried via code on a stack-up of three records, over four copper layers from
// Top to Bottom. SetUp places one blind, one buried and one through via, each with its own hole
// size and x position, so a result tells which via it came from.
class BlindAndBuriedViasTest : public DrilledHolesTest
{
protected:
  void SetUp() override
  {
    // The base fixture comes first, because Open works on its Sim.
    DrilledHolesTest::SetUp();
    Data = Open(SevenLayerBoard("core", "core", "core"));
    // Moves the origin to x = 1000 mil, so the vias at 2000, 2100 and 2200 mil are expected at
    // 1000, 1100 and 1200.
    SimBoard->SetState_XOrigin(1000 * cMil);
    // Blind via from Top to Mid1 with a 10 mil hole; the next is buried between Mid1 and Mid2 with
    // 12 mil, and the last goes through the board with 8 mil.
    SimBoard->addVia(2000 * cMil, 1000 * cMil, 200000, 100000, TopLayerV7(), MidLayerV7(1));
    SimBoard->addVia(2100 * cMil, 1000 * cMil, 200000, 120000, MidLayerV7(1), MidLayerV7(2));
    SimBoard->addVia(2200 * cMil, 1000 * cMil, 200000, 80000, TopLayerV7(), BottomLayerV7());
  }
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
};

TEST_F(BlindAndBuriedViasTest, EachRecordGetsTheViasThatPassThroughIt)
{
  const auto& stack = *Data->fMultiLayerObjectList;
  ASSERT_EQ(stack.Count(), 3);
  // Top-Mid1 takes the blind via, Mid1-Mid2 the buried one, Mid2-Bottom neither.
  const std::vector<std::vector<std::string>> expected{{"blind"}, {"buried"}, {}};
  const std::vector<std::string> names{"Top Layer_Mid-Layer 1_ViaHoles",
                                       "Mid-Layer 1_Mid-Layer 2_ViaHoles", ""};
  // First and last layer of the blind and the buried via, counted from 1 at the top: Top is 1,
  // Mid1 is 2, Mid2 is 3. Records count from 0, so record i lies between layers i + 1 and i + 2.
  const std::vector<std::pair<int, int>> spans{{1, 2}, {2, 3}};
  for (int i = 0; i < 3; ++i)
  {
    SCOPED_TRACE(i);
    std::vector<std::string> wanted;
    for (size_t v = 0; v < spans.size(); ++v)
      if (stack.AddBlindOrBuriedViaHoleTest(spans[v].first, spans[v].second, i))
        wanted.push_back(v == 0 ? "blind" : "buried");
    EXPECT_EQ(wanted, expected[i]);
  }
  Data->AddBlindAndBuriedViaHolesToMultiLayerObjectList(0.5);
  for (int i = 0; i < 3; ++i)
  {
    SCOPED_TRACE(i);
    const auto& holes = *stack.GetLayerRecord(i)->fBlindOrBuriedVias;
    // The name is built from the record's two layers, but a record that gets no via keeps an empty
    // name.
    EXPECT_EQ(holes.ListName, names[i]);
    ASSERT_EQ(holes.Count(), static_cast<int>(expected[i].size()));
    if (holes.IsEmpty())
      continue;
    const auto& hole = *holes.GetRecord(0);
    const double holeSize = i == 0 ? 100000 : 120000;
    // The diameter grows by 1000 units before halving and scaling: (100000 + 1000) / 2 * 0.5 =
    // 25250 for the blind via and 30250 for the buried one.
    EXPECT_DOUBLE_EQ(hole.Rad, (holeSize + 1000) / 2 * 0.5);
    EXPECT_DOUBLE_EQ(hole.xc, ((i == 0 ? 2000 : 2100) - 1000) * cMil * 0.5);
    // Both records expect index 0, so the number does not run on from one record to the next.
    EXPECT_EQ(hole.PadDes, "BlindOrBuried0");
    EXPECT_EQ(hole.IdfHoleType, htIdfVia);
    EXPECT_TRUE(hole.Plated);
  }
  // The through via is in "ViaHoles" only.
  TBoardOutlineObjectList through;
  Data->GetMultiLayerViaHolesFromVedidi(through);
  ASSERT_EQ(through.Count(), 1);
  // (80000 + 1000) / 2 = 40500. The reader is called directly here, so no scale is applied.
  EXPECT_DOUBLE_EQ(through.GetRecord(0)->Rad, 40500);
}

TEST_F(BlindAndBuriedViasTest, BlindAndBuriedViaTestNeedsMultiLayerMode)
{
  // The blind and buried vias are on the board, so the mode alone makes this false.
  Data->FMultiLayerMode = false;
  EXPECT_FALSE(Data->BlindAndBuriedViaTest());
  Data->FMultiLayerMode = true;
  EXPECT_TRUE(Data->BlindAndBuriedViaTest());
  // Only through vias left: nothing blind or buried.
  std::vector<std::shared_ptr<TSimVia>> partial;
  // The vias are gathered first and removed afterwards, so the object list does not change while
  // it is being walked. HighLayer is the layer where a via ends: Mid1 and Mid2 for the two to
  // remove, Bottom for the through via that stays.
  for (const auto& object : SimBoard->Objects())
    if (auto via = std::dynamic_pointer_cast<TSimVia>(object);
        via && via->HighLayer != BottomLayerV7())
      partial.push_back(via);
  for (const auto& via : partial)
    SimBoard->RemovePCBObject(via);
  EXPECT_FALSE(Data->BlindAndBuriedViaTest());
}

TEST_F(BlindAndBuriedViasTest, HoleCirclesOfOneLayer)
{
  // Of the three pads only P1 gives a circle, of radius 15 mil: P2's 40 mil hole is larger than
  // its 30 mil copper, and P3 has no hole.
  SimBoard->addPad("P1", 1500 * cMil, 1000 * cMil, 600000, 600000, 300000);
  SimBoard->addPad("P2", 1600 * cMil, 1000 * cMil, 300000, 300000, 400000); // hole beyond copper
  SimBoard->addPad("P3", 1700 * cMil, 1000 * cMil, 300000, 300000, 0, TopLayerV7());
  // Reads one layer into a fresh list and returns each circle as x and radius in mil, x relative
  // to the origin. These are plain etCircle elements, not etHole, and their radius is exactly half
  // the hole: 5 mil for the blind via, without the extra 1000 units of the drilled-hole lists.
  auto radii = [&](bool aPads, TV7_Layer aLayer)
  {
    TBoardOutlineObjectList list;
    if (aPads)
      Data->AddMultiLayerPadHolesToList(aLayer, list);
    else
      Data->AddMultiLayerViaHolesToList(aLayer, list);
    std::vector<std::pair<double, double>> circles;
    for (const auto& e : list)
    {
      EXPECT_EQ(e->Element, etCircle);
      circles.push_back({e->xc / cMil, e->Rad / cMil});
    }
    return circles;
  };
  using TCircles = std::vector<std::pair<double, double>>;
  EXPECT_EQ(radii(true, MidLayerV7(1)), (TCircles{{500, 15}}));
  EXPECT_EQ(radii(true, TopLayerV7()), (TCircles{{500, 15}}));
  // Vias: the blind one reaches Mid1, the buried one Mid1 and Mid2, the through via every layer.
  EXPECT_EQ(radii(false, TopLayerV7()), (TCircles{{1000, 5}, {1200, 4}}));
  EXPECT_EQ(radii(false, MidLayerV7(1)), (TCircles{{1000, 5}, {1100, 6}, {1200, 4}}));
  EXPECT_EQ(radii(false, MidLayerV7(2)), (TCircles{{1100, 6}, {1200, 4}}));
  EXPECT_EQ(radii(false, BottomLayerV7()), (TCircles{{1200, 4}}));
}

TEST_F(DrilledHolesTest, InternalPlaneActionTestOverPlaneAndSignalSides)
{
  auto data = Open(Board(""));
  auto record = std::make_shared<TMultiLayerObject>();
  // A record with a plane above and a signal layer below, so each action can be asked about both
  // sides. The third argument of InternalPlaneActionTest is true for the upper layer and false for
  // the lower.
  record->fUpperLayerIsInternalPlane = true;
  record->fLowerLayerIsInternalPlane = false;
  // Cleared first so that the record gets index 0, and index 1 is out of range for the last check.
  data->fMultiLayerObjectList->Clear();
  data->fMultiLayerObjectList->Add(record);
  struct TCase
  {
    TOutliningAction Action;
    bool PlaneSide, SignalSide;
  };
  // Plane actions apply to the plane side alone and the other actions to the signal side alone,
  // olNONE included, so exactly one of the two answers is true in each case.
  const std::vector<TCase> cases{{olPLANES, true, false},       {olTOPPLANES, true, false},
                                 {olBOTTOMPLANES, true, false}, {olPADS, false, true},
                                 {olTOPTRACKS, false, true},    {olPOLYGONS, false, true},
                                 {olNONE, false, true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(static_cast<int>(c.Action));
    EXPECT_EQ(data->InternalPlaneActionTest(0, c.Action, true), c.PlaneSide);
    EXPECT_EQ(data->InternalPlaneActionTest(0, c.Action, false), c.SignalSide);
  }
  EXPECT_FALSE(data->InternalPlaneActionTest(1, olPADS, true)); // no such record
}

TEST(MultiLayerActionTest, FlagsAndFeatureWords)
{
  struct TCase
  {
    TOutliningAction Action;
    std::vector<bool> Flags; // pads, vias, tracks, polygons, silkscreen, silkscreen text
    std::string Word;
  };
  // Two cases break the pattern of one flag and one word: olPLANES sets a word but no flag, and
  // olTOPPADS clears the flags but leaves the caller's word as it was.
  const std::vector<TCase> cases{
      {olPADS, {1, 0, 0, 0, 0, 0}, "Pads"},
      {olVIAS, {0, 1, 0, 0, 0, 0}, "Vias"},
      {olTRACKS, {0, 0, 1, 0, 0, 0}, "Tracks"},
      {olPOLYGONS, {0, 0, 0, 1, 0, 0}, "Polygons"},
      {olOVERLAYS, {0, 0, 0, 0, 1, 0}, "SilkScreen"},
      {olOVERLAYTEXT, {0, 0, 0, 0, 0, 1}, "SilkScreenText"},
      {olPLANES, {0, 0, 0, 0, 0, 0}, "Plane"},
      {olTOPPADS, {0, 0, 0, 0, 0, 0}, "unchanged"},
  };
  for (const auto& c : cases)
  {
    // The flags start true and the word starts with a marker, so the test sees that
    // GetMultiLayerAction clears the flags that do not apply, and whether it wrote the word at
    // all.
    bool pads = true, vias = true, tracks = true, polygons = true, silk = true, silkText = true;
    std::string word = "unchanged";
    TCommonPcb3DFormAdV8::GetMultiLayerAction(c.Action, pads, vias, tracks, polygons, silk,
                                              silkText, word);
    EXPECT_EQ((std::vector<bool>{pads, vias, tracks, polygons, silk, silkText}), c.Flags);
    EXPECT_EQ(word, c.Word);
  }
}

} // namespace
