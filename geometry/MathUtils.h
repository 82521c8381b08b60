// Angle and matrix maths shared by the outline geometry and the SolidWorks side.
#pragma once

#include <vector>

/// A point in the caller's unit (host units or metres); nothing here scales.
struct TPointD
{
  double X = 0.0;
  double Y = 0.0;
};

/// Degrees to radians: x * 2 pi / 360.
double DegreesToRadians(double x);

/// Quadrant 1..4 of (x, y) about (xc, yc). Quadrant 2 is the lower right and
/// the centre itself is quadrant 3 (four overriding tests, exact comparisons).
int QuadrantAboutCentre(double x, double y, double xc, double yc);

/// Angle in degrees of (x, y) about (xc, yc), -90 < a <= 270; the centre gives 180.
double AngleAboutCentre(double x, double y, double xc, double yc);

/// Radius (centre to first point only) and the two end angles in the
/// range of AngleAboutCentre.
void ArcFromCentreAndEndPoints(double xc, double yc, double x1, double y1, double x2, double y2,
                               double& Rad, double& StartAngle, double& EndAngle);

/// Writes the rotation Rx(A) * Ry(-B) * Rz(C) (angles in degrees) row by row into
/// elements 0..8 of a SolidWorks transform array; elements from 9 on keep their
/// values. A shorter array is first grown to 9 elements (zero filled).
void RotationMatrixFromAngles(std::vector<double>& V, double A, double B, double C);

/// Same value within tol, |a - b| <= tol; tol 0 means
/// max(min(|a|, |b|) * cRelativeResolutionRatio, cRelativeResolutionRatio)
/// (geometry/GeometryNumbers.h).
bool SameValue(double a, double b, double tol = 0.0);

/// Both coordinates equal within tol (a square window, not a circle).
bool PointsCoincide(double x1, double y1, double x2, double y2, double tol);

/// A rotation in degrees as the same turn within [0, 360): any whole number of turns is a legal
/// rotation (1e9 degrees), and a turn computed from the angle in range is exact to the last
/// digits where one of the angle as given is not. A rotation that is no number is given back.
double RotationWithinTurn(double aDegrees);
/// How far two rotations in degrees are apart, whole turns left out: 0 to 180.
double RotationsApart(double aDegrees1, double aDegrees2);

/// Distance from (x1, y1) to (x2, y2): sqrt(dx * dx + dy * dy) of the absolute differences.
double PointDistance(double x1, double y1, double x2, double y2);

/// Orders two corners so that (x1, y1) is lower-left and (x2, y2) upper-right.
void OrderCornerPoints(double& x1, double& y1, double& x2, double& y2);

// Vector helpers kept with the module though nothing in the system calls them.

double PointDistance(const TPointD& a, const TPointD& b);
/// (b - a) / |b - a|; (0, 0) when the points are equal.
void UnitVector(const TPointD& a, const TPointD& b, TPointD& v);
double DotProduct(const TPointD& a, const TPointD& b);
double CrossProduct(const TPointD& a, const TPointD& b);
double UnitVectorsDot(const TPointD& p1, const TPointD& p2, const TPointD& p3, const TPointD& p4);
/// Angle in degrees, 0..180, between p1->p2 and p3->p4.
double AngleBetweenVectors(const TPointD& p1, const TPointD& p2, const TPointD& p3,
                           const TPointD& p4);
/// Angle at p2 between p1 and p3, signed by dir (1 or -1) and folded to 0..360.
double SignedAngleBetweenVectors(const TPointD& p1, const TPointD& p2, const TPointD& p3, int dir);
/// 1 when x >= 0, else -1.
int SignOf(double x);
/// The two meeting points of two circles; circles that do not meet give the
/// foot point twice; concentric circles leave the outputs untouched.
void CircleCircleIntersection(double xc1, double yc1, double r1, double xc2, double yc2, double r2,
                              double& ix1, double& iy1, double& ix2, double& iy2);
