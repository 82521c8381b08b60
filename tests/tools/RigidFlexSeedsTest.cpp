// The round trips on the rigid-flex variants of seeded awkward boards, through the host program:
// each variant builds one assembly per board region; on the unchanged model each read-back changes
// nothing or refuses the model with its one row, every update of the PCB is refused with its row
// and changes nothing, and a new PCB from the model is refused and writes no file. The generator's
// variants are checked too: the seed's board with a master stack and board regions inside its
// outline, the awkward board itself left as it was.
#include "platform/host/sim/SimAwkwardBoard.h"
#include "platform/host/sim/SimBoardNumbers.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RoundTripCompare.h"
#include "tests/support/RunCommand.h"
#include "tests/support/UpdateBoxes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using nlohmann::json;

/// A seed whose rigid-flex variant CI runs, and what its variant holds that the other's does not.
struct TRigidFlexSeed
{
  uint32_t Seed;
  int Size;
  const char* Holds;
};

void PrintTo(const TRigidFlexSeed& aSeed, std::ostream* aOut)
{
  *aOut << "seed " << aSeed.Seed << " size " << aSeed.Size;
}

const TRigidFlexSeed cRigidFlexSeeds[] = {
    {36, 6, "built top and bottom, a component on a flex region, cut-outs across region edges"},
    {31, 6, "built per layer, four regions, a mounting hole across a region edge"},
    // A round top pad cut by the rigid region's slanted edge left a line too short to keep; the
    // gap it left made the region's top pads an open contour that could not be extruded.
    {14168, 10, "a round pad across a slanted region edge"}};

/// The board regions of a variant's board file: name and sub-stack, in file order.
std::vector<std::pair<std::string, std::string>> RegionsOf(const json& aBoard)
{
  std::vector<std::pair<std::string, std::string>> Regions;
  for (const auto& Object : aBoard["objects"])
    if (Object.contains("layerStack"))
      Regions.emplace_back(Object["name"], Object["layerStack"]);
  return Regions;
}

TEST(RigidFlexBoardTest, TheVariantIsTheSeedsBoardWithSubStacksAndRegionsInsideItsOutline)
{
  using namespace BoardNumbers;
  std::map<std::string, int> Total;
  for (const auto& [Seed, Size, Holds] : cRigidFlexSeeds)
  {
    SCOPED_TRACE(Holds);
    const TAwkwardBoard Own = GenerateAwkwardBoard(Seed, Size);
    const TAwkwardBoard Made = GenerateRigidFlexBoard(Seed, Size);
    EXPECT_EQ(GenerateRigidFlexBoard(Seed, Size).Board, Made.Board) << Seed;
    EXPECT_EQ(Made.Settings, Own.Settings) << Seed;
    const json Board = json::parse(Made.Board), Awkward = json::parse(Own.Board);
    // The awkward board's objects come first, as they were; the regions after them.
    ASSERT_GT(Board["objects"].size(), Awkward["objects"].size()) << Seed;
    for (size_t I = 0; I < Awkward["objects"].size(); ++I)
      EXPECT_EQ(Board["objects"][I], Awkward["objects"][I]) << Seed << " object " << I;
    EXPECT_EQ(Board["outline"], Awkward["outline"]) << Seed;
    // A rigid sub-stack of four copper layers and a flex one of Top and Bottom.
    const json& Substacks = Board["stackup"]["master"]["substacks"];
    ASSERT_EQ(Substacks.size(), 2u) << Seed;
    EXPECT_EQ(Substacks[0]["name"], "Rigid");
    EXPECT_EQ(Substacks[0]["layers"].size(), 4u);
    EXPECT_EQ(Substacks[1]["name"], "Flex");
    EXPECT_EQ(Substacks[1]["flex"], true);
    EXPECT_EQ(Substacks[1]["layers"].size(), 2u);
    // 2 to 4 regions, rigid and flex by turns, each clear of the rounded or chamfered corners and
    // of the bite out of the bottom edge.
    const auto Regions = RegionsOf(Board);
    EXPECT_GE(Regions.size(), 2u) << Seed;
    EXPECT_LE(Regions.size(), 4u) << Seed;
    for (size_t I = 1; I < Regions.size(); ++I)
      EXPECT_NE(Regions[I].second, Regions[I - 1].second) << Seed;
    const auto [Left, Right, Bottom, Top] = OutlineExtent(Board);
    for (const auto& Object : Board["objects"])
      if (Object.contains("layerStack"))
        for (const auto& Point : Object["points"])
        {
          EXPECT_GT(Point[0].get<double>(), Left + cMaxCornerMil / 2) << Seed << Object.dump();
          EXPECT_LT(Point[0].get<double>(), Right - cMaxCornerMil / 2) << Seed << Object.dump();
          EXPECT_GT(Point[1].get<double>(), Bottom + cEdgeMarginMil / 2) << Seed << Object.dump();
          EXPECT_LT(Point[1].get<double>(), Top - cMaxCornerMil / 2) << Seed << Object.dump();
        }
    for (const auto& [Kind, Count] : Made.Kinds)
      Total[Kind] += Count;
  }
  for (const char* Kind :
       {"rigid-flex board", "rigid-flex region rigid", "rigid-flex region flex",
        "rigid-flex region clockwise", "rigid-flex region anticlockwise",
        "rigid-flex component on a flex region", "rigid-flex cut-out across a region edge",
        "rigid-flex hole across a region edge", "MultiLayerMode on", "MultiLayerMode off"})
    EXPECT_GT(Total[Kind], 0) << Kind;
}

/// One seed's rigid-flex variant built in a folder of the test's own.
class RigidFlexSeedsTest : public TExampleCopiesTest,
                           public ::testing::WithParamInterface<TRigidFlexSeed>
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    Made = GenerateRigidFlexBoard(GetParam().Seed, GetParam().Size);
    Write("registry.json", Made.Settings);
    BoardFile = Write("board.json", Made.Board);
    const std::string Name = Made.PcbName.substr(Made.PcbName.rfind('\\') + 1);
    Assembly = Made.PcbName.substr(0, Made.PcbName.rfind('.')) + ".sldasm";
    const std::string Why = Name.substr(0, Name.rfind('.')) +
                            ".sldasm is a rigid-flex model, its board is one part per board region";
    ReadRefused = "Not read : " + Why;
    UpdateRefused = "Not updated : " + Why;
  }

  /// The host program on the seed's folder, boxes answered from aScript (else their defaults).
  std::string Run(const std::string& aArguments, const std::string& aScript = "")
  {
    const std::string Answering =
        aScript.empty() ? std::string("--auto") : "--script '" + Write("script.txt", aScript) + "'";
    return RunHostInFolder(Folder, Answering, aArguments, ExitCode);
  }

  /// The error rows of an output, in order, without their "[messages] Error | ".
  static std::vector<std::string> Errors(const std::string& aOut)
  {
    std::vector<std::string> Rows;
    std::istringstream Lines(aOut);
    for (std::string Line; std::getline(Lines, Line);)
      if (const std::string Prefix = "[messages] Error | "; Line.starts_with(Prefix))
        Rows.push_back(Line.substr(Prefix.size()));
    return Rows;
  }

  /// After a command that must change nothing: the board file and every file of drive C: as
  /// built (no document changed, none new), nothing saved; the settings put back, which the panel
  /// stores its boxes in.
  void ExpectNothingChanged(const std::string& aCommand, const std::string& aOut)
  {
    const std::string What = Seed() + aCommand + "\n" + aOut;
    EXPECT_EQ(FirstBoardDifference(Made.Board, Read(BoardFile)), "") << What;
    EXPECT_EQ(FirstDocumentDifference(Drive, Files("/c")), "") << What;
    EXPECT_EQ(aOut.find("[board] saved"), std::string::npos) << What;
    EXPECT_EQ(aOut.find("[cad] saved"), std::string::npos) << What;
    Write("board.json", Made.Board);
    Write("registry.json", Made.Settings);
  }

  std::string Seed() const
  {
    return "rigid-flex variant of seed " + std::to_string(GetParam().Seed) + ", ";
  }

  TAwkwardBoard Made;
  std::string BoardFile, Assembly, ReadRefused, UpdateRefused;
  /// Every file of drive C: as the build left it.
  std::map<std::string, std::string> Drive;
  int ExitCode = -1;
};

TEST_P(RigidFlexSeedsTest, TheModelIsBuiltPerRegionAndNoCommandChangesIt)
{
  const std::string Built = Run("'" + BoardFile + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Seed() << Built;
  for (const char* Row : {"Failed to Extrude", "unsuitable for extrusion"})
    EXPECT_EQ(Built.find(Row), std::string::npos) << Seed() << Built;
  for (const auto& [Region, Stack] : RegionsOf(json::parse(Made.Board)))
    EXPECT_TRUE(InOrder(Built, {"[cad] saved C:\\Designs\\" + Region + "_BoardOutline.sldasm",
                                "[cad] saved C:\\Designs\\" + Region + "_Assembly.sldasm",
                                "[cad] saved " + Assembly}))
        << Seed() << Region << "\n"
        << Built;
  Drive = Files("/c");
  // The placement commands read the components of the region assemblies and find them where the
  // PCB has them; the board readers refuse the model.
  const struct
  {
    const char* Command;
    int Exit;
  } ReadBacks[] = {{"ImportFromSolidWorks", 1},
                   {"ImportBoardOutlineFromSW", 1},
                   {"ImportMountingHolesFromSW", 1},
                   {"ImportTopPads", 1},
                   {"ImportBottomPads", 1},
                   {"ImportKeepoutsFromAssembly", 1},
                   {"ImportHeightRulesFromAssembly", 1},
                   {"ShowPlacementDifferences", 0},
                   {"UpdateComponentLocationsFromSW", 0},
                   {"UpdateHeightsFromSW", 0},
                   {"SynchSwComponentLocations", 0}};
  for (const auto& [Command, Exit] : ReadBacks)
  {
    const std::string Out = Run("--cad '" + Assembly + "' '" + BoardFile + "' " + Command);
    EXPECT_EQ(ExitCode, Exit) << Seed() << Command << "\n" << Out;
    EXPECT_EQ(Errors(Out),
              Exit == 0 ? std::vector<std::string>{} : std::vector<std::string>{ReadRefused})
        << Seed() << Command << "\n"
        << Out;
    ExpectNothingChanged(Command, Out);
  }
  // A new PCB from the model: refused, and no file written on drive C:.
  const std::string NewPcb = Run("--cad '" + Assembly + "' NewPcbFromSolidWorks");
  EXPECT_EQ(ExitCode, 1) << Seed() << "NewPcbFromSolidWorks\n" << NewPcb;
  EXPECT_EQ(Errors(NewPcb), std::vector<std::string>{ReadRefused})
      << Seed() << "NewPcbFromSolidWorks\n"
      << NewPcb;
  ExpectNothingChanged("NewPcbFromSolidWorks", NewPcb);
  // Each box of the update dialog, whatever the settings build: the model is refused before any
  // update is made.
  for (const auto& [Box, Option] : cDialogBoxes)
  {
    const std::string Command = std::string("UpdateOutlinePart, box ") + Box;
    const std::string Out = Run("--cad '" + Assembly + "' '" + BoardFile + "' UpdateOutlinePart",
                                std::string("Tick ") + Box + "\nClick OK\n");
    EXPECT_EQ(ExitCode, 1) << Seed() << Command << "\n" << Out;
    EXPECT_EQ(Errors(Out), std::vector<std::string>{UpdateRefused}) << Seed() << Command << "\n"
                                                                    << Out;
    ExpectNothingChanged(Command, Out);
  }
  // The panel's PCB tab with every box of its PCB branch: each update the boxes run refuses the
  // model with the same row, and the run fails with it.
  const std::string Shown =
      Run("'" + BoardFile + "' --panel DoRovezavNew2014", "Tick cbUpdateMode\n");
  Write("registry.json", Made.Settings);
  std::string Script = "Tick cbUpdateMode\n";
  for (const auto& Box : PcbBranchBoxes(Shown))
    Script += "Tick VST1 > PCB > " + Box + "\n";
  const std::string Out =
      Run("'" + BoardFile + "' --panel DoRovezavNew2014", Script + "Click btnUpdate\n");
  EXPECT_EQ(ExitCode, 1) << Seed() << "panel PCB tab Update\n" << Out;
  const auto Rows = Errors(Out);
  EXPECT_FALSE(Rows.empty()) << Seed() << "panel PCB tab Update\n" << Out;
  EXPECT_EQ(Rows, std::vector<std::string>(Rows.size(), UpdateRefused))
      << Seed() << "panel PCB tab Update\n"
      << Out;
  ExpectNothingChanged("panel PCB tab Update", Out);
}

std::string SeedName(const ::testing::TestParamInfo<TRigidFlexSeed>& aInfo)
{
  return "Seed" + std::to_string(aInfo.param.Seed) + "Size" + std::to_string(aInfo.param.Size);
}

INSTANTIATE_TEST_SUITE_P(RigidFlexVariants, RigidFlexSeedsTest,
                         ::testing::ValuesIn(cRigidFlexSeeds), SeedName);

} // namespace
