// Angle and matrix maths shared by the outline geometry and the SolidWorks side.
#include "geometry/MathUtils.h"

#include "geometry/GeometryNumbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

double DegreesToRadians(double x)
{
  return x * 2.0 * std::numbers::pi / 360.0;
}

// Quadrants are numbered clockwise from the upper right: 1 upper right, 2 lower right, 3 lower
// left, 4 upper left. The tests are not exclusive and the last match wins, so the centre itself
// passes the first and third tests and gives 3. Points straight above give 1, straight below or
// left give 3.
int QuadrantAboutCentre(double x, double y, double xc, double yc)
{
  const double dx = x - xc;
  const double dy = y - yc;
  int Result = 1;
  if (dx >= 0 && dy >= 0)
    Result = 1;
  if (dx > 0 && dy < 0)
    Result = 2;
  if (dx <= 0 && dy <= 0)
    Result = 3;
  if (dx < 0 && dy > 0)
    Result = 4;
  return Result;
}

double AngleAboutCentre(double x, double y, double xc, double yc)
{
  // Points straight above or below are settled first, as the slope below would divide by zero.
  if (x == xc && y > yc)
    return 90.0;
  if (x == xc && y < yc)
    return 270.0;
  double Result = 0.0;
  if (x != xc)
  {
    Result = std::atan((y - yc) / (x - xc)) * 180.0 / std::numbers::pi;
    if (!std::isfinite(Result))
      Result = 0.0;
  }
  const int q = QuadrantAboutCentre(x, y, xc, yc);
  // The arctangent covers only the right half, so points on the left get half a turn more: (-1, 1)
  // about the origin gives -45 and then 135. Lower right points stay negative, (1, -1) giving -45,
  // so results run from above -90 up to 270. The centre itself gives 180.
  if (q == 3 || q == 4)
    Result += 180.0;
  return Result;
}

void ArcFromCentreAndEndPoints(double xc, double yc, double x1, double y1, double x2, double y2,
                               double& Rad, double& StartAngle, double& EndAngle)
{
  // The radius comes from the first point alone; the second sets only the end angle, even when it
  // lies at another distance. EndAngle may be smaller than StartAngle.
  Rad = std::hypot(x1 - xc, y1 - yc);
  StartAngle = AngleAboutCentre(x1, y1, xc, yc);
  EndAngle = AngleAboutCentre(x2, y2, xc, yc);
}

void RotationMatrixFromAngles(std::vector<double>& V, double A, double B, double C)
{
  if (V.size() < 9)
    V.resize(9, 0.0);
  const double a = DegreesToRadians(A);
  const double b = DegreesToRadians(B);
  const double c = DegreesToRadians(C);
  const double cA = std::cos(a), sA = std::sin(a);
  const double cB = std::cos(b), sB = std::sin(b);
  const double cC = std::cos(c), sC = std::sin(c);
  // The nine values are stored row by row. They are the product of a turn by A about x, a turn by
  // -B about y and a turn by C about z, in that order; for column vectors the z turn therefore
  // acts first. Three zero angles give the identity matrix.
  V[0] = cB * cC;
  V[1] = -cB * sC;
  V[2] = -sB;
  V[3] = cA * sC - sA * sB * cC;
  V[4] = cA * cC + sA * sB * sC;
  V[5] = -sA * cB;
  V[6] = sA * sC + cA * sB * cC;
  V[7] = sA * cC - cA * sB * sC;
  V[8] = cA * cB;
}

bool SameValue(double a, double b, double tol)
{
  // A tolerance of 0 does not ask for exact equality. It selects one that grows with the smaller
  // magnitude and never falls below cRelativeResolutionRatio, so values near zero can still match.
  if (tol == 0.0)
    tol = std::max(std::min(std::fabs(a), std::fabs(b)) * cRelativeResolutionRatio,
                   cRelativeResolutionRatio);
  return std::fabs(a - b) <= tol;
}

bool PointsCoincide(double x1, double y1, double x2, double y2, double tol)
{
  // Each axis is tested by itself, so the region is a square: points apart by tol on both axes
  // coincide although their distance is about 1.41 tol.
  return SameValue(x1, x2, tol) && SameValue(y1, y2, tol);
}

void OrderCornerPoints(double& x1, double& y1, double& x2, double& y2)
{
  // The axes are swapped independently, so the results may be the other two corners of the
  // rectangle: (5, 1) and (2, 8) become (2, 1) and (5, 8).
  if (x1 > x2)
    std::swap(x1, x2);
  if (y1 > y2)
    std::swap(y1, y2);
}

double PointDistance(double x1, double y1, double x2, double y2)
{
  const double dx = std::fabs(x2 - x1);
  const double dy = std::fabs(y2 - y1);
  return std::sqrt(dx * dx + dy * dy);
}

double PointDistance(const TPointD& a, const TPointD& b)
{
  return std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y));
}

void UnitVector(const TPointD& a, const TPointD& b, TPointD& v)
{
  const double d = PointDistance(a, b);
  // Coincident points have no direction and give the zero vector instead of a division by zero.
  // AngleBetweenVectors then sees a dot product of 0 and returns 90.
  if (d == 0.0)
  {
    v = TPointD{};
    return;
  }
  v.X = (b.X - a.X) / d;
  v.Y = (b.Y - a.Y) / d;
}

double DotProduct(const TPointD& a, const TPointD& b)
{
  return a.X * b.X + a.Y * b.Y;
}

double CrossProduct(const TPointD& a, const TPointD& b)
{
  return a.X * b.Y - a.Y * b.X;
}

double UnitVectorsDot(const TPointD& p1, const TPointD& p2, const TPointD& p3, const TPointD& p4)
{
  TPointD u, v;
  UnitVector(p1, p2, u);
  UnitVector(p3, p4, v);
  return DotProduct(u, v);
}

double AngleBetweenVectors(const TPointD& p1, const TPointD& p2, const TPointD& p3,
                           const TPointD& p4)
{
  const double d = UnitVectorsDot(p1, p2, p3, p4);
  double Radians;
  // Nearly opposite directions are set to exactly 180 degrees. For the rest, the clamp keeps a dot
  // product that rounding has pushed just above 1 from turning std::acos into NaN.
  if (d + 1.0 < cOppositeVectorsToleranceRatio)
    Radians = std::numbers::pi;
  else
    Radians = std::acos(std::clamp(d, -1.0, 1.0));
  return Radians * 180.0 / std::numbers::pi;
}

double SignedAngleBetweenVectors(const TPointD& p1, const TPointD& p2, const TPointD& p3, int dir)
{
  // Both vectors point towards p2, so x is the angle of the corner at p2, from 0 to 180.
  const double x = AngleBetweenVectors(p1, p2, p3, p2);
  TPointD u, v;
  UnitVector(p1, p2, u);
  UnitVector(p3, p2, v);
  const int s = SignOf(CrossProduct(u, v));
  // dir must be 1 or -1. For (1, 0), (0, 0), (0, 1) the cross product is positive and x is 90, so
  // dir 1 gives 90 and dir -1 gives -270. Points in one line have a cross product of 0, which
  // SignOf counts as positive.
  if (s == dir)
    return dir * x;
  return dir * (360.0 - x);
}

double RotationWithinTurn(double aDegrees)
{
  // Infinity and NaN are handed back unchanged, so callers can still recognise them.
  if (!std::isfinite(aDegrees))
    return aDegrees;
  double R = std::fmod(aDegrees, 360.0); // exact
  if (R < 0)
    R += 360.0;
  return R >= 360.0 || R == 0 ? 0.0 : R; // a tiny negative rounds up to a whole turn; no -0
}

double RotationsApart(double aDegrees1, double aDegrees2)
{
  // std::remainder takes the nearest whole turn, which gives the shorter way round, from 0 to 180:
  // 350 and 10 differ by 340, the remainder is -20 and the result 20.
  return std::fabs(
      std::remainder(RotationWithinTurn(aDegrees1) - RotationWithinTurn(aDegrees2), 360.0));
}

int SignOf(double x)
{
  return x >= 0 ? 1 : -1;
}

void CircleCircleIntersection(double xc1, double yc1, double r1, double xc2, double yc2, double r2,
                              double& ix1, double& iy1, double& ix2, double& iy2)
{
  const double dx = xc2 - xc1;
  const double dy = yc2 - yc1;
  const double d = std::sqrt(dx * dx + dy * dy);
  // Circles with one centre have no line between centres to work along. The outputs are left
  // untouched, so the caller has to preset them.
  if (d == 0.0)
    return;
  // This is the distance from the first centre to the foot point on the line between centres; h is
  // the distance from there to each crossing. Centres (0, 0) and (6, 0) with both radii 5 give a =
  // 3 and h = 4, so the points are (3, -4) and (3, 4).
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
  // Circles that do not meet (also one inside the other) give the foot point twice.
  const double hh = r1 * r1 - a * a;
  // Circles that touch within the tolerance also get h = 0, which keeps a small rounding remainder
  // from splitting one contact point into two. The test on hh keeps the square root away from
  // negative values.
  const double h =
      (r1 <= a + cTouchingCirclesToleranceInHostUnits || hh <= 0.0) ? 0.0 : std::sqrt(hh);
  const double px = xc1 + a * dx / d;
  const double py = yc1 + a * dy / d;
  ix1 = px + h * dy / d;
  iy1 = py - h * dx / d;
  ix2 = px - h * dy / d;
  iy2 = py + h * dx / d;
}
