// Walks and finders over a SolidWorks document's feature tree.
#include "swlayer/SwFeatureLookup.h"

#include "platform/rtl/SysUtils.h"

void WalkTopLevelFeatures(const std::shared_ptr<IModelDoc2>& aModel,
                          const std::function<bool(const std::shared_ptr<IFeature>&)>& aVisit)
{
  if (!aModel)
    return;
  const int Count = aModel->GetFeatureCount();
  auto Feature = aModel->FirstFeature();
  for (int Step = 0; Step < Count && Feature; ++Step)
  {
    if (aVisit(Feature))
      return;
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
                         return Found != nullptr;
                       });
  return Found;
}

void FindFeatureByName(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                       std::shared_ptr<IFeature>& aFeature)
{
  aFeature = FindFeatureByName(aModel, aName);
}

std::shared_ptr<IFeature> FindSubFeatureByType(const std::shared_ptr<IModelDoc2>&,
                                               const std::shared_ptr<IFeature>& aFeature,
                                               const std::string& aTypeName)
{
  if (!aFeature)
    return nullptr;
  for (auto Sub = aFeature->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
    if (SameText(Sub->GetTypeName(), aTypeName))
      return Sub;
  return nullptr;
}

std::shared_ptr<IFeature> GetProfileSketchFeature(const std::shared_ptr<IFeature>& aFeature)
{
  return FindSubFeatureByType(nullptr, aFeature, "ProfileFeature");
}

double GetExtrusionDepth(const std::shared_ptr<IFeature>& aFeature)
{
  if (!aFeature)
    return -1;
  const auto Data = std::dynamic_pointer_cast<IExtrudeFeatureData2>(aFeature->GetDefinition());
  return Data ? Data->GetDepth(true) : -1;
}
