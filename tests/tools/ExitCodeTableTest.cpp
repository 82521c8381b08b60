// The exit status of every command of the host program's list against its one rule: 0 when the
// command did its work (with or without warnings), 1 when it did not; each run also shows the row,
// box or line that says so. Run with the rectangular example's model on drive C: and open, and on
// the same board with its outline taken away (a board the builds refuse); the run with no model
// is EveryCommandTest in VedidiHostTest.cpp.
#include "entry/CommandList.h"
#include "platform/win/Files.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{

/// What a command shows and its exit status in one setting: a line it prints (before its
/// "[command] NAME done" or "failed" line) and the status.
struct TOutcome
{
  int ExitCode;
  const char* Line;
};

/// A command of the list, whether it works on the STEP-model library rather than the board, and
/// its outcome with the model and on the refused board.
struct TExitCase
{
  const char* Command;
  bool OnLibrary;
  TOutcome WithModel;
  TOutcome OnRefusedBoard;
};

/// Every command of the list in its order: with the model, a model there is for every command
/// that reads or changes one (only the commands that need something else fail: an outlining PCB,
/// a cross-reference file, a sketch under edit, a library part or part in front); on the board
/// without outline the builds are refused and the rest behave as with the model.
const TExitCase cExitCases[] = {
    {"CreateSolidWorksAssembly",
     false,
     {0, "Using Fast Part Placement"},
     {1, "Failed to get closed board shape"}},
    {"CreateBoardOutlinePart",
     false,
     {1, "Failed to save Outline Part before placing outlines : C:\\Designs\\RectangularOutLineTop "
         "Layer_CoreSubPart.sldprt"},
     {1, "Failed to get closed board shape"}},
    {"ReviewHeightsInPCB", false, {0, "[form] Height Editor"}, {0, "[form] Height Editor"}},
    {"DoRovezavPrefs", false, {0, "[form] Preferences"}, {0, "[form] Preferences"}},
    {"ImportFromSolidWorks",
     false,
     {0, "No placement differences between Assembly and PCB"},
     {0, "No placement differences between Assembly and PCB"}},
    {"ImportBoardOutlineFromSW",
     false,
     {0, "Board outline unchanged"},
     {0, "Board Outline Updated"}},
    {"ImportMountingHolesFromSW",
     false,
     {0, "Mounting holes : 4 unchanged"},
     {0, "Mounting holes : 4 unchanged"}},
    {"UpdateComponentLocationsFromSW",
     false,
     {0, "No placement differences between Assembly and PCB"},
     {0, "No placement differences between Assembly and PCB"}},
    {"SynchSwComponentLocations",
     false,
     {0, "Placement check passed"},
     {0, "Placement check passed"}},
    {"ShowPlacementDifferences",
     false,
     {0, "Report | No Placement Differences"},
     {0, "Report | No Placement Differences"}},
    {"CheckOutline",
     false,
     {0, "No Objects on Layer : Mechanical 1"},
     {0, "No Objects on Layer : Mechanical 1"}},
    {"CheckCompOutline",
     false,
     {0, "Error | Component Outline with Gap :U1"},
     {0, "Error | Component Outline with Gap :U1"}},
    {"CheckCompOutlineFromPcbLib", true, {0, "No Gap Errors"}, {0, "No Gap Errors"}},
    {"CheckForOutlining", false, {0, "No action selected"}, {0, "No action selected"}},
    {"UpdateOutlinePart", false, {0, "[form] Update PCB Part"}, {0, "[form] Update PCB Part"}},
    {"SetSelectedPadsAsMountingHoles", false, {0, "No Pads Selected"}, {0, "No Pads Selected"}},
    {"JumpToPcb",
     false,
     {1, "The is not an Outlining temp. PCB"},
     {1, "The is not an Outlining temp. PCB"}},
    {"SetSwPartConfigurations",
     false,
     {0, "[status 3] Setting Board PartConfigurations"},
     {0, "[status 3] Setting Board PartConfigurations"}},
    {"SetSwAssemblyConfigurations",
     false,
     {0, "[status 3] Setting Assembly Configurations"},
     {0, "[status 3] Setting Assembly Configurations"}},
    {"ShowMaxHeightViolations",
     false,
     {0, "[status 3] Setting Max Height Violation Configurations"},
     {0, "[status 3] Setting Max Height Violation Configurations"}},
    {"ShowPartUseage",
     false,
     {0, "U1 | C:\\Designs\\RectangularAutoParts\\SOIC8.sldprt | Auto | SOIC8"},
     {0, "U1 | C:\\Designs\\RectangularAutoParts\\SOIC8.sldprt | Auto | SOIC8"}},
    {"ShowMissingParts", false, {0, "U1 | SOIC8 | Part | SOIC8"}, {0, "U1 | SOIC8 | Part | SOIC8"}},
    {"PlaceLibParts",
     false,
     {0, "[status 3] Place Parts in PCB Document"},
     {0, "[status 3] Place Parts in PCB Document"}},
    {"SetLibComponentStepFile",
     true,
     {0, "C:\\Models\\cap-d5.step | Embedded | Generic"},
     {0, "C:\\Models\\cap-d5.step | Embedded | Generic"}},
    {"AboutDoRovezav", false, {0, "Extension Details :"}, {0, "Extension Details :"}},
    {"ExportSolidWorksThread",
     false,
     {0, "Command not yet implemented"},
     {0, "Command not yet implemented"}},
    {"AddBomConfigurations",
     false,
     {0, "Part Counts: Assembly > 3 | PCB > 3"},
     {0, "Part Counts: Assembly > 3 | PCB > 3"}},
    {"UpdateHeightsFromSW", false, {0, "Heights : 3 unchanged"}, {0, "Heights : 3 unchanged"}},
    {"Load3dModelFieldFromXrefFile",
     false,
     {1, "Part Xref File not set : FootprintXrefFile"},
     {1, "Part Xref File not set : FootprintXrefFile"}},
    {"CreateVariantConfigurations",
     false,
     {0, "No Variants defined in the current Project"},
     {0, "No Variants defined in the current Project"}},
    {"SendOutlineToAssy",
     false,
     {1, "Error | the Current PCB is not an Outline PCB"},
     {1, "Error | the Current PCB is not an Outline PCB"}},
    {"NewPcbFromSolidWorks",
     false,
     {0, "Part Counts: Assembly > 3 | PCB > 0"},
     {0, "Part Counts: Assembly > 3 | PCB > 0"}},
    {"ImportHeightRulesFromAssembly",
     false,
     {0, "No Height Rule feature found in : RectangularOutLineTop Layer_CoreSubPart.sldprt"},
     {0, "No Height Rule feature found in : RectangularOutLineTop Layer_CoreSubPart.sldprt"}},
    {"ImportKeepoutsFromAssembly",
     false,
     {0, "No Keepout feature found in : RectangularOutLineTop Layer_CoreSubPart.sldprt"},
     {0, "No Keepout feature found in : RectangularOutLineTop Layer_CoreSubPart.sldprt"}},
    {"ImportTopPads",
     false,
     {0, "No Top Pads feature found in : RectangularOutLineTop Layer_CoreSubPart.sldprt"},
     {0, "No Top Pads feature found in : RectangularOutLineTop Layer_CoreSubPart.sldprt"}},
    {"ImportBottomPads",
     false,
     {0, "No Bottom Pads feature found in : RectangularOutLineTop Layer_CoreSubPart.sldprt"},
     {0, "No Bottom Pads feature found in : RectangularOutLineTop Layer_CoreSubPart.sldprt"}},
    {"EditXrefFile",
     false,
     {0, "[form] Footprint to Part Xref"},
     {0, "[form] Footprint to Part Xref"}},
    {"UtilityCommand", false, {0, "[command] UtilityCommand"}, {0, "[command] UtilityCommand"}},
    {"Help", false, {0, "HTML file does not exist"}, {0, "HTML file does not exist"}},
    {"GettingStarted", false, {0, "GettingStartedGuide.chm"}, {0, "GettingStartedGuide.chm"}},
    {"CreateVirtualSwBom",
     false,
     {0, "Virtual BOM assembly not made, the assembly is kept : C:\\Designs\\Rectangular.sldasm"},
     {0, "Virtual BOM assembly not made, the assembly is kept : C:\\Designs\\Rectangular.sldasm"}},
    {"CheckForDuplicateElements",
     false,
     {0, "[form] Duplicate Objects"},
     {0, "[form] Duplicate Objects"}},
    {"CheckForZeroLengthElements",
     false,
     {0, "[form] Zero Length Tracks and Arcs"},
     {0, "[form] Zero Length Tracks and Arcs"}},
    {"CreatePCBLib", false, {0, "[command] CreatePCBLib"}, {0, "[command] CreatePCBLib"}},
    {"InvokePcbTools", false, {0, "[form] PCB Tools : Part"}, {0, "[form] PCB Tools : Part"}},
    {"JumpToSketchElementLocation",
     false,
     {1, "Error | No sketch activated"},
     {1, "Error | No sketch activated"}},
    {"SetSwPartFromPcbLib",
     true,
     {1, "No part found for footprint : CAP-D5"},
     {1, "No part found for footprint : CAP-D5"}},
    {"BodiesToPart",
     true,
     {1, "No body made a feature, part not saved : CAP-D5"},
     {1, "No body made a feature, part not saved : CAP-D5"}},
    {"BodiesFromPart",
     true,
     {1, "Falied to get active SolidWorks part"},
     {1, "Falied to get active SolidWorks part"}},
    {"CheckTopPads", false, {0, "[command] CheckTopPads"}, {0, "[command] CheckTopPads"}},
    {"CheckBottomPads", false, {0, "[command] CheckBottomPads"}, {0, "[command] CheckBottomPads"}},
    {"CheckVias", false, {0, "[command] CheckVias"}, {0, "[command] CheckVias"}},
    {"CheckTopTracks", false, {0, "[command] CheckTopTracks"}, {0, "[command] CheckTopTracks"}},
    {"CheckBottomTracks",
     false,
     {0, "[command] CheckBottomTracks"},
     {0, "[command] CheckBottomTracks"}},
    {"CheckTopOverlay", false, {0, "[command] CheckTopOverlay"}, {0, "[command] CheckTopOverlay"}},
    {"CheckBottomOverlay",
     false,
     {0, "[command] CheckBottomOverlay"},
     {0, "[command] CheckBottomOverlay"}},
    {"CheckTopOverlayText",
     false,
     {0, "[command] CheckTopOverlayText"},
     {0, "[command] CheckTopOverlayText"}},
    {"CheckBottomOverlayText",
     false,
     {0, "[command] CheckBottomOverlayText"},
     {0, "[command] CheckBottomOverlayText"}},
    {"CheckTopPolygons",
     false,
     {0, "[command] CheckTopPolygons"},
     {0, "[command] CheckTopPolygons"}},
    {"CheckBottomPolygons",
     false,
     {0, "[command] CheckBottomPolygons"},
     {0, "[command] CheckBottomPolygons"}},
    {"CheckTopAssemblyData",
     false,
     {0, "[command] CheckTopAssemblyData"},
     {0, "[command] CheckTopAssemblyData"}},
    {"CheckBottomAssemblyData",
     false,
     {0, "[command] CheckBottomAssemblyData"},
     {0, "[command] CheckBottomAssemblyData"}},
    {"SetSketchRounding",
     false,
     {0, "[input] Sketch Rounding Value"},
     {0, "[input] Sketch Rounding Value"}},
    {"RoundSketchCoords",
     false,
     {0, "Rounded the positions of 3 components to 3 decimals of a metre"},
     {0, "Rounded the positions of 3 components to 3 decimals of a metre"}},
};

/// A case is named by its command in test reports.
void PrintTo(const TExitCase& aCase, std::ostream* aOut)
{
  *aOut << aCase.Command;
}

/// The source tree this test was compiled from (this file lies in tests/tools).
std::string SourceRoot()
{
  const std::string This = __FILE__;
  return This.substr(0, This.rfind("/tests/tools/"));
}

class ExitCodeTableTest : public ::testing::TestWithParam<TExitCase>
{
protected:
  /// The model of the rectangular example, built once for all cases on a drive of the suite's.
  static void SetUpTestSuite()
  {
    Built = CreateUniqueTempDir("exit-code-table-model-");
    std::filesystem::copy_file(SourceRoot() + "/examples/rectangular-board.json",
                               Built + "/board.json");
    int ExitCode = -1;
    BuildOutput = RunHostInFolder(Built, "--auto",
                                  "'" + Built + "/board.json' CreateSolidWorksAssembly", ExitCode);
    BuildExitCode = ExitCode;
  }
  static void TearDownTestSuite() { DeleteTree(Built); }

  void SetUp() override
  {
    ASSERT_EQ(BuildExitCode, 0) << BuildOutput;
    Folder = CreateUniqueTempDir("exit-code-table-");
  }
  void TearDown() override { DeleteTree(Folder); }

  /// Runs aCase's command with --auto on a copy of the built drive and settings, the assembly
  /// open, on aBoard (the library for the library commands); checks the outcome and gives the
  /// output.
  void Expect(const TExitCase& aCase, const nlohmann::json& aBoard, const TOutcome& aOutcome)
  {
    DeleteTree(Folder + "/c");
    std::filesystem::copy(Built + "/c", Folder + "/c", std::filesystem::copy_options::recursive);
    if (std::filesystem::exists(Built + "/registry.json"))
      std::filesystem::copy_file(Built + "/registry.json", Folder + "/registry.json",
                                 std::filesystem::copy_options::overwrite_existing);
    const std::string Board = Folder + "/board.json";
    if (aCase.OnLibrary)
      std::filesystem::copy_file(SourceRoot() + "/examples/step-library.json", Board,
                                 std::filesystem::copy_options::overwrite_existing);
    else
      std::ofstream(Board) << aBoard.dump(1);
    int ExitCode = -1;
    const std::string Output = RunHostInFolder(
        Folder, "--auto",
        "--cad 'C:\\Designs\\Rectangular.sldasm' '" + Board + "' " + aCase.Command, ExitCode);
    EXPECT_EQ(ExitCode, aOutcome.ExitCode) << Output;
    const std::string Command = std::string("[command] ") + aCase.Command;
    EXPECT_TRUE(
        InOrder(Output, {aOutcome.Line, aOutcome.ExitCode == 0
                                            ? Command + " done"
                                            : Command + " failed (an error stopped the command"}))
        << Output;
    if (aOutcome.ExitCode != 0)
      EXPECT_NE(Output.find("[command] nothing saved after the failed command"), std::string::npos)
          << Output;
  }

  static nlohmann::json ExampleBoard()
  {
    std::ifstream In(SourceRoot() + "/examples/rectangular-board.json");
    return nlohmann::json::parse(In);
  }

  static inline std::string Built, BuildOutput;
  static inline int BuildExitCode = -1;
  std::string Folder;
};

TEST(ExitCodeTable, HoldsEveryCommandOfTheListInItsOrder)
{
  ASSERT_EQ(std::size(cExitCases), cDoRovezavCommandList.size());
  for (size_t I = 0; I < cDoRovezavCommandList.size(); ++I)
    EXPECT_EQ(cExitCases[I].Command, cDoRovezavCommandList[I].Name);
}

TEST_P(ExitCodeTableTest, WithTheModel)
{
  Expect(GetParam(), ExampleBoard(), GetParam().WithModel);
}

TEST_P(ExitCodeTableTest, OnABoardWithoutOutline)
{
  nlohmann::json Board = ExampleBoard();
  Board["outline"]["segments"] = nlohmann::json::array();
  Expect(GetParam(), Board, GetParam().OnRefusedBoard);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, ExitCodeTableTest, ::testing::ValuesIn(cExitCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.Command); });

} // namespace
