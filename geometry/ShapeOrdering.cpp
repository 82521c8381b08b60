// Ordering chained loops: the outer loop first and counter-clockwise, the others clockwise.
#include "geometry/BoardOutlineObjectList.h"

#include <limits>

void TBoardOutlineObjectList::GetElementMaxPoint(const TOutlineObject& aObj, double& x, double& y)
{
  // All comparisons are exact: the point only has to rank elements, and
  // shared vertices must rank the same way from both elements.
  const TOutlineObject& o = aObj;
  if (o.Element == etCircle)
  {
    x = o.xc + o.Rad;
    y = o.yc + o.Rad;
    return;
  }
  if (o.Element == etArc)
  {
    if (o.X1 == o.X2)
    {
      x = o.xc + o.Rad;
      y = o.Y1 > o.Y2 ? o.Y1 : o.Y2;
      return;
    }
    if (o.Y1 == o.Y2)
    {
      x = o.X1 > o.X2 ? o.X1 : o.X2;
      y = o.yc + o.Rad;
      return;
    }
    const bool Right = o.X1 > o.xc;
    const bool Left = o.X1 < o.xc;
    const bool Above = o.Y1 > o.yc;
    const bool Below = o.Y1 < o.yc;
    // Arcs starting in these quadrants with this direction sweep through the
    // upper-right extreme of their circle.
    if ((Right && Above && o.IsCW) || (Left && Above && !o.IsCW) || (Left && Below && !o.IsCW) ||
        (Right && Below && !o.IsCW))
    {
      x = o.xc + o.Rad;
      y = o.yc + o.Rad;
      return;
    }
  }
  else if (o.X2 == o.X1)
  {
    const bool UseEnd = o.Y2 > o.Y1;
    x = UseEnd ? o.X2 : o.X1;
    y = UseEnd ? o.Y2 : o.Y1;
    return;
  }
  else if (o.Y2 == o.Y1)
  {
    x = o.X2;
    y = o.Y2;
    return;
  }
  const bool UseEnd = o.X2 > o.X1;
  x = UseEnd ? o.X2 : o.X1;
  y = UseEnd ? o.Y2 : o.Y1;
}

void TBoardOutlineObjectList::GetListMaxPoint(const TBoardOutlineObjectList& aList, double& x,
                                              double& y)
{
  // An empty list never wins against a real one.
  x = -std::numeric_limits<double>::infinity();
  y = -std::numeric_limits<double>::infinity();
  bool First = true;
  for (const auto& e : aList)
  {
    double ex = 0.0;
    double ey = 0.0;
    GetElementMaxPoint(*e, ex, ey);
    if (First || ex > x)
      x = ex;
    if (First || ey > y)
      y = ey;
    First = false;
  }
}

int TBoardOutlineObjectList::GetOutermostElement(const TBoardOutlineObjectList& aList)
{
  int Result = -1;
  double bx = 0.0;
  double by = 0.0;
  for (int i = 0; i < aList.Count(); ++i)
  {
    double x = 0.0;
    double y = 0.0;
    GetElementMaxPoint(*aList.FItems[static_cast<size_t>(i)], x, y);
    if (Result < 0 || x > bx || y > by)
    {
      Result = i;
      bx = x;
      by = y;
    }
  }
  return Result;
}

int TBoardOutlineObjectList::GetOuterLoopIndex(const TOutlineLists& Loops)
{
  if (Loops.IsEmpty())
    return -1;
  int Result = 0;
  double cx = 0.0;
  double cy = 0.0;
  GetListMaxPoint(*Loops[0], cx, cy);
  for (int k = 1; k < Loops.Count(); ++k)
  {
    double x = 0.0;
    double y = 0.0;
    GetListMaxPoint(*Loops[k], x, y);
    if (x > cx && y > cy)
    {
      Result = k;
      cx = x;
      cy = y;
    }
  }
  return Result;
}

void TBoardOutlineObjectList::OuterShapeToStartOfList(TOutlineLists& aLists)
{
  const int Outer = GetOuterLoopIndex(aLists);
  if (Outer > 0)
    aLists.Move(Outer, 0);
}

void TBoardOutlineObjectList::MoveLargestShapeToTopOfList(TOutlineLists& aLists)
{
  OuterShapeToStartOfList(aLists);
}

namespace
{
// Winding of a shape read from one straight (or other non-arc) element on its
// outer edge: running down or right there means clockwise, otherwise the
// element runs towards the origin.
bool LineRunsClockwise(const TOutlineObject& e)
{
  if (e.X1 == e.X2 && e.Y1 > e.Y2)
    return true;
  if (e.Y1 == e.Y2 && e.X1 < e.X2)
    return true;
  return e.X1 * e.X1 + e.Y1 * e.Y1 > e.X2 * e.X2 + e.Y2 * e.Y2;
}
} // namespace

bool TBoardOutlineObjectList::ShapeIsClockwise(const TBoardOutlineObjectList& aList, int index)
{
  const int i = GetOutermostElement(aList);
  if (i < 0)
    return false;
  const TOutlineObject& e = *aList.FItems[static_cast<size_t>(i)];
  if (e.Element == etCircle)
    return index != 0; // so that a circle is appended unreversed in any position
  if (e.Element == etArc)
    return e.IsCW;
  return LineRunsClockwise(e);
}

bool TBoardOutlineObjectList::ShapeIsClockwiseTest() const
{
  if (Count() <= 1)
    return false;
  const TOutlineObject& e = *FItems[static_cast<size_t>(GetOutermostElement(*this))];
  if (e.Element == etArc)
    return e.IsCW;
  return LineRunsClockwise(e);
}

void TBoardOutlineObjectList::SortShapes(TOutlineLists& aShapes)
{
  ClearList();
  AddShapesSorted(aShapes);
}

void TBoardOutlineObjectList::AddShapesSorted(TOutlineLists& aShapes)
{
  OuterShapeToStartOfList(aShapes);
  for (int i = 0; i < aShapes.Count(); ++i)
  {
    const TBoardOutlineObjectList& Shape = *aShapes[i];
    if (Shape.IsEmpty())
      continue; // no winding to read; nothing to append either
    const bool Clockwise = ShapeIsClockwise(Shape, i);
    // The outer shape must run counter-clockwise, every other one clockwise.
    const bool Reverse = i == 0 ? Clockwise : !Clockwise;
    if (Reverse)
      for (int j = Shape.Count() - 1; j >= 0; --j)
      {
        const TElement& e = Shape.FItems[static_cast<size_t>(j)];
        e->SwapPoints();
        e->LoopLabel = i;
        Add(e);
      }
    else
      for (const TElement& e : Shape)
      {
        e->LoopLabel = i;
        Add(e);
      }
  }
}

void TBoardOutlineObjectList::AssignLoopLabels(const TOutlineLists& Loops)
{
  for (int k = 0; k < Loops.Count(); ++k)
    for (const TElement& e : *Loops[k])
    {
      e->LoopLabel = k;
      Add(e);
    }
}
