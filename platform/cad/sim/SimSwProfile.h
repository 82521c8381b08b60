// Plane geometry of sketch profiles: boxes of lines and arcs, the inside test and outward
// normals of profile segments.
#pragma once

#include "platform/cad/sim/SimSwModel.h"

/// The entities that make a solid's profile: not construction geometry, not texts, not the axis.
std::vector<const TSimSwEntity*> ProfileEntities(const TSimSwSketch& aSketch,
                                                 int aSkipSegment = -1);
/// The 2D box of one entity (x in X, y in Y, Z unused).
TSimBox EntityBox(const TSimSwEntity& aEntity);
/// Whether (aX, aY) lies inside the profile (even-odd rule).
bool InsideProfile(const std::vector<const TSimSwEntity*>& aProfile, double aX, double aY);
/// Unit normal of a line pointing out of the profile (exact for axis-parallel lines).
TSimVec3 OutwardNormal(const std::vector<const TSimSwEntity*>& aProfile, const TSimSwEntity& aLine);
/// Whether angle aAngle lies on the arc's sweep.
bool OnArcSweep(const TSimSwEntity& aArc, double aAngle);
/// Points of an arc or circle at aSteps even steps along its sweep (ends included).
std::vector<TSimVec3> ArcPoints(const TSimSwEntity& aArc, int aSteps);
/// Extent [Low, High] of an extrusion or cut along its sketch normal (infinite for through all).
void ExtrusionExtent(const TSimSwSolid& aSolid, bool aCut, double& aLow, double& aHigh);
