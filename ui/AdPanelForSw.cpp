// The docked PCB panel of the SolidWorks link: gathering, runs, Stop and notifications.
#include "ui/AdPanelForSw.h"

#include "board3d/MultiLayerObjectList.h"
#include "core/GetRegInfoExt.h"
#include "core/ProductConstants.h"
#include "core/StringHelpers.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"
#include "ui/PanelCommands.h"
#include "ui/PanelTreeViewUtils.h"

// Fills the lists that the base class turns into a tree, and starts the command table's export and
// update runs with the options ticked there. Data goes from the board or the SolidWorks model into
// the lists through GatherTreeData, then into nodes through BuildTree; ticks come back through the
// base class's click handlers, which have to run before a run uses the options. Two members guard
// against re-entry: fPanelReady holds off host notifications while the panel is busy, and fSw
// admits one run at a time. The handler object is registered with the host, so the destructor
// detaches it from the panel first.
void TAdPanelNotificationHandler::HandleNotification(
    const std::shared_ptr<INotification>& aNotification)
{
  if (!FPanel || !aNotification)
    return;
  FPanel->HandlePanelNotification(aNotification->GetNotificationType());
}

TfrmAdPanelforSW::TfrmAdPanelforSW(TApplicationObject* AOwner) : TAdPcbPanel(AOwner)
{
  FormCreate();
}

TfrmAdPanelforSW::~TfrmAdPanelforSW()
{
  const auto Handler = std::dynamic_pointer_cast<TAdPanelNotificationHandler>(FNotificationHandler);
  if (!Handler)
    return;
  // Detached before the client is asked for, so the handler holds no pointer to this panel even
  // when there is no client to unregister from.
  Handler->Detach();
  if (const std::shared_ptr<IClient> Client = GetClient())
    Client->UnregisterNotificationHandler(FNotificationHandler);
}

void TfrmAdPanelforSW::FormCreate()
{
  try
  {
    // The base constructor has already made both tabs and fReg; this renames the second tab, which
    // the base added as "<Assembly>".
    tcViews.Tabs.Put(1, "SolidWorks");
    Width = 275;
    Caption = "Sw2014 Vantori";
    fReg->SetKey(cSettingsAppKey);
    FNotificationHandler = std::make_shared<TAdPanelNotificationHandler>(this);
    if (const std::shared_ptr<IClient> Client = GetClient())
      Client->RegisterNotificationHandler(FNotificationHandler);
  }
  catch (const Exception& E)
  {
    ShowMessage("Exception in Sw Panel form create : " + E.Message());
  }
}

// ---- gathering

bool TfrmAdPanelforSW::GatherTreeData()
{
  // The temporary link object goes on every way out, an exception included.
  auto Link = std::make_unique<TToSw>();
  fPanelReady = false;
  bool Result = true;
  if (fAssemblyView)
  {
    // Gathering starts from cleared lists, so copies are taken first. On failure each copy goes
    // back to the list at the same index, which ties the order of Saved to the order of this
    // array.
    TStringList* Lists[] = {&fBoardList, &fComponentList, &fCutOutList, &fHoleList,
                            &fRulesList, &fKeepoutList,   &fLayerList};
    std::vector<TStringList> Saved;
    for (TStringList* List : Lists)
      Saved.push_back(*List);
    ClearTreeLists();
    if (!GatherSolidWorksData())
    {
      Result = false;
      for (size_t I = 0; I < Saved.size(); ++I)
        Lists[I]->Assign(Saved[I]);
    }
  }
  else
  {
    ClearTreeLists();
    GatherPcbData(*Link);
  }
  VST1.Header.Columns[0].Text = fDesignName;
  return Result;
}

void TfrmAdPanelforSW::GatherPcbData(TToSw& aLink)
{
  if (cbTestmode.Checked())
  {
    LoadTestDesign();
    return;
  }
  const auto& Gather = PanelCommands().GetPanelTreeDataFromPcb;
  const auto Fill = [&](int aKind, TStringList& aList)
  {
    if (Gather)
      Gather(aKind, aLink, aList);
  };
  // A known outline layer name, edited in the tree or kept from an earlier gathering, replaces
  // what the board would yield. While the name is still empty the board is asked, and the last
  // lines of this method keep its first answer.
  if (!fOutlineLayerName.empty())
  {
    fBoardList.Clear();
    fBoardList.Add(fOutlineLayerName);
  }
  else
    Fill(0, fBoardList);
  Fill(1, fCutOutList);
  Fill(2, fHoleList);
  Fill(3, fKeepoutList);
  Fill(4, fRulesList);
  Fill(5, fLayerList);
  Fill(6, fComponentList);
  fDesignName = aLink.FBoardName;
  if (!fBoardList.IsEmpty())
    fOutlineLayerName = fBoardList[0];
}

bool TfrmAdPanelforSW::GatherSolidWorksData()
{
  if (cbTestmode.Checked())
  {
    LoadSwTestDesign();
    return true;
  }
  const auto& Gather = PanelCommands().GetPanelTreeDataFromSolidWorks;
  TStringList Named;
  // An empty table entry counts as a failure, and GatherTreeData then puts the previous lists
  // back.
  const bool Result = Gather && Gather(Named);
  const std::pair<const char*, TStringList*> Targets[] = {
      {"BoardOutline", &fBoardList}, {"CutOuts", &fCutOutList},    {"Holes", &fHoleList},
      {"Keepouts", &fKeepoutList},   {"HeightRules", &fRulesList}, {"Components", &fComponentList}};
  for (const auto& [Name, Target] : Targets)
  {
    const int Index = Named.IndexOf(Name);
    if (Index < 0)
      continue;
    // Lines are added and not assigned, so the targets must be cleared beforehand, as
    // GatherTreeData does. A section absent from Named adds nothing, and fLayerList has no section
    // here at all.
    if (const std::shared_ptr<TStringList> Lines = Named.ObjectAs<TStringList>(Index))
      Target->AddStrings(*Lines);
  }
  return Result;
}

void TfrmAdPanelforSW::RebuildPanel()
{
  GatherTreeData();
  BuildTree();
}

// ---- feature settings of an update

void TfrmAdPanelforSW::ApplyLayerFeatureSettings(TToSw& aLink)
{
  const std::shared_ptr<TMultiLayerObjectList> Stack = aLink.fMultiLayerObjectList;
  if (!Stack || Stack->IsEmpty())
    return;
  for (int I = 0; I < fPcbFeaturesNodeSettings.Count(); ++I)
  {
    const std::string LayerName = fPcbFeaturesNodeSettings.Names(I);
    if (LayerName.empty())
      continue;
    // Each line is read as layer=feature: the name picks the stack-up record, the value names the
    // field set on both of its sides. A layer with a negative index is skipped.
    const int Index = Stack->GetIndexFromLayerName(LayerName);
    const std::string Feature = TextBeforeOrAfter(fPcbFeaturesNodeSettings[I], "=", false);
    if (Index < 0 || Feature.empty())
      continue;
    const std::shared_ptr<TMultiLayerObject>& Record = Stack->Items(Index);
    if (Record->fUpperLayerData)
      Record->fUpperLayerData->SetUpdateField(Feature);
    if (Record->fLowerLayerData)
      Record->fLowerLayerData->SetUpdateField(Feature);
  }
}

void TfrmAdPanelforSW::ApplyTopBottomFeatureSettings(TToSw& aLink)
{
  const std::shared_ptr<TMultiLayerObjectList> Stack = aLink.fMultiLayerObjectList;
  if (!Stack || Stack->IsEmpty())
    return;
  const std::shared_ptr<TMultiLayerObject>& First = Stack->Items(0);
  for (int I = 0; I < fPcbFeaturesNodeSettings.Count(); ++I)
  {
    const std::string Feature = fPcbFeaturesNodeSettings.Names(I);
    // Lines here are read as feature=state: "Pads=1" marks Pads on both sides of the first record,
    // "Pads=0" is passed over.
    if (Feature.empty() || TextBeforeOrAfter(fPcbFeaturesNodeSettings[I], "=", false) != "1")
      continue;
    if (First->fUpperLayerData)
      First->fUpperLayerData->SetUpdateField(Feature);
    if (First->fLowerLayerData)
      First->fLowerLayerData->SetUpdateField(Feature);
  }
}

// ---- runs

template <typename Body>
void TfrmAdPanelforSW::RunOnPanelLink(const Body& aBody, bool aApplyFeatures)
{
  // One run at a time: a click let through by a run's message pumping starts nothing.
  if (fSw)
    return;
  fSw = std::make_unique<TToSw>();
  fSw->FAllowStop = true;
  btnStop.Visible = true;
  // Runs on an exception from the body too; if fSw stayed set, the check at the top would turn
  // down each later run.
  const TScopeExit End(
      [this]
      {
        btnStop.Visible = false;
        fSw.reset();
      });
  if (aApplyFeatures)
  {
    if (fMultiLayer)
      ApplyLayerFeatureSettings(*fSw);
    else
      ApplyTopBottomFeatureSettings(*fSw);
  }
  aBody(*fSw);
}

// ---- handlers

void TfrmAdPanelforSW::FormShow(TObject* aSender)
{
  // Declared outside the try, so the flag is raised after a failed show as well, and only after
  // RebuildPanel, which lowers it.
  const TScopeExit Ready([this] { fPanelReady = true; });
  try
  {
    TAdPcbPanel::FormShow(aSender);
    RebuildPanel();
  }
  catch (const Exception& E)
  {
    ShowMessage("Exception on panel show : " + E.Message());
  }
}

void TfrmAdPanelforSW::FormKeyDown(TObject* /*aSender*/, uint16_t& aKey, TShiftState /*aShift*/)
{
  if (aKey != VK_F5)
    return;
  RebuildPanel();
  aKey = 0;
}

void TfrmAdPanelforSW::tcViewsChange(TObject* aSender)
{
  fPanelReady = false;
  const TScopeExit Ready([this] { fPanelReady = true; });
  // The base handler sets fAssemblyView from the tab, and GatherTreeData chooses its source by
  // that flag, so this call has to come first.
  TAdPcbPanel::tcViewsChange(aSender);
  if (GatherTreeData())
  {
    BuildTree();
    return;
  }
  // Nothing from the SolidWorks side: back to the PCB tab with the PCB lists as they were.
  tcViews.SetTabIndex(0);
  fAssemblyView = false;
  btnUpdate.Visible = false;
  btnExport.Visible = true;
  cbUpdateMode.Visible = true;
  BuildTree();
}

void TfrmAdPanelforSW::cbTestmodeClick(TObject* aSender)
{
  // Stores the ticks and reads the options out of the old tree, so it must precede the rebuild.
  TAdPcbPanel::cbTestmodeClick(aSender);
  GatherTreeData();
  RebuildTreeUnticked();
}

void TfrmAdPanelforSW::btnExportClick(TObject* aSender)
{
  fPanelReady = false;
  const TScopeExit Ready([this] { fPanelReady = true; });
  TAdPcbPanel::btnExportClick(aSender);
  if (cbTestmode.Checked())
    return;
  const TPanelCommandTable& Table = PanelCommands();
  // The base handler has just read fBoardOnly from the tree: with the Components root unticked a
  // board part is made, with it ticked or partly ticked an assembly.
  if (fBoardOnly)
    RunOnPanelLink(Table.RunPanelCreateBoardOutlinePart, false);
  else
    RunOnPanelLink(Table.RunPanelCreateAssembly, false);
}

void TfrmAdPanelforSW::btnUpdateClick(TObject* aSender)
{
  TAdPcbPanel::btnUpdateClick(aSender);
  if (cbTestmode.Checked())
    return;
  // A notification let through by the run's message pumping must not rebuild the tree mid-run.
  const bool WasReady = fPanelReady;
  fPanelReady = false;
  const TScopeExit Restore([this, WasReady] { fPanelReady = WasReady; });
  const TPanelCommandTable& Table = PanelCommands();
  if (fAssemblyView)
    RunOnPanelLink(Table.RunPanelUpdateFromSolidWorks, false);
  else
    RunOnPanelLink(Table.RunPanelUpdateSwFeaturesFromPcb, true);
}

void TfrmAdPanelforSW::btnStopClick(TObject* /*aSender*/)
{
  // Only raises a flag on the link; the click can arrive during a run because the run pumps
  // messages.
  if (fSw)
    fSw->FStopRequest = true;
}

void TfrmAdPanelforSW::btnPrefsClick(TObject* /*aSender*/)
{
  PanelCommands().RunDoRovezavPrefs();
}

void TfrmAdPanelforSW::menCheckforGapClick(TObject* /*aSender*/)
{
  PVirtualNode Node = VST1.FocusedNode();
  const std::string Caption = PanelNodeCaption(VST1, Node);
  // In multi-layer mode a feature node hangs below its layer's node, so the parent's caption is
  // the layer. In the other mode the layer is passed empty.
  const std::string Layer =
      fMultiLayer && Node ? PanelNodeCaption(VST1, Node->Parent) : std::string();
  PanelCommands().RunCheckForGapErrors(Caption, Layer);
}

void TfrmAdPanelforSW::menCompareClick(TObject* /*aSender*/)
{
  PanelCommands().RunShowPlacementDifferences();
}

void TfrmAdPanelforSW::menUpdateFeatMgrClick(TObject* /*aSender*/)
{
  PanelCommands().RunUpdateFeatureManagerDisplay();
}

void TfrmAdPanelforSW::menListPartsClick(TObject* /*aSender*/)
{
  PanelCommands().RunReviewPartXref(false);
}

void TfrmAdPanelforSW::menListMissingClick(TObject* /*aSender*/)
{
  PanelCommands().RunReviewPartXref(true);
}

void TfrmAdPanelforSW::menAddVarsClick(TObject* /*aSender*/)
{
  PanelCommands().RunCreateVariantConfigurations();
}

void TfrmAdPanelforSW::HandlePanelNotification(const std::string& aNotificationType)
{
  if (!fPanelReady || !ContainsText(aNotificationType, cDoRovezavNotificationTag))
    return;
  fPanelReady = false;
  fAssemblyView = false;
  const TScopeExit Ready([this] { fPanelReady = true; });
  // The ticks are read and stored before RebuildPanel, which clears the tree they are read from.
  ReadOptionsFromTree();
  SaveOptionSet();
  SaveCheckedComponents();
  RebuildPanel();
}
