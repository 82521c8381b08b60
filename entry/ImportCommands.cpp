// Bodies of the commands that read a SolidWorks model back into the PCB or update the model.
#include "entry/ImportCommands.h"

#include "core/GetRegInfoExt.h"
#include "core/HostDocuments.h"
#include "core/HostHelp.h"
#include "entry/ModelCommands.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "pcbaccess/UpdateOptions.h"
#include "platform/host/Application.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"
#include "ui/GetObjectInfo.h"

#include <memory>

namespace
{

/// The row of a panel Update with nothing ticked.
constexpr const char* cNothingToUpdate =
    "Nothing to update: no feature or component is ticked in the panel";

/// Runs a body on a new link set up for the command aName; the status bar is cleared afterwards,
/// also after an exception.
template <class TWork>
void RunOnNewLink(const std::string& aName, TWork aWork)
{
  auto Link = std::make_unique<TToSw>();
  const TScopeExit Clear([] { StatusBar_Clear(); });
  SetUpSwLink(*Link, aName);
  aWork(*Link);
  Link->RaiseIfNotDone();
}

} // namespace

void RunImportFromSolidWorks()
{
  ShowSwConnectStatus();
  RunOnNewLink(
      "Import from SolidWorks",
      [](TToSw& Link)
      {
        // Outline, cut-outs and holes first; then the component positions on the same
        // link.
        Link.ImportDataFromSw({.BoardOutline = true, .CutOuts = true, .MountingHoles = true});
        // With the board part read, what it brought is kept: an assembly not found is
        // a warning (its row says so), not a command that did nothing.
        Link.ImportDataFromSw({.ComponentsFromSw = true, .BoardPartRead = Link.fNotDone.empty()});
      });
}
void RunImportBoardOutlineFromSW()
{
  ShowSwConnectStatus();
  StatusBar_SetText(3, "Importing Board Outline From SolidWorks");
  RunOnNewLink("Import Board Outline from SolidWorks",
               [](TToSw& Link) { Link.ImportDataFromSw({.BoardOutline = true}); });
}
void RunImportMountingHolesFromSW()
{
  ShowSwConnectStatus();
  StatusBar_SetText(3, "Importing Mounting Holes From SolidWorks");
  RunOnNewLink("Import Mounting Holes from SolidWorks",
               [](TToSw& Link) { Link.ImportDataFromSw({.MountingHoles = true}); });
}
void RunUpdateComponentLocationsFromSW()
{
  RunOnNewLink("Update PCB component Locations from SolidWorks",
               [](TToSw& Link) { Link.ImportDataFromSw({.ComponentsFromSw = true}); });
}
void RunSynchSwComponentLocations()
{
  RunOnNewLink("UPdating SolidWorks parts from PCB",
               [](TToSw& Link) { Link.ImportDataFromSw({.ComponentsToSw = true}); });
}
void RunShowPlacementDifferences()
{
  auto Link = std::make_unique<TToSw>();
  ShowPlacementDifferencesOnLink(*Link);
}
void ShowPlacementDifferencesOnLink(TToSw& Link)
{
  const TScopeExit Clear([] { StatusBar_Clear(); });
  SetUpSwLink(Link, "Show Placement Differences");
  Link.ImportDataFromSw({.ShowPlacementDiffs = true});
  Link.RaiseIfNotDone();
}
void RunUpdateOutlinePart()
{
  // The link outlives the dialog that holds it; both are freed however the command ends.
  auto Link = std::make_unique<TToSw>();
  auto Dialog = std::make_unique<TGetObjectInfo>(&Application());
  SetUpSwLink(*Link, "Update Board Outline Part");
  if (!Link->GetBoardPartForUpdate())
  {
    // A model the update refuses says why, and the command fails with it.
    if (!Link->fUpdateBoardNotReached.empty())
    {
      Link->DisplayReportsInMessagePanel(Link->FProductName);
      throw Exception(Link->fUpdateBoardNotReached);
    }
    // The update has no part to work on: the command fails with the box's text.
    MessageDlg("Failed to Open Board Outline Part", mtError, TMsgDlgButtons{mbOK});
    throw Exception("Failed to Open Board Outline Part");
  }
  Dialog->FAppHelpFileName = cHelpFileName;
  Dialog->FHelpTopic = "Update_PCB_Part";
  Dialog->FSw = Link.get();
  Dialog->fReg = GlobalReg;
  Dialog->Caption = "Update PCB Part";
  Dialog->ShowModal();
  // An update that reached no board part has said so; the command fails with it.
  if (!Link->fUpdateBoardNotReached.empty())
    throw Exception(Link->fUpdateBoardNotReached);
}
void RunUpdateHeightsFromSW()
{
  RunOnNewLink("Update Heights from SolidWorks",
               [](TToSw& Link) { Link.UpdateAdComponentHeightsFromSwPartHeights(); });
}
void RunNewPcbFromSolidWorks()
{
  // The document made here only gives the link a board; the import makes the PCB named after the
  // model and works on that one.
  const std::string Placeholder = "NewSwPcb.PcbDoc";
  if (!CreateNewPcbDocument(Placeholder))
    return;
  if (!GetCurrentPcbBoard())
    return;
  std::string NotDone;
  {
    const auto Link = NewSwLink("New PCB from SW");
    Link->ImportDataFromSw({.BoardOutline = true,
                            .CutOuts = true,
                            .MountingHoles = true,
                            .ComponentsFromSw = true,
                            .CreateNewPcb = true});
    NotDone = Link->fNotDone;
  }
  CloseDocumentAndCheck(Placeholder);
  if (!NotDone.empty())
    throw Exception(NotDone);
}
void RunImportHeightRulesFromAssembly()
{
  const auto Link = NewSwLink("Update Height Rules from Extrusions");
  Link->ImportHeightRules();
  Link->RaiseIfNotDone();
}
void RunImportKeepoutsFromAssembly()
{
  const auto Link = NewSwLink("Update Keepouts from Extrusions");
  Link->ImportKeepouts();
  Link->RaiseIfNotDone();
}
void RunImportPads(bool TopSide)
{
  const auto Link = NewSwLink("Import Pads");
  Link->ImportPadsFromSw(TopSide);
  Link->RaiseIfNotDone();
}
void RunPanelUpdateFromSolidWorks(TToSw& Link)
{
  const TScopeExit Clear([] { StatusBar_Clear(); });
  SetUpSwLink(Link, "Update from SolidWorks");
  bool BoardOutline = false, CutOuts = false, MountingHoles = false, Keepouts = false,
       HeightRules = false, Components = false;
  if (GlobalReg)
    ReadUpdateFrom3dSettings(*GlobalReg, BoardOutline, CutOuts, MountingHoles, Keepouts,
                             HeightRules, Components);
  if (BoardOutline || CutOuts || MountingHoles || Components)
    Link.ImportDataFromSw({.BoardOutline = BoardOutline,
                           .CutOuts = CutOuts,
                           .MountingHoles = MountingHoles,
                           .ComponentsFromSw = Components});
  if (Keepouts)
    Link.ImportKeepouts();
  if (HeightRules)
    Link.ImportHeightRules();
}
void RunPanelUpdateSwFeaturesFromPcb(TToSw& Link)
{
  using namespace FeatureUpdate;
  ShowSwConnectStatus();
  const TScopeExit Clear([] { StatusBar_Clear(); });
  SetUpSwLink(Link, "Update SolidWorks features from PCB");
  bool BoardOutline = false, CutOuts = false, AllMountingHoles = false, Keepouts = false,
       HeightRules = false, AllComponents = false, Pads = false, Vias = false, Tracks = false,
       Polygons = false, Planes = false, Overlays = false, OverlayText = false;
  if (GlobalReg)
    ReadUpdateFromPcbSettings(*GlobalReg, BoardOutline, CutOuts, AllMountingHoles, Keepouts,
                              HeightRules, AllComponents, Pads, Vias, Tracks, Polygons, Planes,
                              Overlays, OverlayText);
  bool PinHoles = false, ViaHoles = false;
  if (GlobalReg)
    ReadUpdateHoleSettings(*GlobalReg, PinHoles, ViaHoles);
  if (!(BoardOutline || CutOuts || AllMountingHoles || Keepouts || HeightRules || AllComponents ||
        Pads || Vias || Tracks || Polygons || Planes || Overlays || OverlayText || PinHoles ||
        ViaHoles))
  {
    // Nothing ticked: the user hears so rather than a run that silently did nothing.
    Link.FStatusReportList->Add(cNothingToUpdate);
    Link.DisplayReportsInMessagePanel(Link.FProductName);
    return;
  }
  if (AllComponents)
    Link.ImportDataFromSw({.ComponentsToSw = true});
  if (BoardOutline)
    Link.UpdateOutlinePartExt(uaBOARDOUTLINE);
  if (CutOuts)
    Link.UpdateOutlinePartExt(uaCUTOUTS);
  if (AllMountingHoles)
  {
    Link.UpdateOutlinePartExt(uaPLATEDMTGHOLES);
    Link.UpdateOutlinePartExt(uaNONPLATEDMTGHOLES);
  }
  // The same hole updates as the update dialog's "Plated", "Non-Plated" and "Vias" boxes.
  if (PinHoles)
  {
    Link.UpdateOutlinePartExt(uaPLATEDHOLES);
    Link.UpdateOutlinePartExt(uaNONPLATEDHOLES);
  }
  if (ViaHoles)
    Link.UpdateOutlinePartExt(uaVIAHOLES);
  // The layer-document updates leave their reports to the caller: shown once at the end.
  bool LayerUpdates = false;
  auto UpdateLayers = [&](TUpdateAction aAction)
  {
    LayerUpdates = true;
    Link.UpdatePcbFeatures(aAction);
  };
  if (Keepouts)
    UpdateLayers(uaKEEPOUTS);
  if (HeightRules)
    UpdateLayers(uaHEIGHTRULES);
  if (Pads || Vias || Tracks || Polygons || Planes)
    UpdateLayers(uaANYPCBFEATURE);
  if (Overlays)
  {
    UpdateLayers(uaOUTLINETOPSILKSCREEN);
    UpdateLayers(uaOUTLINEBOTTOMSILKSCREEN);
  }
  if (OverlayText)
  {
    UpdateLayers(uaOUTLINETOPSILKTEXT);
    UpdateLayers(uaOUTLINEBOTTOMSILKTEXT);
  }
  if (LayerUpdates)
    Link.DisplayReportsInMessagePanel(Link.FProductName);
  // An update that found no board document has said so (each ticked update the same): the run
  // fails with that reason, so that no one takes it for done.
  if (!Link.fUpdateBoardNotReached.empty())
    throw Exception(Link.fUpdateBoardNotReached);
}
