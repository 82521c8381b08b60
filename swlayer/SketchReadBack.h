// Sketch and pattern read-back: the shapes of a CAD sketch (lines, arcs, circles, splines) and the
// instances of a linear pattern of extruded features turned into outline lists, in the sketch's
// own coordinates (metres). Scaling to host units and mirroring for the board side are the
// callers' part.
#pragma once

#include "geometry/BoardOutlineObjectList.h"
#include "platform/cad/SldWorks.h"
#include "swlayer/SwInterfaceList.h"

#include <memory>

/// Appends an etLine for each line record of kind 2 (construction lines are skipped).
/// Exceptions of the CAD program pass to the caller.
void GetSketchLines(const std::shared_ptr<ISketch>& aSketch, TBoardOutlineObjectList& aList);

/// Appends an element for each arc record of kind 2: an etArc (counter-clockwise, a clockwise
/// record's angles exchanged), or for a record whose two angles are equal an etCircle 0-360, an
/// etCircularPad in pad mode. Exceptions of the CAD program pass to the caller.
void GetSketchArcs(const std::shared_ptr<ISketch>& aSketch, bool aPadMode,
                   TBoardOutlineObjectList& aList);

/// Appends n - 1 lines for each spline of n points: from the first data form (aFirstForm; point
/// count, points) or the second (unused, kind, point count, points; kind 2 only). The lines are
/// gathered in a list named after the sketch's feature first; only elements are appended.
/// Exceptions of the CAD program pass to the caller.
void AddSketchSegmentsToOutlineList(const std::shared_ptr<ISketch>& aSketch, bool aFirstForm,
                                    TBoardOutlineObjectList& aList);

/// Appends the sketch's lines and arcs as seen along the model's axis (GetSketchAxisSign): with
/// sign -1 every point is turned half a turn, arc angles with it. True unless the CAD program
/// raised an exception; then false, and the list keeps what was appended before it.
bool ReadSketchLinesAndArcs(const std::shared_ptr<ISketch>& aSketch, bool aPadMode,
                            TBoardOutlineObjectList& aList);

/// -1 when the first value of the sketch's model-to-sketch transform is -1 (a face seen from
/// behind), else 1 (also for no sketch).
int GetSketchAxisSign(const std::shared_ptr<ISketch>& aSketch);

/// Minimum Z (aFront) or minimum Y of the feature's box in metres, values within 1e-5 of 0 given
/// as 0; -1 when the box cannot be had.
double GetFeatureBoxMinimum(const std::shared_ptr<IFeature>& aFeature, bool aFront);

/// The profile of an extruded feature as closed loops in aList (pad mode: circles as pads), with
/// body height (depth), offset (box minimum Z), colour and opacity of the feature. False when the
/// feature has no sketch, the sketch gives nothing, or the elements do not close into loops.
bool ReadSeedFeatureOutline(const std::shared_ptr<IFeature>& aFeature,
                            TBoardOutlineObjectList& aList);

/// The outlines of every instance of a linear pattern of an extruded seed, as one list of closed
/// loops appended to aOutlines, the seed feature appended to aFeatures. The first direction runs
/// along Y, the second along -X. False (nothing appended) when aPattern is no linear pattern, its
/// seed cannot be found or read, or the instances do not close into loops.
bool GetLinearPatternOutlines(const std::shared_ptr<IModelDoc2>& aDoc,
                              const std::shared_ptr<IFeature>& aPattern, TOutlineLists& aOutlines,
                              TSwInterfaceList& aFeatures);
