// Features of the substitute CAD program: tree entries, reference planes, solid definitions, and
// the derived faces, boxes and bodies of prismatic and turned solids.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwBrep.h"
#include "platform/cad/sim/SimSwMath.h"
#include "platform/cad/sim/SimSwProfile.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

TSimSldWorks* TSimSwFeature::Calls() const
{
  return Model->Session;
}

const TSimTransform& TSimSwFeature::CoordSys() const
{
  static const TSimTransform cIdentity;
  return FExtras && FExtras->CoordSys ? *FExtras->CoordSys : cIdentity;
}

TSimTransform& TSimSwFeature::CoordSys()
{
  std::unique_ptr<TSimTransform>& Place = Extras().CoordSys;
  if (!Place)
    Place = std::make_unique<TSimTransform>();
  return *Place;
}

TSimSwFeature::TSimSwFeature() = default;

void TSimSwFeature::SetParent(TSimSwFeature* aParent)
{
  if (aParent || FExtras)
    Extras().Parent = aParent;
}

TSimSwFeature::~TSimSwFeature()
{
  DropData();
}

void TSimSwFeature::DropData()
{
  DropDataAs<TSimSwRefPlane>();
  DropDataAs<TSimSwSketch>();
  DropDataAs<TSimSwSolid>();
  DropDataAs<TSimSwAttribute>();
  DropDataAs<TSimSwComponent>();
  DropDataAs<TSimSwCoordSysData>();
  DropDataAs<TSimSwPattern>();
  DropDataAs<TSimSwImported>();
  FDataKind = 0;
}

namespace
{

/// The program's feature type names; a feature keeps its own's position.
constexpr std::string_view cTypeNames[] = {"RefPlane", "ProfileFeature", "Extrusion", "Boss",
                                           "Cut",      "Revolution",     "FtrFolder", "Attribute",
                                           "CoordSys", "Reference",      "LPattern",  "BaseBody"};

} // namespace

std::string_view TSimSwFeature::TypeName() const
{
  return cTypeNames[FTypeId];
}

void TSimSwFeature::SetTypeName(std::string_view aTypeName)
{
  for (uint8_t I = 0; I < std::size(cTypeNames); ++I)
    if (cTypeNames[I] == aTypeName)
    {
      FTypeId = I;
      return;
    }
  throw ESwError("No feature type \"" + std::string(aTypeName) + "\"");
}

const std::vector<std::shared_ptr<TSimSwFeature>>& TSimSwFeature::Subs() const
{
  static const std::vector<std::shared_ptr<TSimSwFeature>> cNone;
  return FExtras ? FExtras->Subs : cNone;
}

std::vector<std::shared_ptr<TSimSwFeature>>& TSimSwFeature::EditSubs()
{
  return Extras().Subs;
}

const std::vector<std::shared_ptr<TSimSwAttribute>>& TSimSwFeature::Attributes() const
{
  static const std::vector<std::shared_ptr<TSimSwAttribute>> cNone;
  return FExtras ? FExtras->Attributes : cNone;
}

std::vector<std::shared_ptr<TSimSwAttribute>>& TSimSwFeature::EditAttributes()
{
  return Extras().Attributes;
}

const TSimSwFeatureGeometry& TSimSwFeature::Geometry() const
{
  static const TSimSwFeatureGeometry cNone;
  return FExtras && FExtras->Geometry ? *FExtras->Geometry : cNone;
}

TSimSwFeatureGeometry& TSimSwFeature::MakeGeometry()
{
  std::unique_ptr<TSimSwFeatureGeometry>& Geometry = Extras().Geometry;
  if (!Geometry)
    Geometry = std::make_unique<TSimSwFeatureGeometry>();
  return *Geometry;
}

void TSimSwFeature::DropGeometry()
{
  if (FExtras)
    FExtras->Geometry.reset();
}

TSimSwFeature::TExtras& TSimSwFeature::Extras()
{
  if (!FExtras)
    FExtras = std::make_unique<TExtras>();
  return *FExtras;
}

const std::string& TSimSwFeature::FeatureDescription() const
{
  static const std::string cNone;
  return FExtras ? FExtras->Description : cNone;
}

void TSimSwFeature::SetFeatureDescription(const std::string& aDescription)
{
  if (FExtras || !aDescription.empty())
    Extras().Description = aDescription;
}

const TSwDoubles& TSimSwFeature::Material() const
{
  static const TSwDoubles cNone;
  return FExtras ? FExtras->Material : cNone;
}

void TSimSwFeature::SetMaterial(const TSwDoubles& aValues)
{
  if (FExtras || !aValues.empty())
    Extras().Material = aValues;
}

const std::vector<std::weak_ptr<TSimSwFeature>>& TSimSwFeature::Members() const
{
  static const std::vector<std::weak_ptr<TSimSwFeature>> cNone;
  return FExtras ? FExtras->Members : cNone;
}

std::vector<std::weak_ptr<TSimSwFeature>>& TSimSwFeature::EditMembers()
{
  return Extras().Members;
}

const TSimSwConfigStates& TSimSwFeature::StateIn() const
{
  static const TSimSwConfigStates cNone;
  return FExtras ? FExtras->StateIn : cNone;
}

TSimSwConfigStates& TSimSwFeature::KeptStates()
{
  return Extras().StateIn;
}

TSimSwSketch* TSimSwFeature::ProfileSketch() const
{
  if (!IsSolid() || Subs().empty() || !Subs().front()->Sketch())
    return nullptr;
  return Subs().front()->Sketch().get();
}

std::string TSimSwFeature::Name()
{
  Calls()->Enter("IFeature.Name");
  return Component() ? Component()->FullName() : FeatureName;
}

bool TSimSwFeature::SetName(const std::string& aName)
{
  if (Calls()->Enter("IFeature.SetName", aName) != sfNone || aName.empty())
    return false;
  if (Component())
  {
    Component()->SetName2(aName);
    return true;
  }
  const TSimSwFeature* Holder = Model->FindFeature(aName);
  if (Holder && Holder != this)
    return false;
  Model->NameIndex.Erase(this);
  FeatureName = aName;
  Model->NameIndex.Insert(this);
  Model->Dirty = true;
  return true;
}

std::string TSimSwFeature::GetTypeName()
{
  Calls()->Enter("IFeature.GetTypeName");
  return std::string(TypeName());
}

std::string TSimSwFeature::Description()
{
  Calls()->Enter("IFeature.Description");
  return FeatureDescription();
}

void TSimSwFeature::SetDescription(const std::string& aDescription)
{
  if (Calls()->Enter("IFeature.SetDescription", aDescription) != sfNone)
    return;
  SetFeatureDescription(aDescription);
  Model->Dirty = true;
}

std::shared_ptr<IFeature> TSimSwFeature::GetNextFeature()
{
  if (Calls()->Enter("IFeature.GetNextFeature") != sfNone || Parent())
    return nullptr;
  return Index + 1 < Model->Top.size() ? Model->Top[Index + 1] : nullptr;
}

std::shared_ptr<IFeature> TSimSwFeature::GetFirstSubFeature()
{
  if (Calls()->Enter("IFeature.GetFirstSubFeature") != sfNone || Subs().empty())
    return nullptr;
  return Subs().front();
}

std::shared_ptr<IFeature> TSimSwFeature::GetNextSubFeature()
{
  TSimSwFeature* Owner = Parent();
  if (Calls()->Enter("IFeature.GetNextSubFeature") != sfNone || !Owner)
    return nullptr;
  return Index + 1 < Owner->Subs().size() ? Owner->Subs()[Index + 1] : nullptr;
}

std::vector<std::shared_ptr<IFeature>> TSimSwFeature::GetParents()
{
  if (Calls()->Enter("IFeature.GetParents") != sfNone)
    return {};
  std::vector<std::shared_ptr<IFeature>> List;
  if (IsSolid() && !Subs().empty() && Subs().front()->Sketch())
  {
    List.push_back(Subs().front());
    // The plane the sketch lies on is a parent of the solid too (a face's feature is not).
    if (auto Ref = Subs().front()->Sketch()->RefFeature.lock(); Ref && Ref->Plane())
      List.push_back(Ref);
  }
  if (Sketch())
    if (auto Ref = Sketch()->RefFeature.lock())
      List.push_back(Ref);
  if (Plane())
    if (auto Base = Plane()->Base.lock())
      List.push_back(Base);
  return List;
}

std::shared_ptr<ISwDispatch> TSimSwFeature::GetSpecificFeature2()
{
  if (Calls()->Enter("IFeature.GetSpecificFeature2") != sfNone)
    return nullptr;
  if (Plane())
    return Plane();
  if (Sketch())
    return Sketch();
  if (Attribute())
    return Attribute();
  if (Component())
    return Component();
  return shared_from_this();
}

std::shared_ptr<ISwDispatch> TSimSwFeature::GetDefinition()
{
  if (Calls()->Enter("IFeature.GetDefinition") != sfNone)
    return nullptr;
  if (Kind == sfkExtrude || Kind == sfkCut)
    return Solid();
  if (Kind == sfkPattern)
    return Pattern();
  if (Kind == sfkCoordSys)
  {
    if (!CoordSysData())
      Hold(std::make_shared<TSimSwCoordSysData>())->Feature = shared_from_this();
    return CoordSysData();
  }
  return nullptr;
}

std::shared_ptr<IMathTransform> TSimSwCoordSysData::Transform()
{
  auto F = Feature.lock();
  if (!F || F->Calls()->Enter("ICoordinateSystemFeatureData.Transform") != sfNone)
    return nullptr;
  return std::make_shared<TSimSwMathTransform>(F->CoordSys(), F->Calls());
}

bool TSimSwCoordSysData::AccessSelections(const std::shared_ptr<IModelDoc2>& aModel,
                                          const std::shared_ptr<IComponent2>&)
{
  auto F = Feature.lock();
  if (!F || F->Calls()->Enter("ICoordinateSystemFeatureData.AccessSelections") != sfNone ||
      dynamic_cast<TSimSwModel*>(aModel.get()) != F->Model)
    return false;
  Accessed = true;
  Origin = nullptr;
  return true;
}

void TSimSwCoordSysData::ReleaseSelectionAccess()
{
  if (auto F = Feature.lock())
    F->Calls()->Enter("ICoordinateSystemFeatureData.ReleaseSelectionAccess");
  Accessed = false;
  Origin = nullptr;
}

void TSimSwCoordSysData::SetOriginEntity(const std::shared_ptr<ISwDispatch>& aEntity)
{
  if (auto F = Feature.lock())
    F->Calls()->Enter("ICoordinateSystemFeatureData.SetOriginEntity");
  if (Accessed)
    Origin = aEntity;
}

bool TSimSwFeature::ModifyDefinition(const std::shared_ptr<ISwDispatch>& aDefinition,
                                     const std::shared_ptr<IModelDoc2>& aModel,
                                     const std::shared_ptr<IComponent2>& aComponent)
{
  if (Kind == sfkCoordSys)
    return ModifyCoordSysDefinition(aDefinition, aModel, aComponent);
  if (Calls()->Enter("IFeature.ModifyDefinition") != sfNone || !Solid() ||
      aDefinition.get() != static_cast<ISwDispatch*>(Solid().get()) || !Solid()->Accessed ||
      dynamic_cast<TSimSwModel*>(aModel.get()) != Model)
    return false;
  Solid()->Accessed = false;
  Model->Changed();
  return true;
}

bool TSimSwFeature::ModifyCoordSysDefinition(const std::shared_ptr<ISwDispatch>& aDefinition,
                                             const std::shared_ptr<IModelDoc2>& aModel,
                                             const std::shared_ptr<IComponent2>&)
{
  if (Calls()->Enter("IFeature.ModifyDefinition") != sfNone || !CoordSysData() ||
      aDefinition.get() != static_cast<ISwDispatch*>(CoordSysData().get()) ||
      !CoordSysData()->Accessed || dynamic_cast<TSimSwModel*>(aModel.get()) != Model)
    return false;
  // A new origin entity moves the origin; the axes stay as they are.
  if (CoordSysData()->Origin)
  {
    const auto Point = std::dynamic_pointer_cast<TSimSwSketchPointRef>(CoordSysData()->Origin);
    if (!Point)
      return false;
    CoordSys().T = Point->InModel;
  }
  Model->Changed();
  return true;
}

std::vector<std::shared_ptr<IFace2>> TSimSwFeature::GetFaces()
{
  if (Calls()->Enter("IFeature.GetFaces") != sfNone)
    return {};
  Model->EnsureGeometry();
  const auto& Faces = Geometry().Faces;
  return {Faces.begin(), Faces.end()};
}

int TSimSwFeature::GetFaceCount()
{
  Calls()->Enter("IFeature.GetFaceCount");
  Model->EnsureGeometry();
  return static_cast<int>(Geometry().Faces.size());
}

TSwDoubles TSimSwFeature::GetBox()
{
  if (Calls()->Enter("IFeature.GetBox") != sfNone)
    return {};
  Model->EnsureGeometry();
  if (Sketch())
  {
    TSimBox B;
    for (const auto& S : Sketch()->Segments)
    {
      const TSimBox E = EntityBox(S->E);
      for (int I = 0; I < 4; ++I)
        B.Add(Sketch()->Frame.ToModel((I & 1) ? E.High.X : E.Low.X, (I & 2) ? E.High.Y : E.Low.Y));
    }
    return B.ToArray();
  }
  return Geometry().Box.ToArray();
}

bool TSimSwFeature::Select2(bool aAppend, int aMark)
{
  if (Calls()->Enter("IFeature.Select2", FeatureName) != sfNone || !Model->Owns(this))
    return false;
  Model->Select(shared_from_this(), aAppend, aMark);
  return true;
}

bool TSimSwFeature::DeSelect()
{
  if (Calls()->Enter("IFeature.DeSelect", FeatureName) != sfNone || !Model->IsSelected(this))
    return false;
  Model->Unselect(this);
  return true;
}

bool TSimSwFeature::SetSuppression2(int aState, int, const TSwStrings&)
{
  if (Calls()->Enter("IFeature.SetSuppression2", FeatureName + " " + std::to_string(aState)) !=
          sfNone ||
      (aState != swSuppressFeature && aState != swUnSuppressFeature))
    return false;
  Model->SetSuppressed(*this, aState == swSuppressFeature);
  Model->Changed();
  return true;
}

bool TSimSwFeature::IsSuppressed()
{
  Calls()->Enter("IFeature.IsSuppressed");
  return Component() ? Component()->Suppressed : Suppressed;
}

TSwDoubles TSimSwFeature::GetMaterialPropertyValues2(int, const TSwStrings&)
{
  if (Calls()->Enter("IFeature.GetMaterialPropertyValues2") != sfNone)
    return {};
  return Material();
}

bool TSimSwFeature::SetMaterialPropertyValues2(const TSwDoubles& aValues, int, const TSwStrings&)
{
  if (Calls()->Enter("IFeature.SetMaterialPropertyValues2", FeatureName) != sfNone ||
      aValues.size() < 3)
    return false;
  SetMaterial(aValues);
  Model->Dirty = true;
  return true;
}

std::shared_ptr<IAttribute> TSimSwFeature::FindAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                                                         int aIndex)
{
  if (Calls()->Enter("IEntity.FindAttribute", FeatureName) != sfNone)
    return nullptr;
  return NthAttribute(Attributes(), aDef, aIndex);
}

// ---- Linear patterns ----------------------------------------------------------------------------

TSimSldWorks* TSimSwPattern::Calls() const
{
  auto F = Feature.lock();
  if (!F)
    throw ESwError("The object invoked has disconnected from its clients");
  return F->Calls();
}

std::vector<TSimVec3> TSimSwPattern::Offsets() const
{
  auto Step = [](const TSimSwPatternDirection& D)
  { return D.Vector * (D.Reverse ? -D.Spacing : D.Spacing); };
  const TSimVec3 S1 = Step(D1), S2 = Step(D2);
  std::vector<TSimVec3> List;
  for (int J = 0; J < std::max(D2.Count, 1); ++J)
    for (int I = 0; I < (J > 0 && SeedOnly ? 1 : std::max(D1.Count, 1)); ++I)
      if (I > 0 || J > 0)
        List.push_back(Clean(S1 * I + S2 * J));
  return List;
}

double TSimSwPattern::D1Spacing()
{
  Calls()->Enter("ILinearPatternFeatureData.D1Spacing");
  return D1.Spacing;
}

double TSimSwPattern::D2Spacing()
{
  Calls()->Enter("ILinearPatternFeatureData.D2Spacing");
  return D2.Spacing;
}

int TSimSwPattern::D1TotalInstances()
{
  Calls()->Enter("ILinearPatternFeatureData.D1TotalInstances");
  return D1.Count;
}

int TSimSwPattern::D2TotalInstances()
{
  Calls()->Enter("ILinearPatternFeatureData.D2TotalInstances");
  return D2.Count;
}

bool TSimSwPattern::D1ReverseDirection()
{
  Calls()->Enter("ILinearPatternFeatureData.D1ReverseDirection");
  return D1.Reverse;
}

bool TSimSwPattern::D2ReverseDirection()
{
  Calls()->Enter("ILinearPatternFeatureData.D2ReverseDirection");
  return D2.Reverse;
}

int TSimSwPattern::GetD1AxisType()
{
  Calls()->Enter("ILinearPatternFeatureData.GetD1AxisType");
  return D1.AxisKind;
}

int TSimSwPattern::GetD2AxisType()
{
  Calls()->Enter("ILinearPatternFeatureData.GetD2AxisType");
  return D2.AxisKind;
}

bool TSimSwPattern::PatternSeedOnly()
{
  Calls()->Enter("ILinearPatternFeatureData.PatternSeedOnly");
  return SeedOnly;
}

std::vector<std::shared_ptr<IFeature>> TSimSwPattern::GetPatternFeatureArray()
{
  if (Calls()->Enter("ILinearPatternFeatureData.GetPatternFeatureArray") != sfNone)
    return {};
  std::vector<std::shared_ptr<IFeature>> List;
  auto F = Feature.lock();
  for (const auto& Seed : Seeds)
    if (auto Alive = Seed.lock(); Alive && F && F->Model->Owns(Alive.get()))
      List.push_back(Alive);
  return List;
}

// ---- Reference planes ---------------------------------------------------------------------------

std::shared_ptr<IMathTransform> TSimSwRefPlane::Transform()
{
  auto F = Feature.lock();
  if (F && F->Calls()->Enter("IRefPlane.Transform") != sfNone)
    return nullptr;
  return std::make_shared<TSimSwMathTransform>(TSimTransform::FromFrame(Frame),
                                               F ? F->Calls() : nullptr);
}

// ---- Solid definitions --------------------------------------------------------------------------

TSimSldWorks* TSimSwSolid::Calls() const
{
  auto F = Feature.lock();
  return F ? F->Calls() : nullptr;
}

bool TSimSwSolid::AccessSelections(const std::shared_ptr<IModelDoc2>& aModel,
                                   const std::shared_ptr<IComponent2>&)
{
  auto F = Feature.lock();
  if (!F || F->Calls()->Enter("IExtrudeFeatureData2.AccessSelections") != sfNone ||
      dynamic_cast<TSimSwModel*>(aModel.get()) != F->Model)
    return false;
  Accessed = true;
  return true;
}

void TSimSwSolid::ReleaseSelectionAccess()
{
  if (Calls())
    Calls()->Enter("IExtrudeFeatureData2.ReleaseSelectionAccess");
  Accessed = false;
}

double TSimSwSolid::GetDepth(bool aForward)
{
  Calls()->Enter("IExtrudeFeatureData2.GetDepth");
  return aForward ? Depth1 : Depth2;
}

void TSimSwSolid::SetDepth(bool aForward, double aDepth)
{
  if (Calls()->Enter("IExtrudeFeatureData2.SetDepth") != sfNone || !Accessed)
    return;
  (aForward ? Depth1 : Depth2) = aDepth;
}

int TSimSwSolid::GetEndCondition(bool aForward)
{
  Calls()->Enter("IExtrudeFeatureData2.GetEndCondition");
  return aForward ? End1 : End2;
}

int TSimSwSolid::GetStartCondition()
{
  Calls()->Enter("IExtrudeFeatureData2.GetStartCondition");
  return StartCondition;
}

double TSimSwSolid::GetStartOffset()
{
  Calls()->Enter("IExtrudeFeatureData2.GetStartOffset");
  return StartOffset;
}

bool TSimSwSolid::GetStartOffsetReverse()
{
  Calls()->Enter("IExtrudeFeatureData2.GetStartOffsetReverse");
  return FlipStartOffset;
}

bool TSimSwSolid::GetReverseDirection()
{
  Calls()->Enter("IExtrudeFeatureData2.GetReverseDirection");
  return Reverse;
}

bool TSimSwSolid::GetBothDirections()
{
  Calls()->Enter("IExtrudeFeatureData2.GetBothDirections");
  return Both;
}

bool TSimSwSolid::GetMerge()
{
  Calls()->Enter("IExtrudeFeatureData2.GetMerge");
  return Merge;
}

// ---- Faces and bodies ---------------------------------------------------------------------------

TSwDoubles TSimSwFace::Normal()
{
  auto F = Feature.lock();
  if (F && F->Calls()->Enter("IFace2.Normal") != sfNone)
    return {};
  return ToDoubles(NormalVector);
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

// ---- The geometry pass --------------------------------------------------------------------------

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
  switch (aEntity.Kind)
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

std::shared_ptr<TSimSwFace> MakeFace(const std::shared_ptr<TSimSwFeature>& aFeature,
                                     const TSimVec3& aNormal, const TSimVec3& aPoint,
                                     const TSimBox& aBox)
{
  auto Face = std::make_shared<TSimSwFace>();
  Face->Feature = aFeature;
  Face->NormalVector = Clean(aNormal);
  Face->PointOn = aPoint;
  Face->Box = aBox;
  TSimSwFeatureGeometry& G = aFeature->MakeGeometry();
  Face->IndexInFeature = static_cast<int>(G.Faces.size());
  G.Faces.push_back(Face);
  return Face;
}

/// Faces and box of an extrusion or cut between aLow and aHigh along the sketch normal.
void ExtrudedGeometry(const std::shared_ptr<TSimSwFeature>& F, const TSimSwSketch& S, double aLow,
                      double aHigh)
{
  const bool Cut = F->Kind == sfkCut;
  const std::vector<const TSimSwEntity*> Profile = ProfileEntities(S);
  TSimBox Plane2D;
  for (const TSimSwEntity* E : Profile)
    Plane2D.AddBox(EntityBox(*E));
  auto Box3 = [&](const TSimBox& A, double aZ1, double aZ2)
  {
    TSimBox B;
    for (int I = 0; I < 8; ++I)
      B.Add(S.Frame.ToModel((I & 1) ? A.High.X : A.Low.X, (I & 2) ? A.High.Y : A.Low.Y,
                            (I & 4) ? aZ2 : aZ1));
    return B;
  };
  F->MakeGeometry().Box = Box3(Plane2D, aLow, aHigh);
  if (!Cut)
  {
    std::vector<TSimSwCurveKind> CapEdges;
    for (const TSimSwEntity* E : Profile)
      CapEdges.push_back(CurveKindOf(*E));
    MakeFace(F, S.Frame.N, S.Frame.ToModel(0, 0, aHigh), Box3(Plane2D, aHigh, aHigh))->EdgeKinds =
        CapEdges;
    MakeFace(F, S.Frame.N * -1.0, S.Frame.ToModel(0, 0, aLow), Box3(Plane2D, aLow, aLow))
        ->EdgeKinds = CapEdges;
  }
  for (const TSimSwEntity* E : Profile)
  {
    TSimVec3 N;
    if (E->Kind == sekLine)
    {
      const TSimVec3 N2 = OutwardNormal(Profile, *E);
      // A cut's walls face into the hole, away from the material around it.
      N = Clean(S.Frame.U * (Cut ? -N2.X : N2.X) + S.Frame.V * (Cut ? -N2.Y : N2.Y));
    }
    MakeFace(F, N, S.Frame.ToModel((E->X1 + E->X2) / 2, (E->Y1 + E->Y2) / 2, aLow),
             Box3(EntityBox(*E), aLow, aHigh))
        ->EdgeKinds = E->Kind == sekCircle ? std::vector<TSimSwCurveKind>{sckCircle, sckCircle}
                                           : std::vector<TSimSwCurveKind>{CurveKindOf(*E), sckLine,
                                                                          CurveKindOf(*E), sckLine};
  }
}

/// Faces and box of a full turn about the sketch's axis line.
void TurnedGeometry(const std::shared_ptr<TSimSwFeature>& F, const TSimSwSketch& S, int aAxis)
{
  if (aAxis < 0 || aAxis >= static_cast<int>(S.Segments.size()))
    return;
  const TSimSwEntity& Axis = S.Segments[aAxis]->E;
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
        E->Kind == sekLine ? std::vector<TSimVec3>{{E->X1, E->Y1, 0}, {E->X2, E->Y2, 0}}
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
  for (const TSimSwEntity* E : Profile)
  {
    TSimVec3 N;
    // A line at right angles to the axis sweeps a flat ring; anything else a curved face.
    if (E->Kind == sekLine && (E->X2 - E->X1) * Axis2.X + (E->Y2 - E->Y1) * Axis2.Y == 0)
    {
      const TSimVec3 N2 = OutwardNormal(Profile, *E);
      N = Clean(S.Frame.U * N2.X + S.Frame.V * N2.Y);
    }
    // Each end of the entity off the axis sweeps a circle; a full circle has no ends.
    std::vector<TSimSwCurveKind> Circles;
    if (E->Kind != sekCircle)
      for (const auto& [PX, PY] : {std::pair{E->X1, E->Y1}, std::pair{E->X2, E->Y2}})
        if (std::abs((PX - Axis.X1) * Axis2.Y - (PY - Axis.Y1) * Axis2.X) > cOnAxis * Len)
          Circles.push_back(sckCircle);
    MakeFace(F, N, S.Frame.ToModel((E->X1 + E->X2) / 2, (E->Y1 + E->Y2) / 2), F->Geometry().Box)
        ->EdgeKinds = Circles;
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
    for (const TSimVec3& Offset : Offsets)
    {
      const TSimBox Box = Moved(SeedGeometry.Box, Offset);
      F->MakeGeometry().Box.AddBox(Box);
      for (const auto& SeedFace : SeedGeometry.Faces)
      {
        auto Face = MakeFace(F, SeedFace->NormalVector, SeedFace->PointOn + Offset,
                             Moved(SeedFace->Box, Offset));
        Face->EdgeKinds = SeedFace->EdgeKinds;
        if (Body)
        {
          Face->Body = Body;
          Body->Faces.push_back(Face);
        }
      }
      if (Body && Seed->Kind != sfkCut)
        Body->Box.AddBox(Box);
    }
    if (Body)
      F->MakeGeometry().BodyOf = Body;
  }
}

} // namespace

void TSimSwModel::EnsureGeometry()
{
  if (FGeometryValid)
    return;
  FBodies.clear();
  FBrepsBuilt = false;
  for (const auto& F : Top)
    F->DropGeometry();
  for (const auto& F : Top)
  {
    if (F->Kind == sfkPattern)
    {
      if (!F->Suppressed)
        PatternGeometry(F);
      continue;
    }
    if (F->Imported() && !F->Suppressed)
    {
      // Imported bodies stay as they are: their boxes come from the B-rep.
      const size_t Count = F->Imported()->Shapes.size();
      for (size_t I = 0; I < Count; ++I)
      {
        auto Body = std::make_shared<TSimSwBody>();
        Body->BodyName =
            Count == 1 ? F->FeatureName : F->FeatureName + "[" + std::to_string(I + 1) + "]";
        Body->Session = Session;
        Body->Owner = this;
        Body->Brep = F->Imported()->Shapes[I];
        Body->Box = SimBrepBox(*Body->Brep);
        F->MakeGeometry().Box.AddBox(Body->Box);
        if (I == 0)
          F->MakeGeometry().BodyOf = Body;
        FBodies.push_back(Body);
      }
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
    for (const auto& Face : G.Faces)
    {
      Face->Body = Target;
      Target->Faces.push_back(Face);
    }
    if (F->Kind != sfkCut)
      Target->Box.AddBox(G.Box);
  }
  for (const auto& B : FBodies)
    for (size_t I = 0; I + 1 < B->Faces.size(); ++I)
      B->Faces[I]->Next = B->Faces[I + 1];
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
  for (const auto& B : Bodies())
    Box.AddBox(B->Box);
  return Box;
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
  Dirty = true;
}

// ---- Making features ----------------------------------------------------------------------------

namespace
{

/// The frame of a sketch or offset plane on a planar face: the default plane parallel to the face,
/// moved to it, with u turned round when the face looks the other way.
bool FaceFrame(const TSimSwFace& aFace, TSimFrame& aFrame)
{
  if (!aFace.Planar())
    return false;
  for (const TSimFrame& D : {FrontFrame(), TopFrame(), RightFrame()})
  {
    const bool Same = D.N == aFace.NormalVector;
    if (!Same && !(Clean(D.N * -1.0) == aFace.NormalVector))
      continue;
    const TSimVec3 Origin = D.Origin + D.N * Dot(aFace.PointOn - D.Origin, D.N);
    aFrame = TSimFrame::Make(Origin, Same ? D.U : Clean(D.U * -1.0), D.V);
    return true;
  }
  return false;
}

} // namespace

bool SimSwSelectionFrame(TSimSwModel& aModel, TSimFrame& aFrame,
                         std::shared_ptr<TSimSwFeature>& aRef, int& aRefFace)
{
  for (const auto& S : aModel.Selection)
  {
    if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object); F && F->Plane())
    {
      aFrame = F->Plane()->Frame;
      aRef = F;
      aRefFace = -1;
      return true;
    }
    if (auto Face = std::dynamic_pointer_cast<TSimSwFace>(S.Object))
    {
      auto Owner = Face->Feature.lock();
      if (Owner && Owner->Model == &aModel && FaceFrame(*Face, aFrame))
      {
        aRef = Owner;
        aRefFace = Face->IndexInFeature;
        return true;
      }
    }
  }
  return false;
}

std::shared_ptr<IFeature> TSimSwModel::CreatePlaneAtOffset3(double aDistance, bool aReverse,
                                                            bool aAutoSize)
{
  if (Session->Enter("IModelDoc2.CreatePlaneAtOffset3",
                     std::to_string(aDistance) + (aReverse ? " true" : " false")) != sfNone)
    return nullptr;
  (void)aAutoSize;
  EnsureGeometry();
  TSimFrame Frame;
  std::shared_ptr<TSimSwFeature> Ref;
  int RefFace = -1;
  if (!SimSwSelectionFrame(*this, Frame, Ref, RefFace))
    return nullptr;
  const double Along = aReverse ? -aDistance : aDistance;
  Frame.Origin = Clean(Frame.Origin + Frame.N * Along);
  auto F = MakeFeature(sfkPlane, NextName("Plane"), "RefPlane");
  F->Hold(std::make_shared<TSimSwRefPlane>());
  F->Plane()->Feature = F;
  F->Plane()->Frame = Frame;
  F->Plane()->Base = Ref;
  F->Plane()->BaseFace = RefFace;
  F->Plane()->Offset = aDistance;
  F->Plane()->Reverse = aReverse;
  AddFeature(F);
  ClearSelectionList();
  return F;
}

std::shared_ptr<TSimSwSketch> TSimSwModel::ProfileForSolid()
{
  if (Active)
    return Active;
  for (const auto& S : Selection)
    if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object);
        F && F->Sketch() && !F->Parent())
      return F->Sketch();
  return nullptr;
}

std::shared_ptr<TSimSwFeature> TSimSwModel::MakeSolid(TSimSwFeatureKind aKind, bool aSingle,
                                                      bool aReverse, int aEnd1, int aEnd2,
                                                      double aDepth1, double aDepth2, bool aMerge,
                                                      int aStartCondition, double aStartOffset,
                                                      bool aFlipStartOffset)
{
  const std::shared_ptr<TSimSwSketch> Sketch = ProfileForSolid();
  if (!Sketch || (aKind != sfkRevolve && Sketch->Check() != swSketchCheckFeatureStatus_Ok))
    return nullptr;
  const std::shared_ptr<TSimSwFeature> SketchFeature = Sketch->Feature.lock();
  if (!SketchFeature || SketchFeature->Parent())
    return nullptr;
  std::string Prefix = "Boss-Extrude", TypeName = "Boss";
  if (aKind == sfkCut)
  {
    Prefix = "Cut-Extrude";
    TypeName = "Cut";
  }
  else if (aKind == sfkRevolve)
  {
    Prefix = "Revolve";
    TypeName = "Revolution";
  }
  else if (std::none_of(Top.begin(), Top.end(),
                        [](const auto& F) { return F->Kind == sfkExtrude; }))
    TypeName = "Extrusion";
  auto F = MakeFeature(aKind, NextName(Prefix), TypeName);
  F->Hold(std::make_shared<TSimSwSolid>());
  F->Solid()->Feature = F;
  F->Solid()->Both = !aSingle;
  F->Solid()->Reverse = aReverse;
  F->Solid()->End1 = aEnd1;
  F->Solid()->End2 = aEnd2;
  F->Solid()->Depth1 = aDepth1;
  F->Solid()->Depth2 = aDepth2;
  F->Solid()->Merge = aMerge;
  F->Solid()->StartCondition = aStartCondition;
  F->Solid()->StartOffset = aStartOffset;
  F->Solid()->FlipStartOffset = aFlipStartOffset;
  Detach(SketchFeature.get());
  AddFeature(F);
  AddFeature(SketchFeature, F.get(), 0);
  Active.reset();
  ClearSelectionList();
  return F;
}

std::shared_ptr<IFeature> TSimSwModel::FeatureExtrusion2(
    bool aSingleDirection, bool, bool aReverseDirection, int aEndCondition1, int aEndCondition2,
    double aDepth1, double aDepth2, bool, bool, bool, bool, double, double, bool, bool, bool, bool,
    bool aMerge, bool, bool, int aStartCondition, double aStartOffset, bool aFlipStartOffset)
{
  if (Session->Enter("IFeatureManager.FeatureExtrusion2", std::to_string(aDepth1)) != sfNone ||
      DocType != swDocPART)
    return nullptr;
  if (aEndCondition1 == swEndCondBlind && !(aDepth1 > 0))
    return nullptr;
  return MakeSolid(sfkExtrude, aSingleDirection, aReverseDirection, aEndCondition1, aEndCondition2,
                   aDepth1, aDepth2, aMerge, aStartCondition, aStartOffset, aFlipStartOffset);
}

std::shared_ptr<IFeature>
TSimSwModel::FeatureCut3(bool aSingleDirection, bool, bool aReverseDirection, int aEndCondition1,
                         int aEndCondition2, double aDepth1, double aDepth2, bool, bool, bool, bool,
                         double, double, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool,
                         int aStartCondition, double aStartOffset, bool aFlipStartOffset)
{
  if (Session->Enter("IFeatureManager.FeatureCut3") != sfNone || DocType != swDocPART)
    return nullptr;
  if (aEndCondition1 == swEndCondBlind && !(aDepth1 > 0))
    return nullptr;
  return MakeSolid(sfkCut, aSingleDirection, aReverseDirection, aEndCondition1, aEndCondition2,
                   aDepth1, aDepth2, false, aStartCondition, aStartOffset, aFlipStartOffset);
}

std::shared_ptr<IFeature> TSimSwModel::FeatureRevolve2(bool aSingleDirection, bool, bool, bool,
                                                       bool aReverseDirection, bool, int, int,
                                                       double aDir1Angle, double, bool, bool,
                                                       double, double, int, double, double,
                                                       bool aMerge, bool, bool)
{
  if (Session->Enter("IFeatureManager.FeatureRevolve2") != sfNone || DocType != swDocPART ||
      !(aDir1Angle > 0))
    return nullptr;
  const std::shared_ptr<TSimSwSketch> Sketch = ProfileForSolid();
  if (!Sketch)
    return nullptr;
  // The axis: the sketch line selected with mark 4, else the sketch's first construction line.
  int Axis = -1;
  for (const auto& S : Selection)
    if (S.Mark == 4)
      if (auto Line = std::dynamic_pointer_cast<TSimSwLine>(S.Object))
        for (size_t I = 0; I < Sketch->Segments.size(); ++I)
          if (Sketch->Segments[I] == Line)
            Axis = static_cast<int>(I);
  for (size_t I = 0; Axis < 0 && I < Sketch->Segments.size(); ++I)
    if (Sketch->Segments[I]->E.Kind == sekLine && Sketch->Segments[I]->E.Construction)
      Axis = static_cast<int>(I);
  if (Axis < 0)
    return nullptr;
  // The axis closes the profile that turns about it.
  TSimSwEntity& AxisLine = Sketch->Segments[static_cast<size_t>(Axis)]->E;
  const bool WasConstruction = AxisLine.Construction;
  AxisLine.Construction = false;
  const int Status = Sketch->Check();
  AxisLine.Construction = WasConstruction;
  if (Status != swSketchCheckFeatureStatus_Ok)
    return nullptr;
  auto F = MakeSolid(sfkRevolve, aSingleDirection, aReverseDirection, swEndCondBlind,
                     swEndCondBlind, 0, 0, aMerge, swStartSketchPlane, 0, false);
  if (F)
  {
    F->Solid()->AxisSegment = Axis;
    F->Solid()->Angle = aDir1Angle;
  }
  return F;
}

bool TSimSwModel::IsNameUsed(int aKind, const std::string& aName)
{
  Session->Enter("IFeatureManager.IsNameUsed", std::to_string(aKind) + " " + aName);
  return aKind == swFeatureName && FindFeature(aName) != nullptr;
}

std::shared_ptr<IFeature> TSimSwModel::InsertFeatureTreeFolder2(int aKind)
{
  if (Session->Enter("IFeatureManager.InsertFeatureTreeFolder2", std::to_string(aKind)) != sfNone ||
      (aKind != swFeatureTreeFolder_EmptyBefore && aKind != swFeatureTreeFolder_Containing))
    return nullptr;
  auto Folder = MakeFeature(sfkFolder, NextName("Folder"), "FtrFolder");
  size_t At = Top.size();
  if (aKind == swFeatureTreeFolder_Containing)
  {
    for (const auto& S : Selection)
      if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object);
          F && !F->Parent() && F->Kind != sfkFolder && Owns(F.get()))
      {
        Folder->EditMembers().push_back(F);
        At = std::min<size_t>(At, F->Index);
      }
    if (Folder->Members().empty())
      return nullptr;
  }
  AddFeature(Folder, nullptr, At);
  return Folder;
}

bool TSimSwModel::MoveToFolder(const std::string& aFolderName, const std::string& aFeatureName,
                               bool)
{
  if (Session->Enter("IFeatureManager.MoveToFolder", aFolderName + " " + aFeatureName) != sfNone)
    return false;
  TSimSwFeature* Folder = FindFeature(aFolderName);
  TSimSwFeature* F = FindFeature(aFeatureName);
  if (!Folder || Folder->Kind != sfkFolder || !F || F->Parent() || F == Folder)
    return false;
  // A feature sits in one folder at most.
  for (const auto& Other : Top)
    if (Other->Kind == sfkFolder)
      std::erase_if(Other->EditMembers(), [&](const auto& M) { return M.lock().get() == F; });
  Folder->EditMembers().push_back(F->shared_from_this());
  Dirty = true;
  return true;
}

int TSimSwModel::GetFeatureCount(bool aTopLevelOnly)
{
  Session->Enter("IFeatureManager.GetFeatureCount");
  if (aTopLevelOnly)
    return static_cast<int>(Top.size());
  size_t N = Top.size();
  for (const auto& F : Top)
    N += F->Subs().size();
  return static_cast<int>(N);
}

std::vector<std::shared_ptr<IFeature>> TSimSwModel::GetFeatures(bool aTopLevelOnly)
{
  if (Session->Enter("IFeatureManager.GetFeatures") != sfNone)
    return {};
  std::vector<std::shared_ptr<IFeature>> List;
  for (const auto& F : Top)
  {
    List.push_back(F);
    if (!aTopLevelOnly)
      List.insert(List.end(), F->Subs().begin(), F->Subs().end());
  }
  return List;
}

bool TSimSwModel::GetEnableFeatureTree()
{
  return Session->CallLog.ReadSwitch("IFeatureManager.GetEnableFeatureTree", FeatureTreeOn);
}

void TSimSwModel::SetEnableFeatureTree(bool aEnable)
{
  Session->CallLog.WriteSwitch("IFeatureManager.SetEnableFeatureTree", FeatureTreeOn, aEnable);
}

bool TSimSwModel::GetEnableFeatureTreeWindow()
{
  return Session->CallLog.ReadSwitch("IFeatureManager.GetEnableFeatureTreeWindow",
                                     FeatureTreeWindowOn);
}

void TSimSwModel::SetEnableFeatureTreeWindow(bool aEnable)
{
  Session->CallLog.WriteSwitch("IFeatureManager.SetEnableFeatureTreeWindow", FeatureTreeWindowOn,
                               aEnable);
}

bool TSimSwModel::UpdateFeatureTree()
{
  if (Session->Enter("IFeatureManager.UpdateFeatureTree") != sfNone)
    return false;
  ++TreeRefreshCount;
  return true;
}

std::shared_ptr<IFeature> TSimSwModel::InsertCoordinateSystem(
    const std::shared_ptr<ISwDispatch>& aOrigin, const std::shared_ptr<ISwDispatch>& aXAxis,
    const std::shared_ptr<ISwDispatch>& aYAxis, const std::shared_ptr<ISwDispatch>&)
{
  if (Session->Enter("IFeatureManager.InsertCoordinateSystem") != sfNone)
    return nullptr;
  // The origin is a math point or a sketch point selected by name.
  TSimVec3 At;
  if (const auto Origin = std::dynamic_pointer_cast<IMathPoint>(aOrigin))
  {
    const TSwDoubles O = Origin->ArrayData();
    if (O.size() < 3)
      return nullptr;
    At = {O[0], O[1], O[2]};
  }
  else if (const auto Point = std::dynamic_pointer_cast<TSimSwSketchPointRef>(aOrigin))
    At = Point->InModel;
  else
    return nullptr;
  auto Axis = [](const std::shared_ptr<ISwDispatch>& aEntity, const TSimVec3& aDefault)
  {
    const auto V = std::dynamic_pointer_cast<IMathVector>(aEntity);
    const TSwDoubles A = V ? V->ArrayData() : TSwDoubles{};
    return A.size() == 3 ? TSimVec3{A[0], A[1], A[2]} : aDefault;
  };
  const TSimVec3 X = Axis(aXAxis, {1, 0, 0}), Y = Axis(aYAxis, {0, 1, 0});
  if (std::fabs(Dot(X, X) - 1) > 1e-9 || std::fabs(Dot(Y, Y) - 1) > 1e-9 ||
      std::fabs(Dot(X, Y)) > 1e-9)
    return nullptr;
  auto F = MakeFeature(sfkCoordSys, NextName("Coordinate System"), "CoordSys");
  F->CoordSys() = TSimTransform::FromFrame(TSimFrame::Make(At, X, Y));
  AddFeature(F);
  return F;
}
