// Tolerances, sizes and heights of the board data object, all in one place, each with its unit in
// its name. Host units are the PCB's integers (10,000 per mil).
#pragma once

#include "platform/host/HostTypes.h"

// ---- AutoPartData.cpp
/// A model rotation this close to 360 degrees is stored as 0.
inline constexpr double cFullTurnToleranceInDegrees = 0.1;

// ---- BoardOutline.cpp (the board shape closes within pcbaccess's cBoardShapeToleranceInHostUnits)
/// Joint and closing tolerance of cut-outs and of the board-shape chaining check.
inline constexpr double cOutlineToleranceInHostUnits = 1000;
/// Height of the list a layer reader gives (host units).
inline constexpr double cLayerListHeightInHostUnits = 40000;

// ---- ComponentShapes.cpp
/// Tolerance of the rectangle and square tests of cylinder and sphere contours, host units.
inline constexpr double cBodyShapeTestToleranceInHostUnits = 10000;
/// Heights and offsets (host units) and cylinder rotations (degrees) of like bodies differ by at
/// most this.
inline constexpr double cLikeBodyToleranceInHostUnits = 100;
inline constexpr double cLikeBodyRotationToleranceInDegrees = 100;
/// How far a pad centre may lie outside an overlay shape that counts as enclosing it, host units.
inline constexpr double cPadBoxToleranceInHostUnits = 10;

// ---- DrilledHoles.cpp
/// Via holes are cut this much wider in diameter than the via's hole (host units).
inline constexpr double cViaHoleGrowthInHostUnits = 1000;
/// Chaining and lines-to-arcs tolerance of the rigid-flex clipping, and how close a clipped circle
/// must be to a hole to take the hole back (host units).
inline constexpr double cRigidFlexClipToleranceInHostUnits = 1000;

// ---- FeatureOutlines.cpp
/// Short lines dropped from a clipped shape, and the arc rebuilding tolerance (host units).
inline constexpr double cClippedShortLineInHostUnits = 1000;
/// Closing tolerance of a clipped shape.
inline constexpr double cClippedCloseToleranceInHostUnits = 2000;
/// Tolerance of the arcs rebuilt on clipped shapes and of joining them into one list.
inline constexpr double cClippedArcToleranceInHostUnits = 1000;
/// Overlay features stand this much (0.2 mil) above the copper.
inline constexpr double cOverlayExtraThicknessInHostUnits = 2000;
/// Pads and vias stand this much (host units) above their layer's copper.
inline constexpr double cPadExtraHeightInHostUnits = 1000;

// ---- HostPolygonOutlining.cpp
/// Chaining tolerance of the outliner's elements (host units).
inline constexpr double cOutlinerChainToleranceInHostUnits = 1000;
/// Arc rebuilding tolerance of the shapes read back from the host.
inline constexpr double cHostArcToleranceInHostUnits = 10000;
/// Width of the outline drawn on a check PCB (2 mil).
inline constexpr TCoord cCheckOutlineWidthInHostUnits = 20000;
/// Arc stroking of the pours before they are united.
inline constexpr double cPourStrokeToleranceInHostUnits = 500;
inline constexpr double cPourStrokeSweepInDegrees = 15;

// ---- ModelDataWriting.cpp
/// Width of written outline objects when the outline layer has no track or arc: 5 mil.
inline constexpr TCoord cDefaultOutlineWidthInHostUnits = 50000;
/// Width of keep-out tracks and arcs: 5 mil.
inline constexpr TCoord cKeepoutWidthInHostUnits = 50000;
/// Width of the tracks and arcs of a copper loop that is no pad shape: 1 mil.
inline constexpr TCoord cCopperFallbackWidthInHostUnits = 10000;
/// Chaining tolerances of outlines and holes, and of keep-outs.
inline constexpr double cOutlineLoopToleranceInHostUnits = 100;
inline constexpr double cKeepoutLoopToleranceInHostUnits = 1000;
/// Tolerance of the shape tests of a loop.
inline constexpr int cShapeTestToleranceInHostUnits = 1;

// ---- OutlineListIndex.cpp
/// Cells of the outline-list index are this many tolerances wide: a list moved within the
/// tolerance stays in its own cell or a neighbouring one.
inline constexpr double cOutlineIndexTolerancesPerCell = 16;
/// Lists whose lowest corner lies more than this many cell widths from the origin are not filed
/// (their cell number would not fit).
inline constexpr double cOutlineIndexFarthestCellRatio = 1e15;

// ---- PadAndHoleShapes.cpp
/// Tolerance of the rotations of rectangles, octagons and rounded rectangles.
inline constexpr double cArcEndToleranceInHostUnits = 1000;
/// A corner radius up to this many host units counts as none.
inline constexpr double cZeroCornerRadiusInHostUnits = 10;

// ---- PanelTreeLists.cpp
/// Chaining tolerance of the cut-out and keep-out lists shown in the tree (host units).
inline constexpr double cPanelListToleranceInHostUnits = 1000;

// ---- Pcb3dData.cpp
/// Zoom border of the request's Messages-panel entries, host units.
inline constexpr int cCommonZoomBorderInHostUnits = 200000;

// ---- PlacementList.cpp
/// Height given to a component of height 0: 10 mil.
inline constexpr double cDefaultComponentHeightInHostUnits = 100000;

// ---- PlacementWriteBack.cpp
/// Rotations closer than this (degrees) are taken as equal and not written.
inline constexpr double cWriteBackRotationToleranceInDegrees = 0.001;
/// Width of a created component's outline tracks: 10 mil.
inline constexpr TCoord cCreatedOutlineWidthInHostUnits = 100000;
/// Size of a created component's pad: 40 mil.
inline constexpr TCoord cCreatedPadSizeInHostUnits = 400000;

// ---- RigidFlexRegions.cpp
/// The two stages that close a region's shape: lines up to the first length are dropped, then
/// the shape is closed within the second (host units).
inline constexpr double cRegionSmallLinesInHostUnits = 100;
inline constexpr double cRegionSmallGapsInHostUnits = 1000;
inline constexpr double cRegionMediumLinesInHostUnits = 4000;
inline constexpr double cRegionMediumGapsInHostUnits = 5000;
/// Lines-to-arcs and arc-stroking tolerance (host units).
inline constexpr double cRegionArcToleranceInHostUnits = 1000;
/// Extrusion height of a region whose sub-stack gives none: 10 mil.
inline constexpr double cDefaultRegionThicknessInHostUnits = 100000;

// ---- SplitPlanesAndHeightRules.cpp
/// Chaining, closing and lines-to-arcs tolerance of plane shapes (host units).
inline constexpr double cPlaneToleranceInHostUnits = 1000;

// ---- StepModels.cpp
/// A component whose pads' centre lies this close to its location (host units, in X and in Y)
/// has its origin at its centre.
inline constexpr double cCentredOriginToleranceInHostUnits = 10;

// ---- TempOutlinePcbRead.cpp
/// The outline of a silkscreen run stands this much above the copper (host units).
inline constexpr double cSilkScreenHeightAboveCopperInHostUnits = 5000;

// ---- TextAndPolygonShapes.cpp
/// Chaining and closing of stroke-text shapes (host units).
inline constexpr double cStrokeShapeToleranceInHostUnits = 1000;

// ---- BoardOutline.cpp (a cut-out against the board shape)
/// Stroking of arcs before a cut-out is compared with the board shape (host units, degrees).
inline constexpr double cInsideStrokeToleranceInHostUnits = 500;
inline constexpr double cInsideStrokeSweepInDegrees = 5;
/// The part of a cut-out's area that may lie outside the board shape, from stroked arcs and the
/// rounding of the comparison, before it counts as reaching outside.
inline constexpr double cOutsideAreaRatio = 1e-3;

// ---- DrilledHoles.cpp
/// The clipping strokes arcs to this chord error (host units); the profile is judged so stroked.
inline constexpr double cRigidFlexStrokeToleranceInHostUnits = 1000;
/// Holes smaller than this (host units) are left to the clipping, whatever their place.
inline constexpr double cRigidFlexSmallestWholeHoleInHostUnits = 10000;

// ---- PartFiles.cpp
/// Heights of components that share an automatic part may differ by this much unremarked (host
/// units).
inline constexpr double cSameHeightToleranceInHostUnits = 0.5;

// ---- ReadBackMatching.h
/// How far a model's outline, hole or pad may lie from the PCB's and still count as the same when
/// it is read back (0.01 mil): an unchanged model leaves the PCB's objects as they are.
inline constexpr double cSameGeometryToleranceInHostUnits = 100;
/// A slot read back this close to an axis (degrees) lies along it.
inline constexpr double cSlotAxisSnapInDegrees = 1e-6;
/// Directions of a slot this close (degrees) are the same: the model's slot is the PCB's.
inline constexpr double cSameSlotDirectionInDegrees = 0.01;

// ---- ShapeCover.h
/// How far an outline read back from a model (board outline, keep-out, room) may lie from the
/// PCB's shape and still be that shape (0.05 mil): arcs the model drew from finely stroked lines
/// come back a few tenths of a micrometre off.
inline constexpr double cSameShapeToleranceInHostUnits = 500;

// ---- RecordedHoles.cpp
/// Steps of a degree in which a slot's rotations are recorded.
inline constexpr double cRecordedStepsPerDegreeFactor = 1e6;
