// End-point and gap repair: joint closing, polygon vertices to chains, gap-error lists, loop
// repairs.
#include "RepairTestShapes.h"
#include "geometry/PcbObjectList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace RepairTestShapes;

namespace
{
/// A 10000 square whose last side stops 500 short of the first corner.
void AddSquareWithCornerGap(TBoardOutlineObjectList& L)
{
  // Three joints meet exactly; the last side ends at (0, 500), 500 from the start of the first. A
  // tolerance of 1000 therefore covers the gap and one of 100 does not.
  L.AddLine(0, 0, 10000, 0);
  L.AddLine(10000, 0, 10000, 10000);
  L.AddLine(10000, 10000, 0, 10000);
  L.AddLine(0, 10000, 0, 500);
}

TEST(GapRepairTest, ReCalculateEndPointsClosesGapWithinToleranceOnly)
{
  TBoardOutlineObjectList Wide;
  AddSquareWithCornerGap(Wide);
  EXPECT_TRUE(Wide.ReCalculateEndPoints(1000));
  EXPECT_EQ(Wide.Count(), 4);
  EXPECT_TRUE(JointsClosed(Wide, 0.0));

  TBoardOutlineObjectList Narrow;
  AddSquareWithCornerGap(Narrow);
  // Snapshots from before the call: a repair that returns false must leave the list as it was, not
  // half mended.
  const auto Before = Elements(Narrow);
  const auto Values = Geometry(Narrow);
  EXPECT_FALSE(Narrow.ReCalculateEndPoints(100));
  EXPECT_EQ(Elements(Narrow), Before);
  EXPECT_EQ(Geometry(Narrow), Values);

  TBoardOutlineObjectList Empty;
  EXPECT_FALSE(Empty.ReCalculateEndPoints(1000));
}

// The result is the number of joints still open, so 0 means success. The second call works on the
// same list and depends on the first having left the gap in place.
TEST(GapRepairTest, CloseGapsInSingleShapeListCountsJointsLeftOpen)
{
  TBoardOutlineObjectList Shape;
  AddSquareWithCornerGap(Shape);
  EXPECT_EQ(TBoardOutlineObjectList::CloseGapsInSingleShapeList(Shape, 100), 1);
  EXPECT_EQ(TBoardOutlineObjectList::CloseGapsInSingleShapeList(Shape, 1000), 0);
  EXPECT_TRUE(JointsClosed(Shape, 0.0));
  TBoardOutlineObjectList One;
  One.AddLine(0, 0, 5, 5);
  // The ends of this line are about 7 apart, well over the tolerance of 1, yet the count is 0: a
  // single element has no neighbour to form a joint with.
  EXPECT_EQ(TBoardOutlineObjectList::CloseGapsInSingleShapeList(One, 1), 0);
}

/// One vertex element per point, as the clipping adapter builds them.
void AddVertices(TBoardOutlineObjectList& L, const std::vector<TPointD>& P)
{
  // A vertex sits in X1, Y1. The zeros in X2, Y2 are no end point yet; PolygonPointsToNormalList
  // fills in the next vertex there.
  for (const auto& p : P)
    L.AddLine(p.X, p.Y, 0, 0);
}

// Four vertices and the same four with the first repeated must both give four lines, the last one
// running back to (0, 0). Keeping the repeated vertex would add a fifth line of zero length.
TEST(GapRepairTest, PolygonPointsWithOrWithoutRepeatedFirstGiveSameChain)
{
  const std::vector<TPointD> Square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const std::vector<TPointD> Repeated = [&]
  {
    auto R = Square;
    R.push_back({0, 0});
    return R;
  }();
  TBoardOutlineObjectList Expected;
  AddPolygon(Expected, Square);
  for (const std::vector<TPointD>* Points : {&Square, &Repeated})
  {
    SCOPED_TRACE(Points->size());
    TBoardOutlineObjectList L;
    AddVertices(L, *Points);
    TOutlineLists Further;
    EXPECT_TRUE(L.PolygonPointsToNormalList(0, Further));
    EXPECT_EQ(Geometry(L), Geometry(Expected));
    EXPECT_EQ(Further.Count(), 0);
  }
}

TEST(GapRepairTest, PolygonThroughItsFirstVertexAgainLosesNothing)
{
  // A figure eight: A B C back to A, then D E back to A.
  const std::vector<TPointD> P = {{0, 0},    {100, 0},     {100, 100}, {0, 0},
                                  {-100, 0}, {-100, -100}, {0, 0}};
  TBoardOutlineObjectList L;
  L.ListName = "Poly";
  AddVertices(L, P);
  TOutlineLists Further;
  // The path is at (0, 0) at vertices 0, 3 and 6. The first return closes a triangle that stays in
  // L, and the rest goes to Further as a second triangle starting with (0, 0) to (-100, 0). Seven
  // vertices thus give six lines, three in each list.
  ASSERT_TRUE(L.PolygonPointsToNormalList(0, Further));
  ASSERT_EQ(Further.Count(), 1);
  EXPECT_EQ(L.Count(), 3);
  EXPECT_EQ(Further[0]->Count(), 3);
  EXPECT_EQ(L.ListName, "Poly");
  EXPECT_TRUE(JointsClosed(L, 0.0));
  EXPECT_TRUE(JointsClosed(*Further[0], 0.0));
  EXPECT_EQ(Further[0]->GetRecord(0)->X1, 0);
  EXPECT_EQ(Further[0]->GetRecord(0)->X2, -100);
}

TEST(GapRepairTest, GapElementsTakenFromTrailingGapErrorList)
{
  auto Board = std::make_shared<TBoardOutlineObjectList>();
  Board->ListName = "Board";
  Board->AddLine(0, 0, 1, 1);
  auto Gaps = std::make_shared<TBoardOutlineObjectList>();
  Gaps->ListName = "gaperrors";
  Gaps->AddLine(5, 5, 6, 6);
  Gaps->AddLine(6, 6, 7, 5);
  // Taken before the call, because GetGapElements moves the elements out and leaves Gaps empty.
  const auto GapElements = Elements(*Gaps);

  TOutlineLists Lists;
  Lists.Add(Board);
  TBoardOutlineObjectList Out;
  Out.ListName = "Before";
  // The only list is no gap-error list, so the call fails and must not touch the name of Out.
  EXPECT_FALSE(Out.GetGapElements(Lists));
  EXPECT_EQ(Out.ListName, "Before");

  Lists.Add(Gaps);
  // The list is found although its name is in lower case, so this search ignores case where
  // IsGapErrorList does not. The new name joins the prefix GapErrors_ to the name of the board
  // list.
  EXPECT_TRUE(Out.GetGapElements(Lists));
  EXPECT_EQ(Out.ListName, "GapErrors_Board");
  EXPECT_EQ(Elements(Out), GapElements);
  EXPECT_EQ(Gaps->Count(), 0);
  EXPECT_TRUE(Out.IsGapErrorList());
  EXPECT_FALSE(Gaps->IsGapErrorList()); // the name test is case-sensitive

  TBoardOutlineObjectList Named;
  Named.AssignAsGapErrorList();
  EXPECT_EQ(Named.ListName, "GapErrors");
}

// Repairs of end points and gaps, one row each, named for what the repair does.
struct RepairRow
{
  // Becomes part of the test's name, so it must be unique among the rows and hold just letters,
  // digits and underscores, as GoogleTest demands.
  const char* Name;
  std::function<void(TBoardOutlineObjectList&)> Build;
  // Gets the very list that Build filled, runs the repair and checks the outcome. It returns void
  // because the ASSERT macros need that.
  std::function<void(TBoardOutlineObjectList&)> RunAndCheck;
};

class EndPointAndGapRepairs : public ::testing::TestWithParam<RepairRow>
{
};

TEST_P(EndPointAndGapRepairs, DoWhatTheirNameSays)
{
  TBoardOutlineObjectList L;
  GetParam().Build(L);
  // A failed ASSERT leaves the row's function but not this one. As nothing follows the call, no
  // later step works on a broken list.
  GetParam().RunAndCheck(L);
}

const RepairRow RepairRows[] = {
    {"CorrectEndPointsJoinsLoopJoints", [](auto& L) { AddSquareWithCornerGap(L); },
     [](auto& L)
     {
       EXPECT_TRUE(L.CorrectEndPoints(1000));
       EXPECT_TRUE(JointsClosed(L, 0.0));
     }},
    {"CorrectEndPointsJoinsArcsAtTheirTouchingPoint",
     [](auto& L)
     {
       // Circles 50 apart on the X axis: the first arc ends at (100, 0), the second starts at (150,
       // 0).
       L.AddArc(0, 0, 0, 0, 0, 0, 100, 270, 0);
       L.AddArc(0, 0, 0, 0, 250, 0, 100, 180, 270);
     },
     [](auto& L)
     {
       // The gap of 50 is within the tolerance of 60. The circles do not touch, so both ends move
       // to the middle between them, (100 + 150) / 2 = 125.
       L.CorrectEndPoints(60);
       for (const auto& e : L)
         EXPECT_EQ(e->Comment, "");
       EXPECT_EQ(L.GetRecord(0)->X2, 125);
       EXPECT_EQ(L.GetRecord(1)->X1, 125);
       EXPECT_EQ(L.GetRecord(1)->Y1, 0);
     }},
    {"CorrectEndPointsJoinsArcsTouchingInside",
     [](auto& L)
     {
       // A small circle inside the large one, 20 short of touching it at (100, 0).
       L.AddArc(0, 0, 0, 0, 0, 0, 100, 270, 0);
       L.AddArc(0, 0, 0, 0, 40, 0, 40, 0, 90);
     },
     [](auto& L)
     {
       // The small circle reaches x = 40 + 40 = 80 and the large one x = 100. The joint goes to
       // the middle again, at 90, and the gap of 20 is within the tolerance of 30.
       L.CorrectEndPoints(30);
       EXPECT_EQ(L.GetRecord(0)->Comment, "");
       EXPECT_EQ(L.GetRecord(0)->X2, 90);
       EXPECT_EQ(L.GetRecord(0)->Y2, 0);
     }},
    {"CorrectEndPointsNotesArcsThatDoNotMeet",
     [](auto& L)
     {
       // The joint lies within 60 in X and in Y, but the circles stay 82.8 apart.
       L.AddArc(0, 0, 0, 0, 0, 0, 100, 0, 45);
       // The arcs end and start at about (70.7, 70.7) and (129.3, 129.3), 58.6 apart on each axis.
       // The centres are 282.8 apart, and less the two radii of 100 that leaves 82.8.
       L.AddArc(0, 0, 0, 0, 200, 200, 100, 225, 270);
     },
     [](auto& L)
     {
       L.CorrectEndPoints(60);
       // The note may be on either arc, so both are searched. Its text gives the two centres.
       bool Noted = false;
       for (const auto& e : L)
         Noted = Noted || e->Comment == "Arcs do not intersect : 0,0 | 200,200";
       EXPECT_TRUE(Noted);
     }},
    {"CorrectArcCentrePointSnapsToTrueCentre",
     [](auto& L)
     {
       L.AddArc(1000, 0, -1000, 0, 0, 3, 1000, 0, 180);
       L.AddLine(-1000, 0, 1000, 0);
     },
     [](auto& L)
     {
       // The centre is 3 off, so 1 is too tight and 5 is enough. The refused call comes first and
       // must leave the centre alone, or the second would have nothing to correct.
       EXPECT_FALSE(L.CorrectArcCentrePoint(0, 1));
       EXPECT_TRUE(L.CorrectArcCentrePoint(0, 5));
       EXPECT_NEAR(L.GetRecord(0)->yc, 0.0, 1e-9);
       EXPECT_FALSE(L.CorrectArcCentrePoint(1, 5)); // a line
       // Put off again, this time to the other side, to run the version that goes through the
       // whole list.
       L.GetRecord(0)->yc = -2;
       L.CorrectArcCentrePoints(5);
       EXPECT_NEAR(L.GetRecord(0)->yc, 0.0, 1e-9);
     }},
    {"CorrectArcCentrePointsTakeNextElementOfOwnLoop",
     [](auto& L)
     {
       // The arc closes loop 0; the element after it belongs to loop 1, far away.
       L.AddLine(-1000, 0, 1000, 0);
       L.AddArc(1000, 0, -1000, 0, 0, 3, 1000, 0, 180);
       L.AddLine(5000, 5000, 6000, 5000);
       L.AddLine(6000, 5000, 5000, 5000);
       // The labels make the line at index 0 the arc's successor within its loop, and it starts at
       // (-1000, 0), where the arc ends. By list order alone the successor would be the line at
       // (5000, 5000).
       L.GetRecord(2)->LoopLabel = 1;
       L.GetRecord(3)->LoopLabel = 1;
     },
     [](auto& L)
     {
       L.CorrectArcCentrePoints(5);
       EXPECT_NEAR(L.GetRecord(1)->yc, 0.0, 1e-9);
       L.GetRecord(1)->yc = 3;
       EXPECT_TRUE(L.CorrectArcCentrePoint(1, 5));
       EXPECT_NEAR(L.GetRecord(1)->yc, 0.0, 1e-9);
     }},
    {"ConsolidateArcsMergesRunOfThreeIntoItsFirst",
     [](auto& L)
     {
       L.AddLine(0, 0, 1000, 0);
       L.AddArc(0, 0, 0, 0, 0, 0, 1000, 0, 30);
       L.AddArc(0, 0, 0, 0, 0, 0, 1000, 30, 60);
       L.AddArc(0, 0, 0, 0, 0, 0, 1000, 60, 90);
       L.AddLine(0, 1000, 0, 0);
     },
     [](auto& L)
     {
       // Held across the call to show that the merged arc is a new element: this one still ends at
       // 30 degrees while the list's arc now ends at 90.
       const auto FirstArc = L.GetRecord(1);
       EXPECT_TRUE(L.ConsolidateArcsAndReCalcCenterPoints(1));
       ASSERT_EQ(L.Count(), 3);
       EXPECT_EQ(L.GetRecord(1)->Element, etArc);
       EXPECT_NEAR(L.GetRecord(1)->StartAngle, 0.0, 1e-9);
       EXPECT_NEAR(L.GetRecord(1)->EndAngle, 90.0, 1e-9);
       EXPECT_NEAR(FirstArc->EndAngle, 30.0, 1e-9) << "the list's own arcs are not touched";
     }},
    {"ConsolidateArcsMergesRunOfArcs",
     [](auto& L)
     {
       L.AddLine(0, 0, 1000, 0);
       L.AddArc(0, 0, 0, 0, 0, 0, 1000, 0, 45);
       L.AddArc(0, 0, 0, 0, 0, 0, 1000, 45, 90);
       L.AddLine(0, 1000, 0, 0);
     },
     [](auto& L)
     {
       EXPECT_TRUE(L.ConsolidateArcsAndReCalcCenterPoints(1));
       ASSERT_EQ(L.Count(), 3);
       EXPECT_EQ(L.GetRecord(1)->Element, etArc);
       EXPECT_NEAR(L.GetRecord(1)->EndAngle, 90.0, 1e-9);
     }},
    {"JoinAdjacentLinesDoesNotCompareAbsorbingLineAgain",
     [](auto& L)
     {
       L.AddLine(0, 0, 10, 0);
       L.AddLine(10, 0, 20, 0);
       L.AddLine(20, 0, 30, 0);
       L.AddLine(30, 0, 30, 10);
     },
     [](auto& L)
     {
       // The first line absorbs the second and reaches 20, then the pass moves on. The line from
       // 20 to 30 stays separate despite its equal gradient, so four lines become three.
       L.JoinAdjacentLinesWithSameGradient();
       ASSERT_EQ(L.Count(), 3);
       EXPECT_EQ(L.GetRecord(0)->X2, 20);
       EXPECT_EQ(L.GetRecord(1)->X1, 20);
     }},
    {"ExtendTwoLinesMeetsAtCrossing",
     [](auto& L)
     {
       L.AddLine(0, 0, 10, 0);
       L.AddLine(20, 5, 20, 30);
     },
     [](auto& L)
     {
       // The lines y = 0 and x = 20 cross at (20, 0): the first grows from 10 to 20 at its end,
       // and the second moves its start from y = 5 down to 0.
       EXPECT_TRUE(L.ExtendTwoLinesToIntersectionPoint());
       EXPECT_NEAR(L.GetRecord(0)->X2, 20, 1e-9);
       EXPECT_NEAR(L.GetRecord(1)->Y1, 0, 1e-9);
       L.GetRecord(1)->X1 = 0;
       L.GetRecord(1)->Y1 = 5;
       L.GetRecord(1)->X2 = 10;
       L.GetRecord(1)->Y2 = 5;
       EXPECT_FALSE(L.ExtendTwoLinesToIntersectionPoint()); // parallel
     }},
    {"CheckForGapsSimpleMarksFirstElementOfEachGap", [](auto& L) { AddSquareWithCornerGap(L); },
     [](auto& L)
     {
       // The gap of 500 exceeds 100. IsVia serves as the mark here and is set on the element in
       // front of the gap, the last side.
       EXPECT_EQ(L.CheckForGapsSimple(100), 1);
       EXPECT_TRUE(L.GetRecord(3)->IsVia);
       EXPECT_FALSE(L.GetRecord(0)->IsVia);
     }},
    {"FixSingleShapeCountsOpenJoints", [](auto& L) { AddSquareWithCornerGap(L); },
     [](auto& L) { EXPECT_EQ(L.FixSingleShape(1000), 1); }},
    {"FixLineNextToArcDropsStub",
     [](auto& L)
     {
       L.AddArc(0, 0, 0, 0, 0, 0, 1000, 0, 90);
       // 100 long, at 190 degrees: 100 degrees in the frame where the arc ends at 0.
       const double a = 190.0 * std::numbers::pi / 180.0;
       L.AddLine(0, 1000, 100 * std::cos(a), 1000 + 100 * std::sin(a));
       L.AddLine(100 * std::cos(a), 1000 + 100 * std::sin(a), -1000, 0);
     },
     [](auto& L)
     {
       // False does not mean that nothing was done: the stub is gone afterwards and the arc has
       // changed.
       EXPECT_FALSE(L.FixVedidiLineNextToArcProblem());
       ASSERT_EQ(L.Count(), 2);
       // The arc now ends in the direction of the stub's end point.
       const double a = 190.0 * std::numbers::pi / 180.0;
       const double Expected =
           std::atan2(1000 + 100 * std::sin(a), 100 * std::cos(a)) * 180.0 / std::numbers::pi;
       // The stub ends at about (-98.5, 982.6), which is 987.6 from the centre and so not on the
       // circle. The arc takes over just the direction, about 95.7 degrees instead of 90.
       EXPECT_NEAR(L.GetRecord(0)->EndAngle, Expected, 1e-9);
       EXPECT_EQ(L.GetRecord(1)->X2, -1000);
     }},
    {"SeEdgesToLinesChainsVertices",
     [](auto& L)
     {
       L.AddLine(0, 0, 0, 0);
       L.AddLine(10, 0, 0, 0);
       L.AddLine(10, 10, 0, 0);
     },
     [](auto& L)
     {
       L.SeEdgesToLines();
       // Three vertices give two lines: the chain stays open, without a line from the last vertex
       // back to the first.
       ASSERT_EQ(L.Count(), 2);
       EXPECT_EQ(L.GetRecord(0)->X2, 10);
       EXPECT_EQ(L.GetRecord(1)->Y2, 10);
     }},
    {"PadsPourPointsDropPointBeforeArcAndRepeatedFirst",
     [](auto& L)
     {
       L.AddLine(0, 0, 0, 0);
       L.AddLine(10, 0, 0, 0);
       L.AddArc(10, 0, 10, 10, 10, 5, 5, 270, 90);
       L.AddLine(0, 10, 0, 0);
       L.AddLine(0.2, -0.3, 0, 0);
     },
     [](auto& L)
     {
       EXPECT_FALSE(L.PadsPourPointsToNormalList());
       // Five points shrink to three elements. The point (10, 0) goes because the arc starts there
       // itself, and (0.2, -0.3) goes as a repeat of (0, 0), so that match allows a small
       // difference.
       ASSERT_EQ(L.Count(), 3);
       EXPECT_EQ(L.GetRecord(1)->Element, etArc);
       EXPECT_EQ(L.GetRecord(0)->X2, 10);
     }},
    {"SmoothBitMapShapeTurnsStepIntoDiagonal",
     [](auto& L)
     {
       L.AddLine(0, 0, 0, 90000);
       L.AddLine(0, 90000, 190000, 90000);
     },
     [](auto& L)
     {
       EXPECT_FALSE(L.SmoothBitMapShape());
       // The rise of 90000 and the run of 190000 are replaced by one line from the start of the
       // first to the end of the second.
       ASSERT_EQ(L.Count(), 1);
       EXPECT_NEAR(L.GetRecord(0)->X2, 190000, 1e-6);
       EXPECT_NEAR(L.GetRecord(0)->Y2, 90000, 1e-6);
     }},
    {"SmoothBitMapShapeTurnsEveryStepOfAStaircase",
     [](auto& L)
     {
       L.AddLine(0, 0, 0, 90000);
       L.AddLine(0, 90000, 190000, 90000);
       L.AddLine(190000, 90000, 190000, 180000);
       L.AddLine(190000, 180000, 380000, 180000);
     },
     [](auto& L)
     {
       EXPECT_FALSE(L.SmoothBitMapShape());
       // Four lines make two steps and so two diagonals, the second starting at (190000, 90000),
       // where the first ends.
       ASSERT_EQ(L.Count(), 2);
       EXPECT_NEAR(L.GetRecord(0)->X2, 190000, 1e-6);
       EXPECT_NEAR(L.GetRecord(0)->Y2, 90000, 1e-6);
       EXPECT_NEAR(L.GetRecord(1)->X1, 190000, 1e-6);
       EXPECT_NEAR(L.GetRecord(1)->X2, 380000, 1e-6);
       EXPECT_NEAR(L.GetRecord(1)->Y2, 180000, 1e-6);
     }},
};

// Each row becomes a test of its own under its Name, so a failure points to the repair concerned.
INSTANTIATE_TEST_SUITE_P(GapRepairTest, EndPointAndGapRepairs, ::testing::ValuesIn(RepairRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });
} // namespace
