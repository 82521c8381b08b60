// Outline list: defaults, properties (their texts shared by copies), adders, loop access and the
// two kinds of tolerance test.
#include "geometry/PcbObjectList.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double Eps = 1e-9;

TEST(OutlineListTest, NewListHasItsDefaultsAndDoesNotOwn)
{
  TBoardOutlineObjectList L;
  EXPECT_FALSE(L.OwnsObjects);
  EXPECT_TRUE(L.Top);
  EXPECT_TRUE(L.ExtrudeSingleDir);
  EXPECT_FALSE(L.ReverseExtrudeDir);
  EXPECT_EQ(L.OutlineType, otBoardOutline);
  EXPECT_EQ(L.Count(), 0);
  // A bad index throws; callers do not get an empty result to test for.
  EXPECT_THROW(L.GetRecord(0), EListError);
}

TEST(OutlineListTest, ToleranceTestsSquareWindowAgainstRelativeZero)
{
  struct Row
  {
    const char* Name;
    double x1, y1, x2, y2, tol;
    // Each axis difference is held against the tolerance as it is, so zero demands equal numbers.
    bool Match;     // PointsMatchWithin
    // Differs from the plain test only at zero tolerance, where rounding is allowed for: 1e-7 at
    // 1e6 passes, 1e-9 at 1 fails, and near zero an absolute floor lets 5e-13 through.
    bool SamePoint; // SamePointWithin
  } Rows[] = {
      {"CornerOfSquareWindow", 0, 0, 1000, 1000, 1000, true, true},
      {"JustOutside", 0, 0, 1000.5, 0, 1000, false, false},
      {"ExactAtZero", 5, 5, 5, 5, 0, true, true},
      {"RelativeAtZero", 1e6, 0, 1e6 + 1e-7, 0, 0, false, true},
      {"TooFarForRelativeZero", 1, 0, 1 + 1e-9, 0, 0, false, false},
      {"AbsoluteFloorNearZero", 0, 0, 5e-13, -5e-13, 0, false, true},
  };
  for (const auto& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(TBoardOutlineObjectList::PointsMatchWithin(r.x1, r.y1, r.x2, r.y2, r.tol), r.Match);
    EXPECT_EQ(TBoardOutlineObjectList::SamePointWithin(r.x1, r.y1, r.x2, r.y2, r.tol), r.SamePoint);
    // The free function has to agree with SamePointWithin in every row, not with
    // PointsMatchWithin.
    EXPECT_EQ(PointsCoincide(r.x1, r.y1, r.x2, r.y2, r.tol), r.SamePoint);
  }
  // The same rule for a single coordinate.
  EXPECT_TRUE(TBoardOutlineObjectList::SameValueWithin(1e6, 1e6 + 1e-7, 0));
  EXPECT_FALSE(TBoardOutlineObjectList::SameValueWithin(1, 2, 0.5));
}

TEST(OutlineListTest, PointsMatchWithinIsFalseForInvalidNumbers)
{
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  // No handler has been set here by this test, and even a huge tolerance must not make an invalid
  // number match.
  EXPECT_FALSE(TBoardOutlineObjectList::PointsMatchWithin(NaN, 0, 0, 0, 1e9));
  // The X values compared go to the handler, not to a box of the geometry's own.
  std::vector<std::string> Reported;
  TBoardOutlineObjectList::OnInvalidPointTest = [&](const std::string& aText)
  { Reported.push_back(aText); };
  // The invalid number is in Y, but the reported text holds the two X values, "2 3". The valid
  // pair after it must add no report.
  EXPECT_FALSE(TBoardOutlineObjectList::PointsMatchWithin(2, NaN, 3, 0, 1));
  EXPECT_TRUE(TBoardOutlineObjectList::PointsMatchWithin(2, 0, 3, 0, 1));
  // The handler is shared by all lists and refers to the local vector, so it has to be removed
  // before the test ends, or a later report would write to a vector that is gone.
  TBoardOutlineObjectList::OnInvalidPointTest = nullptr;
  EXPECT_EQ(Reported, std::vector<std::string>{"2 3"});
}

TEST(OutlineListTest, ElementEndMeetsStartUsesTheSquareWindow)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 10, 10);
  L.AddLine(11, 11, 20, 0);
  // The end (10, 10) and the start (11, 11) are about 1.41 apart, but only 1 on each axis, so a
  // tolerance of 1 accepts them.
  EXPECT_TRUE(TBoardOutlineObjectList::ElementEndMeetsStart(L, 0, 1, 1));
  EXPECT_FALSE(TBoardOutlineObjectList::ElementEndMeetsStart(L, 0, 1, 0.5));
}

TEST(OutlineListTest, AddArcCompletesOrBecomesACircle)
{
  TBoardOutlineObjectList L;
  // These angles are 0.008 short of a full turn, which is close enough for a circle. The arc
  // further down is 0.02 short and stays an arc.
  L.AddArc(0, 0, 0, 0, 5, 5, 10, 0.004, 359.996);
  const auto& Circle = L.GetRecord(0);
  EXPECT_EQ(Circle->Element, etCircle);
  EXPECT_EQ(Circle->X1, 0);
  EXPECT_EQ(Circle->Y1, 0);
  EXPECT_EQ(Circle->X2, 0);
  EXPECT_EQ(Circle->Y2, 0);
  EXPECT_EQ(Circle->xc, 5);
  EXPECT_EQ(Circle->Rad, 10);
  // The given angle is kept, not replaced by 0, although the element has become a circle.
  EXPECT_EQ(Circle->StartAngle, 0.004);

  L.AddArc(0, 0, 0, 0, 5, 5, 10, 0.02, 360);
  EXPECT_EQ(L.GetRecord(1)->Element, etArc);

  // Both angles are zero, so they are worked out from the end points: (10, 0) gives 0 and (0, 10)
  // gives 90.
  const int i = L.AddArc(10, 0, 0, 10, 0, 0, 10, 0, 0);
  EXPECT_EQ(i, 2);
  EXPECT_NEAR(L.GetRecord(i)->StartAngle, 0, Eps);
  EXPECT_NEAR(L.GetRecord(i)->EndAngle, 90, Eps);
  EXPECT_FALSE(L.GetRecord(i)->IsCW);

  // The opposite case: the end points are all zero and are worked out from the angles and the
  // radius.
  const int j = L.AddArc(0, 0, 0, 0, 0, 0, 10, 0, 90);
  EXPECT_NEAR(L.GetRecord(j)->X1, 10, Eps);
  EXPECT_NEAR(L.GetRecord(j)->Y1, 0, Eps);
  EXPECT_NEAR(L.GetRecord(j)->X2, 0, Eps);
  EXPECT_NEAR(L.GetRecord(j)->Y2, 10, Eps);
}

TEST(OutlineListTest, AddCircleRefusesNonPositiveRadius)
{
  TBoardOutlineObjectList L;
  // The answer -1 means nothing was added. Callers that go on to use the result as an index must
  // test for it.
  EXPECT_EQ(L.AddCircle(1, 1, 0), -1);
  EXPECT_EQ(L.AddCircle(1, 1, -3), -1);
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(L.AddCircle(1, 2, 3), 0);
  const auto& C = L.GetRecord(0);
  EXPECT_EQ(C->Element, etCircle);
  // Zero end points are the stored form of a new circle, so code reading X1 to Y2 cannot take them
  // as its extent.
  EXPECT_EQ(C->X1, 0);
  EXPECT_EQ(C->X2, 0);
  EXPECT_EQ(C->StartAngle, 0);
  EXPECT_EQ(C->EndAngle, 360);
}

TEST(OutlineListTest, AddPoint0PutsThePointAtTheStart)
{
  TBoardOutlineObjectList L;
  EXPECT_EQ(L.AddPoint0(3, 4), 0);
  // The second end stays zero, so the element is not a line of no length at (3, 4).
  EXPECT_EQ(L.GetRecord(0)->X2, 0);
  EXPECT_EQ(L.GetRecord(0)->X1, 3);
}

TEST(OutlineListTest, AddHoleMakesAFullCircleWithItsPlatingAndType)
{
  TBoardOutlineObjectList L;
  L.AddHole(1, 2, 0.5, true, htIdfMounting);
  const auto& H = L.GetRecord(0);
  EXPECT_EQ(H->Element, etHole);
  EXPECT_TRUE(H->Plated);
  EXPECT_EQ(H->IdfHoleType, htIdfMounting);
  // Together with a start angle of zero, this makes the hole a complete turn like a circle.
  EXPECT_EQ(H->EndAngle, 360);
}

TEST(OutlineListTest, AddTextKeepsPositionAngleHeightAndStyle)
{
  TBoardOutlineObjectList L;
  L.AddText(5, 6, 30, 2.5, "Arial", "U1", true, true, false);
  const auto& T = L.GetRecord(0);
  EXPECT_EQ(T->Element, etText);
  // A text has no fields of its own for place and turn: its position is kept in the centre and its
  // rotation in the start angle.
  EXPECT_EQ(T->xc, 5);
  EXPECT_EQ(T->yc, 6);
  EXPECT_EQ(T->StartAngle, 30);
  EXPECT_EQ(T->TextHeight, 2.5);
  // The text shown is stored in Comment.
  EXPECT_EQ(T->Comment, "U1");
  EXPECT_TRUE(T->IsTtFont);
  EXPECT_TRUE(T->TextIsBold);
  EXPECT_FALSE(T->TextIsItalic);
}

TEST(OutlineListTest, VedidiAsciiArcIsClockwiseWhenItStartsNearTheEndOfItsAngles)
{
  TBoardOutlineObjectList L;
  // Start within 100 of the end computed from the angles: clockwise.
  L.AddVedidiAsciiArc(50, 1000, 7, 7, 0, 0, 1000, 0, 90);
  EXPECT_TRUE(L.GetRecord(0)->IsCW);
  // The end passed in as 7 is replaced by the one from the angles: 1000 * cos(90) = 0. That end is
  // (0, 1000), and the start (50, 1000) lies 50 from it.
  EXPECT_EQ(L.GetRecord(0)->X2, 0);
  // The start (1000, 0) is far from (0, 1000), so the arc stays counterclockwise.
  L.AddVedidiAsciiArc(1000, 0, 7, 7, 0, 0, 1000, 0, 90);
  EXPECT_FALSE(L.GetRecord(1)->IsCW);
}

TEST(OutlineListTest, AddListPropertiesLeavesCircleCountClosedAndRigidFlexName)
{
  TBoardOutlineObjectList Src;
  // Every property the test checks is given a value first. Those set against their default of
  // true, such as Top, would show up if the copy passed them over.
  Src.LineCount = 1;
  Src.ArcCount = 2;
  Src.CircleCount = 3;
  Src.NumLoops = 4;
  Src.offset = 5;
  Src.BodyHeight = 6;
  Src.ListName = "Board";
  Src.AttributeName = "Attr";
  Src.ParameterValue = "P";
  Src.MlBaseFeatureAttributeName = "Ml";
  Src.Top = false;
  Src.ExtrudeSingleDir = false;
  Src.ReverseExtrudeDir = true;
  Src.Colour = 0xFF;
  Src.Opacity = 0.5;
  Src.OutlineType = otBodyCylinder;
  Src.LogStr = "log";
  Src.CylRx = 90;
  Src.CylRy = 180;
  Src.CylRz = 270;
  Src.BodyBasePlaneId = "xz";
  Src.FolderName = "F";
  Src.LayerName = "Top";
  Src.ListNetName = "GND";
  Src.ListComment = "c";
  Src.Priority = 7;
  Src.Closed = true;
  Src.RigidFlexPartName = "Flex";
  Src.IsVedidiPolygon = true;
  Src.SketchRefIsPlane = true;
  Src.MergeExtrusion = true;
  // An element in the source shows that properties travel without the contents.
  Src.AddLine(0, 0, 1, 1);

  TBoardOutlineObjectList Dst;
  Dst.AddListProperties(Src);
  EXPECT_EQ(Dst.Count(), 0);
  EXPECT_EQ(Dst.LineCount, 1);
  EXPECT_EQ(Dst.ArcCount, 2);
  // The three properties named in the test keep the value of a new list, here and for Closed and
  // RigidFlexPartName below.
  EXPECT_EQ(Dst.CircleCount, 0);
  EXPECT_EQ(Dst.NumLoops, 4);
  EXPECT_EQ(Dst.offset, 5);
  EXPECT_EQ(Dst.BodyHeight, 6);
  EXPECT_EQ(Dst.ListName, "Board");
  EXPECT_EQ(Dst.AttributeName, "Attr");
  EXPECT_EQ(Dst.ParameterValue, "P");
  EXPECT_EQ(Dst.MlBaseFeatureAttributeName, "Ml");
  EXPECT_FALSE(Dst.Top);
  EXPECT_FALSE(Dst.ExtrudeSingleDir);
  EXPECT_TRUE(Dst.ReverseExtrudeDir);
  EXPECT_EQ(Dst.Colour, 0xFF);
  EXPECT_EQ(Dst.Opacity, 0.5);
  EXPECT_EQ(Dst.OutlineType, otBodyCylinder);
  EXPECT_EQ(Dst.LogStr, "log");
  EXPECT_EQ(Dst.CylRx, 90);
  EXPECT_EQ(Dst.CylRy, 180);
  EXPECT_EQ(Dst.CylRz, 270);
  EXPECT_EQ(Dst.BodyBasePlaneId, "xz");
  EXPECT_EQ(Dst.FolderName, "F");
  EXPECT_EQ(Dst.LayerName, "Top");
  EXPECT_EQ(Dst.ListNetName, "GND");
  EXPECT_EQ(Dst.ListComment, "c");
  EXPECT_EQ(Dst.Priority, 7);
  EXPECT_FALSE(Dst.Closed);
  EXPECT_EQ(Dst.RigidFlexPartName, "");
  EXPECT_TRUE(Dst.IsVedidiPolygon);
  EXPECT_TRUE(Dst.SketchRefIsPlane);
  EXPECT_TRUE(Dst.MergeExtrusion);
}

TEST(OutlineListTest, CopiedPropertiesShareTheirTextsUntilOneIsChanged)
{
  // A layer's many lists take their texts from one another: a copy holds the same text, not a
  // text of its own, and changing it leaves the list it came from as it was.
  TBoardOutlineObjectList Src;
  Src.ListName = "TopOverlayText";
  Src.AttributeName = "VedidiStrokeFontShapeId";
  TBoardOutlineObjectList Dst;
  Dst.AddListProperties(Src);
  const TBoardOutlineObjectList Copy(Src);
  // The addresses of the characters are compared, because equal texts alone would not show that
  // the memory is shared.
  EXPECT_EQ(Dst.AttributeName.data(), Src.AttributeName.data());
  EXPECT_EQ(Copy.ListName.data(), Src.ListName.data());

  // Writing through Edit must first give this list a text of its own; otherwise taking off "Top"
  // would also shorten the name in Src and Copy.
  Dst.ListName.Edit().erase(0, 3);
  Dst.AttributeName = "VedidiPolygonShapeId";
  EXPECT_EQ(Dst.ListName, "OverlayText");
  EXPECT_EQ(Dst.AttributeName, "VedidiPolygonShapeId");
  EXPECT_EQ(Src.ListName, "TopOverlayText");
  EXPECT_EQ(Src.AttributeName, "VedidiStrokeFontShapeId");
  EXPECT_EQ(Copy.ListName, "TopOverlayText");
}

// Builds one unit line for each label, laid end to end. X1 equals the index at which a line was
// added, so a test can tell from it which element was copied.
TBoardOutlineObjectList Labelled(std::initializer_list<int> Labels)
{
  TBoardOutlineObjectList L;
  int x = 0;
  for (int Label : Labels)
  {
    const int i = L.AddLine(x, 0, x + 1, 0);
    L.GetRecord(i)->LoopLabel = Label;
    ++x;
  }
  return L;
}

TEST(OutlineListTest, GetLoopByIndexStopsAtTheFirstGreaterLabel)
{
  // The search relies on labels in rising order. Asked for loop 1, it takes the second element and
  // stops at label 2, so the last element is never reached.
  TBoardOutlineObjectList L = Labelled({0, 1, 2, 1});
  L.BodyHeight = 3;
  L.Colour = 9;
  L.offset = 1;
  L.BodyBasePlaneId = "yz";
  L.Opacity = 0.25;
  L.Top = false;
  TBoardOutlineObjectList Out;
  EXPECT_TRUE(L.GetLoopByIndex(1, Out));
  ASSERT_EQ(Out.Count(), 1);
  EXPECT_EQ(Out.GetRecord(0)->X1, 1) << "the second element, not the last";
  // The copied loop stands alone in its list, so its label starts again from zero.
  EXPECT_EQ(Out.GetRecord(0)->LoopLabel, 0);
  EXPECT_NE(Out.GetRecord(0), L.GetRecord(1)) << "a copy";
  EXPECT_EQ(L.GetRecord(1)->LoopLabel, 1) << "the source keeps its label";
  EXPECT_EQ(Out.BodyHeight, 3);
  EXPECT_EQ(Out.Colour, 9);
  EXPECT_EQ(Out.offset, 1);
  EXPECT_EQ(Out.BodyBasePlaneId, "yz");
  EXPECT_EQ(Out.Opacity, 0.25);
  EXPECT_FALSE(Out.Top);

  TBoardOutlineObjectList None;
  // False means that no element has this label, but the target list has been changed all the same.
  EXPECT_FALSE(L.GetLoopByIndex(7, None));
  EXPECT_FALSE(None.Top) << "properties are taken even when nothing is copied";

  TBoardOutlineObjectList Zero;
  EXPECT_TRUE(L.GetLoopZero(Zero));
  EXPECT_EQ(Zero.Count(), 1);
}

TEST(OutlineListTest, LoopCountsAndLabels)
{
  TBoardOutlineObjectList Empty;
  // An empty list still counts as one loop, and the result is stored in NumLoops as well as
  // returned.
  EXPECT_EQ(Empty.CountLoops(), 1);
  EXPECT_EQ(Empty.NumLoops, 1);

  TBoardOutlineObjectList L = Labelled({0, 0, 1, 1, 3});
  // The count is the highest label plus one, 3 + 1 = 4, although label 2 has no elements. A caller
  // going through the loops has to expect a gap.
  EXPECT_EQ(L.CountLoops(), 4);
  EXPECT_EQ(L.GetStartIndexOfLoop(1), 2);
  EXPECT_EQ(L.GetStartIndexOfLoop(2), -1);
  L.AssignLoopLabelForList(5);
  EXPECT_EQ(L.GetRecord(0)->LoopLabel, 5);
  // Besides clearing the labels, this sets NumLoops to 1, so no new count is needed.
  L.SetLoopLabelsToZero();
  EXPECT_EQ(L.GetRecord(4)->LoopLabel, 0);
  EXPECT_EQ(L.NumLoops, 1);
}

TEST(OutlineListTest, LoopRemovalRebuildsFromCopies)
{
  TBoardOutlineObjectList L = Labelled({0, 1, 1, 2});
  L.ListName = "Cut";
  L.Colour = 5;
  L.NumLoops = 3;
  // Kept only to compare with, as the rebuilt list has to hold a different object in its place.
  const auto Kept = L.GetRecord(3);

  TBoardOutlineObjectList NoZero;
  // Gathers the elements of the other loops in a second list, and L still has its four for the
  // steps below.
  EXPECT_TRUE(L.IgnoreLoopZero(NoZero));
  EXPECT_EQ(NoZero.Count(), 3);

  TBoardOutlineObjectList ByIndex = L;
  // Both elements with label 1 go, and the labels left are 0 and 2: the later loop is not
  // renumbered.
  ByIndex.DeleteLoopByIndex(1);
  ASSERT_EQ(ByIndex.Count(), 2);
  EXPECT_EQ(ByIndex.GetRecord(1)->LoopLabel, 2);
  EXPECT_NE(ByIndex.GetRecord(1), Kept);
  EXPECT_EQ(ByIndex.ListName, "") << "properties of a new list";
  EXPECT_FALSE(ByIndex.OwnsObjects);

  // Unlike removal by index, this carries some list properties over to the rebuilt list. NumLoops
  // stays at 3 although only labels 1 and 2 are left.
  L.DeleteLoopZero();
  ASSERT_EQ(L.Count(), 3);
  EXPECT_EQ(L.ListName, "Cut");
  EXPECT_EQ(L.NumLoops, 3);
  EXPECT_EQ(L.Colour, 0) << "colour is not among the kept properties";
}
} // namespace
