// The 3D part assignment report: its table in both modes, the part text by configuration, the
// comment column, the empty board and the setting kept on every way out.
#include "platform/host/sim/SimPcbBodies.h"
#include "tests/board3d/PlacementFixture.h"

namespace
{

// Runs Show3dPartAssignment on a simulated board and compares every row it leaves in the Messages
// panel, flattened to one string each. SetUp adds an empty board; a test then adds components,
// part files and registry settings, and calls Request for the data object after that. The flag
// passed to the report chooses between the table of all parts and the list of footprints without a
// part. Rows stay in the simulated panel between reports, so a test that runs two of them clears
// the rows in between.
class PartAssignmentTest : public PlacementTest
{
protected:
  // The base class prepares the simulated platform, so its SetUp has to run before a board can be
  // added.
  void SetUp() override
  {
    PlacementTest::SetUp();
    Board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  }
  /// The Messages panel's rows as "class|source|text|document|image".
  std::vector<std::string> Rows() const
  {
    // Call-back parameters are left out of the string; the first test checks them separately.
    std::vector<std::string> rows;
    for (const auto& r : Sim.Messages()->Rows)
      rows.push_back(r.MessageClass + "|" + r.MessageSource + "|" + r.MessageText + "|" +
                     r.MessageDocument + "|" + std::to_string(r.ImageIndex));
    return rows;
  }
  /// The cross-reference file of footprints (or comments) to parts, used by selection index aIndex.
  void Xref(int aIndex, const std::string& aLines)
  {
    // Put takes the path without the drive, so this is the same file that the registry entry names
    // as C:\Job\parts.xrf.
    Put("Job\\parts.xrf", aLines);
    GlobalReg->SetStringInRegistry("FootprintXrefFile", "C:\\Job\\parts.xrf");
    GlobalReg->SetIntegerInRegistry("PartSelectionIndex", aIndex);
  }
  // Attaches a square body of 1000 units a side at the component's position. Only the generic
  // model type gets a file name, which makes its row read Step, while the extruded one reads
  // Bodies.
  void Square(const std::shared_ptr<TSimComponent>& aComp, int aModelType)
  {
    const TCoord x = aComp->X, y = aComp->Y;
    // A body of some height: one of none is left out of the component's part.
    addBody(*Board, {{x, y}, {x + 1000, y}, {x + 1000, y + 1000}, {x, y + 1000}}, aModelType, "",
            aComp, aModelType == e3DModelType_Generic ? "C:\\Models\\m.step" : "")
        ->SetOverallHeight(1000);
  }

  std::shared_ptr<TSimBoard> Board;
};

// Components are added out of order, U2 first, but the rows come out sorted by designator. C3 has
// neither a cross-reference line nor a body and is reported as Auto.
TEST_F(PartAssignmentTest, AllPartsTableWithModelTypesAndConfigurations)
{
  Board->addComponent("U2", "SO8", 0, 0);
  Board->addComponent("R1", "0603", 100000, 0);
  Board->addComponent("R2", "0805", 200000, 0);
  Board->addComponent("R3", "1206", 300000, 0);
  Square(Board->addComponent("C1", "0402", 400000, 0), e3DModelType_Generic);
  Square(Board->addComponent("C2", "0201", 500000, 0), e3DModelType_Extruded);
  Board->addComponent("C3", "0101", 600000, 0);
  Put("Lib\\Res.sldprt");
  Put("Lib\\Ic.sldprt");
  // The four lines cover the ways to give a configuration. "Default" is left out of the row in any
  // letter case, "Small" follows the part after a blank, and an empty one leaves just the trailing
  // blank.
  Xref(1, "0603=C:\\Lib\\Res.sldprt|dEfAuLt\r\n0805=C:\\Lib\\Res.sldprt|Small\r\n"
          "1206=C:\\Lib\\Res.sldprt|\r\nSO8=C:\\Lib\\Ic.sldprt|Default\r\n");
  auto data = Request();
  data->Show3dPartAssignment(false);
  const std::string autoParts = "C:\\Job\\MainAutoParts\\";
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "Report||Double click in the row to Jump to the Component||96",
                        "<Des>|<Model Type>|<Part Name>|<Footprint>|106",
                        "C1|Step|" + autoParts + "0402.sldprt|0402|106",
                        "C2|Bodies|" + autoParts + "0201.sldprt|0201|106",
                        "C3|Auto|" + autoParts + "0101.sldprt|0101|106",
                        "R1|Part|C:\\Lib\\Res.sldprt|0603|106",
                        "R2|Part|C:\\Lib\\Res.sldprt Small|0805|106",
                        "R3|Part|C:\\Lib\\Res.sldprt |1206|106",
                        "U2|Part|C:\\Lib\\Ic.sldprt|SO8|106",
                    }));
  // Rows 0 and 1 are the title and the column heads, so index 2 is the first component, C1.
  EXPECT_FALSE(Sim.Messages()->Rows[2].CallBackParameters.empty()) << "rows zoom to the component";
  EXPECT_FALSE(GlobalReg->GetBooleanFromRegistry("PartXrefIncludePath"))
      << "the setting is restored";
}

// R3 is added before R1, yet the shared footprint 0603 is listed under R1, the first designator in
// sorted order. U1 does not appear because its part file exists in the parts folder.
TEST_F(PartAssignmentTest, MissingPartsListEachFootprintOnceUnderItsFirstDesignator)
{
  Board->addComponent("R3", "0603", 0, 0);
  Board->addComponent("R1", "0603", 100000, 0);
  Board->addComponent("C1", "0402", 200000, 0);
  Board->addComponent("U1", "SO8", 300000, 0);
  Put("Lib\\SO8.sldprt");
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\Lib");
  auto data = Request();
  data->Show3dPartAssignment(true);
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "Report||Components with no Corresponding 3D Part||76",
                        "<Des>|<Model Type>|<Part Name>|<Footprint>|106",
                        "C1|Part|0402|0402|106",
                        "R1|Part|0603|0603|106",
                    }));
}

TEST_F(PartAssignmentTest, CommentColumnWithSelectionIndexFour)
{
  auto r1 = Board->addComponent("R1", "0603", 0, 0);
  r1->CommentText->Text = "10k";
  Put("Lib\\Res10k.sldprt");
  // With index 4 the key on the left is the component's comment, not its footprint, and the last
  // column is headed and filled accordingly.
  Xref(4, "10k=C:\\Lib\\Res10k.sldprt\r\n");
  auto data = Request();
  data->Show3dPartAssignment(false);
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "Report||Double click in the row to Jump to the Component||96",
                        "<Des>|<Model Type>|<Part Name>|<Comment>|106",
                        "R1|Part|C:\\Lib\\Res10k.sldprt |10k|106",
                    }));
}

// With no components the full report leaves one error row, while the missing-parts report leaves a
// status heading and a note. Neither writes the table heads.
TEST_F(PartAssignmentTest, EmptyBoardsAndAThrowingStep)
{
  {
    auto data = Request();
    data->Show3dPartAssignment(false);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Error||No Parts||4"}) << "no table";
  }
  Sim.Messages()->Rows.clear();
  {
    auto data = Request();
    data->Show3dPartAssignment(true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"|Main.PcbDoc|SolidWorks Vantori Status Log||37",
                                                "||No Components with no corresponding Part||56"}));
  }
  // The step that raises leaves the operation; the stored value comes back all the same.
  Square(Board->addComponent("C1", "0402", 0, 0), e3DModelType_Extruded);
  // Stores a known value first, so that the check after the exception compares against something
  // the test itself has set.
  GlobalReg->SetBooleanInRegistry("PartXrefIncludePath", false);
  // Makes the first call of this name raise. It happens inside the report, so the setting has to
  // be put back while the exception is on its way out.
  Sim.Script().FailOn("IPCB_Component.GroupIterator_Create", 1, "refused");
  auto data = Request();
  EXPECT_ANY_THROW(data->Show3dPartAssignment(false));
  EXPECT_FALSE(GlobalReg->GetBooleanFromRegistry("PartXrefIncludePath"));
}

} // namespace
