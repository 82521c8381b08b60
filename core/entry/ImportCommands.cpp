// Bodies of the commands that read a SolidWorks model back into the PCB or update the model.
#include "core/entry/ImportCommands.h"

#include "core/entry/ModelCommands.h"
#include "core/entry/NotAvailable.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "swbuilder/SendToSw.h"

#include <memory>

namespace
{

/// Runs a body on a new link set up for the command aName; the status bar is cleared afterwards,
/// also after an exception.
template <class TWork>
void RunOnNewLink(const std::string& aName, TWork aWork)
{
  auto Link = std::make_unique<TToSw>();
  // Declared after Link, so it is destroyed first: the status bar is cleared while the link still
  // exists, then the link is freed. It is also in place before the setup, so an exception from
  // SetUpSwLink clears the bar too.
  const TScopeExit Clear([] { StatusBar_Clear(); });
  Link->fCurrentCommand = aName;
  SetUpSwLink(*Link);
  aWork(*Link);
}

} // namespace

void RunImportFromSolidWorks()
{
  ReportCommandNotAvailable("ImportFromSolidWorks");
}
void RunImportBoardOutlineFromSW()
{
  ReportCommandNotAvailable("ImportBoardOutlineFromSW");
}
void RunImportMountingHolesFromSW()
{
  ReportCommandNotAvailable("ImportMountingHolesFromSW");
}
void RunUpdateComponentLocationsFromSW()
{
  // ImportDataFromSw takes seven positional flags, and each caller here sets exactly one. The
  // fourth selects moving the PCB components to their assembly positions.
  RunOnNewLink("Update PCB component Locations from SolidWorks", [](TToSw& Link)
               { Link.ImportDataFromSw(false, false, false, true, false, false, false); });
}
void RunSynchSwComponentLocations()
{
  // The fifth flag selects the opposite direction to the fourth: the assembly parts move and the
  // PCB supplies the positions.
  RunOnNewLink("UPdating SolidWorks parts from PCB", [](TToSw& Link)
               { Link.ImportDataFromSw(false, false, false, false, true, false, false); });
}
void RunShowPlacementDifferences()
{
  // The link is owned here and only lent to the call below, so it is freed after the status bar
  // has been cleared.
  auto Link = std::make_unique<TToSw>();
  ShowPlacementDifferencesOnLink(*Link);
}
// Takes the same steps as RunOnNewLink but on a link the caller owns, so a caller that already has
// one can use it. The caller's fCurrentCommand is overwritten and not restored.
void ShowPlacementDifferencesOnLink(TToSw& Link)
{
  const TScopeExit Clear([] { StatusBar_Clear(); });
  Link.fCurrentCommand = "Show Placement Differences";
  SetUpSwLink(Link);
  Link.ImportDataFromSw(false, false, false, false, false, true, false);
}
void RunUpdateOutlinePart()
{
  ReportCommandNotAvailable("UpdateOutlinePart");
}
void RunUpdateHeightsFromSW()
{
  RunOnNewLink("Update Heights from SolidWorks",
               [](TToSw& Link) { Link.UpdateAdComponentHeightsFromSwPartHeights(); });
}
void RunNewPcbFromSolidWorks()
{
  ReportCommandNotAvailable("NewPcbFromSolidWorks");
}
void RunImportHeightRulesFromAssembly()
{
  ReportCommandNotAvailable("ImportHeightRulesFromAssembly");
}
void RunImportKeepoutsFromAssembly()
{
  ReportCommandNotAvailable("ImportKeepoutsFromAssembly");
}
void RunImportPads(bool TopSide)
{
  // TopSide only selects which command name is reported.
  ReportCommandNotAvailable(TopSide ? "ImportTopPads" : "ImportBottomPads");
}
void RunPanelUpdateFromSolidWorks(TToSw& /*Link*/)
{
  ReportCommandNotAvailable("Update from SolidWorks");
}
void RunPanelUpdateSwFeaturesFromPcb(TToSw& /*Link*/)
{
  ReportCommandNotAvailable("Update SolidWorks features from PCB");
}
