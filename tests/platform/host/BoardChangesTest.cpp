// The changes of seeded boards and the comparisons of the round trips: a seed draws the same
// change every time, every kind is drawn over a few seeds, and each comparison names the first
// document, feature or object that differs.
#include "platform/host/sim/SimAwkwardBoard.h"
#include "platform/host/sim/SimBoardChanges.h"
#include "platform/host/sim/SimBoardFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

} // namespace
