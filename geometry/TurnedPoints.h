// Turning points and elements by an angle given by its cosine and sine, for the rotations that turn
// many points by one angle and so work the cosine and sine out once.
#pragma once

#include "geometry/OutlineObject.h"

#include <cmath>
#include <numbers>

/// The point (xi, yi) turned counter-clockwise about (xo, yo) by the angle whose cosine and sine
/// are c and s; (xo, yo) added back only when aOffset.
inline void TurnPoint(double xi, double yi, double xo, double yo, double c, double s, bool aOffset,
                      double& x, double& y)
{
  const double dx = xi - xo;
  const double dy = yi - yo;
  x = c * dx - s * dy;
  y = s * dx + c * dy;
  if (aOffset)
  {
    x += xo;
    y += yo;
  }
}

/// The element's end points and centre turned about (xo, yo) by the angle whose cosine and sine are
/// c and s; an arc's angles worked out again from its turned end points (with aTol).
inline void TurnObject(TOutlineObject& E, double xo, double yo, double c, double s, double aTol)
{
  TurnPoint(E.X1, E.Y1, xo, yo, c, s, true, E.X1, E.Y1);
  TurnPoint(E.X2, E.Y2, xo, yo, c, s, true, E.X2, E.Y2);
  TurnPoint(E.xc, E.yc, xo, yo, c, s, true, E.xc, E.yc);
  if (E.Element == etArc)
    E.CalculateArcAnglesUsingEndPointsWithTolerance(aTol);
}

/// The cosine and sine of a quarter turn, worked out once (RotatePoint by pi / 2 gives the same).
inline void QuarterTurn(double& c, double& s)
{
  static const double cCos = std::cos(std::numbers::pi / 2.0);
  static const double cSin = std::sin(std::numbers::pi / 2.0);
  c = cCos;
  s = cSin;
}
