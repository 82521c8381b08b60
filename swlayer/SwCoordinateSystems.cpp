// Coordinate systems of a SolidWorks document.
#include "swlayer/SwCoordinateSystems.h"

#include "platform/rtl/SysUtils.h"
#include "swlayer/SwDocUtils.h"

// Finds, inserts and reads coordinate system features of a model document. Lookup gathers the
// "CoordSys" features into a temporary list and takes the first whose name matches, while
// insertion goes through the feature manager. Insertion does not look for a feature of the same
// name first, so a caller that wants to reuse one has to search before inserting. Nothing is kept
// between calls.
void GetCoordinateSystemFeatures(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList)
{
  CollectFeaturesOfType(aDoc, "CoordSys", aList);
}

std::shared_ptr<IFeature> FindCoordinateSystem(const std::shared_ptr<IModelDoc2>& aDoc,
                                               const std::string& aName)
{
  TSwInterfaceList Systems;
  GetCoordinateSystemFeatures(aDoc, Systems);
  for (const auto& Entry : Systems)
  {
    // The list holds general interface pointers, so an entry that is not a feature casts to null
    // and is passed over.
    auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    if (Feature && SameText(Feature->Name(), aName))
      return Feature;
  }
  return nullptr;
}

std::shared_ptr<IFeature> InsertEcadCoordinateSystem(const std::shared_ptr<IModelDoc2>& aDoc,
                                                     const std::shared_ptr<ISwDispatch>& aEntity,
                                                     const std::shared_ptr<ISwDispatch>& aSecond,
                                                     const std::shared_ptr<ISwDispatch>& aThird,
                                                     const std::shared_ptr<ISwDispatch>& aFourth)
{
  const auto Manager = aDoc ? aDoc->FeatureManager() : nullptr;
  if (!Manager)
    return nullptr;
  auto Feature = Manager->InsertCoordinateSystem(aEntity, aSecond, aThird, aFourth);
  // The feature is already in the document here: a refused name raises after the insertion, and
  // the message quotes the name it still bears.
  if (Feature && !Feature->SetName(cEcadCoordinateSystemName))
    throw ESwError("The name \"" + std::string(cEcadCoordinateSystemName) +
                   "\" cannot be given to " + Feature->Name());
  return Feature;
}

std::shared_ptr<ICoordinateSystemFeatureData>
GetCoordinateSystemData(const std::shared_ptr<IFeature>& aFeature)
{
  return aFeature
             ? std::dynamic_pointer_cast<ICoordinateSystemFeatureData>(aFeature->GetDefinition())
             : nullptr;
}
