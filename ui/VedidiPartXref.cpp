// The footprint cross-reference editor: the merge into an existing file, the board and file views,
// saving, sorting, browsing, Auto Load, the clipboard and the settings.
#include "ui/VedidiPartXref.h"

#include "core/FileSearch.h"
#include "core/UiHelpers.h"
#include "platform/host/Application.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextCodec.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Files.h"
#include "platform/win/Fonts.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace
{

// The encodings told apart by a byte-order mark. UpdateXrefFile needs them so that a merged file
// goes back to disk in the encoding it was read in.
enum class TFileEncoding
{
  Ansi,
  Utf8Bom,
  Utf16Le,
  Utf16Be
};

// Looks at the leading bytes alone. A file without a mark counts as Ansi, and so does an empty one
// or UTF-8 text that has no mark.
TFileEncoding EncodingOf(const std::string& aBytes)
{
  // rfind with start position 0 can match at the very beginning or not at all, so this is a prefix
  // test that doesn't search the rest of the file.
  if (aBytes.rfind("\xEF\xBB\xBF", 0) == 0)
    return TFileEncoding::Utf8Bom;
  if (aBytes.rfind("\xFF\xFE", 0) == 0)
    return TFileEncoding::Utf16Le;
  if (aBytes.rfind("\xFE\xFF", 0) == 0)
    return TFileEncoding::Utf16Be;
  return TFileEncoding::Ansi;
}

/// UTF-8 text as UTF-16 code units behind their byte-order mark; invalid bytes become "?".
std::string Utf8ToUtf16(const std::string& aText, bool aBigEndian)
{
  std::string Out = aBigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Appends one 16-bit unit in the chosen byte order: 0x0041 becomes 00 41 big-endian and 41 00
  // little-endian.
  auto Put = [&](uint16_t aUnit)
  {
    const char Hi = static_cast<char>(aUnit >> 8), Lo = static_cast<char>(aUnit & 0xFF);
    Out += aBigEndian ? Hi : Lo;
    Out += aBigEndian ? Lo : Hi;
  };
  for (size_t I = 0; I < aText.size();)
  {
    const auto C = static_cast<unsigned char>(aText[I]);
    // The sequence length comes from the top bits of the first byte: 110 means two bytes, 1110
    // three, 11110 four. For example 0xC3 >> 5 is 6, so two bytes. A stray continuation byte such
    // as 0x80 matches none of these and gets 0, which marks it invalid.
    const int Len = C < 0x80 ? 1 : (C >> 5) == 6 ? 2 : (C >> 4) == 14 ? 3 : (C >> 3) == 30 ? 4 : 0;
    uint32_t Code = Len == 1 ? C : Len == 2 ? C & 0x1F : Len == 3 ? C & 0x0F : C & 0x07;
    // The whole sequence must lie inside the text. This test comes before the loop below, which
    // would otherwise read past the end on a sequence cut off at the last byte.
    bool Valid = Len > 0 && I + static_cast<size_t>(Len) <= aText.size();
    // Each continuation byte must start with the bits 10 and adds six bits to the code. For C3 A9,
    // the first byte leaves 3, and (3 << 6) | 0x29 gives 0xE9.
    for (int K = 1; Valid && K < Len; ++K)
    {
      const auto Next = static_cast<unsigned char>(aText[I + static_cast<size_t>(K)]);
      Valid = (Next & 0xC0) == 0x80;
      Code = (Code << 6) | (Next & 0x3F);
    }
    // Just one byte is skipped after a bad sequence, so a good character right behind it survives:
    // C3 41 becomes "?" and then "A".
    if (!Valid)
    {
      Put('?');
      ++I;
      continue;
    }
    // Codes above 0xFFFF don't fit one unit and are split into a surrogate pair of ten bits each.
    // U+1F600 leaves 0xF600 after the subtraction, whose halves 0x3D and 0x200 give D83D and DE00.
    if (Code >= 0x10000)
    {
      Code -= 0x10000;
      Put(static_cast<uint16_t>(0xD800 + (Code >> 10)));
      Put(static_cast<uint16_t>(0xDC00 + (Code & 0x3FF)));
    }
    else
      Put(static_cast<uint16_t>(Code));
    I += static_cast<size_t>(Len);
  }
  return Out;
}

// Turns the text into file bytes, mark included. In the three marked encodings the line breaks are
// normalised before any conversion, because in UTF-16 a line break no longer is a single byte that
// a text routine could find.
std::string EncodeAs(TFileEncoding aEncoding, const std::string& aText)
{
  switch (aEncoding)
  {
  case TFileEncoding::Utf8Bom:
    return "\xEF\xBB\xBF" + NormaliseLineBreaks(aText);
  case TFileEncoding::Utf16Le:
    return Utf8ToUtf16(NormaliseLineBreaks(aText), false);
  case TFileEncoding::Utf16Be:
    return Utf8ToUtf16(NormaliseLineBreaks(aText), true);
  default:
    return EncodeTextFile(aText);
  }
}

} // namespace

// Maps each upper-cased name to the index of its first line, so lookups ignore case. emplace
// leaves an existing key alone: with "R0603=a" at 0 and "r0603=b" at 4, the key R0603 stays at 0.
// Lines without "=" get no entry. The indexes hold as long as no line is moved, inserted before
// them or deleted.
std::unordered_map<std::string, int> FirstLineOfEachName(const TStringList& aLines)
{
  std::unordered_map<std::string, int> firstLine;
  for (int i = 0; i < aLines.Count(); ++i)
    if (aLines[i].find('=') != std::string::npos)
      firstLine.emplace(UpperCase(aLines.Names(i)), i);
  return firstLine;
}

// Merges aLines into the file instead of replacing it, so lines that exist in the file alone are
// kept. A name with a value replaces the value of the file's first line of that name or is added
// as a new line. An empty value neither adds a line nor changes one. Returns false when the file
// can't be read, in which case nothing is written, or when the write fails.
bool UpdateXrefFile(const std::string& aFileName, const TStringList& aLines)
{
  std::string Bytes;
  if (!ReadFileBytes(aFileName, Bytes))
    return false;
  TStringList FileLines;
  FileLines.SetText(DecodeTextFile(Bytes));

  std::unordered_map<std::string, int> ByName = FirstLineOfEachName(FileLines);

  // Only the first line of a name in aLines counts: the editor's list holds the file's lines, and
  // a name's later lines must not overwrite its first line in the file.
  std::unordered_set<std::string> Merged;
  for (const std::string& Line : aLines)
  {
    const size_t Eq = Line.find('=');
    if (Eq == std::string::npos)
      continue; // a line without a name is kept where the file has it, never appended again
    const std::string Name = Line.substr(0, Eq);
    const std::string Value = Line.substr(Eq + 1);
    if (!Merged.insert(UpperCase(Name)).second)
      continue;
    // A name the file already has keeps the file's spelling, and its value alone is exchanged:
    // "r0603=old.prt" merged with "R0603=new.prt" becomes "r0603=new.prt".
    const auto Found = ByName.find(UpperCase(Name));
    if (Found == ByName.end())
    {
      if (!Value.empty())
      {
        FileLines.Add(Line);
        ByName.emplace(UpperCase(Name), FileLines.Count() - 1);
      }
    }
    else if (!Value.empty())
      FileLines.Put(Found->second, FileLines.Names(Found->second) + "=" + Value);
  }
  // Sorting has to wait until the merge is done, because ByName holds line indexes that a sort
  // makes stale.
  FileLines.Sort();
  // The encoding is taken from the bytes read at the start, so a file with a UTF-16 mark stays
  // UTF-16.
  return WriteFileAtomically(aFileName, EncodeAs(EncodingOf(Bytes), FileLines.Text()));
}

// ---- the form

namespace
{

// The width a column gets when no width is stored for it, or when the columns before the last one
// no longer fit the grid.
constexpr int cDefaultGridColWidth = 130;
/// The vertical scroll bar's width, taken off the last column from 22 rows on.
constexpr int cScrollBarWidth = 17;
// Compared with RowCount, which includes the heading row, so the limit is reached with 21 entries.
constexpr int cRowsBeforeScrollBar = 22;

} // namespace

// Sets up the controls and ties their events to the members of this form. The place and size given
// here match the fallback values that ShowCommon passes when it reads the stored ones, so change
// both together.
TPartXrefForm::TPartXrefForm()
{
  Name = "PartXrefForm";
  Caption = "Footprint to Part Xref";
  Left = 200;
  Top = 160;
  Width = 642;
  Height = 450;

  // Row 0 is the heading, so every loop over entries starts at row 1 and entry i of a list sits in
  // row i + 1.
  FootPrintGrid.FixedRows = 1;
  FootPrintGrid.FixedCols = 0;
  FootPrintGrid.DefaultColWidth = cDefaultGridColWidth;
  FootPrintGrid.DefaultRowHeight = 15;
  FootPrintGrid.Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine,
                                       goHorzLine,      goRangeSelect,   goColSizing};
  FootPrintGrid.Hint = "Double-Click in Part Column to Browse to Part...";
  FootPrintGrid.SetColCount(2);
  FootPrintGrid.SetColWidths(0, cDefaultGridColWidth);
  FootPrintGrid.SetColWidths(1, cDefaultGridColWidth);
  FootPrintGrid.OnDblClick = [this](TObject* Sender) { FootPrintGridDblClick(Sender); };
  FootPrintGrid.OnMouseDown =
      [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
  { FootPrintGridMouseDown(Sender, Button, Shift, X, Y); };
  FootPrintGrid.PopupMenu = &PopupMenu1;
  AddControl(FootPrintGrid);

  btnAutoLoad.Caption = "Auto Load";
  btnAutoLoad.OnClick = [this](TObject* Sender) { btnAutoLoadClick(Sender); };
  HelpBtn.Caption = "Help";
  HelpBtn.OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
  OKBtn.Caption = "OK";
  OKBtn.Default = true;
  // The button asks for mrOk by itself. OKBtnClick takes that back when saving fails, which keeps
  // the dialog open.
  OKBtn.ModalResult = mrOk;
  OKBtn.OnClick = [this](TObject* Sender) { OKBtnClick(Sender); };
  btnCopyToClipboard.Caption = "Copy To Clipboard";
  btnCopyToClipboard.Hint = "Copy selected items to the clipboard";
  btnCopyToClipboard.OnClick = [this](TObject* Sender) { btnCopyToClipboardClick(Sender); };
  btnSaveAs.Caption = "Save As";
  btnSaveAs.OnClick = [this](TObject* Sender) { btnSaveAsClick(Sender); };
  CancelBtn.Caption = "Cancel";
  CancelBtn.Cancel = true;
  CancelBtn.ModalResult = mrCancel;
  btnShowAll.Caption = "Show All ";
  btnShowAll.OnClick = [this](TObject* Sender) { btnShowAllClick(Sender); };
  btnClearEntry.Caption = "Clear Entry";
  btnClearEntry.Hint = "Clear selected item";
  btnClearEntry.OnClick = [this](TObject* Sender) { btnClearEntryClick(Sender); };
  for (TButton* button : {&btnAutoLoad, &HelpBtn, &OKBtn, &btnCopyToClipboard, &btnSaveAs,
                          &CancelBtn, &btnShowAll, &btnClearEntry})
    AddButton(*button);
  cbIncludePath.Caption = "Include Path";
  AddCheckBox(cbIncludePath);

  TMenuItem* selectAll = PopupMenu1.Items.Add("SelectAll1", "Select All");
  // The shortcuts belong to the grid's popup menu and cover the grid's rows and selected cells,
  // whereas the clipboard button copies whole lines.
  selectAll->ShortCut = ShortCut('A', TShiftState{ssCtrl});
  selectAll->OnClick = [this](TObject* Sender) { SelectAllClick(Sender); };
  TMenuItem* copy = PopupMenu1.Items.Add("Copy1", "Copy");
  copy->ShortCut = ShortCut('C', TShiftState{ssCtrl});
  copy->OnClick = [this](TObject* Sender) { CopyClick(Sender); };

  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

TPartXrefForm::~TPartXrefForm() = default;

// ---- showing

void TPartXrefForm::SetExtention()
{
  // The extension of the current file wins over the one the caller set, and ".xrf" is used when
  // there is neither. With "map.txt" the save dialog therefore filters on ".txt".
  if (FPartXrefExt.empty())
    FPartXrefExt = ".xrf";
  const std::string ext = ExtractFileExt(FPartXrefLibFilename);
  if (!ext.empty())
    FPartXrefExt = ext;
}

void TPartXrefForm::SetCaption()
{
  // The name is added just for a file that exists, so a cross-reference not saved yet leaves the
  // caption as it is.
  if (!FPartXrefLibFilename.empty() && FileExists(FPartXrefLibFilename))
    Caption += " - " + ExtractFileName(FPartXrefLibFilename);
}

// Restores the window and loads the file; filling the grid is left to the caller. The order
// matters: the grid's size is derived from the restored form size, and fitting the last column
// needs the grid's size. A missing store is reported, but the form still opens at the place it
// has.
void TPartXrefForm::ShowCommon()
{
  if (!FReg)
    ShowMessage("Reg Unassigned in Part Xref Form");
  else if (FReg->RegKey().empty())
    ShowMessage("RegKey not set in Part Xref Form");
  // These lines record the place before the stored one is applied below.
  FLogList.Add("Xref Form height: " + IntToStr(Height));
  FLogList.Add("Xref Form width: " + IntToStr(Width));
  FLogList.Add("Xref Form top pos: " + IntToStr(Top));
  FLogList.Add("Xref Form left pos: " + IntToStr(Left));

  btnShowAll.Caption = "Show All";
  FShowingAll = false;
  btnAutoLoad.Visible = true;
  if (FReg)
  {
    Left = FReg->GetIntegerFromRegistryExt("XrefFormLeft", 200);
    Top = FReg->GetIntegerFromRegistryExt("XrefFormTop", 160);
    Width = FReg->GetIntegerFromRegistryExt("XrefFormWidth", 642);
    Height = FReg->GetIntegerFromRegistryExt("XrefFormHeight", 450);
    cbIncludePath.SetChecked(FReg->GetBooleanFromRegistryExt("PartXrefIncludePath", true));
  }
  SetExtention();
  // The differences leave room for the border, the buttons and the check box. They must follow the
  // restored width and height, or the grid would be sized for the old window.
  FootPrintGrid.Width = Width - 21;
  FootPrintGrid.Height = Height - 119;
  FitLastColumn();
  LoadXrefFile();
}

// The column count is set before SetUpFpGrid, which decides by it how many headings and stored
// widths to use. The grid is filled after ShowCommon, since the rows are looked up in the list
// that it loads.
void TPartXrefForm::FormShow(TObject*)
{
  ShowCommon();
  FootPrintGrid.SetColCount(2);
  SetUpFpGrid();
  LoadGridWithFootprints();
  SetCaption();
}

// Stores the window place, the check box and the column widths however the form is closed, so
// Cancel keeps them too. The last column is fitted first, so that its stored width suits the
// current window.
void TPartXrefForm::FormClose(TObject*, TCloseAction&)
{
  FitLastColumn();
  if (!FReg)
    return;
  FReg->SetIntegerInRegistry("XrefFormLeft", Left);
  FReg->SetIntegerInRegistry("XrefFormTop", Top);
  FReg->SetIntegerInRegistry("XrefFormWidth", Width);
  FReg->SetIntegerInRegistry("XrefFormHeight", Height);
  FReg->SetBooleanInRegistry("PartXrefIncludePath", cbIncludePath.Checked());
  FReg->SetIntegerInRegistry("XrefFormCol0Width", FootPrintGrid.ColWidths(0));
  FReg->SetIntegerInRegistry("XrefFormCol1Width", FootPrintGrid.ColWidths(1));
  // With two columns the stored third width is left untouched for a later display with three.
  if (FootPrintGrid.ColCount() == 3)
    FReg->SetIntegerInRegistry("XrefFormCol2Width", FootPrintGrid.ColWidths(2));
}

void TPartXrefForm::LoadXrefFile()
{
  // With no file, or one that can't be read, the list in FPartXrefLib stays as it was and no
  // message appears.
  if (FPartXrefLibFilename.empty() || !FileExists(FPartXrefLibFilename))
    return;
  std::string bytes;
  if (ReadFileBytes(FPartXrefLibFilename, bytes))
    FPartXrefLib.SetText(DecodeTextFile(bytes));
}

// ---- the grid

void TPartXrefForm::AssignColumnHeadings()
{
  // The functions that fill the grid blank row 0 along with the rest, so they call this again
  // afterwards.
  FootPrintGrid.SetCells(0, 0, FFootprintHeading);
  FootPrintGrid.SetCells(1, 0, FThreeDPartHeading);
  if (FootPrintGrid.ColCount() == 3)
    FootPrintGrid.SetCells(2, 0, FConfigHeading);
}

// The width the columns can share without a horizontal scroll bar. A form 642 wide has a grid of
// 621, which leaves 616, or 599 once there are enough rows for the vertical scroll bar.
int TPartXrefForm::AvailableGridWidth() const
{
  int width = FootPrintGrid.Width - 5;
  if (FootPrintGrid.RowCount() >= cRowsBeforeScrollBar)
    width -= cScrollBarWidth;
  return width;
}

// Gives the last column whatever the others leave. With 616 available and a first column of 130,
// the second of two columns gets 486. With three columns of which two are 130 wide, the third gets
// 355, one less than the remainder.
void TPartXrefForm::FitLastColumn()
{
  TStringGrid& grid = FootPrintGrid;
  const int available = AvailableGridWidth();
  if (grid.ColCount() == 3)
  {
    // When the first two columns fill the grid by themselves they go back to the default width, so
    // that something is left for the third.
    if (grid.ColWidths(0) > available || grid.ColWidths(0) + grid.ColWidths(1) > available)
    {
      grid.SetColWidths(0, cDefaultGridColWidth);
      grid.SetColWidths(1, cDefaultGridColWidth);
    }
    if (grid.ColWidths(0) + grid.ColWidths(1) + grid.ColWidths(2) != available)
      grid.SetColWidths(2, available - grid.ColWidths(0) - grid.ColWidths(1) - 1);
    return;
  }
  if (grid.ColWidths(0) > available)
    grid.SetColWidths(0, cDefaultGridColWidth);
  if (grid.ColWidths(0) + grid.ColWidths(1) != available)
    grid.SetColWidths(1, available - grid.ColWidths(0));
}

// Sizes the grid for the board's footprints and sets the column widths. Stored widths are applied
// only as a complete set; if one is missing, the leading columns get the default and the last one
// takes the rest.
void TPartXrefForm::SetUpFpGrid()
{
  TStringGrid& grid = FootPrintGrid;
  AssignColumnHeadings();
  grid.SetRowCount(FFootprintHolder.Count() + 1);
  const bool three = grid.ColCount() == 3;
  // A negative width stands for "not stored". Without a store the values keep this -1 and the
  // default widths are used.
  int widths[3] = {-1, -1, -1};
  if (FReg)
  {
    widths[0] = FReg->GetIntegerFromRegistry("XrefFormCol0Width");
    widths[1] = FReg->GetIntegerFromRegistry("XrefFormCol1Width");
    if (three)
      widths[2] = FReg->GetIntegerFromRegistry("XrefFormCol2Width");
  }
  const bool missing = widths[0] < 0 || widths[1] < 0 || (three && widths[2] < 0);
  if (missing)
  {
    grid.SetColWidths(0, cDefaultGridColWidth);
    if (three)
      grid.SetColWidths(1, cDefaultGridColWidth);
    FitLastColumn();
    return;
  }
  for (int col = 0; col < grid.ColCount(); ++col)
    grid.SetColWidths(col, widths[col]);
}

// Splits a value at its first "|" into part and configuration: "C:\Parts\a.prt|Long" shows
// "C:\Parts\a.prt" and "Long". With "Include Path" off the part cell shows "a.prt".
// CopyGridToXrefLib later takes the cells as they stand, so the shortened name is also what
// reaches the list.
void TPartXrefForm::FillRow(int aRow, const std::string& aName, const std::string& aValue,
                            bool aHasLine)
{
  TStringGrid& grid = FootPrintGrid;
  grid.SetCells(0, aRow, aName);
  std::string part, config;
  if (aHasLine && !aValue.empty())
  {
    part = GetDataFromNameValueDelimitedString(aValue, "|", true);
    config = GetDataFromNameValueDelimitedString(aValue, "|", false);
    if (!cbIncludePath.Checked())
      part = ExtractFileName(part);
  }
  grid.SetCells(1, aRow, part);
  if (grid.ColCount() == 3)
    grid.SetCells(2, aRow, config);
}

// Makes the last column wide enough for its longest text, heading included, plus a margin of 5. It
// can widen the column beyond the grid's visible width but doesn't narrow it.
void TPartXrefForm::WidenLastColumnToText()
{
  TStringGrid& grid = FootPrintGrid;
  const int last = grid.ColCount() - 1;
  TCanvas canvas;
  int widest = 0;
  for (int row = 0; row < grid.RowCount(); ++row)
    widest = std::max(widest, canvas.TextWidth(grid.Cells(last, row)));
  if (grid.ColWidths(last) < widest + 5)
    grid.SetColWidths(last, widest + 5);
}

void TPartXrefForm::LoadGridWithFootprints()
{
  TStringGrid& grid = FootPrintGrid;
  // The grid may still hold the longer file view, so all cells are blanked before the rows are set
  // up anew.
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col)
      grid.SetCells(col, row, "");
  AssignColumnHeadings();

  // Built once before the loop, so each footprint costs one lookup rather than a search through
  // the whole list.
  const std::unordered_map<std::string, int> firstLine = FirstLineOfEachName(FPartXrefLib);
  SetUpFpGrid();
  for (int i = 0; i < FFootprintHolder.Count(); ++i)
  {
    // A footprint without a line in the file still gets its row, with an empty part cell for the
    // user to fill.
    const std::string& footprint = FFootprintHolder[i];
    const auto found = firstLine.find(UpperCase(footprint));
    const bool hasLine = found != firstLine.end();
    const std::string value =
        hasLine ? GetDataFromNameValueDelimitedString(FPartXrefLib[found->second], "=", false)
                : std::string();
    FillRow(i + 1, footprint, value, hasLine);
  }
  WidenLastColumnToText();
  // btnShowAllClick picks the next view by this flag, so flag and button caption have to change
  // together.
  FShowingAll = false;
  btnShowAll.Caption = "Show All";
}

// Shows every line of the list, whether or not the board uses the footprint. Unlike the board view
// it follows the list's order and gives repeated names a row each.
void TPartXrefForm::ShowAllFootprints()
{
  TStringGrid& grid = FootPrintGrid;
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col)
      grid.SetCells(col, row, "");
  AssignColumnHeadings();
  SetUpFpGrid();
  // SetUpFpGrid has just sized the grid for the board's footprints, so the row count for the whole
  // list must be set after it.
  grid.SetRowCount(FPartXrefLib.Count() + 1);
  for (int i = 0; i < FPartXrefLib.Count(); ++i)
  {
    // A line without "=" comes back whole as the name and with an empty value, so its text appears
    // in the first column.
    const std::string& line = FPartXrefLib[i];
    FillRow(i + 1, GetDataFromNameValueDelimitedString(line, "=", true),
            GetDataFromNameValueDelimitedString(line, "=", false), true);
  }
  FShowingAll = true;
  btnShowAll.Caption = "Show this PCB";
}

// Takes the cells back into FPartXrefLib. It must run before the list is saved or the grid is
// filled with the other view, as edits live in the cells alone until then. A known footprint has
// its line replaced in place and a new one is appended, so the indexes in firstLine remain valid
// throughout.
void TPartXrefForm::CopyGridToXrefLib()
{
  TStringGrid& grid = FootPrintGrid;
  std::unordered_map<std::string, int> firstLine = FirstLineOfEachName(FPartXrefLib);
  // The texts of the lines without "=": the file view shows each as a row of its own.
  std::unordered_set<std::string> nameless;
  for (const std::string& line : FPartXrefLib)
    if (line.find('=') == std::string::npos)
      nameless.insert(UpperCase(line));
  for (int row = 1; row < grid.RowCount(); ++row)
  {
    const std::string footprint = grid.Cells(0, row);
    if (footprint.empty())
      continue; // a row without a footprint has nothing to key its line by
    // Rebuilds the form that FillRow takes apart: "R0603=a.prt", or "R0603=a.prt|Long" with a
    // configuration column.
    std::string line = footprint + "=" + grid.Cells(1, row);
    if (grid.ColCount() == 3)
      line += "|" + grid.Cells(2, row);
    const auto found = firstLine.find(UpperCase(footprint));
    // Without this test, a file line "NOTES" shown as a row would return as a second line "NOTES="
    // beside the first.
    const bool empty = grid.Cells(1, row).empty() && grid.Cells(2, row).empty();
    if (found == firstLine.end() && empty && nameless.count(UpperCase(footprint)))
      continue; // a line without "=" stays as the file has it
    // With two columns a footprint without a part is stored as "R0603=". The merge into an
    // existing file doesn't add such a line.
    if (found != firstLine.end())
      FPartXrefLib.Put(found->second, line);
    else
      firstLine.emplace(UpperCase(footprint), FPartXrefLib.Add(line));
  }
}

// ---- saving

bool TPartXrefForm::UpdateXrefFile()
{
  // The leading :: selects the free function that does the merge; the plain name would find this
  // member.
  if (::UpdateXrefFile(FPartXrefLibFilename, FPartXrefLib))
    return true;
  MessageDlg("Failed to save Xref file : " + FPartXrefLibFilename, mtError, {mbOK});
  return false;
}

// Saves in one of two ways. "Save As" and a form without a file name ask for a name and write the
// whole list, replacing a file of that name. Otherwise an existing file is merged with the list
// and a missing one is written whole. Returns false when the user cancels the dialog or the write
// fails, after a message in the latter case.
bool TPartXrefForm::SavePartXrefFile(const std::string& Title, bool SaveAs)
{
  CopyGridToXrefLib();
  // Replaces the file with the list as it is, without looking at earlier content or its encoding,
  // which is what sets it apart from the merge.
  const auto writeWhole = [this]
  {
    if (WriteFileAtomically(FPartXrefLibFilename, EncodeTextFile(FPartXrefLib.Text())))
      return true;
    MessageDlg("Failed to save Xref file : " + FPartXrefLibFilename, mtError, {mbOK});
    return false;
  };
  if (SaveAs || FPartXrefLibFilename.empty())
  {
    TSaveDialog dialog;
    dialog.Title = Title;
    dialog.InitialDir = ExtractFilePath(FPartXrefLibFilename);
    std::string name = ExtractFileName(FPartXrefLibFilename);
    if (!name.empty() && ExtractFileExt(name).empty())
      name += FPartXrefExt;
    dialog.FileName = name;
    dialog.Filter =
        "All Files (*.*)|*.*|Part Xref files (*" + FPartXrefExt + ")|*" + UpperCase(FPartXrefExt);
    // Filter indexes count from 1, so 2 preselects the cross-reference files.
    dialog.FilterIndex = 2;
    if (!dialog.Execute())
      return false;
    FPartXrefLibFilename = dialog.FileName;
    return writeWhole();
  }
  // The extension is added before the existence test, so that "board" is looked up and saved as
  // "board.xrf".
  if (ExtractFileExt(FPartXrefLibFilename).empty())
    FPartXrefLibFilename += FPartXrefExt;
  if (FileExists(FPartXrefLibFilename))
    return UpdateXrefFile();
  return writeWhole();
}

// Resetting ModalResult cancels the mrOk of the button, so after a cancelled dialog or a failed
// write the form stays open with the user's entries.
void TPartXrefForm::OKBtnClick(TObject*)
{
  if (!SavePartXrefFile("Cross Reference Filename", false))
    ModalResult = mrNone;
}

void TPartXrefForm::btnSaveAsClick(TObject*)
{
  if (SavePartXrefFile("Save Cross Reference File As", true))
    Caption = FPartXrefLibFilename;
}

// ---- sorting

void TPartXrefForm::FootPrintGridMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X,
                                           int Y)
{
  Foutlist.Clear();
  // The cell starts as -1, which matches no heading, until MouseToCell fills it in.
  int col = -1, row = -1;
  FootPrintGrid.MouseToCell(X, Y, col, row);
  // Modifier keys are left for selecting cells. The second press of a double click is ignored too,
  // as it would turn the order round again at once.
  const bool plain = !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) &&
                     !Shift.Contains(ssAlt) && !Shift.Contains(ssDouble);
  if (Button != mbLeft || !plain || row != 0)
    return;
  FSortAsc = !FSortAsc;
  SortGrid(0); // the footprint column, whichever heading was pressed
}

// Sorts copies of the rows and writes them back from row 1 on, so the heading stays in place. The
// list itself isn't touched; it takes the cells by name, so the grid's order doesn't matter to it.
void TPartXrefForm::SortGrid(int aCol)
{
  TStringGrid& grid = FootPrintGrid;
  const int columns = grid.ColCount();
  struct TRowCells
  {
    std::string Cells[3];
  };
  std::vector<TRowCells> rows;
  for (int row = 1; row < grid.RowCount(); ++row)
  {
    TRowCells cells;
    for (int col = 0; col < columns && col < 3; ++col)
      cells.Cells[col] = grid.Cells(col, row);
    rows.push_back(cells);
  }
  // The sort key: the footprint line, or the part or configuration before it.
  const auto keyOf = [aCol](const TRowCells& aRow)
  {
    // For column 1 a row R0603, a.prt, Long gets the key "a.prt=R0603=a.prt|Long", so rows with
    // the same part are ordered by footprint.
    const std::string line = aRow.Cells[0] + "=" + aRow.Cells[1] + "|" + aRow.Cells[2];
    if (aCol == 1 || aCol == 2)
      return aRow.Cells[aCol] + "=" + line;
    return line;
  };
  // CompareText ignores case, and the stable sort leaves rows with equal keys in their previous
  // order.
  std::stable_sort(rows.begin(), rows.end(),
                   [&keyOf](const TRowCells& a, const TRowCells& b)
                   { return CompareText(keyOf(a), keyOf(b)) < 0; });
  if (!FSortAsc)
    std::reverse(rows.begin(), rows.end());
  for (size_t i = 0; i < rows.size(); ++i)
    for (int col = 0; col < columns && col < 3; ++col)
      grid.SetCells(col, static_cast<int>(i) + 1, rows[i].Cells[col]);
}

// ---- browsing and the buttons

void TPartXrefForm::FootPrintGridDblClick(TObject*)
{
  TStringGrid& grid = FootPrintGrid;
  const int row = grid.Row();
  // Browsing applies to the part column alone, and row 0 is the heading.
  if (grid.Col() != 1 || row < 1)
    return;
  TOpenDialog dialog;
  dialog.Title = "Browsing Part for " + grid.Cells(0, row);
  // A cell without a path gives no folder, and the dialog then opens at its own default place.
  const std::string folder = ExtractFilePath(grid.Cells(1, row));
  if (!folder.empty())
    dialog.InitialDir = folder;
  dialog.Filter = "All Files (*.*)|*.*|Part(*" + FPartExt + ")|*" + FPartExt;
  if (!FAssyExt.empty())
    dialog.Filter += "|Assembly(*" + FAssyExt + ")|*" + FAssyExt;
  dialog.FilterIndex = 2;
  if (!dialog.Execute())
    return;
  // The choice is stored in the same form as FillRow shows it, with or without the path.
  grid.SetCells(1, row,
                cbIncludePath.Checked() ? dialog.FileName : ExtractFileName(dialog.FileName));
}

void TPartXrefForm::FootPrintGridKeyDown(TObject* Sender, uint16_t& Key, TShiftState)
{
  if (Key == VK_SPACE)
    FootPrintGridDblClick(Sender);
}

// Looks for a file named after each footprint in the part folders, first as a part and then, if an
// assembly extension is set, as an assembly. A hit replaces whatever the part cell held; without
// one the cell stays as it is. The configuration column isn't changed.
void TPartXrefForm::btnAutoLoadClick(TObject*)
{
  TStringGrid& grid = FootPrintGrid;
  for (int row = 1; row < grid.RowCount(); ++row)
  {
    const std::string footprint = grid.Cells(0, row);
    if (footprint.empty())
      continue;
    std::string folder, ext = FPartExt;
    bool found = FindFileOnPathList(footprint, FPartExt, fPartDirListFromParent, folder);
    if (!found && !FAssyExt.empty())
    {
      ext = FAssyExt;
      found = FindFileOnPathList(footprint, FAssyExt, fPartDirListFromParent, folder);
    }
    if (found)
      grid.SetCells(1, row, (cbIncludePath.Checked() ? folder : std::string()) + footprint + ext);
  }
}

void TPartXrefForm::btnShowAllClick(TObject*)
{
  // Both views refill the grid from the list, so edits not copied back first would be lost.
  CopyGridToXrefLib();
  if (FShowingAll)
    LoadGridWithFootprints();
  else
    ShowAllFootprints();
}

// Empties the part and the configuration but leaves the footprint, which is the key of the row.
// The list learns of it at the next CopyGridToXrefLib.
void TPartXrefForm::btnClearEntryClick(TObject*)
{
  TStringGrid& grid = FootPrintGrid;
  const int row = grid.Row();
  if (row < 1)
    return;
  grid.SetCells(1, row, "");
  if (grid.ColCount() == 3)
    grid.SetCells(2, row, "");
}

void TPartXrefForm::btnCopyToClipboardClick(TObject*)
{
  TStringGrid& grid = FootPrintGrid;
  const TGridRect selection = grid.Selection();
  TStringList lines;
  // Whole rows are copied in the form of file lines, whichever columns are selected; the lower
  // limit of 1 leaves out the heading.
  for (int row = std::max(selection.Top, 1); row <= selection.Bottom; ++row)
  {
    std::string line = grid.Cells(0, row) + "=" + grid.Cells(1, row);
    if (grid.ColCount() == 3)
      line += "|" + grid.Cells(2, row);
    lines.Add(line);
  }
  CopyListToClipboard(lines);
}

void TPartXrefForm::SelectAllClick(TObject*)
{
  // The rectangle is given as left, top, right, bottom and begins at row 1, so the heading isn't
  // selected.
  FootPrintGrid.SetSelection({0, 1, FootPrintGrid.ColCount() - 1, FootPrintGrid.RowCount() - 1});
}

void TPartXrefForm::CopyClick(TObject*)
{
  // Copies exactly the selected cells, with a tab between columns and a carriage return between
  // rows but none after the last, so a single cell yields its bare text.
  const TGridRect selection = FootPrintGrid.Selection();
  std::string text;
  for (int row = selection.Top; row <= selection.Bottom; ++row)
  {
    if (row > selection.Top)
      text += '\r';
    for (int col = selection.Left; col <= selection.Right; ++col)
      text += (col > selection.Left ? "\t" : "") + FootPrintGrid.Cells(col, row);
  }
  Clipboard().SetAsText(text);
}

void TPartXrefForm::HelpBtnClick(TObject*)
{
  // HelpKeyword works on the application's help file, so that is set first. It applies to the
  // whole application and stays set after the call.
  Application().HelpFile = FHelpFilename;
  if (FileExists(Application().HelpFile))
    Application().HelpKeyword(FXrefHelpTopic);
  else
    MessageDlg(FHelpFilename + " does not exist", mtInformation, {mbOK});
}

// ---- helpers

std::string TPartXrefForm::GetDataFromNameValueDelimitedString(const std::string& NameValueStr,
                                                               const std::string& Delim, bool Name)
{
  // Splits at the first delimiter, so later ones stay in the data: "A=b=c" gives "A" and "b=c".
  // Without a delimiter the whole text is the name and the data is empty.
  const size_t at = NameValueStr.find(Delim);
  if (at == std::string::npos)
    return Name ? NameValueStr : std::string();
  return Name ? NameValueStr.substr(0, at) : NameValueStr.substr(at + Delim.size());
}

// Appends to the footprints already held, so a second call adds to the first. Each item has its
// own try block: one that fails is reported and the others still follow.
void TPartXrefForm::PopulateFootprintList(const TStringList& aList)
{
  for (const std::string& item : aList)
  {
    try
    {
      FFootprintHolder.Add(item);
    }
    catch (const std::exception&)
    {
      ShowMessage("exception " + item);
    }
  }
}

std::string TPartXrefForm::LocalRemoveQuotes(const std::string& aText)
{
  // Removes one enclosing pair. The length test keeps a lone quote from counting as both the
  // opening and the closing one.
  if (aText.size() >= 2 && aText.front() == '"' && aText.back() == '"')
    return aText.substr(1, aText.size() - 2);
  return aText;
}

// A hyphen is what calls for quotes: R-0603 becomes "R-0603" with quotes, while R0603 is returned
// unchanged.
std::string TPartXrefForm::LocalAddQuotesIfNeeded(const std::string& aText)
{
  return aText.find('-') != std::string::npos ? "\"" + aText + "\"" : aText;
}
