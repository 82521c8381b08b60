// The docked PCB library panel: creation with its own settings store, the pages and their
// controls, the bodies list of the current footprint, and the commands its buttons start.
#include "ui/SwPcbLibPanelForm.h"

#include "board3d/PartPlacementList.h"
#include "board3d/Pcb3dData.h"
#include "core/GetRegInfoExt.h"
#include "core/HostDocuments.h"
#include "core/HostProcesses.h"
#include "core/ProductConstants.h"
#include "platform/rtl/SysUtils.h"
#include "ui/PanelCommands.h"

namespace
{

// Runs the library panel's body list and its command buttons. Construction sets the store's key,
// builds the controls and then reads the column widths; the destructor compares the current widths
// with those readings before writing. Buttons pass their work to the shared command table, while
// list events are handled here. LoadBodies copies body types and identifiers into row records,
// which the text, compare and click handlers then read. This value is the width used for a column
// with no stored setting.
constexpr int cDefaultBodyColumnWidth = 100;

} // namespace

TPcbLibToolsPanel::TPcbLibToolsPanel(TApplicationObject* AOwner) : TServerPanelForm(AOwner)
{
  FInChanging = false;
  // The product's key, like the PCB panel's store: a store without a key would read and write its
  // values in the root of the user's hive, beside every other program's keys.
  FReg = std::make_shared<TGetInfoFromRegistry>();
  FReg->SetKey(cSettingsAppKey);
  // The order matters: FormCreate reads from the store, which needs its key by now, and indexes
  // header columns 0 and 1, which BuildControls adds.
  BuildControls();
  FormCreate();
}

TPcbLibToolsPanel::~TPcbLibToolsPanel()
{
  // Runs when the library unloads: a failing store must not stop the other forms being freed.
  try
  {
    // Only a width the user changed is written: a panel never shown leaves the store alone.
    const char* const names[] = {cLibPanelBodyGridCol1Width, cLibPanelBodyGridCol2Width};
    // The tests cover a missing store and a header with fewer than two columns. If both widths
    // were read as 100 and the first is now 140, just the first value is written.
    for (size_t column = 0; FReg && column < 2 && column < vtvBodies.Header.Columns.size();
         ++column)
      if (vtvBodies.Header.Columns[column].Width != FReadColumnWidth[column])
        FReg->SetIntegerInRegistry(names[column], vtvBodies.Header.Columns[column].Width);
  }
  catch (...)
  {
  }
  FReg.reset();
}

// Runs once, from the constructor. Parents are set from the page control inwards, and the handlers
// are bound last.
void TPcbLibToolsPanel::BuildControls()
{
  AddControl(PageControl1);
  AddControl(StatusBar1);
  tsCommands.Caption = "Commands";
  tsCommands.SetPageControl(PageControl1);
  tsAbout.Caption = "About";
  tsAbout.SetPageControl(PageControl1);
  PageControl1.SetActivePageIndex(0);

  gbMisc.Caption = "Misc";
  gbMisc.SetParent(tsCommands);
  btnCheckOutline.SetParent(gbMisc);
  btnViewPart.SetParent(gbMisc);

  gbBodies.Caption = "Bodies";
  gbBodies.SetParent(tsCommands);
  btnBodyToPart.SetParent(gbBodies);
  btnPartToBodies.SetParent(gbBodies);
  btnUpdateBodiesFromPart.Caption = "Update Bodies";
  btnUpdateBodiesFromPart.SetParent(gbBodies);
  vtvBodies.SetParent(gbBodies);
  // Two columns are required, because FormCreate and FormShow index 0 and 1 without checking.
  // Their captions stay empty until the panel is shown.
  vtvBodies.Header.Add("");
  vtvBodies.Header.Add("");
  vtvBodies.Header.HeaderClickAutoSort = true;

  labelServerVersion.SetParent(tsAbout);
  labelServerDate.SetParent(tsAbout);
  btnAbout.Caption = "About";
  btnAbout.SetParent(tsAbout);
  btnHelp.Caption = "Help";
  btnHelp.SetParent(tsAbout);

  // The handlers capture a reference to the table itself, not to this local name, so they stay
  // valid after this method returns, provided the table outlives the buttons.
  TPanelCommandTable& Commands = PanelCommands();
  btnCheckOutline.OnClick = [&Commands](TObject*) { Commands.RunCheckCompOutlineFromPcbLib(); };
  // The argument selects the part command: 0 opens the part, 1 makes a part from bodies, 2 makes
  // bodies from a part and 3 updates existing bodies. The numbers must stay in step with
  // RunPcbLibPartCommand.
  btnViewPart.OnClick = [&Commands](TObject*) { Commands.RunPcbLibPartCommand(0); };
  btnBodyToPart.OnClick = [&Commands](TObject*) { Commands.RunPcbLibPartCommand(1); };
  btnPartToBodies.OnClick = [&Commands](TObject*) { Commands.RunPcbLibPartCommand(2); };
  btnUpdateBodiesFromPart.OnClick = [&Commands](TObject*) { Commands.RunPcbLibPartCommand(3); };
  btnAbout.OnClick = [&Commands](TObject*) { Commands.RunAboutDoRovezav(); };
  btnHelp.OnClick = [&Commands](TObject*) { Commands.RunHelp(); };

  vtvBodies.OnDblClick = [this](TObject*) { LoadBodies(); };
  vtvBodies.OnClick = [this](TObject*) { BodiesClick(); };
  vtvBodies.OnHeaderClick = [this](TBaseVirtualTree*, const TVTHeaderHitInfo&)
  { BodiesHeaderClick(); };
  // The tree calls this for each comparison of a sort, so BodiesHeaderClick depends on it for its
  // order.
  vtvBodies.OnCompareNodes = [this](TBaseVirtualTree*, PVirtualNode Node1, PVirtualNode Node2,
                                    TColumnIndex Column, int& Result)
  { BodiesCompareNodes(Node1, Node2, Column, Result); };
  vtvBodies.OnGetText = [this](TBaseVirtualTree*, PVirtualNode Node, TColumnIndex Column,
                               TVSTTextType, std::string& CellText)
  { BodiesGetText(Node, Column, CellText); };
  OnShow = [this](TObject*) { FormShow(); };
}

void TPcbLibToolsPanel::FormCreate()
{
  Caption = "Sw 2014 Vantori";
  // The readings are kept apart from the live column widths so that the destructor can tell
  // whether the user has moved a divider.
  FReadColumnWidth[0] =
      FReg->GetIntegerFromRegistryExt(cLibPanelBodyGridCol1Width, cDefaultBodyColumnWidth);
  FReadColumnWidth[1] =
      FReg->GetIntegerFromRegistryExt(cLibPanelBodyGridCol2Width, cDefaultBodyColumnWidth);
  vtvBodies.Header.Columns[0].Width = FReadColumnWidth[0];
  vtvBodies.Header.Columns[1].Width = FReadColumnWidth[1];
}

// Runs on each show, so the version and date are fetched again each time, and the captions and
// hints are simply set anew.
void TPcbLibToolsPanel::FormShow()
{
  FVersion = GetServerVersion(cServerModuleName);
  labelServerVersion.Caption = FVersion;
  labelServerDate.Caption = "Date: " + GetServerDate(cServerModuleName);
  vtvBodies.Header.Columns[0].Text = "Body Type";
  vtvBodies.Header.Columns[1].Text = "Identifier";
  btnCheckOutline.Hint = "Check component shapes for gaps";
  btnViewPart.Hint = "Opens part in SolidWorks";
  btnBodyToPart.Hint = "Creates SolidWorks part from Bodies";
  btnPartToBodies.Hint = "Creates Bodies in new component from active SolidWorks part";
  btnUpdateBodiesFromPart.Hint = "Updates existing bodies from part features with the same name";
  vtvBodies.Hint = "Double click to Update";
}

// Reads the bodies into a temporary part object and rebuilds the rows from it. Bound to a
// double-click on the list, so it also serves as the refresh.
void TPcbLibToolsPanel::LoadBodies()
{
  // Both temporary objects are freed however the reading ends.
  const auto Data = std::make_unique<TCommonPcb3DFormAdV8>();
  const auto PartObject = TIdfPartPlacementObject::CreateEmpty<TPartPlacementObject>();
  Data->GetPcbLibComponentBodyData(*PartObject);
  const std::shared_ptr<TListOfOutlines>& Bodies = PartObject->fBodyOutlines;
  // Leaves before Clear, so an empty result keeps the rows already shown.
  if (!Bodies || Bodies->Count() == 0)
    return;
  vtvBodies.Clear();
  for (int Index = 0; Index < Bodies->Count(); ++Index)
  {
    TLibBodyRowData Row;
    Row.fEnabled = true;
    Row.fVisible = true;
    Row.Values[0] = PartObject->GetBodyTypeStrFromListIndex(Index);
    // A missing record still yields a row, with an empty identifier, so row order keeps matching
    // the body index.
    const auto& Body = Bodies->GetRecord(Index);
    Row.Values[1] = Body ? Body->ListName : std::string();
    vtvBodies.AddChild(nullptr, Row);
  }
}

void TPcbLibToolsPanel::BodiesClick()
{
  // The row pointer is null when no row data is found for the focused node, for instance in an
  // empty list, and then no query is run.
  const TLibBodyRowData* Row = vtvBodies.GetNodeData<TLibBodyRowData>(vtvBodies.FocusedNode());
  if (!Row)
    return;
  // Column 1 supplies the identifier: "Body1" gives (ObjectKind = '3D Body') and (id='Body1').
  PcbRunQuery("(ObjectKind = '3D Body') and (id='" + Row->Values[1] + "'" + ")", true, false,
              false);
}

void TPcbLibToolsPanel::BodiesCompareNodes(PVirtualNode Node1, PVirtualNode Node2,
                                           TColumnIndex Column, int& Result) const
{
  // Zero means equal and is set first, so that each early exit leaves a defined result.
  Result = 0;
  const TLibBodyRowData* Row1 = vtvBodies.GetNodeData<TLibBodyRowData>(Node1);
  const TLibBodyRowData* Row2 = vtvBodies.GetNodeData<TLibBodyRowData>(Node2);
  // Values has two entries, so a column outside 0 and 1, such as the tree's "no column" value,
  // must not reach the index below.
  if (!Row1 || !Row2 || Column < 0 || Column > 1)
    return;
  // A negative result puts Node1 first in ascending order: "Cylinder" sorts before "Extrude".
  Result = CompareText(Row1->Values[Column], Row2->Values[Column]);
}

void TPcbLibToolsPanel::BodiesHeaderClick()
{
  // Column and direction come from the header's own state; the order itself comes from
  // BodiesCompareNodes.
  vtvBodies.SortTree(vtvBodies.Header.SortColumn, vtvBodies.Header.SortDirection);
}

void TPcbLibToolsPanel::BodiesGetText(PVirtualNode Node, TColumnIndex Column,
                                      std::string& CellText) const
{
  const TLibBodyRowData* Row = vtvBodies.GetNodeData<TLibBodyRowData>(Node);
  // For a missing row or another column, CellText keeps whatever the caller passed in.
  if (Row && Column >= 0 && Column <= 1)
    CellText = Row->Values[Column];
}

void TPcbLibToolsPanel::ScaleOptionClick(TObject*)
{
  FInChanging = true;
  FInChanging = false;
}

void TPcbLibToolsPanel::ScaleFactorChange(TObject*)
{
  FInChanging = true;
  FInChanging = false;
}

void TPcbLibToolsPanel::CreatePartsFromPcbLibClick(TObject*)
{
  // The table is looked up at the time of the call, unlike the button handlers, which hold a
  // reference to it.
  PanelCommands().RunCreatePartsFromPcbLib();
}
