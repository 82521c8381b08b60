// The attribute definition "KRVVedidiSwAttributes" and its instances: how features and components
// are tagged, how tags are read and written, and the names of layer features. Every feature and
// component the system makes or tags carries one instance whose name is its tag.
#pragma once

#include "platform/cad/SldWorks.h"
#include "swlayer/SwPlacementRecords.h"

#include <memory>
#include <string>

inline constexpr const char* cSwAttributeDefinitionName = "KRVVedidiSwAttributes";
/// The eleven text parameters of the definition, in the order they are added.
inline constexpr const char* cSwAttributeParameters[] = {"SwElementName",
                                                         "SwDesignator",
                                                         "SwPackageName",
                                                         "SwFootprint",
                                                         "SwPartNumber",
                                                         "SwComponentType",
                                                         "SwSourcePcbFilename",
                                                         "SwMultiLayerFeatureName",
                                                         "SwMultiLayerFeatureType",
                                                         "UpperLayerName",
                                                         "LowerLayerName"};

/// The definition already used in a document (an instance whose name holds "SW" on a boss,
/// extrusion or cut, or at the top of the tree; for an assembly its components' documents first).
std::shared_ptr<IAttributeDef> GetAttributeDefFromDoc(const std::shared_ptr<IModelDoc2>& aDoc);

// ---- creating instances

/// A new instance named aInstanceName on aOwner with "SwElementName" aElementName; none (with
/// aMessage) when the name is in use in the feature tree, or when the element name cannot be set.
std::shared_ptr<IAttribute> CreateAttributeInstance(const std::shared_ptr<IAttributeDef>& aDef,
                                                    const std::shared_ptr<IModelDoc2>& aDoc,
                                                    const std::shared_ptr<ISwDispatch>& aOwner,
                                                    const std::string& aInstanceName,
                                                    const std::string& aElementName,
                                                    std::string& aMessage);
/// CreateAttributeInstance, the instance returned only when its element name reads back equal.
std::shared_ptr<IAttribute> CreateElementAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                                                   const std::shared_ptr<IModelDoc2>& aDoc,
                                                   const std::shared_ptr<ISwDispatch>& aOwner,
                                                   const std::string& aInstanceName,
                                                   const std::string& aElementName,
                                                   std::string& aMessage);
/// An instance with the component values; exceptions are shown in error boxes.
std::shared_ptr<IAttribute> CreateComponentAttribute(
    const std::shared_ptr<IAttributeDef>& aDef, const std::shared_ptr<IModelDoc2>& aDoc,
    const std::shared_ptr<ISwDispatch>& aOwner, const std::string& aInstanceName,
    const std::string& aElementName, const std::string& aDesignator, const std::string& aFootprint,
    const std::string& aPackageName, const std::string& aPartNumber,
    const std::string& aComponentType, std::string& aMessage);
bool TagBoardOutlinePart(const std::shared_ptr<IModelDoc2>& aDoc,
                         const std::shared_ptr<IAttributeDef>& aDef,
                         const std::shared_ptr<IComponent2>& aComponent);
/// Tags the record's component as its designator + "_" + package name; the tag goes into the
/// record.
bool TagPlacementComponent(const std::shared_ptr<IModelDoc2>& aDoc,
                           const std::shared_ptr<IAttributeDef>& aDef,
                           TSwPartPlacementObject& aRecord);
/// Writes the record's values into its tag; true when all five writes succeed.
bool UpdatePlacementAttributeValues(const std::shared_ptr<IModelDoc2>& aDoc,
                                    const std::shared_ptr<IAttributeDef>& aDef,
                                    TSwPartPlacementObject& aRecord);
/// Tags an outline extrusion and names it, its description and its sketch after aFeatureName.
bool TagOutlineExtrusion(const std::shared_ptr<IAttributeDef>& aDef,
                         const std::shared_ptr<IModelDoc2>& aDoc,
                         const std::shared_ptr<IFeature>& aFeature, std::string& aMessage,
                         const std::string& aFeatureName, const std::string& aInstanceName);
/// When a feature of the document holds the tag aTag: "<feature> already tagged as : <element>",
/// "\n\r" and the advice to clear it first; else empty.
std::string TagHeldByFeature(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTag);
/// "PcbOutlineFeature" tagged "SwBoardOutlineExtrudeAttribute". Refused, with nothing changed,
/// while another feature of the part holds that tag; a stale tag of that name whose feature is gone
/// is moved aside so that the next attempt succeeds.
bool TagBoardOutlineExtrusion(const std::shared_ptr<IAttributeDef>& aDef,
                              const std::shared_ptr<IModelDoc2>& aDoc,
                              const std::shared_ptr<IFeature>& aFeature, std::string& aMessage);
bool TagComponentOutlineExtrusion(const std::shared_ptr<IAttributeDef>& aDef,
                                  const std::shared_ptr<IModelDoc2>& aDoc,
                                  const std::shared_ptr<IFeature>& aFeature, std::string& aMessage);

// ---- reading and writing parameters

bool SetAttributeParameterValue(const std::shared_ptr<IAttribute>& aAttribute,
                                const std::string& aParameter, const std::string& aValue);
std::string GetAttributeParameterValue(const std::shared_ptr<IAttribute>& aAttribute,
                                       const std::string& aParameter);
/// The entity's first instance of the definition.
std::shared_ptr<IAttribute> FindEntityAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                                                const std::shared_ptr<ISwDispatch>& aEntity);
bool EntityHasAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                        const std::shared_ptr<ISwDispatch>& aEntity);
std::shared_ptr<IAttribute> FindEntityAttributeByName(const std::shared_ptr<IAttributeDef>& aDef,
                                                      const std::shared_ptr<ISwDispatch>& aEntity,
                                                      const std::string& aName);
std::shared_ptr<IAttribute>
FindEntityAttributeByNamePart(const std::shared_ptr<IAttributeDef>& aDef,
                              const std::shared_ptr<ISwDispatch>& aEntity,
                              const std::string& aText);
std::string GetEntityAttributeParameterValue(const std::shared_ptr<IAttributeDef>& aDef,
                                             const std::shared_ptr<ISwDispatch>& aEntity,
                                             const std::string& aParameter);
/// The tag's values; every output untouched when the attribute is absent.
void ReadAttributeParameters(const std::shared_ptr<IAttribute>& aAttribute,
                             std::string& aElementName, std::string& aDesignator,
                             std::string& aFootprint, std::string& aPackageName,
                             std::string& aPartNumber, std::string& aComponentType,
                             std::string& aComponentType2, std::string& aInstanceName);
bool ReadComponentAttributeParameters(const std::shared_ptr<IAttributeDef>& aDef,
                                      const std::shared_ptr<ISwDispatch>& aComponent,
                                      std::string& aElementName, std::string& aDesignator,
                                      std::string& aFootprint, std::string& aPackageName,
                                      std::string& aPartNumber, std::string& aComponentType,
                                      std::string& aComponentType2, std::string& aInstanceName);
bool IsCutOutFeature(const std::shared_ptr<IAttributeDef>& aDef,
                     const std::shared_ptr<IFeature>& aFeature);

// ---- names

/// The tag and element name of a layer's boss (or, with aSketch, its sketch's two names).
void GetLayerFeatureNames(const std::string& aLayerName, bool aSketch, std::string& aFirst,
                          std::string& aSecond);
