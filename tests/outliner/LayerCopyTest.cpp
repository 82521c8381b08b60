// Tests of the layer copy onto the temporary board: what each action copies and how, selection
// mode, listed texts and their content, skipped region kinds, teardrops, and the narrowing of
// tracks as wide as their pad.
#include "outliner/LayerCopy.h"

#include "platform/host/sim/SimPcbRegions.h"
#include "tests/outliner/OutlineCheckFixture.h"

namespace
{

// Board is the source and Temp receives the copies, so a test can count what arrived without
// sorting out the originals. Texts are not looked for on Temp: the copy lists them in Texts for
// later placing.
class LayerCopyTest : public OutlineCheckTest
{
protected:
  const TV7_Layer Top = TopLayerV7();
  std::shared_ptr<TSimBoard> Temp = Sim.addBoard("TempOutline.PcbDoc");
  TInterfaceList Texts;

  // Top is passed as the second layer whatever aLayer is, so copies of multi-layer pads and vias
  // are looked up on Top as well.
  void Copy(TV7_Layer aLayer, TOutliningAction aAction, bool aPadsWithTracks = false)
  {
    CopyLayerObjectsToTempPcb(Board, Temp, aLayer, Top, aAction, aPadsWithTracks, false, Texts);
  }
  // Picks the copies of one interface type in the order they stand on Temp. The tests index into
  // the result, so they depend on the order in which the copy adds objects.
  template <class T>
  std::vector<std::shared_ptr<T>> Copies() const
  {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& object : Temp->Objects())
      if (auto item = std::dynamic_pointer_cast<T>(object))
        found.push_back(item);
    return found;
  }
  // Expects every item of the list to be a TListedText, as the result of the cast is used
  // directly.
  std::vector<std::string> ListedContents() const
  {
    std::vector<std::string> contents;
    for (const auto& item : Texts)
      contents.push_back(std::dynamic_pointer_cast<TListedText>(item)->Content);
    return contents;
  }
  // Corners run counter-clockwise from the lower left. Point 2 is therefore the upper right one, x
  // + size, which is what the tests read to tell squares of different sizes apart.
  static std::vector<TLocation> Square(TCoord x, TCoord y, TCoord size)
  {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
  }
};

TEST_F(LayerCopyTest, DefaultBranchCopiesEveryObjectOfTheLayer)
{
  auto net = Board->addNet("GND");
  auto track = Board->addTrack(cBase, cBase, cBase + 100000, cBase, 20000, Top);
  // The net is there to be lost: the copy must come out without one.
  track->SetNet(net);
  Board->addArc(cBase, cBase, 50000, 0, 90, 10000, Top);
  Board->addFill(cBase, cBase, cBase + 30000, cBase + 30000, Top);
  // This keepout track leaves no copy. The expected widths are 20000, 50000 and 40000, and a
  // copied keepout would add a second 20000.
  Board->addTrack(cBase, cBase, cBase, cBase + 100000, 20000, Top)->SetState_IsKeepout(true);
  Board->addTrack(cBase, cBase, cBase, cBase + 100000, 20000, MechanicalLayerV7(1));
  addRegion(*Board, Square(cBase, cBase, 400000), Top, eRegionKind_Copper);
  auto named = addRegion(*Board, Square(cBase, cBase, 200000), Top, eRegionKind_NamedRegion);
  auto hole = named->GetHoleContour(0);
  // Three points at x offsets 10000, 20000 and 30000 on one line. The hole encloses no area, but
  // its point count and the last x show whether the contour was carried over.
  hole->SetState_Count(3);
  for (int i = 0; i < 3; ++i)
    hole->SetState_PointX(i, cBase + 10000 * (i + 1)), hole->SetState_PointY(i, cBase + 5000);
  // None of these three kinds may arrive: just the copper region and the named region are expected
  // on Temp.
  for (auto kind : {eRegionKind_BoardCutout, eRegionKind_Cutout, eRegionKind_Cavity})
    addRegion(*Board, Square(cBase, cBase, 100000), Top, kind);
  // A teardrop is copied twice, at its own width of 50000 and again 10000 narrower, which gives
  // the 40000 expected last.
  auto teardrop = Board->addTrack(cBase, cBase + 300000, cBase + 50000, cBase + 300000, 50000, Top);
  teardrop->TearDrop = true;
  auto thinTeardrop = Board->addArc(cBase, cBase + 400000, 20000, 0, 90, 10000, Top);
  thinTeardrop->TearDrop = true;
  auto freeText = Board->addText("FREE", cBase, cBase, 50000, Top);
  auto component = Board->addComponent("R1", "RES", cBase, cBase);
  auto designatorText = std::make_shared<TSimText>();
  component->AddPCBObject(designatorText);
  // A special string: the list must hold what it stands for, here R1, while the text object itself
  // keeps the string.
  designatorText->SetState_Text(".designator");
  designatorText->SetState_V7Layer(Top);
  // Pads are not copied without pads with tracks.
  Board->addPad("1", cBase, cBase, 60000, 60000, 30000, Top);

  Copy(Top, olTOPPADS);
  EXPECT_EQ(ProgressCaptions(), (std::vector<std::string>{"Copying Objects", "Teardrop Objects"}));
  const auto tracks = Copies<IPCB_Track>();
  // Asserted rather than expected, because the lines after it index into the vector.
  ASSERT_EQ(tracks.size(), 3u);
  EXPECT_EQ(tracks[0]->GetState_Width(), 20000);
  EXPECT_EQ(tracks[1]->GetState_Width(), 50000);
  EXPECT_EQ(tracks[2]->GetState_Width(), 40000);
  for (const auto& copy : tracks)
  {
    EXPECT_FALSE(copy->GetNet());
    EXPECT_FALSE(copy->GetState_IsKeepout());
    EXPECT_FALSE(copy->GetState_InComponent());
    EXPECT_EQ(copy->GetState_V7Layer(), Top);
  }
  // The 1-mil teardrop arc is copied once, at its own width: no copy of width 0.
  const auto arcs = Copies<IPCB_Arc>();
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[1]->GetState_LineWidth(), 10000);
  EXPECT_EQ(Copies<IPCB_Fill>().size(), 1u);
  EXPECT_TRUE(Copies<IPCB_Pad>().empty());
  const auto regions = Copies<IPCB_Region>();
  ASSERT_EQ(regions.size(), 2u);
  for (const auto& region : regions)
    EXPECT_EQ(region->GetState_Kind(), eRegionKind_Copper);
  EXPECT_EQ(regions[0]->GetMainContour()->GetState_PointX(2), cBase + 400000);
  EXPECT_EQ(regions[0]->GetHoleCount(), 0);
  // The named region comes over as copper, holes and all.
  EXPECT_EQ(regions[1]->GetMainContour()->GetState_PointX(2), cBase + 200000);
  ASSERT_EQ(regions[1]->GetHoleCount(), 1);
  EXPECT_EQ(regions[1]->GetHoleContour(0)->GetState_Count(), 3);
  EXPECT_EQ(regions[1]->GetHoleContour(0)->GetState_PointX(2), cBase + 30000);

  EXPECT_EQ(ListedContents(), (std::vector<std::string>{"FREE", "R1"}));
  // The entry points to the text on the source board and not to a copy, so the run must leave that
  // text as it was.
  EXPECT_EQ(std::dynamic_pointer_cast<TListedText>(Texts[1])->Text,
            std::shared_ptr<IPCB_Text>(designatorText));
  EXPECT_EQ(designatorText->GetState_Text(), ".designator");
  EXPECT_EQ(GetComponentDesignatorOfText(designatorText), "R1");
  EXPECT_EQ(GetComponentDesignatorOfText(freeText), "");
}

TEST_F(LayerCopyTest, PadsAndViasBecomeSimplePads)
{
  auto oblong = Board->addPad("1", cBase, cBase, 60000, 40000, 20000);
  oblong->SetState_TopShape(eRectangular);
  // The rectangular pad keeps its 30 degrees on the copy, whereas the pad with equal sides below
  // is set to 45 and comes out at 0.
  oblong->SetState_Rotation(30);
  oblong->SetState_Plated(false);
  auto round = Board->addPad("2", cBase + 200000, cBase, 50000, 50000, 20000);
  round->SetState_Rotation(45);
  Board->addPad("3", cBase + 400000, cBase, 50000, 50000, 60000); // hole bigger than its copper
  Copy(Top, olPADS);
  auto pads = Copies<IPCB_Pad>();
  ASSERT_EQ(pads.size(), 2u);
  EXPECT_EQ(pads[0]->GetState_XStackSizeOnLayer(Top), 60000);
  EXPECT_EQ(pads[0]->GetState_YStackSizeOnLayer(Top), 40000);
  EXPECT_EQ(pads[0]->GetState_StackShapeOnLayer(Top), eRectangular);
  EXPECT_EQ(pads[0]->GetState_Rotation(), 30);
  EXPECT_FALSE(pads[0]->GetState_Plated());
  EXPECT_EQ(pads[0]->GetState_Name(), "1");
  EXPECT_EQ(pads[0]->GetState_HoleSize(), 20000);
  EXPECT_EQ(pads[0]->GetState_V7Layer(), Top);
  EXPECT_EQ(pads[1]->GetState_Rotation(), 0);
  EXPECT_EQ(ProgressCaptions().front(), "Copying Pads");

  // Empties Temp so that the pads counted after the second copy come from the vias alone. The
  // vector holds its own pointers, so removing from the board does not disturb the loop.
  for (const auto& pad : pads)
    Temp->RemovePCBObject(pad);
  Board->addVia(cBase, cBase + 300000, 50000, 20000);
  // Hole and diameter are both 50000, so nothing would remain as copper and no pad is made, as
  // with the pad above whose hole exceeds its size.
  Board->addVia(cBase, cBase + 600000, 50000, 50000); // no copper ring
  Copy(Top, olVIAS);
  pads = Copies<IPCB_Pad>();
  ASSERT_EQ(pads.size(), 1u);
  EXPECT_EQ(pads[0]->GetState_XStackSizeOnLayer(Top), 50000);
  EXPECT_EQ(pads[0]->GetState_YStackSizeOnLayer(Top), 50000);
  EXPECT_EQ(pads[0]->GetState_StackShapeOnLayer(Top), eRounded);
  EXPECT_TRUE(pads[0]->GetState_Plated());
  EXPECT_EQ(pads[0]->GetState_HoleSize(), 20000);
  EXPECT_EQ(pads[0]->GetState_Name(), "");
  // The log is not cleared between the two copies, so the captions of both runs appear one after
  // the other.
  EXPECT_EQ(ProgressCaptions(), (std::vector<std::string>{"Copying Pads", "Teardrop Objects",
                                                          "Copying Vias", "Teardrop Objects"}));
}

TEST_F(LayerCopyTest, SelectionMode)
{
  auto selected = Board->addTrack(cBase, cBase, cBase + 100000, cBase, 20000, Top);
  Board->addTrack(cBase, cBase + 100000, cBase + 100000, cBase + 100000, 20000, Top);
  selected->SetState_Selected(true);
  // One selected track on the layer is enough to leave the unselected one behind.
  Copy(Top, olTRACKS);
  auto tracks = Copies<IPCB_Track>();
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0]->GetState_Y1(), cBase);
  // Selection and copy are undone so that the pad case starts without a selected track.
  selected->SetState_Selected(false);
  Temp->RemovePCBObject(tracks[0]);

  // A selected multi-layer pad switches selection on for pads.
  auto pad = Board->addPad("1", cBase, cBase, 60000, 60000, 20000);
  Board->addPad("2", cBase + 200000, cBase, 60000, 60000, 20000);
  pad->SetState_Selected(true);
  Copy(Top, olPADS);
  auto pads = Copies<IPCB_Pad>();
  ASSERT_EQ(pads.size(), 1u);
  EXPECT_EQ(pads[0]->GetState_Name(), "1");
}

TEST_F(LayerCopyTest, OverlayTextsOnlyForTheTextAction)
{
  const TV7_Layer overlay = V6LayerToV7Layer(eV6_TopOverlay);
  Board->addText("LOGO", cBase, cBase, 50000, overlay);
  Board->addTrack(cBase, cBase, cBase + 100000, cBase, 20000, overlay);
  Copy(overlay, olTOPOVERLAY);
  EXPECT_TRUE(Texts.IsEmpty());
  EXPECT_EQ(Copies<IPCB_Track>().size(), 1u);
  // Nothing was removed from Temp since the overlay copy, so a track count that is still 1 shows
  // that the text action copied no track.
  Copy(overlay, olOVERLAYTEXT);
  EXPECT_EQ(ListedContents(), (std::vector<std::string>{"LOGO"}));
  EXPECT_EQ(Copies<IPCB_Track>().size(), 1u);
}

TEST_F(LayerCopyTest, PadsWithTracksNarrowTracksOfPadWidth)
{
  // The pad is 200000 wide and 600000 long, and the track of the same 200000 runs along its long
  // side from the centre. The track comes out 1000 narrower, at 199000.
  Board->addPad("1", cBase, cBase, 200000, 600000, 20000);
  Board->addTrack(cBase, cBase, cBase, cBase + 1000000, 200000, Top);
  Copy(Top, olTRACKS, true);
  EXPECT_EQ(
      ProgressCaptions(),
      (std::vector<std::string>{"Copying Objects", "Copying Multilayer Pads and Vias",
                                "Finding Pads With Tracks of Equal Width", "Teardrop Objects"}));
  ASSERT_EQ(Copies<IPCB_Track>().size(), 1u);
  EXPECT_EQ(Copies<IPCB_Track>()[0]->GetState_Width(), 199000);
  EXPECT_EQ(Copies<IPCB_Pad>().size(), 1u);
}

TEST_F(LayerCopyTest, NarrowingTable)
{
  // The pad measures 200000 by 600000 in each row. Narrowing needs a track parallel to the long
  // side once the pad is turned: at 90 or 270 degrees that side is horizontal. A diagonal track, a
  // pad at 45 and a track across the long side keep 200000.
  const struct
  {
    const char* name;
    double rotation;
    TCoord x2, y2; // the track's far end, from the pad's centre
    TCoord width;
  } cases[] = {
      {"vertical track along a pad at 0", 0, 0, 1000000, 199000},
      {"horizontal track along a pad at 90", 90, 1000000, 0, 199000},
      {"horizontal track along a pad at 270", 270, -1000000, 0, 199000},
      {"diagonal track", 0, 1000000, 1000000, 200000},
      {"pad at 45", 45, 0, 1000000, 200000},
      {"track across the pad's long axis", 0, 1000000, 0, 200000},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto pad = Temp->addPad("1", cBase, cBase, 200000, 600000, 0, Top);
    pad->SetState_Rotation(c.rotation);
    auto track = Temp->addTrack(cBase, cBase, cBase + c.x2, cBase + c.y2, 200000, Top);
    NarrowTracksOfPadWidth(Temp, Top, cPadWidthTrackNarrowingInHostUnits);
    EXPECT_EQ(track->GetState_Width(), c.width);
    // Pad and track leave the board after each row, or the next row's track would start on the pad
    // of an earlier one.
    Temp->RemovePCBObject(pad);
    Temp->RemovePCBObject(track);
  }
}

} // namespace
