// Tests for bodies with a generic model.
#include "pcbaccess/BodyTests.h"

#include "pcbaccess/BoardWalk.h"
#include "pcbaccess/LibraryCollectors.h"

// Looks for bodies whose model is of the generic type: one test judges a single body, and the
// component and footprint tests apply it to a live walk and to a collected list.
bool IsGenericModelBody(const std::shared_ptr<IPCB_ComponentBody>& aBody)
{
  if (!aBody)
    return false;
  auto model = aBody->Model();
  return model && model->GetState_ModelType() == e3DModelType_Generic;
}

bool HasGenericModelBody(const std::shared_ptr<IPCB_Component>& aComponent)
{
  bool found = false;
  WalkComponent(aComponent, TObjectSet{eComponentBodyObject}, TV6_LayerSet::AllLayers(),
                [&](const auto& object)
                {
                  // A failed cast gives an empty pointer, which the test answers with false, so
                  // the walk simply goes on.
                  found = IsGenericModelBody(std::dynamic_pointer_cast<IPCB_ComponentBody>(object));
                  return !found;
                });
  return found;
}

bool LibComponentHasGenericModelBody(const std::shared_ptr<IPCB_LibComponent>& aFootprint)
{
  TInterfaceList bodies;
  GetLibComponentBodies(aFootprint, bodies);
  for (int i = 0; i < bodies.Count(); ++i)
    if (IsGenericModelBody(bodies.ItemAs<IPCB_ComponentBody>(i)))
      return true;
  return false;
}
