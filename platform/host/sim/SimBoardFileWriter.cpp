// Writing a board file: canonical text, made as it is written, each object through its kind's
// field table.
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimBoardFileTables.h"
#include "platform/host/sim/SimPcb.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <typeinfo>
#include <utility>

using namespace BoardFileFormat;

namespace BoardFileFormat
{

TJson WriteBoardFileSegment(const TPolySegment& aSegment, bool Metric)
{
  TJson json = TJson::object();
  json["kind"] = aSegment.Kind == ePolySegmentArc ? "arc" : "line";
  json["x"] = LengthToJson(aSegment.vx, Metric);
  json["y"] = LengthToJson(aSegment.vy, Metric);
  if (aSegment.Kind == ePolySegmentArc)
  {
    json["cx"] = LengthToJson(aSegment.cx, Metric);
    json["cy"] = LengthToJson(aSegment.cy, Metric);
    json["radius"] = LengthToJson(aSegment.Radius, Metric);
    json["angle1"] = aSegment.Angle1;
    json["angle2"] = aSegment.Angle2;
  }
  return json;
}

} // namespace BoardFileFormat

namespace
{

struct TBoardWriter
{
  bool Metric;

  void WriteFields(TSimPrimitive& aObject, TSimPrimitive& aDefault, const TFields& aFields,
                   TJson& aJson)
  {
    for (const auto& field : aFields)
    {
      const TValue value = field.Get(aObject);
      if (field.Always || !(value == field.Get(aDefault)))
        aJson[field.Key] = WriteField(field, value, Metric);
    }
  }

  TJson WriteText(TSimText& aText, TSimText& aDefault)
  {
    TJson json = ObjectWithRoom();
    WriteFields(aText, aDefault, ComponentTextFields().Fields, json);
    return json;
  }

  void WritePadStack(TSimPad& aPad, TJson& aJson)
  {
    if (aPad.MidXSize != aPad.TopXSize)
      aJson["midXSize"] = LengthToJson(aPad.MidXSize, Metric);
    if (aPad.MidYSize != aPad.TopYSize)
      aJson["midYSize"] = LengthToJson(aPad.MidYSize, Metric);
    if (aPad.MidShape != aPad.TopShape)
      aJson["midShape"] = NameOf(cShapeNames, aPad.MidShape);
    if (aPad.BotXSize != aPad.TopXSize)
      aJson["bottomXSize"] = LengthToJson(aPad.BotXSize, Metric);
    if (aPad.BotYSize != aPad.TopYSize)
      aJson["bottomYSize"] = LengthToJson(aPad.BotYSize, Metric);
    if (aPad.BotShape != aPad.TopShape)
      aJson["bottomShape"] = NameOf(cShapeNames, aPad.BotShape);
    const std::pair<const char*, TCoord> offsets[] = {
        {"xOffset", aPad.TopXOffset},       {"yOffset", aPad.TopYOffset},
        {"midXOffset", aPad.MidXOffset},    {"midYOffset", aPad.MidYOffset},
        {"bottomXOffset", aPad.BotXOffset}, {"bottomYOffset", aPad.BotYOffset}};
    for (size_t i = 0; i < std::size(offsets); ++i)
      // Top offsets are written when not 0; mid and bottom ones when they differ from the top's.
      if (offsets[i].second != (i < 2 ? 0 : offsets[i % 2].second))
        aJson[offsets[i].first] = LengthToJson(offsets[i].second, Metric);
    if (auto* pad2 = dynamic_cast<TSimPad2*>(&aPad))
    {
      if (pad2->TopCornerRadius != 0)
        aJson["cornerRadius"] = LengthToJson(pad2->TopCornerRadius, Metric);
      if (pad2->MidCornerRadius != pad2->TopCornerRadius)
        aJson["midCornerRadius"] = LengthToJson(pad2->MidCornerRadius, Metric);
      if (pad2->BotCornerRadius != pad2->TopCornerRadius)
        aJson["bottomCornerRadius"] = LengthToJson(pad2->BotCornerRadius, Metric);
    }
  }

  /// An empty object with room for the keys most objects write (those whose values differ from
  /// the kind's defaults, and the few beside them): an object's keys are constant, so each time
  /// its list of keys grows, every value written so far is copied. Room for all a kind's fields
  /// would be a block too large for the heap's quick lists.
  static TJson ObjectWithRoom()
  {
    constexpr size_t cKeys = 16;
    TJson json = TJson::object();
    json.get_ref<TJson::object_t&>().reserve(cKeys);
    return json;
  }
  TJson WriteObject(TSimPrimitive& aObject)
  {
    TJson json = ObjectWithRoom();
    json["kind"] = NameOf(cKindNames, aObject.Kind);
    if (auto* rule = OfKind<TSimRule>(aObject, eRuleObject))
      json["ruleKind"] = NameOf(cRuleKindNames, rule->RuleKind);
    TSimPrimitive& defaults = DefaultFor(aObject);
    WriteFields(aObject, defaults, TableFor(aObject).Fields, json);
    if (auto* pad = OfKind<TSimPad>(aObject, ePadObject))
      WritePadStack(*pad, json);
    if (auto net = aObject.Net)
      json["net"] = net->GetState_Name();
    if (auto* track = OfKind<TSimTrack>(aObject, eTrackObject); track && track->DimensionObject)
      json["dimension"] = true;
    if (auto* arc = OfKind<TSimArc>(aObject, eArcObject); arc && arc->DimensionObject)
      json["dimension"] = true;
    if (auto* component = OfKind<TSimComponent>(aObject, eComponentObject))
    {
      auto& base = static_cast<TSimComponent&>(defaults);
      json["designator"] = WriteText(*component->DesignatorText, *base.DesignatorText);
      json["comment"] = WriteText(*component->CommentText, *base.CommentText);
      TJson children = TJson::array();
      std::vector<std::shared_ptr<TSimPrimitive>> others;
      for (const auto& child : component->Children)
        if (child != component->DesignatorText && child != component->CommentText &&
            Writable(*child))
          others.push_back(child);
      // Board order, as a reader of the file gets them back.
      std::stable_sort(others.begin(), others.end(),
                       [](const auto& a, const auto& b)
                       {
                         const uint64_t keyA = a->IsOnBoard() ? a->Slot : UINT64_MAX,
                                        keyB = b->IsOnBoard() ? b->Slot : UINT64_MAX;
                         return keyA < keyB;
                       });
      for (const auto& child : others)
        children.push_back(WriteObject(*child));
      if (!children.empty())
        json["children"] = std::move(children);
    }
    WriteShapeExtras(aObject, json, Metric,
                     [this](TSimPrimitive& aNested) { return WriteObject(aNested); });
    return json;
  }

  /// Objects of the kinds the file holds (a test's stand-in objects are left out).
  static bool Writable(TSimPrimitive& aObject)
  {
    if (NameOf(cKindNames, aObject.Kind).empty())
      return false;
    const TSimPrimitive& defaults = DefaultFor(aObject);
    return typeid(aObject) == typeid(defaults);
  }

  TJson WriteSegment(const TPolySegment& aSegment)
  {
    return WriteBoardFileSegment(aSegment, Metric);
  }
};

/// Writes a board file's text as it is made, in the file's layout: one top-level key a line, and
/// one element a line in the arrays (layers, segments, nets, objects); each element and every other
/// value in compact form. Only one element is held as a JSON value at a time.
class TBoardTextOut
{
public:
  explicit TBoardTextOut(std::ostream& aOut) : FOut(aOut) { FOut << "{\n"; }

  /// Starts the value of top-level key aName.
  void Key(const char* aName)
  {
    FOut << (FFirstKey ? "  " : ",\n  ") << TJson(aName).dump() << ": ";
    FFirstKey = false;
  }
  void Value(const TJson& aValue) { FOut << aValue.dump(); }
  void Text(const char* aText) { FOut << aText; }

  /// An array of one element a line: elements given one at a time, then End.
  class TList
  {
  public:
    explicit TList(std::ostream& aOut) : FOut(aOut) {}
    void Add(const TJson& aElement)
    {
      FOut << (FCount++ == 0 ? "[\n    " : ",\n    ") << aElement.dump();
    }
    void End() { FOut << (FCount == 0 ? "[]" : "\n  ]"); }

  private:
    std::ostream& FOut;
    size_t FCount = 0;
  };
  TList List() { return TList(FOut); }

  void End() { FOut << "\n}\n"; }

private:
  std::ostream& FOut;
  bool FFirstKey = true;
};

/// The project's variants and schematic parts in compact form, one part made at a time.
void WriteProject(TSimBoard& aBoard, std::ostream& aOut)
{
  aOut << '{';
  if (!aBoard.ProjectVariants.empty())
  {
    TJson variants = TJson::array();
    for (const auto& variant : aBoard.ProjectVariants)
      variants.push_back({{"description", variant.Description}, {"notFitted", variant.NotFitted}});
    aOut << "\"variants\":" << variants.dump();
  }
  if (!aBoard.ProjectParts.empty())
  {
    aOut << (aBoard.ProjectVariants.empty() ? "" : ",") << "\"schematicParts\":[";
    bool first = true;
    for (const auto& part : aBoard.ProjectParts)
    {
      TJson parameters = TJson::object();
      for (const auto& [name, value] : part.Parameters)
        parameters[name] = value;
      const TJson entry = {
          {"designator", part.Designator}, {"uniqueId", part.UniqueId}, {"parameters", parameters}};
      aOut << (first ? "" : ",") << entry.dump();
      first = false;
    }
    aOut << ']';
  }
  aOut << '}';
}

/// The layers that differ from a new board's.
void WriteChangedLayers(TSimBoard& aBoard, TBoardTextOut& aText, bool aMetric)
{
  static const TSimLayerStack defaults;
  aText.Key("layers");
  auto layers = aText.List();
  for (const auto& [id, layer] : aBoard.LayerStack->Layers)
  {
    auto base = defaults.Find(id);
    auto mechanical = std::dynamic_pointer_cast<TSimMechanicalLayer>(layer);
    auto baseMechanical = std::dynamic_pointer_cast<TSimMechanicalLayer>(base);
    TJson entry = TJson::object();
    entry["layer"] = BoardFileLayerName(id);
    if (!base || base->Name != layer->Name)
      entry["name"] = layer->Name;
    if (!base || base->InStack != layer->InStack)
      entry["inStack"] = layer->InStack;
    if (!base || base->Displayed != layer->Displayed)
      entry["displayed"] = layer->Displayed;
    if (mechanical && (!baseMechanical || baseMechanical->Enabled != mechanical->Enabled))
      entry["enabled"] = mechanical->Enabled;
    WriteLayerStackValues(*layer, base.get(), entry, aMetric);
    if (entry.size() > 1 || !base)
      layers.Add(entry);
  }
  layers.End();
}

/// The board outline: its track size, its segments and, when it is not the first point, the
/// closing segment.
void WriteBoardOutline(TSimBoard& aBoard, TBoardTextOut& aText, TBoardWriter& aWriter, bool aMetric)
{
  aText.Key("outline");
  aText.Text("{\"trackSize\": ");
  aText.Value(LengthToJson(aBoard.Outline->TrackSize, aMetric));
  aText.Text(", \"segments\": ");
  auto segments = aText.List();
  const auto& all = aBoard.Outline->Segments;
  const int count = aBoard.Outline->PointCount;
  for (int i = 0; i < count && i < static_cast<int>(all.size()); ++i)
    segments.Add(aWriter.WriteSegment(all[i]));
  segments.End();
  if (static_cast<int>(all.size()) > count)
  {
    TPolySegment expected;
    if (count > 0)
      expected.vx = all.front().vx, expected.vy = all.front().vy;
    if (!(all[count] == expected))
    {
      aText.Text(", \"closing\": ");
      aText.Value(aWriter.WriteSegment(all[count]));
    }
  }
  aText.Text("}");
}

} // namespace

void WriteBoardJson(TSimBoard& aBoard, std::ostream& aOut)
{
  const bool metric = aBoard.FileUnits == "mm";
  TBoardWriter out{metric};
  TBoardTextOut text(aOut);
  text.Key("format");
  text.Value(cBoardFileFormatName);
  text.Key("version");
  text.Value(cBoardFileVersion);
  text.Key("units");
  text.Value(metric ? "mm" : "mil");
  text.Key("fileName");
  text.Value(aBoard.GetState_FileName());
  text.Key("displayUnit");
  text.Value(aBoard.DisplayUnit == eMetric ? "metric" : "imperial");
  text.Key("origin");
  text.Value(TJson{{"x", LengthToJson(aBoard.XOrigin, metric)},
                   {"y", LengthToJson(aBoard.YOrigin, metric)}});
  text.Key("cursor");
  text.Value(TJson{{"x", LengthToJson(aBoard.XCursor, metric)},
                   {"y", LengthToJson(aBoard.YCursor, metric)}});

  if (aBoard.ViewConfigIs3D || !aBoard.ViewConfigName.empty() || !aBoard.ViewConfigData.empty())
  {
    text.Key("viewConfig");
    text.Value(TJson{{"is3D", aBoard.ViewConfigIs3D},
                     {"name", aBoard.ViewConfigName},
                     {"data", aBoard.ViewConfigData}});
  }

  WriteChangedLayers(aBoard, text, metric);
  if (TJson stackup = WriteStackup(aBoard, metric); !stackup.is_null())
  {
    text.Key("stackup");
    text.Value(stackup);
  }

  WriteBoardOutline(aBoard, text, out, metric);

  text.Key("nets");
  auto nets = text.List();
  for (const auto& net : aBoard.Nets)
    nets.Add(net->Name);
  nets.End();

  text.Key("objects");
  auto objects = text.List();
  for (const auto& object : aBoard.Objects())
    if (!object->GetState_InComponent() && !object->IsPourChild() &&
        TBoardWriter::Writable(*object))
      objects.Add(out.WriteObject(*object));
  objects.End();

  if (!aBoard.ProjectVariants.empty() || !aBoard.ProjectParts.empty())
  {
    text.Key("project");
    WriteProject(aBoard, aOut);
  }
  text.End();
}

std::string WriteBoardJson(TSimBoard& aBoard)
{
  std::ostringstream text;
  WriteBoardJson(aBoard, text);
  return text.str();
}

TJson BoardFileFormat::WriteBoardFileObject(TSimPrimitive& aObject, bool aMetric)
{
  TBoardWriter out{aMetric};
  return out.WriteObject(aObject);
}

bool BoardFileFormat::BoardFileWritable(TSimPrimitive& aObject)
{
  return TBoardWriter::Writable(aObject);
}
