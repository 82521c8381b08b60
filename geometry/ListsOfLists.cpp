// Outline lists and object lists of them: copying and moving whole lists, loop labels per list.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/ChainPool.h"

#include <vector>

// Returns the position of the new copy in TargetList, which InsertListIntoObjectLists relies on to
// move it. The copy is complete before it is added, so aList itself is not put into the target.
int TBoardOutlineObjectList::AddListToObjectList(const TBoardOutlineObjectList& aList,
                                                 TOutlineLists& TargetList)
{
  auto Copy = std::make_shared<TBoardOutlineObjectList>();
  Copy->AddFromList(aList);
  return TargetList.Add(Copy);
}

void TBoardOutlineObjectList::AddListsToObjectListFromObjectList(const TOutlineLists& aLists,
                                                                 TOutlineLists& TargetLists)
{
  // Snapshot first: the two object lists may be one.
  const std::vector<std::shared_ptr<TBoardOutlineObjectList>> Sources(aLists.begin(), aLists.end());
  for (const auto& L : Sources)
    AddListToObjectList(*L, TargetLists);
}

void TBoardOutlineObjectList::AddObjectListsToList(const TOutlineLists& aLists)
{
  for (const auto& L : aLists)
    AddFromList(*L);
}

void TBoardOutlineObjectList::ExtractObjectListsToList(TOutlineLists& aLists)
{
  for (const auto& L : aLists)
    ExtractObjectsFromList(*L);
}

bool TBoardOutlineObjectList::ExtractObjectsFromObjectLists(TOutlineLists& aLists, double aTol)
{
  // All elements are gathered into this list first, so that chains can be formed across the
  // borders of the former lists. The same tolerance then serves for both arguments, and the result
  // is that of MakeListWithTolerance.
  ExtractObjectListsToList(aLists);
  return MakeListWithTolerance(*this, aTol, aTol);
}

void TBoardOutlineObjectList::CopyPropertiesToList(TBoardOutlineObjectList& aList) const
{
  // aList keeps its geometry but in element objects of its own, so that it no
  // longer shares them with the lists it was filled from.
  const std::vector<TElement> Former(aList.begin(), aList.end());
  // Former keeps the elements alive past this call; without it there would be nothing left to copy
  // from.
  aList.ClearList();
  for (const auto& Obj : Former)
    aList.AddFromRecord(*Obj);
  aList.AddListProperties(*this);
}

void TBoardOutlineObjectList::AssignIdfLoopNumberToLists(TOutlineLists& aLists)
{
  // The label is the position of the list, counted from 0, so the third list gets 2. Reordering
  // the lists afterwards leaves the labels out of step with the positions.
  for (int k = 0; k < aLists.Count(); ++k)
    aLists[k]->AssignLoopLabelForList(k);
}

void TBoardOutlineObjectList::ExtractObjectListsToListWithProperties(TOutlineLists& aLists)
{
  if (aLists.IsEmpty())
    return;
  // The properties come from the first list only and are read before its elements are extracted.
  // The test above is needed because entry 0 must exist.
  AddListProperties(*aLists[0]);
  ExtractObjectListsToList(aLists);
}

void TBoardOutlineObjectList::InsertListIntoObjectLists(
    const TBoardOutlineObjectList& aListToInsert, TOutlineLists& TargetObjectList)
{
  const int Index = AddListToObjectList(aListToInsert, TargetObjectList);
  TargetObjectList.Move(Index, 0);
}

int TBoardOutlineObjectList::MakeListForVedidiAscii(TBoardOutlineObjectList& theList,
                                                    double tolerance)
{
  // The pool takes its own hold on the elements before theList is emptied, so they survive the
  // clearing and theList may be this very list.
  std::vector<TElement> Pool(theList.begin(), theList.end());
  theList.ClearList();
  TChainPool Chains(std::move(Pool), TChainFamily::cfLoops, tolerance, false);
  TOutlineLists Shapes(true);
  int ClosedCount = 0;
  // The loop ends only when the pool is empty, so it relies on each GrowChain call taking at least
  // one element out.
  while (!Chains.IsEmpty())
  {
    auto Chain = std::make_shared<TBoardOutlineObjectList>();
    // Open chains are kept as shapes just like closed ones; only the count returned at the end
    // tells them apart.
    if (Chains.GrowChain(tolerance, *Chain))
      ++ClosedCount;
    Shapes.Add(Chain);
  }
  Chains.Finish();
  if (!Shapes.IsEmpty())
    AddShapesSorted(Shapes);
  return ClosedCount;
}
