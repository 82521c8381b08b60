// Door to the placement model: placement records and lists, their comparison, and the simple part
// records.
#pragma once

#include "geometry/IdfPartPlacementList.h"
#include "geometry/IdfPartPlacementRecord.h"
#include "geometry/PartObject.h"
#include "geometry/PlacementTypes.h"
