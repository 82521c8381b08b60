// Component bodies and 3D models of the substitute PCB editor.
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/rtl/FileIO.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

// Checks 3D models and the component bodies that carry them. The first tests use a bare body
// without a board: its factories return a separate model, which the body takes only when SetModel
// is called. The later ones attach bodies to a component and read the model's placement after
// moving, turning and flipping it, so every expected value builds on the edits before it. File
// import and export use temporary folders that are removed at the end.
TEST(PcbBodiesTest, ModelFactoriesSetKindAndParameters)
{
  TSimComponentBody body;
  auto extruded =
      std::dynamic_pointer_cast<TSimModel>(body.ModelFactory_CreateExtruded(0, 5000, 0x00FF00));
  ASSERT_TRUE(extruded);
  EXPECT_EQ(extruded->GetState_ModelType(), e3DModelType_Extruded);
  EXPECT_EQ(extruded->MaxZ, 5000);
  EXPECT_EQ(extruded->Color, 0x00FF00u);
  auto cylinder =
      std::dynamic_pointer_cast<TSimModel>(body.ModelFactory_CreateCylinder(100, 300, 7));
  ASSERT_TRUE(cylinder);
  EXPECT_EQ(cylinder->GetState_ModelType(), e3DModelType_Cylinder);
  EXPECT_EQ(cylinder->Radius, 100);
  EXPECT_EQ(cylinder->Height, 300);
  auto sphere = std::dynamic_pointer_cast<TSimModel>(body.ModelFactory_CreateSphere(250, 9));
  ASSERT_TRUE(sphere);
  EXPECT_EQ(sphere->GetState_ModelType(), e3DModelType_Sphere);
  EXPECT_EQ(sphere->Radius, 250);
  // A made model is not the body's until SetModel.
  EXPECT_FALSE(body.Model());
  // The state is set before the model is handed over, so reading it back through the body shows
  // that SetModel keeps the placement.
  sphere->SetState(90, 0, 45, -500);
  body.SetModel(sphere);
  double rx = 0, ry = 0, rz = 0;
  TCoord dz = 0;
  body.Model()->GetState(rx, ry, rz, dz);
  EXPECT_EQ(rx, 90);
  EXPECT_EQ(rz, 45);
  EXPECT_EQ(dz, -500);
}

// The factory gives an empty pointer for a path it cannot use: a missing file, no name or a
// folder. The caller gets no exception and has to check.
TEST(PcbBodiesTest, ModelFromFileNeedsTheFile)
{
  const auto folder = std::filesystem::temp_directory_path() / "vantori-host2-bodies";
  // Accepts a folder that already exists, so a leftover from an earlier run does no harm.
  std::filesystem::create_directories(folder);
  const auto file = folder / "part.step";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // factory looks for the file.
  std::ofstream(file) << "ISO-10303-21;";
  TSimComponentBody body;
  auto model = body.ModelFactory_FromFilename(file.string(), false);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->GetState_ModelType(), e3DModelType_Generic);
  EXPECT_EQ(model->GetFileName(), file.string());
  EXPECT_FALSE(body.ModelFactory_FromFilename((folder / "missing.step").string(), false));
  EXPECT_FALSE(body.ModelFactory_FromFilename("", false));
  EXPECT_FALSE(body.ModelFactory_FromFilename(folder.string(), false)); // a folder is no model file
  std::filesystem::remove_all(folder);
}

TEST(PcbBodiesTest, HeightsColourAndIdentifierAreKept)
{
  TSimComponentBody body;
  body.SetStandoffHeight(100);
  body.SetOverallHeight(2500);
  // Uses all 32 bits, so the colour must travel as an unsigned value without being masked.
  body.SetBodyColor3D(0xFFFFFFFFu);
  body.SetState_Identifier("Body1");
  EXPECT_EQ(body.GetStandoffHeight(), 100);
  EXPECT_EQ(body.GetOverallHeight(), 2500);
  EXPECT_EQ(body.GetBodyColor3D(), 0xFFFFFFFFu);
  EXPECT_EQ(body.GetState_Identifier(), "Body1");
  EXPECT_EQ(body.GetState_ObjectId(), eComponentBodyObject);
}

class PcbModelTest : public THostSimTest
{
protected:
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Designs\\Main.PcbDoc");
};

// A model without its own placement reports the component's. One that has been set keeps board
// coordinates, which the component's edits then carry along.
TEST_F(PcbModelTest, OriginAndRotationFollowTheComponent)
{
  auto component = Board->addComponent("U1", "SO8", 1000, 2000);
  component->SetState_Rotation(30);
  auto unset = addBody(*Board, {{0, 0}, {10, 0}, {10, 10}}, e3DModelType_Generic, "", component);
  auto set = addBody(*Board, {{0, 0}, {10, 0}, {10, 10}}, e3DModelType_Generic, "", component);
  set->BodyModel->SetOrigin(1100, 2000);
  set->BodyModel->SetRotation(45);
  TCoord x = 0, y = 0;
  unset->BodyModel->GetOrigin(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(TCoord{1000}, TCoord{2000}))
      << "until set: the component's";
  EXPECT_EQ(unset->BodyModel->GetRotation(), 30);

  component->SetState_XLocation(2000);
  set->BodyModel->GetOrigin(x, y);
  EXPECT_EQ(x, 2100);
  // The turn is the difference, 120 - 30 = 90 degrees, about (2000, 2000). The offset (100, 0)
  // becomes (0, 100), and the model's own rotation goes from 45 to 135.
  component->SetState_Rotation(120);
  set->BodyModel->GetOrigin(x, y);
  EXPECT_EQ(x, 2000);
  EXPECT_EQ(y, 2100);
  EXPECT_EQ(set->BodyModel->GetRotation(), 135);
  EXPECT_EQ(unset->BodyModel->GetRotation(), 120);
  set->BodyModel->SetOrigin(2300, 2000);
  // The mirror axis is x = 2000, so 2300 becomes 2 * 2000 - 2300 = 1700.
  component->FlipComponent();
  set->BodyModel->GetOrigin(x, y);
  EXPECT_EQ(x, 1700) << "mirrored about the component's location";
  EXPECT_EQ(set->BodyModel->GetRotation(), 135) << "the rotation stays, as the component's does";
}

TEST_F(PcbModelTest, ExportWritesTheStepTextAndFailsOnRequest)
{
  const std::string folder = std::filesystem::temp_directory_path() / "vantori-model-export";
  std::filesystem::create_directories(folder);
  auto component = Board->addComponent("U1", "SO8", 0, 0);
  auto body = addBody(*Board, {{0, 0}, {10, 0}, {10, 10}}, e3DModelType_Generic, "", component);
  // The carriage return is there to show that export writes the bytes unchanged, without line-end
  // conversion.
  body->BodyModel->StepText = "ISO-10303-21;\r\n";
  // 0.25 has an exact binary form, so comparing for equality is sound here.
  body->SetBodyOpacity3D(0.25);
  EXPECT_EQ(body->GetBodyOpacity3D(), 0.25);
  body->BodyModel->ExportToStep(folder + "/a.step");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(folder + "/a.step", bytes));
  EXPECT_EQ(bytes, "ISO-10303-21;\r\n");
  // Counting starts at this line: one export has already succeeded, yet 1 means the next call.
  Sim.Script().FailOn("IPCB_Model.ExportToStep", 1, "no export");
  EXPECT_THROW(body->BodyModel->ExportToStep(folder + "/b.step"), EHostError);
  // The injected failure comes before the file is opened, so no empty file is left.
  EXPECT_FALSE(std::filesystem::exists(folder + "/b.step"));
  // A real write error, caused by a missing folder, surfaces as the same exception type as the
  // injected one.
  EXPECT_THROW(body->BodyModel->ExportToStep(folder + "/no folder/c.step"), EHostError);
  std::filesystem::remove_all(folder);
}

} // namespace
