// Tests of the height record a build puts on a component's tag: its text reads back as written,
// and a text that is not such a record (a tag of an older build, one edited by hand) records
// nothing.
#include "swlayer/BuiltHeights.h"

#include <gtest/gtest.h>

namespace
{

TEST(BuiltHeightsTest, ARecordReadsBackAsWritten)
{
  const struct
  {
    int64_t Height;
    TPartHeightBox Part;
    const char* Text;
  } Cases[] = {
      {690000, {true, 0, 690000}, "Height=690000;Part=0,690000"},
      {0, {true, -12, 250000}, "Height=0;Part=-12,250000"},
      {3850000, {false, 0, 0}, "Height=3850000;Part=none"},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Text);
    TBuiltHeight Record;
    Record.Recorded = true;
    Record.PcbHeight = Case.Height;
    Record.Part = Case.Part;
    EXPECT_EQ(Record.Text(), Case.Text);
    const TBuiltHeight Read = TBuiltHeight::FromText(Case.Text);
    EXPECT_TRUE(Read.Recorded);
    EXPECT_EQ(Read.PcbHeight, Case.Height);
    EXPECT_EQ(Read.Part.HasBody, Case.Part.HasBody);
    EXPECT_EQ(Read.Part.Low, Case.Part.Low);
    EXPECT_EQ(Read.Part.High, Case.Part.High);
  }
}

TEST(BuiltHeightsTest, AnyOtherTextRecordsNothing)
{
  for (const char* Text :
       {"", "0", "C:\\Designs\\Rectangular.PcbDoc", "Height=;Part=none", "Height=-5;Part=none",
        "Height=100;Part=", "Height=100;Part=1", "Height=100;Part=1,x", "Part=0,1;Height=1"})
    EXPECT_FALSE(TBuiltHeight::FromText(Text).Recorded) << Text;
}

} // namespace
