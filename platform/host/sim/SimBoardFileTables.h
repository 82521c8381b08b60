// Internal to the board file's reader and writer: the names and the field table of each object
// kind. One table per kind drives both reading and writing, so that what is read is exactly what
// is written.
#pragma once

#include "platform/host/sim/SimBoardFileFormat.h"

namespace BoardFileFormat
{

/// The board file version this program reads and writes.
inline constexpr int cBoardFileVersion = 1;

/// Pad shape names and object kind names of the board file.
extern const TNames cShapeNames;
extern const TNames cKindNames;

/// A kind's fields with each field's place found by its key.
struct TFieldTable
{
  explicit TFieldTable(TFields aFields) : Fields(std::move(aFields))
  {
    for (size_t i = 0; i < Fields.size(); ++i)
    {
      [[maybe_unused]] const bool added = Index.emplace(Fields[i].Key, i).second;
      assert(added && "a key given twice in one field table");
    }
  }
  TFields Fields;
  TKnownKeys::TIndex Index;
};

/// The fields of each kind, built once.
const TFieldTable& FieldTable(TObjectId aKind);
/// A rule's fields and defaults depend on its rule kind.
const TFieldTable& RuleTable(TRuleKind aKind);
/// The factory object of the object's kind (of its rule kind for a rule), whose values are the
/// defaults a file may leave out.
TSimPrimitive& DefaultFor(TSimPrimitive& aObject);
/// The fields of the object's kind (of its rule kind for a rule).
const TFieldTable& TableFor(TSimPrimitive& aObject);
/// The fields of a component's designator and comment texts.
const TFieldTable& ComponentTextFields();

} // namespace BoardFileFormat
