// Internal to the board and library file readers and writers: the JSON path reader, length
// conversion and the field tables that drive both reading and writing of an object.
#pragma once

#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimPcb.h"
#include "platform/rtl/JsonPath.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace BoardFileFormat
{

using TJson = nlohmann::ordered_json;

/// Largest area a file may give (square host units): every area up to it reads back exactly.
inline constexpr double cMaxFileArea = 9007199254740992.0; // 2^53

/// The largest angle a file may give (degrees, either way).
inline constexpr double cMaxAngle = 1e9;

/// Warnings listed one by one before the rest are only counted.
inline constexpr size_t cMaxListedWarnings = 20;

/// The longest name a refusal quotes whole (characters); a longer one is cut with "...".
inline constexpr size_t cMaxQuotedName = 64;

/// A refusal of the file: the JSON path and what is wrong there.
struct TFileError
{
  std::string Path;
  std::string Message;
};

struct TNamedValue
{
  int Value;
  const char* Name;
};
using TNames = std::vector<TNamedValue>;

inline std::string NameOf(const TNames& aNames, int aValue)
{
  for (const auto& named : aNames)
    if (named.Value == aValue)
      return named.Name;
  return "";
}

inline std::string NameList(const TNames& aNames)
{
  std::string list;
  for (const auto& named : aNames)
    list += (list.empty() ? "" : ", ") + std::string("\"") + named.Name + "\"";
  return list;
}

// ---- lengths

/// The exact decimal text of aNumerator / 10^aDecimals.
inline std::string ExactDecimal(int64_t aNumerator, int aDecimals)
{
  const bool negative = aNumerator < 0;
  std::string digits = std::to_string(negative ? -aNumerator : aNumerator);
  if (static_cast<int>(digits.size()) <= aDecimals)
    digits.insert(0, aDecimals + 1 - digits.size(), '0');
  digits.insert(digits.size() - aDecimals, ".");
  return (negative ? "-" : "") + digits;
}

/// A length in the file's units: whole numbers as integers, others as the nearest double of the
/// exact decimal value, which reads back to the same host units.
inline TJson LengthToJson(TCoord aUnits, bool aMetric)
{
  // Millimetres are units * 254 / (10000 * units per mil), as 0.0254 mm is 254 / 10000.
  const int64_t numerator = aMetric ? static_cast<int64_t>(aUnits) * 254 : aUnits;
  const int64_t scale = aMetric ? int64_t{10000} * cHostUnitsPerMil : cHostUnitsPerMil;
  if (numerator % scale == 0)
    return numerator / scale;
  return std::strtod(ExactDecimal(numerator, aMetric ? 8 : 4).c_str(), nullptr);
}

/// Square host units per square file unit.
inline double AreaScale(bool aMetric)
{
  const double length = aMetric ? 10000.0 / 0.0254 : 10000.0;
  return length * length;
}

/// An area (square host units) in square file units: whole numbers as integers, others as the
/// shortest number that reads back to the same area.
inline TJson AreaToJson(int64_t aUnits, bool aMetric)
{
  if (!aMetric && aUnits % 100000000 == 0)
    return aUnits / 100000000;
  const double value = static_cast<double>(aUnits) / AreaScale(aMetric);
  for (int digits = 1; digits <= 17; ++digits)
  {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    const double candidate = std::strtod(text, nullptr);
    if (Round(candidate * AreaScale(aMetric)) == aUnits)
      return candidate;
  }
  return value;
}

// ---- reading context

/// A JSON path: a whole path, or a parent path and one key below it. The text is made only when a
/// refusal or a warning names it, so that reading a value that is fine costs no string.
class TPathRef
{
public:
  TPathRef(const std::string& aPath) : FParent(aPath.c_str()), FParentSize(aPath.size()) {}
  TPathRef(const char* aPath) : FParent(aPath), FParentSize(std::char_traits<char>::length(aPath))
  {
  }
  TPathRef(const std::string& aParent, const char* aKey)
      : FParent(aParent.c_str()), FParentSize(aParent.size()), FKey(aKey)
  {
  }
  std::string Text() const
  {
    std::string text(FParent, FParentSize);
    if (FKey)
      text.append(".").append(FKey);
    return text;
  }

private:
  const char* FParent;
  size_t FParentSize;
  const char* FKey = nullptr;
};

/// The keys an object may give: those of its field table and those read beside the table.
class TKnownKeys
{
public:
  /// A field table's keys with the index of each field.
  using TIndex = std::unordered_map<std::string_view, size_t>;

  TKnownKeys() = default;
  TKnownKeys(std::initializer_list<const char*> aKeys) { insert(aKeys); }
  void insert(std::string_view aKey)
  {
    if (FCount < FFew.size())
      FFew[FCount++] = aKey;
    else
      FMore.push_back(aKey);
  }
  void insert(std::initializer_list<const char*> aKeys)
  {
    for (const char* key : aKeys)
      insert(std::string_view(key));
  }
  void SetTable(const TIndex* aTable) { FTable = aTable; }
  bool count(std::string_view aKey) const
  {
    if (FTable && FTable->count(aKey))
      return true;
    for (size_t i = 0; i < FCount; ++i)
      if (FFew[i] == aKey)
        return true;
    return std::find(FMore.begin(), FMore.end(), aKey) != FMore.end();
  }

private:
  const TIndex* FTable = nullptr;
  std::array<std::string_view, 32> FFew;
  size_t FCount = 0;
  std::vector<std::string_view> FMore;
};

class TReader
{
public:
  TReader(bool aMetric, std::vector<std::string>& aWarnings) : Metric(aMetric), Warnings(aWarnings)
  {
  }

  [[noreturn]] static void Fail(const TPathRef& aPath, const std::string& aMessage)
  {
    throw TFileError{aPath.Text(), aMessage};
  }

  static void NeedObject(const TJson& aValue, const TPathRef& aPath)
  {
    if (!aValue.is_object())
      Fail(aPath, "expected an object");
  }
  static void NeedArray(const TJson& aValue, const TPathRef& aPath)
  {
    if (!aValue.is_array())
      Fail(aPath, "expected an array");
  }
  static void NoUnknownKeys(const TJson& aObject, const TPathRef& aPath, const TKnownKeys& aKnown)
  {
    NeedObject(aObject, aPath);
    for (const auto& [key, value] : aObject.get_ref<const TJson::object_t&>())
      if (!aKnown.count(key))
        Fail(aPath.Text() + JsonPathMember(key), "unknown key");
  }
  static bool Bool(const TJson& aValue, const TPathRef& aPath)
  {
    if (!aValue.is_boolean())
      Fail(aPath, "expected true or false");
    return aValue.get<bool>();
  }
  static std::string String(const TJson& aValue, const TPathRef& aPath)
  {
    if (!aValue.is_string())
      Fail(aPath, "expected a string");
    return aValue.get<std::string>();
  }
  static double Number(const TJson& aValue, const TPathRef& aPath)
  {
    if (!aValue.is_number())
      Fail(aPath, "expected a number");
    const double value = aValue.get<double>();
    if (!std::isfinite(value))
      Fail(aPath, "expected a finite number");
    return value;
  }
  /// An angle in degrees; beyond a billion degrees a value means nothing and overflows the
  /// arithmetic of rotation, so it is refused.
  static double Angle(const TJson& aValue, const TPathRef& aPath)
  {
    const double value = Number(aValue, aPath);
    if (std::fabs(value) > cMaxAngle)
      Fail(aPath, "angle out of range (at most 1e9 degrees either way)");
    return value;
  }
  static int64_t Integer(const TJson& aValue, const TPathRef& aPath)
  {
    if (!aValue.is_number_integer())
      Fail(aPath, "expected a whole number");
    // A whole number above the signed range would otherwise wrap round to a negative one.
    if (aValue.is_number_unsigned() &&
        aValue.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      Fail(aPath, "number out of range");
    return aValue.get<int64_t>();
  }
  static int Enum(const TJson& aValue, const TPathRef& aPath, const TNames& aNames)
  {
    if (!aValue.is_string())
      Fail(aPath, "expected a string");
    const auto& name = aValue.get_ref<const std::string&>();
    for (const auto& named : aNames)
      if (name == named.Name)
        return named.Value;
    Fail(aPath, "expected one of " + NameList(aNames));
  }
  static TV7_Layer Layer(const TJson& aValue, const TPathRef& aPath)
  {
    TV7_Layer layer = 0;
    const std::string name = String(aValue, aPath);
    // The name as given, cut short so that a hostile file cannot make the message endless.
    if (!BoardFileLayerFromName(name, layer))
      Fail(aPath, "unknown layer name \"" + name.substr(0, cMaxQuotedName) +
                      (name.size() > cMaxQuotedName ? "...\"" : "\""));
    return layer;
  }
  TCoord Length(const TJson& aValue, const TPathRef& aPath) const
  {
    const double value = Number(aValue, aPath);
    const double units = Metric ? value * cHostUnitsPerMil / cMmPerMil : value * cHostUnitsPerMil;
    if (std::fabs(units) > 4.0 * std::numeric_limits<TCoord>::max())
      Fail(aPath, "length out of range");
    const int64_t rounded = Round(units);
    if (rounded < std::numeric_limits<TCoord>::min() ||
        rounded > std::numeric_limits<TCoord>::max())
      Fail(aPath, "length out of range");
    return static_cast<TCoord>(rounded);
  }
  /// A size: like Length, and never negative.
  TCoord Size(const TJson& aValue, const TPathRef& aPath) const
  {
    const TCoord value = Length(aValue, aPath);
    if (value < 0)
      Fail(aPath, "expected a length of 0 or more");
    return value;
  }
  /// An area in square file units, 0 or more, kept in whole square host units.
  int64_t Area(const TJson& aValue, const TPathRef& aPath) const
  {
    const double units = Number(aValue, aPath) * AreaScale(Metric);
    if (units < 0)
      Fail(aPath, "expected an area of 0 or more");
    if (units > cMaxFileArea)
      Fail(aPath, "area out of range");
    return Round(units);
  }
  /// An absolute coordinate: like Length, and a negative one is noted.
  TCoord Coordinate(const TJson& aValue, const TPathRef& aPath)
  {
    const TCoord value = Length(aValue, aPath);
    if (value < 0 && NoteNegative)
      Warn(aPath, "negative absolute coordinate");
    return value;
  }
  void Warn(const TPathRef& aPath, const std::string& aMessage)
  {
    ++WarningCount;
    if (Warnings.size() < cMaxListedWarnings)
      Warnings.push_back(aPath.Text() + ": " + aMessage);
  }

  bool Metric;
  std::vector<std::string>& Warnings;
  size_t WarningCount = 0;
  /// Off while reading coordinates that are relative (a footprint's), where negative values are
  /// usual.
  bool NoteNegative = true;
};

// ---- the field table

enum class TFieldType
{
  Coordinate,
  Length,
  Angle,
  Bool,
  Int,
  String,
  Layer,
  Enum,
  Area
};

struct TValue
{
  int64_t I = 0;
  double D = 0;
  bool B = false;
  std::string S;
  bool operator==(const TValue&) const = default;
};

struct TField
{
  const char* Key;
  TFieldType Type;
  /// Written even when equal to the factory default (the geometry, so that a file reads clearly).
  bool Always;
  std::function<TValue(TSimPrimitive&)> Get;
  std::function<void(TSimPrimitive&, const TValue&)> Set;
  const TNames* Names = nullptr;
};

/// The object of a field table's kind: a table is only used on objects of its kind (checked in
/// builds with assertions), so no cast is checked at run time for every field read.
template <class T>
T& ObjectOfTable(TSimPrimitive& aObject)
{
  assert(dynamic_cast<T*>(&aObject) != nullptr);
  return static_cast<T&>(aObject);
}

/// The object as a T when it is of aKind, else null. Each class of board object is made with its
/// one kind, so the kind is compared first: most objects of a board are of none of the kinds a
/// writer looks for, and a cast that fails through the objects' interfaces costs far more.
template <class T>
T* OfKind(TSimPrimitive& aObject, TObjectId aKind)
{
  return aObject.Kind == aKind ? dynamic_cast<T*>(&aObject) : nullptr;
}

/// A field's value as the table holds it.
template <class M>
TValue ToFieldValue(const M& aValue)
{
  TValue value;
  if constexpr (std::is_same_v<M, bool>)
    value.B = aValue;
  else if constexpr (std::is_same_v<M, double>)
    value.D = aValue;
  else if constexpr (std::is_convertible_v<const M&, const std::string&>)
    value.S = static_cast<const std::string&>(aValue);
  else
    value.I = static_cast<int64_t>(aValue);
  return value;
}

/// The table's value as a field of type M (a text field gives its text).
template <class M>
decltype(auto) FromFieldValue(const TValue& aValue)
{
  if constexpr (std::is_same_v<M, bool>)
    return aValue.B;
  else if constexpr (std::is_same_v<M, double>)
    return aValue.D;
  else if constexpr (std::is_convertible_v<const M&, const std::string&>)
    return static_cast<const std::string&>(aValue.S);
  else
    return static_cast<M>(aValue.I);
}

template <class T, class M>
TField MakeField(const char* aKey, TFieldType aType, bool aAlways, M T::*aMember,
                 const TNames* aNames = nullptr)
{
  TField field{aKey, aType, aAlways, nullptr, nullptr, aNames};
  field.Get = [aMember](TSimPrimitive& aObject)
  { return ToFieldValue<M>(ObjectOfTable<T>(aObject).*aMember); };
  field.Set = [aMember](TSimPrimitive& aObject, const TValue& aValue)
  { ObjectOfTable<T>(aObject).*aMember = FromFieldValue<M>(aValue); };
  return field;
}

/// A field read and set through the object's accessors (a member held apart or packed into bits):
/// aGet(const T&) gives the value, aSet(T&, value) sets it.
template <class T, class M, class G, class S>
TField MakeAccessorField(const char* aKey, TFieldType aType, bool aAlways, G aGet, S aSet)
{
  TField field{aKey, aType, aAlways, nullptr, nullptr, nullptr};
  field.Get = [aGet](TSimPrimitive& aObject)
  { return ToFieldValue<M>(aGet(ObjectOfTable<T>(aObject))); };
  field.Set = [aSet](TSimPrimitive& aObject, const TValue& aValue)
  { aSet(ObjectOfTable<T>(aObject), FromFieldValue<M>(aValue)); };
  return field;
}

/// A field read and set through the object's own member functions (aGet() const, aSet(value)).
template <class T, class G, class S>
TField MemberAccessorField(const char* aKey, TFieldType aType, bool aAlways, G (T::*aGet)() const,
                           void (T::*aSet)(S))
{
  using M = std::remove_cvref_t<G>;
  return MakeAccessorField<T, M>(
      aKey, aType, aAlways, [aGet](const T& aObject) -> G { return (aObject.*aGet)(); },
      [aSet](T& aObject, const M& aValue) { (aObject.*aSet)(aValue); });
}

/// A text field, written when not its default, read and set through the object's accessors.
template <class T>
TField TextField(const char* aKey, const std::string& (T::*aGet)() const,
                 void (T::*aSet)(const std::string&))
{
  return MemberAccessorField<T>(aKey, TFieldType::String, false, aGet, aSet);
}

using TFields = std::vector<TField>;

inline TValue ReadField(TReader& aReader, const TField& aField, const TJson& aValue,
                        const TPathRef& aPath)
{
  TValue value;
  switch (aField.Type)
  {
  case TFieldType::Coordinate:
    value.I = aReader.Coordinate(aValue, aPath);
    break;
  case TFieldType::Length:
    value.I = aReader.Size(aValue, aPath);
    break;
  case TFieldType::Angle:
    value.D = TReader::Angle(aValue, aPath);
    break;
  case TFieldType::Bool:
    value.B = TReader::Bool(aValue, aPath);
    break;
  case TFieldType::Int:
  {
    const int64_t i = TReader::Integer(aValue, aPath);
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      TReader::Fail(aPath, "number out of range");
    value.I = i;
    break;
  }
  case TFieldType::String:
    value.S = TReader::String(aValue, aPath);
    break;
  case TFieldType::Layer:
    value.I = TReader::Layer(aValue, aPath);
    break;
  case TFieldType::Enum:
    value.I = TReader::Enum(aValue, aPath, *aField.Names);
    break;
  case TFieldType::Area:
    value.I = aReader.Area(aValue, aPath);
    break;
  }
  return value;
}

inline TJson WriteField(const TField& aField, const TValue& aValue, bool aMetric)
{
  switch (aField.Type)
  {
  case TFieldType::Coordinate:
  case TFieldType::Length:
    return LengthToJson(static_cast<TCoord>(aValue.I), aMetric);
  case TFieldType::Angle:
    return aValue.D;
  case TFieldType::Bool:
    return aValue.B;
  case TFieldType::Int:
    return aValue.I;
  case TFieldType::String:
    return aValue.S;
  case TFieldType::Layer:
    return BoardFileLayerName(static_cast<TV7_Layer>(aValue.I));
  case TFieldType::Enum:
    return NameOf(*aField.Names, static_cast<int>(aValue.I));
  case TFieldType::Area:
    return AreaToJson(aValue.I, aMetric);
  }
  return nullptr;
}

// ---- shared with the library files (defined with the board files)

/// The "format" values of board files and PCB library files.
inline constexpr const char* cBoardFileFormatName = "vedidi-board";
inline constexpr const char* cLibraryFileFormatName = "vedidi-pcblib";

/// Parses JSON text; false on bad JSON, with aError "$: invalid JSON: " and the parser's message
/// (without the library's tag), or "PATH: duplicate key" for a key given twice in one object.
bool ParseBoardFileJson(const std::string& aText, TJson& aRoot, std::string& aError);
/// Checks the root of a file: an object of the known keys whose "format" is aFormat, "version"
/// (when given) aVersion and "units" "mil" or "mm"; true for "mm". Throws TFileError; a file of
/// the other kind is refused as such ("this is a PCB library file ..., a board file ... was
/// expected").
bool ReadFileHead(const TJson& aRoot, const std::string& aFormat, int aVersion,
                  const TKnownKeys& aKnownKeys);

/// Runs aRead, which reads a parsed file and throws TFileError on a refusal. Refused: empty, with
/// aError "SOURCE: PATH: WHAT" and no warnings; else the warnings get "SOURCE: " first.
template <class T, class TRead>
std::shared_ptr<T> ReadParsedFile(const std::string& aSourceName, std::string& aError,
                                  std::vector<std::string>& aWarnings, TRead aRead)
{
  std::shared_ptr<T> result;
  try
  {
    result = aRead();
  }
  catch (const TFileError& e)
  {
    aWarnings.clear();
    aError = aSourceName + ": " + e.Path + ": " + e.Message;
    return nullptr;
  }
  catch (const std::exception& e)
  {
    // Any other failure while the file is read still refuses it in the one documented form.
    aWarnings.clear();
    aError = aSourceName + ": $: " + e.what();
    return nullptr;
  }
  for (auto& warning : aWarnings)
    warning = aSourceName + ": " + warning;
  return result;
}

/// Parses aText and reads its root with aRead (as ReadParsedFile); bad JSON is refused with
/// aError "SOURCE: " and the parser's error.
template <class T, class TRead>
std::shared_ptr<T> ReadFileText(const std::string& aText, const std::string& aSourceName,
                                std::string& aError, std::vector<std::string>& aWarnings,
                                TRead aRead)
{
  TJson root;
  std::string message;
  if (!ParseBoardFileJson(aText, root, message))
  {
    aError = aSourceName + ": " + message;
    return nullptr;
  }
  return ReadParsedFile<T>(aSourceName, aError, aWarnings, [&] { return aRead(root); });
}
/// One object of a board file's "objects" (or a footprint's), nets made on aNets; throws
/// TFileError naming the JSON path.
std::shared_ptr<TSimPrimitive> ReadBoardFileObject(TReader& aReader, TSimBoard& aNets,
                                                   const TJson& aJson, const std::string& aPath,
                                                   bool aInComponent);
/// The object as the file holds it.
TJson WriteBoardFileObject(TSimPrimitive& aObject, bool aMetric);
/// Objects of the kinds the file holds (a test's stand-in objects are left out).
bool BoardFileWritable(TSimPrimitive& aObject);
/// Reads the whole file aPath into aText; false when it cannot be read.
bool ReadFileWhole(const std::string& aPath, std::string& aText);
/// The file's text from aWrite; false with aError (and no file touched) when a value cannot be
/// written as JSON (a text that is not UTF-8).
bool WriteFileText(const std::string& aPath, const std::function<std::string()>& aWrite,
                   std::string& aText, std::string& aError);
/// Writes aText to aPath whole or not at all through the platform's atomic write (a unique
/// temporary, flushed, the mode kept, read-only files refused, links followed); stale temporaries
/// of earlier saves are removed first.
bool WriteFileWhole(const std::string& aPath, const std::string& aText, std::string& aError);
/// The same, with the text written by aWrite into the temporary as it is made; a text that is not
/// UTF-8 (the JSON library's exception from aWrite) is refused with the error WriteFileText gives,
/// and the file stays as it was.
bool WriteFileStreamed(const std::string& aPath, const std::function<bool(std::ostream&)>& aWrite,
                       std::string& aError);

/// A board-shape segment as outlines, polygons and rooms hold it.
TPolySegment ReadBoardFileSegment(TReader& aReader, const TJson& aJson, const std::string& aPath);
TJson WriteBoardFileSegment(const TPolySegment& aSegment, bool aMetric);

// ---- layer stack (SimBoardFileStackup.cpp)

/// The stack values of a dielectric or solder-mask layer entry ("type", "height", "constant",
/// "material"; "showDielectric" for a solder layer), adding their keys to aKnown.
void ReadLayerStackValues(TReader& aReader, TSimLayerObject& aLayer, const TJson& aJson,
                          const std::string& aPath, TKnownKeys& aKnown);
/// Writes those values where they differ from aBase's (all of them without a base).
void WriteLayerStackValues(TSimLayerObject& aLayer, TSimLayerObject* aBase, TJson& aJson,
                           bool aMetric);
/// The "stackup" section: the board's copper order and the master stack with its sub-stacks.
void ReadStackup(TReader& aReader, TSimBoard& aBoard, const TJson& aJson, const std::string& aPath);
/// The section, or null when the board has neither a stack-up of its own nor a master stack.
TJson WriteStackup(TSimBoard& aBoard, bool aMetric);

// ---- regions, polygons, split planes, bodies, rules and text strokes (SimBoardFileShapes.cpp)

/// Rule kinds by name ("clearance", "room", "height", "diffPair").
extern const TNames cRuleKindNames;
/// The table fields of a region, polygon, split plane or body (beyond the common ones).
TFields ShapeFieldsOf(TObjectId aKind);
/// The table fields of a rule of that kind (beyond the common ones).
TFields RuleFieldsOf(TRuleKind aKind);
/// Reads the keys kept beside the field table (points, holes, segments, pieces, model, colour,
/// strokes), adding them to aKnown; aReadObject reads a nested object (a pour piece).
void ReadShapeExtras(
    TReader& aReader, TSimPrimitive& aObject, const TJson& aJson, const std::string& aPath,
    TKnownKeys& aKnown,
    const std::function<std::shared_ptr<TSimPrimitive>(const TJson&, const std::string&)>&
        aReadObject);
/// Writes those keys; aWriteObject writes a nested object.
void WriteShapeExtras(TSimPrimitive& aObject, TJson& aJson, bool aMetric,
                      const std::function<TJson(TSimPrimitive&)>& aWriteObject);

} // namespace BoardFileFormat
