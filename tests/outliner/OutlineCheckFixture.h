// Fixture of the outline-check tests: a substitute host with a board in front, a headless dialog
// service, and builders for outlines drawn in tracks and arcs.
#pragma once

#include "outliner/OutlinerUsingAdPolygons.h"
#include "platform/ui/sim/DialogSim.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// The board's objects of type T on the layer, in board order.
template <class T>
std::vector<std::shared_ptr<T>> ObjectsOnLayer(const TSimBoard& aBoard, TV7_Layer aLayer)
{
  std::vector<std::shared_ptr<T>> found;
  for (const auto& object : aBoard.Objects())
    if (auto item = std::dynamic_pointer_cast<T>(object); item && object->Layer == aLayer)
      found.push_back(item);
  return found;
}

class OutlineCheckTest : public THostSimTest
{
protected:
  /// Offset of every test outline, so that no end lies on an axis through the origin.
  static constexpr TCoord cBase = 10000000;
  /// 10-mil tracks.
  static constexpr TCoord cWidth = 100000;

  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Check.PcbDoc");
  TDialogSimScope Dialogs;

  /// Four tracks of a W x H rectangle at (cBase, cBase) drawn head to tail on the layer; aGap
  /// moves the start of each track that far to the right of the corner it should meet (the tracks
  /// listed in aOpenCorners; all four when empty).
  std::vector<std::shared_ptr<TSimTrack>> AddRectangle(TV7_Layer aLayer, TCoord aW, TCoord aH,
                                                       TCoord aGap = 0,
                                                       std::vector<int> aOpenCorners = {})
  {
    const TCoord x0 = cBase, y0 = cBase, x1 = cBase + aW, y1 = cBase + aH;
    const TCoord corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    if (aOpenCorners.empty())
      aOpenCorners = {0, 1, 2, 3};
    std::vector<std::shared_ptr<TSimTrack>> tracks;
    for (int i = 0; i < 4; ++i)
    {
      const bool open =
          std::find(aOpenCorners.begin(), aOpenCorners.end(), i) != aOpenCorners.end();
      const TCoord shift = open ? aGap : 0;
      tracks.push_back(Board->addTrack(corners[i][0] + shift, corners[i][1], corners[i + 1][0],
                                       corners[i + 1][1], cWidth, aLayer));
    }
    return tracks;
  }
  /// The board messages (begin 1, registration 2, end 3 ...) sent so far, as their message ids.
  std::vector<std::string> MessageIds() const
  {
    std::vector<std::string> ids;
    for (const auto& event : Sim.Log().OfKind("board-message"))
      ids.push_back(event.Fields[1]);
    return ids;
  }
  /// The captions of the progress runs started so far.
  std::vector<std::string> ProgressCaptions() const
  {
    std::vector<std::string> captions;
    for (const auto& event : Sim.Log().OfKind("progress-start"))
      captions.push_back(event.Fields[2]);
    return captions;
  }
  bool DocumentModified() const { return Board->Document.lock()->Modified; }
  void ClearModified() { Board->Document.lock()->Modified = false; }
  static std::shared_ptr<IPCB_Primitive> P(const std::shared_ptr<TSimPrimitive>& aObject)
  {
    return std::dynamic_pointer_cast<IPCB_Primitive>(aObject);
  }
};
