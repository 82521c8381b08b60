// The process's table of shared texts (see TSimSharedText).
#include "platform/host/sim/SimHeldApart.h"

#include <memory>
#include <mutex>
#include <unordered_map>

struct TSimSharedText::TEntry
{
  explicit TEntry(std::string_view aText) : Text(aText) {}
  const std::string Text;
  size_t Holders = 1;
};

namespace
{

/// Entries by their text (the key views the entry's own text). Made once and never destroyed, so
/// that texts held by objects destroyed at the program's end still find it.
struct TSharedTexts
{
  std::mutex Lock;
  std::unordered_map<std::string_view, TSimSharedText::TEntry*> Entries;
};

TSharedTexts& SharedTexts()
{
  static TSharedTexts* Texts = new TSharedTexts;
  return *Texts;
}

} // namespace

const std::string& TSimSharedText::Get() const
{
  static const std::string Empty;
  return FEntry ? FEntry->Text : Empty;
}

size_t TSimSharedText::HeldCount()
{
  auto& Texts = SharedTexts();
  std::lock_guard<std::mutex> Guard(Texts.Lock);
  return Texts.Entries.size();
}

TSimSharedText::TEntry* TSimSharedText::Intern(std::string_view aText)
{
  if (aText.empty())
    return nullptr;
  auto& Texts = SharedTexts();
  std::lock_guard<std::mutex> Guard(Texts.Lock);
  if (auto It = Texts.Entries.find(aText); It != Texts.Entries.end())
  {
    ++It->second->Holders;
    return It->second;
  }
  auto Entry = std::make_unique<TEntry>(aText);
  Texts.Entries.emplace(Entry->Text, Entry.get());
  return Entry.release();
}

TSimSharedText::TEntry* TSimSharedText::Acquire(TEntry* aEntry)
{
  if (aEntry)
  {
    std::lock_guard<std::mutex> Guard(SharedTexts().Lock);
    ++aEntry->Holders;
  }
  return aEntry;
}

void TSimSharedText::Release(TEntry* aEntry)
{
  if (!aEntry)
    return;
  auto& Texts = SharedTexts();
  std::unique_lock<std::mutex> Guard(Texts.Lock);
  if (--aEntry->Holders > 0)
    return;
  Texts.Entries.erase(aEntry->Text);
  Guard.unlock();
  std::unique_ptr<TEntry> Freed(aEntry);
}
