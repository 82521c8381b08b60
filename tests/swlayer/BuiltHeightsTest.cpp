// Tests of the height record a build puts on a component's tag: its text (with the component's
// place among the PCB's components, or without it as an older build wrote it) reads back as
// written, and a text that is not such a record (a tag of an older build, one edited by hand)
// records nothing.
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
    int64_t Order;
    const char* Text;
  } Cases[] = {
      {690000, {true, 0, 690000}, -1, "Height=690000;Part=0,690000"},
      {0, {true, -12, 250000}, -1, "Height=0;Part=-12,250000"},
      {3850000, {false, 0, 0}, -1, "Height=3850000;Part=none"},
      {4500000, {true, 0, 4500000}, 0, "Height=4500000;Part=0,4500000;Order=0"},
      {0, {false, 0, 0}, 17, "Height=0;Part=none;Order=17"},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Text);
    TBuiltHeight Record;
    Record.Recorded = true;
    Record.PcbHeight = Case.Height;
    Record.Part = Case.Part;
    Record.Order = Case.Order;
    EXPECT_EQ(Record.Text(), Case.Text);
    const TBuiltHeight Read = TBuiltHeight::FromText(Case.Text);
    EXPECT_TRUE(Read.Recorded);
    EXPECT_EQ(Read.PcbHeight, Case.Height);
    EXPECT_EQ(Read.Part.HasBody, Case.Part.HasBody);
    EXPECT_EQ(Read.Part.Low, Case.Part.Low);
    EXPECT_EQ(Read.Part.High, Case.Part.High);
    EXPECT_EQ(Read.Order, Case.Order);
  }
}

TEST(BuiltHeightsTest, AnyOtherTextRecordsNothing)
{
  for (const char* Text :
       {"", "0", "C:\\Designs\\Rectangular.PcbDoc", "Height=;Part=none", "Height=-5;Part=none",
        "Height=100;Part=", "Height=100;Part=1", "Height=100;Part=1,x", "Part=0,1;Height=1",
        "Height=1;Part=none;Order=", "Height=1;Part=none;Order=-2", "Height=1;Part=0,1;Order=x",
        "Height=1;Part=0,1;Order=3;Order=4"})
    EXPECT_FALSE(TBuiltHeight::FromText(Text).Recorded) << Text;
}

} // namespace
