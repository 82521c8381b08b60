// Every box of the docked panel's update mode and of the update dialog, one at a time, through the
// host program on models built from the examples: a PCB change that box covers, the update with
// that box alone, then the feature the box owns follows the PCB, everything else stays byte-equal,
// the report names what was done, and the same update run again changes nothing. Each row runs
// with the product assembly active and with no CAD document open, to the same outcome.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/RunCommand.h"
#include "tests/support/cad/SwProbe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

/// Metres per mil.
constexpr double cMetresPerMil = 2.54e-5;

/// What the geometry of the box's feature must show after the update.
enum TExpect
{
  /// The feature is there and its sketch has a point (arc centre or segment end) at Probe.
  exPointAt,
  /// The feature is gone.
  exGone,
  /// The feature's sketch changed (where no single point tells the new geometry).
  exChanged,
  /// Nothing changes: the box is not supported, its row is an error.
  exNothing,
  /// The product assembly alone changes: its components follow the PCB.
  exAssembly,
};

struct TBoxRow
{
  std::string Name;
  const char* Board;
  /// The script line that ticks the box: a panel tree path, or a dialog box caption.
  bool Panel;
  const char* Box;
  std::function<void(nlohmann::json&)> Edit;
  /// The name of the feature the box owns, as each layer part names it after its record's
  /// extrusion ("<record>" stands for that name); several joined by "|" (the first is probed).
  std::string Feature;
  TExpect Expect;
  /// In mil from the board origin.
  std::pair<double, double> Probe;
  /// The report row, "<part>" standing for a layer part's file name.
  std::string Row;
  /// A change of the example before the model is built (none: the example as it is).
  std::function<void(nlohmann::json&)> Prepare = {};
  /// Tags and the feature each must be on after the update (tags are unique within a part); with
  /// any, the build must report no error either.
  std::vector<std::pair<std::string, std::string>> Tags = {};
};

void PrintTo(const std::pair<TBoxRow, bool>& aCase, std::ostream* aOut)
{
  *aOut << aCase.first.Name << (aCase.second ? " with the product assembly active" : "");
}

/// The board's objects named aName.
nlohmann::json& Object(nlohmann::json& aBoard, const std::string& aKey, const std::string& aValue)
{
  for (auto& Object : aBoard["objects"])
    if (Object.value(aKey, "") == aValue)
      return Object;
  throw std::runtime_error("no object with " + aKey + " " + aValue);
}

void MoveBy(nlohmann::json& aObject, double aDx, double aDy)
{
  aObject["x"] = aObject["x"].get<double>() + aDx;
  aObject["y"] = aObject["y"].get<double>() + aDy;
}

void WidenTo(nlohmann::json& aBoard, double aFrom, double aTo)
{
  for (auto& Segment : aBoard["outline"]["segments"])
    if (Segment["x"].get<double>() == aFrom)
      Segment["x"] = aTo;
}

nlohmann::json Track(const char* aLayer, double x1, double y1, double x2, double y2)
{
  return {{"kind", "track"}, {"layer", aLayer}, {"x1", x1},   {"y1", y1},
          {"x2", x2},        {"y2", y2},        {"width", 10}};
}

/// The first track of a layer taken out of the board.
void EraseFirstTrack(nlohmann::json& aBoard, const std::string& aLayer)
{
  auto& Objects = aBoard["objects"];
  for (size_t i = 0; i < Objects.size(); ++i)
    if (Objects[i].value("kind", "") == "track" && Objects[i].value("layer", "") == aLayer)
    {
      Objects.erase(i);
      return;
    }
}

nlohmann::json KeepoutFill(const char* aLayer, double x1, double y1, double x2, double y2)
{
  return {{"kind", "fill"}, {"layer", aLayer}, {"keepout", true}, {"x1", x1},
          {"y1", y1},       {"x2", x2},        {"y2", y2},        {"rotation", 0}};
}

/// A room on Top with its corners, and a height rule of 100 mil within it.
void AddRoomWithHeightRule(nlohmann::json& aBoard, const char* aRoom, const char* aRule,
                           std::initializer_list<std::pair<double, double>> aCorners)
{
  nlohmann::json Segments = nlohmann::json::array();
  for (const auto& [x, y] : aCorners)
    Segments.push_back({{"kind", "line"}, {"x", x}, {"y", y}});
  aBoard["objects"].push_back({{"kind", "rule"},
                               {"ruleKind", "room"},
                               {"layer", "Top"},
                               {"name", aRoom},
                               {"confine", "in"},
                               {"segments", Segments}});
  aBoard["objects"].push_back({{"kind", "rule"},
                               {"ruleKind", "height"},
                               {"name", aRule},
                               {"scope1", std::string("WithinRoom(") + aRoom + ")"},
                               {"maxHeight", 100}});
}

/// A solid pour of a net: a rectangle poured whole.
nlohmann::json Pour(const char* aName, const char* aLayer, const char* aNet, double x1, double y1,
                    double x2, double y2)
{
  nlohmann::json Segments = nlohmann::json::array(), Points = nlohmann::json::array();
  for (const auto& [x, y] : {std::pair{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}})
  {
    Segments.push_back({{"kind", "line"}, {"x", x}, {"y", y}});
    Points.push_back({x, y});
  }
  return {{"kind", "polygon"},
          {"layer", aLayer},
          {"net", aNet},
          {"name", aName},
          {"hatchStyle", "solid"},
          {"removeDead", true},
          {"segments", Segments},
          {"pieces",
           nlohmann::json::array(
               {{{"kind", "region"}, {"layer", aLayer}, {"net", aNet}, {"points", Points}}})}};
}

/// A pour and its poured pieces moved right.
void MovePourRight(nlohmann::json& aPour, double aDx)
{
  for (auto& Segment : aPour["segments"])
    Segment["x"] = Segment["x"].get<double>() + aDx;
  for (auto& Piece : aPour["pieces"])
  {
    for (auto& Point : Piece["points"])
      Point[0] = Point[0].get<double>() + aDx;
    if (Piece.contains("holes"))
      for (auto& Hole : Piece["holes"])
        for (auto& Point : Hole)
          Point[0] = Point[0].get<double>() + aDx;
  }
}

const char* const cRect = "rectangular-board.json";
const char* const cFour = "four-layer-board.json";

std::vector<TBoxRow> Rows()
{
  std::vector<TBoxRow> R;
  const auto Panel = [&](std::string aName, const char* aBoard, const char* aBox,
                         std::function<void(nlohmann::json&)> aEdit, std::string aFeature,
                         TExpect aExpect, std::pair<double, double> aProbe, std::string aRow)
  {
    R.push_back({aName, aBoard, true, aBox, std::move(aEdit), std::move(aFeature), aExpect, aProbe,
                 std::move(aRow)});
  };
  const auto Dialog = [&](std::string aName, const char* aBoard, const char* aBox,
                          std::function<void(nlohmann::json&)> aEdit, std::string aFeature,
                          TExpect aExpect, std::pair<double, double> aProbe, std::string aRow)
  {
    R.push_back({aName, aBoard, false, aBox, std::move(aEdit), std::move(aFeature), aExpect, aProbe,
                 std::move(aRow)});
  };
  const std::string Saved = "Saved outline part after update <part>";
  for (const char* Board : {cRect, cFour})
  {
    const bool Rect = Board == cRect;
    const std::string B = Rect ? "Rect" : "Four";
    // The edge moves right by 500 mil; the new corner is at (width, 0) from the board origin.
    const double Right = Rect ? 5000 : 3000;
    const auto Edge = [Right](nlohmann::json& aBoard) { WidenTo(aBoard, Right, Right + 500); };
    const std::pair<double, double> Corner = {Right + 500 - 1000, Rect ? 3000 : 1500};
    // MH1 (non-plated) moves by (100, 50); MH2 (plated on the four-layer board) too.
    const auto MoveMh1 = [](nlohmann::json& aBoard)
    {
      MoveBy(Object(aBoard, "name", "MH1"), 100, 50);
      auto Added = Object(aBoard, "name", "MH1");
      Added["name"] = "MH9";
      MoveBy(Added, 300, 300);
      aBoard["objects"].push_back(Added);
    };
    const char* PlatedMh = Rect ? "MH4" : "MH2";
    const auto MovePlatedMh = [PlatedMh](nlohmann::json& aBoard)
    { MoveBy(Object(aBoard, "name", PlatedMh), 100, 50); };
    const std::pair<double, double> PlatedMhAt =
        Rect ? std::pair<double, double>{300, 2850} : std::pair<double, double>{1900, 1350};
    // The first via moves by (50, 50).
    const auto MoveVia = [](nlohmann::json& aBoard)
    { MoveBy(Object(aBoard, "kind", "via"), 50, 50); };
    const std::pair<double, double> ViaAt =
        Rect ? std::pair<double, double>{1650, 1050} : std::pair<double, double>{1050, 800};
    const std::string Part = "<part>";

    Panel((B + "PanelOutline"), Board, "VST1 > PCB > Board Outline", Edge, "<record>", exPointAt,
          Corner, Saved);
    Dialog((B + "DialogOutline"), Board, "Board Outline", Edge, "<record>", exPointAt, Corner,
           Saved);
    Panel((B + "PanelMountingHoles"), Board, "VST1 > PCB > Holes > Mounting Holes", MoveMh1,
          "<record>_NonPlatedMountingHoles", exPointAt, {300, 250}, Saved);
    Dialog((B + "DialogNonPlatedMounting"), Board, "Non-Plated Mounting", MoveMh1,
           "<record>_NonPlatedMountingHoles", exPointAt, {600, 550}, Saved);
    Dialog((B + "DialogPlatedMounting"), Board, "Plated Mounting", MovePlatedMh,
           "<record>_PlatedMountingHoles", exPointAt, PlatedMhAt, Saved);
    Panel((B + "PanelViaHoles"), Board, "VST1 > PCB > Holes > Via Holes", MoveVia,
          "<record>_ViaHoles", exPointAt, ViaAt, Saved);
    Dialog((B + "DialogVias"), Board, "ViaHoles", MoveVia, "<record>_ViaHoles", exPointAt, ViaAt,
           Saved);
    // The keep-out fill on Top: its corner at (100, 100).
    const auto AddKeepout = [](nlohmann::json& aBoard)
    { aBoard["objects"].push_back(KeepoutFill("Top", 1100, 1100, 1300, 1250)); };
    Panel((B + "PanelKeepouts"), Board, "VST1 > PCB > Keepouts", AddKeepout, "TopKeepouts",
          exPointAt, {100, 100}, "");
    for (const char* Box :
         {"Keepouts", "Routing Outline", "Height Rules", "Board Thickness", "Copper Thickness",
          "Top Pads", "Bottom Pads", "Via Pads", "Top Tracks", "Bottom Tracks", "Top Polygons",
          "Bottom Polygons", "Top Silk Screen", "Bottom Silk Screen", "Top Silk Screen Text",
          "Bottom Silk Screen Text"})
    {
      std::string Name = (B + "Dialog");
      for (const char* C = Box; *C; ++C)
        if (std::isalnum(static_cast<unsigned char>(*C)))
          Name += *C;
      Dialog(Name, Board, Box, AddKeepout, "", exNothing, {},
             std::string("Update ") +
                 (std::string(Box) == "Via Pads" ? "Via Pads" : std::string(Box)) +
                 " not supported");
    }
    // The room of a height rule moves 500 mil right: its corner (2000, 2000) to (2500, 2000).
    Panel(
        B + "PanelHeightRules", Board, "VST1 > PCB > Height Rules",
        [](nlohmann::json& aBoard)
        {
          for (auto& Segment : Object(aBoard, "name", "RoomA")["segments"])
            Segment["x"] = Segment["x"].get<double>() + 500;
        },
        "H1", exPointAt, {1500, 1000}, "");
    R.back().Prepare = [](nlohmann::json& aBoard)
    {
      AddRoomWithHeightRule(aBoard, "RoomA", "H1",
                            {{2000, 2000}, {2200, 2000}, {2200, 2200}, {2000, 2200}});
    };
    // A second rule comes, its room's corner at (2500, 1200): only its boss is built, the first
    // rule's boss stays as it was.
    Panel(
        B + "PanelHeightRuleAdded", Board, "VST1 > PCB > Height Rules",
        [](nlohmann::json& aBoard) {
          AddRoomWithHeightRule(aBoard, "RoomB", "H2", {{2500, 1200}, {2700, 1200}, {2700, 1400}});
        },
        "H2", exPointAt, {1500, 200}, "Height Rule feature added : H2");
    R.back().Prepare = [](nlohmann::json& aBoard)
    {
      AddRoomWithHeightRule(aBoard, "RoomA", "H1",
                            {{2000, 2000}, {2200, 2000}, {2200, 2200}, {2000, 2200}});
    };
    if (!Rect)
    {
      // Mid-Layer 2 made an internal plane with a split plane before the build; the split plane
      // then loses 200 mil on its right: its corner (2600, 1200) to (2400, 1200).
      Panel(
          "FourPanelPlanes", Board, "VST1 > PCB > Layers > Mid-Layer 1 > Planes",
          [](nlohmann::json& aBoard)
          {
            auto& Split = Object(aBoard, "kind", "splitPlane");
            for (auto& Segment : Split["segments"])
              if (Segment["x"].get<double>() == 2600)
                Segment["x"] = 2400;
            for (auto& Point : Split["pieces"][0]["points"])
              if (Point[0].get<double>() == 2600)
                Point[0] = 2400;
          },
          "<record>BottomPlane", exPointAt, {1400, 200},
          "Updated Mid-Layer 1_CoreBottomPlane in " + Part);
      R.back().Prepare = [](nlohmann::json& aBoard)
      {
        for (auto& Layer : aBoard["stackup"]["layers"])
          if (Layer["layer"] == "Mid2")
            Layer["layer"] = "Plane1";
        nlohmann::json Segments = nlohmann::json::array(), Points = nlohmann::json::array();
        for (const auto& [x, y] : {std::pair{1200, 1200}, {2600, 1200}, {2600, 2300}, {1200, 2300}})
        {
          Segments.push_back({{"kind", "line"}, {"x", x}, {"y", y}});
          Points.push_back({x, y});
        }
        aBoard["objects"].push_back({{"kind", "splitPlane"},
                                     {"layer", "Plane1"},
                                     {"net", "GND"},
                                     {"segments", Segments},
                                     {"pieces", nlohmann::json::array({{{"kind", "region"},
                                                                        {"layer", "Plane1"},
                                                                        {"net", "GND"},
                                                                        {"points", Points}}})}});
      };
      // A track on Mid-Layer 1 added, or the only one deleted: the core's upper side.
      const auto MidTrack = Track("Mid1", 1500, 1300, 2500, 1300);
      Panel(
          "FourPanelTracksAdded", Board, "VST1 > PCB > Layers > Mid-Layer 1 > Traces",
          [MidTrack](nlohmann::json& aBoard) { aBoard["objects"].push_back(MidTrack); },
          "<record>TopTracks", exPointAt, {500, 300}, "Added Mid-Layer 1_CoreTopTracks to " + Part);
      Panel(
          "FourPanelTracksDeleted", Board, "VST1 > PCB > Layers > Mid-Layer 1 > Traces",
          [](nlohmann::json& aBoard) { EraseFirstTrack(aBoard, "Mid1"); }, "<record>TopTracks",
          exGone, {},
          "Removed Mid-Layer 1_CoreTopTracks from " + Part + ": no tracks left on Mid-Layer 1");
      R.back().Prepare = [MidTrack](nlohmann::json& aBoard)
      { aBoard["objects"].push_back(MidTrack); };
      // Pours of GND and VCC on Mid-Layer 1; VCC's moves 100 mil right (its corner (2000, 1200) to
      // (2100, 1200)): only VCC's boss follows.
      Panel(
          "FourPanelPolygonsSecondNet", Board, "VST1 > PCB > Layers > Mid-Layer 1 > Polygons",
          [](nlohmann::json& aBoard) { MovePourRight(Object(aBoard, "name", "VCC pour"), 100); },
          "Mid-Layer 1VCC", exPointAt, {1100, 200}, "Updated Mid-Layer 1VCC in " + Part);
      R.back().Prepare = [](nlohmann::json& aBoard)
      {
        aBoard["objects"].push_back(Pour("GND pour", "Mid1", "GND", 1200, 1200, 1600, 1600));
        aBoard["objects"].push_back(Pour("VCC pour", "Mid1", "VCC", 2000, 1200, 2400, 1600));
      };
      R.back().Tags = {{"Mid-Layer 1_CoreTopPolygons_Attribute", "Mid-Layer 1GND"},
                       {"Mid-Layer 1VCC_Attribute", "Mid-Layer 1VCC"}};
      // The first pour on Bottom, of VCC (its corner (2000, 1200)): the bottom prepreg's part
      // gets the net's boss, in a folder of the layer's polygons, and the row names that boss.
      Panel(
          "FourPanelPolygonsFirstOnLayer", Board, "VST1 > PCB > Layers > Bottom Layer > Polygons",
          [](nlohmann::json& aBoard) {
            aBoard["objects"].push_back(Pour("VCC pour", "Bottom", "VCC", 2000, 1200, 2400, 1600));
          },
          "Bottom LayerVCC|Bottom Layer_Polygons", exPointAt, {1000, 200},
          "Added Bottom LayerVCC to " + Part);
    }
    if (Rect)
    {
      // A track added on Top from (1500, 500) to (2000, 500); the only bottom track deleted.
      Panel(
          "RectPanelTracksAdded", Board, "VST1 > PCB > PCB Features > Traces",
          [](nlohmann::json& aBoard)
          { aBoard["objects"].push_back(Track("Top", 2500, 1500, 3000, 1500)); },
          "<record>TopTracks", exPointAt, {1500, 500}, "Updated BoardOutlineTopTracks in " + Part);
      Panel(
          "RectPanelTracksDeleted", Board, "VST1 > PCB > PCB Features > Traces",
          [](nlohmann::json& aBoard) { EraseFirstTrack(aBoard, "Bottom"); }, "<record>BottomTracks",
          exGone, {},
          "Removed BoardOutlineBottomTracks from " + Part + ": no tracks left on Bottom Layer");
      // The cut-out moves by (100, 0): its corner (1700, 3100) to (1800, 3100).
      Panel(
          "RectPanelCutOuts", Board, "VST1 > PCB > Cut Outs",
          [](nlohmann::json& aBoard)
          {
            for (auto& Point : Object(aBoard, "name", "CutOut_1")["points"])
              Point[0] = Point[0].get<double>() + 100;
          },
          "<record>_CutOut_1", exPointAt, {800, 2100}, Saved);
      // A second cut-out comes, its corner at (3000, 3100): it is cut and timed as a cut-out.
      const auto AddCutOut = [](nlohmann::json& aBoard)
      {
        auto Added = Object(aBoard, "name", "CutOut_1");
        Added["name"] = "CutOut_2";
        for (auto& Point : Added["points"])
          Point[0] = Point[0].get<double>() + 1300;
        aBoard["objects"].push_back(Added);
      };
      Panel("RectPanelCutOutAdded", Board, "VST1 > PCB > Cut Outs", AddCutOut, "<record>_CutOut_2",
            exPointAt, {2000, 2100}, "Elapsed Time for Cut Outs : BoardOutline_CutOut_2 :");
      // Of two cut-outs built, the one the PCB no longer has goes.
      Panel(
          "RectPanelCutOutRemoved", Board, "VST1 > PCB > Cut Outs",
          [](nlohmann::json& aBoard)
          {
            auto& Objects = aBoard["objects"];
            for (size_t i = 0; i < Objects.size(); ++i)
              if (Objects[i].value("name", "") == "CutOut_2")
                Objects.erase(i--);
          },
          "<record>_CutOut_2", exGone, {}, Saved);
      R.back().Prepare = AddCutOut;
      // The silkscreen text moves by (0, -100).
      Panel(
          "RectPanelSilkScreenText", Board, "VST1 > PCB > Silk Screen Text",
          [](nlohmann::json& aBoard) { MoveBy(Object(aBoard, "kind", "text"), 0, -100); },
          "TopSilkScreenText", exChanged, {}, "");
      // R1 moves 100 mil right with its pads and texts: the assembly places it anew.
      Panel(
          "RectPanelComponents", Board, "VST1 > Components",
          [](nlohmann::json& aBoard)
          {
            for (auto& Component : aBoard["objects"])
              if (Component.value("kind", "") == "component" &&
                  Component["designator"].value("text", "") == "R1")
              {
                MoveBy(Component, 100, 0);
                MoveBy(Component["designator"], 100, 0);
                MoveBy(Component["comment"], 100, 0);
                for (auto& Child : Component["children"])
                  MoveBy(Child, 100, 0);
              }
          },
          "", exAssembly, {}, "");
      // C1's outline circle on the bottom silkscreen moves 50 mil right.
      Panel(
          "RectPanelSilkScreen", Board, "VST1 > PCB > Silk Screen",
          [](nlohmann::json& aBoard)
          {
            for (auto& Component : aBoard["objects"])
            {
              if (!Component.contains("children"))
                continue;
              for (auto& Child : Component["children"])
                if (Child.value("kind", "") == "arc" && Child.value("layer", "") == "BottomOverlay")
                  Child["cx"] = Child["cx"].get<double>() + 50;
            }
          },
          "BottomSilkScreen", exChanged, {}, "");
      // C1's second pin moves from (4100, 3000) to (4150, 3000).
      const auto MovePin = [](nlohmann::json& aBoard)
      {
        for (auto& Component : aBoard["objects"])
          if (Component.value("kind", "") == "component")
            for (auto& Pin : Component["children"])
              if (Pin.value("kind", "") == "pad" && Pin.value("x", 0.0) == 4100)
                Pin["x"] = 4150;
      };
      Panel("RectPanelPinHoles", Board, "VST1 > PCB > Holes > Pin Holes", MovePin,
            "<record>_PlatedPinHoles", exPointAt, {3150, 2000}, Saved);
      Dialog("RectDialogPlated", Board, "Plated", MovePin, "<record>_PlatedPinHoles", exPointAt,
             {3150, 2000}, Saved);
      Panel("RectPanelPads", Board, "VST1 > PCB > PCB Features > Pads", MovePin,
            "<record>TopPads|<record>BottomPads", exPointAt, {3150, 2000},
            "Updated BoardOutlineTopPads in " + Part);
      // The bottom pour moves 100 mil right with its poured piece: its corner (1400, 1400) to
      // (1500, 1400).
      Panel(
          "RectPanelPolygons", Board, "VST1 > PCB > PCB Features > Polygons",
          [](nlohmann::json& aBoard) { MovePourRight(Object(aBoard, "name", "GND pour"), 100); },
          "Bottom LayerGND", exPointAt, {500, 400}, "Updated Bottom LayerGND in " + Part);
      // A second net poured on Bottom has a boss of its own beside GND's: moved 100 mil right
      // (its corner (2600, 1400) to (2700, 1400)), added, or taken away, only that boss follows.
      const auto AddVccPour = [](nlohmann::json& aBoard)
      { aBoard["objects"].push_back(Pour("VCC pour", "Bottom", "VCC", 2600, 1400, 3200, 2000)); };
      Panel(
          "RectPanelPolygonsSecondNet", Board, "VST1 > PCB > PCB Features > Polygons",
          [](nlohmann::json& aBoard) { MovePourRight(Object(aBoard, "name", "VCC pour"), 100); },
          "Bottom LayerVCC", exPointAt, {1700, 400}, "Updated Bottom LayerVCC in " + Part);
      R.back().Prepare = AddVccPour;
      const std::vector<std::pair<std::string, std::string>> TwoNets = {
          {"BoardOutlineBottomPolygons_Attribute", "Bottom LayerGND"},
          {"Bottom LayerVCC_Attribute", "Bottom LayerVCC"}};
      R.back().Tags = TwoNets;
      Panel("RectPanelPolygonsNetAdded", Board, "VST1 > PCB > PCB Features > Polygons", AddVccPour,
            "Bottom LayerVCC", exPointAt, {1600, 400}, "Added Bottom LayerVCC to " + Part);
      R.back().Tags = TwoNets;
      Panel(
          "RectPanelPolygonsNetRemoved", Board, "VST1 > PCB > PCB Features > Polygons",
          [](nlohmann::json& aBoard)
          {
            auto& Objects = aBoard["objects"];
            for (size_t i = 0; i < Objects.size(); ++i)
              if (Objects[i].value("name", "") == "VCC pour")
                Objects.erase(i--);
          },
          "Bottom LayerVCC", exGone, {},
          "Removed Bottom LayerVCC from " + Part + ": no polygons of VCC left on Bottom Layer");
      R.back().Prepare = AddVccPour;
      R.back().Tags = {TwoNets[0]};
      // C1's first pin made non-plated before the build, then moved from (3900, 3000) to
      // (3950, 3000): the dialog's box and the panel's pin holes both move its cut.
      const auto FirstPinOfC1 = [](nlohmann::json& aBoard) -> nlohmann::json&
      {
        for (auto& Component : aBoard["objects"])
          if (Component.value("kind", "") == "component")
            for (auto& Pin : Component["children"])
              if (Pin.value("kind", "") == "pad" && Pin.value("x", 0.0) == 3900)
                return Pin;
        throw std::runtime_error("no pin at x 3900");
      };
      const auto MoveNonPlatedPin = [FirstPinOfC1](nlohmann::json& aBoard)
      { FirstPinOfC1(aBoard)["x"] = 3950; };
      const auto MakeNonPlatedPin = [FirstPinOfC1](nlohmann::json& aBoard)
      { FirstPinOfC1(aBoard)["plated"] = false; };
      Dialog("RectDialogNonPlated", Board, "Non-Plated", MoveNonPlatedPin,
             "<record>_NonPlatedPinHoles", exPointAt, {2950, 2000}, Saved);
      R.back().Prepare = MakeNonPlatedPin;
      Panel("RectPanelNonPlatedPinHoles", Board, "VST1 > PCB > Holes > Pin Holes", MoveNonPlatedPin,
            "<record>_NonPlatedPinHoles", exPointAt, {2950, 2000}, Saved);
      R.back().Prepare = MakeNonPlatedPin;
      Panel("RectPanelVias", Board, "VST1 > PCB > PCB Features > Vias", MoveVia,
            "<record>TopVias|<record>BottomVias", exPointAt, ViaAt,
            "Updated BoardOutlineTopVias in " + Part);
    }
  }
  return R;
}

class UpdateBoxesTableTest : public TExampleCopiesTest,
                             public ::testing::WithParamInterface<std::pair<TBoxRow, bool>>
{
protected:
  void TearDown() override
  {
    SetDriveRoot("C", "");
    TExampleCopiesTest::TearDown();
  }

  void WriteSettings(const std::vector<std::pair<std::string, int>>& aValues)
  {
    nlohmann::json Values = nlohmann::json::array();
    for (const auto& [Name, Value] : aValues)
      Values.push_back({{"name", Name}, {"type", "REG_DWORD"}, {"data", Value}});
    const std::string Key = "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks";
    Write("registry.json",
          nlohmann::json{{"format", "vantori-registry"},
                         {"version", 1},
                         {"keys", nlohmann::json::array({{{"key", Key}, {"values", Values}}})}}
              .dump(2));
  }

  std::string Run(const std::string& aArguments, const std::string& aScript = "")
  {
    std::string Answering = "--auto";
    if (!aScript.empty())
      Answering = "--script '" + Write("script.txt", aScript) + "'";
    return RunHostInFolder(Folder, Answering, aArguments, ExitCode);
  }

  /// Every CAD document of the drive, by its path below it.
  std::map<std::string, std::string> Documents()
  {
    std::map<std::string, std::string> Result;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder + "/c"))
      if (Entry.is_regular_file())
        Result[Entry.path().lexically_relative(Folder + "/c").string()] =
            Read(Entry.path().string());
    return Result;
  }

  /// The last write time of every CAD document of the drive, by its path below it.
  std::map<std::string, std::filesystem::file_time_type> WriteTimes()
  {
    std::map<std::string, std::filesystem::file_time_type> Result;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder + "/c"))
      if (Entry.is_regular_file())
        Result[Entry.path().lexically_relative(Folder + "/c").string()] = Entry.last_write_time();
    return Result;
  }

  int ExitCode = -1;
};

/// A part's features by name (the JSON of each, sub-features included) and its other top-level
/// values under the key "".
std::map<std::string, std::string> FeaturesOf(const std::string& aDocument)
{
  std::map<std::string, std::string> Result;
  auto Json = nlohmann::json::parse(aDocument);
  if (Json.contains("features"))
  {
    for (const auto& Feature : Json["features"])
      Result[Feature.value("name", "")] = Feature.dump();
    Json.erase("features");
  }
  // The name counters advance with every feature made or deleted: they follow the features.
  Json.erase("nameCounters");
  Result[""] = Json.dump();
  return Result;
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

/// Whether a feature of a part is one the box owns (named as one of the row's names).
std::function<bool(const std::string&)> OwnedIn(const std::string& aFeatures,
                                                const std::string& aRecord)
{
  std::vector<std::string> Names;
  for (size_t From = 0; From <= aFeatures.size();)
  {
    const size_t Bar = std::min(aFeatures.find('|', From), aFeatures.size());
    Names.push_back(Replace(aFeatures.substr(From, Bar - From), "<record>", aRecord));
    From = Bar + 1;
  }
  return [Names](const std::string& aName)
  {
    return std::any_of(Names.begin(), Names.end(),
                       [&](const std::string& N) { return aName == N; });
  };
}

TEST_P(UpdateBoxesTableTest, TheBoxUpdatesItsFeatureOnceAndNothingElse)
{
  const TBoxRow& Row = GetParam().first;
  const bool AssemblyActive = GetParam().second;
  const bool Rect = std::string(Row.Board) == cRect;
  const std::string Board = Example(Row.Board);
  if (Row.Prepare)
  {
    auto Json = nlohmann::json::parse(Read(Board));
    Row.Prepare(Json);
    std::ofstream(Board, std::ios::trunc) << Json.dump(2);
  }
  // Every feature option on; the four-layer board one part per stack-up record.
  std::vector<std::pair<std::string, int>> Options = {{"DoPads", 1},
                                                      {"DoVias", 1},
                                                      {"DoTracks", 1},
                                                      {"DoPolygons", 1},
                                                      {"DoPlanes", 1},
                                                      {"DoOverlays", 1},
                                                      {"DoOverlayText", 1},
                                                      {"DoAllPadHoles", 1},
                                                      {"DoAllViaHoles", 1},
                                                      {"DoCutOuts", 1},
                                                      {"DoKeepouts", 1},
                                                      {"DoHeightRules", 1},
                                                      {"MultiLayerMode", Rect ? 0 : 1}};
  WriteSettings(Options);
  const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  if (!Row.Tags.empty())
    EXPECT_EQ(Built.find("[messages] Error"), std::string::npos) << Built;
  const std::string Product =
      Rect ? "C:\\Designs\\Rectangular.sldasm" : "C:\\Designs\\FourLayer.sldasm";
  const auto Before = Documents();
  ASSERT_TRUE(Before.count(Rect ? "Designs/Rectangular.sldasm" : "Designs/FourLayer.sldasm"))
      << Built;

  auto Json = nlohmann::json::parse(Read(Board));
  Row.Edit(Json);
  std::ofstream(Board, std::ios::trunc) << Json.dump(2);

  const std::string Script =
      Row.Panel ? "Tick cbUpdateMode\nTick " + std::string(Row.Box) + "\nClick btnUpdate\n"
                : "Tick " + std::string(Row.Box) + "\nClick OK\n";
  const std::string Arguments = (AssemblyActive ? "--cad '" + Product + "' " : std::string()) +
                                "'" + Board + "' " +
                                (Row.Panel ? "--panel DoRovezavNew2014" : "UpdateOutlinePart");
  const std::string Output = Run(Arguments, Script);
  EXPECT_EQ(ExitCode, 0) << Output;
  const auto After = Documents();

  // The layer parts and the record each is named after.
  std::vector<std::pair<std::string, std::string>> Parts;
  for (const auto& [Path, Text] : Before)
    if (Path.ends_with("SubPart.sldprt"))
    {
      const std::string File = Path.substr(Path.rfind('/') + 1);
      const std::string Stem = Rect ? "RectangularOutLine" : "FourLayerOutLine";
      Parts.emplace_back(Path, File.substr(Stem.size(), File.size() - Stem.size() -
                                                            std::string("SubPart.sldprt").size()));
    }
  ASSERT_EQ(Parts.size(), Rect ? 1u : 3u);
  // Single-part boards name their extrusion "BoardOutline".
  const auto Record = [&](const std::string& aRecord) { return Rect ? "BoardOutline" : aRecord; };

  // (b) Every document but the parts the box changes is byte-equal; in those, every other feature.
  size_t PartsChanged = 0;
  bool OwnedChanged = false;
  for (const auto& [Path, Text] : Before)
  {
    SCOPED_TRACE(Path);
    ASSERT_TRUE(After.count(Path)) << Output;
    // A document the update left as it was is not written either.
    if (After.at(Path) == Text)
    {
      EXPECT_EQ(Output.find("[cad] saved C:\\" + Replace(Path, "/", "\\") + "\n"),
                std::string::npos)
          << Output;
      continue;
    }
    if (Row.Expect == exAssembly)
    {
      EXPECT_EQ(Path, Rect ? "Designs/Rectangular.sldasm" : "Designs/FourLayer.sldasm") << Output;
      ++PartsChanged;
      OwnedChanged = true;
      continue;
    }
    const std::string Changed = Path;
    const auto Part = std::find_if(Parts.begin(), Parts.end(),
                                   [&](const auto& aPart) { return aPart.first == Changed; });
    ASSERT_NE(Part, Parts.end()) << "changed: " << Path << "\n" << Output;
    ASSERT_NE(Row.Expect, exNothing) << Output;
    ++PartsChanged;
    const auto Owned = OwnedIn(Row.Feature, Record(Part->second));
    auto Old = FeaturesOf(Text), New = FeaturesOf(After.at(Path));
    EXPECT_EQ(Old[""], New[""]) << "a value other than a feature changed\n" << Output;
    for (const auto& [Name, Feature] : Old)
    {
      if (Name.empty())
        continue;
      if (Owned(Name))
      {
        OwnedChanged = OwnedChanged || !New.count(Name) || New[Name] != Feature;
        continue;
      }
      // A folder may list the box's new feature.
      if (Feature.find("FtrFolder") != std::string::npos)
        continue;
      EXPECT_TRUE(New.count(Name) && New[Name] == Feature) << Name << " changed\n" << Output;
    }
    for (const auto& [Name, Feature] : New)
    {
      // A folder may be made to hold the box's first feature of its kind, as a build makes it.
      if (!Old.count(Name) && Feature.find("FtrFolder") != std::string::npos)
        continue;
      EXPECT_TRUE(Old.count(Name) || Owned(Name)) << Name << " added\n" << Output;
      OwnedChanged = OwnedChanged || !Old.count(Name);
    }
  }
  if (Row.Expect != exNothing)
  {
    EXPECT_GT(PartsChanged, 0u) << Output;
    EXPECT_TRUE(OwnedChanged) << Row.Feature << " did not change\n" << Output;
  }

  // (a) The geometry of the box's feature, in every layer part that has it.
  TSimSwServer Cad;
  const auto Session = Cad.Start();
  SetDriveRoot("C", Folder + "/c");
  bool Found = Row.Expect != exPointAt;
  for (const auto& [Path, RecordName] : Parts)
  {
    if (Row.Expect == exNothing || Row.Expect == exChanged || Row.Expect == exAssembly)
      break;
    // The parts the box's update reached.
    if (After.at(Path) == Before.at(Path))
      continue;
    SCOPED_TRACE(Path);
    int Errors = 0, Warnings = 0;
    const auto Doc =
        Session->OpenDoc6("C:\\" + Replace(Path, "/", "\\"), swDocPART, 1, "", Errors, Warnings);
    ASSERT_TRUE(Doc) << Session->LastLoadError;
    const std::string Owned =
        Replace(Row.Feature.substr(0, Row.Feature.find('|')), "<record>", Record(RecordName));
    std::shared_ptr<IFeature> Feature;
    for (auto F = Doc->FirstFeature(); F; F = F->GetNextFeature())
      if (F->Name() == Owned)
        Feature = F;
    if (Row.Expect == exGone)
    {
      EXPECT_FALSE(Feature) << Owned << "\n" << Output;
      continue;
    }
    if (!Feature)
      continue;
    Found = true;
    std::shared_ptr<ISketch> Sketch;
    for (auto Sub = Feature->GetFirstSubFeature(); Sub && !Sketch; Sub = Sub->GetNextSubFeature())
      Sketch = std::dynamic_pointer_cast<ISketch>(Sub->GetSpecificFeature2());
    ASSERT_TRUE(Sketch) << Owned;
    bool At = false;
    for (const auto& S : SwProbe::SegmentsInModel(Sketch))
      for (const auto& P : {S.Start, S.End, S.Centre})
        At = At ||
             (std::abs(P[0] / cMetresPerMil - Row.Probe.first) < 0.5 &&
              std::abs(std::abs(P[1] != 0 ? P[1] : P[2]) / cMetresPerMil - Row.Probe.second) < 0.5);
    EXPECT_TRUE(At) << Owned << " has no point at (" << Row.Probe.first << ", " << Row.Probe.second
                    << ") mil\n"
                    << Output;
  }
  EXPECT_TRUE(Found) << "no part has " << Row.Feature << "\n" << Output;
  // Each tag is on its feature in one layer part.
  for (const auto& [Tag, Name] : Row.Tags)
  {
    std::vector<std::string> On;
    for (const auto& [Path, RecordName] : Parts)
    {
      int Errors = 0, Warnings = 0;
      const auto Doc =
          Session->OpenDoc6("C:\\" + Replace(Path, "/", "\\"), swDocPART, 1, "", Errors, Warnings);
      ASSERT_TRUE(Doc) << Session->LastLoadError;
      if (const auto Tagged = SwProbe::FeatureByTag(Doc, Tag))
        On.push_back(Tagged->Name());
    }
    EXPECT_EQ(On, std::vector<std::string>{Name}) << Tag << "\n" << Output;
  }

  // (c) The report row: for each layer part changed, or the box's error; nothing saved for it.
  if (Row.Expect == exNothing)
  {
    EXPECT_NE(Output.find("Error | " + Row.Row), std::string::npos) << Output;
    EXPECT_EQ(Output.find("[cad] saved"), std::string::npos) << Output;
  }
  else if (!Row.Row.empty())
    for (const auto& [Path, RecordName] : Parts)
      if (After.at(Path) != Before.at(Path))
        EXPECT_NE(Output.find(Replace(Row.Row, "<part>", Path.substr(Path.rfind('/') + 1))),
                  std::string::npos)
            << Output;

  // (d) The same update again leaves every document byte-equal; none is even written again (its
  // time stays), and no save is reported.
  const auto Times = WriteTimes();
  const std::string Again = Run(Arguments, Script);
  EXPECT_EQ(ExitCode, 0) << Again;
  EXPECT_EQ(Documents(), After) << Again;
  EXPECT_EQ(WriteTimes(), Times) << Again;
  EXPECT_EQ(Again.find("[cad] saved"), std::string::npos) << Again;
  EXPECT_EQ(Again.find("[messages] Error"),
            Row.Expect == exNothing ? Again.find("[messages] Error") : std::string::npos)
      << Again;
  // ... and says so for each part the first run changed.
  std::string Unchanged;
  if (Row.Row.starts_with("Saved outline part after update "))
    Unchanged = "Outline part unchanged after update <part>";
  else if (Row.Row.starts_with("Updated "))
    Unchanged = "Unchanged " + Row.Row.substr(std::string("Updated ").size());
  EXPECT_EQ(Again.find("Saved outline part after update"), std::string::npos) << Again;
  if (!Unchanged.empty())
    for (const auto& [Path, RecordName] : Parts)
      if (After.at(Path) != Before.at(Path))
        EXPECT_NE(Again.find(Replace(Unchanged, "<part>", Path.substr(Path.rfind('/') + 1))),
                  std::string::npos)
            << Again;
}

std::vector<std::pair<TBoxRow, bool>> Cases()
{
  std::vector<std::pair<TBoxRow, bool>> Result;
  for (const auto& Row : Rows())
    for (const bool Active : {true, false})
      Result.emplace_back(Row, Active);
  return Result;
}

INSTANTIATE_TEST_SUITE_P(Boxes, UpdateBoxesTableTest, ::testing::ValuesIn(Cases()),
                         [](const auto& aInfo) {
                           return aInfo.param.first.Name +
                                  (aInfo.param.second ? "_AssemblyActive" : "_NothingOpen");
                         });

} // namespace
