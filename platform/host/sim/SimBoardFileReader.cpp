// Reading a board file: its head, the keys before and after the objects, and each object through
// its kind's field table.
#include "platform/host/sim/SimBoardFileReader.h"

#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimPcb.h"

using namespace BoardFileFormat;

namespace
{

/// The project's variants and schematic parts of a board file.
void ReadProject(const TJson& aJson, TSimBoard& aBoard)
{
  // Both keys are optional and a missing one adds nothing to the board. Entries go onto the
  // board's lists in file order, and the index in each path lets a refusal point at the exact
  // entry.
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
      // The unique id falls back to the designator, so this must stand between the two reads. A
      // part with only "designator": "R1" gets UniqueId "R1"; adding "uniqueId": "X7" replaces
      // that and leaves the designator alone.
      part.UniqueId = part.Designator;
      if (auto key = item.find("uniqueId"); key != item.end())
        part.UniqueId = TReader::String(*key, path + ".uniqueId");
      if (auto key = item.find("parameters"); key != item.end())
      {
        TReader::NeedObject(*key, path + ".parameters");
        // Parameter names are free text from the file, so JsonPathMember forms this step of the
        // path instead of a plain dot and name.
        for (const auto& [name, value] : key->items())
          part.Parameters.emplace_back(
              name, TReader::String(value, path + ".parameters" + JsonPathMember(name)));
      }
      aBoard.ProjectParts.push_back(std::move(part));
    }
  }
}

} // namespace

namespace BoardFileFormat
{

// Needs a TReader instance because coordinates and sizes go through it, while angles use its
// static functions. The "kind" key is required; every other key is optional.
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
  // The kind decides which keys are allowed. A line that carries "radius" or "cx" is refused here,
  // so the shared reads further down can only find "x" and "y" for it.
  if (segment.Kind == ePolySegmentLine)
    TReader::NoUnknownKeys(aJson, aPath, {"kind", "x", "y"});
  else
    TReader::NoUnknownKeys(aJson, aPath,
                           {"kind", "x", "y", "cx", "cy", "radius", "angle1", "angle2"});
  // Runs the given reader only when the key is present, so a missing key leaves the member as
  // TPolySegment set it up.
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

// Works in two passes: the first notes where each field's value is, the second sets the fields in
// table order. The order of keys in the file therefore has no effect on the order of the Set
// calls. Keys outside the table are passed over here and left to the caller's NoUnknownKeys check.
void TBoardReader::ReadFields(TSimPrimitive& aObject, const TFieldTable& aTable, const TJson& aJson,
                              const std::string& aPath, TKnownKeys& aKnown)
{
  // Hands over the address of the table's index instead of copying its keys, so the table has to
  // outlive the caller's check of unknown keys.
  aKnown.SetTable(&aTable.Index);
  // Given is a member reused from one call to the next, with one slot per field and null for a
  // field the file leaves out. Reading a nested text or child overwrites it, so its contents must
  // not be relied on once this method has returned.
  Given.assign(aTable.Fields.size(), nullptr);
  // get_ref throws unless the value is an object, so callers run NeedObject first. It also gives a
  // reference, which keeps the pointers stored in Given valid for the second pass.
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

// Fills the text in place, so fields the file omits keep the values the owning component gave
// them.
void TBoardReader::ReadText(TSimText& aText, const TJson& aJson, const std::string& aPath)
{
  TReader::NeedObject(aJson, aPath);
  TKnownKeys known;
  ReadFields(aText, ComponentTextFields(), aJson, aPath, known);
  TReader::NoUnknownKeys(aJson, aPath, known);
}

// Call this after ReadFields has filled the pad's top values, since the mid and bottom values
// default to them. Bottom falls back to top and not to mid.
void TBoardReader::ReadPadStack(TSimPad& aPad, const TJson& aJson, const std::string& aPath,
                                TKnownKeys& aKnown)
{
  // Keys are registered whether or not the file has them; otherwise the closing NoUnknownKeys
  // check in ReadObjectKeys would refuse a pad that uses them.
  aKnown.insert({"midXSize", "midYSize", "midShape", "bottomXSize", "bottomYSize", "bottomShape"});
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
  // With a top of 60 by 40 and only "midXSize": 50 in the file, mid becomes 50 by 40 and bottom
  // stays 60 by 40.
  aPad.MidXSize = length("midXSize", aPad.TopXSize),
  aPad.MidYSize = length("midYSize", aPad.TopYSize);
  aPad.BotXSize = length("bottomXSize", aPad.TopXSize),
  aPad.BotYSize = length("bottomYSize", aPad.TopYSize);
  aPad.MidShape = shape("midShape", aPad.TopShape),
  aPad.BotShape = shape("bottomShape", aPad.TopShape);
  // Copper offsets from the hole; mid and bottom default to the top ones.
  aKnown.insert(
      {"xOffset", "yOffset", "midXOffset", "midYOffset", "bottomXOffset", "bottomYOffset"});
  // Same fallback scheme as the sizes, but through R.Length where the sizes use R.Size.
  auto offset = [&](const char* aKey, TCoord aDefault)
  {
    auto it = aJson.find(aKey);
    return it == aJson.end() ? aDefault : R.Length(*it, TPathRef(aPath, aKey));
  };
  // The top offsets have no field to fall back on and default to 0. They must be set before the
  // mid and bottom lines, which read them as defaults.
  aPad.TopXOffset = offset("xOffset", 0), aPad.TopYOffset = offset("yOffset", 0);
  aPad.MidXOffset = offset("midXOffset", aPad.TopXOffset),
  aPad.MidYOffset = offset("midYOffset", aPad.TopYOffset);
  aPad.BotXOffset = offset("bottomXOffset", aPad.TopXOffset),
  aPad.BotYOffset = offset("bottomYOffset", aPad.TopYOffset);
  // The corner radii of the newer pad view; mid and bottom default to the top one.
  if (auto* pad2 = dynamic_cast<TSimPad2*>(&aPad))
  {
    // These keys become known only when the pad really is a TSimPad2; for another pad type this
    // method does not accept them.
    aKnown.insert({"cornerRadius", "midCornerRadius", "bottomCornerRadius"});
    pad2->TopCornerRadius = length("cornerRadius", 0);
    pad2->MidCornerRadius = length("midCornerRadius", pad2->TopCornerRadius);
    pad2->BotCornerRadius = length("bottomCornerRadius", pad2->TopCornerRadius);
  }
}

// Wraps ReadObjectKeys so that a failure leaves as a refusal with a path. There is no return after
// the last handler, so TReader::Fail has to throw.
std::shared_ptr<TSimPrimitive> TBoardReader::ReadObject(const TJson& aJson,
                                                        const std::string& aPath, bool aInComponent)
{
  try
  {
    return ReadObjectKeys(aJson, aPath, aInComponent);
  }
  catch (const TFileError&)
  {
    // Passed on unchanged to keep the path it already has. A failure in a component's child is
    // thus reported at that child, not at the component around it.
    throw;
  }
  catch (const std::exception& e)
  {
    // Whatever else goes wrong while an object is made (a value its arithmetic cannot take) is
    // a refusal of the file at that object.
    TReader::Fail(aPath, e.what());
  }
}

// Makes the object for its kind, fills it from the field table, then reads what the table does not
// cover: net, pad stack, dimension, component parts and shape extras. Each step adds its keys to
// the known set, which is checked once at the end.
std::shared_ptr<TSimPrimitive>
TBoardReader::ReadObjectKeys(const TJson& aJson, const std::string& aPath, bool aInComponent)
{
  TReader::NeedObject(aJson, aPath);
  auto kindIt = aJson.find("kind");
  if (kindIt == aJson.end())
    TReader::Fail(TPathRef(aPath, "kind"), "missing");
  const auto kind =
      static_cast<TObjectId>(TReader::Enum(*kindIt, TPathRef(aPath, "kind"), cKindNames));
  // Children and nested shapes are read with aInComponent true, so this stops a component at any
  // depth below another object.
  if (kind == eComponentObject && aInComponent)
    TReader::Fail(aPath + ".kind", "a component cannot hold a component");
  if (kind == eRuleObject && aInComponent)
    TReader::Fail(aPath + ".kind", "a design rule belongs to the board, not to an object");
  // These two are handled by hand in this method, so they are listed here and not left to the
  // field table.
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
  // The name is handed to addNet without checking that "$.nets" listed it, so an object can name a
  // net that appears nowhere else in the file.
  if (auto net = aJson.find("net"); net != aJson.end())
    object->Net = Board.addNet(TReader::String(*net, TPathRef(aPath, "net")));
  // Has to follow ReadFields, because the stack takes its defaults from the top sizes and shape
  // just read.
  if (kind == ePadObject)
    ReadPadStack(static_cast<TSimPad&>(*object), aJson, aPath, known);
  if (kind == eViaObject)
  {
    // A via runs between copper layers: its start and stop must be signal layers.
    const auto& via = static_cast<const TSimVia&>(*object);
    // Tests the layers stored in the via, not the raw keys, so values left at their defaults are
    // checked too.
    for (const auto& [key, layer] : {std::pair<const char*, TV7_Layer>{"startLayer", via.LowLayer},
                                     {"stopLayer", via.HighLayer}})
      if (LayerFamily(layer) != cLayerFamilySignal)
        TReader::Fail(aPath + "." + key, "not a copper layer (a via runs between signal layers)");
  }
  if (kind == eTrackObject || kind == eArcObject)
  {
    // Known for tracks and arcs only. A value of false is accepted and has the same effect as
    // leaving the key out.
    known.insert("dimension");
    if (auto it = aJson.find("dimension");
        it != aJson.end() && TReader::Bool(*it, TPathRef(aPath, "dimension")))
    {
      // Each marked track or arc gets a dimension object of its own; two of them never share one
      // here.
      auto dimension = std::make_shared<TSimDimension>();
      if (kind == eTrackObject)
        static_cast<TSimTrack&>(*object).DimensionObject = dimension;
      else
        static_cast<TSimArc&>(*object).DimensionObject = dimension;
    }
  }
  if (kind == eComponentObject)
  {
    // The designator and comment texts are dereferenced below without a test, so NewSimObject must
    // return a component that already has both.
    auto& component = static_cast<TSimComponent&>(*object);
    known.insert({"designator", "comment", "children"});
    if (auto it = aJson.find("designator"); it != aJson.end())
      ReadText(*component.DesignatorText, *it, aPath + ".designator");
    if (auto it = aJson.find("comment"); it != aJson.end())
      ReadText(*component.CommentText, *it, aPath + ".comment");
    if (auto it = aJson.find("children"); it != aJson.end())
    {
      // Children are read recursively and attached in file order. The component's own fields are
      // finished by now, so it does not matter that the recursion reuses Given.
      TReader::NeedArray(*it, aPath + ".children");
      for (size_t i = 0; i < it->size(); ++i)
        component.AddPCBObject(
            ReadObject((*it)[i], aPath + ".children[" + std::to_string(i) + "]", true));
    }
  }
  // The callback lets shape extras read objects nested inside a shape. It passes true for
  // aInComponent, so components and design rules are refused there as well.
  ReadShapeExtras(R, *object, aJson, aPath, known,
                  [this](const TJson& aNested, const std::string& aNestedPath)
                  { return ReadObject(aNested, aNestedPath, true); });
  // Must stay after every step that adds to the known set, or valid keys would be refused. It also
  // means a bad value is reported before an unknown key.
  TReader::NoUnknownKeys(aJson, aPath, known);
  return object;
}

// A missing coordinate leaves the caller's variable untouched: {"x": 100} changes aX and keeps aY.
void TBoardReader::ReadPoint(const TJson& aJson, const std::string& aPath, TCoord& aX, TCoord& aY)
{
  TReader::NeedObject(aJson, aPath);
  TReader::NoUnknownKeys(aJson, aPath, {"x", "y"});
  if (auto it = aJson.find("x"); it != aJson.end())
    aX = R.Coordinate(*it, aPath + ".x");
  if (auto it = aJson.find("y"); it != aJson.end())
    aY = R.Coordinate(*it, aPath + ".y");
}

TPolySegment TBoardReader::ReadSegment(const TJson& aJson, const std::string& aPath)
{
  return ReadBoardFileSegment(R, aJson, aPath);
}

void TBoardReader::ReadOutline(const TJson& aJson, const std::string& aPath)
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
  // Runs with an empty list when the file gives no segments. It must come before "closing" is
  // read, because that segment replaces the last entry of the outline's Segments.
  Board.Outline->SetVertices(segments);
  if (auto it = aJson.find("closing"); it != aJson.end())
    Board.Outline->Segments.back() = ReadSegment(*it, aPath + ".closing");
}

void TBoardReader::ReadLayer(const TJson& aJson, const std::string& aPath)
{
  TReader::NeedObject(aJson, aPath);
  auto idIt = aJson.find("layer");
  if (idIt == aJson.end())
    TReader::Fail(aPath + ".layer", "missing");
  const TV7_Layer id = TReader::Layer(*idIt, aPath + ".layer");
  // Ensure returns null for an id that a board cannot have, and the file is then refused at this
  // key.
  auto layer = Board.LayerStack->Ensure(id);
  if (!layer)
    TReader::Fail(aPath + ".layer", "not a layer of a board");
  auto mechanical = std::dynamic_pointer_cast<TSimMechanicalLayer>(layer);
  TKnownKeys known{"layer", "name", "inStack", "displayed"};
  // Only mechanical layers have an enabled state, so on another layer this key is not added to the
  // known set.
  if (mechanical)
    known.insert("enabled");
  // Gets the known set before the check on the next line, so that the keys it handles can be added
  // in time.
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

// ReadFileHead runs in the initializer list, so a file with a wrong head is refused before a board
// is made. Reader is built from Metric, so Metric must be declared before it in the class.
// Afterwards the caller reads the objects and then calls ReadAfterObjects.
TBoardLoad::TBoardLoad(const TJson& aRoot, const std::string& aSourceName, TSimContextPtr aCtx,
                       std::vector<std::string>& aWarnings)
    : Metric(ReadFileHead(aRoot, cBoardFileFormatName, cBoardFileVersion,
                          {"format", "version", "units", "fileName", "displayUnit", "origin",
                           "cursor", "viewConfig", "layers", "stackup", "outline", "nets",
                           "objects", "project"})),
      Reader(Metric, aWarnings)
{
  // The source name stands in when the file does not name itself.
  std::string fileName = aSourceName;
  if (auto it = aRoot.find("fileName"); it != aRoot.end())
    fileName = TReader::String(*it, "$.fileName");
  Board = std::make_shared<TSimBoard>(fileName, std::move(aCtx));
  Board->FileUnits = Metric ? "mm" : "mil";
  // Built only now because it needs both the reader and the finished board.
  In.emplace(TBoardReader{Reader, *Board});
  ReadBeforeObjects(aRoot);
}

// The order of these steps is fixed by the code and not by the order of keys in the file. A
// missing key leaves the board's own default in place.
void TBoardLoad::ReadBeforeObjects(const TJson& aRoot)
{
  auto& in = *In;
  auto& board = Board;
  if (auto it = aRoot.find("displayUnit"); it != aRoot.end())
    board->DisplayUnit = static_cast<TUnit>(
        TReader::Enum(*it, "$.displayUnit", TNames{{eImperial, "imperial"}, {eMetric, "metric"}}));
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
  // Comes after the layers, so the stackup is applied to a board that already has the layers
  // listed in the file.
  if (auto it = aRoot.find("stackup"); it != aRoot.end())
    ReadStackup(Reader, *board, *it, "$.stackup");
  if (auto it = aRoot.find("outline"); it != aRoot.end())
    in.ReadOutline(*it, "$.outline");
  // Nets are added before any object is read, so the listed order comes first and nets named only
  // by objects follow.
  if (auto it = aRoot.find("nets"); it != aRoot.end())
  {
    TReader::NeedArray(*it, "$.nets");
    for (size_t i = 0; i < it->size(); ++i)
      board->addNet(TReader::String((*it)[i], "$.nets[" + std::to_string(i) + "]"));
  }
}

// Reads one object without adding it to the board; that is up to the caller. The index serves only
// the path, so index 3 reports errors under "$.objects[3]".
std::shared_ptr<TSimPrimitive> TBoardLoad::ReadObject(const TJson& aJson, size_t aIndex)
{
  return In->ReadObject(aJson, "$.objects[" + std::to_string(aIndex) + "]", false);
}

void TBoardLoad::ReadObjects(const TJson& aRoot)
{
  if (auto it = aRoot.find("objects"); it != aRoot.end())
  {
    TReader::NeedArray(*it, "$.objects");
    for (size_t i = 0; i < it->size(); ++i)
      Board->AddPCBObject(ReadObject((*it)[i], i));
  }
}

// Call this once, after the last object: the closing warning depends on the final count, and a
// second call could add another such line.
std::shared_ptr<TSimBoard> TBoardLoad::ReadAfterObjects(const TJson& aRoot)
{
  if (auto it = aRoot.find("project"); it != aRoot.end())
    ReadProject(*it, *Board);
  // WarningCount can run ahead of the list of kept texts. With 25 counted and 20 kept, the added
  // line says "5 more"; the difference is taken before the line itself joins the list.
  if (Reader.WarningCount > Reader.Warnings.size())
    Reader.Warnings.push_back(std::to_string(Reader.WarningCount - Reader.Warnings.size()) +
                              " more negative absolute coordinates");
  return Board;
}

// Reads a whole parsed document in the order TBoardLoad needs: head and leading keys in the
// constructor, then the objects, then the project and closing warning.
std::shared_ptr<TSimBoard> ReadBoard(const TJson& aRoot, const std::string& aSourceName,
                                     TSimContextPtr aCtx, std::vector<std::string>& aWarnings)
{
  TBoardLoad load(aRoot, aSourceName, std::move(aCtx), aWarnings);
  load.ReadObjects(aRoot);
  return load.ReadAfterObjects(aRoot);
}

} // namespace BoardFileFormat

TBoardFileRead ReadBoardJson(const std::string& aText, const std::string& aSourceName,
                             TSimContextPtr aCtx)
{
  TBoardFileRead result;
  // The context is passed without std::move here because the whole-document reading below still
  // needs it when this returns false.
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

// A file that cannot be read gives a result with Error set and no board, not an exception.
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
  // Failed reads leave no board, hence the test. The path was also passed as source name, so it
  // becomes the board's file name when the file gives none.
  if (result.Board)
    result.Board->SourcePath = aPath;
  return result;
}

// Checks the format, then the keys, the version and the units, and returns true for millimetres
// and false for mils. The caller supplies the expected format, version and key set.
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
    // Gives an empty text for a name that is neither known format, which leads to the plainer
    // message at the end of this block.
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
  // The version may be left out, but one that is given must match exactly. If aVersion were 2, a 3
  // would be reported as newer and a 1 as not a version of this format.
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
  // Unlike the version, the units have no default: the lengths in the file cannot be interpreted
  // without them.
  auto unitsIt = aRoot.find("units");
  if (unitsIt == aRoot.end())
    TReader::Fail("$.units", "missing (expected \"mil\" or \"mm\")");
  const std::string units = TReader::String(*unitsIt, "$.units");
  if (units != "mil" && units != "mm")
    TReader::Fail("$.units", "expected \"mil\" or \"mm\"");
  return units == "mm";
}

// Reads a single object outside a full board load. The board passed in only supplies nets by name,
// and may gain some through addNet; the object is returned and not added to it.
std::shared_ptr<TSimPrimitive>
BoardFileFormat::ReadBoardFileObject(TReader& aReader, TSimBoard& aNets, const TJson& aJson,
                                     const std::string& aPath, bool aInComponent)
{
  TBoardReader in{aReader, aNets};
  return in.ReadObject(aJson, aPath, aInComponent);
}
