// Tests of the split-plane temporary PCB: the caller's elements widened, the shapes drawn on the
// top layer of a document under the bare outlining name that stays open in front, a second call
// closing the first document, and marker texts only when the outline layer holds something.
#include "outliner/SplitPlaneTempPcb.h"

#include "tests/outliner/OutlineCheckFixture.h"

#include <gtest/gtest.h>

namespace
{

class SplitPlaneTempPcbTest : public THostSimTest
{
protected:
  static constexpr const char* cTempName = "Internal Plane 1PlaneOutline.PcbDoc";

  void SetUp() override
  {
    THostSimTest::SetUp();
    Sim.addProject("C:\\Designs\\Demo.PrjPcb");
    Board = Sim.addBoard("C:\\Designs\\Planes.PcbDoc", 10000000, 10000000);
    // The source needs a board shape to copy.
    auto outline = Board->GetBoardOutline();
    const TLocation corners[] = {{0, 0}, {40000000, 0}, {40000000, 30000000}, {0, 30000000}};
    outline->SetState_PointCount(4);
    for (int i = 0; i <= 4; ++i)
      outline->SetState_Segments(i, {ePolySegmentLine, corners[i % 4].X, corners[i % 4].Y});
    const double x0 = 12000000, y0 = 12000000, side = 5000000;
    Shapes.AddLine(x0, y0, x0 + side, y0);
    Shapes.AddLine(x0 + side, y0, x0 + side, y0 + side);
    Shapes.AddLine(x0 + side, y0 + side, x0, y0 + side);
    Shapes.AddLine(x0, y0 + side, x0, y0);
  }
  void Show(TV7_Layer aOutlineLayer)
  {
    OutlineSplitPlanesUsingTempPcb(Board, InternalPlaneV7(1), aOutlineLayer, olPLANES, true, Shapes,
                                   "C:\\Parts\\Planes.sldprt", "Core 1");
  }
  std::shared_ptr<TSimBoard> Temp() const
  {
    return std::dynamic_pointer_cast<TSimBoard>(Sim.PcbServer()->GetCurrentPCBBoard());
  }

  std::shared_ptr<TSimBoard> Board;
  TBoardOutlineObjectList Shapes;
};

TEST_F(SplitPlaneTempPcbTest, ShapesGoToTheTopLayerOfAnOpenDocumentWithoutMarkers)
{
  Show(0);
  for (const auto& element : Shapes)
    EXPECT_EQ(element->WidthOrHeight, 50000);
  const auto temp = Temp();
  ASSERT_TRUE(temp);
  EXPECT_EQ(temp->GetState_FileName(), cTempName);
  EXPECT_NE(temp, Board);
  EXPECT_EQ(temp->GetState_XOrigin(), 10000000);
  const auto tracks = ObjectsOnLayer<IPCB_Track>(*temp, TopLayerV7());
  ASSERT_EQ(tracks.size(), 4u);
  for (const auto& track : tracks)
    EXPECT_EQ(track->GetState_Width(), 20000);
  // Mechanical layer 1 holds nothing: no marker texts.
  EXPECT_TRUE(ObjectsOnLayer<IPCB_Text>(*temp, TopLayerV7()).empty());
  EXPECT_TRUE(ObjectsOnLayer<IPCB_Text>(*temp, BottomLayerV7()).empty());
  EXPECT_TRUE(Sim.Client()->IsDocumentOpen(cTempName));
}

TEST_F(SplitPlaneTempPcbTest, MarkerTextsWhenTheOutlineLayerHoldsTheShapes)
{
  Show(TopLayerV7());
  const auto temp = Temp();
  ASSERT_TRUE(temp);
  const auto top = ObjectsOnLayer<IPCB_Text>(*temp, TopLayerV7());
  const auto bottom = ObjectsOnLayer<IPCB_Text>(*temp, BottomLayerV7());
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(bottom.size(), 1u);
  EXPECT_EQ(top[0]->GetState_Text(), "C:\\Parts\\Planes.sldprt=Internal Plane 1_Planes|Core 1");
  EXPECT_EQ(bottom[0]->GetState_Text(), "C:\\Designs\\Planes.PcbDoc");
  EXPECT_EQ(bottom[0]->GetState_YLocation(), 2000000);
}

TEST_F(SplitPlaneTempPcbTest, SecondCallClosesTheFirstDocument)
{
  Show(0);
  const auto first = Temp();
  Sim.focusDocument(Board->Document.lock());
  Show(0);
  const auto closed = Sim.Log().OfKind("document-close");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].Fields[0], cTempName);
  EXPECT_NE(Temp(), first);
  EXPECT_EQ(Temp()->GetState_FileName(), cTempName);
}

} // namespace
