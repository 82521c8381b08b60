// Headless combo-box choice service.
#include "platform/ui/sim/ComboChoiceSim.h"

#include "platform/rtl/SysUtils.h"

// Answers a drop-down by consuming one scripted entry, if there is one, and writing the matching
// item index or -1 into the caller's choice. A scope object swaps this service in on construction
// and puts the previous one back on destruction.
void TComboChoiceSim::Choose(TShownChoice& aChoice)
{
  aChoice.Result = -1;
  if (!FScript.empty())
  {
    // Copied because pop_front destroys the entry. A pick that then throws is already consumed,
    // and its drop-down is not recorded.
    const TAnswer answer = FScript.front();
    FScript.pop_front();
    if (answer.ByText)
    {
      for (size_t i = 0; i < aChoice.Items.size() && aChoice.Result < 0; ++i)
        if (SameText(aChoice.Items[i], answer.Text))
          aChoice.Result = static_cast<int>(i);
      if (aChoice.Result < 0)
        throw EComboScriptError("Combo box " + aChoice.Name + " has no item \"" + answer.Text +
                                "\"");
    }
    else if (answer.Index >= 0)
    {
      if (answer.Index >= static_cast<int>(aChoice.Items.size()))
        throw EComboScriptError("Combo box " + aChoice.Name + " has no item " +
                                std::to_string(answer.Index));
      aChoice.Result = answer.Index;
    }
  }
  FShown.push_back(aChoice);
}

TComboChoiceSimScope::TComboChoiceSimScope()
    : FSim(std::make_shared<TComboChoiceSim>()), FPrevious(ExchangeComboChoiceService(FSim))
{
}

TComboChoiceSimScope::~TComboChoiceSimScope()
{
  ExchangeComboChoiceService(FPrevious);
}
