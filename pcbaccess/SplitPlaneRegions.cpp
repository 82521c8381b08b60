// The regions of a split plane.
#include "pcbaccess/SplitPlaneRegions.h"

#include "pcbaccess/BoardCollectors.h"

void GetSplitPlaneRegions(const std::shared_ptr<IPCB_Board>& aBoard, const std::shared_ptr<IPCB_SplitPlane>& aSplitPlane,
                          TInterfaceList& aList) {
  if (!aBoard || !aSplitPlane) return;
  TV6_Layer layer = V7LayerToV6Layer(aSplitPlane->GetState_V7Layer());
  auto polygon = aSplitPlane->Polygon();
  if (!polygon) return;
  TInterfaceList regions;
  GetBoardObjects(aBoard, regions, TObjectSet{eRegionObject}, TV6_LayerSet{layer});
  for (int i = 0; i < regions.Count(); ++i) {
    auto region = regions.ItemAs<IPCB_Region>(i);
    if (region && region->GetState_InPolygon() && region->Polygon().get() == polygon.get()) aList.Add(region);
  }
}
