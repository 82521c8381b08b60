// The outline lists read back from a model, filed by their element count and the corner where
// their elements lie, so that a PCB outline is compared only with the lists that can hold the same
// elements within the tolerance: the read-back of a board with thousands of cut-outs pairs each
// region with its list in about constant time instead of walking every list.
#pragma once

#include "geometry/BoardOutlineObjectList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TOutlineListIndex
{
public:
  /// Files every list of aLists (which must outlive the index), none of them taken yet.
  TOutlineListIndex(const TOutlineLists& aLists, double aTol);
  /// Takes the first list, in the order of the lists, not taken yet that holds the same elements
  /// as aList within the tolerance (SameOutlineElements(aList, list)) and gives its index; -1 when
  /// there is none. The same answer as a walk of every list in order, found from the cells only.
  int TakeFirstSame(const TBoardOutlineObjectList& aList);
  /// Whether list aIndex was taken.
  bool Taken(int aIndex) const { return FTaken[static_cast<size_t>(aIndex)]; }

private:
  struct TKey
  {
    int Count = 0;
    int64_t X = 0;
    int64_t Y = 0;
    bool operator==(const TKey&) const = default;
  };
  struct TKeyHash
  {
    size_t operator()(const TKey& aKey) const;
  };
  /// The cell of a list's lowest X and lowest Y (false for an empty list, a missing element or a
  /// coordinate that is not a finite number, whose matches cannot be told by place).
  bool KeyOf(const TBoardOutlineObjectList& aList, TKey& aKey) const;
  bool IsSame(const TBoardOutlineObjectList& aList, int aIndex) const;

  const TOutlineLists& FLists;
  double FTol = 0;
  double FCell = 1;
  std::vector<bool> FTaken;
  std::unordered_map<TKey, std::vector<int>, TKeyHash> FCells;
  /// Lists with no cell: a candidate for every outline.
  std::vector<int> FLoose;
};
