// The preferences dialog: every general setting of the extension on eight pages, read from the
// settings store when shown, written back on OK, reset by "Set to Default", and the dialogs it
// opens for the part folders, the cross-reference file, the PDMWorks folder, the document
// parameters and the designator colours. It holds the one table of those settings and defaults.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

/// One value that "Set to Default" writes: an integer (Booleans as 0 and 1) or a text.
struct TPreferenceDefault
{
  const char* Name;
  bool IsText;
  int Number;
  const char* Text;
};

/// The values "Set to Default" writes, in the order it writes them (the colour list apart).
const std::vector<TPreferenceDefault>& PreferenceDefaults();

/// The colour list "Set to Default" and "Default Colors" write.
inline constexpr const char* cDefaultColourList =
    "C=clBlue,P=clGray,Q=clAqua,R=$004080FF,U=clBlack,X=clFuchsia,Y=clRed,J=clGray";

/// Page indexes of the page list (the value "ActivePrefsPage").
enum TPreferencesPage
{
  ppDocumentLocations = 0,
  ppPartSelection = 1,
  ppAutoParts = 2,
  ppOptions = 3,
  ppPdmWorks = 4,
  ppEpdm = 5,
  ppOutliningOptions = 6,
  ppBomData = 7
};

class TPackageNamePartNumberPartForm;

/// The modal preferences dialog. The caller sets the fields and shows it; its work depends on a
/// focused PCB or PCB library document: without one the dialog shows its design state, OK writes
/// nothing and the part-folder button does nothing.
class TfrmVEVAPreferences : public TForm
{
public:
  TfrmVEVAPreferences();
  ~TfrmVEVAPreferences() override;

  // ---- set by the caller
  /// The settings store; never freed by the dialog.
  std::shared_ptr<TGetInfoFromRegistry> fReg;
  /// Help file relative to the host program's folder, and the dialog's topic.
  std::string FProductHelpFileName;
  std::string FHelpTopic;
  /// Extensions with their dots: parts, assemblies, cross-reference files.
  std::string FPartExt;
  std::string FAssyExt;
  std::string FPartXrefExt;
  std::string fServerName;

  /// The "prefix=colour" lines behind the colour grid.
  TStringList FColorList;

  // ---- the settings tree and its pages
  TListBox jvstvSettingsCategories{"jvstvSettingsCategories"};
  TPageControl jvplSettingsPages{"jvplSettingsPages"};
  TTabSheet jvspDocumentLocations{"jvspDocumentLocations"};
  TTabSheet jvspPartSelection{"jvspPartSelection"};
  TTabSheet jvspAutoParts{"jvspAutoParts"};
  TTabSheet jvspOptions{"jvspOptions"};
  TTabSheet jvspPdmWorks{"jvspPdmWorks"};
  TTabSheet jvspEpdm{"jvspEpdm"};
  TTabSheet jvspOutliningOptions{"jvspOutliningOptions"};
  TTabSheet jvspBomData{"jvspBomData"};
  TButton btnOK{"btnOK"};
  TButton btnCancel{"btnCancel"};
  TButton btnSetToDefault{"btnSetToDefault"};
  TStatusBar StatusBar1{"StatusBar1"};

  // ---- Document Locations
  TLabeledEdit edtAssemblyFolder{"edtAssemblyFolder"};
  TButton btnAssemblyFolder{"btnAssemblyFolder"};
  TCheckBox cbUsePcbFolder{"cbUsePcbFolder"};
  TLabel lblPartFolders{"lblPartFolders"};
  TComboBox cbPartFolders{"cbPartFolders"};
  TButton btnPartFolders{"btnPartFolders"};
  TCheckBox cbAutoPartsOnly{"cbAutoPartsOnly"};

  // ---- Part Selection
  TRadioGroup rgPartSelection{"rgPartSelection"};
  TCheckBox cbUsePartConfigs{"cbUsePartConfigs"};
  TLabeledEdit edtParameterName{"edtParameterName"};
  TLabeledEdit edtPartXref{"edtPartXref"};
  TButton btnEditXref{"btnEditXref"};
  TButton btnPartXref{"btnPartXref"};

  // ---- Auto Parts
  TGroupBox gbAutoParts{"gbAutoParts"};
  TLabel lblCompOutlineLayer{"lblCompOutlineLayer"};
  TComboBox cbCompOutlineLayer{"cbCompOutlineLayer"};
  TCheckBox cbUseCompOutlines{"cbUseCompOutlines"};
  TCheckBox cbUseBodies{"cbUseBodies"};
  TCheckBox cbReUseAutoParts{"cbReUseAutoParts"};
  TCheckBox cbCreatePartsFromStep{"cbCreatePartsFromStep"};
  TButton btnColors{"btnColors"};
  TStringGrid ColourGrid{"ColourGrid"};
  TButton btnDefaultColors{"btnDefaultColors"};
  TColorDialog ColorDialog1;

  // ---- Options
  TGroupBox gbPcb{"gbPcb"};
  TLabel lblBoardOutline{"lblBoardOutline"};
  TComboBox cbBoardOutline{"cbBoardOutline"};
  TLabeledEdit edtMountingHolePrefix{"edtMountingHolePrefix"};
  TCheckBox cbReUsePcbPart{"cbReUsePcbPart"};
  TCheckBox cbColorsFromVedidi{"cbColorsFromVedidi"};
  TGroupBox gb3DOptions{"gb3DOptions"};
  TCheckBox cbFixParts{"cbFixParts"};
  TCheckBox cbFastPartPlacement{"cbFastPartPlacement"};
  TRadioGroup rgFeatureManager{"rgFeatureManager"};
  TRadioGroup rgOrientation{"rgOrientation"};
  TCheckBox cbBoardOutlineAsAssembly{"cbBoardOutlineAsAssembly"};
  TGroupBox gbColors{"gbColors"};
  TColorBox cbPcbColour{"cbPcbColour"};
  TColorBox cbCopperColour{"cbCopperColour"};
  TColorBox cbSilkScreenColour{"cbSilkScreenColour"};
  TColorBox cbPrePregColour{"cbPrePregColour"};
  TColorBox cbKeepoutColour{"cbKeepoutColour"};
  TColorBox cbRulesColour{"cbRulesColour"};
  TColorBox cbFlexPcbColour{"cbFlexPcbColour"};
  TCheckBox cbClearMessagesPanel{"cbClearMessagesPanel"};

  // ---- PDM Works
  TCheckBox cbUsePdmWorksVault{"cbUsePdmWorksVault"};
  TGroupBox gbPdmWorks{"gbPdmWorks"};
  TButton btnResetLogin{"btnResetLogin"};
  TLabeledEdit edtPdmProject{"edtPdmProject"};
  TButton btnPdmProject{"btnPdmProject"};
  TLabeledEdit edtPdmFolder{"edtPdmFolder"};
  TButton btnPdmFolder{"btnPdmFolder"};

  // ---- Outlining Options
  TCheckBox cbLargeDesignMode{"cbLargeDesignMode"};
  TLabeledEdit edtShapesPerFeature{"edtShapesPerFeature"};
  TCheckBox cbUseSketchText{"cbUseSketchText"};
  TCheckBox cbKeepTempPcb{"cbKeepTempPcb"};
  TCheckBox cbMergeCopper{"cbMergeCopper"};
  TRadioGroup rgOutliningOptions{"rgOutliningOptions"};
  TCheckBox cbIncludePadsWithTraces{"cbIncludePadsWithTraces"};

  // ---- BOM Data to SolidWorks
  TCheckBox cbPdmSupport{"cbPdmSupport"};
  TCheckBox cbUseConfigs{"cbUseConfigs"};
  TCheckBox cbCopyParts{"cbCopyParts"};
  TButton btnSetParams{"btnSetParams"};
  TButton btnReport{"btnReport"};
  TButton btnCompare{"btnCompare"};
  TButton btnDeleteAll{"btnDeleteAll"};

  // ---- the settings
  /// Fills every control from the store (with a focused PCB).
  void UpdateControlsFromReg();
  /// Writes what OK writes, in the table's order (with a focused PCB). False, nothing written and
  /// the conversion error shown, when "Shapes Per Feature" holds no whole number.
  bool WritePrefsToReg();
  /// Takes every default and the default colour list for OK to write, shows the list in the
  /// grid, and with aUpdateControls fills the controls as if the defaults were stored. Nothing
  /// is written until OK.
  void DefaultsToReg(bool aUpdateControls);

  // ---- the colour list
  /// Shows FColorList in the grid under its header row.
  void SetUpColourGrid();
  /// FColorList from the stored "ColourList", then the grid.
  void LoadColourList();
  /// FColorList from the grid's rows, stored as "ColourList", and the window place stored.
  void SaveColourList();
  /// Shows the default list in the grid (OK stores the grid).
  void ResetColourList();
  /// FColorList takes the distinct first letters of the current board's designators.
  void PopulateDesList();

  // ---- event handlers
  void FormShow(TObject* Sender);
  void jvstvSettingsCategoriesClick(TObject* Sender);
  void btnOKClick(TObject* Sender);
  void btnSetToDefaultClick(TObject* Sender);
  void btnAssemblyFolderClick(TObject* Sender);
  void cbUsePcbFolderClick(TObject* Sender);
  void btnPartFoldersClick(TObject* Sender);
  void cbAutoPartsOnlyClick(TObject* Sender);
  void rgPartSelectionClick(TObject* Sender);
  void btnPartXrefClick(TObject* Sender);
  void btnEditXrefClick(TObject* Sender);
  /// Configures the cross-reference editor for the part selection (footprint or comment keys)
  /// and hands it the store, extensions, help, board keys, file, part folders and default name;
  /// only with a PCB or PCB library focused.
  void SetUpXrefEditor(TPackageNamePartNumberPartForm& aEditor, bool aWithConfigs);
  void cbUseCompOutlinesClick(TObject* Sender);
  void btnColorsClick(TObject* Sender);
  void ColourGridDblClick(TObject* Sender);
  void ColourGridKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void btnDefaultColorsClick(TObject* Sender);
  void rgFeatureManagerClick(TObject* Sender);
  void cbUsePdmWorksVaultClick(TObject* Sender);
  void btnResetLoginClick(TObject* Sender);
  void btnPdmProjectClick(TObject* Sender);
  void btnPdmFolderClick(TObject* Sender);
  void cbLargeDesignModeClick(TObject* Sender);
  void cbPdmSupportClick(TObject* Sender);
  void btnSetParamsClick(TObject* Sender);
  void btnReportClick(TObject* Sender);

private:
  // The constructor's parts: the frame, then one member per page.
  /// The settings tree beside its pages, the buttons and the status bar.
  void SetUpFrame();
  /// The page "Document Locations".
  void SetUpDocumentLocationsPage();
  /// The page "Part Selection".
  void SetUpPartSelectionPage();
  /// The page "Auto Parts" with the colour grid.
  void SetUpAutoPartsPage();
  /// The page "Options": PCB, 3D options and colours.
  void SetUpOptionsPage();
  /// The page "PDM Works".
  void SetUpPdmWorksPage();
  /// The page "Outlining Options".
  void SetUpOutliningOptionsPage();
  /// The page "BOM Data to SolidWorks".
  void SetUpBomDataPage();
  /// A check box with its setting; a missing setting shows as the build reads it
  /// (BooleanSettingDefault).
  struct TBoxSetting
  {
    const char* Name;
    TCheckBox* Box;
  };
  /// The check boxes in the table's order.
  std::vector<TBoxSetting> BoxSettings();
  /// The colour boxes with their settings, in the table's order.
  std::vector<std::pair<const char*, TColorBox*>> ColourSettings();
  /// Shows aPage and selects its entry in the settings tree.
  void ShowPage(int aPage);
  /// The enabling and showing parts of every click rule (and, outside loading, their writes).
  void ApplyRules();
  /// The folder of the current PCB file; empty without a board.
  static std::string PcbFolder();
  /// The host program's folder + FProductHelpFileName.
  std::string HelpFilePath() const;
  /// The store's value of aName as a colour box selection, else its key's default colour.
  void ShowColour(TColorBox& aBox, const char* aName);
  /// The value OK will write for aName (pending), else the stored one, else aShown.
  int ShownInteger(const std::string& aName, int aShown);
  bool ShownBoolean(const std::string& aName, bool aShown);
  /// The text OK will write for aName (pending), else the stored one ("" when missing).
  std::string ShownString(const std::string& aName);
  /// Controls are being filled from the store: the click rules keep nothing meanwhile.
  bool FLoading = false;
  /// Values the buttons changed that no control holds, written by OK before the controls' values
  /// and dropped by Cancel: the Default column after "Set to Default", and the assembly folder
  /// typed before "Use PCB Folder" was ticked.
  std::map<std::string, std::variant<int, std::string>> FPending;
  /// The window place read on show, so that destruction stores only a place the user changed.
  int FShownPlace[4] = {0, 0, 0, 0};
  bool FPlaceRead = false;
  /// The "Board Outline" item shown when the controls were filled: OK stores the outline layer
  /// only when the user chose another, so a choice this board has no layer for is kept.
  std::string FShownOutline;
};
