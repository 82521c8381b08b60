// Component bodies and 3D models of the substitute PCB editor.
#include "platform/host/sim/SimPcbBodies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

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
  sphere->SetState(90, 0, 45, -500);
  body.SetModel(sphere);
  double rx = 0, ry = 0, rz = 0;
  TCoord dz = 0;
  body.Model()->GetState(rx, ry, rz, dz);
  EXPECT_EQ(rx, 90);
  EXPECT_EQ(rz, 45);
  EXPECT_EQ(dz, -500);
}

TEST(PcbBodiesTest, ModelFromFileNeedsTheFile)
{
  const auto folder = std::filesystem::temp_directory_path() / "vantori-host2-bodies";
  std::filesystem::create_directories(folder);
  const auto file = folder / "part.step";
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
  body.SetBodyColor3D(0xFFFFFFFFu);
  body.SetState_Identifier("Body1");
  EXPECT_EQ(body.GetStandoffHeight(), 100);
  EXPECT_EQ(body.GetOverallHeight(), 2500);
  EXPECT_EQ(body.GetBodyColor3D(), 0xFFFFFFFFu);
  EXPECT_EQ(body.GetState_Identifier(), "Body1");
  EXPECT_EQ(body.GetState_ObjectId(), eComponentBodyObject);
}

} // namespace
