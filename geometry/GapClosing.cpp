// Closing the gaps at the joints of chained outline elements.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <numbers>

namespace
{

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
    a1.Comment = "Arcs do not intersect : " + FloatToStr(a1.xc) + "," + FloatToStr(a1.yc) + " | " +
                 FloatToStr(a2.xc) + "," + FloatToStr(a2.yc);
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

/// The joint of e1's end with e2's start (x1, y1, x2, y2 each) when they are not two arcs:
/// within aTolerance a line gives way to its neighbour. False for a gap beyond the tolerance or
/// another pair of kinds.
bool JoinEndToStart(TElementType k1, double* e1, TElementType k2, double* e2, double aTolerance)
{
  if (!TBoardOutlineObjectList::PointsMatchWithin(e1[2], e1[3], e2[0], e2[1], aTolerance))
    return false;
  const bool Line1 = k1 == etLine;
  const bool Line2 = k2 == etLine;
  if ((Line1 || k1 == etArc) && Line2)
  {
    e2[0] = e1[2];
    e2[1] = e1[3];
    return true;
  }
  if (Line1 && k2 == etArc)
  {
    e1[2] = e2[0];
    e1[3] = e2[1];
    return true;
  }
  return false;
}

bool JointClosed(const double* e1, const double* e2)
{
  return TBoardOutlineObjectList::PointsMatchWithin(e1[2], e1[3], e2[0], e2[1],
                                                    cJointClosedToleranceInHostUnits);
}

/// Runs aJoin on the points of e1 and e2 and writes back those it moved.
template <class TJoin>
bool OnPointsOf(TOutlineObject& e1, TOutlineObject& e2, TJoin aJoin)
{
  double p1[4] = {e1.X1, e1.Y1, e1.X2, e1.Y2};
  double p2[4] = {e2.X1, e2.Y1, e2.X2, e2.Y2};
  const bool Result = aJoin(p1, p2);
  e1.X2 = p1[2];
  e1.Y2 = p1[3];
  e2.X1 = p2[0];
  e2.Y1 = p2[1];
  return Result;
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
    return OnPointsOf(e1, e2,
                      [&](double* p1, double* p2) {
                        return JoinEndToStart(e1.Element, p1, e2.Element, p2, aTolerance) &&
                               JointClosed(p1, p2);
                      });
  // Two arcs meet where their circles do.
  const bool Done = ElementEndMeetsStart(aList, i1, i2, aTolerance)
                        ? JoinTwoArcs(i1, i2, aTolerance, aList)
                        : aList.JointArcsAtIntersectionPointExt(i1, i2, aTolerance);
  return Done && TBoardOutlineObjectList::PointsMatchWithin(e1.X2, e1.Y2, e2.X1, e2.Y1,
                                                            cJointClosedToleranceInHostUnits);
}

bool TBoardOutlineObjectList::CloseGapBetweenElements(const TElement& aNextRec,
                                                      const TElement& aRec, double aTolerance)
{
  if (SamePointWithin(aNextRec->X1, aNextRec->Y1, aRec->X2, aRec->Y2, 0.0))
    return true;
  // Only two arcs need a list to be joined in; every other pair is joined in place, which keeps
  // chaining a large layer free of a list per joint.
  if (aRec->Element != etArc || aNextRec->Element != etArc)
    return OnPointsOf(
        *aRec, *aNextRec,
        [&](double* p1, double* p2)
        { return CloseGapOnPoints(aRec->Element, p1, aNextRec->Element, p2, aTolerance); });
  TBoardOutlineObjectList Scratch;
  Scratch.Add(aRec);
  Scratch.Add(aNextRec);
  return CloseGapBetweenAdjacentElements(0, 1, aTolerance, Scratch);
}

bool TBoardOutlineObjectList::CloseGapOnPoints(TElementType aKind1, double* aPoints1,
                                               TElementType aKind2, double* aPoints2,
                                               double aTolerance)
{
  return PointsMatchWithin(aPoints1[2], aPoints1[3], aPoints2[0], aPoints2[1], 0.0) ||
         (JoinEndToStart(aKind1, aPoints1, aKind2, aPoints2, aTolerance) &&
          JointClosed(aPoints1, aPoints2));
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
