// The server module of the extension: construction order, docked panels, document notifications.
#include "entry/DoRovezav.h"

#include "entry/CheckCommands.h"
#include "entry/CommandTable.h"
#include "entry/ImportCommands.h"
#include "entry/ModelCommands.h"
#include "entry/PanelTreeData.h"
#include "entry/UtilityCommands.h"
#include "platform/host/Application.h"
#include "platform/host/HostError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "ui/PanelCommands.h"

#include <map>

// Starts the extension inside the host and reacts when a PCB document becomes active. The
// constructor registers the commands, fills the table of bodies that the panels call, and then
// creates two docked panels, each wrapped in a view that is added to the module and to the host.
// After that, control comes in through ReceiveNotification, which passes document notifications to
// HandleDocumentNotification; that one filters by code and document kind before
// BroadcastPcbActivated sends the module's own notification. The makers passed to the constructor
// decide which panel forms are built.
TDoRovezavPanelMakers TDoRovezavPanelMakers::Default()
{
  return {[](TApplicationObject* AOwner) { return std::make_shared<TfrmAdPanelforSW>(AOwner); },
          [](TApplicationObject* AOwner) { return std::make_shared<TPcbLibToolsPanel>(AOwner); }};
}

// The order matters: the panel command table is filled before any form exists, so a form can't
// find it unfilled. An exception from registration or from the library panel leaves the
// constructor, and then no module object exists.
TDoRovezav::TDoRovezav(std::shared_ptr<IClient> AClient, const TDoRovezavPanelMakers& AMakers)
    : TServerModule(AClient, cServerModuleName)
{
  // A null client is accepted here; the application handle then simply keeps its earlier value.
  if (AClient)
    Application().Handle = AClient->GetApplicationHandle();
  RegisterCommands();
  FillPanelCommands();
  CreatePcbPanel(AMakers);
  CreatePcbLibPanel(AMakers);
}

void TDoRovezav::RegisterCommands()
{
  // The null last argument is the state procedure, which no command has.
  for (const TDoRovezavCommand& Command : DoRovezavCommandTable())
    FCommandLauncher->RegisterCommand(Command.Name, Command.Proc, nullptr);
}

void TDoRovezav::FillPanelCommands()
{
  // This must be a reference: filling a copy would leave the table that the panels read unchanged.
  TPanelCommandTable& Table = PanelCommands();
  Table.RunPanelCreateAssembly = RunPanelCreateAssembly;
  Table.RunPanelCreateBoardOutlinePart = RunPanelCreateBoardOutlinePart;
  Table.RunPanelUpdateFromSolidWorks = RunPanelUpdateFromSolidWorks;
  Table.RunPanelUpdateSwFeaturesFromPcb = RunPanelUpdateSwFeaturesFromPcb;
  Table.GetPanelTreeDataFromPcb = GetPanelTreeDataFromPcb;
  Table.GetPanelTreeDataFromSolidWorks = GetPanelTreeDataFromSolidWorks;
  Table.RunDoRovezavPrefs = RunDoRovezavPrefs;
  Table.RunAboutDoRovezav = RunAboutDoRovezav;
  Table.RunShowPlacementDifferences = RunShowPlacementDifferences;
  Table.RunCheckCompOutlineFromPcbLib = RunCheckCompOutlineFromPcbLib;
  Table.RunReviewPartXref = RunReviewPartXref;
  Table.RunHelp = RunHelp;
  Table.RunCreateVariantConfigurations = RunCreateVariantConfigurations;
  Table.RunUpdateFeatureManagerDisplay = RunUpdateFeatureManagerDisplay;
  Table.RunReportCustomProperties = RunReportCustomProperties;
  Table.RunCheckForGapErrors = RunCheckForGapErrors;
  Table.RunPcbLibPartCommand = RunPcbLibPartCommand;
  Table.RunCreatePartsFromPcbLib = RunCreatePartsFromPcbLib;
  Table.RunColourSettings = RunColourSettings;
  Table.ShowTextFileMessage = ShowTextFileMessage;
}

void TDoRovezav::AddPanelView(const std::shared_ptr<IServerView>& AView)
{
  // The module's own list comes first; if it refuses the view, the exception keeps the view from
  // reaching the host.
  if (TServerModule::AddServerView(AView) != hrSuccess)
    throw EHostError("Cannot add the view " + AView->GetViewName() + " to " + FModuleName);
  if (const std::shared_ptr<IClient> Client = GetClient())
    Client->AddServerView(AView);
}

void TDoRovezav::CreatePcbPanel(const TDoRovezavPanelMakers& AMakers)
{
  // Only making the form and handing it to the application are covered. An exception while the
  // view is created or added below still passes to the constructor.
  try
  {
    FDoRovezavPanelNew = AMakers.PcbPanel(&Application());
    Application().AddOwnedForm(FDoRovezavPanelNew);
  }
  catch (const Exception& E)
  {
    // The form may already be assigned when AddOwnedForm throws. Clearing it makes both tests
    // below fail, so no view is made for a panel reported as failed.
    FDoRovezavPanelNew.reset();
    ShowMessage("Exception creating New Sw Vantori panel : " + E.Message() + "\n\r" +
                "Use the toolbar");
  }
  if (FDoRovezavPanelNew)
    FDoRovezavPanelNewView =
        std::make_shared<TADPanelforSWView>(cPcbPanelViewName, FDoRovezavPanelNew);
  if (FDoRovezavPanelNewView)
    AddPanelView(FDoRovezavPanelNewView);
}

void TDoRovezav::CreatePcbLibPanel(const TDoRovezavPanelMakers& AMakers)
{
  // Unlike the PCB panel, nothing is caught here, so a failure ends the module's construction.
  FPcbLibPanel = AMakers.PcbLibPanel(&Application());
  Application().AddOwnedForm(FPcbLibPanel);
  if (FPcbLibPanel)
    FPcbLibPanelView = std::make_shared<TPcbLibPanelView>(cPcbLibPanelViewName, FPcbLibPanel);
  if (FPcbLibPanelView)
    AddPanelView(FPcbLibPanelView);
}

std::shared_ptr<IServerDocument> TDoRovezav::NewDocument(const std::string&, const std::string&)
{
  return nullptr;
}

THostResult TDoRovezav::ReceiveNotification(const std::shared_ptr<INotification>& aNotification)
{
  try
  {
    // The base class handles the notification first. Any failure code from it is turned into an
    // exception and so reaches the host as hrException, not as the original code.
    const THostResult BaseResult = TServerModule::ReceiveNotification(aNotification);
    if (BaseResult != hrSuccess)
      throw EHostError("Notification failed with code " + IntToStr(BaseResult));
    // Data of another type becomes a null pointer in the cast, which HandleDocumentNotification
    // tolerates. Other notification types are ignored and still return hrSuccess.
    if (aNotification && SameText(aNotification->GetNotificationType(), "vedidi.vdx.document"))
      HandleDocumentNotification(
          aNotification->GetNotificationCode(),
          std::dynamic_pointer_cast<IDataForDocumentNotification>(aNotification->GetData()));
    return hrSuccess;
  }
  catch (...)
  {
    // Catches everything, so no exception crosses into the host's notification call.
    return hrException;
  }
}

void DocumentNotificationText(int Code, std::string& Text)
{
  static const std::map<int, const char*> Texts = {
      {0, "Document Loading"},
      {1, "Document Opening"},
      {2, "Document Closing"},
      {3, "Document Activating"},
      {4, "Document Name Changing"},
      {6, "Document Compiled"},
      {7, "Document Compiling"},
      {8, "Document Before Close"},
      {9, "Document Project Changed"},
      {10, "Document Saved"},
      {11, "Document Modified Changed"},
      {12, "Document Hidden"},
      {15, "Document ProjectActivating"},
      {16, "Document Scrap Compiling"},
      {17, "Document Scrap Compiled"},
      {101, "Document WorkspaceLoad Begin"},
      {102, "Document WorkspaceLoad End"},
      {103, "Document WorkspaceSave Begin"},
      {104, "Document WorkspaceSave End"},
  };
  // Codes such as 5 or 13 have no entry, and Text then keeps what the caller put in it.
  const auto Found = Texts.find(Code);
  if (Found != Texts.end())
    Text = Found->second;
}

void HandleDocumentNotification(int Code, const std::shared_ptr<IDataForDocumentNotification>& Data)
{
  // Starts empty, so a code without text can't pass the test below. Of the listed texts only that
  // of code 3 passes.
  std::string Text;
  DocumentNotificationText(Code, Text);
  // A contained-text test, so "Document ProjectActivating" (code 15) does not pass.
  if (UpperCase(Text).find(UpperCase("Document Activating")) == std::string::npos)
    return;
  if (!Data)
    return;
  const std::shared_ptr<IServerDocument> Document = Data->ServerDocument();
  if (!Document)
    return;
  // The kind must occur within "PCB": "PCB" passes, "PCBLIB" and "SCH" do not. An empty kind
  // would occur anywhere, so it is refused explicitly.
  const std::string Kind = UpperCase(Document->GetKind());
  if (Kind.empty() || std::string("PCB").find(Kind) == std::string::npos)
    return;
  BroadcastPcbActivated();
}

void BroadcastPcbActivated()
{
  std::shared_ptr<INotification> Notification = std::make_shared<TGraphicViewerNotification>();
  // Without a client there is nobody to broadcast through, and the notification is dropped
  // quietly.
  if (const std::shared_ptr<IClient> Client = GetClient())
    Client->BroadcastNotification(Notification);
}
