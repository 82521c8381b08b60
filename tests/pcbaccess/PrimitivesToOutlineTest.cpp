// Tests of the converters from host primitives to outline elements: element kinds and values,
// list AttributeName, layer names from the current board, contours of regions.
#include "pcbaccess/PrimitivesToOutline.h"

#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// Checks the converters that turn arcs, fills, texts, vias, tracks and regions into outline
// elements. Each test puts a primitive on a simulated board, converts it into a list and compares
// element kinds, coordinates, layer names and the list's AttributeName. Converters that return a
// number give the index of the last element they added, so the result depends on what the list
// already held. Layer names are looked up on the board in front, which a test changes by adding
// another one. A second fixture covers the display of contour data in a message box.
class PrimitivesToOutlineTest : public THostSimTest
{
protected:
  // It is the only board at first and therefore the current one, which is where the expected names
  // such as "Top Layer" come from.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Convert.PcbDoc");
  // Empty at the start of every test, since the test framework builds a new fixture object each
  // time; the first element added has index 0.
  TBoardOutlineObjectList List;

  /// The start points of the list's elements, and whether every element ends where the next starts
  /// (the last where the first of its contour of aPerContour elements starts).
  static void ExpectClosedContours(const TBoardOutlineObjectList& aList, int aPerContour)
  {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(aList.Count() % aPerContour, 0);
    for (int i = 0; i < aList.Count(); ++i)
    {
      // With four elements per contour, element 5 is followed by 6, while element 7 is the last of
      // its contour and goes back to 4.
      const int first = i - i % aPerContour;
      const int next = (i % aPerContour == aPerContour - 1) ? first : i + 1;
      SCOPED_TRACE(i);
      EXPECT_EQ(aList.Items(i)->X2, aList.Items(next)->X1);
      EXPECT_EQ(aList.Items(i)->Y2, aList.Items(next)->Y1);
    }
  }
  static std::vector<TLocation> Square(TCoord aX, TCoord aY, TCoord aSize)
  {
    return {{aX, aY}, {aX + aSize, aY}, {aX + aSize, aY + aSize}, {aX, aY + aSize}};
  }
};

TEST_F(PrimitivesToOutlineTest, ArcFromZeroTo360IsACircleOtherArcsStayArcs)
{
  struct TCase
  {
    const char* Name;
    double Start, End;
    TElementType Element;
    const char* Attribute;
  } cases[] = {{"full circle", 0, 360, etCircle, "Circle"},
               {"almost full", 0, 359.9, etArc, "Arc"},
               {"360 to 360", 360, 360, etArc, "Arc"},
               {"quarter", 0, 90, etArc, "Arc"}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    // A new list per case keeps the returned index at 0 and the AttributeName free of the previous
    // case.
    TBoardOutlineObjectList list;
    auto arc = Board->addArc(1000, 2000, 500, c.Start, c.End, 30);
    ASSERT_EQ(ArcToOutlineObject(arc, list), 0);
    const auto& obj = *list.Items(0);
    EXPECT_EQ(obj.Element, c.Element);
    EXPECT_EQ(list.AttributeName, c.Attribute);
    EXPECT_EQ(obj.xc, 1000);
    EXPECT_EQ(obj.Rad, 500);
    EXPECT_EQ(obj.WidthOrHeight, 30);
    EXPECT_EQ(obj.LayerName, "Top Layer");
    EXPECT_FALSE(obj.IsCW);
    if (c.Element == etCircle)
    {
      // For a circle the two points are opposite corners of its bounding box: centre (1000, 2000)
      // and radius 500 give 500 to 1500 and 1500 to 2500. Taking the smaller and larger value
      // leaves open which corner comes first.
      EXPECT_EQ(std::min(obj.X1, obj.X2), 500);
      EXPECT_EQ(std::max(obj.X1, obj.X2), 1500);
      EXPECT_EQ(std::min(obj.Y1, obj.Y2), 1500);
      EXPECT_EQ(std::max(obj.Y1, obj.Y2), 2500);
    }
    else
    {
      EXPECT_EQ(obj.StartAngle, c.Start);
      EXPECT_EQ(obj.EndAngle, c.End);
    }
  }
  TBoardOutlineObjectList quarter;
  ArcToOutlineObject(Board->addArc(0, 0, 100, 0, 90, 1), quarter);
  // For an arc the points are its start and end: radius 100 at 0 degrees starts at X 100 and at 90
  // degrees ends at Y 100. The tolerance absorbs the rounding of sine and cosine.
  EXPECT_NEAR(quarter.Items(0)->X1, 100, 1e-9);
  EXPECT_NEAR(quarter.Items(0)->Y2, 100, 1e-9);
}

TEST_F(PrimitivesToOutlineTest, FillTurnedByNinetyGivesFourLinesInOrder)
{
  auto fill = Board->addFill(0, 0, 10, 20);
  fill->Rotation = 90;
  // The four lines take the indexes 0 to 3, and the last one is returned.
  EXPECT_EQ(FillToOutlineObjects(fill, false, List), 3);
  EXPECT_EQ(List.AttributeName, "Fill as Lines");
  // The fill turns counterclockwise about its first corner, which takes (x, y) to (-y, x): (10, 0)
  // becomes (0, 10), (10, 20) becomes (-20, 10) and (0, 20) becomes (-20, 0).
  const double expected[4][2] = {{0, 0}, {0, 10}, {-20, 10}, {-20, 0}};
  ASSERT_EQ(List.Count(), 4);
  for (int i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(List.Items(i)->Element, etLine);
    EXPECT_NEAR(List.Items(i)->X1, expected[i][0], 1e-9);
    EXPECT_NEAR(List.Items(i)->Y1, expected[i][1], 1e-9);
    EXPECT_NEAR(List.Items(i)->X2, expected[(i + 1) % 4][0], 1e-9);
    EXPECT_NEAR(List.Items(i)->Y2, expected[(i + 1) % 4][1], 1e-9);
    EXPECT_EQ(List.Items(i)->LayerName, "Top Layer");
  }
}

TEST_F(PrimitivesToOutlineTest, FillAsRectangleKeepsCornersAndRotation)
{
  auto fill = Board->addFill(100, 200, 300, 500);
  fill->Rotation = 30;
  EXPECT_EQ(FillToOutlineObjects(fill, true, List), 0);
  EXPECT_EQ(List.AttributeName, "Fill as Rectangle");
  const auto& obj = *List.Items(0);
  EXPECT_EQ(obj.Element, etRectangle);
  // The corners are stored unturned. The rotation goes into StartAngle, and xc and yc repeat the
  // first corner, so code that reads the rectangle has to apply the turn itself.
  EXPECT_EQ(obj.X1, 100);
  EXPECT_EQ(obj.Y1, 200);
  EXPECT_EQ(obj.X2, 300);
  EXPECT_EQ(obj.Y2, 500);
  EXPECT_EQ(obj.xc, 100);
  EXPECT_EQ(obj.yc, 200);
  EXPECT_EQ(obj.StartAngle, 30);
}

TEST_F(PrimitivesToOutlineTest, SketchTextOfStrokeFontIsArialAndTrueTypeKeepsItsFont)
{
  auto stroke = Board->addText("R1", 1000, 2000, 600);
  stroke->SetFontName("Sans Serif");
  stroke->Width = 80;
  stroke->Rotation = 45;
  stroke->Bold = true;
  EXPECT_EQ(TrueTypeTextToOutlineObject(stroke, List), 0);
  EXPECT_EQ(List.AttributeName, "Sketch Text");
  const auto& s = *List.Items(0);
  EXPECT_EQ(s.Element, etText);
  // The stroke font's own name is not passed on, and IsTtFont stays false to tell this Arial from
  // a real TrueType choice.
  EXPECT_EQ(s.FontName, "Arial");
  EXPECT_FALSE(s.IsTtFont);
  EXPECT_EQ(s.WidthOrHeight, 80);
  EXPECT_EQ(s.TextHeight, 600);
  EXPECT_EQ(s.Comment, "R1");
  EXPECT_EQ(s.StartAngle, 45);
  EXPECT_TRUE(s.TextIsBold);
  EXPECT_FALSE(s.TextIsItalic);
  EXPECT_EQ(s.X1, 1000);
  // A text has a position but no extent here, so both points and the centre hold the same place.
  EXPECT_EQ(s.X2, 1000);
  EXPECT_EQ(s.xc, 1000);
  EXPECT_EQ(s.Y2, 2000);
  EXPECT_EQ(s.LayerName, "Top Overlay");

  auto trueType = Board->addText("C2", 0, 0, 600);
  trueType->UseTTFonts = true;
  trueType->SetFontName("Courier New");
  trueType->SetTTFWidth(1234);
  trueType->SetTTFHeight(567);
  trueType->Italic = true;
  // The list still holds the first text, so the new element gets index 1. Its sizes come from the
  // TrueType width and height, not from the text height of 600.
  EXPECT_EQ(TrueTypeTextToOutlineObject(trueType, List), 1);
  const auto& t = *List.Items(1);
  EXPECT_EQ(t.FontName, "Courier New");
  EXPECT_TRUE(t.IsTtFont);
  EXPECT_EQ(t.WidthOrHeight, 1234);
  EXPECT_EQ(t.TextHeight, 567);
  EXPECT_TRUE(t.TextIsItalic);
}

TEST_F(PrimitivesToOutlineTest, StrokeTextGivesOneWideLinePerStroke)
{
  auto text = Board->addText("X", 0, 0, 600);
  text->Width = 50;
  text->SetHasStrokes(true);
  text->SetStrokes({{0, 0, 10, 10}, {0, 10, 10, 0}});
  StrokeTextToOutlineLines(text, List);
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(List.AttributeName, "Stroke Text");
  // Checks the second stroke, from (0, 10) to (10, 0), to show that the strokes keep their order.
  // The width of 50 comes from the text.
  EXPECT_EQ(List.Items(1)->X1, 0);
  EXPECT_EQ(List.Items(1)->Y1, 10);
  EXPECT_EQ(List.Items(1)->X2, 10);
  EXPECT_EQ(List.Items(1)->WidthOrHeight, 50);
  // Unlike the sketch text, the stroke lines carry no layer name.
  EXPECT_EQ(List.Items(1)->LayerName, "");

  TBoardOutlineObjectList empty;
  // A marker value: the name is set only when a line is added, so a text without strokes must
  // leave it alone.
  empty.AttributeName = "before";
  auto blank = Board->addText("", 0, 0, 600);
  blank->SetHasStrokes(true);
  StrokeTextToOutlineLines(blank, empty);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.AttributeName, "before");
}

TEST_F(PrimitivesToOutlineTest, ViaGivesACircleOnlyWhereItHasCopper)
{
  // Copper runs from the top layer to the first mid layer, so the bottom layer lies outside the
  // via. The size of 500 is a diameter and gives a radius of 250.
  auto via = Board->addVia(300, 400, 500, 250, TopLayerV7(), MidLayerV7(1));
  EXPECT_EQ(ViaToOutlineObject(via, TopLayerV7(), List), 0);
  EXPECT_EQ(List.AttributeName, "via");
  EXPECT_EQ(List.Items(0)->Element, etCircle);
  EXPECT_EQ(List.Items(0)->Rad, 250);
  EXPECT_EQ(List.Items(0)->xc, 300);
  EXPECT_EQ(List.Items(0)->EndAngle, 360);
  EXPECT_EQ(List.Items(0)->LayerName, "");

  // Changed from "via" so that a call that adds nothing, but still writes the name, would be
  // noticed.
  List.AttributeName = "Track";
  EXPECT_EQ(ViaToOutlineObject(via, BottomLayerV7(), List), -1);
  EXPECT_EQ(List.Count(), 1);
  EXPECT_EQ(List.AttributeName, "Track");
}

TEST_F(PrimitivesToOutlineTest, LayerNameComesFromTheCurrentBoard)
{
  auto other = Sim.addBoard("Other.PcbDoc"); // now in front: the current board
  // Only the other board's layer is renamed. The track belongs to the first board, so "Solder
  // Side" can come only from the board in front.
  other->LayerStack->Find(BottomLayerV7())->Name = "Solder Side";
  auto track = Board->addTrack(0, 0, 100, 0, 12, BottomLayerV7());
  EXPECT_EQ(TrackToOutlineObject(track, List), 0);
  EXPECT_EQ(List.AttributeName, "Track");
  EXPECT_EQ(List.Items(0)->LayerName, "Solder Side");
  EXPECT_EQ(List.Items(0)->WidthOrHeight, 12);
  EXPECT_EQ(List.Items(0)->X2, 100);
}

TEST_F(PrimitivesToOutlineTest, RegionWithTwoHolesGivesThreeClosedContoursInOrder)
{
  auto region = addRegion(*Board, Square(0, 0, 1000));
  region->AddHole(Square(100, 100, 100));
  region->AddHole(Square(500, 500, 200));

  RegionToOutlineObjects(region, List);
  EXPECT_EQ(List.AttributeName, "Region");
  ASSERT_EQ(List.Count(), 12);
  ExpectClosedContours(List, 4);
  // Each contour starts at a different X, so elements 0, 4 and 8 show the order: the outline, then
  // the holes as they were added.
  EXPECT_EQ(List.Items(0)->X1, 0);
  EXPECT_EQ(List.Items(4)->X1, 100);
  EXPECT_EQ(List.Items(8)->X1, 500);
  // Holes get no label of their own here; in the single list the contours follow one another
  // without a mark between them.
  for (const auto& obj : List)
    EXPECT_EQ(obj->LoopLabel, 0);

  TOutlineLists lists;
  RegionToOutlineLists(region, lists);
  ASSERT_EQ(lists.Count(), 3);
  const TCoord firstX[3] = {0, 100, 500};
  for (int i = 0; i < 3; ++i)
  {
    SCOPED_TRACE(i);
    ASSERT_EQ(lists.Items(i)->Count(), 4);
    EXPECT_EQ(lists.Items(i)->Items(0)->X1, firstX[i]);
    ExpectClosedContours(*lists.Items(i), 4);
  }
  // The list counts its lines, also when a second region is appended to it.
  EXPECT_EQ(List.LineCount, 12);
  // Appending must add to the counter and not restart it: 12 lines and 4 more make 16.
  RegionToOutlineObjects(addRegion(*Board, Square(2000, 0, 100)), List);
  EXPECT_EQ(List.Count(), 16);
  EXPECT_EQ(List.LineCount, 16);
  EXPECT_EQ(List.ArcCount, 0);
}

TEST_F(PrimitivesToOutlineTest, EmptyContoursAddNothing)
{
  auto region = addRegion(*Board, {});
  TOutlineLists lists;
  RegionToOutlineLists(region, lists);
  RegionToOutlineObjects(region, List);
  EXPECT_EQ(lists.Count(), 0);
  EXPECT_EQ(List.Count(), 0);
  // With no element added, the name is not set to "Region" either, and no empty list is appended
  // above.
  EXPECT_EQ(List.AttributeName, "");
}

TEST_F(PrimitivesToOutlineTest, GeometricPolygonGivesOneListPerContour)
{
  auto region = addRegion(*Board, Square(0, 0, 1000));
  region->AddHole(Square(100, 100, 100));
  TOutlineLists lists;
  // Works on the bare polygon without its region; the outline is again list 0 and the hole list 1.
  GeometricPolygonToOutlineLists(region->GeometricPolygon(), lists);
  ASSERT_EQ(lists.Count(), 2);
  EXPECT_EQ(lists.Items(1)->Items(0)->X1, 100);
}

} // namespace

namespace
{

// Adds nothing to its base, which supplies the queued dialog answers, the recorded box texts and
// the clipboard that the test needs.
class ContourDataTest : public TGlobalStateTest
{
};

TEST_F(ContourDataTest, ContourIsShownMovedAndInMils)
{
  auto board = Sim.addBoard("Contour.PcbDoc");
  auto region = addRegion(*board, {{0, 0}, {30000, 0}, {30000, 40000}});
  // Has to be queued before the call, because the question is answered while ShowContourData is
  // still running.
  Dialogs.Sim().QueueButton(mrNo);
  ShowContourData(region->GetMainContour(), 10000, 20000);
  ASSERT_EQ(BoxTexts().size(), 1u);
  const std::string shown = BoxTexts()[0];
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // text begins with the heading.
  EXPECT_EQ(shown.rfind("Name : Contour Data", 0), 0u);
  // (0, 0) to (30000, 0) moved by (10000, 20000) and shown in mils; the last line closes back.
  EXPECT_NE(shown.find("0 : 0 | Line > 1.000000000 , 2.000000000 ; 4.000000000 , 2.000000000"),
            std::string::npos);
  EXPECT_NE(shown.find("2 : 0 | Line > 4.000000000 , 6.000000000 ; 1.000000000 , 2.000000000"),
            std::string::npos);
  EXPECT_EQ(shown.find("3 : 0 | Line"), std::string::npos);
  EXPECT_FALSE(Clipboard().HasText()); // the offer to copy was declined
}

} // namespace
