// A board data object set up as the product's commands set up a request (SetUpPcb3dRequest), for
// the tests of the board data object.
#pragma once

#include "board3d/Pcb3dData.h"
#include "core/ProductConstants.h"

#include <memory>

/// A request object on the current board (if any), set up for this product's release.
inline std::unique_ptr<TCommonPcb3DFormAdV8> MakeSetUpRequest()
{
  auto Data = std::make_unique<TCommonPcb3DFormAdV8>();
  SetUpPcb3dRequest(*Data, cSwRelease);
  return Data;
}
