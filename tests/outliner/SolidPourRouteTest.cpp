// Tests of the solid-pour route: region contours to shapes on the outline layer (fragments
// dropped, gaps bridged, an unclosed remainder kept), TrueType texts placed and read back as
// texts, and stroke texts merged into one shape per connected group of strokes.
#include "outliner/SolidPourRoute.h"

#include "outliner/LayerCopy.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/outliner/OutlineCheckFixture.h"

#include <cmath>

namespace
{

class SolidPourRouteTest : public OutlineCheckTest
{
protected:
  const TV7_Layer Outline = MechanicalLayerV7(1);

  /// A solid polygon over (0, 0)-(4 cBase, 4 cBase) whose pour is replaced by regions with the
  /// given main contours.
  void PourRegions(const std::vector<std::vector<TLocation>>& aContours)
  {
    auto polygon = addPolygon(
        *Board, {{0, 0}, {4 * cBase, 0}, {4 * cBase, 4 * cBase}, {0, 4 * cBase}}, TopLayerV7());
    polygon->ClearPour();
    for (const auto& contour : aContours)
    {
      auto region = std::static_pointer_cast<TSimRegion>(NewSimObject(eRegionObject));
      region->SetMainPoints(contour);
      polygon->AddPiece(region);
    }
  }
  std::vector<std::shared_ptr<IPCB_Track>> OutlineTracks() const
  {
    return ObjectsOnLayer<IPCB_Track>(*Board, Outline);
  }
  bool RunRoute()
  {
    return OutlineSolidPourOnTempPcb(Board, Outline, false, false, Elements, Texts, Report);
  }

  TBoardOutlineObjectList Elements;
  TInterfaceList Texts;
  TStringList Report;
};

TEST_F(SolidPourRouteTest, PourWithoutRegionsGivesNothing)
{
  PourRegions({});
  EXPECT_TRUE(RunRoute());
  EXPECT_EQ(Elements.Count(), 0);
  EXPECT_EQ(Report.Count(), 0);
  EXPECT_EQ(Board->ObjectCount(), 0);
}

TEST_F(SolidPourRouteTest, FragmentsGoGapsAreBridgedAndTheOpenRestIsStillDrawn)
{
  const TCoord s = cBase, L = 1000000;
  // A square whose last corner is cut by a 1000-unit edge: dropped, then bridged.
  const std::vector<TLocation> bridged{
      {s, s}, {s + L, s}, {s + L, s + L}, {s + 1000, s + L}, {s, s + L - 1000}};
  // A square whose top runs into three 1400-unit edges: all dropped, a 4200 gap stays open.
  const TCoord t = 2 * s;
  const std::vector<TLocation> open{{t, t},
                                    {t + L, t},
                                    {t + L, t + L},
                                    {t + 4200, t + L},
                                    {t + 2800, t + L},
                                    {t + 1400, t + L},
                                    {t, t + L}};
  PourRegions({bridged, open});

  EXPECT_TRUE(RunRoute());
  const auto tracks = OutlineTracks();
  int bridgedSides = 0, openRest = 0;
  for (const auto& track : tracks)
  {
    EXPECT_EQ(track->GetState_Width(), 20000);
    EXPECT_GT(std::hypot(track->GetState_X2() - track->GetState_X1(),
                         track->GetState_Y2() - track->GetState_Y1()),
              1500);
    (track->GetState_X1() < t ? bridgedSides : openRest) += 1;
  }
  // The bridged square closes; what stays open is drawn as well; the border is gone.
  EXPECT_EQ(bridgedSides, 4);
  EXPECT_GE(openRest, 1);
  EXPECT_EQ(Board->Objects().size(), tracks.size());
  EXPECT_EQ(Elements.Count(), static_cast<int>(tracks.size()));
  TBoardOutlineObjectList copy;
  copy.AddDataFromList(Elements);
  TOutlineLists shapes;
  ASSERT_TRUE(copy.CreateShapesWithErrorList(1, shapes));
  ASSERT_EQ(shapes.Count(), 2);
  EXPECT_EQ(shapes.First()->Count(), 4);
  EXPECT_EQ(shapes[1]->ListName, "GapErrors");
}

TEST_F(SolidPourRouteTest, TrueTypeTextsArePlacedAndReadBackAsTexts)
{
  PourRegions({});
  const auto source = Sim.addBoard("Source.PcbDoc");
  auto text = source->addText("LOGO", cBase, cBase, 200000, TopLayerV7());
  text->SetState_UseTTFonts(true);
  text->SetState_FontName("Verdana");
  Texts.Add(std::make_shared<TListedText>(text, "LOGO"));

  EXPECT_TRUE(RunRoute());
  EXPECT_TRUE(OutlineTracks().empty());
  ASSERT_EQ(Elements.Count(), 1);
  EXPECT_EQ(Elements.GetRecord(0)->Element, etText);
  EXPECT_TRUE(Elements.GetRecord(0)->IsTtFont);
  EXPECT_EQ(Elements.GetRecord(0)->Comment, "LOGO");
  EXPECT_EQ(Elements.GetRecord(0)->FontName, "Verdana");
  EXPECT_EQ(Report.Count(), 0);
}

TEST_F(SolidPourRouteTest, StrokeTextsGiveOneShapePerConnectedGroupOfStrokes)
{
  const auto source = Sim.addBoard("Source.PcbDoc");
  auto text = source->addText("X", cBase, cBase, 200000, TopLayerV7());
  text->SetState_Width(20000);
  // Two crossing strokes, and one apart from them.
  text->SetStrokes({{cBase, cBase, cBase + 200000, cBase + 200000},
                    {cBase, cBase + 200000, cBase + 200000, cBase},
                    {cBase + 500000, cBase, cBase + 700000, cBase}});
  text->SetHasStrokes(true);
  auto trueType = source->addText("TT", cBase, cBase, 200000, TopLayerV7());
  trueType->SetState_UseTTFonts(true);
  Texts.Add(std::make_shared<TListedText>(text, "X"));
  Texts.Add(std::make_shared<TListedText>(trueType, "TT"));

  TOutlineLists shapes;
  StrokeTextsToShapes(Board, Texts, shapes);
  ASSERT_EQ(shapes.Count(), 2);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  for (const auto& shape : shapes)
  {
    shape->GetTrueExtent(xl, yl, xh, yh);
    // Each shape runs round its strokes at half the stroke width.
    EXPECT_TRUE((xl < cBase && xh > cBase + 200000) ||
                (xl > cBase + 400000 && xh > cBase + 700000));
  }
}

} // namespace
