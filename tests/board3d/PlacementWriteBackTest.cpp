// Placement write-back from the assembly: moves, turns and flips in their modify pairs, new
// components, footprint changes, the missing list, the edit bracket and zoom, the difference report
// and the outline track placers.
#include "platform/host/sim/SimPcbBodies.h"
#include "tests/board3d/PlacementFixture.h"

#include <algorithm>
#include <utility>

namespace
{

using namespace Placement;

// Drives the write-back of assembly placements into a simulated board and checks what the
// components, the event log and the message panel show afterwards. SetUp makes a board and a form;
// a test appends placement records with Add, gives each an action, then calls the form's apply,
// report or track-placing methods. In the log, board messages 1 and 3 come as the pair around a
// change and 2 announces a new component. The log keeps growing through a test, so expected
// message lists cover everything done so far, and tests that loop over cases empty the record list
// or request a new form.
class WriteBackTest : public PlacementTest
{
protected:
  // The board is added before the form is requested; OriginIsAddedBeforeTheMove repeats this order
  // for its second board.
  void SetUp() override
  {
    PlacementTest::SetUp();
    Board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
    Data = Request();
  }
  /// Appends a record for aComp (or one from the assembly when aComp is empty) with an action.
  std::shared_ptr<TPartPlacementObject> Add(const std::string& aDes,
                                            const std::shared_ptr<TSimComponent>& aComp,
                                            TUpdateAction aAction, double aX = 0, double aY = 0,
                                            double aRot = 0, bool aTop = true)
  {
    // The list and the caller share the record, so a test can still set fields such as fFootprint
    // or FHeight through the returned pointer, as long as it does so before the apply or report
    // call.
    auto record =
        TIdfPartPlacementObject::Create<TPartPlacementObject>(aDes, "0603", "", aX, aY, aRot, aTop);
    record->fComp = aComp;
    record->FUpdateAction = aAction;
    Data->FPartPlacementList->Add(record);
    return record;
  }
  /// The message numbers of the board messages so far, in order.
  std::vector<std::string> Messages() const
  {
    std::vector<std::string> ids;
    for (const auto& event : Sim.Log().OfKind("board-message"))
      ids.push_back(event.Fields[1]);
    return ids;
  }
  // Joins the name and the parameters of each logged process with a space, so a zoom to the board
  // reads "PCB:Zoom Action=Board".
  std::vector<std::string> Processes() const
  {
    std::vector<std::string> lines;
    for (const auto& event : Sim.Log().OfKind("process"))
      lines.push_back(event.Fields[0] + " " + event.Fields[1]);
    return lines;
  }

  std::shared_ptr<TSimBoard> Board;
  // Assigning a new Request() drops the earlier form together with its records, which is how a
  // test starts again with an empty list and an empty message panel.
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
};

TEST_F(WriteBackTest, MovesTurnAboveTheToleranceAndRoundHalfToEven)
{
  auto r1 = Board->addComponent("R1", "0603", 0, 0);
  auto r2 = Board->addComponent("R2", "0603", 0, 0);
  r1->Rotation = 90;
  r2->Rotation = 90;
  // Ties go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4, -2.5 becomes -2 and 1000000.5
  // becomes 1000000. The turn of R1 differs by 0.0005 degrees and is dropped, that of R2 by 0.002
  // and is written, so the tolerance lies between the two.
  Add("R1", r1, uaMOVE, 2.5, 3.5, 90.0005);
  Add("R2", r2, uaMOVE, -2.5, 1e6 + 0.5, 90.002);
  Data->ApplyUpdatePlacementFromAssembly();
  EXPECT_EQ(r1->X, 2);
  EXPECT_EQ(r1->Y, 4);
  EXPECT_EQ(r1->Rotation, 90) << "0.0005 degrees is left alone";
  EXPECT_EQ(r2->X, -2);
  EXPECT_EQ(r2->Y, 1000000);
  EXPECT_EQ(r2->Rotation, 90.002);
  // One pair per component: R2 is both moved and turned, yet adds a single 1 and 3, so the turn
  // shares the pair of the move.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"1", "3", "1", "3"}));
  ASSERT_EQ(Data->fMessagePanelMgr->Count(), 2);
  const auto entry = Data->fMessagePanelMgr->GetObject(0);
  // The text has two spaces between designator and verb, unlike the difference report, which puts
  // one there.
  EXPECT_EQ(entry->MessageText(), "R1" + std::string(" ") + " Moved ");
  EXPECT_EQ(entry->MessageClass(), "Report");
  EXPECT_EQ(entry->ImageIndex(), 12);
  EXPECT_EQ(entry->Process(), "PCB:Zoom");
}

TEST_F(WriteBackTest, ASideChangeIsAFlipInItsOwnModifyPairAfterTheMove)
{
  // Starts on the bottom while the record asks for the top, so the move also needs a change of
  // side.
  auto u1 = Board->addComponent("U1", "SO8", 1000, 0, BottomLayerV7());
  // The added track shows where the mirror axis lies. The move by 1000 takes its far end from 3000
  // to 4000, and the flip about X = 2000 takes that to 0; flipping before the move would give a
  // different order of steps to check.
  u1->AddPCBObject(Board->addTrack(1000, 0, 3000, 0, 100, V6LayerToV7Layer(eV6_BottomOverlay)));
  Add("U1", u1, uaMOVE, 2000, 500, 0, true);
  Data->ApplyUpdatePlacementFromAssembly();
  // The first 1 and 3 belong to the move, the second to the flip.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"1", "3", "1", "3"}));
  EXPECT_EQ(u1->Layer, TopLayerV7());
  EXPECT_EQ(u1->X, 2000) << "moved first, then flipped about the new location";
  const auto track = std::dynamic_pointer_cast<TSimTrack>(u1->Children.back());
  ASSERT_TRUE(track);
  EXPECT_EQ(track->Layer, V6LayerToV7Layer(eV6_TopOverlay));
  EXPECT_EQ(track->X2, 0) << "mirrored: 2 x 2000 - 4000";
  EXPECT_TRUE(u1->DesignatorText->Mirror);
}

TEST_F(WriteBackTest, NewComponentsBySide)
{
  // Every component whose height the assembly tells gets that height and a body of it, turned
  // with the component on either side; one of unknown height gets neither.
  struct TCase
  {
    const char* Name;
    bool Top;
    double Rotation;
    // Zero stands for a height the assembly does not tell; the case with 0 expects no body.
    double Height;
    bool Body;
  } cases[] = {
      {"bottom at 0", false, 0, 1000, true},     {"top at 0", true, 0, 1000, true},
      {"bottom at 360", false, 360, 1000, true}, {"top at 90", true, 90, 1000, true},
      {"bottom at 45", false, 45, 2500, true},   {"top at 90, height unknown", true, 90, 0, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    // The form is reused by every case, so the record of the case before has to go or it would be
    // placed a second time.
    Data->FPartPlacementList->FreeObjectsInList();
    // With no host component and uaPLACE, applying the list creates one at the given place.
    auto record = Add("X1", nullptr, uaPLACE, 5000, 6000, c.Rotation, c.Top);
    record->fFootprint = "NEW";
    record->FComment = "made";
    // A part that is not electrical must come out as a mechanical component kind, checked below.
    record->FIsElectrical = false;
    // A rectangle off the component's origin: 10 to 50 mil along X, -20 to 20 mil across.
    const double x1 = 100000, x2 = 500000, h = 200000;
    record->FOutlineList()->AddLine(x1, -h, x2, -h);
    record->FOutlineList()->AddLine(x2, -h, x2, h);
    record->FOutlineList()->AddLine(x2, h, x1, h);
    record->FOutlineList()->AddLine(x1, h, x1, -h);
    // Stays at 1000 in all cases while FHeight varies. In the 45 degree case FHeight is 2500 and
    // the body must be 2500 high, which shows that the record's height decides, not the outline's.
    record->FOutlineList()->BodyHeight = 1000;
    record->FHeight = c.Height;
    // New objects are appended to the board, so the count taken here is the index of the component
    // about to be created.
    const size_t before = Board->Objects().size();
    Data->ApplyUpdatePlacementFromAssembly();
    auto objects = Board->Objects();
    ASSERT_GT(objects.size(), before);
    const auto comp = std::dynamic_pointer_cast<TSimComponent>(objects[before]);
    ASSERT_TRUE(comp);
    EXPECT_EQ(comp->X, 5000);
    EXPECT_EQ(comp->Pattern, "NEW");
    EXPECT_EQ(comp->ComponentKind, eComponentKind_Mechanical);
    EXPECT_EQ(comp->Rotation, c.Rotation);
    EXPECT_EQ(comp->Layer, c.Top ? TopLayerV7() : BottomLayerV7());
    EXPECT_EQ(comp->GetState_Height(), c.Height);
    int tracks = 0, pads = 0, bodies = 0;
    // Starts inside out, with the low sides at 2^30 and the high sides at -2^30, so the first
    // track end sets all four sides and later ends can only widen the box.
    TCoordRect drawn{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    std::shared_ptr<TSimComponentBody> body;
    for (const auto& child : comp->Children)
    {
      if (const auto track = std::dynamic_pointer_cast<TSimTrack>(child))
      {
        ++tracks;
        for (const auto& [x, y] :
             {std::pair{track->X1, track->Y1}, std::pair{track->X2, track->Y2}})
        {
          drawn.left = std::min(drawn.left, x), drawn.bottom = std::min(drawn.bottom, y);
          drawn.right = std::max(drawn.right, x), drawn.top = std::max(drawn.top, y);
        }
        // At 10000 units to the mil, the outline is drawn 10 mil wide; the pad checked below is 40
        // mil across and has no hole.
        EXPECT_EQ(track->Width, 100000);
        EXPECT_EQ(track->Layer, V6LayerToV7Layer(c.Top ? eV6_TopOverlay : eV6_BottomOverlay));
      }
      if (const auto pad = std::dynamic_pointer_cast<TSimPad>(child))
      {
        ++pads;
        EXPECT_EQ(pad->GetState_TopXSize(), 400000);
        EXPECT_EQ(pad->GetState_HoleSize(), 0);
        EXPECT_EQ(pad->Layer, c.Top ? TopLayerV7() : BottomLayerV7());
      }
      if (const auto made = std::dynamic_pointer_cast<TSimComponentBody>(child))
      {
        ++bodies;
        body = made;
      }
    }
    EXPECT_EQ(tracks, 4);
    EXPECT_EQ(pads, 1);
    EXPECT_EQ(bodies, c.Body ? 1 : 0);
    if (body)
    {
      // The body lies where the turned outline is drawn (within a unit of rounding).
      const TCoordRect box = body->BoundingRectangle();
      EXPECT_NEAR(box.left, drawn.left, 1);
      EXPECT_NEAR(box.bottom, drawn.bottom, 1);
      EXPECT_NEAR(box.right, drawn.right, 1);
      EXPECT_NEAR(box.top, drawn.top, 1);
      EXPECT_EQ(body->GetOverallHeight(), c.Height);
    }
    EXPECT_EQ(comp->DesignatorText->Text, "X1");
    EXPECT_TRUE(comp->NameOn);
    EXPECT_EQ(comp->CommentText->Text, "made");
    EXPECT_FALSE(comp->CommentOn);
    EXPECT_EQ(comp->DesignatorText->Mirror, !c.Top);
    EXPECT_EQ(comp->CommentText->Mirror, !c.Top);
    EXPECT_EQ(comp->DesignatorText->Layer,
              c.Top ? V6LayerToV7Layer(eV6_TopOverlay) : V6LayerToV7Layer(eV6_BottomOverlay));
    if (!c.Top)
    {
      EXPECT_EQ(comp->CommentText->Layer, BottomLayerV7()) << "the bottom signal layer";
    }
    EXPECT_TRUE(Data->fMessagePanelMgr->Count() == 0) << "no entry for a created component";
  }
}

TEST_F(WriteBackTest, TheBoardHearsOfANewComponentBeforeItIsAdded)
{
  Add("X1", nullptr, uaPLACE, 0, 0);
  // Makes the first call that adds an object to the board fail, so the run breaks off right after
  // the announcement.
  Sim.Script().FailOn("IPCB_Board.AddPCBObject", 1, "add refused");
  EXPECT_THROW(Data->ApplyUpdatePlacementFromAssembly(), std::exception);
  // Message 2 is already logged although the add was refused, which proves the order named in the
  // test.
  EXPECT_EQ(Messages(), std::vector<std::string>{"2"});
  // Creating a component opens a bracket inside the one around the whole run. Both must close when
  // the exception passes through, or the host would be left in its update state.
  EXPECT_EQ(LinesOf("pcb-postprocess").size(), 2u) << "both brackets closed";
  EXPECT_TRUE(Processes().empty()) << "no zoom after an error";
}

TEST_F(WriteBackTest, BracketProgressAndZoomAlsoWithNothingToDo)
{
  Add("R1", Board->addComponent("R1", "0603", 0, 0), uaNONE);
  Add("R2", Board->addComponent("R2", "0603", 0, 0), uaNONE);
  Data->ApplyUpdatePlacementFromAssembly();
  EXPECT_EQ(LinesOf("pcb-preprocess"), std::vector<std::string>{"pcb-preprocess\t1"});
  EXPECT_EQ(LinesOf("pcb-postprocess"), std::vector<std::string>{"pcb-postprocess\t1"});
  // The 2 in the progress line matches the two records in the list, although neither has anything
  // to change.
  EXPECT_EQ(LinesOf("progress-start"),
            std::vector<std::string>{"progress-start\t1\t2\tUpdating Components"});
  EXPECT_EQ(Processes(), std::vector<std::string>{"PCB:Zoom Action=Board"});
  EXPECT_EQ(Data->fMessagePanelMgr->Count(), 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(WriteBackTest, ComponentsTheAssemblyLacksAreListedOnly)
{
  for (int i = 0; i < 9; ++i)
  {
    const std::string des = "R" + std::to_string(i);
    // Records 3 and 7 are marked for deletion; the others carry no action and must not show up in
    // the list.
    Add(des, Board->addComponent(des, "0603", 0, 0), i == 3 || i == 7 ? uaDELETE : uaNONE);
  }
  Add("X9", nullptr, uaDELETE); // no host component: no line
  Data->ApplyUpdatePlacementFromAssembly();
  EXPECT_EQ(Texts(*Data),
            (std::vector<std::string>{
                "The following components do not exist in the Assembly:", "R3", "R7"}));
  // The heading carries image 3 and the component lines carry image 12, the same split the
  // difference report uses between plain and zoomable entries.
  EXPECT_EQ(Data->fMessagePanelMgr->GetObject(0)->ImageIndex(), 3);
  EXPECT_EQ(Data->fMessagePanelMgr->GetObject(1)->ImageIndex(), 12);
  // Each simulated component counts three times on the board: itself and the two children
  // addComponent gives it.
  EXPECT_EQ(Board->Objects().size(), 9u * 3) << "nothing deleted";
}

TEST_F(WriteBackTest, FootprintChangeOnlyForAnotherFootprint)
{
  auto r1 = Board->addComponent("R1", "0603", 0, 0);
  auto r2 = Board->addComponent("R2", "0603", 0, 0);
  Add("R1", r1, uaCHANGE)->fFootprint = "0805";
  // An empty footprint names nothing to change to, so R2 keeps its pattern and gets neither a
  // message pair nor a panel entry.
  Add("R2", r2, uaCHANGE)->fFootprint = "";
  Add("X1", nullptr, uaCHANGE);
  // Index 2 is the third record added, X1, which has no host component; the call reports false
  // instead of failing.
  EXPECT_FALSE(Data->ChangeFootprintByPlaceIndex(2));
  Data->ApplyUpdatePlacementFromAssembly();
  EXPECT_EQ(r1->Pattern, "0805");
  EXPECT_EQ(r2->Pattern, "0603");
  EXPECT_EQ(Texts(*Data), std::vector<std::string>{"R1  Footprint Changed "});
  EXPECT_EQ(Messages(), (std::vector<std::string>{"1", "3"}));
}

TEST_F(WriteBackTest, OriginIsAddedBeforeTheMove)
{
  auto board = Sim.addBoard("C:\\Job\\Origin.PcbDoc", 10000, 20000);
  // The form from SetUp was requested before this board existed, so a new one is needed for the
  // board with the origin.
  Data = Request();
  auto r1 = board->addComponent("R1", "0603", 0, 0);
  // Record coordinates are relative to the board origin: 5 + 10000 gives 10005 and 5 + 20000 gives
  // 20005.
  Add("R1", r1, uaMOVE, 5, 5);
  Data->ApplyUpdatePlacementFromAssembly();
  EXPECT_EQ(r1->X, 10005);
  EXPECT_EQ(r1->Y, 20005);
}

TEST_F(WriteBackTest, DifferenceReportOneTableForBothModes)
{
  auto r1 = Board->addComponent("R1", "0603", 0, 0);
  // The report words two actions from the other side than the apply call: uaPLACE is reported as
  // missing from the assembly and uaDELETE as deleted from the PCB. Entries for a host component
  // have image 12 and a zoom; those without one, and the line for no differences, have image 3 and
  // none.
  struct TCase
  {
    const char* Name;
    TUpdateAction Action;
    bool WithComponent;
    const char* Comment;
    std::string Text;
    const char* Class;
    int Image;
    bool Zoom;
  } cases[] = {
      {"move with reasons", uaMOVE, true, " | Co-ordinates",
       "R1" + std::string(" Moved ") + " " + " | Co-ordinates", "Zarize", 12, true},
      {"move without reasons", uaMOVE, true, "", "R1 Moved ", "Zarize", 12, true},
      {"only on the PCB", uaPLACE, true, "", "R1 missing from Assembly", "Zarize", 12, true},
      {"only in the assembly", uaDELETE, false, "", "X deleted from PCB", "Report", 3, false},
      {"footprint", uaCHANGE, true, "", "R1 Footprint Changed ", "Zarize", 12, true},
      {"none", uaNONE, true, "", "No Placement Differences", "Report", 3, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    // A new form for each case keeps the panel to the single entry that the case expects.
    Data = Request();
    // The reasons for a move travel in FComment and are appended to the text; an empty comment
    // leaves just "R1 Moved ".
    Add(c.WithComponent ? "R1" : "X", c.WithComponent ? r1 : nullptr, c.Action)->FComment =
        c.Comment;
    Data->ReportPlacementDifferences();
    ASSERT_EQ(Data->fMessagePanelMgr->Count(), 1);
    const auto entry = Data->fMessagePanelMgr->GetObject(0);
    EXPECT_EQ(entry->MessageText(), c.Text);
    EXPECT_EQ(entry->MessageClass(), c.Class);
    EXPECT_EQ(entry->ImageIndex(), c.Image);
    EXPECT_EQ(entry->Process() == "PCB:Zoom", c.Zoom);
  }
  EXPECT_EQ(r1->X, 0) << "the report changes nothing";
}

TEST_F(WriteBackTest, TrackPlacers)
{
  TBoardOutlineObjectList list;
  list.AddLine(0, 0, 1000, 0);
  list.AddArc(500, 0, 0, 500, 0, 0, 500, 0, 90);
  // Marks the arc from 0 to 90 degrees as clockwise, which the placer turns into start 90 and end
  // 0.
  list.GetRecord(1)->IsCW = true;
  list.AddCircle(2000, 0, 300);
  list.AddText(0, 0, 0, 100, "Arial", "skipped", false, false, false);
  Data->PlaceTracksAndArcsFromList(list, 2000, TopLayerV7(), true);
  auto objects = Board->Objects();
  // Four entries give three objects, because the text entry is passed over; the order of the rest
  // is kept.
  ASSERT_EQ(objects.size(), 3u);
  const auto track = std::dynamic_pointer_cast<TSimTrack>(objects[0]);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->Width, 2000);
  EXPECT_TRUE(track->Keepout);
  const auto circle = std::dynamic_pointer_cast<TSimArc>(objects[2]);
  ASSERT_TRUE(circle);
  // A circle is placed as an arc, so its angles must span a full turn.
  EXPECT_EQ(circle->EndAngle - circle->StartAngle, 360);

  auto comp = Board->addComponent("U1", "SO8", 10000, 20000);
  Data->PlaceComponentTracksAndArcsFromList(comp, list, 3000, V6LayerToV7Layer(eV6_TopOverlay),
                                            false);
  // The first two children come from addComponent, so the placed track, arc and circle are at
  // indexes 2, 3 and 4.
  ASSERT_EQ(comp->Children.size(), 2u + 3u);
  const auto compTrack = std::dynamic_pointer_cast<TSimTrack>(comp->Children[2]);
  ASSERT_TRUE(compTrack);
  // List coordinates are added to the component's location: 10000 + 1000 gives 11000.
  EXPECT_EQ(compTrack->X2, 11000) << "relative to the component";
  EXPECT_FALSE(compTrack->Keepout);
  const auto arc = std::dynamic_pointer_cast<TSimArc>(comp->Children[3]);
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->CenterY, 20000);
  EXPECT_EQ(arc->StartAngle, 90) << "a clockwise arc's angles swapped";
  EXPECT_EQ(arc->EndAngle, 0);
}

} // namespace
