// The part-data dialog: headings and widths, editing and type toggling, the designator check.
#include "swlayer/AssignPartDataForm.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

namespace
{

// Columns run 0 to 4: the heading set by the caller, designator, package name, part number, type.
// A panel shows the first four only, so index 4 (type) exists just in the parts view, and loops
// over columns must take their limit from fIsPanel.
constexpr int cColumnCount = 5;
constexpr int cPanelColumnCount = 4;
constexpr int cTypeColumn = 4;
constexpr int cDefaultHeadingWidth = 100;
/// The width settings of the columns, in column order.
constexpr const char* cWidthNames[cColumnCount] = {
    "PartHeadingWidth", "DesHeadingWidth", "PackageNameHeadingWidth", "PartNumberHeadingWidth",
    "PartTypeHeadingWidth"};

} // namespace

// Builds the grid with a heading row and one blank row. The widths set here last only when no
// settings store is assigned, as FormShow otherwise replaces them.
TAssignParts::TAssignParts(TObject*)
{
  Name = "AssignParts";
  Caption = "Assign Boards In Panel";
  ClientWidth = 567;
  ClientHeight = 246;
  Width = ClientWidth;
  Height = ClientHeight;
  sgPartData.FixedRows = 1;
  sgPartData.FixedCols = 0;
  sgPartData.DefaultRowHeight = 18;
  sgPartData.SetColCount(cColumnCount);
  sgPartData.SetRowCount(2);
  const int Widths[cColumnCount] = {94, 87, 85, 64, 100};
  for (int c = 0; c < cColumnCount; ++c)
    sgPartData.SetColWidths(c, Widths[c]);
  sgPartData.Options = {goFixedVertLine, goFixedHorzLine, goVertLine,
                        goHorzLine,      goRangeSelect,   goColSizing};
  sgPartData.OnClick = [this](TObject* Sender) { sgPartDataClick(Sender); };
  OkButton.Caption = "OK";
  OkButton.ModalResult = mrOk;
  OkButton.Top = 190;
  OkButton.Height = 25;
  OkButton.OnClick = [this](TObject* Sender) { OkButtonClick(Sender); };
  CancelButton.Caption = "Cancel";
  CancelButton.ModalResult = mrCancel;
  CancelButton.Top = 190;
  sbStatus.Height = 19;
  sbStatus.Panels = {{"", 200}, {"", 50}};
  AddControl(sgPartData);
  AddControl(OkButton);
  AddControl(CancelButton);
  AddControl(sbStatus);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

TAssignParts::~TAssignParts() = default;

// Settings come first, because the stored size may be too small for the height check that follows.
void TAssignParts::FormShow(TObject*)
{
  if (!FReg)
    ShowMessage("Programmer Error - Reg not assigned");
  else
  {
    FReg->FormSettingsFromReg(*this);
    const int Columns = fIsPanel ? cPanelColumnCount : cColumnCount;
    for (int c = 0; c < Columns; ++c)
      sgPartData.SetColWidths(
          c, FReg->GetIntegerFromRegistryExt(cWidthNames[c], cDefaultHeadingWidth));
  }
  // The OK button must show above the status bar.
  if (Height < OkButton.Top + OkButton.Height + sbStatus.Height)
    Height = OkButton.Top + OkButton.Height + sbStatus.Height + 10;
  sgPartData.SetCells(0, 0, fPartColHeading);
  sgPartData.SetCells(1, 0, "Designator");
  sgPartData.SetCells(2, 0, "Package Name");
  sgPartData.SetCells(3, 0, "Part Number");
  if (fIsPanel)
  {
    sgPartData.SetColCount(cPanelColumnCount);
    Caption = "Assign Boards In Panel";
  }
  else
  {
    sgPartData.SetCells(cTypeColumn, 0, "Type");
    Caption = "Assign PCB Parts";
  }
}

// Columns 1 to 3 open for typing; column 0 stays read-only, and a click in the type column toggles
// the type instead. The first panel is cleared so that a row reported by the duplicate check
// doesn't linger.
void TAssignParts::sgPartDataClick(TObject*)
{
  sbStatus.Panels[0].Text.clear();
  const int Col = sgPartData.Col();
  if (Col >= 1 && Col <= 3)
  {
    sgPartData.Options.Include(goEditing);
    sgPartData.SetEditorMode(true);
    return;
  }
  sgPartData.Options.Exclude(goEditing);
  if (Col != cTypeColumn || sgPartData.ColCount() <= cTypeColumn)
    return;
  // The type goes with the package: every row of the same package name turns with the one clicked.
  const int Current = sgPartData.Row();
  // Package names are compared exactly, including case, and rows with an empty name count as one
  // package.
  const std::string Package = sgPartData.Cells(2, Current);
  for (int Row = sgPartData.FixedRows; Row < sgPartData.RowCount(); ++Row)
  {
    if (Row != Current && sgPartData.Cells(2, Row) != Package)
      continue;
    const std::string Type = sgPartData.Cells(cTypeColumn, Row);
    // Case is ignored when reading, so "electrical" becomes "Mechanical"; a cell holding neither
    // word keeps its text.
    if (SameText(Type, "Electrical"))
      sgPartData.SetCells(cTypeColumn, Row, "Mechanical");
    else if (SameText(Type, "Mechanical"))
      sgPartData.SetCells(cTypeColumn, Row, "Electrical");
  }
}

// Stops at the first repeat: with R1, C3, R1 in rows 1 to 3 it reports row 3. Empty designators
// are skipped, so several unassigned parts don't clash.
bool TAssignParts::HasDuplicateDesignators()
{
  TStringList Seen;
  // Find does a binary search, which needs the list kept sorted.
  Seen.SetSorted(true);
  for (int Row = 0; Row < sgPartData.RowCount(); ++Row)
  {
    const std::string Designator = sgPartData.Cells(1, Row);
    if (Designator.empty())
      continue;
    int At = 0;
    if (Seen.Find(Designator, At))
    {
      sbStatus.Panels[0].Text = "Row : " + IntToStr(Row);
      MessageDlg("Duplicate Designators : " + Designator, mtError, TMsgDlgButtons{mbOK}, 0);
      return true;
    }
    Seen.Add(Designator);
  }
  return false;
}

void TAssignParts::OkButtonClick(TObject*)
{
  if (HasDuplicateDesignators())
    ModalResult = mrNone;
  StoreSettings();
}

void TAssignParts::FormClose(TObject*, TCloseAction&)
{
  StoreSettings();
}

void TAssignParts::StoreSettings()
{
  if (!FReg)
    return;
  // In panel mode the stored type width is left untouched, ready for the next parts view.
  const int Columns = fIsPanel ? cPanelColumnCount : cColumnCount;
  for (int c = 0; c < Columns; ++c)
    FReg->SetIntegerInRegistry(cWidthNames[c], sgPartData.ColWidths(c));
  FReg->FormSettingsToReg(*this);
}

// Fills rows 1 to 9 with texts such as "Col2_3" (column 2, row 3), growing the grid to ten rows if
// needed but never shrinking it. The designators all differ, so they don't clash with each other.
void TAssignParts::PopulateForTest()
{
  if (sgPartData.RowCount() < 10)
    sgPartData.SetRowCount(10);
  for (int Row = 1; Row <= 9; ++Row)
    for (int Col = 0; Col < cColumnCount; ++Col)
      sgPartData.SetCells(Col, Row, "Col" + IntToStr(Col) + "_" + IntToStr(Row));
  sbStatus.Panels[0].Text = "Assign Part Data Test : " + DateToStr(Date());
}
