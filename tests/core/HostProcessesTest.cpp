// The wrappers around host processes: exact parameter texts, the jump conversion, navigation.
#include "core/HostProcesses.h"

#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Files.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace
{

// Checks the exact process name and parameter text that each wrapper hands to the host. A wrapper
// call leaves a "process" line in the log of Sim, with name and parameters separated by tabs, and
// the tests compare whole lines. Jumps go through more steps: board coordinates are made relative
// to the origin, converted to the display unit and written with the regional decimal sign before
// they are sent. Tests that loop over cases clear the log before each one, and the temporary
// folder holds the files for navigation.
class HostProcessesTest : public THostSimTest
{
protected:
  void SetUp() override
  {
    THostSimTest::SetUp();
    Folder = CreateUniqueTempDir("hostprocs-");
  }
  void TearDown() override
  {
    DeleteTree(Folder);
    THostSimTest::TearDown();
  }
  std::string MakeFile(const std::string& aName)
  {
    std::string path = Folder + "/" + aName;
    // The stream is a temporary, so the file is written and closed by the end of this statement
    // and exists when the path is returned.
    std::ofstream(path) << "x";
    return path;
  }
  std::vector<std::string> Processes() const { return LinesOf("process"); }

  std::string Folder;
  TDialogSimScope Dialogs;
};

struct TProcessCase
{
  const char* Name;
  // A function without arguments lets wrappers with quite different parameters share one table.
  std::function<void()> Run;
  const char* Line;
};

TEST_F(HostProcessesTest, EachWrapperSendsItsExactParameterText)
{
  // The three flags of PcbRunQuery become MASK, SELECT and ZOOM in that order, while ClearExisting
  // and APPLY are TRUE in both rows. PcbJump passes its texts on unchanged, and numbers are
  // written without padding, so -2 stays "-2".
  const std::vector<TProcessCase> cases = {
      {"Redraw", [] { PcbRedraw(); }, "process\tPCB:Zoom\tAction=Redraw"},
      {"ZoomToBoard", [] { PcbZoomToBoard(); }, "process\tPCB:Zoom\tAction=Board"},
      {"DeselectAll", [] { PcbDeselectAll(); }, "process\tPCB:DeSelect\tScope=All"},
      {"NextLayer", [] { PcbSetNextLayer(); }, "process\tPCB:SetCurrentLayer\tLayerName=Next"},
      {"Jump", [] { PcbJump("12.5", "-3"); },
       "process\tPCB:Jump\tObject=location|Location.X=12.5|Location.Y=-3"},
      {"QueryMaskOff", [] { PcbRunQuery("IsPad", false, true, true); },
       "process\tPCB:RunQuery\tExpr=IsPad|MASK=FALSE|SELECT=TRUE|ZOOM=TRUE|ClearExisting=TRUE|"
       "APPLY=TRUE"},
      {"QueryMaskOnly", [] { PcbRunQuery("InComponent('U1')", true, false, false); },
       "process\tPCB:RunQuery\tExpr=InComponent('U1')|MASK=TRUE|SELECT=FALSE|ZOOM=FALSE|"
       "ClearExisting=TRUE|APPLY=TRUE"},
      {"LibraryFromStep", [] { RunCreatePcbLibraryFromStep("Ecad", 1.5, -2, 0, 90, 0, 180.25); },
       "process\tQuarnel:CreatePCBLibrary\tCoordSysName=Ecad|Px=1.5|Py=-2|Pz=0|Rx=90|Ry=0|Rz=180."
       "25"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    Sim.Log().Clear();
    c.Run();
    // Comparing with a list of one line also proves that the wrapper ran a single process.
    EXPECT_EQ(Processes(), (std::vector<std::string>{c.Line}));
  }
}

struct TJumpCase
{
  const char* Name;
  TUnit Unit;
  // Absolute board coordinates; Parameters holds the values relative to the origin.
  double X, Y;
  const char* Parameters;
};

TEST_F(HostProcessesTest, JumpIsRelativeToTheOriginInTheDisplayUnit)
{
  // An origin away from zero, with different signs for X and Y, exposes a missing or reversed
  // subtraction.
  const TCoord ox = 1000000, oy = -500000;
  // 10000 board units make one mil. A distance of 2500000 is thus 250 mils, or 250 * 0.0254 = 6.35
  // mm. A single unit to the left gives -0.0001, so small distances are not rounded away.
  const std::vector<TJumpCase> cases = {
      {"Imperial250MilsRight", eImperial, ox + 2500000.0, oy,
       "Object=location|Location.X=250|Location.Y=0"},
      {"Metric250MilsRight", eMetric, ox + 2500000.0, oy,
       "Object=location|Location.X=6.35|Location.Y=0"},
      {"ImperialUnrounded", eImperial, ox - 1.0, oy + 15.0,
       "Object=location|Location.X=-0.0001|Location.Y=0.0015"},
      {"MetricOneMilUp", eMetric, ox, oy + 10000.0,
       "Object=location|Location.X=0|Location.Y=0.0254"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    Sim.Log().Clear();
    auto board = std::make_shared<TSimBoard>("b.PcbDoc");
    board->XOrigin = ox;
    board->YOrigin = oy;
    board->DisplayUnit = c.Unit;
    PcbJumpToLocation(board, c.X, c.Y);
    EXPECT_EQ(Processes(),
              (std::vector<std::string>{std::string("process\tPCB:Jump\t") + c.Parameters}));
  }
  EXPECT_TRUE(Dialogs->Shown().empty());
}

// A null board is accepted: nothing is sent to the host.
TEST_F(HostProcessesTest, JumpWithoutBoardDoesNothing)
{
  PcbJumpToLocation(nullptr, 1, 2);
  EXPECT_TRUE(Sim.Log().Events().empty());
}

TEST_F(HostProcessesTest, NumbersFollowTheRegionalDecimalComma)
{
  TFormatSettings comma;
  // Both wrappers write numbers with the user's decimal sign, so 6.35 becomes "6,35". A formatter
  // with a fixed point would fail here.
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = '.';
  TFormatSettingsScope scope(comma);
  auto board = std::make_shared<TSimBoard>("b.PcbDoc");
  board->DisplayUnit = eMetric;
  PcbJumpToLocation(board, 2500000, 0);
  RunCreatePcbLibraryFromStep("Ecad", 1.5, 0, 0, 0, 0, 0.25);
  EXPECT_EQ(Processes(), (std::vector<std::string>{
                             "process\tPCB:Jump\tObject=location|Location.X=6,35|Location.Y=0",
                             "process\tQuarnel:CreatePCBLibrary\tCoordSysName=Ecad|Px=1,5|Py=0|Pz="
                             "0|Rx=0|Ry=0|Rz=0,25"}));
}

TEST_F(HostProcessesTest, UnwritableCoordinateShowsProblemAndDoesNotJump)
{
  // The jump once went ahead with an empty coordinate after the message.
  auto board = std::make_shared<TSimBoard>("b.PcbDoc");
  // X is valid and only Y cannot be written as a number. One bad coordinate is enough to drop the
  // whole jump after the message.
  PcbJumpToLocation(board, 2500000, std::nan(""));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text, "Problem with Jump Coordinate");
  EXPECT_EQ(Dialogs->Shown()[0].DlgType, mtError);
  EXPECT_EQ(Dialogs->Shown()[0].Buttons, TMsgDlgButtons({mbOK}));
  EXPECT_TRUE(Processes().empty());
}

TEST_F(HostProcessesTest, NavigateOpensOnlyExistingFiles)
{
  std::string file = MakeFile("report.txt");
  NavigateToFile(Folder + "/missing.txt");
  // A missing file is passed over without an exception, and no process is started.
  EXPECT_TRUE(Processes().empty());
  NavigateToFile(file);
  EXPECT_EQ(Processes(),
            (std::vector<std::string>{"process\tClient:Navigate\tMode=Go|Address=" + file}));
  // A name the parameter text cannot carry is refused rather than split at the "|"; an "=" reads
  // back whole, the host splitting the pair at its first "=".
  Sim.Log().Clear();
  // The file exists, so the exception is due to its name and not to a failed search for it.
  EXPECT_THROW(NavigateToFile(MakeFile("a|b.txt")), EHostError);
  EXPECT_TRUE(Processes().empty());
  const std::string equals = MakeFile("a=b.txt");
  NavigateToFile(equals);
  EXPECT_EQ(Processes(),
            (std::vector<std::string>{"process\tClient:Navigate\tMode=Go|Address=" + equals}));
}

TEST_F(HostProcessesTest, HostProcessErrorsReachTheCaller)
{
  // An answer that starts with "error:" makes the simulated process fail with the rest of the text
  // as its message.
  Sim.Script().AddAnswer("RunProcess:PCB:Zoom", "error: no PCB in front");
  try
  {
    PcbZoomToBoard();
    // Reached only if no exception came out of the wrapper; FAIL then ends the test.
    FAIL() << "error swallowed";
  }
  catch (const Exception& e)
  {
    // The host's message arrives unchanged, with no prefix from the wrapper.
    EXPECT_EQ(e.Message(), "no PCB in front");
  }
}

} // namespace
