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
