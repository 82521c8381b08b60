// Members that few objects of a board use, held apart from the object: one pointer, empty until
// a value is given, so that a board of many objects does not pay for them all.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

/// A list that is held only while it has items. Reads, walks and fills as a std::vector.
template <class T>
class TSimHeldList
{
public:
  TSimHeldList() = default;
  TSimHeldList(const TSimHeldList& aOther) { *this = aOther.Get(); }
  TSimHeldList(TSimHeldList&&) noexcept = default;
  TSimHeldList& operator=(const TSimHeldList& aOther) { return *this = aOther.Get(); }
  TSimHeldList& operator=(TSimHeldList&&) noexcept = default;
  ~TSimHeldList() = default;

  TSimHeldList& operator=(std::vector<T> aItems)
  {
    if (aItems.empty())
      FItems.reset();
    else
      FItems = std::make_unique<std::vector<T>>(std::move(aItems));
    return *this;
  }
  TSimHeldList& operator=(std::initializer_list<T> aItems)
  {
    return *this = std::vector<T>(aItems);
  }

  const std::vector<T>& Get() const { return FItems ? *FItems : Empty(); }
  operator const std::vector<T>&() const { return Get(); }

  bool empty() const { return !FItems || FItems->empty(); }
  size_t size() const { return FItems ? FItems->size() : 0; }
  T* begin() { return FItems ? FItems->data() : nullptr; }
  T* end() { return FItems ? FItems->data() + FItems->size() : nullptr; }
  const T* begin() const { return FItems ? FItems->data() : nullptr; }
  const T* end() const { return FItems ? FItems->data() + FItems->size() : nullptr; }
  T& operator[](size_t aIndex) { return (*FItems)[aIndex]; }
  const T& operator[](size_t aIndex) const { return (*FItems)[aIndex]; }
  T& back() { return FItems->back(); }
  void push_back(T aItem) { Made().push_back(std::move(aItem)); }
  template <class... A>
  T& emplace_back(A&&... aArgs)
  {
    return Made().emplace_back(std::forward<A>(aArgs)...);
  }
  void clear() { FItems.reset(); }

private:
  std::vector<T>& Made()
  {
    if (!FItems)
      FItems = std::make_unique<std::vector<T>>();
    return *FItems;
  }
  static const std::vector<T>& Empty()
  {
    static const std::vector<T> Items;
    return Items;
  }
  std::unique_ptr<std::vector<T>> FItems;
};
