// The height editor: every component of the current PCB with its height in the board's display
// unit, a change applying to every component of its footprint, the heights written back into the
// PCB, and the height library file (".hgt") of one height per footprint, exported and imported.
#pragma once

#include "core/DataHolderList.h"
#include "core/GetRegInfoExt.h"
#include "platform/host/Pcb.h"
#include "platform/host/ServerForms.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualTrees.h"
#include "ui/VirtualTreeViewUtils.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/// A height library file as read: its units and its footprint lines ("footprint=height").
struct THeightFile
{
  /// The value of the units line as written ("mils" for an empty file, empty when the first line
  /// is a footprint line).
  std::string UnitWord;
  bool Metric = false;
  TStringList Lines;
};

/// Reads a height library file: a first line "Units=<unit>" (any letter case; "MM" means
/// millimetres, anything else mils) is taken off; without it the file is in mils. Raises
/// EFOpenError when the file cannot be read.
THeightFile ReadHeightFile(const std::string& aFileName);

/// The modal height editor over the host. The opening command sets FReg, FDesignDirectory, the
/// extensions, the help file and topic and the caption; the form's show reads the current board.
/// From creation to destruction the program's decimal separator is "." (restored afterwards).
class THeightEditor : public TServerDialog
{
public:
  explicit THeightEditor(TApplicationObject* AOwner);
  ~THeightEditor() override;

  // ---- set by the opening command
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  std::string FDesignDirectory;
  std::string FLibPartExt;
  std::string fAssemblyExt;
  std::string FHelpFileName;
  std::string FHelpTopic;
  bool FRecurseDirs = true;

  // ---- the board and its rows
  std::shared_ptr<IPCB_Board> FBoard;
  /// The board's display unit is metric.
  bool FMetricFlag = false;
  /// An update changed a height.
  bool FDocumentChangedFlag = false;
  std::string FPcbDocumentName;
  /// One "footprint=height" per footprint of the rows (the last row of a footprint wins), unsorted.
  TStringList FootprintVsHeight;
  /// One "designator=footprint" per row, sorted.
  TStringList FDesVsFootPrint;
  bool FListIfNotInLib = false;
  bool FListHeightsByDesignator = false;
  bool fUseFootprintXref = false;
  /// One row per component in board order: designator, footprint, working cell, height text.
  TDataHolderList fHgtDataHolder;
  /// The component of each row: rows are keyed by the component, never by its designator text,
  /// which may repeat or be empty.
  std::vector<std::shared_ptr<IPCB_Component>> FComponentOfRow;

  // ---- the form and its controls
  TForm Form;
  TVirtualStringTree vtvAutoParts{"vtvAutoParts"};
  TGroupBox GroupBox1{"GroupBox1"};
  TButton btnExport{"btnExport"};
  TButton btnImport{"btnImport"};
  TCheckBox PartInLib{"PartInLib"};
  TButton Button2{"Button2"};
  TButton OKBtn{"OKBtn"};
  TButton CancelBtn{"CancelBtn"};
  TButton btnHelp{"btnHelp"};
  TRadioGroup rgSortBy{"rgSortBy"};
  TStatusBar StatusBar1{"StatusBar1"};
  TSaveDialog SaveDialog1;
  TOpenDialog OpenDialog1;

  // ---- event handlers
  /// Reads the board into the rows and the tree, and the settings.
  void ShowForm(TObject* Sender);
  void vtvAutoPartsGetText(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column,
                           TVSTTextType TextType, std::string& CellText);
  /// Every cell of a component of height 0 is red.
  void vtvAutoPartsBeforeCellPaint(TBaseVirtualTree* Sender, TCellCanvas& TargetCanvas,
                                   PVirtualNode Node, TColumnIndex Column);
  /// Heights compare as numbers, texts ignoring case.
  void vtvAutoPartsCompareNodes(TBaseVirtualTree* Sender, PVirtualNode Node1, PVirtualNode Node2,
                                TColumnIndex Column, int& Result);
  void vtvAutoPartsHeaderClick(TBaseVirtualTree* Sender, const TVTHeaderHitInfo& HitInfo);
  /// The height column gets the grid's number editor; the others none.
  void vtvAutoPartsCreateEditor(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column,
                                std::shared_ptr<IVTEditLink>& EditLink);
  /// A new height applies to every component of the node's footprint.
  void vtvAutoPartsEdited(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column);
  /// Writes the settings and updates the PCB; a changed board is marked.
  void OKBtnClick(TObject* Sender);
  /// "Update pcb": updates the PCB only.
  void Button2Click(TObject* Sender);
  void btnExportClick(TObject* Sender);
  void btnImportClick(TObject* Sender);
  void btnHelpClick(TObject* Sender);
  void PartInLibClick(TObject* Sender);
  void Cell1Click(TObject* Sender);
  void Cell2Click(TObject* Sender);
  void StringGrid1SetEditText(TObject* Sender);
  void StringGrid2SetEditText(TObject* Sender);
  void rgSortByClick(TObject* Sender);
  /// True for "." and the digits.
  static bool IsOK(char aChar);

  /// The height in the display unit as the dialog writes it ("0.0000" mm, "0.000" mils).
  std::string HeightText(double aHeight) const;
  /// Applies a height (text in the display unit) to every row of the footprint, its footprint line
  /// and the rows' nodes; nothing when no row has the footprint. The cost is that of the
  /// footprint's rows, not of the board.
  void FootprintEdit(const std::string& aFootprint, const std::string& aHeight);
  /// Writes the heights of the rows the user changed (edit or import) into their own components,
  /// inside one edit bracket and progress run; sets FDocumentChangedFlag when a height changed.
  /// Rows left alone write nothing. Every height is converted first: when one cannot be, an error
  /// box names its designator, nothing changes and the result is false.
  bool UpdatePcb();

protected:
  /// Shows the form modally.
  void Execute() override;

private:
  /// The program's number format with "." for the dialog's lifetime.
  TFormatSettingsScope FDecimalPoint;
  /// The height text of the cell being edited, before the edit.
  std::string FEditHeightText;
  /// Row indices by footprint (upper-cased), and the line of each footprint in FootprintVsHeight;
  /// rebuilt with the rows.
  std::unordered_map<std::string, std::vector<int>> FRowsOfFootprint;
  std::unordered_map<std::string, int> FLineOfFootprint;
  /// The height each row's node showed when the dialog showed: a node showing another was changed
  /// by the user (edit or import).
  std::vector<TGridValue> FShownHeight;
  /// The tree's node of each row (nodes keep their place in memory when the tree sorts).
  std::vector<PVirtualNode> FNodeOfRow;

  void BuildRows();
  /// After the rows changed as a whole (show, import): the indices, the two lists and the tree.
  void RowsChanged();
  void FillTree();
  /// The node data of a row as the tree shows it.
  TGridRowData RowData(int aRow) const;
  /// The footprint line of the footprint key from the last row of that footprint.
  void SetFootprintLine(const std::string& aKey);
  void ReadSettings();
  void WriteSettings();
  void SetColumns();
  /// The footprint lines of the rows, sorted (the export's lines).
  TStringList FootprintLines() const;
  /// Writes the units line and the lines, whole or not at all.
  void WriteHeightFile(const std::string& aFileName, const TStringList& aLines) const;
  std::string UnitsLine() const;
  /// The height file dialog titled aTitle in FDesignDirectory; true when a file was picked.
  bool AskHeightFile(TOpenDialog& aDialog, const std::string& aTitle);
  /// A height text in the display unit as host units (empty: 0).
  TCoord HeightToHostUnits(const std::string& aText) const;
};
