// Tolerances, widths, grids and limits of the outline checks and the polygon outliner, all in one
// place, each with its unit in its name. Host units are the PCB's integers (10,000 per mil).
#pragma once

#include "platform/host/HostTypes.h"

#include <cstdint>

// ---- ArcMerges.h
/// Centres and radii of arcs on one circle agree within this (host units).
inline constexpr int cSameCircleToleranceInHostUnits = 100;
/// Two arc angles meet when they differ by at most this (degrees).
inline constexpr double cArcAnglesMeetInDegrees = 0.2;

// ---- CollinearTracks.h
/// Two track slopes are equal when they differ by at most this.
inline constexpr double cSlopeToleranceRatio = 0.001;
/// Tolerance of the length comparison and the containment test of redundant tracks.
inline constexpr double cCollinearToleranceInHostUnits = 0.001;

// ---- LayerCopy.h
/// How much narrower the second copy of a teardrop is (1 mil).
inline constexpr TCoord cTeardropNarrowingInHostUnits = 10000;
/// How much narrower a track as wide as its pad becomes.
inline constexpr TCoord cPadWidthTrackNarrowingInHostUnits = 1000;

// ---- OutlineCheckSupport.h
/// Ends of two primitives closer than this (host units) already meet; joins leave them alone.
inline constexpr int cEndsAlreadyMeetInHostUnits = 5;
/// Ends that still count as meeting when a layer's remaining gaps are listed.
inline constexpr int cGapListingToleranceInHostUnits = 20;
/// Ends that count as meeting in the layer and component-outline checks (0.02 mil).
inline constexpr int cGapCheckToleranceInHostUnits = 200;
/// Retried tolerance of an arc-to-arc join whose circles cross (1 mil).
inline constexpr int cCrossingArcsRetryToleranceInHostUnits = 10000;
/// Scale that arc-join arithmetic divides coordinates by, to keep squares within range.
inline constexpr double cArcJoinScaleFactor = 1000.0;

// ---- OutlineGapStages.h
// Tolerances (host units) of the closing stages: simple, then moderate.
inline constexpr int cFirstSimpleGapCloseInHostUnits = 1000;
inline constexpr int cSimpleGapCloseInHostUnits = 2000;
inline constexpr int cModerateGapCloseInHostUnits = 3000;
/// Lines and arcs up to this length count as zero length on the outline layer.
inline constexpr int cOutlineZeroLengthInHostUnits = 2000;
/// Small arcs of overlay text: chord below this (host units) and sweep below
/// cSmallTextArcSweepInDegrees.
inline constexpr int cSmallTextArcSizeInHostUnits = 3000;
inline constexpr double cSmallTextArcSweepInDegrees = 45.0;

// ---- OutliningPour.h
// Pour settings of the outlining polygon (host units; areas in square host units).
inline constexpr TCoord cOutliningPourGridInHostUnits = 100000;
inline constexpr TCoord cOutliningPourTrackSizeInHostUnits = 1;
inline constexpr TCoord cOutliningPourMinTrackInHostUnits = 1;
inline constexpr int64_t cOutliningPourIslandAreaInSquareHostUnits = 1000;
inline constexpr TCoord cOutliningPourNeckWidthInHostUnits = 1000;
/// Largest distance of a pour chord from the curve it stands for.
inline constexpr TCoord cOutliningPourArcApproximationInHostUnits = 5000;
/// Width of the outline lines drawn from the pour.
inline constexpr TCoord cOutliningLineWidthInHostUnits = 10000;

// ---- SolidPourRoute.h
/// Region lines up to this length are dropped before chaining (host units).
inline constexpr double cPourFragmentLengthInHostUnits = 1500;
/// Gaps bridged when the region lines are chained into shapes (host units).
inline constexpr double cPourShapeToleranceInHostUnits = 2000;
/// Width of the shapes drawn on the outline layer.
inline constexpr TCoord cOutlineShapeWidthInHostUnits = 20000;

// ---- SplitPlaneTempPcb.h
/// Width every element of the caller's split-plane list is given.
inline constexpr double cSplitPlaneElementWidthInHostUnits = 50000;
/// Joints and closing of the split-plane shapes (host units).
inline constexpr double cSplitPlaneShapeToleranceInHostUnits = 1000;

// ---- TempPcbOutliner.h
// Marker texts of a kept temporary PCB (host units).
inline constexpr TCoord cMarkerTextSizeInHostUnits = 1000000;
inline constexpr TCoord cMarkerTextWidthInHostUnits = 50000;
/// Margin of the pour area around the copies.
inline constexpr TCoord cPourAreaMarginInHostUnits = 1000000;
/// Zero-length limit for the copies before the pour.
inline constexpr int cCopiesZeroLengthInHostUnits = 2000;
/// Snap grid of the temporary board when its outline layer is shown.
inline constexpr double cOutlineSnapGridInHostUnits = 10000;
/// Layer steps tried before the outline layer is given up as the current layer.
inline constexpr int cMaxLayerSteps = 60;
/// Widening of the window a gap-error entry zooms to (millimetres).
inline constexpr double cGapErrorZoomBorderInMillimetres = 3.0;

// ---- TraceRetraction.h
/// Ends of a track and an arc lie together when each coordinate is within this.
inline constexpr int cTraceEndToleranceInHostUnits = 1000;

// ---- DuplicateObjectsDialog.cpp
/// The tolerances of the dialog's searches (host units, degrees).
inline constexpr int cDuplicateSearchToleranceInHostUnits = 1000;
inline constexpr double cDuplicateSearchAngleToleranceInDegrees = 1.0;
/// Width of every imported track and arc: 10 mil.
inline constexpr TCoord cImportWidthInHostUnits = 100000;

// ---- DuplicatePrimitives.cpp
/// Arcs whose start and end angles differ by less than this (degrees) may be duplicates.
inline constexpr double cDuplicateArcAngleLimitInDegrees = 2.0;

// ---- LayerChecks.cpp
/// Limit of the zero-length tracks and arcs the repairing check deletes (0.02 mil).
inline constexpr int cZeroLengthLimitInHostUnits = 200;
/// Gaps the repairing check closes (0.5 mil).
inline constexpr int cGapFixToleranceInHostUnits = 5000;
/// Tolerances of the duplicate clean-up.
inline constexpr int cDuplicateTrackToleranceInHostUnits = 1000;
inline constexpr int cDuplicateArcToleranceInHostUnits = 2000;
inline constexpr double cDuplicateArcAngleToleranceInDegrees = 2.0;

// ---- LayerGaps.cpp
/// Near-full arcs within this many degrees of full angles count as full circles.
inline constexpr double cFullCircleAngleToleranceInDegrees = 0.1;
/// The tolerance the fixing test falls back to when given 1 or less.
inline constexpr int cSmallestFixToleranceInHostUnits = 200;
/// The fixing tolerance of CheckLayerForGapErrors (0.5 mil).
inline constexpr int cLayerGapFixToleranceInHostUnits = 5000;

// ---- ZeroLengthObjects.cpp
/// Arcs up to this radius (1 mil) whose angles round to neighbouring degrees are zero length.
inline constexpr int cSmallArcRadiusInHostUnits = 10000;
