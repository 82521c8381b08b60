// Tests of the gap search and closing on a layer: listing at 20 units, full circles (snapped only
// by fixing passes), the 5-unit rule, bounding rectangles as the neighbour area, dimensions, the
// passes run and the selection left for the user.
#include "tests/outliner/OutlineCheckFixture.h"

namespace
{

// List and Close work on the same Report, Gaps and Spare, so tests that call them repeatedly clear
// Gaps before they count again.
class LayerGapsTest : public OutlineCheckTest
{
protected:
  const TV7_Layer Layer = MechanicalLayerV7(1);
  TStringList Report;
  TInterfaceList Gaps, Spare;
  static constexpr TCoord cSide = 10000000; // 1000 mil

  bool List() { return ListLayerGapObjects(Board, Layer, 1000, Report, Gaps, Spare); }
  // Passes the fix flag and the tolerance on. The result tells whether gap objects remain, so true
  // means an open outline.
  bool Close(bool aFix, int aTolerance)
  {
    return CloseLayerGapsWithTolerance(Board, Layer, aFix, aTolerance, Report, Gaps, Spare);
  }
};

TEST_F(LayerGapsTest, AClosedRectangleHasNoGapsAndACornerMovedBy30HasTwo)
{
  AddRectangle(Layer, cSide, cSide);
  EXPECT_FALSE(List());
  EXPECT_EQ(Report.Count(), 0);

  Board->Objects().front()->SetState_V7Layer(MechanicalLayerV7(2)); // out of the way
  // 30 units exceed the listing limit of 20, so the corner counts as open and both tracks that
  // meet there are listed: one gap, two objects.
  auto tracks = AddRectangle(MechanicalLayerV7(3), cSide, cSide, 30, {1});
  Gaps.Clear();
  EXPECT_TRUE(ListLayerGapObjects(Board, MechanicalLayerV7(3), 0, Report, Gaps, Spare));
  EXPECT_EQ(std::vector<std::shared_ptr<IHostInterface>>(Gaps.begin(), Gaps.end()),
            (std::vector<std::shared_ptr<IHostInterface>>{tracks[0], tracks[1]}));
  EXPECT_EQ(Report.Text(), "Found 2 Track Gaps\r\n");
  EXPECT_EQ(ProgressCaptions(), (std::vector<std::string>{"Checking Tracks", "Checking Arcs",
                                                          "Checking Tracks", "Checking Arcs"}));
}

TEST_F(LayerGapsTest, FullCirclesAreNoGapsAndOnlyFixingPassesSnapThem)
{
  auto exact = Board->addArc(cBase, cBase, 100000, 0, 360, cWidth, Layer);
  auto nearFull = Board->addArc(cBase + 5000000, cBase, 100000, 0.05, 359.95, cWidth, Layer);
  // Both ends lie 0.05 degree from 180, so a fixing pass sets both to 180, just as it sets the arc
  // above to 0 and 360.
  auto nearHalf = Board->addArc(cBase, cBase + 5000000, 100000, 179.95, 180.05, cWidth, Layer);
  // Start and end are equal, but at 90 degrees this is not taken for a full circle. It is the one
  // arc listed, and the fixing pass leaves its angles alone.
  auto point = Board->addArc(cBase + 5000000, cBase + 5000000, 100000, 90, 90, cWidth, Layer);
  ClearModified();
  EXPECT_TRUE(List());
  EXPECT_EQ(std::vector<std::shared_ptr<IHostInterface>>(Gaps.begin(), Gaps.end()),
            (std::vector<std::shared_ptr<IHostInterface>>{point}));
  EXPECT_EQ(Report.Text(), "Found 1 Arc Gaps\r\n");
  // The check changed nothing.
  EXPECT_EQ(nearFull->StartAngle, 0.05);
  EXPECT_EQ(nearHalf->EndAngle, 180.05);
  EXPECT_TRUE(MessageIds().empty());
  EXPECT_FALSE(DocumentModified());

  Close(true, 5000);
  EXPECT_EQ(nearFull->StartAngle, 0);
  EXPECT_EQ(nearFull->EndAngle, 360);
  EXPECT_EQ(nearHalf->StartAngle, 180);
  EXPECT_EQ(nearHalf->EndAngle, 180);
  EXPECT_EQ(point->StartAngle, 90);
  // Two begin and end pairs, one for each arc that was snapped. The exact circle and the point arc
  // cause no message.
  EXPECT_EQ(MessageIds(), (std::vector<std::string>{"1", "3", "1", "3"}));
  (void)exact;
}

TEST_F(LayerGapsTest, EndsWithinFiveUnitsAreLeftAloneAndWiderGapsClose)
{
  auto a = Board->addTrack(cBase, cBase, cBase + 100000, cBase, cWidth, Layer);
  auto b = Board->addTrack(cBase + 100003, cBase, cBase + 200000, cBase, cWidth, Layer);
  // A gap of 3 units is under the 5-unit rule, so even a fixing pass with a tolerance of 5000
  // leaves it.
  Close(true, 5000);
  EXPECT_EQ(b->X1, cBase + 100003);
  EXPECT_TRUE(MessageIds().empty());
  // At the listing tolerance of 20 the 3-unit gap counts as joined: only the two outer ends are
  // free.
  EXPECT_EQ(Gaps.Count(), 2);

  b->SetState_X1(cBase + 100008);
  Gaps.Clear();
  // The gap is now 8: a tolerance of 7 does not reach it, and 8 does, so the limit is inclusive.
  // The start of the second track moves to the end of the first.
  Close(true, 7);
  EXPECT_EQ(b->X1, cBase + 100008);
  Close(true, 8);
  EXPECT_EQ(b->X1, cBase + 100000);
  EXPECT_EQ(MessageIds(), (std::vector<std::string>{"1", "3"}));
  (void)a;
}

TEST_F(LayerGapsTest, ClosingWithoutFixChangesNothing)
{
  AddRectangle(Layer, cSide, cSide, 3000);
  ClearModified();
  EXPECT_TRUE(Close(false, 5000));
  // Each of the four tracks has an open end, and each is listed once.
  EXPECT_EQ(Gaps.Count(), 4);
  EXPECT_TRUE(MessageIds().empty());
  EXPECT_FALSE(DocumentModified());
  EXPECT_EQ(Sim.Log().Count("pcb-preprocess"), 0);
}

TEST_F(LayerGapsTest, ARectangleWithCornersMissingBy3000Closes)
{
  auto tracks = AddRectangle(Layer, cSide, cSide, 3000);
  EXPECT_FALSE(Close(true, 5000));
  EXPECT_EQ(Report.Count(), 0);
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_EQ(tracks[i]->X2, tracks[(i + 1) % 4]->X1) << i;
    EXPECT_EQ(tracks[i]->Y2, tracks[(i + 1) % 4]->Y1) << i;
  }
  // One preprocess and one postprocess enclose the whole run, however many corners are closed.
  EXPECT_EQ(Sim.Log().Count("pcb-preprocess"), 1);
  EXPECT_EQ(Sim.Log().Count("pcb-postprocess"), 1);
  EXPECT_EQ(ProgressCaptions()[0], "Checking Track to Track ends to fix gaps, Tolerance : 5000");
  EXPECT_EQ(ProgressCaptions()[1], "Checking Arc to Track ends to fix gaps, Tolerance : 5000");
  EXPECT_EQ(ProgressCaptions()[2], "Checking Arc to Arc ends to fix gaps, Tolerance : 5000");
}

TEST_F(LayerGapsTest, AnArcAndItsTracksCloseAcrossPasses)
{
  // A rounded corner: a quarter arc between two tracks, each joint 2000 off.
  const TCoord r = 1000000;
  // The arc runs from (cBase + r, cBase) to (cBase, cBase + r). The right track ends 2000 beyond
  // the first point in X and the top track starts 2000 beyond the second in Y.
  auto arc = Board->addArc(cBase, cBase, r, 0, 90, cWidth, Layer);
  auto right =
      Board->addTrack(cBase + r + 2000, cBase - 3000000, cBase + r + 2000, cBase, cWidth, Layer);
  auto top = Board->addTrack(cBase, cBase + r + 2000, cBase - 3000000, cBase + r, cWidth, Layer);
  Close(true, 5000);
  // Compared with the ends the arc reports after the run, so the joints must match to the unit
  // whichever object was moved.
  EXPECT_EQ(right->X2, arc->GetState_StartX());
  EXPECT_EQ(right->Y2, arc->GetState_StartY());
  EXPECT_EQ(top->X1, arc->GetState_EndX());
  EXPECT_EQ(top->Y1, arc->GetState_EndY());
}

TEST_F(LayerGapsTest, ANeighbourOutsideTheBoundingRectangleIsNeverJoined)
{
  // At a width of 1000 each track reaches 500 past its end, which leaves 2000 of the 3000-unit gap
  // uncovered. The rectangles do not meet, so a tolerance of 100000 does not help. The 100000-wide
  // tracks of the other tests overlap across the same gap.
  auto a = Board->addTrack(cBase, cBase, cBase + 100000, cBase, 1000, Layer);
  auto b = Board->addTrack(cBase + 103000, cBase, cBase + 200000, cBase, 1000, Layer);
  Close(true, 100000);
  EXPECT_EQ(b->X1, cBase + 103000);
  EXPECT_EQ(Gaps.Count(), 2);
  (void)a;
}

TEST_F(LayerGapsTest, ADimensionsTrackIsNeverAGapAndNeverMoves)
{
  auto dimension = Board->addTrack(cBase + 1000, cBase, cBase + 900000, cBase, cWidth, Layer);
  dimension->DimensionObject = std::make_shared<TSimDimension>();
  auto arcOfDimension = Board->addArc(cBase, cBase, 500000, 10, 80, cWidth, Layer);
  arcOfDimension->DimensionObject = dimension->DimensionObject;
  // Its start is about 2236 units from the start of the dimension's track, well within 5000, yet
  // the two are not joined and this track is the one object listed.
  auto track = Board->addTrack(cBase, cBase + 2000, cBase, cBase + 900000, cWidth, Layer);
  EXPECT_TRUE(Close(true, 5000));
  EXPECT_EQ(dimension->X1, cBase + 1000);
  EXPECT_EQ(std::vector<std::shared_ptr<IHostInterface>>(Gaps.begin(), Gaps.end()),
            (std::vector<std::shared_ptr<IHostInterface>>{track}));
}

TEST_F(LayerGapsTest, FindingOnALayerOfTracksRunsTheTrackPassAndTheCheck)
{
  // Track 2 starts 300 units right of the end of track 1, beyond the 200 at which free ends are
  // looked for.
  auto tracks = AddRectangle(Layer, cSide, cSide, 300, {2});
  TInterfaceList result;
  EXPECT_FALSE(FindLayerGapObjects(Board, Layer, true, false, 5000, result));
  // The layer holds no arcs, and no progress run for arcs is started.
  EXPECT_EQ(ProgressCaptions(), (std::vector<std::string>{"Fixing Tracks", "Checking "}));
  EXPECT_EQ(StatusBar_GetText(3), "Checking Track End Points");
  // The free end found at 200 is closed within 5000: nothing is left to select.
  EXPECT_EQ(result.Count(), 0);
  EXPECT_EQ(tracks[1]->X2, tracks[2]->X1);
  EXPECT_EQ(tracks[1]->Y2, tracks[2]->Y1);
}

TEST_F(LayerGapsTest, FixingClosesEveryGapBelowItsToleranceAndNoLarger)
{
  const struct
  {
    const char* Name;
    TCoord Gap;
    bool Open;
    // The rectangles of the rows cover the same area, so sharing a layer would let tracks of one
    // row close or disturb the gaps of another.
    int Mechanical; // one layer per row
  } cases[] = {{"3000 at every corner", 3000, false, 4},
               {"4999 at every corner", 4999, false, 5},
               {"6000 at every corner", 6000, true, 6}};
  for (const auto& row : cases)
  {
    SCOPED_TRACE(row.Name);
    const TV7_Layer layer = MechanicalLayerV7(row.Mechanical);
    auto tracks = AddRectangle(layer, cSide, cSide, row.Gap);
    // The function returns true when errors remain, so the result equals row.Open.
    EXPECT_EQ(CheckLayerForGapErrors(Board, layer, true, false), row.Open);
    for (int i = 0; i < 4; ++i)
    {
      const auto& next = tracks[(i + 1) % 4];
      const bool joined = tracks[i]->X2 == next->X1 && tracks[i]->Y2 == next->Y1;
      EXPECT_EQ(joined, !row.Open) << "corner after track " << i;
    }
  }
}

TEST_F(LayerGapsTest, CheckingSelectsTheGapObjectsAndReportsInABox)
{
  auto tracks = AddRectangle(Layer, cSide, cSide);
  // A closed outline shows no box even though the last argument asks for one.
  EXPECT_FALSE(CheckLayerForGapErrors(Board, Layer, false, true));
  EXPECT_TRUE(Dialogs->ShownTexts().empty());
  for (const auto& track : tracks)
    EXPECT_FALSE(track->Selected);

  // Moving the start of track 0 by 250 opens the corner it shares with track 3. Both get selected,
  // and the box counts two gap objects for the one gap.
  tracks[0]->SetState_X1(cBase + 250);
  EXPECT_TRUE(CheckLayerForGapErrors(Board, Layer, false, true));
  EXPECT_TRUE(tracks[0]->Selected);
  EXPECT_TRUE(tracks[3]->Selected);
  EXPECT_EQ(Dialogs->ShownTexts(),
            (std::vector<std::string>{"The Outline must be an enclosed shape using tracks and "
                                      "arcs.\n\rThere are 2 gap error objects in the Outline on "
                                      "Mechanical 1\n\rThere are 0 non intersecting arcs in the "
                                      "Outline on Mechanical 1"}));
  // A null board also gives false, so false alone does not prove that an outline was checked.
  EXPECT_FALSE(CheckLayerForGapErrors(nullptr, Layer, true, true));
}

TEST_F(LayerGapsTest, ShortTracksAndPredicates)
{
  // The track runs 100 along each axis, about 141 in length. It is short at 100 and not at 99, so
  // each axis is measured by itself, without sign, and the limit is inclusive.
  auto shortTrack = Board->addTrack(cBase, cBase, cBase + 100, cBase - 100, cWidth, Layer);
  EXPECT_TRUE(IsShortTrack(shortTrack, 100));
  EXPECT_FALSE(IsShortTrack(shortTrack, 99));
  EXPECT_FALSE(IsShortTrack(nullptr, 100));
  // A track is accepted as an argument and is simply no full circle.
  EXPECT_FALSE(IsFullCircleArc(shortTrack, true));
}

} // namespace
