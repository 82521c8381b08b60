// The name/value grid: rows of key and value, the per-row pick list and the script's lines.
#include "platform/ui/ValEdit.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Forms.h"

namespace
{

// Keeps rows of key and value under two column titles and plays the script's selection and editing
// of them. Row numbers start at 1 because row 0 is the titles, so row r is stored at FRows[r - 1].
// The program may write any value with SetValues, while Perform takes a value only from the list
// that OnGetPickList fills for the row's key. Perform finds the row, selects it, and for an edit
// asks for the list, stores the pick and runs OnChange.
bool IsVerb(const TFormAction& aAction, const char* aVerb)
{
  return SameText(aAction.Verb, aVerb);
}

} // namespace

TValueListEditor::TValueListEditor(std::string aName) : TControl(std::move(aName))
{
  TitleCaptions.Add("Key");
  TitleCaptions.Add("Value");
}

std::string TValueListEditor::Keys(int aRow) const
{
  // With two rows RowCount is 3, so rows 1 and 2 are valid and read FRows[0] and FRows[1].
  return aRow >= 1 && aRow < RowCount() ? FRows[static_cast<size_t>(aRow) - 1].first : "";
}

std::string TValueListEditor::Values(int aRow) const
{
  return aRow >= 1 && aRow < RowCount() ? FRows[static_cast<size_t>(aRow) - 1].second : "";
}

void TValueListEditor::SetValues(int aRow, const std::string& aValue)
{
  // A row outside the grid is ignored. OnChange does not run, as it reports the user's changes
  // only.
  if (aRow >= 1 && aRow < RowCount())
    FRows[static_cast<size_t>(aRow) - 1].second = aValue;
}

int TValueListEditor::FindRow(const std::string& aKey) const
{
  for (size_t i = 0; i < FRows.size(); ++i)
    if (SameText(FRows[i].first, aKey))
      return static_cast<int>(i) + 1;
  return -1;
}

std::string TValueListEditor::ValueOfKey(const std::string& aKey) const
{
  // An unknown key gives row -1, for which Values returns an empty text.
  return Values(FindRow(aKey));
}

int TValueListEditor::InsertRow(const std::string& aKey, const std::string& aValue, bool aAppend)
{
  if (aAppend || FRows.empty())
  {
    // The count includes the title row, so the count less one is the new last row: the first row
    // added gives 2 - 1 = 1.
    FRows.emplace_back(aKey, aValue);
    return RowCount() - 1;
  }
  // There is at least one row here, so Row() is FRow and not 0. The new row takes that number and
  // the old one moves down by one.
  const int At = Row();
  FRows.insert(FRows.begin() + (At - 1), {aKey, aValue});
  return At;
}

void TValueListEditor::ClearRows()
{
  FRows.clear();
  // Back to the first row, so that Row() is valid again once rows are added.
  FRow = 1;
}

int TValueListEditor::ColWidths(int aCol) const
{
  return aCol == 0 || aCol == 1 ? FColWidths[aCol] : 0;
}

void TValueListEditor::SetColWidths(int aCol, int aWidth)
{
  if (aCol == 0 || aCol == 1)
    FColWidths[aCol] = aWidth;
}

TStringList TValueListEditor::PickList(int aRow)
{
  TStringList List;
  if (OnGetPickList && aRow >= 1 && aRow < RowCount())
    OnGetPickList(this, Keys(aRow), List);
  return List;
}

void TValueListEditor::DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const
{
  // The program may have set fewer than two titles; a title it left out is dumped as empty.
  const auto Title = [&](int i) { return i < TitleCaptions.Count() ? TitleCaptions[i] : ""; };
  aLines.push_back(aIndent + Title(0) + " | " + Title(1));
  for (int r = 1; r < RowCount(); ++r)
    aLines.push_back(aIndent + Keys(r) + " | " + Values(r) + (r == Row() ? " *" : ""));
}

bool TValueListEditor::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Select") || IsVerb(aAction, "Edit") || TControl::Takes(aAction);
}

void TValueListEditor::Perform(const TFormAction& aAction)
{
  const bool Edit = IsVerb(aAction, "Edit");
  if (!Takes(aAction) || aAction.Path.empty() || (Edit && aAction.Path.size() != 2) ||
      (!Edit && aAction.Path.size() != 1) || (Edit && !aAction.HasValue))
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  // With equal keys the first row is the one taken.
  const int Found = FindRow(aAction.Path[0]);
  if (Found < 0)
    RaiseCannotDo(*this, aAction);
  // The value column is the only one that can be edited, named by its index 1 or by its title.
  if (Edit && ScriptIndex(aAction.Path[1]) != 1 &&
      !(TitleCaptions.Count() > 1 && SameText(aAction.Path[1], TitleCaptions[1])))
    RaiseCannotDo(*this, aAction);
  SetFocus();
  // The row is selected before the pick is checked, so it stays selected when the pick fails.
  FRow = Found;
  if (!Edit)
    return;
  // The value is picked from the row's drop-down list: only its texts can be set.
  const TStringList Picks = PickList(Found);
  const int Pick = Picks.IndexOf(aAction.Value);
  if (Pick < 0)
    throw EDialogScriptError("The list of \"" + Keys(Found) + "\" in \"" + Name + "\" has no \"" +
                             aAction.Value + "\" for \"" + aAction.Line + "\"");
  FRows[static_cast<size_t>(Found) - 1].second = Picks[Pick];
  if (OnChange)
    OnChange(this);
}
