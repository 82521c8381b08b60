// Chief header of the outline checks and the polygon outliner: primitive joins, duplicate and
// zero-length objects, gap search and closing on a layer, component outline checks and the layer
// and board-outline checks; the polygon outliner's run through a temporary PCB, its pour and gap
// stages, the solid-pour route and the split-plane temporary PCB.
#pragma once

#include "outliner/ComponentOutlineChecks.h"
#include "outliner/DuplicatePrimitives.h"
#include "outliner/LayerChecks.h"
#include "outliner/LayerGaps.h"
#include "outliner/OutlineCheckSupport.h"
#include "outliner/OutlineGapStages.h"
#include "outliner/OutliningPour.h"
#include "outliner/PrimitiveJoins.h"
#include "outliner/SolidPourRoute.h"
#include "outliner/SplitPlaneTempPcb.h"
#include "outliner/TempPcbOutliner.h"
#include "outliner/ZeroLengthObjects.h"
