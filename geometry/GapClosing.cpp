// Closing the gaps at the joints of chained outline elements.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <numbers>

namespace
{
// After a joint was repaired, its two ends must lie within this many units
// of each other (square window) for the joint to count as closed.
constexpr double KJointClosedTolerance = 10.0;

using TElement = TBoardOutlineObjectList::TElement;

/// Two arcs whose ends lie within aTolerance: move both ends onto the point
/// where their circles meet. False when the circles are too far apart (noted
/// in the first arc's comment).
bool JoinTwoArcs(int i1, int i2, double aTolerance, TBoardOutlineObjectList& aList)
{
  TOutlineObject& a1 = *aList.GetRecord(i1);
  TOutlineObject& a2 = *aList.GetRecord(i2);
  const double d = std::hypot(a2.xc - a1.xc, a2.yc - a1.yc);
  if (a1.Rad + a2.Rad < d)
  {
    a1.Comment = "Arcs do not intersect : " + FloatToStr(a1.xc) + "," + FloatToStr(a1.yc) +
                 " | " + FloatToStr(a2.xc) + "," + FloatToStr(a2.yc);
    return false;
  }
  if (TBoardOutlineObjectList::SameValueWithin(d, a1.Rad + a2.Rad, aTolerance))
  {
    // The circles touch: the only common point lies on the line of centres.
    const double a = TBoardOutlineObjectList::CalculateAngle(a1.xc, a1.yc, a2.xc, a2.yc, 0.0) *
                     std::numbers::pi / 180.0;
    const double px = geometry_detail::RoundHalfEven(a2.xc + a2.Rad * std::cos(a));
    const double py = geometry_detail::RoundHalfEven(a2.yc + a2.Rad * std::sin(a));
    if (TBoardOutlineObjectList::PointsMatchWithin(a1.X2, a1.Y2, px, py, aTolerance))
    {
      a1.X2 = px;
      a1.Y2 = py;
      a2.X1 = px;
      a2.Y1 = py;
    }
    return true;
  }
  aList.JointArcsAtIntersectionPointExt(i1, i2, aTolerance);
  return true;
}

/// The joint of e1's end with e2's start when they are not two arcs: within aTolerance a line
/// gives way to its neighbour. False for a gap beyond the tolerance or another pair of kinds.
bool JoinEndToStart(TOutlineObject& e1, TOutlineObject& e2, double aTolerance)
{
  if (!TBoardOutlineObjectList::PointsMatchWithin(e1.X2, e1.Y2, e2.X1, e2.Y1, aTolerance))
    return false;
  const bool Line1 = e1.Element == etLine;
  const bool Line2 = e2.Element == etLine;
  if ((Line1 || e1.Element == etArc) && Line2)
  {
    e2.X1 = e1.X2;
    e2.Y1 = e1.Y2;
    return true;
  }
  if (Line1 && e2.Element == etArc)
  {
    e1.X2 = e2.X1;
    e1.Y2 = e2.Y1;
    return true;
  }
  return false;
}

bool JointClosed(const TOutlineObject& e1, const TOutlineObject& e2)
{
  return TBoardOutlineObjectList::PointsMatchWithin(e1.X2, e1.Y2, e2.X1, e2.Y1, KJointClosedTolerance);
}
} // namespace

bool TBoardOutlineObjectList::CloseGapBetweenAdjacentElements(int i1, int i2, double aTolerance,
                                                              TBoardOutlineObjectList& aList)
{
  if (i1 < 0 || i2 < 0 || i1 >= aList.Count() || i2 >= aList.Count())
    return false;
  if (ElementEndMeetsStart(aList, i1, i2, 0.0))
    return true;
  TOutlineObject& e1 = *aList.GetRecord(i1);
  TOutlineObject& e2 = *aList.GetRecord(i2);
  if (e1.Element != etArc || e2.Element != etArc)
    return JoinEndToStart(e1, e2, aTolerance) && JointClosed(e1, e2);
  // Two arcs meet where their circles do.
  const bool Done = ElementEndMeetsStart(aList, i1, i2, aTolerance)
                        ? JoinTwoArcs(i1, i2, aTolerance, aList)
                        : aList.JointArcsAtIntersectionPointExt(i1, i2, aTolerance);
  return Done && JointClosed(e1, e2);
}

bool TBoardOutlineObjectList::CloseGapBetweenElements(const TElement& aNextRec,
                                                      const TElement& aRec, double aTolerance)
{
  if (SamePointWithin(aNextRec->X1, aNextRec->Y1, aRec->X2, aRec->Y2, 0.0))
    return true;
  // Only two arcs need a list to be joined in; every other pair is joined in place, which keeps
  // chaining a large layer free of a list per joint.
  if (aRec->Element != etArc || aNextRec->Element != etArc)
    return PointsMatchWithin(aRec->X2, aRec->Y2, aNextRec->X1, aNextRec->Y1, 0.0) ||
           (JoinEndToStart(*aRec, *aNextRec, aTolerance) && JointClosed(*aRec, *aNextRec));
  TBoardOutlineObjectList Scratch;
  Scratch.Add(aRec);
  Scratch.Add(aNextRec);
  return CloseGapBetweenAdjacentElements(0, 1, aTolerance, Scratch);
}

void TBoardOutlineObjectList::CloseGapsForShape()
{
  if (Count() < 2)
    return;
  for (int i = 0; i + 1 < Count(); ++i)
  {
    FItems[static_cast<size_t>(i) + 1]->X1 = FItems[static_cast<size_t>(i)]->X2;
    FItems[static_cast<size_t>(i) + 1]->Y1 = FItems[static_cast<size_t>(i)]->Y2;
  }
  FItems.front()->X1 = FItems.back()->X2;
  FItems.front()->Y1 = FItems.back()->Y2;
}

bool TBoardOutlineObjectList::CloseGapsSimple(double aTolerance)
{
  if (!IsEmpty() && FItems.front()->Element == etText)
    return true;
  TOutlineLists Shapes(true);
  if (!CreateShapes(aTolerance, aTolerance, Shapes))
    return false;
  for (const auto& Shape : Shapes)
    Shape->CloseGapsForShape();
  ClearList();
  for (const auto& Shape : Shapes)
    AddDataFromList(*Shape);
  return MakeListWithTolerance(*this, aTolerance, aTolerance);
}
