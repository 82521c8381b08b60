// The outline geometry's shared numbers (resolution, unit factors, search starts) and its
// number-through-text helpers (precision and whole-number rounding).
#pragma once

#include "platform/host/HostUnits.h" // host units per mil
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <string>

/// Relative resolution of the same-value test at tolerance 0: a and b are the
/// same when |a - b| <= max(min(|a|, |b|) * cRelativeResolutionRatio,
/// cRelativeResolutionRatio). Chaining's index windows are derived from it, so a
/// change here reaches every joint test and every candidate look-up alike.
inline constexpr double cRelativeResolutionRatio = 1e-12;

/// Micrometres per mil, and metres per mil derived from it.
inline constexpr double cMicrometresPerMil = 25.4;
inline constexpr double cMetresPerMil = cMicrometresPerMil / 1000.0 / 1000.0;

/// Rotations of two placement records further apart than this (degrees) count as a turn of the
/// component when the two placement lists are compared.
inline constexpr double cCompareRotationToleranceInDegrees = 0.01;

/// Start of a smallest / largest search over coordinates (bounding boxes,
/// unions, shortest lines): the largest 32-bit integer, as the host's
/// coordinates never exceed it.
inline constexpr double cSearchStartHighInHostUnits = 2147483647.0;
inline constexpr double cSearchStartLowInHostUnits = -cSearchStartHighInHostUnits;

namespace geometry_detail
{
/// Value read back through its text in aFormat, in the user's number format;
/// kept as it was when the text cannot be read (a format with grouping, say).
inline double ThroughFormat(const std::string& aFormat, double Value)
{
  double Result = Value;
  if (TryStrToFloat(FormatFloat(aFormat, Value), Result))
    return Result;
  return Value;
}

/// Whole number, halves to even, through the project's rounding helper;
/// values beyond its range (and NaN) stay as they are.
inline double RoundHalfEven(double Value)
{
  if (!(std::fabs(Value) < 9.0e18))
    return Value;
  return static_cast<double>(Round(Value));
}
} // namespace geometry_detail

// ---- ArcStroking.cpp
// The sweep that StrokeArcs uses, in degrees.
inline constexpr double cDefaultStrokeSweepInDegrees = 5.0;

// ---- BoardOutlineObjectList.cpp
// An arc given from 0 to 360 degrees within this many degrees is a full circle.
inline constexpr double cAsciiFullCircleToleranceInDegrees = 0.01;
// Ascii arcs whose given start lies this close (per axis, host units) to the
// end computed from the angles are taken as clockwise.
inline constexpr double cAsciiArcDirectionToleranceInHostUnits = 100.0;

// ---- BodyAndHoleGrouping.cpp
// Heights and offsets (host units) and rotations (degrees) of bodies this close merge into one
// body.
inline constexpr double cBodyMergeToleranceInHostUnits = 100.0;
inline constexpr double cBodyMergeRotationToleranceInDegrees = 100.0;

// ---- BodyShapes.cpp
// A back-side plane offset this close to 0 leaves the circle unmirrored.
inline constexpr double cPlaneOffsetZeroToleranceInHostUnits = 1e-6;

// ---- ChainPool.cpp
// Grid cells are at least this fraction of the largest coordinate wide, so that
// the relative window of a zero tolerance (cRelativeResolutionRatio of the value)
// always fits in a cell and cell numbers stay far inside the integer range.
inline constexpr double cCellToExtentRatio = 1000.0 * cRelativeResolutionRatio;
// Cell edge in match windows (see CellSizeFor).
inline constexpr double cCellToWindowRatio = 4.0;
// Points per grid cell the cell size aims at, at least (see CellSizeFor).
inline constexpr double cPointsPerCellRatio = 4.0;

// ---- ClipboardPicture.cpp
// Tolerance (host units) of the stroking that turns arcs into lines before drawing.
inline constexpr double cPictureStrokeToleranceInHostUnits = 100.0;

// ---- ElementPolygons.cpp
// Sweep of the strokes that approximate circles, circular pads and wide arcs (12 per turn).
inline constexpr double cCircleStrokeSweepInDegrees = 30.0;
// Sweep of the end arcs of an oval pad.
inline constexpr double cOvalStrokeSweepInDegrees = 10.0;
// Sweep of the corner arcs of a rounded rectangle.
inline constexpr double cRoundedCornerSweepInDegrees = 45.0;

// ---- EndPointCorrection.cpp
// Gradients of neighbouring lines closer than this make them one straight line.
inline constexpr double cSameGradientToleranceRatio = 0.01;
// A line after an arc at most this fraction of the arc's radius long may be a stray stub.
inline constexpr double cStubLengthToRadiusRatio = 0.2;
// Directions (degrees, in the frame where the arc ends at angle 0) of such a stub.
inline constexpr double cStubMinAngleInDegrees = 95.0;
inline constexpr double cStubMaxAngleInDegrees = 105.0;
// Bitmap outlines are smoothed in a frame scaled by this factor.
inline constexpr double cBitmapFrameScaleFactor = 0.0001;
// The greatest Y difference of a vertical step and the greatest length of the horizontal step
// after it; the smoothing compares them in the scaled frame (10 and 20 there).
inline constexpr double cBitmapStepRiseInHostUnits = 100000.0;
inline constexpr double cBitmapStepRunInHostUnits = 200000.0;
// Coordinates differing by less than this count as the same in a step test (1e-9 in the frame).
inline constexpr double cBitmapStepAxisToleranceInHostUnits = 1e-5;

// ---- EndPointIndex.cpp
// Cell numbers beyond this are kept out of the grid (overflow list), so that
// a cell key never comes from an out-of-range float-to-integer conversion.
inline constexpr double cMaxCellNumberRatio = 1125899906842624.0; // 2^50

// ---- GapClosing.cpp
// After a joint was repaired, its two ends must lie within this many units
// of each other (square window) for the joint to count as closed.
inline constexpr double cJointClosedToleranceInHostUnits = 10.0;

// ---- IdfPartPlacementRecord.cpp
/// A 3D part turned by more than this (degrees) about any axis must be turned back.
inline constexpr double c3dRotationToleranceInDegrees = 0.1;

// ---- LineMeasures.cpp
// Gradient the list's own measures give for a vertical run (the element's
// own equations use cVerticalGradientRatio, 999999, instead).
inline constexpr double cListVerticalGradientRatio = 1e8;
// Coordinate differences this small count as zero in a gradient.
inline constexpr double cGradientZeroDeltaInHostUnits = 1e-6;
// Two gradients this close count as parallel lines.
inline constexpr double cParallelGradientToleranceRatio = 1e-4;

// ---- LinesToArcs.cpp
// A joint sharper than this (degrees between the two lines, 180 = straight on)
// is a corner of the outline, never part of a stroked arc.
inline constexpr double cMinimumArcJointAngleInDegrees = 120.0;

// ---- ListQueries.cpp
// Distances this close to the smallest count as a tie of closest end points.
inline constexpr double cClosestEndTieToleranceInHostUnits = 0.01;
// Cylinder rotations within this many degrees of 90 or 270 stand the body up.
inline constexpr double cCylinderUprightToleranceInDegrees = 0.1;

// ---- MathUtils.cpp
// AngleBetweenVectors treats a dot product this close to -1 as opposite vectors,
// where acos loses its accuracy.
inline constexpr double cOppositeVectorsToleranceRatio = 1e-7;
// CircleCircleIntersection treats a foot point this close to the first
// radius as a touching point.
inline constexpr double cTouchingCirclesToleranceInHostUnits = 1e-6;

// ---- OutlineObject.cpp
// The arc-angle routine used for host arcs snaps end points within this many
// host units of an axis through the centre.
inline constexpr double cVedidiArcAngleToleranceInHostUnits = 100.0;
// Gradient components closer to 0 than this count as 0, so that nearly
// vertical lines read as vertical.
inline constexpr double cGradientZeroToleranceInHostUnits = 1e-6;
// Arc angles this close to 0 or 360 degrees are put on those values.
inline constexpr double cArcAngleSnapToleranceInDegrees = 0.01;

// ---- OutlineObject.h
/// Returned by CalcGradient for a vertical element.
inline constexpr double cVerticalGradientRatio = 999999.0;

// ---- OutlineObjectTextSize.cpp
// TrueType text runs about two and a half average character widths per character.
inline constexpr double cTrueTypeLengthFactor = 2.5;
// Stroke text runs about 2.1 average character widths per character.
inline constexpr double cStrokeLengthFactor = 2.1;

// ---- OvalAndParabola.cpp
// How far the second straight side's gradient may fall below the first's.
inline constexpr double cOvalGradientSlackRatio = 0.001;
// Grid cell numbers stay exact doubles below this.
inline constexpr double cLargestExactCellNumberRatio = 1e15;

// ---- ShapeRecognition.cpp
// Arcs of one loop count as one circle when their centres and radii agree
// with the first arc's to this fraction of its radius.
inline constexpr double cSameCircleToleranceRatio = 1e-6;

// ---- VedidiPolygonClipper.cpp
// Chaining tolerance of the polygons of widened elements (host units).
inline constexpr double cWidenedPolygonToleranceInHostUnits = 1000.0;
// Lines at most this long (host units) are dropped from united shapes.
inline constexpr double cUnionZeroLengthInHostUnits = 100.0;
// Stroking of the arcs of lists that go into a union: tolerance (host units) and sweeps (degrees).
inline constexpr double cUnionStrokeToleranceInHostUnits = 500.0;
inline constexpr double cUnionShapeStrokeSweepInDegrees = 30.0;
inline constexpr double cUnionPolygonStrokeSweepInDegrees = 15.0;
// Stroking of a rigid-flex region's lists (host units).
inline constexpr double cRigidFlexListStrokeToleranceInHostUnits = 1000.0;
// Chaining tolerances of a TrueType text outline: a loose pass and the exact final one.
inline constexpr double cTtTextToleranceInHostUnits = 100.0;
inline constexpr double cTtTextFinalToleranceInHostUnits = 0.0;

// ---- VedidiPolygonClipperUtils.h
/// Coordinates whose magnitude reaches this (2^62) are beyond the clipping
/// library's range, which ends at 2^62 - 1. As a double, 2^62 - 1 is 2^62
/// itself, so the bound is exclusive: the largest double below it, 2^62 - 512,
/// is already whole and stays in range.
inline constexpr double cClipperCoordinateLimitInHostUnits = 4611686018427387904.0;
