// Three pieces of plane geometry on host coordinates: a direction angle, a distance and the end
// points of an arc.
#pragma once

#include "platform/host/Pcb.h"

#include <memory>

/// Direction in degrees of the vector from (X2, Y2) to (X1, Y1): 90 straight up, 270 straight
/// down, -90 to 90 when X1 > X2, 90 to 270 when X1 < X2 (not brought into 0 to 360). 0 for two
/// equal points, whose direction is undefined.
double GetLineAngle(double aX1, double aY1, double aX2, double aY2);
/// Distance between two points in host units, rounded half to even.
TCoord GetPointDistance(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2);
/// The arc's start point (X1, Y1) and end point (X2, Y2), each rounded half to even; the outputs
/// are untouched for an empty arc.
void GetArcEndPoints(const std::shared_ptr<IPCB_Arc>& aArc, TCoord& aX1, TCoord& aY1, TCoord& aX2,
                     TCoord& aY2);
