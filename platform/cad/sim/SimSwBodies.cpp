// Faces, edges, curves and bodies of the substitute CAD program, derived by the geometry pass
// (SimSwGeometryPass.cpp); a part's bodies and material.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwProfile.h"

TSwDoubles TSimSwFace::Normal()
{
  auto F = Feature.lock();
  if (F && F->Calls()->Enter("IFace2.Normal") != sfNone)
    return {};
  return ToDoubles(NormalVector());
}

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
  FSides.reset();
}

void TSimSwFace::SetWallSide(const std::shared_ptr<TSimWallSides>& aSides, uint32_t aWall)
{
  FNormal = {};
  FSides = aSides;
  FWall = aWall;
}

void TSimSwFace::TakeNormalOf(const TSimSwFace& aFace)
{
  FNormal = aFace.FNormal;
  FSides = aFace.FSides;
  FWall = aFace.FWall;
}

std::shared_ptr<IBody2> TSimSwFace::GetBody()
{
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
  return Next.lock();
}

bool TSimSwFace::Select2(bool aAppend, int aMark)
{
  auto F = Feature.lock();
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

int TSimSwBody::GetFaceCount()
{
  Session->Enter("IBody2.GetFaceCount");
  return static_cast<int>(Faces.size());
}

std::shared_ptr<IFace2> TSimSwBody::GetFirstFace()
{
  if (Session->Enter("IBody2.GetFirstFace") != sfNone || Faces.empty())
    return nullptr;
  return Faces.front();
}

std::vector<std::shared_ptr<IFace2>> TSimSwBody::GetFaces()
{
  if (Session->Enter("IBody2.GetFaces") != sfNone)
    return {};
  return {Faces.begin(), Faces.end()};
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
  const auto& List = Bodies();
  return {List.begin(), List.end()};
}

std::string TSimSwPart::GetMaterialPropertyName2(const std::string&, std::string& aDatabase)
{
  Session->Enter("IPartDoc.GetMaterialPropertyName2");
  aDatabase = MaterialDatabase;
  return MaterialName;
}

void TSimSwPart::SetMaterialPropertyName2(const std::string&, const std::string& aDatabase,
                                          const std::string& aName)
{
  if (Session->Enter("IPartDoc.SetMaterialPropertyName2", aName) != sfNone)
    return;
  MaterialDatabase = aDatabase;
  MaterialName = aName;
  Modified();
}
