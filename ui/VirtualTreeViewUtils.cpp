// In-place cell editors of the virtual string trees and the column option routines.
#include "ui/VirtualTreeViewUtils.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"

namespace
{

/// The longest text the editor window gives back.
constexpr size_t cMaxEditorText = 1024;
/// The name the editor control goes by on its form.
constexpr const char* cEditorName = "CellEditor";
/// The mask of the number editor of property rows.
constexpr const char* cPropertyNumberMask = "9999";
/// The items of the combo box of property rows of kind 2 (after the value).
constexpr const char* cPropertyPickList[] = {"Standard", "Additional", "Win32"};

// Tells EditKeyDown whether the arrow keys belong to an open list or calendar; an editor of
// another type has none and gives false.
bool DroppedDown(const TControl* aEditor)
{
  if (const auto* combo = dynamic_cast<const TComboBox*>(aEditor))
    return combo->DroppedDown;
  if (const auto* picker = dynamic_cast<const TDateTimePicker*>(aEditor))
    return picker->DroppedDown;
  return false;
}

} // namespace

// Used both to fill an editor and to compare its text in EndEdit. A number left untouched
// therefore formats the same way twice and does not count as a change. A value holding neither
// text nor a number reads as empty.
std::string GridValueText(const TGridValue& aValue)
{
  if (const auto* text = std::get_if<std::string>(&aValue))
    return *text;
  if (const auto* number = std::get_if<double>(&aValue))
    return FloatToStr(*number);
  return "";
}

// ---- the property edit link

TPropertyEditLink::~TPropertyEditLink() = default;

void TPropertyEditLink::FreeEditor()
{
  FEdit.reset();
}

// Takes ownership of the editor and keeps it hidden until BeginEdit. The handlers capture this
// link, so the editor must not outlive it. The key filter is attached just for number editors.
void TPropertyEditLink::AdoptEditor(std::unique_ptr<TControl> aEditor, bool aNumberKeys)
{
  aEditor->Visible = false;
  aEditor->SetParent(FTree);
  aEditor->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift)
  { EditKeyDown(Sender, Key, Shift); };
  aEditor->OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift)
  { EditKeyUp(Sender, Key, Shift); };
  if (aNumberKeys)
    aEditor->OnKeyPress = [this](TObject* Sender, char& Key) { EditKeyPress(Sender, Key); };
  FEdit = std::move(aEditor);
}

std::unique_ptr<TEdit> TPropertyEditLink::NewEdit(const std::string& aText) const
{
  auto edit = std::make_unique<TEdit>(cEditorName);
  edit->SetText(aText);
  return edit;
}

std::unique_ptr<TComboBox> TPropertyEditLink::NewCombo(const std::string& aText) const
{
  auto combo = std::make_unique<TComboBox>(cEditorName);
  // This style allows typed text that is not among the items, so a list with few or no entries
  // still leaves the cell editable.
  combo->Style = csDropDown;
  combo->SetText(aText);
  return combo;
}

// The text must be a date that StrToDate can read; EditorText turns the picked date back into text
// with DateToStr.
std::unique_ptr<TDateTimePicker> TPropertyEditLink::NewDatePicker(const std::string& aText) const
{
  auto picker = std::make_unique<TDateTimePicker>(cEditorName);
  picker->DateTime = StrToDate(aText);
  picker->CalColors.MonthBackColor = clWindow;
  picker->CalColors.TextColor = clBlack;
  picker->CalColors.TitleBackColor = clBtnShadow;
  picker->CalColors.TitleTextColor = clBlack;
  picker->CalColors.TrailingTextColor = clBtnFace;
  return picker;
}

bool TPropertyEditLink::PrepareEdit(TBaseVirtualTree* Tree, PVirtualNode Node, TColumnIndex Column)
{
  // The target is stored and the previous editor dropped before any check, so after a refusal
  // FEdit is empty and BeginEdit also returns false.
  FTree = Tree;
  FNode = Node;
  FColumn = Column;
  FreeEditor();
  const TPropertyRowData* row = Tree ? Tree->GetNodeData<TPropertyRowData>(Node) : nullptr;
  if (!row)
    return false;
  switch (row->Kind)
  {
  case 1:
    AdoptEditor(NewEdit(row->Value), false);
    break;
  case 2:
  {
    // The current value goes first, followed by the fixed choices, with no check for duplicates:
    // "Win32" gives Win32, Standard, Additional, Win32.
    auto combo = NewCombo(row->Value);
    combo->Items.Add(row->Value);
    for (const char* item : cPropertyPickList)
      combo->Items.Add(item);
    combo->SetText(row->Value);
    AdoptEditor(std::move(combo), false);
    break;
  }
  case 3:
  {
    // Two limits work together here: the mask allows at most four digits, and the key filter drops
    // characters that do not leave a number.
    auto edit = std::make_unique<TMaskEdit>(cEditorName);
    edit->EditMask = cPropertyNumberMask;
    edit->SetText(row->Value);
    AdoptEditor(std::move(edit), true);
    break;
  }
  case 4:
    AdoptEditor(NewCombo(row->Value), false);
    break;
  case 5:
  {
    // The current value is the only item offered; anything else has to be typed.
    auto combo = NewCombo(row->Value);
    combo->Items.Add(row->Value);
    combo->SetText(row->Value);
    AdoptEditor(std::move(combo), false);
    break;
  }
  case 6:
    AdoptEditor(NewDatePicker(row->Value), false);
    break;
  default:
    return false;
  }
  return true;
}

bool TPropertyEditLink::BeginEdit()
{
  if (!FEdit)
    return false;
  FEdit->Visible = true;
  FEdit->SetFocus();
  return true;
}

// Hides the editor without touching the row, so the old value stands. The control is kept until
// the next PrepareEdit or the end of the link.
bool TPropertyEditLink::CancelEdit()
{
  if (FEdit)
    FEdit->Visible = false;
  return true;
}

// The type of the control decides how its text is read. The length limit applies to plain edits
// alone; combo box text is returned whole, and no editor gives an empty text.
std::string TPropertyEditLink::EditorText(size_t aMaxLength) const
{
  if (const auto* combo = dynamic_cast<const TComboBox*>(FEdit.get()))
    return combo->Text();
  if (const auto* edit = dynamic_cast<const TEdit*>(FEdit.get()))
    return edit->Text().substr(0, aMaxLength);
  if (const auto* picker = dynamic_cast<const TDateTimePicker*>(FEdit.get()))
    return DateToStr(picker->Date());
  return "";
}

bool TPropertyEditLink::EndEdit()
{
  if (TPropertyRowData* row = FTree ? FTree->GetNodeData<TPropertyRowData>(FNode) : nullptr)
  {
    const std::string text = EditorText(cMaxEditorText);
    // Writing only on a difference keeps Changed from being set by merely opening and closing an
    // editor. The flag is never reset here.
    if (text != row->Value)
    {
      row->Value = text;
      row->Changed = true;
      FTree->InvalidateNode(FNode);
    }
  }
  if (FEdit)
    FEdit->Visible = false;
  // The editor had the focus and is now hidden, so the focus goes back to the tree for further
  // keyboard use.
  if (FTree)
    FTree->SetFocus();
  return true;
}

TRect TPropertyEditLink::GetBounds()
{
  if (!FEdit)
    return {};
  return {FEdit->Left, FEdit->Top, FEdit->Left + FEdit->Width, FEdit->Top + FEdit->Height};
}

void TPropertyEditLink::SetBounds(TRect R)
{
  if (!FEdit || !FTree)
    return;
  // The horizontal place comes from the column and the vertical from R, whose Left and Right are
  // ignored. Column edges 100 and 180 with R from 40 to 58 give Left 100, Width 80, Top 40 and
  // Height 18.
  const auto [left, right] = FTree->ColumnEdges(FColumn);
  FEdit->Left = left;
  FEdit->Width = right - left;
  FEdit->Top = R.Top;
  FEdit->Height = R.Bottom - R.Top;
}

// Passes key-down and character messages on to the editor and ignores others. The key is a local
// copy, so a handler that sets it to 0 does not alter Message.
void TPropertyEditLink::ProcessMessage(TMessage& Message)
{
  if (!FEdit)
    return;
  if (Message.Msg == WM_KEYDOWN)
  {
    uint16_t key = static_cast<uint16_t>(Message.WParam);
    FEdit->KeyDown(key, {});
  }
  else if (Message.Msg == WM_CHAR)
  {
    char key = static_cast<char>(Message.WParam);
    FEdit->KeyPress(key);
  }
}

// Setting Key to 0 marks it as handled, so the editor does not act on it as well.
void TPropertyEditLink::EditKeyDown(TObject*, uint16_t& Key, TShiftState Shift)
{
  switch (Key)
  {
  case VK_RETURN:
    FTree->EndEditNode();
    Key = 0;
    break;
  case VK_ESCAPE:
    Key = 0; // the key-up cancels
    break;
  case VK_UP:
  case VK_DOWN:
    // With a modifier held or a list dropped down, the arrow key stays with the editor, where it
    // selects text or moves through the list.
    if (!Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) &&
        !DroppedDown(FEdit.get()))
    {
      // The tree moves to the row above or below, which ends the edit.
      PostKey(FTree, Key);
      Key = 0;
    }
    break;
  default:
    break;
  }
}

void TPropertyEditLink::EditKeyPress(TObject*, char& Key)
{
  // Backspace is let through first, since appending it to the text would never parse as a number.
  if (Key == '\b')
    return;
  const auto* edit = dynamic_cast<const TEdit*>(FEdit.get());
  double value = 0;
  // The key is tested as if added at the end: "12" and "5" make "125" and pass, while "12" and "x"
  // do not parse and the key is dropped.
  if (!edit || !TryStrToFloat(edit->Text() + Key, value))
    Key = 0;
}

void TPropertyEditLink::EditKeyUp(TObject*, uint16_t& Key, TShiftState)
{
  if (Key == VK_ESCAPE)
  {
    FTree->CancelEditNode();
    Key = 0;
  }
}

// ---- the grid edit link

bool TGridEditLink::PrepareEdit(TBaseVirtualTree* Tree, PVirtualNode Node, TColumnIndex Column)
{
  FTree = Tree;
  FNode = Node;
  FColumn = Column;
  FreeEditor();
  const TGridRowData* row = Tree ? Tree->GetNodeData<TGridRowData>(Node) : nullptr;
  // Column comes in signed and may be negative for no column, so both ends are checked before it
  // is used as an index. Value is read with the same index and must be as long as Kind.
  if (!row || Column < 0 || Column >= static_cast<TColumnIndex>(row->Kind.size()))
    return false;
  const size_t column = static_cast<size_t>(Column);
  const std::string text = GridValueText(row->Value[column]);
  switch (row->Kind[column])
  {
  case 1:
    AdoptEditor(NewEdit(text), false);
    break;
  case 2:
  {
    auto combo = NewCombo(text);
    // The fixed choices belong to columns 2 and 3; a combo box in another column starts with an
    // empty list.
    if (Column == 2 || Column == 3)
      for (const char* item : cGridPickList)
        combo->Items.Add(item);
    combo->SetText(text);
    AdoptEditor(std::move(combo), false);
    break;
  }
  // Unlike the number rows of the property editor, there is no mask here, so the length is not
  // limited to four digits and the key filter alone restricts the input.
  case 3:
    AdoptEditor(NewEdit(text), true);
    break;
  case 4:
    AdoptEditor(NewCombo(text), false);
    break;
  case 5:
  {
    auto combo = NewCombo(text);
    combo->Items.Add(text);
    combo->SetText(text);
    AdoptEditor(std::move(combo), false);
    break;
  }
  case 6:
    AdoptEditor(NewDatePicker(text), false);
    break;
  default:
    return false;
  }
  return true;
}

bool TGridEditLink::EndEdit()
{
  // The column is checked again, this time against Value, because that is the array written to.
  if (TGridRowData* row = FTree ? FTree->GetNodeData<TGridRowData>(FNode) : nullptr;
      row && FColumn >= 0 && FColumn < static_cast<TColumnIndex>(row->Value.size()))
  {
    const std::string text = EditorText(cMaxEditorText);
    TGridValue& value = row->Value[static_cast<size_t>(FColumn)];
    if (text != GridValueText(value))
    {
      // The new value is stored as text even where a number stood: 2.5 edited to 3 becomes the
      // string "3", which GridValueText then returns as it is.
      value = text;
      row->Changed = true;
    }
    // The flag may come from an earlier edit of the row, so the node is also repainted when this
    // edit changed nothing.
    if (row->Changed)
      FTree->InvalidateNode(FNode);
  }
  if (FEdit)
    FEdit->Visible = false;
  return true;
}

// ---- column options

void SetColumnFullOptions(TVirtualTreeColumn& aColumn)
{
  aColumn.AllowClick = true;
  aColumn.Visible = true;
  // Switches these options on and leaves those not listed as they were.
  for (TVTColumnOption option : {coDraggable, coEnabled, coParentBidiMode, coParentColor,
                                 coResizable, coShowDropMark, coAllowFocus})
    aColumn.SetOption(option, true);
}

// Only visibility changes, so ShowColumn brings the column back with the options it had.
void HideColumn(TVirtualTreeColumn& aColumn)
{
  aColumn.Visible = false;
}

void ShowColumn(TVirtualTreeColumn& aColumn)
{
  aColumn.Visible = true;
}
