// Tests of the writers from outline elements and lists to host primitives: values the host gets,
// what happens to the caller's elements, progress, keep-out marking, regions and contours.
#include "pcbaccess/PlaceOutline.h"

#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "platform/host/HostError.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/HostSimFixture.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Feeds outline elements and lists to the placing routines and compares the host primitives, the
// log and the caller's own elements afterwards. The last matters because some routines turn or
// shift the elements they are given while others work without touching them. The board has a
// non-zero origin, so a shift by the origin is visible in the coordinates. Later tests turn whole
// lists into regions, where loop labels separate the outer contour from the holes and arcs become
// strokes.
class PlaceOutlineTest : public THostSimTest
{
protected:
  // The origin is (1000, 2000). Its two parts differ, so an X shift applied to Y would be noticed.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Place.PcbDoc", 1000, 2000);

  /// A clockwise quarter arc about (0, 0) from (0, R) to (R, 0). R is 10 mil: turning an arc round
  /// recomputes its angles with a 100-unit snap, and end points within that snap of the origin
  /// would read as angle 0, so the radius stays well clear of it.
  static constexpr double cQuarterRadius = 100000;
  static std::shared_ptr<TOutlineObject> ClockwiseQuarter()
  {
    // The order is start point, end point, centre, radius, start angle, end angle and the
    // clockwise flag. Running clockwise, the arc starts at 90 degrees and ends at 0.
    return TOutlineObject::Create(etArc, 0, cQuarterRadius, cQuarterRadius, 0, 0, 0, cQuarterRadius,
                                  90, 0, true);
  }
  template <class T>
  std::vector<std::shared_ptr<T>> BoardObjectsOf() const
  {
    std::vector<std::shared_ptr<T>> found;
    // Objects of other types are dropped and the order of the board is kept, so index 0 is the
    // earliest placed object of the wanted type.
    for (const auto& object : Board->Objects())
      if (auto typed = std::dynamic_pointer_cast<T>(object))
        found.push_back(typed);
    return found;
  }
  /// Edit bracket and board messages in order.
  std::vector<std::string> Trail() const
  {
    std::vector<std::string> trail;
    for (const auto& event : Sim.Log().Events())
    {
      if (event.Kind == "pcb-preprocess" || event.Kind == "pcb-postprocess")
        trail.push_back(event.Kind);
      if (event.Kind == "board-message")
        trail.push_back("message " + event.Fields[1]);
      // Region calls join the trail as well, because the cut-out test depends on their place
      // relative to the board messages.
      if (event.Kind == "region-invoke")
        trail.push_back("invoke " + event.Fields[0]);
    }
    return trail;
  }
  static std::shared_ptr<TBoardOutlineObjectList> SquareLoop(double aX, double aY, double aSize,
                                                             int aLabel)
  {
    auto list = std::make_shared<TBoardOutlineObjectList>();
    // The sides run counter-clockwise from (aX, aY), and each one starts where the last ended.
    // Contour point i is therefore the start of side i, which the index checks in later tests use.
    list->AddLine(aX, aY, aX + aSize, aY);
    list->AddLine(aX + aSize, aY, aX + aSize, aY + aSize);
    list->AddLine(aX + aSize, aY + aSize, aX, aY + aSize);
    list->AddLine(aX, aY + aSize, aX, aY);
    // The label tells the region builder which loop the sides belong to: 0 for the outer contour,
    // higher numbers for holes.
    list->AssignLoopLabelForList(aLabel);
    return list;
  }
};

TEST_F(PlaceOutlineTest, ClockwiseArcIsPlacedCounterClockwiseAndLeftTurned)
{
  TBoardOutlineObjectList list;
  list.Add(ClockwiseQuarter());
  // The flags after the layer are, in order, adding the origin, keep-out marking and showing
  // progress. The final number is the line width.
  PlaceOutlineListOnBoard(Board, list, TopLayerV7(), false, false, false, 10);
  auto arcs = BoardObjectsOf<IPCB_Arc>();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]->GetState_StartAngle(), 0);
  EXPECT_EQ(arcs[0]->GetState_EndAngle(), 90);
  EXPECT_EQ(arcs[0]->GetState_Radius(), cQuarterRadius);
  EXPECT_EQ(arcs[0]->GetState_LineWidth(), 10);
  // Placing a list turns the caller's own element round: its ends are exchanged, the angles 90 to
  // 0 become 0 to 90, and the clockwise flag is cleared.
  EXPECT_FALSE(list.Items(0)->IsCW);
  EXPECT_EQ(list.Items(0)->X1, cQuarterRadius);
  EXPECT_EQ(list.Items(0)->Y1, 0);
  EXPECT_EQ(list.Items(0)->StartAngle, 0);
  EXPECT_EQ(list.Items(0)->EndAngle, 90);
}

TEST_F(PlaceOutlineTest, SingleArcFromClockwiseElementLeavesTheElement)
{
  auto obj = ClockwiseQuarter();
  auto arc = AddArcFromOutline(Board, *obj, 10, TopLayerV7());
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->GetState_StartAngle(), 0);
  EXPECT_EQ(arc->GetState_EndAngle(), 90);
  // The single-arc routine places the same 0 to 90 arc but leaves the element clockwise, in
  // contrast to the list routine above.
  EXPECT_TRUE(obj->IsCW);
  EXPECT_EQ(obj->StartAngle, 90);
  EXPECT_EQ(obj->X1, 0);
}

TEST_F(PlaceOutlineTest, RectanglesAndTextsAreSkippedButStepTheProgress)
{
  TBoardOutlineObjectList list;
  list.ListName = "Outline";
  list.AddLine(0, 0, 100, 0);
  list.Add(OutlineElements::Element(etRectangle, 0, 0, 10, 10));
  list.AddText(0, 0, 0, 100, "Arial", "T", false, false, false);
  list.AddLine(100, 0, 100, 100);
  PlaceOutlineListOnBoard(Board, list, TopLayerV7(), false, false, true, 10);
  // Four elements go in and two tracks come out. The progress total still counts four, so skipped
  // elements must step it too, or the display would stop short of 100.
  EXPECT_EQ(BoardObjectsOf<IPCB_Track>().size(), 2u);
  EXPECT_EQ(Board->ObjectCount(), 2);
  auto starts = Sim.Log().OfKind("progress-start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].Fields[1], "4");
  EXPECT_EQ(starts[0].Fields[2], "Placing elements : Outline");
  EXPECT_EQ(Sim.Log().OfKind("progress").back().Fields[1], "100");
  EXPECT_EQ(Sim.Log().Count("progress-end"), 1);
}

TEST_F(PlaceOutlineTest, KeepOutMarkingLiesBetweenBeginAndEndModify)
{
  TBoardOutlineObjectList list;
  list.AddLine(0, 0, 100, 0);
  list.Add(OutlineElements::Centred(etCircle, 50, 50, 20, 0, 360));
  PlaceOutlineListOnBoard(Board, list, V6LayerToV7Layer(eV6_KeepOutLayer), false, true, false, 10);
  // One bracket spans the list, and each of the two elements gets its own pair of messages 1 and
  // 3.
  EXPECT_EQ(Trail(), (std::vector<std::string>{"pcb-preprocess", "message 1", "message 3",
                                               "message 1", "message 3", "pcb-postprocess"}));
  // The flag is checked on the objects because the trail shows messages only, not the marking
  // itself.
  for (const auto& object : Board->Objects())
    EXPECT_TRUE(object->GetState_IsKeepout());
  EXPECT_EQ(BoardObjectsOf<IPCB_Arc>().at(0)->GetState_EndAngle(), 360);
}

TEST_F(PlaceOutlineTest, AddOriginMovesTheCallersListEachTime)
{
  TBoardOutlineObjectList list;
  list.AddLine(0, 0, 100, 0);
  PlaceOutlineListOnBoard(Board, list, TopLayerV7(), true, false, false, 10);
  // The origin is added to the list itself, not to a copy. A second call therefore starts from
  // 1000 and places its track at 2000, so a caller who places a list twice gets it displaced
  // twice.
  PlaceOutlineListOnBoard(Board, list, TopLayerV7(), true, false, false, 10);
  EXPECT_EQ(list.Items(0)->X1, 2000);
  EXPECT_EQ(list.Items(0)->Y1, 4000);
  auto tracks = BoardObjectsOf<IPCB_Track>();
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0]->GetState_X1(), 1000);
  EXPECT_EQ(tracks[1]->GetState_X1(), 2000);
}

TEST_F(PlaceOutlineTest, ListsArePlacedJoinedAndLeftUnchanged)
{
  TOutlineLists lists;
  lists.Add(SquareLoop(0, 0, 100, 0));
  lists.Add(SquareLoop(500, 0, 100, 0));
  lists.Items(0)->ListName = "First";
  lists.Items(1)->ListName = "Second";
  PlaceOutlineListsOnBoard(Board, lists, TopLayerV7(), true, false, 10);
  // Two squares of four sides give eight tracks. The sources still start at 0 and 500, so whatever
  // is done to the joined elements must not reach the caller's lists, and the progress title takes
  // the name of the first list.
  EXPECT_EQ(BoardObjectsOf<IPCB_Track>().size(), 8u);
  EXPECT_EQ(lists.Items(0)->Items(0)->X1, 0);
  EXPECT_EQ(lists.Items(1)->Items(0)->X1, 500);
  EXPECT_EQ(Sim.Log().OfKind("progress-start").at(0).Fields[2], "Placing elements : First");
}

TEST_F(PlaceOutlineTest, TextElementsBecomeStrokeTexts)
{
  TBoardOutlineObjectList list;
  list.AddLine(0, 0, 1, 1);
  const int index = list.AddText(300.5, 400, 30, 600, "Arial", "Hello", false, false, false);
  // The fields are set explicitly, so the outcome does not hang on which of them AddText fills.
  // WidthOrHeight gives the text size and StartAngle its rotation.
  list.Items(index)->WidthOrHeight = 600;
  list.Items(index)->xc = 300.5;
  list.Items(index)->yc = 400;
  list.Items(index)->StartAngle = 30;
  PlaceOutlineTextsOnBoard(Board, list, TopLayerV7(), false, true);
  auto texts = BoardObjectsOf<IPCB_Text>();
  ASSERT_EQ(texts.size(), 1u);
  // The line in the list is passed over, so the text is the only object on the board.
  EXPECT_EQ(Board->ObjectCount(), 1);
  EXPECT_EQ(texts[0]->GetState_Text(), "Hello");
  // 300.5 lies halfway between two integers and goes to the even one, 300. The stroke width of
  // 100000 is supplied by the routine, since nothing in the element holds it.
  EXPECT_EQ(texts[0]->GetState_XLocation(), 300);
  EXPECT_EQ(texts[0]->GetState_Size(), 600);
  EXPECT_EQ(texts[0]->GetState_Width(), 100000);
  EXPECT_EQ(texts[0]->GetState_Rotation(), 30);
  EXPECT_EQ(texts[0]->GetState_FontID(), 1);
  EXPECT_EQ(Sim.Log().OfKind("progress-start").at(0).Fields[2], "SPlacingElements1");
  EXPECT_EQ(Trail().front(), "pcb-preprocess");
  EXPECT_EQ(Trail().back(), "pcb-postprocess");
}

TEST_F(PlaceOutlineTest, CutOutListBecomesAnAnnouncedBoardCutOutOnTheMultiLayer)
{
  auto list = SquareLoop(0, 0, 1000, 0);
  list->OutlineType = otBoardCutOut;
  // The top layer is requested, but a cut-out goes to the multi-layer regardless. The outline type
  // decides both the kind of region and whether the layer argument is used.
  auto region = AddRegionFromOutlineList(Board, *list, TopLayerV7());
  ASSERT_TRUE(region);
  EXPECT_EQ(region->GetState_Kind(), eRegionKind_BoardCutout);
  EXPECT_EQ(region->GetState_V7Layer(), MultiLayerV7());
  EXPECT_EQ(region->GetBoard(), Board);
  // The region call has to come before registration, message 2. The failure case below relies on
  // the same order.
  EXPECT_EQ(Trail(), (std::vector<std::string>{"invoke 506871", "message 2"}));
  auto contour = region->GetMainContour();
  // The square's points are (0,0), (1000,0), (1000,1000) and (0,1000), counted from zero. The way
  // back to the first is implied.
  ASSERT_EQ(contour->GetState_Count(), 4); // no closing point
  EXPECT_EQ(contour->GetState_PointX(1), 1000);
  EXPECT_EQ(contour->GetState_PointY(2), 1000);

  // The dispatch member comes before the adding: when it fails, nothing is on the board.
  Sim.Script().FailOn("IPCB_Region.Invoke", 1, "dispatch failed");
  EXPECT_THROW(AddRegionFromOutlineList(Board, *list, TopLayerV7()), EHostError);
  // The one object is the region from the call that succeeded; the failed call left nothing
  // behind.
  EXPECT_EQ(Board->ObjectCount(), 1);

  // With any doubt about the type removed, the same sides now give copper on the requested layer,
  // so only OutlineType made the difference.
  list->OutlineType = otBoardOutline;
  auto copper = AddRegionFromOutlineList(Board, *list, BottomLayerV7());
  ASSERT_TRUE(copper);
  EXPECT_EQ(copper->GetState_Kind(), eRegionKind_Copper);
  EXPECT_EQ(copper->GetState_V7Layer(), BottomLayerV7());
}

TEST_F(PlaceOutlineTest, PadFromOutlineIsRoundWithAHoleOfItsKind)
{
  struct TCase
  {
    const char* Name;
    int Kind;
    TExtendedHoleType Type;
    TCoord HoleSize, HoleWidth;
    // The element's StartAngle of 30 applies to square and slotted holes. A round hole must report
    // 0.
    double HoleRotation;
  } cases[] = {{"round", 0, eRoundHole, 10000, 0, 0},
               {"square", 1, eSquareHole, 10000, 0, 30},
               {"slot", 2, eSlotHole, 2500, 3502, 30}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    auto obj = OutlineElements::Centred(etCircle, 100, 200, 5000, 0, 360);
    // For the slot, X1 becomes the hole width and Y1 the hole size: 3501.5 goes to 3502 and 2500.5
    // to 2500. Round and square holes ignore both and take twice the radius, 10000.
    obj->X1 = 3501.5; // halves go to the even neighbour
    obj->Y1 = 2500.5;
    obj->StartAngle = 30;
    auto pad = AddPadFromOutline(Board, *obj, MultiLayerV7(), c.Kind, true, "MH");
    ASSERT_TRUE(pad);
    // The centre 100 plus the origin 1000 gives 1100, and 200 plus 2000 gives 2200. The shift is
    // made for the pad alone, as the check on xc at the end shows.
    EXPECT_EQ(pad->GetState_XLocation(), 1100);
    EXPECT_EQ(pad->GetState_YLocation(), 2200);
    EXPECT_EQ(pad->GetState_TopXSize(), 10000);
    EXPECT_EQ(pad->GetState_TopYSize(), 10000);
    EXPECT_EQ(pad->GetState_TopShape(), eRounded);
    EXPECT_EQ(pad->GetState_HoleType(), c.Type);
    EXPECT_EQ(pad->GetState_HoleSize(), c.HoleSize);
    // The width is compared for the slot only; the zeros in the other two cases are fillers, not
    // expectations.
    if (c.Kind == 2)
    {
      EXPECT_EQ(pad->GetState_HoleWidth(), c.HoleWidth);
    }
    EXPECT_EQ(pad->GetState_HoleRotation(), c.HoleRotation);
    EXPECT_TRUE(pad->GetState_Plated());
    EXPECT_TRUE(pad->GetState_Moveable());
    EXPECT_EQ(pad->GetState_Name(), "MH");
    EXPECT_EQ(obj->xc, 100); // the element is not moved
  }
}

TEST_F(PlaceOutlineTest, ContourOfFourLinesHasFivePointsTheLastRepeatingTheFirst)
{
  auto list = SquareLoop(10, 20, 100, 0);
  auto region = std::make_shared<TSimRegion>();
  auto contour = region->GetMainContour();
  OutlineListToContour(*list, contour);
  // Here the contour is closed explicitly: point 4 repeats point 0 at (10, 20). The region
  // routines yield four points for the same kind of square, so the two results are not
  // interchangeable.
  ASSERT_EQ(contour->GetState_Count(), 5);
  EXPECT_EQ(contour->GetState_PointX(4), 10);
  EXPECT_EQ(contour->GetState_PointY(4), 20);
  EXPECT_EQ(contour->GetState_PointX(1), 110);

  // The contour still holds five points from the call before. An empty list must clear them, not
  // leave the old shape.
  OutlineListToContour(TBoardOutlineObjectList(), contour);
  EXPECT_EQ(contour->GetState_Count(), 0);
}

TEST_F(PlaceOutlineTest, RegionWithHolesReadsBackAsTheSameThreeContours)
{
  TBoardOutlineObjectList list;
  // Three labelled squares share one flat list. Loop 0 becomes the main contour, and loops 1 and 2
  // become the holes, which the region numbers from one.
  list.AddFromList(*SquareLoop(0, 0, 1000, 0));
  list.AddFromList(*SquareLoop(100, 100, 100, 1));
  list.AddFromList(*SquareLoop(500, 500, 200, 2));
  auto region = AddRegionsWithHolesFromList(Board, list, TopLayerV7());
  ASSERT_TRUE(region);
  EXPECT_EQ(region->GetBoard(), Board);
  EXPECT_EQ(region->GetState_Kind(), eRegionKind_Copper);
  EXPECT_EQ(region->GetHoleContour(1)->GetState_Count(), 4);
  EXPECT_EQ(region->GetHoleContour(2)->GetState_Count(), 4);
  EXPECT_TRUE(Trail().empty()); // no message and no dispatch call

  TOutlineLists lists;
  // Reading back must yield the main contour first and then the holes in label order, with the
  // same start point and direction, because each side is compared by index with the loop it was
  // written from.
  RegionToOutlineLists(region, lists);
  ASSERT_EQ(lists.Count(), 3);
  for (int loop = 0; loop < 3; ++loop)
  {
    SCOPED_TRACE(loop);
    TBoardOutlineObjectList written;
    list.GetLoopByIndex(loop, written);
    ASSERT_EQ(lists.Items(loop)->Count(), written.Count());
    for (int i = 0; i < written.Count(); ++i)
    {
      EXPECT_EQ(lists.Items(loop)->Items(i)->X1, written.Items(i)->X1);
      EXPECT_EQ(lists.Items(loop)->Items(i)->Y1, written.Items(i)->Y1);
      EXPECT_EQ(lists.Items(loop)->Items(i)->X2, written.Items(i)->X2);
      EXPECT_EQ(lists.Items(loop)->Items(i)->Y2, written.Items(i)->Y2);
    }
  }
}

TEST_F(PlaceOutlineTest, RegionWithoutLoopZeroIsNotAdded)
{
  // The only loop is labelled 1, a hole without an outer contour. The result is empty and the
  // board stays untouched.
  auto list = SquareLoop(0, 0, 100, 1);
  EXPECT_FALSE(AddRegionsWithHolesFromList(Board, *list, TopLayerV7()));
  EXPECT_EQ(Board->ObjectCount(), 0);
}

TEST_F(PlaceOutlineTest, OffsetRoutinesMoveTheElementByTheOrigin)
{
  auto line = OutlineElements::Line(0, 0, 100, 0);
  auto track = AddOffsetTrackFromOutline(Board, *line, 7, TopLayerV7());
  ASSERT_TRUE(track);
  EXPECT_EQ(track->GetState_X1(), 1000);
  EXPECT_EQ(track->GetState_Y2(), 2000);
  // Unlike the pad and component routines, the offset routines leave the origin added to the
  // caller's element. A second call with the same element would shift it again.
  EXPECT_EQ(line->X1, 1000);

  auto circle = OutlineElements::Centred(etCircle, 10, 20, 30, 0, 360);
  auto arc = AddOffsetCircleFromOutline(Board, *circle, 7, TopLayerV7());
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->GetState_CenterX(), 1010);
  EXPECT_EQ(circle->xc, 1010);
  EXPECT_EQ(arc->GetState_EndAngle(), 360);

  auto quarter = ClockwiseQuarter();
  auto offsetArc = AddOffsetArcFromOutline(Board, *quarter, 7, TopLayerV7());
  ASSERT_TRUE(offsetArc);
  EXPECT_EQ(offsetArc->GetState_CenterY(), 2000);
  EXPECT_EQ(quarter->yc, 2000);

  // The missing board is noticed before the element is moved, so X1 is still 1000 from the
  // successful call.
  EXPECT_FALSE(AddOffsetTrackFromOutline(nullptr, *line, 7, TopLayerV7()));
  EXPECT_EQ(line->X1, 1000);
}

TEST_F(PlaceOutlineTest, ComponentRoutinesAddTheLocationAndLeaveTheElement)
{
  auto component = Board->addComponent("U1", "SO8", 5000, 6000);
  auto line = OutlineElements::Line(0, 0, 100.5, 0);
  auto track = AddComponentTrackFromOutline(component, *line, 9, TopLayerV7());
  ASSERT_TRUE(track);
  EXPECT_EQ(track->GetState_X1(), 5000);
  // 100.5 plus the component's 5000 is 5100.5, which goes to the even neighbour 5100. The element
  // keeps its fraction, since the location is added to the value passed on and not stored.
  EXPECT_EQ(track->GetState_X2(), 5100);
  EXPECT_EQ(track->GetComponent(), component);
  EXPECT_EQ(line->X2, 100.5);

  auto quarter = ClockwiseQuarter();
  auto arc = AddComponentArcFromOutline(component, *quarter, 9, TopLayerV7());
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->GetState_CenterX(), 5000);
  EXPECT_EQ(arc->GetState_StartAngle(), 0);
  EXPECT_EQ(arc->GetState_EndAngle(), 90);

  // The same quarter arc now gives a full circle: centre and radius are taken from the element,
  // while its angles and direction play no part.
  auto circle = AddComponentCircleFromOutline(component, *quarter, 9, TopLayerV7());
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->GetState_CenterY(), 6000);
  EXPECT_EQ(circle->GetState_EndAngle(), 360);
}

TEST_F(PlaceOutlineTest, FillFromRectangleSpansTheSizeAboutTheCentre)
{
  auto fill = AddFillFromRectangle(Board, TopLayerV7(), 100, 200, 50, 30, 45);
  ASSERT_TRUE(fill);
  // Half the width and half the height lie on either side of the centre: 100 less 25 is 75 and 200
  // less 15 is 185. The corners are those of the unrotated rectangle, and the 45 degrees are
  // stored separately.
  EXPECT_EQ(fill->GetState_X1Location(), 75);
  EXPECT_EQ(fill->GetState_Y1Location(), 185);
  EXPECT_EQ(fill->GetState_X2Location(), 125);
  EXPECT_EQ(fill->GetState_Y2Location(), 215);
  EXPECT_EQ(fill->GetState_Rotation(), 45);
  EXPECT_TRUE(fill->GetState_Moveable());
}

TEST_F(PlaceOutlineTest, NothingIsMadeWithoutAPcbEditor)
{
  Sim.RemovePcbEditor();
  TBoardOutlineObjectList list;
  list.AddLine(0, 0, 100, 0);
  PlaceOutlineListOnBoard(Board, list, TopLayerV7(), false, true, false, 10);
  EXPECT_EQ(Board->ObjectCount(), 0);
  // A region needs the editor as well, so the result is empty even though the board handle is
  // good.
  EXPECT_FALSE(AddRegionFromOutlineList(Board, list, TopLayerV7()));
}

/// The area a contour's points enclose (shoelace).
double ContourArea(IPCB_Contour& aContour)
{
  double Twice = 0;
  const int N = aContour.GetState_Count();
  for (int i = 0; i < N; ++i)
  {
    // The index wraps to 0 after the last point, so the closing side counts without a repeated
    // point. A contour that does repeat its first point gives the same area, as the extra side
    // adds zero.
    const int j = (i + 1) % N;
    // Both factors are converted before multiplying, since a product such as 600,000 times 400,000
    // is 2.4e11 and does not fit in 32 bits. The sign of the sum depends on the direction of
    // travel, hence the absolute value at the end.
    Twice += double(aContour.GetState_PointX(i)) * double(aContour.GetState_PointY(j)) -
             double(aContour.GetState_PointX(j)) * double(aContour.GetState_PointY(i));
  }
  return std::fabs(Twice) / 2;
}

TEST_F(PlaceOutlineTest, ARegionStrokesItsArcsAndCirclesInsteadOfKeepingTheirStartPoints)
{
  // A 600 x 400 rectangle with corners of radius 100 (host units x 1000 for the host's grid):
  // its chords alone enclose 220,000; the true shape 240,000 less (4 - pi) 100^2.
  constexpr double K = 1000, R = 100 * K;
  TBoardOutlineObjectList Rounded;
  Rounded.AddLine(100 * K, 0, 500 * K, 0);
  Rounded.AddArc(0, 0, 0, 0, 500 * K, 100 * K, R, 270, 360);
  Rounded.AddLine(600 * K, 100 * K, 600 * K, 300 * K);
  Rounded.AddArc(0, 0, 0, 0, 500 * K, 300 * K, R, 0, 90);
  Rounded.AddLine(500 * K, 400 * K, 100 * K, 400 * K);
  Rounded.AddArc(0, 0, 0, 0, 100 * K, 300 * K, R, 90, 180);
  Rounded.AddLine(0, 300 * K, 0, 100 * K);
  Rounded.AddArc(0, 0, 0, 0, 100 * K, 100 * K, R, 180, 270);
  const auto Region = AddRegionsWithHolesFromList(Board, Rounded, TopLayerV7());
  ASSERT_TRUE(Region);
  // In units of K squared this is about 231,416, and the tolerance is about 463. The chord-only
  // area of 220,000 misses by some 11,400, so corners cut straight cannot pass.
  const double True = (240000 - (4 - std::numbers::pi) * 10000) * K * K;
  EXPECT_NEAR(ContourArea(*Region->GetMainContour()), True, True * 0.002);

  // A circle alone: a stroked round contour, not the one point it starts at.
  TBoardOutlineObjectList Circle;
  Circle.AddCircle(300 * K, 200 * K, 150 * K);
  const auto Round = AddRegionsWithHolesFromList(Board, Circle, TopLayerV7());
  ASSERT_TRUE(Round);
  EXPECT_GT(Round->GetMainContour()->GetState_Count(), 8);
  const double Disc = std::numbers::pi * 150 * 150 * K * K;
  // A polygon of 72 chords, 5 degrees each, loses about 0.13 percent of the disc and passes;
  // noticeably coarser strokes would exceed the 0.2 percent allowed.
  EXPECT_NEAR(ContourArea(*Round->GetMainContour()), Disc, Disc * 0.002);
}

TEST_F(PlaceOutlineTest, ARegionStrokesAnArcInEqualStepsThatEndOnItsEnds)
{
  // A 52 degree arc of radius 100 mil closed by its chord: eleven equal strokes of at most 5
  // degrees, not ten of 5 and a short one of 2 that a build fits back as an arc and a short line.
  constexpr double K = 1000, R = 100 * K;
  TBoardOutlineObjectList Segment;
  Segment.AddArc(0, 0, 0, 0, 300 * K, 200 * K, R, 0, 52);
  // AddArc was given zeros for its end points, so the ends are read from the stored record, which
  // has them worked out from centre, radius and angles. The closing line then meets the arc
  // exactly.
  const auto& Arc = *Segment.GetRecord(0);
  Segment.AddLine(Arc.X2, Arc.Y2, Arc.X1, Arc.Y1);
  const auto Region = AddRegionsWithHolesFromList(Board, Segment, TopLayerV7());
  ASSERT_TRUE(Region);
  auto& Contour = *Region->GetMainContour();
  // 52 divided by 5 is 10.4, rounded up to 11 strokes of about 4.73 degrees. Eleven strokes have
  // twelve points, and the side from the last point back to the first is the chord.
  ASSERT_EQ(Contour.GetState_Count(), 12);
  std::vector<double> Lengths;
  for (int i = 0; i < 12; ++i)
    Lengths.push_back(
        std::hypot(double(Contour.GetState_PointX((i + 1) % 12) - Contour.GetState_PointX(i)),
                   double(Contour.GetState_PointY((i + 1) % 12) - Contour.GetState_PointY(i))));
  // Sorting makes the check independent of where the contour starts. Indexes 0 to 10 are the
  // strokes, about 8,248 units each, and the last is the chord of about 87,674. Equal ends of the
  // stroke range mean equal strokes throughout, and the margin of 2 absorbs the rounding of points
  // to whole units.
  std::sort(Lengths.begin(), Lengths.end());
  const double Stroke = 2 * R * std::sin(52.0 / 11 / 2 * std::numbers::pi / 180);
  EXPECT_NEAR(Lengths.front(), Stroke, 2);
  EXPECT_NEAR(Lengths[10], Stroke, 2);
  EXPECT_NEAR(Lengths.back(), 2 * R * std::sin(26 * std::numbers::pi / 180), 2);
  // The strokes end on the arc's own ends.
  std::vector<std::pair<TCoord, TCoord>> Points;
  for (int i = 0; i < 12; ++i)
    Points.emplace_back(Contour.GetState_PointX(i), Contour.GetState_PointY(i));
  // These points must match exactly after conversion to host coordinates, with no margin, because
  // an end that was off by one unit would no longer meet the neighbouring side.
  for (const auto& [X, Y] : {std::pair{Arc.X1, Arc.Y1}, std::pair{Arc.X2, Arc.Y2}})
    EXPECT_NE(std::find(Points.begin(), Points.end(), std::pair{ToHostCoord(X), ToHostCoord(Y)}),
              Points.end());
}

} // namespace
