// The regions of a split plane.
#include "pcbaccess/SplitPlaneRegions.h"

#include "pcbaccess/BoardCollectors.h"

// Finds the region pieces of split planes by grouping a layer's regions under the address of their
// polygon. The constructor walks the board once and skips regions outside polygons; AppendPiecesOf
// then just looks up a group. GetSplitPlaneRegions builds a short-lived index for one plane.
TSplitPlaneRegionIndex::TSplitPlaneRegionIndex(const std::shared_ptr<IPCB_Board>& aBoard,
                                               TV6_Layer aLayer)
{
  TInterfaceList regions;
  GetBoardObjects(aBoard, regions, TObjectSet{eRegionObject}, TV6_LayerSet{aLayer});
  for (int i = 0; i < regions.Count(); ++i)
  {
    auto region = regions.ItemAs<IPCB_Region>(i);
    if (!region || !region->GetState_InPolygon())
      continue;
    if (auto polygon = region->Polygon())
      FPieces[polygon.get()].push_back(region);
  }
}

void TSplitPlaneRegionIndex::AppendPiecesOf(const std::shared_ptr<IPCB_Polygon>& aPolygon,
                                            TInterfaceList& aList) const
{
  if (!aPolygon)
    return;
  // The address serves purely as a key, so the caller must pass the same host object, not an equal
  // copy.
  auto found = FPieces.find(aPolygon.get());
  if (found == FPieces.end())
    return;
  for (const auto& region : found->second)
    aList.Add(region);
}

void GetSplitPlaneRegions(const std::shared_ptr<IPCB_Board>& aBoard,
                          const std::shared_ptr<IPCB_SplitPlane>& aSplitPlane,
                          TInterfaceList& aList)
{
  if (!aBoard || !aSplitPlane)
    return;
  // The board query takes classic layers, hence the conversion.
  TV6_Layer layer = V7LayerToV6Layer(aSplitPlane->GetState_V7Layer());
  auto polygon = aSplitPlane->Polygon();
  if (!polygon)
    return;
  TSplitPlaneRegionIndex(aBoard, layer).AppendPiecesOf(polygon, aList);
}
