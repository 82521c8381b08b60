// Bodies of the dialog, library, help and utility commands.
#pragma once

#include <string>
#include <vector>

class TToSw;
class TXrefWithConfigs;

/// Whether a PCB library is the document in front; when none is, the link's one error row "A PCB
/// Library must be open" is shown and the answer is false.
bool PcbLibraryInFront(TToSw& aLink);

void RunReviewHeightsInPCB();
/// The preferences dialog over the shared store.
void RunDoRovezavPrefs();
/// The designator colour dialog for the current board's prefixes.
void RunColourSettings();
/// A Messages-panel line "Double click to display" that opens aFileName.
void ShowTextFileMessage(const std::string& aFileName);
/// Lists the footprints without a part with True, the part used for each footprint with False.
void RunReviewPartXref(bool ListMissingParts);
/// Sets up a link and frees it; nothing else.
void RunPlaceLibParts();
/// Lists the 3D bodies of the current library footprint in the Messages panel.
void RunSetLibComponentStepFile();
/// Parts for the STEP models of the current PCB library's footprints, beside the library.
void RunCreatePartsFromPcbLib();
/// The extension's details in a Yes/No box; Yes copies them (all lines but the question) to the
/// clipboard.
void RunAboutDoRovezav();
void RunLoad3dModelFieldFromXrefFile();
/// The footprint cross-reference editor on the file named by "FootprintXrefFile", for the current
/// board's footprints; it never connects to SolidWorks.
void RunEditXrefFile();
/// Does nothing.
void RunUtilityCommand();
/// Opens the help file beside the host program at its introduction.
void RunHelp();
/// Opens the getting-started guide beside the host program at its introduction.
void RunGettingStarted();
/// Does nothing.
void RunCreatePCBLib(const std::string& aText);
void RunInvokePcbTools();
/// 0 opens the library component's part, 1 makes part features from its bodies, 2 a new
/// component from the part's features, 3 updates the current component's bodies.
void RunPcbLibPartCommand(int Mode);

/// Sets the editor's extensions, help file and topic, the current board's footprints and the file
/// named by "FootprintXrefFile" of the editor's store.
void PrepareXrefEditor(TXrefWithConfigs& aEditor);

/// The about box's lines, in order, the closing question last.
std::vector<std::string> AboutDoRovezavLines();
