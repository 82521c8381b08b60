// Faces, edges, curves and bodies of the substitute CAD program, derived by the geometry pass
// (SimSwGeometryPass.cpp); a part's bodies and material.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwProfile.h"

#include <algorithm>

// Answers questions about faces, edges, curves and bodies, and makes many of these objects only
// when they are asked for. A body stores runs, which are index ranges into a feature's face list;
// reading that list has the deferred faces made. A face builds its edges once from EdgeKinds, and
// an edge gives a new curve for each request. Faces refer to their body and feature weakly, as
// edges and curves do to their face, so the owners must still exist for navigation and selection.
TSwDoubles TSimSwFace::Normal()
{
  auto F = Feature.lock();
  if (F && F->Calls()->Enter("IFace2.Normal") != sfNone)
    return {};
  return ToDoubles(NormalVector());
}

// A wall's normal is worked out on the first read and then kept. Letting go of FSides marks it as
// done and gives up this face's share in the sides.
const TSimVec3& TSimSwFace::NormalVector() const
{
  if (FSides)
  {
    FNormal = FSides->Normal(FWall);
    FSides.reset();
  }
  return FNormal;
}

void TSimSwFace::SetNormal(const TSimVec3& aNormal)
{
  FNormal = aNormal;
  // Without this a pending wall side would overwrite the given normal on the next read.
  FSides.reset();
}

void TSimSwFace::SetWallSide(const std::shared_ptr<TSimWallSides>& aSides, uint32_t aWall)
{
  FNormal = {};
  FSides = aSides;
  FWall = aWall;
}

// Copies the pending state too, so a normal not yet worked out stays so and each face does it when
// read.
void TSimSwFace::TakeNormalOf(const TSimSwFace& aFace)
{
  FNormal = aFace.FNormal;
  FSides = aFace.FSides;
  FWall = aFace.FWall;
}

std::shared_ptr<IBody2> TSimSwFace::GetBody()
{
  // When the feature is gone the call isn't reported, but the body is still returned if it exists.
  auto F = Feature.lock();
  if (F && F->Calls()->Enter("IFace2.GetBody") != sfNone)
    return nullptr;
  return Body.lock();
}

std::shared_ptr<IFeature> TSimSwFace::GetFeature()
{
  auto F = Feature.lock();
  if (F && F->Calls()->Enter("IFace2.GetFeature") != sfNone)
    return nullptr;
  return F;
}

std::shared_ptr<IFace2> TSimSwFace::GetNextFace()
{
  auto F = Feature.lock();
  if (F && F->Calls()->Enter("IFace2.GetNextFace") != sfNone)
    return nullptr;
  const auto Owner = Body.lock();
  return Owner ? Owner->FaceAfter(*this) : nullptr;
}

bool TSimSwFace::Select2(bool aAppend, int aMark)
{
  auto F = Feature.lock();
  // Unlike the reading calls this needs the feature, since the selection belongs to its document.
  if (!F || F->Calls()->Enter("IFace2.Select2") != sfNone)
    return false;
  F->Model->Select(shared_from_this(), aAppend, aMark);
  return true;
}

std::vector<std::shared_ptr<IEdge>> TSimSwFace::GetEdges()
{
  auto F = Feature.lock();
  if (F && F->Calls()->Enter("IFace2.GetEdges") != sfNone)
    return {};
  // Edges once made are kept, so repeated calls return the same objects and a selected edge can be
  // recognised. The next kind is found by the number of edges made so far.
  while (Edges.size() < EdgeKinds.size())
  {
    auto Edge = std::make_shared<TSimSwEdge>();
    Edge->Face = shared_from_this();
    Edge->Kind = EdgeKinds[Edges.size()];
    Edges.push_back(Edge);
  }
  return std::vector<std::shared_ptr<IEdge>>(Edges.begin(), Edges.end());
}

int TSimSwFace::GetEdgeCount()
{
  auto F = Feature.lock();
  if (F && F->Calls()->Enter("IFace2.GetEdgeCount") != sfNone)
    return 0;
  // Counted from the kinds, which makes no edge objects.
  return static_cast<int>(EdgeKinds.size());
}

std::shared_ptr<ICurve> TSimSwEdge::GetCurve()
{
  auto Owner = Face.lock();
  auto F = Owner ? Owner->Feature.lock() : nullptr;
  if (!F || F->Calls()->Enter("IEdge.GetCurve") != sfNone)
    return nullptr;
  auto Curve = std::make_shared<TSimSwCurve>();
  Curve->Face = Owner;
  // The kind is copied, so the curve can tell line from circle even after its face is gone.
  Curve->Kind = Kind;
  return Curve;
}

bool TSimSwCurve::Is(const char* aCall, TSimSwCurveKind aKind)
{
  auto Owner = Face.lock();
  auto F = Owner ? Owner->Feature.lock() : nullptr;
  if (F && F->Calls()->Enter(aCall) != sfNone)
    return false;
  return Kind == aKind;
}

bool TSimSwCurve::IsLine()
{
  return Is("ICurve.IsLine", sckLine);
}

bool TSimSwCurve::IsCircle()
{
  return Is("ICurve.IsCircle", sckCircle);
}

bool TSimSwEdge::Select4(bool aAppend, int aMark)
{
  auto Owner = Face.lock();
  auto F = Owner ? Owner->Feature.lock() : nullptr;
  if (!F || F->Calls()->Enter("IEdge.Select4") != sfNone)
    return false;
  F->Model->Select(shared_from_this(), aAppend, aMark);
  return true;
}

TSwDoubles TSimSwFace::GetBox()
{
  auto F = Feature.lock();
  if (F && F->Calls()->Enter("IFace2.GetBox") != sfNone)
    return {};
  return Box.ToArray();
}

std::string TSimSwBody::Name()
{
  Session->Enter("IBody2.Name");
  return BodyName;
}

namespace
{

/// Face aIndex of the feature whose faces aRun are, made when not yet; nullptr when it has not so
/// many (its feature gone before they were made).
std::shared_ptr<TSimSwFace> FaceOfRun(const TSimSwFaceRun& aRun, uint32_t aIndex)
{
  // Reading the list makes deferred faces, so even asking for one face makes all those of its
  // feature.
  const auto& Faces = aRun.Of->Faces.List();
  return aIndex < Faces.size() ? Faces[aIndex] : nullptr;
}

} // namespace

int TSimSwBody::GetFaceCount()
{
  Session->Enter("IBody2.GetFaceCount");
  // Comes from the added runs without making faces, so it can exceed the length of GetFaces when a
  // feature went before its faces were made.
  return static_cast<int>(FaceCount);
}

std::shared_ptr<IFace2> TSimSwBody::GetFirstFace()
{
  if (Session->Enter("IBody2.GetFirstFace") != sfNone || FaceRuns.empty())
    return nullptr;
  return FaceOfRun(FaceRuns.front(), FaceRuns.front().First);
}

std::vector<std::shared_ptr<IFace2>> TSimSwBody::GetFaces()
{
  if (Session->Enter("IBody2.GetFaces") != sfNone)
    return {};
  std::vector<std::shared_ptr<IFace2>> List;
  List.reserve(FaceCount);
  for (const TSimSwFaceRun& Run : FaceRuns)
  {
    const auto& Faces = Run.Of->Faces.List();
    // The run is cut to the faces that exist: first 4 and count 6 on a list of 7 gives faces 4 to
    // 6. On an empty list End is 0, and the test below keeps the range from running backwards.
    const size_t End = std::min<size_t>(Faces.size(), Run.First + Run.Count);
    if (Run.First < End)
      List.insert(List.end(), Faces.begin() + Run.First, Faces.begin() + End);
  }
  return List;
}

// Returns the index of the run the faces are in, which FaceAfter looks for in a face's Run. A run
// with first 0 and count 4, followed by first 4 and count 2 of the same feature, becomes one run
// of 6 with the same index.
uint32_t TSimSwBody::AddFaces(const std::shared_ptr<TSimSwFeatureGeometry>& aOf, uint32_t aFirst,
                              uint32_t aCount)
{
  if (aCount == 0)
    return static_cast<uint32_t>(FaceRuns.size());
  FaceCount += aCount;
  // A pattern's instances of one seed follow each other: one run.
  if (!FaceRuns.empty() && FaceRuns.back().Of == aOf &&
      FaceRuns.back().First + FaceRuns.back().Count == aFirst)
    FaceRuns.back().Count += aCount;
  else
    FaceRuns.push_back({aOf, aFirst, aCount});
  return static_cast<uint32_t>(FaceRuns.size() - 1);
}

// Finds the next face from the position stored in aFace, without a search. At the end of a run it
// goes on with the first face of the next, and after the last run it returns null.
std::shared_ptr<TSimSwFace> TSimSwBody::FaceAfter(const TSimSwFace& aFace) const
{
  if (aFace.Run >= FaceRuns.size())
    return nullptr;
  const TSimSwFaceRun& Run = FaceRuns[aFace.Run];
  const auto Index = static_cast<uint32_t>(aFace.IndexInFeature);
  // The face's position lies outside the run it names, so it has no successor here.
  if (Index < Run.First || Index >= Run.First + Run.Count)
    return nullptr;
  if (Index + 1 < Run.First + Run.Count)
    return FaceOfRun(Run, Index + 1);
  if (aFace.Run + 1 == FaceRuns.size())
    return nullptr;
  const TSimSwFaceRun& Next = FaceRuns[aFace.Run + 1];
  return FaceOfRun(Next, Next.First);
}

const TSimSwFeatureFaces::TList& TSimSwFeatureFaces::List() const
{
  // The faces are added one by one; a feature gone before they were made leaves none.
  const auto Feature = FDeferred.lock();
  // Cleared before the faces are made, so that a call to List() during the making doesn't start it
  // again. The count drops to the real size and grows with each Add.
  FDeferred.reset();
  FCount = FList.size();
  if (Feature)
    SimSwMakeDeferredFaces(Feature, *FOwner);
  return FList;
}

void TSimSwFeatureFaces::Add(const std::shared_ptr<TSimSwFace>& aFace)
{
  FList.push_back(aFace);
  FCount = FList.size();
}

// Records how many faces there will be, so the count is known before they are made.
void TSimSwFeatureFaces::Defer(const std::shared_ptr<TSimSwFeature>& aFeature, size_t aCount)
{
  FDeferred = aFeature;
  FCount = aCount;
}

TSwDoubles TSimSwBody::GetBodyBox()
{
  if (Session->Enter("IBody2.GetBodyBox") != sfNone)
    return {};
  return Box.ToArray();
}

std::vector<std::shared_ptr<IBody2>> TSimSwPart::GetBodies2(int, bool)
{
  if (Session->Enter("IPartDoc.GetBodies2") != sfNone)
    return {};
  // Both arguments are ignored: the whole list is returned whatever type or visibility is asked
  // for.
  const auto& List = Bodies();
  return {List.begin(), List.end()};
}

std::string TSimSwPart::GetMaterialPropertyName2(const std::string&, std::string& aDatabase)
{
  Session->Enter("IPartDoc.GetMaterialPropertyName2");
  // Set whatever Enter returned, so the caller's variable is overwritten in each case.
  aDatabase = MaterialDatabase;
  return MaterialName;
}

void TSimSwPart::SetMaterialPropertyName2(const std::string&, const std::string& aDatabase,
                                          const std::string& aName)
{
  if (Session->Enter("IPartDoc.SetMaterialPropertyName2", aName) != sfNone)
    return;
  // The configuration argument is unused: a part has one material for all its configurations.
  MaterialDatabase = aDatabase;
  MaterialName = aName;
  Modified();
}
