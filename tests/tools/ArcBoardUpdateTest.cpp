// A board whose sketches hold arcs of every kind (rounded outline, an obround and a rounded
// cut-out, a slot mounting hole, a slot pin hole, keep-outs on both sides, copper arcs, silkscreen
// arcs, a room with an arc edge under a height rule), through the host program:
// - every box of the update dialog and of the panel's PCB tab, one at a time, leaves the model of
//   an unchanged PCB byte-equal, built top and bottom or one part per stack-up record;
// - a table of updates (board settings, PCB edit, command, expected documents and rows): arcs keep
//   the direction the build gives them (the board part's volume from the kernel tells), a two-layer
//   board built one part per record gets its bottom keep-outs, and keep-outs and height rules the
//   PCB no longer has leave the model with one row each.
#include "platform/win/Files.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/tools/StepVolumes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using nlohmann::json;

/// The part a two-layer board's build makes, top and bottom or one part per record alike.
const std::string cPart = "RectangularOutLineTop Layer_CoreSubPart.sldprt";
const std::string cPartPath = "C:\\Designs\\" + cPart;

/// Points along an arc about (aX, aY), from aFrom to aTo degrees in steps of aStep, ends included.
void AddArcPoints(json& aPoints, double aX, double aY, double aR, double aFrom, double aTo,
                  double aStep)
{
  const int Steps = static_cast<int>(std::lround(std::abs(aTo - aFrom) / aStep));
  for (int i = 0; i <= Steps; ++i)
  {
    const double A = (aFrom + (aTo - aFrom) * i / Steps) * std::numbers::pi / 180;
    aPoints.push_back({std::round((aX + aR * std::cos(A)) * 1000) / 1000,
                       std::round((aY + aR * std::sin(A)) * 1000) / 1000});
  }
}

json CutOut(const char* aName, const json& aPoints)
{
  return {{"kind", "region"},
          {"layer", "MultiLayer"},
          {"regionKind", "boardCutout"},
          {"name", aName},
          {"points", aPoints}};
}

/// An obround cut-out: half-discs of radius 100 about (x1, 1600) and (x2, 1600).
json Obround(double aX1, double aX2)
{
  json Points = json::array();
  AddArcPoints(Points, aX2, 1600, 100, -90, 90, 10);
  AddArcPoints(Points, aX1, 1600, 100, 90, 270, 10);
  return CutOut("CutOut_2", Points);
}

/// A rectangle (3500, 2000)-(4100, 2300) with corners rounded by 60.
json RoundedCutOut()
{
  json Points = json::array();
  AddArcPoints(Points, 4040, 2060, 60, -90, 0, 15);
  AddArcPoints(Points, 4040, 2240, 60, 0, 90, 15);
  AddArcPoints(Points, 3560, 2240, 60, 90, 180, 15);
  AddArcPoints(Points, 3560, 2060, 60, 180, 270, 15);
  return CutOut("CutOut_3", Points);
}

json Keepout(const char* aLayer, json aObject)
{
  aObject["layer"] = aLayer;
  aObject["keepout"] = true;
  aObject["width"] = 10;
  return aObject;
}

/// A closed "D" of keep-out track and arc on a side, its flat edge at y from x to x + 400.
void AddKeepoutD(json& aBoard, const char* aLayer, double aX, double aY)
{
  aBoard["objects"].push_back(
      Keepout(aLayer, {{"kind", "track"}, {"x1", aX}, {"y1", aY}, {"x2", aX + 400}, {"y2", aY}}));
  aBoard["objects"].push_back(Keepout(aLayer, {{"kind", "arc"},
                                               {"cx", aX + 200},
                                               {"cy", aY},
                                               {"radius", 200},
                                               {"startAngle", 0},
                                               {"endAngle", 180}}));
}

/// The rectangular example with arcs in every sketch kind the build makes.
json ArcBoard(const std::string& aExample)
{
  json Board = json::parse(aExample);
  // Corners rounded by 200: each arc runs from its vertex to the next.
  Board["outline"]["segments"] = json::array({{{"kind", "line"}, {"x", 1200}, {"y", 1000}},
                                              {{"kind", "arc"},
                                               {"x", 4800},
                                               {"y", 1000},
                                               {"cx", 4800},
                                               {"cy", 1200},
                                               {"radius", 200},
                                               {"angle1", 270},
                                               {"angle2", 360}},
                                              {{"kind", "line"}, {"x", 5000}, {"y", 1200}},
                                              {{"kind", "arc"},
                                               {"x", 5000},
                                               {"y", 3800},
                                               {"cx", 4800},
                                               {"cy", 3800},
                                               {"radius", 200},
                                               {"angle1", 0},
                                               {"angle2", 90}},
                                              {{"kind", "line"}, {"x", 4800}, {"y", 4000}},
                                              {{"kind", "arc"},
                                               {"x", 1200},
                                               {"y", 4000},
                                               {"cx", 1200},
                                               {"cy", 3800},
                                               {"radius", 200},
                                               {"angle1", 90},
                                               {"angle2", 180}},
                                              {{"kind", "line"}, {"x", 1000}, {"y", 3800}},
                                              {{"kind", "arc"},
                                               {"x", 1000},
                                               {"y", 1200},
                                               {"cx", 1200},
                                               {"cy", 1200},
                                               {"radius", 200},
                                               {"angle1", 180},
                                               {"angle2", 270}}});
  auto& Objects = Board["objects"];
  Objects.push_back(Obround(3600, 4200));
  Objects.push_back(RoundedCutOut());
  // A slot mounting hole, and C1's second pin a slot.
  Objects.push_back({{"kind", "pad"},
                     {"layer", "MultiLayer"},
                     {"name", "MH5"},
                     {"x", 3000},
                     {"y", 1200},
                     {"xSize", 260},
                     {"ySize", 120},
                     {"shape", "round"},
                     {"holeSize", 60},
                     {"holeType", "slot"},
                     {"holeWidth", 200},
                     {"plated", false}});
  for (auto& Object : Objects)
    if (Object.value("kind", "") == "component")
      for (auto& Pin : Object["children"])
        if (Pin.value("kind", "") == "pad" && Pin.value("x", 0.0) == 4100)
        {
          Pin["ySize"] = 100;
          Pin["holeType"] = "slot";
          Pin["holeWidth"] = 70;
          Pin["holeRotation"] = 90;
        }
  AddKeepoutD(Board, "Top", 1800, 1150);
  AddKeepoutD(Board, "Bottom", 3000, 3450);
  Objects.push_back({{"kind", "arc"},
                     {"layer", "Top"},
                     {"cx", 1500},
                     {"cy", 2800},
                     {"radius", 150},
                     {"width", 12},
                     {"startAngle", 0},
                     {"endAngle", 180},
                     {"net", "GND"}});
  Objects.push_back({{"kind", "arc"},
                     {"layer", "TopOverlay"},
                     {"cx", 4400},
                     {"cy", 2700},
                     {"radius", 80},
                     {"width", 6},
                     {"startAngle", 45},
                     {"endAngle", 270}});
  // A room whose upper edge is a half circle, and its height rule.
  Objects.push_back({{"kind", "rule"},
                     {"ruleKind", "room"},
                     {"layer", "Top"},
                     {"name", "TallRoom"},
                     {"confine", "in"},
                     {"segments", json::array({{{"kind", "line"}, {"x", 4300}, {"y", 3200}},
                                               {{"kind", "line"}, {"x", 4700}, {"y", 3200}},
                                               {{"kind", "arc"},
                                                {"x", 4700},
                                                {"y", 3400},
                                                {"cx", 4500},
                                                {"cy", 3400},
                                                {"radius", 200},
                                                {"angle1", 0},
                                                {"angle2", 180}},
                                               {{"kind", "line"}, {"x", 4300}, {"y", 3400}}})}});
  Objects.push_back({{"kind", "rule"},
                     {"ruleKind", "height"},
                     {"name", "H1"},
                     {"scope1", "WithinRoom(TallRoom)"},
                     {"maxHeight", 100}});
  return Board;
}

/// Every object of the board for which aWhich holds taken out.
void EraseObjects(json& aBoard, const std::function<bool(const json&)>& aWhich)
{
  auto& Objects = aBoard["objects"];
  for (size_t i = 0; i < Objects.size();)
    if (aWhich(Objects[i]))
      Objects.erase(i);
    else
      ++i;
}

bool IsKeepoutOn(const json& aObject, const char* aLayer)
{
  return aObject.value("keepout", false) && aObject.value("layer", "") == aLayer;
}

/// A part's features by name, each as its JSON (sketch and tag included).
std::map<std::string, std::string> FeaturesOf(const std::string& aDocument)
{
  std::map<std::string, std::string> Features;
  for (const auto& Feature : CadEdits::ParseDocument(aDocument).value("features", json()))
    Features[Feature.value("name", "")] = Feature.dump();
  return Features;
}

/// How many objects of a document's JSON, at any depth, are named aName.
int NamedIn(const json& aJson, const std::string& aName)
{
  int Count = 0;
  if (aJson.is_object())
  {
    if (aJson.contains("name") && aJson["name"] == aName)
      ++Count;
    for (const auto& [Key, Value] : aJson.items())
      Count += NamedIn(Value, aName);
  }
  else if (aJson.is_array())
    for (const auto& Value : aJson)
      Count += NamedIn(Value, aName);
  return Count;
}

/// The sketch of a feature's JSON (its profile sub-feature's), or the feature itself when it is a
/// sketch; empty when it has none.
std::string SketchOf(const std::string& aFeature)
{
  if (aFeature.empty())
    return "";
  const json Feature = json::parse(aFeature);
  if (Feature.contains("sketch"))
    return Feature["sketch"].dump();
  for (const auto& Sub : Feature.value("subFeatures", json::array()))
    if (Sub.contains("sketch"))
      return Sub["sketch"].dump();
  return "";
}

/// The lines of a run that tell what it did (rows, commands, saves), for a failure's message.
std::string Told(const std::string& aOutput)
{
  std::string Lines;
  for (size_t At = 0; At < aOutput.size();)
  {
    const size_t End = std::min(aOutput.find('\n', At), aOutput.size());
    const std::string Line = aOutput.substr(At, End - At);
    for (const char* Start : {"[messages]", "[command]", "[cad] saved", "[cad] exported", "[panel]",
                              "vantori:", "vedidi-host:"})
      if (Line.starts_with(Start))
      {
        Lines += Line + "\n";
        break;
      }
    At = End + 1;
  }
  return Lines;
}

double SumOf(const std::vector<double>& aVolumes)
{
  double Sum = 0;
  for (const double V : aVolumes)
    Sum += V;
  return Sum;
}

class TArcBoardTest : public TExampleCopiesTest
{
protected:
  /// Every feature option on; the board built one part per stack-up record or top and bottom.
  void WriteSettings(bool aMultiLayer, const std::string& aFolder = "")
  {
    FMultiLayer = aMultiLayer;
    json Values = json::array();
    for (const char* Name :
         {"DoPads", "DoVias", "DoTracks", "DoPolygons", "DoPlanes", "DoOverlays", "DoOverlayText",
          "DoAllPadHoles", "DoAllViaHoles", "DoCutOuts", "DoKeepouts", "DoHeightRules"})
      Values.push_back({{"name", Name}, {"type", "REG_DWORD"}, {"data", 1}});
    Values.push_back(
        {{"name", "MultiLayerMode"}, {"type", "REG_DWORD"}, {"data", aMultiLayer ? 1 : 0}});
    const std::string Key = "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks";
    std::ofstream((aFolder.empty() ? Folder : aFolder) + "/registry.json") << json{
        {"format", "vantori-registry"},
        {"version", 1},
        {"keys", json::array({{{"key", Key}, {"values", Values}}})}}.dump(2);
  }

  /// The arc board written as the test's board file.
  std::string WriteBoard(const json& aBoard)
  {
    return Write("rectangular-board.json", aBoard.dump(2));
  }

  json BuiltBoard() { return ArcBoard(Read(Example("rectangular-board.json"))); }

  std::string Run(const std::string& aAnswering, const std::string& aArguments,
                  const std::string& aFolder = "")
  {
    return RunHostInFolder(aFolder.empty() ? Folder : aFolder, aAnswering, aArguments, ExitCode);
  }

  /// The build of the board file, the board part exported to aStep.
  std::string Build(const std::string& aBoard, const std::string& aStep,
                    const std::string& aFolder = "")
  {
    return Run("--auto --export-cad '" + cPartPath + "=" + aStep + "'",
               "'" + aBoard + "' CreateSolidWorksAssembly", aFolder);
  }

  /// One box of the panel's PCB tab (a path below "VST1 > PCB") or of the update dialog ticked
  /// alone and run; the board part exported to aStep afterwards (when given).
  std::string Update(const std::string& aBoard, bool aPanel, const std::string& aBox,
                     const std::string& aStep = "")
  {
    const std::string Script =
        aPanel ? "Tick cbUpdateMode\nTick VST1 > PCB > " + aBox + "\nClick btnUpdate\n"
               : "Tick " + aBox + "\nClick OK\n";
    std::string Answering = "--script '" + Write("update.txt", Script) + "'";
    if (!aStep.empty())
      Answering += " --export-cad '" + cPartPath + "=" + aStep + "'";
    return Run(Answering,
               "'" + aBoard + "' " + (aPanel ? "--panel DoRovezavNew2014" : "UpdateOutlinePart"));
  }

  /// The board part's features as a build of aBoard in a folder of its own makes them.
  std::map<std::string, std::string> FreshBuildOf(const json& aBoard, double& aVolume)
  {
    const std::string Fresh = Folder + "/fresh";
    std::filesystem::remove_all(Fresh);
    std::filesystem::create_directories(Fresh);
    // The settings the first build started from (a run may store settings of its own).
    WriteSettings(FMultiLayer, Fresh);
    const std::string File = Fresh + "/rectangular-board.json";
    std::ofstream(File) << aBoard.dump(2);
    const std::string Built = Build(File, Fresh + "/fresh.step", Fresh);
    EXPECT_EQ(ExitCode, 0) << Told(Built);
    aVolume = SumOf(StepSolidVolumes(Fresh + "/fresh.step"));
    return FeaturesOf(Read(Fresh + "/c/Designs/" + cPart));
  }

  int ExitCode = -1;
  bool FMultiLayer = false;
};

// ---- every box on an unchanged PCB

/// The boxes of the update dialog that update a feature.
const char* const cDialogBoxes[] = {
    "Board Outline", "Plated", "Non-Plated", "Plated Mounting", "Non-Plated Mounting", "ViaHoles"};

class EveryBoxOnArcsTest : public TArcBoardTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(EveryBoxOnArcsTest, LeavesTheModelOfAnUnchangedPcbByteEqual)
{
  const bool MultiLayer = GetParam();
  WriteSettings(MultiLayer);
  const std::string Board = WriteBoard(BuiltBoard());
  const std::string Built = Build(Board, Folder + "/built.step");
  ASSERT_EQ(ExitCode, 0) << Told(Built);
  // The part holds a sketch of every kind with arcs in it.
  const auto Features = FeaturesOf(Read(Folder + "/c/Designs/" + cPart));
  // (The room's arc edge and C1's silkscreen circle come to the sketch as lines and a circle.)
  for (const char* Name :
       {"BoardOutline", "BoardOutline_CutOut_2", "BoardOutline_CutOut_3",
        "BoardOutline_NonPlatedMountingHoles", "BoardOutline_PlatedPinHoles", "TopKeepouts",
        "BottomKeepouts", "BoardOutlineTopTracks", "TopSilkScreen"})
  {
    const std::string Feature = Features.count(Name) ? Features.at(Name) : "";
    EXPECT_NE(Feature.find("\"arc\""), std::string::npos) << Name << "\n" << Told(Built);
  }
  for (const char* Name : {"H1", "BottomSilkScreen"})
    EXPECT_TRUE(Features.count(Name)) << Name << "\n" << Told(Built);
  const auto Model = Files("/c");
  const auto Times = FolderSnapshot(Folder + "/c");
  const std::string Copper = MultiLayer ? "Layers > Top Layer > " : "PCB Features > ";
  std::vector<std::pair<bool, std::string>> Boxes;
  for (const char* Box : cDialogBoxes)
    Boxes.emplace_back(false, Box);
  for (const std::string Box :
       {"Board Outline", "Cut Outs", "Holes > Pin Holes", "Holes > Mounting Holes",
        "Holes > Via Holes", "Keepouts", "Height Rules", "Silk Screen", "Silk Screen Text"})
    Boxes.emplace_back(true, Box);
  for (const char* Box : {"Pads", "Vias", "Traces", "Polygons"})
    Boxes.emplace_back(true, Copper + Box);
  for (const auto& [Panel, Box] : Boxes)
  {
    const std::string Out = Update(Board, Panel, Box);
    const std::string What = (Panel ? "panel " : "dialog ") + Box + "\n" + Told(Out);
    EXPECT_EQ(ExitCode, 0) << What;
    EXPECT_EQ(ChangedFiles(Model, Files("/c")), "") << What;
    EXPECT_EQ(ChangedFiles(Times, FolderSnapshot(Folder + "/c")), "") << What;
    EXPECT_EQ(Out.find("[cad] saved"), std::string::npos) << What;
    for (const char* Change : {"] Updated ", "] Added ", "] Removed ", "Saved outline part",
                               "Creating Height Rule feature", "] Error"})
      EXPECT_EQ(Out.find(Change), std::string::npos) << Change << "\n" << What;
  }
}

INSTANTIATE_TEST_SUITE_P(ArcBoard, EveryBoxOnArcsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& aInfo)
                         { return aInfo.param ? "PerRecord" : "TopAndBottom"; });

// ---- the faults, a row each

struct TFaultRow
{
  std::string Name;
  bool MultiLayer;
  /// The PCB change after the build (none: the PCB as built).
  std::function<void(json&)> Edit;
  /// The box ticked alone (panel: a path below "VST1 > PCB"); none: the build itself is checked.
  bool Panel;
  std::string Box;
  /// Rows each shown exactly once ("<part>" the board part's file name), and texts never shown.
  std::vector<std::string> Rows;
  std::vector<std::string> NotShown;
  /// Features the board part must have, and must not have, afterwards.
  std::vector<std::string> Present;
  std::vector<std::string> Gone;
  /// Features whose sketch must be as a build of the edited PCB makes it; and whether the board
  /// part's volume must be that build's.
  std::vector<std::string> AsBuilt = {};
  bool VolumeAsBuilt = false;
};

void PrintTo(const TFaultRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

std::string Replace(std::string aText, const std::string& aFrom, const std::string& aTo)
{
  for (size_t At = aText.find(aFrom); At != std::string::npos; At = aText.find(aFrom, At))
  {
    aText.replace(At, aFrom.size(), aTo);
    At += aTo.size();
  }
  return aText;
}

std::vector<TFaultRow> FaultRows()
{
  const auto None = [](json&) {};
  const std::string Unchanged = "Outline part unchanged after update " + cPart;
  const std::string Saved = "Saved outline part after update " + cPart;
  const auto MoveObround = [](json& aBoard)
  {
    EraseObjects(aBoard,
                 [](const json& aObject) { return aObject.value("name", "") == "CutOut_2"; });
    aBoard["objects"].push_back(Obround(3500, 4100));
  };
  const auto MoveSlotMountingHole = [](json& aBoard)
  {
    for (auto& Object : aBoard["objects"])
      if (Object.value("name", "") == "MH5")
        Object["x"] = 3100;
  };
  const auto MoveTopKeepout = [](json& aBoard)
  {
    EraseObjects(aBoard, [](const json& aObject) { return IsKeepoutOn(aObject, "Top"); });
    AddKeepoutD(aBoard, "Top", 1900, 1150);
  };
  const auto EraseKeepouts = [](const char* aLayer)
  {
    return [aLayer](json& aBoard) {
      EraseObjects(aBoard, [aLayer](const json& aObject) { return IsKeepoutOn(aObject, aLayer); });
    };
  };
  const auto EraseRoomAndRule = [](json& aBoard)
  {
    EraseObjects(aBoard,
                 [](const json& aObject)
                 {
                   const std::string Name = aObject.value("name", "");
                   return aObject.value("kind", "") == "rule" &&
                          (Name == "TallRoom" || Name == "H1");
                 });
  };
  const std::vector<std::string> NoRoomRow = {"Creating Height Rule feature from room"};
  return {
      // Arcs of an unchanged PCB: written back as the build wrote them, or rather not written.
      {"UnchangedCutOutsKeepTheirArcs",
       false,
       None,
       true,
       "Cut Outs",
       {Unchanged},
       {"Saved outline part"},
       {"BoardOutline_CutOut_2", "BoardOutline_CutOut_3"},
       {},
       {},
       true},
      {"UnchangedSlotMountingHoleKeepsItsArcs",
       false,
       None,
       false,
       "Non-Plated Mounting",
       {Unchanged},
       {"Saved outline part"},
       {"BoardOutline_NonPlatedMountingHoles"},
       {},
       {},
       true},
      {"UnchangedSlotPinHoleKeepsItsArcs",
       false,
       None,
       false,
       "Plated",
       {Unchanged},
       {"Saved outline part"},
       {"BoardOutline_PlatedPinHoles"},
       {},
       {},
       true},
      {"UnchangedOutlineKeepsItsArcsPerRecord",
       true,
       None,
       false,
       "Board Outline",
       {Unchanged},
       {"Saved outline part"},
       {},
       {},
       {},
       true},
      // A changed PCB: the sketch the update writes is the one a build of that PCB writes.
      {"MovedObroundCutOutAsBuilt",
       false,
       MoveObround,
       true,
       "Cut Outs",
       {Saved},
       {},
       {"BoardOutline_CutOut_2"},
       {},
       {"BoardOutline_CutOut_2", "BoardOutline_CutOut_3"},
       true},
      {"MovedSlotMountingHoleAsBuilt",
       false,
       MoveSlotMountingHole,
       false,
       "Non-Plated Mounting",
       {Saved},
       {},
       {},
       {},
       {"BoardOutline_NonPlatedMountingHoles"},
       true},
      // A two-layer board built one part per record has both sides' keep-outs and height rules.
      {"TwoLayerPerRecordBuildsBottomKeepouts",
       true,
       None,
       false,
       "",
       {"Added Boss for TopKeepouts", "Added Boss for BottomKeepouts"},
       {},
       {"TopKeepouts", "BottomKeepouts", "H1"},
       {}},
      {"TwoLayerPerRecordUpdatesBottomKeepouts",
       true,
       None,
       true,
       "Keepouts",
       {"Unchanged TopKeepouts in <part>", "Unchanged BottomKeepouts in <part>"},
       {},
       {"TopKeepouts", "BottomKeepouts"},
       {}},
      // Keep-outs: updated, unchanged or removed, a row each.
      {"MovedTopKeepoutUpdated",
       false,
       MoveTopKeepout,
       true,
       "Keepouts",
       {"Updated TopKeepouts in <part>", "Unchanged BottomKeepouts in <part>"},
       {},
       {"TopKeepouts", "BottomKeepouts"},
       {},
       {"TopKeepouts", "BottomKeepouts"}},
      {"LastTopKeepoutDeletedRemovesItsBoss",
       false,
       EraseKeepouts("Top"),
       true,
       "Keepouts",
       {"Removed TopKeepouts from <part>: no keep-outs left on Top Layer",
        "Unchanged BottomKeepouts in <part>"},
       {},
       {"BottomKeepouts"},
       {"TopKeepouts", "TopKeepoutsSketch"}},
      {"LastBottomKeepoutDeletedPerRecord",
       true,
       EraseKeepouts("Bottom"),
       true,
       "Keepouts",
       {"Unchanged TopKeepouts in <part>",
        "Removed BottomKeepouts from <part>: no keep-outs left on Bottom Layer"},
       {},
       {"TopKeepouts"},
       {"BottomKeepouts", "BottomKeepoutsSketch"}},
      // Height rules: unchanged, or removed with their room, a row each and no room "created".
      {"UnchangedHeightRule",
       false,
       None,
       true,
       "Height Rules",
       {"Unchanged H1 in <part>"},
       NoRoomRow,
       {"H1"},
       {}},
      {"RoomAndRuleDeletedRemovesTheBoss",
       false,
       EraseRoomAndRule,
       true,
       "Height Rules",
       {"Removed H1 from <part>: no height rule H1 left"},
       NoRoomRow,
       {},
       {"H1", "H1Sketch"}},
  };
}

class ArcBoardFaultsTest : public TArcBoardTest, public ::testing::WithParamInterface<TFaultRow>
{
};

TEST_P(ArcBoardFaultsTest, TheUpdateMakesWhatABuildOfThePcbMakesAndSaysSoOnce)
{
  const TFaultRow& Row = GetParam();
  WriteSettings(Row.MultiLayer);
  json Pcb = BuiltBoard();
  const std::string Board = WriteBoard(Pcb);
  std::string Out = Build(Board, Folder + "/built.step");
  ASSERT_EQ(ExitCode, 0) << Told(Out) << Out.substr(Out.size() > 3000 ? Out.size() - 3000 : 0);
  const std::string PartFile = Folder + "/c/Designs/" + cPart;
  const std::string BuiltPart = Read(PartFile);
  const double BuiltVolume = SumOf(StepSolidVolumes(Folder + "/built.step"));
  ASSERT_GT(BuiltVolume, 0) << Told(Out);
  Row.Edit(Pcb);
  WriteBoard(Pcb);
  if (!Row.Box.empty())
  {
    Out = Update(Board, Row.Panel, Row.Box, Folder + "/updated.step");
    EXPECT_EQ(ExitCode, 0) << Told(Out);
  }
  EXPECT_EQ(Out.find("] Error"), std::string::npos) << Told(Out);
  for (const auto& Expected : Row.Rows)
    EXPECT_EQ(Occurrences(Out, "[messages] " + Replace(Expected, "<part>", cPart) + "\n"), 1u)
        << Expected << "\n"
        << Told(Out);
  for (const auto& Text : Row.NotShown)
    EXPECT_EQ(Out.find(Text), std::string::npos) << Text << "\n" << Told(Out);
  // Features and sketches by name anywhere in the part (a boss's sketch is one of its parts).
  const std::string Part = Read(PartFile);
  const auto After = FeaturesOf(Part);
  for (const auto& Name : Row.Present)
    EXPECT_EQ(NamedIn(json::parse(Part), Name), 1) << Name << "\n" << Told(Out);
  for (const auto& Name : Row.Gone)
  {
    // Built before the update, and gone after it.
    EXPECT_EQ(NamedIn(json::parse(BuiltPart), Name), 1) << Name;
    EXPECT_EQ(NamedIn(json::parse(Part), Name), 0) << Name << "\n" << Told(Out);
  }
  if (Row.Box.empty())
    return;
  // Nothing but the part changed; an unchanged PCB leaves the part byte-equal.
  const bool Unchanged = Row.AsBuilt.empty() && Row.Rows.size() == 1 &&
                         Row.Rows[0].starts_with("Outline part unchanged");
  if (Unchanged)
    EXPECT_TRUE(Read(PartFile) == BuiltPart) << Told(Out);
  double FreshVolume = BuiltVolume;
  if (!Row.AsBuilt.empty())
  {
    const auto Fresh = FreshBuildOf(Pcb, FreshVolume);
    for (const auto& Name : Row.AsBuilt)
    {
      ASSERT_TRUE(Fresh.count(Name)) << Name;
      EXPECT_EQ(SketchOf(After.count(Name) ? After.at(Name) : ""), SketchOf(Fresh.at(Name)))
          << Name << "\n"
          << Told(Out);
    }
  }
  if (Row.VolumeAsBuilt)
  {
    const double Volume = SumOf(StepSolidVolumes(Folder + "/updated.step"));
    EXPECT_NEAR(Volume, FreshVolume, FreshVolume * 1e-9) << Told(Out);
  }
}

INSTANTIATE_TEST_SUITE_P(ArcBoard, ArcBoardFaultsTest, ::testing::ValuesIn(FaultRows()),
                         [](const ::testing::TestParamInfo<TFaultRow>& aInfo)
                         { return aInfo.param.Name; });

} // namespace
