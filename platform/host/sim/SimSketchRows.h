// The sketch rows of a saved CAD document written out as entities of their own, for the programs
// that stand in for a person editing a model's file (the seeded model changes, the tests' edits).
#pragma once

#include <nlohmann/json.hpp>

/// Writes every sketch's lines and arcs kept as rows of its point table ([start,end] or [end] a
/// line, [centre,start,end,direction] or [centre,end,direction] an arc, a row without its start
/// going on from the end of the row before) as objects ({"kind": "line", "start", "end"},
/// {"kind": "arc", "centre", "start", "end", "direction"}) and drops the point table, at any depth
/// of a document's tree, so that an edit moves one entity without its neighbours. The document
/// reads back as the same model either way.
void ExpandSketchRows(nlohmann::json& aNode);
