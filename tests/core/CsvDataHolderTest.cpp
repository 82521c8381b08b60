// Tests of the separated-text table: splitting, lookups, writing and the file round trip.
#include "core/CsvDataHolder.h"

#include "platform/rtl/FileIO.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Files.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

/// "name=value" of every cell, joined by "|", for compact comparisons.
std::string Cells(const TDataHolderLine& Line)
{
  // The mark goes in front of each cell but the first, so a line without cells gives an empty
  // text. A cell without a name shows as "=value": the text "a,b" split at commas reads "=a|=b"
  // here.
  std::string S;
  for (int I = 0; I < Line.Count(); ++I)
    S += (I ? "|" : "") + Line.GetRecord(I)->ShowNameAndValue();
  return S;
}

TStringList ListOf(std::initializer_list<const char*> Items)
{
  TStringList L;
  for (const char* S : Items)
    L.Add(S);
  return L;
}

// Owns one temporary folder for the length of a scope and deletes the whole tree at the end. The
// tests declare it before the tables that write into it, so it is destroyed after them.
class TTempDir
{
public:
  TTempDir() : FPath(CreateUniqueTempDir("coresvc-csv-")) {}
  ~TTempDir() { DeleteTree(FPath); }
  std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }

private:
  std::string FPath;
};

TEST(DataHolderLineTest, SplitsAtEverySeparatorWithoutQuoting)
{
  struct TCase
  {
    const char* Name;
    char Sep;
    const char* Text;
    std::string Expected;
  };
  // The separator decides how "=" is treated. Split at a comma, "x=1,y" gives two nameless cells
  // whose values are "x=1" and "y". Split at a semicolon, the same text is one item, and its first
  // "=" makes it a cell named "x" with the value "1,y".
  const TCase Cases[] = {
      {"comma", ',', "a,b", "=a|=b"},
      {"closing comma adds nothing", ',', "a,b,", "=a|=b"},
      {"empty middle", ',', "a,,b", "=a|=|=b"},
      {"comma keeps = in values", ',', "x=1,y", "=x=1|=y"},
      {"other separator splits names", ';', "x=1,y", "x=1,y"},
      {"name and plain value", ';', "x=1;y", "x=1|=y"},
      {"quotes are plain", ',', "\"a,b\",c", "=\"a|=b\"|=c"},
      {"empty text", ',', "", ""},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    TDataHolderLine Line;
    // The result tells whether the line got cells, so it is tied to the expected text: among these
    // cases just the empty text has none and must return false.
    EXPECT_EQ(Line.LoadFromFormatedLine(C.Sep, C.Text), !C.Expected.empty());
    EXPECT_EQ(Cells(Line), C.Expected);
  }
}

TEST(DataHolderLineTest, CellsAreMadeAndFoundIgnoringCase)
{
  TDataHolderLine Line;
  TDataHolderCell Named;
  // Name and value are set apart here, so the "=" inside "x=y" stays part of the value. The cells
  // added next come from one text, where "Height=  12 " is split into name and value and keeps its
  // spaces.
  Named.SetDataName("A");
  Named.SetVal("x=y");
  EXPECT_EQ(Line.AddCell(Named), 0);
  EXPECT_EQ(Line.AddCell(TDataHolderCell("Height=  12 ")), 1);
  EXPECT_EQ(Line.AddCell(TDataHolderCell("plain")), 2);
  EXPECT_EQ(Cells(Line), "A=x=y|Height=  12 |=plain");
  EXPECT_NE(Line.GetRecord(0).get(), &Named) << "AddCell appends a new cell";

  EXPECT_EQ(Line.GetIndexOfName("height"), 1);
  EXPECT_EQ(Line.GetIndexOfValue("PLAIN"), 2);
  // This lookup matches a part of the name, still ignoring case: "EIG" occurs in "Height", the
  // cell at index 1.
  EXPECT_EQ(Line.GetIndexOfCellNameContaining("EIG"), 1);
  EXPECT_EQ(Line.GetCellValueByNameContaining("eig"), "  12 ");
  EXPECT_EQ(Line.GetIndexOfName("nope"), -1);
  // A missing name gives an empty text, which looks the same as a cell with an empty value. A
  // caller that must tell them apart needs the index lookup, which gives -1.
  EXPECT_EQ(Line.GetCellValueByName("nope"), "");
  Line.RemoveLeadingAndTrainingSpacesFromLine();
  EXPECT_EQ(Line.GetCellValueByName("HEIGHT"), "12");
  EXPECT_EQ(Line.CellsToSeparatedFormat(';'), "x=y;12;plain") << "names are never written";
  // The line holds cells 0 to 2, so 3 is the first index past the end. Direct access raises there,
  // unlike the lookups above, which report failure by their result.
  EXPECT_THROW(Line.GetRecord(3), EListError);
}

TEST(DataHolderListTest, NameEqualsValueListGivesKeyThenItems)
{
  TDataHolderList Table;
  // Four items give three lines. "=skipped" has no key and makes no line, while "Bare" has no
  // items and still makes a line of one cell. Unlike the plain line splitter, this loader respects
  // quotes: "1.5, 2" stays one value although it contains the separator, and the quotes are
  // dropped.
  Table.LoadFromNameEqualsValueList(
      ListOf({"Arial=1,1", "Courier=\"1.5, 2\",0.8", "=skipped", "Bare"}), '=', ',');
  ASSERT_EQ(Table.Count(), 3);
  EXPECT_EQ(Cells(*Table.GetRecord(0)), "=Arial|=1|=1");
  EXPECT_EQ(Cells(*Table.GetRecord(1)), "=Courier|=1.5, 2|=0.8");
  EXPECT_EQ(Cells(*Table.GetRecord(2)), "=Bare");
  EXPECT_EQ(Table.GetIndexOfLineByCellIndexAndName(0, "arial"), 0);
  EXPECT_EQ(Table.GetIndexOfLineByCellIndexAndName(2, "0.8"), 1);
}

TEST(DataHolderListTest, LookupPastAShortLineGivesMinusOne)
{
  TDataHolderList Table;
  Table.AddSingleCell("short");
  const int Long = Table.AddSingleCell("long");
  // Loading adds to the cells already there. The line becomes "long", "b", "c", which is why "C"
  // is found at cell index 2 below, and not at 1.
  Table.GetRecord(Long)->LoadFromCsvLine("b,c");
  EXPECT_EQ(Table.GetIndexOfLineByCellIndexAndName(2, "C"), Long);
  // Neither line reaches cell 5. The search passes over lines that are too short instead of
  // raising EListError, and it treats a negative cell index the same way.
  EXPECT_EQ(Table.GetIndexOfLineByCellIndexAndName(5, "c"), -1);
  EXPECT_EQ(Table.GetIndexOfLineByCellIndexAndName(-1, "c"), -1);
}

TEST(DataHolderListTest, LoadFromStringListCountsOnlyAFreshTable)
{
  TDataHolderList Table;
  EXPECT_TRUE(Table.LoadFromStringList(',', ListOf({"h1,h2", "", "a,b"})));
  EXPECT_EQ(Table.Count(), 3) << "an empty item still makes a line";
  EXPECT_EQ(Table.SourceFileName(), "Direct load from Plyvane");
  Table.SetSourceFileName("kept");
  // False does not mean that nothing was loaded: the line is appended and the count goes from 3 to
  // 4. The source name set just before must survive such a second load.
  EXPECT_FALSE(Table.LoadFromStringList(',', ListOf({"c,d"})));
  EXPECT_EQ(Table.SourceFileName(), "kept");
  EXPECT_EQ(Table.Count(), 4);
}

TEST(DataHolderListTest, DataToFormatSkipsTheHeaderUnlessAsked)
{
  TDataHolderList Table;
  Table.LoadFromStringList(';', ListOf({"Name;Height", "R1;2"}));
  Table.SetSourceFileName("stack.csv");
  struct TCase
  {
    const char* Name;
    bool Header, RigidFlex, Master;
    std::string Expected;
  };
  // The title line of the master and sub stack cases carries the source file name. It comes before
  // the header and does not depend on it: the master case has a title but no header, the sub case
  // has both.
  const TCase Cases[] = {
      {"without header", false, false, false, "R1,2\r\n"},
      {"with header", true, false, false, "Name,Height\r\nR1,2\r\n"},
      {"master stack", false, true, true, "MASTERSTACK stack.csv\r\nR1,2\r\n"},
      {"sub stack", true, true, false, "SUBSTACK stack.csv\r\nName,Height\r\nR1,2\r\n"},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    TStringList Out;
    Table.DataToFormat(',', C.Header, C.RigidFlex, C.Master, Out);
    EXPECT_EQ(Out.Text(), C.Expected);
  }
  // With a single line, that line is the header. Leaving the header out therefore writes nothing
  // at all, not even an empty line.
  TDataHolderList One;
  One.AddSingleCell("only");
  TStringList Out;
  One.DataToFormat(',', false, false, false, Out);
  EXPECT_EQ(Out.Count(), 0);
}

TEST(DataHolderListTest, SaveToFileAsksBeforeReplacingAndWritesAnsiWithCrLf)
{
  TTempDir Dir;
  const std::string File = Dir / "heights.csv";
  TDialogSimScope Dialogs;
  TDataHolderList Table;
  Table.LoadFromStringList(',', ListOf({"Name,Note", "R1,Grüße"}));

  EXPECT_TRUE(Table.SaveToFile(',', true, File));
  EXPECT_TRUE(Dialogs->Shown().empty()) << "a new file is written without asking";
  std::string Bytes;
  ASSERT_TRUE(ReadFileBytes(File, Bytes));
  // Each umlaut must be one ANSI byte in the file, FC and DF. The literal is broken after \xDF
  // because the following "e" is a hexadecimal digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(Bytes, "Name,Note\r\nR1,Gr\xFC\xDF"
                   "e\r\n");

  // The table now differs from the file, so a save that wrote in spite of the Cancel answer would
  // show in the bytes compared below.
  Table.GetRecord(1)->GetRecord(1)->SetVal("changed");
  // The answer has to be queued before the save, because the question is asked while SaveToFile
  // runs.
  Dialogs->QueueButton(mrCancel);
  EXPECT_FALSE(Table.SaveToFile(',', true, File));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text, "heights.csv exists, do you want to replace it");
  EXPECT_EQ(Dialogs->Shown()[0].DlgType, mtInformation);
  EXPECT_EQ(Dialogs->Shown()[0].Buttons, mbOKCancel);
  std::string After;
  ASSERT_TRUE(ReadFileBytes(File, After));
  EXPECT_EQ(After, Bytes);

  Dialogs->QueueButton(mrOk);
  // The replacement is complete: without the header just the second line is written, and nothing
  // of the longer old content may remain behind it.
  EXPECT_TRUE(Table.SaveToFile(',', false, File));
  ASSERT_TRUE(ReadFileBytes(File, After));
  EXPECT_EQ(After, "R1,changed\r\n");
}

TEST(DataHolderListTest, EmptyLastCellsSurviveSaveAndLoad)
{
  // A line whose last cell was empty once came back a cell short.
  TTempDir Dir;
  const std::string File = Dir / "t.csv";
  TDataHolderList Table;
  // A closing separator adds no cell, so "R1;;" gives "R1" and one empty cell, "R2;x;" gives "R2"
  // and "x", and ";;" gives two empty cells.
  Table.LoadFromStringList(';', ListOf({"Name;Note;Extra", "R1;;", "R2;x;", ";;", "R3;y;z"}));
  ASSERT_EQ(Table.GetRecord(1)->Count(), 2) << "a closing separator adds nothing";
  // Adds a third, empty cell that splitting could not have produced from "R1;;". A plain join of
  // the three would be "R1;;", which reads back as two cells. The writer therefore closes a line
  // whose last cell is empty with one more separator, and "R1;;;" reads back as three.
  Table.GetRecord(1)->Add(std::make_shared<TDataHolderCell>(""));
  EXPECT_EQ(Table.GetRecord(1)->CellsToSeparatedFormat(';'), "R1;;;");
  ASSERT_TRUE(Table.SaveToFile(';', true, File));
  TDataHolderList Back;
  ASSERT_TRUE(Back.LoadFromFormatedFile(';', File));
  // The loop below indexes the loaded table by the line count of the saved one, so the test stops
  // here if they differ.
  ASSERT_EQ(Back.Count(), Table.Count());
  for (int I = 0; I < Table.Count(); ++I)
  {
    SCOPED_TRACE(I);
    EXPECT_EQ(Cells(*Back.GetRecord(I)), Cells(*Table.GetRecord(I)));
  }
}

TEST(DataHolderListTest, FileLoadHonoursTheByteOrderMarkElseReadsAnsi)
{
  TTempDir Dir;
  ASSERT_TRUE(WriteFileAtomically(Dir / "ansi.csv", "a;b\r\nx=\xE9\r\n"));
  // The first three bytes are the UTF-8 byte order mark, and C3 A9 is one "é". Read as ANSI, these
  // two bytes would become two characters. The line also ends in a bare line feed, where the ANSI
  // file uses CR LF.
  ASSERT_TRUE(WriteFileAtomically(Dir / "utf8.csv", "\xEF\xBB\xBFx=\xC3\xA9\n"));
  TDataHolderList Ansi, Utf8, Missing;
  EXPECT_TRUE(Ansi.LoadFromFormatedFile(';', Dir / "ansi.csv"));
  EXPECT_EQ(Ansi.SourceFileName(), Dir / "ansi.csv");
  EXPECT_EQ(Cells(*Ansi.GetRecord(1)), "x=é");
  EXPECT_TRUE(Utf8.LoadFromFormatedFile(';', Dir / "utf8.csv"));
  EXPECT_EQ(Cells(*Utf8.GetRecord(0)), "x=é");
  EXPECT_FALSE(Missing.LoadFromFormatedFile(';', Dir / "none.csv"));
  EXPECT_EQ(Missing.SourceFileName(), "");
}

TEST(DataHolderListTest, LinesMadeFromOtherLinesShareTheirCells)
{
  TDataHolderLine Source;
  Source.LoadFromCsvLine("a,b");
  TDataHolderList Table;
  // The new line holds the same cell objects as Source, not copies. AddCell differs: it makes a
  // new cell.
  const int I = Table.AddLineFromDataHolderLine(Source);
  TDataHolderLine Second;
  EXPECT_EQ(Second.LoadFromDataHolderLine(Source), 0);
  Source.GetRecord(0)->SetVal("edited");
  EXPECT_EQ(Table.GetRecord(I)->GetRecord(0)->Val(), "edited");
  EXPECT_EQ(Second.GetRecord(0)->Val(), "edited");
  // Takes the cell out of this line's own list. The cell object lives on in Source and in the
  // table, which still refer to it.
  Second.DeleteCell(0);
  EXPECT_EQ(Source.Count(), 2) << "deleting from one line leaves the others";
}

TEST(DataHolderListTest, IllegalCharacterChecksCollectTheOffendingValues)
{
  TDataHolderList Table;
  Table.LoadFromStringList(',', ListOf({"ok,bad<1", "fine", "a|b,c>d,e"}));
  EXPECT_TRUE(Table.CheckListForIllegalCharacters("<>|"));
  // The values are collected in line order and then cell order, whole and without their position.
  // "a|b" and "c>d" come from the same line, so a line can add more than one entry.
  EXPECT_EQ(Table.ErrorList().Text(), "bad<1\r\na|b\r\nc>d\r\n");
  // A line can be checked by itself and has its own error list, which stays empty here although
  // the table's list holds three values.
  EXPECT_FALSE(Table.GetRecord(1)->CheckLineForIllegalCharacters("<>|"));
  EXPECT_EQ(Table.GetRecord(1)->ErrorList().Count(), 0);

  TDataHolderList Clean;
  Clean.LoadFromStringList(',', ListOf({"a,b"}));
  EXPECT_FALSE(Clean.CheckListForIllegalCharacters("<>|"));
  EXPECT_EQ(Clean.ErrorList().Count(), 0);
}

/// A table of two lines, the second a folder under the first with a tree node.
class DataHolderListSample : public ::testing::Test
{
protected:
  DataHolderListSample()
  {
    Table.LoadFromStringList(';', ListOf({"Name=R1;2", "Name=C5;3"}));
    Table.GetRecord(1)->SetIsFolder(true);
    Table.GetRecord(1)->SetParentIndex(0);
    // Node is declared last but is already made here, because members get their initial values
    // before the constructor body runs.
    Table.GetRecord(1)->SetTreeNode(Node);
  }

  struct TCase
  {
    const char* Name;
    std::function<std::string()> Run;
    std::string Expected;
  };
  // Runs the cases in the order given, each under its own trace name. A failed case does not stop
  // the later ones, and cases of one test work on the same Table.
  static void ExpectAll(const std::vector<TCase>& aCases)
  {
    for (const TCase& C : aCases)
    {
      SCOPED_TRACE(C.Name);
      EXPECT_EQ(C.Run(), C.Expected);
    }
  }

  TTempDir Dir;
  TDialogSimScope Dialogs;
  TDataHolderList Table;
  std::shared_ptr<TObject> Node = std::make_shared<TObject>();
};

TEST_F(DataHolderListSample, ExportsWriteEveryLineInTheirOwnFormat)
{
  // The lambdas refer to the fixture and run before ExpectAll returns. Here both lines are
  // written, the first one too, unlike DataToFormat without its header. In the list form
  // "[Folder>0]" marks a folder whose parent index is 0.
  ExpectAll({
      {"DataToCsv",
       [&]
       {
         TStringList L;
         Table.DataToCsv(L);
         return L.Text();
       },
       "R1,2\r\nC5,3\r\n"},
      {"DataToList",
       [&]
       {
         TStringList L;
         Table.DataToList(L);
         return L.Text();
       },
       "R1 | 2\r\nC5 | 3 [Folder>0]\r\n"},
      {"DataToMemo appends",
       [&]
       {
         TStringList L;
         L.Add("x");
         Table.DataToMemo(L);
         return IntToStr(L.Count());
       },
       "3"},
      {"ShowCells with names", [&] { return Table.GetRecord(0)->ShowCells(true); }, "Name=R1 | =2"},
      {"CellsToCsv", [&] { return Table.GetRecord(0)->CellsToCsv(); }, "R1,2"},
  });
}

TEST_F(DataHolderListSample, LinesAreFoundByTreeNodeAndByCellNameAndValue)
{
  ExpectAll({
      {"by tree node", [&] { return IntToStr(Table.GetIndexOfLineByTreeNode(Node)); }, "1"},
      {"by absent tree node", [&] { return IntToStr(Table.GetIndexOfLineByTreeNode(nullptr)); },
       "0"},
      {"by cell name and value",
       [&] { return IntToStr(Table.GetIndexOfLineByCellDataNameAndValue("NAME", "c5")); }, "1"},
      {"by cell name and wrong value",
       [&] { return IntToStr(Table.GetIndexOfLineByCellDataNameAndValue("Name", "2")); }, "-1"},
  });
}

TEST_F(DataHolderListSample, CsvFileReadsBackWhatWasSaved)
{
  ExpectAll({
      {"SaveToCsvFile then LoadFromCsvFile",
       [&]
       {
         // The temporary folder is new for each test, so the file does not exist yet and no answer
         // has to be queued.
         Table.SaveToCsvFile(Dir / "t.csv");
         TDataHolderList Back;
         const bool Loaded = Back.LoadFromCsvFile(Dir / "t.csv");
         return BoolToStr(Loaded) + " " + Back.GetRecord(1)->CellsToCsv();
       },
       "True C5,3"},
  });
}

TEST_F(DataHolderListSample, LineLoadersSplitAsTheirNamesSay)
{
  // Writing the result with "|" shows where the cells end. The first loader joins the items with
  // semicolons, quoting "a b", and then splits at commas: there are none, so one cell results. The
  // second joins with commas and gets two cells, with the quotes kept in the value.
  ExpectAll({
      {"LoadFromFormatedStringList quotes then splits at commas",
       [&]
       {
         TDataHolderLine L;
         L.LoadFromFormatedStringList(';', ListOf({"a b", "c"}));
         return L.CellsToSeparatedFormat('|');
       },
       "\"a b\";c"},
      {"LoadFromStringList uses comma text",
       [&]
       {
         TDataHolderLine L;
         L.LoadFromStringList(ListOf({"a b", "c"}));
         return L.CellsToSeparatedFormat('|');
       },
       "\"a b\"|c"},
      {"LoadLineFromStringList splits names",
       [&]
       {
         TDataHolderLine L;
         L.LoadLineFromStringList(ListOf({"k=v", "w"}));
         return Cells(L);
       },
       "k=v|=w"},
      {"LoadCsvLineFromStringList keeps items whole",
       [&]
       {
         TDataHolderLine L;
         L.LoadCsvLineFromStringList(ListOf({"k=v"}));
         return Cells(L);
       },
       "=k=v"},
      {"DeleteCell past the end does nothing",
       [&]
       {
         TDataHolderLine L;
         L.LoadFromCsvLine("a,b");
         // Two cells have the indexes 0 and 1, so this deletes nothing and raises nothing, whereas
         // GetRecord raises for such an index.
         L.DeleteCell(2);
         L.DeleteCell(0);
         return Cells(L);
       },
       "=b"},
  });
}

TEST_F(DataHolderListSample, TrimmingRemovesSpacesAndControlCharacters)
{
  ExpectAll({
      {"RemoveLeadingAndTrainingSpacesFromList trims every line",
       []
       {
         TDataHolderList T;
         T.LoadFromStringList(',', ListOf({" a , b", "\tc "}));
         T.RemoveLeadingAndTrainingSpacesFromList();
         return T.GetRecord(0)->CellsToCsv() + "|" + T.GetRecord(1)->CellsToCsv();
       },
       "a,b|c"},
      {"cell trims control characters",
       []
       {
         TDataHolderCell C("\t v \r");
         C.RemoveLeadingAndTrainingSpaces();
         return C.Val();
       },
       "v"},
  });
}

TEST_F(DataHolderListSample, NewLineStartsAsNoFolderWithoutParentOrImage)
{
  ExpectAll({
      {"new line start values",
       []
       {
         TDataHolderLine L;
         // The parts are joined without separators, so the expected text reads as -1, -1, False,
         // False, 0.
         return IntToStr(L.ParentIndex()) + IntToStr(L.ImageIndex()) + BoolToStr(L.IsFolder()) +
                BoolToStr(L.IsVedidiProjectFolder()) + IntToStr(L.NodeType());
       },
       "-1-1FalseFalse0"},
  });
}

TEST_F(DataHolderListSample, ShowAllDataLinesOffersTheLinesForTheClipboard)
{
  Dialogs->QueueButton(mrYes);
  Table.ShowAllDataLines();
  // The question is shown first and the lines after it. The clipboard must then hold the same text
  // as the second dialog, in the format of DataToList.
  EXPECT_EQ(Dialogs->ShownTexts(),
            (std::vector<std::string>{"DataHolder\n\rCopy data to Clipboard?",
                                      "R1 | 2\r\nC5 | 3 [Folder>0]\r\n"}));
  EXPECT_EQ(Clipboard().AsText(), "R1 | 2\r\nC5 | 3 [Folder>0]\r\n");
}

} // namespace
