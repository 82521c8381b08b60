// The sketch tools of the link end to end through the host program, on copies of the examples:
// the number of decimals asked for in an input box and stored, the assembly's components rounded
// to it, the outlining check, and the jump to a sketch element.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/win/Files.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/cad/SwProbe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Fixture that gives a test its own folder with the board copy, the registry file and a directory
// standing for drive C. Each Run starts the host program anew, so what one command leaves for the
// next, such as a stored setting or a saved assembly, passes through the files in that folder.
class SketchToolsCommandsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Folder = CreateUniqueTempDir("sketch-tools-test-");
    // The source path is cut at its last "/tests/tools/" to get the root that holds examples, so
    // these tests must stay in that directory.
    const std::string Here = __FILE__;
    Board = Folder + "/rectangular.json";
    // The unnamed stream is closed at the end of this statement, so the copy is complete on disk
    // before a command reads it.
    std::ofstream(Board) << Read(Here.substr(0, Here.rfind("/tests/tools/")) +
                                 "/examples/rectangular-board.json");
  }
  void TearDown() override
  {
    // SavedPlacements maps drive C of the test process itself into Folder; that mapping must not
    // outlive the folder.
    SetDriveRoot("C", "");
    DeleteTree(Folder);
  }
  /// Replaces the board by a copy of another example.
  void UseExample(const std::string& aName)
  {
    const std::string Here = __FILE__;
    std::ofstream(Board, std::ios::trunc)
        << Read(Here.substr(0, Here.rfind("/tests/tools/")) + "/examples/" + aName);
  }
  /// Writes the settings file with these integer values of the product's key.
  void WriteSettings(const std::vector<std::pair<std::string, int>>& aValues)
  {
    CadEdits::WriteSettings(Folder + "/registry.json", aValues);
  }

  /// The placements of the product assembly's components (board part first) as saved.
  std::vector<SwProbe::TPlacement> SavedPlacements()
  {
    // Opens the assembly with a simulated server inside the test process, so the result comes from
    // the saved document and not from the host's output.
    TSimSwServer Cad;
    const auto Session = Cad.Start();
    // The same directory that Run hands to the host as VANTORI_DRIVE_C; otherwise the path below
    // would not lead to the host's files.
    SetDriveRoot("C", Folder + "/c");
    int Errors = 0, Warnings = 0;
    const auto Assembly = Session->OpenDoc6("C:\\Designs\\Rectangular.sldasm", swDocASSEMBLY, 1, "",
                                            Errors, Warnings);
    std::vector<SwProbe::TPlacement> Placements;
    if (!Assembly)
    {
      // An ASSERT macro cannot be used in a function that returns a value. The failure is recorded
      // here, and the empty list then stops the caller at its size check.
      ADD_FAILURE() << Session->LastLoadError;
      return Placements;
    }
    for (const auto& Part :
         Assembly->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren())
      Placements.push_back(SwProbe::Placement(Part, true));
    return Placements;
  }

  static std::string Read(const std::string& aPath)
  {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream In(aPath);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
  }
  /// The host program on the copy of the board, the user's actions from aScript (empty: --auto).
  std::string Run(const std::string& aCommand, const std::string& aScript = "")
  {
    std::string Answering = "--auto";
    if (!aScript.empty())
    {
      std::ofstream(Folder + "/script.txt") << aScript;
      Answering = "--script '" + Folder + "/script.txt'";
    }
    // Error output is merged into the returned text so that checks see both streams, and input
    // comes from /dev/null so that no run can wait for a keyboard.
    return RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM + "' " +
                              Answering + " --registry '" + Folder + "/registry.json' '" + Board +
                              "' " + aCommand + " 2>&1 < /dev/null",
                          ExitCode);
  }
  /// A value of the product's key in the registry file; null when it is not there.
  nlohmann::json RegistryValue(const std::string& aName)
  {
    // A missing or empty registry file makes the parser throw, which fails the test; null is
    // returned only when the file parses but lacks the value.
    const auto Registry = nlohmann::json::parse(Read(Folder + "/registry.json"));
    for (const auto& Key : Registry["keys"])
      if (Key["key"] == "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks")
        for (const auto& Value : Key["values"])
          if (Value["name"] == aName)
            return Value["data"];
    return nullptr;
  }

  std::string Folder, Board;
  // Overwritten by each run; the start value keeps a check for 0 from passing before any command
  // has run.
  int ExitCode = -1;
};

TEST_F(SketchToolsCommandsTest, TheRoundingValueIsTypedIntoTheInputBoxAndStored)
{
  const std::string Set = Run("SetSketchRounding", "Input 2\n");
  ASSERT_EQ(ExitCode, 0) << Set;
  EXPECT_TRUE(InOrder(Set, {"[command] SetSketchRounding", "[input] Sketch Rounding Value",
                            "Enter Number of decimals (Max is 9)", "-> 2"}))
      << Set;
  EXPECT_EQ(RegistryValue("SketchRoundingValue"), 2);

  // 10 is the first number above the allowed range. The refusal is a normal end of the command,
  // hence exit code 0.
  const std::string Refused = Run("SetSketchRounding", "Input 10\n");
  EXPECT_EQ(ExitCode, 0) << Refused;
  EXPECT_TRUE(InOrder(Refused, {"-> 10", "Invalid input - must be a number between 1 and 9"}))
      << Refused;
  const std::string Cancelled = Run("SetSketchRounding", "Cancel\n");
  EXPECT_EQ(ExitCode, 0) << Cancelled;
  EXPECT_NE(Cancelled.find("-> (cancelled)"), std::string::npos) << Cancelled;
  // Checked after both the refused and the cancelled run: neither may replace the stored 2.
  EXPECT_EQ(RegistryValue("SketchRoundingValue"), 2);

  // A script answer that does not fit the kind of box shown fails the run, unlike a bad number
  // typed into the box.
  const std::string Wrong = Run("SetSketchRounding", "Yes\n");
  EXPECT_EQ(ExitCode, 1) << Wrong;
  EXPECT_NE(Wrong.find("where an input box is shown"), std::string::npos) << Wrong;

  // Without a script the box takes its default. The stored value goes from 2 to 3, so the default
  // is not the number stored last.
  const std::string Auto = Run("SetSketchRounding");
  EXPECT_EQ(ExitCode, 0) << Auto;
  EXPECT_EQ(RegistryValue("SketchRoundingValue"), 3);
}

/// Whether a length in metres is a whole number of centimetres.
bool WholeCentimetres(double aMetres)
{
  // 0.0254 m is 2.54 cm, 0.46 away from 3, so false; 0.03 m is true. The tolerance absorbs
  // floating-point error in the multiplication.
  return std::abs(aMetres * 100 - std::round(aMetres * 100)) < 1e-9;
}

TEST_F(SketchToolsCommandsTest, RoundingMovesTheAssemblysComponentsToWholeCentimetres)
{
  const std::string Built = Run("CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  auto Before = SavedPlacements();
  // The board part and three components; the loops start at 1 because the board is not checked for
  // rounding.
  ASSERT_EQ(Before.size(), 4u);
  bool Fractional = false;
  for (size_t i = 1; i < Before.size(); ++i)
    Fractional = Fractional || !WholeCentimetres(Before[i].X) || !WholeCentimetres(Before[i].Y);
  // Without a fractional coordinate at the start, the checks after rounding would pass even if the
  // command moved nothing.
  ASSERT_TRUE(Fractional) << "the example must have something to round";

  // Two decimals of a metre are whole centimetres. This must run before RoundSketchCoords, which
  // is a separate run and finds the number in the registry file.
  const std::string Set = Run("SetSketchRounding", "Input 2\n");
  ASSERT_EQ(ExitCode, 0) << Set;
  const std::string Rounded = Run("RoundSketchCoords");
  EXPECT_EQ(ExitCode, 0) << Rounded;
  EXPECT_TRUE(InOrder(Rounded, {"[command] RoundSketchCoords", "SolidWorks Vantori Status Log",
                                "[cad] saved C:\\Designs\\Rectangular.sldasm"}))
      << Rounded;
  const auto After = SavedPlacements();
  // Components are compared by index, so the counts must match before the loop reads Before[i].
  ASSERT_EQ(After.size(), Before.size());
  for (size_t i = 1; i < After.size(); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_TRUE(WholeCentimetres(After[i].X)) << After[i].X;
    EXPECT_TRUE(WholeCentimetres(After[i].Y)) << After[i].Y;
    // Rounding to the nearest 0.01 m moves a coordinate by at most half a step: 0.0254 would
    // become 0.03, a move of 0.0046.
    EXPECT_NEAR(After[i].X, Before[i].X, 0.005);
    EXPECT_NEAR(After[i].Y, Before[i].Y, 0.005);
    // Only the position may change; the component keeps its rotation and its board side.
    EXPECT_NEAR(After[i].Angle, Before[i].Angle, 1e-9);
    EXPECT_EQ(After[i].Top, Before[i].Top);
  }
}

TEST_F(SketchToolsCommandsTest, TheOutliningCheckWithNothingChosenShowsTheBox)
{
  const std::string Output = Run("CheckForOutlining");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"[command] CheckForOutlining", "No action selected",
                               "Select Pads, Vias, Tracks, Overlays and/or Polygons check boxes "
                               "in Preferences or the Panel",
                               "Total Time"}))
      << Output;
  // With nothing to check, the command must end without a single row from the CAD side.
  EXPECT_EQ(Output.find("[cad]"), std::string::npos) << Output;
}

TEST_F(SketchToolsCommandsTest, TheJumpWithoutASketchUnderEditSaysSo)
{
  // Saves the assembly that the second run opens through --cad, so the failure comes from the
  // missing sketch and not from a missing document.
  const std::string Built = Run("CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  // The command line is written out here because Run has no place for the --cad option, which
  // stands before the board.
  const std::string Output = RunCommandLine(
      "VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM + "' --auto --registry '" +
          Folder + "/registry.json' --cad 'C:\\Designs\\Rectangular.sldasm' '" + Board +
          "' JumpToSketchElementLocation 2>&1 < /dev/null",
      ExitCode);
  // No sketch to jump from: the command did not do its work.
  EXPECT_EQ(ExitCode, 1) << Output;
  EXPECT_TRUE(
      InOrder(Output, {"Error | No sketch activated",
                       "[command] JumpToSketchElementLocation failed", "): No sketch activated"}))
      << Output;
  // The error must come without a jump being issued to the PCB.
  EXPECT_EQ(Output.find("PCB:Jump"), std::string::npos) << Output;
}

} // namespace
