// The footprint cross-reference editor: one row per footprint of the board with the SolidWorks
// part assigned to it, in a string grid; its entries are merged into the existing file.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"

#include <memory>
#include <string>
#include <unordered_map>

/// Merges aLines ("name=value" lines) into the existing file aFileName and writes it back whole,
/// sorted ignoring case, in the encoding it was read in (byte-order mark kept; ANSI when it had
/// none). A line of the file with the same name (first match, ignoring case) takes a non-empty
/// value and keeps its name's case; an empty value changes nothing; a line not in the file is
/// appended when its value is not empty; a name's later lines in aLines are passed over. Lines
/// without "=" are never appended: they stay where
/// they are in the file. False when the file cannot be read or written (the file is then as it
/// was).
bool UpdateXrefFile(const std::string& aFileName, const TStringList& aLines);

/// The first line of each name of aLines ("name=value"), by the name upper-cased; a line
/// without "=" has no name.
std::unordered_map<std::string, int> FirstLineOfEachName(const TStringList& aLines);

/// The modal footprint cross-reference editor. The opener creates it, sets the fields, shows it
/// modally and frees it. Row 0 of the grid holds the headings; rows 1 onward the footprints.
class TPartXrefForm : public TForm
{
public:
  TPartXrefForm();
  ~TPartXrefForm() override;

  // ---- set by the opener
  /// The opener's settings store; never freed here.
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  std::string FPartXrefLibFilename;
  std::string FPartXrefExt;
  std::string FPartExt;
  std::string FAssyExt;
  std::string FHelpFilename;
  std::string FXrefHelpTopic;
  /// The board's footprints in the opener's order.
  TStringList FFootprintHolder;
  /// Heading texts; none set leaves the heading row empty.
  std::string FFootprintHeading;
  std::string FThreeDPartHeading;
  std::string FConfigHeading;
  /// Part folders searched by "Auto Load".
  TStringList fPartDirListFromParent;
  /// Folders searched for a row's part by the configuration reader when paths are not shown.
  TStringList FSearchPathList;
  bool FRecurseDirs = false;

  // ---- state
  /// The lines of the file in use, edited in place by every copy of the grid.
  TStringList FPartXrefLib;
  /// The grid shows every file entry (true) or the board's footprints.
  bool FShowingAll = false;
  /// Direction of the next heading sort.
  bool FSortAsc = true;
  /// Diagnostics, not shown: the form's place at start, and a scratch list.
  TStringList FLogList;
  TStringList Foutlist;

  // ---- controls
  TStringGrid FootPrintGrid{"FootPrintGrid"};
  TButton btnAutoLoad{"btnAutoLoad"};
  TButton HelpBtn{"HelpBtn"};
  TButton OKBtn{"OKBtn"};
  TButton btnCopyToClipboard{"btnCopyToClipboard"};
  TButton btnSaveAs{"btnSaveAs"};
  TButton CancelBtn{"CancelBtn"};
  TCheckBox cbIncludePath{"cbIncludePath"};
  TButton btnShowAll{"btnShowAll"};
  TButton btnClearEntry{"btnClearEntry"};
  TPopupMenu PopupMenu1{"PopupMenu1"};

  // ---- operations
  /// Reads the file in use into FPartXrefLib when the name is set and the file exists.
  void LoadXrefFile();
  /// The board view: one row per footprint with the first file line of its name.
  void LoadGridWithFootprints();
  /// The file view: one row per line of FPartXrefLib.
  void ShowAllFootprints();
  /// Headings, row count and column widths (from the settings; missing ones reset and fit).
  void SetUpFpGrid();
  /// Writes the heading texts into row 0.
  void AssignColumnHeadings();
  /// Copies the grid into FPartXrefLib and writes it (OK: merge into the file in use; Save As:
  /// the save dialog). True when something was written.
  bool SavePartXrefFile(const std::string& Title, bool SaveAs);
  /// Merges FPartXrefLib into the file in use; an error box and false when it cannot be written.
  bool UpdateXrefFile();
  /// Sorts the data rows by column aCol (0 footprint; 1 part, 2 configuration, then footprint) in
  /// the direction of FSortAsc. Rows move whole.
  void SortGrid(int aCol);
  /// The text before the first aDelim (aName true; the whole text when there is none), or after
  /// it (aName false; empty when there is none).
  static std::string GetDataFromNameValueDelimitedString(const std::string& NameValueStr,
                                                         const std::string& Delim, bool Name);
  /// Appends the items of aList to FFootprintHolder.
  void PopulateFootprintList(const TStringList& aList);
  static std::string LocalRemoveQuotes(const std::string& aText);
  /// Encloses a text holding "-" in double quotes.
  static std::string LocalAddQuotesIfNeeded(const std::string& aText);
  /// Appends " - " and the file name of the file in use when it exists.
  void SetCaption();
  /// ".xrf" when no extension was given; the extension of the file in use when it has one.
  void SetExtention();
  /// Gives the last column the width left over (after the scroll bar from 22 rows).
  void FitLastColumn();
  /// Writes every data row into FPartXrefLib (first line of its name replaced, else appended).
  void CopyGridToXrefLib();

  // ---- handlers
  virtual void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void OKBtnClick(TObject* Sender);
  void btnSaveAsClick(TObject* Sender);
  void HelpBtnClick(TObject* Sender);
  void btnAutoLoadClick(TObject* Sender);
  void btnShowAllClick(TObject* Sender);
  virtual void btnClearEntryClick(TObject* Sender);
  void btnCopyToClipboardClick(TObject* Sender);
  virtual void FootPrintGridDblClick(TObject* Sender);
  void FootPrintGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                              int Y);
  /// Not bound to the grid: the space key acts as a double-click.
  void FootPrintGridKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void SelectAllClick(TObject* Sender);
  void CopyClick(TObject* Sender);

protected:
  /// Steps of showing shared with the configurations variant: settings, extension, grid size,
  /// the file read.
  void ShowCommon();
  /// The grid's width for its columns.
  int AvailableGridWidth() const;
  /// Columns 0 to 2 of a data row from a "name=part|config" line (no line: the footprint alone).
  void FillRow(int aRow, const std::string& aName, const std::string& aValue, bool aHasLine);
  /// Widens the last column to its widest cell text plus 5 pixels when narrower.
  void WidenLastColumnToText();
};
