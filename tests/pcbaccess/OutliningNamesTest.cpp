// Tests of the outlining support: run names of the temporary documents, features and attributes,
// the board-outline and component-outline layer choices, the board shape copied onto a temporary
// PCB, the repair of an outline that does not close, and the designator letters of a board.
#include "pcbaccess/OutliningNames.h"

#include "platform/host/sim/SimPcb.h"
#include "platform/ui/Controls.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

namespace
{

// Checks the names and layer choices used for outlining, mostly as tables of layer, action and
// expected text, and then the work on the board shape itself. Output strings start with a filler
// value, so a row shows whether a function writes its result or leaves it alone. The combo tests
// store a setting in the simulated registry, fill a box and compare its items and selection. The
// shape tests set a simulated outline, run a copy or repair, and read the outline and the process
// log afterwards.
TPolySegment LineSeg(TCoord aX, TCoord aY)
{
  return TPolySegment{ePolySegmentLine, aX, aY, 0, 0, 0, 0, 0};
}
// The vertex is the point where the arc begins; after it come the centre, the radius and the two
// angles in degrees.
TPolySegment ArcSeg(TCoord aX, TCoord aY, TCoord aCx, TCoord aCy, TCoord aR, double aA1, double aA2)
{
  return TPolySegment{ePolySegmentArc, aX, aY, aCx, aCy, aR, aA1, aA2};
}

std::vector<TPolySegment> Rectangle(TCoord aX, TCoord aY, TCoord aWidth, TCoord aHeight)
{
  // Corners run counter-clockwise from the lower left. The closing side is implied from the last
  // vertex to the first, so four segments make the whole rectangle.
  return {LineSeg(aX, aY), LineSeg(aX + aWidth, aY), LineSeg(aX + aWidth, aY + aHeight),
          LineSeg(aX, aY + aHeight)};
}

/// The vertices of segments 0 to n - 1, sorted, so that shapes can be compared whatever their
/// start.
std::vector<std::pair<TCoord, TCoord>> Vertices(const TSimBoardOutline& aOutline)
{
  std::vector<std::pair<TCoord, TCoord>> points;
  for (int i = 0; i < aOutline.PointCount; ++i)
    points.emplace_back(aOutline.Segments[i].vx, aOutline.Segments[i].vy);
  std::sort(points.begin(), points.end());
  return points;
}

class OutliningNamesTest : public TGlobalStateTest
{
protected:
  // Also the board that the functions without a board argument work on, as long as a test opens no
  // other.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Work\\Main.PcbDoc");

  /// Gives the mechanical layer its name and switches it on.
  void NameMechanicalLayer(int aNumber, const std::string& aName)
  {
    auto layer = std::dynamic_pointer_cast<TSimMechanicalLayer>(
        Board->LayerStack->Ensure(MechanicalLayerV7(aNumber)));
    // A fatal assertion leaves only this helper, not the test that called it; the test runs on
    // with the failure recorded.
    ASSERT_TRUE(layer);
    layer->Name = aName;
    // Naming alone would not do: the board-outline choice lists only mechanical layers that are
    // switched on.
    layer->Enabled = true;
  }
  static std::vector<std::string> Items(const TComboBox& aCombo)
  {
    std::vector<std::string> items;
    for (int i = 0; i < aCombo.Items.Count(); ++i)
      items.push_back(aCombo.Items[i]);
    return items;
  }
};

TEST_F(OutliningNamesTest, PartNamesJoinTheLayerNameAndTheWordsWithoutSeparators)
{
  const TV7_Layer topOverlay = V6LayerToV7Layer(eV6_TopOverlay);
  struct TRow
  {
    TV7_Layer Layer;
    TOutliningAction Action;
    // The file name is the layer name, the word for the action and Outline.PcbDoc run together,
    // while the display name has a space before the word. The words can differ: polygon runs use
    // Polygon in the file name and Polygons in the display name.
    const char* FileName;
    const char* DisplayName;
  } rows[] = {
      {TopLayerV7(), olTOPPADS, "Top LayerPadsOutline.PcbDoc", "Top Layer Pads"},
      {TopLayerV7(), olPADS, "Top LayerPadsOutline.PcbDoc", "Top Layer Pads"},
      {BottomLayerV7(), olBOTTOMVIAS, "Bottom LayerViasOutline.PcbDoc", "Bottom Layer Vias"},
      {TopLayerV7(), olTRACKS, "Top LayerTracksOutline.PcbDoc", "Top Layer Tracks"},
      {topOverlay, olOVERLAYS, "Top OverlayOutline.PcbDoc", "Top Overlay"},
      {topOverlay, olTOPOVERLAY, "Top OverlayOutline.PcbDoc", "Top Overlay"},
      {V6LayerToV7Layer(eV6_BottomOverlay), olBOTTOMOVERLAY, "Bottom OverlayOutline.PcbDoc",
       "Bottom Overlay"},
      {topOverlay, olTOPOVERLAYTEXT, "Top OverlayTextOutline.PcbDoc", "Top Overlay Text"},
      {BottomLayerV7(), olBOTTOMPOLYGONS, "Bottom LayerPolygonOutline.PcbDoc",
       "Bottom Layer Polygons"},
      {MechanicalLayerV7(1), olTOPASSEMBLYDATA, "Mechanical 1AssemblyDataOutline.PcbDoc",
       "Mechanical 1 AssemblyData"},
      // A plane run names its document but leaves the display name as passed.
      {InternalPlaneV7(1), olPLANES, "Internal Plane 1PlaneOutline.PcbDoc", "as passed"},
      // Actions without a row leave both outputs as passed.
      {TopLayerV7(), olALLSELECTED, "as passed", "as passed"},
      {TopLayerV7(), olTOPASSEMBLYDATATEXT, "as passed", "as passed"},
      {TopLayerV7(), olNONE, "as passed", "as passed"},
      // A layer without a classic number takes the name of classic number 0, which is empty.
      {MechanicalLayerV7(20), olPADS, "PadsOutline.PcbDoc", " Pads"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(std::string(row.FileName) + " / " + std::to_string(row.Action));
    // Filler that lets a row tell an output left alone from one set to empty; some actions write
    // the file name only, and others write neither.
    std::string display = "as passed", file = "as passed";
    GetOutliningPartName(Board, row.Layer, row.Action, display, file);
    EXPECT_EQ(file, row.FileName);
    EXPECT_EQ(display, row.DisplayName);
  }
}

TEST_F(OutliningNamesTest, AttributeNamesMatchThePlainActionAndTheVariantOfTheSide)
{
  struct TRow
  {
    TOutliningAction Action;
    // The side decides which variant of an action matches: olTOPPADS gives a name only with true
    // and olBOTTOMPADS only with false, while plain olPADS matches both.
    bool Top;
    const char* Suffix;
    // The name begins with the name of the layer passed in. That is the top layer for all these
    // rows, so even the bottom actions give Top Layer here.
    const char* Name;
  } rows[] = {
      {olPADS, true, "Core1", "Top Layer_Pads|Core1"},
      {olTOPPADS, true, "Core1", "Top Layer_Pads|Core1"},
      {olBOTTOMPADS, true, "Core1", ""},
      {olPADS, false, "Core1", "Top Layer_Pads|Core1"},
      {olBOTTOMPADS, false, "Core1", "Top Layer_Pads|Core1"},
      {olTOPPADS, false, "Core1", ""},
      {olTOPVIAS, true, "x", "Top Layer_Vias|x"},
      {olBOTTOMTRACKS, false, "x", "Top Layer_Tracks|x"},
      {olTOPOVERLAY, true, "x", "Top Layer_SilkScreen|x"},
      {olBOTTOMOVERLAYTEXT, false, "x", "Top Layer_SilkScreenText|x"},
      {olPOLYGONS, true, "x", "Top Layer_Polygons|x"},
      {olBOTTOMPLANES, false, "x", "Top Layer_Planes|x"},
      {olTOPPLANES, true, "", "Top Layer_Planes|"}, // an empty suffix still ends in "|"
      {olASSEMBLYDATA, true, "x", ""},              // assembly data gives no name
      {olTOPASSEMBLYDATA, true, "x", ""},
      {olNONE, true, "x", ""},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(std::to_string(row.Action) + (row.Top ? " top" : " bottom"));
    // An action without a name must clear the output, so the filler may not survive.
    // GetOutliningPartName differs here, since it leaves its outputs as passed.
    std::string name = "stale";
    GetOutliningAttributeName(Board, TopLayerV7(), row.Action, row.Suffix, row.Top, name);
    EXPECT_EQ(name, row.Name);
  }
}

TEST_F(OutliningNamesTest, FeatureNamesByLayerAndAction)
{
  const TV7_Layer topOverlay = V6LayerToV7Layer(eV6_TopOverlay);
  const TV7_Layer bottomOverlay = V6LayerToV7Layer(eV6_BottomOverlay);
  struct TRow
  {
    TV7_Layer Layer;
    TOutliningAction Action;
    // On a signal layer an action that does not fit, such as the pads of the other side, falls
    // back to the layer's tracks name; on an overlay it falls back to the plain overlay name.
    // Mechanical layers have no such fallback and give an empty name unless the action is the
    // assembly data of one side.
    const char* Name;
  } rows[] = {
      {TopLayerV7(), olPADS, "TopPads"},
      {TopLayerV7(), olTOPPADS, "TopPads"},
      {TopLayerV7(), olBOTTOMPADS, "TopTracks"},
      {TopLayerV7(), olVIAS, "TopVias"},
      {TopLayerV7(), olTOPVIAS, "TopVias"},
      {TopLayerV7(), olPOLYGONS, "TopPolygons"},
      {TopLayerV7(), olTOPPOLYGONS, "TopPolygons"},
      {TopLayerV7(), olTRACKS, "TopTracks"},
      {TopLayerV7(), olTOPTRACKS, "TopTracks"},
      {TopLayerV7(), olNONE, "TopTracks"},
      {BottomLayerV7(), olPADS, "BottomPads"},
      {BottomLayerV7(), olBOTTOMPADS, "BottomPads"},
      {BottomLayerV7(), olTOPPADS, "BottomTracks"},
      {BottomLayerV7(), olBOTTOMVIAS, "BottomVias"},
      {BottomLayerV7(), olBOTTOMPOLYGONS, "BottomPolygons"},
      {BottomLayerV7(), olPLANES, "BottomTracks"},
      {topOverlay, olOVERLAYTEXT, "TopOverlayText"},
      {topOverlay, olTOPOVERLAYTEXT, "TopOverlayText"},
      {topOverlay, olBOTTOMOVERLAYTEXT, "TopOverlay"},
      {topOverlay, olTOPOVERLAY, "TopOverlay"},
      {bottomOverlay, olBOTTOMOVERLAYTEXT, "BottomOverlayText"},
      {bottomOverlay, olOVERLAYTEXT, "BottomOverlayText"},
      {bottomOverlay, olOVERLAYS, "BottomOverlay"},
      {MechanicalLayerV7(1), olTOPASSEMBLYDATA, "TopAssembly"},
      {MechanicalLayerV7(2), olBOTTOMASSEMBLYDATA, "BottomAssembly"},
      {MechanicalLayerV7(1), olPADS, ""},
      {MechanicalLayerV7(1), olASSEMBLYDATA, ""},
      {MidLayerV7(1), olTOPASSEMBLYDATA, "TopAssembly"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(std::to_string(row.Layer) + " / " + std::to_string(row.Action));
    // The filler has to be replaced even where the expected name is empty.
    std::string name = "stale";
    GetOutliningFeatureName(row.Layer, row.Action, name);
    EXPECT_EQ(name, row.Name);
  }
}

TEST_F(OutliningNamesTest, TheStoredOutlineLayerReadsInEitherForm)
{
  // Zero and negative values both come back as layer 0, which stands for no layer chosen.
  EXPECT_EQ(OutlineLayerFromSetting(0), 0u);
  EXPECT_EQ(OutlineLayerFromSetting(-1), 0u);
  // The classic numbers of the mechanical layers are consecutive, so 69 is twelve past the first,
  // 57, and means mechanical 13. The next check passes the newer identifier, which comes back
  // unchanged.
  EXPECT_EQ(OutlineLayerFromSetting(69), MechanicalLayerV7(13));
  EXPECT_EQ(OutlineLayerFromSetting(static_cast<int>(MechanicalLayerV7(13))),
            MechanicalLayerV7(13));
}

TEST_F(OutliningNamesTest, BoardOutlineChoiceFollowsTheSettingElseTheBoardShape)
{
  // Mechanical 5 gets a name of its own, and 13 gets the special name in lower case to show that
  // letter case does not matter. Mechanical 1 is listed without being set up here.
  NameMechanicalLayer(5, "Fab Outline");
  NameMechanicalLayer(13, "3doutline");
  const auto layer13 = std::dynamic_pointer_cast<TSimMechanicalLayer>(
      Board->LayerStack->Ensure(MechanicalLayerV7(13)));
  struct TRow
  {
    const char* Name;
    bool With3DOutline; // mechanical layer 13, named "3doutline", on
    bool WithStore;
    // The marker for an empty store is -2, because -1 is itself a value that can be stored and has
    // its own row.
    int Stored; // -2: nothing stored
    // Position in the filled box: 0 is the board shape, 1 is Mechanical 1, 2 is Fab Outline and 3,
    // when switched on, is 3doutline. A stored 0 is a real choice of the board shape and wins over
    // the 3DOutline layer, while an empty store does not.
    int Index;
  } rows[] = {
      {"no value stored: layer 0 is not listed", false, true, -2, 0},
      {"0 stored", false, true, 0, 0},
      {"mechanical 1", false, true, eV6_Mechanical1, 1},
      {"mechanical 5 by its own name", false, true, eV6_Mechanical1 + 4, 2},
      {"a mechanical layer that is off", false, true, eV6_Mechanical1 + 2, 0},
      {"-1", false, true, -1, 0},
      {"beyond the classic layers", false, true, 500, 0},
      {"no settings store", false, false, -2, 0},
      {"nothing stored: the layer named 3DOutline, its name in any case", true, true, -2, 3},
      {"no settings store: the layer named 3DOutline", true, false, -2, 3},
      {"the board shape chosen beside 3DOutline", true, true, 0, 0},
      {"mechanical 1 chosen beside 3DOutline", true, true, eV6_Mechanical1, 1},
      {"mechanical 1 by its identifier, as earlier settings hold it", true, true,
       static_cast<int>(MechanicalLayerV7(1)), 1},
      {"the 3DOutline layer by its classic number", true, true, eV6_Mechanical1 + 12, 3},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    // The rows share one board, so the layer is set either way for each row and not just switched
    // on.
    layer13->Enabled = row.With3DOutline;
    // Without this a value stored by an earlier row would still be read by a row that expects
    // nothing stored.
    Registry.Store().Clear();
    if (row.Stored != -2)
      GlobalReg->SetIntegerInRegistry(cOutlineLayerSetting, row.Stored);
    TComboBox combo;
    FillBoardOutlineLayerCombo(Board, row.WithStore ? GlobalReg.get() : nullptr, combo);
    std::vector<std::string> items{"Board Shape", "Mechanical 1", "Fab Outline"};
    if (row.With3DOutline)
      items.push_back("3doutline");
    // The items depend on the layers alone; the stored setting moves only the selection.
    EXPECT_EQ(Items(combo), items);
    EXPECT_EQ(combo.GetItemIndex(), row.Index);
  }
  TComboBox untouched;
  untouched.Items.Add("kept");
  // Without a board the box is not even cleared.
  FillBoardOutlineLayerCombo(nullptr, GlobalReg.get(), untouched);
  EXPECT_EQ(Items(untouched), (std::vector<std::string>{"kept"}));
}

TEST_F(OutliningNamesTest, ComponentOutlineChoiceListsMechanicalLayersOnceAndSelectsTheSetting)
{
  struct TRow
  {
    const char* Name;
    int Stored; // -2: nothing stored
    // Zero-based position of the layer. With nothing stored the default 66 is nine past the first
    // mechanical layer, 57, and selects index 9. A stored -1 selects the last item, and a layer
    // that is not in the box selects the first.
    int Index;
  } rows[] = {
      {"default 66 is mechanical 10", -2, 9},
      {"-1 is mechanical 16", -1, 15},
      {"mechanical 2", eV6_Mechanical1 + 1, 1},
      {"a layer not listed", eV6_TopLayer, 0},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    Registry.Store().Clear();
    if (row.Stored != -2)
      GlobalReg->SetIntegerInRegistry(cCompOutlineLayerSetting, row.Stored);
    TComboBox combo;
    FillComponentOutlineLayerCombo(Board, GlobalReg.get(), combo);
    // Unlike the board-outline choice, this box lists mechanical layers that are switched off as
    // well.
    ASSERT_EQ(combo.Items.Count(), 16);
    EXPECT_EQ(combo.Items[0], "Mechanical 1");
    EXPECT_EQ(combo.Items[15], "Mechanical 16");
    EXPECT_EQ(combo.GetItemIndex(), row.Index);
  }
  // Items the box already holds are not added again; the selection is by position in the items.
  Registry.Store().Clear();
  NameMechanicalLayer(3, "Courtyard");
  TComboBox combo;
  // The name of layer 3 is already in the box before it is filled, so the fill adds the other
  // fifteen after it.
  combo.Items.Add("Courtyard");
  FillComponentOutlineLayerCombo(Board, GlobalReg.get(), combo);
  ASSERT_EQ(combo.Items.Count(), 16);
  EXPECT_EQ(combo.Items[0], "Courtyard");
  EXPECT_EQ(combo.Items[1], "Mechanical 1");
  // Courtyard at the front pushes Mechanical 1 and 2 down one place, but layer 3 is not added
  // again, so from layer 4 on the positions are as before. Index 9 therefore still holds
  // Mechanical 10.
  EXPECT_EQ(combo.Text(), "Mechanical 10");
  // Without a board there are no layer names to offer: the box is left as it is.
  TComboBox untouched;
  untouched.Items.Add("kept");
  // Selected explicitly, so that the check below can tell whether the call changed the selection.
  untouched.SetItemIndex(0);
  FillComponentOutlineLayerCombo(nullptr, GlobalReg.get(), untouched);
  EXPECT_EQ(Items(untouched), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(untouched.GetItemIndex(), 0);
}

TEST_F(OutliningNamesTest, CopyBoardShapeMovesOriginAndTrackSizeThenTheShapeAndZooms)
{
  auto source = Sim.addBoard("C:\\Work\\Source.PcbDoc", 100000, 200000);
  source->Outline->SetVertices(Rectangle(100000, 200000, 500000, 300000));
  auto target = Sim.addBoard("C:\\Work\\Temp_Outline.PcbDoc");
  // A track size other than zero, so that the reset to 0 can be seen.
  target->Outline->SetState_TrackSize(100000);
  EXPECT_TRUE(CopyBoardShape(source, target, false));
  // The target takes over the source's origin, so coordinates relative to the origin mean the same
  // place on both boards.
  EXPECT_EQ(target->XOrigin, 100000);
  EXPECT_EQ(target->YOrigin, 200000);
  EXPECT_EQ(target->Outline->TrackSize, 0);
  EXPECT_EQ(Vertices(*target->Outline), Vertices(*source->Outline));
  // Writing the shape redraws; the zoom to the board comes last.
  const auto processes = LinesOf("process");
  ASSERT_FALSE(processes.empty());
  EXPECT_EQ(processes.back(), "process\tPCB:Zoom\tAction=Board");
}

TEST_F(OutliningNamesTest, CopyBoardShapeFailsWithoutAClosedSourceShapeButKeepsItsChangesAndZooms)
{
  // No vertices are set on this outline, so there is no closed shape to copy.
  auto source = Sim.addBoard("C:\\Work\\Source.PcbDoc", 100000, 200000);
  auto target = Sim.addBoard("C:\\Work\\Temp_Outline.PcbDoc");
  target->Outline->SetVertices(Rectangle(0, 0, 10000, 10000));
  target->Outline->SetState_TrackSize(100000);
  // The origin and track size are written before the shape is found missing and are not put back.
  // False therefore does not mean an untouched target.
  EXPECT_FALSE(CopyBoardShape(source, target, true));
  EXPECT_EQ(target->XOrigin, 100000);
  EXPECT_EQ(target->YOrigin, 200000);
  EXPECT_EQ(target->Outline->TrackSize, 0);
  EXPECT_EQ(target->Outline->PointCount, 4); // the target's own shape stays
  // The list is compared whole: no shape was written, so no redraw comes before the zoom.
  EXPECT_EQ(LinesOf("process"), (std::vector<std::string>{"process\tPCB:Zoom\tAction=Board"}));
}

TEST_F(OutliningNamesTest, FixBoardOutlineRewritesOnlyAnOutlineThatDoesNotClose)
{
  // The origin is set away from zero, so a mix-up of relative and absolute coordinates in the
  // rewrite would move the corners.
  Board->XOrigin = 50000;
  Board->YOrigin = 70000;
  // A square whose top side is a half circle; with the circle's centre moved 1000 along X the arc
  // ends 2000 short of the next vertex: no longer closed within 1000, but within the 4000 with
  // which the board shape is read.
  const auto outline = [](TCoord aCentreX, TCoord aRadius)
  {
    return std::vector<TPolySegment>{LineSeg(0, 0), LineSeg(100000, 0),
                                     ArcSeg(100000, 100000, aCentreX, 100000, aRadius, 0, 180),
                                     LineSeg(0, 100000)};
  };
  Board->Outline->SetVertices(outline(50000, 50000));
  // A copy of the segments as the board holds them, taken before the run for comparison with the
  // state after it.
  const auto closed = Board->Outline->Segments;
  FixBoardOutlineFromShape();
  EXPECT_EQ(Board->Outline->Segments, closed);
  // An outline that already closes is not touched at all: no board change is even begun.
  EXPECT_TRUE(LinesOf("pcb-preprocess").empty());

  Board->Outline->SetVertices(outline(51000, 49000));
  const auto open = Board->Outline->Segments;
  FixBoardOutlineFromShape();
  // The gap of 2000 is too wide to count as closed but narrow enough for the shape to be read, so
  // the outline is rewritten.
  EXPECT_NE(Board->Outline->Segments, open);
  EXPECT_FALSE(LinesOf("pcb-preprocess").empty());
  // Written back in absolute coordinates: the untouched corners stay where they were.
  bool corner = false;
  // The vertices are searched because the rewritten outline may begin at another corner. With the
  // origin left subtracted, the corner (100000, 0) would stand at (50000, -70000) and not be
  // found.
  for (int i = 0; i < Board->Outline->PointCount; ++i)
    corner |= Board->Outline->Segments[i].vx == 100000 && Board->Outline->Segments[i].vy == 0;
  EXPECT_TRUE(corner);
  // The rewritten outline now closes: a second run leaves it alone.
  const auto fixed = Board->Outline->Segments;
  FixBoardOutlineFromShape();
  EXPECT_EQ(Board->Outline->Segments, fixed);
}

TEST_F(OutliningNamesTest, DesignatorLettersAreDistinctFirstCharactersInBoardOrder)
{
  Board->addComponent("R1", "0805", 0, 0);
  Board->addComponent("R2", "0805", 0, 0);
  Board->addComponent("C5", "0603", 0, 0);
  // A component with an empty designator has no first character and must add no entry, not even an
  // empty one.
  Board->addComponent("", "0603", 0, 0);
  TStringList letters;
  GetCurrentBoardDesignatorPrefixes(letters);
  // R1 and R2 share one R and C5 gives C; the order is that of the board, not of the alphabet.
  ASSERT_EQ(letters.Count(), 2);
  EXPECT_EQ(letters[0], "R");
  EXPECT_EQ(letters[1], "C");
  // The caller's list is kept and not repeated.
  TStringList more;
  more.Add("C");
  GetDesignatorPrefixes(Board, more);
  // C was in the list already, so only R is added, after it.
  ASSERT_EQ(more.Count(), 2);
  EXPECT_EQ(more[1], "R");
  // Without a board nothing is added, and the list is not cleared either.
  GetDesignatorPrefixes(nullptr, more);
  EXPECT_EQ(more.Count(), 2);
}

} // namespace
