// Board-file keys of regions, polygons, split planes, component bodies, rules and text strokes:
// their field tables and the values kept beside the tables (contours, outlines, pour pieces,
// models, strokes).
#include "platform/host/sim/SimBoardFileFormat.h"

#include <utility>

namespace BoardFileFormat
{

namespace
{

// The name tables tie an enum value to its word in a board file, and the same table serves reading
// and writing. A word changed here changes the file format in both directions, so files saved with
// the old word no longer match.
const TNames cRegionKindNames = {{eRegionKind_Copper, "copper"},
                                 {eRegionKind_Cutout, "cutout"},
                                 {eRegionKind_Cavity, "cavity"},
                                 {eRegionKind_NamedRegion, "namedRegion"},
                                 {eRegionKind_BoardCutout, "boardCutout"}};
const TNames cPolygonTypeNames = {{eSignalLayerPolygon, "signal"},
                                  {eSplitPlanePolygon, "splitPlane"}};
const TNames cHatchStyleNames = {{ePolyHatch90, "hatch90"}, {ePolyHatch45, "hatch45"},
                                 {ePolyVHatch, "vHatch"},   {ePolyHHatch, "hHatch"},
                                 {ePolyNoHatch, "noHatch"}, {ePolySolid, "solid"}};
const TNames cConfineNames = {{eConfineIn, "in"}, {eConfineOut, "out"}};
const TNames cNetScopeNames = {{eNetScope_DifferentNetsOnly, "differentNetsOnly"},
                               {eNetScope_SameNetOnly, "sameNetOnly"},
                               {eNetScope_AnyNet, "anyNet"}};
const TNames cRuleLayerKindNames = {{eRuleLayerKind_SameLayer, "sameLayer"},
                                    {eRuleLayerKind_AdjacentLayer, "adjacentLayer"}};
// ReadModel turns the word into the type and WriteModel turns it back, both through this table, so
// a new model type needs its entry here to be saved and read again.
const TNames cModelTypeNames = {{e3DModelType_Extruded, "extruded"},
                                {e3DModelType_Generic, "generic"},
                                {e3DModelType_Cylinder, "cylinder"},
                                {e3DModelType_Sphere, "sphere"}};

/// A colour: a whole number 0 to 0xFFFFFFFF.
uint32_t ReadColour(const TJson& aValue, const std::string& aPath)
{
  // The value is taken as a signed 64-bit number so that the range check sees it before it is
  // narrowed. Cast straight to 32 bits, 4294967296 would become 0 and -1 would become 4294967295,
  // both of them valid colours.
  const int64_t value = TReader::Integer(aValue, aPath);
  if (value < 0 || value > 0xFFFFFFFFll)
    TReader::Fail(aPath, "expected a colour 0 to 4294967295");
  return static_cast<uint32_t>(value);
}

// Reads a list of [x, y] pairs, used for contours, holes and text outlines. An empty array gives
// an empty list, as no least number of vertices is asked for here. The path grows with each step,
// so a bad y in the fourth point is reported at "[3][1]" below aPath.
std::vector<TLocation> ReadPoints(TReader& aReader, const TJson& aJson, const std::string& aPath)
{
  TReader::NeedArray(aJson, aPath);
  std::vector<TLocation> points;
  for (size_t i = 0; i < aJson.size(); ++i)
  {
    const std::string path = aPath + "[" + std::to_string(i) + "]";
    const TJson& point = aJson[i];
    // The size is checked before point[0] and point[1] are touched, because indexing a constant
    // JSON array past its end is undefined. A third number is refused too, not dropped.
    if (!point.is_array() || point.size() != 2)
      TReader::Fail(path, "expected [x, y]");
    points.push_back(
        {aReader.Coordinate(point[0], path + "[0]"), aReader.Coordinate(point[1], path + "[1]")});
  }
  return points;
}

// The inverse of ReadPoints: one [x, y] pair for each point, in the same order. It starts from an
// explicit array, so an empty list is written as [] and not as null, which NeedArray is there to
// keep out.
TJson WritePoints(const std::vector<TLocation>& aPoints, bool aMetric)
{
  TJson points = TJson::array();
  // The JSON value has no reserve of its own, so the vector inside it is reached by reference.
  // That works only because the value was made an array on the line above; on a null value get_ref
  // throws.
  points.get_ref<TJson::array_t&>().reserve(aPoints.size());
  for (const auto& point : aPoints)
    points.push_back(
        TJson::array({LengthToJson(point.X, aMetric), LengthToJson(point.Y, aMetric)}));
  return points;
}

/// An outline of n vertices: "segments" (0 to n - 1) and, when the closing segment is not a line
/// back to the first vertex, "closing".
void ReadOutlineSegments(TReader& aReader, const TJson& aJson, const std::string& aPath,
                         TKnownKeys& aKnown, std::vector<TPolySegment>& aSegments, int& aCount)
{
  // Both keys are marked known whether or not the object has them, so the caller's check for
  // unknown keys accepts them on polygons and rooms alike.
  aKnown.insert({"segments", "closing"});
  std::vector<TPolySegment> segments;
  if (auto it = aJson.find("segments"); it != aJson.end())
  {
    TReader::NeedArray(*it, aPath + ".segments");
    for (size_t i = 0; i < it->size(); ++i)
      segments.push_back(
          ReadBoardFileSegment(aReader, (*it)[i], aPath + ".segments[" + std::to_string(i) + "]"));
  }
  // The count leaves out the closing record, while the list kept in aSegments includes it. Four
  // segments give a count of 4 and five records, with the closing one at index 4.
  aCount = static_cast<int>(segments.size());
  // Without a "closing" key the last record is a default segment placed at the first vertex.
  // WriteOutlineSegments builds the same record to decide whether the key is needed, so the two
  // must change together. A "closing" key replaces the whole record, its vertex included.
  TPolySegment closing;
  if (!segments.empty())
    closing.vx = segments.front().vx, closing.vy = segments.front().vy;
  if (auto it = aJson.find("closing"); it != aJson.end())
    closing = ReadBoardFileSegment(aReader, *it, aPath + ".closing");
  // A polygon or room never given a point count has no records at all.
  if (segments.empty() && aJson.find("closing") == aJson.end())
  {
    // The count is already 0 at this point. Returning here keeps the list empty; going on would
    // add a lone closing record to an outline that has none.
    aSegments.clear();
    return;
  }
  segments.push_back(closing);
  aSegments = std::move(segments);
}

// The inverse of ReadOutlineSegments. The loop stops at the shorter of the count and the list, so
// a count larger than the list does not read past its end. "segments" is written even when it is
// empty.
void WriteOutlineSegments(const std::vector<TPolySegment>& aSegments, int aCount, TJson& aJson,
                          bool aMetric)
{
  TJson segments = TJson::array();
  for (int i = 0; i < aCount && i < static_cast<int>(aSegments.size()); ++i)
    segments.push_back(WriteBoardFileSegment(aSegments[i], aMetric));
  aJson["segments"] = std::move(segments);
  // A closing record exists only when the list is longer than the count: with a count of 4 it is
  // the record at index 4. This test also makes the index below valid, and front() too when the
  // count is above 0.
  if (static_cast<int>(aSegments.size()) > aCount)
  {
    // This is the record the reader makes up when "closing" is absent. Only a record that differs
    // from it is written, so an outline closed by a plain line back to its first vertex gets no
    // "closing" key.
    TPolySegment expected;
    if (aCount > 0)
      expected.vx = aSegments.front().vx, expected.vy = aSegments.front().vy;
    if (!(aSegments[aCount] == expected))
      aJson["closing"] = WriteBoardFileSegment(aSegments[aCount], aMetric);
  }
}

// Reads the 3D model of a component body. Only "type" is required; any other key left out keeps
// the value a new TSimModel starts with. The model is handed to the body after the last key is
// read, so a refused value does not leave a half-read model on the body.
void ReadModel(TReader& aReader, TSimComponentBody& aBody, const TJson& aJson,
               const std::string& aPath)
{
  TReader::NeedObject(aJson, aPath);
  // A model's keys are checked here against a fixed list, not gathered in aKnown as the keys of
  // the object around it are. A new key therefore needs an entry in this list as well as a read
  // call below and a line in WriteModel.
  TReader::NoUnknownKeys(aJson, aPath,
                         {"type", "file", "watchDirectory", "minZ", "maxZ", "radius", "height",
                          "color", "rotX", "rotY", "rotZ", "dz", "empty", "embedded", "stepText",
                          "originX", "originY", "rotation"});
  auto typeIt = aJson.find("type");
  // The type is needed to construct the model, so there is no default to fall back on. The next
  // statement dereferences typeIt, which relies on Fail not returning.
  if (typeIt == aJson.end())
    TReader::Fail(aPath + ".type", "missing");
  auto model = std::make_shared<TSimModel>(
      static_cast<T3DModelType>(TReader::Enum(*typeIt, aPath + ".type", cModelTypeNames)));
  // Runs aReadOne on the value of a key if the key is there, with the path an error should name.
  // The calls below fix the order in which values are checked, whatever order the file lists them
  // in.
  auto read = [&](const char* aKey, auto aReadOne)
  {
    if (auto it = aJson.find(aKey); it != aJson.end())
      aReadOne(*it, aPath + "." + aKey);
  };
  read("file",
       [&](const TJson& v, const std::string& p) { model->FileName = TReader::String(v, p); });
  read("watchDirectory",
       [&](const TJson& v, const std::string& p) { model->WatchDirectory = TReader::Bool(v, p); });
  read("minZ", [&](const TJson& v, const std::string& p) { model->MinZ = aReader.Length(v, p); });
  read("maxZ", [&](const TJson& v, const std::string& p) { model->MaxZ = aReader.Length(v, p); });
  read("radius", [&](const TJson& v, const std::string& p) { model->Radius = aReader.Size(v, p); });
  read("height",
       [&](const TJson& v, const std::string& p) { model->Height = aReader.Length(v, p); });
  read("color", [&](const TJson& v, const std::string& p) { model->Color = ReadColour(v, p); });
  read("rotX", [&](const TJson& v, const std::string& p) { model->RotX = TReader::Angle(v, p); });
  read("rotY", [&](const TJson& v, const std::string& p) { model->RotY = TReader::Angle(v, p); });
  read("rotZ", [&](const TJson& v, const std::string& p) { model->RotZ = TReader::Angle(v, p); });
  read("dz", [&](const TJson& v, const std::string& p) { model->Dz = aReader.Length(v, p); });
  read("empty", [&](const TJson& v, const std::string& p) { model->Empty = TReader::Bool(v, p); });
  read("embedded",
       [&](const TJson& v, const std::string& p) { model->Embedded = TReader::Bool(v, p); });
  read("stepText",
       [&](const TJson& v, const std::string& p) { model->StepText = TReader::String(v, p); });
  // Either origin key alone raises OriginSet, and the other coordinate then keeps its starting
  // value. The flag is needed because an origin given as 0 must stay distinct from one not given
  // at all.
  read("originX",
       [&](const TJson& v, const std::string& p)
       {
         model->OriginX = aReader.Coordinate(v, p);
         model->OriginSet = true;
       });
  read("originY",
       [&](const TJson& v, const std::string& p)
       {
         model->OriginY = aReader.Coordinate(v, p);
         model->OriginSet = true;
       });
  // RotationSet plays the same part as OriginSet: a rotation of 0 that the file states is
  // remembered as stated and is written again on saving.
  read("rotation",
       [&](const TJson& v, const std::string& p)
       {
         model->Rotation = TReader::Number(v, p);
         model->RotationSet = true;
       });
  aBody.SetModel(model);
}

// The inverse of ReadModel. Zero, false and empty values are left out, which reads back unchanged
// only as long as a new TSimModel starts with those same values. If a default there changes, its
// test here must change with it.
TJson WriteModel(const TSimModel& aModel, bool aMetric)
{
  TJson json = TJson::object();
  json["type"] = NameOf(cModelTypeNames, aModel.ModelType);
  if (!aModel.FileName.empty())
    json["file"] = aModel.FileName;
  if (aModel.WatchDirectory)
    json["watchDirectory"] = true;
  if (aModel.MinZ != 0)
    json["minZ"] = LengthToJson(aModel.MinZ, aMetric);
  if (aModel.MaxZ != 0)
    json["maxZ"] = LengthToJson(aModel.MaxZ, aMetric);
  if (aModel.Radius != 0)
    json["radius"] = LengthToJson(aModel.Radius, aMetric);
  if (aModel.Height != 0)
    json["height"] = LengthToJson(aModel.Height, aMetric);
  if (aModel.Color != 0)
    json["color"] = aModel.Color;
  if (aModel.RotX != 0)
    json["rotX"] = aModel.RotX;
  if (aModel.RotY != 0)
    json["rotY"] = aModel.RotY;
  if (aModel.RotZ != 0)
    json["rotZ"] = aModel.RotZ;
  if (aModel.Dz != 0)
    json["dz"] = LengthToJson(aModel.Dz, aMetric);
  if (aModel.Empty)
    json["empty"] = true;
  if (aModel.Embedded)
    json["embedded"] = true;
  if (!aModel.StepText.empty())
    json["stepText"] = aModel.StepText;
  // The flag decides, not the value, so an origin of 0, 0 that was set is still written. Both
  // coordinates go out together: a file that gave only "originX" gains "originY" when it is saved.
  if (aModel.OriginSet)
  {
    json["originX"] = LengthToJson(aModel.OriginX, aMetric);
    json["originY"] = LengthToJson(aModel.OriginY, aMetric);
  }
  if (aModel.RotationSet)
    json["rotation"] = aModel.Rotation;
  return json;
}

} // namespace

/// A differential-pair rule's gaps per layer: [{"layer", "minGap", "maxGap", "preferedGap"}];
/// a gap left out is the rule's gap without a layer.
static void ReadDiffPairLayers(TReader& aReader, TSimDiffPairRule& aRule, const TJson& aJson,
                               const std::string& aPath)
{
  // Entries are added to the rule as they are read. The rule's MaxGap must already hold the value
  // from the field table, because it stands in for gaps an entry leaves out.
  TReader::NeedArray(aJson, aPath);
  for (size_t i = 0; i < aJson.size(); ++i)
  {
    const std::string path = aPath + "[" + std::to_string(i) + "]";
    const TJson& entry = aJson[i];
    TReader::NeedObject(entry, path);
    TReader::NoUnknownKeys(entry, path, {"layer", "minGap", "maxGap", "preferedGap"});
    auto layerIt = entry.find("layer");
    if (layerIt == entry.end())
      TReader::Fail(path + ".layer", "missing");
    const TV7_Layer layer = TReader::Layer(*layerIt, path + ".layer");
    // LayerGaps holds one entry per layer, so without this check a second entry for a layer would
    // silently replace the first.
    if (aRule.LayerGaps.count(layer))
      TReader::Fail(path + ".layer", "layer listed twice");
    // MaxGap is the fallback for all three gaps, the minimum included. With a rule maxGap of 10,
    // an entry that gives only a minGap of 4 is stored as 4, 10, 10.
    auto gap = [&](const char* aKey)
    {
      auto it = entry.find(aKey);
      return it == entry.end() ? aRule.MaxGap : aReader.Size(*it, path + "." + aKey);
    };
    aRule.LayerGaps[layer] = {gap("minGap"), gap("maxGap"), gap("preferedGap")};
  }
}

// The rule kinds a board file can name. RuleFieldsOf has a case for each of them, so a kind added
// here also needs one there if it has fields beyond the common ones.
const TNames cRuleKindNames = {{eRule_Clearance, "clearance"},
                               {eRule_ConfinementConstraint, "room"},
                               {eRule_MaxMinHeight, "height"},
                               {eRule_DifferentialPairsRouting, "diffPair"}};

// Gives the field table for a shape kind: the plain values that one member holds. Contours,
// outlines, pieces and models do not fit a table and are handled by ReadShapeExtras and
// WriteShapeExtras. The fields name members of one class, so a table must be used only on objects
// of that class.
TFields ShapeFieldsOf(TObjectId aKind)
{
  switch (aKind)
  {
  case eRegionObject:
  {
    using T = TSimRegion;
    return {MakeField<T>("regionKind", TFieldType::Enum, false, &T::RegionKind, &cRegionKindNames),
            MakeField<T>("name", TFieldType::String, false, &T::Name),
            MakeField<T>("layerStack", TFieldType::String, false, &T::LayerStackName)};
  }
  // Polygons and split planes share the TSimPolygon class and so one table. Their outline and pour
  // pieces are kept out of it.
  case ePolyObject:
  case eSplitPlaneObject:
  {
    using T = TSimPolygon;
    return {
        MakeField<T>("name", TFieldType::String, false, &T::Name),
        MakeField<T>("polygonType", TFieldType::Enum, false, &T::PolygonType, &cPolygonTypeNames),
        MakeField<T>("hatchStyle", TFieldType::Enum, false, &T::HatchStyle, &cHatchStyleNames),
        MakeField<T>("removeDead", TFieldType::Bool, false, &T::RemoveDead),
        MakeField<T>("useOctagons", TFieldType::Bool, false, &T::UseOctagons),
        MakeField<T>("pourOver", TFieldType::Bool, false, &T::PourOver),
        MakeField<T>("grid", TFieldType::Length, false, &T::Grid),
        MakeField<T>("trackSize", TFieldType::Length, false, &T::TrackSize),
        MakeField<T>("minTrack", TFieldType::Length, false, &T::MinTrack),
        MakeField<T>("primitiveLock", TFieldType::Bool, false, &T::PrimitiveLock),
        MakeField<T>("islandAreaThreshold", TFieldType::Area, false, &T::IslandAreaThreshold),
        MakeField<T>("neckWidthThreshold", TFieldType::Length, false, &T::NeckWidthThreshold),
        MakeField<T>("arcApproximation", TFieldType::Length, false, &T::ArcApproximation)};
  }
  case eComponentBodyObject:
  {
    using T = TSimComponentBody;
    // The body's colour, contour and model are missing from this table on purpose of form: they
    // are read by ReadShapeExtras, the colour with its own range check.
    return {MakeField<T>("identifier", TFieldType::String, false, &T::Identifier),
            MakeField<T>("standoffHeight", TFieldType::Length, false, &T::StandoffHeight),
            MakeField<T>("overallHeight", TFieldType::Length, false, &T::OverallHeight),
            MakeField<T>("opacity", TFieldType::Angle, false, &T::Opacity)};
  }
  // An empty table means the kind has no fields defined in this function; it is not an error.
  default:
    return {};
  }
}

// Builds the table for a rule: the fields common to rules come first, then those of the kind. The
// later fields belong to derived classes such as TSimRoomRule, so aKind must match the class of
// the object the table is used on.
TFields RuleFieldsOf(TRuleKind aKind)
{
  using R = TSimRule;
  TFields fields = {
      MakeField<R>("name", TFieldType::String, false, &R::Name),
      MakeField<R>("comment", TFieldType::String, false, &R::Comment),
      MakeField<R>("scope1", TFieldType::String, false, &R::Scope1),
      MakeField<R>("scope2", TFieldType::String, false, &R::Scope2),
      MakeField<R>("netScope", TFieldType::Enum, false, &R::NetScope, &cNetScopeNames),
      MakeField<R>("layerKind", TFieldType::Enum, false, &R::LayerKind, &cRuleLayerKindNames)};
  // There is no default case, so a kind not listed gets the common fields alone.
  switch (aKind)
  {
  case eRule_ConfinementConstraint:
    fields.push_back(MakeField<TSimRoomRule>("confine", TFieldType::Enum, false,
                                             &TSimRoomRule::Style, &cConfineNames));
    break;
  case eRule_MaxMinHeight:
  {
    using T = TSimHeightRule;
    fields.push_back(MakeField<T>("maxHeight", TFieldType::Length, false, &T::MaxHeight));
    fields.push_back(MakeField<T>("preferedHeight", TFieldType::Length, false, &T::PreferedHeight));
    fields.push_back(MakeField<T>("minHeight", TFieldType::Length, false, &T::MinHeight));
    break;
  }
  case eRule_Clearance:
    fields.push_back(
        MakeField<TSimClearanceRule>("gap", TFieldType::Length, false, &TSimClearanceRule::Gap));
    break;
  // Only the gap without a layer is a table field. The gaps per layer are read later from "layers"
  // and fall back on this one.
  case eRule_DifferentialPairsRouting:
    fields.push_back(MakeField<TSimDiffPairRule>("maxGap", TFieldType::Length, false,
                                                 &TSimDiffPairRule::MaxGap));
    break;
  }
  return fields;
}

/// Looks a key up in an object and marks it known, so that the unknown-key check passes it over.
static auto KnownKeyFinder(const TJson& aJson, TKnownKeys& aKnown)
{
  // The returned function holds references to aJson and aKnown and must not outlive them. It marks
  // a key known even when the key is absent, and then returns aJson.end(), which callers compare
  // against the same object.
  return [&aJson, &aKnown](const char* aKey)
  {
    aKnown.insert(aKey);
    return aJson.find(aKey);
  };
}

/// The strokes and outline of a text.
static void ReadTextExtras(TReader& aReader, TSimText& aText, const TJson& aJson,
                           const std::string& aPath, TKnownKeys& aKnown)
{
  const auto find = KnownKeyFinder(aJson, aKnown);
  if (auto it = find("strokes"); it != aJson.end())
  {
    TReader::NeedArray(*it, aPath + ".strokes");
    // The flag is set before the entries are read, so "strokes": [] gives a text that has strokes
    // but an empty list of them. WriteShapeExtras tests the flag and not the list, which keeps
    // that case apart from a text with no "strokes" key.
    aText.SetHasStrokes(true);
    // New strokes are appended to a copy of those the text already holds, and the copy is put back
    // once all entries have been read. The outline below is handled the same way.
    std::vector<TStrokeRecord> strokes = aText.Strokes();
    for (size_t i = 0; i < it->size(); ++i)
    {
      const std::string path = aPath + ".strokes[" + std::to_string(i) + "]";
      const TJson& stroke = (*it)[i];
      if (!stroke.is_array() || stroke.size() != 4)
        TReader::Fail(path, "expected [x1, y1, x2, y2]");
      strokes.push_back({aReader.Coordinate(stroke[0], path + "[0]"),
                         aReader.Coordinate(stroke[1], path + "[1]"),
                         aReader.Coordinate(stroke[2], path + "[2]"),
                         aReader.Coordinate(stroke[3], path + "[3]")});
    }
    aText.SetStrokes(std::move(strokes));
  }
  if (auto it = find("outline"); it != aJson.end())
  {
    TReader::NeedArray(*it, aPath + ".outline");
    std::vector<std::vector<TLocation>> outline = aText.Outline();
    for (size_t i = 0; i < it->size(); ++i)
      outline.push_back(
          ReadPoints(aReader, (*it)[i], aPath + ".outline[" + std::to_string(i) + "]"));
    aText.SetOutline(std::move(outline));
  }
}

/// The outline and the pieces (regions, tracks and arcs) of a polygon.
static void ReadPolygonExtras(
    TReader& aReader, TSimPolygon& aPolygon, const TJson& aJson, const std::string& aPath,
    TKnownKeys& aKnown,
    const std::function<std::shared_ptr<TSimPrimitive>(const TJson&, const std::string&)>&
        aReadObject)
{
  const auto find = KnownKeyFinder(aJson, aKnown);
  ReadOutlineSegments(aReader, aJson, aPath, aKnown, aPolygon.Segments, aPolygon.PointCount);
  if (auto it = find("pieces"); it != aJson.end())
  {
    TReader::NeedArray(*it, aPath + ".pieces");
    for (size_t i = 0; i < it->size(); ++i)
    {
      const std::string path = aPath + ".pieces[" + std::to_string(i) + "]";
      // Checked before the child is read: a polygon there could nest pours without end.
      if (const TJson& json = (*it)[i]; json.is_object())
        if (auto kind = json.find("kind");
            kind != json.end() && !(kind->is_string() && (kind->get<std::string>() == "region" ||
                                                          kind->get<std::string>() == "track" ||
                                                          kind->get<std::string>() == "arc")))
          TReader::Fail(path + ".kind", "expected \"region\", \"track\" or \"arc\"");
      // The piece is read by the caller's own object reader, so it takes the same keys as a
      // free-standing region, track or arc. A piece with no "kind", or one that is not an object,
      // passes the check above and is left to that reader.
      auto child = aReadObject((*it)[i], path);
      // Regions and pour lines are kept through separate calls, so the type of the object read
      // decides where it goes. The last branch also catches a null result.
      if (auto region = std::dynamic_pointer_cast<TSimRegion>(child))
        aPolygon.AddPiece(region);
      else if (child && (child->Kind == eTrackObject || child->Kind == eArcObject))
        aPolygon.AddPourLine(child);
      else
        TReader::Fail(path + ".kind", "expected \"region\", \"track\" or \"arc\"");
    }
  }
}

namespace
{

/// The kinds that keep nothing beside their field table (the most numerous): their objects are
/// read and written without a cast to any class with extras.
bool KeepsOnlyItsFields(TObjectId aKind)
{
  // A kind listed here skips both ReadShapeExtras and WriteShapeExtras. If one of them ever gains
  // a value outside its field table, it must leave this list, or the key is neither marked known
  // nor written.
  switch (aKind)
  {
  case eTrackObject:
  case eArcObject:
  case ePadObject:
  case eViaObject:
  case eFillObject:
  case eComponentObject:
    return true;
  default:
    return false;
  }
}

} // namespace

// Reads what the field tables cannot hold, choosing by the object's class. A key is marked known
// only in the branch of a class that uses it, so "holes" on a text stays unknown. The table's
// fields must be read first, since the gaps per layer of a differential pair depend on MaxGap.
void ReadShapeExtras(
    TReader& aReader, TSimPrimitive& aObject, const TJson& aJson, const std::string& aPath,
    TKnownKeys& aKnown,
    const std::function<std::shared_ptr<TSimPrimitive>(const TJson&, const std::string&)>&
        aReadObject)
{
  if (KeepsOnlyItsFields(aObject.Kind))
    return;
  const auto find = KnownKeyFinder(aJson, aKnown);
  if (auto* text = dynamic_cast<TSimText*>(&aObject))
    ReadTextExtras(aReader, *text, aJson, aPath, aKnown);
  if (auto* region = dynamic_cast<TSimRegion*>(&aObject))
  {
    // The points replace the main contour as a whole, while the holes below are added one by one
    // to the region.
    if (auto it = find("points"); it != aJson.end())
      region->Main->Points = ReadPoints(aReader, *it, aPath + ".points");
    if (auto it = find("holes"); it != aJson.end())
    {
      TReader::NeedArray(*it, aPath + ".holes");
      for (size_t i = 0; i < it->size(); ++i)
        region->AddHole(ReadPoints(aReader, (*it)[i], aPath + ".holes[" + std::to_string(i) + "]"));
    }
  }
  if (auto* polygon = dynamic_cast<TSimPolygon*>(&aObject))
    ReadPolygonExtras(aReader, *polygon, aJson, aPath, aKnown, aReadObject);
  if (auto* body = dynamic_cast<TSimComponentBody*>(&aObject))
  {
    if (auto it = find("color"); it != aJson.end())
      body->Color = ReadColour(*it, aPath + ".color");
    if (auto it = find("points"); it != aJson.end())
      body->Contour->Points = ReadPoints(aReader, *it, aPath + ".points");
    if (auto it = find("model"); it != aJson.end())
      ReadModel(aReader, *body, *it, aPath + ".model");
  }
  // A room keeps its outline in the same form as a polygon, so both share one reader and one
  // writer.
  if (auto* room = dynamic_cast<TSimRoomRule*>(&aObject))
    ReadOutlineSegments(aReader, aJson, aPath, aKnown, room->Segments, room->PointCount);
  if (auto* pair = dynamic_cast<TSimDiffPairRule*>(&aObject))
    if (auto it = find("layers"); it != aJson.end())
      ReadDiffPairLayers(aReader, *pair, *it, aPath + ".layers");
}

// The counterpart of ReadShapeExtras, with a branch for each class that has one there. A key added
// to one function needs its match in the other, or the value is lost on saving or refused on
// loading.
void WriteShapeExtras(TSimPrimitive& aObject, TJson& aJson, bool aMetric,
                      const std::function<TJson(TSimPrimitive&)>& aWriteObject)
{
  if (KeepsOnlyItsFields(aObject.Kind))
    return;
  if (auto* text = dynamic_cast<TSimText*>(&aObject); text && text->HasStrokes())
  {
    TJson strokes = TJson::array();
    for (const auto& s : text->Strokes())
      strokes.push_back(TJson::array({LengthToJson(s.x1, aMetric), LengthToJson(s.y1, aMetric),
                                      LengthToJson(s.x2, aMetric), LengthToJson(s.y2, aMetric)}));
    aJson["strokes"] = std::move(strokes);
  }
  if (auto* text = dynamic_cast<TSimText*>(&aObject); text && !text->Outline().empty())
  {
    TJson outline = TJson::array();
    for (const auto& contour : text->Outline())
      outline.push_back(WritePoints(contour, aMetric));
    aJson["outline"] = std::move(outline);
  }
  if (auto* region = dynamic_cast<TSimRegion*>(&aObject))
  {
    // A region's points are written even when there are none, as []. A component body's contour,
    // further down, is left out when it is empty.
    aJson["points"] = WritePoints(region->Main->Points, aMetric);
    if (!region->Holes.empty())
    {
      TJson holes = TJson::array();
      for (const auto& hole : region->Holes)
        holes.push_back(WritePoints(hole->Points, aMetric));
      aJson["holes"] = std::move(holes);
    }
  }
  if (auto* polygon = dynamic_cast<TSimPolygon*>(&aObject))
  {
    WriteOutlineSegments(polygon->Segments, polygon->PointCount, aJson, aMetric);
    // Region pieces and pour lines come out in one list, each written by aWriteObject as an object
    // of its own. Reading sorts them apart again by their type, so no mark is needed here.
    if (const auto children = polygon->PourChildren(); !children.empty())
    {
      TJson pieces = TJson::array();
      for (const auto& child : children)
        pieces.push_back(aWriteObject(*child));
      aJson["pieces"] = std::move(pieces);
    }
  }
  if (auto* body = dynamic_cast<TSimComponentBody*>(&aObject))
  {
    // Colour 0 is left out, so it reads back as 0 only if a new body starts with that colour.
    if (body->Color != 0)
      aJson["color"] = body->Color;
    if (!body->Contour->Points.empty())
      aJson["points"] = WritePoints(body->Contour->Points, aMetric);
    if (body->BodyModel)
      aJson["model"] = WriteModel(*body->BodyModel, aMetric);
  }
  if (auto* room = dynamic_cast<TSimRoomRule*>(&aObject))
    WriteOutlineSegments(room->Segments, room->PointCount, aJson, aMetric);
  // All three gaps are written for each layer, including those that were filled in from MaxGap
  // when read. After a save, a later change to the rule's maxGap in the file no longer reaches
  // those layers.
  if (auto* pair = dynamic_cast<TSimDiffPairRule*>(&aObject); pair && !pair->LayerGaps.empty())
  {
    TJson layers = TJson::array();
    for (const auto& [layer, gaps] : pair->LayerGaps)
      layers.push_back(TJson{{"layer", BoardFileLayerName(layer)},
                             {"minGap", LengthToJson(gaps.MinGap, aMetric)},
                             {"maxGap", LengthToJson(gaps.MaxGap, aMetric)},
                             {"preferedGap", LengthToJson(gaps.PreferedGap, aMetric)}});
    aJson["layers"] = std::move(layers);
  }
}

} // namespace BoardFileFormat
