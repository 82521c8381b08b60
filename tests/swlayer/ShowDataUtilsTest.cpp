// Tests of the data view's records: CSV lines, lookups by feature name, the docked panel's lines
// and the hole lines read from the tag names.
#include "swlayer/ShowDataUtils.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/ui/sim/DialogSim.h"

#include <gtest/gtest.h>

namespace
{

// Copied into a vector so that a single EXPECT_EQ compares length, order and text of the whole
// list.
std::vector<std::string> Lines(const TStringList& aList)
{
  return std::vector<std::string>(aList.begin(), aList.end());
}

// The tag goes into fAttributeName, the field the hole lines are read from; height and type keep
// their defaults.
void AddRecord(TFeatureDataList& aList, const std::string& aName, const std::string& aTag,
               bool aTop = true)
{
  auto Data = aList.Add();
  Data->fFeatureName = aName;
  Data->fAttributeName = aTag;
  Data->fTop = aTop;
}

// In the expected lines the digit after the colon is 1 for the Npth tags and 0 for the Pth and
// plain via ones. The digit after the equals sign is 0 for a pin hole, 1 for a via and 2 for an Mh
// tag.
TEST(ShowDataUtilsTest, HoleLinesComeFromTheTagNamesOnly)
{
  // Each row: a tag name and the line its record at that index gives ("" none).
  const std::pair<const char*, const char*> Rows[] = {
      {"SwNpthPinHoleCutAttribute", "Hole0:1=0"},
      {"SwPthMhCutAttribute", "Hole1:0=2"},
      {"SwViaHoleCutAttribute", "Hole2:0=1"},
      {"BoardOutline_SwPthPinHoleCutAttribute", "Hole3:0=0"},
      {"BoardOutline_SwNpthMhCutAttribute", "Hole4:1=2"},
      {"BoardOutline_SwPthViaHoleCutAttribute", "Hole5:0=1"},
      {"SwCutOutFeatureAttribute_0", ""},
      // Case matters: "PTHMH" is no hole kind.
      {"SWPTHMHCUTATTRIBUTE", ""},
      {"SwNpthMhCutAttribute", "Hole8:1=2"}};
  TFeatureDataList List;
  std::vector<std::string> Expected;
  for (const auto& [Tag, Line] : Rows)
  {
    // Every record has the same feature name, so differences between the lines can only come from
    // the tag.
    AddRecord(List, "Cut", Tag);
    // A row without a line still adds its record and uses up an index: rows 6 and 7 give nothing,
    // and the last row is therefore Hole8, not Hole6.
    if (*Line)
      Expected.push_back(Line);
  }
  TStringList Out;
  List.PopulateListWithHoleDataForTreeView(Out);
  EXPECT_EQ(Lines(Out), Expected);
}

TEST(ShowDataUtilsTest, LookupsAndPanelLines)
{
  TFeatureDataList List;
  // Records 0 and 2 differ in case only, which is what separates the exact lookup from the one
  // that ignores case.
  AddRecord(List, "KeepOut1", "Tag1", true);
  AddRecord(List, "Rule", "Tag2", false);
  AddRecord(List, "keepout1", "Tag3", false);
  // The attribute lookup compares names exactly, the index lookup ignores case.
  EXPECT_EQ(List.GetAttributeByFeatureName("keepout1"), "Tag3");
  EXPECT_EQ(List.GetAttributeByFeatureName("KEEPOUT1"), "");
  // Both records 0 and 2 match without case; the first one wins.
  EXPECT_EQ(List.GetIndexOfFeatureName("KEEPOUT1"), 0);
  EXPECT_EQ(List.GetIndexOfFeatureName("Missing"), -1);

  TStringList Plain, Sided;
  List.PopulateListForTreeView(false, Plain);
  List.PopulateListForTreeView(true, Sided);
  EXPECT_EQ(Lines(Plain), (std::vector<std::string>{"KeepOut1", "Rule", "keepout1"}));
  EXPECT_EQ(Lines(Sided),
            (std::vector<std::string>{"KeepOut1=Top", "Rule=Bottom", "keepout1=Bottom"}));
  // Three records make 0 to 2 the valid indexes, so 3 is the first one past the end.
  EXPECT_THROW(List.GetFeatureData(3), EListError);
}

TEST(ShowDataUtilsTest, CsvLinesInTheUsersNumberFormatOfferedForCopy)
{
  TFormatSettings Comma;
  Comma.DecimalSeparator = ',';
  // The scope must be open before any line is built, as the height is written with the decimal
  // separator in force: 0.0016 gives "0,0016".
  TFormatSettingsScope Scope(Comma);
  TDialogSimScope Dialogs;

  TFeatureDataList Features;
  auto Feature = Features.Add();
  Feature->fFeatureName = "BoardOutline";
  Feature->fFeatureType = "Core";
  Feature->fAttributeName = "SwBoardOutlineExtrudeAttribute";
  Feature->fHeight = 0.0016;
  EXPECT_EQ(Feature->GetCsvData(), "BoardOutline,Core,SwBoardOutlineExtrudeAttribute,0,0016");
  EXPECT_EQ(Feature->GetTopOrBottomStr(), "Top");
  Feature->fTop = false;
  EXPECT_EQ(Feature->GetTopOrBottomStr(), "Bottom");

  ShowDataUtils::TPartDataList Parts;
  auto Part = Parts.Add(ShowDataUtils::TPartData::CreateWithData("R1", "0805", "RES-10K"));
  Part->fAttributeName = "R1_0805";
  Part->fHeight = 2.5;
  Part->fTop = false;
  EXPECT_EQ(Part->GetCsvData(), "0805,RES-10K,R1,R1_0805,2,5");
  // The reset puts height and side back but keeps the designator, so the part's dialog text below
  // ends in 0 instead of 2,5.
  Part->InitValues();
  EXPECT_EQ(Part->fHeight, 0);
  EXPECT_TRUE(Part->fTop);
  EXPECT_EQ(Part->fDes, "R1");

  // The answer has to be queued before the call that opens the dialog; one is needed for each of
  // the two lists.
  Dialogs->QueueButton(mrNo);
  Features.ShowFeatureData();
  Dialogs->QueueButton(mrNo);
  Parts.ShowPartData();
  const auto Texts = Dialogs->ShownTexts();
  ASSERT_EQ(Texts.size(), 2u);
  EXPECT_EQ(Texts[0],
            "BoardOutline,Core,SwBoardOutlineExtrudeAttribute,0,0016\r\n\n\rCopy to Clipboard?");
  EXPECT_EQ(Texts[1], "0805,RES-10K,R1,R1_0805,0\r\n\n\rCopy to Clipboard?");
}

} // namespace
