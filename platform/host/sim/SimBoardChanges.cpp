// Changes of seeded awkward boards in the PCB: each a board-file edit a designer makes, with the
// update of the model that covers it.
#include "platform/host/sim/SimBoardChanges.h"

#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimBoardNumbers.h"
#include "platform/host/sim/SimSketchRows.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{

using namespace BoardNumbers;
using nlohmann::json;

/// How far a moved object goes along X, in mil: within the room its cell leaves.
constexpr double cMoveMil = 25;
/// How far the right edge of the board moves out.
constexpr double cEdgeMoveMil = 50;

/// The board's extent: its outline's leftmost, lowest and rightmost points.
struct TExtent
{
  double Left = 1e300, Bottom = 1e300, Right = -1e300;
};

TExtent ExtentOf(const json& aBoard)
{
  TExtent E;
  for (const auto& Segment : aBoard["outline"]["segments"])
  {
    E.Left = std::min(E.Left, Segment["x"].get<double>());
    E.Right = std::max(E.Right, Segment["x"].get<double>());
    E.Bottom = std::min(E.Bottom, Segment["y"].get<double>());
  }
  return E;
}

double Num(const json& aObject, const char* aKey)
{
  return aObject.value(aKey, 0.0);
}

/// Applies aMap to every point of an object (x/y, x1/y1, x2/y2, cx/cy and point lists), its
/// children and texts too.
void MapPoints(json& aNode, const std::function<std::pair<double, double>(double, double)>& aMap)
{
  if (aNode.is_object())
  {
    for (const auto& [X, Y] :
         {std::pair<const char*, const char*>{"x", "y"}, {"x1", "y1"}, {"x2", "y2"}, {"cx", "cy"}})
      if (aNode.contains(X) && aNode.contains(Y) && aNode[X].is_number())
      {
        const auto [Nx, Ny] = aMap(aNode[X].get<double>(), aNode[Y].get<double>());
        aNode[X] = Nx, aNode[Y] = Ny;
      }
    for (auto& [Key, Value] : aNode.items())
      if (Key == "points")
        for (auto& P : Value)
        {
          const auto [Nx, Ny] = aMap(P[0].get<double>(), P[1].get<double>());
          P = json::array({Nx, Ny});
        }
      else if (Value.is_structured())
        MapPoints(Value, aMap);
  }
  else if (aNode.is_array())
    for (auto& Item : aNode)
      MapPoints(Item, aMap);
}

/// Moves every X of an object (its children and texts too) by aDx.
void ShiftX(json& aNode, double aDx)
{
  MapPoints(aNode, [aDx](double aX, double aY) { return std::pair<double, double>(aX + aDx, aY); });
}

double Rounded(double aValue)
{
  return std::round(aValue * 100) / 100 + 0.0;
}

bool IsFreeHole(const json& aObject)
{
  return aObject.value("kind", "") == "pad" && aObject.value("layer", "") == "MultiLayer" &&
         Num(aObject, "holeSize") > 0;
}

bool IsMountingHole(const json& aObject)
{
  return aObject.value("name", "").rfind("MH", 0) == 0;
}

bool IsCopperTrack(const json& aObject)
{
  const std::string Layer = aObject.value("layer", "");
  return aObject.value("kind", "") == "track" && !aObject.value("keepout", false) &&
         (Layer == "Top" || Layer == "Bottom");
}

bool IsCutOut(const json& aObject)
{
  return aObject.value("kind", "") == "region" && aObject.value("regionKind", "") == "boardCutout";
}

bool IsKeepout(const json& aObject)
{
  return aObject.value("keepout", false);
}

bool IsHeightRule(const json& aObject)
{
  return aObject.value("kind", "") == "rule" && aObject.value("ruleKind", "") == "height";
}

/// The middle of a keep-out object: its place, its track's middle, its arc's centre or its first
/// point.
std::pair<double, double> MiddleOf(const json& aObject)
{
  if (aObject.contains("cx"))
    return {Num(aObject, "cx"), Num(aObject, "cy")};
  if (aObject.contains("x1"))
    return {(Num(aObject, "x1") + Num(aObject, "x2")) / 2,
            (Num(aObject, "y1") + Num(aObject, "y2")) / 2};
  if (aObject.contains("points"))
    return {aObject["points"][0][0].get<double>(), aObject["points"][0][1].get<double>()};
  return {Num(aObject, "x"), Num(aObject, "y")};
}

/// The dialog's script ticking the named boxes.
std::string DialogScript(const std::vector<std::string>& aBoxes)
{
  std::string Script;
  for (const auto& Box : aBoxes)
    Script += "Tick " + Box + "\n";
  return Script + "Click OK\n";
}

std::string HoleBox(const json& aPad);

class TPcbChanger
{
public:
  TPcbChanger(uint32_t aSeed, const std::string& aBoard, const std::string& aSettings)
      : fRandom(aSeed * 2654435761u + 97u), fBoard(json::parse(aBoard, nullptr, false))
  {
    if (fBoard.is_discarded() || !fBoard.contains("outline") || !fBoard.contains("objects"))
      throw std::invalid_argument("no board file");
    fExtent = ExtentOf(fBoard);
    const json Settings = json::parse(aSettings, nullptr, false);
    if (Settings.is_object())
      for (const auto& Key : Settings.value("keys", json::array()))
        for (const auto& Value : Key.value("values", json::array()))
          if (Value.value("type", "") == "REG_DWORD")
            fOn[Value.value("name", "")] = Value.value("data", 0) != 0;
  }
  TPcbChange Make();

private:
  size_t Draw(size_t aCount) { return fRandom() % aCount; }
  /// The indexes of the board's objects for which aWhich holds.
  std::vector<size_t> Indexes(const std::function<bool(const json&)>& aWhich) const
  {
    std::vector<size_t> Found;
    for (size_t I = 0; I < fBoard["objects"].size(); ++I)
      if (aWhich(fBoard["objects"][I]))
        Found.push_back(I);
    return Found;
  }
  json& Objects() { return fBoard["objects"]; }
  /// A free place in the board's bottom margin, clear of its corners, its bite and its cells.
  std::pair<double, double> MarginPlace() const
  {
    return {fExtent.Left + cEdgeMarginMil + cCellMil / 2.0, fExtent.Bottom + cEdgeMarginMil / 2.0};
  }
  void Dialog(const std::vector<std::string>& aBoxes)
  {
    fChange.Command = "UpdateOutlinePart";
    fChange.Script = DialogScript(aBoxes);
  }
  /// The panel's PCB tab with the named boxes (paths below "PCB") ticked.
  void Panel(const std::vector<std::string>& aBoxes)
  {
    fChange.Command = "--panel DoRovezavNew2014";
    fChange.Script = "Tick cbUpdateMode\n";
    for (const auto& Box : aBoxes)
      fChange.Script += "Tick VST1 > PCB > " + Box + "\n";
    fChange.Script += "Click btnUpdate\n";
    fChange.WithAssembly = false;
  }
  bool On(const std::string& aOption) const
  {
    const auto At = fOn.find(aOption);
    return At != fOn.end() && At->second;
  }
  /// The panel's stack-up records in "MultiLayerMode": one per copper layer but the last, the
  /// last of them named after the bottom layer; a stack of two copper layers or fewer is one
  /// record, named after the top layer, that holds both sides.
  std::vector<std::string> Records() const
  {
    const size_t Copper =
        fBoard.value("stackup", json::object()).value("layers", json::array()).size();
    std::vector<std::string> Names = {"Top Layer"};
    for (size_t K = 1; K + 2 < Copper; ++K)
      Names.push_back("Mid-Layer " + std::to_string(K));
    if (Copper > 2)
      Names.push_back("Bottom Layer");
    return Names;
  }
  /// The panel's box of a copper feature of a side ("Traces"): per stack-up record in
  /// "MultiLayerMode".
  std::string CopperBox(const std::string& aLayer, const std::string& aFeature) const
  {
    if (!On("MultiLayerMode"))
      return "PCB Features > " + aFeature;
    const auto Names = Records();
    return "Layers > " + (aLayer == "Top" ? Names.front() : Names.back()) + " > " + aFeature;
  }
  /// The update of a free hole: its box of the dialog, or where the settings draw pads (a
  /// hole's pad is drawn with the pads, on every copper layer) the panel's hole and pad boxes.
  void HoleUpdate(const json& aPad)
  {
    if (!On("DoPads"))
      return Dialog({HoleBox(aPad)});
    std::vector<std::string> Boxes = {IsMountingHole(aPad) ? "Holes > Mounting Holes"
                                                           : "Holes > Pin Holes"};
    if (On("MultiLayerMode"))
      for (const auto& Record : Records())
        Boxes.push_back("Layers > " + Record + " > Pads");
    else
      Boxes.push_back(CopperBox("Top", "Pads"));
    Panel(Boxes);
  }
  void Sync()
  {
    fChange.Command = "SynchSwComponentLocations";
    fChange.Assemblies = true;
  }

  void MoveEdge();
  void MoveHole(size_t aIndex);
  void AddHole();
  void DeleteHole(size_t aIndex);
  void MoveVia(size_t aIndex);
  void AddTrack();
  void AddPour();
  void DeleteTrack(size_t aIndex);
  void MoveCutOut(size_t aIndex);
  void DeleteCutOut(size_t aIndex);
  void AddKeepout();
  void DeleteKeepout(size_t aIndex);
  void AddRule();
  void DeleteRule(size_t aIndex);
  void MoveComponent(size_t aIndex);
  void TurnComponent(size_t aIndex);
  void FlipComponent(size_t aIndex);

  std::mt19937 fRandom;
  json fBoard;
  TExtent fExtent;
  /// The settings' options, on or off.
  std::map<std::string, bool> fOn;
  TPcbChange fChange;
};

void TPcbChanger::MoveEdge()
{
  // Everything right of the margin's inner side: the right corners whole, arcs with their centres.
  const double From = fExtent.Right - cEdgeMarginMil;
  for (auto& Segment : fBoard["outline"]["segments"])
    for (const char* Key : {"x", "cx"})
      if (Segment.contains(Key) && Segment[Key].get<double>() > From)
        Segment[Key] = Segment[Key].get<double>() + cEdgeMoveMil;
  // The outline drawn again on a mechanical layer moves with it.
  for (auto& Object : Objects())
    if (Object.value("layer", "").rfind("Mech", 0) == 0)
      for (const char* Key : {"x1", "x2", "cx"})
        if (Object.contains(Key) && Object[Key].get<double>() > From)
          Object[Key] = Object[Key].get<double>() + cEdgeMoveMil;
  fChange.What = "the right edge 50 mil out";
  Dialog({"Board Outline"});
}

/// The dialog's box that updates a free hole: mounting or pin, plated or not.
std::string HoleBox(const json& aPad)
{
  const bool Mounting = aPad.value("name", "").rfind("MH", 0) == 0;
  // A pad without "plated" is plated, as the board file reads it.
  const bool Plated = aPad.value("plated", true);
  return std::string(Plated ? "Plated" : "Non-Plated") + (Mounting ? " Mounting" : "");
}

void TPcbChanger::MoveHole(size_t aIndex)
{
  json& Pad = Objects()[aIndex];
  Pad["x"] = Num(Pad, "x") + cMoveMil;
  fChange.What = Pad.value("name", "") + " 25 mil along X";
  HoleUpdate(Pad);
}

void TPcbChanger::AddHole()
{
  const auto [X, Y] = MarginPlace();
  const bool Plated = Draw(2) == 0;
  const json Pad = {{"kind", "pad"}, {"layer", "MultiLayer"}, {"name", "MH900"},  {"x", X},
                    {"y", Y},        {"holeSize", 60},        {"plated", Plated}, {"xSize", 100},
                    {"ySize", 100},  {"shape", "round"}};
  Objects().push_back(Pad);
  fChange.What = std::string(Plated ? "plated" : "non-plated") + " MH900 in the bottom margin";
  HoleUpdate(Pad);
}

void TPcbChanger::DeleteHole(size_t aIndex)
{
  const json Pad = Objects()[aIndex];
  Objects().erase(aIndex);
  fChange.What = Pad.value("name", "");
  HoleUpdate(Pad);
}

void TPcbChanger::MoveVia(size_t aIndex)
{
  json& Via = Objects()[aIndex];
  Via["x"] = Num(Via, "x") + cMoveMil;
  fChange.What = "the via at " + std::to_string(std::lround(Num(Via, "x") - cMoveMil)) + ", " +
                 std::to_string(std::lround(Num(Via, "y"))) + " 25 mil along X";
  // The via's hole and pad, each where the settings build it. Built per stack-up record, a via
  // has its pad on each record it spans (a blind one on an inner record too): every record's Vias
  // box is ticked.
  std::vector<std::string> Boxes;
  if (On("DoAllViaHoles"))
    Boxes.push_back("Holes > Via Holes");
  if (On("DoVias") && On("MultiLayerMode"))
    for (const auto& Record : Records())
      Boxes.push_back("Layers > " + Record + " > Vias");
  else if (On("DoVias"))
    Boxes.push_back(CopperBox("Top", "Vias"));
  Panel(Boxes);
}

void TPcbChanger::AddTrack()
{
  const auto [X, Y] = MarginPlace();
  const std::string Layer = Draw(2) == 0 ? "Top" : "Bottom";
  Objects().push_back({{"kind", "track"},
                       {"layer", Layer},
                       {"x1", X - 80},
                       {"y1", Y},
                       {"x2", X + 80},
                       {"y2", Y + 40},
                       {"width", 10},
                       {"net", "VCC"}});
  fChange.What = "a track on " + Layer + " in the bottom margin";
  Panel({CopperBox(Layer, "Traces")});
}

void TPcbChanger::AddPour()
{
  const auto [X, Y] = MarginPlace();
  const std::string Layer = Draw(2) == 0 ? "Top" : "Bottom";
  const json Points = {{X - 80, Y - 20}, {X + 80, Y - 20}, {X + 80, Y + 40}, {X - 80, Y + 40}};
  json Segments = json::array();
  for (const auto& P : Points)
    Segments.push_back({{"kind", "line"}, {"x", P[0]}, {"y", P[1]}});
  Objects().push_back(
      {{"kind", "polygon"},
       {"layer", Layer},
       {"net", "VCC"},
       {"name", "PourAdded"},
       {"hatchStyle", "solid"},
       {"segments", Segments},
       {"pieces",
        json::array(
            {{{"kind", "region"}, {"layer", Layer}, {"net", "VCC"}, {"points", Points}}})}});
  fChange.What = "a pour of VCC on " + Layer + " in the bottom margin";
  Panel({CopperBox(Layer, "Polygons")});
}

void TPcbChanger::DeleteTrack(size_t aIndex)
{
  const std::string Layer = Objects()[aIndex]["layer"];
  fChange.What = "a track on " + Layer + ": " + Objects()[aIndex].dump();
  Objects().erase(aIndex);
  Panel({CopperBox(Layer, "Traces")});
}

void TPcbChanger::MoveCutOut(size_t aIndex)
{
  json& CutOut = Objects()[aIndex];
  // Toward the board's middle: a cut-out near an edge keeps clear of it.
  const double Middle = (fExtent.Left + fExtent.Right) / 2;
  const double Dx = CutOut["points"][0][0].get<double>() < Middle ? cMoveMil : -cMoveMil;
  for (auto& P : CutOut["points"])
    P[0] = Rounded(P[0].get<double>() + Dx);
  fChange.What = CutOut.value("name", "") + " " + std::to_string(std::lround(Dx)) + " mil along X";
  Panel({"Cut Outs"});
}

void TPcbChanger::DeleteCutOut(size_t aIndex)
{
  fChange.What = Objects()[aIndex].value("name", "");
  Objects().erase(aIndex);
  Panel({"Cut Outs"});
}

void TPcbChanger::AddKeepout()
{
  const auto [X, Y] = MarginPlace();
  const std::string Layer = Draw(2) == 0 ? "Top" : "Bottom";
  Objects().push_back({{"kind", "fill"},
                       {"layer", Layer},
                       {"keepout", true},
                       {"x1", X - 100},
                       {"y1", Y - 60},
                       {"x2", X + 100},
                       {"y2", Y + 60}});
  fChange.What = "a keep-out fill on " + Layer + " in the bottom margin";
  Panel({"Keepouts"});
}

void TPcbChanger::DeleteKeepout(size_t aIndex)
{
  // The whole keep-out: every keep-out object on its layer whose middle is in its cell.
  const auto Cell = [&](const json& aObject)
  {
    const auto [X, Y] = MiddleOf(aObject);
    return std::pair<long, long>(
        std::lround(std::floor((X - fExtent.Left - cEdgeMarginMil) / cCellMil)),
        std::lround(std::floor((Y - fExtent.Bottom - cEdgeMarginMil) / cCellMil)));
  };
  const json Picked = Objects()[aIndex];
  const auto Where = Cell(Picked);
  int Deleted = 0;
  for (size_t I = Objects().size(); I-- > 0;)
    if (IsKeepout(Objects()[I]) && Objects()[I]["layer"] == Picked["layer"] &&
        Cell(Objects()[I]) == Where)
    {
      Objects().erase(I);
      ++Deleted;
    }
  const auto [X, Y] = MiddleOf(Picked);
  fChange.What = "the keep-out of " + std::to_string(Deleted) + " objects on " +
                 Picked["layer"].get<std::string>() + " about " + std::to_string(std::lround(X)) +
                 ", " + std::to_string(std::lround(Y));
  Panel({"Keepouts"});
}

void TPcbChanger::AddRule()
{
  const auto [X, Y] = MarginPlace();
  const std::string Name = "RoomAdded";
  const double H = 100, V = 60;
  json Segments = json::array();
  for (const auto& [Px, Py] : {std::pair{X - H, Y - V}, std::pair{X + H, Y - V},
                               std::pair{X + H, Y + V}, std::pair{X - H, Y + V}})
    Segments.push_back({{"kind", "line"}, {"x", Px}, {"y", Py}});
  Objects().push_back({{"kind", "rule"},
                       {"ruleKind", "room"},
                       {"layer", "Top"},
                       {"name", Name},
                       {"confine", "in"},
                       {"segments", Segments}});
  Objects().push_back({{"kind", "rule"},
                       {"ruleKind", "height"},
                       {"name", Name + "Height"},
                       {"scope1", "OnLayer('Top Layer') and TouchesRoom(" + Name + ")"},
                       {"maxHeight", 200},
                       {"preferedHeight", 100}});
  fChange.What = "a room with a height rule on Top in the bottom margin";
  Panel({"Height Rules"});
}

void TPcbChanger::DeleteRule(size_t aIndex)
{
  // The rule and the room it names.
  const std::string Rule = Objects()[aIndex]["name"];
  const std::string Room =
      Rule.size() > 6 && Rule.ends_with("Height") ? Rule.substr(0, Rule.size() - 6) : std::string();
  for (size_t I = Objects().size(); I-- > 0;)
    if (Objects()[I].value("kind", "") == "rule" &&
        (Objects()[I].value("name", "") == Rule || Objects()[I].value("name", "") == Room))
      Objects().erase(I);
  fChange.What = Rule + (Room.empty() ? "" : " and its room " + Room);
  Panel({"Height Rules"});
}

void TPcbChanger::MoveComponent(size_t aIndex)
{
  json& Component = Objects()[aIndex];
  ShiftX(Component, cMoveMil);
  fChange.What = Component["designator"].value("text", "") + " at " +
                 std::to_string(std::lround(Num(Component, "x") - cMoveMil)) + ", " +
                 std::to_string(std::lround(Num(Component, "y"))) + " 25 mil along X";
  Sync();
}

/// A quarter turn of a component anticlockwise about its origin, its pads, texts and body turned
/// with it, as the PCB turns it.
void TurnComponentJson(json& aComponent)
{
  const double Cx = Num(aComponent, "x"), Cy = Num(aComponent, "y");
  const auto Turn = [&](double aX, double aY)
  { return std::pair<double, double>(Rounded(Cx - (aY - Cy)), Rounded(Cy + (aX - Cx))); };
  for (auto& Child : aComponent["children"])
  {
    MapPoints(Child, Turn);
    if (Child.value("kind", "") == "pad")
      Child["rotation"] = std::fmod(Num(Child, "rotation") + 90, 360);
  }
  // Its designator and comment texts turn about its origin too.
  for (const char* Text : {"designator", "comment"})
    if (aComponent.contains(Text))
    {
      MapPoints(aComponent[Text], Turn);
      aComponent[Text]["rotation"] = std::fmod(Num(aComponent[Text], "rotation") + 90, 360);
    }
  aComponent["rotation"] = std::fmod(Num(aComponent, "rotation") + 90, 360);
}

/// A component's designator and place, as a change names it.
std::string ComponentName(const json& aComponent)
{
  return aComponent["designator"].value("text", "") + " at " +
         std::to_string(std::lround(Num(aComponent, "x"))) + ", " +
         std::to_string(std::lround(Num(aComponent, "y")));
}

void TPcbChanger::TurnComponent(size_t aIndex)
{
  json& Component = Objects()[aIndex];
  fChange.What = ComponentName(Component) + " turned 90 degrees";
  TurnComponentJson(Component);
  // A text turned off the sheet (below or left of its origin) stands at the component's origin,
  // where the board file can hold it.
  for (const char* Text : {"designator", "comment"})
    if (Component.contains(Text) &&
        (Num(Component[Text], "x") < 0 || Num(Component[Text], "y") < 0))
    {
      Component[Text]["x"] = Component["x"];
      Component[Text]["y"] = Component["y"];
    }
  Sync();
}

/// A component on the other side, mirrored about its origin's vertical: its pads, tracks and
/// designator, with aWhole its body and comment too (as the PCB flips it), each side's layer the
/// other's; its rotation kept.
void FlipComponentJson(json& aComponent, bool aWhole)
{
  const double Cx = Num(aComponent, "x");
  const bool ToBottom = aComponent.value("layer", "Top") == "Top";
  const auto Mirror = [&](double aX, double aY)
  { return std::pair<double, double>(Rounded(2 * Cx - aX), aY); };
  const auto OtherSide = [](json& aObject)
  {
    static const std::pair<const char*, const char*> Sides[] = {{"Top", "Bottom"},
                                                                {"TopOverlay", "BottomOverlay"}};
    const std::string Layer = aObject.value("layer", "");
    for (const auto& [A, B] : Sides)
      if (Layer == A || Layer == B)
        aObject["layer"] = Layer == A ? B : A;
  };
  for (auto& Child : aComponent["children"])
  {
    if (aWhole || Child.value("kind", "") != "body")
      MapPoints(Child, Mirror);
    OtherSide(Child);
  }
  MapPoints(aComponent["designator"], Mirror);
  OtherSide(aComponent["designator"]);
  aComponent["designator"]["mirror"] = ToBottom;
  if (!ToBottom)
    aComponent["designator"].erase("mirror");
  if (aWhole && aComponent.contains("comment"))
  {
    json& Comment = aComponent["comment"];
    MapPoints(Comment, Mirror);
    OtherSide(Comment);
    if (Comment.value("mirror", false))
      Comment.erase("mirror");
    else
      Comment["mirror"] = true;
  }
  OtherSide(aComponent);
}

/// A component's designator and place, and the side a flip takes it to.
std::string FlipName(const json& aComponent)
{
  return ComponentName(aComponent) + " flipped to the " +
         (aComponent.value("layer", "Top") == "Top" ? "bottom" : "top");
}

void TPcbChanger::FlipComponent(size_t aIndex)
{
  json& Component = Objects()[aIndex];
  fChange.What = FlipName(Component);
  FlipComponentJson(Component, false);
  Sync();
}

TPcbChange TPcbChanger::Make()
{
  const bool PinHoles = On("DoAllPadHoles");
  const auto Holes =
      Indexes([&](const json& aObject)
              { return IsFreeHole(aObject) && (PinHoles || IsMountingHole(aObject)); });
  const auto Vias = Indexes([](const json& aObject) { return aObject.value("kind", "") == "via"; });
  const auto Tracks = Indexes(IsCopperTrack);
  const auto CutOuts = Indexes(IsCutOut);
  const auto Keepouts = Indexes(IsKeepout);
  const auto Rules = Indexes(IsHeightRule);
  const auto Components =
      Indexes([](const json& aObject) { return aObject.value("kind", "") == "component"; });
  // Each kind of change with the objects it can be made to (none: made anew).
  using TMaker = void (TPcbChanger::*)(size_t);
  struct TKind
  {
    const char* Name;
    const std::vector<size_t>* On;
    TMaker Make;
    void (TPcbChanger::*MakeAnew)();
  };
  const TKind Kinds[] = {{"edge moved", nullptr, nullptr, &TPcbChanger::MoveEdge},
                         {"hole moved", &Holes, &TPcbChanger::MoveHole, nullptr},
                         {"hole added", nullptr, nullptr, &TPcbChanger::AddHole},
                         {"hole deleted", &Holes, &TPcbChanger::DeleteHole, nullptr},
                         {"via moved", &Vias, &TPcbChanger::MoveVia, nullptr},
                         {"track added", nullptr, nullptr, &TPcbChanger::AddTrack},
                         {"track deleted", &Tracks, &TPcbChanger::DeleteTrack, nullptr},
                         {"cut-out moved", &CutOuts, &TPcbChanger::MoveCutOut, nullptr},
                         {"cut-out deleted", &CutOuts, &TPcbChanger::DeleteCutOut, nullptr},
                         {"keep-out added", nullptr, nullptr, &TPcbChanger::AddKeepout},
                         {"keep-out deleted", &Keepouts, &TPcbChanger::DeleteKeepout, nullptr},
                         {"rule added", nullptr, nullptr, &TPcbChanger::AddRule},
                         {"rule deleted", &Rules, &TPcbChanger::DeleteRule, nullptr},
                         {"component moved", &Components, &TPcbChanger::MoveComponent, nullptr},
                         {"component turned", &Components, &TPcbChanger::TurnComponent, nullptr},
                         {"component flipped", &Components, &TPcbChanger::FlipComponent, nullptr}};
  // A change of a feature the settings leave out of the model has no update to cover it.
  const std::map<std::string, bool> Built = {{"track added", On("DoTracks")},
                                             {"track deleted", On("DoTracks")},
                                             {"via moved", On("DoVias") || On("DoAllViaHoles")},
                                             {"cut-out moved", On("DoCutOuts")},
                                             {"cut-out deleted", On("DoCutOuts")},
                                             {"keep-out added", On("DoKeepouts")},
                                             {"keep-out deleted", On("DoKeepouts")},
                                             {"rule added", On("DoHeightRules")},
                                             {"rule deleted", On("DoHeightRules")}};
  std::vector<const TKind*> Possible;
  for (const auto& Kind : Kinds)
    if ((!Kind.On || !Kind.On->empty()) && (!Built.count(Kind.Name) || Built.at(Kind.Name)))
      Possible.push_back(&Kind);
  const TKind* Kind = Possible[Draw(Possible.size())];
  // A pour added, drawn apart from a track added where the settings build pours, so that the
  // other kinds keep their seeds.
  const TKind Pour = {"pour added", nullptr, nullptr, &TPcbChanger::AddPour};
  if (Kind->MakeAnew == &TPcbChanger::AddTrack && On("DoPolygons") && Draw(2) == 1)
    Kind = &Pour;
  fChange.Kind = Kind->Name;
  if (Kind->On)
    (this->*Kind->Make)((*Kind->On)[Draw(Kind->On->size())]);
  else
    (this->*Kind->MakeAnew)();
  // Through the board file reader and writer: the text a save of the changed board writes.
  const std::string Name = fBoard.value("fileName", "changed.PcbDoc");
  const TBoardFileRead Read = ReadBoardJson(fBoard.dump(), Name, nullptr);
  if (!Read.Board)
    throw std::logic_error("changed board: " + Read.Error);
  fChange.Board = WriteBoardJson(*Read.Board);
  return fChange;
}

} // namespace

TPcbChange ChangeAwkwardPcb(uint32_t aSeed, const std::string& aBoard, const std::string& aSettings)
{
  return TPcbChanger(aSeed, aBoard, aSettings).Make();
}

// ---- changes in the model

namespace
{

/// Metres per mil: the model's unit.
constexpr double cMetresPerMil = 2.54e-5;

json ReadJsonFile(const std::string& aFile)
{
  std::ifstream In(aFile, std::ios::binary);
  std::ostringstream Text;
  Text << In.rdbuf();
  json Doc = json::parse(Text.str(), nullptr, false);
  if (!In || Doc.is_discarded())
    throw std::runtime_error("no CAD document " + aFile);
  // Edited as a person moves one entity: each line and arc an object of its own.
  ExpandSketchRows(Doc);
  return Doc;
}

void WriteJsonFile(const std::string& aFile, const json& aDoc)
{
  std::ofstream Out(aFile, std::ios::binary | std::ios::trunc);
  Out << aDoc.dump(2);
  if (!Out)
    throw std::runtime_error("cannot write " + aFile);
}

/// Every sketch entity of a document's features (their sub-features' sketches too).
void ForEachSketchEntity(json& aFeature, const std::function<void(json&)>& aDo)
{
  if (aFeature.contains("sketch"))
    for (auto& Entity : aFeature["sketch"]["entities"])
      aDo(Entity);
  if (aFeature.contains("subFeatures"))
    for (auto& Sub : aFeature["subFeatures"])
      ForEachSketchEntity(Sub, aDo);
}

class TModelChanger
{
public:
  TModelChanger(uint32_t aSeed, const std::string& aBoard, const std::string& aDriveC)
      : fRandom(aSeed * 2246822519u + 131u), fBoard(json::parse(aBoard, nullptr, false)),
        fDriveC(aDriveC)
  {
    if (fBoard.is_discarded() || !fBoard.contains("objects"))
      throw std::invalid_argument("no board file");
    fOx = fBoard["origin"].value("x", 0.0), fOy = fBoard["origin"].value("y", 0.0);
    std::string Pcb = fBoard.value("fileName", "");
    std::replace(Pcb.begin(), Pcb.end(), '\\', '/');
    fAssembly = fDriveC + Pcb.substr(2, Pcb.rfind('.') - 2) + ".sldasm";
    // The board's parts: each part beside the assembly named after the board's outline
    // ("Seed7OutLineTop Layer_CoreSubPart.sldprt"), with the extrusion of the board in it.
    const std::string Folder = fDriveC + Pcb.substr(2, Pcb.rfind('/') - 2);
    const std::string Prefix =
        Pcb.substr(Pcb.rfind('/') + 1, Pcb.rfind('.') - Pcb.rfind('/') - 1) + "OutLine";
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
      if (Entry.path().extension() == ".sldprt" &&
          Entry.path().filename().string().rfind(Prefix, 0) == 0)
        fParts.push_back(Entry.path().string());
    std::sort(fParts.begin(), fParts.end());
    if (fParts.empty())
      throw std::runtime_error("no board part beside " + fAssembly);
  }
  TModelChange Make();

private:
  size_t Draw(size_t aCount) { return fRandom() % aCount; }
  json& Objects() { return fBoard["objects"]; }

  /// The number of board parts in which aEdit changed something; each changed part written.
  int EditParts(const std::function<bool(json&)>& aEdit)
  {
    int Edited = 0;
    for (const auto& Part : fParts)
    {
      json Doc = ReadJsonFile(Part);
      if (!aEdit(Doc))
        continue;
      WriteJsonFile(Part, Doc);
      ++Edited;
    }
    return Edited;
  }

  void MoveHole(size_t aIndex);
  void MoveCutOut(size_t aIndex);
  void DeleteCutOut(size_t aIndex);
  void MoveComponent(size_t aIndex);
  void TurnComponent(size_t aIndex);
  void FlipComponent(size_t aIndex);
  void MoveEverything();
  void MoveBoardAlone();
  void ChangeThickness();
  double BoardThickness();
  json* PartOf(json& aAssembly, const json& aComponent);

  std::mt19937 fRandom;
  json fBoard;
  std::string fDriveC, fAssembly;
  std::vector<std::string> fParts;
  double fOx = 0, fOy = 0;
  /// The board lies along X and Y in the model (else along X and -Z).
  bool fFront = true;
  TModelChange fChange;
};

} // namespace

void TModelChanger::MoveHole(size_t aIndex)
{
  json& Pad = Objects()[aIndex];
  const double X = (Num(Pad, "x") - fOx) * cMetresPerMil, Y = (Num(Pad, "y") - fOy) * cMetresPerMil;
  const int Moved = EditParts(
      [&](json& aDoc)
      {
        bool Edited = false;
        for (auto& Feature : aDoc["features"])
          ForEachSketchEntity(Feature,
                              [&](json& aEntity)
                              {
                                if (aEntity.value("kind", "") != "circle" ||
                                    std::fabs(aEntity["centre"][0].get<double>() - X) > 1e-9 ||
                                    std::fabs(aEntity["centre"][1].get<double>() - Y) > 1e-9)
                                  return;
                                aEntity["centre"][0] = X + cMoveMil * cMetresPerMil;
                                Edited = true;
                              });
        return Edited;
      });
  if (Moved == 0)
    throw std::runtime_error("no hole " + Pad.value("name", "") + " in the board part");
  Pad["x"] = Num(Pad, "x") + cMoveMil;
  fChange.What = Pad.value("name", "") + " 25 mil along X";
  fChange.Rows = {"There are 1 Mounting Holes, do you want to delete them?"};
}

/// The name of the extrusion of the board in a part document ("BoardOutline", "Top
/// Layer_PrePreg"); empty when it has none.
std::string ExtrusionOf(const json& aPart)
{
  for (const auto& Feature : aPart.value("features", json::array()))
    if (Feature.value("type", "") == "Extrusion")
      return Feature.value("name", "");
  return "";
}

/// The name of the cut feature the build makes of a cut-out region in a part document.
std::string CutOutFeature(const json& aPart, const json& aRegion)
{
  return ExtrusionOf(aPart) + "_" + aRegion.value("name", "");
}

void TModelChanger::MoveCutOut(size_t aIndex)
{
  json& Region = Objects()[aIndex];
  const std::string Name = Region.value("name", "");
  const double Middle = (ExtentOf(fBoard).Left + ExtentOf(fBoard).Right) / 2;
  const double Dx = Region["points"][0][0].get<double>() < Middle ? cMoveMil : -cMoveMil;
  const int Moved = EditParts(
      [&](json& aDoc)
      {
        bool Edited = false;
        const std::string Cut = CutOutFeature(aDoc, Region);
        for (auto& Feature : aDoc["features"])
          if (Feature.value("name", "") == Cut)
            ForEachSketchEntity(Feature,
                                [&](json& aEntity)
                                {
                                  for (const char* Point : {"start", "end", "centre"})
                                    if (aEntity.contains(Point))
                                      aEntity[Point][0] =
                                          aEntity[Point][0].get<double>() + Dx * cMetresPerMil;
                                  Edited = true;
                                });
        return Edited;
      });
  if (Moved == 0)
    throw std::runtime_error("no cut-out " + Name + " in the board part");
  for (auto& P : Region["points"])
    P[0] = Rounded(P[0].get<double>() + Dx);
  fChange.What = Region.value("name", "") + " " + std::to_string(std::lround(Dx)) + " mil along X";
}

void TModelChanger::DeleteCutOut(size_t aIndex)
{
  const std::string Name = Objects()[aIndex].value("name", "");
  const int Deleted = EditParts(
      [&](json& aDoc)
      {
        const std::string Cut = CutOutFeature(aDoc, Objects()[aIndex]);
        auto& Features = aDoc["features"];
        const size_t Before = Features.size();
        for (size_t I = Features.size(); I-- > 0;)
          if (Features[I].value("name", "") == Cut)
            Features.erase(I);
        // And from the folder that holds it.
        for (auto& Feature : Features)
          if (Feature.contains("members"))
          {
            auto& Members = Feature["members"];
            for (size_t I = Members.size(); I-- > 0;)
              if (Members[I] == Cut)
                Members.erase(I);
          }
        return Features.size() != Before;
      });
  if (Deleted == 0)
    throw std::runtime_error("no cut-out " + Name + " in the board part");
  fChange.What = Objects()[aIndex].value("name", "");
  fChange.Rows = {"Cut-out deleted in the model : " + fChange.What};
  Objects().erase(aIndex);
}

namespace
{

/// The placed parts of an assembly document (its "Reference" features).
std::vector<json*> PlacedParts(json& aAssembly)
{
  std::vector<json*> Parts;
  for (auto& Feature : aAssembly["features"])
    if (Feature.value("type", "") == "Reference" && Feature.contains("component"))
      Parts.push_back(&Feature);
  return Parts;
}

} // namespace

/// The placed part of a component in the product assembly: the one at its place (each component
/// of a seeded board has a place of its own), the board lying along X and Y (front) or along X
/// and -Z.
json* TModelChanger::PartOf(json& aAssembly, const json& aComponent)
{
  const double X = (Num(aComponent, "x") - fOx) * cMetresPerMil,
               Y = (Num(aComponent, "y") - fOy) * cMetresPerMil;
  for (json* Part : PlacedParts(aAssembly))
  {
    const json& T = (*Part)["component"]["transform"];
    const double Tx = T[9], Ty = T[10], Tz = T[11];
    if (std::fabs(Tx - X) > 1e-7)
      continue;
    if (std::fabs(Ty - Y) < 1e-7)
      fFront = true;
    else if (std::fabs(-Tz - Y) < 1e-7)
      fFront = false;
    else
      continue;
    return Part;
  }
  throw std::runtime_error("no placed part for " + ComponentName(aComponent));
}

void TModelChanger::MoveComponent(size_t aIndex)
{
  json& Component = Objects()[aIndex];
  json Assembly = ReadJsonFile(fAssembly);
  json& Transform = (*PartOf(Assembly, Component))["component"]["transform"];
  Transform[9] = Transform[9].get<double>() + cMoveMil * cMetresPerMil;
  WriteJsonFile(fAssembly, Assembly);
  fChange.What = ComponentName(Component) + " 25 mil along X";
  ShiftX(Component, cMoveMil);
  fChange.Rows = {Component["designator"].value("text", "") + "  Moved "};
}

void TModelChanger::TurnComponent(size_t aIndex)
{
  json& Component = Objects()[aIndex];
  json Assembly = ReadJsonFile(fAssembly);
  json& Transform = (*PartOf(Assembly, Component))["component"]["transform"];
  // A quarter turn about the board's normal (points as rows times the matrix): each row
  // (a, b, c) of the turn becomes the row turned a quarter in the board's plane.
  for (int Row = 0; Row < 3; ++Row)
  {
    const double A = Transform[3 * Row], B = Transform[3 * Row + 1], C = Transform[3 * Row + 2];
    if (fFront)
      Transform[3 * Row] = -B, Transform[3 * Row + 1] = A;
    else
      Transform[3 * Row] = C, Transform[3 * Row + 2] = -A;
  }
  WriteJsonFile(fAssembly, Assembly);
  fChange.What = ComponentName(Component) + " turned 90 degrees";
  TurnComponentJson(Component);
  fChange.Rows = {Component["designator"].value("text", "") + "  Moved "};
}

namespace
{

/// Whether a placed part stands on the board's top: its own up axis (Z in the front orientation,
/// Y in the classic one) points up the board's normal.
bool OnTop(const json& aTransform, bool aFront)
{
  return (aFront ? aTransform[8] : aTransform[4]).get<double>() > 0;
}

/// The board's thickness from its stack, metres: the coppers and the dielectrics between them.
double StackThickness(const json& aBoard)
{
  std::map<std::string, double> Dielectrics;
  for (const auto& Layer : aBoard.value("layers", json::array()))
    Dielectrics[Layer.value("layer", "")] = Num(Layer, "height");
  double Mil = 0;
  for (const auto& Layer : aBoard["stackup"].value("layers", json::array()))
    Mil += Num(Layer, "copper") +
           (Layer.contains("dielectric") ? Dielectrics[Layer.value("dielectric", "")] : 0);
  return Mil * cMetresPerMil;
}

} // namespace

void TModelChanger::FlipComponent(size_t aIndex)
{
  json& Component = Objects()[aIndex];
  json Assembly = ReadJsonFile(fAssembly);
  json* Part = PartOf(Assembly, Component);
  json& Transform = (*Part)["component"]["transform"];
  const bool Top = OnTop(Transform, fFront);
  // As the build stands a part on the other side at the same turn: its own two axes across the
  // board's plane reversed, its origin on the other face (where the other side's parts stand).
  for (int K = 3; K < 9; ++K)
    Transform[K] = -Transform[K].get<double>();
  const int Normal = fFront ? 11 : 10;
  std::optional<double> Face;
  for (const json* Other : PlacedParts(Assembly))
    if (Other != Part && OnTop((*Other)["component"]["transform"], fFront) != Top)
      Face = (*Other)["component"]["transform"][Normal].get<double>();
  Transform[Normal] = Face ? *Face : -Transform[Normal].get<double>() - BoardThickness();
  WriteJsonFile(fAssembly, Assembly);
  fChange.What = FlipName(Component);
  FlipComponentJson(Component, true);
  fChange.Rows = {Component["designator"].value("text", "") + "  Moved "};
}

void TModelChanger::MoveEverything()
{
  json Assembly = ReadJsonFile(fAssembly);
  for (json* Part : PlacedParts(Assembly))
  {
    json& Transform = (*Part)["component"]["transform"];
    Transform[9] = Transform[9].get<double>() + 500 * cMetresPerMil;
  }
  WriteJsonFile(fAssembly, Assembly);
  fChange.What = "every part of the product assembly 500 mil along X";
  fChange.Rows = {"Board outline unchanged", "No placement differences between Assembly and PCB"};
}

namespace
{

/// The name of the board part's component in a product assembly as a build tags it; empty when
/// the assembly places no board part.
std::string BoardComponentOf(const json& aAssembly)
{
  for (const auto& Feature : aAssembly.value("features", json::array()))
    if (Feature.value("name", "") == "SwBoardOutlinePartAttribute")
      return Feature["attribute"].value("component", "");
  return "";
}

} // namespace

void TModelChanger::MoveBoardAlone()
{
  json Assembly = ReadJsonFile(fAssembly);
  const std::string Board = BoardComponentOf(Assembly);
  bool Moved = false;
  for (json* Part : PlacedParts(Assembly))
    if (Part->value("name", "") == Board)
    {
      json& Transform = (*Part)["component"]["transform"];
      Transform[9] = Transform[9].get<double>() + 500 * cMetresPerMil;
      Moved = true;
    }
  if (!Moved)
    throw std::runtime_error("no board part placed in " + fAssembly);
  WriteJsonFile(fAssembly, Assembly);
  fChange.What = "the board alone 500 mil along X in the product assembly";
  // Every part now stands 500 mil further left on the board, and each is said to have moved.
  for (auto& Object : Objects())
    if (Object.value("kind", "") == "component")
    {
      ShiftX(Object, -500);
      fChange.Rows.push_back(Object["designator"].value("text", "") + "  Moved ");
    }
}

void TModelChanger::ChangeThickness()
{
  bool Done = false;
  EditParts(
      [&](json& aDoc)
      {
        if (Done)
          return false;
        for (auto& Feature : aDoc["features"])
          if (Feature.value("type", "") == "Extrusion" && Feature.contains("solid"))
          {
            Feature["solid"]["depth1"] =
                Feature["solid"]["depth1"].get<double>() + 10 * cMetresPerMil;
            Done = true;
          }
        return Done;
      });
  if (!Done)
    throw std::runtime_error("no board extrusion in " + fParts.front());
  fChange.What = "the board 10 mil thicker";
  fChange.Rows = {"Board thickness changed in the model : "};
}

/// The board's thickness, metres: from its stack, or where the board file has none (the build then
/// takes the thickness from the settings), the depth of the board's extrusion as built.
double TModelChanger::BoardThickness()
{
  if (fBoard.contains("stackup"))
    return StackThickness(fBoard);
  const json Part = ReadJsonFile(fParts.front());
  for (const auto& Feature : Part.value("features", json::array()))
    if (Feature.value("type", "") == "Extrusion" && Feature.contains("solid"))
      return Feature["solid"]["depth1"].get<double>();
  throw std::runtime_error("no board extrusion in " + fParts.front());
}

TModelChange TModelChanger::Make()
{
  std::vector<size_t> Holes, CutOuts, Components;
  // The names of the board parts' features, one a line.
  std::string Features;
  std::vector<json> Parts;
  for (const auto& Part : fParts)
    Parts.push_back(ReadJsonFile(Part));
  for (const auto& Part : Parts)
    for (const auto& Feature : Part.value("features", json::array()))
      Features += Feature.value("name", "") + "\n";
  for (size_t I = 0; I < Objects().size(); ++I)
  {
    const json& Object = Objects()[I];
    if (IsFreeHole(Object) && Object.value("name", "").rfind("MH", 0) == 0 &&
        Object.value("holeType", "") != "slot")
      Holes.push_back(I);
    else if (IsCutOut(Object) &&
             Features.find(CutOutFeature(Parts.front(), Object) + "\n") != std::string::npos)
      CutOuts.push_back(I);
    else if (Object.value("kind", "") == "component")
      Components.push_back(I);
  }
  using TMaker = void (TModelChanger::*)(size_t);
  struct TKind
  {
    const char* Name;
    const std::vector<size_t>* On;
    TMaker Make;
    void (TModelChanger::*MakeAnew)();
  };
  const TKind Kinds[] = {
      {"component moved", &Components, &TModelChanger::MoveComponent, nullptr},
      {"component turned", &Components, &TModelChanger::TurnComponent, nullptr},
      {"hole moved", &Holes, &TModelChanger::MoveHole, nullptr},
      {"cut-out moved", &CutOuts, &TModelChanger::MoveCutOut, nullptr},
      {"cut-out deleted", &CutOuts, &TModelChanger::DeleteCutOut, nullptr},
      {"board and parts moved together", nullptr, nullptr, &TModelChanger::MoveEverything},
      {"board thickness changed", nullptr, nullptr, &TModelChanger::ChangeThickness}};
  std::vector<const TKind*> Possible;
  for (const auto& Kind : Kinds)
    if (!Kind.On || !Kind.On->empty())
      Possible.push_back(&Kind);
  const TKind* Kind = Possible[Draw(Possible.size())];
  // A component turned or flipped, drawn apart so that the other kinds keep their seeds.
  const TKind Flip = {"component flipped", &Components, &TModelChanger::FlipComponent, nullptr};
  if (Kind->Make == &TModelChanger::TurnComponent && Draw(2) == 1)
    Kind = &Flip;
  // The board moved alone, drawn apart from the board moved with its parts in the same way, where
  // the assembly places a board part.
  const TKind BoardAlone = {"board moved alone", nullptr, nullptr, &TModelChanger::MoveBoardAlone};
  if (Kind->MakeAnew == &TModelChanger::MoveEverything &&
      !BoardComponentOf(ReadJsonFile(fAssembly)).empty() && Draw(2) == 1)
    Kind = &BoardAlone;
  fChange.Kind = Kind->Name;
  fChange.Command = "ImportFromSolidWorks";
  if (Kind->On)
    (this->*Kind->Make)((*Kind->On)[Draw(Kind->On->size())]);
  else
    (this->*Kind->MakeAnew)();
  // Through the board file reader and writer, as a save writes it (a turn to 0 degrees written
  // as no rotation).
  const TBoardFileRead Read = ReadBoardJson(fBoard.dump(), fBoard.value("fileName", ""), nullptr);
  if (!Read.Board)
    throw std::logic_error("expected board: " + Read.Error);
  fChange.Expected = WriteBoardJson(*Read.Board);
  return fChange;
}

TModelChange ChangeAwkwardModel(uint32_t aSeed, const std::string& aBoard,
                                const std::string& aDriveC)
{
  return TModelChanger(aSeed, aBoard, aDriveC).Make();
}

void ShiftBoardObjectX(nlohmann::json& aObject, double aDx)
{
  ShiftX(aObject, aDx);
}
