// The string grid: cells, selection, the in-place editor, clicks, keys and the script's lines.
#include "platform/ui/Grids.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <algorithm>

namespace
{

bool IsVerb(const TFormAction& aAction, const char* aVerb)
{
  // SameText ignores case, so a script may write "edit" or "Edit".
  return SameText(aAction.Verb, aVerb);
}

constexpr TColor cGridBackground = 0xFFFFFF;  // clWindow on the usual scheme
constexpr TColor cFixedBackground = 0xF0F0F0; // clBtnFace on the usual scheme

} // namespace

TStringGrid::TStringGrid(std::string aName) : TControl(std::move(aName))
{
  // FCells and FColWidths start empty, so the default counts go through the setters to size them;
  // Cells and ColWidths index straight into that storage.
  SetColCount(FColCount);
  SetRowCount(FRowCount);
}

void TStringGrid::SetColCount(int aCount)
{
  FColCount = std::max(aCount, 1);
  // Each stored row must hold at least FColCount texts, because Cells checks only against the
  // counts. Shrinking drops the texts of the removed columns for good.
  for (auto& row : FCells)
    row.resize(static_cast<size_t>(FColCount));
  // Only added columns take DefaultColWidth; a later change of that field leaves the existing
  // widths alone.
  FColWidths.resize(static_cast<size_t>(FColCount), DefaultColWidth);
  // The current cell and the anchor are pulled back inside, so at 3 columns a current column of 4
  // becomes 2.
  FCol = std::min(FCol, FColCount - 1);
  FAnchorCol = std::min(FAnchorCol, FColCount - 1);
}

void TStringGrid::SetRowCount(int aCount)
{
  FRowCount = std::max(aCount, 1);
  // Rows already in the store keep their texts. With 5 rows, a text written to row 7 reads as
  // empty until the count reaches 8, then appears.
  FCells.resize(static_cast<size_t>(FRowCount),
                std::vector<std::string>(static_cast<size_t>(FColCount)));
  FRow = std::min(FRow, FRowCount - 1);
  FAnchorRow = std::min(FAnchorRow, FRowCount - 1);
}

std::string TStringGrid::Cells(int aCol, int aRow) const
{
  if (aCol < 0 || aCol >= FColCount || aRow < 0 || aRow >= FRowCount)
    return "";
  return FCells[static_cast<size_t>(aRow)][static_cast<size_t>(aCol)];
}

void TStringGrid::SetCells(int aCol, int aRow, const std::string& aText)
{
  if (aCol < 0 || aRow < 0)
    return;
  // Writing past the end grows the store, not the grid, as the window library keeps such texts.
  if (aRow >= static_cast<int>(FCells.size()))
    FCells.resize(static_cast<size_t>(aRow) + 1,
                  std::vector<std::string>(static_cast<size_t>(FColCount)));
  auto& row = FCells[static_cast<size_t>(aRow)];
  if (aCol >= static_cast<int>(row.size()))
    row.resize(static_cast<size_t>(aCol) + 1);
  row[static_cast<size_t>(aCol)] = aText;
}

int TStringGrid::ColWidths(int aCol) const
{
  return aCol >= 0 && aCol < FColCount ? FColWidths[static_cast<size_t>(aCol)] : DefaultColWidth;
}

void TStringGrid::SetColWidths(int aCol, int aWidth)
{
  if (aCol >= 0 && aCol < FColCount)
    FColWidths[static_cast<size_t>(aCol)] = aWidth;
}

void TStringGrid::SetRow(int aRow)
{
  if (aRow < 0 || aRow >= FRowCount)
    return;
  FRow = FAnchorRow = aRow;
  // The anchor column follows too, so a block several columns wide also shrinks to the one current
  // cell.
  FAnchorCol = FCol;
}

void TStringGrid::SetCol(int aCol)
{
  if (aCol < 0 || aCol >= FColCount)
    return;
  FCol = FAnchorCol = aCol;
  FAnchorRow = FRow;
}

TGridRect TStringGrid::Selection() const
{
  // Either corner may be the anchor: anchor (3, 4) with current cell (1, 2) gives Left 1, Top 2,
  // Right 3, Bottom 4.
  return {std::min(FAnchorCol, FCol), std::min(FAnchorRow, FRow), std::max(FAnchorCol, FCol),
          std::max(FAnchorRow, FRow)};
}

void TStringGrid::SetSelection(const TGridRect& aRect)
{
  // The lower bound is 0, not FixedCols or FixedRows, so the program may select fixed cells, which
  // a click or an arrow key cannot.
  const auto clampCol = [this](int aCol) { return std::clamp(aCol, 0, FColCount - 1); };
  const auto clampRow = [this](int aRow) { return std::clamp(aRow, 0, FRowCount - 1); };
  FAnchorCol = clampCol(aRect.Left);
  FAnchorRow = clampRow(aRect.Top);
  FCol = clampCol(aRect.Right);
  FRow = clampRow(aRect.Bottom);
}

void TStringGrid::SetEditorMode(bool aOn)
{
  if (aOn == FEditorMode)
    return;
  if (aOn && !Options.Contains(goEditing))
    return;
  FEditorMode = aOn;
  // Closing here throws the typed text away; CommitEditor is the way to keep it.
  FEditorText = aOn ? Cells(FCol, FRow) : std::string();
}

void TStringGrid::CommitEditor()
{
  if (!FEditorMode)
    return;
  // The text is copied and the editor closed before the handler runs, so a handler that leads back
  // here, say by moving the focus, finds nothing to commit. The text goes to the current cell, so
  // callers must commit before they change FCol or FRow.
  const std::string text = FEditorText;
  FEditorMode = false;
  FEditorText.clear();
  SetCells(FCol, FRow, text);
  if (OnSetEditText)
    OnSetEditText(this, FCol, FRow, text);
}

TColor TStringGrid::CellColour(int aCol, int aRow) const
{
  if (OnCellColour)
    return OnCellColour(aCol, aRow);
  return aCol < FixedCols || aRow < FixedRows ? cFixedBackground : cGridBackground;
}

void TStringGrid::MouseToCell(int aX, int aY, int& aCol, int& aRow) const
{
  aCol = aRow = -1;
  int x = 0;
  for (int c = 0; c < FColCount; ++c)
  {
    const int width = ColWidths(c);
    // The right edge belongs to the next column, and a column of width 0 is never hit. With the
    // default sizes, point (70, 30) is column 1, row 1.
    if (aX >= x && aX < x + width)
      aCol = c;
    x += width;
  }
  // Division rounds towards zero, so without the test for aY >= 0 a point just above the grid
  // would count as row 0.
  if (aY >= 0 && aY / DefaultRowHeight < FRowCount)
    aRow = aY / DefaultRowHeight;
}

void TStringGrid::ClickCell(int aCol, int aRow, bool aDouble)
{
  SetFocus();
  int x = 0;
  for (int c = 0; c < aCol; ++c)
    x += ColWidths(c);
  // The handler gets the middle of the cell, which MouseToCell maps back to it: with the default
  // sizes, cell (2, 1) gives 128 + 32 = 160 and 24 + 12 = 36.
  const int left = x + ColWidths(aCol) / 2, top = aRow * DefaultRowHeight + DefaultRowHeight / 2;
  TShiftState shift{ssLeft};
  if (aDouble)
    shift << ssDouble;
  if (OnMouseDown)
    OnMouseDown(this, mbLeft, shift, left, top);
  if (aCol == FCol && aRow == FRow)
  {
    // A click on the current cell starts the selection there again.
    FAnchorCol = aCol;
    FAnchorRow = aRow;
  }
  else if (aCol >= FixedCols && aRow >= FixedRows)
  {
    bool canSelect = true;
    if (OnSelectCell)
      OnSelectCell(this, aCol, aRow, canSelect);
    if (canSelect)
    {
      // Commits while FCol and FRow still name the cell being edited; a refused selection leaves
      // the editor open.
      CommitEditor();
      FCol = FAnchorCol = aCol;
      FRow = FAnchorRow = aRow;
    }
  }
  if (OnClick)
    OnClick(this);
  if (aDouble && OnDblClick)
    OnDblClick(this);
}

int TStringGrid::RowOf(const std::string& aText) const
{
  // A number past the last row gives -1 at once and is not tried as a text. Otherwise the search
  // starts at row 0, fixed rows included, and the first match wins.
  const int index = ScriptIndex(aText);
  if (index >= 0)
    return index < FRowCount ? index : -1;
  for (int r = 0; r < FRowCount; ++r)
    if (SameText(Cells(0, r), aText))
      return r;
  return -1;
}

int TStringGrid::ColOf(const std::string& aText) const
{
  const int index = ScriptIndex(aText);
  if (index >= 0)
    return index < FColCount ? index : -1;
  for (int c = 0; c < FColCount; ++c)
    if (SameText(Cells(c, 0), aText))
      return c;
  return -1;
}

void TStringGrid::KeyDown(uint16_t& aKey, TShiftState aShift)
{
  // The base class goes first and may change aKey; a key set to 0 there matches no case below.
  TControl::KeyDown(aKey, aShift);
  // Shift with an arrow key stretches the selection from where it started.
  const bool extend = aShift.Contains(ssShift) && Options.Contains(goRangeSelect);
  const auto moveTo = [&](int aCol, int aRow)
  {
    if (aCol < FixedCols || aCol >= FColCount || aRow < FixedRows || aRow >= FRowCount)
      return;
    bool canSelect = true;
    if (OnSelectCell)
      OnSelectCell(this, aCol, aRow, canSelect);
    if (!canSelect)
      return;
    CommitEditor();
    FCol = aCol;
    FRow = aRow;
    // When extending, the anchor stays: Shift+Down twice from row 2 leaves the anchor at 2 and the
    // current row at 4, so Selection covers rows 2 to 4.
    if (!extend)
    {
      FAnchorCol = aCol;
      FAnchorRow = aRow;
    }
  };
  switch (aKey)
  {
  case VK_RETURN:
    // The grid takes Enter while it edits (or opens its editor), before the default button.
    if (FEditorMode)
    {
      CommitEditor();
      // TForm::PressKey looks at this same variable afterwards, so clearing it keeps Enter from
      // also pressing the default button.
      aKey = 0;
    }
    else if (Options.Contains(goEditing))
    {
      SetEditorMode(true);
      aKey = 0;
    }
    break;
  case VK_ESCAPE:
    // The cell keeps its former text, as nothing is written back.
    FEditorMode = false;
    FEditorText.clear();
    break;
  case VK_UP:
    moveTo(FCol, FRow - 1);
    break;
  case VK_DOWN:
    moveTo(FCol, FRow + 1);
    break;
  case VK_LEFT:
    // Left and Right do not leave an open editor, whereas Up and Down commit it and move.
    if (!FEditorMode)
      moveTo(FCol - 1, FRow);
    break;
  case VK_RIGHT:
    if (!FEditorMode)
      moveTo(FCol + 1, FRow);
    break;
  default:
    break;
  }
}

void TStringGrid::KeyPress(char& aKey)
{
  TControl::KeyPress(aKey);
  // Enter and Esc have done their work in KeyDown, which the form calls first.
  if (aKey == 0 || aKey == '\r' || aKey == 27)
    return;
  if (!FEditorMode)
  {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
    // control characters.
    if (!Options.Contains(goEditing) || static_cast<unsigned char>(aKey) < 0x20)
      return;
    // Typing over a cell opens the editor with the key typed in place of the text.
    FEditorMode = true;
    FEditorText.clear();
  }
  if (aKey == '\b')
  {
    if (!FEditorText.empty())
      FEditorText.pop_back();
  }
  else if (static_cast<unsigned char>(aKey) >= 0x20)
  {
    FEditorText += aKey;
  }
}

void TStringGrid::DoExit()
{
  // TForm calls this when the focus moves or a modal show ends, so text still in the editor
  // reaches its cell.
  CommitEditor();
  TControl::DoExit();
}

void TStringGrid::DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const
{
  for (int r = 0; r < FRowCount; ++r)
  {
    std::string line;
    for (int c = 0; c < FColCount; ++c)
      line += (c ? " | " : "") +
              (FEditorMode && r == FRow && c == FCol ? "[" + FEditorText + "]" : Cells(c, r));
    // The star marks the whole current row; an open editor shows its unsaved text in brackets, as
    // in "a | [new] | c *".
    aLines.push_back(aIndent + line + (r == FRow && r >= FixedRows ? " *" : ""));
  }
}

bool TStringGrid::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Select") || IsVerb(aAction, "DoubleClick") || IsVerb(aAction, "Edit") ||
         IsVerb(aAction, "Popup") || TControl::Takes(aAction);
}

void TStringGrid::Perform(const TFormAction& aAction)
{
  // TForm::FindTarget returns a control found by name without asking Takes, so the check is needed
  // here as well.
  if (!Takes(aAction))
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  const bool edit = IsVerb(aAction, "Edit"), popup = IsVerb(aAction, "Popup");
  const bool doubleClick = IsVerb(aAction, "DoubleClick");
  if (doubleClick && aAction.Path.empty())
  {
    ClickCell(FCol, FRow, true);
    return;
  }
  if (aAction.Path.empty() || aAction.Path.size() > 2 || (edit && aAction.Path.size() != 2) ||
      ((edit || popup) && !aAction.HasValue))
    RaiseCannotDo(*this, aAction);
  const int row = RowOf(aAction.Path[0]);
  // Without a column the current one is kept, moved out of the fixed columns if need be: FCol 0
  // with one fixed column gives 1.
  const int col = aAction.Path.size() > 1 ? ColOf(aAction.Path[1]) : std::max(FCol, FixedCols);
  if (row < 0 || col < 0)
    RaiseCannotDo(*this, aAction);
  if (popup)
  {
    // The click comes first so that the cell is selected, and its handlers have run, before the
    // menu is looked up.
    ClickCell(col, row, false);
    TPopupMenu* menu = PopupFor(aAction);
    if (!menu)
      RaiseCannotDo(*this, aAction);
    menu->PopupAndClick(*this, aAction);
    return;
  }
  ClickCell(col, row, doubleClick);
  if (!edit)
    return;
  // The editor opens as the user opens it: on the selected cell, with editing on.
  if (!Options.Contains(goEditing) || FCol != col || FRow != row)
    throw EDialogScriptError("The grid \"" + Name + "\" does not edit \"" + aAction.Line + "\"");
  TForm* form = Form();
  SetEditorMode(true);
  // The value replaces the old text instead of adding to it; an empty value therefore empties the
  // cell.
  FEditorText.clear();
  for (char c : aAction.Value)
  {
    TNamedKey key;
    // Letter keys carry the upper-case code while Char keeps the case typed: 'b' gives code 98 -
    // 97 + 65 = 66 and Char 'b'.
    key.Key = static_cast<uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    key.Char = c;
    // Going through the form lets its KeyPreview handlers and menu short cuts see each key, as
    // with real typing.
    if (form)
      form->PressKey(key, this);
    else
    {
      char typed = c;
      KeyPress(typed);
    }
  }
  // Enter makes KeyDown commit the text, which is also what runs OnSetEditText.
  TNamedKey enter;
  enter.Key = VK_RETURN;
  if (form)
    form->PressKey(enter, this);
  else
  {
    uint16_t key = VK_RETURN;
    KeyDown(key, {});
  }
}
