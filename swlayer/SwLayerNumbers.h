// Tolerances, unit factors, depths and transparencies of the SolidWorks helpers, all in one place,
// each length with its unit in its name. SolidWorks takes metres.
#pragma once

#include <cstdint>

// ---- PcbToolsFeatureTagging.cpp
/// Route and via keep-outs are made half a millimetre deep (metres).
inline constexpr double cKeepoutDepthInMetres = 0.0005;
/// Metres per host unit (1/10000 mil): the copper thickness setting is in host units.
inline constexpr double cMetresPerHostUnit = 2.54e-9;
/// The copper thickness when the setting has none (host units: 1 mil).
inline constexpr int32_t cDefaultCopperThicknessInHostUnits = 10000;
/// Transparencies of place outlines and of keep-outs and height rules.
inline constexpr double cPlaceTransparencyRatio = 0.2;
inline constexpr double cKeepoutTransparencyRatio = 0.8;

// ---- RunPcbToolsCommand.cpp
/// The feature's box is read in metres and judged in millimetres.
inline constexpr double cMillimetresPerMetre = 1000.0;

// ---- SwDocUtils.cpp
/// How far apart the top of a feature and the bottom of a boss may be and still count as stacked.
inline constexpr double cStackToleranceInMetres = 1e-5;
/// Offsets up to this size sketch on the base plane itself.
inline constexpr double cOffsetPlaneToleranceInMetres = 1e-5;
/// How far a value of a sketch's rotation may be from 0 or 1 for its axes to lie along the
/// board's.
inline constexpr double cSketchAxisToleranceRatio = 1e-9;

// ---- SwPlacementRecords.cpp
/// Box heights used when a component's box cannot be read (also the height along the board
/// normal of the PCB Tools' part data).
inline constexpr double cUnreadableBoxHeightInMetres = 1e-5;
/// Angles this close to a quarter turn (degrees) are that quarter turn.
inline constexpr double cQuarterTurnSnapInDegrees = 1e-9;
/// How far c² + s² of a rotation may be from 1.
inline constexpr double cUnitCircleToleranceRatio = 1e-6;

// ---- PcbToolsPlacement.cpp
/// The board thickness assumed when the board part or its tagged extrusion cannot be found.
inline constexpr double cDefaultBoardThicknessInMetres = 0.001;

// ---- SketchReadBack.cpp
// Chaining of read-back elements into loops (metres): end points closer than this meet, and a
// chain whose ends are this close is closed. Sketch points meet exactly; this absorbs the rounding
// of arc end points.
inline constexpr double cSketchLoopToleranceInMetres = 1e-5;
// Box values this close to 0 are 0 (metres).
inline constexpr double cSketchBoxZeroInMetres = 1e-5;
