// Shared pieces of the outline checks: the tolerances they use, progress runs that end on every way
// out, one-layer sets, and a host object list with a hash set beside it for membership tests.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "pcbaccess/ScopeExit.h"
#include "platform/host/Pcb.h"
#include "platform/host/StatusBar.h"

#include <memory>
#include <string>
#include <unordered_set>

/// Ends of two primitives closer than this (host units) already meet; joins leave them alone.
inline constexpr int cEndsAlreadyMeet = 5;
/// Ends that still count as meeting when a layer's remaining gaps are listed.
inline constexpr int cGapListingTolerance = 20;
/// Ends that count as meeting in the layer and component-outline checks (0.02 mil).
inline constexpr int cGapCheckTolerance = 200;
/// Retried tolerance of an arc-to-arc join whose circles cross (1 mil).
inline constexpr int cCrossingArcsRetryTolerance = 10000;
/// Scale that arc-join arithmetic divides coordinates by, to keep squares within range.
inline constexpr double cArcJoinScale = 1000.0;

/// Opens a progress run on the host's status bar; the guard ends it on every way out.
inline auto OpenCheckProgress(const std::string& aCaption, int aTotal)
{
  BeginProgress(aCaption, aTotal);
  return TScopeExit([] { EndProgress(); });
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

/// True for a track or an arc that a host dimension draws.
bool BelongsToDimension(const std::shared_ptr<IPCB_Primitive>& aPrimitive);
/// True for a track or an arc.
bool IsTrackOrArc(const std::shared_ptr<IPCB_Primitive>& aPrimitive);
