// Regions, contours, polygon pours and split planes of the substitute PCB editor.
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

namespace
{

class PcbRegionsTest : public THostSimTest
{
protected:
  // The board is opened through the simulator and starts empty for each test, which the exact
  // object counts below depend on.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Designs\\Main.PcbDoc");
};

TEST_F(PcbRegionsTest, ContoursResizeAndKeepTheirPoints)
{
  auto region = addRegion(*Board, {{0, 0}, {100, 0}, {100, 50}});
  auto contour = region->GetMainContour();
  ASSERT_EQ(contour->GetState_Count(), 3);
  // Growing from 3 to 5 keeps the three old points where they were.
  contour->SetState_Count(5);
  EXPECT_EQ(contour->GetState_PointX(1), 100);
  EXPECT_EQ(contour->GetState_PointY(2), 50);
  EXPECT_EQ(contour->GetState_PointX(4), 0); // new points start at (0, 0)
  contour->SetState_PointX(4, -7);
  // Shrinking cuts points off the end, here also the one just written at index 4, and keeps those
  // before the new count.
  contour->SetState_Count(2);
  EXPECT_EQ(contour->GetState_Count(), 2);
  EXPECT_EQ(contour->GetState_PointX(1), 100);
  // Outside the points: reading gives 0, writing is ignored.
  contour->SetState_PointX(2, 9);
  EXPECT_EQ(contour->GetState_PointX(2), 0);
  EXPECT_EQ(contour->GetState_PointY(-1), 0);
  // A negative count is treated as 0 and empties the contour.
  contour->SetState_Count(-3);
  EXPECT_EQ(contour->GetState_Count(), 0);
}

TEST_F(PcbRegionsTest, HoleContoursAreNumberedFromZeroAndMadeOnDemand)
{
  auto region = addRegion(*Board, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  EXPECT_TRUE(region->IsSimpleRegion());
  EXPECT_EQ(region->GetHoleCount(), 0);
  EXPECT_FALSE(region->GetHoleContour(-1));
  // Asking for hole 1 while there are none makes holes 0 and 1, so hole 0 exists as a contour
  // without points. A negative index makes nothing and returns null, as checked just before.
  auto second = region->GetHoleContour(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(region->GetHoleCount(), 2);
  EXPECT_EQ(region->GetHoleContour(0)->GetState_Count(), 0);
  second->SetState_Count(1);
  second->SetState_PointX(0, 500);
  // The value was written through the handle obtained earlier. Reading it through a new call shows
  // that both refer to the same hole and not to a copy.
  EXPECT_EQ(region->GetHoleContour(1)->GetState_PointX(0), 500);
  EXPECT_FALSE(region->IsSimpleRegion());
  auto geometric = region->GeometricPolygon();
  // The outline is contour 0 and the holes follow it, so hole n is contour n + 1. With two holes
  // there are three contours, and index 3 is already past the end.
  ASSERT_EQ(geometric->GetState_Count(), 3);
  EXPECT_EQ(geometric->Contour(0)->GetState_Count(), 4);
  EXPECT_EQ(geometric->Contour(2)->GetState_PointX(0), 500);
  EXPECT_FALSE(geometric->Contour(3));
}

TEST_F(PcbRegionsTest, ContourChangesReachTheSpatialIndex)
{
  auto region = addRegion(*Board, {{0, 0}, {100, 0}, {100, 100}});
  auto contour = region->GetMainContour();
  // Moving one vertex from x 100 to 50000 stretches the region's bounds into the area asked about,
  // which starts at 40000. An index that still held the old bounds would find nothing.
  contour->SetState_PointX(1, 50000);
  EXPECT_EQ(Board->ObjectsInArea({40000, 0, 60000, 10}).size(), 1u);
  // This leaves the single point (0, 0), so the region must drop out of the area again. Changing
  // the count has to refresh the index just as changing a coordinate does.
  contour->SetState_Count(1);
  EXPECT_TRUE(Board->ObjectsInArea({40000, 0, 60000, 10}).empty());
}

TEST_F(PcbRegionsTest, RegionMemberCallIsLogged)
{
  auto region = std::make_shared<TSimRegion>();
  // The region never joins the board, so it is given the board's Ctx by hand before the call.
  region->Ctx = Board->Ctx;
  region->Name = "CutOut_1";
  region->Invoke(cRegionDispatch_506871);
  EXPECT_EQ(region->Invocations, std::vector<int>{506871});
  EXPECT_EQ(LinesOf("region-invoke"), std::vector<std::string>{"region-invoke\t506871\tCutOut_1"});
}

TEST_F(PcbRegionsTest, PolygonPourPiecesFollowThePolygon)
{
  auto polygon =
      addPolygon(*Board, {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}}, TopLayerV7(), "GND");
  // The helper has already poured the polygon; no Pour call was needed to get this piece.
  ASSERT_EQ(polygon->GetState_PieceCount(), 1);
  auto piece = polygon->GetState_Piece(0);
  EXPECT_TRUE(piece->GetState_InPolygon());
  EXPECT_EQ(piece->Polygon().get(), static_cast<IPCB_Polygon*>(polygon.get()));
  EXPECT_EQ(piece->GetNet()->GetState_Name(), "GND");
  EXPECT_EQ(piece->GetMainContour()->GetState_Count(), 4);
  // The polygon and its piece each count as a board object.
  EXPECT_EQ(Board->ObjectCount(), 2);
  // Pouring again replaces the piece.
  polygon->Pour();
  EXPECT_EQ(Board->ObjectCount(), 2);
  // The test's own handle keeps the old piece alive after the second pour. It must be off the
  // board and no longer refer to the polygon, or the old copper would seem to belong to it still.
  EXPECT_FALSE(std::static_pointer_cast<TSimRegion>(piece)->IsOnBoard());
  EXPECT_FALSE(piece->Polygon());
}

TEST_F(PcbRegionsTest, PourStrokesOutlineArcs)
{
  auto polygon = std::make_shared<TSimPolygon>();
  polygon->SetState_PointCount(2);
  // A half disc: an arc from 0 to 180 degrees about (0, 0), radius 1000, then the diameter back.
  polygon->SetState_Segments(0, {ePolySegmentArc, 1000, 0, 0, 0, 1000, 0, 180});
  polygon->SetState_Segments(1, {ePolySegmentLine, -1000, 0});
  Board->AddPCBObject(polygon);
  polygon->Pour();
  auto contour = polygon->GetState_Piece(0)->GetMainContour();
  EXPECT_EQ(contour->GetState_Count(), 19); // 18 steps of 10 degrees, then the line's vertex
  // Index 9 lies 9 steps of 10 degrees along the arc, at 90 degrees, which is the top of the
  // circle at (0, 1000).
  EXPECT_EQ(contour->GetState_PointX(9), 0);
  EXPECT_EQ(contour->GetState_PointY(9), 1000);
  // The top edge comes from the bulge of the arc; the two segment vertices, (1000, 0) and (-1000,
  // 0), both lie at y 0.
  EXPECT_EQ(polygon->BoundingRectangle(), (TCoordRect{-1000, 0, 1000, 1000}));
}

TEST_F(PcbRegionsTest, SplitPlaneIsItsRegionsPolygon)
{
  auto plane = addSplitPlane(*Board, {{0, 0}, {500, 0}, {500, 500}}, InternalPlaneV7(2), "VCC");
  std::shared_ptr<IPCB_SplitPlane> handle = plane;
  auto region = plane->GetState_Piece(0);
  ASSERT_TRUE(region);
  // Whether reached from the piece or from the split plane handle, Polygon() must lead to the same
  // object.
  EXPECT_EQ(region->Polygon().get(), handle->Polygon().get());
  EXPECT_EQ(handle->GetState_V7Layer(), InternalPlaneV7(2));
  // Plane 2 comes one after plane 1 in the classic numbers.
  EXPECT_EQ(region->GetState_Layer(), eV6_InternalPlane1 + 1);
  EXPECT_EQ(handle->GetState_ObjectId(), eSplitPlaneObject);
  EXPECT_EQ(handle->GetState_PolygonType(), eSplitPlanePolygon);
}

TEST_F(PcbRegionsTest, FactoryMakesRegionsPolygonsAndSplitPlanes)
{
  auto editor = GetPCBEditor();
  auto region = std::dynamic_pointer_cast<IPCB_Region>(
      editor->PCBObjectFactory(eRegionObject, eNoDimension, eCreate_Default));
  ASSERT_TRUE(region);
  EXPECT_EQ(region->GetState_Kind(), eRegionKind_Copper);
  EXPECT_EQ(region->GetMainContour()->GetState_Count(), 0);
  // An object from the factory belongs to no board until it is added to one, yet the call below is
  // still logged.
  EXPECT_FALSE(region->GetBoard());
  region->Invoke(cRegionDispatch_506871);
  EXPECT_EQ(LinesOf("region-invoke").size(), 1u);
  auto polygon = std::dynamic_pointer_cast<IPCB_Polygon>(
      editor->PCBObjectFactory(ePolyObject, eNoDimension, eCreate_Default));
  ASSERT_TRUE(polygon);
  EXPECT_EQ(polygon->GetState_PointCount(), 0);
  EXPECT_EQ(polygon->GetState_PieceCount(), 0);
  EXPECT_TRUE(std::dynamic_pointer_cast<IPCB_SplitPlane>(
      editor->PCBObjectFactory(eSplitPlaneObject, eNoDimension, eCreate_Default)));
  // With this flag set the factory returns null, which lets callers be tested against an editor
  // that fails to make an object.
  Sim.PcbServer()->EmptyFactoryResults = true;
  EXPECT_FALSE(editor->PCBObjectFactory(eRegionObject, eNoDimension, eCreate_Default));
}

TEST_F(PcbRegionsTest, BoardMessage10PoursAPolygonAndRemovalTakesItsPieces)
{
  auto polygon = std::dynamic_pointer_cast<TSimPolygon>(NewSimObject(ePolyObject));
  polygon->SetState_PointCount(3);
  polygon->SetState_Segments(0, {ePolySegmentLine, 0, 0});
  polygon->SetState_Segments(1, {ePolySegmentLine, 100, 0});
  polygon->SetState_Segments(2, {ePolySegmentLine, 100, 100});
  Board->AddPCBObject(polygon);
  // Adding the polygon does not pour it, so it is alone on the board until the message arrives.
  EXPECT_EQ(Board->ObjectCount(), 1);
  // The repour option is set before the message is sent, so that it is in force when the board
  // handles it.
  GetPCBEditor()->SystemOptions()->SetState_PolygonRepour(eAlwaysRepour);
  Board->DispatchMessage(polygon, nullptr, 10, nullptr);
  ASSERT_EQ(polygon->GetState_PieceCount(), 1);
  EXPECT_EQ(Board->ObjectCount(), 2);
  // Board order: the polygon, then its piece.
  EXPECT_EQ(Board->Objects()[1], polygon->Pieces[0]);
  // Removing the polygon takes its piece along, and adding it back brings the count to 2 again.
  Board->RemovePCBObject(polygon);
  EXPECT_EQ(Board->ObjectCount(), 0);
  Board->AddPCBObject(polygon);
  EXPECT_EQ(Board->ObjectCount(), 2);
}

} // namespace
