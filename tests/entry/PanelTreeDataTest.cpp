// The docked panel's tree lines gathered by the entry: one category at a time from the PCB on the
// panel's link object, and nothing from SolidWorks without a connection.
#include "entry/PanelTreeData.h"

#include "swbuilder/SendToSw.h"
#include "tests/entry/EntryFixture.h"
#include "tests/support/BoardText.h"

#include <gtest/gtest.h>

namespace
{

class PanelTreeDataTest : public TEntryTest
{
};

TEST_F(PanelTreeDataTest, EachKindFillsItsCategoryAndOtherKindsLeaveTheListEmpty)
{
  ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  TToSw Link;
  Link.fIsRigidFlexPcb = true;
  TStringList List;
  GetPanelTreeDataFromPcb(ptComponents, Link, List);
  EXPECT_FALSE(Link.fIsRigidFlexPcb);
  EXPECT_EQ(List.Text(), "U1=SOIC8\r\nR1=0805\r\nC1=RADIAL-5MM\r\n");
  GetPanelTreeDataFromPcb(ptCutOuts, Link, List);
  EXPECT_EQ(List.Count(), 1) << List.Text();
  GetPanelTreeDataFromPcb(ptBoardOutline, Link, List);
  EXPECT_EQ(List.Count(), 1) << List.Text();
  for (int Kind : {7, 8, -1})
  {
    GetPanelTreeDataFromPcb(Kind, Link, List);
    EXPECT_TRUE(List.IsEmpty()) << Kind;
  }
}

TEST_F(PanelTreeDataTest, WithoutSolidWorksTheSolidWorksSideGivesNothing)
{
  ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  TStringList List;
  EXPECT_FALSE(GetPanelTreeDataFromSolidWorks(List));
  EXPECT_TRUE(List.IsEmpty());
}

} // namespace
