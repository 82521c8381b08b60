// Chief header of the outline checks and the polygon outliner: primitive joins, duplicate and
// zero-length objects, gap search and closing on a layer, component outline checks and the layer
// and board-outline checks.
#pragma once

#include "outliner/ComponentOutlineChecks.h"
#include "outliner/DuplicatePrimitives.h"
#include "outliner/LayerChecks.h"
#include "outliner/LayerGaps.h"
#include "outliner/OutlineCheckSupport.h"
#include "outliner/PrimitiveJoins.h"
#include "outliner/ZeroLengthObjects.h"
