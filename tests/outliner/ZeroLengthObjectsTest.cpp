// Tests of the zero-length search: tracks at the limit, the arc tests (chord, length of a nearly
// full arc, small arcs by their angles), layer 0, deleting against selecting with its box.
#include "tests/outliner/OutlineCheckFixture.h"

namespace
{

class ZeroLengthObjectsTest : public OutlineCheckTest
{
};

TEST_F(ZeroLengthObjectsTest, TracksAndArcsAgainstTheLimit)
{
  // The limit is inclusive: the 300 by 400 track is 500 long and counts, 501 does not. The
  // semicircle counts by its chord of 800, though its length is about 1257. The nearly full arc of
  // radius 100000 has a chord of about 175, yet its length keeps it out.
  const struct
  {
    const char* name;
    std::shared_ptr<TSimPrimitive> object;
    int limit;
    // The expected answer is not simply length against limit. The one-degree arc is about 140 long
    // and counts at limit 100, while a full circle of radius 10, about 63 round, does not count at
    // 200.
    bool zero;
  } cases[] = {
      {"track exactly the limit", Board->addTrack(cBase, cBase, cBase + 300, cBase + 400, 10), 500,
       true},
      {"track limit + 1", Board->addTrack(cBase, cBase, cBase + 501, cBase, 10), 500, false},
      {"full circle 0-360 of radius 10", Board->addArc(cBase, cBase, 10, 0, 360, 10), 200, false},
      {"full circle 0-360 of radius 5000", Board->addArc(cBase, cBase, 5000, 0, 360, 10), 200,
       false},
      {"10.4-11.4 degrees, radius 8000", Board->addArc(cBase, cBase, 8000, 10.4, 11.4, 10), 100,
       true},
      {"10-12 degrees, radius 20000", Board->addArc(cBase, cBase, 20000, 10, 12, 10), 100, false},
      {"semicircle of radius 400", Board->addArc(cBase, cBase, 400, 0, 180, 10), 1000, true},
      {"near-full arc of radius 100000", Board->addArc(cBase, cBase, 100000, 0.05, 359.95, 10), 200,
       false},
      {"near-full arc of radius 10", Board->addArc(cBase, cBase, 10, 0.05, 359.95, 10), 200, true},
      {"full circle 90-450 of radius 5000", Board->addArc(cBase, cBase, 5000, 90, 450, 10), 200,
       false},
      {"zero sweep", Board->addArc(cBase, cBase, 500000, 90, 90, 10), 200, true},
      {"pad", Board->addPad("1", cBase, cBase, 10, 10, 0), 200, false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsZeroLengthObject(P(c.object), c.limit), c.zero) << c.name;
}

TEST_F(ZeroLengthObjectsTest, LayerZeroSearchesEveryClassicLayer)
{
  auto top = Board->addTrack(cBase, cBase, cBase + 10, cBase, 10);
  auto mech = Board->addTrack(cBase, cBase, cBase + 10, cBase, 10, MechanicalLayerV7(3));
  // Far longer than the limit of 1000, so neither search below may list it.
  Board->addTrack(cBase, cBase, cBase + 100000, cBase, 10, MechanicalLayerV7(3));
  TInterfaceList all, mechOnly;
  FindZeroLengthObjects(Board, 0, 1000, all);
  FindZeroLengthObjects(Board, MechanicalLayerV7(3), 1000, mechOnly);
  EXPECT_EQ(all.Count(), 2);
  // The count is asserted before the index below, so an empty result ends the test instead of
  // reading past the list.
  ASSERT_EQ(mechOnly.Count(), 1);
  EXPECT_EQ(mechOnly[0], std::shared_ptr<IHostInterface>(mech));
  EXPECT_EQ(ProgressCaptions().front(), "Finding Zero Length Objects");
  (void)top;
}

TEST_F(ZeroLengthObjectsTest, SelectingShowsTheBoxAndDeletingRemoves)
{
  const TV7_Layer layer = MechanicalLayerV7(1);
  // With nothing to find, the selecting mode gives false and shows no box.
  EXPECT_FALSE(CheckLayerForZeroLengthObjects(Board, layer, false, 200));
  EXPECT_TRUE(Dialogs->ShownTexts().empty());

  auto stub = Board->addTrack(cBase, cBase, cBase + 100, cBase, 10, layer);
  auto keep = Board->addTrack(cBase, cBase, cBase + 100000, cBase, 10, layer);
  // The result is false here too, although the stub is found: in selecting mode the find shows
  // only in the selection and the box.
  EXPECT_FALSE(CheckLayerForZeroLengthObjects(Board, layer, false, 200));
  EXPECT_TRUE(stub->Selected);
  EXPECT_FALSE(keep->Selected);
  EXPECT_EQ(Dialogs->ShownTexts(),
            (std::vector<std::string>{"There are 1 zero length tracks or arcs on Mechanical 1\n\r"
                                      "Use Jump to Selection to locate them."}));
  // This call returns the count instead of a bool and shows no box, so the number of shown texts
  // stays at 1. The stub is still on the board for the deleting call below.
  EXPECT_EQ(ClearZeroLengthObjects(Board, layer, false, 200), 1);
  EXPECT_EQ(Dialogs->ShownTexts().size(), 1u);

  EXPECT_TRUE(CheckLayerForZeroLengthObjects(Board, layer, true, 200));
  // The test's own pointer keeps the removed track alive, so it can still be asked whether it is
  // on a board.
  EXPECT_FALSE(stub->IsOnBoard());
  EXPECT_TRUE(keep->IsOnBoard());
  EXPECT_EQ(ClearZeroLengthObjects(Board, layer, true, 200), 0);
  // A null board is accepted and gives the same results as a board with nothing to delete.
  EXPECT_EQ(ClearZeroLengthObjects(nullptr, layer, true, 200), 0);
  EXPECT_FALSE(CheckLayerForZeroLengthObjects(nullptr, layer, true, 200));
}

} // namespace
