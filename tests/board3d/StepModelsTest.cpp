// STEP model files of the board's components: file names by footprint, the conversion plan, the
// offsets of a centred component, bodies removed, and the board left alone by the STEP save.
#include "pcbaccess/BodyTests.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "tests/board3d/PlacementFixture.h"

#include <algorithm>

namespace
{

// Each test begins with an open board of its own at C:\Job\Main.PcbDoc. It places components and
// bodies there, runs a request on the board, then looks at the placement records, the host's
// message panel or the board itself.
class StepModelsTest : public PlacementTest
{
protected:
  void SetUp() override
  {
    PlacementTest::SetUp();
    Board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  }
  // Attaches a right triangle reaching 1000 units either side of the component's origin, so the
  // shape follows wherever the component was placed. Extruded bodies are added without aFile,
  // since only a model body names a STEP file here.
  std::shared_ptr<TSimComponentBody> Body(const std::shared_ptr<TSimComponent>& aComp,
                                          int aModelType, const std::string& aFile = "")
  {
    const TCoord x = aComp->X, y = aComp->Y;
    return addBody(*Board, {{x - 1000, y - 1000}, {x + 1000, y - 1000}, {x + 1000, y + 1000}},
                   aModelType, "", aComp, aFile);
  }
  // One entry per record in list order, with an empty string where no file is set, so a position
  // in the result tells which component has the name.
  std::vector<std::string> StepFiles(const TCommonPcb3DFormAdV8& aData) const
  {
    std::vector<std::string> files;
    for (int i = 0; i < aData.FPartPlacementList->Count(); ++i)
      files.push_back(aData.FPartPlacementList->GetPartRecord(i)->fStepFileName);
    return files;
  }
  // Reads the host's message panel row by row, so a test can look for a line among others without
  // fixing their order.
  std::vector<std::string> PanelTexts() const
  {
    std::vector<std::string> texts;
    for (const auto& row : Sim.Messages()->Rows)
      texts.push_back(row.MessageText);
    return texts;
  }

  std::shared_ptr<TSimBoard> Board;
};

TEST_F(StepModelsTest, RecordsOfAFootprintTakeTheStepFileOfAnEarlierOne)
{
  // Only the middle one of three SO8 parts has a model. U3 comes after U2 and takes its file name;
  // U1 comes before it and stays empty, as does R1 with its other footprint.
  Board->addComponent("U1", "SO8", 0, 0);
  auto u2 = Board->addComponent("U2", "SO8", 100000, 0);
  Board->addComponent("U3", "SO8", 200000, 0);
  Board->addComponent("R1", "0603", 300000, 0);
  Body(u2, e3DModelType_Generic, "C:\\Models\\so8.step");
  Body(u2, e3DModelType_Extruded);
  auto data = Request();
  data->PrepareGlobalPlacementList(false);
  data->AddExistingStepModelsToPlaceList();
  EXPECT_EQ(StepFiles(*data),
            (std::vector<std::string>{"", "C:\\Models\\so8.step", "C:\\Models\\so8.step", ""}))
      << "an earlier record of the footprint is not changed";
  // One record at a time gives the same.
  auto single = Request();
  // A fresh request, so no name filled in above carries over. The loop runs upwards, so U2's
  // record at index 1 has its name before U3's at index 2 is handled.
  single->PrepareGlobalPlacementList(false);
  for (int i = 0; i < single->FPartPlacementList->Count(); ++i)
    single->AddStepModelNameToPlacementList(i);
  EXPECT_EQ(StepFiles(*single), StepFiles(*data));
}

TEST_F(StepModelsTest, ConversionPlanKeepsTheFirstRecordOfEachFile)
{
  for (const char* des : {"U1", "U2", "U3"})
    Body(Board->addComponent(des, "SO8", 0, 0), e3DModelType_Generic, "C:\\Models\\so8.step");
  Body(Board->addComponent("Q1", "SOT23", 0, 0), e3DModelType_Generic, "C:\\Models\\none.step");
  // Only so8.step is written to disk. The file named by Q1's body stays missing, which leads to
  // the error line expected below.
  Put("Models\\so8.step", "ISO-10303-21;");
  auto data = Request();
  data->SetUpForStepToPart("C:\\Converted", "");
  EXPECT_TRUE(DirectoryExists("C:\\Converted"));
  EXPECT_EQ(Designators(*data), (std::vector<std::string>{"U1", "U2", "U3", "Q1"}));
  // All four records stay in the plan and only file names are blanked: U2 and U3 because U1
  // already stands for so8.step, Q1 because its file does not exist. Each remaining name is thus
  // one conversion.
  EXPECT_EQ(StepFiles(*data), (std::vector<std::string>{"C:\\Models\\so8.step", "", "", ""}));
  // The target is the folder given to the call plus the model's base name, with .sldprt in place
  // of .step.
  EXPECT_EQ(data->FPartPlacementList->GetPartRecord(0)->FActualPart, "C:\\Converted\\so8.sldprt");
  EXPECT_EQ(Texts(*data),
            (std::vector<std::string>{"Step file does not exist : C:\\Models\\none.step"}));
}

TEST_F(StepModelsTest, ConvertedFilesAttachAndACentredComponentKeepsItsOffsets)
{
  auto u1 = Board->addComponent("U1", "SO8", 1000000, 1000000);
  // The pads lie at X 900000 and 1100000 on the same Y, so their centre, (900000 + 1100000) / 2 =
  // 1000000, is the component's own origin. That is why both STEP offsets must come out as 0.
  u1->AddPCBObject(Board->addPad("1", 900000, 1000000, 50000, 50000, 0, TopLayerV7()));
  u1->AddPCBObject(Board->addPad("2", 1100000, 1000000, 50000, 50000, 0, TopLayerV7()));
  auto r1 = Board->addComponent("R1", "0603", 2000000, 1000000);
  // R1 already has a model body, and the Steps folder gets no 0603.step, so R1 meets both
  // conditions reported in the panel.
  Body(r1, e3DModelType_Generic, "C:\\Models\\r.step");
  Put("Lib\\SO8.sldprt");
  Put("Lib\\0603.sldprt");
  Put("Steps\\SO8.step", "ISO-10303-21;");
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\Lib");
  // The host reads model files by their real names.
  GlobalReg->SetStringInRegistry("ConvertedStepFileFolder", FRoot + "/Steps");
  auto data = Request();
  data->AddStepFilesToCurrentPcb(false);
  const auto& u =
      *data->FPartPlacementList->GetPartRecord(data->FPartPlacementList->GetIndexOfDes("U1"));
  // The folder is used just as the registry gives it and joined to the footprint name with a
  // backslash, hence the mixed separators.
  EXPECT_EQ(u.fStepFileName, FRoot + "/Steps\\SO8.step");
  EXPECT_EQ(u.Extra().fStepOriginOffsetX, 0);
  EXPECT_EQ(u.Extra().fStepOriginOffsetY, 0);
  EXPECT_TRUE(HasGenericModelBody(u1)) << "the STEP body is attached";
  EXPECT_EQ(u1->X, 1000000) << "and the component is back in its place";
  const auto texts = PanelTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "U1 | Step model assigned"), texts.end());
  // R1 gets two rows: having a model already does not suppress the report that its converted file
  // is missing.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "R1 | already has Step model assigned"),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "R1 | Step model assignment failed - Step file does not exist |  | " + FRoot +
                          "/Steps\\0603.step"),
            texts.end());
}

TEST_F(StepModelsTest, BodiesAreRemovedAndTheBoardIsNotClosedForAStepSave)
{
  auto u1 = Board->addComponent("U1", "SO8", 0, 0);
  auto step = Body(u1, e3DModelType_Generic, "C:\\Models\\so8.step");
  auto extruded = Body(u1, e3DModelType_Extruded);
  auto r1 = Board->addComponent("R1", "0603", 100000, 0);
  Body(r1, e3DModelType_Extruded);
  auto data = Request();
  // With true only bodies holding a generic model go; with false the rest go too. The order
  // matters, as the extruded bodies must still be there to show that the first call spares them.
  data->DeleteBodiesFromCurrentPcb(true);
  EXPECT_FALSE(HasGenericModelBody(u1));
  EXPECT_TRUE(ComponentHasBodies(u1)) << "only the STEP body goes";
  EXPECT_TRUE(ComponentHasBodies(r1));
  data->DeleteBodiesFromCurrentPcb(false);
  EXPECT_FALSE(ComponentHasBodies(u1));
  EXPECT_FALSE(ComponentHasBodies(r1));

  auto document = Board->Document.lock();
  ASSERT_TRUE(document);
  // Set beforehand, so that a save or a reload during the call would show as a cleared flag.
  document->Modified = true;
  // The call returns false and writes no Main.Step, yet it has already created the StepAssembly
  // folder.
  EXPECT_FALSE(data->SavePcbAsStepFile());
  EXPECT_TRUE(DirectoryExists(data->FPcbAssemblyPath + "StepAssembly"));
  EXPECT_TRUE(Sim.Client()->IsDocumentOpen("C:\\Job\\Main.PcbDoc"));
  EXPECT_TRUE(document->Modified) << "the user's edits stay";
  EXPECT_FALSE(FileExists("C:\\Job\\Main.Step"));
  (void)step;
  (void)extruded;
}

} // namespace
