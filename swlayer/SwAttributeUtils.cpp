// The attribute definition and its instances: creation, tags, parameters and layer names.
#include "swlayer/SwAttributeUtils.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swlayer/MessageBoxes.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwModelUtils.h"

#include <utility>

namespace
{

/// Options of a new instance (make it visible in the tree) and its configuration option (all
/// configurations).
constexpr int cInstanceOptions = 1;
constexpr int cInstanceConfigurationOption = 2;

// The cast gives null when the feature's specific object is of another kind, so callers can pass a
// feature of any type, or null, and need only test the result.
std::shared_ptr<IAttribute> AttributeOf(const std::shared_ptr<IFeature>& aFeature)
{
  return aFeature ? std::dynamic_pointer_cast<IAttribute>(aFeature->GetSpecificFeature2())
                  : nullptr;
}

/// The definition of the first instance in a part-like walk of the document's features.
std::shared_ptr<IAttributeDef> DefinitionInFeatures(const std::shared_ptr<IModelDoc2>& aDoc)
{
  // Captured by reference and filled by the callback below. It stays null when the walk ends
  // without a match.
  std::shared_ptr<IAttributeDef> Found;
  WalkTopLevelFeatures(
      aDoc,
      [&](const std::shared_ptr<IFeature>& aFeature)
      {
        // The type decides where the instance is looked for: on a boss, extrusion or cut it hangs
        // below the feature, while an entry of type "Attribute" is itself the holder. For other
        // types Holder stays null and the walk moves on.
        const std::string Type = aFeature->GetTypeName();
        std::shared_ptr<IFeature> Holder;
        if (SameText(Type, "Boss") || SameText(Type, "Extrusion") || SameText(Type, "Cut"))
          Holder = FindSubFeatureByType(aDoc, aFeature, "Attribute");
        else if (SameText(Type, "Attribute"))
          Holder = aFeature;
        const auto Attribute = AttributeOf(Holder);
        // Upper-casing the name first lets "SwBoardOutlineExtrudeAttribute" match "SW". An
        // attribute whose name lacks those letters in that order, such as "TopPadsBoss", is passed
        // over even if it comes earlier in the tree.
        if (Attribute && UpperCase(Attribute->GetName()).find("SW") != std::string::npos)
          Found = Attribute->GetDefinition();
        // A true result ends the walk, which keeps the first definition from being overwritten by
        // a later one. A matching instance that yields no definition leaves Found null, so the
        // search continues.
        return Found != nullptr;
      });
  return Found;
}

/// Gives the first "Attribute" entry named aName (any case) among every feature its name +
/// "_UnknownAttribute"; the new name, or empty.
std::string MoveStaleTagAside(const std::shared_ptr<IFeatureManager>& aManager,
                              const std::string& aName)
{
  // The false argument asks for features at every level, not just the top one. The count and the
  // list must use the same flag so that they describe the same set.
  const int Count = aManager->GetFeatureCount(false);
  const auto Features = aManager->GetFeatures(false);
  // Bounded by both the reported count and the size of the list, so a shorter list than announced
  // is never read past its end.
  for (int i = 0; i < Count && i < static_cast<int>(Features.size()); ++i)
  {
    const auto& Feature = Features[static_cast<size_t>(i)];
    // The guard sits inside the loop so that an entry that throws while being read or renamed
    // costs only itself, and the later entries are still tried.
    try
    {
      if (!Feature || !SameText(Feature->GetTypeName(), "Attribute") ||
          !SameText(Feature->Name(), aName))
        continue;
      // For example "SwBoardOutlineExtrudeAttribute" becomes
      // "SwBoardOutlineExtrudeAttribute_UnknownAttribute", which frees the original name. The
      // suffix is added to the name as the tree spells it, not as the caller typed it.
      const std::string NewName = Feature->Name() + "_UnknownAttribute";
      // A refused rename does not end the search; the loop goes on to the next entry with the same
      // name.
      if (Feature->SetName(NewName))
        return NewName;
    }
    catch (const std::exception&)
    {
    }
  }
  return "";
}

} // namespace

// Null means that no usable definition was found, which covers a null document, a type other than
// part or assembly, and a document without a matching instance.
std::shared_ptr<IAttributeDef> GetAttributeDefFromDoc(const std::shared_ptr<IModelDoc2>& aDoc)
{
  if (!aDoc)
    return nullptr;
  switch (aDoc->GetType())
  {
  case swDocASSEMBLY:
  {
    std::vector<std::shared_ptr<IComponent2>> Children;
    int Count = 0;
    GetRootComponentChildren(aDoc, Children, Count);
    // The first component whose document holds a definition wins, in the order the children are
    // listed. Null children are skipped.
    for (int i = 0; i < Count && i < static_cast<int>(Children.size()); ++i)
      if (const auto& Child = Children[static_cast<size_t>(i)])
        if (auto Found = DefinitionInFeatures(Child->GetModelDoc()))
          return Found;
    // Reached only when no component supplied a definition; the assembly's own features are the
    // last resort.
    return DefinitionInFeatures(aDoc);
  }
  case swDocPART:
    return DefinitionInFeatures(aDoc);
  default:
    return nullptr;
  }
}

// ---- creating instances

std::shared_ptr<IAttribute> CreateAttributeInstance(const std::shared_ptr<IAttributeDef>& aDef,
                                                    const std::shared_ptr<IModelDoc2>& aDoc,
                                                    const std::shared_ptr<ISwDispatch>& aOwner,
                                                    const std::string& aInstanceName,
                                                    const std::string& aElementName,
                                                    std::string& aMessage)
{
  const auto Manager = aDoc ? aDoc->FeatureManager() : nullptr;
  // This exit leaves aMessage as the caller passed it, unlike the later ones, which either fill it
  // or have cleared it.
  if (!aDef || !Manager)
    return nullptr;
  // Checked before anything is created because the instance name serves as the tag, and later
  // lookups compare it to recognise what was tagged. The check covers feature names in general, so
  // an ordinary feature with that name also blocks the tag.
  if (Manager->IsNameUsed(swFeatureName, aInstanceName))
  {
    aMessage =
        "Attribute name is used in the Feature manager: " + aInstanceName + " (may not be unique)";
    return nullptr;
  }
  // From here on a null result comes with an empty message, so a non-empty one after this point
  // can only have been added by the caller.
  aMessage.clear();
  auto Attribute = aDef->CreateInstance5(aDoc, aOwner, aInstanceName, cInstanceOptions,
                                         cInstanceConfigurationOption);
  if (!Attribute)
    return nullptr;
  // Only the element name is written here. The other parameters are left to callers such as
  // CreateComponentAttribute.
  const auto Parameter = Attribute->GetParameter("SwElementName");
  if (!Parameter || !Parameter->SetStringValue(aElementName))
    return nullptr;
  return Attribute;
}

std::shared_ptr<IAttribute> CreateElementAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                                                   const std::shared_ptr<IModelDoc2>& aDoc,
                                                   const std::shared_ptr<ISwDispatch>& aOwner,
                                                   const std::string& aInstanceName,
                                                   const std::string& aElementName,
                                                   std::string& aMessage)
{
  auto Attribute =
      CreateAttributeInstance(aDef, aDoc, aOwner, aInstanceName, aElementName, aMessage);
  // The value is read back from the instance instead of relying on the result of the write. The
  // comparison ignores case, so "pcboutlinefeature" would pass for "PcbOutlineFeature".
  if (Attribute && SameText(GetAttributeParameterValue(Attribute, "SwElementName"), aElementName))
    return Attribute;
  return nullptr;
}

std::shared_ptr<IAttribute> CreateComponentAttribute(
    const std::shared_ptr<IAttributeDef>& aDef, const std::shared_ptr<IModelDoc2>& aDoc,
    const std::shared_ptr<ISwDispatch>& aOwner, const std::string& aInstanceName,
    const std::string& aElementName, const std::string& aDesignator, const std::string& aFootprint,
    const std::string& aPackageName, const std::string& aPartNumber,
    const std::string& aComponentType, std::string& aMessage)
{
  // Declared outside the try block so that it is still null after an exception, which then takes
  // the same exit as an ordinary refusal.
  std::shared_ptr<IAttribute> Attribute;
  try
  {
    Attribute = CreateAttributeInstance(aDef, aDoc, aOwner, aInstanceName, aElementName, aMessage);
  }
  catch (const std::exception& E)
  {
    ShowErrorBox("Exception creating attribute  : " + aInstanceName + " | " + E.what());
  }
  if (!Attribute)
    return nullptr;
  // Separate from the creation step: an exception here ends the remaining writes, but the instance
  // already exists and is still returned to the caller.
  try
  {
    // The results of these five writes are not examined. A non-null return therefore says that the
    // instance exists with its element name, not that each value was stored;
    // UpdatePlacementAttributeValues is the variant that reports on the writes.
    SetAttributeParameterValue(Attribute, "SwDesignator", aDesignator);
    SetAttributeParameterValue(Attribute, "SwFootprint", aFootprint);
    SetAttributeParameterValue(Attribute, "SwPackageName", aPackageName);
    SetAttributeParameterValue(Attribute, "SwPartNumber", aPartNumber);
    SetAttributeParameterValue(Attribute, "SwComponentType", aComponentType);
  }
  catch (const std::exception& E)
  {
    ShowErrorBox(std::string("Exception assigning attribute values : ") + E.what());
  }
  return Attribute;
}

bool TagBoardOutlinePart(const std::shared_ptr<IModelDoc2>& aDoc,
                         const std::shared_ptr<IAttributeDef>& aDef,
                         const std::shared_ptr<IComponent2>& aComponent)
{
  std::string Message;
  // "BoardOutlinePart" is the element name and "PCB" the designator; the remaining four values are
  // filled with "NotAssigned". The instance name is fixed, so once it is used in this document's
  // feature tree a second call is refused.
  if (CreateComponentAttribute(aDef, aDoc, aComponent, "SwBoardOutlinePartAttribute",
                               "BoardOutlinePart", "PCB", "NotAssigned", "NotAssigned",
                               "NotAssigned", "NotAssigned", Message))
    return true;
  ShowErrorBox("Failed to assign attribute to Board Outline Part : " +
               (aComponent ? aComponent->Name2() : std::string()));
  return false;
}

bool TagPlacementComponent(const std::shared_ptr<IModelDoc2>& aDoc,
                           const std::shared_ptr<IAttributeDef>& aDef,
                           TSwPartPlacementObject& aRecord)
{
  std::string Message;
  // A record with designator "U1" and package "SOIC8" gets the instance name "U1_SOIC8". The
  // element name is the literal text "SwElementName", the package name also serves as the
  // footprint, and the comment becomes the part number. The record's previous fAttribute is
  // replaced even on failure, when it becomes null.
  aRecord.fAttribute = CreateComponentAttribute(
      aDef, aDoc, aRecord.fSwComp, aRecord.FDes + "_" + aRecord.FPackageName, "SwElementName",
      aRecord.FDes, aRecord.FPackageName, aRecord.FPackageName, aRecord.FComment,
      aRecord.IsElectricalAsString(), Message);
  return aRecord.fAttribute != nullptr;
}

bool UpdatePlacementAttributeValues(const std::shared_ptr<IModelDoc2>&,
                                    const std::shared_ptr<IAttributeDef>&,
                                    TSwPartPlacementObject& aRecord)
{
  // The same sources as in TagPlacementComponent, so an update keeps the mapping used at creation:
  // FComment goes to the part number and FPackageName to both package and footprint. The element
  // name and instance name are not touched.
  const std::pair<const char*, std::string> Values[] = {
      {"SwDesignator", aRecord.FDes},
      {"SwPackageName", aRecord.FPackageName},
      {"SwPartNumber", aRecord.FComment},
      {"SwComponentType", aRecord.IsElectricalAsString()},
      {"SwFootprint", aRecord.FPackageName}};
  // A failed write does not stop the others, so false can mean that some values were updated. With
  // no attribute in the record all five fail.
  bool All = true;
  for (const auto& [Parameter, Value] : Values)
    if (!SetAttributeParameterValue(aRecord.fAttribute, Parameter, Value))
      All = false;
  return All;
}

bool TagOutlineExtrusion(const std::shared_ptr<IAttributeDef>& aDef,
                         const std::shared_ptr<IModelDoc2>& aDoc,
                         const std::shared_ptr<IFeature>& aFeature, std::string& aMessage,
                         const std::string& aFeatureName, const std::string& aInstanceName)
{
  // Having no feature counts as success, so true does not by itself prove that a tag was created.
  if (!aFeature)
    return true;
  // Tagging comes before any renaming, so when the tag is refused the feature, its description and
  // its sketch keep their names.
  if (!CreateElementAttribute(aDef, aDoc, aFeature, aInstanceName, aFeatureName, aMessage))
    return false;
  // The description and sketch name below are built from Name() read after this call, so they
  // follow the name the feature really has. With "PcbOutlineFeature" they become "Extrude for
  // PcbOutlineFeature" and "PcbOutlineFeatureSketch".
  aFeature->SetName(aFeatureName);
  aFeature->SetDescription("Extrude for " + aFeature->Name());
  if (const auto Sketch = GetProfileSketchFeature(aFeature))
    Sketch->SetName(aFeature->Name() + "Sketch");
  return true;
}

std::string TagHeldByFeature(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTag)
{
  std::string Text;
  WalkTopLevelFeatures(
      aDoc,
      [&](const std::shared_ptr<IFeature>& aFeature)
      {
        // Only direct sub-features are examined, and the tag is matched by its name in the tree,
        // ignoring case. An attribute entry that is not below a top-level feature is not reported
        // here, though its name still counts as used.
        for (auto Sub = aFeature->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
          if (SameText(Sub->GetTypeName(), "Attribute") && SameText(Sub->Name(), aTag))
          {
            // For a feature "PcbOutlineFeature" whose element name is the same, the first part
            // reads "PcbOutlineFeature already tagged as : PcbOutlineFeature".
            Text = aFeature->Name() + " already tagged as : " +
                   GetAttributeParameterValue(AttributeOf(Sub), "SwElementName") + "\n\r" +
                   "Use Clear Selelected Feature before re-assigning this feature";
            return true;
          }
        return false;
      });
  return Text;
}

bool TagBoardOutlineExtrusion(const std::shared_ptr<IAttributeDef>& aDef,
                              const std::shared_ptr<IModelDoc2>& aDoc,
                              const std::shared_ptr<IFeature>& aFeature, std::string& aMessage)
{
  // The live board outline is never given up for another extrusion: the part would be left with
  // no outline tag at all.
  if (std::string Held = TagHeldByFeature(aDoc, "SwBoardOutlineExtrudeAttribute"); !Held.empty())
  {
    // The text becomes the caller's message, and the early return keeps the rename below from ever
    // touching a tag that a feature holds.
    aMessage = std::move(Held);
    return false;
  }
  if (TagOutlineExtrusion(aDef, aDoc, aFeature, aMessage, "PcbOutlineFeature",
                          "SwBoardOutlineExtrudeAttribute"))
    return true;
  const auto Manager = aDoc ? aDoc->FeatureManager() : nullptr;
  // Separates a name conflict from other failures. If the tag name is free, renaming entries would
  // not help, and the message from the attempt stands.
  if (!Manager || !Manager->IsNameUsed(swFeatureName, "SwBoardOutlineExtrudeAttribute"))
    return false;
  // This search goes through features at every level, so it can reach an entry that
  // TagHeldByFeature did not see.
  const std::string NewName = MoveStaleTagAside(Manager, "SwBoardOutlineExtrudeAttribute");
  // Appended to the text from the failed attempt, so the user sees both that the name was in use
  // and what the entry that used it is now called.
  if (!NewName.empty())
    aMessage += " | feature renamed to : " + NewName;
  // The matching sketch tag is moved as well, so that it does not keep its name while the
  // extrusion's tag has lost it. Its outcome is not reported.
  MoveStaleTagAside(Manager, "SwBoardOutlineSketchAttribute");
  // Still false after a successful rename: no tag was made in this call, and the caller has to
  // call again to use the freed name.
  return false;
}

bool TagComponentOutlineExtrusion(const std::shared_ptr<IAttributeDef>& aDef,
                                  const std::shared_ptr<IModelDoc2>& aDoc,
                                  const std::shared_ptr<IFeature>& aFeature, std::string& aMessage)
{
  // Goes straight to tagging, without the held-tag check or the renaming done for the board
  // outline. If the name is in use the call fails with the message from CreateAttributeInstance.
  return TagOutlineExtrusion(aDef, aDoc, aFeature, aMessage, "PcbCompOutlineFeature",
                             "SwPcbPartExtrudeAttribute");
}

// ---- reading and writing parameters

bool SetAttributeParameterValue(const std::shared_ptr<IAttribute>& aAttribute,
                                const std::string& aParameter, const std::string& aValue)
{
  const auto Parameter = aAttribute ? aAttribute->GetParameter(aParameter) : nullptr;
  // False covers a null attribute, a parameter the instance does not have, and a refused write.
  return Parameter && Parameter->SetStringValue(aValue);
}

std::string GetAttributeParameterValue(const std::shared_ptr<IAttribute>& aAttribute,
                                       const std::string& aParameter)
{
  const auto Parameter = aAttribute ? aAttribute->GetParameter(aParameter) : nullptr;
  // An empty result is ambiguous: the attribute or parameter may be absent, or the stored text may
  // be empty. Callers that must tell these apart need to test the attribute first.
  return Parameter ? Parameter->GetStringValue() : std::string();
}

std::shared_ptr<IAttribute> FindEntityAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                                                const std::shared_ptr<ISwDispatch>& aEntity)
{
  // Features and components arrive as a general dispatch object. One that is not an entity, or is
  // null, gives a null cast and is treated as untagged.
  const auto Entity = std::dynamic_pointer_cast<IEntity>(aEntity);
  return Entity && aDef ? Entity->FindAttribute(aDef, 0) : nullptr;
}

bool EntityHasAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                        const std::shared_ptr<ISwDispatch>& aEntity)
{
  return FindEntityAttribute(aDef, aEntity) != nullptr;
}

std::shared_ptr<IAttribute> FindEntityAttributeByName(const std::shared_ptr<IAttributeDef>& aDef,
                                                      const std::shared_ptr<ISwDispatch>& aEntity,
                                                      const std::string& aName)
{
  auto Attribute = FindEntityAttribute(aDef, aEntity);
  // Only the entity's first instance is compared. A further instance of the same definition with
  // the wanted name would not be found.
  return Attribute && SameText(Attribute->GetName(), aName) ? Attribute : nullptr;
}

std::shared_ptr<IAttribute>
FindEntityAttributeByNamePart(const std::shared_ptr<IAttributeDef>& aDef,
                              const std::shared_ptr<ISwDispatch>& aEntity, const std::string& aText)
{
  auto Attribute = FindEntityAttribute(aDef, aEntity);
  // Both sides are upper-cased, so case does not matter. An empty aText is found at position 0 of
  // any name and so accepts whatever first instance exists.
  return Attribute && UpperCase(Attribute->GetName()).find(UpperCase(aText)) != std::string::npos
             ? Attribute
             : nullptr;
}

std::string GetEntityAttributeParameterValue(const std::shared_ptr<IAttributeDef>& aDef,
                                             const std::shared_ptr<ISwDispatch>& aEntity,
                                             const std::string& aParameter)
{
  // An untagged entity needs no check here, since the null attribute passes through and yields an
  // empty string.
  return GetAttributeParameterValue(FindEntityAttribute(aDef, aEntity), aParameter);
}

void ReadAttributeParameters(const std::shared_ptr<IAttribute>& aAttribute,
                             std::string& aElementName, std::string& aDesignator,
                             std::string& aFootprint, std::string& aPackageName,
                             std::string& aPartNumber, std::string& aComponentType,
                             std::string& aComponentType2, std::string& aInstanceName)
{
  // Lets callers preset defaults that survive when there is no tag. Once a tag exists, a parameter
  // it lacks overwrites its output with an empty string.
  if (!aAttribute)
    return;
  aElementName = GetAttributeParameterValue(aAttribute, "SwElementName");
  aDesignator = GetAttributeParameterValue(aAttribute, "SwDesignator");
  aFootprint = GetAttributeParameterValue(aAttribute, "SwFootprint");
  aPackageName = GetAttributeParameterValue(aAttribute, "SwPackageName");
  aPartNumber = GetAttributeParameterValue(aAttribute, "SwPartNumber");
  aComponentType = GetAttributeParameterValue(aAttribute, "SwComponentType");
  aComponentType2 = GetAttributeParameterValue(aAttribute, "SwComponentType");
  // The instance name is a property of the attribute itself, not one of its parameters, hence the
  // different call.
  aInstanceName = aAttribute->GetName();
}

bool ReadComponentAttributeParameters(const std::shared_ptr<IAttributeDef>& aDef,
                                      const std::shared_ptr<ISwDispatch>& aComponent,
                                      std::string& aElementName, std::string& aDesignator,
                                      std::string& aFootprint, std::string& aPackageName,
                                      std::string& aPartNumber, std::string& aComponentType,
                                      std::string& aComponentType2, std::string& aInstanceName)
{
  // Looked up once and then passed on, so the result tells a missing tag apart from a tag with
  // empty values. On false the outputs keep what the caller put in them.
  const auto Attribute = FindEntityAttribute(aDef, aComponent);
  if (!Attribute)
    return false;
  ReadAttributeParameters(Attribute, aElementName, aDesignator, aFootprint, aPackageName,
                          aPartNumber, aComponentType, aComponentType2, aInstanceName);
  return true;
}

bool IsCutOutFeature(const std::shared_ptr<IAttributeDef>& aDef,
                     const std::shared_ptr<IFeature>& aFeature)
{
  // Matches any name containing this text, so "SwCutOutFeatureAttribute_3" qualifies while
  // "SwCutOutFeatureAttribute" without the underscore does not.
  return FindEntityAttributeByNamePart(aDef, aFeature, "SwCutOutFeatureAttribute_") != nullptr;
}

// ---- names

void GetLayerFeatureNames(const std::string& aLayerName, bool aSketch, std::string& aFirst,
                          std::string& aSecond)
{
  // Each row holds two pairs: Boss with Element for the solid feature, and Sketch with
  // SketchElement for its sketch. aSketch selects the pair.
  struct TRow
  {
    const char* Layer;
    const char* Boss;
    const char* Element;
    const char* Sketch;
    const char* SketchElement;
  };
  // The listed names do not all follow the general rule at the end, so they must be spelled out.
  // "TopOverlay" gives "TopSilkScreenBoss" where the rule would give "SwTopOverlayBoss", and
  // "TopKeepouts" drops its final s to give "SwTopKeepoutBoss" and "TopKeepout".
  static const TRow cRows[] = {
      {"TopPads", "TopPadsBoss", "TopPads", "SwTopPadsSketch", "TopPadsSketch"},
      {"BottomPads", "BottomPadsBoss", "BottomPads", "SwBottomPadsSketch", "BottomPadsSketch"},
      {"TopTracks", "TopTracksBoss", "TopTracks", "SwTopTracksSketch", "TopTracksSketch"},
      {"BottomTracks", "BottomTracksBoss", "BottomTracks", "SwBottomTracksSketch",
       "BottomTracksSketch"},
      {"TopOverlay", "TopSilkScreenBoss", "TopOverlay", "SwTopOverlaySketch", "TopOverlaySketch"},
      {"BottomOverlay", "BottomSilkScreenBoss", "BottomOverlay", "SwBottomOverlaySketch",
       "BottomOverlaySketch"},
      {"TopOverlayText", "TopSilkScreenTextBoss", "TopOverlayText", "SwTopOverlayTextSketch",
       "TopOverlayTextSketch"},
      {"BottomOverlayText", "BottomSilkScreenTextBoss", "BottomOverlayText",
       "SwBottomOverlayTextSketch", "BottomOverlayTextSketch"},
      {"TopPolygons", "TopPolygonsBoss", "TopPolygons", "SwTopPolygonsSketch", "TopPolygonsSketch"},
      {"BottomPolygons", "BottomPolygonsBoss", "BottomPolygons", "SwBottomPolygonsSketch",
       "BottomPolygonsSketch"},
      {"Vias", "ViasBoss", "Vias", "SwViasSketch", "ViasSketch"},
      {"TopVias", "TopViasBoss", "TopVias", "SwTopViasSketch", "TopViasSketch"},
      {"BottomVias", "BottomViasBoss", "BottomVias", "SwBottomViasSketch", "BottomViasSketch"},
      {"TopKeepouts", "SwTopKeepoutBoss", "TopKeepout", "SwTopKeepoutSketch", "TopKeepoutSketch"},
      {"BottomKeepouts", "SwBottomKeepoutBoss", "BottomKeepout", "SwBottomKeepoutSketch",
       "BottomKeepoutSketch"}};
  // The match is exact and case-sensitive, unlike the tag comparisons above. "toppads" misses the
  // table and falls through to the general rule.
  for (const auto& Row : cRows)
    if (aLayerName == Row.Layer)
    {
      aFirst = aSketch ? Row.Sketch : Row.Boss;
      aSecond = aSketch ? Row.SketchElement : Row.Element;
      return;
    }
  // Any other layer gets names built from its own: "Mid1" gives "SwMid1Boss" and "Mid1", or with
  // aSketch "SwMid1Sketch" and "Mid1Sketch". Both outputs are therefore set for every input.
  aFirst = "Sw" + aLayerName + (aSketch ? "Sketch" : "Boss");
  aSecond = aSketch ? aLayerName + "Sketch" : aLayerName;
}
