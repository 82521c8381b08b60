// Tests of the primitive helpers: angles, tolerances, kind words, and the joins of tracks and arcs
// (snapping, radius change, centre move), each change between modify notices.
#include "tests/outliner/OutlineCheckFixture.h"

#include <cmath>
#include <numbers>

namespace
{

class PrimitiveJoinsTest : public OutlineCheckTest
{
protected:
  static constexpr TCoord cR = 100000;
  /// Arc A about (cBase, cBase), radius cR, from 0.3 to 90 degrees: its start lies just above the
  /// X axis through its centre.
  std::shared_ptr<TSimArc> A = Board->addArc(cBase, cBase, cR, 0.3, 90, cWidth);
  /// Arc B of radius cR to the right of A, the circles aGap apart; its start faces A's start.
  std::shared_ptr<TSimArc> AddFacingArc(TCoord aGap)
  {
    return Board->addArc(cBase + 2 * cR + aGap, cBase, cR, 179.7, 270, cWidth);
  }
  TInterfaceList FailureItems;
  TPrimitiveList Failures{FailureItems};
};

TEST_F(PrimitiveJoinsTest, PointAnglesAboutACentre)
{
  const struct
  {
    double x, y, angle;
  } cases[] = {{10, 0, 0},      {0, 10, 90},    {-10, 0, 180},  {0, -10, 270}, {10, 10, 45},
               {-10, -10, 225}, {-10, 10, 135}, {10, -10, 315}, {0, 0, -1}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(GetPointAngle(c.x, c.y, 0, 0), c.angle) << c.x << ", " << c.y;
  EXPECT_EQ(GetAxisAngle(3, 4, 0, 0), -1);
  EXPECT_EQ(GetPointQuadrant(0, 0, 0, 0), 1);
  EXPECT_EQ(GetPointQuadrant(-1, 0, 0, 0), 3);
}

TEST_F(PrimitiveJoinsTest, TolerancesCompareMagnitudesAndDistances)
{
  EXPECT_TRUE(ValuesWithinTolerance(5000, -5000, 0));
  EXPECT_FALSE(ValuesWithinTolerance(5000, 5001, 0));
  EXPECT_TRUE(RealsWithinTolerance(1.0, 1.5, 0.5));
  EXPECT_TRUE(PointsWithinDistance(0, 0, 3, 4, 5));
  EXPECT_FALSE(PointsWithinDistance(0, 0, 3, 4, 4));
}

TEST_F(PrimitiveJoinsTest, KindWordsKeepTheirSpelling)
{
  EXPECT_EQ(GetObjectKindName(4), "Tracks");
  EXPECT_EQ(GetObjectKindName(18), "Diff. Pairs");
  EXPECT_EQ(GetObjectKindName(25), "Baord");
  EXPECT_EQ(GetObjectKindName(27), "");
  EXPECT_EQ(GetObjectKindName(-1), "");
}

TEST_F(PrimitiveJoinsTest, EndsThreeApartAreLeftAlone)
{
  auto a = Board->addTrack(cBase, cBase, cBase + 50000, cBase, cWidth);
  auto b = Board->addTrack(cBase + 50003, cBase, cBase + 90000, cBase, cWidth);
  const auto before = MessageIds().size();
  EXPECT_EQ(JoinPrimitiveEnds(Board, a, b, 1000), ecEndStart);
  EXPECT_EQ(b->X1, cBase + 50003);
  EXPECT_EQ(MessageIds().size(), before);
}

TEST_F(PrimitiveJoinsTest, TrackEnd800AwaySnapsOntoTheArcsEnd)
{
  // A's end (90 degrees) is (cBase, cBase + cR).
  auto track = Board->addTrack(cBase + 800, cBase + cR, cBase + 60000, cBase + 2 * cR, cWidth);
  const auto before = MessageIds().size();
  EXPECT_EQ(JoinPrimitiveEnds(Board, A, track, 1000), ecEndStart);
  EXPECT_EQ(track->X1, A->GetState_EndX());
  EXPECT_EQ(track->Y1, A->GetState_EndY());
  EXPECT_EQ(A->StartAngle, 0.3);
  EXPECT_EQ(A->EndAngle, 90);
  const auto ids = MessageIds();
  EXPECT_EQ(std::vector<std::string>(ids.begin() + static_cast<long>(before), ids.end()),
            (std::vector<std::string>{"1", "3"}));
}

TEST_F(PrimitiveJoinsTest, CirclesFarApartPutBothArcsInTheFailureList)
{
  auto B = AddFacingArc(1500);
  JoinArcEnds(Board, A, B, true, 1000, Failures);
  ASSERT_EQ(FailureItems.Count(), 2);
  EXPECT_EQ(FailureItems[0], std::shared_ptr<IHostInterface>(A));
  EXPECT_EQ(FailureItems[1], std::shared_ptr<IHostInterface>(B));
  EXPECT_EQ(B->Radius, cR);
  EXPECT_EQ(A->StartAngle, 0.3);
  EXPECT_EQ(B->StartAngle, 179.7);
  // A second failing join lists them once.
  JoinArcEnds(Board, A, B, true, 1000, Failures);
  EXPECT_EQ(FailureItems.Count(), 2);
}

TEST_F(PrimitiveJoinsTest, CirclesWithinTheToleranceAreMadeToTouch)
{
  auto B = AddFacingArc(600);
  // The starts lie about 600 apart, so the join works on A's start (end code 0).
  EXPECT_EQ(JoinPrimitiveEnds(Board, A, B, 1000), ecStartStart);
  const TCoord D = 2 * cR + 600;
  EXPECT_EQ(B->Radius, D - cR);
  // The touch point lies on A's circle towards B's centre: angle 0 about A, 180 about B.
  EXPECT_EQ(A->StartAngle, 0);
  EXPECT_EQ(B->StartAngle, 180);
  EXPECT_EQ(A->GetState_StartX(), B->GetState_StartX());
  EXPECT_EQ(A->GetState_StartY(), B->GetState_StartY());
  EXPECT_EQ(A->EndAngle, 90);
}

TEST_F(PrimitiveJoinsTest, TouchingCirclesWhoseSecondEndIsFarFailAfterMovingA)
{
  // B's ends both lie far from the touch point: A moves, then both arcs are listed.
  auto B = Board->addArc(cBase + 2 * cR + 600, cBase, cR, 200, 300, cWidth);
  JoinArcEnds(Board, A, B, true, 1000, Failures);
  EXPECT_EQ(A->StartAngle, 0);
  EXPECT_EQ(B->Radius, cR + 600);
  EXPECT_EQ(FailureItems.Count(), 2);
}

TEST_F(PrimitiveJoinsTest, EqualRadiiWithNearCentresMoveBsCentre)
{
  // B from 90.2 degrees about a centre 300 to the right: its start lies near A's end.
  auto B = Board->addArc(cBase + 300, cBase, cR, 90.2, 180, cWidth);
  JoinArcEnds(Board, A, B, false, 1000, Failures);
  EXPECT_EQ(B->CenterX, cBase);
  EXPECT_EQ(B->CenterY, cBase);
  EXPECT_DOUBLE_EQ(B->StartAngle, 90);
  EXPECT_EQ(B->GetState_StartX(), A->GetState_EndX());
  EXPECT_EQ(B->GetState_StartY(), A->GetState_EndY());
  EXPECT_EQ(FailureItems.Count(), 0);
}

TEST_F(PrimitiveJoinsTest, CirclesInsideEachOtherTouchFromInside)
{
  // B's circle (radius cR - 2000) lies 1000 inside A's, centres 1000 apart.
  auto B = Board->addArc(cBase + 1000, cBase, cR - 2000, 0, 90, cWidth);
  JoinArcEnds(Board, A, B, true, 1000, Failures);
  EXPECT_EQ(B->Radius, cR - 1000);
  EXPECT_EQ(FailureItems.Count(), 0);
}

TEST_F(PrimitiveJoinsTest, CrossingCirclesMeetAtAnIntersection)
{
  // Circles of radius cR whose centres lie 1.5 cR apart cross; B's start lies near the upper
  // intersection, and so does A's end once A is drawn to reach it.
  const double half = 0.75 * cR, height = std::sqrt(double(cR) * cR - half * half);
  const double angleA = std::atan2(height, half) * 180 / std::numbers::pi;
  auto a = Board->addArc(cBase, cBase, cR, 10, angleA + 0.2, cWidth);
  auto B = Board->addArc(cBase + TCoord(1.5 * cR), cBase, cR, 180 - angleA - 0.2, 260, cWidth);
  EXPECT_TRUE(JoinIntersectingArcs(1000, false, a, B));
  EXPECT_NEAR(a->EndAngle, angleA, 1e-6);
  EXPECT_NEAR(B->StartAngle, 180 - angleA, 1e-6);
  EXPECT_NEAR(a->GetState_EndX(), B->GetState_StartX(), 1);
  EXPECT_NEAR(a->GetState_EndY(), B->GetState_StartY(), 1);
}

TEST_F(PrimitiveJoinsTest, CirclesThatDoNotMeetHaveNoIntersection)
{
  TRealPoint p1{7, 7}, p2{7, 7};
  EXPECT_FALSE(GetCircleIntersections(0, 0, 1, 5, 0, 1, p1, p2));
  EXPECT_FALSE(GetCircleIntersections(0, 0, 1, 0, 0, 1, p1, p2));
  EXPECT_EQ(p1.X, 7);
  ASSERT_TRUE(GetCircleIntersections(0, 0, 5, 8, 0, 5, p1, p2));
  EXPECT_DOUBLE_EQ(p1.X, 4);
  EXPECT_DOUBLE_EQ(p1.Y, -3);
  EXPECT_DOUBLE_EQ(p2.Y, 3);
}

TEST_F(PrimitiveJoinsTest, MeetingEndsSetAtMostOneFlagPerEndOfB)
{
  auto a = Board->addTrack(cBase, cBase, cBase + 10, cBase, cWidth);
  auto b = Board->addTrack(cBase, cBase, cBase + 10, cBase, cWidth);
  TEndFlags flags;
  FindMeetingEnds(a, b, 100, flags);
  EXPECT_TRUE(flags.StartStart);
  EXPECT_FALSE(flags.EndStart);
  EXPECT_TRUE(flags.StartEnd);
  EXPECT_FALSE(flags.EndEnd);
  EXPECT_EQ(GetMeetingEndCode(a, b, 5), ecStartStart);
}

} // namespace
