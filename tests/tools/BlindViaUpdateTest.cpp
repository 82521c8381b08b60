// Blind and buried vias of a board built one part per stack-up record, through the host program:
// each layer part cuts the vias through its record in a named, tagged cut, and the via-hole update
// (the panel's box and the dialog's) brings every layer part to what a fresh build of the changed
// PCB makes; the same update again, or one of an unchanged PCB, changes no byte.
#include "platform/host/sim/SimBoardChanges.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/RoundTripCompare.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

using nlohmann::json;

json Via(double aX, double aY, const char* aStart, const char* aStop)
{
  return {{"kind", "via"},  {"layer", "MultiLayer"}, {"x", aX},           {"y", aY}, {"size", 30},
          {"holeSize", 16}, {"startLayer", aStart},  {"stopLayer", aStop}};
}

/// The first via of the board from aStart to aStop.
json& ViaOf(json& aBoard, const char* aStart, const char* aStop)
{
  for (auto& Object : aBoard["objects"])
    if (Object.value("kind", "") == "via" && Object.value("startLayer", "") == aStart &&
        Object.value("stopLayer", "") == aStop)
      return Object;
  throw std::runtime_error(std::string("no via from ") + aStart + " to " + aStop);
}

void EraseVia(json& aBoard, const char* aStart, const char* aStop)
{
  auto& Objects = aBoard["objects"];
  for (size_t i = 0; i < Objects.size(); ++i)
    if (Objects[i].value("kind", "") == "via" && Objects[i].value("startLayer", "") == aStart &&
        Objects[i].value("stopLayer", "") == aStop)
    {
      Objects.erase(i);
      return;
    }
}

// The four-layer example's records: the top prepreg (Top), the core (Mid1 and Mid2), the bottom
// prepreg (Bottom). A via passes a record when it reaches both of the record's faces.
const char* const cTopPart = "Designs/FourLayerOutLineTop Layer_PrePregSubPart.sldprt";
const char* const cCorePart = "Designs/FourLayerOutLineMid-Layer 1_CoreSubPart.sldprt";
const char* const cBottomPart = "Designs/FourLayerOutLineBottom Layer_PrePregSubPart.sldprt";
// Each cut is named as the record's extrusion, then its list: the record's upper and lower layer
// (a prepreg at the surface has copper on one side only, which stands for both).
const char* const cTopCut = "Top Layer_PrePreg_Top Layer_Top Layer_ViaHoles";
const char* const cCoreCut = "Mid-Layer 1_Core_Mid-Layer 1_Mid-Layer 2_ViaHoles";
const char* const cBottomCut = "Bottom Layer_PrePreg_Bottom Layer_Bottom Layer_ViaHoles";

struct TBlindViaRow
{
  std::string Name;
  /// The panel's via-hole box, else the update dialog's.
  bool Panel;
  std::function<void(json&)> Edit;
  /// The layer parts the update must change (none: an unchanged PCB).
  std::vector<std::string> Changed;
  /// A row the update reports once.
  std::string Row;
};

void PrintTo(const TBlindViaRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

std::vector<TBlindViaRow> Rows()
{
  const auto MoveBlind = [](json& aBoard)
  {
    auto& Moved = ViaOf(aBoard, "Top", "Mid1");
    Moved["x"] = Moved["x"].get<double>() + 100;
    Moved["y"] = Moved["y"].get<double>() + 50;
  };
  const std::string Saved = "Saved outline part after update FourLayerOutLine";
  return {
      {"UnchangedPanel", true, [](json&) {}, {}, ""},
      {"UnchangedDialog", false, [](json&) {}, {}, ""},
      {"BlindMovedDialog", false, MoveBlind, {cTopPart}, Saved + "Top Layer_PrePregSubPart.sldprt"},
      // Through the top prepreg and the core: both parts follow.
      {"DeepBlindMovedPanel",
       true,
       [](json& aBoard) { ViaOf(aBoard, "Top", "Mid2")["x"] = 2400; },
       {cTopPart, cCorePart},
       Saved + "Mid-Layer 1_CoreSubPart.sldprt"},
      // The bottom prepreg had none: its cut is made, filed in its folder as a build files it.
      {"BuriedAddedPanel",
       true,
       [](json& aBoard) { aBoard["objects"].push_back(Via(1300, 2200, "Mid2", "Bottom")); },
       {cBottomPart},
       std::string("Added ") + cBottomCut +
           " to FourLayerOutLineBottom Layer_PrePregSubPart.sldprt"},
      // The core's only via gone: its cut goes; the top prepreg's keeps the other via.
      {"DeepBlindDeletedDialog",
       false,
       [](json& aBoard) { EraseVia(aBoard, "Top", "Mid2"); },
       {cTopPart, cCorePart},
       std::string("Removed ") + cCoreCut +
           " from FourLayerOutLineMid-Layer 1_CoreSubPart.sldprt: no blind or buried via holes "
           "left"},
  };
}

class BlindViaUpdateTest : public TExampleCopiesTest,
                           public ::testing::WithParamInterface<TBlindViaRow>
{
protected:
  void WriteSettings(const std::string& aIn)
  {
    json Values = json::array();
    // No copper features: a via's pads are not the via-hole box's to update.
    for (const char* Name : {"DoAllPadHoles", "DoAllViaHoles", "MultiLayerMode"})
      Values.push_back({{"name", Name}, {"type", "REG_DWORD"}, {"data", 1}});
    const std::string Key = "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks";
    Write(aIn + "registry.json", json{{"format", "vantori-registry"},
                                      {"version", 1},
                                      {"keys", json::array({{{"key", Key}, {"values", Values}}})}}
                                     .dump(2));
  }

  /// The host program in the test's folder (or its sub-folder aIn).
  std::string Run(const std::string& aIn, const std::string& aArguments,
                  const std::string& aScript = "")
  {
    const std::string Answering =
        aScript.empty() ? "--auto" : "--script '" + Write(aIn + "script.txt", aScript) + "'";
    return RunHostInFolder(Folder + "/" + aIn.substr(0, aIn.find('/')), Answering, aArguments,
                           ExitCode);
  }

  int ExitCode = -1;
};

/// The board the rows start from: the four-layer example with a blind via from Top to Mid1 and
/// one from Top to Mid2.
std::string BoardWithBlindVias(const std::string& aExample)
{
  json Board = json::parse(aExample);
  Board["objects"].push_back(Via(1200, 1300, "Top", "Mid1"));
  Board["objects"].push_back(Via(2200, 1300, "Top", "Mid2"));
  return Board.dump(2);
}

TEST_P(BlindViaUpdateTest, EveryLayerPartFollowsAsAFreshBuildMakesIt)
{
  const TBlindViaRow& Row = GetParam();
  const std::string Board =
      Write("board.json", BoardWithBlindVias(Read(Example("four-layer-board.json"))));
  WriteSettings("");
  std::string Out = Run("", "'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Out;
  EXPECT_EQ(Out.find("[messages] Error"), std::string::npos) << Out;
  const TCadDocuments Before = ReadCadDocuments(Folder + "/c");
  // The build names and tags each record's cut: the top prepreg and the core have one, the bottom
  // prepreg (no via but the through one reaches Bottom) none.
  for (const auto& [Part, Cut] : {std::pair{cTopPart, cTopCut}, {cCorePart, cCoreCut}})
  {
    ASSERT_TRUE(Before.count(std::string("/") + Part)) << Part;
    const std::string& Text = Before.at(std::string("/") + Part);
    EXPECT_NE(Text.find(std::string("\"name\": \"") + Cut + "\""), std::string::npos) << Part;
    EXPECT_NE(Text.find("SwBlindViaHoleCutAttribute"), std::string::npos) << Part;
  }
  EXPECT_EQ(Before.at(std::string("/") + cBottomPart).find("SwBlindViaHoleCutAttribute"),
            std::string::npos);

  json Changed = json::parse(Read(Board));
  Row.Edit(Changed);
  // A fresh build of the changed PCB, from the same settings, in a folder of its own.
  std::filesystem::create_directories(Folder + "/fresh");
  WriteSettings("fresh/");
  const std::string FreshBoard = Write("fresh/board.json", Changed.dump(2));
  Out = Run("fresh/", "'" + FreshBoard + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Out;
  const TCadDocuments Fresh = ReadCadDocuments(Folder + "/fresh/c");

  Write("board.json", Changed.dump(2));
  const std::string Script = Row.Panel ? "Tick cbUpdateMode\nTick VST1 > PCB > Holes > Via "
                                         "Holes\nClick btnUpdate\n"
                                       : "Tick ViaHoles\nClick OK\n";
  const std::string Arguments = "--cad 'C:\\Designs\\FourLayer.sldasm' '" + Board + "' " +
                                (Row.Panel ? "--panel DoRovezavNew2014" : "UpdateOutlinePart");
  Out = Run("", Arguments, Script);
  EXPECT_EQ(ExitCode, 0) << Out;
  const TCadDocuments Updated = ReadCadDocuments(Folder + "/c");
  EXPECT_EQ(FirstUpdateDifference(Before, Updated, Fresh, false), "") << Out;
  // Exactly the parts the change reaches are written.
  for (const auto& [Path, Text] : Before)
  {
    const bool Reached =
        std::find(Row.Changed.begin(), Row.Changed.end(), Path.substr(1)) != Row.Changed.end();
    EXPECT_EQ(Updated.at(Path) != Text, Reached) << Path << "\n" << Out;
  }
  if (!Row.Row.empty())
  {
    const size_t At = Out.find(Row.Row);
    EXPECT_NE(At, std::string::npos) << Row.Row << "\n" << Out;
    EXPECT_EQ(Out.find(Row.Row, At + 1), std::string::npos) << Row.Row << "\n" << Out;
  }
  // The same update again changes no byte.
  Out = Run("", Arguments, Script);
  EXPECT_EQ(ExitCode, 0) << Out;
  EXPECT_EQ(FirstDocumentDifference(Updated, ReadCadDocuments(Folder + "/c")), "") << Out;
}

INSTANTIATE_TEST_SUITE_P(Vias, BlindViaUpdateTest, ::testing::ValuesIn(Rows()),
                         [](const auto& aInfo) { return aInfo.param.Name; });

} // namespace
