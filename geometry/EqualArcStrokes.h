// Arcs stroked into equal sweeps, for shapes that can hold points only.
#pragma once

#include "geometry/BoardOutlineObjectList.h"

/// Strokes every arc of aList into equal sweeps of at most the usual sweep (at least three),
/// keeping its own ends and running the way the shape runs; the radius goes from the one end's to
/// the other's (an arc fitted to points is not quite round). A build fits such a run back into the
/// arc it was, where strokes of the usual sweep with a shorter last one come back as the arc and
/// short extra lines. False, list unchanged, unless one closed shape results (aTol).
bool StrokeArcsInEqualSteps(TBoardOutlineObjectList& aList, double aTol);
