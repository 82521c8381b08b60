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
///
/// A list not made costs one pointer: the shared pointer is held on the heap only once there is a
/// list (or an assigned pointer), as most records of a large board never make most of their lists.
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
    Held() = std::move(aList);
    return *this;
  }
  TListMadeOnUse& operator=(std::nullptr_t)
  {
    Held().reset();
    return *this;
  }

  /// The list, made now when it was not yet.
  const std::shared_ptr<T>& Get() const
  {
    if (!fHeld)
    {
      auto List = std::make_shared<T>();
      fSetUp(*List);
      fHeld = std::make_unique<std::shared_ptr<T>>(std::move(List));
    }
    return *fHeld;
  }
  /// The pointer to share, for code that passes or keeps the list.
  std::shared_ptr<T>& Ref()
  {
    Get();
    return *fHeld;
  }
  operator const std::shared_ptr<T>&() const { return Get(); }
  T* get() const { return Get().get(); }
  T* operator->() const { return Get().get(); }
  T& operator*() const { return *Get(); }
  /// False only after nullptr was assigned, as for the pointer.
  explicit operator bool() const { return !fHeld || *fHeld; }

  /// True once the list was made or a pointer assigned; false while it is a new empty list.
  bool Made() const { return fHeld != nullptr; }
  /// Holds a new empty list again (not made until used, then set up by aSetUp), letting go of the
  /// list held.
  void Renew(TSetUp aSetUp = {})
  {
    fHeld.reset();
    fSetUp = aSetUp;
  }

private:
  /// The held pointer, made empty (no list) when there was none.
  std::shared_ptr<T>& Held()
  {
    if (!fHeld)
      fHeld = std::make_unique<std::shared_ptr<T>>();
    return *fHeld;
  }

  mutable std::unique_ptr<std::shared_ptr<T>> fHeld; ///< null while the list is not made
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
