// Tests of the recognition of a temporary outlining PCB and of the jump back to its source PCB.
#include "pcbaccess/JumpBack.h"

#include "pcbaccess/PcbEditorAccess.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

namespace
{

// Builds simulated boards that carry a marker text holding a source path, then checks three
// things: whether a board is recognised as temporary, which open PCB names are listed, and where
// the jump back lands. Recognition needs both the file name and the marker text, so the table
// breaks one of them at a time. The jump tests read the outcome from the shown dialogs, the
// current board and the simulator's process log.
constexpr const char* kSource = "C:\\Work\\Main.PcbDoc";

class JumpBackTest : public TGlobalStateTest
{
protected:
  /// A temporary board named aFileName with a bottom-layer text at (aX, aY).
  std::shared_ptr<TSimBoard> TempBoard(const std::string& aFileName,
                                       const std::string& aText = kSource, TCoord aX = 0,
                                       TCoord aY = 2000000, TV7_Layer aLayer = BottomLayerV7())
  {
    // The default arguments give a valid marker, so a test overrides just the part it wants to
    // break.
    auto board = Sim.addBoard(aFileName);
    board->addText(aText, aX, aY, 60000, aLayer);
    return board;
  }
  std::vector<TShownDialog> Boxes() { return Dialogs.Sim().Shown(); }
};

TEST_F(JumpBackTest, RecognitionTable)
{
  struct TRow
  {
    const char* Name;
    std::string FileName;
    std::string Text;
    TCoord X, Y;
    TV7_Layer Layer;
    bool Marker;
    // Marker is the expected answer for the text alone, Expected the answer for text and file name
    // together. The last two rows keep a good marker and still fail, the last because the folder
    // part of the path does not count.
    bool Expected;
  } rows[] = {
      {"name and marker", "C:\\Temp\\Main_Outline_Top.PcbDoc", kSource, 0, 2000000, BottomLayerV7(),
       true, true},
      {"any letter case", "c:\\temp\\main_outline_top.pcbdoc", "c:\\work\\main.pcbdoc", 0, 2000000,
       BottomLayerV7(), true, true},
      {"one unit higher", "C:\\Temp\\Main_Outline_Top.PcbDoc", kSource, 0, 2000001, BottomLayerV7(),
       false, false},
      {"one unit right", "C:\\Temp\\Main_Outline_Top.PcbDoc", kSource, 1, 2000000, BottomLayerV7(),
       false, false},
      {"top layer", "C:\\Temp\\Main_Outline_Top.PcbDoc", kSource, 0, 2000000, TopLayerV7(), false,
       false},
      {"no .PcbDoc in the text", "C:\\Temp\\Main_Outline_Top.PcbDoc", "C:\\Work\\Main", 0, 2000000,
       BottomLayerV7(), false, false},
      {"name without OUTLINE", "C:\\Temp\\Main_Top.PcbDoc", kSource, 0, 2000000, BottomLayerV7(),
       true, false},
      {"only the folder says Outline", "C:\\Outline\\Main.PcbDoc", kSource, 0, 2000000,
       BottomLayerV7(), true, false},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    auto board = TempBoard(row.FileName, row.Text, row.X, row.Y, row.Layer);
    EXPECT_EQ(IsOutliningTempPcb(board), row.Expected);
    EXPECT_EQ(HasSourcePcbText(board), row.Marker);
  }
}

TEST_F(JumpBackTest, MarkerTextTestsAndEmptyHandles)
{
  auto board = Sim.addBoard("C:\\Temp\\Plain.PcbDoc");
  // A short lower-case name is enough for the marker: the extension is matched in any letter case
  // and no folder is needed.
  auto marker = board->addText("x.pcbdoc", 0, 2000000, 60000, BottomLayerV7());
  EXPECT_TRUE(IsSourcePcbText(marker));
  EXPECT_TRUE(HasSourcePcbText(board));
  EXPECT_FALSE(IsOutliningTempPcb(board)); // the marker alone is not enough
  // One unit below the required height; with the 2000001 row above, this pins the match to the
  // exact value from both sides.
  marker->SetState_YLocation(1999999);
  EXPECT_FALSE(IsSourcePcbText(marker));
  EXPECT_FALSE(HasSourcePcbText(board));
  EXPECT_FALSE(IsSourcePcbText(nullptr));
  EXPECT_FALSE(HasSourcePcbText(nullptr));
  EXPECT_FALSE(IsOutliningTempPcb(nullptr));
}

TEST_F(JumpBackTest, OpenPcbNamesAreUpperCasedAndAppended)
{
  Sim.addBoard("C:\\Work\\One.PcbDoc");
  Sim.addDocument("SCH", "C:\\Work\\Sheet.SchDoc");
  Sim.addBoard("c:\\work\\two.pcbdoc");
  TStringList names;
  names.Add("kept");
  GetOpenPcbDocumentNames(names);
  ASSERT_EQ(names.Count(), 3);
  EXPECT_EQ(names[0], "kept");
  EXPECT_EQ(names[1], "C:\\WORK\\ONE.PCBDOC");
  EXPECT_EQ(names[2], "C:\\WORK\\TWO.PCBDOC");
}

TEST_F(JumpBackTest, JumpsToTheCursorPlaceInTheSourceOpenUnderAnotherLetterCase)
{
  auto source = Sim.addBoard("c:\\work\\MAIN.pcbdoc", 100000, 200000);
  auto temp = TempBoard("C:\\Temp\\Main_Outline_Top.PcbDoc");
  temp->XCursor = 1500000;
  temp->YCursor = 2500000;
  JumpToSourcePcb(temp);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(GetCurrentPcbBoard(), std::static_pointer_cast<IPCB_Board>(source));
  // The process takes mils relative to the source's origin, while the cursor is absolute: (1500000
  // - 100000) / 10000 = 140 and (2500000 - 200000) / 10000 = 230.
  EXPECT_EQ(LinesOf("process"),
            (std::vector<std::string>{
                "process\tPCB:Jump\tObject=location|Location.X=140|Location.Y=230"}));
  EXPECT_EQ(source->XCursor, 1500000);
  EXPECT_EQ(source->YCursor, 2500000);
}

TEST_F(JumpBackTest, ASourceThatIsNotOpenAsksForItByThePathTheMarkerHolds)
{
  // Another PCB is open, so the jump must compare names and not settle for whichever other board
  // it finds.
  Sim.addBoard("C:\\Work\\Other.PcbDoc");
  auto temp = TempBoard("C:\\Temp\\Main_Outline_Top.PcbDoc", "C:\\Work\\Main.PcbDoc");
  JumpToSourcePcb(temp);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, "Open C:\\Work\\Main.PcbDoc");
  EXPECT_EQ(Boxes()[0].DlgType, mtError);
  EXPECT_EQ(Boxes()[0].Buttons, TMsgDlgButtons{mbOK});
  EXPECT_TRUE(LinesOf("process").empty());
  // A jump that fails leaves the temporary board current.
  EXPECT_EQ(GetCurrentPcbBoard(), std::static_pointer_cast<IPCB_Board>(temp));
}

TEST_F(JumpBackTest, AnOrdinaryBoardIsRefusedWithAnInformationBox)
{
  auto board = Sim.addBoard(kSource);
  JumpToSourcePcb(board);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, "The is not an Outlining temp. PCB");
  EXPECT_EQ(Boxes()[0].DlgType, mtInformation);
  EXPECT_EQ(Boxes()[0].Buttons, TMsgDlgButtons{mbOK});
  EXPECT_TRUE(LinesOf("process").empty());
}

} // namespace
