// The SolidWorks link object: its window, the connection to SolidWorks and its end, the common
// start of every SolidWorks command, the stop request and the attribute definition of the run.
#include "board3d/MultiLayerObjectList.h"
#include "core/ProductConstants.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"

#include <cmath>

namespace
{

/// Key character that asks a run to stop.
constexpr char cEscape = 27;

} // namespace

// The constructor runs the create handler itself, so a link has its placement list, buttons and
// flags ready even when its window is not shown, as with the links NewSwLink hands out.
TToSw::TToSw()
{
  FormCreate(this);
}

// Only the placement records are given up here by hand. The sketch setting and an invisible
// SolidWorks are dealt with in EndSwSession, so a connected link has to pass through that first.
TToSw::~TToSw()
{
  FormDestroy(this);
}

// ---- window

void TToSw::FormCreate(TObject*)
{
  // Named so that scripts and the text view reach the window and its buttons.
  Name = "ToSw";
  StartButton.Name = "StartButton";
  StopButton.Name = "StopButton";
  Caption = "Sw Vantori";
  ClientWidth = 250;
  ClientHeight = 47;
  // The window sees a key before the focused button does, so Escape reaches FormKeyPress whichever
  // button has the focus.
  KeyPreview = true;
  OnKeyPress = [this](TObject* Sender, char& Key) { FormKeyPress(Sender, Key); };
  StartButton.Caption = "Start Export";
  StartButton.Left = 32;
  StartButton.Top = 8;
  StartButton.Width = 185;
  StartButton.Height = 25;
  StartButton.OnClick = [this](TObject* Sender) { StartButtonClick(Sender); };
  StopButton.Caption = "Stop Export";
  StopButton.Left = 24;
  StopButton.Top = 8;
  StopButton.Width = 185;
  StopButton.Height = 25;
  StopButton.OnClick = [this](TObject* Sender) { StopButtonClick(Sender); };
  AddButton(StartButton);
  AddButton(StopButton);
  // Becomes true only when ConnectToSolidWorks has really turned the setting off, and
  // RestoreCreateSketchOnNewPart does nothing without it.
  FCreateSketchOnNewPartWasOn = false;
  FDisplayAttributesInFeatureTree = true;
  fBypassAssigningBoardOutlineAttributes = false;
  fSwPartPlacementList = std::make_shared<TSwPartPlacementObjectList>();
}

void TToSw::FormDestroy(TObject*)
{
  // The records are freed through the list before the list itself goes. The null test lets the
  // handler run a second time without effect.
  if (fSwPartPlacementList)
    fSwPartPlacementList->FreeObjectsInList();
  fSwPartPlacementList.reset();
}

// Puts the window where the last started export left it, or at top 200 and left 250 when nothing
// is stored. Stop stays hidden until StartButtonClick swaps the buttons.
void TToSw::FormShow(TObject*)
{
  if (FReg)
  {
    Top = FReg->GetIntegerFromRegistryExt("StopFormTop", 200);
    Left = FReg->GetIntegerFromRegistryExt("StopFormLeft", 250);
  }
  StopButton.Visible = false;
}

// The position is stored on starting, not on closing, so a window closed without a start leaves
// the stored one as it was. The buttons are swapped before the command is called, so that Stop is
// there while it runs.
void TToSw::StartButtonClick(TObject*)
{
  if (FReg)
  {
    FReg->SetIntegerInRegistry("StopFormTop", Top);
    FReg->SetIntegerInRegistry("StopFormLeft", Left);
  }
  StartButton.Visible = false;
  StopButton.Visible = true;
  if (FAction == sbEXPORTTOSW)
    CreateSwAssembly();
  else
    CreateOutlinePartOnly();
}

// Only raises the flag. The work ends when the running command next asks StopRequested, so a long
// step without such a question finishes first.
void TToSw::StopButtonClick(TObject*)
{
  FStopRequest = true;
}

void TToSw::FormKeyPress(TObject*, char& Key)
{
  if (Key == cEscape)
    FStopRequest = true;
}

// FormCreate hooks up no show event, so FormShow is called by hand before the modal loop starts.
TModalResult TToSw::ShowLinkWindow()
{
  FormShow(this);
  return ShowModal();
}

// ---- the common start

bool TToSw::InitialiseSettings(bool ConnectToSw)
{
  StatusBar_SetText(1, fCurrentCommand);
  // The results are kept and joined only at the end, so a failed step does not keep the later ones
  // from running and reporting. With Assigned false and Connected true the preparation still runs,
  // and the method returns false. A command that asks for no connection counts as connected.
  const bool Assigned = DoAssignCheck();
  const bool Connected = !ConnectToSw || ConnectToSolidWorks();
  ReportSwSettings();
  const bool Prepared = PrepareFor3dExport();
  SetScaleFactorAndThickness();
  return Assigned && Connected && Prepared;
}

// The shorter start for commands that need SolidWorks but no board data: it connects in every case
// and calls neither PrepareFor3dExport nor SetScaleFactorAndThickness. A command that relies on
// the thicknesses in metres has to start with InitialiseSettings.
bool TToSw::InitaliseForPcbTools()
{
  const bool Assigned = DoAssignCheck();
  const bool Connected = ConnectToSolidWorks();
  ReportServerDetails();
  SwGetRegSettings();
  ReportSwSettings();
  return Assigned && Connected;
}

// Both ways to fail end alike, with FSwApp null and the reason in FConnectFailure: an exception
// gives its message, a connection without an interface gives a fixed text. The caller turns false
// into an ESwError carrying that reason.
bool TToSw::GetSwApplicationInterface()
{
  FConnectFailure.clear();
  try
  {
    fSwObj->Connect();
    FSwApp = fSwObj->GetSldWorks();
    if (!FSwApp)
    {
      FConnectFailure = "Interface not Supported";
      FErrorReportList->Add("Failed to connect to running or new instance of SolidWorks" +
                            FConnectFailure);
    }
  }
  catch (const std::exception& E)
  {
    FSwApp = nullptr;
    FConnectFailure = E.what();
    FErrorReportList->Add("Failed to connect to SolidWorks (Running or New): " + FConnectFailure);
  }
  return FSwApp != nullptr;
}

// Works in two parts. The first must succeed as a whole: any standard exception in it is shown,
// reported and followed by ReleaseSw, and the result is false. The second only adjusts a user
// preference.
bool TToSw::ConnectToSolidWorks()
{
  try
  {
    FSwApp = nullptr;
    FSwVersion.clear();
    StatusBar_SetText(2, FRunRemote ? "Connecting to SolidWorks on " + FRemoteComputerName
                                    : "Connecting to SolidWorks");
    fSwObj = std::make_unique<TSldWorks>();
    fSwObj->ConnectKind = ckRunningOrNew;
    if (FRunRemote)
    {
      fSwObj->RemoteMachineName = FRemoteComputerName;
      FStatusReportList->Add("Remote Computer Name : " + FRemoteComputerName);
    }
    else
      fSwObj->RemoteMachineName.clear();
    // Without an interface nothing further may call SolidWorks: the run ends as below.
    if (!GetSwApplicationInterface())
      throw ESwError(FConnectFailure);
    // Tells SolidWorks that a series of API calls follows. EndSwSession takes it back for an
    // instance that stays open, so the two calls belong together.
    FSwApp->SetCommandInProgress(true);
    if (!FSwApp->GetVisible())
      FSwApp->SetVisible(true);
    RegisterAttributeDefinition();
    // The version also serves as the mark of success: it is cleared at the start, and the return
    // value below tests that it is no longer empty.
    FSwVersion = FSwApp->RevisionNumber();
    StatusBar_SetText(3, "Sw Ver : " + FSwVersion);
    FStatusReportList->Add("SolidWorks Version : " + FSwVersion + " | " +
                           GetSwVersionName(FSwVersion));
  }
  catch (const std::exception& E)
  {
    const std::string Question =
        FRunRemote ? "Is SolidWorks " + FSwRelease +
                         " installed and running on the computer named " + FRemoteComputerName + "?"
                   : "Is SolidWorks " + FSwRelease + " installed on this computer?";
    MessageDlg(std::string(E.what()) + "\n\r" + Question, mtError, TMsgDlgButtons{mbOK}, 0);
    FErrorReportList->Add(E.what());
    FErrorReportList->Add(Question);
    // Drops whatever was half connected, so that later tests of FSwApp see null and make no calls
    // into SolidWorks.
    ReleaseSw();
    DisplayReportsInMessagePanel(FProductName);
    return false;
  }
  // A failure in this part is swallowed, because the connection is usable without the preference
  // change.
  try
  {
    if (FSwApp->GetUserPreferenceToggle(swSketchCreateSketchOnNewPart))
    {
      // While this preference is on, SolidWorks opens a sketch in a new part by itself. The flag
      // is set after the change, so a call that throws leaves nothing to restore.
      FSwApp->SetUserPreferenceToggle(swSketchCreateSketchOnNewPart, false);
      FCreateSketchOnNewPartWasOn = true;
      FStatusReportList->Add(FSwApp->GetUserPreferenceToggle(swSketchCreateSketchOnNewPart)
                                 ? "Create Sketch On New Part is On - temporarily turned off"
                                 : "Create Sketch On New Part is Off");
    }
  }
  catch (const std::exception&)
  {
  }
  StatusBar_SetText(2, "");
  return !FSwVersion.empty();
}

// Prefers the definition the active document already carries, so that its existing tags are found
// through FAttDef, and defines and registers a new one otherwise.
void TToSw::RegisterAttributeDefinition()
{
  fStartTime = Now();
  FAttDef = nullptr;
  if (const auto Active = FSwApp->IActiveDoc2())
    if (auto Existing = GetAttributeDefFromDoc(Active))
    {
      FAttDef = Existing;
      FStatusReportList->Add("Using existing Attribute Definition");
      return;
    }
  FAttDef = FSwApp->IDefineAttribute(cSwAttributeDefinitionName);
  if (FAttDef)
  {
    // Parameters have to be in place before Register, since a registered definition takes no more.
    // One that fails is reported and the rest are still added.
    for (const char* Parameter : cSwAttributeParameters)
      if (!FAttDef->AddParameter(Parameter, 1, 0.0, 0))
        FErrorReportList->Add(std::string("Failed to add parameter : ") + Parameter);
    if (FAttDef->Register())
      FStatusReportList->Add(std::string("Attribute Definition Registered : ") +
                             cSwAttributeDefinitionName);
    else
      FErrorReportList->Add("Failed to Register Attribute Definition for Sw Vantori");
  }
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Time for AttDef");
  StatusBar_SetText(2, "");
}

// Fixes the units of the run: FSwFactor turns host units into metres, and both thicknesses are
// held in metres. A rigid-flex board skips the thickness part and keeps the values it has.
void TToSw::SetScaleFactorAndThickness()
{
  FSwFactor = cMetresPerHostUnit;
  fTargetAppScaleFactor = cMetresPerHostUnit;
  if (!fIsRigidFlexPcb)
  {
    // The registry holds whole host units, and the default is scaled the same way: a missing
    // BoardThickness gives 40000 times FSwFactor.
    auto FromRegistry = [&](const char* aName, int32_t aDefault)
    { return (FReg ? FReg->GetIntegerFromRegistryExt(aName, aDefault) : aDefault) * FSwFactor; };
    // The stack-up list is scaled once: a later start on the same link (ActiveDocisAssembly, a
    // request after a build) finds it in metres and keeps it; one in any other unit raises.
    if (fMultiLayerObjectList && fMultiLayerObjectList->fUnitsFlag != suSolidWorksUnits)
      fMultiLayerObjectList->ApplyFactorFromUnits(suVedidiPcbUnits, cMetresPerHostUnit,
                                                  suSolidWorksUnits);
    if ((FMultiLayerMode || FUseLsm) && fMultiLayerObjectList)
    {
      FBoardThickness = fMultiLayerObjectList->fBoardThickessForExtrusion;
      FCopperThickness = fMultiLayerObjectList->fCommonCopperThickness;
      // The stack-up values are already in metres here, so they are not scaled again. One within
      // the tolerance of zero counts as not given and is replaced by the registry's.
      if (std::fabs(FBoardThickness) <= cZeroThicknessInMetres)
        FBoardThickness = FromRegistry("BoardThickness", 40000);
      if (std::fabs(FCopperThickness) <= cZeroThicknessInMetres)
        FCopperThickness = FromRegistry("CopperThickness", 10000);
    }
    else
    {
      FBoardThickness = FromRegistry("BoardThickness", 40000);
      FCopperThickness = FromRegistry("CopperThickness", 10000);
    }
  }
  // Without copper features components sit on the board's surface.
  if (!FDoPads && !FDoTracks && !FDoPolygons)
    FCopperThickness = 0;
}

void TToSw::ReportSwSettings()
{
  ReportPrefSettings();
  FStatusReportList->Add(FOrientationIsFront ? "Orientation : Default" : "Orientation : Classic");
  if (FUsePdmVault)
    FStatusReportList->Add("Use PDMW Vault is On");
  // The release is part of the value's name, so each release keeps its own parts folder.
  // FSwRelease must therefore be set before, as SetUpSwLink does.
  if (FReg)
    FReg->SetStringInRegistry(FSwRelease + "PartsFolder", FLocalLibraryPath);
}

// ---- run control and the end

void TToSw::RestoreCreateSketchOnNewPart()
{
  if (!FCreateSketchOnNewPartWasOn || !FSwApp)
    return;
  if (!FSwApp->GetUserPreferenceToggle(swSketchCreateSketchOnNewPart))
    FSwApp->SetUserPreferenceToggle(swSketchCreateSketchOnNewPart, true);
  // The setting is read back, so the report tells what SolidWorks holds and not just what was
  // asked.
  if (FSwApp->GetUserPreferenceToggle(swSketchCreateSketchOnNewPart))
    FStatusReportList->Add("Create Sketch On New Part restored to On");
  else
    FErrorReportList->Add("Failed to restore Create Sketch On New Part");
  // Cleared after a failed attempt too, so that a stop followed by EndSwSession does not try and
  // report twice.
  FCreateSketchOnNewPartWasOn = false;
}

// Lets go of the interface before the object it came from. SolidWorks itself is not told to close;
// that is ExitInvisibleSw's part.
void TToSw::ReleaseSw()
{
  FSwApp = nullptr;
  fSwObj.reset();
}

// An instance nobody can see would stay behind unnoticed, so it is closed, while a visible one is
// left to its user. True means it was closed and FSwApp is now null.
bool TToSw::ExitInvisibleSw()
{
  if (!FSwApp || FSwApp->GetVisible())
    return false;
  FSwApp->ExitApp();
  // The program is gone: the session has ended.
  ReleaseSw();
  return true;
}

bool TToSw::StopRequested()
{
  // The flag is not cleared here, so later questions in the same run are answered with a stop as
  // well.
  if (!FStopRequest)
    return false;
  EndProgress();
  StatusBar_Clear();
  StatusBar_SetText(0, "Process Terminated");
  FStatusReportList->Add("User Requested Stop : " + TimeToStr(Now()));
  ModalResult = mrOk;
  try
  {
    if (FSwApp && !FSwApp->GetVisible())
    {
      // The setting goes back first, because after the exit there is no interface left to restore
      // it through.
      RestoreCreateSketchOnNewPart();
      ExitInvisibleSw();
    }
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(E.what());
    ReleaseSw();
  }
  return true;
}

// Also decides how the session ends: once visible, the instance is no longer closed by
// ExitInvisibleSw.
void TToSw::MakeSolidWorksVisible()
{
  if (FSwApp && !FSwApp->GetVisible())
    FSwApp->SetVisible(true);
}

// The order matters: the setting needs the live interface, then SolidWorks is closed or told that
// the commands are over, and the release comes last, after a reported exception too. Without a
// connection the steps do nothing.
void TToSw::EndSwSession()
{
  try
  {
    RestoreCreateSketchOnNewPart();
    // False from ExitInvisibleSw means either a visible instance or none at all, hence the second
    // test.
    if (!ExitInvisibleSw() && FSwApp)
      FSwApp->SetCommandInProgress(false);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(E.what());
  }
  ReleaseSw();
}

// Does not connect by itself: it uses the interface the link already holds and ends silently
// without one or without an active document.
void TToSw::CheckAssemblyExternal()
{
  if (!DoAssignCheck())
    return;
  SwGetRegSettings();
  PrepareFor3dExport();
  SetScaleFactorAndThickness();
  const auto Active = FSwApp ? FSwApp->IActiveDoc2() : nullptr;
  if (!Active)
    return;
  if (Active->GetType() == swDocASSEMBLY)
    ShowMessage(Active->GetPathName());
  else
    MessageDlg(Active->GetTitle() + " is not an Assembly", mtError, TMsgDlgButtons{mbOK}, 0);
}

void TToSw::XferParamsToSwPart(const std::shared_ptr<IPCB_Component>& aPcbComponent,
                               const std::shared_ptr<ISch_Component>& aSchComponent)
{
  // Either argument may be null, and so may the component's name; a missing one leaves its place
  // in the message empty.
  const auto Name = aPcbComponent ? aPcbComponent->Name() : nullptr;
  ShowMessage((Name ? Name->GetState_Text() : std::string()) + " " +
              (aPcbComponent ? aPcbComponent->GetState_SourceLibReference() : std::string()) + " " +
              (aSchComponent ? aSchComponent->GetState_LibReference() : std::string()));
}

void SetUpSwLink(TToSw& Link)
{
  // The release comes first, since the request set up next takes it as an argument.
  Link.FSwRelease = cSwRelease;
  SetUpPcb3dRequest(Link, Link.FSwRelease);
  Link.SwGetRegSettings();
}

void SetUpSwLink(TToSw& Link, const std::string& aCommand)
{
  Link.fCurrentCommand = aCommand;
  SetUpSwLink(Link);
}

// The caller owns the link. It is set up but not connected; InitialiseSettings or
// InitaliseForPcbTools does that when the command starts.
std::unique_ptr<TToSw> NewSwLink(const std::string& aCommand)
{
  auto Link = std::make_unique<TToSw>();
  SetUpSwLink(*Link, aCommand);
  return Link;
}
