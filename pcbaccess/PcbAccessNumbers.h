// Tolerances and unit factors of host PCB access, all in one place. Constants take the prefix c.
#pragma once

#include "platform/host/HostUnits.h"

#include <numbers>

/// Tolerance, host units, for closing the board shape read from the host (also when it is read for
/// copying to another board): the host's arc end points may miss the next vertex by this much on
/// large boards.
inline constexpr double cBoardShapeTolerance = 4000.0;
/// Chaining and closing tolerance (host units) of the test whether a board outline closes.
inline constexpr double cBoardOutlineCloseTolerance = 1000.0;
/// Tolerance, host units, for chaining and tidying cut-out lists and for writing shapes into the
/// board: wide enough for the host's rounding of arc end points, far below any real cut-out size.
inline constexpr double cCutOutTolerance = 1000.0;
/// Joint tolerance (host units) of the shapes an extruded body list is chained into, and the
/// stroking value of their arcs.
inline constexpr double cBodyShapeTolerance = 1000.0;
/// A cylinder's centre within this many host units of the origin on both axes counts as centred.
inline constexpr double cCylinderCentredTolerance = 1.0;
/// Tolerance (host units) at which a relief piece is closed into one shape.
inline constexpr double cReliefShapeTolerance = 1000.0;
/// Lines shorter than this (host units) are dropped from a pour's contour lists.
inline constexpr double cPolygonShortLineLength = 5000.0;
/// Chaining tolerance (host units) that a pour's contour list must close within to be a shape.
inline constexpr double cPolygonShapeTolerance = 1000.0;
/// Chaining and closing tolerances (host units) at which a room outline is rebuilt into loops.
inline constexpr double cRoomChainTolerance = 1000.0;
inline constexpr double cRoomCloseTolerance = 100.0;
/// Tolerance (host units) of the end-point test when a clockwise arc element is turned round.
inline constexpr double cArcReverseTolerance = 100.0;
/// A component outline this thin (host units) in width or height is flat: its pads are added.
inline constexpr double cFlatOutlineSize = 1000.0;
/// GetTrackSlope of a vertical track.
inline constexpr double cVerticalTrackSlope = 1000000.0;
/// Degrees per radian.
inline constexpr double cDegreesPerRadian = 180.0 / std::numbers::pi;
