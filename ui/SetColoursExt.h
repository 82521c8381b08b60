// The designator colour dialog: the colour of each designator prefix of the current board, kept
// as the setting "ColourList" (comma text of "prefix=colour" lines, colours as the window
// library's colour text), and the grid helpers the preferences dialog shares for its own copy.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"

#include <memory>
#include <string>

/// Setting holding the colours by designator prefix.
inline constexpr const char* cColourListSetting = "ColourList";

/// The colour a colour cell is painted with: the cell's colour text, else the grid's own colour.
TColor ColourGridCellColour(const TStringGrid& aGrid, int aCol, int aRow);
/// Makes column 1 as wide as the grid less column 0, and less a vertical scroll bar's width when
/// the grid has more than 11 rows.
void FitColourColumn(TStringGrid& aGrid);
/// The colour dialog on row aRow of a prefix/colour grid: it starts from the row's colour (green
/// when the text is no colour); when confirmed, the colour cell takes the colour's text and aList
/// the value for the row's prefix. True when a colour was taken.
bool EditColourRow(TStringGrid& aGrid, int aRow, TStringList& aList, TColorDialog& aDialog);
/// The grid's rows from aFirstRow on as "prefix=colour" lines; rows without a prefix are left out.
void ColourRowsToList(const TStringGrid& aGrid, int aFirstRow, TStringList& aList);

/// The modal "Colour Settings" dialog. The caller sets the fields, runs PopulateDesList and shows
/// it; OK writes "ColourList" and the window place, Cancel writes nothing.
class TSetColours : public TForm
{
public:
  TSetColours();

  // ---- set by the caller
  /// Help file relative to the host program's folder, and its topic.
  std::string FHelpFilename;
  std::string FHelpTopic;
  /// The settings store; not owned.
  std::shared_ptr<TGetInfoFromRegistry> FReg;

  /// The prefixes, then (from the show on) the "prefix=colour" lines.
  TStringList FList;

  // ---- controls
  TStringGrid ColourGrid{"ColourGrid"};
  TButton OKBtn{"OKBtn"};
  TButton CancelBtn{"CancelBtn"};
  TButton HelpBtn{"HelpBtn"};
  TButton DefaultBtn{"DefaultBtn"};
  TColorDialog ColorDialog1;

  /// FList takes the distinct first letters of the current board's designators.
  void PopulateDesList();
  /// Shows FList in the grid, one row a line, and sizes the colour column and the grid.
  void SetUpColourGrid();
  /// The colour of aPrefix in the stored list, else the prefix's default colour.
  static std::string FindPrefixColour(const std::string& aPrefix, const TStringList& aStoredList);
  /// Gives each prefix of FList its colour in aStored (else its default) and shows the grid.
  void ShowColours(const TStringList& aStored);

  // ---- event handlers
  /// Reads the window place and gives each prefix its stored or default colour.
  void FormShow(TObject* Sender);
  void ColourGridDblClick(TObject* Sender);
  void ColourGridKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void OKBtnClick(TObject* Sender);
  /// After the user confirms, forgets the stored colours and shows the ten default prefixes.
  void DefaultBtnClick(TObject* Sender);
  void HelpBtnClick(TObject* Sender);
};
