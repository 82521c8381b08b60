// A built model read back through the host program, on copies of the examples: the rigid-flex
// model (components in the assemblies of the board regions), parts placed through their "Ecad"
// coordinate system, and a model built from another PCB in front. An unchanged model changes
// nothing, a component moved in the PCB moves alone, and a model that cannot be read is refused.
#include "platform/win/Files.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

using nlohmann::json;

class ModelReadBackTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    CadEdits::WriteSettings(Folder + "/registry.json", {});
  }
  /// The host program with aArguments, boxes answered from aScript (else their defaults).
  std::string Run(const std::string& aArguments, const std::string& aScript = "")
  {
    const std::string Answers = aScript.empty()
                                    ? std::string("--auto")
                                    : "--script '" + Write("answers.txt", aScript) + "'";
    // The embedded STEP models pass through a file in the application-data folder.
    ForceDirectories(Folder + "/appdata");
    return RunCommandLine("APPDATA='" + Folder + "/appdata' VANTORI_DRIVE_C='" + Folder + "/c' '" +
                              VEDIDI_HOST_PROGRAM + "' " + Answers + " --registry '" + Folder +
                              "/registry.json' " + aArguments + " 2>&1 < /dev/null",
                          ExitCode);
  }
  /// A command on a board with the CAD document aDocument ("C:\Designs\...") open in front.
  std::string RunOn(const std::string& aBoard, const std::string& aDocument,
                    const std::string& aCommand, const std::string& aScript = "")
  {
    return Run("--cad '" + aDocument + "' '" + aBoard + "' " + aCommand, aScript);
  }
  /// A file on drive C: ("C:\Designs\...") in the test's folder.
  std::string OnDriveC(std::string aPath) const
  {
    std::replace(aPath.begin(), aPath.end(), '\\', '/');
    return Folder + "/c" + aPath.substr(2);
  }
  /// The board's file with the component aDesignator and everything it holds moved aDx mil
  /// along X, as a user moves it in the PCB.
  void MoveInPcb(const std::string& aBoard, const std::string& aDesignator, double aDx)
  {
    auto Board = json::parse(Read(aBoard));
    int Moved = 0;
    for (auto& Object : Board["objects"])
      if (Object.value("kind", "") == "component" && Object["designator"]["text"] == aDesignator)
      {
        CadEdits::ShiftBoardObjectX(Object, aDx);
        ++Moved;
      }
    ASSERT_EQ(Moved, 1) << aDesignator;
    Write(aBoard.substr(Folder.size() + 1), Board.dump(2));
  }

  int ExitCode = -1;
};

/// How often aPart occurs in aText.
size_t Count(const std::string& aText, const std::string& aPart)
{
  size_t N = 0;
  for (size_t At = aText.find(aPart); At != std::string::npos; At = aText.find(aPart, At + 1))
    ++N;
  return N;
}

/// Whether two documents hold the same values, numbers within 1e-12 (a transform computed anew).
bool NearlyEqual(const json& aA, const json& aB)
{
  if (aA.is_number() && aB.is_number())
    return std::fabs(aA.get<double>() - aB.get<double>()) <= 1e-12;
  if (aA.type() != aB.type() || aA.size() != aB.size())
    return false;
  if (aA.is_object())
  {
    for (auto It = aA.begin(); It != aA.end(); ++It)
      if (!aB.contains(It.key()) || !NearlyEqual(It.value(), aB[It.key()]))
        return false;
    return true;
  }
  if (aA.is_array())
  {
    for (size_t i = 0; i < aA.size(); ++i)
      if (!NearlyEqual(aA[i], aB[i]))
        return false;
    return true;
  }
  return aA == aB;
}

TEST_F(ModelReadBackTest, AComponentTurnedManyWholeTurnsReadsBackUnchanged)
{
  // Legal rotations far beyond one turn: a part on each side, 1e9 degrees being 280 degrees.
  struct TCase
  {
    const char* Pattern;
    double Rotation;
  };
  const TCase Cases[] = {{"0805", 1e9}, {"RADIAL-5MM", -1e9}, {"SOIC8", 360.0 * 1e6 + 90}};
  auto Board = json::parse(Read(Example("rectangular-board.json")));
  for (const TCase& Case : Cases)
  {
    int Turned = 0;
    for (auto& Object : Board["objects"])
      if (Object.value("kind", "") == "component" && Object["pattern"] == Case.Pattern)
      {
        Object["rotation"] = Case.Rotation;
        ++Turned;
      }
    ASSERT_EQ(Turned, 1) << Case.Pattern;
  }
  const std::string File = Write("turned-board.json", Board.dump(2));
  const std::string Built = Run("'" + File + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const auto Before = Files();
  const std::vector<std::pair<std::string, std::string>> Commands = {
      {"ShowPlacementDifferences", "No Placement Differences"},
      {"UpdateComponentLocationsFromSW", "No placement differences between Assembly and PCB"},
      {"SynchSwComponentLocations", "No placement differences between Assembly and PCB"}};
  for (const auto& [Command, Row] : Commands)
  {
    const std::string Out = RunOn(File, "C:\\Designs\\Rectangular.sldasm", Command);
    EXPECT_EQ(ExitCode, 0) << Command << "\n" << Out;
    EXPECT_NE(Out.find(Row), std::string::npos) << Command << "\n" << Out;
    EXPECT_EQ(Out.find(" Moved "), std::string::npos) << Command << "\n" << Out;
    // The board file and every CAD document byte for byte as the build left them.
    EXPECT_EQ(Files(), Before) << Command << "\n" << Out;
  }
}

// ---- the rigid-flex model

const char* const cRigidFlexAssembly = "C:\\Designs\\RigidFlex.sldasm";

TEST_F(ModelReadBackTest, AComponentMovedInARigidFlexPcbMovesAloneInsideItsRegion)
{
  const std::string Board = Example("rigid-flex-board.json");
  const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const auto Before = Files();
  // R1 stands on the flex region: its place in the model is its place in that region's assembly.
  MoveInPcb(Board, "R1", 25.4); // the board's unit is the millimetre: 1000 mil
  const std::string BoardText = Read(Board);

  const std::string Out = RunOn(Board, cRigidFlexAssembly, "SynchSwComponentLocations");
  EXPECT_EQ(ExitCode, 0) << Out;
  EXPECT_NE(Out.find("R1  Moved "), std::string::npos) << Out;
  for (const char* Other : {"U1  Moved ", "C1  Moved ", "J1  Moved ", "not in PCB",
                            "added to Assembly", "Part deletion succeeded", "incorrect move"})
    EXPECT_EQ(Out.find(Other), std::string::npos) << Other << "\n" << Out;
  EXPECT_NE(Out.find("Placement check passed"), std::string::npos) << Out;
  EXPECT_EQ(Read(Board), BoardText) << "the PCB is not changed";

  // Only the flex region's assembly changed, and in it only R1, 1000 mil along X.
  const std::string Flex = OnDriveC("C:\\Designs\\Flex1_Assembly.sldasm");
  const auto After = Files();
  ASSERT_EQ(After.size(), Before.size());
  for (const auto& [Path, Bytes] : Before)
    if (Path != Flex && Path != Board)
      EXPECT_EQ(After.at(Path), Bytes) << Path << "\n" << Out;
  const std::string Expected = Write("expected.sldasm", Before.at(Flex));
  ASSERT_EQ(CadEdits::MoveComponent(Expected, "R1-1", 1000), 1);
  EXPECT_TRUE(NearlyEqual(json::parse(After.at(Flex)), json::parse(Read(Expected))))
      << After.at(Flex);
  // The product assembly still holds the three region assemblies.
  int Regions = 0;
  const auto Product = json::parse(After.at(OnDriveC(cRigidFlexAssembly)));
  for (const auto& Feature : Product["features"])
    Regions += Feature.contains("component") ? 1 : 0;
  EXPECT_EQ(Regions, 3);

  // The other way: R1 moved back in its region's assembly comes back to the PCB at its first
  // place, the other components staying where they are.
  ASSERT_EQ(CadEdits::MoveComponent(Flex, "R1-1", -1000), 1);
  const std::string Back = RunOn(Board, cRigidFlexAssembly, "UpdateComponentLocationsFromSW");
  EXPECT_EQ(ExitCode, 0) << Back;
  std::map<std::string, std::pair<double, double>> Places;
  const auto Pcb = json::parse(Read(Board));
  for (const auto& Object : Pcb["objects"])
    if (Object.value("kind", "") == "component")
      Places[Object["designator"]["text"]] = {Object["x"], Object["y"]};
  const std::map<std::string, std::pair<double, double>> AsBuilt = {
      {"U1", {25, 35}}, {"C1", {30, 20}}, {"R1", {50, 25}}, {"J1", {100, 30}}};
  ASSERT_EQ(Places.size(), AsBuilt.size()) << Back;
  for (const auto& [Designator, Place] : AsBuilt)
  {
    // Within the host's unit (1e-7 inch) the saved board rounds to.
    EXPECT_NEAR(Places[Designator].first, Place.first, 1e-5) << Designator << "\n" << Back;
    EXPECT_NEAR(Places[Designator].second, Place.second, 1e-5) << Designator << "\n" << Back;
  }
}

TEST_F(ModelReadBackTest, AComponentNewInARigidFlexPcbIsNotPutBesideTheRegions)
{
  const std::string Board = Example("rigid-flex-board.json");
  const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  // U2: a copy of U1 10 mm beside it.
  auto Pcb = json::parse(Read(Board));
  json Copy;
  for (const auto& Object : Pcb["objects"])
    if (Object.value("kind", "") == "component" && Object["designator"]["text"] == "U1")
      Copy = Object;
  ASSERT_FALSE(Copy.is_null());
  Copy["designator"]["text"] = "U2";
  CadEdits::ShiftBoardObjectX(Copy, 10);
  Pcb["objects"].push_back(Copy);
  Write("rigid-flex-board.json", Pcb.dump(2));
  const auto Documents = Files("/c");

  const std::string Out = RunOn(Board, cRigidFlexAssembly, "SynchSwComponentLocations");
  EXPECT_EQ(ExitCode, 0) << Out;
  EXPECT_NE(Out.find("Error | U2 not added to Assembly : the components of a rigid-flex model "
                     "stand in its board regions' assemblies, made by a build"),
            std::string::npos)
      << Out;
  EXPECT_EQ(Out.find("U2 added to Assembly"), std::string::npos) << Out;
  EXPECT_EQ(Files("/c"), Documents) << Out;
}

TEST_F(ModelReadBackTest, AnUnchangedRigidFlexModelIsReadWithoutChangeOrRefused)
{
  const std::string Board = Example("rigid-flex-board.json");
  const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const auto Before = Files();
  // The placement commands read the components of the region assemblies; the board readers
  // refuse the model, whose board is one part per region.
  const std::string Refused =
      "Not read : RigidFlex.sldasm is a rigid-flex model, its board is one part per board region";
  struct TCase
  {
    const char* Command;
    std::string Row;
    int Exit;
  };
  const TCase Cases[] = {
      {"ShowPlacementDifferences", "No Placement Differences", 0},
      {"UpdateComponentLocationsFromSW", "No placement differences between Assembly and PCB", 0},
      {"SynchSwComponentLocations", "No placement differences between Assembly and PCB", 0},
      {"UpdateHeightsFromSW", "Update Time", 0},
      {"ImportFromSolidWorks", Refused, 1},
      {"ImportBoardOutlineFromSW", Refused, 1},
      {"ImportMountingHolesFromSW", Refused, 1},
      {"ImportKeepoutsFromAssembly", Refused, 1},
      {"ImportHeightRulesFromAssembly", Refused, 1},
      {"ImportTopPads", Refused, 1},
      {"NewPcbFromSolidWorks", Refused, 1}};
  for (const auto& Case : Cases)
  {
    const std::string Out = RunOn(Board, cRigidFlexAssembly, Case.Command);
    EXPECT_EQ(ExitCode, Case.Exit) << Case.Command << "\n" << Out;
    EXPECT_NE(Out.find(Case.Row), std::string::npos) << Case.Command << "\n" << Out;
    // A command that reads the model says nothing is wrong with it (the orientation is read
    // from a region's board); a refusal is its one error row.
    const size_t Errors = Count(Out, "[messages] Error | ");
    EXPECT_EQ(Errors, Case.Exit == 0 ? 0u : 1u) << Case.Command << "\n" << Out;
    for (const char* Wrong :
         {"SubAssembly", " Moved ", "missing from Assembly", "deleted from PCB"})
      EXPECT_EQ(Out.find(Wrong), std::string::npos) << Case.Command << ": " << Wrong << "\n" << Out;
    EXPECT_EQ(Files(), Before) << Case.Command << "\n" << Out;
  }
}

// ---- parts placed through their "Ecad" coordinate system

class EcadPlacedModelTest : public ModelReadBackTest
{
protected:
  void SetUp() override
  {
    ModelReadBackTest::SetUp();
    Write("registry.json", Read(SourceExamples() + "settings/step-models.json"));
    Board = Example("step-model-board.json");
    const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Built;
    // C6's model stands on its own "Ecad" system, 0.5 mm above and turned about X.
    ASSERT_NE(Built.find("Co-ord System added to : "), std::string::npos) << Built;
  }
  static std::string SourceExamples()
  {
    const std::string Here = __FILE__;
    return Here.substr(0, Here.rfind("/tests/tools/")) + "/examples/";
  }

  std::string Board;
};

const char* const cStepModelsAssembly = "C:\\Designs\\StepModels.sldasm";

TEST_F(EcadPlacedModelTest, TheBuiltPlacesReadBackUnchanged)
{
  const auto Before = Files();
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"ShowPlacementDifferences", "No Placement Differences"},
      {"UpdateComponentLocationsFromSW", "No placement differences between Assembly and PCB"},
      {"SynchSwComponentLocations", "No placement differences between Assembly and PCB"}};
  for (const auto& [Command, Row] : Cases)
  {
    const std::string Out = RunOn(Board, cStepModelsAssembly, Command);
    EXPECT_EQ(ExitCode, 0) << Command << "\n" << Out;
    EXPECT_NE(Out.find(Row), std::string::npos) << Command << "\n" << Out;
    EXPECT_EQ(Out.find(" Moved "), std::string::npos) << Command << "\n" << Out;
    EXPECT_EQ(Files(), Before) << Command << "\n" << Out;
  }
}

TEST_F(EcadPlacedModelTest, APartMovedInThePcbKeepsItsEcadPlacement)
{
  MoveInPcb(Board, "C6", 100);
  const std::string Assembly = OnDriveC(cStepModelsAssembly);
  const std::string Expected = Write("expected.sldasm", Read(Assembly));
  // The "Ecad" system turns about X alone: a move along the board's X is one along the model's.
  ASSERT_EQ(CadEdits::MoveComponent(Expected, "C6-1", 100), 1);

  std::string Out = RunOn(Board, cStepModelsAssembly, "SynchSwComponentLocations");
  EXPECT_EQ(ExitCode, 0) << Out;
  EXPECT_NE(Out.find("C6  Moved "), std::string::npos) << Out;
  EXPECT_NE(Out.find("Placement check passed"), std::string::npos) << Out;
  EXPECT_TRUE(NearlyEqual(json::parse(Read(Assembly)), json::parse(Read(Expected))))
      << Read(Assembly);

  // Read back, the moved part is where the PCB has it.
  Out = RunOn(Board, cStepModelsAssembly, "ShowPlacementDifferences");
  EXPECT_NE(Out.find("No Placement Differences"), std::string::npos) << Out;
}

// ---- a model built from another PCB

/// The board outline's arcs: their radius (mil, to 0.001) each.
std::vector<std::string> OutlineArcs(const json& aBoard)
{
  std::vector<std::string> Radii;
  for (const auto& Segment : aBoard["outline"]["segments"])
    if (Segment.value("kind", "") == "arc")
    {
      char Text[32];
      std::snprintf(Text, sizeof Text, "%.3f", Segment["radius"].get<double>());
      Radii.push_back(Text);
    }
  return Radii;
}

TEST_F(ModelReadBackTest, AModelBuiltFromAnotherPcbIsReadOnlyWhenTheUserSaysSo)
{
  const std::string Rectangular = Example("rectangular-board.json");
  const std::string Round = Example("round-board.json");
  for (const auto& Board : {Rectangular, Round})
  {
    const std::string Out = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Out;
  }
  const std::string Bytes = Read(Rectangular);
  const std::string Question = " was built from C:\\Designs\\Round.PcbDoc, not from "
                               "C:\\Designs\\Rectangular.PcbDoc. Continue?";
  const std::string Declined = "Nothing read : the model ";
  // The round board's assembly in front of the rectangular PCB: each reading asks first, and No
  // (also the box's default) reads nothing.
  struct TCase
  {
    const char* Command;
    const char* Script;
  };
  const TCase Cases[] = {{"ImportBoardOutlineFromSW", "No\n"},
                         {"ImportFromSolidWorks", "No\n"},
                         {"ImportMountingHolesFromSW", ""},
                         {"ImportKeepoutsFromAssembly", ""},
                         {"ImportTopPads", ""}};
  for (const auto& Case : Cases)
  {
    const std::string Out =
        RunOn(Rectangular, "C:\\Designs\\Round.sldasm", Case.Command, Case.Script);
    EXPECT_EQ(ExitCode, 0) << Case.Command << "\n" << Out;
    EXPECT_TRUE(InOrder(Out, {Question, Declined})) << Case.Command << "\n" << Out;
    EXPECT_EQ(Out.find("Mounting Holes, do you want to delete them?"), std::string::npos)
        << Case.Command << "\n"
        << Out;
    EXPECT_EQ(Read(Rectangular), Bytes) << Case.Command << "\n" << Out;
  }

  // Yes reads the model in front (here into a copy of the PCB): the round board's four arcs.
  const std::string Copy = Write("copy.json", Bytes);
  const std::string Out =
      RunOn(Copy, "C:\\Designs\\Round.sldasm", "ImportBoardOutlineFromSW", "Yes\n");
  EXPECT_EQ(ExitCode, 0) << Out;
  EXPECT_NE(Out.find(Question), std::string::npos) << Out;
  EXPECT_EQ(OutlineArcs(json::parse(Read(Copy))), std::vector<std::string>(4, "984.252")) << Out;

  // The panel's update of the model from the PCB asks the same: No writes nothing, Yes updates
  // the round board's part from the rectangular PCB, as the user chose.
  const auto Documents = Files("/c");
  const std::string Update =
      "Tick cbUpdateMode\nTick VST1 > PCB > Board Outline\nClick btnUpdate\n";
  const std::string RoundPart = OnDriveC("C:\\Designs\\RoundOutLineTop Layer_CoreSubPart.sldprt");
  for (const char* Answer : {"No", "Yes"})
  {
    const std::string Out =
        Run("--cad 'C:\\Designs\\Round.sldasm' '" + Rectangular + "' --panel DoRovezavNew2014",
            Update + Answer + "\n");
    EXPECT_EQ(ExitCode, 0) << Answer << "\n" << Out;
    EXPECT_NE(Out.find("The model RoundOutLine.sldasm" + Question), std::string::npos)
        << Answer << "\n"
        << Out;
    const bool Yes = std::string(Answer) == "Yes";
    EXPECT_EQ(Out.find("Nothing updated : the model RoundOutLine.sldasm was built from "
                       "C:\\Designs\\Round.PcbDoc") == std::string::npos,
              Yes)
        << Out;
    EXPECT_EQ(Read(RoundPart) != Documents.at(RoundPart), Yes) << Answer << "\n" << Out;
    if (!Yes)
      EXPECT_EQ(Files("/c"), Documents) << Out;
    EXPECT_EQ(Read(Rectangular), Bytes) << Answer << "\n" << Out;
  }
}

} // namespace
