// The PCB Tools engine reading what the tags of a part or assembly say: the board or panel outline
// and its thickness, the layer extrusions, holes, cut-outs, keep-outs and height rules, and the
// tagged components, into the data view's records and the docked panel's named lists.
#include "core/UiHelpers.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swlayer/PcbToolsShowDataForm.h"
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwPlacementRecords.h"

namespace
{

/// The tagged features of a list with their tags and element names, read once for all groups.
TPcbToolsFunctions::TTaggedFeatures ReadTags(const std::shared_ptr<IAttributeDef>& aDef,
                                             const TSwInterfaceList& aFeatures)
{
  TPcbToolsFunctions::TTaggedFeatures Result;
  Result.reserve(aFeatures.size());
  for (const auto& Entry : aFeatures)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    const auto Tag = Feature ? FindEntityAttribute(aDef, Feature) : nullptr;
    // Entries that are no features or carry no tag drop out here, so the Select methods can use
    // Feature and Tag without checking them.
    if (Tag)
      Result.push_back({Feature, Tag, GetAttributeParameterValue(Tag, "SwElementName")});
  }
  return Result;
}

/// A record of a feature with its name and its tag's name.
std::shared_ptr<TFeatureData> NewRecord(TFeatureDataList& aList,
                                        const TPcbToolsFunctions::TTaggedFeature& aFeature)
{
  auto Data = aList.Add();
  Data->fFeatureName = aFeature.Feature->Name();
  Data->fAttributeName = aFeature.Tag->GetName();
  return Data;
}

/// The docked panel's entry: aName with a new list as its object.
TStringList& AddNamedList(TStringList& aLists, const std::string& aName)
{
  // The local pointer ends with this call; the returned reference stays usable through the object
  // that aLists holds.
  auto List = std::make_shared<TStringList>();
  aLists.AddObject(aName, List);
  return *List;
}

} // namespace

// Compares the whole name, ignoring case: place_region matches, PLACE_REGION_2 does not.
bool TPcbToolsFunctions::IsPlaceOrRouteElement(const std::string& aElementName)
{
  static const char* const cElements[] = {"ROUTE_OUTLINE", "PLACE_OUTLINE", "ROUTE_KEEPOUT",
                                          "VIA_KEEPOUT",   "PLACE_KEEPOUT", "PLACE_REGION"};
  const std::string Name = UpperCase(aElementName);
  for (const char* Element : cElements)
    if (Name == Element)
      return true;
  return false;
}

// ---- gathering

void TPcbToolsFunctions::GatherPartFeatureData(TPcbToolsShowData& aView,
                                               const std::shared_ptr<IModelDoc2>& aModel)
{
  aView.fHeightUnits = "Meters";
  bool Panel = false;
  const auto Outline = FindOutlineExtrusionInModel(aModel, FAttDef, Panel);
  if (!Outline)
  {
    // The caller gets no result that tells of this exit; PopulateShowDataForAssembly carries on
    // with the components afterwards.
    aView.ShowNoAttributeDataMessage();
    return;
  }
  aView.fIsPanel = Panel;
  TFeatureData& Board = *aView.fBoardOrPanelFeatureData;
  Board.fFeatureName = Outline->Name();
  Board.fFeatureType = Panel ? "Panel Outline" : "Board Outline";
  Board.fAttributeName = Panel ? "PanelFeature" : "SwBoardOutlineExtrudeAttribute";
  Board.fHeight = GetExtrudeFeatureDepth(Outline);

  TSwInterfaceList Features;
  GetAllFeatures(aModel, Features);
  for (const auto& Entry : Features)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    // The outline already has its own record in fBoardOrPanelFeatureData and must not appear a
    // second time in the feature list.
    if (!Feature || Feature == Outline)
      continue;
    const auto Tag = FindEntityAttribute(FAttDef, Feature);
    if (!Tag)
      continue;
    // The element name can stay empty here, because NewRecord reads only the feature and its tag.
    auto Data = NewRecord(*aView.fFeatureDataList, {Feature, Tag, ""});
    const std::string Element = GetAttributeParameterValue(Tag, "SwElementName");
    // PLACE_OUTLINE gets its side and its depth, ROUTE_KEEPOUT only its side; an element outside
    // the fixed names is shown as it is, with no height set.
    if (IsPlaceOrRouteElement(Element))
    {
      Data->fFeatureType = Element + " | " + GetSideFromName(Tag);
      if (ContainsText(Element, "PLACE"))
        Data->fHeight = GetExtrudeFeatureDepth(Feature);
    }
    else
      Data->fFeatureType = Element;
  }
}

// Fills one list per kind of feature, where GatherPartFeatureData puts all tagged features into a
// single list. The docked panel depends on these separate lists.
void TPcbToolsFunctions::GatherBoardPartFeatureData(TPcbToolsShowData& aView,
                                                    const std::shared_ptr<IModelDoc2>& aModel)
{
  aView.fHeightUnits = "Meters";
  // Set before the outline is looked for, so the part name is there even when the search below
  // finds nothing.
  if (aModel)
    aView.fBoardOrPanelPart->fPartName = ExtractFileName(aModel->GetTitle());
  // Passed to the outline search and then on to GetFeaturesWithAttributeInDocument, so the search
  // has to run first.
  bool Assembly = false;
  const auto Outline = FindOutlineExtrusionInDoc(aModel, FAttDef, Assembly);
  if (!Outline)
  {
    aView.ShowNoAttributeDataMessage();
    return;
  }
  aView.fIsPanel = false;
  TFeatureData& Board = *aView.fBoardOrPanelFeatureData;
  Board.fFeatureName.clear();
  Board.fFeatureType = "Board Outline";
  Board.fAttributeName = "SwBoardOutlineExtrudeAttribute";
  Board.fHeight = GetExtrudeFeatureDepth(Outline);

  TSwInterfaceList Features;
  GetFeaturesWithAttributeInDocument(FAttDef, aModel, Features, Assembly);
  // Tags and element names are read once, and the four selections then work on the same list. They
  // do not exclude one another: a feature is recorded in each group whose test its element name
  // passes.
  const TTaggedFeatures Tagged = ReadTags(FAttDef, Features);
  SelectLayerFeatures(aView, Tagged);
  SelectHoleFeatures(aView, Tagged);
  SelectCutOutFeatures(aView, Tagged);
  SelectRuleFeatures(aView, Tagged, Outline);
}

// Looks for the two markers anywhere in the element name, so a name with further text around a
// marker still counts as a layer.
void TPcbToolsFunctions::SelectLayerFeatures(TPcbToolsShowData& aView,
                                             const TTaggedFeatures& aFeatures)
{
  for (const auto& Entry : aFeatures)
    if (ContainsText(Entry.ElementName, "PcbMultiLayerCoreOrPrepreg") ||
        ContainsText(Entry.ElementName, "PcbOutlineFeature"))
      AddLayerData(aView, Entry);
}

// Needs an exact match including case: ViaHoles is taken, viaholes or ViaHoles2 is not.
void TPcbToolsFunctions::SelectHoleFeatures(TPcbToolsShowData& aView,
                                            const TTaggedFeatures& aFeatures)
{
  // The model builder's five hole cuts, and the mounting holes the PCB Tools tag as drilled holes.
  static const char* const cHoleElements[] = {
      "PlatedHoles", "NonPlatedHoles",     "PlatedMountingHoles", "NonPlatedMountingHoles",
      "ViaHoles",    "SwIdfDrilledHoleCut"};
  for (const auto& Entry : aFeatures)
    for (const char* Element : cHoleElements)
      if (Entry.ElementName == Element)
      {
        AddHoleData(aView, Entry);
        // Leaves only the loop over the element names; the next feature is still examined.
        break;
      }
}

// An exact, case-sensitive match, as for the holes.
void TPcbToolsFunctions::SelectCutOutFeatures(TPcbToolsShowData& aView,
                                              const TTaggedFeatures& aFeatures)
{
  for (const auto& Entry : aFeatures)
    if (Entry.ElementName == "SwCutOut")
      AddCutOutData(aView, Entry);
}

// Skips the outline, which the board record already describes, and sends each other feature to at
// most one of two lists. HeightRule is matched with its case, KEEPOUT without regard to it.
void TPcbToolsFunctions::SelectRuleFeatures(TPcbToolsShowData& aView,
                                            const TTaggedFeatures& aFeatures,
                                            const std::shared_ptr<IFeature>& aOutline)
{
  for (const auto& Entry : aFeatures)
  {
    if (Entry.Feature == aOutline)
      continue;
    // A height rule whose element also holds "KEEPOUT" stays a height rule.
    if (Entry.ElementName.find("HeightRule") != std::string::npos)
      AddKeepoutAndRuleData(aView, Entry, true);
    else if (ContainsText(Entry.ElementName, "KEEPOUT"))
      AddKeepoutAndRuleData(aView, Entry, false);
  }
}

// The element name brought the feature here, but the feature's own name decides the type: one
// containing PREPREG becomes PrePreg, any other Core.
void TPcbToolsFunctions::AddLayerData(TPcbToolsShowData& aView, const TTaggedFeature& aFeature)
{
  auto Data = NewRecord(*aView.fCoresOrPrePregs, aFeature);
  Data->fFeatureType = ContainsText(Data->fFeatureName, "PREPREG") ? "PrePreg" : "Core";
  Data->fHeight = GetExtrudeFeatureDepth(aFeature.Feature);
}

// Sets no height, unlike layers and height rules.
void TPcbToolsFunctions::AddHoleData(TPcbToolsShowData& aView, const TTaggedFeature& aFeature)
{
  NewRecord(*aView.fHoles, aFeature)->fFeatureType = aFeature.ElementName;
}

void TPcbToolsFunctions::AddCutOutData(TPcbToolsShowData& aView, const TTaggedFeature& aFeature)
{
  NewRecord(*aView.fCutOuts, aFeature)->fFeatureType = "SwCutOut";
}

void TPcbToolsFunctions::AddKeepoutAndRuleData(TPcbToolsShowData& aView,
                                               const TTaggedFeature& aFeature, bool aHeightRule)
{
  auto Data = NewRecord(aHeightRule ? *aView.fHeightRules : *aView.fKeepouts, aFeature);
  // The side goes into the record first, since the type text below asks the record for it.
  Data->fTop = IsFeatureOnTopSide(aFeature.Feature);
  Data->fFeatureType = aFeature.ElementName + " | " + Data->GetTopOrBottomStr();
  // Only height rules get a depth; a keep-out's height is left as the new record has it.
  if (aHeightRule)
    Data->fHeight = GetExtrudeFeatureDepth(aFeature.Feature);
}

// ---- the assembly

void TPcbToolsFunctions::PopulateShowDataForAssembly(const std::shared_ptr<IModelDoc2>& AMdoc,
                                                     TPcbToolsShowData& aShowDataForm,
                                                     bool aForVedidi)
{
  TSwPartPlacementObjectList Placements;
  {
    TBusyCursorScope Busy;
    bool Panel = false;
    const auto BoardDoc = GetBoardOrPanelPartDoc(AMdoc, Panel);
    // Leaves before the tree is filled, but the callers do not learn of it: RunCheckPcbAssembly
    // still opens the form, and the docked panel still adds its named lists.
    if (!BoardDoc)
    {
      MessageDlg("No Board or Panel Outline Part", mtInformation, TMsgDlgButtons{mbOK}, 0);
      return;
    }
    // The first way fills the separate lists for layers, holes, cut-outs, keep-outs and rules, the
    // second the single feature list.
    if (aForVedidi)
      GatherBoardPartFeatureData(aShowDataForm, BoardDoc);
    else
      GatherPartFeatureData(aShowDataForm, BoardDoc);
    // These lines must follow the gathering, which sets the units to "Meters" and, in
    // GatherBoardPartFeatureData, fIsPanel to false; the values written here are the ones that
    // last.
    aShowDataForm.fIsPartFeatureDataDisplay = false;
    aShowDataForm.fHeightUnits = "meters";
    aShowDataForm.fIsPanel = Panel;

    // Replaces the part name taken from the document title by the component's name. Without such a
    // component, the name stays as the gathering left it.
    if (const auto Owner = FindAttributeEntityByName(AMdoc, FAttDef, "SwBoardOutlinePartAttribute"))
      if (const auto Component = std::dynamic_pointer_cast<IComponent2>(Owner))
      {
        aShowDataForm.fBoardOrPanelPart->fPartName = Component->Name2();
        const auto Tag = FindEntityAttribute(FAttDef, Component);
        aShowDataForm.fBoardOrPanelPart->fAttributeName = Tag ? Tag->GetName() : "";
      }

    // Takes the board height found by the gathering above, so it cannot move ahead of it. When no
    // outline was found, the height is whatever the record started with.
    BuildSwPlacementList(AMdoc, FAttDef, true, Placements,
                         aShowDataForm.fBoardOrPanelFeatureData->fHeight);
    for (int i = 0; i < Placements.Count(); ++i)
    {
      const auto Record = Placements.GetPartRecordAs<TSwPartPlacementObject>(i);
      // Records of another type come back null and are passed over, so the view may hold fewer
      // parts than Placements.
      if (!Record)
        continue;
      auto Part = aShowDataForm.fPartDataList->Add();
      Part->fDes = Record->FDes;
      Part->fPartNumber = Record->FComment;
      Part->fPartName = Record->FPackageName;
      Part->fAttributeName = Record->fAttribute ? Record->fAttribute->GetName() : "";
    }
  }
  aShowDataForm.PopulateTreeWithPartData();
}

// The document type is checked before anything is read; with no active assembly the form never
// opens.
void TPcbToolsFunctions::RunCheckPcbAssembly(bool aForVedidi)
{
  TPcbToolsShowData View;
  std::shared_ptr<IModelDoc2> Model;
  if (!GetActiveDocOfType(Model, swDocASSEMBLY))
    return;
  PopulateShowDataForAssembly(Model, View, aForVedidi);
  View.ShowModal();
}

void TPcbToolsFunctions::RunShowVedidiOutlinePartFeatureDataViaAttributes()
{
  TPcbToolsShowData View;
  {
    TBusyCursorScope Busy;
    // A missing application object is treated like a missing document. Any document type is
    // accepted here, while RunShowOutlinePartFeatureDataViaAttributes insists on a part.
    const auto Model = FSldWorks ? FSldWorks->IActiveDoc2() : nullptr;
    if (!Model)
    {
      ShowMessage("No active document in SolidWorks");
      return;
    }
    GatherBoardPartFeatureData(View, Model);
  }
  // Runs after the inner block, so the busy scope has ended before the modal form opens; View is
  // declared outside the block to outlive it.
  View.PopulateTreeWithFeatureData();
  View.ShowModal();
}

void TPcbToolsFunctions::RunShowOutlinePartFeatureDataViaAttributes()
{
  TPcbToolsShowData View;
  std::shared_ptr<IModelDoc2> Model;
  {
    TBusyCursorScope Busy;
    if (!GetActiveDocOfType(Model, swDocPART))
      return;
    GatherPartFeatureData(View, Model);
  }
  View.PopulateTreeWithFeatureData();
  View.ShowModal();
}

// ---- the docked panel

void TPcbToolsFunctions::GetDataForPcbPanelTreeSwView(const std::shared_ptr<IModelDoc2>& AMdoc,
                                                      TStringList& Lists)
{
  // Serves only as a container for the records here: this method never shows the form, it copies
  // the contents into Lists.
  TPcbToolsShowData View;
  TBusyCursorScope Busy;
  // Decides both the way of gathering and whether a Components entry is added at the end. The
  // assembly is read with true, because only that way fills the separate lists copied below.
  const bool WithComponents = HasBoardOutlinePart(FAttDef, AMdoc);
  if (WithComponents)
    PopulateShowDataForAssembly(AMdoc, View, true);
  else
    GatherBoardPartFeatureData(View, AMdoc);
  // The entries are appended without clearing Lists, so a caller that reuses a filled list gets a
  // second set. Each of these five names is added even when nothing was gathered for it.
  AddNamedList(Lists, "BoardOutline").Add(View.fBoardOrPanelPart->fPartName);
  View.fCutOuts->PopulateListForTreeView(false, AddNamedList(Lists, "CutOuts"));
  View.fKeepouts->PopulateListForTreeView(true, AddNamedList(Lists, "Keepouts"));
  View.fHeightRules->PopulateListForTreeView(true, AddNamedList(Lists, "HeightRules"));
  View.fHoles->PopulateListWithHoleDataForTreeView(AddNamedList(Lists, "Holes"));
  if (WithComponents)
    View.GetComponentList(AddNamedList(Lists, "Components"));
}
