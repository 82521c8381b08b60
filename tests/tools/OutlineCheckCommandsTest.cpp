// The three outline-check commands end to end: the host program opens an example board or
// library, launches the command of the built library and prints the Messages panel.
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Each test follows one path: get an example file, pass it to Run with a command name, then judge
// the run by ExitCode and the returned text. ExitCode belongs to the latest Run, so it has to be
// checked after that call.
class OutlineCheckCommandsTest : public TExampleCopiesTest
{
protected:
  std::string Run(const std::string& aFile, const std::string& aCommand)
  {
    // The single quotes keep a path with spaces as one shell argument, so a path must not itself
    // contain a single quote. Error output is merged into the returned text, and the empty input
    // gives any read an immediate end of file instead of a wait at the keyboard.
    const std::string command = std::string("'") + VEDIDI_HOST_PROGRAM + "' --auto --registry '" +
                                Folder + "/registry.json' '" + aFile + "' " + aCommand +
                                " 2>&1 < /dev/null";
    return RunCommandLine(command, ExitCode);
  }
  // Moves on by one character after each hit, so overlapping matches count too: "aa" is found
  // twice in "aaa".
  static size_t Count(const std::string& aText, const std::string& aPart)
  {
    size_t count = 0;
    for (size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1))
      ++count;
    return count;
  }

  // Starts at -1 so that a check for 0 cannot pass before a run has set it.
  int ExitCode = -1;
};

TEST_F(OutlineCheckCommandsTest, CheckOutlineReportsEachOpenObjectAndNeverRepairs)
{
  const std::string board = Example("outline-to-check.json");
  // Must be read before Run; afterwards there would be nothing unchanged to compare with.
  const std::string before = Read(board);
  const std::string output = Run(board, "CheckOutline");
  EXPECT_EQ(ExitCode, 0) << output;
  EXPECT_TRUE(InOrder(output, {"[command] CheckOutline", "Checking Layer : Mechanical 1",
                               "[messages] Error | Gap Error (Double Click on this line to zoom "
                               "to this object)",
                               "PCB:Zoom", "[command] CheckOutline done"}));
  // The ordered search is satisfied by a single gap line, so the exact number is checked
  // separately.
  EXPECT_EQ(Count(output, "| Gap Error (Double Click"), 2u) << output;
  EXPECT_EQ(output.find("[board] saved"), std::string::npos) << output;
  // Catches a changed file even if no save was printed.
  EXPECT_EQ(Read(board), before);
}

TEST_F(OutlineCheckCommandsTest, CheckCompOutlineReportsTheOneBrokenComponent)
{
  const std::string board = Example("outline-to-check.json");
  const std::string output = Run(board, "CheckCompOutline");
  EXPECT_EQ(ExitCode, 0) << output;
  EXPECT_TRUE(InOrder(output, {"[command] CheckCompOutline", "Component Outline Layer : ",
                               "[messages] Error | Component Outline with Gap :U2",
                               "[command] CheckCompOutline done"}));
  // The searched text leaves out the designator, so a report on any component besides U2 would
  // raise the count to 2 and fail.
  EXPECT_EQ(Count(output, "Component Outline with Gap :"), 1u) << output;
  EXPECT_EQ(output.find("[board] saved"), std::string::npos) << output;
}

TEST_F(OutlineCheckCommandsTest, CheckCompOutlineFromPcbLibChecksTheShownFootprint)
{
  const std::string library = Example("small-library.json");
  const std::string output = Run(library, "CheckCompOutlineFromPcbLib");
  EXPECT_EQ(ExitCode, 0) << output;
  // A command that finds nothing must still say so; exit code 0 alone would not show that the
  // check reached its result.
  EXPECT_TRUE(InOrder(output, {"[command] CheckCompOutlineFromPcbLib", "Component Outline Layer : ",
                               "[messages] PCBLIB Check Component Outline | No Gap Errors",
                               "[command] CheckCompOutlineFromPcbLib done"}));
}

} // namespace
