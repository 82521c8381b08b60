// Tests of component bounding rectangles, the pads outline, the rectangle that stands for a
// missing component outline, and the rectangle of the objects on a set of layers.
#include "pcbaccess/ComponentOutlines.h"

#include "platform/host/sim/SimPcbRules.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace
{

struct TRect
{
  double Left, Bottom, Right, Top;
  bool operator==(const TRect&) const = default;
};
std::ostream& operator<<(std::ostream& aOut, const TRect& aRect)
{
  return aOut << "(" << aRect.Left << ", " << aRect.Bottom << ", " << aRect.Right << ", "
              << aRect.Top << ")";
}

TRect Bounds(const TBoardOutlineObjectList& aList)
{
  TRect r{0, 0, 0, 0};
  aList.GetBoundingRectangle(r.Left, r.Bottom, r.Right, r.Top);
  return r;
}

class ComponentOutlinesTest : public THostSimTest
{
protected:
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Parts.PcbDoc");

  /// A top component at (100000, 100000) whose four pads (10000 by 6000) sit 20000 to either side
  /// and 10000 above and below its location.
  std::shared_ptr<TSimComponent> FourPadComponent(TV7_Layer aPadLayer = TopLayerV7())
  {
    auto component = Board->addComponent("U1", "QUAD", 100000, 100000);
    int n = 1;
    for (TCoord dx : {-20000, 20000})
      for (TCoord dy : {-10000, 10000})
      {
        auto pad =
            Board->addPad(std::to_string(n++), 100000 + dx, 100000 + dy, 10000, 6000, 0, aPadLayer);
        component->AddPCBObject(pad);
      }
    return component;
  }
  TRect Rect(const std::function<void(TCoord&, TCoord&, TCoord&, TCoord&)>& aCall)
  {
    TCoord l = 1, b = 2, r = 3, t = 4;
    aCall(l, b, r, t);
    return TRect{double(l), double(b), double(r), double(t)};
  }
};

const TRect cStart{999990000, 999990000, 0, 0};

TEST_F(ComponentOutlinesTest, APadsOnlyComponentGivesTheSameFrameRectangleAtZeroAndNinetyDegrees)
{
  auto component = FourPadComponent();
  TBoardOutlineObjectList unrotated;
  GetComponentOutline(component, unrotated);
  ASSERT_EQ(unrotated.Count(), 4);
  EXPECT_EQ(Bounds(unrotated), (TRect{-25000, -13000, 25000, 13000}));

  component->SetState_Rotation(90);
  TBoardOutlineObjectList rotated;
  rotated.AddLine(1, 2, 3, 4); // appended to what the caller holds
  GetComponentOutline(component, rotated);
  ASSERT_EQ(rotated.Count(), 5);
  rotated.Delete(0);
  const TRect a = Bounds(rotated), b = Bounds(unrotated);
  EXPECT_NEAR(a.Left, b.Left, 1e-6);
  EXPECT_NEAR(a.Bottom, b.Bottom, 1e-6);
  EXPECT_NEAR(a.Right, b.Right, 1e-6);
  EXPECT_NEAR(a.Top, b.Top, 1e-6);
}

TEST_F(ComponentOutlinesTest, ABottomComponentIsBroughtIntoItsFrameMirrored)
{
  // Pads 20000 to either side of the location, at 0 and 30000 above it: the bottom side's frame
  // reflects them below the X axis, where a top component keeps them above.
  const auto place = [&](const std::string& aDesignator, TV7_Layer aSide)
  {
    auto component = Board->addComponent(aDesignator, "SOT", 100000, 100000, aSide);
    for (TCoord dx : {-20000, 20000})
      for (TCoord dy : {0, 30000})
        component->AddPCBObject(Board->addPad("1", 100000 + dx, 100000 + dy, 10000, 6000, 0));
    return component;
  };
  TBoardOutlineObjectList top, bottom;
  GetComponentOutline(place("Q1", TopLayerV7()), top);
  GetComponentOutline(place("Q2", BottomLayerV7()), bottom);
  const TRect a = Bounds(top), b = Bounds(bottom);
  EXPECT_EQ(a, (TRect{-25000, -3000, 25000, 33000}));
  EXPECT_NEAR(b.Left, -25000, 1e-6);
  EXPECT_NEAR(b.Bottom, -33000, 1e-6);
  EXPECT_NEAR(b.Right, 25000, 1e-6);
  EXPECT_NEAR(b.Top, 3000, 1e-6);
}

TEST_F(ComponentOutlinesTest, AFlatOutlineGetsThePadsAddedAWideOneDoesNot)
{
  auto flat = FourPadComponent();
  flat->AddPCBObject(
      Board->addTrack(60000, 100000, 140000, 100000, 1000, V6LayerToV7Layer(eV6_TopOverlay)));
  // A designator away from the line: texts are not measured, also not for flatness.
  flat->DesignatorText->SetState_Text("U1");
  flat->DesignatorText->SetState_YLocation(900000);
  flat->SetState_NameOn(true);
  TBoardOutlineObjectList list;
  GetComponentOutline(flat, list);
  EXPECT_EQ(Bounds(list), (TRect{-40000, -13000, 40000, 13000}));

  // A closed overlay outline of its own, smaller than the pad field: the pads are not added.
  auto wide = Board->addComponent("U2", "QUAD", 500000, 100000);
  wide->AddPCBObject(Board->addPad("1", 450000, 100000, 10000, 10000, 0));
  for (const auto& [x1, y1, x2, y2] : {std::array<TCoord, 4>{490000, 95000, 510000, 95000},
                                       {510000, 95000, 510000, 105000},
                                       {510000, 105000, 490000, 105000},
                                       {490000, 105000, 490000, 95000}})
    wide->AddPCBObject(Board->addTrack(x1, y1, x2, y2, 1000, V6LayerToV7Layer(eV6_TopOverlay)));
  TBoardOutlineObjectList outline;
  GetComponentOutline(wide, outline);
  EXPECT_EQ(Bounds(outline), (TRect{-10000, -5000, 10000, 5000}));
}

TEST_F(ComponentOutlinesTest, AOneLineOutlineIsFlatAtEveryTurn)
{
  // One overlay line along the component's X above four pads: flat in the component's frame, so
  // the pads join it, whichever way the component is turned. Turned 45 degrees the line is no
  // longer flat on the board, and alone it would give a part of no area. Each pad (10000 by 6000,
  // turned with the component) is taken by its board rectangle, a square of 16000 / sqrt(2) whose
  // corners reach 8000 either way of its centre in the component's frame. The turned objects
  // stand on whole host units, so the frame's sides are met within one.
  constexpr double cWholeUnit = 1.0;
  for (const double turn : {45.0, 135.0, 315.0})
  {
    auto part = FourPadComponent();
    part->AddPCBObject(
        Board->addTrack(60000, 110000, 140000, 110000, 1000, V6LayerToV7Layer(eV6_TopOverlay)));
    part->SetState_Rotation(turn);
    TBoardOutlineObjectList list;
    GetComponentOutline(part, list);
    const TRect r = Bounds(list);
    EXPECT_NEAR(r.Left, -40000, cWholeUnit) << turn;
    EXPECT_NEAR(r.Bottom, -18000, cWholeUnit) << turn;
    EXPECT_NEAR(r.Right, 40000, cWholeUnit) << turn;
    EXPECT_NEAR(r.Top, 18000, cWholeUnit) << turn;
  }
}

TEST_F(ComponentOutlinesTest, TheOutlineRectangleEnclosesCirclesArcBulgesAndReversedLines)
{
  const TV7_Layer overlay = V6LayerToV7Layer(eV6_TopOverlay);
  // A trimmer outlined only by a circle of radius 145000 round two small pads.
  auto trimmer = Board->addComponent("VR1", "TRIM", 300000, 300000);
  trimmer->AddPCBObject(Board->addPad("1", 290000, 300000, 8000, 8000, 0));
  trimmer->AddPCBObject(Board->addPad("2", 310000, 300000, 8000, 8000, 0));
  trimmer->AddPCBObject(Board->addArc(300000, 300000, 145000, 0, 360, 1000, overlay));
  TBoardOutlineObjectList circle;
  GetComponentOutline(trimmer, circle);
  EXPECT_EQ(Bounds(circle), (TRect{-145000, -145000, 145000, 145000}));

  // A capacitor outline: a line across and a half circle bulging 40000 above it, at 0 and 90
  // degrees and on the bottom side (mirrored below the X axis).
  const auto capacitor = [&](const std::string& aDes, TV7_Layer aSide, double aRotation)
  {
    auto part = Board->addComponent(aDes, "CAP", 600000, 300000, aSide);
    part->AddPCBObject(Board->addTrack(560000, 300000, 640000, 300000, 1000, overlay));
    part->AddPCBObject(Board->addArc(600000, 300000, 40000, 0, 180, 1000, overlay));
    part->SetState_Rotation(aRotation);
    TBoardOutlineObjectList list;
    GetComponentOutline(part, list);
    return Bounds(list);
  };
  const auto near = [](const TRect& a, const TRect& b)
  {
    EXPECT_NEAR(a.Left, b.Left, 1e-6);
    EXPECT_NEAR(a.Bottom, b.Bottom, 1e-6);
    EXPECT_NEAR(a.Right, b.Right, 1e-6);
    EXPECT_NEAR(a.Top, b.Top, 1e-6);
  };
  near(capacitor("C1", TopLayerV7(), 0), TRect{-40000, 0, 40000, 40000});
  near(capacitor("C2", TopLayerV7(), 90), TRect{-40000, 0, 40000, 40000});
  near(capacitor("C3", BottomLayerV7(), 0), TRect{-40000, -40000, 40000, 0});

  // The same closed overlay outline drawn with every line left to right, or some right to left.
  const auto boxed = [&](const std::string& aDes, bool aReversed)
  {
    auto part = Board->addComponent(aDes, "BOX", 900000, 300000);
    part->AddPCBObject(Board->addPad("1", 900000, 300000, 10000, 10000, 0));
    const std::array<std::array<TCoord, 4>, 4> sides = {{{880000, 290000, 920000, 290000},
                                                         {920000, 290000, 920000, 310000},
                                                         {880000, 310000, 920000, 310000},
                                                         {880000, 290000, 880000, 310000}}};
    for (const auto& [x1, y1, x2, y2] : sides)
      part->AddPCBObject(aReversed ? Board->addTrack(x2, y2, x1, y1, 1000, overlay)
                                   : Board->addTrack(x1, y1, x2, y2, 1000, overlay));
    TBoardOutlineObjectList list;
    GetComponentOutline(part, list);
    return Bounds(list);
  };
  EXPECT_EQ(boxed("U5", false), (TRect{-20000, -10000, 20000, 10000}));
  EXPECT_EQ(boxed("U6", true), boxed("U7", false));
}

TEST_F(ComponentOutlinesTest, OnlyPadsAndTextsTable)
{
  auto pad = Board->addPad("1", 0, 0, 100, 100, 0);
  auto text = Board->addText("T", 0, 0, 100);
  auto track = Board->addTrack(0, 0, 10, 0, 1);
  struct TRow
  {
    const char* Name;
    std::vector<std::shared_ptr<IHostInterface>> Items;
    bool Expected;
  } rows[] = {
      {"empty", {}, false},
      {"pads and texts", {pad, text, pad}, true},
      {"a track among them", {pad, track, text}, false},
      {"empty handles ignored", {nullptr, pad}, true},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    TInterfaceList list;
    for (const auto& item : row.Items)
      list.Add(item);
    EXPECT_EQ(OnlyPadsAndTexts(list), row.Expected);
  }
}

TEST_F(ComponentOutlinesTest, PadsOutlineRunsCounterClockwiseFromTheLowerLeft)
{
  auto component = FourPadComponent();
  component->AddPCBObject(
      Board->addPad("M", 0, 0, 90000, 90000, 0, MechanicalLayerV7(1))); // not copper
  TBoardOutlineObjectList list;
  GetComponentPadsOutline(component, list);
  ASSERT_EQ(list.Count(), 4);
  const double l = 75000, b = 87000, r = 125000, t = 113000;
  const std::array<std::array<double, 4>, 4> expected{
      {{l, b, r, b}, {r, b, r, t}, {r, t, l, t}, {l, t, l, b}}};
  for (int i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i]->Element, etLine);
    EXPECT_EQ((std::array<double, 4>{list[i]->X1, list[i]->Y1, list[i]->X2, list[i]->Y2}),
              expected[i]);
  }
}

TEST_F(ComponentOutlinesTest, WithoutPadsThePadsOutlineIsTheCopperAndOverlayRectangle)
{
  auto component = Board->addComponent("J1", "CONN", 0, 0);
  component->AddPCBObject(Board->addTrack(10000, 20000, 30000, 20000, 2000));
  component->AddPCBObject(Board->addTrack(0, 0, 90000, 90000, 2000, MechanicalLayerV7(1)));
  component->AddPCBObject(Board->addText("BIG", 0, 0, 500000));
  TBoardOutlineObjectList list;
  GetComponentPadsOutline(component, list);
  EXPECT_EQ(Bounds(list), (TRect{9000, 19000, 31000, 21000}));
  EXPECT_EQ(Rect([&](auto& l, auto& b, auto& r, auto& t)
                 { GetComponentBoundingRect(component, l, b, r, t); }),
            (TRect{9000, 19000, 31000, 21000}));
}

TEST_F(ComponentOutlinesTest, NoOutlineWhenNothingCountsNotAnInvertedRectangle)
{
  // Pads only on a mechanical layer: there are pads, but none counts.
  auto mechanical = FourPadComponent(MechanicalLayerV7(1));
  TBoardOutlineObjectList list;
  GetComponentPadsOutline(mechanical, list);
  EXPECT_TRUE(list.IsEmpty());
  // No pads and nothing on copper or the overlays either.
  auto bare = Board->addComponent("X1", "NONE", 0, 0);
  GetComponentPadsOutline(bare, list);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(
      Rect([&](auto& l, auto& b, auto& r, auto& t) { GetComponentBoundingRect(bare, l, b, r, t); }),
      cStart);
  GetComponentPadsOutline(nullptr, list);
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ComponentOutlinesTest, BoundingRectIgnoresMechanicalLayersAndTextsAndNormalises)
{
  auto component = FourPadComponent();
  component->AddPCBObject(Board->addTrack(0, 0, 900000, 900000, 1000, MechanicalLayerV7(2)));
  component->AddPCBObject(Board->addText("TOP", 0, 0, 500000)); // overlay text
  component->AddPCBObject(
      Board->addPrimitive(eFillObject, {130000, 95000, 120000, 90000})); // reversed corners
  EXPECT_EQ(Rect([&](auto& l, auto& b, auto& r, auto& t)
                 { GetComponentBoundingRect(component, l, b, r, t); }),
            (TRect{75000, 87000, 130000, 113000}));
}

TEST_F(ComponentOutlinesTest, ObjectsRectangleHonoursTheSelectionAndSkipsNegativeCorners)
{
  const TV6_LayerSet layers{eV6_TopLayer, eV6_TopOverlay};
  Board->addTrack(10000, 10000, 100000, 10000, 2000);
  Board->addTrack(-50000, 20000, 20000, 20000, 2000,
                  V6LayerToV7Layer(eV6_TopOverlay));     // only left negative
  Board->addTrack(-50000, -50000, -10000, -50000, 2000); // left and bottom negative: left out
  Board->addTrack(10000, 10000, 900000, 900000, 2000, BottomLayerV7()); // not in the set
  // Components never count (their texts are put out of the way, on a mechanical layer).
  auto component = Board->addComponent("R1", "0805", 800000, 800000);
  component->DesignatorText->SetState_V7Layer(MechanicalLayerV7(5));
  component->CommentText->SetState_V7Layer(MechanicalLayerV7(5));
  EXPECT_EQ(Rect([&](auto& l, auto& b, auto& r, auto& t)
                 { GetObjectsBoundingRect(Board, layers, l, b, r, t); }),
            (TRect{-51000, 9000, 101000, 21000}));

  Board->addTrack(30000, 30000, 40000, 30000, 2000, V6LayerToV7Layer(eV6_TopOverlay))
      ->SetState_Selected(true);
  Board->addTrack(60000, 60000, 70000, 60000, 2000)->SetState_Selected(true);
  EXPECT_EQ(Rect([&](auto& l, auto& b, auto& r, auto& t)
                 { GetObjectsBoundingRect(Board, layers, l, b, r, t); }),
            (TRect{29000, 29000, 71000, 61000}));
  // A selection on a layer outside the set does not switch to selected-only mode there.
  EXPECT_EQ(Rect([&](auto& l, auto& b, auto& r, auto& t)
                 { GetObjectsBoundingRect(Board, TV6_LayerSet{eV6_BottomLayer}, l, b, r, t); }),
            (TRect{9000, 9000, 901000, 901000}));
  EXPECT_EQ(Rect([&](auto& l, auto& b, auto& r, auto& t)
                 { GetObjectsBoundingRect(Board, TV6_LayerSet{eV6_Mechanical1}, l, b, r, t); }),
            cStart);
}

TEST_F(ComponentOutlinesTest, ObjectsRectangleLeavesOutRulesAndObjectsOffTheLayers)
{
  const TV6_LayerSet layers{eV6_TopLayer};
  Board->addTrack(200000, 300000, 400000, 300000, 2000);
  Board->addTrack(250000, 350000, 300000, 350000, 2000);
  const TRect plain{199000, 299000, 401000, 351000};
  EXPECT_EQ(Rect([&](auto& l, auto& b, auto& r, auto& t)
                 { GetObjectsBoundingRect(Board, layers, l, b, r, t); }),
            plain);
  // A clearance rule (rectangle 0, 0, 0, 0) and a room elsewhere lie on no layer: no change, also
  // when one of them is selected.
  addRule(*Board, eRule_Clearance, "Clearance");
  addRoom(*Board, "Room1", {{900000, 900000}, {950000, 900000}, {950000, 950000}, {900000, 950000}},
          TopLayerV7(), eConfineIn)
      ->SetState_Selected(true);
  EXPECT_EQ(Rect([&](auto& l, auto& b, auto& r, auto& t)
                 { GetObjectsBoundingRect(Board, layers, l, b, r, t); }),
            plain);
  // No layer asked for: the start values.
  EXPECT_EQ(Rect([&](auto& l, auto& b, auto& r, auto& t)
                 { GetObjectsBoundingRect(Board, TV6_LayerSet{}, l, b, r, t); }),
            cStart);
}

} // namespace
