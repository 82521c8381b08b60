// The substitute PCB editor's iterators.
#include "platform/host/sim/SimPcbIterators.h"

#include "platform/host/sim/SimPcbBoard.h"

#include <algorithm>
#include <cstdint>

// Hands out a board's, an area's or a component's primitives one at a time from a list taken when
// the walk starts. Each FirstPCBObject collects the objects that pass the filter at that moment,
// gives them to a TSimWalk and returns the first; NextPCBObject only advances that walk. Filters
// or an area changed in mid-walk therefore count from the next FirstPCBObject on. The list holds
// shared pointers, so its objects stay alive until the walk is started again or destroyed. An
// owner that is already gone gives an empty walk.
bool TSimIteratorFilter::Passes(TSimPrimitive& aObject) const
{
  if (!Kinds.Contains(aObject.Kind))
    return false;
  // Rules are not drawn on a layer: they pass every layer filter.
  if (aObject.Kind != eRuleObject && !Layers.Contains(aObject.GetState_Layer()))
    return false;
  // Free objects are neither component children nor pieces of a polygon's pour.
  return Method != eProcessFree || (!aObject.GetState_InComponent() && !aObject.IsPourChild());
}

void TSimWalk::Start(std::vector<std::shared_ptr<TSimPrimitive>> aObjects, bool aSkipRemoved)
{
  FObjects = std::move(aObjects);
  FPos = 0;
  FSkipRemoved = aSkipRemoved;
}

std::shared_ptr<IPCB_Primitive> TSimWalk::Next()
{
  // Before any Start the list is empty, so the answer is null; after the end every further call
  // gives null again.
  while (FPos < FObjects.size())
  {
    const auto& object = FObjects[FPos++];
    if (!FSkipRemoved || object->IsOnBoard())
      return object;
  }
  return nullptr;
}

std::shared_ptr<IPCB_Primitive> TSimBoardIterator::FirstPCBObject()
{
  auto board = Board.lock();
  std::vector<std::shared_ptr<TSimPrimitive>> objects;
  if (board)
  {
    board->Hit("IPCB_BoardIterator.FirstPCBObject");
    for (auto& object : board->Objects())
      if (Filter.Passes(*object))
        objects.push_back(object);
  }
  FWalk.Start(std::move(objects), true);
  return FWalk.Next();
}

std::shared_ptr<IPCB_Primitive> TSimBoardIterator::NextPCBObject()
{
  if (auto board = Board.lock())
    board->Hit("IPCB_BoardIterator.NextPCBObject");
  return FWalk.Next();
}

void TSimSpatialIterator::AddFilter_Area(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2)
{
  HasArea = true;
  Area = NormalizeRect({aX1, aY1, aX2, aY2});
}

std::shared_ptr<IPCB_Primitive> TSimSpatialIterator::FirstPCBObject()
{
  auto board = Board.lock();
  std::vector<std::shared_ptr<TSimPrimitive>> objects;
  if (board)
  {
    board->Hit("IPCB_SpatialIterator.FirstPCBObject");
    for (auto& object : HasArea ? board->ObjectsInArea(Area) : board->Objects())
      if (Filter.Passes(*object))
        objects.push_back(object);
  }
  FWalk.Start(std::move(objects), true);
  return FWalk.Next();
}

std::shared_ptr<IPCB_Primitive> TSimSpatialIterator::NextPCBObject()
{
  return FWalk.Next();
}

std::shared_ptr<IPCB_Primitive> TSimGroupIterator::FirstPCBObject()
{
  auto component = Component.lock();
  std::vector<std::shared_ptr<TSimPrimitive>> objects;
  if (component)
  {
    objects.reserve(component->Children.size());
    for (auto& child : component->Children)
      if (Filter.Passes(*child))
        objects.push_back(child);
    // Board order where the children lie on a board; the order they were given otherwise.
    if (component->IsOnBoard())
      std::stable_sort(objects.begin(), objects.end(),
                       [](const auto& a, const auto& b)
                       {
                         // Children that are on no board get the largest key and sort last,
                         // keeping their order among themselves: slots 7, none, 3 come out as 3,
                         // 7, none.
                         const uint64_t keyA = a->IsOnBoard() ? a->Slot : UINT64_MAX,
                                        keyB = b->IsOnBoard() ? b->Slot : UINT64_MAX;
                         return keyA < keyB;
                       });
  }
  // A component may lie on no board, and its children then neither; skipping would pass over all
  // of those.
  FWalk.Start(std::move(objects), false);
  return FWalk.Next();
}

std::shared_ptr<IPCB_Primitive> TSimGroupIterator::NextPCBObject()
{
  return FWalk.Next();
}
