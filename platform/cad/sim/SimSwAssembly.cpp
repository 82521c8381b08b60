// Assemblies of the substitute CAD program: components placed by transform, their instance names,
// configurations, boxes and selection.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwMath.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

// Keeps the components of an assembly as small records: a shared source (document, path,
// configuration), a packed placement and an instance number that is unique for its base name.
// Placing goes from a file name to its document, then to a new component with the lowest free
// number, then to a tree entry that holds it. Component calls first report to the session through
// Enter, and those that change something stop when it returns other than sfNone. The root
// component stands for the assembly itself, so most methods branch on Root before they use the
// source or placement.
TSimSldWorks* TSimSwComponent::Calls() const
{
  return Assembly->Session;
}

namespace
{

/// Scale 1 and three zeros, as bits: a value is held apart only when it differs in any bit.
constexpr std::array<double, 4> cPlainRest{1, 0, 0, 0};

} // namespace

// Starts on the shared source without a document, so FSource is not null and the other methods use
// it unchecked.
TSimSwComponent::TSimSwComponent() : FSource(SourceOf(nullptr, "", "Default")) {}

// Gives components with the same document, path and configuration one source where it can. Only
// the last source of the document is compared: placing with configurations A, A, B, A makes three
// sources, as B is the last one when A comes back.
std::shared_ptr<const TSimSwComponent::TSource>
TSimSwComponent::SourceOf(const std::shared_ptr<TSimSwModel>& aModel, const std::string& aPath,
                          const std::string& aConfiguration)
{
  // Components without a document (the root, a missing file) share one while they are the
  // default; the others the one their document last handed out.
  static const auto cNone = std::make_shared<const TSource>(TSource{nullptr, "", "Default"});
  // A missing file still has its path to report, so it gets a source of its own and not the common
  // one.
  if (!aModel && aPath.empty() && aConfiguration == cNone->Configuration)
    return cNone;
  if (aModel && !aModel->FPlacedSources.empty())
    if (auto Last = std::static_pointer_cast<const TSource>(aModel->FPlacedSources.back().lock());
        Last && Last->Path == aPath && Last->Configuration == aConfiguration)
      return Last;
  auto Made = std::make_shared<const TSource>(TSource{aModel, aPath, aConfiguration});
  // Noted so that the next placing of the same document can find and share it.
  if (aModel)
    NotePlacing(*aModel, Made);
  return Made;
}

void TSimSwComponent::NotePlacing(TSimSwModel& aModel,
                                  const std::shared_ptr<const TSource>& aSource)
{
  // The list holds weak references, because a source owns its document and a strong link back
  // would keep both alive for good. Dead entries go first, and the new one must come last because
  // SourceOf looks only at the back.
  auto& Sources = aModel.FPlacedSources;
  std::erase_if(Sources, [](const std::weak_ptr<const void>& S) { return S.expired(); });
  Sources.push_back(aSource);
}

std::shared_ptr<TSimSwModel> TSimSwComponent::Model() const
{
  // A part let go is read again (or found read again through another component) on first use.
  if (FSource->LetGo)
  {
    // Read again, the part is held again by every component that placed it.
    auto M = Calls()->ModelForComponent(FSource->Path);
    // The flag lives in the shared source, so it is tested again after the call: if it was cleared
    // meanwhile, the model stored then is kept.
    if (FSource->LetGo)
    {
      // Cleared even when the read gave null, so a file that can't be read isn't tried again on
      // each later call.
      FSource->LetGo = false;
      FSource->Model = M;
      // The document just read doesn't know this source yet; noting it lets later placings share
      // it.
      if (M)
        NotePlacing(*M, FSource);
    }
  }
  return FSource->Model;
}

void TSimSwComponent::SetSource(const std::shared_ptr<TSimSwModel>& aModel,
                                const std::string& aPath, const std::string& aConfiguration)
{
  // The source is replaced, not edited, because other components may share the old one.
  FSource = SourceOf(aModel, aPath, aConfiguration);
}

void TSimSwComponent::SetModel(const std::shared_ptr<TSimSwModel>& aModel, const std::string& aPath)
{
  // The configuration is passed by reference out of the old source, which lives until SourceOf has
  // copied it and the assignment takes place.
  FSource = SourceOf(aModel, aPath, FSource->Configuration);
}

void TSimSwComponent::SetConfiguration(const std::string& aConfiguration)
{
  // An unchanged configuration returns without reading a part let go. Otherwise Model() is used
  // and not the stored pointer, so that such a part is read first and the new source gets its
  // document.
  if (aConfiguration != FSource->Configuration)
    FSource = SourceOf(Model(), FSource->Path, aConfiguration);
}

// Unpacks the stored values: FPlace holds nine rotation values and then the translation at 9 to
// 11, while scale and the three unused values come from FRest, or from cPlainRest when nothing is
// held apart.
TSimTransform TSimSwComponent::Placement() const
{
  TSimTransform T;
  std::copy(FPlace.begin(), FPlace.begin() + 9, T.R.begin());
  T.T = {FPlace[9], FPlace[10], FPlace[11]};
  const std::array<double, 4>& Rest = FRest ? *FRest : cPlainRest;
  T.Scale = Rest[0];
  std::copy(Rest.begin() + 1, Rest.end(), T.Unused.begin());
  return T;
}

// The exact reverse of Placement(): what is set here is read back bit for bit.
void TSimSwComponent::SetPlacement(const TSimTransform& aPlacement)
{
  std::copy(aPlacement.R.begin(), aPlacement.R.end(), FPlace.begin());
  FPlace[9] = aPlacement.T.X;
  FPlace[10] = aPlacement.T.Y;
  FPlace[11] = aPlacement.T.Z;
  const std::array<double, 4> Rest{aPlacement.Scale, aPlacement.Unused[0], aPlacement.Unused[1],
                                   aPlacement.Unused[2]};
  // Compared as bytes because == takes -0.0 and 0.0 as equal. A rest of 1, -0.0, 0, 0 therefore
  // gets its own block and keeps its sign, while a plain one frees the block.
  if (std::memcmp(Rest.data(), cPlainRest.data(), sizeof Rest) == 0)
    FRest.reset();
  else if (FRest)
    *FRest = Rest;
  else
    FRest = std::make_unique<std::array<double, 4>>(Rest);
}

TSimSwAssembly::TSimSwAssembly(TSimSldWorks* aSession) : TSimSwModel(aSession, swDocASSEMBLY)
{
  // The root gets no base name, instance number or tree entry, and its source stays the one
  // without a document.
  RootComponent = std::make_shared<TSimSwComponent>();
  RootComponent->Assembly = this;
  RootComponent->Root = true;
}

// The list shares ownership of the components, so it stays usable while the tree is changed during
// a walk over it.
std::vector<std::shared_ptr<TSimSwComponent>> TSimSwModel::Components() const
{
  std::vector<std::shared_ptr<TSimSwComponent>> List;
  ForEachComponent([&](const std::shared_ptr<TSimSwComponent>& C) { List.push_back(C); });
  return List;
}

size_t TSimSwModel::ComponentCount() const
{
  size_t Count = 0;
  // Walks the components without building a list; the cost still grows with their number.
  ForEachComponent([&](const auto&) { ++Count; });
  return Count;
}

namespace
{

using TRuns = std::vector<std::pair<int, int>>;

/// The first run that starts above aInstance.
TRuns::iterator RunAfter(TRuns& aRuns, int aInstance)
{
  // Pairs compare by start, then by end. With INT_MAX as the end, a run that starts exactly at
  // aInstance sorts no higher and is passed over, so the run before the result is the only one
  // that can contain the number.
  return std::upper_bound(aRuns.begin(), aRuns.end(), std::make_pair(aInstance, INT_MAX));
}

} // namespace

// Numbers 1 to Dense are taken as a block, and those beyond a gap are kept as sorted, separate
// runs. With Dense 3 and a run 6 to 8, number 7 is taken because the run before the result ends at
// 8; 5 has no run before it and 9 lies past the end, so both are free.
bool TSimSwModel::TInstanceNumbers::Taken(int aInstance) const
{
  if (aInstance >= 1 && aInstance <= Dense())
    return true;
  TRuns* Kept = Runs();
  if (!Kept)
    return false;
  const auto After = RunAfter(*Kept, aInstance);
  return After != Kept->begin() && std::prev(After)->second >= aInstance;
}

// The number must be free, which TakeInstance and ClaimInstance make sure of. Neighbouring runs
// are merged at once, so that two runs never touch and Dense + 1 is free.
void TSimSwModel::TInstanceNumbers::Take(int aInstance)
{
  int32_t& Dense = *FDense;
  TRuns* Kept = Runs();
  if (aInstance == Dense + 1)
  {
    Dense = aInstance;
    // A run that now follows on joins.
    if (Kept && Kept->front().first == Dense + 1)
    {
      // With Dense 3 and a run 5 to 7, taking 4 closes the gap: Dense becomes 7 and the run goes.
      Dense = Kept->front().second;
      Kept->erase(Kept->begin());
      // An empty list must not stay in the table, since the test above reads front() of whatever
      // Runs() returns.
      if (Kept->empty())
        DropRuns();
    }
    return;
  }
  TRuns& List = Kept ? *Kept : MakeRuns();
  const auto After = RunAfter(List, aInstance);
  const bool JoinsBefore = After != List.begin() && std::prev(After)->second == aInstance - 1;
  const bool JoinsAfter = After != List.end() && After->first == aInstance + 1;
  // The number fills a gap of one: with runs 5 to 5 and 7 to 7, taking 6 leaves the single run 5
  // to 7.
  if (JoinsBefore && JoinsAfter)
  {
    std::prev(After)->second = After->second;
    List.erase(After);
  }
  else if (JoinsBefore)
    std::prev(After)->second = aInstance;
  else if (JoinsAfter)
    After->first = aInstance;
  else
    List.insert(After, {aInstance, aInstance});
}

// Frees one number and leaves the others taken; a number that isn't taken changes nothing.
// Releasing 2 out of 1 to 5 gives Dense 1 and a run 3 to 5, and taking 2 again joins them back to
// Dense 5.
void TSimSwModel::TInstanceNumbers::Release(int aInstance)
{
  int32_t& Dense = *FDense;
  if (aInstance >= 1 && aInstance <= Dense)
  {
    // The numbers above it become a run, below every other run.
    if (aInstance < Dense)
    {
      TRuns& List = MakeRuns();
      // Done before Dense is lowered, because the old value is the end of the new run.
      List.insert(List.begin(), {aInstance + 1, Dense});
    }
    Dense = aInstance - 1;
    return;
  }
  TRuns* Kept = Runs();
  if (!Kept)
    return;
  TRuns& List = *Kept;
  const auto After = RunAfter(List, aInstance);
  if (After == List.begin() || std::prev(After)->second < aInstance)
    return;
  const auto Run = std::prev(After);
  // A copy, because the split below shortens the run first and still needs its old end. Releasing
  // 7 from 6 to 9 leaves 6 to 6 and 8 to 9.
  const std::pair<int, int> Whole = *Run;
  if (Whole.first == Whole.second)
    List.erase(Run);
  else if (aInstance == Whole.first)
    Run->first = aInstance + 1;
  else if (aInstance == Whole.second)
    Run->second = aInstance - 1;
  else
  {
    Run->second = aInstance - 1;
    List.insert(After, {aInstance + 1, Whole.second});
  }
  if (List.empty())
    DropRuns();
}

// Null means that no number lies beyond a gap for this base name. The empty table is tested first,
// which spares the lookup when no name has runs.
TSimSwModel::TInstanceNumbers::TRuns* TSimSwModel::TInstanceNumbers::Runs() const
{
  if (FTable->FRuns.empty())
    return nullptr;
  const auto It = FTable->FRuns.find(FKeyAt);
  return It == FTable->FRuns.end() ? nullptr : &It->second;
}

TSimSwModel::TInstanceNumbers::TRuns& TSimSwModel::TInstanceNumbers::MakeRuns()
{
  // Adds an empty list when the name has none, so a caller must put a run in it.
  return FTable->FRuns[FKeyAt];
}

void TSimSwModel::TInstanceNumbers::DropRuns()
{
  FTable->FRuns.erase(FKeyAt);
}

int TSimSwModel::TakeInstance(const std::string& aBase)
{
  // 1 to Dense are taken and Dense + 1 is not: it is the lowest free number.
  TInstanceNumbers Used = ComponentInstances.Of(aBase);
  // A released number is used again before a higher one: with 1 to 5 taken and 2 released, the
  // next two calls give 2 and 6.
  const int N = Used.Dense() + 1;
  Used.Take(N);
  return N;
}

void TSimSwModel::ReleaseInstance(const std::string& aBase, int aInstance)
{
  // A name without recorded numbers is passed over.
  if (auto Used = ComponentInstances.Find(aBase))
    Used->Release(aInstance);
}

// Takes one particular number, or returns false and changes nothing when it is in use. Claiming 7
// while 1 to 3 are taken leaves a gap, and TakeInstance still gives 4 next.
bool TSimSwModel::ClaimInstance(const std::string& aBase, int aInstance)
{
  TInstanceNumbers Used = ComponentInstances.Of(aBase);
  if (Used.Taken(aInstance))
    return false;
  Used.Take(aInstance);
  return true;
}

namespace
{

/// A bare file name resolved among the loaded documents, then in the working folder.
std::string ResolveComponentFile(TSimSldWorks& aSession, const std::string& aFileName)
{
  if (!HasNoFolder(aFileName))
    return aFileName;
  if (std::string Loaded = aSession.LoadedFileNamed(aFileName); !Loaded.empty())
    return Loaded;
  // The file isn't looked for here; whether it can be opened shows only when the session is asked
  // for the model.
  if (!aSession.WorkingFolder.empty())
    return IncludeTrailingPathDelimiter(aSession.WorkingFolder) + aFileName;
  return aFileName;
}

} // namespace

std::shared_ptr<TSimSwComponent> TSimSwModel::InsertComponent(const std::string& aFileName,
                                                              const std::string& aConfiguration,
                                                              const TSimTransform& aTransform)
{
  const std::string File = ResolveComponentFile(*Session, aFileName);
  std::shared_ptr<TSimSwModel> Placed = Session->ModelForComponent(File);
  // A document can't be placed directly in itself. This is tested before a number is taken, so a
  // refused file uses none up.
  if (!Placed || Placed.get() == this)
    return nullptr;
  // The document's own path wins over the one asked for; a document without a path is placed under
  // the resolved file name.
  return PlaceModel(Placed, Placed->Path.empty() ? File : Placed->Path, aConfiguration, aTransform);
}

std::shared_ptr<TSimSwComponent> TSimSwModel::PlaceModel(const std::shared_ptr<TSimSwModel>& aModel,
                                                         const std::string& aFileName,
                                                         const std::string& aConfiguration,
                                                         const TSimTransform& aTransform)
{
  const std::shared_ptr<TSimSwModel>& Placed = aModel;
  auto C = std::make_shared<TSimSwComponent>();
  C->Assembly = this;
  // The base name is the file name without folder and extension: Bolt.sldprt gives Bolt, and its
  // first component gets number 1.
  C->Base = ChangeFileExt(ExtractFileName(aFileName), "");
  C->Instance = TakeInstance(C->Base);
  C->SetSource(Placed, aFileName, aConfiguration.empty() ? "Default" : aConfiguration);
  C->SetPlacement(aTransform);
  auto Entry = MakeFeature(sfkReference, "", "Reference");
  // The entry holds the component before it joins the tree, so a walk over the tree doesn't meet a
  // reference entry without one.
  Entry->Hold(C);
  C->Feature = Entry;
  AddFeature(Entry);
  return C;
}

std::shared_ptr<IComponent2> TSimSwAssembly::AddComponent4(const std::string& aFileName,
                                                           const std::string& aConfiguration,
                                                           double aX, double aY, double aZ)
{
  if (Session->Enter("IAssemblyDoc.AddComponent4", aFileName) != sfNone)
    return nullptr;
  TSimTransform T;
  // Only the translation is given; the rest stays as in a default transform.
  T.T = {aX, aY, aZ};
  return InsertComponent(aFileName, aConfiguration, T);
}

std::vector<std::shared_ptr<IComponent2>>
TSimSwAssembly::AddComponents3(const TSwStrings& aFileNames, const TSwDoubles& aTransforms,
                               const TSwStrings&)
{
  if (Session->Enter("IAssemblyDoc.AddComponents3", std::to_string(aFileNames.size())) != sfNone)
    return {};
  // Checked before the first file is placed, so a list of the wrong length throws with the
  // assembly unchanged.
  if (aTransforms.size() != aFileNames.size() * swTransformArraySize)
    throw ESwError("AddComponents3: " + std::to_string(aTransforms.size()) +
                   " transform values for " + std::to_string(aFileNames.size()) + " files");
  std::vector<std::shared_ptr<IComponent2>> Placed;
  for (size_t I = 0; I < aFileNames.size(); ++I)
  {
    const auto First = aTransforms.begin() + static_cast<std::ptrdiff_t>(I * swTransformArraySize);
    const TSimTransform T =
        TSimTransform::FromArray(TSwDoubles(First, First + swTransformArraySize));
    // A file that can't be placed leaves a null at its position, which keeps the results in step
    // with aFileNames. The empty configuration becomes Default in PlaceModel.
    Placed.push_back(InsertComponent(aFileNames[I], "", T));
  }
  return Placed;
}

void TSimSwAssembly::FixComponent()
{
  if (Session->Enter("IAssemblyDoc.FixComponent") != sfNone)
    return;
  // Selected objects that aren't components are skipped.
  for (const auto& S : Selection)
    if (auto C = std::dynamic_pointer_cast<TSimSwComponent>(S.Object))
    {
      C->Fixed = true;
      Modified();
    }
}

void TSimSwAssembly::UnfixComponent()
{
  if (Session->Enter("IAssemblyDoc.UnfixComponent") != sfNone)
    return;
  for (const auto& S : Selection)
    if (auto C = std::dynamic_pointer_cast<TSimSwComponent>(S.Object))
    {
      C->Fixed = false;
      Modified();
    }
}

// Applies to the selected components and returns true when there was at least one. The solving and
// features arguments only reach the reported call.
bool TSimSwAssembly::CompConfigProperties4(int aSuppression, int aSolving, bool aVisible,
                                           bool aFeaturesSuppressed,
                                           const std::string& aConfiguration, bool)
{
  if (Session->Enter("IAssemblyDoc.CompConfigProperties4",
                     std::to_string(aSuppression) + " " + std::to_string(aSolving) +
                         (aVisible ? " true" : " false") +
                         (aFeaturesSuppressed ? " true" : " false") + " " + aConfiguration) !=
      sfNone)
    return false;
  bool Any = false;
  for (const auto& S : Selection)
    if (auto C = std::dynamic_pointer_cast<TSimSwComponent>(S.Object))
    {
      if (!aConfiguration.empty())
        C->SetConfiguration(aConfiguration);
      // Any state other than swComponentSuppressed clears the flag; the finer states aren't kept.
      C->Suppressed = aSuppression == swComponentSuppressed;
      C->Hidden = !aVisible;
      Any = true;
      Modified();
    }
  return Any;
}

void TSimSwAssembly::SetInsertionDone(bool aDone)
{
  Session->Enter("IAssemblyDoc.SetInsertionDone", aDone ? "true" : "false");
}

bool TSimSwAssembly::GetSuspendUpdate()
{
  return Session->CallLog.ReadSwitch("IAssemblyDoc.GetSuspendUpdate", UpdateSuspended);
}

void TSimSwAssembly::SetSuspendUpdate(bool aSuspend)
{
  Session->CallLog.WriteSwitch("IAssemblyDoc.SetSuspendUpdate", UpdateSuspended, aSuspend);
}

// ---- Components ---------------------------------------------------------------------------------

std::string TSimSwComponent::Name2()
{
  Calls()->Enter("IComponent2.Name2");
  return Root ? "" : FullName();
}

void TSimSwComponent::SetName2(const std::string& aName)
{
  if (Calls()->Enter("IComponent2.SetName2", aName) != sfNone || Root || aName.empty())
    return;
  // The program refuses renames while it updates component names itself.
  if (Calls()->Toggles.count(swExtRefUpdateCompNames) && Calls()->Toggles[swExtRefUpdateCompNames])
    return;
  // The old number is released before the new one is taken. Renaming Bolt number 3 to Bolt, with 1
  // to 3 in use, therefore gives 3 again; the other order would give 4.
  Assembly->ReleaseInstance(Base, Instance);
  Base = aName;
  Instance = Assembly->TakeInstance(aName);
  Assembly->Modified();
}

std::string TSimSwComponent::GetPathName()
{
  Calls()->Enter("IComponent2.GetPathName");
  return Root ? Assembly->Path : Path();
}

std::string TSimSwComponent::ReferencedConfiguration()
{
  Calls()->Enter("IComponent2.ReferencedConfiguration");
  return Configuration();
}

void TSimSwComponent::SetReferencedConfiguration(const std::string& aConfiguration)
{
  if (Calls()->Enter("IComponent2.SetReferencedConfiguration", aConfiguration) != sfNone || Root)
    return;
  SetConfiguration(aConfiguration);
  Assembly->Modified();
}

std::shared_ptr<IMathTransform> TSimSwComponent::Transform2()
{
  if (Calls()->Enter("IComponent2.Transform2") != sfNone)
    return nullptr;
  return std::make_shared<TSimSwMathTransform>(Root ? TSimTransform{} : Placement(), Calls());
}

bool TSimSwComponent::SetTransform2(const std::shared_ptr<IMathTransform>& aTransform)
{
  if (Calls()->Enter("IComponent2.SetTransform2") != sfNone || Root || !aTransform)
    return false;
  // A transform of this program hands over its value directly; any other implementation is read
  // through its array.
  const auto* Own = dynamic_cast<TSimSwMathTransform*>(aTransform.get());
  SetPlacement(Own ? Own->Value : TSimTransform::FromArray(aTransform->ArrayData()));
  Assembly->Modified();
  return true;
}

std::shared_ptr<IModelDoc2> TSimSwComponent::GetModelDoc()
{
  if (Calls()->Enter("IComponent2.GetModelDoc") != sfNone)
    return nullptr;
  if (Root)
    return Assembly->shared_from_this();
  // Reads a part let go first, so the mark goes on the document that the caller receives.
  auto M = Model();
  if (M)
    M->HandedOut = true;
  return M;
}

std::vector<std::shared_ptr<IComponent2>> TSimSwComponent::GetChildren()
{
  if (Calls()->Enter("IComponent2.GetChildren") != sfNone)
    return {};
  // Children belong to the placed document, not to this component: two components of one
  // subassembly return the same child objects. Placed keeps the document alive while the raw
  // Holder is in use.
  const auto Placed = Root ? nullptr : Model();
  const TSimSwModel* Holder = Root ? Assembly.get() : Placed.get();
  if (!Holder)
    return {};
  const auto List = Holder->Components();
  return {List.begin(), List.end()};
}

int TSimSwComponent::IGetChildrenCount()
{
  Calls()->Enter("IComponent2.IGetChildrenCount");
  const auto Placed = Root ? nullptr : Model();
  const TSimSwModel* Holder = Root ? Assembly.get() : Placed.get();
  return Holder ? static_cast<int>(Holder->ComponentCount()) : 0;
}

TSwDoubles TSimSwComponent::GetBox(bool, bool)
{
  if (Calls()->Enter("IComponent2.GetBox") != sfNone)
    return {};
  if (Root)
    return Assembly->ModelBox().ToArray();
  const auto Placed = Model();
  if (!Placed)
    return {};
  // The document's box is in its own space; the placement brings it into that of the assembly.
  return Placed->ModelBox().Transformed(Placement()).ToArray();
}

bool TSimSwComponent::Select4(bool aAppend, int aMark)
{
  // A component that the assembly no longer owns can't enter the selection.
  if (Calls()->Enter("IComponent2.Select4", FullName()) != sfNone || Root || !Assembly->Owns(this))
    return false;
  Assembly->Select(shared_from_this(), aAppend, aMark);
  return true;
}

bool TSimSwComponent::DeSelect()
{
  if (Calls()->Enter("IComponent2.DeSelect") != sfNone || !Assembly->IsSelected(this))
    return false;
  Assembly->Unselect(this);
  return true;
}

bool TSimSwComponent::IsFixed()
{
  Calls()->Enter("IComponent2.IsFixed");
  return Fixed;
}

bool TSimSwComponent::IsHidden(bool aConsiderSuppressed)
{
  Calls()->Enter("IComponent2.IsHidden", aConsiderSuppressed ? "true" : "false");
  // A component that is suppressed but not hidden counts as hidden only when aConsiderSuppressed
  // is set.
  return !Root && (Hidden || (aConsiderSuppressed && Suppressed));
}

bool TSimSwComponent::IsSuppressed()
{
  Calls()->Enter("IComponent2.IsSuppressed");
  return !Root && Suppressed;
}

int TSimSwComponent::SetSuppression2(int aState)
{
  // This and the range test come before Enter, so a call refused here isn't reported to the
  // session.
  if (Root || !Assembly || !Assembly->Owns(this))
    return swSuppressionBadComponent;
  if (aState < swComponentSuppressed || aState > swComponentResolved)
    return swSuppressionBadState;
  if (Calls()->Enter("IComponent2.SetSuppression2", FullName() + " " + std::to_string(aState)) !=
      sfNone)
    return swSuppressionChangeFailed;
  Suppressed = aState == swComponentSuppressed;
  Assembly->Changed();
  return swSuppressionChanged;
}

int TSimSwComponent::ReplaceReferencedFile(const std::string& aFileName)
{
  if (Calls()->Enter("IComponent2.ReplaceReferencedFile", aFileName) != sfNone || Root)
    return -1;
  const std::string File = ResolveComponentFile(*Calls(), aFileName);
  std::shared_ptr<TSimSwModel> Placed = Calls()->ModelForComponent(File);
  if (!Placed || Placed.get() == Assembly)
    return -1;
  // Only document and path change; the configuration, base name and instance number stay, so the
  // component keeps its name even if the file is called otherwise.
  SetModel(Placed, Placed->Path);
  Assembly->Modified();
  // Must follow SetModel, because until then this component still holds the old document.
  Calls()->DropUnreferenced();
  return 0;
}

std::shared_ptr<IAttribute>
TSimSwComponent::FindAttribute(const std::shared_ptr<IAttributeDef>& aDef, int aIndex)
{
  if (Calls()->Enter("IEntity.FindAttribute", FullName()) != sfNone)
    return nullptr;
  return NthAttribute(Attributes.Items(), aDef, aIndex);
}
