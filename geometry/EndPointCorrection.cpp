// Further end-point repairs: loop-wise joint correction, arc centres, arc runs, straight runs, pour
// points.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"
#include "geometry/MathUtils.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{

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

/// Of the two centres of circles of aArc's radius through its start and
/// through aNext's start, the one within tol of aArc's centre becomes its
/// centre; false when neither is.
bool SnapArcCentre(TOutlineObject& aArc, const TOutlineObject& aNext, double tol)
{
  double ix1 = std::numeric_limits<double>::quiet_NaN();
  double iy1 = ix1, ix2 = ix1, iy2 = ix1;
  CircleCircleIntersection(aArc.X1, aArc.Y1, aArc.Rad, aNext.X1, aNext.Y1, aArc.Rad, ix1, iy1, ix2,
                           iy2);
  for (const auto& [x, y] : {std::pair{ix1, iy1}, std::pair{ix2, iy2}})
    if (!std::isnan(x) && TBoardOutlineObjectList::PointsMatchWithin(x, y, aArc.xc, aArc.yc, tol))
    {
      aArc.xc = x;
      aArc.yc = y;
      aArc.CalculateArcAnglesUsingEndPoints();
      return true;
    }
  return false;
}

/// Replaces aList's elements by aKept in one step (no shifting per removal).
void KeepOnly(TBoardOutlineObjectList& aList,
              const std::vector<TBoardOutlineObjectList::TElement>& aKept)
{
  aList.ClearList();
  for (const auto& Obj : aKept)
    aList.Add(Obj);
}

/// One pass over the elements as they are: every element looked at is kept,
/// and when aAbsorbsNext (All, k) has merged the element after it into it,
/// that element goes and the pass goes on after it, so a merged element is
/// not looked at again. The list is rebuilt once at the end.
template <class TAbsorbsNext>
void AbsorbInOnePass(TBoardOutlineObjectList& aList, TAbsorbsNext aAbsorbsNext)
{
  const std::vector<TBoardOutlineObjectList::TElement> All(aList.begin(), aList.end());
  std::vector<TBoardOutlineObjectList::TElement> Kept;
  Kept.reserve(All.size());
  for (size_t k = 0; k < All.size(); ++k)
  {
    Kept.push_back(All[k]);
    if (aAbsorbsNext(All, k))
      ++k;
  }
  KeepOnly(aList, Kept);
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
  return SnapArcCentre(*GetRecord(index), *GetRecord(index == Hi ? Lo : index + 1), tol);
}

void TBoardOutlineObjectList::CorrectArcCentrePoints(double tol)
{
  // One pass keeps the first index of the current loop, so that no arc has
  // to look for its loop's ends again.
  const int n = Count();
  int LoopFirst = 0;
  for (int i = 0; i < n; ++i)
  {
    const int32_t Label = GetRecord(i)->LoopLabel;
    if (i > 0 && GetRecord(i - 1)->LoopLabel != Label)
      LoopFirst = i;
    if (!IsArc(*GetRecord(i)))
      continue;
    const bool LoopGoesOn = i + 1 < n && GetRecord(i + 1)->LoopLabel == Label;
    SnapArcCentre(*GetRecord(i), *GetRecord(LoopGoesOn ? i + 1 : LoopFirst), tol);
  }
}

bool TBoardOutlineObjectList::ConsolidateArcsAndReCalcCenterPoints(double aTolerance)
{
  TBoardOutlineObjectList Work;
  Work.OwnsObjects = true;
  Work.AddFromList(*this);
  // An arc that follows a kept arc belongs to its run: the run's first arc
  // takes its end point and it goes.
  std::vector<TElement> Kept;
  Kept.reserve(static_cast<size_t>(Work.Count()));
  for (const auto& Obj : Work)
  {
    if (IsArc(*Obj) && !Kept.empty() && IsArc(*Kept.back()))
    {
      Kept.back()->X2 = Obj->X2;
      Kept.back()->Y2 = Obj->Y2;
    }
    else
      Kept.push_back(Obj);
  }
  KeepOnly(Work, Kept);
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
  AbsorbInOnePass(*this,
                  [](const std::vector<TElement>& All, size_t k)
                  {
                    if (k + 1 >= All.size() ||
                        !SameValueWithin(All[k]->CalcGradient(), All[k + 1]->CalcGradient(),
                                         cSameGradientToleranceRatio))
                      return false;
                    All[k]->X2 = All[k + 1]->X2;
                    All[k]->Y2 = All[k + 1]->Y2;
                    return true;
                  });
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
  if (std::fabs(Cross) <= cRelativeResolutionRatio * std::hypot(ax, ay) * std::hypot(bx, by) ||
      Cross == 0.0)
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
  // After a stub is removed, the line that followed it is looked at next.
  AbsorbInOnePass(*this,
                  [](const std::vector<TElement>& All, size_t k)
                  {
                    if (k + 2 >= All.size() || !IsArc(*All[k]) || !IsLine(*All[k + 1]) ||
                        !IsLine(*All[k + 2]) ||
                        All[k + 1]->CalcLineLength() > cStubLengthToRadiusRatio * All[k]->Rad)
                      return false;
                    TOutlineObject& Arc = *All[k];
                    const TOutlineObject& Stub = *All[k + 1];
                    TOutlineObject Turned(Stub);
                    Turned.RotateObject(Arc.xc, Arc.yc, -Arc.EndAngle);
                    const double Direction = Turned.CalculateAngleOfLineExt(0.0);
                    if (!(Direction > cStubMinAngleInDegrees && Direction < cStubMaxAngleInDegrees))
                      return false;
                    Arc.EndAngle = CalculateAngle(Stub.X2, Stub.Y2, Arc.xc, Arc.yc, 0.0);
                    Arc.CalculateArcEndPointsUsingAngles();
                    return true;
                  });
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
  std::vector<TElement> Kept;
  Kept.reserve(FItems.size());
  for (size_t i = 0; i < FItems.size(); ++i)
    if (!(i + 1 < FItems.size() && IsArc(*FItems[i + 1])))
      Kept.push_back(FItems[i]);
  KeepOnly(*this, Kept);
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
  ApplyFactor(cBitmapFrameScaleFactor);
  AbsorbInOnePass(*this,
                  [](const std::vector<TElement>& All, size_t k)
                  {
                    if (k + 1 >= All.size())
                      return false;
                    // The step measures in the scaled frame.
                    constexpr double Axis =
                        cBitmapStepAxisToleranceInHostUnits * cBitmapFrameScaleFactor;
                    constexpr double Rise = cBitmapStepRiseInHostUnits * cBitmapFrameScaleFactor;
                    constexpr double Run = cBitmapStepRunInHostUnits * cBitmapFrameScaleFactor;
                    TOutlineObject& Up = *All[k];
                    const TOutlineObject& Across = *All[k + 1];
                    const bool VerticalStep = IsLine(Up) && std::fabs(Up.X2 - Up.X1) <= Axis &&
                                              std::fabs(Across.Y1 - Up.Y1) <= Rise;
                    const bool HorizontalStep = IsLine(Across) &&
                                                std::fabs(Across.Y2 - Across.Y1) <= Axis &&
                                                Across.CalcLineLength() <= Run;
                    if (!VerticalStep || !HorizontalStep)
                      return false;
                    // One diagonal replaces the staircase step.
                    Up.X2 = Across.X2;
                    Up.Y2 = Across.Y2;
                    return true;
                  });
  ApplyFactor(1.0 / cBitmapFrameScaleFactor);
  return false;
}
