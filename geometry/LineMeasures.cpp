// Gradients, lengths, bisector and line crossings of list elements, and joining two arcs where
// their circles meet.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"
#include "geometry/TurnedPoints.h"

#include <cmath>
#include <numbers>

namespace
{

double GradientOf(double x1, double y1, double x2, double y2)
{
  double dx = x2 - x1;
  double dy = y2 - y1;
  if (TBoardOutlineObjectList::SameValueWithin(dx, 0.0, cGradientZeroDeltaInHostUnits))
    dx = 0.0;
  if (TBoardOutlineObjectList::SameValueWithin(dy, 0.0, cGradientZeroDeltaInHostUnits))
    dy = 0.0;
  return dx == 0.0 ? cListVerticalGradientRatio : dy / dx;
}

bool ValidIndex(const TBoardOutlineObjectList& aList, int i)
{
  return i >= 0 && i < aList.Count();
}

/// The two end points of an element turned by +90 degrees about its midpoint:
/// two points of its perpendicular bisector.
void TurnedAboutMidpoint(const TOutlineObject& e, double& ax, double& ay, double& bx, double& by)
{
  const double mx = (e.X1 + e.X2) / 2.0;
  const double my = (e.Y1 + e.Y2) / 2.0;
  double c = 0, s = 0;
  QuarterTurn(c, s);
  TurnPoint(e.X1, e.Y1, mx, my, c, s, true, ax, ay);
  TurnPoint(e.X2, e.Y2, mx, my, c, s, true, bx, by);
}

/// Where the circles of two arcs meet, in the frame that puts the first centre
/// at the origin and the second on +X: (x, +h) and (x, -h). False when the
/// circles do not meet or are concentric.
bool CircleMeetingInFrame(double d, double r1, double r2, double& x, double& h)
{
  if (!(d > 0.0) || !std::isfinite(d))
    return false;
  const double Product = (-d + r2 - r1) * (-d - r2 + r1) * (-d + r2 + r1) * (d + r2 + r1);
  if (!(Product >= 0.0) || !std::isfinite(Product))
    return false;
  x = (d * d - r2 * r2 + r1 * r1) / (2.0 * d);
  h = std::sqrt(Product) / (2.0 * d);
  return std::isfinite(x) && std::isfinite(h);
}

/// Copies of two arcs moved and turned so that the first centre is at the
/// origin and the second on +X; A is the turn in degrees, d the centre distance.
void ToMeetingFrame(const TOutlineObject& a1, const TOutlineObject& a2, double aTol,
                    TOutlineObject& c1, TOutlineObject& c2, double& A, double& d)
{
  c1 = a1;
  c2 = a2;
  A = TBoardOutlineObjectList::CalculateAngle(a2.xc, a2.yc, a1.xc, a1.yc, aTol);
  d = std::hypot(a2.xc - a1.xc, a2.yc - a1.yc);
  for (TOutlineObject* c : {&c1, &c2})
  {
    c->OffsetObject(-a1.xc, -a1.yc);
    c->RotateObject(0.0, 0.0, -A);
  }
}

/// Moves the copies back into place and hands their fields to the list's arcs.
void FromMeetingFrame(const TOutlineObject& aFirst, double A, TOutlineObject& c1,
                      TOutlineObject& c2, TOutlineObject& a1, TOutlineObject& a2)
{
  const double ox = aFirst.xc;
  const double oy = aFirst.yc;
  for (TOutlineObject* c : {&c1, &c2})
  {
    c->OffsetObject(ox, oy);
    c->RotateObject(ox, oy, A);
    c->CalculateArcAnglesUsingEndPoints();
  }
  a1.AsssignFromObject(c1);
  a2.AsssignFromObject(c2);
}

/// Puts the end of c that lies within aTol of P (else of P') onto it; false when none does.
bool SnapEndToMeetingPoint(TOutlineObject& c, double x, double h, double aTol)
{
  for (const double y : {h, -h})
  {
    if (TBoardOutlineObjectList::PointsMatchWithin(c.X1, c.Y1, x, y, aTol))
    {
      c.X1 = x;
      c.Y1 = y;
      return true;
    }
    if (TBoardOutlineObjectList::PointsMatchWithin(c.X2, c.Y2, x, y, aTol))
    {
      c.X2 = x;
      c.Y2 = y;
      return true;
    }
  }
  return false;
}

/// Line equation of an element for the crossing routines: a vertical line
/// carries its x coordinate in place of the intercept.
void EquationForCrossing(const TOutlineObject& e, double& m, double& c)
{
  e.CalcEquationOfLine(m, c);
  if (m == cVerticalGradientRatio)
    c = e.X1;
}

/// The crossing of y = m1 x + c1 and y = m2 x + c2, where a gradient of cVerticalGradientRatio
/// stands for the vertical line x = c. The caller has ruled out parallel lines.
void CrossingOfEquations(double m1, double c1, double m2, double c2, double& x, double& y)
{
  if (m1 == cVerticalGradientRatio)
  {
    x = c1;
    y = c2 + m2 * c1;
  }
  else if (m2 == cVerticalGradientRatio)
  {
    x = c2;
    y = c1 + m1 * c2;
  }
  else
  {
    x = (c2 - c1) / (m1 - m2);
    y = c1 + m1 * x;
  }
}
} // namespace

double TBoardOutlineObjectList::CalcGradientOfLine(int index) const
{
  const TOutlineObject& e = *GetRecord(index);
  if (e.Element != etLine)
    return cListVerticalGradientRatio;
  return GradientOf(e.X1, e.Y1, e.X2, e.Y2);
}

double TBoardOutlineObjectList::CalcLengthOfLine(int index) const
{
  const TOutlineObject& e = *GetRecord(index);
  if (e.Element != etLine)
    return 0.0;
  return std::sqrt((e.X2 - e.X1) * (e.X2 - e.X1) + (e.Y2 - e.Y1) * (e.Y2 - e.Y1));
}

namespace
{

/// The signed angle an arc sweeps from its start to its end: counter-clockwise positive, in
/// (0, 2 pi], clockwise negative when IsCW; an arc back at its start sweeps the whole turn.
double ArcSweep(const TOutlineObject& e)
{
  constexpr double Turn = 2 * std::numbers::pi;
  if (e.X1 == e.X2 && e.Y1 == e.Y2)
    return e.IsCW ? -Turn : Turn;
  double Sweep = std::atan2(e.Y2 - e.yc, e.X2 - e.xc) - std::atan2(e.Y1 - e.yc, e.X1 - e.xc);
  if (e.IsCW)
    Sweep = -Sweep;
  Sweep = std::fmod(Sweep, Turn);
  if (Sweep <= 0)
    Sweep += Turn;
  return e.IsCW ? -Sweep : Sweep;
}

/// The radius of an arc: its own, else the distance of its start from its centre.
double ArcRadius(const TOutlineObject& e)
{
  return e.Rad > 0 ? e.Rad : std::hypot(e.X1 - e.xc, e.Y1 - e.yc);
}

} // namespace

double TBoardOutlineObjectList::SignedShapeArea() const
{
  double Area = 0;
  for (const auto& Item : *this)
  {
    const TOutlineObject& e = *Item;
    if (e.Element == etCircle)
      Area += std::numbers::pi * e.Rad * e.Rad;
    else if (e.Element == etLine || e.Element == etArc)
      Area += (e.X1 * e.Y2 - e.X2 * e.Y1) / 2;
    if (e.Element == etArc)
    {
      // The circular segment between the chord and the arc.
      const double Sweep = ArcSweep(e), Radius = ArcRadius(e);
      Area += Radius * Radius * (Sweep - std::sin(Sweep)) / 2;
    }
  }
  return Area;
}

double TBoardOutlineObjectList::OutlineLength() const
{
  double Length = 0;
  for (const auto& Item : *this)
  {
    const TOutlineObject& e = *Item;
    if (e.Element == etLine)
      Length += std::hypot(e.X2 - e.X1, e.Y2 - e.Y1);
    else if (e.Element == etArc)
      Length += ArcRadius(e) * std::fabs(ArcSweep(e));
    else if (e.Element == etCircle)
      Length += 2 * std::numbers::pi * e.Rad;
  }
  return Length;
}

void TBoardOutlineObjectList::GetIntersectionOfLineBiSectorsByIndex(int i1, int i2, double& xi,
                                                                    double& yi) const
{
  double ax1 = 0, ay1 = 0, bx1 = 0, by1 = 0, ax2 = 0, ay2 = 0, bx2 = 0, by2 = 0;
  TurnedAboutMidpoint(*GetRecord(i1), ax1, ay1, bx1, by1);
  TurnedAboutMidpoint(*GetRecord(i2), ax2, ay2, bx2, by2);
  // A vertical bisector keeps the stand-in gradient 1e8; the crossing then
  // comes out as a close approximation.
  const double m1 = GradientOf(ax1, ay1, bx1, by1);
  const double m2 = GradientOf(ax2, ay2, bx2, by2);
  if (m1 == m2)
    return;
  const double c1 = by1 - m1 * bx1;
  const double c2 = by2 - m2 * bx2;
  xi = (c2 - c1) / (m1 - m2);
  yi = c1 + m1 * xi;
}

bool TBoardOutlineObjectList::CalcInterSectionOfBiSectors(int index1, int index2, double& x,
                                                          double& y) const
{
  const TOutlineObject& e1 = *GetRecord(index1);
  const TOutlineObject& e2 = *GetRecord(index2);
  if (e1.Element != etLine || e2.Element != etLine)
    return false;
  double m1 = 0, c1 = 0, m2 = 0, c2 = 0;
  e1.CalcEquationOfBisector(m1, c1);
  e2.CalcEquationOfBisector(m2, c2);
  if (SameValueWithin(m1, m2, cParallelGradientToleranceRatio))
    return false;
  // A vertical bisector passes through its line's midpoint.
  if (m1 == cVerticalGradientRatio)
    c1 = (e1.X1 + e1.X2) / 2.0;
  if (m2 == cVerticalGradientRatio)
    c2 = (e2.X1 + e2.X2) / 2.0;
  return LocalCalcIntersectionPointOfLines(m1, c1, m2, c2, x, y);
}

bool TBoardOutlineObjectList::LocalCalcIntersectionPointOfLines(double m1, double c1, double m2,
                                                                double c2, double& x, double& y)
{
  if (SameValueWithin(m1, m2, cParallelGradientToleranceRatio))
    return false;
  CrossingOfEquations(m1, c1, m2, c2, x, y);
  return true;
}

bool TBoardOutlineObjectList::GetIntersectionOfLinesByIndex(int i1, int i2, double& xi,
                                                            double& yi) const
{
  double m1 = 0, c1 = 0, m2 = 0, c2 = 0;
  EquationForCrossing(*GetRecord(i1), m1, c1);
  EquationForCrossing(*GetRecord(i2), m2, c2);
  if (m1 == m2)
    return false;
  CrossingOfEquations(m1, c1, m2, c2, xi, yi);
  return true;
}

bool TBoardOutlineObjectList::CalcInterSectionLinesByIndex(int index1, int index2, double& x,
                                                           double& y) const
{
  const TOutlineObject& e1 = *GetRecord(index1);
  const TOutlineObject& e2 = *GetRecord(index2);
  if (e1.Element != etLine || e2.Element != etLine)
    return false;
  double m1 = 0, c1 = 0, m2 = 0, c2 = 0;
  EquationForCrossing(e1, m1, c1);
  EquationForCrossing(e2, m2, c2);
  return LocalCalcIntersectionPointOfLines(m1, c1, m2, c2, x, y);
}

bool TBoardOutlineObjectList::JointArcsAtIntersectionPointExt(int aIndex1, int aIndex2, double aTol)
{
  if (!ValidIndex(*this, aIndex1) || !ValidIndex(*this, aIndex2) || aIndex1 == aIndex2)
    return false;
  TOutlineObject& a1 = *GetRecord(aIndex1);
  TOutlineObject& a2 = *GetRecord(aIndex2);
  TOutlineObject c1;
  TOutlineObject c2;
  double A = 0.0;
  double d = 0.0;
  ToMeetingFrame(a1, a2, aTol, c1, c2, A, d);
  double x = 0.0;
  double h = 0.0;
  if (!CircleMeetingInFrame(d, a1.Rad, a2.Rad, x, h))
    return false; // no meeting point: nothing moves, no NaN enters the list
  // Both copies are always tried.
  const bool Ok1 = SnapEndToMeetingPoint(c1, x, h, aTol);
  const bool Ok2 = SnapEndToMeetingPoint(c2, x, h, aTol);
  if (!Ok1 || !Ok2)
    return false;
  const TOutlineObject First = a1;
  FromMeetingFrame(First, A, c1, c2, a1, a2);
  return true;
}

bool TBoardOutlineObjectList::JointArcsAtIntersectionPoint(int aIndex1, int aIndex2)
{
  if (!ValidIndex(*this, aIndex1) || !ValidIndex(*this, aIndex2) || aIndex1 == aIndex2)
    return false;
  TOutlineObject& a1 = *GetRecord(aIndex1);
  TOutlineObject& a2 = *GetRecord(aIndex2);
  if (a1.Element != etArc || a2.Element != etArc)
    return false;
  TOutlineObject c1;
  TOutlineObject c2;
  double A = 0.0;
  double d = 0.0;
  ToMeetingFrame(a1, a2, 0.0, c1, c2, A, d);
  double x = 0.0;
  double h = 0.0;
  if (!CircleMeetingInFrame(d, a1.Rad, a2.Rad, x, h))
    return false;
  // The arcs' ends lie on the side of the line of centres where they meet.
  const double MeanY = (c1.Y1 + c1.Y2 + c2.Y1 + c2.Y2) / 4.0;
  const double y = MeanY >= 0.0 ? h : -h;
  for (TOutlineObject* c : {&c1, &c2})
  {
    const double ds = std::hypot(c->X1 - x, c->Y1 - y);
    const double de = std::hypot(c->X2 - x, c->Y2 - y);
    if (ds <= de)
    {
      c->X1 = x;
      c->Y1 = y;
    }
    else
    {
      c->X2 = x;
      c->Y2 = y;
    }
  }
  const TOutlineObject First = a1;
  FromMeetingFrame(First, A, c1, c2, a1, a2);
  return true;
}

double TBoardOutlineObjectList::CalcAngleBetweenLinesByIndex(int index1, int index2) const
{
  const TOutlineObject& e1 = *GetRecord(index1);
  const TOutlineObject& e2 = *GetRecord(index2);
  if (e1.Element != etLine || e2.Element != etLine)
    return 0.0;
  TOutlineObject c1 = e1;
  TOutlineObject c2 = e2;
  // Turn both so that the first line runs straight up from its start.
  const double Turn = 90.0 - CalculateAngle(e1.X2, e1.Y2, e1.X1, e1.Y1, 0.0);
  c1.RotateObject(e1.X1, e1.Y1, Turn);
  c2.RotateObject(e1.X1, e1.Y1, Turn);
  double m1 = 0, k1 = 0, m2 = 0, k2 = 0;
  c1.CalcEquationOfBisector(m1, k1);
  c2.CalcEquationOfBisector(m2, k2);
  return std::fabs(std::atan(m1) - std::atan(m2)) * 180.0 / std::numbers::pi;
}
