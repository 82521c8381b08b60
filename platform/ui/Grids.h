// The string grid: cells in columns and rows (fixed ones first), the selected cell, the in-place
// editor when editing is on, and the user's clicks and keys.
#pragma once

#include "platform/ui/Controls.h"

#include <functional>
#include <string>
#include <vector>

enum TGridOption
{
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goRowSizing,
  goColSizing,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};

/// A set of TGridOption.
class TGridOptions
{
public:
  constexpr TGridOptions() = default;
  constexpr TGridOptions(std::initializer_list<TGridOption> aOptions)
  {
    for (TGridOption o : aOptions)
      FBits |= 1u << static_cast<uint32_t>(o);
  }
  constexpr bool Contains(TGridOption o) const { return (FBits >> static_cast<uint32_t>(o)) & 1u; }
  constexpr void Include(TGridOption o) { FBits |= 1u << static_cast<uint32_t>(o); }
  constexpr void Exclude(TGridOption o) { FBits &= ~(1u << static_cast<uint32_t>(o)); }

private:
  uint32_t FBits = 0;
};

/// A block of cells: columns Left..Right, rows Top..Bottom.
struct TGridRect
{
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

/// A grid of texts. Cells are addressed (column, row), the fixed rows and columns first.
class TStringGrid : public TControl
{
public:
  explicit TStringGrid(std::string aName = "");

  TGridOptions Options{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  int FixedRows = 1;
  int FixedCols = 1;
  int DefaultColWidth = 64;
  int DefaultRowHeight = 24;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  /// Before a cell is selected; clearing CanSelect keeps the selection where it is.
  std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
  /// A mouse button pressed over the grid; a double click has ssDouble in Shift.
  TMouseEvent OnMouseDown;
  /// After the in-place editor wrote a cell's text.
  std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)> OnSetEditText;
  /// The colour a cell is painted with; empty: the grid's own (clWhite, fixed cells clBtnFace).
  std::function<TColor(int ACol, int ARow)> OnCellColour;

  int ColCount() const { return FColCount; }
  void SetColCount(int aCount);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int aCount);
  /// A cell's text; empty outside the grid.
  std::string Cells(int aCol, int aRow) const;
  void SetCells(int aCol, int aRow, const std::string& aText);
  int ColWidths(int aCol) const;
  void SetColWidths(int aCol, int aWidth);
  int Row() const { return FRow; }
  int Col() const { return FCol; }
  /// Moves the selected cell from the program (no handler runs); the selection becomes that cell.
  void SetRow(int aRow);
  void SetCol(int aCol);
  /// The selected block: from the cell where the selection started (a click, or a move without
  /// Shift) to the current cell, ordered so that Left <= Right and Top <= Bottom. With
  /// goRangeSelect, Shift with an arrow key moves the current cell and keeps the start.
  TGridRect Selection() const;
  /// Selects a block from the program: the start becomes (Left, Top), the current cell
  /// (Right, Bottom); both kept inside the grid. No handler runs.
  void SetSelection(const TGridRect& aRect);
  /// Whether the in-place editor is open, and its text.
  bool EditorMode() const { return FEditorMode; }
  /// Opens (with the cell's text) or closes the in-place editor; opening needs goEditing.
  void SetEditorMode(bool aOn);
  std::string EditorText() const { return FEditorText; }
  /// The colour the grid paints a cell with.
  TColor CellColour(int aCol, int aRow) const;
  /// The cell under a point of the grid (-1 outside).
  void MouseToCell(int aX, int aY, int& aCol, int& aRow) const;
  /// The user's click on a cell: mouse down, the selection (when OnSelectCell allows), OnClick;
  /// a double click then OnDblClick.
  void ClickCell(int aCol, int aRow, bool aDouble);
  /// The row whose first cell is the text (any case), or "#N"; -1 when none.
  int RowOf(const std::string& aText) const;
  /// The column whose heading (first fixed row) is the text (any case), or "#N"; -1 when none.
  int ColOf(const std::string& aText) const;

  void KeyDown(uint16_t& aKey, TShiftState aShift) override;
  void KeyPress(char& aKey) override;
  void DoExit() override;
  std::string ClassName() const override { return "TStringGrid"; }
  void DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;

private:
  /// Writes the editor's text into its cell and closes it.
  void CommitEditor();
  int FColCount = 5;
  int FRowCount = 5;
  int FRow = 1;
  int FCol = 1;
  /// Where the selection started.
  int FAnchorRow = 1;
  int FAnchorCol = 1;
  std::vector<std::vector<std::string>> FCells; // [row][col]
  std::vector<int> FColWidths;
  bool FEditorMode = false;
  std::string FEditorText;
};
