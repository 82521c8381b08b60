// Tests of outlines compared as shapes: the same loop read from another vertex, the other way
// round, split differently or drawn as one circle is the same shape; a loop moved, grown or with
// a notch is not.
#include "board3d/ShapeCover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace
{

/// Host units per mil.
constexpr double cMil = 10000;

/// A 1000 x 600 mil rectangle from (0, 0), its corners in the order given by aStart and aStep
/// (1 counter-clockwise, 3 clockwise), each side one line.
TBoardOutlineObjectList Rectangle(int aStart, int aStep, double aDx = 0)
{
  const double X[4] = {0, 1000, 1000, 0}, Y[4] = {0, 0, 600, 600};
  TBoardOutlineObjectList List;
  for (int k = 0; k < 4; ++k)
  {
    const int A = (aStart + k * aStep) % 4, B = (aStart + (k + 1) * aStep) % 4;
    List.AddLine((X[A] + aDx) * cMil, Y[A] * cMil, (X[B] + aDx) * cMil, Y[B] * cMil);
  }
  return List;
}

/// A circle of radius 500 mil round (1000, 1000) mil as four quarter arcs.
TBoardOutlineObjectList QuarterArcs(double aRadius = 500)
{
  TBoardOutlineObjectList List;
  for (int Quarter = 0; Quarter < 4; ++Quarter)
  {
    const double A1 = Quarter * 90, A2 = A1 + 90;
    const auto At = [&](double aDegrees, auto aFunction)
    { return (1000 + aRadius * aFunction(aDegrees * std::numbers::pi / 180)) * cMil; };
    List.AddArc(
        At(A1, [](double a) { return std::cos(a); }), At(A1, [](double a) { return std::sin(a); }),
        At(A2, [](double a) { return std::cos(a); }), At(A2, [](double a) { return std::sin(a); }),
        1000 * cMil, 1000 * cMil, aRadius * cMil, A1, A2);
  }
  return List;
}

/// A closed run of lines through the points (mil).
TBoardOutlineObjectList Lines(const std::vector<std::pair<double, double>>& aPoints)
{
  TBoardOutlineObjectList List;
  for (size_t i = 0; i < aPoints.size(); ++i)
  {
    const auto& [X1, Y1] = aPoints[i];
    const auto& [X2, Y2] = aPoints[(i + 1) % aPoints.size()];
    List.AddLine(X1 * cMil, Y1 * cMil, X2 * cMil, Y2 * cMil);
  }
  return List;
}

TEST(ShapeCoverTest, SameShapesReadAnotherWayAndShapesThatDiffer)
{
  TBoardOutlineObjectList Circle;
  Circle.AddCircle(1000 * cMil, 1000 * cMil, 500 * cMil);
  const TBoardOutlineObjectList Rect = Rectangle(0, 1), FromThird = Rectangle(2, 1),
                                Reversed = Rectangle(1, 3), Hair = Rectangle(0, 1, 0.01),
                                Moved = Rectangle(0, 1, 0.1), Arcs = QuarterArcs(),
                                Larger = QuarterArcs(500.1), None;
  // The bottom side split in two lines at x = 400.
  const TBoardOutlineObjectList Split = Lines({{0, 0}, {400, 0}, {1000, 0}, {1000, 600}, {0, 600}});
  // A 10 mil notch in the top side.
  const TBoardOutlineObjectList Notched = Lines(
      {{0, 0}, {1000, 0}, {1000, 600}, {600, 600}, {600, 590}, {500, 590}, {500, 600}, {0, 600}});
  struct TCase
  {
    const char* Name;
    const TBoardOutlineObjectList& A;
    const TBoardOutlineObjectList& B;
    bool Same;
  };
  const TCase Cases[] = {
      {"from another vertex", Rect, FromThird, true},
      {"the other way round", Rect, Reversed, true},
      {"a side split in two", Rect, Split, true},
      {"one circle for four arcs", Arcs, Circle, true},
      {"moved 0.01 mil", Rect, Hair, true},
      {"moved 0.1 mil", Rect, Moved, false},
      {"a notch", Rect, Notched, false},
      {"a larger circle", Arcs, Larger, false},
      {"a rectangle for a circle", Arcs, Rect, false},
      {"nothing", Rect, None, false},
  };
  for (const auto& Case : Cases)
  {
    EXPECT_EQ(SameShape(Case.A, Case.B, cSameShapeToleranceInHostUnits), Case.Same) << Case.Name;
    EXPECT_EQ(SameShape(Case.B, Case.A, cSameShapeToleranceInHostUnits), Case.Same)
        << Case.Name << ", turned about";
  }
}

/// An arc of radius 100 mil round (aXC, aYC) mil from the angle aFrom to aTo (degrees), its
/// ends on the circle; clockwise when aClockwise, as a chain that reached it from its end leaves
/// it.
std::shared_ptr<TOutlineObject> Arc(double aXC, double aYC, double aFrom, double aTo,
                                    bool aClockwise)
{
  const double R = 100, F = aFrom * std::numbers::pi / 180, T = aTo * std::numbers::pi / 180;
  return TOutlineObject::Create(etArc, (aXC + R * std::cos(F)) * cMil,
                                (aYC + R * std::sin(F)) * cMil, (aXC + R * std::cos(T)) * cMil,
                                (aYC + R * std::sin(T)) * cMil, aXC * cMil, aYC * cMil, R * cMil,
                                aFrom, aTo, aClockwise);
}

/// The 1000 x 600 mil rectangle from (0, 0) with its top right corner rounded (radius 100 mil):
/// convex round (900, 500), or concave round the corner (1000, 600). Drawn counter-clockwise,
/// or clockwise from the top side, whose first element is a line; the arc as the sketch gives it
/// (counter-clockwise, its ends exchanged where it runs the other way) or as the chain leaves it
/// (clockwise where it runs clockwise).
TBoardOutlineObjectList RoundedCorner(bool aConcave, bool aClockwise, bool aChained)
{
  TBoardOutlineObjectList List;
  const auto Line = [&](double aX1, double aY1, double aX2, double aY2)
  { List.AddLine(aX1 * cMil, aY1 * cMil, aX2 * cMil, aY2 * cMil); };
  // Along the shape counter-clockwise the convex arc turns left (0 to 90 degrees), the concave
  // one right (270 back to 180 degrees).
  const bool ArcClockwise = aConcave != aClockwise;
  double From = aConcave ? 270 : 0, To = aConcave ? 180 : 90;
  if (aClockwise)
    std::swap(From, To);
  if (!aChained && ArcClockwise)
    std::swap(From, To);
  const auto Corner =
      Arc(aConcave ? 1000 : 900, aConcave ? 600 : 500, From, To, aChained && ArcClockwise);
  if (!aClockwise)
  {
    Line(0, 0, 1000, 0);
    Line(1000, 0, 1000, 500);
    List.Add(Corner);
    Line(900, 600, 0, 600);
    Line(0, 600, 0, 0);
  }
  else
  {
    Line(0, 600, 900, 600);
    List.Add(Corner);
    Line(1000, 500, 1000, 0);
    Line(1000, 0, 0, 0);
    Line(0, 0, 0, 600);
  }
  return List;
}

TEST(ShapeCoverTest, ArcsAreTheCurvesTheyDrawWhicheverWayTheyRun)
{
  struct TCase
  {
    const char* Name;
    TBoardOutlineObjectList A, B;
    bool Same;
  };
  const TCase Cases[] = {
      {"a convex corner drawn clockwise, first a line", RoundedCorner(false, false, false),
       RoundedCorner(false, true, true), true},
      {"a concave corner drawn counter-clockwise", RoundedCorner(true, false, false),
       RoundedCorner(true, false, true), true},
      {"a concave corner drawn clockwise", RoundedCorner(true, false, false),
       RoundedCorner(true, true, true), true},
      {"a concave corner as the sketch gives it clockwise", RoundedCorner(true, true, false),
       RoundedCorner(true, false, true), true},
      {"a convex corner for a concave one", RoundedCorner(false, false, false),
       RoundedCorner(true, false, false), false},
      {"a concave corner for a convex one, chained", RoundedCorner(true, true, true),
       RoundedCorner(false, true, true), false},
  };
  for (const auto& Case : Cases)
  {
    EXPECT_EQ(SameShape(Case.A, Case.B, cSameShapeToleranceInHostUnits), Case.Same) << Case.Name;
    EXPECT_EQ(SameShape(Case.B, Case.A, cSameShapeToleranceInHostUnits), Case.Same)
        << Case.Name << ", turned about";
  }
  // A clockwise quarter arc covers its quarter of the circle, not the three others.
  TBoardOutlineObjectList Quarter;
  Quarter.Add(Arc(0, 0, 90, 0, true));
  const TShapeCover Cover(Quarter, cSameShapeToleranceInHostUnits);
  EXPECT_TRUE(
      Cover.CoversPoint(100 / std::numbers::sqrt2 * cMil, 100 / std::numbers::sqrt2 * cMil));
  EXPECT_FALSE(Cover.CoversPoint(-100 * cMil, 0));
  EXPECT_FALSE(Cover.CoversPoint(0, -100 * cMil));
}

TEST(ShapeCoverTest, APartOfAShapeIsCoveredAndOnlyThatPart)
{
  const TShapeCover Cover(Rectangle(0, 1), cSameShapeToleranceInHostUnits);
  TBoardOutlineObjectList Side, Across;
  Side.AddLine(200 * cMil, 600 * cMil, 700 * cMil, 600 * cMil);
  Across.AddLine(200 * cMil, 0, 200 * cMil, 600 * cMil);
  EXPECT_TRUE(Cover.CoversAll(Side));
  EXPECT_FALSE(Cover.CoversAll(Across));
  EXPECT_TRUE(Cover.CoversPoint(1000 * cMil, 300 * cMil));
  EXPECT_FALSE(Cover.CoversPoint(500 * cMil, 300 * cMil));
}

} // namespace
