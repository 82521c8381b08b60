// Arc stroking: arcs, circles and holes replaced by chains of straight lines of bounded sweep.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/EqualArcStrokes.h"
#include "geometry/GeometryNumbers.h"
#include "geometry/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

namespace
{

bool IsStrokable(TElementType aKind)
{
  return aKind == etArc || aKind == etCircle || aKind == etHole;
}

/// Appends to List the lines P_k -> P_k+1 (P_k on the circle about (xc, yc) at
/// k * aSweep degrees) while (k + 1) * aSweep < aEnd, then the closing line from
/// the last P_k to (tx, ty). The lines run counter-clockwise from angle 0.
void AddStrokeLines(double xc, double yc, double r, double aEnd, double aSweep, double tx,
                    double ty, TBoardOutlineObjectList& List)
{
  const double Step = DegreesToRadians(aSweep);
  int k = 0;
  while ((k + 1) * aSweep < aEnd)
  {
    List.AddLine(xc + r * std::cos(k * Step), yc + r * std::sin(k * Step),
                 xc + r * std::cos((k + 1) * Step), yc + r * std::sin((k + 1) * Step));
    ++k;
  }
  List.AddLine(xc + r * std::cos(k * Step), yc + r * std::sin(k * Step), tx, ty);
}
} // namespace

void TBoardOutlineObjectList::ArcObjectToLines(int aIndex, double aTol, double aSweepAngle,
                                               TBoardOutlineObjectList& List) const
{
  // A sweep that is not positive would never end the walk round the circle.
  if (!(aSweepAngle > 0.0))
    return;
  TOutlineObject Arc(*GetRecord(aIndex));
  if (!IsStrokable(Arc.Element))
  {
    List.AddFromRecord(Arc);
    return;
  }
  const double xc = Arc.xc;
  const double yc = Arc.yc;
  const double r = Arc.Rad;
  double A = 0.0;
  double E = 360.0;
  double tx = xc + r;
  double ty = yc;
  if (Arc.Element == etArc)
  {
    // Segments always run counter-clockwise, so a clockwise arc is walked from its end.
    if (Arc.IsCW)
    {
      std::swap(Arc.X1, Arc.X2);
      std::swap(Arc.Y1, Arc.Y2);
      Arc.IsCW = false;
      Arc.CalculateArcAnglesUsingEndPointsWithTolerance(aTol);
    }
    A = Arc.StartAngle;
    Arc.RotateObjectWithTolerance(xc, yc, -A, aTol);
    E = Arc.EndAngle;
    tx = Arc.X2;
    ty = Arc.Y2;
  }
  TBoardOutlineObjectList Lines;
  AddStrokeLines(xc, yc, r, E, aSweepAngle, tx, ty, Lines);
  for (const auto& Line : Lines)
  {
    if (A != 0.0)
      Line->RotateObjectWithTolerance(xc, yc, A, aTol);
    Line->LayerName = Arc.LayerName;
    Line->WidthOrHeight = Arc.WidthOrHeight;
    List.AddFromRecord(*Line);
  }
}

int TOutlineObject::ArcObjectToListInObjectList(double aTol, double aSweepAngle,
                                                TOutlineLists& List)
{
  if (!(aSweepAngle > 0.0))
    return -1;
  std::shared_ptr<TBoardOutlineObjectList> L;
  try
  {
    L = std::make_shared<TBoardOutlineObjectList>();
  }
  catch (const std::bad_alloc&)
  {
    return -1;
  }
  L->ListNetName = NetName;
  if (IsCW)
    ReversePointsWithTolerance(aTol);
  const double x0 = xc;
  const double y0 = yc;
  const double R = Rad;
  const double a0 = StartAngle;
  RotateObjectWithTolerance(x0, y0, -a0, aTol);
  const bool Full = Element == etCircle || Element == etHole;
  // A circle or hole is always walked all the way round, whatever its end angle holds.
  const double e = Full ? 360.0 : EndAngle;
  const double tx = Full ? x0 + R : X2;
  const double ty = Full ? y0 : Y2;
  AddStrokeLines(x0, y0, R, e, aSweepAngle, tx, ty, *L);
  L->RotateAroundPointWithTolerance(a0, x0, y0, aTol);
  for (const auto& Line : *L)
  {
    Line->LayerName = LayerName;
    Line->WidthOrHeight = WidthOrHeight;
  }
  return List.Add(L);
}

bool TBoardOutlineObjectList::StrokeArcsWithSweepAngle(double aTol, double aSweepAngle)
{
  if (ContainsLinesOnly())
    return true;
  if (!(aSweepAngle > 0.0))
    return false;
  TBoardOutlineObjectList L;
  L.AddListProperties(*this);
  for (int i = 0; i < Count(); ++i)
  {
    if (IsStrokable(GetRecord(i)->Element))
      ArcObjectToLines(i, aTol, aSweepAngle, L);
    else
      L.AddFromRecord(*GetRecord(i));
  }
  if (!L.MakeShape(aTol))
    return false;
  ClearList();
  MoveObjectsFromList(L);
  return true;
}

bool TBoardOutlineObjectList::StrokeArcs(double aTol)
{
  return StrokeArcsWithSweepAngle(aTol, cDefaultStrokeSweepInDegrees);
}

namespace
{

double DistanceToElement(const TOutlineObject& aElement, double aX, double aY)
{
  return std::min(std::hypot(aElement.X1 - aX, aElement.Y1 - aY),
                  std::hypot(aElement.X2 - aX, aElement.Y2 - aY));
}

/// Appends to aLines the equal strokes of arc aIndex of aList, in the direction its shape runs.
void AddEqualArcStrokes(const TBoardOutlineObjectList& aList, int aIndex,
                        TBoardOutlineObjectList& aLines)
{
  const TOutlineObject& Arc = *aList.GetRecord(aIndex);
  const double From = std::atan2(Arc.Y1 - Arc.yc, Arc.X1 - Arc.xc);
  const double To = std::atan2(Arc.Y2 - Arc.yc, Arc.X2 - Arc.xc);
  const double R1 = std::hypot(Arc.X1 - Arc.xc, Arc.Y1 - Arc.yc);
  const double R2 = std::hypot(Arc.X2 - Arc.xc, Arc.Y2 - Arc.yc);
  double Sweep = Arc.IsCW ? From - To : To - From;
  while (Sweep <= 0)
    Sweep += 2 * std::numbers::pi;
  const double Usual = DegreesToRadians(cDefaultStrokeSweepInDegrees);
  const int Steps = std::max(3, static_cast<int>(std::ceil(Sweep / Usual - 1e-9)));
  const double Turn = (Arc.IsCW ? -Sweep : Sweep) / Steps;
  std::vector<std::pair<double, double>> Points{{Arc.X1, Arc.Y1}};
  for (int k = 1; k < Steps; ++k)
  {
    const double R = R1 + (R2 - R1) * k / Steps;
    Points.emplace_back(Arc.xc + R * std::cos(From + Turn * k),
                        Arc.yc + R * std::sin(From + Turn * k));
  }
  Points.emplace_back(Arc.X2, Arc.Y2);
  // The shape runs from the arc's second end when the element after it meets the first.
  const TOutlineObject& Next = *aList.GetRecord((aIndex + 1) % aList.Count());
  if (&Next != &Arc &&
      DistanceToElement(Next, Arc.X1, Arc.Y1) < DistanceToElement(Next, Arc.X2, Arc.Y2))
    std::reverse(Points.begin(), Points.end());
  for (size_t k = 1; k < Points.size(); ++k)
    aLines
        .GetRecord(aLines.AddLine(Points[k - 1].first, Points[k - 1].second, Points[k].first,
                                  Points[k].second))
        ->LayerName = Arc.LayerName;
}

} // namespace

bool StrokeArcsInEqualSteps(TBoardOutlineObjectList& aList, double aTol)
{
  bool Arcs = false;
  for (int i = 0; i < aList.Count() && !Arcs; ++i)
    Arcs = aList.GetRecord(i)->Element == etArc;
  if (!Arcs)
    return true;
  TBoardOutlineObjectList Lines;
  Lines.AddListProperties(aList);
  for (int i = 0; i < aList.Count(); ++i)
    if (aList.GetRecord(i)->Element == etArc)
      AddEqualArcStrokes(aList, i, Lines);
    else
      Lines.AddFromRecord(*aList.GetRecord(i));
  if (!Lines.MakeShape(aTol))
    return false;
  aList.ClearList();
  aList.MoveObjectsFromList(Lines);
  return true;
}

void TBoardOutlineObjectList::StrokeObjectLists(TOutlineLists& aLists, double aTol)
{
  for (const auto& List : aLists)
    List->StrokeArcs(aTol);
}
