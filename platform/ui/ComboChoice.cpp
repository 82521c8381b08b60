// Combo boxes: selection rules and the drop-down pick through the installed choice service.
#include "platform/ui/ComboChoice.h"

#include "platform/ui/sim/ComboChoiceSim.h"

namespace
{

// Keeps a combo box's selection within its items and passes the user's pick through a shared
// choice service. DropDown gives the service a copy of the items and stores a valid answer before
// calling OnChange, so the handler sees the new selection. The service lives in one function-local
// static, made on demand and replaceable.
std::shared_ptr<IComboChoiceService>& Service()
{
  static std::shared_ptr<IComboChoiceService> service;
  return service;
}

} // namespace

int TComboBox::GetItemIndex() const
{
  // Items is public and can shrink without FItemIndex being reset, so an index past the end reads
  // as -1.
  return FItemIndex < Items.Count() ? FItemIndex : -1;
}

void TComboBox::SetItemIndex(int aIndex)
{
  FItemIndex = aIndex >= 0 && aIndex < Items.Count() ? aIndex : -1;
}

std::string TComboBox::Text() const
{
  const int index = GetItemIndex();
  return index < 0 ? std::string() : Items[index];
}

void TComboBox::Clear()
{
  Items.Clear();
  FItemIndex = -1;
}

bool TComboBox::DropDown()
{
  TShownChoice choice;
  choice.Name = Name;
  for (int i = 0; i < Items.Count(); ++i)
    choice.Items.push_back(Items[i]);
  choice.InitialIndex = GetItemIndex();
  GetComboChoiceService()->Choose(choice);
  if (choice.Result < 0 || choice.Result >= Items.Count())
    return false;
  FItemIndex = choice.Result;
  if (OnChange)
    OnChange(*this);
  return true;
}

std::shared_ptr<IComboChoiceService> GetComboChoiceService()
{
  if (!Service())
    Service() = std::make_shared<TComboChoiceSim>();
  return Service();
}

std::shared_ptr<IComboChoiceService>
ExchangeComboChoiceService(std::shared_ptr<IComboChoiceService> aService)
{
  // After nullptr is installed, the next GetComboChoiceService call makes a fresh TComboChoiceSim.
  std::shared_ptr<IComboChoiceService> previous = std::move(Service());
  Service() = std::move(aService);
  return previous;
}
