// Members that few objects of a board use, held apart from the object: one pointer, empty until
// a value is given, so that a board of many objects does not pay for them all.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

/// The empty text, the default of most held texts.
inline constexpr char cSimNoText[] = "";

/// A text that reads as aDefault until another is given; only a text other than the default is
/// held (on the heap). Reads, assigns and compares as a std::string.
template <const char* aDefault = cSimNoText>
class TSimHeldText
{
public:
  TSimHeldText() = default;
  TSimHeldText(const TSimHeldText& aOther) { *this = aOther.Get(); }
  TSimHeldText(TSimHeldText&&) noexcept = default;
  TSimHeldText& operator=(const TSimHeldText& aOther) { return *this = aOther.Get(); }
  TSimHeldText& operator=(TSimHeldText&&) noexcept = default;
  ~TSimHeldText() = default;

  TSimHeldText& operator=(std::string aText)
  {
    if (aText == aDefault)
      FText.reset();
    else if (FText)
      *FText = std::move(aText);
    else
      FText = std::make_unique<std::string>(std::move(aText));
    return *this;
  }
  TSimHeldText& operator=(const char* aText) { return *this = std::string(aText); }

  const std::string& Get() const { return FText ? *FText : Default(); }
  operator const std::string&() const { return Get(); }

  friend bool operator==(const TSimHeldText& aText, const std::string& aOther)
  {
    return aText.Get() == aOther;
  }
  friend bool operator==(const TSimHeldText& aText, const char* aOther)
  {
    return aText.Get() == aOther;
  }
  friend std::ostream& operator<<(std::ostream& aStream, const TSimHeldText& aText)
  {
    return aStream << aText.Get();
  }

private:
  static const std::string& Default()
  {
    static const std::string Text(aDefault);
    return Text;
  }
  std::unique_ptr<std::string> FText;
};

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
