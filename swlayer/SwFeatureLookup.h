// Walks and finders over a SolidWorks document's feature tree: the shared walk of the top-level
// features, features by name, sub-features by type, the profile sketch of a feature, the depth of
// an extrusion. Every finder walks the tree anew (the tree changes between calls) and gives the
// first hit in tree order or nothing, reporting nothing.
#pragma once

#include "platform/cad/SldWorks.h"
#include "platform/rtl/Classes.h"
#include "swlayer/SwInterfaceList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Calls aVisit for each top-level feature of aModel from its first feature through each next one,
/// at most as many steps as the model's feature count, ending early when there is no next feature
/// or aVisit answers true. Nothing happens for an empty model.
void WalkTopLevelFeatures(const std::shared_ptr<IModelDoc2>& aModel,
                          const std::function<bool(const std::shared_ptr<IFeature>&)>& aVisit);

/// The first top-level feature whose name equals aName (compared upper-cased); empty when none.
std::shared_ptr<IFeature> FindFeatureByName(const std::shared_ptr<IModelDoc2>& aModel,
                                            const std::string& aName);
/// The same search; aFeature receives the feature (empty when none).
void FindFeatureByName(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                       std::shared_ptr<IFeature>& aFeature);

/// The first sub-feature of aFeature whose type name is aTypeName (any case); empty when none.
/// aModel is the feature's document (not needed for the walk).
std::shared_ptr<IFeature> FindSubFeatureByType(const std::shared_ptr<IModelDoc2>& aModel,
                                               const std::shared_ptr<IFeature>& aFeature,
                                               const std::string& aTypeName);
/// The first sub-feature of type "ProfileFeature" (the sketch a solid was made from).
std::shared_ptr<IFeature> GetProfileSketchFeature(const std::shared_ptr<IFeature>& aFeature);

/// Depth of an extrusion's first direction in metres; -1 when the feature is empty or has no
/// extrude definition.
double GetExtrusionDepth(const std::shared_ptr<IFeature>& aFeature);

// ---- walkers

/// Appends every top-level feature.
void GetAllFeatures(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList);
/// Appends every sub-feature of a feature.
void GetSubFeatures(const std::shared_ptr<IFeature>& aFeature, TSwInterfaceList& aList);
/// The children of the root component of the active configuration and their count; an exception
/// shows "Problem getting Children from Root Component" and gives count 0.
void GetRootChildren(const std::shared_ptr<IModelDoc2>& aDoc,
                     std::vector<std::shared_ptr<IComponent2>>& aChildren, int& aCount);
/// Appends every top-level component; exceptions are ignored.
void GetTopLevelComponents(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList);
/// Appends the document of every top-level component that has one.
void GetTopLevelComponentModels(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList);

// ---- finders by type and name

/// Appends the top-level features of a type (any case).
void GetFeaturesByTypeName(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTypeName,
                           TSwInterfaceList& aList);
void GetFeatureNamesByType(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTypeName,
                           TStringList& aList);
bool IsExtrusionBossOrCut(const std::string& aTypeName);
/// "Extrusion", "Boss", "Cut" or "BossThin".
bool IsExtrusionFeature(const std::shared_ptr<IFeature>& aFeature);
/// "Extrusion", "Sketch", "Boss", "Cut", "Part" or "Feature".
std::string GetFeatureKindText(const std::shared_ptr<IFeature>& aFeature);
