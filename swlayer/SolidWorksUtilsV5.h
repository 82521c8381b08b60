// Chief header of the SolidWorks feature layer's utilities: document and model routines, feature
// lookup and coordinate systems.
#pragma once

#include "swlayer/SwCoordinateSystems.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwModelUtils.h"
