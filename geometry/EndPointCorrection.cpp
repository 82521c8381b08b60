// Further end-point repairs: loop-wise joint correction, arc centres, arc runs, straight runs, pour points.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/MathUtils.h"
#include "geometry/GeometryNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Gradients of neighbouring lines closer than this make them one straight line.
constexpr double KSameGradientTolerance = 0.01;
// A line after an arc at most this fraction of the arc's radius long may be a stray stub.
constexpr double KStubLengthPerRadius = 0.2;
// Directions (degrees, in the frame where the arc ends at angle 0) of such a stub.
constexpr double KStubMinAngle = 95.0;
constexpr double KStubMaxAngle = 105.0;
// Bitmap outlines are smoothed in a frame scaled by this factor.
constexpr double KBitmapScale = 0.0001;
// In that frame: the greatest Y difference of a vertical step and the
// greatest length of the horizontal step after it.
constexpr double KBitmapStepRise = 10.0;
constexpr double KBitmapStepRun = 20.0;
// Coordinates differing by less than this count as the same in a step test.
constexpr double KAxisTolerance = 1e-9;

bool IsLine(const TOutlineObject& aObj)
{
  return aObj.Element == etLine;
}

bool IsArc(const TOutlineObject& aObj)
{
  return aObj.Element == etArc;
}

/// Index range [aFirst, aLast] of the contiguous loop that holds aIndex.
void LoopRange(const TBoardOutlineObjectList& aList, int aIndex, int& aFirst, int& aLast)
{
  const int32_t Label = aList.GetRecord(aIndex)->LoopLabel;
  aFirst = aIndex;
  while (aFirst > 0 && aList.GetRecord(aFirst - 1)->LoopLabel == Label)
    --aFirst;
  aLast = aIndex;
  while (aLast + 1 < aList.Count() && aList.GetRecord(aLast + 1)->LoopLabel == Label)
    ++aLast;
}

/// Joins arc i1's end and arc i2's start: at the point where their circles
/// touch (within aTol, from either side, also one inside the other), else at a
/// meeting point of the circles near the joint; circles that neither touch nor
/// meet get a note in the first arc's Comment.
void JoinArcsForCorrection(TBoardOutlineObjectList& aList, int i1, int i2, double aTol)
{
  TOutlineObject& a1 = *aList.GetRecord(i1);
  TOutlineObject& a2 = *aList.GetRecord(i2);
  const double dx = a2.xc - a1.xc;
  const double dy = a2.yc - a1.yc;
  const double d = std::hypot(dx, dy);
  if (d == 0.0)
  {
    // Arcs of one circle need no meeting point: the joint is on it.
    if (TBoardOutlineObjectList::SameValueWithin(a1.Rad, a2.Rad, aTol))
    {
      a2.X1 = a1.X2;
      a2.Y1 = a1.Y2;
      a2.CalculateArcAnglesUsingEndPoints();
      return;
    }
  }
  else
  {
    const bool TouchOutside = TBoardOutlineObjectList::SameValueWithin(d, a1.Rad + a2.Rad, aTol);
    const bool TouchInside =
        TBoardOutlineObjectList::SameValueWithin(d, std::fabs(a1.Rad - a2.Rad), aTol);
    if (TouchOutside || TouchInside)
    {
      // Both circles' points on the line of centres that face each other; the
      // touching point lies between them (on both when the touch is exact).
      double ux = dx / d;
      double uy = dy / d;
      if (TouchInside && a2.Rad > a1.Rad)
      {
        ux = -ux;
        uy = -uy;
      }
      const double s2 = TouchOutside ? -a2.Rad : a2.Rad;
      const double px =
          geometry_detail::RoundHalfEven((a1.xc + a1.Rad * ux + a2.xc + s2 * ux) / 2.0);
      const double py =
          geometry_detail::RoundHalfEven((a1.yc + a1.Rad * uy + a2.yc + s2 * uy) / 2.0);
      a1.X2 = px;
      a1.Y2 = py;
      a2.X1 = px;
      a2.Y1 = py;
      a1.CalculateArcAnglesUsingEndPoints();
      a2.CalculateArcAnglesUsingEndPoints();
      return;
    }
    const bool Meet = d < a1.Rad + a2.Rad && d > std::fabs(a1.Rad - a2.Rad);
    if (Meet)
    {
      aList.JointArcsAtIntersectionPointExt(i1, i2, aTol);
      return;
    }
  }
  a1.Comment = "Arcs do not intersect : " + FloatToStr(a1.xc) + "," + FloatToStr(a1.yc) + " | " +
               FloatToStr(a2.xc) + "," + FloatToStr(a2.yc);
}
} // namespace

bool TBoardOutlineObjectList::CorrectEndPoints(double tolerance)
{
  CountLoops();
  int First = 0;
  while (First < Count())
  {
    int Lo = 0, Hi = 0;
    LoopRange(*this, First, Lo, Hi);
    for (int i = Lo; i <= Hi && Hi > Lo; ++i)
    {
      const int j = (i == Hi) ? Lo : i + 1;
      if (!ElementEndMeetsStart(*this, i, j, tolerance))
        continue;
      TOutlineObject& e1 = *GetRecord(i);
      TOutlineObject& e2 = *GetRecord(j);
      if ((IsLine(e1) || IsArc(e1)) && IsLine(e2))
      {
        e2.X1 = e1.X2;
        e2.Y1 = e1.Y2;
      }
      else if (IsLine(e1) && IsArc(e2))
      {
        e1.X2 = e2.X1;
        e1.Y2 = e2.Y1;
      }
      else if (IsArc(e1) && IsArc(e2))
        JoinArcsForCorrection(*this, i, j, tolerance);
    }
    First = Hi + 1;
  }
  const std::string Name = ListName;
  const bool Result = MakeListWithTolerance(*this, 0.0, 0.0);
  ListName = Name;
  return Result;
}

bool TBoardOutlineObjectList::CorrectArcCentrePoint(int index, double tol)
{
  if (index < 0 || index >= Count() || !IsArc(*GetRecord(index)))
    return false;
  int Lo = 0, Hi = 0;
  LoopRange(*this, index, Lo, Hi);
  TOutlineObject& Arc = *GetRecord(index);
  const TOutlineObject& Next = *GetRecord(index == Hi ? Lo : index + 1);
  // Both candidate centres lie at the arc's radius from its start and from the next start.
  double ix1 = std::numeric_limits<double>::quiet_NaN();
  double iy1 = ix1, ix2 = ix1, iy2 = ix1;
  CircleCircleIntersection(Arc.X1, Arc.Y1, Arc.Rad, Next.X1, Next.Y1, Arc.Rad, ix1, iy1, ix2, iy2);
  for (const auto& [x, y] : {std::pair{ix1, iy1}, std::pair{ix2, iy2}})
    if (!std::isnan(x) && PointsMatchWithin(x, y, Arc.xc, Arc.yc, tol))
    {
      Arc.xc = x;
      Arc.yc = y;
      Arc.CalculateArcAnglesUsingEndPoints();
      return true;
    }
  return false;
}

void TBoardOutlineObjectList::CorrectArcCentrePoints(double tol)
{
  for (int i = 0; i < Count(); ++i)
    if (IsArc(*GetRecord(i)))
      CorrectArcCentrePoint(i, tol);
}

bool TBoardOutlineObjectList::ConsolidateArcsAndReCalcCenterPoints(double aTolerance)
{
  TBoardOutlineObjectList Work;
  Work.OwnsObjects = true;
  Work.AddFromList(*this);
  for (int i = 0; i < Work.Count(); ++i)
  {
    if (!IsArc(*Work.GetRecord(i)))
      continue;
    TOutlineObject& Arc = *Work.GetRecord(i);
    while (i + 1 < Work.Count() && IsArc(*Work.GetRecord(i + 1)))
    {
      Arc.X2 = Work.GetRecord(i + 1)->X2;
      Arc.Y2 = Work.GetRecord(i + 1)->Y2;
      Work.Delete(i + 1);
    }
  }
  const int n = Work.Count();
  for (int i = 0; i < n && n > 1; ++i)
  {
    TOutlineObject& Arc = *Work.GetRecord(i);
    if (!IsArc(Arc))
      continue;
    const TOutlineObject& Prev = *Work.GetRecord(i == 0 ? n - 1 : i - 1);
    const TOutlineObject& Next = *Work.GetRecord(i == n - 1 ? 0 : i + 1);
    Arc.X1 = Prev.X2;
    Arc.Y1 = Prev.Y2;
    Arc.X2 = Next.X1;
    Arc.Y2 = Next.Y1;
    Arc.CalculateArcAnglesUsingEndPointsWithTolerance(aTolerance);
  }
  TOutlineLists Shapes;
  if (!Work.CreateShapes(aTolerance, aTolerance, Shapes))
    return false;
  ClearList();
  for (const auto& Shape : Shapes)
    AddDataFromList(*Shape);
  return true;
}

void TBoardOutlineObjectList::JoinAdjacentLinesWithSameGradient()
{
  if (!ContainsLinesOnly())
    return;
  int i = 0;
  while (i + 1 < Count())
  {
    TOutlineObject& a = *GetRecord(i);
    const TOutlineObject& b = *GetRecord(i + 1);
    if (SameValueWithin(a.CalcGradient(), b.CalcGradient(), KSameGradientTolerance))
    {
      a.X2 = b.X2;
      a.Y2 = b.Y2;
      Delete(i + 1);
    }
    ++i;
  }
}

bool TBoardOutlineObjectList::ExtendTwoLinesToIntersectionPoint()
{
  if (Count() != 2 || !ContainsLinesOnly())
    return false;
  TOutlineObject& a = *GetRecord(0);
  TOutlineObject& b = *GetRecord(1);
  const double ax = a.X2 - a.X1, ay = a.Y2 - a.Y1;
  const double bx = b.X2 - b.X1, by = b.Y2 - b.Y1;
  const double Cross = ax * by - ay * bx;
  if (std::fabs(Cross) <= 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by) || Cross == 0.0)
    return false;
  const double t = ((b.X1 - a.X1) * by - (b.Y1 - a.Y1) * bx) / Cross;
  const double px = a.X1 + t * ax;
  const double py = a.Y1 + t * ay;
  // Each line is lengthened (or shortened) at the end nearer the crossing.
  for (TOutlineObject* Line : {&a, &b})
  {
    if (std::hypot(Line->X1 - px, Line->Y1 - py) < std::hypot(Line->X2 - px, Line->Y2 - py))
    {
      Line->X1 = px;
      Line->Y1 = py;
    }
    else
    {
      Line->X2 = px;
      Line->Y2 = py;
    }
  }
  return true;
}

int TBoardOutlineObjectList::CheckForGapsSimple(double aTol)
{
  const int n = Count();
  int Gaps = 0;
  for (int i = 0; i < n; ++i)
    if (!ElementEndMeetsStart(*this, i, i == n - 1 ? 0 : i + 1, aTol))
    {
      ++Gaps;
      GetRecord(i)->IsVia = true;
    }
  return Gaps;
}

bool TBoardOutlineObjectList::FixVedidiLineNextToArcProblem()
{
  int i = 0;
  while (i + 2 < Count())
  {
    TOutlineObject& Arc = *GetRecord(i);
    const TOutlineObject& Stub = *GetRecord(i + 1);
    if (IsArc(Arc) && IsLine(Stub) && IsLine(*GetRecord(i + 2)) &&
        Stub.CalcLineLength() <= KStubLengthPerRadius * Arc.Rad)
    {
      TOutlineObject Turned(Stub);
      Turned.RotateObject(Arc.xc, Arc.yc, -Arc.EndAngle);
      const double Direction = Turned.CalculateAngleOfLineExt(0.0);
      if (Direction > KStubMinAngle && Direction < KStubMaxAngle)
      {
        Arc.EndAngle = CalculateAngle(Stub.X2, Stub.Y2, Arc.xc, Arc.yc, 0.0);
        Arc.CalculateArcEndPointsUsingAngles();
        Delete(i + 1);
      }
    }
    ++i;
  }
  return false;
}

void TBoardOutlineObjectList::SeEdgesToLines()
{
  const int n = Count();
  if (n == 0)
    return;
  for (int i = 0; i + 1 < n; ++i)
  {
    GetRecord(i)->X2 = GetRecord(i + 1)->X1;
    GetRecord(i)->Y2 = GetRecord(i + 1)->Y1;
  }
  Delete(n - 1);
}

bool TBoardOutlineObjectList::PadsPourPointsToNormalList()
{
  // The point before an arc marker is the arc's own start and goes.
  std::vector<bool> Drop(static_cast<size_t>(Count()), false);
  for (int i = 1; i < Count(); ++i)
    if (IsArc(*GetRecord(i)))
      Drop[static_cast<size_t>(i - 1)] = true;
  for (int i = Count() - 1; i >= 0; --i)
    if (Drop[static_cast<size_t>(i)])
      Delete(i);
  const int n = Count();
  for (int i = 0; i + 1 < n; ++i)
  {
    TOutlineObject& Obj = *GetRecord(i);
    Obj.X2 = GetRecord(i + 1)->X1;
    Obj.Y2 = GetRecord(i + 1)->Y1;
    if (IsArc(Obj))
      Obj.CalculateArcAnglesUsingEndPoints();
  }
  if (n > 1)
  {
    const TOutlineObject& First = *GetRecord(0);
    const TOutlineObject& Last = *GetRecord(n - 1);
    if (Round(Last.X1) == Round(First.X1) && Round(Last.Y1) == Round(First.Y1))
      Delete(n - 1);
  }
  return false;
}

bool TBoardOutlineObjectList::SmoothBitMapShape()
{
  ApplyFactor(KBitmapScale);
  int i = 0;
  while (i + 1 < Count())
  {
    TOutlineObject& Up = *GetRecord(i);
    const TOutlineObject& Across = *GetRecord(i + 1);
    const bool VerticalStep = IsLine(Up) && std::fabs(Up.X2 - Up.X1) <= KAxisTolerance &&
                              std::fabs(Across.Y1 - Up.Y1) <= KBitmapStepRise;
    const bool HorizontalStep = IsLine(Across) && std::fabs(Across.Y2 - Across.Y1) <= KAxisTolerance &&
                                Across.CalcLineLength() <= KBitmapStepRun;
    if (VerticalStep && HorizontalStep)
    {
      // One diagonal replaces the staircase step.
      Up.X2 = Across.X2;
      Up.Y2 = Across.Y2;
      Delete(i + 1);
    }
    ++i;
  }
  ApplyFactor(1.0 / KBitmapScale);
  return false;
}
