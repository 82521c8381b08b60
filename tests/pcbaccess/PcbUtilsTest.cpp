// Tests of the PCB utilities: name clean-up, pad-name prefixes and renumbering, component lists,
// layer names and lookups, plane geometry, default colours and the editor switches.
#include "pcbaccess/Utils_Pcb.h"
#include "platform/host/HostError.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

namespace
{

class PcbUtilsTest : public TGlobalStateTest
{
protected:
  // Initialised when the fixture is constructed, which works because the base class and its Sim
  // are complete by then. The editor-switch test expects this board to be the current one without
  // any focusing.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Utils.PcbDoc");
};

TEST(PcbNamesTest, SanitiseNameTable)
{
  // Replacement is one for one: the six characters space, slash, backslash, quote, asterisk and at
  // sign give six underscores. The hash and the dot are kept.
  const std::pair<std::string, std::string> rows[] = {
      {" /\\\"*@", "______"}, {"R#1.step", "R#1.step"}, {"SOT 23/5", "SOT_23_5"}, {"", ""}};
  for (const auto& [in, out] : rows)
  {
    SCOPED_TRACE(in);
    EXPECT_EQ(SanitiseName(in), out);
  }
}

TEST(PcbNamesTest, StripDoubleQuotesTable)
{
  // Quotes go only as a pair at both ends; a quote at one end stays. A string that is a single
  // quote is the exception and becomes empty.
  const std::pair<std::string, std::string> rows[] = {
      {"\"a b\"", "a b"}, {"\"", ""}, {"\"\"", ""}, {"\"start", "\"start"},
      {"end\"", "end\""}, {"", ""},   {"x", "x"}};
  for (const auto& [in, out] : rows)
  {
    SCOPED_TRACE(in);
    EXPECT_EQ(StripDoubleQuotes(in), out);
  }
}

TEST(PcbNamesTest, LookUpPartNameTable)
{
  TStringList list;
  // Lines are name=value. The quotes, needed for the space in the path, and the file extension are
  // both dropped from the answer, while the folder is kept. The footprint "so8" finds this line
  // despite its case.
  list.Add("SO8=\"C:\\Parts\\so8 body.SLDPRT\"");
  list.Add("0805=R0805.sldprt");
  // The value is empty once its quotes are removed, so the lookup falls back to the sanitised
  // footprint name.
  list.Add("EMPTY=\"\"");
  struct TRow
  {
    const char* Name;
    std::string Footprint;
    bool UseList;
    // When false, a null list is passed, which must act like a list without a matching line.
    bool WithList;
    std::string Expected;
  };
  const TRow rows[] = {
      {"quoted file value", "so8", true, true, "C:\\Parts\\so8 body"},
      {"plain value", "0805", true, true, "R0805"},
      {"flag clear sanitises", "0805", false, true, "0805"},
      {"flag clear sanitises even when listed", "SO8", false, true, "SO8"},
      {"no line", "SOT 23", true, true, "SOT_23"},
      {"empty value", "EMPTY", true, true, "EMPTY"},
      {"no list", "SO 8", true, false, "SO_8"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    // With the flag clear the list is ignored: 0805 stays "0805" although the list would turn it
    // into R0805.
    EXPECT_EQ(LookUpPartName(row.Footprint, row.WithList ? &list : nullptr, row.UseList),
              row.Expected);
  }
}

TEST_F(PcbUtilsTest, GetPadNamePrefixTable)
{
  struct TRow
  {
    std::string PadName, Prefix, Expected;
  };
  // A name that starts with the given prefix yields that prefix. Otherwise the name loses its last
  // character: H12 with HX gives H1, and the single letter H gives an empty string. An empty
  // prefix is no match, so it also gives H1.
  const TRow rows[] = {
      {"H12", "H", "H"}, {"H12", "HX", "H1"}, {"H", "HX", ""}, {"", "H", ""}, {"H12", "", "H1"}};
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.PadName + " / " + row.Prefix);
    auto pad = Board->addPad(row.PadName, 0, 0, 10, 10, 0);
    EXPECT_EQ(GetPadNamePrefix(pad, row.Prefix), row.Expected);
  }
  EXPECT_EQ(GetPadNamePrefix(nullptr, "P"), "");
}

TEST_F(PcbUtilsTest, RenumberSelectedFreePadsSkipsTakenNumbers)
{
  // Numbers 1 and 3 are taken, so three renamed pads get 2, 4 and 5. P007 and PX are not selected
  // and do not alter that sequence.
  for (const char* name : {"P1", "P3", "P007", "PX"})
    Board->addPad(name, 0, 0, 10, 10, 5);
  std::vector<std::shared_ptr<TSimPad>> selected;
  for (int i = 0; i < 3; ++i)
  {
    // The new numbers follow the order in which these pads were added to the board.
    selected.push_back(Board->addPad("Q" + std::to_string(i), 0, 0, 10, 10, 5));
    selected.back()->Selected = true;
  }
  auto component = Board->addComponent("U1", "SO8", 0, 0);
  // Built by hand and given straight to the component, so it is selected and on the multi-layer
  // but not free. It must keep its name.
  auto componentPad = std::make_shared<TSimPad>();
  componentPad->Name = "7";
  componentPad->Layer = MultiLayerV7();
  componentPad->Selected = true;
  component->AddPCBObject(componentPad);
  auto topPad = Board->addPad("T", 0, 0, 10, 10, 0, TopLayerV7()); // not on the multi-layer
  topPad->Selected = true;

  RenumberSelectedFreePads(Board, "P");
  EXPECT_EQ(selected[0]->GetState_Name(), "P2");
  EXPECT_EQ(selected[1]->GetState_Name(), "P4");
  EXPECT_EQ(selected[2]->GetState_Name(), "P5");
  EXPECT_EQ(componentPad->GetState_Name(), "7");
  EXPECT_EQ(topPad->GetState_Name(), "T");
  // The count covers renamed pads only; the selected component pad and top-layer pad are not in
  // it.
  EXPECT_EQ(StatusBar_GetText(3), "3 pads updated");
  // All three renames share one edit bracket.
  EXPECT_EQ(LinesOf("pcb-preprocess").size(), 1u);
  EXPECT_EQ(LinesOf("pcb-postprocess").size(), 1u);
  std::vector<std::string> messages;
  for (const auto& event : Sim.Log().OfKind("board-message"))
    messages.push_back(event.Fields[1]);
  // The whole sequence is compared, so a missing, extra or reordered message fails, including one
  // for a pad that should be skipped.
  EXPECT_EQ(messages, (std::vector<std::string>{"1", "3", "1", "3", "1", "3"}))
      << "each rename is one modify";
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PcbUtilsTest, RenumberWithoutSelectedFreePadsSaysSoAndLeavesStatusBar)
{
  Board->addPad("P1", 0, 0, 10, 10, 5);
  // A marker text: if the routine wrote to the status bar even without a selection, it would be
  // lost.
  StatusBar_SetText(3, "before");
  RenumberSelectedFreePads(Board, "P");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No Pads Selected"}));
  EXPECT_EQ(StatusBar_GetText(3), "before");
}

TEST_F(PcbUtilsTest, PlaceableKindsAndComponentLists)
{
  // Order matters: the loop expects exactly the first two kinds to be placeable, through i < 2.
  const TComponentKind kinds[] = {eComponentKind_Standard,     eComponentKind_Mechanical,
                                  eComponentKind_Graphical,    eComponentKind_NetTie_BOM,
                                  eComponentKind_NetTie_NoBOM, eComponentKind_Standard_NoBOM};
  for (int i = 0; i < 6; ++i)
  {
    auto component = Board->addComponent("U" + std::to_string(i), "FP" + std::to_string(i), 0, 0);
    component->ComponentKind = kinds[i];
    component->CommentText->SetState_Text("C" + std::to_string(i));
    EXPECT_EQ(IsPlaceableComponentKind(component), i < 2) << "kind " << i;
  }
  // Repeats FP0 in another case, so it must not be listed again, and the first spelling stays. Its
  // empty comment must not appear in the comment list.
  auto duplicate = Board->addComponent("U6", "fp0", 0, 0);
  duplicate->CommentText->SetState_Text("");
  // Has no footprint, which makes it the one entry in the list of designators without footprint.
  // Its comment repeats C0 in another case.
  auto unnamed = Board->addComponent("U7", "", 0, 0);
  unnamed->CommentText->SetState_Text("c0");

  TStringList footprints;
  // The footprint list is added to, so this entry stays in front. The designator list below is
  // cleared first, and its "stale" entry goes.
  footprints.Add("held");
  GetCurrentBoardFootprints(footprints);
  EXPECT_EQ(footprints.CommaText(), "held,FP0,FP1");
  TStringList comments;
  GetFootprintsOrComments(cListComments, comments);
  EXPECT_EQ(comments.CommaText(), "C0,C1");
  TStringList nothing;
  // A selector that names neither list leaves the result empty.
  GetFootprintsOrComments(2, nothing);
  EXPECT_EQ(nothing.Count(), 0);

  TStringList designators;
  designators.Add("stale");
  GetDesignatorsWithoutFootprint(Board, designators);
  EXPECT_EQ(designators.CommaText(), "U7");
  EXPECT_FALSE(IsPlaceableComponentKind(nullptr));
}

/// A component whose kind cannot be read.
class TBrokenKindComponent : public TSimComponent
{
public:
  TComponentKind GetState_ComponentKind() override { throw EHostError("kind unreadable"); }
};

TEST_F(PcbUtilsTest, UnreadableKindIsReportedAndCountsAsPlaceable)
{
  auto component = std::make_shared<TBrokenKindComponent>();
  // A failed read does not reach the caller as an exception: the component counts as placeable and
  // the user gets a message box with the error text.
  EXPECT_TRUE(IsPlaceableComponentKind(component));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Exception on place check : kind unreadable"}));
}

TEST_F(PcbUtilsTest, ListsNeedACurrentBoard)
{
  Board->addComponent("U1", "SO8", 0, 0);
  // The board is still open with a component on it, but nothing is in front, so there is no
  // current board to list.
  Sim.focusDocument(nullptr);
  TStringList list;
  GetCurrentBoardFootprints(list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(GetCurrentPcbBoard());
  EXPECT_EQ(GetCurrentPcbFileName(), "");
}

TEST_F(PcbUtilsTest, LayerNamesAndLookups)
{
  EXPECT_EQ(GetLayerName(Board, eV6_TopLayer), "Top Layer");
  EXPECT_EQ(GetLayerName(Board, eV6_MultiLayer), "Multi-Layer");
  // A number without a layer gives an empty name, as does a null board in the next check.
  EXPECT_EQ(GetLayerName(Board, 0), "");
  EXPECT_EQ(GetLayerName(nullptr, eV6_TopLayer), "");

  EXPECT_EQ(GetLayerByName(Board, "top layer"), eV6_TopLayer);
  EXPECT_EQ(GetLayerByName(Board, "no such layer"), eV6_NoLayer);
  EXPECT_EQ(GetLayerByName(nullptr, "Top Layer"), eV6_NoLayer);
  // Two layers of one name: the higher classic number wins.
  Board->LayerStack->Find(MechanicalLayerV7(3))->Name = "Outline";
  Board->LayerStack->Find(MechanicalLayerV7(9))->Name = "OUTLINE";
  // Mechanical layer n has the classic number eV6_Mechanical1 + n - 1, so layer 9 is + 8. Layer 3,
  // at + 2, loses although it matches as well.
  EXPECT_EQ(GetLayerByName(Board, "outline"), eV6_Mechanical1 + 8);
}

TEST_F(PcbUtilsTest, LayerNameLists)
{
  // Signal and plane layers are listed only when they are in the stack; mechanical layers go by
  // their Enabled flag instead.
  Board->LayerStack->Find(MidLayerV7(1))->InStack = true;
  Board->LayerStack->Find(InternalPlaneV7(2))->InStack = true;
  auto mech13 = std::dynamic_pointer_cast<TSimMechanicalLayer>(
      Board->LayerStack->Find(MechanicalLayerV7(13)));
  ASSERT_TRUE(mech13);
  mech13->Enabled = true;
  mech13->Name = "3DOutline";

  TStringList names;
  // Each of the four single-kind lists replaces the previous contents, which is why one list can
  // be reused below without clearing.
  names.Add("stale");
  GetSignalLayerNames(Board, names);
  // Stack order from top to bottom. CommaText puts quotes around entries that contain spaces.
  EXPECT_EQ(names.CommaText(), "\"Top Layer\",\"Mid-Layer 1\",\"Bottom Layer\"");
  GetPlaneLayerNames(Board, names);
  EXPECT_EQ(names.CommaText(), "\"Internal Plane 2\"");
  GetOtherLayerNames(Board, names);
  EXPECT_EQ(names.Count(), 10);
  EXPECT_EQ(names[9], "Multi-Layer");
  GetMechanicalLayerNames(Board, names);
  EXPECT_EQ(names.CommaText(), "\"Mechanical 1\",3DOutline");

  TInterfaceList layers;
  // The null entry must be cleared away, or the count below would be 3.
  layers.Add(nullptr);
  GetEnabledMechanicalLayers(Board, layers);
  ASSERT_EQ(layers.Count(), 2);
  // Entry 0 is Mechanical 1, which is enabled without any set-up here, so layer 13 comes second.
  EXPECT_EQ(layers.ItemAs<IPCB_LayerObject>(1)->V7_LayerID(), MechanicalLayerV7(13));

  TStringList all;
  all.Add("kept");
  GetAllLayerNames(Board, all);
  // This list is added to, not replaced: the kept entry, 3 signal, 1 plane, 10 other and 2
  // mechanical names make 17.
  EXPECT_EQ(all.Count(), 1 + 3 + 1 + 10 + 2);
  EXPECT_EQ(all[0], "kept");
  EXPECT_EQ(all[all.Count() - 1], "3DOutline");

  TStringList untouched;
  untouched.Add("x");
  // With a null board the list is not even cleared, so the entry stays.
  GetSignalLayerNames(nullptr, untouched);
  GetMechanicalLayerNames(nullptr, untouched);
  EXPECT_EQ(untouched.Count(), 1);
}

TEST_F(PcbUtilsTest, FindMechanicalLayerByNameShowsTheLayer)
{
  auto mech13 = std::dynamic_pointer_cast<TSimMechanicalLayer>(
      Board->LayerStack->Find(MechanicalLayerV7(13)));
  mech13->Name = "3DOutline";
  // A value no lookup here returns, used to show that a failed search leaves the output alone.
  TV6_Layer layer = 99;
  EXPECT_FALSE(FindMechanicalLayerByName("3doutline", Board, layer)); // not enabled
  EXPECT_EQ(layer, 99);
  mech13->Enabled = true;
  mech13->Displayed = false;
  EXPECT_TRUE(FindMechanicalLayerByName("3doutline", Board, layer));
  EXPECT_EQ(layer, eV6_Mechanical1 + 12);
  // The search has a side effect: finding the layer also switches its display on, which was off
  // before the call.
  EXPECT_TRUE(Board->GetState_LayerIsDisplayed(MechanicalLayerV7(13)));
  EXPECT_FALSE(FindMechanicalLayerByName("3DOutline", nullptr, layer));
}

TEST(PlaneGeometryTest, LineAngleTable)
{
  struct TRow
  {
    double X1, Y1, X2, Y2, Expected;
  };
  // The angle is that of the first point seen from the second. Results run from below 0 up to 270,
  // not 0 to 360: lower right gives -45, lower left 225, straight down 270. In the last row the
  // difference is (10, 10), hence 45.
  const TRow rows[] = {{0, 10, 0, 0, 90},       {0, -10, 0, 0, 270},   {-10, 0, 0, 0, 180},
                       {10, -10, 0, 0, -45},    {-10, -10, 0, 0, 225}, {10, 0, 0, 0, 0},
                       {110, 110, 100, 100, 45}};
  for (const auto& row : rows)
  {
    SCOPED_TRACE(std::to_string(row.X1) + "," + std::to_string(row.Y1));
    EXPECT_NEAR(GetLineAngle(row.X1, row.Y1, row.X2, row.Y2), row.Expected, 1e-9);
  }
}

TEST(PlaneGeometryTest, PointDistanceRoundsHalfToEven)
{
  // A 3-4-5 triangle, so the result is exact. 60000 squared is 3.6 billion, more than a signed
  // 32-bit integer holds, so the squares need a wider type.
  EXPECT_EQ(GetPointDistance(0, 0, 60000, 80000), 100000);
  EXPECT_EQ(GetPointDistance(10, 10, 10, 10), 0);
  EXPECT_EQ(GetPointDistance(0, 0, 1, 1), 1); // 1.414
}

TEST_F(PcbUtilsTest, ArcEndPointsAreRounded)
{
  // Centre (1000, 2000), radius 10000, from 0 to 90 degrees: the start is 1000 + 10000 = 11000
  // across, the end 2000 + 10000 = 12000 up. The cosine of 90 degrees is not exactly zero in
  // floating point, so rounding is needed to get 1000.
  auto arc = Board->addArc(1000, 2000, 10000, 0, 90, 100);
  TCoord x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetArcEndPoints(arc, x1, y1, x2, y2);
  EXPECT_EQ(x1, 11000);
  EXPECT_EQ(y1, 2000);
  EXPECT_EQ(x2, 1000);
  EXPECT_EQ(y2, 12000);
  auto diagonal = Board->addArc(0, 0, 10, 45, 225, 1); // 7.07 each way
  GetArcEndPoints(diagonal, x1, y1, x2, y2);
  EXPECT_EQ(x1, 7);
  EXPECT_EQ(y1, 7);
  // Rounding goes to the nearest integer on the negative side as well: -7.07 becomes -7, where
  // rounding down would give -8.
  EXPECT_EQ(x2, -7);
  EXPECT_EQ(y2, -7);
  x1 = 7;
  // A null arc leaves the outputs as the caller set them.
  GetArcEndPoints(nullptr, x1, y1, x2, y2);
  EXPECT_EQ(x1, 7);
}

TEST(DefaultColoursTest, ColourNameTable)
{
  // Keys that match nothing, such as X or the empty string, fall back to clRed.
  const std::pair<std::string, std::string> rows[] = {{"copperColour", "clSilver"},
                                                      {"PCBCOLOUR", "clGreen"},
                                                      {"PrePregColour", "clMoneyGreen"},
                                                      {"FlexPcbColour", "clBlue"},
                                                      {"U", "clBlack"},
                                                      {"s", "clBlue"},
                                                      {"X", "clRed"},
                                                      {"", "clRed"}};
  for (const auto& [key, name] : rows)
  {
    SCOPED_TRACE(key);
    EXPECT_EQ(GetDefaultColourName(key), name);
  }
}

TEST_F(PcbUtilsTest, CurrentLibraryIsThatOfTheLibraryDocumentInFront)
{
  auto document = Sim.addDocument("PCBLIB", "Parts.PcbLib");
  auto library = std::make_shared<TSimLibrary>("Parts.PcbLib", document->Ctx);
  // The library has to be attached to its document before that document comes to the front and is
  // asked for.
  AttachLibrary(*Sim.PcbServer(), document, library);
  Sim.focusDocument(document);
  EXPECT_EQ(GetCurrentPcbLibrary(), library);
  // With a library in front, the current board is the library's own. The fixture's board is still
  // open but no longer current.
  EXPECT_EQ(GetCurrentPcbBoard(), library->LibraryBoard);
  EXPECT_EQ(GetCurrentPcbFileName(), "Parts.PcbLib");
}

TEST_F(PcbUtilsTest, EditorSwitchesAndCurrentBoard)
{
  EXPECT_EQ(GetCurrentPcbBoard(), Board);
  EXPECT_EQ(GetCurrentPcbFileName(), "Utils.PcbDoc");
  EXPECT_TRUE(GetOnlineDrc());
  SetOnlineDrc(false);
  EXPECT_FALSE(GetOnlineDrc());
  // One switch writes one log line, with the new state as 0 after the tab.
  EXPECT_EQ(LinesOf("pcb-online-drc"), (std::vector<std::string>{"pcb-online-drc\t0"}));
  EXPECT_FALSE(GetCurrentPcbLibrary()); // a PCB document is in front, not a library
  EXPECT_TRUE(CreatePcbLibComponent());
  // From here on there is no PCB editor, and each query must answer with null or false instead of
  // failing.
  Sim.RemovePcbEditor();
  EXPECT_FALSE(GetCurrentPcbLibrary());
  EXPECT_FALSE(CreatePcbLibComponent());
  EXPECT_FALSE(GetOnlineDrc());
  SetOnlineDrc(true);
  EXPECT_FALSE(GetCurrentPcbBoard());
  // Still the single line from switching off earlier: the later call to switch on did nothing
  // without an editor.
  EXPECT_EQ(LinesOf("pcb-online-drc").size(), 1u);
}

} // namespace
