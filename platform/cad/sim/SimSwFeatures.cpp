// Features of the substitute CAD program: tree entries, linear patterns, reference planes and
// solid definitions.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwMath.h"
#include "platform/cad/sim/SimSwProfile.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <string_view>

TSimSldWorks* TSimSwFeature::Calls() const
{
  // Reached through the document, so Model must be set before any interface method of the feature
  // runs.
  return Model->Session;
}

const TSimTransform& TSimSwFeature::CoordSys() const
{
  // Features without a placement share this one identity, so a read through a const feature
  // allocates nothing.
  static const TSimTransform cIdentity;
  return FExtras && FExtras->CoordSys ? *FExtras->CoordSys : cIdentity;
}

// The writable placement, created as identity on first use. On a feature that is not const this
// overload is chosen for plain reads too, so even those create it.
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
  // Without extras there is no parent to clear, so clearing does not create them just to store a
  // null pointer.
  if (aParent || FExtras)
    Extras().Parent = aParent;
}

TSimSwFeature::~TSimSwFeature()
{
  DropData();
}

void TSimSwFeature::DropData()
{
  // An attribute instance's link to its entry goes with the entry.
  if (const auto& A = Attribute(); A && A->Feature == this)
    A->Feature = nullptr;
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
  // The index needs no check as long as SetTypeName sets it, since that stores only positions
  // found in the table.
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
  // An unknown name raises and the feature keeps its former type. A new type therefore has to be
  // added to the table before a feature can carry it.
  throw ESwError("No feature type \"" + std::string(aTypeName) + "\"");
}

// Features without extras read as having no sub-features. The reference then leads to a shared
// empty list, so one taken before EditSubs creates the extras does not show what is added
// afterwards. The other read accessors with a static default work the same way.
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
  // Two things may be absent, the extras and the geometry in them; both read as the same empty
  // geometry.
  return FExtras && FExtras->Geometry ? *FExtras->Geometry : cNone;
}

TSimSwFeatureGeometry& TSimSwFeature::MakeGeometry()
{
  std::shared_ptr<TSimSwFeatureGeometry>& Geometry = Extras().Geometry;
  if (!Geometry)
    Geometry = std::make_shared<TSimSwFeatureGeometry>();
  return *Geometry;
}

// Gives a share in the geometry, so a holder keeps it alive after DropGeometry; nullptr when none
// has been made, unlike Geometry, which gives an empty one.
std::shared_ptr<TSimSwFeatureGeometry> TSimSwFeature::SharedGeometry() const
{
  return FExtras ? FExtras->Geometry : nullptr;
}

void TSimSwFeature::DropGeometry()
{
  // Only this feature's share is let go, and no extras are created just to empty them.
  if (FExtras)
    FExtras->Geometry.reset();
}

// The seldom used data of a feature live in one block made on the first write. Read accessors test
// FExtras instead of coming through here, which keeps plain features small.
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
  // An empty text is what a feature without extras reads as anyway, so it is stored only when
  // extras exist, where it has to replace an older text.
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
  // As with the description: empty values are written only where they may have to clear earlier
  // ones.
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
  // Relies on the profile being the first sub-feature, where MakeSolid puts it. Anything that is
  // not a solid, or whose first sub-feature is no sketch, gives nullptr.
  if (!IsSolid() || Subs().empty() || !Subs().front()->Sketch())
    return nullptr;
  return Subs().front()->Sketch().get();
}

std::string TSimSwFeature::Name()
{
  Calls()->Enter("IFeature.Name");
  // An entry that stands for a component has its name from the component, not from FeatureName.
  return Component() ? Component()->FullName() : FeatureName;
}

bool TSimSwFeature::SetName(const std::string& aName)
{
  if (Calls()->Enter("IFeature.SetName", aName) != sfNone || aName.empty())
    return false;
  // A component keeps its own name, so the uniqueness check and the name index below do not apply
  // to its entry.
  if (Component())
  {
    Component()->SetName2(aName);
    return true;
  }
  const TSimSwFeature* Holder = Model->FindFeature(aName);
  // Finding the feature itself is no clash, so setting the name it already has succeeds.
  if (Holder && Holder != this)
    return false;
  // The order matters: the entry leaves the index while FeatureName is still the old name and
  // returns once the new one is set. Changing the name first would have the index look for the
  // entry under a name it was never stored by.
  Model->NameIndex.Erase(this);
  FeatureName = aName;
  Model->NameIndex.Insert(this);
  Model->Modified();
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

std::vector<std::shared_ptr<IFeature>> TSimSwFeature::GetFolderFeatures()
{
  std::vector<std::shared_ptr<IFeature>> List;
  if (Calls()->Enter("IFeatureFolder.GetFeatures") != sfNone || Kind != sfkFolder)
    return List;
  // Members are weak links. One that is gone, or is kept alive by somebody but no longer belongs
  // to the document, is left out, so the list can be shorter than the folder's own.
  for (const auto& Member : Members())
    if (auto Alive = Member.lock(); Alive && Model->Owns(Alive.get()))
      List.push_back(Alive);
  return List;
}

void TSimSwFeature::SetDescription(const std::string& aDescription)
{
  if (Calls()->Enter("IFeature.SetDescription", aDescription) != sfNone)
    return;
  SetFeatureDescription(aDescription);
  Model->Modified();
}

std::shared_ptr<IFeature> TSimSwFeature::GetNextFeature()
{
  // Index is the position among siblings: in Top for a top-level feature, in the parent's Subs for
  // a sub-feature. With a parent it would be used on the wrong list here, so sub-features are
  // turned away and go through GetNextSubFeature.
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
  // The last sub-feature gives nullptr, which ends a walk begun with GetFirstSubFeature.
  return Index + 1 < Owner->Subs().size() ? Owner->Subs()[Index + 1] : nullptr;
}

std::vector<std::shared_ptr<IFeature>> TSimSwFeature::GetParents()
{
  if (Calls()->Enter("IFeature.GetParents") != sfNone)
    return {};
  std::vector<std::shared_ptr<IFeature>> List;
  // For an extrusion whose sketch lies on a reference plane the list is the sketch, then the
  // plane. The sketch's own list holds just the plane.
  if (IsSolid() && !Subs().empty() && Subs().front()->Sketch())
  {
    List.push_back(Subs().front());
    // The plane the sketch lies on is a parent of the solid too (a face's feature is not).
    if (auto Ref = Subs().front()->Sketch()->RefFeature.lock(); Ref && Ref->Plane())
      List.push_back(Ref);
  }
  // A sketch names whatever it was placed on, be it a plane or the feature that owns the face.
  if (Sketch())
    if (auto Ref = Sketch()->RefFeature.lock())
      List.push_back(Ref);
  // An offset plane names the plane or the face's feature it was measured from; one without a base
  // adds nothing.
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
  // Kinds without an object of their own here, such as folders and solids, answer with the feature
  // itself.
  return shared_from_this();
}

std::shared_ptr<ISwDispatch> TSimSwFeature::GetDefinition()
{
  if (Calls()->Enter("IFeature.GetDefinition") != sfNone)
    return nullptr;
  // Extrusions and cuts hand out their live definition, not a copy. A revolve is not among them
  // and ends at nullptr below.
  if (Kind == sfkExtrude || Kind == sfkCut)
    return Solid();
  if (Kind == sfkPattern)
    return Pattern();
  if (Kind == sfkCoordSys)
  {
    // Created on the first request and then kept, so later requests give the same object.
    // ModifyDefinition depends on that, as it compares the definition by address.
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
  // Access is opened only with the document that owns the feature; a missing or different document
  // is refused.
  if (!F || F->Calls()->Enter("ICoordinateSystemFeatureData.AccessSelections") != sfNone ||
      dynamic_cast<TSimSwModel*>(aModel.get()) != F->Model)
    return false;
  Accessed = true;
  // An origin left over from earlier access is dropped, so it cannot be applied by a later
  // ModifyDefinition that set none.
  Origin = nullptr;
  return true;
}

void TSimSwCoordSysData::ReleaseSelectionAccess()
{
  if (auto F = Feature.lock())
    F->Calls()->Enter("ICoordinateSystemFeatureData.ReleaseSelectionAccess");
  // Access closes even when the feature is gone or the call is made to fail. An origin not yet
  // applied is discarded, so ModifyDefinition has to come before the release.
  Accessed = false;
  Origin = nullptr;
}

void TSimSwCoordSysData::SetOriginEntity(const std::shared_ptr<ISwDispatch>& aEntity)
{
  if (auto F = Feature.lock())
    F->Calls()->Enter("ICoordinateSystemFeatureData.SetOriginEntity");
  // The entity is only noted here; the coordinate system moves when ModifyDefinition applies it.
  // Without open access the call has no effect.
  if (Accessed)
    Origin = aEntity;
}

bool TSimSwFeature::ModifyDefinition(const std::shared_ptr<ISwDispatch>& aDefinition,
                                     const std::shared_ptr<IModelDoc2>& aModel,
                                     const std::shared_ptr<IComponent2>& aComponent)
{
  // Branches off before the call is entered, since the other method enters it under the same name;
  // otherwise one use would be logged and counted twice.
  if (Kind == sfkCoordSys)
    return ModifyCoordSysDefinition(aDefinition, aModel, aComponent);
  // Accepts only this feature's own definition, with access open, and the document that holds it.
  // Solid is tested before it is dereferenced, so features without a solid are refused.
  if (Calls()->Enter("IFeature.ModifyDefinition") != sfNone || !Solid() ||
      aDefinition.get() != static_cast<ISwDispatch*>(Solid().get()) || !Solid()->Accessed ||
      dynamic_cast<TSimSwModel*>(aModel.get()) != Model)
    return false;
  // Each change needs its own AccessSelections: a second ModifyDefinition without it is refused.
  // The new depths are already in the definition through SetDepth, so what remains is to report
  // the change at this feature.
  Solid()->Accessed = false;
  Model->ChangedAt(*this);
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
    // Only a sketch point can become the new origin. Anything else is refused before the placement
    // is touched.
    const auto Point = std::dynamic_pointer_cast<TSimSwSketchPointRef>(CoordSysData()->Origin);
    if (!Point)
      return false;
    // Only the translation is replaced. When no origin was set the placement stays, and the call
    // still succeeds.
    CoordSys().T = Point->InModel;
  }
  Model->Changed();
  return true;
}

std::vector<std::shared_ptr<IFace2>> TSimSwFeature::GetFaces()
{
  if (Calls()->Enter("IFeature.GetFaces") != sfNone)
    return {};
  // Faces are derived data, so they are brought up to date before being read; a feature that made
  // none gives an empty list.
  Model->EnsureGeometry();
  const auto& Faces = Geometry().Faces.List();
  return {Faces.begin(), Faces.end()};
}

int TSimSwFeature::GetFaceCount()
{
  // A count has no empty result to give, so of the armed faults only a raised one shows here.
  Calls()->Enter("IFeature.GetFaceCount");
  Model->EnsureGeometry();
  return static_cast<int>(Geometry().Faces.size());
}

TSwDoubles TSimSwFeature::GetBox()
{
  if (Calls()->Enter("IFeature.GetBox") != sfNone)
    return {};
  Model->EnsureGeometry();
  // A sketch's box comes from its entities and frame, other features' from the derived geometry.
  // An empty sketch gives the array of a box to which nothing was added.
  if (Sketch())
  {
    TSimBox B;
    for (const TSimSwEntity& S : Sketch()->Entities)
    {
      const TSimBox E = EntityBox(S);
      for (int I = 0; I < 4; ++I)
        B.Add(Sketch()->Frame.ToModel((I & 1) ? E.High.X : E.Low.X, (I & 2) ? E.High.Y : E.Low.Y));
    }
    return B.ToArray();
  }
  return Geometry().Box.ToArray();
}

bool TSimSwFeature::Select2(bool aAppend, int aMark)
{
  // The ownership test refuses a feature that a caller still holds although it has left the
  // document, so the selection does not take it in.
  if (Calls()->Enter("IFeature.Select2", FeatureName) != sfNone || !Model->Owns(this))
    return false;
  Model->Select(shared_from_this(), aAppend, aMark);
  return true;
}

bool TSimSwFeature::DeSelect()
{
  // False also means that the feature was not selected in the first place.
  if (Calls()->Enter("IFeature.DeSelect", FeatureName) != sfNone || !Model->IsSelected(this))
    return false;
  Model->Unselect(this);
  return true;
}

bool TSimSwFeature::SetSuppression2(int aState, int, const TSwStrings&)
{
  // Only the two plain states are accepted; any other value is refused before anything changes.
  if (Calls()->Enter("IFeature.SetSuppression2", FeatureName + " " + std::to_string(aState)) !=
          sfNone ||
      (aState != swSuppressFeature && aState != swUnSuppressFeature))
    return false;
  Model->SetSuppressed(*this, aState == swSuppressFeature);
  // Suppression is reported with Changed, as a moved coordinate system is, whereas a new name or
  // description reports only Modified.
  Model->Changed();
  return true;
}

bool TSimSwFeature::IsSuppressed()
{
  Calls()->Enter("IFeature.IsSuppressed");
  // A component's entry answers with the component's state; its own flag is not consulted.
  return Component() ? Component()->Suppressed : Suppressed;
}

std::vector<bool> TSimSwFeature::IsSuppressed2(int aConfigurationOption,
                                               const TSwStrings& aConfigurationNames)
{
  Calls()->Enter("IFeature.IsSuppressed2",
                 FeatureName + " " + std::to_string(aConfigurationOption));
  TSwStrings Names;
  if (aConfigurationOption == swThisConfiguration)
    Names.push_back(Model->ActiveConfigurationName);
  else if (aConfigurationOption == swAllConfiguration)
    for (const auto& C : Model->Configurations)
      Names.push_back(C->ConfigName);
  else if (aConfigurationOption == swSpecifyConfiguration)
    Names = aConfigurationNames;
  else
    return {};
  // The shown configuration's state is the live one; another's is its kept state, and a feature
  // made after that configuration was left has none (unsuppressed in it).
  std::vector<bool> States;
  // One state is given for each name, in the order of the names. A single unknown configuration
  // empties the whole answer, so a caller never has to match a shorter list to its names.
  for (const auto& Name : Names)
  {
    if (!Model->FindConfiguration(Name))
      return {};
    if (SameText(Name, Model->ActiveConfigurationName))
      States.push_back(Component() ? Component()->Suppressed : Suppressed);
    else
    {
      // Kept states are stored under the normalised key, so the name has to go through SimSwKey
      // before the lookup.
      const auto Kept = StateIn().find(SimSwKey(Name));
      States.push_back(Kept != StateIn().end() && Kept->second.Suppressed);
    }
  }
  return States;
}

TSwDoubles TSimSwFeature::GetMaterialPropertyValues2(int, const TSwStrings&)
{
  if (Calls()->Enter("IFeature.GetMaterialPropertyValues2") != sfNone)
    return {};
  return Material();
}

bool TSimSwFeature::SetMaterialPropertyValues2(const TSwDoubles& aValues, int, const TSwStrings&)
{
  // Fewer than three values are refused and the earlier ones stay; longer arrays are stored whole.
  if (Calls()->Enter("IFeature.SetMaterialPropertyValues2", FeatureName) != sfNone ||
      aValues.size() < 3)
    return false;
  SetMaterial(aValues);
  Model->Modified();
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
  // The pattern holds only a weak link to its feature. Once that is gone every call on the pattern
  // raises, as a disconnected object would, while TSimSwSolid::Calls gives nullptr in the same
  // case.
  auto F = Feature.lock();
  if (!F)
    throw ESwError("The object invoked has disconnected from its clients");
  return F->Calls();
}

// Gives the shift of each copy from the seed, leaving out the seed's own place at I = J = 0. The
// first direction runs fastest.
std::vector<TSimVec3> TSimSwPattern::Offsets() const
{
  auto Step = [](const TSimSwPatternDirection& D)
  { return D.Vector * (D.Reverse ? -D.Spacing : D.Spacing); };
  const TSimVec3 S1 = Step(D1), S2 = Step(D2);
  std::vector<TSimVec3> List;
  // A count below 1 is taken as 1, so an unused second direction still gives one row.
  for (int J = 0; J < std::max(D2.Count, 1); ++J)
    for (int I = 0; I < (J > 0 && SeedOnly ? 1 : std::max(D1.Count, 1)); ++I)
      if (I > 0 || J > 0)
        List.push_back(Clean(S1 * I + S2 * J));
  return List;
}

// This and the plain reads after it enter the call just to log it and let a raising fault act;
// other armed faults do not alter the value given.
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
  // Seeds are weak links, so those deleted or no longer in the document are skipped and the list
  // can be shorter than Seeds.
  for (const auto& Seed : Seeds)
    if (auto Alive = Seed.lock(); Alive && F && F->Model->Owns(Alive.get()))
      List.push_back(Alive);
  return List;
}

// ---- Reference planes ---------------------------------------------------------------------------

std::shared_ptr<IMathTransform> TSimSwRefPlane::Transform()
{
  auto F = Feature.lock();
  // A plane without a living feature still answers from its stored frame, only with no session
  // behind the transform and nothing logged.
  if (F && F->Calls()->Enter("IRefPlane.Transform") != sfNone)
    return nullptr;
  return std::make_shared<TSimSwMathTransform>(TSimTransform::FromFrame(Frame),
                                               F ? F->Calls() : nullptr);
}

// ---- Solid definitions --------------------------------------------------------------------------

TSimSldWorks* TSimSwSolid::Calls() const
{
  auto F = Feature.lock();
  // Gives nullptr when the feature is gone, which lets ReleaseSelectionAccess close access without
  // logging.
  return F ? F->Calls() : nullptr;
}

bool TSimSwSolid::AccessSelections(const std::shared_ptr<IModelDoc2>& aModel,
                                   const std::shared_ptr<IComponent2>&)
{
  auto F = Feature.lock();
  if (!F || F->Calls()->Enter("IExtrudeFeatureData2.AccessSelections") != sfNone ||
      dynamic_cast<TSimSwModel*>(aModel.get()) != F->Model)
    return false;
  // Opens the definition for changes: SetDepth and ModifyDefinition both refuse to act until this
  // is set.
  Accessed = true;
  return true;
}

void TSimSwSolid::ReleaseSelectionAccess()
{
  if (Calls())
    Calls()->Enter("IExtrudeFeatureData2.ReleaseSelectionAccess");
  // Closes access without taking anything back: depths set meanwhile stay in the definition.
  Accessed = false;
}

double TSimSwSolid::GetDepth(bool aForward)
{
  Calls()->Enter("IExtrudeFeatureData2.GetDepth");
  return aForward ? Depth1 : Depth2;
}

void TSimSwSolid::SetDepth(bool aForward, double aDepth)
{
  // Without open access the new depth is dropped silently, as the method has no result to report
  // it with.
  if (Calls()->Enter("IExtrudeFeatureData2.SetDepth") != sfNone || !Accessed)
    return;
  (aForward ? Depth1 : Depth2) = aDepth;
  // The definition handed out is the feature's own: the document holds the new depth at once.
  if (const auto F = Feature.lock(); F && F->Model)
    F->Model->Touched();
}

int TSimSwSolid::GetEndCondition(bool aForward)
{
  Calls()->Enter("IExtrudeFeatureData2.GetEndCondition");
  // Forward is the first direction and its opposite the second, the same pairing as in GetDepth.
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
  // The opposite of the single-direction argument the solid was made with, as MakeSolid stores it
  // negated.
  return Both;
}

bool TSimSwSolid::GetMerge()
{
  Calls()->Enter("IExtrudeFeatureData2.GetMerge");
  // Reads false for every cut made by FeatureCut3, which passes no merge choice on.
  return Merge;
}
