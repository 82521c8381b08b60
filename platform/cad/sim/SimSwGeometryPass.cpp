// The geometry pass of the substitute CAD program: the derived faces, boxes and bodies of
// prismatic and turned solids, imported shapes and patterns, made when a document's geometry is
// asked for after a change.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwBrep.h"
#include "platform/cad/sim/SimSwProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{

constexpr double cInfinite = std::numeric_limits<double>::infinity();

} // namespace

void ExtrusionExtent(const TSimSwSolid& S, bool aCut, double& aLow, double& aHigh)
{
  const double Start =
      S.StartCondition == swStartOffset ? (S.FlipStartOffset ? -S.StartOffset : S.StartOffset) : 0;
  // A boss grows along the sketch normal, a cut goes into the material against it.
  const double Dir = (aCut ? -1.0 : 1.0) * (S.Reverse ? -1.0 : 1.0);
  auto EndOf = [&](int aCondition, double aDepth, double aDir)
  { return aCondition == swEndCondThroughAll ? aDir * cInfinite : Start + aDir * aDepth; };
  const double E1 = EndOf(S.End1, S.Depth1, Dir);
  const double E2 = S.Both ? EndOf(S.End2, S.Depth2, -Dir) : Start;
  aLow = std::min(E1, E2);
  aHigh = std::max(E1, E2);
}

namespace
{

/// The range along a normal that the given bodies occupy, measured from aOrigin.
bool RangeAlong(const std::vector<std::shared_ptr<TSimSwBody>>& aBodies, const TSimVec3& aOrigin,
                const TSimVec3& aNormal, double& aLow, double& aHigh)
{
  bool Any = false;
  for (const auto& B : aBodies)
    if (!B->Box.Empty)
      for (int I = 0; I < 8; ++I)
      {
        const TSimVec3 P{(I & 1) ? B->Box.High.X : B->Box.Low.X,
                         (I & 2) ? B->Box.High.Y : B->Box.Low.Y,
                         (I & 4) ? B->Box.High.Z : B->Box.Low.Z};
        const double D = Dot(P - aOrigin, aNormal);
        aLow = Any ? std::min(aLow, D) : D;
        aHigh = Any ? std::max(aHigh, D) : D;
        Any = true;
      }
  return Any;
}

/// What the edge of a profile entity lies on.
TSimSwCurveKind CurveKindOf(const TSimSwEntity& aEntity)
{
  switch (aEntity.Kind())
  {
  case sekLine:
    return sckLine;
  case sekArc:
  case sekCircle:
    return sckCircle;
  default:
    return sckOther;
  }
}

/// Distance (metres) within which a turned profile's end lies on the axis.
constexpr double cOnAxis = 1e-9;

std::shared_ptr<TSimSwFace> MakeFace(TSimSwFeatureGeometry& aGeometry,
                                     const std::shared_ptr<TSimSwFeature>& aFeature,
                                     const TSimVec3& aNormal, const TSimVec3& aPoint,
                                     const TSimBox& aBox)
{
  auto Face = std::make_shared<TSimSwFace>();
  Face->Feature = aFeature;
  Face->SetNormal(Clean(aNormal));
  Face->PointOn = aPoint;
  Face->Box = aBox;
  Face->IndexInFeature = static_cast<int>(aGeometry.Faces.size());
  aGeometry.Faces.Add(Face);
  return Face;
}

/// The box of a profile's box A between aZ1 and aZ2 along the sketch normal.
TSimBox ProfileBox3(const TSimSwSketch& S, const TSimBox& A, double aZ1, double aZ2)
{
  TSimBox B;
  for (int I = 0; I < 8; ++I)
    B.Add(S.Frame.ToModel((I & 1) ? A.High.X : A.Low.X, (I & 2) ? A.High.Y : A.Low.Y,
                          (I & 4) ? aZ2 : aZ1));
  return B;
}

TSimBox ProfileBox(const std::vector<const TSimSwEntity*>& aProfile)
{
  TSimBox Plane2D;
  for (const TSimSwEntity* E : aProfile)
    Plane2D.AddBox(EntityBox(*E));
  return Plane2D;
}

/// Box of an extrusion or cut between aLow and aHigh along the sketch normal. Its faces, two caps
/// for a boss and a wall each profile entity, are made when first needed (ExtrudedFaces).
void ExtrudedGeometry(const std::shared_ptr<TSimSwFeature>& F, const TSimSwSketch& S, double aLow,
                      double aHigh)
{
  const std::vector<const TSimSwEntity*> Profile = ProfileEntities(S);
  TSimSwFeatureGeometry& G = F->MakeGeometry();
  G.Box = ProfileBox3(S, ProfileBox(Profile), aLow, aHigh);
  G.Faces.Defer(F, (F->Kind == sfkCut ? 0 : 2) + Profile.size());
}

/// The faces of an extrusion or cut between aLow and aHigh along the sketch normal.
void ExtrudedFaces(const std::shared_ptr<TSimSwFeature>& F, TSimSwFeatureGeometry& G,
                   const TSimSwSketch& S, double aLow, double aHigh)
{
  const bool Cut = F->Kind == sfkCut;
  const std::vector<const TSimSwEntity*> Profile = ProfileEntities(S);
  if (!Cut)
  {
    const TSimBox Plane2D = ProfileBox(Profile);
    std::vector<TSimSwCurveKind> CapEdges;
    CapEdges.reserve(Profile.size());
    for (const TSimSwEntity* E : Profile)
      CapEdges.push_back(CurveKindOf(*E));
    MakeFace(G, F, S.Frame.N, S.Frame.ToModel(0, 0, aHigh), ProfileBox3(S, Plane2D, aHigh, aHigh))
        ->EdgeKinds = CapEdges;
    MakeFace(G, F, S.Frame.N * -1.0, S.Frame.ToModel(0, 0, aLow),
             ProfileBox3(S, Plane2D, aLow, aLow))
        ->EdgeKinds = CapEdges;
  }
  // A cut's walls face into the hole, away from the material around it.
  std::shared_ptr<TSimWallSides> Sides;
  for (size_t W = 0; W < Profile.size(); ++W)
  {
    const TSimSwEntity* E = Profile[W];
    const auto Face =
        MakeFace(G, F, {}, S.Frame.ToModel((E->X1 + E->X2) / 2, (E->Y1 + E->Y2) / 2, aLow),
                 ProfileBox3(S, EntityBox(*E), aLow, aHigh));
    if (E->Kind() == sekLine)
    {
      if (!Sides)
        Sides = std::make_shared<TSimWallSides>(S, Profile, Cut);
      Face->SetWallSide(Sides, static_cast<uint32_t>(W));
    }
    Face->EdgeKinds =
        E->Kind() == sekCircle
            ? std::vector<TSimSwCurveKind>{sckCircle, sckCircle}
            : std::vector<TSimSwCurveKind>{CurveKindOf(*E), sckLine, CurveKindOf(*E), sckLine};
  }
}

/// Faces and box of a full turn about the sketch's axis line.
void TurnedGeometry(const std::shared_ptr<TSimSwFeature>& F, const TSimSwSketch& S, int aAxis)
{
  if (aAxis < 0 || aAxis >= static_cast<int>(S.Entities.size()))
    return;
  const TSimSwEntity& Axis = S.Entities[aAxis];
  const TSimVec3 A0 = S.Frame.ToModel(Axis.X1, Axis.Y1), A1 = S.Frame.ToModel(Axis.X2, Axis.Y2);
  TSimVec3 Dir = A1 - A0;
  const double Len = std::sqrt(Dot(Dir, Dir));
  if (Len == 0)
    return;
  Dir = Dir * (1 / Len);
  const std::vector<const TSimSwEntity*> Profile = ProfileEntities(S, aAxis);
  double TLow = 0, THigh = 0, RMax = 0;
  bool Any = false;
  for (const TSimSwEntity* E : Profile)
  {
    const std::vector<TSimVec3> Points =
        E->Kind() == sekLine ? std::vector<TSimVec3>{{E->X1, E->Y1, 0}, {E->X2, E->Y2, 0}}
                             : ArcPoints(*E, 64);
    for (const TSimVec3& P2 : Points)
    {
      const TSimVec3 P = S.Frame.ToModel(P2.X, P2.Y) - A0;
      const double T = Dot(P, Dir);
      const TSimVec3 Radial = P - Dir * T;
      const double R = std::sqrt(Dot(Radial, Radial));
      TLow = Any ? std::min(TLow, T) : T;
      THigh = Any ? std::max(THigh, T) : T;
      RMax = std::max(RMax, R);
      Any = true;
    }
  }
  if (!Any)
    return;
  const TSimVec3 Low = A0 + Dir * TLow, High = A0 + Dir * THigh;
  auto Spread = [&](double aD) { return RMax * std::sqrt(std::max(0.0, 1 - aD * aD)); };
  const TSimVec3 R{Spread(Dir.X), Spread(Dir.Y), Spread(Dir.Z)};
  TSimBox& Box = F->MakeGeometry().Box;
  Box.Add(Low - R);
  Box.Add(Low + R);
  Box.Add(High - R);
  Box.Add(High + R);
  const TSimVec3 Axis2{Axis.X2 - Axis.X1, Axis.Y2 - Axis.Y1, 0};
  std::shared_ptr<TSimWallSides> Sides;
  for (size_t W = 0; W < Profile.size(); ++W)
  {
    const TSimSwEntity* E = Profile[W];
    // Each end of the entity off the axis sweeps a circle; a full circle has no ends.
    std::vector<TSimSwCurveKind> Circles;
    if (E->Kind() != sekCircle)
      for (const auto& [PX, PY] : {std::pair{E->X1, E->Y1}, std::pair{E->X2, E->Y2}})
        if (std::abs((PX - Axis.X1) * Axis2.Y - (PY - Axis.Y1) * Axis2.X) > cOnAxis * Len)
          Circles.push_back(sckCircle);
    const auto Face =
        MakeFace(F->MakeGeometry(), F, {},
                 S.Frame.ToModel((E->X1 + E->X2) / 2, (E->Y1 + E->Y2) / 2), F->Geometry().Box);
    // A line at right angles to the axis sweeps a flat ring; anything else a curved face.
    if (E->Kind() == sekLine && (E->X2 - E->X1) * Axis2.X + (E->Y2 - E->Y1) * Axis2.Y == 0)
    {
      if (!Sides)
        Sides = std::make_shared<TSimWallSides>(S, Profile, false);
      Face->SetWallSide(Sides, static_cast<uint32_t>(W));
    }
    Face->EdgeKinds = Circles;
  }
}

TSimBox Moved(const TSimBox& aBox, const TSimVec3& aOffset)
{
  TSimBox B = aBox;
  if (!B.Empty)
  {
    B.Low = Clean(B.Low + aOffset);
    B.High = Clean(B.High + aOffset);
  }
  return B;
}

/// The instances of a pattern: each seed's faces and box moved to every instance offset, joining
/// the seed's body (a boss instance widens it).
void PatternGeometry(const std::shared_ptr<TSimSwFeature>& F)
{
  const std::vector<TSimVec3> Offsets = F->Pattern()->Offsets();
  for (const auto& Weak : F->Pattern()->Seeds)
  {
    const auto Seed = Weak.lock();
    if (!Seed || Seed->Suppressed || !F->Model->Owns(Seed.get()) || Seed->Geometry().Faces.empty())
      continue;
    const TSimSwFeatureGeometry& SeedGeometry = Seed->Geometry();
    const auto Body = SeedGeometry.BodyOf.lock();
    TSimSwFeatureGeometry& G = F->MakeGeometry();
    for (const TSimVec3& Offset : Offsets)
    {
      const TSimBox Box = Moved(SeedGeometry.Box, Offset);
      G.Box.AddBox(Box);
      const auto First = static_cast<uint32_t>(G.Faces.size());
      for (const auto& SeedFace : SeedGeometry.Faces)
      {
        auto Face = MakeFace(G, F, {}, SeedFace->PointOn + Offset, Moved(SeedFace->Box, Offset));
        Face->TakeNormalOf(*SeedFace);
        Face->EdgeKinds = SeedFace->EdgeKinds;
      }
      if (Body)
      {
        const auto Count = static_cast<uint32_t>(G.Faces.size()) - First;
        const uint32_t Run = Body->AddFaces(F->SharedGeometry(), First, Count);
        for (uint32_t I = First; I < First + Count; ++I)
        {
          G.Faces[I]->Body = Body;
          G.Faces[I]->Run = Run;
        }
      }
      if (Body && Seed->Kind != sfkCut)
        Body->Box.AddBox(Box);
    }
    if (Body)
      F->MakeGeometry().BodyOf = Body;
  }
}

/// The bodies of an imported feature, as they are: their boxes come from the B-rep.
void AddImportedBodies(TSimSwModel& aModel, const std::shared_ptr<TSimSwFeature>& F,
                       std::vector<std::shared_ptr<TSimSwBody>>& aBodies)
{
  const size_t Count = F->Imported()->Shapes.size();
  for (size_t I = 0; I < Count; ++I)
  {
    auto Body = std::make_shared<TSimSwBody>();
    Body->BodyName =
        Count == 1 ? F->FeatureName : F->FeatureName + "[" + std::to_string(I + 1) + "]";
    Body->Session = aModel.Session;
    Body->Owner = &aModel;
    Body->Brep = F->Imported()->Shapes[I];
    Body->Box = SimBrepBox(*Body->Brep);
    F->MakeGeometry().Box.AddBox(Body->Box);
    if (I == 0)
      F->MakeGeometry().BodyOf = Body;
    aBodies.push_back(Body);
  }
}

/// The body and run of the faces made of G, a feature's that is not a pattern.
void SetBodyOfMadeFaces(const TSimSwFeatureGeometry& G)
{
  const auto Body = G.BodyOf.lock();
  if (!Body || !G.Faces.Made())
    return;
  for (const auto& Face : G.Faces)
  {
    Face->Body = Body;
    Face->Run = G.RunInBody;
  }
}

} // namespace

void SimSwMakeDeferredFaces(const std::shared_ptr<TSimSwFeature>& aFeature,
                            TSimSwFeatureGeometry& aGeometry)
{
  const TSimSwSketch* S = aFeature->ProfileSketch();
  if (!S)
    return;
  ExtrudedFaces(aFeature, aGeometry, *S, aGeometry.ExtentLow, aGeometry.ExtentHigh);
  SetBodyOfMadeFaces(aGeometry);
}

void TSimSwModel::EnsureGeometry()
{
  if (FGeometryValid)
    return;
  // Features are made in tree order, each from those before it: the features kept since the last
  // pass stand as they were and only those added after them are made, unless a change touched a
  // feature already made (its faces and box went into bodies) or B-reps were built from the bodies.
  size_t From = FGeometryKept;
  if (From != FGeometryMade || From > Top.size() || FBrepsBuilt)
    From = 0;
  if (From == 0)
    FBodies.clear();
  FBrepsBuilt = false;
  for (size_t I = From; I < Top.size(); ++I)
    Top[I]->DropGeometry();
  for (size_t I = From; I < Top.size(); ++I)
  {
    const std::shared_ptr<TSimSwFeature>& F = Top[I];
    if (F->Kind == sfkPattern)
    {
      if (!F->Suppressed)
        PatternGeometry(F);
      continue;
    }
    if (F->Imported() && !F->Suppressed)
    {
      AddImportedBodies(*this, F, FBodies);
      continue;
    }
    const TSimSwSketch* S = F->ProfileSketch();
    if (!S || F->Suppressed)
      continue;
    if (F->Kind == sfkRevolve)
      TurnedGeometry(F, *S, F->Solid()->AxisSegment);
    else
    {
      double Low = 0, High = 0;
      ExtrusionExtent(*F->Solid(), F->Kind == sfkCut, Low, High);
      if (std::isinf(Low) || std::isinf(High))
      {
        double BLow = 0, BHigh = 0;
        if (!RangeAlong(FBodies, S->Frame.Origin, S->Frame.N, BLow, BHigh))
          BLow = BHigh = 0;
        if (std::isinf(Low))
          Low = std::min(BLow, High);
        if (std::isinf(High))
          High = std::max(BHigh, Low);
      }
      ExtrudedGeometry(F, *S, Low, High);
      F->MakeGeometry().ExtentLow = Low;
      F->MakeGeometry().ExtentHigh = High;
    }
    // The body: merged into the body whose face carries the sketch (else the first body), or a
    // body of its own.
    std::shared_ptr<TSimSwBody> Target;
    const auto Ref = S->RefFeature.lock();
    if (F->Kind == sfkCut || F->Solid()->Merge)
    {
      if (Ref && Ref->IsSolid())
        Target = Ref->Geometry().BodyOf.lock();
      if (!Target && !FBodies.empty())
        Target = FBodies.front();
    }
    if (!Target && F->Kind != sfkCut)
    {
      Target = std::make_shared<TSimSwBody>();
      Target->BodyName = F->FeatureName;
      Target->Session = Session;
      Target->Owner = this;
      FBodies.push_back(Target);
    }
    if (!Target)
      continue;
    TSimSwFeatureGeometry& G = F->MakeGeometry();
    G.BodyOf = Target;
    G.RunInBody = Target->AddFaces(F->SharedGeometry(), 0, static_cast<uint32_t>(G.Faces.size()));
    SetBodyOfMadeFaces(G);
    if (F->Kind != sfkCut)
      Target->Box.AddBox(G.Box);
  }
  FGeometryKept = FGeometryMade = Top.size();
  FGeometryValid = true;
}

const std::vector<std::shared_ptr<TSimSwBody>>& TSimSwModel::Bodies()
{
  EnsureGeometry();
  return FBodies;
}

TSimBox TSimSwModel::ModelBox()
{
  TSimBox Box;
  if (DocType == swDocASSEMBLY)
  {
    ForEachComponent(
        [&](const std::shared_ptr<TSimSwComponent>& C)
        {
          if (C->Model() && C->Model().get() != this)
            Box.AddBox(C->Model()->ModelBox().Transformed(C->Placement()));
        });
    return Box;
  }
  if (FKeptBox)
    return *FKeptBox;
  const bool OnlyForTheBox = !FGeometryValid && FGeometryMade == 0 && !Dirty;
  for (const auto& B : Bodies())
    Box.AddBox(B->Box);
  if (OnlyForTheBox)
  {
    // Nobody holds a face or body of this pass: they were made just now.
    FKeptBox = Box;
    LetGeometryGo();
  }
  return Box;
}

void TSimSwModel::LetGeometryGo()
{
  for (const auto& F : Top)
    F->DropGeometry();
  FBodies.clear();
  FBrepsBuilt = false;
  FGeometryValid = false;
  FGeometryKept = FGeometryMade = 0;
}
