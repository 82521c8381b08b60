// Every row of the examples' table (examples/README.md) runs as written, each from a fresh copy of
// the examples with a fresh drive, settings file and temporary folder, and all of them in table
// order on one drive, as a reader trying them one after the other would; each shows the effect the
// row states: what it prints, its exit status and the files it writes. A row the table gains needs
// an entry here.
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

/// The source tree this test was compiled from (this file lies in tests/tools).
std::string SourceRoot()
{
  const std::string This = __FILE__;
  return This.substr(0, This.rfind("/tests/tools/"));
}

/// aText with every aFrom replaced by aTo (the replacements are not searched again).
std::string ReplaceAll(std::string aText, const std::string& aFrom, const std::string& aTo)
{
  for (size_t At = aText.find(aFrom); At != std::string::npos; At = aText.find(aFrom, At))
  {
    aText.replace(At, aFrom.size(), aTo);
    At += aTo.size();
  }
  return aText;
}

/// The command of each row of the examples' table: the row's first code span, with the table's
/// escaped bars as the shell gets them.
std::vector<std::string> ReadmeRowCommands()
{
  std::ifstream Readme(SourceRoot() + "/examples/README.md");
  std::vector<std::string> Commands;
  bool InTable = false;
  for (std::string Line; std::getline(Readme, Line);)
  {
    if (Line.rfind("| command | what it prints | files it writes |", 0) == 0)
      InTable = true;
    else if (!InTable || Line.rfind("|---", 0) == 0)
      continue;
    else if (Line.rfind("| ", 0) != 0)
      break;
    else
    {
      const size_t Start = Line.find('`');
      const size_t End = Start == std::string::npos ? Start : Line.find('`', Start + 1);
      Commands.push_back(End == std::string::npos
                             ? Line
                             : ReplaceAll(Line.substr(Start + 1, End - Start - 1), "\\|", "|"));
    }
  }
  return Commands;
}

/// One row of the table and the effect it states.
struct TExampleRow
{
  /// The test's name for the row.
  const char* Name;
  /// A part of the row's command that no other row's command holds.
  const char* Key;
  /// Lines printed, in this order ("/tmp/" as in the row: it is the row's temporary folder).
  std::vector<std::string> Lines;
  /// Files (below the row's temporary folder) the run must leave, each with a text it must hold.
  std::vector<std::pair<std::string, std::string>> Written;
  /// Lines that must not be printed.
  std::vector<std::string> Absent = {};
  /// What the user types (the rows without a script or --auto).
  const char* Input = "";
  /// The row writes no file of its own (the settings file aside).
  bool WritesNothing = false;
  /// The exit status the row states: 1 for a command that did not do its work.
  int ExitCode = 0;
};

const TExampleRow cExampleRows[] = {
    {"AboutBoxAuto",
     "vedidi-host --auto AboutDoRovezav",
     {"[command] AboutDoRovezav", "[box Confirm]", "Extension Details :", "Name: Ze2014RuzevuvAr14",
      "Dll: libvantori.so", "Version 1.0.0", "Copyright (c) Tessarynth",
      "Vedidi Designer: 14.3.12.0", "Do you want to copy this to the Windows Clipboard?", "-> Yes",
      "[command] AboutDoRovezav done"},
     {},
     {},
     "",
     true},
    {"AboutBoxScript",
     "--script examples/answer-no.txt AboutDoRovezav",
     {"[box Confirm]", "Extension Details :", "-> No", "[command] AboutDoRovezav done"},
     {},
     {"-> Yes"},
     "",
     true},
    {"AboutBoxTyped",
     "vedidi-host AboutDoRovezav",
     {"[box Confirm]", "answer (default Yes)?", "this box has no Retry button",
      "answer (default Yes)?", "not an answer: maybe", "-> No", "[command] AboutDoRovezav done"},
     {},
     {"-> Yes"},
     "Retry\nmaybe\nn\n",
     true},
    {"StatusTexts",
     "--auto ShowMaxHeightViolations",
     {"[status 1] SolidWorks Vantori", "[status 2] Launching/Connecting to SolidWorks",
      "[status 3] Setting Max Height Violation Configurations",
      "[command] ShowMaxHeightViolations done"},
     {},
     {},
     "",
     true},
    {"Help",
     "--auto Help",
     {"[box Information]", "HTML file does not exist :", "/tools/Help\\", "ZeZuzizev.iza",
      "Copy to Clipboard?", "-> Yes", "[command] Help done"},
     {},
     {},
     "",
     true},
    {"MainJob",
     "--registry /tmp/try.json --auto examples/rectangular-board.json CreateSolidWorksAssembly",
     {"[cad] saved C:\\Designs\\", "  C: is /tmp/c\n",
      "[cad] saved C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt",
      "[cad] saved C:\\Designs\\RectangularOutLine.sldasm",
      "[cad] saved C:\\Designs\\Rectangular.sldasm", "Parts sorted by Designator",
      "Using Fast Part Placement", "Total Elapsed Time", "[command] CreateSolidWorksAssembly done"},
     {{"c/Designs/RectangularAutoParts/SOIC8.sldprt", "SwPcbPartExtrudeAttribute"},
      {"c/Designs/RectangularAutoParts/0805.sldprt", "SwPcbPartExtrudeAttribute"},
      {"c/Designs/RectangularAutoParts/RADIAL-5MM.sldprt", "SwPcbPartExtrudeAttribute"},
      {"c/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt", "\"BoardOutline\""},
      {"c/Designs/RectangularOutLine.sldasm", "RectangularOutLineTop Layer_CoreSubPart.sldprt"},
      {"c/Designs/Rectangular.sldasm", "\"U1-1\""}},
     {"[board] saved"}},
    {"BoardPart",
     "--auto examples/rectangular-board.json CreateBoardOutlinePart",
     {"[cad] saved C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt", "  C: is /tmp/c\n",
      "Source PCB Parameter added", "[cad] saved C:\\Designs\\RectangularOutLine.sldasm",
      "Total Elapsed Time", "[command] CreateBoardOutlinePart done"},
     {{"c/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt", "\"Holes\""},
      {"c/Designs/RectangularOutLine.sldasm", "RectangularOutLineTop Layer_CoreSubPart.sldprt"}},
     {"[cad] saved C:\\Designs\\Rectangular.sldasm", "[board] saved"}},
    {"RigidFlex",
     "examples/rigid-flex-board.json CreateSolidWorksAssembly",
     {"[cad] saved C:\\Designs\\Rigid1_BoardOutline.sldasm",
      "[cad] saved C:\\Designs\\Rigid1_Assembly.sldasm",
      "[cad] saved C:\\Designs\\RigidFlex.sldasm", "[command] CreateSolidWorksAssembly done"},
     {{"c/Designs/RigidFlex.sldasm", "Rigid1_SubAssembly-1"},
      {"c/Designs/Rigid1_Assembly.sldasm", "\"U1-1\""},
      {"c/Designs/Rigid2_Assembly.sldasm", "\"J1-1\""},
      {"c/Designs/Flex1_Assembly.sldasm", "\"R1-1\""}}},
    {"VirtualBom",
     "CreateVirtualSwBom",
     {"[status 1] Saving Assembly", "[cad] saved C:\\Designs\\Rectangular.sldasm",
      "Total Elapsed Time", "[command] CreateVirtualSwBom done"},
     {{"bom/Designs/Rectangular.sldasm", "PCB Assembly"},
      {"bom/Designs/RectangularOutLine.sldprt", "\"features\""},
      {"bom/Designs/RectangularAutoParts/SOIC8.sldprt", "\"features\""}}},
    {"ExportStep",
     "--export-cad \"C:\\Designs\\Rectangular.sldasm=/tmp/rectangular.step\"",
     {"[cad] saved C:\\Designs\\Rectangular.sldasm", "[command] CreateSolidWorksAssembly done",
      "[cad] exported /tmp/rectangular.step: solids 4, volume "},
     {{"rectangular.step", "ISO-10303-21;"}}},
    {"StepModels",
     "examples/settings/step-models.json",
     {"Part created from Step Model : C:\\Designs\\StepModelsAutoParts\\CAP-D5.sldprt",
      "Co-ord System added to : ", "[cad] saved C:\\Designs\\StepModels.sldasm", "[cad] exported "},
     {{"c/Designs/StepModelsAutoParts/CAP-D5.sldprt", "\"BaseBody\""},
      {"c/Designs/StepModelsAutoParts/CAP-D5-RAISED.sldprt", "\"CoRef\""},
      {"step-models.step", "ISO-10303-21;"}}},
    {"LibraryStepFile",
     "SetLibComponentStepFile",
     {"[box Information]", "Name : Contour Data", "Min Length", "MaxGap", "Average Length",
      "Copy to Clipboard?", "-> Yes", "C:\\Models\\cap-d5.step | Embedded | Generic",
      "Body Name : ", "[command] SetLibComponentStepFile done"},
     {},
     {},
     "",
     true},
    {"Variants",
     "examples/settings/variant.json",
     {"[command] CreateSolidWorksAssembly done", "[command] SetSwAssemblyConfigurations done",
      "[cad] saved C:\\Designs\\Variant.sldasm", "Configuration added for : NoR1",
      "[command] CreateVariantConfigurations done", "[command] AddBomConfigurations done"},
     {{"c/Designs/Variant.sldasm", "\"NoR1\""}, {"c/Designs/Variant.sldasm", "\"PcbOnly\""}}},
    {"ImportFromModel",
     "ImportFromSolidWorks",
     {"[cad] opened C:\\Designs\\Rectangular.sldasm",
      "Orientation read from Board Outline : Default", "Updating Board Outline",
      "Board Outline Updated", "No placement differences between Assembly and PCB",
      "[command] ImportFromSolidWorks done", "[board] saved /tmp/rect.json"},
     {{"rect.json", "\"x\":5500"}}},
    {"Vault",
     "examples/settings/vault.json",
     {"vault of server SRV made in /tmp/vault\n", "SOIC8.sldprt checked in as revision 1",
      "PDMWorks login OK", "Part copied to Working Folder C:\\Vault\\SOIC8.sldprt",
      "[cad] saved C:\\Designs\\Rectangular.sldasm"},
     {{"c/Vault/SOIC8.sldprt", "\"features\""},
      {"c/Designs/Rectangular.sldasm", "C:\\\\Vault\\\\SOIC8.sldprt"}}},
    {"OutlineTracks",
     "examples/settings/outline-tracks.json",
     {"[command] CreateBoardOutlinePart done", "[command] SendOutlineToAssy",
      "Added Boss for TopTracks", "Time adding outline", "[command] SendOutlineToAssy done",
      "[cad] saved C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt"},
     {{"c/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt", "\"TopTracks\""}}},
    {"UpdateBoardPart",
     "UpdateOutlinePart",
     {"[command] CreateBoardOutlinePart done", "[command] UpdateOutlinePart",
      "[form] Update PCB Part", "-> Tick Board Outline", "-> Click OK",
      "[cad] saved C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt",
      "Saved outline part after update RectangularOutLineTop Layer_CoreSubPart.sldprt",
      "Total Elapsed Time for Update", "[command] UpdateOutlinePart done"},
     {{"try.json", "GetObjectInfoBoard Outline"},
      // The outline's right edge at 4500 mil from the origin.
      {"c/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt", "0.1143,"}},
     {"[dialog]"}},
    {"JumpToPcb",
     "JumpToPcb",
     {"[document] opened C:\\Designs\\Rectangular.PcbDoc (PCB)", "SolidWorks Vantori",
      "Launching/Connecting to SolidWorks", "[box Information]",
      "The is not an Outlining temp. PCB", "-> OK",
      "[command] JumpToPcb failed (an error stopped the command, 0x8000FFFF): The is not an "
      "Outlining temp. PCB"},
     {},
     {},
     "",
     true,
     1},
    {"MarkHoles",
     "SetSelectedPadsAsMountingHoles",
     {"[document] opened C:\\Designs\\Holes To Mark.PcbDoc (PCB)", "[status 3] 2 pads updated",
      "[board] saved /tmp/holes.json"},
     {{"holes.json", "\"MH3\""}, {"holes.json", "\"MH4\""}},
     {"H-A", "H-B"}},
    {"CheckOutline",
     "examples/outline-to-check.json CheckOutline",
     {"Checking Layer : Mechanical 1", "[messages] Error", "[messages] Error",
      "[command] CheckOutline done"},
     {},
     {"[board] saved"},
     "",
     true},
    {"CheckComponentOutlines",
     "examples/outline-to-check.json CheckCompOutline",
     {"Component Outline with Gap :U2", "[command] CheckCompOutline done"},
     {},
     {"Gap :U1", "Gap :C1", "LOGO1", "[board] saved"},
     "",
     true},
    {"CheckLibraryOutline",
     "CheckCompOutlineFromPcbLib",
     {"No Gap Errors", "[command] CheckCompOutlineFromPcbLib done"},
     {},
     {"[messages] Error"},
     "",
     true},
    {"HeightEditor",
     "ReviewHeightsInPCB",
     {"[form] Height Editor", "[dialog] Export Component Heights -> C:\\Designs\\Rectangular.hgt",
      "[progress] Updating Component Heights", "[command] ReviewHeightsInPCB done",
      "[board] saved /tmp/heights.json"},
     {{"c/Designs/Rectangular.hgt",
       "Units=mils\r\n0805=25.000\r\nRADIAL-5MM=450.000\r\nSOIC8=69.000\r\n"},
      {"heights.json", "\"R1\""}}},
    {"XrefEditor",
     "EditXrefFile",
     {"[dialog] Browsing Part for SOIC8 -> C:\\Parts\\SOIC8.sldprt",
      "[dialog] Cross Reference Filename -> C:\\Designs\\parts.xrf", "[command] EditXrefFile done"},
     {{"c/Designs/parts.xrf", "SOIC8=C:\\Parts\\SOIC8.sldprt|\r\n"},
      {"c/Designs/parts.xrf", "0805=|\r\n"},
      {"c/Designs/parts.xrf", "RADIAL-5MM=|\r\n"}}},
    {"Preferences",
     "DoRovezavPrefs",
     {"[form] Preferences", "-> Tick Large Design Mode", "-> Set Shapes Per Feature = 250",
      "clBlack", "clLime", "clAqua", "[command] DoRovezavPrefs done"},
     {{"try.json", "\"ShapesPerFeature\""}, {"try.json", "U=clBlack,R=clLime,C=clAqua"}}},
    {"LibraryPanel",
     "--panel PcbLibDoRovezav2014",
     {"[panel] Sw 2014 Vantori", "Cylinder | Can", "No Gap Errors", "-> No", "Version 1.0.0",
      "Date: "},
     {{"try.json", "\"ShapesPerFeature\""}}},
};

/// A row is named by its name in test reports.
void PrintTo(const TExampleRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

/// Every file below aFolder, as paths relative to it.
std::vector<std::string> FilesBelow(const std::string& aFolder)
{
  std::vector<std::string> Files;
  if (!std::filesystem::exists(aFolder))
    return Files;
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(aFolder))
    if (Entry.is_regular_file())
      Files.push_back(std::filesystem::relative(Entry.path(), aFolder).string());
  return Files;
}

/// The one command line of the table holding aRow's key (a failure when there is not one).
std::string RowCommand(const TExampleRow& aRow)
{
  std::vector<std::string> Commands;
  for (const std::string& Command : ReadmeRowCommands())
    if (Command.find(aRow.Key) != std::string::npos)
      Commands.push_back(Command);
  EXPECT_EQ(Commands.size(), 1u) << "rows holding " << aRow.Key;
  return Commands.empty() ? std::string() : Commands.front();
}

class ExampleRowsTest : public TExampleCopiesTest, public ::testing::WithParamInterface<TExampleRow>
{
protected:
  /// A fresh tree root holding the examples, a folder for the rows' /tmp, and the default drive
  /// folders and settings file of a user of its own.
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    Root = Folder + "/root", Tmp = Folder + "/tmp", Home = Folder + "/home";
    for (const std::string& Made : {Root, Tmp, Home})
      std::filesystem::create_directories(Made);
    std::filesystem::copy(SourceRoot() + "/examples", Root + "/examples",
                          std::filesystem::copy_options::recursive);
  }

  /// Runs aRow's command as written (its /tmp being the test's) and checks what the row states.
  void RunRow(const TExampleRow& aRow)
  {
    const std::string Written = RowCommand(aRow);
    SCOPED_TRACE(Written);
    std::string Command = ReplaceAll(Written, "/tmp/", Tmp + "/");
    Command = ReplaceAll(Command, "build/tools/vedidi-host",
                         std::string("'") + VEDIDI_HOST_PROGRAM + "'");
    Command = ReplaceAll(Command, "build/tools/vantori-vault",
                         std::string("'") + VANTORI_VAULT_PROGRAM + "'");
    const std::string Input = Write("input.txt", aRow.Input);
    int ExitCode = -1;
    const std::string Output = RunCommandLine(
        "cd '" + Root + "' && export XDG_DATA_HOME='" + Home + "/data' VANTORI_REGISTRY='" + Home +
            "/registry.json' && { " + Command + "; } 2>&1 < '" + Input + "'",
        ExitCode);
    EXPECT_EQ(ExitCode, aRow.ExitCode) << Output;
    std::vector<std::string> Lines;
    for (const std::string& Line : aRow.Lines)
      Lines.push_back(ReplaceAll(Line, "/tmp/", Tmp + "/"));
    EXPECT_TRUE(InOrder(Output, Lines));
    for (const std::string& Line : aRow.Absent)
      EXPECT_EQ(Output.find(Line), std::string::npos) << Line << "\n" << Output;
    if (aRow.ExitCode == 0)
      EXPECT_EQ(Output.find("failed"), std::string::npos) << Output;
    EXPECT_EQ(Output.find("not used"), std::string::npos) << Output;
    for (const auto& [File, Text] : aRow.Written)
      EXPECT_NE(Read(Tmp + "/" + File).find(Text), std::string::npos)
          << File << " lacks " << Text << "\n"
          << Output;
  }

  /// The shipped examples are used through copies and stay as they are.
  void ExpectExamplesUnchanged()
  {
    for (const std::string& File : FilesBelow(Root + "/examples"))
      EXPECT_TRUE(Read(Root + "/examples/" + File) == Read(SourceRoot() + "/examples/" + File))
          << File << " changed";
  }

  std::string Root, Tmp, Home;
};

TEST_P(ExampleRowsTest, RunsAsWrittenAndDoesWhatTheRowSays)
{
  const TExampleRow& Row = GetParam();
  RunRow(Row);
  if (Row.WritesNothing)
  {
    // Nothing in the row's folder but the settings file, nothing on the user's drives.
    for (const std::string& File : FilesBelow(Tmp))
      EXPECT_EQ(File, "try.json");
    EXPECT_TRUE(FilesBelow(Home + "/data").empty());
  }
  ExpectExamplesUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Readme, ExampleRowsTest, ::testing::ValuesIn(cExampleRows),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

/// The rows one after the other in table order on one drive, settings file and temporary folder,
/// as a reader trying the page would run them: each still does what it says.
class ExampleRowsInOrderTest : public ExampleRowsTest
{
};

TEST_F(ExampleRowsInOrderTest, EachRowDoesWhatItSaysAfterTheRowsAboveIt)
{
  for (const TExampleRow& Row : cExampleRows)
  {
    SCOPED_TRACE(Row.Name);
    RunRow(Row);
  }
  ExpectExamplesUnchanged();
}

/// Every row of the table has its entry above, so that none goes stale unnoticed.
TEST(ExampleRowsTable, EachRowOfTheReadmeHasOneEntry)
{
  const std::vector<std::string> Commands = ReadmeRowCommands();
  EXPECT_EQ(Commands.size(), std::size(cExampleRows));
  // In the table's order, which the in-order run follows.
  for (size_t I = 0; I < Commands.size() && I < std::size(cExampleRows); ++I)
    EXPECT_NE(Commands[I].find(cExampleRows[I].Key), std::string::npos) << Commands[I];
  for (const std::string& Command : Commands)
  {
    int Entries = 0;
    for (const TExampleRow& Row : cExampleRows)
      Entries += Command.find(Row.Key) != std::string::npos ? 1 : 0;
    EXPECT_EQ(Entries, 1) << Command;
  }
}

/// Every settings file and script shipped is used by a row, so none goes untried.
TEST(ExampleRowsTable, EachShippedSettingsFileAndScriptIsUsedByARow)
{
  const std::vector<std::string> Commands = ReadmeRowCommands();
  std::vector<std::string> Shipped;
  for (const auto& Entry : std::filesystem::directory_iterator(SourceRoot() + "/examples/settings"))
    Shipped.push_back("examples/settings/" + Entry.path().filename().string());
  for (const auto& Entry : std::filesystem::directory_iterator(SourceRoot() + "/examples"))
    if (Entry.path().extension() == ".txt")
      Shipped.push_back("examples/" + Entry.path().filename().string());
  for (const std::string& File : Shipped)
  {
    bool Used = false;
    for (const std::string& Command : Commands)
      Used = Used || Command.find(File) != std::string::npos;
    EXPECT_TRUE(Used) << File;
  }
}

} // namespace
