// The footprint cross-reference merge: first-line updates, appended and sorted lines, empty values,
// lines without "=", and the file's encoding kept. The editor: board and file views, saving,
// sorting, browsing, the clipboard and the settings.
#include "ui/VedidiPartXref.h"

#include "platform/rtl/FileIO.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/VedidiPartXrefWithConfigs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace
{

// Each test gets its own temporary folder and one path in it. Content goes in and out as raw
// bytes, so byte-order marks, line ends and the order of lines are compared exactly, with no
// conversion in between.
class VedidiPartXrefTest : public ::testing::Test
{
protected:
  void Write(const std::string& aBytes) { TTempFolder::Write(Name, aBytes); }
  std::string Read() const { return TTempFolder::Read(Name); }
  static TStringList Lines(std::initializer_list<const char*> aLines)
  {
    TStringList Result;
    for (const char* Line : aLines)
      Result.Add(Line);
    return Result;
  }
  TTempFolder Temp{"fpxref"};
  // Must stay below Temp: members are initialised in the order of their declaration, and this one
  // calls Temp.File. The call gives a path without creating the file, which the missing-file test
  // relies on.
  std::string Name = Temp.File("parts.xrf");
};

TEST_F(VedidiPartXrefTest, UpdatesFirstLineOfANameAndKeepsItsCase)
{
  Write("soic8=old.sldprt\r\nSOIC8=second.sldprt\r\nR1=r.sldprt\r\n");
  // The name is matched without regard to case, so SOIC8 finds soic8 first and replaces its value
  // alone. Case does not count in the sorted result either: soic8 comes before SOIC8, although
  // capitals have the lower byte values.
  ASSERT_TRUE(UpdateXrefFile(Name, Lines({"SOIC8=new.sldprt", "R1="})));
  // R1's empty value clears nothing; the second SOIC8 line stays as it was.
  EXPECT_EQ(Read(), "R1=r.sldprt\r\nsoic8=new.sldprt\r\nSOIC8=second.sldprt\r\n");
}

TEST_F(VedidiPartXrefTest, ThreeColumnRowsWithoutPartsAppendSorted)
{
  Write("Z1=z.sldprt|\r\n");
  // A value of just "|" is not an empty one. It replaces the part of Z1, and it is enough to have
  // A1 and b2 appended, where a bare "A1=" would be passed over.
  ASSERT_TRUE(UpdateXrefFile(Name, Lines({"b2=|", "A1=|", "Z1=|"})));
  EXPECT_EQ(Read(), "A1=|\r\nb2=|\r\nZ1=|\r\n");
}

TEST_F(VedidiPartXrefTest, LineWithoutEqualsIsNeverAppendedAgain)
{
  Write("NOTE\r\nA=a.sldprt\r\n");
  // The editor copies every file line back, so the same line comes in at each save.
  for (int Save = 0; Save < 2; ++Save)
    ASSERT_TRUE(UpdateXrefFile(Name, Lines({"NOTE", "A=a.sldprt", "B="})));
  // The bytes are compared after two saves, so a NOTE added at each would show as extra lines.
  // "B=" is not in the file and brings an empty value, so it is not appended.
  EXPECT_EQ(Read(), "A=a.sldprt\r\nNOTE\r\n");
}

TEST_F(VedidiPartXrefTest, KeepsTheFileEncoding)
{
  struct Case
  {
    const char* Name;
    // A std::string with a given length, because the UTF-16 texts hold zero bytes at which a plain
    // C string would end.
    std::string Before;
    std::string After;
  };
  // The lengths count the two bytes of the mark and two for each character: A, =, x, CR and LF
  // make 12, and the five more of the added line make 22. Some literals are split after the mark
  // because a hex escape swallows following hex digits, so "\xFE" directly before an A would
  // become another value.
  const Case Cases[] = {
      {"ANSI", "R\xE9=a.sldprt\r\n", "B=b\r\nR\xE9=a.sldprt\r\n"},
      {"UTF-8 with BOM", "\xEF\xBB\xBFR\xC3\xA9=a.sldprt\r\n",
       "\xEF\xBB\xBF"
       "B=b\r\nR\xC3\xA9=a.sldprt\r\n"},
      {"UTF-16 LE",
       std::string("\xFF\xFE"
                   "A\0=\0x\0\r\0\n\0",
                   12),
       std::string("\xFF\xFE"
                   "A\0=\0x\0\r\0\n\0B\0=\0b\0\r\0\n\0",
                   22)},
      {"UTF-16 BE", std::string("\xFE\xFF\0A\0=\0x\0\r\0\n", 12),
       std::string("\xFE\xFF\0A\0=\0x\0\r\0\n\0B\0=\0b\0\r\0\n", 22)},
  };
  for (const Case& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    Write(C.Before);
    ASSERT_TRUE(UpdateXrefFile(Name, Lines({"B=b"})));
    EXPECT_EQ(Read(), C.After);
  }
}

TEST_F(VedidiPartXrefTest, ReadOnlyOrMissingFileIsLeftAlone)
{
  EXPECT_FALSE(UpdateXrefFile(Name, Lines({"A=a.sldprt"})));
  EXPECT_FALSE(std::filesystem::exists(Name));
  // The lines stand out of order on purpose: a save sorts them, so even a rewrite that added
  // nothing would show.
  Write("Z=z.sldprt\r\nA=a.sldprt\r\n");
  ASSERT_EQ(chmod(Name.c_str(), 0444), 0);
  EXPECT_FALSE(UpdateXrefFile(Name, Lines({"B=b.sldprt"})));
  EXPECT_EQ(Read(), "Z=z.sldprt\r\nA=a.sldprt\r\n");
}

// ---- the editor

class PartXrefFormTest : public TGlobalStateTest
{
protected:
  /// The editor (or its configurations variant, not connecting) as "EditXrefFile" opens it, on
  /// aFile with the board's footprints, the user's actions queued.
  template <class TEditor = TPartXrefForm>
  std::unique_ptr<TEditor> Editor(const std::string& aFile,
                                  std::initializer_list<const char*> aFootprints,
                                  const std::vector<std::string>& aActions)
  {
    auto editor = std::make_unique<TEditor>();
    editor->FReg = GlobalReg;
    editor->FPartExt = ".sldprt";
    editor->FAssyExt = ".sldasm";
    editor->FPartXrefExt = ".xrf";
    for (const char* footprint : aFootprints)
      editor->FFootprintHolder.Add(footprint);
    editor->FPartXrefLibFilename = aFile;
    TStringList script;
    for (const std::string& line : aActions)
      script.Add(line);
    // The actions are queued here and played when the test calls ShowModal. The answers to dialogs
    // are part of the same list, so each must follow the action that opens its dialog.
    Dialogs->QueueScript(script);
    return editor;
  }
  static std::vector<std::string> Rows(const TPartXrefForm& aEditor)
  {
    std::vector<std::string> rows;
    const TStringGrid& grid = aEditor.FootPrintGrid;
    // Row 0 holds the headings and is skipped. An empty last cell still gets its separator, so a
    // cleared part reads "R1 | ".
    for (int row = 1; row < grid.RowCount(); ++row)
    {
      std::string line = grid.Cells(0, row);
      for (int col = 1; col < grid.ColCount(); ++col)
        line += " | " + grid.Cells(col, row);
      rows.push_back(line);
    }
    return rows;
  }
  std::vector<TShownDialog> Shown(TShownDialog::TKind aKind)
  {
    std::vector<TShownDialog> shown;
    // A dialog is recorded even when it was cancelled, and the order of showing is kept.
    for (const TShownDialog& dialog : Dialogs->Shown())
      if (dialog.Kind == aKind)
        shown.push_back(dialog);
    return shown;
  }

  TTempFolder Temp{"fpxref-form"};
};

TEST_F(PartXrefFormTest, OkMergesTheBoardRowsAFootprintListedTwiceUpdatesItsFirstLine)
{
  const std::string file = Temp.File("parts.xrf");
  Temp.Write(file, "\xEF\xBB\xBFsoic8=old.sldprt\r\nSOIC8=second.sldprt\r\nZZ=z.sldprt\r\n"
                   "R1=r.sldprt\r\n");
  const std::string part = Temp.File("c.sldprt");
  // Double-clicking the part cell of 0805 opens the file dialog that "Pick" answers. "Cancel"
  // answers the Save As dialog, so the file in use stays parts.xrf. Clear Entry works on the row
  // selected just before it.
  auto editor = Editor(file, {"SOIC8", "0805", "R1"},
                       {"DoubleClick FootPrintGrid > 0805 > #1", "Pick " + part,
                        "Select FootPrintGrid > SOIC8 > #1", "Click btnSaveAs", "Cancel",
                        "Select FootPrintGrid > R1 > #1", "Click Clear Entry", "Click OK"});
  EXPECT_EQ(editor->ShowModal(), mrOk);
  // The rows keep the order of the board, not that of the file, and ZZ has no row because the
  // board lacks it. It must still survive in the file below.
  EXPECT_EQ(Rows(*editor),
            (std::vector<std::string>{"SOIC8 | old.sldprt", "0805 | " + part, "R1 | "}));
  // R1's cleared part does not clear the file; the second SOIC8 line stays; the file keeps its
  // byte-order mark and comes out sorted.
  EXPECT_EQ(Temp.Read(file), "\xEF\xBB\xBF"
                             "0805=" +
                                 part +
                                 "\r\nR1=r.sldprt\r\nsoic8=old.sldprt\r\n"
                                 "SOIC8=second.sldprt\r\nZZ=z.sldprt\r\n");
  const auto opens = Shown(TShownDialog::dkOpen);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].Caption, "Browsing Part for 0805");
  EXPECT_EQ(opens[0].Filter,
            "All Files (*.*)|*.*|Part(*.sldprt)|*.sldprt|Assembly(*.sldasm)|*.sldasm");
  // The index counts from 1 over the pairs of description and pattern, so 2 preselects the parts.
  EXPECT_EQ(opens[0].FilterIndex, 2);
  const auto saves = Shown(TShownDialog::dkSave);
  ASSERT_EQ(saves.size(), 1u) << "the cancelled Save As";
  EXPECT_EQ(saves[0].Caption, "Save Cross Reference File As");
  EXPECT_EQ(saves[0].Filter, "All Files (*.*)|*.*|Part Xref files (*.xrf)|*.XRF");
  EXPECT_EQ(saves[0].InitialFileName, "parts.xrf");
  EXPECT_EQ(editor->Caption, "Footprint to Part Xref - parts.xrf");
  EXPECT_EQ(editor->btnShowAll.Caption, "Show All");
  // The settings are written on close; the grid was 21 narrower than the form.
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("XrefFormWidth"), 642);
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("XrefFormLeft"), 200);
  // The grid is 642 - 21 = 621 wide, and the two columns share 616 of it.
  EXPECT_EQ(editor->FootPrintGrid.ColWidths(0) + editor->FootPrintGrid.ColWidths(1), 642 - 21 - 5);
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("PartXrefIncludePath"));
}

TEST_F(PartXrefFormTest, ThreeColumnsOnABoardWithoutPartsAppendSortedLinesAndNoFileWritesANewOne)
{
  const std::string file = Temp.File("three.xrf");
  Temp.Write(file, "Z1=z.sldprt\r\n");
  auto editor = Editor<TXrefWithConfigs>(file, {"b2", "A1"}, {"Click OK"});
  EXPECT_EQ(editor->ShowModal(), mrOk);
  // A three-column row is written as part, "|" and configuration, so a row with nothing in it
  // still gives the non-empty value "|" and gets its line. Z1 is not on the board and keeps its
  // two-column form.
  EXPECT_EQ(Temp.Read(file), "A1=|\r\nb2=|\r\nZ1=z.sldprt\r\n");
  EXPECT_FALSE(editor->ConfigsCombo.Visible);
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("XrefFormCol2Width"),
            editor->FootPrintGrid.ColWidths(2));

  // A file in use that does not exist: the board rows with empty parts; OK writes it whole.
  const std::string fresh = Temp.File("fresh");
  auto second = Editor(fresh, {"U1"}, {"Click OK"});
  // UpdateXrefFile refuses a missing file and skips empty values, so this result cannot come from
  // the merge: "U1=" is there because the rows are written out directly.
  EXPECT_EQ(second->ShowModal(), mrOk);
  EXPECT_EQ(second->FPartXrefLibFilename, fresh + ".xrf");
  EXPECT_EQ(Temp.Read(fresh + ".xrf"), "U1=\r\n");
}

TEST_F(PartXrefFormTest, HeadingPressesSortZToAThenAToZMovingWholeRows)
{
  const std::string file = Temp.File("sort.xrf");
  Temp.Write(file, "A1=a.sldprt\r\nB2=b.sldprt|Cfg\r\n");
  // #0 is the heading row and #1 the part column. The rows still come out by footprint, c3, B2,
  // A1: by part, Z to A, B2 would be first.
  auto editor = Editor<TXrefWithConfigs>(file, {"A1", "c3", "B2"},
                                         {"Select FootPrintGrid > #0 > #1", "Click Cancel"});
  EXPECT_EQ(editor->ShowModal(), mrCancel);
  EXPECT_EQ(Rows(*editor),
            (std::vector<std::string>{"c3 |  | ", "B2 | b.sldprt | Cfg", "A1 | a.sldprt | "}));
  editor->FootPrintGrid.ClickCell(0, 0, false);
  EXPECT_EQ(Rows(*editor),
            (std::vector<std::string>{"A1 | a.sldprt | ", "B2 | b.sldprt | Cfg", "c3 |  | "}))
      << "no \"Default\" for a part without configuration";
  // Another sort would run Z to A again and bring c3 to the top, so A1 in the first row proves
  // that neither press sorted.
  editor->FootPrintGrid.ClickCell(0, 0, true);
  editor->FootPrintGrid.ClickCell(1, 1, false);
  EXPECT_EQ(Rows(*editor)[0], "A1 | a.sldprt | ") << "a double press or a data row does not sort";
  editor->SortGrid(1);
  EXPECT_EQ(Rows(*editor)[0], "c3 |  | ") << "by part: the empty part first";
}

TEST_F(PartXrefFormTest, CopyGivesTabsAndCarriageReturnsCopyToClipboardGivesXrefLines)
{
  const std::string file = Temp.File("copy.xrf");
  Temp.Write(file, "a=b\r\nc=d\r\n");
  auto editor = Editor(file, {"a", "c"}, {});
  // The hook runs inside ShowModal, while the form is open and its grid filled. The checks below
  // are part of it, so without the ShowModal call at the end none of them would run.
  editor->OnModalLoop = [&](TForm& aForm)
  {
    aForm.PlayAction("Select FootPrintGrid > a > #0");
    // The two Shift keys stretch the selection from one cell to the block of two rows and two
    // columns.
    aForm.PlayAction("Key Shift+Down");
    aForm.PlayAction("Key Shift+Right");
    editor->CopyClick(nullptr);
    // Cells are parted by a tab and rows by a lone carriage return, with none after the last row.
    // The xref lines below end in CR LF, the last one too.
    EXPECT_EQ(Clipboard().AsText(), "a\tb\rc\td");
    editor->btnCopyToClipboardClick(nullptr);
    EXPECT_EQ(Clipboard().AsText(), "a=b\r\nc=d\r\n");
    // One selected cell is enough for its whole row to be copied as a line, and the other row is
    // left out.
    aForm.PlayAction("Select FootPrintGrid > c > #1");
    editor->btnCopyToClipboardClick(nullptr);
    EXPECT_EQ(Clipboard().AsText(), "c=d\r\n");
    editor->SelectAllClick(nullptr);
    editor->CopyClick(nullptr);
    // Select All leaves out the heading row, so the text equals that of the block selected by
    // hand.
    EXPECT_EQ(Clipboard().AsText(), "a\tb\rc\td");
  };
  editor->ShowModal();
}

TEST_F(PartXrefFormTest, FileViewWithoutPathsStripsEveryEntryAndKeepsLinesWithoutEquals)
{
  const std::string file = Temp.File("all.xrf");
  Temp.Write(file, "SOIC8=C:\\P\\s.sldprt|Cfg\r\nJUNK\r\nZZ=\r\nQQ=D:\\q.sldprt\r\n");
  auto editor = Editor<TXrefWithConfigs>(file, {"SOIC8"},
                                         {"Untick Include Path", "Click Show All", "Click OK"});
  EXPECT_EQ(editor->ShowModal(), mrOk);
  // The file view lists the lines in file order. JUNK becomes a row with its text as the footprint
  // and nothing else.
  EXPECT_EQ(Rows(*editor), (std::vector<std::string>{"SOIC8 | s.sldprt | Cfg", "JUNK |  | ",
                                                     "ZZ |  | ", "QQ | q.sldprt | "}));
  EXPECT_EQ(editor->btnShowAll.Caption, "Show this PCB");
  // JUNK goes back without "=" or "|", while "ZZ=" becomes "ZZ=|" because its row now has three
  // columns. Stripping reached QQ as well, which is not on the board.
  EXPECT_EQ(Temp.Read(file), "JUNK\r\nQQ=q.sldprt|\r\nSOIC8=s.sldprt|Cfg\r\nZZ=|\r\n");
  EXPECT_FALSE(GlobalReg->GetBooleanFromRegistry("PartXrefIncludePath"));

  // Back to the board's footprints.
  auto board = Editor(file, {"SOIC8"}, {"Click Show All", "Click Show this PCB", "Click Cancel"});
  board->ShowModal();
  // This is the two-column editor, which has no place for the configuration: "s.sldprt|Cfg" shows
  // as the part alone. Cancel keeps that from reaching the file.
  EXPECT_EQ(Rows(*board), (std::vector<std::string>{"SOIC8 | s.sldprt"}));
  EXPECT_EQ(board->btnShowAll.Caption, "Show All");
}

TEST_F(PartXrefFormTest, ALineWithoutEqualsHidesNoFootprintsEntry)
{
  // A line without "=" has no name: the footprint's entry is the line after it, in both views.
  const std::string file = Temp.File("noname.xrf");
  Temp.Write(file, "SOIC8\r\nsoic8=C:\\Old\\old.sldprt|OldCfg\r\n");
  auto editor = Editor<TXrefWithConfigs>(file, {"SOIC8"}, {"Click OK"});
  EXPECT_EQ(editor->ShowModal(), mrOk);
  EXPECT_EQ(Rows(*editor), (std::vector<std::string>{"SOIC8 | C:\\Old\\old.sldprt | OldCfg"}));
  EXPECT_EQ(Temp.Read(file), "SOIC8\r\nsoic8=C:\\Old\\old.sldprt|OldCfg\r\n");

  // The trip through the file view takes the bare SOIC8 line along as a row with an empty part.
  // Coming back, it must not be taken for the footprint's entry, or the part and configuration
  // would be lost.
  auto all = Editor<TXrefWithConfigs>(file, {"SOIC8"},
                                      {"Click Show All", "Click Show this PCB", "Click OK"});
  EXPECT_EQ(all->ShowModal(), mrOk);
  EXPECT_EQ(Rows(*all), (std::vector<std::string>{"SOIC8 | C:\\Old\\old.sldprt | OldCfg"}));
  EXPECT_EQ(Temp.Read(file), "SOIC8\r\nsoic8=C:\\Old\\old.sldprt|OldCfg\r\n");
}

TEST_F(PartXrefFormTest, SaveAsWritesTheWholeListUnderTheNewNameAndStaysOpen)
{
  const std::string file = Temp.File("a.xrf");
  Temp.Write(file, "OTHER=o.sldprt\r\nSOIC8=s.sldprt\r\n");
  const std::string copy = Temp.File("b.xrf");
  auto editor = Editor(file, {"SOIC8"}, {"Click Save As", "Pick " + copy, "Click Cancel"});
  EXPECT_EQ(editor->ShowModal(), mrCancel);
  // OTHER is not on the board but belongs to the copy, so Save As writes more than the visible
  // rows. The Cancel that follows does not undo the save.
  EXPECT_EQ(Temp.Read(copy), "OTHER=o.sldprt\r\nSOIC8=s.sldprt\r\n");
  // After Save As the caption is the full path alone, without the text used at opening.
  EXPECT_EQ(editor->Caption, copy);
  EXPECT_EQ(editor->FPartXrefLibFilename, copy);
}

TEST_F(PartXrefFormTest, TheNameValueHelpers)
{
  using F = TPartXrefForm;
  // The split is at the first delimiter: true gives the text before it, false all the rest,
  // further delimiters included. Without a delimiter the whole text is the name and the value is
  // empty.
  EXPECT_EQ(F::GetDataFromNameValueDelimitedString("a=b=c", "=", true), "a");
  EXPECT_EQ(F::GetDataFromNameValueDelimitedString("a=b=c", "=", false), "b=c");
  EXPECT_EQ(F::GetDataFromNameValueDelimitedString("abc", "=", true), "abc");
  EXPECT_EQ(F::GetDataFromNameValueDelimitedString("abc", "=", false), "");
  EXPECT_EQ(F::LocalAddQuotesIfNeeded("A-1"), "\"A-1\"");
  EXPECT_EQ(F::LocalAddQuotesIfNeeded("A1"), "A1");
  EXPECT_EQ(F::LocalRemoveQuotes("\"A-1\""), "A-1");
  // A quote at one end alone is part of the text, so it stays.
  EXPECT_EQ(F::LocalRemoveQuotes("\"A-1"), "\"A-1");
}

} // namespace
