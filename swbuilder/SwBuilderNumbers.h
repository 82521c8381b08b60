// Tolerances, depths and transparencies of the model builder, all in one place, each length with
// its unit in its name. SolidWorks takes metres.
#pragma once

#include "swlayer/SwLayerNumbers.h"

// ---- BoardFeatures.cpp (keep-out depth: cKeepoutDepthInMetres)
/// Chaining tolerance of shapes in metres.
inline constexpr double cShapeToleranceInMetres = 1e-6;
/// Zero-length elements up to this length are dropped from copper lists (metres).
inline constexpr double cCopperZeroLengthInMetres = 5e-7;
/// A closed shape whose area is no more than its outline's length times this width encloses
/// nothing a solid can be made of (metres): two edges drawn over each other.
inline constexpr double cNoAreaWidthInMetres = 1e-7;
/// Transparency of keep-out and height-rule bosses.
inline constexpr double cRuleTransparencyRatio = 0.8;

// ---- FeaturePrimitives.cpp
/// Zero-length lines up to this length are deleted before a sketch is checked again (metres).
inline constexpr double cZeroLineLengthInMetres = 0.0002;
/// Offsets of a boss's sketch plane closer than this are the same plane (metres).
inline constexpr double cPlaneOffsetToleranceInMetres = 1e-6;
/// Chaining tolerance of the packs of large design mode, in host units.
inline constexpr double cChunkChainToleranceInHostUnits = 1000;

// ---- LinkObject.cpp (metres per host unit: cMetresPerHostUnit)
/// A stack-up thickness at most this far from 0 counts as none.
inline constexpr double cZeroThicknessInMetres = 1e-6;

// ---- PlacementSync.cpp
/// Positions of the two lists agree within this many metres.
inline constexpr double cPlacementToleranceInMetres = 1e-6;
/// How far a part's height read back from the model may lie from the component's height in the
/// PCB and still leave it as it is (0.1 mil): a part modelled from a 3D model measures its body,
/// which the PCB's figure rounds.
inline constexpr double cSameHeightReadBackToleranceInHostUnits = 1000;

// ---- SketchReplacement.cpp
/// A text's width factor times this lies on the nanometre grid of the sketch comparison: the
/// factor kept to a thousandth.
inline constexpr double cTextWidthOnGridFactor = 1e-6;

// ---- BoardFeatures.cpp, NewPcbFromSw.cpp
/// The custom properties of a layer part of a board built per layer that hold the copper above and
/// below its dielectric (metres, as text): the part extrudes the dielectric alone.
inline constexpr const char* cUpperCopperProperty = "UpperLayerCopper";
inline constexpr const char* cLowerCopperProperty = "LowerLayerCopper";

// ---- SketchWriter.cpp
/// Chaining and gap tolerance of a line-only list before it is sketched (metres).
inline constexpr double cSketchChainToleranceInMetres = 1e-6;

// ---- BoardReadBack.cpp, RulesReadBack.cpp (read-back lists are in host units)
/// A cut-out sketch must close into one shape within this many host units; sketch points meet
/// exactly, so this only absorbs the rounding of the scaling to host units.
inline constexpr double cCutOutShapeToleranceInHostUnits = 1e-6;
/// Joints of a pads sketch's loops, in host units (a hundredth of a mil).
inline constexpr double cPadLoopToleranceInHostUnits = 100;
/// How far a loop read back may stray from the shape the PCB's overlapping pads make and still be
/// theirs, in host units: the build fits the joined shape's arcs through its strokes within 0.1
/// mil at their ends, and an arc so fitted strays up to twice that between them (0.2 mil).
inline constexpr double cJoinedPadsToleranceInHostUnits = 2000;

/// How far apart the rotations of a model's pad and a PCB pad may be and still count as the same
/// pad when the model is read back, in degrees.
inline constexpr double cSameRotationToleranceInDegrees = 0.01;

// ---- AutoParts.cpp
/// The side of the "CoRef" reference square and the depth of its block (metres).
inline constexpr double cCoRefSideInMetres = 0.001;
inline constexpr double cCoRefDepthInMetres = 0.0005;
/// Offsets below this (metres) and no rotation: the model lies as the footprint does.
inline constexpr double cStepModelOffsetToleranceInMetres = 1e-6;

// ---- OutliningCheck.cpp
/// Silkscreen bosses stand this many times the copper thickness.
inline constexpr double cSilkScreenDepthFactor = 1.5;

// ---- NewPcbFromSw.cpp
/// The origin of a new PCB made from a model: 10000 mil in host units.
inline constexpr TCoord cNewPcbOriginInHostUnits = 100000000;

// ---- PartBodies.cpp
/// Joints of a part's sketch loops, in metres.
inline constexpr double cBodyLoopToleranceInMetres = 1e-6;
