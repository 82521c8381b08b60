// Board files: any bytes are refused with one error or read into a board; a board read saves to
// text that reads back to the same text, and the spatial search agrees with a plain scan.
#include "fuzz/FuzzTarget.h"
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimPcbBoard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <vector>

namespace
{

/// The objects whose rectangle meets aArea, found by looking at every object.
std::vector<IPCB_Primitive*> PlainScan(TSimBoard& aBoard, const TCoordRect& aArea)
{
  std::vector<IPCB_Primitive*> found;
  const TCoordRect area = NormalizeRect(aArea);
  for (const auto& object : aBoard.Objects())
    if (RectsMeet(NormalizeRect(object->BoundingRectangle()), area))
      found.push_back(object.get());
  return found;
}

std::vector<IPCB_Primitive*> SpatialSearch(TSimBoard& aBoard, const TCoordRect& aArea)
{
  std::vector<IPCB_Primitive*> found;
  auto iterator = aBoard.NewSpatialIterator();
  iterator->AddFilter_Area(aArea.left, aArea.bottom, aArea.right, aArea.top);
  for (auto object = iterator->FirstPCBObject(); object; object = iterator->NextPCBObject())
    found.push_back(object.get());
  aBoard.FreeSpatialIterator(iterator);
  return found;
}

void CheckSpatialSearch(TSimBoard& aBoard)
{
  auto objects = aBoard.Objects();
  if (objects.empty())
    return;
  // Enough stand-ins far off that the board answers through its index, not by scanning.
  while (aBoard.ObjectCount() < TSimBoard::cIndexedBoardSize)
    aBoard.addPrimitive(eTrackObject, {-2000000000, -2000000000, -1999999000, -1999999000});
  std::vector<TCoordRect> areas;
  for (size_t i = 0; i < objects.size() && i < 16; ++i)
  {
    const TCoordRect r = NormalizeRect(objects[i]->BoundingRectangle());
    areas.push_back(r);
    areas.push_back({r.left, r.bottom, r.left, r.bottom});
    areas.push_back({r.right, r.top, r.right, r.top});
  }
  areas.push_back({std::numeric_limits<TCoord>::min(), std::numeric_limits<TCoord>::min(),
                   std::numeric_limits<TCoord>::max(), std::numeric_limits<TCoord>::max()});
  for (const TCoordRect& area : areas)
  {
    std::vector<IPCB_Primitive*> plain = PlainScan(aBoard, area),
                                 indexed = SpatialSearch(aBoard, area);
    FUZZ_CHECK(plain == indexed, "spatial search and plain scan differ");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  TBoardFileRead first = ReadBoardJson(FuzzText(aData, aSize), "fuzz.json", nullptr);
  if (!first.Board)
  {
    FUZZ_CHECK(!first.Error.empty() && FuzzPlainLine(first.Error),
               "a refusal is one line without control characters: " + first.Error);
    FUZZ_CHECK(first.Error.rfind("fuzz.json: $", 0) == 0,
               "a refusal names file and path: " + first.Error);
    return 0;
  }
  // load, save, load gives the same saved bytes (a text JSON cannot hold is not saved at all)
  std::string saved;
  try
  {
    saved = WriteBoardJson(*first.Board);
  }
  catch (const nlohmann::json::exception&)
  {
    return 0;
  }
  TBoardFileRead second = ReadBoardJson(saved, "fuzz.json", nullptr);
  FUZZ_CHECK(second.Board, "the saved board does not read back: " + second.Error);
  FUZZ_CHECK(WriteBoardJson(*second.Board) == saved, "the round trip changed the saved bytes");
  FUZZ_CHECK(second.Board->Objects().size() == first.Board->Objects().size(),
             "the round trip changed the objects");
  // Texts drawn in strokes: their points stay in the coordinate range.
  for (const auto& object : second.Board->Objects())
    if (auto text = std::dynamic_pointer_cast<IPCB_Text>(object))
    {
      auto strokes = text->ConvertToStrokeArray();
      for (int i = 1; strokes && i <= strokes->GetState_Count(); ++i)
        strokes->GetState_StrokeRecord(i);
    }
  CheckSpatialSearch(*second.Board);
  return 0;
}
