// Board, spatial and group iterators: filters, board order, removals, and the spatial index
// against a plain scan.
#include "platform/host/sim/SimBoardGenerator.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

using TObjects = std::vector<std::shared_ptr<IPCB_Primitive>>;

// Sets the three filters before FirstPCBObject starts the walk, then collects objects in the order
// the iterator yields them, so the comparisons below check order as well as membership. A null
// object ends the loop. The iterator goes back to the board before the return; otherwise the
// LiveIterators check at the end of a test would not reach 0.
TObjects Walk(IPCB_Board& aBoard, TObjectSet aKinds, const TV6_LayerSet& aLayers,
              TIterationMethod aMethod)
{
  TObjects objects;
  auto iterator = aBoard.NewBoardIterator();
  iterator->AddFilter_ObjectSet(aKinds);
  iterator->AddFilter_LayerSet(aLayers);
  iterator->AddFilter_Method(aMethod);
  for (auto object = iterator->FirstPCBObject(); object; object = iterator->NextPCBObject())
    objects.push_back(object);
  aBoard.FreeBoardIterator(iterator);
  return objects;
}

// Hands the corners to the iterator exactly as given, without sorting them, so that a test can
// pass them swapped. The default layer set is Everything() and not AllLayers(), because the latter
// stops at layer 75 and would drop objects that LinearScan, which has no layer filter, still
// finds.
TObjects WalkArea(IPCB_Board& aBoard, const TCoordRect& aArea,
                  TObjectSet aKinds = TObjectSet::All(),
                  const TV6_LayerSet& aLayers = TV6_LayerSet::Everything())
{
  TObjects objects;
  auto iterator = aBoard.NewSpatialIterator();
  iterator->AddFilter_Area(aArea.left, aArea.bottom, aArea.right, aArea.top);
  iterator->AddFilter_ObjectSet(aKinds);
  iterator->AddFilter_LayerSet(aLayers);
  for (auto object = iterator->FirstPCBObject(); object; object = iterator->NextPCBObject())
    objects.push_back(object);
  aBoard.FreeSpatialIterator(iterator);
  return objects;
}

/// The plain scan the spatial iterator must agree with.
TObjects LinearScan(TSimBoard& aBoard, const TCoordRect& aArea)
{
  TObjects objects;
  // Going through Objects() in board order means an equal result also proves the spatial
  // iterator's order. Only the object's rectangle is normalized here, so aArea must already have
  // left <= right and bottom <= top.
  for (const auto& object : aBoard.Objects())
    if (RectsMeet(NormalizeRect(object->BoundingRectangle()), aArea))
      objects.push_back(object);
  return objects;
}

class PcbIteratorTest : public THostSimTest
{
protected:
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Designs\\Walk.PcbDoc");
};

TEST_F(PcbIteratorTest, BoardIteratorFiltersByKindLayerAndMethodInBoardOrder)
{
  auto track = Board->addTrack(0, 0, 10, 0, 1, TopLayerV7());
  auto pad = Board->addPad("1", 0, 0, 10, 10, 5);
  auto component = Board->addComponent("U1", "DIP", 0, 0);
  // This track reaches the board through its component, which makes it the one track that
  // eProcessAll yields and eProcessFree leaves out.
  auto childTrack = std::make_shared<TSimTrack>();
  component->AddPCBObject(childTrack);
  auto highlight = Board->addPrimitive(eTrackObject, {0, 0, 1, 1});
  // Layer 78 lies outside AllLayers(), which ends at 75. The highlight is therefore absent from
  // the walks that use that set and appears when a set names 78 itself.
  highlight->Layer = V6LayerToV7Layer(78);
  auto bottomTrack = Board->addTrack(0, 0, 10, 0, 1, BottomLayerV7());

  const TV6_LayerSet all = TV6_LayerSet::AllLayers();
  EXPECT_EQ(Walk(*Board, TObjectSet{eTrackObject}, all, eProcessAll),
            (TObjects{track, childTrack, bottomTrack}));
  EXPECT_EQ(Walk(*Board, TObjectSet{eTrackObject}, all, eProcessFree),
            (TObjects{track, bottomTrack}));
  EXPECT_EQ(Walk(*Board, TObjectSet{eTrackObject}, TV6_LayerSet{32}, eProcessAll),
            (TObjects{bottomTrack}));
  EXPECT_EQ(Walk(*Board, TObjectSet{eTrackObject}, TV6_LayerSet{78}, eProcessAll),
            (TObjects{highlight}));
  // The number is a bit mask of object kinds, and 4 is the pad's bit. The pad was added without a
  // layer and is found under 74, the multi-layer.
  EXPECT_EQ(Walk(*Board, TObjectSet(4), TV6_LayerSet{74}, eProcessAll), (TObjects{pad}));
  // Free objects of every kind: the component's texts and track stay out.
  EXPECT_EQ(Walk(*Board, TObjectSet::All(), all, eProcessFree),
            (TObjects{track, pad, component, bottomTrack}));

  Board->RemovePCBObject(track);
  Board->RemovePCBObject(childTrack);
  EXPECT_EQ(Walk(*Board, TObjectSet{eTrackObject}, all, eProcessAll), (TObjects{bottomTrack}));
  Board->AddPCBObject(track); // an object added again comes last
  EXPECT_EQ(Walk(*Board, TObjectSet{eTrackObject}, all, eProcessAll),
            (TObjects{bottomTrack, track}));
  EXPECT_EQ(Board->LiveIterators(), 0);
}

// The second track leaves the board after the walk has begun but before the walk reaches it. An
// iterator that replayed a list taken at the start, without checking it again, would still yield
// that track here.
TEST_F(PcbIteratorTest, ObjectsRemovedDuringAWalkAreNotYielded)
{
  auto first = Board->addTrack(0, 0, 1, 0, 1);
  auto second = Board->addTrack(0, 0, 2, 0, 1);
  auto third = Board->addTrack(0, 0, 3, 0, 1);
  auto iterator = Board->NewBoardIterator();
  EXPECT_EQ(iterator->FirstPCBObject(), first);
  Board->RemovePCBObject(second);
  EXPECT_EQ(iterator->NextPCBObject(), third);
  EXPECT_FALSE(iterator->NextPCBObject());
  Board->FreeBoardIterator(iterator);
}

TEST_F(PcbIteratorTest, GroupIteratorWalksTheComponentsChildren)
{
  auto component = Board->addComponent("U1", "DIP", 0, 0);
  auto pad = std::make_shared<TSimPad>();
  auto track = std::make_shared<TSimTrack>();
  component->AddPCBObject(pad);
  component->AddPCBObject(track);
  // A track on the board but outside the component, of a kind the filter accepts; it must not turn
  // up among the children.
  Board->addTrack(0, 0, 1, 1, 1);
  auto iterator = component->GroupIterator_Create();
  iterator->AddFilter_ObjectSet(TObjectSet{ePadObject, eTrackObject});
  iterator->AddFilter_LayerSet(TV6_LayerSet::AllLayers());
  TObjects found;
  for (auto object = iterator->FirstPCBObject(); object; object = iterator->NextPCBObject())
    found.push_back(object);
  component->GroupIterator_Destroy(iterator);
  EXPECT_EQ(found, (TObjects{pad, track}));
}

TEST_F(PcbIteratorTest, SpatialAreaIncludesTouchingEdges)
{
  auto inside = Board->addFill(100, 100, 200, 200);
  auto touching = Board->addFill(200, 0, 300, 50); // its corner (200, 50) lies on the area's corner
  auto cornerOnly = Board->addFill(300, 300, 400, 400);
  auto outside = Board->addFill(301, 100, 400, 200);
  // The area spans x 0 to 200 and y 50 to 300. The last two fills start at x 300 and 301, so
  // neither reaches it.
  EXPECT_EQ(WalkArea(*Board, {0, 50, 200, 300}), (TObjects{inside, touching}));
  // Corners in any order; a one-unit gap keeps an object out.
  EXPECT_EQ(WalkArea(*Board, {300, 200, 200, 300}), (TObjects{inside, cornerOnly}));
  // An area of no size is a valid query for a single point: (301, 200) is the upper left corner of
  // the last fill.
  EXPECT_EQ(WalkArea(*Board, {301, 200, 301, 200}), (TObjects{outside}));
}

TEST_F(PcbIteratorTest, SpatialIteratorAgreesWithALinearScanOnARandomBoard)
{
  GenerateBoardObjects(*Board, 10000, 20261212, 20000000);
  // A fixed seed gives the same queries and moves on each run, so a failing query number can be
  // reproduced. Both calls of check draw from this one engine, so the second stage asks about
  // different areas than the first.
  std::mt19937 random(7);
  auto coordinate = [&] { return static_cast<TCoord>(random() % 20000000); };
  auto check = [&](const char* aStage)
  {
    for (int q = 0; q < 100; ++q)
    {
      const TCoord x = coordinate(), y = coordinate();
      // One query in ten may be up to 9,999,999 units wide and the rest stay below 800,000, which
      // covers large and small areas. The far corner is at most 19,999,999 + 9,999,999 =
      // 29,999,998, well within 32 bits.
      const TCoord size = static_cast<TCoord>(random() % (q % 10 == 0 ? 10000000 : 800000));
      const TCoordRect area{x, y, x + size, y + size};
      SCOPED_TRACE(std::string(aStage) + " query " + std::to_string(q));
      // A failed ASSERT leaves the lambda, not the test, so the moves and the second stage still
      // run.
      ASSERT_EQ(WalkArea(*Board, area), LinearScan(*Board, area));
    }
    // The comparison of counts catches objects that the index has lost or yields twice.
    const TCoordRect everything{-100000000, -100000000, 100000000, 100000000};
    ASSERT_EQ(WalkArea(*Board, everything).size(), static_cast<size_t>(Board->ObjectCount()));
  };
  check("as made");

  // Move a tenth of the free objects, take another tenth off, and ask again.
  auto objects = Board->Objects();
  for (size_t i = 0; i < objects.size(); i += 10)
  {
    auto& object = objects[i];
    // Children of a component are left alone here; they are not free objects.
    if (object->GetState_InComponent())
      continue;
    if (auto component = std::dynamic_pointer_cast<TSimComponent>(object))
    {
      // Components, tracks and other objects change their bounds through different calls, and the
      // index has to follow each of these routes. For a track just one end moves, which stretches
      // the rectangle instead of shifting it.
      component->SetState_XLocation(coordinate());
      component->SetState_Rotation(90);
    }
    else if (auto track = std::dynamic_pointer_cast<TSimTrack>(object))
    {
      track->SetState_X2(coordinate());
    }
    else
    {
      // The cast comes before the subtraction because random() is unsigned: 0 must become
      // -2,000,000 and not wrap to a huge value. The x shift ranges from -2,000,000 to 1,999,999.
      object->MoveBy(static_cast<TCoord>(random() % 4000000) - 2000000, 1000000);
    }
  }
  // Starting at 5 picks indexes 5, 15, 25 and so on, which never coincide with the 0, 10, 20 of
  // the loop above.
  for (size_t i = 5; i < objects.size(); i += 10)
    Board->RemovePCBObject(objects[i]);
  check("after moves and removals");
  EXPECT_EQ(Board->LiveIterators(), 0);
}

TEST_F(PcbIteratorTest, SpatialIteratorFiltersKindsAndLayers)
{
  auto top = Board->addTrack(0, 0, 10, 0, 2, TopLayerV7());
  auto bottom = Board->addTrack(0, 0, 10, 0, 2, BottomLayerV7());
  auto via = Board->addVia(5, 0, 10, 4);
  EXPECT_EQ(WalkArea(*Board, {0, 0, 10, 10}, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers()),
            (TObjects{top, bottom}));
  // 18 holds the arc and track bits and 8 is the via's, so the mask is 26. Layer 32 admits the
  // bottom track and 74 the via, while the top track on layer 1 stays out.
  EXPECT_EQ(WalkArea(*Board, {0, 0, 10, 10}, TObjectSet(18 | 8), TV6_LayerSet{32, 74}),
            (TObjects{bottom, via}));
}

} // namespace
