// The substitute PCB editor: object factory, edit bracket, boards, components, outline, options.
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Exercises the simulated PCB editor and checks its answers against worked values. Each test
// starts with a fresh board, and objects reach it in two ways: the board's add helpers create and
// attach in one step, while the factory returns loose objects that a test attaches through the
// board or a component. The tests then read back geometry, ownership, the document's Modified flag
// or the simulation's log. Scripted failures must be set before the call they hit. Lifetime tests
// drop their shared pointers step by step, so the order of the resets matters.
class PcbBoardTest : public THostSimTest
{
protected:
  // The base fixture is constructed before this member, so Sim is ready here. Opening a board in
  // the initializer also makes it the current document before a test body runs.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Designs\\Main.PcbDoc");
  // Asks the host again on each call instead of keeping the pointer, so a change made to the
  // editor between two calls is seen.
  std::shared_ptr<IPCB_ServerInterface> Editor() { return GetPCBEditor(); }
};

TEST_F(PcbBoardTest, FactoryGivesUnattachedObjectsWithDefaults)
{
  auto editor = Editor();
  ASSERT_TRUE(editor);
  auto pad = std::dynamic_pointer_cast<IPCB_Pad>(
      editor->PCBObjectFactory(ePadObject, eNoDimension, eCreate_Default));
  ASSERT_TRUE(pad);
  // A factory object belongs to nothing yet: both the board and the component must be attached
  // later, by AddPCBObject.
  EXPECT_FALSE(pad->GetBoard());
  EXPECT_FALSE(pad->GetState_InComponent());
  EXPECT_EQ(pad->GetState_V7Layer(), MultiLayerV7());
  EXPECT_EQ(pad->GetState_TopXSize(), cDefaultPadSize);
  EXPECT_EQ(pad->GetState_HoleSize(), cDefaultPadHole);
  EXPECT_TRUE(pad->GetState_Plated());
  EXPECT_TRUE(pad->GetState_Moveable());
  auto via = std::dynamic_pointer_cast<IPCB_Via>(
      editor->PCBObjectFactory(eViaObject, eNoDimension, eCreate_Default));
  ASSERT_TRUE(via);
  EXPECT_EQ(via->GetState_LowLayer(), TopLayerV7());
  EXPECT_EQ(via->GetState_HighLayer(), BottomLayerV7());
  EXPECT_FALSE(via->StartLayer()); // no board, no layer stack yet
  auto text = std::dynamic_pointer_cast<IPCB_Text>(
      editor->PCBObjectFactory(eTextObject, eNoDimension, eCreate_Default));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetState_FontName(), "Arial");
  EXPECT_EQ(text->GetState_Layer(), eV6_TopOverlay);
  // These kinds are checked only for being creatable; the kind is printed on failure because the
  // loop gives no other hint which one was missing.
  for (TObjectId kind : {eTrackObject, eArcObject, eFillObject, eComponentObject})
    EXPECT_TRUE(editor->PCBObjectFactory(kind, eNoDimension, eCreate_Default)) << kind;
  // None of the objects made above may have slipped onto the open board, which would make a later
  // AddPCBObject look like a duplicate.
  EXPECT_TRUE(Board->Objects().empty());
}

// Two ways to make the factory fail are covered: a scripted answer that is consumed by one call,
// and a flag on the server that is set directly. Both give an empty pointer, not an exception, so
// callers have to test the result.
TEST_F(PcbBoardTest, FactoryGivesEmptyUnderInjection)
{
  Sim.Script().AddAnswer("IPCB_ServerInterface.PCBObjectFactory", "empty");
  EXPECT_FALSE(Editor()->PCBObjectFactory(eTrackObject, eNoDimension, eCreate_Default));
  EXPECT_TRUE(Editor()->PCBObjectFactory(eTrackObject, eNoDimension,
                                         eCreate_Default)); // the answer is used once
  Sim.PcbServer()->EmptyFactoryResults = true;
  EXPECT_FALSE(Editor()->PCBObjectFactory(eTrackObject, eNoDimension, eCreate_Default));
}

// A host without the PCB editor is reported by an empty pointer, so the lookup itself must not
// throw.
TEST_F(PcbBoardTest, WithoutPcbEditorGetPcbEditorIsEmpty)
{
  Sim.RemovePcbEditor();
  EXPECT_FALSE(GetPCBEditor());
}

TEST_F(PcbBoardTest, NamedHostCallThrowsOnItsKthUse)
{
  // The count selects the second AddPCBObject after this line; the first one goes through as
  // usual.
  Sim.Script().FailOn("IPCB_Board.AddPCBObject", 2, "no room");
  auto track = Editor()->PCBObjectFactory(eTrackObject, eNoDimension, eCreate_Default);
  Board->AddPCBObject(track);
  auto second = Editor()->PCBObjectFactory(eTrackObject, eNoDimension, eCreate_Default);
  EXPECT_THROW(Board->AddPCBObject(second), EHostError);
  // Still 1, so the injected failure strikes before the board's list is changed and a failed add
  // leaves no half-added object behind.
  EXPECT_EQ(Board->ObjectCount(), 1);
}

// Adding is idempotent for the same object: the repeated call neither throws nor lists the track a
// second time.
TEST_F(PcbBoardTest, AddingTwiceAddsOnce)
{
  auto track = Editor()->PCBObjectFactory(eTrackObject, eNoDimension, eCreate_Default);
  Board->AddPCBObject(track);
  Board->AddPCBObject(track);
  EXPECT_EQ(Board->ObjectCount(), 1);
  EXPECT_EQ(track->GetBoard(), Board);
}

// Being on the board and knowing the board are separate states. Removal ends the first and keeps
// the second, so code must ask IsOnBoard, not GetBoard, to learn whether an object is still
// listed.
TEST_F(PcbBoardTest, RemovedObjectKeepsItsBoard)
{
  auto track = Board->addTrack(0, 0, 100, 0, 10);
  auto fill = Board->addFill(0, 0, 10, 10);
  Board->RemovePCBObject(track);
  EXPECT_EQ(track->GetBoard(), Board); // end-modify after a removal still reaches the board
  EXPECT_FALSE(track->IsOnBoard());
  EXPECT_EQ(Board->Objects(), (std::vector<std::shared_ptr<TSimPrimitive>>{fill}));
  Board->RemovePCBObject(track); // a second removal does nothing
  EXPECT_EQ(Board->ObjectCount(), 1);
}

// Back references from an object to its board, component or polygon must not keep the owner alive,
// nor dangle once it is gone. The owners are released one at a time, with the children held by the
// test, and each child is then asked for its owner and edited again.
TEST_F(PcbBoardTest, ObjectsKeptAfterTheirBoardComponentOrPolygonWentNameNone)
{
  // Made directly and not through Sim, so the test holds the owning pointer and the reset below
  // really destroys the board.
  auto board = std::make_shared<TSimBoard>("Alone.PcbDoc");
  auto track = board->addTrack(0, 0, 100, 0, 10);
  auto removed = board->addFill(0, 0, 10, 10);
  board->RemovePCBObject(removed);
  auto other = std::make_shared<TSimBoard>("Other.PcbDoc");
  auto moved = board->addTrack(0, 10, 100, 10, 10);
  // Adding an object to a second board rebinds it, which is why this track survives the first
  // board's end with a valid owner.
  other->AddPCBObject(moved);
  auto component = board->addComponent("U1", "SOIC8", 1000000, 2000000);
  auto pad = board->addPad("1", 1000000, 2000000, 50000, 50000, 0);
  component->AddPCBObject(pad);
  auto designator = component->DesignatorText;
  auto polygon = addPolygon(*board, {{0, 0}, {4000000, 0}, {4000000, 4000000}, {0, 4000000}});
  ASSERT_FALSE(polygon->Pieces.empty());
  std::shared_ptr<TSimPrimitive> piece = polygon->Pieces[0];
  ASSERT_TRUE(piece->IsPourChild());

  // Ends the first board while its former objects live on in the local variables.
  board.reset();
  EXPECT_EQ(moved->GetBoard(), other);
  for (const auto& object : std::vector<std::shared_ptr<TSimPrimitive>>{
           track, removed, component, pad, designator, polygon, piece})
  {
    EXPECT_EQ(object->GetBoard(), nullptr) << object->GetState_ObjectIDString();
    object->MoveBy(10, 10); // tells no board
    object->SetState_Selected(true);
  }

  // The component outlived its board because the test holds it, so its children still name it.
  // Only the next reset breaks that link.
  EXPECT_EQ(pad->GetComponent(), component);
  component.reset();
  for (const auto& child : std::vector<std::shared_ptr<TSimPrimitive>>{pad, designator})
  {
    EXPECT_EQ(child->GetComponent(), nullptr);
    EXPECT_FALSE(child->GetState_InComponent());
    child->MoveBy(10, 10); // tells no component
  }

  // The piece names its polygon while that lives. After the reset it also stops counting as a pour
  // child, so that state depends on the living polygon and is not a flag kept from the pour.
  EXPECT_EQ(std::dynamic_pointer_cast<TSimRegion>(piece)->Polygon(), polygon);
  polygon.reset();
  EXPECT_FALSE(piece->IsPourChild());
  EXPECT_EQ(std::dynamic_pointer_cast<TSimRegion>(piece)->Polygon(), nullptr);
  piece->MoveBy(10, 10);
}

// Nets are owned jointly by the objects on them. Weak pointers watch two nets without holding
// them, so the test can tell the moment when the last holder lets go.
TEST_F(PcbBoardTest, ObjectsHoldTheirNetUntilTheLastOfThemLetsItGo)
{
  auto gnd = std::make_shared<TSimNet>("GND");
  const std::weak_ptr<TSimNet> gndWatch = gnd;
  auto track = Board->addTrack(0, 0, 100, 0, 10);
  auto via = Board->addVia(0, 0, 50, 20);
  track->SetNet(gnd);
  via->Net = gnd;
  gnd.reset();
  ASSERT_TRUE(track->GetNet());
  // Compares the pointers: both objects share one net object, not two nets of the same name.
  EXPECT_EQ(track->GetNet(), via->GetNet());
  EXPECT_EQ(via->Net->GetState_Name(), "GND");

  auto vcc = std::make_shared<TSimNet>("VCC");
  const std::weak_ptr<TSimNet> vccWatch = vcc;
  track->SetNet(vcc);
  vcc.reset();
  EXPECT_FALSE(gndWatch.expired()) << "the via still holds it";
  auto loose = std::make_shared<TSimTrack>();
  // An object on no board holds a net just as well, so from here VCC has two holders, the track
  // and this one.
  loose->Net = track->Net;
  // Clearing the net releases the track's share only; VCC lives on through the loose track until
  // that is reset.
  track->SetNet(nullptr);
  EXPECT_EQ(track->GetNet(), nullptr);
  EXPECT_FALSE(track->Net);
  ASSERT_TRUE(loose->GetNet());
  EXPECT_EQ(loose->GetNet()->GetState_Name(), "VCC");
  loose.reset();
  EXPECT_TRUE(vccWatch.expired());

  // The board and the local variable both hold the via, so both must let go before GND can end.
  Board->RemovePCBObject(via);
  via.reset();
  EXPECT_TRUE(gndWatch.expired());
}

// Footprint names are kept in a shared pool with one entry for each distinct text. The pool's size
// is compared with its size at the start, because other objects in the process may already hold
// texts.
TEST_F(PcbBoardTest, ComponentsOfOneFootprintHoldItsNameOnceUntilTheLastLetsItGo)
{
  const size_t before = TSimSharedText::HeldCount();
  auto r1 = Board->addComponent("R1", "HeldOnce-0805", 0, 0);
  // Joining the name at run time gives a string at another address, so sharing has to work by
  // content and not by the literal's pointer.
  auto r2 = Board->addComponent("R2", std::string("HeldOnce-") + "0805", 0, 0);
  EXPECT_EQ(TSimSharedText::HeldCount(), before + 1);
  EXPECT_EQ(&r1->Pattern.Get(), &r2->Pattern.Get());

  // Changing one component's pattern moves it to another entry and must not rewrite the shared
  // text that R1 still uses: before + 2 entries, 0805 and 0603.
  r2->SetState_Pattern("HeldOnce-0603");
  EXPECT_EQ(TSimSharedText::HeldCount(), before + 2);
  EXPECT_EQ(r1->GetState_Pattern(), "HeldOnce-0805");
  EXPECT_EQ(r2->GetState_Pattern(), "HeldOnce-0603");

  // From the next line on, this copy is the only holder of 0805.
  TSimSharedText kept = r1->Pattern;
  r1->Pattern = "";
  EXPECT_EQ(r1->GetState_Pattern(), "");
  EXPECT_EQ(kept, "HeldOnce-0805") << "a copy keeps the text after its source changed";
  EXPECT_EQ(TSimSharedText::HeldCount(), before + 2);
  // Assignment releases the old text as it takes the new one: 0805 loses its last holder and 0603
  // gains one, leaving before + 1.
  kept = r2->Pattern;
  EXPECT_EQ(TSimSharedText::HeldCount(), before + 1) << "the last holder of 0805 let it go";
  // Source and target already share one entry. The move must not drop that entry while swapping
  // holders, or R2 would lose its text.
  r2->Pattern = std::move(kept);
  EXPECT_EQ(r2->GetState_Pattern(), "HeldOnce-0603");
  r2->Pattern = "";
  EXPECT_EQ(TSimSharedText::HeldCount(), before);
}

TEST_F(PcbBoardTest, ComponentAddMakesAComponentChildOnTheBoard)
{
  auto component = Board->addComponent("U1", "SOIC8", 1000000, 2000000);
  auto pad = std::dynamic_pointer_cast<IPCB_Pad>(
      Editor()->PCBObjectFactory(ePadObject, eNoDimension, eCreate_Default));
  // One call does two things: the pad becomes a child of the component and, since the component is
  // on a board, it is listed on that board too.
  component->AddPCBObject(pad);
  EXPECT_TRUE(pad->GetState_InComponent());
  EXPECT_EQ(pad->GetComponent(), component);
  EXPECT_EQ(pad->GetBoard(), Board);
  EXPECT_EQ(component->Name()->GetState_Text(), "U1");
  EXPECT_TRUE(component->Name()->IsDesignator());
  EXPECT_TRUE(component->Comment()->IsComment());
  // Component, its designator, its comment, then the pad.
  auto objects = Board->Objects();
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0], component);
  EXPECT_EQ(objects[3], std::dynamic_pointer_cast<TSimPrimitive>(pad));
  // Removing the component takes its designator, comment and pad along, so four entries become
  // none.
  Board->RemovePCBObject(component);
  EXPECT_EQ(Board->ObjectCount(), 0);
}

// Children are stored in board coordinates, so the component has to carry them along. Moving it
// from x 0 to 1000 turns X1 100 into 1100. Turning it by 90 degrees about (1000, 0) takes the
// offset (100, 0) to (0, 100), giving (1000, 100), and the far end's offset of 200 becomes Y2 =
// 200.
TEST_F(PcbBoardTest, MovingAComponentMovesItsChildren)
{
  auto component = Board->addComponent("R1", "0603", 0, 0);
  auto track = std::make_shared<TSimTrack>();
  track->X1 = 100, track->X2 = 200, track->Width = 10;
  component->AddPCBObject(track);
  component->SetState_XLocation(1000);
  EXPECT_EQ(track->X1, 1100);
  component->SetState_Rotation(90);
  EXPECT_EQ(track->X1, 1000);
  EXPECT_EQ(track->Y1, 100);
  EXPECT_EQ(track->Y2, 200);
}

// A flip mirrors x about the component's location, x' = 2 * 1000 - x, so 1100 becomes 900 and 1300
// becomes 700. The mirror axis stays vertical although the component is turned by 30 degrees.
TEST_F(PcbBoardTest, FlippingAComponentMirrorsItsChildrenToTheOtherSide)
{
  auto component = Board->addComponent("U1", "SO8", 1000, 500);
  // Set before the children are added, so their coordinates below are not turned with it.
  component->SetState_Rotation(30);
  const TV7_Layer topOverlay = V6LayerToV7Layer(eV6_TopOverlay);
  const TV7_Layer mechanical = MechanicalLayerV7(1);
  auto track = Board->addTrack(1100, 0, 1300, 0, 10, topOverlay);
  auto arc = Board->addArc(1200, 0, 50, 10, 80, 5, topOverlay);
  auto pad = Board->addPad("1", 900, 0, 60, 20, 0, TopLayerV7());
  auto text = Board->addText("T", 1400, 0, 60, mechanical);
  for (const auto& child : std::vector<std::shared_ptr<TSimPrimitive>>{track, arc, pad, text})
    component->AddPCBObject(child);

  // Top and top overlay swap with their bottom partners, while the mechanical layer has no partner
  // here; text on it is mirrored in place.
  component->FlipComponent();
  EXPECT_EQ(component->GetState_V7Layer(), BottomLayerV7());
  EXPECT_EQ(component->GetState_Rotation(), 30) << "the rotation value stays";
  EXPECT_EQ(component->GetState_XLocation(), 1000);
  EXPECT_EQ(track->Layer, V6LayerToV7Layer(eV6_BottomOverlay));
  EXPECT_EQ(track->X1, 900);
  EXPECT_EQ(track->X2, 700);
  EXPECT_EQ(arc->CenterX, 800);
  // Mirroring an arc reverses its direction, so the ends trade places: the new start is 180 - 80 =
  // 100 and the new end 180 - 10 = 170.
  EXPECT_EQ(arc->StartAngle, 100);
  EXPECT_EQ(arc->EndAngle, 170);
  EXPECT_EQ(pad->Layer, BottomLayerV7());
  EXPECT_EQ(pad->X, 1100);
  EXPECT_EQ(text->Layer, mechanical) << "other layers stay";
  EXPECT_EQ(text->X, 600);
  EXPECT_TRUE(text->Mirror);
  EXPECT_TRUE(component->DesignatorText->Mirror);
  // The component, its two texts and the four children: flipping edits objects in place and adds
  // or drops none.
  EXPECT_EQ(Board->Objects().size(), 7u);

  component->FlipComponent();
  EXPECT_EQ(track->X1, 1100) << "a second flip undoes the first";
  EXPECT_EQ(arc->StartAngle, 10);
  EXPECT_FALSE(text->Mirror);
  EXPECT_EQ(component->GetState_V7Layer(), TopLayerV7());
  // Unlike FlipComponent, the plain setter neither mirrors nor changes the children.
  component->SetState_V7Layer(BottomLayerV7());
  EXPECT_EQ(track->Layer, topOverlay) << "setting the layer moves the component alone";
}

// Rectangles are left, bottom, right, top and include the copper width: a track of width 20
// reaches 10 beyond its ends and sides, and the full arc of radius 100 and width 10 reaches 105.
TEST_F(PcbBoardTest, BoundingRectanglesOfTheKinds)
{
  EXPECT_EQ(Board->addTrack(0, 0, 100, 50, 20)->BoundingRectangle(),
            (TCoordRect{-10, -10, 110, 60}));
  EXPECT_EQ(Board->addVia(100, 100, 40, 20)->BoundingRectangle(), (TCoordRect{80, 80, 120, 120}));
  // With zero width the quarter arc covers just its own quadrant, not the full circle's square.
  EXPECT_EQ(Board->addArc(0, 0, 100, 0, 90, 0)->BoundingRectangle(), (TCoordRect{0, 0, 100, 100}));
  EXPECT_EQ(Board->addArc(0, 0, 100, 0, 360, 10)->BoundingRectangle(),
            (TCoordRect{-105, -105, 105, 105}));
  EXPECT_EQ(Board->addPad("1", 0, 0, 60, 20, 0, TopLayerV7())->BoundingRectangle(),
            (TCoordRect{-30, -10, 30, 10}));
  auto fill = Board->addFill(0, 0, 10, 20);
  // The fill turns about (0, 0), here its first corner, so the corner (10, 20) goes to (-20, 10).
  // Turning about the centre would have given -5, 5, 15, 15.
  fill->SetState_Rotation(90);
  EXPECT_EQ(fill->BoundingRectangle(), (TCoordRect{-20, 0, 0, 10}));
}

// Sizes are looked up by layer: a pad has separate top, middle and bottom sizes, and a via has its
// size only on the signal layers it spans. A layer outside that gives 0, not an error.
TEST_F(PcbBoardTest, PadAndViaSizesFollowTheirLayers)
{
  auto pad = Board->addPad("1", 0, 0, 60, 40, 30);
  pad->MidXSize = 50, pad->BotXSize = 70;
  EXPECT_EQ(pad->GetState_XStackSizeOnLayer(TopLayerV7()), 60);
  EXPECT_EQ(pad->GetState_XStackSizeOnLayer(MidLayerV7(2)), 50);
  EXPECT_EQ(pad->GetState_XStackSizeOnLayer(BottomLayerV7()), 70);
  EXPECT_EQ(pad->GetState_XStackSizeOnLayer(MechanicalLayerV7(1)), 0);
  EXPECT_EQ(pad->PlaneConnectionStyleForLayer(40), ePlaneReliefConnect);
  EXPECT_EQ(pad->PlaneConnectionStyleForLayer(1), ePlaneDirectConnect);
  // A factory pad given only its top size (as the pad creators do) has that size on every layer.
  auto simple = std::dynamic_pointer_cast<IPCB_Pad>(
      Editor()->PCBObjectFactory(ePadObject, eNoDimension, eCreate_Default));
  simple->SetState_TopXSize(80);
  simple->SetState_TopShape(eRectangular);
  EXPECT_EQ(simple->GetState_XStackSizeOnLayer(BottomLayerV7()), 80);
  EXPECT_EQ(simple->GetState_StackShapeOnLayer(MidLayerV7(1)), eRectangular);
  // This via ends at the first middle layer, so the second one and the internal plane answer 0.
  auto blind = Board->addVia(0, 0, 50, 20, TopLayerV7(), MidLayerV7(1));
  EXPECT_EQ(blind->GetState_SizeOnLayer(MidLayerV7(1)), 50);
  EXPECT_EQ(blind->GetState_SizeOnLayer(MidLayerV7(2)), 0);
  EXPECT_EQ(blind->GetState_SizeOnLayer(InternalPlaneV7(1)), 0);
  // On a board the end layers resolve through its layer stack, unlike for the unattached factory
  // via.
  EXPECT_EQ(blind->StartLayer()->V6_LayerID(), 1);
  EXPECT_EQ(blind->GetState_StopLayer()->V6_LayerID(), 2);
  auto arc = Board->addArc(0, 0, 100, 90, 180, 10);
  // End points come from centre, radius and angle: 90 degrees at radius 100 is (0, 100), and 180
  // degrees gives x = -100.
  EXPECT_EQ(arc->GetState_StartX(), 0);
  EXPECT_EQ(arc->GetState_StartY(), 100);
  EXPECT_EQ(arc->GetState_EndX(), -100);
}

TEST_F(PcbBoardTest, EventLogRecordsBracketMessagesAndOutlineCallsInOrder)
{
  auto editor = Editor();
  auto track = Board->addTrack(0, 0, 10, 0, 1);
  // Drops the entries written by the setup, so the comparison below can demand the exact list.
  Sim.Log().Clear();
  editor->PreProcess();
  Board->DispatchMessage(track, nullptr, cBroadcast_BeginModify, nullptr);
  // Fetching the outline leaves no log line; only the calls made on it do.
  auto outline = Board->GetBoardOutline();
  outline->Invalidate();
  outline->Rebuild();
  outline->Validate();
  outline->SetState_PointCount(1);
  outline->BeginModify();
  outline->SetState_Segments(0, TPolySegment{ePolySegmentLine, 5, 6});
  outline->EndModify();
  Board->UpdateBoardOutline();
  Board->DispatchMessage(track, nullptr, cBroadcast_EndModify, nullptr);
  editor->PostProcess();
  const std::string b = "C:\\Designs\\Main.PcbDoc";
  // Editor, board and outline write to one log, which makes their relative order checkable. A
  // segment line holds the index alone, so its coordinates are read back separately afterwards.
  EXPECT_EQ(Sim.Log().Lines(),
            (std::vector<std::string>{
                "pcb-preprocess\t1", "board-message\t" + b + "\t1\t4\t",
                "outline\t" + b + "\tInvalidate", "outline\t" + b + "\tRebuild",
                "outline\t" + b + "\tValidate", "outline\t" + b + "\tSetState_PointCount\t1",
                "outline\t" + b + "\tBeginModify", "outline\t" + b + "\tSetState_Segments\t0",
                "outline\t" + b + "\tEndModify", "outline\t" + b + "\tUpdateBoardOutline",
                "board-message\t" + b + "\t3\t4\t", "pcb-postprocess\t1"}));
  EXPECT_EQ(outline->GetState_Segments(0).vx, 5);
  EXPECT_EQ(outline->GetState_Segments(1),
            TPolySegment{}); // segment n is there; beyond it a zero line
  EXPECT_EQ(outline->GetState_Segments(7), TPolySegment{});
}

TEST_F(PcbBoardTest, EditsMarkTheDocumentModified)
{
  auto document = Board->Document.lock();
  // Cleared first, so that the flag can only come from the edits under test.
  document->Modified = false;
  // Showing a layer is a view setting: it is kept, but the document does not count as changed.
  Board->SetState_LayerIsDisplayed(MechanicalLayerV7(2), true);
  EXPECT_FALSE(document->Modified);
  EXPECT_TRUE(Board->GetState_LayerIsDisplayed(MechanicalLayerV7(2)));
  Board->addTrack(0, 0, 1, 1, 1);
  EXPECT_TRUE(document->Modified);
}

TEST_F(PcbBoardTest, PropertyChangesOfBoardObjectsMarkTheDocumentModifiedButSelectionDoesNot)
{
  auto document = Board->Document.lock();
  auto pad = Board->addPad("1", 0, 0, 600000, 600000, 300000);
  auto region = addRegion(*Board, {{0, 0}, {10, 0}, {10, 10}});
  // Each entry is one named edit. The lambdas refer to the pad and region above, which outlive the
  // loop. The contour entry edits through a separate contour object, so that change has to find
  // its way to the region's board.
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"pad name", [&] { pad->SetState_Name("MH1"); }},
      {"pad plated", [&] { pad->SetState_Plated(false); }},
      {"pad location", [&] { pad->SetState_XLocation(5); }},
      {"region contour", [&] { region->GetMainContour()->SetState_PointX(1, 20); }},
      {"region kind", [&] { region->SetState_Kind(eRegionKind_BoardCutout); }},
  };
  for (const auto& [name, edit] : edits)
  {
    SCOPED_TRACE(name);
    // Reset for every edit; otherwise the first one to set the flag would hide a later one that
    // does not.
    document->Modified = false;
    edit();
    EXPECT_TRUE(document->Modified);
  }
  document->Modified = false;
  pad->SetState_Selected(true);
  EXPECT_FALSE(document->Modified);
  // An object off the board changes nothing of the board's.
  auto loose = std::dynamic_pointer_cast<IPCB_Pad>(
      Editor()->PCBObjectFactory(ePadObject, eNoDimension, eCreate_Default));
  loose->SetState_Name("X");
  EXPECT_FALSE(document->Modified);
}

TEST_F(PcbBoardTest, OnlineDrcSwitchIsKeptAndLogged)
{
  auto options = Editor()->SystemOptions();
  EXPECT_TRUE(options->GetState_DoOnlineDRC());
  options->SetState_DoOnlineDRC(false);
  EXPECT_FALSE(options->GetState_DoOnlineDRC());
  // The single line shows that the write is logged and the reads around it are not.
  EXPECT_EQ(LinesOf("pcb-online-drc"), (std::vector<std::string>{"pcb-online-drc\t0"}));
}

// Iterators must be handed back to whoever made them, and the count shows those still out. It
// falls from 3 to 1 after three hand-backs, because the repeated one is ignored instead of driving
// the count too low.
TEST_F(PcbBoardTest, LiveIteratorCountFollowsCreatingAndFreeing)
{
  auto component = Board->addComponent("U1", "X", 0, 0);
  auto boardIterator = Board->NewBoardIterator();
  auto spatialIterator = Board->NewSpatialIterator();
  auto groupIterator = component->GroupIterator_Create();
  EXPECT_EQ(Sim.LiveIteratorCount(), 3);
  Board->FreeBoardIterator(boardIterator);
  Board->FreeBoardIterator(boardIterator); // a second hand-back is not counted
  component->GroupIterator_Destroy(groupIterator);
  EXPECT_EQ(Sim.LiveIteratorCount(), 1);
  Board->FreeSpatialIterator(spatialIterator);
  EXPECT_EQ(Sim.LiveIteratorCount(), 0);
}

// The board opened last is in front, so the second one is current until the first is shown. Jump
// then acts on the current board only and reads its numbers in that board's display unit.
TEST_F(PcbBoardTest, FrontDocumentIsTheCurrentBoardAndJumpMovesItsCursor)
{
  auto second = Sim.addBoard("C:\\Designs\\Second.PcbDoc", 1000000, 0, eImperial);
  EXPECT_EQ(Editor()->GetCurrentPCBBoard(), second);
  Sim.Client()->ShowDocument(Sim.Client()->GetDocumentByPath("C:\\Designs\\Main.PcbDoc"));
  EXPECT_EQ(Editor()->GetCurrentPCBBoard(), Board);
  Board->DisplayUnit = eMetric;
  // A decimal comma is accepted. At 10000 units per mil, 2,54 mm is 100 mil or 1000000, and -1 mm
  // is -393700.79, rounded to -393701.
  RunHostProcess("PCB:Jump", "Object=location|Location.X=2,54|Location.Y=-1");
  EXPECT_EQ(Board->GetState_XCursor(), 1000000);
  EXPECT_EQ(Board->GetState_YCursor(), -393701);
  EXPECT_EQ(second->GetState_XCursor(), 0);
  // A location beyond the 32-bit range once wrapped the cursor round or escaped as a conversion
  // error: the host refuses it and the cursor stays.
  Board->DisplayUnit = eImperial;
  // 214749 mil would be 2147490000, above the 32-bit limit of 2147483647. Each row has one bad
  // coordinate and one good one, and neither cursor value may change.
  for (const char* Parameters : {"Object=location|Location.X=214749|Location.Y=0",
                                 "Object=location|Location.X=0|Location.Y=-1e300",
                                 "Object=location|Location.X=1e30|Location.Y=0"})
  {
    SCOPED_TRACE(Parameters);
    EXPECT_THROW(RunHostProcess("PCB:Jump", Parameters), EHostError);
    EXPECT_EQ(Board->GetState_XCursor(), 1000000);
    EXPECT_EQ(Board->GetState_YCursor(), -393701);
  }
  // The largest whole mil that still fits: 214748 * 10000 = 2147480000.
  RunHostProcess("PCB:Jump", "Object=location|Location.X=214748|Location.Y=0");
  EXPECT_EQ(Board->GetState_XCursor(), 2147480000);
}

// The new document must become the current one although the fixture's board is already open, and
// it comes with a usable layer stack before anything is placed.
TEST_F(PcbBoardTest, NewPcbDocumentHoldsANewEmptyBoard)
{
  auto document = Sim.Workspace()->DM_CreateNewDocument("PCB");
  auto board = Editor()->GetCurrentPCBBoard();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->GetState_FileName(), document->GetFileName());
  EXPECT_EQ(std::dynamic_pointer_cast<TSimBoard>(board)->ObjectCount(), 0);
  EXPECT_TRUE(board->GetLayerStack()->LayerObject(1));
}

} // namespace
