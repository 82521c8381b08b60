// Tests of poured polygons as outline lists and shapes, a layer's texts for outlining, and the
// tracks, arcs, texts and region contours read back from a temporary outlining PCB.
#include "pcbaccess/PolygonsAndTexts.h"

#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

namespace
{

// Checks how poured polygons, layer texts, and the tracks, arcs and region contours of a temporary
// PCB are turned into lists. Each test fills a simulated board, calls the reader under test and
// compares counts, order, net names and coordinates with worked-out values. The pour readers
// append to the list of lists they are given, an outline before its hole. The log that LinesOf
// reads keeps growing within a test, so a later check has to count the progress runs of earlier
// calls too.
std::vector<TLocation> Square(TCoord aX, TCoord aY, TCoord aSize)
{
  return {{aX, aY}, {aX + aSize, aY}, {aX + aSize, aY + aSize}, {aX, aY + aSize}};
}

class PolygonsAndTextsTest : public THostSimTest
{
protected:
  // The origin is deliberately not (0, 0): an absolute X of 100 reads as 0 once it is taken
  // relative to the origin, so a wrong or forgotten shift shows up in the numbers.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Polygons.PcbDoc", 100, 200);

  /// A poured polygon on the top layer whose one piece has a square hole.
  std::shared_ptr<TSimPolygon> PolygonWithHole(TCoord aX, const std::string& aNet)
  {
    // With aX 0 the outline spans 0 to 500000 and the hole 200000 to 300000 on both axes, so the
    // hole lies fully inside and the two cannot be mistaken for each other.
    auto polygon = addPolygon(*Board, Square(aX, 0, 500000), TopLayerV7(), aNet);
    polygon->Pieces.at(0)->AddHole(Square(aX + 200000, 200000, 100000));
    return polygon;
  }
  // Keeps the order and the duplicates, so one comparison checks the count, the order and the net
  // of the lists together.
  static std::vector<std::string> NetNames(const TOutlineLists& aLists)
  {
    std::vector<std::string> names;
    for (const auto& list : aLists)
      names.push_back(list->ListNetName);
    return names;
  }
  static std::vector<std::string> Texts(const TInterfaceList& aList)
  {
    std::vector<std::string> texts;
    // Every item is used as a text without a check, so the list must hold nothing but texts.
    for (int i = 0; i < aList.Count(); ++i)
      texts.push_back(aList.ItemAs<IPCB_Text>(i)->GetState_Text());
    return texts;
  }
};

TEST_F(PolygonsAndTextsTest, HatchStyles)
{
  const std::pair<TPolyHatchStyle, bool> rows[] = {{ePolyHatch90, true},  {ePolyHatch45, true},
                                                   {ePolyVHatch, true},   {ePolyHHatch, true},
                                                   {ePolyNoHatch, false}, {ePolySolid, false}};
  for (const auto& [style, hatched] : rows)
    EXPECT_EQ(IsHatchedPolygonStyle(style), hatched) << style;
}

TEST_F(PolygonsAndTextsTest, OnlyTheFirstPolygonOfTheLayerDecidesItsHatchStyle)
{
  // The last argument asks for solid when true and for hatched when false. Without a polygon on
  // the layer both answers are false, so one is not the negation of the other.
  EXPECT_FALSE(HasPolygonOfHatchStyle(Board, eV6_TopLayer, true));
  EXPECT_FALSE(HasPolygonOfHatchStyle(Board, eV6_TopLayer, false));
  auto hatched = addPolygon(*Board, Square(0, 0, 100000), TopLayerV7(), "GND");
  hatched->SetState_PolyHatchStyle(ePolyHatch45);
  addPolygon(*Board, Square(200000, 0, 100000), TopLayerV7(), "GND"); // solid, but second
  EXPECT_FALSE(HasPolygonOfHatchStyle(Board, eV6_TopLayer, true));
  EXPECT_TRUE(HasPolygonOfHatchStyle(Board, eV6_TopLayer, false));
  EXPECT_FALSE(HasPolygonOfHatchStyle(Board, eV6_BottomLayer, false));
  hatched->SetState_PolyHatchStyle(ePolyNoHatch); // neither solid nor hatched
  EXPECT_FALSE(HasPolygonOfHatchStyle(Board, eV6_TopLayer, true));
  EXPECT_FALSE(HasPolygonOfHatchStyle(Board, eV6_TopLayer, false));
  // A missing board is answered like a layer without polygons.
  EXPECT_FALSE(HasPolygonOfHatchStyle(nullptr, eV6_TopLayer, false));
}

TEST_F(PolygonsAndTextsTest, APolygonWithOneHoleGivesTwoClosedListsWithItsNet)
{
  PolygonWithHole(0, "GND");
  TOutlineLists lists;
  PolygonRegionsToLists(Board, TopLayerV7(), lists);
  ASSERT_EQ(lists.Count(), 2);
  EXPECT_EQ(NetNames(lists), (std::vector<std::string>{"GND", "GND"}));
  // Four corners give four elements, because the closing edge from the last corner back to the
  // first is an element of its own.
  EXPECT_EQ(lists[0]->Count(), 4);
  EXPECT_EQ(lists[1]->Count(), 4);
  // Absolute coordinates: the hole's corner, not moved by the board origin.
  double xl = 0, yl = 0, xh = 0, yh = 0;
  // The second list is the hole, which spans 200000 to 300000 on both axes. Subtracting the origin
  // would give 199900 for the left side and 299800 for the top.
  lists[1]->GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_EQ(xl, 200000);
  EXPECT_EQ(yh, 300000);
}

TEST_F(PolygonsAndTextsTest, PoursWithoutANetOrOnOtherLayersAreLeftOutAndEachListKeepsItsOwnNet)
{
  addPolygon(*Board, Square(0, 0, 100000), TopLayerV7(), "");
  addPolygon(*Board, Square(200000, 0, 100000), TopLayerV7(), "VCC");
  addPolygon(*Board, Square(400000, 0, 100000), BottomLayerV7(), "GND");
  addPolygon(*Board, Square(600000, 0, 100000), TopLayerV7(), "GND");
  addRegion(*Board, Square(800000, 0, 100000)); // a free region is no pour
  TOutlineLists lists;
  PolygonRegionsToLists(Board, TopLayerV7(), lists);
  // Only the second and fourth polygons remain, in the order they were added. Two different names
  // show that the net is read per polygon and not carried over from the one before.
  EXPECT_EQ(NetNames(lists), (std::vector<std::string>{"VCC", "GND"}));
}

TEST_F(PolygonsAndTextsTest, ASelectedSolidPolygonLimitsThePoursToSelectedOnes)
{
  auto first = addPolygon(*Board, Square(0, 0, 100000), TopLayerV7(), "A");
  auto second = addPolygon(*Board, Square(200000, 0, 100000), TopLayerV7(), "B");
  second->SetState_PolyHatchStyle(ePolyHatch90);
  second->SetState_Selected(true); // a selected hatched polygon does not switch the mode
  EXPECT_FALSE(AnySelectedSolidPolygonOnLayer(Board, TopLayerV7()));
  TOutlineLists all;
  PolygonRegionsToLists(Board, TopLayerV7(), all);
  // The hatched polygon "B" is listed as well: its style matters for switching to selected pours,
  // not for being read.
  EXPECT_EQ(NetNames(all), (std::vector<std::string>{"A", "B"}));

  // Now the only selected polygon is solid, which switches the mode. "B" and the unselected "C"
  // then both drop out.
  first->SetState_Selected(true);
  second->SetState_Selected(false);
  addPolygon(*Board, Square(400000, 0, 100000), TopLayerV7(), "C");
  EXPECT_TRUE(AnySelectedSolidPolygonOnLayer(Board, TopLayerV7()));
  EXPECT_FALSE(AnySelectedSolidPolygonOnLayer(Board, BottomLayerV7()));
  TOutlineLists selected;
  PolygonRegionsToLists(Board, TopLayerV7(), selected);
  EXPECT_EQ(NetNames(selected), (std::vector<std::string>{"A"}));
}

TEST_F(PolygonsAndTextsTest, ShortContourLinesAreDroppedAndTheGapsClosed)
{
  // A square with a 3000-unit notch edge: the short edge goes, the shape still closes.
  addPolygon(*Board,
             {{0, 0}, {100000, 0}, {100000, 50000}, {103000, 50000}, {103000, 100000}, {0, 100000}},
             TopLayerV7(), "GND");
  TOutlineLists lists;
  PolygonRegionsToLists(Board, TopLayerV7(), lists);
  ASSERT_EQ(lists.Count(), 1);
  // Six corners make six edges. Dropping the one from (100000, 50000) to (103000, 50000) leaves
  // five, and its neighbours would stay 3000 apart in X if they were not joined.
  EXPECT_EQ(lists[0]->Count(), 5);
  for (int i = 0; i < lists[0]->Count(); ++i)
  {
    const auto& a = *lists[0]->Items(i);
    // The remainder pairs the last element with the first, here 4 with 0, so the closing joint is
    // checked too. The ends must match exactly, without a tolerance.
    const auto& b = *lists[0]->Items((i + 1) % lists[0]->Count());
    EXPECT_EQ(a.X2, b.X1);
    EXPECT_EQ(a.Y2, b.Y1);
  }
}

TEST_F(PolygonsAndTextsTest, PolygonShapesAreFlaggedAndWithoutGapErrorsWhenAllClose)
{
  PolygonWithHole(0, "GND");
  TOutlineLists lists;
  lists.Add(std::make_shared<TBoardOutlineObjectList>()); // the caller's lists stay
  EXPECT_TRUE(GetPolygonShapes(Board, TopLayerV7(), lists));
  ASSERT_EQ(lists.Count(), 3);
  // Index 0 is the caller's own empty list; the outline and the hole were appended behind it as 1
  // and 2.
  for (int i = 1; i < 3; ++i)
  {
    EXPECT_TRUE(lists[i]->IsVedidiPolygon);
    EXPECT_EQ(lists[i]->ListNetName, "GND");
    EXPECT_FALSE(lists[i]->IsGapErrorList());
    EXPECT_EQ(lists[i]->Count(), 4);
  }
  TOutlineLists none;
  // A layer without polygons gives false and adds nothing, not even an empty gap error list.
  EXPECT_FALSE(GetPolygonShapes(Board, BottomLayerV7(), none));
  EXPECT_TRUE(none.IsEmpty());
}

TEST_F(PolygonsAndTextsTest, AContourThatMakesTwoLoopsGoesLastIntoTheGapErrorList)
{
  addPolygon(*Board, Square(0, 0, 100000), TopLayerV7(), "GND");
  // One contour through the same corner twice: it chains into two loops, not one shape.
  auto figureEight = addPolygon(*Board, Square(300000, 0, 200000), TopLayerV7(), "VCC");
  // The corner (400000, 100000) is both point 0 and point 4. Edges 0 to 3 return to it round the
  // upper right square, edges 4 to 7 round the lower left one.
  figureEight->Pieces.at(0)->SetMainPoints({{400000, 100000},
                                            {500000, 100000},
                                            {500000, 200000},
                                            {400000, 200000},
                                            {400000, 100000},
                                            {300000, 100000},
                                            {300000, 0},
                                            {400000, 0}});
  TOutlineLists lists;
  EXPECT_TRUE(GetPolygonShapes(Board, TopLayerV7(), lists));
  ASSERT_EQ(lists.Count(), 2);
  EXPECT_EQ(lists[0]->ListNetName, "GND");
  EXPECT_TRUE(lists[0]->IsVedidiPolygon);
  EXPECT_TRUE(lists[1]->IsGapErrorList());
  EXPECT_EQ(lists[1]->ListName, "GapErrors");
  // All eight edges of the contour land here: it is rejected as a whole, and neither loop is kept
  // as a shape.
  EXPECT_EQ(lists[1]->Count(), 8);

  // Nothing closes: no shape, the result is false, and the gap errors still reach the caller.
  TOutlineLists onlyErrors;
  // Takes away the GND square, which was added first, so that only the contour with two loops is
  // left.
  Board->RemovePCBObject(Board->Objects().front());
  // The result tells only whether a shape was made. A caller that stops at false would miss the
  // gap errors in the list.
  EXPECT_FALSE(GetPolygonShapes(Board, TopLayerV7(), onlyErrors));
  ASSERT_EQ(onlyErrors.Count(), 1);
  EXPECT_TRUE(onlyErrors[0]->IsGapErrorList());
}

TEST_F(PolygonsAndTextsTest, OverlayTextsTakeShownDesignatorsAndCommentsFirstThenFreeTexts)
{
  // Added before the components yet expected last, which shows that the order comes from the two
  // passes and not from the board.
  Board->addText("FREE", 0, 0, 60000);
  auto r1 = Board->addComponent("R1", "0805", 100000, 0);
  r1->SetState_CommentOn(true);
  r1->CommentText->Text = "10k";
  auto r2 = Board->addComponent("R2", "0805", 200000, 0);
  r2->SetState_NameOn(false); // hidden designator: not taken
  Board->addComponent("U1", "SO8", 300000, 0, BottomLayerV7());
  Board->addText("MECH", 0, 0, 60000, MechanicalLayerV7(1));
  TInterfaceList texts;
  GetLayerTexts(Board, V6LayerToV7Layer(eV6_TopOverlay), texts);
  EXPECT_EQ(Texts(texts), (std::vector<std::string>{"R1", "10k", "FREE"}));
  // Taken before the second GetLayerTexts call, whose progress runs would otherwise be in the
  // result as well.
  const auto starts = LinesOf("progress-start");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], "progress-start\t1\t2\tCopying Component Text");
  // The text pass steps over every text of the layer, designators and comments included.
  EXPECT_EQ(starts[1], "progress-start\t1\t5\tCopying Text");

  TInterfaceList bottom;
  GetLayerTexts(Board, V6LayerToV7Layer(eV6_BottomOverlay), bottom);
  EXPECT_EQ(Texts(bottom), (std::vector<std::string>{"U1"}));
}

TEST_F(PolygonsAndTextsTest, WithASelectionOnTheLayerOnlySelectedTextsAndComponentsCount)
{
  Board->addText("FREE", 0, 0, 60000);
  Board->addText("PICKED", 0, 0, 60000)->SetState_Selected(true);
  auto r1 = Board->addComponent("R1", "0805", 100000, 0);
  r1->SetState_CommentOn(true);
  r1->CommentText->Text = "10k";
  r1->SetState_Selected(true); // its designator and comment
  auto r2 = Board->addComponent("R2", "0805", 200000, 0);
  // The component itself is not selected; a selected designator text is enough for it to be taken.
  r2->DesignatorText->SetState_Selected(true); // its designator only
  Board->addComponent("R3", "0805", 300000, 0);
  TInterfaceList texts;
  GetLayerTexts(Board, V6LayerToV7Layer(eV6_TopOverlay), texts);
  // "FREE" and "R3" drop out because something else on the layer is selected. Component texts
  // still come before the free text.
  EXPECT_EQ(Texts(texts), (std::vector<std::string>{"R1", "10k", "R2", "PICKED"}));
}

TEST_F(PolygonsAndTextsTest, TempPcbTracksArcsAndTextsRelativeToTheOriginWhenAsked)
{
  // Starts exactly at the board origin, so its relative start is (0, 0) and its end (200, 0). The
  // arc centre (1100, 1200) becomes (1000, 1000) in the same way.
  Board->addTrack(100, 200, 300, 200, 10);
  Board->addArc(1100, 1200, 500, 0, 90, 10);
  Board->addTrack(0, 0, 5000, 0, 10, BottomLayerV7()); // another layer
  Board->addFill(0, 0, 1000, 1000);                    // not a track, arc or text
  TBoardOutlineObjectList list;
  list.AddLine(100, 200, 100, 300); // held before the call: moved too
  // The shift covers the whole list and not just the new elements, so elements that are already
  // relative would be moved a second time.
  GetTempPcbTracksArcsText(Board, TopLayerV7(), true, list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0]->X1, 0);
  EXPECT_EQ(list[0]->Y2, 100);
  // In the host's order: the track, then the arc.
  const auto& arc = *list[2];
  EXPECT_EQ(arc.Element, etArc);
  EXPECT_EQ(arc.xc, 1000);
  EXPECT_EQ(arc.yc, 1000);
  const auto& track = *list[1];
  EXPECT_EQ(track.Element, etLine);
  EXPECT_EQ(track.X1, 0);
  EXPECT_EQ(track.Y1, 0);
  EXPECT_EQ(track.X2, 200);
  EXPECT_EQ(track.Y2, 0);
  // The total of 2 counts the track and the arc; the fill and the track on the other layer are
  // filtered out before the progress starts.
  EXPECT_EQ(LinesOf("progress-start"),
            (std::vector<std::string>{
                "progress-start\t1\t2\tGetting Tracks, Arcs and Text from Temp. PCB"}));

  TBoardOutlineObjectList absolute;
  GetTempPcbTracksArcsText(Board, TopLayerV7(), false, absolute);
  ASSERT_EQ(absolute.Count(), 2);
  EXPECT_EQ(absolute[0]->X1, 100);
  EXPECT_EQ(absolute[1]->xc, 1100);
  TBoardOutlineObjectList empty;
  GetTempPcbTracksArcsText(Board, MechanicalLayerV7(1), true, empty);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(LinesOf("progress-start").size(), 2u); // no progress run without objects
}

TEST_F(PolygonsAndTextsTest, RegionContoursGiveOneLinePerEdgeMainContourFirst)
{
  auto region = addRegion(*Board, {{0, 0}, {1000, 0}, {0, 1000}});
  region->AddHole(Square(100, 100, 100));
  region->AddHole(Square(300, 100, 100));
  TBoardOutlineObjectList list;
  RegionContoursToList(region, true, list);
  // Three edges of the triangle and four of each hole: indexes 0 to 2, 3 to 6 and 7 to 10.
  ASSERT_EQ(list.Count(), 11);
  EXPECT_EQ(list[2]->X1, 0); // the closing edge of the main contour
  EXPECT_EQ(list[2]->Y1, 1000);
  EXPECT_EQ(list[2]->X2, 0);
  EXPECT_EQ(list[2]->Y2, 0);
  EXPECT_EQ(list[3]->X1, 100);
  EXPECT_EQ(list[7]->X1, 300);
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_EQ(list[i]->Element, etLine);
  // The total is the number of holes; the main contour is not counted.
  EXPECT_EQ(LinesOf("progress-start"),
            (std::vector<std::string>{
                "progress-start\t1\t2\tGetting hole contour data from Temp Polygon"}));
  TBoardOutlineObjectList quiet;
  // False turns off the progress display only. The lines are the same, and the log still holds the
  // single run of the first call.
  RegionContoursToList(region, false, quiet);
  EXPECT_EQ(quiet.Count(), 11);
  EXPECT_EQ(LinesOf("progress-start").size(), 1u);
}

} // namespace
