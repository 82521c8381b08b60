// Members that few objects of a board use, held apart from the object: one pointer, empty until
// a value is given, so that a board of many objects does not pay for them all. And a text that
// many objects hold alike (a footprint name), held once for them all.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

/// A block of members that few objects use: empty (reading as a block of default members) until
/// the first write. Copies copy the block.
template <class T>
class TSimHeldBlock
{
public:
  TSimHeldBlock() = default;
  TSimHeldBlock(const TSimHeldBlock& aOther) { *this = aOther; }
  TSimHeldBlock(TSimHeldBlock&&) noexcept = default;
  TSimHeldBlock& operator=(const TSimHeldBlock& aOther)
  {
    if (this != &aOther)
      FBlock = aOther.FBlock ? std::make_unique<T>(*aOther.FBlock) : nullptr;
    return *this;
  }
  TSimHeldBlock& operator=(TSimHeldBlock&&) noexcept = default;
  ~TSimHeldBlock() = default;

  const T& Get() const { return FBlock ? *FBlock : Default(); }
  const T* operator->() const { return &Get(); }
  /// The block, made now when there is none.
  T& Edit()
  {
    if (!FBlock)
      FBlock = std::make_unique<T>();
    return *FBlock;
  }
  /// The block when it is held, else nullptr (nothing to change in place).
  T* Held() { return FBlock.get(); }
  /// Sets one member; a block is made only for a value other than the one read now.
  template <class M, class V>
  void Set(M T::*aMember, V&& aValue)
  {
    if (FBlock)
      (*FBlock).*aMember = std::forward<V>(aValue);
    else if (!(Default().*aMember == aValue))
      Edit().*aMember = std::forward<V>(aValue);
  }

private:
  static const T& Default()
  {
    static const T Block;
    return Block;
  }
  std::unique_ptr<T> FBlock;
};

/// A text that many objects hold alike: equal texts are held once for the whole process (with a
/// count of their holders; the last holder to let go frees it), so a holder pays one pointer. The
/// empty text is held by none. Reads, assigns and compares as a std::string.
class TSimSharedText
{
public:
  TSimSharedText() = default;
  TSimSharedText(const TSimSharedText& aOther) : FEntry(Acquire(aOther.FEntry)) {}
  TSimSharedText(TSimSharedText&& aOther) noexcept : FEntry(aOther.FEntry)
  {
    aOther.FEntry = nullptr;
  }
  TSimSharedText& operator=(const TSimSharedText& aOther)
  {
    TEntry* Entry = Acquire(aOther.FEntry);
    Release(FEntry);
    FEntry = Entry;
    return *this;
  }
  TSimSharedText& operator=(TSimSharedText&& aOther) noexcept
  {
    if (this != &aOther)
    {
      Release(FEntry);
      FEntry = aOther.FEntry;
      aOther.FEntry = nullptr;
    }
    return *this;
  }
  ~TSimSharedText() { Release(FEntry); }

  TSimSharedText& operator=(std::string_view aText)
  {
    TEntry* Entry = Intern(aText);
    Release(FEntry);
    FEntry = Entry;
    return *this;
  }
  TSimSharedText& operator=(const std::string& aText) { return *this = std::string_view(aText); }
  TSimSharedText& operator=(const char* aText) { return *this = std::string_view(aText); }

  const std::string& Get() const;
  operator const std::string&() const { return Get(); }

  friend bool operator==(const TSimSharedText& aText, const std::string& aOther)
  {
    return aText.Get() == aOther;
  }
  friend bool operator==(const TSimSharedText& aText, const char* aOther)
  {
    return aText.Get() == aOther;
  }
  friend std::ostream& operator<<(std::ostream& aStream, const TSimSharedText& aText)
  {
    return aStream << aText.Get();
  }

  /// How many distinct texts are held now (for tests).
  static size_t HeldCount();
  /// One held text with its count of holders (SimHeldApart.cpp).
  struct TEntry;

private:
  /// The entry of aText with one more holder; nullptr for the empty text.
  static TEntry* Intern(std::string_view aText);
  static TEntry* Acquire(TEntry* aEntry);
  static void Release(TEntry* aEntry);
  TEntry* FEntry = nullptr;
};
