// Tests of request preparation: file names, the outline layer check, selected components, run
// control (extensions, stop, elapsed time), host lines, the stack-up report and the order of the
// reports in the Messages panel.
#include "board3d/Pcb3dData.h"
#include "platform/host/Application.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbLibrary.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/RequestSetUp.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

namespace
{

// These tests take a prepared request through the steps before and around a build: deriving names,
// checking the outline layer and the selection, answering stop requests and sending reports. Each
// test opens its board and stores its settings before asking for a request, and makes a new
// request when either changes. Status and error lines collect in the request's lists until a
// display call moves them to the simulated Messages panel and empties the lists. The tests
// therefore look at the lists before that call and at the panel rows after it.
class Pcb3dRequestTest : public TGlobalStateTest
{
protected:
  std::unique_ptr<TCommonPcb3DFormAdV8> Request() { return MakeSetUpRequest(); }
  // Copies the list into a vector so that a test can compare all lines and their order in one
  // expectation.
  std::vector<std::string> Status(const TCommonPcb3DFormAdV8& aData)
  {
    return {aData.FStatusReportList->begin(), aData.FStatusReportList->end()};
  }
};

TEST_F(Pcb3dRequestTest, FileNamesFromTheBoardAndTheFolders)
{
  Sim.addBoard("D:\\Job\\Main.PcbDoc");
  auto data = Request();
  data->SetupFileNames();
  EXPECT_EQ(data->FBoardName, "Main");
  EXPECT_EQ(data->FOutlinePartName, "MainOutLine");
  EXPECT_EQ(data->FLocalBoardPath, "D:\\Job\\");
  EXPECT_EQ(data->FPcbAssemblyPath, "D:\\Job\\");
  EXPECT_EQ(data->FPcbAssemblyFileName, "D:\\Job\\Main.sldasm");
  // The board document has the assembly extension because FBoardOutlineAsAssembly is set, while
  // the layer parts inside it are .sldprt files.
  EXPECT_EQ(data->FBoardPartFileName, "D:\\Job\\MainOutLine.sldasm");
  EXPECT_EQ(data->FAutoPartsPath, "D:\\Job\\MainAutoParts\\");
  EXPECT_TRUE(data->FBoardOutlineAsAssembly);
  EXPECT_EQ(data->fMultiLayerObjectList->fMultiLayerPartAssemblyName,
            "D:\\Job\\MainOutLine.sldasm");
  // The part name is built from the board folder, the outline name "MainOutLine", the record's
  // "Top Layer_Core" and the ending "SubPart".
  EXPECT_EQ(data->fMultiLayerObjectList->GetLayerRecord(0)->fLayerPartName,
            "D:\\Job\\MainOutLineTop Layer_CoreSubPart.sldprt");

  // Only the last extension is cut off, so the dot inside "Rev1.2" survives in the board name and
  // in the names built from it.
  Sim.addBoard("D:\\Job\\Rev1.2_Board.PcbDoc");
  data = Request();
  data->SetupFileNames();
  EXPECT_EQ(data->FBoardName, "Rev1.2_Board");
  EXPECT_EQ(data->FBoardPartFileName, "D:\\Job\\Rev1.2_BoardOutLine.sldasm");
}

TEST_F(Pcb3dRequestTest, OneNamingGivesTheBoardDocumentAndTheLayerPartOfEachRecord)
{
  // Core, prepreg and core give three layer records, which is what makes the difference between
  // one shared part and one part per record visible.
  OpenBoardText(Sim, SevenLayerBoard("core", "prepreg", "core"));
  const std::string Sub = "D:\\Job\\SevenOutLine.sldasm";
  const std::string TopCore = "D:\\Job\\SevenOutLineTop Layer_CoreSubPart.sldprt";

  // Top and bottom: one part, the first record's, holds every side and receives every outline.
  auto data = Request();
  data->SetupFileNames();
  auto names = data->BoardDocumentNames();
  EXPECT_EQ(names.BoardDocument, Sub);
  EXPECT_EQ(names.LayerParts, std::vector<std::string>{TopCore});
  EXPECT_EQ(data->FBoardPartFileName, Sub);
  EXPECT_EQ(data->fMultiLayerObjectList->fMultiLayerPartAssemblyName, Sub);
  EXPECT_EQ(data->OutlinesReceivingPart("BoardOutline"), TopCore);
  // Even the bottom layer leads to the top core part here, since a single part takes the outlines
  // of both sides.
  EXPECT_EQ(data->OutlinesReceivingPartOfLayer(BottomLayerV7()), TopCore);
  // The builder's collapse renames the record, not its part; a request after it names the same.
  data->fMultiLayerObjectList->SetUpForTopAndBottomMode();
  data->SetupFileNames();
  EXPECT_EQ(data->BoardDocumentNames().LayerParts, std::vector<std::string>{TopCore});
  EXPECT_EQ(data->fMultiLayerObjectList->GetLayerRecord(0)->fLayerPartName, TopCore);

  // Built per record: each record's own part, which also receives its outlines.
  data = Request();
  // The mode is set before SetupFileNames because that call writes the part name into each record
  // according to the mode.
  data->FMultiLayerMode = true;
  data->SetupFileNames();
  names = data->BoardDocumentNames();
  EXPECT_EQ(names.BoardDocument, Sub);
  const std::vector<std::string> perRecord = {
      TopCore, "D:\\Job\\SevenOutLineMid-Layer 1_PrePregSubPart.sldprt",
      "D:\\Job\\SevenOutLineBottom Layer_CoreSubPart.sldprt"};
  EXPECT_EQ(names.LayerParts, perRecord);
  const auto& stack = *data->fMultiLayerObjectList;
  // The loop indexes perRecord by the record number, so a different count has to end the test
  // here.
  ASSERT_EQ(stack.Count(), 3);
  for (int i = 0; i < stack.Count(); ++i)
  {
    EXPECT_EQ(stack.GetLayerRecord(i)->fLayerPartName, perRecord[i]);
    // The part is looked up by the record's feature name and must agree with the name stored in
    // the record; otherwise outlines would go to a different file than the one built.
    EXPECT_EQ(data->OutlinesReceivingPart(stack.GetLayerRecord(i)->fLayerObjectFeatureName),
              perRecord[i]);
  }
  EXPECT_EQ(data->OutlinesReceivingPartOfLayer(BottomLayerV7()), perRecord[2]);

  // Built as one part: the board document is that part and receives everything.
  data->FBoardOutlineAsAssembly = false;
  // No new SetupFileNames call is made after the flag changed: BoardDocumentNames works from the
  // current fields, so the extension switches to .sldprt at once.
  names = data->BoardDocumentNames();
  EXPECT_EQ(names.BoardDocument, "D:\\Job\\SevenOutLine.sldprt");
  EXPECT_EQ(names.LayerParts, std::vector<std::string>{names.BoardDocument});
  // The list holds a single part, yet index 2 is answered with it, so a caller can ask by record
  // number in this mode too.
  EXPECT_EQ(names.LayerPart(2), names.BoardDocument);
}

TEST_F(Pcb3dRequestTest, RemoteAndLocalAssemblyFolders)
{
  Sim.addBoard("D:\\Job\\Main.PcbDoc");
  // With this setting off, the board's folder is not simply taken over, which lets the remote flag
  // decide the form of the paths.
  GlobalReg->SetBooleanInRegistry("AssemblyPathFromPcb", false);
  GlobalReg->SetBooleanInRegistry("RunRemote", true);
  auto data = Request();
  data->SetupFileNames();
  for (const auto& name : {data->FPcbAssemblyPath, data->FPcbAssemblyFileName,
                           data->FBoardPartFileName, data->FAutoPartsPath, data->FOutlinePartPath})
  {
    SCOPED_TRACE(name);
    EXPECT_EQ(name.substr(0, 1), "\\");
    // Exactly one leading backslash is wanted: two would make Windows read the name as a network
    // path.
    EXPECT_NE(name.substr(0, 2), "\\\\");
  }
  EXPECT_EQ(data->FPcbAssemblyFileName, "\\Main.sldasm");

  GlobalReg->SetBooleanInRegistry("RunRemote", false);
  data = Request();
  data->SetupFileNames();
  // No assembly folder is stored in this test, and the local run ends up in the board's folder.
  EXPECT_EQ(data->FPcbAssemblyPath, "D:\\Job\\");
  EXPECT_EQ(data->FBoardPartFileName, "D:\\Job\\MainOutLine.sldasm");
}

TEST_F(Pcb3dRequestTest, OutlineLayerCheck)
{
  // Mechanical layer 13 is the one layer that this board lists as enabled; the checks below depend
  // on that.
  OpenBoardText(Sim, R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\M.PcbDoc",
    "layers": [{"layer": "Mech13", "name": "3DOutline", "enabled": true}]})");
  auto data = Request();
  ASSERT_TRUE(data->PrepareFor3dExport());
  EXPECT_EQ(data->FOutlineLayerName, "Board Shape");

  // The layer number is cast because the registry call takes a signed integer; the comparison
  // below shows that it comes back as the same layer.
  GlobalReg->SetIntegerInRegistry("OutlineLayer", static_cast<int32_t>(MechanicalLayerV7(13)));
  data = Request();
  data->PrepareFor3dExport();
  EXPECT_EQ(data->FOutlineLayerName, "3DOutline");
  EXPECT_EQ(data->FOutlineLayer, MechanicalLayerV7(13));

  // Mechanical layer 12 is not enabled.
  const TV7_Layer missing = MechanicalLayerV7(12);
  GlobalReg->SetIntegerInRegistry("OutlineLayer", static_cast<int32_t>(missing));
  data = Request();
  data->PrepareFor3dExport();
  const auto status = Status(*data);
  // The full list is compared, so the warning has to follow the two file lines and name the
  // rejected layer number.
  const std::vector<std::string> expected = {
      "PCB Folder : D:\\Job", "PCB Filename : M.PcbDoc",
      "Warning - OutlineLayer not enabled : " + std::to_string(missing), "Using Board Shape"};
  EXPECT_EQ(status, expected);
  // Layer 0 stands for the board shape; the rejected number must not stay behind for later steps.
  EXPECT_EQ(data->FOutlineLayer, 0u);
  EXPECT_EQ(data->FOutlineLayerName, "Board Shape");
}

TEST_F(Pcb3dRequestTest, PreparationAndSelectedComponents)
{
  auto board = Sim.addBoard("D:\\Job\\Main.PcbDoc");
  auto component = board->addComponent("R1", "0805", 0, 0);
  auto data = Request();
  // The flag is set wrongly on purpose. Preparation has to work it out again from the board, where
  // nothing is selected, and so export all components.
  data->FObjectsSelected = true;
  ASSERT_TRUE(data->PrepareFor3dExport());
  EXPECT_FALSE(data->FObjectsSelected);
  EXPECT_TRUE(data->FExportAllComponents);
  EXPECT_EQ(data->FBoardName, "Main");
  EXPECT_EQ(data->fPcbColour, 0x008000);
  // Selecting after preparation has no effect until CheckForSelectedComps runs again, so the call
  // has to follow the change.
  component->SetState_Selected(true);
  data->CheckForSelectedComps();
  EXPECT_FALSE(data->FExportAllComponents);
  EXPECT_TRUE(data->DoPlaceCheck(component));
  // A component without a pattern is refused even though it is still selected.
  component->Pattern = "";
  EXPECT_FALSE(data->DoPlaceCheck(component));
}

TEST_F(Pcb3dRequestTest, ReportsComeInOrderWithHeaderStatusErrorsThenOtherEntries)
{
  Sim.addBoard("D:\\Job\\Main.PcbDoc");
  auto data = Request();
  data->PrepareFor3dExport();
  data->FErrorReportList->Add("Something failed : because");
  data->DisplayReportsInMessagePanel(data->FProductName);
  const auto& rows = Sim.Messages()->Rows;
  // The five rows are one header, two status lines, one error and one folder entry, in that order.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].MessageText, "SolidWorks Vantori Status Log");
  EXPECT_EQ(rows[0].MessageSource, "Main.PcbDoc");
  EXPECT_EQ(rows[0].ImageIndex, 37);
  EXPECT_EQ(rows[1].MessageText, "PCB Folder : D:\\Job");
  EXPECT_EQ(rows[1].ImageIndex, 56);
  EXPECT_EQ(rows[2].MessageText, "PCB Filename : Main.PcbDoc");
  EXPECT_EQ(rows[3].MessageClass, "Error");
  EXPECT_EQ(rows[3].ImageIndex, 4);
  EXPECT_EQ(rows[4].MessageClass, "PCB Folder");
  EXPECT_EQ(rows[4].MessageText, "Double click to Open");
  EXPECT_EQ(rows[4].CallBackProcess, "Client:Navigate");
  // All three lists must be empty after the display, or the next one would repeat old lines.
  EXPECT_EQ(data->FStatusReportList->Count(), 0);
  EXPECT_EQ(data->FErrorReportList->Count(), 0);
  EXPECT_EQ(data->fMessagePanelMgr->Count(), 0);

  // Both lists empty: no header, yet the other entries go out and the list is emptied.
  Sim.Messages()->Rows.clear();
  data->fMessagePanelMgr->AddEntry("Xref file", "", 12, "entry");
  data->DisplayReportsInMessagePanel(data->FProductName);
  ASSERT_EQ(Sim.Messages()->Rows.size(), 1u);
  EXPECT_EQ(Sim.Messages()->Rows[0].MessageText, "entry");
  EXPECT_EQ(data->fMessagePanelMgr->Count(), 0);
}

TEST_F(Pcb3dRequestTest, RunControl)
{
  Sim.addBoard("D:\\Job\\Main.PcbDoc");
  auto data = Request();
  data->FStatusReportList->Clear();
  data->fStartTime = 0.5;
  // Times are in days, so seconds are divided by 86400. 3725.4 seconds are 1 hour, 2 minutes and
  // 5.4 seconds, written as "1:2:5" without leading zeros or fraction.
  data->fEndTime = 0.5 + 3725.4 / 86400.0;
  data->AddElapsedTimeToStatusReport("Assembly built in");
  EXPECT_EQ(data->FStatusReportList->Last(), "Assembly built in 1:2:5");

  // FAllowStop is not set yet, so the request is ignored and no messages are processed.
  data->FStopRequest = true;
  EXPECT_FALSE(data->StopCheck());
  EXPECT_EQ(Application().ProcessMessagesCount, 0);

  data->FStopRequest = false;
  data->FAllowStop = true;
  // Plays a user who asks for a stop while messages are being processed for the third time. Since
  // the third StopCheck already returns true, the flag must be read after the messages, not
  // before.
  Application().OnProcessMessages = [&]
  {
    if (Application().ProcessMessagesCount == 3)
      data->FStopRequest = true;
  };
  EXPECT_FALSE(data->StopCheck());
  EXPECT_FALSE(data->StopCheck());
  EXPECT_TRUE(data->StopCheck());

  EXPECT_TRUE(data->DoAssignCheck());
  data->FAssemblyExt.clear();
  EXPECT_FALSE(data->DoAssignCheck());
  // One text in total also shows that the successful check before it opened no box.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Assembly or Part Extensions not assigned"});
}

TEST_F(Pcb3dRequestTest, ServerDetailsAndStackupReports)
{
  Sim.addServerRecord("Ze2014RuzevuvAr14", "05-11-2014", "Version 1.0.0");
  // The board is metric, which is why the report below gives its unit as mm and the thickness as
  // 1.575.
  Sim.addBoard("D:\\Job\\Main.PcbDoc", 0, 0, eMetric);
  auto data = Request();
  data->FStatusReportList->Clear();
  data->fCurrentCommand = "CreateSolidWorksAssembly";
  data->ReportServerDetails();
  ASSERT_EQ(data->FStatusReportList->Count(), 3);
  EXPECT_EQ((*data->FStatusReportList)[0], "Command : CreateSolidWorksAssembly");
  EXPECT_EQ((*data->FStatusReportList)[1], "Vedidi Designer : 14.3.12.0");
  // Only the beginning is compared; what follows the separator is left open.
  EXPECT_EQ((*data->FStatusReportList)[2].rfind("Plug-in Details: Ze2014RuzevuvAr14 | ", 0), 0u);

  data->FStatusReportList->Clear();
  // Despite its name this call leaves its lines in the status list, where they are read below, and
  // the list has to be cleared by hand before the next report.
  data->LayerStackToMessagesPanel();
  EXPECT_EQ((*data->FStatusReportList)[1], "Units : mm");
  EXPECT_NE(std::find(data->FStatusReportList->begin(), data->FStatusReportList->end(),
                      "Stack thickness : 1.575"),
            data->FStatusReportList->end());
  data->FStatusReportList->Clear();
  data->ReportLayerObjectListToMessagePanel();
  // In contrast to the call above, this report displays itself: the list is already empty and the
  // rows, header first, are in the panel.
  EXPECT_EQ(data->FStatusReportList->Count(), 0);
  EXPECT_EQ(Sim.Messages()->Rows[0].MessageText, "SolidWorks Vantori Status Log");
  EXPECT_EQ(Sim.Messages()->Rows[2].MessageText, "Layer Stack Summary :Layer Stack Manager");

  OpenBoardText(Sim, RigidFlexBoard());
  data = Request();
  data->LayerStackToMessagesPanel();
  EXPECT_EQ(data->FStatusReportList->First(), "# Stacks: 2");
}

TEST_F(Pcb3dRequestTest, SelectedDocumentParametersAndLibraryBodies)
{
  auto project = Sim.addProject("D:\\Job\\Main.PrjPcb");
  project->addDocument("SCH", "D:\\Job\\S1.SchDoc")
      ->addParameter("Title", "Main")
      .addParameter("Revision", "A");
  project->addDocument("SCH", "D:\\Job\\S2.SchDoc")->addParameter("Author", "Me");
  // The result follows the order of this setting, not that of the documents. "author" matches
  // Author despite its case and is written in the document's spelling, "Missing" is skipped, and
  // Revision stays out because it is not listed.
  GlobalReg->SetStringInRegistry("SelectedDocParameters", "author|Missing|Title");
  auto data = Request();
  TStringList values;
  // An entry already in the list must survive, since the values are appended.
  values.Add("kept");
  data->GetSelectedDocParameterValues(values);
  EXPECT_EQ(values.CommaText(), "kept,Author=Me,Title=Main");

  auto library = std::make_shared<TSimLibrary>("Parts.PcbLib", nullptr);
  auto footprint = library->addFootprint("SO8");
  EXPECT_FALSE(data->LibComponentHasBodies(footprint));
  // A null footprint is answered with false, so callers need no check of their own.
  EXPECT_FALSE(data->LibComponentHasBodies(nullptr));
  auto board = Sim.addBoard("D:\\Job\\Lib.PcbDoc");
  // The body is created through a board and then added to the footprint; this is the only change
  // between the false answer above and the true one below.
  auto body = addBody(*board, {{0, 0}, {10, 0}, {10, 10}});
  footprint->AddPCBObject(body);
  EXPECT_TRUE(data->LibComponentHasBodies(footprint));
}

} // namespace
