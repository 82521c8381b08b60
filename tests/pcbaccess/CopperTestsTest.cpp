// Tests of the copper-on-layer tests of pads and vias, the layer predicates, and the plane
// cut-out shapes (clearance circles and thermal-relief pieces).
#include "pcbaccess/RuleUtils_Pcb.h"
#include "platform/host/sim/SimPcbPrimitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace
{

// One row of the pad table: a pad, its hole, and whether the hole is expected to leave no copper.
// A row holds a single expectation, so the answer must be the same on every layer the test asks
// about.
struct TPadCopperCase
{
  // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* Name;
  TV7_Layer PadLayer;
  TCoord XSize, YSize, HoleSize;
  TExtendedHoleType HoleType;
  // Length of the slot, copied to HoleWidth; HoleSize is then the slot's extent across. The
  // round-hole rows leave it 0.
  TCoord SlotWidth;
  bool NoCopper;
};

class PadCopperTest : public ::testing::TestWithParam<TPadCopperCase>
{
};

// Gives the top, middle and bottom shapes the same size, so a multilayer pad has one answer on
// both the top layer and an internal plane. Only the hole's fit against that size decides.
TEST_P(PadCopperTest, HoleCoversCopperInBothDirections)
{
  const auto& c = GetParam();
  auto pad = std::make_shared<TSimPad>();
  pad->Layer = c.PadLayer;
  pad->TopXSize = pad->MidXSize = pad->BotXSize = c.XSize;
  pad->TopYSize = pad->MidYSize = pad->BotYSize = c.YSize;
  pad->HoleSize = c.HoleSize;
  pad->HoleType = c.HoleType;
  pad->HoleWidth = c.SlotWidth;
  for (TV6_Layer layer : {eV6_TopLayer, eV6_InternalPlane1})
  {
    SCOPED_TRACE(int(layer));
    EXPECT_EQ(PadHasNoCopperOnLayer(pad, layer), c.NoCopper);
  }
}

const TV7_Layer cMulti = MultiLayerV7();

// Covering includes equality: a 60 hole removes a 60 by 60 pad, a 59 hole does not. A round hole
// has to reach the longer side, so on a 100 by 40 pad 40 leaves copper and 100 leaves none. A slot
// needs both HoleSize against the short side and SlotWidth against the long one, whichever of X
// and Y is longer. The surface pad keeps its copper even with a hole larger than itself.
INSTANTIATE_TEST_SUITE_P(
    Table, PadCopperTest,
    ::testing::Values(
        TPadCopperCase{"RoundHoleEqualToSquarePad", cMulti, 60, 60, 60, eRoundHole, 0, true},
        TPadCopperCase{"RoundHoleJustSmaller", cMulti, 60, 60, 59, eRoundHole, 0, false},
        TPadCopperCase{"SlotAlongLongSide", cMulti, 100, 40, 40, eSlotHole, 100, true},
        TPadCopperCase{"SlotOneShort", cMulti, 100, 40, 40, eSlotHole, 99, false},
        TPadCopperCase{"SlotTooNarrow", cMulti, 100, 40, 39, eSlotHole, 100, false},
        TPadCopperCase{"TallPadSlot", cMulti, 40, 100, 40, eSlotHole, 100, true},
        TPadCopperCase{"RoundHoleOfShortSide", cMulti, 100, 40, 40, eRoundHole, 0, false},
        TPadCopperCase{"RoundHoleOfLongSide", cMulti, 100, 40, 100, eRoundHole, 0, true},
        TPadCopperCase{"TallPadRoundHole", cMulti, 40, 100, 100, eRoundHole, 0, true},
        TPadCopperCase{"SurfacePadAlwaysHasCopper", TopLayerV7(), 60, 60, 100, eRoundHole, 0,
                       false}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST(ViaCopperTest, HoleAtLeastSizeOnLayerLeavesNoCopper)
{
  auto via = std::make_shared<TSimVia>();
  via->Size = 500;
  via->HoleSize = 500;
  EXPECT_TRUE(ViaHasNoCopperOnLayer(via, eV6_TopLayer));
  via->HoleSize = 499;
  EXPECT_FALSE(ViaHasNoCopperOnLayer(via, eV6_TopLayer));
  // A blind via has no copper on the layers it does not reach.
  via->HighLayer = MidLayerV7(1);
  // The hole is still 499 in a size of 500, so only the via's layer span can give true here. A
  // null via gives false, the same answer as one with copper.
  EXPECT_TRUE(ViaHasNoCopperOnLayer(via, eV6_BottomLayer));
  EXPECT_FALSE(ViaHasNoCopperOnLayer(nullptr, eV6_TopLayer));
}

TEST(LayerPredicateTest, SignalAndInternalPlaneRanges)
{
  // The values sit on and just outside the ends of both ranges, 1 to 32 and 39 to 54, so a bound
  // shifted by one fails.
  for (int layer : {0, 1, 32, 33, 38, 39, 54, 55, 74})
  {
    SCOPED_TRACE(layer);
    EXPECT_EQ(IsV6SignalLayer(layer), layer >= 1 && layer <= 32);
    EXPECT_EQ(IsV6InternalPlaneLayer(layer), layer >= 39 && layer <= 54);
  }
}

// ---- plane shapes

constexpr double cX = 1000000, cY = 2000000;

// Degrees from 0 up to 360, counter-clockwise from the X axis: -90 becomes 270. Rounding noise
// just below zero is clamped to 0 instead of becoming almost 360, which would sort to the wrong
// end of the list.
double AngleAbout(double aX, double aY)
{
  double angle = std::atan2(aY - cY, aX - cX) * 180 / std::numbers::pi;
  return angle < -1e-9 ? angle + 360 : std::max(angle, 0.0);
}

/// Angles about the centre of the radial lines' points on the circle of radius aRadius, sorted.
std::vector<double> RadialLineAngles(const TOutlineLists& aPieces, double aRadius)
{
  std::vector<double> angles;
  for (const auto& piece : aPieces)
    for (const auto& element : *piece)
    {
      if (element->Element != etLine)
        continue;
      // Either end may be the inner one, so both are tried. A line that runs from one circle to
      // the other gives one angle for each radius.
      for (auto [x, y] : {std::pair{element->X1, element->Y1}, std::pair{element->X2, element->Y2}})
        if (std::fabs(std::hypot(x - cX, y - cY) - aRadius) < 1)
          angles.push_back(AngleAbout(x, y));
    }
  std::sort(angles.begin(), angles.end());
  return angles;
}

// Expected angles may be given as low as -360; they are wrapped and sorted to match the order of
// the measured ones. The size check comes first because the loop indexes both vectors. The
// tolerance of 0.01 degrees is about 52 units of arc at radius 300000.
void ExpectAngles(const std::vector<double>& aActual, std::vector<double> aExpected)
{
  for (double& a : aExpected)
    a = std::fmod(a + 360, 360);
  std::sort(aExpected.begin(), aExpected.end());
  ASSERT_EQ(aActual.size(), aExpected.size());
  for (size_t i = 0; i < aActual.size(); ++i)
    EXPECT_NEAR(aActual[i], aExpected[i], 0.01) << i;
}

// A multilayer pad at the common centre. Its relief ring runs from 200000 + 100000 = 300000 (hole
// radius plus expansion) to 400000 (plus the air gap), the radii the angle checks look for.
std::shared_ptr<TSimPad> PlanePad(TPlaneConnectionStyle aStyle, int aEntries)
{
  auto pad = std::make_shared<TSimPad>();
  pad->Layer = MultiLayerV7();
  pad->X = static_cast<TCoord>(cX);
  pad->Y = static_cast<TCoord>(cY);
  pad->HoleSize = 400000;
  pad->PlaneConnectionStyle = aStyle;
  pad->PowerPlaneClearance = 50000;
  pad->PowerPlaneReliefExpansion = 100000;
  pad->ReliefAirGap = 100000;
  pad->ReliefConductorWidth = 100000;
  pad->ReliefEntries = aEntries;
  return pad;
}

TEST(PlaneShapeTest, DirectConnectAddsNothing)
{
  TOutlineLists lists;
  AddPadPlaneShape(PlanePad(ePlaneDirectConnect, 4), eV6_InternalPlane1, lists);
  EXPECT_EQ(lists.Count(), 0);
  // Off the internal planes every pad connects directly.
  AddPadPlaneShape(PlanePad(ePlaneNoConnect, 4), eV6_TopLayer, lists);
  EXPECT_EQ(lists.Count(), 0);
}

TEST(PlaneShapeTest, NoConnectAddsOneClearanceCircle)
{
  TOutlineLists lists;
  auto via = std::make_shared<TSimVia>();
  via->X = static_cast<TCoord>(cX), via->Y = static_cast<TCoord>(cY), via->HoleSize = 300000;
  via->PlaneConnectionStyle = ePlaneNoConnect;
  via->PowerPlaneClearance = 20000;
  AddViaPlaneShape(via, eV6_InternalPlane1, lists);
  ASSERT_EQ(lists.Count(), 1);
  ASSERT_EQ(lists[0]->Count(), 1);
  const auto& circle = *lists[0]->GetRecord(0);
  EXPECT_EQ(circle.Element, etCircle);
  EXPECT_DOUBLE_EQ(circle.xc, cX);
  EXPECT_DOUBLE_EQ(circle.yc, cY);
  // Half the hole size plus the clearance: 150000 + 20000.
  EXPECT_DOUBLE_EQ(circle.Rad, 170000);
}

TEST(PlaneShapeTest, ReliefPiecesFollowEntryCount)
{
  // Only 2 and 4 entries give relief pieces; 3 and 0 give an empty list.
  for (auto [entries, pieces] :
       {std::pair{4, 4}, std::pair{2, 2}, std::pair{3, 0}, std::pair{0, 0}})
  {
    SCOPED_TRACE(entries);
    TOutlineLists lists;
    AddPadPlaneShape(PlanePad(ePlaneReliefConnect, entries), eV6_InternalPlane1, lists);
    ASSERT_EQ(lists.Count(), pieces);
    for (const auto& piece : lists)
    {
      ASSERT_EQ(piece->Count(), 4);
      int arcs = 0, lines = 0;
      // A circle adds 0 to the line count, so it cannot pass as a line and the totals below would
      // fail.
      for (const auto& element : *piece)
        (element->Element == etArc ? arcs : lines) += element->Element != etCircle;
      EXPECT_EQ(arcs, 2);
      EXPECT_EQ(lines, 2);
    }
  }
}

TEST(PlaneShapeTest, FourSpokesLieOnTheDiagonals)
{
  TOutlineLists lists;
  AddPadPlaneShape(PlanePad(ePlaneReliefConnect, 4), eV6_InternalPlane1, lists);
  // Inner radius 300000, outer 400000, half spoke 50000.
  const double ai = std::asin(50000.0 / 300000.0) * 180 / std::numbers::pi;
  const double ao = std::asin(50000.0 / 400000.0) * 180 / std::numbers::pi;
  std::vector<double> inner, outer;
  // The spoke has parallel edges, so it takes a wider angle on the inner circle (about 9.59
  // degrees each side) than on the outer (about 7.18). The spoke at 45 thus meets the inner circle
  // near 35.41 and 54.59.
  for (double spoke : {45.0, 135.0, 225.0, 315.0})
  {
    inner.insert(inner.end(), {spoke - ai, spoke + ai});
    outer.insert(outer.end(), {spoke - ao, spoke + ao});
  }
  ExpectAngles(RadialLineAngles(lists, 300000), inner);
  ExpectAngles(RadialLineAngles(lists, 400000), outer);

  // Every piece holds elements of its own.
  std::set<const TOutlineObject*> seen;
  for (const auto& piece : lists)
    for (const auto& element : *piece)
      EXPECT_TRUE(seen.insert(element.get()).second);
}

// With no conductor width, neighbouring pieces meet on the spoke's centre line, so each spoke
// angle is expected twice. Four entries put the spokes on the diagonals, two put them at 0 and
// 180.
TEST(PlaneShapeTest, ZeroConductorWidthGivesFullQuarterAndHalfPieces)
{
  for (auto [entries, spokes] :
       {std::pair{4, std::vector<double>{45, 45, 135, 135, 225, 225, 315, 315}},
        std::pair{2, std::vector<double>{0, 0, 180, 180}}})
  {
    SCOPED_TRACE(entries);
    TOutlineLists lists;
    BuildThermalReliefOutline(cX, cY, 400000, 100000, 100000, 0, entries, lists);
    ASSERT_EQ(lists.Count(), entries);
    ExpectAngles(RadialLineAngles(lists, 300000), spokes);
    ExpectAngles(RadialLineAngles(lists, 400000), spokes);
    for (const auto& piece : lists)
      for (const auto& element : *piece)
        if (element->Element == etArc)
        {
          // The sweep is measured in the arc's own direction, and adding 720 keeps fmod's argument
          // positive. Counter-clockwise from 315 to 45 gives -270, then 450, then 90, a quarter.
          double sweep = element->EndAngle - element->StartAngle;
          if (element->IsCW)
            sweep = -sweep;
          EXPECT_NEAR(std::fmod(sweep + 720, 360), 360.0 / entries, 1e-6);
        }
  }
}

TEST(PlaneShapeTest, SpokeWiderThanRingGivesNoPieces)
{
  TOutlineLists lists;
  // Half the conductor width (350000) exceeds the inner radius (300000): arcsine undefined.
  BuildThermalReliefOutline(cX, cY, 400000, 100000, 100000, 700000, 4, lists);
  EXPECT_EQ(lists.Count(), 0);
  // Spokes that meet across a quarter leave no air gap either.
  BuildThermalReliefOutline(cX, cY, 400000, 100000, 100000, 450000, 4, lists);
  // Here the arcsine exists: 225000 / 300000 gives about 48.6 degrees each side, so two
  // neighbouring spokes need 97 of the 90 degrees between them. On the outer circle they would
  // need only about 68, so the inner circle decides.
  EXPECT_EQ(lists.Count(), 0);
}

} // namespace
