// Direction angle, distance and arc end points.
#include "pcbaccess/PlaneGeometry.h"

#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PcbAccessNumbers.h"

#include <cmath>
#include <numbers>

namespace
{

} // namespace

double GetLineAngle(double aX1, double aY1, double aX2, double aY2)
{
  // Vertical lines are split off because their slope would divide by zero.
  if (aX1 == aX2)
  {
    if (aY1 > aY2)
      return 90;
    if (aY1 < aY2)
      return 270;
    return 0;
  }
  double angle = std::atan((aY1 - aY2) / (aX1 - aX2)) * cDegreesPerRadian;
  // atan only covers -90 to 90, so the left half-plane needs a half turn: (0, 1) seen from (1, 0)
  // has slope -1, which gives -45 + 180 = 135.
  return aX1 > aX2 ? angle : angle + 180;
}

TCoord GetPointDistance(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2)
{
  // Widened before the subtraction, since the difference of two far-apart coordinates could
  // overflow TCoord.
  double dx = static_cast<double>(aX2) - aX1;
  double dy = static_cast<double>(aY2) - aY1;
  return ToHostCoord(std::sqrt(dx * dx + dy * dy));
}

void GetArcEndPoints(const std::shared_ptr<IPCB_Arc>& aArc, TCoord& aX1, TCoord& aY1, TCoord& aX2,
                     TCoord& aY2)
{
  if (!aArc)
    return;
  double xc = aArc->GetState_CenterX();
  double yc = aArc->GetState_CenterY();
  double radius = aArc->GetState_Radius();
  // The angles come in degrees, while cos and sin take radians.
  double start = aArc->GetState_StartAngle() / cDegreesPerRadian;
  double end = aArc->GetState_EndAngle() / cDegreesPerRadian;
  aX1 = ToHostCoord(radius * std::cos(start) + xc);
  aY1 = ToHostCoord(radius * std::sin(start) + yc);
  aX2 = ToHostCoord(radius * std::cos(end) + xc);
  aY2 = ToHostCoord(radius * std::sin(end) + yc);
}
