// Tests of the duplicate search: the comparers of every kind, who survives in a group, the result
// list as a reference filter, the captions, the component-kind filter and the selection routine.
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/outliner/OutlineCheckFixture.h"

namespace
{

// Covers the duplicate search on a simulated board, from the comparison of two objects up to the
// search of a layer or of a given candidate list. Result is both output and input: objects already
// in it no longer serve as a reference, and new finds are added behind them. Comparisons go by
// object identity, so the tests fix which object of a group survives as well as how many are
// found. The last two tests cover the component kinds and the selection of a list.
class DuplicatePrimitivesTest : public OutlineCheckTest
{
protected:
  TInterfaceList Result;
  std::vector<std::shared_ptr<IHostInterface>> Items() const
  {
    return {Result.begin(), Result.end()};
  }
};

TEST_F(DuplicatePrimitivesTest, OfThreeIdenticalTracksTheLaterTwoAreFound)
{
  auto a = Board->addTrack(cBase, cBase, cBase + 1000000, cBase, cWidth);
  auto b = Board->addTrack(cBase, cBase, cBase + 1000000, cBase, cWidth);
  // The start is 500 off in X and the end 900 off in Y, each within the tolerance of 1000. The
  // first track is the reference, so this one and b are the finds.
  auto c = Board->addTrack(cBase + 500, cBase, cBase + 1000000, cBase + 900, cWidth);
  FindDuplicatePrimitives(Board, eTrackObject, TopLayerV7(), Result, 1000, 0.0, false);
  EXPECT_EQ(Items(), (std::vector<std::shared_ptr<IHostInterface>>{b, c}));
  EXPECT_EQ(ProgressCaptions(),
            (std::vector<std::string>{"Finding duplicate Tracks on Top Layer"}));
}

TEST_F(DuplicatePrimitivesTest, AReversedTrackIsNoDuplicate)
{
  Board->addTrack(cBase, cBase, cBase + 1000, cBase, cWidth);
  Board->addTrack(cBase + 1000, cBase, cBase, cBase, cWidth);
  // Start is compared with start and end with end, which here are 1000 apart. The tolerance has to
  // stay well below the track length, or the reversed track would pass as a match.
  FindDuplicatePrimitives(Board, eTrackObject, TopLayerV7(), Result, 10, 0.0, false);
  EXPECT_TRUE(Result.IsEmpty());
}

TEST_F(DuplicatePrimitivesTest, ArcsCompareAnglesWithinTwoDegreesWithoutWrap)
{
  // A difference of exactly 2 degrees already fails. The last case is only 1 degree apart on the
  // circle, but the plain difference of 359 decides.
  const struct
  {
    const char* name;
    double start1, end1, start2, end2;
    bool duplicate;
  } cases[] = {{"1.9 and 1 degree apart", 10, 90, 11.9, 91, true},
               {"start angles 2 apart", 10, 90, 12, 90, false},
               {"359.5 against 0.5", 359.5, 90, 0.5, 90, false}};
  for (const auto& c : cases)
  {
    auto a = Board->addArc(cBase, cBase, 500000, c.start1, c.end1, cWidth);
    auto b = Board->addArc(cBase, cBase, 500000, c.start2, c.end2, cWidth);
    // The angle tolerance argument plays no part for arcs.
    EXPECT_EQ(PrimitivesAreDuplicates(a, b, 1000, 0.0), c.duplicate) << c.name;
    EXPECT_EQ(PrimitivesAreDuplicates(a, b, 1000, 90.0), c.duplicate) << c.name;
  }
}

TEST_F(DuplicatePrimitivesTest, OtherKindsCompareTheirOwnProperties)
{
  auto pad1 = Board->addPad("1", cBase, cBase, 600000, 600000, 300000);
  // Name, size and hole all differ. The 900 unit shift is within tolerance, so position alone
  // makes these pads duplicates.
  auto pad2 = Board->addPad("2", cBase + 900, cBase, 200000, 100000, 0);
  EXPECT_TRUE(PrimitivesAreDuplicates(pad1, pad2, 1000, 0));
  // The string must match in case, so "R1" and "r1" differ, while the height of 900000 against
  // 600000 plays no part.
  auto text1 = Board->addText("R1", cBase, cBase, 600000);
  auto text2 = Board->addText("r1", cBase, cBase, 600000);
  auto text3 = Board->addText("R1", cBase + 100, cBase, 900000);
  EXPECT_FALSE(PrimitivesAreDuplicates(text1, text2, 1000, 0));
  EXPECT_TRUE(PrimitivesAreDuplicates(text1, text3, 1000, 0));
  auto via1 = Board->addVia(cBase, cBase, 500000, 280000);
  // One unit beyond the tolerance of 1000.
  auto via2 = Board->addVia(cBase, cBase + 1001, 500000, 280000);
  EXPECT_FALSE(PrimitivesAreDuplicates(via1, via2, 1000, 0));
  auto fill1 = Board->addFill(cBase, cBase, cBase + 5000, cBase + 5000);
  auto fill2 = Board->addFill(cBase, cBase, cBase + 5000, cBase + 5000);
  // For fills the angle tolerance does count: 1.5 degrees fails against 1.0 and passes against
  // 2.0.
  fill2->SetState_Rotation(1.5);
  EXPECT_FALSE(PrimitivesAreDuplicates(fill1, fill2, 1000, 1.0));
  EXPECT_TRUE(PrimitivesAreDuplicates(fill1, fill2, 1000, 2.0));
  const std::vector<TLocation> square{
      {cBase, cBase}, {cBase + 9000, cBase}, {cBase + 9000, cBase + 9000}};
  auto region1 = addRegion(*Board, square);
  // Two corners are each shifted by 500 on one axis, within tolerance. The next region starts like
  // the first but has two corners instead of three, which rules it out.
  auto region2 = addRegion(
      *Board, {{cBase + 500, cBase}, {cBase + 9000, cBase - 500}, {cBase + 9000, cBase + 9000}});
  auto region3 = addRegion(*Board, {{cBase, cBase}, {cBase + 9000, cBase}});
  EXPECT_TRUE(PrimitivesAreDuplicates(region1, region2, 1000, 0));
  EXPECT_FALSE(PrimitivesAreDuplicates(region1, region3, 1000, 0));
  // Components and other kinds have no comparer.
  auto component = Board->addComponent("U1", "SOIC8", cBase, cBase);
  // Even an object compared with itself is no duplicate when its kind has no comparer.
  EXPECT_FALSE(PrimitivesAreDuplicates(component, component, 1000, 0));
}

TEST_F(DuplicatePrimitivesTest, CollectedObjectsAreNoReferenceAndPartnersComeFromTheAreaSearch)
{
  auto a = Board->addTrack(cBase, cBase, cBase + 100000, cBase, cWidth);
  auto b = Board->addTrack(cBase, cBase, cBase + 100000, cBase, cWidth);
  // A component's track is no candidate among free objects, yet it is found as a partner.
  auto component = Board->addComponent("U1", "SOIC8", cBase, cBase);
  auto child = std::make_shared<TSimTrack>();
  child->X1 = cBase, child->Y1 = cBase, child->X2 = cBase + 100000, child->Y2 = cBase,
  child->Width = cWidth;
  component->AddPCBObject(child);
  Result.Add(a); // collected earlier: no reference any more
  // The first track is passed over as a reference because it is already in Result, so b takes that
  // role. The area search around b then finds a, which is not added twice, and the component's
  // track, which is new. As the reference, b itself stays out.
  FindDuplicatePrimitives(Board, eTrackObject, TopLayerV7(), Result, 1000, 0.0, true);
  EXPECT_EQ(Items(), (std::vector<std::shared_ptr<IHostInterface>>{a, child}));
  (void)b;
}

TEST_F(DuplicatePrimitivesTest,
       TheDialogSearchTakesEachCandidatesOwnLayerAndAnEmptyListStillReports)
{
  const TV7_Layer bottom = BottomLayerV7();
  auto a = Board->addTrack(cBase, cBase, cBase + 1000, cBase, cWidth, bottom);
  auto b = Board->addTrack(cBase, cBase, cBase + 1000, cBase, cWidth, bottom);
  Board->addTrack(cBase, cBase, cBase + 1000, cBase, cWidth); // top layer: not a partner
  TInterfaceList candidates;
  // An empty entry in the candidate list has to be passed over without ending the search.
  candidates.Add(nullptr);
  candidates.Add(a);
  // Layer 0 reads as "All Layers" in the caption, while partners are sought on the candidate's own
  // layer. That finds b, which is not in the candidate list, and leaves out the track on the top
  // layer.
  FindDuplicateObjectsOnLayer(Board, 0, candidates, 1000, 1.0, Result);
  EXPECT_EQ(Items(), (std::vector<std::shared_ptr<IHostInterface>>{b}));
  FindDuplicateObjectsOnLayer(Board, bottom, TInterfaceList(), 1000, 1.0, Result);
  FindDuplicateObjectsOnLayer(nullptr, bottom, candidates, 1000, 1.0, Result);
  EXPECT_EQ(ProgressCaptions(), (std::vector<std::string>{"Finding duplicates on All Layers",
                                                          "Finding duplicates on Bottom Layer"}));
  // Three calls but two progress runs: an empty list still starts and ends one, a missing board
  // does not.
  EXPECT_EQ(Sim.Log().Count("progress-end"), 2);
}

TEST_F(DuplicatePrimitivesTest, ComponentKindsThatNeedAnOutline)
{
  auto component = Board->addComponent("U1", "SOIC8", cBase, cBase);
  const std::pair<TComponentKind, bool> kinds[] = {
      {eComponentKind_Standard, true},      {eComponentKind_Mechanical, true},
      {eComponentKind_Graphical, false},    {eComponentKind_NetTie_BOM, false},
      {eComponentKind_NetTie_NoBOM, false}, {eComponentKind_Standard_NoBOM, false}};
  for (const auto& [kind, needed] : kinds)
  {
    // One component is switched through the kinds, so nothing but the kind can change the answer.
    component->SetState_ComponentKind(kind);
    EXPECT_EQ(ComponentNeedsOutlineCheck(component), needed) << kind;
  }
}

TEST_F(DuplicatePrimitivesTest, SelectingAListRunsItsOwnProgress)
{
  SelectPrimitivesInList(TInterfaceList());
  // An empty list returns before any progress is started.
  EXPECT_TRUE(ProgressCaptions().empty());
  auto a = Board->addTrack(cBase, cBase, cBase + 1000, cBase, cWidth);
  TInterfaceList list;
  list.Add(nullptr);
  list.Add(a);
  SelectPrimitivesInList(list);
  EXPECT_TRUE(a->Selected);
  EXPECT_EQ(ProgressCaptions(), (std::vector<std::string>{"Seleting Objects"}));
  // The total is the length of the list, so the empty entry is counted although there is nothing
  // to select for it.
  EXPECT_EQ(Sim.Log().OfKind("progress-start").front().Fields[1], "2");
}

} // namespace
