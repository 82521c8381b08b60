// Parts from embedded STEP models end to end through the host program, on copies of the examples:
// the assembly of the STEP-model board with the option on, exported and read back with the kernel;
// and the two library commands.
#include "platform/win/Files.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/tools/StepVolumes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
    ForceDirectories(Folder + "/tmp");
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
  std::string Run(const std::string& aArguments, const std::string& aEnvironment = "")
  {
    return RunCommandLine("cd '" + Folder + "' && " + aEnvironment + "TMPDIR='" + Folder +
                              "/tmp' APPDATA='" + Folder + "/appdata' VANTORI_DRIVE_C='" + Folder +
                              "/c' '" + VEDIDI_HOST_PROGRAM + "' --auto --registry '" + Folder +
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
  const std::string Output = Run("--export-cad 'C:\\Designs\\StepModels.sldasm=out.step' "
                                 "examples/step-model-board.json CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("Step Model"), std::string::npos) << Output;
  EXPECT_FALSE(FileExists(Folder + "/appdata/CAP-D5.step"));
  // Each part is its outline at its component's height, 433 and 452.7559 mil; the bodies, which
  // only carry the models, give no row of a failed extrusion.
  EXPECT_EQ(Output.find("Extrude failed"), std::string::npos) << Output;
  for (const double HeightMm : {433 * 0.0254, 452.7559 * 0.0254})
  {
    int Found = 0;
    for (const TStepSolid& S : StepSolids(Folder + "/out.step"))
      for (int Axis = 0; Axis < 3; ++Axis)
        Found += std::fabs(S.Box[Axis + 3] - S.Box[Axis] - HeightMm) < 1e-3 ? 1 : 0;
    EXPECT_EQ(Found, 1) << HeightMm;
  }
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

/// The example board with every embedded model's STEP text as aChange makes it; its file name.
std::string BoardWithModels(const std::string& aFolder,
                            const std::function<std::string(const std::string&)>& aChange)
{
  auto Board = nlohmann::json::parse(ReadText(aFolder + "/examples/step-model-board.json"));
  int Changed = 0;
  std::function<void(nlohmann::json&)> Walk = [&](nlohmann::json& aNode)
  {
    if (aNode.is_object())
      for (auto& [Key, Value] : aNode.items())
        if (Key == "stepText" && Value.is_string())
        {
          Value = aChange(Value.get<std::string>());
          ++Changed;
        }
        else
          Walk(Value);
    else if (aNode.is_array())
      for (auto& Item : aNode)
        Walk(Item);
  };
  Walk(Board);
  EXPECT_EQ(Changed, 2);
  std::ofstream(aFolder + "/models.json") << Board.dump();
  return "models.json";
}

/// The STEP text of the example board's models (a cylinder, radius 2.5 mm, height 11 mm).
std::string ExampleModel(const std::string& aFolder)
{
  std::string Model;
  BoardWithModels(aFolder,
                  [&](const std::string& aStep)
                  {
                    Model = aStep;
                    return aStep;
                  });
  return Model;
}

TEST_F(StepModelCommandsTest, AStepModelPlacingMoreThanAHundredThousandPartsIsRefused)
{
  WriteSettings(true);
  const std::string Cylinder = ExampleModel(Folder);
  std::ofstream(Folder + "/cylinder.step") << Cylinder;
  struct TCase
  {
    const char* Name;
    int Levels;
    int Copies;
  };
  // Product structures of a few kilobytes: the second one's whole transfer alone would take the
  // reader past its time, so it is refused from its product structure before any transfer.
  const TCase Cases[] = {{"six levels of nine copies: 531,441 parts", 6, 9},
                         {"five levels of eighteen copies: 1,889,568 parts", 5, 18}};
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    // Each case builds anew: no part of the case before is reused.
    ASSERT_TRUE(DeleteTree(Folder + "/c"));
    const std::string Nested = NestedStepText(Folder + "/cylinder.step", Case.Levels, Case.Copies);
    ASSERT_FALSE(Nested.empty());
    EXPECT_LT(Nested.size(), 100000u);
    const std::string Board = BoardWithModels(Folder, [&](const std::string&) { return Nested; });
    const auto Outside = FolderSnapshot(Folder + "/examples");
    const std::string Output = Run(Board + " CreateSolidWorksAssembly");
    EXPECT_EQ(ExitCode, 0) << Output;
    size_t Refused = 0;
    for (size_t At =
             Output.find("[messages] Error | Step file open error: Generic Error; Filename ");
         At != std::string::npos;
         At = Output.find("[messages] Error | Step file open error", At + 1))
    {
      const std::string Row = Output.substr(At, Output.find('\n', At) - At);
      EXPECT_NE(Row.find("the STEP model holds more than 100000 components"), std::string::npos)
          << Row;
      // The row names the model the PCB gives, not the conversion's removed copy of it.
      EXPECT_NE(Row.find(".step (C:\\Models\\cap-d5.step): the STEP model"), std::string::npos)
          << Row;
      EXPECT_EQ(Row.find("vantori-step-"), std::string::npos) << Row;
      ++Refused;
    }
    EXPECT_EQ(Refused, 2u) << Output;
    EXPECT_EQ(Output.find("Part created from Step Model"), std::string::npos) << Output;
    EXPECT_NE(Output.find("[cad] saved C:\\Designs\\StepModels.sldasm"), std::string::npos)
        << Output;
    // Nothing of the conversion is left: no STEP file, no assembly, no part in the user's data
    // folder or the temporary folder.
    EXPECT_TRUE(FolderSnapshot(Folder + "/appdata").empty());
    EXPECT_TRUE(FolderSnapshot(Folder + "/tmp").empty());
    EXPECT_EQ(FolderSnapshot(Folder + "/examples"), Outside);
  }
}

TEST_F(StepModelCommandsTest, AModelReadPastItsTimeNamesTheModelAndHowToGiveItMore)
{
  // A limit no reading keeps: each model's row names the model the PCB gives (not the removed
  // copy the conversion read) and the variable that gives the reader more time.
  WriteSettings(true);
  const std::string Output = Run("examples/step-model-board.json CreateSolidWorksAssembly",
                                 "VANTORI_STEP_READ_SECONDS=0.001 ");
  EXPECT_EQ(ExitCode, 0) << Output;
  // One row for each of the two parts made of the model (CAP-D5 and CAP-D5-RAISED).
  const std::string Row = "(C:\\Models\\cap-d5.step): took longer than 0.001 s to read "
                          "(VANTORI_STEP_READ_SECONDS gives more time)";
  size_t Rows = 0;
  for (size_t At = Output.find(Row); At != std::string::npos; At = Output.find(Row, At + 1))
    ++Rows;
  EXPECT_NE(Output.find("Step file open error: Generic Error; Filename CAP-D5.step " + Row),
            std::string::npos)
      << Output;
  EXPECT_EQ(Rows, 2u) << Output;
  EXPECT_EQ(Output.find("vantori-step-"), std::string::npos) << Output;
  EXPECT_EQ(Output.find("Part created from Step Model"), std::string::npos) << Output;
}

TEST_F(StepModelCommandsTest, LongStepReadsAndExportsPrintAProgressRun)
{
  // Every step counts as long (the limit is 0 s): the models' reads and both exports print their
  // runs as the host's own long steps do.
  WriteSettings(true);
  const std::string Output = Run("--export-cad 'C:\\Designs\\StepModels.sldasm=out.step' "
                                 "--export-cad 'C:\\Designs\\StepModels.sldasm=out.glb' "
                                 "examples/step-model-board.json CreateSolidWorksAssembly",
                                 "VANTORI_PROGRESS_AFTER_SECONDS=0 ");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"[progress] Reading STEP file CAP-D5.step (100 steps)",
                               "[progress] 100%", "[progress] done", "Part created from Step Model",
                               "[command] CreateSolidWorksAssembly done",
                               "[progress] Writing STEP file out.step (100 steps)",
                               "[progress] 100%", "[progress] done", "[cad] exported out.step",
                               "[progress] Writing glTF file out.glb (100 steps)",
                               "[progress] 100%", "[progress] done", "[cad] exported out.glb"}))
      << Output;
}

TEST_F(StepModelCommandsTest, AnAssemblyModelIsConvertedWithoutLeavingItsFiles)
{
  WriteSettings(true);
  // A small product structure (two levels of two): made into the component's part, and its
  // temporary assembly and parts removed, the parts named once ("chip.sldprt", not
  // "chip.sldprt.sldprt").
  const std::string Cylinder = ExampleModel(Folder);
  std::ofstream(Folder + "/cylinder.step") << Cylinder;
  // Every product named as a model exported from a CAD document names them.
  std::string Nested = NestedStepText(Folder + "/cylinder.step", 2, 2);
  ASSERT_FALSE(Nested.empty());
  int Products = 0;
  for (size_t At = Nested.find("PRODUCT('"); At != std::string::npos;
       At = Nested.find("PRODUCT('", At + 1), ++Products)
  {
    const size_t End = Nested.find("',''", At);
    ASSERT_NE(End, std::string::npos) << Nested.substr(At, 80);
    Nested.replace(At, End - At, "PRODUCT('chip.sldprt','chip.sldprt");
  }
  EXPECT_EQ(Products, 3);
  const std::string Output =
      Run(BoardWithModels(Folder, [&](const std::string&) { return Nested; }) +
          " CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << Output;
  // The temporary assembly's part is saved once under the product's name, in the conversion's
  // own folder.
  EXPECT_EQ(Output.find("chip.sldprt.sldprt"), std::string::npos) << Output;
  EXPECT_EQ(Occurrences(Output, "[cad] saved " + Folder + "/tmp/vantori-step-"), 4u) << Output;
  EXPECT_EQ(Occurrences(Output, "/chip.sldprt\n"), 2u) << Output;
  EXPECT_TRUE(InOrder(Output, {"Part created from Step Model : ", "Part created from Step Model : ",
                               "[cad] saved C:\\Designs\\StepModels.sldasm"}))
      << Output;
  EXPECT_TRUE(FolderSnapshot(Folder + "/appdata").empty());
  EXPECT_TRUE(FolderSnapshot(Folder + "/tmp").empty());
}

TEST_F(StepModelCommandsTest, NestedDocumentsPlacingMoreThanAHundredThousandPartsAreNotExported)
{
  WriteSettings(false);
  // hand-made-chip.sldprt placed nine times by level1.sldasm, level1 nine times by level2 ...
  const std::string Designs = Folder + "/c/Designs/";
  ForceDirectories(Designs);
  std::filesystem::copy_file(Folder + "/examples/cad/hand-made-chip.sldprt",
                             Designs + "level0.sldprt");
  auto Assembly =
      nlohmann::json::parse(ReadText(Folder + "/examples/cad/hand-made-assembly.sldasm"));
  nlohmann::json Planes = nlohmann::json::array();
  for (const auto& Feature : Assembly["features"])
    if (Feature["type"] == "RefPlane")
      Planes.push_back(Feature);
  Assembly["nameCounters"] = nlohmann::json::object();
  for (int Level = 1; Level <= 6; ++Level)
  {
    const std::string Below = "level" + std::to_string(Level - 1);
    nlohmann::json Features = Planes;
    for (int Copy = 1; Copy <= 9; ++Copy)
      Features.push_back({{"name", Below + "-" + std::to_string(Copy)},
                          {"type", "Reference"},
                          {"component",
                           {{"configuration", "Default"},
                            {"file", Below + (Level == 1 ? ".sldprt" : ".sldasm")},
                            {"fixed", false},
                            {"transform",
                             {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.01 * Copy,
                              0.01 * Level, 0.0, 1.0, 0.0, 0.0, 0.0}}}}});
    Assembly["features"] = Features;
    std::ofstream(Designs + "level" + std::to_string(Level) + ".sldasm") << Assembly.dump(1);
  }
  const auto Before = FolderSnapshot(Designs);
  const std::string Output = Run("--export-cad 'C:\\Designs\\level6.sldasm=nested.glb' "
                                 "--export-cad 'C:\\Designs\\level2.sldasm=small.glb' "
                                 "examples/step-model-board.json CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 1) << Output;
  EXPECT_NE(Output.find("cannot export the CAD document C:\\Designs\\level6.sldasm as nested.glb: "
                        "the CAD document holds more than 100000 components"),
            std::string::npos)
      << Output;
  EXPECT_FALSE(FileExists(Folder + "/nested.glb"));
  // 81 parts are no trouble.
  EXPECT_NE(Output.find("[cad] exported small.glb"), std::string::npos) << Output;
  for (const auto& [Name, State] : Before)
    EXPECT_EQ(FolderSnapshot(Designs)[Name], State) << Name;
  EXPECT_TRUE(FolderSnapshot(Folder + "/tmp").empty());
}

TEST_F(StepModelCommandsTest, AModelKilometresWideIsExportedAsGltfWithABoundedMesh)
{
  WriteSettings(true);
  // The example cylinder (radius 2.5, height 11) in kilometres instead of millimetres.
  const std::string Board =
      BoardWithModels(Folder,
                      [](std::string aStep)
                      {
                        const std::string Unit = "SI_UNIT(.MILLI.,.METRE.)";
                        const size_t At = aStep.find(Unit);
                        EXPECT_NE(At, std::string::npos);
                        if (At != std::string::npos)
                          aStep.replace(At, Unit.size(), "SI_UNIT(.KILO.,.METRE.)");
                        return aStep;
                      });
  const std::string Output = Run("--export-cad 'C:\\Designs\\StepModels.sldasm=big.glb' " + Board +
                                 " CreateSolidWorksAssembly");
  ASSERT_NE(ExitCode, -1) << "the program ended by a signal\n" << Output;
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(
      InOrder(Output, {"Part created from Step Model : ", "[command] CreateSolidWorksAssembly done",
                       "[cad] exported big.glb: solids "}))
      << Output;
  ASSERT_TRUE(FileExists(Folder + "/big.glb"));
  EXPECT_LT(GetFileSize(Folder + "/big.glb"), 20 * 1024 * 1024);
  EXPECT_TRUE(FolderSnapshot(Folder + "/tmp").empty());
}

} // namespace
