// Tests of the stack-up as Plyvane table data: the raw and table readers, the checks, the
// differential-pair lines and the writer.
#include "board3d/VedidiPcbLayerList.h"
#include "core/DataHolderList.h"
#include "platform/ui/sim/DialogSim.h"
#include "tests/support/BoardText.h"
#include "tests/support/HostSimFixture.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

namespace
{

// Turns short lists of comma-separated lines into Plyvane tables, reads them into layer stacks,
// and turns written tables back into text for comparison. A full raw table runs from a header
// through the element rows, top to bottom, to a units line, differential-pair lines, via lines and
// the end mark "*". The readers make one record for each dielectric, with the copper above and
// below it stored as its upper and lower layers, and scale sizes to host units of 10000 to the
// mil. The last tests go the other way, from a simulated board or hand-made records to table
// lines.
TDataHolderList Table(const std::vector<std::string>& aLines)
{
  TStringList lines;
  for (const auto& line : aLines)
    lines.Add(line);
  TDataHolderList table;
  table.LoadFromStringList(',', lines);
  return table;
}

// Copies the list into a vector so that a test can compare it whole, and a mismatch prints the
// lines.
std::vector<std::string> Lines(const TStringList& aList)
{
  std::vector<std::string> lines;
  for (int i = 0; i < aList.Count(); ++i)
    lines.push_back(aList[i]);
  return lines;
}

// Cells are joined with bare commas, so a cell that itself contains commas looks like several in
// the result; DiffPairLinesOfMoreThanFiveItems has such a line.
std::vector<std::string> Texts(const TDataHolderList& aTable)
{
  std::vector<std::string> lines;
  for (const auto& line : aTable)
    lines.push_back(line->CellsToCsv());
  return lines;
}

/// Raw internal-layer pairs: a padding prepreg after the top prepreg, a padding core between two
/// prepregs; then differential-pair lines, via lines and the end mark.
const std::vector<std::string> cRawInternal = {"#,Element,Name,Material,Er,Thick,Cu,Clr,Wd",
                                               ",SolderMask,,LPI,3.3,0.5",
                                               ",Signal,Top,,,,1.4,5,6",
                                               ",PrePreg,,2116,3.9,4",
                                               ",PrePreg,,1080,3.8,3",
                                               ",Plane,GND,,,,1.2",
                                               ",Core,,FR4,4.5,20",
                                               ",Signal,Mid,,,,0.7,4,5",
                                               ",PrePreg,,2116,3.9,4,,,,,,,,bottom note",
                                               ",Core,,FR4,4.5,10",
                                               ",PrePreg,,2116,3.9,4",
                                               ",Signal,Bot,,,,1.4,5,6",
                                               ",SolderMask,,LPI B,3.4,0.6",
                                               "mil",
                                               "DP1,5,6,0.1,50,100",
                                               "DP2,4,5,0.2,45,90",
                                               "Via Data,1,2",
                                               "V1,Top,Bot",
                                               "*"};

// Adds nothing to the host fixture; it gives the tests their suite name and the Sim whose log and
// boards they use.
class PlyvaneDataTest : public THostSimTest
{
};

TEST_F(PlyvaneDataTest, RawInternalPairsCombinePaddingAndReportIt)
{
  TMultiLayerObjectList list;
  // The raw form is read with the stack type given by the caller, here internal layer pairs, where
  // prepregs lie outermost.
  list.PopulateFromPlyvane(Table(cRawInternal), suInternalLayerPairs);
  // Six dielectric rows become three records, because padding rows are merged into the prepreg
  // they lie against.
  ASSERT_EQ(list.Count(), 3);
  const auto& top = *list.GetLayerRecord(0);
  EXPECT_EQ(top.fLayerObjectType, ltPrePreg);
  // The 2116 sheet of 4 mil and the 1080 sheet of 3 mil add up to 7 mil, or 70000 units.
  EXPECT_EQ(top.fLayerObjectThickness, 70000);
  EXPECT_TRUE(top.fIsTopLayer);
  EXPECT_EQ(top.fUpperLayerName, "Top");
  EXPECT_EQ(top.fUpperLayerThickness, 14000);
  EXPECT_EQ(top.fUpperLayerClearance, 50000);
  // The feature name is built from the upper copper's name and the dielectric type.
  EXPECT_EQ(top.fLayerObjectFeatureName, "Top_PrePreg");
  const auto& core = *list.GetLayerRecord(1);
  EXPECT_EQ(core.fLayerObjectType, ltCore);
  // The row above the core is a Plane and not a Signal, and that sets the plane flag on the core's
  // upper side.
  EXPECT_TRUE(core.fUpperLayerIsInternalPlane);
  EXPECT_EQ(core.fUpperLayerName, "GND");
  const auto& bottom = *list.GetLayerRecord(2);
  // Prepreg of 4 mil, core of 10 and prepreg of 4 are merged into one record of 18 mil, or 180000
  // units.
  EXPECT_EQ(bottom.fLayerObjectThickness, 180000);
  EXPECT_TRUE(bottom.fIsBottomLayer);
  EXPECT_EQ(bottom.fLowerLayerName, "Bot");
  EXPECT_EQ(bottom.fNote, "bottom note");
  EXPECT_TRUE(list.fHasTopSolderMask);
  EXPECT_EQ(list.fTopSolderMaskLayer->fUpperLayerDielectricMaterial, "LPI");
  // The second SolderMask row is the bottom one; its 0.6 mil becomes 6000 units.
  EXPECT_EQ(list.fBottomSolderMaskLayer->fLowerLayerDielectricThickness, 6000);
  EXPECT_EQ(list.fUnitsFlag, suVedidiPcbUnits);

  // Collects severity, text and source of each message. There is one for each merged row: one at
  // the top prepreg, two at the bottom one.
  std::vector<std::string> entries;
  for (const auto& event : Sim.Log().OfKind("message"))
    entries.push_back(event.Fields[0] + "|" + event.Fields[1] + "|" + event.Fields[2]);
  EXPECT_EQ(entries,
            (std::vector<std::string>{"Info|Padding Prepreg combined with Prepreg Top|Plyvane",
                                      "Info|Padding Core combined with Prepreg |Plyvane",
                                      "Info|Padding Prepreg combined with Prepreg |Plyvane"}));

  // One differential-pair line per copper side in order: the top copper, then the bottom copper.
  ASSERT_EQ(top.fUpperDiffRules.size(), 1u);
  EXPECT_EQ(top.fUpperDiffRules[0]->fPairName, "DP1");
  // The five numbers after the name end with the differential impedance, 100 for DP1; the third is
  // the current, 0.2 for DP2.
  EXPECT_EQ(top.fUpperDiffRules[0]->fZdif, 100);
  ASSERT_EQ(bottom.fLowerDiffRules.size(), 1u);
  EXPECT_EQ(bottom.fLowerDiffRules[0]->fCurrent, 0.2);
  // Lines from "Via Data" up to the end mark are kept as text, with "^" in place of the commas
  // between the cells.
  EXPECT_EQ(Lines(list.fViaData), (std::vector<std::string>{"Via Data^1^2", "V1^Top^Bot"}));
}

TEST_F(PlyvaneDataTest, RawUnitsInMicrometresAndTooFewPairLines)
{
  std::vector<std::string> raw = {"#,Element",
                                  ",Signal,Top,,,,35.56,0,0",
                                  ",Core,,FR4,4.2,25.4",
                                  ",Signal,Bot,,,,35.56,0,0",
                                  "UM",
                                  "DP1,5,6,0,0,0",
                                  "*"};
  TMultiLayerObjectList list;
  list.PopulateFromPlyvane(Table(raw), suLayerPairs);
  ASSERT_EQ(list.Count(), 1);
  // 25.4 micrometres are 1 mil, so 10000 units, and the copper of 35.56 is 1.4 mil, so 14000. The
  // units mark is in capitals here and still recognised. The small tolerance allows for the
  // division by 25.4.
  EXPECT_NEAR(list.GetLayerRecord(0)->fLayerObjectThickness, 10000, 1e-6);
  EXPECT_NEAR(list.GetLayerRecord(0)->fUpperLayerThickness, 14000, 1e-6);

  // A copper side without its differential-pair line: the index error, and the Messages panel is
  // still written.
  raw.erase(raw.begin() + 5);
  TMultiLayerObjectList shorter;
  EXPECT_THROW(shorter.PopulateFromPlyvane(Table(raw), suLayerPairs), EListError);
  // One count for each of the two reads, the failed one included.
  EXPECT_EQ(Sim.Log().Count("messages-show"), 2);
  TMultiLayerObjectList two;
  two.Add(std::make_shared<TMultiLayerObject>());
  // Copper on both sides of the record asks for two lines, but the table holds one. The first side
  // takes index 0 and the second fails at index 1, the number in the message.
  two.GetLayerRecord(0)->fUpperLayerHasConductor = true;
  two.GetLayerRecord(0)->fLowerLayerHasConductor = true;
  // Caught by hand instead of with EXPECT_THROW, because the text of the error is checked as well.
  try
  {
    two.AddPlyvaneDiffPairRuleSetsToLayers(Table({"DP1,1,2,3,4,5"}));
    ADD_FAILURE() << "no error";
  }
  catch (const EListError& e)
  {
    EXPECT_STREQ(e.what(), "List index out of bounds (1)");
  }
}

/// Table form with the element column named "Description" (cell 9).
const std::vector<std::string> cTableInternal = {"N,X,Name,Mat,Er,Th,Cu,Clr,Wd,Description",
                                                 ",,,LPI,3.3,0.5,,,,SolderMask",
                                                 ",,Top,,,,1.4,5,6,Signal",
                                                 ",,,2116,3.9,4,,,,PrePreg",
                                                 ",,Mid1,,,,0.7,4,5,Signal",
                                                 ",,,FR4,4.5,20,,,,Core",
                                                 ",,Mid2,,,,0.7,4,5,Signal",
                                                 ",,,2116,3.9,4,,,,PrePreg",
                                                 ",,Bot,,,,1.4,5,6,Signal",
                                                 ",,,LPI,3.3,0.5,,,,SolderMask",
                                                 "mil",
                                                 "*"};

TEST_F(PlyvaneDataTest, TableFormsReadTheirStacks)
{
  // Takes no stack type: it is worked out from the table, here internal layer pairs because the
  // prepregs lie outside the core.
  auto list = TMultiLayerObjectList::CreateFromPlyvane(Table(cTableInternal));
  EXPECT_EQ(list->fStackUp, suInternalLayerPairs);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->GetLayerRecord(0)->fUpperLayerName, "Top");
  EXPECT_TRUE(list->GetLayerRecord(0)->fIsTopLayer);
  EXPECT_EQ(list->GetLayerRecord(1)->fLayerObjectThickness, 200000);
  EXPECT_EQ(list->GetLayerRecord(1)->fUpperLayerName, "Mid1");
  EXPECT_EQ(list->GetLayerRecord(2)->fLowerLayerName, "Bot");
  EXPECT_TRUE(list->fHasBottomSolderMask);
  // The description is the row's text in the element column, kept as it was written.
  EXPECT_EQ(list->GetLayerRecord(2)->fDescription, "PrePreg");

  // Layer pairs: the units two lines before the end mark, five lines after the line read last.
  std::vector<std::string> pairs = {cTableInternal.begin(), cTableInternal.begin() + 10};
  pairs[3] = ",,,FR4,4.5,20,,,,Core";
  pairs[5] = ",,,2116,3.9,4,,,,PrePreg";
  pairs[7] = ",,,FR4,4.5,20,,,,Core";
  // The table ends at index 14 with the end mark, so "um" falls at index 12. That is two before
  // the end mark and also five after index 7, the last dielectric row.
  for (const char* tail : {"x", "x", "um", "x", "*"})
    pairs.push_back(tail);
  TMultiLayerObjectList layerPairs;
  layerPairs.PopulateFromPlyvaneAsVedidiLayerPairs(Table(pairs));
  EXPECT_EQ(layerPairs.fStackUp, suLayerPairs);
  ASSERT_EQ(layerPairs.Count(), 3);
  EXPECT_TRUE(layerPairs.GetLayerRecord(0)->fIsTopLayer);
  EXPECT_EQ(layerPairs.GetLayerRecord(1)->fLowerLayerName, "Mid1");
  // The same 20 now counts as micrometres: 20 / 25.4 is about 0.787 mil, or 7874 units.
  EXPECT_NEAR(layerPairs.GetLayerRecord(2)->fLayerObjectThickness, 20 / 25.4 * 10000, 1e-6);

  // Without an element column or units line nothing is read.
  TMultiLayerObjectList none;
  // The first table has a units line but no element column in its header; the second has the
  // column but no units line. Both return without an error and leave the list empty.
  none.PopulateFromPlyvaneAsInternalLayerPairs(Table({"a,b", ",,,FR4,4.5,20,,,,Core", "mil"}));
  none.PopulateFromPlyvane(Table({"#,Element", ",Core,,FR4,4.5,20"}), suLayerPairs);
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(PlyvaneDataTest, ChecksCountsAndStyles)
{
  EXPECT_EQ(TMultiLayerObjectList::CountCoresFromCsvData(
                Table({"A,B,Description", ",x,Core", ",x,signal", ",x,core", "mil"})),
            1);
  // Without a "Description" column the count is -1, which keeps "cannot tell" apart from a stack
  // with no cores.
  EXPECT_EQ(TMultiLayerObjectList::CountCoresFromCsvData(Table({"A,B", ",x,Core"})), -1);

  // A table passes when its header has a "Description" column, the row below names a solder mask,
  // signal, prepreg or plane in whatever case, and the last line is "*". The failing entries each
  // break one of these: a core in that row, a column called "Kind", "mil" as the last line, or a
  // header alone.
  const std::pair<std::vector<std::string>, bool> checks[] = {
      {{"N,Description", "1,SolderMask", "*"}, true}, {{"N,Description", "1,signal", "*"}, true},
      {{"N,Description", "1,PREPREG", "*"}, true},    {{"N,Description", "1,Plane", "*"}, true},
      {{"N,Description", "1,Core", "*"}, false},      {{"N,Kind", "1,Signal", "*"}, false},
      {{"N,Description", "1,Signal", "mil"}, false},  {{"N,Description"}, false}};
  // The modulo keeps the failure text within range for the table of one line, where 1 % 1 picks
  // index 0.
  for (const auto& [lines, valid] : checks)
    EXPECT_EQ(TMultiLayerObjectList::PlyvaneCsvDataCheck(Table(lines)), valid)
        << lines[1 % lines.size()];
  // The raw check accepts even an empty table, so a true result says nothing about the content.
  EXPECT_TRUE(TMultiLayerObjectList::PlyvaneRawDataCheck(Table({})));

  const std::vector<std::string> raw = {"#", ",SolderMask", ",Signal", ",PrePreg", ",Core"};
  // In the raw form the first dielectric decides: a prepreg first means internal layer pairs, a
  // core first means layer pairs.
  EXPECT_EQ(TMultiLayerObjectList::GetStackupTypeFromPlyvaneRawData(Table(raw)),
            suInternalLayerPairs);
  EXPECT_EQ(TMultiLayerObjectList::GetStackupTypeFromPlyvaneRawData(Table({"#", ",Core"})),
            suLayerPairs);
  const std::vector<std::string> csv = {"Description", "SolderMask", "Signal", "PrePreg", "Core"};
  // The same element order that gives internal layer pairs in the raw form gives layer pairs here,
  // so the two functions cannot stand in for each other. A header without "Description" gives
  // internal layer pairs.
  EXPECT_EQ(TMultiLayerObjectList::GetStackupTypeFromPlyvaneCsv(Table(csv)), suLayerPairs);
  EXPECT_EQ(
      TMultiLayerObjectList::GetStackupTypeFromPlyvaneCsv(Table({"X", "a", "b", "c", "Core"})),
      suInternalLayerPairs);

  TDataHolderLine line;
  line.LoadFromCsvLine("a,DESCRIPTION");
  EXPECT_EQ(TMultiLayerObject::CreateFromCsvDataLine(line)->fLayerObjectType, ltPrePreg);
  TMultiLayerObject record;
  // The false picks the lower side of the record. The constant comes from cell 4 and the thickness
  // from cell 5, stored as the plain 20 and not scaled to host units as the list readers do.
  record.AssignPrePregDataFromCsv(*Table({"x,Signal,,FR4,4.5,20"}).GetRecord(0), 1, false);
  EXPECT_EQ(record.fLowerLayerDielectricConstant, 4.5);
  EXPECT_EQ(record.fLowerLayerDielectricThickness, 20);
  EXPECT_THROW(
      record.AssignPrePregDataFromCsv(*Table({"x,Signal,,FR4,4.x,20"}).GetRecord(0), 1, true),
      EConvertError);
}

TEST_F(PlyvaneDataTest, ExportNeedsAPlane)
{
  // Has to exist before the check runs, so that the error dialog is recorded here and can be
  // inspected.
  TDialogSimScope dialogs;
  auto list = TMultiLayerObjectList::CreateFromLsm(
      OpenBoardText(Sim, SevenLayerBoard("prepreg", "core", "prepreg")));
  EXPECT_FALSE(list->PlyvaneExportCheck());
  ASSERT_EQ(dialogs->Shown().size(), 1u);
  EXPECT_EQ(dialogs->ShownTexts()[0], "Plyvane must have at least one plane");
  EXPECT_EQ(dialogs->Shown()[0].DlgType, mtError);
  // Marking one side of one record as a plane is enough for the check to pass, and the dialog
  // count stays at 1.
  list->GetLayerRecord(1)->fLowerLayerIsInternalPlane = true;
  EXPECT_TRUE(list->PlyvaneExportCheck());
  EXPECT_EQ(dialogs->Shown().size(), 1u);
}

TEST_F(PlyvaneDataTest, DiffPairLinesOfMoreThanFiveItems)
{
  TMultiLayerObjectList list;
  auto record = std::make_shared<TMultiLayerObject>();
  list.Add(record);
  // A line is split at commas and spaces, and is added when that gives more than five items. The
  // open quote in the last two names swallows the rest of the line as one item: the second name
  // gives P, 1, 2, 3 and the quoted rest, five items, and is dropped; the third gives six and is
  // kept.
  for (const char* name : {"P1|Top Layer", "P,1,2,3 \"", "P,1,2,3,4 \""})
    record->fUpperDiffRules.push_back(std::make_shared<TDiffPairRuleData>(name));
  record->fLowerDiffRules.push_back(std::make_shared<TDiffPairRuleData>("P2"));
  record->fLowerDiffRules[0]->fClearance = 2.5;
  TDataHolderList table;
  list.AddDiffPairLine(0, table);
  // The last item tells the side, True for the upper copper and False for the lower. The space in
  // "P1|Top Layer" splits the name over two cells.
  EXPECT_EQ(Texts(table),
            (std::vector<std::string>{"P1|Top,Layer,0,0,0,0,0,>,True",
                                      "P,1,2,3,4,,0,0,0,0,0 > True", "P2,2.5,0,0,0,0,>,False"}));
}

TEST_F(PlyvaneDataTest, WritingAFourLayerStack)
{
  auto list = TMultiLayerObjectList::CreateFromLsm(
      OpenBoardText(Sim, SevenLayerBoard("prepreg", "core", "prepreg")));
  // The style is set before the export so that prepreg, core and prepreg are written as a stack of
  // internal pairs.
  list->AssignLayerStackStyle(eLayerStacks_InsidePairs);
  // Chooses the units from the board, mil here and micrometres for the metric board below, and has
  // to come before the table is filled, since the sizes and the units line depend on it.
  list->SetUnitsForExportToCsv();
  EXPECT_EQ(list->fUnitsFlag, suMil);
  TDataHolderList table;
  list->PopulatePlyvaneCsv(table);
  // The empty note closes each line with a separator of its own, so it reads back as a cell.
  EXPECT_EQ(
      Texts(table),
      (std::vector<std::string>{
          "Layer Number,Layer Name,Material Type,Dielectric Constant,Dielectric Thickness,"
          "Copper Thickness,Trace Clearance,Trace Width,Current (Amps),Impedance "
          "Characteristic(Zo),Edge Coupled Differential(Zdiff),Broadside Coupled "
          "Differential(Zdbs),Description",
          ",,Dielectric,3.50,0.50,,,,,,,,SolderMask,,",
          ",Top Layer,Conductive,,,1.40,0.00,0.00,0.00,0.00,0.00,0.00,Signal,,",
          ",,FR-4,4.20,10.00,,,,,,,,PrePreg,,",
          ",Mid-Layer 1,Conductive,,,0.70,0.00,0.00,0.00,0.00,0.00,0.00,Signal,,",
          ",,2116,3.90,5.00,,,,,,,,Core,,", ",Mid-Layer 2,Conductive,,,0.70,0.00,0.00,,,,,Signal,,",
          ",,FR-4,4.20,10.00,,,,,,,,PrePreg,,",
          ",Bottom Layer,Conductive,,,1.40,0.00,0.00,,,,,Signal,,",
          ",,Dielectric,3.50,0.50,,,,,,,,SolderMask,,", "mil", "*"}));

  // A metric board in layer pairs, its masks hidden: micrometres, each record's copper as it
  // carries it.
  std::string text = SevenLayerBoard("prepreg", "core", "prepreg", "metric");
  // Replaces the five letters and leaves the dot, so the second board gets a name of its own
  // beside the first one in the same Sim.
  text.replace(text.find("Seven."), 5, "Metric");
  auto board = OpenBoardText(Sim, text);
  // Hidden masks write no rows, so the top copper comes straight after the header.
  board->LayerStack->Mask(true)->ShowDielectric = false;
  board->LayerStack->Mask(false)->ShowDielectric = false;
  auto metric = TMultiLayerObjectList::CreateFromLsm(board);
  metric->SetUnitsForExportToCsv();
  TDataHolderList um;
  metric->PopulatePlyvaneCsv(um);
  const auto lines = Texts(um);
  // Ten lines are the header, four copper rows, three dielectric rows, the units and the end mark.
  // The assertion stops the test before the indexes below could run past the end.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], ",Top Layer,Conductive,,,35.56,0.00,0.00,0.00,0.00,0.00,0.00,Signal,,");
  // 10 mil times 25.4 gives 254.00, and the copper of 1.4 mil gives 35.56.
  EXPECT_EQ(lines[2], ",,FR-4,4.20,254.00,,,,,,,,PrePreg,,");
  EXPECT_EQ(lines[7], ",Bottom Layer,Conductive,,,35.56,0.00,0.00,,,,,Signal,,");
  EXPECT_EQ(lines[8], "um");
}

} // namespace
