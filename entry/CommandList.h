// The extension's commands as the host lists them: each command's name, in the order the module
// registers them, and what it does in one line. The procedures behind them are in CommandTable.cpp;
// this list has no other dependency, so the host program can show it without loading the library.
#pragma once

#include <array>
#include <string_view>

/// A command's name and its one-line purpose.
struct TDoRovezavCommandInfo
{
  // The command's identifier as text, spelled exactly as registered; an odd spelling such as
  // "ShowPartUseage" is part of the name, and correcting it here alone would break a match by
  // text. Being a string_view, it owns nothing: the entries below point at string literals, which
  // live as long as the program, whereas a view of a temporary std::string would dangle. The place
  // in the array carries meaning too, since it follows the order of registration: index 0 is
  // "CreateSolidWorksAssembly" and index 63 is "RoundSketchCoords". A new command therefore goes
  // where it is registered, not where it would sort.
  std::string_view Name;
  // One line for display, with the same lifetime rule as Name. Entries are filled by position, and
  // both fields have the same type, so a swapped pair would compile without complaint and show the
  // purpose as the name. The array size is also fixed by hand: with 65 entries and a size of 64
  // the compiler refuses the list, but with 63 entries it accepts it and leaves the last element
  // with an empty Name and Purpose. Adding or removing a command therefore means changing the 64
  // in the declaration as well.
  std::string_view Purpose;
};

/// The 64 commands in the order of registration.
inline constexpr std::array<TDoRovezavCommandInfo, 64> cDoRovezavCommandList = {{
    {"CreateSolidWorksAssembly", "builds the board part and the product assembly in SolidWorks"},
    {"CreateBoardOutlinePart", "builds the board part only"},
    {"ReviewHeightsInPCB", "opens the height editor for the current board"},
    {"DoRovezavPrefs", "opens the preferences dialog"},
    {"ImportFromSolidWorks",
     "reads board outline, cut-outs, mounting holes, then component positions back into the PCB"},
    {"ImportBoardOutlineFromSW", "reads the board outline back"},
    {"ImportMountingHolesFromSW", "reads the mounting holes back"},
    {"UpdateComponentLocationsFromSW", "moves PCB components to their assembly positions"},
    {"SynchSwComponentLocations", "moves assembly components to their PCB positions"},
    {"ShowPlacementDifferences", "lists placement differences between assembly and PCB"},
    {"CheckOutline", "checks the outline layer for gaps and bad elements"},
    {"CheckCompOutline", "checks the component outlines of the board"},
    {"CheckCompOutlineFromPcbLib", "checks the outlines of the current PCB library"},
    {"CheckForOutlining", "runs the outlining check"},
    {"UpdateOutlinePart", "opens the dialog that updates the board part from the PCB"},
    {"SetSelectedPadsAsMountingHoles", "renames the selected free pads as mounting holes"},
    {"JumpToPcb", "from an outlining PCB, shows the source PCB at the same place"},
    {"SetSwPartConfigurations", "shows status-bar texts only"},
    {"SetSwAssemblyConfigurations", "adds the assembly configurations"},
    {"ShowMaxHeightViolations", "shows status-bar texts only"},
    {"ShowPartUseage", "lists the part used for each footprint"},
    {"ShowMissingParts", "lists the footprints without a part"},
    {"PlaceLibParts", "shows status-bar texts; no other effect"},
    {"SetLibComponentStepFile",
     "shows status-bar texts and gathers a list of the current library component's 3D bodies"},
    {"AboutDoRovezav", "shows the extension's details with an offer to copy them"},
    {"ExportSolidWorksThread", "shows the message \"Command not yet implemented\""},
    {"AddBomConfigurations",
     "writes the components' parameters into their SolidWorks parts as custom properties"},
    {"UpdateHeightsFromSW", "sets PCB component heights from the SolidWorks part heights"},
    {"Load3dModelFieldFromXrefFile",
     "fills the 3D model field of the components from the part cross-reference"},
    {"CreateVariantConfigurations", "adds one assembly configuration per variant"},
    {"SendOutlineToAssy",
     "adds the outlines of the current outlining PCB as features to the board part"},
    {"NewPcbFromSolidWorks", "makes a new PCB from the SolidWorks model"},
    {"ImportHeightRulesFromAssembly", "makes height rules from the model's extrusions"},
    {"ImportKeepoutsFromAssembly", "makes keep-outs from the model's extrusions"},
    {"ImportTopPads", "reads top pads from the model"},
    {"ImportBottomPads", "reads bottom pads from the model"},
    {"EditXrefFile", "opens the part cross-reference editor"},
    {"UtilityCommand", "nothing"},
    {"Help", "opens the help file at its introduction"},
    {"GettingStarted", "opens the getting-started guide"},
    {"CreateVirtualSwBom", "builds an assembly of the board part and automatic parts only"},
    {"CheckForDuplicateElements", "opens the duplicate-object dialog"},
    {"CheckForZeroLengthElements", "opens the same dialog for zero-length tracks and arcs"},
    {"CreatePCBLib", "nothing"},
    {"InvokePcbTools", "opens the PCB Tools window over SolidWorks"},
    {"JumpToSketchElementLocation", "jumps in the PCB to the selected SolidWorks sketch element"},
    {"SetSwPartFromPcbLib", "opens the SolidWorks part of the current library component"},
    {"BodiesToPart", "makes part features from the component's 3D bodies"},
    {"BodiesFromPart", "makes 3D bodies from the part's features"},
    {"CheckTopPads", "nothing"},
    {"CheckBottomPads", "nothing"},
    {"CheckVias", "nothing"},
    {"CheckTopTracks", "nothing"},
    {"CheckBottomTracks", "nothing"},
    {"CheckTopOverlay", "nothing"},
    {"CheckBottomOverlay", "nothing"},
    {"CheckTopOverlayText", "nothing"},
    {"CheckBottomOverlayText", "nothing"},
    {"CheckTopPolygons", "nothing"},
    {"CheckBottomPolygons", "nothing"},
    {"CheckTopAssemblyData", "nothing"},
    {"CheckBottomAssemblyData", "nothing"},
    {"SetSketchRounding", "asks for and stores the sketch rounding value"},
    {"RoundSketchCoords",
     "rounds the positions of the product assembly's components to the stored decimals"},
}};
