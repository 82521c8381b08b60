// The part cross-reference editor of the preferences: rows from the board keys and the file, the
// update that keeps the file's other entries, keys differing in case, Save As, and the folder
// switch.
#include "ui/PackageNamePartNumberPartEditor.h"

#include "platform/rtl/SysUtils.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/TempFolder.h"

namespace
{

// Each test sets the editor's public fields itself, runs ShowModal, and then reads the outcome
// from the rows, from the files in Temp and from the registry behind GlobalReg. Queued actions
// drive the form while it is modal; two tests replace the modal loop instead and call the form's
// methods directly afterwards.
class PackageNamePartNumberPartEditorTest : public TGlobalStateTest
{
protected:
  /// The plain editor as the preferences open it for footprints, the user's actions queued.
  std::unique_ptr<TPackageNamePartNumberPartForm> Editor(const std::string& aFile,
                                                         std::initializer_list<const char*> aKeys,
                                                         const std::vector<std::string>& aActions)
  {
    auto editor = std::make_unique<TPackageNamePartNumberPartForm>();
    editor->FReg = GlobalReg;
    editor->FPartExt = ".sldprt";
    editor->FAssyExt = ".sldasm";
    editor->FPartXrefExt = ".xrf";
    editor->ConfigureForPartXrefStandard();
    editor->ConfigureForVedidi(true);
    // These items play the footprint keys of the current board. A key without a line in the file
    // still gets a row, while a file line whose key is not among them is kept out of the rows.
    for (const char* key : aKeys)
      editor->cbPackageName.Items.Add(key);
    editor->FPartXrefLibFilename = aFile;
    editor->FRecurseDirs = true;
    editor->fDefaultXrefFileName = "board.xrf";
    // The script mixes user actions with the answers to the boxes and file dialogs they raise, so
    // an answer has to stand right behind the action that needs it.
    TStringList script;
    for (const std::string& line : aActions)
      script.Add(line);
    Dialogs->QueueScript(script);
    return editor;
  }
  // Joins the three columns of each row in tree order. An empty column still leaves its separator,
  // so "C0805 |  | " is a key with neither part nor configuration.
  static std::vector<std::string> Rows(TPackageNamePartNumberPartForm& aEditor)
  {
    std::vector<std::string> rows;
    TVirtualStringTree& tree = aEditor.vstPartXref;
    for (PVirtualNode node = tree.GetFirst(); node; node = tree.GetNext(node))
      rows.push_back(aEditor.CellText(node, 0) + " | " + aEditor.CellText(node, 1) + " | " +
                     aEditor.CellText(node, 2));
    return rows;
  }

  TTempFolder Temp{"partxref"};
};

TEST_F(PackageNamePartNumberPartEditorTest, BoardKeysWithoutEntryAreWrittenEmptyAndOtherEntriesStay)
{
  const std::string file = Temp.File("parts.xrf");
  // The two R0603 lines differ in case and in part, which tells which of them wins.
  Temp.Write(file, "R0603=old.sldprt\r\nZZ9=z.sldprt\r\nSOIC8=s.sldprt\r\nr0603=last.sldprt\r\n");
  // The key order here differs from the expected row order: rows found in the file come first, in
  // the file's reversed order, and C0805 follows although another order of the keys could have
  // moved it.
  auto editor = Editor(file, {"SOIC8", "R0603", "C0805"}, {"Click OK", "Yes"});
  EXPECT_EQ(editor->ShowModal(), mrOk);
  // The file walked from its last line: "r0603" wins, then SOIC8; C0805 has no entry; ZZ9 is not
  // on the board.
  EXPECT_EQ(Rows(*editor), (std::vector<std::string>{"r0603 | last.sldprt | ",
                                                     "SOIC8 | s.sldprt | ", "C0805 |  | "}));
  EXPECT_EQ(editor->vstPartXref.Header.Columns[0].Text, "Footprint");
  // The column is hidden, not removed, which is why Rows still reads an empty third text.
  EXPECT_FALSE(editor->vstPartXref.Header.Columns[2].Visible);
  EXPECT_EQ(editor->Caption, "Xref Editor - parts.xrf");
  EXPECT_EQ(editor->StatusBar1.Panels[0].Text, "Entries from current PCB displayed");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"File exists, do you want to Update?"}));
  // The rows in display order, then the file's other entries from its last line up.
  // "R0603" is the key of a row already, whatever its case.
  EXPECT_EQ(Temp.Read(file), "r0603=last.sldprt\r\nSOIC8=s.sldprt\r\nC0805=\r\nZZ9=z.sldprt\r\n");
  EXPECT_EQ(editor->FPartXrefLibFilename, file);
  // The settings are written on close.
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("PartXrefIncludePath"));
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("XrefFormCol1Width"), 120);
  EXPECT_TRUE(GlobalReg->EntryExists("PackageNamePartNumberPartFormWidth"));
}

TEST_F(PackageNamePartNumberPartEditorTest, RowsDifferingInCaseGiveOneLineLaterPartEarlierConfig)
{
  const std::string file = Temp.File("cfg.xrf");
  auto editor = std::make_unique<TPackageNamePartNumberPartForm>();
  editor->FReg = GlobalReg;
  editor->ConfigureForPartXrefStandardWithConfigs();
  editor->fUseConfigs = true;
  // An empty loop lets ShowModal run its opening steps and return without user actions, leaving
  // the form ready for the direct calls below.
  editor->OnModalLoop = [](TForm&) {};
  editor->ShowModal();
  // The SOIC8 rows disagree in both part and configuration, so the saved line shows which row each
  // half is taken from.
  editor->AddRow("SOIC8", "first.sldprt", "CfgA");
  editor->AddRow("soic8", "second.sldprt", "CfgB");
  editor->AddRow("R1", "r.sldprt", "");
  editor->FPartXrefLibFilename = file;
  // The answer has to be queued before the call, because SaveXref does not return until its dialog
  // has been answered.
  Dialogs->QueuePick(file);
  ASSERT_TRUE(editor->SaveXref("Xref Filename", false)); // no file yet: the save dialog
  // The first row gives the spelling and CfgA, the second gives second.sldprt, and CfgB is lost.
  // R1 has no configuration, so its line gets no "|" either.
  EXPECT_EQ(Temp.Read(file), "SOIC8=second.sldprt|CfgA\r\nR1=r.sldprt\r\n");
  const TShownDialog& save = Dialogs->Shown().back();
  EXPECT_EQ(save.Caption, "Xref Filename");
  EXPECT_EQ(save.Filter, "All Files (*.*)|*.*|Part Xref files (*.xrf)|*.XRF");
  // Filter indexes count from 1, so 2 preselects the Part Xref filter.
  EXPECT_EQ(save.FilterIndex, 2);
  EXPECT_EQ(save.InitialFileName, "cfg.xrf");
}

TEST_F(PackageNamePartNumberPartEditorTest, CancelledSaveAsKeepsTheDialogOpenAndWritesNothing)
{
  const std::string file = Temp.File("keep.xrf");
  Temp.Write(file, "SOIC8=s.sldprt\r\n");
  const std::string other = Temp.File("other.xrf");
  // The edit comes before both saves, so it must survive the cancelled dialog and reach the file
  // picked in the second one.
  auto editor = Editor(file, {"SOIC8"},
                       {"Edit vstPartXref > SOIC8 > Part Name = new.sldprt", "Click Save As",
                        "Cancel", "Click Save As", "Pick " + other});
  EXPECT_EQ(editor->ShowModal(), mrOk) << "the second Save As closes it";
  EXPECT_EQ(Temp.Read(file), "SOIC8=s.sldprt\r\n");
  EXPECT_EQ(Temp.Read(other), "SOIC8=new.sldprt\r\n");
  // The picked file becomes the editor's current one, so a caller reading this field after closing
  // gets the new path.
  EXPECT_EQ(editor->FPartXrefLibFilename, other);
  EXPECT_EQ(editor->Caption, other);
}

TEST_F(PackageNamePartNumberPartEditorTest, OkAnsweredNoThenCancelledKeepsTheDialogOpen)
{
  const std::string file = Temp.File("no.xrf");
  Temp.Write(file, "SOIC8=s.sldprt\r\n");
  // "No" declines the update and leads to a save dialog, which "Cancel" dismisses. The last click
  // is needed because the form is then still open.
  auto editor = Editor(file, {"SOIC8"},
                       {"Edit vstPartXref > SOIC8 > Part Name = n.sldprt", "Click OK", "No",
                        "Cancel", "Click Cancel"});
  EXPECT_EQ(editor->ShowModal(), mrCancel);
  EXPECT_EQ(Temp.Read(file), "SOIC8=s.sldprt\r\n");
  std::vector<std::string> saves;
  // Message boxes are recorded in the same list, so the kind is checked before a caption is
  // collected.
  for (const TShownDialog& shown : Dialogs->Shown())
    if (shown.Kind == TShownDialog::dkSave)
      saves.push_back(shown.Caption);
  EXPECT_EQ(saves, (std::vector<std::string>{"Xref Filename"}));
}

TEST_F(PackageNamePartNumberPartEditorTest, UntickingIncludeFolderStripsEveryRowAndBrowsingFollows)
{
  const std::string file = Temp.File("paths.xrf");
  // R1 also carries a configuration. This editor does not use configurations, so "Cfg" does not
  // appear in the third column of its row.
  Temp.Write(file, "SOIC8=C:\\Parts\\s.sldprt\r\nR1=D:\\Lib\\sub\\r.sldprt|Cfg\r\n");
  // No pick is queued for the second double-click, since the key column is expected to open no
  // dialog.
  auto editor = Editor(file, {"SOIC8", "R1", "C1"},
                       {"Untick Include folder in Part Name", "Tick Include folder in Part Name",
                        "DoubleClick vstPartXref > C1 > Part Name", "Pick C:\\Parts\\c.sldasm",
                        "DoubleClick vstPartXref > C1 > Footprint", "Click Cancel"});
  EXPECT_EQ(editor->ShowModal(), mrCancel);
  // The file's entries from its last line up, then the key without entry. Ticking again does not
  // bring the folders back; a browsed part keeps its folder then.
  EXPECT_EQ(Rows(*editor), (std::vector<std::string>{"R1 | r.sldprt | ", "SOIC8 | s.sldprt | ",
                                                     "C1 | C:\\Parts\\c.sldasm | "}));
  const auto& shown = Dialogs->Shown();
  int opens = 0;
  for (const TShownDialog& dialog : shown)
    if (dialog.Kind == TShownDialog::dkOpen)
    {
      ++opens;
      EXPECT_EQ(dialog.Caption, "Browsing for part for : C1");
      EXPECT_EQ(dialog.Filter,
                "All Files (*.*)|*.*|Part(*.sldprt)|*.sldprt|Assembly(*.sldasm)|*.sldasm");
    }
  EXPECT_EQ(opens, 1) << "a double-click on the key column does not browse";
  EXPECT_EQ(editor->fSelectedPartName, "C:\\Parts\\c.sldasm");
  // The box was ticked again before the end, and its state is stored even though the form was left
  // with Cancel.
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("PartXrefIncludePath"));
}

TEST_F(PackageNamePartNumberPartEditorTest, ThreeColumnAddHintMapIdfAndTheClipboard)
{
  auto editor = std::make_unique<TPackageNamePartNumberPartForm>();
  editor->FReg = GlobalReg;
  editor->fPartSelectionIndex = 2;
  editor->ConfigureForPackageNameAndPartNumberMode();
  editor->OnModalLoop = [](TForm&) {};
  editor->ShowModal();
  editor->cbPackageName.SetText("SOIC8");
  editor->btnAddClick(nullptr);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Both fields must have values"}));
  editor->cbPartNumber.SetText("PN-1");
  editor->btnAddClick(nullptr);
  editor->cbPackageName.SetText("soic8");
  // Both texts differ from the existing row in case alone, which still counts as a duplicate.
  editor->cbPartNumber.SetText("pn-1");
  editor->btnAddClick(nullptr);
  EXPECT_EQ(BoxTexts().back(), "This entry already exists");
  editor->btnLoadFromIdfClick(nullptr);
  EXPECT_EQ(editor->StatusBar1.Panels[0].Text, "Entries added from IDF : 0");
  // Key and part repeat the first row, so this entry is skipped and its "x" is not copied into
  // that row's empty third column. Only QFN is counted as added.
  editor->fPartDataFromCurrentIdf.Add(PartDataListUnit::TPartData::Create("SOIC8", "PN-1", "x"));
  editor->fPartDataFromCurrentIdf.Add(PartDataListUnit::TPartData::Create("QFN", "PN-2", "q"));
  editor->btnLoadFromIdfClick(nullptr);
  EXPECT_EQ(editor->StatusBar1.Panels[0].Text, "Entries added from IDF : 1");
  EXPECT_EQ(Rows(*editor), (std::vector<std::string>{"SOIC8 | PN-1 | ", "QFN | PN-2 | q"}));

  editor->SelectAllClick(nullptr);
  editor->CopyToClipboardClick(nullptr);
  // An empty third column keeps its comma, and each row ends with a line break, the last one
  // included.
  EXPECT_EQ(Clipboard().AsText(), "SOIC8,PN-1,\r\nQFN,PN-2,q\r\n");
  // Both rows were selected for the copy. Once the focus is put on the first row, Delete removes
  // just that one.
  editor->vstPartXref.SetFocusedNode(editor->vstPartXref.GetFirst());
  editor->DeleteClick(nullptr);
  EXPECT_EQ(Rows(*editor), (std::vector<std::string>{"QFN | PN-2 | q"}));
}

} // namespace
