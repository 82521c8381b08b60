// The docked PCB panel end to end: the host program opens copies of the example boards, shows the
// panel "DoRovezavNew2014" beside the rectangular board and works it from a script file.
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

// Each test runs the host program as a child process and judges it by its printed lines, its exit
// code and the files it leaves. Nothing stays in memory between two runs of one test: settings
// pass on through registry.json in the test's folder, and documents through the folder c, which
// stands for drive C. RunPanel overwrites ExitCode, so it has to be checked before the next run.
// FolderValue and TransformsByTag turn the settings file and a saved assembly into values that can
// be compared.
class PcbPanelHostTest : public TExampleCopiesTest
{
protected:
  // aBoards goes into the command as it stands, so the caller puts single quotes round each path;
  // that lets one call open several boards. Error output is merged into the returned text, and
  // standard input is empty, so the host cannot wait for a key.
  std::string RunPanel(const std::string& aBoards, const std::string& aScript)
  {
    const std::string command = "VANTORI_DRIVE_C='" + Folder + "/c' '" +
                                std::string(VEDIDI_HOST_PROGRAM) + "' --registry '" + Folder +
                                "/registry.json' --script '" + aScript + "' " + aBoards +
                                " --panel DoRovezavNew2014 2>&1 < /dev/null";
    return RunCommandLine(command, ExitCode);
  }

  int ExitCode = -1;
};

/// The data of a value in a sub-key of the product's key, as the registry file holds it (the
/// store writes each value's data before its name); empty when it is not there.
std::string FolderValue(const std::string& aSettings, const std::string& aFolder,
                        const std::string& aName)
{
  // The four backslashes are two in the searched text, which is how JSON writes one. With the
  // closing quote, the folder must be the last part of the key's path, so a longer name or a
  // deeper key does not match.
  const size_t Key = aSettings.find("\\\\" + aFolder + "\"");
  if (Key == std::string::npos)
    return "";
  // For the last key in the file this is npos, the largest size_t, so the test on At below still
  // accepts a name found after Key.
  const size_t NextKey = aSettings.find("\"key\"", Key);
  const size_t At = aSettings.find("\"name\": \"" + aName + "\"", Key);
  if (At == std::string::npos || At > NextKey)
    return "";
  // The data stands before its name, so the search runs backwards from the name. The 8 is the
  // length of the text "data": with its quotes and trailing space; the result ends at the next
  // comma, so "data": 1, gives 1.
  const size_t Data = aSettings.rfind("\"data\": ", At);
  return aSettings.substr(Data + 8, aSettings.find(',', Data) - Data - 8);
}

TEST_F(PcbPanelHostTest, ExportsTheBoardPartThenTheAssemblyAndFollowsTheActiveBoard)
{
  const std::string Other = Example("four-layer-board.json");
  const std::string Board = Example("rectangular-board.json");
  // The rectangular board comes last and is the one the panel shows first; the second script has
  // to activate the other one by its path.
  const std::string Boards = "'" + Other + "' '" + Board + "'";
  const std::string BoardOnly =
      Write("board-only.txt", "Show\nUntick VST1 > Components\nClick btnExport\n");
  const std::string First = RunPanel(Boards, BoardOnly);
  EXPECT_EQ(ExitCode, 0) << First;
  EXPECT_TRUE(InOrder(First, {"[panel] Sw2014 Vantori",
                              "TVirtualStringTree VST1 \"\" = Rectangular", "Components",
                              "-> Click btnExport", "[cad] saved", "RectangularOutLine.sldasm"}))
      << First;
  // The outline assembly's name does not match here, because "OutLine" stands between
  // "Rectangular" and the extension.
  EXPECT_EQ(First.find("Rectangular.sldasm"), std::string::npos) << "the board part only";
  EXPECT_EQ(FolderValue(Read(Folder + "/registry.json"), "ExportTo3DSettings", "DoAllComponents"),
            "0");

  // The first run stored the components as unticked in the same registry file, so this script has
  // to tick them again before it exports.
  const std::string Assembly = Write("assembly.txt", "Tick VST1 > Components\nClick btnExport\n"
                                                     "Activate " +
                                                         Other + "\nShow\n");
  const std::string Second = RunPanel(Boards, Assembly);
  EXPECT_EQ(ExitCode, 0) << Second;
  EXPECT_TRUE(InOrder(Second, {"-> Click btnExport", "Rectangular.sldasm", "[activate]",
                               "TVirtualStringTree VST1 \"\" = FourLayer"}))
      << Second;
  EXPECT_EQ(FolderValue(Read(Folder + "/registry.json"), "ExportTo3DSettings", "DoAllComponents"),
            "1");
}

TEST_F(PcbPanelHostTest, ABoardWithOneComponentHasTheComponentsNodeAndExportPlacesIt)
{
  const std::string Board = Example("round-board.json");
  // The script ticks nothing: with no settings stored yet, the Components node must come up ticked
  // by itself.
  const std::string Script = Write("one.txt", "Show\nClick btnExport\n");
  const std::string Output = RunPanel("'" + Board + "'", Script);
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"TVirtualStringTree VST1 \"\" = Round", "[x] Components", "D1",
                               "-> Click btnExport", "[cad] saved C:\\Designs\\Round.sldasm"}))
      << Output;
  EXPECT_EQ(FolderValue(Read(Folder + "/registry.json"), "ExportTo3DSettings", "DoAllComponents"),
            "1");
  const std::string Assembly = Read(Folder + "/c/Designs/Round.sldasm");
  EXPECT_NE(Assembly.find("D1"), std::string::npos) << "the LED is placed";
}

/// The placed components' transforms by the tag the build gave each.
std::map<std::string, std::vector<double>> TransformsByTag(const std::string& aAssemblyText)
{
  const auto Assembly = nlohmann::json::parse(aAssemblyText);
  // Two passes, so a tag may stand before or after its component in the file. A tag for an unknown
  // component gets an empty vector, which the size check of 16 in the test catches.
  std::map<std::string, std::vector<double>> ByName, ByTag;
  for (const auto& Feature : Assembly["features"])
    if (Feature["type"] == "Reference")
      ByName[Feature["name"]] = Feature["component"]["transform"].get<std::vector<double>>();
  for (const auto& Feature : Assembly["features"])
    if (Feature["type"] == "Attribute" && Feature["attribute"].contains("component"))
      ByTag[Feature["name"]] = ByName[Feature["attribute"]["component"]];
  return ByTag;
}

TEST_F(PcbPanelHostTest, UpdateModeOnAFreshSettingsFileMovesTheMovedComponents)
{
  const std::string Board = Example("rectangular-board.json");
  int Code = -1;
  const std::string Built =
      RunHostInFolder(Folder, "--auto", "'" + Board + "' CreateSolidWorksAssembly", Code);
  ASSERT_EQ(Code, 0) << Built;
  const std::string AssemblyFile = Folder + "/c/Designs/Rectangular.sldasm";
  const auto Before = TransformsByTag(Read(AssemblyFile));
  ASSERT_EQ(Before.size(), 4u) << "the board and three components";
  // U1 and C1 moved by 300 mil in the PCB; a fresh settings file.
  auto Pcb = nlohmann::json::parse(Read(Board));
  // The filter picks by footprint: R1 is the 0805 part and stays where it is, as the reference for
  // "not moved".
  for (auto& Object : Pcb["objects"])
    if (Object.value("kind", "") == "component" && Object.value("pattern", "") != "0805")
      Object["x"] = Object["x"].get<double>() + 300;
  // The temporary stream is closed at the end of this statement, so the whole board is on disk
  // before the host opens it.
  std::ofstream(Board, std::ios::trunc) << Pcb.dump(2);
  std::remove((Folder + "/registry.json").c_str());

  // Update mode on the fresh settings: the Components root and its designators unticked alike;
  // an Update with nothing ticked says so and writes nothing.
  const std::string Unmoved = Read(AssemblyFile);
  const std::string Nothing = RunPanel(
      "'" + Board + "'", Write("nothing.txt", "Tick cbUpdateMode\nShow\nClick btnUpdate\n"));
  EXPECT_EQ(ExitCode, 0) << Nothing;
  EXPECT_TRUE(
      InOrder(Nothing, {"-> Tick cbUpdateMode", "[ ] Components", "[ ] R1", "-> Click btnUpdate",
                        "Nothing to update: no feature or component is ticked in the panel"}))
      << Nothing;
  // The search starts at the tick of the update mode, because a tree printed before it may rightly
  // show R1 ticked.
  EXPECT_EQ(Nothing.find("[x] R1", Nothing.find("-> Tick cbUpdateMode")), std::string::npos)
      << Nothing;
  EXPECT_EQ(Read(AssemblyFile), Unmoved);

  // The components ticked: Update moves the two moved ones and nothing else.
  const std::string Output =
      RunPanel("'" + Board + "'",
               Write("update.txt", "Tick cbUpdateMode\nTick VST1 > Components\nClick btnUpdate\n"));
  EXPECT_EQ(ExitCode, 0) << Output;
  const auto After = TransformsByTag(Read(AssemblyFile));
  ASSERT_EQ(After.size(), 4u) << Output;
  for (const char* Moved : {"U1_U1", "C1_C1"})
  {
    // Elements 9 to 11 of the 16 hold the position in metres. A move of 300 mil is 300 * 2.54e-5 =
    // 0.00762 m in x.
    ASSERT_EQ(After.at(Moved).size(), 16u) << Moved;
    EXPECT_NEAR(After.at(Moved)[9] - Before.at(Moved)[9], 300 * 2.54e-5, 1e-9) << Moved;
  }
  // Compared exactly, without a tolerance: a component that did not move must keep its very
  // numbers.
  EXPECT_EQ(After.at("R1_R1"), Before.at("R1_R1"));
  EXPECT_EQ(After.at("SwBoardOutlinePartAttribute"), Before.at("SwBoardOutlinePartAttribute"));
}

} // namespace
