// The two PCB-only commands end to end: the host program opens board files, launches the command
// of the built library, prints what the user sees and saves the boards that changed.
#include "platform/win/Files.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/SettingsFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{

class PcbCommandsTest : public ::testing::Test
{
protected:
  void SetUp() override { Folder = CreateUniqueTempDir("pcb-commands-test-"); }
  void TearDown() override { DeleteTree(Folder); }

  std::string Write(const std::string& aName, const std::string& aText)
  {
    const std::string path = Folder + "/" + aName;
    std::ofstream(path) << aText;
    return path;
  }
  static std::string Read(const std::string& aPath)
  {
    std::ifstream in(aPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// A registry file whose settings key holds "MountingHolePrefix" = aPrefix (none when null).
  void StorePrefix(const char* aPrefix)
  {
    if (aPrefix)
      StoreTexts({{"MountingHolePrefix", aPrefix}});
    else
      StoreTexts({});
  }
  /// A registry file whose settings key holds these text values.
  void StoreTexts(const std::vector<std::pair<std::string, std::string>>& aValues)
  {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [name, data] : aValues)
      values[name] = data;
    Write("registry.json", SettingsFileText(values));
  }
  /// Runs the host program on the board files with the command, boxes answered with their defaults;
  /// standard output and standard error together.
  std::string Run(const std::vector<std::string>& aBoards, const std::string& aCommand)
  {
    std::string command = std::string("'") + VEDIDI_HOST_PROGRAM + "' --auto --registry '" +
                          Folder + "/registry.json'";
    for (const auto& board : aBoards)
      command += " '" + board + "'";
    command += " " + aCommand + " 2>&1 < /dev/null";
    return RunCommandLine(command, ExitCode);
  }
  /// Pad names of the saved board by their X position (mil).
  static std::map<int, std::string> PadNames(const std::string& aPath)
  {
    std::map<int, std::string> names;
    const auto board = nlohmann::json::parse(Read(aPath));
    const auto visit = [&](const nlohmann::json& aObjects, auto&& aSelf) -> void
    {
      for (const auto& object : aObjects)
      {
        if (object.value("kind", "") == "pad")
          names[object.value("x", 0)] = object.value("name", "");
        if (object.contains("children"))
          aSelf(object["children"], aSelf);
      }
    };
    visit(board["objects"], visit);
    return names;
  }

  std::string Folder;
  int ExitCode = -1;
};

// Free multi-layer pads at X 100 ... 400 (the one at 100 unselected and named MH2), a selected
// top-layer pad at 500 and a selected component's pad at 1000.
constexpr const char* kPadsBoard = R"({"format": "vedidi-board", "version": 1, "units": "mil",
 "fileName": "C:\\Work\\Pads.PcbDoc",
 "objects": [
  {"kind": "pad", "layer": "MultiLayer", "name": "MH2", "x": 100, "y": 100, "holeSize": 30},
  {"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 200, "y": 100, "holeSize": 30, "selected": true},
  {"kind": "pad", "layer": "MultiLayer", "name": "2", "x": 300, "y": 100, "holeSize": 30, "selected": true},
  {"kind": "pad", "layer": "MultiLayer", "name": "3", "x": 400, "y": 100, "holeSize": 30, "selected": true},
  {"kind": "pad", "layer": "Top", "name": "T", "x": 500, "y": 100, "holeSize": 0, "selected": true},
  {"kind": "component", "layer": "Top", "pattern": "DIP", "x": 1000, "y": 1000, "selected": true,
   "designator": {"text": "U1", "x": 1000, "y": 1100},
   "children": [{"kind": "pad", "layer": "MultiLayer", "name": "7", "x": 1000, "y": 1000, "holeSize": 30,
                 "selected": true}]}]})";

TEST_F(PcbCommandsTest, SelectedFreePadsBecomeMountingHolesWithTheDefaultPrefix)
{
  struct TRow
  {
    const char* Name;
    const char* Stored; // null: nothing stored
    const char* Prefix;
  } rows[] = {{"nothing stored", nullptr, "MH"},
              {"empty", "", "MH"},
              {"ERROR in any case", "Error", "MH"},
              {"a prefix of the user's", "HOLE", "HOLE"}};
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    StorePrefix(row.Stored);
    const std::string board = Write("pads.json", kPadsBoard);
    const std::string output = Run({board}, "SetSelectedPadsAsMountingHoles");
    EXPECT_EQ(ExitCode, 0) << output;
    EXPECT_TRUE(
        InOrder(output, {"[status 3] 3 pads updated",
                         "[command] SetSelectedPadsAsMountingHoles done", "[board] saved"}));
    const std::string p = row.Prefix;
    // With MH, number 2 is in use and skipped.
    const std::map<int, std::string> expected =
        p == "MH" ? std::map<int, std::string>{{100, "MH2"}, {200, "MH1"}, {300, "MH3"},
                                               {400, "MH4"}, {500, "T"},   {1000, "7"}}
                  : std::map<int, std::string>{{100, "MH2"},   {200, p + "1"}, {300, p + "2"},
                                               {400, p + "3"}, {500, "T"},     {1000, "7"}};
    EXPECT_EQ(PadNames(board), expected);
  }
}

TEST_F(PcbCommandsTest, WithoutSelectedFreePadsTheUserIsToldAndNothingIsSaved)
{
  StorePrefix(nullptr);
  const std::string text = R"({"format": "vedidi-board", "version": 1, "units": "mil",
    "objects": [{"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 200, "y": 100, "holeSize": 30}]})";
  const std::string board = Write("plain.json", text);
  const std::string output = Run({board}, "SetSelectedPadsAsMountingHoles");
  EXPECT_EQ(ExitCode, 0) << output;
  EXPECT_TRUE(InOrder(output, {"[box Information]", "No Pads Selected",
                               "[command] SetSelectedPadsAsMountingHoles done"}));
  EXPECT_EQ(output.find("[board] saved"), std::string::npos) << output;
  EXPECT_EQ(Read(board), text);
}

// An outlining board whose marker text names its source, the cursor 500 mil right of and 750 mil
// above the source's origin.
constexpr const char* kOutliningBoard = R"({"format": "vedidi-board", "version": 1, "units": "mil",
 "fileName": "C:\\Temp\\Main_Outline_Top.PcbDoc", "cursor": {"x": 1500, "y": 2750},
 "objects": [{"kind": "text", "layer": "Bottom", "text": "C:\\Work\\Main.PcbDoc", "x": 0, "y": 200}]})";
constexpr const char* kSourceBoard = R"({"format": "vedidi-board", "version": 1, "units": "mil",
 "fileName": "c:\\work\\MAIN.PcbDoc", "origin": {"x": 1000, "y": 2000}})";

TEST_F(PcbCommandsTest, JumpToPcbJumpsFromAnOutliningBoardToItsOpenSource)
{
  StorePrefix(nullptr);
  const std::string source = Write("main.json", kSourceBoard);
  const std::string temp = Write("temp.json", kOutliningBoard);
  const std::string output = Run({source, temp}, "JumpToPcb");
  EXPECT_EQ(ExitCode, 0) << output;
  // Measured from the source's origin: the jump runs on the source board, now in front.
  EXPECT_TRUE(InOrder(output, {"[command] JumpToPcb", "[status 1] SolidWorks Vantori",
                               "[status 2] Launching/Connecting to SolidWorks",
                               "[process] PCB:Jump Object=location|Location.X=500|Location.Y=750",
                               "[command] JumpToPcb done"}));
  EXPECT_EQ(output.find("[box"), std::string::npos) << output;
}

TEST_F(PcbCommandsTest, JumpToPcbAsksForASourceThatIsNotOpenAndRefusesAnOrdinaryBoard)
{
  StorePrefix(nullptr);
  const std::string temp = Write("temp.json", kOutliningBoard);
  std::string output = Run({temp}, "JumpToPcb");
  EXPECT_EQ(ExitCode, 0) << output;
  EXPECT_TRUE(InOrder(output, {"[status 2] Launching/Connecting to SolidWorks", "[box Error]",
                               "Open C:\\Work\\Main.PcbDoc", "[command] JumpToPcb done"}));
  EXPECT_EQ(output.find("[process]"), std::string::npos) << output;

  // An ordinary board has no source to jump to: the command did not do its work and fails.
  output = Run({Write("main.json", kSourceBoard)}, "JumpToPcb");
  EXPECT_EQ(ExitCode, 1) << output;
  EXPECT_TRUE(InOrder(output, {"[status 1] SolidWorks Vantori", "[box Information]",
                               "The is not an Outlining temp. PCB",
                               "[command] JumpToPcb failed (an error stopped the command, "
                               "0x8000FFFF): The is not an Outlining temp. PCB"}));
  EXPECT_EQ(output.find("[process]"), std::string::npos) << output;
}

TEST_F(PcbCommandsTest, Load3dModelFieldFromXrefFileFillsTheModelOfCrossReferencedFootprints)
{
  const std::string xref = Folder + "/parts.xrf";
  StoreTexts({{"FootprintXrefFile", xref}});
  const std::string text = R"({"format": "vedidi-board", "version": 1, "units": "mil",
   "objects": [
    {"kind": "component", "layer": "Top", "pattern": "R0603", "x": 100, "y": 100,
     "designator": {"text": "R1"}},
    {"kind": "component", "layer": "Top", "pattern": "SO8", "x": 300, "y": 100,
     "designator": {"text": "U1"}}]})";
  const std::string board = Write("board.json", text);

  // Without the file the command has nothing to fill the models from: it fails with the box's text.
  std::string output = Run({board}, "Load3dModelFieldFromXrefFile");
  EXPECT_EQ(ExitCode, 1) << output;
  EXPECT_TRUE(InOrder(output, {"[box", "Part Xref File " + xref + " does not exist",
                               "[command] Load3dModelFieldFromXrefFile failed",
                               "): Part Xref File " + xref + " does not exist"}));
  EXPECT_EQ(output.find("[board] saved"), std::string::npos) << output;
  EXPECT_EQ(Read(board), text);

  Write("parts.xrf", "r0603=C:\\Lib\\Res0603.sldprt|Small\r\nCAP=Cap\r\n");
  output = Run({board}, "Load3dModelFieldFromXrefFile");
  EXPECT_EQ(ExitCode, 0) << output;
  EXPECT_TRUE(InOrder(output, {"[progress] Loading 3D Model Fields (2 steps)",
                               "[command] Load3dModelFieldFromXrefFile done", "[board] saved"}));
  const auto saved = nlohmann::json::parse(Read(board));
  std::map<std::string, std::string> models;
  for (const auto& object : saved["objects"])
    models[object["designator"].value("text", "")] = object.value("defaultPcb3DModel", "");
  EXPECT_EQ(models, (std::map<std::string, std::string>{{"R1", "C:\\Lib\\Res0603.sldprt|Small"},
                                                        {"U1", ""}}));
}

} // namespace
