// Pad, hole and body shapes: cylinder planes and positions, the pad builders, outline helpers.
#include "geometry/PcbObjectList.h"
#include "platform/ui/sim/DialogSim.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using OutlineElements::AddRect;
using OutlineElements::Rect;

namespace
{
// Tolerance for results that come out of sines, cosines or rotations. Values a method should hand
// on unchanged, or get by plain sums, are checked with EXPECT_EQ instead.
constexpr double Eps = 1e-6;

// ---- Cylinder bodies

TEST(CylinderBodyTest, BasePlaneFromTheRotationsRelativeToTheComponent)
{
  // One row gives the component's rotation and side and the body's three rotations, then the
  // plane, the extrude direction and the CylRz expected afterwards.
  struct TCase
  {
    const char* Name;
    double CompRot;
    bool Top;
    double Rx, Ry, Rz;
    const char* Plane;
    bool Reversed;
    double RzAfter;
  };
  // Rounding serves the choice of plane and nothing else: 89.6/0.2/90.4 is judged as 90/0/90 and
  // gives yz, yet CylRz stays 90.4. Halves go to the even neighbour, so 90.5 and 89.5 both count
  // as 90. The component's turn is taken off Rz: 90 - 90 = 0 in the turned row, while 0 - 180 =
  // -180 is stored as 180. A bottom component at 0 adds a half turn, so 0 becomes 180.
  const TCase Cases[] = {
      {"flat", 0, true, 0, 0, 45, "xy", false, 45},
      {"rounding 89.6/0.2/90.4", 0, true, 89.6, 0.2, 90.4, "yz", false, 90.4},
      {"halves round to even", 0, true, 90.5, 0, 89.5, "yz", false, 89.5},
      {"rx 90, rz not 90", 0, true, 90, 30, 0, "xz", true, 0},
      {"ry 90, rz 270", 0, true, 0, 90, 270, "xz", true, 270},
      {"ry 90, rz other", 0, true, 0, 90, 0, "yz", true, 0},
      {"any other combination", 0, true, 45, 0, 0, "xy", false, 0},
      {"top component turned 90", 90, true, 0, 0, 90, "xy", false, 0},
      {"bottom component at 0", 0, false, 0, 0, 0, "xy", false, 180},
      {"a turn of 360 counts as 0", 360, true, 0, 0, 30, "xy", false, 30},
      {"-180 becomes 180", 180, true, 0, 0, 0, "xy", false, 180},
  };
  for (const auto& c : Cases)
  {
    SCOPED_TRACE(c.Name);
    TBoardOutlineObjectList L;
    // Both outputs start out wrong: "zz" is no plane and the direction is the opposite of the
    // expected one. A call that left either field alone would fail the row.
    L.BodyBasePlaneId = "zz";
    L.ReverseExtrudeDir = !c.Reversed;
    L.CylRx = c.Rx;
    L.CylRy = c.Ry;
    L.CylRz = c.Rz;
    L.SetVedidiBodyCylinderBasePlaneId(c.CompRot, c.Top);
    EXPECT_EQ(L.BodyBasePlaneId, c.Plane);
    EXPECT_EQ(L.ReverseExtrudeDir, c.Reversed);
    EXPECT_EQ(L.CylRz, c.RzAfter);
  }
}

// On the side planes the plane offset reaches the cylinder's end and the body offset moves into
// the centre. Front xz: 20 + 40 / 2 = 40, centre (-10, 5). Front yz: 10 + 40 / 2 = 30, centre (-5,
// 20). The back view gives yz the offset -30 and swaps the roles to (20, 5). The two back xy rows
// differ in their offset alone: 5000 mirrors the centre to (-10, -20), 0 leaves it.
TEST(CylinderBodyTest, CentreAndPlaneOffsetOnEachPlaneAndSide)
{
  struct TCase
  {
    const char* Name;
    bool Front;
    const char* Plane;
    double Offset;
    double PlaneOffset, xc, yc;
  };
  // The circle: centre (10, 20), length 40.
  const TCase Cases[] = {
      {"front xy", true, "xy", 5, 5, 10, 20},
      {"front xz", true, "xz", 5, 40, -10, 5},
      {"front yz", true, "yz", 5, 30, -5, 20},
      {"back xy mirrored", false, "xy", 5000, -5000, -10, -20},
      {"back xy at offset 0 not mirrored", false, "xy", 0, 0, 10, 20},
      {"back xz", false, "xz", 5, 40, 10, 5},
      {"back yz", false, "yz", 5, -30, 20, 5},
      {"unknown plane", true, "ab", 5, 123, 10, 20},
  };
  for (const auto& c : Cases)
  {
    SCOPED_TRACE(c.Name);
    TBoardOutlineObjectList L;
    L.Add(OutlineElements::Centred(etCylinder, 10, 20, 3));
    L.GetRecord(0)->WidthOrHeight = 40;
    L.BodyBasePlaneId = c.Plane;
    L.offset = c.Offset;
    // A marker that no known plane yields here. The row with plane "ab" expects 123 back, so an
    // unknown plane must leave the caller's variable and the centre untouched.
    double PlaneOffset = 123;
    L.SetCylinderCenterHeightAndPlaneOffset(c.Front, PlaneOffset);
    EXPECT_EQ(PlaneOffset, c.PlaneOffset);
    EXPECT_EQ(L.GetRecord(0)->xc, c.xc);
    EXPECT_EQ(L.GetRecord(0)->yc, c.yc);
    // Checked for every row, the unknown plane included: the height is taken from the element's
    // length whichever plane applies.
    EXPECT_EQ(L.BodyHeight, 40);
  }
}

// Centre (5, 5) and radius 10 give an arc from (15, 5) over 180 degrees to (-5, 5). The second
// element runs back from -5 to 15 and closes the half disc, the profile a sphere is revolved from.
TEST(CylinderBodyTest, SphereBecomesHalfCircleAndDiameter)
{
  TBoardOutlineObjectList L;
  L.Add(OutlineElements::Centred(etSphere, 5, 5, 10));
  ASSERT_TRUE(L.ConvertSphereToElements());
  ASSERT_EQ(L.Count(), 2);
  const auto& Arc = *L.GetRecord(0);
  EXPECT_EQ(Arc.Element, etArc);
  EXPECT_NEAR(Arc.X1, 15, Eps);
  EXPECT_NEAR(Arc.X2, -5, Eps);
  EXPECT_NEAR(Arc.Y2, 5, Eps);
  EXPECT_EQ(Arc.EndAngle, 180);
  EXPECT_EQ(L.GetRecord(1)->X1, -5);
  EXPECT_EQ(L.GetRecord(1)->X2, 15);

  // Without a sphere the conversion has to report false and keep the elements as they were, so a
  // caller can try it on a list of unknown content.
  TBoardOutlineObjectList NoSphere;
  NoSphere.AddCircle(0, 0, 1);
  EXPECT_FALSE(NoSphere.ConvertSphereToElements());
  EXPECT_EQ(NoSphere.GetRecord(0)->Element, etCircle);
}

// ---- Pad builders

/// True extent of a list: lines by their ends, arcs by points along their sweep.
void Extent(const TBoardOutlineObjectList& L, double& xl, double& yl, double& xh, double& yh)
{
  // The limits start inside out, so the first point taken replaces all four. An empty list leaves
  // them at plus and minus 1e300, which is why rows that build nothing skip the extent check.
  xl = yl = 1e300;
  xh = yh = -1e300;
  auto Take = [&](double x, double y)
  {
    xl = std::min(xl, x);
    yl = std::min(yl, y);
    xh = std::max(xh, x);
    yh = std::max(yh, y);
  };
  for (const auto& o : L)
  {
    // An element that is neither line nor arc also counts by these two points alone. That is
    // enough for a rectangle stored by opposite corners but not for a full circle.
    Take(o->X1, o->Y1);
    Take(o->X2, o->Y2);
    if (o->Element != etArc)
      continue;
    // The sweep is measured in the arc's own direction and brought into 0 to 360.
    // Counter-clockwise from 270 to 0 gives 0 - 270 = -270, then 450, then 90. Equal start and end
    // angles give 0, so such an arc adds no more than its start point.
    double Sweep = o->IsCW ? o->StartAngle - o->EndAngle : o->EndAngle - o->StartAngle;
    Sweep = std::fmod(Sweep + 720.0, 360.0);
    // Sampling can miss the true extreme by half a step. Even a full turn of radius 20 is off by
    // less than 0.0002, hence the 1e-3 tolerance where extents are compared.
    for (int k = 0; k <= 720; ++k)
    {
      const double a =
          (o->StartAngle + (o->IsCW ? -1 : 1) * Sweep * k / 720.0) * std::numbers::pi / 180;
      Take(o->xc + o->Rad * std::cos(a), o->yc + o->Rad * std::sin(a));
    }
  }
}

/// Every loop (elements of one label, in order) ends where it starts and each joint meets.
bool LoopsAreClosed(const TBoardOutlineObjectList& L)
{
  // Index of the current loop's first element, which the loop's last element has to meet. An empty
  // list never enters the loop and counts as closed.
  int First = 0;
  for (int i = 0; i < L.Count(); ++i)
  {
    const auto& a = L.GetRecord(i);
    // The end test must come first, as it keeps GetRecord(i + 1) inside the list on the last
    // element. Neighbouring loops that share a label are read as one, so builders have to number
    // their loops.
    const bool LastOfLoop = i + 1 == L.Count() || L.GetRecord(i + 1)->LoopLabel != a->LoopLabel;
    const auto& b = LastOfLoop ? L.GetRecord(First) : L.GetRecord(i + 1);
    if (std::fabs(a->X2 - b->X1) > Eps || std::fabs(a->Y2 - b->Y1) > Eps)
      return false;
    if (LastOfLoop)
      First = i + 1;
  }
  return true;
}

// Counts one kind and says nothing about others, so the builder test also compares the total with
// lines plus arcs. A stray circle or text would otherwise go unnoticed.
int CountKind(const TBoardOutlineObjectList& L, TElementType k)
{
  return static_cast<int>(
      std::count_if(L.begin(), L.end(), [k](const auto& o) { return o->Element == k; }));
}

TEST(PadShapesTest, BuildersMakeClosedOutlinesOfTheirSize)
{
  struct TCase
  {
    const char* Name;
    // Receives a fresh list for each row. A row can set up the list itself first, as the
    // bottom-side oval does by clearing Top before it adds the shape.
    std::function<void(TBoardOutlineObjectList&)> Build;
    int Lines, Arcs;
    // False where nothing is built and for the thermal, whose row checks just the element counts
    // and the closed loops.
    bool CheckExtent;
    double xl, yl, xh, yh;
  };
  // The size arguments do not mean the same in every builder. AddPadsPadShape(20, 40) spans 40 in
  // X and 20 in Y. CreateOvalShape(30, 10) at 90 degrees spans 40 in Y, the straight 30 plus the
  // width 10, whereas AddVedidiOvalShape(10, 30) spans 30 overall, round ends included. The oval
  // from six points has ends of radius 5 about x = -10 and 10 and so reaches -15 and 15.
  const TCase Cases[] = {
      {"rounded rectangle, larger size in Y: swapped and turned 90",
       [](auto& L) { L.AddRoundedRectangle(0, 0, 20, 40, 0, 50, true); }, 4, 4, true, -10, -20, 10,
       20},
      {"rounded rectangle without a radius",
       [](auto& L) { L.AddRoundedRectangle(100, 50, 40, 20, 0, 0, true); }, 4, 0, true, 80, 40, 120,
       60},
      {"rounded rectangle on the bottom side",
       [](auto& L) { L.AddRoundedRectangle(0, 0, 40, 20, 90, 50, false); }, 4, 4, true, -10, -20,
       10, 20},
      {"rounded rectangle of zero size",
       [](auto& L) { L.AddRoundedRectangle(0, 0, 0, 20, 0, 50, true); }, 0, 0, false, 0, 0, 0, 0},
      {"pads pad, positive corner: quarter arcs",
       [](auto& L) { L.AddPadsPadShape(0, 0, 20, 40, 5); }, 4, 4, true, -20, -10, 20, 10},
      {"pads pad, negative corner: chamfers", [](auto& L) { L.AddPadsPadShape(0, 0, 20, 40, -5); },
       8, 0, true, -20, -10, 20, 10},
      {"pads pad, zero corner: nothing", [](auto& L) { L.AddPadsPadShape(0, 0, 20, 40, 0); }, 0, 0,
       false, 0, 0, 0, 0},
      {"pads oval", [](auto& L) { L.AddPadsOvalShape(0, 0, 10, 40); }, 2, 2, true, -25, -10, 25,
       10},
      {"oval turned 90", [](auto& L) { L.CreateOvalShape(0, 0, 30, 10, 90, true); }, 2, 2, true, -5,
       -20, 5, 20},
      {"oval along the longer size", [](auto& L) { L.AddVedidiOvalShape(0, 0, 10, 30, 0, true); },
       2, 2, true, -5, -15, 5, 15},
      {"oval on a bottom-side list",
       [](auto& L)
       {
         L.Top = false;
         L.AddVedidiOvalShape(0, 0, 30, 10, 90, true);
       },
       2, 2, true, -5, -15, 5, 15},
      {"octagon", [](auto& L) { L.AddOctagon(0, 0, 40, 40, 0); }, 8, 0, true, -20, -20, 20, 20},
      {"rectangle", [](auto& L) { L.AddRectangle(30, 10); }, 4, 0, true, 0, 0, 30, 10},
      {"oval from six points",
       [](auto& L) { L.AddOvalShape(10, -5, -10, -5, -10, 0, -10, 5, 10, 5, 10, 0, 0); }, 2, 2,
       true, -15, -5, 15, 5},
      {"thermal with 2 spokes", [](auto& L) { L.AddPadsRoundThermalShape(0, 0, 0, 20, 40, 4, 2); },
       4, 4, false, 0, 0, 0, 0},
  };
  for (const auto& c : Cases)
  {
    SCOPED_TRACE(c.Name);
    TBoardOutlineObjectList L;
    c.Build(L);
    EXPECT_EQ(CountKind(L, etLine), c.Lines);
    EXPECT_EQ(CountKind(L, etArc), c.Arcs);
    EXPECT_EQ(L.Count(), c.Lines + c.Arcs);
    EXPECT_TRUE(LoopsAreClosed(L));
    if (!c.CheckExtent)
      continue;
    double xl, yl, xh, yh;
    Extent(L, xl, yl, xh, yh);
    EXPECT_NEAR(xl, c.xl, 1e-3);
    EXPECT_NEAR(yl, c.yl, 1e-3);
    EXPECT_NEAR(xh, c.xh, 1e-3);
    EXPECT_NEAR(yh, c.yh, 1e-3);
  }
}

// Before the turn the bottom side of the 40 x 20 shape runs from (-15, -10) to (15, -10), each end
// shortened by the radius 5. Turning by 90 degrees maps (x, y) to (-y, x), which gives (10, -15)
// to (10, 15).
TEST(PadShapesTest, RoundedRectangleLaysTheLongerSideAlongXThenTurnsIt)
{
  // 20 x 40: swapped to 40 x 20 and turned 90 degrees; corners 50 % of half of 20.
  TBoardOutlineObjectList L;
  L.AddRoundedRectangle(0, 0, 20, 40, 0, 50, true);
  ASSERT_EQ(L.Count(), 8);
  const auto& First = *L.GetRecord(0);
  EXPECT_EQ(First.Element, etLine);
  EXPECT_NEAR(First.X1, 10, Eps) << "the long bottom side, turned upright";
  EXPECT_NEAR(First.Y1, -15, Eps);
  EXPECT_NEAR(First.X2, 10, Eps);
  EXPECT_NEAR(First.Y2, 15, Eps);
  for (const auto& o : L)
  {
    if (o->Element == etArc)
    {
      EXPECT_NEAR(o->Rad, 5, Eps);
    }
  }
}

TEST(PadShapesTest, ChamferCutsTheCornerByTheCornerSize)
{
  TBoardOutlineObjectList L;
  // Half sizes are 20 in X and 10 in Y. The first side starts at -20 + 5 = -15 on the bottom edge,
  // and the second element, the chamfer, ends at -10 + 5 = -5 on the right edge. The sign of the
  // corner selects chamfers and its magnitude is the cut.
  L.AddPadsPadShape(0, 0, 20, 40, -5);
  EXPECT_EQ(L.GetRecord(0)->X1, -15);
  EXPECT_EQ(L.GetRecord(0)->Y1, -10);
  EXPECT_EQ(L.GetRecord(1)->X2, 20);
  EXPECT_EQ(L.GetRecord(1)->Y2, -5);
}

TEST(PadShapesTest, ThermalWithFourSpokesHasFourGapsBetweenPadAndOutsize)
{
  TBoardOutlineObjectList L;
  L.AddPadsRoundThermalShape(100, 200, 45, 20, 40, 4, 4);
  ASSERT_EQ(L.Count(), 16);
  EXPECT_TRUE(LoopsAreClosed(L));
  for (int i = 0; i < 16; ++i)
  {
    const auto& o = *L.GetRecord(i);
    // Four closed loops of four elements each: two arcs and two lines round one gap. Integer
    // division maps elements 0 to 3 to label 0 and 12 to 15 to label 3.
    EXPECT_EQ(o.LoopLabel, i / 4);
    if (o.Element == etArc)
    {
      EXPECT_NEAR(std::hypot(o.X1 - 100, o.Y1 - 200), o.Rad, Eps);
      // The sizes 20 and 40 are diameters, so arcs have radius 10 or 20. The 15 in the next check
      // lies halfway and tells inner from outer. The inner arc has to run against the outer one
      // for the loop to close.
      EXPECT_TRUE(std::fabs(o.Rad - 20) < Eps || std::fabs(o.Rad - 10) < Eps);
      EXPECT_EQ(o.IsCW, o.Rad < 15) << "inner arcs run back clockwise";
    }
  }
  // Turned by minus 45 degrees: a gap now spans the +X axis, so the ring reaches (120, 200).
  double xl, yl, xh, yh;
  Extent(L, xl, yl, xh, yh);
  EXPECT_NEAR(xh, 120, 1e-3);
}

TEST(PadShapesTest, ThermalWithThreeSpokesIsNotSupported)
{
  // Must exist before the builder is called: it stands in for the message box and records its
  // text, so the test neither blocks nor loses the message.
  TDialogSimScope Dialogs;
  TBoardOutlineObjectList L;
  L.AddPadsRoundThermalShape(0, 0, 0, 20, 40, 4, 3);
  EXPECT_TRUE(L.IsEmpty());
  EXPECT_EQ(Dialogs->ShownTexts(),
            (std::vector<std::string>{"Thermal Pad configuration not supported"}));
}

// Traced for the line: (110, 200) and (120, 200) turn to (100, 210) and (100, 220), and the mirror
// about x = 100 leaves them there. The arc's start (110, 200) goes to (100, 210) and its end (100,
// 210) to (90, 200), then (110, 200). It now runs from 90 down to 0 degrees, clockwise.
TEST(PadShapesTest, BottomTransformTurnsThenMirrorsAboutThePoint)
{
  TBoardOutlineObjectList L;
  L.AddLine(110, 200, 120, 200);
  // The end points are passed as zeros, so the end expected at (110, 200) can only come from the
  // centre, radius and angles.
  L.AddArc(0, 0, 0, 0, 100, 200, 10, 0, 90);
  L.TransformFromBottomForVedidiAscii(-90, 100, 200); // turn +90 about (100, 200), then x -> -x
  EXPECT_NEAR(L.GetRecord(0)->X1, 100, Eps);
  EXPECT_NEAR(L.GetRecord(0)->Y2, 220, Eps);
  const auto& Arc = *L.GetRecord(1);
  EXPECT_NEAR(Arc.X2, 110, Eps); // (90, 200) mirrored to (110, 200)
  EXPECT_TRUE(Arc.IsCW) << "arcs reversed by the mirror";
  EXPECT_NEAR(Arc.StartAngle, 90, Eps) << "angles follow the mirrored points";
  EXPECT_NEAR(Arc.EndAngle, 0, Eps);
}

TEST(PadShapesTest, EverySlotOfTheListBecomesAnOutlineLoop)
{
  TBoardOutlineObjectList Slots;
  auto Slot = [&](double x, double y, double Width, double Length, double Angle)
  {
    auto o = TOutlineObject::Create(etSlot, 0, 0, 0, 0, x, y, Width, Angle, 0, false);
    // WidthOrHeight carries the slot's overall length, round ends included; the width goes in as
    // the radius argument of Create.
    o->WidthOrHeight = Length;
    Slots.Add(o);
  };
  Slot(0, 0, 10, 50, 0);
  Slots.AddCircle(500, 500, 3); // not a slot: dropped
  Slot(200, 0, 10, 30, 90);
  // The list called on is an empty temporary. The result replaces the content of the argument, so
  // Slots is both input and output: two slots give two loops of two lines and two arcs, labelled 0
  // and 1.
  TBoardOutlineObjectList().AddSlotsFromListAsShapes(Slots);
  ASSERT_EQ(Slots.Count(), 8);
  EXPECT_TRUE(LoopsAreClosed(Slots));
  EXPECT_EQ(Slots.GetRecord(7)->LoopLabel, 1);
  TBoardOutlineObjectList Second;
  ASSERT_TRUE(Slots.GetLoopByIndex(1, Second));
  double xl, yl, xh, yh;
  Extent(Second, xl, yl, xh, yh);
  EXPECT_NEAR(yh - yl, 30, 1e-3) << "the overall length, turned to Y";
  EXPECT_NEAR(xh - xl, 10, 1e-3);
}

// ---- Outline helpers

TEST(OutlineShapesTest, BoundingRectanglesAndOutlinesFromLists)
{
  TBoardOutlineObjectList L;
  // The four values are two corners, not a corner and a size: Y2 comes back as 4, not 2 + 4. The
  // return value is the new element's index. The Rect helper below differs, as its 30 is a width
  // and gives X2 = 10 + 30 = 40.
  EXPECT_EQ(L.AddBoundingRectangle(1, 2, 3, 4), 0);
  EXPECT_EQ(L.GetRecord(0)->Element, etRectangle);
  EXPECT_EQ(L.GetRecord(0)->Y2, 4);

  auto Src = Rect(10, 20, 30, 40, "Comp");
  TBoardOutlineObjectList B;
  B.AddFromBoundingRectangle(*Src);
  ASSERT_EQ(B.Count(), 1);
  EXPECT_EQ(B.GetRecord(0)->X2, 40);
  EXPECT_EQ(B.ListName, "Comp");

  TOutlineLists Lists;
  TBoardOutlineObjectList O;
  O.OutlineFromLists(Lists);
  EXPECT_TRUE(O.IsEmpty());
  // The filled lists span (0, 0) to (10, 10) and (-5, 5) to (5, 25), so the joint outline is (-5,
  // 0) to (10, 25). The empty list between them must add no point of its own.
  Lists.Add(Rect(0, 0, 10, 10));
  Lists.Add(std::make_shared<TBoardOutlineObjectList>());
  Lists.Add(Rect(-5, 5, 10, 20));
  Lists[0]->BodyHeight = 3;
  Lists[2]->BodyHeight = -1;
  O.OutlineFromLists(Lists);
  double xl, yl, xh, yh;
  Extent(O, xl, yl, xh, yh);
  EXPECT_EQ(O.Count(), 4);
  EXPECT_EQ(xl, -5);
  EXPECT_EQ(yh, 25);
  EXPECT_EQ(TBoardOutlineObjectList::HeightFromLists(Lists), 3);
  Lists[0]->BodyHeight = -2;
  EXPECT_EQ(TBoardOutlineObjectList::HeightFromLists(Lists), 0) << "never below 0";
}

// The first line ends at (10, 0) and the turned third one starts at (10, 0.5), a gap of 0.5 within
// the tolerance 1. The fourth closes the triangle at (0, 0). The circle is closed by itself and
// forms the second shape, while the text and the open chain yield none. Turning happens on copies,
// so the source keeps Y1 = 10.
TEST(OutlineShapesTest, SilkScreenSplitsClosedElementsAndClosedChains)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 10, 0);
  L.AddCircle(50, 50, 5);
  L.AddLine(10, 10, 10, 0.5); // reversed and 0.5 short: chains at tolerance 1
  L.AddLine(10, 10, 0, 0);
  L.AddText(0, 0, 0, 1, "Arial", "U1", true, false, false);
  L.AddLine(100, 100, 200, 100); // open...
  L.AddLine(300, 300, 200, 100); // ...with a second side turned round, then dropped
  L.Top = false;
  TOutlineLists Shapes;
  L.CreateSilkScreenOutline(Shapes, 1);
  ASSERT_EQ(Shapes.Count(), 2);
  ASSERT_EQ(Shapes[0]->Count(), 3);
  const auto& Turned = *Shapes[0]->GetRecord(1);
  EXPECT_EQ(Turned.X1, 10);
  EXPECT_EQ(Turned.Y1, 0.5);
  EXPECT_EQ(Turned.Y2, 10) << "the reversed side runs on from the first";
  EXPECT_EQ(Shapes[1]->GetRecord(0)->Element, etCircle);
  EXPECT_FALSE(Shapes[0]->Top);
  EXPECT_EQ(L.Count(), 7) << "the list itself is not changed";
  EXPECT_EQ(L.GetRecord(2)->Y1, 10);
}

TEST(OutlineShapesTest, RectanglesToLinesAndCirclesByWidth)
{
  TBoardOutlineObjectList L;
  L.AddCircle(0, 0, 5);
  L.GetRecord(0)->WidthOrHeight = 2;
  L.AddBoundingRectangle(0, 0, 10, 20);
  L.GetRecord(1)->LayerName = "Top Overlay";
  L.ConvertRectanglesToLines();
  // One circle kept plus four lines for the rectangle. Each line needs the rectangle's layer name,
  // since later steps can no longer ask the rectangle; the last line stands for the four here.
  ASSERT_EQ(L.Count(), 5);
  EXPECT_EQ(L.GetRecord(0)->Element, etCircle);
  EXPECT_EQ(L.GetRecord(4)->LayerName, "Top Overlay");
  EXPECT_TRUE(LoopsAreClosed(*Rect(0, 0, 1, 1)));

  L.ExpandCirclesByWidth(); // loop labels all 0: only the first element counts
  // The radius grows by half the width, 5 + 2 / 2 = 6, and X2 has to follow it. With the width set
  // to 0 a second call adds nothing.
  EXPECT_EQ(L.GetRecord(0)->Rad, 6);
  EXPECT_EQ(L.GetRecord(0)->X2, 6);
  L.GetRecord(0)->WidthOrHeight = 0;
  L.ExpandCirclesByWidth();
  EXPECT_EQ(L.GetRecord(0)->Rad, 6);
}

TEST(OutlineShapesTest, SpecialFeatureNameIsSideThenName)
{
  TBoardOutlineObjectList L;
  // Top is not set before the first check, so the test also relies on a new list being a top-side
  // one.
  L.ListName = "Keepout";
  EXPECT_EQ(L.BuildSpecialPcbFeatureName(), "TopKeepout");
  L.Top = false;
  EXPECT_EQ(L.BuildSpecialPcbFeatureName(), "BottomKeepout");
}
} // namespace
