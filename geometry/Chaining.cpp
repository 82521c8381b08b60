// Chaining loose outline elements end to end into closed loops and shapes.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/ChainPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool CopiesAsItIs(const TOutlineObject& e)
{
  if (e.Element == etCircle)
    return false;
  if (e.Element != etArc)
    return true;
  return !(e.X1 == 0 && e.Y1 == 0 && e.X2 == 0 && e.Y2 == 0) &&
         !(e.Rad == 0 && e.StartAngle == 0 && e.EndAngle == 0);
}

namespace
{
// Name of the list that carries the last chain CreateShapesWithErrorList could not close.
const char* const cGapErrorsListName = "GapErrors";

std::vector<TBoardOutlineObjectList::TElement> ItemsOf(const TBoardOutlineObjectList& aList)
{
  return {aList.begin(), aList.end()};
}

// Whether chains may be grown from the list's own elements instead of copies of them: no one
// else holds any of them (no one sees them change), and each is what its copy would be.
bool ChainsInPlace(const TBoardOutlineObjectList& aList)
{
  for (const auto& e : aList)
    if (e.use_count() != 1 || !CopiesAsItIs(*e))
      return false;
  return true;
}

// Whether the list's own elements are one closed chain as they stand, which the chain pool would
// grow element by element in list order: two or more lines and arcs each as its copy and held by
// this list alone, each starting exactly where the one before ends, none but the last ending
// within aTol of the first one's start, the last one doing so (by SamePointWithin where the pool
// closes gaps, else by PointsMatchWithin, on finite points only, as that test reports the others).
// Growing from the first element, the pool's first candidate is then always the next element, met
// at its start, with no gap to close, and the chain closes at the last one.
bool IsOneClosedChainInOrder(const TBoardOutlineObjectList& aList, double aTol, bool aGapClosing)
{
  const int n = aList.Count();
  if (n < 2)
    return false;
  const TOutlineObject& First = *aList[0];
  const TOutlineObject* Before = nullptr;
  for (int i = 0; i < n; ++i)
  {
    const auto& Item = aList[i];
    const TOutlineObject& e = *Item;
    if ((e.Element != etLine && e.Element != etArc) || Item.use_count() != 1 || !CopiesAsItIs(e))
      return false;
    if (Before && !(e.X1 == Before->X2 && e.Y1 == Before->Y2))
      return false;
    bool Closes = false;
    if (aGapClosing)
      Closes = TBoardOutlineObjectList::SamePointWithin(e.X2, e.Y2, First.X1, First.Y1, aTol);
    else
    {
      if (!std::isfinite(e.X1) || !std::isfinite(e.Y1) || !std::isfinite(e.X2) ||
          !std::isfinite(e.Y2) || std::isnan(aTol))
        return false;
      Closes = TBoardOutlineObjectList::PointsMatchWithin(e.X2, e.Y2, First.X1, First.Y1, aTol);
    }
    if (Closes != (i == n - 1))
      return false;
    Before = &e;
  }
  return true;
}

// The list's own elements, in order, as one shape carrying the list's properties.
std::shared_ptr<TBoardOutlineObjectList> WholeListAsShape(const TBoardOutlineObjectList& aList)
{
  auto Shape = std::make_shared<TBoardOutlineObjectList>();
  Shape->AddListProperties(aList);
  Shape->Reserve(aList.Count());
  for (const auto& e : aList)
    Shape->Add(e);
  return Shape;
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

bool TBoardOutlineObjectList::SeparateShapes(double aTolerance, TOutlineLists& aClosed,
                                             TOutlineLists& aOpen) const
{
  if (IsEmpty())
    return false;
  TChainPool Pool(CopiesOf(*this), TChainFamily::cfShapes, aTolerance, true);
  while (!Pool.IsEmpty())
  {
    auto Shape = std::make_shared<TBoardOutlineObjectList>();
    Shape->AddListProperties(*this);
    Shape->Closed = Pool.GrowChain(aTolerance, *Shape);
    (Shape->Closed ? aClosed : aOpen).Add(Shape);
  }
  return true;
}

namespace
{
// What growing the chains from a list's own elements came to.
enum class TInPlace
{
  Made,       // the chains were accepted: the elements are theirs, brought up to date
  Refused,    // not accepted: no element changed
  NeedsCopies // a step reads the element objects: nothing changed, chain copies instead
};

// The chains of CreateShapesWithErrorList, grown from aList's own elements: none changes until
// aAccept (closed chains, the open chain grown after the last closed one or null) takes them.
// The chains hold aList's properties and the closed ones are marked Closed. Grows no further once
// aAccept could only refuse (aMaxClosed closed chains and more elements left).
template <class TAccept>
TInPlace GrowShapesInPlace(const TBoardOutlineObjectList& aList, double aTol, size_t aMaxClosed,
                           TAccept&& aAccept)
{
  std::vector<std::shared_ptr<TBoardOutlineObjectList>> Closed;
  std::shared_ptr<TBoardOutlineObjectList> LastOpen;
  if (IsOneClosedChainInOrder(aList, aTol, true))
  {
    // The one closed chain the pool would grow: these elements, in this order, unchanged.
    auto Chain = WholeListAsShape(aList);
    Chain->Closed = true;
    Closed.push_back(Chain);
    return aAccept(Closed, LastOpen) ? TInPlace::Made : TInPlace::Refused;
  }
  if (!ChainsInPlace(aList))
    return TInPlace::NeedsCopies;
  TChainPool Pool(ItemsOf(aList), TChainFamily::cfShapes, aTol, true);
  Pool.HoldObjects();
  while (!Pool.IsEmpty() && Closed.size() <= aMaxClosed)
  {
    auto Chain = std::make_shared<TBoardOutlineObjectList>();
    Chain->AddListProperties(aList);
    const bool IsClosed = Pool.GrowChain(aTol, *Chain);
    if (Pool.NeedsObjects())
    {
      Pool.Abandon();
      return TInPlace::NeedsCopies;
    }
    if (IsClosed)
    {
      Chain->Closed = true;
      Closed.push_back(Chain);
      LastOpen.reset();
    }
    else
      LastOpen = Chain;
  }
  if (!Pool.IsEmpty() || !aAccept(Closed, LastOpen))
  {
    Pool.Abandon();
    return TInPlace::Refused;
  }
  Pool.Finish();
  return TInPlace::Made;
}
} // namespace

bool TBoardOutlineObjectList::ChainShapesWithErrorList(double aTolerance, TOutlineLists& Lists)
{
  if (IsEmpty())
    return false;
  const TInPlace Result = GrowShapesInPlace(*this, aTolerance, SIZE_MAX,
                                            [&](const auto& aClosed, const auto& aLastOpen)
                                            {
                                              // As CreateShapesWithErrorList: true when Lists ends
                                              // with any list, earlier ones too.
                                              if (aClosed.empty() && Lists.IsEmpty())
                                                return false;
                                              for (const auto& Shape : aClosed)
                                                Lists.Add(Shape);
                                              if (aLastOpen)
                                              {
                                                aLastOpen->ListName = cGapErrorsListName;
                                                Lists.Add(aLastOpen);
                                              }
                                              return true;
                                            });
  const bool Made = Result == TInPlace::NeedsCopies ? CreateShapesWithErrorList(aTolerance, Lists)
                                                    : Result == TInPlace::Made;
  if (Made)
    ClearList(); // its elements are the shapes' now, or were copied into them
  return Made;
}

bool TBoardOutlineObjectList::ChainShapes(double aTolerance, TOutlineLists& Lists)
{
  if (IsOneClosedChainInOrder(*this, aTolerance, false))
  {
    // The one shape the pool would grow: these elements, in this order, unchanged.
    Lists.Add(WholeListAsShape(*this));
    ClearList();
    return true;
  }
  if (ChainsInPlace(*this))
  {
    std::vector<std::shared_ptr<TBoardOutlineObjectList>> Shapes;
    TChainPool Pool(ItemsOf(*this), TChainFamily::cfShapes, aTolerance, false);
    Pool.HoldObjects();
    bool AllClosed = true;
    while (AllClosed && !Pool.IsEmpty())
    {
      auto Shape = std::make_shared<TBoardOutlineObjectList>();
      Shape->AddListProperties(*this);
      AllClosed = Pool.GrowChain(aTolerance, *Shape) && !Pool.NeedsObjects();
      Shapes.push_back(Shape);
    }
    if (AllClosed)
    {
      Pool.Finish();
      for (const auto& Shape : Shapes)
        Lists.Add(Shape);
      ClearList(); // its elements are the shapes' now
      return !Lists.IsEmpty();
    }
    // An open chain, or a step that reads the objects: the copies answer, as they always did.
    Pool.Abandon();
  }
  return CreateShapes(aTolerance, aTolerance, Lists);
}

bool TBoardOutlineObjectList::MakeShape(double aTol)
{
  if (IsEmpty())
    return false;
  std::shared_ptr<TBoardOutlineObjectList> Shape;
  const TInPlace Result = GrowShapesInPlace(*this, aTol, 1,
                                            [&](const auto& aClosed, const auto& aLastOpen)
                                            {
                                              if (aClosed.size() != 1 || aLastOpen)
                                                return false;
                                              Shape = aClosed.front();
                                              return true;
                                            });
  if (Result == TInPlace::Refused)
    return false;
  TOutlineLists Shapes(true);
  if (Result == TInPlace::NeedsCopies)
  {
    if (!CreateShapesWithErrorList(aTol, Shapes) || Shapes.Count() != 1)
      return false;
    Shape = Shapes[0];
  }
  // The former elements are the shape's, or were copied into it: the list takes the shape's.
  ClearList();
  MoveObjectsFromList(*Shape);
  return true;
}

namespace
{
// Whether aList's elements, lines and arcs each as its copy, follow one another as one loop: each
// starting within aTol of where the one before ends (SamePointWithin, as MakeShape's joints), the
// last ending within aTol of the first one's start.
bool RunsAsOneLoop(const TBoardOutlineObjectList& aList, double aTol)
{
  const int n = aList.Count();
  if (n < 2)
    return false;
  for (int i = 0; i < n; ++i)
  {
    const TOutlineObject& e = *aList[i];
    const TOutlineObject& Before = *aList[(i + n - 1) % n];
    if ((e.Element != etLine && e.Element != etArc) || !CopiesAsItIs(e) ||
        !TBoardOutlineObjectList::SamePointWithin(Before.X2, Before.Y2, e.X1, e.Y1, aTol))
      return false;
  }
  return true;
}

// The elements' ends of a loop sorted by X, to ask which ends lie within a tolerance of a point
// without a pass over the whole loop for each point asked.
class TLoopEnds
{
public:
  explicit TLoopEnds(const TBoardOutlineObjectList& aList)
  {
    fEnds.reserve(static_cast<size_t>(aList.Count()));
    for (int i = 0; i < aList.Count(); ++i)
      fEnds.push_back({aList[i]->X2, aList[i]->Y2, i});
    std::sort(fEnds.begin(), fEnds.end(), [](const TEnd& a, const TEnd& b) { return a.X < b.X; });
  }
  // Whether a chain grown round the loop aList from its element aStart closes only at its last
  // element: no element but the one before aStart ends within aTol of aStart's start.
  bool ClosesOnlyAtItsEnd(const TBoardOutlineObjectList& aList, int aStart, double aTol) const
  {
    const int n = aList.Count();
    const TOutlineObject& Start = *aList[aStart];
    const int Last = (aStart + n - 1) % n;
    // The ends near enough in X to be asked; with no tolerance the exact test below allows a
    // relative one, far inside this reach.
    const double Reach = aTol > 0 ? aTol : std::max(1.0, std::fabs(Start.X1) * 1e-6);
    auto It = std::lower_bound(fEnds.begin(), fEnds.end(), Start.X1 - Reach,
                               [](const TEnd& e, double x) { return e.X < x; });
    for (; It != fEnds.end() && It->X <= Start.X1 + Reach; ++It)
      if (It->Index != Last &&
          TBoardOutlineObjectList::SamePointWithin(It->X, It->Y, Start.X1, Start.Y1, aTol))
        return false;
    return true;
  }

private:
  struct TEnd
  {
    double X, Y;
    int Index;
  };
  std::vector<TEnd> fEnds;
};
} // namespace

bool TBoardOutlineObjectList::MakeShapeOfLoop(double aTol)
{
  if (MakeShape(aTol))
    return true;
  // Chained from its first element, a loop whose outline passes within aTol of that element's
  // start (the notch where two round stroke ends overlap, a few tenths of aTol across) closes
  // there, too early, and is refused. It is chained once more from the first element where it
  // can only close at the end, and given back starting where it started.
  if (!RunsAsOneLoop(*this, aTol))
    return false;
  const int n = Count();
  const TLoopEnds Ends(*this);
  int Start = 1;
  while (Start < n && !Ends.ClosesOnlyAtItsEnd(*this, Start, aTol))
    ++Start;
  if (Start == n)
    return false;
  std::rotate(FItems.begin(), FItems.begin() + Start, FItems.end());
  const bool Made = MakeShape(aTol);
  // Refused or made, the list holds n elements in the turned order: turned back.
  std::rotate(FItems.begin(), FItems.begin() + (n - Start), FItems.end());
  return Made;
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
