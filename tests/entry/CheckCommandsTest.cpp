// The link set-up for this product and the three outline-check commands launched through the
// module: their reports in the Messages panel, and a check that leaves the board unchanged.
#include "entry/ModelCommands.h"
#include "platform/host/sim/SimPcbLibrary.h"
#include "swbuilder/SendToSw.h"
#include "tests/entry/EntryFixture.h"

namespace
{

// Launches the outline checks through the loaded module and reads their result from the Messages
// panel, after one test that calls the link set-up directly and inspects the fields it fills. The
// fixture puts a board into the simulated host before each test, and a test that launches a
// command has to start the module first. Rows() flattens the panel to strings so that class and
// text are compared together.
class CheckCommandsTest : public TEntryTest
{
protected:
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Work\\Main.PcbDoc");
  /// The Messages-panel rows as "class | text".
  std::vector<std::string> Rows() const
  {
    std::vector<std::string> rows;
    for (const auto& row : Sim.Messages()->Rows)
      rows.push_back(row.MessageClass + " | " + row.MessageText);
    return rows;
  }
};

TEST_F(CheckCommandsTest, TheSetUpReadsThePartFoldersUnderTheReleasesValue)
{
  // The value is a comma-separated list in which quotes hold together an item with a space. It
  // must be stored before SetUpSwLink reads it, and each folder comes out with a closing
  // backslash.
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\Parts,\"D:\\My Parts\"");
  TToSw link;
  SetUpSwLink(link);
  EXPECT_EQ(link.FReg, GlobalReg);
  EXPECT_EQ(link.FSwRelease, "2014");
  EXPECT_EQ(link.fPartSearchPathKey, "Sw2014PartsFolder");
  EXPECT_EQ(link.FLibPartExt, ".sldprt");
  EXPECT_EQ(link.FAssemblyExt, ".sldasm");
  EXPECT_EQ(link.FStepFileExt, ".step");
  EXPECT_EQ(link.FTarget3DProduct, "SolidWorks");
  EXPECT_EQ(link.FProductName, "SolidWorks Vantori");
  EXPECT_EQ(link.FAdServerName, "Ze2014RuzevuvAr14");
  ASSERT_EQ(link.FPartLibSearchPathList->Count(), 2);
  EXPECT_EQ(link.FPartLibSearchPathList->Strings(0), "C:\\Parts\\");
  EXPECT_EQ(link.FPartLibSearchPathList->Strings(1), "D:\\My Parts\\");
  // The SolidWorks settings were read too.
  EXPECT_EQ(link.FPartCoordSysName, "EcadCoordSys");
}

TEST_F(CheckCommandsTest, CheckOutlineReportsGapsOfMechanicalLayer1AndNeverRepairs)
{
  StartModule();
  const TV7_Layer mech1 = MechanicalLayerV7(1);
  const TCoord b = 10000000, side = 10000000;
  // Three sides of a square join exactly, but the fourth starts at b + 3000 instead of b, 3000
  // units from the end of the third. That one break accounts for both error rows expected below.
  Board->addTrack(b, b, b + side, b, 100000, mech1);
  Board->addTrack(b + side, b, b + side, b + side, 100000, mech1);
  Board->addTrack(b + side, b + side, b, b + side, 100000, mech1);
  auto open = Board->addTrack(b + 3000, b + side, b, b, 100000, mech1);
  // Cleared after the tracks are drawn, so that the flag read at the end can only have been set by
  // the command.
  Board->Document.lock()->Modified = false;
  EXPECT_EQ(Launch("CheckOutline"), hrSuccess);
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        " | SolidWorks Vantori Status Log", " | Checking Layer : Mechanical 1",
                        "Error | Gap Error (Double Click on this line to zoom to this object)",
                        "Error | Gap Error (Double Click on this line to zoom to this object)"}));
  // The start still lies 3000 units off the corner, so the track was selected for the user but not
  // moved to close the gap.
  EXPECT_EQ(open->X1, b + 3000);
  EXPECT_TRUE(open->Selected);
  EXPECT_FALSE(Board->Document.lock()->Modified);
  EXPECT_EQ(Sim.Log().Count("board-message"), 0);
}

TEST_F(CheckCommandsTest, CheckCompOutlineReportsAllClearOnABoardWithoutOpenOutlines)
{
  StartModule();
  EXPECT_EQ(Launch("CheckCompOutline"), hrSuccess);
  const auto rows = Rows();
  // Calling back() on an empty vector is undefined, so the test has to stop here if no row came.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), "Check Component Outline | No Gap Errors");
}

TEST_F(CheckCommandsTest, CheckCompOutlineFromPcbLibWithoutALibraryReportsNothingOfItsOwn)
{
  StartModule();
  EXPECT_EQ(Launch("CheckCompOutlineFromPcbLib"), hrSuccess);
  // Other rows may appear; the search for "Gap" rules out the error lines and the "No Gap Errors"
  // line alike.
  for (const auto& row : Rows())
    EXPECT_EQ(row.find("Gap"), std::string::npos) << row;
}

} // namespace
