// Updating an existing board model from the PCB: the keep-outs, height rules, copper and silkscreen
// of the board's layer documents.
#include "geometry/GeometryNumbers.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/LayerTracks.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/cad/SwTypes.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/DirectAdding.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/UpdateFeatureTags.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwModelUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace FeatureUpdate;

// ---- the features of the board's layer documents

namespace
{

/// Metres to a grid of a nanometre: two depths on the same point of it are the same depth.
long long OnGrid(double aMetres)
{
  return std::llround(aMetres * 1e9);
}

/// Saves and closes a layer document when the update of it ends, also after an error.
class TLayerDocumentUpdate
{
public:
  TLayerDocumentUpdate(TToSw& aLink, const std::string& aDocName) : FLink(aLink), FName(aDocName)
  {
    FLink.SwOpenExt(aDocName, FDoc);
  }
  ~TLayerDocumentUpdate()
  {
    if (!FDoc)
      return;
    try
    {
      // A document the update left as it was is not written again.
      if (FDoc->GetSaveFlag())
        FLink.SwSave(FDoc);
      FLink.CloseSwDoc(FName);
    }
    catch (const std::exception& E)
    {
      FLink.FErrorReportList->Add("Problem saving " + FName + " | " + E.what());
    }
  }
  TLayerDocumentUpdate(const TLayerDocumentUpdate&) = delete;
  TLayerDocumentUpdate& operator=(const TLayerDocumentUpdate&) = delete;
  const std::shared_ptr<IModelDoc2>& Doc() const { return FDoc; }

private:
  TToSw& FLink;
  std::string FName;
  std::shared_ptr<IModelDoc2> FDoc;
};

/// The names of a part's bosses, in the order of its feature tree.
std::vector<std::string> BossNamesOf(const std::shared_ptr<IModelDoc2>& aDoc)
{
  TSwInterfaceList Found;
  GetFeaturesByTypeName(aDoc, "Boss", Found);
  std::vector<std::string> Names;
  for (const auto& Entry : Found)
    if (const auto Boss = std::dynamic_pointer_cast<IFeature>(Entry))
      Names.push_back(Boss->Name());
  return Names;
}

/// The kind of copper an update attribute name stands for, as a row names it ("tracks", "pads",
/// ...): the name without its side and "_Attribute", lower-cased.
std::string CopperKindOf(const std::string& aAttributeName)
{
  std::string Kind = aAttributeName;
  if (const auto At = UpperCase(Kind).find("_ATTRIBUTE"); At != std::string::npos)
    Kind.erase(At);
  for (const std::string Side : {"Top", "Bottom"})
    if (Kind.starts_with(Side))
      Kind.erase(0, Side.size());
  return LowerCase(Kind);
}

} // namespace

void TToSw::UpdatePcbFeatures(TUpdateAction aAction)
{
  if (!InitialiseSettings(true))
    return;
  FKeepModelView = true;
  const TScopeExit View([this] { FKeepModelView = false; });
  const auto Board = SetUpForUpdate();
  if (!Board)
    return;
  bool IsAssembly = false;
  if (!FindOutlineExtrusionInDoc(Board, FAttDef, IsAssembly))
    return;
  // The layer documents in stack-up order: the parts of the board's assembly, or the one part
  // that holds both sides. The board is reached through the sub-assembly or straight as its part
  // depending on which document was active; either way the same parts get the same updates.
  TStringList Docs;
  if (IsAssembly)
    GetBoardOutlineDocList(Board, Docs);
  else
    Docs.Add(Board->GetPathName());
  if (Docs.Count() == 0)
    return;
  const std::string First = Docs[0], Last = Docs[Docs.Count() - 1];
  const int LastIndex = Docs.Count() - 1;
  switch (aAction)
  {
  case uaKEEPOUTS:
    UpdateKeepoutFeatures(First, true, 0);
    UpdateKeepoutFeatures(Last, false, LastIndex);
    break;
  case uaHEIGHTRULES:
    UpdateHeightRuleFeatures(First, true, 0);
    UpdateHeightRuleFeatures(Last, false, LastIndex);
    break;
  case uaANYPCBFEATURE:
    for (int i = 0; i < Docs.Count(); ++i)
      UpdatePcbFeature(Docs[i], i);
    break;
  case uaOUTLINETOPSILKSCREEN:
    UpdateSilkScreenFeature(First, true, false, 0);
    break;
  case uaOUTLINEBOTTOMSILKSCREEN:
    UpdateSilkScreenFeature(Last, false, false, LastIndex);
    break;
  case uaOUTLINETOPSILKTEXT:
    UpdateSilkScreenFeature(First, true, true, 0);
    break;
  case uaOUTLINEBOTTOMSILKTEXT:
    UpdateSilkScreenFeature(Last, false, true, LastIndex);
    break;
  default:
    break;
  }
}

void TToSw::UpdateKeepoutFeatures(const std::string& aDocName, bool aTop, int aMlIndex)
{
  const TLayerDocumentUpdate Update(*this, aDocName);
  const auto& Doc = Update.Doc();
  if (!Doc)
    return;
  const auto Boss = FindFeatureByTypeAndAttributeName(FAttDef, Doc, "Boss",
                                                      aTop ? "SwTopKeepout" : "SwBottomKeepout");
  const std::string Part = ExtractFileName(aDocName);
  if (Boss)
  {
    const std::string BossName = Boss->Name();
    TBoardOutlineObjectList Keepouts;
    if (GetKeepoutLists(aTop, Keepouts))
    {
      bool Changed = false;
      ReplaceFeatureSketchGeometry(Doc, Boss, Keepouts, &Changed);
      FStatusReportList->Add((Changed ? "Updated " : "Unchanged ") + BossName + " in " + Part);
      return;
    }
    // The side has no keep-out left: the boss goes, with its sketch, rather than keep a
    // keep-out the PCB no longer has.
    RemoveBossOfUpdate(Doc, Boss, Part, "keep-outs left on " + SideLayerName(aTop, aMlIndex));
  }
  else if (const auto Extrusion = GetLayerExtrusion(Doc, aTop, aMlIndex))
  {
    // Only the side asked: a part holding both sides already has the other side's boss.
    CreateKeepoutFeature(Doc, aTop, Extrusion, aMlIndex);
    auto& Built = *fMultiLayerObjectList->GetLayerRecord(aMlIndex)->fKeepOutsFolderFeatures;
    const bool Made = !Built.empty();
    // The boss is put in its folder here: a later folder step of this link must not take it.
    Built.clear();
    if (!Made)
      return;
  }
  else
    return;
  // The part's keep-out bosses in the folder a build puts them in, the top side's first.
  TSwInterfaceList Bosses;
  for (const char* Tag : {"SwTopKeepout", "SwBottomKeepout"})
    if (const auto Found = FindFeatureByTypeAndAttributeName(FAttDef, Doc, "Boss", Tag))
      Bosses.push_back(Found);
  if (!Boss)
    if (const auto Made = FindFeatureByTypeAndAttributeName(
            FAttDef, Doc, "Boss", aTop ? "SwTopKeepout" : "SwBottomKeepout"))
      FStatusReportList->Add("Added " + Made->Name() + " to " + Part);
  ArrangeRuleFolder(Doc, aMlIndex, true, Bosses);
}

void TToSw::ArrangeRuleFolder(const std::shared_ptr<IModelDoc2>& aDoc, int aMlIndex, bool aKeepouts,
                              const TSwInterfaceList& aBosses)
{
  const std::string Name = aKeepouts ? "Keepouts" : "HeightRules";
  auto Folder = FindFeatureByName(aDoc, Name);
  if (Folder && Folder->GetTypeName() != "FtrFolder")
    Folder = nullptr;
  if (aBosses.empty())
  {
    // A build makes no folder for a part without such bosses.
    if (Folder && !DeleteFeaturesAndSketches(aDoc, TSwInterfaceList{Folder}, TSwInterfaceList{}))
      FErrorReportList->Add("Failed to remove folder " + Name);
    return;
  }
  // Each boss moved in turn: the folder then holds them in the order given.
  if (Folder)
  {
    MoveFeaturesToFolder(aDoc, Folder, aBosses);
    return;
  }
  CreateFeatureFolder(aDoc, Name, aBosses, Folder);
  if (Folder)
    Folder->SetDescription(LayerFolderDescription(aMlIndex, aKeepouts ? "Keepout" : "HeightRule"));
}

std::string TToSw::SideLayerName(bool aTop, int aMlIndex) const
{
  if (aMlIndex < 0 || aMlIndex >= fMultiLayerObjectList->Count())
    return aTop ? "Top" : "Bottom";
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aMlIndex);
  return aTop ? Record->fUpperLayerName : Record->fLowerLayerName;
}

void TToSw::RemoveBossOfUpdate(const std::shared_ptr<IModelDoc2>& aDoc,
                               const std::shared_ptr<IFeature>& aBoss, const std::string& aPart,
                               const std::string& aNoneLeft)
{
  const std::string BossName = aBoss->Name();
  TSwInterfaceList Sketches;
  if (auto Sketch = GetProfileSketchFeature(aBoss))
    Sketches.push_back(Sketch);
  if (DeleteFeaturesAndSketches(aDoc, TSwInterfaceList{aBoss}, Sketches))
    FStatusReportList->Add("Removed " + BossName + " from " + aPart + ": no " + aNoneLeft);
  else
    FErrorReportList->Add("Failed to remove " + BossName + " from " + aPart);
}

void TToSw::UpdateHeightRuleFeatures(const std::string& aDocName, bool aTop, int aMlIndex)
{
  const TLayerDocumentUpdate Update(*this, aDocName);
  const auto& Doc = Update.Doc();
  if (!Doc)
    return;
  TSwInterfaceList Bosses;
  ImportHeightRulesOf(Doc, true, &Bosses);
  // The bosses by their tag (upper-cased): the builder tags each with its rule's name.
  std::unordered_map<std::string, std::shared_ptr<IFeature>> ByTag;
  for (const auto& Entry : Bosses)
    if (const auto Boss = std::dynamic_pointer_cast<IFeature>(Entry))
      if (const auto Tag = FindEntityAttribute(FAttDef, Boss))
        ByTag.try_emplace(UpperCase(Tag->GetName()), Boss);
  TOutlineLists Rules(true);
  {
    // The reader names every room it reads as if a feature were made of it; the update reports
    // what it does with each rule's boss instead.
    const int Rows = FStatusReportList->Count();
    HeightRulesToObjectList(Rules);
    while (FStatusReportList->Count() > Rows)
      FStatusReportList->Delete(FStatusReportList->Count() - 1);
  }
  const std::string Part = ExtractFileName(aDocName);
  const size_t Held = ByTag.size();
  RemoveHeightRuleBossesWithoutRule(Doc, Bosses, ByTag, Rules, Part);
  bool Arrange = ByTag.size() != Held;
  std::shared_ptr<IFeature> Extrusion;
  bool ExtrusionSought = false;
  for (const auto& Rule : Rules)
  {
    if (Rule->Top != aTop)
      continue;
    PrepareHeightRuleList(*Rule);
    const auto Found = ByTag.find(UpperCase(Rule->AttributeName));
    if (Found != ByTag.end())
    {
      bool Changed = false;
      ReplaceFeatureSketchGeometry(Doc, Found->second, *Rule, &Changed);
      if (OnGrid(GetExtrusionDepth(Found->second)) != OnGrid(Rule->BodyHeight))
      {
        SetExtrusionDepth(Doc, Found->second, Rule->BodyHeight);
        Changed = true;
      }
      FStatusReportList->Add((Changed ? "Updated " : "Unchanged ") + Found->second->Name() +
                             " in " + Part);
    }
    else if (!Rule->IsEmpty())
    {
      // Only the rule without a boss is built: the side's other bosses stay as they are.
      if (!ExtrusionSought)
        Extrusion = GetLayerExtrusion(Doc, aTop, aMlIndex);
      ExtrusionSought = true;
      if (Extrusion)
        CreateHeightRuleFeature(Doc, *Rule, Extrusion, aMlIndex);
    }
  }
  // The new bosses are put in their folder here: a later folder step of this link must not take
  // them.
  if (Extrusion)
  {
    auto& Built = *fMultiLayerObjectList->GetLayerRecord(aMlIndex)->fHeightRuleFolderFeatures;
    Arrange = Arrange || !Built.empty();
    Built.clear();
  }
  if (!Arrange)
    return;
  // The part's height-rule bosses in the folder a build puts them in: the top side's rules, then
  // the bottom side's, each in the order of the rules.
  TSwInterfaceList InOrder;
  for (const bool Top : {true, false})
    for (const auto& Rule : Rules)
      if (Rule->Top == Top)
        if (const auto Boss = FindFeatureByTypeAndAttributeName(
                FAttDef, Doc, "Boss", Rule->ListName + "_" + "SwHeightRule"))
          InOrder.push_back(Boss);
  ArrangeRuleFolder(Doc, aMlIndex, false, InOrder);
}

void TToSw::RemoveHeightRuleBossesWithoutRule(
    const std::shared_ptr<IModelDoc2>& aDoc, const TSwInterfaceList& aBosses,
    std::unordered_map<std::string, std::shared_ptr<IFeature>>& aByTag, const TOutlineLists& aRules,
    const std::string& aPart)
{
  // A boss whose rule one side of the PCB still has is kept (also by the other side's update).
  std::unordered_set<std::string> Held;
  for (const auto& Rule : aRules)
    Held.insert(UpperCase(Rule->ListName + "_" + "SwHeightRule"));
  const std::string Suffix = "_SwHeightRule";
  // In the order of the feature tree, so that the rows come in the same order every time.
  for (const auto& Entry : aBosses)
  {
    const auto Boss = std::dynamic_pointer_cast<IFeature>(Entry);
    const auto Tag = Boss ? FindEntityAttribute(FAttDef, Boss) : nullptr;
    if (!Tag)
      continue;
    const std::string Name = Tag->GetName();
    const auto Found = aByTag.find(UpperCase(Name));
    if (Found == aByTag.end() || Found->second != Boss || Held.count(Found->first) ||
        !Found->first.ends_with(UpperCase(Suffix)))
      continue;
    aByTag.erase(Found);
    RemoveBossOfUpdate(aDoc, Boss, aPart,
                       "height rule " + Name.substr(0, Name.size() - Suffix.size()) + " left");
  }
}

void TToSw::UpdateSilkScreenFeature(const std::string& aDocName, bool aTop, bool aText,
                                    int aMlIndex)
{
  const TLayerDocumentUpdate Update(*this, aDocName);
  const auto& Doc = Update.Doc();
  if (!Doc)
    return;
  const std::string Tag =
      std::string(aTop ? "SwTop" : "SwBottom") + (aText ? "OverlayTextBoss" : "OverlayBoss");
  const TOutliningAction Action = aText ? olOVERLAYTEXT : olOVERLAYS;
  TOutlineLists Lists(true);
  const bool HasLists =
      GetOutlineListsFromVedidi(aMlIndex, Action, aTop, false, true, Lists) && !Lists.IsEmpty();
  auto Boss = FindFeatureByTypeAndAttributeName(FAttDef, Doc, "Boss", Tag);
  // A boss the builder made carries the tag its outline lists give it.
  if (!Boss && HasLists && !Lists.First()->AttributeName.empty())
    Boss = FindFeatureByTypeAndAttributeName(FAttDef, Doc, "Boss", Lists.First()->AttributeName);
  if (Boss)
  {
    if (HasLists)
      UpdateCopperBoss(Doc, Boss, Lists, aMlIndex);
    return;
  }
  // A build whose sketch could not be extruded left the sketch alone (and the sketch of the open
  // shapes beside it). One that still holds the PCB's silkscreen is left as it is (building it
  // again fails alike and leaves a second sketch); one that does not is taken away before the
  // silkscreen is built again.
  if (const auto Left =
          HasLists ? FindFeatureByName(Doc, Lists.First()->ListName + "Sketch") : nullptr)
  {
    const auto Sketch = std::dynamic_pointer_cast<ISketch>(Left->GetSpecificFeature2());
    TBoardOutlineObjectList Template, GapList, Closed;
    PrepareCopperLists(Lists, Template, GapList);
    Closed.MoveObjectsFromLists(Lists);
    Closed.AddListProperties(Template);
    OrientListForSketch(Closed, Sketch);
    if (Sketch && SketchHoldsList(Sketch, Closed) &&
        GapSketchHolds(Doc, Template.ListName, GapList))
      return;
    TSwInterfaceList Sketches{Left};
    if (const auto Gaps = FindFeatureByName(Doc, GapSketchListName(Template.ListName) + "Sketch"))
      Sketches.push_back(Gaps);
    DeleteFeaturesAndSketches(Doc, TSwInterfaceList{}, Sketches);
  }
  const int Last = fMultiLayerObjectList->Count() - 1;
  if (aTop && aMlIndex == 0)
    GetLayerFeatureOutlines(Doc, 0, false, true, Action);
  else if (!aTop && aMlIndex == Last)
    GetLayerFeatureOutlines(Doc, Last, false, false, Action);
}

bool TToSw::SideOfGapsOnlyUnchanged(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                    bool aUpper, TOutliningAction aAction,
                                    const std::string& aBossName)
{
  const auto Gaps = FindFeatureByName(aDoc, GapSketchListName(aBossName) + "Sketch");
  if (!Gaps)
    return false;
  TOutlineLists Lists(true);
  if (GetOutlineListsFromVedidi(aIndex, aAction, aUpper, false, true, Lists) && !Lists.IsEmpty())
  {
    TBoardOutlineObjectList Template, GapList;
    PrepareCopperLists(Lists, Template, GapList);
    if (Lists.IsEmpty() && GapSketchHolds(aDoc, Template.ListName, GapList))
      return true;
  }
  DeleteFeaturesAndSketches(aDoc, TSwInterfaceList{}, TSwInterfaceList{Gaps});
  return false;
}

void TToSw::UpdatePcbFeature(const std::string& aDocName, int aIndex)
{
  if (aIndex < 0 || aIndex >= fMultiLayerObjectList->Count())
    return;
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  for (const bool Upper : {true, false})
  {
    const auto& Layer = Upper ? Record->fUpperLayerData : Record->fLowerLayerData;
    if (!Layer)
      continue;
    Layer->fUpdateAttributeNames.Clear();
    Layer->PopulateUpdateAttributeNames();
    if (Layer->fUpdateAttributeNames.Count() == 0)
      continue;
    const TLayerDocumentUpdate Update(*this, aDocName);
    const auto& Doc = Update.Doc();
    if (!Doc)
      continue;
    std::shared_ptr<IModelDoc2> Active;
    ActivateSwDoc(Doc->GetTitle(), Active);
    for (const auto& Name : Layer->fUpdateAttributeNames)
    {
      const TOutliningAction Action = TLayerData::ActionFromAttributeName(Name);
      // The boss is found by the name the builder gave it, which for a plane is "...Plane".
      bool Pads = false, Vias = false, Tracks = false, Polygons = false, Silk = false,
           SilkText = false;
      std::string Word;
      GetMultiLayerAction(Action, Pads, Vias, Tracks, Polygons, Silk, SilkText, Word);
      const std::string FeatureName = Record->BuildBossName(Upper, !FMultiLayerMode, Word);
      auto Boss = FindFeatureByTypeAndAttributeNamePart(FAttDef, Doc, "Boss", FeatureName);
      // A plane's boss carries the tag every plane shares: it is known by its name.
      if (!Boss && Action == olPLANES)
        Boss = FindFeatureByName(Doc, FeatureName);
      const std::string Part = ExtractFileName(aDocName);
      // Polygons are one boss per net, each found by its own tag.
      if (Action == olPOLYGONS && UpdatePolygonNetBosses(Doc, aIndex, Upper, FeatureName, Part))
        continue;
      if (!Boss && SideOfGapsOnlyUnchanged(Doc, aIndex, Upper, Action, FeatureName))
      {
        FStatusReportList->Add("Unchanged " + GapSketchListName(FeatureName) + " in " + Part);
        continue;
      }
      if (!Boss)
      {
        // A side without that kind of copper builds nothing, and nothing is said to be added; each
        // boss built is named as it is called (pours are one boss per net, named after it).
        const auto Before = BossNamesOf(Doc);
        GetLayerFeatureOutlines(Doc, aIndex, false, Upper, Action);
        for (const auto& Name : BossNamesOf(Doc))
          if (std::find(Before.begin(), Before.end(), Name) == Before.end())
            FStatusReportList->Add("Added " + Name + " to " + Part);
        continue;
      }
      TOutlineLists Lists(true);
      if (GetOutlineListsFromVedidi(aIndex, Action, Upper, false, true, Lists) && !Lists.IsEmpty())
      {
        const bool Changed = UpdateCopperBoss(Doc, Boss, Lists, aIndex);
        FStatusReportList->Add((Changed ? "Updated " : "Unchanged ") + FeatureName + " in " + Part);
        continue;
      }
      // The layer has none of that copper left: the boss goes, with its sketch, rather than keep
      // copper the PCB no longer has.
      RemoveBossOfUpdate(Doc, Boss, Part,
                         CopperKindOf(Name) + " left on " +
                             (Upper ? Record->fUpperLayerName : Record->fLowerLayerName));
    }
    const bool Added = !Record->fFolderFeatures->empty();
    CreateLayerFeatureFolders(Doc, aIndex);
    Record->fFolderFeatures->clear();
    if (Added)
      OrderLayerFolder(Doc, aIndex);
  }
}

void TToSw::OrderLayerFolder(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex)
{
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const auto Folder = FindFeatureByName(aDoc, Record->fLayerObjectFolderName);
  if (!Folder)
    return;
  // The names of the bosses in the order a build makes them, each kind upper side first.
  std::vector<std::string> Keys;
  for (const char* Word :
       {"Pads", "Vias", "Tracks", "Polygons", "Plane", "SilkScreen", "SilkScreenText"})
    for (const bool Upper : {true, false})
      Keys.push_back(UpperCase(Record->BuildBossName(Upper, !FMultiLayerMode, Word)));
  // The extrusion first, cuts last; each boss by the longest name of its kind its name or tag
  // holds; anything else stays behind the member before it.
  const size_t Last = Keys.size() + 2;
  const auto RankOf = [&](const std::shared_ptr<IFeature>& aMember, size_t aBefore)
  {
    const std::string Type = aMember->GetTypeName();
    if (Type == "Extrusion")
      return size_t{0};
    if (Type == "Cut")
      return Last;
    const auto Tag = FindEntityAttribute(FAttDef, aMember);
    const std::string Name = UpperCase(aMember->Name()),
                      TagName = Tag ? UpperCase(Tag->GetName()) : std::string();
    size_t Rank = aBefore, Longest = 0;
    for (size_t K = 0; K < Keys.size(); ++K)
      if (Keys[K].size() > Longest &&
          (Name.find(Keys[K]) != std::string::npos || TagName.find(Keys[K]) != std::string::npos))
      {
        Rank = K + 1;
        Longest = Keys[K].size();
      }
    return Rank;
  };
  std::vector<std::pair<size_t, std::shared_ptr<IFeature>>> Members;
  for (const auto& Member : Folder->GetFolderFeatures())
    Members.emplace_back(RankOf(Member, Members.empty() ? 0 : Members.back().first), Member);
  if (std::is_sorted(Members.begin(), Members.end(),
                     [](const auto& aA, const auto& aB) { return aA.first < aB.first; }))
    return;
  std::stable_sort(Members.begin(), Members.end(),
                   [](const auto& aA, const auto& aB) { return aA.first < aB.first; });
  // Each member moved in turn: the folder then holds them in the build's order.
  TSwInterfaceList InOrder;
  for (const auto& Member : Members)
    InOrder.push_back(Member.second);
  MoveFeaturesToFolder(aDoc, Folder, InOrder);
}

/// The polygon bosses of one layer of a layer document by net.
struct TToSw::TPolygonNetBosses
{
  struct TNetBoss
  {
    std::shared_ptr<IFeature> Boss;
    std::string Net;
  };
  std::vector<TNetBoss> Bosses;
  /// Each net's place in Bosses, by the net's name upper-cased.
  std::unordered_map<std::string, size_t> ByNet;
  /// The boss of the layer's polygon tag whose name does not tell its net (renamed).
  std::shared_ptr<IFeature> Unnamed;
  /// Whether a boss holds the layer's polygon tag: a net added then is tagged after its own boss.
  bool FirstTagHeld = false;

  /// aBoss as the boss of aNet, unless the net has one already.
  void Add(const std::shared_ptr<IFeature>& aBoss, const std::string& aNet)
  {
    if (ByNet.try_emplace(UpperCase(aNet), Bosses.size()).second)
      Bosses.push_back({aBoss, aNet});
  }
};

bool TToSw::UpdatePolygonNetBosses(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex, bool aUpper,
                                   const std::string& aFeatureName, const std::string& aPart)
{
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const std::string LayerName = aUpper ? Record->fUpperLayerName : Record->fLowerLayerName;
  TPolygonNetBosses Bosses;
  CollectPolygonNetBosses(aDoc, aIndex, aUpper, aFeatureName, Bosses);
  // A layer without polygon bosses is built as a build makes it.
  if (Bosses.Bosses.empty() && !Bosses.Unnamed)
    return false;
  TOutlineLists Lists(true);
  if (!PolygonPoursPerNet(aIndex, aUpper, aFeatureName, Lists))
    return false;
  // The polygon tag's boss whose name does not tell its net stands for the first net without a
  // boss of its own.
  if (Bosses.Unnamed)
  {
    for (const auto& Net : Lists)
      if (!Bosses.ByNet.count(UpperCase(PolygonNetOf(*Net, LayerName))))
      {
        Bosses.Add(Bosses.Unnamed, PolygonNetOf(*Net, LayerName));
        Bosses.Unnamed = nullptr;
        break;
      }
    if (Bosses.Unnamed)
      Bosses.Bosses.push_back({Bosses.Unnamed, ""});
  }
  RemoveBossesOfNetsNotPoured(aDoc, Bosses, Lists, aFeatureName, LayerName, aPart);
  UpdateOrAddNetBosses(aDoc, aIndex, Bosses, Lists, LayerName, aPart);
  return true;
}

std::string TToSw::PolygonNetOf(const TBoardOutlineObjectList& aList, const std::string& aLayerName)
{
  return aList.ListName.substr(std::min(aLayerName.size(), aList.ListName.size()));
}

void TToSw::CollectPolygonNetBosses(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                    bool aUpper, const std::string& aFeatureName,
                                    TPolygonNetBosses& aBosses)
{
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const std::string LayerName = aUpper ? Record->fUpperLayerName : Record->fLowerLayerName;
  // A side without a copper layer of its own (the lower side of a one-record stack) pours nothing
  // and holds no boss: every tag would seem to start with its empty name.
  if (LayerName.empty())
    return;
  const std::string OtherSide = Record->BuildBossName(!aUpper, !FMultiLayerMode, "Polygons");
  const std::string UpperLayer = UpperCase(LayerName);
  const std::string Suffix = "_ATTRIBUTE";
  // The boss holding the layer's polygon tag tells its net by its name; each further net's boss
  // by its own tag.
  TSwInterfaceList Found;
  GetFeaturesByTypeName(aDoc, "Boss", Found);
  for (const auto& Entry : Found)
  {
    const auto Boss = std::dynamic_pointer_cast<IFeature>(Entry);
    const auto Tag = Boss ? FindEntityAttribute(FAttDef, Boss) : nullptr;
    if (!Tag)
      continue;
    const std::string Name = UpperCase(Tag->GetName());
    std::string Net;
    if (Name.find(UpperCase(aFeatureName)) != std::string::npos)
    {
      aBosses.FirstTagHeld = true;
      const std::string BossName = Boss->Name();
      if (!UpperCase(BossName).starts_with(UpperLayer))
      {
        aBosses.Unnamed = Boss;
        continue;
      }
      Net = BossName.substr(LayerName.size());
    }
    else if (SameText(GetAttributeParameterValue(Tag, "SwElementName"), "Polygons") &&
             Name.find(UpperCase(OtherSide)) == std::string::npos && Name.starts_with(UpperLayer) &&
             Name.ends_with(Suffix) && Name.size() >= UpperLayer.size() + Suffix.size())
      Net =
          Tag->GetName().substr(LayerName.size(), Name.size() - UpperLayer.size() - Suffix.size());
    else
      continue;
    aBosses.Add(Boss, Net);
  }
}

bool TToSw::PolygonPoursPerNet(int aIndex, bool aUpper, const std::string& aFeatureName,
                               TOutlineLists& aLists)
{
  GetOutlineListsFromVedidi(aIndex, olPOLYGONS, aUpper, false, true, aLists);
  if (aLists.IsEmpty())
    return true;
  // Outlines not made from host polygons are one boss for the layer, as a build makes them.
  if (!aLists.First()->IsVedidiPolygon)
    return false;
  const std::string FirstTag = aLists.First()->AttributeName;
  aLists.First()->BodyHeight /= FSwFactor;
  TBoardOutlineObjectList::ScaleLists(aLists, FSwFactor);
  TBoardOutlineObjectList GapList;
  GapList.AddListProperties(*aLists.First());
  GapList.GetGapElements(aLists);
  SetOpenCopperShapesApart(aLists, GapList, aFeatureName);
  ListsOfPolygonNets(aLists);
  for (auto& Net : aLists)
    Net->AttributeName = FirstTag;
  return true;
}

void TToSw::RemoveBossesOfNetsNotPoured(const std::shared_ptr<IModelDoc2>& aDoc,
                                        TPolygonNetBosses& aBosses, const TOutlineLists& aLists,
                                        const std::string& aFeatureName,
                                        const std::string& aLayerName, const std::string& aPart)
{
  std::unordered_set<std::string> Poured;
  for (const auto& Net : aLists)
    Poured.insert(UpperCase(PolygonNetOf(*Net, aLayerName)));
  // The boss of a net no longer poured there goes first: its tag is free for a net that comes.
  for (auto& Net : aBosses.Bosses)
  {
    if (Poured.count(UpperCase(Net.Net)))
      continue;
    const std::string BossName = Net.Boss->Name();
    const std::shared_ptr<IAttribute> Tag = FindEntityAttribute(FAttDef, Net.Boss);
    const bool HeldFirstTag =
        Tag && UpperCase(Tag->GetName()).find(UpperCase(aFeatureName)) != std::string::npos;
    TSwInterfaceList Sketches;
    if (auto Sketch = GetProfileSketchFeature(Net.Boss))
      Sketches.push_back(Sketch);
    if (!DeleteFeaturesAndSketches(aDoc, TSwInterfaceList{Net.Boss}, Sketches))
    {
      FErrorReportList->Add("Failed to remove " + BossName + " from " + aPart);
      continue;
    }
    aBosses.FirstTagHeld = aBosses.FirstTagHeld && !HeldFirstTag;
    FStatusReportList->Add(
        "Removed " + BossName + " from " + aPart + ": no polygons" +
        (aLists.IsEmpty() || Net.Net.empty() ? std::string() : " of " + Net.Net) + " left on " +
        aLayerName);
  }
}

void TToSw::UpdateOrAddNetBosses(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                 TPolygonNetBosses& aBosses, TOutlineLists& aLists,
                                 const std::string& aLayerName, const std::string& aPart)
{
  std::shared_ptr<IFeature> Extrusion;
  TSwInterfaceList Added;
  for (const auto& Net : aLists)
  {
    const auto It = aBosses.ByNet.find(UpperCase(PolygonNetOf(*Net, aLayerName)));
    if (It != aBosses.ByNet.end())
    {
      const auto& Boss = aBosses.Bosses[It->second].Boss;
      bool Changed = false;
      ReplaceFeatureSketchGeometry(aDoc, Boss, *Net, &Changed);
      FStatusReportList->Add((Changed ? "Updated " : "Unchanged ") + Boss->Name() + " in " + aPart);
      continue;
    }
    if (!Extrusion)
      Extrusion = FindLayerRecordExtrusion(aDoc, aIndex);
    if (!Extrusion)
      break;
    if (aBosses.FirstTagHeld)
      Net->AttributeName = PolygonNetTag(Net->ListName);
    const std::string BossName = Net->ListName;
    if (auto Feature = CopperShapeFeature(*Net, aDoc, Extrusion, FSketchOnly))
    {
      aBosses.FirstTagHeld = true;
      Added.push_back(Feature);
      FStatusReportList->Add("Added " + BossName + " to " + aPart);
    }
  }
  if (!Added.empty())
  {
    std::shared_ptr<IFeature> Folder;
    CreateFeatureFolder(aDoc, aLayerName + "_Polygons", Added, Folder);
  }
}
