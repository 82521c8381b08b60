// Tolerances and unit factors of host PCB access, all in one place. Constants take the prefix c.
#pragma once

#include "platform/host/HostUnits.h"

#include <numbers>

/// Tolerance, host units, for closing the board shape read from the host (also when it is read for
/// copying to another board): the host's arc end points may miss the next vertex by this much on
/// large boards.
inline constexpr double cBoardShapeToleranceInHostUnits = 4000.0;
/// Chaining and closing tolerance (host units) of the test whether a board outline closes.
inline constexpr double cBoardOutlineCloseToleranceInHostUnits = 1000.0;
/// Tolerance, host units, for chaining and tidying cut-out lists and for writing shapes into the
/// board: wide enough for the host's rounding of arc end points, far below any real cut-out size.
inline constexpr double cCutOutToleranceInHostUnits = 1000.0;
/// Joint tolerance (host units) of the shapes an extruded body list is chained into, and the
/// stroking value of their arcs.
inline constexpr double cBodyShapeToleranceInHostUnits = 1000.0;
/// A cylinder's centre within this many host units of the origin on both axes counts as centred.
inline constexpr double cCylinderCentredToleranceInHostUnits = 1.0;
/// Tolerance (host units) at which a relief piece is closed into one shape.
inline constexpr double cReliefShapeToleranceInHostUnits = 1000.0;
/// Lines shorter than this (host units) are dropped from a pour's contour lists.
inline constexpr double cPolygonShortLineLengthInHostUnits = 5000.0;
/// Chaining tolerance (host units) that a pour's contour list must close within to be a shape.
inline constexpr double cPolygonShapeToleranceInHostUnits = 1000.0;
/// Chaining and closing tolerances (host units) at which a room outline is rebuilt into loops.
inline constexpr double cRoomChainToleranceInHostUnits = 1000.0;
inline constexpr double cRoomCloseToleranceInHostUnits = 100.0;
/// Tolerance (host units) of the end-point test when a clockwise arc element is turned round.
inline constexpr double cArcReverseToleranceInHostUnits = 100.0;
/// A component outline this thin (host units) in width or height is flat: its pads are added.
inline constexpr double cFlatOutlineSizeInHostUnits = 1000.0;
/// GetTrackSlope of a vertical track.
inline constexpr double cVerticalTrackSlopeRatio = 1000000.0;
/// Degrees per radian.
inline constexpr double cDegreesPerRadian = 180.0 / std::numbers::pi;

// ---- ComponentBodies.cpp
/// Turn about the X axis (degrees) of the rotated model variant.
inline constexpr double cRotatedModelRotXInDegrees = 90.0;

// ---- ComponentOutlines.h
/// Start values of every rectangle accumulation (host units): a rectangle nothing extended keeps
/// them.
inline constexpr TCoord cBoundingRectStartLowInHostUnits = 999990000;
inline constexpr TCoord cBoundingRectStartHighInHostUnits = 0;

// ---- JumpBack.h
/// Where the outliner puts the marker text on the bottom layer (absolute host units).
inline constexpr TCoord cSourcePcbTextXInHostUnits = 0;
inline constexpr TCoord cSourcePcbTextYInHostUnits = 2000000;

// ---- LayerTracks.h
/// Width (host units, 1 mil) of the tracks and arcs PlaceOutlineListAsTracks makes.
inline constexpr TCoord cPlacedOutlineTrackWidthInHostUnits = 1 * cHostUnitsPerMil;

// ---- PlaceOutline.cpp
/// Stroke width (host units, 10 mil) of the texts PlaceOutlineTextsOnBoard makes.
inline constexpr TCoord cPlacedTextWidthInHostUnits = 10 * cHostUnitsPerMil;

// ---- RuleMaking.cpp
/// Arcs and circles of a room outline become lines of at most this sweep (degrees).
inline constexpr double cRoomStrokeSweepInDegrees = 10.0;
/// Gap of the outlining clearance rule: a hundredth of a mil.
inline constexpr TCoord cOutliningClearanceGapInHostUnits = cHostUnitsPerMil / 100;
