// Tests of the texts and polygons of a layer: sketch texts and united stroke shapes in text order,
// stroke texts without strokes, every text as a sketch text, TrueType outline contours and their
// failure line, and poured regions tagged as polygons.
#include "board3d/Pcb3dData.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

/// A board (mil) with a TrueType text, a stroke text of two strokes, one without strokes and a
/// TrueType text with an outline of two contours on the top overlay, texts stroked by the host's
/// font on the bottom overlay and the bottom, and a solid pour on the top.
const char* const cBoard =
    R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\Texts.PcbDoc",
 "objects": [
  {"kind": "text", "layer": "TopOverlay", "text": "TT", "x": 1500, "y": 1500, "size": 50, "width": 5, "trueType": true},
  {"kind": "text", "layer": "TopOverlay", "text": "S1", "x": 1600, "y": 1500, "size": 50, "width": 5,
   "strokes": [[1600, 1500, 1620, 1540], [1620, 1540, 1640, 1500]]},
  {"kind": "text", "layer": "TopOverlay", "text": "E", "x": 1700, "y": 1500, "size": 50, "width": 5, "strokes": []},
  {"kind": "text", "layer": "BottomOverlay", "text": "U10", "x": 1000, "y": 1000, "size": 30, "width": 5},
  {"kind": "text", "layer": "BottomOverlay", "text": "C48", "x": 1000, "y": 1100, "size": 30, "width": 5},
  {"kind": "text", "layer": "BottomOverlay", "text": "R9", "x": 1000, "y": 1200, "size": 30, "width": 5, "rotation": 90},
  {"kind": "text", "layer": "BottomOverlay", "text": "OL", "x": 1800, "y": 1500, "size": 50, "width": 5, "trueType": true,
   "outline": [[[1800, 1500], [1850, 1500], [1850, 1550], [1800, 1550]], [[1810, 1510], [1820, 1510], [1820, 1520]]]},
  {"kind": "text", "layer": "Bottom", "text": "T8", "x": 1400, "y": 2920, "size": 23, "width": 8},
  {"kind": "polygon", "layer": "Top", "net": "GND", "name": "GND pour", "hatchStyle": "solid",
   "segments": [{"kind": "line", "x": 2000, "y": 2000}, {"kind": "line", "x": 2100, "y": 2000}, {"kind": "line", "x": 2100, "y": 2100}],
   "pieces": [{"kind": "region", "layer": "Top", "net": "GND", "points": [[2000, 2000], [2100, 2000], [2100, 2100]]}]}]})";

class TextAndPolygonShapesTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    SimBoard = OpenBoardText(Sim, cBoard);
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
    Data->FReg = GlobalReg;
  }
  std::shared_ptr<IPCB_Text> TextOf(const std::string& aText) const
  {
    for (const auto& object : SimBoard->Objects())
      if (auto text = std::dynamic_pointer_cast<IPCB_Text>(object);
          text && text->GetState_Text() == aText)
        return text;
    return nullptr;
  }
  static std::vector<std::string> Tags(const TOutlineLists& aLists)
  {
    std::vector<std::string> tags;
    for (const auto& list : aLists)
      tags.push_back(list->AttributeName);
    return tags;
  }
  std::shared_ptr<TSimBoard> SimBoard;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
};

TEST_F(TextAndPolygonShapesTest, SketchTextThenStrokeShapes)
{
  TOutlineLists lists;
  Data->TextElementsToLists(V6LayerToV7Layer(eV6_TopOverlay), lists);
  // The inverted V of two wide strokes unites into one shape; the text without strokes adds none.
  ASSERT_EQ(Tags(lists),
            (std::vector<std::string>{"VedidiSketchTextId", "VedidiStrokeFontShapeId"}));
  ASSERT_EQ(lists.Items(0)->Count(), 1);
  EXPECT_EQ(lists.Items(0)->Items(0)->Element, etText);
  EXPECT_GT(lists.Items(1)->Count(), 2);
  EXPECT_TRUE(lists.Items(1)->ContainsLinesAndArcsOnly());
  double xl = 0, yl = 0, xh = 0, yh = 0;
  lists.Items(1)->GetTrueExtent(xl, yl, xh, yh);
  EXPECT_NEAR(xl, 1600 * 10000 - 25000, 5000); // widened by half the stroke width
  EXPECT_NEAR(xh, 1640 * 10000 + 25000, 5000);
  EXPECT_TRUE(Data->FErrorReportList->IsEmpty());
}

/// Every list's tag and every element's kind and points, in order.
std::vector<std::string> Contents(const TOutlineLists& aLists)
{
  std::vector<std::string> rows;
  for (const auto& list : aLists)
  {
    rows.push_back(list->AttributeName + " " + std::to_string(list->Count()));
    for (const auto& e : *list)
      rows.push_back(std::to_string(e->Element) + " " + std::to_string(e->X1) + " " +
                     std::to_string(e->Y1) + " " + std::to_string(e->X2) + " " +
                     std::to_string(e->Y2) + " " + std::to_string(e->StartAngle) + " " +
                     std::to_string(e->EndAngle));
  }
  return rows;
}

TEST_F(TextAndPolygonShapesTest, TextsStrokedIntoOneListAreThoseStrokedOneByOne)
{
  // Stroked by the host's font: each character's strokes unite into shapes of their own.
  TInterfaceList texts;
  for (const char* text : {"U10", "C48", "R9"})
    texts.Add(TextOf(text));
  TOutlineLists together;
  Data->TextElementsToObjectList(texts, V6LayerToV7Layer(eV6_BottomOverlay), together);
  std::vector<std::string> alone;
  size_t shapesAlone = 0;
  for (const auto& text : texts)
  {
    TInterfaceList one;
    one.Add(text);
    TOutlineLists lists;
    Data->TextElementsToObjectList(one, V6LayerToV7Layer(eV6_BottomOverlay), lists);
    EXPECT_GE(lists.Count(), 2) << "a shape per character at least";
    shapesAlone += static_cast<size_t>(lists.Count());
    const auto rows = Contents(lists);
    alone.insert(alone.end(), rows.begin(), rows.end());
  }
  EXPECT_EQ(static_cast<size_t>(together.Count()), shapesAlone);
  EXPECT_EQ(Contents(together), alone);
  for (const auto& list : together)
  {
    EXPECT_EQ(list->AttributeName, "VedidiStrokeFontShapeId");
    // Each shape closed: its elements chained end to start.
    for (int i = 0; i + 1 < list->Count(); ++i)
      EXPECT_TRUE(TBoardOutlineObjectList::SamePointWithin(list->Items(i)->X2, list->Items(i)->Y2,
                                                           list->Items(i + 1)->X1,
                                                           list->Items(i + 1)->Y1, 1000))
          << list->ListName << " element " << i;
  }
  EXPECT_TRUE(Data->FErrorReportList->IsEmpty());
}

TEST_F(TextAndPolygonShapesTest, StrokeTextWhoseOutlinePassesNearItsStartCloses)
{
  // The T's bar end overlaps the 8: their outline has a notch where the two round ends cross,
  // whose corners lie less than the closing tolerance apart, and starts at one of them.
  TOutlineLists lists;
  Data->TextElementsToLists(BottomLayerV7(), lists);
  ASSERT_EQ(lists.Count(), 3) << "the outline of T and 8, and the 8's two holes";
  std::vector<int> counts;
  for (const auto& list : lists)
  {
    EXPECT_EQ(list->AttributeName, "VedidiStrokeFontShapeId");
    counts.push_back(list->Count());
    for (int i = 0; i < list->Count(); ++i)
    {
      const auto& e = *list->Items(i);
      const auto& next = *list->Items((i + 1) % list->Count());
      EXPECT_TRUE(e.X2 == next.X1 && e.Y2 == next.Y1) << "joint " << i << " closed";
    }
  }
  EXPECT_EQ(counts, (std::vector<int>{28, 4, 4}));
  EXPECT_TRUE(Data->FErrorReportList->IsEmpty()) << Data->FErrorReportList->Text();
}

TEST_F(TextAndPolygonShapesTest, EveryTextBecomesASketchText)
{
  TOutlineLists lists;
  Data->GetSketchTextElements(V6LayerToV7Layer(eV6_TopOverlay), lists);
  ASSERT_EQ(lists.Count(), 3);
  const std::string texts[] = {"TT", "S1", "E"};
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(lists.Items(i)->AttributeName, "VedidiSketchTextId");
    ASSERT_EQ(lists.Items(i)->Count(), 1);
    EXPECT_EQ(lists.Items(i)->Items(0)->Comment, texts[i]);
  }
}

TEST_F(TextAndPolygonShapesTest, TrueTypeOutlineContours)
{
  TOutlineLists lists;
  Data->TrueTypeFontToShapeList(TextOf("OL"), "Glyphs", lists);
  ASSERT_EQ(Tags(lists), (std::vector<std::string>{"Glyphs", "Glyphs"}));
  EXPECT_EQ(lists.Items(0)->Count(), 4);
  EXPECT_EQ(lists.Items(1)->Count(), 3);
  EXPECT_TRUE(Data->FErrorReportList->IsEmpty());
  // A text without an outline polygon.
  Data->TrueTypeFontToShapeList(TextOf("TT"), "Glyphs", lists);
  EXPECT_EQ(lists.Count(), 2);
  ASSERT_EQ(Data->FErrorReportList->Count(), 1);
  EXPECT_EQ(Data->FErrorReportList->Strings(0), "Failed to process true type text : TT");
}

TEST_F(TextAndPolygonShapesTest, PouredRegionsAreTaggedAsPolygons)
{
  TOutlineLists lists;
  auto kept = std::make_shared<TBoardOutlineObjectList>();
  lists.Add(kept);
  Data->PolygonShapesToLists(TopLayerV7(), lists);
  ASSERT_EQ(lists.Count(), 2);
  EXPECT_EQ(lists.Items(0), kept);
  EXPECT_EQ(lists.Items(1)->AttributeName, "VedidiPolygonShapeId");
  EXPECT_EQ(lists.Items(1)->Count(), 3);
}

} // namespace
