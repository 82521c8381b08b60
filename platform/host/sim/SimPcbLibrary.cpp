// The substitute PCB editor's libraries and footprints.
#include "platform/host/sim/SimPcbLibrary.h"

#include "platform/host/sim/SimPcbBoard.h"

#include <algorithm>

// ---- footprint

void TSimLibComponent::AddPCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  // Null and objects that are not TSimPrimitive give null here and are ignored. A primitive
  // already in the list keeps its place.
  auto object = AsSimPrimitive(aPrimitive);
  if (!object || std::find(Children.begin(), Children.end(), object) != Children.end())
    return;
  // The component's RemovePCBObject also clears OwnerComponent. The footprint sets no such link
  // itself, so its primitives report no component.
  if (auto owner = object->OwnerComponent.lock())
    owner->RemovePCBObject(object);
  Children.push_back(object);
}

void TSimLibComponent::RemovePCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  auto object = AsSimPrimitive(aPrimitive);
  if (object)
    std::erase(Children, object);
}

std::shared_ptr<IPCB_GroupIterator> TSimLibComponent::GroupIterator_Create()
{
  ++GroupIteratorsMade;
  return std::make_shared<TSimLibGroupIterator>(weak_from_this());
}

void TSimLibComponent::GroupIterator_Destroy(const std::shared_ptr<IPCB_GroupIterator>& aIterator)
{
  auto iterator = std::dynamic_pointer_cast<TSimLibGroupIterator>(aIterator);
  // Each iterator counts as handed back once: null, one already freed or one made by another
  // footprint leaves the count as it is.
  if (!iterator || iterator->Freed || iterator->Owner.lock().get() != this)
    return;
  iterator->Freed = true;
  ++GroupIteratorsFreed;
}

std::shared_ptr<IPCB_Primitive> TSimLibGroupIterator::FirstPCBObject()
{
  std::vector<std::shared_ptr<TSimPrimitive>> objects;
  if (auto owner = Owner.lock())
    for (const auto& child : owner->Children)
      if (Filter.Passes(*child))
        objects.push_back(child);
  // Footprint primitives need not lie on a board, so none is skipped for that; one removed in
  // mid-walk is still returned.
  FWalk.Start(std::move(objects), false);
  return FWalk.Next();
}

std::shared_ptr<IPCB_Primitive> TSimLibGroupIterator::NextPCBObject()
{
  return FWalk.Next();
}

// ---- library iterator

std::shared_ptr<IPCB_LibComponent> TSimLibraryIterator::FirstPCBObject()
{
  auto library = Library.lock();
  // The walk runs on a copy of the list, so a footprint registered meanwhile cannot upset the
  // position and shows up only after the next FirstPCBObject.
  FItems = library ? library->Components : std::vector<std::shared_ptr<TSimLibComponent>>{};
  FPos = 0;
  return NextPCBObject();
}

std::shared_ptr<IPCB_LibComponent> TSimLibraryIterator::NextPCBObject()
{
  return FPos < FItems.size() ? FItems[FPos++] : nullptr;
}

// ---- library

TSimLibrary::TSimLibrary(const std::string& aFileName, TSimContextPtr aCtx)
    : LibraryBoard(std::make_shared<TSimBoard>(aFileName, std::move(aCtx)))
{
}

std::shared_ptr<IPCB_Board> TSimLibrary::Board()
{
  return LibraryBoard;
}

void TSimLibrary::SetState_CurrentComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent)
{
  auto component = std::dynamic_pointer_cast<TSimLibComponent>(aComponent);
  // Only a footprint of this library can become current. Anything else, null included, leaves the
  // current one in place.
  if (component && std::find(Components.begin(), Components.end(), component) != Components.end())
    Current = component;
}

void TSimLibrary::RegisterComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent)
{
  auto component = std::dynamic_pointer_cast<TSimLibComponent>(aComponent);
  if (!component || std::find(Components.begin(), Components.end(), component) != Components.end())
    return;
  Components.push_back(component);
  // The first footprint becomes current by itself, so a library filled through here has a current
  // component.
  if (!Current)
    Current = component;
  LibraryBoard->MarkModified();
}

std::shared_ptr<IPCB_LibraryIterator> TSimLibrary::LibraryIterator_Create()
{
  LibraryBoard->Hit("IPCB_Library.LibraryIterator_Create");
  ++IteratorsMade;
  return std::make_shared<TSimLibraryIterator>(weak_from_this());
}

void TSimLibrary::LibraryIterator_Destroy(const std::shared_ptr<IPCB_LibraryIterator>& aIterator)
{
  auto iterator = std::dynamic_pointer_cast<TSimLibraryIterator>(aIterator);
  if (!iterator || iterator->Freed || iterator->Library.lock().get() != this)
    return;
  iterator->Freed = true;
  ++IteratorsFreed;
}

// Unlike RegisterComponent, this does not mark the library's board as modified.
std::shared_ptr<TSimLibComponent> TSimLibrary::addFootprint(const std::string& aPattern, TCoord aX,
                                                            TCoord aY)
{
  auto component = std::make_shared<TSimLibComponent>();
  component->Pattern = aPattern, component->X = aX, component->Y = aY;
  Components.push_back(component);
  if (!Current)
    Current = component;
  return component;
}

int TSimLibrary::LiveIterators() const
{
  // With 3 library iterators made and 2 freed, 1 live on the board and a footprint with 2 made and
  // 1 freed, the result is 1 + 1 + 1 = 3. Group iterators count only through footprints listed in
  // Components.
  int live = IteratorsMade - IteratorsFreed + LibraryBoard->LiveIterators();
  for (const auto& component : Components)
    live += component->GroupIteratorsMade - component->GroupIteratorsFreed;
  return live;
}
