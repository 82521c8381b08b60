// One change drawn from a seed, made to a seeded awkward board: in the PCB (the board file), as a
// designer edits the board after the model was built, or in the model (the saved CAD documents),
// as a mechanical engineer edits it; each with the command that carries it across.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// A change made in the PCB and the update of the model that covers it.
struct TPcbChange
{
  /// The kind of change ("hole moved") and what was changed ("MH7 25 mil along X").
  std::string Kind, What;
  /// The changed board file's text (as a save writes it).
  std::string Board;
  /// The host program's command line after the board file ("UpdateOutlinePart", "--panel
  /// DoRovezavNew2014", "SynchSwComponentLocations") and the script answering its boxes (empty:
  /// every box its default).
  std::string Command, Script;
  /// The update reaches the assemblies only (the placement sync), else the board's parts only.
  bool Assemblies = false;
  /// The command runs with the product assembly open in front.
  bool WithAssembly = true;
};

/// One change of the board file aBoard (a seeded awkward board as built), drawn from aSeed among
/// the changes of features the settings aSettings (the settings file's text) build: an edge moved,
/// a hole moved, added or deleted, a via moved, a track added or deleted, a cut-out moved or
/// deleted, a keep-out added or deleted, a rule added or deleted, or a component moved, turned or
/// flipped. Throws std::invalid_argument when aBoard is no board file.
TPcbChange ChangeAwkwardPcb(uint32_t aSeed, const std::string& aBoard,
                            const std::string& aSettings);

/// A change made in the saved model and the read-back that brings it into the PCB.
struct TModelChange
{
  std::string Kind, What;
  /// The host program's read-back command and the script answering its boxes.
  std::string Command, Script;
  /// The board file's text the read back must leave: the built board with exactly the change.
  std::string Expected;
  /// The rows that name the change, in order.
  std::vector<std::string> Rows;
};

/// One change of the model built from aBoard, drawn from aSeed, made in its saved CAD documents
/// below aDriveC (the folder standing for drive C:): a component moved, turned or flipped, a hole
/// moved, a cut-out moved or deleted, the board moved with its parts or alone, or the board's
/// thickness changed. Throws std::runtime_error when a document is missing or not as built.
TModelChange ChangeAwkwardModel(uint32_t aSeed, const std::string& aBoard,
                                const std::string& aDriveC);

/// The CAD documents (parts and assemblies) below a folder standing for drive C:, by their path
/// below it ("/Designs/Seed7.sldasm"), with their bytes.
using TCadDocuments = std::map<std::string, std::string>;
TCadDocuments ReadCadDocuments(const std::string& aDriveC);

/// What an update that covers a PCB change left wrong, aBuilt the documents before it, aUpdated
/// after it and aFresh those a fresh build of the changed PCB makes: every document the fresh
/// build makes as it was built left byte-equal; in the others that the update reaches (the
/// assemblies, else the parts), every feature the fresh build makes as built left as built and
/// every other one the fresh build's (its sketch where it has one); the documents it does not
/// reach byte-equal. Names the first document and feature that differ; empty when none does.
std::string FirstUpdateDifference(const TCadDocuments& aBuilt, const TCadDocuments& aUpdated,
                                  const TCadDocuments& aFresh, bool aAssemblies);

/// The first object in which the board file aActual differs from aExpected, each compared as
/// saved with numbers to 0.01 and in any order, cut-outs as shapes (whatever vertex they start at,
/// the way they run and the steps their arcs are stroked in); a key of the head named when it
/// differs. Empty when none does.
std::string FirstReadBackDifference(const std::string& aExpected, const std::string& aActual);

/// What a new PCB made from the model of aBoard (aNewPcb, a board file's text) holds other than
/// aBoard: the first of its components (designator, place, turn, side, height), mounting holes,
/// cut-outs as shapes (where aCutOuts: the build made them; else none) and stack thickness that
/// differs, places from each board's origin. Empty when none does.
std::string FirstNewPcbDifference(const std::string& aBoard, const std::string& aNewPcb,
                                  bool aCutOuts);

/// How the model built again from a new PCB falls short of the first build's, aBuilt and aAgain
/// the CAD documents of each: the same documents, and the board assemblies (which name and stack
/// the layer parts) byte-equal. Names the first document that differs; empty when none does.
std::string FirstRebuildDifference(const TCadDocuments& aBuilt, const TCadDocuments& aAgain);

/// Where a part of the model built from aBoard (a board file's text, with the settings file's text
/// aSettings: "PdmSupport" on) holds other schematic parameters of those "SelectedSchParameters"
/// names than the first component the product assembly places it for, that component told by the
/// tag the build gave it. Names the part, the component and both sets; empty when none differs or
/// the settings write none.
std::string FirstPartPropertiesDifference(const std::string& aBoard, const std::string& aSettings,
                                          const TCadDocuments& aDocuments);

/// The board file aBoard with the "Value" parameter of each schematic part changed (as a save
/// writes it), as a designer edits the parts' values; aChanged the count changed. Throws
/// std::invalid_argument when aBoard is no board file.
std::string ChangeSchematicValues(const std::string& aBoard, int& aChanged);

/// Moves every point of a board file's object (its children, designator and comment texts too) by
/// aDx along X in the board's unit, as a designer moves it in the PCB.
void ShiftBoardObjectX(nlohmann::json& aObject, double aDx);
