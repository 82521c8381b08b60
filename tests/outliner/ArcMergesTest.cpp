// Tests of the arc clean-ups: overlap and touch merges in one table (with the arcs that must stay
// apart), an arc met by two others, and the small-arc deletion.
#include "outliner/ArcMerges.h"

#include "tests/outliner/OutlineCheckFixture.h"

namespace
{

class ArcMergesTest : public OutlineCheckTest
{
protected:
  const TV7_Layer Layer = MechanicalLayerV7(1);
  static constexpr TCoord cRadius = 100000;
  static constexpr TCoord cArcWidth = 10000;
  TStringList Report;
};

enum TMerge
{
  mOverlap,
  mTouch
};

struct TArcSpec
{
  double Start, End;
  TCoord Radius = 100000;
  TCoord CentreDx = 0;
};

TEST_F(ArcMergesTest, OverlapAndTouchMerges)
{
  const struct
  {
    const char* name;
    TMerge merge;
    TArcSpec a, b;
    double start, end; // A's angles afterwards
    bool merged;
  } cases[] = {
      {"B continues A's end", mOverlap, {0, 90}, {45, 135}, 0, 135, true},
      {"B continues A's start", mOverlap, {45, 135}, {0, 90}, 0, 135, true},
      {"B inside A", mOverlap, {0, 180}, {45, 90}, 0, 180, false},
      {"A ends at 360, B crosses 0", mOverlap, {270, 360}, {300, 30}, 270, 30, true},
      {"concentric arcs of other radii", mOverlap, {0, 90, 20000}, {45, 135, 30000}, 0, 90, false},
      {"disjoint spans of one circle", mOverlap, {0, 90}, {180, 270}, 0, 90, false},
      {"Q starts 0.1 after P's end", mTouch, {0, 90}, {90.1, 180, 100020, 50}, 0, 180, true},
      {"Q starts 0.3 after P's end", mTouch, {0, 90}, {90.3, 180, 100020, 50}, 0, 90, false},
      {"Q ends where P starts", mTouch, {90, 180}, {0, 90}, 0, 180, true},
      {"starting together", mTouch, {0, 90}, {0, 120}, 0, 120, true},
      {"ending together", mTouch, {60, 120}, {10, 120}, 10, 120, true},
      {"closing the circle", mTouch, {30, 210}, {210, 30}, 0, 360, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Report.Clear();
    auto a = Board->addArc(cBase + c.a.CentreDx, cBase, c.a.Radius, c.a.Start, c.a.End, cArcWidth,
                           Layer);
    auto b = Board->addArc(cBase + c.b.CentreDx, cBase, c.b.Radius, c.b.Start, c.b.End, cArcWidth,
                           Layer);
    if (c.merge == mOverlap)
      MergeOverlappingArcs(Board, Layer, Report);
    else
      MergeTouchingArcs(Board, Layer, Report);
    EXPECT_DOUBLE_EQ(a->GetState_StartAngle(), c.start);
    EXPECT_DOUBLE_EQ(a->GetState_EndAngle(), c.end);
    EXPECT_TRUE(a->IsOnBoard());
    EXPECT_EQ(b->IsOnBoard(), !c.merged);
    if (c.merged)
      EXPECT_EQ(Report.Text(), "Deleted 1 same orgin, same radius touching arcs\r\n");
    else
      EXPECT_EQ(Report.Count(), 0);
    Board->RemovePCBObject(a);
    Board->RemovePCBObject(b);
  }
}

TEST_F(ArcMergesTest, AnArcMetByTwoArcsIsDeletedOnce)
{
  // Q lies on the circles of P1 and P2 (centres 90 apart either way), P1 and P2 not on each
  // other's: P1 absorbs Q, and P2 meets Q again as an already absorbed arc.
  auto p1 = Board->addArc(cBase, cBase, cRadius, 0, 90, cArcWidth, Layer);
  auto p2 = Board->addArc(cBase + 180, cBase, cRadius, 180, 270, cArcWidth, Layer);
  auto q = Board->addArc(cBase + 90, cBase, cRadius, 90, 180, cArcWidth, Layer);
  MergeTouchingArcs(Board, Layer, Report);
  EXPECT_FALSE(q->IsOnBoard());
  EXPECT_DOUBLE_EQ(p1->GetState_EndAngle(), 180);
  EXPECT_DOUBLE_EQ(p2->GetState_StartAngle(), 180);
  EXPECT_TRUE(p2->IsOnBoard());
  EXPECT_EQ(Report.Text(), "Deleted 1 same orgin, same radius touching arcs\r\n");

  // The same with overlaps: B is absorbed by A, then C would extend itself by B again.
  Report.Clear();
  auto a = Board->addArc(cBase, cBase + 500000, cRadius, 0, 90, cArcWidth, Layer);
  auto b = Board->addArc(cBase, cBase + 500000, cRadius, 45, 135, cArcWidth, Layer);
  auto c = Board->addArc(cBase, cBase + 500000, cRadius, 0, 100, cArcWidth, Layer);
  MergeOverlappingArcs(Board, MechanicalLayerV7(1), Report);
  EXPECT_DOUBLE_EQ(a->GetState_EndAngle(), 135);
  EXPECT_FALSE(b->IsOnBoard());
  EXPECT_TRUE(c->IsOnBoard());
  EXPECT_DOUBLE_EQ(c->GetState_EndAngle(), 100);
  EXPECT_EQ(Report.Text(), "Deleted 1 same orgin, same radius touching arcs\r\n");
  EXPECT_EQ(ProgressCaptions(),
            (std::vector<std::string>{"Same Radius, Same Origin Arcs", "Overlapping Arcs"}));
}

TEST_F(ArcMergesTest, SmallArcs)
{
  // Arcs from 75 to 105 degrees: their ends lie level, 2 x round(r sin 15) apart.
  auto chord2000 = Board->addArc(cBase, cBase, 3864, 75, 105, cArcWidth, Layer);
  auto chord3000 = Board->addArc(cBase, cBase + 100000, 5796, 75, 105, cArcWidth, Layer);
  auto wrapping = Board->addArc(cBase, cBase + 200000, 3864, 350, 10, cArcWidth, Layer);
  auto wide = Board->addArc(cBase, cBase + 300000, 1000, 0, 90, cArcWidth, Layer);
  ASSERT_EQ(chord2000->GetState_EndX() - chord2000->GetState_StartX(), -2000);
  ASSERT_EQ(chord3000->GetState_EndX() - chord3000->GetState_StartX(), -3000);
  DeleteSmallArcs(Board, Layer, 3000, Report, 45);
  EXPECT_FALSE(chord2000->IsOnBoard());
  EXPECT_TRUE(chord3000->IsOnBoard());
  EXPECT_TRUE(wrapping->IsOnBoard());
  EXPECT_TRUE(wide->IsOnBoard());
  EXPECT_EQ(Report.Text(), "Deleted 1 small arcs\r\n");

  Report.Clear();
  TInterfaceList found;
  FindSmallArcs(Board, MechanicalLayerV7(2), 3000, found, 45);
  DeleteSmallArcs(Board, MechanicalLayerV7(2), 3000, Report, 45);
  EXPECT_TRUE(found.IsEmpty());
  EXPECT_EQ(Report.Count(), 0);
}

} // namespace
