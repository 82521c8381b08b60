// Door to the outline geometry: elements, outline lists, lists of lists and the maths under them.
#pragma once

#include "geometry/BoardOutlineObjectList.h"
#include "geometry/ListOfOutlines.h"
#include "geometry/MathUtils.h"
#include "geometry/ObjectListOf.h"
#include "geometry/OutlineObject.h"
