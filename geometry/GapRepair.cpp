// End-point and gap repair: exact joints for closed shapes, polygon vertices to chains, gap-error
// lists.
#include "geometry/BoardOutlineObjectList.h"
#include "platform/rtl/SysUtils.h"

#include <string>

namespace
{
// Name of the list that holds a chain the chaining could not close.
const std::string KGapErrorsName = "GapErrors";
} // namespace

int TBoardOutlineObjectList::CloseGapsInSingleShapeList(TBoardOutlineObjectList& aList,
                                                        double aTolerance)
{
  const int n = aList.Count();
  if (n < 2)
    return 0;
  int Open = 0;
  // Every joint is tried, whatever the earlier ones gave.
  for (int i = 0; i < n; ++i)
  {
    const int j = (i == n - 1) ? 0 : i + 1;
    if (!CloseGapBetweenAdjacentElements(i, j, aTolerance, aList))
      ++Open;
  }
  return Open;
}

bool TBoardOutlineObjectList::ReCalculateEndPoints(double aTolerance)
{
  TOutlineLists Shapes;
  if (!CreateShapes(aTolerance, aTolerance, Shapes))
    return false;
  int Open = 0;
  for (const auto& Shape : Shapes)
    Open += CloseGapsInSingleShapeList(*Shape, aTolerance);
  if (Open != 0)
    return false;
  ClearList();
  for (const auto& Shape : Shapes)
    AddDataFromList(*Shape);
  return true;
}

bool TBoardOutlineObjectList::PolygonPointsToNormalList(double aTol, TOutlineLists& aFurtherShapes)
{
  const int n = Count();
  if (n == 0)
    return false;
  for (int i = n - 1; i >= 1; --i)
  {
    GetRecord(i - 1)->X2 = GetRecord(i)->X1;
    GetRecord(i - 1)->Y2 = GetRecord(i)->Y1;
  }
  const TOutlineObject& First = *GetRecord(0);
  TOutlineObject& LastObj = *GetRecord(n - 1);
  // A repeated closing vertex is dropped; otherwise the last vertex closes back to the first.
  if (n > 1 && PointsMatchWithin(First.X1, First.Y1, LastObj.X1, LastObj.Y1, aTol))
    Delete(n - 1);
  else
  {
    LastObj.X2 = First.X1;
    LastObj.Y2 = First.Y1;
  }
  for (const auto& Obj : *this)
    if (Obj->Element == etArc)
      Obj->CalculateArcAnglesUsingEndPoints();

  TOutlineLists Shapes;
  if (!ChainShapes(aTol, Shapes))
    return false;
  for (const auto& Shape : Shapes)
    Shape->DeleteZeroLengthLines(0.0);
  // A polygon that passes through its first vertex again chains into several
  // shapes: the first stays here, each further one goes back to the caller.
  ClearList();
  MoveObjectsFromList(*Shapes.Items(0));
  for (int k = 1; k < Shapes.Count(); ++k)
    aFurtherShapes.Add(Shapes.Items(k));
  return true;
}

void TBoardOutlineObjectList::AssignAsGapErrorList()
{
  ListName = KGapErrorsName;
}

bool TBoardOutlineObjectList::GetGapElements(TOutlineLists& aLists)
{
  if (aLists.Count() < 2 || !SameText(aLists.Last()->ListName, KGapErrorsName))
    return false;
  ListName = KGapErrorsName + "_" + aLists.First()->ListName;
  MoveObjectsFromList(*aLists.Last());
  return true;
}

bool TBoardOutlineObjectList::IsGapErrorList() const
{
  return ListName.find(KGapErrorsName) != std::string::npos;
}

int TBoardOutlineObjectList::FixSingleShape(double /*aTol*/)
{
  // At tolerance 0 only exact joints and meeting arcs count as closed; the
  // copy is taken over when some joint stayed open, keeping the arc joins.
  TBoardOutlineObjectList Copy;
  Copy.OwnsObjects = true;
  Copy.AddDataFromList(*this);
  const int Open = CloseGapsInSingleShapeList(Copy, 0.0);
  if (Open != 0)
  {
    ClearList();
    MoveObjectsFromList(Copy);
  }
  return Open;
}
