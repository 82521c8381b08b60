// Walks and finders over a SolidWorks document's feature tree.
#include "swlayer/SwFeatureLookup.h"

#include "platform/rtl/SysUtils.h"
#include "swlayer/SwModelUtils.h"

// Searches a SolidWorks document for features and components and hands back handles, names or type
// answers. The document-level feature finders pass a lambda to one bounded walk, which ends when
// the lambda answers true: the name search stops at its hit, while the collectors answer false to
// see the rest. Sub-features are reached separately, along the sibling chain of a single feature,
// and components through the root of the active configuration. The list fillers append and do not
// clear, so a caller that wants only new entries passes an empty list.
void WalkTopLevelFeatures(const std::shared_ptr<IModelDoc2>& aModel,
                          const std::function<bool(const std::shared_ptr<IFeature>&)>& aVisit)
{
  if (!aModel)
    return;
  const int Count = aModel->GetFeatureCount();
  auto Feature = aModel->FirstFeature();
  // Both bounds matter: with a count of 3 a longer chain is cut after 3 visits, and a chain that
  // ends after 2 stops there.
  for (int Step = 0; Step < Count && Feature; ++Step)
  {
    if (aVisit(Feature))
      return;
    // The next feature is asked of the one just visited, after aVisit returns, so a visitor must
    // leave that feature able to answer.
    Feature = Feature->GetNextFeature();
  }
}

std::shared_ptr<IFeature> FindFeatureByName(const std::shared_ptr<IModelDoc2>& aModel,
                                            const std::string& aName)
{
  std::shared_ptr<IFeature> Found;
  WalkTopLevelFeatures(aModel,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         if (SameText(aFeature->Name(), aName))
                           Found = aFeature;
                         // Answering true at the hit keeps a later feature of the same name from
                         // replacing Found.
                         return Found != nullptr;
                       });
  return Found;
}

void FindFeatureByName(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                       std::shared_ptr<IFeature>& aFeature)
{
  // The assignment is unconditional, so a miss clears whatever handle the caller passed in.
  aFeature = FindFeatureByName(aModel, aName);
}

std::shared_ptr<IFeature> FindSubFeatureByType(const std::shared_ptr<IModelDoc2>&,
                                               const std::shared_ptr<IFeature>& aFeature,
                                               const std::string& aTypeName)
{
  if (!aFeature)
    return nullptr;
  // Looks at direct sub-features only; their own sub-features are not entered.
  for (auto Sub = aFeature->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
    if (SameText(Sub->GetTypeName(), aTypeName))
      return Sub;
  return nullptr;
}

std::shared_ptr<IFeature> GetProfileSketchFeature(const std::shared_ptr<IFeature>& aFeature)
{
  // The model argument can be null because the search leaves that parameter unnamed and unread.
  return FindSubFeatureByType(nullptr, aFeature, "ProfileFeature");
}

double GetExtrusionDepth(const std::shared_ptr<IFeature>& aFeature)
{
  if (!aFeature)
    return -1;
  // A definition of another kind makes the cast null, which ends in -1. Callers must test for that
  // before using the result as a length.
  const auto Data = std::dynamic_pointer_cast<IExtrudeFeatureData2>(aFeature->GetDefinition());
  return Data ? Data->GetDepth(true) : -1;
}

// ---- walkers

void GetAllFeatures(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList)
{
  WalkTopLevelFeatures(aDoc,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         aList.push_back(aFeature);
                         return false;
                       });
}

void GetSubFeatures(const std::shared_ptr<IFeature>& aFeature, TSwInterfaceList& aList)
{
  if (!aFeature)
    return;
  for (auto Sub = aFeature->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
    aList.push_back(Sub);
}

void GetRootChildren(const std::shared_ptr<IModelDoc2>& aDoc,
                     std::vector<std::shared_ptr<IComponent2>>& aChildren, int& aCount)
{
  // GetRootComponentChildren leaves the count alone when it finds no root or fails, so it is
  // zeroed here first. aChildren is not cleared, so aCount tells how many entries are valid.
  aCount = 0;
  GetRootComponentChildren(aDoc, aChildren, aCount);
}

void GetTopLevelComponents(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList)
{
  try
  {
    const auto Configuration = aDoc ? aDoc->GetActiveConfiguration() : nullptr;
    const auto Root = Configuration ? Configuration->GetRootComponent3(true) : nullptr;
    if (!Root)
      return;
    // Children and count are both read before the first append, so if either call throws, aList is
    // still as it was.
    const auto Children = Root->GetChildren();
    const int Count = Root->IGetChildrenCount();
    for (int i = 0; i < Count && i < static_cast<int>(Children.size()); ++i)
      aList.push_back(Children[static_cast<size_t>(i)]);
  }
  catch (const std::exception&)
  {
  }
}

void GetTopLevelComponentModels(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList)
{
  TSwInterfaceList Components;
  GetTopLevelComponents(aDoc, Components);
  for (const auto& Entry : Components)
    if (const auto Component = std::dynamic_pointer_cast<IComponent2>(Entry))
      if (auto Model = Component->GetModelDoc())
        aList.push_back(Model);
}

// ---- finders by type and name

void GetFeaturesByTypeName(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTypeName,
                           TSwInterfaceList& aList)
{
  WalkTopLevelFeatures(aDoc,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         if (SameText(aFeature->GetTypeName(), aTypeName))
                           aList.push_back(aFeature);
                         return false;
                       });
}

void GetFeatureNamesByType(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTypeName,
                           TStringList& aList)
{
  TSwInterfaceList Features;
  GetFeaturesByTypeName(aDoc, aTypeName, Features);
  // The cast is used without a null check because GetFeaturesByTypeName appends only non-null
  // features.
  for (const auto& Entry : Features)
    aList.Add(std::dynamic_pointer_cast<IFeature>(Entry)->Name());
}

bool IsExtrusionBossOrCut(const std::string& aTypeName)
{
  return SameText(aTypeName, "Extrusion") || SameText(aTypeName, "Boss") ||
         SameText(aTypeName, "Cut");
}

bool IsExtrusionFeature(const std::shared_ptr<IFeature>& aFeature)
{
  if (!aFeature)
    return false;
  const std::string Type = aFeature->GetTypeName();
  // "BossThin" counts here but not in IsExtrusionBossOrCut, so the two tests differ for that type.
  return IsExtrusionBossOrCut(Type) || SameText(Type, "BossThin");
}

std::string GetFeatureKindText(const std::shared_ptr<IFeature>& aFeature)
{
  static const std::pair<const char*, const char*> cKinds[] = {{"Extrusion", "Extrusion"},
                                                               {"ProfileFeature", "Sketch"},
                                                               {"Boss", "Boss"},
                                                               {"Cut", "Cut"},
                                                               {"Reference", "Part"}};
  // An empty feature yields an empty type text, which matches no row and so ends as "Feature".
  const std::string Type = aFeature ? aFeature->GetTypeName() : std::string();
  for (const auto& [TypeName, Kind] : cKinds)
    if (SameText(Type, TypeName))
      return Kind;
  return "Feature";
}
