// A shared list a record owns but makes only when it is first used, so that records whose lists
// stay empty (most of a large board's) pay for none of them.
#pragma once

#include <cstddef>
#include <memory>

/// Sets up a new list (nothing by default).
struct TNoListSetUp
{
  template <class T>
  void operator()(T&) const
  {
  }
};

/// A std::shared_ptr<T> that starts as a new empty list not yet made: the list is made (and set up
/// by the TSetUp value given to Renew) on the first access, reading included, so every holder sees
/// a list as before; Made() tells whether that happened without making it. Assigning a pointer
/// (nullptr too) holds that pointer, and assigning another one shares its list (making it); Renew()
/// goes back to a new empty list. It cannot be copy-constructed: a copy of a list not yet made
/// would be a second list, so code that keeps the list takes its pointer (Get(), or the
/// conversion).
template <class T, class TSetUp = TNoListSetUp>
class TListMadeOnUse
{
public:
  TListMadeOnUse() = default;
  TListMadeOnUse(const TListMadeOnUse&) = delete;
  TListMadeOnUse& operator=(const TListMadeOnUse& aOther)
  {
    if (&aOther != this)
      *this = aOther.Get();
    return *this;
  }
  TListMadeOnUse& operator=(std::shared_ptr<T> aList)
  {
    fList = std::move(aList);
    fPending = false;
    return *this;
  }
  TListMadeOnUse& operator=(std::nullptr_t)
  {
    fList.reset();
    fPending = false;
    return *this;
  }

  /// The list, made now when it was not yet.
  const std::shared_ptr<T>& Get() const
  {
    if (fPending)
    {
      auto List = std::make_shared<T>();
      fSetUp(*List);
      fList = std::move(List);
      fPending = false;
    }
    return fList;
  }
  /// The pointer to share, for code that passes or keeps the list.
  std::shared_ptr<T>& Ref()
  {
    Get();
    return fList;
  }
  operator const std::shared_ptr<T>&() const { return Get(); }
  T* get() const { return Get().get(); }
  T* operator->() const { return Get().get(); }
  T& operator*() const { return *Get(); }
  /// False only after nullptr was assigned, as for the pointer.
  explicit operator bool() const { return fPending || fList; }

  /// True once the list was made or a pointer assigned; false while it is a new empty list.
  bool Made() const { return !fPending; }
  /// Holds a new empty list again (not made until used, then set up by aSetUp), letting go of the
  /// list held.
  void Renew(TSetUp aSetUp = {})
  {
    fList.reset();
    fPending = true;
    fSetUp = aSetUp;
  }

private:
  mutable std::shared_ptr<T> fList;
  mutable bool fPending = true;
  [[no_unique_address]] TSetUp fSetUp{};
};

template <class T, class S>
bool operator==(const TListMadeOnUse<T, S>& aLeft, const TListMadeOnUse<T, S>& aRight)
{
  return aLeft.Get() == aRight.Get();
}
template <class T, class S>
bool operator==(const TListMadeOnUse<T, S>& aLeft, const std::shared_ptr<T>& aRight)
{
  return aLeft.Get() == aRight;
}
template <class T, class S>
bool operator==(const TListMadeOnUse<T, S>& aLeft, std::nullptr_t)
{
  return !aLeft;
}
