// The configurations variant of the footprint cross-reference editor: the connection to a running
// SolidWorks, opening a row's part, and its configurations offered in a combo box.
#include "ui/VedidiPartXrefWithConfigs.h"

#include "core/FileSearch.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"

#include <utility>

namespace
{

// Each row pairs one bit value with its name, and the lookup compares the whole code: 2 finds the
// read-only text, while 3, the sum of 1 and 2, matches no row.
const std::pair<int, const char*> cWarningTexts[] = {
    {1, "FileLoadWarning_IdMismatch"},
    {2, "FileLoadWarning_ReadOnly"},
    {4, "FileLoadWarning_SharingViolation"},
    {8, "FileLoadWarning_DrawingANSIUpdate"},
    {16, "FileLoadWarning_SheetScaleUpdate"},
    {32, "FileLoadWarning_NeedsRegen"},
    {64, "FileLoadWarning_BasePartNotLoaded"},
    {128, "FileLoadWarning_AlreadyOpen"},
    {256, "FileLoadWarning_DrawingsOnlyRapidDraft"},
    {512, "FileLoadWarning_ViewOnlyRestrictions"},
    {1024, "FileLoadWarning_ViewMissingReferencedConfig"},
    {2048, "FileLoadWarning_DrawingSFSymbolConvert"},
    {4096, "FileLoadWarning_RevolveDimTolerance"},
    {8192, "FileLoadWarning_ModelOutOfDate"},
};

} // namespace

std::string XrefOpenErrorText(int aCode)
{
  std::string text;
  TToSw::GetLoadErrorText(aCode, text); // the model builder's table of the same codes
  return text;
}

std::string XrefOpenWarningText(int aCode)
{
  for (const auto& [code, text] : cWarningTexts)
    if (code == aCode)
      return text;
  return "";
}

// Selecting and double-clicking share one handler, because the list opens with its first item
// already chosen and a double-click can take that item without a change of selection.
TXrefWithConfigs::TXrefWithConfigs()
{
  ConfigsCombo.Style = csDropDownList;
  ConfigsCombo.Hint = "Double Click to Select";
  ConfigsCombo.OnSelect = [this](TObject* Sender) { ConfigsComboSelect(Sender); };
  ConfigsCombo.OnDblClick = [this](TObject* Sender) { ConfigsComboSelect(Sender); };
  ConfigsLabel.Caption = "Configurations";
  AddControl(ConfigsLabel);
  AddComboBox(ConfigsCombo);
}

TXrefWithConfigs::~TXrefWithConfigs()
{
  // The connection object exists once FormShow has tried to connect, even when Connect threw, so
  // this also runs after a failed attempt. The object itself is freed afterwards by its
  // unique_ptr.
  if (fConnectToSw && fSwObject)
    fSwObject->Disconnect();
}

void TXrefWithConfigs::ShowConfigControls(bool aVisible)
{
  ConfigsCombo.Visible = aVisible;
  ConfigsLabel.Visible = aVisible;
}

// Replaces the base handler instead of calling it. The third column has to exist before the shared
// steps size the grid, and ShowCommon must have read the file before the footprint rows are filled
// from it.
void TXrefWithConfigs::FormShow(TObject*)
{
  ShowConfigControls(false);
  FootPrintGrid.SetColCount(3);
  ShowCommon();
  LoadGridWithFootprints();
  SetUpFpGrid();
  SetCaption();
  if (!fConnectToSw)
    return;
  // An exception and a null application pointer end in the same branch below, so FSwApp is the
  // single test of whether configurations can be read.
  try
  {
    fSwObject = std::make_unique<TSldWorks>();
    fSwObject->ConnectKind = ckRunningOnly; // never starts one
    fSwObject->Connect();
    FSwApp = fSwObject->GetSldWorks();
  }
  catch (const std::exception&)
  {
    FSwApp.reset();
  }
  if (!FSwApp)
  {
    MessageDlg("Start SolidWorks if you want to read Configurations from SolidWorks Parts",
               mtInformation, {mbOK});
    ModalResult = mrAbort;
    return;
  }
  FSwVer = FSwApp->RevisionNumber();
  Caption += " | Sw Ver: " + FSwVer;
}

void TXrefWithConfigs::FootPrintGridDblClick(TObject* Sender)
{
  TPartXrefForm::FootPrintGridDblClick(Sender);
  // The row is taken after the base handler has run, so the part just browsed for is the one read.
  // Row 0 holds the headings and is skipped.
  const int row = FootPrintGrid.Row();
  if (FSwApp && row >= 1)
    ReadRowConfigurations(row);
}

void TXrefWithConfigs::ReadRowConfigurations(int aRow)
{
  ShowConfigControls(false);
  // The old configuration belongs to the previous part, so it is cleared before any early return;
  // a row without a part ends with an empty configuration.
  FootPrintGrid.SetCells(2, aRow, "");
  FConfigList.Clear();
  const std::string part = FootPrintGrid.Cells(1, aRow);
  if (part.empty())
    return;
  // With "R0805.SLDPRT" the extension is ".SLDPRT" and the name "R0805"; a bare "R0805" takes
  // FPartExt.
  std::string ext = ExtractFileExt(part);
  if (ext.empty())
    ext = FPartExt;
  const std::string name = ChangeFileExt(part, "");
  if (cbIncludePath.Checked())
  {
    OpenPartAndListConfigs(ExtractFilePath(name), ExtractFileName(name), ext);
    return;
  }
  // Without paths in the grid the folder has to be searched for, and the extension found replaces
  // the one from the cell. When nothing is found, nothing is opened.
  std::string folder, foundExt;
  if (FindPartOrAssemblyFile(ExtractFileName(name), FPartExt, FAssyExt, FSearchPathList, true,
                             FRecurseDirs, folder, foundExt))
    OpenPartAndListConfigs(folder, ExtractFileName(name), foundExt);
}

void TXrefWithConfigs::OpenPartAndListConfigs(const std::string& aFolder, const std::string& aName,
                                              const std::string& aExt)
{
  // "C:\Parts", "R0805" and ".SLDPRT" give "C:\Parts\R0805.SLDPRT". An empty folder adds no
  // delimiter, which would otherwise turn the name into a path from the root.
  const std::string fullName =
      (aFolder.empty() ? std::string() : IncludeTrailingPathDelimiter(aFolder)) + aName + aExt;
  if (!FileExists(fullName))
    return;
  // Document type 2 is an assembly and 1 a part, chosen by extension ignoring case.
  const int type = SameText(aExt, FAssyExt) ? 2 : 1;
  std::shared_ptr<IModelDoc2> model;
  int errors = 0, warnings = 0;
  try
  {
    model = FSwApp->OpenDoc6(fullName, type, 1, "", errors, warnings);
  }
  catch (const std::exception&)
  {
    MessageDlg("Exception Opening : " + aName + aExt, mtError, {mbOK});
    return;
  }
  // Error and warning codes are only reported; whether to go on depends on the model pointer
  // alone.
  if (errors != 0)
    MessageDlg("Error Opening Part " + fullName + " : " + XrefOpenErrorText(errors), mtError,
               {mbOK});
  if (warnings != 0)
    MessageDlg("Warning Opening Part " + fullName + " : " + XrefOpenWarningText(warnings),
               mtWarning, {mbOK});
  if (!model)
    return;
  // A single configuration leaves nothing to choose, so the list stays empty and the combo box
  // hidden.
  if (model->GetConfigurationCount() > 1)
    for (const std::string& config : model->GetConfigurationNames())
      FConfigList.Add(config);
  if (FConfigList.Count() > 0)
  {
    ConfigsLabel.Caption = "Configurations for " + aName;
    ConfigsCombo.Items.Assign(FConfigList);
    // Preselecting the first item does not fill the grid; the cell stays empty until
    // ConfigsComboSelect runs.
    ConfigsCombo.SetItemIndex(0);
    ShowConfigControls(true);
  }
  // The names were copied into FConfigList, so the document is no longer needed.
  FSwApp->CloseDoc(model->GetTitle());
}

void TXrefWithConfigs::ConfigsComboSelect(TObject*)
{
  const int row = FootPrintGrid.Row();
  if (row >= 1)
    FootPrintGrid.SetCells(2, row, ConfigsCombo.Text());
  ShowConfigControls(false);
}

void TXrefWithConfigs::btnClearEntryClick(TObject* Sender)
{
  TPartXrefForm::btnClearEntryClick(Sender);
  ShowConfigControls(false);
}
