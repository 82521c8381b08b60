// Tests of the board 3D data object's board outline and cut-outs: the outline's source and its
// status and error lines, the scaled profile, the layer reader, the cut-out lists and the board
// shape readers and repair.
#include "board3d/Pcb3dData.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/CutOuts.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr double cMil = 10000;

/// A board (mil, origin 1000, 1000) whose shape is the rectangle 1000..3000 x 1000..2000, with
/// aObjects as its objects and aOutline in place of that shape when given.
std::string Board(const std::string& aObjects, const std::string& aOutline = "")
{
  const std::string outline = aOutline.empty()
                                  ? R"({"segments": [{"kind": "line", "x": 1000, "y": 1000},
        {"kind": "line", "x": 3000, "y": 1000}, {"kind": "line", "x": 3000, "y": 2000},
        {"kind": "line", "x": 1000, "y": 2000}]})"
                                  : aOutline;
  static int serial = 0; // every board its own document
  return R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\Outline)" +
         std::to_string(++serial) + R"(.PcbDoc", "origin": {"x": 1000, "y": 1000}, "outline": )" +
         outline + R"(, "objects": [)" + aObjects + "]}";
}

/// A track on mechanical layer 1 (mil).
std::string Mech1Track(double x1, double y1, double x2, double y2)
{
  return R"({"kind": "track", "layer": "Mech1", "x1": )" + std::to_string(x1) + R"(, "y1": )" +
         std::to_string(y1) + R"(, "x2": )" + std::to_string(x2) + R"(, "y2": )" +
         std::to_string(y2) + R"(, "width": 10})";
}

/// The rectangle 1500..2500 x 1200..1800 on mechanical layer 1, its first corner at (1500, 1200 +
/// aGap) (mil): a closed outline for aGap 0.
std::string Mech1Rectangle(double aGap = 0, double aSecondGap = 0)
{
  return Mech1Track(1500, 1200, 2500, 1200) + "," + Mech1Track(2500, 1200 + aGap, 2500, 1800) +
         "," + Mech1Track(2500, 1800, 1500, 1800) + "," +
         Mech1Track(1500, 1800, 1500, 1200 + aSecondGap);
}

/// The outline of the board shape 1000..3000 x 1000..2000 whose right side stops aGap (mil) short
/// of the top right corner, where an arc ends that should meet it.
std::string OpenShape(double aGap)
{
  return R"({"segments": [{"kind": "line", "x": 1000, "y": 1000},
    {"kind": "arc", "x": 3000, "y": 1000, "cx": 3000, "cy": 1500, "radius": 500, "angle1": 270, "angle2": 90},
    {"kind": "line", "x": 3000, "y": )" +
         std::to_string(2000 + aGap) + R"(}, {"kind": "line", "x": 1000, "y": 2000}]})";
}

class BoardOutlineTest : public TGlobalStateTest
{
protected:
  std::unique_ptr<TCommonPcb3DFormAdV8> Open(const std::string& aBoard)
  {
    SimBoard = OpenBoardText(Sim, aBoard);
    auto data = std::make_unique<TCommonPcb3DFormAdV8>();
    data->FReg = GlobalReg;
    data->fBoardThicknessInPcbUnits = 620000;
    data->fPcbColour = 0x123456;
    data->fKeepoutColour = 0x654321;
    return data;
  }
  static bool Has(const TStringList& aList, const std::string& aLine)
  {
    for (int i = 0; i < aList.Count(); ++i)
      if (aList[i] == aLine)
        return true;
    return false;
  }
  std::shared_ptr<TSimBoard> SimBoard;
};

/// The lines of aList as (x1, y1, x2, y2) in mil.
std::vector<std::vector<double>> LinesInMil(const TBoardOutlineObjectList& aList, double aUnit)
{
  std::vector<std::vector<double>> lines;
  for (const auto& e : aList)
    lines.push_back({e->X1 / aUnit, e->Y1 / aUnit, e->X2 / aUnit, e->Y2 / aUnit});
  return lines;
}

TEST_F(BoardOutlineTest, OutlineSettingZeroReadsTheBoardShapeAndNotTheLayer)
{
  // The layer's open rectangle would be reported if it were checked; the board shape is used.
  auto data = Open(Board(Mech1Rectangle(5)));
  data->FOutlineLayer = 0;
  EXPECT_TRUE(data->GetBoardOutlineOnlyAndScale(1.0 / cMil));
  EXPECT_TRUE(Has(*data->FStatusReportList, "Using Board Shape to create the Board Outline"));
  EXPECT_EQ(Sim.Messages()->Rows.size(), 0u);
  const auto& profile = *data->fMultiLayerObjectList->fPcbProfile;
  ASSERT_EQ(profile.Count(), 4);
  double xl = 1e9, yl = 1e9, xh = -1e9, yh = -1e9;
  profile.GetTrueExtent(xl, yl, xh, yh);
  EXPECT_NEAR(xl, 0, 1e-9);
  EXPECT_NEAR(yl, 0, 1e-9);
  EXPECT_NEAR(xh, 2000, 1e-9);
  EXPECT_NEAR(yh, 1000, 1e-9);
}

TEST_F(BoardOutlineTest, ClosedOutlineLayerGivesAScaledOriginRelativeProfile)
{
  auto data = Open(Board(Mech1Rectangle()));
  data->FOutlineLayer = MechanicalLayerV7(1);
  ASSERT_TRUE(data->GetBoardOutlineOnlyAndScale(0.5));
  EXPECT_TRUE(Has(*data->FStatusReportList, " Using Mechanical 1 to create the Board Outline"));
  const auto& profile = *data->fMultiLayerObjectList->fPcbProfile;
  const std::vector<std::vector<double>> expected{
      {250, 100, 750, 100}, {750, 100, 750, 400}, {750, 400, 250, 400}, {250, 400, 250, 100}};
  EXPECT_EQ(LinesInMil(profile, cMil), expected);
  EXPECT_DOUBLE_EQ(profile.BodyHeight, 20000); // the layer list's 40000, scaled
  EXPECT_EQ(data->FErrorReportList->Count(), 0);
}

TEST_F(BoardOutlineTest, LayerWithAGapAboveTheRepairLimitFallsBackToTheBoardShape)
{
  // A gap of 0.3 mil (3000 units) is closed by the check, one of 1 mil (10000) is not.
  auto data = Open(Board(Mech1Rectangle(0.3, 1)));
  data->FOutlineLayer = MechanicalLayerV7(1);
  ASSERT_TRUE(data->GetBoardOutlineOnlyAndScale(1.0 / cMil));
  EXPECT_TRUE(Has(*data->FErrorReportList, "Board Shape used to create the Board Outline  - there "
                                           "are Gap errors on the Board Outline Layer"));
  double xl = 0, yl = 0, xh = 0, yh = 0;
  data->fMultiLayerObjectList->fPcbProfile->GetTrueExtent(xl, yl, xh, yh);
  EXPECT_NEAR(xh, 2000, 1e-9); // the board shape, not the layer's rectangle
  // The PCB keeps the repair of the small gap: two track ends meet at (2500, 1200) mil.
  TInterfaceList tracks;
  GetBoardObjects(SimBoard, tracks, TObjectSet{eTrackObject}, TV6_LayerSet{57});
  int ends = 0;
  for (const auto& item : tracks)
  {
    auto track = std::dynamic_pointer_cast<IPCB_Track>(item);
    ends += (track->GetState_X1() == 25000000 && track->GetState_Y1() == 12000000) +
            (track->GetState_X2() == 25000000 && track->GetState_Y2() == 12000000);
  }
  EXPECT_EQ(ends, 2);
}

TEST_F(BoardOutlineTest, OpenBoardShapeAddsNothingToTheProfile)
{
  auto data = Open(Board("", OpenShape(1)));
  data->FOutlineLayer = 0;
  EXPECT_FALSE(data->GetBoardOutlineOnlyAndScale(2.54e-9));
  EXPECT_TRUE(data->fMultiLayerObjectList->fPcbProfile->IsEmpty());
  EXPECT_TRUE(Has(*data->FErrorReportList, "Failed to get closed board shape"));

  // A gap within the reading tolerance of 4000 units (0.3 mil) still closes.
  auto closing = Open(Board("", OpenShape(0.3)));
  EXPECT_TRUE(closing->GetBoardOutlineOnlyAndScale(2.54e-9));
  EXPECT_EQ(closing->fMultiLayerObjectList->fPcbProfile->Count(), 4);
}

TEST_F(BoardOutlineTest, LayerReaderTakesArcsTracksFillsAndRegions)
{
  auto data = Open(Board(R"(
    {"kind": "arc", "layer": "Mech2", "cx": 1500, "cy": 1500, "radius": 100, "startAngle": 0, "endAngle": 360},
    {"kind": "arc", "layer": "Mech2", "cx": 1500, "cy": 1500, "radius": 50, "startAngle": 0, "endAngle": 359.9},
    {"kind": "arc", "layer": "Mech2", "cx": 1500, "cy": 1500, "radius": 0, "startAngle": 0, "endAngle": 90},
    {"kind": "track", "layer": "Mech2", "x1": 1000, "y1": 1000, "x2": 1100, "y2": 1000},
    {"kind": "track", "layer": "Mech2", "x1": 1000, "y1": 1000, "x2": 1000, "y2": 1300, "dimension": true},
    {"kind": "fill", "layer": "Mech2", "x1": 2000, "y1": 1000, "x2": 2100, "y2": 1100, "rotation": 45},
    {"kind": "fill", "layer": "Mech2", "x1": 2000, "y1": 1500, "x2": 2100, "y2": 1600, "rotation": 270},
    {"kind": "region", "layer": "Mech2", "regionKind": "namedRegion", "points": [[2500, 1500], [2600, 1500], [2600, 1600]]},
    {"kind": "track", "layer": "Mech3", "x1": 1000, "y1": 1000, "x2": 1100, "y2": 1000})"));
  const TV7_Layer mech2 = MechanicalLayerV7(2);
  auto kinds = [](const TBoardOutlineObjectList& aList)
  {
    std::vector<TElementType> k;
    for (const auto& e : aList)
      k.push_back(e->Element);
    return k;
  };
  TBoardOutlineObjectList lines;
  data->PcbObjectsOnLayerToList(mech2, "Reading", false, false, lines);
  std::vector<TElementType> asLines{etCircle, etArc};
  asLines.resize(14, etLine); // track, 4 sides of each fill, 3 of the region
  EXPECT_EQ(kinds(lines), asLines);
  EXPECT_EQ(lines.AttributeName, "Region");
  // The arcs carry the host's points and angles, in board coordinates.
  const auto& arc = *lines.GetRecord(1);
  EXPECT_EQ(arc.xc, 15000000);
  EXPECT_EQ(arc.Rad, 500000);
  EXPECT_DOUBLE_EQ(arc.EndAngle, 359.9);
  EXPECT_FALSE(arc.IsCW);
  EXPECT_EQ(arc.X1, 15500000);

  TBoardOutlineObjectList rectangles;
  data->PcbObjectsOnLayerToList(mech2, "Reading", false, true, rectangles);
  const std::vector<TElementType> asRectangles{
      etCircle, etArc, etLine, etLine, etLine, etLine, etLine, etRectangle, etLine, etLine, etLine};
  EXPECT_EQ(kinds(rectangles), asRectangles);
  EXPECT_DOUBLE_EQ(rectangles.GetRecord(7)->StartAngle, 270);
  // One progress run, captioned as asked.
  EXPECT_EQ(Sim.Log().OfKind("progress-start").back().Fields.back(), "Reading");
}

TEST_F(BoardOutlineTest, KeepoutReadingTakesOnlyKeepoutsAndNamesTheList)
{
  auto data = Open(Board(R"(
    {"kind": "track", "layer": "Bottom", "keepout": true, "x1": 1000, "y1": 1000, "x2": 1100, "y2": 1000},
    {"kind": "track", "layer": "Bottom", "x1": 1000, "y1": 1200, "x2": 1100, "y2": 1200},
    {"kind": "track", "layer": "Top", "keepout": true, "x1": 1000, "y1": 1000, "x2": 1100, "y2": 1000})"));
  TBoardOutlineObjectList list;
  data->GetShapeDataFromPcb(list, BottomLayerV7(), true, true);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetRecord(0)->Y1, 0); // relative to the origin
  EXPECT_EQ(list.GetRecord(0)->X2, 1000000);
  EXPECT_EQ(list.ListName, "Bottom Layer_Keepouts");
  EXPECT_EQ(list.Colour, 0x654321);
  EXPECT_FALSE(list.Top);
  EXPECT_DOUBLE_EQ(list.BodyHeight, 40000);
  EXPECT_EQ(Sim.Log().OfKind("progress-start").back().Fields.back(),
            "Outline objects on Bottom Layer");

  TBoardOutlineObjectList top;
  data->GetShapeDataFromPcb(top, TopLayerV7(), false, false);
  EXPECT_EQ(top.ListName, "");
  EXPECT_TRUE(top.Top);
}

/// A cut-out region (mil) of kind board cut-out named aName ("" for none).
std::string CutOut(const std::string& aName, const std::string& aPoints)
{
  return R"({"kind": "region", "layer": "MultiLayer", "regionKind": "boardCutout", )" +
         (aName.empty() ? std::string() : R"("name": ")" + aName + R"(", )") + R"("points": )" +
         aPoints + "}";
}

/// The points (mil) of a slot 1200..1400 x 1300..1400 whose ends are stroked half circles.
std::string StrokedSlot()
{
  std::string points = "[";
  auto add = [&](double x, double y)
  {
    if (points.size() > 1)
      points += ",";
    points += "[" + std::to_string(x) + "," + std::to_string(y) + "]";
  };
  for (int i = 0; i <= 18; ++i) // right end, -90 to 90 degrees
  {
    const double a = (-90.0 + 10.0 * i) * 3.14159265358979 / 180;
    add(1400 + 50 * std::cos(a), 1350 + 50 * std::sin(a));
  }
  for (int i = 0; i <= 18; ++i) // left end, 90 to 270 degrees
  {
    const double a = (90.0 + 10.0 * i) * 3.14159265358979 / 180;
    add(1200 + 50 * std::cos(a), 1350 + 50 * std::sin(a));
  }
  return points + "]";
}

TEST_F(BoardOutlineTest, CutOutsDropTheFirstStackListAndGetTheirArcsBackReversed)
{
  const std::string square = "[[2000, 1200], [2100, 1200], [2100, 1300], [2000, 1300]]";
  auto data = Open(Board(CutOut("Default_Stack", square) + "," + CutOut("Slot", StrokedSlot()) +
                         "," + CutOut("StackTwo", square) + "," + CutOut("", square)));
  ASSERT_TRUE(data->GetCutOutsAndScale(0.5));
  const auto& cutOuts = data->fMultiLayerObjectList->fPcbCutOuts;
  std::vector<std::string> names;
  for (const auto& list : cutOuts)
    names.push_back(list->ListName);
  EXPECT_EQ(names, (std::vector<std::string>{"Slot", "StackTwo", "CutOut_1"}));
  EXPECT_EQ(data->FErrorReportList->Count(), 0);

  // The slot's arcs come back from the strokes and are reversed after.
  TOutlineLists fresh;
  ASSERT_TRUE(GetCutOutLists(SimBoard, false, true, fresh, 1000));
  auto slot = fresh[0];
  ASSERT_EQ(slot->ListName, "Slot");
  ASSERT_TRUE(slot->LinesToArcs(1000, false));
  const auto& scaled = *cutOuts[0];
  ASSERT_EQ(scaled.Count(), slot->Count());
  int arcs = 0;
  for (int i = 0; i < slot->Count(); ++i)
    if (slot->GetRecord(i)->Element == etArc)
    {
      ++arcs;
      EXPECT_NE(scaled.GetRecord(i)->IsCW, slot->GetRecord(i)->IsCW);
      EXPECT_NEAR(scaled.GetRecord(i)->Rad, slot->GetRecord(i)->Rad / 2, 1e-6);
    }
  EXPECT_EQ(arcs, 2);
  // Scaled and relative to the origin: the square 2000..2100 mil ends at 550 mil.
  double xl = 0, yl = 0, xh = 0, yh = 0;
  cutOuts[1]->GetTrueExtent(xl, yl, xh, yh);
  EXPECT_NEAR(xh, 550 * cMil, 1e-6);
}

TEST_F(BoardOutlineTest, CutOutThatCannotBeTurnedIntoArcsStaysAndIsReported)
{
  auto data = Open(Board(CutOut("Empty", "[]") + "," +
                         CutOut("Kept", "[[2000, 1200], [2100, 1200], [2100, 1300]]")));
  ASSERT_TRUE(data->GetCutOutsAndScale(1));
  EXPECT_TRUE(Has(*data->FErrorReportList, "Lines to Arcs failed for Cut-Out : Empty"));
  ASSERT_EQ(data->fMultiLayerObjectList->fPcbCutOuts.Count(), 2);
  EXPECT_EQ(data->fMultiLayerObjectList->fPcbCutOuts[1]->Count(), 3);
}

TEST_F(BoardOutlineTest, BoardWithoutCutOutsGivesTrueAndAddsNothing)
{
  auto data = Open(Board(""));
  EXPECT_TRUE(data->GetCutOutsAndScale(1));
  EXPECT_TRUE(data->fMultiLayerObjectList->fPcbCutOuts.IsEmpty());
}

TEST_F(BoardOutlineTest, BoardShapeReadersWithCutOuts)
{
  const std::string square = "[[2000, 1200], [2100, 1200], [2100, 1300], [2000, 1300]]";
  auto data = Open(Board(CutOut("Hole1", square)));

  TBoardOutlineObjectList merged;
  EXPECT_FALSE(data->GetBoardShapeAndAllCutOuts(merged));
  EXPECT_EQ(merged.Count(), 8);
  EXPECT_EQ(data->FErrorReportList->Count(), 0);

  TOutlineLists lists;
  EXPECT_TRUE(data->GetBoardShapeAndAllCutOutShapes(lists));
  ASSERT_EQ(lists.Count(), 2);
  EXPECT_EQ(lists[0]->ListName, "BoardOutline");
  EXPECT_EQ(lists[1]->ListName, "Hole1");

  TBoardOutlineObjectList data1;
  data->GetBoardOutlineData(data1, true);
  EXPECT_EQ(data1.Count(), 8);
  EXPECT_EQ(data1.ListName, "BoardOutline");
  EXPECT_DOUBLE_EQ(data1.BodyHeight, 620000);
  EXPECT_EQ(data1.Colour, 0x123456);
  EXPECT_TRUE(data1.ReverseExtrudeDir);

  TOutlineLists shapeData;
  data->GetBoardOutlineShapeData(shapeData);
  ASSERT_EQ(shapeData.Count(), 2);
  EXPECT_DOUBLE_EQ(shapeData[0]->BodyHeight, 620000);
  EXPECT_TRUE(shapeData[0]->ReverseExtrudeDir);

  TBoardOutlineObjectList cutOuts;
  EXPECT_TRUE(data->GetCutOutsFromPcb(cutOuts));
  EXPECT_EQ(cutOuts.Count(), 4);
  EXPECT_EQ(cutOuts.ListName, "CutOuts");
  double xl = 0, yl = 0, xh = 0, yh = 0;
  cutOuts.GetTrueExtent(xl, yl, xh, yh);
  EXPECT_EQ(xl, 1000 * cMil); // relative to the origin
}

TEST_F(BoardOutlineTest, OpenBoardShapeInTheMergedAndListReaders)
{
  auto data = Open(Board("", OpenShape(1)));
  TBoardOutlineObjectList merged;
  EXPECT_FALSE(data->GetBoardShapeAndAllCutOuts(merged));
  EXPECT_EQ(merged.Count(), 4); // the unchecked elements
  EXPECT_TRUE(Has(*data->FErrorReportList, "Board Outline may have Gap errors, extrusion may fail "
                                           "- use the Check Outline command to fix it"));
  TOutlineLists lists;
  EXPECT_FALSE(data->GetBoardShapeAndAllCutOutShapes(lists));
  ASSERT_EQ(lists.Count(), 1);
  EXPECT_EQ(lists[0]->ListName, "BoardOutline");
  EXPECT_TRUE(Has(*data->FErrorReportList, "Failed to get closed board shape"));
}

TEST_F(BoardOutlineTest, OutlineLayerWithoutOutlineObjectsFallsBackToTheBoardShape)
{
  // A text passes the layer check but gives the reader nothing.
  auto data =
      Open(Board(R"({"kind": "text", "layer": "Mech1", "text": "X", "x": 1500, "y": 1500})"));
  data->FOutlineLayer = MechanicalLayerV7(1);
  TBoardOutlineObjectList list;
  data->GetBoardOutlineData(list, false);
  EXPECT_TRUE(Has(*data->FStatusReportList, "No objects on Board Outline Layer"));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.ListName, "BoardOutline");

  // An empty layer fails the check: the board shape with the gap error line.
  auto empty = Open(Board(""));
  empty->FOutlineLayer = MechanicalLayerV7(1);
  TBoardOutlineObjectList shape;
  empty->GetBoardOutlineData(shape, false);
  EXPECT_FALSE(Has(*empty->FStatusReportList, "No objects on Board Outline Layer"));
  EXPECT_EQ(empty->FErrorReportList->Count(), 1);
  EXPECT_EQ(shape.Count(), 4);
}

TEST_F(BoardOutlineTest, CheckAndFixBoardShapeRebuildsAnOpenShapeOnYes)
{
  auto data = Open(Board("", OpenShape(0.3)));
  Dialogs.Sim().QueueButton(mrYes);
  data->CheckAndFixBoardShape();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "The Board Shape cannot be extruded\n\rdo you to correct it?");
  // Rewritten closed: the board shape now chains at tolerance 1000 and no box comes again.
  data->CheckAndFixBoardShape();
  EXPECT_EQ(BoxTexts().size(), 1u);
  const auto outline = SimBoard->GetBoardOutline();
  for (int i = 0; i < outline->GetState_PointCount(); ++i)
    EXPECT_GE(outline->GetState_Segments(i).vx, 10000000); // absolute again
}

TEST_F(BoardOutlineTest, CheckAndFixBoardShapeLeavesTheShapeOnNo)
{
  auto data = Open(Board("", OpenShape(0.3)));
  Dialogs.Sim().QueueButton(mrNo);
  data->CheckAndFixBoardShape();
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(SimBoard->GetBoardOutline()->GetState_Segments(2).vy, 20003000);
}

TEST(BoardOutlineMidPointTest, HalfWayEitherWayRound)
{
  EXPECT_DOUBLE_EQ(TCommonPcb3DFormAdV8::MidPoint(3, 1), 2);
  EXPECT_DOUBLE_EQ(TCommonPcb3DFormAdV8::MidPoint(1, 3), 2);
  EXPECT_DOUBLE_EQ(TCommonPcb3DFormAdV8::MidPoint(-4, 2), -1);
}

} // namespace
