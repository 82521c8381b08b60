// Tests of the edit bracket, the creators, removal and text copying: values the host receives,
// empty handles never called, and the order of host calls in the event log.
#include "pcbaccess/PlaceObjects_Pcb.h"
#include "platform/host/HostError.h"
#include "platform/host/PcbStrokes.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

namespace
{

// Runs the board-editing helpers against a simulated host and checks the result in two ways: by
// reading back the state of the objects made, and by reading the event log. The fixture supplies
// one board and two log filters, one for message ids alone and one that interleaves them with the
// edit bracket. Tests that judge the log clear it after their set-up, so that just the calls under
// test show. Failure cases come from null handles, factories that return nothing, a removed editor
// and a scripted host error.
class PlaceObjectsTest : public THostSimTest
{
protected:
  // The initializer uses Sim, which belongs to the base class and so already exists when this
  // member is built. Each test therefore starts with a fresh board of its own.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Place.PcbDoc");
  /// The kinds of board messages in order, as "id" texts.
  std::vector<std::string> MessageIds() const
  {
    std::vector<std::string> ids;
    // In a board message Fields[0] holds the board's file name and Fields[1] the message id, so
    // this filter drops which board was addressed. Tests that care about the board read Fields[0]
    // themselves.
    for (const auto& event : Sim.Log().OfKind("board-message"))
      ids.push_back(event.Fields[1]);
    return ids;
  }
  /// Event kinds of the edit bracket and board messages, in order.
  std::vector<std::string> BracketTrail() const
  {
    std::vector<std::string> trail;
    // The walk covers the whole log instead of one kind at a time, because the place of a message
    // between the opening and closing of the bracket is what the callers compare.
    for (const auto& event : Sim.Log().Events())
    {
      if (event.Kind == "pcb-preprocess" || event.Kind == "pcb-postprocess")
        trail.push_back(event.Kind);
      if (event.Kind == "board-message")
        trail.push_back("message " + event.Fields[1]);
    }
    return trail;
  }
};

TEST_F(PlaceObjectsTest, TrackArcAndCircleGetTheirValues)
{
  auto net = Board->addNet("GND");
  // The coordinates are five different numbers, so an exchange of two arguments would show in the
  // values read back. The net and the board must come back as the same handles, not as equal
  // copies.
  auto track = AddTrackToBoard(Board, 1, 2, 3, 4, 5, BottomLayerV7(), net);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->GetState_X1(), 1);
  EXPECT_EQ(track->GetState_Y2(), 4);
  EXPECT_EQ(track->GetState_Width(), 5);
  EXPECT_EQ(track->GetState_Layer(), eV6_BottomLayer);
  EXPECT_EQ(track->GetNet(), net);
  EXPECT_EQ(track->GetBoard(), Board);

  auto arc = AddArcToBoard(Board, 10, 20, 30, 4, 45, 135, MechanicalLayerV7(3), nullptr);
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->GetState_Radius(), 30);
  EXPECT_EQ(arc->GetState_StartAngle(), 45);
  EXPECT_EQ(arc->GetState_EndAngle(), 135);
  // MechanicalLayerV7 counts from one, while the classic numbers run on from eV6_Mechanical1, so
  // mechanical layer 3 is expected at an offset of 2.
  EXPECT_EQ(arc->GetState_Layer(), eV6_Mechanical1 + 2);

  // A circle has no type of its own here: it is an arc whose angles run from 0 to 360, which is
  // why the arc getters serve for it.
  auto circle = AddCircleToBoard(Board, 10, 20, 30, 4, TopLayerV7(), nullptr);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->GetState_StartAngle(), 0);
  EXPECT_EQ(circle->GetState_EndAngle(), 360);
  EXPECT_EQ(Board->ObjectCount(), 3);
}

TEST_F(PlaceObjectsTest, LayersWithoutClassicNumberAndFillsBeyondTheRange)
{
  // Mechanical 20 and mid layer 40 have no classic number. Tracks and arcs then report
  // eV6_NoLayer, whereas a fill on mechanical 20 ends on eV6_Mechanical16, so the two paths must
  // not be merged without keeping that difference.
  auto track = AddTrackToBoard(Board, 0, 0, 10, 0, 1, MechanicalLayerV7(20), nullptr);
  auto arc = AddArcToBoard(Board, 0, 0, 10, 1, 0, 90, MidLayerV7(40), nullptr);
  auto fill = AddFillToBoard(Board, 0, 0, 10, 10, 0, MechanicalLayerV7(20), nullptr, true);
  ASSERT_TRUE(track && arc && fill);
  EXPECT_EQ(track->GetState_Layer(), eV6_NoLayer);
  EXPECT_EQ(arc->GetState_Layer(), eV6_NoLayer);
  EXPECT_EQ(fill->GetState_Layer(), eV6_Mechanical16);
}

TEST_F(PlaceObjectsTest, PadAndFillGetTheirValues)
{
  // The two false arguments are the plated and moveable flags. The layer is compared as a V7 value
  // here, not as the classic number that the track and arc tests read.
  auto pad = AddPadToBoard(Board, 100, 200, 30, 40, 15, 45, TopLayerV7(), nullptr, eRectangular,
                           false, false, "MH1");
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->GetState_XLocation(), 100);
  EXPECT_EQ(pad->GetState_TopYSize(), 40);
  EXPECT_EQ(pad->GetState_TopShape(), eRectangular);
  EXPECT_EQ(pad->GetState_HoleSize(), 15);
  EXPECT_EQ(pad->GetState_Rotation(), 45);
  EXPECT_FALSE(pad->GetState_Plated());
  EXPECT_FALSE(pad->GetState_Moveable());
  EXPECT_EQ(pad->GetState_V7Layer(), TopLayerV7());
  EXPECT_EQ(pad->GetState_Name(), "MH1");

  auto fill = AddFillToBoard(Board, 1, 2, 30, 40, 15, TopLayerV7(), nullptr, false);
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->GetState_X2Location(), 30);
  EXPECT_EQ(fill->GetState_Rotation(), 15);
  EXPECT_FALSE(fill->GetState_Moveable());
}

TEST_F(PlaceObjectsTest, ComponentCreatorsMakeChildrenWithoutNet)
{
  auto component = Board->addComponent("U1", "SO8", 0, 0);
  auto track = AddTrackToComponent(component, 0, 0, 10, 0, 1, TopLayerV7());
  auto arc = AddArcToComponent(component, 0, 0, 10, 1, 0, 90, TopLayerV7());
  // The pad creator takes a net, unlike the track and arc creators for components, so the loop
  // below checks for an empty net on the track and arc alone.
  auto pad =
      AddPadToComponent(component, 0, 0, 10, 10, 5, 0, TopLayerV7(), Board->addNet("N1"), eRounded);
  ASSERT_TRUE(track && arc && pad);
  for (const std::shared_ptr<IPCB_Primitive>& child :
       {std::shared_ptr<IPCB_Primitive>(track), std::shared_ptr<IPCB_Primitive>(arc)})
  {
    EXPECT_EQ(child->GetComponent(), component);
    EXPECT_FALSE(child->GetNet());
  }
  // The component variant has no parameters for plating, moveability or name. These three checks
  // fix what it fills in: unplated, moveable and an empty name.
  EXPECT_FALSE(pad->GetState_Plated());
  EXPECT_TRUE(pad->GetState_Moveable());
  EXPECT_EQ(pad->GetState_Name(), "");
  EXPECT_EQ(pad->GetComponent(), component);
}

TEST_F(PlaceObjectsTest, TextsGetTheirValuesAndFontIdZeroBecomesOne)
{
  // The 0 in front of the layer is the font id. It must reach the host as 1, whereas the id 3
  // passed further down has to arrive unchanged.
  auto text = AddTextToBoard(Board, 10, 20, 600, 60, 90, 0, TopLayerV7(), true, false, "Hello");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetState_FontID(), 1);
  EXPECT_EQ(text->GetState_FontName(), "Arial");
  EXPECT_FALSE(text->GetState_UseTTFonts());
  EXPECT_TRUE(text->GetState_Mirror());
  EXPECT_FALSE(text->GetState_Moveable());
  EXPECT_EQ(text->GetState_Text(), "Hello");
  EXPECT_EQ(text->GetState_Rotation(), 90);
  EXPECT_EQ(text->GetState_V7Layer(), TopLayerV7());

  // The 25 is the border of the inverted text and the 3 is the font id. Here the font name comes
  // from the caller, while the plain text creator above settles on Arial with TrueType off.
  auto font = AddTextWithFontToBoard(Board, 0, 0, 600, 60, 25, 0, 3, TopLayerV7(), false, true,
                                     true, true, true, true, "TT", "Courier New");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->GetState_FontID(), 3);
  EXPECT_EQ(font->GetState_InvertedTTTextBorder(), 25);
  EXPECT_TRUE(font->GetState_UseTTFonts() && font->GetState_Bold() && font->GetState_Italic() &&
              font->GetState_Inverted());
  EXPECT_EQ(font->GetState_FontName(), "Courier New");

  // CreateTextPrimitive makes a text without placing it: the text has no board, and the count
  // stays at the two texts added before.
  auto loose = CreateTextPrimitive(0, 0, 1, 1, 0, 0, 0, TopLayerV7(), false, false, false, false,
                                   false, false, "x", "Arial");
  ASSERT_TRUE(loose);
  EXPECT_FALSE(loose->GetBoard());
  EXPECT_EQ(Board->ObjectCount(), 2);
}

TEST_F(PlaceObjectsTest, CreatorsWithoutEditorFactoryResultOrHandleAddNothing)
{
  auto component = Board->addComponent("U1", "SO8", 0, 0);
  // The baseline is taken after the component is added, so whatever that added is already counted
  // and a later difference can come from the creators alone.
  int objects = Board->ObjectCount();
  // Each comparison yields 0 or 1, so the sum tells how many creators returned an object.
  // AddTextAsStrokeTracks contributes nothing to the sum; its effect can be seen only in the
  // object count that the blocks below compare with the baseline.
  auto createAll =
      [&](const std::shared_ptr<IPCB_Board>& board, const std::shared_ptr<IPCB_Component>& comp)
  {
    int made = 0;
    made += AddTrackToBoard(board, 0, 0, 1, 1, 1, TopLayerV7(), nullptr) != nullptr;
    made += AddArcToBoard(board, 0, 0, 1, 1, 0, 90, TopLayerV7(), nullptr) != nullptr;
    made += AddCircleToBoard(board, 0, 0, 1, 1, TopLayerV7(), nullptr) != nullptr;
    made += AddPadToBoard(board, 0, 0, 1, 1, 0, 0, TopLayerV7(), nullptr, eRounded, true, true,
                          "1") != nullptr;
    made += AddFillToBoard(board, 0, 0, 1, 1, 0, TopLayerV7(), nullptr, true) != nullptr;
    made += AddTextToBoard(board, 0, 0, 1, 1, 0, 1, TopLayerV7(), false, true, "T") != nullptr;
    made += AddTextWithFontToBoard(board, 0, 0, 1, 1, 0, 0, 1, TopLayerV7(), false, true, true,
                                   false, false, false, "T", "Arial") != nullptr;
    made += AddTrackToComponent(comp, 0, 0, 1, 1, 1, TopLayerV7()) != nullptr;
    made += AddArcToComponent(comp, 0, 0, 1, 1, 0, 90, TopLayerV7()) != nullptr;
    made += AddPadToComponent(comp, 0, 0, 1, 1, 0, 0, TopLayerV7(), nullptr, eRounded) != nullptr;
    made += AddPolygonToBoard(board, TopLayerV7(), 0, TPolySegmentArray{}) != nullptr;
    AddTextAsStrokeTracks(board, 0, 0, 600, 60, 0, 1, TopLayerV7(), false, true, "T");
    return made;
  };
  {
    SCOPED_TRACE("empty board and component handles");
    EXPECT_EQ(createAll(nullptr, nullptr), 0);
    EXPECT_EQ(Board->ObjectCount(), objects);
  }
  {
    SCOPED_TRACE("empty factory results");
    Sim.PcbServer()->EmptyFactoryResults = true;
    EXPECT_EQ(createAll(Board, component), 0);
    EXPECT_EQ(Board->ObjectCount(), objects);
    // Reset so that the next block meets a missing editor as the sole cause of failure, not empty
    // factory results as well.
    Sim.PcbServer()->EmptyFactoryResults = false;
  }
  {
    SCOPED_TRACE("no PCB editor");
    // This case comes last because the test does not put the editor back. Board and component stay
    // valid, since the test holds shared handles to them.
    Sim.RemovePcbEditor();
    EXPECT_EQ(createAll(Board, component), 0);
    EXPECT_EQ(Board->ObjectCount(), objects);
    EXPECT_FALSE(CreateTextPrimitive(0, 0, 1, 1, 0, 0, 0, TopLayerV7(), false, false, false, false,
                                     false, false, "x", "Arial"));
  }
}

TEST_F(PlaceObjectsTest, CreatorsSendNoBoardMessageAndOpenNoBracket)
{
  auto component = Board->addComponent("U1", "SO8", 0, 0);
  // Clearing after the component is made keeps its set-up events out of the trail that is expected
  // to be empty.
  Sim.Log().Clear();
  AddTrackToBoard(Board, 0, 0, 1, 1, 1, TopLayerV7(), nullptr);
  AddArcToBoard(Board, 0, 0, 1, 1, 0, 90, TopLayerV7(), nullptr);
  AddPadToBoard(Board, 0, 0, 1, 1, 0, 0, TopLayerV7(), nullptr, eRounded, true, true, "1");
  AddFillToBoard(Board, 0, 0, 1, 1, 0, TopLayerV7(), nullptr, true);
  AddTextToBoard(Board, 0, 0, 1, 1, 0, 1, TopLayerV7(), false, true, "T");
  AddPadToComponent(component, 0, 0, 1, 1, 0, 0, TopLayerV7(), nullptr, eRounded);
  AddCircleToBoard(Board, 0, 0, 1, 1, TopLayerV7(), nullptr);
  AddTextWithFontToBoard(Board, 0, 0, 1, 1, 0, 0, 1, TopLayerV7(), false, true, true, false, false,
                         false, "T", "Arial");
  AddTextAsStrokeTracks(Board, 0, 0, 600, 60, 0, 1, TopLayerV7(), false, true, "T");
  AddPolygonToBoard(Board, TopLayerV7(), 0, TPolySegmentArray{});
  AddTrackToComponent(component, 0, 0, 1, 1, 1, TopLayerV7());
  AddArcToComponent(component, 0, 0, 1, 1, 0, 90, TopLayerV7());
  // An empty trail would also result if the creators had refused to work, so the count proves
  // first that they placed objects. Eleven of the calls add one object each, and the stroke text
  // adds its tracks on top.
  EXPECT_GT(Board->ObjectCount(), 10);
  EXPECT_TRUE(BracketTrail().empty());
}

TEST_F(PlaceObjectsTest, TextAsStrokeTracksLeavesOnlyTracks)
{
  AddTextAsStrokeTracks(Board, 1000, 2000, 600000, 70000, 0, 0, MechanicalLayerV7(2), false, true,
                        "L");
  // The list is fetched before the probe text is made, so it holds just what the call under test
  // left behind. Equal counts then show that no helper text stayed on the board with the tracks.
  auto objects = Board->Objects();
  ASSERT_FALSE(objects.empty());
  // The strokes of the same text in the stroke font, as the host draws them.
  auto probe = CreateTextPrimitive(1000, 2000, 600000, 70000, 0, 0, 0, MechanicalLayerV7(2), false,
                                   true, false, false, false, false, "L", "Arial");
  auto strokes = probe->ConvertToStrokeArray();
  ASSERT_EQ(static_cast<int>(objects.size()), strokes->GetState_Count());
  for (int i = 0; i < strokes->GetState_Count(); ++i)
  {
    SCOPED_TRACE(i);
    auto track = std::dynamic_pointer_cast<IPCB_Track>(objects[static_cast<size_t>(i)]);
    ASSERT_TRUE(track);
    // Stroke records are numbered from one and board objects from zero, so object 0 is compared
    // with record 1. The comparison also requires that tracks are added in stroke order.
    const TStrokeRecord stroke = strokes->GetState_StrokeRecord(i + 1);
    EXPECT_EQ(track->GetState_X1(), stroke.x1);
    EXPECT_EQ(track->GetState_Y1(), stroke.y1);
    EXPECT_EQ(track->GetState_X2(), stroke.x2);
    EXPECT_EQ(track->GetState_Y2(), stroke.y2);
    EXPECT_EQ(track->GetState_Width(), 70000);
    EXPECT_EQ(track->GetState_Layer(), eV6_Mechanical1 + 1);
    EXPECT_FALSE(track->GetNet());
  }

  const int before = Board->ObjectCount();
  AddTextAsStrokeTracks(Board, 0, 0, 600000, 70000, 0, 1, TopLayerV7(), false, true,
                        ""); // no strokes
  EXPECT_EQ(Board->ObjectCount(), before);
}

TEST_F(PlaceObjectsTest, MessagesGoToTheRightBoardAndNeverToAnEmptyOne)
{
  auto track = Board->addTrack(0, 0, 10, 0, 1);
  // Begin and end of a modification are ids 1 and 3, registration is 2, and the last helper sends
  // 10. The modify helpers get no board argument and must find it through the primitive.
  SendBeginModify(track);
  SendEndModify(track);
  SendBoardRegistration(Board, track);
  SendPrimitiveMessage10(Board, track);
  EXPECT_EQ(MessageIds(), (std::vector<std::string>{"1", "3", "2", "10"}));
  EXPECT_EQ(Sim.Log().OfKind("board-message")[0].Fields[0], "Place.PcbDoc");

  Sim.Log().Clear();
  // This track was never added to a board, so there is nobody to address. The calls after it cover
  // a null primitive and a null board, which must be passed over without a message or an error.
  auto loose = std::make_shared<TSimTrack>();
  SendBeginModify(loose);
  SendEndModify(loose);
  SendBeginModify(nullptr);
  SendEndModify(nullptr);
  SendBoardRegistration(nullptr, track);
  SendPrimitiveMessage10(Board, nullptr);
  EXPECT_TRUE(MessageIds().empty());
}

TEST_F(PlaceObjectsTest, BracketIsSkippedWithoutEditor)
{
  auto server = PcbServerPreProcess();
  ASSERT_TRUE(server);
  // The handle returned by the opening call is what closes the bracket. Without an editor that
  // handle is empty, and closing with it must do nothing.
  PcbServerPostProcess(server);
  EXPECT_EQ(BracketTrail(), (std::vector<std::string>{"pcb-preprocess", "pcb-postprocess"}));
  Sim.RemovePcbEditor();
  EXPECT_FALSE(PcbServerPreProcess());
  PcbServerPostProcess(nullptr);
  // The log was not cleared, so a size of 2 means that the bracket opened and closed earlier is
  // still the only one.
  EXPECT_EQ(BracketTrail().size(), 2u);
}

TEST_F(PlaceObjectsTest, DeleteBracketsEveryRemoval)
{
  auto first = Board->addTrack(0, 0, 10, 0, 1);
  auto second = Board->addArc(0, 0, 10, 0, 90, 1);
  auto kept = Board->addTrack(0, 0, 20, 0, 1);
  TInterfaceList list;
  list.Add(first);
  list.Add(nullptr);
  list.Add(second);
  Sim.Log().Clear();
  DeletePrimitivesFromBoard(Board, list);
  // The list has three items, one of them null. Two pairs of messages show that the null is
  // skipped without a pair of its own, and that one bracket surrounds the whole list.
  EXPECT_EQ(BracketTrail(),
            (std::vector<std::string>{"pcb-preprocess", "message 1", "message 3", "message 1",
                                      "message 3", "pcb-postprocess"}));
  EXPECT_FALSE(first->IsOnBoard());
  EXPECT_FALSE(second->IsOnBoard());
  EXPECT_TRUE(kept->IsOnBoard());
}

/// A board that logs each removal, so that its place among the bracket's events shows.
class TRemovalLoggingBoard : public TSimBoard
{
public:
  using TSimBoard::TSimBoard;
  // The entry is written before the base class removes the object, and its id field holds the word
  // "removal". BracketTrail therefore reports it as "message removal" at its true place. A board
  // without a context skips the entry but still removes.
  void RemovePCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) override
  {
    if (Ctx)
      Ctx->Log.Add("board-message", {GetState_FileName(), "removal", "", ""});
    TSimBoard::RemovePCBObject(aPrimitive);
  }
};

TEST_F(PlaceObjectsTest, DeleteRemovesEachItemBetweenItsModifyMessages)
{
  // The board borrows the context of the fixture's board, so its entries land in the same log that
  // BracketTrail reads.
  auto board = std::make_shared<TRemovalLoggingBoard>("Logged.PcbDoc", Board->Ctx);
  auto first = board->addTrack(0, 0, 10, 0, 1);
  auto second = board->addFill(0, 0, 10, 10);
  TInterfaceList list;
  list.Add(first);
  list.Add(second);
  Sim.Log().Clear();
  DeletePrimitivesFromBoard(board, list);
  EXPECT_EQ(BracketTrail(), (std::vector<std::string>{
                                "pcb-preprocess", "message 1", "message removal", "message 3",
                                "message 1", "message removal", "message 3", "pcb-postprocess"}));
  EXPECT_EQ(board->ObjectCount(), 0);
}

TEST_F(PlaceObjectsTest, DeleteClosesTheBracketWhenARemovalThrows)
{
  auto first = Board->addTrack(0, 0, 10, 0, 1);
  auto second = Board->addTrack(0, 0, 20, 0, 1);
  TInterfaceList list;
  list.Add(first);
  list.Add(second);
  Sim.Log().Clear();
  // The first removal throws. Message 3 and the closing of the bracket must still follow, the
  // error must reach the caller, and the second track is never begun, so it stays on the board.
  Sim.Script().FailOn("IPCB_Board.RemovePCBObject", 1, "removal refused");
  EXPECT_THROW(DeletePrimitivesFromBoard(Board, list), EHostError);
  EXPECT_EQ(BracketTrail(), (std::vector<std::string>{"pcb-preprocess", "message 1", "message 3",
                                                      "pcb-postprocess"}));
  EXPECT_TRUE(second->IsOnBoard());
  // The depth counts open brackets. Zero after the throw means that opening and closing are
  // balanced, which the host state needs for later edits.
  EXPECT_EQ(Sim.PcbServer()->ProcessDepth, 0);
}

TEST_F(PlaceObjectsTest, DeleteWithEmptyListStillBracketsOnce)
{
  TInterfaceList list;
  DeletePrimitivesFromBoard(Board, list);
  EXPECT_EQ(BracketTrail(), (std::vector<std::string>{"pcb-preprocess", "pcb-postprocess"}));
  Sim.Log().Clear();
  // A null board or a missing editor opens no bracket, unlike an empty list on a good board, which
  // opens and closes one.
  DeletePrimitivesFromBoard(nullptr, list);
  Sim.RemovePcbEditor();
  DeletePrimitivesFromBoard(Board, list);
  EXPECT_TRUE(BracketTrail().empty());
}

TEST_F(PlaceObjectsTest, RemoveTakesObjectsOffWithoutMessages)
{
  auto track = Board->addTrack(0, 0, 10, 0, 1);
  TInterfaceList list;
  list.Add(track);
  list.Add(nullptr);
  Sim.Log().Clear();
  // Unlike DeletePrimitivesFromBoard, this routine sends no modify messages and opens no bracket.
  // Null entries are skipped here too.
  RemovePrimitivesFromBoard(Board, list);
  EXPECT_FALSE(track->IsOnBoard());
  EXPECT_TRUE(BracketTrail().empty());
}

TEST_F(PlaceObjectsTest, CurrentBoardLayerNameLooksInTheCurrentBoard)
{
  EXPECT_EQ(GetCurrentBoardLayerName(TopLayerV7()), "Top Layer");
  EXPECT_EQ(GetCurrentBoardLayerName(MechanicalLayerV7(40)), "");
  // The fixture's board was current without being focused explicitly. With no focused document,
  // and later with no editor, the lookup yields an empty text instead of failing, the same answer
  // as for a layer the board does not name.
  Sim.focusDocument(nullptr);
  EXPECT_EQ(GetCurrentBoardLayerName(TopLayerV7()), "");
  Sim.RemovePcbEditor();
  EXPECT_EQ(GetCurrentBoardLayerName(TopLayerV7()), "");
}

TEST_F(PlaceObjectsTest, CopiedStrokeTextsBecomeMoveableTrueTypeKeepTheirFlag)
{
  auto source = Sim.addBoard("Source.PcbDoc");
  // Both sources are fixed in place and carry a font name other than Arial. The stroke text must
  // lose both settings in the copy, while the TrueType text must keep them, so the outcome depends
  // on the TrueType flag.
  auto stroke = source->addText("S1", 10, 20, 600);
  stroke->SetState_Moveable(false);
  stroke->SetState_FontName("Sans");
  auto trueType = source->addText("T1", 30, 40, 700);
  trueType->SetState_UseTTFonts(true);
  trueType->SetState_Moveable(false);
  trueType->SetState_Bold(true);
  trueType->SetState_FontName("Courier New");
  TInterfaceList texts;
  texts.Add(stroke);
  texts.Add(nullptr);
  texts.Add(trueType);
  Sim.Log().Clear();
  CopyTextsToBoard(Board, texts, BottomLayerV7());

  auto objects = Board->Objects();
  // The null between the two texts is skipped, and the copies keep the order of the list, which
  // the two casts below rely on.
  ASSERT_EQ(objects.size(), 2u);
  auto copy1 = std::dynamic_pointer_cast<IPCB_Text>(objects[0]);
  auto copy2 = std::dynamic_pointer_cast<IPCB_Text>(objects[1]);
  ASSERT_TRUE(copy1 && copy2);
  EXPECT_EQ(copy1->GetState_Text(), "S1");
  EXPECT_TRUE(copy1->GetState_Moveable());
  EXPECT_EQ(copy1->GetState_FontName(), "Arial");
  EXPECT_EQ(copy1->GetState_V7Layer(), BottomLayerV7());
  EXPECT_EQ(copy2->GetState_Text(), "T1");
  EXPECT_FALSE(copy2->GetState_Moveable());
  EXPECT_TRUE(copy2->GetState_UseTTFonts());
  EXPECT_TRUE(copy2->GetState_Bold());
  EXPECT_EQ(copy2->GetState_FontName(), "Courier New");
  EXPECT_EQ(copy2->GetState_Size(), 700);
  EXPECT_TRUE(BracketTrail().empty());
}

TEST_F(PlaceObjectsTest, PolygonWritesSegmentsZeroToN)
{
  // A count of 4 stands for five entries, because indexes 0 to 4 are written. They hold 1000,
  // 2000, 3000, 4000 and 5000, so a loop that stopped one short would leave the value at index 4
  // wrong.
  TPolySegmentArray segments{};
  for (int i = 0; i <= 4; ++i)
    segments[static_cast<size_t>(i)].vx = 1000 * (i + 1);
  auto polygon = AddPolygonToBoard(Board, TopLayerV7(), 4, segments);
  ASSERT_TRUE(polygon);
  EXPECT_EQ(polygon->GetState_PointCount(), 4);
  for (int i = 0; i <= 4; ++i)
    EXPECT_EQ(polygon->GetState_Segments(i).vx, 1000 * (i + 1)) << "segment " << i;
  EXPECT_EQ(polygon->GetState_PolygonType(), eSignalLayerPolygon);
  EXPECT_TRUE(polygon->GetState_RemoveDead());
  EXPECT_FALSE(polygon->GetState_UseOctagons());
  EXPECT_EQ(polygon->GetState_PolyHatchStyle(), ePolySolid);
  EXPECT_EQ(polygon->GetBoard(), Board);
  EXPECT_FALSE(AddPolygonToBoard(nullptr, TopLayerV7(), 4, segments));
  // One more than cMaxPolySegments is refused with an empty result, just as a missing board is.
  EXPECT_FALSE(AddPolygonToBoard(Board, TopLayerV7(), cMaxPolySegments + 1, segments));
}

} // namespace
