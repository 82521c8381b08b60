// Forms, editors and the files they write, end to end: the host program opens a copy of the
// rectangular example board in a fresh drive folder with a fresh settings file and works each
// dialog from a script as a user would. OK writes all or nothing, Cancel writes nothing, and a bad
// line of a file is skipped and named while the good lines still count.
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/SettingsFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

// Runs the host program on scripts and compares the board, the settings and the files on drive C:
// with what the script should have caused. All three stay in place between the runs of a test, so
// one run can export what the next imports, or store what the next shows. Original keeps the
// board's text from before the first run, both to prove that nothing was written and to put the
// board back. PreferencesCancelTest builds on this fixture and adds a settings file that the host
// itself has filled.
class FormFilesHostTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    Board = Example("rectangular-board.json");
    // Taken before any run, while the copy is still as the example has it.
    Original = Read(Board);
  }
  /// Runs the host program with the script's lines (one a line) on the board copy, then aTail
  /// (a command or "--panel VIEW"); drive C: is the test's folder "c", made by nobody but the
  /// host program.
  std::string Run(const std::string& aScript, const std::string& aTail)
  {
    // An empty aScript still gives a script file, one without lines, which does for commands that
    // open no dialog. Each call overwrites the previous script.
    const std::string script = Write("script.txt", aScript);
    const std::string command = "VANTORI_DRIVE_C='" + Folder + "/c' '" +
                                std::string(VEDIDI_HOST_PROGRAM) + "' --registry '" + Folder +
                                "/registry.json' --script '" + script + "' '" + Board + "' " +
                                aTail + " 2>&1 < /dev/null";
    return RunCommandLine(command, ExitCode);
  }
  std::string Settings() { return Read(Folder + "/registry.json"); }
  /// A settings file whose product key holds these values (a number is a REG_DWORD, a text a
  /// REG_SZ).
  void Store(const nlohmann::json& aValues) { Write("registry.json", SettingsFileText(aValues)); }
  // Writes the text exactly as given, where Store builds a new file from values. Restoring
  // settings for a comparison byte for byte needs this one.
  void SetSettings(const std::string& aText) { Write("registry.json", aText); }
  /// A file on drive C: by its path below the drive ("Designs/h.hgt").
  std::string OnDriveC(const std::string& aPath) { return Read(Folder + "/c/" + aPath); }
  /// The height of each component of the saved board, by designator.
  std::map<std::string, double> Heights()
  {
    // Keyed by designator, so of several components with the same one the last in the file would
    // win. The example's U1, R1 and C1 are distinct.
    std::map<std::string, double> heights;
    const auto board = nlohmann::json::parse(Read(Board));
    for (const auto& object : board["objects"])
      if (object.value("kind", "") == "component")
        heights[object["designator"].value("text", "")] = object.value("height", 0.0);
    return heights;
  }
  /// The stored data of a value of the product's key ("" when it is not there).
  std::string Value(const std::string& aName)
  {
    // No settings file, no such value and a stored empty text all read as "". Numbers are returned
    // as their JSON text.
    const std::string settings = Settings();
    if (settings.empty())
      return "";
    const auto registry = nlohmann::json::parse(settings);
    for (const auto& key : registry["keys"])
      for (const auto& value : key["values"])
        if (value["name"] == aName)
          return value["data"].is_string() ? value["data"].get<std::string>()
                                           : value["data"].dump();
    return "";
  }

  std::string Board;
  std::string Original;
  int ExitCode = -1;
};

TEST_F(FormFilesHostTest, InAFreshDriveFolderTheBoardsFolderIsThereForHeightsAndTheGapCheck)
{
  // Nothing under drive C: yet: the host program makes the open board's folder.
  ASSERT_FALSE(std::filesystem::exists(Folder + "/c"));
  // This local hides the method of the same name, which is why the height is read through this->
  // further down.
  const std::string Heights =
      Run("Edit vtvAutoParts > R1 > Height(mil) = 25\nClick btnExport\nPick C:\\Designs\\h.hgt\n"
          "Click OK\n",
          "ReviewHeightsInPCB");
  EXPECT_EQ(ExitCode, 0) << Heights;
  // The export takes the 25 typed into the grid although OK has not been clicked yet. The lines
  // are sorted by footprint, not in the board's order, with three decimals and CRLF ends.
  EXPECT_EQ(OnDriveC("Designs/h.hgt"),
            "Units=mils\r\n0805=25.000\r\nRADIAL-5MM=450.000\r\nSOIC8=69.000\r\n");
  EXPECT_EQ(this->Heights()["R1"], 25);

  // Removed again so that the gap check has to make the folder itself and cannot lean on the one
  // the height editor made.
  std::filesystem::remove_all(Folder + "/c");
  const std::string Gaps = Run("Popup VST1 > PCB > PCB Features > Traces = Check for Gap Errors\n",
                               "--panel DoRovezavNew2014");
  EXPECT_EQ(ExitCode, 0) << Gaps;
  EXPECT_EQ(Gaps.find("cannot write the file"), std::string::npos) << Gaps;
  std::vector<std::string> Written;
  for (const auto& entry : std::filesystem::directory_iterator(Folder + "/c/Designs"))
    Written.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before they are compared
  // with the exact list.
  std::sort(Written.begin(), Written.end());
  EXPECT_EQ(Written, (std::vector<std::string>{"Bottom LayerTracksOutline.PcbDoc",
                                               "Top LayerTracksOutline.PcbDoc"}))
      << Gaps;
}

TEST_F(FormFilesHostTest, AHeightOutOfRangeIsNamedAndNothingIsWritten)
{
  for (const char* Button : {"Click OK", "Click Update pcb"})
  {
    SCOPED_TRACE(Button);
    // A good height for U1 comes before the bad one for C1. The unchanged board below shows that
    // the good one was not written on its own.
    const std::string Output =
        Run(std::string("Edit vtvAutoParts > U1 > Height(mil) = 50\n"
                        "Edit vtvAutoParts > C1 > Height(mil) = 99999999\n") +
                Button + "\nOK\nClick Cancel\n",
            "ReviewHeightsInPCB");
    EXPECT_EQ(ExitCode, 0) << Output;
    // The message gives the height times 10000: 99999999 becomes 999999990000, far above the
    // 2147483647 that a signed 32-bit number can hold.
    EXPECT_TRUE(InOrder(Output, {std::string("-> ") + Button, "[box Error]",
                                 "C1 : '999999990000' is outside the range of board coordinates",
                                 "-> Click Cancel"}))
        << Output;
    EXPECT_EQ(Output.find("[board] saved"), std::string::npos) << Output;
    EXPECT_EQ(Read(Board), Original);
  }
}

TEST_F(FormFilesHostTest, AHeightFileWithBadLinesImportsTheGoodOnesAndNamesTheOthers)
{
  std::filesystem::create_directories(Folder + "/c/Lib");
  // One line that is no number, one good line and one that is a number but far too large. The good
  // one stands between the others, so the import has to go on after an error.
  Write("c/Lib/in.hgt", "Units=mils\r\n0805=abc\r\nSOIC8=33\r\nRADIAL-5MM=1e30\r\n");
  const std::string Output =
      Run("Click Import\nPick C:\\Lib\\in.hgt\nOK\nClick OK\n", "ReviewHeightsInPCB");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"[box Error]", "Heights not imported : 0805=abc, RADIAL-5MM=1e30",
                               "-> Click OK", "[board] saved"}))
      << Output;
  // SOIC8 takes its 33, and the footprints of the two refused lines keep their old 20 and 450.
  EXPECT_EQ(Heights(), (std::map<std::string, double>{{"U1", 33}, {"R1", 20}, {"C1", 450}}));
}

TEST_F(FormFilesHostTest, HeightsExportedFromAnEditedBoardImportIntoAFreshCopyUnchanged)
{
  const std::string Edited =
      Run("Edit vtvAutoParts > R1 > Height(mil) = 31.5\nEdit vtvAutoParts > U1 > Height(mil) = 7\n"
          "Click OK\n",
          "ReviewHeightsInPCB");
  ASSERT_EQ(ExitCode, 0) << Edited;
  // A separate run exports what the first one saved, then cancels, so the file comes from the
  // board on disk and not from edits still in the grid.
  const std::string Exported =
      Run("Click Export\nPick C:\\Designs\\round.hgt\nClick Cancel\n", "ReviewHeightsInPCB");
  ASSERT_EQ(ExitCode, 0) << Exported;
  const auto EditedHeights = Heights();
  // Makes sure that both edits arrived. Without them the round trip would compare two unedited
  // boards and prove nothing.
  EXPECT_EQ(EditedHeights, (std::map<std::string, double>{{"U1", 7}, {"R1", 31.5}, {"C1", 450}}));

  // A fresh copy takes the file's heights and nothing else changes: it is saved as the edited
  // board was.
  const std::string EditedBoard = Read(Board);
  // Puts the unedited board back under the path Board names. The height file stays on drive C: and
  // is the only carrier of the changes.
  Write("rectangular-board.json", Original);
  const std::string Imported =
      Run("Click Import\nPick C:\\Designs\\round.hgt\nClick OK\n", "ReviewHeightsInPCB");
  EXPECT_EQ(ExitCode, 0) << Imported;
  EXPECT_EQ(Heights(), EditedHeights);
  // Both texts were saved by the host program, so they can be compared byte for byte, which covers
  // the fields that have nothing to do with heights.
  EXPECT_EQ(Read(Board), EditedBoard);
}

TEST_F(FormFilesHostTest, DefaultColorsThenCancelKeepTheStoredColourList)
{
  Store({{"ColourList", "U=clNavy,R=clLime,C=clAqua"}});
  // The file as the program writes it (values the library stores when it loads).
  Run("Click Cancel\n", "DoRovezavPrefs");
  // Read after a run that was cancelled, so that the values stored at every start and the host's
  // own layout are already in the text compared at the end.
  const std::string Before = Settings();
  // OK answers the warning, Show prints the grid with the default colours, and the two Cancels
  // close the colour dialog and then the preferences.
  const std::string Output =
      Run("Select jvstvSettingsCategories > Auto Parts\nReveal btnColors\nClick btnColors\n"
          "Click Default Colors\nOK\nShow\nClick Cancel\nClick Cancel\n",
          "DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  // The row for D is not in the stored list, so seeing it proves that the defaults had reached the
  // grid before they were cancelled.
  EXPECT_TRUE(InOrder(Output, {"Previous Color Settings will be discarded", "D | clFuchsia",
                               "-> Click Cancel", "-> Click Cancel"}))
      << Output;
  EXPECT_EQ(Settings(), Before);
}

TEST_F(FormFilesHostTest, ADialogStoredAtNoSizeOpensAtItsOwnSizeAndStoresIt)
{
  // Older runs stored the height editor as 0 x 0; the stored size is no size and is not used.
  Store({{"HeightEditorWidth", 0}, {"HeightEditorHeight", 0}});
  const std::string Output = Run("Click OK\n", "ReviewHeightsInPCB");
  EXPECT_EQ(ExitCode, 0) << Output;
  // Closing the editor replaces the stored zeros with the size it really opened at.
  EXPECT_EQ(Value("HeightEditorWidth"), "288") << Output;
  EXPECT_EQ(Value("HeightEditorHeight"), "492") << Output;
}

/// A settings file as a first OK of the preferences leaves it: every value stored, "Shapes Per
/// Feature" 777, the part folders, the board's colour list, the vault in use and the window
/// places of the dialogs the buttons open.
class PreferencesCancelTest : public FormFilesHostTest
{
protected:
  void SetUp() override
  {
    FormFilesHostTest::SetUp();
    // Opens the dialogs behind the buttons once, so that their window places are stored already
    // and a later visit adds no new values.
    const std::string First =
        Run("Select jvstvSettingsCategories > Outlining Options\nTick Large Design Mode\n"
            "Set Shapes Per Feature = 777\nSelect jvstvSettingsCategories > Document Locations\n"
            "Click btnPartFolders\nClick OkButton\nSelect jvstvSettingsCategories > Auto Parts\n"
            "Reveal btnColors\nClick btnColors\nClick OK\n"
            "Select jvstvSettingsCategories > PDM Works\nTick Use PDMWorks Vault\n"
            "Click btnPdmProject\nClick Cancel\nClick OK\n",
            "DoRovezavPrefs");
    // A fatal failure in SetUp keeps the test body from running, so no test compares against
    // settings that were not prepared.
    ASSERT_EQ(ExitCode, 0) << First;
    ASSERT_EQ(Value("ShapesPerFeature"), "777") << First;
    ASSERT_EQ(Value("ColourList"), "U=clBlack,R=clLime,C=clAqua") << First;
    // The full text, not single values: the Cancel test restores it and compares with it.
    Stored = Settings();
  }
  std::string Stored;
};

TEST_F(PreferencesCancelTest, EveryButtonThenCancelLeavesTheSettingsFileAsItWas)
{
  struct TCase
  {
    const char* Name;
    const char* Script;
  };
  // Each script changes or opens something and leaves the preferences open for the Cancel added
  // below. In the "Part Folders ..." case C:\\Parts does not exist, so the script answers a
  // question with Yes.
  const TCase Cases[] = {
      {"Set to Default", "Click Set to Default\n"},
      {"Default Colors", "Select jvstvSettingsCategories > Auto Parts\nClick Default Colors\n"},
      {"Assembly Folder ...", "Select jvstvSettingsCategories > Document Locations\n"
                              "Untick Use PCB Folder\nClick btnAssemblyFolder\nPick C:\\New\n"},
      {"Use PCB Folder", "Select jvstvSettingsCategories > Document Locations\n"
                         "Untick Use PCB Folder\nSet Assembly Folder = C:\\Typed\n"
                         "Tick Use PCB Folder\n"},
      {"Part Folders ...", "Select jvstvSettingsCategories > Document Locations\n"
                           "Click btnPartFolders\nSet editFolder = C:\\Parts\nClick AddButton\n"
                           "Yes\nClick OkButton\n"},
      {"PDMWorks Project ...", "Select jvstvSettingsCategories > PDM Works\n"
                               "Tick Use PDMWorks Vault\nClick btnPdmProject\nClick Cancel\n"},
      {"PDMWorks Working Folder ...", "Select jvstvSettingsCategories > PDM Works\n"
                                      "Tick Use PDMWorks Vault\nClick btnPdmFolder\n"
                                      "Pick C:\\Work\n"},
      {"Feature Manager", "Select jvstvSettingsCategories > Options\n"
                          "Set Feature Manager = PartName\n"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    // Restored for every case, so a button that does write fails its own case and not the ones
    // after it.
    SetSettings(Stored);
    const std::string Output = Run(std::string(Case.Script) + "Click Cancel\n", "DoRovezavPrefs");
    EXPECT_EQ(ExitCode, 0) << Output;
    // Shows that the script got as far as Cancel. A run that stopped earlier could leave the
    // settings unchanged for the wrong reason.
    EXPECT_NE(Output.find("-> Click Cancel"), std::string::npos) << Output;
    EXPECT_EQ(Settings(), Stored) << Output;
  }
}

TEST_F(PreferencesCancelTest, SetToDefaultThenOkWritesTheDefaultColumn)
{
  const std::string Output = Run("Click Set to Default\nClick OK\n", "DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  // Several of these differ from what SetUp stored, so they must have been written now: 777
  // becomes 100, the ticked Large Design Mode becomes 0, and the colour list grows from three
  // letters to eight.
  const std::map<std::string, std::string> Expected = {
      {"ShapesPerFeature", "100"},
      {"LargeDesignMode", "0"},
      {"UseBodiesForAutoParts", "1"},
      {"ReUseCreatedParts", "1"},
      {"OutliningMethodIndex", "1"},
      {"DoHeightRules", "1"},
      {"DoKeepouts", "1"},
      {"SketchOnly", "0"},
      {"MultiLayerMode", "0"},
      {"PrePregColour", "clMoneyGreen"},
      {"ColourList",
       "C=clBlue,P=clGray,Q=clAqua,R=$004080FF,U=clBlack,X=clFuchsia,Y=clRed,J=clGray"}};
  for (const auto& [Name, Data] : Expected)
    EXPECT_EQ(Value(Name), Data) << Name;
}

TEST_F(PreferencesCancelTest, TheTypedAssemblyFolderIsWrittenByOk)
{
  // The folder is typed while the box is unticked and the box is then ticked again. OK has to
  // store both, the typed path as well as the choice not to use it.
  const std::string Output =
      Run("Select jvstvSettingsCategories > Document Locations\nUntick Use PCB Folder\n"
          "Set Assembly Folder = C:\\Typed\nTick Use PCB Folder\nClick OK\n",
          "DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Value("AssemblyDirectory"), "C:\\Typed");
  EXPECT_EQ(Value("AssemblyPathFromPcb"), "1");
}

TEST_F(FormFilesHostTest, ThePartFoldersAreOneSettingFromTheButtonToTheNextOpening)
{
  // With the folder in place the Add button asks nothing, so this script has no answer in it.
  std::filesystem::create_directories(Folder + "/c/Parts");
  const std::string Output =
      Run("Select jvstvSettingsCategories > Document Locations\nClick btnPartFolders\n"
          "Set editFolder = C:\\Parts\nClick AddButton\nClick OkButton\nClick OK\n",
          "DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  // One choice in the form is held in two values, which have to agree.
  EXPECT_EQ(Value("Sw2014PartsFolder"), "C:\\Parts");
  EXPECT_EQ(Value("LocalLibrarySearchPath"), "C:\\Parts");
  // A new process, so the folder shown can come only from the settings file.
  const std::string Again =
      Run("Select jvstvSettingsCategories > Document Locations\nShow\nClick Cancel\n",
          "DoRovezavPrefs");
  EXPECT_NE(Again.find("TComboBox cbPartFolders \"\" = C:\\Parts"), std::string::npos) << Again;
}

TEST_F(FormFilesHostTest, LoadFromTakesTheGoodLinesOnceAndNamesTheOthers)
{
  std::filesystem::create_directories(Folder + "/c/Parts");
  std::filesystem::create_directories(Folder + "/c/Lists");
  Write("c/Lists/parts.sp", "C:\\Parts\r\n\r\n\x01"
                            "bin\xff\r\nc:\\parts\r\n  C:\\Parts  \r\n");
  const std::string Output =
      Run("Select jvstvSettingsCategories > Document Locations\nClick btnPartFolders\n"
          "Click Load From\nPick C:\\Lists\\parts.sp\nOK\nClick OkButton\nClick OK\n",
          "DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"[box Information]", "Lines not loaded : 2, 3, 4, 5"})) << Output;
  EXPECT_EQ(Value("Sw2014PartsFolder"), "C:\\Parts");
}

TEST_F(FormFilesHostTest, ALineWithoutEqualsLeavesTheFootprintsEntryShownAndKept)
{
  std::filesystem::create_directories(Folder + "/c/Designs");
  // The first line names the footprint but has no "=". The second holds the real entry in lower
  // case, which must still be found for the board's SOIC8.
  const std::string Lines = "SOIC8\r\nsoic8=C:\\Old\\old.sldprt|OldCfg\r\n";
  Write("c/Designs/parts.xrf", Lines);
  Store({{"FootprintXrefFile", "C:\\Designs\\parts.xrf"}});
  const std::string Output = Run("Show\nClick OK\n", "EditXrefFile");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_NE(Output.find("SOIC8 | C:\\Old\\old.sldprt | OldCfg"), std::string::npos) << Output;
  // The board's other footprints are added; the two lines stay as they were.
  EXPECT_NE(OnDriveC("Designs/parts.xrf").find(Lines), std::string::npos);
}

TEST_F(FormFilesHostTest, TheEditorsFileGivesTheModelFieldOnlyWhatItNames)
{
  std::filesystem::create_directories(Folder + "/c/Parts");
  Write("c/Parts/SOIC8.sldprt", "");
  auto Json = nlohmann::json::parse(Original);
  // Gives R1 a model beforehand, to show below that an entry without a path does not clear it.
  for (auto& Object : Json["objects"])
    if (Object.value("kind", "") == "component" && Object["designator"]["text"] == "R1")
      Object["defaultPcb3DModel"] = "C:\\Models\\r0805.step";
  Write("rectangular-board.json", Json.dump(2));
  // The file named here does not exist yet: the editor starts with no entries and writes it on OK.
  Store({{"FootprintXrefFile", "C:\\Designs\\parts.xrf"}});
  const std::string Edit =
      Run("DoubleClick FootPrintGrid > SOIC8 > #1\nPick C:\\Parts\\SOIC8.sldprt\nClick OK\n",
          "EditXrefFile");
  ASSERT_EQ(ExitCode, 0) << Edit;
  // Path and configuration are separated by "|". Footprints without a model are written too, with
  // both parts empty, in the order of the board.
  EXPECT_EQ(OnDriveC("Designs/parts.xrf"),
            "SOIC8=C:\\Parts\\SOIC8.sldprt|\r\n0805=|\r\nRADIAL-5MM=|\r\n");

  // Reads the board file again on each call, so it can be used after either of the two loads.
  const auto Models = [&]
  {
    std::map<std::string, std::string> models;
    const auto Saved = nlohmann::json::parse(Read(Board));
    for (const auto& Object : Saved["objects"])
      if (Object.value("kind", "") == "component")
        models[Object["designator"].value("text", "")] = Object.value("defaultPcb3DModel", "");
    return models;
  };
  const std::string Load = Run("", "Load3dModelFieldFromXrefFile");
  EXPECT_EQ(ExitCode, 0) << Load;
  // U1 gets the bare path, without the "|" that ends it in the file. The empty entry for the 0805
  // leaves R1's model as it was.
  EXPECT_EQ(Models(),
            (std::map<std::string, std::string>{
                {"U1", "C:\\Parts\\SOIC8.sldprt"}, {"R1", "C:\\Models\\r0805.step"}, {"C1", ""}}));
  // A part with a configuration is written whole.
  Write("c/Designs/parts.xrf", "RADIAL-5MM=C:\\P\\x.sldprt|Small\r\n");
  Run("", "Load3dModelFieldFromXrefFile");
  EXPECT_EQ(Models()["C1"], "C:\\P\\x.sldprt|Small");
}

TEST_F(FormFilesHostTest, ListingTheSettingsKeepsTheTicksForTheNextExport)
{
  // Listing the settings comes between the untick and the export. Show then prints the tree, so a
  // tick that came back would be seen before the click.
  const std::string Output =
      Run("Untick VST1 > Components > RADIAL-5MM > C1\nClick List Reg Settings\nNo\nShow\n"
          "Click btnExport\n",
          "--panel DoRovezavNew2014");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"Component CB Settings", "-> No", "[ ] C1", "-> Click btnExport",
                               "[cad] saved C:\\Designs\\Rectangular.sldasm"}))
      << Output;
  // The list names what is ticked, so C1 is recorded by its absence.
  EXPECT_EQ(Value("CheckedComponentsOnPanel"), "U1,R1");
  const std::string Assembly = OnDriveC("Designs/Rectangular.sldasm");
  EXPECT_NE(Assembly.find("U1"), std::string::npos);
  EXPECT_NE(Assembly.find("R1"), std::string::npos);
  // Searches the whole text of the document: no feature, tag or reference may mention C1.
  EXPECT_EQ(Assembly.find("C1"), std::string::npos);
}

TEST_F(FormFilesHostTest, CtrlXCutsTheSelectedNode)
{
  const std::string Output = Run("Select VST1 > Components > RADIAL-5MM > C1\nKey Ctrl+X\nShow\n",
                                 "--panel DoRovezavNew2014");
  EXPECT_EQ(ExitCode, 0) << Output;
  // The output up to the key press names C1 in the script's own Select line, so the searches start
  // from here.
  const size_t Cut = Output.find("-> Key Ctrl+X");
  // Must end the test when the key press is missing: a search that starts at npos finds nothing,
  // and the check that C1 is gone would then pass by itself.
  ASSERT_NE(Cut, std::string::npos) << Output;
  // R1 after the cut shows that the tree was printed again, which gives the absence of C1 its
  // meaning.
  EXPECT_NE(Output.find("R1", Cut), std::string::npos) << Output;
  EXPECT_EQ(Output.find("C1", Cut), std::string::npos) << Output;
}

TEST_F(FormFilesHostTest, TheLinkWindowsStartButtonIsReachedByItsName)
{
  // With this value stored, the script clicks StartButton in the link window, and the assembly has
  // to be saved after that click.
  Store({{"AllowStop", 1}});
  const std::string Output = Run("Click StartButton\n", "CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(
      InOrder(Output, {"-> Click StartButton", "[cad] saved C:\\Designs\\Rectangular.sldasm"}))
      << Output;
  EXPECT_TRUE(std::filesystem::exists(Folder + "/c/Designs/Rectangular.sldasm"));
}

} // namespace
