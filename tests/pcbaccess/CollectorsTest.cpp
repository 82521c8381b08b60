// Tests of the object collectors: emptying versus appending, the selection test, vias through a
// layer, counts, body tests, library walks, split-plane regions and errors during a walk.
#include "pcbaccess/Iterators_Pcb.h"
#include "platform/host/HostError.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbLibrary.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

namespace
{

// Corners of a square with sides of 100000, in order round the outline and without repeating the
// first point. The regions, bodies and split planes of these tests share it, so they lie on top of
// each other and a collector cannot tell them apart by position.
const std::vector<TLocation> cSquare{{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}};

// Googletest builds a new fixture object for each test, so every test starts with its own empty
// board and its own sentinel.
class CollectorsTest : public THostSimTest
{
protected:
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Collect.PcbDoc");
  /// A list that already holds one item, to tell emptying from appending.
  TInterfaceList ListWithSentinel()
  {
    TInterfaceList list;
    list.Add(Sentinel);
    return list;
  }
  // This track is not put on the board, so no walk can find it. If it is still in a list after a
  // call, the collector kept the old contents; if it is gone, the collector emptied the list
  // first.
  std::shared_ptr<TSimTrack> Sentinel = std::make_shared<TSimTrack>();
};

// A null source must leave the list alone, even for the collectors that empty it when they have a
// board or library. All seven calls share one list, so a single one that emptied it or added to it
// would break the check at the end.
TEST_F(CollectorsTest, EmptyBoardLeavesListAsItWas)
{
  auto list = ListWithSentinel();
  GetBoardObjects(nullptr, list, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers());
  GetFreeBoardObjects(nullptr, list, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers());
  GetBoardObjectsInArea(nullptr, list, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers(), 0, 0, 1,
                        1);
  GetComponentObjects(nullptr, list, TObjectSet::All(), TV6_LayerSet::AllLayers());
  GetLibraryComponents(nullptr, list);
  GetLibComponentObjects(nullptr, TObjectSet::All(), list);
  GetLibComponentObjectsOnLayer(list, nullptr, TObjectSet::All(), TopLayerV7());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], Sentinel);
}

// With a real board the list is emptied before the walk, not only when something is found: the pad
// does not match the track filter, and the count still drops from 1 to 0.
TEST_F(CollectorsTest, BoardWithoutMatchLeavesListEmpty)
{
  Board->addPad("1", 0, 0, 10, 10, 0);
  auto list = ListWithSentinel();
  GetBoardObjects(Board, list, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers());
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(CollectorsTest, EmptyingCollectorsReplaceAndSelectedOnesAppend)
{
  auto track = Board->addTrack(0, 0, 10, 0, 1);
  auto arc = Board->addArc(0, 0, 5, 0, 90, 1);
  track->Selected = true;

  auto list = ListWithSentinel();
  // The set built from 18 admits both the track and the arc. A count of 2 rather than 3 shows that
  // the sentinel went, and the items come in the order in which they were added to the board.
  GetBoardObjects(Board, list, TObjectSet(18), TV6_LayerSet::AllLayers());
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(0), track);
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(1), arc);

  list = ListWithSentinel();
  // The selected variant keeps what the list held, so two items means the sentinel plus the one
  // selected track.
  GetSelectedBoardObjects(Board, list, TObjectSet(18), TV6_LayerSet::AllLayers());
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], Sentinel);
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(1), track);

  list = ListWithSentinel();
  // The last argument also decides what happens to the list. With true the call appends the
  // selected objects after the sentinel; with false, below, it empties the list and takes the
  // track and the arc. A caller that wants only the new objects must clear the list itself in the
  // first case.
  GetBoardObjectsSelectedOrAll(Board, list, TObjectSet(18), TV6_LayerSet::AllLayers(), true);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], Sentinel);
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(1), track);

  list = ListWithSentinel();
  GetBoardObjectsSelectedOrAll(Board, list, TObjectSet(18), TV6_LayerSet::AllLayers(), false);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(0), track);
  EXPECT_EQ(Sim.LiveIteratorCount(), 0);
}

TEST_F(CollectorsTest, FreeAreaAndComponentWalksTakeTheirOwnObjects)
{
  auto freeTrack = Board->addTrack(0, 0, 10000, 0, 1000);
  auto component = Board->addComponent("U1", "SO8", 500000, 500000);
  auto childTrack = std::make_shared<TSimTrack>();
  // The track gets its ends after joining the component, and they are absolute board coordinates:
  // 500000 to 510000 lies inside the area searched below, while the free track ends at 10000, well
  // outside it.
  component->AddPCBObject(childTrack);
  childTrack->SetState_X1(500000);
  childTrack->SetState_Y1(500000);
  childTrack->SetState_X2(510000);
  childTrack->SetState_Y2(500000);

  TInterfaceList list;
  // The plain board walk also reaches primitives that belong to components, hence two tracks. The
  // calls after it reuse the list without clearing it, so each count of 1 also shows that the
  // collector emptied it.
  GetBoardObjects(Board, list, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers());
  EXPECT_EQ(list.Count(), 2);
  GetFreeBoardObjects(Board, list, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(0), freeTrack);
  GetBoardObjectsInArea(Board, list, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers(), 490000,
                        490000, 520000, 520000);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(0), childTrack);
  GetComponentObjects(component, list, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(0), childTrack);
  EXPECT_EQ(Sim.LiveIteratorCount(), 0);
}

// AllLayers is narrower than its name: a track on a layer outside that set is not collected,
// although both its kind and its board match.
TEST_F(CollectorsTest, LayersPastConnectAreNeverCollectedWithAllLayers)
{
  Board->addTrack(0, 0, 10, 0, 1, V6LayerToV7Layer(eV6_BackGroundLayer));
  TInterfaceList list;
  GetBoardObjects(Board, list, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers());
  EXPECT_EQ(list.Count(), 0);
}

// One row of flags for a pad and its component, with the answer expected from IsPrimitiveSelected.
struct TSelectionCase
{
  const char* Name;
  bool Selected, Keepout, InPolygon, InComponent, ComponentSelected;
  bool Expected;
};

// The rows add up to one rule. A keep-out or a polygon piece is not selected, whatever else is
// set; otherwise the primitive's own flag or that of its component is enough. The last row shows
// the order: the component is selected, yet its keep-out pad is not.
TEST_F(CollectorsTest, IsPrimitiveSelectedTable)
{
  const TSelectionCase cases[] = {
      {"selected free track", true, false, false, false, false, true},
      {"unselected free track", false, false, false, false, false, false},
      {"selected keep-out is not selected", true, true, false, false, false, false},
      {"selected polygon piece is not selected", true, false, true, false, false, false},
      {"pad of a selected component is selected", false, false, false, true, true, true},
      {"pad of an unselected component is not", false, false, false, true, false, false},
      {"keep-out of a selected component is not", false, true, false, true, true, false},
  };
  for (const auto& row : cases)
  {
    SCOPED_TRACE(row.Name);
    auto pad = Board->addPad("1", 0, 0, 10, 10, 0);
    pad->Selected = row.Selected;
    pad->Keepout = row.Keepout;
    pad->InPolygon = row.InPolygon;
    if (row.InComponent)
    {
      auto component = Board->addComponent("U1", "SO8", 0, 0);
      component->AddPCBObject(pad);
      // Only the component's flag is set here, while the pad's own stays false in these rows, so a
      // true answer can only come from asking the component.
      component->Selected = row.ComponentSelected;
    }
    EXPECT_EQ(IsPrimitiveSelected(pad), row.Expected);
  }
  EXPECT_FALSE(IsPrimitiveSelected(nullptr));
}

TEST_F(CollectorsTest, AnyBoardObjectSelectedStopsAtFirstSelected)
{
  auto first = Board->addTrack(0, 0, 10, 0, 1);
  Board->addTrack(0, 0, 20, 0, 1);
  EXPECT_FALSE(AnyBoardObjectSelected(Board, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers()));
  first->Selected = true;
  // Armed only now, because the walk above finds nothing selected and has to step on to the second
  // track. From here a single step past the first object would throw, and the zero uses below
  // confirm that none was taken.
  Sim.Script().FailOn("IPCB_BoardIterator.NextPCBObject", 1);
  EXPECT_TRUE(AnyBoardObjectSelected(Board, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers()));
  EXPECT_EQ(Sim.Script().Uses("IPCB_BoardIterator.NextPCBObject"), 0);
  EXPECT_FALSE(AnyBoardObjectSelected(nullptr, TObjectSet::All(), TV6_LayerSet::AllLayers()));
}

TEST_F(CollectorsTest, ErrorDuringWalkReachesCallerWithIteratorHandedBack)
{
  Board->addTrack(0, 0, 10, 0, 1);
  Board->addTrack(0, 0, 20, 0, 1);
  // The first track has been fetched when the step to the second one fails, so the error strikes
  // in the middle of the walk with an iterator open.
  Sim.Script().FailOn("IPCB_BoardIterator.NextPCBObject", 1, "walk broke");
  TInterfaceList list;
  try
  {
    GetBoardObjects(Board, list, TObjectSet{eTrackObject}, TV6_LayerSet::AllLayers());
    // Reached only if nothing was thrown. A try block is used rather than EXPECT_THROW because the
    // message has to arrive unchanged as well.
    FAIL() << "the host error did not reach the caller";
  }
  catch (const EHostError& e)
  {
    EXPECT_EQ(e.Message(), "walk broke");
  }
  EXPECT_EQ(Board->LiveIterators(), 0);

  // Now the very first fetch fails. The iterator exists by then, so it must be given back on this
  // path too.
  Sim.Script().FailOn("IPCB_BoardIterator.FirstPCBObject", 1);
  EXPECT_THROW(CountObjectsOnLayer(Board, eV6_TopLayer), EHostError);
  EXPECT_EQ(Board->LiveIterators(), 0);
}

// A via counts for a layer when its span covers that layer. The blind one runs from the top to the
// first mid layer and is found for 1 and 2 but not for 3; the through via is found for all listed
// layers up to 32. For 39, 54 and 74 neither is found.
TEST_F(CollectorsTest, ViasThroughLayerTable)
{
  auto through = Board->addVia(0, 0, 10, 5, TopLayerV7(), BottomLayerV7());
  auto blind = Board->addVia(100, 0, 10, 5, TopLayerV7(), MidLayerV7(1));
  struct TRow
  {
    int Layer;
    bool Through, Blind;
  };
  const TRow rows[] = {{1, true, true},    {2, true, true},    {3, true, false},
                       {16, true, false},  {31, true, false},  {32, true, false},
                       {39, false, false}, {54, false, false}, {74, false, false}};
  for (const auto& row : rows)
  {
    SCOPED_TRACE("layer " + std::to_string(row.Layer));
    auto list = ListWithSentinel();
    GetViasThroughLayer(Board, list, static_cast<TV6_Layer>(row.Layer));
    ASSERT_GE(list.Count(), 1);
    EXPECT_EQ(list[0], Sentinel); // appends
    bool hasThrough = false, hasBlind = false;
    // Starts after the sentinel and compares by identity, so the order in which the vias arrive
    // does not matter.
    for (int i = 1; i < list.Count(); ++i)
    {
      hasThrough |= list.ItemAs<IPCB_Primitive>(i) == through;
      hasBlind |= list.ItemAs<IPCB_Primitive>(i) == blind;
    }
    EXPECT_EQ(hasThrough, row.Through);
    EXPECT_EQ(hasBlind, row.Blind);
  }
}

// Four objects count on the top layer: the track, the arc, the fill and the region. The pad, via,
// text and body are of other kinds, and the last track lies on the bottom layer.
TEST_F(CollectorsTest, CountObjectsOnLayerCountsArcsTracksFillsAndRegionsOnly)
{
  auto top = TopLayerV7();
  // Keep-out, polygon and component membership are set on purpose: unlike in the selection test,
  // they do not take an object out of the count.
  Board->addTrack(0, 0, 10, 0, 1, top)->Keepout = true;
  Board->addArc(0, 0, 5, 0, 90, 1, top)->InPolygon = true;
  auto component = Board->addComponent("U1", "SO8", 0, 0, top);
  auto fill = std::make_shared<TSimFill>();
  component->AddPCBObject(fill);
  addRegion(*Board, cSquare, top);
  Board->addPad("1", 0, 0, 10, 10, 0, top);
  Board->addVia(0, 0, 10, 5);
  Board->addText("T", 0, 0, 10, top);
  addBody(*Board, cSquare, e3DModelType_Extruded);
  Board->addTrack(0, 0, 10, 0, 1, BottomLayerV7());
  EXPECT_EQ(CountObjectsOnLayer(Board, eV6_TopLayer), 4);
  EXPECT_EQ(CountObjectsOnLayer(Board, eV6_MultiLayer), 0);
  EXPECT_EQ(CountObjectsOnLayer(nullptr, eV6_TopLayer), 0);
}

TEST_F(CollectorsTest, LayerAndTearDropTestsAnswerFromTheBoard)
{
  // Asked before the track exists, so the later true answer can only come from that track. Kind
  // and layer must both match.
  EXPECT_FALSE(BoardHasObjectOnLayer(Board, TObjectSet{eTrackObject}, eV6_BottomLayer));
  auto track = Board->addTrack(0, 0, 10, 0, 1, BottomLayerV7());
  EXPECT_TRUE(BoardHasObjectOnLayer(Board, TObjectSet{eTrackObject}, eV6_BottomLayer));
  EXPECT_FALSE(BoardHasObjectOnLayer(Board, TObjectSet{eTrackObject}, eV6_TopLayer));
  EXPECT_FALSE(BoardHasObjectOnLayer(nullptr, TObjectSet{eTrackObject}, eV6_BottomLayer));
  EXPECT_FALSE(BoardHasTearDrops(Board, TV6_LayerSet::AllLayers()));
  track->TearDrop = true;
  EXPECT_TRUE(BoardHasTearDrops(Board, TV6_LayerSet::AllLayers()));
  // The only teardrop lies on the bottom layer, so a set holding just the top layer must not find
  // it.
  EXPECT_FALSE(BoardHasTearDrops(Board, TV6_LayerSet{eV6_TopLayer}));
  EXPECT_FALSE(BoardHasTearDrops(nullptr, TV6_LayerSet::AllLayers()));
  EXPECT_EQ(Sim.LiveIteratorCount(), 0);
}

TEST_F(CollectorsTest, GenericModelBodiesOfComponents)
{
  auto component = Board->addComponent("U1", "SO8", 0, 0);
  addBody(*Board, cSquare, e3DModelType_Extruded, "", component);
  addBody(*Board, cSquare, -1, "", component);
  EXPECT_FALSE(HasGenericModelBody(component));
  TInterfaceList bodies;
  GetComponentBodies(component, bodies);
  // GetComponentBodies takes both bodies, although neither is generic; the model kind matters only
  // to HasGenericModelBody, which turns true once a generic body joins them.
  EXPECT_EQ(bodies.Count(), 2);
  addBody(*Board, cSquare, e3DModelType_Generic, "", component, "U1.step");
  EXPECT_TRUE(HasGenericModelBody(component));
  EXPECT_FALSE(HasGenericModelBody(nullptr));
  EXPECT_FALSE(IsGenericModelBody(nullptr));
}

// The library is built on its own, without a document context or a board, so these collectors are
// shown to need nothing but the library or footprint they are given.
class LibraryCollectorsTest : public THostSimTest
{
protected:
  std::shared_ptr<TSimLibrary> Library = std::make_shared<TSimLibrary>("Parts.PcbLib", nullptr);
  // A negative type gives a body without a model, which lets a test check that the search for
  // generic models copes with a missing one.
  static std::shared_ptr<TSimComponentBody> BodyOf(int aModelType)
  {
    auto body = std::make_shared<TSimComponentBody>();
    if (aModelType >= 0)
      body->BodyModel = std::make_shared<TSimModel>(static_cast<T3DModelType>(aModelType));
    return body;
  }
};

TEST_F(LibraryCollectorsTest, FootprintsAndTheirPrimitivesInOrder)
{
  auto first = Library->addFootprint("SO8");
  auto second = Library->addFootprint("0805");
  TInterfaceList list;
  // A null entry serves as the old content here; it has to be gone for the count of 2 to hold.
  list.Add(nullptr);
  GetLibraryComponents(Library, list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemAs<IPCB_LibComponent>(0), first);
  EXPECT_EQ(list.ItemAs<IPCB_LibComponent>(1), second);

  // This track is given no layer, yet the collector for the top layer finds it below, so a new
  // track lies on top by default. Only the bottom track needs moving.
  auto topTrack = std::make_shared<TSimTrack>();
  auto bottomTrack = std::make_shared<TSimTrack>();
  bottomTrack->Layer = BottomLayerV7();
  auto pad = std::make_shared<TSimPad>();
  pad->Layer = TopLayerV7();
  first->AddPCBObject(topTrack);
  first->AddPCBObject(bottomTrack);
  first->AddPCBObject(pad);
  GetLibComponentObjects(first, TObjectSet{eTrackObject}, list);
  EXPECT_EQ(list.Count(), 2);
  GetLibComponentObjectsOnLayer(list, first, TObjectSet{eTrackObject, ePadObject}, TopLayerV7());
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(0), topTrack);
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(1), pad);

  pad->Selected = true;
  list.Clear();
  // The null entry must survive this time, since the selected variant appends. The top track is on
  // the right layer but not selected, so the pad alone follows.
  list.Add(nullptr);
  GetSelectedLibComponentObjects(first, TObjectSet{eTrackObject, ePadObject}, TopLayerV7(), list);
  ASSERT_EQ(list.Count(), 2); // appended after what the list held
  EXPECT_EQ(list.ItemAs<IPCB_Primitive>(1), pad);
  EXPECT_EQ(Library->LiveIterators(), 0);
}

TEST_F(LibraryCollectorsTest, GenericModelBodyOfFootprint)
{
  auto footprint = Library->addFootprint("SO8");
  footprint->AddPCBObject(BodyOf(e3DModelType_Extruded));
  EXPECT_FALSE(LibComponentHasGenericModelBody(footprint));
  // A body without a model comes before the generic one, so the search must pass over it and go on
  // to find the third body.
  footprint->AddPCBObject(BodyOf(-1));
  EXPECT_FALSE(LibComponentHasGenericModelBody(footprint));
  footprint->AddPCBObject(BodyOf(e3DModelType_Generic));
  EXPECT_TRUE(LibComponentHasGenericModelBody(footprint));
  EXPECT_FALSE(LibComponentHasGenericModelBody(nullptr));
}

TEST_F(CollectorsTest, SplitPlaneRegionsArePiecesOfThatPlaneOnly)
{
  auto plane = addSplitPlane(*Board, cSquare, InternalPlaneV7(2));
  // A second split plane and a plain region share the internal plane and the outline of the first.
  // Only the link between a piece and its plane can tell them apart, so a collector that went by
  // layer would return too many.
  auto other = addSplitPlane(*Board, cSquare, InternalPlaneV7(2));
  addRegion(*Board, cSquare, InternalPlaneV7(2));
  auto list = ListWithSentinel();
  GetSplitPlaneRegions(Board, plane, list);
  ASSERT_EQ(list.Count(), 1 + plane->GetState_PieceCount());
  ASSERT_GE(plane->GetState_PieceCount(), 1);
  EXPECT_EQ(list[0], Sentinel);
  EXPECT_EQ(list.ItemAs<IPCB_Region>(1), plane->GetState_Piece(0));
  // A null board or a null plane adds nothing, and because this collector appends, the earlier
  // result stays whole.
  GetSplitPlaneRegions(nullptr, plane, list);
  GetSplitPlaneRegions(Board, nullptr, list);
  EXPECT_EQ(list.Count(), 1 + plane->GetState_PieceCount());
  (void)other;
}

TEST_F(CollectorsTest, SelectPrimitivesSelectsEveryItem)
{
  auto track = Board->addTrack(0, 0, 10, 0, 1);
  auto pad = Board->addPad("1", 0, 0, 10, 10, 0);
  TInterfaceList list;
  list.Add(track);
  // A null entry in the middle must be skipped without ending the loop, or the pad after it would
  // stay unselected.
  list.Add(nullptr);
  list.Add(pad);
  SelectPrimitives(list);
  EXPECT_TRUE(track->Selected);
  EXPECT_TRUE(pad->Selected);
  EXPECT_EQ(Sim.Log().Count("pcb-preprocess"), 0);
}

} // namespace
