// The interface list of the SolidWorks layer: an ordered list of automation handles (features,
// sketches, planes, attributes, components) into which walkers and builders append what they find
// or make. Duplicates are allowed; entries may be of any interface.
#pragma once

#include "platform/cad/SwTypes.h"

#include <memory>
#include <vector>

using TSwInterfaceList = std::vector<std::shared_ptr<ISwDispatch>>;
