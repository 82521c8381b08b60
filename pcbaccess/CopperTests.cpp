// Copper-on-layer tests of pads and vias, classic layer predicates, and plane cut-out shapes.
#include "pcbaccess/CopperTests.h"

#include <cmath>
#include <numbers>

namespace
{

double ArcSinDegrees(double aValue)
{
  return std::asin(aValue) * 180.0 / std::numbers::pi;
}

/// One air-gap piece of span aSpan degrees starting at angle 0: the inner and the outer arc between
/// the spoke edges and the two radial lines that close them, chained into one shape.
std::shared_ptr<TBoardOutlineObjectList> MakeReliefPiece(double aXC, double aYC, double aInner,
                                                         double aOuter, double aInnerHalfAngle,
                                                         double aOuterHalfAngle, double aSpan)
{
  auto pointAt = [&](double aRadius, double aAngle, double& aX, double& aY)
  {
    const double radians = aAngle * std::numbers::pi / 180.0;
    aX = aXC + aRadius * std::cos(radians);
    aY = aYC + aRadius * std::sin(radians);
  };
  double ix1, iy1, ix2, iy2, ox1, oy1, ox2, oy2;
  const double innerStart = aInnerHalfAngle, innerEnd = aSpan - aInnerHalfAngle;
  const double outerStart = aOuterHalfAngle, outerEnd = aSpan - aOuterHalfAngle;
  pointAt(aInner, innerStart, ix1, iy1);
  pointAt(aInner, innerEnd, ix2, iy2);
  pointAt(aOuter, outerStart, ox1, oy1);
  pointAt(aOuter, outerEnd, ox2, oy2);

  auto piece = std::make_shared<TBoardOutlineObjectList>();
  piece->AddArc(ix1, iy1, ix2, iy2, aXC, aYC, aInner, innerStart, innerEnd);
  piece->AddArc(ox1, oy1, ox2, oy2, aXC, aYC, aOuter, outerStart, outerEnd);
  piece->AddLine(ix1, iy1, ox1, oy1);
  piece->AddLine(ix2, iy2, ox2, oy2);
  piece->MakeShape(cReliefShapeToleranceInHostUnits);
  return piece;
}

/// A new list with copies of aPiece's elements and properties, turned by aAngle about (aXC, aYC).
std::shared_ptr<TBoardOutlineObjectList> RotatedCopy(const TBoardOutlineObjectList& aPiece,
                                                     double aAngle, double aXC, double aYC)
{
  auto copy = std::make_shared<TBoardOutlineObjectList>();
  copy->AddFromList(aPiece);
  copy->RotateAroundPoint(aAngle, aXC, aYC);
  return copy;
}

/// The cut-out of a pad or via in an internal plane, from the connection values they share.
void AddPlaneShape(IPCB_PlaneConnection& aObject, double aX, double aY, double aHoleSize,
                   TV6_Layer aLayer, TOutlineLists& aLists)
{
  switch (aObject.PlaneConnectionStyleForLayer(aLayer))
  {
  case ePlaneNoConnect:
  {
    auto list = std::make_shared<TBoardOutlineObjectList>();
    if (list->AddCircle(aX, aY, aHoleSize / 2.0 + aObject.GetState_PowerPlaneClearance()) >= 0)
      aLists.Add(list);
    break;
  }
  case ePlaneReliefConnect:
    BuildThermalReliefOutline(aX, aY, aHoleSize, aObject.GetState_PowerPlaneReliefExpansion(),
                              aObject.GetState_ReliefAirGap(),
                              aObject.GetState_ReliefConductorWidth(),
                              aObject.GetState_ReliefEntries(), aLists);
    break;
  case ePlaneDirectConnect:
    break;
  }
}

} // namespace

bool ViaHasNoCopperOnLayer(const std::shared_ptr<IPCB_Via>& aVia, TV6_Layer aLayer)
{
  if (!aVia)
    return false;
  return aVia->GetState_HoleSize() >= aVia->GetState_SizeOnLayer(V6LayerToV7Layer(aLayer));
}

bool PadHasNoCopperOnLayer(const std::shared_ptr<IPCB_Pad>& aPad, TV6_Layer aLayer)
{
  if (!aPad || aPad->GetState_V7Layer() != MultiLayerV7())
    return false;
  const TV7_Layer layer = V6LayerToV7Layer(aLayer);
  const TCoord x = aPad->GetState_XStackSizeOnLayer(layer);
  const TCoord y = aPad->GetState_YStackSizeOnLayer(layer);
  const TCoord hole = aPad->GetState_HoleSize();
  const bool slot = aPad->GetState_HoleType() == eSlotHole;
  const TCoord slotWidth = slot ? aPad->GetState_HoleWidth() : 0;
  if (x == y)
    return hole >= x;
  // A slot is taken to lie along the pad's longer side.
  if (x > y)
    return slot ? hole >= y && slotWidth >= x : hole >= x;
  return slot ? hole >= x && slotWidth >= y : hole >= y;
}

bool IsV6SignalLayer(int aLayer)
{
  return aLayer >= eV6_TopLayer && aLayer <= eV6_BottomLayer;
}

bool IsV6InternalPlaneLayer(int aLayer)
{
  return aLayer >= eV6_InternalPlane1 && aLayer <= eV6_InternalPlane16;
}

void AddPadPlaneShape(const std::shared_ptr<IPCB_Pad>& aPad, TV6_Layer aLayer,
                      TOutlineLists& aLists)
{
  if (!aPad)
    return;
  AddPlaneShape(*aPad, aPad->GetState_XLocation(), aPad->GetState_YLocation(),
                aPad->GetState_HoleSize(), aLayer, aLists);
}

void AddViaPlaneShape(const std::shared_ptr<IPCB_Via>& aVia, TV6_Layer aLayer,
                      TOutlineLists& aLists)
{
  if (!aVia)
    return;
  AddPlaneShape(*aVia, aVia->GetState_XLocation(), aVia->GetState_YLocation(),
                aVia->GetState_HoleSize(), aLayer, aLists);
}

void BuildThermalReliefOutline(double aXC, double aYC, double aHoleSize, double aReliefExpansion,
                               double aAirGap, double aConductorWidth, int aEntries,
                               TOutlineLists& aLists)
{
  double span = 0;
  if (aEntries == 4)
    span = 90;
  else if (aEntries == 2)
    span = 180;
  else
    return;

  const double inner = aHoleSize / 2.0 + aReliefExpansion;
  const double outer = inner + aAirGap;
  const double halfWidth = aConductorWidth / 2.0;
  if (!(inner > 0) || !(outer > 0))
    return;

  double innerHalfAngle = 0, outerHalfAngle = 0;
  if (halfWidth != 0)
  {
    // A spoke wider than the ring has no defined edge angle: no relief for this pad or via.
    if (std::fabs(halfWidth / inner) > 1 || std::fabs(halfWidth / outer) > 1)
      return;
    innerHalfAngle = ArcSinDegrees(halfWidth / inner);
    outerHalfAngle = ArcSinDegrees(halfWidth / outer);
  }
  // Spokes that meet across a piece leave no air gap; an arc would otherwise run the wrong way
  // round.
  if (2 * innerHalfAngle >= span || 2 * outerHalfAngle >= span)
    return;

  auto first = MakeReliefPiece(aXC, aYC, inner, outer, innerHalfAngle, outerHalfAngle, span);
  if (aEntries == 4)
  {
    first->RotateAroundPoint(45, aXC, aYC);
    aLists.Add(first);
    for (double angle : {90.0, 180.0, 270.0})
      aLists.Add(RotatedCopy(*first, angle, aXC, aYC));
  }
  else
  {
    aLists.Add(first);
    aLists.Add(RotatedCopy(*first, 180, aXC, aYC));
  }
}
