// The extension's command table: the 64 command names in order of registration and their
// procedures.
#include "entry/CommandTable.h"

#include "entry/CheckCommands.h"
#include "entry/ImportCommands.h"
#include "entry/ModelCommands.h"
#include "entry/UtilityCommands.h"
#include "platform/ui/Dialogs.h"

#include <map>
#include <stdexcept>

namespace
{

// Every procedure ignores the host's view and the parameter text and runs one body; it catches
// nothing, so an exception from the body reaches the launcher as a failed command.
using TView = std::shared_ptr<IServerDocumentView>;

/// The procedure behind each command name.
std::map<std::string, TCommandProc> CommandProcedures()
{
  // The keys are matched character for character, letter case included, against the names in
  // cDoRovezavCommandList, so a spelling such as "ShowPartUseage" must be the same in both places.
  // If one name stood here twice, std::map would keep a single entry and drop the other without an
  // error. Several names share one body and differ only in the argument fixed here:
  // RunReviewPartXref gets false for "ShowPartUseage" and true for "ShowMissingParts", and
  // RunPcbLibPartCommand gets 0, 1 or 2. The order of the entries has no effect, because the
  // caller takes the order from the command list.
  return {
      {"CreateSolidWorksAssembly",
       [](const TView&, const std::string&) { RunCreateSolidWorksAssembly(); }},
      {"CreateBoardOutlinePart",
       [](const TView&, const std::string&) { RunCreateBoardOutlinePart(); }},
      {"ReviewHeightsInPCB", [](const TView&, const std::string&) { RunReviewHeightsInPCB(); }},
      {"DoRovezavPrefs", [](const TView&, const std::string&) { RunDoRovezavPrefs(); }},
      {"ImportFromSolidWorks", [](const TView&, const std::string&) { RunImportFromSolidWorks(); }},
      {"ImportBoardOutlineFromSW",
       [](const TView&, const std::string&) { RunImportBoardOutlineFromSW(); }},
      {"ImportMountingHolesFromSW",
       [](const TView&, const std::string&) { RunImportMountingHolesFromSW(); }},
      {"UpdateComponentLocationsFromSW",
       [](const TView&, const std::string&) { RunUpdateComponentLocationsFromSW(); }},
      {"SynchSwComponentLocations",
       [](const TView&, const std::string&) { RunSynchSwComponentLocations(); }},
      {"ShowPlacementDifferences",
       [](const TView&, const std::string&) { RunShowPlacementDifferences(); }},
      {"CheckOutline", [](const TView&, const std::string&) { RunCheckOutline(false); }},
      {"CheckCompOutline", [](const TView&, const std::string&) { RunCheckCompOutline(); }},
      {"CheckCompOutlineFromPcbLib",
       [](const TView&, const std::string&) { RunCheckCompOutlineFromPcbLib(); }},
      {"CheckForOutlining", [](const TView&, const std::string&) { RunCheckForOutlining(); }},
      {"UpdateOutlinePart", [](const TView&, const std::string&) { RunUpdateOutlinePart(); }},
      {"SetSelectedPadsAsMountingHoles",
       [](const TView&, const std::string&) { RunSetSelectedPadsAsMountingHoles(); }},
      {"JumpToPcb", [](const TView&, const std::string&) { RunJumpToPcb(); }},
      {"SetSwPartConfigurations",
       [](const TView&, const std::string&) { RunSetSwPartConfigurations(); }},
      {"SetSwAssemblyConfigurations",
       [](const TView&, const std::string&) { RunSetSwAssemblyConfigurations(); }},
      {"ShowMaxHeightViolations",
       [](const TView&, const std::string&) { RunShowMaxHeightViolations(); }},
      {"ShowPartUseage", [](const TView&, const std::string&) { RunReviewPartXref(false); }},
      {"ShowMissingParts", [](const TView&, const std::string&) { RunReviewPartXref(true); }},
      {"PlaceLibParts", [](const TView&, const std::string&) { RunPlaceLibParts(); }},
      {"SetLibComponentStepFile",
       [](const TView&, const std::string&) { RunSetLibComponentStepFile(); }},
      {"AboutDoRovezav", [](const TView&, const std::string&) { RunAboutDoRovezav(); }},
      {"ExportSolidWorksThread",
       [](const TView&, const std::string&) { ShowMessage("Command not yet implemented"); }},
      {"AddBomConfigurations", [](const TView&, const std::string&) { RunAddBomConfigurations(); }},
      {"UpdateHeightsFromSW", [](const TView&, const std::string&) { RunUpdateHeightsFromSW(); }},
      {"Load3dModelFieldFromXrefFile",
       [](const TView&, const std::string&) { RunLoad3dModelFieldFromXrefFile(); }},
      {"CreateVariantConfigurations",
       [](const TView&, const std::string&) { RunCreateVariantConfigurations(); }},
      {"SendOutlineToAssy", [](const TView&, const std::string&) { RunSendOutlineToAssy(); }},
      {"NewPcbFromSolidWorks", [](const TView&, const std::string&) { RunNewPcbFromSolidWorks(); }},
      {"ImportHeightRulesFromAssembly",
       [](const TView&, const std::string&) { RunImportHeightRulesFromAssembly(); }},
      {"ImportKeepoutsFromAssembly",
       [](const TView&, const std::string&) { RunImportKeepoutsFromAssembly(); }},
      {"ImportTopPads", [](const TView&, const std::string&) { RunImportPads(true); }},
      {"ImportBottomPads", [](const TView&, const std::string&) { RunImportPads(false); }},
      {"EditXrefFile", [](const TView&, const std::string&) { RunEditXrefFile(); }},
      {"UtilityCommand", [](const TView&, const std::string&) { RunUtilityCommand(); }},
      {"Help", [](const TView&, const std::string&) { RunHelp(); }},
      {"GettingStarted", [](const TView&, const std::string&) { RunGettingStarted(); }},
      {"CreateVirtualSwBom", [](const TView&, const std::string&) { RunCreateVirtualSwBom(); }},
      {"CheckForDuplicateElements",
       [](const TView&, const std::string&) { RunCheckForDuplicateElements(); }},
      {"CheckForZeroLengthElements",
       [](const TView&, const std::string&) { RunCheckForZeroLengthElements(); }},
      {"CreatePCBLib", [](const TView&, const std::string&) { RunCreatePCBLib(""); }},
      {"InvokePcbTools", [](const TView&, const std::string&) { RunInvokePcbTools(); }},
      {"JumpToSketchElementLocation",
       [](const TView&, const std::string&) { RunJumpToSketchElementLocation(); }},
      {"SetSwPartFromPcbLib", [](const TView&, const std::string&) { RunPcbLibPartCommand(0); }},
      {"BodiesToPart", [](const TView&, const std::string&) { RunPcbLibPartCommand(1); }},
      {"BodiesFromPart", [](const TView&, const std::string&) { RunPcbLibPartCommand(2); }},
      {"CheckTopPads", [](const TView&, const std::string&) {}},
      {"CheckBottomPads", [](const TView&, const std::string&) {}},
      {"CheckVias", [](const TView&, const std::string&) {}},
      {"CheckTopTracks", [](const TView&, const std::string&) {}},
      {"CheckBottomTracks", [](const TView&, const std::string&) {}},
      {"CheckTopOverlay", [](const TView&, const std::string&) {}},
      {"CheckBottomOverlay", [](const TView&, const std::string&) {}},
      {"CheckTopOverlayText", [](const TView&, const std::string&) {}},
      {"CheckBottomOverlayText", [](const TView&, const std::string&) {}},
      {"CheckTopPolygons", [](const TView&, const std::string&) {}},
      {"CheckBottomPolygons", [](const TView&, const std::string&) {}},
      {"CheckTopAssemblyData", [](const TView&, const std::string&) {}},
      {"CheckBottomAssemblyData", [](const TView&, const std::string&) {}},
      {"SetSketchRounding", [](const TView&, const std::string&) { RunSketchRounding(1); }},
      {"RoundSketchCoords", [](const TView&, const std::string&) { RunSketchRounding(2); }},
  };
}

} // namespace

// Joins two sources: cDoRovezavCommandList gives order, name and purpose, and CommandProcedures
// gives the code to run. The join is checked in both directions, so adding, renaming or removing a
// command means changing both places together. The first call builds the table and later calls
// return the same object, so the reference stays valid until the program's static objects are
// destroyed. If the build throws, the static counts as not initialised and the next call tries
// again.
const std::vector<TDoRovezavCommand>& DoRovezavCommandTable()
{
  // The listed commands in their order, each with its procedure; a name listed without a
  // procedure, or a procedure for no listed name, is a fault of this file.
  static const std::vector<TDoRovezavCommand> Table = []
  {
    // A working copy that the loop below empties entry by entry; whatever is left at the end
    // belongs to no listed command.
    std::map<std::string, TCommandProc> Procedures = CommandProcedures();
    // A separate vector is needed because the map is sorted by name and so can't hold the order of
    // registration.
    std::vector<TDoRovezavCommand> Commands;
    // The walk follows the list and not the map, which is what gives the result the list's order.
    for (const TDoRovezavCommandInfo& Info : cDoRovezavCommandList)
    {
      // The map's keys are std::string, so the listed name is converted before the exact,
      // case-sensitive lookup.
      const auto Found = Procedures.find(std::string(Info.Name));
      // This also catches a name listed twice: its first occurrence removes the procedure from the
      // map, so the second finds nothing and throws. Without the test the code below would
      // dereference the end iterator.
      if (Found == Procedures.end())
        throw std::logic_error("no procedure for the command " + std::string(Info.Name));
      // The procedure is copied out of the map, so the table entry doesn't depend on the map entry
      // that is erased next.
      Commands.push_back({std::string(Info.Name), std::string(Info.Purpose), Found->second});
      // Erasing has to come after the copy, since it invalidates Found. It also marks the
      // procedure as used for the check after the loop.
      Procedures.erase(Found);
    }
    // Only procedures that no listed name claimed are still here. If "Help" were taken out of the
    // list but left in the map, the map would end as {"Help"} and the message would name it. With
    // several left over, the message names just the first in alphabetical order, so the others
    // show up one at a time as each is corrected.
    if (!Procedures.empty())
      throw std::logic_error("a procedure for the unlisted command " + Procedures.begin()->first);
    // Reached only when names and procedures matched one to one, so a caller never sees a partly
    // filled table.
    return Commands;
  }();
  return Table;
}
