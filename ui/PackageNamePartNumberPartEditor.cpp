// The part cross-reference editor: configurations, showing and loading the table, saving with
// update, browsing, Auto Load, the three-column imports, the pop-up menu and the settings.
#include "ui/PackageNamePartNumberPartEditor.h"

#include "core/FileSearch.h"
#include "core/UiHelpers.h"
#include "platform/host/Application.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"
#include "ui/VirtualTreeViewUtils.h"

#include <unordered_map>
#include <unordered_set>

using PartDataListUnit::PPartData;
using PartDataListUnit::TPartData;

namespace
{

// Used when the columns are created and again as the fallback for the stored widths.
constexpr int cDefaultColumnWidth = 120;

/// Upper-cased key of package name and part number together.
std::string BothKey(const TPartData& aEntry)
{
  // The line break keeps the two parts apart: "AB" with "C" and "A" with "BC" would otherwise give
  // the same key. Text read line by line from a file cannot contain it.
  return UpperCase(aEntry.FPackageName) + '\n' + UpperCase(aEntry.FPartNumber);
}

// The same key from two cell texts. Both overloads must build it alike, because the imports look
// up entries in a set made from grid cells.
std::string BothKey(const std::string& aCol0, const std::string& aCol1)
{
  return UpperCase(aCol0) + '\n' + UpperCase(aCol1);
}

} // namespace

// Builds the form with three columns whatever the later configuration, so the Configure methods
// and WriteSettings can rely on their indices; a column not needed is hidden, never removed.
TPackageNamePartNumberPartForm::TPackageNamePartNumberPartForm()
{
  Name = "PackageNamePartNumberPartForm";
  Caption = "Part Xref Editor";
  Left = 200;
  Top = 160;
  Width = 600;
  Height = 450;

  vstPartXref.Header.Add("column1", cDefaultColumnWidth);
  vstPartXref.Header.Add("column2", cDefaultColumnWidth);
  vstPartXref.Header.Add("column3", cDefaultColumnWidth);
  vstPartXref.Header.HeaderClickAutoSort = true; // texts compared ignoring case
  vstPartXref.TreeOptions.Editable = true;
  vstPartXref.TreeOptions.EditOnClick = true;
  vstPartXref.TreeOptions.MultiSelect = true;
  vstPartXref.TreeOptions.FullRowSelect = true;
  // The tree draws its texts from the row data through CellText, so a changed cell needs only new
  // data and a repaint.
  vstPartXref.OnGetText = [this](TBaseVirtualTree*, PVirtualNode Node, TColumnIndex Column,
                                 TVSTTextType, std::string& CellText)
  { CellText = this->CellText(Node, Column); };
  // Every column gets the same in-place editor.
  vstPartXref.OnCreateEditor =
      [](TBaseVirtualTree*, PVirtualNode, TColumnIndex, std::shared_ptr<IVTEditLink>& EditLink)
  { EditLink = std::make_shared<TGridEditLink>(); };
  vstPartXref.OnDblClick = [this](TObject* Sender) { vstPartXrefDblClick(Sender); };
  vstPartXref.PopupMenu = &PopupMenu1;
  AddControl(vstPartXref);

  cbIncludePath.Caption = "Include folder in Part Name";
  cbIncludePath.OnClick = [this](TObject* Sender) { cbIncludePathClick(Sender); };
  cbLoadAll.Caption = "Load all Data From Xref file";
  // The box is hidden, but its state is still read from the store, decides the status text and is
  // written back.
  cbLoadAll.Visible = false;
  cbLoadAll.OnClick = [this](TObject* Sender) { cbLoadAllClick(Sender); };
  AddCheckBox(cbIncludePath);
  AddCheckBox(cbLoadAll);

  btnLoadHintMap.Caption = "Load from Ecad Hint Map";
  btnLoadHintMap.OnClick = [this](TObject* Sender) { btnLoadHintMapClick(Sender); };
  btnLoadFromIdf.Caption = "Load from IDF";
  btnLoadFromIdf.OnClick = [this](TObject* Sender) { btnLoadFromIdfClick(Sender); };
  AddButton(btnLoadHintMap);
  AddButton(btnLoadFromIdf);
  lblPackageName.Caption = "Package Name";
  cbPackageName.Style = csDropDown;
  lblPartNumber.Caption = "Part Number";
  cbPartNumber.Style = csDropDown;
  AddControl(lblPackageName);
  AddComboBox(cbPackageName);
  AddControl(lblPartNumber);
  AddComboBox(cbPartNumber);

  btnAdd.Caption = "Add";
  btnAdd.OnClick = [this](TObject* Sender) { btnAddClick(Sender); };
  btnSaveAs.Caption = "Save As";
  btnSaveAs.OnClick = [this](TObject* Sender) { btnSaveAsClick(Sender); };
  OKBtn.Caption = "OK";
  OKBtn.Default = true;
  // The button closes the dialog by itself; OKBtnClick has to take the result back when saving
  // fails. btnSaveAs has no result of its own and sets one only after success.
  OKBtn.ModalResult = mrOk;
  OKBtn.OnClick = [this](TObject* Sender) { OKBtnClick(Sender); };
  CancelBtn.Caption = "Cancel";
  CancelBtn.Cancel = true;
  CancelBtn.ModalResult = mrCancel;
  HelpBtn.Caption = "Help";
  HelpBtn.OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
  for (TButton* button : {&btnAdd, &btnSaveAs, &OKBtn, &CancelBtn, &HelpBtn})
    AddButton(*button);

  StatusBar1.Panels = {{"", 250}, {"", 50}};
  AddControl(StatusBar1);

  PopupMenu1.Items.Add("SelectAll1", "Select All")->OnClick = [this](TObject* Sender)
  { SelectAllClick(Sender); };
  PopupMenu1.Items.Add("CopytoClipboard1", "Copy to Clipboard")->OnClick = [this](TObject* Sender)
  { CopyToClipboardClick(Sender); };
  PopupMenu1.Items.Add("Delete1", "Delete")->OnClick = [this](TObject* Sender)
  { DeleteClick(Sender); };
  PopupMenu1.Items.Add("AutoLoad1", "Auto Load")->OnClick = [this](TObject* Sender)
  { AutoLoadClick(Sender); };

  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

TPackageNamePartNumberPartForm::~TPackageNamePartNumberPartForm() = default;

// ---- configurations

void TPackageNamePartNumberPartForm::ConfigureForPartXrefStandard()
{
  // Base of the four two-key-column layouts. Only headings and visibility change here:
  // fPartSelectionIndex and fUseConfigs, which decide how rows are read and saved, have to be set
  // to match by whoever picks the layout.
  Caption = "Xref Editor";
  auto& columns = vstPartXref.Header.Columns;
  SetColumnFullOptions(columns[2]);
  HideColumn(columns[2]);
  columns[0].Text = "Package Name";
  columns[1].Text = "Part Name";
  for (TControl* control :
       std::initializer_list<TControl*>{&btnLoadHintMap, &btnLoadFromIdf, &cbPackageName,
                                        &cbPartNumber, &lblPackageName, &lblPartNumber, &btnAdd})
    control->Visible = false;
}

void TPackageNamePartNumberPartForm::ConfigureForPartXrefStandardWithConfigs()
{
  // The base layout comes first because it hides column 2, which is then shown again for the
  // configuration.
  ConfigureForPartXrefStandard();
  ShowColumn(vstPartXref.Header.Columns[2]);
  vstPartXref.Header.Columns[2].Text = "Configuration";
}

void TPackageNamePartNumberPartForm::ConfigureForPartXrefUsingPartNumber()
{
  // Same layout as the standard one with the part number as key; it goes with fPartSelectionIndex
  // 1.
  ConfigureForPartXrefStandard();
  vstPartXref.Header.Columns[0].Text = "Part Number";
  vstPartXref.Header.Columns[1].Text = "Part Name";
}

void TPackageNamePartNumberPartForm::ConfigureForPartXrefUsingPartNumberWithConfigs()
{
  // The call hides column 2, so showing it must come afterwards.
  ConfigureForPartXrefUsingPartNumber();
  ShowColumn(vstPartXref.Header.Columns[2]);
  vstPartXref.Header.Columns[2].Text = "Configuration";
}

void TPackageNamePartNumberPartForm::ConfigureForVedidi(bool aIsFootprint)
{
  // Renames the key column only, so it has to follow one of the other Configure calls, which would
  // overwrite the heading.
  vstPartXref.Header.Columns[0].Text = aIsFootprint ? "Footprint" : "Comment";
}

void TPackageNamePartNumberPartForm::ConfigureForPackageNameAndPartNumberMode()
{
  // Layout for fPartSelectionIndex 2, where package name and part number together are the key. It
  // shows the third column and the controls that the standard layout hides.
  Caption = "Xref Editor";
  auto& columns = vstPartXref.Header.Columns;
  SetColumnFullOptions(columns[2]);
  ShowColumn(columns[2]);
  columns[0].Text = "Package Name";
  columns[1].Text = "Part Number";
  columns[2].Text = "Part Name";
  for (TControl* control :
       std::initializer_list<TControl*>{&btnLoadHintMap, &btnLoadFromIdf, &cbPackageName,
                                        &cbPartNumber, &lblPackageName, &lblPartNumber, &btnAdd})
    control->Visible = true;
}

// Lends the part number combo, its label and the Add button to the choice of a configuration for
// one part. fConfigList has to be filled before the combo is shown.
void TPackageNamePartNumberPartForm::SetupConfigCombo(bool aVisible,
                                                      const std::string& aPartFilename)
{
  if (!aVisible)
  {
    cbPartNumber.Visible = false;
    lblPartNumber.Visible = false;
    btnAdd.Visible = false;
    // Emptied on hiding because showing appends to the items; otherwise the configurations of the
    // previous part would still be listed.
    cbPartNumber.Clear();
    return;
  }
  for (TControl* control : std::initializer_list<TControl*>{&cbPartNumber, &lblPartNumber, &btnAdd})
  {
    control->Visible = true;
    control->Enabled = true;
  }
  lblPartNumber.Caption = "Configuration for " + ExtractFileName(aPartFilename);
  cbPartNumber.Items.AddStrings(fConfigList);
  cbPartNumber.SetItemIndex(0);
}

// ---- rows

PVirtualNode TPackageNamePartNumberPartForm::AddRow(const std::string& aCol0,
                                                    const std::string& aCol1,
                                                    const std::string& aCol2)
{
  TGridRowData row;
  const std::string texts[3] = {aCol0, aCol1, aCol2};
  // The plain two-column editor neither fills nor edits the configuration cell.
  const int filled = fPartSelectionIndex == 2 || fUseConfigs ? 3 : 2;
  // The third cell is filled only when both names form the key or configurations are in use;
  // otherwise aCol2 is dropped and the cell keeps its default.
  for (int column = 0; column < filled; ++column)
  {
    row.Kind[static_cast<size_t>(column)] = 1;
    row.Value[static_cast<size_t>(column)] = texts[column];
  }
  return vstPartXref.AddChild(nullptr, row);
}

// The one way the form reads a cell. Missing row data or a column outside 0 to 3, such as -1 for
// no column, gives an empty text instead of an access outside the arrays.
std::string TPackageNamePartNumberPartForm::CellText(PVirtualNode aNode, TColumnIndex aColumn) const
{
  const TGridRowData* row = vstPartXref.GetNodeData<TGridRowData>(aNode);
  if (!row || aColumn < 0 || aColumn > 3)
    return "";
  return GridValueText(row->Value[static_cast<size_t>(aColumn)]);
}

// Changes the data only. Callers repaint afterwards, once for a whole loop or for the single node.
void TPackageNamePartNumberPartForm::SetCellText(PVirtualNode aNode, TColumnIndex aColumn,
                                                 const std::string& aText)
{
  TGridRowData* row = vstPartXref.GetNodeData<TGridRowData>(aNode);
  if (!row || aColumn < 0 || aColumn > 3)
    return;
  row->Kind[static_cast<size_t>(aColumn)] = 1;
  row->Value[static_cast<size_t>(aColumn)] = aText;
}

// What the browse dialog shows as the row's name: "SOT23 | 1001" when both names form the key,
// otherwise just the first cell.
std::string TPackageNamePartNumberPartForm::RowKeyText(PVirtualNode aNode) const
{
  if (fPartSelectionIndex == 2)
    return CellText(aNode, 0) + " | " + CellText(aNode, 1);
  return CellText(aNode, 0);
}

// Compares the first two cells ignoring case and walks the whole grid, which suits a single Add;
// the imports build a set of keys instead.
bool TPackageNamePartNumberPartForm::RowExists(const std::string& aCol0,
                                               const std::string& aCol1) const
{
  for (PVirtualNode node = vstPartXref.GetFirst(); node; node = vstPartXref.GetNext(node))
    if (SameText(CellText(node, 0), aCol0) && SameText(CellText(node, 1), aCol1))
      return true;
  return false;
}

// Turns a row back into an entry, the reverse of the AddRow calls in FormShow. fPartSelectionIndex
// tells what the first cell means: 0 package name, 1 part number, 2 package name with the part
// number in the second cell. With index 1, the cells "1001" and "r.prt" give a part number and a
// part name, and the package name stays empty.
PPartData TPackageNamePartNumberPartForm::EntryOfRow(PVirtualNode aNode) const
{
  auto entry = std::make_shared<TPartData>();
  if (fPartSelectionIndex == 2)
  {
    entry->FPackageName = CellText(aNode, 0);
    entry->FPartNumber = CellText(aNode, 1);
    entry->FPartName = CellText(aNode, 2);
    return entry;
  }
  (fPartSelectionIndex == 1 ? entry->FPartNumber : entry->FPackageName) = CellText(aNode, 0);
  entry->FPartName = CellText(aNode, 1);
  // Without configurations the name stays empty, whatever the third cell holds.
  if (fUseConfigs)
    entry->FConfigName = CellText(aNode, 2);
  return entry;
}

void TPackageNamePartNumberPartForm::SetStatus(const std::string& aText)
{
  if (!StatusBar1.Panels.empty())
    StatusBar1.Panels[0].Text = aText;
}

// ---- showing and loading

const TStringList& TPackageNamePartNumberPartForm::BoardKeys() const
{
  // The combos' items double as the list of the board's names, even while the combos are hidden,
  // so they have to be filled before the form is shown.
  return fPartSelectionIndex == 1 ? cbPartNumber.Items : cbPackageName.Items;
}

// Keeps file order and repeated keys; LoadTable and SaveXref decide which line wins. A missing
// file gives no entries and no error.
void TPackageNamePartNumberPartForm::ReadFileEntries(const std::string& aFileName,
                                                     std::vector<PPartData>& aEntries) const
{
  aEntries.clear();
  if (!FileExists(aFileName))
    return;
  TStringList lines;
  lines.LoadFromFile(aFileName);
  aEntries.reserve(static_cast<size_t>(lines.Count()));
  for (const std::string& line : lines)
  {
    if (Trim(line).empty())
      continue; // a blank line is no entry; it would come back as a lone "="
    // The line format depends on the key: comma-separated fields when both names form it,
    // "name=value" otherwise. The file therefore has to be read with the same fPartSelectionIndex
    // it was written with.
    if (fPartSelectionIndex == 2)
    {
      auto entry = TPartData::CreateFromCsvLine(line);
      fPartDataHolder.UpdatePartDataForPartSelectionSetting(*entry);
      aEntries.push_back(entry);
    }
    else if (fPartSelectionIndex == 1)
      aEntries.push_back(TPartData::CreateFromNameValueLineForPartNumber(line));
    else
      aEntries.push_back(TPartData::CreateFromNameValueLineForPackageName(line));
  }
}

void TPackageNamePartNumberPartForm::LoadTable()
{
  // Fills fPartDataHolder in two passes: first the file's entries that match the board, then,
  // where wanted, an entry without a part for each board name not yet covered. FormShow makes the
  // rows from it afterwards.
  fPartDataHolder.Clear();
  const bool fileExists = !FPartXrefLibFilename.empty() && FileExists(FPartXrefLibFilename);
  const TStringList& keys = BoardKeys();
  // Names are upper-cased on both sides, so letter case in the file and on the board need not
  // agree.
  std::unordered_set<std::string> boardKeys;
  for (const std::string& key : keys)
    boardKeys.insert(UpperCase(key));
  // Keys that already have an entry. Both passes use it, so a name found in the file gets no
  // second, blank entry.
  std::unordered_set<std::string> inTable;
  const bool partNumberKey = fPartSelectionIndex == 1;
  const auto keyOf = [partNumberKey](const TPartData& aEntry)
  { return UpperCase(partNumberKey ? aEntry.FPartNumber : aEntry.FPackageName); };

  if (fileExists)
  {
    std::vector<PPartData> entries;
    ReadFileEntries(FPartXrefLibFilename, entries);
    std::unordered_set<std::string> packages, partNumbers;
    for (const std::string& item : cbPackageName.Items)
      packages.insert(UpperCase(item));
    for (const std::string& item : cbPartNumber.Items)
      partNumbers.insert(UpperCase(item));
    // From the last line to the first: a key listed twice takes its last line.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    {
      const TPartData& entry = **it;
      if (fPartSelectionIndex == 2)
      {
        // Package name and part number must each be on the board, but they are looked up
        // separately, not as a pair. Repeated pairs are not dropped here, unlike in the single-key
        // modes.
        if (packages.count(UpperCase(entry.FPackageName)) &&
            partNumbers.count(UpperCase(entry.FPartNumber)))
          fPartDataHolder.Add(TPartData::CreateFromObject(entry));
        continue;
      }
      const std::string key = keyOf(entry);
      // The board test comes first so that only the board's keys enter inTable. For the lines
      // "A=1", "B=2", "a=3" with A and B on the board, "a=3" is taken first, then "B=2", and "A=1"
      // is passed over. The entries thus stand in reverse file order.
      if (boardKeys.count(key) && inTable.insert(key).second)
        fPartDataHolder.Add(*it);
    }
  }
  // With a file at hand and no default file name, only the names the file knows are listed;
  // otherwise the second pass adds the rest.
  if (fileExists && fDefaultXrefFileName.empty())
    return;
  // The two separate name lists do not say which names belong together, so no blank pairs are
  // made.
  if (fPartSelectionIndex == 2)
    return;
  for (const std::string& key : keys)
  {
    // The insertion also drops names repeated in the board list: "R1" and "r1" give one entry, in
    // the spelling met first.
    if (!inTable.insert(UpperCase(key)).second)
      continue;
    fPartDataHolder.Add(partNumberKey ? TPartData::Create("", key, "")
                                      : TPartData::Create(key, "", ""));
  }
}

// Reads the check box, so its state has to be set before the call.
void TPackageNamePartNumberPartForm::ShowLoadStatus()
{
  SetStatus(cbLoadAll.Checked() ? "All entries from Xref file displayed"
                                : "Entries from current PCB displayed");
}

void TPackageNamePartNumberPartForm::FormShow(TObject*)
{
  if (!FReg)
  {
    // Every opener hands its store over; without one the dialog stays empty.
    ShowMessage("Reg Unassigned in Part Xref Form");
    return;
  }
  if (FReg->RegKey().empty())
    ShowMessage("RegKey not set in Part Xref Form");
  // Logged before the stored settings are applied, so these are the values the form had when it
  // was opened.
  FLogList.Add("Xref Form height: " + IntToStr(Height));
  FLogList.Add("Xref Form width: " + IntToStr(Width));
  FLogList.Add("Xref Form top pos: " + IntToStr(Top));
  FLogList.Add("Xref Form left pos: " + IntToStr(Left));

  FReg->FormSettingsFromReg(*this);
  cbIncludePath.SetChecked(FReg->GetBooleanFromRegistryExt("PartXrefIncludePath", true));
  // The extension is settled in order of weight: ".xrf" when none was given, then the library
  // file's own if it has one, so "board.csv" makes it ".csv". SaveWithDialog uses it for the name
  // and the filter.
  if (FPartXrefExt.empty())
    FPartXrefExt = ".xrf";
  if (!ExtractFileExt(FPartXrefLibFilename).empty())
    FPartXrefExt = ExtractFileExt(FPartXrefLibFilename);
  // Must come before LoadTable, because ReadFileEntries has the holder adjust the entries in the
  // mode where both names form the key.
  fPartDataHolder.fPartSelectionIndex = fPartSelectionIndex;
  // The stored choice is ignored when both names form the key; the box is then off.
  cbLoadAll.SetChecked(fPartSelectionIndex != 2 &&
                       FReg->GetBooleanFromRegistryExt("PartXrefLoadAll", false));

  // A failure with the widths is reported and the show continues, so the table is still loaded.
  try
  {
    auto& columns = vstPartXref.Header.Columns;
    columns.at(0).Width = FReg->GetIntegerFromRegistryExt("XrefFormCol0Width", cDefaultColumnWidth);
    columns.at(1).Width = FReg->GetIntegerFromRegistryExt("XrefFormCol1Width", cDefaultColumnWidth);
    if (columns.size() >= 3)
      columns[2].Width = FReg->GetIntegerFromRegistryExt("XrefFormCol2Width", cDefaultColumnWidth);
  }
  catch (const std::exception&)
  {
    MessageDlg("Exception setting Grid column widths", mtError, {mbOK});
  }
  ShowLoadStatus();

  LoadTable();
  for (int i = 0; i < fPartDataHolder.Count(); ++i)
  {
    // The entry's fields go to the cells according to the key mode; EntryOfRow must read them back
    // the same way.
    const PPartData entry = fPartDataHolder.GetPartRecord(i);
    if (fPartSelectionIndex == 2)
      AddRow(entry->FPackageName, entry->FPartNumber, entry->FPartName);
    else
      AddRow(fPartSelectionIndex == 1 ? entry->FPartNumber : entry->FPackageName, entry->FPartName,
             entry->FConfigName);
  }
  // Added to the caption the layout has set, for example "Xref Editor - board.xrf", so the layout
  // has to be chosen before the show.
  if (!FPartXrefLibFilename.empty() && FileExists(FPartXrefLibFilename))
    Caption += " - " + ExtractFileName(FPartXrefLibFilename);
}

void TPackageNamePartNumberPartForm::WriteSettings()
{
  // Without a store there is nothing to write to, just as FormShow then loads nothing.
  if (!FReg)
    return;
  FReg->FormSettingsToReg(*this);
  FReg->SetBooleanInRegistry("PartXrefIncludePath", cbIncludePath.Checked());
  FReg->SetBooleanInRegistry("PartXrefLoadAll", cbLoadAll.Checked());
  const auto& columns = vstPartXref.Header.Columns;
  FReg->SetIntegerInRegistry("XrefFormCol0Width", columns[0].Width);
  FReg->SetIntegerInRegistry("XrefFormCol1Width", columns[1].Width);
  if (columns.size() > 2)
    FReg->SetIntegerInRegistry("XrefFormCol2Width", columns[2].Width);
}

void TPackageNamePartNumberPartForm::FormClose(TObject*, TCloseAction&)
{
  // Settings are tied to closing, not to saving, so size, options and column widths do not depend
  // on the table being written.
  WriteSettings();
}

// ---- saving

bool TPackageNamePartNumberPartForm::SaveWithDialog(const std::string& aTitle)
{
  // Returns false both when the user cancels and when the write fails; the callers then keep the
  // dialog open.
  TSaveDialog dialog;
  dialog.Title = aTitle;
  dialog.InitialDir = ExtractFilePath(FPartXrefLibFilename);
  std::string name = ExtractFileName(FPartXrefLibFilename);
  // The current file name is proposed, then the default one. An extension is added only where none
  // is present: "board" becomes "board.xrf", while "board.csv" stays.
  if (name.empty())
    name = fDefaultXrefFileName;
  if (!name.empty() && ExtractFileExt(name).empty())
    name += FPartXrefExt;
  dialog.FileName = name;
  dialog.Filter =
      "All Files (*.*)|*.*|Part Xref files (*" + FPartXrefExt + ")|*" + UpperCase(FPartXrefExt);
  // Filters count from 1, so this selects the part xref files.
  dialog.FilterIndex = 2;
  if (!dialog.Execute())
    return false;
  // Later saves go to the picked file; a cancelled dialog leaves the name as it was.
  FPartXrefLibFilename = dialog.FileName;
  return fPartDataHolder.SaveXrefDataToFile(FPartXrefLibFilename);
}

bool TPackageNamePartNumberPartForm::SaveXref(const std::string& aTitle, bool aSaveAs)
{
  // The user's edits live in the grid alone, so the table is first rebuilt from the rows, then the
  // target file is chosen, and only an update of an existing file merges in that file's lines.
  fPartDataHolder.Clear();
  fPartDataHolder.fPartSelectionIndex = fPartSelectionIndex;
  std::unordered_map<std::string, PPartData> byKey;
  const auto keyOf = [this](const TPartData& aEntry)
  {
    if (fPartSelectionIndex == 2)
      return BothKey(aEntry);
    return UpperCase(fPartSelectionIndex == 1 ? aEntry.FPartNumber : aEntry.FPackageName);
  };
  for (PVirtualNode node = vstPartXref.GetFirst(); node; node = vstPartXref.GetNext(node))
  {
    PPartData entry = EntryOfRow(node);
    // A repeated key gets no second entry; the later row only hands its part name to the first.
    // The rows "SOT23" with "a.prt" and "sot23" with "b.prt" end as SOT23 with "b.prt".
    auto [found, added] = byKey.emplace(keyOf(*entry), entry);
    if (added)
      fPartDataHolder.Add(entry);
    else
      found->second->FPartName = entry->FPartName; // the configuration of the first row stays
  }

  // A file picked in the dialog receives the grid's entries alone, without a merge.
  if (aSaveAs || FPartXrefLibFilename.empty() || !FileExists(FPartXrefLibFilename))
    return SaveWithDialog(aTitle);
  // Answering No does not give up the save but offers another file name.
  if (MessageDlg("File exists, do you want to Update?", mtConfirmation, mbYesNo) != mrYes)
    return SaveWithDialog(aTitle);

  // The grid's keys go in first, so a row on screen wins over the same key in the file. The
  // combined key serves every mode, since the name a mode does not use is empty on both sides.
  std::unordered_set<std::string> inTable;
  for (int i = 0; i < fPartDataHolder.Count(); ++i)
    inTable.insert(BothKey(*fPartDataHolder.GetPartRecord(i)));
  std::vector<PPartData> entries;
  ReadFileEntries(FPartXrefLibFilename, entries);
  // Read from the end so that the last of several lines with one key is kept. This carries over
  // the file's entries for names that are not in the grid, such as those of other boards.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (inTable.insert(BothKey(**it)).second)
      fPartDataHolder.Add(*it);
  return fPartDataHolder.SaveXrefDataToFile(FPartXrefLibFilename);
}

void TPackageNamePartNumberPartForm::OKBtnClick(TObject*)
{
  // Clearing the result stops the OK button from closing the dialog, so a cancelled or failed save
  // does not lose the edits.
  if (!SaveXref("Xref Filename", false))
    ModalResult = mrNone;
}

void TPackageNamePartNumberPartForm::btnSaveAsClick(TObject*)
{
  // A cancelled or failed Save As writes nothing and keeps the edits on screen.
  if (!SaveXref("Save Cross Reference File As", true))
    return;
  Caption = FPartXrefLibFilename;
  // Closes the dialog as OK would, now that the file is written.
  ModalResult = mrOk;
}

// ---- the controls

void TPackageNamePartNumberPartForm::HelpBtnClick(TObject*)
{
  // Set first and then read back, so the test looks at the very file that the help call will use.
  Application().HelpFile = FHelpFilename;
  if (FileExists(Application().HelpFile))
    Application().HelpKeyword(FXrefHelpTopic);
  else
    MessageDlg(FHelpFilename + " does not exist", mtInformation, {mbOK});
}

void TPackageNamePartNumberPartForm::cbIncludePathClick(TObject*)
{
  // Ticking the box changes no row, because folders removed earlier are not kept anywhere; it
  // takes effect when parts are next browsed for or auto-loaded.
  if (cbIncludePath.Checked())
    return;
  const TColumnIndex part = PartColumn();
  for (PVirtualNode node = vstPartXref.GetFirst(); node; node = vstPartXref.GetNext(node))
  {
    const std::string text = CellText(node, part);
    // Empty cells are skipped so that they are not marked as filled by SetCellText.
    if (!text.empty())
      SetCellText(node, part, ExtractFileName(text));
  }
  vstPartXref.Invalidate();
}

void TPackageNamePartNumberPartForm::cbLoadAllClick(TObject*)
{
  if (cbLoadAll.Checked())
  {
    // Only the package name mode adds rows here, and they are appended to the grid, leaving edits
    // in the existing rows alone.
    if (fPartSelectionIndex == 0 && !FPartXrefLibFilename.empty() &&
        FileExists(FPartXrefLibFilename))
    {
      std::unordered_set<std::string> boardKeys;
      for (const std::string& key : BoardKeys())
        boardKeys.insert(UpperCase(key));
      std::vector<PPartData> entries;
      ReadFileEntries(FPartXrefLibFilename, entries);
      // Names on the board are passed over because LoadTable has dealt with them. The others come
      // in file order, one row per line.
      for (const PPartData& entry : entries)
        if (!boardKeys.count(UpperCase(entry->FPackageName)))
          AddRow(entry->FPackageName, entry->FPartName, entry->FConfigName);
    }
    ShowLoadStatus();
  }
  else
    ShowMessage("Save the xref file and load again");
  // Stored at once, so the choice already holds when the user follows the message and opens the
  // dialog again.
  if (FReg)
    FReg->SetBooleanInRegistry("PartXrefLoadAll", cbLoadAll.Checked());
}

void TPackageNamePartNumberPartForm::btnAddClick(TObject*)
{
  const std::string package = cbPackageName.Text(), partNumber = cbPartNumber.Text();
  if (package.empty() || partNumber.empty())
  {
    MessageDlg("Both fields must have values", mtError, {mbOK});
    return;
  }
  // Ignores case, matching the keys SaveXref uses; a second row for the pair would be folded into
  // the first on saving.
  if (RowExists(package, partNumber))
  {
    MessageDlg("This entry already exists", mtError, {mbOK});
    return;
  }
  // The part name starts empty and is filled by typing, browsing or Auto Load.
  AddRow(package, partNumber, "");
  cbPackageName.SetItemIndex(-1);
  cbPartNumber.SetItemIndex(-1);
}

void TPackageNamePartNumberPartForm::btnLoadHintMapClick(TObject*)
{
  PartDataListUnit::TPartDataList imported;
  std::string hintMap;
  int added = 0;
  if (imported.LoadCadenceEcadHintMap(hintMap))
  {
    // Collects the pairs on screen once, so each imported entry needs a single lookup instead of a
    // walk through the grid.
    std::unordered_set<std::string> inGrid;
    for (PVirtualNode node = vstPartXref.GetFirst(); node; node = vstPartXref.GetNext(node))
      inGrid.insert(BothKey(CellText(node, 0), CellText(node, 1)));
    for (int i = 0; i < imported.Count(); ++i)
    {
      const PPartData entry = imported.GetPartRecord(i);
      // The insertion tests and records the pair in one step: a pair already in the grid keeps its
      // row and part name, and one repeated in the import is added once.
      if (!inGrid.insert(BothKey(*entry)).second)
        continue;
      AddRow(entry->FPackageName, entry->FPartNumber, entry->FPartName);
      ++added;
    }
  }
  // Shown after a failed load too, with a count of 0.
  SetStatus("Entries added from Hint Map : " + IntToStr(added));
}

// Follows the same rule as the hint map import, but takes its entries from
// fPartDataFromCurrentIdf, which has to be filled beforehand; no file is read here.
void TPackageNamePartNumberPartForm::btnLoadFromIdfClick(TObject*)
{
  std::unordered_set<std::string> inGrid;
  for (PVirtualNode node = vstPartXref.GetFirst(); node; node = vstPartXref.GetNext(node))
    inGrid.insert(BothKey(CellText(node, 0), CellText(node, 1)));
  int added = 0;
  for (int i = 0; i < fPartDataFromCurrentIdf.Count(); ++i)
  {
    const PPartData entry = fPartDataFromCurrentIdf.GetPartRecord(i);
    if (!inGrid.insert(BothKey(*entry)).second)
      continue;
    AddRow(entry->FPackageName, entry->FPartNumber, entry->FPartName);
    ++added;
  }
  SetStatus("Entries added from IDF : " + IntToStr(added));
}

void TPackageNamePartNumberPartForm::vstPartXrefDblClick(TObject*)
{
  PVirtualNode node = vstPartXref.FocusedNode();
  if (!node)
    return;
  const TColumnIndex part = PartColumn();
  // Remembered for a double click in any column, while the file dialog opens only for the part
  // column.
  fSelectedPartName = CellText(node, part);
  if (vstPartXref.FocusedColumn() != part)
    return;
  TOpenDialog dialog;
  try
  {
    dialog.Title = "Browsing for part for : " + RowKeyText(node);
    dialog.Filter = "All Files (*.*)|*.*|Part(*" + FPartExt + ")|*" + FPartExt + "|Assembly(*" +
                    FAssyExt + ")|*" + FAssyExt;
    // Filters count from 1, so the part files are preselected, with all files before them and
    // assemblies after.
    dialog.FilterIndex = 2;
    // Browsing starts where the current part lies; a name without a folder leaves the dialog's own
    // starting place.
    const std::string folder = ExtractFilePath(fSelectedPartName);
    if (!folder.empty())
      dialog.InitialDir = folder;
  }
  catch (const std::exception&)
  {
    SetStatus("Exception setting up Open dialog");
  }
  if (!dialog.Execute())
    return;
  try
  {
    // The same choice as in AutoLoadClick: the full path or the bare file name, depending on the
    // check box.
    fSelectedPartName =
        cbIncludePath.Checked() ? dialog.FileName : ExtractFileName(dialog.FileName);
    SetCellText(node, part, fSelectedPartName);
    vstPartXref.InvalidateNode(node);
  }
  catch (const std::exception& error)
  {
    SetStatus(std::string("Exception after Open dialog execute | ") + error.what());
  }
}

void TPackageNamePartNumberPartForm::SelectAllClick(TObject*)
{
  for (PVirtualNode node = vstPartXref.GetFirst(); node; node = vstPartXref.GetNext(node))
    vstPartXref.SetSelected(node, true);
}

void TPackageNamePartNumberPartForm::CopyToClipboardClick(TObject*)
{
  TStringList lines;
  // Copies the selected rows only. Each line has three fields even when the third column is
  // hidden, so a two-column row ends in a comma: "SOT23,r.prt,".
  for (PVirtualNode node = vstPartXref.GetFirstSelected(); node;
       node = vstPartXref.GetNextSelected(node))
    lines.Add(CellText(node, 0) + "," + CellText(node, 1) + "," + CellText(node, 2));
  CopyListToClipboard(lines);
}

void TPackageNamePartNumberPartForm::DeleteClick(TObject*)
{
  // Acts on the focused row alone, even when several rows are selected.
  if (PVirtualNode node = vstPartXref.FocusedNode())
    vstPartXref.DeleteNode(node);
}

void TPackageNamePartNumberPartForm::AutoLoadClick(TObject*)
{
  // Looks for a file named after each row's first cell in the folders of fPartDirListFromParent. A
  // hit replaces whatever part name the row had; a miss leaves it untouched.
  const TColumnIndex part = PartColumn();
  for (PVirtualNode node = vstPartXref.GetFirst(); node; node = vstPartXref.GetNext(node))
  {
    const std::string key = CellText(node, 0);
    std::string folder, ext = FPartExt;
    // Part files come first, and assemblies are tried only when no part was found in any folder.
    // The test for an empty key stops a search for a bare extension.
    bool found = !key.empty() && FindFileOnPathList(key, FPartExt, fPartDirListFromParent, folder);
    if (!found && !key.empty() && !FAssyExt.empty())
    {
      // Records which extension matched, since the part name is put together from it below.
      ext = FAssyExt;
      found = FindFileOnPathList(key, FAssyExt, fPartDirListFromParent, folder);
    }
    // The pieces are joined without a separator, so folder has to end in one: "C:\Lib\" with
    // "SOT23" and ".prt" gives "C:\Lib\SOT23.prt", or "SOT23.prt" with the box off.
    if (found)
      SetCellText(node, part, (cbIncludePath.Checked() ? folder : std::string()) + key + ext);
  }
  vstPartXref.Invalidate();
}

void TPackageNamePartNumberPartForm::ClearEntryButtonClick(TObject* Sender)
{
  DeleteClick(Sender);
}

void TPackageNamePartNumberPartForm::CopyToClipboardButtonClick(TObject* Sender)
{
  CopyToClipboardClick(Sender);
}

void TPackageNamePartNumberPartForm::btnAutoLoadClick(TObject* Sender)
{
  AutoLoadClick(Sender);
}

void TPackageNamePartNumberPartForm::TakeConfiguration()
{
  PVirtualNode node = vstPartXref.FocusedNode();
  // The text must be taken before the combo is hidden, because hiding empties it. With no focused
  // row the choice is dropped and the combo still goes away.
  if (node)
    SetCellText(node, 2, cbPartNumber.Text());
  SetupConfigCombo(false);
  vstPartXref.Invalidate();
}

// ---- operations nothing here calls

void TPackageNamePartNumberPartForm::LoadFromXrefFile()
{
  if (FileExists(FPartXrefLibFilename))
    fPartDataHolder.LoadPartDataFromCsvFile(FPartXrefLibFilename);
}

void TPackageNamePartNumberPartForm::AssignColumnHeadings()
{
  auto& columns = vstPartXref.Header.Columns;
  // Either all three headings are set or none.
  if (columns.size() < 3)
    return;
  columns[0].Text = FColumn0Heading;
  columns[1].Text = FColumn1Heading;
  columns[2].Text = FColumn2Heading;
}

std::string TPackageNamePartNumberPartForm::LocalRemoveQuotes(const std::string& aText)
{
  return PartDataListUnit::RemoveEnclosingQuotes(aText);
}
