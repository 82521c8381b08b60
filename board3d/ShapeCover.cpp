// Outlines compared as shapes: each element sampled and the samples looked up, by cell, on the
// other outline's elements.
#include "board3d/ShapeCover.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace
{

/// A cover registers an element in at most this many cells; a longer one is asked of every point.
constexpr int64_t cMostCellsOfOneElement = 4096;
/// Points taken along an element besides its ends.
constexpr int cSamplesAlong = 7;

bool IsRoundElement(const TOutlineObject& aElement)
{
  return aElement.Element == etCircle || aElement.Element == etCircularPad;
}

bool IsCoverable(const TOutlineObject& aElement)
{
  return aElement.Element == etLine || aElement.Element == etArc || IsRoundElement(aElement);
}

/// The angle, in radians, from which an arc sweeps counter-clockwise, and the sweep (a full turn
/// for none). A clockwise arc runs from its start angle back to its end angle: it covers the
/// points counter-clockwise from its end angle, as the host draws it.
std::pair<double, double> ArcSweep(const TOutlineObject& aArc)
{
  const double from = aArc.IsCW ? aArc.EndAngle : aArc.StartAngle;
  const double to = aArc.IsCW ? aArc.StartAngle : aArc.EndAngle;
  const double degrees = std::fmod(std::fmod(to - from, 360) + 360, 360);
  return {from * std::numbers::pi / 180, (degrees == 0 ? 360 : degrees) * std::numbers::pi / 180};
}

/// The point at aT (0 to 1) along an element.
std::pair<double, double> PointAlong(const TOutlineObject& aElement, double aT)
{
  if (aElement.Element == etLine)
    return {aElement.X1 + (aElement.X2 - aElement.X1) * aT,
            aElement.Y1 + (aElement.Y2 - aElement.Y1) * aT};
  double start = 0, sweep = 2 * std::numbers::pi;
  if (aElement.Element == etArc)
    std::tie(start, sweep) = ArcSweep(aElement);
  const double angle = start + sweep * aT;
  return {aElement.xc + aElement.Rad * std::cos(angle),
          aElement.yc + aElement.Rad * std::sin(angle)};
}

double DistanceTo(const TOutlineObject& aElement, double aX, double aY)
{
  if (aElement.Element == etLine)
  {
    const double dx = aElement.X2 - aElement.X1, dy = aElement.Y2 - aElement.Y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((aX - aElement.X1) * dx + (aY - aElement.Y1) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(aX - aElement.X1 - t * dx, aY - aElement.Y1 - t * dy);
  }
  const double fromCentre = std::hypot(aX - aElement.xc, aY - aElement.yc);
  if (aElement.Element != etArc)
    return std::fabs(fromCentre - aElement.Rad);
  const auto [start, sweep] = ArcSweep(aElement);
  double along =
      std::fmod(std::atan2(aY - aElement.yc, aX - aElement.xc) - start, 2 * std::numbers::pi);
  if (along < 0)
    along += 2 * std::numbers::pi;
  if (along <= sweep)
    return std::fabs(fromCentre - aElement.Rad);
  const auto [x1, y1] = PointAlong(aElement, 0);
  const auto [x2, y2] = PointAlong(aElement, 1);
  return std::min(std::hypot(aX - x1, aY - y1), std::hypot(aX - x2, aY - y2));
}

/// An element's box, grown by aTol.
void BoxOf(const TOutlineObject& aElement, double aTol, double& aX1, double& aY1, double& aX2,
           double& aY2)
{
  if (aElement.Element == etLine)
  {
    aX1 = std::min(aElement.X1, aElement.X2);
    aX2 = std::max(aElement.X1, aElement.X2);
    aY1 = std::min(aElement.Y1, aElement.Y2);
    aY2 = std::max(aElement.Y1, aElement.Y2);
  }
  else
  {
    aX1 = aElement.xc - aElement.Rad;
    aX2 = aElement.xc + aElement.Rad;
    aY1 = aElement.yc - aElement.Rad;
    aY2 = aElement.yc + aElement.Rad;
  }
  aX1 -= aTol;
  aY1 -= aTol;
  aX2 += aTol;
  aY2 += aTol;
}

} // namespace

TShapeCover::TShapeCover(const TBoardOutlineObjectList& aElements, double aTol) : FTol(aTol)
{
  double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
  for (const auto& element : aElements)
    if (element && IsCoverable(*element))
    {
      FElements.push_back(*element);
      double ex1 = 0, ey1 = 0, ex2 = 0, ey2 = 0;
      BoxOf(*element, aTol, ex1, ey1, ex2, ey2);
      x1 = std::min(x1, ex1);
      y1 = std::min(y1, ey1);
      x2 = std::max(x2, ex2);
      y2 = std::max(y2, ey2);
    }
  if (FElements.empty())
    return;
  // About one element a cell, never cells smaller than the tolerance.
  FCell =
      std::max({4 * aTol, 1.0, std::hypot(x2 - x1, y2 - y1) / std::sqrt(double(FElements.size()))});
  for (size_t i = 0; i < FElements.size(); ++i)
  {
    double ex1 = 0, ey1 = 0, ex2 = 0, ey2 = 0;
    BoxOf(FElements[i], aTol, ex1, ey1, ex2, ey2);
    const int64_t cx1 = CellOf(ex1), cy1 = CellOf(ey1), cx2 = CellOf(ex2), cy2 = CellOf(ey2);
    if ((cx2 - cx1 + 1) * (cy2 - cy1 + 1) > cMostCellsOfOneElement)
    {
      FLong.push_back(i);
      continue;
    }
    for (int64_t x = cx1; x <= cx2; ++x)
      for (int64_t y = cy1; y <= cy2; ++y)
        FCells[KeyOf(x, y)].push_back(i);
  }
}

int64_t TShapeCover::CellOf(double aValue) const
{
  return static_cast<int64_t>(std::floor(aValue / FCell));
}

uint64_t TShapeCover::KeyOf(int64_t aX, int64_t aY)
{
  return (static_cast<uint64_t>(aX) << 32) ^ static_cast<uint64_t>(aY & 0xffffffff);
}

bool TShapeCover::CoversPoint(double aX, double aY) const
{
  const auto isNear = [&](size_t aIndex) { return DistanceTo(FElements[aIndex], aX, aY) <= FTol; };
  if (std::any_of(FLong.begin(), FLong.end(), isNear))
    return true;
  const auto at = FCells.find(KeyOf(CellOf(aX), CellOf(aY)));
  return at != FCells.end() && std::any_of(at->second.begin(), at->second.end(), isNear);
}

bool TShapeCover::Covers(const TOutlineObject& aElement) const
{
  if (!IsCoverable(aElement))
    return true;
  for (int k = 0; k <= cSamplesAlong + 1; ++k)
  {
    const auto [x, y] = PointAlong(aElement, double(k) / (cSamplesAlong + 1));
    if (!CoversPoint(x, y))
      return false;
  }
  return true;
}

bool TShapeCover::CoversAll(const TBoardOutlineObjectList& aElements) const
{
  return std::all_of(aElements.begin(), aElements.end(),
                     [this](const auto& aElement) { return !aElement || Covers(*aElement); });
}

bool SameShape(const TBoardOutlineObjectList& aA, const TBoardOutlineObjectList& aB, double aTol)
{
  const TShapeCover coverA(aA, aTol), coverB(aB, aTol);
  return !coverA.IsEmpty() && !coverB.IsEmpty() && coverB.CoversAll(aA) && coverA.CoversAll(aB);
}
