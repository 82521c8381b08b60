// Rectangles and bounding outlines, silkscreen shapes, rectangle and circle expansion, feature
// names.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/ChainPool.h"
#include "geometry/GeometryNumbers.h"

#include <algorithm>
#include <vector>

namespace
{

/// Kinds that are a closed outline by themselves on a silkscreen.
bool IsClosedSilkKind(TElementType aKind)
{
  return (aKind >= etCircle && aKind <= etOctagonalPad) || aKind == etHole;
}
} // namespace

void TBoardOutlineObjectList::AddRectangle(double length, double width)
{
  AddRectangleAsLines(0.0, 0.0, length, width, 0.0);
}

int TBoardOutlineObjectList::AddBoundingRectangle(double xl, double yl, double xh, double yh)
{
  return Add(TOutlineObject::Create(etRectangle, xl, yl, xh, yh, 0, 0, 0, 0, 0, false));
}

void TBoardOutlineObjectList::AddFromBoundingRectangle(const TBoardOutlineObjectList& aList)
{
  // An empty list has no rectangle.
  if (aList.IsEmpty())
    return;
  double xl = 0.0, yl = 0.0, xh = 0.0, yh = 0.0;
  aList.GetBoundingRectangle(xl, yl, xh, yh);
  AddBoundingRectangle(xl, yl, xh, yh);
  AddListProperties(aList);
}

void TBoardOutlineObjectList::CreateSilkScreenOutline(TOutlineLists& List, double tolerance) const
{
  // Copies of the lines, arcs and closed kinds, in list order; other kinds
  // (texts, bodies) are no part of a silkscreen outline.
  std::vector<TElement> Pool;
  for (const auto& Obj : FItems)
    if (Obj->Element == etLine || Obj->Element == etArc || IsClosedSilkKind(Obj->Element))
      Pool.push_back(TOutlineObject::CreateFromRecord(*Obj));
  // In the shapes column lines and arcs chain while the closed kinds stand
  // alone, so each closed element becomes a shape of its own.
  TChainPool Chains(std::move(Pool), TChainFamily::cfShapes, tolerance, false);
  while (!Chains.IsEmpty())
  {
    auto Shape = std::make_shared<TBoardOutlineObjectList>();
    Shape->AddListProperties(*this);
    if (Chains.GrowChain(tolerance, *Shape))
      List.Add(Shape);
  }
}

void TBoardOutlineObjectList::ConvertRectanglesToLines()
{
  TBoardOutlineObjectList Rebuilt;
  for (const auto& Obj : FItems)
  {
    if (Obj->Element != etRectangle)
    {
      Rebuilt.AddFromRecord(*Obj);
      continue;
    }
    const int First = Rebuilt.Count();
    Rebuilt.AddRectangleAsLines(Obj->X1, Obj->Y1, Obj->X2, Obj->Y2, Obj->StartAngle);
    // The sides keep the rectangle's layer, width, loop and the rest.
    for (int i = First; i < Rebuilt.Count(); ++i)
      Rebuilt.GetRecord(i)->AddProperties(*Obj);
  }
  ClearList();
  MoveObjectsFromList(Rebuilt);
}

void TBoardOutlineObjectList::ExpandCirclesByWidth()
{
  const int Limit = std::min(CountLoops(), Count());
  for (int i = 0; i < Limit; ++i)
  {
    const auto& Obj = FItems[static_cast<size_t>(i)];
    if (Obj->Element != etCircle || Obj->WidthOrHeight <= 0.0)
      continue;
    Obj->Rad += Obj->WidthOrHeight / 2.0;
    Obj->CalculateCircleData();
  }
}

void TBoardOutlineObjectList::OutlineFromLists(const TOutlineLists& aLists)
{
  double xl = cSearchStartHighInHostUnits, yl = cSearchStartHighInHostUnits,
         xh = cSearchStartLowInHostUnits, yh = cSearchStartLowInHostUnits;
  bool Any = false;
  for (const auto& L : aLists)
  {
    if (L->IsEmpty())
      continue;
    double lxl = 0.0, lyl = 0.0, lxh = 0.0, lyh = 0.0;
    L->GetBoundingRectangle(lxl, lyl, lxh, lyh);
    xl = std::min(xl, lxl);
    yl = std::min(yl, lyl);
    xh = std::max(xh, lxh);
    yh = std::max(yh, lyh);
    Any = true;
  }
  // Lists without elements give no rectangle at all.
  if (Any)
    AddRectangleAsLines(xl, yl, xh, yh, 0.0);
}

std::string TBoardOutlineObjectList::BuildSpecialPcbFeatureName() const
{
  return GetLayerStr() + ListName;
}
