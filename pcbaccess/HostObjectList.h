// The host object list: an ordered list of host handles that the collectors fill and the
// extraction, removal and copying routines read.
#pragma once

#include "platform/host/HostTypes.h"

#include <memory>
#include <vector>

/// An ordered list of host object handles, indexed from 0. Holding a handle keeps the host object
/// alive; the caller owns the list. Readers view an item as the kind they need with ItemAs and
/// skip items that come back empty.
class TInterfaceList
{
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  /// Item aIndex; throws EListError "List index out of bounds (<i>)" outside 0..Count()-1.
  std::shared_ptr<IHostInterface> Items(int aIndex) const;
  std::shared_ptr<IHostInterface> operator[](int aIndex) const { return Items(aIndex); }
  /// Item aIndex viewed as T; nullptr when the item is empty or of another kind.
  template <class T>
  std::shared_ptr<T> ItemAs(int aIndex) const
  {
    return std::dynamic_pointer_cast<T>(Items(aIndex));
  }
  /// Appends a handle (an empty one too); gives its index.
  int Add(std::shared_ptr<IHostInterface> aItem);
  void Delete(int aIndex);
  void Clear() { FItems.clear(); }

  std::vector<std::shared_ptr<IHostInterface>>::const_iterator begin() const
  {
    return FItems.begin();
  }
  std::vector<std::shared_ptr<IHostInterface>>::const_iterator end() const { return FItems.end(); }

private:
  void CheckIndex(int aIndex) const;
  std::vector<std::shared_ptr<IHostInterface>> FItems;
};

/// The interface name under which callers pass the list.
using IInterfaceList = TInterfaceList;
