// The substitute PCB editor's polygon pour: voids round the copper of the polygon's layer, islands,
// nets, the obstacle shapes, repour on board message 10, hatch-less pours and their board files.
#include "platform/host/Processes.h"
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/host/sim/SimPcbRules.h"
#include "platform/host/sim/SimPolygonPour.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace
{

using TContour = std::vector<TLocation>;

// Projects the point onto the line and clamps t to 0..1, so a point past an end is measured to
// that end. A segment of length 0 takes t = 0, which avoids a division by zero.
double DistanceToSegment(double aX, double aY, double aX1, double aY1, double aX2, double aY2)
{
  const double dx = aX2 - aX1, dy = aY2 - aY1;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((aX - aX1) * dx + (aY - aY1) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(aX - (aX1 + t * dx), aY - (aY1 + t * dy));
}

/// Even-odd test; the probes keep clear of the boundary.
bool Inside(double aX, double aY, const TContour& aContour)
{
  bool inside = false;
  // j trails i by one and starts at the last point, so the closing edge is tested as well. For an
  // empty contour the loop does not run and the result is false.
  for (size_t i = 0, j = aContour.size() - 1; i < aContour.size(); j = i++)
  {
    const double xi = aContour[i].X, yi = aContour[i].Y, xj = aContour[j].X, yj = aContour[j].Y;
    // The first condition holds only for an edge with one end above aY and the other not, so yj -
    // yi is never 0 in the division, and a vertex shared by two edges is not counted twice.
    if ((yi > aY) != (yj > aY) && aX < (xj - xi) * (aY - yi) / (yj - yi) + xi)
      inside = !inside;
  }
  return inside;
}

/// True when copper of the polygon's pour covers the point.
bool Poured(const TSimPolygon& aPolygon, double aX, double aY)
{
  for (const auto& piece : aPolygon.Pieces)
  {
    if (!Inside(aX, aY, piece->Main->Points))
      continue;
    // A point in a hole of this piece may still lie on an island, which is a piece of its own, so
    // the search goes on instead of returning false.
    bool inHole = false;
    for (const auto& hole : piece->Holes)
      inHole = inHole || Inside(aX, aY, hole->Points);
    if (!inHole)
      return true;
  }
  return false;
}

// The corners run counter-clockwise from the lower left. Tests compare poured contours with this
// list point by point, so the start and the order matter.
TContour Rectangle(TCoordRect aRect)
{
  return {{aRect.left, aRect.bottom},
          {aRect.right, aRect.bottom},
          {aRect.right, aRect.top},
          {aRect.left, aRect.top}};
}

TCoordRect Widened(TCoordRect aRect, TCoord aBy)
{
  return {aRect.left - aBy, aRect.bottom - aBy, aRect.right + aBy, aRect.top + aBy};
}

class PolygonPourTest : public THostSimTest
{
protected:
  PolygonPourTest()
  {
    // Board is initialised before this body runs, although it is declared further down. The cast
    // is unchecked and relies on addRule making a TSimClearanceRule for this kind.
    auto rule = std::static_pointer_cast<TSimClearanceRule>(
        addRule(*Board, eRule_Clearance, "Outlining Zero Clearance"));
    // This gap of 100 is the source of the 100 in the expected distances below; changing it shifts
    // nearly every probe point.
    rule->Gap = 100;
  }

  /// A solid polygon over the rectangle, poured at once.
  std::shared_ptr<TSimPolygon> PourOver(TCoordRect aRect, const std::string& aNet = "",
                                        TV7_Layer aLayer = TopLayerV7())
  {
    return addPolygon(*Board, Rectangle(aRect), aLayer, aNet);
  }

  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Designs\\Pour.PcbDoc");
};

TEST_F(PolygonPourTest, ClearanceIsTheSmallestGapOfRulesForAllObjects)
{
  // A board of its own is needed, because the fixture's Board already carries a clearance rule,
  // which the last line checks.
  auto board = std::make_shared<TSimBoard>("Alone.PcbDoc");
  EXPECT_EQ(PourClearance(*board), cDefaultPourClearance);
  auto scoped = std::static_pointer_cast<TSimClearanceRule>(addRule(*board, eRule_Clearance, "A"));
  // A gap of 5 would be the smallest, but the rule is scoped to one net, so it must not count and
  // the default stays.
  scoped->Gap = 5, scoped->Scope2 = "InNet('GND')";
  EXPECT_EQ(PourClearance(*board), cDefaultPourClearance);
  auto wide = std::static_pointer_cast<TSimClearanceRule>(addRule(*board, eRule_Clearance, "B"));
  wide->Gap = 300000;
  auto narrow = std::static_pointer_cast<TSimClearanceRule>(addRule(*board, eRule_Clearance, "C"));
  // The scope word counts in either case, so this rule applies to everything and its 2000 beats
  // the 300000 of B.
  narrow->Gap = 2000, narrow->Scope1 = "all", narrow->Scope2 = "ALL";
  EXPECT_EQ(PourClearance(*board), 2000);
  EXPECT_EQ(PourClearance(*Board), 100);
}

TEST_F(PolygonPourTest, SolidPourLeavesAVoidRoundATrack)
{
  auto track = Board->addTrack(2000000, 3000000, 4500000, 4000000, 100000);
  const TCoordRect rect = Widened(track->BoundingRectangle(), 1000000);
  auto polygon = PourOver(rect);

  ASSERT_EQ(polygon->GetState_PieceCount(), 1);
  auto piece = polygon->GetState_Piece(0);
  // An obstacle wholly inside leaves the outer contour as it was given, with the same points in
  // the same order.
  EXPECT_EQ(std::static_pointer_cast<TSimRegion>(piece)->Main->Points, Rectangle(rect));
  EXPECT_EQ(polygon->BoundingRectangle(), rect);
  ASSERT_EQ(piece->GetHoleCount(), 1);
  auto hole = piece->GetHoleContour(0);
  const int n = hole->GetState_Count();
  ASSERT_GE(n, 8);
  for (int i = 0; i < n; ++i)
  {
    const double x = hole->GetState_PointX(i), y = hole->GetState_PointY(i);
    SCOPED_TRACE(i);
    // Half the track width plus the gap is 50000 + 100 = 50100. The tolerance of 1 covers rounding
    // to whole coordinates.
    EXPECT_NEAR(DistanceToSegment(x, y, 2000000, 3000000, 4500000, 4000000), 50100, 1);
    const double nx = hole->GetState_PointX((i + 1) % n), ny = hole->GetState_PointY((i + 1) % n);
    // Also rules out repeated points and sliver edges in the void's contour, including the edge
    // from the last point to the first.
    EXPECT_GT(std::hypot(nx - x, ny - y), 1500);
  }
}

TEST_F(PolygonPourTest, ClosedTrackSquareLeavesAnIslandUnlessItIsTooSmall)
{
  const TCoord s = 2000000, w = 100000;
  Board->addTrack(0, 0, s, 0, w);
  Board->addTrack(s, 0, s, s, w);
  Board->addTrack(s, s, 0, s, w);
  Board->addTrack(0, s, 0, 0, w);
  auto polygon = PourOver({-1000000, -1000000, s + 1000000, s + 1000000});
  // The four tracks merge into one ring. Its outer boundary is the hole of piece 0, and its inner
  // boundary becomes the outline of the second piece.
  ASSERT_EQ(polygon->GetState_PieceCount(), 2);
  EXPECT_EQ(polygon->Pieces[0]->GetHoleCount(), 1);
  EXPECT_TRUE(Poured(*polygon, s / 2, s / 2));
  EXPECT_FALSE(Poured(*polygon, s / 2, 0));
  // The island is the square's inside less the tracks and the gap.
  const double side = s - w - 200;
  // The threshold sits slightly above the island's area of about 3.6e12, too large for 32 bits.
  // The surrounding piece keeps about 1.2e13 and so survives.
  polygon->SetState_IslandAreaThreshold(static_cast<int64_t>(side * side) + 1000000);
  polygon->Pour();
  ASSERT_EQ(polygon->GetState_PieceCount(), 1);
  EXPECT_FALSE(Poured(*polygon, s / 2, s / 2));
  EXPECT_TRUE(Poured(*polygon, -500000, s / 2));
}

TEST_F(PolygonPourTest, OverlappingTracksGiveOneVoid)
{
  // The two diagonals cross at (500000, 500000), so their grown shapes must be merged; two
  // separate voids would overlap there.
  Board->addTrack(0, 0, 1000000, 1000000, 100000);
  Board->addTrack(0, 1000000, 1000000, 0, 100000);
  auto polygon = PourOver({-1000000, -1000000, 2000000, 2000000});
  ASSERT_EQ(polygon->GetState_PieceCount(), 1);
  EXPECT_EQ(polygon->Pieces[0]->GetHoleCount(), 1);
}

TEST_F(PolygonPourTest, ObjectsOfThePolygonsNetArePouredOver)
{
  const TCoordRect area{-1000000, -1000000, 2000000, 1000000};
  auto own = Board->addTrack(0, 0, 1000000, 0, 100000);
  own->Net = Board->addNet("GND");
  auto polygon = PourOver(area, "GND");
  ASSERT_EQ(polygon->GetState_PieceCount(), 1);
  // The track is on the same net as the polygon, so with the initial settings it is no obstacle
  // and leaves no hole.
  EXPECT_EQ(polygon->Pieces[0]->GetHoleCount(), 0);
  EXPECT_TRUE(Poured(*polygon, 500000, 0));
  // Without pouring over, the polygon's own net is kept clear too.
  polygon->SetState_PourOver(false);
  polygon->Pour();
  EXPECT_FALSE(Poured(*polygon, 500000, 0));
  // A polygon without a net pours round every object; an object without a net is never poured
  // over.
  Board->RemovePCBObject(polygon);
  // The first polygon is taken off before this, so only the new one is probed against the track
  // that no longer has a net.
  own->Net = nullptr;
  auto netted = PourOver(area, "GND");
  EXPECT_FALSE(Poured(*netted, 500000, 0));
}

/// One obstacle of the table: what to place, and points that must be left bare or poured.
struct TObstacleCase
{
  const char* Name;
  std::function<void(TSimBoard&)> Place;
  std::vector<TLocation> Bare;
  std::vector<TLocation> Copper;
};

/// The point at distance aDistance from (aX, aY) in direction aDegrees.
TLocation Away(double aX, double aY, double aDegrees, double aDistance)
{
  const double a = aDegrees * std::numbers::pi / 180;
  // Rounding moves the point by at most half a unit on each axis, far less than the margins the
  // probes keep from the void's edge.
  return {static_cast<TCoord>(std::lround(aX + aDistance * std::cos(a))),
          static_cast<TCoord>(std::lround(aY + aDistance * std::sin(a)))};
}

/// A point given in a frame at (aX, aY) turned by aDegrees.
TLocation InFrame(double aX, double aY, double aDegrees, double aLocalX, double aLocalY)
{
  // Turns the local point counter-clockwise about the frame's origin and then shifts it to (aX,
  // aY), so cases can be written as if the shape were not rotated.
  const double a = aDegrees * std::numbers::pi / 180;
  return {static_cast<TCoord>(std::lround(aX + aLocalX * std::cos(a) - aLocalY * std::sin(a))),
          static_cast<TCoord>(std::lround(aY + aLocalX * std::sin(a) + aLocalY * std::cos(a)))};
}

TEST_F(PolygonPourTest, EveryObstacleKindLeavesItsGrownShape)
{
  // The gap is 100; points 30 beyond the copper lie in the void, points 160 beyond it are poured
  // (the arc approximation of 10 keeps chords close to the curve).
  const TV7_Layer layer = BottomLayerV7();
  // d splits a distance along a diagonal into its x and y parts. A point 120 past a corner is then
  // 120 * d, about 85, out on each axis: within a square-cornered growth of 100, but outside a
  // rounded one.
  const double in = 30, out = 160, d = std::sqrt(0.5);
  auto pad = [&](TShape aShape, TCoord aX, TCoord aY, TCoord aXSize, TCoord aYSize, double aTurn)
  {
    // Captures by value, because the closure is called long after the arguments of this helper are
    // gone.
    return [=](TSimBoard& aBoard)
    {
      auto p = aBoard.addPad("1", aX, aY, aXSize, aYSize, 0);
      // All three shapes are set alike, so the result does not depend on which of them applies to
      // the bottom layer.
      p->TopShape = p->MidShape = p->BotShape = aShape;
      p->Rotation = aTurn;
    };
  };
  // All cases share one board and one pour, so they are spaced apart: a void reaching a neighbour
  // would bare that case's copper points. Some probes are derived from the shape. The octagon of
  // 600000 has its slanted edge centred 225000 out on each axis, hence (7225000, 1225000). The
  // rounded rectangle has a corner radius of 100000 round (9300000, 1100000), which meets its
  // sides at 9400000 and 1200000.
  const std::vector<TObstacleCase> cases = {
      {"round pad",
       pad(eRounded, 1000000, 1000000, 600000, 600000, 0),
       {{1000000, 1000000}, Away(1000000, 1000000, 37, 300000 + in)},
       {Away(1000000, 1000000, 37, 300000 + out)}},
      {"oblong pad at 30 degrees",
       pad(eRounded, 3000000, 1000000, 1000000, 400000, 30),
       {InFrame(3000000, 1000000, 30, 300000, 200000 + in),
        InFrame(3000000, 1000000, 30, 500000 + in, 0)},
       {InFrame(3000000, 1000000, 30, 300000, 200000 + out),
        InFrame(3000000, 1000000, 30, 500000 + out, 0),
        // Beyond the round end's corner, where a rectangle would still reach.
        InFrame(3000000, 1000000, 30, 480000, 190000)}},
      {"rectangular pad at 45 degrees",
       pad(eRectangular, 5000000, 1000000, 800000, 400000, 45),
       {InFrame(5000000, 1000000, 45, 400000 + in, 0),
        InFrame(5000000, 1000000, 45, 400000 + in * d, 200000 + in * d)},
       {InFrame(5000000, 1000000, 45, 400000 + out, 0),
        // Past the rounded corner, inside where a square-cornered growth would reach.
        InFrame(5000000, 1000000, 45, 400000 + 120 * d, 200000 + 120 * d)}},
      {"octagonal pad",
       pad(eOctagonal, 7000000, 1000000, 600000, 600000, 0),
       {{7000000 + 300000 + 30, 1000000}, Away(7225000, 1225000, 45, in)},
       {{7000000 + 300000 + 160, 1000000}, Away(7225000, 1225000, 45, out), {7299000, 1299000}}},
      {"rounded-rectangle pad",
       pad(eRoundRectShape, 9000000, 1000000, 800000, 400000, 0),
       {Away(9300000, 1100000, 45, 100000 + in), {9000000, 1200000 + 30}},
       {Away(9300000, 1100000, 45, 100000 + out), {9399000, 1199000}}},
      {"fill at 30 degrees",
       [&](TSimBoard& aBoard)
       {
         // The probes use a frame at (1000000, 3000000), so the fill is expected to turn about its
         // first corner, with a local size of 800000 by 400000.
         auto fill = aBoard.addFill(1000000, 3000000, 1800000, 3400000, layer);
         fill->Rotation = 30;
       },
       {InFrame(1000000, 3000000, 30, 400000, 200000),
        InFrame(1000000, 3000000, 30, 800000 + in, 200000)},
       {InFrame(1000000, 3000000, 30, 800000 + out, 200000),
        InFrame(1000000, 3000000, 30, 800000 + 120 * d, 400000 + 120 * d)}},
      {"region with a hole",
       [&](TSimBoard& aBoard)
       {
         auto region = addRegion(
             aBoard,
             {{3000000, 3000000}, {4000000, 3000000}, {4000000, 4000000}, {3000000, 4000000}},
             layer);
         // The gap also applies inside the hole, so the void reaches 100 into it. A point 30 in is
         // bare, while 160 in and the middle are poured as an island.
         region->AddHole(
             {{3200000, 3200000}, {3800000, 3200000}, {3800000, 3800000}, {3200000, 3800000}});
       },
       {{3100000, 3500000}, {4000000 + 30, 3500000}, {3200000 + 30, 3500000}},
       {{4000000 + 160, 3500000}, {3500000, 3500000}, {3200000 + 160, 3500000}}},
      {"via through the layer",
       [&](TSimBoard& aBoard) { aBoard.addVia(5000000, 3500000, 500000, 250000); },
       {{5000000, 3500000}, {5000000, 3500000 + 250000 + 30}},
       {{5000000, 3500000 + 250000 + 160}}},
      {"via stopping above the layer",
       [&](TSimBoard& aBoard)
       { aBoard.addVia(7000000, 3500000, 500000, 250000, TopLayerV7(), MidLayerV7(1)); },
       {},
       {{7000000, 3500000}}},
      {"text on the layer",
       [&](TSimBoard& aBoard) { aBoard.addText("TEXT", 9000000, 3500000, 400000, layer); },
       {},
       {{9100000, 3600000}}},
  };
  for (const auto& row : cases)
    row.Place(*Board);
  auto polygon = PourOver({0, 0, 10000000, 5000000}, "", layer);
  // The polygon was already poured on creation with the default approximation, so it is poured
  // again after the change. With 10, chords keep the void's edge some 90 to 100 beyond the copper,
  // between the probes at 30 and 160.
  polygon->SetState_ArcApproximation(10);
  polygon->Pour();
  for (const auto& row : cases)
  {
    SCOPED_TRACE(row.Name);
    for (const auto& point : row.Bare)
      EXPECT_FALSE(Poured(*polygon, point.X, point.Y)) << point.X << ", " << point.Y;
    for (const auto& point : row.Copper)
      EXPECT_TRUE(Poured(*polygon, point.X, point.Y)) << point.X << ", " << point.Y;
  }
}

TEST_F(PolygonPourTest, ArcsAreGrownAsRoundCappedSectors)
{
  Board->addArc(1000000, 1000000, 500000, 0, 90, 100000);
  // Radius 30000 is less than half the width, 50000, so the stroke has no inner edge left.
  Board->addArc(3000000, 1000000, 30000, 0, 180, 100000); // grown past its centre
  // A sweep from 0 to 360 is a full ring, with an inner boundary that must leave an island.
  Board->addArc(5000000, 1000000, 500000, 0, 360, 100000);
  auto polygon = PourOver({0, 0, 6000000, 2000000});
  polygon->SetState_ArcApproximation(10);
  polygon->Pour();
  // The outer edge of the copper is the radius plus half the track width. The probes at 0.7
  // radians, about 40 degrees, lie well within the quarter's sweep.
  const double edge = 500000 + 50000;
  EXPECT_FALSE(Poured(*polygon, 1000000 + (edge + 30) * std::cos(0.7),
                      1000000 + (edge + 30) * std::sin(0.7)));
  EXPECT_TRUE(Poured(*polygon, 1000000 + (edge + 160) * std::cos(0.7),
                     1000000 + (edge + 160) * std::sin(0.7)));
  EXPECT_TRUE(Poured(*polygon, 1000000, 1000000));               // the centre of a quarter arc
  // The arc starts at (1500000, 1000000), where the cap reaches 50000 down and the gap another
  // 100; 30 past the copper is bare and 160 past it is poured.
  EXPECT_FALSE(Poured(*polygon, 1500000, 1000000 - 50000 - 30)); // below the round start cap
  EXPECT_TRUE(Poured(*polygon, 1500000, 1000000 - 50000 - 160));
  EXPECT_FALSE(Poured(*polygon, 3000000, 1000000)); // a small arc covers its centre
  // The caps are centred 30000 left and right of the centre and reach 50100. This point is about
  // 94900 from both, so it is poured.
  EXPECT_TRUE(Poured(*polygon, 3000000, 1000000 - 90000));
  EXPECT_TRUE(Poured(*polygon, 5000000, 1000000)); // a ring leaves its middle poured
  EXPECT_FALSE(Poured(*polygon, 5000000, 1000000 + 500000));
}

TEST_F(PolygonPourTest, ChordsStrayAtMostTheArcApproximation)
{
  // Size 2000000 is a diameter, so the grown circle has a radius of 1000000 + 100.
  Board->addVia(1000000, 1000000, 2000000, 1000000);
  auto polygon = PourOver({-2000000, -2000000, 4000000, 4000000});
  ASSERT_EQ(polygon->GetState_PieceCount(), 1);
  const auto& hole = polygon->Pieces[0]->Holes.at(0)->Points;
  const double radius = 1000000 + 100;
  const size_t n = hole.size();
  for (size_t i = 0; i < n; ++i)
  {
    const TLocation a = hole[i], b = hole[(i + 1) % n];
    // The vertices lie on the grown circle itself, so the chords between them cut inside it and
    // come nearer to the copper than the gap.
    EXPECT_NEAR(std::hypot(a.X - 1000000.0, a.Y - 1000000.0), radius, 1);
    const double mx = (a.X + b.X) / 2.0 - 1000000, my = (a.Y + b.Y) / 2.0 - 1000000;
    // A chord is farthest from its circle at its midpoint, so checking there bounds the whole
    // edge. The extra 1 allows for rounded vertices.
    EXPECT_LE(radius - std::hypot(mx, my), cDefaultArcApproximation + 1);
  }
  // A coarse approximation still cuts a circle into four.
  polygon->SetState_ArcApproximation(100000000);
  polygon->Pour();
  EXPECT_EQ(polygon->Pieces[0]->Holes.at(0)->Points.size(), 4u);
}

TEST_F(PolygonPourTest, ObstaclesAcrossTheOutlineSplitItAndOthersLandInTheirPiece)
{
  // A track across the polygon cuts it in two; a via in each half, and a closed square of tracks
  // round a via in the right half: an island with a hole.
  Board->addTrack(2000000, -2000000, 2000000, 2000000, 100000);
  Board->addVia(1000000, 0, 300000, 150000);
  Board->addVia(2600000, 0, 300000, 150000);
  const TCoord l = 3000000, r = 4000000, w = 100000;
  Board->addTrack(l, -500000, r, -500000, w);
  Board->addTrack(r, -500000, r, 500000, w);
  Board->addTrack(r, 500000, l, 500000, w);
  Board->addTrack(l, 500000, l, -500000, w);
  Board->addVia(3500000, 0, 300000, 150000);
  auto polygon = PourOver({0, -1000000, 5000000, 1000000});
  // The left part, the right part and the island inside the square.
  ASSERT_EQ(polygon->GetState_PieceCount(), 3);
  // Finds the piece by a probe at y = 900000, which is above the square's void (it ends at 550100)
  // and the vias, so the island cannot match. Gives -1 when no piece contains the probe.
  auto holesAt = [&](TCoord aX)
  {
    for (const auto& piece : polygon->Pieces)
      if (Inside(aX, 900000, piece->Main->Points))
        return piece->GetHoleCount();
    return -1;
  };
  EXPECT_EQ(holesAt(500000), 1);                  // the left half: its via
  // The square's own void is one hole of this piece; the via inside it belongs to the island and
  // must not be counted here.
  EXPECT_EQ(holesAt(4500000), 2);                 // the right half: its via and the square
  EXPECT_TRUE(Poured(*polygon, 3500000, 300000)); // the island
  EXPECT_FALSE(Poured(*polygon, 3500000, 0));     // its via
  EXPECT_FALSE(Poured(*polygon, 2000000, 0));     // the track across
  EXPECT_TRUE(Poured(*polygon, 1500000, 0));
}

/// Covered by the obstacles: the sum of the windings of their contours (outers counter-clockwise,
/// holes clockwise) is not 0.
bool Covered(const std::vector<TContour>& aObstacles, double aX, double aY)
{
  int winding = 0;
  for (const auto& contour : aObstacles)
    for (size_t i = 0, n = contour.size(); i < n; ++i)
    {
      const TLocation a = contour[i], b = contour[(i + 1) % n];
      // Positive when the point lies to the left of the edge from a to b. The differences are
      // taken in double, because products of these coordinates reach about 4e14.
      const double cross = (b.X - double(a.X)) * (aY - a.Y) - (aX - a.X) * (b.Y - double(a.Y));
      // An upward edge includes its lower end and a downward edge its lower end too, so a ray
      // through a shared vertex counts it once. Overlapping outers add up and still give a sum
      // other than 0.
      if (a.Y <= aY && b.Y > aY && cross > 0)
        ++winding;
      else if (a.Y > aY && b.Y <= aY && cross < 0)
        --winding;
    }
  return winding != 0;
}

TEST_F(PolygonPourTest, SeededRandomPourIsTheOutlineLessEveryObstacle)
{
  // The fixed seed makes a run repeatable, but standard libraries may map it to different layouts.
  // The checks therefore compare with the obstacles of the same board, not with stored numbers.
  std::mt19937 random(7);
  // Sparse enough that most groups of meeting obstacles lie inside the outline on their own.
  std::uniform_int_distribution<TCoord> where(0, 20000000), reach(-500000, 500000),
      size(100000, 400000);
  for (int i = 0; i < 400; ++i)
  {
    const TCoord x = where(random), y = where(random);
    // Each kind gets 100 of the 400 objects.
    switch (i % 4)
    {
    case 0:
      Board->addTrack(x, y, x + reach(random), y + reach(random), size(random) / 4);
      break;
    case 1:
    {
      auto pad = Board->addPad("1", x, y, size(random), size(random), 0);
      // The shape runs through the enum values 1 to 3: i = 1 gives 2, i = 5 gives 3 and i = 9
      // gives 1.
      pad->TopShape = pad->MidShape = pad->BotShape = static_cast<TShape>(1 + i % 3);
      pad->Rotation = i % 90;
      break;
    }
    case 2:
      // The end angle may be below the start: i = 54 gives 54 to 18, an arc that passes through 0
      // degrees.
      Board->addArc(x, y, size(random), i % 360, (i * 7) % 360, size(random) / 5);
      break;
    default:
      Board->addVia(x, y, size(random), 50000);
    }
  }
  // The outline is L-shaped, so it has an inward corner, and it stops 2000000 short of the area's
  // edges, so obstacles also lie across it and outside it.
  auto polygon = addPolygon(*Board, {{2000000, 2000000},
                                     {18000000, 2000000},
                                     {18000000, 10000000},
                                     {10000000, 10000000},
                                     {10000000, 18000000},
                                     {2000000, 18000000}});
  // The expected result below drops no small islands, so the pour must not drop them either.
  polygon->SetState_IslandAreaThreshold(0);
  polygon->Pour();
  EXPECT_GT(polygon->GetState_PieceCount(), 1);
  // These contours come from the simulator, so this test checks how they are merged and cut from
  // the outline. Whether each shape is grown correctly is left to the tests of the single kinds.
  const auto obstacles = PourObstacleOutlines(*polygon);
  const TContour outline =
      polygon->Pieces.empty() ? TContour{} : TContour{{2000000, 2000000},   {18000000, 2000000},
                                                      {18000000, 10000000}, {10000000, 10000000},
                                                      {10000000, 18000000}, {2000000, 18000000}};
  std::uniform_real_distribution<double> probe(0, 20000000);
  int mismatches = 0, poured = 0;
  for (int i = 0; i < 4000; ++i)
  {
    const double x = probe(random), y = probe(random);
    const bool expected = Inside(x, y, outline) && !Covered(obstacles, x, y);
    const bool actual = Poured(*polygon, x, y);
    poured += actual;
    // The counter advances only on a difference, and just the first five are reported, so a broad
    // failure does not flood the log.
    if (expected != actual && ++mismatches <= 5)
      ADD_FAILURE() << "at " << x << ", " << y << " expected " << expected;
  }
  // Guards against agreement on an empty pour. The outline covers 48% of the probed square, about
  // 1900 of the 4000 probes before the obstacles are taken off.
  EXPECT_GT(poured, 1000);
}

TEST_F(PolygonPourTest, MessageTenPoursOnlyWhenTheRepourModeIsAlways)
{
  auto options = GetPCBEditor()->SystemOptions();
  // The first message below must find a mode other than always, or the check for no pieces would
  // fail.
  EXPECT_NE(options->GetState_PolygonRepour(), eAlwaysRepour);
  Board->addTrack(0, 0, 1000000, 0, 100000);
  // Built by hand, because addPolygon would pour at once and hide whether the message does it.
  auto polygon = std::dynamic_pointer_cast<TSimPolygon>(NewSimObject(ePolyObject));
  polygon->SetState_PointCount(4);
  int i = 0;
  for (const auto& corner : Rectangle({-1000000, -1000000, 2000000, 1000000}))
    polygon->SetState_Segments(i++, {ePolySegmentLine, corner.X, corner.Y});
  Board->AddPCBObject(polygon);
  // Counted with the polygon on the board but not yet poured: the rule, the track and the polygon.
  const int before = Board->ObjectCount();
  Board->DispatchMessage(polygon, nullptr, cBroadcast_Repour, nullptr);
  EXPECT_EQ(polygon->GetState_PieceCount(), 0);

  options->SetState_PolygonRepour(eAlwaysRepour);
  // The list is compared as a whole, so the option must have been logged exactly once up to here.
  EXPECT_EQ(LinesOf("pcb-polygon-repour"), std::vector<std::string>{"pcb-polygon-repour\t2"});
  Board->DispatchMessage(polygon, nullptr, cBroadcast_Repour, nullptr);
  ASSERT_EQ(polygon->GetState_PieceCount(), 1);
  auto first = polygon->Pieces[0];
  EXPECT_EQ(first->GetHoleCount(), 1);
  // A poured piece is a board object of its own and counts as one.
  EXPECT_EQ(Board->ObjectCount(), before + 1);
  // A second message replaces the pour.
  Board->DispatchMessage(polygon, nullptr, cBroadcast_Repour, nullptr);
  EXPECT_EQ(Board->ObjectCount(), before + 1);
  // The local pointer keeps the old piece alive, so it can be checked that the repour took it off
  // the board and cut its link to the polygon.
  EXPECT_FALSE(first->IsOnBoard());
  EXPECT_FALSE(first->Polygon());

  // Free iteration leaves the piece out; iteration of all objects yields it.
  auto count = [&](TIterationMethod aMethod, std::shared_ptr<IPCB_Primitive>* aFound)
  {
    auto iterator = Board->NewBoardIterator();
    iterator->AddFilter_ObjectSet(TObjectSet{eRegionObject});
    iterator->AddFilter_Method(aMethod);
    int n = 0;
    // Leaves the last match in aFound, which is the only one when the count is 1.
    for (auto object = iterator->FirstPCBObject(); object; object = iterator->NextPCBObject())
      ++n, *aFound = object;
    Board->FreeBoardIterator(iterator);
    return n;
  };
  std::shared_ptr<IPCB_Primitive> found;
  EXPECT_EQ(count(eProcessFree, &found), 0);
  ASSERT_EQ(count(eProcessAll, &found), 1);
  EXPECT_TRUE(found->GetState_InPolygon());
  // Both sides are brought to IPCB_Polygon pointers, so the same object is compared through the
  // same interface.
  EXPECT_EQ(std::dynamic_pointer_cast<IPCB_Region>(found)->Polygon().get(),
            static_cast<IPCB_Polygon*>(polygon.get()));

  Board->RemovePCBObject(polygon);
  // One less than before the pour: the polygon goes and takes its piece with it.
  EXPECT_EQ(Board->ObjectCount(), before - 1);
}

TEST_F(PolygonPourTest, HatchlessPourIsDrawnAsTracksAlongEveryBoundary)
{
  Board->addPad("1", 0, 0, 600000, 600000, 0);
  const TCoordRect rect{-1000000, -1000000, 1000000, 1000000};
  auto solid = PourOver(rect);
  ASSERT_EQ(solid->GetState_PieceCount(), 1);
  // A closed contour has as many edges as points, so the solid pour over the same rectangle gives
  // the number of tracks to expect from the hatch-less one.
  const size_t edges =
      solid->Pieces[0]->Main->Points.size() + solid->Pieces[0]->Holes[0]->Points.size();
  Board->RemovePCBObject(solid);

  auto polygon = std::dynamic_pointer_cast<TSimPolygon>(NewSimObject(ePolyObject));
  polygon->SetState_PointCount(4);
  int i = 0;
  for (const auto& corner : Rectangle(rect))
    polygon->SetState_Segments(i++, {ePolySegmentLine, corner.X, corner.Y});
  // The style and the track size are set before Pour, which then makes tracks of that width
  // instead of pieces.
  polygon->SetState_PolyHatchStyle(ePolyNoHatch);
  polygon->SetState_TrackSize(1);
  Board->AddPCBObject(polygon);
  polygon->Pour();
  EXPECT_EQ(polygon->GetState_PieceCount(), 0);
  ASSERT_EQ(polygon->PourLines.size(), edges);
  int border = 0;
  for (const auto& line : polygon->PourLines)
  {
    auto track = std::dynamic_pointer_cast<TSimTrack>(line);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->Width, 1);
    EXPECT_TRUE(track->GetState_InPolygon());
    EXPECT_TRUE(track->IsOnBoard());
    // Counts tracks that lie along a side of the rectangle. The void round the pad stays about
    // 300100 from the centre and cannot touch the sides at 1000000, so exactly the four outline
    // edges match.
    if ((track->X1 == track->X2 && (track->X1 == rect.left || track->X1 == rect.right)) ||
        (track->Y1 == track->Y2 && (track->Y1 == rect.bottom || track->Y1 == rect.top)))
      ++border;
  }
  EXPECT_EQ(border, 4);
  // Free iteration skips the pour's tracks; removing the polygon takes them off the board.
  auto iterator = Board->NewBoardIterator();
  iterator->AddFilter_ObjectSet(TObjectSet{eTrackObject});
  iterator->AddFilter_Method(eProcessFree);
  EXPECT_FALSE(iterator->FirstPCBObject());
  Board->FreeBoardIterator(iterator);
  // Held here so that the track can still be examined after the polygon has gone.
  auto first = polygon->PourLines[0];
  Board->RemovePCBObject(polygon);
  EXPECT_FALSE(first->IsOnBoard());
  EXPECT_EQ(Board->ObjectCount(), 2); // the rule and the pad
}

TEST_F(PolygonPourTest, SplitPlanesKeepTheirOnePiece)
{
  // The via stands in the middle of the plane, where a pour would cut a hole; the plane must keep
  // its piece whole.
  Board->addVia(0, 0, 500000, 250000);
  auto plane = addSplitPlane(*Board, Rectangle({-1000000, -1000000, 1000000, 1000000}));
  ASSERT_EQ(plane->GetState_PieceCount(), 1);
  EXPECT_EQ(plane->Pieces[0]->GetHoleCount(), 0);
}

TEST_F(PolygonPourTest, PourSettingsAndAHatchlessPourRoundTripThroughABoardFile)
{
  auto polygon = addPolygon(*Board, Rectangle({0, 0, 1000000, 1000000}), BottomLayerV7(), "GND");
  polygon->SetState_PolyHatchStyle(ePolyNoHatch);
  polygon->SetState_PourOver(false);
  polygon->SetState_Grid(100000);
  polygon->SetState_TrackSize(1);
  polygon->SetState_MinTrack(1);
  polygon->SetState_PrimitiveLock(false);
  polygon->SetState_IslandAreaThreshold(1000);
  polygon->SetState_NeckWidthThreshold(1000);
  polygon->SetState_ArcApproximation(5000);
  // Replaces the solid pour made on creation with four border tracks.
  polygon->Pour();
  // Adds a fifth line that is an arc, so the file has to carry both kinds of pour primitive.
  addPourArc(*polygon, 500000, 500000, 100000, 0, 90, 1);
  ASSERT_EQ(polygon->PourLines.size(), 5u);

  const std::string text = WriteBoardJson(*Board);
  EXPECT_NE(text.find("\"islandAreaThreshold\""), std::string::npos) << text;
  TBoardFileRead read = ReadBoardJson(text, "pour.json", nullptr);
  ASSERT_TRUE(read.Board) << read.Error;
  // Writing the copy again must give the same text. A setting that both the writer and the reader
  // leave out would pass here, which is why the getters below check each value.
  EXPECT_EQ(WriteBoardJson(*read.Board), text);
  auto objects = read.Board->Objects();
  ASSERT_EQ(objects.size(), 7u); // the rule, the polygon, four tracks and the arc
  // The objects keep their order: the rule first, then the polygon, then its lines.
  auto copy = std::dynamic_pointer_cast<TSimPolygon>(objects[1]);
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->GetState_PourOver());
  EXPECT_EQ(copy->GetState_Grid(), 100000);
  EXPECT_EQ(copy->GetState_TrackSize(), 1);
  EXPECT_EQ(copy->GetState_MinTrack(), 1);
  EXPECT_FALSE(copy->GetState_PrimitiveLock());
  EXPECT_EQ(copy->GetState_IslandAreaThreshold(), 1000);
  EXPECT_EQ(copy->GetState_NeckWidthThreshold(), 1000);
  EXPECT_EQ(copy->GetState_ArcApproximation(), 5000);
  ASSERT_EQ(copy->PourLines.size(), 5u);
  for (size_t i = 2; i < objects.size(); ++i)
  {
    EXPECT_EQ(objects[i], copy->PourLines[i - 2]);
    EXPECT_EQ(objects[i]->OwnerPolygon.lock(), copy);
    EXPECT_TRUE(objects[i]->GetState_InPolygon());
  }
  EXPECT_EQ(objects[6]->Kind, eArcObject);

  // A polygon with the factory's settings writes none of them.
  auto fresh = std::make_shared<TSimBoard>("Fresh.PcbDoc");
  addPolygon(*fresh, Rectangle({0, 0, 10, 10}));
  EXPECT_EQ(WriteBoardJson(*fresh).find("pourOver"), std::string::npos);
}

TEST_F(PolygonPourTest, LoadingABoardFileNeverPours)
{
  TBoardFileRead read = ReadBoardJson(R"({"format": "vedidi-board", "units": "mil", "objects": [
    {"kind": "track", "layer": "Top", "x1": 0, "y1": 0, "x2": 100, "y2": 0, "width": 10},
    {"kind": "polygon", "layer": "Top", "segments": [{"kind": "line", "x": -100, "y": -100},
      {"kind": "line", "x": 200, "y": -100}, {"kind": "line", "x": 200, "y": 100}]}]})",
                                      "load.json", nullptr);
  ASSERT_TRUE(read.Board) << read.Error;
  // The track runs into the polygon's area, yet only the two listed objects exist; a pour would
  // have added at least one piece.
  EXPECT_EQ(read.Board->ObjectCount(), 2);
}

TEST_F(PolygonPourTest, NextLayerStepsThroughTheStackAndTheShownLayers)
{
  EXPECT_EQ(Board->GetState_CurrentLayerV7(), TopLayerV7());
  // Puts a plane into the stack, so the stepping has a layer to visit between the bottom layer and
  // the mechanical ones.
  Board->LayerStack->Ensure(InternalPlaneV7(1))->InStack = true;
  std::vector<TV7_Layer> visited;
  // The limit of 61 steps ends the loop if the stepping never reaches the first mechanical layer;
  // the assertion after it then reports that.
  for (int step = 1; step <= 61 && Board->GetState_CurrentLayerV7() != MechanicalLayerV7(1); ++step)
  {
    RunHostProcess("PCB:SetCurrentLayer", "LayerName=Next");
    visited.push_back(Board->GetState_CurrentLayerV7());
  }
  ASSERT_EQ(Board->GetState_CurrentLayerV7(), MechanicalLayerV7(1));
  EXPECT_EQ(visited.front(), BottomLayerV7());
  EXPECT_EQ(visited[1], InternalPlaneV7(1));
  // No mid layer was added to this board's stack, so the stepping must pass over all of them.
  for (TV7_Layer layer : visited)
    EXPECT_NE(GetLayerPartition(layer), eMidLayers) << layer;
  EXPECT_EQ(std::count(visited.begin(), visited.end(), MechanicalLayerV7(2)), 0); // hidden

  // Once round, the stepping comes back to the top layer.
  for (int step = 0; step < 61 && Board->GetState_CurrentLayerV7() != TopLayerV7(); ++step)
    RunHostProcess("PCB:SetCurrentLayer", "LayerName=Next");
  EXPECT_EQ(Board->GetState_CurrentLayerV7(), TopLayerV7());
  EXPECT_EQ(LinesOf("layer-current").back(), "layer-current\tC:\\Designs\\Pour.PcbDoc\tTop Layer");

  // A layer the board does not have is not made current.
  Board->SetState_CurrentLayerV7(MidLayerV7(40));
  // The request is ignored without an error, and the current layer stays as it was.
  EXPECT_EQ(Board->GetState_CurrentLayerV7(), TopLayerV7());
  EXPECT_EQ(Board->GetState_SnapGridSize(), 50000);
  Board->SetState_SnapGridSize(10000);
  EXPECT_EQ(Board->GetState_SnapGridSize(), 10000);
}

} // namespace
