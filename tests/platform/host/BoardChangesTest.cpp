// The changes of seeded boards and the comparisons of the round trips: a seed draws the same
// change every time, every kind is drawn over a few seeds, and each comparison names the first
// document, feature or object that differs.
#include "platform/host/sim/SimAwkwardBoard.h"
#include "platform/host/sim/SimBoardChanges.h"
#include "platform/host/sim/SimBoardFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{

using nlohmann::json;

/// A settings file with every feature option on.
std::string EveryOptionOn()
{
  json Values = json::array();
  for (const char* Option : {"DoPads", "DoVias", "DoTracks", "DoAllPadHoles", "DoAllViaHoles",
                             "DoCutOuts", "DoKeepouts", "DoHeightRules"})
    Values.push_back({{"name", Option}, {"type", "REG_DWORD"}, {"data", 1}});
  return json{{"format", "vantori-registry"},
              {"version", 1},
              {"keys", {{{"key", "K"}, {"values", Values}}}}}
      .dump();
}

TEST(BoardChangesTest, ASeedDrawsOneChangeAndEveryKindIsDrawn)
{
  std::set<std::string> Kinds;
  for (uint32_t Seed = 0; Seed < 100; ++Seed)
  {
    const std::string Board = GenerateAwkwardBoard(Seed, 8).Board;
    const TPcbChange Change = ChangeAwkwardPcb(Seed, Board, EveryOptionOn());
    if (Seed < 3)
      EXPECT_EQ(ChangeAwkwardPcb(Seed, Board, EveryOptionOn()).Board, Change.Board) << Seed;
    EXPECT_NE(Change.Board, Board) << Seed << " " << Change.Kind;
    // The changed board loads without a warning, and its text is what a save writes.
    const TBoardFileRead Read = ReadBoardJson(Change.Board, "seed", nullptr);
    ASSERT_TRUE(Read.Board) << Seed << " " << Change.Kind << ": " << Read.Error;
    EXPECT_TRUE(Read.Warnings.empty())
        << Seed << " " << Change.Kind << ": " << (Read.Warnings.empty() ? "" : Read.Warnings[0]);
    EXPECT_FALSE(Change.Command.empty()) << Seed;
    Kinds.insert(Change.Kind);
  }
  for (const char* Kind :
       {"edge moved", "hole moved", "hole added", "hole deleted", "via moved", "track added",
        "track deleted", "cut-out moved", "cut-out deleted", "keep-out added", "keep-out deleted",
        "rule added", "rule deleted", "component moved", "component turned", "component flipped"})
    EXPECT_TRUE(Kinds.count(Kind)) << Kind;
}

TEST(BoardChangesTest, AChangeOfAFeatureTheSettingsLeaveOutIsNeverDrawn)
{
  for (uint32_t Seed = 0; Seed < 30; ++Seed)
  {
    const TPcbChange Change = ChangeAwkwardPcb(Seed, GenerateAwkwardBoard(Seed, 8).Board, "{}");
    for (const char* Kind : {"track", "via", "cut-out", "keep-out", "rule"})
      EXPECT_NE(Change.Kind.rfind(Kind, 0), 0u) << Seed << " " << Change.Kind;
  }
}

TEST(BoardChangesTest, AViaMovedOnABoardBuiltPerRecordTicksTheViasOfEveryRecord)
{
  // Seed 727 (size 6) moves a blind via from the top to the first inner layer of a four-layer
  // board built per stack-up record: its pad is on the top record and on the inner one.
  const auto Made = GenerateAwkwardBoard(727, 6);
  const TPcbChange Change = ChangeAwkwardPcb(727, Made.Board, Made.Settings);
  ASSERT_EQ(Change.Kind, "via moved");
  for (const char* Record : {"Top Layer", "Mid-Layer 1", "Bottom Layer"})
    EXPECT_NE(Change.Script.find("Tick VST1 > PCB > Layers > " + std::string(Record) + " > Vias\n"),
              std::string::npos)
        << Record << "\n"
        << Change.Script;
}

TEST(BoardChangesTest, TheReadBackComparisonNamesTheObjectThatDiffers)
{
  const std::string Board = GenerateAwkwardBoard(3, 6).Board;
  EXPECT_EQ(FirstReadBackDifference(Board, Board), "");
  json Moved = json::parse(Board);
  json& Last = Moved["objects"].back();
  Last["x"] = Last.value("x", 0.0) + 1;
  const std::string Difference = FirstReadBackDifference(Board, Moved.dump(1));
  EXPECT_NE(Difference.find("object expected, not in the board: "), std::string::npos)
      << Difference;
  EXPECT_NE(Difference.find("in the board instead: "), std::string::npos) << Difference;
  // Numbers within 0.01 and another order are the same board.
  json Shuffled = json::parse(Board);
  std::reverse(Shuffled["objects"].begin(), Shuffled["objects"].end());
  EXPECT_EQ(FirstReadBackDifference(Board, Shuffled.dump()), "");
}

TEST(BoardChangesTest, TheUpdateComparisonNamesTheDocumentAndFeature)
{
  const auto Part = [](double aX)
  {
    return json{{"features",
                 {{{"name", "Holes"}, {"type", "Cut"}, {"sketch", {{"x", aX}}}},
                  {{"name", "Pads"}, {"type", "Boss"}, {"sketch", {{"x", 1}}}}}}}
        .dump();
  };
  const TCadDocuments Built = {{"/D/a.sldprt", Part(0)}, {"/D/b.sldasm", "asm"}};
  const TCadDocuments Fresh = {{"/D/a.sldprt", Part(2)}, {"/D/b.sldasm", "asm"}};
  // The update made what the fresh build makes.
  EXPECT_EQ(FirstUpdateDifference(Built, Fresh, Fresh, false), "");
  // It left the feature as built.
  EXPECT_EQ(FirstUpdateDifference(Built, Built, Fresh, false)
                .rfind("/D/a.sldprt: feature Holes "
                       "not as a fresh build makes it",
                       0),
            0u);
  // It changed a document it does not reach.
  TCadDocuments Touched = Fresh;
  Touched["/D/b.sldasm"] = "changed";
  EXPECT_EQ(FirstUpdateDifference(Built, Touched, Fresh, false),
            "/D/b.sldasm changed, which the update was to leave as built");
}

/// A model as a build leaves it, for one component R1 on Top at (1500, 1900) turned 270 degrees
/// on a 62 mil board (origin 1000, 1000; front orientation): the board file, the assembly placing
/// the component's part and a board part, below a drive folder of the test's own.
class ModelChangeFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Drive = (std::filesystem::temp_directory_path() /
             ("board-changes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
                .string();
    std::filesystem::create_directories(Drive + "/Designs");
    Board = json::parse(GenerateAwkwardBoard(1, 6).Board);
    Board["fileName"] = "C:\\Designs\\Flip.PcbDoc";
    Board["origin"] = {{"x", 1000}, {"y", 1000}};
    Board["layers"] = json::array({{{"layer", "Dielectric1"},
                                    {"name", "Core"},
                                    {"inStack", false},
                                    {"type", "core"},
                                    {"height", 59.2}}});
    Board["stackup"] = {{"name", "Stack2"},
                        {"layers",
                         {{{"layer", "Top"}, {"copper", 1.4}, {"dielectric", "Dielectric1"}},
                          {{"layer", "Bottom"}, {"copper", 1.4}}}}};
    Board["objects"] = json::array({json::parse(
        R"({"kind":"component","layer":"Top","pattern":"FP","x":1500,"y":1900,"rotation":270.0,
            "height":100,"designator":{"layer":"TopOverlay","text":"R1","x":1400,"y":2050,
            "size":40,"width":6},"children":[{"kind":"pad","layer":"Top","name":"1","x":1500,
            "y":1860,"xSize":20,"ySize":20,"shape":"round","holeSize":0,"rotation":270.0},
            {"kind":"track","layer":"TopOverlay","x1":1590,"y1":2000,"x2":1590,"y2":1800,
            "width":5}]})")});
    Write("/Designs/FlipOutLine.sldprt", json{{"features",
                                               {{{"name", "BoardOutline"},
                                                 {"type", "Extrusion"},
                                                 {"solid", {{"depth1", 0.0016}}}}}}});
    // A quarter turn clockwise about the board's normal, the part on the top copper (1.4 mil).
    Write("/Designs/Flip.sldasm",
          json{{"features",
                {{{"name", "R1-1"},
                  {"type", "Reference"},
                  {"component",
                   {{"transform",
                     {0, -1, 0, 1, 0, 0, 0, 0, 1, 0.0127, 0.02286, 3.556e-5, 1, 0, 0, 0}}}}}}}});
  }
  void TearDown() override { std::filesystem::remove_all(Drive); }

  void Write(const std::string& aPath, const json& aDoc)
  {
    std::ofstream(Drive + aPath) << aDoc.dump(2);
  }
  json Assembly() const
  {
    std::ifstream In(Drive + "/Designs/Flip.sldasm");
    return json::parse(In);
  }
  /// The change of the first seed that draws aKind; the model is changed by it.
  TModelChange First(const std::string& aKind)
  {
    const std::string Built = Board.dump();
    for (uint32_t Seed = 0; Seed < 200; ++Seed)
    {
      TearDown();
      SetUp();
      const TModelChange Change = ChangeAwkwardModel(Seed, Built, Drive);
      if (Change.Kind == aKind)
        return Change;
    }
    ADD_FAILURE() << "no seed draws " << aKind;
    return {};
  }

  std::string Drive;
  json Board;
};

TEST_F(ModelChangeFixture, AComponentFlippedInTheModelIsExpectedOnTheOtherSideMirrored)
{
  const TModelChange Change = First("component flipped");
  EXPECT_EQ(Change.What, "R1 at 1500, 1900 flipped to the bottom");
  EXPECT_EQ(Change.Rows, std::vector<std::string>{"R1  Moved "});
  // The part stands on the bottom face (62 mil below the top copper), as a build stands a bottom
  // part at the same turn: its own Y and Z axes reversed.
  const json T = Assembly()["features"][0]["component"]["transform"];
  const std::vector<double> Want = {0, -1, 0,  -1,     0,       0,
                                    0, 0,  -1, 0.0127, 0.02286, -(3.556e-5 + 62 * 2.54e-5)};
  for (size_t K = 0; K < Want.size(); ++K)
    EXPECT_NEAR(T[K].get<double>(), Want[K], 1e-9) << K;
  // The board: the component on the bottom, mirrored about its origin's vertical, its turn kept.
  const json R1 = json::parse(Change.Expected)["objects"][0];
  EXPECT_EQ(R1["layer"], "Bottom");
  EXPECT_EQ(R1["rotation"], 270.0);
  EXPECT_EQ(R1["children"][0]["layer"], "Bottom");
  EXPECT_EQ(R1["children"][0]["x"], 1500.0);
  EXPECT_EQ(R1["children"][1]["layer"], "BottomOverlay");
  EXPECT_EQ(R1["children"][1]["x1"], 1410.0);
  EXPECT_EQ(R1["designator"]["layer"], "BottomOverlay");
  EXPECT_EQ(R1["designator"]["x"], 1600.0);
  EXPECT_EQ(R1["designator"].value("mirror", false), true);
}

TEST_F(ModelChangeFixture, AComponentTurnedToNoTurnIsExpectedAsASaveWritesIt)
{
  const TModelChange Change = First("component turned");
  // 270 and a quarter: a save writes no rotation for the component or its pad.
  const json R1 = json::parse(Change.Expected)["objects"][0];
  EXPECT_FALSE(R1.contains("rotation")) << R1.dump();
  EXPECT_FALSE(R1["children"][0].contains("rotation")) << R1.dump();
  EXPECT_EQ(R1["children"][0]["x"], 1540.0);
  EXPECT_EQ(R1["children"][0]["y"], 1900.0);
}

} // namespace
