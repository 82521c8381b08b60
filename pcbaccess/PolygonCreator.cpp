// The polygon creator.
#include "pcbaccess/PolygonCreator.h"

#include "pcbaccess/PrimitiveFactory.h"

// Makes a polygon pour, sets its properties, point count and segments, and only then adds it to
// the board.
std::shared_ptr<IPCB_Polygon> AddPolygonToBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                                                TV7_Layer aLayer, int aCount,
                                                const TPolySegmentArray& aSegments)
{
  // A count past the array would read beyond its last record.
  if (!aBoard || aCount < 0 || aCount > cMaxPolySegments)
    return nullptr;
  auto polygon = NewPcbObject<IPCB_Polygon>(ePolyObject);
  if (!polygon)
    return nullptr;
  polygon->SetState_V7Layer(aLayer);
  polygon->SetState_PolygonType(eSignalLayerPolygon);
  polygon->SetState_RemoveDead(true);
  polygon->SetState_UseOctagons(false);
  polygon->SetState_PolyHatchStyle(ePolySolid);
  polygon->SetState_PointCount(aCount);
  // Runs to aCount inclusive: 4 vertices write segments 0 to 4. The limit checked above keeps the
  // last index, at most 5000, inside the array.
  for (int i = 0; i <= aCount; ++i)
    polygon->SetState_Segments(i, aSegments[static_cast<size_t>(i)]);
  aBoard->AddPCBObject(polygon);
  return polygon;
}
