// Looks into CAD documents for tests.
#include "tests/support/cad/SwProbe.h"

#include "geometry/VedidiPolygonClipperUtils.h"
#include "platform/cad/sim/SimSldWorks.h"

#include <cmath>

namespace SwProbe
{

namespace
{

/// Sketch-to-model values of a sketch (row vectors: p * R + t).
TSwDoubles SketchToModel(const std::shared_ptr<ISketch>& aSketch)
{
  // Gives an empty list when the sketch has no transform or it can't be inverted; callers test for
  // fewer than 12 values before they map points.
  const auto T = aSketch->ModelToSketchTransform();
  const auto Inverse = T ? T->Inverse() : nullptr;
  return Inverse ? Inverse->ArrayData() : TSwDoubles{};
}

// M holds the rotation in 0 to 8 and the translation in 9 to 11. A sketch point has z = 0, so
// elements 6 to 8 drop out. With no rotation and M[9] = 0.1, (0.02, 0.03) maps to (0.12, 0.03, 0).
// M must have at least 12 values.
std::array<double, 3> Map(const TSwDoubles& M, double aX, double aY)
{
  return {aX * M[0] + aY * M[3] + M[9], aX * M[1] + aY * M[4] + M[10],
          aX * M[2] + aY * M[5] + M[11]};
}

/// Nanometres, the unit the clipping adapter rounds to.
constexpr double cNm = 1e9;

} // namespace

// Goes from a tag to what it is attached to: finds the attribute feature by its attribute name, at
// the top level or one below, and returns the tagged entity.
std::shared_ptr<IFeature> FeatureByTag(const std::shared_ptr<IModelDoc2>& aDoc,
                                       const std::string& aTag)
{
  auto Check = [&](const std::shared_ptr<IFeature>& F) -> std::shared_ptr<IFeature>
  {
    if (!SameText(F->GetTypeName(), "Attribute"))
      return nullptr;
    const auto A = std::dynamic_pointer_cast<IAttribute>(F->GetSpecificFeature2());
    if (!A || !SameText(A->GetName(), aTag))
      return nullptr;
    // A tag on something other than a feature, such as a face, gives nullptr here, so the search
    // goes on.
    return std::dynamic_pointer_cast<IFeature>(A->GetEntity());
  };
  for (auto F = aDoc->FirstFeature(); F; F = F->GetNextFeature())
  {
    if (auto Hit = Check(F))
      return Hit;
    for (auto Sub = F->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
      if (auto Hit = Check(Sub))
        return Hit;
  }
  return nullptr;
}

std::vector<TModelSegment> SegmentsInModel(const std::shared_ptr<ISketch>& aSketch)
{
  std::vector<TModelSegment> List;
  const TSwDoubles M = SketchToModel(aSketch);
  if (M.size() < 12)
    return List;
  for (const auto& S : aSketch->GetSketchSegments())
  {
    TModelSegment Seg;
    Seg.Type = S->GetType();
    Seg.Construction = S->ConstructionGeometry();
    // Only lines and arcs get coordinates; other kinds, such as splines, are still listed with
    // their type and construction flag.
    if (auto L = std::dynamic_pointer_cast<ISketchLine>(S))
    {
      Seg.Start = Map(M, L->GetStartPoint2()->X(), L->GetStartPoint2()->Y());
      Seg.End = Map(M, L->GetEndPoint2()->X(), L->GetEndPoint2()->Y());
    }
    else if (auto A = std::dynamic_pointer_cast<ISketchArc>(S))
    {
      Seg.Start = Map(M, A->GetStartPoint2()->X(), A->GetStartPoint2()->Y());
      Seg.End = Map(M, A->GetEndPoint2()->X(), A->GetEndPoint2()->Y());
      Seg.Centre = Map(M, A->GetCenterPoint2()->X(), A->GetCenterPoint2()->Y());
      Seg.Radius = A->GetRadius();
      // Taken as the sketch gives it, so the direction is relative to the sketch's own axes, not
      // the model's.
      Seg.Direction = A->GetRotationDir();
    }
    List.push_back(Seg);
  }
  return List;
}

namespace
{

/// Points along an arc in sketch axes, aSteps even steps from start to end.
std::vector<std::array<double, 2>> ArcSketchPoints(const std::shared_ptr<ISketchArc>& A, int aSteps)
{
  const double XC = A->GetCenterPoint2()->X(), YC = A->GetCenterPoint2()->Y(), R = A->GetRadius();
  // The defaults cover a full circle, whose start and end points give no usable sweep.
  double Start = 0, Sweep = 2 * M_PI;
  if (!A->IsCircle())
  {
    Start = std::atan2(A->GetStartPoint2()->Y() - YC, A->GetStartPoint2()->X() - XC);
    const double End = std::atan2(A->GetEndPoint2()->Y() - YC, A->GetEndPoint2()->X() - XC);
    // Both angles lie between -180 and 180 degrees, so the difference may have the wrong sign for
    // the direction. From 170 to -170 degrees counter-clockwise it is -340, which becomes 20 after
    // adding a full turn; clockwise, -340 stands.
    Sweep = End - Start;
    if (A->GetRotationDir() > 0 && Sweep <= 0)
      Sweep += 2 * M_PI;
    if (A->GetRotationDir() < 0 && Sweep >= 0)
      Sweep -= 2 * M_PI;
  }
  std::vector<std::array<double, 2>> P;
  // Includes both ends, so aSteps steps give aSteps + 1 points.
  for (int I = 0; I <= aSteps; ++I)
  {
    const double T = Start + Sweep * I / aSteps;
    P.push_back({XC + R * std::cos(T), YC + R * std::sin(T)});
  }
  return P;
}

/// The closed shapes of a solid's profile in the board plane, in nanometres; a pattern instance's
/// moved by its offset (metres, model axes).
TOutlineLists ProfileShapes(const std::shared_ptr<ISketch>& aSketch, bool aFront,
                            const std::array<double, 3>& aOffset = {0, 0, 0})
{
  TOutlineLists Shapes;
  const TSwDoubles M = SketchToModel(aSketch);
  if (M.size() < 12)
    return Shapes;
  auto Plane = [&](double aX, double aY)
  {
    std::array<double, 3> P = Map(M, aX, aY);
    // The offset is in model axes, so it is added after mapping and before projecting to the board
    // plane.
    for (int I = 0; I < 3; ++I)
      P[I] += aOffset[I];
    // The board plane is X and Y on the front plane, else X and -Z. Rounding to whole nanometres
    // makes ends that should meet compare equal.
    return std::array<double, 2>{std::round(P[0] * cNm), std::round((aFront ? P[1] : -P[2]) * cNm)};
  };
  TBoardOutlineObjectList Lines;
  for (const auto& S : aSketch->GetSketchSegments())
  {
    // Construction lines are no part of the solid's profile.
    if (S->ConstructionGeometry())
      continue;
    std::vector<std::array<double, 2>> Points;
    // Everything is reduced to straight pieces: arcs to 64 chords, splines to the lines between
    // their points. A full circle of 64 chords has about 0.16 % less area than the true one, which
    // area comparisons must allow for.
    if (auto L = std::dynamic_pointer_cast<ISketchLine>(S))
      Points = {{L->GetStartPoint2()->X(), L->GetStartPoint2()->Y()},
                {L->GetEndPoint2()->X(), L->GetEndPoint2()->Y()}};
    else if (auto A = std::dynamic_pointer_cast<ISketchArc>(S))
      Points = ArcSketchPoints(A, 64);
    else if (auto Spline = std::dynamic_pointer_cast<TSimSwSpline>(S))
      for (const TSimVec3& P : Spline->E().Extra().Points)
        Points.push_back({P.X, P.Y});
    for (size_t I = 0; I + 1 < Points.size(); ++I)
    {
      const auto P = Plane(Points[I][0], Points[I][1]);
      const auto Q = Plane(Points[I + 1][0], Points[I + 1][1]);
      // Pieces that shrink to a point after rounding are dropped.
      if (P != Q)
        Lines.AddLine(P[0], P[1], Q[0], Q[1]);
    }
  }
  if (Lines.Count() > 0)
    Lines.CreateShapes(10, 10, Shapes);
  return Shapes;
}

} // namespace

std::array<double, 3> ArcMidPoint(const std::shared_ptr<ISketch>& aSketch,
                                  const std::shared_ptr<ISketchArc>& aArc)
{
  // Two steps give start, middle and end; index 1 is the middle. The sketch must have a usable
  // transform, as Map reads 12 values unchecked.
  const auto P = ArcSketchPoints(aArc, 2);
  return Map(SketchToModel(aSketch), P[1][0], P[1][1]);
}

// Replays the part's features in tree order at one height, so a cut affects only material added
// before it. The result holds outer loops with positive area and holes with negative area, in
// nanometres, which lets Area give the net area.
TOutlineLists Section(const std::shared_ptr<IModelDoc2>& aPart, double aHeight, bool aFront)
{
  TOutlineLists Material, Holes;
  // Height runs along Z for a board on the front plane, else along Y.
  const int Axis = aFront ? 2 : 1;
  // A solid's shapes at the height: a boss's joined to the material, a cut's taken from it.
  auto Take = [&](const std::shared_ptr<IFeature>& F, const std::array<double, 3>& aOffset)
  {
    const std::string Type = UpperCase(F->GetTypeName());
    const bool Cut = Type == "CUT";
    if ((!Cut && Type != "EXTRUSION" && Type != "BOSS") || F->IsSuppressed())
      return;
    const TSwDoubles Box = F->GetBox();
    // The box holds three minima, then three maxima. Both limits count, so a height exactly on the
    // face between two solids takes in both; a height inside the layer avoids that.
    if (Box.size() != 6 || aHeight < Box[Axis] + aOffset[Axis] ||
        aHeight > Box[Axis + 3] + aOffset[Axis])
      return;
    // The profile sketch is expected as the first sub-feature; a solid without one is left out.
    const auto SketchFeature = F->GetFirstSubFeature();
    const auto Sketch =
        SketchFeature ? std::dynamic_pointer_cast<ISketch>(SketchFeature->GetSpecificFeature2())
                      : nullptr;
    if (!Sketch)
      return;
    TOutlineLists Shapes = ProfileShapes(Sketch, aFront, aOffset);
    if (!Cut)
    {
      for (int I = 0; I < Shapes.Count(); ++I)
        Material.Add(Shapes[I]);
      if (Material.Count() > 1)
        UnionOutlineLists(Material);
      return;
    }
    // The clipping door turns every subject clockwise, so a hole fed back in would be filled
    // again: only the outer loops go on being cut, the holes are kept apart.
    for (int I = 0; I < Shapes.Count() && Material.Count() > 0; ++I)
    {
      // The cutting shape goes first and the material after it. Each shape cuts what the previous
      // one left.
      TOutlineLists Lists;
      Lists.Add(Shapes[I]);
      for (int K = 0; K < Material.Count(); ++K)
        Lists.Add(Material[K]);
      ClipOutlineLists(Lists, ctDifference);
      Material = TOutlineLists();
      for (int K = 0; K < Lists.Count(); ++K)
      {
        // The sign of a single loop's area tells its kind: negative is a hole, otherwise an outer
        // loop. A slot that splits the board leaves two outer loops, and both go on being cut.
        TOutlineLists One;
        One.Add(Lists[K]);
        (Area(One) < 0 ? Holes : Material).Add(Lists[K]);
      }
    }
  };
  for (auto F = aPart->FirstFeature(); F; F = F->GetNextFeature())
  {
    // A pattern's instances are its seeds moved to the instance offsets.
    const auto Pattern = std::dynamic_pointer_cast<TSimSwPattern>(F->GetDefinition());
    if (!Pattern)
    {
      Take(F, {0, 0, 0});
      continue;
    }
    // Checks the pattern itself; Take checks each seed's own suppression.
    if (F->IsSuppressed())
      continue;
    for (const auto& Seed : Pattern->GetPatternFeatureArray())
      for (const TSimVec3& Offset : Pattern->Offsets())
        Take(Seed, {Offset.X, Offset.Y, Offset.Z});
  }
  // Holes that overlap count once.
  if (Holes.Count() > 1)
    UnionOutlineLists(Holes);
  for (int I = 0; I < Holes.Count(); ++I)
  {
    TOutlineLists One;
    One.Add(Holes[I]);
    // Holes must run clockwise to be subtracted by Area, whatever direction the union left them
    // in. A 100 x 100 mm board with a 10 x 10 mm hole then gives 0.01 - 0.0001 = 0.0099 square
    // metres.
    if (Area(One) > 0)
      Holes[I]->ReverseDirectionOfShape();
    Material.Add(Holes[I]);
  }
  return Material;
}

double Area(const TOutlineLists& aSection)
{
  // Shoelace sum, positive for counter-clockwise loops. A 1 mm square sums to 2e12; halved and
  // divided by 1e18 it is 1e-6 square metres.
  double Sum = 0;
  for (int I = 0; I < aSection.Count(); ++I)
  {
    const TBoardOutlineObjectList& L = *aSection[I];
    for (int K = 0; K < L.Count(); ++K)
      Sum += L[K]->X1 * L[K]->Y2 - L[K]->X2 * L[K]->Y1;
  }
  return Sum / 2 / (cNm * cNm);
}

TPlacement Placement(const std::shared_ptr<IComponent2>& aComponent, bool aFront)
{
  TPlacement P;
  const auto Transform = aComponent ? aComponent->Transform2() : nullptr;
  const TSwDoubles T = Transform ? Transform->ArrayData() : TSwDoubles{};
  if (T.size() < 12)
    return P;
  // C is the cosine of the turn in the board plane. S is its sine with the sign depending on the
  // plane, so -Sign * S is the sine in both cases.
  const double C = T[0], S = aFront ? T[3] : T[6];
  if (aFront)
  {
    P.X = T[9];
    P.Y = T[10];
    P.Z = T[11];
    // The component is on top while its own up axis still points up in the assembly.
    P.Top = T[8] >= 0;
  }
  else
  {
    P.X = T[9];
    P.Y = -T[11];
    P.Z = T[10];
    P.Top = T[4] >= 0;
  }
  const double Sign = aFront ? 1 : -1;
  double Angle = 0;
  // Only the acute angle; the signs of C and S pick the quadrant below. On the front plane C =
  // -0.5 and S = -0.866 give A = 60, hence 180 - 60 = 120.
  const double A = std::asin(std::fabs(S)) * 180 / M_PI;
  // Quarter turns are matched exactly first, since the quadrant cases exclude values of 1 and -1.
  // At 90 and 270 degrees only S is tested, so a tiny leftover in C does no harm.
  if (C == 1)
    Angle = 0;
  else if (S == -Sign)
    Angle = 90;
  else if (C == -1)
    Angle = 180;
  else if (S == Sign)
    Angle = 270;
  else if (C > 0 && C < 1 && Sign * S < 0 && Sign * S > -1)
    Angle = A;
  else if (C < 0 && C > -1 && Sign * S < 0 && Sign * S > -1)
    Angle = 180 - A;
  else if (C < 0 && C > -1 && Sign * S > 0 && Sign * S < 1)
    Angle = 180 + A;
  else if (C > 0 && C < 1 && Sign * S > 0 && Sign * S < 1)
    Angle = 360 - A;
  // Seen from below, the turn runs the other way: 30 becomes 330. An angle of 0 would become 360,
  // which the next step brings back to 0.
  P.Angle = P.Top ? Angle : 360 - Angle;
  if (P.Angle == 360)
    P.Angle = 0;
  return P;
}

} // namespace SwProbe
