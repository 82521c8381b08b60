// The substitute PCB editor's polygon pour: the polygon's outline minus the copper of its layer,
// each piece grown by the board's clearance, worked out on the Clipper library (which only
// SimPolygonPour.cpp includes).
#pragma once

#include "platform/host/HostTypes.h"

#include <vector>

class TSimBoard;
class TSimPolygon;

/// The clearance a pour keeps without a clearance rule whose two scopes are "All" (10 mil).
inline constexpr TCoord cDefaultPourClearance = 100000;
/// An octagonal pad's corners are cut by this share of its smaller side.
inline constexpr double cOctagonCut = 0.25;
/// A rounded-rectangle pad's corner radius as a share of its smaller side (the editor keeps no
/// radius of its own per pad).
inline constexpr double cRoundRectCornerRadius = 0.25;
/// At most this many straight pieces stand for a full circle, however fine the arc approximation.
inline constexpr int cMaxChordsPerCircle = 65536;

/// One piece of a pour: its outer boundary and the boundaries of its holes (absolute host units).
struct TPourPiece
{
  std::vector<TLocation> Outer;
  std::vector<std::vector<TLocation>> Holes;
};

/// The smallest gap of the board's clearance rules whose two scopes are "All" (any letter case);
/// cDefaultPourClearance when there is none.
TCoord PourClearance(TSimBoard& aBoard);

/// The pieces of a pour of aPolygon: its outline (arcs stroked in steps of at most 10 degrees)
/// minus the union of the grown obstacles on its layer, one piece per outer boundary with its
/// holes; islands inside voids kept, pieces smaller than the polygon's IslandAreaThreshold
/// dropped. With no obstacle in reach (or on no board) the one piece is the outline's points in
/// their order; an outer boundary that no obstacle touches keeps the outline's points too.
std::vector<TPourPiece> PourPieces(TSimPolygon& aPolygon);

/// The grown shapes of the obstacles a pour of aPolygon works round (one contour list per
/// obstacle part, counter-clockwise outers and clockwise holes), as PourPieces builds them.
std::vector<std::vector<TLocation>> PourObstacleOutlines(TSimPolygon& aPolygon);
