// Awkward input end to end through the host program, on copies of the examples: library commands
// with nothing to work on, bodies without height, an embedded STEP model that cannot be read,
// thousands of tracks the clipping cannot widen, a board without outline, a cut-out across the
// board's edge, and the virtual BOM over a built assembly. Each run says what it did not do, in
// one row, and writes nothing half made.
#include "platform/win/Files.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/tools/StepVolumes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using json = nlohmann::json;

// Each test edits a copy of an example's JSON in memory, writes it to the test's own folder and
// runs the host program on it as a child process. The folder also holds the settings file and
// stands in for drive C: and APPDATA, so what a run saves is read back from there. Run leaves the
// exit status in ExitCode and returns the printed text; the tests check both, and most also look
// at the files on the drive. Settings have to be written before the run that is to see them.
class AwkwardInputCommandsTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    // The base class goes first, as the lines below already use Folder.
    TExampleCopiesTest::SetUp();
    ForceDirectories(Folder + "/appdata");
    // An empty set of values still makes the file that each Run names with --registry; a test that
    // needs a setting writes the file again.
    WriteSettings({});
  }

  /// An example board or library as JSON.
  static json ExampleJson(const std::string& aName)
  {
    // The source tree is found from this file's own compiled-in path. The last "/tests/tools/" is
    // taken, so a checkout below a folder of the same name still resolves.
    const std::string Here = __FILE__;
    return json::parse(Read(Here.substr(0, Here.rfind("/tests/tools/")) + "/examples/" + aName));
  }
  /// aDoc written into the test's folder as aName; its path.
  std::string WriteJson(const std::string& aName, const json& aDoc)
  {
    // Indented by one space, so a board left in the folder can be read by eye.
    return Write(aName, aDoc.dump(1));
  }
  /// The settings: the given integer values.
  void WriteSettings(const std::vector<std::pair<std::string, int>>& aValues)
  {
    // Made as an array at the start: with no values given it is written as [], where a plain json
    // would be written as null.
    json Values = json::array();
    for (const auto& [Name, Value] : aValues)
      Values.push_back({{"name", Name}, {"type", "REG_DWORD"}, {"data", Value}});
    // The file is replaced whole, so values from an earlier call are gone. The stream is a
    // temporary that closes at the end of the statement, so the file is complete before a Run
    // starts.
    std::ofstream(Folder + "/registry.json") << json{
        {"format", "vantori-registry"},
        {"version", 1},
        {"keys",
         {{{"key", "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks"},
           {"values", Values}}}}}.dump();
  }
  /// The host program on aDocument with aCommand, boxes answered with their defaults unless
  /// aScript answers them.
  std::string Run(const std::string& aDocument, const std::string& aCommand,
                  const std::string& aOptions = "--auto")
  {
    // aOptions takes the place of --auto, it is not added to it: a caller that passes options must
    // repeat --auto or give a script. The run starts in Folder, so relative output names land
    // there. Error output is merged into the returned text, and the empty input keeps a question
    // from waiting for the keyboard.
    return RunCommandLine(
        "cd '" + Folder + "' && APPDATA='" + Folder + "/appdata' VANTORI_DRIVE_C='" + Folder +
            "/c' '" + VEDIDI_HOST_PROGRAM + "' " + aOptions + " --registry '" + Folder +
            "/registry.json' '" + aDocument + "' " + aCommand + " 2>&1 < /dev/null",
        ExitCode);
  }
  /// A file on drive C: ("C:\Designs\x" is "Designs/x").
  std::string DriveFile(const std::string& aPath) const { return Folder + "/c/" + aPath; }
  /// The rows of the Messages panel that hold aText.
  static int Count(const std::string& aOutput, const std::string& aText)
  {
    // Counts occurrences, which equals rows as long as aText stands once in a row.
    int N = 0;
    for (size_t At = aOutput.find(aText); At != std::string::npos; At = aOutput.find(aText, At + 1))
      ++N;
    return N;
  }
  /// The names of the files below a folder, walked whole.
  static std::vector<std::string> FilesBelow(const std::string& aFolder)
  {
    std::vector<std::string> Names;
    std::string Listing;
    int Status = -1;
    // For a folder that does not exist the cd fails quietly and find is not run, so the list is
    // empty, the same as for a folder without files. Status is not looked at. Names begin with
    // "./".
    Listing = RunCommandLine("cd '" + aFolder + "' 2>/dev/null && find . -type f", Status);
    std::istringstream Lines(Listing);
    for (std::string Line; std::getline(Lines, Line);)
      if (!Line.empty())
        Names.push_back(Line);
    return Names;
  }

  // The status of the latest Run only; check it before running again.
  int ExitCode = -1;
};

TEST_F(AwkwardInputCommandsTest, BodiesToPartMakesTheCanAndRefusesABodyWithoutHeight)
{
  const std::string Library = WriteJson("library.json", ExampleJson("small-library.json"));
  ForceDirectories(DriveFile("Designs"));
  const std::string Made = Run(Library, "BodiesToPart");
  EXPECT_EQ(ExitCode, 0) << Made;
  EXPECT_NE(Made.find("Saved part : C:\\Designs\\RADIAL-5MM.sldprt"), std::string::npos) << Made;
  EXPECT_EQ(Made.find("Error |"), std::string::npos) << Made;
  const json Part = json::parse(Read(DriveFile("Designs/RADIAL-5MM.sldprt")));
  std::vector<std::string> Names;
  // A feature without a name gives an empty string here instead of an exception.
  for (const auto& F : Part["features"])
    Names.push_back(F.value("name", ""));
  EXPECT_NE(std::find(Names.begin(), Names.end(), "Can"), Names.end()) << Part.dump(1);

  // The can without its overall height: it stands 10 below its standoff, so nothing is made.
  DeleteTree(Folder + "/c");
  ForceDirectories(DriveFile("Designs"));
  json Flat = ExampleJson("small-library.json");
  // Erasing a key an object does not have does nothing, so the loop need not pick out the bodies.
  for (auto& Footprint : Flat["footprints"])
    for (auto& Object : Footprint["objects"])
      Object.erase("overallHeight");
  const std::string Copy = WriteJson("flat.json", Flat);
  const std::string Refused = Run(Copy, "BodiesToPart");
  // No part made: the command did not do its work.
  EXPECT_EQ(ExitCode, 1) << Refused;
  EXPECT_TRUE(InOrder(Refused, {"Error | Body height not above zero, body not made : Can",
                                "Error | No body made a feature, part not saved : RADIAL-5MM"}))
      << Refused;
  EXPECT_EQ(Refused.find("Saved part"), std::string::npos) << Refused;
  EXPECT_FALSE(FileExists(DriveFile("Designs/RADIAL-5MM.sldprt")));
}

TEST_F(AwkwardInputCommandsTest, LibraryCommandsSayWhyTheyDoNothing)
{
  // The drive is still empty in this test, so there is no part file for the footprint to be found.
  const std::string Library = WriteJson("library.json", ExampleJson("small-library.json"));
  const std::string NoPart = Run(Library, "SetSwPartFromPcbLib");
  // No part to open: the command did not do its work.
  EXPECT_EQ(ExitCode, 1) << NoPart;
  EXPECT_EQ(Count(NoPart, "Error | "), 1) << NoPart;
  EXPECT_NE(NoPart.find("Error | No part found for footprint : RADIAL-5MM"), std::string::npos)
      << NoPart;

  const std::string Board = WriteJson("board.json", ExampleJson("rectangular-board.json"));
  // A board in place of a library gives one error row but exit status 0, unlike the missing part
  // above, which gives 1.
  for (const char* Command : {"SetSwPartFromPcbLib", "BodiesToPart", "BodiesFromPart",
                              "SetLibComponentStepFile", "CheckCompOutlineFromPcbLib"})
  {
    const std::string Output = Run(Board, Command);
    EXPECT_EQ(ExitCode, 0) << Command << "\n" << Output;
    EXPECT_EQ(Count(Output, "Error | "), 1) << Command << "\n" << Output;
    EXPECT_NE(Output.find("Error | A PCB Library must be open"), std::string::npos)
        << Command << "\n"
        << Output;
    EXPECT_EQ(Output.find("[cad] saved"), std::string::npos) << Command << "\n" << Output;
  }
}

TEST_F(AwkwardInputCommandsTest, AnUnreadableStepModelFallsBackToThePartOfItsBodies)
{
  WriteSettings({{"CreatePartsFromEmbeddedStepModels", 1}});
  json Board = ExampleJson("step-model-board.json");
  // Shows that the edit met its target; without it a renamed C6 in the example would let the test
  // run on an intact model.
  bool Spoilt = false;
  for (auto& Object : Board["objects"])
    if (Object.value("kind", "") == "component" && Object["designator"]["text"] == "C6")
      for (auto& Child : Object["children"])
        if (Child.value("kind", "") == "body")
        {
          Child["model"]["stepText"] = "This is no STEP text.\n";
          Spoilt = true;
        }
  ASSERT_TRUE(Spoilt);
  const std::string File = WriteJson("board.json", Board);
  const std::string Output =
      Run(File, "CreateSolidWorksAssembly",
          "--auto --export-cad 'C:\\Designs\\StepModelsAutoParts\\CAP-D5-RAISED.sldprt=c6.step'");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_NE(Output.find("Error | Step model not used for : C6"), std::string::npos) << Output;
  EXPECT_EQ(Output.find("Failed to place C6"), std::string::npos) << Output;

  const json Assembly = json::parse(Read(DriveFile("Designs/StepModels.sldasm")));
  // Stays empty when the assembly has no C6-1, so the comparison below fails in that case too.
  std::string PartFile;
  for (const auto& F : Assembly["features"])
    if (F.value("name", "") == "C6-1")
      PartFile = F["component"].value("file", "");
  EXPECT_EQ(PartFile, "C:\\Designs\\StepModelsAutoParts\\CAP-D5-RAISED.sldprt") << Output;
  // The part C6 places holds a solid: exported, it has a volume.
  const std::vector<double> Volumes = StepSolidVolumes(Folder + "/c6.step");
  // Stops the test here unless there is exactly one solid, as the next line reads the first
  // element.
  ASSERT_EQ(Volumes.size(), 1u) << Output;
  EXPECT_GT(Volumes[0], 0) << Output;
}

TEST_F(AwkwardInputCommandsTest, ThousandsOfFlatOverlayTracksGiveOneRowAndNoBox)
{
  WriteSettings({{"DoOverlays", 1}});
  json Board = ExampleJson("rectangular-board.json");
  bool Added = false;
  for (auto& Object : Board["objects"])
    if (Object.value("kind", "") == "component" && Object["designator"]["text"] == "U1")
    {
      // A grid of 50 columns and 30 rows, each track 2 long with a gap of 2 to the next, so no two
      // coincide. Track 1499 is in column 49, row 29: from (2696, 2616) to (2698, 2616).
      for (int I = 0; I < 1500; ++I)
        Object["children"].push_back({{"kind", "track"},
                                      {"layer", "TopOverlay"},
                                      {"x1", 2500 + (I % 50) * 4},
                                      {"y1", 2500 + (I / 50) * 4},
                                      {"x2", 2502 + (I % 50) * 4},
                                      {"y2", 2500 + (I / 50) * 4},
                                      {"width", 0}});
      Added = true;
    }
  ASSERT_TRUE(Added);
  const std::string File = WriteJson("board.json", Board);
  const std::string Output = Run(File, "CreateBoardOutlinePart");
  // The output is cut to 20000 characters in the failure messages, since a row per track would
  // flood the report.
  EXPECT_EQ(ExitCode, 0) << Output.substr(0, 20000);
  EXPECT_EQ(Output.find("[box"), std::string::npos) << Output.substr(0, 20000);
  // One row in total, which carries the number of tracks, and not one row for each.
  EXPECT_EQ(Count(Output, "Un-supported element in Polygon Clipper input data : "), 1)
      << Output.substr(0, 20000);
  EXPECT_NE(Output.find("Warning | Un-supported element in Polygon Clipper input data : 1500 | "
                        "Zero width line cannot be expanded"),
            std::string::npos)
      << Output.substr(0, 20000);
  EXPECT_EQ(Output.find("No elements in Polygon Clipper input data"), std::string::npos)
      << Output.substr(0, 20000);
}

TEST_F(AwkwardInputCommandsTest, AFlatOverlayArcIsNamedWithItsReason)
{
  WriteSettings({{"DoOverlays", 1}});
  json Board = ExampleJson("rectangular-board.json");
  // Half circles of radius 30 with centres 100 apart, so neighbours do not touch. They belong to
  // the board itself, where the tracks of the test above belong to a component.
  for (int I = 0; I < 10; ++I)
    Board["objects"].push_back({{"kind", "arc"},
                                {"layer", "TopOverlay"},
                                {"cx", 2000 + I * 100},
                                {"cy", 3500},
                                {"radius", 30},
                                {"width", 0},
                                {"startAngle", 0},
                                {"endAngle", 180}});
  const std::string File = WriteJson("board.json", Board);
  const std::string Output = Run(File, "CreateBoardOutlinePart");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_NE(Output.find("Warning | Un-supported element in Polygon Clipper input data : 10 | "
                        "Zero width arc cannot be expanded"),
            std::string::npos)
      << Output;
}

TEST_F(AwkwardInputCommandsTest, ABoardWithoutOutlineIsRefusedBeforeAnythingIsWritten)
{
  json Board = ExampleJson("rectangular-board.json");
  // The outline object stays, only its list of segments is emptied.
  Board["outline"]["segments"] = json::array();
  const std::string File = WriteJson("board.json", Board);
  for (const char* Command : {"CreateSolidWorksAssembly", "CreateBoardOutlinePart"})
  {
    // Cleared for each command, so files of the first cannot be counted against the second.
    DeleteTree(Folder + "/c");
    const std::string Output = Run(File, Command);
    EXPECT_EQ(ExitCode, 1) << Command << "\n" << Output;
    EXPECT_TRUE(InOrder(Output, {std::string("[command] ") + Command + " failed",
                                 "Failed to get closed board shape"}))
        << Command << "\n"
        << Output;
    EXPECT_EQ(Output.find("[cad] saved"), std::string::npos) << Command << "\n" << Output;
    EXPECT_EQ(FilesBelow(Folder + "/c"), std::vector<std::string>{}) << Command << "\n" << Output;
  }
}

TEST_F(AwkwardInputCommandsTest, ACutOutAcrossTheBoardEdgeIsNotCut)
{
  WriteSettings({{"DoCutOuts", 1}});
  const double Mil = 0.0254;
  // The board less its four holes and its own cut-out (400 x 300 mil), 62 mil thick (mm3).
  const double Expected =
      (4000.0 * 3000 - 4 * M_PI * 62.5 * 62.5 - 400 * 300) * 62 * Mil * Mil * Mil;
  struct TCase
  {
    const char* Name;
    std::vector<std::vector<double>> Points;
  };
  // The first case adds no region and proves the expected volume by itself; the other two must
  // then give the same volume. The last region is as large as the board, 4000 x 3000 mil.
  const TCase Cases[] = {
      {"none", {}},
      {"a rectangle across the right edge",
       {{4800, 2000}, {5400, 2000}, {5400, 2600}, {4800, 2600}}},
      {"a copy of the outline shifted", {{1500, 1500}, {5500, 1500}, {5500, 4500}, {1500, 4500}}},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    DeleteTree(Folder + "/c");
    json Board = ExampleJson("rectangular-board.json");
    if (!C.Points.empty())
      Board["objects"].push_back({{"kind", "region"},
                                  {"layer", "MultiLayer"},
                                  {"regionKind", "boardCutout"},
                                  {"name", "CutOut_2"},
                                  {"points", C.Points}});
    const std::string File = WriteJson("board.json", Board);
    const std::string Output =
        Run(File, "CreateSolidWorksAssembly",
            "--auto --export-cad 'C:\\Designs\\Rectangular.sldasm=out.step'");
    ASSERT_EQ(ExitCode, 0) << Output;
    // Exactly one row for the added region, and none when there is no such region.
    EXPECT_EQ(Count(Output, "Cut-Out not inside the Board Outline, not cut : CutOut_2"),
              C.Points.empty() ? 0 : 1)
        << Output;
    // The example's own cut-out must still be cut, as the expected volume assumes.
    EXPECT_EQ(Output.find("not inside the Board Outline, not cut : CutOut_1"), std::string::npos)
        << Output;
    const std::vector<double> Volumes = StepSolidVolumes(Folder + "/out.step");
    ASSERT_FALSE(Volumes.empty()) << Output;
    // The export holds the solids of the whole assembly; the board is taken to be the largest of
    // them.
    EXPECT_NEAR(*std::max_element(Volumes.begin(), Volumes.end()), Expected, Expected * 1e-6)
        << Output;
  }
}

TEST_F(AwkwardInputCommandsTest, TheVirtualBomAsksBeforeReplacingABuiltAssembly)
{
  const std::string File = WriteJson("board.json", ExampleJson("rectangular-board.json"));
  const std::string Built = Run(File, "CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string Assembly = DriveFile("Designs/Rectangular.sldasm");
  // The file's full text, kept to tell below whether a run has rewritten it.
  const std::string Before = Read(Assembly);
  ASSERT_FALSE(Before.empty());

  // Run with --auto, so the box gets its default answer, No. Keeping the assembly counts as
  // success: the exit status is 0 and the file is the same to the byte.
  const std::string Kept = Run(File, "CreateVirtualSwBom");
  EXPECT_EQ(ExitCode, 0) << Kept;
  EXPECT_TRUE(InOrder(Kept, {"[box",
                             "  The assembly C:\\Designs\\Rectangular.sldasm exists. "
                             "Replace it with a virtual BOM assembly?",
                             "  -> No",
                             "Virtual BOM assembly not made, the assembly is kept : "
                             "C:\\Designs\\Rectangular.sldasm"}))
      << Kept;
  EXPECT_EQ(Kept.find("[cad] saved"), std::string::npos) << Kept;
  EXPECT_EQ(Read(Assembly), Before);

  // The script answers the same box with Yes. It is passed in place of --auto, and the temporary
  // stream has closed the file before the host program reads it.
  std::ofstream(Folder + "/yes.txt") << "Yes\n";
  const std::string Replaced = Run(File, "CreateVirtualSwBom", "--script '" + Folder + "/yes.txt'");
  EXPECT_EQ(ExitCode, 0) << Replaced;
  EXPECT_NE(Replaced.find("[cad] saved C:\\Designs\\Rectangular.sldasm"), std::string::npos)
      << Replaced;
  EXPECT_NE(Read(Assembly), Before);
}

} // namespace
