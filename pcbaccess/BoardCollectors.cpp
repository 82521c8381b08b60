// Collectors of board and component objects, the selection test and the early-stopping tests.
#include "pcbaccess/BoardCollectors.h"

#include "pcbaccess/BoardWalk.h"
#include "platform/rtl/ScopeExit.h"

namespace
{

/// Arcs and tracks (the host's set 18).
const TObjectSet cArcsAndTracks{eArcObject, eTrackObject};
/// Arcs, tracks, fills and regions (the host's set 2130).
const TObjectSet cCountedKinds{eArcObject, eTrackObject, eFillObject, eRegionObject};

// The result tells the walk to carry on; a callback that returns false ends it, as the
// early-stopping tests below do.
bool AppendTo(TInterfaceList& aList, const std::shared_ptr<IPCB_Primitive>& aObject)
{
  aList.Add(aObject);
  return true;
}

void CollectBoard(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                  TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet, TIterationMethod aMethod)
{
  // Without a board the list is left as it was, not emptied, so a reused list would still hold its
  // old entries.
  if (!aBoard)
    return;
  // The collected objects replace the list's contents. A caller that wants to accumulate has to
  // collect into a list of its own and add from there.
  aList.Clear();
  WalkBoard(aBoard, aObjectSet, aLayerSet, aMethod,
            [&](const auto& object) { return AppendTo(aList, object); });
}

} // namespace

void GetBoardObjects(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                     TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet)
{
  CollectBoard(aBoard, aList, aObjectSet, aLayerSet, eProcessAll);
}

void GetFreeBoardObjects(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                         TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet)
{
  CollectBoard(aBoard, aList, aObjectSet, aLayerSet, eProcessFree);
}

void GetBoardObjectsInArea(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                           TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet, TCoord aX1,
                           TCoord aY1, TCoord aX2, TCoord aY2)
{
  if (!aBoard)
    return;
  // Cleared before the iterator is requested, so a board that supplies no iterator leaves an empty
  // list.
  aList.Clear();
  auto iterator = aBoard->NewSpatialIterator();
  if (!iterator)
    return;
  // The iterator belongs to the board and has to be handed back to it; the guard does so on
  // leaving the function, after the walk has finished.
  TScopeExit handBack([&] { aBoard->FreeSpatialIterator(iterator); });
  iterator->AddFilter_Area(aX1, aY1, aX2, aY2);
  iterator->AddFilter_ObjectSet(aObjectSet);
  iterator->AddFilter_LayerSet(aLayerSet);
  WalkIterator(*iterator, [&](const auto& object) { return AppendTo(aList, object); });
}

void GetComponentObjects(const std::shared_ptr<IPCB_Component>& aComponent, TInterfaceList& aList,
                         TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet)
{
  // As with the board collectors, a missing component leaves the list untouched, while a present
  // one replaces its contents.
  if (!aComponent)
    return;
  aList.Clear();
  WalkComponent(aComponent, aObjectSet, aLayerSet,
                [&](const auto& object) { return AppendTo(aList, object); });
}

void GetComponentBodies(const std::shared_ptr<IPCB_Component>& aComponent, TInterfaceList& aList)
{
  GetComponentObjects(aComponent, aList, TObjectSet{eComponentBodyObject},
                      TV6_LayerSet::AllLayers());
}

bool IsPrimitiveSelected(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  if (!aPrimitive)
    return false;
  // This comes before the selection flag on purpose of order: keepouts and parts of a polygon
  // count as not selected even when their own flag is set or their component is selected.
  if (aPrimitive->GetState_IsKeepout() || aPrimitive->GetState_InPolygon())
    return false;
  if (aPrimitive->GetState_Selected())
    return true;
  if (aPrimitive->GetState_InComponent())
  {
    // A primitive that is not selected itself still counts when the component it belongs to is
    // selected.
    auto component = aPrimitive->GetComponent();
    return component && component->GetState_Selected();
  }
  return false;
}

void GetSelectedBoardObjects(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                             TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet)
{
  // The full set goes into a local list, so the selected objects are appended to aList and its
  // earlier entries survive, unlike in GetBoardObjects.
  TInterfaceList all;
  GetBoardObjects(aBoard, all, aObjectSet, aLayerSet);
  for (int i = 0; i < all.Count(); ++i)
  {
    auto primitive = all.ItemAs<IPCB_Primitive>(i);
    if (IsPrimitiveSelected(primitive))
      aList.Add(primitive);
  }
}

void GetBoardObjectsSelectedOrAll(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                                  TObjectSet aObjectSet, const TV6_LayerSet& aLayerSet,
                                  bool aSelectedOnly)
{
  // The two paths treat aList differently: the selected objects are appended, the full set
  // replaces the contents. Starting with an empty list makes both give just the objects asked for.
  if (aSelectedOnly)
    GetSelectedBoardObjects(aBoard, aList, aObjectSet, aLayerSet);
  else
    GetBoardObjects(aBoard, aList, aObjectSet, aLayerSet);
}

void GetViasThroughLayer(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                         TV6_Layer aLayer)
{
  TInterfaceList vias;
  // Vias are looked up on the multi-layer, not on aLayer; the layers they span are compared
  // afterwards.
  GetBoardObjects(aBoard, vias, TObjectSet{eViaObject}, TV6_LayerSet{eV6_MultiLayer});
  for (int i = 0; i < vias.Count(); ++i)
  {
    auto via = vias.ItemAs<IPCB_Via>(i);
    if (!via)
      continue;
    auto start = via->StartLayer();
    auto stop = via->StopLayer();
    // A via off any board has no layer objects; it cannot pass through a layer of this board.
    if (!start || !stop)
      continue;
    // Both ends count as passed through, and the test expects the start layer to have the lower
    // number. A via from layer 1 to 3 is taken for layers 1, 2 and 3 but not for 4. Matches are
    // appended to aList.
    if (start->V6_LayerID() <= aLayer && stop->V6_LayerID() >= aLayer)
      aList.Add(via);
  }
}

bool AnyBoardObjectSelected(const std::shared_ptr<IPCB_Board>& aBoard, TObjectSet aObjectSet,
                            const TV6_LayerSet& aLayerSet)
{
  bool found = false;
  WalkBoard(aBoard, aObjectSet, aLayerSet, eProcessAll,
            [&](const auto& object)
            {
              // Overwriting the flag for each object is enough, because the walk stops at the
              // first true and so the last value is the answer.
              found = IsPrimitiveSelected(object);
              return !found;
            });
  return found;
}

bool BoardHasObjectOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TObjectSet aObjectSet,
                           TV6_Layer aLayer)
{
  bool found = false;
  WalkBoard(aBoard, aObjectSet, TV6_LayerSet{aLayer}, eProcessAll,
            [&](const auto&)
            {
              // The first object that passes the filters settles the answer, whatever its
              // selection state.
              found = true;
              return false;
            });
  return found;
}

bool BoardHasTearDrops(const std::shared_ptr<IPCB_Board>& aBoard, const TV6_LayerSet& aLayerSet)
{
  bool found = false;
  WalkBoard(aBoard, cArcsAndTracks, aLayerSet, eProcessAll,
            [&](const auto& object)
            {
              // Only arcs and tracks are asked for the flag, and the walk ends at the first one
              // that has it.
              found = object->GetState_TearDrop();
              return !found;
            });
  return found;
}

int CountObjectsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer)
{
  int count = 0;
  WalkBoard(aBoard, cCountedKinds, TV6_LayerSet{aLayer}, eProcessAll,
            [&](const auto&)
            {
              ++count;
              // Counting needs the complete walk, so this callback does not stop early. Kinds
              // outside the counted set, such as pads, vias and texts, do not add to the result.
              return true;
            });
  return count;
}

void SelectPrimitives(const TInterfaceList& aList)
{
  // The existing selection is kept and entries that are not primitives are skipped. The flag is
  // also set on keepouts and polygon parts, though IsPrimitiveSelected will still answer false for
  // those.
  for (int i = 0; i < aList.Count(); ++i)
    if (auto primitive = aList.ItemAs<IPCB_Primitive>(i))
      primitive->SetState_Selected(true);
}
