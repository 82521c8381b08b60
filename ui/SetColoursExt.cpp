// The designator colour dialog and the prefix/colour grid helpers.
#include "ui/SetColoursExt.h"

#include "pcbaccess/DefaultColours.h"
#include "pcbaccess/OutliningNames.h"
#include "platform/host/Application.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "platform/win/SystemMetrics.h"

namespace
{

/// Column widths and row height of the dialog's grid at creation.
constexpr int cColumnWidth = 60;
constexpr int cRowHeight = 15;
/// Rows the grid shows without a scroll bar; the grid is made as high as this many rows.
constexpr int cRowsWithoutScrollBar = 11;
constexpr int cGridHeightInRows = 14;
/// Room below the grid for the buttons and the window's frame.
constexpr int cButtonRowHeight = 80;
/// Where a colour that is no colour text starts the colour dialog.
constexpr TColor cNoColourStart = 0x008000; // clGreen
/// The prefixes "Default Colors" shows, each with its default colour.
constexpr const char* cDefaultPrefixes = "C,D,I,J,P,Q,R,S,U,X";

} // namespace

TColor ColourGridCellColour(const TStringGrid& aGrid, int aCol, int aRow)
{
  TColor colour = clWhite;
  if (aCol == 1 && aRow >= aGrid.FixedRows && TryStringToColor(aGrid.Cells(aCol, aRow), colour))
    return colour;
  return aCol < aGrid.FixedCols || aRow < aGrid.FixedRows ? clBtnFace : clWhite;
}

void FitColourColumn(TStringGrid& aGrid)
{
  int width = aGrid.Width - aGrid.ColWidths(0);
  if (aGrid.RowCount() > cRowsWithoutScrollBar)
    width -= GetSystemMetrics(SM_CXVSCROLL);
  aGrid.SetColWidths(1, width);
}

bool EditColourRow(TStringGrid& aGrid, int aRow, TStringList& aList, TColorDialog& aDialog)
{
  TColor start = cNoColourStart;
  if (!TryStringToColor(aGrid.Cells(1, aRow), start))
    start = cNoColourStart;
  aDialog.Color = start;
  if (!aDialog.Execute())
    return false;
  const std::string text = ColorToString(aDialog.Color);
  aGrid.SetCells(1, aRow, text);
  if (!aGrid.Cells(0, aRow).empty())
    aList.SetValue(aGrid.Cells(0, aRow), text);
  return true;
}

void ColourRowsToList(const TStringGrid& aGrid, int aFirstRow, TStringList& aList)
{
  aList.Clear();
  for (int row = aFirstRow; row < aGrid.RowCount(); ++row)
    if (!aGrid.Cells(0, row).empty()) // an empty row (no prefixes at all) holds no colour
      aList.Add(aGrid.Cells(0, row) + "=" + aGrid.Cells(1, row));
}

TSetColours::TSetColours()
{
  Name = "SetColours";
  Caption = "Colour Settings";
  Width = 2 * cColumnWidth + 40;
  // The grid's fourteen rows and the button row below it: a form of no height would be stored.
  Height = cGridHeightInRows * cRowHeight + cButtonRowHeight;
  ColourGrid.FixedRows = 0;
  ColourGrid.FixedCols = 0;
  ColourGrid.DefaultColWidth = cColumnWidth;
  ColourGrid.DefaultRowHeight = cRowHeight;
  ColourGrid.SetColCount(2);
  ColourGrid.SetColWidths(0, cColumnWidth);
  ColourGrid.SetColWidths(1, cColumnWidth);
  ColourGrid.Width = 2 * cColumnWidth + 4;
  ColourGrid.Options =
      TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect};
  ColourGrid.Hint = "Double-Click to edit...";
  ColourGrid.OnDblClick = [this](TObject* aSender) { ColourGridDblClick(aSender); };
  ColourGrid.OnKeyDown = [this](TObject* aSender, uint16_t& aKey, TShiftState aShift)
  { ColourGridKeyDown(aSender, aKey, aShift); };
  ColourGrid.OnCellColour = [this](int aCol, int aRow)
  { return ColourGridCellColour(ColourGrid, aCol, aRow); };
  AddControl(ColourGrid);
  OKBtn.Caption = "OK";
  OKBtn.Default = true;
  OKBtn.ModalResult = mrOk;
  OKBtn.OnClick = [this](TObject* aSender) { OKBtnClick(aSender); };
  CancelBtn.Caption = "Cancel";
  CancelBtn.Cancel = true;
  CancelBtn.ModalResult = mrCancel;
  HelpBtn.Caption = "Help";
  HelpBtn.OnClick = [this](TObject* aSender) { HelpBtnClick(aSender); };
  DefaultBtn.Caption = "Default Colors";
  DefaultBtn.OnClick = [this](TObject* aSender) { DefaultBtnClick(aSender); };
  for (TButton* button : {&OKBtn, &CancelBtn, &HelpBtn, &DefaultBtn})
    AddControl(*button);
  OnShow = [this](TObject* aSender) { FormShow(aSender); };
}

void TSetColours::PopulateDesList()
{
  FList.Clear();
  GetCurrentBoardDesignatorPrefixes(FList);
}

std::string TSetColours::FindPrefixColour(const std::string& aPrefix,
                                          const TStringList& aStoredList)
{
  const int index = aStoredList.IndexOfName(aPrefix);
  return index >= 0 ? aStoredList.ValueFromIndex(index) : GetDefaultColourName(aPrefix);
}

void TSetColours::SetUpColourGrid()
{
  for (int row = 0; row < ColourGrid.RowCount(); ++row)
    for (int col = 0; col < ColourGrid.ColCount(); ++col)
      ColourGrid.SetCells(col, row, "");
  ColourGrid.SetRowCount(1);
  for (int line = 0; line < FList.Count(); ++line)
  {
    ColourGrid.SetCells(0, line, FList.Names(line));
    ColourGrid.SetCells(1, line, FList.ValueFromIndex(line));
    if (line < FList.Count() - 1)
      ColourGrid.SetRowCount(ColourGrid.RowCount() + 1);
  }
  FitColourColumn(ColourGrid);
  ColourGrid.SetCol(1);
  ColourGrid.Height = cGridHeightInRows * ColourGrid.DefaultRowHeight;
}

void TSetColours::FormShow(TObject*)
{
  TStringList stored;
  if (FReg)
  {
    FReg->FormSettingsFromReg(*this);
    stored.SetCommaText(FReg->GetStringFromRegistry(cColourListSetting));
  }
  ShowColours(stored);
}

void TSetColours::ShowColours(const TStringList& aStored)
{
  for (int line = 0; line < FList.Count(); ++line)
  {
    // A line is a prefix; on a second show it may already carry its colour.
    std::string prefix = FList[line];
    if (prefix.find('=') != std::string::npos)
      prefix = FList.Names(line);
    FList.Put(line, prefix + "=" + FindPrefixColour(prefix, aStored));
  }
  SetUpColourGrid();
}

void TSetColours::ColourGridDblClick(TObject*)
{
  EditColourRow(ColourGrid, ColourGrid.Row(), FList, ColorDialog1);
}

void TSetColours::ColourGridKeyDown(TObject*, uint16_t& Key, TShiftState)
{
  if (Key == VK_SPACE)
    EditColourRow(ColourGrid, ColourGrid.Row(), FList, ColorDialog1);
}

void TSetColours::OKBtnClick(TObject*)
{
  ColourRowsToList(ColourGrid, 0, FList);
  if (!FReg)
    return;
  FReg->SetStringInRegistry(cColourListSetting, FList.CommaText());
  FReg->FormSettingsToReg(*this);
}

void TSetColours::DefaultBtnClick(TObject*)
{
  if (MessageDlg("Previous Color Settings will be discarded", mtWarning, mbOKCancel) != mrOk)
    return;
  // The grid shows every prefix's default colour; only OK stores them.
  FList.SetCommaText(cDefaultPrefixes);
  ShowColours(TStringList());
}

void TSetColours::HelpBtnClick(TObject*)
{
  const std::string file =
      IncludeTrailingPathDelimiter(ExtractFilePath(Application().GetExeName())) + FHelpFilename;
  if (!FileExists(file))
  {
    MessageDlg("Help file does not exist " + file, mtError, TMsgDlgButtons{mbOK});
    return;
  }
  Application().HelpFile = file;
  Application().HelpKeyword(FHelpTopic);
}
