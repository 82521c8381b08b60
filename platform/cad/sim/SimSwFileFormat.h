// Internal to the substitute CAD program's document files (SimSwFile.h), shared by the files that
// write and read them: the format's name and version, the field readers, the document reader and
// the UTF-8 mending of texts.
#pragma once

#include "platform/cad/sim/SimSldWorks.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace SwFileFormat
{

using json = nlohmann::json;

/// The format's name and version, written first in every document and checked on reading.
inline constexpr const char* cFormat = "vantori-cad-document";
/// Version 2 writes a sketch's lines and arcs as rows of indices into the sketch's point table;
/// version 1 documents (each entity an object of its own) are still read.
inline constexpr int cVersion = 2;
inline constexpr int cFirstVersion = 1;

// ---- Field readers (SimSwFileFields.cpp) --------------------------------------------------------

/// A refusal of the document: the JSON path and what is wrong there, as one message.
struct TReadError
{
  std::string Message;
};

[[noreturn]] void Fail(const std::string& aPath, const std::string& aWhat);
/// Refuses anything but an object whose keys are all among aAllowed.
void Keys(const json& aObject, const std::string& aPath,
          std::initializer_list<const char*> aAllowed);
/// The value of a key that must be there.
const json& Need(const json& aObject, const char* aKey, const std::string& aPath);
/// The value of a key that may be left out; nullptr without it.
const json* Opt(const json& aObject, const char* aKey);
double Num(const json& J, const std::string& aPath);
/// A length in metres: a number, or a text with "mm" or "m" after the number; refused beyond a
/// design's range (about 5.45 m either way, what a board's coordinates reach).
double Len(const json& J, const std::string& aPath);
std::string Str(const json& J, const std::string& aPath);
bool Bool(const json& J, const std::string& aPath);
int Int(const json& J, const std::string& aPath);
TSimVec3 Vec(const json& J, const std::string& aPath, size_t aCount);
TSwDoubles NumberArray(const json& J, const std::string& aPath, size_t aMin, size_t aMax);
/// A transform of 16 numbers whose move (values 9 to 11) lies within a design's range.
TSimTransform TransformArray(const json& J, const std::string& aPath);
TSimFrame ReadFrame(const json& J, const std::string& aPath);
TSimSwEntity ReadEntity(const json& J, const std::string& aPath);
/// No row read yet: the end of the row before a sketch's first row.
inline constexpr size_t cNoRowEnd = static_cast<size_t>(-1);
/// A line or arc written as a row of indices into its sketch's point table (aPoints): a line
/// [start,end], an arc [centre,start,end,direction]; a row without its start goes on from
/// aLastEnd, the end of the row before, which the row's own end then becomes.
TSimSwEntity ReadEntityRow(const json& J, const std::vector<TSimVec3>& aPoints, size_t& aLastEnd,
                           const std::string& aPath);
std::vector<TSimSwProperty> ReadProperties(const json& J, const std::string& aPath);
int EndCondition(const json& J, const std::string& aPath);

// ---- The document reader (SimSwFileReader.cpp) --------------------------------------------------

/// Hands each top-level feature's tree, with its index, in order to the function it is given.
using TFeatureSource =
    std::function<void(const std::function<void(size_t, const json&)>& aReadFeature)>;

/// Reads a document from its tree without the top-level features (aTree, "features" an empty
/// list) and its features from aFeatures, one at a time; references by name are resolved once
/// every feature exists. aFolder: as ReadSwDocumentText's. Throws TReadError.
std::shared_ptr<TSimSwModel> ReadDocumentTree(TSimSldWorks& aSession, const std::string& aFolder,
                                              const json& aTree, const TFeatureSource& aFeatures);

// ---- Encoding (SimSwFileEncoding.cpp) -----------------------------------------------------------

/// The text as valid UTF-8: valid sequences as they are, any other byte taken as its Windows-1252
/// character, so that a name from the system's "ANSI" texts is kept rather than replaced.
std::string AsUtf8(const std::string& aText);
bool IsAscii(const std::string& aText);
/// Every text and key of the tree as valid UTF-8 (AsUtf8), changed in place: a large document's
/// tree is not copied.
void ToUtf8(json& aJson);

} // namespace SwFileFormat
