// JSON board files: a field table per object kind drives both reading and writing, so that what
// is read is exactly what is written.
#include "platform/host/sim/SimBoardFile.h"

#include "platform/host/sim/SimBoardFileFormat.h"
#include "platform/host/sim/SimPcb.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/JsonPath.h"
#include "platform/rtl/SysUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <typeinfo>

using namespace BoardFileFormat;

namespace
{

constexpr const char* cFormatName = cBoardFileFormatName;
constexpr int cFormatVersion = 1;

// ---- names

const TNames cShapeNames = {{eNoShape, "none"},
                            {eRounded, "round"},
                            {eRectangular, "rectangle"},
                            {eOctagonal, "octagon"},
                            {eCircleShape, "circle"},
                            {eArcShape, "arc"},
                            {eTerminator, "terminator"},
                            {eRoundRectShape, "roundRect"},
                            {eRotatedRectShape, "rotatedRect"}};
const TNames cHoleTypeNames = {{eRoundHole, "round"}, {eSquareHole, "square"}, {eSlotHole, "slot"}};
const TNames cPlaneStyleNames = {
    {ePlaneNoConnect, "none"}, {ePlaneReliefConnect, "relief"}, {ePlaneDirectConnect, "direct"}};
const TNames cComponentKindNames = {
    {eComponentKind_Standard, "standard"},        {eComponentKind_Mechanical, "mechanical"},
    {eComponentKind_Graphical, "graphical"},      {eComponentKind_NetTie_BOM, "netTieBom"},
    {eComponentKind_NetTie_NoBOM, "netTieNoBom"}, {eComponentKind_Standard_NoBOM, "standardNoBom"}};
const TNames cKindNames = {{eTrackObject, "track"},
                           {eArcObject, "arc"},
                           {ePadObject, "pad"},
                           {eViaObject, "via"},
                           {eTextObject, "text"},
                           {eFillObject, "fill"},
                           {eComponentObject, "component"},
                           {eRegionObject, "region"},
                           {ePolyObject, "polygon"},
                           {eSplitPlaneObject, "splitPlane"},
                           {eComponentBodyObject, "body"},
                           {eRuleObject, "rule"}};

// Fixed layer names of the partitions without a number.
const std::vector<std::pair<TLayerPartition, const char*>> cFixedLayerNames = {
    {eV7_TopLayer, "Top"},
    {eV7_BottomLayer, "Bottom"},
    {eV7_TopOverlay, "TopOverlay"},
    {eV7_BottomOverlay, "BottomOverlay"},
    {eV7_TopPaste, "TopPaste"},
    {eV7_BottomPaste, "BottomPaste"},
    {eV7_TopSolder, "TopSolder"},
    {eV7_BottomSolder, "BottomSolder"},
    {eV7_DrillGuide, "DrillGuide"},
    {eV7_KeepOutLayer, "KeepOut"},
    {eV7_DrillDrawing, "DrillDrawing"},
    {eV7_MultiLayer, "MultiLayer"},
    {eV7_ConnectLayer, "Connect"},
    {eV7_BackGroundLayer, "Background"},
    {eV7_DRCErrorLayer, "DRCError"},
    {eV7_HighlightLayer, "Highlight"},
    {eV7_GridColor1, "GridColor1"},
    {eV7_GridColor10, "GridColor10"},
    {eV7_PadHoleLayer, "PadHoles"},
    {eV7_ViaHoleLayer, "ViaHoles"},
    {eV7_TopPadMasterPlot, "TopPadMasterPlot"},
    {eV7_BottomPadMasterPlot, "BottomPadMasterPlot"},
    {eV7_DRCDetailLayer, "DRCDetail"}};

// Numbered layer names: prefix, partition and the identifier maker.
struct TNumberedLayer
{
  const char* Prefix;
  TLayerPartition Partition;
  TV7_Layer (*Make)(uint32_t);
};
const std::vector<TNumberedLayer> cNumberedLayers = {
    {"Mid", eMidLayers, MidLayerV7},
    {"Plane", eInternalPlaneLayers, InternalPlaneV7},
    {"Mech", eMechanicalLayers, MechanicalLayerV7},
    {"Dielectric", eMidDielectricLayers, DielectricLayerV7}};

TV7_Layer FixedLayerId(TLayerPartition aPartition)
{
  switch (aPartition)
  {
  case eV7_TopLayer:
    return TopLayerV7();
  case eV7_BottomLayer:
    return BottomLayerV7();
  case eV7_TopPadMasterPlot:
    return cTopPadMasterPlotNumber;
  case eV7_BottomPadMasterPlot:
    return cBottomPadMasterPlotNumber;
  case eV7_DRCDetailLayer:
    return cDRCDetailNumber;
  default:
    for (int classic = eV6_TopOverlay; classic <= eV6_MaxLayer; ++classic)
      if (GetLayerPartition(V6LayerToV7Layer(classic)) == aPartition)
        return V6LayerToV7Layer(classic);
    return 0;
  }
}

TFields CommonFields()
{
  return {
      MakeField<TSimPrimitive>("layer", TFieldType::Layer, true, &TSimPrimitive::Layer),
      MakeField<TSimPrimitive>("selected", TFieldType::Bool, false, &TSimPrimitive::Selected),
      MakeField<TSimPrimitive>("keepout", TFieldType::Bool, false, &TSimPrimitive::Keepout),
      MakeField<TSimPrimitive>("moveable", TFieldType::Bool, false, &TSimPrimitive::Moveable),
      MakeField<TSimPrimitive>("inPolygon", TFieldType::Bool, false, &TSimPrimitive::InPolygon)};
}

TFields PlaneFields()
{
  using P = TSimPlaneConnected;
  return {MakeField<P>("planeConnection", TFieldType::Enum, false, &P::PlaneConnectionStyle,
                       &cPlaneStyleNames),
          MakeField<P>("planeClearance", TFieldType::Length, false, &P::PowerPlaneClearance),
          MakeField<P>("reliefExpansion", TFieldType::Length, false, &P::PowerPlaneReliefExpansion),
          MakeField<P>("reliefAirGap", TFieldType::Length, false, &P::ReliefAirGap),
          MakeField<P>("reliefConductorWidth", TFieldType::Length, false, &P::ReliefConductorWidth),
          MakeField<P>("reliefEntries", TFieldType::Int, false, &P::ReliefEntries)};
}

/// A text's fields; a component's designator and comment texts have the same, flags included.
TFields TextFields()
{
  using T = TSimText;
  TFields fields = CommonFields();
  TFields own = {
      MakeField<T>("text", TFieldType::String, true, &T::Text),
      MakeField<T>("x", TFieldType::Coordinate, true, &T::X),
      MakeField<T>("y", TFieldType::Coordinate, true, &T::Y),
      MakeField<T>("size", TFieldType::Length, true, &T::Size),
      MakeField<T>("width", TFieldType::Length, true, &T::Width),
      MakeField<T>("rotation", TFieldType::Angle, false, &T::Rotation),
      MakeField<T>("fontId", TFieldType::Int, false, &T::FontID),
      MakeAccessorField<T, bool>(
          "mirror", TFieldType::Bool, false, [](const T& aText) { return aText.Mirror; },
          [](T& aText, bool aValue) { aText.Mirror = aValue; }),
      MakeAccessorField<T, bool>(
          "trueType", TFieldType::Bool, false, [](const T& aText) { return aText.UseTTFonts; },
          [](T& aText, bool aValue) { aText.UseTTFonts = aValue; }),
      MakeAccessorField<T, bool>(
          "bold", TFieldType::Bool, false, [](const T& aText) { return aText.Bold; },
          [](T& aText, bool aValue) { aText.Bold = aValue; }),
      MakeAccessorField<T, bool>(
          "italic", TFieldType::Bool, false, [](const T& aText) { return aText.Italic; },
          [](T& aText, bool aValue) { aText.Italic = aValue; }),
      MakeAccessorField<T, bool>(
          "inverted", TFieldType::Bool, false, [](const T& aText) { return aText.Inverted; },
          [](T& aText, bool aValue) { aText.Inverted = aValue; }),
      MemberAccessorField<T>("invertedBorder", TFieldType::Length, false, &T::InvertedTTTextBorder,
                             &T::SetInvertedTTTextBorder),
      TextField<T>("fontName", &T::FontName, &T::SetFontName),
      MemberAccessorField<T>("ttfWidth", TFieldType::Length, false, &T::TTFWidth, &T::SetTTFWidth),
      MemberAccessorField<T>("ttfHeight", TFieldType::Length, false, &T::TTFHeight,
                             &T::SetTTFHeight)};
  fields.insert(fields.end(), own.begin(), own.end());
  return fields;
}

/// The fields of a kind in the order they are written; the net, the track's and arc's dimension and
/// the component's texts and children are handled beside the table.
TFields FieldsOf(TObjectId aKind)
{
  TFields fields = CommonFields();
  TFields own;
  switch (aKind)
  {
  case eTrackObject:
  {
    using T = TSimTrack;
    own = {MakeField<T>("x1", TFieldType::Coordinate, true, &T::X1),
           MakeField<T>("y1", TFieldType::Coordinate, true, &T::Y1),
           MakeField<T>("x2", TFieldType::Coordinate, true, &T::X2),
           MakeField<T>("y2", TFieldType::Coordinate, true, &T::Y2),
           MakeField<T>("width", TFieldType::Length, true, &T::Width),
           MakeField<TSimPrimitive>("tearDrop", TFieldType::Bool, false, &TSimPrimitive::TearDrop)};
    break;
  }
  case eArcObject:
  {
    using T = TSimArc;
    own = {MakeField<T>("cx", TFieldType::Coordinate, true, &T::CenterX),
           MakeField<T>("cy", TFieldType::Coordinate, true, &T::CenterY),
           MakeField<T>("radius", TFieldType::Length, true, &T::Radius),
           MakeField<T>("width", TFieldType::Length, true, &T::LineWidth),
           MakeField<T>("startAngle", TFieldType::Angle, true, &T::StartAngle),
           MakeField<T>("endAngle", TFieldType::Angle, true, &T::EndAngle),
           MakeField<TSimPrimitive>("tearDrop", TFieldType::Bool, false, &TSimPrimitive::TearDrop)};
    break;
  }
  case ePadObject:
  {
    using T = TSimPad;
    own = {MakeField<T>("name", TFieldType::String, true, &T::Name),
           MakeField<T>("x", TFieldType::Coordinate, true, &T::X),
           MakeField<T>("y", TFieldType::Coordinate, true, &T::Y),
           MakeField<T>("xSize", TFieldType::Length, true, &T::TopXSize),
           MakeField<T>("ySize", TFieldType::Length, true, &T::TopYSize),
           MakeField<T>("shape", TFieldType::Enum, true, &T::TopShape, &cShapeNames),
           MakeField<T>("holeSize", TFieldType::Length, true, &T::HoleSize),
           MakeField<T>("holeType", TFieldType::Enum, false, &T::HoleType, &cHoleTypeNames),
           MakeField<T>("holeWidth", TFieldType::Length, false, &T::HoleWidth),
           MakeField<T>("holeRotation", TFieldType::Angle, false, &T::HoleRotation),
           MakeField<T>("plated", TFieldType::Bool, false, &T::Plated),
           MakeField<T>("rotation", TFieldType::Angle, false, &T::Rotation)};
    TFields plane = PlaneFields();
    own.insert(own.end(), plane.begin(), plane.end());
    break;
  }
  case eViaObject:
  {
    using T = TSimVia;
    own = {MakeField<T>("x", TFieldType::Coordinate, true, &T::X),
           MakeField<T>("y", TFieldType::Coordinate, true, &T::Y),
           MakeField<T>("size", TFieldType::Length, true, &T::Size),
           MakeField<T>("holeSize", TFieldType::Length, true, &T::HoleSize),
           MakeField<T>("startLayer", TFieldType::Layer, true, &T::LowLayer),
           MakeField<T>("stopLayer", TFieldType::Layer, true, &T::HighLayer)};
    TFields plane = PlaneFields();
    own.insert(own.end(), plane.begin(), plane.end());
    break;
  }
  case eTextObject:
    return TextFields();
  case eFillObject:
  {
    using T = TSimFill;
    own = {MakeField<T>("x1", TFieldType::Coordinate, true, &T::X1),
           MakeField<T>("y1", TFieldType::Coordinate, true, &T::Y1),
           MakeField<T>("x2", TFieldType::Coordinate, true, &T::X2),
           MakeField<T>("y2", TFieldType::Coordinate, true, &T::Y2),
           MakeField<T>("rotation", TFieldType::Angle, false, &T::Rotation)};
    break;
  }
  case eComponentObject:
  {
    using T = TSimComponent;
    own = {MakeField<T>("pattern", TFieldType::String, true, &T::Pattern),
           MakeField<T>("x", TFieldType::Coordinate, true, &T::X),
           MakeField<T>("y", TFieldType::Coordinate, true, &T::Y),
           MakeField<T>("rotation", TFieldType::Angle, false, &T::Rotation),
           MakeField<T>("height", TFieldType::Length, false, &T::Height),
           MakeField<T>("componentKind", TFieldType::Enum, false, &T::ComponentKind,
                        &cComponentKindNames),
           MakeField<T>("nameOn", TFieldType::Bool, false, &T::NameOn),
           MakeField<T>("commentOn", TFieldType::Bool, false, &T::CommentOn),
           TextField<T>("sourceLibReference", &T::SourceLibReference, &T::SetSourceLibReference),
           TextField<T>("sourceUniqueId", &T::SourceUniqueId, &T::SetSourceUniqueId),
           TextField<T>("sourceDescription", &T::SourceDescription, &T::SetSourceDescription),
           TextField<T>("defaultPcb3DModel", &T::DefaultPCB3DModel, &T::SetDefaultPCB3DModel)};
    break;
  }
  default:
    own = ShapeFieldsOf(aKind);
    break;
  }
  fields.insert(fields.end(), own.begin(), own.end());
  return fields;
}

/// The factory object of each kind, whose values are the defaults a file may leave out.
TSimPrimitive& DefaultOf(TObjectId aKind)
{
  static std::map<TObjectId, std::shared_ptr<TSimPrimitive>> defaults;
  auto& object = defaults[aKind];
  if (!object)
    object = NewSimObject(aKind);
  return *object;
}

/// A kind's fields with each field's place found by its key.
struct TFieldTable
{
  explicit TFieldTable(TFields aFields) : Fields(std::move(aFields))
  {
    for (size_t i = 0; i < Fields.size(); ++i)
    {
      [[maybe_unused]] const bool added = Index.emplace(Fields[i].Key, i).second;
      assert(added && "a key given twice in one field table");
    }
  }
  TFields Fields;
  TKnownKeys::TIndex Index;
};

/// The fields of each kind, built once.
const TFieldTable& FieldTable(TObjectId aKind)
{
  static std::map<TObjectId, TFieldTable> tables;
  auto it = tables.find(aKind);
  if (it == tables.end())
    it = tables.emplace(aKind, TFieldTable(FieldsOf(aKind))).first;
  return it->second;
}

/// A rule's fields and defaults depend on its rule kind.
const TFieldTable& RuleTable(TRuleKind aKind)
{
  static std::map<TRuleKind, TFieldTable> tables;
  auto it = tables.find(aKind);
  if (it == tables.end())
  {
    TFields fields = FieldsOf(eRuleObject);
    TFields own = RuleFieldsOf(aKind);
    fields.insert(fields.end(), own.begin(), own.end());
    it = tables.emplace(aKind, TFieldTable(std::move(fields))).first;
  }
  return it->second;
}

TSimPrimitive& RuleDefault(TRuleKind aKind)
{
  static std::map<TRuleKind, std::shared_ptr<TSimRule>> defaults;
  auto& rule = defaults[aKind];
  if (!rule)
    rule = NewSimRule(aKind);
  return *rule;
}

TSimPrimitive& DefaultFor(TSimPrimitive& aObject)
{
  if (auto* rule = OfKind<TSimRule>(aObject, eRuleObject))
    return RuleDefault(rule->RuleKind);
  return DefaultOf(aObject.Kind);
}

const TFieldTable& TableFor(TSimPrimitive& aObject)
{
  if (auto* rule = OfKind<TSimRule>(aObject, eRuleObject))
    return RuleTable(rule->RuleKind);
  return FieldTable(aObject.Kind);
}

const TFieldTable& ComponentTextFields()
{
  static const TFieldTable fields(TextFields());
  return fields;
}

} // namespace

namespace BoardFileFormat
{

TPolySegment ReadBoardFileSegment(TReader& R, const TJson& aJson, const std::string& aPath)
{
  TReader::NeedObject(aJson, aPath);
  TPolySegment segment;
  auto kindIt = aJson.find("kind");
  if (kindIt == aJson.end())
    TReader::Fail(aPath + ".kind", "missing");
  static const TNames cSegmentKinds = {{ePolySegmentLine, "line"}, {ePolySegmentArc, "arc"}};
  segment.Kind =
      static_cast<TPolySegmentType>(TReader::Enum(*kindIt, aPath + ".kind", cSegmentKinds));
  if (segment.Kind == ePolySegmentLine)
    TReader::NoUnknownKeys(aJson, aPath, {"kind", "x", "y"});
  else
    TReader::NoUnknownKeys(aJson, aPath,
                           {"kind", "x", "y", "cx", "cy", "radius", "angle1", "angle2"});
  auto read = [&](const char* aKey, auto aReadOne)
  {
    if (auto it = aJson.find(aKey); it != aJson.end())
      aReadOne(*it, aPath + "." + aKey);
  };
  read("x", [&](const TJson& v, const std::string& p) { segment.vx = R.Coordinate(v, p); });
  read("y", [&](const TJson& v, const std::string& p) { segment.vy = R.Coordinate(v, p); });
  read("cx", [&](const TJson& v, const std::string& p) { segment.cx = R.Coordinate(v, p); });
  read("cy", [&](const TJson& v, const std::string& p) { segment.cy = R.Coordinate(v, p); });
  read("radius", [&](const TJson& v, const std::string& p) { segment.Radius = R.Size(v, p); });
  read("angle1",
       [&](const TJson& v, const std::string& p) { segment.Angle1 = TReader::Angle(v, p); });
  read("angle2",
       [&](const TJson& v, const std::string& p) { segment.Angle2 = TReader::Angle(v, p); });
  return segment;
}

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

// ---- reading

struct TBoardReader
{
  TReader& R;
  TSimBoard& Board;

  /// The values of the table's fields that the object being read gives, by field.
  std::vector<const TJson*> Given = {};

  /// Sets the table's fields that the object names, in the table's order; the keys the table
  /// knows go into aKnown.
  void ReadFields(TSimPrimitive& aObject, const TFieldTable& aTable, const TJson& aJson,
                  const std::string& aPath, TKnownKeys& aKnown)
  {
    aKnown.SetTable(&aTable.Index);
    Given.assign(aTable.Fields.size(), nullptr);
    for (const auto& [key, value] : aJson.get_ref<const TJson::object_t&>())
      if (auto it = aTable.Index.find(key); it != aTable.Index.end())
        Given[it->second] = &value;
    for (size_t i = 0; i < aTable.Fields.size(); ++i)
      if (Given[i])
      {
        const TField& field = aTable.Fields[i];
        field.Set(aObject, ReadField(R, field, *Given[i], TPathRef(aPath, field.Key)));
      }
  }

  void ReadText(TSimText& aText, const TJson& aJson, const std::string& aPath)
  {
    TReader::NeedObject(aJson, aPath);
    TKnownKeys known;
    ReadFields(aText, ComponentTextFields(), aJson, aPath, known);
    TReader::NoUnknownKeys(aJson, aPath, known);
  }

  /// The mid and bottom sizes and shapes of a pad stack default to the top ones.
  void ReadPadStack(TSimPad& aPad, const TJson& aJson, const std::string& aPath, TKnownKeys& aKnown)
  {
    aKnown.insert(
        {"midXSize", "midYSize", "midShape", "bottomXSize", "bottomYSize", "bottomShape"});
    auto length = [&](const char* aKey, TCoord aDefault)
    {
      auto it = aJson.find(aKey);
      return it == aJson.end() ? aDefault : R.Size(*it, TPathRef(aPath, aKey));
    };
    auto shape = [&](const char* aKey, TShape aDefault)
    {
      auto it = aJson.find(aKey);
      return it == aJson.end()
                 ? aDefault
                 : static_cast<TShape>(TReader::Enum(*it, TPathRef(aPath, aKey), cShapeNames));
    };
    aPad.MidXSize = length("midXSize", aPad.TopXSize),
    aPad.MidYSize = length("midYSize", aPad.TopYSize);
    aPad.BotXSize = length("bottomXSize", aPad.TopXSize),
    aPad.BotYSize = length("bottomYSize", aPad.TopYSize);
    aPad.MidShape = shape("midShape", aPad.TopShape),
    aPad.BotShape = shape("bottomShape", aPad.TopShape);
    // Copper offsets from the hole; mid and bottom default to the top ones.
    aKnown.insert(
        {"xOffset", "yOffset", "midXOffset", "midYOffset", "bottomXOffset", "bottomYOffset"});
    auto offset = [&](const char* aKey, TCoord aDefault)
    {
      auto it = aJson.find(aKey);
      return it == aJson.end() ? aDefault : R.Length(*it, TPathRef(aPath, aKey));
    };
    aPad.TopXOffset = offset("xOffset", 0), aPad.TopYOffset = offset("yOffset", 0);
    aPad.MidXOffset = offset("midXOffset", aPad.TopXOffset),
    aPad.MidYOffset = offset("midYOffset", aPad.TopYOffset);
    aPad.BotXOffset = offset("bottomXOffset", aPad.TopXOffset),
    aPad.BotYOffset = offset("bottomYOffset", aPad.TopYOffset);
    // The corner radii of the newer pad view; mid and bottom default to the top one.
    if (auto* pad2 = dynamic_cast<TSimPad2*>(&aPad))
    {
      aKnown.insert({"cornerRadius", "midCornerRadius", "bottomCornerRadius"});
      pad2->TopCornerRadius = length("cornerRadius", 0);
      pad2->MidCornerRadius = length("midCornerRadius", pad2->TopCornerRadius);
      pad2->BotCornerRadius = length("bottomCornerRadius", pad2->TopCornerRadius);
    }
  }

  std::shared_ptr<TSimPrimitive> ReadObject(const TJson& aJson, const std::string& aPath,
                                            bool aInComponent)
  {
    try
    {
      return ReadObjectKeys(aJson, aPath, aInComponent);
    }
    catch (const TFileError&)
    {
      throw;
    }
    catch (const std::exception& e)
    {
      // Whatever else goes wrong while an object is made (a value its arithmetic cannot take) is
      // a refusal of the file at that object.
      TReader::Fail(aPath, e.what());
    }
  }

  std::shared_ptr<TSimPrimitive> ReadObjectKeys(const TJson& aJson, const std::string& aPath,
                                                bool aInComponent)
  {
    TReader::NeedObject(aJson, aPath);
    auto kindIt = aJson.find("kind");
    if (kindIt == aJson.end())
      TReader::Fail(TPathRef(aPath, "kind"), "missing");
    const auto kind =
        static_cast<TObjectId>(TReader::Enum(*kindIt, TPathRef(aPath, "kind"), cKindNames));
    if (kind == eComponentObject && aInComponent)
      TReader::Fail(aPath + ".kind", "a component cannot hold a component");
    if (kind == eRuleObject && aInComponent)
      TReader::Fail(aPath + ".kind", "a design rule belongs to the board, not to an object");
    TKnownKeys known{"kind", "net"};
    std::shared_ptr<TSimPrimitive> object;
    if (kind == eRuleObject)
    {
      // The rule kind decides the rule's keys.
      auto ruleIt = aJson.find("ruleKind");
      if (ruleIt == aJson.end())
        TReader::Fail(aPath + ".ruleKind", "missing");
      const auto ruleKind =
          static_cast<TRuleKind>(TReader::Enum(*ruleIt, aPath + ".ruleKind", cRuleKindNames));
      known.insert("ruleKind");
      object = NewSimRule(ruleKind);
      ReadFields(*object, RuleTable(ruleKind), aJson, aPath, known);
    }
    else
    {
      object = NewSimObject(kind);
      ReadFields(*object, FieldTable(kind), aJson, aPath, known);
    }
    if (auto net = aJson.find("net"); net != aJson.end())
      object->Net = Board.addNet(TReader::String(*net, TPathRef(aPath, "net")));
    if (kind == ePadObject)
      ReadPadStack(static_cast<TSimPad&>(*object), aJson, aPath, known);
    if (kind == eViaObject)
    {
      // A via runs between copper layers: its start and stop must be signal layers.
      const auto& via = static_cast<const TSimVia&>(*object);
      for (const auto& [key, layer] :
           {std::pair<const char*, TV7_Layer>{"startLayer", via.LowLayer},
            {"stopLayer", via.HighLayer}})
        if (LayerFamily(layer) != cLayerFamilySignal)
          TReader::Fail(aPath + "." + key, "not a copper layer (a via runs between signal layers)");
    }
    if (kind == eTrackObject || kind == eArcObject)
    {
      known.insert("dimension");
      if (auto it = aJson.find("dimension");
          it != aJson.end() && TReader::Bool(*it, TPathRef(aPath, "dimension")))
      {
        auto dimension = std::make_shared<TSimDimension>();
        if (kind == eTrackObject)
          static_cast<TSimTrack&>(*object).DimensionObject = dimension;
        else
          static_cast<TSimArc&>(*object).DimensionObject = dimension;
      }
    }
    if (kind == eComponentObject)
    {
      auto& component = static_cast<TSimComponent&>(*object);
      known.insert({"designator", "comment", "children"});
      if (auto it = aJson.find("designator"); it != aJson.end())
        ReadText(*component.DesignatorText, *it, aPath + ".designator");
      if (auto it = aJson.find("comment"); it != aJson.end())
        ReadText(*component.CommentText, *it, aPath + ".comment");
      if (auto it = aJson.find("children"); it != aJson.end())
      {
        TReader::NeedArray(*it, aPath + ".children");
        for (size_t i = 0; i < it->size(); ++i)
          component.AddPCBObject(
              ReadObject((*it)[i], aPath + ".children[" + std::to_string(i) + "]", true));
      }
    }
    ReadShapeExtras(R, *object, aJson, aPath, known,
                    [this](const TJson& aNested, const std::string& aNestedPath)
                    { return ReadObject(aNested, aNestedPath, true); });
    TReader::NoUnknownKeys(aJson, aPath, known);
    return object;
  }

  void ReadPoint(const TJson& aJson, const std::string& aPath, TCoord& aX, TCoord& aY)
  {
    TReader::NeedObject(aJson, aPath);
    TReader::NoUnknownKeys(aJson, aPath, {"x", "y"});
    if (auto it = aJson.find("x"); it != aJson.end())
      aX = R.Coordinate(*it, aPath + ".x");
    if (auto it = aJson.find("y"); it != aJson.end())
      aY = R.Coordinate(*it, aPath + ".y");
  }

  TPolySegment ReadSegment(const TJson& aJson, const std::string& aPath)
  {
    return ReadBoardFileSegment(R, aJson, aPath);
  }

  void ReadOutline(const TJson& aJson, const std::string& aPath)
  {
    TReader::NeedObject(aJson, aPath);
    TReader::NoUnknownKeys(aJson, aPath, {"trackSize", "segments", "closing"});
    if (auto it = aJson.find("trackSize"); it != aJson.end())
      Board.Outline->TrackSize = R.Size(*it, aPath + ".trackSize");
    std::vector<TPolySegment> segments;
    if (auto it = aJson.find("segments"); it != aJson.end())
    {
      TReader::NeedArray(*it, aPath + ".segments");
      for (size_t i = 0; i < it->size(); ++i)
        segments.push_back(ReadSegment((*it)[i], aPath + ".segments[" + std::to_string(i) + "]"));
    }
    Board.Outline->SetVertices(segments);
    if (auto it = aJson.find("closing"); it != aJson.end())
      Board.Outline->Segments.back() = ReadSegment(*it, aPath + ".closing");
  }

  void ReadLayer(const TJson& aJson, const std::string& aPath)
  {
    TReader::NeedObject(aJson, aPath);
    auto idIt = aJson.find("layer");
    if (idIt == aJson.end())
      TReader::Fail(aPath + ".layer", "missing");
    const TV7_Layer id = TReader::Layer(*idIt, aPath + ".layer");
    auto layer = Board.LayerStack->Ensure(id);
    if (!layer)
      TReader::Fail(aPath + ".layer", "not a layer of a board");
    auto mechanical = std::dynamic_pointer_cast<TSimMechanicalLayer>(layer);
    TKnownKeys known{"layer", "name", "inStack", "displayed"};
    if (mechanical)
      known.insert("enabled");
    ReadLayerStackValues(R, *layer, aJson, aPath, known);
    TReader::NoUnknownKeys(aJson, aPath, known);
    if (auto it = aJson.find("name"); it != aJson.end())
      layer->Name = TReader::String(*it, aPath + ".name");
    if (auto it = aJson.find("inStack"); it != aJson.end())
      layer->InStack = TReader::Bool(*it, aPath + ".inStack");
    if (auto it = aJson.find("displayed"); it != aJson.end())
      layer->Displayed = TReader::Bool(*it, aPath + ".displayed");
    if (auto it = aJson.find("enabled"); mechanical && it != aJson.end())
      mechanical->Enabled = TReader::Bool(*it, aPath + ".enabled");
  }
};

/// The project's variants and schematic parts of a board file.
void ReadProject(const TJson& aJson, TSimBoard& aBoard)
{
  TReader::NoUnknownKeys(aJson, "$.project", {"variants", "schematicParts"});
  if (auto it = aJson.find("variants"); it != aJson.end())
  {
    TReader::NeedArray(*it, "$.project.variants");
    for (size_t i = 0; i < it->size(); ++i)
    {
      const std::string path = "$.project.variants[" + std::to_string(i) + "]";
      const TJson& item = (*it)[i];
      TReader::NoUnknownKeys(item, path, {"description", "notFitted"});
      TSimBoard::TProjectVariant variant;
      if (auto key = item.find("description"); key != item.end())
        variant.Description = TReader::String(*key, path + ".description");
      if (auto key = item.find("notFitted"); key != item.end())
      {
        TReader::NeedArray(*key, path + ".notFitted");
        for (size_t k = 0; k < key->size(); ++k)
          variant.NotFitted.push_back(
              TReader::String((*key)[k], path + ".notFitted[" + std::to_string(k) + "]"));
      }
      aBoard.ProjectVariants.push_back(std::move(variant));
    }
  }
  if (auto it = aJson.find("schematicParts"); it != aJson.end())
  {
    TReader::NeedArray(*it, "$.project.schematicParts");
    for (size_t i = 0; i < it->size(); ++i)
    {
      const std::string path = "$.project.schematicParts[" + std::to_string(i) + "]";
      const TJson& item = (*it)[i];
      TReader::NoUnknownKeys(item, path, {"designator", "uniqueId", "parameters"});
      TSimBoard::TProjectPart part;
      if (auto key = item.find("designator"); key != item.end())
        part.Designator = TReader::String(*key, path + ".designator");
      part.UniqueId = part.Designator;
      if (auto key = item.find("uniqueId"); key != item.end())
        part.UniqueId = TReader::String(*key, path + ".uniqueId");
      if (auto key = item.find("parameters"); key != item.end())
      {
        TReader::NeedObject(*key, path + ".parameters");
        for (const auto& [name, value] : key->items())
          part.Parameters.emplace_back(
              name, TReader::String(value, path + ".parameters" + JsonPathMember(name)));
      }
      aBoard.ProjectParts.push_back(std::move(part));
    }
  }
}

/// A board file being read, in three steps: the head and everything before the objects, the
/// objects, and what follows them. The objects may be read one at a time as the parser gives them
/// (see ReadBoardJson), without the whole document held as a tree.
struct TBoardLoad
{
  TBoardLoad(const TJson& aRoot, const std::string& aSourceName, TSimContextPtr aCtx,
             std::vector<std::string>& aWarnings)
      : Metric(ReadFileHead(aRoot, cFormatName, cFormatVersion,
                            {"format", "version", "units", "fileName", "displayUnit", "origin",
                             "cursor", "viewConfig", "layers", "stackup", "outline", "nets",
                             "objects", "project"})),
        Reader(Metric, aWarnings)
  {
    std::string fileName = aSourceName;
    if (auto it = aRoot.find("fileName"); it != aRoot.end())
      fileName = TReader::String(*it, "$.fileName");
    Board = std::make_shared<TSimBoard>(fileName, std::move(aCtx));
    Board->FileUnits = Metric ? "mm" : "mil";
    In.emplace(TBoardReader{Reader, *Board});
    ReadBeforeObjects(aRoot);
  }

  /// The keys read before the objects; the keys of the head are read by the constructor.
  void ReadBeforeObjects(const TJson& aRoot)
  {
    auto& in = *In;
    auto& board = Board;
    if (auto it = aRoot.find("displayUnit"); it != aRoot.end())
      board->DisplayUnit = static_cast<TUnit>(TReader::Enum(
          *it, "$.displayUnit", TNames{{eImperial, "imperial"}, {eMetric, "metric"}}));
    if (auto it = aRoot.find("origin"); it != aRoot.end())
      in.ReadPoint(*it, "$.origin", board->XOrigin, board->YOrigin);
    if (auto it = aRoot.find("cursor"); it != aRoot.end())
      in.ReadPoint(*it, "$.cursor", board->XCursor, board->YCursor);
    if (auto it = aRoot.find("viewConfig"); it != aRoot.end())
    {
      TReader::NeedObject(*it, "$.viewConfig");
      TReader::NoUnknownKeys(*it, "$.viewConfig", {"is3D", "name", "data"});
      if (auto key = it->find("is3D"); key != it->end())
        board->ViewConfigIs3D = TReader::Bool(*key, "$.viewConfig.is3D");
      if (auto key = it->find("name"); key != it->end())
        board->ViewConfigName = TReader::String(*key, "$.viewConfig.name");
      if (auto key = it->find("data"); key != it->end())
        board->ViewConfigData = TReader::String(*key, "$.viewConfig.data");
    }
    if (auto it = aRoot.find("layers"); it != aRoot.end())
    {
      TReader::NeedArray(*it, "$.layers");
      for (size_t i = 0; i < it->size(); ++i)
        in.ReadLayer((*it)[i], "$.layers[" + std::to_string(i) + "]");
    }
    if (auto it = aRoot.find("stackup"); it != aRoot.end())
      ReadStackup(Reader, *board, *it, "$.stackup");
    if (auto it = aRoot.find("outline"); it != aRoot.end())
      in.ReadOutline(*it, "$.outline");
    if (auto it = aRoot.find("nets"); it != aRoot.end())
    {
      TReader::NeedArray(*it, "$.nets");
      for (size_t i = 0; i < it->size(); ++i)
        board->addNet(TReader::String((*it)[i], "$.nets[" + std::to_string(i) + "]"));
    }
  }

  /// Object aIndex of "objects", not yet on the board.
  std::shared_ptr<TSimPrimitive> ReadObject(const TJson& aJson, size_t aIndex)
  {
    return In->ReadObject(aJson, "$.objects[" + std::to_string(aIndex) + "]", false);
  }

  void ReadObjects(const TJson& aRoot)
  {
    if (auto it = aRoot.find("objects"); it != aRoot.end())
    {
      TReader::NeedArray(*it, "$.objects");
      for (size_t i = 0; i < it->size(); ++i)
        Board->AddPCBObject(ReadObject((*it)[i], i));
    }
  }

  /// The keys read after the objects, and the count of warnings not listed.
  std::shared_ptr<TSimBoard> ReadAfterObjects(const TJson& aRoot)
  {
    if (auto it = aRoot.find("project"); it != aRoot.end())
      ReadProject(*it, *Board);
    if (Reader.WarningCount > Reader.Warnings.size())
      Reader.Warnings.push_back(std::to_string(Reader.WarningCount - Reader.Warnings.size()) +
                                " more negative absolute coordinates");
    return Board;
  }

  bool Metric;
  TReader Reader;
  std::shared_ptr<TSimBoard> Board;
  std::optional<TBoardReader> In;
};

std::shared_ptr<TSimBoard> ReadBoard(const TJson& aRoot, const std::string& aSourceName,
                                     TSimContextPtr aCtx, std::vector<std::string>& aWarnings)
{
  TBoardLoad load(aRoot, aSourceName, std::move(aCtx), aWarnings);
  load.ReadObjects(aRoot);
  return load.ReadAfterObjects(aRoot);
}

// ---- writing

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
    TJson json = TJson::object();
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

  TJson WriteObject(TSimPrimitive& aObject)
  {
    TJson json = TJson::object();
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
        json["children"] = children;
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

} // namespace

std::string BoardFileLayerName(TV7_Layer aLayer)
{
  const TLayerPartition partition = GetLayerPartition(aLayer);
  if (aLayer == 0)
    return "NoLayer";
  for (const auto& numbered : cNumberedLayers)
    if (numbered.Partition == partition)
      return numbered.Prefix + std::to_string(partition == eMidLayers ? LayerNumber(aLayer) - 1
                                                                      : LayerNumber(aLayer));
  for (const auto& [fixed, name] : cFixedLayerNames)
    if (fixed == partition)
      return name;
  return "";
}

bool BoardFileLayerFromName(const std::string& aName, TV7_Layer& aLayer)
{
  if (SameText(aName, "NoLayer"))
  {
    aLayer = 0;
    return true;
  }
  for (const auto& [partition, name] : cFixedLayerNames)
    if (SameText(aName, name))
    {
      aLayer = FixedLayerId(partition);
      return true;
    }
  for (const auto& numbered : cNumberedLayers)
  {
    const std::string prefix = numbered.Prefix;
    if (aName.size() <= prefix.size() || !SameText(aName.substr(0, prefix.size()), prefix))
      continue;
    const std::string digits = aName.substr(prefix.size());
    if (digits.size() > 5 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const uint32_t n = static_cast<uint32_t>(std::stoul(digits));
    // Mid n is signal layer n + 1, which must stay below the bottom layer's number.
    if (n == 0 || (numbered.Partition == eMidLayers ? n + 1 >= cBottomSignalNumber : n > 0xFFFF))
      return false;
    aLayer = numbered.Make(n);
    return true;
  }
  return false;
}

namespace
{
bool ReadBoardStreamed(const std::string& aText, const std::string& aSourceName,
                       const TSimContextPtr& aCtx, TBoardFileRead& aResult);
} // namespace

TBoardFileRead ReadBoardJson(const std::string& aText, const std::string& aSourceName,
                             TSimContextPtr aCtx)
{
  TBoardFileRead result;
  if (ReadBoardStreamed(aText, aSourceName, aCtx, result))
    return result;
  // A file whose keys are in an order the streamed reading cannot follow is read again as a whole
  // document.
  result.Board = ReadFileText<TSimBoard>(
      aText, aSourceName, result.Error, result.Warnings,
      [&](const TJson& aRoot)
      { return ReadBoard(aRoot, aSourceName, std::move(aCtx), result.Warnings); });
  return result;
}

TBoardFileRead LoadBoardFile(const std::string& aPath, TSimContextPtr aCtx)
{
  std::string text;
  if (!ReadFileWhole(aPath, text))
  {
    TBoardFileRead result;
    result.Error = aPath + ": cannot read the file";
    return result;
  }
  TBoardFileRead result = ReadBoardJson(text, aPath, std::move(aCtx));
  if (result.Board)
    result.Board->SourcePath = aPath;
  return result;
}

namespace
{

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

} // namespace

/// The layers that differ from a new board's.
static void WriteChangedLayers(TSimBoard& aBoard, TBoardTextOut& aText, bool aMetric)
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
static void WriteBoardOutline(TSimBoard& aBoard, TBoardTextOut& aText, TBoardWriter& aWriter,
                              bool aMetric)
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

void WriteBoardJson(TSimBoard& aBoard, std::ostream& aOut)
{
  const bool metric = aBoard.FileUnits == "mm";
  TBoardWriter out{metric};
  TBoardTextOut text(aOut);
  text.Key("format");
  text.Value(cFormatName);
  text.Key("version");
  text.Value(cFormatVersion);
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

bool BoardFileFormat::ReadFileWhole(const std::string& aPath, std::string& aText)
{
  std::ifstream in(aPath, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream text;
  text << in.rdbuf();
  aText = text.str();
  return true;
}

namespace
{
/// The error of a write that failed for a reason of the file system.
std::string WriteFailure(const std::string& aPath)
{
  struct stat status;
  const bool readOnly = ::stat(aPath.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
  return aPath +
         (readOnly ? ": cannot write the file: it is read-only" : ": cannot write the file");
}
} // namespace

bool BoardFileFormat::WriteFileWhole(const std::string& aPath, const std::string& aText,
                                     std::string& aError)
{
  // Temporaries that a crashed save left beside the file go first.
  RemoveStaleTemporaries(aPath);
  if (WriteFileAtomically(aPath, aText))
    return true;
  aError = WriteFailure(aPath);
  return false;
}

bool SaveBoardFile(TSimBoard& aBoard, const std::string& aPath, std::string& aError)
{
  // The text goes into the temporary file as it is made: the file is never held whole.
  return WriteFileStreamed(
      aPath,
      [&](std::ostream& aOut)
      {
        WriteBoardJson(aBoard, aOut);
        return true;
      },
      aError);
}

bool BoardFileFormat::WriteFileStreamed(const std::string& aPath,
                                        const std::function<bool(std::ostream&)>& aWrite,
                                        std::string& aError)
{
  // Temporaries that a crashed save left beside the file go first.
  RemoveStaleTemporaries(aPath);
  std::string why;
  try
  {
    if (WriteFileAtomically(aPath, aWrite, why))
      return true;
  }
  catch (const nlohmann::json::exception&)
  {
    // The one value JSON cannot hold: a text that is not UTF-8. The temporary is gone and the
    // file as it was.
    aError = aPath + ": cannot write the file: a text is not valid UTF-8";
    return false;
  }
  aError = WriteFailure(aPath);
  return false;
}

bool BoardFileFormat::WriteFileText(const std::string& aPath,
                                    const std::function<std::string()>& aWrite, std::string& aText,
                                    std::string& aError)
{
  try
  {
    aText = aWrite();
    return true;
  }
  catch (const nlohmann::json::exception&)
  {
    // The one value JSON cannot hold: a text that is not UTF-8.
    aError = aPath + ": cannot write the file: a text is not valid UTF-8";
    return false;
  }
}

bool BoardFileFormat::ReadFileHead(const TJson& aRoot, const std::string& aFormat, int aVersion,
                                   const TKnownKeys& aKnownKeys)
{
  TReader::NeedObject(aRoot, "$");
  // The format first: a file of the other kind is named as such, not refused for its keys.
  auto formatIt = aRoot.find("format");
  if (formatIt == aRoot.end())
    TReader::Fail("$.format", "missing (expected \"" + aFormat + "\")");
  const std::string format = TReader::String(*formatIt, "$.format");
  if (format != aFormat)
  {
    const auto kindOf = [](const std::string& aName) -> std::string
    {
      if (aName == cBoardFileFormatName)
        return "a board file";
      if (aName == cLibraryFileFormatName)
        return "a PCB library file";
      return "";
    };
    const std::string kind = kindOf(format);
    if (!kind.empty())
      TReader::Fail("$.format", "this is " + kind + " (\"" + format + "\"), " + kindOf(aFormat) +
                                    " (\"" + aFormat + "\") was expected");
    TReader::Fail("$.format", "expected \"" + aFormat + "\"");
  }
  TReader::NoUnknownKeys(aRoot, "$", aKnownKeys);
  if (auto it = aRoot.find("version"); it != aRoot.end())
  {
    const int64_t version = TReader::Integer(*it, "$.version");
    // A newer file is the common case: say so, and which version this program reads.
    if (version > aVersion)
      TReader::Fail("$.version", "version " + std::to_string(version) +
                                     ", written by a newer version of the program; this one "
                                     "reads version " +
                                     std::to_string(aVersion));
    if (version != aVersion)
      TReader::Fail("$.version", "version " + std::to_string(version) +
                                     " is not a version of this format; this program reads "
                                     "version " +
                                     std::to_string(aVersion));
  }
  auto unitsIt = aRoot.find("units");
  if (unitsIt == aRoot.end())
    TReader::Fail("$.units", "missing (expected \"mil\" or \"mm\")");
  const std::string units = TReader::String(*unitsIt, "$.units");
  if (units != "mil" && units != "mm")
    TReader::Fail("$.units", "expected \"mil\" or \"mm\"");
  return units == "mm";
}

namespace
{

/// Builds the document as the library's own builder does, and refuses a key that an object gives
/// twice (the builder would keep the last value and drop the others without a word), naming its
/// JSON path. The object's own insertion finds a key given before: no other list of keys is kept.
class TCheckedBuilder
{
public:
  explicit TCheckedBuilder(TJson& aRoot) : FRoot(aRoot) {}

  /// Element aIndex of the streamed array, whole.
  using TItemHandler = std::function<void(const TJson& aItem, size_t aIndex)>;

  /// Streams the elements of the root object's "objects" array: aStart is asked when that array
  /// opens and says whether to stream it. Each element then goes to aItem once it is whole and is
  /// dropped; the document keeps an empty array in its place.
  void StreamObjects(std::function<bool()> aStart, TItemHandler aItem)
  {
    FStartStream = std::move(aStart);
    FItemHandler = std::move(aItem);
  }

  bool null() { return Put(nullptr); }
  bool boolean(bool aValue) { return Put(aValue); }
  bool number_integer(TJson::number_integer_t aValue) { return Put(aValue); }
  bool number_unsigned(TJson::number_unsigned_t aValue) { return Put(aValue); }
  bool number_float(TJson::number_float_t aValue, const TJson::string_t&) { return Put(aValue); }
  bool string(TJson::string_t& aValue) { return Put(std::move(aValue)); }
  bool binary(TJson::binary_t& aValue) { return Put(TJson::binary(std::move(aValue))); }
  bool start_object(std::size_t)
  {
    Put(TJson::object());
    FOpen.push_back(FLast);
    return true;
  }
  bool key(TJson::string_t& aKey)
  {
    auto& object = FOpen.back()->get_ref<TJson::object_t&>();
    // A key given before is found by the insertion and left as it is (not moved from).
    auto [slot, added] = object.emplace(std::move(aKey), TJson());
    if (!added)
      throw TFileError{PathTo(aKey), "duplicate key"};
    FSlot = &slot->second;
    return true;
  }
  bool end_object()
  {
    FOpen.pop_back();
    if (FStream && FOpen.back() == FStream)
      TakeItem();
    return true;
  }
  bool start_array(std::size_t)
  {
    Put(TJson::array());
    FOpen.push_back(FLast);
    if (FStartStream && FOpen.size() == 2 && FRoot.is_object() &&
        FRoot.get_ref<const TJson::object_t&>().back().first == "objects" && FStartStream())
      FStream = FLast;
    return true;
  }
  bool end_array()
  {
    if (FOpen.back() == FStream)
      // The root's next key may move its values: the array is not used again.
      FStream = nullptr;
    FOpen.pop_back();
    if (FStream && FOpen.back() == FStream)
      TakeItem();
    return true;
  }
  template <class TException>
  bool parse_error(std::size_t, const std::string& aToken, const TException& aError)
  {
    // A number beyond any double is good syntax: name the key that holds it.
    if constexpr (std::is_same_v<TException, nlohmann::detail::out_of_range>)
      throw TFileError{ValuePath(), "number out of range: " + aToken};
    throw aError;
  }

private:
  /// Places a value where the document stands: the root, the slot of the key just read, or the
  /// end of the open array.
  bool Put(TJson&& aValue)
  {
    if (FOpen.empty())
    {
      FRoot = std::move(aValue);
      FLast = &FRoot;
    }
    else if (FOpen.back()->is_object())
    {
      *FSlot = std::move(aValue);
      FLast = FSlot;
    }
    else if (FOpen.back() == FStream)
    {
      // An element that is an object takes the storage of the one before (see TakeItem).
      if (!(aValue.is_object() && FItem.is_object()))
        FItem = std::move(aValue);
      FLast = &FItem;
      if (!FItem.is_structured())
        TakeItem();
    }
    else
    {
      auto& array = FOpen.back()->get_ref<TJson::array_t&>();
      array.push_back(std::move(aValue));
      FLast = &array.back();
    }
    return true;
  }
  /// Hands the streamed element just read over and drops it.
  void TakeItem()
  {
    FItemHandler(FItem, FItemCount++);
    // The elements are mostly objects of a similar number of keys: an object's storage is kept
    // for the next one.
    if (FItem.is_object())
      FItem.get_ref<TJson::object_t&>().clear();
    else
      FItem = TJson();
  }
  /// The path of open container aLevel's value being read: the object's last key, or the
  /// array's next index (its last one while a container inside it is open).
  std::string Step(size_t aLevel) const
  {
    const TJson& open = *FOpen[aLevel];
    // The streamed array keeps none of its elements: its index is the count handed over.
    if (FOpen[aLevel] == FStream)
      return "[" + std::to_string(FItemCount) + "]";
    if (open.is_object())
      return open.empty() ? ""
                          : JsonPathMember(open.get_ref<const TJson::object_t&>().back().first);
    const size_t size = open.size();
    return "[" + std::to_string(aLevel + 1 < FOpen.size() ? size - 1 : size) + "]";
  }
  /// The path of the value being read now.
  std::string ValuePath() const
  {
    std::string path = "$";
    for (size_t i = 0; i < FOpen.size(); ++i)
      path += Step(i);
    return path;
  }
  /// The path of key aKey of the innermost open object.
  std::string PathTo(const std::string& aKey) const
  {
    std::string path = "$";
    for (size_t i = 0; i + 1 < FOpen.size(); ++i)
      path += Step(i);
    return path + JsonPathMember(aKey);
  }
  TJson& FRoot;
  /// The open objects and arrays, outermost first.
  std::vector<TJson*> FOpen;
  /// The slot of the key just read, and the value placed last.
  TJson* FSlot = nullptr;
  TJson* FLast = nullptr;
  /// The array being streamed, its element being read and the count of elements handed over.
  std::function<bool()> FStartStream;
  TItemHandler FItemHandler;
  TJson* FStream = nullptr;
  TJson FItem;
  size_t FItemCount = 0;
};

/// The refusal of text that is not JSON (bad syntax, a number beyond any double), as the parser
/// states it.
std::string InvalidJsonText(const nlohmann::json::exception& aError)
{
  std::string text = aError.what();
  // The library's own tag ("[json.exception.parse_error.101] ") says nothing to a reader.
  if (size_t close = text.find("] ");
      text.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    text = text.substr(close + 2);
  // The message quotes the bytes last read: kept on one line without control characters.
  return "$: invalid JSON: " + OneLineText(text);
}

/// Everything of the board read before its objects, when they start. If that fails (a key it needs
/// comes later, or is wrong), none: the objects are kept in the document like any other value and
/// the whole document is read once parsed.
std::unique_ptr<TBoardLoad> StartBoardLoad(const TJson& aRoot, const std::string& aSourceName,
                                           const TSimContextPtr& aCtx,
                                           std::vector<std::string>& aWarnings)
{
  try
  {
    return std::make_unique<TBoardLoad>(aRoot, aSourceName, aCtx, aWarnings);
  }
  catch (const TFileError&)
  {
  }
  catch (const std::exception&)
  {
  }
  aWarnings.clear();
  return nullptr;
}

/// Whether keys other than "project" follow the objects in the document.
bool KeysAfterObjects(const TJson& aRoot)
{
  bool afterObjects = false, otherAfterObjects = false;
  for (const auto& [key, value] : aRoot.get_ref<const TJson::object_t&>())
  {
    otherAfterObjects = otherAfterObjects || (afterObjects && key != "project");
    afterObjects = afterObjects || key == "objects";
  }
  return otherAfterObjects;
}

/// Reads a board file with its objects read one at a time as the parser gives them, so that the
/// whole document is never held as a tree. The objects go onto the board only once the whole file
/// has been parsed and its keys found in an order this reading follows, so that the host sees each
/// object added once, in the same order as a reading of the whole document adds them.
///
/// A refusal names the fault a reading of the whole document names first: bad JSON or a key given
/// twice anywhere in the file, else the first fault in reading order. So after an object is refused
/// the parse goes on to the end, checking the syntax and the keys but reading and keeping no more
/// objects. False (with nothing kept) when the file must be read as a whole document: a good file
/// whose keys read before the objects come after them, or that has a key other than "project"
/// after them.
/// The root's "format" text; "" when the root is no object or holds no such text.
std::string FormatText(const TJson& aRoot)
{
  const auto format = aRoot.is_object() ? aRoot.find("format") : aRoot.end();
  return format != aRoot.end() && format->is_string() ? format->get<std::string>() : "";
}

bool ReadBoardStreamed(const std::string& aText, const std::string& aSourceName,
                       const TSimContextPtr& aCtx, TBoardFileRead& aResult)
{
  TJson root;
  std::unique_ptr<TBoardLoad> load;
  std::vector<std::shared_ptr<TSimPrimitive>> objects;
  std::optional<TFileError> refused; // the first object refused, if any
  bool starting = false; // while the head is read: a refusal there leaves the format unknown
  const auto start = [&]
  {
    starting = true;
    load = StartBoardLoad(root, aSourceName, aCtx, aResult.Warnings);
    starting = false;
    return load != nullptr;
  };
  const auto refuse = [&](const std::string& aError)
  {
    if (!starting) // refused by the parse (bad JSON, a key twice): no file of any kind
      aResult.Format = aResult.Format.value_or("");
    aResult.Warnings.clear();
    aResult.Error = aSourceName + ": " + aError;
    return true;
  };
  try
  {
    TCheckedBuilder builder(root);
    builder.StreamObjects(start,
                          [&](const TJson& aItem, size_t aIndex)
                          {
                            if (refused)
                              return;
                            try
                            {
                              objects.push_back(load->ReadObject(aItem, aIndex));
                            }
                            catch (const TFileError& e)
                            {
                              refused = e;
                              objects.clear();
                              objects.shrink_to_fit();
                            }
                          });
    TJson::sax_parse(aText, &builder);
  }
  catch (const TFileError& e)
  {
    // A key given twice, or a number out of range.
    return refuse(e.Path + ": " + e.Message);
  }
  catch (const nlohmann::json::exception& e)
  {
    return refuse(InvalidJsonText(e));
  }
  catch (const std::exception&)
  {
    aResult.Warnings.clear();
    return false;
  }
  aResult.Format = FormatText(root); // read through: known without a second reading
  if (!load)
  {
    // Not streamed: the document is whole.
    aResult.Board = ReadParsedFile<TSimBoard>(
        aSourceName, aResult.Error, aResult.Warnings,
        [&] { return ReadBoard(root, aSourceName, aCtx, aResult.Warnings); });
    return true;
  }
  const bool otherAfterObjects = KeysAfterObjects(root);
  if (refused)
  {
    // Keys after the objects that a whole reading reads before them are read now (the document
    // holds no objects): a fault among them comes first.
    if (otherAfterObjects)
    {
      std::vector<std::string> warnings;
      const auto head = ReadParsedFile<TSimBoard>(
          aSourceName, aResult.Error, warnings,
          [&] { return TBoardLoad(root, aSourceName, aCtx, warnings).Board; });
      if (!head)
      {
        aResult.Warnings.clear();
        return true;
      }
    }
    return refuse(refused->Path + ": " + refused->Message);
  }
  if (otherAfterObjects)
  {
    aResult.Warnings.clear();
    return false;
  }
  aResult.Board = ReadParsedFile<TSimBoard>(aSourceName, aResult.Error, aResult.Warnings,
                                            [&]
                                            {
                                              for (const auto& object : objects)
                                                load->Board->AddPCBObject(object);
                                              return load->ReadAfterObjects(root);
                                            });
  return true;
}

} // namespace

bool BoardFileFormat::ParseBoardFileJson(const std::string& aText, TJson& aRoot,
                                         std::string& aError)
{
  try
  {
    TCheckedBuilder builder(aRoot);
    TJson::sax_parse(aText, &builder);
    return true;
  }
  catch (const TFileError& e)
  {
    aError = e.Path + ": " + e.Message;
    return false;
  }
  catch (const nlohmann::json::exception& e)
  {
    // Bad syntax, and numbers beyond any double (out_of_range) too.
    aError = InvalidJsonText(e);
    return false;
  }
}

std::shared_ptr<TSimPrimitive>
BoardFileFormat::ReadBoardFileObject(TReader& aReader, TSimBoard& aNets, const TJson& aJson,
                                     const std::string& aPath, bool aInComponent)
{
  TBoardReader in{aReader, aNets};
  return in.ReadObject(aJson, aPath, aInComponent);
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
