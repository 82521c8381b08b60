// Tests of the stack-up list operations and reports: part names, the top-and-bottom collapse,
// scaling and copies, lookups and the via span test, panel lines and the report texts.
#include "board3d/VedidiPcbLayerList.h"
#include "pcbaccess/HostCoords.h"
#include "tests/support/BoardText.h"
#include "tests/support/HostSimFixture.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

namespace
{

// Builds small stack-ups on a simulated host, runs the list's operations on them and checks the
// records or the report text that comes out. Lists are either read by CreateFromLsm from a JSON
// board text or put together by hand where exact lengths or units matter. Lengths in a freshly
// read list are host units, 10000 to the mil, so 14000 is 1.4 mil of copper. Records are numbered
// from 0 at the top of the stack, and the expected indexes, offsets and positions count from
// there.
class StackupOperationsTest : public THostSimTest
{
protected:
  // Gives three records: a core from the top layer to Mid 1, a prepreg from Mid 1 to Mid 2 and a
  // core from Mid 2 to the bottom. The prepreg record carries no layer names for its copper until
  // AssignPrepregLayers fills them in.
  std::shared_ptr<TMultiLayerObjectList> Seven(const std::string& aDisplay = "imperial")
  {
    return TMultiLayerObjectList::CreateFromLsm(
        OpenBoardText(Sim, SevenLayerBoard("core", "prepreg", "core", aDisplay)));
  }
  /// One record of 1.6 mm (in host units) on a board with the given display unit.
  std::shared_ptr<TMultiLayerObjectList> OnePointSix(TUnit aUnit)
  {
    auto list = std::make_shared<TMultiLayerObjectList>();
    list->fBoard =
        Sim.addBoard(aUnit == eMetric ? "Metric.PcbDoc" : "Imperial.PcbDoc", 0, 0, aUnit);
    list->fCreatedFrom = "Layer Stack Manager";
    auto record = std::make_shared<TMultiLayerObject>();
    // The 1.5 mm core and 0.05 mm of copper on either side add up to 1.6 mm. In mils that is 1.6 /
    // 0.0254 = 62.99 for the stack and 59.06 for the core alone.
    record->fLayerObjectThickness = MillimetresToHostUnits(1.5);
    record->fUpperLayerHasConductor = true;
    record->fUpperLayerName = "Top Layer";
    record->fUpperLayerThickness = MillimetresToHostUnits(0.05);
    record->fLowerLayerHasConductor = true;
    record->fLowerLayerName = "Bottom Layer";
    record->fLowerLayerThickness = MillimetresToHostUnits(0.05);
    record->fLayerPartName = "Part";
    list->Add(record);
    return list;
  }
};

TEST_F(StackupOperationsTest, StackThicknessCountsEveryLayerOnceAlsoAfterTheCollapse)
{
  // 4 x 0.035 mm copper, two 0.1 mm prepregs, a 1.24 mm core and two 0.01 mm masks: 1.600 mm.
  auto list = TMultiLayerObjectList::CreateFromLsm(OpenBoardText(Sim, R"({"format": "vedidi-board",
 "units": "mm", "fileName": "D:\\Job\\Four.PcbDoc", "displayUnit": "metric",
 "layers": [
  {"layer": "Dielectric1", "type": "prepreg", "height": 0.1},
  {"layer": "Dielectric2", "type": "core", "height": 1.24},
  {"layer": "Dielectric3", "type": "prepreg", "height": 0.1},
  {"layer": "TopSolder", "showDielectric": true, "height": 0.01},
  {"layer": "BottomSolder", "showDielectric": true, "height": 0.01}],
 "stackup": {"layers": [
  {"layer": "Top", "copper": 0.035, "dielectric": "Dielectric1"},
  {"layer": "Mid1", "copper": 0.035, "dielectric": "Dielectric2"},
  {"layer": "Mid2", "copper": 0.035, "dielectric": "Dielectric3"},
  {"layer": "Bottom", "copper": 0.035}]}})"));
  // Builds a fresh report on every call, so the same lambda can read the list before and after the
  // collapse. A missing line comes back as "none", which fails the comparison with a readable
  // text.
  const auto thicknessLine = [&]
  {
    TStringList report;
    list->ReportObjectListWithScaling(report);
    for (const auto& line : report)
      if (line.rfind("Stack thickness : ", 0) == 0)
        return line;
    return std::string("none");
  };
  EXPECT_EQ(thicknessLine(), "Stack thickness : 1.600");
  list->SetUpForTopAndBottomMode();
  ASSERT_EQ(list->Count(), 1);
  // The one record left is 1.580 mm thick with the outer copper already inside it, so the two 0.01
  // mm masks bring it to 1.600. Counting the 2 x 0.035 mm of copper again would give 1.670.
  EXPECT_EQ(thicknessLine(), "Stack thickness : 1.600") << "the outer copper once";
  // The board part's record still spans copper to copper (1.580 mm).
  EXPECT_NEAR(HostUnitsToMillimetres(list->GetLayerRecord(0)->fLayerObjectThickness), 1.58, 1e-6);
}

TEST_F(StackupOperationsTest, PartNamesAndTheTopAndBottomCollapse)
{
  auto list = Seven();
  list->AssignLayerPartNames("D:\\Job\\MainOutLine.sldasm", ".sldprt");
  // The path is the assembly path without its extension, then the record's feature name "Top
  // Layer_Core", then "SubPart" and the extension passed in.
  EXPECT_EQ(list->GetLayerRecord(0)->fLayerPartName,
            "D:\\Job\\MainOutLineTop Layer_CoreSubPart.sldprt");
  list->fMultiLayerPartAssemblyName = "D:\\Job\\MainOutLine.sldasm";
  double substrate = 0, total = 0;
  // Taken before the collapse, because the single record's thickness is compared with the
  // substrate figure of the full stack-up.
  list->CalcBoardThickness(substrate, total);

  list->SetUpForTopAndBottomMode();
  ASSERT_EQ(list->Count(), 1);
  const auto& board = *list->GetLayerRecord(0);
  EXPECT_EQ(board.fLayerObjectFeatureName, "BoardOutline");
  EXPECT_EQ(board.fLayerObjectFolderName, "BoardOutline_Folder");
  EXPECT_EQ(board.fLayerObjectThickness, substrate);
  EXPECT_EQ(board.fUpperLayerName, "Top Layer");
  EXPECT_EQ(board.fLowerLayerName, "Bottom Layer");
  EXPECT_EQ(board.fLowerLayerThickness, 14000);
  EXPECT_EQ(board.fLayerObjectName, "Top Layer");
  // The board's own sub-assembly name stays: two boards in one folder keep two models.
  EXPECT_EQ(list->fMultiLayerPartAssemblyName, "D:\\Job\\MainOutLine.sldasm");
  // The layer part keeps the name of the stack-up's first record, also through a second collapse.
  EXPECT_EQ(board.fLayerPartName, "D:\\Job\\MainOutLineTop Layer_CoreSubPart.sldprt");
  // The feature name is "BoardOutline" by now, yet the file name must still carry "Top
  // Layer_Core". A name built from the current feature name would point at a different part file
  // after the collapse.
  list->SetUpForTopAndBottomMode();
  EXPECT_EQ(list->GetLayerRecord(0)->LayerPartFileName("D:\\Job\\MainOutLine", ".sldprt"),
            "D:\\Job\\MainOutLineTop Layer_CoreSubPart.sldprt");

  // With no first record to start from, the collapse throws instead of making up a board record.
  TMultiLayerObjectList empty;
  EXPECT_THROW(empty.SetUpForTopAndBottomMode(), EListError);
}

TEST_F(StackupOperationsTest, ScalingLabelsUnitsAndCopiesLeaveTheirSourceIntact)
{
  auto source = Seven();
  // SolidWorks units have no label of their own, so scaling to them must leave this text alone;
  // the marker shows whether it was overwritten.
  source->fUnitsStr = "kept";
  source->fPcbProfile->AddLine(0, 0, 100, 0);
  auto cutOut = std::make_shared<TBoardOutlineObjectList>();
  cutOut->AddCircle(5, 5, 1);
  source->fPcbCutOuts.Add(cutOut);

  auto copy = std::make_shared<TMultiLayerObjectList>();
  copy->PopulateFromMlObjectList(*source);
  // One host unit is 2.54e-9 m: 10000 units are one mil, or 2.54e-5 m. The factor reaches the
  // records, the solder masks, the profile and the extrusion thickness, but not the dielectric
  // constant, which is no length.
  copy->ApplyFactorToLayerObjects(2.54e-9, suSolidWorksUnits);
  EXPECT_EQ(copy->fUnitsStr, "kept");
  EXPECT_EQ(copy->fUnitsFlag, suSolidWorksUnits);
  EXPECT_EQ(copy->GetLayerRecord(0)->fLayerObjectDielectricConstant, 4.2);
  EXPECT_DOUBLE_EQ(copy->fBoardThickessForExtrusion, source->fBoardThickessForExtrusion * 2.54e-9);
  EXPECT_DOUBLE_EQ(copy->fTopSolderMaskLayer->fUpperLayerDielectricThickness, 5000 * 2.54e-9);
  EXPECT_DOUBLE_EQ(copy->fPcbProfile->GetRecord(0)->X2, 100 * 2.54e-9);
  // The source keeps its lengths, solder masks, profile and cut-outs.
  EXPECT_EQ(source->GetLayerRecord(0)->fLayerObjectThickness, 100000);
  EXPECT_EQ(source->fTopSolderMaskLayer->fUpperLayerDielectricThickness, 5000);
  EXPECT_EQ(source->fPcbProfile->GetRecord(0)->X2, 100);
  EXPECT_EQ(source->fPcbCutOuts[0]->GetRecord(0)->Rad, 1);
  // Destroying the copy first shows that the source's solder mask does not depend on the copy's
  // lifetime.
  copy.reset();
  EXPECT_EQ(source->fBottomSolderMaskLayer->fLowerLayerDielectricThickness, 5000);

  const std::pair<TPlyvaneUnits, const char*> labels[] = {
      {suMil, "mil"}, {suMM, "mm"}, {suUM, "um"}, {suVedidiPcbUnits, ""}};
  for (const auto& [units, text] : labels)
  {
    SCOPED_TRACE(text);
    TMultiLayerObjectList list;
    list.fUnitsStr = "x";
    // A factor of 1 on an empty list leaves the label as the sole effect. Host units clear the old
    // "x", unlike SolidWorks units above, which keep the old text.
    list.ApplyFactorToLayerObjects(1, units);
    EXPECT_EQ(list.fUnitsStr, text);
  }
}

TEST_F(StackupOperationsTest, LookupsPositionsAndViaSpans)
{
  auto list = Seven();
  // Names match whatever their case, and an unknown name gives -1. Mid-Layer 1 is found at record
  // 0, where it is the lower copper, and not at record 1, which is named after it in the tree
  // view.
  EXPECT_EQ(list->GetIndexFromLayerName("mid-layer 1"), 0);
  EXPECT_EQ(list->GetIndexFromLayerName("BOTTOM LAYER"), 2);
  EXPECT_EQ(list->GetIndexFromLayerName("Mid-Layer 9"), -1);
  // The parameter value is matched whole and without regard to case. Its spelling "paramater" is
  // part of the stored text, so a corrected spelling would no longer be found.
  EXPECT_EQ(list->GetIndexFromLayerObjectParam("bottom layer_core_paramatervalue"), 2);
  EXPECT_EQ(list->GetIndexFromLayerObjectParam("none"), -1);
  // A position is twice the record index, plus one for the lower side: record 3 lower is 2 x 3 + 1
  // = 7. Below, Mid 2 is the upper side of record 2 and gives 4, and the bottom layer is its lower
  // side and gives 5.
  EXPECT_EQ(TMultiLayerObjectList::CalcLayerPositionIndex(3, false), 7);
  EXPECT_EQ(list->LayerPositionIndexFromLayer(eV6_MidLayer1 + 1), 4);
  EXPECT_EQ(list->LayerPositionIndexFromLayer(eV6_MidLayer1), 1);
  EXPECT_EQ(list->LayerPositionIndexFromLayer(eV6_BottomLayer), 5);
  EXPECT_EQ(list->LayerPositionIndexFromLayer(eV6_InternalPlane1), -1);
  for (int record = 0; record < 3; ++record)
    EXPECT_TRUE(list->AddBlindOrBuriedViaHoleTest(eV6_TopLayer, eV6_BottomLayer, record));
  // A via from the top to Mid2, the upper layer of record 2, does not pass record 2.
  EXPECT_TRUE(list->AddBlindOrBuriedViaHoleTest(eV6_TopLayer, eV6_MidLayer1 + 1, 1));
  EXPECT_FALSE(list->AddBlindOrBuriedViaHoleTest(eV6_TopLayer, eV6_MidLayer1 + 1, 2));
  // The internal plane is not in this stack-up and has position -1. As the end of a span it lies
  // above record 0, so nothing is passed; as the start it still lets the span run down to record
  // 2.
  EXPECT_FALSE(list->AddBlindOrBuriedViaHoleTest(eV6_TopLayer, eV6_InternalPlane1, 0));
  EXPECT_TRUE(list->AddBlindOrBuriedViaHoleTest(eV6_InternalPlane1, eV6_BottomLayer, 2));

  // Offsets add up the dielectrics above a record without their copper: 100000 for record 0 and
  // 50000 for record 1 put record 2 at 150000.
  EXPECT_EQ(list->GetLayerOffsetForLayer(MidLayerV7(2)), 150000);
  // A layer that is not found gives 0, which a caller cannot tell from a real offset of 0.
  EXPECT_EQ(list->GetLayerOffsetForLayer(InternalPlaneV7(1)), 0);
  // A layer that two records carry gives the later record's offset.
  list->GetLayerRecord(1)->fUpperLayer = MidLayerV7(1);
  EXPECT_EQ(list->GetLayerOffsetForLayer(MidLayerV7(1)), 100000);

  TMultiLayerObjectList empty;
  EXPECT_THROW(empty.GetLayerRecord(0), EListError);
  EXPECT_THROW(empty.LoadForIdfLayerPair(TMultiLayerObject()), EListError);
}

TEST_F(StackupOperationsTest, PanelLinesPrepregCopperAndIdfPair)
{
  auto list = Seven();
  // The panel value depends on this flag: the marked record is listed with -1, while record 0 is
  // listed with 0.
  list->GetLayerRecord(2)->fUpperLayerIsInternalPlane = true;
  TStringList tree, names, panel;
  list->GetLayerNamesForTreeView(tree);
  list->ReportLayerNames(names);
  list->GetLayerListforPanel(panel);
  EXPECT_EQ(tree.CommaText(), "\"Top Layer\",\"Mid-Layer 1\",\"Bottom Layer\"");
  // Two lines for each of the three records. Index 2 is the upper side of the prepreg, still empty
  // because AssignPrepregLayers has not run yet.
  ASSERT_EQ(names.Count(), 6);
  EXPECT_EQ(names[2], "");
  EXPECT_EQ(names[5], "Bottom Layer");
  EXPECT_EQ(panel[0], "Top Layer=0");
  EXPECT_EQ(panel[2], "Bottom Layer=-1");

  // Copies the names and copper thickness of the neighbouring layers into the prepreg record. The
  // conductor flag stays off, since that copper belongs to the core records on either side.
  list->AssignPrepregLayers();
  const auto& prepreg = *list->GetLayerRecord(1);
  EXPECT_EQ(prepreg.fUpperLayerName, "Mid-Layer 1");
  EXPECT_EQ(prepreg.fLowerLayerName, "Mid-Layer 2");
  EXPECT_EQ(prepreg.fLowerLayerThickness, 7000);
  EXPECT_FALSE(prepreg.fUpperLayerHasConductor);

  TMultiLayerObject pair;
  pair.fLayerObjectName = "Pair";
  // Replaces the whole list: three records go in and the pair alone remains. The list must not be
  // empty beforehand, or the call throws as in the lookup test.
  list->LoadForIdfLayerPair(pair);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetLayerRecord(0)->fLayerObjectName, "Pair");
  list->DeleteListObjects();
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(StackupOperationsTest, SummaryOfOneRecordShowsItsLowerLine)
{
  auto list = TMultiLayerObjectList::CreateFromLsm(OpenBoardText(Sim, TwoLayerBoard()));
  list->fStackupName = "Layer Pairs";
  TStringList report;
  list->CreateLayerReport(report);
  // The row shows the lower copper alone, but the total counts both sides: 1.40 + 59.20 + 1.40 =
  // 62.00 mil.
  const std::vector<std::string> expected = {
      "",
      "Layer Stack Summary :Layer Stack Manager",
      "Stackup : Layer Pairs",
      "Name | Type | Thickness | Layer Name | Copper Thickness | Trace Width | Trace Clearance | "
      "Plyvane Description | Note | Offset",
      "Top Layer_Core | Core | 59.20 | Bottom Layer | 1.40 | 0.00 | 0.00 | Core |  | 0.00",
      "Top Solder Mask :  | 0 | 0.00",
      "Bottom Solder Mask :  | 0 | 0.00",
      "Total Thickness : 62.00 mil",
      ""};
  EXPECT_EQ(std::vector<std::string>(report.begin(), report.end()), expected);
  TStringList none;
  // An empty list writes nothing, not even the heading.
  TMultiLayerObjectList().CreateLayerReport(none);
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(StackupOperationsTest, StructureReportsShowTheBoardsUnitWhateverTheListsUnits)
{
  struct TRow
  {
    TUnit Unit;
    bool Scaled;
    const char* Thickness;
    const char* Record;
  };
  // The scaled and the direct report must agree for the same board. Metric values have three
  // decimals and imperial ones two.
  const TRow rows[] = {{eMetric, true, "Stack thickness : 1.600", "Core |  | 1.500 | 0 | "},
                       {eMetric, false, "Stack thickness : 1.600", "Core |  | 1.500 | 0 | "},
                       {eImperial, true, "Stack thickness : 62.99", "Core |  | 59.06 | 0 | "},
                       {eImperial, false, "Stack thickness : 62.99", "Core |  | 59.06 | 0 | "}};
  for (const auto& row : rows)
  {
    SCOPED_TRACE(std::string(row.Thickness) + (row.Scaled ? " scaled" : ""));
    auto list = OnePointSix(row.Unit);
    TStringList report;
    if (row.Scaled)
      list->ReportObjectListWithScaling(report);
    else
      list->ReportObjectListWithStructure(report);
    // Twelve lines include one for the upper and one for the lower copper. A record without
    // conductors, as in the second half of this test, leaves those two out and gives ten.
    ASSERT_EQ(report.Count(), 12);
    EXPECT_EQ(report[0], "Layer Stack Manager Report : ");
    EXPECT_EQ(report[1], std::string("Units : ") + (row.Unit == eMetric ? "mm" : "mil"));
    EXPECT_EQ(report[2], "Stackup : Layer Pairs");
    EXPECT_EQ(report[4], "Part");
    EXPECT_EQ(report[5], row.Unit == eMetric ? "Top Layer | 0.050 | " : "Top Layer | 1.97 | ");
    EXPECT_EQ(report[6], row.Record);
    EXPECT_EQ(report[9], row.Thickness);
    // The list reported keeps its own units and lengths.
    EXPECT_EQ(list->fUnitsFlag, suVedidiPcbUnits);
    EXPECT_EQ(list->GetLayerRecord(0)->fLayerObjectThickness, MillimetresToHostUnits(1.5));
  }

  // A list in SolidWorks units (metres) on an imperial board: 1 m shows as 39370.08.
  auto metres = std::make_shared<TMultiLayerObjectList>();
  metres->fBoard = Sim.addBoard("Metres.PcbDoc");
  // The flag tells the report what the stored lengths mean. Read as metres, 1.0 becomes 1 /
  // 0.0000254 = 39370.08 mil; read as host units it would be next to nothing.
  metres->fUnitsFlag = suSolidWorksUnits;
  auto record = std::make_shared<TMultiLayerObject>();
  record->fLayerObjectThickness = 1.0;
  metres->Add(record);
  metres->fMultiLayerPartAssemblyName = "Asm";
  metres->fViaData.Add("via line");
  for (const bool scaled : {true, false})
  {
    TStringList report;
    scaled ? metres->ReportObjectListWithScaling(report)
           : metres->ReportObjectListWithStructure(report);
    // The scaled copy does not take the via data.
    ASSERT_EQ(report.Count(), scaled ? 10 : 11);
    EXPECT_EQ(report[5], "Core |  | 39370.08 | 0 | ");
    EXPECT_EQ(report[7], "Stack thickness : 39370.08");
    EXPECT_EQ(report[8], "Asm");
    EXPECT_EQ(report[9], "");
    if (!scaled)
    {
      EXPECT_EQ(report[10], "via line");
    }
  }
}

TEST_F(StackupOperationsTest, DifferentialPairLinesFollowTheRecordsInOrder)
{
  auto list = Seven();
  // The rule for record 2 is added before the one for record 0, so the expected order A, B can
  // come from the record order and not from the order of adding. "True" marks an upper rule and
  // "False" a lower one.
  list->GetLayerRecord(2)->fUpperDiffRules.push_back(std::make_shared<TDiffPairRuleData>("B"));
  list->GetLayerRecord(0)->fLowerDiffRules.push_back(std::make_shared<TDiffPairRuleData>("A"));
  TStringList lines;
  list->DiffPairDataReportToList(lines);
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines[0], "A,0,0,0,0,0 > False");
  EXPECT_EQ(lines[1], "B,0,0,0,0,0 > True");
  TStringList report;
  list->ReportObjectListWithStructure(report);
  EXPECT_NE(std::find(report.begin(), report.end(), "B,0,0,0,0,0 > True"), report.end());
}

} // namespace
