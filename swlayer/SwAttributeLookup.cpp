// Finders over tagged items of SolidWorks documents.
#include "swlayer/SwAttributeLookup.h"

#include "core/ColourUtils.h"
#include "platform/rtl/SysUtils.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwModelUtils.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace
{

// Answers questions about a tagged SolidWorks document by walking its feature tree: which feature
// or attribute carries a tag, which component is the board part and where its outline extrusion
// is. Tags are read in two ways. One starts from a feature and asks for the attribute bound to it;
// the other goes through the document's "Attribute" features and follows GetEntity to the tagged
// object. The second way leads from an assembly to the document of its board part, the first then
// finds the outline and the cuts inside that part, and ReportPcbAssemblyFeatures runs this whole
// path. Nothing is cached between calls, so each call sees the tree as it is at that moment.
std::shared_ptr<IAttribute> AsAttribute(const std::shared_ptr<ISwDispatch>& aEntry)
{
  return std::dynamic_pointer_cast<IAttribute>(aEntry);
}

// Upper-cases both texts, so the test ignores case. An empty aPart is found in any text.
bool Contains(const std::string& aText, const std::string& aPart)
{
  return UpperCase(aText).find(UpperCase(aPart)) != std::string::npos;
}

/// The first top-level feature of a type for which aTest holds.
std::shared_ptr<IFeature>
FirstOfType(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTypeName,
            const std::function<bool(const std::shared_ptr<IFeature>&)>& aTest)
{
  std::shared_ptr<IFeature> Found;
  // The callback's result steers the walk: true ends it. Returning true as soon as Found is set
  // keeps the first hit from being overwritten by a later one.
  WalkTopLevelFeatures(aDoc,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         if (SameText(aFeature->GetTypeName(), aTypeName) && aTest(aFeature))
                           Found = aFeature;
                         return Found != nullptr;
                       });
  return Found;
}

/// The first attribute of the document's "Attribute" features for which aTest holds.
std::shared_ptr<IAttribute> FirstAttribute(const std::shared_ptr<IModelDoc2>& aDoc,
                                           const std::function<bool(IAttribute&)>& aTest)
{
  TSwInterfaceList Attributes;
  GetModelAttributes(aDoc, Attributes);
  // The walk has already collected all attributes here; aTest runs over the finished list in tree
  // order and stops at the first hit.
  for (const auto& Entry : Attributes)
    if (auto Attribute = AsAttribute(Entry); Attribute && aTest(*Attribute))
      return Attribute;
  return nullptr;
}

/// Appends the "Cut" features whose tag's element name passes aTest.
void CutsByElementName(const std::shared_ptr<IModelDoc2>& aDoc,
                       const std::shared_ptr<IAttributeDef>& aDef,
                       const std::function<bool(const std::string&)>& aTest,
                       TSwInterfaceList& aList)
{
  TSwInterfaceList Cuts;
  GetFeaturesByTypeName(aDoc, "Cut", Cuts);
  for (const auto& Entry : Cuts)
  {
    const auto Attribute = FindEntityAttribute(aDef, Entry);
    // A cut without a tag is dropped before aTest sees it, so aTest never has to tell an untagged
    // cut from one with an empty element name.
    if (Attribute && aTest(GetAttributeParameterValue(Attribute, "SwElementName")))
      aList.push_back(Entry);
  }
}

} // namespace

// ---- finders by attribute

void GetFeatureElementLines(const std::shared_ptr<IAttributeDef>& aDef,
                            const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTypeName,
                            TStringList& aList)
{
  TSwInterfaceList Features;
  GetFeaturesByTypeName(aDoc, aTypeName, Features);
  // Only features that are also entities get a line, since the tag is looked up through the
  // entity. Such a feature without a tag still gets one, ending in "=".
  for (const auto& Entry : Features)
    if (std::dynamic_pointer_cast<IEntity>(Entry))
      aList.Add(std::dynamic_pointer_cast<IFeature>(Entry)->Name() + "=" +
                GetEntityAttributeParameterValue(aDef, Entry, "SwElementName"));
}

// Collects across all feature types. The callback returns false throughout, so the walk runs to
// the end of the top level instead of stopping at a hit.
void GetFeaturesWithAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                              const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList)
{
  WalkTopLevelFeatures(aDoc,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         if (EntityHasAttribute(aDef, aFeature))
                           aList.push_back(aFeature);
                         return false;
                       });
}

// The flag switches the place searched and does not widen it: with aComponents set, the features
// of aDoc itself are not listed, only those inside the documents of its top-level components.
// Results are appended, so earlier entries of aList stay.
void GetFeaturesWithAttributeInDocument(const std::shared_ptr<IAttributeDef>& aDef,
                                        const std::shared_ptr<IModelDoc2>& aDoc,
                                        TSwInterfaceList& aList, bool aComponents)
{
  if (!aComponents)
  {
    GetFeaturesWithAttribute(aDef, aDoc, aList);
    return;
  }
  TSwInterfaceList Models;
  GetTopLevelComponentModels(aDoc, Models);
  for (const auto& Model : Models)
    GetFeaturesWithAttribute(aDef, std::dynamic_pointer_cast<IModelDoc2>(Model), aList);
}

// Both conditions must hold for the same feature: a feature of the right type with another tag is
// passed over and the walk goes on. Null when none matches.
std::shared_ptr<IFeature>
FindFeatureByTypeAndAttributeName(const std::shared_ptr<IAttributeDef>& aDef,
                                  const std::shared_ptr<IModelDoc2>& aDoc,
                                  const std::string& aTypeName, const std::string& aTag)
{
  return FirstOfType(aDoc, aTypeName,
                     [&](const std::shared_ptr<IFeature>& aFeature)
                     { return FindEntityAttributeByName(aDef, aFeature, aTag) != nullptr; });
}

// Same search as FindFeatureByTypeAndAttributeName, but aText need only be a part of the tag's
// name, so a short text can match several tags; the first feature in the tree wins.
std::shared_ptr<IFeature>
FindFeatureByTypeAndAttributeNamePart(const std::shared_ptr<IAttributeDef>& aDef,
                                      const std::shared_ptr<IModelDoc2>& aDoc,
                                      const std::string& aTypeName, const std::string& aText)
{
  return FirstOfType(aDoc, aTypeName,
                     [&](const std::shared_ptr<IFeature>& aFeature)
                     { return FindEntityAttributeByNamePart(aDef, aFeature, aText) != nullptr; });
}

// One walk tests all the extrusion types together, so tree order alone decides: a tagged "Cut"
// that stands before a tagged "Extrusion" is the one returned. FirstOfType cannot serve here
// because it takes a single type name.
std::shared_ptr<IFeature>
FindExtrudedFeatureByAttributeName(const std::shared_ptr<IAttributeDef>& aDef,
                                   const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTag)
{
  std::shared_ptr<IFeature> Found;
  WalkTopLevelFeatures(aDoc,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         if (IsExtrusionBossOrCut(aFeature->GetTypeName()) &&
                             FindEntityAttributeByName(aDef, aFeature, aTag))
                           Found = aFeature;
                         return Found != nullptr;
                       });
  return Found;
}

std::shared_ptr<IFeature> FindExtrusionByParameterValue(const std::shared_ptr<IAttributeDef>& aDef,
                                                        const std::shared_ptr<IModelDoc2>& aDoc,
                                                        const std::string& aParameter,
                                                        const std::string& aValue)
{
  // Compares without regard to case. A feature without a tag yields an empty value, so an empty
  // aValue matches untagged features as well.
  auto HasValue = [&](const std::shared_ptr<IFeature>& aFeature)
  { return SameText(GetEntityAttributeParameterValue(aDef, aFeature, aParameter), aValue); };
  // Two walks, one per type, make the type count for more than the position: an "Extrusion" far
  // down the tree is preferred to a matching "Boss" above it.
  if (auto Found = FirstOfType(aDoc, "Extrusion", HasValue))
    return Found;
  return FirstOfType(aDoc, "Boss", HasValue);
}

// A second name for FindExtrusionByParameterValue with the same arguments and result; a change to
// the search belongs there.
std::shared_ptr<IFeature>
FindExtrudeFeatureByParameterValue(const std::shared_ptr<IAttributeDef>& aDef,
                                   const std::shared_ptr<IModelDoc2>& aDoc,
                                   const std::string& aParameter, const std::string& aValue)
{
  return FindExtrusionByParameterValue(aDef, aDoc, aParameter, aValue);
}

void GetModelAttributes(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList)
{
  WalkTopLevelFeatures(aDoc,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         // Only features whose specific object really is an IAttribute are added.
                         // The list therefore gains no null entries from here, and callers rely on
                         // that when they use AsAttribute on an entry without testing the result.
                         if (SameText(aFeature->GetTypeName(), "Attribute"))
                           if (auto Attribute = AsAttribute(aFeature->GetSpecificFeature2()))
                             aList.push_back(Attribute);
                         return false;
                       });
}

// Compares the attribute's own name, not the name of the feature that holds it, and ignores case.
// The attribute may have no entity; use FindAttributeEntityByName when the tagged object is
// needed.
std::shared_ptr<IAttribute> FindAttributeFeatureByName(const std::shared_ptr<IModelDoc2>& aDoc,
                                                       const std::string& aTag)
{
  return FirstAttribute(aDoc, [&](IAttribute& aAttribute)
                        { return SameText(aAttribute.GetName(), aTag); });
}

std::shared_ptr<IAttribute> FindPanelPartAttribute(const std::shared_ptr<IModelDoc2>& aDoc)
{
  return FindAttributeFeatureByName(aDoc, "SwPanelPartAttribute");
}

// The plain board tag takes precedence over the primary sub-part tag wherever the two stand in the
// tree, because the second name is searched only after the first has failed.
std::shared_ptr<IAttribute> FindBoardOutlinePartAttribute(const std::shared_ptr<IModelDoc2>& aDoc)
{
  if (auto Found = FindAttributeFeatureByName(aDoc, "SwBoardOutlinePartAttribute"))
    return Found;
  return FindAttributeFeatureByName(aDoc, "SwPrimaryBoardOutlineSubPartAttribute");
}

// Narrower than FindBoardOutlinePartAttribute: a document that has only the primary sub-part tag
// gives false here, though that finder returns an attribute for it.
bool HasBoardOutlinePartAttribute(const std::shared_ptr<IModelDoc2>& aDoc)
{
  return FindAttributeFeatureByName(aDoc, "SwBoardOutlinePartAttribute") != nullptr;
}

void GetAttributesExceptBoardOutlinePart(const std::shared_ptr<IModelDoc2>& aDoc,
                                         TSwInterfaceList& aList)
{
  TSwInterfaceList Attributes;
  GetModelAttributes(aDoc, Attributes);
  bool Skipped = false;
  for (const auto& Entry : Attributes)
  {
    // Skipped lets only the first match fall out; a further attribute of the same name is passed
    // on like the rest. The cast needs no null test because GetModelAttributes adds only real
    // attributes.
    if (!Skipped && SameText(AsAttribute(Entry)->GetName(), "SwBoardOutlinePartAttribute"))
    {
      Skipped = true;
      continue;
    }
    aList.push_back(Entry);
  }
}

// Collects the tagged objects, not the tags. Attributes without an entity are left out, and an
// object with two tags is listed twice. The result tells whether aList holds anything at the end,
// so pass an empty list if it is to speak of this document alone. The attribute definition is not
// used.
bool GetTaggedEntities(const std::shared_ptr<IModelDoc2>& aDoc,
                       const std::shared_ptr<IAttributeDef>&, TSwInterfaceList& aList)
{
  TSwInterfaceList Attributes;
  GetModelAttributes(aDoc, Attributes);
  for (const auto& Entry : Attributes)
    if (auto Owner = AsAttribute(Entry)->GetEntity())
      aList.push_back(Owner);
  return !aList.empty();
}

// Matches by object identity, not by name: GetEntity must give the very pointer passed in. A null
// aEntity matches nothing, which keeps attributes without an entity from being returned for it.
// The first board outline part tag is not among the candidates.
std::shared_ptr<IAttribute> FindAttributeOfComponent(const std::shared_ptr<IModelDoc2>& aDoc,
                                                     const std::shared_ptr<ISwDispatch>& aEntity)
{
  TSwInterfaceList Attributes;
  GetAttributesExceptBoardOutlinePart(aDoc, Attributes);
  for (const auto& Entry : Attributes)
    if (auto Attribute = AsAttribute(Entry);
        Attribute && aEntity && Attribute->GetEntity() == aEntity)
      return Attribute;
  return nullptr;
}

std::shared_ptr<ISwDispatch> FindAttributeEntityByName(const std::shared_ptr<IModelDoc2>& aDoc,
                                                       const std::shared_ptr<IAttributeDef>&,
                                                       const std::string& aTag)
{
  // The entity test is part of the search, so a tag of the right name without an entity is passed
  // over and a later one of the same name can still be found.
  const auto Attribute = FirstAttribute(
      aDoc, [&](IAttribute& aAttribute)
      { return SameText(aAttribute.GetName(), aTag) && aAttribute.GetEntity() != nullptr; });
  return Attribute ? Attribute->GetEntity() : nullptr;
}

void RemoveBoardPartComponent(const std::shared_ptr<IModelDoc2>& aDoc,
                              const std::shared_ptr<IAttributeDef>&, TSwInterfaceList& aComponents)
{
  TSwInterfaceList Attributes;
  GetAttributesExceptBoardOutlinePart(aDoc, Attributes);
  for (const auto& Entry : Attributes)
  {
    const auto Attribute = AsAttribute(Entry);
    if (!Attribute || Attribute->GetName() != "SwBoardOutlinePartAttribute")
      continue;
    const auto Owner = Attribute->GetEntity();
    const auto At = std::find(aComponents.begin(), aComponents.end(), Owner);
    if (Owner && At != aComponents.end())
    {
      aComponents.erase(At);
      return;
    }
  }
}

// ---- board part and outline extrusion

namespace
{

/// A board document: a part with the board outline extrusion, or an assembly whose tags name its
/// board part.
bool IsBoardModel(const std::shared_ptr<IAttributeDef>& aDef,
                  const std::shared_ptr<IModelDoc2>& aModel)
{
  if (!aModel)
    return false;
  // An assembly has no outline extrusion of its own to look for, so the tag is enough; the entity
  // behind it is not checked here.
  if (aModel->GetType() == swDocASSEMBLY)
    return FindBoardOutlinePartAttribute(aModel) != nullptr;
  return FindBoardOutlineExtrusion(aDef, aModel) != nullptr;
}

} // namespace

// Decides in steps: null, unloaded and non-assembly components are plain components; an assembly
// with a board part tag is a board; an assembly that tags a board is a region. The board test must
// come before the loop, since a board assembly also tags its board part, and that part passes
// IsBoardModel and would turn the board into a region.
TTaggedComponentRole TaggedComponentRole(const std::shared_ptr<IAttributeDef>& aDef,
                                         const std::shared_ptr<IComponent2>& aComponent)
{
  // Parts are components: only an assembly can be a board or a region, and only its own tags are
  // looked at.
  const auto Model = aComponent ? aComponent->GetModelDoc() : nullptr;
  if (!Model || Model->GetType() != swDocASSEMBLY)
    return TTaggedComponentRole::tcComponent;
  if (IsBoardModel(aDef, Model))
    return TTaggedComponentRole::tcBoard;
  TSwInterfaceList Attributes;
  GetModelAttributes(Model, Attributes);
  for (const auto& Entry : Attributes)
  {
    const auto Attribute = AsAttribute(Entry);
    // A tag can sit on something other than a component; the cast then gives null and the entry is
    // passed over. Owners are examined one level down only, with no recursion into their own
    // components.
    const auto Owner =
        Attribute ? std::dynamic_pointer_cast<IComponent2>(Attribute->GetEntity()) : nullptr;
    if (Owner && IsBoardModel(aDef, Owner->GetModelDoc()))
      return TTaggedComponentRole::tcRegion;
  }
  return TTaggedComponentRole::tcComponent;
}

// Follows attribute, entity, component and document in turn. A missing attribute or an entity that
// is not a component gives null, so finder results can be passed in unchecked.
std::shared_ptr<IModelDoc2> GetAttributeEntityModel(const std::shared_ptr<IAttribute>& aAttribute)
{
  const auto Component =
      aAttribute ? std::dynamic_pointer_cast<IComponent2>(aAttribute->GetEntity()) : nullptr;
  return Component ? Component->GetModelDoc() : nullptr;
}

std::shared_ptr<IModelDoc2> GetBoardPartModel(const std::shared_ptr<IModelDoc2>& aDoc,
                                              const std::shared_ptr<IAttributeDef>& aDef)
{
  // The order of the tags is the order of preference. The second is tried only when the first
  // leads to no component; once a component is found its document is returned, even if that is
  // null.
  for (const char* Tag : {"SwBoardOutlinePartAttribute", "SwPrimaryBoardOutlineSubPartAttribute"})
    if (const auto Component =
            std::dynamic_pointer_cast<IComponent2>(FindAttributeEntityByName(aDoc, aDef, Tag)))
      return Component->GetModelDoc();
  return nullptr;
}

// Asks for more than HasBoardOutlinePartAttribute: the tag must lead to a component whose document
// can be had, not merely exist.
bool HasBoardOutlinePart(const std::shared_ptr<IAttributeDef>& aDef,
                         const std::shared_ptr<IModelDoc2>& aDoc)
{
  return GetBoardPartModel(aDoc, aDef) != nullptr;
}

std::shared_ptr<IModelDoc2>
GetBoardOutlinePartDocFromAttributes(const std::shared_ptr<IModelDoc2>& aDoc)
{
  // Accepts either name in one pass, so the first in the tree wins, while GetBoardPartModel
  // prefers the plain board tag. Entities are not part of the test: if the first match has none,
  // the result is null and later matches are not tried.
  return GetAttributeEntityModel(FirstAttribute(
      aDoc,
      [](IAttribute& aAttribute)
      {
        return SameText(aAttribute.GetName(), "SwBoardOutlinePartAttribute") ||
               SameText(aAttribute.GetName(), "SwPrimaryBoardOutlineSubPartAttribute");
      }));
}

// A board tag settles the matter: the panel tag is not tried even when the board tag leads to no
// document. aPanel is true once a panel tag is found, so it can be true beside a null result.
std::shared_ptr<IModelDoc2> GetBoardOrPanelPartDoc(const std::shared_ptr<IModelDoc2>& aDoc,
                                                   bool& aPanel)
{
  aPanel = false;
  if (const auto Board = FindBoardOutlinePartAttribute(aDoc))
    return GetAttributeEntityModel(Board);
  const auto Panel = FindPanelPartAttribute(aDoc);
  if (!Panel)
    return nullptr;
  aPanel = true;
  return GetAttributeEntityModel(Panel);
}

std::shared_ptr<IModelDoc2> GetPrimarySubPartDoc(const std::shared_ptr<IModelDoc2>& aDoc)
{
  return GetAttributeEntityModel(
      FirstAttribute(aDoc,
                     [](IAttribute& aAttribute)
                     {
                       // This comparison is case-sensitive, unlike the SameText searches above.
                       // Tags without an entity are skipped, so a later one with an entity can
                       // still be found.
                       return aAttribute.GetName() == "SwPrimaryBoardOutlineSubPartAttribute" &&
                              aAttribute.GetEntity() != nullptr;
                     }));
}

std::shared_ptr<IModelDoc2> BoardPartOfBoardDoc(const std::shared_ptr<IModelDoc2>& aBoard)
{
  if (!aBoard)
    return nullptr;
  // A part is returned as it is, without looking for an outline in it. For an assembly only the
  // primary sub-part tag counts, so one with just the plain board tag gives null.
  return aBoard->GetType() == swDocASSEMBLY ? GetPrimarySubPartDoc(aBoard) : aBoard;
}

// Looks at "Extrusion" features only. The "Boss" alternative is added by
// FindOutlineExtrusionInModel, so IsBoardModel does not take a part for a board on the strength of
// a tagged "Boss".
std::shared_ptr<IFeature> FindBoardOutlineExtrusion(const std::shared_ptr<IAttributeDef>& aDef,
                                                    const std::shared_ptr<IModelDoc2>& aDoc)
{
  return FindFeatureByTypeAndAttributeName(aDef, aDoc, "Extrusion",
                                           "SwBoardOutlineExtrudeAttribute");
}

std::shared_ptr<IFeature> FindOutlineExtrusionInModel(const std::shared_ptr<IModelDoc2>& aDoc,
                                                      const std::shared_ptr<IAttributeDef>& aDef,
                                                      bool& aPanel)
{
  aPanel = false;
  if (auto Found = FindBoardOutlineExtrusion(aDef, aDoc))
    return Found;
  if (auto Found =
          FindFeatureByTypeAndAttributeName(aDef, aDoc, "Boss", "SwBoardOutlineExtrudeAttribute"))
    return Found;
  // Reached only when both board searches have failed, so aPanel is true exactly when the returned
  // feature is a panel's. It was cleared at the start so that the early returns leave it false.
  auto Panel = FindFeatureByTypeAndAttributeName(aDef, aDoc, "Extrusion", "PanelFeature");
  aPanel = Panel != nullptr;
  return Panel;
}

std::shared_ptr<IFeature>
FindOutlineExtrusionInComponents(const std::shared_ptr<IModelDoc2>& aAssembly,
                                 const std::shared_ptr<IAttributeDef>& aDef)
{
  TSwInterfaceList Models;
  GetTopLevelComponentModels(aAssembly, Models);
  for (const auto& Model : Models)
  {
    // The flag is needed for the call but is not passed on: a panel outline in an early component
    // is returned before a board outline in a later one, and the caller cannot tell which it got.
    bool Panel = false;
    if (auto Found =
            FindOutlineExtrusionInModel(std::dynamic_pointer_cast<IModelDoc2>(Model), aDef, Panel))
      return Found;
  }
  return nullptr;
}

// aAssembly follows from the document type alone, so it is true for an assembly even when no
// outline is found. Other document types, such as drawings, give null with the flag false.
std::shared_ptr<IFeature> FindOutlineExtrusionInDoc(const std::shared_ptr<IModelDoc2>& aDoc,
                                                    const std::shared_ptr<IAttributeDef>& aDef,
                                                    bool& aAssembly)
{
  aAssembly = false;
  if (!aDoc)
    return nullptr;
  switch (aDoc->GetType())
  {
  case swDocPART:
  {
    bool Panel = false;
    return FindOutlineExtrusionInModel(aDoc, aDef, Panel);
  }
  case swDocASSEMBLY:
    aAssembly = true;
    return FindOutlineExtrusionInComponents(aDoc, aDef);
  default:
    return nullptr;
  }
}

// ---- sketches

std::shared_ptr<ISketch> GetProfileSketch(const std::shared_ptr<IFeature>& aFeature)
{
  // Takes the sketch feature first and then the sketch object behind it; null when either step
  // gives nothing.
  const auto Sketch = GetProfileSketchFeature(aFeature);
  return Sketch ? std::dynamic_pointer_cast<ISketch>(Sketch->GetSpecificFeature2()) : nullptr;
}

std::shared_ptr<ISketch> GetAttributedExtrusionSketch(const std::shared_ptr<IAttributeDef>& aDef,
                                                      const std::shared_ptr<IModelDoc2>& aDoc,
                                                      const std::string& aTag)
{
  return GetProfileSketch(FindExtrudedFeatureByAttributeName(aDef, aDoc, aTag));
}

std::shared_ptr<ISketch>
GetFeatureSketchByTypeAndAttribute(const std::shared_ptr<IModelDoc2>& aDoc,
                                   const std::shared_ptr<IAttributeDef>& aDef,
                                   const std::string& aTypeName, const std::string& aTag)
{
  return GetProfileSketch(FindFeatureByTypeAndAttributeName(aDef, aDoc, aTypeName, aTag));
}

// Goes through the feature's parents and takes the first sketch that lies on a face. A sketch on a
// plane does not end the search, as a later parent may qualify. aFace is written only on success,
// so on false it keeps the caller's value.
bool GetSketchReferenceFace(const std::shared_ptr<IModelDoc2>& aDoc,
                            const std::shared_ptr<IFeature>& aFeature,
                            std::shared_ptr<ISwDispatch>& aFace)
{
  if (!aFeature)
    return false;
  for (const auto& Parent : aFeature->GetParents())
  {
    if (!Parent || !SameText(Parent->GetTypeName(), "ProfileFeature"))
      continue;
    // A sketch absorbed by its feature is not in the top-level walk: then the parent itself.
    auto Found = FindFeatureByName(aDoc, Parent->Name());
    if (!Found)
      Found = Parent;
    const auto Sketch =
        Found ? std::dynamic_pointer_cast<ISketch>(Found->GetSpecificFeature2()) : nullptr;
    if (!Sketch)
      continue;
    // Filled by GetReferenceEntity and set anew for each sketch, so that no value from the
    // previous parent can be taken for this one's.
    int Kind = 0;
    auto Entity = Sketch->GetReferenceEntity(Kind);
    if (Kind == swSketchReferenceFace)
    {
      aFace = Entity;
      return true;
    }
  }
  return false;
}

// ---- holes and cut-outs

std::shared_ptr<IFeature> FindMountingHoleCut(const std::shared_ptr<IAttributeDef>& aDef,
                                              const std::shared_ptr<IModelDoc2>& aDoc, bool aPlated)
{
  return FindFeatureByTypeAndAttributeName(
      aDef, aDoc, "Cut", aPlated ? "SwPthMhCutAttribute" : "SwNpthMhCutAttribute");
}

void GetCutFeaturesByElementName(const std::shared_ptr<IModelDoc2>& aDoc,
                                 const std::shared_ptr<IAttributeDef>& aDef, bool aCutOuts,
                                 TSwInterfaceList& aList)
{
  // Compared exactly, case included. GetHoleCutFeatures is wider: it also takes
  // "SwIdfDrilledHoleCut", because that contains "HoleCut", but not "SwCutOut".
  const std::string Wanted = aCutOuts ? "SwCutOut" : "SwIdfDrilledHoleCut";
  CutsByElementName(
      aDoc, aDef, [&](const std::string& aElement) { return aElement == Wanted; }, aList);
}

void GetHoleCutFeatures(const std::shared_ptr<IModelDoc2>& aDoc,
                        const std::shared_ptr<IAttributeDef>& aDef, TSwInterfaceList& aList)
{
  CutsByElementName(
      aDoc, aDef, [](const std::string& aElement) { return Contains(aElement, "HoleCut"); }, aList);
}

// Works on the upper-cased name and overwrites both outputs. "SwNpthPinHoleCutAttribute" gives
// "PIN" and "NPTH"; "SwPthMhCutAttribute" contains "MH" and gives "MTG" and "PTH".
void GetHoleTypeFromName(const std::string& aName, std::string& aKind, std::string& aPlating)
{
  const std::string Name = UpperCase(aName);
  static const std::pair<const char*, const char*> cKinds[] = {
      {"MH", "MTG"}, {"PIN", "PIN"}, {"VIA", "VIA"}, {"TOOL", "TOOL"}};
  aKind = "OTHER";
  // The first row that matches wins, so the order of the table decides for a name that contains
  // several of the texts.
  for (const auto& [Text, Kind] : cKinds)
    if (Name.find(Text) != std::string::npos)
    {
      aKind = Kind;
      break;
    }
  // Tests for the longer "NPTH" because "PTH" is contained in it and would match both kinds. A
  // name with neither text counts as plated.
  aPlating = Name.find("NPTH") != std::string::npos ? "NPTH" : "PTH";
}

// ---- components

bool DeleteComponents(const std::shared_ptr<IModelDoc2>& aAssembly,
                      const TSwInterfaceList& aComponents)
{
  const auto Extension = aAssembly ? aAssembly->Extension() : nullptr;
  if (!Extension)
    return false;
  // Only the listed components: whatever was selected before is let go first.
  aAssembly->ClearSelection2(true);
  for (const auto& Entry : aComponents)
  {
    const auto Component = std::dynamic_pointer_cast<IComponent2>(Entry);
    // The true adds to the selection; without it each component would replace the one before and
    // only the last would be deleted. On failure the function leaves before anything is deleted,
    // but the components selected so far stay selected.
    if (!Component || !Component->Select4(true, 0))
      return false;
  }
  return Extension->DeleteSelection2(1);
}

// ---- values of features

double GetExtrusionStartOffset(const std::shared_ptr<IFeature>& aFeature)
{
  // A feature that is not an extrusion has other definition data, so the cast gives null and the
  // result is -1.
  const auto Data = aFeature
                        ? std::dynamic_pointer_cast<IExtrudeFeatureData2>(aFeature->GetDefinition())
                        : nullptr;
  if (!Data)
    return -1;
  double Offset = -1;
  switch (Data->GetStartCondition())
  {
  case 0:
  case 1:
  case 2:
    Offset = 0;
    break;
  case swStartOffset:
    Offset = Data->GetStartOffset();
    break;
  default:
    // Returns at once instead of breaking, so that the reverse flag below cannot turn the -1 into
    // 1.
    return -1;
  }
  // The sign carries the direction: a start offset of 0.002 that is reversed comes back as -0.002.
  return Data->GetStartOffsetReverse() ? -Offset : Offset;
}

int32_t GetMaterialColour(const std::shared_ptr<IFeature>& aFeature)
{
  const TSwDoubles Values = aFeature ? aFeature->GetMaterialPropertyValues2(1, {}) : TSwDoubles{};
  // The first three elements are the colour parts, so a shorter array holds no full colour.
  if (Values.size() < 3)
    return 0;
  // Scales fractions to the byte range: 1.0, 0.5 and 0 become 255, 127.5 and 0.
  return ColourFromByteValues(Values[0] * 255, Values[1] * 255, Values[2] * 255);
}

double GetMaterialTransparency(const std::shared_ptr<IFeature>& aFeature)
{
  const TSwDoubles Values = aFeature ? aFeature->GetMaterialPropertyValues2(1, {}) : TSwDoubles{};
  return Values.size() > 7 ? Values[7] : 1.0;
}

std::string GetSideFromName(const std::shared_ptr<IAttribute>& aAttribute)
{
  const std::string Name = aAttribute ? aAttribute->GetName() : std::string();
  // The order of this list decides, not the position in the name: one containing both "Bottom" and
  // "Top" gives "Top". A null attribute has an empty name here and falls through to the default.
  for (const char* Side : {"Top", "Bottom", "All", "Both", "Inner"})
    if (Name.find(Side) != std::string::npos)
      return Side;
  return "Top";
}

// ---- configurations

void GetConfigurationNames(const std::shared_ptr<IModelDoc2>& aDoc, TStringList& aList)
{
  AddConfigurationNames(aDoc, aList);
}

bool ConfigurationExists(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  TStringList Names;
  GetConfigurationNames(aDoc, Names);
  return Names.IndexOf(aName) >= 0;
}

// Deletes before adding so that the name is free, which means that whatever the old configuration
// held is lost. SolidWorks does not delete the active configuration, so activate another one first
// if aName may be active; otherwise the result is null and the old one stays.
std::shared_ptr<IConfiguration> ReplaceConfiguration(const std::shared_ptr<IModelDoc2>& aDoc,
                                                     const std::string& aName)
{
  if (!aDoc)
    return nullptr;
  if (ConfigurationExists(aDoc, aName) && !aDoc->DeleteConfiguration2(aName))
    return nullptr;
  return aDoc->AddConfiguration2(aName, "Auto added Configuration", "", false, false, false, false,
                                 18);
}

// ---- report

void ReportPcbAssemblyFeatures(const std::shared_ptr<IAttributeDef>& aDef,
                               const std::shared_ptr<IModelDoc2>& aAssembly, TStringList& aList)
{
  if (!aAssembly)
    return;
  // Marks where this report starts in a list that may already hold lines. With 3 lines present the
  // heading is later inserted at index 3, after the caller's lines and before the report's own.
  const int First = aList.Count();
  std::string SourcePcb;
  // One pass over the board part; a missing step ends it early, as a missing board does.
  [&]
  {
    const auto BoardPart = GetBoardPartModel(aAssembly, aDef);
    if (!BoardPart)
    {
      aList.Add("Warning - No Board Outline Part");
      return;
    }
    aList.Add("Board Outline Part");
    const auto Outline = FindFeatureByTypeAndAttributeName(aDef, BoardPart, "Extrusion",
                                                           "SwBoardOutlineExtrudeAttribute");
    if (!Outline)
    {
      aList.Add("Warning - No Board Outline Extrusion");
      return;
    }
    aList.Add("Board Outline Features:");
    // Kept outside the lambda because it is printed last, after the part count. It stays empty
    // when the board part or its outline is missing, and the line is then left out.
    SourcePcb = GetEntityAttributeParameterValue(aDef, Outline, "SwSourcePcbFilename");
    aList.Add("    Board Outline Extrusion");
    static const char* const cHoles[][3] = {
        {"Mounting Holes", "SwPthMhCutAttribute", "SwNpthMhCutAttribute"},
        {"Holes", "SwPthPinHoleCutAttribute", "SwNpthPinHoleCutAttribute"},
        {"Via Holes", "SwPthViaHoleCutAttribute", "SwNpthViaHoleCutAttribute"},
        {"Tooling Holes", "SwPthToolingHoleCutAttribute", "SwNpthToolingHoleCutAttribute"},
        {"Other Holes", "SwPthOtherHoleCutAttribute", "SwNpthOtherHoleCutAttribute"}};
    // Each row holds a label, the tag of the plated cut and the tag of the non-plated one. A line
    // tells only that such a cut exists, not how many holes it has. Every test is a separate walk
    // over the board part, ten in all.
    for (const auto& Row : cHoles)
    {
      if (FindFeatureByTypeAndAttributeName(aDef, BoardPart, "Cut", Row[1]))
        aList.Add(std::string("    Plated ") + Row[0]);
      if (FindFeatureByTypeAndAttributeName(aDef, BoardPart, "Cut", Row[2]))
        aList.Add(std::string("    Non-Plated ") + Row[0]);
    }
    TSwInterfaceList Bosses;
    // Unlike the holes, each tagged "Boss" gets its own line, made of its element name and
    // component type; untagged ones are left out.
    GetFeaturesByTypeName(BoardPart, "Boss", Bosses);
    for (const auto& Boss : Bosses)
      if (const auto Tag = FindEntityAttribute(aDef, Boss))
        aList.Add("    " + GetAttributeParameterValue(Tag, "SwElementName") + " " +
                  GetAttributeParameterValue(Tag, "SwComponentType"));
  }();
  // A fresh list, so that both the result and the size cover this assembly alone. The number
  // counts tags with an entity, the board part's own included.
  TSwInterfaceList Entities;
  if (GetTaggedEntities(aAssembly, aDef, Entities))
    aList.Add("Parts in Assembly : " + IntToStr(static_cast<int>(Entities.size())));
  if (aList.Count() == First)
    aList.Add("No PCB Features in this Assembly");
  else
    aList.Insert(First, "PCB Assembly Features:");
  if (!SourcePcb.empty())
    aList.Add("Source PCB: " + SourcePcb);
}
