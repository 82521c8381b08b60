// The PCB Tools engine's apply steps that tag cut and boss features: mounting-hole cuts, board
// cut-outs, place and route outlines, keep-outs and height rules, and copper layer features.
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swlayer/CutOutUtils.h"
#include "swlayer/MessageBoxes.h"
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwLayerNumbers.h"
#include "swlayer/SwModelUtils.h"

namespace
{

// Both the search for cut-outs already tagged and the names of new tags use this prefix, with the
// cut-out's number after it. With another prefix, ApplyCutOuts would no longer see the numbers
// held by tags in saved parts.
constexpr const char* cCutOutPrefix = "SwCutOutFeatureAttribute_";

/// The feature name of a ticked cut-out entry: the dialog shows a feature name followed by "=" and
/// a mark; a feature name may itself hold "=".
std::string CutOutEntryFeatureName(const std::string& aEntry)
{
  // The last "=" is the separator: "Slot=A=x" gives "Slot=A". An entry without one is returned
  // whole.
  const size_t Equals = aEntry.rfind('=');
  return Equals == std::string::npos ? aEntry : aEntry.substr(0, Equals);
}

/// Names the feature's profile sketch after the feature.
void NameProfileSketch(const std::shared_ptr<IFeature>& aFeature)
{
  // The name is read at the moment of the call, so callers that rename the feature do so first. A
  // feature without a profile sketch is left alone.
  if (const auto Sketch = GetProfileSketchFeature(aFeature))
    NameSketchFeature(Sketch, aFeature->Name());
}

} // namespace

// ---- shared steps

bool TPcbToolsFunctions::TagNameInUse(const std::shared_ptr<IModelDoc2>& aModel,
                                      const std::string& aTag, bool aHeightRule)
{
  // Without a model or feature manager the answer is false, which means no clash was found, not
  // that the tag can be made. True means the user has already been told, so a caller only has to
  // stop.
  const auto Manager = aModel ? aModel->FeatureManager() : nullptr;
  if (!Manager || !Manager->IsNameUsed(swFeatureName, aTag))
    return false;
  // Tested before the feature is changed: a tag that cannot be made must not leave the user's
  // feature renamed, described or resized without a word.
  const std::string Text =
      "Attribute name is used in the Feature manager: " + aTag + " (may not be unique)";
  if (aHeightRule)
    ShowErrorBox("Failed to create Attribute for Height Rule\n\r" + Text);
  else
    ShowMessage(Text);
  return true;
}

// Only the presence of a tag is tested, so a feature already tagged in the very role asked for
// also gives true. Callers that want to pass over that case quietly test for it first.
bool TPcbToolsFunctions::TaggedInAnotherRole(const std::shared_ptr<IFeature>& aFeature)
{
  const auto Existing = FindEntityAttribute(FAttDef, aFeature);
  if (!Existing)
    return false;
  // One role per feature: a second tag would make the read-back take it as both.
  ShowMessage(aFeature->Name() +
              " already tagged as : " + GetAttributeParameterValue(Existing, "SwElementName") +
              "\n\r" + "Use Clear Selelected Feature before re-assigning this feature");
  return true;
}

// aDepth is in metres. A failure is reported but not returned, so the caller goes on to tag the
// feature with the depth it has.
void TPcbToolsFunctions::SetFeatureDepth(const std::shared_ptr<IModelDoc2>& aModel,
                                         const std::shared_ptr<IFeature>& aFeature, double aDepth)
{
  if (!SetExtrusionDepth(aModel, aFeature, aDepth))
    ShowMessage("Set Depth Failed for " + aFeature->Name());
}

// ---- mounting holes

void TPcbToolsFunctions::ApplyMountingHoles(const std::shared_ptr<IModelDoc2>& aModel,
                                            const TDefFeatsChoices& aChoices, bool aKeyColours)
{
  // One mounting-hole role: the choice that selects it and what the chosen cut is given.
  struct TRole
  {
    const char* Value;
    const char* FeatureName;
    // The attribute's name, which exists once per document and so limits the role to one cut.
    const char* Tag;
    // Selects the copper or the board key colour, and which of the two hole cuts
    // RoleHeldByAnotherCut looks for.
    bool Copper;
  };
  static const TRole cRoles[] = {
      {"Plated Mounting Holes", "PlatedMountingHoles", "SwPthMhCutAttribute", true},
      {"Non-Plated Mounting Holes", "NonPlatedMountingHoles", "SwNpthMhCutAttribute", false}};
  // One feature per role, since a tag name exists once per document: every row given the role is
  // tried in grid order, so a second cut of a role is named in a box as left untagged rather
  // than left so without a word.
  for (const TRole& Role : cRoles)
    for (const auto& [Key, Value] : aChoices.Rows)
      if (SameText(Value, Role.Value))
        if (const auto Feature = FindFeatureByName(aModel, Key))
          TagMountingHoleCut(aModel, Feature, Role.FeatureName, Role.Tag, Role.Copper, aKeyColours);
}

void TPcbToolsFunctions::TagMountingHoleCut(const std::shared_ptr<IModelDoc2>& aModel,
                                            const std::shared_ptr<IFeature>& aFeature,
                                            const std::string& aFeatureName,
                                            const std::string& aTag, bool aCopper, bool aKeyColours)
{
  // The order decides what the user hears: a cut that already has this very tag is passed over in
  // silence, and only then do the two tests run that show a message. All of them come before the
  // first change to the feature.
  if (!aFeature || HasAttributeInstance(aFeature, aTag) || TaggedInAnotherRole(aFeature) ||
      RoleHeldByAnotherCut(aModel, aFeature, aTag, aCopper))
    return;
  // Renamed before the tagging below, because TagDrilledHoleCut names the profile sketch after the
  // feature's current name.
  aFeature->SetName(aFeatureName);
  const std::string Key = aCopper ? "CopperColour" : "PcbColour";
  if (aKeyColours)
    ApplyPcbToolsKeyColour(aModel, aFeature, Key, 0);
  else
    ApplyImportKeyColour(aModel, aFeature, Key, 0);
  // The tagging stands first in the condition so that it runs in both modes. With the operands
  // swapped, a call with aKeyColours set would never tag the cut.
  if (TagDrilledHoleCut(aModel, aFeature, aTag) && !aKeyColours)
    aFeature->SetDescription("Cut feature assigned by IDF PCB Tools");
}

// True means the tag name is taken and the user has been told, so the caller must leave aFeature
// as it is. The name is tested rather than the cut, since the name can be in use without a cut
// being found for it.
bool TPcbToolsFunctions::RoleHeldByAnotherCut(const std::shared_ptr<IModelDoc2>& aModel,
                                              const std::shared_ptr<IFeature>& aFeature,
                                              const std::string& aTag, bool aPlated)
{
  const auto Manager = aModel ? aModel->FeatureManager() : nullptr;
  if (!Manager || !Manager->IsNameUsed(swFeatureName, aTag))
    return false;
  // Tested before the feature is changed: the cut keeps its name, colour and description.
  const auto Holder = FindMountingHoleCut(FAttDef, aModel, aPlated);
  const std::string Role = aPlated ? "Plated Mounting Holes" : "Non-Plated Mounting Holes";
  // With a holder found the text ends in its name, such as ", PlatedMountingHoles"; without one it
  // names the tag that is in use instead.
  ShowMessage(aFeature->Name() + " left untagged : a part has one " + Role + " cut" +
              (Holder ? ", " + Holder->Name() : std::string(", its tag ") + aTag + " is in use"));
  return true;
}

// The sketch is renamed only once the attribute exists, so a failed tag leaves the sketch's name
// as it was.
bool TPcbToolsFunctions::TagDrilledHoleCut(const std::shared_ptr<IModelDoc2>& aModel,
                                           const std::shared_ptr<IFeature>& aFeature,
                                           const std::string& aTag)
{
  std::string Message;
  if (!CreateAttributeInstance(FAttDef, aModel, aFeature, aTag, "SwIdfDrilledHoleCut", Message))
    return false;
  NameProfileSketch(aFeature);
  return true;
}

// ---- cut-outs

void TPcbToolsFunctions::ApplyCutOuts(const std::shared_ptr<IModelDoc2>& aModel,
                                      const TDefFeatsChoices& aChoices)
{
  // The step runs in three passes: collect the numbers and names present in the part, resolve the
  // ticked entries to features, then number and tag them. No feature is renamed until every entry
  // has been resolved.
  TCutOutData Store;
  Store.fCutOutPrefix = cCutOutPrefix;
  // Every cut-out of the part holds its number, ticked or not: the dialog ticks none of them
  // beforehand, and a number handed out again names a second "CutOut_<n>". The same walk indexes
  // the features by name (the first of a name, as a search in tree order finds it).
  std::unordered_map<std::string, std::shared_ptr<IFeature>> ByName;
  WalkTopLevelFeatures(aModel,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         // The key is upper-cased here and in the look-up below, so "Slot1" and
                         // "SLOT1" are one entry.
                         ByName.try_emplace(UpperCase(aFeature->Name()), aFeature);
                         // The tag's name goes into the store, not the feature's, because the
                         // number is held in the tag and the user may have renamed the feature.
                         if (const auto Tag =
                                 FindEntityAttributeByNamePart(FAttDef, aFeature, cCutOutPrefix))
                           Store.Add(Tag->GetName());
                         return false;
                       });
  TStringList Entries;
  aChoices.GetCutOutFeatureNamesToAssign(Entries);
  TSwInterfaceList Features;
  // An entry whose name matches no top-level feature is dropped without a message.
  for (const std::string& Entry : Entries)
    if (const auto Found = ByName.find(UpperCase(CutOutEntryFeatureName(Entry)));
        Found != ByName.end())
      Features.push_back(Found->second);
  // Build comes after the last existing tag is added and before the first AddNext, since the new
  // numbers depend on those already collected.
  Store.Build();
  for (const auto& Entry : Features)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    // IsCutOutFeature is asked first so that ticking a cut-out again is passed over quietly;
    // TaggedInAnotherRole would show a message for it.
    if (!Feature || IsCutOutFeature(FAttDef, Feature) || TaggedInAnotherRole(Feature))
      continue;
    // Drawn only after the tests above, so a skipped feature uses up no number.
    const int Index = Store.AddNext();
    if (Index < 0)
      continue;
    const std::string Tag = Store[Index];
    // The feature takes the number of its tag: "SwCutOutFeatureAttribute_3" gives "CutOut_3".
    Feature->SetName("CutOut_" + Tag.substr(Store.fCutOutPrefix.size()));
    // This text replaces the description TagCutOutFeature has just set, so cut-outs tagged through
    // this step end with the wording that does not mention IDF.
    if (TagCutOutFeature(aModel, Feature, Tag))
      Feature->SetDescription("CutOut feature assigned by PCB Tools");
  }
}

// Tags the feature under a name the caller has already made unique and leaves the feature's own
// name to the caller. On failure the reason is shown and the description stays unchanged.
bool TPcbToolsFunctions::TagCutOutFeature(const std::shared_ptr<IModelDoc2>& aModel,
                                          const std::shared_ptr<IFeature>& aFeature,
                                          const std::string& aTag)
{
  std::string Message;
  if (!CreateAttributeInstance(FAttDef, aModel, aFeature, aTag, "SwCutOut", Message))
  {
    ShowMessage(Message);
    return false;
  }
  aFeature->SetDescription("CutOut feature assigned by IDF PCB Tools");
  return true;
}

// ---- outline features

std::string TPcbToolsFunctions::GetPlaceFeatureNames(const std::string& aFeatureName, int aSide,
                                                     bool aKeepout)
{
  // Both arrays are indexed by the side constant, so their order must follow psTop, psBottom and
  // psAll.
  static const char* const cOutline[] = {"SwTopPlaceOutline", "SwBottomPlaceOutline",
                                         "SwBothLayerPlaceOutline"};
  static const char* const cKeepout[] = {"SwTopPlaceKeepout", "SwBottomPlaceKeepout",
                                         "SwBothLayerPlaceKeepout"};
  // Any value other than bottom or all counts as top, which keeps the index within the arrays.
  const int Side = aSide == psBottom || aSide == psAll ? aSide : psTop;
  // The feature name leads the tag so that several features of one kind can be tagged in a
  // document: "Slab" as a bottom keep-out gives "SlabSwBottomPlaceKeepout".
  return aFeatureName + (aKeepout ? cKeepout : cOutline)[Side];
}

std::string TPcbToolsFunctions::GetRouteFeatureNames(const std::string& aFeatureName, int aSide,
                                                     bool aKeepout)
{
  static const char* const cOutline[] = {"SwTopRouteOutlineBoss", "SwBottomRouteOutlineBoss",
                                         "SwAllLayerRouteOutlineBoss"};
  static const char* const cKeepout[] = {"SwTopKeepoutBoss", "SwBottomKeepoutBoss",
                                         "SwAllLayerKeepoutBoss"};
  // The same fallback to top as for the place names; "Slab" as an outline on all layers gives
  // "SlabSwAllLayerRouteOutlineBoss".
  const int Side = aSide == psBottom || aSide == psAll ? aSide : psTop;
  return aFeatureName + (aKeepout ? cKeepout : cOutline)[Side];
}

// The side is not part of this tag; ApplyOutlineFeatures records it in the attribute's
// SwComponentType instead.
std::string TPcbToolsFunctions::GetViaKeepoutNames(const std::string& aFeatureName)
{
  return aFeatureName + "SwViaKeepout";
}

// Prepares the feature and fills aTag, but does not make the attribute; ApplyOutlineFeatures does
// that when the result is true. On false the feature is untouched and aTag holds no more than the
// clashing name. Unlike route features, a place feature keeps its drawn depth.
bool TPcbToolsFunctions::TagPlaceFeature(const std::shared_ptr<IModelDoc2>& aModel,
                                         const std::shared_ptr<IFeature>& aFeature, int aSide,
                                         bool aKeepout, bool aNoHeightRestriction,
                                         TOutlineTag& aTag)
{
  aTag.Tag = GetPlaceFeatureNames(aFeature->Name(), aSide, aKeepout);
  if (TagNameInUse(aModel, aTag.Tag, false))
    return false;
  aFeature->SetDescription(aKeepout ? "Place Keepout Feature created by PCB Tools"
                                    : "Place Outline Feature created by PCB Tools");
  aFeature->SetDescription("Place Height feature created by PCB Tools");
  // The keep-out test wins over the height flag. ApplyOutlineFeatures does not set both, since the
  // flag forces kind 0 there.
  aTag.ElementName = aKeepout               ? "Place_Keepout"
                     : aNoHeightRestriction ? "Place_Outline_No_Height_Restriction"
                                            : "Place_Outline";
  aTag.ColourKey = "OutlineColour";
  aTag.Transparency = cPlaceTransparencyRatio;
  return true;
}

bool TPcbToolsFunctions::TagRouteFeature(const std::shared_ptr<IModelDoc2>& aModel,
                                         const std::shared_ptr<IFeature>& aFeature, int aSide,
                                         bool aKeepout, TOutlineTag& aTag)
{
  aTag.Tag = GetRouteFeatureNames(aFeature->Name(), aSide, aKeepout);
  if (TagNameInUse(aModel, aTag.Tag, false))
    return false;
  aFeature->SetDescription(aKeepout ? "Route Keepout created by PCB Tools"
                                    : "Route Outline created by PCB Tools");
  // Route outlines get the fixed keep-out depth as well, not only the keep-outs. It is set after
  // the name test, so a clash does not resize the feature.
  SetFeatureDepth(aModel, aFeature, cKeepoutDepthInMetres);
  aTag.ElementName = aKeepout ? "Route_Keepout" : "Route_Outline";
  aTag.ColourKey = "KeepoutColour";
  aTag.Transparency = cKeepoutTransparencyRatio;
  return true;
}

// Since the tag leaves out the feature name, a document can hold one such keep-out per side; a
// second one stops at TagNameInUse.
bool TPcbToolsFunctions::TagRouteKeepoutFeature(const std::shared_ptr<IModelDoc2>& aModel,
                                                const std::shared_ptr<IFeature>& aFeature,
                                                int aSide, TOutlineTag& aTag)
{
  // The layer keep-out bosses' own tags, without the feature name.
  std::string Element;
  // Any side other than all or bottom takes the top keep-out's tag. The element name that
  // GetLayerFeatureNames returns is not used, because these features are recorded as
  // "Route_Keepout".
  if (aSide == psAll)
    aTag.Tag = "SwAllLayerKeepoutBoss";
  else
    GetLayerFeatureNames(aSide == psBottom ? "BottomKeepout" : "TopKeepout", false, aTag.Tag,
                         Element);
  if (TagNameInUse(aModel, aTag.Tag, false))
    return false;
  aFeature->SetDescription("Route Keepout created by PCB Tools");
  SetFeatureDepth(aModel, aFeature, cKeepoutDepthInMetres);
  aTag.ElementName = "Route_Keepout";
  aTag.ColourKey = "KeepoutColour";
  aTag.Transparency = cKeepoutTransparencyRatio;
  return true;
}

// Differs from a route keep-out only in its tag, element name and description; depth, colour and
// transparency are the same.
bool TPcbToolsFunctions::TagViaKeepoutFeature(const std::shared_ptr<IModelDoc2>& aModel,
                                              const std::shared_ptr<IFeature>& aFeature,
                                              TOutlineTag& aTag)
{
  aTag.Tag = GetViaKeepoutNames(aFeature->Name());
  if (TagNameInUse(aModel, aTag.Tag, false))
    return false;
  aFeature->SetDescription("Via Keepout created by PCB Tools");
  SetFeatureDepth(aModel, aFeature, cKeepoutDepthInMetres);
  aTag.ElementName = "Via_Keepout";
  aTag.ColourKey = "KeepoutColour";
  aTag.Transparency = cKeepoutTransparencyRatio;
  return true;
}

// The depth is left as drawn, unlike for the keep-outs. A feature "Zone1" gets the tag
// "Zone1RuleAttribute", and a clash shows an error box rather than a plain message.
bool TPcbToolsFunctions::TagHeightRuleFeature(const std::shared_ptr<IModelDoc2>& aModel,
                                              const std::shared_ptr<IFeature>& aFeature,
                                              TOutlineTag& aTag)
{
  aTag.Tag = aFeature->Name() + "RuleAttribute";
  if (TagNameInUse(aModel, aTag.Tag, true))
    return false;
  aFeature->SetDescription("Height Rule feature created by PCB Tools");
  aFeature->SetDescription("Height Restriction feature created by PCB Tools");
  aTag.ElementName = "HeightRule";
  aTag.ColourKey = "RulesColour";
  aTag.Transparency = cKeepoutTransparencyRatio;
  return true;
}

// Each row passes through the same stages: find the feature, check its alignment and existing tag,
// let one of the Tag methods prepare it, then make the attribute and fill it in. The attribute
// comes last because the Tag methods decide its name.
void TPcbToolsFunctions::ApplyOutlineFeatures(const std::shared_ptr<IModelDoc2>& aModel,
                                              const TDefFeatsChoices& aChoices, bool aIsIdf)
{
  for (int Row = 1; Row < aChoices.RowCount(); ++Row)
  {
    std::string FeatureName, KindText;
    bool NoHeightRestriction = false;
    aChoices.GetOutlineDataFromGrid(Row, FeatureName, NoHeightRestriction, KindText);
    if (KindText.empty())
      continue;
    // The flag overrides the kind text. For IDF, kind 0 with the flag becomes a place outline with
    // its own element name.
    const int Kind = NoHeightRestriction ? 0 : aChoices.KindIndex(KindText);
    const auto Feature = FindFeatureByName(aModel, FeatureName);
    if (!Feature)
      continue;
    if (!IsFaceAlignedWithBoard(Feature, aModel))
    {
      ShowErrorBox(Feature->Name() +
                   " must be aligned with the Top or Bottom Face of the Board Outline Feature");
      // Ends the whole step, not just this row; features of earlier rows keep the tags they were
      // given.
      return;
    }
    if (const auto Existing = FindEntityAttribute(FAttDef, Feature))
    {
      const std::string Element = GetAttributeParameterValue(Existing, "SwElementName");
      if (SameText(Element, KindText))
        ShowMessage(Feature->Name() + " already tagged as : " + Element + "\n\r" +
                    "Use Clear Selelected Feature before re-assigning this feature");
      continue;
    }
    // Read once for both the tag name and the side text in the attribute, so the two agree.
    const int Side = GetFeatureSide(aModel, Feature);
    TOutlineTag Tag;
    bool Ready = false;
    // Kind numbers depend on the mode: for IDF, 1 is a place keep-out and 0 a place outline;
    // otherwise 1 is a height rule and 0 a route keep-out.
    const bool HeightRule = !aIsIdf && Kind == 1;
    if (aIsIdf)
    {
      switch (Kind)
      {
      case 0:
      case 1:
        Ready = TagPlaceFeature(aModel, Feature, Side, Kind == 1, NoHeightRestriction, Tag);
        break;
      case 2:
      case 3:
        Ready = TagRouteFeature(aModel, Feature, Side, Kind == 3, Tag);
        break;
      case 4:
        Ready = TagViaKeepoutFeature(aModel, Feature, Tag);
        break;
      default: // place regions, other outlines and unknown kinds name no tag
        break;
      }
    }
    else if (Kind == 0)
      Ready = TagRouteKeepoutFeature(aModel, Feature, Side, Tag);
    else if (HeightRule)
      Ready = TagHeightRuleFeature(aModel, Feature, Tag);
    // Covers both a kind without a tag and a name clash, which the Tag method has already
    // reported.
    if (!Ready)
      continue;
    std::string Message;
    const auto Attribute = CreateElementAttribute(FAttDef, aModel, Feature, Tag.Tag, "", Message);
    if (!Attribute)
    {
      if (HeightRule)
        ShowErrorBox("Failed to create Attribute for Height Rule\n\r" + Message);
      continue;
    }
    // TaggedInAnotherRole reads this parameter back to tell the user which role a feature holds.
    SetAttributeParameterValue(Attribute, "SwElementName", Tag.ElementName);
    SetAttributeParameterValue(Attribute, "SwComponentType", GetPcbToolsSideText(Side));
    NameProfileSketch(Feature);
    if (aIsIdf)
      ApplyImportKeyColour(aModel, Feature, Tag.ColourKey, Tag.Transparency);
    else
      ApplyPcbToolsKeyColour(aModel, Feature, Tag.ColourKey, Tag.Transparency);
  }
}

// ---- copper layer features

bool TPcbToolsFunctions::GetPcbLayerFeatureNames(int aKind, int aSide, std::string& aName,
                                                 std::string& aTag, std::string& aElementName)
{
  // Copper features exist for the top and bottom only. On false the output strings are not
  // changed.
  if (aSide != psTop && aSide != psBottom)
    return false;
  const char* Layer = nullptr;
  switch (aKind)
  {
  case 0:
    Layer = "Pads";
    aElementName = "Pads";
    break;
  case 1:
    Layer = "Tracks";
    aElementName = "Tracks";
    break;
  // Polygons carry no element name; the string is cleared so that no earlier text is written into
  // the attribute.
  case 4:
    Layer = "Polygons";
    aElementName.clear();
    break;
  default:
    return false;
  }
  // Kind 1 on the bottom gives the name "BottomTracks" and the tag "SwBottomTracksBoss".
  aName = std::string(aSide == psTop ? "Top" : "Bottom") + Layer;
  aTag = "Sw" + aName + "Boss";
  return true;
}

// Prepares the feature; ApplyPcbFeatures makes the attribute afterwards. The tag holds only side
// and kind, so a document can have one feature of each pair.
bool TPcbToolsFunctions::TagPcbLayerFeature(const std::shared_ptr<IModelDoc2>& aModel,
                                            const std::shared_ptr<IFeature>& aFeature,
                                            const std::string& aName, const std::string& aTag)
{
  if (TagNameInUse(aModel, aTag, false))
    return false;
  aFeature->SetName(aName);
  aFeature->SetDescription("PCB feature created by PCB Tools");
  const int32_t Thickness =
      FReg ? FReg->GetIntegerFromRegistryExt("CopperThickness", cDefaultCopperThicknessInHostUnits)
           : cDefaultCopperThicknessInHostUnits;
  // The registry holds whole host units, while SetFeatureDepth takes metres.
  SetFeatureDepth(aModel, aFeature, Thickness * cMetresPerHostUnit);
  return true;
}

void TPcbToolsFunctions::ApplyPcbFeatures(const std::shared_ptr<IModelDoc2>& aModel,
                                          const TDefFeatsChoices& aChoices)
{
  for (int Row = 1; Row < aChoices.RowCount(); ++Row)
  {
    const auto& [Key, Value] = aChoices.Rows[static_cast<size_t>(Row)];
    if (Value.empty())
      continue;
    const int Kind = aChoices.KindIndex(Value);
    const auto Feature = FindFeatureByName(aModel, Key);
    if (!Feature)
      continue;
    // A feature on a reference plane is accepted too, even if it does not line up with a board
    // face. Failing both tests ends the step for the remaining rows as well.
    if (!IsFaceAlignedWithBoard(Feature, aModel) && !HasRefPlaneParent(Feature))
    {
      ShowErrorBox(Feature->Name() + " must be aligned with Front, Top or Bottom Plane or Face");
      return;
    }
    if (FindEntityAttribute(FAttDef, Feature))
      continue;
    const int Side = GetFeatureSide(aModel, Feature);
    std::string Name, Tag, Element;
    // TagPcbLayerFeature changes the feature, so it must run only after the names have been found;
    // the order of the two operands ensures that.
    if (!GetPcbLayerFeatureNames(Kind, Side, Name, Tag, Element) ||
        !TagPcbLayerFeature(aModel, Feature, Name, Tag))
      continue;
    std::string Message;
    const auto Attribute = CreateElementAttribute(FAttDef, aModel, Feature, Tag, "", Message);
    if (!Attribute)
      continue;
    ApplyPcbToolsKeyColour(aModel, Feature, "CopperColour", 0);
    SetAttributeParameterValue(Attribute, "SwElementName", Element);
    SetAttributeParameterValue(Attribute, "SwComponentType", GetPcbToolsSideText(Side));
    // The feature already has its new name here, so the sketch is named after, say, "TopPads" and
    // not after what the user had called the feature.
    NameProfileSketch(Feature);
  }
}
