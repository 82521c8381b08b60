// Shape recognition: circles, rectangles, squares, slots and rounded rectangles from one closed
// shape.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <vector>

namespace
{

// Line counts at which the start-point average and chord-length circle tests apply.
constexpr int cMinCircleLinesByAverage = 12;
// Both limits include 12 itself, so a list of exactly twelve elements passes the count check of
// either test.
constexpr int cMaxCircleLinesByLength = 12;
constexpr int cCircleMadeFromLinesCount = 12;

// The result lies between -90 and 90 degrees, so a line and its reverse share one angle; a
// gradient of 1 gives 45.
double ArcTanDegrees(double aGradient)
{
  return std::atan(aGradient) * 180.0 / std::numbers::pi;
}

bool FourLines(const TBoardOutlineObjectList& aList)
{
  return aList.Count() == 4 && aList.ContainsLinesOnly();
}

/// Every arc of aLoop lies on the first arc's circle.
bool ArcsShareFirstCircle(const TBoardOutlineObjectList& aLoop)
{
  // Needs a non-empty loop. The caller's loops each come into being by adding an element, so they
  // have a first one.
  const TOutlineObject& First = *aLoop.First();
  // The tolerance grows with the radius, so large and small circles are judged alike; fabs keeps
  // it from going negative.
  const double Tol = std::fabs(First.Rad) * cSameCircleToleranceRatio;
  for (const auto& Arc : aLoop)
    if (std::fabs(Arc->xc - First.xc) > Tol || std::fabs(Arc->yc - First.yc) > Tol ||
        std::fabs(Arc->Rad - First.Rad) > Tol)
      return false;
  return true;
}
} // namespace

bool TBoardOutlineObjectList::CircleTest() const
{
  if (Count() == 1)
    return GetRecord(0)->Element == etCircle;
  // The four-arc case goes by count and element type alone; centres and radii are compared in
  // ArcsShareFirstCircle.
  return Count() == 4 && ContainsArcsOnly();
}

// Replaces each loop whose arcs share one circle with a single circle element and copies the other
// loops over as they are. True means at least one circle was made.
bool TBoardOutlineObjectList::ConvertMultiArcShapesToCircles()
{
  if (IsEmpty())
    return false;
  CountLoops();
  // Loops are gathered by label over the whole list, so that no element is
  // dropped even when labels are not in ascending order.
  std::map<int32_t, TBoardOutlineObjectList> Loops;
  // The map runs in ascending label order while elements keep their order within a loop, so labels
  // 1, 0, 1 come out as 0, 1, 1.
  for (const auto& Obj : *this)
    Loops[Obj->LoopLabel].Add(Obj);
  TBoardOutlineObjectList Result;
  bool Made = false;
  for (auto& [Label, Loop] : Loops)
  {
    if (Loop.ContainsArcsOnly() && ArcsShareFirstCircle(Loop))
    {
      const TOutlineObject& First = *Loop.First();
      // Centre and radius are those of the first arc, not an average; deviations of the other arcs
      // within the tolerance are dropped.
      auto Circle = TOutlineObject::Create(etCircle, 0, 0, 0, 0, First.xc, First.yc, First.Rad, 0,
                                           360, false);
      Circle->WidthOrHeight = First.WidthOrHeight;
      Circle->KeepoutType = First.KeepoutType;
      Circle->LoopLabel = Label;
      Circle->IsMountingHole = false;
      Circle->CalculateCircleData();
      Result.Add(Circle);
      Made = true;
    }
    else
      for (const auto& Obj : Loop)
        Result.Add(Obj);
  }
  // The list is refilled even when no circle was made, so its elements may be regrouped by label
  // although the result is false.
  ClearList();
  MoveObjectsFromList(Result);
  return Made;
}

// Looks for two pairs of equal gradients. DoSidesZeroAndTwo tells the caller which sides are
// paired and is left untouched when the result is false.
bool TBoardOutlineObjectList::IsRect(double tol, bool& DoSidesZeroAndTwo) const
{
  if (!FourLines(*this))
    return false;
  const double g0 = CalcGradientOfLine(0);
  const double g1 = CalcGradientOfLine(1);
  const double g2 = CalcGradientOfLine(2);
  const double g3 = CalcGradientOfLine(3);
  if (SameValueWithin(g0, g2, tol) && SameValueWithin(g1, g3, tol))
  {
    DoSidesZeroAndTwo = true;
    return true;
  }
  // Covers lists that hold the sides as opposite pairs, 0 with 1 and 2 with 3, instead of in order
  // around the shape.
  if (SameValueWithin(g0, g1, tol) && SameValueWithin(g2, g3, tol))
  {
    DoSidesZeroAndTwo = false;
    return true;
  }
  return false;
}

bool TBoardOutlineObjectList::IsRectExt(double aTolerance) const
{
  if (!FourLines(*this))
    return false;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  // The bisectors of two adjacent sides of a rectangle cross at its centre, so both pairs must
  // give the same point. For corners (0,0), (4,0), (4,2), (0,2) each pair gives (2,1).
  return CalcInterSectionOfBiSectors(0, 1, x1, y1) && CalcInterSectionOfBiSectors(2, 3, x2, y2) &&
         PointsMatchWithin(x1, y1, x2, y2, aTolerance);
}

void TBoardOutlineObjectList::CalcRectangleDetails(bool DoSidesZeroAndTwo, double& xc, double& yc,
                                                   double& Length1, double& Length2,
                                                   double& angle) const
{
  // Picks a side that is not parallel to side 0: side 1 when 0 and 2 are the parallel pair, side 2
  // when 0 and 1 are. Parallel sides would have no single bisector crossing for the centre.
  const int Side = DoSidesZeroAndTwo ? 1 : 2;
  Length1 = CalcLengthOfLine(0);
  Length2 = CalcLengthOfLine(Side);
  angle = ArcTanDegrees(CalcGradientOfLine(0));
  GetIntersectionOfLineBiSectorsByIndex(0, Side, xc, yc);
}

bool TBoardOutlineObjectList::RectangleTest(double tol, double& xc, double& yc, double& Length1,
                                            double& Length2, double& angle) const
{
  bool DoSidesZeroAndTwo = false;
  if (!IsRect(tol, DoSidesZeroAndTwo))
    return false;
  // Reached only after IsRect has set the flag; on failure the caller's outputs stay as they were.
  CalcRectangleDetails(DoSidesZeroAndTwo, xc, yc, Length1, Length2, angle);
  return true;
}

bool TBoardOutlineObjectList::SquareTest(double tol, double& xc, double& yc, double& Size,
                                         double& angle) const
{
  if (!FourLines(*this))
    return false;
  // Each side is compared with side 0, not with its neighbour, so small differences cannot add up
  // around the shape.
  const double L0 = CalcLengthOfLine(0);
  for (int i = 1; i < 4; ++i)
    if (!SameValueWithin(CalcLengthOfLine(i), L0, tol))
      return false;
  bool DoSidesZeroAndTwo = false;
  if (!IsRect(tol, DoSidesZeroAndTwo))
    return false;
  double Length1 = 0.0, Length2 = 0.0;
  CalcRectangleDetails(DoSidesZeroAndTwo, xc, yc, Length1, Length2, angle);
  Size = L0;
  return true;
}

bool TBoardOutlineObjectList::SlottedHoleTest(int tol, double& xc, double& yc, double& HoleSize,
                                              double& holelength, double& angle)
{
  // LineCount and ArcCount are members read just below, so the count is refreshed first; this is
  // also why the method is not const.
  CountElements();
  if (LineCount != 2 || ArcCount != 2)
    return false;
  std::vector<int> Lines;
  std::vector<int> Arcs;
  for (int i = 0; i < Count(); ++i)
  {
    if (GetRecord(i)->Element == etLine)
      Lines.push_back(i);
    else if (GetRecord(i)->Element == etArc)
      Arcs.push_back(i);
  }
  const double g1 = CalcGradientOfLine(Lines[0]);
  const double g2 = CalcGradientOfLine(Lines[1]);
  const double L1 = CalcLengthOfLine(Lines[0]);
  const double L2 = CalcLengthOfLine(Lines[1]);
  const TOutlineObject& C1 = *GetRecord(Arcs[0]);
  const TOutlineObject& C2 = *GetRecord(Arcs[1]);
  // Set before the comparisons, so HoleSize changes even when the test then fails.
  HoleSize = 2.0 * C1.Rad;
  // The one whole-number tolerance serves for both the gradients and the lengths.
  if (!SameValueWithin(g1, g2, tol) || !SameValueWithin(L1, L2, tol))
    return false;
  xc = (C1.xc + C2.xc) / 2.0;
  yc = (C1.yc + C2.yc) / 2.0;
  angle = ArcTanDegrees(g1);
  // The straight part runs between the arc centres, and each end adds one radius: lines of 10 with
  // radius 2 give a hole size of 4 and a length of 14.
  holelength = L1 + HoleSize;
  return true;
}

bool TBoardOutlineObjectList::RoundedRectangleTest(int tol, double& xc, double& yc, double& Xsize,
                                                   double& Ysize, double& angle, double& CornerRad)
{
  CountElements();
  if (LineCount != 4 || ArcCount != 4)
    return false;
  // Holds the list positions of the lines only, so S[0] and S[2] are opposite sides whatever arcs
  // lie between them.
  std::vector<int> S;
  int FirstArc = -1;
  for (int i = 0; i < Count(); ++i)
  {
    if (GetRecord(i)->Element == etLine)
      S.push_back(i);
    else if (GetRecord(i)->Element == etArc && FirstArc < 0)
      FirstArc = i;
  }
  // Taken from the first arc in the list and written before the side checks, so it is set even
  // when they fail.
  CornerRad = GetRecord(FirstArc)->Rad;
  double g[4];
  double L[4];
  for (int k = 0; k < 4; ++k)
  {
    g[k] = CalcGradientOfLine(S[static_cast<size_t>(k)]);
    L[k] = CalcLengthOfLine(S[static_cast<size_t>(k)]);
  }
  if (!SameValueWithin(g[0], g[2], tol) || !SameValueWithin(L[0], L[2], tol) ||
      !SameValueWithin(g[1], g[3], tol) || !SameValueWithin(L[1], L[3], tol))
    return false;
  // Xsize runs along whichever of the first two sides has a non-negative gradient.
  if (g[0] >= 0.0)
  {
    // A straight side stops where the corner arcs begin, so a radius is added at both ends: a side
    // of 6 with radius 1 gives 8.
    Xsize = 2.0 * CornerRad + L[0];
    Ysize = 2.0 * CornerRad + L[1];
    angle = ArcTanDegrees(g[0]);
  }
  else
  {
    // The sides swap roles here: with gradients -1 and 1, Xsize comes from the second side and the
    // angle is 45, not -45.
    Xsize = 2.0 * CornerRad + L[1];
    Ysize = 2.0 * CornerRad + L[0];
    angle = ArcTanDegrees(g[1]);
  }
  double mx0 = 0.0, my0 = 0.0, mx2 = 0.0, my2 = 0.0;
  GetRecord(S[0])->CalcCenterPointOfLine(mx0, my0);
  GetRecord(S[2])->CalcCenterPointOfLine(mx2, my2);
  // The midpoint between the middles of two opposite sides is the centre, without using the arcs.
  xc = (mx0 + mx2) / 2.0;
  yc = (my0 + my2) / 2.0;
  return true;
}

void TBoardOutlineObjectList::CalcCentroidByAverage(double& xc, double& yc) const
{
  // Leaves the outputs untouched for an empty list and avoids dividing by zero below.
  if (IsEmpty())
    return;
  double sx = 0.0;
  double sy = 0.0;
  for (const auto& Obj : *this)
  {
    sx += Obj->X1;
    sy += Obj->Y1;
  }
  // Only start points are summed, so in a closed chain each vertex counts once. This is the vertex
  // average, not the centre of area.
  xc = sx / Count();
  yc = sy / Count();
}

bool TBoardOutlineObjectList::IsCircleTestUsingStartPointAverage(double aTol) const
{
  if (Count() < cMinCircleLinesByAverage)
    return false;
  // The bisector routine leaves its outputs alone for parallel bisectors:
  // such a shape has no centre and is not a circle.
  double xi = std::numeric_limits<double>::quiet_NaN();
  double yi = std::numeric_limits<double>::quiet_NaN();
  GetIntersectionOfLineBiSectorsByIndex(0, 1, xi, yi);
  if (std::isnan(xi) || std::isnan(yi))
    return false;
  double ax = 0.0, ay = 0.0;
  CalcCentroidByAverage(ax, ay);
  // For vertices spread evenly on a circle, the bisector crossing of the first two lines and the
  // vertex average are the same point.
  return PointsMatchWithin(xi, yi, ax, ay, aTol);
}

bool TBoardOutlineObjectList::LinesToCircle()
{
  if (IsEmpty())
    return false;
  double x = 0.0, y = 0.0;
  if (!CalcInterSectionOfBiSectors(0, 1, x, y))
    return false;
  const TOutlineObject& First = *GetRecord(0);
  const double r = std::hypot(First.X1 - x, First.Y1 - y);
  // Written as a negation so that a NaN radius is refused along with zero.
  if (!(r > 0.0))
    return false;
  // First refers to an element of this list, so the radius must be worked out before the list is
  // cleared.
  ClearList();
  AddCircle(x, y, r);
  return true;
}

bool TBoardOutlineObjectList::IsCircleTestUsingLength(double aTolerance)
{
  const int n = Count();
  if (n == 0 || n > cMaxCircleLinesByLength)
    return false;
  double Sum = 0.0;
  for (const auto& Obj : *this)
  {
    // The length is stored in the element itself, overwriting its WidthOrHeight even when the test
    // then fails.
    Obj->WidthOrHeight = Obj->CalcLineLength();
    Sum += Obj->WidthOrHeight;
  }
  const double Average = Sum / n;
  // Every length is held against the mean: 10, 10 and 13 average 11, so a tolerance of 1.5 refuses
  // the 13.
  for (const auto& Obj : *this)
    if (!SameValueWithin(Obj->WidthOrHeight, Average, aTolerance))
      return false;
  return true;
}

bool TBoardOutlineObjectList::IsCircleMadeFromLines(double aTolerance) const
{
  if (Count() != cCircleMadeFromLinesCount || !ContainsLinesOnly())
    return false;
  double x0 = 0.0, y0 = 0.0;
  if (!CalcInterSectionOfBiSectors(0, 1, x0, y0))
    return false;
  // Takes the remaining lines as pairs 2-3 to 10-11 and holds each crossing against that of pair
  // 0-1, so errors do not build up from pair to pair.
  for (int k = 2; k + 1 < cCircleMadeFromLinesCount; k += 2)
  {
    double x = 0.0, y = 0.0;
    if (!CalcInterSectionOfBiSectors(k, k + 1, x, y) ||
        !PointsMatchWithin(x, y, x0, y0, aTolerance))
      return false;
  }
  return true;
}

bool TBoardOutlineObjectList::ListHasSlots() const
{
  for (const auto& Obj : *this)
    if (Obj->Element == etSlot)
      return true;
  return false;
}
