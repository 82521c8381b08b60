// Outline list queries: transforms over object lists, measures, extents, end-point tests and
// freeing.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

double Distance(double x1, double y1, double x2, double y2)
{
  return std::hypot(x2 - x1, y2 - y1);
}

/// The length a listing measures for an element: a line its length, an arc
/// its chord, any other kind the length of the element before it.
double MeasuredLength(const TOutlineObject& Obj, double Previous)
{
  switch (Obj.Element)
  {
  case etLine:
    return Obj.CalcLineLength();
  case etArc:
    return Distance(Obj.X1, Obj.Y1, Obj.X2, Obj.Y2);
  default:
    // The caller passes in the last measured value, so a run of other kinds repeats it. At the
    // start of a list that value is 0.
    return Previous;
  }
}
} // namespace

// ---- Whole object lists

void TBoardOutlineObjectList::AddOffsetToListsInObjectList(double x, double y, TOutlineLists& aList)
{
  for (const auto& L : aList)
    L->AddOffsetToList(x, y);
}

void TBoardOutlineObjectList::ApplyFactorToObjectLists(TOutlineLists& aList, double aFactor)
{
  for (const auto& L : aList)
    L->ApplyFactor(aFactor);
}

void TBoardOutlineObjectList::RotateListsInObjectList(double angle, double xo, double yo,
                                                      TOutlineLists& aList)
{
  for (const auto& L : aList)
    L->RotateAroundPoint(angle, xo, yo);
}

void TBoardOutlineObjectList::MirrorListsInObjectList(bool AroundX, bool AroundY, bool ReverseArcs,
                                                      TOutlineLists& aList)
{
  for (const auto& L : aList)
    L->Mirror(AroundX, AroundY, ReverseArcs);
}

void TBoardOutlineObjectList::ReverseArcsInObjectLists(TOutlineLists& aLists)
{
  for (const auto& L : aLists)
    L->ReverseArcs();
}

// ---- Queries and measures

void TBoardOutlineObjectList::GetOffsetFromCentroid(double x, double y, double& xo,
                                                    double& yo) const
{
  // The result points from the given point to the centroid: for point (2, 3) and centroid (5, 7)
  // it is (3, 4). GetOffsetFromBottomLeft measures the other way, from its reference corner to the
  // given point.
  double cx = 0.0, cy = 0.0;
  GetCentroid(cx, cy);
  xo = cx - x;
  yo = cy - y;
}

std::string TBoardOutlineObjectList::GetLayerStr() const
{
  return Top ? "Top" : "Bottom";
}

// Sets length to the high start value first, so an empty list returns that value and leaves index
// as the caller had it.
void TBoardOutlineObjectList::GetMinLengthLine(double& length, int& index) const
{
  length = cSearchStartHighInHostUnits;
  double Previous = 0.0;
  for (int i = 0; i < Count(); ++i)
  {
    const double Len = MeasuredLength(*FItems[static_cast<size_t>(i)], Previous);
    Previous = Len;
    // The strict test keeps the first of equal lengths. A line of 3, a circle and a line of 5
    // measure 3, 3 and 5, giving index 0. A circle in first place measures 0 and so becomes the
    // minimum.
    if (Len < length)
    {
      length = Len;
      index = i;
    }
  }
}

void TBoardOutlineObjectList::GetMaxGap(double& Gap, int& index) const
{
  Gap = 0.0;
  // The gap is read from X2, Y2 to the next X1, Y1, which is a real joint only between lines and
  // arcs. Other lists return gap 0 with index untouched, so callers should preset it.
  if (Count() < 2 || !ContainsLinesAndArcsOnly())
    return;
  // Only neighbours in list order are compared; the step from the last element back to the first
  // is not measured. The index returned is that of the element before the gap.
  for (int i = 0; i + 1 < Count(); ++i)
  {
    const auto& A = FItems[static_cast<size_t>(i)];
    const auto& B = FItems[static_cast<size_t>(i + 1)];
    const double d = Distance(A->X2, A->Y2, B->X1, B->Y1);
    if (d > Gap)
    {
      Gap = d;
      index = i;
    }
  }
}

// Divides by the count of all elements, including those that only repeat the length before them. A
// line of 4, a circle and a line of 10 give (4 + 4 + 10) / 3 = 6.
double TBoardOutlineObjectList::GetAverageLength() const
{
  if (FItems.empty())
    return 0.0;
  double Sum = 0.0;
  double Previous = 0.0;
  for (const auto& Obj : FItems)
  {
    Previous = MeasuredLength(*Obj, Previous);
    Sum += Previous;
  }
  return Sum / Count();
}

int TBoardOutlineObjectList::GetQuadrant(double xp, double yp, double xc, double yc)
{
  // The probe line runs from the centre to the point, in that order; exchanging the ends would
  // give the opposite quadrant.
  const auto Probe = TOutlineObject::Create(etLine, xc, yc, xp, yp, 0, 0, 0, 0, 0, false);
  return Probe->GetQuadrantOfLine();
}

void TBoardOutlineObjectList::ListToBoundingRectangle()
{
  // An empty list has no rectangle to replace it with.
  if (FItems.empty())
    return;
  double xl = 0.0, yl = 0.0, xh = 0.0, yh = 0.0;
  // The rectangle has to be read before ClearList, which removes the elements it is measured from.
  GetBoundingRectangle(xl, yl, xh, yh);
  ClearList();
  AddRectangleAsLines(xl, yl, xh, yh, 0.0);
}

void TBoardOutlineObjectList::MakeBoundingRectangle()
{
  if (FItems.empty())
    return;
  double xl = 0.0, yl = 0.0, xh = 0.0, yh = 0.0;
  GetBoundingRectangle(xl, yl, xh, yh);
  ClearList();
  // Leaves a single etRectangle element, where ListToBoundingRectangle leaves the same outline as
  // lines. Queries such as GetMaxGap that need lines and arcs tell the two apart.
  Add(TOutlineObject::Create(etRectangle, xl, yl, xh, yh, 0, 0, 0, 0, 0, false));
}

void TBoardOutlineObjectList::GetCentroidLocal(double& xc, double& yc) const
{
  double xl = 0.0, yl = 0.0, xh = 0.0, yh = 0.0;
  GetBoundingRectangle(xl, yl, xh, yh);
  GetCentroid(xc, yc);
  // Moves the origin to the lower left corner of the bounding rectangle: a corner of (10, 20) and
  // a centroid of (15, 22) give (5, 2).
  xc -= xl;
  yc -= yl;
}

void TBoardOutlineObjectList::GetOffsetFromBottomLeft(double x, double y, double& xo,
                                                      double& yo) const
{
  double xl = 0.0, yl = 0.0, xh = 0.0, yh = 0.0;
  GetBoundingRectangle(xl, yl, xh, yh);
  xo = x - xl;
  yo = y - yl;
}

void TBoardOutlineObjectList::GetClosestEndPointsByIndex(int i1, int i2, bool& Ele1IsEnd2,
                                                         bool& Ele2IsEnd2) const
{
  Ele1IsEnd2 = false;
  Ele2IsEnd2 = false;
  const auto& A = GetRecord(i1);
  const auto& B = GetRecord(i2);
  // In this order: start-start, start-end, end-start, end-end.
  const std::array<double, 4> d = {
      Distance(A->X1, A->Y1, B->X1, B->Y1), Distance(A->X1, A->Y1, B->X2, B->Y2),
      Distance(A->X2, A->Y2, B->X1, B->Y1), Distance(A->X2, A->Y2, B->X2, B->Y2)};
  double Smallest = d[0];
  for (double v : d)
    Smallest = std::min(Smallest, v);
  for (size_t k = 0; k < d.size(); ++k)
  {
    // The first distance within the tolerance of the smallest wins, so rounding does not decide
    // between equal distances and start points are preferred. If start-end (k = 1) is chosen, the
    // flags become false and true; for end-start (k = 2) they become true and false.
    if (!SameValueWithin(d[k], Smallest, cClosestEndTieToleranceInHostUnits))
      continue;
    Ele1IsEnd2 = (k == 2 || k == 3);
    Ele2IsEnd2 = (k == 1 || k == 3);
    return;
  }
}

void TBoardOutlineObjectList::MakeAllAnglesPositive()
{
  for (const auto& Obj : FItems)
    Obj->MakeAnglesPositive();
}

void TBoardOutlineObjectList::SetVedidiBodyCylinderOrigin()
{
  if (FItems.empty())
    return;
  // Only the first element is moved. It is a shared object, so other lists that hold it see the
  // new centre too, and each further call shifts it again.
  const auto& Base = FItems.front();
  auto Upright = [](double r)
  {
    return SameValueWithin(r, 90.0, cCylinderUprightToleranceInDegrees) ||
           SameValueWithin(r, 270.0, cCylinderUprightToleranceInDegrees);
  };
  // A cylinder turned by 90 or 270 degrees about one axis has its centre moved by half of
  // WidthOrHeight: 8 moves it by 4. CylRx is tested first, so when both angles match only yc
  // changes.
  if (Upright(CylRx))
    Base->yc += Base->WidthOrHeight / 2.0;
  else if (Upright(CylRy))
    Base->xc += Base->WidthOrHeight / 2.0;
}

// ---- Freeing

void TBoardOutlineObjectList::FreeListObjects()
{
  // The elements are shared: letting go of them ends those no other list holds.
  ClearList();
}

// The lists themselves stay in aList, now without elements; only their contents are let go.
void TBoardOutlineObjectList::FreeObjectListObjects(TOutlineLists& aList)
{
  for (const auto& L : aList)
    L->FreeListObjects();
}
