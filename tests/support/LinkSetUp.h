// A SolidWorks link set up as the product's commands set theirs up (SetUpSwLink), for the tests of
// the link.
#pragma once

#include "swbuilder/SendToSw.h"

#include <memory>

/// A link on the current board (if any), set up as a command body sets it up.
inline std::unique_ptr<TToSw> MakeSetUpLink()
{
  auto Link = std::make_unique<TToSw>();
  SetUpSwLink(*Link);
  return Link;
}
