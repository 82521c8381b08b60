// Messages-panel rows and lists: zoom windows, ordering, images and writing to the host's panel.
#include "core/MessagePanelClass.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

namespace
{

/// Host units per mil.
constexpr int cMil = 10000;

// Builds message rows against a simulated host and compares the results with literal strings. A
// row lives first in a list, where its process, parameters and document are worked out as it is
// added, and it reaches the host's panel when the list is written out inside one begin and end of
// an update. The one-message helper goes to the panel without a list. So the tests look in two
// places: at the list's entries for zoom windows and order, and at the host's rows and log for
// what was written. PCB windows depend on the board's origin and display unit, so the board has to
// exist before the row.
class MessagePanelTest : public TGlobalStateTest
{
protected:
  /// The rows the host's Messages panel holds.
  const std::vector<TSimMessageRow>& Rows() { return Sim.Messages()->Rows; }

  /// A board with a primitive whose rectangle is (10, 20) .. (30, 25) mil relative to the origin.
  std::shared_ptr<TSimPrimitive> PrimitiveOnBoard(TUnit aUnit)
  {
    // The origin is away from zero on both axes, and by different amounts, so a window that forgot
    // to subtract it, or mixed up X and Y, would give other numbers.
    auto Board = Sim.addBoard("C:\\Designs\\Board1.PcbDoc", 1000 * cMil, 2000 * cMil, aUnit);
    // Absolute corners in the order X1, Y1, X2, Y2: 1010 - 1000 = 10 and 2020 - 2000 = 20 mil give
    // the lower corner relative to the origin.
    return Board->addPrimitive(ePadObject, {1010 * cMil, 2020 * cMil, 1030 * cMil, 2025 * cMil});
  }
};

struct TObjectWindowCase
{
  const char* Name;
  TUnit Unit;
  const char* Parameters;
};

// The border given with the row wins over the list's common one. With 2000000 units, or 200 mil, X
// runs from 10 - 200 = -190 to 30 + 200 = 230 and Y from -180 to 225. The metric case is the same
// window times 0.0254, so -190 mil becomes -4.826 mm.
TEST_F(MessagePanelTest, ObjectWindowIsInTheBoardsDisplayUnitRelativeToItsOrigin)
{
  const TObjectWindowCase Cases[] = {
      {"imperial", eImperial,
       "Object=Window|Action=Area|Location1.X=-190|Location1.Y=-180|Location2.X=230|Location2.Y="
       "225"},
      {"metric", eMetric,
       "Object=Window|Action=Area|Location1.X=-4.826|Location1.Y=-4.572|Location2.X=5.842|"
       "Location2.Y=5.715"},
  };
  for (const auto& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    // A common border of 20 mil, chosen to differ from the row's 200 mil: if it were used,
    // Location1.X would be -10 and not -190.
    TMessagePanelList List(200000);
    const int Index = List.AddWithPcbObjectZoom("Error", "Check", "Pad too small", 4,
                                                PrimitiveOnBoard(C.Unit), 2000000);
    // Stops here if the row was not added, because the lines below read entry 0.
    ASSERT_EQ(Index, 0);
    const auto Entry = List.GetObject(0);
    EXPECT_EQ(Entry->Process(), "PCB:Zoom");
    EXPECT_EQ(Entry->Parameters(), C.Parameters);
    // The board was added with its full path, but the row carries the file name alone.
    EXPECT_EQ(Entry->Document(), "Board1.PcbDoc");
  }
}

// A row's border of -1 means that the list's common border applies, and a common border of -1 in
// turn means no border at all. The first list therefore gives the bare rectangle 10, 20 to 30, 25.
TEST_F(MessagePanelTest, CommonBorderMinusOneZoomsToThePrimitiveItself)
{
  TMessagePanelList List(-1);
  List.AddWithPcbObjectZoom("", "", "", 3, PrimitiveOnBoard(eImperial), -1);
  EXPECT_EQ(
      List.GetObject(0)->Parameters(),
      "Object=Window|Action=Area|Location1.X=10|Location1.Y=20|Location2.X=30|Location2.Y=25");
  // The same call on a list with a common border of 200 mil gives the widened window, which shows
  // that the row's -1 was replaced and not used as a size.
  TMessagePanelList Common(2000000);
  Common.AddWithPcbObjectZoom("", "", "", 3, PrimitiveOnBoard(eImperial), -1);
  EXPECT_EQ(Common.GetObject(0)->Parameters(), "Object=Window|Action=Area|Location1.X=-190|"
                                               "Location1.Y=-180|Location2.X=230|Location2.Y=225");
}

// Without a primitive there is no window to zoom to, so the list reports -1 in place of an index
// and stays empty.
TEST_F(MessagePanelTest, EmptyPrimitiveAddsNoRow)
{
  TMessagePanelList List(200000);
  EXPECT_EQ(List.AddWithPcbObjectZoom("Error", "", "x", 4, nullptr, -1), -1);
  EXPECT_EQ(List.Count(), 0);
  TMessagePanelObject Entry("", "", "", "", 3);
  // Called on an existing entry, the null primitive leaves process and parameters empty, so the
  // row gets no half-filled callback.
  Entry.UpdateObjectWithPcbZoom(nullptr, 100);
  EXPECT_EQ(Entry.Process(), "");
  EXPECT_EQ(Entry.Parameters(), "");
}

// The two kinds of PCB window format their numbers differently. The object window is written with
// points whatever the user's separator is, while the square around a point follows the global
// FormatSettings.
TEST_F(MessagePanelTest, UnderACommaLocaleTheObjectWindowKeepsPointsAndTheSquareUsesCommas)
{
  TFormatSettings Comma;
  Comma.DecimalSeparator = ',';
  // Has to be set before the rows are added, because the parameters are turned into text at that
  // moment.
  FormatSettings = Comma;
  auto Primitive = PrimitiveOnBoard(eMetric);
  TMessagePanelList List(200000);
  List.AddWithPcbObjectZoom("", "", "", 3, Primitive, 2000000);
  // Square of 1 mil around a point 1.5 mil right of the origin of the focused (metric) board.
  List.AddWithPcbZoom("", "Board1.PcbDoc", "", "", 3, 1000 * cMil + 15000, 2000 * cMil, cMil);
  EXPECT_EQ(List.GetObject(0)->Parameters(),
            "Object=Window|Action=Area|Location1.X=-4.826|Location1.Y=-4.572|Location2.X=5.842|"
            "Location2.Y=5.715");
  // The centre is 1.5 mil right of the origin and the border is 1 mil, so X runs from 0.5 to 2.5
  // mil, which is 0,0127 to 0,0635 mm, and Y from -1 to 1 mil, which is -0,0254 to 0,0254 mm.
  EXPECT_EQ(List.GetObject(1)->Parameters(),
            "Object=Window|Action=Area|Location1.X=0,0127|Location1.Y=-0,0254|Location2.X=0,0635|"
            "Location2.Y=0,0254");
  EXPECT_EQ(FormatSettings.DecimalSeparator, ','); // restored after the object window
}

// The last argument is half the side of the square. The point lies at 150 - 100 = 50 and 10 - 0 =
// 10 mil from the origin, and 5 mil each way gives 45 to 55 and 5 to 15.
TEST_F(MessagePanelTest, SquareAroundAPointOnAnImperialBoard)
{
  Sim.addBoard("C:\\B.PcbDoc", 100 * cMil, 0, eImperial);
  TMessagePanelList List(-1);
  List.AddWithPcbZoom("Status", "B.PcbDoc", "src", "text", 56, 150 * cMil, 10 * cMil, 5 * cMil);
  const auto Entry = List.GetObject(0);
  EXPECT_EQ(Entry->Process(), "PCB:Zoom");
  EXPECT_EQ(Entry->Parameters(),
            "Object=Window|Action=Area|Location1.X=45|Location1.Y=5|Location2.X=55|Location2.Y=15");
}

// Putting each line at position 0 in turn would leave C, B, A before X, so the lines have to go in
// as a block that keeps its order.
TEST_F(MessagePanelTest, InsertFromStringListPutsTheLinesFirstInTheirOrder)
{
  TMessagePanelList List(-1);
  List.AddEntry("Error", "S", 4, "X");
  TStringList Lines;
  Lines.Add("A");
  Lines.Add("B");
  Lines.Add("C");
  List.InsertFromStringList("Status", "S", 56, Lines);
  ASSERT_EQ(List.Count(), 4);
  std::vector<std::string> Texts;
  for (int i = 0; i < List.Count(); ++i)
    Texts.push_back(List.GetObject(i)->MessageText());
  EXPECT_EQ(Texts, (std::vector<std::string>{"A", "B", "C", "X"}));
  // A single insert also goes to the top, ahead of the lines inserted before it.
  List.InsertEntry("Report", "S", 37, "Header");
  EXPECT_EQ(List.GetObject(0)->MessageText(), "Header");
}

// An image of -1 is replaced at two different points. The creating call turns it into 3 at once,
// while a -1 set on a finished entry becomes 54 in the row that is written to the panel.
TEST_F(MessagePanelTest, ImageMinusOneIsThreeAtCreationAndFiftyFourWhenSetLater)
{
  TMessagePanelList List(-1);
  List.AddEntry("Status", "S", -1, "created with -1");
  List.AddEntry("Status", "S", 12, "set to -1 later");
  // The entry was created with 12, so the 54 found below can come only from this later -1.
  List.GetObject(1)->SetImageIndex(-1);
  EXPECT_EQ(List.GetObject(0)->ImageIndex(), 3);
  List.WriteToPanel();
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0].ImageIndex, 3);
  EXPECT_EQ(Rows()[1].ImageIndex, 54);
}

// One row without and one with a callback, written in list order.
TEST_F(MessagePanelTest, WriteToPanelWritesEveryFieldInOrderAndShowsThePanel)
{
  TMessagePanelList List(-1);
  List.AddEntry("Status", "Src1", 56, "first");
  // The full path is passed as both document and source. The document field keeps xref.xrf alone,
  // while the callback's address keeps the whole path so that the host can open the file.
  List.AddWithOpenTextDocument("", "C:\\Work\\Parts\\xref.xrf", "C:\\Work\\Parts\\xref.xrf",
                               "Double click to display", 12);
  List.WriteToPanel();
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0].MessageText, "first");
  EXPECT_EQ(Rows()[0].MessageSource, "Src1");
  const TSimMessageRow& File = Rows()[1];
  EXPECT_EQ(File.MessageDocument, "xref.xrf");
  EXPECT_EQ(File.CallBackProcess, "Client:Navigate");
  EXPECT_EQ(File.CallBackParameters, "Mode=Go|Address=C:\\Work\\Parts\\xref.xrf");
  // With this flag set, a row could replace the one before it when both share a class; false keeps
  // them as separate rows.
  EXPECT_FALSE(File.ReplaceLastMessageIfSameClass);
  EXPECT_EQ(File.CallBackProcess2, "");
  // The panel is shown once for the whole write, not once for each row.
  EXPECT_EQ(LinesOf("messages-show").size(), 1u);
  EXPECT_EQ(List.Count(), 2); // writing leaves the list as it was
}

// An empty list is not a reason to return early: the update is still begun and ended, and the
// panel still comes up.
TEST_F(MessagePanelTest, WriteToPanelShowsThePanelForAnEmptyList)
{
  TMessagePanelList List(-1);
  List.WriteToPanel();
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Sim.Log().Count("messages-begin"), 1);
  EXPECT_EQ(Sim.Log().Count("messages-end"), 1);
  EXPECT_EQ(Sim.Log().Count("messages-show"), 1);
}

TEST_F(MessagePanelTest, WriteToPanelEndsTheUpdateWhenAddingARowFails)
{
  TMessagePanelList List(-1);
  List.AddEntry("Status", "S", 3, "one");
  List.AddEntry("Status", "S", 3, "two");
  // Makes the second AddMessage call fail, so the error arrives in the middle of an open update,
  // after the first row went in.
  Sim.Script().FailOn("IMessagesManager.AddMessage", 2, "panel full");
  EXPECT_THROW(List.WriteToPanel(), EHostError);
  // The begin has to be matched by an end even when the exception passes through, or the host's
  // panel would be left inside an open update.
  EXPECT_EQ(Sim.Messages()->UpdateDepth, 0);
  EXPECT_EQ(Sim.Log().Count("messages-end"), 1);
  EXPECT_EQ(Sim.Log().Count("messages-show"), 1);
}

// A host without the panel, and then without the workspace as well, is a quiet no-op for writing,
// clearing and single messages, not an error for the caller.
TEST_F(MessagePanelTest, NothingIsWrittenWithoutMessagesPanelOrWorkspace)
{
  TMessagePanelList List(-1);
  List.AddEntry("Status", "S", 3, "one");
  Sim.RemoveMessagesPanel();
  EXPECT_NO_THROW(List.WriteToPanel());
  EXPECT_NO_THROW(List.ClearMessagePanel());
  EXPECT_NO_THROW(AddOneMessage("Status", "S", "", "t", 3));
  Sim.RemoveWorkspace();
  EXPECT_NO_THROW(List.WriteToPanel());
  EXPECT_NO_THROW(AddOneMessage("Status", "S", "", "t", 3));
  EXPECT_EQ(Sim.Log().Count("messages-show"), 0);
}

// An image of -1 ends as 54 here, as it does for an entry set to -1 later, and not as the 3 that a
// list entry gets at creation.
TEST_F(MessagePanelTest, AddOneMessageWritesOneRowInItsOwnUpdate)
{
  AddOneMessage("Status", "Sw Vantori", "Board1.PcbDoc", "Done", -1);
  AddOneMessage("Status", "Sw Vantori", "", "Again", 3);
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0].MessageClass, "Status");
  EXPECT_EQ(Rows()[0].MessageDocument, "Board1.PcbDoc");
  EXPECT_EQ(Rows()[0].ImageIndex, 54);
  EXPECT_EQ(Rows()[0].CallBackProcess, "");
  EXPECT_EQ(Rows()[1].ImageIndex, 3);
  // Two calls make two separate updates, unlike WriteToPanel, which puts all its rows into one.
  EXPECT_EQ(Sim.Log().Count("messages-begin"), 2);
  EXPECT_EQ(Sim.Log().Count("messages-show"), 2);
}

// Clearing acts on the host's rows alone. The list's own entry survives, so it could still be
// written afterwards.
TEST_F(MessagePanelTest, ClearMessagePanelEmptiesTheHostsPanel)
{
  AddOneMessage("Status", "S", "", "old", 3);
  TMessagePanelList List(-1);
  List.AddEntry("Status", "S", 3, "kept in the list");
  List.ClearMessagePanel();
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(List.Count(), 1);
}

TEST_F(MessagePanelTest, CopiesAreNewEntriesWithAllSevenFields)
{
  TMessagePanelList Source(-1);
  Source.AddWithOpenTextDocument("Report", "C:\\a\\f.txt", "src", "text", 12);
  TMessagePanelList Target(-1);
  // One copy through the single-entry call and one through the list call, so that the loop below
  // holds both to the same fields.
  Target.AddFromObject(*Source.GetObject(0));
  Target.AddFromList(Source);
  ASSERT_EQ(Target.Count(), 2);
  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    const auto Copy = Target.GetObject(i);
    // Compares pointers: the copy has to be another object, or a change to it would also change
    // the source list.
    EXPECT_NE(Copy, Source.GetObject(0));
    EXPECT_EQ(Copy->MessageClass(), "Report");
    EXPECT_EQ(Copy->Document(), "f.txt");
    EXPECT_EQ(Copy->Source(), "src");
    EXPECT_EQ(Copy->MessageText(), "text");
    EXPECT_EQ(Copy->Process(), "Client:Navigate");
    EXPECT_EQ(Copy->Parameters(), "Mode=Go|Address=C:\\a\\f.txt");
    EXPECT_EQ(Copy->ImageIndex(), 12);
  }
  // The list grows while it is being read, so a loop that asked for the count again on each pass
  // would never reach the end. Two entries have to become four.
  Target.AddFromList(Target); // a list copied onto itself doubles once
  EXPECT_EQ(Target.Count(), 4);
}

// Schematic windows use the keys Location and Corner, where the PCB windows use Location1 and
// Location2, and they are not taken relative to an origin.
TEST_F(MessagePanelTest, SchematicWindows)
{
  auto Sheet = std::make_shared<TSimSchDocument>("C:\\Prj\\Power.SchDoc");
  auto Comp = std::make_shared<TSimSchComponent>("U1", TCoordRect{100, 200, 300, 400}, Sheet);
  auto Param = std::make_shared<TSimSchParameter>("Rev", "B", TLocation{50, 60}, Sheet);
  TMessagePanelList List(-1);
  // No document is passed, and the row gets the file name of the component's sheet. The border of
  // 10 widens 100, 200, 300, 400 to 90, 190, 310, 410.
  List.AddWithSchZoom("Report", "", "S", "U1", 3, Comp, 10);
  // Unlike the PCB call, a null component still adds a row. It keeps the document it was given and
  // has no process or parameters.
  List.AddWithSchZoom("Report", "Kept.SchDoc", "S", "none", 3, nullptr, 10);
  // With -1 for both the row and the list the border is 2000000, so X runs from 50 - 2000000 =
  // -1999950 to 50 + 2000000 = 2000050.
  List.AddWithSchParamZoom("Report", "S", "Rev", 3, Param, -1);
  List.AddWithGenericZoom("Report", "D.SchDoc", "S", "point", 3, 1000, 2000, 5);
  TMessagePanelObject Direct("", "", "", "", 3);
  // On the entry itself -1 also stands for 2000000: the far corner is 10 + 2000000 = 2000010.
  Direct.AddWithSchZoom(0, 0, 10, 10, -1);

  struct TCase
  {
    const char* Name;
    TMessagePanelObjectPtr Entry;
    const char* Process;
    const char* Parameters;
    const char* Document;
  };
  const TCase Cases[] = {
      {"component", List.GetObject(0), "Sch:Zoom",
       "Object=Window|Action=Area|Location.X=90|Location.Y=190|Corner.X=310|Corner.Y=410",
       "Power.SchDoc"},
      {"empty component", List.GetObject(1), "", "", "Kept.SchDoc"},
      {"parameter, border -1", List.GetObject(2), "Sch:Zoom",
       "Object=Window|Action=Area|Location.X=-1999950|Location.Y=-1999940|Corner.X=2000050|Corner."
       "Y=2000060",
       "Power.SchDoc"},
      {"generic square", List.GetObject(3), "Sch:Zoom",
       "Object=Window|Action=Area|Location.X=995|Location.Y=1995|Corner.X=1005|Corner.Y=2005",
       "D.SchDoc"},
  };
  for (const auto& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(C.Entry->Process(), C.Process);
    EXPECT_EQ(C.Entry->Parameters(), C.Parameters);
    EXPECT_EQ(C.Entry->Document(), C.Document);
  }
  EXPECT_EQ(Direct.Parameters(), "Object=Window|Action=Area|Location.X=-2000000|Location.Y=-"
                                 "2000000|Corner.X=2000010|Corner.Y=2000010");
}

TEST_F(MessagePanelTest, ListHelpersThatAppendManyRows)
{
  TStringList Lines;
  Lines.Add("e1");
  Lines.Add("e2");
  TMessagePanelList List(-1);
  List.AddFromStringList("Status", "S", 56, Lines);
  // Takes neither class nor image: the call itself supplies Error and 4.
  List.AddErrorsFromStringList("S", Lines);
  ASSERT_EQ(List.Count(), 4);
  EXPECT_EQ(List.GetObject(1)->MessageText(), "e2");
  EXPECT_EQ(List.GetObject(2)->MessageClass(), "Error");
  EXPECT_EQ(List.GetObject(2)->ImageIndex(), 4);
  // Empties the list first, so the count below comes from PopulateWithImages alone.
  List.FreeListObjects();
  EXPECT_EQ(List.Count(), 0);
  List.PopulateWithImages();
  // Images 0 to 300 inclusive make 301 rows, and each row's class is its image number as text.
  ASSERT_EQ(List.Count(), 301);
  EXPECT_EQ(List.GetObject(0)->ImageIndex(), 0);
  EXPECT_EQ(List.GetObject(300)->MessageClass(), "300");
  EXPECT_EQ(List.GetObject(300)->ImageIndex(), 300);
  EXPECT_THROW(List.GetObject(301), EListError);
}

TEST_F(MessagePanelTest, ZoomOnTheEntryItself)
{
  TMessagePanelObject Entry("Error", "D", "S", "T", 4);
  // The arguments are the two corners and then the border, already in the units to be written: 1.5
  // - 0.5 = 1, 2 - 0.5 = 1.5, 3 + 0.5 = 3.5 and 4.25 + 0.5 = 4.75.
  Entry.UpdateObjectWithZoom(1.5, 2, 3, 4.25, 0.5);
  EXPECT_EQ(Entry.Process(), ""); // the window alone; the process is the caller's
  EXPECT_EQ(
      Entry.Parameters(),
      "Object=Window|Action=Area|Location1.X=1|Location1.Y=1.5|Location2.X=3.5|Location2.Y=4.75");
  // Without a focused board the square cannot be placed: the entry stays as it was.
  TMessagePanelObject NoBoard("", "", "", "", 3);
  NoBoard.AddWithPcbZoom(0, 0, 10, 10, -1);
  EXPECT_EQ(NoBoard.Process(), "");
  Sim.addBoard("C:\\B.PcbDoc", 0, 0, eImperial);
  // The same entry works once a board is there. Here -1 means 200 mil, so 0 to 10 becomes -200 to
  // 210, whereas a list whose common border is also -1 adds none.
  NoBoard.AddWithPcbZoom(0, 0, 10 * cMil, 10 * cMil, -1);
  EXPECT_EQ(NoBoard.Parameters(), "Object=Window|Action=Area|Location1.X=-200|Location1.Y=-200|"
                                  "Location2.X=210|Location2.Y=210");
}

} // namespace
