// The panel's gap check body: the feature kind compared exactly, the stack-up record found by
// layer name (or the first record in top-and-bottom mode), the upper then the lower side outlined
// onto check PCBs with the board's own document brought to the front between them.
#include "entry/CheckCommands.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

/// A two-layer board with one through pad.
const char* const cBoard = R"({"format": "vedidi-board", "units": "mil",
  "fileName": "D:\\Job\\Gaps.PcbDoc", "origin": {"x": 1000, "y": 1000},
  "outline": {"trackSize": 10, "segments": [
    {"kind": "line", "x": 1000, "y": 1000}, {"kind": "line", "x": 3000, "y": 1000},
    {"kind": "line", "x": 3000, "y": 2000}, {"kind": "line", "x": 1000, "y": 2000}]},
  "objects": [
    {"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 1500, "y": 1500, "xSize": 60,
     "ySize": 60, "shape": "round", "holeSize": 30}]})";

class GapCheckCommandTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    Sim.addProject("D:\\Job\\Gaps.PrjPcb");
    OpenBoardText(Sim, cBoard);
    Sim.Log().Clear();
  }
  /// The documents made (named) and the documents brought to the front, in order.
  std::vector<std::string> DocumentEvents() const
  {
    std::vector<std::string> events;
    for (const auto& e : Sim.Log().Events())
      if (e.Kind == "document-rename" || e.Kind == "document-show")
        events.push_back(e.Kind + " " + e.Fields.back());
    return events;
  }
};

TEST_F(GapCheckCommandTest, PadsOfTheFirstRecordUpperThenLowerWithTheBoardInFrontBetweenAndAfter)
{
  RunCheckForGapErrors("Pads", "");
  const std::vector<std::string> expected{
      "document-show D:\\Job\\Gaps.PcbDoc", "document-rename D:\\Job\\Top LayerPadsOutline.PcbDoc",
      "document-show D:\\Job\\Top LayerPadsOutline.PcbDoc",
      // The body brings the board back, then the check PCB writer does so itself.
      "document-show D:\\Job\\Gaps.PcbDoc", "document-show D:\\Job\\Gaps.PcbDoc",
      "document-rename D:\\Job\\Bottom LayerPadsOutline.PcbDoc",
      "document-show D:\\Job\\Bottom LayerPadsOutline.PcbDoc",
      // The user's board is the current document again when the check ends.
      "document-show D:\\Job\\Gaps.PcbDoc"};
  EXPECT_EQ(DocumentEvents(), expected);
}

TEST_F(GapCheckCommandTest, AnUnknownKindOrLayerRunsNoPass)
{
  RunCheckForGapErrors("pads", "");
  RunCheckForGapErrors("Copper", "");
  RunCheckForGapErrors("Pads", "No Such Layer");
  EXPECT_TRUE(DocumentEvents().empty());
  EXPECT_EQ(Sim.Log().Count("messages-begin"), 0);
}

TEST_F(GapCheckCommandTest, ANamedLayerChecksItsRecord)
{
  RunCheckForGapErrors("Pads", "Top Layer");
  EXPECT_EQ(Sim.Log().Count("document-rename"), 2);
}

} // namespace
