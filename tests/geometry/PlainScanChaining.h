// Plain-scan reference of the chain step: rescans the pool from its start after every accepted
// element.
#pragma once

#include "geometry/PcbObjectList.h"

#include <memory>
#include <vector>

// The chaining operations as a straightforward quadratic rescan, erasing
// accepted elements from a vector. The indexed operations must give exactly
// the same results; tests and benchmarks compare against these.
namespace PlainScan
{
using TElement = TBoardOutlineObjectList::TElement;

// The kinds table, stated again independently of the library's copy.
inline bool Chainable(TElementType k, bool aShapesFamily)
{
  switch (k)
  {
  case etLine:
  case etArc:
  case etRoundedRectangle:
  case etChampheredRectangle:
    return true;
  case etText:
    return !aShapesFamily;
  case etCylinder:
  case etSphere:
    return aShapesFamily;
  default:
    return false;
  }
}

inline bool GrowChain(std::vector<TElement>& Pool, bool aShapesFamily, bool aGapClosing, double T,
                      double C, TBoardOutlineObjectList& Chain)
{
  TElement E = Pool.front();
  Pool.erase(Pool.begin());
  Chain.Add(E);
  const double Sx = E->X1;
  const double Sy = E->Y1;
  if (!Chainable(E->Element, aShapesFamily))
    return true;
  for (;;)
  {
    bool Accepted = false;
    bool Closed = false;
    for (size_t i = 0; i < Pool.size(); ++i)
    {
      const TElement N = Pool[i];
      if (!Chainable(N->Element, aShapesFamily))
        continue;
      const bool Ok =
          aGapClosing
              ? TBoardOutlineObjectList::MatchObjectAtEitherEndCloseGapAndCheckIfShapeIsClosed(
                    N, E, Sx, Sy, T, T, Closed)
              : TBoardOutlineObjectList::MatchObjectAtEitherEndAndClose(N, E, Sx, Sy, T, C, Closed);
      if (Ok)
      {
        Pool.erase(Pool.begin() + static_cast<std::ptrdiff_t>(i));
        Chain.Add(N);
        E = N;
        Accepted = true;
        break;
      }
    }
    if (!Accepted)
      return false;
    if (Closed)
      return true;
  }
}

inline std::vector<TElement> CopiesOf(const TBoardOutlineObjectList& aList)
{
  TBoardOutlineObjectList Scratch;
  Scratch.AddFromList(aList);
  return {Scratch.begin(), Scratch.end()};
}

inline bool CreateShapes(const TBoardOutlineObjectList& Self, double T, double C,
                         TOutlineLists& Lists)
{
  std::vector<TElement> Pool = CopiesOf(Self);
  while (!Pool.empty())
  {
    auto Shape = std::make_shared<TBoardOutlineObjectList>();
    Shape->AddListProperties(Self);
    if (!GrowChain(Pool, true, false, T, C, *Shape))
      return false;
    Lists.Add(Shape);
  }
  return !Lists.IsEmpty();
}

inline bool CreateShapesWithErrorList(const TBoardOutlineObjectList& Self, double T,
                                      TOutlineLists& Lists)
{
  if (Self.IsEmpty())
    return false;
  std::vector<TElement> Pool = CopiesOf(Self);
  bool LastClosed = true;
  std::shared_ptr<TBoardOutlineObjectList> Last;
  while (!Pool.empty())
  {
    Last = std::make_shared<TBoardOutlineObjectList>();
    Last->AddListProperties(Self);
    LastClosed = GrowChain(Pool, true, true, T, T, *Last);
    if (LastClosed)
    {
      Last->Closed = true;
      Lists.Add(Last);
    }
  }
  const bool Result = !Lists.IsEmpty();
  if (!LastClosed && !Lists.IsEmpty() && Last->Count() >= 1)
  {
    Last->ListName = "GapErrors";
    Lists.Add(Last);
  }
  return Result;
}

/// CreateLoops of Self over theList, with the put-back order taken word for
/// word: the open chain inserted at the front, then each loop list from the
/// last to the first.
inline bool CreateLoops(TBoardOutlineObjectList& Self, TBoardOutlineObjectList& theList, double T,
                        double C, TOutlineLists& Temp_List)
{
  std::vector<TElement> Pool(theList.begin(), theList.end());
  theList.Clear();
  std::vector<std::shared_ptr<TBoardOutlineObjectList>> Made;
  while (!Pool.empty())
  {
    auto Loop = std::make_shared<TBoardOutlineObjectList>();
    if (!GrowChain(Pool, false, false, T, C, *Loop))
    {
      for (const auto& e : Pool)
        theList.Add(e);
      for (int j = Loop->Count() - 1; j >= 0; --j)
        Self.Insert(0, Loop->GetRecord(j));
      for (auto k = Made.rbegin(); k != Made.rend(); ++k)
      {
        for (int j = (*k)->Count() - 1; j >= 0; --j)
          Self.Insert(0, (*k)->GetRecord(j));
        (*k)->Clear();
      }
      return false;
    }
    Temp_List.Add(Loop);
    Made.push_back(Loop);
  }
  return !Temp_List.IsEmpty();
}
} // namespace PlainScan
