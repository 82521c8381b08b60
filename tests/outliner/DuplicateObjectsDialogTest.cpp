// The duplicate-object dialog: stored choices, the search in both modes with its report, the
// footprint primitives it leaves alone, and the test-data file of tracks and arcs.
#include "outliner/DuplicateObjectsDialog.h"

#include "pcbaccess/UpdateOptions.h"
#include "platform/host/sim/SimPcbPrimitives.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"
#include "tests/support/GlobalStateFixture.h"

#include <cmath>

namespace
{

// Plays user actions into the duplicate-object dialog on a simulated board and reads the outcome
// from the message panel, the selection, the remaining objects and the settings store. Dialog
// queues the script first, and ShowModal then plays it. Choices stored by OK carry over to later
// dialogs of the same test, so some scripts hold little more than "Click OK". Panel rows stay from
// run to run, which is why tests clear them before a further search. The last test bypasses the
// script and calls the export and import of test data directly.
constexpr TCoord cBase = 10000000;
constexpr TCoord cWidth = 100000;

class DuplicateDialogTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    Board = Sim.addBoard("C:\\Job\\Check.PcbDoc");
  }
  /// A dialog as the duplicate command opens it (zero-length mode when asked), the user's actions
  /// queued as script lines.
  std::unique_ptr<TGetDuplicateObjects> Dialog(const std::vector<std::string>& aActions,
                                               bool aZeroLength = false)
  {
    // The dialog is made with the board that has the focus at this moment, so a test that wants
    // none must drop the focus before calling this.
    auto dialog = std::make_unique<TGetDuplicateObjects>(nullptr);
    dialog->FReg = GlobalReg;
    dialog->Caption = aZeroLength ? "Zero Length Tracks and Arcs" : "Duplicate Objects";
    if (aZeroLength)
    {
      dialog->FZeroLengthObjectsFlag = true;
      // With the kind group hidden, a script line such as "Tick Tracks" raises an exception in
      // this mode.
      dialog->Button4.Visible = dialog->Button5.Visible = dialog->GroupBox1.Visible = false;
    }
    TStringList script;
    for (const auto& line : aActions)
      script.Add(line);
    // The script has to be queued before ShowModal. An empty one closes the dialog as Cancel does.
    Dialogs->QueueScript(script);
    return dialog;
  }
  // Joins class, text and image index of each row with bars, as in "Report|No duplicate
  // objects|3", so that one comparison covers content, order and number of rows.
  std::vector<std::string> PanelTexts() const
  {
    std::vector<std::string> texts;
    for (const auto& row : Sim.Messages()->Rows)
      texts.push_back(row.MessageClass + "|" + row.MessageText + "|" +
                      std::to_string(row.ImageIndex));
    return texts;
  }
  // Tracks owned by components are included, which matters for the counts expected after a delete.
  std::vector<std::shared_ptr<TSimTrack>> Tracks() const
  {
    std::vector<std::shared_ptr<TSimTrack>> tracks;
    for (const auto& object : Board->Objects())
      if (auto track = std::dynamic_pointer_cast<TSimTrack>(object))
        tracks.push_back(track);
    return tracks;
  }
  // Calls with equal arguments give tracks that coincide exactly. Only the X of the far end
  // depends on aLength, so aLength is also the track's length.
  std::shared_ptr<TSimTrack> Track(TCoord aLength = 1000000, TV7_Layer aLayer = TopLayerV7())
  {
    return Board->addTrack(cBase, cBase, cBase + aLength, cBase, cWidth, aLayer);
  }

  /// A choice as the dialog stores it, in its own folder of the settings store.
  static bool Stored(const std::string& aName, bool aDefault = false)
  {
    // Pass the opposite of the expected value as aDefault. Stored("DoPads", true) coming back
    // false shows that false was really written, while a missing entry would give true.
    return GlobalReg->GetBooleanInFolder("DuplicateObjects", aName, aDefault);
  }
  static std::string StoredLayer()
  {
    return GlobalReg->GetStringInFolder("DuplicateObjects", "Layer", "none");
  }

  std::shared_ptr<TSimBoard> Board;
};

TEST_F(DuplicateDialogTest, FirstRunDefaultsThenOkStoresEveryChoiceAndCancelNone)
{
  auto first = Dialog({});
  EXPECT_EQ(first->ShowModal(), mrCancel) << "an empty script closes the dialog";
  EXPECT_EQ(first->Form.Caption, "Duplicate Objects");
  for (TCheckBox* box : {&first->TrackCB, &first->PadCB, &first->ViaCB, &first->FillCB,
                         &first->ArcCB, &first->TextCB, &first->RegionCb})
    EXPECT_FALSE(box->Checked()) << box->Caption;
  EXPECT_FALSE(first->AllLayerCB.Checked());
  ASSERT_GE(first->ComboBox1.Items.Count(), 2);
  EXPECT_EQ(first->ComboBox1.GetItemIndex(), 1) << "the second layer";
  EXPECT_TRUE(first->RadioButton7.Checked());
  EXPECT_FALSE(first->RadioButton8.Checked());
  EXPECT_EQ(StoredLayer(), "none") << "Cancel stores none";

  // The first entry differs from the preselected second one, so the stored layer can only come
  // from the choice made in the script.
  const std::string top = first->ComboBox1.Items[0];
  auto second = Dialog({"Tick Tracks", "Tick arcs", "Choose " + top, "Click Delete", "Click OK"});
  second->Form.Left = 120;
  EXPECT_EQ(second->ShowModal(), mrOk);
  EXPECT_EQ(StoredLayer(), top);
  EXPECT_TRUE(Stored("DoTracks"));
  EXPECT_TRUE(Stored("DoArcs"));
  EXPECT_FALSE(Stored("DoPads", true));
  EXPECT_FALSE(Stored("DoAllLayers", true));
  EXPECT_TRUE(Stored("Delete"));
  // The window position is kept at the root of the store, not in the folder that holds the
  // choices.
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("Left"), 120);

  // The next run comes up as it was left; ticking "All Layers" hides the layer list.
  auto third = Dialog({"Tick All Layers", "Untick Tracks", "Click Cancel"});
  EXPECT_EQ(third->ShowModal(), mrCancel);
  EXPECT_EQ(third->Form.Left, 120);
  EXPECT_EQ(third->ComboBox1.Text(), top);
  // "Click Delete" in the second run was stored, so this button of the pair now comes up checked.
  EXPECT_TRUE(third->RadioButton8.Checked());
  EXPECT_FALSE(third->RadioButton7.Checked());
  EXPECT_FALSE(third->ComboBox1.Visible);
  EXPECT_TRUE(Stored("DoTracks")) << "Cancel stores nothing";
}

TEST_F(DuplicateDialogTest, ChoicesStayOutOfTheCopperOptionsOfTheNextExport)
{
  // A store from before the folder: the root values still give the dialog's first choices.
  GlobalReg->SetBooleanInRegistry("DoTracks", true);
  auto dialog = Dialog({"Untick Tracks", "Tick Pads", "Tick Vias", "Click OK"});
  dialog->ShowModal();
  EXPECT_TRUE(Stored("DoPads"));
  // The default of true shows that the unticked box was written to the folder as false.
  EXPECT_FALSE(Stored("DoTracks", true));

  // The export's copper options are as they were before the check.
  bool outline, cutOuts, holes, keepouts, heights, components, pads, vias, tracks, polygons, planes,
      overlays, overlayText;
  ReadUpdateFromPcbSettings(*GlobalReg, outline, cutOuts, holes, keepouts, heights, components,
                            pads, vias, tracks, polygons, planes, overlays, overlayText);
  // The root value is still true although the dialog has just stored false under the same name in
  // its folder.
  EXPECT_TRUE(tracks);
  EXPECT_FALSE(pads);
  EXPECT_FALSE(vias);

  // Once saved, the folder decides: the root "DoTracks" no longer ticks the box.
  auto next = Dialog({"Click Cancel"});
  next->ShowModal();
  EXPECT_FALSE(next->TrackCB.Checked());
  EXPECT_TRUE(next->PadCB.Checked());
}

TEST_F(DuplicateDialogTest, NoKindTickedIsNothingToDo)
{
  // Two coinciding tracks are present, so the empty result comes from no kind being ticked and not
  // from a board without duplicates.
  Track();
  Track();
  EXPECT_EQ(Dialog({"Click OK"})->ShowModal(), mrOk);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Nothing to do"});
  EXPECT_EQ(PanelTexts(), std::vector<std::string>{"Report|No duplicate objects|3"});
  EXPECT_EQ(Tracks().size(), 2u);
}

TEST_F(DuplicateDialogTest, SelectReportsAndSelectsTheLaterOfThreeCoincidingTracks)
{
  // The declarators are evaluated from left to right, so a is the oldest track. It serves as the
  // reference and stays unselected.
  auto a = Track(), b = Track(), c = Track();
  auto dialog = Dialog({"Tick Tracks", "Choose Top Layer", "Click OK"});
  dialog->ShowModal();
  EXPECT_EQ(PanelTexts(), (std::vector<std::string>{
                              "Report|2 duplicate objects found - double click in row to jump to "
                              "object|4",
                              "Zarize|Track on Top Layer|12",
                              "Zarize|Track on Top Layer|12",
                          }));
  EXPECT_FALSE(a->Selected);
  EXPECT_TRUE(b->Selected);
  EXPECT_TRUE(c->Selected);
  EXPECT_EQ(dialog->StatusBar1.Panels[0].Text, "Duplicate Objects found: 2");
  // In select mode the duplicates stay on the board.
  EXPECT_EQ(Tracks().size(), 3u);
}

TEST_F(DuplicateDialogTest, DeleteRemovesDuplicatesButNothingOfAFootprint)
{
  Track();
  Track();
  Track();
  Dialog({"Tick Tracks", "Choose Top Layer", "Click Delete", "Click OK"})->ShowModal();
  // Deleting reports only the total, with no row for each object.
  EXPECT_EQ(PanelTexts(), std::vector<std::string>{"Report|2 objects deleted|4"});
  EXPECT_EQ(Tracks().size(), 1u);

  // A free track lying on a component's track: neither is collected.
  Sim.Messages()->Rows.clear();
  auto comp = Board->addComponent("U1", "SO8", cBase, cBase);
  // Placed 500000 higher in Y, well away from the track that survived the first run.
  auto owned = Board->addTrack(cBase, cBase + 500000, cBase + 1000000, cBase + 500000, cWidth);
  comp->AddPCBObject(owned);
  Board->addTrack(cBase, cBase + 500000, cBase + 1000000, cBase + 500000, cWidth);
  // Tracks, Top Layer and Delete are still in force from the choices stored by the previous OK.
  Dialog({"Click OK"})->ShowModal();
  EXPECT_EQ(PanelTexts(), std::vector<std::string>{"Report|No duplicate objects|3"});
  // The survivor of the first run, the component's track and the free track on top of it make
  // three.
  EXPECT_EQ(Tracks().size(), 3u);
  EXPECT_TRUE(owned->GetState_InComponent());
}

TEST_F(DuplicateDialogTest, ZeroLengthModeSearchesAllLayersAtOneThousand)
{
  // The lengths lie on both sides of the limit: 900 and exactly 1000 count as zero length, 1100
  // does not.
  auto shortTop = Track(900);
  Track(1100);
  auto shortMech = Track(1000, MechanicalLayerV7(1));
  auto dialog = Dialog({"Tick All Layers", "Click OK"}, true);
  // The action is played directly, outside the queued script, so the script is still complete for
  // ShowModal.
  EXPECT_THROW(dialog->Form.PlayAction("Tick Tracks"), Exception) << "the kind group is hidden";
  dialog->ShowModal();
  EXPECT_EQ(PanelTexts(), (std::vector<std::string>{
                              "Report|2 zero length objects found - double click in row to jump "
                              "to object|4",
                              "Zarize|Track on Top Layer|12",
                              "Zarize|Track on Mechanical 1|12",
                          }));
  EXPECT_TRUE(shortTop->Selected);
  EXPECT_TRUE(shortMech->Selected);
  Sim.Messages()->Rows.clear();
  Dialog({"Click Delete", "Click OK"}, true)->ShowModal();
  EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"Report|2 objects deleted|4"}))
      << "all layers as stored";
  // Only the 1100 unit track is left.
  EXPECT_EQ(Tracks().size(), 1u);

  // A footprint's zero-length track is neither reported nor deleted.
  Sim.Messages()->Rows.clear();
  auto comp = Board->addComponent("U1", "SO8", cBase, cBase);
  // At 500 units it is well within the limit, so only belonging to a component protects it.
  auto owned = Board->addTrack(cBase, cBase + 500000, cBase + 500, cBase + 500000, cWidth);
  comp->AddPCBObject(owned);
  Dialog({"Click Delete", "Click OK"}, true)->ShowModal();
  EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"Report|No zero length objects|3"}));
  EXPECT_TRUE(owned->IsOnBoard());
}

TEST_F(DuplicateDialogTest, HelpAndTheDialogWithoutABoard)
{
  // The "No" answers the box that the missing help file brings up, and after it the script can go
  // on to Cancel.
  auto dialog = Dialog({"Click Help", "No", "Click Cancel"});
  dialog->FHelpFileName = "Help\\ZeZuzizev.iza";
  dialog->FHelpTopic = "Duplicate_Objects";
  dialog->ShowModal();
  const auto boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 1u) << "the help file is missing";
  EXPECT_NE(boxes[0].find("ZeZuzizev.iza"), std::string::npos) << boxes[0];

  // Without a board nothing is loaded, so OK neither stores the unloaded controls nor searches.
  Sim.focusDocument(nullptr);
  // A marker value: the unloaded check box is clear, so storing the controls would turn this into
  // false.
  GlobalReg->SetBooleanInRegistry("DoTracks", true);
  auto boardless = Dialog({"Click OK"});
  EXPECT_FALSE(boardless->FBoard);
  EXPECT_EQ(boardless->ShowModal(), mrOk);
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("DoTracks"));
  EXPECT_EQ(GlobalReg->GetStringFromRegistryExt("Layer", "none"), "none");
  EXPECT_TRUE(Sim.Messages()->Rows.empty());
}

TEST_F(DuplicateDialogTest, TestDataRoundTripsOntoTheCurrentLayer)
{
  const std::string folder = CreateUniqueTempDir("testdata-");
  // The name has no extension, and the export is expected to add ".txt" itself.
  const std::string file = IncludeTrailingPathDelimiter(folder) + "objects";
  // The width of 50000 differs from the 100000 that the import assigns, so the check further down
  // can tell the two apart.
  auto track = Board->addTrack(cBase, cBase, cBase + 400000, cBase + 300000, 50000);
  // A lower-right quarter: from 270 to 360 degrees.
  auto arc = Board->addArc(cBase, cBase, 500000, 270, 360, 20000);
  track->Selected = arc->Selected = true;
  auto dialog = Dialog({});
  Dialogs->QueuePick(file);
  dialog->GetTestData();
  std::string text;
  ASSERT_TRUE(ReadFileBytes(file + ".txt", text));
  // A track line holds both ends and the width. An arc line holds start, end, centre, radius and
  // width: at radius 500000, 270 degrees gives the start (10000000, 9500000) and 360 the end
  // (10500000, 10000000).
  EXPECT_EQ(text, "10000000,10000000,10400000,10300000,50000\r\n"
                  "10000000,9500000,10500000,10000000,10000000,10000000,500000,20000\r\n");

  // The file has no field for a layer. Switching the current layer first shows that imported
  // objects take theirs from the board.
  Board->SetState_CurrentLayerV7(BottomLayerV7());
  // The old object count is also the index of the first imported object, since new ones are
  // appended in file order.
  const size_t before = Board->Objects().size();
  Dialogs->QueuePick(file + ".txt");
  dialog->ImportTestData();
  const auto objects = Board->Objects();
  ASSERT_EQ(objects.size(), before + 2);
  const auto newTrack = std::dynamic_pointer_cast<TSimTrack>(objects[before]);
  const auto newArc = std::dynamic_pointer_cast<TSimArc>(objects[before + 1]);
  ASSERT_TRUE(newTrack && newArc);
  EXPECT_EQ(newTrack->X1, cBase);
  EXPECT_EQ(newTrack->Y2, cBase + 300000);
  EXPECT_EQ(newTrack->Width, 100000) << "10 mil whatever the file says";
  EXPECT_EQ(newTrack->Layer, BottomLayerV7());
  EXPECT_EQ(newArc->GetState_LineWidth(), 100000);
  EXPECT_EQ(newArc->Layer, BottomLayerV7());
  // The ends of an arc follow from centre, radius and angles, so one unit of rounding is allowed
  // on each coordinate.
  EXPECT_LE(std::abs(newArc->GetState_StartX() - arc->GetState_StartX()), 1);
  EXPECT_LE(std::abs(newArc->GetState_StartY() - arc->GetState_StartY()), 1);
  EXPECT_LE(std::abs(newArc->GetState_EndX() - arc->GetState_EndX()), 1);
  EXPECT_LE(std::abs(newArc->GetState_EndY() - arc->GetState_EndY()), 1);

  // Short lines, six fields (no radius) and more than eight add nothing; five fields add a track.
  ASSERT_TRUE(WriteFileAtomically(file + ".txt", "1,2,3\r\n0,0,1000,0,0,0\r\n1,2,3,4,5,6,7,8,9\r\n"
                                                 "0,0,1000,0,10\r\n"));
  Dialogs->QueuePick(file + ".txt");
  dialog->ImportTestData();
  // Two objects came from the first import, so exactly one of the four lines has added a third.
  ASSERT_EQ(Board->Objects().size(), before + 3);
  const auto five = std::dynamic_pointer_cast<TSimTrack>(Board->Objects().back());
  ASSERT_TRUE(five);
  EXPECT_EQ(five->X2 - five->X1, 1000);
  EXPECT_EQ(five->Width, 100000);
  DeleteTree(folder);
}

} // namespace
