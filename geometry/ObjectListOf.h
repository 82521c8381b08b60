// Ordered, indexed list of shared object references with an OwnsObjects flag.
#pragma once

#include "platform/rtl/Classes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The list's index error: an index outside 0 .. Count - 1.
class EListIndexError : public EListError
{
public:
  explicit EListIndexError(int Index)
      : EListError("List index out of bounds (" + std::to_string(Index) + ")")
  {
  }
};

/// Generic object list. Items are shared, so removing an item from one list
/// never invalidates it in another list that holds it. OwnsObjects records
/// whether clearing the list is meant to free its items; with shared items the
/// last holder frees an item, so the flag decides nothing about safety.
/// Copying a list object copies the references: both copies hold the same items.
template <class T>
class TObjectListOf : public TObject
{
public:
  using TItem = std::shared_ptr<T>;

  TObjectListOf() = default;
  explicit TObjectListOf(bool aOwnsObjects) : OwnsObjects(aOwnsObjects) {}

  bool OwnsObjects = true;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }

  /// Item at Index; EListIndexError outside the list.
  const TItem& Items(int Index) const
  {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)];
  }
  void SetItem(int Index, TItem aItem)
  {
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)] = std::move(aItem);
  }
  const TItem& operator[](int Index) const { return Items(Index); }

  int Add(TItem aItem)
  {
    FItems.push_back(std::move(aItem));
    return Count() - 1;
  }
  /// Room for aCount items in all, for a caller about to add that many (a large list then holds
  /// no unused room).
  void Reserve(int aCount)
  {
    if (aCount > 0)
      FItems.reserve(static_cast<size_t>(aCount));
  }
  void Insert(int Index, TItem aItem)
  {
    if (Index < 0 || Index > Count())
      throw EListIndexError(Index);
    FItems.insert(FItems.begin() + Index, std::move(aItem));
  }
  void Delete(int Index)
  {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
  }
  int IndexOf(const TItem& aItem) const
  {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i] == aItem)
        return static_cast<int>(i);
    return -1;
  }
  /// Removes the first occurrence and returns its former index, -1 when absent.
  int Remove(const TItem& aItem)
  {
    const int i = IndexOf(aItem);
    if (i >= 0)
      Delete(i);
    return i;
  }
  /// Removes the item without any freeing; returns it (null when absent).
  TItem Extract(const TItem& aItem)
  {
    const int i = IndexOf(aItem);
    if (i < 0)
      return nullptr;
    TItem Result = FItems[static_cast<size_t>(i)];
    Delete(i);
    return Result;
  }
  void Move(int CurIndex, int NewIndex)
  {
    if (CurIndex == NewIndex)
      return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    TItem Item = FItems[static_cast<size_t>(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, std::move(Item));
  }
  void Exchange(int Index1, int Index2)
  {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
  }
  void Clear() { FItems.clear(); }
  const TItem& First() const { return Items(0); }
  const TItem& Last() const { return Items(Count() - 1); }

  typename std::vector<TItem>::const_iterator begin() const { return FItems.begin(); }
  typename std::vector<TItem>::const_iterator end() const { return FItems.end(); }

protected:
  void CheckIndex(int Index) const
  {
    if (Index < 0 || Index >= Count())
      throw EListIndexError(Index);
  }

  std::vector<TItem> FItems;
};
