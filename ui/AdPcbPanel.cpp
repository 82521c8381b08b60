// Base of the docked PCB panel: controls, options, option sets, tree building and node queries.
#include "ui/AdPcbPanel.h"

#include "core/GetRegInfoExt.h"
#include "core/HostDocuments.h"
#include "core/HostProcesses.h"
#include "core/UiHelpers.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/RuleLookup.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Clipboard.h"
#include "ui/PanelTreeViewUtils.h"
#include "ui/SWStringEditLink.h"

#include <algorithm>
#include <vector>

namespace
{

/// One option: its tree caption and its field.
struct TOptionCaption
{
  const char* Caption;
  // A pointer to member, so one table serves both directions: SetOptionOfCaption writes through it
  // and ApplyOptionsToTree reads through it.
  bool TAdPcbPanel::*Field;
};

/// The options that have a caption in the tree.
const TOptionCaption cOptionCaptions[] = {
    {cPcbRootCaption, &TAdPcbPanel::fDoPCB},
    {cBoardOutlineCaption, &TAdPcbPanel::fDoBoardOutline},
    {cCutOutsCaption, &TAdPcbPanel::fDoCutOuts},
    {cHolesCaption, &TAdPcbPanel::fDoAllHoles},
    {cPinHolesCaption, &TAdPcbPanel::fDoAllPadHoles},
    {cMountingHolesCaption, &TAdPcbPanel::fDoAllMtgHoles},
    {cCompMountingHolesCaption, &TAdPcbPanel::fDoAllCompMtgHoles},
    {cViaHolesCaption, &TAdPcbPanel::fDoAllViaHoles},
    {cKeepoutsCaption, &TAdPcbPanel::fDoKeepouts},
    {cHeightRulesCaption, &TAdPcbPanel::fDoHeightRules},
    {cComponentsRootCaption, &TAdPcbPanel::fDoAllComponents},
    {cSilkScreenCaption, &TAdPcbPanel::fDoSilkScreen},
    {cSilkScreenTextCaption, &TAdPcbPanel::fDoSilkScreenText},
    {cPadsCaption, &TAdPcbPanel::fDoPads},
    {cViasCaption, &TAdPcbPanel::fDoVias},
    {cTracesCaption, &TAdPcbPanel::fDoTraces},
    {cPolygonsCaption, &TAdPcbPanel::fDoPolygons},
    {cPlanesCaption, &TAdPcbPanel::fDoPlanes},
};

/// One value of the root of the key and its option.
struct TRootValue
{
  const char* Name;
  // Several stored names differ from the field they hold, such as "DoTracks" for fDoTraces and
  // "DoOverlays" for fDoSilkScreen, so match entries by field and not by name.
  bool TAdPcbPanel::*Field;
};

// SaveRootOptions writes these on each SaveOptionSet, whichever folder is in use, so the root of
// the key mirrors the set saved last.
const TRootValue cRootValues[] = {
    {"DoWholePcb", &TAdPcbPanel::fDoPCB},
    {"DoBoardOutline", &TAdPcbPanel::fDoBoardOutline},
    {"DoCutOuts", &TAdPcbPanel::fDoCutOuts},
    {"DoAllHoles", &TAdPcbPanel::fDoAllHoles},
    {"DoAllPadHoles", &TAdPcbPanel::fDoAllPadHoles},
    {"DoAllComponentMountingHoles", &TAdPcbPanel::fDoAllCompMtgHoles},
    {"DoAllViaHoles", &TAdPcbPanel::fDoAllViaHoles},
    {"DoKeepouts", &TAdPcbPanel::fDoKeepouts},
    {"DoHeightRules", &TAdPcbPanel::fDoHeightRules},
    {"DoAllComponents", &TAdPcbPanel::fDoAllComponents},
    {"DoOverlays", &TAdPcbPanel::fDoSilkScreen},
    {"DoOverlayText", &TAdPcbPanel::fDoSilkScreenText},
    {"DoPads", &TAdPcbPanel::fDoPads},
    {"DoVias", &TAdPcbPanel::fDoVias},
    {"DoTracks", &TAdPcbPanel::fDoTraces},
    {"DoPolygons", &TAdPcbPanel::fDoPolygons},
    {"DoPlanes", &TAdPcbPanel::fDoPlanes},
};

/// The values of a folder: name, option, the reader's default (none: the option is not read).
struct TFolderValue
{
  const char* Name;
  bool TAdPcbPanel::*Field;
  // When false the value is written by WriteFolder but skipped by ReadFolder, and the field keeps
  // what it held or what LoadOptionSet gives it.
  bool Read;
  // Used when Read is true and the folder has no such value; it has no effect on entries that are
  // not read.
  bool Default;
};

// The board outline is written but not read, because LoadOptionSet turns it on for an export in
// any case. Mounting holes have no entry for the same reason. Cut-outs are the one option that
// starts ticked when nothing is stored.
const TFolderValue cExportValues[] = {
    {"DoWholePcb", &TAdPcbPanel::fDoPCB, true, false},
    {"DoBoardOutline", &TAdPcbPanel::fDoBoardOutline, false, false},
    {"DoCutOuts", &TAdPcbPanel::fDoCutOuts, true, true},
    {"DoAllPadHoles", &TAdPcbPanel::fDoAllPadHoles, true, false},
    {"DoAllViaHoles", &TAdPcbPanel::fDoAllViaHoles, true, false},
    {"DoKeepouts", &TAdPcbPanel::fDoKeepouts, true, false},
    {"DoHeightRules", &TAdPcbPanel::fDoHeightRules, true, false},
    {"DoAllComponents", &TAdPcbPanel::fDoAllComponents, true, false},
    {"DoOverlays", &TAdPcbPanel::fDoSilkScreen, true, false},
    {"DoOverlayText", &TAdPcbPanel::fDoSilkScreenText, true, false},
};

// DoWholePcb is written but not read back, so loading this folder leaves fDoPCB as it was.
const TFolderValue cUpdateFromPcbValues[] = {
    {"DoWholePcb", &TAdPcbPanel::fDoPCB, false, false},
    {"DoBoardOutline", &TAdPcbPanel::fDoBoardOutline, true, false},
    {"DoCutOuts", &TAdPcbPanel::fDoCutOuts, true, false},
    {"DoAllPadHoles", &TAdPcbPanel::fDoAllPadHoles, true, false},
    {"DoAllMountingHoles", &TAdPcbPanel::fDoAllMtgHoles, true, false},
    {"DoAllViaHoles", &TAdPcbPanel::fDoAllViaHoles, true, false},
    {"DoKeepouts", &TAdPcbPanel::fDoKeepouts, true, false},
    {"DoHeightRules", &TAdPcbPanel::fDoHeightRules, true, false},
    {"DoAllComponents", &TAdPcbPanel::fDoAllComponents, true, false},
    {"DoOverlays", &TAdPcbPanel::fDoSilkScreen, true, false},
    {"DoOverlayText", &TAdPcbPanel::fDoSilkScreenText, true, false},
};

// This folder has no value for the whole PCB; LoadOptionSet takes that option from the export
// folder instead.
const TFolderValue cUpdateFrom3dValues[] = {
    {"UpdateBoardOutlineFrom3D", &TAdPcbPanel::fDoBoardOutline, true, false},
    {"UpdateCutOutsFrom3D", &TAdPcbPanel::fDoCutOuts, true, false},
    {"UpdateMountingHolesFrom3D", &TAdPcbPanel::fDoAllMtgHoles, true, false},
    {"UpdateKeepoutsFrom3D", &TAdPcbPanel::fDoKeepouts, true, false},
    {"UpdateHeightRulesFrom3D", &TAdPcbPanel::fDoHeightRules, true, false},
    {"UpdateComponentsFrom3D", &TAdPcbPanel::fDoAllComponents, true, false},
};

// The array is passed by reference so that its length N is deduced, and tables of different length
// share one loop.
template <size_t N>
void WriteFolder(TAdPcbPanel& aPanel, const std::string& aFolder, const TFolderValue (&aValues)[N])
{
  for (const TFolderValue& Value : aValues)
    aPanel.fReg->SetBooleanInFolder(aFolder, Value.Name, aPanel.*(Value.Field));
}

// Entries not meant for reading are left alone, so the caller has to settle those fields itself
// after the call.
template <size_t N>
void ReadFolder(TAdPcbPanel& aPanel, const std::string& aFolder, const TFolderValue (&aValues)[N])
{
  for (const TFolderValue& Value : aValues)
    if (Value.Read)
      aPanel.*(Value.Field) = aPanel.fReg->GetBooleanInFolder(aFolder, Value.Name, Value.Default);
}

/// The colour of a node's static text.
constexpr TColor cStaticTextBlue = 0xFF0000;

std::string TrueFalse(bool aValue)
{
  return aValue ? "True" : "False";
}

// Gives null both without a PCB editor and without a current board, so callers have one case to
// test.
std::shared_ptr<IPCB_Board> CurrentBoard()
{
  const std::shared_ptr<IPCB_ServerInterface> Editor = GetPCBEditor();
  return Editor ? Editor->GetCurrentPCBBoard() : nullptr;
}

} // namespace

// The controls must exist before FormCreate, which shows two of them that SetUpControls hides.
// FormCreate also makes fReg, which a derived constructor can then use.
TAdPcbPanel::TAdPcbPanel(TApplicationObject* AOwner) : TServerPanelForm(AOwner)
{
  SetUpControls();
  FormCreate();
}

TAdPcbPanel::~TAdPcbPanel()
{
  // The edit link's list lies in the tree: it goes before the tree does.
  FOutlineEditLink.reset();
}

void TAdPcbPanel::SetUpControls()
{
  Name = "ADPCBPanel";
  Caption = "ADPCBPanel";
  KeyPreview = true;
  Width = 210;
  AddControl(tcViews);
  tcViews.Tabs.Add("PCB");
  tcViews.Tabs.Add("<Assembly>");
  tcViews.SetTabIndex(0);
  VST1.SetParent(tcViews);
  VST1.Header.Add("");
  VST1.Header.Add("");
  VST1.Header.Add("");
  // Columns 1 and 2 stay in the header though hidden, because the tree events below tell columns
  // apart by index.
  VST1.Header.Columns[1].Visible = false;
  VST1.Header.Columns[2].Visible = false;
  VST1.TreeOptions.Editable = true;
  VST1.TreeOptions.EditOnDblClick = true;
  VST1.TreeOptions.MultiSelect = true;
  AddControl(pnlCtrl);
  for (TButton* Button :
       {&btnExport, &btnUpdate, &btnStop, &btnPrefs, &btnInitGrid, &btnTestRegSettings})
    Button->SetParent(pnlCtrl);
  cbTestmode.SetParent(pnlCtrl);
  cbUpdateMode.SetParent(pnlCtrl);
  btnExport.Hint = "To SolidWorks";
  btnUpdate.Hint = "Synchronize";
  btnUpdate.Visible = false;
  btnStop.Hint = "Stop";
  btnStop.Visible = false;
  btnPrefs.Hint = "Preferences";
  btnInitGrid.Caption = "PopulateGrid";
  btnInitGrid.Visible = false;
  btnTestRegSettings.Caption = "List Reg Settings";
  btnTestRegSettings.Visible = false;
  cbTestmode.Caption = "Test Mode";
  cbTestmode.Visible = false;
  cbUpdateMode.Caption = "Update Mode";

  menTopBottom = popLayers.Items.Add("menTopBottom", "Top and Bottom");
  menMultilayer = popLayers.Items.Add("menMultilayer", "Multi-Layer");
  for (TMenuItem* Item : {menTopBottom, menMultilayer})
  {
    // Radio items of one group exclude each other, as do the two modes; LoadOptionSet later sets
    // both marks from fMultiLayer.
    Item->RadioItem = true;
    Item->GroupIndex = 1;
  }
  menTopBottom->Checked = true;
  menCheckforGap = popTreeMenu.Items.Add("menCheckforGap", "Check for Gap Errors");
  menCompare = popTreeMenu.Items.Add("menCompare", "Compare");
  menUpdateFeatMgr = popTreeMenu.Items.Add("menUpdateFeatMgr", "Update Feature Manager");
  menListParts = popTreeMenu.Items.Add("menListParts", "List Parts");
  menListMissing = popTreeMenu.Items.Add("menListMissing", "List Missing Parts");
  menAddVars = popTreeMenu.Items.Add("menAddVars", "Add Variants");
  // Hidden at first; OnGetPopupMenu decides on each right-click which of them suit the node.
  for (TMenuItem* Item :
       {menCheckforGap, menCompare, menUpdateFeatMgr, menListParts, menListMissing, menAddVars})
    Item->Visible = false;
  popTreeMenu.Items.Add("N1", "-");

  // The handlers are called through lambdas on this object, so once construction is over a virtual
  // handler runs in its derived override. Binding them here therefore serves derived panels as
  // well.
  OnShow = [this](TObject* aSender) { FormShow(aSender); };
  OnHide = [this](TObject* aSender) { FormHide(aSender); };
  OnKeyDown = [this](TObject* aSender, uint16_t& aKey, TShiftState aShift)
  { FormKeyDown(aSender, aKey, aShift); };
  tcViews.OnChange = [this](TObject* aSender) { tcViewsChange(aSender); };
  cbUpdateMode.OnClick = [this](TObject* aSender) { cbUpdateModeClick(aSender); };
  cbTestmode.OnClick = [this](TObject* aSender) { cbTestmodeClick(aSender); };
  btnExport.OnClick = [this](TObject* aSender) { btnExportClick(aSender); };
  btnUpdate.OnClick = [this](TObject* aSender) { btnUpdateClick(aSender); };
  btnStop.OnClick = [this](TObject* aSender) { btnStopClick(aSender); };
  btnPrefs.OnClick = [this](TObject* aSender) { btnPrefsClick(aSender); };
  btnInitGrid.OnClick = [this](TObject* aSender) { btnInitGridClick(aSender); };
  btnTestRegSettings.OnClick = [this](TObject* aSender) { btnTestRegSettingsClick(aSender); };
  menTopBottom->OnClick = [this](TObject* aSender) { menTopBottomClick(aSender); };
  menMultilayer->OnClick = [this](TObject* aSender) { menMultilayerClick(aSender); };
  menCheckforGap->OnClick = [this](TObject* aSender) { menCheckforGapClick(aSender); };
  menCompare->OnClick = [this](TObject* aSender) { menCompareClick(aSender); };
  menUpdateFeatMgr->OnClick = [this](TObject* aSender) { menUpdateFeatMgrClick(aSender); };
  menListParts->OnClick = [this](TObject* aSender) { menListPartsClick(aSender); };
  menListMissing->OnClick = [this](TObject* aSender) { menListMissingClick(aSender); };
  menAddVars->OnClick = [this](TObject* aSender) { menAddVarsClick(aSender); };
  BindTreeEvents();
}

void TAdPcbPanel::BindTreeEvents()
{
  VST1.OnGetText = [](TBaseVirtualTree* aSender, PVirtualNode aNode, TColumnIndex aColumn,
                      TVSTTextType aTextType, std::string& aText)
  {
    const TPanelNodeData* Data = PanelNodeData(*aSender, aNode);
    if (!Data)
      return;
    // Columns at or below 0 cover both the main column and a tree asked without a column. The main
    // column has two texts, the caption and the static text beside it, told apart by the text
    // type. Column 1 gets no text.
    if (aColumn <= 0)
      aText = aTextType == ttStatic ? Data->StaticText : Data->Caption;
    else if (aColumn == 2)
      aText = Data->Column2Text;
  };
  VST1.OnNewText =
      [](TBaseVirtualTree* aSender, PVirtualNode aNode, TColumnIndex, const std::string& aText)
  {
    // Stores the typed text in the node's data, where OnEdited reads it back as the new outline
    // layer name.
    if (TPanelNodeData* Data = PanelNodeData(*aSender, aNode))
      Data->Caption = aText;
  };
  VST1.OnGetImageIndex = [](TBaseVirtualTree* aSender, PVirtualNode aNode, TVTImageKind aKind,
                            TColumnIndex aColumn, bool&, int& aImageIndex)
  {
    // Only the normal and selected kinds get the node's image; for state or overlay kinds the
    // index is left as the tree passed it.
    if (aColumn <= 0 && (aKind == ikNormal || aKind == ikSelected))
      if (const TPanelNodeData* Data = PanelNodeData(*aSender, aNode))
        aImageIndex = Data->ImageIndex;
    if (aColumn == 1 && aNode == aSender->FocusedNode())
      aImageIndex = 6;
  };
  VST1.OnPaintText = [](TBaseVirtualTree* aSender, TCellCanvas& aCanvas, PVirtualNode aNode,
                        TColumnIndex aColumn, TVSTTextType aTextType)
  {
    if (aColumn > 0)
      return;
    if (aTextType == ttNormal)
    {
      // Root captions, those at level 0, are bold; deeper captions keep the font they come with.
      if (aSender->GetNodeLevel(aNode) == 0)
        aCanvas.Font.Bold = true;
      return;
    }
    // The headless tree has no hot node: static text is blue, never bold.
    aCanvas.Font.Bold = false;
    // The colour is in the order blue, green, red, so 0xFF0000 is pure blue and not red.
    aCanvas.Font.Color = cStaticTextBlue;
  };
  VST1.OnFocusChanging = [](TBaseVirtualTree*, PVirtualNode, PVirtualNode, TColumnIndex,
                            TColumnIndex aNewColumn, bool& aAllowed)
  { aAllowed = aNewColumn == NoColumn || aNewColumn == 0 || aNewColumn == 2; };
  VST1.OnChecked = [this](TBaseVirtualTree* aSender, PVirtualNode aNode)
  { VST1Checked(aSender, aNode); };
  VST1.OnEditing =
      [this](TBaseVirtualTree* aSender, PVirtualNode aNode, TColumnIndex, bool& aAllowed)
  {
    // Only the outline layer (the first child of "Board Outline"), and only in the PCB view.
    PVirtualNode Parent = aNode ? aNode->Parent : nullptr;
    // A level 2 node with index 0 is the first grandchild of a root, and the caption test limits
    // it to the outline. Editing is refused in the assembly view because the name typed here
    // stands for a layer of the PCB.
    aAllowed = !fAssemblyView && aNode && aSender->GetNodeLevel(aNode) == 2 && aNode->Index == 0 &&
               PanelNodeCaption(*aSender, Parent) == cBoardOutlineCaption;
  };
  VST1.OnCreateEditor =
      [this](TBaseVirtualTree*, PVirtualNode, TColumnIndex, std::shared_ptr<IVTEditLink>& aLink)
  {
    // A new link is made for each edit and also kept in the member, so the destructor can let it
    // go before the tree.
    FOutlineEditLink = std::make_shared<TSWStringEditLink>();
    aLink = FOutlineEditLink;
  };
  VST1.OnEdited = [this](TBaseVirtualTree* aSender, PVirtualNode aNode, TColumnIndex)
  {
    // The new name is taken over by the next GatherPcbData as the outline, and the edited flag
    // lets SaveOptionSet store its layer number. Without the flag the stored number stays
    // untouched.
    fOutlineLayerName = PanelNodeCaption(*aSender, aNode);
    fOutlineLayerEdited = true;
  };
  VST1.OnGetPopupMenu = [this](TBaseVirtualTree* aSender, PVirtualNode aNode, TColumnIndex aColumn,
                               bool&, TPopupMenu*& aMenu)
  {
    // Null means no menu, which is what a click on empty space or beside the main column gets.
    aMenu = nullptr;
    if (aColumn > 0 || !aNode)
      return;
    const std::string Caption = PanelNodeCaption(*aSender, aNode);
    if (Caption == cLayersCaption || Caption == cPcbFeaturesCaption)
    {
      aMenu = &popLayers;
      return;
    }
    aMenu = &popTreeMenu;
    PVirtualNode Parent = aNode->Parent;
    PVirtualNode GrandParent = Parent ? Parent->Parent : nullptr;
    const unsigned Level = aSender->GetNodeLevel(aNode);
    // Copper features sit at different depths in the two modes: directly below the PCB features
    // node at level 2, or below a layer at level 3, where the grandparent is the layers node.
    const bool CopperFeature =
        (Level == 2 && PanelNodeCaption(*aSender, Parent) == cPcbFeaturesCaption) ||
        (Level == 3 && PanelNodeCaption(*aSender, GrandParent) == cLayersCaption);
    const bool Components = Caption == cComponentsRootCaption && Level == 0;
    menCheckforGap->Visible = CopperFeature && !Components;
    for (TMenuItem* Item : {menCompare, menUpdateFeatMgr, menListParts, menListMissing, menAddVars})
      Item->Visible = Components;
  };
  VST1.OnKeyDown = [this](TObject* aSender, uint16_t& aKey, TShiftState aShift)
  { VST1KeyDown(aSender, aKey, aShift); };
  VST1.OnDblClick = [this](TObject*) { RunNodeQuery(VST1.FocusedNode()); };
}

void TAdPcbPanel::FormCreate()
{
  try
  {
    fPanelReady = false;
    fReg = std::make_shared<TGetInfoFromRegistry>();
    // Leaves fDoPCB, fDoBoardOutline, fDoAllLayers and fMultiLayer alone, so the last two are set
    // separately here.
    ResetOptions();
    fDoAllLayers = true;
    fMultiLayer = true;
    fAssemblyView = false;
    btnTestRegSettings.Visible = true;
    cbTestmode.Visible = true;
  }
  catch (const Exception& E)
  {
    ShowMessage("Exception on panel form create : " + E.Message());
  }
}

// ---- options

void TAdPcbPanel::ResetOptions()
{
  // Board-only is the starting point: ReadOptionsFromTree withdraws it only when the Components
  // root is ticked or partly ticked. fDoPCB and fDoBoardOutline are not reset here; a caller that
  // needs them cleared does so itself, as btnUpdateClick does.
  fBoardOnly = true;
  fDoOutlinePads = true;
  fDoCutOuts = false;
  fDoAllComponents = false;
  fDoAllHoles = false;
  fDoAllMtgHoles = false;
  fDoAllCompMtgHoles = false;
  fDoAllPadHoles = false;
  fDoAllViaHoles = false;
  fDoKeepouts = false;
  fDoHeightRules = false;
  fDoPads = false;
  fDoVias = false;
  fDoTraces = false;
  fDoSilkScreen = false;
  fDoSilkScreenText = false;
  fDoPolygons = false;
  fDoPlanes = false;
}

void TAdPcbPanel::SetOptionOfCaption(const std::string& aCaption, bool aValue)
{
  // Captions without an option, such as layer names and designators, match nothing and are
  // ignored, so callers can pass any node's caption.
  for (const TOptionCaption& Option : cOptionCaptions)
    if (aCaption == Option.Caption)
    {
      this->*(Option.Field) = aValue;
      return;
    }
}

void TAdPcbPanel::ReadOptionsFromTree()
{
  ResetOptions();
  // The first pass takes the fully ticked nodes. A caption that occurs on several layers turns its
  // option on if it is ticked on any of them, as each hit can only set it to true.
  for (PVirtualNode Node = VST1.GetFirst(); Node; Node = VST1.GetNext(Node))
  {
    if (VST1.CheckState(Node) != csCheckedNormal)
      continue;
    const std::string Caption = PanelNodeCaption(VST1, Node);
    if (Caption == cComponentsRootCaption)
    {
      fDoAllComponents = true;
      fBoardOnly = false;
    }
    else
      SetOptionOfCaption(Caption, true);
  }
  // The second pass handles the partly ticked roots. With some designators ticked,
  // fDoAllComponents ends false and fBoardOnly false too, so an export makes an assembly without
  // counting all components as chosen.
  for (PVirtualNode Node = VST1.GetFirst(); Node; Node = VST1.GetNext(Node))
  {
    if (VST1.CheckState(Node) != csMixedNormal)
      continue;
    const std::string Caption = PanelNodeCaption(VST1, Node);
    if (Caption == cComponentsRootCaption)
    {
      fDoAllComponents = false;
      fBoardOnly = false;
    }
    else if (Caption == cPcbRootCaption)
      fDoPCB = false;
  }
}

void TAdPcbPanel::ApplyOptionsToTree()
{
  TStringList Captions;
  for (const TOptionCaption& Option : cOptionCaptions)
    if (this->*(Option.Field))
      Captions.Add(Option.Caption);
  // The container nodes have no option of their own in the caption table, so their captions are
  // added by hand.
  if (fDoAllLayers)
  {
    Captions.Add(cPcbFeaturesCaption);
    Captions.Add(cLayersCaption);
  }
  SetTicksFromCaptions(VST1, Captions);
  // For Export the Components root shows what its designators show, and Export reads the root:
  // so what is shown ticked is what is exported. For Update the root holds the choice, and its
  // designators show the same, so that an unticked root is not shown over ticked designators.
  PVirtualNode Components = FindRoot(cComponentsRootCaption);
  if (!cbUpdateMode.Checked())
  {
    // The stored ticks are the ones a build from the menu takes: shown as they are.
    LoadCheckedComponents();
    UntickComponentsNotListed(VST1, Components, fCheckedComponents);
    // Recomputed after the designators have changed, so the root ends ticked, partly ticked or
    // unticked to match them.
    SetTriStateFromChildren(VST1, Components);
  }
  else if (Components && VST1.CheckState(Components) == csUncheckedNormal)
    for (PVirtualNode Node = VST1.GetNext(Components); Node && VST1.GetNodeLevel(Node) > 0;
         Node = VST1.GetNext(Node))
      VST1.SetCheckState(Node, csUncheckedNormal);
}

std::string TAdPcbPanel::OptionSetFolder() const
{
  // The assembly view is tested first, so there the folder does not depend on the update box,
  // which is hidden but keeps its state.
  if (fAssemblyView)
    return cUpdateFrom3dSettings;
  return cbUpdateMode.Checked() ? cUpdateFromPcbSettings : cExportTo3DSettings;
}

void TAdPcbPanel::SaveOptionSet()
{
  const std::string Folder = OptionSetFolder();
  if (Folder == cExportTo3DSettings)
    WriteFolder(*this, Folder, cExportValues);
  else if (Folder == cUpdateFromPcbSettings)
    WriteFolder(*this, Folder, cUpdateFromPcbValues);
  else
    WriteFolder(*this, Folder, cUpdateFrom3dValues);
  // Reads the feature ticks from the tree itself and not from the option fields, so the tree has
  // to be still standing when a set is saved.
  SaveLayerFeatureSet();
  SaveRootOptions();
  fReg->SetBooleanInRegistry(cMultiLayerMode, fMultiLayer);
  // The outline layer the user chose, by its classic number; "Board Shape" or a name that is no
  // enabled mechanical layer is 0.
  TV6_Layer Layer = 0;
  const std::shared_ptr<IPCB_Board> Board = CurrentBoard();
  if (!Board || !FindMechanicalLayerByName(fOutlineLayerName, Board, Layer))
    Layer = 0;
  // Written only after an edit; otherwise saving with a board that lacks the layer would replace
  // the stored number by 0.
  if (fOutlineLayerEdited)
    fReg->SetIntegerInRegistry("OutlineLayer", static_cast<int32_t>(Layer));
  fOutlineLayerEdited = false;
  fReg->SetBooleanInRegistry("DoAllHoles", fDoAllHoles);
  fReg->SetBooleanInRegistry("DoAllComponentMountingHoles", fDoAllCompMtgHoles);
}

void TAdPcbPanel::LoadOptionSet()
{
  const std::string Folder = OptionSetFolder();
  if (Folder == cExportTo3DSettings)
  {
    ReadFolder(*this, Folder, cExportValues);
    // An export has the outline and the mounting holes on whatever is stored, which is why the
    // export table does not read them.
    fDoBoardOutline = true;
    fDoAllMtgHoles = true;
    // The whole-PCB option implies these parts. Pad holes and via holes are not implied and keep
    // their own stored values.
    if (fDoPCB)
      fDoCutOuts = fDoKeepouts = fDoHeightRules = fDoSilkScreen = fDoSilkScreenText = true;
  }
  else if (Folder == cUpdateFromPcbSettings)
  {
    ReadFolder(*this, Folder, cUpdateFromPcbValues);
    fBoardOnly = fReg->GetBooleanInFolder(Folder, "DoBoardOnly", true);
  }
  else
  {
    ReadFolder(*this, Folder, cUpdateFrom3dValues);
    // Read from the export folder, because the table for the assembly view holds no such value.
    fDoPCB = fReg->GetBooleanInFolder(cExportTo3DSettings, "DoWholePcb", false);
    if (fDoPCB)
      fDoCutOuts = fDoAllMtgHoles = fDoKeepouts = fDoHeightRules = fDoSilkScreen =
          fDoSilkScreenText = true;
  }
  LoadLayerFeatureSet();
  // The marks come after LoadLayerFeatureSet, because that call reads fMultiLayer anew from the
  // settings.
  menMultilayer->Checked = fMultiLayer;
  menTopBottom->Checked = !fMultiLayer;
}

void TAdPcbPanel::SaveLayerFeatureSet()
{
  // The model's view has no copper features: its Update must not wipe the PCB view's set.
  if (fAssemblyView)
    return;
  const std::string Folder = cbUpdateMode.Checked() ? cUpdateFromPcbSettings : cExportTo3DSettings;
  TStringList Lines;
  std::string Name;
  if (fMultiLayer)
  {
    Name = cPcbFeaturesMlMode;
    // Without a layers node, as when the board yields no layer list, Lines stays empty and the set
    // is stored with each feature off.
    if (PVirtualNode Layers = FindNode(cLayersCaption))
      GetAllLayerFeatureSettings(VST1, Layers, false, Lines);
    if (Lines.IsEmpty())
      Lines.SetCommaText("Planes=0,Pads=0,Vias=0,Traces=0,Polygons=0");
  }
  else
  {
    Name = cPcbFeaturesTopAndBottomMode;
    if (PVirtualNode Features = FindNode(cPcbFeaturesCaption))
      GetTopBottomFeatureSettings(VST1, Features, false, Lines);
    // This mode has no Planes entry, unlike the multi-layer default above.
    if (Lines.IsEmpty())
      Lines.SetCommaText("Pads=0,Vias=0,Traces=0,Polygons=0");
  }
  // Each mode has its own value name, so saving one mode leaves the other mode's features as they
  // were stored.
  fReg->SetStringInFolder(Folder, Name, Lines.CommaText());
}

void TAdPcbPanel::ReadFeatureSet(const std::string& aText)
{
  TStringList Lines;
  Lines.SetCommaText(aText);
  // The last line of a name wins.
  for (int I = 0; I < Lines.Count(); ++I)
  {
    const std::string Name = Lines.Names(I);
    // Any value other than "1" counts as off. An option whose name is absent from the text keeps
    // the value it had before the call.
    const bool On = Lines.ValueFromIndex(I) == "1";
    if (Name == cPadsCaption)
      fDoPads = On;
    else if (Name == cViasCaption)
      fDoVias = On;
    else if (Name == cTracesCaption)
      fDoTraces = On;
    else if (Name == cPolygonsCaption)
      fDoPolygons = On;
    else if (Name == cPlanesCaption && fMultiLayer)
      fDoPlanes = On;
  }
}

void TAdPcbPanel::LoadLayerFeatureSet()
{
  // Must be read before the feature text, since it selects which of the two stored sets is used.
  // With nothing stored the mode is top and bottom, which overrides the true set in FormCreate.
  fMultiLayer = fReg->GetBooleanFromRegistryExt(cMultiLayerMode, false);
  const std::string Folder = cbUpdateMode.Checked() ? cUpdateFromPcbSettings : cExportTo3DSettings;
  ReadFeatureSet(fReg->GetStringInFolder(
      Folder, fMultiLayer ? cPcbFeaturesMlMode : cPcbFeaturesTopAndBottomMode, ""));
}

void TAdPcbPanel::SaveRootOptions()
{
  for (const TRootValue& Value : cRootValues)
    fReg->SetBooleanInRegistry(Value.Name, this->*(Value.Field));
}

PVirtualNode TAdPcbPanel::FindRoot(const std::string& aCaption)
{
  // Looks at the top level only, so a deeper node with the same caption is not taken for the root.
  // Gives null when the branch was not built, as with an empty component list.
  for (PVirtualNode Node = VST1.GetFirstChild(VST1.RootNode()); Node;
       Node = VST1.GetNextSibling(Node))
    if (PanelNodeCaption(VST1, Node) == aCaption)
      return Node;
  return nullptr;
}

PVirtualNode TAdPcbPanel::FindNode(const std::string& aCaption)
{
  // Searches all levels in tree order and returns the first match, so it suits captions that occur
  // once, such as the layers node.
  for (PVirtualNode Node = VST1.GetFirst(); Node; Node = VST1.GetNext(Node))
    if (PanelNodeCaption(VST1, Node) == aCaption)
      return Node;
  return nullptr;
}

void TAdPcbPanel::SaveCheckedComponents()
{
  PVirtualNode Components = FindRoot(cComponentsRootCaption);
  // With no Components branch there is nothing to read, and the stored ticks are kept instead of
  // being wiped.
  if (!Components)
    return;
  // Identities are stored only when at least one designator is unticked. With all of them ticked
  // both stored values are emptied, so no list has to be kept for the full selection.
  if (HasUncheckedDesignator(VST1, Components))
  {
    // By identity: two components of one designator are ticked each on its own.
    fCheckedComponents.Clear();
    GetCheckedComponentKeys(VST1, Components, fCheckedComponents);
    fReg->SetStringInRegistry(cCheckedComponentsOnPanel, fCheckedComponents.CommaText());
    return;
  }
  fReg->SetStringInRegistry(cCheckedComponentsOnPanel, "");
  fReg->SetStringInRegistry(cMixedStateComponentNodes, "");
}

void TAdPcbPanel::LoadCheckedComponents()
{
  fCheckedComponents.SetCommaText(fReg->GetStringFromRegistryExt(cCheckedComponentsOnPanel, ""));
}

void TAdPcbPanel::SaveCheckedNodes()
{
  TStringList Indexes;
  GetCheckedNodeIndexes(VST1, Indexes);
  std::string Text = fDesignName + "=";
  // Gives the design name, an equals sign and the indexes parted by semicolons: for "Test Design"
  // with nodes 0, 2 and 5 ticked the text is "Test Design=0;2;5".
  for (int I = 0; I < Indexes.Count(); ++I)
    Text += (I ? ";" : "") + Indexes[I];
  fReg->SetStringInRegistry(cCheckedNodes, Text);
  ReadOptionsFromTree();
}

void TAdPcbPanel::CollectFeatureNodeSettings()
{
  // Cleared first, so that with no feature ticked the list is empty and an update marks no copper
  // feature.
  fPcbFeaturesNodeSettings.Clear();
  for (PVirtualNode Node = VST1.GetFirst(); Node; Node = VST1.GetNext(Node))
  {
    if (!IsNodeTicked(VST1, Node))
      continue;
    PVirtualNode Parent = Node->Parent;
    PVirtualNode GrandParent = Parent ? Parent->Parent : nullptr;
    if (fMultiLayer && GrandParent && PanelNodeCaption(VST1, GrandParent) == cLayersCaption)
    {
      // One ticked feature is enough to find the layers node; the helper then gathers from the
      // whole branch, so the walk ends here. ApplyLayerFeatureSettings later reads these lines as
      // layer=feature.
      GetAllLayerFeatureSettings(VST1, GrandParent, true, fPcbFeaturesNodeSettings);
      return;
    }
    if (!fMultiLayer && PanelNodeCaption(VST1, Parent) == cPcbFeaturesCaption)
    {
      // Collected for all features at once and read later as feature=state by
      // ApplyTopBottomFeatureSettings, which takes only those set to "1".
      GetTopBottomFeatureSettings(VST1, Parent, false, fPcbFeaturesNodeSettings);
      return;
    }
  }
}

// ---- the tree

void TAdPcbPanel::FillLayersNode(bool aMultiLayer)
{
  // Works on the focused node, not on one found by caption, because the same node carries a
  // different caption in each mode. AddTreeNodes therefore focuses the new node before calling the
  // menu handlers.
  PVirtualNode Node = VST1.FocusedNode();
  TPanelNodeData* Data = PanelNodeData(VST1, Node);
  if (!Data)
    return;
  // The old children go first, since one mode lists layers below the node and the other lists
  // features directly.
  VST1.DeleteChildren(Node);
  if (aMultiLayer)
  {
    Data->Caption = cLayersCaption;
    AddListChildNodes(Data, Node, fLayerList, cbUpdateMode.Checked(), VST1);
  }
  else
  {
    Data->Caption = cPcbFeaturesCaption;
    AddLayerFeatureNodes(Data, Node, VST1, cbUpdateMode.Checked(), false);
  }
}

void TAdPcbPanel::AddTreeNodes(bool aApplyOptions)
{
  PVirtualNode Pcb = AddPanelTreeNode(0, pkPcbRoot, nullptr, VST1, nullptr);
  AddPanelTreeNode(1, pkBoardOutline, Pcb, VST1, &fBoardList);
  // Updating the model, cut-outs, holes, keep-outs and height rules are offered also when the PCB
  // has none left: their update takes away the features the model still has.
  const bool Updating = cbUpdateMode.Checked() && !fAssemblyView;
  if (!fCutOutList.IsEmpty() || Updating)
    AddPanelTreeNode(1, pkCutOuts, Pcb, VST1, &fCutOutList);
  if (!fHoleList.IsEmpty() || Updating)
    AddPanelTreeNode(1, pkHoles, Pcb, VST1, &fHoleList, Updating);
  if (!fKeepoutList.IsEmpty() || Updating)
    AddPanelTreeNode(1, pkKeepouts, Pcb, VST1, &fKeepoutList);
  if (!fRulesList.IsEmpty() || Updating)
    AddPanelTreeNode(1, pkHeightRules, Pcb, VST1, &fRulesList);
  if (fAssemblyView)
    VST1.SetExpanded(Pcb, true);
  else
  {
    if (!fLayerList.IsEmpty())
    {
      PVirtualNode Layers = AddPanelTreeNode(1, pkLayers, Pcb, VST1, nullptr);
      // The menu handlers fill whichever node has the focus, so the new node must have it during
      // the call; afterwards the focus goes to the PCB root.
      VST1.SetFocusedNode(Layers);
      if (fMultiLayer)
        menMultilayerClick(this);
      else
        menTopBottomClick(this);
      VST1.SetFocusedNode(Pcb);
    }
    AddPanelTreeNode(1, pkSilkScreen, Pcb, VST1, nullptr);
    AddPanelTreeNode(1, pkSilkScreenText, Pcb, VST1, nullptr);
  }
  // One line per component: a board with a single component has the node too.
  if (!fComponentList.IsEmpty())
    AddPanelTreeNode(0, pkComponentsRoot, nullptr, VST1, &fComponentList);
  // Ticks are set last, when all the nodes exist. RebuildTreeUnticked passes false and leaves the
  // nodes as they were created.
  if (aApplyOptions)
    ApplyOptionsToTree();
}

void TAdPcbPanel::BuildTree()
{
  VST1.Clear();
  fPanelReady = false;
  // Options are loaded before the nodes are added, because AddTreeNodes shapes the layers branch
  // by fMultiLayer and ApplyOptionsToTree ticks by the option fields.
  LoadOptionSet();
  AddTreeNodes(true);
}

void TAdPcbPanel::RebuildTreeUnticked()
{
  VST1.Clear();
  LoadOptionSet();
  LoadLayerFeatureSet();
  AddTreeNodes(false);
}

void TAdPcbPanel::ClearTreeLists()
{
  // Only the seven lists are emptied; the design name and the chosen outline layer name survive.
  for (TStringList* List : {&fBoardList, &fComponentList, &fCutOutList, &fHoleList, &fRulesList,
                            &fKeepoutList, &fLayerList})
    List->Clear();
}

void TAdPcbPanel::UpdateButtons()
{
  btnExport.Visible = !cbUpdateMode.Checked();
  btnUpdate.Visible = cbUpdateMode.Checked();
}

std::string TAdPcbPanel::NodeQuery(PVirtualNode aNode)
{
  // An empty result means no query, and RunNodeQuery then does nothing. That holds for the whole
  // assembly view, whose nodes come from the model and not from the board.
  if (fAssemblyView || !aNode)
    return "";
  const unsigned Level = VST1.GetNodeLevel(aNode);
  const std::string Caption = PanelNodeCaption(VST1, aNode);
  // The parents are taken only as deep as the level allows, so that the tree's hidden root is not
  // treated as a captioned node.
  PVirtualNode Parent = Level > 0 ? aNode->Parent : nullptr;
  PVirtualNode GrandParent = Level > 1 ? Parent->Parent : nullptr;
  const std::string ParentCaption = PanelNodeCaption(VST1, Parent);
  const std::string GrandParentCaption = PanelNodeCaption(VST1, GrandParent);
  // The root the node lies below.
  PVirtualNode Root = aNode;
  while (VST1.GetNodeLevel(Root) > 0)
    Root = Root->Parent;
  const bool BelowPcb = PanelNodeCaption(VST1, Root) == cPcbRootCaption;
  const bool BelowComponents = PanelNodeCaption(VST1, Root) == cComponentsRootCaption;

  if (Level == 0)
    return Caption == cComponentsRootCaption ? "IsComponent" : "";
  // Below Components the first level holds footprints and the second designators: "capfp1" gives
  // HASFOOTPRINT('capfp1'), and "C1" below it gives INCOMPONENT('C1').
  if (BelowComponents)
  {
    if (Level == 1)
      return "HASFOOTPRINT('" + Caption + "'" + ")";
    if (Level == 2)
      return "INCOMPONENT('" + Caption + "'" + ")";
    return "";
  }
  if (!BelowPcb)
    return "";
  if (Level == 1)
  {
    if (Caption == cKeepoutsCaption)
      return "IsKeepout";
    if (Caption == cHolesCaption)
      return "IsPad or IsVia";
    const std::string Overlays = " and OnLayer('Top Overlay') or OnLayer('Bottom Overlay')";
    if (Caption == cSilkScreenCaption)
      return "Not IsText" + Overlays;
    if (Caption == cSilkScreenTextCaption)
      return "IsText" + Overlays;
    return "";
  }
  if (Level == 2)
  {
    if (ParentCaption == cKeepoutsCaption && Caption == "Top")
      return "IsKeepout and OnLayer('Top Layer')";
    if (ParentCaption == cKeepoutsCaption && Caption == "Bottom")
      return "IsKeepout and OnLayer('Bottom Layer')";
    if (ParentCaption == cCutOutsCaption)
      return "IsBoardCutoutRegion";
    if (ParentCaption == cHolesCaption && Caption == cPinHolesCaption)
      return "IsPad  and (HoleDiameter > 0)";
    if (ParentCaption == cHolesCaption && Caption == cViaHolesCaption)
      return "IsVia ";
    // Applies to the top and bottom mode, where features are at level 2. In multi-layer mode level
    // 2 holds the layers, which match no branch here and give no query.
    if (ParentCaption == cPcbFeaturesCaption)
    {
      const std::pair<const char*, const char*> Features[] = {{cPadsCaption, "IsPad"},
                                                              {cViasCaption, "IsVia"},
                                                              {cTracesCaption, "IsTrack"},
                                                              {cPolygonsCaption, "IsPolygon"},
                                                              {cPlanesCaption, "IsInternalPlane"}};
      for (const auto& [Feature, Query] : Features)
        if (Caption == Feature)
          return Query;
    }
    return "";
  }
  if (Level == 3)
  {
    // Plated and non-plated nodes share their captions across the hole groups, so the parent's
    // caption decides whether they get a query.
    const bool Plated = Caption == cPlatedCaption;
    if (Plated || Caption == cNonPlatedCaption)
    {
      if (ParentCaption == cPinHolesCaption)
        return Plated ? "IsPad and PadIsPlated and (HoleDiameter > 0)"
                      : "IsPad and not PadIsPlated and (HoleDiameter > 0)";
      if (ParentCaption == cMountingHolesCaption || ParentCaption == cCompMountingHolesCaption)
        return Plated ? "IsPad and PadIsPlated and (HoleDiameter > 0) "
                      : "IsPad and not PadIsPlated and (HoleDiameter > 0)";
      return "";
    }
    if (GrandParentCaption == cHeightRulesCaption)
    {
      // The node's caption is the rule's name. The rule is looked up on the current board at the
      // time of the call, so one deleted since the tree was built gives no query.
      std::shared_ptr<IPCB_Rule> Rule;
      FindHeightRuleByName(CurrentBoard(), Caption, Rule);
      if (!Rule)
        return "";
      const std::string Scope = Rule->GetState_Scope1Expression();
      // The upper-case copy serves only to find the function name; the argument is taken from the
      // original text, so the room name keeps its spelling.
      const std::string Upper = UpperCase(Scope);
      std::string Room;
      if (Upper.find(cScopeWithinRoom) != std::string::npos)
        GetScopeFunctionArgument(Scope, cScopeWithinRoom, Room);
      else if (Upper.find(cScopeTouchesRoom) != std::string::npos)
        GetScopeFunctionArgument(Scope, cScopeTouchesRoom, Room);
      return "IsRoom and ( Name=" + Room + ")";
    }
  }
  return "";
}

void TAdPcbPanel::RunNodeQuery(PVirtualNode aNode)
{
  const std::string Query = NodeQuery(aNode);
  if (!Query.empty())
    PcbRunQuery(Query, true, false, false);
}

void TAdPcbPanel::LoadTestDesign()
{
  fDesignName = "Test Design";
  // Clears all seven lists, so no line of a real board mixes with the sample. The component lines
  // pair a designator with its footprint, and the four parts share two footprints.
  ClearTreeLists();
  fBoardList.Add("Board Shape");
  for (const char* Line : {"Cutout1", "Cutout2", "Cutout3"})
    fCutOutList.Add(Line);
  for (const char* Line :
       {"Hole1:0=0", "Hole2:0=1", "Hole4:0=2", "Hole5:1=0", "Hole7:1=2", "Hole8:1=3"})
    fHoleList.Add(Line);
  for (const char* Line : {"Keepout1=Top", "Keepout2=Top", "Keepout3=Bottom"})
    fKeepoutList.Add(Line);
  for (const char* Line : {"HeightRule1=Top", "HeightRule2=Bottom", "HeightRule3=Bottom"})
    fRulesList.Add(Line);
  for (const char* Line : {"Layer1=False", "Layer2=False", "Layer3=False"})
    fLayerList.Add(Line);
  for (const char* Line : {"C1=capfp1", "C2=capfp1", "R1=resfp1", "R2=resfp1"})
    fComponentList.Add(Line);
}

void TAdPcbPanel::LoadSwTestDesign()
{
  fDesignName = "Test SW Design";
  // No layer lines are added, which matches the assembly view, where AddTreeNodes builds no layers
  // branch.
  ClearTreeLists();
  fBoardList.Add("SW Board Outline");
  for (const char* Line : {"SWCutout1", "SWCutout2", "SWCutout3"})
    fCutOutList.Add(Line);
  for (const char* Line : {"SwHole1:0=2", "SwHole2:1=2"})
    fHoleList.Add(Line);
  for (const char* Line : {"SWKeepout1=Top", "SWKeepout2=Top", "SWKeepout3=Bottom"})
    fKeepoutList.Add(Line);
  for (const char* Line : {"SWHeightRule1=Top", "SWHeightRule2=Bottom", "SWHeightRule3=Bottom"})
    fRulesList.Add(Line);
  for (const char* Line : {"C1=capfp1", "C2=capfp1", "R1=resfp1", "R2=resfp1"})
    fComponentList.Add(Line);
}

// ---- handlers

void TAdPcbPanel::FormShow(TObject* /*aSender*/)
{
  try
  {
    if (IsFocusedDocumentPcb())
      UpdateButtons();
  }
  catch (const Exception& E)
  {
    ShowMessage("Exception on panel show : " + E.Message());
  }
}

void TAdPcbPanel::FormHide(TObject* /*aSender*/)
{
  // Saves the option fields without calling ReadOptionsFromTree first, so it relies on VST1Checked
  // having kept them current while the user ticked.
  SaveOptionSet();
}

void TAdPcbPanel::FormKeyDown(TObject* /*aSender*/, uint16_t& /*aKey*/, TShiftState /*aShift*/) {}

void TAdPcbPanel::tcViewsChange(TObject* /*aSender*/)
{
  // Set before anything else, since the buttons depend on it here and a derived handler chooses
  // its data source by it afterwards.
  fAssemblyView = tcViews.TabIndex() == 1;
  if (fAssemblyView)
  {
    btnExport.Visible = false;
    cbUpdateMode.Visible = false;
    btnUpdate.Visible = true;
    return;
  }
  btnExport.Enabled = true;
  cbUpdateMode.Visible = true;
  UpdateButtons();
}

void TAdPcbPanel::cbUpdateModeClick(TObject* /*aSender*/)
{
  UpdateButtons();
  // The box has already changed when this runs, so OptionSetFolder names the new mode's folder and
  // BuildTree loads that set. Saving at this point would write the old mode's ticks into the new
  // mode's folder.
  BuildTree();
}

void TAdPcbPanel::cbTestmodeClick(TObject* /*aSender*/)
{
  SaveCheckedNodes();
}

void TAdPcbPanel::btnExportClick(TObject* /*aSender*/)
{
  // The order matters: the fields must be filled from the tree before SaveOptionSet writes them,
  // and a derived handler starts its run with all four results.
  ReadOptionsFromTree();
  SaveOptionSet();
  SaveCheckedComponents();
  CollectFeatureNodeSettings();
}

void TAdPcbPanel::btnUpdateClick(TObject* /*aSender*/)
{
  // ReadOptionsFromTree resets most of these itself, but not fDoPCB and fDoBoardOutline; without
  // this loop those two would stay on after being unticked.
  for (bool* Option :
       {&fDoPCB, &fDoBoardOutline, &fDoCutOuts, &fDoAllPadHoles, &fDoAllViaHoles, &fDoAllMtgHoles,
        &fDoKeepouts, &fDoHeightRules, &fDoAllComponents, &fDoPads, &fDoVias, &fDoTraces,
        &fDoPolygons, &fDoPlanes, &fDoSilkScreen, &fDoSilkScreenText})
    *Option = false;
  ReadOptionsFromTree();
  SaveOptionSet();
  // Unlike an export, an update does not store the component ticks, so the selection saved for
  // exports stays as it was.
  CollectFeatureNodeSettings();
}

// These do nothing in the base; they exist so that SetUpControls can bind them, and a derived
// panel supplies the action.
void TAdPcbPanel::btnStopClick(TObject* /*aSender*/) {}
void TAdPcbPanel::btnPrefsClick(TObject* /*aSender*/) {}
void TAdPcbPanel::menCheckforGapClick(TObject* /*aSender*/) {}
void TAdPcbPanel::menCompareClick(TObject* /*aSender*/) {}
void TAdPcbPanel::menUpdateFeatMgrClick(TObject* /*aSender*/) {}
void TAdPcbPanel::menListPartsClick(TObject* /*aSender*/) {}
void TAdPcbPanel::menListMissingClick(TObject* /*aSender*/) {}
void TAdPcbPanel::menAddVarsClick(TObject* /*aSender*/) {}

void TAdPcbPanel::btnInitGridClick(TObject* aSender)
{
  // A virtual call, so in a derived panel it also does the gathering and rebuilding of that
  // panel's own show handler.
  FormShow(aSender);
}

void TAdPcbPanel::menTopBottomClick(TObject* /*aSender*/)
{
  // Needs the layers or PCB features node to be focused, as it is when AddTreeNodes calls. The
  // mode flag changes even if no node could be filled, so the next build follows it.
  FillLayersNode(false);
  menTopBottom->Checked = true;
  menMultilayer->Checked = false;
  fMultiLayer = false;
}

void TAdPcbPanel::menMultilayerClick(TObject* /*aSender*/)
{
  // Counterpart of menTopBottomClick: the focused node gets one child per line of fLayerList in
  // place of the plain feature nodes.
  FillLayersNode(true);
  menMultilayer->Checked = true;
  menTopBottom->Checked = false;
  fMultiLayer = true;
}

void TAdPcbPanel::VST1Checked(TBaseVirtualTree* aSender, PVirtualNode aNode)
{
  if (!aNode)
    return;
  const std::string Caption = PanelNodeCaption(*aSender, aNode);
  const TCheckState State = aSender->CheckState(aNode);
  const bool Ticked = State == csCheckedNormal;
  if (aSender->CheckType(aNode) == ctTriStateCheckBox && Caption == cComponentsRootCaption)
  {
    fDoAllComponents = Ticked;
    // Board-only holds just for a fully unticked root. A partly ticked one gives false for both
    // flags, the same result ReadOptionsFromTree reaches.
    fBoardOnly = !Ticked && State != csMixedNormal;
    return;
  }
  // Only plain check boxes reach the caption table. The outline is left out, so its tick does not
  // change fDoBoardOutline until ReadOptionsFromTree runs.
  if (aSender->CheckType(aNode) == ctCheckBox && Caption != cBoardOutlineCaption)
    SetOptionOfCaption(Caption, Ticked);
}

void TAdPcbPanel::VST1KeyDown(TObject* /*aSender*/, uint16_t& aKey, TShiftState aShift)
{
  // While a caption is being edited the keys belong to the editor; otherwise Delete would remove
  // the node instead of a character.
  if (VST1.IsEditing())
    return;
  if (aShift.Contains(ssCtrl) && (aKey == 'C' || aKey == 'X'))
  {
    // The selected nodes' captions, one a line.
    TStringList Lines;
    for (PVirtualNode Node = VST1.GetFirstSelected(); Node; Node = VST1.GetNextSelected(Node))
      Lines.Add(PanelNodeCaption(VST1, Node));
    Clipboard().SetAsText(Lines.Text());
    if (aKey == 'X')
    {
      // Cut: the copied nodes go as Delete takes a node (a node below another one cut goes with
      // it).
      std::vector<PVirtualNode> Cut;
      // The selection is collected in full before anything is deleted, since deleting a node
      // during the walk would leave the walk standing on a node that is gone.
      for (PVirtualNode Node = VST1.GetFirstSelected(); Node; Node = VST1.GetNextSelected(Node))
        Cut.push_back(Node);
      const auto Below = [&Cut](PVirtualNode aNode)
      {
        for (PVirtualNode Up = aNode->Parent; Up; Up = Up->Parent)
          if (std::find(Cut.begin(), Cut.end(), Up) != Cut.end())
            return true;
        return false;
      };
      // Deleting a node takes its children with it, so a cut node below another one must leave the
      // list first or its pointer would be used after it is freed.
      std::erase_if(Cut, Below);
      for (PVirtualNode Node : Cut)
        VST1.DeleteNode(Node);
    }
    // A key set to 0 counts as handled, so the tree does not act on it again.
    aKey = 0;
    return;
  }
  PVirtualNode Focused = VST1.FocusedNode();
  if (aKey == VK_INSERT && Focused)
  {
    const TPanelNodeData* Data = PanelNodeData(VST1, Focused);
    // The new child takes over the image of the node it is added to and starts with an empty
    // caption.
    AddPanelChildNode(Data, Focused, Data ? Data->ImageIndex : 0, false, VST1, "");
    aKey = 0;
  }
  else if (aKey == VK_DELETE && Focused)
  {
    VST1.DeleteNode(Focused);
    aKey = 0;
  }
}

void TAdPcbPanel::btnTestRegSettingsClick(TObject* /*aSender*/)
{
  // The current ticks are stored first, so that the values read back below are those of the tree
  // now on screen.
  ReadOptionsFromTree();
  SaveOptionSet();
  SaveCheckedComponents();
  // The stored sets are read back for the report; the tree's ticks stay as the user left them.
  LoadOptionSet();
  LoadCheckedComponents();
  TStringList Report;
  Report.Add(fAssemblyView ? "Assenbly View" : "PCB View");
  Report.Add("");
  Report.Add("OutlineLayer=" + fOutlineLayerName);
  Report.Add("");
  Report.Add("Main CB Settings");
  Report.Add("DoWholePcb=" + TrueFalse(fDoPCB));
  Report.Add("DoBoardOutline=" + TrueFalse(fDoBoardOutline));
  Report.Add("DoCutOuts=" + TrueFalse(fDoCutOuts));
  Report.Add("DoAllPadHoles=" + TrueFalse(fDoAllPadHoles));
  Report.Add("DoAllViaHoles=" + TrueFalse(fDoAllViaHoles));
  Report.Add("DoAllMountingHoles=" + TrueFalse(fDoAllMtgHoles));
  Report.Add("DoKeepouts=" + TrueFalse(fDoKeepouts));
  Report.Add("DoHeightRules=" + TrueFalse(fDoHeightRules));
  Report.Add("MultiLayerMode=" + TrueFalse(fMultiLayer));
  Report.Add("");
  Report.Add("DoAllComponents=" + TrueFalse(fDoAllComponents));
  Report.Add("");
  Report.Add("Pcb Features CB Settings");
  Report.Add("DoPads=" + TrueFalse(fDoPads));
  Report.Add("DoVias=" + TrueFalse(fDoVias));
  Report.Add("DoTracks=" + TrueFalse(fDoTraces));
  Report.Add("DoPolygons=" + TrueFalse(fDoPolygons));
  Report.Add("");
  Report.Add("DoPlanes=" + TrueFalse(fDoPlanes));
  Report.Add("");
  Report.Add("Silk Screen=" + TrueFalse(fDoSilkScreen));
  Report.Add("Silk Screen Text=" + TrueFalse(fDoSilkScreenText));
  Report.Add("");
  Report.Add("");
  Report.Add("Other CB Settings");
  Report.Add("DoAllHoles=" + TrueFalse(fDoAllHoles));
  Report.Add("DoAllMountingHoles=" + TrueFalse(fDoAllMtgHoles));
  Report.Add("DoAllComponentMountingHoles=" + TrueFalse(fDoAllCompMtgHoles));
  Report.Add("DoAllPadHoles=" + TrueFalse(fDoAllPadHoles));
  // Stored identities exist only when the selection was partial when saved, so an empty value
  // leads to the general summary below, worded by fBoardOnly.
  if (!fReg->GetStringFromRegistryExt(cCheckedComponentsOnPanel, "").empty())
  {
    Report.Add("");
    Report.Add("Component CB Settings");
    // The designators the stored identities tick, as the tree shows them.
    TStringList Ticked;
    GetCheckedDesignators(VST1, FindRoot(cComponentsRootCaption), Ticked);
    // If the tree has no ticked designator to show, the stored identities themselves are listed.
    Report.AddStrings(Ticked.IsEmpty() ? fCheckedComponents : Ticked);
  }
  else
  {
    Report.Add("");
    if (fBoardOnly)
    {
      Report.Add("All component check boxes are unchecked");
      Report.Add("Board-Only Mode is activated");
    }
    else
    {
      Report.Add("All component check boxes are checked");
      Report.Add("Assembly Mode is activated");
    }
  }
  ShowListAndOfferCopy(Report);
}
