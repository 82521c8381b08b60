// The preferences dialog: its pages and controls, the settings table (what the dialog shows when
// a value is missing, what OK and "Set to Default" write), the click rules, the buttons and the
// colour grid.
#include "ui/VeVaPreferences.h"

#include "board3d/SettingDefaults.h"
#include "core/HostDocuments.h"
#include "core/UiHelpers.h"
#include "pcbaccess/ComponentLists.h"
#include "pcbaccess/DefaultColours.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/OutliningNames.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/host/Application.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/VaultViewer.h"
#include "ui/OrderedPaths.h"
#include "ui/PackageNamePartNumberPartEditor.h"
#include "ui/PanelCommands.h"
#include "ui/ParamSelectForm.h"
#include "ui/PartXrefWithConfigsExt.h"
#include "ui/SetColoursExt.h"

#include <variant>

namespace
{

/// The settings tree's entries in their order, and the page each opens.
struct TCategory
{
  // This text is added to the tree as it stands, while SetUpFrame gives each sheet its own caption
  // from a second table, so a renamed page needs both changed.
  const char* Caption;
  // One of the pp page numbers, passed straight to SetActivePageIndex, so it has to match the
  // sheet's position in jvplSettingsPages and not its position in the tree.
  int Page;
};
// The position in this table is also the tree's item index: SetUpFrame adds the captions in this
// order and jvstvSettingsCategoriesClick uses ItemIndex() as the subscript. A new entry therefore
// needs no other change in the tree code.
constexpr TCategory cCategories[] = {
    {"Options", ppOptions},
    {"Document Locations", ppDocumentLocations},
    {"Part Selection", ppPartSelection},
    {"Auto Parts", ppAutoParts},
    {"Outlining Options", ppOutliningOptions},
    {"BOM Data to SolidWorks", ppBomData},
    {"PDM Works", ppPdmWorks},
    {"EPDM", ppEpdm},
};

/// "Part Selection" items; the cross-reference file and the parameter have rules of their own.
constexpr int cXrefFileSelection = 1;
// These numbers are positions in the rgPartSelection items, counted from 0: "Footprint" is 0,
// "Comment" is 4 and "Parameter" is 5.
constexpr int cCommentSelection = 4;
constexpr int cParameterSelection = 5;
/// "Component Outline Layer" written when the chosen name is no layer of the board.
constexpr int cMissingCompOutlineLayer = 67;
// Used both by the defaults table and by UpdateControlsFromReg, so a missing value and "Set to
// Default" show the same number.
constexpr int cDefaultShapesPerFeature = 100;
// Also the fallback of ShowPage when the stored page number is out of range.
constexpr int cDefaultPage = ppOptions;
// Position 1 in rgOutliningOptions, which is "Polygon Clipper".
constexpr int cDefaultOutliningMethod = 1;
/// The part folders as the build reads them.
constexpr const char* cPartFoldersSetting = "Sw2014PartsFolder";
constexpr int cColourColumnWidth = 60;

/// The mechanical layer names of the design-time outline combos; the eleventh keeps its spelling.
std::vector<std::string> MechanicalItems()
{
  std::vector<std::string> items;
  // For example, 3 gives "Mechanical 3" and 11 gives "Mechanicall11". The names only fill the
  // combos until a board's own layers replace them.
  for (int n = 1; n <= 16; ++n)
    items.push_back(n == 11 ? "Mechanicall11" : "Mechanical " + std::to_string(n));
  return items;
}

/// The colour names a colour box offers: the standard and extended colours.
constexpr const char* cColourNames[] = {
    "clBlack", "clMaroon", "clGreen",      "clOlive",   "clNavy",   "clPurple", "clTeal",
    "clGray",  "clSilver", "clRed",        "clLime",    "clYellow", "clBlue",   "clFuchsia",
    "clAqua",  "clWhite",  "clMoneyGreen", "clSkyBlue", "clCream",  "clMedGray"};

/// The classic number of the enabled mechanical layer named aName; 0 when there is none.
int EnabledMechanicalLayerNumber(const std::shared_ptr<IPCB_Board>& aBoard,
                                 const std::string& aName)
{
  TInterfaceList layers;
  GetEnabledMechanicalLayers(aBoard, layers);
  for (int i = 0; i < layers.Count(); ++i)
    if (auto layer = layers.ItemAs<IPCB_LayerObject>(i);
        layer && SameText(layer->GetState_LayerName(), aName))
      return static_cast<int>(layer->V6_LayerID());
  // The result 0 is also what WritePrefsToReg stores for the board shape, so a name that matches
  // no enabled layer ends up as the board shape.
  return 0;
}

} // namespace

// DefaultsToReg turns each row into a pending value: Text when IsText is set, otherwise Number,
// with booleans held as 0 or 1. A setting without a row, such as "FixParts" or
// "MountingHolePrefix", is left as stored by "Set to Default". Some rows, such as "DoAllPadHoles"
// and "SketchOnly", have no control in this dialog and are written by OK only after "Set to
// Default".
const std::vector<TPreferenceDefault>& PreferenceDefaults()
{
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers.
  static const std::vector<TPreferenceDefault> defaults = {
      {"ReUseCreatedParts", false, 1, ""},
      {"AssemblyPathFromPcb", false, 1, ""},
      {"UseBulkPlacement", false, 1, ""},
      {"ClearMessagePanel", false, 0, ""},
      {"OutlineLayer", false, 0, ""},
      {"OrientationIsFront", false, 1, ""},
      {"PartSelectionIndex", false, 0, ""},
      {"UseAutoPartsOnly", false, 0, ""},
      {"FeatureTreeDisplayIndex", false, 0, ""},
      {"ShapesPerFeature", false, cDefaultShapesPerFeature, ""},
      {"PdmSupport", false, 0, ""},
      {"UseBodiesForAutoParts", false, 1, ""},
      {"CreatePartsFromEmbeddedStepModels", false, 0, ""},
      {"UsePartConfigs", false, 0, ""},
      {"UsePdmWorksVault", false, 0, ""},
      {"MultiLayerBoardAsAssembly", false, 0, ""},
      {"LargeDesignMode", false, 0, ""},
      {"MergeCopperFeatures", false, 0, ""},
      {"PcbColour", true, 0, "clGreen"},
      {"CopperColour", true, 0, "clSilver"},
      {"SilkScreenColour", true, 0, "clWhite"},
      {"PrePregColour", true, 0, "clMoneyGreen"},
      {"KeepoutColour", true, 0, "clRed"},
      {"RulesColour", true, 0, "clSkyBlue"},
      {"FlexPcbColour", true, 0, "clBlue"},
      {"KeepTempPcb", false, 0, ""},
      {"OutliningMethodIndex", false, cDefaultOutliningMethod, ""},
      {"UseLayerStackManager", false, 0, ""},
      {"MultiLayerMode", false, 0, ""},
      {"SketchOnly", false, 0, ""},
      {"DoAllPadHoles", false, 1, ""},
      {"DoAllViaHoles", false, 1, ""},
      {"DoKeepouts", false, 1, ""},
      {"DoHeightRules", false, 1, ""},
  };
  return defaults;
}

// Builds the controls and connects their handlers without reading any setting; the values arrive
// in FormShow. SetUpFrame comes first because it attaches the sheets that the page methods then
// fill, and ShowPage comes last because it needs both the attached sheets and the tree's entries.
TfrmVEVAPreferences::TfrmVEVAPreferences()
{
  Name = "frmVEVAPreferences";
  Caption = "Preferences";
  Width = 700;
  Height = 480;

  SetUpFrame();
  SetUpDocumentLocationsPage();
  SetUpPartSelectionPage();
  SetUpAutoPartsPage();
  SetUpOptionsPage();
  SetUpPdmWorksPage();
  SetUpOutliningOptionsPage();
  SetUpBomDataPage();

  OnShow = [this](TObject* aSender) { FormShow(aSender); };

  // Creation: the parameter name waits, hidden, for the "Parameter" selection.
  edtParameterName.Visible = false;
  edtParameterName.Enabled = false;
  edtParameterName.SetText("Solid_Model");
  ShowPage(cDefaultPage);
}

void TfrmVEVAPreferences::SetUpFrame()
{
  // Keep this in table order, because a click finds its page by the entry's index in cCategories.
  for (const TCategory& category : cCategories)
    jvstvSettingsCategories.Items.Add(category.Caption);
  jvstvSettingsCategories.OnClick = [this](TObject* aSender)
  { jvstvSettingsCategoriesClick(aSender); };
  AddControl(jvstvSettingsCategories);
  AddControl(jvplSettingsPages);
  // The order here sets the page indices, as the sheets are attached one after another. It differs
  // from the tree's order: "Options" is first in the tree but fourth here. The pp page numbers and
  // the stored "ActivePrefsPage" both depend on it.
  const std::pair<TTabSheet*, const char*> pages[] = {
      {&jvspDocumentLocations, "Document Locations"},
      {&jvspPartSelection, "Part Selection"},
      {&jvspAutoParts, "Auto Parts"},
      {&jvspOptions, "Options"},
      {&jvspPdmWorks, "PDM Works"},
      {&jvspEpdm, "EPDM"},
      {&jvspOutliningOptions, "Outlining Options"},
      {&jvspBomData, "BOM Data to SolidWorks"}};
  for (const auto& [sheet, caption] : pages)
  {
    sheet->Caption = caption;
    sheet->TabVisible = false; // the tree chooses the page
    sheet->SetPageControl(jvplSettingsPages);
  }
  btnOK.Caption = "OK";
  btnOK.Default = true;
  // The button asks for mrOk by itself; btnOKClick has to take that back when a value is refused.
  btnOK.ModalResult = mrOk;
  btnOK.OnClick = [this](TObject* aSender) { btnOKClick(aSender); };
  btnCancel.Caption = "Cancel";
  btnCancel.Cancel = true;
  // Cancel needs no handler: edits live in the controls and in FPending until OK, and both go away
  // with the form.
  btnCancel.ModalResult = mrCancel;
  btnSetToDefault.Caption = "Set to Default";
  // This button has no ModalResult, so the dialog stays open and the user sees the defaults before
  // choosing OK or Cancel.
  btnSetToDefault.OnClick = [this](TObject* aSender) { btnSetToDefaultClick(aSender); };
  for (TButton* button : {&btnOK, &btnCancel, &btnSetToDefault})
    AddControl(*button);
  StatusBar1.Panels = {TStatusPanel{"", 500}, TStatusPanel{"", 200}};
  AddControl(StatusBar1);
}

void TfrmVEVAPreferences::SetUpDocumentLocationsPage()
{
  edtAssemblyFolder.Caption = "Assembly Folder";
  btnAssemblyFolder.Caption = "...";
  btnAssemblyFolder.OnClick = [this](TObject* aSender) { btnAssemblyFolderClick(aSender); };
  cbUsePcbFolder.Caption = "Use PCB Folder";
  cbUsePcbFolder.OnClick = [this](TObject* aSender) { cbUsePcbFolderClick(aSender); };
  lblPartFolders.Caption = "Part Folders";
  cbPartFolders.Style = csDropDown;
  btnPartFolders.Caption = "...";
  btnPartFolders.OnClick = [this](TObject* aSender) { btnPartFoldersClick(aSender); };
  cbAutoPartsOnly.Caption = "Auto Parts Only";
  cbAutoPartsOnly.OnClick = [this](TObject* aSender) { cbAutoPartsOnlyClick(aSender); };
  for (TControl* control : std::initializer_list<TControl*>{
           &edtAssemblyFolder, &btnAssemblyFolder, &cbUsePcbFolder, &lblPartFolders, &cbPartFolders,
           &btnPartFolders, &cbAutoPartsOnly})
    control->SetParent(jvspDocumentLocations);
}

void TfrmVEVAPreferences::SetUpPartSelectionPage()
{
  // An item's position is the number stored as "PartSelectionIndex" and compared with the
  // selection constants above. Inserting or reordering items would change the meaning of values
  // already stored, so new ones belong at the end.
  rgPartSelection.Caption = "Part Selection";
  for (const char* item :
       {"Footprint", "Xref. File", "Lib. Ref.", "3D Model", "Comment", "Parameter"})
    rgPartSelection.Items.Add(item);
  rgPartSelection.OnClick = [this](TObject* aSender) { rgPartSelectionClick(aSender); };
  cbUsePartConfigs.Caption = "Use Part Configurations";
  edtParameterName.Caption = "Parameter Name";
  edtPartXref.Caption = "Part Xref";
  btnEditXref.Caption = "Edit";
  btnEditXref.OnClick = [this](TObject* aSender) { btnEditXrefClick(aSender); };
  btnPartXref.Caption = "...";
  btnPartXref.OnClick = [this](TObject* aSender) { btnPartXrefClick(aSender); };
  for (TControl* control :
       std::initializer_list<TControl*>{&rgPartSelection, &cbUsePartConfigs, &edtParameterName,
                                        &edtPartXref, &btnEditXref, &btnPartXref})
    control->SetParent(jvspPartSelection);
}

void TfrmVEVAPreferences::SetUpAutoPartsPage()
{
  gbAutoParts.Caption = "Auto Parts";
  gbAutoParts.SetParent(jvspAutoParts);
  lblCompOutlineLayer.Caption = "Component Outline Layer";
  // Placeholder names: cbUseCompOutlinesClick clears them and lists the board's layers once the
  // box is ticked and a board is open.
  for (const std::string& item : MechanicalItems())
    cbCompOutlineLayer.Items.Add(item);
  cbUseCompOutlines.Caption = "Use Component Outlines";
  cbUseCompOutlines.OnClick = [this](TObject* aSender) { cbUseCompOutlinesClick(aSender); };
  cbUseBodies.Caption = "Use Bodies";
  cbReUseAutoParts.Caption = "Re-Use Auto Parts";
  cbCreatePartsFromStep.Caption = "Create Parts From Step Models";
  for (TControl* control : std::initializer_list<TControl*>{
           &lblCompOutlineLayer, &cbCompOutlineLayer, &cbUseCompOutlines, &cbUseBodies,
           &cbReUseAutoParts, &cbCreatePartsFromStep})
    control->SetParent(gbAutoParts);
  btnColors.Caption = "Colors";
  btnColors.Visible = false;
  btnColors.OnClick = [this](TObject* aSender) { btnColorsClick(aSender); };
  // Column 0 holds the designator prefix and column 1 its colour. Row 0 is the fixed heading, so
  // line n of FColorList sits in row n + 1.
  ColourGrid.SetColCount(2);
  ColourGrid.FixedCols = 0;
  ColourGrid.FixedRows = 1;
  ColourGrid.Width = 200;
  ColourGrid.SetColWidths(0, cColourColumnWidth);
  ColourGrid.Hint = "Double-Click to edit...";
  ColourGrid.OnDblClick = [this](TObject* aSender) { ColourGridDblClick(aSender); };
  ColourGrid.OnKeyDown = [this](TObject* aSender, uint16_t& aKey, TShiftState aShift)
  { ColourGridKeyDown(aSender, aKey, aShift); };
  ColourGrid.OnCellColour = [this](int aCol, int aRow)
  { return ColourGridCellColour(ColourGrid, aCol, aRow); };
  btnDefaultColors.Caption = "Default Colors";
  btnDefaultColors.OnClick = [this](TObject* aSender) { btnDefaultColorsClick(aSender); };
  for (TControl* control :
       std::initializer_list<TControl*>{&btnColors, &ColourGrid, &btnDefaultColors})
    control->SetParent(jvspAutoParts);
}

void TfrmVEVAPreferences::SetUpOptionsPage()
{
  gbPcb.Caption = "PCB";
  gbPcb.SetParent(jvspOptions);
  lblBoardOutline.Caption = "Board Outline";
  // The board shape must stay the first item, because WritePrefsToReg stores layer 0 for index 0
  // without looking up the name.
  cbBoardOutline.Items.Add(cBoardShapeChoice);
  for (const std::string& item : MechanicalItems())
    cbBoardOutline.Items.Add(item);
  edtMountingHolePrefix.Caption = "Mounting Hole Prefix";
  cbReUsePcbPart.Caption = "Re-Use PCB Part";
  cbColorsFromVedidi.Caption = "Colors from Vedidi";
  for (TControl* control :
       std::initializer_list<TControl*>{&lblBoardOutline, &cbBoardOutline, &edtMountingHolePrefix,
                                        &cbReUsePcbPart, &cbColorsFromVedidi})
    control->SetParent(gbPcb);
  gb3DOptions.Caption = "3D Options";
  gb3DOptions.SetParent(jvspOptions);
  cbFixParts.Caption = "Fix Parts";
  cbFastPartPlacement.Caption = "Fast Part Placement";
  rgFeatureManager.Caption = "Feature Manager";
  for (const char* item : {"Designator", "Footprint", "PartName"})
    rgFeatureManager.Items.Add(item);
  // The position of the chosen item is what OK stores as "FeatureTreeDisplayIndex", so the order
  // of the three items above is part of the stored format.
  rgFeatureManager.OnClick = [this](TObject* aSender) { rgFeatureManagerClick(aSender); };
  rgOrientation.Caption = "Orientation";
  // Stored as a boolean and not as an index: "Default" at position 0 means "OrientationIsFront" is
  // true, "Classic" at position 1 means false.
  rgOrientation.Items.Add("Default");
  rgOrientation.Items.Add("Classic");
  cbBoardOutlineAsAssembly.Caption = "Board Outline as Assembly";
  // Hidden, but still loaded through BoxSettings and written by OK, so the stored value survives a
  // pass through the dialog.
  cbBoardOutlineAsAssembly.Visible = false;
  for (TControl* control :
       std::initializer_list<TControl*>{&cbFixParts, &cbFastPartPlacement, &rgFeatureManager,
                                        &rgOrientation, &cbBoardOutlineAsAssembly})
    control->SetParent(gb3DOptions);
  gbColors.Caption = "Colors";
  gbColors.SetParent(jvspOptions);
  const std::pair<TColorBox*, const char*> colourBoxes[] = {{&cbPcbColour, "PCB"},
                                                            {&cbCopperColour, "Copper"},
                                                            {&cbSilkScreenColour, "Silk Screen"},
                                                            {&cbPrePregColour, "Prepreg"},
                                                            {&cbKeepoutColour, "Keepout"},
                                                            {&cbRulesColour, "Height Rule"},
                                                            {&cbFlexPcbColour, "Flex PCB"}};
  for (const auto& [box, caption] : colourBoxes)
  {
    box->Caption = caption;
    for (const char* name : cColourNames)
      box->Items.Add(name);
    box->SetParent(gbColors);
  }
  cbClearMessagesPanel.Caption = "Clear Messages Panel";
  cbClearMessagesPanel.SetParent(jvspOptions);
}

void TfrmVEVAPreferences::SetUpPdmWorksPage()
{
  cbUsePdmWorksVault.Caption = "Use PDMWorks Vault";
  cbUsePdmWorksVault.OnClick = [this](TObject* aSender) { cbUsePdmWorksVaultClick(aSender); };
  cbUsePdmWorksVault.SetParent(jvspPdmWorks);
  gbPdmWorks.Caption = "PDM  Works";
  // Starts disabled to match the unticked vault box; cbUsePdmWorksVaultClick switches the group
  // and its controls together.
  gbPdmWorks.Enabled = false;
  gbPdmWorks.SetParent(jvspPdmWorks);
  btnResetLogin.Caption = "Reset Login";
  btnResetLogin.OnClick = [this](TObject* aSender) { btnResetLoginClick(aSender); };
  edtPdmProject.Caption = "PDMWorks Project";
  btnPdmProject.Caption = "...";
  btnPdmProject.OnClick = [this](TObject* aSender) { btnPdmProjectClick(aSender); };
  edtPdmFolder.Caption = "PDMWorks Working Folder";
  btnPdmFolder.Caption = "...";
  btnPdmFolder.OnClick = [this](TObject* aSender) { btnPdmFolderClick(aSender); };
  for (TControl* control : std::initializer_list<TControl*>{
           &btnResetLogin, &edtPdmProject, &btnPdmProject, &edtPdmFolder, &btnPdmFolder})
    control->SetParent(gbPdmWorks);
}

void TfrmVEVAPreferences::SetUpOutliningOptionsPage()
{
  cbLargeDesignMode.Caption = "Large Design Mode";
  cbLargeDesignMode.OnClick = [this](TObject* aSender) { cbLargeDesignModeClick(aSender); };
  edtShapesPerFeature.Caption = "Shapes Per Feature";
  cbUseSketchText.Caption = "Use Sketch Text";
  cbKeepTempPcb.Caption = "Keep temporary PCB open";
  cbMergeCopper.Caption = "Merge Copper Features";
  cbMergeCopper.OnClick = [this](TObject* aSender) { cbLargeDesignModeClick(aSender); };
  rgOutliningOptions.Caption = "Outlining Options";
  rgOutliningOptions.Items.Add("Solid Polygons");
  rgOutliningOptions.Items.Add("Polygon Clipper");
  // Hidden but still in use: UpdateControlsFromReg sets its index and OK writes it back, which
  // carries the stored outlining method through unchanged.
  rgOutliningOptions.Visible = false;
  cbIncludePadsWithTraces.Caption = "Include Pads with Traces";
  cbIncludePadsWithTraces.Visible = false;
  for (TControl* control : std::initializer_list<TControl*>{
           &cbLargeDesignMode, &edtShapesPerFeature, &cbUseSketchText, &cbKeepTempPcb,
           &cbMergeCopper, &rgOutliningOptions, &cbIncludePadsWithTraces})
    control->SetParent(jvspOutliningOptions);
}

void TfrmVEVAPreferences::SetUpBomDataPage()
{
  cbPdmSupport.Caption = "Enable";
  cbPdmSupport.OnClick = [this](TObject* aSender) { cbPdmSupportClick(aSender); };
  cbUseConfigs.Caption = "Use Configs";
  cbCopyParts.Caption = "Copy Parts";
  btnSetParams.Caption = "Set Params";
  btnSetParams.OnClick = [this](TObject* aSender) { btnSetParamsClick(aSender); };
  btnReport.Caption = "Report";
  btnReport.OnClick = [this](TObject* aSender) { btnReportClick(aSender); };
  btnCompare.Caption = "Compare";
  btnCompare.Visible = false;
  btnDeleteAll.Caption = "Delete All";
  btnDeleteAll.Visible = false;
  for (TControl* control :
       std::initializer_list<TControl*>{&cbPdmSupport, &cbUseConfigs, &cbCopyParts, &btnSetParams,
                                        &btnReport, &btnCompare, &btnDeleteAll})
    control->SetParent(jvspBomData);
}

// FPlaceRead is set only after FormShow has read the stored place, so a form that was never shown,
// or was shown without a focused PCB, has nothing to compare and writes nothing. The place is kept
// however the dialog was closed, Cancel included.
TfrmVEVAPreferences::~TfrmVEVAPreferences()
{
  // The window place is kept when the user moved or sized the window.
  if (fReg && FPlaceRead &&
      (Top != FShownPlace[0] || Left != FShownPlace[1] || Width != FShownPlace[2] ||
       Height != FShownPlace[3]))
    fReg->FormSettingsToReg(*this);
}

// Pairs each tick box with its setting for loading. WritePrefsToReg names the same settings one by
// one, so a new box has to be added in both places or it will be shown but not stored.
// "OrientationIsFront" is a boolean too, but it is shown by a radio group and handled apart.
std::vector<TfrmVEVAPreferences::TBoxSetting> TfrmVEVAPreferences::BoxSettings()
{
  return {{"ReUseCreatedParts", &cbReUseAutoParts},
          {"ReUsePcbPart", &cbReUsePcbPart},
          {"DoCompOutlines", &cbUseCompOutlines},
          {"AssemblyPathFromPcb", &cbUsePcbFolder},
          {"UseBulkPlacement", &cbFastPartPlacement},
          {"ClearMessagePanel", &cbClearMessagesPanel},
          {"CopyPartsForPdmSupport", &cbCopyParts},
          {"UseConfigsForPdmSupport", &cbUseConfigs},
          {"FixParts", &cbFixParts},
          {"UseAutoPartsOnly", &cbAutoPartsOnly},
          {"PdmSupport", &cbPdmSupport},
          {"UseBodiesForAutoParts", &cbUseBodies},
          {"CreatePartsFromEmbeddedStepModels", &cbCreatePartsFromStep},
          {"UsePartConfigs", &cbUsePartConfigs},
          {"UseVedidiViewConfigs", &cbColorsFromVedidi},
          {"UsePdmWorksVault", &cbUsePdmWorksVault},
          {"MultiLayerBoardAsAssembly", &cbBoardOutlineAsAssembly},
          {"LargeDesignMode", &cbLargeDesignMode},
          {"MergeCopperFeatures", &cbMergeCopper},
          {"UseSketchText", &cbUseSketchText},
          {"KeepTempPcb", &cbKeepTempPcb}};
}

// Used for loading and for writing alike, so a colour added here is covered in both directions.
std::vector<std::pair<const char*, TColorBox*>> TfrmVEVAPreferences::ColourSettings()
{
  return {{"PcbColour", &cbPcbColour},
          {"CopperColour", &cbCopperColour},
          {"SilkScreenColour", &cbSilkScreenColour},
          {"PrePregColour", &cbPrePregColour},
          {"KeepoutColour", &cbKeepoutColour},
          {"RulesColour", &cbRulesColour},
          {"FlexPcbColour", &cbFlexPcbColour}};
}

void TfrmVEVAPreferences::ShowPage(int aPage)
{
  // The number may come from the registry, so it can be anything. With eight pages, 0 to 7 are
  // accepted, while -1 or 8 opens the default page.
  if (aPage < 0 || aPage >= jvplSettingsPages.PageCount())
    aPage = cDefaultPage;
  jvplSettingsPages.SetActivePageIndex(aPage);
  // Tree and pages are ordered differently, so the matching entry has to be searched for; this
  // keeps the tree's selection in step when the page was not chosen by a click.
  for (int entry = 0; entry < static_cast<int>(std::size(cCategories)); ++entry)
    if (cCategories[entry].Page == aPage)
      jvstvSettingsCategories.SetItemIndex(entry);
}

std::string TfrmVEVAPreferences::PcbFolder()
{
  // The result keeps its trailing delimiter: "C:\Boards\Main.PcbDoc" gives "C:\Boards\".
  return ExtractFilePath(GetCurrentPcbFileName());
}

std::string TfrmVEVAPreferences::HelpFilePath() const
{
  return IncludeTrailingPathDelimiter(ExtractFilePath(Application().GetExeName())) +
         FProductHelpFileName;
}

void TfrmVEVAPreferences::jvstvSettingsCategoriesClick(TObject*)
{
  // The index is -1 while no entry is selected, which must not reach the table.
  const int entry = jvstvSettingsCategories.ItemIndex();
  if (entry >= 0)
    jvplSettingsPages.SetActivePageIndex(cCategories[entry].Page);
}

// ---- show, load, write

void TfrmVEVAPreferences::FormShow(TObject*)
{
  // Without a focused PCB nothing is loaded. WritePrefsToReg makes the same test, so OK does not
  // store the untouched construction values either.
  if (!IsFocusedDocumentPcb())
    return;
  try
  {
    if (fReg)
    {
      // The stored place is applied first and remembered next, so that the destructor sees only
      // what the user moved or sized afterwards.
      fReg->FormSettingsFromReg(*this);
      FShownPlace[0] = Top;
      FShownPlace[1] = Left;
      FShownPlace[2] = Width;
      FShownPlace[3] = Height;
      FPlaceRead = true;
    }
    // Tells the click handlers that changes come from loading. Otherwise cbUsePcbFolderClick would
    // take the field's text as typed by the user and queue it in FPending.
    FLoading = true;
    cbUsePdmWorksVaultClick(this);
    // Has to run before UpdateControlsFromReg: both fill FColorList, and the stored list must be
    // the one that remains.
    PopulateDesList();
    if (GetPCBEditor())
      UpdateControlsFromReg();
    rgPartSelectionClick(this);
    FLoading = false;
  }
  catch (const EDialogScriptError&)
  {
    // Each way out clears the flag. If it stayed set, ticking "Use PCB Folder" later would no
    // longer keep the folder typed by the user.
    FLoading = false;
    // A script error goes on to the caller, while other exceptions end in the message below and
    // leave the dialog open.
    throw;
  }
  catch (const std::exception& E)
  {
    FLoading = false;
    ShowMessage(std::string("Exception on panel show : ") + E.what());
  }
  // Placed after the handlers so that the "Shapes Per Feature" field matches its box even when
  // loading stopped halfway with a message.
  cbLargeDesignModeClick(this);
}

void TfrmVEVAPreferences::ShowColour(TColorBox& aBox, const char* aName)
{
  // This start value is not shown: either the stored text parses, or the setting's default
  // replaces it. An empty text and one that is no colour are treated alike.
  TColor colour = clBlack;
  const std::string stored = ShownString(aName);
  if (stored.empty() || !TryStringToColor(stored, colour))
    colour = StringToColor(ColourSettingDefault(aName)); // what the build then uses
  aBox.SetSelected(colour);
}

// Fills the controls from what OK would leave behind: the Shown methods look in FPending first and
// then in the registry. The hole prefix, cross-reference file and PDM fields are read straight
// from the registry, so a refresh after "Set to Default" also drops unsaved typing in them.
void TfrmVEVAPreferences::UpdateControlsFromReg()
{
  if (!IsFocusedDocumentPcb() || !fReg)
    return;
  // The old value is put back at the end instead of false, because FormShow calls this with the
  // flag already set and still needs it afterwards.
  const bool wasLoading = FLoading;
  FLoading = true;
  TGetInfoFromRegistry& reg = *fReg;
  for (const TBoxSetting& setting : BoxSettings())
    setting.Box->SetChecked(ShownBoolean(setting.Name, BooleanSettingDefault(setting.Name)));

  if (const std::shared_ptr<IPCB_Board> board = GetCurrentPcbBoard())
  {
    // Drops the placeholder names, so that only the board shape and this board's layers can be
    // chosen.
    cbBoardOutline.Clear();
    FillBoardOutlineLayerCombo(board, fReg.get(), cbBoardOutline);
    // Nothing stored, or a pending default, is the board shape the build then uses.
    if (FPending.count(cOutlineLayerSetting) || !reg.EntryExists(cOutlineLayerSetting))
      cbBoardOutline.SetItemIndex(0);
  }
  // Remembered so that WritePrefsToReg can tell whether the user chose another outline. Without a
  // change the stored layer is left alone, even if the combo could not show it.
  FShownOutline = cbBoardOutline.Text();
  // Needs the box to be loaded already: it fills the outline layer combo only when the box is
  // ticked.
  cbUseCompOutlinesClick(this);

  // Raises a negative number to 0, because index -1 would show the group with nothing selected: a
  // stored -1 selects the first item, a stored 2 stays 2.
  const auto radio = [&](TRadioGroup& aGroup, const char* aName, int aShown)
  { aGroup.SetItemIndex(std::max(ShownInteger(aName, aShown), 0)); };
  radio(rgPartSelection, "PartSelectionIndex", 0);
  radio(rgFeatureManager, "FeatureTreeDisplayIndex", 0);
  radio(rgOutliningOptions, "OutliningMethodIndex", cDefaultOutliningMethod);
  rgOrientation.SetItemIndex(
      ShownBoolean("OrientationIsFront", BooleanSettingDefault("OrientationIsFront")) ? 0 : 1);

  ShowPage(reg.GetIntegerFromRegistryExt("ActivePrefsPage", cDefaultPage));
  // An empty prefix counts as missing and shows as "MH", which OK then stores.
  std::string prefix = reg.GetStringFromRegistry("MountingHolePrefix");
  edtMountingHolePrefix.SetText(prefix.empty() ? "MH" : prefix);
  // With the box ticked the field shows the board's folder, and the stored "AssemblyDirectory"
  // stays as it is for later.
  edtAssemblyFolder.SetText(cbUsePcbFolder.Checked() ? PcbFolder()
                                                     : ShownString("AssemblyDirectory"));
  edtPartXref.SetText(reg.GetStringFromRegistry("FootprintXrefFile"));
  edtShapesPerFeature.SetText(IntToStr(ShownInteger("ShapesPerFeature", cDefaultShapesPerFeature)));
  edtPdmProject.SetText(reg.GetStringFromRegistry("PdmWorksProject"));
  edtPdmFolder.SetText(reg.GetStringFromRegistry("PdmWorksPartFolder"));
  // The folders the build searches; the older name only where they were never stored.
  TStringList folders;
  // The test is whether the entry exists and not whether it is empty, so a folder list the user
  // emptied stays empty instead of bringing back the older one.
  folders.SetCommaText(reg.EntryExists(cPartFoldersSetting)
                           ? reg.GetStringFromRegistry(cPartFoldersSetting)
                           : reg.GetStringFromRegistry("LocalLibrarySearchPath"));
  cbPartFolders.Clear();
  cbPartFolders.Items.Assign(folders);
  cbPartFolders.SetItemIndex(0);
  for (const auto& [name, box] : ColourSettings())
    ShowColour(*box, name);
  // Goes through ShownString, so a pending default list is shown ahead of the stored one.
  LoadColourList();

  // Comes after the values, because the rules read the boxes and radio groups to decide what is
  // enabled and visible.
  ApplyRules();
  FLoading = wasLoading;
}

// Returns false only when "Shapes Per Feature" is refused, and then nothing has been written.
// Without a focused PCB or a registry object it returns true, so the dialog can still close. The
// pending values are written first and the controls after them; the other order would let an old
// default overwrite what the user set since.
bool TfrmVEVAPreferences::WritePrefsToReg()
{
  if (!IsFocusedDocumentPcb() || !fReg)
    return true;
  // The one value that can fail is read before anything is written, so OK writes all or nothing.
  int shapesPerFeature = 0;
  // Text that is no number and numbers below 1 take the same path: "abc" fails in StrToInt, "0"
  // fails the test after it, and both show the message and return false. The field is checked even
  // while it is hidden.
  try
  {
    shapesPerFeature = StrToInt(edtShapesPerFeature.Text());
    if (shapesPerFeature < 1)
      throw EConvertError("Shapes Per Feature must be 1 or more : " + edtShapesPerFeature.Text());
  }
  catch (const EConvertError& E)
  {
    MessageDlg(E.Message(), mtError, TMsgDlgButtons{mbOK});
    return false;
  }
  TGetInfoFromRegistry& reg = *fReg;
  const auto box = [&](const char* aName, const TCheckBox& aBox)
  { reg.SetBooleanInRegistry(aName, aBox.Checked()); };
  const std::shared_ptr<IPCB_Board> board = GetCurrentPcbBoard();

  // What the buttons changed goes first (the Default column after "Set to Default", a folder
  // kept while "Use PCB Folder" is ticked); the controls' values then take their place.
  for (const auto& [name, value] : FPending)
    if (const int* number = std::get_if<int>(&value))
      reg.SetIntegerInRegistry(name, *number);
    else
      reg.SetStringInRegistry(name, std::get<std::string>(value));
  // Once written, the pending values must go, or the Shown methods would keep preferring them to
  // newer stored ones.
  FPending.clear();
  reg.SetIntegerInRegistry("ActivePrefsPage", jvplSettingsPages.ActivePageIndex());
  reg.SetStringInRegistry("MountingHolePrefix", edtMountingHolePrefix.Text());
  box("ReUseCreatedParts", cbReUseAutoParts);
  box("ReUsePcbPart", cbReUsePcbPart);
  box("DoCompOutlines", cbUseCompOutlines);
  box("AssemblyPathFromPcb", cbUsePcbFolder);
  box("UseBulkPlacement", cbFastPartPlacement);
  box("ClearMessagePanel", cbClearMessagesPanel);
  // While the box is ticked the field holds the board's folder, which must not replace the user's
  // own. That one, if it was typed in this session, has just been written from FPending.
  if (!cbUsePcbFolder.Checked())
    reg.SetStringInRegistry("AssemblyDirectory", edtAssemblyFolder.Text());
  reg.SetStringInRegistry("FootprintXrefFile", edtPartXref.Text());
  // Compares the text and not the index, since the text is what was remembered at loading. The
  // first item, or no selection, gives 0; any other name is turned into its layer number on this
  // board.
  if (cbBoardOutline.Text() != FShownOutline)
    reg.SetIntegerInRegistry(cOutlineLayerSetting,
                             cbBoardOutline.GetItemIndex() <= 0
                                 ? 0
                                 : EnabledMechanicalLayerNumber(board, cbBoardOutline.Text()));
  // With the box unticked the combo may still hold placeholder names, so the stored layer is left
  // untouched.
  if (cbUseCompOutlines.Checked())
  {
    // A result of 0 means the name was not found; the fallback number is stored then, so 0 itself
    // never gets into this setting.
    const int layer = static_cast<int>(GetLayerByName(board, cbCompOutlineLayer.Text()));
    reg.SetIntegerInRegistry(cCompOutlineLayerSetting,
                             layer == 0 ? cMissingCompOutlineLayer : layer);
  }
  // The inverse of the loading step: item 0 gives true, item 1 gives false.
  reg.SetBooleanInRegistry("OrientationIsFront", rgOrientation.ItemIndex() == 0);
  reg.SetIntegerInRegistry("PartSelectionIndex", rgPartSelection.ItemIndex());
  box("CopyPartsForPdmSupport", cbCopyParts);
  box("UseConfigsForPdmSupport", cbUseConfigs);
  box("FixParts", cbFixParts);
  box("UseAutoPartsOnly", cbAutoPartsOnly);
  reg.SetIntegerInRegistry("FeatureTreeDisplayIndex", rgFeatureManager.ItemIndex());
  reg.SetIntegerInRegistry("ShapesPerFeature", shapesPerFeature);
  box("PdmSupport", cbPdmSupport);
  box("UseBodiesForAutoParts", cbUseBodies);
  box("CreatePartsFromEmbeddedStepModels", cbCreatePartsFromStep);
  box("UsePartConfigs", cbUsePartConfigs);
  box("UseVedidiViewConfigs", cbColorsFromVedidi);
  box("UsePdmWorksVault", cbUsePdmWorksVault);
  reg.SetStringInRegistry("PdmWorksProject", edtPdmProject.Text());
  reg.SetStringInRegistry("PdmWorksPartFolder", edtPdmFolder.Text());
  box("MultiLayerBoardAsAssembly", cbBoardOutlineAsAssembly);
  box("LargeDesignMode", cbLargeDesignMode);
  box("MergeCopperFeatures", cbMergeCopper);
  // Stored as text, a name such as clGreen where the colour has one, which ShowColour parses again
  // at the next loading.
  for (const auto& [name, colourBox] : ColourSettings())
    reg.SetStringInRegistry(name, ColorToString(colourBox->Selected()));
  // Takes the list from the grid, so rows edited after "Set to Default" replace the default list
  // written with the pending values.
  SaveColourList();
  box("UseSketchText", cbUseSketchText);
  box("KeepTempPcb", cbKeepTempPcb);
  reg.SetIntegerInRegistry("OutliningMethodIndex", rgOutliningOptions.ItemIndex());
  // The same list goes under the older and the current name, which keeps both in step; loading
  // prefers the current one.
  reg.SetStringInRegistry("LocalLibrarySearchPath", cbPartFolders.Items.CommaText());
  reg.SetStringInRegistry(cPartFoldersSetting, cbPartFolders.Items.CommaText());
  return true;
}

// Despite its name this writes nothing to the registry. It queues the defaults in FPending,
// replacing pending values of the same names, and resets the colour grid. With aUpdateControls
// false the other controls keep their values, and those replace the defaults they share a name
// with when OK is pressed.
void TfrmVEVAPreferences::DefaultsToReg(bool aUpdateControls)
{
  // Only OK writes them: until then they are what the controls show.
  for (const TPreferenceDefault& value : PreferenceDefaults())
    if (value.IsText)
      FPending[value.Name] = std::string(value.Text);
    else
      FPending[value.Name] = value.Number;
  // Resetting the grid alone would not last: UpdateControlsFromReg reloads the list and would
  // bring back the stored one if no default were pending.
  FPending[cColourListSetting] = std::string(cDefaultColourList);
  ResetColourList();
  if (aUpdateControls)
    UpdateControlsFromReg();
}

// Looks in three places in turn: the pending value, the registry, then aShown. A pending entry
// that holds text is passed over, as if it were not there.
int TfrmVEVAPreferences::ShownInteger(const std::string& aName, int aShown)
{
  if (const auto pending = FPending.find(aName); pending != FPending.end())
    if (const int* number = std::get_if<int>(&pending->second))
      return *number;
  return fReg ? fReg->GetIntegerFromRegistryExt(aName, aShown) : aShown;
}

bool TfrmVEVAPreferences::ShownBoolean(const std::string& aName, bool aShown)
{
  // Pending booleans are kept as numbers, so 0 is false and any other number is true.
  if (const auto pending = FPending.find(aName); pending != FPending.end())
    if (const int* number = std::get_if<int>(&pending->second))
      return *number != 0;
  return fReg ? fReg->GetBooleanFromRegistryExt(aName, aShown) : aShown;
}

// Takes no default, so callers deal with an empty result themselves: ShowColour uses the setting's
// default and cbUsePcbFolderClick leaves the field alone.
std::string TfrmVEVAPreferences::ShownString(const std::string& aName)
{
  if (const auto pending = FPending.find(aName); pending != FPending.end())
    if (const std::string* text = std::get_if<std::string>(&pending->second))
      return *text;
  return fReg ? fReg->GetStringFromRegistry(aName) : std::string();
}

// ---- the colour list

void TfrmVEVAPreferences::PopulateDesList()
{
  FColorList.Clear();
  GetCurrentBoardDesignatorPrefixes(FColorList);
}

void TfrmVEVAPreferences::LoadColourList()
{
  // The list is comma text of name=value items: "R=clRed,C=clBlue" becomes two lines, with prefix
  // R in colour clRed and prefix C in clBlue.
  FColorList.SetCommaText(ShownString(cColourListSetting));
  SetUpColourGrid();
}

void TfrmVEVAPreferences::SetUpColourGrid()
{
  // Empties the cells while the old row count still covers them, so that text from a longer list
  // cannot show up again when rows are added.
  for (int row = 0; row < ColourGrid.RowCount(); ++row)
    for (int col = 0; col < ColourGrid.ColCount(); ++col)
      ColourGrid.SetCells(col, row, "");
  // One heading row and one data row is the smallest size used, since a grid needs a row beyond
  // its fixed ones. An empty list therefore shows a single blank row.
  ColourGrid.SetRowCount(2);
  ColourGrid.FixedRows = 1;
  ColourGrid.SetCells(0, 0, "Prefix");
  ColourGrid.SetCells(1, 0, "Color");
  for (int line = 0; line < FColorList.Count(); ++line)
  {
    ColourGrid.SetCells(0, line + 1, FColorList.Names(line));
    ColourGrid.SetCells(1, line + 1, FColorList.ValueFromIndex(line));
    // Adds the row for the next line, and none after the last. With three lines the count goes
    // from 2 to 3 to 4, which is the heading and three rows, and row line + 1 exists each time it
    // is filled.
    if (line < FColorList.Count() - 1)
      ColourGrid.SetRowCount(ColourGrid.RowCount() + 1);
  }
  ColourGrid.SetColWidths(0, cColourColumnWidth);
  FitColourColumn(ColourGrid);
  ColourGrid.SetCol(1);
}

// The grid holds the current state: its rows, from 1 on to skip the heading, are read back into
// FColorList before that is stored. Without a registry object only the list in memory is updated.
void TfrmVEVAPreferences::SaveColourList()
{
  ColourRowsToList(ColourGrid, 1, FColorList);
  if (!fReg)
    return;
  fReg->SetStringInRegistry(cColourListSetting, FColorList.CommaText());
  // Stores the window place as well, so OK keeps it whether or not the window was moved.
  fReg->FormSettingsToReg(*this);
}

// Changes only the list in memory and the grid, so Cancel still leaves the stored colours as they
// were.
void TfrmVEVAPreferences::ResetColourList()
{
  // The grid shows the default list; OK stores the grid.
  FColorList.SetCommaText(cDefaultColourList);
  SetUpColourGrid();
}

void TfrmVEVAPreferences::ColourGridDblClick(TObject*)
{
  // Row 0 is the heading and has no colour to edit.
  if (ColourGrid.Row() >= 1)
    EditColourRow(ColourGrid, ColourGrid.Row(), FColorList, ColorDialog1);
}

void TfrmVEVAPreferences::ColourGridKeyDown(TObject* aSender, uint16_t& Key, TShiftState)
{
  // The space bar edits the current row as a double-click does, which makes the grid usable
  // without a mouse.
  if (Key == VK_SPACE)
    ColourGridDblClick(aSender);
}

void TfrmVEVAPreferences::btnDefaultColorsClick(TObject*)
{
  ResetColourList();
}

// ---- the click rules

void TfrmVEVAPreferences::ApplyRules()
{
  // Saved and put back so that a call from within a loading step does not end the loading state
  // early.
  const bool wasLoading = FLoading;
  FLoading = true;
  // The handlers are called directly, because a box that already had the loaded value may not
  // report a click and its dependent controls would keep their old state.
  cbAutoPartsOnlyClick(this);
  cbUsePcbFolderClick(this);
  rgPartSelectionClick(this);
  cbUsePdmWorksVaultClick(this);
  cbPdmSupportClick(this);
  cbLargeDesignModeClick(this);
  FLoading = wasLoading;
}

void TfrmVEVAPreferences::cbAutoPartsOnlyClick(TObject*)
{
  // Only disables the folder controls; the list keeps its entries and OK still stores them.
  const bool enabled = !cbAutoPartsOnly.Checked();
  lblPartFolders.Enabled = enabled;
  cbPartFolders.Enabled = enabled;
  btnPartFolders.Enabled = enabled;
}

// Swaps the field between the board's folder and the user's own. Suppose the user types "D:\Asm"
// and ticks the box: FPending keeps "D:\Asm" while the field shows the board's folder. Unticking
// finds "D:\Asm" through ShownString and puts it back. When the box is ticked by loading, nothing
// is queued and the stored folder stays.
void TfrmVEVAPreferences::cbUsePcbFolderClick(TObject*)
{
  if (!IsFocusedDocumentPcb())
    return;
  if (cbUsePcbFolder.Checked())
  {
    // The folder typed so far is kept for when the box is unticked again, and OK stores it.
    if (!FLoading)
      FPending["AssemblyDirectory"] = edtAssemblyFolder.Text();
    // Must follow the step that keeps the typed folder, because it overwrites the only copy of
    // that text.
    edtAssemblyFolder.SetText(PcbFolder());
    edtAssemblyFolder.Enabled = false;
    btnAssemblyFolder.Enabled = false;
    return;
  }
  // When no folder is known the field keeps its present text instead of being blanked.
  const std::string stored = ShownString("AssemblyDirectory");
  if (!stored.empty())
    edtAssemblyFolder.SetText(stored);
  edtAssemblyFolder.Enabled = true;
  btnAssemblyFolder.Enabled = true;
}

void TfrmVEVAPreferences::rgPartSelectionClick(TObject*)
{
  // The cross-reference controls belong to the "Xref. File" selection alone; they are disabled and
  // not cleared, so the file name comes back with the selection and is stored either way.
  const bool xref = rgPartSelection.ItemIndex() == cXrefFileSelection;
  for (TControl* control : std::initializer_list<TControl*>{&edtPartXref, &btnPartXref,
                                                            &btnEditXref, &cbUsePartConfigs})
    control->Enabled = xref;
  edtParameterName.Visible = rgPartSelection.ItemIndex() == cParameterSelection;
}

void TfrmVEVAPreferences::cbUseCompOutlinesClick(TObject*)
{
  const std::shared_ptr<IPCB_Board> board = GetCurrentPcbBoard();
  if (!board)
    return;
  // Set before the early return below, so that unticking the box greys the combo as well.
  lblCompOutlineLayer.Enabled = cbUseCompOutlines.Checked();
  cbCompOutlineLayer.Enabled = cbUseCompOutlines.Checked();
  if (!cbUseCompOutlines.Checked())
    return;
  // Each tick starts from an empty combo; without this, ticking the box again could list the
  // layers a second time.
  cbCompOutlineLayer.Clear();
  FillComponentOutlineLayerCombo(board, fReg.get(), cbCompOutlineLayer);
}

void TfrmVEVAPreferences::cbUsePdmWorksVaultClick(TObject* aSender)
{
  try
  {
    const bool enabled = cbUsePdmWorksVault.Checked();
    // The controls are switched along with their group box, as disabling only the group would
    // leave them looking usable.
    for (TControl* control :
         std::initializer_list<TControl*>{&gbPdmWorks, &edtPdmProject, &edtPdmFolder,
                                          &btnResetLogin, &btnPdmProject, &btnPdmFolder})
      control->Enabled = enabled;
    rgPartSelectionClick(aSender);
  }
  catch (const EDialogScriptError&)
  {
    // Passed on so that FormShow can hand it to its caller; the handler below would turn it into a
    // message and let the loading go on.
    throw;
  }
  catch (const std::exception& E)
  {
    MessageDlg(std::string("Exception setting PDMWorks options : ") + E.what(), mtError,
               TMsgDlgButtons{mbOK});
  }
}

void TfrmVEVAPreferences::cbPdmSupportClick(TObject*)
{
  // The controls are hidden and not reset, so their values are still written by OK while support
  // is off.
  const bool shown = cbPdmSupport.Checked();
  for (TControl* control :
       std::initializer_list<TControl*>{&btnSetParams, &cbUseConfigs, &cbCopyParts, &btnReport})
    control->Visible = shown;
  btnCompare.Visible = false;
  btnDeleteAll.Visible = false;
}

void TfrmVEVAPreferences::cbLargeDesignModeClick(TObject*)
{
  // Depends on the "Large Design Mode" box alone, although "Merge Copper Features" calls this
  // handler too.
  edtShapesPerFeature.Visible = cbLargeDesignMode.Checked();
}

void TfrmVEVAPreferences::rgFeatureManagerClick(TObject*)
{
  // OK stores the choice.
}

// ---- the buttons

void TfrmVEVAPreferences::btnOKClick(TObject*)
{
  // Overrides the mrOk that comes with the button.
  if (!WritePrefsToReg())
    ModalResult = mrNone; // the dialog stays open for the value to be corrected
}

void TfrmVEVAPreferences::btnSetToDefaultClick(TObject*)
{
  // Passing true reloads the controls, so the queued defaults are visible at once.
  DefaultsToReg(true);
}

void TfrmVEVAPreferences::btnAssemblyFolderClick(TObject*)
{
  // A cancelled browse changes neither the field nor the setting.
  const std::string folder = BrowseForFolder("", "");
  if (folder.empty())
    return;
  // Changes the field only; the folder is stored when OK writes the controls.
  edtAssemblyFolder.SetText(folder);
}

void TfrmVEVAPreferences::btnPartFoldersClick(TObject*)
{
  if (!IsFocusedDocumentPcb())
    return;
  const std::string pcbFile = GetCurrentPcbFileName();
  auto dialog = std::make_unique<TSearchPath>();
  dialog->Caption = "Part Folder Search List";
  dialog->fReg = fReg;
  dialog->FPathListExt = "sp";
  dialog->FPromptTitle = "Path List";
  dialog->FHelpFileName = HelpFilePath();
  dialog->FSearchPathHelpTopic = "Managing_Library_Search_Paths";
  dialog->FInitialDir = ExtractFilePath(pcbFile);
  // For "C:\Boards\Main.PcbDoc" the dialog starts in "C:\Boards\" with the file name "Main".
  dialog->FFileName = ChangeFileExt(ExtractFileName(pcbFile), "");
  // The dialog edits a copy of the folders shown now, including unsaved changes. They come back
  // into the combo only after mrOk, so cancelling leaves the list alone.
  dialog->PathList.Items.Assign(cbPartFolders.Items);
  if (dialog->ShowModal() != mrOk)
    return;
  cbPartFolders.Clear();
  cbPartFolders.Items.Assign(dialog->PathList.Items.List());
  cbPartFolders.SetItemIndex(0);
}

void TfrmVEVAPreferences::btnPartXrefClick(TObject*)
{
  TOpenDialog dialog;
  dialog.Title = "Footprint Cross Reference File";
  // Each filter is a label and a pattern separated by a bar. The extension brings its own dot, so
  // the pattern is only a star in front of it.
  dialog.Filter = "All Files (*.*)|*.*|Part Xref(" + FPartXrefExt + ")|*" + FPartXrefExt;
  // Filter positions count from 1, so this preselects the Part Xref filter.
  dialog.FilterIndex = 2;
  if (dialog.Execute())
    edtPartXref.SetText(dialog.FileName);
}

void TfrmVEVAPreferences::btnEditXrefClick(TObject*)
{
  // Decided once, from the box as it stands now and not from the stored setting, and used both for
  // the editor's class and for its layout.
  const bool withConfigs = cbUsePartConfigs.Checked();
  std::unique_ptr<TPackageNamePartNumberPartForm> editor;
  if (withConfigs)
  {
    auto configs = std::make_unique<TPartXrefWithConfigsNew>();
    // These two fields belong to the derived class, so they are set before the pointer moves into
    // the base type.
    configs->fConnectToSw = true;
    configs->fUseConfigs = true;
    editor = std::move(configs);
  }
  else
    editor = std::make_unique<TPackageNamePartNumberPartForm>();
  // Set here as well because SetUpXrefEditor returns early for some selections, and the editor
  // needs its registry object in that case too.
  editor->FReg = fReg;
  editor->FHelpFilename = FProductHelpFileName;
  SetUpXrefEditor(*editor, withConfigs);
  // Any other result counts as accepted, and the editor's file name is then taken over into the
  // field.
  if (editor->ShowModal() == mrCancel)
    return;
  edtPartXref.SetText(editor->FPartXrefLibFilename);
  PanelCommands().ShowTextFileMessage(editor->FPartXrefLibFilename);
}

void TfrmVEVAPreferences::SetUpXrefEditor(TPackageNamePartNumberPartForm& aEditor,
                                          bool aWithConfigs)
{
  if (!IsFocusedDocumentPcb())
    return;
  // The selection decides what the editor's first column lists: footprints for the cross-reference
  // file, comments for "Comment".
  const int selection = rgPartSelection.ItemIndex();
  const bool footprints = selection == cXrefFileSelection;
  if (!footprints && selection != cCommentSelection)
    return; // other selections leave the editor as it was made
  if (footprints)
    aWithConfigs ? aEditor.ConfigureForPartXrefStandardWithConfigs()
                 : aEditor.ConfigureForPartXrefStandard();
  else
    aWithConfigs ? aEditor.ConfigureForPartXrefUsingPartNumberWithConfigs()
                 : aEditor.ConfigureForPartXrefUsingPartNumber();
  aEditor.ConfigureForVedidi(footprints);
  aEditor.Caption = std::string(footprints ? "Footprint" : "Comment") + " to Part Xref file";
  aEditor.FReg = fReg;
  aEditor.FPartExt = FPartExt;
  aEditor.FAssyExt = FAssyExt;
  aEditor.FPartXrefExt = FPartXrefExt;
  aEditor.FHelpFilename = HelpFilePath();
  aEditor.FXrefHelpTopic = "Using_Cross_Reference_Files";
  // The first argument picks the list to fetch: 0 for footprints, 1 for comments.
  GetFootprintsOrComments(footprints ? 0 : 1, aEditor.cbPackageName.Items);
  // Takes the field and the combo as they are now, so the editor works with a file and folders the
  // user has chosen but not yet stored.
  aEditor.FPartXrefLibFilename = edtPartXref.Text();
  aEditor.fPartDirListFromParent.Assign(cbPartFolders.Items);
  aEditor.FRecurseDirs = true;
  // Proposes a file beside the board under the board's name, with only the extension changed.
  aEditor.fDefaultXrefFileName = ChangeFileExt(GetCurrentPcbFileName(), FPartXrefExt);
}

void TfrmVEVAPreferences::btnColorsClick(TObject*)
{
  // The colour dialog edits the same stored list: when it changed the list, the grid shows the
  // new one, so that this dialog's OK does not write the old rows back over it.
  const auto stored = [this]
  { return fReg ? fReg->GetStringFromRegistry(cColourListSetting) : std::string(); };
  // Taken before the dialog runs; comparing the stored text afterwards shows whether the list
  // changed, without relying on a result from the dialog.
  const std::string before = stored();
  PanelCommands().RunColourSettings();
  if (stored() != before)
  {
    // A pending default list would otherwise hide the newly stored one, since ShownString looks in
    // FPending first.
    FPending.erase(cColourListSetting);
    LoadColourList();
  }
}

void TfrmVEVAPreferences::btnResetLoginClick(TObject*)
{
  // Takes effect at once and does not wait for OK, so Cancel will not bring the stored login back.
  if (fReg)
    fReg->SetStringInRegistry("PdmWorksPassword", "");
}

void TfrmVEVAPreferences::btnPdmProjectClick(TObject*)
{
  auto viewer = std::make_unique<TVaultViewer>();
  viewer->SetReg(fReg);
  // If the login does not succeed, the project field stays as it was.
  if (!viewer->PdmwLogin(false))
    return;
  viewer->Caption = "Select PDMWorks Project";
  viewer->LoadProjectsinVault();
  // Shown ahead of the viewer as a notice only; the user can still choose a project afterwards.
  if (!viewer->ProjectTooDeep().empty())
    MessageDlg(viewer->ProjectTooDeep(), mtError, TMsgDlgButtons{mbOK});
  if (viewer->ShowModal() != mrOk)
    return;
  // Closing with OK but without a selection keeps the project already entered.
  if (!viewer->SelectedPartName().empty())
    edtPdmProject.SetText(viewer->SelectedPartName());
}

void TfrmVEVAPreferences::btnPdmFolderClick(TObject*)
{
  // A cancelled browse changes neither the field nor the setting.
  const std::string folder =
      BrowseForFolder("Select PDM Works Working Folder", edtPdmFolder.Text());
  if (folder.empty())
    return;
  // As with the assembly folder, this reaches the registry only through OK.
  edtPdmFolder.SetText(folder);
}

void TfrmVEVAPreferences::btnSetParamsClick(TObject*)
{
  auto dialog = std::make_unique<TParamSelect>();
  dialog->FHelpFilename = HelpFilePath();
  dialog->fProductHelpFilename = FProductHelpFileName;
  dialog->FHelpTopicName = "PDM_Support";
  dialog->Caption = "Parameters";
  dialog->FReg = fReg;
  // The result is not needed: the dialog has the registry object itself, and no control here
  // depends on its outcome.
  dialog->ShowModal();
}

void TfrmVEVAPreferences::btnReportClick(TObject*)
{
  PanelCommands().RunReportCustomProperties();
}
