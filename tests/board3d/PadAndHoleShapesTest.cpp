// Tests of the board 3D data object's pad and hole shapes: every pad shape is one closed outline of
// the nominal area at any rotation; the slot and square holes by their points, angles and flags;
// the octagon's chamfer, the zero corner radius test and the point rotations.
#include "board3d/Pcb3dData.h"
#include "platform/host/sim/SimPcbPrimitives.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace
{

constexpr double cPi = std::numbers::pi;

// Places a pad on the multilayer with the same sizes and corner radius for top, middle and bottom,
// so a test that needs the sides to differ overwrites the Bot fields afterwards. The position is
// truncated to whole host units. Sizes may stay 0 where the builder under test takes them as
// arguments.
std::shared_ptr<TSimPad2> Pad(double aX, double aY, double aRotation, TCoord aXSize = 0,
                              TCoord aYSize = 0, TCoord aCornerRadius = 0)
{
  auto pad = std::make_shared<TSimPad2>();
  pad->Layer = MultiLayerV7();
  pad->X = static_cast<TCoord>(aX);
  pad->Y = static_cast<TCoord>(aY);
  pad->Rotation = aRotation;
  pad->TopXSize = pad->MidXSize = pad->BotXSize = aXSize;
  pad->TopYSize = pad->MidYSize = pad->BotYSize = aYSize;
  pad->TopCornerRadius = pad->MidCornerRadius = pad->BotCornerRadius = aCornerRadius;
  return pad;
}

struct TPoint
{
  double x, y;
};

/// Start and end of an element: a line's own points, an arc's from its centre, radius and angles.
TPoint StartOf(const TOutlineObject& e)
{
  // An arc's ends are worked out from its centre, radius and angles instead of its stored X1, Y1,
  // so a wrong angle shows up as a gap in IsOneClosedLoop.
  if (e.Element != etArc)
    return {e.X1, e.Y1};
  const double a = e.StartAngle * cPi / 180;
  return {e.xc + e.Rad * std::cos(a), e.yc + e.Rad * std::sin(a)};
}
TPoint EndOf(const TOutlineObject& e)
{
  if (e.Element != etArc)
    return {e.X2, e.Y2};
  const double a = e.EndAngle * cPi / 180;
  return {e.xc + e.Rad * std::cos(a), e.yc + e.Rad * std::sin(a)};
}

/// True when every element ends where the next starts and the last where the first starts.
bool IsOneClosedLoop(const TBoardOutlineObjectList& aList)
{
  const int n = aList.Count();
  // A lone circle has no ends to compare and closes on itself, so it is accepted before the loop.
  if (n == 1 && aList.GetRecord(0)->Element == etCircle)
    return true;
  for (int i = 0; i < n; ++i)
  {
    const TPoint end = EndOf(*aList.GetRecord(i));
    // The modulo pairs the last element with the first; with 8 elements, element 7 is followed by
    // element 0.
    const TPoint next = StartOf(*aList.GetRecord((i + 1) % n));
    if (std::hypot(end.x - next.x, end.y - next.y) > 1e-3)
      return false;
  }
  // An empty list passes the loop untouched and must still not count as closed.
  return n > 0;
}

/// The enclosed area, exact: the chord terms of every element, and for each arc (counter-clockwise
/// from its start to its end angle) the integral of (x dy - y dx) / 2 along it; a circle is pi r^2.
double Area(const TBoardOutlineObjectList& aList)
{
  // Sums twice the signed area; the halving and the absolute value come at the end. Arcs are
  // always taken counter-clockwise, so the sum is right only if the lines run round the same way.
  double twice = 0;
  for (const auto& e : aList)
  {
    if (e->Element == etCircle)
      return cPi * e->Rad * e->Rad;
    if (e->Element == etLine)
    {
      twice += e->X1 * e->Y2 - e->X2 * e->Y1;
      continue;
    }
    const double a1 = e->StartAngle * cPi / 180;
    // Adding 720 before the modulo keeps the sweep positive when an arc passes 0 degrees: 270 to
    // 90 gives -180 + 720 = 540, so 180. Equal angles, or 0 to 360, give 0 and are read as a full
    // turn below.
    double sweep = std::fmod(e->EndAngle - e->StartAngle + 720.0, 360.0) * cPi / 180;
    if (sweep == 0)
      sweep = 2 * cPi;
    const double a2 = a1 + sweep;
    const double r = e->Rad;
    // With x = xc + r cos a and y = yc + r sin a, x dy - y dx is r^2 + xc r cos a + yc r sin a,
    // and its integral from a1 to a2 gives these three terms. A half circle of radius 10000 about
    // the origin adds pi * 1e8 to the doubled sum.
    twice += r * r * sweep + e->xc * r * (std::sin(a2) - std::sin(a1)) -
             e->yc * r * (std::cos(a2) - std::cos(a1));
  }
  return std::abs(twice / 2);
}

// Gives each test a new data object, made after the base fixture has set up the global state. No
// board is opened; the shape methods work on the pad handed to them.
class PadAndHoleShapesTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
  }
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
};

TEST_F(PadAndHoleShapesTest, EveryPadShapeIsOneClosedOutlineOfTheNominalArea)
{
  using TBuild = std::function<void(TCommonPcb3DFormAdV8&, const std::shared_ptr<IPCB_Pad>&,
                                    TBoardOutlineObjectList&)>;
  // The sizes go onto the pad, and the Build calls repeat them as arguments, except for the
  // rounded rectangle, whose sizes and radius can only come from the pad.
  struct TCase
  {
    std::string Name;
    TCoord XSize, YSize, CornerRadius;
    TBuild Build;
    double Area;
  };
  // The octagon's chamfer leg is a quarter of the shorter side: 10000 for 40000 and 5000 for
  // 20000. Four corner triangles of c * c / 2 make the 2 * c * c taken off the rectangle below.
  const double c40 = 40000.0 / 4, c20 = 20000.0 / 4;
  // The ovals are a 40000 x 20000 middle plus two half circles of radius 10000, together pi * 1e8.
  // The rounded rectangle loses, at its four corners, a 5000 square less its quarter circle, hence
  // (4 - pi) * r^2.
  const std::vector<TCase> cases{
      {"round", 30000, 30000, 0,
       [](auto& d, auto& p, auto& l) { d.GetCircularPadData(p, true, 30000, 30000, l); },
       cPi * 15000.0 * 15000.0},
      {"lying oval", 60000, 20000, 0,
       [](auto& d, auto& p, auto& l) { d.GetOvalPadOrHoleData(p, true, false, 60000, 20000, l); },
       40000.0 * 20000 + cPi * 1e8},
      {"standing oval", 20000, 60000, 0,
       [](auto& d, auto& p, auto& l) { d.GetOvalPadOrHoleData(p, false, false, 20000, 60000, l); },
       40000.0 * 20000 + cPi * 1e8},
      {"rectangle", 40000, 20000, 0,
       [](auto& d, auto& p, auto& l) { d.CreateRectangularPadOrHole(p, false, 40000, 20000, l); },
       40000.0 * 20000},
      {"octagon", 40000, 20000, 0,
       [](auto& d, auto& p, auto& l) { d.CreateOctagonalPadData(p, 40000, 20000, l); },
       40000.0 * 20000 - 2 * c20 * c20},
      {"square octagon", 40000, 40000, 0,
       [](auto& d, auto& p, auto& l) { d.CreateOctagonalPadData(p, 40000, 40000, l); },
       40000.0 * 40000 - 2 * c40 * c40},
      {"rounded rectangle", 40000, 20000, 5000,
       [](auto& d, auto& p, auto& l) { d.CreateRoundRectanglePadData(p, true, l); },
       40000.0 * 20000 - (4 - cPi) * 5000.0 * 5000.0},
  };
  // Turning a shape does not change its area, so one expected value serves all four rotations, two
  // of them off the axes.
  for (const auto& c : cases)
    for (double rotation : {0.0, 30.0, 90.0, 217.5})
    {
      SCOPED_TRACE(c.Name + " at " + std::to_string(rotation));
      auto pad = Pad(123456, -654321, rotation, c.XSize, c.YSize, c.CornerRadius);
      TBoardOutlineObjectList list;
      c.Build(*Data, pad, list);
      EXPECT_TRUE(IsOneClosedLoop(list));
      EXPECT_NEAR(Area(list), c.Area, c.Area * 1e-3);
      // Area and the end points read arcs counter-clockwise, so a pad arc flagged clockwise would
      // contradict both checks above.
      for (const auto& e : list)
        EXPECT_FALSE(e->IsCW);
    }
}

// The twelve values are the x, y pairs of points p1 to p6: p1, p2, p4 and p5 are the ends of the
// straight sides, p3 and p6 the centres of the half circles.
TEST_F(PadAndHoleShapesTest, OvalPointsLyingAndStanding)
{
  std::vector<double> p(12, 0);
  auto pad = Pad(0, 0, 0);
  Data->CreateOvalPadorHoleData(pad, true, false, 60000, 20000, p[0], p[1], p[2], p[3], p[4], p[5],
                                p[6], p[7], p[8], p[9], p[10], p[11]);
  // The centres lie half the length less the radius from the middle: 30000 - 10000 = 20000.
  EXPECT_EQ(p, (std::vector<double>{-20000, 10000, 20000, 10000, 20000, 0, 20000, -10000, -20000,
                                    -10000, -20000, 0}));
  Data->CreateOvalPadorHoleData(pad, true, false, 20000, 60000, p[0], p[1], p[2], p[3], p[4], p[5],
                                p[6], p[7], p[8], p[9], p[10], p[11]);
  // These are the lying points turned clockwise by 90 degrees, (x, y) to (y, -x), so p1 goes from
  // (-20000, 10000) to (10000, 20000).
  EXPECT_EQ(p, (std::vector<double>{10000, 20000, 10000, -20000, 0, -20000, -10000, -20000, -10000,
                                    20000, 0, 20000}));
  // Equal sizes define no points.
  std::vector<double> q(12, 7);
  Data->CreateOvalPadorHoleData(pad, true, true, 20000, 20000, q[0], q[1], q[2], q[3], q[4], q[5],
                                q[6], q[7], q[8], q[9], q[10], q[11]);
  // The 7s put in beforehand are still there, so the call leaves its outputs alone and a caller
  // must handle equal sizes before using them.
  EXPECT_EQ(q, std::vector<double>(12, 7));

  // The lying oval turned by 90 degrees is the standing oval of the turned sizes.
  TBoardOutlineObjectList turned, standing;
  Data->GetOvalPadOrHoleData(Pad(0, 0, 90), true, false, 60000, 20000, turned);
  Data->GetOvalPadOrHoleData(Pad(0, 0, 0), true, false, 20000, 60000, standing);
  double a[4], b[4];
  turned.GetTrueExtent(a[0], a[1], a[2], a[3]);
  standing.GetTrueExtent(b[0], b[1], b[2], b[3]);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(a[i], b[i], 1e-6);
  EXPECT_NEAR(turned.GetRecord(0)->xc, 0, 1e-6);
  // The absolute value accepts either end of the oval as the first arc, since only the distance of
  // its centre from the pad's centre matters here.
  EXPECT_NEAR(std::abs(turned.GetRecord(0)->yc), 20000, 1e-6);
}

TEST_F(PadAndHoleShapesTest, SlotAndSquareHolesByTheirPointsAnglesAndFlags)
{
  const double x = 100000, y = 50000;
  auto turn = [&](double px, double py)
  {
    double rx = 0, ry = 0;
    TCommonPcb3DFormAdV8::RotatePointWithOffset(px, py, x, y, 45 * cPi / 180, rx, ry);
    return TPoint{rx, ry};
  };
  auto near = [](TPoint a, double bx, double by)
  { return std::abs(a.x - bx) < 1e-6 && std::abs(a.y - by) < 1e-6; };

  // The two rotations differ, so using only one of them would turn the shape by 30 or 15 degrees
  // instead of 45.
  auto pad = Pad(x, y, 30);
  pad->HoleRotation = 15;
  TBoardOutlineObjectList slot;
  Data->GetOvalPadOrHoleData(pad, true, true, 60000, 20000, slot);
  ASSERT_EQ(slot.Count(), 4);
  // The unrotated oval's points p1, p5, p4, p2 and centres p6, p3, turned by 30 + 15 degrees.
  const TPoint p1 = turn(x - 20000, y + 10000), p2 = turn(x + 20000, y + 10000),
               p3 = turn(x + 20000, y), p4 = turn(x + 20000, y - 10000),
               p5 = turn(x - 20000, y - 10000), p6 = turn(x - 20000, y);
  // The angles and centre apply to arcs only; lines carry placeholders that the loop below does
  // not compare.
  struct TExpected
  {
    TElementType Kind;
    TPoint From, To, Centre;
    double StartAngle, EndAngle;
  };
  // Before turning, p1 and p2 lie at 90 degrees from their centres and p5 and p4 at 270; adding 45
  // gives 135 and 315.
  const std::vector<TExpected> expected{{etArc, p1, p5, p6, 135, 315},
                                        {etLine, p5, p4, {}, 0, 0},
                                        {etArc, p4, p2, p3, 315, 135},
                                        {etLine, p2, p1, {}, 0, 0}};
  for (int i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(i);
    const auto& e = *slot.GetRecord(i);
    const auto& w = expected[i];
    EXPECT_EQ(e.Element, w.Kind);
    EXPECT_TRUE(near({e.X1, e.Y1}, w.From.x, w.From.y));
    EXPECT_TRUE(near({e.X2, e.Y2}, w.To.x, w.To.y));
    if (w.Kind != etArc)
      continue;
    // Hole arcs carry the flag, unlike the pad arcs of the area test.
    EXPECT_TRUE(e.IsCW);
    EXPECT_TRUE(near({e.xc, e.yc}, w.Centre.x, w.Centre.y));
    EXPECT_NEAR(e.Rad, 10000, 1e-6);
    EXPECT_NEAR(e.StartAngle, w.StartAngle, 1e-6);
    EXPECT_NEAR(e.EndAngle, w.EndAngle, 1e-6);
  }

  // A square hole of 30000 in that pad is a square turned by 45 degrees.
  TBoardOutlineObjectList square;
  Data->CreateRectangularPadOrHole(pad, true, 30000, 30000, square);
  ASSERT_EQ(square.Count(), 4);
  // Half the diagonal, about 21213: at 45 degrees the corners lie on the axes through the centre.
  // The first is the upper right one, turned from 45 to 90 degrees, and the rest follow clockwise.
  const double d = 15000 * std::sqrt(2.0);
  const std::vector<TPoint> corners{{x, y + d}, {x + d, y}, {x, y - d}, {x - d, y}};
  for (int i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(square.GetRecord(i)->Element, etLine);
    EXPECT_NEAR(square.GetRecord(i)->X1, corners[i].x, 1e-6);
    EXPECT_NEAR(square.GetRecord(i)->Y1, corners[i].y, 1e-6);
  }
  // The same square as a pad shape turns by the pad's rotation alone.
  TBoardOutlineObjectList padShape;
  Data->CreateRectangularPadOrHole(pad, false, 30000, 30000, padShape);
  double px = 0, py = 0;
  // The upper right corner again, now turned from 45 to 75 degrees, which is about (105490,
  // 70490). The pad's hole rotation of 15 is still set and must have no effect.
  TCommonPcb3DFormAdV8::RotatePointWithOffset(x + 15000, y + 15000, x, y, 30 * cPi / 180, px, py);
  EXPECT_NEAR(padShape.GetRecord(0)->X1, px, 1e-6);
  EXPECT_NEAR(padShape.GetRecord(0)->Y1, py, 1e-6);
}

TEST_F(PadAndHoleShapesTest, SlotAsLongAsItIsWideIsOneCircleAtThePadCentre)
{
  // Both rotations are set to show that neither moves the circle off the pad's centre.
  auto pad = Pad(70000, -30000, 30);
  pad->HoleRotation = 10;
  TBoardOutlineObjectList list;
  Data->GetOvalPadOrHoleData(pad, true, true, 25000, 25000, list);
  ASSERT_EQ(list.Count(), 1);
  const auto& circle = *list.GetRecord(0);
  EXPECT_EQ(circle.Element, etCircle);
  EXPECT_DOUBLE_EQ(circle.xc, 70000);
  EXPECT_DOUBLE_EQ(circle.yc, -30000);
  EXPECT_DOUBLE_EQ(circle.Rad, 12500);
}

TEST_F(PadAndHoleShapesTest, OctagonChamfersAndRoundedRectangleSides)
{
  struct TCase
  {
    TCoord XSize, YSize;
    double Chamfer;
  };
  // The same length with two widths shows that the shorter side sets the chamfer. For 40000 x
  // 20000 the top side runs from -15000 to 15000 at y = 10000.
  for (const auto& c : {TCase{40000, 20000, 5000}, TCase{40000, 40000, 10000}})
  {
    TBoardOutlineObjectList list;
    Data->CreateOctagonalPadData(Pad(0, 0, 0), c.XSize, c.YSize, list);
    ASSERT_EQ(list.Count(), 8);
    const auto& top = *list.GetRecord(0);
    EXPECT_DOUBLE_EQ(top.X1, -c.XSize / 2.0 + c.Chamfer);
    EXPECT_DOUBLE_EQ(top.X2, c.XSize / 2.0 - c.Chamfer);
    EXPECT_DOUBLE_EQ(top.Y1, c.YSize / 2.0);
    EXPECT_NEAR(list.GetRecord(1)->CalcLineLength(), c.Chamfer * std::sqrt(2.0), 1e-6);
  }
  // Rounded rectangle 40000 x 20000, corner 5000: straight sides of 30000 and 10000.
  TBoardOutlineObjectList rounded;
  Data->CreateRoundRectanglePadData(Pad(0, 0, 0, 40000, 20000, 5000), true, rounded);
  ASSERT_EQ(rounded.Count(), 8);
  EXPECT_NEAR(rounded.GetRecord(1)->CalcLineLength(), 30000, 1e-6);
  EXPECT_NEAR(rounded.GetRecord(3)->CalcLineLength(), 10000, 1e-6);
  EXPECT_NEAR(rounded.GetRecord(0)->StartAngle, 0, 1e-6);
  EXPECT_NEAR(rounded.GetRecord(0)->EndAngle, 90, 1e-6);
  // The bottom sizes and the bottom radius for the bottom side.
  auto pad = Pad(0, 0, 0, 40000, 20000, 5000);
  pad->BotXSize = 50000;
  pad->BotCornerRadius = 2000;
  TBoardOutlineObjectList bottom;
  Data->CreateRoundRectanglePadData(pad, false, bottom);
  // 50000 - 2 * 2000 = 46000; mixing in the top size would give 36000, and the top radius 40000.
  EXPECT_NEAR(bottom.GetRecord(1)->CalcLineLength(), 46000, 1e-6);
}

TEST_F(PadAndHoleShapesTest, ZeroCornerRadius)
{
  struct TCase
  {
    TCoord Radius;
    bool Zero;
  };
  // Radii within a few units of zero count as zero, whatever their sign; the cases place the limit
  // between 8 and 11 without fixing it exactly.
  for (const auto& c :
       {TCase{0, true}, TCase{8, true}, TCase{-8, true}, TCase{11, false}, TCase{5000, false}})
  {
    SCOPED_TRACE(c.Radius);
    auto pad = Pad(0, 0, 0, 40000, 20000, c.Radius);
    EXPECT_EQ(TCommonPcb3DFormAdV8::RoundedRectangleZeroCornerRadiusCheck(pad, true), c.Zero);
  }
  // Top and bottom layers each their own radius.
  auto pad = Pad(0, 0, 0, 40000, 20000, 0);
  pad->BotCornerRadius = 3000;
  EXPECT_TRUE(TCommonPcb3DFormAdV8::RoundedRectangleZeroCornerRadiusCheck(pad, true));
  EXPECT_FALSE(TCommonPcb3DFormAdV8::RoundedRectangleZeroCornerRadiusCheck(pad, false));
  // A pad without the newer pad view.
  EXPECT_FALSE(TCommonPcb3DFormAdV8::RoundedRectangleZeroCornerRadiusCheck(
      std::make_shared<TSimPad>(), true));
}

TEST(PadShapeRotationTest, RotatePointAndRotatePointWithOffset)
{
  double x = 0, y = 0;
  TCommonPcb3DFormAdV8::RotatePoint(10, 0, 0, 0, cPi / 2, x, y);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 10, 1e-12);
  // The offset (10, 0) from the centre becomes (-10, 0), and adding the centre (1, 1) back gives
  // (-9, 1). RotatePoint below leaves that last step out, so its caller has to add the centre.
  TCommonPcb3DFormAdV8::RotatePointWithOffset(11, 1, 1, 1, cPi, x, y);
  EXPECT_NEAR(x, -9, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  TCommonPcb3DFormAdV8::RotatePoint(11, 1, 1, 1, cPi, x, y); // the offset alone
  EXPECT_NEAR(x, -10, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
}

} // namespace
