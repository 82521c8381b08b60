// Outline list contents: copy versus move, measures with their quirks, per-element updates,
// transforms.
#include "geometry/MathUtils.h"
#include "geometry/PcbObjectList.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace
{
constexpr double Eps = 1e-9;

// The tests rely on four lines running counterclockwise from the lower left corner: element 0 is
// the bottom side and element 3 comes back down the left side.
std::shared_ptr<TBoardOutlineObjectList> Square(double x0, double y0, double Side)
{
  return OutlineElements::Rect(x0, y0, Side, Side);
}

TEST(OutlineListContentsTest, AddFromListCopiesThroughTheCompletingCopy)
{
  TBoardOutlineObjectList Src;
  // A circle is stored with zero end points; only its centre and radius carry its position.
  Src.AddCircle(5, 5, 2);
  Src.AddLine(0, 0, 1, 0);
  Src.GetRecord(1)->NetName = "GND";
  Src.GetRecord(1)->LoopLabel = 3;
  Src.ListName = "Holes";
  Src.BodyHeight = 2;

  TBoardOutlineObjectList Dst;
  // Copies the elements and takes over the list's own properties as well. The completing copy sets
  // the circle's ends from its centre and radius: 5 - 2 = 3 and 5 + 2 = 7.
  Dst.AddFromList(Src);
  ASSERT_EQ(Dst.Count(), 2);
  EXPECT_NE(Dst.GetRecord(0), Src.GetRecord(0));
  EXPECT_EQ(Dst.GetRecord(0)->X1, 3) << "the circle regains its bounding-box end points";
  EXPECT_EQ(Dst.GetRecord(0)->Y2, 7);
  EXPECT_EQ(Src.GetRecord(0)->X1, 0) << "the source is untouched";
  EXPECT_EQ(Dst.GetRecord(1)->NetName, "GND");
  EXPECT_EQ(Dst.GetRecord(1)->LoopLabel, 3);
  EXPECT_EQ(Dst.ListName, "Holes");
  EXPECT_EQ(Dst.BodyHeight, 2);

  TBoardOutlineObjectList DataOnly;
  // Takes the elements alone, so the name stays empty.
  DataOnly.AddDataFromList(Src);
  EXPECT_EQ(DataOnly.Count(), 2);
  EXPECT_EQ(DataOnly.ListName, "");

  // The number of elements has to be fixed before the first one is added, or the loop would chase
  // its own growing end.
  Src.AddDataFromList(Src);
  EXPECT_EQ(Src.Count(), 4) << "copying a list into itself doubles it once";

  TBoardOutlineObjectList Front;
  Front.AddLine(9, 9, 9, 9);
  // The inserted elements go in front in their own order, which pushes the existing line from
  // index 0 to 2.
  Front.InsertList(Dst);
  ASSERT_EQ(Front.Count(), 3);
  EXPECT_EQ(Front.GetRecord(0)->Element, etCircle);
  EXPECT_EQ(Front.GetRecord(2)->X1, 9);
}

TEST(OutlineListContentsTest, MoveObjectsFromListsLabelsMovesAndEmptiesTheObjectList)
{
  TOutlineLists Shapes;
  Shapes.Add(Square(0, 0, 10));
  Shapes.Add(Square(20, 0, 5));
  Shapes.Add(Square(40, 0, 2));
  Shapes.Items(0)->ListName = "Outer";
  // Both handles are taken before the move, because Shapes is empty afterwards and could no longer
  // be asked for them.
  const auto FirstOfSecond = Shapes.Items(1)->GetRecord(0);
  const auto SecondList = Shapes.Items(1);

  TBoardOutlineObjectList Merged;
  // Each element gets the index of the list it came from as its loop label, and the name comes
  // from the first list. With four lines to a square, elements 0 to 3 are loop 0, 4 to 7 loop 1
  // and 8 to 11 loop 2.
  Merged.MoveObjectsFromLists(Shapes);
  EXPECT_EQ(Shapes.Count(), 0);
  ASSERT_EQ(Merged.Count(), 12);
  EXPECT_EQ(Merged.ListName, "Outer");
  EXPECT_EQ(Merged.GetRecord(0)->LoopLabel, 0);
  EXPECT_EQ(Merged.GetRecord(4)->LoopLabel, 1);
  EXPECT_EQ(Merged.GetRecord(11)->LoopLabel, 2);
  EXPECT_EQ(Merged.GetRecord(4), FirstOfSecond) << "the same element object";
  EXPECT_EQ(SecondList->Count(), 0);

  TOutlineLists None;
  // With no lists to take from, there is no first list to read a name from, and the elements
  // already held stay.
  Merged.MoveObjectsFromLists(None);
  EXPECT_EQ(Merged.Count(), 12);
}

TEST(OutlineListContentsTest, MovingAndClearingNeverEndSharedElements)
{
  auto A = Square(0, 0, 10);
  TBoardOutlineObjectList B;
  B.AddLine(100, 100, 200, 200);
  // The same element is put into two lists, so clearing one must only drop it from that list and
  // leave its values alone.
  const auto Shared = A->GetRecord(0);

  TBoardOutlineObjectList Holder;
  Holder.Add(Shared);
  A->ClearList();
  EXPECT_EQ(A->Count(), 0);
  EXPECT_EQ(Holder.GetRecord(0)->X2, 10) << "still intact in the other list";

  B.MoveObjectsFromList(Holder);
  EXPECT_EQ(Holder.Count(), 0);
  EXPECT_EQ(B.GetRecord(1), Shared);
  // Source and target are the same list here: adding and then emptying would lose everything, so
  // the call has to leave it alone.
  B.ExtractObjectsFromList(B);
  EXPECT_EQ(B.Count(), 2) << "moving a list into itself keeps it";

  TOutlineLists From, To;
  From.Add(Square(0, 0, 1));
  To.Add(Square(5, 5, 1));
  const auto Moved = From.Items(0);
  // Whole lists change hands here. They are appended behind those already in To, and their
  // elements are neither relabelled nor merged.
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(From, To);
  EXPECT_EQ(From.Count(), 0);
  ASSERT_EQ(To.Count(), 2);
  EXPECT_EQ(To.Items(1), Moved);
  // Empties only the outer list. The inner list is still held by Moved and keeps its four lines.
  TBoardOutlineObjectList::ExtractObjectsFromObjectList(To);
  EXPECT_EQ(To.Count(), 0);
  EXPECT_EQ(Moved->Count(), 4);
}

TEST(OutlineListContentsTest, BoundingRectangleAndCentroidQuirks)
{
  // Values of -1 show whether the call writes at all: an empty list leaves the rectangle as it
  // was, but sets the centroid to zero.
  double xl = -1, yl = -1, xh = -1, yh = -1;
  TBoardOutlineObjectList Empty;
  Empty.GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_EQ(xl, -1);
  EXPECT_EQ(yh, -1);
  double cx = 7, cy = 7;
  Empty.GetCentroid(cx, cy);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);

  // For a closed chain the rule of start and end points gives the true box, as every corner is the
  // start of one line and the end of another.
  Square(0, 0, 10)->GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_EQ(xl, 0);
  EXPECT_EQ(yl, 0);
  EXPECT_EQ(xh, 10);
  EXPECT_EQ(yh, 10);

  TBoardOutlineObjectList Back;
  // A line drawn from right to left turns the box inside out: the low X is 10 and the high X is 0.
  Back.AddLine(10, 0, 0, 0);
  Back.GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_EQ(xl, 10) << "min of start points";
  EXPECT_EQ(xh, 0) << "max of end points";

  TBoardOutlineObjectList One;
  One.AddCircle(3, 4, 1);
  // The box takes no account of centre and radius, so a circle at (3, 4) measures as a point at
  // the origin.
  One.GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_EQ(xl, 0);
  EXPECT_EQ(xh, 0);
  // A single circle is a special case and gives its own centre; from two elements on the middle of
  // the box is used.
  One.GetCentroid(cx, cy);
  EXPECT_EQ(cx, 3);
  EXPECT_EQ(cy, 4);

  One.AddCircle(30, 40, 1);
  One.GetCentroid(cx, cy);
  EXPECT_EQ(cx, 0) << "two circles: the middle of their zero end points";
  EXPECT_EQ(cy, 0);
}

TEST(OutlineListContentsTest, TestsAndCounts)
{
  TBoardOutlineObjectList Empty;
  // An empty list is not "lines only", yet it passes the other tests of this kind, because no
  // element speaks against them. Callers that need content must check the count themselves.
  EXPECT_FALSE(Empty.ContainsLinesOnly());
  EXPECT_TRUE(Empty.ContainsArcsOnly());
  EXPECT_TRUE(Empty.ContainsLinesAndArcsOnly());
  EXPECT_TRUE(Empty.ContainsDrilledHolesOnly());
  EXPECT_FALSE(Empty.ContainsArcs());
  EXPECT_FALSE(Empty.FirstArcIsClockwise());
  EXPECT_EQ(Empty.GetIndexOfLongestLine(), -1);

  auto Lines = Square(0, 0, 10);
  EXPECT_TRUE(Lines->ContainsLinesOnly());
  EXPECT_EQ(Lines->GetIndexOfLongestLine(), 0) << "the first of equal lines";
  // At 10.5 this line beats the sides of 10, which shows that a later line wins only when it is
  // longer.
  Lines->AddLine(0, 0, 0, 10.5);
  EXPECT_EQ(Lines->GetIndexOfLongestLine(), 4);

  TBoardOutlineObjectList Mixed;
  Mixed.AddArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
  EXPECT_TRUE(Mixed.ContainsArcsOnly());
  EXPECT_EQ(Mixed.GetIndexOfLongestLine(), -1);
  Mixed.AddArc(0, 10, -10, 0, 0, 0, 10, 90, 180);
  // Only the first arc is asked for its direction, so a clockwise second one changes nothing.
  Mixed.GetRecord(1)->IsCW = true;
  EXPECT_FALSE(Mixed.FirstArcIsClockwise());
  Mixed.AddLine(0, 0, 1, 1);
  Mixed.AddCircle(0, 0, 1);
  Mixed.AddHole(0, 0, 1, false, htIdfPin);
  Mixed.AddHole(5, 5, 1, false, htIdfPin);
  EXPECT_TRUE(Mixed.ContainsArcs());
  EXPECT_FALSE(Mixed.ContainsLinesAndArcsOnly());
  Mixed.CountElements();
  EXPECT_EQ(Mixed.LineCount, 1);
  EXPECT_EQ(Mixed.ArcCount, 2);
  EXPECT_EQ(Mixed.CircleCount, 1);
  // The number of holes is left in NumLoops, the same field CountLoops writes, so whichever ran
  // last decides what it means.
  Mixed.CountHoles();
  EXPECT_EQ(Mixed.NumLoops, 2);
  // One of the six elements moves to loop 1, which leaves five for loop 0.
  Mixed.GetRecord(2)->LoopLabel = 1;
  EXPECT_EQ(Mixed.GetLoopPointCount(0), 5);
  EXPECT_EQ(Mixed.GetLoopPointCount(1), 1);
  // The hole at (5, 5) is the sixth element, and its index is returned. No tolerance is taken: 5.1
  // finds nothing.
  EXPECT_EQ(Mixed.CenterCoordExists(5, 5), 5);
  EXPECT_EQ(Mixed.CenterCoordExists(5, 5.1), -1);
  // The probe is 0.05 off in both X and Y, inside a tolerance of 0.1 and outside one of 0.01.
  TOutlineObject Probe(etHole, 0, 0, 0, 0, 5.05, 4.95, 1, 0, 360, false);
  EXPECT_EQ(Mixed.GetIndexOfMatchingHoleCoords(Probe, 0.1), 5);
  EXPECT_EQ(Mixed.GetIndexOfMatchingHoleCoords(Probe, 0.01), -1);

  TBoardOutlineObjectList Drills;
  Drills.AddHole(0, 0, 1, true, htIdfPin);
  // A plain circle counts as a drilled hole too.
  Drills.AddCircle(1, 1, 1);
  EXPECT_TRUE(Drills.ContainsDrilledHolesOnly());
  Drills.GetRecord(0)->LayerName = "Top";
  Drills.GetRecord(1)->LayerName = "top";
  TStringList Layers;
  Layers.Add("Bottom");
  Drills.GetLayerList(Layers);
  EXPECT_EQ(Layers.Count(), 2);
}

TEST(OutlineListContentsTest, DeleteZeroLengthLinesNeverRemovesArcs)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 0, 0);
  // The arc's end points coincide just as those of a zero-length line do, so only its element kind
  // keeps it from being removed.
  L.AddArc(5, 5, 5, 5, 0, 0, 7, 45, 45);
  // A tolerance of zero still has a small floor: 1e-13 counts as no length, 1e-11 does not.
  L.AddLine(0, 0, 1e-13, 0);
  L.AddLine(0, 0, 1e-11, 0);
  L.AddLine(0, 0, 50, 0);
  const auto Removed = L.GetRecord(0);
  EXPECT_EQ(L.FindZeroLengthLines(0), 2);
  // The search marks what it finds in IsMountingHole, so a caller cannot rely on that flag's
  // earlier value for such lines.
  EXPECT_TRUE(L.GetRecord(0)->IsMountingHole);
  EXPECT_EQ(L.DeleteZeroLengthLines(0), 2);
  ASSERT_EQ(L.Count(), 3);
  EXPECT_EQ(L.GetRecord(0)->Element, etArc);
  EXPECT_EQ(L.GetRecord(1)->X2, 1e-11);
  // A tolerance of 100 now takes both remaining lines, the one of 1e-11 and the one of 50, and
  // only the arc is left.
  EXPECT_EQ(L.DeleteZeroLengthLines(100), 2);
  EXPECT_EQ(L.Count(), 1);
  EXPECT_EQ(Removed->Element, etLine) << "removed elements are not ended";
}

TEST(OutlineListContentsTest, PerElementUpdates)
{
  TBoardOutlineObjectList L;
  L.AddArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
  L.AddLine(0, 0, 1, 0);
  // Arcs change direction, while the line's flag stays as it was.
  L.ReverseArcs();
  EXPECT_TRUE(L.GetRecord(0)->IsCW);
  EXPECT_FALSE(L.GetRecord(1)->IsCW);
  L.SetArcDirectionForAllArcs();
  EXPECT_FALSE(L.GetRecord(0)->IsCW);

  // Changing an angle does not move the end points by itself. The call below brings them in line:
  // X1 = 0 + 10 * cos(180) = -10.
  L.GetRecord(0)->StartAngle = 180;
  L.CalcArcEndPoints(0);
  EXPECT_NEAR(L.GetRecord(0)->X1, -10, Eps);
  // The opposite way round: the angles are worked out from the end points just set, so the 180 has
  // to come back.
  L.CalcArcAnglesFromEndPoints(0);
  EXPECT_NEAR(L.GetRecord(0)->StartAngle, 180, Eps);
  L.GetRecord(0)->EndAngle = 270;
  L.UpdateArcEndPoints();
  EXPECT_NEAR(L.GetRecord(0)->Y2, -10, Eps);
  // The arc now runs from 180 to 0, which is what ReverseDirection exchanges further down.
  L.GetRecord(0)->EndAngle = 0;
  L.CalculateArcEndPointsUsingAngles();
  EXPECT_NEAR(L.GetRecord(0)->X2, 10, Eps);
  L.CalcArcEndPoints(99); // ignored
  L.ReverseDirection();
  EXPECT_EQ(L.GetRecord(0)->StartAngle, 0);
  EXPECT_EQ(L.GetRecord(0)->EndAngle, 180);

  L.AddCircle(5, 5, 1);
  // Fills in the bounding-box ends that AddCircle left at zero: X1 = 5 - 1 = 4.
  L.CalcCircleData(2);
  EXPECT_EQ(L.GetRecord(2)->X1, 4);
  L.ApplyWidth(0.25);
  EXPECT_EQ(L.GetRecord(1)->WidthOrHeight, 0.25);

  // The three elements cover the order of precedence: via alone, mounting hole and via together,
  // and neither. Mounting wins over via, and an element with no flag becomes a pin.
  L.GetRecord(0)->IsVia = true;
  L.GetRecord(1)->IsMountingHole = true;
  L.GetRecord(1)->IsVia = true;
  L.UpdateIdfDrilledHoleData();
  EXPECT_EQ(L.GetRecord(0)->IdfHoleType, htIdfVia);
  EXPECT_EQ(L.GetRecord(1)->IdfHoleType, htIdfMounting);
  EXPECT_EQ(L.GetRecord(2)->IdfHoleType, htIdfPin);

  TBoardOutlineObjectList Texts;
  L.AddText(0, 0, 0, 1, "Arial", "A", false, false, false);
  // Both calls append to the same target, so the one text arrives twice, and the first is shown to
  // be a copy.
  L.TextElementsToList(Texts);
  L.AddTextToList(Texts);
  ASSERT_EQ(Texts.Count(), 2);
  EXPECT_NE(Texts.GetRecord(0), L.GetRecord(3));
}

TEST(OutlineListContentsTest, AListTurnedAsAWholeIsEachElementTurnedByItself)
{
  // The angle's cosine and sine are worked out once for the list: every point must still be the
  // very number the element's own turn gives, and each point the turn of that point alone.
  TBoardOutlineObjectList L;
  L.AddLine(1.25, -3.5, 7.75, 0.125);
  L.AddArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
  L.AddLine(-0.3, 0.7, 0.1, -0.9);
  for (const double Angle : {90.0, -33.3, 1e-7, 181.5})
  {
    TBoardOutlineObjectList Turned;
    // The insert has to copy: the elements of L are turned singly below and must still be in their
    // first position for every angle.
    Turned.InsertList(L);
    // The list takes the angle first and then the centre; the element's own method takes the
    // centre first.
    Turned.RotateAroundPointWithTolerance(Angle, 0.5, -1.5, 0.001);
    ASSERT_EQ(Turned.Count(), L.Count());
    for (int i = 0; i < L.Count(); ++i)
    {
      TOutlineObject One(*L.GetRecord(i));
      One.RotateObjectWithTolerance(0.5, -1.5, Angle, 0.001);
      const auto& T = *Turned.GetRecord(i);
      // Compared for equality and not within Eps, since a shared cosine and sine must not change
      // even the last bit.
      EXPECT_EQ(T.X1, One.X1) << Angle << " " << i;
      EXPECT_EQ(T.Y1, One.Y1) << Angle << " " << i;
      EXPECT_EQ(T.X2, One.X2) << Angle << " " << i;
      EXPECT_EQ(T.Y2, One.Y2) << Angle << " " << i;
      EXPECT_EQ(T.xc, One.xc) << Angle << " " << i;
      EXPECT_EQ(T.yc, One.yc) << Angle << " " << i;
      EXPECT_EQ(T.StartAngle, One.StartAngle) << Angle << " " << i;
      EXPECT_EQ(T.EndAngle, One.EndAngle) << Angle << " " << i;
      double X = 0;
      double Y = 0;
      // Works in radians, unlike the two turns above, hence the conversion.
      TOutlineObject::RotatePoint(L.GetRecord(i)->X2, L.GetRecord(i)->Y2, 0.5, -1.5,
                                  DegreesToRadians(Angle), true, X, Y);
      EXPECT_EQ(T.X2, X) << Angle << " " << i;
      EXPECT_EQ(T.Y2, Y) << Angle << " " << i;
    }
  }
}

TEST(OutlineListContentsTest, RotationMirrorAndBottomSide)
{
  TBoardOutlineObjectList L;
  L.AddArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
  // The start (10, 0) goes to (0, 10) and the angles grow by the same 90, so points and angles
  // still describe one arc.
  L.RotateAroundPoint(90, 0, 0);
  EXPECT_NEAR(L.GetRecord(0)->X1, 0, Eps);
  EXPECT_NEAR(L.GetRecord(0)->Y1, 10, Eps);
  EXPECT_NEAR(L.GetRecord(0)->StartAngle, 90, Eps);
  EXPECT_NEAR(L.GetRecord(0)->EndAngle, 180, Eps);
  L.RotateAroundPointWithTolerance(-45, 0, 0, 1);
  EXPECT_NEAR(L.GetRecord(0)->StartAngle, 45, Eps);

  // The direction flips only when reversing is asked for and an axis is mirrored; the third row
  // shows that the reverse flag alone does nothing.
  struct Row
  {
    const char* Name;
    bool AroundX, AroundY, Reverse;
    bool ExpectCw;
  } Rows[] = {
      {"MirrorXWithReverse", true, false, true, true},
      {"MirrorXWithoutReverse", true, false, false, false},
      {"NoAxisWithReverse", false, false, true, false},
      {"MirrorYWithReverse", false, true, true, true},
  };
  for (const auto& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    TBoardOutlineObjectList M;
    M.AddArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
    M.AddLine(1, 2, 3, 4);
    M.Mirror(r.AroundX, r.AroundY, r.Reverse);
    EXPECT_EQ(M.GetRecord(0)->IsCW, r.ExpectCw);
    EXPECT_FALSE(M.GetRecord(1)->IsCW);
    // The names tell which coordinate changes sign: AroundX negates X and AroundY negates Y.
    EXPECT_EQ(M.GetRecord(1)->X1, r.AroundX ? -1 : 1);
    EXPECT_EQ(M.GetRecord(1)->Y1, r.AroundY ? -2 : 2);
    EXPECT_EQ(M.GetRecord(0)->EndAngle, 90) << "angles untouched";
  }

  TBoardOutlineObjectList B;
  B.AddLine(10, 20, 30, 40);
  B.AddArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
  // With no turn and no offset, coming from the bottom side only negates Y: (10, 20) becomes (10,
  // -20).
  B.TransformFromBottom(0, 0, 0);
  EXPECT_NEAR(B.GetRecord(0)->X1, 10, Eps);
  EXPECT_NEAR(B.GetRecord(0)->Y1, -20, Eps);
  EXPECT_FALSE(B.GetRecord(1)->IsCW);
  EXPECT_NEAR(B.GetRecord(1)->EndAngle, 270, Eps) << "angles recomputed by the last turn";

  TBoardOutlineObjectList Shifted;
  Shifted.AddLine(110, 220, 0, 0);
  // The offset (100, 200) is taken off before the turn and not added back, so the result is
  // relative to that point.
  Shifted.TransformFromBottom(90, 100, 200);
  // (10, 20) turned by -90 is (20, -10), reflected (20, 10).
  EXPECT_NEAR(Shifted.GetRecord(0)->X1, 20, Eps);
  EXPECT_NEAR(Shifted.GetRecord(0)->Y1, 10, Eps);

  double x = 0, y = 0;
  TBoardOutlineObjectList::TransformPointFromBottom(10, 5, 0, 0, 0, x, y);
  EXPECT_NEAR(x, 10, 1e-14);
  EXPECT_NEAR(y, -5, 1e-14);
  // The angle is in radians and the result comes back through the last two arguments, leaving the
  // input alone.
  TBoardOutlineObjectList::RotatePoint(10, 0, 0, 0, std::numbers::pi / 2, false, x, y);
  EXPECT_NEAR(x, 0, Eps);
  EXPECT_NEAR(y, 10, Eps);

  TBoardOutlineObjectList T;
  T.AddLine(10, 20, 0, 0);
  // Going to the bottom negates X, where coming from it negates Y. The 99s leave no trace in the
  // result at angle 0.
  T.TransformToBottom(0, 99, 99);
  EXPECT_NEAR(T.GetRecord(0)->X1, -10, Eps);
  EXPECT_NEAR(T.GetRecord(0)->Y1, 20, Eps);
  T.TransformRecordFromBottom(0, 0, 0, 0);
  EXPECT_NEAR(T.GetRecord(0)->X1, -10, Eps);
  EXPECT_NEAR(T.GetRecord(0)->Y1, -20, Eps);
  // Half a turn in radians brings (-10, -20) back to (10, 20), undoing the two reflections before
  // it.
  T.RotateRecord(0, 0, 0, std::numbers::pi);
  EXPECT_NEAR(T.GetRecord(0)->X1, 10, Eps);
  EXPECT_NEAR(T.GetRecord(0)->Y1, 20, Eps);

  TBoardOutlineObjectList Alt;
  Alt.AddArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
  // Takes a factor for each axis instead of flags. Mirroring a single axis makes the
  // counterclockwise arc clockwise.
  Alt.MirrorAlt(-1, 1);
  EXPECT_EQ(Alt.GetRecord(0)->X1, -10);
  EXPECT_TRUE(Alt.GetRecord(0)->IsCW);
}

TEST(OutlineListContentsTest, OffsetScalingAndPrecision)
{
  auto L = Square(0, 0, 10);
  L->AddOffsetToList(100, -50);
  EXPECT_EQ(L->GetRecord(0)->X1, 100);
  EXPECT_EQ(L->GetRecord(0)->Y1, -50);
  // The centre moves even for a line, which has no use for it in its shape.
  EXPECT_EQ(L->GetRecord(0)->xc, 100);

  TBoardOutlineObjectList S;
  S.AddCircle(1000, 2000, 500);
  S.GetRecord(0)->WidthOrHeight = 10;
  S.offset = 100;
  S.BodyHeight = 200;
  S.ApplyFactor(2.54e-9);
  // The scaled values are so small that Eps would hide a real error, hence 1e-18. The list's
  // offset and body height scale along with the elements.
  EXPECT_NEAR(S.GetRecord(0)->xc, 2.54e-6, 1e-18);
  EXPECT_NEAR(S.GetRecord(0)->Rad, 1.27e-6, 1e-18);
  EXPECT_NEAR(S.offset, 2.54e-7, 1e-18);
  EXPECT_NEAR(S.BodyHeight, 5.08e-7, 1e-18);
  // The inverse factor leads back to the starting height, 5.08e-7 / 2.54e-9 = 200.
  S.ApplyFactorExtended(1 / 2.54e-9);
  EXPECT_NEAR(S.BodyHeight, 200, 1e-6);

  TOutlineLists Lists;
  Lists.Add(Square(0, 0, 1));
  Lists.Add(Square(0, 0, 2));
  TBoardOutlineObjectList::ScaleLists(Lists, 3);
  EXPECT_EQ(Lists.Items(1)->GetRecord(0)->X2, 6);

  TBoardOutlineObjectList P;
  P.AddLine(1.23456, 0, 0, 0);
  P.offset = 0.00005;
  P.BodyHeight = 1.99999;
  // The count of decimals in the format sets the precision: 1.23456 becomes 1.2346, and 1.99999
  // carries over to 2.
  P.ApplyPrecision("0.0000");
  EXPECT_DOUBLE_EQ(P.GetRecord(0)->X1, 1.2346);
  EXPECT_DOUBLE_EQ(P.offset, 0.0001);
  EXPECT_DOUBLE_EQ(P.BodyHeight, 2.0);

  // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and -0.5 to zero. Rounding halves upwards
  // would give 3 for the first.
  P.GetRecord(0)->X1 = 2.5;
  P.offset = 3.5;
  P.BodyHeight = -0.5;
  P.ApplyRounding();
  EXPECT_EQ(P.GetRecord(0)->X1, 2);
  EXPECT_EQ(P.offset, 4);
  EXPECT_EQ(P.BodyHeight, 0);
}

TEST(OutlineListContentsTest, AddRectangleAsLinesTurnsAboutTheCentre)
{
  TBoardOutlineObjectList L;
  // A line already present moves the new ones to indexes 1 to 4, which is why the chain check
  // wraps from 4 to 1.
  L.AddLine(-1, -1, -1, -1);
  L.AddRectangleAsLines(0, 0, 10, 20, 90);
  ASSERT_EQ(L.Count(), 5);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  for (int i = 1; i < 5; ++i)
  {
    const auto& A = L.GetRecord(i);
    const auto& B = L.GetRecord(i == 4 ? 1 : i + 1);
    EXPECT_NEAR(A->X2, B->X1, Eps) << "closed chain at " << i;
    EXPECT_NEAR(A->Y2, B->Y1, Eps);
  }
  // The corner (0, 0) is (-5, -10) from the centre (5, 10). Turned by 90 that is (10, -5), which
  // lands on (15, 5).
  EXPECT_NEAR(L.GetRecord(1)->X1, 15, Eps);
  EXPECT_NEAR(L.GetRecord(1)->Y1, 5, Eps);
  EXPECT_NEAR(std::fabs(L.GetRecord(1)->Y2 - L.GetRecord(1)->Y1), 10, Eps)
      << "the 10 side runs along Y";
  EXPECT_NEAR(std::fabs(L.GetRecord(2)->X2 - L.GetRecord(2)->X1), 20, Eps)
      << "the 20 side runs along X";
  TBoardOutlineObjectList Only;
  // Corners given in the opposite order must still turn about the same centre.
  Only.AddRectangleAsLines(10, 20, 0, 0, 90);
  Only.GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_NEAR((xl + xh) / 2, 5, Eps);
  EXPECT_NEAR((yl + yh) / 2, 10, Eps);
}

TEST(OutlineListContentsTest, ReversingShapesAndLoops)
{
  auto L = Square(0, 0, 10);
  const auto First = L->GetRecord(0);
  // The order of the elements and the ends of each are both reversed, which keeps the chain
  // connected. The old last line, (0, 10) to (0, 0), becomes the first and now starts at (0, 0).
  L->ReverseDirectionOfShape();
  EXPECT_NE(L->GetRecord(3), First);
  EXPECT_EQ(L->GetRecord(0)->X1, 0);
  EXPECT_EQ(L->GetRecord(0)->Y1, 0);
  EXPECT_EQ(L->GetRecord(0)->X2, 0);
  EXPECT_EQ(L->GetRecord(0)->Y2, 10);
  EXPECT_EQ(L->GetRecord(3)->X1, 10);
  EXPECT_EQ(L->GetRecord(3)->X2, 0);

  TBoardOutlineObjectList Two;
  Two.MoveObjectsFromList(*Square(0, 0, 10));
  auto Inner = Square(2, 2, 1);
  // Labelled before the move, because the reversal tells the loops apart by their labels.
  Inner->AssignLoopLabelForList(1);
  Two.MoveObjectsFromList(*Inner);
  // Each loop is reversed within itself and keeps its place: the outer one stays at 0 to 3, the
  // inner one at 4 to 7.
  Two.ReverseDirectionOfList();
  ASSERT_EQ(Two.Count(), 8);
  EXPECT_EQ(Two.GetRecord(0)->LoopLabel, 0);
  EXPECT_EQ(Two.GetRecord(0)->Y2, 10);
  EXPECT_EQ(Two.GetRecord(4)->LoopLabel, 1);
  EXPECT_EQ(Two.GetRecord(4)->X1, 2);
  EXPECT_EQ(Two.GetRecord(4)->Y1, 2);
  EXPECT_EQ(Two.GetRecord(4)->Y2, 3);
}
} // namespace
