// The document files of the substitute CAD program: JSON a person can read, canonical (sorted keys,
// shortest round-trip numbers), lengths in metres ("mm" accepted on reading), references by name.
// Faces, boxes and bodies are derived, never stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TSimSldWorks;
class TSimSwModel;

/// The canonical text of a document.
std::string SwDocumentText(TSimSwModel& aModel);
/// How many document texts this process has made (each save and each SwDocumentText): the tests
/// see by it that a part is known unchanged without its text being made.
uint64_t SwDocumentTextsMade();
/// The hash a document file's text is known by (64-bit FNV-1a).
uint64_t SwDocumentTextHash(std::string_view aText);
/// Writes the document to aPath whole or not at all; false with the reason on failure
/// ("read-only", "not a file", "no folder" ... as the file seam gives it). Temporaries that
/// interrupted saves of aPath left are removed first.
bool WriteSwDocumentFile(TSimSwModel& aModel, const std::string& aPath, std::string& aError);
/// A document read from text; nullptr with one message naming the JSON path on malformed input
/// (nothing is loaded then). Attribute definitions stored in it are registered with the session
/// when it has none of that name; components' files are loaded through the session. aFolder: the
/// folder of the document's file, where a component file missing from its stored place is looked
/// for by its name.
std::shared_ptr<TSimSwModel> ReadSwDocumentText(TSimSldWorks& aSession, const std::string& aText,
                                                std::string& aError,
                                                const std::string& aFolder = "");
/// A document read from its file. A file under 256 kB is read whole, and a part read so keeps its
/// count of changes then (TSimSwModel::ChangesAsRead), by which the program knows it unchanged.
std::shared_ptr<TSimSwModel> ReadSwDocumentFile(TSimSldWorks& aSession, const std::string& aPath,
                                                std::string& aError);
