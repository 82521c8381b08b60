// Parts from embedded STEP models end to end through the host program, on copies of the examples:
// the assembly of the STEP-model board with the option on, exported and read back with the kernel;
// and the two library commands.
#include "platform/win/Files.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/tools/StepVolumes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace
{

class StepModelCommandsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Folder = CreateUniqueTempDir("step-model-commands-test-");
    const std::string Here = __FILE__;
    const std::string Examples = Here.substr(0, Here.rfind("/tests/tools/")) + "/examples";
    ASSERT_EQ(std::system(("cp -R '" + Examples + "' '" + Folder + "/'").c_str()), 0);
    ForceDirectories(Folder + "/appdata");
  }
  void TearDown() override { DeleteTree(Folder); }

  /// Settings with "CreatePartsFromEmbeddedStepModels" as given.
  void WriteSettings(bool aStepModels)
  {
    std::ofstream(Folder + "/registry.json")
        << R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
        << R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", "values": [)"
        << R"({"name": "CreatePartsFromEmbeddedStepModels", "type": "REG_DWORD", "data": )"
        << (aStepModels ? 1 : 0) << "}]}]}";
  }
  /// The host program in the copy's folder, boxes answered with their defaults.
  std::string Run(const std::string& aArguments)
  {
    return RunCommandLine("cd '" + Folder + "' && APPDATA='" + Folder +
                              "/appdata' VANTORI_DRIVE_C='" + Folder + "/c' '" +
                              VEDIDI_HOST_PROGRAM + "' --auto --registry '" + Folder +
                              "/registry.json' " + aArguments + " 2>&1 < /dev/null",
                          ExitCode);
  }

  /// The solids of a STEP file of the example cylinder's volume (mm3).
  static std::vector<TStepSolid> Cylinders(const std::string& aFile)
  {
    const double Volume = std::numbers::pi * 2.5 * 2.5 * 11;
    std::vector<TStepSolid> Result;
    for (const TStepSolid& S : StepSolids(aFile))
      if (std::fabs(S.Volume - Volume) < Volume * 1e-6)
        Result.push_back(S);
    return Result;
  }

  std::string Folder;
  int ExitCode = -1;
};

TEST_F(StepModelCommandsTest, TheEmbeddedModelsAreTheComponentsOfTheExportedAssembly)
{
  WriteSettings(true);
  const std::string Output = Run("--export-cad 'C:\\Designs\\StepModels.sldasm=out.step' "
                                 "examples/step-model-board.json CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(
      Output,
      {"Part created from Step Model : ", "Step model origin and orientation matches footprint : ",
       "Part created from Step Model : ", "Co-ord System added to : ",
       "[command] CreateSolidWorksAssembly done", "[cad] exported out.step"}))
      << Output;
  EXPECT_EQ(Output.find("is not available in this build"), std::string::npos) << Output;
  EXPECT_NE(Output.find("Rx=90"), std::string::npos) << Output;

  // The two cylinders (mm), standing alike: the same extents, apart by their places.
  const std::vector<TStepSolid> First = Cylinders(Folder + "/out.step");
  ASSERT_EQ(First.size(), 2u) << Output;
  for (int I = 0; I < 3; ++I)
    EXPECT_NEAR(First[0].Box[I + 3] - First[0].Box[I], First[1].Box[I + 3] - First[1].Box[I], 1e-6)
        << I;
  EXPECT_NEAR(First[0].Box[5] - First[0].Box[2], 11, 1e-6);

  // A second run reuses the parts made by the first: the components stand where they stood.
  const std::string Again = Run("--export-cad 'C:\\Designs\\StepModels.sldasm=again.step' "
                                "examples/step-model-board.json CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Again;
  EXPECT_EQ(Again.find("Part created from Step Model"), std::string::npos) << Again;
  const std::vector<TStepSolid> Second = Cylinders(Folder + "/again.step");
  ASSERT_EQ(Second.size(), 2u) << Again;
  for (size_t C = 0; C < 2; ++C)
    for (int I = 0; I < 6; ++I)
      EXPECT_NEAR(Second[C].Box[I], First[C].Box[I], 1e-6) << C << " " << I;
}

/// aText with one quote missing in every "#36 = DIRECTION('',(1.,0.,-0.))": a damaged byte that
/// makes the kernel's STEP translator follow a null reference.
std::string WithAQuoteMissing(std::string aText)
{
  const std::string Sound = "#36 = DIRECTION('',(1.,0.,-0.))";
  int Damaged = 0;
  for (size_t At = aText.find(Sound); At != std::string::npos; At = aText.find(Sound, At))
  {
    aText.erase(At + 16, 1);
    ++Damaged;
  }
  EXPECT_GT(Damaged, 0);
  return aText;
}

std::string ReadText(const std::string& aFile)
{
  std::ifstream In(aFile, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

/// Sets the stored STEP text of every imported feature of a CAD document's JSON; the number of
/// features set.
int SetImportedStep(nlohmann::json& aNode, const std::string& aStep)
{
  int Set = 0;
  if (aNode.is_object())
  {
    for (auto& [Key, Value] : aNode.items())
      if (Key == "imported" && Value.is_object())
      {
        Value["step"] = aStep;
        ++Set;
      }
      else
        Set += SetImportedStep(Value, aStep);
  }
  else if (aNode.is_array())
    for (auto& Item : aNode)
      Set += SetImportedStep(Item, aStep);
  return Set;
}

TEST_F(StepModelCommandsTest, ADamagedEmbeddedModelIsAnErrorRowAndTheOtherPartsAreSaved)
{
  WriteSettings(true);
  std::ofstream(Folder + "/damaged.json")
      << WithAQuoteMissing(ReadText(Folder + "/examples/step-model-board.json"));
  const std::string Output = Run("--export-cad 'C:\\Designs\\StepModels.sldasm=out.step' "
                                 "damaged.json CreateSolidWorksAssembly");
  // The run ends by itself: the kernel's fault ended a child process, not the program.
  ASSERT_NE(ExitCode, -1) << Output;
  EXPECT_EQ(ExitCode, 0) << Output;
  // An error row names each damaged model.
  EXPECT_TRUE(InOrder(Output, {"[messages] Error | Step file open error: Generic Error; Filename ",
                               "CAP-D5.step",
                               "[messages] Error | Step file open error: Generic Error; Filename ",
                               "CAP-D5-RAISED.step"}))
      << Output;
  EXPECT_EQ(Output.find("Part created from Step Model"), std::string::npos) << Output;
  // The two components keep a part, the one a component without a model gets.
  EXPECT_TRUE(InOrder(Output, {"[messages] Error | Step model not used for : C5",
                               "[messages] Error | Step model not used for : C6"}))
      << Output;
  EXPECT_EQ(Output.find("AddressSanitizer"), std::string::npos) << Output;
  EXPECT_TRUE(InOrder(Output, {"[cad] saved C:\\Designs\\StepModelsAutoParts\\SOIC8.sldprt",
                               "[cad] saved C:\\Designs\\StepModels.sldasm",
                               "[command] CreateSolidWorksAssembly done",
                               "[cad] exported out.step: solids "}))
      << Output;
  // The board and the other components' parts are in the export, read back.
  EXPECT_FALSE(StepSolids(Folder + "/out.step").empty()) << Output;

  // A part document whose stored STEP text holds such a byte is not opened. The damaged run left
  // outline parts for the two components; a sound run made anew gives them their models.
  ASSERT_TRUE(DeleteTree(Folder + "/c/Designs/StepModelsAutoParts"));
  const std::string Sound = Run("examples/step-model-board.json CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Sound;
  const std::string Part = Folder + "/c/Designs/StepModelsAutoParts/CAP-D5.sldprt";
  auto Document = nlohmann::json::parse(ReadText(Part));
  const std::string Here = __FILE__;
  ASSERT_GT(
      SetImportedStep(Document, ReadText(Here.substr(0, Here.rfind("/tests/tools/")) +
                                         "/fuzz/corpus/step_import/"
                                         "regression-quote-missing-placement-direction.step")),
      0)
      << Sound;
  std::ofstream(Folder + "/damaged.sldprt") << Document.dump();
  const std::string Opened = Run("--cad damaged.sldprt examples/step-model-board.json "
                                 "CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 2) << Opened;
  EXPECT_NE(Opened.find("[cad] not opened "), std::string::npos) << Opened;
  EXPECT_NE(Opened.find("the imported shapes' STEP text: the reader failed on it"),
            std::string::npos)
      << Opened;
}

TEST_F(StepModelCommandsTest, WithTheOptionOffTheComponentsGetTheirOutlineParts)
{
  WriteSettings(false);
  const std::string Output = Run("examples/step-model-board.json CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("Step Model"), std::string::npos) << Output;
  EXPECT_FALSE(FileExists(Folder + "/appdata/CAP-D5.step"));
}

TEST_F(StepModelCommandsTest, LibraryCommandsListTheBodiesAndPlaceNothing)
{
  WriteSettings(false);
  const std::string Bodies = Run("examples/step-library.json SetLibComponentStepFile");
  EXPECT_EQ(ExitCode, 0) << Bodies;
  EXPECT_TRUE(InOrder(Bodies, {"C:\\Models\\cap-d5.step | Embedded | Generic", "Body Name : "}))
      << Bodies;
  EXPECT_EQ(Bodies.find("is not available in this build"), std::string::npos) << Bodies;

  const std::string Place = Run("examples/step-library.json PlaceLibParts");
  EXPECT_EQ(ExitCode, 0) << Place;
  EXPECT_NE(Place.find("[status 3] Place Parts in PCB Document"), std::string::npos) << Place;
  EXPECT_EQ(Place.find("is not available in this build"), std::string::npos) << Place;
  EXPECT_EQ(Place.find("[cad] saved"), std::string::npos) << Place;
}

} // namespace
