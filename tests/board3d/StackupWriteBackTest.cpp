// Tests of what the stack-up writes into the host: differential-pair data from and rules into the
// board, and the layer stack rebuilt from the records.
#include "board3d/VedidiPcbLayerList.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/host/sim/SimPcbRules.h"
#include "tests/support/BoardText.h"
#include "tests/support/HostSimFixture.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

/// A two-layer board with two differential-pair rules (DP1 with gaps of its own on the top layer)
/// and a clearance rule.
const char* const cPairBoard = R"({"format": "vedidi-board", "units": "mil", "objects": [
  {"kind": "rule", "ruleKind": "diffPair", "name": "DP1", "maxGap": 12,
   "layers": [{"layer": "Top", "minGap": 4, "maxGap": 9}]},
  {"kind": "rule", "ruleKind": "clearance", "name": "Clear"},
  {"kind": "rule", "ruleKind": "diffPair", "name": "DP2", "maxGap": 7}]})";

/// Six copper layers in the default stack; the mid layers named Old 1 to Old 4.
const char* const cSixLayerBoard = R"({"format": "vedidi-board", "units": "mil", "layers": [
  {"layer": "Mid1", "name": "Old 1", "inStack": true}, {"layer": "Mid2", "name": "Old 2", "inStack": true},
  {"layer": "Mid3", "name": "Old 3", "inStack": true}, {"layer": "Mid4", "name": "Old 4", "inStack": true}]})";

std::string Data(const TDiffPairRuleList& aRules)
{
  std::string text;
  for (const auto& rule : aRules)
    text += rule->fPairName + " " + std::to_string(static_cast<long long>(rule->fCurrent)) + " " +
            std::to_string(static_cast<long long>(rule->fWidth)) + ";";
  return text;
}

/// The board's copper layers: name, copper thickness and the dielectric below.
std::vector<std::string> Stack(TSimBoard& aBoard)
{
  std::vector<std::string> lines;
  for (const auto& layer : aBoard.LayerStack->Copper())
  {
    std::ostringstream line;
    line << layer->Name << " " << layer->CopperThickness;
    if (auto d = layer->DielectricBelow)
      line << " | " << d->Type << " " << d->Constant << " " << d->Height;
    lines.push_back(line.str());
  }
  return lines;
}

TMultiLayerObjectPtr Record(TMlLayerType aType, double aThickness, double aConstant)
{
  auto record = std::make_shared<TMultiLayerObject>();
  record->fLayerObjectType = aType;
  record->fLayerObjectThickness = aThickness;
  record->fLayerObjectDielectricConstant = aConstant;
  return record;
}

void Copper(TMultiLayerObject& aRecord, bool aUpper, const std::string& aName, double aThickness)
{
  TMlSideRef side = aRecord.Side(aUpper);
  side.HasConductor = true;
  side.LayerName = aName;
  side.Thickness = aThickness;
}

class StackupWriteBackTest : public THostSimTest
{
};

TEST_F(StackupWriteBackTest, DiffPairDataComesFromTheRulesOfEachCopperLayer)
{
  auto list = TMultiLayerObjectList::CreateFromLsm(OpenBoardText(Sim, cPairBoard));
  ASSERT_EQ(list->Count(), 1);
  list->PopulateDiffPairDataFromRules();
  const auto& record = *list->GetLayerRecord(0);
  EXPECT_EQ(Data(record.fUpperDiffRules), "DP1|Top Layer 40000 90000;DP2|Top Layer 70000 70000;");
  EXPECT_EQ(Data(record.fLowerDiffRules),
            "DP1|Bottom Layer 120000 120000;DP2|Bottom Layer 70000 70000;");
  EXPECT_EQ(record.fUpperDiffRules[0]->fClearance, 0);

  // Rules that are not differential-pair rules, and empty entries, add nothing.
  TMultiLayerObject other;
  TInterfaceList rules;
  rules.Add(nullptr);
  rules.Add(NewSimRule(eRule_Clearance));
  other.AddDiffPairData(rules, true);
  other.AddLowerDiffPairData(nullptr);
  EXPECT_TRUE(other.fUpperDiffRules.empty());
  EXPECT_TRUE(other.fLowerDiffRules.empty());
}

TEST_F(StackupWriteBackTest, RulesAreMadeFromTheDataWithTheCheckOffMeanwhile)
{
  auto board = OpenBoardText(Sim, TwoLayerBoard());
  auto list = TMultiLayerObjectList::CreateFromLsm(board);
  auto& record = *list->GetLayerRecord(0);
  for (const auto& [upper, name, clearance] :
       {std::tuple{true, "A|Top Layer", 52000.6}, std::tuple{true, "B|Top Layer", 30000.0},
        std::tuple{false, "C|Bottom Layer", 41000.4}})
  {
    auto datum = std::make_shared<TDiffPairRuleData>(name);
    datum->fClearance = clearance;
    record.Side(upper).DiffRules.push_back(datum);
  }
  list->CreateDiffPairRules();
  std::vector<std::string> made;
  for (const auto& object : board->Objects())
    if (auto rule = std::dynamic_pointer_cast<TSimDiffPairRule>(object))
      for (const auto& [layer, gaps] : rule->LayerGaps)
        made.push_back(rule->Name + " " + board->GetLayerDisplayName(layer) + " " +
                       std::to_string(gaps.PreferedGap));
  EXPECT_EQ(made,
            (std::vector<std::string>{"A|Top Layer Top Layer 52001", "B|Top Layer Top Layer 30000",
                                      "C|Bottom Layer Bottom Layer 41000"}));
  // Off and back on once for each side's rule list.
  EXPECT_EQ(LinesOf("pcb-online-drc"),
            (std::vector<std::string>{"pcb-online-drc\t0", "pcb-online-drc\t1", "pcb-online-drc\t0",
                                      "pcb-online-drc\t1"}));

  // A check that was off stays off: with every rule made, with none made, and after a host error.
  SetOnlineDrc(false);
  list->CreateDiffPairRules();
  EXPECT_FALSE(GetOnlineDrc());
  Sim.Script().Load("IPCB_ServerInterface.PCBRuleFactory = empty\n"
                    "IPCB_ServerInterface.PCBRuleFactory = empty\n"
                    "IPCB_ServerInterface.PCBRuleFactory = empty\n");
  list->CreateDiffPairRules();
  EXPECT_FALSE(GetOnlineDrc());
  SetOnlineDrc(true);
  Sim.Script().FailOn("IPCB_Board.AddPCBObject", 1);
  EXPECT_THROW(list->CreateDiffPairRules(), EHostError);
  EXPECT_TRUE(GetOnlineDrc());
}

TEST_F(StackupWriteBackTest, RebuildingSixLayersPutsTheRecordsLayersBelowOneAnother)
{
  auto board = OpenBoardText(Sim, cSixLayerBoard);
  ASSERT_EQ(board->LayerStack->Copper().size(), 6u);
  TMultiLayerObjectList list;
  list.fBoard = board;
  auto top = Record(ltPrePreg, 50000, 3.8);
  top->fIsTopLayer = true;
  Copper(*top, true, "Sig Top", 14000);
  auto core1 = Record(ltCore, 100000, 4.5);
  Copper(*core1, true, "Sig 1", 7000);
  Copper(*core1, false, "Sig 2", 6000);
  auto middle = Record(ltPrePreg, 60000, 4.0);
  auto core2 = Record(ltCore, 120000, 4.6);
  Copper(*core2, true, "Sig 3", 5000);
  Copper(*core2, false, "Sig 4", 4000);
  auto bottom = Record(ltPrePreg, 55000.4, 3.9);
  bottom->fIsBottomLayer = true;
  Copper(*bottom, false, "Sig Bottom", 13000);
  for (const auto& record : {top, core1, middle, core2, bottom})
    list.Add(record);
  list.fHasTopSolderMask = list.fHasBottomSolderMask = true;
  TMlSideRef topMask = list.fTopSolderMaskLayer->Side(true);
  topMask.DielectricMaterial = "LPI";
  topMask.DielectricConstant = 3.3;
  topMask.DielectricThickness = 5000;
  TMlSideRef bottomMask = list.fBottomSolderMaskLayer->Side(false);
  bottomMask.DielectricMaterial = "LPI B";
  bottomMask.DielectricConstant = 3.4;
  bottomMask.DielectricThickness = 6000;

  list.UpdateLayerStackManagerFromMlObjectList();
  // The mid layers' own dielectrics keep what they had where no record puts a value.
  EXPECT_EQ(Stack(*board), (std::vector<std::string>{
                               "Sig Top 14000 | 2 3.8 50000", "Sig 1 7000 | 1 4.5 100000",
                               "Sig 2 6000 | 1 4.8 592000", "Sig 3 5000 | 1 4.6 120000",
                               "Sig 4 4000 | 1 4.8 592000", "Sig Bottom 13000 | 2 3.9 55000"}));
  EXPECT_EQ(board->LayerStack->Style, eLayerStacks_InsidePairs);
  for (const bool upper : {true, false})
  {
    auto mask = board->LayerStack->Mask(upper);
    EXPECT_TRUE(mask->ShowDielectric);
    EXPECT_EQ(mask->Type, eSurfaceMaterial);
    EXPECT_EQ(mask->Material, upper ? "LPI" : "LPI B");
    EXPECT_EQ(mask->Constant, upper ? 3.3 : 3.4);
    EXPECT_EQ(mask->Height, upper ? 5000 : 6000);
  }
  EXPECT_TRUE(board->Document.lock()->Modified);
  // What is written reads back as the records' stack.
  auto again = TMultiLayerObjectList::CreateFromLsm(board);
  ASSERT_EQ(again->Count(), 5);
  EXPECT_EQ(again->GetLayerRecord(1)->fUpperLayerName, "Sig 1");
  EXPECT_EQ(again->GetLayerRecord(1)->fLowerLayerName, "Sig 2");
  EXPECT_EQ(again->GetLayerRecord(4)->fLowerLayerName, "Sig Bottom");

  // A length beyond the host's range is refused before anything changes.
  const auto before = Stack(*board);
  list.GetLayerRecord(2)->fLayerObjectThickness = 1e12;
  EXPECT_THROW(list.UpdateLayerStackManagerFromMlObjectList(), EConvertError);
  EXPECT_EQ(Stack(*board), before);

  // Without records only the top and bottom layers stay.
  TMultiLayerObjectList none;
  none.fBoard = board;
  none.UpdateLayerStackManagerFromMlObjectList();
  EXPECT_EQ(Stack(*board), (std::vector<std::string>{"Sig Top 14000 | 2 3.8 50000",
                                                     "Sig Bottom 13000 | 2 3.9 55000"}));
}

TEST_F(StackupWriteBackTest, EveryCopperLayerOfTheRecordsComesBackOnce)
{
  // Top, prepreg, mid 1, core, mid 2, prepreg, bottom onto a board whose mid layers are named
  // otherwise: Mid 2 is kept and nothing is doubled.
  auto source = TMultiLayerObjectList::CreateFromLsm(
      OpenBoardText(Sim, SevenLayerBoard("prepreg", "core", "prepreg")));
  auto target = OpenBoardText(Sim, cSixLayerBoard);
  source->fBoard = target;
  source->UpdateLayerStackManagerFromMlObjectList();
  EXPECT_EQ(Stack(*target), (std::vector<std::string>{"Top Layer 14000 | 2 4.2 100000",
                                                      "Mid-Layer 1 7000 | 1 3.9 50000",
                                                      "Mid-Layer 2 7000 | 1 4.8 592000",
                                                      "Bottom Layer 14000 | 2 4.2 100000"}));

  // A two-layer board keeps its two layers.
  auto two = OpenBoardText(Sim, TwoLayerBoard());
  auto list = TMultiLayerObjectList::CreateFromLsm(two);
  list->GetLayerRecord(0)->fLowerLayerThickness = 20000;
  list->UpdateLayerStackManagerFromMlObjectList();
  EXPECT_EQ(Stack(*two), (std::vector<std::string>{"Top Layer 14000 | 1 4.8 592000",
                                                   "Bottom Layer 20000 | 0 0 0"}));
}

} // namespace
