// A text field that copies share: the placement records of a large board hold many texts, most of
// them empty, and the assembly keeps a copy of every record of the board.
#pragma once

#include <compare>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

/// A std::string value of one pointer. An empty text holds nothing; a set text is held on the heap
/// once, and copies share it until one of them is changed (that one then takes a text of its own),
/// so a copied record costs no text. Reading gives the std::string itself (the conversion, Str()),
/// so it passes wherever a const std::string& is taken. Like the records that hold it, it is used
/// by one thread at a time.
class TSharedText
{
public:
  TSharedText() = default;
  // Explicit, so that a choice between a text and a std::string (?:) gives the std::string.
  explicit TSharedText(const std::string& aText) { Set(aText); }
  explicit TSharedText(std::string&& aText) { Set(std::move(aText)); }
  TSharedText(const char* aText) { Set(std::string(aText)); }
  TSharedText(std::string_view aText) { Set(std::string(aText)); }
  TSharedText(const TSharedText& aOther) : fBlock(aOther.fBlock)
  {
    if (fBlock)
      ++fBlock->Holders;
  }
  TSharedText(TSharedText&& aOther) noexcept : fBlock(std::exchange(aOther.fBlock, nullptr)) {}
  ~TSharedText() { Release(); }

  TSharedText& operator=(const TSharedText& aOther)
  {
    if (aOther.fBlock != fBlock)
    {
      TSharedText Copy(aOther);
      swap(Copy);
    }
    return *this;
  }
  TSharedText& operator=(TSharedText&& aOther) noexcept
  {
    if (&aOther != this)
    {
      Release();
      fBlock = std::exchange(aOther.fBlock, nullptr);
    }
    return *this;
  }
  TSharedText& operator=(const std::string& aText)
  {
    // aText may be this very text, or a text a copy of it shares.
    if (!fBlock || &aText != &fBlock->Text)
      Set(aText);
    return *this;
  }
  TSharedText& operator=(std::string&& aText)
  {
    if (!fBlock || &aText != &fBlock->Text)
      Set(std::move(aText));
    return *this;
  }
  TSharedText& operator=(const char* aText) { return *this = std::string(aText); }
  TSharedText& operator=(std::string_view aText) { return *this = std::string(aText); }

  // ---- Reading

  const std::string& Str() const { return fBlock ? fBlock->Text : EmptyText(); }
  operator const std::string&() const { return Str(); }
  operator std::string_view() const { return Str(); }
  bool empty() const { return !fBlock || fBlock->Text.empty(); }
  std::size_t size() const { return Str().size(); }
  std::size_t length() const { return Str().size(); }
  const char* c_str() const { return Str().c_str(); }
  const char* data() const { return Str().data(); }
  const char& operator[](std::size_t aIndex) const { return Str()[aIndex]; }
  std::string::const_iterator begin() const { return Str().begin(); }
  std::string::const_iterator end() const { return Str().end(); }
  std::string substr(std::size_t aPos = 0, std::size_t aCount = std::string::npos) const
  {
    return Str().substr(aPos, aCount);
  }
  std::size_t find(std::string_view aText, std::size_t aPos = 0) const
  {
    return Str().find(aText, aPos);
  }
  std::size_t find(char aChar, std::size_t aPos = 0) const { return Str().find(aChar, aPos); }
  std::size_t rfind(std::string_view aText, std::size_t aPos = std::string::npos) const
  {
    return Str().rfind(aText, aPos);
  }
  std::size_t rfind(char aChar, std::size_t aPos = std::string::npos) const
  {
    return Str().rfind(aChar, aPos);
  }
  int compare(std::string_view aText) const { return Str().compare(aText); }

  // ---- Changing

  /// The text to change in place, no longer shared with any copy.
  std::string& Edit()
  {
    if (!fBlock)
      fBlock = MakeBlock(std::string());
    else if (fBlock->Holders > 1)
    {
      TBlock* Own = MakeBlock(fBlock->Text);
      --fBlock->Holders;
      fBlock = Own;
    }
    return fBlock->Text;
  }
  char& operator[](std::size_t aIndex) { return Edit()[aIndex]; }
  class TWriteBack;
  /// A std::string for a call that writes its result into a std::string& parameter: it starts as
  /// this text and becomes this text again when the call's full expression ends.
  TWriteBack Out();
  TSharedText& operator+=(std::string_view aText)
  {
    Edit() += aText;
    return *this;
  }
  TSharedText& operator+=(char aChar)
  {
    Edit() += aChar;
    return *this;
  }
  void clear() { Release(); }
  void swap(TSharedText& aOther) noexcept { std::swap(fBlock, aOther.fBlock); }
  friend void swap(TSharedText& aLeft, TSharedText& aRight) noexcept { aLeft.swap(aRight); }

  // ---- Comparing and joining, as for std::string

  friend bool operator==(const TSharedText& aLeft, const TSharedText& aRight)
  {
    return aLeft.fBlock == aRight.fBlock || aLeft.Str() == aRight.Str();
  }
  friend bool operator==(const TSharedText& aLeft, const std::string& aRight)
  {
    return aLeft.Str() == aRight;
  }
  friend bool operator==(const TSharedText& aLeft, const char* aRight)
  {
    return aLeft.Str() == aRight;
  }
  friend std::strong_ordering operator<=>(const TSharedText& aLeft, const TSharedText& aRight)
  {
    return aLeft.Str() <=> aRight.Str();
  }
  friend std::strong_ordering operator<=>(const TSharedText& aLeft, const std::string& aRight)
  {
    return aLeft.Str() <=> aRight;
  }
  friend std::strong_ordering operator<=>(const TSharedText& aLeft, const char* aRight)
  {
    return aLeft.Str() <=> aRight;
  }
  friend std::string operator+(const TSharedText& aLeft, const TSharedText& aRight)
  {
    return aLeft.Str() + aRight.Str();
  }
  friend std::string operator+(const TSharedText& aLeft, const std::string& aRight)
  {
    return aLeft.Str() + aRight;
  }
  friend std::string operator+(const std::string& aLeft, const TSharedText& aRight)
  {
    return aLeft + aRight.Str();
  }
  friend std::string operator+(std::string&& aLeft, const TSharedText& aRight)
  {
    return std::move(aLeft) + aRight.Str();
  }
  friend std::string operator+(const TSharedText& aLeft, const char* aRight)
  {
    return aLeft.Str() + aRight;
  }
  friend std::string operator+(const char* aLeft, const TSharedText& aRight)
  {
    return aLeft + aRight.Str();
  }
  friend std::string operator+(const TSharedText& aLeft, char aRight)
  {
    return aLeft.Str() + aRight;
  }
  friend std::string operator+(char aLeft, const TSharedText& aRight)
  {
    return aLeft + aRight.Str();
  }
  friend std::ostream& operator<<(std::ostream& aStream, const TSharedText& aText)
  {
    return aStream << aText.Str();
  }

private:
  struct TBlock
  {
    explicit TBlock(std::string aText) : Text(std::move(aText)) {}
    std::string Text;
    std::size_t Holders = 1;
  };

  // The block is this handle's own counted storage, made and freed only here.
  template <class S>
  static TBlock* MakeBlock(S&& aText)
  {
    std::allocator<TBlock> Allocator;
    TBlock* Block = Allocator.allocate(1);
    try
    {
      std::construct_at(Block, std::string(std::forward<S>(aText)));
    }
    catch (...)
    {
      Allocator.deallocate(Block, 1);
      throw;
    }
    return Block;
  }
  static void FreeBlock(TBlock* aBlock) noexcept
  {
    std::destroy_at(aBlock);
    std::allocator<TBlock>().deallocate(aBlock, 1);
  }

  static const std::string& EmptyText()
  {
    static const std::string Empty;
    return Empty;
  }
  template <class S>
  void Set(S&& aText)
  {
    // The new text is made before the held one is let go: aText may live in it.
    TBlock* Block = std::string_view(aText).empty() ? nullptr : MakeBlock(std::forward<S>(aText));
    Release();
    fBlock = Block;
  }
  void Release() noexcept
  {
    if (fBlock && --fBlock->Holders == 0)
      FreeBlock(fBlock);
    fBlock = nullptr;
  }

  TBlock* fBlock = nullptr; ///< null for the empty text
};

class TSharedText::TWriteBack
{
public:
  explicit TWriteBack(TSharedText& aTarget) : fTarget(aTarget), fText(aTarget.Str()) {}
  TWriteBack(const TWriteBack&) = delete;
  TWriteBack& operator=(const TWriteBack&) = delete;
  ~TWriteBack()
  {
    // An unchanged text stays shared with its copies.
    if (fText != fTarget.Str())
      fTarget = std::move(fText);
  }
  operator std::string&() { return fText; }

private:
  TSharedText& fTarget;
  std::string fText;
};

inline TSharedText::TWriteBack TSharedText::Out()
{
  return TWriteBack(*this);
}
