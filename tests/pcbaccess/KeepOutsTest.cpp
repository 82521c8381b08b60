// Tests of the keep-out extraction: which keep-outs are taken, the bottom-layer flag, and what the
// caller keeps when a layer's tracks do not close.
#include "pcbaccess/KeepOuts.h"

#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Marks tracks, regions and fills as keep-outs on simulated boards and checks which of them come
// back as outline lists. TKeepoutKind pairs a maker with a reader for each kind, so the selection
// and layer tests run the same steps over the three kinds. Shapes are squares spaced along X,
// which lets LeftEdges tell from the lists alone which objects were taken. The later tests cover
// what the caller's lists hold when tracks are missing or do not close.
constexpr TCoord cSize = 10000;

std::vector<TLocation> Square(TCoord aX, TCoord aY, TCoord aSize)
{
  return {{aX, aY}, {aX + aSize, aY}, {aX + aSize, aY + aSize}, {aX, aY + aSize}};
}

using TPrimitives = std::vector<std::shared_ptr<TSimPrimitive>>;

/// Four tracks round a square at (aX, 0).
TPrimitives TrackSquare(TSimBoard& aBoard, TCoord aX, TV7_Layer aLayer)
{
  const auto p = Square(aX, 0, cSize);
  TPrimitives tracks;
  for (size_t i = 0; i < p.size(); ++i)
  {
    // The modulo joins the last corner back to the first, so the four tracks form a closed loop.
    const auto& q = p[(i + 1) % p.size()];
    tracks.push_back(aBoard.addTrack(p[i].X, p[i].Y, q.X, q.Y, 100, aLayer));
  }
  return tracks;
}

void MakeKeepout(const TPrimitives& aPrimitives, bool aKeepout, bool aSelected)
{
  // Both flags are written whatever their value, so a call with aKeepout false makes a plain
  // object that may still be selected.
  for (const auto& primitive : aPrimitives)
  {
    primitive->SetState_IsKeepout(aKeepout);
    primitive->SetState_Selected(aSelected);
  }
}

/// Left edges of the lists' bounding rectangles, sorted: which objects became lists.
std::vector<double> LeftEdges(const TOutlineLists& aLists)
{
  std::vector<double> edges;
  for (const auto& list : aLists)
  {
    // The box starts inverted, so the result is the list's own extent whether the call widens the
    // values or overwrites them.
    double xl = 1e12, yl = 1e12, xh = -1e12, yh = -1e12;
    list->GetBoundingRectangle(xl, yl, xh, yh);
    edges.push_back(xl);
  }
  // Sorting keeps the comparison independent of the order in which the lists were found.
  std::sort(edges.begin(), edges.end());
  return edges;
}

/// One kind of keep-out: how a test makes one at X on a layer, and the reader of the layer.
struct TKeepoutKind
{
  const char* Name;
  // Make returns its primitives so that MakeKeepout can flag them afterwards; Read brings the
  // three extraction calls to one signature.
  std::function<TPrimitives(TSimBoard&, TCoord, TV7_Layer)> Make;
  std::function<bool(const std::shared_ptr<IPCB_Board>&, TV7_Layer, TOutlineLists&)> Read;
};

const std::vector<TKeepoutKind>& Kinds()
{
  static const std::vector<TKeepoutKind> kinds = {
      {"tracks", TrackSquare,
       [](const std::shared_ptr<IPCB_Board>& b, TV7_Layer l, TOutlineLists& lists)
       { return GetKeepoutTrackShapes(b, l, lists, 10); }},
      {"regions",
       [](TSimBoard& b, TCoord x, TV7_Layer l)
       { return TPrimitives{addRegion(b, Square(x, 0, cSize), l)}; },
       [](const std::shared_ptr<IPCB_Board>& b, TV7_Layer l, TOutlineLists& lists)
       { return GetKeepoutRegionLists(b, l, false, lists, 10); }},
      {"fills",
       [](TSimBoard& b, TCoord x, TV7_Layer l)
       { return TPrimitives{b.addFill(x, 0, x + cSize, cSize, l)}; },
       [](const std::shared_ptr<IPCB_Board>& b, TV7_Layer l, TOutlineLists& lists)
       {
         // The fill reader gives no success value to pass on, so the true below only satisfies the
         // common signature.
         GetKeepoutFillLists(b, l, lists);
         return true;
       }},
  };
  return kinds;
}

class KeepOutsTest : public THostSimTest
{
protected:
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Keep.PcbDoc", 5000, 5000);
};

TEST_F(KeepOutsTest, SelectedKeepoutsOnlyWhenAnyKeepoutOfTheKindIsSelected)
{
  struct TSelection
  {
    const char* Name;
    bool FirstSelected, SecondSelected, PlainSelected;
    // The left edges expected back. The squares stand at 0, 20000 and 40000, so {20000} means that
    // only the second keep-out was taken.
    std::vector<double> Expected;
  };
  const std::vector<TSelection> selections = {
      {"none selected: all keep-outs", false, false, false, {0, 20000}},
      {"one keep-out selected: that one", false, true, false, {20000}},
      {"a plain object selected: all keep-outs", false, false, true, {0, 20000}},
  };
  int n = 0;
  for (const auto& kind : Kinds())
    for (const auto& s : selections)
    {
      SCOPED_TRACE(std::string(kind.Name) + ", " + s.Name);
      // Each combination gets its own numbered board, because selected objects left over from an
      // earlier case would change which keep-outs are taken.
      auto board = Sim.addBoard("Sel" + std::to_string(++n) + ".PcbDoc");
      MakeKeepout(kind.Make(*board, 0, TopLayerV7()), true, s.FirstSelected);
      MakeKeepout(kind.Make(*board, 20000, TopLayerV7()), true, s.SecondSelected);
      // Not a keep-out, so 40000 must be absent from the result even in the row where this object
      // is selected.
      MakeKeepout(kind.Make(*board, 40000, TopLayerV7()), false, s.PlainSelected);
      MakeKeepout(kind.Make(*board, 60000, BottomLayerV7()), true, false); // another layer
      TOutlineLists lists;
      EXPECT_TRUE(kind.Read(board, TopLayerV7(), lists));
      EXPECT_EQ(LeftEdges(lists), s.Expected);
    }
}

TEST_F(KeepOutsTest, BottomLayerListsAreNotTop)
{
  for (const auto& kind : Kinds())
  {
    SCOPED_TRACE(kind.Name);
    auto board = Sim.addBoard(std::string(kind.Name) + ".PcbDoc");
    MakeKeepout(kind.Make(*board, 0, TopLayerV7()), true, false);
    MakeKeepout(kind.Make(*board, 20000, BottomLayerV7()), true, false);
    TOutlineLists top, bottom;
    EXPECT_TRUE(kind.Read(board, TopLayerV7(), top));
    EXPECT_TRUE(kind.Read(board, BottomLayerV7(), bottom));
    ASSERT_EQ(top.Count(), 1);
    ASSERT_EQ(bottom.Count(), 1);
    // The reader sets the side flag from the layer it was asked for: true for the top layer, false
    // for the bottom.
    EXPECT_TRUE(top[0]->Top);
    EXPECT_FALSE(bottom[0]->Top);
    EXPECT_EQ(LeftEdges(bottom), std::vector<double>{20000});
  }
}

TEST_F(KeepOutsTest, FullCircleArcIsACircleAndDimensionTracksAreLeftOut)
{
  auto circle = Board->addArc(50000, 50000, 5000, 0, 360, 100);
  auto dimension = Board->addTrack(0, 0, 100000, 0, 100);
  // Marks the track as part of a dimension. It is a lone line that cannot close, so the true
  // result and the single list below show that it was left out.
  dimension->DimensionObject = Board->addPrimitive(eDimensionObject, {0, 0, 100000, 1000});
  auto flat = Board->addArc(80000, 50000, 0, 0, 90, 100); // no radius: nothing
  MakeKeepout({circle, dimension, flat}, true, false);
  TOutlineLists lists;
  ASSERT_TRUE(GetKeepoutTrackShapes(Board, TopLayerV7(), lists, 10));
  ASSERT_EQ(lists.Count(), 1);
  ASSERT_EQ(lists[0]->Count(), 1);
  // A full 0 to 360 arc is a closed shape on its own and becomes one circle element, with no
  // chaining to other tracks.
  EXPECT_EQ(lists[0]->GetRecord(0)->Element, etCircle);
  EXPECT_EQ(lists[0]->GetRecord(0)->Rad, 5000);
}

TEST_F(KeepOutsTest, TracksThatDoNotCloseLeaveTheCallersListsAlone)
{
  // A list the caller already had; the same pointer must still be the only entry after the
  // failure.
  auto earlier = std::make_shared<TBoardOutlineObjectList>();
  earlier->ListName = "earlier";
  TOutlineLists lists;
  lists.Add(earlier);
  auto open = TrackSquare(*Board, 0, TopLayerV7());
  // The track remains on the board and still touches both open ends, so closing the loop with it
  // would mean that the keep-out flag was ignored.
  open.pop_back(); // the fourth side stays an ordinary track
  MakeKeepout(open, true, false);
  EXPECT_FALSE(GetKeepoutTrackShapes(Board, TopLayerV7(), lists, 10));
  ASSERT_EQ(lists.Count(), 1);
  EXPECT_EQ(lists[0], earlier);
}

TEST_F(KeepOutsTest, NoKeepoutTracksGiveFalseYetRegionAndFillListsAreKept)
{
  MakeKeepout({addRegion(*Board, Square(0, 0, cSize), TopLayerV7())}, true, false);
  MakeKeepout({Board->addFill(20000, 0, 30000, cSize, BottomLayerV7())}, true, false);
  TOutlineLists lists;
  // False here does not mean that nothing was found: with no keep-out tracks the call reports
  // false, yet the fill and region lists have been added. A caller has to look at the lists as
  // well as the result.
  EXPECT_FALSE(GetKeepoutLists(Board, lists, 10));
  ASSERT_EQ(lists.Count(), 2);
  // The fill is on the bottom and the region on the top, so the Top flags reveal which kind was
  // added first.
  EXPECT_FALSE(lists[0]->Top) << "fills come before regions";
  EXPECT_TRUE(lists[1]->Top);
}

TEST_F(KeepOutsTest, FailingBottomLayerKeepsTheTopLayersLists)
{
  MakeKeepout(TrackSquare(*Board, 0, TopLayerV7()), true, false);
  auto open = TrackSquare(*Board, 20000, BottomLayerV7());
  // Here the fourth side is taken off the board altogether, so the bottom layer has three keep-out
  // tracks and a real gap.
  Board->RemovePCBObject(open.back());
  open.pop_back();
  MakeKeepout(open, true, false);
  TOutlineLists lists;
  EXPECT_FALSE(GetKeepoutLists(Board, lists, 10));
  ASSERT_EQ(lists.Count(), 1);
  EXPECT_TRUE(lists[0]->Top);
  // The four sides of the top square; none of the three bottom tracks is added, even as a partial
  // list.
  EXPECT_EQ(lists[0]->Count(), 4);

  // Both layers closed: true, top shapes first.
  auto board = Sim.addBoard("Closed.PcbDoc");
  MakeKeepout(TrackSquare(*board, 0, TopLayerV7()), true, false);
  MakeKeepout(TrackSquare(*board, 20000, BottomLayerV7()), true, false);
  TOutlineLists closed;
  EXPECT_TRUE(GetKeepoutLists(board, closed, 10));
  ASSERT_EQ(closed.Count(), 2);
  EXPECT_TRUE(closed[0]->Top);
  EXPECT_FALSE(closed[1]->Top);
}

} // namespace
