// Tests of the layer check that repairs the board's outline layer: the layer 0 rule, empty layers,
// the report entries with their zoom, repairing against checking only (a check leaves the board
// untouched), near-full arcs, the duplicate clean-up and the board-outline check.
#include "tests/outliner/OutlineCheckFixture.h"

namespace
{

// Each test draws on the inherited Board, runs the check once or twice through Check, and compares
// the panel entries, the selection and the geometry it leaves. Lengths are in host units, 10000 to
// the mil.
class LayerChecksTest : public OutlineCheckTest
{
protected:
  const TV7_Layer Mech1 = MechanicalLayerV7(1);
  static constexpr TCoord cSide = 20000000; // 2000 mil
  TStringList Status;
  TMessagePanelList Messages{200000};

  bool Check(TV7_Layer aLayer, bool aFix)
  {
    return CheckBoardLayerForErrors(Board, aLayer, aFix, Status, Messages);
  }
  // Flattens each panel entry to "class | text | image index", so that one vector comparison
  // covers the wording, the order and the number of entries together.
  std::vector<std::string> Entries() const
  {
    std::vector<std::string> entries;
    for (int i = 0; i < Messages.Count(); ++i)
    {
      const auto entry = Messages.GetObject(i);
      entries.push_back(entry->MessageClass() + " | " + entry->MessageText() + " | " +
                        std::to_string(entry->ImageIndex()));
    }
    return entries;
  }
  /// Every property of every object on the board, to see that a check changed none.
  std::string Snapshot() const
  {
    // Records the end points of tracks and the centre, radius and angles of arcs. Width, layer and
    // selection are not in the text, so a check may select gap objects and still leave the
    // snapshot equal.
    std::string text;
    for (const auto& object : Board->Objects())
    {
      if (auto track = std::dynamic_pointer_cast<TSimTrack>(object))
        text += "T " + std::to_string(track->X1) + " " + std::to_string(track->Y1) + " " +
                std::to_string(track->X2) + " " + std::to_string(track->Y2) + "\n";
      if (auto arc = std::dynamic_pointer_cast<TSimArc>(object))
        text += "A " + std::to_string(arc->CenterX) + " " + std::to_string(arc->CenterY) + " " +
                std::to_string(arc->Radius) + " " + std::to_string(arc->StartAngle) + " " +
                std::to_string(arc->EndAngle) + "\n";
    }
    return text;
  }
  // The arc leaves 0.1 degree open, which at radius 100000 is about 175 units between its ends.
  // That is more than the 20 units at which gaps are listed, so it passes only where it is
  // recognised as a full circle. It sits in the middle of a cSide rectangle, far from the tracks.
  std::shared_ptr<TSimArc> AddNearFullArc(TV7_Layer aLayer)
  {
    return Board->addArc(cBase + cSide / 2, cBase + cSide / 2, 100000, 0.05, 359.95, cWidth,
                         aLayer);
  }
};

TEST_F(LayerChecksTest, LayerZeroChecksMechanicalLayer1)
{
  AddRectangle(Mech1, cSide, cSide);
  // Layer 0 stands for Mechanical 1 here: the rectangle lies on that layer, and the status line
  // names it.
  EXPECT_TRUE(Check(0, false));
  EXPECT_EQ(Status.Text(), "Checking Layer : Mechanical 1\r\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Check Outline | No Gap Errors | 3"}));
}

TEST_F(LayerChecksTest, ALayerWithOnlyComponentPrimitivesCountsAsEmpty)
{
  auto component = Board->addComponent("U1", "SOIC8", cBase, cBase);
  auto child = std::make_shared<TSimTrack>();
  child->Layer = Mech1;
  component->AddPCBObject(child);
  EXPECT_FALSE(LayerHasObjects(Board, Mech1));
  // An empty layer fails even when a repair is asked for, yet its entry carries image 3, the same
  // as the success entry, and not the 4 of an error.
  EXPECT_FALSE(Check(Mech1, true));
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"Check Outline | No Objects on Layer : Mechanical 1 | 3"}));
  // A free pad is enough to make the layer count as occupied, where the component's track was not.
  Board->addPad("1", cBase, cBase, 1000, 1000, 0, Mech1);
  EXPECT_TRUE(LayerHasObjects(Board, Mech1));
}

TEST_F(LayerChecksTest, CheckingOnlyReportsGapsAndLeavesTheBoardAsItWas)
{
  // The start of track 1 lies 30 units right of the corner where track 0 ends, just beyond the
  // listing limit of 20. One open corner involves two tracks, hence two error entries below.
  auto tracks = AddRectangle(Mech1, cSide, cSide, 30, {1});
  auto nearFull = AddNearFullArc(Mech1);
  const std::string before = Snapshot();
  // The flag is cleared after the drawing, so that what it says at the end concerns the check
  // alone.
  ClearModified();
  const auto eventsBefore = Sim.Log().Count("board-message");

  EXPECT_FALSE(Check(Mech1, false));
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{
                "Error | Gap Error (Double Click on this line to zoom to this object) | 4",
                "Error | Gap Error (Double Click on this line to zoom to this object) | 4"}));
  EXPECT_EQ(Messages.GetObject(0)->Process(), "PCB:Zoom");
  EXPECT_EQ(Messages.GetObject(0)->Document(), "Check.PcbDoc");
  EXPECT_TRUE(tracks[0]->Selected);
  EXPECT_TRUE(tracks[1]->Selected);
  EXPECT_FALSE(tracks[2]->Selected);
  EXPECT_FALSE(nearFull->Selected);

  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(DocumentModified());
  EXPECT_EQ(Sim.Log().Count("board-message"), eventsBefore);
}

TEST_F(LayerChecksTest, RepairingClosesGapsUpTo5000)
{
  auto tracks = AddRectangle(Mech1, cSide, cSide, 3000);
  EXPECT_TRUE(Check(Mech1, true));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Check Outline | No Gap Errors | 3"}));
  // The modulo closes the ring: for i = 3 the end of the last track is compared with the start of
  // track 0. Comparing X is enough because AddRectangle shifts the starts in X.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(tracks[i]->X2, tracks[(i + 1) % 4]->X1) << i;
}

TEST_F(LayerChecksTest, GapsBeyond5000StayOpenAndEachObjectIsReported)
{
  auto tracks = AddRectangle(Mech1, cSide, cSide, 6000);
  EXPECT_FALSE(Check(Mech1, true));
  // Each track touches two open corners but is reported once, so there are four entries and not
  // eight.
  EXPECT_EQ(Messages.Count(), 4);
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_EQ(Messages.GetObject(i)->MessageClass(), "Error");
    EXPECT_TRUE(tracks[i]->Selected) << i;
    // (i + 3) % 4 is the preceding track, for i = 0 track 3. The distance is still exactly 6000,
    // so the failed repair moved neither end.
    EXPECT_EQ(tracks[i]->X1 - tracks[(i + 3) % 4]->X2, 6000) << i;
  }
}

TEST_F(LayerChecksTest, ANearFullArcSurvivesTheRepairAsAFullCircle)
{
  AddRectangle(Mech1, cSide, cSide);
  auto nearFull = AddNearFullArc(Mech1);
  // Counts the messages sent so far, so that the comparison at the end sees just those of the
  // repair.
  const size_t before = MessageIds().size();
  EXPECT_TRUE(Check(Mech1, true));
  // Once snapped to 0 and 360 the arc's two ends coincide, as they do on a zero-length object. The
  // clean-up in the same run must still keep it.
  ASSERT_TRUE(nearFull->IsOnBoard());
  EXPECT_EQ(nearFull->StartAngle, 0);
  EXPECT_EQ(nearFull->EndAngle, 360);
  const auto ids = MessageIds();
  EXPECT_EQ(std::vector<std::string>(ids.begin() + static_cast<long>(before), ids.end()),
            (std::vector<std::string>{"1", "3"}));
}

TEST_F(LayerChecksTest, RepairingDeletesZeroLengthAndDuplicateTracksAndArcs)
{
  auto tracks = AddRectangle(Mech1, cSide, cSide);
  // The stub is 150 units long, not exactly zero, and still goes as zero-length.
  auto stub = Board->addTrack(cBase, cBase, cBase + 150, cBase, cWidth, Mech1);
  // Each end lies 500 units from the matching end of the bottom track, so duplicates are matched
  // with a tolerance and not by equal coordinates.
  auto copy = Board->addTrack(cBase + 500, cBase, cBase + cSide, cBase + 500, cWidth, Mech1);
  auto circle = Board->addArc(cBase + 5000000, cBase + 5000000, 300000, 0, 360, cWidth, Mech1);
  // The centre is 1500 units off and the sweep runs from 1 to 359, yet it counts as a copy of the
  // full circle. The object that was added first stays.
  auto circleCopy = Board->addArc(cBase + 5001500, cBase + 5000000, 300000, 1, 359, cWidth, Mech1);
  EXPECT_TRUE(Check(Mech1, true));
  EXPECT_FALSE(stub->IsOnBoard());
  EXPECT_FALSE(copy->IsOnBoard());
  EXPECT_FALSE(circleCopy->IsOnBoard());
  EXPECT_TRUE(circle->IsOnBoard());
  EXPECT_TRUE(tracks[0]->IsOnBoard());

  TStringList report;
  Board->addTrack(cBase, cBase, cBase + cSide, cBase, cWidth, Mech1);
  DeleteDuplicateTracksAndArcs(Board, Mech1, report);
  EXPECT_EQ(report.Text(), "Deleted 1 duplicate Tracks\r\n");
  // A null board is accepted and adds no line, so the count stays at the one from the call before.
  DeleteDuplicateTracksAndArcs(nullptr, Mech1, report);
  EXPECT_EQ(report.Count(), 1);
}

TEST_F(LayerChecksTest, RepairingNeverDeletesAFootprintsLineLyingOnTheOutline)
{
  // The free outline track is met first; the component's copy of it is a line of its footprint.
  auto tracks = AddRectangle(Mech1, cSide, cSide);
  auto component = Board->addComponent("J1", "EDGE", cBase, cBase);
  auto owned = Board->addTrack(cBase, cBase, cBase + cSide, cBase, cWidth, Mech1);
  component->AddPCBObject(owned);
  // Full circles: no gap of their own.
  auto ownedArc = Board->addArc(cBase + 5000000, cBase + 5000000, 300000, 0, 360, cWidth, Mech1);
  // Here the component's arc comes first and the free one second, the reverse of the tracks above,
  // so both orders are covered.
  auto freeArc = Board->addArc(cBase + 5000000, cBase + 5000000, 300000, 0, 360, cWidth, Mech1);
  component->AddPCBObject(ownedArc);
  EXPECT_TRUE(Check(Mech1, true));
  EXPECT_TRUE(owned->IsOnBoard());
  EXPECT_TRUE(owned->GetState_InComponent());
  EXPECT_TRUE(ownedArc->IsOnBoard());
  // Each free copy of a footprint line goes, whichever of the two was met first.
  EXPECT_FALSE(tracks[0]->IsOnBoard());
  EXPECT_FALSE(freeArc->IsOnBoard());
}

TEST_F(LayerChecksTest, TheBoardOutlineCheckRepairsTheOutlineLayerWhateverItIsAsked)
{
  auto tracks = AddRectangle(Mech1, cSide, cSide, 3000);
  // This call has no fix argument. That the 3000-unit gaps are closed afterwards shows that it
  // repairs on its own.
  EXPECT_TRUE(CheckBoardOutlineLayerForErrors(Board, Mech1, Status, Messages));
  EXPECT_EQ(tracks[0]->X2, tracks[1]->X1);
  // Without an outline layer the board shape decides and the result is false.
  EXPECT_FALSE(CheckBoardOutlineLayerForErrors(Board, 0, Status, Messages));
}

} // namespace
