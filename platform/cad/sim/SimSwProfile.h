// Plane geometry of sketch profiles: boxes of lines and arcs, the inside test and outward
// normals of profile segments.
#pragma once

#include "platform/cad/sim/SimSwModel.h"

/// The entities that make a solid's profile: not construction geometry, not texts, not the axis;
/// a spline stands there as its chords.
std::vector<const TSimSwEntity*> ProfileEntities(const TSimSwSketch& aSketch,
                                                 int aSkipSegment = -1);
/// The 2D box of one entity (x in X, y in Y, Z unused).
TSimBox EntityBox(const TSimSwEntity& aEntity);
/// The inside of a profile, for the outward side of its walls. A ray cast from a point crosses
/// only the entities whose height spans the point's: they are filed once by rows of the profile's
/// height, so each question reads one row rather than every entity, and a profile of many loops
/// (a board's pads or holes) is answered in time linear in its size.
class TSimProfileInside
{
public:
  explicit TSimProfileInside(const std::vector<const TSimSwEntity*>& aProfile);
  /// Whether (aX, aY) lies inside the profile (even-odd rule).
  bool Inside(double aX, double aY) const;
  /// Unit normal of a line pointing out of the profile (exact for axis-parallel lines).
  TSimVec3 OutwardNormal(const TSimSwEntity& aLine) const;

private:
  size_t RowOf(double aY) const;

  double FLow = 0;
  double FStep = 0;
  /// An entity filed in a row, with the furthest right its crossing with a ray may lie.
  struct TFiled
  {
    double Right;
    const TSimSwEntity* Entity;
  };
  /// The entities whose height spans each row, the one reaching furthest right first.
  std::vector<std::vector<TFiled>> FRows;
  /// Entities without a finite height range, asked for every point.
  std::vector<const TSimSwEntity*> FEverywhere;
};
/// The outward normals of the flat walls of one extrusion, cut or turn, told when a wall's normal
/// is first asked: a board's silkscreen makes walls by the hundred thousand that no question
/// reads, and telling a wall's side reads the profile. The profile's inside is filed once, at the
/// first question. The sketch's entities are held, so that the answers are those of the profile
/// as it was when the walls were made.
class TSimWallSides
{
public:
  /// aProfile: the profile's entities, of aSketch's segments. aInward: the walls face into the
  /// profile (a cut's, facing into the hole).
  TSimWallSides(const TSimSwSketch& aSketch, std::vector<const TSimSwEntity*> aProfile,
                bool aInward);
  /// The unit normal, in the model, of the wall on line aProfile[aWall].
  TSimVec3 Normal(uint32_t aWall);

private:
  std::shared_ptr<const void> FEntities;
  std::vector<const TSimSwEntity*> FProfile;
  TSimVec3 FU, FV;
  bool FInward;
  std::unique_ptr<TSimProfileInside> FInside;
};

/// Whether angle aAngle lies on the arc's sweep.
bool OnArcSweep(const TSimSwEntity& aArc, double aAngle);
/// Points of an arc or circle at aSteps even steps along its sweep (ends included).
std::vector<TSimVec3> ArcPoints(const TSimSwEntity& aArc, int aSteps);
/// The angle ArcPoints starts an arc or circle at and the angle it sweeps (a whole turn for a
/// circle or an arc whose ends meet; negative clockwise).
void ArcStartAndSweep(const TSimSwEntity& aArc, double& aStart, double& aSweep);
/// Extent [Low, High] of an extrusion or cut along its sketch normal (infinite for through all).
void ExtrusionExtent(const TSimSwSolid& aSolid, bool aCut, double& aLow, double& aHigh);
