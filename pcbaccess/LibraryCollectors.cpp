// Collectors over a PCB library and its footprints.
#include "pcbaccess/LibraryCollectors.h"

#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/BoardWalk.h"
#include "platform/rtl/ScopeExit.h"

namespace
{

/// Walks a footprint's primitives of the set (no layer filter); false for an empty footprint.
bool WalkFootprint(const std::shared_ptr<IPCB_LibComponent>& aFootprint, TObjectSet aObjectSet,
                   const TPrimitiveVisitor& aVisit)
{
  if (!aFootprint)
    return false;
  auto iterator = aFootprint->GroupIterator_Create();
  // A footprint that gives no iterator counts as one with nothing to visit, so the answer is still
  // true.
  if (!iterator)
    return true;
  // The iterator goes back to the footprint that created it, even when the visitor throws. The
  // guard follows the null test, so an empty iterator is never handed back.
  TScopeExit handBack([&] { aFootprint->GroupIterator_Destroy(iterator); });
  iterator->AddFilter_ObjectSet(aObjectSet);
  WalkIterator(*iterator, aVisit);
  return true;
}

} // namespace

void GetLibraryComponents(const std::shared_ptr<IPCB_Library>& aLibrary, TInterfaceList& aList)
{
  if (!aLibrary)
    return;
  aList.Clear();
  auto iterator = aLibrary->LibraryIterator_Create();
  if (!iterator)
    return;
  // As in WalkFootprint, the guard also returns the iterator when adding to the list throws.
  TScopeExit handBack([&] { aLibrary->LibraryIterator_Destroy(iterator); });
  iterator->SetState_FilterAll();
  for (auto footprint = iterator->FirstPCBObject(); footprint;
       footprint = iterator->NextPCBObject())
    aList.Add(footprint);
}

void GetLibComponentObjects(const std::shared_ptr<IPCB_LibComponent>& aFootprint,
                            TObjectSet aObjectSet, TInterfaceList& aList)
{
  if (!aFootprint)
    return;
  aList.Clear();
  WalkFootprint(aFootprint, aObjectSet,
                [&](const auto& object)
                {
                  aList.Add(object);
                  // The answer is true for every object, so the visitor never asks to cut the walk
                  // short.
                  return true;
                });
}

void GetLibComponentBodies(const std::shared_ptr<IPCB_LibComponent>& aFootprint,
                           TInterfaceList& aList)
{
  GetLibComponentObjects(aFootprint, TObjectSet{eComponentBodyObject}, aList);
}

void GetLibComponentObjectsOnLayer(TInterfaceList& aList,
                                   const std::shared_ptr<IPCB_LibComponent>& aFootprint,
                                   TObjectSet aObjectSet, TV7_Layer aLayer)
{
  if (!aFootprint)
    return;
  aList.Clear();
  WalkFootprint(aFootprint, aObjectSet,
                [&](const auto& object)
                {
                  // WalkFootprint filters by kind only, so the layer is compared here. Comparing
                  // the full V7 identifier also works for layers that have no classic number.
                  if (object->GetState_V7Layer() == aLayer)
                    aList.Add(object);
                  return true;
                });
}

void GetSelectedLibComponentObjects(const std::shared_ptr<IPCB_LibComponent>& aFootprint,
                                    TObjectSet aObjectSet, TV7_Layer aLayer, TInterfaceList& aList)
{
  // GetLibComponentObjectsOnLayer empties the list it is given, so it gets a local one; aList
  // keeps its entries and only gains the selected primitives. With an empty footprint the local
  // list stays empty and nothing is added.
  TInterfaceList all;
  GetLibComponentObjectsOnLayer(all, aFootprint, aObjectSet, aLayer);
  for (int i = 0; i < all.Count(); ++i)
  {
    auto primitive = all.ItemAs<IPCB_Primitive>(i);
    if (IsPrimitiveSelected(primitive))
      aList.Add(primitive);
  }
}
