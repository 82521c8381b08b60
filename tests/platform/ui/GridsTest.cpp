// The string grid: rows found by their first cell, columns by heading, the in-place editor only
// with editing on, clicks and the cell colour query.
#include "platform/ui/Grids.h"

#include "platform/ui/Forms.h"
#include "platform/ui/sim/DialogSim.h"

#include <gtest/gtest.h>

namespace
{

// Form with a three by three grid whose row 0 holds the headings and column 0 the row names. A
// script path such as "R1 > Height" therefore leads to column 1, row 1, which starts as "10".
struct TGridForm : TForm
{
  TGridForm()
  {
    Caption = "Heights";
    AddControl(Grid);
    Grid.SetColCount(3);
    Grid.SetRowCount(3);
    // The table is indexed row first while SetCells takes the column first, hence the swapped
    // indexes in the loop.
    const char* cells[3][3] = {{"Part", "Height", "Note"}, {"R1", "10", ""}, {"C1", "20", "x"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        Grid.SetCells(c, r, cells[r][c]);
  }
  TStringGrid Grid{"Grid"};
};

TEST(GridsTest, EditWritesACellOnlyWithEditingOn)
{
  TGridForm form;
  // Nothing has switched goEditing on yet, so the script line must fail and leave the cell as it
  // was.
  EXPECT_THROW(form.PlayAction("Edit Grid > R1 > Height = 25"), EDialogScriptError);
  EXPECT_EQ(form.Grid.Cells(1, 1), "10");

  form.Grid.Options.Include(goEditing);
  std::string log;
  // Setting the key to 0 swallows it: of the typed "2 5" only "25" reaches the cell.
  form.Grid.OnKeyPress = [](TObject*, char& aKey)
  {
    if (aKey == ' ')
      aKey = 0;
  };
  // Logs column, row and text, so that the check below also shows that one edit reports once, with
  // its final text.
  form.Grid.OnSetEditText = [&](TObject*, int aCol, int aRow, const std::string& aValue)
  { log += std::to_string(aCol) + "," + std::to_string(aRow) + "=" + aValue + ";"; };
  form.PlayAction("Edit Grid > r1 > Height = 2 5");
  EXPECT_EQ(form.Grid.Cells(1, 1), "25");
  EXPECT_FALSE(form.Grid.EditorMode());
  EXPECT_EQ(log, "1,1=25;");
  // The # form counts from zero and includes the headings: #2 > #2 is row C1, column Note.
  form.PlayAction("Edit Grid > #2 > #2 = y");
  EXPECT_EQ(form.Grid.Cells(2, 2), "y");
}

TEST(GridsTest, ClicksSelectCellsUnlessRefusedAndReportTheMouse)
{
  TGridForm form;
  std::string log;
  // Refuses just the cell in row C1 under Note; every other cell can be selected.
  form.Grid.OnSelectCell = [&](TObject*, int aCol, int aRow, bool& aCanSelect)
  { aCanSelect = !(aCol == 2 && aRow == 2); };
  // The handler gets only pixel positions, so MouseToCell has to turn them back into the cell that
  // the script line named.
  form.Grid.OnMouseDown = [&](TObject* aSender, TMouseButton, TShiftState aShift, int aX, int aY)
  {
    int col = -1, row = -1;
    static_cast<TStringGrid*>(aSender)->MouseToCell(aX, aY, col, row);
    log += std::to_string(col) + "," + std::to_string(row) +
           (aShift.Contains(ssDouble) ? " double;" : ";");
  };
  form.Grid.OnDblClick = [&](TObject*) { log += "dbl;"; };
  form.PlayAction("Select Grid > C1 > Height");
  EXPECT_EQ(form.Grid.Row(), 2);
  EXPECT_EQ(form.Grid.Col(), 1);
  form.PlayAction("DoubleClick Grid > C1 > Note");
  EXPECT_EQ(form.Grid.Col(), 1) << "the refused cell is not selected";
  // The mouse-down is reported even for the refused cell. A double click gives one mouse-down with
  // ssDouble, then OnDblClick.
  EXPECT_EQ(log, "1,2;2,2 double;dbl;");
  EXPECT_THROW(form.PlayAction("Select Grid > Q9"), EDialogScriptError);

  EXPECT_EQ(form.Grid.CellColour(0, 0), form.Grid.CellColour(0, 1)) << "fixed cells alike";
  EXPECT_NE(form.Grid.CellColour(1, 1), form.Grid.CellColour(0, 1));
  // The handler's colour wins over the built-in one: row 2 turns red.
  form.Grid.OnCellColour = [](int, int aRow) { return aRow == 2 ? clRed : clWhite; };
  EXPECT_EQ(form.Grid.CellColour(1, 2), clRed);
  // The dump marks the current row with a trailing star, still C1 after the refused click.
  EXPECT_NE(DumpForm(form).find("    C1 | 20 | x *\n"), std::string::npos) << DumpForm(form);
}

TEST(GridsTest, ShiftArrowsStretchTheSelectionFromWhereItStarted)
{
  TGridForm form;
  // The fourth row gives the last Shift+Down a row 3 to move to.
  form.Grid.SetRowCount(4);
  const auto block = [&form]
  {
    const TGridRect r = form.Grid.Selection();
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
  };
  form.PlayAction("Select Grid > C1 > Height");
  EXPECT_EQ(block(), "1,2-1,2");
  // From column 1, row 2 the current cell goes up to 1,1 and right to 2,1. The start stays at 1,2,
  // so the block spans 1,1 to 2,2.
  form.PlayAction("Key Shift+Up");
  form.PlayAction("Key Shift+Right");
  EXPECT_EQ(block(), "1,1-2,2") << "the start stays, the current cell moves";
  EXPECT_EQ(form.Grid.Row(), 1);
  form.PlayAction("Key Down");
  EXPECT_EQ(block(), "2,2-2,2") << "a plain move starts again";
  form.Grid.Options.Exclude(goRangeSelect);
  form.PlayAction("Key Shift+Down");
  EXPECT_EQ(block(), "2,3-2,3") << "without range selection Shift only moves";
  // With three columns and four rows the right edge 9 is cut to 2 and the bottom 9 to 3.
  form.Grid.SetSelection({0, 1, 9, 9});
  EXPECT_EQ(block(), "0,1-2,3") << "kept inside the grid";
  // Setting the row collapses the block to one cell and keeps the current column, 2.
  form.Grid.SetRow(2);
  EXPECT_EQ(block(), "2,2-2,2");
}

} // namespace
