// Documents of the substitute CAD program: the feature tree and its name index, selection,
// configurations, custom properties, summary, views, rebuild and saving.
#include "platform/cad/sim/SimSwModel.h"

#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwFile.h"
#include "platform/cad/sim/SimSwStep.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

std::string SimSwKey(const std::string& aName)
{
  return UpperCase(aName);
}

namespace
{

/// The default material values of a new document: grey, ambient, diffuse, specular, shininess,
/// no transparency, no emission.
const TSwDoubles cDefaultMaterial = {
    0.792156862745098, 0.819607843137255, 0.933333333333333, 1, 1, 0.5, 0.3125, 0, 0};

} // namespace

TSimSwModel::TSimSwModel(TSimSldWorks* aSession, int aType)
    : Session(aSession), DocType(aType), MaterialValues(cDefaultMaterial)
{
  auto Default = std::make_shared<TSimSwConfiguration>();
  Default->Model = this;
  Default->ConfigName = "Default";
  Configurations.push_back(Default);
}

TSimSwModel::~TSimSwModel()
{
  FLink.FLink->Model = nullptr;
}

TSimSwModelRef::TSimSwModelRef(TSimSwModel* aModel)
{
  if (aModel)
    *this = aModel->FLink;
}

TSimSwModelRef TSimSwModelRef::NewLink(TSimSwModel* aModel)
{
  TSimSwModelRef Ref;
  Ref.FLink = new TLink{aModel, 1};
  return Ref;
}

TSimSwModelRef::TSimSwModelRef(const TSimSwModelRef& aOther) : FLink(aOther.FLink)
{
  if (FLink)
    FLink->Count.fetch_add(1, std::memory_order_relaxed);
}

TSimSwModelRef::TSimSwModelRef(TSimSwModelRef&& aOther) noexcept
    : FLink(std::exchange(aOther.FLink, nullptr))
{
}

TSimSwModelRef& TSimSwModelRef::operator=(const TSimSwModelRef& aOther)
{
  TSimSwModelRef Copy(aOther);
  std::swap(FLink, Copy.FLink);
  return *this;
}

TSimSwModelRef& TSimSwModelRef::operator=(TSimSwModelRef&& aOther) noexcept
{
  std::swap(FLink, aOther.FLink);
  return *this;
}

TSimSwModelRef::~TSimSwModelRef()
{
  Release();
}

void TSimSwModelRef::Release()
{
  if (FLink && FLink->Count.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete FLink;
  FLink = nullptr;
}

TSimSwModel* TSimSwModelRef::operator->() const
{
  TSimSwModel* Model = get();
  if (!Model)
    throw ESwError("The object invoked has disconnected from its clients");
  return Model;
}

std::string TSimSwModel::FileTitle() const
{
  return Path.empty() ? Title : ExtractFileName(Path);
}

// ---- Name index ---------------------------------------------------------------------------------

namespace
{

char AsciiUpper(char aChar)
{
  return aChar >= 'a' && aChar <= 'z' ? static_cast<char>(aChar - 'a' + 'A') : aChar;
}

bool SameNameIgnoringCase(std::string_view aA, std::string_view aB)
{
  if (aA.size() != aB.size())
    return false;
  for (size_t I = 0; I < aA.size(); ++I)
    if (AsciiUpper(aA[I]) != AsciiUpper(aB[I]))
      return false;
  return true;
}

} // namespace

uint32_t TSimSwNameIndex::Hash(std::string_view aName)
{
  // FNV-1a over the upper-cased bytes.
  uint32_t H = 2166136261u;
  for (const char C : aName)
  {
    H ^= static_cast<unsigned char>(AsciiUpper(C));
    H *= 16777619u;
  }
  return H;
}

size_t TSimSwNameIndex::HomeSlot(uint32_t aHash, int aBits)
{
  // Fibonacci hashing: the top bits of the product spread names that differ in few bytes.
  return static_cast<size_t>((static_cast<uint64_t>(aHash) * 0x9E3779B97F4A7C15ull) >>
                             (64 - aBits));
}

TSimSwFeature* TSimSwNameIndex::Find(std::string_view aName) const
{
  if (FSlots.empty())
    return nullptr;
  const uint32_t H = Hash(aName);
  const size_t Mask = FSlots.size() - 1;
  for (size_t I = Slot(H); FSlots[I]; I = (I + 1) & Mask)
    if (FSlots[I]->NameHash == H && SameNameIgnoringCase(FSlots[I]->FeatureName, aName))
      return FSlots[I];
  return nullptr;
}

void TSimSwNameIndex::Grow()
{
  std::vector<TSimSwFeature*> Old(FSlots.empty() ? 16 : FSlots.size() * 2, nullptr);
  Old.swap(FSlots);
  FBits = std::countr_zero(FSlots.size());
  const size_t Mask = FSlots.size() - 1;
  for (TSimSwFeature* F : Old)
    if (F)
    {
      size_t I = Slot(F->NameHash);
      while (FSlots[I])
        I = (I + 1) & Mask;
      FSlots[I] = F;
    }
}

void TSimSwNameIndex::Insert(TSimSwFeature* aFeature)
{
  // Its entry under the name it had (renamed, or indexed again) goes first.
  Erase(aFeature);
  aFeature->NameHash = Hash(aFeature->FeatureName);
  if ((FCount + 1) * 4 > FSlots.size() * 3)
    Grow();
  const size_t Mask = FSlots.size() - 1;
  size_t I = Slot(aFeature->NameHash);
  for (; FSlots[I]; I = (I + 1) & Mask)
    if (FSlots[I]->NameHash == aFeature->NameHash &&
        SameNameIgnoringCase(FSlots[I]->FeatureName, aFeature->FeatureName))
    {
      FSlots[I] = aFeature;
      return;
    }
  FSlots[I] = aFeature;
  ++FCount;
}

void TSimSwNameIndex::Erase(const TSimSwFeature* aFeature)
{
  if (FSlots.empty())
    return;
  const size_t Mask = FSlots.size() - 1;
  size_t I = Slot(aFeature->NameHash);
  while (FSlots[I] && FSlots[I] != aFeature)
    I = (I + 1) & Mask;
  if (!FSlots[I])
    return;
  // The entries after it that would no longer be reached move back into the gap.
  for (size_t J = (I + 1) & Mask; FSlots[J]; J = (J + 1) & Mask)
  {
    const size_t Home = Slot(FSlots[J]->NameHash);
    const bool Reached = I <= J ? (Home > I && Home <= J) : (Home > I || Home <= J);
    if (!Reached)
    {
      FSlots[I] = FSlots[J];
      I = J;
    }
  }
  FSlots[I] = nullptr;
  --FCount;
}

std::string_view TSimSwModel::TInstanceTable::Key(uint32_t aKeyAt) const
{
  // The length in one byte, or 255 and then four bytes.
  const auto* At = reinterpret_cast<const unsigned char*>(FKeys.data()) + aKeyAt;
  size_t Length = *At++;
  if (Length == 255)
  {
    Length = 0;
    for (int I = 0; I < 4; ++I)
      Length |= static_cast<size_t>(*At++) << (8 * I);
  }
  return {reinterpret_cast<const char*>(At), Length};
}

TSimSwModel::TInstanceTable::TEntry& TSimSwModel::TInstanceTable::Probe(std::string_view aBase)
{
  const uint32_t H = TSimSwNameIndex::Hash(aBase);
  const size_t Mask = FSlots.size() - 1;
  size_t I = TSimSwNameIndex::HomeSlot(H, FBits);
  for (; FSlots[I].KeyAt != cEmpty; I = (I + 1) & Mask)
    if (SameNameIgnoringCase(Key(FSlots[I].KeyAt), aBase))
      break;
  return FSlots[I];
}

void TSimSwModel::TInstanceTable::Grow()
{
  std::vector<TEntry> Old(FSlots.empty() ? 16 : FSlots.size() * 2);
  Old.swap(FSlots);
  FBits = std::countr_zero(FSlots.size());
  for (const TEntry& E : Old)
    if (E.KeyAt != cEmpty)
      Probe(Key(E.KeyAt)) = E;
}

std::optional<TSimSwModel::TInstanceNumbers>
TSimSwModel::TInstanceTable::Find(std::string_view aBase)
{
  if (FSlots.empty())
    return std::nullopt;
  TEntry& E = Probe(aBase);
  if (E.KeyAt == cEmpty)
    return std::nullopt;
  return TInstanceNumbers(E.Dense, E.KeyAt, *this);
}

TSimSwModel::TInstanceNumbers TSimSwModel::TInstanceTable::Of(std::string_view aBase)
{
  if (const auto Known = Find(aBase))
    return *Known;
  if ((FCount + 1) * 4 > FSlots.size() * 3)
    Grow();
  TEntry& E = Probe(aBase);
  E.KeyAt = static_cast<uint32_t>(FKeys.size());
  if (aBase.size() < 255)
    FKeys.push_back(static_cast<char>(aBase.size()));
  else
  {
    FKeys.push_back(static_cast<char>(255));
    for (int I = 0; I < 4; ++I)
      FKeys.push_back(static_cast<char>((aBase.size() >> (8 * I)) & 0xFF));
  }
  for (const char C : aBase)
    FKeys.push_back(AsciiUpper(C));
  ++FCount;
  return TInstanceNumbers(E.Dense, E.KeyAt, *this);
}

// ---- Tree ---------------------------------------------------------------------------------------

void TSimSwModel::AddFeature(const std::shared_ptr<TSimSwFeature>& aFeature, TSimSwFeature* aParent,
                             size_t aAt)
{
  aFeature->Model = this;
  aFeature->SetParent(aParent);
  std::vector<std::shared_ptr<TSimSwFeature>>& List = aParent ? aParent->EditSubs() : Top;
  // Grown by half rather than doubled: a large assembly's top level is a vector of 10^4 entries.
  if (List.size() == List.capacity())
    List.reserve(List.size() + List.size() / 2 + 4);
  if (aAt > List.size())
    aAt = List.size();
  List.insert(List.begin() + static_cast<std::ptrdiff_t>(aAt), aFeature);
  for (size_t I = aAt; I < List.size(); ++I)
    List[I]->Index = static_cast<uint32_t>(I);
  if (aFeature->Kind != sfkReference)
    NameIndex.Insert(aFeature.get());
  for (const auto& Sub : aFeature->Subs())
  {
    Sub->SetParent(aFeature.get());
    Sub->Model = this;
    NameIndex.Insert(Sub.get());
  }
  ChangedFrom(TopIndexOf(*aFeature));
}

void TSimSwModel::Detach(TSimSwFeature* aFeature)
{
  std::vector<std::shared_ptr<TSimSwFeature>>& List =
      aFeature->Parent() ? aFeature->Parent()->EditSubs() : Top;
  if (aFeature->Index >= List.size() || List[aFeature->Index].get() != aFeature)
    return;
  const size_t At = TopIndexOf(*aFeature);
  List.erase(List.begin() + static_cast<std::ptrdiff_t>(aFeature->Index));
  for (size_t I = aFeature->Index; I < List.size(); ++I)
    List[I]->Index = static_cast<uint32_t>(I);
  aFeature->SetParent(nullptr);
  ChangedFrom(At);
}

void TSimSwModel::Remove(TSimSwFeature* aFeature)
{
  std::shared_ptr<TSimSwFeature> Keep = aFeature->shared_from_this();
  for (const auto& Sub : std::vector<std::shared_ptr<TSimSwFeature>>(aFeature->Subs()))
    Remove(Sub.get());
  NameIndex.Erase(aFeature);
  Unselect(aFeature);
  if (aFeature->Attribute())
  {
    // An instance leaves its owner's list with its tree entry.
    if (auto Owner = aFeature->Attribute()->Owner.lock())
    {
      if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(Owner))
        std::erase(F->EditAttributes(), aFeature->Attribute());
      else if (auto C = std::dynamic_pointer_cast<TSimSwComponent>(Owner))
        C->Attributes.Drop(aFeature->Attribute().get());
    }
  }
  if (aFeature->Component())
    ReleaseInstance(aFeature->Component()->Base, aFeature->Component()->Instance);
  if (aFeature->Component())
  {
    // A copy: each removal drops an instance from the component's list.
    const auto Items = aFeature->Component()->Attributes.Items();
    for (const auto& A : std::vector<std::shared_ptr<TSimSwAttribute>>(Items.begin(), Items.end()))
      if (A->Feature)
        Remove(A->Feature);
  }
  for (const auto& A : std::vector<std::shared_ptr<TSimSwAttribute>>(aFeature->Attributes()))
    if (A->Feature)
      Remove(A->Feature);
  Detach(aFeature);
  if (Active && Active->Feature.lock().get() == aFeature)
    Active.reset();
}

std::string TSimSwModel::NextName(const std::string& aPrefix)
{
  int& Counter = NameCounters[aPrefix];
  Touched();
  std::string Name;
  do
    Name = aPrefix + std::to_string(++Counter);
  while (NameIndex.Find(Name));
  return Name;
}

TSimSwFeature* TSimSwModel::FindFeature(const std::string& aName) const
{
  return NameIndex.Find(aName);
}

std::shared_ptr<TSimSwFeature> TSimSwModel::MakeFeature(TSimSwFeatureKind aKind,
                                                        const std::string& aName,
                                                        std::string_view aTypeName)
{
  auto F = std::make_shared<TSimSwFeature>();
  F->Model = this;
  F->Kind = aKind;
  F->FeatureName = aName;
  F->SetTypeName(aTypeName);
  return F;
}

void TSimSwModel::Changed()
{
  ChangedFrom(0);
}

void TSimSwModel::ChangedFrom(size_t aTopIndex)
{
  Modified();
  FGeometryValid = false;
  FKeptBox.reset();
  FGeometryKept = std::min(FGeometryKept, aTopIndex);
}

size_t TSimSwModel::TopIndexOf(const TSimSwFeature& aFeature) const
{
  const TSimSwFeature* F = &aFeature;
  while (F->Parent())
    F = F->Parent();
  return F->Index < Top.size() && Top[F->Index].get() == F ? F->Index : 0;
}

void TSimSwModel::AddDefaultPlanes()
{
  const std::pair<const char*, TSimFrame> Planes[] = {
      {"Front Plane", FrontFrame()}, {"Top Plane", TopFrame()}, {"Right Plane", RightFrame()}};
  for (const auto& [Name, Frame] : Planes)
  {
    auto F = MakeFeature(sfkPlane, Name, "RefPlane");
    F->Hold(std::make_shared<TSimSwRefPlane>());
    F->Plane()->Feature = F;
    F->Plane()->Frame = Frame;
    AddFeature(F);
  }
}

bool TSimSwModel::Owns(const ISwDispatch* aEntity) const
{
  if (const auto* F = dynamic_cast<const TSimSwFeature*>(aEntity))
    return F->Model == this && (F->Parent() || (F->Index < Top.size() && Top[F->Index].get() == F));
  if (const auto* C = dynamic_cast<const TSimSwComponent*>(aEntity))
  {
    if (C->Assembly != this || C->Root)
      return false;
    const auto Feature = C->Feature.lock();
    return Feature && Feature->Index < Top.size() && Top[Feature->Index] == Feature;
  }
  return false;
}

// ---- IModelDoc2 ---------------------------------------------------------------------------------

int TSimSwModel::GetType()
{
  Session->Enter("IModelDoc2.GetType");
  return DocType;
}

std::string TSimSwModel::GetPathName()
{
  Session->Enter("IModelDoc2.GetPathName");
  return Path;
}

std::string TSimSwModel::GetTitle()
{
  Session->Enter("IModelDoc2.GetTitle");
  return FileTitle();
}

bool TSimSwModel::SetTitle2(const std::string& aTitle)
{
  if (Session->Enter("IModelDoc2.SetTitle2", aTitle) != sfNone || !Path.empty() || aTitle.empty())
    return false;
  Title = aTitle;
  return true;
}

std::shared_ptr<IFeature> TSimSwModel::FirstFeature()
{
  if (Session->Enter("IModelDoc2.FirstFeature") != sfNone || Top.empty())
    return nullptr;
  return Top.front();
}

int TSimSwModel::GetFeatureCount()
{
  Session->Enter("IModelDoc2.GetFeatureCount");
  return static_cast<int>(Top.size());
}

std::shared_ptr<IFeatureManager> TSimSwModel::FeatureManager()
{
  if (Session->Enter("IModelDoc2.FeatureManager") != sfNone)
    return nullptr;
  return std::static_pointer_cast<IFeatureManager>(shared_from_this());
}

std::shared_ptr<ISketchManager> TSimSwModel::SketchManager()
{
  if (Session->Enter("IModelDoc2.SketchManager") != sfNone)
    return nullptr;
  return std::static_pointer_cast<ISketchManager>(shared_from_this());
}

std::shared_ptr<ISelectionMgr> TSimSwModel::SelectionManager()
{
  if (Session->Enter("IModelDoc2.SelectionManager") != sfNone)
    return nullptr;
  return std::static_pointer_cast<ISelectionMgr>(shared_from_this());
}

std::shared_ptr<IModelDocExtension> TSimSwModel::Extension()
{
  if (Session->Enter("IModelDoc2.Extension") != sfNone)
    return nullptr;
  return std::static_pointer_cast<IModelDocExtension>(shared_from_this());
}

void TSimSwModel::ClearSelection2(bool)
{
  Session->Enter("IModelDoc2.ClearSelection2");
  ClearSelectionList();
}

std::shared_ptr<ISketch> TSimSwModel::GetActiveSketch2()
{
  if (Session->Enter("IModelDoc2.GetActiveSketch2") != sfNone)
    return nullptr;
  return Active;
}

void TSimSwModel::BlankRefGeom()
{
  Session->Enter("IModelDoc2.BlankRefGeom");
  for (const TSelected& S : Selection)
    if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object); F && F->Plane())
    {
      F->Plane()->Hidden = true;
      Modified();
    }
}

void TSimSwModel::ShowNamedView2(const std::string& aViewName, int aViewId)
{
  Session->Enter("IModelDoc2.ShowNamedView2", aViewName + " " + std::to_string(aViewId));
  NamedViews.push_back(aViewName);
  Touched();
}

void TSimSwModel::ViewZoomtofit2()
{
  Session->Enter("IModelDoc2.ViewZoomtofit2");
  ++ZoomToFitCount;
  Touched();
}

bool TSimSwModel::GetUserPreferenceToggle(int aPreference)
{
  Session->Enter("IModelDoc2.GetUserPreferenceToggle", std::to_string(aPreference));
  const auto It = Toggles.find(aPreference);
  return It != Toggles.end() && It->second;
}

bool TSimSwModel::SetUserPreferenceToggle(int aPreference, bool aValue)
{
  if (Session->Enter("IModelDoc2.SetUserPreferenceToggle",
                     std::to_string(aPreference) + (aValue ? " true" : " false")) != sfNone)
    return false;
  Toggles[aPreference] = aValue;
  Modified();
  return true;
}

bool TSimSwModel::ForceRebuild3(bool aTopOnly)
{
  if (Session->Enter("IModelDoc2.ForceRebuild3", aTopOnly ? "true" : "false") != sfNone)
    return false;
  if (NeedsRebuild)
    Touched();
  NeedsRebuild = false;
  FGeometryValid = false;
  FKeptBox.reset();
  FGeometryKept = 0; // a rebuild makes every feature's geometry anew
  return true;
}

bool TSimSwModel::EditRebuild3()
{
  if (Session->Enter("IModelDoc2.EditRebuild3") != sfNone)
    return false;
  if (NeedsRebuild)
    Touched();
  NeedsRebuild = false;
  FGeometryValid = false;
  FKeptBox.reset();
  FGeometryKept = 0; // a rebuild makes every feature's geometry anew
  return true;
}

void TSimSwModel::Rebuild(int aOptions)
{
  if (Session->Enter("IModelDoc2.Rebuild", std::to_string(aOptions)) != sfNone)
    return;
  if (NeedsRebuild)
    Touched();
  NeedsRebuild = false;
  FGeometryValid = false;
  FKeptBox.reset();
  FGeometryKept = 0; // a rebuild makes every feature's geometry anew
}

namespace
{

/// The parts an assembly places that were imported and have no file yet are saved beside the
/// assembly's file as "<product>.sldprt" first, and the components take those files.
bool SaveImportedParts(TSimSwModel& aAssembly, const std::string& aAssemblyFile)
{
  if (aAssembly.DocType != swDocASSEMBLY)
    return true;
  const std::string Folder = ExtractFilePath(aAssemblyFile);
  bool Saved = true;
  aAssembly.ForEachComponent(
      [&](const std::shared_ptr<TSimSwComponent>& C)
      {
        // A part let go has its file.
        if (!Saved || C->ModelLetGo())
          return;
        const auto M = C->Model();
        if (!M || M->DocType != swDocPART || !M->Path.empty())
          return;
        bool Imported = false;
        for (const auto& F : M->Top)
          Imported = Imported || F->Kind == sfkImported;
        if (!Imported)
          return;
        const std::string File = Folder + M->FileTitle() + ".sldprt";
        std::string Error;
        if (!WriteSwDocumentFile(*M, File, Error))
        {
          Saved = false;
          return;
        }
        M->Path = File;
        M->Session->FileChanged(*M);
        M->Title.clear();
        M->Dirty = false;
        if (M->Session->OnSaved)
          M->Session->OnSaved(File);
      });
  if (!Saved)
    return false;
  aAssembly.ForEachComponent(
      [](const std::shared_ptr<TSimSwComponent>& C)
      {
        if (C->ModelLetGo())
          return;
        if (const auto M = C->Model(); M && !M->Path.empty())
          C->SetModel(M, M->Path);
      });
  return true;
}

} // namespace

bool TSimSwModel::Save3(int aOptions, int& aErrors, int& aWarnings)
{
  aErrors = 0;
  aWarnings = 0;
  Session->ErrorDescription.clear();
  const TSimSwFaultKind Fault =
      Session->Enter("IModelDoc2.Save3", FileTitle() + " " + std::to_string(aOptions));
  if (Fault != sfNone)
  {
    aErrors = Fault == sfCode ? Session->CallLog.FaultCode() : swGenericSaveError;
    return false;
  }
  if (Path.empty())
  {
    aErrors = swFileNameEmpty;
    return false;
  }
  std::string Error;
  if (!SaveImportedParts(*this, Path) || !WriteSwDocumentFile(*this, Path, Error))
  {
    aErrors = swGenericSaveError;
    Session->SaveFailed(Path, Error);
    return false;
  }
  Dirty = false;
  if (Session->OnSaved)
    Session->OnSaved(Path);
  return true;
}

bool TSimSwModel::SaveAs4(const std::string& aNewName, int aSaveAsVersion, int aOptions,
                          int& aErrors, int& aWarnings)
{
  aErrors = 0;
  aWarnings = 0;
  Session->ErrorDescription.clear();
  const TSimSwFaultKind Fault =
      Session->Enter("IModelDoc2.SaveAs4", aNewName + " " + std::to_string(aSaveAsVersion) + " " +
                                               std::to_string(aOptions));
  if (Fault != sfNone)
  {
    aErrors = Fault == sfCode ? Session->CallLog.FaultCode() : swGenericSaveError;
    return false;
  }
  if (aNewName.empty())
  {
    aErrors = swFileNameEmpty;
    return false;
  }
  if (const TSimSwExportFormat Format = SimSwExportFormat(aNewName); Format != sxfNone)
  {
    // An export: the document keeps its own file, title and modified flag.
    const std::string Folder = ExtractFileDir(aNewName);
    std::string Error;
    if (!Folder.empty() && !DirectoryExists(Folder))
      Error = "Cannot write " + aNewName + ": no folder " + Folder;
    if (!Error.empty() || !SimSwExport(*this, aNewName, Format, aWarnings, Error))
    {
      aErrors = swGenericSaveError;
      Session->ErrorDescription = Error;
      return false;
    }
    if (Session->OnSaved)
      Session->OnSaved(aNewName);
    return true;
  }
  const std::string Ext = UpperCase(ExtractFileExt(aNewName));
  if (Ext != (DocType == swDocASSEMBLY ? ".SLDASM" : ".SLDPRT"))
  {
    aErrors = swFileSaveAsInvalidFileExtension;
    return false;
  }
  // Another loaded document holds that file: writing over it would leave the two disagreeing.
  if (const auto Holder = Session->FindLoaded(aNewName); Holder && Holder.get() != this)
  {
    aErrors = swFileLockError;
    return false;
  }
  const std::string Folder = ExtractFileDir(aNewName);
  if (!Folder.empty() && !DirectoryExists(Folder))
  {
    aErrors = swGenericSaveError;
    Session->SaveFailed(aNewName, "no folder");
    return false;
  }
  std::string Error;
  if (!SaveImportedParts(*this, aNewName) || !WriteSwDocumentFile(*this, aNewName, Error))
  {
    aErrors = swGenericSaveError;
    Session->SaveFailed(aNewName, Error);
    return false;
  }
  Path = aNewName;
  Session->FileChanged(*this);
  Title.clear();
  Dirty = false;
  if (Session->OnSaved)
    Session->OnSaved(Path);
  return true;
}

bool TSimSwModel::GetSaveFlag()
{
  Session->Enter("IModelDoc2.GetSaveFlag");
  return Dirty;
}

bool TSimSwModel::Visible()
{
  Session->Enter("IModelDoc2.Visible");
  return Open;
}

// ---- Configurations -----------------------------------------------------------------------------

TSimSwConfiguration* TSimSwModel::FindConfiguration(const std::string& aName) const
{
  for (const auto& C : Configurations)
    if (SameText(C->ConfigName, aName))
      return C.get();
  return nullptr;
}

int TSimSwModel::GetConfigurationCount()
{
  Session->Enter("IModelDoc2.GetConfigurationCount");
  return static_cast<int>(Configurations.size());
}

TSwStrings TSimSwModel::GetConfigurationNames()
{
  if (Session->Enter("IModelDoc2.GetConfigurationNames") != sfNone)
    return {};
  TSwStrings Names;
  for (const auto& C : Configurations)
    Names.push_back(C->ConfigName);
  return Names;
}

std::shared_ptr<IConfiguration> TSimSwModel::GetConfigurationByName(const std::string& aName)
{
  if (Session->Enter("IModelDoc2.GetConfigurationByName", aName) != sfNone)
    return nullptr;
  for (const auto& C : Configurations)
    if (SameText(C->ConfigName, aName))
      return C;
  return nullptr;
}

std::shared_ptr<IConfiguration> TSimSwModel::GetActiveConfiguration()
{
  if (Session->Enter("IModelDoc2.GetActiveConfiguration") != sfNone)
    return nullptr;
  for (const auto& C : Configurations)
    if (SameText(C->ConfigName, ActiveConfigurationName))
      return C;
  return Configurations.empty() ? nullptr : Configurations.front();
}

std::shared_ptr<IConfiguration>
TSimSwModel::AddConfiguration2(const std::string& aName, const std::string& aComment,
                               const std::string& aAlternateName, bool aSuppressByDefault,
                               bool aHideByDefault, bool aMinFeatureManager,
                               bool aInheritProperties, int aOptions)
{
  if (Session->Enter("IModelDoc2.AddConfiguration2", aName) != sfNone || aName.empty() ||
      FindConfiguration(aName))
    return nullptr;
  auto C = std::make_shared<TSimSwConfiguration>();
  C->Model = this;
  C->ConfigName = aName;
  C->ConfigComment = aComment;
  C->ConfigAlternateName = aAlternateName;
  C->SuppressByDefault = aSuppressByDefault;
  C->HideByDefault = aHideByDefault;
  C->MinFeatureManager = aMinFeatureManager;
  C->InheritProperties = aInheritProperties;
  C->Options = aOptions;
  Configurations.push_back(C);
  // A new configuration becomes the active one, starting from the states of the one shown.
  KeepConfigState(ActiveConfigurationName);
  ActiveConfigurationName = aName;
  Modified();
  return C;
}

bool TSimSwModel::ShowConfiguration2(const std::string& aName)
{
  if (Session->Enter("IModelDoc2.ShowConfiguration2", aName) != sfNone)
    return false;
  const TSimSwConfiguration* C = FindConfiguration(aName);
  if (!C)
    return false;
  // Showing the configuration already shown changes nothing; showing another one changes the
  // document (the configuration shown is saved with it).
  if (!SameText(C->ConfigName, ActiveConfigurationName))
  {
    KeepConfigState(ActiveConfigurationName);
    TakeConfigState(C->ConfigName);
    Changed();
  }
  if (ActiveConfigurationName != C->ConfigName)
    Touched();
  ActiveConfigurationName = C->ConfigName;
  return true;
}

size_t TSimSwModel::HoldsOfObjects() const
{
  size_t Holds = FLink.FLink ? FLink.FLink->Count.load(std::memory_order_relaxed) : 0;
  const auto Add = [&Holds](const auto& aHeld) { Holds += aHeld ? aHeld.use_count() : 0; };
  ForEachFeature(
      [&](TSimSwFeature& F)
      {
        Holds += F.weak_from_this().use_count();
        Add(F.Plane());
        Add(F.Solid());
        Add(F.Attribute());
        Add(F.Component());
        Add(F.CoordSysData());
        Add(F.Pattern());
        Add(F.Imported());
        if (const auto& Sketch = F.Sketch())
        {
          Add(Sketch);
          Holds += Sketch->HoldsOfSegments();
        }
      });
  for (const auto& C : Configurations)
    Add(C);
  return Holds;
}

void TSimSwModel::ForEachFeature(const std::function<void(TSimSwFeature&)>& aDo) const
{
  std::function<void(const std::vector<std::shared_ptr<TSimSwFeature>>&)> Walk =
      [&](const std::vector<std::shared_ptr<TSimSwFeature>>& aList)
  {
    for (const auto& F : aList)
      if (F)
      {
        aDo(*F);
        Walk(F->Subs());
      }
  };
  Walk(Top);
}

void TSimSwModel::KeepConfigState(const std::string& aConfiguration)
{
  Touched();
  const std::string Key = SimSwKey(aConfiguration);
  ForEachFeature(
      [&](TSimSwFeature& F)
      {
        if (F.Component())
          F.KeptStates()[Key] = {F.Component()->Suppressed, F.Component()->Configuration()};
        else
          F.KeptStates()[Key] = {F.Suppressed, ""};
      });
}

void TSimSwModel::TakeConfigState(const std::string& aConfiguration)
{
  Touched();
  const std::string Key = SimSwKey(aConfiguration);
  ForEachFeature(
      [&](TSimSwFeature& F)
      {
        const TSimSwConfigStates& States = F.StateIn();
        const auto Kept = States.find(Key);
        const bool Suppressed = Kept != States.end() && Kept->second.Suppressed;
        if (F.Component())
        {
          F.Component()->Suppressed = Suppressed;
          if (Kept != States.end() && !Kept->second.Configuration.empty())
            F.Component()->SetConfiguration(Kept->second.Configuration);
        }
        else
          F.Suppressed = Suppressed;
      });
}

void TSimSwModel::SetSuppressed(TSimSwFeature& aFeature, bool aSuppressed)
{
  Touched();
  if (aFeature.Component())
    aFeature.Component()->Suppressed = aSuppressed;
  else
    aFeature.Suppressed = aSuppressed;
  for (const auto& Member : aFeature.Members())
    if (const auto M = Member.lock(); M && M.get() != &aFeature)
      SetSuppressed(*M, aSuppressed);
}

bool TSimSwModel::EditSuppress2()
{
  if (Session->Enter("IModelDoc2.EditSuppress2") != sfNone)
    return false;
  bool Any = false;
  for (const TSelected& S : Selection)
  {
    if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object); F && Owns(F.get()))
    {
      SetSuppressed(*F, true);
      Any = true;
    }
    else if (auto C = std::dynamic_pointer_cast<TSimSwComponent>(S.Object);
             C && !C->Root && Owns(C.get()))
    {
      C->Suppressed = true;
      Any = true;
    }
  }
  if (Any)
    Changed();
  return Any;
}

bool TSimSwModel::DeleteConfiguration2(const std::string& aName)
{
  if (Session->Enter("IModelDoc2.DeleteConfiguration2", aName) != sfNone ||
      SameText(aName, ActiveConfigurationName))
    return false;
  const auto It = std::find_if(Configurations.begin(), Configurations.end(),
                               [&](const auto& C) { return SameText(C->ConfigName, aName); });
  if (It == Configurations.end())
    return false;
  Configurations.erase(It);
  const std::string Key = SimSwKey(aName);
  ForEachFeature(
      [&](TSimSwFeature& F)
      {
        if (!F.StateIn().empty())
          F.KeptStates().erase(Key);
      });
  Modified();
  return true;
}

std::shared_ptr<IComponent2> TSimSwConfiguration::GetRootComponent3(bool)
{
  Model->Session->Enter("IConfiguration.GetRootComponent3", ConfigName);
  if (Model->DocType != swDocASSEMBLY)
    return nullptr;
  return SimSwRootInConfiguration(*Model, ConfigName);
}

bool TSimSwConfiguration::Select2(bool, int)
{
  return Model->Session->Enter("IConfiguration.Select2", ConfigName) == sfNone &&
         Model->FindConfiguration(ConfigName) == this;
}

std::shared_ptr<IConfiguration> TSimSwConfigurationManager::ActiveConfiguration()
{
  return Model->GetActiveConfiguration();
}

std::shared_ptr<IConfigurationManager> TSimSwModel::ConfigurationManager()
{
  if (Session->Enter("IModelDoc2.ConfigurationManager") != sfNone)
    return nullptr;
  auto M = std::make_shared<TSimSwConfigurationManager>();
  M->Model = this;
  return M;
}

std::shared_ptr<ICustomPropertyManager> TSimSwConfiguration::CustomPropertyManager()
{
  if (Model->Session->Enter("IConfiguration.CustomPropertyManager", ConfigName) != sfNone)
    return nullptr;
  auto M = std::make_shared<TSimSwPropertyManager>();
  M->Model = Model;
  M->ConfigurationName = ConfigName;
  return M;
}

// ---- Summary, material, custom properties -------------------------------------------------------

std::string TSimSwModel::GetSummaryInfo(int aField)
{
  Session->Enter("IModelDoc2.GetSummaryInfo", std::to_string(aField));
  const auto It = Summary.find(aField);
  return It == Summary.end() ? "" : It->second;
}

void TSimSwModel::SetSummaryInfo(int aField, const std::string& aValue)
{
  if (Session->Enter("IModelDoc2.SetSummaryInfo", std::to_string(aField) + " " + aValue) != sfNone)
    return;
  Summary[aField] = aValue;
  Modified();
}

TSwDoubles TSimSwModel::GetMaterialPropertyValues()
{
  if (Session->Enter("IModelDoc2.GetMaterialPropertyValues") != sfNone)
    return {};
  return MaterialValues;
}

void TSimSwModel::SetMaterialPropertyValues(const TSwDoubles& aValues)
{
  if (Session->Enter("IModelDoc2.SetMaterialPropertyValues") != sfNone)
    return;
  MaterialValues = aValues;
  Modified();
}

std::vector<TSimSwProperty>* TSimSwModel::PropertiesOf(const std::string& aConfiguration)
{
  if (aConfiguration.empty())
    return &Properties;
  TSimSwConfiguration* C = FindConfiguration(aConfiguration);
  return C ? &C->Properties : nullptr;
}

std::vector<TSimSwProperty>* TSimSwPropertyManager::Properties() const
{
  return Model->PropertiesOf(ConfigurationName);
}

int TSimSwPropertyManager::Add2(const std::string& aName, int aType, const std::string& aValue)
{
  if (Model->Session->Enter("ICustomPropertyManager.Add2", aName + "=" + aValue) != sfNone)
    return 0;
  std::vector<TSimSwProperty>* List = Properties();
  if (!List || aName.empty())
    return 0;
  for (const TSimSwProperty& P : *List)
    if (SameText(P.Name, aName))
      return 0;
  List->push_back({aName, aType, aValue});
  Model->Modified();
  return 1;
}

int TSimSwPropertyManager::Delete(const std::string& aName)
{
  if (Model->Session->Enter("ICustomPropertyManager.Delete", aName) != sfNone)
    return 0;
  std::vector<TSimSwProperty>* List = Properties();
  if (!List)
    return 0;
  const auto It = std::find_if(List->begin(), List->end(),
                               [&](const TSimSwProperty& P) { return SameText(P.Name, aName); });
  if (It == List->end())
    return 0;
  List->erase(It);
  Model->Modified();
  return 1;
}

TSwStrings TSimSwPropertyManager::GetNames()
{
  if (Model->Session->Enter("ICustomPropertyManager.GetNames") != sfNone)
    return {};
  TSwStrings Names;
  if (const std::vector<TSimSwProperty>* List = Properties())
    for (const TSimSwProperty& P : *List)
      Names.push_back(P.Name);
  return Names;
}

int TSimSwPropertyManager::Count()
{
  Model->Session->Enter("ICustomPropertyManager.Count");
  const std::vector<TSimSwProperty>* List = Properties();
  return List ? static_cast<int>(List->size()) : 0;
}

int TSimSwPropertyManager::GetAll(TSwStrings& aNames, std::vector<int>& aTypes, TSwStrings& aValues)
{
  aNames.clear();
  aTypes.clear();
  aValues.clear();
  if (Model->Session->Enter("ICustomPropertyManager.GetAll") != sfNone)
    return 0;
  if (const std::vector<TSimSwProperty>* List = Properties())
    for (const TSimSwProperty& P : *List)
    {
      aNames.push_back(P.Name);
      aTypes.push_back(P.Type);
      aValues.push_back(P.Value);
    }
  return static_cast<int>(aNames.size());
}

std::string TSimSwPropertyManager::Get(const std::string& aName)
{
  Model->Session->Enter("ICustomPropertyManager.Get", aName);
  if (const std::vector<TSimSwProperty>* List = Properties())
    for (const TSimSwProperty& P : *List)
      if (SameText(P.Name, aName))
        return P.Value;
  return "";
}

int TSimSwPropertyManager::Set(const std::string& aName, const std::string& aValue)
{
  if (Model->Session->Enter("ICustomPropertyManager.Set", aName + "=" + aValue) != sfNone)
    return 1;
  if (std::vector<TSimSwProperty>* List = Properties())
    for (TSimSwProperty& P : *List)
      if (SameText(P.Name, aName))
      {
        P.Value = aValue;
        Model->Modified();
        return 0;
      }
  return 1;
}

TSwStrings TSimSwModel::GetCustomInfoNames2(const std::string& aConfiguration)
{
  if (Session->Enter("IModelDoc2.GetCustomInfoNames2", aConfiguration) != sfNone)
    return {};
  TSwStrings Names;
  if (const std::vector<TSimSwProperty>* List = PropertiesOf(aConfiguration))
    for (const TSimSwProperty& P : *List)
      Names.push_back(P.Name);
  return Names;
}

int TSimSwModel::GetCustomInfoCount2(const std::string& aConfiguration)
{
  Session->Enter("IModelDoc2.GetCustomInfoCount2", aConfiguration);
  const std::vector<TSimSwProperty>* List = PropertiesOf(aConfiguration);
  return List ? static_cast<int>(List->size()) : 0;
}

bool TSimSwModel::DeleteCustomInfo2(const std::string& aConfiguration, const std::string& aName)
{
  if (Session->Enter("IModelDoc2.DeleteCustomInfo2", aConfiguration + " " + aName) != sfNone)
    return false;
  std::vector<TSimSwProperty>* List = PropertiesOf(aConfiguration);
  if (!List)
    return false;
  const auto It = std::find_if(List->begin(), List->end(),
                               [&](const TSimSwProperty& P) { return SameText(P.Name, aName); });
  if (It == List->end())
    return false;
  List->erase(It);
  Modified();
  return true;
}

bool TSimSwModel::AddCustomInfo3(const std::string& aConfiguration, const std::string& aName,
                                 int aType, const std::string& aValue)
{
  if (Session->Enter("IModelDoc2.AddCustomInfo3", aConfiguration + " " + aName + "=" + aValue) !=
      sfNone)
    return false;
  std::vector<TSimSwProperty>* List = PropertiesOf(aConfiguration);
  if (!List || aName.empty())
    return false;
  for (const TSimSwProperty& P : *List)
    if (SameText(P.Name, aName))
      return false;
  List->push_back({aName, aType, aValue});
  Modified();
  return true;
}

std::shared_ptr<ICustomPropertyManager>
TSimSwModel::CustomPropertyManager(const std::string& aConfiguration)
{
  if (Session->Enter("IModelDocExtension.CustomPropertyManager", aConfiguration) != sfNone ||
      !PropertiesOf(aConfiguration))
    return nullptr;
  auto M = std::make_shared<TSimSwPropertyManager>();
  M->Model = this;
  M->ConfigurationName = aConfiguration;
  return M;
}

// ---- Selection ----------------------------------------------------------------------------------

void TSimSwModel::Select(const std::shared_ptr<ISwDispatch>& aObject, bool aAppend, int aMark)
{
  if (!aAppend)
    ClearSelectionList();
  // Selected again: it moves to the end with its new mark.
  Unselect(aObject.get());
  Selection.push_back({aObject, aMark});
  SelectedObjects.insert(aObject.get());
}

bool TSimSwModel::IsSelected(const ISwDispatch* aObject) const
{
  return SelectedObjects.count(aObject) > 0;
}

void TSimSwModel::Unselect(const ISwDispatch* aObject)
{
  if (SelectedObjects.erase(aObject) == 0)
    return;
  // An object stands in the selection once.
  const auto It = std::find_if(Selection.begin(), Selection.end(),
                               [&](const TSelected& S) { return S.Object.get() == aObject; });
  if (It != Selection.end())
    Selection.erase(It);
}

int TSimSwModel::GetSelectedObjectCount2(int aMark)
{
  Session->Enter("ISelectionMgr.GetSelectedObjectCount2");
  return static_cast<int>(std::count_if(Selection.begin(), Selection.end(),
                                        [&](const TSelected& S)
                                        { return aMark == -1 || S.Mark == aMark; }));
}

std::shared_ptr<ISwDispatch> TSimSwModel::GetSelectedObject6(int aIndex, int aMark)
{
  if (Session->Enter("ISelectionMgr.GetSelectedObject6") != sfNone)
    return nullptr;
  int N = 0;
  for (const TSelected& S : Selection)
    if ((aMark == -1 || S.Mark == aMark) && ++N == aIndex)
      return S.Object;
  return nullptr;
}

int TSimSwModel::GetSelectedObjectMark(int aIndex)
{
  Session->Enter("ISelectionMgr.GetSelectedObjectMark");
  return aIndex >= 1 && aIndex <= static_cast<int>(Selection.size()) ? Selection[aIndex - 1].Mark
                                                                     : -1;
}

int TSimSwModel::GetSelectedObjectType3(int aIndex, int aMark)
{
  if (Session->Enter("ISelectionMgr.GetSelectedObjectType3") != sfNone)
    return 0;
  int N = 0;
  for (const TSelected& S : Selection)
    if ((aMark == -1 || S.Mark == aMark) && ++N == aIndex)
    {
      if (std::dynamic_pointer_cast<IEdge>(S.Object))
        return swSelEDGES;
      if (std::dynamic_pointer_cast<IFace2>(S.Object))
        return swSelFACES;
      if (std::dynamic_pointer_cast<ISketchSegment>(S.Object))
        return swSelSKETCHSEGS;
      if (std::dynamic_pointer_cast<ISketchPoint>(S.Object))
        return swSelEXTSKETCHPOINTS;
      if (std::dynamic_pointer_cast<IComponent2>(S.Object))
        return swSelCOMPONENTS;
      if (const auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object))
        return F->Kind == sfkSketch ? swSelSKETCHES : swSelBODYFEATURES;
      return 0;
    }
  return 0;
}

bool TSimSwModel::DeSelect2(int aIndex, int aMark)
{
  if (Session->Enter("ISelectionMgr.DeSelect2") != sfNone)
    return false;
  int N = 0;
  for (auto It = Selection.begin(); It != Selection.end(); ++It)
    if ((aMark == -1 || It->Mark == aMark) && ++N == aIndex)
    {
      SelectedObjects.erase(It->Object.get());
      Selection.erase(It);
      return true;
    }
  return false;
}

bool TSimSwModel::DeleteSelection2(int aOptions)
{
  if (Session->Enter("IModelDocExtension.DeleteSelection2", std::to_string(aOptions)) != sfNone ||
      Selection.empty())
    return false;
  std::vector<std::shared_ptr<TSimSwFeature>> Doomed;
  // Selected sketch segments, by the sketch that holds them.
  std::map<TSimSwSketch*, std::unordered_set<size_t>> DoomedSegments; // entity indices
  for (const TSelected& S : Selection)
  {
    if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object); F && Owns(F.get()))
      Doomed.push_back(F);
    else if (auto C = std::dynamic_pointer_cast<TSimSwComponent>(S.Object); C && Owns(C.get()))
      Doomed.push_back(C->Feature.lock());
    else if (auto G = std::dynamic_pointer_cast<TSimSwSegment>(S.Object))
      if (auto Sketch = G->Owner.lock())
        if (auto Holder = Sketch->Feature.lock(); Holder && Owns(Holder.get()))
        {
          auto& Gone = DoomedSegments[Sketch.get()];
          if (Sketch->Holds(*G))
            Gone.insert(G->Position);
        }
  }
  ClearSelectionList();
  if (Doomed.empty() && DoomedSegments.empty())
    return false;
  for (auto& Entry : DoomedSegments)
  {
    const auto& Gone = Entry.second;
    Entry.first->Remove([&Gone](size_t I) { return Gone.count(I) > 0; });
  }
  if (!DoomedSegments.empty())
    Changed();
  for (const auto& F : Doomed)
  {
    if (!Owns(F.get()))
      continue;
    // Without swDelete_Absorbed a solid's sketch stays, in the solid's place.
    if ((aOptions & swDelete_Absorbed) == 0 && !F->Component())
      for (const auto& Sub : std::vector<std::shared_ptr<TSimSwFeature>>(F->Subs()))
        if (Sub->Kind == sfkSketch)
        {
          Detach(Sub.get());
          AddFeature(Sub, F->Parent(), F->Index);
        }
    Remove(F.get());
  }
  return true;
}

bool TSimSwModel::SelectByID2(const std::string& aName, const std::string& aType, double, double,
                              double, bool aAppend, int aMark, const std::shared_ptr<ISwDispatch>&,
                              int)
{
  if (Session->Enter("IModelDocExtension.SelectByID2", aName + " " + aType) != sfNone)
    return false;
  // The selection types a name may be asked for, and the feature types each stands for.
  static const std::map<std::string, std::set<std::string>> cTypes = {
      {"BODYFEATURE", {"EXTRUSION", "BOSS", "CUT", "REVOLUTION", "LPATTERN", "BASEBODY"}},
      {"FTRFOLDER", {"FTRFOLDER"}},
      {"PLANE", {"REFPLANE"}},
      {"SKETCH", {"PROFILEFEATURE"}},
      {"COMPONENT", {"REFERENCE"}},
      {"COORDSYS", {"COORDSYS"}},
  };
  const std::string Type = SimSwKey(aType);
  if (Type == "EXTSKETCHPOINT")
  {
    const auto Point = SketchPointByName(aName);
    if (!Point)
      return false;
    Select(Point, aAppend, aMark);
    return true;
  }
  std::shared_ptr<TSimSwFeature> Found;
  ForEachFeature(
      [&](TSimSwFeature& F)
      {
        if (Found || !SameText(F.Component() ? F.Component()->FullName() : F.FeatureName, aName))
          return;
        const std::string FeatureType = SimSwKey(std::string(F.TypeName()));
        const auto Kinds = cTypes.find(Type);
        if (Type.empty() || FeatureType == Type ||
            (Kinds != cTypes.end() && Kinds->second.count(FeatureType) > 0))
          Found = F.shared_from_this();
      });
  if (!Found)
    return false;
  if (Found->Component())
    Select(Found->Component(), aAppend, aMark);
  else
    Select(Found, aAppend, aMark);
  return true;
}

std::shared_ptr<TSimSwSketchPointRef> TSimSwModel::SketchPointByName(const std::string& aName) const
{
  // "Point<n>@<sketch>": the n-th point of the sketch, counted from 1.
  const size_t At = aName.find('@');
  if (At == std::string::npos || At <= 5 || SimSwKey(aName.substr(0, 5)) != "POINT")
    return nullptr;
  const std::string Digits = aName.substr(5, At - 5);
  if (Digits.empty() || Digits.size() > 9 ||
      !std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; }))
    return nullptr;
  const size_t Number = std::stoul(Digits);
  const std::string SketchName = aName.substr(At + 1);
  TSimSwSketch* Sketch = nullptr;
  ForEachFeature(
      [&](TSimSwFeature& F)
      {
        if (!Sketch && F.Kind == sfkSketch && F.Sketch() && SameText(F.FeatureName, SketchName))
          Sketch = F.Sketch().get();
      });
  if (!Sketch || Number == 0)
    return nullptr;
  // The sketch's points in creation order: a line's ends, an arc's centre and ends, a circle's
  // centre, a spline's points; a point shared by two entities (a corner) counts once.
  std::set<std::pair<long long, long long>> Seen;
  size_t Count = 0;
  std::shared_ptr<TSimSwSketchPointRef> Result;
  const auto Visit = [&](double aX, double aY)
  {
    if (Result)
      return;
    const std::pair<long long, long long> Key{std::llround(aX * 1e9), std::llround(aY * 1e9)};
    if (Seen.insert(Key).second && ++Count == Number)
      Result = std::make_shared<TSimSwSketchPointRef>(TSimVec3{aX, aY, 0},
                                                      Sketch->Frame.ToModel(aX, aY));
  };
  for (const TSimSwEntity& E : Sketch->Entities)
  {
    switch (E.Kind())
    {
    case sekLine:
      Visit(E.X1, E.Y1);
      Visit(E.X2, E.Y2);
      break;
    case sekArc:
      Visit(E.XC(), E.YC());
      Visit(E.X1, E.Y1);
      Visit(E.X2, E.Y2);
      break;
    case sekCircle:
      Visit(E.XC(), E.YC());
      break;
    case sekText:
      break;
    default:
      for (const TSimVec3& P : E.Extra().Points)
        Visit(P.X, P.Y);
      break;
    }
  }
  return Result;
}

bool TSimSwModel::ReorderFeature(const std::string& aFeatureName, const std::string& aAfterName,
                                 int aMoveLocation)
{
  if (Session->Enter("IModelDocExtension.ReorderFeature", aFeatureName + " " + aAfterName) !=
      sfNone)
    return false;
  TSimSwFeature* Moved = FindFeature(aFeatureName);
  TSimSwFeature* After = FindFeature(aAfterName);
  if (aMoveLocation != swMoveLocationAfter || !Moved || !After || Moved == After ||
      Moved->Parent() || After->Parent())
    return false;
  const std::shared_ptr<TSimSwFeature> Keep = Moved->shared_from_this();
  Detach(Moved);
  AddFeature(Keep, nullptr, After->Index + 1);
  Modified();
  return true;
}
