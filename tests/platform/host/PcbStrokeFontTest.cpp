// The substitute PCB editor's stroke font.
#include "platform/host/sim/SimStrokeFont.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

namespace
{

TEST(StrokeFontTest, BlankTextHasNoStrokes)
{
  // Text with nothing visible gives an empty list, whether it has no characters or only spaces and
  // tabs.
  EXPECT_TRUE(StrokeFontStrokes("", 0, 0, 800, 0, false).empty());
  EXPECT_TRUE(StrokeFontStrokes("  \t", 0, 0, 800, 0, false).empty());
}

TEST(StrokeFontTest, GlyphsScaleFromTheLowerLeftOfTheirCell)
{
  // "L" is (0,8)-(0,0)-(6,0) on the 6 x 8 grid; one grid unit is size / 8 = 100.
  const auto strokes = StrokeFontStrokes("L", 1000, 2000, 800, 0, false);
  // Height 8 units is 2000 + 800 = 2800 and the foot 6 units is 1000 + 600 = 1600. The comparison
  // also fixes the order of the strokes and the direction of each.
  EXPECT_EQ(strokes,
            (std::vector<TStrokeRecord>{{1000, 2800, 1000, 2000}, {1000, 2000, 1600, 2000}}));
  // The second character starts one size further on; letters are drawn as capitals.
  const auto two = StrokeFontStrokes("-l", 0, 0, 800, 0, false);
  // The dash gives one stroke and the L two, so index 1 is the upright of the second character, at
  // x = 0 + 800.
  ASSERT_EQ(two.size(), 3u);
  EXPECT_EQ(two[1], (TStrokeRecord{800, 800, 800, 0}));
}

TEST(StrokeFontTest, RotationAndMirrorTurnAboutTheLocation)
{
  // A quarter turn counter-clockwise takes (x, y) to (-y, x), so the foot's end (600, 0) becomes
  // (0, 600).
  const auto turned = StrokeFontStrokes("L", 0, 0, 800, 90, false);
  EXPECT_EQ(turned[1], (TStrokeRecord{0, 0, 0, 600}));
  // Mirroring negates x about the location, so the text runs to the left.
  const auto mirrored = StrokeFontStrokes("L", 0, 0, 800, 0, true);
  EXPECT_EQ(mirrored[1], (TStrokeRecord{0, 0, -600, 0}));
}

TEST(StrokeFontTest, SameTextGivesSameStrokesAndUnknownCharactersABox)
{
  EXPECT_EQ(StrokeFontStrokes("R12", 5, 5, 600, 30, false),
            StrokeFontStrokes("R12", 5, 5, 600, 30, false));
  EXPECT_EQ(StrokeFontStrokes("~", 0, 0, 800, 0, false).size(), 6u);
}

TEST(StrokeFontTest, ArrayIsNumberedFromOne)
{
  TSimStrokeArray array(StrokeFontStrokes("L", 0, 0, 800, 0, false));
  EXPECT_EQ(array.GetState_Count(), 2);
  EXPECT_EQ(array.GetState_StrokeRecord(1), (TStrokeRecord{0, 800, 0, 0}));
  // Indices outside 1 to the count give a default record instead of failing.
  EXPECT_EQ(array.GetState_StrokeRecord(0), TStrokeRecord{});
  EXPECT_EQ(array.GetState_StrokeRecord(3), TStrokeRecord{});
}

class TextStrokeTest : public THostSimTest
{
protected:
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Designs\\Main.PcbDoc");
};

TEST_F(TextStrokeTest, ConvertToStrokeArrayUsesExplicitStrokesThenTheFont)
{
  auto text = Board->addText("L", 1000, 2000, 800);
  auto font = text->ConvertToStrokeArray();
  ASSERT_EQ(font->GetState_Count(), 2);
  EXPECT_EQ(font->GetState_StrokeRecord(2), (TStrokeRecord{1000, 2000, 1600, 2000}));
  // Explicit strokes (as a board file gives them) win, also an empty list.
  text->SetHasStrokes(true);
  // Explicit strokes are board coordinates: they come back unchanged although the text stands at
  // (1000, 2000).
  text->SetStrokes({{1, 2, 3, 4}});
  auto explicitArray = text->ConvertToStrokeArray();
  ASSERT_EQ(explicitArray->GetState_Count(), 1);
  EXPECT_EQ(explicitArray->GetState_StrokeRecord(1), (TStrokeRecord{1, 2, 3, 4}));
  text->SetStrokes({});
  EXPECT_EQ(text->ConvertToStrokeArray()->GetState_Count(), 0);
  // Explicit strokes move with the text.
  text->SetStrokes({{1, 2, 3, 4}});
  // The location goes from 1000 to 1010, so each x grows by 10 (1 to 11, 3 to 13) and each y
  // stays.
  text->SetState_XLocation(1010);
  EXPECT_EQ(text->ConvertToStrokeArray()->GetState_StrokeRecord(1), (TStrokeRecord{11, 2, 13, 4}));
  auto blank = Board->addText("   ", 0, 0, 800);
  EXPECT_EQ(blank->ConvertToStrokeArray()->GetState_Count(), 0);
}

TEST_F(TextStrokeTest, StrokesFollowRotationAndMirror)
{
  auto text = Board->addText("L", 0, 0, 800);
  text->SetState_Rotation(90);
  EXPECT_EQ(text->ConvertToStrokeArray()->GetState_StrokeRecord(2), (TStrokeRecord{0, 0, 0, 600}));
  // The rotation goes back to 0 first, so that the mirror alone decides the result.
  text->SetState_Rotation(0);
  text->SetState_Mirror(true);
  EXPECT_EQ(text->ConvertToStrokeArray()->GetState_StrokeRecord(2), (TStrokeRecord{0, 0, -600, 0}));
}

TEST_F(TextStrokeTest, TrueTypeExtentIsTheFilesElseCharactersTimesSize)
{
  auto text = Board->addText("ABC", 1000, 2000, 100);
  text->SetState_UseTTFonts(true);
  // Three characters times size 100 give the width; the height is one size.
  EXPECT_EQ(text->GetState_TTFTextWidth(), 300);
  EXPECT_EQ(text->GetState_TTFTextHeight(), 100);
  EXPECT_EQ(text->BoundingRectangle(), (TCoordRect{1000, 2000, 1300, 2100}));
  // A TrueType text's measured extent, as a board file gives it, wins.
  text->SetTTFWidth(250);
  text->SetTTFHeight(120);
  EXPECT_EQ(text->GetState_TTFTextWidth(), 250);
  EXPECT_EQ(text->GetState_TTFTextHeight(), 120);
  // The rectangle starts at the location and adds the extent: 1000 + 250 and 2000 + 120.
  EXPECT_EQ(text->BoundingRectangle(), (TCoordRect{1000, 2000, 1250, 2120}));
}

} // namespace
