// Tests of the stack-up list built from the host's layer stack: the walk and the pairing of copper
// with dielectrics, solder masks and thickness sums, failing dielectric reads, and the rigid-flex
// sub-stacks.
#include "board3d/VedidiPcbLayerList.h"
#include "tests/support/BoardText.h"
#include "tests/support/HostSimFixture.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

namespace
{

// Opens a board from JSON text in the simulated host, has TMultiLayerObjectList or
// TMasterLayerStackList read its layer stack, and checks the records that come out. A record
// stands for one dielectric, and copper above or below it is attached to it or left to a
// neighbour. The record's type decides which, so the same stack is read with cores and prepregs
// exchanged. The values here are host units, 10000 to the mil: 1.4 and 0.7 mil of copper, 10 mil
// of core and 5 mil of prepreg.
constexpr double cTopCopper = 14000, cMidCopper = 7000;
constexpr double cCore = 100000, cPrepreg = 50000;

class StackupListTest : public THostSimTest
{
protected:
  std::shared_ptr<TMultiLayerObjectList> Load(const std::string& aJson)
  {
    // The fixture keeps the board, so it stays alive for the whole test body and not just until
    // the list is built.
    Board = OpenBoardText(Sim, aJson);
    return TMultiLayerObjectList::CreateFromLsm(Board);
  }
  std::shared_ptr<TSimBoard> Board;
};

TEST_F(StackupListTest, CoresCarryTheirCopperAndThePrepregBetweenThemNone)
{
  // Four copper layers with three dielectrics between them give three records. The cores take Top
  // with Mid1 and Mid2 with Bottom, which leaves no copper for the prepreg, so no layer is counted
  // twice.
  auto list = Load(SevenLayerBoard("core", "prepreg", "core"));
  ASSERT_EQ(list->Count(), 3);
  const auto& r0 = *list->GetLayerRecord(0);
  const auto& r1 = *list->GetLayerRecord(1);
  const auto& r2 = *list->GetLayerRecord(2);
  EXPECT_EQ(r0.fLayerObjectType, ltCore);
  EXPECT_EQ(r0.fDescription, "Core");
  EXPECT_EQ(r0.fLayerObjectFeatureName, "Top Layer_Core");
  EXPECT_EQ(r0.fUpperLayerName, "Top Layer");
  EXPECT_EQ(r0.fLowerLayerName, "Mid-Layer 1");
  EXPECT_EQ(r0.fUpperLayerThickness, cTopCopper);
  EXPECT_EQ(r0.fLowerLayerThickness, cMidCopper);
  EXPECT_EQ(r0.fUpperLayerDielectricMaterial, "Conductive");
  EXPECT_EQ(r0.fLayerDielectricName, "Core A");
  // The flag stays false although this record carries the top copper: on a core it is not set,
  // while an outer prepreg sets it. fIsBottomLayer is set for both types.
  EXPECT_FALSE(r0.fIsTopLayer);

  EXPECT_EQ(r1.fLayerObjectType, ltPrePreg);
  EXPECT_EQ(r1.fDescription, "PrePreg");
  EXPECT_FALSE(r1.fUpperLayerHasConductor);
  EXPECT_FALSE(r1.fLowerLayerHasConductor);
  EXPECT_EQ(r1.fUpperLayer, 0u);

  EXPECT_EQ(r2.fLayerObjectType, ltCore);
  // The last record is named after its lower copper, the bottom layer, whereas the first is named
  // after its upper one. The feature name adds the type to that name.
  EXPECT_EQ(r2.fLayerObjectName, "Bottom Layer");
  EXPECT_EQ(r2.fLayerObjectFeatureName, "Bottom Layer_Core");
  EXPECT_EQ(r2.fUpperLayerName, "Mid-Layer 2");
  EXPECT_EQ(r2.fLowerLayer, BottomLayerV7());
  EXPECT_TRUE(r2.fIsBottomLayer);

  // Offsets add up the dielectrics above a record and leave copper out: 0, then 100000, then
  // 100000 + 50000 = 150000.
  EXPECT_EQ(r0.fLayerObjectOffset, 0);
  EXPECT_EQ(r1.fLayerObjectOffset, cCore);
  EXPECT_EQ(r2.fLayerObjectOffset, cCore + cPrepreg);
  EXPECT_EQ(list->fCommonCopperThickness, cTopCopper);
  EXPECT_EQ(list->fName, "Seven Stack");
  EXPECT_EQ(list->fId, "LS7");
  EXPECT_EQ(list->fCreatedFrom, "Layer Stack Manager");
  // 200000 + 50000 + 28000 + 14000 = 292000. The total adds a solder mask of 5000 on either side
  // and comes to 302000.
  const double substrate = 2 * cCore + cPrepreg + 2 * cTopCopper + 2 * cMidCopper;
  EXPECT_EQ(list->fBoardThickessForExtrusion, substrate);
  EXPECT_EQ(list->fBoardThicknessIncludingCopper, substrate + 2 * 5000);
  EXPECT_EQ(list->fTopSolderMaskLayer->fUpperLayerDielectricMaterial, "Dielectric");
  EXPECT_EQ(list->fBottomSolderMaskLayer->fLowerLayerDielectricThickness, 5000);
}

TEST_F(StackupListTest, OuterPrepregsCarryTheOuterCopper)
{
  // With the types exchanged the core in the middle takes both mid layers, and each prepreg keeps
  // just the outer copper on its far side. Again each of the four copper layers is on one record.
  auto list = Load(SevenLayerBoard("prepreg", "core", "prepreg"));
  ASSERT_EQ(list->Count(), 3);
  const auto& r0 = *list->GetLayerRecord(0);
  const auto& r1 = *list->GetLayerRecord(1);
  const auto& r2 = *list->GetLayerRecord(2);
  EXPECT_TRUE(r0.fIsTopLayer);
  EXPECT_EQ(r0.fUpperLayer, TopLayerV7());
  EXPECT_FALSE(r0.fLowerLayerHasConductor);
  EXPECT_EQ(r1.fUpperLayerName, "Mid-Layer 1");
  EXPECT_EQ(r1.fLowerLayerName, "Mid-Layer 2");
  EXPECT_EQ(r2.fLayerObjectFeatureName, "Bottom Layer_PrePreg");
  EXPECT_TRUE(r2.fIsBottomLayer);
  EXPECT_FALSE(r2.fUpperLayerHasConductor);
  EXPECT_EQ(r2.fLowerLayerName, "Bottom Layer");
  EXPECT_EQ(r2.fLayerObjectOffset, cPrepreg + cCore);
}

TEST_F(StackupListTest, TwoLayerDefaultIsOneCoreWithBothLayersAndMasksHidden)
{
  auto list = Load(TwoLayerBoard());
  ASSERT_EQ(list->Count(), 1);
  const auto& r0 = *list->GetLayerRecord(0);
  // One record carries both outer layers: it takes its name from the top one and is flagged as the
  // bottom one.
  EXPECT_EQ(r0.fLayerObjectName, "Top Layer");
  EXPECT_EQ(r0.fUpperLayer, TopLayerV7());
  EXPECT_EQ(r0.fLowerLayer, BottomLayerV7());
  EXPECT_TRUE(r0.fIsBottomLayer);
  EXPECT_FALSE(r0.fIsTopLayer);
  EXPECT_EQ(r0.fLayerDielectricName, "Dielectric 1");
  EXPECT_TRUE(list->TwoLayerPcbCheck());
  // The masks are hidden: the total is the substrate, 59.2 mil of core and 2 x 1.4 mil of copper.
  EXPECT_EQ(list->fBoardThickessForExtrusion, 620000);
  EXPECT_EQ(list->fBoardThicknessIncludingCopper, list->fBoardThickessForExtrusion);
}

TEST_F(StackupListTest, OneLayerStackEndsTheWalkWithoutReadingPastIt)
{
  auto list = Load(R"({"format": "vedidi-board", "units": "mil",
    "stackup": {"layers": [{"layer": "Top", "copper": 1.4}]}})");
  // The top copper still gets a record, although neither a dielectric nor a second copper layer
  // follows it. With no bottom layer reached, the bottom flag stays false.
  ASSERT_EQ(list->Count(), 1);
  const auto& r0 = *list->GetLayerRecord(0);
  EXPECT_EQ(r0.fUpperLayer, TopLayerV7());
  EXPECT_FALSE(r0.fLowerLayerHasConductor);
  EXPECT_FALSE(r0.fIsBottomLayer);
  EXPECT_FALSE(list->TwoLayerPcbCheck());
}

TEST_F(StackupListTest, NoDielectricKeepsTheCoreType)
{
  auto list = Load(SevenLayerBoard("none", "prepreg", "core"));
  ASSERT_EQ(list->Count(), 3);
  // A dielectric of type "none" does not overwrite the record's initial type, so it is named and
  // paired with copper as a core.
  EXPECT_EQ(list->GetLayerRecord(0)->fLayerObjectType, ltCore);
  EXPECT_EQ(list->GetLayerRecord(0)->fLayerObjectFeatureName, "Top Layer_Core");
}

TEST_F(StackupListTest, FailingDielectricReadLeavesTheRecordAsFarAsItGot)
{
  // Load is not used here, because the failure has to be scripted after the board is opened and
  // before the list is built.
  Board = OpenBoardText(Sim, SevenLayerBoard("core", "prepreg", "core"));
  // The second dielectric height read (the prepreg's) fails.
  Sim.Script().FailOn("IPCB_DielectricObject.GetState_DielectricHeight", 2);
  auto list = TMultiLayerObjectList::CreateFromLsm(Board);
  ASSERT_EQ(list->Count(), 3);
  const auto& r1 = *list->GetLayerRecord(1);
  EXPECT_EQ(r1.fLayerObjectName, "Mid-Layer 1");
  // The name is read before the height and so survives. Thickness, type and feature name come
  // after the failing read and keep their initial values.
  EXPECT_EQ(r1.fLayerDielectricName, "Dielectric 2");
  EXPECT_EQ(r1.fLayerObjectThickness, 0);
  EXPECT_EQ(r1.fLayerObjectType, ltCore);
  EXPECT_EQ(r1.fLayerObjectFeatureName, "");
  // Without a type the record counts as a core and carries Mid1 and Mid2; the walk goes on.
  EXPECT_EQ(r1.fUpperLayerName, "Mid-Layer 1");
  EXPECT_TRUE(list->GetLayerRecord(2)->fIsBottomLayer);
  // The failed record has a thickness of 0 and adds nothing, so the offset is 100000 where a full
  // read gives 150000.
  EXPECT_EQ(list->GetLayerRecord(2)->fLayerObjectOffset, cCore);
}

TEST_F(StackupListTest, EmptyBoardGivesAnEmptyList)
{
  auto list = TMultiLayerObjectList::CreateFromLsm(nullptr);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->fCreatedFrom, "");
  // Starting from -1 shows that CalcBoardThickness writes both results even for an empty list.
  double substrate = -1, total = -1;
  list->CalcBoardThickness(substrate, total);
  EXPECT_EQ(substrate, 0);
  EXPECT_EQ(total, 0);
}

TEST_F(StackupListTest, RigidAndFlexSubStacksGiveCustomStyleAndAFlexBoard)
{
  Board = OpenBoardText(Sim, RigidFlexBoard());
  TMasterLayerStackList stacks(Board);
  ASSERT_EQ(stacks.Count(), 2);
  EXPECT_TRUE(stacks.IsFlexPcb());
  // The stack is called "Rigid": lookup by name ignores case, as does the index lookup of "flex"
  // below.
  const auto rigid = stacks.GetStackByName("RIGID");
  ASSERT_TRUE(rigid);
  EXPECT_EQ(rigid->fStackUp, suCustom);
  EXPECT_EQ(rigid->fStackupName, "Custom");
  // Custom form: copper on records 0 and 2, the middle one a dielectric only.
  ASSERT_EQ(rigid->Count(), 3);
  EXPECT_EQ(rigid->GetLayerRecord(0)->fLowerLayerName, "Mid-Layer 1");
  EXPECT_FALSE(rigid->GetLayerRecord(1)->fUpperLayerHasConductor);
  EXPECT_EQ(rigid->GetLayerRecord(2)->fUpperLayerName, "Mid-Layer 2");
  EXPECT_EQ(rigid->GetLayerRecord(2)->fLayerObjectOffset, 140000);
  const auto flex = stacks.GetStackRecord(1);
  EXPECT_TRUE(flex->fIsFlex);
  EXPECT_EQ(flex->fStackUp, suLayerPairs);
  // The flex stack has two copper layers and one dielectric, so a single record carries both and
  // is also the bottom one.
  ASSERT_EQ(flex->Count(), 1);
  EXPECT_EQ(flex->GetLayerRecord(0)->fLayerDielectricMaterial, "Polyimide");
  EXPECT_TRUE(flex->GetLayerRecord(0)->fIsBottomLayer);
  EXPECT_EQ(flex->fCommonCopperThickness, 5000);
  EXPECT_EQ(stacks.GetIndexOfStackByName("flex"), 1);
  // An unknown name is no error: the index is -1 and the thickness 0.
  EXPECT_EQ(stacks.GetIndexOfStackByName("none"), -1);
  EXPECT_EQ(stacks.GetStackThicknessByName("none"), 0);

  TStringList report;
  stacks.ReportMasterLayerStack(report);
  // Stops the test before the rows below are indexed, should the report be shorter than its
  // header.
  ASSERT_GE(report.Count(), 5);
  EXPECT_EQ(report[0], "# Stacks: 2");
  EXPECT_EQ(report[1], "Master Stack ID: MS1");
  EXPECT_EQ(report[2], "");
  EXPECT_EQ(report[3], "# Sub-Stacks: 2");
  EXPECT_EQ(report[4], "Layer Stack Manager Report : Rigid");
}

TEST_F(StackupListTest, SixLayerCustomSubStackAndBoardWithoutMasterStack)
{
  Board = OpenBoardText(Sim, R"({"format": "vedidi-board", "units": "mil",
    "stackup": {"master": {"substacks": [
      {"name": "Rigid", "layers": [{"layer": "Top"}, {"layer": "Mid1"}, {"layer": "Mid2"},
                                   {"layer": "Mid3"}, {"layer": "Mid4"}, {"layer": "Bottom"}]},
      {"name": "Flex", "flex": true, "layers": [{"layer": "Top"}, {"layer": "Bottom"}]}]}}})");
  TMasterLayerStackList stacks(Board);
  ASSERT_EQ(stacks.Count(), 2);
  // Six copper layers do not fit the custom form used for a rigid sub-stack beside a flex one. The
  // sub-stack still counts in the master list but has no records and no thickness.
  EXPECT_EQ(stacks.GetStackRecord(0)->Count(), 0);
  EXPECT_EQ(stacks.GetStackRecord(0)->fBoardThickessForExtrusion, 0);

  // A board with a plain stack has no master stack: the list is empty, is not flex and writes no
  // report, not even the header rows.
  TMasterLayerStackList none(OpenBoardText(Sim, TwoLayerBoard()));
  EXPECT_EQ(none.Count(), 0);
  EXPECT_FALSE(none.IsFlexPcb());
  TStringList report;
  none.ReportMasterLayerStack(report);
  EXPECT_EQ(report.Count(), 0);
}

} // namespace
