// Tests of the board 3D data object's life (board, online design-rule check, the stray debug file),
// its colours, sketch-text font factors and small string operations.
#include "board3d/Pcb3dData.h"

#include "platform/host/HostError.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace
{

// These tests build the data object on a simulated host and check what it takes over at creation,
// what it changes while it lives and what it leaves behind. Sim supplies the board, the PCB server
// options and the Messages panel, and GlobalReg supplies the settings, so a test prepares these
// first and then calls Make. The board has to be open before that call, because the object picks
// it up while it is being constructed. Later tests change settings on a living object and call its
// reading methods again to see the new values.
class Pcb3dDataTest : public TGlobalStateTest
{
protected:
  // Reads the option from the server rather than from the data object, so it still answers after
  // the object has been destroyed.
  bool DrcOn() { return Sim.PcbServer()->Options->DoOnlineDRC; }
  // FReg is assigned only after the constructor has finished, so methods that read settings
  // through it belong after Make, not in construction.
  std::unique_ptr<TCommonPcb3DFormAdV8> Make()
  {
    auto data = std::make_unique<TCommonPcb3DFormAdV8>();
    data->FReg = GlobalReg;
    return data;
  }
};

TEST_F(Pcb3dDataTest, FormAndListsOfANewObject)
{
  Sim.addBoard("D:\\Job\\Main.PcbDoc");
  auto data = Make();
  EXPECT_EQ(data->Caption, "CommonPcb3DFormAdV8");
  EXPECT_EQ(data->ClientWidth, 447);
  EXPECT_EQ(data->ClientHeight, 201);
  EXPECT_TRUE(data->FBoard);
  EXPECT_EQ(data->FErrorReportList->Count(), 0);
  EXPECT_EQ(data->fMessagePanelMgr->CommonZoomBorder(), 200000);
  ASSERT_EQ(data->fDebuglog->Count(), 1);
  // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
  // test; the rest of the line is left open.
  EXPECT_EQ(data->fDebuglog->First().rfind("Debug log : ", 0), 0u);
  EXPECT_NE(data->fDebuglog->First().find(" | "), std::string::npos);
  EXPECT_TRUE(data->fCutOutlinesToArcs);
  EXPECT_EQ(data->fMultiLayerObjectList->Count(), 1);
  EXPECT_EQ(data->fStacks->Count(), 0);
  EXPECT_FALSE(data->fIsRigidFlexPcb);
  EXPECT_TRUE(data->FPartPlacementList);
  EXPECT_TRUE(data->fRigidFlexBoardStacks && data->fRigidFlexBoardShapes);
}

TEST_F(Pcb3dDataTest, RigidFlexBoardIsMarked)
{
  // Two stacks are expected here, while the plain board above gives zero: fStacks is filled for a
  // rigid-flex board and not for an ordinary one.
  OpenBoardText(Sim, RigidFlexBoard());
  auto data = Make();
  EXPECT_TRUE(data->fIsRigidFlexPcb);
  EXPECT_EQ(data->fStacks->Count(), 2);
}

// A missing board is recorded as an error line instead of being thrown. Export preparation then
// reports false, whereas import preparation still succeeds. The calls without an expectation pass
// simply by returning.
TEST_F(Pcb3dDataTest, WithoutBoardTheObjectIsUsableAndItsBoardOperationsReturn)
{
  auto data = Make();
  ASSERT_EQ(data->FErrorReportList->Count(), 1);
  EXPECT_EQ(data->FErrorReportList->First(), "Failed to assign Board");
  EXPECT_EQ(data->fMultiLayerObjectList->Count(), 0);
  EXPECT_FALSE(data->PrepareFor3dExport());
  data->SetupFileNames();
  EXPECT_EQ(data->FBoardName, "");
  EXPECT_TRUE(data->PrepareFor3dImport());
  data->CheckForSelectedComps();
  data->GetRegSettings();
  data->DisplayReportsInMessagePanel("SolidWorks Vantori");
  const auto& rows = Sim.Messages()->Rows;
  // One row means that the error goes out without a status header, and that the board operations
  // above added no further error of their own.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].MessageClass, "Error");
  EXPECT_EQ(rows[0].MessageText, "Failed to assign Board");
}

TEST_F(Pcb3dDataTest, OnlineCheckIsOffForTheObjectsLifeAlsoWhenCommandOrCreationThrows)
{
  Sim.addBoard("D:\\Job\\Main.PcbDoc");
  {
    // The inner block ends the object's life at its brace, so the check after it sees the state
    // left by the destructor.
    auto data = Make();
    EXPECT_FALSE(DrcOn());
  }
  EXPECT_TRUE(DrcOn());

  // A command that ends by an exception frees its object on the way out.
  EXPECT_THROW(
      {
        auto data = Make();
        EXPECT_FALSE(DrcOn());
        throw std::runtime_error("command failed");
      },
      std::runtime_error);
  EXPECT_TRUE(DrcOn());

  // Creation fails after the check was switched off (the stack-up build's host call).
  Sim.Script().FailOn("IPCB_Board.GetLayerStackV7");
  // The exception leaves the constructor, and C++ does not run the destructor of an object whose
  // constructor threw. Restoring the option therefore can't depend on that destructor alone.
  EXPECT_THROW(Make(), EHostError);
  EXPECT_TRUE(DrcOn());

  // A check that was off stays off.
  Sim.PcbServer()->Options->DoOnlineDRC = false;
  {
    auto data = Make();
    // fDrcIsOn keeps the state found at creation. Without it the end of the object would switch on
    // a check that the user had turned off.
    EXPECT_FALSE(data->fDrcIsOn);
  }
  EXPECT_FALSE(DrcOn());
}

TEST_F(Pcb3dDataTest, StrayDebugFileIsDeletedWhenTheObjectGoes)
{
  const auto root = std::filesystem::temp_directory_path() / "vantori-drive-c-pcb3d";
  // The folder name is fixed, so remains of an interrupted run are cleared before the test builds
  // its own.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "tmp");
  // Drive C is mapped to the temporary folder, which keeps the deletion away from the real drive.
  SetDriveRoot("C", root.string());
  const auto file = root / "tmp" / "VoDezevuvOveza.txt";
  // The temporary stream closes at the end of the statement, so no open handle stands in the way
  // of the deletion.
  std::ofstream(file) << "x";
  Make().reset();
  EXPECT_FALSE(std::filesystem::exists(file));
  // Missing: nothing happens.
  Make().reset();
  EXPECT_FALSE(std::filesystem::exists(file));
  // The mapping lives outside the object and is undone before its folder disappears. The checks
  // above use EXPECT, so this clean-up runs even when one of them fails.
  SetDriveRoot("C", "");
  std::filesystem::remove_all(root);
}

TEST_F(Pcb3dDataTest, DefaultColoursAndColoursFromTheColourList)
{
  // The first two rows differ only in case and give the same colour, so the lookup ignores case.
  const std::pair<const char*, const char*> defaults[] = {{"rulescolour", "clLightBlue"},
                                                          {"RULESCOLOUR", "clLightBlue"},
                                                          {"FlexPcbColour", "clRed"},
                                                          {"u", "clBlack"},
                                                          {"R", "clLime"},
                                                          {"pcbcolour", "clGreen"},
                                                          {"X", "clRed"}};
  for (const auto& [id, colour] : defaults)
  {
    SCOPED_TRACE(id);
    EXPECT_EQ(TCommonPcb3DFormAdV8::GetDefaultColourString(id), colour);
  }
  auto data = Make();
  EXPECT_EQ(data->GetColourFromReg("R"), clLime);
  // "clLightBlue" is no standard colour name: red.
  EXPECT_EQ(data->GetColourFromReg("RulesColour"), clRed);
  // Three cases differ here: R has a readable value, U has an entry without text and gets its
  // default black, and D has no entry at all yet still gets a colour. TColor stores blue, green,
  // red from the high byte down, so clBlue is 0xFF0000.
  GlobalReg->SetStringInRegistry("ColourList", "C=clBlue,P=clGray,R=$004080FF,U=");
  EXPECT_EQ(data->GetColourFromReg("R"), 0x004080FF);
  EXPECT_EQ(data->GetColourFromReg("C"), 0xFF0000);
  EXPECT_EQ(data->GetColourFromReg("U"), clBlack);
  EXPECT_EQ(data->GetColourFromReg("D"), 0xFF00FF);
  GlobalReg->SetStringInRegistry("ColourList", "R=notacolour");
  // A text that is present but unreadable gives red, not the default clLime of R.
  EXPECT_EQ(data->GetColourFromReg("R"), clRed);
}

TEST_F(Pcb3dDataTest, ModelColoursFromSettingsWithRedForTextsThatAreNoColour)
{
  auto data = Make();
  data->GetPcbOutlineColours();
  EXPECT_EQ(data->fPcbColour, 0x008000);
  EXPECT_EQ(data->fPrePregColour, 0xC0DCC0);
  EXPECT_EQ(data->fCopperColour, 0xC0C0C0);
  EXPECT_EQ(data->fOverlayColour, clWhite);
  EXPECT_EQ(data->fKeepoutColour, clRed);
  EXPECT_EQ(data->fHeightRuleColour, 0xF0CAA6);
  EXPECT_EQ(data->fFlexColour, 0x808000);
  // Both settings change after the object was made and after a first read; the second call must
  // pick them up, so the colours are read anew each time. The unknown name gives red instead of
  // the default green.
  GlobalReg->SetStringInRegistry("PcbColour", "clLightBlue");
  GlobalReg->SetStringInRegistry("CopperColour", "$00112233");
  data->GetPcbOutlineColours();
  EXPECT_EQ(data->fPcbColour, clRed);
  EXPECT_EQ(data->fCopperColour, 0x00112233);
}

TEST_F(Pcb3dDataTest, ColoursFromTheBoardsViewConfiguration)
{
  struct TRow
  {
    const char* Name;
    std::string ViewConfig;
    bool Fail;
    std::vector<std::string> Lines;
    TColor Pcb, Copper, Overlay;
  };
  // The rows cover the three sources of a colour: the board's 3D configuration, the built-in set
  // when the view is not 3D, and the earlier settings when the read fails. In the first row 255 is
  // 0x0000FF, red in TColor order, and 65280 is 0x00FF00, clLime; the unreadable "x" gives white.
  const TRow rows[] = {
      {"3D configuration",
       R"("viewConfig": {"is3D": true, "name": "Altium 3D Blue", "data": "RECORD=BOARD|CFG3D.TOPSOLDERMASKCOLOR=255|CFG3D.COPPERCOLOR=65280|CFG3D.TOPSILKSCREENCOLOR=x"})",
       false,
       {"Current View Configuration : Altium 3D Blue", "PCB Color: clRed", "Copper Color: clLime",
        "Silk Screen Color: clWhite"},
       clRed,
       clLime,
       clWhite},
      {"not 3D",
       R"("viewConfig": {"is3D": false, "name": "2D"})",
       false,
       {"No 3D View Configuation active - using default Vedidi 3D colors"},
       0x006B3917,
       0x0032B5E0,
       0x00EBEBEB},
      {"failing read",
       R"("viewConfig": {"is3D": true, "name": "3D", "data": "RECORD=BOARD"})",
       true,
       {},
       0x008000,
       0xC0C0C0,
       clWhite}};
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    OpenBoardText(Sim, R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\)" +
                           std::string(row.Name) + R"(.PcbDoc", )" + row.ViewConfig + "}");
    auto data = Make();
    // Loads the colours from the settings first; the failing row must still hold exactly these
    // afterwards.
    data->GetPcbOutlineColours();
    // The failure is scripted after creation so that it hits only the read under test. The failing
    // row stands last, so it can't disturb another row.
    if (row.Fail)
      Sim.Script().FailOn("IPCB_Board.GetState_ViewConfigAsString");
    data->GetColoursFromViewConfiguration();
    EXPECT_EQ(
        std::vector<std::string>(data->FStatusReportList->begin(), data->FStatusReportList->end()),
        row.Lines);
    EXPECT_EQ(data->fPcbColour, row.Pcb);
    EXPECT_EQ(data->fCopperColour, row.Copper);
    EXPECT_EQ(data->fOverlayColour, row.Overlay);
  }
}

TEST_F(Pcb3dDataTest, FontFactorsFirstRequestWritesTheDefaultTable)
{
  auto data = Make();
  // With no table stored, this call writes the default one but loads nothing, hence the count of 0
  // below.
  data->GetSketchTextScaleFactorData();
  EXPECT_EQ(GlobalReg->GetStringFromRegistry("FontScaleFactorData"), "Arial=1,1|Courier=1,1");
  EXPECT_EQ(data->fSketchTextFontData->Count(), 0);
  // Starting from 0 proves that the 1.0 values are written by the call, even for a font that is
  // not in the list.
  double height = 0, width = 0;
  data->GetSketchTextScaleFactors("Arial", height, width);
  EXPECT_EQ(height, 1.0);
  EXPECT_EQ(width, 1.0);

  // Each entry is height, then width. In "Courier=x,2" the unreadable height becomes 1.0 while the
  // width 2 is kept, so one bad number does not discard the entry.
  GlobalReg->SetStringInRegistry("FontScaleFactorData", "Arial=1.2,0.9|Courier=x,2");
  data->GetSketchTextScaleFactorData();
  EXPECT_EQ(data->fSketchTextFontData->Count(), 2);
  data->GetSketchTextScaleFactors("ARIAL", height, width);
  EXPECT_DOUBLE_EQ(height, 1.2);
  EXPECT_DOUBLE_EQ(width, 0.9);
  data->GetSketchTextScaleFactors("Courier", height, width);
  EXPECT_EQ(height, 1.0);
  EXPECT_EQ(width, 2.0);
  data->GetSketchTextScaleFactors("", height, width);
  EXPECT_EQ(height, 1.0);
}

TEST_F(Pcb3dDataTest, SmallStringOperations)
{
  using T = TCommonPcb3DFormAdV8;
  EXPECT_EQ(T::GetDesPrefix(""), "X");
  EXPECT_EQ(T::GetDesPrefix("R12"), "R");
  EXPECT_EQ(T::AddQuotesIfNeeded("a b"), "\"a b\"");
  EXPECT_EQ(T::AddQuotesIfNeeded("ab"), "ab");
  // The split is at the first delimiter, so "A=B=C" gives "A" and "B=C". Without a delimiter the
  // whole text counts as the name and the value is empty.
  EXPECT_EQ(T::GetDataFromNameValueDelimitedString("A=B=C", "=", false), "B=C");
  EXPECT_EQ(T::GetDataFromNameValueDelimitedString("A=B=C", "=", true), "A");
  EXPECT_EQ(T::GetDataFromNameValueDelimitedString("ABC", "=", false), "");
  EXPECT_EQ(T::GetDataFromNameValueDelimitedString("ABC", "=", true), "ABC");
  std::string dir = "C:\\Parts";
  T::PutBackslashOnDirectoryName(dir);
  EXPECT_EQ(dir, "C:\\Parts\\");
  // The second call must change nothing, so callers may apply it to a path that already ends in a
  // backslash.
  T::PutBackslashOnDirectoryName(dir);
  EXPECT_EQ(dir, "C:\\Parts\\");
  std::string empty;
  // An empty name stays empty; adding a backslash would turn "no folder" into the root folder.
  T::PutBackslashOnDirectoryName(empty);
  EXPECT_EQ(empty, "");
}

} // namespace
