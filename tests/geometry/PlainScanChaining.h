// Plain-scan reference of chaining: the chain step and its joint rules stated on their own,
// rescanning the pool from its start after every accepted element.
#pragma once

#include "geometry/GeometryNumbers.h"
#include "geometry/PcbObjectList.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

// The chaining operations as a straightforward quadratic rescan, erasing
// accepted elements from a vector. The point tests, the kinds table and the
// gap closing at a joint are written out here from the rules, apart from the
// library's chaining code, so that a fault in that code shows as a
// difference. Only element and line-measure operations of their own
// (SwapPoints, CalculateAngle, JointArcsAtIntersectionPointExt) are called.
// The indexed operations must give exactly the same results; tests and
// benchmarks compare against these.
namespace PlainScan
{
using TElement = TBoardOutlineObjectList::TElement;

// ---- The kinds table

inline bool Chainable(TElementType k, bool aShapesFamily)
{
  switch (k)
  {
  case etLine:
  case etArc:
  case etRoundedRectangle:
  case etChampheredRectangle:
    return true;
  case etText:
    return !aShapesFamily;
  case etCylinder:
  case etSphere:
    return aShapesFamily;
  default:
    return false;
  }
}

// ---- Point tests

/// Both coordinates within tol: a square window. NaN matches nothing.
inline bool PointsMatch(double x1, double y1, double x2, double y2, double tol)
{
  return std::fabs(x1 - x2) <= tol && std::fabs(y1 - y2) <= tol;
}

/// |a - b| <= tol; at tol 0 the relative resolution of the smaller value, at
/// least the resolution itself.
inline bool SameValue(double a, double b, double tol)
{
  if (tol == 0.0)
    tol = std::max(std::min(std::fabs(a), std::fabs(b)) * cRelativeResolutionRatio,
                   cRelativeResolutionRatio);
  return std::fabs(a - b) <= tol;
}

inline bool SamePoint(double x1, double y1, double x2, double y2, double tol)
{
  return SameValue(x1, x2, tol) && SameValue(y1, y2, tol);
}

// ---- Gap closing at a joint: E's end and N's start are made to meet

/// After a repair the joint counts as closed when its ends lie this close.
constexpr double cRepairedJoint = 10.0;

/// Two arcs whose ends lie within T: moved onto the point where their circles meet.
inline bool JoinArcs(TBoardOutlineObjectList& Pair, double T)
{
  TOutlineObject& A = *Pair.GetRecord(0);
  TOutlineObject& B = *Pair.GetRecord(1);
  const double d = std::hypot(B.xc - A.xc, B.yc - A.yc);
  if (A.Rad + B.Rad < d)
  {
    A.Comment = "Arcs do not intersect : " + FloatToStr(A.xc) + "," + FloatToStr(A.yc) + " | " +
                FloatToStr(B.xc) + "," + FloatToStr(B.yc);
    return false;
  }
  if (SameValue(d, A.Rad + B.Rad, T))
  {
    // Touching circles: the point on B's circle towards A's centre, rounded half to even.
    const double a =
        TOutlineObject::CalculateAngle(A.xc, A.yc, B.xc, B.yc, 0.0) * std::numbers::pi / 180.0;
    const double px = std::nearbyint(B.xc + B.Rad * std::cos(a));
    const double py = std::nearbyint(B.yc + B.Rad * std::sin(a));
    if (PointsMatch(A.X2, A.Y2, px, py, T))
    {
      A.X2 = B.X1 = px;
      A.Y2 = B.Y1 = py;
    }
    return true;
  }
  Pair.JointArcsAtIntersectionPointExt(0, 1, T);
  return true;
}

/// Closes the gap between E's end and N's start; false when it cannot.
inline bool CloseGap(const TElement& N, const TElement& E, double T)
{
  if (SamePoint(N->X1, N->Y1, E->X2, E->Y2, 0.0))
    return true;
  TBoardOutlineObjectList Pair;
  Pair.Add(E);
  Pair.Add(N);
  if (PointsMatch(E->X2, E->Y2, N->X1, N->Y1, 0.0))
    return true;
  const bool ArcE = E->Element == etArc;
  const bool ArcN = N->Element == etArc;
  const bool LineE = E->Element == etLine;
  const bool LineN = N->Element == etLine;
  bool Done = false;
  if (PointsMatch(E->X2, E->Y2, N->X1, N->Y1, T))
  {
    if ((LineE || ArcE) && LineN)
    {
      N->X1 = E->X2; // the line gives way
      N->Y1 = E->Y2;
      Done = true;
    }
    else if (LineE && ArcN)
    {
      E->X2 = N->X1;
      E->Y2 = N->Y1;
      Done = true;
    }
    else if (ArcE && ArcN)
      Done = JoinArcs(Pair, T);
  }
  else if (ArcE && ArcN)
    Done = Pair.JointArcsAtIntersectionPointExt(0, 1, T);
  return Done && PointsMatch(E->X2, E->Y2, N->X1, N->Y1, cRepairedJoint);
}

// ---- The chain step

/// N joins the chain after E when its start, or else its end (N is then
/// reversed), matches E's end; with gap closing the gap must close too.
/// Closed: N's far end meets the chain's start S within C.
inline bool Joins(const TElement& N, const TElement& E, double Sx, double Sy, bool aGapClosing,
                  double T, double C, bool& Closed)
{
  Closed = false;
  const auto Match = [&](double x, double y)
  { return aGapClosing ? SamePoint(x, y, E->X2, E->Y2, T) : PointsMatch(x, y, E->X2, E->Y2, T); };
  if (!Match(N->X1, N->Y1))
  {
    if (!Match(N->X2, N->Y2))
      return false;
    N->SwapPoints(); // stays reversed in the pool should the gap not close
  }
  if (aGapClosing && !CloseGap(N, E, T))
    return false;
  // The closing joint is only tested, never repaired.
  Closed = aGapClosing ? SamePoint(N->X2, N->Y2, Sx, Sy, C) : PointsMatch(N->X2, N->Y2, Sx, Sy, C);
  return true;
}

inline bool GrowChain(std::vector<TElement>& Pool, bool aShapesFamily, bool aGapClosing, double T,
                      double C, TBoardOutlineObjectList& Chain)
{
  TElement E = Pool.front();
  Pool.erase(Pool.begin());
  Chain.Add(E);
  const double Sx = E->X1;
  const double Sy = E->Y1;
  if (!Chainable(E->Element, aShapesFamily))
    return true;
  for (;;)
  {
    bool Accepted = false;
    bool Closed = false;
    for (size_t i = 0; i < Pool.size(); ++i)
    {
      const TElement N = Pool[i];
      if (!Chainable(N->Element, aShapesFamily))
        continue;
      if (Joins(N, E, Sx, Sy, aGapClosing, T, C, Closed))
      {
        Pool.erase(Pool.begin() + static_cast<std::ptrdiff_t>(i));
        Chain.Add(N);
        E = N;
        Accepted = true;
        break;
      }
    }
    if (!Accepted)
      return false;
    if (Closed)
      return true;
  }
}

inline std::vector<TElement> CopiesOf(const TBoardOutlineObjectList& aList)
{
  TBoardOutlineObjectList Scratch;
  Scratch.AddFromList(aList);
  return {Scratch.begin(), Scratch.end()};
}

inline bool CreateShapes(const TBoardOutlineObjectList& Self, double T, double C,
                         TOutlineLists& Lists)
{
  std::vector<TElement> Pool = CopiesOf(Self);
  while (!Pool.empty())
  {
    auto Shape = std::make_shared<TBoardOutlineObjectList>();
    Shape->AddListProperties(Self);
    if (!GrowChain(Pool, true, false, T, C, *Shape))
      return false;
    Lists.Add(Shape);
  }
  return !Lists.IsEmpty();
}

inline bool CreateShapesWithErrorList(const TBoardOutlineObjectList& Self, double T,
                                      TOutlineLists& Lists)
{
  if (Self.IsEmpty())
    return false;
  std::vector<TElement> Pool = CopiesOf(Self);
  bool LastClosed = true;
  std::shared_ptr<TBoardOutlineObjectList> Last;
  while (!Pool.empty())
  {
    Last = std::make_shared<TBoardOutlineObjectList>();
    Last->AddListProperties(Self);
    LastClosed = GrowChain(Pool, true, true, T, T, *Last);
    if (LastClosed)
    {
      Last->Closed = true;
      Lists.Add(Last);
    }
  }
  const bool Result = !Lists.IsEmpty();
  if (!LastClosed && !Lists.IsEmpty() && Last->Count() >= 1)
  {
    Last->ListName = "GapErrors";
    Lists.Add(Last);
  }
  return Result;
}

/// CreateLoops of Self over theList, with the put-back order taken word for
/// word: the open chain inserted at the front, then each loop list from the
/// last to the first.
inline bool CreateLoops(TBoardOutlineObjectList& Self, TBoardOutlineObjectList& theList, double T,
                        double C, TOutlineLists& Temp_List)
{
  std::vector<TElement> Pool(theList.begin(), theList.end());
  theList.Clear();
  std::vector<std::shared_ptr<TBoardOutlineObjectList>> Made;
  while (!Pool.empty())
  {
    auto Loop = std::make_shared<TBoardOutlineObjectList>();
    if (!GrowChain(Pool, false, false, T, C, *Loop))
    {
      for (const auto& e : Pool)
        theList.Add(e);
      for (int j = Loop->Count() - 1; j >= 0; --j)
        Self.Insert(0, Loop->GetRecord(j));
      for (auto k = Made.rbegin(); k != Made.rend(); ++k)
      {
        for (int j = (*k)->Count() - 1; j >= 0; --j)
          Self.Insert(0, (*k)->GetRecord(j));
        (*k)->Clear();
      }
      return false;
    }
    Temp_List.Add(Loop);
    Made.push_back(Loop);
  }
  return !Temp_List.IsEmpty();
}
} // namespace PlainScan
