// Headless combo-box choice service: answers drop-down picks from a script queue and records every
// drop-down shown.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/ui/ComboChoice.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

/// Raised when a scripted pick does not fit the list shown (an index or text it lacks).
class EComboScriptError : public Exception
{
public:
  using Exception::Exception;
};

/// Each drop-down takes the next scripted answer: an index, an item text (ignoring case) or a close
/// without pick. With the script empty the list is closed without a pick (the selection stays).
class TComboChoiceSim : public IComboChoiceService
{
public:
  void Choose(TShownChoice& aChoice) override;

  void QueueIndex(int aIndex) { FScript.push_back({aIndex, {}, false}); }
  void QueueText(const std::string& aText) { FScript.push_back({-1, aText, true}); }
  void QueueClose() { FScript.push_back({-1, {}, false}); }
  size_t Pending() const { return FScript.size(); }
  const std::vector<TShownChoice>& Shown() const { return FShown; }

private:
  struct TAnswer
  {
    int Index;
    std::string Text;
    bool ByText;
  };
  std::deque<TAnswer> FScript;
  std::vector<TShownChoice> FShown;
};

/// Installs a fresh TComboChoiceSim for the scope and restores the previous service (tests).
class TComboChoiceSimScope
{
public:
  TComboChoiceSimScope();
  ~TComboChoiceSimScope();
  TComboChoiceSimScope(const TComboChoiceSimScope&) = delete;
  TComboChoiceSimScope& operator=(const TComboChoiceSimScope&) = delete;
  TComboChoiceSim* operator->() { return FSim.get(); }

private:
  std::shared_ptr<TComboChoiceSim> FSim;
  std::shared_ptr<IComboChoiceService> FPrevious;
};
