// The link from a board object to what holds it (its board, component or polygon): one plain
// pointer instead of a weak pointer, since a board holds many objects. The holder clears the link
// when it lets the object go or is destroyed, so the pointer never outlives what it names.
#pragma once

#include <memory>

/// Reads as the weak pointer it stands for. T derives from std::enable_shared_from_this: lock()
/// gives the holder while a shared pointer owns it (nothing while it is being destroyed), and
/// expired() is true when lock() would give nothing. A link is not copied with its object: the
/// holder would not know of the copy.
template <class T>
class TSimOwnerLink
{
public:
  TSimOwnerLink() = default;
  TSimOwnerLink(const TSimOwnerLink&) = delete;
  TSimOwnerLink& operator=(const TSimOwnerLink&) = delete;
  ~TSimOwnerLink() = default;

  TSimOwnerLink& operator=(T* aOwner)
  {
    FOwner = aOwner;
    return *this;
  }
  T* get() const { return FOwner; }
  std::shared_ptr<T> lock() const { return FOwner ? FOwner->weak_from_this().lock() : nullptr; }
  bool expired() const { return !FOwner || FOwner->weak_from_this().expired(); }
  void reset() { FOwner = nullptr; }
  /// Clears the link when it leads to aOwner (which lets the object go or is destroyed).
  void ResetIf(const T* aOwner)
  {
    if (FOwner == aOwner)
      FOwner = nullptr;
  }

private:
  T* FOwner = nullptr;
};
