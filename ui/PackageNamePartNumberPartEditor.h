// The part cross-reference editor that the preferences open: one row per key of the board
// (footprint or comment) with the SolidWorks part assigned to it, edited in a virtual string tree,
// and the file merged or written on OK or Save As.
#pragma once

#include "core/GetRegInfoExt.h"
#include "core/PartDataListUnit.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/VirtualTrees.h"

#include <cstdint>
#include <memory>
#include <string>

/// The modal editor of a part cross-reference file. The opener creates it, sets the fields and one
/// of the Configure... operations, fills the package combo box with the board's keys, shows it
/// modally and takes FPartXrefLibFilename back unless it was cancelled.
class TPackageNamePartNumberPartForm : public TForm
{
public:
  TPackageNamePartNumberPartForm();
  ~TPackageNamePartNumberPartForm() override;

  // ---- set by the opener
  /// The opener's settings store; never freed here.
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  /// The file in use; after OK or Save As, the file written.
  std::string FPartXrefLibFilename;
  std::string FPartXrefExt;
  std::string FPartExt;
  std::string FAssyExt;
  std::string FHelpFilename;
  std::string FXrefHelpTopic;
  /// Proposed when no file is in use: the board's file name with the cross-reference extension.
  std::string fDefaultXrefFileName;
  /// Part folders searched by Auto Load and the configuration reader.
  TStringList fPartDirListFromParent;
  bool FRecurseDirs = false;
  /// The file form (0 package name, 1 part number, 2 both as comma lines).
  int32_t fPartSelectionIndex = 0;
  /// Rows carry a configuration.
  bool fUseConfigs = false;

  // ---- state
  PartDataListUnit::TPartDataList fPartDataHolder;
  /// Entries offered by "Load from IDF".
  PartDataListUnit::TPartDataList fPartDataFromCurrentIdf;
  /// Configuration names of the part read last.
  TStringList fConfigList;
  /// The part of the row double-clicked last, or the file chosen by browsing.
  std::string fSelectedPartName;
  /// The form's place at start; not shown.
  TStringList FLogList;
  /// Headings that AssignColumnHeadings puts on the three columns.
  std::string FColumn0Heading;
  std::string FColumn1Heading;
  std::string FColumn2Heading;

  // ---- controls
  TVirtualStringTree vstPartXref{"vstPartXref"};
  TCheckBox cbIncludePath{"cbIncludePath"};
  TCheckBox cbLoadAll{"cbLoadAll"};
  TButton btnLoadHintMap{"btnLoadHintMap"};
  TButton btnLoadFromIdf{"btnLoadFromIdf"};
  TLabel lblPackageName{"lblPackageName"};
  TComboBox cbPackageName{"cbPackageName"};
  TLabel lblPartNumber{"lblPartNumber"};
  TComboBox cbPartNumber{"cbPartNumber"};
  TButton btnAdd{"btnAdd"};
  TButton btnSaveAs{"btnSaveAs"};
  TButton OKBtn{"OKBtn"};
  TButton CancelBtn{"CancelBtn"};
  TButton HelpBtn{"HelpBtn"};
  TStatusBar StatusBar1{"StatusBar1"};
  TPopupMenu PopupMenu1{"PopupMenu1"};

  // ---- configurations, called by the opener after creating the form
  void ConfigureForPartXrefStandard();
  void ConfigureForPartXrefStandardWithConfigs();
  void ConfigureForPartXrefUsingPartNumber();
  void ConfigureForPartXrefUsingPartNumberWithConfigs();
  /// Heading of column 0: "Footprint" or "Comment".
  void ConfigureForVedidi(bool aIsFootprint);
  void ConfigureForPackageNameAndPartNumberMode();
  /// Shows (with fConfigList as items, the first selected) or hides and empties the second combo
  /// box, its label and "Add".
  void SetupConfigCombo(bool aVisible, const std::string& aPartFilename = "");

  // ---- handlers
  virtual void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void OKBtnClick(TObject* Sender);
  void btnSaveAsClick(TObject* Sender);
  void HelpBtnClick(TObject* Sender);
  void cbIncludePathClick(TObject* Sender);
  void cbLoadAllClick(TObject* Sender);
  virtual void btnAddClick(TObject* Sender);
  void btnLoadHintMapClick(TObject* Sender);
  void btnLoadFromIdfClick(TObject* Sender);
  /// Browses for the part of the focused row.
  virtual void vstPartXrefDblClick(TObject* Sender);
  void SelectAllClick(TObject* Sender);
  void CopyToClipboardClick(TObject* Sender);
  void DeleteClick(TObject* Sender);
  void AutoLoadClick(TObject* Sender);
  /// Not bound to a control: the same as "Delete", "Copy to Clipboard" and "Auto Load".
  void ClearEntryButtonClick(TObject* Sender);
  void CopyToClipboardButtonClick(TObject* Sender);
  void btnAutoLoadClick(TObject* Sender);

  // ---- operations
  /// Reads the comma file in use into the table when it exists.
  void LoadFromXrefFile();
  void AssignColumnHeadings();
  static std::string LocalRemoveQuotes(const std::string& aText);
  /// Rebuilds the table from the rows and writes it (OK: update or save dialog; Save As: the
  /// save dialog). True when something was written.
  bool SaveXref(const std::string& aTitle, bool aSaveAs);

  // ---- rows
  /// Appends a row of three texts (kind 1 for each filled cell).
  PVirtualNode AddRow(const std::string& aCol0, const std::string& aCol1, const std::string& aCol2);
  std::string CellText(PVirtualNode aNode, TColumnIndex aColumn) const;
  void SetCellText(PVirtualNode aNode, TColumnIndex aColumn, const std::string& aText);
  /// The column that holds the part (2 in the three-column form, else 1).
  TColumnIndex PartColumn() const { return fPartSelectionIndex == 2 ? 2 : 1; }

protected:
  /// The board's keys: the package combo box's items (part-number form: the part-number one's).
  const TStringList& BoardKeys() const;
  /// The file's entries in the table's form, blank lines left out.
  void ReadFileEntries(const std::string& aFileName,
                       std::vector<PartDataListUnit::PPartData>& aEntries) const;
  /// Fills the table from the file and the board keys.
  void LoadTable();
  /// The entry a row gives in the table's form.
  PartDataListUnit::PPartData EntryOfRow(PVirtualNode aNode) const;
  /// The key text of a row for the browse title.
  std::string RowKeyText(PVirtualNode aNode) const;
  /// Whether a row's columns 0 and 1 equal the texts, ignoring case.
  bool RowExists(const std::string& aCol0, const std::string& aCol1) const;
  /// The status text of the rows shown.
  void ShowLoadStatus();
  /// The save dialog: true when a file was chosen and written.
  bool SaveWithDialog(const std::string& aTitle);
  /// Writes the configuration combo box's text into the focused row.
  void TakeConfiguration();
  void WriteSettings();
  /// The status bar's first panel.
  void SetStatus(const std::string& aText);
};
