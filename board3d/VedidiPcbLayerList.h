// Chief header of the stack-up model: records, the stack-up list and the rigid-flex master stack
// list.
#pragma once

#include "board3d/MasterLayerStackList.h"
#include "board3d/MultiLayerObject.h"
#include "board3d/MultiLayerObjectList.h"
