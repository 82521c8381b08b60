// The update-option dialog: its controls, the rules that tie the pad, track and "Include Pads"
// boxes together, the state it keeps in the settings store, and the updates OK runs.
#include "ui/GetObjectInfo.h"

#include "core/HostHelp.h"
#include "core/ProductConstants.h"
#include "platform/host/Application.h"
#include "platform/host/StatusBar.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"

namespace
{

/// The prefix of every value the dialog stores: the form's name.
constexpr const char* cFormName = "GetObjectInfo";

} // namespace

// Builds and wires the controls but reads no setting: the store, the help names and the link are
// public fields the opening command fills in later, so stored state is loaded only in FormShow.
TGetObjectInfo::TGetObjectInfo(TApplicationObject* AOwner) : TServerDialog(AOwner)
{
  Form.Name = cFormName;
  Form.Caption = "Update PCB";
  Caption = Form.Caption;
  Form.ClientWidth = 345;
  Form.ClientHeight = 394;
  // The outer size too: the stored place and size are the form's outer ones.
  Form.Width = Form.ClientWidth;
  Form.Height = Form.ClientHeight;
  // A caption is also part of the key its box is stored under, so rewording one loses the
  // remembered choice, and two boxes with the same caption would share one value.
  const std::pair<TCheckBox*, const char*> Top[] = {
      {&BoardOutline, "Board Outline"},      {&Keepouts, "Keepouts"},
      {&RoutingOutline, "Routing Outline"},  {&HeightRules, "Height Rules"},
      {&cbBoardThickess, "Board Thickness"}, {&cbCopperThickess, "Copper Thickness"}};
  for (const auto& [Box, Text] : Top)
  {
    Box->Caption = Text;
    Form.AddCheckBox(*Box);
  }
  HolesGroup.Caption = "Holes";
  Form.AddControl(HolesGroup);
  // ViaHoles is stored as "GetObjectInfoVias", while the box named Vias below, captioned "Via
  // Pads", is stored as "GetObjectInfoVia Pads".
  const std::pair<TCheckBox*, const char*> Holes[] = {
      {&PlatedHoles, "Plated"},
      {&NonPlatedHoles, "Non-Plated"},
      {&PlatedMountingHoles, "Plated Mounting"},
      {&NonPlatedMountingHoles, "Non-Plated Mounting"},
      {&ViaHoles, "Vias"}};
  for (const auto& [Box, Text] : Holes)
  {
    Box->Caption = Text;
    Box->SetParent(HolesGroup);
  }
  OutlineGroup.Caption = "Outline";
  Form.AddControl(OutlineGroup);
  const std::pair<TCheckBox*, const char*> Outline[] = {
      {&TopPads, "Top Pads"},
      {&BottomPads, "Bottom Pads"},
      {&Vias, "Via Pads"},
      {&TopTracks, "Top Tracks"},
      {&BottomTracks, "Bottom Tracks"},
      {&TopPolygons, "Top Polygons"},
      {&BottomPolygons, "Bottom Polygons"},
      {&TopOverlay, "Top Silk Screen"},
      {&BottomOverlay, "Bottom Silk Screen"},
      {&TopOverlayText, "Top Silk Screen Text"},
      {&BottomOverlayText, "Bottom Silk Screen Text"},
      {&IncludePads, "Include Pads"},
      {&OutlinePadsAndVias, "Outline"}};
  for (const auto& [Box, Text] : Outline)
  {
    Box->Caption = Text;
    Box->SetParent(OutlineGroup);
  }
  // Only these six boxes affect others; the rest can be ticked in any combination.
  TopPads.OnClick = [this](TObject* Sender) { TopPadsClick(Sender); };
  BottomPads.OnClick = [this](TObject* Sender) { BottomPadsClick(Sender); };
  Vias.OnClick = [this](TObject* Sender) { ViasClick(Sender); };
  TopTracks.OnClick = [this](TObject* Sender) { TopTracksClick(Sender); };
  BottomTracks.OnClick = [this](TObject* Sender) { BottomTracksClick(Sender); };
  IncludePads.OnClick = [this](TObject* Sender) { IncludePadsClick(Sender); };
  btnOK.Caption = "OK";
  btnOK.Default = true;
  btnOK.ModalResult = mrOk;
  btnOK.OnClick = [this](TObject* Sender) { btnOKClick(Sender); };
  btnCancel.Caption = "Cancel";
  btnCancel.Cancel = true;
  btnCancel.ModalResult = mrCancel;
  btnHelp.Caption = "Help";
  btnHelp.OnClick = [this](TObject* Sender) { btnHelpClick(Sender); };
  for (TButton* Button : {&btnOK, &btnCancel, &btnHelp})
    Form.AddButton(*Button);
  Form.AddControl(StatusBar1);
}

// The result of the dialog is not looked at, so the boxes are stored after Cancel as well as after
// OK.
TGetObjectInfo::~TGetObjectInfo()
{
  // A dialog never shown holds no choice of the user's: the stored one is kept.
  if (FShown)
    FormDestroy(nullptr);
}

// FShown is set only once FormShow has returned: if loading throws, the destructor does not
// overwrite the stored choice with half-loaded boxes.
void TGetObjectInfo::Execute()
{
  Form.Caption = Caption;
  FormShow(nullptr);
  FShown = true;
  ModalResult = Form.ShowModal();
}

// The order matters because loading a box runs its click rule. IncludePads and OutlinePadsAndVias
// follow the pad, via and track boxes, whose rules can clear or disable them; loaded earlier,
// their stored ticks could be lost.
std::vector<TCheckBox*> TGetObjectInfo::LoadOrder()
{
  return {&PlatedHoles,
          &NonPlatedHoles,
          &PlatedMountingHoles,
          &NonPlatedMountingHoles,
          &ViaHoles,
          &TopPads,
          &BottomPads,
          &Vias,
          &TopTracks,
          &BottomTracks,
          &TopPolygons,
          &BottomPolygons,
          &TopOverlay,
          &BottomOverlay,
          &TopOverlayText,
          &BottomOverlayText,
          &IncludePads,
          &OutlinePadsAndVias,
          &BoardOutline,
          &Keepouts,
          &RoutingOutline,
          &HeightRules,
          &cbBoardThickess,
          &cbCopperThickess};
}

// IncludePads and OutlinePadsAndVias are left out because they are options of the updates, handed
// to the link by btnOKClick. A new feature box belongs both here and in LoadOrder, or it is either
// not run or not remembered.
std::vector<std::pair<TCheckBox*, FeatureUpdate::TUpdateAction>> TGetObjectInfo::UpdateOrder()
{
  using namespace FeatureUpdate;
  return {{&BoardOutline, uaBOARDOUTLINE},
          {&cbBoardThickess, uaBOARDTHICKNESS},
          {&cbCopperThickess, uaCOPPERTHICKNESS},
          {&Keepouts, uaKEEPOUTS},
          {&HeightRules, uaHEIGHTRULES},
          {&RoutingOutline, uaROUTEOULINE},
          {&BottomPolygons, uaOUTLINEBOTTOMPOLYGONS},
          {&TopPolygons, uaOUTLINETOPPOLYGONS},
          {&BottomOverlayText, uaOUTLINEBOTTOMSILKTEXT},
          {&TopOverlayText, uaOUTLINETOPSILKTEXT},
          {&BottomOverlay, uaOUTLINEBOTTOMSILKSCREEN},
          {&TopOverlay, uaOUTLINETOPSILKSCREEN},
          {&BottomTracks, uaOUTLINEBOTTOMTRACKS},
          {&TopTracks, uaOUTLINETOPTRACKS},
          {&BottomPads, uaOUTLINEBOTTOMPADS},
          {&TopPads, uaOUTLINETOPPADS},
          {&Vias, uaOUTLINEVIAS},
          {&ViaHoles, uaVIAHOLES},
          {&PlatedHoles, uaPLATEDHOLES},
          {&NonPlatedHoles, uaNONPLATEDHOLES},
          {&PlatedMountingHoles, uaPLATEDMTGHOLES},
          {&NonPlatedMountingHoles, uaNONPLATEDMTGHOLES}};
}

void TGetObjectInfo::FormShow(TObject*)
{
  PadsRule();
  // Loading a ticked track box enables it again through TracksRule.
  IncludePads.Enabled = false;
  if (!FAppHelpFileName.empty())
    Application().HelpFile = FAppHelpFileName;
  // Without a store the dialog still works, with the boxes as they stand.
  if (!fReg)
    return;
  fReg->FormSettingsFromReg(Form);
  // Setting a box runs its click rule, as the user's click would.
  for (TCheckBox* Box : LoadOrder())
    Box->SetChecked(fReg->GetBooleanFromRegistry(cFormName + Box->Caption));
}

void TGetObjectInfo::FormDestroy(TObject*)
{
  if (!fReg)
    return;
  fReg->FormSettingsToReg(Form);
  for (TCheckBox* Box : LoadOrder())
    fReg->SetBooleanInRegistry(cFormName + Box->Caption, Box->Checked());
}

// Only clears and disables; enabling is left to the click handlers. With TopPads and Vias ticked,
// unticking TopPads returns early here, and "Outline" keeps its state until Vias is unticked too.
void TGetObjectInfo::PadsRule()
{
  if (TopPads.Checked() || BottomPads.Checked() || Vias.Checked())
    return;
  OutlinePadsAndVias.SetChecked(false);
  OutlinePadsAndVias.Enabled = false;
}

void TGetObjectInfo::TracksRule()
{
  if (TopTracks.Checked() || BottomTracks.Checked())
  {
    IncludePads.Enabled = true;
    return;
  }
  // This runs IncludePadsClick, which returns at once for an unticked box, so the pad boxes are
  // untouched.
  IncludePads.SetChecked(false);
  IncludePads.Enabled = false;
}

void TGetObjectInfo::TopPadsClick(TObject*)
{
  if (!TopPads.Checked())
    return PadsRule();
  OutlinePadsAndVias.Enabled = true;
  // Pads and "Include Pads" exclude each other. The two handlers do not call each other endlessly,
  // since IncludePadsClick acts only on a tick.
  IncludePads.SetChecked(false);
}

void TGetObjectInfo::BottomPadsClick(TObject*)
{
  if (!BottomPads.Checked())
    return PadsRule();
  OutlinePadsAndVias.Enabled = true;
  IncludePads.SetChecked(false);
}

// Unlike the two pad boxes, ticking this one leaves "Include Pads" as it is.
void TGetObjectInfo::ViasClick(TObject*)
{
  if (!Vias.Checked())
    return PadsRule();
  OutlinePadsAndVias.Enabled = true;
}

void TGetObjectInfo::TopTracksClick(TObject*)
{
  TracksRule();
}

void TGetObjectInfo::BottomTracksClick(TObject*)
{
  TracksRule();
}

void TGetObjectInfo::IncludePadsClick(TObject*)
{
  if (!IncludePads.Checked())
    return;
  // Each clearing runs that box's own handler and so PadsRule. With TopPads and Vias ticked, the
  // first leaves "Outline" alone and the last clears and disables it.
  TopPads.SetChecked(false);
  BottomPads.SetChecked(false);
  Vias.SetChecked(false);
}

void TGetObjectInfo::btnOKClick(TObject*)
{
  // Checked first, so without a link neither the status bar nor the form changes.
  if (!FSw)
  {
    ShowMessage("Programmer Error - 3D App. Component not assigned");
    return;
  }
  StatusBar_Clear();
  StatusBar_SetText(1, cProductName);
  StatusBar_SetText(2, "Launching/Connecting to SolidWorks");
  StatusBar_SetText(3, "Updating PCB Part");
  // Both options are set before the loop so that they are in place for every request. With
  // BoardOutline and TopPads ticked, the loop sends uaBOARDOUTLINE, then uaOUTLINETOPPADS; with no
  // feature box ticked it sends nothing.
  FSw->FOutlinePads = OutlinePadsAndVias.Checked();
  FSw->FDoPadsWithTracks = IncludePads.Checked();
  Form.Hide();
  // Each update is a whole request of its own, with its own report.
  for (const auto& [Box, Action] : UpdateOrder())
    if (Box->Checked())
      FSw->UpdateOutlinePartExt(Action);
}

// Uses the dialog's own file name, even when it is empty and FormShow left the application's help
// file alone.
void TGetObjectInfo::btnHelpClick(TObject*)
{
  ShowHelpTopic(FAppHelpFileName, FHelpTopic);
}
