// The model read back into the PCB it came from, through the host program: the example boards
// built, then every import command run on the model; an unchanged model leaves the board as it
// was, a changed one brings back exactly the change, and each command says what it found.
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RoundTripCompare.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace
{

/// The examples folder of the source tree this test was compiled from.
std::string SourceExamples()
{
  const std::string Here = __FILE__;
  return Here.substr(0, Here.rfind("/tests/tools/")) + "/examples/";
}

/// A number rounded to 0.01 as text.
std::string Rounded(double aValue)
{
  char Text[64];
  std::snprintf(Text, sizeof Text, "%.2f", std::round(aValue * 100) / 100 + 0.0);
  return Text;
}

class ImportRoundTripTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    SetOptions({});
  }
  /// The settings file with the named options on (REG_DWORD 1 in the key itself).
  void SetOptions(const std::vector<std::string>& aOn)
  {
    std::vector<std::pair<std::string, int>> Values;
    for (const auto& Name : aOn)
      Values.emplace_back(Name, 1);
    CadEdits::WriteSettings(Folder + "/registry.json", Values);
  }

  /// The host program with aArguments, boxes answered from aScript (else their defaults).
  std::string Run(const std::string& aArguments, const std::string& aScript = "")
  {
    const std::string Answers = aScript.empty()
                                    ? std::string("--auto")
                                    : "--script '" + Write("answers.txt", aScript) + "'";
    // The STEP texts of embedded models go to the test's own application data folder.
    return RunCommandLine(Environment + "VANTORI_DRIVE_C='" + Folder + "/c' APPDATA='" + Folder +
                              "' '" + VEDIDI_HOST_PROGRAM + "' " + Answers + " --registry '" +
                              Folder + "/registry.json' " + aArguments + " 2>&1 < /dev/null",
                          ExitCode);
  }
  /// Variables set for the host program ("NAME=value ..." with a blank after each).
  std::string Environment;
  /// A command on a board with the product assembly aAssembly ("C:\Designs\...") open in front.
  std::string RunOn(const std::string& aBoard, const std::string& aAssembly,
                    const std::string& aCommand, const std::string& aScript = "")
  {
    return Run("--cad '" + aAssembly + "' '" + aBoard + "' " + aCommand, aScript);
  }
  /// A file on drive C: ("C:\Designs\...") in the test's folder.
  std::string OnDriveC(std::string aPath) const
  {
    std::replace(aPath.begin(), aPath.end(), '\\', '/');
    return Folder + "/c" + aPath.substr(2);
  }
  static nlohmann::json Json(const std::string& aFile)
  {
    return nlohmann::json::parse(Read(aFile));
  }
  /// The board outline's segments as sorted texts (kind and numbers to 0.01).
  static std::vector<std::string> Outline(const std::string& aBoard)
  {
    std::vector<std::string> Segments;
    const auto Board = Json(aBoard);
    for (const auto& Segment : Board["outline"]["segments"])
    {
      std::string Text = Segment.value("kind", "line");
      for (const char* Key : {"x", "y", "cx", "cy", "radius", "angle1", "angle2"})
        if (Segment.contains(Key))
          Text += std::string(" ") + Key + "=" + Rounded(Segment[Key].get<double>());
      Segments.push_back(Text);
    }
    std::sort(Segments.begin(), Segments.end());
    return Segments;
  }
  /// The right edge of a board's outline.
  static double RightEdge(const std::string& aBoard)
  {
    double Right = -1e300;
    const auto Board = Json(aBoard);
    for (const auto& Segment : Board["outline"]["segments"])
      Right = std::max(Right, Segment["x"].get<double>());
    return Right;
  }
  int ExitCode = -1;
};

/// The rectangular example's board part file on drive C:.
const char* const cRectangularPart = "C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt";

TEST_F(ImportRoundTripTest, TwoBoardsInOneFolderKeepTheirOwnModels)
{
  const std::string Rectangular = Example("rectangular-board.json");
  const std::string Round = Example("round-board.json");
  for (const auto& Board : {Rectangular, Round})
  {
    const std::string Out = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Out;
  }
  EXPECT_TRUE(FileExists(OnDriveC("C:\\Designs\\RectangularOutLine.sldasm")));
  EXPECT_TRUE(FileExists(OnDriveC("C:\\Designs\\RoundOutLine.sldasm")));
  EXPECT_FALSE(FileExists(OnDriveC("C:\\Designs\\BoardOutline_SubAssembly.sldasm")));

  // Each board reads its own outline back: the rectangle stays a rectangle, the round board round.
  for (const auto& [Board, Assembly] : {std::pair{Rectangular, "C:\\Designs\\Rectangular.sldasm"},
                                        std::pair{Round, "C:\\Designs\\Round.sldasm"}})
  {
    const auto Before = Outline(Board);
    const std::string Out = RunOn(Board, Assembly, "ImportBoardOutlineFromSW");
    EXPECT_EQ(ExitCode, 0) << Out;
    EXPECT_NE(Out.find("Board outline unchanged"), std::string::npos) << Out;
    EXPECT_EQ(Out.find("Board Outline Updated"), std::string::npos) << Out;
    EXPECT_EQ(Outline(Board), Before) << Out;
  }
}

TEST_F(ImportRoundTripTest, AModelSavedUnderTheSharedSubAssemblyNameStillImports)
{
  const std::string Board = Example("rectangular-board.json");
  const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  // The model as it was saved while the boards of a folder shared one sub-assembly name.
  ASSERT_TRUE(RenameFile(OnDriveC("C:\\Designs\\RectangularOutLine.sldasm"),
                         OnDriveC("C:\\Designs\\BoardOutline_SubAssembly.sldasm")));
  const std::string Assembly = OnDriveC("C:\\Designs\\Rectangular.sldasm");
  std::string Text = Read(Assembly);
  const std::string Own = "RectangularOutLine.sldasm", Shared = "BoardOutline_SubAssembly.sldasm";
  for (size_t At = Text.find(Own); At != std::string::npos; At = Text.find(Own, At))
    Text.replace(At, Own.size(), Shared);
  ASSERT_TRUE(WriteFileAtomically(Assembly, Text));
  ASSERT_EQ(CadEdits::MoveOutlineEdge(OnDriveC(cRectangularPart), 4000, 4500), 4);

  const std::string Out =
      RunOn(Board, "C:\\Designs\\Rectangular.sldasm", "ImportBoardOutlineFromSW");
  EXPECT_EQ(ExitCode, 0) << Out;
  EXPECT_NEAR(RightEdge(Board), 5500, 1e-3) << Out;
}

// ---- the board files compared object for object

/// What a round trip must leave as it is, as sorted texts: the outline, each cut-out region
/// (name and points), each mounting hole (name, place, pad size, hole, plating, net) and each
/// component (designator, place, rotation, side, height).
struct TBoardObjects
{
  std::vector<std::string> Outline, CutOuts, Holes, Components;
};

std::string Points(const nlohmann::json& aPoints)
{
  std::string Text;
  for (const auto& P : aPoints)
    Text += " (" + Rounded(P[0].get<double>()) + ", " + Rounded(P[1].get<double>()) + ")";
  return Text;
}

TBoardObjects ObjectsOf(const nlohmann::json& aBoard)
{
  TBoardObjects Result;
  for (const auto& Segment : aBoard["outline"]["segments"])
  {
    std::string Text = Segment.value("kind", "line");
    for (const char* Key : {"x", "y", "cx", "cy", "radius", "angle1", "angle2"})
      if (Segment.contains(Key))
        Text += std::string(" ") + Key + "=" + Rounded(Segment[Key].get<double>());
    Result.Outline.push_back(Text);
  }
  for (const auto& Object : aBoard["objects"])
  {
    const std::string Kind = Object.value("kind", "");
    if (Kind == "region" && Object.value("regionKind", "") == "boardCutout")
      Result.CutOuts.push_back(Object.value("name", "") + ":" + Points(Object["points"]));
    else if (Kind == "pad" && Object.value("name", "").rfind("MH", 0) == 0)
      Result.Holes.push_back(
          Object["name"].get<std::string>() + " at " + Rounded(Object["x"].get<double>()) + ", " +
          Rounded(Object["y"].get<double>()) + " pad " + Rounded(Object["xSize"].get<double>()) +
          " x " + Rounded(Object["ySize"].get<double>()) + " hole " +
          Rounded(Object["holeSize"].get<double>()) +
          (Object.value("plated", true) ? " plated" : " not plated") + " net " +
          Object.value("net", ""));
    else if (Kind == "component")
      Result.Components.push_back(
          Object["designator"]["text"].get<std::string>() + " at " +
          Rounded(Object["x"].get<double>()) + ", " + Rounded(Object["y"].get<double>()) +
          " turned " + Rounded(Object.value("rotation", 0.0)) + " on " + Object.value("layer", "") +
          " height " + Rounded(Object.value("height", 0.0)));
  }
  for (auto* List : {&Result.Outline, &Result.CutOuts, &Result.Holes, &Result.Components})
    std::sort(List->begin(), List->end());
  return Result;
}

/// Expects two boards to hold the same objects; aWhat names the step in the failures.
void ExpectSameObjects(const TBoardObjects& aBuilt, const TBoardObjects& aNow,
                       const std::string& aWhat)
{
  EXPECT_EQ(aNow.Outline, aBuilt.Outline) << aWhat;
  EXPECT_EQ(aNow.CutOuts, aBuilt.CutOuts) << aWhat;
  EXPECT_EQ(aNow.Holes, aBuilt.Holes) << aWhat;
  EXPECT_EQ(aNow.Components, aBuilt.Components) << aWhat;
}

/// A closed polygon of points round a rectangle with rounded corners (the corners stroked every
/// 10 degrees), as a PCB region holds it.
nlohmann::json RoundedRectanglePoints(double aX1, double aY1, double aX2, double aY2, double aR)
{
  nlohmann::json Points = nlohmann::json::array();
  const double Centres[4][2] = {
      {aX2 - aR, aY1 + aR}, {aX2 - aR, aY2 - aR}, {aX1 + aR, aY2 - aR}, {aX1 + aR, aY1 + aR}};
  for (int Corner = 0; Corner < 4; ++Corner)
    for (int Step = 0; Step <= 9; ++Step)
    {
      const double A = (Corner * 90 - 90 + Step * 10) * std::numbers::pi / 180;
      Points.push_back({std::round((Centres[Corner][0] + aR * std::cos(A)) * 1e4) / 1e4,
                        std::round((Centres[Corner][1] + aR * std::sin(A)) * 1e4) / 1e4});
    }
  return Points;
}

nlohmann::json CirclePoints(double aX, double aY, double aR)
{
  nlohmann::json Points = nlohmann::json::array();
  for (int Step = 0; Step < 36; ++Step)
  {
    const double A = Step * 10 * std::numbers::pi / 180;
    Points.push_back({std::round((aX + aR * std::cos(A)) * 1e4) / 1e4,
                      std::round((aY + aR * std::sin(A)) * 1e4) / 1e4});
  }
  return Points;
}

/// The rectangular example whose cut-outs are a 600 x 400 mil rectangle with 100 mil rounded
/// corners and a 300 mil circle, named "Rounded".
std::string RoundedCutOutsBoard(const std::string& aRectangular)
{
  auto Board = nlohmann::json::parse(aRectangular);
  Board["fileName"] = "C:\\Designs\\Rounded.PcbDoc";
  auto& Objects = Board["objects"];
  for (auto& Object : Objects)
    if (Object.value("name", "") == "CutOut_1")
      Object["points"] = RoundedRectanglePoints(1600, 2900, 2200, 3300, 100);
  Objects.push_back({{"kind", "region"},
                     {"layer", "MultiLayer"},
                     {"regionKind", "boardCutout"},
                     {"name", "CutOut_2"},
                     {"points", CirclePoints(4200, 2000, 150)}});
  return Board.dump(2);
}

/// The product assembly of a board file: its PCB's name with the assembly extension, beside it.
std::string AssemblyOf(const std::string& aBoardText)
{
  const std::string Pcb = nlohmann::json::parse(aBoardText)["fileName"];
  return Pcb.substr(0, Pcb.rfind('.')) + ".sldasm";
}

TEST_F(ImportRoundTripTest, AnUnchangedModelLeavesEveryBoardAsItWasBuilt)
{
  SetOptions({"DoCutOuts", "DoPads", "DoKeepouts", "DoHeightRules"});
  const std::vector<std::pair<std::string, std::string>> Boards = {
      {"rectangular", Read(Example("rectangular-board.json"))},
      {"holes to mark", Read(Example("holes-to-mark.json"))},
      {"step model", Read(Example("step-model-board.json"))},
      {"variant", Read(Example("variant-board.json"))},
      {"rounded cut-outs", RoundedCutOutsBoard(Read(Example("rectangular-board.json")))}};
  // The commands and the line each ends with: what it found.
  const std::vector<std::pair<std::string, std::string>> Commands = {
      {"ImportFromSolidWorks", "No placement differences between Assembly and PCB"},
      {"ImportBoardOutlineFromSW", "Board outline unchanged"},
      {"ImportMountingHolesFromSW", "Update Time"},
      {"ImportTopPads", "Pads imported from SolidWorks : 0 | already in the PCB : "},
      {"ImportBottomPads", "Pads imported from SolidWorks : 0 | already in the PCB : "},
      // The examples' keep-out is an open track and they have no room height rule: the model
      // holds neither feature, and the two imports say so.
      {"ImportKeepoutsFromAssembly", "No Keepout feature found in : "},
      {"ImportHeightRulesFromAssembly", "No Height Rule feature found in : "},
      {"UpdateComponentLocationsFromSW", "No placement differences between Assembly and PCB"},
      {"UpdateHeightsFromSW", "Update Time"}};
  for (const auto& [Name, Text] : Boards)
  {
    const std::string Board = Write("built.json", Text);
    const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Name << "\n" << Built;
    const std::string BuiltText = Read(Board);
    const auto Expected = ObjectsOf(nlohmann::json::parse(BuiltText));
    for (const auto& [Command, Found] : Commands)
    {
      const std::string Copy = Write("copy.json", BuiltText);
      const std::string Out = RunOn(Copy, AssemblyOf(BuiltText), Command);
      const std::string What = Name + ", " + Command;
      EXPECT_EQ(ExitCode, 0) << What << "\n" << Out;
      EXPECT_NE(Out.find(Found), std::string::npos) << What << "\n" << Out;
      EXPECT_EQ(Out.find("Mounting Holes, do you want to delete them?"), std::string::npos)
          << What << "\n"
          << Out;
      ExpectSameObjects(Expected, ObjectsOf(Json(Copy)), What + "\n" + Out);
    }
  }
}

TEST_F(ImportRoundTripTest, ASecondBuildAndImportKeepTheCutOutsName)
{
  SetOptions({"DoCutOuts"});
  const std::string Board = Example("rectangular-board.json");
  for (int Round = 1; Round <= 2; ++Round)
  {
    std::string Out = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Out;
    // The cut-out moves 100 mil in the model, so that the import writes it anew.
    ASSERT_EQ(CadEdits::MoveFeatureSketch(OnDriveC(cRectangularPart), "BoardOutline_CutOut_1", 100),
              4)
        << Round;
    Out = RunOn(Board, "C:\\Designs\\Rectangular.sldasm", "ImportFromSolidWorks");
    EXPECT_EQ(ExitCode, 0) << Out;
    const auto CutOuts = ObjectsOf(Json(Board)).CutOuts;
    ASSERT_EQ(CutOuts.size(), 1u) << Out;
    EXPECT_EQ(CutOuts[0].substr(0, CutOuts[0].find(':')), "CutOut_1") << Round << "\n" << Out;
  }
}

/// The built board's objects with the edits of a changed model applied, as the import must
/// leave them: the right edge at 5500 mil, MH2 100 mil to the right (made again, with its own pad,
/// plating and net), the cut-out 100 mil to the right, R1 200 mil to the right.
TBoardObjects ExpectedAfter(nlohmann::json aBoard, bool aOutline, bool aHole, bool aCutOut,
                            bool aComponent)
{
  if (aOutline)
    for (auto& Segment : aBoard["outline"]["segments"])
      if (std::abs(Segment["x"].get<double>() - 5000) < 1e-6)
        Segment["x"] = 5500;
  for (auto& Object : aBoard["objects"])
  {
    const std::string Name = Object.value("name", "");
    if (aHole && Object.value("kind", "") == "pad" && Name == "MH2")
      Object["x"] = 4900;
    if (aCutOut && Name == "CutOut_1")
      for (auto& P : Object["points"])
        P[0] = P[0].get<double>() + 100;
    if (aComponent && Object.value("kind", "") == "component" &&
        Object["designator"]["text"] == "R1")
      Object["x"] = Object["x"].get<double>() + 200;
  }
  return ObjectsOf(aBoard);
}

TEST_F(ImportRoundTripTest, AChangedModelBringsBackExactlyItsChanges)
{
  SetOptions({"DoCutOuts"});
  struct TEdit
  {
    const char* Name;
    bool Outline, Hole, CutOut, Component;
  };
  const TEdit Edits[] = {{"outline widened", true, false, false, false},
                         {"MH2 moved", false, true, false, false},
                         {"cut-out moved", false, false, true, false},
                         {"R1 moved", false, false, false, true},
                         {"all together", true, true, true, true}};
  const std::string Original = Read(Example("rectangular-board.json"));
  for (const auto& Edit : Edits)
  {
    const std::string Board = Write("changed.json", Original);
    std::string Out = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Edit.Name << "\n" << Out;
    const auto Built = Json(Board);
    const std::string Part = OnDriveC(cRectangularPart);
    if (Edit.Outline)
      ASSERT_EQ(CadEdits::MoveOutlineEdge(Part, 4000, 4500), 4);
    if (Edit.Hole)
      ASSERT_EQ(CadEdits::MoveCircle(Part, 3800, 200, 100), 1);
    if (Edit.CutOut)
      ASSERT_EQ(CadEdits::MoveFeatureSketch(Part, "BoardOutline_CutOut_1", 100), 4);
    if (Edit.Component)
      ASSERT_EQ(CadEdits::MoveComponent(OnDriveC("C:\\Designs\\Rectangular.sldasm"), "R1-1", 200),
                1);
    Out = RunOn(Board, "C:\\Designs\\Rectangular.sldasm", "ImportFromSolidWorks");
    EXPECT_EQ(ExitCode, 0) << Edit.Name << "\n" << Out;
    ExpectSameObjects(ExpectedAfter(Built, Edit.Outline, Edit.Hole, Edit.CutOut, Edit.Component),
                      ObjectsOf(Json(Board)), std::string(Edit.Name) + "\n" + Out);
    const bool Box = Out.find("Mounting Holes, do you want to delete them?") != std::string::npos;
    EXPECT_EQ(Box, Edit.Hole) << Edit.Name << "\n" << Out;
    if (Edit.Hole)
      EXPECT_NE(Out.find("There are 1 Mounting Holes, do you want to delete them?"),
                std::string::npos)
          << Out;
  }
}

TEST_F(ImportRoundTripTest, AHoleMovedInTheModelKeepsItsPadPlatingAndNet)
{
  // The rectangular example's plated MH4 on GND (pad 180 mil) and unplated MH2 (pad 250 mil), each
  // moved 100 mil along X in the model: each comes back at its new place with its own pad size,
  // plating and net, and the other holes stay as they were.
  struct TMove
  {
    const char* Hole;
    double X, Y; // the hole's centre in the board part, mil from the board origin
  };
  const TMove Moves[] = {{"MH4", 200, 2800}, {"MH2", 3800, 200}};
  const std::string Original = Read(Example("rectangular-board.json"));
  for (const auto& Move : Moves)
  {
    const std::string Board = Write("moved.json", Original);
    std::string Out = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Out;
    auto Expected = Json(Board);
    for (auto& Object : Expected["objects"])
      if (Object.value("kind", "") == "pad" && Object.value("name", "") == Move.Hole)
        Object["x"] = Object["x"].get<double>() + 100;
    ASSERT_EQ(CadEdits::MoveCircle(OnDriveC(cRectangularPart), Move.X, Move.Y, 100), 1)
        << Move.Hole;
    Out = RunOn(Board, "C:\\Designs\\Rectangular.sldasm", "ImportFromSolidWorks");
    EXPECT_EQ(ExitCode, 0) << Out;
    EXPECT_NE(Out.find("There are 1 Mounting Holes, do you want to delete them?"),
              std::string::npos)
        << Out;
    EXPECT_NE(Out.find("Mounting holes : 3 unchanged"), std::string::npos) << Out;
    EXPECT_EQ(ObjectsOf(Json(Board)).Holes, ObjectsOf(Expected).Holes) << Move.Hole << "\n" << Out;
  }
}

TEST_F(ImportRoundTripTest, BothReadsOfTheImportReportTheStackUpsThickness)
{
  SetOptions({"DoPads"});
  const std::string Board = Example("rectangular-board.json");
  const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string Out = RunOn(Board, "C:\\Designs\\Rectangular.sldasm", "ImportFromSolidWorks");
  EXPECT_EQ(ExitCode, 0) << Out;
  const std::string Line = "Board Thickness : 62.0 mil | Copper : 1.4 mil";
  EXPECT_TRUE(InOrder(Out, {Line, "Update Time", Line, "Update Time"})) << Out;
  EXPECT_EQ(Out.find("Board Thickness : 0.0 mil"), std::string::npos) << Out;
}

/// The size of a box of outline segments (x, y keys), in mil.
std::pair<double, double> OutlineSize(const nlohmann::json& aBoard)
{
  double X1 = 1e300, Y1 = 1e300, X2 = -1e300, Y2 = -1e300;
  for (const auto& Segment : aBoard["outline"]["segments"])
  {
    X1 = std::min(X1, Segment["x"].get<double>());
    X2 = std::max(X2, Segment["x"].get<double>());
    Y1 = std::min(Y1, Segment["y"].get<double>());
    Y2 = std::max(Y2, Segment["y"].get<double>());
  }
  return {X2 - X1, Y2 - Y1};
}

TEST_F(ImportRoundTripTest, AHandTaggedPartImportsInFrontAndPlacedInItsAssembly)
{
  const std::string Tools = Folder + "/tools";
  ASSERT_TRUE(ForceDirectories(Tools));
  for (const char* File : {"hand-made-board.sldprt", "hand-made-assembly.sldasm",
                           "hand-made-connector.sldprt", "hand-made-chip.sldprt"})
    Write("tools/" + std::string(File), Read(SourceExamples() + "cad/" + File));
  const std::string Untagged = Write("untagged.sldprt", Read(Tools + "/hand-made-board.sldprt"));
  const std::string Rectangular = Read(Example("rectangular-board.json"));

  // Tagged by the PCB Tools as the examples show: outline, two hole cuts, one cut-out.
  std::string Out = Run("--cad '" + Tools + "/hand-made-board.sldprt' '" +
                            Write("tag-board.json", Rectangular) + "' InvokePcbTools",
                        "Click Assign PCB Outline\n"
                        "Edit ValueListEditor1 > Board Outline > #1 = Boss-Extrude1\n"
                        "Click OK\n"
                        "Click Assign Hole Features\n"
                        "Edit ValueListEditor1 > Cut-Extrude1 > #1 = Plated Mounting Holes\n"
                        "Edit ValueListEditor1 > Cut-Extrude2 > #1 = Non-Plated Mounting Holes\n"
                        "Click OK\n"
                        "Click Assign Cut Out Features\n"
                        "Tick clbCutOuts > Cut-Extrude3=\n"
                        "Click OK\n");
  ASSERT_EQ(ExitCode, 0) << Out;
  Out = Run("--cad '" + Tools + "/hand-made-assembly.sldasm' '" +
                Write("place-board.json", Rectangular) + "' InvokePcbTools",
            "Click Place Board Part\nPick " + Tools + "/hand-made-board.sldprt\n");
  ASSERT_EQ(ExitCode, 0) << Out;

  for (const char* Front : {"hand-made-board.sldprt", "hand-made-assembly.sldasm"})
  {
    const std::string Board = Write("board.json", Rectangular);
    Out = Run("--cad '" + Tools + "/" + Front + "' '" + Board + "' ImportFromSolidWorks");
    EXPECT_EQ(Out.find("Failed to get Mdoc for Board Outline part"), std::string::npos)
        << Front << "\n"
        << Out;
    const auto Saved = Json(Board);
    const auto [Width, Height] = OutlineSize(Saved);
    EXPECT_NEAR(Width, 100 / 0.0254, 0.01) << Front << "\n" << Out;
    EXPECT_NEAR(Height, 80 / 0.0254, 0.01) << Front << "\n" << Out;
    int Plated = 0, NotPlated = 0;
    std::vector<std::string> CutOuts;
    for (const auto& Object : Saved["objects"])
    {
      if (Object.value("kind", "") == "pad" && Object.value("name", "").rfind("MH", 0) == 0)
      {
        EXPECT_NEAR(Object["holeSize"].get<double>(), 3.2 / 0.0254, 0.01) << Front;
        ++(Object.value("plated", true) ? Plated : NotPlated);
      }
      if (Object.value("regionKind", "") == "boardCutout")
        CutOuts.push_back(Object.value("name", ""));
    }
    EXPECT_EQ(Plated, 1) << Front << "\n" << Out;
    EXPECT_EQ(NotPlated, 1) << Front << "\n" << Out;
    EXPECT_EQ(CutOuts, std::vector<std::string>{"CutOut_0"}) << Front << "\n" << Out;
  }

  Out = Run("--cad '" + Untagged + "' '" + Write("board.json", Rectangular) +
            "' ImportBoardOutlineFromSW");
  EXPECT_NE(Out.find("No Board Outline feature found in : "), std::string::npos) << Out;
}

} // namespace

// ---- every example board read back unchanged

namespace
{

/// Expects two board files to hold the same objects, each compared whole (every key of every
/// object, in board order), then the same bytes; aWhat names the step.
void ExpectSameBoard(const std::string& aBuilt, const std::string& aNow, const std::string& aWhat)
{
  const auto Built = nlohmann::json::parse(aBuilt), Now = nlohmann::json::parse(aNow);
  for (const auto& [Key, Value] : Built.items())
    if (Key != "objects")
      EXPECT_EQ(Now.value(Key, nlohmann::json()), Value) << Key << ": " << aWhat;
  const auto& Before = Built["objects"];
  const auto& After = Now["objects"];
  EXPECT_EQ(After.size(), Before.size()) << aWhat;
  for (size_t i = 0; i < std::min(Before.size(), After.size()); ++i)
    EXPECT_EQ(After[i].dump(), Before[i].dump()) << "object " << i << ": " << aWhat;
  EXPECT_TRUE(aNow == aBuilt) << aWhat;
}

/// A closed polygon round a rectangle with rounded corners stroked every aStep degrees.
nlohmann::json StrokedRoundedRectangle(double aX1, double aY1, double aX2, double aY2, double aR,
                                       int aStep)
{
  nlohmann::json Points = nlohmann::json::array();
  const double Centres[4][2] = {
      {aX2 - aR, aY1 + aR}, {aX2 - aR, aY2 - aR}, {aX1 + aR, aY2 - aR}, {aX1 + aR, aY1 + aR}};
  for (int Corner = 0; Corner < 4; ++Corner)
    for (int Angle = 0; Angle <= 90; Angle += aStep)
    {
      const double A = (Corner * 90 - 90 + Angle) * std::numbers::pi / 180;
      Points.push_back({std::round((Centres[Corner][0] + aR * std::cos(A)) * 1e4) / 1e4,
                        std::round((Centres[Corner][1] + aR * std::sin(A)) * 1e4) / 1e4});
    }
  return Points;
}

/// The test's own board: the rectangular example with rounded corners (four outline arcs), a
/// frame of keep-out tracks on Top, a keep-out fill on Bottom, a room "TallRoom" with the height
/// rule "TallHeight" (max 300, preferred 250 mil), its cut-out a rounded rectangle stroked every
/// 5 degrees, its plated hole MH4 on GND, and R1 without a height (built to the default one).
std::string KeepoutsAndRulesBoard(const std::string& aRectangular)
{
  auto Board = nlohmann::json::parse(aRectangular);
  Board["fileName"] = "C:\\Designs\\KeepoutsAndRules.PcbDoc";
  const auto Line = [](double aX, double aY) {
    return nlohmann::json{{"kind", "line"}, {"x", aX}, {"y", aY}};
  };
  const auto Arc = [](double aX, double aY, double aCx, double aCy, double aFrom, double aTo)
  {
    return nlohmann::json{{"kind", "arc"}, {"x", aX},       {"y", aY},         {"cx", aCx},
                          {"cy", aCy},     {"radius", 200}, {"angle1", aFrom}, {"angle2", aTo}};
  };
  Board["outline"]["segments"] = {Line(1200, 1000), Arc(4800, 1000, 4800, 1200, 270, 360),
                                  Line(5000, 1200), Arc(5000, 3800, 4800, 3800, 0, 90),
                                  Line(4800, 4000), Arc(1200, 4000, 1200, 3800, 90, 180),
                                  Line(1000, 3800), Arc(1000, 1200, 1200, 1200, 180, 270)};
  auto& Objects = Board["objects"];
  for (auto& Object : Objects)
  {
    if (Object.value("name", "") == "CutOut_1")
      Object["points"] = StrokedRoundedRectangle(1650, 3050, 2150, 3450, 80, 5);
    if (Object.value("kind", "") == "component" && Object["designator"]["text"] == "R1")
      Object.erase("height");
  }
  const auto KeepoutTrack = [](double aX1, double aY1, double aX2, double aY2)
  {
    return nlohmann::json{{"kind", "track"}, {"layer", "Top"}, {"keepout", true}, {"x1", aX1},
                          {"y1", aY1},       {"x2", aX2},      {"y2", aY2},       {"width", 10}};
  };
  for (const auto& Track :
       {KeepoutTrack(3500, 1400, 3900, 1400), KeepoutTrack(3900, 1400, 3900, 1700),
        KeepoutTrack(3900, 1700, 3500, 1700), KeepoutTrack(3500, 1700, 3500, 1400)})
    Objects.push_back(Track);
  Objects.push_back({{"kind", "fill"},
                     {"layer", "Bottom"},
                     {"keepout", true},
                     {"x1", 4200},
                     {"y1", 1500},
                     {"x2", 4500},
                     {"y2", 1800}});
  Objects.push_back(nlohmann::json::parse(R"({"kind": "rule", "ruleKind": "room", "layer": "Top",
    "name": "TallRoom", "confine": "in", "segments": [{"kind": "line", "x": 2350, "y": 2350},
    {"kind": "line", "x": 2850, "y": 2350}, {"kind": "line", "x": 2850, "y": 2850},
    {"kind": "line", "x": 2350, "y": 2850}]})"));
  Objects.push_back(nlohmann::json::parse(R"json({"kind": "rule", "ruleKind": "height",
    "name": "TallHeight", "scope1": "OnLayer('Top Layer') and TouchesRoom(TallRoom)",
    "maxHeight": 300, "preferedHeight": 250})json"));
  return Board.dump(2);
}

/// A keep-out track or arc of the test's boards on aLayer.
nlohmann::json KeepoutTrack(const char* aLayer, double aX1, double aY1, double aX2, double aY2)
{
  return {{"kind", "track"}, {"layer", aLayer}, {"keepout", true}, {"x1", aX1},
          {"y1", aY1},       {"x2", aX2},       {"y2", aY2},       {"width", 10}};
}
nlohmann::json KeepoutArc(const char* aLayer, double aCx, double aCy, double aRadius, double aFrom,
                          double aTo)
{
  return {{"kind", "arc"},     {"layer", aLayer},     {"keepout", true}, {"cx", aCx},  {"cy", aCy},
          {"radius", aRadius}, {"startAngle", aFrom}, {"endAngle", aTo}, {"width", 10}};
}

/// Board outline segments: lines from the points aBefore, an arc of radius 200 mil from (aX, aY)
/// round (aCx, aCy) over the angles aFrom to aTo, lines from the points aAfter.
nlohmann::json OutlineWithCorner(const std::vector<std::pair<double, double>>& aBefore, double aX,
                                 double aY, double aCx, double aCy, double aFrom, double aTo,
                                 const std::vector<std::pair<double, double>>& aAfter)
{
  nlohmann::json Segments = nlohmann::json::array();
  for (const auto& [X, Y] : aBefore)
    Segments.push_back({{"kind", "line"}, {"x", X}, {"y", Y}});
  Segments.push_back({{"kind", "arc"},
                      {"x", aX},
                      {"y", aY},
                      {"cx", aCx},
                      {"cy", aCy},
                      {"radius", 200},
                      {"angle1", aFrom},
                      {"angle2", aTo}});
  for (const auto& [X, Y] : aAfter)
    Segments.push_back({{"kind", "line"}, {"x", X}, {"y", Y}});
  return Segments;
}

/// The rectangular example with shapes drawn with arcs: a concave 200 mil arc for the outline's
/// top right corner, the outline drawn counter-clockwise; on Top and on Bottom a keep-out loop of
/// tracks and arcs round a slot and one round a rectangle with a concave corner; a second cut-out,
/// a rounded rectangle stroked every 5 degrees.
std::string ArcShapesBoard(const std::string& aRectangular)
{
  auto Board = nlohmann::json::parse(aRectangular);
  Board["fileName"] = "C:\\Designs\\ArcShapes.PcbDoc";
  Board["outline"]["segments"] = OutlineWithCorner({{1000, 1000}, {5000, 1000}}, 5000, 3800, 5000,
                                                   4000, 180, 270, {{4800, 4000}, {1000, 4000}});
  auto& Objects = Board["objects"];
  for (const auto& [Layer, Dy] : {std::pair{"Top", 0.0}, std::pair{"Bottom", 1200.0}})
  {
    for (const auto& Object : {KeepoutTrack(Layer, 3500, 1400 + Dy, 3800, 1400 + Dy),
                               KeepoutArc(Layer, 3800, 1550 + Dy, 150, 270, 90),
                               KeepoutTrack(Layer, 3800, 1700 + Dy, 3500, 1700 + Dy),
                               KeepoutArc(Layer, 3500, 1550 + Dy, 150, 90, 270),
                               KeepoutTrack(Layer, 4100, 1400 + Dy, 4600, 1400 + Dy),
                               KeepoutTrack(Layer, 4600, 1400 + Dy, 4600, 1700 + Dy),
                               KeepoutArc(Layer, 4600, 1800 + Dy, 100, 180, 270),
                               KeepoutTrack(Layer, 4500, 1800 + Dy, 4100, 1800 + Dy),
                               KeepoutTrack(Layer, 4100, 1800 + Dy, 4100, 1400 + Dy)})
      Objects.push_back(Object);
  }
  Objects.push_back({{"kind", "region"},
                     {"layer", "MultiLayer"},
                     {"regionKind", "boardCutout"},
                     {"name", "CutOut_2"},
                     {"points", StrokedRoundedRectangle(2900, 1300, 3300, 1900, 120, 5)}});
  return Board.dump(2);
}

/// The rectangular example outlined clockwise from its left side, its top right corner rounded
/// (radius 200 mil): the first segment a line, the arc run the other way round.
std::string ClockwiseRoundedCornerBoard(const std::string& aRectangular)
{
  auto Board = nlohmann::json::parse(aRectangular);
  Board["fileName"] = "C:\\Designs\\ClockwiseCorner.PcbDoc";
  Board["outline"]["segments"] = OutlineWithCorner({{1000, 1000}, {1000, 4000}}, 4800, 4000, 4800,
                                                   3800, 0, 90, {{5000, 3800}, {5000, 1000}});
  return Board.dump(2);
}

/// The rectangular example with slot mounting holes: MH5 and MH6 plated 200 x 100 mil oblongs
/// round 160 x 60 mil slots on GND and VCC, MH7 the same turned upright on OUT, MH8 an unplated
/// slot turned 30 degrees within its pad.
std::string SlotsBoard(const std::string& aRectangular)
{
  auto Board = nlohmann::json::parse(aRectangular);
  Board["fileName"] = "C:\\Designs\\Slots.PcbDoc";
  const auto Slot = [](const char* aName, double aX, double aY, double aRotation, const char* aNet)
  {
    nlohmann::json Pad = {
        {"kind", "pad"},  {"layer", "MultiLayer"}, {"name", aName},   {"x", aX},
        {"y", aY},        {"xSize", 200},          {"ySize", 100},    {"shape", "round"},
        {"holeSize", 60}, {"holeType", "slot"},    {"holeWidth", 160}};
    if (aRotation != 0)
      Pad["rotation"] = aRotation;
    if (*aNet)
      Pad["net"] = aNet;
    return Pad;
  };
  auto& Objects = Board["objects"];
  Objects.push_back(Slot("MH5", 2000, 1500, 0, "GND"));
  Objects.push_back(Slot("MH6", 3000, 1500, 0, "VCC"));
  Objects.push_back(Slot("MH7", 4500, 2500, 90, "OUT"));
  auto Unplated = Slot("MH8", 1500, 2500, 0, "");
  Unplated["plated"] = false;
  Unplated["xSize"] = 220;
  Unplated["ySize"] = 220;
  Unplated["holeRotation"] = 30;
  Objects.push_back(Unplated);
  return Board.dump(2);
}

/// One board of the round trip: its file (an example's name, or empty for the test's own board),
/// the settings file the examples give it, its mounting holes and components, whether it has
/// copper pads, and the rows its keep-out and height-rule reads end with.
struct TUnchangedBoard
{
  const char* Name;
  const char* File;
  const char* Settings;
  int Holes, Components;
  bool Pads;
  const char* Keepouts;
  const char* HeightRules;
  /// The one error row of a model whose board part is not read (a rigid-flex model's board is one
  /// part per region): each command that reads it refuses, changes nothing and exits 1.
  const char* BoardPartRefused = nullptr;
  /// The test's own board, made from the rectangular example, when File is empty.
  std::string (*Make)(const std::string&) = KeepoutsAndRulesBoard;
  /// Settings besides every feature: the model built in the Classic orientation.
  bool Classic = false;
};

void PrintTo(const TUnchangedBoard& aBoard, std::ostream* aOut)
{
  *aOut << aBoard.Name;
}

const char* const cNoKeepouts = "No Keepout feature found in : ";
const char* const cNoHeightRules = "No Height Rule feature found in : ";

const TUnchangedBoard cUnchangedBoards[] = {
    {"Rectangular", "rectangular-board.json", "", 4, 3, true, cNoKeepouts, cNoHeightRules},
    {"HolesToMark", "holes-to-mark.json", "", 2, 3, true, cNoKeepouts, cNoHeightRules},
    {"FourLayer", "four-layer-board.json", "", 2, 0, true,
     "Keepouts imported from SolidWorks : 0 | already in the PCB : 1", cNoHeightRules},
    {"Round", "round-board.json", "", 2, 1, true, cNoKeepouts, cNoHeightRules},
    {"OutlineToCheck", "outline-to-check.json", "", 0, 3, true, cNoKeepouts, cNoHeightRules},
    {"RigidFlex", "rigid-flex-board.json", "", 0, 4, true, cNoKeepouts, cNoHeightRules,
     "Error | Not read : RigidFlex.sldasm is a rigid-flex model, its board is one part per board "
     "region"},
    {"Outlining", "outlining-pcb.json", "", 0, 0, false, cNoKeepouts, cNoHeightRules},
    {"StepModel", "step-model-board.json", "step-models.json", 4, 5, true, cNoKeepouts,
     cNoHeightRules},
    {"Variant", "variant-board.json", "variant.json", 4, 3, true, cNoKeepouts, cNoHeightRules},
    // 397 components whose overlapping pads the build joins into one shape per group.
    {"Generated", "generated-board.json", "", 0, 397, true, cNoKeepouts, cNoHeightRules},
    {"KeepoutsAndRules", "", "", 4, 3, true,
     "Keepouts imported from SolidWorks : 0 | already in the PCB : 2",
     "Height Rules imported from SolidWorks : 0 | unchanged : 1"},
    // The same built in the Classic orientation: the bottom keep-out and pads read on their side.
    {"KeepoutsAndRulesClassic", "", "", 4, 3, true,
     "Keepouts imported from SolidWorks : 0 | already in the PCB : 2",
     "Height Rules imported from SolidWorks : 0 | unchanged : 1", nullptr, KeepoutsAndRulesBoard,
     true},
    {"ArcShapes", "", "", 4, 3, true,
     "Keepouts imported from SolidWorks : 0 | already in the PCB : 4", cNoHeightRules, nullptr,
     ArcShapesBoard},
    {"ArcShapesClassic", "", "", 4, 3, true,
     "Keepouts imported from SolidWorks : 0 | already in the PCB : 4", cNoHeightRules, nullptr,
     ArcShapesBoard, true},
    {"ClockwiseRoundedCorner", "", "", 4, 3, true, cNoKeepouts, cNoHeightRules, nullptr,
     ClockwiseRoundedCornerBoard},
    {"Slots", "", "", 8, 3, true, cNoKeepouts, cNoHeightRules, nullptr, SlotsBoard},
};

/// Every option of the model built on, with the values of the board's own settings file.
const std::vector<std::string> cEveryFeature = {
    "DoCutOuts",     "DoPads",     "DoVias",        "DoTracks",      "DoPolygons",   "DoOverlays",
    "DoOverlayText", "DoKeepouts", "DoHeightRules", "DoAllPadHoles", "DoAllViaHoles"};

class UnchangedModelTest : public ImportRoundTripTest,
                           public ::testing::WithParamInterface<TUnchangedBoard>
{
protected:
  /// The settings file: every feature on, the values of examples/settings/aSettings, and the
  /// Classic orientation with aClassic.
  void SetEveryFeature(const std::string& aSettings, bool aClassic = false)
  {
    SetOptions(cEveryFeature);
    auto Registry = Json(Folder + "/registry.json");
    if (!aSettings.empty())
    {
      const auto Own = Json(SourceExamples() + "settings/" + aSettings);
      for (const auto& Value : Own["keys"][0]["values"])
        Registry["keys"][0]["values"].push_back(Value);
    }
    if (aClassic)
      Registry["keys"][0]["values"].push_back(
          {{"name", "OrientationIsFront"}, {"type", "REG_DWORD"}, {"data", 0}});
    Write("registry.json", Registry.dump(2));
  }
};

TEST_P(UnchangedModelTest, EveryReadLeavesBoardAndModelAsBuilt)
{
  const TUnchangedBoard& Row = GetParam();
  SetEveryFeature(Row.Settings, Row.Classic);
  const std::string Text = *Row.File ? Read(SourceExamples() + Row.File)
                                     : Row.Make(Read(Example("rectangular-board.json")));
  const std::string Board = Write("board.json", Text);
  const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string BuiltBoard = Read(Board);
  const auto BuiltModel = CadDocuments(Folder + "/c");
  ASSERT_FALSE(BuiltModel.empty()) << Built;

  const std::string Holes = "Mounting holes : " + std::to_string(Row.Holes) + " unchanged";
  const std::string Heights = "Heights : " + std::to_string(Row.Components) + " unchanged";
  const std::string NoDifferences = "No placement differences between Assembly and PCB";
  const std::string Pads = "Pads imported from SolidWorks : 0 | already in the PCB : ";
  // Each command on the unchanged model, whether it reads the board part, and the rows that tell
  // what it found.
  struct TCommand
  {
    std::string Name;
    bool BoardPart;
    std::vector<std::string> Rows;
  };
  const std::vector<TCommand> Commands = {
      {"ImportFromSolidWorks", true, {"Board outline unchanged", Holes, NoDifferences}},
      {"ImportBoardOutlineFromSW", true, {"Board outline unchanged"}},
      {"ImportMountingHolesFromSW", true, {Holes}},
      {"ImportTopPads", true, {Row.Pads ? Pads : "No Top Pads feature found in : "}},
      {"ImportBottomPads", true, {Row.Pads ? Pads : "No Bottom Pads feature found in : "}},
      {"ImportKeepoutsFromAssembly", true, {Row.Keepouts}},
      {"ImportHeightRulesFromAssembly", true, {Row.HeightRules}},
      {"ShowPlacementDifferences", false, {"Report | No Placement Differences"}},
      {"UpdateComponentLocationsFromSW", false, {NoDifferences}},
      {"UpdateHeightsFromSW", false, {Heights}},
      {"SynchSwComponentLocations", false, {NoDifferences, "Placement check passed"}}};
  // The update and the synchronisation run again with every part the CAD program may let go let
  // go as soon as another is read: each part read again answers as before.
  std::vector<std::pair<TCommand, std::string>> Runs;
  for (const auto& Command : Commands)
    Runs.emplace_back(Command, "");
  for (const auto& Command : Commands)
    if (Command.Name == "UpdateComponentLocationsFromSW" ||
        Command.Name == "SynchSwComponentLocations")
      Runs.emplace_back(Command, "VANTORI_CAD_LIGHT_PARTS=0 ");
  for (const auto& [Command, Light] : Runs)
  {
    Environment = Light;
    const std::string Out = RunOn(Board, AssemblyOf(BuiltBoard), Command.Name);
    const std::string What = std::string(Row.Name) + ", " + Light + Command.Name + "\n" + Out;
    const bool Refused = Command.BoardPart && Row.BoardPartRefused;
    EXPECT_EQ(ExitCode, Refused ? 1 : 0) << What;
    EXPECT_TRUE(Refused ? InOrder(Out, {Row.BoardPartRefused}) : InOrder(Out, Command.Rows))
        << What;
    EXPECT_EQ(Out.find("[board] saved"), std::string::npos) << What;
    EXPECT_EQ(Out.find("Mounting Holes, do you want to delete them?"), std::string::npos) << What;
    ExpectSameBoard(BuiltBoard, Read(Board), What);
    const auto Model = CadDocuments(Folder + "/c");
    EXPECT_EQ(Model.size(), BuiltModel.size()) << What;
    for (const auto& [Path, Bytes] : BuiltModel)
    {
      const auto At = Model.find(Path);
      EXPECT_TRUE(At != Model.end() && At->second == Bytes) << Path << " changed: " << What;
    }
    // A failure of one command is not carried into the next.
    Write("board.json", BuiltBoard);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryExampleBoard, UnchangedModelTest,
                         ::testing::ValuesIn(cUnchangedBoards),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

/// A value with every number as a floating-point one: 30 and 30.0 read the same.
nlohmann::json NumbersAsFloats(const nlohmann::json& aValue)
{
  if (aValue.is_number())
    return aValue.get<double>();
  nlohmann::json Result = aValue;
  if (aValue.is_structured())
    for (auto It = Result.begin(); It != Result.end(); ++It)
      *It = NumbersAsFloats(*It);
  return Result;
}

/// An object as the host saves it: a polygon's default solid hatch left out, its pieces marked
/// as the polygon's; what a saved board differs in from one written by hand.
nlohmann::json AsSaved(nlohmann::json aObject)
{
  if (aObject.value("kind", "") != "polygon")
    return aObject;
  if (aObject.value("hatchStyle", "") == "solid")
    aObject.erase("hatchStyle");
  for (auto& Piece : aObject["pieces"])
    Piece["inPolygon"] = true;
  return aObject;
}

/// Every object of a board file as its text, sorted: the same objects whatever their order.
std::vector<std::string> SortedObjects(const nlohmann::json& aBoard)
{
  std::vector<std::string> Texts;
  for (const auto& Object : aBoard["objects"])
    Texts.push_back(NumbersAsFloats(AsSaved(Object)).dump());
  std::sort(Texts.begin(), Texts.end());
  return Texts;
}

/// Sets the depth of the extrusion named aFeature of a part file to aMil; the number set.
int SetExtrusionDepth(const std::string& aPart, const std::string& aFeature, double aMil)
{
  auto Doc = CadEdits::ReadDocument(aPart);
  int Set = 0;
  for (auto& Feature : Doc["features"])
    if (Feature.value("name", "") == aFeature && Feature.contains("solid"))
    {
      Feature["solid"]["depth1"] = aMil * CadEdits::cMetresPerMil;
      ++Set;
    }
  CadEdits::WriteDocument(aPart, Doc);
  return Set;
}

/// Deletes the feature named aFeature from a part file, and from the folder that holds it, as a
/// user deletes it; the number deleted.
int DeleteFeature(const std::string& aPart, const std::string& aFeature)
{
  auto Doc = CadEdits::ReadDocument(aPart);
  auto& Features = Doc["features"];
  const auto Before = Features.size();
  Features.erase(std::remove_if(Features.begin(), Features.end(),
                                [&](const auto& aOne)
                                { return aOne.value("name", "") == aFeature; }),
                 Features.end());
  for (auto& Feature : Features)
    if (Feature.contains("members"))
    {
      auto& Members = Feature["members"];
      Members.erase(std::remove(Members.begin(), Members.end(), aFeature), Members.end());
    }
  CadEdits::WriteDocument(aPart, Doc);
  return static_cast<int>(Before - Features.size());
}

/// Moves by aDx mil along X the sketch entities of a part file that lie wholly within the box
/// (mil from the board origin), as a user drags a slot; the number moved.
int MoveEntitiesWithin(const std::string& aPart, double aX1, double aY1, double aX2, double aY2,
                       double aDx)
{
  auto Doc = CadEdits::ReadDocument(aPart);
  const double M = CadEdits::cMetresPerMil;
  const auto Inside = [&](const nlohmann::json& aPoint)
  {
    const double X = aPoint[0].get<double>() / M, Y = aPoint[1].get<double>() / M;
    return X >= aX1 && X <= aX2 && Y >= aY1 && Y <= aY2;
  };
  int Moved = 0;
  for (auto& Feature : Doc["features"])
  {
    if (!Feature.contains("subFeatures"))
      continue;
    for (auto& Sub : Feature["subFeatures"])
    {
      if (!Sub.contains("sketch"))
        continue;
      for (auto& Entity : Sub["sketch"]["entities"])
      {
        bool All = true;
        for (const char* Point : {"start", "end", "centre"})
          if (Entity.contains(Point) && !Inside(Entity[Point]))
            All = false;
        if (!All)
          continue;
        for (const char* Point : {"start", "end", "centre"})
          if (Entity.contains(Point))
            Entity[Point][0] = Entity[Point][0].get<double>() + aDx * M;
        ++Moved;
      }
    }
  }
  CadEdits::WriteDocument(aPart, Doc);
  return Moved;
}

/// Turns the sketch of the feature named aFeature of a part file onto a plane across the board
/// (its axes along the model's Y and Z); the number turned.
int TurnSketchAcross(const std::string& aPart, const std::string& aFeature)
{
  auto Doc = CadEdits::ReadDocument(aPart);
  int Turned = 0;
  for (auto& Feature : Doc["features"])
    if (Feature.value("name", "") == aFeature)
      for (auto& Sub : Feature["subFeatures"])
        if (Sub.contains("sketch"))
        {
          Sub["sketch"]["frame"]["u"] = {0.0, 1.0, 0.0};
          Sub["sketch"]["frame"]["v"] = {0.0, 0.0, 1.0};
          ++Turned;
        }
  CadEdits::WriteDocument(aPart, Doc);
  return Turned;
}

TEST_F(ImportRoundTripTest, ChangesMadeInTheModelAreBroughtBackAndSaid)
{
  SetOptions({"DoCutOuts", "DoKeepouts"});
  // The board, the edit a mechanical engineer makes to its board part, the command and the
  // answers given, what the board then holds (from the built board) and the rows that say so.
  struct TCase
  {
    const char* Name;
    std::string (*Make)(const std::string&);
    /// The edit of the board part file, or of the board; the number of entities it changed.
    std::function<int(const std::string& aPart, nlohmann::json& aBoard)> Edit;
    int Edited;
    const char* Command;
    const char* Script;
    std::function<void(nlohmann::json& aBoard)> Expected;
    std::vector<std::string> Rows;
  };
  const auto Same = [](nlohmann::json&) {};
  const auto Rectangular = [](const std::string& aText) { return aText; };
  const auto Pad = [](nlohmann::json& aBoard, const std::string& aName) -> nlohmann::json&
  {
    for (auto& Object : aBoard["objects"])
      if (Object.value("kind", "") == "pad" && Object.value("name", "") == aName)
        return Object;
    ADD_FAILURE() << aName;
    return aBoard;
  };
  const TCase Cases[] = {
      {"board made 70 mil thick",
       Rectangular,
       [](const std::string& aPart, nlohmann::json&)
       { return SetExtrusionDepth(aPart, "BoardOutline", 70); },
       1,
       "ImportFromSolidWorks",
       "",
       Same,
       {"Board thickness changed in the model : 70.0 mil | the PCB keeps 62.0 mil"}},
      // A keep-out sketch the reader cannot lay on the board: that side is not read, its keep-out
      // stays, and one row says why.
      {"bottom keep-out sketch across the board",
       KeepoutsAndRulesBoard,
       [](const std::string& aPart, nlohmann::json&)
       { return TurnSketchAcross(aPart, "BottomKeepouts"); },
       1,
       "ImportKeepoutsFromAssembly",
       "",
       Same,
       {"Keepouts imported from SolidWorks : 0 | already in the PCB : 1",
        "Error | Not read : the sketch of BottomKeepoutsSketch does not lie along the board"}},
      {"one of two cut-outs deleted",
       RoundedCutOutsBoard,
       [](const std::string& aPart, nlohmann::json&)
       { return DeleteFeature(aPart, "BoardOutline_CutOut_2"); },
       1,
       "ImportFromSolidWorks",
       "",
       [](nlohmann::json& aBoard)
       {
         auto& Objects = aBoard["objects"];
         Objects.erase(std::remove_if(Objects.begin(), Objects.end(),
                                      [](const auto& aObject)
                                      { return aObject.value("name", "") == "CutOut_2"; }),
                       Objects.end());
       },
       {"Cut-out deleted in the model : CutOut_2"}},
      // The upright slot MH7 (at 3500, 1500 from the origin) dragged 100 mil to the right.
      {"an upright slot moved",
       SlotsBoard,
       [](const std::string& aPart, nlohmann::json&)
       { return MoveEntitiesWithin(aPart, 3400, 1350, 3600, 1650, 100); },
       4,
       "ImportMountingHolesFromSW",
       "Yes\n",
       [&](nlohmann::json& aBoard) { Pad(aBoard, "MH7")["x"] = 4600.0; },
       {"There are 1 Mounting Holes, do you want to delete them?", "Mounting holes : 7 unchanged"}},
      // The slots' pads deleted in the PCB: the model's slots come back with the names, pads and
      // turns the build recorded (their nets went with the pads).
      {"slot pads deleted in the PCB",
       SlotsBoard,
       [](const std::string&, nlohmann::json& aBoard)
       {
         auto& Objects = aBoard["objects"];
         const auto Before = Objects.size();
         Objects.erase(std::remove_if(Objects.begin(), Objects.end(),
                                      [](const auto& aObject)
                                      { return aObject.value("holeType", "") == "slot"; }),
                       Objects.end());
         return static_cast<int>(Before - Objects.size());
       },
       4,
       "ImportMountingHolesFromSW",
       "",
       [&](nlohmann::json& aBoard)
       {
         for (const char* Name : {"MH5", "MH6", "MH7"})
           Pad(aBoard, Name).erase("net");
       },
       {"Updating Plated Mounting Holes", "Updating Non-Plated Mounting Holes",
        "Mounting holes : 4 unchanged"}},
  };
  for (const auto& Case : Cases)
  {
    const std::string Text = Case.Make(Read(Example("rectangular-board.json")));
    const std::string Board = Write("changed.json", Text);
    std::string Out = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Case.Name << "\n" << Out;
    auto Expected = Json(Board);
    const std::string Pcb = Expected["fileName"];
    const std::string Name = Pcb.substr(Pcb.rfind('\\') + 1, Pcb.rfind('.') - Pcb.rfind('\\') - 1);
    const std::string Part =
        OnDriveC("C:\\Designs\\" + Name + "OutLineTop Layer_CoreSubPart.sldprt");
    auto Edited = Expected;
    ASSERT_EQ(Case.Edit(Part, Edited), Case.Edited) << Case.Name;
    if (Edited != Expected)
      Write("changed.json", Edited.dump(2));
    Case.Expected(Expected);
    Out = RunOn(Board, AssemblyOf(Text), Case.Command, Case.Script);
    EXPECT_EQ(ExitCode, 0) << Case.Name << "\n" << Out;
    EXPECT_TRUE(InOrder(Out, Case.Rows)) << Case.Name << "\n" << Out;
    auto Now = Json(Board);
    EXPECT_EQ(SortedObjects(Now), SortedObjects(Expected)) << Case.Name << "\n" << Out;
    // The host saves where its cursor stood.
    Now.erase("objects");
    Now.erase("cursor");
    Expected.erase("objects");
    EXPECT_EQ(Now, Expected) << Case.Name;
  }
}

} // namespace

namespace
{

TEST_F(ImportRoundTripTest, KeepoutTracksAndFillsAreBuiltAsKeepoutsNeverAsCopper)
{
  // The four-layer example's keep-out square on Top, and a keep-out fill added on Bottom: with the
  // copper of both sides on, neither becomes copper, and both become keep-outs.
  SetOptions({"DoTracks", "DoKeepouts"});
  auto Board = nlohmann::json::parse(Read(Example("four-layer-board.json")));
  Board["objects"].push_back({{"kind", "fill"},
                              {"layer", "Bottom"},
                              {"keepout", true},
                              {"x1", 2200},
                              {"y1", 1300},
                              {"x2", 2500},
                              {"y2", 1500}});
  const std::string File = Write("keepouts.json", Board.dump(2));
  const std::string Out = Run("'" + File + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Out;
  EXPECT_EQ(Out.find("Added Boss for BoardOutlineTopTracks"), std::string::npos) << Out;
  EXPECT_EQ(Out.find("Added Boss for BoardOutlineBottomTracks"), std::string::npos) << Out;
  std::string Features;
  for (const auto& [Path, Bytes] : CadDocuments(Folder + "/c"))
    for (const auto& Feature : nlohmann::json::parse(Bytes).value("features", nlohmann::json()))
      Features += Feature.value("name", "") + "\n";
  EXPECT_EQ(Features.find("Tracks\n"), std::string::npos) << Features;
  EXPECT_NE(Features.find("TopKeepouts"), std::string::npos) << Features;
  EXPECT_NE(Features.find("BottomKeepouts"), std::string::npos) << Features;
}

} // namespace
