// Tests of the split-plane and height-rule outlines: the plane's outer loop first, then what the
// pads cut from it by their connection style, the temporary PCB of a kept run, empty planes, the
// one-list form, and the height rules of rooms on either side.
#include "board3d/Pcb3dData.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

constexpr double cMil = 10000;
constexpr double cThickness = 620000;
constexpr TColor cRules = 0x00CCCC;

/// A board (mil, origin 1000, 1000) whose Plane1 is one split plane of 1000 mil square, with a
/// pad of each plane connection style, and rooms with height rules.
const char* const cBoard =
    R"json({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\Planes.PcbDoc",
 "origin": {"x": 1000, "y": 1000},
 "objects": [
  {"kind": "splitPlane", "layer": "Plane1", "net": "GND",
   "segments": [{"kind": "line", "x": 1000, "y": 1000}, {"kind": "line", "x": 2000, "y": 1000},
                {"kind": "line", "x": 2000, "y": 2000}, {"kind": "line", "x": 1000, "y": 2000}],
   "pieces": [{"kind": "region", "layer": "Plane1", "net": "GND",
               "points": [[1000, 1000], [2000, 1000], [2000, 2000], [1000, 2000]]}]},
  {"kind": "pad", "layer": "MultiLayer", "name": "N", "x": 1300, "y": 1300, "xSize": 60, "ySize": 60, "holeSize": 40,
   "planeConnection": "none", "planeClearance": 10},
  {"kind": "pad", "layer": "MultiLayer", "name": "D", "x": 1500, "y": 1500, "xSize": 60, "ySize": 60, "holeSize": 40,
   "planeConnection": "direct"},
  {"kind": "pad", "layer": "MultiLayer", "name": "RL", "x": 1700, "y": 1700, "xSize": 60, "ySize": 60, "holeSize": 40,
   "planeConnection": "relief", "reliefExpansion": 10, "reliefAirGap": 10, "reliefConductorWidth": 10, "reliefEntries": 4},
  {"kind": "rule", "ruleKind": "room", "layer": "Bottom", "name": "R1", "confine": "in",
   "segments": [{"kind": "line", "x": 1100, "y": 1100}, {"kind": "line", "x": 1300, "y": 1100},
                {"kind": "line", "x": 1300, "y": 1300}, {"kind": "line", "x": 1100, "y": 1300}]},
  {"kind": "rule", "ruleKind": "room", "layer": "Top", "name": "R2", "confine": "in",
   "segments": [{"kind": "line", "x": 1500, "y": 1500}, {"kind": "line", "x": 1600, "y": 1500},
                {"kind": "line", "x": 1600, "y": 1600}]},
  {"kind": "rule", "ruleKind": "height", "name": "H1", "scope1": "WithinRoom(R1)", "maxHeight": 5},
  {"kind": "rule", "ruleKind": "height", "name": "H2", "scope1": "WithinRoom(R9)", "maxHeight": 6},
  {"kind": "rule", "ruleKind": "height", "name": "H3", "scope1": "All", "maxHeight": 7},
  {"kind": "rule", "ruleKind": "height", "name": "H4", "scope1": "TouchesRoom(R2)", "maxHeight": 8}]})json";

class SplitPlanesAndHeightRulesTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    Sim.addProject("D:\\Job\\Planes.PrjPcb"); // temporary PCBs join the project
    SimBoard = OpenBoardText(Sim, cBoard);
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
    Data->FReg = GlobalReg;
    Data->fBoardThicknessInPcbUnits = cThickness;
    Data->fHeightRuleColour = cRules;
    Data->FBoardPartFileName = "D:\\Job\\Planes.SldPrt";
  }
  static void Extent(const TBoardOutlineObjectList& aList, double& xl, double& yl, double& xh,
                     double& yh)
  {
    aList.GetTrueExtent(xl, yl, xh, yh);
  }
  std::shared_ptr<TSimBoard> SimBoard;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
};

TEST_F(SplitPlanesAndHeightRulesTest, OuterLoopFirstThenTheCutsOfThePads)
{
  TOutlineLists lists;
  ASSERT_TRUE(Data->GetSplitPlaneOutlineLists(InternalPlaneV7(1), true, true, true, 0, lists));
  // The outline, the no-connect pad's clearance circle, the relief's four pieces; nothing for
  // the direct pad.
  ASSERT_EQ(lists.Count(), 6);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  Extent(*lists.Items(0), xl, yl, xh, yh);
  EXPECT_DOUBLE_EQ(xl, 0); // board-origin relative
  EXPECT_DOUBLE_EQ(xh, 1000 * cMil);
  // In the clipper's order: one piece about the no-connect pad at 300, 300 (hole / 2 + clearance
  // = 30 mil), four about the relief pad at 700, 700.
  int clearance = 0, relief = 0;
  for (int i = 1; i < 6; ++i)
  {
    Extent(*lists.Items(i), xl, yl, xh, yh);
    if (std::abs(xl - 270 * cMil) < 2000 && std::abs(xh - 330 * cMil) < 2000 &&
        std::abs(yl - 270 * cMil) < 2000 && std::abs(yh - 330 * cMil) < 2000)
      ++clearance;
    else if (xl > 650 * cMil && xh < 750 * cMil && yl > 650 * cMil && yh < 750 * cMil)
      ++relief;
  }
  EXPECT_EQ(clearance, 1);
  EXPECT_EQ(relief, 4);
  EXPECT_TRUE(Data->FErrorReportList->IsEmpty()) << Data->FErrorReportList->Text();
}

TEST_F(SplitPlanesAndHeightRulesTest, KeptTemporaryPcbExceptInAVerifyRun)
{
  Data->FKeepTempPcb = true;
  TOutlineLists verify;
  Data->GetSplitPlaneOutlineLists(InternalPlaneV7(1), true, false, true, 0, verify);
  EXPECT_EQ(Sim.PcbServer()->GetCurrentPCBBoard(), SimBoard);
  TOutlineLists kept;
  Data->GetSplitPlaneOutlineLists(InternalPlaneV7(1), true, false, false, 0, kept);
  const auto temp = Sim.PcbServer()->GetCurrentPCBBoard();
  ASSERT_TRUE(temp);
  EXPECT_NE(temp, SimBoard);
  EXPECT_NE(temp->GetState_FileName().find("PlaneOutline.PcbDoc"), std::string::npos);
  // Without the offset the shapes stay in board coordinates.
  double xl = 0, yl = 0, xh = 0, yh = 0;
  Extent(*kept.Items(0), xl, yl, xh, yh);
  EXPECT_DOUBLE_EQ(xl, 1000 * cMil);
}

TEST_F(SplitPlanesAndHeightRulesTest, PlaneWithoutSplitPlanes)
{
  TOutlineLists lists;
  EXPECT_TRUE(Data->GetSplitPlaneOutlineLists(InternalPlaneV7(2), true, true, false, 0, lists));
  EXPECT_TRUE(lists.IsEmpty());
  TBoardOutlineObjectList list;
  EXPECT_FALSE(Data->GetSplitPlaneOutlines(InternalPlaneV7(2), true, true, 0, list));
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(SplitPlanesAndHeightRulesTest, OneListOfThePlanesShapes)
{
  TBoardOutlineObjectList list;
  ASSERT_TRUE(Data->GetSplitPlaneOutlines(InternalPlaneV7(1), true, true, 0, list));
  double xl = 0, yl = 0, xh = 0, yh = 0;
  Extent(list, xl, yl, xh, yh);
  EXPECT_DOUBLE_EQ(xl, 1000 * cMil); // board coordinates
  EXPECT_DOUBLE_EQ(xh, 2000 * cMil);
  EXPECT_GT(list.Count(), 4);
  // Neither a verify run nor a kept temporary PCB, or polygon clipping: false.
  TBoardOutlineObjectList other;
  EXPECT_FALSE(Data->GetSplitPlaneOutlines(InternalPlaneV7(1), true, false, 0, other));
  Data->fUsePolygonClipping = true;
  EXPECT_FALSE(Data->GetSplitPlaneOutlines(InternalPlaneV7(1), true, true, 0, other));
}

TEST_F(SplitPlanesAndHeightRulesTest, HeightRulesOfExistingRooms)
{
  TOutlineLists lists;
  Data->HeightRulesToObjectList(lists);
  ASSERT_EQ(lists.Count(), 2);
  const auto& bottom = *lists.Items(0);
  EXPECT_EQ(bottom.ListName, "H1");
  EXPECT_DOUBLE_EQ(bottom.BodyHeight, 5 * cMil);
  EXPECT_DOUBLE_EQ(bottom.offset, cThickness);
  EXPECT_FALSE(bottom.Top);
  EXPECT_TRUE(bottom.ExtrudeSingleDir);
  EXPECT_FALSE(bottom.ReverseExtrudeDir);
  EXPECT_EQ(bottom.Colour, cRules);
  EXPECT_EQ(bottom.Count(), 4);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  Extent(bottom, xl, yl, xh, yh);
  EXPECT_DOUBLE_EQ(xl, 100 * cMil);
  const auto& top = *lists.Items(1);
  EXPECT_EQ(top.ListName, "H4");
  EXPECT_DOUBLE_EQ(top.offset, 0);
  EXPECT_TRUE(top.Top);
  EXPECT_EQ(Data->FStatusReportList->IndexOf("Creating Height Rule feature from room : R1"), 0);
  EXPECT_EQ(Data->FStatusReportList->IndexOf("Creating Height Rule feature from room : R2"), 1);
}

} // namespace
