// Component and layer-set bounding rectangles, and the rectangle that stands in for a missing
// component outline.
#include "pcbaccess/ComponentOutlines.h"

#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/LayerTracks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

/// Kinds 1 to 22: every primitive kind a component can own.
TObjectSet ComponentPrimitiveKinds()
{
  TObjectSet kinds;
  for (int kind = eArcObject; kind <= eSplitPlaneObject; ++kind)
    kinds.Include(kind);
  return kinds;
}

/// Every object kind that lies on a layer: all but nets, classes, design rules, from-tos,
/// differential pairs and violations, which the host keeps beside the layers (a rule's rectangle
/// is (0, 0, 0, 0) or its room's, and would pass any layer filter).
TObjectSet KindsOnLayers()
{
  const TObjectSet beside{
      eNetObject,      eClassObject, eRuleObject, eFromToObject, eDifferentialPairObject,
      eViolationObject};
  return TObjectSet(TObjectSet::All().Bits() & ~beside.Bits());
}

/// The signal layers, the two overlays and the multi-layer.
bool IsCopperOrOverlayLayer(TV6_Layer aLayer)
{
  return (aLayer >= eV6_TopLayer && aLayer <= eV6_BottomOverlay) || aLayer == eV6_MultiLayer;
}

/// A rectangle grown from the start values by contributions. The first contribution sets every
/// side, so objects at negative coordinates are measured as well as positive ones.
class TRectAccumulator
{
public:
  void Add(TCoordRect aRect)
  {
    if (aRect.left > aRect.right)
      std::swap(aRect.left, aRect.right);
    if (aRect.bottom > aRect.top)
      std::swap(aRect.bottom, aRect.top);
    if (!FAny)
    {
      Rect = aRect;
      FAny = true;
      return;
    }
    Rect.left = std::min(Rect.left, aRect.left);
    Rect.bottom = std::min(Rect.bottom, aRect.bottom);
    Rect.right = std::max(Rect.right, aRect.right);
    Rect.top = std::max(Rect.top, aRect.top);
  }
  bool Any() const { return FAny; }
  TCoordRect Rect{cBoundingRectStartLowInHostUnits, cBoundingRectStartLowInHostUnits,
                  cBoundingRectStartHighInHostUnits, cBoundingRectStartHighInHostUnits};

private:
  bool FAny = false;
};

void SetOutputs(const TCoordRect& aRect, TCoord& aLeft, TCoord& aBottom, TCoord& aRight,
                TCoord& aTop)
{
  aLeft = aRect.left;
  aBottom = aRect.bottom;
  aRight = aRect.right;
  aTop = aRect.top;
}

/// The primitives of the list on copper or overlay layers, texts left out (pads only with
/// aPadsOnly).
TRectAccumulator CopperRect(const TInterfaceList& aPrimitives, bool aPadsOnly)
{
  TRectAccumulator rect;
  for (int i = 0; i < aPrimitives.Count(); ++i)
  {
    const auto primitive = aPrimitives.ItemAs<IPCB_Primitive>(i);
    if (!primitive)
      continue;
    const TObjectId kind = primitive->GetState_ObjectId();
    if (kind == eTextObject || (aPadsOnly && kind != ePadObject))
      continue;
    if (!IsCopperOrOverlayLayer(primitive->GetState_Layer()))
      continue;
    rect.Add(primitive->BoundingRectangle());
  }
  return rect;
}

/// Adds each pad's bounding rectangle of the list as four lines.
void AddPadRectangles(const TInterfaceList& aPrimitives, TBoardOutlineObjectList& aList)
{
  for (int i = 0; i < aPrimitives.Count(); ++i)
  {
    const auto pad = aPrimitives.ItemAs<IPCB_Pad>(i);
    if (!pad)
      continue;
    const TCoordRect r = pad->BoundingRectangle();
    aList.AddRectangleAsLines(r.left, r.bottom, r.right, r.top, 0.0);
  }
}

/// Replaces each fill rectangle by the four lines of its corners turned by its rotation about its
/// location, so that the outline can be moved and turned as points.
void FillRectanglesAsCorners(TBoardOutlineObjectList& aOutline)
{
  for (int i = aOutline.Count() - 1; i >= 0; --i)
  {
    const auto rect = aOutline[i];
    if (rect->Element != etRectangle)
      continue;
    TBoardOutlineObjectList corners;
    corners.AddLine(rect->X1, rect->Y1, rect->X2, rect->Y1);
    corners.AddLine(rect->X2, rect->Y1, rect->X2, rect->Y2);
    corners.AddLine(rect->X2, rect->Y2, rect->X1, rect->Y2);
    corners.AddLine(rect->X1, rect->Y2, rect->X1, rect->Y1);
    corners.RotateAroundPoint(rect->StartAngle, rect->xc, rect->yc);
    aOutline.Delete(i);
    for (int k = corners.Count() - 1; k >= 0; --k)
      aOutline.Insert(i, corners[k]);
  }
}

/// Brings board-frame outline elements into the component's own frame: about its location,
/// turned back by its rotation, and for a bottom component mirrored as the bottom side's transform
/// mirrors (which also turns the arcs' direction, so each arc still runs the way it is drawn when
/// its extent is taken).
void IntoComponentFrame(const std::shared_ptr<IPCB_Component>& aComponent,
                        TBoardOutlineObjectList& aOutline)
{
  aOutline.AddOffsetToList(-aComponent->GetState_XLocation(), -aComponent->GetState_YLocation());
  aOutline.RotateAroundPoint(-aComponent->GetState_Rotation(), 0, 0);
  if (aComponent->GetState_V7Layer() == BottomLayerV7())
  {
    aOutline.Mirror(true, false, true);
    aOutline.RotateAroundPoint(180.0, 0, 0);
  }
}

} // namespace

void GetComponentBoundingRect(const std::shared_ptr<IPCB_Component>& aComponent, TCoord& aLeft,
                              TCoord& aBottom, TCoord& aRight, TCoord& aTop)
{
  TRectAccumulator rect;
  if (aComponent)
  {
    TInterfaceList primitives;
    GetComponentObjects(aComponent, primitives, ComponentPrimitiveKinds(),
                        TV6_LayerSet::AllLayers());
    rect = CopperRect(primitives, false);
  }
  SetOutputs(rect.Rect, aLeft, aBottom, aRight, aTop);
}

void GetComponentPadsOutline(const std::shared_ptr<IPCB_Component>& aComponent,
                             TBoardOutlineObjectList& aList)
{
  if (!aComponent)
    return;
  TInterfaceList pads;
  GetComponentObjects(aComponent, pads, TObjectSet{ePadObject}, TV6_LayerSet::AllLayers());
  TRectAccumulator rect;
  if (pads.IsEmpty())
  {
    TInterfaceList primitives;
    GetComponentObjects(aComponent, primitives, ComponentPrimitiveKinds(),
                        TV6_LayerSet::AllLayers());
    rect = CopperRect(primitives, false);
  }
  else
  {
    rect = CopperRect(pads, true);
  }
  // A rectangle that nothing extended would run inverted from the start values: no outline then.
  if (!rect.Any())
    return;
  const TCoordRect& r = rect.Rect;
  aList.AddLine(r.left, r.bottom, r.right, r.bottom);
  aList.AddLine(r.right, r.bottom, r.right, r.top);
  aList.AddLine(r.right, r.top, r.left, r.top);
  aList.AddLine(r.left, r.top, r.left, r.bottom);
}

bool OnlyPadsAndTexts(const TInterfaceList& aList)
{
  if (aList.IsEmpty())
    return false;
  for (int i = 0; i < aList.Count(); ++i)
  {
    const auto primitive = aList.ItemAs<IPCB_Primitive>(i);
    if (!primitive)
      continue;
    const TObjectId kind = primitive->GetState_ObjectId();
    if (kind != ePadObject && kind != eTextObject)
      return false;
  }
  return true;
}

void GetComponentOutline(const std::shared_ptr<IPCB_Component>& aComponent,
                         TBoardOutlineObjectList& aList)
{
  if (!aComponent)
    return;
  TInterfaceList primitives;
  GetComponentObjects(aComponent, primitives, ComponentPrimitiveKinds(), TV6_LayerSet::AllLayers());
  const bool padsOnly = OnlyPadsAndTexts(primitives);
  TBoardOutlineObjectList outline;
  if (padsOnly)
  {
    AddPadRectangles(primitives, outline);
  }
  else
  {
    PrimitivesToOutlineObjects(primitives, true, outline);
    // Texts do not count, also not when the outline is measured for flatness below.
    for (int i = outline.Count() - 1; i >= 0; --i)
      if (outline[i]->Element == etText)
        outline.Delete(i);
    FillRectanglesAsCorners(outline);
  }
  IntoComponentFrame(aComponent, outline);
  // The outline's true extent (circles, arc bulges, lines drawn either way): the list's
  // GetBoundingRectangle reads only start and end points. Flatness is measured in the component's
  // own frame: a single silkscreen line drawn at 45 degrees is as flat as one drawn at 0.
  double xl = 0, yl = 0, xh = 0, yh = 0;
  outline.GetTrueExtent(xl, yl, xh, yh);
  if (!padsOnly && (outline.IsEmpty() || std::abs(xh - xl) <= cFlatOutlineSizeInHostUnits ||
                    std::abs(yh - yl) <= cFlatOutlineSizeInHostUnits))
  {
    TBoardOutlineObjectList pads;
    AddPadRectangles(primitives, pads);
    IntoComponentFrame(aComponent, pads);
    outline.AddFromList(pads);
    outline.GetTrueExtent(xl, yl, xh, yh);
  }
  // Nothing to measure (a component of texts only): no rectangle rather than one at the origin.
  if (outline.IsEmpty())
    return;
  aList.AddRectangleAsLines(xl, yl, xh, yh, 0.0);
}

void GetObjectsBoundingRect(const std::shared_ptr<IPCB_Board>& aBoard,
                            const TV6_LayerSet& aLayerSet, TCoord& aLeft, TCoord& aBottom,
                            TCoord& aRight, TCoord& aTop)
{
  TRectAccumulator rect;
  if (aBoard)
  {
    TInterfaceList objects;
    const TObjectSet kinds = KindsOnLayers();
    if (AnyBoardObjectSelected(aBoard, kinds, aLayerSet))
    {
      // The selected objects layer by layer in increasing classic number, board order within a
      // layer: one walk of the board, then a stable sort by layer.
      TInterfaceList selected;
      GetSelectedBoardObjects(aBoard, selected, kinds, aLayerSet);
      std::vector<std::pair<int, std::shared_ptr<IHostInterface>>> byLayer;
      for (const auto& item : selected)
      {
        const auto primitive = std::dynamic_pointer_cast<IPCB_Primitive>(item);
        byLayer.emplace_back(primitive ? primitive->GetState_Layer() : 0, item);
      }
      std::stable_sort(byLayer.begin(), byLayer.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [layer, item] : byLayer)
        if (layer >= 1)
          objects.Add(item);
    }
    else
    {
      GetBoardObjects(aBoard, objects, kinds, aLayerSet);
    }
    for (int i = 0; i < objects.Count(); ++i)
    {
      const auto primitive = objects.ItemAs<IPCB_Primitive>(i);
      if (!primitive || primitive->GetState_ObjectId() == eComponentObject)
        continue;
      const TCoordRect r = primitive->BoundingRectangle();
      if (r.left < 0 && r.bottom < 0)
        continue;
      rect.Add(r);
    }
  }
  SetOutputs(rect.Rect, aLeft, aBottom, aRight, aTop);
}
