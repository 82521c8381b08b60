// The name/value grid: a title row over rows of a key and a value, the value taken from a pick
// list that the program gives per row.
#pragma once

#include "platform/ui/Controls.h"

#include <functional>
#include <string>
#include <vector>

/// A grid of two columns, key and value, under a row of column titles. Rows are numbered from 1
/// (row 0 is the titles). The value column drops down the pick list that OnGetPickList gives for
/// the row's key; the user sets a value by picking from it.
class TValueListEditor : public TControl
{
public:
  explicit TValueListEditor(std::string aName = "");

  /// The two column titles ("Key", "Value" until the program sets them).
  TStringList TitleCaptions;
  /// Fills the pick list of the row whose key is KeyName (the list comes in empty).
  std::function<void(TObject* Sender, const std::string& KeyName, TStringList& Values)>
      OnGetPickList;
  /// After the user set a row's value.
  TNotifyEvent OnChange;

  TValueListEditor(const TValueListEditor&) = delete;
  TValueListEditor& operator=(const TValueListEditor&) = delete;

  /// Rows with the title row.
  int RowCount() const { return static_cast<int>(FRows.size()) + 1; }
  /// The key and value of a row (1 and up); empty outside the rows.
  std::string Keys(int aRow) const;
  std::string Values(int aRow) const;
  void SetValues(int aRow, const std::string& aValue);
  /// The value of the first row of that key (any case); empty when none.
  std::string ValueOfKey(const std::string& aKey) const;
  /// The first row of that key (any case); -1 when none.
  int FindRow(const std::string& aKey) const;
  /// Adds a row (at the end with aAppend, else before the selected row); its number.
  int InsertRow(const std::string& aKey, const std::string& aValue, bool aAppend);
  /// Removes every row.
  void ClearRows();
  /// The selected row (1 and up; 0 when there are no rows).
  int Row() const { return FRows.empty() ? 0 : FRow; }
  int ColWidths(int aCol) const;
  void SetColWidths(int aCol, int aWidth);
  /// The pick list of a row, as OnGetPickList gives it.
  TStringList PickList(int aRow);

  std::string ClassName() const override { return "TValueListEditor"; }
  /// The titles, then one line per row: key " | " value, "*" on the selected row.
  void DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const override;
  /// "Select <name> > <key>" selects the row; "Edit <name> > <key> > #1 = <text>" sets the row's
  /// value to a text of its pick list.
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;

private:
  std::vector<std::pair<std::string, std::string>> FRows;
  int FRow = 1;
  int FColWidths[2] = {150, 150};
};
