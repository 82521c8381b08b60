// Tests of the lines the board 3D data object gives the PCB panel's feature tree: names and codes
// of holes, keep-outs, cut-outs, height rules and components, the board outline entry and the
// stack-up layers.
#include "board3d/MultiLayerObjectList.h"
#include "board3d/Pcb3dData.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

/// A two-layer board (mil, origin 1000, 1000) with the given objects.
std::string Board(const std::string& aObjects)
{
  // Gives each board a file name of its own, Panel1.PcbDoc and onwards. The outline around the
  // objects is fixed: a rectangle of 3000 by 2000 mil starting at the origin.
  static int serial = 0;
  return R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\Panel)" +
         std::to_string(++serial) +
         R"(.PcbDoc", "origin": {"x": 1000, "y": 1000},
  "outline": {"trackSize": 10, "segments": [
    {"kind": "line", "x": 1000, "y": 1000}, {"kind": "line", "x": 4000, "y": 1000},
    {"kind": "line", "x": 4000, "y": 3000}, {"kind": "line", "x": 1000, "y": 3000}]},
  "objects": [)" +
         aObjects + "]}";
}

// Fixture that opens a board text and compares the lines written for the feature tree as whole
// lists, so that order, extra lines and missing lines all count.
class PanelTreeListsTest : public TGlobalStateTest
{
protected:
  // Takes the complete board text, so callers wrap their objects in Board first. SimBoard keeps a
  // reference to the board while the test runs.
  std::unique_ptr<TCommonPcb3DFormAdV8> Open(const std::string& aBoard)
  {
    SimBoard = OpenBoardText(Sim, aBoard);
    auto data = std::make_unique<TCommonPcb3DFormAdV8>();
    data->FReg = GlobalReg;
    return data;
  }
  // Copies the list in order into a vector, which can be compared in one step and is printed in
  // full when a test fails.
  static std::vector<std::string> Lines(const TStringList& aList)
  {
    std::vector<std::string> lines;
    for (int i = 0; i < aList.Count(); ++i)
      lines.push_back(aList.Strings(i));
    return lines;
  }
  std::shared_ptr<TSimBoard> SimBoard;
};

// The digit after the colon is 0 for plated and 1 for non-plated. The one after the equals sign is
// 0 for a pin, 1 for a via, 2 for the non-plated mounting hole and 3 for the plated one. A
// component's pad is written as designator, dot and name, and a free pad without a name as NoDes.
TEST_F(PanelTreeListsTest, HoleLinesNameThePadAndCodePlatingAndKind)
{
  // Pads that do not state "plated" count as plated here, as the lines for U3.1 and J1.MH1 show.
  auto data = Open(Board(R"j(
    {"kind": "component", "pattern": "DIP", "x": 1500, "y": 1500,
     "designator": {"layer": "TopOverlay", "text": "U3", "x": 1500, "y": 1600},
     "children": [{"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 1500, "y": 1500, "holeSize": 40}]},
    {"kind": "pad", "layer": "MultiLayer", "name": "", "x": 1700, "y": 1500, "holeSize": 40, "plated": false},
    {"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 1800, "y": 1500, "holeSize": 40, "plated": false},
    {"kind": "pad", "layer": "MultiLayer", "name": "MH4", "x": 1200, "y": 1200, "holeSize": 125, "plated": false},
    {"kind": "component", "pattern": "CONN", "x": 3000, "y": 2000,
     "designator": {"layer": "TopOverlay", "text": "J1", "x": 3000, "y": 2100},
     "children": [{"kind": "pad", "layer": "MultiLayer", "name": "MH1", "x": 3000, "y": 2000, "holeSize": 125}]},
    {"kind": "pad", "layer": "MultiLayer", "name": "Q1", "x": 2200, "y": 1700, "holeType": "square",
     "holeSize": 30, "plated": false},
    {"kind": "via", "layer": "MultiLayer", "x": 2000, "y": 1500, "size": 3, "holeSize": 1})j"));
  TStringList list;
  // An entry placed beforehand shows that the method appends to the list it is given and does not
  // clear it.
  list.Add("kept");
  data->GetHoleListForPanelTreeView(list);
  // Plated pins, non-plated pins, plated then non-plated mounting holes, through vias; the
  // square hole's outline gives no line of its own.
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"kept", "U3.1:0=0", "NoDes:1=0", "1:1=0",
                                                   "J1.MH1:0=3", "MH4:1=2", "Via_0:0=1"}));
}

// The number is the position among all keep-outs, counted from 1 across layers and names. The
// named region comes third and so reads KO3, not KO1.
TEST_F(PanelTreeListsTest, KeepoutLinesNumberEveryListByItsPosition)
{
  auto data = Open(Board(R"j(
    {"kind": "fill", "layer": "Top", "keepout": true, "x1": 1100, "y1": 1100, "x2": 1200, "y2": 1200},
    {"kind": "fill", "layer": "Bottom", "keepout": true, "x1": 1300, "y1": 1100, "x2": 1400, "y2": 1200},
    {"kind": "region", "layer": "Top", "keepout": true, "name": "KO",
     "points": [[2000, 2000], [2100, 2000], [2100, 2100], [2000, 2100]]})j"));
  TStringList list;
  data->GetKeepoutListForPanelTreeView(list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Keepout1=Top", "Keepout2=Bottom", "KO3=Top"}));
}

TEST_F(PanelTreeListsTest, OutlineCutOutHeightRuleAndComponentLines)
{
  // The raw string needs its j delimiter: the rule scopes contain a closing bracket followed by a
  // quote, which would end a plain raw string early. The height rule has no layer of its own; its
  // scope names RoomA, which lies on the bottom, and that gives "Tall=Bottom".
  auto data = Open(Board(R"j(
    {"kind": "region", "layer": "MultiLayer", "regionKind": "boardCutout",
     "points": [[2000, 2000], [2200, 2000], [2200, 2200], [2000, 2200]]},
    {"kind": "component", "layer": "Top", "pattern": "0805", "x": 2000, "y": 1500,
     "designator": {"layer": "TopOverlay", "text": "R1", "x": 2000, "y": 1600}},
    {"kind": "component", "layer": "Bottom", "pattern": "SOT23", "x": 3000, "y": 1500,
     "designator": {"layer": "BottomOverlay", "text": "Q7", "x": 3000, "y": 1600}},
    {"kind": "rule", "ruleKind": "room", "name": "RoomA", "scope1": "InComponent('R1')",
     "layer": "Bottom", "segments": [
       {"kind": "line", "x": 1500, "y": 1200}, {"kind": "line", "x": 1800, "y": 1200},
       {"kind": "line", "x": 1800, "y": 1400}, {"kind": "line", "x": 1500, "y": 1400}]},
    {"kind": "rule", "ruleKind": "height", "name": "Tall", "scope1": "WithinRoom('RoomA')",
     "maxHeight": 200})j"));
  // Set by hand before the outline is read, because Open leaves this field alone.
  data->FOutlineLayer = 0;
  TStringList outline, cutOuts, rules, components;
  data->GetBoardOutlineDataForPanelTreeView(outline);
  data->GetCutOutListForPanelTreeView(cutOuts);
  data->GetHeightRuleListForPanelTreeView(rules);
  data->GetComponentListForPanelTreeView(components);
  EXPECT_EQ(Lines(outline), (std::vector<std::string>{"Board Shape"}));
  // The reading names the unnamed cut-out region in the PCB and lists it under that name.
  EXPECT_EQ(Lines(cutOuts), (std::vector<std::string>{"CutOut_1"}));
  EXPECT_EQ(Lines(rules), (std::vector<std::string>{"Tall=Bottom"}));
  // Component lines pair the designator with the pattern and follow board order; the side a
  // component sits on does not show.
  EXPECT_EQ(Lines(components), (std::vector<std::string>{"R1=0805", "Q7=SOT23"}));
}

TEST_F(PanelTreeListsTest, AnEmptyBoardGivesNoLinesAndTheLayersOneLinePerRecord)
{
  auto data = Open(Board(""));
  TStringList cutOuts, holes, keepouts, rules, components, layers;
  data->GetCutOutListForPanelTreeView(cutOuts);
  data->GetHoleListForPanelTreeView(holes);
  data->GetKeepoutListForPanelTreeView(keepouts);
  data->GetHeightRuleListForPanelTreeView(rules);
  data->GetComponentListForPanelTreeView(components);
  // No count can be negative, so a sum of zero means that all five lists are empty.
  EXPECT_EQ(cutOuts.Count() + holes.Count() + keepouts.Count() + rules.Count() + components.Count(),
            0);
  data->GetLayerListForPanelTreeView(layers);
  TStringList expected;
  // The expected lines come from the data object's own layer list, so this checks that the tree
  // gets them unchanged and in the same order.
  data->fMultiLayerObjectList->GetLayerListforPanel(expected);
  EXPECT_EQ(Lines(layers), Lines(expected));
  // Without this check two empty lists would compare as equal and the test would pass with no
  // layers at all.
  EXPECT_GE(layers.Count(), 1);
}

} // namespace
