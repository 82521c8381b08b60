// Finders over tagged items of SolidWorks documents: features and attributes by tag and element
// name, the board part and its outline extrusion, profile sketches and their faces, hole and
// cut-out cuts, values read from features, configurations, component deletion and the report of
// an assembly's PCB features. Each walks the tree anew and gives the first hit in tree order.
#pragma once

#include "platform/cad/SldWorks.h"
#include "platform/rtl/Classes.h"
#include "swlayer/SwInterfaceList.h"

#include <cstdint>
#include <memory>
#include <string>

// ---- finders by attribute

/// One line per feature of the type: its name, "=" and its tag's "SwElementName" (nothing after
/// "=" without a tag).
void GetFeatureElementLines(const std::shared_ptr<IAttributeDef>& aDef,
                            const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTypeName,
                            TStringList& aList);
void GetFeaturesWithAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                              const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList);
/// With aComponents, the tagged features of every top-level component's document.
void GetFeaturesWithAttributeInDocument(const std::shared_ptr<IAttributeDef>& aDef,
                                        const std::shared_ptr<IModelDoc2>& aDoc,
                                        TSwInterfaceList& aList, bool aComponents);
std::shared_ptr<IFeature>
FindFeatureByTypeAndAttributeName(const std::shared_ptr<IAttributeDef>& aDef,
                                  const std::shared_ptr<IModelDoc2>& aDoc,
                                  const std::string& aTypeName, const std::string& aTag);
std::shared_ptr<IFeature>
FindFeatureByTypeAndAttributeNamePart(const std::shared_ptr<IAttributeDef>& aDef,
                                      const std::shared_ptr<IModelDoc2>& aDoc,
                                      const std::string& aTypeName, const std::string& aText);
/// The first "Extrusion", "Boss" or "Cut" tagged aTag.
std::shared_ptr<IFeature>
FindExtrudedFeatureByAttributeName(const std::shared_ptr<IAttributeDef>& aDef,
                                   const std::shared_ptr<IModelDoc2>& aDoc,
                                   const std::string& aTag);
/// The "Extrusion", then the "Boss" features: the first whose tag's parameter equals aValue.
std::shared_ptr<IFeature> FindExtrusionByParameterValue(const std::shared_ptr<IAttributeDef>& aDef,
                                                        const std::shared_ptr<IModelDoc2>& aDoc,
                                                        const std::string& aParameter,
                                                        const std::string& aValue);
std::shared_ptr<IFeature>
FindExtrudeFeatureByParameterValue(const std::shared_ptr<IAttributeDef>& aDef,
                                   const std::shared_ptr<IModelDoc2>& aDoc,
                                   const std::string& aParameter, const std::string& aValue);
/// Appends the attribute behind every top-level "Attribute" feature.
void GetModelAttributes(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList);
std::shared_ptr<IAttribute> FindAttributeFeatureByName(const std::shared_ptr<IModelDoc2>& aDoc,
                                                       const std::string& aTag);
std::shared_ptr<IAttribute> FindPanelPartAttribute(const std::shared_ptr<IModelDoc2>& aDoc);
std::shared_ptr<IAttribute> FindBoardOutlinePartAttribute(const std::shared_ptr<IModelDoc2>& aDoc);
bool HasBoardOutlinePartAttribute(const std::shared_ptr<IModelDoc2>& aDoc);
/// The assembly's attributes without the first one named "SwBoardOutlinePartAttribute": the tags
/// of its components.
void GetAttributesExceptBoardOutlinePart(const std::shared_ptr<IModelDoc2>& aDoc,
                                         TSwInterfaceList& aList);
bool GetTaggedEntities(const std::shared_ptr<IModelDoc2>& aDoc,
                       const std::shared_ptr<IAttributeDef>& aDef, TSwInterfaceList& aList);
std::shared_ptr<IAttribute> FindAttributeOfComponent(const std::shared_ptr<IModelDoc2>& aDoc,
                                                     const std::shared_ptr<ISwDispatch>& aEntity);
std::shared_ptr<ISwDispatch> FindAttributeEntityByName(const std::shared_ptr<IModelDoc2>& aDoc,
                                                       const std::shared_ptr<IAttributeDef>& aDef,
                                                       const std::string& aTag);
void RemoveBoardPartComponent(const std::shared_ptr<IModelDoc2>& aDoc,
                              const std::shared_ptr<IAttributeDef>& aDef,
                              TSwInterfaceList& aComponents);

// ---- board part and outline extrusion

/// What a tagged component of an assembly stands for: a component of the PCB, a board (a board
/// part, or a board sub-assembly whose tags name its board part) or the assembly of a board region
/// (which holds a board and the components standing on that region).
enum class TTaggedComponentRole
{
  tcComponent,
  tcBoard,
  tcRegion
};
TTaggedComponentRole TaggedComponentRole(const std::shared_ptr<IAttributeDef>& aDef,
                                         const std::shared_ptr<IComponent2>& aComponent);

std::shared_ptr<IModelDoc2> GetAttributeEntityModel(const std::shared_ptr<IAttribute>& aAttribute);
std::shared_ptr<IModelDoc2> GetBoardPartModel(const std::shared_ptr<IModelDoc2>& aDoc,
                                              const std::shared_ptr<IAttributeDef>& aDef);
bool HasBoardOutlinePart(const std::shared_ptr<IAttributeDef>& aDef,
                         const std::shared_ptr<IModelDoc2>& aDoc);
std::shared_ptr<IModelDoc2>
GetBoardOutlinePartDocFromAttributes(const std::shared_ptr<IModelDoc2>& aDoc);
std::shared_ptr<IModelDoc2> GetBoardOrPanelPartDoc(const std::shared_ptr<IModelDoc2>& aDoc,
                                                   bool& aPanel);
std::shared_ptr<IModelDoc2> GetPrimarySubPartDoc(const std::shared_ptr<IModelDoc2>& aDoc);
/// The board part of a board document: a part is its own (one the builder made, or one tagged by
/// hand), a board assembly's is its primary sub-part; none for none.
std::shared_ptr<IModelDoc2> BoardPartOfBoardDoc(const std::shared_ptr<IModelDoc2>& aBoard);
std::shared_ptr<IFeature> FindBoardOutlineExtrusion(const std::shared_ptr<IAttributeDef>& aDef,
                                                    const std::shared_ptr<IModelDoc2>& aDoc);
/// The tagged board outline extrusion (or boss); else a panel's outline (aPanel set).
std::shared_ptr<IFeature> FindOutlineExtrusionInModel(const std::shared_ptr<IModelDoc2>& aDoc,
                                                      const std::shared_ptr<IAttributeDef>& aDef,
                                                      bool& aPanel);
std::shared_ptr<IFeature>
FindOutlineExtrusionInComponents(const std::shared_ptr<IModelDoc2>& aAssembly,
                                 const std::shared_ptr<IAttributeDef>& aDef);
/// In a part itself, in an assembly in its components (aAssembly set).
std::shared_ptr<IFeature> FindOutlineExtrusionInDoc(const std::shared_ptr<IModelDoc2>& aDoc,
                                                    const std::shared_ptr<IAttributeDef>& aDef,
                                                    bool& aAssembly);

// ---- sketches

std::shared_ptr<ISketch> GetProfileSketch(const std::shared_ptr<IFeature>& aFeature);
std::shared_ptr<ISketch> GetAttributedExtrusionSketch(const std::shared_ptr<IAttributeDef>& aDef,
                                                      const std::shared_ptr<IModelDoc2>& aDoc,
                                                      const std::string& aTag);
std::shared_ptr<ISketch>
GetFeatureSketchByTypeAndAttribute(const std::shared_ptr<IModelDoc2>& aDoc,
                                   const std::shared_ptr<IAttributeDef>& aDef,
                                   const std::string& aTypeName, const std::string& aTag);
/// The face the feature's profile sketch lies on; false when it lies on no face.
bool GetSketchReferenceFace(const std::shared_ptr<IModelDoc2>& aDoc,
                            const std::shared_ptr<IFeature>& aFeature,
                            std::shared_ptr<ISwDispatch>& aFace);

// ---- holes and cut-outs

std::shared_ptr<IFeature> FindMountingHoleCut(const std::shared_ptr<IAttributeDef>& aDef,
                                              const std::shared_ptr<IModelDoc2>& aDoc,
                                              bool aPlated);
/// The "Cut" features whose "SwElementName" is exactly "SwCutOut" (aCutOuts) or
/// "SwIdfDrilledHoleCut".
void GetCutFeaturesByElementName(const std::shared_ptr<IModelDoc2>& aDoc,
                                 const std::shared_ptr<IAttributeDef>& aDef, bool aCutOuts,
                                 TSwInterfaceList& aList);
/// The "Cut" features whose "SwElementName" contains "HoleCut" (any case).
void GetHoleCutFeatures(const std::shared_ptr<IModelDoc2>& aDoc,
                        const std::shared_ptr<IAttributeDef>& aDef, TSwInterfaceList& aList);
/// Hole kind ("MTG", "PIN", "VIA", "TOOL", "OTHER") and plating ("NPTH", "PTH") of a tag.
void GetHoleTypeFromName(const std::string& aName, std::string& aKind, std::string& aPlating);

// ---- components

/// Deletes the listed components and no others; false when one cannot be selected (nothing
/// deleted).
bool DeleteComponents(const std::shared_ptr<IModelDoc2>& aAssembly,
                      const TSwInterfaceList& aComponents);

// ---- values of features

/// 0 from the sketch plane, the start offset (negated when reversed), -1 otherwise.
double GetExtrusionStartOffset(const std::shared_ptr<IFeature>& aFeature);
/// The colour ($00BBGGRR) of the feature's material values; 0 without them.
int32_t GetMaterialColour(const std::shared_ptr<IFeature>& aFeature);
/// Element 7 of the material values; 1.0 without them.
double GetMaterialTransparency(const std::shared_ptr<IFeature>& aFeature);
/// "Top", "Bottom", "All", "Both" or "Inner" by the tag's name (case-sensitive); "Top" by default.
std::string GetSideFromName(const std::shared_ptr<IAttribute>& aAttribute);

// ---- configurations

void GetConfigurationNames(const std::shared_ptr<IModelDoc2>& aDoc, TStringList& aList);
bool ConfigurationExists(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName);
/// A configuration aName made anew; none when an existing one cannot be deleted.
std::shared_ptr<IConfiguration> ReplaceConfiguration(const std::shared_ptr<IModelDoc2>& aDoc,
                                                     const std::string& aName);

// ---- report

/// The PCB features of an assembly as text lines.
void ReportPcbAssemblyFeatures(const std::shared_ptr<IAttributeDef>& aDef,
                               const std::shared_ptr<IModelDoc2>& aAssembly, TStringList& aList);
