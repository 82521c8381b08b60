// The height editor on the example board: rows and columns, red rows, the footprint edit, the
// write-back into the PCB, the decimal point, and the height library file written and read.
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/host/sim/SimPcbPrimitives.h"
#include "platform/rtl/FileIO.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/HeightEditorForVedidiAddins.h"
#include "ui/VirtualTreeViewUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// Each test opens the rectangular example board with U1, R1 and C1, plays a script against the
// height editor and compares the tree's rows, the heights on the board, and the log, settings or
// files. Typed or imported heights change the rows first, and Update pcb or OK carries them to the
// board. Editor() queues the script and ShowModal plays it, so board changes that the dialog
// should show must come before it opens. Where a script cannot express an edit, tests work on the
// row data and call UpdatePcb after the dialog has closed.
class HeightEditorTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    const std::string here = __FILE__;
    std::ifstream in(here.substr(0, here.rfind("/tests/ui/")) + "/examples/rectangular-board.json");
    std::stringstream text;
    text << in.rdbuf();
    Board = OpenBoardText(Sim, text.str());
    // Stops the test at once when the example does not open, since the helpers and tests use Board
    // without checking it.
    ASSERT_NE(Board, nullptr);
  }
  /// The editor as the command opens it, the user's actions queued.
  std::unique_ptr<THeightEditor> Editor(const std::vector<std::string>& aActions)
  {
    auto editor = std::make_unique<THeightEditor>(nullptr);
    editor->FReg = GlobalReg;
    editor->Caption = "Height Editor";
    TStringList script;
    for (const std::string& line : aActions)
      script.Add(line);
    // The script has to be queued before ShowModal, which plays it and returns when the dialog
    // closes.
    Dialogs->QueueScript(script);
    return editor;
  }
  /// The tree's rows, cells joined by " | ".
  static std::vector<std::string> Rows(THeightEditor& aEditor)
  {
    std::vector<std::string> rows;
    TVirtualStringTree& tree = aEditor.vtvAutoParts;
    // Rows come in the order the tree shows them, so after a heading click the result follows the
    // sort. The tree can still be read after the dialog has closed.
    for (PVirtualNode node = tree.GetFirst(); node; node = tree.GetNext(node))
      rows.push_back(tree.Text(node, 0) + " | " + tree.Text(node, 1) + " | " + tree.Text(node, 2));
    return rows;
  }
  std::shared_ptr<TSimComponent> Component(const std::string& aDesignator)
  {
    // Objects that are not components are passed over by the cast, and the first matching
    // designator wins. An unknown designator gives null, which most callers use unchecked, so they
    // must name a part that is on the board.
    for (const auto& object : Board->Objects())
      if (auto component = std::dynamic_pointer_cast<TSimComponent>(object))
        if (component->Name()->GetState_Text() == aDesignator)
          return component;
    return nullptr;
  }
  std::string File(const std::string& aName) const { return Temp.File(aName); }
  static std::string Read(const std::string& aFile) { return TTempFolder::Read(aFile); }
  static void Write(const std::string& aFile, const std::string& aBytes)
  {
    TTempFolder::Write(aFile, aBytes);
  }
  /// Shows the editor, exports into aFile, answers the box with aAnswer (when the file exists).
  void Export(const std::string& aFile, const std::vector<std::string>& aAnswer = {})
  {
    // The answers go between picking the file and Cancel, because the question comes up as soon as
    // an existing file is picked. Cancel then closes the editor without writing heights to the
    // board.
    std::vector<std::string> actions = {"Click Export", "Pick " + aFile};
    actions.insert(actions.end(), aAnswer.begin(), aAnswer.end());
    actions.push_back("Click Cancel");
    Editor(actions)->ShowModal();
  }

  std::shared_ptr<TSimBoard> Board;
  TTempFolder Temp{"heights"};
};

// Board coordinates per mil: 31.5 mil are 315000.
constexpr TCoord cMil = 10000;

TEST_F(HeightEditorTest, ListsEveryComponentInTheBoardsUnitWithZeroHeightsRed)
{
  // Set before the editor opens, because the rows are filled from the board at that time.
  Component("R1")->SetState_Height(0);
  auto editor = Editor({"Show"});
  editor->ShowModal();
  std::vector<std::string> headings;
  for (const auto& column : editor->vtvAutoParts.Header.Columns)
    headings.push_back(column.Text + " " + std::to_string(column.Width));
  EXPECT_EQ(headings,
            (std::vector<std::string>{"Designator 80", "Footprint 150", "Height(mil) 82"}));
  EXPECT_EQ(Rows(*editor), (std::vector<std::string>{"U1 | SOIC8 | 69.000", "R1 | 0805 | 0.000",
                                                     "C1 | RADIAL-5MM | 450.000"}));
  TVirtualStringTree& tree = editor->vtvAutoParts;
  PVirtualNode u1 = tree.GetFirst();
  PVirtualNode r1 = tree.GetNext(u1);
  // All three cells of the row are checked, since the whole row is coloured and not just the
  // height.
  for (TColumnIndex column = 0; column < 3; ++column)
  {
    EXPECT_EQ(tree.CellStyle(r1, column).Background, clRed) << column;
    EXPECT_NE(tree.CellStyle(u1, column).Background, clRed) << column;
  }
  EXPECT_EQ(editor->Form.Caption, "Height Editor");
  EXPECT_TRUE(editor->OKBtn.Default);
  EXPECT_FALSE(editor->rgSortBy.Visible);

  // Headings sort: heights as numbers, texts ignoring case.
  tree.HeaderClick(2);
  EXPECT_EQ(tree.Text(tree.GetFirst(), 0), "R1");
  // The second click reverses the order and puts 450 on top. A sort by text would put 69.000 there
  // instead, because "6" comes after "4".
  tree.HeaderClick(2);
  EXPECT_EQ(tree.Text(tree.GetFirst(), 0), "C1");
  tree.HeaderClick(1);
  EXPECT_EQ(tree.Text(tree.GetFirst(), 1), "0805");

  // A metric board shows millimetres with four decimals.
  Board->DisplayUnit = eMetric;
  // A second editor is opened to pick up the new unit. U1's 69 mil times 0.0254 gives 1.7526 mm.
  auto metric = Editor({});
  metric->ShowModal();
  EXPECT_EQ(metric->vtvAutoParts.Header.Columns[2].Text, "Height(mm)");
  EXPECT_EQ(Rows(*metric)[0], "U1 | SOIC8 | 1.7526");
}

TEST_F(HeightEditorTest, AnEditChangesEveryComponentOfTheFootprintAndOkWritesThemOnce)
{
  // R2 shares the footprint 0805 with R1 and comes after it in the tree, so editing R2 must also
  // reach back to an earlier row.
  auto r2 = Board->addComponent("R2", "0805", 30000000, 30000000);
  r2->SetState_Height(20 * cMil);
  // Counted from here: the tracks the editor adds and removes.
  Sim.Script().FailOn("IPCB_Board.AddPCBObject", 1000);
  Sim.Script().FailOn("IPCB_Board.RemovePCBObject", 1000);
  auto editor = Editor({"Edit vtvAutoParts > R2 > Height(mil) = 31.5", "Click OK"});
  EXPECT_EQ(editor->ShowModal(), mrOk);
  EXPECT_EQ(Rows(*editor),
            (std::vector<std::string>{"U1 | SOIC8 | 69.000", "R1 | 0805 | 31.500",
                                      "C1 | RADIAL-5MM | 450.000", "R2 | 0805 | 31.500"}))
      << "the row listed before the edited one changed too";
  EXPECT_EQ(Component("R1")->GetState_Height(), 315000);
  EXPECT_EQ(r2->GetState_Height(), 315000);
  EXPECT_EQ(Component("U1")->GetState_Height(), 69 * cMil);
  // Two components change, yet the board is prepared and finished once: the whole write is one
  // step.
  EXPECT_EQ(Sim.Log().Count("pcb-preprocess"), 1);
  EXPECT_EQ(Sim.Log().Count("pcb-postprocess"), 1);
  EXPECT_EQ(Sim.Log().Count("progress-start"), 1);
  EXPECT_EQ(Sim.Log().Count("progress-end"), 1);
  // OK adds one object and removes it again. That marks the board as changed and leaves nothing
  // extra on it.
  EXPECT_EQ(Sim.Script().Uses("IPCB_Board.AddPCBObject"), 1) << "the board is marked";
  EXPECT_EQ(Sim.Script().Uses("IPCB_Board.RemovePCBObject"), 1);
  EXPECT_FALSE(GlobalReg->GetBooleanFromRegistryExt("UseFootprintXref", true));
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("SortBtDesignatorKey"), 1);

  // "Update pcb" writes without marking; nothing changed writes nothing.
  auto update =
      Editor({"Edit vtvAutoParts > U1 > Height(mil) = 70", "Click Update pcb", "Click Cancel"});
  // Cancel comes after Update pcb and does not take the written 70 mil back.
  EXPECT_EQ(update->ShowModal(), mrCancel);
  EXPECT_EQ(Component("U1")->GetState_Height(), 70 * cMil);
  EXPECT_TRUE(update->FDocumentChangedFlag);
  EXPECT_EQ(Sim.Script().Uses("IPCB_Board.AddPCBObject"), 1) << "not marked";
  // Nothing is edited here, so OK must not mark the board. The count of 1 still stems from the
  // first dialog.
  auto unchanged = Editor({"Click OK"});
  unchanged->ShowModal();
  EXPECT_FALSE(unchanged->FDocumentChangedFlag);
  EXPECT_EQ(Sim.Script().Uses("IPCB_Board.AddPCBObject"), 1);
}

TEST_F(HeightEditorTest, ARowTypedBackAfterUpdatePcbIsWrittenOnOk)
{
  // U1 is 69 mil when the dialog opens; "Update pcb" makes it 70, then the row is typed back.
  auto editor = Editor({"Edit vtvAutoParts > U1 > Height(mil) = 70", "Click Update pcb",
                        "Edit vtvAutoParts > U1 > Height(mil) = 69", "Click OK"});
  // The row must be compared with the height last written, not with the one at opening. Against
  // the opening height, 69 would look unchanged, the write would be skipped and the board would
  // stay at 70.
  EXPECT_EQ(editor->ShowModal(), mrOk);
  EXPECT_EQ(Component("U1")->GetState_Height(), 69 * cMil) << "the board as the row shows it";
  EXPECT_TRUE(editor->FDocumentChangedFlag);
  EXPECT_EQ(Component("R1")->GetState_Height(), 20 * cMil) << "rows not edited keep theirs";
}

TEST_F(HeightEditorTest, RowsWithoutDesignatorsWriteTheirOwnComponents)
{
  // R1 (0805, 20 mil) and C1 (RADIAL-5MM, 450 mil) both without a designator.
  const auto r1 = Component("R1");
  // Both components are fetched while they still have names, because Component() could not tell
  // them apart afterwards.
  const auto c1 = Component("C1");
  ASSERT_TRUE(r1 && c1);
  r1->Name()->SetState_Text("");
  c1->Name()->SetState_Text("");
  auto editor = Editor({});
  editor->ShowModal();
  // With nothing to write the update still succeeds, and it goes through the board's preprocess
  // once all the same.
  EXPECT_TRUE(editor->UpdatePcb());
  EXPECT_FALSE(editor->FDocumentChangedFlag) << "nothing edited, nothing written";
  EXPECT_EQ(Sim.Log().Count("pcb-preprocess"), 1);

  // The user types 30 into the third row, the RADIAL-5MM one.
  TVirtualStringTree& tree = editor->vtvAutoParts;
  const PVirtualNode third = tree.GetNext(tree.GetNext(tree.GetFirst()));
  ASSERT_EQ(tree.Text(third, 1), "RADIAL-5MM");
  std::shared_ptr<IVTEditLink> link;
  // The edit is played by hand, since this row has no designator for a script line to name. The
  // order is that of a real edit: the editor is created, the cell takes the typed text, and the
  // edited event passes it on. Column 2 is the height.
  editor->vtvAutoPartsCreateEditor(&tree, third, 2, link);
  tree.GetNodeData<TGridRowData>(third)->Value[2] = std::string("30");
  editor->vtvAutoPartsEdited(&tree, third, 2);
  EXPECT_TRUE(editor->UpdatePcb());
  EXPECT_TRUE(editor->FDocumentChangedFlag);
  // Had the row been matched to its component by the empty designator, 30 mil could have gone to
  // R1.
  EXPECT_EQ(c1->GetState_Height(), 30 * cMil);
  EXPECT_EQ(r1->GetState_Height(), 20 * cMil);
  EXPECT_EQ(Component("U1")->GetState_Height(), 69 * cMil);
}

TEST_F(HeightEditorTest, DecimalPointInsideAndTheUsersSeparatorAfterAlsoAfterAnError)
{
  TFormatSettings user;
  // A user setting with a comma, so that the switch to the point and back can be seen.
  user.DecimalSeparator = ',';
  FormatSettings = user;
  {
    auto editor = Editor({"Edit vtvAutoParts > R1 > Height(mil) = 2.5", "Click Cancel"});
    // The point is in force as soon as the editor is constructed, before it is shown. The comma
    // returns when the editor is destroyed at the end of the block.
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
    editor->ShowModal();
    EXPECT_EQ(Rows(*editor)[1], "R1 | 0805 | 2.500");
  }
  EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
  try
  {
    // The editor lives inside the try block, so the exception destroys it before the handler runs.
    // The separator must come back on that path as well.
    auto editor = Editor({"Click NoSuchButton"});
    editor->ShowModal();
    ADD_FAILURE() << "the script line cannot be played";
  }
  catch (const EDialogScriptError&)
  {
  }
  EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
}

TEST_F(HeightEditorTest, AHeightThatCannotBeConvertedIsNamedAndNothingChanges)
{
  auto editor = Editor({});
  editor->ShowModal();
  // A height text that is no number: the update names U1 and leaves every height as it was.
  auto& tree = editor->vtvAutoParts;
  // Written straight into the row data, bypassing the edit events, so the bad text is first met by
  // the update itself.
  tree.GetNodeData<TGridRowData>(tree.GetFirst())->Value[2] = std::string("abc");
  // R1 gets a valid new height, to show that one bad row holds back the good ones too.
  tree.GetNodeData<TGridRowData>(tree.GetNext(tree.GetFirst()))->Value[2] = 50.0;
  EXPECT_FALSE(editor->UpdatePcb());
  EXPECT_FALSE(editor->FDocumentChangedFlag);
  EXPECT_EQ(Component("R1")->GetState_Height(), 20 * cMil);
  // The heights are converted before the board is prepared, so a failure leaves no write half
  // done.
  EXPECT_EQ(Sim.Log().Count("pcb-preprocess"), 0);
  EXPECT_EQ(BoxTexts().size(), 1u);
  // A result of 0 from rfind at position 0 means that the text starts with "U1 : ".
  EXPECT_EQ(BoxTexts()[0].rfind("U1 : ", 0), 0u) << BoxTexts()[0];

  // OK with a height beyond the board's coordinates: one box names C1, the dialog stays open,
  // and neither the heights nor the settings are written.
  Dialogs->ClearRecord();
  auto ok =
      Editor({"Edit vtvAutoParts > U1 > Height(mil) = 50",
              "Edit vtvAutoParts > C1 > Height(mil) = 99999999", "Click OK", "OK", "Click Cancel"});
  // After the refused OK, the script's "OK" closes the error box, and Cancel is still needed
  // because the dialog is open.
  EXPECT_EQ(ok->ShowModal(), mrCancel);
  // The number in the text is the height in coordinates: 99999999 mil times 10000.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "C1 : '999999990000' is outside the range of board coordinates"}));
  // U1's 50 mil was valid, but it is not written while another row fails.
  EXPECT_EQ(Component("U1")->GetState_Height(), 69 * cMil);
  EXPECT_EQ(Component("C1")->GetState_Height(), 450 * cMil);
  // Neither the refused OK nor the Cancel after it stores the window's settings.
  EXPECT_FALSE(GlobalReg->EntryExists("HeightEditorWidth"));
}

TEST_F(HeightEditorTest, ExportWritesOneSortedLinePerFootprintAndChangesNothing)
{
  // Two resistors of one footprint at different heights: the export must not even them out.
  auto r2 = Board->addComponent("R2", "0805", 30000000, 30000000);
  r2->SetState_Height(25 * cMil);
  const std::string file = File("board.hgt");
  auto editor = Editor({"Click Export", "Pick " + file, "Click OK"});
  editor->ShowModal();
  // The footprint 0805 has R1 at 20 and R2 at 25 mil and gets a single line, with 25. The lines
  // are in footprint order, unlike the rows, which keep board order.
  EXPECT_EQ(Read(file), "Units=mils\r\n0805=25.000\r\nRADIAL-5MM=450.000\r\nSOIC8=69.000\r\n");
  EXPECT_EQ(Rows(*editor)[1], "R1 | 0805 | 20.000");
  EXPECT_EQ(Component("R1")->GetState_Height(), 20 * cMil);
  EXPECT_EQ(r2->GetState_Height(), 25 * cMil);
  EXPECT_FALSE(editor->FDocumentChangedFlag) << "OK after an export changes no height";
  const auto& save = Dialogs->Shown()[1];
  EXPECT_EQ(save.Caption, "Export Component Heights");
  EXPECT_EQ(save.Filter, "All Files (*.*)|*.*|Height Library(*.HGT)|*.HGT");
  // Filter positions count from 1, so 2 preselects the height library and not all files.
  EXPECT_EQ(save.FilterIndex, 2);
  EXPECT_EQ(save.InitialDir, "C:\\Designs\\");
  EXPECT_EQ(save.InitialFileName, "Rectangular.PcbDoc.hgt");

  // A metric board writes millimetres with four decimals.
  Board->DisplayUnit = eMetric;
  const std::string metric = File("metric.hgt");
  Export(metric);
  // The same heights in millimetres: 25 mil are 0.6350, 450 are 11.4300 and 69 are 1.7526.
  EXPECT_EQ(Read(metric), "Units=mm\r\n0805=0.6350\r\nRADIAL-5MM=11.4300\r\nSOIC8=1.7526\r\n");
}

TEST_F(HeightEditorTest, ExportIntoAnExistingFileOverwritesAppendsOrDoesNothing)
{
  const std::string file = File("lib.hgt");
  // The units are in capitals to show that case does not matter. ZZZ is not on the board, and 0805
  // has a height the board does not have, so a merge shows whose value wins.
  const std::string metricFile = "units=MM\r\nZZZ=1.0000\r\n0805=9.9\r\n";
  struct TCase
  {
    const char* Name;
    bool Metric;
    const char* Answer;
    std::string Expected;
    const char* Box; // the error box's text, "" for none
  };
  // In the merge the file's 0805=9.9 stays as written, the board adds its other footprints, and
  // ZZZ is sorted in last. With different units nothing is merged and the file stays as it was.
  const TCase cases[] = {
      {"cancel writes nothing", true, "Cancel", metricFile, ""},
      {"yes overwrites", false, "Yes",
       "Units=mils\r\n0805=20.000\r\nRADIAL-5MM=450.000\r\nSOIC8=69.000\r\n", ""},
      {"no merges, the file's heights kept", true, "No",
       "Units=mm\r\n0805=9.9\r\nRADIAL-5MM=11.4300\r\nSOIC8=1.7526\r\nZZZ=1.0000\r\n", ""},
      {"no into a file of other units", false, "No", metricFile,
       "Height File units are different to the units in the current PCB document\n\rHeight File "
       "Units are: MM"},
  };
  for (const TCase& c : cases)
  {
    SCOPED_TRACE(c.Name);
    // The file is written anew for each case, because the case before may have changed it.
    Write(file, metricFile);
    Board->DisplayUnit = c.Metric ? eMetric : eImperial;
    Dialogs->ClearRecord();
    std::vector<std::string> answers = {c.Answer};
    // Just the case of differing units brings up a second box, and that box needs its own answer.
    if (*c.Box)
      answers.push_back("OK");
    Export(file, answers);
    EXPECT_EQ(Read(file), c.Expected);
    std::vector<std::string> boxes = BoxTexts();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Yes to OverWrite, No to Append, Cancel to do nothing");
    // An empty Box stands for no second box, so an unexpected error text fails here as well.
    EXPECT_EQ(boxes.size() > 1 ? boxes[1] : "", c.Box);
  }
  // A file without a units line is in mils: an imperial board merges into it.
  Write(file, "ABC=5\r\n");
  Board->DisplayUnit = eImperial;
  Export(file, {"No"});
  // ABC keeps its 5 without decimals, since lines taken over from the file are not formatted
  // again.
  EXPECT_EQ(Read(file), "Units=mils\r\n0805=20.000\r\nABC=5\r\nRADIAL-5MM=450.000\r\n"
                        "SOIC8=69.000\r\n");
}

TEST_F(HeightEditorTest, ImportConvertsUnitsAndSetsOnlyTheBoardsFootprints)
{
  const std::string file = File("in.hgt");
  struct TCase
  {
    const char* Name;
    bool Metric;
    std::string Content;
    std::vector<std::string> Rows;
  };
  // Worked values: 100 mils are 2.5400 mm on the metric board, and 2.54 mm are 100.000 mils on the
  // imperial one. The name soic8 finds SOIC8 whatever its case, and footprints that are not on the
  // board add no row.
  const TCase cases[] = {
      {"mils into a metric board",
       true,
       "Units=mils\r\n0805=100\r\nNOPE=3\r\n",
       {"U1 | SOIC8 | 1.7526", "R1 | 0805 | 2.5400", "C1 | RADIAL-5MM | 11.4300"}},
      {"millimetres into an imperial board",
       false,
       "UNITS=mm\r\nsoic8=2.54\r\n",
       {"U1 | SOIC8 | 100.000", "R1 | 0805 | 20.000", "C1 | RADIAL-5MM | 450.000"}},
      {"no units line reads as mils",
       false,
       "RADIAL-5MM=12.5\r\nx=y\r\n",
       {"U1 | SOIC8 | 69.000", "R1 | 0805 | 20.000", "C1 | RADIAL-5MM | 12.500"}},
  };
  for (const TCase& c : cases)
  {
    SCOPED_TRACE(c.Name);
    Write(file, c.Content);
    Board->DisplayUnit = c.Metric ? eMetric : eImperial;
    // Cancel keeps the import off the board, so the next case starts from the original heights.
    auto editor = Editor({"Click Import", "Pick " + file, "Click Cancel"});
    editor->ShowModal();
    EXPECT_EQ(Rows(*editor), c.Rows) << "one row per component, in board order";
    // The table holds the board's three footprints. NOPE and x are not added, and soic8 does not
    // become a fourth entry.
    EXPECT_EQ(editor->FootprintVsHeight.Count(), 3);
  }
  // Lines whose height is no number or beyond the board's coordinates are skipped and named;
  // the good lines still count.
  Write(file, "Units=mils\r\n0805=abc\r\nSOIC8=33\r\nRADIAL-5MM=1e30\r\n");
  Board->DisplayUnit = eImperial;
  Dialogs->ClearRecord();
  // The extra "OK" closes the box that names the skipped lines.
  auto skipping = Editor({"Click Import", "Pick " + file, "OK", "Click Cancel"});
  skipping->ShowModal();
  EXPECT_EQ(Rows(*skipping), (std::vector<std::string>{"U1 | SOIC8 | 33.000", "R1 | 0805 | 20.000",
                                                       "C1 | RADIAL-5MM | 450.000"}));
  // One box lists both lines as they stand in the file. 1e30 is a valid number, but far too large
  // for a coordinate.
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Heights not imported : 0805=abc, RADIAL-5MM=1e30"}));
  // An import then OK writes the heights.
  Write(file, "Units=mils\r\n0805=33\r\n");
  Board->DisplayUnit = eImperial;
  // An import counts as a change to the rows, so OK writes it without any typed edit.
  Editor({"Click Import", "Pick " + file, "Click OK"})->ShowModal();
  EXPECT_EQ(Component("R1")->GetState_Height(), 33 * cMil);
}

TEST_F(HeightEditorTest, SettingsComeBackAndTheHelpNamesAMissingFile)
{
  GlobalReg->SetIntegerInRegistry("HeightEditorLeft", 140);
  GlobalReg->SetBooleanInRegistry("HeightReviewListHeightsByDesignator", true);
  auto editor = Editor({"Tick List if not in 3D Library", "Click Help", "OK", "Click OK"});
  // Replaced after construction and before showing, so that Click Help meets a file that does not
  // exist.
  editor->FHelpFileName = "Help\\Nowhere.iza";
  editor->ShowModal();
  EXPECT_EQ(editor->Form.Left, 140);
  // The stored designator setting of true selects item 0, and OK saves 0 under
  // SortBtDesignatorKey. Without that setting, an earlier test finds 1 there.
  EXPECT_EQ(editor->rgSortBy.ItemIndex(), 0);
  EXPECT_TRUE(editor->FListIfNotInLib);
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("HeightReviewListComponentsNotIn3dLibrary"));
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("HeightReviewListHeightsByDesignator"));
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("SortBtDesignatorKey"), 0);
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Help\\Nowhere.iza does not exist"), std::string::npos) << boxes[0];
  EXPECT_TRUE(THeightEditor::IsOK('.'));
  EXPECT_TRUE(THeightEditor::IsOK('7'));
  // The comma is refused because the point is the decimal separator while the editor exists.
  EXPECT_FALSE(THeightEditor::IsOK(','));
}

TEST_F(HeightEditorTest, WithoutABoardTheDialogStaysEmpty)
{
  // Removed before the editor is built. The script starts with "OK" because the message comes up
  // before any button can be clicked.
  Sim.RemovePcbEditor();
  auto editor = Editor({"OK", "Click OK"});
  editor->ShowModal();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Board not assigned"}));
  EXPECT_EQ(editor->vtvAutoParts.TotalCount(), 0u);
}

} // namespace
