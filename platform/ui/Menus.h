// Pop-up menus: items with caption, state and short cut, opened by a right click on a control.
#pragma once

#include "platform/ui/Controls.h"

#include <memory>
#include <string>
#include <vector>

/// One item of a menu; it owns its sub-items.
class TMenuItem : public TObject
{
public:
  TMenuItem() = default;
  TMenuItem(std::string aName, std::string aCaption)
      : Name(std::move(aName)), Caption(std::move(aCaption))
  {
  }
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::string Name;
  std::string Caption;
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  /// Checked items of one group exclude each other.
  bool RadioItem = false;
  int GroupIndex = 0;
  TShortCut ShortCut = 0;
  TNotifyEvent OnClick;

  /// A new last sub-item.
  TMenuItem* Add(const std::string& aName, const std::string& aCaption);
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int aIndex) const;
  TMenuItem* Parent() const { return FParent; }
  void Clear() { FItems.clear(); }
  /// The sub-item of that name or caption (any case, "&" ignored), searched through the levels;
  /// nullptr when none.
  TMenuItem* Find(const std::string& aText) const;
  /// The item below this one (through the levels) whose short cut is aShortCut and that shows and
  /// is enabled; nullptr when none.
  TMenuItem* FindShortCut(TShortCut aShortCut) const;
  /// The user's click: a radio item becomes the checked one of its group; OnClick runs.
  void Click();

private:
  TMenuItem* FParent = nullptr;
  std::vector<std::unique_ptr<TMenuItem>> FItems;
};

/// A pop-up menu. OnPopup runs before it opens (a handler shows, hides or ticks its items).
class TPopupMenu : public TObject
{
public:
  explicit TPopupMenu(std::string aName = "") : Name(std::move(aName)) {}
  std::string Name;
  TMenuItem Items;
  TNotifyEvent OnPopup;
  /// The control the menu was opened over (set when it opens).
  TControl* PopupComponent = nullptr;
  /// Opens the menu over aControl and clicks the item named aItem (its name or caption): the item
  /// must show and be enabled, else the script is wrong.
  void PopupAndClick(TControl& aControl, const TFormAction& aAction);
};
