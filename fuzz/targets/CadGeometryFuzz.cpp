// CAD documents' derived geometry: a document the substitute CAD program reads is walked as the
// system walks it (features and sub-features, parents, boxes, faces, bodies, sketches, component
// transforms and the root component's children); nothing but the program's own error (ESwError)
// may escape, and no walk may crash or read out of bounds.
#include "fuzz/FuzzTarget.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwFile.h"

#include <memory>

namespace
{

void WalkFeature(const std::shared_ptr<IFeature>& aFeature, int aDepth)
{
  aFeature->Name();
  aFeature->GetTypeName();
  aFeature->GetParents();
  aFeature->GetBox();
  aFeature->IsSuppressed();
  for (const auto& face : aFeature->GetFaces())
    if (face)
    {
      face->Normal();
      face->GetBox();
      face->GetBody();
      face->GetFeature();
    }
  if (const auto sketch = std::dynamic_pointer_cast<ISketch>(aFeature->GetSpecificFeature2()))
  {
    sketch->GetSketchSegments();
    int kind = 0;
    sketch->GetReferenceEntity(kind);
    sketch->CheckFeatureUse(1);
    if (const auto transform = sketch->ModelToSketchTransform())
      transform->ArrayData();
  }
  if (aDepth < 64)
    for (auto sub = aFeature->GetFirstSubFeature(); sub; sub = sub->GetNextSubFeature())
      WalkFeature(sub, aDepth + 1);
}

void WalkComponent(const std::shared_ptr<IComponent2>& aComponent, int aDepth)
{
  aComponent->Name2();
  aComponent->GetBox(false, false);
  if (const auto transform = aComponent->Transform2())
  {
    transform->ArrayData();
    transform->Inverse();
  }
  if (aDepth < 16)
    for (const auto& child : aComponent->GetChildren())
      if (child)
        WalkComponent(child, aDepth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  auto session = std::make_shared<TSimSldWorks>();
  session->CallLog.Logging = false;
  std::string error;
  const auto document = ReadSwDocumentText(*session, FuzzText(aData, aSize), error);
  if (!document)
    return 0; // refusals are the cad_document target's
  try
  {
    for (auto feature = document->FirstFeature(); feature; feature = feature->GetNextFeature())
      WalkFeature(feature, 0);
    if (const auto part = std::dynamic_pointer_cast<IPartDoc>(document))
      for (const auto& body : part->GetBodies2(0, false))
        if (body)
        {
          body->GetBodyBox();
          for (const auto& face : body->GetFaces())
            if (face)
              face->GetBox();
        }
    if (const auto configuration = document->GetActiveConfiguration())
      if (const auto root = configuration->GetRootComponent3(true))
        WalkComponent(root, 0);
  }
  catch (const ESwError&)
  {
  }
  return 0;
}
