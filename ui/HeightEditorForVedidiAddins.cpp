// The height editor: rows from the board, the tree and its cell editor, the footprint edit, the
// write-back into the PCB, and the height library file.
#include "ui/HeightEditorForVedidiAddins.h"

#include "core/UiHelpers.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "pcbaccess/PrimitiveCreators.h"
#include "platform/host/Application.h"
#include "platform/host/HostUnits.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"
#include "ui/UiNumbers.h"
#include "ui/VirtualTreeViewUtils.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace
{

constexpr const char* cHeightExt = ".hgt";
/// The cells of a row.
constexpr int cDesignatorCell = 0;
constexpr int cFootprintCell = 1;
constexpr int cWorkingCell = 2;
constexpr int cHeightCell = 3;
/// The tree's columns.
constexpr TColumnIndex cHeightColumn = 2;

TFormatSettings WithDecimalPoint()
{
  TFormatSettings settings = FormatSettings;
  settings.DecimalSeparator = '.';
  return settings;
}

std::string Cell(const TDataHolderLine& aRow, int aIndex)
{
  return aRow.GetRecord(aIndex)->Val();
}

std::string DesignatorOf(const std::shared_ptr<IPCB_Component>& aComponent)
{
  const auto name = aComponent->Name();
  return name ? name->GetState_Text() : std::string();
}

std::string CommentOf(const std::shared_ptr<IPCB_Component>& aComponent)
{
  const auto comment = aComponent->Comment();
  return comment ? comment->GetState_Text() : std::string();
}

/// The board's components in board order.
std::vector<std::shared_ptr<IPCB_Component>>
BoardComponents(const std::shared_ptr<IPCB_Board>& aBoard)
{
  TInterfaceList objects;
  GetBoardObjects(aBoard, objects, TObjectSet{eComponentObject}, TV6_LayerSet::AllLayers());
  std::vector<std::shared_ptr<IPCB_Component>> components;
  components.reserve(static_cast<size_t>(objects.Count()));
  for (int i = 0; i < objects.Count(); ++i)
    if (auto component = objects.ItemAs<IPCB_Component>(i))
      components.push_back(component);
  return components;
}

/// A height text read as a number ("" is 0); raises EConvertError for any other text.
double HeightValue(const std::string& aText)
{
  return aText.empty() ? 0.0 : StrToFloat(aText);
}

/// The node's height; false for a text that is no number.
bool NodeHeight(const TGridRowData* aRow, double& aHeight)
{
  aHeight = 0;
  if (!aRow)
    return false;
  if (const auto* number = std::get_if<double>(&aRow->Value[cHeightColumn]))
  {
    aHeight = *number;
    return true;
  }
  return TryStrToFloat(GridValueText(aRow->Value[cHeightColumn]), aHeight);
}

/// The height files's footprint lines sorted by footprint, ignoring case.
void SortFootprintLines(TStringList& aLines)
{
  aLines.CustomSort([](TStringList& aList, int a, int b)
                    { return CompareText(aList.Names(a), aList.Names(b)); });
}

} // namespace

THeightFile ReadHeightFile(const std::string& aFileName)
{
  THeightFile file;
  file.Lines.LoadFromFile(aFileName);
  file.UnitWord = "mils";
  if (file.Lines.Count() > 0)
  {
    // A units line has its "=" after its first character and the name "UNITS".
    const std::string first = file.Lines[0];
    const size_t equals = first.find('=');
    if (equals != std::string::npos && equals > 0 && SameText(first.substr(0, equals), "UNITS"))
    {
      file.UnitWord = first.substr(equals + 1);
      file.Lines.Delete(0);
    }
    else
      file.UnitWord.clear();
  }
  file.Metric = SameText(file.UnitWord, "MM");
  return file;
}

THeightEditor::THeightEditor(TApplicationObject* AOwner)
    : TServerDialog(AOwner), FDecimalPoint(WithDecimalPoint())
{
  Form.Name = "HeightEditor";
  Form.Caption = "Height Editor";
  Form.ClientWidth = 288;
  Form.ClientHeight = 492;
  // The outer size too: the stored place and size are the form's outer ones.
  Form.Width = Form.ClientWidth;
  Form.Height = Form.ClientHeight;
  FDesVsFootPrint.SetSorted(true);
  FDesVsFootPrint.SetDuplicates(dupAccept);

  vtvAutoParts.Header.HeaderClickAutoSort = false; // the header click handler sorts
  vtvAutoParts.TreeOptions.Editable = true;
  vtvAutoParts.TreeOptions.EditOnClick = true;
  vtvAutoParts.TreeOptions.FullRowSelect = true;
  vtvAutoParts.OnGetText = [this](TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column,
                                  TVSTTextType TextType, std::string& CellText)
  { vtvAutoPartsGetText(Sender, Node, Column, TextType, CellText); };
  vtvAutoParts.OnBeforeCellPaint =
      [this](TBaseVirtualTree* Sender, TCellCanvas& Canvas, PVirtualNode Node, TColumnIndex Column)
  { vtvAutoPartsBeforeCellPaint(Sender, Canvas, Node, Column); };
  vtvAutoParts.OnCompareNodes = [this](TBaseVirtualTree* Sender, PVirtualNode Node1,
                                       PVirtualNode Node2, TColumnIndex Column, int& Result)
  { vtvAutoPartsCompareNodes(Sender, Node1, Node2, Column, Result); };
  vtvAutoParts.OnHeaderClick = [this](TBaseVirtualTree* Sender, const TVTHeaderHitInfo& HitInfo)
  { vtvAutoPartsHeaderClick(Sender, HitInfo); };
  vtvAutoParts.OnCreateEditor = [this](TBaseVirtualTree* Sender, PVirtualNode Node,
                                       TColumnIndex Column, std::shared_ptr<IVTEditLink>& EditLink)
  { vtvAutoPartsCreateEditor(Sender, Node, Column, EditLink); };
  vtvAutoParts.OnEdited = [this](TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column)
  { vtvAutoPartsEdited(Sender, Node, Column); };
  Form.AddControl(vtvAutoParts);

  GroupBox1.Caption = "Heights in ASCII file";
  Form.AddControl(GroupBox1);
  btnExport.Caption = "Export";
  btnExport.OnClick = [this](TObject* Sender) { btnExportClick(Sender); };
  btnExport.SetParent(GroupBox1);
  btnImport.Caption = "Import";
  btnImport.OnClick = [this](TObject* Sender) { btnImportClick(Sender); };
  btnImport.SetParent(GroupBox1);

  PartInLib.Caption = "List if not in 3D Library";
  PartInLib.OnClick = [this](TObject* Sender) { PartInLibClick(Sender); };
  Form.AddControl(PartInLib);
  Button2.Caption = "Update pcb";
  Button2.OnClick = [this](TObject* Sender) { Button2Click(Sender); };
  OKBtn.Caption = "OK";
  OKBtn.Default = true;
  OKBtn.ModalResult = mrOk;
  OKBtn.OnClick = [this](TObject* Sender) { OKBtnClick(Sender); };
  CancelBtn.Caption = "Cancel";
  CancelBtn.Cancel = true;
  CancelBtn.ModalResult = mrCancel;
  btnHelp.Caption = "Help";
  btnHelp.OnClick = [this](TObject* Sender) { btnHelpClick(Sender); };
  for (TButton* button : {&Button2, &OKBtn, &CancelBtn, &btnHelp})
    Form.AddButton(*button);
  rgSortBy.Caption = "Sort By";
  rgSortBy.Items.Add("Designator");
  rgSortBy.Items.Add("Footprint");
  rgSortBy.Visible = false;
  rgSortBy.OnClick = [this](TObject* Sender) { rgSortByClick(Sender); };
  Form.AddControl(rgSortBy);
  Form.AddControl(StatusBar1);
  SaveDialog1.DefaultExt = "hgt";
  Form.OnShow = [this](TObject* Sender) { ShowForm(Sender); };
}

THeightEditor::~THeightEditor() = default;

void THeightEditor::Execute()
{
  Form.Caption = Caption.empty() ? Form.Caption : Caption;
  ModalResult = Form.ShowModal();
}

// ---- show

void THeightEditor::ShowForm(TObject*)
{
  if (!FReg)
  {
    // The command always hands its store over; without one the dialog stays empty.
    MessageDlg("Registry not assigned", mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  FBoard = GetCurrentPcbBoard();
  if (!FBoard)
  {
    MessageDlg("Board not assigned", mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  const std::string fileName = FBoard->GetState_FileName();
  FPcbDocumentName = ExtractFileName(fileName);
  FDesignDirectory = ExtractFilePath(fileName);
  FMetricFlag = FBoard->GetState_DisplayUnit() != eImperial;
  BuildRows();
  ReadSettings();
  SetColumns();
  SetBusyCursor(true);
  const TScopeExit idle([] { SetBusyCursor(false); });
  FNodeOfRow.clear(); // new rows: new nodes
  RowsChanged();
  PartInLib.SetChecked(FListIfNotInLib);
}

std::string THeightEditor::HeightText(double aHeight) const
{
  try
  {
    return FormatFloat(FMetricFlag ? "0.0000" : "0.000", aHeight);
  }
  catch (const EConvertError&)
  {
    return "0";
  }
}

void THeightEditor::BuildRows()
{
  fHgtDataHolder.Clear();
  FComponentOfRow = BoardComponents(FBoard);
  FShownHeight.clear();
  FShownHeight.reserve(FComponentOfRow.size());
  for (const auto& component : FComponentOfRow)
  {
    const double units = component->GetState_Height();
    const double height =
        FMetricFlag ? units * cMmPerMil / cHostUnitsPerMil : units / cHostUnitsPerMil;
    auto row = std::make_shared<TDataHolderLine>();
    for (const std::string& value : {DesignatorOf(component), component->GetState_Pattern(),
                                     CommentOf(component), HeightText(height)})
      row->Add(std::make_shared<TDataHolderCell>(value));
    fHgtDataHolder.Add(row);
    FShownHeight.push_back(RowData(fHgtDataHolder.Count() - 1).Value[cHeightColumn]);
  }
}

void THeightEditor::ReadSettings()
{
  FReg->FormSettingsFromReg(Form);
  FListHeightsByDesignator =
      FReg->GetBooleanFromRegistryExt("HeightReviewListHeightsByDesignator", false);
  rgSortBy.SetItemIndex(FReg->GetIntegerFromRegistryExt("SortBtDesignatorKey", 0));
  rgSortBy.SetItemIndex(FListHeightsByDesignator ? 0 : 1);
  FListIfNotInLib =
      FReg->GetBooleanFromRegistryExt("HeightReviewListComponentsNotIn3dLibrary", false);
  fUseFootprintXref = FReg->GetBooleanFromRegistry("UseFootprintXref");
  FootprintVsHeight.Clear();
}

void THeightEditor::WriteSettings()
{
  if (!FReg)
    return;
  FReg->FormSettingsToReg(Form);
  FReg->SetBooleanInRegistry("HeightReviewListHeightsByDesignator", FListHeightsByDesignator);
  FReg->SetBooleanInRegistry("HeightReviewListComponentsNotIn3dLibrary", PartInLib.Checked());
  FReg->SetBooleanInRegistry("UseFootprintXref", false);
  FReg->SetIntegerInRegistry("SortBtDesignatorKey", rgSortBy.ItemIndex());
}

void THeightEditor::SetColumns()
{
  vtvAutoParts.Header.Columns.clear();
  vtvAutoParts.Header.Add("Designator", 80);
  vtvAutoParts.Header.Add("Footprint", 150);
  vtvAutoParts.Header.Add(std::string("Height(") + (FMetricFlag ? "mm" : "mil") + ")", 82);
}

void THeightEditor::RowsChanged()
{
  FRowsOfFootprint.clear();
  FLineOfFootprint.clear();
  FootprintVsHeight.Clear();
  // Filled unsorted and sorted once: inserting each line in order would move the list each time.
  FDesVsFootPrint.SetSorted(false);
  FDesVsFootPrint.Clear();
  for (int i = 0; i < fHgtDataHolder.Count(); ++i)
  {
    const TDataHolderLine& row = *fHgtDataHolder.GetRecord(i);
    const std::string footprint = Cell(row, cFootprintCell);
    const std::string key = UpperCase(footprint);
    FRowsOfFootprint[key].push_back(i);
    if (FLineOfFootprint.try_emplace(key, FootprintVsHeight.Count()).second)
      FootprintVsHeight.Add("");
    FDesVsFootPrint.Add(Cell(row, cDesignatorCell) + "=" + footprint);
  }
  // One footprint line per footprint: the last row of a footprint gives its height.
  for (const auto& entry : FLineOfFootprint)
    SetFootprintLine(entry.first);
  FDesVsFootPrint.SetSorted(true);
  FillTree();
}

void THeightEditor::SetFootprintLine(const std::string& aKey)
{
  const auto rows = FRowsOfFootprint.find(aKey);
  const auto line = FLineOfFootprint.find(aKey);
  if (rows == FRowsOfFootprint.end() || rows->second.empty() || line == FLineOfFootprint.end())
    return;
  const TDataHolderLine& last = *fHgtDataHolder.GetRecord(rows->second.back());
  FootprintVsHeight.Put(line->second, Cell(last, cFootprintCell) + "=" + Cell(last, cHeightCell));
}

TGridRowData THeightEditor::RowData(int aRow) const
{
  const TDataHolderLine& line = *fHgtDataHolder.GetRecord(aRow);
  TGridRowData data;
  data.Kind = {0, 0, 3, 0};
  data.Value[0] = Cell(line, cDesignatorCell);
  data.Value[1] = Cell(line, cFootprintCell);
  double height = 0;
  TryStrToFloat(Cell(line, cHeightCell), height);
  data.Value[cHeightColumn] = StrToFloatDef(HeightText(height), 0.0);
  return data;
}

void THeightEditor::FillTree()
{
  // One node per row. While the rows are the same components the nodes are refilled where they
  // are, so that the focus, the selection and the user's sort stay.
  const bool refill = FNodeOfRow.size() == static_cast<size_t>(fHgtDataHolder.Count()) &&
                      vtvAutoParts.RootNodeCount() == FNodeOfRow.size();
  if (!refill)
  {
    vtvAutoParts.Clear();
    FNodeOfRow.clear();
  }
  for (int i = 0; i < fHgtDataHolder.Count(); ++i)
  {
    if (refill)
      *vtvAutoParts.GetNodeData<TGridRowData>(FNodeOfRow[static_cast<size_t>(i)]) = RowData(i);
    else
      FNodeOfRow.push_back(vtvAutoParts.AddChild(nullptr, RowData(i)));
  }
  vtvAutoParts.Invalidate();
}

// ---- the tree

void THeightEditor::vtvAutoPartsGetText(TBaseVirtualTree* Sender, PVirtualNode Node,
                                        TColumnIndex Column, TVSTTextType, std::string& CellText)
{
  const TGridRowData* row = Sender->GetNodeData<TGridRowData>(Node);
  if (!row || Column < 0 || Column > cHeightColumn)
    return;
  if (Column == cHeightColumn)
  {
    double height = 0;
    CellText =
        NodeHeight(row, height) ? HeightText(height) : GridValueText(row->Value[cHeightColumn]);
    return;
  }
  CellText = GridValueText(row->Value[static_cast<size_t>(Column)]);
}

void THeightEditor::vtvAutoPartsBeforeCellPaint(TBaseVirtualTree* Sender, TCellCanvas& TargetCanvas,
                                                PVirtualNode Node, TColumnIndex)
{
  double height = 0;
  if (NodeHeight(Sender->GetNodeData<TGridRowData>(Node), height) && height == 0)
    TargetCanvas.Brush.Color = clRed;
}

void THeightEditor::vtvAutoPartsCompareNodes(TBaseVirtualTree* Sender, PVirtualNode Node1,
                                             PVirtualNode Node2, TColumnIndex Column, int& Result)
{
  if (Column == cHeightColumn)
  {
    double ha = 0, hb = 0;
    NodeHeight(Sender->GetNodeData<TGridRowData>(Node1), ha);
    NodeHeight(Sender->GetNodeData<TGridRowData>(Node2), hb);
    Result = ha < hb ? -1 : ha > hb ? 1 : 0;
    return;
  }
  Result = CompareText(Sender->Text(Node1, Column), Sender->Text(Node2, Column));
}

void THeightEditor::vtvAutoPartsHeaderClick(TBaseVirtualTree* Sender,
                                            const TVTHeaderHitInfo& HitInfo)
{
  TVTHeader& header = Sender->Header;
  if (header.SortColumn == HitInfo.Column)
    header.SortDirection = header.SortDirection == sdAscending ? sdDescending : sdAscending;
  else
  {
    header.SortColumn = HitInfo.Column;
    header.SortDirection = sdAscending;
  }
  Sender->SortTree(header.SortColumn, header.SortDirection);
  Sender->Invalidate();
}

void THeightEditor::vtvAutoPartsCreateEditor(TBaseVirtualTree* Sender, PVirtualNode Node,
                                             TColumnIndex Column,
                                             std::shared_ptr<IVTEditLink>& EditLink)
{
  if (Column != cHeightColumn)
    return;
  FEditHeightText = Sender->Text(Node, Column);
  EditLink = std::make_shared<TGridEditLink>();
}

void THeightEditor::vtvAutoPartsEdited(TBaseVirtualTree* Sender, PVirtualNode Node,
                                       TColumnIndex Column)
{
  TGridRowData* row = Sender->GetNodeData<TGridRowData>(Node);
  if (!row || Column != cHeightColumn)
    return;
  const std::string edited = GridValueText(row->Value[cHeightColumn]);
  if (edited == FEditHeightText)
    return;
  double height = 0;
  try
  {
    height = HeightValue(edited);
  }
  catch (const EConvertError&)
  {
    // A text that is no number leaves the height as it was.
    row->Value[cHeightColumn] = HeightValue(FEditHeightText);
    throw;
  }
  const std::string text = HeightText(height);
  row->Value[cHeightColumn] = StrToFloat(text);
  FootprintEdit(GridValueText(row->Value[1]), text);
}

void THeightEditor::FootprintEdit(const std::string& aFootprint, const std::string& aHeight)
{
  const std::string key = UpperCase(aFootprint);
  const auto found = FRowsOfFootprint.find(key);
  if (found == FRowsOfFootprint.end() || found->second.empty())
    return;
  // The first row of the footprint, and every later row written exactly as it is; only those
  // rows, their footprint line and their nodes change.
  const std::vector<int>& rows = found->second;
  const std::string footprint = Cell(*fHgtDataHolder.GetRecord(rows.front()), cFootprintCell);
  for (const int index : rows)
  {
    TDataHolderLine& row = *fHgtDataHolder.GetRecord(index);
    if (index != rows.front() && Cell(row, cFootprintCell) != footprint)
      continue;
    row.GetRecord(cHeightCell)->SetVal(aHeight);
    if (static_cast<size_t>(index) < FNodeOfRow.size())
    {
      const PVirtualNode node = FNodeOfRow[static_cast<size_t>(index)];
      *vtvAutoParts.GetNodeData<TGridRowData>(node) = RowData(index);
      vtvAutoParts.InvalidateNode(node);
    }
  }
  SetFootprintLine(key);
}

// ---- the PCB

TCoord THeightEditor::HeightToHostUnits(const std::string& aText) const
{
  const double height = HeightValue(aText);
  return FMetricFlag ? MillimetresToHostUnits(height) : MilsToHostUnits(height);
}

bool THeightEditor::UpdatePcb()
{
  FDocumentChangedFlag = false;
  if (!FBoard)
    return true;
  // Each row is its own component. A row whose node shows another height than when the dialog
  // showed (an edit, an import) has it copied into its working cell; the other rows write
  // nothing, so a height the display unit rounds is never written back rounded. Every height is
  // converted before the board is touched: one that cannot be is named with its designator and no
  // height changes.
  const size_t rowCount = FComponentOfRow.size();
  std::vector<std::optional<TCoord>> heights(rowCount);
  std::vector<TGridValue> texts(rowCount);
  for (size_t i = 0; i < rowCount && i < FNodeOfRow.size(); ++i)
  {
    const TGridRowData* shown = vtvAutoParts.GetNodeData<TGridRowData>(FNodeOfRow[i]);
    if (!shown || shown->Value[cHeightColumn] == FShownHeight[i])
      continue;
    texts[i] = shown->Value[cHeightColumn];
    TDataHolderLine& row = *fHgtDataHolder.GetRecord(static_cast<int>(i));
    row.GetRecord(cWorkingCell)->SetVal(vtvAutoParts.Text(FNodeOfRow[i], cHeightColumn));
    try
    {
      heights[i] = HeightToHostUnits(Cell(row, cWorkingCell));
    }
    catch (const EConvertError& error)
    {
      MessageDlg(Cell(row, cDesignatorCell) + " : " + error.Message(), mtError,
                 TMsgDlgButtons{mbOK}, 0);
      return false;
    }
  }
  BeginProgress("Updating Component Heights", static_cast<int>(rowCount));
  const auto server = PcbServerPreProcess();
  // The bracket closes and the progress ends however the update ends.
  const TScopeExit close(
      [&]
      {
        PcbServerPostProcess(server);
        EndProgress();
      });
  for (size_t i = 0; i < rowCount; ++i)
  {
    const auto& component = FComponentOfRow[i];
    if (heights[i] && *heights[i] != component->GetState_Height())
    {
      SendBeginModify(component);
      component->SetState_Height(*heights[i]);
      SendEndModify(component);
      FDocumentChangedFlag = true;
    }
    // The board now holds what the row shows: a later edit is compared with that, so typing
    // the row back to its first height is written too.
    if (heights[i])
      FShownHeight[i] = texts[i];
    StepProgress();
  }
  return true;
}

void THeightEditor::OKBtnClick(TObject*)
{
  if (!UpdatePcb())
  {
    Form.ModalResult = mrNone; // the dialog stays open for the height to be corrected
    return;
  }
  WriteSettings();
  if (!FDocumentChangedFlag || !FBoard)
    return;
  // A track added and taken away again marks the document as changed.
  TInterfaceList marks;
  marks.Add(AddTrackToBoard(FBoard, 0, 0, cMarkTrackEndInHostUnits, cMarkTrackEndInHostUnits,
                            cMarkTrackWidthInHostUnits, TopLayerV7(), nullptr));
  RemovePrimitivesFromBoard(FBoard, marks);
}

void THeightEditor::Button2Click(TObject*)
{
  UpdatePcb();
}

// ---- the height library file

std::string THeightEditor::UnitsLine() const
{
  return FMetricFlag ? "Units=mm" : "Units=mils";
}

TStringList THeightEditor::FootprintLines() const
{
  TStringList lines;
  lines.Assign(FootprintVsHeight);
  SortFootprintLines(lines);
  return lines;
}

void THeightEditor::WriteHeightFile(const std::string& aFileName, const TStringList& aLines) const
{
  TStringList file;
  file.Add(UnitsLine());
  file.AddStrings(aLines);
  file.SaveToFile(aFileName);
}

bool THeightEditor::AskHeightFile(TOpenDialog& aDialog, const std::string& aTitle)
{
  // "All Files (*.*)|*.*|Height Library(*.HGT)|*.HGT", the second filter chosen.
  SetUpOpenDialog(aDialog, aTitle, ".HGT", "Height Library");
  aDialog.InitialDir = FDesignDirectory;
  aDialog.FileName = FPcbDocumentName + cHeightExt;
  return aDialog.Execute();
}

void THeightEditor::btnExportClick(TObject*)
{
  // The lines come from the rows as they are: the export changes no height.
  const TStringList lines = FootprintLines();
  if (!AskHeightFile(SaveDialog1, "Export Component Heights"))
    return;
  const std::string fileName = SaveDialog1.FileName;
  if (!FileExists(fileName))
  {
    WriteHeightFile(fileName, lines);
    return;
  }
  const int answer = MessageBox("Yes to OverWrite, No to Append, Cancel to do nothing",
                                "Height File Exists", MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDYES)
    WriteHeightFile(fileName, lines);
  if (answer != IDNO)
    return;
  THeightFile file = ReadHeightFile(fileName);
  if (file.Metric != FMetricFlag)
  {
    MessageDlg("Height File units are different to the units in the current PCB "
               "document\n\rHeight File Units are: " +
                   file.UnitWord,
               mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  // Footprints of the file keep their heights; the others are added.
  std::unordered_set<std::string> inFile;
  for (int i = 0; i < file.Lines.Count(); ++i)
    inFile.insert(UpperCase(file.Lines.Names(i)));
  for (int i = 0; i < lines.Count(); ++i)
    if (!inFile.count(UpperCase(lines.Names(i))))
      file.Lines.Add(lines[i]);
  SortFootprintLines(file.Lines);
  WriteHeightFile(fileName, file.Lines);
}

void THeightEditor::btnImportClick(TObject*)
{
  if (!AskHeightFile(OpenDialog1, "Import Component Heights"))
    return;
  const THeightFile file = ReadHeightFile(OpenDialog1.FileName);
  // The file's heights in the board's unit, by footprint (upper-cased); only footprints of the
  // board are taken.
  std::unordered_map<std::string, std::string> imported;
  std::string skipped;
  for (int i = 0; i < file.Lines.Count(); ++i)
  {
    const std::string footprint = file.Lines.Names(i);
    if (!FRowsOfFootprint.count(UpperCase(footprint)))
      continue;
    // A height that is no number, a negative one (the editor's own cell refuses "-"), or none the
    // board can hold, is skipped and named: the footprint keeps its height.
    double height = 0;
    bool good = TryStrToFloat(file.Lines.ValueFromIndex(i), height) && height >= 0;
    if (good && !file.Metric && FMetricFlag)
      height *= cMmPerMil;
    else if (good && file.Metric && !FMetricFlag)
      height /= cMmPerMil;
    try
    {
      if (good)
        static_cast<void>(FMetricFlag ? MillimetresToHostUnits(height) : MilsToHostUnits(height));
    }
    catch (const EConvertError&)
    {
      good = false;
    }
    if (!good)
    {
      skipped += (skipped.empty() ? "" : ", ") + file.Lines[i];
      continue;
    }
    imported[UpperCase(footprint)] = HeightText(height);
  }
  const TScopeExit report(
      [&]
      {
        if (!skipped.empty())
          MessageDlg("Heights not imported : " + skipped, mtError, TMsgDlgButtons{mbOK}, 0);
      });
  if (imported.empty())
    return;
  // Each component keeps its row; the rows of an imported footprint take its height.
  for (const auto& [footprint, height] : imported)
    if (const auto rows = FRowsOfFootprint.find(footprint); rows != FRowsOfFootprint.end())
      for (const int index : rows->second)
        fHgtDataHolder.GetRecord(index)->GetRecord(cHeightCell)->SetVal(height);
  RowsChanged();
}

// ---- the other handlers

void THeightEditor::btnHelpClick(TObject*)
{
  const std::string helpFile =
      IncludeTrailingPathDelimiter(ExtractFilePath(Application().GetExeName())) + FHelpFileName;
  if (!FileExists(helpFile))
  {
    MessageDlg(helpFile + " does not exist", mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  Application().HelpFile = helpFile;
  Application().HelpKeyword(FHelpTopic);
}

void THeightEditor::PartInLibClick(TObject*)
{
  FListIfNotInLib = PartInLib.Checked();
}

void THeightEditor::Cell1Click(TObject*) {}
void THeightEditor::Cell2Click(TObject*) {}
void THeightEditor::StringGrid1SetEditText(TObject*) {}
void THeightEditor::StringGrid2SetEditText(TObject*) {}
void THeightEditor::rgSortByClick(TObject*) {}

bool THeightEditor::IsOK(char aChar)
{
  return aChar == '.' || (aChar >= '0' && aChar <= '9');
}
