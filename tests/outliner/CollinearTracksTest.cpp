// Tests of the collinear-track clean-ups (containment, shared ends, redundant tracks in both
// visiting orders, merges that span both tracks) and of the orphan-track search.
#include "outliner/CollinearTracks.h"

#include "tests/outliner/OutlineCheckFixture.h"

namespace
{

// Draws tracks at offsets from a common base point, all with one width on one layer, so that only
// their position decides what a clean-up does. The tests keep the returned pointers, which lets
// them ask a track whether it is still on the board after a clean-up has removed it.
class CollinearTracksTest : public OutlineCheckTest
{
protected:
  const TV7_Layer Layer = MechanicalLayerV7(1);
  std::shared_ptr<TSimTrack> Track(TCoord x1, TCoord y1, TCoord x2, TCoord y2)
  {
    return Board->addTrack(cBase + x1, cBase + y1, cBase + x2, cBase + y2, cWidth, Layer);
  }
  /// The track's ends relative to the base point.
  static std::vector<TCoord> Ends(const std::shared_ptr<TSimTrack>& t)
  {
    // Start before end, so comparing the result also checks the track's direction.
    return {t->GetState_X1() - cBase, t->GetState_Y1() - cBase, t->GetState_X2() - cBase,
            t->GetState_Y2() - cBase};
  }
  // Empties the board between cases that reuse the same coordinates; a track left behind would
  // take part in the next clean-up.
  void Clear()
  {
    for (const auto& object : Board->Objects())
      Board->RemovePCBObject(std::dynamic_pointer_cast<IPCB_Primitive>(object));
  }
};

TEST_F(CollinearTracksTest, ContainmentAndSharedEnds)
{
  auto p = Track(0, 0, 4000, 0);
  // Runs backwards over the same span as qForward: containment must not depend on direction,
  // whereas the end that is touched does.
  auto q = Track(10000, 0, 0, 0);
  auto qForward = Track(0, 0, 10000, 0);
  EXPECT_TRUE(TrackLiesWithinTrack(p, q, cCollinearToleranceInHostUnits));
  EXPECT_TRUE(TrackLiesWithinTrack(p, qForward, cCollinearToleranceInHostUnits));
  EXPECT_FALSE(TrackLiesWithinTrack(q, p, cCollinearToleranceInHostUnits));
  EXPECT_DOUBLE_EQ(GetTrackLength(Track(0, 0, 3000, 4000)), 5000);

  bool atStart = false;
  // p starts at (0, 0), which is the end of q but the start of qForward, so the flag changes
  // between the two calls.
  EXPECT_TRUE(TrackStartTouchesTrack(p, q, atStart));
  EXPECT_FALSE(atStart);
  EXPECT_TRUE(TrackStartTouchesTrack(p, qForward, atStart));
  EXPECT_TRUE(atStart);
  // p ends at 4000, inside q but at neither of its ends, and that does not count as touching.
  EXPECT_FALSE(TrackEndTouchesTrack(p, q, atStart));

  // Ends 1 unit apart in X and in Y meet; 2 apart they do not.
  int code = -1;
  auto a = Track(0, 100000, 10000, 100000);
  EXPECT_TRUE(GetCollinearJoin(a, Track(10001, 100001, 20000, 100001), code));
  // Code 2 means the first track's end meets the other's start; code 3 below means it meets the
  // other's end.
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(GetCollinearJoin(a, Track(20000, 100000, 10001, 100000), code));
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(GetCollinearJoin(a, Track(10002, 100000, 20000, 100000), code));
  // The ends coincide exactly, but the second track climbs at 45 degrees, so there is no collinear
  // join.
  EXPECT_FALSE(GetCollinearJoin(a, Track(10000, 100000, 20000, 110000), code));
}

TEST_F(CollinearTracksTest, RedundantTracksWhateverTheVisitingOrder)
{
  // Only the order in which the tracks are put on the board changes; the shorter one must go
  // either way.
  for (const bool longFirst : {true, false})
  {
    SCOPED_TRACE(longFirst ? "long first" : "short first");
    std::shared_ptr<TSimTrack> longer, shorter;
    if (longFirst)
      longer = Track(0, 0, 10000, 0), shorter = Track(0, 0, 4000, 0);
    else
      shorter = Track(0, 0, 4000, 0), longer = Track(0, 0, 10000, 0);
    std::shared_ptr<IPCB_Track> redundant;
    EXPECT_TRUE(IsRedundantCollinearTrack(shorter, longer, redundant));
    EXPECT_EQ(redundant, std::shared_ptr<IPCB_Track>(shorter));
    DeleteRedundantCollinearTracks(Board, Layer);
    EXPECT_TRUE(longer->IsOnBoard());
    EXPECT_FALSE(shorter->IsOnBoard());
    // The survivor is not stretched or turned, as the shorter track lay wholly within it.
    EXPECT_EQ(Ends(longer), (std::vector<TCoord>{0, 0, 10000, 0}));
    Clear();
  }
  // Equal lengths, one reversed: neither is redundant.
  auto a = Track(0, 0, 10000, 0), b = Track(10000, 0, 0, 0);
  std::shared_ptr<IPCB_Track> redundant;
  // With equal lengths there is no shorter track to pick, so both stay. Merging treats the same
  // pair differently and removes the second one.
  EXPECT_FALSE(IsRedundantCollinearTrack(a, b, redundant));
  DeleteRedundantCollinearTracks(Board, Layer);
  EXPECT_TRUE(a->IsOnBoard());
  EXPECT_TRUE(b->IsOnBoard());
  EXPECT_EQ(ProgressCaptions().back(), "Gradient Check");
}

TEST_F(CollinearTracksTest, MergesSpanBothTracks)
{
  // In each case the track drawn first survives and takes on the joint span, in its own direction.
  // For the reversed one, 10000 to 0 joined with 10000 to 20000 gives 20000 to 0. The vertical
  // case covers tracks whose slope is not a finite number.
  const struct
  {
    const char* name;
    std::vector<TCoord> first, second, merged;
  } cases[] = {
      {"end to start", {0, 0, 10000, 0}, {10000, 0, 20000, 0}, {0, 0, 20000, 0}},
      {"long over short", {0, 0, 10000, 0}, {0, 0, 4000, 0}, {0, 0, 10000, 0}},
      {"short over long", {0, 0, 4000, 0}, {0, 0, 10000, 0}, {0, 0, 10000, 0}},
      {"coincident, one reversed", {0, 0, 10000, 0}, {10000, 0, 0, 0}, {0, 0, 10000, 0}},
      {"reversed T keeps its direction", {10000, 0, 0, 0}, {10000, 0, 20000, 0}, {20000, 0, 0, 0}},
      {"vertical", {0, 0, 0, 10000}, {0, 10000, 0, 30000}, {0, 0, 0, 30000}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto t = Track(c.first[0], c.first[1], c.first[2], c.first[3]);
    auto other = Track(c.second[0], c.second[1], c.second[2], c.second[3]);
    MergeCollinearTracks(Board, Layer);
    EXPECT_TRUE(t->IsOnBoard());
    EXPECT_FALSE(other->IsOnBoard());
    EXPECT_EQ(Ends(t), c.merged);
    Clear();
  }
  // A chain of three merges into the first; a track of another slope stays.
  auto a = Track(0, 0, 10000, 0), b = Track(10000, 0, 20000, 0);
  // Starts exactly where a and b meet, so only its direction keeps it out of the merge.
  auto bend = Track(10000, 0, 10000, 10000);
  MergeCollinearTracks(Board, Layer);
  EXPECT_EQ(Ends(a), (std::vector<TCoord>{0, 0, 20000, 0}));
  EXPECT_FALSE(b->IsOnBoard());
  EXPECT_TRUE(bend->IsOnBoard());
}

TEST_F(CollinearTracksTest, OrphanTracks)
{
  auto orphan = Track(0, 0, 10000, 0);
  auto touching = Track(0, 100000, 10000, 100000);
  // Centred 10000 above the end of the second track, so its start at 270 degrees falls on that
  // end. This contact with an arc is all that keeps the track from being an orphan.
  Board->addArc(cBase + 10000, cBase + 110000, 10000, 270, 360, cWidth, Layer);
  // Counted before the search, to show that finding orphans sends the board no messages.
  const auto before = Sim.Log().OfKind("board-message").size();
  TInterfaceList result;
  FindOrphanTracks(Board, Layer, result);
  // Stops the test if the count is wrong, since result[0] is read next.
  ASSERT_EQ(result.Count(), 1);
  EXPECT_EQ(result[0], std::shared_ptr<IHostInterface>(orphan));
  EXPECT_EQ(Sim.Log().OfKind("board-message").size(), before);
  EXPECT_EQ(Ends(touching), (std::vector<TCoord>{0, 100000, 10000, 100000}));
  EXPECT_EQ(ProgressCaptions().back(), "Finding Orphan Objects");
}

} // namespace
