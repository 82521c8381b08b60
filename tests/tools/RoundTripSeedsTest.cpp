// The round trips on seeded awkward boards, through the host program as a user runs the commands:
// each board is built, then every read-back command runs on the unchanged model, every box of the
// update dialog and the panel's Update run on the unchanged PCB, and nothing may change: the board
// file object for object, every CAD document byte for byte, nothing saved. The generator's boards
// are checked too: the same seed the same bytes, and over the CI seeds every kind made.
#include "platform/host/sim/SimAwkwardBoard.h"
#include "platform/host/sim/SimBoardChanges.h"
#include "platform/host/sim/SimBoardFile.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RoundTripCompare.h"
#include "tests/support/RunCommand.h"
#include "tests/support/UpdateBoxes.h"
#include "tests/tools/StepVolumes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

/// A seed CI runs and the size of its board (objects besides the outline).
struct TCiSeed
{
  uint32_t Seed;
  int Size;
};

void PrintTo(const TCiSeed& aSeed, std::ostream* aOut)
{
  *aOut << "seed " << aSeed.Seed << " size " << aSeed.Size;
}

/// The seeds CI runs: each passes every property below, and together they make every kind.
// 27: a ring-sector cut-out near the edge was left out of the build as if outside the board;
// 33: a stroked circle fitted with arcs was not known again and replaced on every import;
// 329: an open keep-out track, which the build leaves out, deleted by the keep-out import.
const std::vector<TCiSeed> cCiSeeds = {{18, 6}, {25, 6}, {42, 6}, {27, 6}, {33, 6}, {329, 6}};

/// Seeds that found a fault, since mended (a test of its own guards each mend), or that make a
/// kind the CI seeds do not. They pass every round trip in the longer scan
/// (scripts/roundtrip-seeds), which CI has no time for; CI builds their boards, and with the CI
/// seeds they make every kind.
struct TKindSeed
{
  uint32_t Seed;
  int Size;
  const char* Why;
};

const TKindSeed cKindSeeds[] = {
    {41, 6, "found a concave outline arc drawn anticlockwise called changed on an unchanged model"},
    {20, 6, "found MultiLayerMode's Polygons update dropping the bosses of all nets but one"},
    {5, 6, "found repeated designators paired by designator and moved"},
    {23, 6, "makes a slot mounting hole"},
    {4, 6, "found a component without height given one by UpdateHeightsFromSW"},
    {12, 6, "found a four-layer board's unchanged PCB rewriting a layer part on update"},
    {40, 6, "found repeated designators paired by designator and moved"},
    {43, 6, "makes a round top pad"}};

/// A seed whose round trip meets a fault not yet mended, with the fault: it waits until the fault
/// is mended.
struct TWaitingSeed
{
  uint32_t Seed;
  int Size;
  const char* Fault;
};

/// What the generator must make over the CI and kind seeds, one name per kind and way of drawing
/// the round trips have to survive.
const char* const cEveryKind[] = {"outline convex arc",
                                  "outline concave arc",
                                  "outline chamfer",
                                  "outline arcs stroked",
                                  "outline clockwise",
                                  "outline anticlockwise",
                                  "outline on a mechanical layer",
                                  "cut-out rectangle",
                                  "cut-out circle",
                                  "cut-out obround",
                                  "cut-out rounded rectangle",
                                  "cut-out polygon",
                                  "cut-out stroked arcs",
                                  "cut-out near the edge",
                                  "hole round plated mounting",
                                  "hole round non-plated mounting",
                                  "hole slot plated mounting",
                                  "hole slot non-plated mounting",
                                  "hole with net",
                                  "hole slot turned",
                                  "via",
                                  "pad round top",
                                  "pad round bottom",
                                  "pad rectangle top",
                                  "pad rectangle bottom",
                                  "pad octagon top",
                                  "pad roundRect bottom",
                                  "pad rotatedRect top",
                                  "track Top",
                                  "track Bottom",
                                  "track inner",
                                  "arc Top",
                                  "text overlay",
                                  "text copper",
                                  "polygons of 1 nets on one layer",
                                  "polygons of 2 nets on one layer",
                                  "polygons of 3 nets on one layer",
                                  "keep-out ring of tracks",
                                  "keep-out ring of tracks and arcs",
                                  "keep-out ring of arcs",
                                  "keep-out open track",
                                  "keep-out fill",
                                  "keep-out region",
                                  "keep-out on Top",
                                  "keep-out on Bottom",
                                  "keep-out on inner",
                                  "keep-out on KeepOut",
                                  "room with height rule top",
                                  "room with height rule bottom",
                                  "silkscreen sliver of no area",
                                  "parameters PN|Value",
                                  "parameters PN|Value|DesList",
                                  "parameters Comment|Footprint",
                                  "component without a schematic part",
                                  "component top",
                                  "component bottom",
                                  "component at a right angle",
                                  "component at 45 degrees",
                                  "component at another angle",
                                  "component body off its origin",
                                  "component with height",
                                  "component without height",
                                  "designator repeated",
                                  "footprint with several heights",
                                  "board with one component",
                                  "board without components",
                                  "board with several components",
                                  "stack none",
                                  "stack one record",
                                  "stack 2 copper",
                                  "stack 4 copper",
                                  "stack 6 copper",
                                  "board over 62 mil",
                                  "board up to 62 mil",
                                  "board over 62 mil with bottom parts",
                                  "MultiLayerMode on",
                                  "MultiLayerMode off",
                                  "OrientationIsFront on",
                                  "OrientationIsFront off",
                                  "DoCutOuts on",
                                  "DoCutOuts off",
                                  "DoPads on",
                                  "DoPads off",
                                  "DoKeepouts on",
                                  "DoKeepouts off",
                                  "DoHeightRules on",
                                  "DoHeightRules off"};

TEST(AwkwardBoardTest, TheSameSeedGivesTheSameBytesAndEachSeedItsOwnBoard)
{
  for (const uint32_t Seed : {0u, 7u, 4000000000u})
  {
    const TAwkwardBoard First = GenerateAwkwardBoard(Seed, 25),
                        Again = GenerateAwkwardBoard(Seed, 25);
    EXPECT_EQ(First.Board, Again.Board) << Seed;
    EXPECT_EQ(First.Settings, Again.Settings) << Seed;
    EXPECT_EQ(First.Kinds, Again.Kinds) << Seed;
    EXPECT_NE(First.Board, GenerateAwkwardBoard(Seed + 1, 25).Board) << Seed;
  }
}

TEST(AwkwardBoardTest, EveryBoardLoadsAndHoldsItsObjectsInsideTheOutline)
{
  std::vector<TCiSeed> Seeds = cCiSeeds;
  for (const auto& Kept : cKindSeeds)
    Seeds.push_back({Kept.Seed, Kept.Size});
  for (const auto& [Seed, Size] : Seeds)
  {
    const TAwkwardBoard Made = GenerateAwkwardBoard(Seed, Size);
    const TBoardFileRead Read = ReadBoardJson(Made.Board, "seed", nullptr);
    ASSERT_TRUE(Read.Board) << Seed << ": " << Read.Error;
    EXPECT_TRUE(Read.Warnings.empty()) << Seed;
    // Saved again, the text is the same: the generator writes what a save writes.
    EXPECT_EQ(WriteBoardJson(*Read.Board), Made.Board) << Seed;
    const auto Board = nlohmann::json::parse(Made.Board);
    const auto [Left, Right, Bottom, Top] = OutlineExtent(Board);
    for (const auto& Object : Board["objects"])
      if (Object.contains("x") && Object.contains("y"))
      {
        EXPECT_GT(Object["x"].get<double>(), Left) << Seed << ": " << Object.dump();
        EXPECT_LT(Object["x"].get<double>(), Right) << Seed << ": " << Object.dump();
        EXPECT_GT(Object["y"].get<double>(), Bottom) << Seed << ": " << Object.dump();
        EXPECT_LT(Object["y"].get<double>(), Top) << Seed << ": " << Object.dump();
      }
    EXPECT_NE(Made.Settings.find("vantori-registry"), std::string::npos);
  }
}

TEST(AwkwardBoardTest, EveryKindIsMadeOverTheCiAndKindSeeds)
{
  std::map<std::string, int> Total;
  for (const auto& [Seed, Size] : cCiSeeds)
    for (const auto& [Kind, Count] : GenerateAwkwardBoard(Seed, Size).Kinds)
      Total[Kind] += Count;
  for (const auto& [Seed, Size, Why] : cKindSeeds)
    for (const auto& [Kind, Count] : GenerateAwkwardBoard(Seed, Size).Kinds)
      Total[Kind] += Count;
  for (const auto& [Kind, Count] : Total)
    std::cout << "  " << Kind << ": " << Count << "\n";
  for (const char* Kind : cEveryKind)
    EXPECT_GT(Total[Kind], 0) << Kind;
}

/// A seeded test's name: "Seed18Size6".
std::string SeedName(const ::testing::TestParamInfo<TCiSeed>& aInfo)
{
  return "Seed" + std::to_string(aInfo.param.Seed) + "Size" + std::to_string(aInfo.param.Size);
}

/// One CI seed's board built in a folder of the test's own.
class RoundTripSeedsTest : public TExampleCopiesTest, public ::testing::WithParamInterface<TCiSeed>
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    Made = GenerateAwkwardBoard(GetParam().Seed, GetParam().Size);
    Write("registry.json", Made.Settings);
    BoardFile = Write("board.json", Made.Board);
    Assembly = Made.PcbName.substr(0, Made.PcbName.rfind('.')) + ".sldasm";
  }

  /// The host program on the seed's folder, boxes answered from aScript (else their defaults).
  std::string Run(const std::string& aArguments, const std::string& aScript = "")
  {
    const std::string Answering =
        aScript.empty() ? std::string("--auto") : "--script '" + Write("script.txt", aScript) + "'";
    return RunHostInFolder(Folder, Answering, aArguments, ExitCode);
  }

  /// Builds the model; false (with a failure) when the build fails.
  bool Build()
  {
    const std::string Out = Run("'" + BoardFile + "' CreateSolidWorksAssembly");
    EXPECT_EQ(ExitCode, 0) << Seed() << "CreateSolidWorksAssembly\n" << Out;
    // Every feature the build set out to make is made: what it cannot outline it leaves out alone;
    // and no warning that a document it has just made and saved itself is open already.
    for (const char* Row :
         {"Failed to Extrude", "unsuitable for extrusion", "Sw Open Warning : File Already Open"})
      EXPECT_EQ(Out.find(Row), std::string::npos) << Seed() << "CreateSolidWorksAssembly\n" << Out;
    BuildOut = Out;
    Built = Read(BoardFile);
    Model = CadDocuments(Folder + "/c");
    // Each part holds the schematic parameters of the first component placed from it, that
    // component told by its tag, also where designators repeat.
    EXPECT_EQ(FirstPartPropertiesDifference(Built, Made.Settings, ReadCadDocuments(Folder + "/c")),
              "")
        << Seed() << "CreateSolidWorksAssembly, the parts' schematic parameters\n"
        << Out;
    EXPECT_GT(Model.size(), 1u) << Seed() << "CreateSolidWorksAssembly\n" << Out;
    return ExitCode == 0 && Model.size() > 1;
  }

  /// After a command that must change nothing: the board file and every CAD document as built,
  /// nothing saved; the board put back for the next command.
  void ExpectNothingChanged(const std::string& aCommand, const std::string& aOut)
  {
    const std::string What = Seed() + aCommand + "\n" + aOut;
    EXPECT_EQ(FirstBoardDifference(Built, Read(BoardFile)), "") << What;
    EXPECT_EQ(FirstDocumentDifference(Model, CadDocuments(Folder + "/c")), "") << What;
    EXPECT_EQ(aOut.find("[board] saved"), std::string::npos) << What;
    EXPECT_EQ(aOut.find("[cad] saved"), std::string::npos) << What;
    Write("board.json", Built);
  }

  /// One change in the model drawn from the seed, then its read back: exactly that change in the
  /// board file, and the rows naming it.
  void ExpectModelChangeReadBack();

  /// "AddBomConfigurations" on the model as built changes nothing; with every schematic part's
  /// "Value" changed in the PCB it writes the new values into the parts, and again nothing more.
  void ExpectParametersWrittenOnce();

  std::string Seed() const
  {
    return "seed " + std::to_string(GetParam().Seed) + " size " + std::to_string(GetParam().Size) +
           ", ";
  }

  TAwkwardBoard Made;
  std::string BoardFile, Assembly, Built, BuildOut;
  std::map<std::string, std::string> Model;
  int ExitCode = -1;
};

/// The row part naming a shape left out for enclosing no area.
constexpr const char* cNoArea = "its shape encloses no area";

TEST_P(RoundTripSeedsTest, EveryReadBackOfTheUnchangedModelChangesNothing)
{
  ASSERT_TRUE(Build());
  const std::string NoDifferences = "No placement differences between Assembly and PCB";
  // Each command and the rows that tell it found nothing to change.
  const std::vector<std::pair<std::string, std::vector<std::string>>> Commands = {
      {"ImportFromSolidWorks", {"Board outline unchanged", NoDifferences}},
      {"ImportBoardOutlineFromSW", {"Board outline unchanged"}},
      {"ImportMountingHolesFromSW", {"Mounting holes : "}},
      {"ImportTopPads", {}},
      {"ImportBottomPads", {}},
      {"ImportKeepoutsFromAssembly", {}},
      {"ImportHeightRulesFromAssembly", {}},
      {"ShowPlacementDifferences", {"Report | No Placement Differences"}},
      {"UpdateComponentLocationsFromSW", {NoDifferences}},
      {"UpdateHeightsFromSW", {"Heights : "}},
      {"SynchSwComponentLocations", {NoDifferences}}};
  for (const auto& [Command, Rows] : Commands)
  {
    const std::string Out = Run("--cad '" + Assembly + "' '" + BoardFile + "' " + Command);
    EXPECT_EQ(ExitCode, 0) << Seed() << Command << "\n" << Out;
    EXPECT_TRUE(InOrder(Out, Rows)) << Seed() << Command << "\n" << Out;
    ExpectNothingChanged(Command, Out);
  }
  // The outlining check changes nothing, and on a board built top and bottom (where it checks
  // every feature the build outlines, and on both sides whatever the stack) names each shape of no
  // area the build left out. Before the panel, which stores its boxes as the settings.
  const std::string Check = Run("'" + BoardFile + "' CheckForOutlining");
  EXPECT_EQ(ExitCode, 0) << Seed() << "CheckForOutlining\n" << Check;
  ExpectNothingChanged("CheckForOutlining", Check);
  if (Made.Kinds.count("MultiLayerMode off"))
    EXPECT_GE(Occurrences(Check, cNoArea), Occurrences(BuildOut, cNoArea))
        << Seed() << "CheckForOutlining\n"
        << Check << "\nthe build:\n"
        << BuildOut;
  // The SolidWorks tab of the panel: its Update reads the model back.
  const std::string Out =
      Run("--cad '" + Assembly + "' '" + BoardFile + "' --panel DoRovezavNew2014",
          "Select tcViews > SolidWorks\nClick btnUpdate\n");
  EXPECT_EQ(ExitCode, 0) << Seed() << "panel SolidWorks tab Update\n" << Out;
  ExpectNothingChanged("panel SolidWorks tab Update", Out);
}

TEST_P(RoundTripSeedsTest, EveryUpdateOfTheUnchangedPcbChangesNothing)
{
  ASSERT_TRUE(Build());
  for (const auto& [Box, Option] : cDialogBoxes)
  {
    if (Option && Made.Kinds.count(std::string(Option) + " on") == 0)
      continue;
    const std::string Command = std::string("UpdateOutlinePart, box ") + Box;
    const std::string Out = Run("--cad '" + Assembly + "' '" + BoardFile + "' UpdateOutlinePart",
                                std::string("Tick ") + Box + "\nClick OK\n");
    EXPECT_EQ(ExitCode, 0) << Seed() << Command << "\n" << Out;
    ExpectNothingChanged(Command, Out);
  }
  // The panel's PCB tab with every box of its PCB branch that the settings tick, twice: the boxes
  // as the panel shows them once update mode is on (the settings file put back: the panel stores
  // its boxes).
  const std::string Settings = Read(Folder + "/registry.json");
  const std::string Shown =
      Run("'" + BoardFile + "' --panel DoRovezavNew2014", "Tick cbUpdateMode\n");
  Write("registry.json", Settings);
  std::string Script = "Tick cbUpdateMode\n";
  const auto Boxes = PcbBranchBoxes(Shown);
  ASSERT_FALSE(Boxes.empty()) << Seed() << "the panel's PCB branch\n" << Shown;
  for (const auto& Box : Boxes)
  {
    // The box of a feature the settings left out would rightly add it.
    const size_t Last = Box.rfind(" > ");
    const auto Option =
        cPanelBoxOptions.find(Last == std::string::npos ? Box : Box.substr(Last + 3));
    if (Option == cPanelBoxOptions.end() || !Option->second ||
        Made.Kinds.count(std::string(Option->second) + " on"))
      Script += "Tick VST1 > PCB > " + Box + "\n";
  }
  Script += "Click btnUpdate\n";
  for (const char* Pass : {"first", "second"})
  {
    const std::string Command = std::string("panel PCB tab Update, ") + Pass;
    const std::string Out = Run("'" + BoardFile + "' --panel DoRovezavNew2014", Script);
    EXPECT_EQ(ExitCode, 0) << Seed() << Command << "\n" << Out;
    for (const char* Change : {"] Updated ", "] Added ", "] Removed ", "Saved outline part"})
      EXPECT_EQ(Out.find(Change), std::string::npos) << Seed() << Command << "\n" << Out;
    ExpectNothingChanged(Command, Out);
    Write("registry.json", Settings);
  }
  // The assembly's configurations set, then set again: the second run changes nothing.
  const std::string Configurations =
      "--cad '" + Assembly + "' '" + BoardFile + "' SetSwAssemblyConfigurations";
  const std::string First = Run(Configurations);
  EXPECT_EQ(ExitCode, 0) << Seed() << "SetSwAssemblyConfigurations\n" << First;
  EXPECT_EQ(FirstBoardDifference(Built, Read(BoardFile)), "") << Seed() << First;
  Model = CadDocuments(Folder + "/c");
  const std::string Again = Run(Configurations);
  EXPECT_EQ(ExitCode, 0) << Seed() << "SetSwAssemblyConfigurations again\n" << Again;
  ExpectNothingChanged("SetSwAssemblyConfigurations again", Again);
  ExpectParametersWrittenOnce();
}

void RoundTripSeedsTest::ExpectParametersWrittenOnce()
{
  const std::string Bom = "--cad '" + Assembly + "' '" + BoardFile + "' AddBomConfigurations";
  const std::string Unchanged = Run(Bom);
  EXPECT_EQ(ExitCode, 0) << Seed() << "AddBomConfigurations\n" << Unchanged;
  ExpectNothingChanged("AddBomConfigurations", Unchanged);
  int Changed = 0;
  const std::string Edited = ChangeSchematicValues(Built, Changed);
  if (Changed == 0)
    return;
  Write("board.json", Edited);
  const std::string Out = Run(Bom);
  EXPECT_EQ(ExitCode, 0) << Seed() << "AddBomConfigurations, values changed\n" << Out;
  if (Made.Kinds.count("parameters Comment|Footprint") == 0)
    EXPECT_NE(Out.find("Custom Properties added to "), std::string::npos) << Seed() << Out;
  EXPECT_EQ(FirstPartPropertiesDifference(Edited, Made.Settings, ReadCadDocuments(Folder + "/c")),
            "")
      << Seed() << "AddBomConfigurations, values changed\n"
      << Out;
  Built = Edited;
  Model = CadDocuments(Folder + "/c");
  const std::string Again = Run(Bom);
  EXPECT_EQ(ExitCode, 0) << Seed() << "AddBomConfigurations again\n" << Again;
  ExpectNothingChanged("AddBomConfigurations again", Again);
}

/// The board part documents of a drive snapshot (no automatic part), by path below drive C:.
std::vector<std::string> BoardParts(const TCadDocuments& aModel)
{
  std::vector<std::string> Parts;
  for (const auto& [Path, Bytes] : aModel)
    if (Path.ends_with(".sldprt") && Path.find("AutoParts") == std::string::npos)
      Parts.push_back(Path);
  return Parts;
}

double SumOf(const std::vector<double>& aValues)
{
  double Sum = 0;
  for (const double Value : aValues)
    Sum += Value;
  return Sum;
}

/// CI seeds whose change in the PCB meets a fault the update does not yet mend, each with it:
/// they join the change seeds once it is mended.
const std::vector<TWaitingSeed> cWaitingPcbChanges{};

/// What the panel's update of a seed's change leaves in one board part: the feature folder named
/// and its members in order (none: no such folder, as a build of a part without such features),
/// and the rows it says, each once.
struct TPanelChange
{
  uint32_t Seed;
  const char* Part;
  const char* Folder;
  std::vector<std::string> Members;
  std::vector<std::string> Rows;
};

const TPanelChange cPanelChanges[] = {
    // A keep-out added on the top side of a part that held the bottom one: the new boss goes into
    // the folder, before the bottom side's.
    {13,
     "Seed13OutLineTop Layer_CoreSubPart.sldprt",
     "Keepouts",
     {"TopKeepouts", "BottomKeepouts"},
     {"Added TopKeepouts to Seed13OutLineTop Layer_CoreSubPart.sldprt"}},
    // The last keep-out of a side deleted: the boss and its emptied folder go.
    {18,
     "Seed18OutLineBottom Layer_PrePregSubPart.sldprt",
     "Keepouts",
     {},
     {"Removed BottomKeepouts from Seed18OutLineBottom Layer_PrePregSubPart.sldprt: no keep-outs "
      "left on Bottom Layer"}},
    {42,
     "Seed42OutLineTop Layer_CoreSubPart.sldprt",
     "Keepouts",
     {},
     {"Removed TopKeepouts from Seed42OutLineTop Layer_CoreSubPart.sldprt: no keep-outs left on "
      "Top Layer"}},
    // A room with a height rule added: its boss joins the folder after the rule already built.
    {20,
     "Seed20OutLineTop Layer_CoreSubPart.sldprt",
     "HeightRules",
     {"Room3Height", "RoomAddedHeight"},
     {"Height Rule feature added : RoomAddedHeight"}},
    // A track added on the top of a four-layer board: the tracks' boss goes into the layer's
    // folder before the silkscreen, where a build puts it.
    {19,
     "Seed19OutLineTop Layer_PrePregSubPart.sldprt",
     "Top Layer_PrePreg_Folder",
     {"Top Layer_PrePreg", "Top Layer_PrePregTopTracks", "TopSilkScreen"},
     {"Added Top Layer_PrePregTopTracks to Seed19OutLineTop Layer_PrePregSubPart.sldprt"}},
    // A track added on the bottom of a two-layer board built per stack-up record: its one record,
    // named after the top layer, holds the bottom side's box; the boss goes after the vias.
    {24,
     "Seed24OutLineTop Layer_CoreSubPart.sldprt",
     "BoardOutline_Folder",
     {"BoardOutline", "BoardOutlineTopPads", "BoardOutlineBottomPads", "BoardOutlineTopVias",
      "BoardOutlineBottomVias", "BoardOutlineBottomTracks", "TopSilkScreen", "BottomSilkScreen",
      "TopSilkScreenText", "BottomSilkScreenText"},
     {"Added BoardOutlineBottomTracks to Seed24OutLineTop Layer_CoreSubPart.sldprt"}}};

/// The members of a folder of a part document's text; nullopt when the part has no such folder.
std::optional<std::vector<std::string>> FolderMembers(const std::string& aPart,
                                                      const std::string& aFolder)
{
  const auto Doc = nlohmann::json::parse(aPart, nullptr, false);
  for (const auto& Feature : Doc.value("features", nlohmann::json::array()))
    if (Feature.value("name", "") == aFolder && Feature.value("type", "") == "FtrFolder")
      return Feature.value("members", std::vector<std::string>());
  return std::nullopt;
}

/// The CI seeds on which a change in the PCB is checked: every one not waiting.
std::vector<TCiSeed> PcbChangeSeeds()
{
  std::vector<TCiSeed> Seeds;
  for (const auto& Seed : cCiSeeds)
    if (std::none_of(std::begin(cWaitingPcbChanges), std::end(cWaitingPcbChanges),
                     [&](const TWaitingSeed& aWaiting) { return aWaiting.Seed == Seed.Seed; }))
      Seeds.push_back(Seed);
  return Seeds;
}

/// One CI seed's board built, then changed in the PCB.
class PcbChangeSeedsTest : public RoundTripSeedsTest
{
};

TEST_P(PcbChangeSeedsTest, OneChangeInThePcbIsUpdatedAsAFreshBuildMakesIt)
{
  ASSERT_TRUE(Build());
  const TCadDocuments Before = ReadCadDocuments(Folder + "/c");
  const TPcbChange Change = ChangeAwkwardPcb(GetParam().Seed, Built, Made.Settings);
  ASSERT_NE(Change.Board, Built) << Seed() << Change.Kind;
  const std::string Settings = Read(Folder + "/registry.json");
  // The board parts exported after the update and after a fresh build: their volumes.
  const std::vector<std::string> Parts = BoardParts(Before);
  std::string Exports, FreshExports;
  for (size_t I = 0; I < Parts.size(); ++I)
  {
    std::string Name = "C:" + Parts[I];
    std::replace(Name.begin(), Name.end(), '/', '\\');
    const std::string Step = "/part" + std::to_string(I) + ".step";
    Exports += " --export-cad '" + Name + "=" + Folder + Step + "'";
    FreshExports += " --export-cad '" + Name + "=" + Folder + "/fresh" + Step + "'";
  }
  // A fresh build of the changed PCB in a folder of its own, from the same settings.
  std::filesystem::create_directories(Folder + "/fresh");
  Write("fresh/registry.json", Made.Settings);
  const std::string FreshBoard = Write("fresh/board.json", Change.Board);
  const std::string FreshOut =
      RunHostInFolder(Folder + "/fresh", "--auto" + FreshExports,
                      "'" + FreshBoard + "' CreateSolidWorksAssembly", ExitCode);
  ASSERT_EQ(ExitCode, 0) << Seed() << "fresh build after " << Change.Kind << "\n" << FreshOut;
  const TCadDocuments Fresh = ReadCadDocuments(Folder + "/fresh/c");

  Write("board.json", Change.Board);
  const std::string Arguments = (Change.WithAssembly ? "--cad '" + Assembly + "' " : "") + "'" +
                                BoardFile + "' " + Change.Command;
  const std::string What = Seed() + Change.Kind + " (" + Change.What + "), " + Change.Command +
                           (Change.Script.empty() ? "" : " with\n" + Change.Script);
  std::string Out = Run(Arguments + Exports, Change.Script);
  Write("registry.json", Settings);
  EXPECT_EQ(ExitCode, 0) << What << "\n" << Out;
  const TCadDocuments Updated = ReadCadDocuments(Folder + "/c");
  EXPECT_EQ(FirstUpdateDifference(Before, Updated, Fresh, Change.Assemblies), "") << What << "\n"
                                                                                  << Out;
  // The volume of each board part the update changed is the fresh build's.
  for (size_t I = 0; I < Parts.size(); ++I)
  {
    if (!Updated.count(Parts[I]) || Updated.at(Parts[I]) == Before.at(Parts[I]))
      continue;
    const std::string Step = "/part" + std::to_string(I) + ".step";
    const double Volume = SumOf(StepSolidVolumes(Folder + Step)),
                 FreshVolume = SumOf(StepSolidVolumes(Folder + "/fresh" + Step));
    EXPECT_NEAR(Volume, FreshVolume, FreshVolume * 1e-9) << What << "\n" << Parts[I];
  }
  // Each row saying a feature was added to a document ("Added X to P") names a feature the
  // document then holds.
  for (size_t At = Out.find("[messages] Added "); At != std::string::npos;
       At = Out.find("[messages] Added ", At + 1))
  {
    const std::string Row = Out.substr(At + 17, Out.find('\n', At) - At - 17);
    const size_t To = Row.rfind(" to ");
    if (To == std::string::npos)
      continue;
    const auto Part = Updated.find("/Designs/" + Row.substr(To + 4));
    ASSERT_NE(Part, Updated.end()) << What << "\n" << Row;
    const auto Document = CadEdits::ParseDocument(Part->second);
    std::vector<std::string> Names;
    for (const auto& Feature : Document["features"])
      Names.push_back(Feature.value("name", ""));
    EXPECT_NE(std::find(Names.begin(), Names.end(), Row.substr(0, To)), Names.end()) << What << "\n"
                                                                                     << Row << "\n"
                                                                                     << Out;
  }
  // Where the panel's update puts a new boss, or takes its folder away, and what it says.
  for (const auto& Expected : cPanelChanges)
  {
    if (Expected.Seed != GetParam().Seed)
      continue;
    const auto Part = Updated.find("/Designs/" + std::string(Expected.Part));
    ASSERT_NE(Part, Updated.end()) << What;
    const auto Members = FolderMembers(Part->second, Expected.Folder);
    if (Expected.Members.empty())
      EXPECT_FALSE(Members.has_value()) << What << "\n" << Expected.Folder;
    else
      EXPECT_EQ(Members.value_or(std::vector<std::string>()), Expected.Members) << What;
    for (const auto& Row : Expected.Rows)
    {
      const size_t At = Out.find(Row);
      EXPECT_NE(At, std::string::npos) << What << "\n" << Row << "\n" << Out;
      EXPECT_EQ(Out.find(Row, At + 1), std::string::npos) << What << "\n" << Row << "\n" << Out;
    }
  }
  // The same update again changes nothing.
  Out = Run(Arguments, Change.Script);
  Write("registry.json", Settings);
  EXPECT_EQ(ExitCode, 0) << What << ", second run\n" << Out;
  EXPECT_EQ(FirstDocumentDifference(Updated, ReadCadDocuments(Folder + "/c")), "")
      << What << ", second run\n"
      << Out;
}

/// Seeds whose change in the PCB flips or turns a component, covered by the sync: in the classic
/// orientation (where a part made for the other side is mirrored in its own plane) 8 a
/// through-hole part at 91 degrees to the top, 41 a part at 225 degrees to the bottom; 901 a part
/// outlined by one silkscreen line turned from 315 to 45 degrees, whose fresh build must give the
/// part the body the first build gave it.
INSTANTIATE_TEST_SUITE_P(FlipSeeds, PcbChangeSeedsTest,
                         ::testing::Values(TCiSeed{8, 6}, TCiSeed{41, 6}, TCiSeed{901, 6}),
                         SeedName);

TEST_P(RoundTripSeedsTest, OneChangeInTheModelReadsBackAsExactlyThatChange)
{
  ExpectModelChangeReadBack();
}

/// Seeds whose change in the model flips a component: 12 to the bottom, 500 to the top, 704 to
/// the bottom of a board file without a stack (the thickness is the settings', as built); seeds
/// whose change deletes the board's one cut-out, which the import left in the board with no row:
/// 701 built per layer, 1000 in one part; and seed 146, whose board moves alone in the product
/// assembly under components on both sides, two of one designator (read against the assembly's
/// origin, nothing moved).
class ModelChangeSeedsTest : public RoundTripSeedsTest
{
};

TEST_P(ModelChangeSeedsTest, OneChangeInTheModelReadsBackAsExactlyThatChange)
{
  ExpectModelChangeReadBack();
}

INSTANTIATE_TEST_SUITE_P(FlipSeeds, ModelChangeSeedsTest,
                         ::testing::Values(TCiSeed{12, 6}, TCiSeed{500, 6}, TCiSeed{704, 6}),
                         SeedName);

INSTANTIATE_TEST_SUITE_P(CutOutSeeds, ModelChangeSeedsTest,
                         ::testing::Values(TCiSeed{701, 6}, TCiSeed{1000, 6}), SeedName);

INSTANTIATE_TEST_SUITE_P(BoardSeeds, ModelChangeSeedsTest, ::testing::Values(TCiSeed{146, 6}),
                         SeedName);

/// Seed 5041 (size 10): a four-layer board built per layer whose top tracks unite into one shape
/// that does not close, so the build makes no boss of them, only the sketch of their gap. The
/// panel's update of those tracks on the unchanged PCB made a second gap sketch beside the first
/// on every run.
class GapSeedsTest : public RoundTripSeedsTest
{
};

TEST_P(GapSeedsTest, AnUnchangedSideOfOpenTracksIsLeftAsItIs)
{
  ASSERT_TRUE(Build());
  const std::string Part = "Seed5041OutLineTop Layer_PrePregSubPart.sldprt";
  const std::string Tracks = "Top Layer_PrePregTopTracks";
  const auto Features =
      CadEdits::ParseDocument(Model.at(Folder + "/c/Designs/" + Part))["features"];
  std::vector<std::string> Names;
  for (const auto& Feature : Features)
    Names.push_back(Feature.value("name", ""));
  ASSERT_EQ(std::count(Names.begin(), Names.end(), Tracks + "_GapErrorsSketch"), 1) << Seed();
  ASSERT_EQ(std::count(Names.begin(), Names.end(), Tracks), 0) << Seed();
  const std::string Settings = Read(Folder + "/registry.json");
  for (const char* Pass : {"first", "second"})
  {
    const std::string Command = std::string("panel PCB tab Update of the top traces, ") + Pass;
    const std::string Out =
        Run("'" + BoardFile + "' --panel DoRovezavNew2014",
            "Tick cbUpdateMode\nTick VST1 > PCB > Layers > Top Layer > Traces\nClick btnUpdate\n");
    EXPECT_EQ(ExitCode, 0) << Seed() << Command << "\n" << Out;
    EXPECT_TRUE(
        InOrder(Out, {"Unchanged " + Tracks + "_GapErrors in " + Part, "Gap Error : " + Tracks}))
        << Seed() << Command;
    ExpectNothingChanged(Command, Out);
    Write("registry.json", Settings);
  }
}

INSTANTIATE_TEST_SUITE_P(GapSeeds, GapSeedsTest, ::testing::Values(TCiSeed{5041, 10}), SeedName);

/// Seed 15738 (size 10): R3's three through-hole pads, 62 mil across at a pitch of 56 mil and
/// turned 114 degrees, join into one shape on the top pads. The model's arcs of that shape are
/// fitted through its strokes and stray from the pads' circles by 0.1 mil: the import of the top
/// pads took it for a shape of its own and drew its outline as tracks on the unchanged PCB.
class JoinedPadsSeedsTest : public RoundTripSeedsTest
{
};

TEST_P(JoinedPadsSeedsTest, OverlappingPadsReadBackAsTheirOwn)
{
  ASSERT_TRUE(Build());
  const std::string Out = Run("--cad '" + Assembly + "' '" + BoardFile + "' ImportTopPads");
  EXPECT_EQ(ExitCode, 0) << Seed() << "ImportTopPads\n" << Out;
  EXPECT_TRUE(InOrder(Out, {"Pads imported from SolidWorks : 0 | already in the PCB : 4"}))
      << Seed() << Out;
  EXPECT_EQ(Out.find("Failed to make a pad"), std::string::npos) << Seed() << Out;
  ExpectNothingChanged("ImportTopPads", Out);
}

INSTANTIATE_TEST_SUITE_P(JoinedPadsSeeds, JoinedPadsSeedsTest,
                         ::testing::Values(TCiSeed{15738, 10}), SeedName);

/// Seed 94 (size 6): R1 twice, on two footprints, each with a part number and value of its own.
/// The parameters went by designator, so the part of the second R1 took the first one's.
class BomSeedsTest : public RoundTripSeedsTest
{
};

TEST_P(BomSeedsTest, EachPartTakesTheParametersOfItsOwnComponentOnce)
{
  ASSERT_TRUE(Build());
  ASSERT_EQ(Made.Kinds.count("designator repeated"), 1u) << Seed();
  ExpectParametersWrittenOnce();
}

INSTANTIATE_TEST_SUITE_P(BomSeeds, BomSeedsTest, ::testing::Values(TCiSeed{94, 6}), SeedName);

/// A board built per layer (seed 27: six copper layers, five dielectrics of 4.79 mil, 29.6 mil in
/// all), whose layer parts hold the dielectrics alone.
class PerLayerThicknessTest : public RoundTripSeedsTest
{
};

TEST_P(PerLayerThicknessTest, OnlyARealChangeOfTheModelsThicknessIsSaid)
{
  ASSERT_TRUE(Build());
  const std::string Command = "--cad '" + Assembly + "' '" + BoardFile + "' ImportFromSolidWorks";
  std::string Out = Run(Command);
  EXPECT_EQ(ExitCode, 0) << Seed() << Out;
  EXPECT_EQ(Out.find("Board thickness changed in the model"), std::string::npos) << Seed() << Out;
  ExpectNothingChanged("ImportFromSolidWorks", Out);
  // The top layer part 10 mil thicker: the board is 39.6 mil in the model; the PCB keeps its own.
  const auto Part =
      std::find_if(Model.begin(), Model.end(),
                   [](const auto& aDocument)
                   { return aDocument.first.ends_with("OutLineTop Layer_CoreSubPart.sldprt"); });
  ASSERT_NE(Part, Model.end());
  nlohmann::json Doc = nlohmann::json::parse(Part->second);
  for (auto& Feature : Doc["features"])
    if (Feature.value("type", "") == "Extrusion")
    {
      Feature["solid"]["depth1"] = Feature["solid"]["depth1"].get<double>() + 10 * 2.54e-5;
      break;
    }
  std::ofstream(Part->first) << Doc.dump(2);
  Out = Run(Command);
  EXPECT_EQ(ExitCode, 0) << Seed() << Out;
  EXPECT_NE(Out.find("Board thickness changed in the model : 39.6 mil | the PCB keeps 29.6 mil"),
            std::string::npos)
      << Seed() << Out;
  EXPECT_EQ(FirstBoardDifference(Built, Read(BoardFile)), "") << Seed() << Out;
}

INSTANTIATE_TEST_SUITE_P(PerLayer, PerLayerThicknessTest, ::testing::Values(TCiSeed{27, 6}),
                         SeedName);

/// Seeds whose change in the PCB is a mounting hole's: the first of its plating added (14), a
/// plated slot moved (21), the last of its plating deleted (537).
const TCiSeed cHolePcbChangeSeeds[] = {{14, 6}, {21, 6}, {537, 6}};

INSTANTIATE_TEST_SUITE_P(HoleSeeds, PcbChangeSeedsTest, ::testing::ValuesIn(cHolePcbChangeSeeds),
                         SeedName);

/// A seed whose change in the PCB moves the board's right edge, the outline holding a bite and
/// rounded corners among its lines: the update sketches them in a fresh build's order and turn.
INSTANTIATE_TEST_SUITE_P(OutlineSeeds, PcbChangeSeedsTest, ::testing::Values(TCiSeed{1004, 6}),
                         SeedName);

/// Seeds whose change in the model is a mounting hole moved: a non-plated hole with a
/// rectangular pad and a net (17), a round one with a net (524).
class HoleModelChangeSeedsTest : public RoundTripSeedsTest
{
};

TEST_P(HoleModelChangeSeedsTest, AHoleMovedInTheModelKeepsItsNamePadAndNet)
{
  ExpectModelChangeReadBack();
}

INSTANTIATE_TEST_SUITE_P(HoleSeeds, HoleModelChangeSeedsTest,
                         ::testing::Values(TCiSeed{17, 6}, TCiSeed{524, 6}), SeedName);

void RoundTripSeedsTest::ExpectModelChangeReadBack()
{
  ASSERT_TRUE(Build());
  const TModelChange Change = ChangeAwkwardModel(GetParam().Seed, Built, Folder + "/c");
  const std::string What = Seed() + Change.Kind + " (" + Change.What + "), " + Change.Command;
  const std::string Out =
      Run("--cad '" + Assembly + "' '" + BoardFile + "' " + Change.Command, Change.Script);
  EXPECT_EQ(ExitCode, 0) << What << "\n" << Out;
  EXPECT_EQ(FirstReadBackDifference(Change.Expected, Read(BoardFile)), "") << What << "\n" << Out;
  EXPECT_TRUE(InOrder(Out, Change.Rows)) << What << "\n" << Out;
}

/// The host program on the kind seeds' boards: each builds, with no error row but those naming a
/// shape it left out (a silkscreen sliver of no area, an open keep-out track).
class KindSeedsTest : public TExampleCopiesTest
{
};

TEST_F(KindSeedsTest, EveryKindSeedBuilds)
{
  for (const auto& [Seed, Size, Why] : cKindSeeds)
  {
    const TAwkwardBoard Made = GenerateAwkwardBoard(Seed, Size);
    Write("registry.json", Made.Settings);
    const std::string Board = Write("seed.json", Made.Board);
    int ExitCode = -1;
    const std::string Out =
        RunHostInFolder(Folder, "--auto", "'" + Board + "' CreateSolidWorksAssembly", ExitCode);
    const std::string What = "seed " + std::to_string(Seed) + " (" + Why + ")\n" + Out;
    EXPECT_EQ(ExitCode, 0) << What;
    for (size_t At = Out.find("[messages] Error"); At != std::string::npos;
         At = Out.find("[messages] Error", At + 1))
      EXPECT_EQ(Out.compare(At, 31, "[messages] Error | Left out of "), 0)
          << Out.substr(At, Out.find('\n', At) - At) << "\n"
          << What;
    std::string Assembly = Made.PcbName.substr(2, Made.PcbName.rfind('.') - 2) + ".sldasm";
    std::replace(Assembly.begin(), Assembly.end(), '\\', '/');
    EXPECT_TRUE(std::filesystem::exists(Folder + "/c" + Assembly)) << What;
  }
}

INSTANTIATE_TEST_SUITE_P(CiSeeds, RoundTripSeedsTest, ::testing::ValuesIn(cCiSeeds), SeedName);

INSTANTIATE_TEST_SUITE_P(CiSeeds, PcbChangeSeedsTest, ::testing::ValuesIn(PcbChangeSeeds()),
                         SeedName);

/// Seeds whose change the panel's update puts into a folder, or whose run failed on a box the
/// panel did not offer; the CI seeds among them are checked above.
INSTANTIATE_TEST_SUITE_P(PanelSeeds, PcbChangeSeedsTest,
                         ::testing::Values(TCiSeed{13, 6}, TCiSeed{20, 6}, TCiSeed{19, 6},
                                           TCiSeed{24, 6}),
                         SeedName);

/// The kinds of a board file's dielectrics between its copper layers, from the top down ("core",
/// "prepreg"; a layer's empty dielectric below the bottom left out).
std::vector<std::string> DielectricKinds(const std::string& aBoard)
{
  const auto Board = nlohmann::json::parse(aBoard);
  std::map<std::string, std::string> Kinds;
  for (const auto& Layer : Board.value("layers", nlohmann::json::array()))
    Kinds[Layer.value("layer", "")] = Layer.value("type", "");
  std::vector<std::string> Result;
  for (const auto& Layer : Board["stackup"]["layers"])
    if (Layer.contains("dielectric"))
      if (const std::string Kind = Kinds[Layer["dielectric"].get<std::string>()];
          !Kind.empty() && Kind != "none")
        Result.push_back(Kind);
  return Result;
}

/// The copper of a board file's copper layers, from the top down (mils).
std::vector<double> CopperOfLayers(const std::string& aBoard)
{
  std::vector<double> Copper;
  const auto Board = nlohmann::json::parse(aBoard);
  for (const auto& Layer : Board["stackup"]["layers"])
    Copper.push_back(Layer.value("copper", 0.0));
  return Copper;
}

/// How high the bodies of a board file's components without a height stand (mils, the highest body
/// of each, 0 for none), sorted: the build makes such a component's part as high as its body.
std::vector<double> BodiesWithoutHeight(const std::string& aBoard)
{
  std::vector<double> Heights;
  const auto Board = nlohmann::json::parse(aBoard);
  for (const auto& Object : Board["objects"])
    if (Object.value("kind", "") == "component" && !Object.contains("height"))
    {
      double Highest = 0;
      for (const auto& Child : Object.value("children", nlohmann::json::array()))
        if (Child.value("kind", "") == "body")
          Highest = std::max(Highest, Child.value("overallHeight", 0.0));
      Heights.push_back(Highest);
    }
  std::sort(Heights.begin(), Heights.end());
  return Heights;
}

/// Each cut-out sketch of a part document: its run of lines ("L") and arcs ("A"), turned to start
/// at its smallest rotation, so that a run begun at another element compares equal.
std::map<std::string, std::string> CutOutSketchRuns(const std::string& aDocument)
{
  std::map<std::string, std::string> Runs;
  for (const auto& Feature : CadEdits::ParseDocument(aDocument).value("features", nlohmann::json()))
  {
    const std::string Name = Feature.value("name", "");
    if (Name.find("CutOut") == std::string::npos || !Feature.contains("subFeatures"))
      continue;
    std::string Run;
    for (const auto& Sub : Feature["subFeatures"])
      if (Sub.contains("sketch"))
        for (const auto& Entity : Sub["sketch"].value("entities", nlohmann::json::array()))
          Run += Entity.value("kind", "") == "arc" ? 'A' : 'L';
    std::string Least = Run;
    for (size_t i = 1; i < Run.size(); ++i)
      Least = std::min(Least, Run.substr(i) + Run.substr(0, i));
    Runs[Name] = Least;
  }
  return Runs;
}

/// The seeds whose new PCB is checked: the CI seeds that pass it so far, and the boards that
/// showed its faults: 1, a six-layer board built one part per layer (the new PCB as deep as the
/// dielectrics alone); 16 and 33, a board whose top dielectric is a prepreg (built again as a
/// core part of another name), 16 also a component without a height on a 20 mil body (it came
/// back without the body and was built again 10 mil high); 516, a rounded-rectangle cut-out (its
/// arcs written back in strokes the next build fitted with extra short lines); 26, a four-layer
/// board built per layer with no copper feature on its inner layers (their copper read as the
/// outer layers').
class NewPcbSeedsTest : public RoundTripSeedsTest
{
protected:
  /// The new PCB's rows name the file written (aFile, as the PCB names it) and the model it was
  /// made from, in order, and no row of an outline update or a hole count.
  void ExpectNewPcbRows(const std::string& aOut, const std::string& aFile)
  {
    const std::string What = Seed() + "NewPcbFromSolidWorks\n" + aOut;
    EXPECT_TRUE(InOrder(
        aOut, {"PCB Filename : " + aFile.substr(aFile.rfind('\\') + 1), "Board outline made",
               "New PCB : " + aFile + " from " + Assembly.substr(Assembly.rfind('\\') + 1),
               "[board] saved " + aFile}))
        << What;
    for (const char* Row : {"NewSwPcb", "Board Outline Updated", "Mounting holes :"})
      EXPECT_EQ(aOut.find(Row), std::string::npos) << Row << "\n" << What;
  }
};

TEST_P(NewPcbSeedsTest, ANewPcbFromTheModelIsTheBoardItWasBuiltFrom)
{
  ASSERT_TRUE(Build());
  // The designer's board lies under the name the new PCB takes: it is replaced only on Yes, and
  // the default (No) makes the new PCB under a free name.
  std::string Pcb = Made.PcbName.substr(2);
  std::replace(Pcb.begin(), Pcb.end(), '\\', '/');
  Write("c" + Pcb, Built);
  const std::string Free = Made.PcbName.substr(0, Made.PcbName.rfind('.')) + "_1.PcbDoc";
  std::string Out = Run("--cad '" + Assembly + "' NewPcbFromSolidWorks");
  std::string What = Seed() + "NewPcbFromSolidWorks\n" + Out;
  ASSERT_EQ(ExitCode, 0) << What;
  EXPECT_EQ(Read(Folder + "/c" + Pcb), Built) << What;
  ASSERT_TRUE(InOrder(Out, {"[board] saved " + Free})) << What;
  ExpectNewPcbRows(Out, Free);
  const std::string FreeText = Read(Folder + "/c" + Pcb.substr(0, Pcb.rfind('.')) + "_1.PcbDoc");
  EXPECT_EQ(FirstNewPcbDifference(Built, FreeText, Made.Kinds.count("DoCutOuts on") > 0), "")
      << What;
  std::filesystem::remove(Folder + "/c" + Pcb.substr(0, Pcb.rfind('.')) + "_1.PcbDoc");

  Out = Run("--cad '" + Assembly + "' NewPcbFromSolidWorks", "Yes\n");
  What = Seed() + "NewPcbFromSolidWorks, Yes to replacing\n" + Out;
  ASSERT_EQ(ExitCode, 0) << What;
  ASSERT_TRUE(InOrder(Out, {"[board] saved " + Made.PcbName})) << What;
  ExpectNewPcbRows(Out, Made.PcbName);
  const std::string NewText = Read(Folder + "/c" + Pcb);
  EXPECT_EQ(FirstNewPcbDifference(Built, NewText, Made.Kinds.count("DoCutOuts on") > 0), "")
      << What;

  // Built again, the new PCB makes the same documents, its automatic parts made anew.
  for (const auto& Entry : std::filesystem::directory_iterator(Folder + "/c/Designs"))
    if (Entry.is_directory() && Entry.path().filename().string().ends_with("AutoParts"))
      std::filesystem::remove_all(Entry.path());
  const std::string Second =
      Run("'" + Write("second.json", NewText) + "' CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << Seed() << "CreateSolidWorksAssembly of the new PCB\n" << Second;
  // The same documents, and the board assembly (which names and stacks the layer parts) byte for
  // byte.
  const auto Again = CadDocuments(Folder + "/c");
  EXPECT_EQ(FirstRebuildDifference(Model, Again), "")
      << Seed() << "CreateSolidWorksAssembly of the new PCB\n"
      << Second;

  // A component without a height keeps none, and its body is drawn as high as the part stood.
  EXPECT_EQ(BodiesWithoutHeight(NewText), BodiesWithoutHeight(Built)) << Seed();

  // The new PCB's stack is the model's: a board built per layer has its cores and prepregs in
  // order, a board built in one part its top dielectric's kind.
  const auto Kinds = DielectricKinds(Built), NewKinds = DielectricKinds(NewText);
  // A board built per layer has its copper, which no part's depth holds, recorded on its parts.
  if (Made.Kinds.count("MultiLayerMode on"))
  {
    EXPECT_EQ(NewKinds, Kinds) << Seed();
    EXPECT_EQ(CopperOfLayers(NewText), CopperOfLayers(Built)) << Seed();
  }
  else
  {
    ASSERT_FALSE(Kinds.empty()) << Seed();
    EXPECT_EQ(NewKinds, std::vector<std::string>{Kinds.front()}) << Seed();
  }
  // Each cut-out comes back as the same run of lines and arcs: the arcs the model holds are
  // written into the new PCB's regions as strokes the build fits back into those arcs.
  for (const auto& [Path, Bytes] : Model)
    if (Path.ends_with("SubPart.sldprt") && Again.count(Path))
      EXPECT_EQ(CutOutSketchRuns(Again.at(Path)), CutOutSketchRuns(Bytes)) << Seed() << Path;
}

INSTANTIATE_TEST_SUITE_P(CiSeeds, NewPcbSeedsTest,
                         ::testing::Values(TCiSeed{25, 6}, TCiSeed{42, 6}, TCiSeed{1, 6},
                                           TCiSeed{16, 6}, TCiSeed{33, 6}, TCiSeed{516, 6},
                                           TCiSeed{26, 6}),
                         SeedName);

} // namespace
