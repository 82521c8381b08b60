// Pop-up menus and their items.
#include "platform/ui/Menus.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/Forms.h"

// Keeps menu items as a tree in which each parent owns its sub-items, and plays the user's choice
// from a pop-up menu. PopupAndClick lets OnPopup adjust the items, finds the wanted one with Find,
// checks that it can be reached and passes it to Click.
TMenuItem* TMenuItem::Add(const std::string& aName, const std::string& aCaption)
{
  FItems.push_back(std::make_unique<TMenuItem>(aName, aCaption));
  FItems.back()->FParent = this;
  return FItems.back().get();
}

TMenuItem* TMenuItem::Items(int aIndex) const
{
  return aIndex >= 0 && aIndex < Count() ? FItems[static_cast<size_t>(aIndex)].get() : nullptr;
}

TMenuItem* TMenuItem::Find(const std::string& aText) const
{
  // A whole level is compared before any deeper one, so a direct sub-item wins over a nested one
  // of the same name.
  for (const auto& item : FItems)
    if (SameText(item->Name, aText) || SameItem(aText, item->Caption))
      return item.get();
  for (const auto& item : FItems)
    if (TMenuItem* found = item->Find(aText))
      return found;
  return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut aShortCut) const
{
  for (const auto& item : FItems)
  {
    // A hidden or disabled item takes its whole branch out of the search.
    if (!item->Visible || !item->Enabled)
      continue;
    if (item->ShortCut == aShortCut)
      return item.get();
    if (TMenuItem* found = item->FindShortCut(aShortCut))
      return found;
  }
  return nullptr;
}

void TMenuItem::Click()
{
  if (RadioItem && FParent)
  {
    for (const auto& other : FParent->FItems)
      if (other.get() != this && other->RadioItem && other->GroupIndex == GroupIndex)
        other->Checked = false;
    Checked = true;
  }
  // The handler runs last and so sees the new Checked states.
  if (OnClick)
    OnClick(this);
}

void TPopupMenu::PopupAndClick(TControl& aControl, const TFormAction& aAction)
{
  PopupComponent = &aControl;
  if (OnPopup)
    OnPopup(this);
  TMenuItem* item = Items.Find(aAction.Value);
  bool shows = item != nullptr;
  // Every parent up to the menu's root must show and be enabled too, as the user could not open
  // the branch otherwise.
  for (const TMenuItem* i = item; shows && i && i != &Items; i = i->Parent())
    shows = i->Visible && i->Enabled;
  if (!shows)
    RaiseCannotDo(aControl, aAction);
  item->Click();
}
