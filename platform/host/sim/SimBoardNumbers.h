// Measures of the seeded awkward boards (mil, degrees): room for each object and the ranges drawn.
#pragma once

namespace BoardNumbers
{

/// The side of the square each object of an awkward board is drawn in.
inline constexpr int cCellMil = 400;
/// Between the board edge and the first cell: room for rounded corners and edge cut-outs.
inline constexpr int cEdgeMarginMil = 300;
/// The board origin's place on the host's sheet.
inline constexpr int cOriginMil = 1000;
/// The largest corner radius of an outline (below the edge margin, so corners keep clear of cells).
inline constexpr int cMaxCornerMil = 250;
/// The nearest and farthest an edge cut-out comes to the board edge.
inline constexpr int cCutOutEdgeGapMinMil = 40;
inline constexpr int cCutOutEdgeGapMaxMil = 150;
/// Board thickness drawn, in thousandths of a millimetre.
inline constexpr int cMinThicknessMicron = 400;
inline constexpr int cMaxThicknessMicron = 3200;
/// Stroked arcs: the step between points, in degrees.
inline constexpr int cMinStrokeDegrees = 1;
inline constexpr int cMaxStrokeDegrees = 10;
/// Mil per millimetre.
inline constexpr double cMilPerMm = 1000.0 / 25.4;

} // namespace BoardNumbers
