// Cylinder and sphere bodies: the sketch plane, position and height of a cylinder, a sphere's
// profile.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

using geometry_detail::RoundHalfEven;

// Derives the sketch plane from the cylinder's tilt; a tilt matching no case below keeps "xy".
// CylRz changes in place, so a second call would subtract the rotation again.
void TBoardOutlineObjectList::SetVedidiBodyCylinderBasePlaneId(double CompRotationInDegrees,
                                                               bool aTop)
{
  BodyBasePlaneId = "xy";
  ReverseExtrudeDir = false;

  // With CylRz at 90, an unreduced 360 would give -270, which matches neither 90 nor 270 below.
  double Rotation = CompRotationInDegrees == 360.0 ? 0.0 : CompRotationInDegrees;
  if (!aTop)
    Rotation -= 180.0;
  // The rotation about Z stays relative to the component.
  CylRz -= Rotation;
  if (CylRz == -180.0)
    CylRz = 180.0;

  // Whole degrees let the exact comparisons absorb small deviations: 89.8 counts as 90.
  const double rx = RoundHalfEven(CylRx);
  const double ry = RoundHalfEven(CylRy);
  const double rz = RoundHalfEven(CylRz);
  if (rx == 0.0 && ry == 0.0)
    return;
  if (rx == 90.0)
  {
    if (rz == 90.0)
      BodyBasePlaneId = "yz";
    else
    {
      BodyBasePlaneId = "xz";
      ReverseExtrudeDir = true;
    }
    return;
  }
  if (rx == 0.0 && ry == 90.0)
  {
    BodyBasePlaneId = (rz == 90.0 || rz == 270.0) ? "xz" : "yz";
    ReverseExtrudeDir = true;
  }
}

// Relies on BodyBasePlaneId being set already. The first element's centre is rewritten in sketch
// coordinates, so a repeated call would convert it twice.
void TBoardOutlineObjectList::SetCylinderCenterHeightAndPlaneOffset(bool aOrientationIsFront,
                                                                    double& PlaneOffset)
{
  if (IsEmpty())
    return;
  TOutlineObject& Circle = *First();
  const double w = Circle.WidthOrHeight;
  const double O = offset;
  const bool xy = SameText(BodyBasePlaneId, "xy");
  const bool xz = SameText(BodyBasePlaneId, "xz");
  const bool yz = SameText(BodyBasePlaneId, "yz");
  if (aOrientationIsFront)
  {
    if (xy)
      PlaneOffset = O;
    else if (xz)
    {
      // Read yc before overwriting it: w 10, yc 3 and O 2 give a plane offset of 8 and a new yc of
      // 2.
      PlaneOffset = w / 2.0 + Circle.yc;
      Circle.yc = O;
      Circle.xc = -Circle.xc;
    }
    else if (yz)
    {
      PlaneOffset = w / 2.0 + Circle.xc;
      Circle.xc = -O;
    }
  }
  else
  {
    if (xy)
    {
      PlaneOffset = -O;
      // Seen from the back, a body away from the board lies mirrored.
      if (!SameValueWithin(-O, 0.0, cPlaneOffsetZeroToleranceInHostUnits))
        Circle.MirrorObject(true, true, false);
    }
    else if (xz)
    {
      PlaneOffset = w / 2.0 + Circle.yc;
      Circle.yc = O;
    }
    else if (yz)
    {
      // The order matters: xc feeds the plane offset before it takes yc, and yc is handed on
      // before it takes O.
      PlaneOffset = -(w / 2.0 + Circle.xc);
      Circle.xc = Circle.yc;
      Circle.yc = O;
    }
  }
  BodyHeight = w;
}

// True only when the sphere was the sole element; with others present the list is still changed.
bool TBoardOutlineObjectList::ConvertSphereToElements()
{
  if (IsEmpty() || First()->Element != etSphere)
    return false;
  // This handle keeps the sphere readable after SetItem replaces it.
  const TElement Sphere = First();
  const double r = Sphere->Rad;
  // The profile to revolve: the upper half circle and the diameter under it.
  auto Arc =
      TOutlineObject::Create(etArc, 0, 0, 0, 0, Sphere->xc, Sphere->yc, r, 0.0, 180.0, false);
  Arc->AddProperties(*Sphere);
  Arc->IsCW = false;
  SetItem(0, Arc);
  // Runs from the arc's 180 degree end to its start, closing the profile: centre x 5 and radius 2
  // give 3 to 7.
  const int LineIndex = AddLine(Sphere->xc - r, Sphere->yc, Sphere->xc + r, Sphere->yc);
  GetRecord(LineIndex)->AddProperties(*Sphere);
  return Count() == 2;
}

// Never below zero, and zero for no lists.
double TBoardOutlineObjectList::HeightFromLists(const TOutlineLists& aLists)
{
  double Height = 0.0;
  for (const auto& L : aLists)
    Height = std::max(Height, L->BodyHeight);
  return Height;
}
