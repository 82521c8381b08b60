// Fixture boards of copied components: a board's own components (or others given) copied,
// renamed and moved, as a designer places several of one footprint or repeats a designator.
#pragma once

#include "tests/support/CadDocumentEdits.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

/// One copy on a fixture board: the component whose designator is Template, renamed Des and moved
/// Dx along X (the board's unit).
struct TComponentCopy
{
  std::string Template, Des;
  double Dx = 0;
};

/// aBoard (a board file) with its components replaced by aCopies and without its pours (which the
/// host pours anew on saving). Each copy is made from aBoard's component of that designator, or
/// from aMore's, renamed, changed by aChange (given its index in aCopies), then moved.
inline nlohmann::json
WithComponentCopies(nlohmann::json aBoard, const std::vector<TComponentCopy>& aCopies,
                    const std::function<void(nlohmann::json&, size_t)>& aChange = {},
                    std::map<std::string, nlohmann::json> aMore = {})
{
  nlohmann::json Objects = nlohmann::json::array();
  for (const auto& Object : aBoard["objects"])
    if (Object.value("kind", "") == "component")
      aMore[Object["designator"]["text"]] = Object;
    else if (Object.value("kind", "") != "polygon")
      Objects.push_back(Object);
  for (size_t i = 0; i < aCopies.size(); ++i)
  {
    nlohmann::json Component = aMore.at(aCopies[i].Template);
    Component["designator"]["text"] = aCopies[i].Des;
    if (aChange)
      aChange(Component, i);
    CadEdits::ShiftBoardObjectX(Component, aCopies[i].Dx);
    Objects.push_back(Component);
  }
  aBoard["objects"] = Objects;
  return aBoard;
}
