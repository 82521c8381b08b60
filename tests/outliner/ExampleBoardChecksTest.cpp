// The outline checks on the example board a user tries them on: its outline layer has one open
// corner (two open objects) and one of its components an open overlay outline.
#include "tests/outliner/OutlineCheckFixture.h"

#include <string>

namespace
{

std::string ExamplePath(const std::string& aName)
{
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/outliner/")) + "/examples/" + aName;
}

class ExampleBoardChecksTest : public THostSimTest
{
protected:
  void SetUp() override
  {
    THostSimTest::SetUp();
    ASSERT_EQ(Sim.OpenBoardFile(ExamplePath("outline-to-check.json")), "");
    Board = std::dynamic_pointer_cast<TSimBoard>(Sim.PcbServer()->GetCurrentPCBBoard());
    ASSERT_TRUE(Board);
    Board->Document.lock()->Modified = false;
  }
  std::shared_ptr<TSimBoard> Board;
  TStringList Status;
  TMessagePanelList Messages{200000};
};

TEST_F(ExampleBoardChecksTest, TheOutlineLayerHasTwoOpenObjectsAndTheCheckChangesNothing)
{
  EXPECT_FALSE(CheckBoardLayerForErrors(Board, 0, false, Status, Messages));
  ASSERT_EQ(Messages.Count(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Messages.GetObject(i)->MessageText(),
              "Gap Error (Double Click on this line to zoom to this object)");
  EXPECT_FALSE(Board->Document.lock()->Modified);
  EXPECT_EQ(Sim.Log().Count("board-message"), 0);
}

TEST_F(ExampleBoardChecksTest, RepairingCannotCloseTheThreeMilCorner)
{
  // 3 mil is beyond the 0.5 mil the repair closes; the near-full circle is made whole.
  EXPECT_FALSE(CheckBoardLayerForErrors(Board, 0, true, Status, Messages));
  EXPECT_EQ(Messages.Count(), 2);
}

TEST_F(ExampleBoardChecksTest, OneComponentOutlineIsOpen)
{
  CheckBoardComponentOutlines(Board, false, MechanicalLayerV7(13), Status, Messages);
  ASSERT_EQ(Messages.Count(), 1);
  EXPECT_EQ(Messages.GetObject(0)->MessageText(), "Component Outline with Gap :U2");
}

} // namespace
