// Writing model data into the PCB: the outline with its confirmation and target layer, the
// board shape that leaves the cut-outs alone when it cannot be set, mounting holes by loop shape
// and their numbering, cut-out regions, keep-outs and copper pads.
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/board3d/PlacementFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace
{

/// Host units in a millimetre.
constexpr double cMillimetre = 10000.0 / 0.0254;

// Fixture for tests that write outline lists into one simulated board and read back the objects
// made. The lists are relative to the board origin (1000000, 2000000) while placed objects are in
// board coordinates, so x 10000 in a list is expected at 1010000. The static helpers build loops,
// ObjectsOf and PadNamed look up the results, and Errors and Status return the report lines
// gathered since the request was made. Where a confirmation is expected, its answer is queued
// before the call that asks.
class ModelDataWritingTest : public PlacementTest
{
protected:
  void SetUp() override
  {
    PlacementTest::SetUp();
    // The origin is away from zero and differs between the axes, so a coordinate that was not
    // moved, or moved by the wrong axis, fails its check.
    Board = Sim.addBoard("C:\\Job\\Main.PcbDoc", 1000000, 2000000);
    Data = Request();
  }
  // Layer 0 stands for any layer; another value must match the object's layer exactly. The result
  // keeps the board's object order, which some tests rely on when they take the first track.
  template <class T>
  std::vector<std::shared_ptr<T>> ObjectsOf(TV7_Layer aLayer = 0) const
  {
    std::vector<std::shared_ptr<T>> objects;
    for (const auto& object : Board->Objects())
      if (auto typed = std::dynamic_pointer_cast<T>(object);
          typed && (aLayer == 0 || object->GetState_V7Layer() == aLayer))
        objects.push_back(typed);
    return objects;
  }
  // Returns the first pad with exactly this name, or null when there is none, so a caller has to
  // check the result before using it.
  std::shared_ptr<TSimPad> PadNamed(const std::string& aName) const
  {
    for (const auto& pad : ObjectsOf<TSimPad>())
      if (pad->Name == aName)
        return pad;
    return nullptr;
  }
  /// A closed polygon of lines through the points; every line aWidth wide.
  static void AddPolygon(TBoardOutlineObjectList& aList,
                         const std::vector<std::pair<double, double>>& aPoints, double aWidth = 0)
  {
    for (size_t i = 0; i < aPoints.size(); ++i)
    {
      const auto& [x1, y1] = aPoints[i];
      // The remainder closes the loop: with four points the last line runs from point 3 back to
      // point 0, ending on exactly the coordinates where the first began.
      const auto& [x2, y2] = aPoints[(i + 1) % aPoints.size()];
      // AddLine returns the index of the new record, through which the width is set afterwards.
      aList.GetRecord(aList.AddLine(x1, y1, x2, y2))->WidthOrHeight = aWidth;
    }
  }
  /// The corners of a square of side aSide about (cx, cy) turned by aAngle degrees.
  static std::vector<std::pair<double, double>> TurnedSquare(double cx, double cy, double aSide,
                                                             double aAngle)
  {
    std::vector<std::pair<double, double>> corners;
    const double a = aAngle * std::numbers::pi / 180;
    // The corners of a unit square, counter-clockwise, are turned, scaled by the side and then
    // moved to the centre. For side 4000 and 30 degrees the first corner lies about (-732, -2732)
    // from the centre.
    for (const auto& [u, v] :
         std::vector<std::pair<double, double>>{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}})
      corners.emplace_back(cx + aSide * (u * std::cos(a) - v * std::sin(a)),
                           cy + aSide * (u * std::sin(a) + v * std::cos(a)));
    return corners;
  }
  /// A slot along X about (cx, cy): straight part aStraight long, ends of radius aRadius.
  static void AddSlot(TBoardOutlineObjectList& aList, double cx, double cy, double aStraight,
                      double aRadius)
  {
    // The four pieces join end to end, counter-clockwise. The whole slot is aStraight + 2 aRadius
    // long and 2 aRadius wide, so 6000 and 1500 give 9000 by 3000. The right-hand arc goes from
    // 270 through 0 to 90 degrees.
    const double h = aStraight / 2;
    aList.AddLine(cx - h, cy - aRadius, cx + h, cy - aRadius);
    aList.AddArc(cx + h, cy - aRadius, cx + h, cy + aRadius, cx + h, cy, aRadius, 270, 90);
    aList.AddLine(cx + h, cy + aRadius, cx - h, cy + aRadius);
    aList.AddArc(cx - h, cy + aRadius, cx - h, cy - aRadius, cx - h, cy, aRadius, 90, 270);
  }
  /// A rounded rectangle about (cx, cy) of aWidth by aHeight with corners of radius r.
  static void AddRoundedRectangle(TBoardOutlineObjectList& aList, double cx, double cy,
                                  double aWidth, double aHeight, double r)
  {
    // The sides are shortened by r at both ends and each arc starts where the line before it
    // stops. For 40000 by 20000 with r 5000 about x 0, the bottom line runs from -15000 to 15000.
    // The radius must stay below half the shorter side, or the lines shrink to nothing or turn
    // round.
    const double x0 = cx - aWidth / 2, x1 = cx + aWidth / 2;
    const double y0 = cy - aHeight / 2, y1 = cy + aHeight / 2;
    aList.AddLine(x0 + r, y0, x1 - r, y0);
    aList.AddArc(x1 - r, y0, x1, y0 + r, x1 - r, y0 + r, r, 270, 360);
    aList.AddLine(x1, y0 + r, x1, y1 - r);
    aList.AddArc(x1, y1 - r, x1 - r, y1, x1 - r, y1 - r, r, 0, 90);
    aList.AddLine(x1 - r, y1, x0 + r, y1);
    aList.AddArc(x0 + r, y1, x0, y1 - r, x0 + r, y1 - r, r, 90, 180);
    aList.AddLine(x0, y1 - r, x0, y0 + r);
    aList.AddArc(x0, y0 + r, x0 + r, y0, x0 + r, y0 + r, r, 180, 270);
  }
  /// An enabled mechanical layer n named aName.
  void NameMechanicalLayer(int n, const std::string& aName)
  {
    // The layer must already be in the board's stack as a mechanical layer, since the result of
    // the cast is used without a check.
    auto layer = std::dynamic_pointer_cast<TSimMechanicalLayer>(
        Board->LayerStack->Find(MechanicalLayerV7(n)));
    layer->Name = aName;
    layer->Enabled = true;
  }
  std::vector<std::string> Errors() const { return Lines(*Data->FErrorReportList); }
  std::vector<std::string> Status() const { return Lines(*Data->FStatusReportList); }

  std::shared_ptr<TSimBoard> Board;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
};

TEST_F(ModelDataWritingTest, OutlineLayerConfirmation)
{
  const TV7_Layer mech1 = MechanicalLayerV7(1);
  // A track, an arc and a fill make up the three objects the question counts. The track on the top
  // layer is there to show that other layers are not cleared.
  Board->addTrack(0, 0, 1000, 0, 30000, mech1);
  Board->addArc(0, 0, 1000, 0, 90, 40000, mech1);
  Board->addFill(0, 0, 10, 10, mech1);
  Board->addTrack(0, 0, 1000, 0, 30000, TopLayerV7());
  Data->FOutlineLayer = mech1;
  // The first object found decides: the track's 30000, not the arc's 40000. A layer with neither
  // gives 50000.
  EXPECT_EQ(Data->GetWidthOfFirstTrackOrArcOnLayer(mech1), 30000);
  EXPECT_EQ(Data->GetWidthOfFirstTrackOrArcOnLayer(MechanicalLayerV7(2)), 50000);

  // The question ends in "Exit now?", so Yes stops the update and No lets it go on.
  Dialogs->QueueButton(mrYes);
  TBoardOutlineObjectList outline;
  AddPolygon(outline, {{0, 0}, {100000, 0}, {100000, 50000}, {0, 50000}}, 20000);
  Data->UpdateBoardOutlineInVedidi(outline, true, false);
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{
                "There are 3 objects on Mechanical 1\n\rAll the Tracks, Arcs, Fills and "
                "Regions on this layer will be deleted.\n\rThe updated board outline "
                "objects will be placed on this layer\n\rExit now?"});
  EXPECT_EQ(Board->ObjectCount(), 4) << "Yes changes nothing";
  EXPECT_EQ(Board->Outline->PointCount, 0);

  Dialogs->QueueButton(mrNo);
  Data->UpdateBoardOutlineInVedidi(outline, true, false);
  const auto tracks = ObjectsOf<TSimTrack>(mech1);
  // Four tracks are the new sides alone; a fifth would mean that the old track had survived.
  ASSERT_EQ(tracks.size(), 4u);
  for (const auto& track : tracks)
    EXPECT_EQ(track->Width, 20000) << "each element's own width";
  EXPECT_TRUE(ObjectsOf<TSimArc>(mech1).empty());
  EXPECT_TRUE(ObjectsOf<TSimFill>(mech1).empty());
  EXPECT_EQ(ObjectsOf<TSimTrack>(TopLayerV7()).size(), 1u);
  EXPECT_EQ(Board->Outline->PointCount, 4);
  // The smallest x is taken over both ends of the tracks, so the check does not depend on which
  // side comes first or which way it runs. List x 0 becomes 1000000.
  TCoord left = tracks[0]->X1;
  for (const auto& track : tracks)
    left = std::min({left, track->X1, track->X2});
  EXPECT_EQ(left, 1000000) << "board coordinates";
  // The opening line appears twice because the call that was stopped had written it too; the
  // closing line comes from the second call alone.
  EXPECT_EQ(Status(), (std::vector<std::string>{"Updating Board Outline", "Updating Board Outline",
                                                "Board Outline Updated"}));
}

TEST_F(ModelDataWritingTest, UpdatedOutlineLayerTakesTheOutlineAndIsCounted)
{
  // The name is in lower case here and in mixed case in a later test; both are recognised. A layer
  // of this name takes the outline in place of the one set in FOutlineLayer, which is then changed
  // to it.
  NameMechanicalLayer(13, "updated3doutline");
  const TV7_Layer mech13 = MechanicalLayerV7(13);
  Board->addTrack(0, 0, 1000, 0, 30000, mech13);
  // Five tracks here against one on layer 13 let the count in the question tell which layer was
  // examined.
  for (int i = 0; i < 5; ++i)
    Board->addTrack(0, 0, 1000, 0, 30000, MechanicalLayerV7(1));
  Data->FOutlineLayer = MechanicalLayerV7(1);
  Dialogs->QueueButton(mrNo);
  TBoardOutlineObjectList outline;
  AddPolygon(outline, {{0, 0}, {100000, 0}, {100000, 50000}, {0, 50000}}, 20000);
  Data->UpdateBoardOutlineInVedidi(outline, true, false);
  ASSERT_EQ(BoxTexts().size(), 1u);
  // The first 36 characters hold the count and enough of the layer name; the cut falls inside the
  // name.
  EXPECT_EQ(BoxTexts()[0].substr(0, 36), "There are 1 objects on updated3doutl");
  EXPECT_EQ(ObjectsOf<TSimTrack>(mech13).size(), 4u);
  EXPECT_EQ(ObjectsOf<TSimTrack>(MechanicalLayerV7(1)).size(), 5u);
  EXPECT_EQ(Data->FOutlineLayer, mech13);
}

TEST_F(ModelDataWritingTest, BoardShapeKeepsTheCutOutsWhenTheListDoesNotClose)
{
  addRegion(*Board, {{0, 0}, {10, 0}, {10, 10}}, MultiLayerV7(), eRegionKind_BoardCutout);
  addRegion(*Board, {{20, 0}, {30, 0}, {30, 10}}, MultiLayerV7(), eRegionKind_BoardCutout);
  TBoardOutlineObjectList open;
  // The two lines share a corner, but the second ends at (100000, 50000) and nothing leads back to
  // (0, 0).
  open.AddLine(0, 0, 100000, 0);
  open.AddLine(100000, 0, 100000, 50000);
  Data->UpdateBoardOutlineInVedidi(open, true, false);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Failed to close the board Outline shape"});
  EXPECT_EQ(ObjectsOf<TSimRegion>().size(), 2u);
  EXPECT_EQ(Board->Outline->PointCount, 0);

  TBoardOutlineObjectList closed;
  AddPolygon(closed, {{0, 0}, {100000, 0}, {100000, 50000}, {0, 50000}});
  Data->UpdateBoardOutlineInVedidi(closed, true, false);
  // An outline without inner loops brings no cut-outs of its own: the board keeps its own.
  EXPECT_EQ(ObjectsOf<TSimRegion>().size(), 2u);
  EXPECT_EQ(Board->Outline->PointCount, 4);
  EXPECT_EQ(Status().back(), "Board Outline Updated");
  // The log must not be empty before back() is used. The last process started is the zoom to the
  // board, after the shape has been set.
  const auto processes = Sim.Log().OfKind("process");
  ASSERT_FALSE(processes.empty());
  EXPECT_EQ(processes.back().Fields[0] + " " + processes.back().Fields[1], "PCB:Zoom Action=Board");
}

TEST_F(ModelDataWritingTest, AnOutlineWithInnerLoopsReplacesTheCutOutsByThem)
{
  addRegion(*Board, {{0, 0}, {10, 0}, {10, 10}}, MultiLayerV7(), eRegionKind_BoardCutout);
  addRegion(*Board, {{20, 0}, {30, 0}, {30, 10}}, MultiLayerV7(), eRegionKind_BoardCutout);
  TBoardOutlineObjectList withHole;
  AddPolygon(withHole, {{0, 0}, {100000, 0}, {100000, 50000}, {0, 50000}});
  // The inner loop lies wholly inside the outer one and runs clockwise, against the outer loop's
  // direction. One region at the end means that both old cut-outs went and this one came.
  AddPolygon(withHole, {{40000, 20000}, {40000, 30000}, {50000, 30000}, {50000, 20000}});
  Data->UpdateBoardOutlineInVedidi(withHole, true, false);
  const auto regions = ObjectsOf<TSimRegion>();
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0]->RegionKind, eRegionKind_BoardCutout);
  // The four points are those of the outer loop; the corners of the hole do not enter the board
  // shape.
  EXPECT_EQ(Board->Outline->PointCount, 4);
}

TEST_F(ModelDataWritingTest, MountingHolesByLoopShapeTakeTheFreeNumbers)
{
  // With 1, 2 and 4 in use the next free numbers are 3, 5 and 6. The hole size of 50 marks these
  // pads as old ones, so that the loop below can pass over them.
  for (const char* name : {"MH1", "MH2", "MH4"})
    Board->addPad(name, 0, 0, 100, 100, 50);
  TBoardOutlineObjectList holes;
  // A full circle is a single arc from 0 to 360 degrees, closed in itself; its radius of 2000
  // gives a hole of 4000.
  holes.AddArc(0, 0, 0, 0, 10000, 10000, 2000, 0, 360);       // circle: MH3
  AddPolygon(holes, TurnedSquare(50000, 10000, 4000, 30));    // turned square: MH5
  AddPolygon(holes, {{80000, 0}, {90000, 0}, {85000, 8000}}); // triangle: no pad, no number
  AddSlot(holes, 120000, 10000, 6000, 1500);                  // slot: MH6
  // False for the second argument sends the list to the mounting holes instead of the outline, and
  // true for the third makes them plated.
  Data->UpdateBoardOutlineInVedidi(holes, false, true);
  // New pads by hole kind; the names are the numbers not in use, whatever the loops' order.
  std::map<TExtendedHoleType, std::shared_ptr<TSimPad>> made;
  std::set<std::string> names;
  for (const auto& pad : ObjectsOf<TSimPad>())
    if (pad->HoleSize != 50)
    {
      // The circle, square and slot each give a different hole type, so no pad overwrites another
      // in the map.
      made[pad->HoleType] = pad;
      names.insert(pad->Name);
    }
  EXPECT_EQ(names, (std::set<std::string>{"MH3", "MH5", "MH6"}));
  ASSERT_EQ(made.size(), 3u);

  const auto circle = made.at(eRoundHole);
  EXPECT_EQ(circle->HoleSize, 4000);
  EXPECT_EQ(circle->X, 1010000);
  EXPECT_EQ(circle->Y, 2010000);
  EXPECT_TRUE(circle->Plated);
  EXPECT_EQ(circle->GetState_V7Layer(), MultiLayerV7());

  const auto square = made.at(eSquareHole);
  EXPECT_EQ(square->HoleSize, 4000) << "the square's own size";
  // A square looks the same after a quarter turn, so the angle is compared modulo 90. Adding 360
  // first keeps a negative angle positive: -60 becomes 300, which leaves 30.
  EXPECT_NEAR(std::fmod(square->HoleRotation + 360, 90), 30, 1e-6);
  EXPECT_EQ(square->X, 1050000);

  const auto slot = made.at(eSlotHole);
  EXPECT_EQ(slot->HoleSize, 3000);
  // The hole size is the slot's narrow dimension, 2 x 1500 = 3000, and the width its full length,
  // 6000 + 3000 = 9000.
  EXPECT_EQ(slot->HoleWidth, 9000);
  EXPECT_NEAR(std::fmod(slot->HoleRotation + 360, 180), 0, 1e-6);
  EXPECT_EQ(slot->X, 1120000);
  EXPECT_EQ(Status(), std::vector<std::string>{"Updating Plated Mounting Holes"});
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ModelDataWritingTest, UnclosableHolesArePlacedElementByElement)
{
  NameMechanicalLayer(13, "Updated3DOutline");
  Board->addPad("MH1", 0, 0, 100, 100, 50);
  TBoardOutlineObjectList holes;
  // A single line cannot close, which turns the whole list over to placement one element at a
  // time.
  holes.AddLine(0, 0, 5000, 0);
  holes.AddFromRecord(
      *TOutlineObject::Create(etCircularPad, 0, 0, 0, 0, 20000, 0, 1000, 0, 0, false));
  // The text adds no pad, no track and no error line of its own.
  holes.AddFromRecord(*TOutlineObject::Create(etText, 0, 0, 0, 0, 0, 0, 0, 0, 0, false));
  Data->UpdateBoardOutlineInVedidi(holes, false, false);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Mounting Hole data contains non closed shapes - "
                                               "ie elements that cannot represent holes"});
  const auto tracks = ObjectsOf<TSimTrack>(MechanicalLayerV7(13));
  // The loose line lands on the layer named Updated3DOutline, with a width of 50000.
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0]->X1, 1000000);
  EXPECT_EQ(tracks[0]->Width, 50000);
  // MH1 is taken, so the pad gets the next number. It is not plated because the call passes false
  // for the last argument.
  const auto pad = PadNamed("MH2");
  ASSERT_TRUE(pad);
  EXPECT_FALSE(pad->Plated);
  EXPECT_EQ(pad->X, 1020000);
}

TEST_F(ModelDataWritingTest, CutOutsReplaceAllButTheDefault)
{
  auto kept =
      addRegion(*Board, {{0, 0}, {10, 0}, {10, 10}}, MultiLayerV7(), eRegionKind_BoardCutout);
  // The word is only part of the name, and that is enough for the cut-out to be kept.
  kept->Name = "my Default";
  addRegion(*Board, {{0, 0}, {10, 0}, {10, 10}}, MultiLayerV7(), eRegionKind_BoardCutout)->Name =
      "Other";
  // A region on the top layer that was not made as a cut-out must survive the replacement.
  addRegion(*Board, {{0, 0}, {10, 0}, {10, 10}}, TopLayerV7());
  TOutlineLists lists;
  for (int i = 0; i < 3; ++i)
  {
    auto list = std::make_shared<TBoardOutlineObjectList>();
    // Squares of side 500000 start 1000000 apart, so list 1 covers x 1000000 to 1500000 before the
    // origin is added.
    AddPolygon(*list, {{1e6 * i, 0}, {1e6 * i + 5e5, 0}, {1e6 * i + 5e5, 5e5}, {1e6 * i, 5e5}});
    lists.Add(list);
  }
  // A list's own name becomes the region's name; the unnamed ones are called CutOuts_ with their
  // index in the lists.
  lists.Items(2)->ListName = "Window";
  Data->UpdateCutOutsInVedidi(lists);
  std::vector<std::string> names;
  for (const auto& region : ObjectsOf<TSimRegion>())
    if (region->RegionKind == eRegionKind_BoardCutout)
      names.push_back(region->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"my Default", "CutOuts_0", "CutOuts_1", "Window"}));
  EXPECT_EQ(ObjectsOf<TSimRegion>(TopLayerV7()).size(), 1u);
  // Each cut-out lies where the list puts it relative to the board origin (1000000, 2000000).
  for (const auto& region : ObjectsOf<TSimRegion>(MultiLayerV7()))
  {
    // The kept cut-out was drawn directly in board coordinates and does not come from a list.
    if (region->Name == "my Default")
      continue;
    // Finds the list index again from the name. For Window it is 2, so the left edge is 1000000 +
    // 2000000 = 3000000 and the right edge 3500000.
    const int i = region->Name == "Window" ? 2 : region->Name == "CutOuts_1" ? 1 : 0;
    const TCoordRect box = region->BoundingRectangle();
    EXPECT_EQ(box.left, 1000000 + 1000000 * i) << region->Name;
    EXPECT_EQ(box.bottom, 2000000) << region->Name;
    EXPECT_EQ(box.right, 1500000 + 1000000 * i) << region->Name;
    EXPECT_EQ(box.top, 2500000) << region->Name;
  }
}

TEST_F(ModelDataWritingTest, KeepoutsByLoopShape)
{
  TBoardOutlineObjectList keepouts;
  // Each loop asks for another kind of keep-out: the turned square becomes a fill, the triangle a
  // region, and the line closed by a half circle stays a track and an arc.
  AddPolygon(keepouts, TurnedSquare(0, 0, 20000, 30));
  AddPolygon(keepouts, {{100000, 0}, {140000, 0}, {120000, 30000}});
  keepouts.AddLine(200000, 0, 220000, 0);
  keepouts.AddArc(220000, 0, 200000, 0, 210000, 0, 10000, 0, 180);
  Data->UpdateKeepouts(keepouts, TopLayerV7());
  const auto fills = ObjectsOf<TSimFill>();
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_TRUE(fills[0]->Keepout);
  // The middle of the fill is compared because it does not depend on how the turned square is
  // stored as corners.
  EXPECT_EQ((fills[0]->X1 + fills[0]->X2) / 2, 1000000) << "moved by the origin";
  const auto regions = ObjectsOf<TSimRegion>();
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_TRUE(regions[0]->Keepout);
  const auto tracks = ObjectsOf<TSimTrack>();
  const auto arcs = ObjectsOf<TSimArc>();
  ASSERT_EQ(tracks.size(), 1u);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_TRUE(tracks[0]->Keepout);
  EXPECT_TRUE(arcs[0]->Keepout);
  EXPECT_EQ(tracks[0]->Width, 50000);
  EXPECT_EQ(arcs[0]->LineWidth, 50000);
  EXPECT_EQ(arcs[0]->CenterX, 1210000);
}

TEST_F(ModelDataWritingTest, CopperPadsByLoopShape)
{
  // The placements all go to the same board, so the pads add up from one shape to the next and are
  // counted before the triangle is tried.
  const auto place = [&](TBoardOutlineObjectList& aList, bool aPlated = true)
  { return Data->PlaceCopperPadFromSortedList(aList, TopLayerV7(), aPlated, "P0"); };

  TBoardOutlineObjectList square;
  AddPolygon(square, TurnedSquare(10000, 20000, cMillimetre, 0));
  const auto squarePad = std::dynamic_pointer_cast<TSimPad>(place(square));
  ASSERT_TRUE(squarePad);
  EXPECT_EQ(squarePad->TopShape, eRectangular);
  // One millimetre is 10000 / 0.0254 = 393700.79 host units, so the size is rounded to the nearest
  // unit, not cut off.
  EXPECT_EQ(squarePad->TopXSize, 393701);
  EXPECT_EQ(squarePad->TopYSize, 393701);
  EXPECT_EQ(squarePad->X, 1010000);
  EXPECT_EQ(squarePad->Y, 2020000);
  EXPECT_EQ(squarePad->HoleSize, 0);
  // The square pad comes out unplated although true is passed; the same holds for the slot and the
  // circle below, while the rounded rectangle is plated.
  EXPECT_FALSE(squarePad->Plated);

  TBoardOutlineObjectList rectangle;
  AddPolygon(rectangle, {{0, 0}, {30000, 0}, {30000, 10000}, {0, 10000}});
  const auto rectanglePad = std::dynamic_pointer_cast<TSimPad>(place(rectangle));
  ASSERT_TRUE(rectanglePad);
  // The longer and shorter sides are compared, since a pad turned by 90 degrees may carry them the
  // other way round.
  EXPECT_EQ(std::max(rectanglePad->TopXSize, rectanglePad->TopYSize), 30000);
  EXPECT_EQ(std::min(rectanglePad->TopXSize, rectanglePad->TopYSize), 10000);

  TBoardOutlineObjectList rounded;
  AddRoundedRectangle(rounded, 0, 0, 40000, 20000, 5000);
  const auto roundedPad = std::dynamic_pointer_cast<TSimPad>(place(rounded));
  ASSERT_TRUE(roundedPad);
  EXPECT_EQ(roundedPad->TopShape, eRoundRectShape);
  EXPECT_EQ(roundedPad->MidShape, eRoundRectShape);
  EXPECT_EQ(roundedPad->BotShape, eRoundRectShape);
  EXPECT_TRUE(roundedPad->Plated);
  EXPECT_EQ(roundedPad->X, 1000000);

  TBoardOutlineObjectList slot;
  AddSlot(slot, 5000, 0, 6000, 1500);
  const auto slotPad = std::dynamic_pointer_cast<TSimPad>(place(slot));
  ASSERT_TRUE(slotPad);
  EXPECT_EQ(slotPad->TopShape, eRounded);
  // The slot becomes a rounded pad as long as the whole slot, 6000 + 2 x 1500 = 9000, and 3000
  // wide.
  EXPECT_EQ(slotPad->TopXSize, 9000);
  EXPECT_EQ(slotPad->TopYSize, 3000);
  EXPECT_EQ(slotPad->X, 1005000);
  EXPECT_EQ(slotPad->HoleSize, 0);
  EXPECT_FALSE(slotPad->Plated);

  TBoardOutlineObjectList circle;
  circle.AddArc(0, 0, 0, 0, 0, 0, 2500, 0, 360);
  const auto circlePad = std::dynamic_pointer_cast<TSimPad>(place(circle));
  ASSERT_TRUE(circlePad);
  EXPECT_EQ(circlePad->TopXSize, 5000);
  EXPECT_FALSE(circlePad->Plated);

  // Five pads, one for each shape so far; the same count after the triangle shows that it made
  // none.
  ASSERT_EQ(ObjectsOf<TSimPad>().size(), 5u);
  TBoardOutlineObjectList triangle;
  AddPolygon(triangle, {{0, 0}, {40000, 0}, {20000, 30000}});
  // A triangle fits no pad shape: the result is null and its three sides are placed as tracks,
  // 10000 wide although the list gives them width 0.
  EXPECT_FALSE(place(triangle));
  const auto tracks = ObjectsOf<TSimTrack>();
  ASSERT_EQ(tracks.size(), 3u);
  EXPECT_EQ(tracks[0]->Width, 10000);
  EXPECT_EQ(tracks[0]->X1, 1000000);
  EXPECT_EQ(ObjectsOf<TSimPad>().size(), 5u);
}

} // namespace
