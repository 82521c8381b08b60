// Combo boxes as a seam: an item list with a selected index that the system fills and selects, and
// the user's pick from the drop-down list, answered by a choice service (headless:
// platform/ui/sim).
#pragma once

#include "platform/rtl/Classes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// A drop-down list box. Items are texts; ItemIndex is the selected item, -1 for none.
class TComboBox : public TObject
{
public:
  explicit TComboBox(std::string aName = "") : Name(std::move(aName)) {}

  /// The control's name (recorded with every pick, so scripts and tests can tell boxes apart).
  std::string Name;
  TStringList Items;
  /// Shown or hidden (a form's script can choose only in a shown box).
  bool Visible = true;
  /// Called after the user picks an item (not when the program sets ItemIndex).
  std::function<void(TComboBox&)> OnChange;

  int GetItemIndex() const;
  /// Selects item aIndex; an index outside the items selects nothing (-1), as the platform does.
  void SetItemIndex(int aIndex);
  /// The selected item's text; empty when nothing is selected.
  std::string Text() const;
  /// Empties the items and selects nothing.
  void Clear();
  /// Lets the user pick from the drop-down list through the choice service. True when an item
  /// was picked: ItemIndex then holds it and OnChange has run; false when the list was closed
  /// without a pick (selection unchanged).
  bool DropDown();

private:
  int FItemIndex = -1;
};

/// What the user saw when a combo box dropped down, and what was picked.
struct TShownChoice
{
  std::string Name;
  std::vector<std::string> Items;
  int InitialIndex = -1;
  /// The picked index, -1 when the list was closed without a pick.
  int Result = -1;
};

/// Answers combo-box picks. The installed service is a TComboChoiceSim (platform/ui/sim) unless a
/// program installs another.
class IComboChoiceService
{
public:
  virtual ~IComboChoiceService() = default;
  /// Sets aChoice.Result.
  virtual void Choose(TShownChoice& aChoice) = 0;
};

/// The service in use (made on first use).
std::shared_ptr<IComboChoiceService> GetComboChoiceService();
/// Installs aService and gives the previous one (may be nullptr).
std::shared_ptr<IComboChoiceService>
ExchangeComboChoiceService(std::shared_ptr<IComboChoiceService> aService);
