// Chaining loose outline elements end to end into closed loops and shapes.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/ChainPool.h"

#include <vector>

namespace
{
// Name of the list that carries the last chain CreateShapesWithErrorList could not close.
const char* const cGapErrorsListName = "GapErrors";

std::vector<TBoardOutlineObjectList::TElement> ItemsOf(const TBoardOutlineObjectList& aList)
{
  return {aList.begin(), aList.end()};
}

// Copies of the elements, for operations that leave their input untouched.
// The pool owns them until they join a chain.
std::vector<TBoardOutlineObjectList::TElement> CopiesOf(const TBoardOutlineObjectList& aList)
{
  std::vector<TBoardOutlineObjectList::TElement> Result;
  Result.reserve(static_cast<size_t>(aList.Count()));
  for (const auto& e : aList)
    Result.push_back(TOutlineObject::CreateFromRecord(*e));
  return Result;
}
} // namespace

bool TBoardOutlineObjectList::MatchObjectAtEitherEndAndClose(const TElement& NextRec,
                                                             const TElement& Rec, double StartX,
                                                             double StartY, double tolerance,
                                                             double closetolerance,
                                                             bool& LoopClosed)
{
  LoopClosed = false;
  // A start match is always tried before an end match of the same candidate.
  if (!PointsMatchWithin(NextRec->X1, NextRec->Y1, Rec->X2, Rec->Y2, tolerance))
  {
    if (!PointsMatchWithin(NextRec->X2, NextRec->Y2, Rec->X2, Rec->Y2, tolerance))
      return false;
    NextRec->SwapPoints();
  }
  LoopClosed = PointsMatchWithin(NextRec->X2, NextRec->Y2, StartX, StartY, closetolerance);
  return true;
}

bool TBoardOutlineObjectList::MatchObjectAtEitherEndCloseGapAndCheckIfShapeIsClosed(
    const TElement& aNextRec, const TElement& aRec, double aStartX, double aStartY,
    double aTolerance, double aClosetolerance, bool& LoopClosed)
{
  LoopClosed = false;
  if (!SamePointWithin(aNextRec->X1, aNextRec->Y1, aRec->X2, aRec->Y2, aTolerance))
  {
    if (!SamePointWithin(aNextRec->X2, aNextRec->Y2, aRec->X2, aRec->Y2, aTolerance))
      return false;
    aNextRec->SwapPoints();
  }
  if (!SamePointWithin(aNextRec->X1, aNextRec->Y1, aRec->X2, aRec->Y2, 0.0) &&
      !CloseGapBetweenElements(aNextRec, aRec, aTolerance))
    return false;
  // The closing joint is only tested, never repaired: it keeps its gap.
  LoopClosed = SamePointWithin(aNextRec->X2, aNextRec->Y2, aStartX, aStartY, aClosetolerance);
  return true;
}

bool TBoardOutlineObjectList::MatchObjectAtEitherEnd(const TElement& NextRec,
                                                     const TElement& StartRec, const TElement& Rec,
                                                     double tolerance, double closetolerance,
                                                     bool& LoopClosed)
{
  return MatchObjectAtEitherEndAndClose(NextRec, Rec, StartRec->X1, StartRec->Y1, tolerance,
                                        closetolerance, LoopClosed);
}

int TBoardOutlineObjectList::AddThenRemoveObject(const TElement& aObj,
                                                 TBoardOutlineObjectList& ToList,
                                                 TBoardOutlineObjectList& FromList)
{
  const TElement Keep = aObj; // aObj may refer into FromList
  const int Index = ToList.Add(Keep);
  FromList.Extract(Keep);
  return Index;
}

bool TBoardOutlineObjectList::CreateShapes(double aTolerance, double aClosetolerance,
                                           TOutlineLists& Lists)
{
  TChainPool Pool(CopiesOf(*this), TChainFamily::cfShapes, aTolerance, false);
  while (!Pool.IsEmpty())
  {
    auto Shape = std::make_shared<TBoardOutlineObjectList>();
    Shape->AddListProperties(*this);
    if (!Pool.GrowChain(aClosetolerance, *Shape))
      return false; // the open chain and the rest of the copies are dropped
    Lists.Add(Shape);
  }
  return !Lists.IsEmpty();
}

bool TBoardOutlineObjectList::CreateShapesWithErrorList(double aTolerance, TOutlineLists& Lists)
{
  if (IsEmpty())
    return false;
  TChainPool Pool(CopiesOf(*this), TChainFamily::cfShapes, aTolerance, true);
  std::shared_ptr<TBoardOutlineObjectList> LastOpen;
  while (!Pool.IsEmpty())
  {
    auto Shape = std::make_shared<TBoardOutlineObjectList>();
    Shape->AddListProperties(*this);
    if (Pool.GrowChain(aTolerance, *Shape))
    {
      Shape->Closed = true;
      Lists.Add(Shape);
      LastOpen.reset();
    }
    else
      LastOpen = Shape; // dropped, unless it is the last chain grown
  }
  const bool Result = !Lists.IsEmpty();
  if (LastOpen && !Lists.IsEmpty() && !LastOpen->IsEmpty())
  {
    LastOpen->ListName = cGapErrorsListName;
    Lists.Add(LastOpen);
  }
  return Result;
}

bool TBoardOutlineObjectList::MakeShape(double aTol)
{
  TOutlineLists Shapes(true);
  if (!CreateShapesWithErrorList(aTol, Shapes) || Shapes.Count() != 1)
    return false;
  // The former elements are not the shape's (those are copies): just drop them.
  ClearList();
  MoveObjectsFromList(*Shapes[0]);
  return true;
}

bool TBoardOutlineObjectList::MakeShapeForLists(double aTol, TOutlineLists& aLists)
{
  bool Result = true;
  for (const auto& List : aLists)
    if (!List->MakeShape(aTol))
      Result = false;
  return Result;
}

bool TBoardOutlineObjectList::CreateLoops(TBoardOutlineObjectList& theList, double tolerance,
                                          double closetolerance, TOutlineLists& Temp_List)
{
  TChainPool Pool(ItemsOf(theList), TChainFamily::cfLoops, tolerance, false);
  std::vector<std::shared_ptr<TBoardOutlineObjectList>> Made;
  while (!Pool.IsEmpty())
  {
    auto Loop = std::make_shared<TBoardOutlineObjectList>();
    if (!Pool.GrowChain(closetolerance, *Loop))
    {
      Pool.Finish(); // before the elements change hands
      // theList keeps what was not reached; this list gets the closed loops'
      // elements, then the open chain's, in front of what it held.
      const std::vector<TElement> Rest = Pool.Remaining();
      theList.FItems.assign(Rest.begin(), Rest.end());
      std::vector<TElement> Front;
      for (const auto& Done : Made)
      {
        Front.insert(Front.end(), Done->FItems.begin(), Done->FItems.end());
        Done->Clear();
      }
      Front.insert(Front.end(), Loop->FItems.begin(), Loop->FItems.end());
      Front.insert(Front.end(), FItems.begin(), FItems.end());
      FItems = std::move(Front);
      return false;
    }
    Temp_List.Add(Loop);
    Made.push_back(Loop);
  }
  Pool.Finish();
  theList.Clear();
  return !Temp_List.IsEmpty();
}

bool TBoardOutlineObjectList::MakeListWithTolerance(TBoardOutlineObjectList& theList,
                                                    double tolerance, double closetolerance)
{
  ListName = theList.ListName;
  TOutlineLists Loops(true);
  if (!CreateLoops(theList, tolerance, closetolerance, Loops))
    return false;
  AddShapesSorted(Loops);
  CountLoops();
  return true;
}

bool TBoardOutlineObjectList::AppendFromList(const TBoardOutlineObjectList& aList, double aTol)
{
  if (aList.IsEmpty())
    return false;
  AddDataFromList(aList);
  return MakeListWithTolerance(*this, aTol, aTol);
}

bool TBoardOutlineObjectList::PopulateFromObjectLists(const TOutlineLists& aLists, double aTol)
{
  for (const auto& List : aLists)
    AddDataFromList(*List);
  return MakeListWithTolerance(*this, aTol, aTol);
}
