// Writing the substitute CAD program's documents: each document and feature as its JSON tree, and
// the canonical text written to a file one top-level feature at a time.
#include "platform/cad/sim/SimSwFile.h"
#include "platform/cad/sim/SimSwFileFormat.h"
#include "platform/cad/sim/SimSwNumberTexts.h"
#include "platform/rtl/FileIO.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace SwFileFormat;

namespace
{

// ---- The document's tree ------------------------------------------------------------------------

json Point(const TSimVec3& aPoint, int aCount)
{
  const TSimVec3 P = Clean(aPoint);
  json A = json::array({P.X, P.Y});
  if (aCount == 3)
    A.push_back(P.Z);
  return A;
}

json FrameJson(const TSimFrame& aFrame)
{
  return {
      {"origin", Point(aFrame.Origin, 3)}, {"u", Point(aFrame.U, 3)}, {"v", Point(aFrame.V, 3)}};
}

json Numbers(const TSwDoubles& aValues)
{
  json A = json::array();
  for (double V : aValues)
    A.push_back(V + 0.0);
  return A;
}

json EntityJson(const TSimSwEntity& E)
{
  json J;
  switch (E.Kind())
  {
  case sekLine:
    J = {
        {"kind", "line"}, {"start", Point({E.X1, E.Y1, 0}, 2)}, {"end", Point({E.X2, E.Y2, 0}, 2)}};
    break;
  case sekArc:
    J = {{"kind", "arc"},
         {"centre", Point({E.XC(), E.YC(), 0}, 2)},
         {"start", Point({E.X1, E.Y1, 0}, 2)},
         {"end", Point({E.X2, E.Y2, 0}, 2)},
         {"direction", E.Direction()}};
    break;
  case sekCircle:
    J = {{"kind", "circle"}, {"centre", Point({E.XC(), E.YC(), 0}, 2)}, {"radius", E.R()}};
    break;
  case sekSpline:
  {
    json Points = json::array();
    for (const TSimVec3& P : E.Extra().Points)
      Points.push_back(Point(P, 2));
    J = {{"kind", "spline"}, {"points", Points}};
    break;
  }
  case sekEllipse:
  case sekParabola:
  case sekPolyline:
  {
    json Points = json::array();
    for (const TSimVec3& P : E.Extra().Points)
      Points.push_back(Point(P, 2));
    J = {{"kind", E.Kind() == sekEllipse    ? "ellipse"
                  : E.Kind() == sekParabola ? "parabola"
                                            : "polyline"},
         {"points", Points}};
    break;
  }
  case sekText:
    J = {{"kind", "text"},
         {"at", Point({E.X1, E.Y1, 0}, 2)},
         {"towards", Point({E.X2, E.Y2, 0}, 2)},
         {"text", E.Extra().Text},
         {"alignment", E.Extra().Alignment},
         {"flip", E.Extra().Flip},
         {"mirror", E.Extra().Mirror},
         {"widthPercent", E.Extra().WidthPercent},
         {"spacing", E.Extra().Spacing},
         {"format",
          {{"charHeight", E.Extra().Format.CharHeight},
           {"typeFace", E.Extra().Format.TypeFaceName},
           {"widthFactor", E.Extra().Format.WidthFactor},
           {"bold", E.Extra().Format.Bold},
           {"italic", E.Extra().Format.Italic}}}};
    break;
  }
  if (E.Construction())
    J["construction"] = true;
  return J;
}

/// The string that stands for the K-th deferred sketch's entity list (aWhat "entities") or point
/// table ("points") in a feature's tree: control characters, which no name or text of a document
/// holds, around a word and a number.
std::string SketchMarker(const char* aWhat, size_t aK)
{
  const std::string Mark(1, '\x01');
  return Mark + aWhat + " " + std::to_string(aK) + Mark;
}

/// The writer reads a sketch's entities through these two: their number and entity aIndex.
std::size_t EntityCount(const TSimSwSketch& aSketch)
{
  return aSketch.Entities.size();
}

const TSimSwEntity& EntityAt(const TSimSwSketch& aSketch, std::size_t aIndex)
{
  return aSketch.Entities[aIndex];
}

/// Whether an entity is written as a row of indices into its sketch's point table rather than as
/// an object of its own: lines and arcs of the profile, most of a large sketch.
bool WrittenAsRow(const TSimSwEntity& E)
{
  return (E.Kind() == sekLine || E.Kind() == sekArc) && !E.Construction();
}

const char* EndName(int aCondition)
{
  return aCondition == swEndCondThroughAll ? "throughAll" : "blind";
}

json PropertiesJson(const std::vector<TSimSwProperty>& aList)
{
  json A = json::array();
  for (const TSimSwProperty& P : aList)
    A.push_back({{"name", P.Name}, {"type", P.Type}, {"value", P.Value}});
  return A;
}

/// A reference plane: its frame, and its base, offset and sense when it has a base.
json PlaneJson(const TSimSwRefPlane& aPlane)
{
  json P = {{"frame", FrameJson(aPlane.Frame)}};
  if (auto Base = aPlane.Base.lock())
  {
    P["base"] = Base->FeatureName;
    if (aPlane.BaseFace >= 0)
      P["baseFace"] = aPlane.BaseFace;
    P["offset"] = aPlane.Offset;
    P["reverse"] = aPlane.Reverse;
  }
  if (aPlane.Hidden)
    P["hidden"] = true;
  return P;
}

/// A sketch: its frame and the feature and face it lies on. A sketch with entities holds markers
/// in place of its entity list and point table (SketchMarker of its place in aDeferred, where it
/// is appended), so that its entities can be written one at a time (WriteSketchEntities).
json SketchJson(const TSimSwSketch& aSketch, std::vector<const TSimSwSketch*>& aDeferred)
{
  json S = {{"frame", FrameJson(aSketch.Frame)}, {"entities", json::array()}};
  if (auto Ref = aSketch.RefFeature.lock())
  {
    S["on"] = {{"feature", Ref->FeatureName}};
    if (aSketch.RefFace >= 0)
      S["on"]["face"] = aSketch.RefFace;
  }
  if (EntityCount(aSketch) != 0)
  {
    S["entities"] = SketchMarker("entities", aDeferred.size());
    for (std::size_t I = 0; I < EntityCount(aSketch); ++I)
      if (WrittenAsRow(EntityAt(aSketch, I)))
      {
        S["points"] = SketchMarker("points", aDeferred.size());
        break;
      }
    aDeferred.push_back(&aSketch);
  }
  return S;
}

/// The extrusion or revolution (aRevolve: with its axis and angle) of a solid feature.
json SolidJson(const TSimSwSolid& aSolid, bool aRevolve)
{
  const TSimSwSolid& D = aSolid;
  json S = {{"bothDirections", D.Both},
            {"reverse", D.Reverse},
            {"end1", EndName(D.End1)},
            {"end2", EndName(D.End2)},
            {"depth1", D.Depth1},
            {"depth2", D.Depth2},
            {"merge", D.Merge},
            {"start", D.StartCondition == swStartOffset ? "offset" : "sketchPlane"},
            {"startOffset", D.StartOffset},
            {"flipStartOffset", D.FlipStartOffset}};
  if (aRevolve)
  {
    S["axis"] = D.AxisSegment;
    S["angle"] = D.Angle;
  }
  return S;
}

/// The attribute of an attribute feature: definition, values and owner.
json AttributeJson(const TSimSwFeature& F)
{
  json A = {{"definition", F.Attribute()->DefinitionName()}, {"values", json::object()}};
  F.Attribute()->Values.ForEach(F.Attribute()->Definition->Parameters,
                                [&A](std::string_view aName, std::string_view aValue)
                                { A["values"][std::string(aName)] = std::string(aValue); });
  const auto Owner = F.Attribute()->Owner.lock();
  if (auto C = std::dynamic_pointer_cast<TSimSwComponent>(Owner))
    A["component"] = C->FullName();
  else if (Owner && dynamic_cast<TSimSwModel*>(Owner.get()) == F.Model.get())
    A["document"] = true;
  return A;
}

/// The pattern of a pattern feature: its seeds and two directions.
json PatternJson(const TSimSwFeature& F)
{
  const TSimSwPattern& P = *F.Pattern();
  json Seeds = json::array();
  for (const auto& Seed : P.Seeds)
    if (auto Alive = Seed.lock(); Alive && F.Model->Owns(Alive.get()))
      Seeds.push_back(Alive->FeatureName);
  auto Direction = [](const TSimSwPatternDirection& D)
  {
    return json{{"axisKind", D.AxisKind},
                {"vector", Point(D.Vector, 3)},
                {"spacing", D.Spacing},
                {"count", D.Count},
                {"reverse", D.Reverse}};
  };
  return {{"seeds", Seeds},
          {"direction1", Direction(P.D1)},
          {"direction2", Direction(P.D2)},
          {"seedOnly", P.SeedOnly}};
}

/// A feature's tree, the entities of its sketches left out (SketchJson) and their sketches
/// appended to aDeferred.
json FeatureJson(const TSimSwFeature& F, std::vector<const TSimSwSketch*>& aDeferred)
{
  json J = {{"name", F.Component() ? F.Component()->FullName() : F.FeatureName},
            {"type", std::string(F.TypeName())}};
  if (!F.FeatureDescription().empty())
    J["description"] = F.FeatureDescription();
  if (F.Suppressed)
    J["suppressed"] = true;
  if (!F.Material().empty())
    J["material"] = Numbers(F.Material());
  if (F.Plane())
    J["plane"] = PlaneJson(*F.Plane());
  if (F.Sketch())
    J["sketch"] = SketchJson(*F.Sketch(), aDeferred);
  if (F.Solid())
    J["solid"] = SolidJson(*F.Solid(), F.Kind == sfkRevolve);
  if (F.Kind == sfkFolder)
  {
    json M = json::array();
    for (const auto& Member : F.Members())
      if (auto Alive = Member.lock(); Alive && F.Model->Owns(Alive.get()))
        M.push_back(Alive->FeatureName);
    J["members"] = M;
  }
  if (F.Attribute())
    J["attribute"] = AttributeJson(F);
  if (F.Component())
  {
    J["component"] = {{"file", F.Component()->Path()},
                      {"transform", Numbers(F.Component()->Placement().ToArray())},
                      {"fixed", F.Component()->Fixed},
                      {"configuration", F.Component()->Configuration()}};
    // Written only when set, so the files of shown, resolved components stay as they were.
    if (F.Component()->Hidden)
      J["component"]["hidden"] = true;
    if (F.Component()->Suppressed)
      J["component"]["suppressed"] = true;
  }
  if (F.Kind == sfkCoordSys)
    J["transform"] = Numbers(F.CoordSys().ToArray());
  if (F.Pattern())
    J["pattern"] = PatternJson(F);
  if (F.Imported())
    J["imported"] = {{"step", F.Imported()->Step}};
  if (!F.Subs().empty())
  {
    J["subFeatures"] = json::array();
    for (const auto& Sub : F.Subs())
      J["subFeatures"].push_back(FeatureJson(*Sub, aDeferred));
  }
  return J;
}

/// The document's tree with an empty feature list (the features are written one at a time).
json DocumentJson(TSimSwModel& M)
{
  json J;
  J["format"] = cFormat;
  J["version"] = cVersion;
  J["type"] = M.DocType == swDocASSEMBLY ? "assembly" : "part";
  J["needsRebuild"] = M.NeedsRebuild;
  J["features"] = json::array();
  J["configurations"] = json::array();
  for (const auto& C : M.Configurations)
  {
    json CJ = {{"name", C->ConfigName},
               {"comment", C->ConfigComment},
               {"alternateName", C->ConfigAlternateName},
               {"suppressByDefault", C->SuppressByDefault},
               {"hideByDefault", C->HideByDefault},
               {"minFeatureManager", C->MinFeatureManager},
               {"inheritProperties", C->InheritProperties},
               {"options", C->Options},
               {"properties", PropertiesJson(C->Properties)}};
    // What each configuration suppresses, and the components that refer to another
    // configuration than in the one shown; the shown one's states are the features' own.
    const bool Shown = SameText(C->ConfigName, M.ActiveConfigurationName);
    const std::string Key = SimSwKey(C->ConfigName);
    json Suppressed = json::array();
    json Referred = json::object();
    M.ForEachFeature(
        [&](TSimSwFeature& F)
        {
          const auto Kept = F.StateIn().find(Key);
          const bool Has = !Shown && Kept != F.StateIn().end();
          const bool Live = F.Component() ? F.Component()->Suppressed : F.Suppressed;
          if (Shown ? Live : Has && Kept->second.Suppressed)
            Suppressed.push_back(F.Component() ? F.Component()->FullName() : F.FeatureName);
          if (F.Component() && Has && !Kept->second.Configuration.empty() &&
              Kept->second.Configuration != F.Component()->Configuration())
            Referred[F.Component()->FullName()] = Kept->second.Configuration;
        });
    if (!Suppressed.empty())
      CJ["suppressed"] = Suppressed;
    if (!Referred.empty())
      CJ["componentConfigurations"] = Referred;
    J["configurations"].push_back(CJ);
  }
  J["activeConfiguration"] = M.ActiveConfigurationName;
  J["customProperties"] = PropertiesJson(M.Properties);
  J["summary"] = json::object();
  for (const auto& [Field, Value] : M.Summary)
    J["summary"][std::to_string(Field)] = Value;
  J["material"] = {{"values", Numbers(M.MaterialValues)},
                   {"name", M.MaterialName},
                   {"database", M.MaterialDatabase}};
  J["attributeDefinitions"] = json::array();
  for (const auto& D : M.StoredDefinitions)
  {
    json P = json::array();
    for (const TSimSwParameterDef& Param : D->Parameters)
      P.push_back({{"name", Param.Name},
                   {"type", Param.Type},
                   {"default", Param.Default},
                   {"options", Param.Options}});
    J["attributeDefinitions"].push_back({{"name", D->DefName}, {"parameters", P}});
  }
  J["nameCounters"] = json::object();
  for (const auto& [Prefix, Count] : M.NameCounters)
    J["nameCounters"][Prefix] = Count;
  J["views"] = {{"named", M.NamedViews}, {"zoomToFit", M.ZoomToFitCount}};
  J["toggles"] = json::object();
  for (const auto& [Toggle, On] : M.Toggles)
    J["toggles"][std::to_string(Toggle)] = On;
  return J;
}

// ---- The document's text ------------------------------------------------------------------------

/// Hands the serializer's characters to a stream in blocks, one stream call per 64 kB rather
/// than one per character, so that writing a document to a file costs what building its text did.
class TBlockOutput : public nlohmann::detail::output_adapter_protocol<char>
{
public:
  explicit TBlockOutput(std::ostream& aOut) : FOut(aOut) { FBlock.reserve(2 * cBlockSize); }
  void write_character(char aChar) override
  {
    FBlock.push_back(aChar);
    if (FBlock.size() >= cBlockSize)
      Flush();
  }
  void write_characters(const char* aText, std::size_t aLength) override
  {
    FBlock.append(aText, aLength);
    if (FBlock.size() >= cBlockSize)
      Flush();
  }
  void Flush()
  {
    FOut.write(FBlock.data(), static_cast<std::streamsize>(FBlock.size()));
    FBlock.clear();
  }

private:
  static constexpr std::size_t cBlockSize = 1 << 16;
  std::ostream& FOut;
  std::string FBlock;
};

/// A sketch's point table, made as its lines and arcs are written as rows of indices into it: each
/// point (-0 written as 0) in the table once, in the order the rows first name it, so that the end
/// of one line and the start of the next are written once. A point is held as the place that
/// first named it (its entity and which end), its coordinates read from the sketch, and found by
/// a table of slots at most half full: some 12 bytes a point in all (a place is 32 bits: up to
/// 1.4 billion entities a sketch).
class TSketchRows
{
public:
  explicit TSketchRows(const TSimSwSketch& aSketch) : FSketch(aSketch) {}

  /// The index of end aEnd (0 the centre, 1 the start, 2 the end) of row entity aEntity; a point
  /// not named before goes into the table.
  std::uint32_t Index(std::size_t aEntity, unsigned aEnd)
  {
    const auto Place = static_cast<std::uint32_t>(3 * aEntity + aEnd);
    const std::array<std::uint64_t, 2> P = BitsAt(Place);
    // Along an outline a row starts where the row before ended: no search.
    if (!FNamedAt.empty() && P == FLast)
      return FLastIndex;
    if (2 * (FNamedAt.size() + 1) > FSlots.size())
      Grow();
    const std::size_t At = Slot(P);
    if (FSlots[At] == 0)
    {
      FNamedAt.push_back(Place);
      FSlots[At] = static_cast<std::uint32_t>(FNamedAt.size());
    }
    FLast = P;
    FLastIndex = FSlots[At] - 1;
    return FLastIndex;
  }

  std::size_t PointCount() const { return FNamedAt.size(); }
  /// Point aIndex, x and y.
  std::array<double, 2> Point(std::size_t aIndex) const
  {
    const std::array<std::uint64_t, 2> P = BitsAt(FNamedAt[aIndex]);
    return {std::bit_cast<double>(P[0]), std::bit_cast<double>(P[1])};
  }

private:
  /// The bits of the point at a place (3 x entity + end), -0 made +0.
  std::array<std::uint64_t, 2> BitsAt(std::uint32_t aPlace) const
  {
    const TSimSwEntity& E = EntityAt(FSketch, aPlace / 3);
    const unsigned End = aPlace % 3;
    const double X = End == 0 ? E.XC() : End == 1 ? E.X1 : E.X2;
    const double Y = End == 0 ? E.YC() : End == 1 ? E.Y1 : E.Y2;
    return {std::bit_cast<std::uint64_t>(X + 0.0), std::bit_cast<std::uint64_t>(Y + 0.0)};
  }

  static std::size_t Hash(const std::array<std::uint64_t, 2>& aP)
  {
    std::uint64_t H =
        aP[0] * 0x9E3779B97F4A7C15ULL ^ (aP[1] + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
    return static_cast<std::size_t>(H ^ (H >> 29));
  }

  /// The slot of a point: its own, or the empty one where it would go.
  std::size_t Slot(const std::array<std::uint64_t, 2>& aP) const
  {
    const std::size_t Mask = FSlots.size() - 1;
    std::size_t At = Hash(aP) & Mask;
    while (FSlots[At] != 0 && BitsAt(FNamedAt[FSlots[At] - 1]) != aP)
      At = (At + 1) & Mask;
    return At;
  }

  void Grow()
  {
    const std::size_t Size = std::max<std::size_t>(1024, 2 * FSlots.size());
    FSlots = std::vector<std::uint32_t>();
    FSlots.resize(Size);
    // The points up to the next growth, and no more.
    FNamedAt.reserve(Size / 2);
    for (std::size_t I = 0; I < FNamedAt.size(); ++I)
      FSlots[Slot(BitsAt(FNamedAt[I]))] = static_cast<std::uint32_t>(I + 1);
  }

  const TSimSwSketch& FSketch;
  /// Per point, the place that first named it: 3 x entity + end.
  std::vector<std::uint32_t> FNamedAt;
  std::vector<std::uint32_t> FSlots;
  /// The point named last, and its index.
  std::array<std::uint64_t, 2> FLast{};
  std::uint32_t FLastIndex = 0;
};

/// Rows and points a line of the file: rows and points are short, and a line of their own each
/// would make the indent most of the file.
constexpr std::size_t cRowsPerLine = 10;
constexpr std::size_t cPointsPerLine = 5;

/// Writes a sketch's entity list aIndent spaces in: rows cRowsPerLine a line, any other entity
/// (a construction line or arc too) as the serializer lays out its tree, on lines of its own.
void WriteEntityList(TBlockOutput& aBlock, nlohmann::detail::serializer<json>& aSerializer,
                     const TSimSwSketch& aSketch, TSketchRows& aRows, std::size_t aIndent)
{
  const std::string NewLine = ",\n" + std::string(aIndent + 2, ' ');
  std::array<char, 64> Text{};
  std::size_t OnLine = 0;
  bool AfterRow = false;
  std::uint32_t LastEnd = std::numeric_limits<std::uint32_t>::max();
  aBlock.write_characters("[", 1);
  for (std::size_t I = 0; I < EntityCount(aSketch); ++I)
  {
    const TSimSwEntity& E = EntityAt(aSketch, I);
    const bool Row = WrittenAsRow(E);
    if (Row && AfterRow && OnLine < cRowsPerLine)
      aBlock.write_characters(",", 1);
    else
    {
      aBlock.write_characters(NewLine.data() + (I == 0 ? 1 : 0), NewLine.size() - (I == 0 ? 1 : 0));
      OnLine = 0;
    }
    if (Row)
    {
      // A line [start,end], an arc [centre,start,end,direction]; the start left out where it is
      // the end of the row before, as along an outline.
      const bool Arc = E.Kind() == sekArc;
      std::array<std::uint32_t, 3> Index{};
      for (unsigned K = Arc ? 0 : 1, N = 0; K < 3; ++K, ++N)
        Index[N] = aRows.Index(I, K);
      const std::uint32_t Start = Index[Arc ? 1 : 0];
      char* At = Text.data();
      *At++ = '[';
      for (int K = 0; K < (Arc ? 3 : 2); ++K)
      {
        if (K == (Arc ? 1 : 0) && Start == LastEnd)
          continue;
        if (At != Text.data() + 1)
          *At++ = ',';
        At = std::to_chars(At, Text.data() + Text.size(), Index[K]).ptr;
      }
      if (Arc)
      {
        *At++ = ',';
        At = std::to_chars(At, Text.data() + Text.size(), E.Direction()).ptr;
      }
      *At++ = ']';
      aBlock.write_characters(Text.data(), static_cast<std::size_t>(At - Text.data()));
      LastEnd = Index[Arc ? 2 : 1];
      ++OnLine;
    }
    else
    {
      json Entity = EntityJson(E);
      ToUtf8(Entity);
      aSerializer.dump(Entity, true, false, 2, static_cast<unsigned int>(aIndent + 2));
    }
    AfterRow = Row;
  }
  aBlock.write_characters(NewLine.data() + 1, aIndent + 1);
  aBlock.write_characters("]", 1);
}

/// Writes a sketch's point table aIndent spaces in, cPointsPerLine points a line.
void WritePointTable(TBlockOutput& aBlock, TNumberTexts& aNumbers, const TSketchRows& aRows,
                     std::size_t aIndent)
{
  const std::string NewLine = ",\n" + std::string(aIndent + 2, ' ');
  std::array<char, 2 * TNumberTexts::cMaxSize + 8> Text{};
  aBlock.write_characters("[", 1);
  for (std::size_t I = 0; I < aRows.PointCount(); ++I)
  {
    const std::array<double, 2> Point = aRows.Point(I);
    if (I % cPointsPerLine != 0)
      aBlock.write_characters(",", 1);
    else
      aBlock.write_characters(NewLine.data() + (I == 0 ? 1 : 0), NewLine.size() - (I == 0 ? 1 : 0));
    char* At = Text.data();
    *At++ = '[';
    At = aNumbers.Put(At, Point[0]);
    *At++ = ',';
    At = aNumbers.Put(At, Point[1]);
    *At++ = ']';
    aBlock.write_characters(Text.data(), static_cast<std::size_t>(At - Text.data()));
  }
  aBlock.write_characters(NewLine.data() + 1, aIndent + 1);
  aBlock.write_characters("]", 1);
}

/// Writes a top-level feature whose tree holds the markers of deferred sketches (FeatureJson):
/// its text as the serializer makes it four spaces in, each sketch's entity list and point table
/// written in place of their markers.
void WriteFeatureWithSketches(TBlockOutput& aBlock, nlohmann::detail::serializer<json>& aSerializer,
                              TNumberTexts& aNumbers, const json& aFeature,
                              const std::vector<const TSimSwSketch*>& aSketches)
{
  std::string Text;
  {
    nlohmann::detail::serializer<json> Own(nlohmann::detail::output_adapter<char>(Text), ' ',
                                           json::error_handler_t::strict);
    Own.dump(aFeature, true, false, 2, 4);
  }
  std::size_t From = 0;
  // Writes the text up to a marker and returns the indent of the marker's line.
  const auto UpTo = [&](const std::string& aMarker)
  {
    const std::string Quoted = json(aMarker).dump();
    const std::size_t At = Text.find(Quoted, From);
    const std::size_t LineAt = At == std::string::npos ? At : Text.rfind('\n', At);
    if (LineAt == std::string::npos)
      throw std::logic_error("a sketch's entity list is not in its feature's text");
    aBlock.write_characters(Text.data() + From, At - From);
    From = At + Quoted.size();
    return Text.find_first_not_of(' ', LineAt + 1) - (LineAt + 1);
  };
  for (std::size_t K = 0; K < aSketches.size(); ++K)
  {
    TSketchRows Rows(*aSketches[K]);
    WriteEntityList(aBlock, aSerializer, *aSketches[K], Rows, UpTo(SketchMarker("entities", K)));
    if (Rows.PointCount() != 0)
      WritePointTable(aBlock, aNumbers, Rows, UpTo(SketchMarker("points", K)));
  }
  aBlock.write_characters(Text.data() + From, Text.size() - From);
}

/// Writes the document's text, the same bytes as SwDocumentText (two-space indents, UTF-8 as it
/// is, a final line end), one top-level feature at a time: the tree of the rest of the document
/// is made first, then each feature's tree is made, written and dropped in turn, so a large
/// assembly's tree is never whole in memory.
std::atomic<uint64_t> TextsMade{0};

void WriteDocumentText(std::ostream& aOut, TSimSwModel& aModel)
{
  TextsMade.fetch_add(1, std::memory_order_relaxed);
  json Outer = DocumentJson(aModel);
  ToUtf8(Outer);
  const std::string Text = Outer.dump(2, ' ', false, json::error_handler_t::strict) + "\n";
  Outer = json();
  // The empty feature list of the top-level object: a key of that object starts a line after two
  // spaces, and no text in the tree holds a raw line end, so this is found there only.
  static const std::string cFeatures = "\n  \"features\": []";
  const std::size_t At = Text.find(cFeatures);
  if (At == std::string::npos)
    throw std::logic_error("the document text has no feature list");
  const std::size_t ListAt = At + cFeatures.size() - 2;
  const auto Block = std::make_shared<TBlockOutput>(aOut);
  nlohmann::detail::serializer<json> Serializer(Block, ' ', json::error_handler_t::strict);
  Block->write_characters(Text.data(), ListAt);
  // A number's text is the same in every document: the texts kept go from one save to the next.
  thread_local TNumberTexts NumberTexts;
  if (aModel.Top.empty())
    Block->write_characters("[]", 2);
  else
  {
    // As the serializer writes an array two spaces in: each item on its own line four spaces in.
    Block->write_characters("[\n", 2);
    for (std::size_t I = 0; I < aModel.Top.size(); ++I)
    {
      std::vector<const TSimSwSketch*> Sketches;
      json Feature = FeatureJson(*aModel.Top[I], Sketches);
      ToUtf8(Feature);
      Block->write_characters("    ", 4);
      if (Sketches.empty())
        Serializer.dump(Feature, true, false, 2, 4);
      else
        WriteFeatureWithSketches(*Block, Serializer, NumberTexts, Feature, Sketches);
      if (I + 1 < aModel.Top.size())
        Block->write_characters(",\n", 2);
      else
        Block->write_characters("\n  ]", 4);
    }
  }
  Block->write_characters(Text.data() + ListAt + 2, Text.size() - ListAt - 2);
  Block->Flush();
}

} // namespace

uint64_t SwDocumentTextsMade()
{
  return TextsMade.load(std::memory_order_relaxed);
}

uint64_t SwDocumentTextHash(std::string_view aText)
{
  uint64_t Hash = 14695981039346656037ULL;
  for (const char C : aText)
  {
    Hash ^= static_cast<unsigned char>(C);
    Hash *= 1099511628211ULL;
  }
  return Hash;
}

std::string SwDocumentText(TSimSwModel& aModel)
{
  std::ostringstream Out;
  WriteDocumentText(Out, aModel);
  return std::move(Out).str();
}

bool WriteSwDocumentFile(TSimSwModel& aModel, const std::string& aPath, std::string& aError)
{
  try
  {
    // Temporaries that an interrupted save of this document left beside it go first.
    RemoveStaleTemporaries(aPath);
    // The text goes straight to the file: a large document is not held in memory, as text or
    // as a whole tree.
    std::string Why;
    if (!WriteFileAtomically(
            aPath,
            [&aModel](std::ostream& Out)
            {
              WriteDocumentText(Out, aModel);
              return true;
            },
            Why))
    {
      aError = Why;
      return false;
    }
  }
  catch (const std::exception& E)
  {
    aError = E.what();
    return false;
  }
  return true;
}
