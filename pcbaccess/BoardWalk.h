// The walks over a board's and a component's objects shared by the collectors and the tests:
// each hands its iterator back on every way out, exceptions included.
#pragma once

#include "platform/host/Pcb.h"

#include <functional>
#include <memory>

/// Visitor of a walk; false stops the walk.
using TPrimitiveVisitor = std::function<bool(const std::shared_ptr<IPCB_Primitive>&)>;

/// Walks the board iterator with the filters set in the order kinds, layers, method. Gives false
/// without a walk when the board is empty, else true.
bool WalkBoard(const std::shared_ptr<IPCB_Board>& aBoard, TObjectSet aObjectSet,
               const TV6_LayerSet& aLayerSet, TIterationMethod aMethod,
               const TPrimitiveVisitor& aVisit);
/// Walks a component's group iterator with the filters kinds, layers. False for an empty component.
bool WalkComponent(const std::shared_ptr<IPCB_Component>& aComponent, TObjectSet aObjectSet,
                   const TV6_LayerSet& aLayerSet, const TPrimitiveVisitor& aVisit);
/// Walks any host iterator from its first object to its last (or until aVisit says stop).
template <class TIterator>
void WalkIterator(TIterator& aIterator, const TPrimitiveVisitor& aVisit)
{
  for (auto object = aIterator.FirstPCBObject(); object; object = aIterator.NextPCBObject())
    if (!aVisit(object))
      return;
}
