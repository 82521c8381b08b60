// Tests of the tracks and arcs of a layer: bare and full elements, placing lists back as tracks,
// the round trip between them, track slope, and split-plane contours and shapes.
#include "pcbaccess/LayerTracks.h"

#include "pcbaccess/BoardCollectors.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/HostSimFixture.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

namespace
{

// Converts tracks, arcs and other primitives of a simulated board to outline elements, and places
// outline lists back on the board as tracks. The board's origin is set away from zero at (1000,
// 2000), so a result relative to the origin differs visibly from an absolute one. Placed objects
// are read back through TracksAndArcs and compared with the list they came from. Progress entries
// in the simulator's log and the board's iterator counters show how the work was done, and the
// split-plane tests check contours and closed shapes layer by layer.
class LayerTracksTest : public THostSimTest
{
protected:
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Layer.PcbDoc", 1000, 2000);

  TInterfaceList TracksAndArcs() const
  {
    TInterfaceList list;
    GetBoardObjects(Board, list, TObjectSet{eArcObject, eTrackObject}, TV6_LayerSet::AllLayers());
    return list;
  }
  static std::vector<TLocation> Square(TCoord aX, TCoord aY, TCoord aSize)
  {
    return {{aX, aY}, {aX + aSize, aY}, {aX + aSize, aY + aSize}, {aX, aY + aSize}};
  }
};

TEST_F(LayerTracksTest, BareElementsAreRelativeToTheBoardOrigin)
{
  Board->addTrack(1000, 2000, 5000, 2000, 50);
  TBoardOutlineObjectList list;
  TracksAndArcsToOutlineList(Board, TracksAndArcs(), list);
  ASSERT_EQ(list.Count(), 1);
  const auto& line = *list.Items(0);
  EXPECT_EQ(line.Element, etLine);
  EXPECT_EQ(line.X1, 0);
  EXPECT_EQ(line.Y1, 0);
  // The origin is subtracted from both ends: 5000 - 1000 = 4000 here, and 1000 - 1000 = 0 for the
  // start.
  EXPECT_EQ(line.X2, 4000);
  EXPECT_EQ(line.Y2, 0);
  // Bare elements hold geometry only: the track is 50 wide on a named layer, but neither fact
  // reaches the element.
  EXPECT_EQ(line.WidthOrHeight, 0);
  EXPECT_EQ(line.LayerName, "");
  auto starts = Sim.Log().OfKind("progress-start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].Fields[2], "Getting Tracks and Arcs");
}

TEST_F(LayerTracksTest, OnlyAnArcFromExactlyZeroTo360IsACircle)
{
  struct TCase
  {
    const char* Name;
    double Start, End;
    // The angles are compared exactly. 359.999 is not rounded up to a full circle, and 360 to 360
    // stays an arc although it ends at 360.
    TElementType Element;
  } cases[] = {
      {"0-360", 0, 360, etCircle}, {"0-359.999", 0, 359.999, etArc}, {"360-360", 360, 360, etArc}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    TInterfaceList one;
    one.Add(Board->addArc(1500, 2500, 500, c.Start, c.End, 10));
    TBoardOutlineObjectList list;
    TracksAndArcsToOutlineList(Board, one, list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->Element, c.Element);
    // The centre is moved by the origin, 1500 - 1000 and 2500 - 2000, while the radius is a length
    // and stays as it is.
    EXPECT_EQ(list.Items(0)->xc, 500);
    EXPECT_EQ(list.Items(0)->yc, 500);
    EXPECT_EQ(list.Items(0)->Rad, 500);
    EXPECT_FALSE(list.Items(0)->IsCW);
    EXPECT_EQ(list.Items(0)->EndAngle, c.Element == etCircle ? 360 : c.End);
  }
}

TEST_F(LayerTracksTest, PlacedListReadsBackAsTheSameGeometryLessTheOrigin)
{
  TBoardOutlineObjectList placed;
  placed.AddLine(1000, 2000, 5000, 2000);
  placed.Add(OutlineElements::Centred(etArc, 5000, 3000, 1000, 270, 360));
  // The only clockwise element; it runs from (6000, 3000) to (5000, 4000).
  placed.Add(TOutlineObject::Create(etArc, 6000, 3000, 5000, 4000, 5000, 3000, 1000, 0, 90, true));
  placed.Add(OutlineElements::Centred(etCircle, 3000, 3000, 400, 0, 360));
  PlaceOutlineListAsTracks(Board, placed, eV6_TopLayer);
  // The clockwise arc was turned round in the caller's list.
  EXPECT_FALSE(placed.Items(2)->IsCW);
  // Turning the arc round swaps its ends, so the former end (5000, 4000) is now the start. Placing
  // therefore changes the list passed in, and a caller who needs the original direction must keep
  // a copy.
  EXPECT_EQ(placed.Items(2)->X1, 5000);
  EXPECT_EQ(placed.Items(2)->Y1, 4000);

  TBoardOutlineObjectList read;
  TracksAndArcsToOutlineList(Board, TracksAndArcs(), read);
  ASSERT_EQ(read.Count(), placed.Count());
  for (int i = 0; i < read.Count(); ++i)
  {
    SCOPED_TRACE(i);
    const auto& a = *placed.Items(i);
    const auto& b = *read.Items(i);
    EXPECT_EQ(b.Element, a.Element);
    // End points may be one unit off after the trip through the host's whole coordinates, while
    // the centres and angles below must match exactly.
    EXPECT_NEAR(b.X1, a.X1 - 1000, 1);
    EXPECT_NEAR(b.Y1, a.Y1 - 2000, 1);
    EXPECT_NEAR(b.X2, a.X2 - 1000, 1);
    EXPECT_NEAR(b.Y2, a.Y2 - 2000, 1);
    // A line has no centre and keeps 0 on both sides; subtracting the origin from it would wrongly
    // expect -1000.
    EXPECT_EQ(b.xc, a.xc == 0 && a.Element == etLine ? 0 : a.xc - 1000);
    EXPECT_EQ(b.StartAngle, a.StartAngle);
    EXPECT_EQ(b.EndAngle, a.EndAngle);
  }
  for (const auto& object : Board->Objects())
  {
    EXPECT_EQ(object->GetState_Layer(), eV6_TopLayer);
    EXPECT_EQ(object->GetNet(), nullptr);
  }
  // Index 1 is the first arc, the second element of the list: objects are placed in list order.
  auto arc = std::dynamic_pointer_cast<IPCB_Arc>(Board->Objects().at(1));
  ASSERT_TRUE(arc);
  // Plain placing gives a fixed width, in contrast to the wide variant tested next.
  EXPECT_EQ(arc->GetState_LineWidth(), cPlacedOutlineTrackWidthInHostUnits);
}

TEST_F(LayerTracksTest, WideTracksTakeTheirElementsWidthAndOtherKindsOnlyStepTheProgress)
{
  TBoardOutlineObjectList list;
  list.AddLine(0, 0, 100, 0);
  // The fractional width must become whole host units, and 2500.5 ends up as 2500.
  list.Items(0)->WidthOrHeight = 2500.5;
  list.Add(OutlineElements::Element(etRectangle, 0, 0, 10, 10));
  list.AddText(0, 0, 0, 100, "Arial", "T", false, false, false);
  PlaceOutlineListAsWideTracks(Board, list, eV6_BottomLayer);
  // Of the three elements only the line becomes an object; the rectangle and the text are passed
  // over.
  ASSERT_EQ(Board->ObjectCount(), 1);
  auto track = std::dynamic_pointer_cast<IPCB_Track>(Board->Objects().at(0));
  ASSERT_TRUE(track);
  EXPECT_EQ(track->GetState_Width(), 2500);
  EXPECT_EQ(track->GetState_Layer(), eV6_BottomLayer);
  auto starts = Sim.Log().OfKind("progress-start");
  ASSERT_EQ(starts.size(), 1u);
  // The progress total counts the elements passed over too, which is why the last progress entry
  // can still reach 100.
  EXPECT_EQ(starts[0].Fields[1], "3");
  EXPECT_EQ(starts[0].Fields[2], "Placing Tracks and Arcs on Bottom Layer");
  EXPECT_EQ(Sim.Log().OfKind("progress").back().Fields[1], "100");
  EXPECT_EQ(Sim.Log().Count("progress-end"), 1);
}

TEST_F(LayerTracksTest, TrackSlope)
{
  struct TCase
  {
    const char* Name;
    TCoord X1, Y1, X2, Y2;
    // Slope is the rise divided by the run with its sign kept, -5 / 10 = -0.5. A vertical track
    // has a run of zero and gives the fixed value 1000000 instead.
    double Slope;
  } cases[] = {{"vertical", 5, 0, 5, 100, 1000000.0},
               {"down to the right", 0, 0, 10, -5, -0.5},
               {"flat", 0, 7, 10, 7, 0.0},
               {"steep", 0, 0, 1, 3, 3.0}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    EXPECT_DOUBLE_EQ(GetTrackSlope(Board->addTrack(c.X1, c.Y1, c.X2, c.Y2, 1)), c.Slope);
  }
}

TEST_F(LayerTracksTest, FullElementsAndMixedPrimitives)
{
  TInterfaceList primitives;
  primitives.Add(Board->addArc(0, 0, 100, 0, 90, 5));
  primitives.Add(Board->addTrack(0, 0, 10, 0, 7));
  primitives.Add(Board->addVia(0, 0, 50, 20));
  // An empty handle in the list is tolerated. Like the via it yields no element, but both count
  // toward the progress total of 4 checked below.
  primitives.Add(nullptr);
  TBoardOutlineObjectList full;
  TracksAndArcsToOutlineObjects(primitives, full);
  ASSERT_EQ(full.Count(), 2);
  EXPECT_EQ(full.Items(0)->Element, etArc);
  // The full form keeps the width and layer name that the bare form leaves out.
  EXPECT_EQ(full.Items(0)->WidthOrHeight, 5);
  EXPECT_EQ(full.Items(1)->LayerName, "Top Layer");
  // The list ends up named for a track here, with a track as its last converted primitive, and for
  // a region below, where a region comes last.
  EXPECT_EQ(full.AttributeName, "Track");
  EXPECT_EQ(Sim.Log().OfKind("progress-start").at(0).Fields[1], "4");

  auto text = Board->addText("A", 0, 0, 600);
  auto fill = Board->addFill(0, 0, 10, 10);
  auto region = addRegion(*Board, Square(0, 0, 100));
  primitives.Add(text);
  primitives.Add(fill);
  primitives.Add(region);
  TBoardOutlineObjectList sketch;
  PrimitivesToOutlineObjects(primitives, true, sketch);
  // Arc and track give 2, the text 1, the fill 1 rectangle and the square region 4 lines; the via
  // and the empty handle still add nothing.
  ASSERT_EQ(sketch.Count(), 2 + 1 + 1 + 4);
  EXPECT_EQ(sketch.Items(2)->Element, etText);
  EXPECT_EQ(sketch.Items(3)->Element, etRectangle);
  EXPECT_EQ(sketch.Items(4)->Element, etLine);
  EXPECT_EQ(sketch.AttributeName, "Region");

  TBoardOutlineObjectList stroked;
  PrimitivesToOutlineObjects(primitives, false, stroked);
  // With false the text is replaced by other elements. The other primitives account for 7, so more
  // than 7 means that the text left at least one.
  EXPECT_GT(stroked.Count(), sketch.Count() - 1);
  for (const auto& obj : stroked)
    EXPECT_NE(obj->Element, etText);
}

TEST_F(LayerTracksTest, SplitPlaneContoursOfTheLayerOnly)
{
  addSplitPlane(*Board, Square(0, 0, 1000), InternalPlaneV7(1));
  addSplitPlane(*Board, Square(5000, 0, 500), InternalPlaneV7(2));
  TBoardOutlineObjectList list;
  SplitPlaneRegionsToLists(Board, eV6_InternalPlane1, list);
  ASSERT_EQ(list.Count(), 4);
  // The second side starts at the corner (1000, 0). Had the origin been subtracted, as for bare
  // elements, X1 would be 0.
  EXPECT_EQ(list.Items(1)->X1, 1000); // absolute coordinates
  EXPECT_EQ(list.AttributeName, "Region");
}

TEST_F(LayerTracksTest, ManySplitPlanesKeepTheirOrderAndShareOneWalkOfTheRegions)
{
  // Deliberately not in ascending order, so that sorting the planes by position would be noticed.
  const TCoord corners[] = {7000, 0, 3000};
  for (TCoord x : corners)
    addSplitPlane(*Board, Square(x, 0, 1000), InternalPlaneV7(1));
  addSplitPlane(*Board, Square(9000, 0, 500), InternalPlaneV7(2));
  const int walksBefore = Board->IteratorsMade;
  TBoardOutlineObjectList list;
  SplitPlaneRegionsToLists(Board, eV6_InternalPlane1, list);
  // Three squares of four sides each; the plane on the second internal layer adds nothing.
  ASSERT_EQ(list.Count(), 12);
  // Each plane fills four consecutive items, so items 0, 4 and 8 are the first sides and start at
  // the planes' own corners.
  for (int plane = 0; plane < 3; ++plane)
    EXPECT_EQ(list.Items(4 * plane)->X1, corners[plane]);
  // One walk for the planes and one for the regions, however many planes the layer holds.
  EXPECT_EQ(Board->IteratorsMade - walksBefore, 2);
  // Each iterator made for the walks must also have been released.
  EXPECT_EQ(Board->LiveIterators(), 0);
}

TEST_F(LayerTracksTest, SplitPlaneShapesAreMovedIntoTheCallersLists)
{
  addSplitPlane(*Board, Square(0, 0, 1000), InternalPlaneV7(1));
  addSplitPlane(*Board, Square(2000, 0, 1000), InternalPlaneV7(1));
  TOutlineLists lists;
  // An empty list already held by the caller stays at index 0, and the two plane shapes follow it.
  lists.Add(std::make_shared<TBoardOutlineObjectList>());
  EXPECT_TRUE(GetSplitPlaneShapes(Board, eV6_InternalPlane1, lists, 10));
  ASSERT_EQ(lists.Count(), 3);
  EXPECT_EQ(lists.Items(1)->Count(), 4);
  EXPECT_EQ(lists.Items(2)->Count(), 4);
  EXPECT_TRUE(lists.Items(1)->Closed);
}

TEST_F(LayerTracksTest, SplitPlaneShapesEndWithTheGapErrorList)
{
  auto plane = addSplitPlane(*Board, Square(0, 0, 1000), InternalPlaneV7(1));
  // A pour piece whose crossing corners crowd within the joint tolerance: chaining closes two
  // loops early and leaves one line that closes nowhere.
  auto piece = std::make_shared<TSimRegion>();
  piece->SetState_V7Layer(InternalPlaneV7(1));
  piece->SetMainPoints(
      {{5037, 28}, {5008, 14}, {5018, 38}, {5038, 10}, {5001, 30}, {5024, 10}, {5038, 34}});
  plane->AddPiece(piece);
  TOutlineLists lists;
  auto kept = std::make_shared<TBoardOutlineObjectList>();
  lists.Add(kept);
  // The result is still true although one line closes nowhere: what could not be chained is
  // reported in a list of its own, after the shapes.
  EXPECT_TRUE(GetSplitPlaneShapes(Board, eV6_InternalPlane1, lists, 10));
  ASSERT_EQ(lists.Count(), 4);
  EXPECT_EQ(lists.Items(0), kept);
  EXPECT_EQ(lists.Items(1)->Count(), 4); // the square
  EXPECT_TRUE(lists.Items(1)->Closed);
  EXPECT_TRUE(lists.Items(2)->Closed);
  EXPECT_EQ(lists.Items(3)->ListName, "GapErrors");
  EXPECT_FALSE(lists.Items(3)->Closed);
  EXPECT_EQ(lists.Items(3)->Count(), 1);
}

TEST_F(LayerTracksTest, LayerWithoutSplitPlanesLeavesTheCallersListsUnchanged)
{
  addSplitPlane(*Board, Square(0, 0, 1000), InternalPlaneV7(2));
  TOutlineLists lists;
  auto kept = std::make_shared<TBoardOutlineObjectList>();
  kept->ListName = "Kept";
  lists.Add(kept);
  // False means that the layer holds no planes; the plane on the second internal layer must not be
  // picked up instead.
  EXPECT_FALSE(GetSplitPlaneShapes(Board, eV6_InternalPlane1, lists, 10));
  ASSERT_EQ(lists.Count(), 1);
  EXPECT_EQ(lists.Items(0), kept);
  TBoardOutlineObjectList list;
  SplitPlaneRegionsToLists(Board, eV6_InternalPlane1, list);
  EXPECT_EQ(list.Count(), 0);
}

} // namespace
