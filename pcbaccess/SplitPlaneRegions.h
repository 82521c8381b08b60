// The regions that make up a split plane.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRegions.h"

#include <memory>
#include <unordered_map>
#include <vector>

/// Appends the regions on the split plane's layer that are pieces of the split plane's polygon
/// (the same host object), in board order. Nothing for an empty board or split plane.
void GetSplitPlaneRegions(const std::shared_ptr<IPCB_Board>& aBoard,
                          const std::shared_ptr<IPCB_SplitPlane>& aSplitPlane,
                          TInterfaceList& aList);

/// The polygon pieces among the regions of one classic layer, from one walk of the board and
/// grouped by the polygon they belong to: the pieces of every split plane of a layer without a
/// walk per plane. Each group keeps board order.
class TSplitPlaneRegionIndex
{
public:
  /// Walks the regions on aLayer; an empty board gives an empty index.
  TSplitPlaneRegionIndex(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer);
  /// Appends the pieces of aPolygon (compared by identity) in board order; nothing for an empty
  /// one.
  void AppendPiecesOf(const std::shared_ptr<IPCB_Polygon>& aPolygon, TInterfaceList& aList) const;

private:
  std::unordered_map<const IPCB_Polygon*, std::vector<std::shared_ptr<IPCB_Region>>> FPieces;
};
