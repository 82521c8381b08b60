// Configurations of the model: per layer part and per feature folder in the board assembly or
// part, per kind of copper or silkscreen feature in the board part and the product assembly, and
// one assembly configuration per PCB assembly variant with its not-fitted components suppressed.
#include "core/UiHelpers.h"
#include "platform/host/StatusBar.h"
#include "platform/host/Workspace.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwModelUtils.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <utility>
#include <vector>

// ---- the documents and their active configuration

std::shared_ptr<IModelDoc2> TToSw::GetAssemblyBoardPartDoc()
{
  std::shared_ptr<IModelDoc2> Assembly;
  GetAssemblyDoc(false, Assembly);
  const auto Tag = Assembly ? FindBoardOutlinePartAttribute(Assembly) : nullptr;
  const auto Component = Tag ? std::dynamic_pointer_cast<IComponent2>(Tag->GetEntity()) : nullptr;
  return Component ? Component->GetModelDoc() : nullptr;
}

void TToSw::GetActiveConfigName(const std::shared_ptr<IModelDoc2>& aDoc, std::string& aName)
{
  aName.clear();
  std::shared_ptr<IModelDoc2> Doc = aDoc;
  if (!Doc)
    GetAssemblyDoc(false, Doc);
  if (const auto Active = Doc ? Doc->GetActiveConfiguration() : nullptr)
    aName = Active->GetName();
}

void TToSw::GetConfigurationManager(const std::shared_ptr<IModelDoc2>& aDoc,
                                    std::shared_ptr<IConfigurationManager>& aManager)
{
  aManager = aDoc ? aDoc->ConfigurationManager() : nullptr;
}

// ---- the board part and the product assembly per feature kind

namespace
{

/// The kinds of board features the configurations show apart.
enum class TFeatureKind
{
  Pads,
  Vias,
  Tracks,
  Polygons,
  Overlay,
  OverlayText,
  Holes,
  None
};

/// A kind's name as a tag's element name gives it ("Pads", "SilkScreen" ...), with or without a
/// leading side; None for any other name.
TFeatureKind KindOfElementName(std::string aName)
{
  for (const char* Side : {"Top", "Bottom"})
    if (aName.size() > std::strlen(Side) && SameText(aName.substr(0, std::strlen(Side)), Side))
      aName = aName.substr(std::strlen(Side));
  static const std::pair<const char*, TFeatureKind> cKinds[] = {
      {"Pads", TFeatureKind::Pads},
      {"Vias", TFeatureKind::Vias},
      {"Tracks", TFeatureKind::Tracks},
      {"Polygons", TFeatureKind::Polygons},
      {"SilkScreen", TFeatureKind::Overlay},
      {"Overlay", TFeatureKind::Overlay},
      {"SilkScreenText", TFeatureKind::OverlayText},
      {"OverlayText", TFeatureKind::OverlayText}};
  for (const auto& [Name, Kind] : cKinds)
    if (SameText(aName, Name))
      return Kind;
  return TFeatureKind::None;
}

/// The kind of a hole cut by its tag's element name (the builder's names, "Ext" for the cuts of
/// later layer parts); None for other cuts.
TFeatureKind KindOfCutElementName(std::string aName)
{
  if (aName.size() > 3 && SameText(aName.substr(aName.size() - 3), "Ext"))
    aName.resize(aName.size() - 3);
  for (const char* Name : {"PlatedHoles", "NonPlatedHoles", "ViaHoles"})
    if (SameText(aName, Name))
      return TFeatureKind::Holes;
  return TFeatureKind::None;
}

/// The kind and side of a feature known only by its exact name (untagged, or tagged otherwise).
TFeatureKind KindOfExactName(const std::string& aName, bool aCut, bool& aTop)
{
  struct TRow
  {
    const char* Name;
    TFeatureKind Kind;
    bool Top;
  };
  static const TRow cBosses[] = {{"TopPads", TFeatureKind::Pads, true},
                                 {"BottomPads", TFeatureKind::Pads, false},
                                 {"TopTracks", TFeatureKind::Tracks, true},
                                 {"BottomTracks", TFeatureKind::Tracks, false},
                                 {"TopOverLays", TFeatureKind::Overlay, true},
                                 {"BottomOverLays", TFeatureKind::Overlay, false},
                                 {"TopOverLayText", TFeatureKind::OverlayText, true},
                                 {"BottomOverLayText", TFeatureKind::OverlayText, false},
                                 {"TopPolygons", TFeatureKind::Polygons, true},
                                 {"BottomPolygons", TFeatureKind::Polygons, false},
                                 {"Viass", TFeatureKind::Vias, true}};
  static const TRow cCuts[] = {{"PlatedHoles", TFeatureKind::Holes, true},
                               {"NonPlatedHoles", TFeatureKind::Holes, true},
                               {"ViaHoles", TFeatureKind::Holes, true}};
  for (const TRow& Row : aCut ? std::span<const TRow>(cCuts) : std::span<const TRow>(cBosses))
    if (SameText(aName, Row.Name))
    {
      aTop = Row.Top;
      return Row.Kind;
    }
  return TFeatureKind::None;
}

/// The part documents of a board: its layer parts when it is an assembly, else itself.
std::vector<std::shared_ptr<IModelDoc2>> LayerPartsOf(const std::shared_ptr<IModelDoc2>& aBoard)
{
  std::vector<std::shared_ptr<IModelDoc2>> Parts;
  if (!aBoard)
    return Parts;
  if (aBoard->GetType() != swDocASSEMBLY)
  {
    Parts.push_back(aBoard);
    return Parts;
  }
  std::vector<std::shared_ptr<IComponent2>> Children;
  int Count = 0;
  GetRootComponentChildren(aBoard, Children, Count);
  for (const auto& Child : Children)
    if (const auto Doc = Child ? Child->GetModelDoc() : nullptr;
        Doc && Doc->GetType() == swDocPART &&
        std::find(Parts.begin(), Parts.end(), Doc) == Parts.end())
      Parts.push_back(Doc);
  return Parts;
}

/// The configurations per feature kind, in the order they are made.
const char* const cKindConfigurations[] = {"Tracks", "Overlays", "Polygons", "Pads"};

/// One configuration as a run makes it: its name, comment and alternate name.
struct TMadeConfiguration
{
  std::string Name, Comment, AlternateName;
};

/// Whether a document already holds the configurations a run would make, as the run makes them:
/// "Default" shown, and of the names the run owns (aOwned: those it deletes before it adds) just
/// the made ones, in the run's order, with its comments and alternate names. Configurations of
/// other names (a variant's) may stand between them.
bool HoldsMadeConfigurations(const std::shared_ptr<IModelDoc2>& aDoc,
                             const std::vector<TMadeConfiguration>& aMade,
                             const std::vector<std::string>& aOwned)
{
  const auto Active = aDoc ? aDoc->GetActiveConfiguration() : nullptr;
  if (!Active || !SameText(Active->GetName(), "Default"))
    return false;
  size_t Next = 0;
  for (const auto& Name : aDoc->GetConfigurationNames())
  {
    if (std::none_of(aOwned.begin(), aOwned.end(),
                     [&Name](const std::string& aOwn) { return SameText(Name, aOwn); }))
      continue;
    const auto Held = aDoc->GetConfigurationByName(Name);
    if (Next == aMade.size() || !Held || Held->GetName() != aMade[Next].Name ||
        Held->Comment() != aMade[Next].Comment ||
        Held->AlternateName() != aMade[Next].AlternateName)
      return false;
    ++Next;
  }
  return Next == aMade.size();
}

/// A configuration a run makes and the features the run suppresses in it, by name.
using TMadeStates = std::vector<std::pair<std::string, std::vector<std::string>>>;

/// Calls aDo for every feature of a document's tree and every sub-feature, owner first.
void ForEachFeatureOf(const std::shared_ptr<IModelDoc2>& aDoc,
                      const std::function<bool(const std::shared_ptr<IFeature>&)>& aDo)
{
  const std::function<bool(std::shared_ptr<IFeature>, bool)> Walk =
      [&](std::shared_ptr<IFeature> aFeature, bool aTop)
  {
    for (; aFeature; aFeature = aTop ? aFeature->GetNextFeature() : aFeature->GetNextSubFeature())
      if (!aDo(aFeature) || !Walk(aFeature->GetFirstSubFeature(), false))
        return false;
    return true;
  };
  Walk(aDoc->FirstFeature(), true);
}

/// Whether every feature and component of a document is suppressed in each made configuration as
/// a run leaves it: each starts from the states of "Default", and the run suppresses its named
/// features in it besides. A feature placed after a configuration was made (a boss added by a
/// later update) is otherwise found unsuppressed where the run suppresses its kind.
bool HoldsMadeStates(const std::shared_ptr<IModelDoc2>& aDoc, const TMadeStates& aMade)
{
  TSwStrings Names = {"Default"};
  for (const auto& Made : aMade)
    Names.push_back(Made.first);
  bool Same = true;
  ForEachFeatureOf(aDoc,
                   [&](const std::shared_ptr<IFeature>& aFeature)
                   {
                     const auto States = aFeature->IsSuppressed2(swSpecifyConfiguration, Names);
                     Same = States.size() == Names.size();
                     const std::string Name = Same ? aFeature->Name() : std::string();
                     for (size_t i = 1; Same && i < Names.size(); ++i)
                     {
                       const auto& Suppressed = aMade[i - 1].second;
                       const bool ByRun = std::any_of(Suppressed.begin(), Suppressed.end(),
                                                      [&](const std::string& aOne)
                                                      { return SameText(aOne, Name); });
                       Same = States[i] == (States[0] || ByRun);
                     }
                     return Same;
                   });
  return Same;
}

/// The configuration a run points a component at in a made configuration, given the made
/// configuration's name and the component as the shown "Default" holds it; empty where the run
/// leaves the component referring to what it refers to in "Default".
using TPointedAt = std::function<std::string(const std::string& aConfiguration,
                                             const std::shared_ptr<IComponent2>& aComponent)>;

/// Whether in each of aMade's configurations of an assembly every component refers to the
/// configuration a run leaves it at: the one aPointedAt names, else the one it refers to in
/// "Default" (each configuration a run makes starts from its states). A component pointed at
/// another configuration by hand is found here.
bool HoldsMadeReferences(const std::shared_ptr<IModelDoc2>& aAssembly,
                         const std::vector<std::string>& aMade, const TPointedAt& aPointedAt)
{
  std::vector<std::shared_ptr<IComponent2>> Shown;
  int Count = 0;
  GetRootComponentChildren(aAssembly, Shown, Count);
  for (const auto& Name : aMade)
  {
    const auto Configuration = aAssembly->GetConfigurationByName(Name);
    const auto Root = Configuration ? Configuration->GetRootComponent3(true) : nullptr;
    const auto Held = Root ? Root->GetChildren() : std::vector<std::shared_ptr<IComponent2>>{};
    if (Held.size() != Shown.size())
      return false;
    for (size_t i = 0; i < Held.size(); ++i)
    {
      if (!Held[i] || !Shown[i] || Held[i]->Name2() != Shown[i]->Name2())
        return false;
      std::string Wanted = aPointedAt(Name, Shown[i]);
      if (Wanted.empty())
        Wanted = Shown[i]->ReferencedConfiguration();
      if (Held[i]->ReferencedConfiguration() != Wanted)
        return false;
    }
  }
  return true;
}

/// The instance name of the component a run points at a configuration by the name aBase: the
/// first whose name less its instance suffix is aBase; empty when none is.
std::string FirstComponentNamed(const std::shared_ptr<IModelDoc2>& aAssembly,
                                const std::string& aBase)
{
  std::vector<std::shared_ptr<IComponent2>> Children;
  int Count = 0;
  GetRootComponentChildren(aAssembly, Children, Count);
  for (const auto& Child : Children)
  {
    if (Child && IsInstanceOf(Child->Name2(), aBase))
      return Child->Name2();
  }
  return "";
}

/// The configurations of aKinds, in which a run suppresses nothing.
TMadeStates UnsuppressingConfigurations(const std::vector<const char*>& aKinds)
{
  TMadeStates Made;
  for (const char* Kind : aKinds)
    Made.emplace_back(Kind, std::vector<std::string>{});
  return Made;
}

/// The names of the configurations per feature kind.
std::vector<std::string> KindConfigurationNames()
{
  return {std::begin(cKindConfigurations), std::end(cKindConfigurations)};
}

/// The configurations per feature kind a run makes of a board document, aPresent in order.
std::vector<TMadeConfiguration> OutlinesConfigurations(const std::vector<const char*>& aPresent)
{
  std::vector<TMadeConfiguration> Made;
  for (const char* Kind : aPresent)
    Made.push_back({Kind, std::string(Kind) + " Outlines", ""});
  return Made;
}

/// Whether the product assembly already holds "PcbOnly" and the configurations of aKinds as a run
/// makes them, so that the run leaves it as it is.
bool AssemblyHoldsItsConfigurations(const std::shared_ptr<IModelDoc2>& aAssembly,
                                    const std::vector<const char*>& aKinds)
{
  std::vector<TMadeConfiguration> Made = {
      {"PcbOnly", "PCB Only", "View of Pcb Without Components"}};
  for (const char* Kind : aKinds)
    Made.push_back({Kind, "Assembly with " + std::string(Kind), Kind});
  auto Owned = KindConfigurationNames();
  Owned.emplace_back("PcbOnly");
  auto States = UnsuppressingConfigurations(aKinds);
  States.insert(States.begin(), TMadeStates::value_type("PcbOnly", {}));
  if (!HoldsMadeConfigurations(aAssembly, Made, Owned) || !HoldsMadeStates(aAssembly, States))
    return false;
  // The board component refers to the board's "Default" in "Default" and "PcbOnly", and to the
  // board's configuration of a kind in that kind's.
  std::vector<std::string> Referring = {"Default", "PcbOnly"};
  Referring.insert(Referring.end(), aKinds.begin(), aKinds.end());
  const std::string Board = FirstComponentNamed(aAssembly, "PCB");
  return HoldsMadeReferences(
      aAssembly, Referring,
      [&Board](const std::string& aConfiguration, const std::shared_ptr<IComponent2>& aComponent)
      {
        if (Board.empty() || aComponent->Name2() != Board)
          return std::string();
        return aConfiguration == "PcbOnly" ? std::string("Default") : aConfiguration;
      });
}

/// A board part's bosses and cuts by kind, and the sides each kind is on.
struct TPartKinds
{
  static constexpr int cKinds = static_cast<int>(TFeatureKind::None);
  std::vector<std::string> Features[cKinds];
  bool Top[cKinds] = {}, Bottom[cKinds] = {};

  /// The features the configuration of a kind suppresses: the kinds it does not show.
  std::vector<std::string> SuppressedIn(const std::string& aConfiguration) const
  {
    using enum TFeatureKind;
    static const std::pair<const char*, std::vector<TFeatureKind>> cHidden[] = {
        {"Tracks", {Polygons, OverlayText, Overlay}},
        {"Overlays", {Tracks, Polygons, Holes, Pads, Vias}},
        {"Polygons", {OverlayText, Overlay, Tracks}},
        {"Pads", {Tracks, Polygons, OverlayText, Overlay}}};
    std::vector<std::string> Names;
    for (const auto& [Name, Hidden] : cHidden)
      if (aConfiguration == Name)
        for (const TFeatureKind Kind : Hidden)
          for (const auto& Feature : Features[static_cast<int>(Kind)])
            Names.push_back(Feature);
    return Names;
  }
};

/// Each boss and cut of a part by its kind: a tagged feature by its tag's element name and side,
/// any other by its exact name.
TPartKinds KindsOfPart(const std::shared_ptr<IAttributeDef>& aDef,
                       const std::shared_ptr<IModelDoc2>& aPart)
{
  TPartKinds Kinds;
  for (auto Feature = aPart->FirstFeature(); Feature; Feature = Feature->GetNextFeature())
  {
    const std::string Type = Feature->GetTypeName();
    const bool Cut = SameText(Type, "Cut");
    if (!Cut && !SameText(Type, "Boss"))
      continue;
    TFeatureKind Kind = TFeatureKind::None;
    bool IsTop = true;
    if (const auto Tag = FindEntityAttribute(aDef, Feature))
    {
      const std::string Element = GetAttributeParameterValue(Tag, "SwElementName");
      Kind = Cut ? KindOfCutElementName(Element) : KindOfElementName(Element);
      const std::string Name = Tag->GetName() + " " + Element;
      IsTop = Name.find("Bottom") == std::string::npos;
    }
    if (Kind == TFeatureKind::None)
      Kind = KindOfExactName(Feature->Name(), Cut, IsTop);
    if (Kind == TFeatureKind::None)
      continue;
    const auto k = static_cast<int>(Kind);
    Kinds.Features[k].push_back(Feature->Name());
    (IsTop ? Kinds.Top : Kinds.Bottom)[k] = true;
  }
  return Kinds;
}

} // namespace

void TToSw::DoConfigurations(bool aAssemblyConfigs)
{
  const TScopeExit Closing(
      [this]
      {
        EndSwSession();
        DisplayReportsInMessagePanel(FProductName);
      });
  if (!InitialiseSettings(true))
    return;
  if (!FileExists(FPcbAssemblyFileName))
  {
    MessageDlg(FPcbAssemblyFileName + " does not exist", mtInformation, TMsgDlgButtons{mbOK}, 0);
    NotDone(FPcbAssemblyFileName + " does not exist");
    return;
  }
  std::shared_ptr<IModelDoc2> Assembly;
  SwOpen(FPcbAssemblyFileName, swDocASSEMBLY, Assembly);
  if (!Assembly)
    return;
  // The board component's document: the board part, or the sub-assembly of the layer parts that
  // hold the copper and silkscreen.
  const auto Board = GetAssemblyBoardPartDoc();
  const auto BoardParts = [&] { CreateBoardConfigurations(Board, aAssemblyConfigs); };
  if (aAssemblyConfigs)
  {
    // The board's documents first: they say which kinds the assembly shows. An assembly that
    // already holds what this run makes is left as it is (a second run writes nothing).
    if (Board)
      BoardParts();
    if (AssemblyHoldsItsConfigurations(Assembly, Board ? KindConfigurationsPresent()
                                                       : std::vector<const char*>{}))
      return;
    // "PcbOnly" is made again ahead of the kinds' configurations, which are made again after it:
    // a run leaves them in the order the first made them.
    if (Assembly->GetConfigurationByName("PcbOnly"))
    {
      Assembly->ShowConfiguration2("Default");
      for (const char* Kind : cKindConfigurations)
        if (Assembly->GetConfigurationByName(Kind))
          Assembly->DeleteConfiguration2(Kind);
    }
    CreateAssemblyConfigurations(Assembly);
    if (Board)
      CreatePcbPartConfigurations(Assembly);
    return;
  }
  if (Board)
    BoardParts();
  CreateAssemblyConfigurations(Assembly);
  CreatePcbPartConfigurations(Assembly);
}

std::vector<const char*> TToSw::KindConfigurationsPresent() const
{
  const std::pair<const char*, bool> Kinds[] = {
      {"Tracks", FTopTracksExist || FBottomTracksExist},
      {"Overlays", FTopOverlaysExist || FBottomOverlaysExist},
      {"Polygons", FTopPolygonsExist || FBottomPolygonsExist},
      {"Pads", FTopPadsExist || FBottomPadsExist}};
  std::vector<const char*> Present;
  for (const auto& [Kind, Found] : Kinds)
    if (Found)
      Present.push_back(Kind);
  return Present;
}

void TToSw::CreateBoardConfigurations(const std::shared_ptr<IModelDoc2>& aBoard, bool aClearFirst)
{
  // The kinds of every layer part together say which configurations the board has.
  bool Flags[11] = {};
  bool* const Members[11] = {&FTopPadsExist,
                             &FBottomPadsExist,
                             &FTopTracksExist,
                             &FBottomTracksExist,
                             &FTopOverlaysExist,
                             &FBottomOverlaysExist,
                             &FTopOverlayTextExist,
                             &FBottomOverlayTextExist,
                             &FTopPolygonsExist,
                             &FBottomPolygonsExist,
                             &FViasExist};
  for (const auto& Part : LayerPartsOf(aBoard))
  {
    CreateBoardPartConfigurations(Part, aClearFirst);
    for (int i = 0; i < 11; ++i)
      Flags[i] = Flags[i] || *Members[i];
  }
  for (int i = 0; i < 11; ++i)
    *Members[i] = Flags[i];
  if (!aBoard || aBoard->GetType() != swDocASSEMBLY)
    return;
  // The sub-assembly gets the same configurations, each showing its layer parts' configuration
  // of that name, so that the product assembly's "PCB" can refer to them; one that holds them
  // already (each layer part referring to its own configuration of the kind where it has one) is
  // left as it is.
  const auto Present = KindConfigurationsPresent();
  if (aClearFirst &&
      HoldsMadeConfigurations(aBoard, OutlinesConfigurations(Present), KindConfigurationNames()) &&
      HoldsMadeStates(aBoard, UnsuppressingConfigurations(Present)) &&
      HoldsMadeReferences(aBoard, {Present.begin(), Present.end()},
                          [](const std::string& aKind, const std::shared_ptr<IComponent2>& aPart)
                          {
                            const auto Doc = aPart->GetModelDoc();
                            return Doc && Doc->GetConfigurationByName(aKind) ? aKind
                                                                             : std::string();
                          }))
    return;
  if (aClearFirst)
  {
    aBoard->ShowConfiguration2("Default");
    for (const char* Name : cKindConfigurations)
      aBoard->DeleteConfiguration2(Name);
  }
  std::vector<std::shared_ptr<IComponent2>> Children;
  int Count = 0;
  GetRootComponentChildren(aBoard, Children, Count);
  for (const char* Kind : Present)
  {
    if (!AddOutlinesConfiguration(aBoard, Kind))
      continue;
    for (const auto& Child : Children)
    {
      const auto Doc = Child ? Child->GetModelDoc() : nullptr;
      if (Doc && Doc->GetConfigurationByName(Kind))
        Child->SetReferencedConfiguration(Kind);
    }
  }
  aBoard->ShowConfiguration2("Default");
}

void TToSw::CreateBoardPartConfigurations(const std::shared_ptr<IModelDoc2>& aPart,
                                          bool aClearFirst)
{
  if (!aPart)
    return;
  const TPartKinds Kinds = KindsOfPart(FAttDef, aPart);
  const auto Of = [](TFeatureKind aKind) { return static_cast<int>(aKind); };
  FTopPadsExist = Kinds.Top[Of(TFeatureKind::Pads)];
  FBottomPadsExist = Kinds.Bottom[Of(TFeatureKind::Pads)];
  FTopTracksExist = Kinds.Top[Of(TFeatureKind::Tracks)];
  FBottomTracksExist = Kinds.Bottom[Of(TFeatureKind::Tracks)];
  FTopOverlaysExist = Kinds.Top[Of(TFeatureKind::Overlay)];
  FBottomOverlaysExist = Kinds.Bottom[Of(TFeatureKind::Overlay)];
  FTopOverlayTextExist = Kinds.Top[Of(TFeatureKind::OverlayText)];
  FBottomOverlayTextExist = Kinds.Bottom[Of(TFeatureKind::OverlayText)];
  FTopPolygonsExist = Kinds.Top[Of(TFeatureKind::Polygons)];
  FBottomPolygonsExist = Kinds.Bottom[Of(TFeatureKind::Polygons)];
  FViasExist = Kinds.Top[Of(TFeatureKind::Vias)] || Kinds.Bottom[Of(TFeatureKind::Vias)];
  // Each configuration the kinds ask for, with the features it suppresses.
  TMadeStates Wanted;
  for (const char* Kind : KindConfigurationsPresent())
    Wanted.emplace_back(Kind, Kinds.SuppressedIn(Kind));
  // A part that already holds them, each feature suppressed in them as this run would, is left
  // as it is.
  if (aClearFirst &&
      HoldsMadeConfigurations(aPart, OutlinesConfigurations(KindConfigurationsPresent()),
                              KindConfigurationNames()) &&
      HoldsMadeStates(aPart, Wanted))
    return;
  if (aClearFirst)
    if (const auto Default = aPart->GetConfigurationByName("Default");
        Default && UpperCase(Default->GetName()) == "DEFAULT")
    {
      aPart->ShowConfiguration2("Default");
      for (const char* Name : cKindConfigurations)
        aPart->DeleteConfiguration2(Name);
    }
  for (const auto& [Kind, Suppressed] : Wanted)
    if (AddOutlinesConfiguration(aPart, Kind))
      for (const auto& Name : Suppressed)
        SuppressNamedFeature(aPart, Name);
  aPart->ShowConfiguration2("Default");
}

std::shared_ptr<IConfiguration>
TToSw::AddOutlinesConfiguration(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  aDoc->ShowConfiguration2("Default");
  return aDoc->AddConfiguration2(aName, aName + " Outlines", "", false, false, false, false, 0);
}

void TToSw::SuppressNamedFeature(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  StatusBar_SetText(3, "Suppressing " + aName);
  SuppressFeatureByName(aDoc, aName, true);
  StatusBar_SetText(3, "");
}

void TToSw::CreatePcbPartConfigurations(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  if (!aAssembly)
    return;
  for (const char* Kind : KindConfigurationsPresent())
    AddAssemblyFeatureConfiguration(aAssembly, Kind);
  // "Default" is shown before its board component is pointed back at the board's "Default": the
  // component's configuration belongs to the configuration shown, which would otherwise be the
  // last kind's.
  aAssembly->ShowConfiguration2("Default");
  SetComponentReferencedConfiguration(aAssembly, "PCB", "Default");
  StatusBar_Clear();
}

void TToSw::AddAssemblyFeatureConfiguration(const std::shared_ptr<IModelDoc2>& aAssembly,
                                            const std::string& aKind)
{
  StatusBar_SetText(3, aKind);
  aAssembly->ShowConfiguration2("PcbOnly");
  if (!aAssembly->AddConfiguration2(aKind, "Assembly with " + aKind, aKind, true, true, true, true,
                                    0))
    return;
  if (!SetComponentReferencedConfiguration(aAssembly, "PCB", aKind))
  {
    aAssembly->ShowConfiguration2("PcbOnly");
    aAssembly->DeleteConfiguration2(aKind);
  }
}

// ---- the board assembly per layer part, the board part per feature folder

void TToSw::CreateLayerPartConfigurations(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  if (!aAssembly)
    return;
  TSwInterfaceList Parts;
  CollectFeaturesOfType(aAssembly, "Reference", Parts);
  {
    BeginProgress("Setting Configurations", static_cast<int>(Parts.size()));
    const TScopeExit EndRun([] { EndProgress(); });
    for (size_t i = 0; i < Parts.size(); ++i)
    {
      const auto Part = std::dynamic_pointer_cast<IFeature>(Parts[i]);
      if (Part && AddLayerConfiguration(aAssembly, Part->Name() + "_Config"))
        for (size_t j = 0; j < Parts.size(); ++j)
        {
          const auto Other = std::dynamic_pointer_cast<IFeature>(Parts[j]);
          if (j == i || !Other || Other->IsSuppressed())
            continue;
          if (!SelectEntity(Other) || !aAssembly->EditSuppress2())
            MessageDlg("Suppress failed for : " + Other->Name(), mtInformation,
                       TMsgDlgButtons{mbOK}, 0);
        }
      StepProgress();
    }
  }
  aAssembly->ShowConfiguration2("Default");
}

void TToSw::CreateFolderConfigurations(const std::shared_ptr<IModelDoc2>& aPart)
{
  if (!aPart)
    return;
  TSwInterfaceList All;
  CollectFeaturesOfType(aPart, "FtrFolder", All);
  std::vector<std::shared_ptr<IFeature>> Folders;
  for (const auto& Entry : All)
    if (const auto Folder = std::dynamic_pointer_cast<IFeature>(Entry);
        Folder && Folder->Name().find("_Folder") != std::string::npos)
      Folders.push_back(Folder);
  {
    BeginProgress("Setting Configurations", static_cast<int>(Folders.size()));
    const TScopeExit EndRun([] { EndProgress(); });
    for (size_t i = 0; i < Folders.size(); ++i)
    {
      const std::string Name = Folders[i]->Name();
      if (const auto Configuration = AddFolderConfiguration(aPart, Name + "_Config"))
      {
        for (size_t j = 0; j < Folders.size(); ++j)
        {
          if (j == i || Folders[j]->IsSuppressed())
            continue;
          if (aPart->Extension()->SelectByID2(Folders[j]->Name(), UpperCase("FtrFolder"), 0, 0, 0,
                                              false, 0, nullptr, 0) &&
              !aPart->EditSuppress2())
            FErrorReportList->Add("Suppress failed for : " + Name);
        }
        if (!Configuration->Select2(false, 0))
          FErrorReportList->Add("Failed to select Configuration : " + Configuration->GetName());
      }
      StepProgress();
    }
  }
  aPart->ShowConfiguration2("Default");
}

std::shared_ptr<IConfiguration>
TToSw::AddLayerConfiguration(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  aDoc->ShowConfiguration2("Default");
  aDoc->AddConfiguration2(aName, aName + " parts", "", false, false, false, false, 0);
  return aDoc->GetConfigurationByName(aName);
}

std::shared_ptr<IConfiguration>
TToSw::AddFolderConfiguration(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  return AddLayerConfiguration(aDoc, aName);
}

// ---- one assembly configuration per PCB assembly variant

void TToSw::AddConfigurationsForVariants()
{
  fStartTime = Now();
  if (!InitialiseSettings(true))
  {
    EndSwSession();
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  CreatePartPlacementListFromPcbExt();
  std::shared_ptr<IModelDoc2> Assembly;
  GetAssemblyDoc(false, Assembly);
  if (!Assembly)
  {
    // The request still ends its session and shows why nothing was made.
    NotDone(FPcbAssemblyFileName + " does not exist");
    EndSwSession();
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  FSyncAssembly = Assembly;
  GetAssemblyPlaceList();
  const auto Features = Assembly->FeatureManager();
  EnableFeatureTreeUpdate(Assembly, Features, true);
  SetBusyCursor(true);
  TStringList Variants;
  const TScopeExit Closing(
      [&]
      {
        EnableFeatureTreeUpdate(Assembly, Features, false);
        EndSwSession();
        DisplayReportsInMessagePanel(FProductName);
        Variants.Clear();
        fNotFittedDesignators.clear();
        SetBusyCursor(false);
        StatusBar_Clear();
      });
  std::string Remembered;
  GetActiveConfigName(Assembly, Remembered);
  if (Remembered.empty())
    Remembered = "Default";
  GetVariantDataInterfaceLists(Variants);
  {
    BeginProgress("Adding Variant Configurations", Variants.Count() - 1);
    const TScopeExit EndRun([] { EndProgress(); });
    for (int i = 0; i < Variants.Count(); ++i)
    {
      const auto NotFitted = Variants.ObjectAs<TInterfaceListObject>(i);
      if (SetVariantConfigsUsingInterfaceList(Assembly, Variants[i], NotFitted.get(), Remembered))
        FStatusReportList->Add("Configuration added for : " + Variants[i]);
      else
        FErrorReportList->Add("Failed to add configuration for : " + Variants[i]);
      StepProgress();
    }
  }
  if (FPdmSupport)
  {
    ReportVariantDesLists();
    FStatusReportList->Add("Adding DesList customer property to Parts for each variant");
    if (AddDesListCustomPropertiesForVariantsByParameter())
      FStatusReportList->Add(
          "DesList custom properties for Variants added to Parts (by Parameters)");
  }
  std::string Active;
  GetActiveConfigName(Assembly, Active);
  if (Active != Remembered)
  {
    StatusBar_SetText(1, "Restoring default configuration");
    if (!Assembly->ShowConfiguration2(Remembered))
      FErrorReportList->Add("Failed to restore default Configuration");
  }
  SwSave(Assembly);
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Time");
}

bool TToSw::SetVariantConfigsUsingInterfaceList(const std::shared_ptr<IModelDoc2>& aMdoc,
                                                const std::string& aVariantName,
                                                const TInterfaceList* aNotFittedCompVariants,
                                                const std::string& aDefaultConfig)
{
  if (!aMdoc)
    return false;
  std::string Active;
  GetActiveConfigName(aMdoc, Active);
  if (Active != aDefaultConfig && !aMdoc->ShowConfiguration2(aDefaultConfig))
  {
    FErrorReportList->Add("Failed to set the Active configuration to : " + aDefaultConfig);
    return false;
  }
  if (ConfigurationExists(aMdoc, aVariantName))
  {
    StatusBar_SetText(1, "Deleting configuration : " + aVariantName);
    if (!aMdoc->DeleteConfiguration2(aVariantName))
    {
      FErrorReportList->Add("Failed to delete configuration : " + aVariantName);
      return false;
    }
  }
  StatusBar_SetText(1, "Adding configuration : " + aVariantName);
  if (!ReplaceConfiguration(aMdoc, aVariantName))
  {
    FErrorReportList->Add("Failed to add configuration : " + aVariantName);
    return false;
  }
  // The variant's not-fitted designators, for one look-up per placed component.
  fNotFittedDesignators.clear();
  if (aNotFittedCompVariants)
    for (int k = 0; k < aNotFittedCompVariants->Count(); ++k)
      if (const auto Variation = aNotFittedCompVariants->ItemAs<IComponentVariation>(k))
        fNotFittedDesignators.insert(UpperCase(Variation->DM_PhysicalDesignator()));
  {
    BeginProgress("Suppressing Not Fitted components for " + aVariantName,
                  fSwPartPlacementList->Count());
    const TScopeExit EndRun([] { EndProgress(); });
    for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
    {
      StepProgress();
      const auto Record = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
      if (!Record || !Record->fAttribute)
        continue;
      const auto Parameter = Record->fAttribute->GetParameter("SwDesignator");
      const std::string Des = Parameter ? Parameter->GetStringValue() : std::string();
      if (Des.empty() || SameText(Des, "PCB") || !IsNotFittedDesignator(Des))
        continue;
      auto Component = std::dynamic_pointer_cast<IComponent2>(Record->fAttribute->GetEntity());
      if (!Component)
        Component = Record->fSwComp;
      const int Result =
          Component ? Component->SetSuppression2(swComponentSuppressed) : swSuppressionBadComponent;
      const std::string Failed =
          "Failed to suppress : " + Des + " for configuration : " + aVariantName;
      if (Result == swSuppressionBadComponent)
        FErrorReportList->Add(Failed + " | Bad Component");
      else if (Result == swSuppressionBadState)
        FErrorReportList->Add(Failed + " | Bad State");
      else if (Result == swSuppressionChangeFailed)
        FErrorReportList->Add(Failed + " | Changed Failed");
    }
  }
  StatusBar_Clear();
  return true;
}

bool TToSw::IsNotFittedDesignator(const std::string& aDesignator) const
{
  return fNotFittedDesignators.count(UpperCase(aDesignator)) > 0;
}
