// The sketch rows of a saved CAD document written out as entities of their own.
#include "platform/host/sim/SimSketchRows.h"

#include <cstddef>

namespace
{

// Replaces each index row of a sketch by an object holding the point coordinates themselves, then
// drops the table. Rows are taken in order, because one without a start continues from the end of
// the row before.
void ExpandRowsOfSketch(nlohmann::json& aSketch)
{
  const nlohmann::json Points = aSketch["points"];
  nlohmann::json LastEnd;
  for (auto& Entity : aSketch["entities"])
  {
    if (!Entity.is_array())
      continue;
    const bool Arc = Entity.size() >= 3;
    // Count leaves out an arc's trailing direction. [4,0,1,d] gives Count 3: start 0, end 1,
    // direction at 3. [4,1,d] gives Count 2, so the start is LastEnd.
    const std::size_t Count = Entity.size() - (Arc ? 1 : 0);
    const nlohmann::json End = Points.at(Entity.at(Count - 1).get<std::size_t>());
    const nlohmann::json Start =
        Count == (Arc ? 3u : 2u) ? Points.at(Entity.at(Count - 2).get<std::size_t>()) : LastEnd;
    if (Arc)
      Entity = {{"kind", "arc"},
                {"centre", Points.at(Entity.at(0).get<std::size_t>())},
                {"start", Start},
                {"end", End},
                {"direction", Entity.at(Count)}};
    else
      Entity = {{"kind", "line"}, {"start", Start}, {"end", End}};
    LastEnd = End;
  }
  aSketch.erase("points");
}

} // namespace

void ExpandSketchRows(nlohmann::json& aNode)
{
  if (aNode.is_array())
    for (auto& Item : aNode)
      ExpandSketchRows(Item);
  if (!aNode.is_object())
    return;
  // Both keys are required, so a sketch already expanded is left alone.
  if (aNode.contains("entities") && aNode.contains("points") && aNode["entities"].is_array())
    ExpandRowsOfSketch(aNode);
  for (auto& [Key, Value] : aNode.items())
    ExpandSketchRows(Value);
}
