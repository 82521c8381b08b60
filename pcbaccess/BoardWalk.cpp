// The board and component walks.
#include "pcbaccess/BoardWalk.h"

#include "platform/rtl/ScopeExit.h"

// Opens a host iterator on a board or component, narrows it with the caller's filters and passes
// the objects to the visitor through WalkIterator. The result tells whether there was an owner to
// walk, not whether the visitor ran or stopped early.
bool WalkBoard(const std::shared_ptr<IPCB_Board>& aBoard, TObjectSet aObjectSet,
               const TV6_LayerSet& aLayerSet, TIterationMethod aMethod,
               const TPrimitiveVisitor& aVisit)
{
  if (!aBoard)
    return false;
  auto iterator = aBoard->NewBoardIterator();
  // An owner that gives no iterator counts as walked with nothing found, so callers see true and
  // an untouched result.
  if (!iterator)
    return true;
  TScopeExit handBack([&] { aBoard->FreeBoardIterator(iterator); });
  iterator->AddFilter_ObjectSet(aObjectSet);
  iterator->AddFilter_LayerSet(aLayerSet);
  iterator->AddFilter_Method(aMethod);
  WalkIterator(*iterator, aVisit);
  return true;
}

bool WalkComponent(const std::shared_ptr<IPCB_Component>& aComponent, TObjectSet aObjectSet,
                   const TV6_LayerSet& aLayerSet, const TPrimitiveVisitor& aVisit)
{
  if (!aComponent)
    return false;
  auto iterator = aComponent->GroupIterator_Create();
  if (!iterator)
    return true;
  TScopeExit handBack([&] { aComponent->GroupIterator_Destroy(iterator); });
  iterator->AddFilter_ObjectSet(aObjectSet);
  iterator->AddFilter_LayerSet(aLayerSet);
  WalkIterator(*iterator, aVisit);
  return true;
}
