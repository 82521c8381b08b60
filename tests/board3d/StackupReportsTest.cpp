// Tests of the tabular and raw host reports of the stack-up, the units value, the memo and box
// variants and the comparison of two stack-ups.
#include "board3d/VedidiPcbLayerList.h"
#include "platform/ui/sim/DialogSim.h"
#include "tests/support/BoardText.h"
#include "tests/support/HostSimFixture.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

namespace
{

// Compares complete reports with expected lines, so a change of order, wording or decimals shows
// up at once. Lines turns a string list into a vector for that purpose. The lists come from board
// texts read through the simulated host, and the memo and box variants are checked against the
// text of the plain report calls. The last test compares a stack-up with its own copy, then
// changes the copy step by step.
std::vector<std::string> Lines(const TStringList& aList)
{
  std::vector<std::string> lines;
  for (int i = 0; i < aList.Count(); ++i)
    lines.push_back(aList[i]);
  return lines;
}

class StackupReportsTest : public THostSimTest
{
protected:
  /// Top, prepreg, mid 1, core, mid 2, prepreg, bottom with both solder masks shown.
  std::shared_ptr<TMultiLayerObjectList> FourLayers()
  {
    return TMultiLayerObjectList::CreateFromLsm(
        OpenBoardText(Sim, SevenLayerBoard("prepreg", "core", "prepreg")));
  }
};

TEST_F(StackupReportsTest, TabularReportLineByLine)
{
  auto list = FourLayers();
  TStringList report;
  list->ReportObjectList(report);
  // The thickness is the sum of 25 mil of dielectric, 4.2 mil of copper (1.4 + 0.7 + 0.7 + 1.4)
  // and two masks of 0.5 mil: 30.20. The last prepreg row shows no name and 0.00, because the Mid
  // 2 copper is held by the core record above it.
  EXPECT_EQ(
      Lines(report),
      (std::vector<std::string>{
          "Layer Stack Manager Report", "",
          "Layer | Dielectric | Material | Thickness | Dielectric Constant | Copper Thckness",
          "Top Layer | PrePreg | FR-4 | 10.00 | 4.2 | 1.40",
          "Mid-Layer 1 | Core | 2116 | 5.00 | 3.9 | 0.70", " | PrePreg | FR-4 | 10.00 | 4.2 | 0.00",
          "Bottom Layer |*|*|*|*| 1.40", "Top Solder Mask | Dielectric | 0.50 | 3.5",
          "Bottom Solder Mask | Dielectric | 0.50 | 3.5", "Board Thickness : 30.20",
          "Current PCB Units : mil", "Internal units : ", "Stackup : Layer Pairs", ""}));
  EXPECT_EQ(list->CalcBoardThicknessInCurrentPcbUnits(), "30.20");

  TStringList block;
  list->GetLayerRecord(1)->ReportLayerObject(block, list->fBoard);
  EXPECT_EQ(Lines(block), (std::vector<std::string>{"Mid-Layer 1 | 0.70",
                                                    "Core | 2116 | 5.00 | 3.9 | Dielectric 2",
                                                    "Mid-Layer 2 | 0.70", ""}));
}

TEST_F(StackupReportsTest, RawHostLinesNameEveryDielectricKind)
{
  auto board = OpenBoardText(Sim, R"({"format": "vedidi-board", "units": "mil", "layers": [
  {"layer": "Dielectric1", "name": "D1", "type": "none", "material": "Air"},
  {"layer": "Dielectric2", "name": "D2", "type": "core", "material": "FR-4"},
  {"layer": "Dielectric3", "name": "D3", "type": "prepreg", "material": "2116"},
  {"layer": "Dielectric4", "name": "D4", "type": "surfaceMaterial", "material": "Coat"}],
 "stackup": {"layers": [{"layer": "Top", "dielectric": "Dielectric1"},
  {"layer": "Mid1", "dielectric": "Dielectric2"}, {"layer": "Mid2", "dielectric": "Dielectric3"},
  {"layer": "Mid3", "dielectric": "Dielectric4"}, {"layer": "Bottom"}]}})");
  auto list = TMultiLayerObjectList::CreateFromLsm(board);
  TStringList report;
  list->ReportRawLsmData(report);
  // There is a line for each of the five host layers, not for each record, so the bottom layer
  // appears with empty dielectric fields.
  EXPECT_EQ(Lines(report), (std::vector<std::string>{"Top Layer | D1 | No Dielectric | Air",
                                                     "Mid-Layer 1 | D2 | Core | FR-4",
                                                     "Mid-Layer 2 | D3 | Prepreg | 2116",
                                                     "Mid-Layer 3 | D4 | Surface Material | Coat",
                                                     "Bottom Layer |  |  | "}));
  // This function words the kinds differently from the raw report: surface material reads "Solder
  // Mask" here, and no dielectric gives an empty text.
  EXPECT_EQ(DielectricToString(eSurfaceMaterial), "Solder Mask");
  EXPECT_EQ(DielectricToString(eNoDielectric), "");
}

TEST_F(StackupReportsTest, UnitsValueAndTheMemoAndBoxVariants)
{
  TMultiLayerObjectList units;
  // The unit flag alone chooses the format: three decimals for mm, two for mil and um, and no
  // fixed number for host units.
  for (const auto& [flag, text] : {std::pair{suVedidiPcbUnits, "1.5"}, std::pair{suMil, "1.50"},
                                   std::pair{suMM, "1.500"}, std::pair{suUM, "1.50"}})
  {
    units.fUnitsFlag = flag;
    EXPECT_EQ(units.FloatToStrWithFormat(1.5), text);
  }

  auto list = FourLayers();
  TStringList summary, structure;
  list->CreateLayerReport(summary);
  list->ReportObjectListWithStructure(structure);
  TMemo memo;
  // A line already in the memo shows that both calls append and do not clear it first.
  memo.Lines.Add("kept");
  list->LayerDataToMemo(memo);
  list->ReportObjectListToMemo(memo);
  std::vector<std::string> expected{"kept"};
  for (const auto* part : {&summary, &structure})
    for (const auto& line : Lines(*part))
      expected.push_back(line);
  EXPECT_EQ(Lines(memo.Lines), expected);

  // Added after both reports were taken, so the structure text above lacks this rule. That is why
  // only its first line is looked for in the box below.
  list->GetLayerRecord(0)->fUpperDiffRules.push_back(std::make_shared<TDiffPairRuleData>("P"));
  // Must be in place before the two Show calls, as it records the texts of the boxes they open.
  TDialogSimScope dialogs;
  list->ShowDiffPairData();
  list->ShowLayerData();
  const auto shown = dialogs->ShownTexts();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("P,0,0,0,0,0 > True"), std::string::npos) << shown[0];
  EXPECT_EQ(shown[1].find(structure[0]), 0u) << shown[1];
  EXPECT_NE(shown[1].find("Copy to Clipboard?"), std::string::npos);
}

TEST_F(StackupReportsTest, ComparisonFindsTheFirstDifferentRecord)
{
  auto board = FourLayers();
  auto same = std::make_shared<TMultiLayerObjectList>();
  same->PopulateFromMlObjectList(*board);

  TStringList errors;
  EXPECT_TRUE(board->CompareWithList(*same, errors));
  // Success also adds a line, so an empty list does not mean that the stack-ups match.
  EXPECT_EQ(Lines(errors), (std::vector<std::string>{"Compare Csv with PCB succeeded"}));

  TMemo memo;
  EXPECT_TRUE(board->CompareWithListOutputToMemo(*same, memo));
  EXPECT_EQ(Lines(memo.Lines), (std::vector<std::string>{"Compare Csv with PCB succeeded"}));

  // Five host units are beyond the tolerance, which makes record 2 the first to differ.
  same->GetLayerRecord(2)->fLayerObjectThickness += 5;
  errors.Clear();
  errors.Add("before");
  EXPECT_FALSE(board->CompareWithList(*same, errors));
  // The difference goes in at the front, ahead of lines already there, as the feature name and the
  // record index.
  EXPECT_EQ(Lines(errors), (std::vector<std::string>{"Bottom Layer_PrePreg | 2", "before"}));

  // With unequal record counts the comparison fails without adding a line, so the difference in
  // record 2 is not reported either.
  same->Add(std::make_shared<TMultiLayerObject>());
  errors.Clear();
  EXPECT_FALSE(board->CompareWithList(*same, errors));
  EXPECT_EQ(errors.Count(), 0);
}

} // namespace
