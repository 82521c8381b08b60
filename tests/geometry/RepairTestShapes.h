// Small closed shapes for the repair, recognition, stroking and lines-to-arcs tests.
#pragma once

#include "geometry/PcbObjectList.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace RepairTestShapes
{
/// Lines through the points in order, closing back to the first.
inline void AddPolygon(TBoardOutlineObjectList& L, const std::vector<TPointD>& P)
{
  for (size_t i = 0; i < P.size(); ++i)
  {
    const TPointD& b = P[(i + 1) % P.size()];
    L.AddLine(P[i].X, P[i].Y, b.X, b.Y);
  }
}

/// Vertices of the regular n-gon about (xc, yc) with circumradius r, the first at angle a0 degrees.
inline std::vector<TPointD> RegularPolygon(int n, double xc, double yc, double r, double a0 = 0.0)
{
  std::vector<TPointD> P;
  for (int k = 0; k < n; ++k)
  {
    const double a = (a0 + 360.0 * k / n) * std::numbers::pi / 180.0;
    P.push_back({xc + r * std::cos(a), yc + r * std::sin(a)});
  }
  return P;
}

/// A counter-clockwise rounded rectangle about (cx, cy), overall w x h with
/// corner radius r, starting with the bottom side; turned by aRotation degrees
/// about its centre.
inline void AddRoundedRectangle(TBoardOutlineObjectList& L, double cx, double cy, double w,
                                double h, double r, double aRotation = 0.0)
{
  TBoardOutlineObjectList S;
  const double xl = cx - w / 2, xh = cx + w / 2, yl = cy - h / 2, yh = cy + h / 2;
  S.AddLine(xl + r, yl, xh - r, yl);
  S.AddArc(0, 0, 0, 0, xh - r, yl + r, r, 270, 360);
  S.AddLine(xh, yl + r, xh, yh - r);
  S.AddArc(0, 0, 0, 0, xh - r, yh - r, r, 0, 90);
  S.AddLine(xh - r, yh, xl + r, yh);
  S.AddArc(0, 0, 0, 0, xl + r, yh - r, r, 90, 180);
  S.AddLine(xl, yh - r, xl, yl + r);
  S.AddArc(0, 0, 0, 0, xl + r, yl + r, r, 180, 270);
  // Joints exact: each element starts where the one before ends.
  for (int i = 0; i < S.Count(); ++i)
  {
    const auto& Prev = S.GetRecord(i == 0 ? S.Count() - 1 : i - 1);
    S.GetRecord(i)->X1 = Prev->X2;
    S.GetRecord(i)->Y1 = Prev->Y2;
  }
  if (aRotation != 0.0)
    S.RotateAroundPoint(aRotation, cx, cy);
  L.AddDataFromList(S);
}

/// Every element ends where the next one (cyclically) starts, within tol.
inline bool JointsClosed(const TBoardOutlineObjectList& L, double tol)
{
  for (int i = 0; i < L.Count(); ++i)
  {
    const auto& a = L.GetRecord(i);
    const auto& b = L.GetRecord(i + 1 == L.Count() ? 0 : i + 1);
    if (std::fabs(a->X2 - b->X1) > tol || std::fabs(a->Y2 - b->Y1) > tol)
      return false;
  }
  return true;
}

/// The element pointers of a list, to show that a list was left as it was.
inline std::vector<TBoardOutlineObjectList::TElement> Elements(const TBoardOutlineObjectList& L)
{
  return {L.begin(), L.end()};
}

/// The nine geometry values of every element, to compare lists by value.
inline std::vector<double> Geometry(const TBoardOutlineObjectList& L)
{
  std::vector<double> V;
  for (const auto& e : L)
    V.insert(V.end(), {double(e->Element), e->X1, e->Y1, e->X2, e->Y2, e->xc, e->yc, e->Rad,
                       e->StartAngle, e->EndAngle});
  return V;
}
} // namespace RepairTestShapes
