// The docked PCB panel end to end: the host program opens copies of the example boards, shows the
// panel "DoRovezavNew2014" beside the rectangular board and works it from a script file.
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class PcbPanelHostTest : public TExampleCopiesTest
{
protected:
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
  const size_t Key = aSettings.find("\\\\" + aFolder + "\"");
  if (Key == std::string::npos)
    return "";
  const size_t NextKey = aSettings.find("\"key\"", Key);
  const size_t At = aSettings.find("\"name\": \"" + aName + "\"", Key);
  if (At == std::string::npos || At > NextKey)
    return "";
  const size_t Data = aSettings.rfind("\"data\": ", At);
  return aSettings.substr(Data + 8, aSettings.find(',', Data) - Data - 8);
}

TEST_F(PcbPanelHostTest, ExportsTheBoardPartThenTheAssemblyAndFollowsTheActiveBoard)
{
  const std::string Other = Example("four-layer-board.json");
  const std::string Board = Example("rectangular-board.json");
  const std::string Boards = "'" + Other + "' '" + Board + "'";
  const std::string BoardOnly =
      Write("board-only.txt", "Show\nUntick VST1 > Components\nClick btnExport\n");
  const std::string First = RunPanel(Boards, BoardOnly);
  EXPECT_EQ(ExitCode, 0) << First;
  EXPECT_TRUE(InOrder(First, {"[panel] Sw2014 Vantori",
                              "TVirtualStringTree VST1 \"\" = Rectangular", "Components",
                              "-> Click btnExport", "[cad] saved", "RectangularOutLine.sldasm"}))
      << First;
  EXPECT_EQ(First.find("Rectangular.sldasm"), std::string::npos) << "the board part only";
  EXPECT_EQ(FolderValue(Read(Folder + "/registry.json"), "ExportTo3DSettings", "DoAllComponents"),
            "0");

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

} // namespace
