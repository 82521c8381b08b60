// Tests of the outlining pour and the hatch-less route: the polygon and its settings, clearing the
// copies, the pour's outline redrawn as lines, the border removal, the staged gap closing on pour
// outlines drawn by hand, and the result report.
#include "outliner/OutliningPour.h"

#include "outliner/LayerCopy.h"
#include "outliner/OutlineGapStages.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/outliner/OutlineCheckFixture.h"
#include "tests/support/InOrder.h"

namespace
{

// Top takes the copies and the pour, and Outline receives the lines drawn from it. The tests
// follow one outlining run: pour, clear the copies, redraw the pour as lines, remove the border,
// close gaps, report.
class OutliningPourTest : public OutlineCheckTest
{
protected:
  const TV7_Layer Top = TopLayerV7();
  const TV7_Layer Outline = MechanicalLayerV7(1);

  // Field 1 of a logged board message is its id and field 2 the kind of object it concerns, so
  // this gives the sequence sent for one kind without the noise of the others.
  std::vector<std::string> MessagesOfKind(TObjectId aKind) const
  {
    std::vector<std::string> ids;
    for (const auto& event : Sim.Log().OfKind("board-message"))
      if (event.Fields[2] == IntToStr(aKind))
        ids.push_back(event.Fields[1]);
    return ids;
  }
};

TEST_F(OutliningPourTest, PolygonGetsThePourSettingsAndIsPouredByMessageTen)
{
  // Gives the pour something to flow around. It also counts as one track on Top in the checks
  // below.
  Board->addTrack(cBase, cBase, cBase + 1000000, cBase, cWidth, Top);
  for (const bool solid : {false, true})
  {
    SCOPED_TRACE(solid ? "solid" : "hatch-less");
    // The expected messages, preprocess count and online-check lines are those of one pour, so the
    // log starts empty in each round.
    Sim.Log().Clear();
    std::shared_ptr<IPCB_Polygon> polygon;
    PourOutliningPolygon(Top, cBase - 500000, cBase - 400000, cBase + 1500000, cBase + 400000,
                         Board, solid, polygon);
    ASSERT_TRUE(polygon);
    EXPECT_FALSE(polygon->GetState_Moveable());
    EXPECT_FALSE(polygon->GetState_UseOctagons());
    EXPECT_TRUE(polygon->GetState_PourOver());
    EXPECT_EQ(polygon->GetState_Grid(), 100000);
    EXPECT_EQ(polygon->GetState_TrackSize(), 1);
    EXPECT_TRUE(polygon->GetState_PrimitiveLock());
    EXPECT_EQ(polygon->GetState_MinTrack(), 1);
    EXPECT_EQ(polygon->GetState_PolyHatchStyle(), solid ? ePolySolid : ePolyNoHatch);
    EXPECT_FALSE(polygon->GetState_RemoveDead());
    EXPECT_EQ(polygon->GetState_IslandAreaThreshold(), 1000);
    EXPECT_EQ(polygon->GetState_NeckWidthThreshold(), 1000);
    EXPECT_EQ(polygon->GetState_ArcApproximation(), 5000);
    ASSERT_EQ(polygon->GetState_PointCount(), 4);
    // The corners go clockwise from the lower left. The polygon counts 4 points but carries a
    // fifth segment that repeats the first corner, which is why the loop runs up to and including
    // 4.
    const TLocation corners[] = {{cBase - 500000, cBase - 400000},
                                 {cBase - 500000, cBase + 400000},
                                 {cBase + 1500000, cBase + 400000},
                                 {cBase + 1500000, cBase - 400000},
                                 {cBase - 500000, cBase - 400000}};
    for (int i = 0; i <= 4; ++i)
      EXPECT_EQ((TLocation{polygon->GetState_Segments(i).vx, polygon->GetState_Segments(i).vy}),
                corners[i]);
    // Message 10 must come between begin and end. The filter on the polygon's kind keeps the
    // messages of other objects out of the sequence.
    EXPECT_EQ(MessagesOfKind(ePolyObject), (std::vector<std::string>{"1", "10", "3"}));
    EXPECT_EQ(LinesOf("pcb-preprocess").size(), 1u);
    // The pour ran: solid gives a region, hatch-less only tracks along the boundaries.
    EXPECT_EQ(polygon->GetState_PieceCount() > 0, solid);
    // More than one, because the track drawn at the start is on Top as well. The solid pour must
    // add none.
    EXPECT_EQ(ObjectsOnLayer<IPCB_Track>(*Board, Top).size() > 1, !solid);
    EXPECT_EQ(Sim.PcbServer()->Options->PolygonRepour, eAlwaysRepour);
    // The online check was off while the polygon was made and is on again.
    EXPECT_EQ(LinesOf("pcb-online-drc"),
              (std::vector<std::string>{"pcb-online-drc\t0", "pcb-online-drc\t1"}));
    // The hatch-less pour's tracks must go with the polygon, or the solid round would find more
    // than one track on Top.
    Board->RemovePCBObject(polygon);
  }
}

TEST_F(OutliningPourTest, ClearingTheCopiesLeavesThePolygonAndItsPour)
{
  Board->addTrack(cBase, cBase, cBase + 100000, cBase, cWidth, Top);
  Board->addArc(cBase, cBase, 50000, 0, 90, cWidth, Top);
  Board->addFill(cBase, cBase, cBase + 30000, cBase + 30000, Top);
  addRegion(*Board, {{cBase, cBase}, {cBase + 1, cBase}, {cBase, cBase + 1}}, Top);
  Board->addPad("1", cBase, cBase, 60000, 60000, 30000);
  Board->addVia(cBase, cBase, 50000, 28000);
  // The same track as the first one except for its layer, so it shows that the outline layer is
  // left out of the clearing.
  const auto kept = Board->addTrack(cBase, cBase, cBase + 100000, cBase, cWidth, Outline);
  const auto polygon = addPolygon(*Board, {{0, 0}, {cBase * 2, 0}, {cBase * 2, cBase * 2}}, Top);
  // This track is on the board like the copies but belongs to the polygon, and it has to survive
  // for the outline to be read from it.
  const auto pourTrack = addPourTrack(*polygon, 0, 0, cBase, 0, 1);

  ClearTempPcbCopies(Board);

  std::vector<std::shared_ptr<TSimPrimitive>> expected{kept, polygon};
  // The polygon's pieces are expected too, since a clearing that removed regions by kind alone
  // would take them along.
  for (int i = 0; i < polygon->GetState_PieceCount(); ++i)
    expected.push_back(std::dynamic_pointer_cast<TSimPrimitive>(polygon->GetState_Piece(i)));
  expected.push_back(pourTrack);
  auto remaining = Board->Objects();
  // Equal size together with finding each expected object means that nothing else remained,
  // without relying on board order.
  EXPECT_EQ(remaining.size(), expected.size());
  for (const auto& object : expected)
    EXPECT_NE(std::find(remaining.begin(), remaining.end(), object), remaining.end());
}

TEST_F(OutliningPourTest, PourOutlineBecomesLinesOnTheOutlineLayer)
{
  const auto source = Sim.addBoard("Source.PcbDoc");
  auto polygon = addPolygon(*Board, {{0, 0}, {cBase * 2, 0}, {cBase * 2, cBase * 2}}, Top);

  // Nothing to outline and no TrueType text: nothing changes.
  EXPECT_FALSE(PourOutlineToLayerLines(Board, source, Top, Outline));
  EXPECT_TRUE(polygon->IsOnBoard());

  // A TrueType text of the source layer keeps the run going without lines.
  source->addText("TT", cBase, cBase, 100000, Top)->SetState_UseTTFonts(true);
  // No line can be drawn from this polygon, but the text alone makes the result true, and the
  // polygon is removed as in a run with lines.
  EXPECT_TRUE(PourOutlineToLayerLines(Board, source, Top, Outline));
  EXPECT_FALSE(polygon->IsOnBoard());

  // The call before removed the first polygon, so the case with lines needs a new one.
  polygon = addPolygon(*Board, {{0, 0}, {cBase * 2, 0}, {cBase * 2, cBase * 2}}, Top);
  addPourTrack(*polygon, cBase, cBase, cBase + 500000, cBase, 1);
  addPourArc(*polygon, cBase, cBase, 200000, 0, 90, 1);
  // A board without texts is passed as the source, so that true can come only from the track and
  // the arc and not from the TrueType text added above.
  EXPECT_TRUE(PourOutlineToLayerLines(Board, Sim.addBoard("Plain.PcbDoc"), Top, Outline));
  EXPECT_FALSE(polygon->IsOnBoard());
  const auto tracks = ObjectsOnLayer<IPCB_Track>(*Board, Outline);
  const auto arcs = ObjectsOnLayer<IPCB_Arc>(*Board, Outline);
  ASSERT_EQ(tracks.size(), 1u);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(tracks[0]->GetState_X2(), cBase + 500000);
  // The pour tracks are 1 unit wide. The lines drawn from them get 10000, which is 1 mil.
  EXPECT_EQ(tracks[0]->GetState_Width(), 10000);
  EXPECT_EQ(arcs[0]->GetState_Radius(), 200000);
  EXPECT_EQ(arcs[0]->GetState_LineWidth(), 10000);
  EXPECT_TRUE(ObjectsOnLayer<IPCB_Track>(*Board, Top).empty());
}

TEST_F(OutliningPourTest, BorderRemovalTakesOnlyTracksExactlyOnTheRectangle)
{
  const TCoordRect rect{cBase, cBase, cBase + 1000000, cBase + 800000};
  struct TRow
  {
    const char* Name;
    TCoord X1, Y1, X2, Y2;
    bool OnEdge;
  };
  // A track counts as border when both its ends lie on the line of the same edge. Part of an edge
  // is enough, and so is a stretch of that line past the corner. One unit off is not, nor are two
  // ends on different edges.
  const TRow rows[] = {
      {"left edge", rect.left, rect.bottom, rect.left, rect.top, true},
      {"right edge, part of it", rect.right, rect.bottom + 1000, rect.right, rect.bottom + 5000,
       true},
      {"bottom edge", rect.left, rect.bottom, rect.right, rect.bottom, true},
      {"top edge line beyond the corner", rect.right, rect.top, rect.right + 90000, rect.top, true},
      {"one unit inside", rect.left + 1, rect.bottom, rect.left + 1, rect.top, false},
      {"diagonal through two corners", rect.left, rect.bottom, rect.right, rect.top, false},
      {"from an edge inwards", rect.left, rect.bottom + 10, rect.left + 5000, rect.bottom + 10,
       false},
  };
  std::vector<std::shared_ptr<TSimTrack>> staying;
  for (const auto& row : rows)
  {
    auto track = Board->addTrack(row.X1, row.Y1, row.X2, row.Y2, cWidth, Outline);
    EXPECT_EQ(TrackLiesOnRectangleEdge(track, rect), row.OnEdge) << row.Name;
    if (!row.OnEdge)
      staying.push_back(track);
  }
  // Lies exactly on the left edge but on Top, so it must stay: the removal is limited to the layer
  // it is given.
  staying.push_back(Board->addTrack(rect.left, rect.bottom, rect.left, rect.top, cWidth, Top));

  DeletePolygonBorderTracks(Board, rect.left, rect.bottom, rect.right, rect.top, Outline);
  EXPECT_EQ(Board->Objects().size(), staying.size());
  for (const auto& track : staying)
    EXPECT_TRUE(track->IsOnBoard());
  EXPECT_EQ(LinesOf("status").front(), "status\t3\tDeleting Polygon Border Objects");
}

/// The stages on a pour outline drawn by hand: a 100-mil square whose last side stops short of
/// the first corner by a gap, and the pour's border, which the stages remove.
class GapStagesTest : public OutliningPourTest
{
protected:
  static constexpr TCoord cSide = 1000000;

  // Draws the border first and the square after it, so the square's sides are tracks 4 to 7 on
  // Top. The last side runs down the left and stops aGap above the first corner: with aGap 2500 it
  // ends at cBase + 2500 instead of cBase. The retraction test relies on this order.
  std::shared_ptr<TSimPolygon> DrawPour(TCoord aGap)
  {
    auto polygon = addPolygon(*Board,
                              {{cBase - cSide, cBase - cSide},
                               {cBase + 2 * cSide, cBase - cSide},
                               {cBase + 2 * cSide, cBase + 2 * cSide},
                               {cBase - cSide, cBase + 2 * cSide}},
                              Top);
    const TCoord lo = cBase - cSide, hi = cBase + 2 * cSide;
    addPourTrack(*polygon, lo, lo, hi, lo, 1);
    addPourTrack(*polygon, hi, lo, hi, hi, 1);
    addPourTrack(*polygon, hi, hi, lo, hi, 1);
    addPourTrack(*polygon, lo, hi, lo, lo, 1);
    const TCoord x0 = cBase, x1 = cBase + cSide;
    addPourTrack(*polygon, x0, x0, x1, x0, 1);
    addPourTrack(*polygon, x1, x0, x1, x1, 1);
    addPourTrack(*polygon, x1, x1, x0, x1, 1);
    addPourTrack(*polygon, x0, x1, x0, x0 + aGap, 1);
    return polygon;
  }
  // Runs the stages from Source to Board under the name "Run", which appears in the report lines.
  // A null polygon is allowed and skips the pour.
  bool Close(const std::shared_ptr<TSimPolygon>& aPolygon, TV7_Layer aSourceLayer,
             bool aOverlayText = false, bool aRetract = false)
  {
    return CloseOutlineGapsInStages(Source, Board, aPolygon, "Run", Outline, aSourceLayer, false,
                                    aOverlayText, false, false, aRetract, Elements, Texts, Report);
  }
  // Ends each line with a line break, so that InOrder can search the whole report as one text and
  // still match complete line endings.
  std::string ReportText() const
  {
    std::string text;
    for (const auto& line : Report)
      text += line + "\n";
    return text;
  }

  std::shared_ptr<TSimBoard> Source = Sim.addBoard("Source.PcbDoc");
  TBoardOutlineObjectList Elements;
  TInterfaceList Texts;
  TStringList Report;
};

TEST_F(GapStagesTest, StagesCloseWhatTheirToleranceReaches)
{
  struct TRow
  {
    const char* Name;
    TV7_Layer SourceLayer;
    TCoord Gap;
    bool Good;
    std::vector<std::string> Lines;
  };
  // Gaps of 800 and 1500 close in the simple stage on the layers used. 2500 needs 3000, which the
  // top layer gets, while the mid layer and an overlay without the text flag stay open at the same
  // gap.
  const std::vector<TRow> rows = {
      {"closed at 1000 already",
       MechanicalLayerV7(3),
       800,
       true,
       {"Gaps closed after simple checks", "No Outlining Errors for Run"}},
      {"closed at 2000",
       MidLayerV7(1),
       1500,
       true,
       {"Gaps closed after simple checks", "No Outlining Errors for Run"}},
      {"top layer closes at 3000",
       TopLayerV7(),
       2500,
       true,
       {"Gaps closed after moderate checks", "No Outlining Errors for Run"}},
      {"mid layer stays open past 2000",
       MidLayerV7(1),
       2500,
       false,
       {"Failed to close gaps after moderate checks, performing complex checks",
        "Outlining Problems for Run", "Run Check Outline to locate error objects"}},
      {"overlay without the text flag",
       V6LayerToV7Layer(eV6_TopOverlay),
       2500,
       false,
       {"Failed to close gaps after moderate checks, performing complex checks",
        "Outlining Problems for Run", "Run Check Outline to locate error objects"}},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    for (const auto& object : Board->Objects())
      Board->RemovePCBObject(object);
    // Elements and Report are members shared by the rows, so they are emptied for the exact
    // comparisons that follow.
    Elements.ClearList();
    Report.Clear();

    EXPECT_EQ(Close(DrawPour(row.Gap), row.SourceLayer), row.Good);
    EXPECT_EQ(std::vector<std::string>(Report.begin(), Report.end()), row.Lines);
    // The square comes back after a good close; the border is gone.
    EXPECT_EQ(Elements.Count(), row.Good ? 4 : 0);
    if (!row.Good)
    {
      int selected = 0;
      for (const auto& track : ObjectsOnLayer<IPCB_Track>(*Board, Outline))
        selected += track->GetState_Selected() ? 1 : 0;
      // The two sides at the open corner, the first and the last, are left selected for the user.
      EXPECT_EQ(selected, 2);
    }
  }
}

TEST_F(GapStagesTest, OverlayTextDropsSmallArcsBeforeItsLastPass)
{
  // The same gap that an overlay without the text flag leaves open in the table above. With the
  // flag set below it closes.
  auto polygon = DrawPour(2500);
  // 30 degrees of a 0.5 mil circle: a chord under 3000 whose ends the zero-length pass keeps.
  addPourArc(*polygon, cBase + 5 * cSide / 10, cBase + 5 * cSide / 10, 5000, 0, 30, 1);
  EXPECT_TRUE(Close(polygon, V6LayerToV7Layer(eV6_BottomOverlay), true));
  // The order matters here: the small arcs have to be gone before the last pass reports the text
  // gaps as closed.
  EXPECT_TRUE(
      InOrder(ReportText(), {"Deleted 1 small arcs\n", "Text Gaps closed after moderate checks\n",
                             "No Outlining Errors for Run\n"}));
  EXPECT_EQ(Elements.Count(), 4);
  EXPECT_TRUE(ObjectsOnLayer<IPCB_Arc>(*Board, Outline).empty());
}

// The two rounds differ only in the retract flag and run on the bottom layer, so the element count
// shows what retraction alone does.
TEST_F(GapStagesTest, RetractionMergesCollinearTracksOnTopAndBottomOnly)
{
  for (const bool retract : {false, true})
  {
    SCOPED_TRACE(retract ? "retract" : "no retract");
    for (const auto& object : Board->Objects())
      Board->RemovePCBObject(object);
    Elements.ClearList();
    auto polygon = DrawPour(0);
    // The first side drawn in two collinear halves.
    const auto first = ObjectsOnLayer<IPCB_Track>(*Board, Top)[4];
    first->SetState_X2(cBase + cSide / 2);
    // Adds the second half from the middle to the corner. The outline stays closed but has five
    // tracks, and retraction joins the halves into one side again.
    addPourTrack(*polygon, cBase + cSide / 2, cBase, cBase + cSide, cBase, 1);
    EXPECT_TRUE(Close(polygon, BottomLayerV7(), false, retract));
    EXPECT_EQ(Elements.Count(), retract ? 4 : 5);
  }
}

TEST_F(GapStagesTest, WithoutPolygonOnlyTheListedTextsArePlacedAndReadBack)
{
  auto component = Source->addComponent("R7", "0805", cBase, cBase);
  auto text = std::make_shared<TSimText>();
  component->AddPCBObject(text);
  text->SetState_Text(".Designator");
  text->SetState_UseTTFonts(true);
  text->SetState_V7Layer(Top);
  // The listed text carries its resolved content beside the text object, which still holds the
  // special string.
  Texts.Add(std::make_shared<TListedText>(text, "R7"));

  EXPECT_TRUE(Close(nullptr, Top));
  // No stage runs without a polygon, so the report has the final line and none about gaps.
  EXPECT_EQ(std::vector<std::string>(Report.begin(), Report.end()),
            (std::vector<std::string>{"No Outlining Errors for Run"}));
  ASSERT_EQ(Elements.Count(), 1);
  EXPECT_EQ(Elements.GetRecord(0)->Element, etText);
  // The element carries the resolved content R7.
  EXPECT_EQ(Elements.GetRecord(0)->Comment, "R7");
  EXPECT_TRUE(Elements.GetRecord(0)->IsTtFont);
  // Placing the text must not write R7 into the source component, so the special string is still
  // there afterwards.
  EXPECT_EQ(text->GetState_Text(), ".Designator");
}

TEST_F(GapStagesTest, GoodOutlineIsReadBackAlsoWhenTheStagesReportedGaps)
{
  // A closed square on the outline layer, origin at cBase: elements come back origin-relative.
  Board->SetState_XOrigin(cBase);
  Board->SetState_YOrigin(cBase);
  AddRectangle(Outline, cSide, cSide);
  // Passes true as the flag for gaps reported by the stages in each call, and starts with empty
  // lists so that each result stands alone.
  const auto report = [&](bool aVerify, bool aSketchOnly)
  {
    Elements.ClearList();
    Report.Clear();
    return ReportOutliningResult(Source, Board, Top, Outline, "Run", true, aVerify, aSketchOnly,
                                 false, false, Elements, Texts, Report);
  };
  // The problem lines follow the flag, but the result and the reading back follow the outline
  // found on the layer, which is closed.
  EXPECT_TRUE(report(false, false));
  EXPECT_EQ(std::vector<std::string>(Report.begin(), Report.end()),
            (std::vector<std::string>{"Outlining Problems for Run",
                                      "Run Check Outline to locate error objects"}));
  ASSERT_EQ(Elements.Count(), 4);
  // Track 0 starts at cBase, and with the origin at cBase this becomes 0. Its end, cBase + cSide,
  // becomes cSide.
  EXPECT_EQ(Elements.GetRecord(0)->X1, 0);
  EXPECT_EQ(Elements.GetRecord(0)->X2, cSide);
  // A verify run reads nothing back.
  EXPECT_TRUE(report(true, false));
  EXPECT_EQ(Elements.Count(), 0);

  // An open outline fails, unless the run is for a sketch only.
  for (const auto& object : Board->Objects())
    Board->RemovePCBObject(object);
  // The first track starts 5000 units right of its corner, and no repair takes place in this call,
  // so the outline stays open.
  AddRectangle(Outline, cSide, cSide, 5000, {0});
  EXPECT_FALSE(report(false, false));
  EXPECT_EQ(Elements.Count(), 0);
  // A sketch accepts the same open outline: the result is true and the four tracks are read back
  // with the gap in them.
  EXPECT_TRUE(report(false, true));
  EXPECT_EQ(Elements.Count(), 4);
}

} // namespace
