// Shared pieces of the outline checks: the tolerances they use, progress runs that end on every way
// out, one-layer sets, and a host object list with a hash set beside it for membership tests.
#pragma once

#include "outliner/OutlinerNumbers.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"

#include <memory>
#include <string>
#include <unordered_set>

/// Opens a progress run on the host's status bar; the guard ends it on every way out.
inline auto OpenCheckProgress(const std::string& aCaption, int aTotal)
{
  BeginProgress(aCaption, aTotal);
  return TScopeExit([] { EndProgress(); });
}

/// Runs aChange between the primitive's begin-modify and end-modify notices (the end notice is
/// sent on every way out).
template <class F>
void ModifyPrimitive(const std::shared_ptr<IPCB_Primitive>& aPrimitive, F aChange)
{
  SendBeginModify(aPrimitive);
  TScopeExit end([&] { SendEndModify(aPrimitive); });
  aChange();
}

/// The one-layer set of a layer's classic number (empty for a layer without one).
inline TV6_LayerSet OneLayerSet(TV7_Layer aLayer)
{
  return TV6_LayerSet{static_cast<int>(V7LayerToV6Layer(aLayer))};
}

/// A caller's host object list with the identities of its items kept in a hash set, so that
/// "already in the list" costs one look-up. Items must be added through this wrapper.
class TPrimitiveList
{
public:
  /// Wraps aList; the items it already holds are indexed.
  explicit TPrimitiveList(TInterfaceList& aList) : FList(aList)
  {
    for (const auto& item : aList)
      FKeys.insert(item.get());
  }
  TPrimitiveList(const TPrimitiveList&) = delete;
  TPrimitiveList& operator=(const TPrimitiveList&) = delete;

  bool Contains(const std::shared_ptr<IHostInterface>& aItem) const
  {
    return FKeys.count(aItem.get()) != 0;
  }
  /// Appends the item (an empty handle too, as the list does).
  void Add(const std::shared_ptr<IHostInterface>& aItem)
  {
    FList.Add(aItem);
    FKeys.insert(aItem.get());
  }
  /// Appends the item unless the list holds it already; true when appended.
  bool AddOnce(const std::shared_ptr<IHostInterface>& aItem)
  {
    if (Contains(aItem))
      return false;
    Add(aItem);
    return true;
  }
  int Count() const { return FList.Count(); }
  TInterfaceList& List() { return FList; }

private:
  TInterfaceList& FList;
  std::unordered_set<const IHostInterface*> FKeys;
};

/// The layer's objects of one kind, in the host's order.
void CollectLayerObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                         TObjectId aKind, TInterfaceList& aObjects);
/// The layer's other objects of one kind whose bounding rectangles meet that of aPrimitive.
void CollectNeighboursOfKind(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                             TObjectId aKind, const std::shared_ptr<IPCB_Primitive>& aPrimitive,
                             TInterfaceList& aNeighbours);

/// Hands every object of aObjects that is of type T and not in aSkip to aVisit, with its
/// neighbours of aKind on the layer; one progress step per object.
template <class T, class F>
void VisitWithNeighbours(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                         TObjectId aKind, const TInterfaceList& aObjects,
                         const TPrimitiveList& aSkip, F aVisit)
{
  TInterfaceList neighbours;
  for (const auto& item : aObjects)
  {
    auto object = std::dynamic_pointer_cast<T>(item);
    if (object && !aSkip.Contains(item))
    {
      CollectNeighboursOfKind(aBoard, aLayer, aKind, object, neighbours);
      aVisit(object, neighbours);
    }
    StepProgress();
  }
}

/// True for a track or an arc that a host dimension draws.
bool BelongsToDimension(const std::shared_ptr<IPCB_Primitive>& aPrimitive);
/// True for a track or an arc.
bool IsTrackOrArc(const std::shared_ptr<IPCB_Primitive>& aPrimitive);
