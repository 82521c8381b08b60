// Reading and writing the substitute CAD program's JSON documents.
#include "platform/cad/sim/SimSwFile.h"

#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwStep.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/JsonPath.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/TextCodec.h"
#include "platform/win/Files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <streambuf>
#include <string_view>
#include <unordered_map>
#include <vector>

using json = nlohmann::json;

namespace
{

// DocumentJson writes this text and cVersion into every document, and TDocumentReader::Read
// compares both before it makes a model. Changing either makes the reader refuse the documents
// saved until then.
constexpr const char* cFormat = "vantori-cad-document";
// The reader accepts exactly this number, neither lower nor higher, so raising it needs a reading
// branch for the documents that still carry the old one.
constexpr int cVersion = 1;

// ---- Writing ------------------------------------------------------------------------------------

json Point(const TSimVec3& aPoint, int aCount)
{
  // Sketch points are written with two coordinates, and frame and direction vectors with three. A
  // count other than 3 gives [X, Y]. Vec on the reading side demands the exact count, so a
  // caller's count here must match the one in the reader.
  const TSimVec3 P = Clean(aPoint);
  json A = json::array({P.X, P.Y});
  if (aCount == 3)
    A.push_back(P.Z);
  return A;
}

// Three vectors are enough: ReadFrame checks that u and v are unit axes at right angles and builds
// the frame from these alone, so no normal is stored.
json FrameJson(const TSimFrame& aFrame)
{
  return {
      {"origin", Point(aFrame.Origin, 3)}, {"u", Point(aFrame.U, 3)}, {"v", Point(aFrame.V, 3)}};
}

json Numbers(const TSwDoubles& aValues)
{
  json A = json::array();
  // Adding 0.0 turns a negative zero into a plain one and leaves any other finite value as it is,
  // so a computed -0.0 is written as 0.0 and equal placements give equal text.
  for (double V : aValues)
    A.push_back(V + 0.0);
  return A;
}

// The keys written for each kind must be those that the matching branch of ReadEntity allows and
// needs, because its Keys call refuses any other. A new field therefore has to be added on both
// sides together.
json EntityJson(const TSimSwEntity& E)
{
  json J;
  switch (E.Kind)
  {
  case sekLine:
    J = {
        {"kind", "line"}, {"start", Point({E.X1, E.Y1, 0}, 2)}, {"end", Point({E.X2, E.Y2, 0}, 2)}};
    break;
  case sekArc:
    // The radius is not written, since ReadEntity takes it as the distance from centre to start:
    // centre (0, 0) and start (3, 4) give 5 again.
    J = {{"kind", "arc"},
         {"centre", Point({E.XC, E.YC, 0}, 2)},
         {"start", Point({E.X1, E.Y1, 0}, 2)},
         {"end", Point({E.X2, E.Y2, 0}, 2)},
         {"direction", E.Direction}};
    break;
  case sekCircle:
    // A circle's start and end are not written either; the reader puts both at the centre moved by
    // the radius along X.
    J = {{"kind", "circle"}, {"centre", Point({E.XC, E.YC, 0}, 2)}, {"radius", E.R}};
    break;
  case sekSpline:
  {
    json Points = json::array();
    for (const TSimVec3& P : E.Points)
      Points.push_back(Point(P, 2));
    J = {{"kind", "spline"}, {"points", Points}};
    break;
  }
  case sekEllipse:
  case sekParabola:
  case sekPolyline:
  {
    // These three kinds share one layout, a list of 2D points, and differ in the kind name alone.
    // Their ends need no entry because the reader takes them from the first and last point.
    json Points = json::array();
    for (const TSimVec3& P : E.Points)
      Points.push_back(Point(P, 2));
    J = {{"kind", E.Kind == sekEllipse    ? "ellipse"
                  : E.Kind == sekParabola ? "parabola"
                                          : "polyline"},
         {"points", Points}};
    break;
  }
  case sekText:
    J = {{"kind", "text"},
         {"at", Point({E.X1, E.Y1, 0}, 2)},
         {"towards", Point({E.X2, E.Y2, 0}, 2)},
         {"text", E.Text},
         {"alignment", E.Alignment},
         {"flip", E.Flip},
         {"mirror", E.Mirror},
         {"widthPercent", E.WidthPercent},
         {"spacing", E.Spacing},
         {"format",
          {{"charHeight", E.Format.CharHeight},
           {"typeFace", E.Format.TypeFaceName},
           {"widthFactor", E.Format.WidthFactor},
           {"bold", E.Format.Bold},
           {"italic", E.Format.Italic}}}};
    break;
  }
  // Written only when true. The reader leaves a new entity's own setting in place when the key is
  // absent, so ordinary entities stay short in the file.
  if (E.Construction)
    J["construction"] = true;
  return J;
}

/// The string that stands for the K-th deferred entity list in a feature's tree: control
/// characters, which no name or text of a document holds, around a number.
std::string SketchMarker(size_t aK)
{
  // The marks make the text unlike any real value, and the closing one also ends the number, so
  // the marker of 1 is no beginning of the marker of 10. The serializer writes the control
  // character as an escape, which is why WriteFeatureWithSketches searches for the dumped form and
  // not for this string.
  const std::string Mark(1, '\x01');
  return Mark + "entities " + std::to_string(aK) + Mark;
}

// The format knows two end conditions. Whatever is not swEndCondThroughAll is written as "blind",
// and EndCondition maps the two names back.
const char* EndName(int aCondition)
{
  return aCondition == swEndCondThroughAll ? "throughAll" : "blind";
}

// An array rather than an object, so the order of the properties survives saving and loading;
// ReadProperties is what refuses a name that occurs twice.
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
  // The base is held weakly. Once it is gone, face, offset and sense are left out with it and the
  // plane stands by its frame alone, which ReadPlane accepts, since it needs "offset" and
  // "reverse" only beside a "base".
  if (auto Base = aPlane.Base.lock())
  {
    P["base"] = Base->FeatureName;
    // A negative index means that the base is not a face, and the key is then left out.
    if (aPlane.BaseFace >= 0)
      P["baseFace"] = aPlane.BaseFace;
    P["offset"] = aPlane.Offset;
    P["reverse"] = aPlane.Reverse;
  }
  if (aPlane.Hidden)
    P["hidden"] = true;
  return P;
}

/// A sketch: its frame, the feature and face it lies on, and its entities (or, with aDeferred, the
/// marker of its place there; see FeatureJson).
json SketchJson(const TSimSwSketch& aSketch, std::vector<const TSimSwSketch*>* aDeferred)
{
  json S = {{"frame", FrameJson(aSketch.Frame)}, {"entities", json::array()}};
  // The sketch's support is named, not embedded, and the reader looks the name up once all
  // features exist. When the supporting feature is gone the "on" entry is dropped and the frame
  // still places the sketch.
  if (auto Ref = aSketch.RefFeature.lock())
  {
    S["on"] = {{"feature", Ref->FeatureName}};
    // Whether a face is given has to agree with the support: on reading, a solid needs a face
    // index and a feature that is not a solid must have none.
    if (aSketch.RefFace >= 0)
      S["on"]["face"] = aSketch.RefFace;
  }
  // A sketch without segments keeps its plain empty array even when lists are deferred, so
  // WriteFeatureWithSketches can count on at least one entity for each marker.
  if (aDeferred && !aSketch.Segments.empty())
  {
    // The marker takes the list's size before the sketch is appended, so marker K belongs to
    // aDeferred[K]: the first deferred sketch gets 0 and then makes the size 1. Swapping these two
    // steps would shift each marker by one.
    S["entities"] = SketchMarker(aDeferred->size());
    aDeferred->push_back(&aSketch);
  }
  else
    for (const auto& Segment : aSketch.Segments)
      S["entities"].push_back(EntityJson(Segment->E));
  return S;
}

/// The extrusion or revolution (aRevolve: with its axis and angle) of a solid feature.
json SolidJson(const TSimSwSolid& aSolid, bool aRevolve)
{
  const TSimSwSolid& D = aSolid;
  // Both ends and both depths are written whether or not the solid runs in both directions,
  // because ReadSolid needs all of these keys. A start condition other than swStartOffset becomes
  // "sketchPlane".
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
  // Axis and angle must be absent for other solids, as the reader refuses them there. The axis is
  // an index into the segments of the solid's sketch, so the order of the sketch's entities in the
  // file matters.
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
  // The definition's parameter list is passed along, and the names handed back become the keys of
  // "values". ReadAttribute accepts a value only under a parameter name of the same definition.
  F.Attribute()->Values.ForEach(F.Attribute()->Definition->Parameters,
                                [&A](std::string_view aName, std::string_view aValue)
                                { A["values"][std::string(aName)] = std::string(aValue); });
  // An owner is written when it is a component or this very document. For an attribute below a
  // feature neither key appears, because its place in "subFeatures" already tells the reader who
  // owns it.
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
  // Seeds are held weakly and may have been deleted since. One that is gone, or that the model
  // does not own, is skipped, since its name would make the saved document fail when it is read.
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

/// A feature's tree. With aDeferred, the entities of a sketch that has any are left out: the
/// list holds a marker string (SketchMarker of the sketch's place in aDeferred), and the sketch is
/// appended to aDeferred, so that its entities can be written one at a time.
json FeatureJson(const TSimSwFeature& F, std::vector<const TSimSwSketch*>* aDeferred = nullptr)
{
  // A component goes by its full name, from which ReadComponent takes base and instance number
  // again, so for components this entry is data and not only a label.
  json J = {{"name", F.Component() ? F.Component()->FullName() : F.FeatureName},
            {"type", std::string(F.TypeName())}};
  if (!F.FeatureDescription().empty())
    J["description"] = F.FeatureDescription();
  if (F.Suppressed)
    J["suppressed"] = true;
  // An empty list means no material of its own. It must be left out, not written as [], because
  // the reader demands 3 to 16 numbers once the key is there.
  if (!F.Material().empty())
    J["material"] = Numbers(F.Material());
  if (F.Plane())
    J["plane"] = PlaneJson(*F.Plane());
  // The sketch has to be handled before the sub-features. The JSON object sorts its keys, which
  // puts "sketch" ahead of "subFeatures" in the text as well, so the deferred sketches are
  // numbered in the order their markers appear. WriteFeatureWithSketches searches forward only and
  // would miss a marker that came earlier than its number says.
  if (F.Sketch())
    J["sketch"] = SketchJson(*F.Sketch(), aDeferred);
  if (F.Solid())
    J["solid"] = SolidJson(*F.Solid(), F.Kind == sfkRevolve);
  // Written even when the folder is empty, since the reader requires "members" for each folder.
  // Members that were deleted or are not the model's are skipped, as pattern seeds are.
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
    // The transform is the placement as 16 numbers, the count ReadComponent insists on. The
    // component's model is not written, only its file, which is loaded again on reading.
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
  // The recursion hands on the same aDeferred, so the sketches of all levels below one top-level
  // feature share one run of marker numbers.
  if (!F.Subs().empty())
  {
    J["subFeatures"] = json::array();
    for (const auto& Sub : F.Subs())
      J["subFeatures"].push_back(FeatureJson(*Sub, aDeferred));
  }
  return J;
}

/// The document's tree; without aWithFeatures its feature list is left empty (to be written
/// feature by feature).
json DocumentJson(TSimSwModel& M, bool aWithFeatures = true)
{
  json J;
  J["format"] = cFormat;
  J["version"] = cVersion;
  // A document type other than swDocASSEMBLY is written as "part".
  J["type"] = M.DocType == swDocASSEMBLY ? "assembly" : "part";
  J["needsRebuild"] = M.NeedsRebuild;
  // The key is present even without features. WriteDocumentText looks for this empty list in the
  // finished text and puts the features in its place.
  J["features"] = json::array();
  if (aWithFeatures)
    for (const auto& F : M.Top)
      J["features"].push_back(FeatureJson(*F));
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
          // For example, with A shown and B not, a feature that is suppressed now but kept as
          // unsuppressed for B is listed under A only. A feature with no state kept for B is not
          // listed there, which reads back as unsuppressed.
          const auto Kept = F.StateIn().find(Key);
          const bool Has = !Shown && Kept != F.StateIn().end();
          const bool Live = F.Component() ? F.Component()->Suppressed : F.Suppressed;
          if (Shown ? Live : Has && Kept->second.Suppressed)
            Suppressed.push_back(F.Component() ? F.Component()->FullName() : F.FeatureName);
          // A component is listed only where its kept configuration differs from the current one.
          // ReadConfigStates starts each state from the component's current configuration, so what
          // is left out here comes back the same.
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
  // JSON keys are texts, so the numbers are written in decimal, and the reader accepts just this
  // spelling of them. The toggles below are written the same way.
  for (const auto& [Field, Value] : M.Summary)
    J["summary"][std::to_string(Field)] = Value;
  J["material"] = {{"values", Numbers(M.MaterialValues)},
                   {"name", M.MaterialName},
                   {"database", M.MaterialDatabase}};
  J["attributeDefinitions"] = json::array();
  // Definitions are stored in full, options included, so that a session which has never seen them
  // can still read the attributes. Attributes refer to them by name.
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

// ---- Reading ------------------------------------------------------------------------------------

struct TReadError
{
  // The JSON path, a colon and the complaint, such as "$.version: version 1 expected". The type
  // has no std::exception base, so a handler for that class does not catch it; the two public
  // reading functions have one of their own.
  std::string Message;
};

// Marked as not returning, which lets functions with a result, such as EndCondition, end in a call
// to it, and lets code after a failed check rely on that check.
[[noreturn]] void Fail(const std::string& aPath, const std::string& aWhat)
{
  throw TReadError{aPath + ": " + aWhat};
}

// Tells that a value is an object and holds no key outside the list. Missing keys are not its
// business, as Need reports those. A misspelt optional key is thus an error and not silently
// ignored, and each new key of the format must be added to its list here.
void Keys(const json& aObject, const std::string& aPath,
          std::initializer_list<const char*> aAllowed)
{
  if (!aObject.is_object())
    Fail(aPath, "an object expected");
  for (const auto& Item : aObject.items())
  {
    bool Known = false;
    for (const char* K : aAllowed)
      Known = Known || Item.key() == K;
    if (!Known)
      Fail(aPath + JsonPathMember(Item.key()), "unknown key");
  }
}

// The result refers into the given tree, so it is good only while that tree lives and is not
// changed.
const json& Need(const json& aObject, const char* aKey, const std::string& aPath)
{
  const auto It = aObject.find(aKey);
  if (It == aObject.end())
    Fail(aPath, std::string("missing \"") + aKey + "\"");
  return *It;
}

// Null means that the key is absent. A key that is there with the JSON value null is still
// returned, and the typed reader it is passed to then refuses it.
const json* Opt(const json& aObject, const char* aKey)
{
  const auto It = aObject.find(aKey);
  return It == aObject.end() ? nullptr : &*It;
}

// Whole numbers are accepted and converted. The finite check keeps infinities and NaN out of the
// geometry, where later comparisons would go wrong without notice.
double Num(const json& J, const std::string& aPath)
{
  if (!J.is_number())
    Fail(aPath, "a number expected");
  const double V = J.get<double>();
  if (!std::isfinite(V))
    Fail(aPath, "a finite number expected");
  return V;
}

/// A length in metres: a number, or a text with "mm" or "m" after the number.
double Len(const json& J, const std::string& aPath)
{
  // A bare number is already in metres. This is the form the writer produces; the texts with units
  // are for documents written by hand.
  if (J.is_number())
    return Num(J, aPath);
  if (!J.is_string())
    Fail(aPath, "a length expected (metres, or a text such as \"1.6mm\")");
  std::string T = J.get<std::string>();
  double Scale = 1;
  // "mm" has to be tried first because it also ends in "m". "1.6mm" is cut to "1.6" and scaled by
  // 0.001, giving 0.0016. The size test leaves a lone "mm" to the next branch, which cuts it to
  // "m", and that fails below as no number.
  if (T.size() > 2 && T.compare(T.size() - 2, 2, "mm") == 0)
  {
    Scale = 0.001;
    T.resize(T.size() - 2);
  }
  else if (T.size() > 1 && T.back() == 'm')
    T.pop_back();
  else
    Fail(aPath, "a length needs its unit, \"mm\" or \"m\"");
  // Used ends as the number of characters converted. std::stod throws for text without a number
  // and for one out of range, and both are turned into 0 here, so one check below reports them
  // all.
  size_t Used = 0;
  double V = 0;
  try
  {
    V = std::stod(T, &Used);
  }
  catch (...)
  {
    Used = 0;
  }
  // Anything left over after the number is refused: "1.6 mm" leaves "1.6 " with its blank, of
  // which 3 of 4 characters are used. The finite check is needed because std::stod also accepts
  // words such as "inf" and "nan".
  if (Used == 0 || Used != T.size() || !std::isfinite(V))
    Fail(aPath, "not a length: \"" + J.get<std::string>() + "\"");
  return V * Scale;
}

std::string Str(const json& J, const std::string& aPath)
{
  if (!J.is_string())
    Fail(aPath, "a text expected");
  return J.get<std::string>();
}

// Only the JSON literals count; 0, 1 and the text "true" are refused.
bool Bool(const json& J, const std::string& aPath)
{
  if (!J.is_boolean())
    Fail(aPath, "true or false expected");
  return J.get<bool>();
}

// A number written with a fraction part, even 1.0, is not an integer to the JSON library and
// fails. The bounds themselves are accepted and fit an int of 32 bits, so the cast loses nothing.
int Int(const json& J, const std::string& aPath)
{
  if (!J.is_number_integer() || J.get<int64_t>() < -1000000000 || J.get<int64_t>() > 1000000000)
    Fail(aPath, "a whole number expected");
  return static_cast<int>(J.get<int64_t>());
}

// Each coordinate is read as a length, so [0.01, "5mm"] is a valid point. With a count of 2, Z
// keeps the value of a new TSimVec3. The exact size test is also what makes the fixed indices
// below valid.
TSimVec3 Vec(const json& J, const std::string& aPath, size_t aCount)
{
  if (!J.is_array() || J.size() != aCount)
    Fail(aPath, "an array of " + std::to_string(aCount) + " lengths expected");
  TSimVec3 V;
  V.X = Len(J[0], aPath + "[0]");
  V.Y = Len(J[1], aPath + "[1]");
  if (aCount == 3)
    V.Z = Len(J[2], aPath + "[2]");
  return V;
}

// Both bounds are included. Equal bounds ask for an exact count, and the message then names one
// number in place of a range.
TSwDoubles NumberArray(const json& J, const std::string& aPath, size_t aMin, size_t aMax)
{
  if (!J.is_array() || J.size() < aMin || J.size() > aMax)
    Fail(aPath, "an array of " + std::to_string(aMin) +
                    (aMin == aMax ? "" : " to " + std::to_string(aMax)) + " numbers expected");
  TSwDoubles A;
  for (size_t I = 0; I < J.size(); ++I)
    A.push_back(Num(J[I], aPath + "[" + std::to_string(I) + "]"));
  return A;
}

TSimFrame ReadFrame(const json& J, const std::string& aPath)
{
  Keys(J, aPath, {"origin", "u", "v"});
  const TSimVec3 U = Vec(Need(J, "u", aPath), aPath + ".u", 3);
  const TSimVec3 V = Vec(Need(J, "v", aPath), aPath + ".v", 3);
  const TSimVec3 N = Cross(U, V);
  // Dot(U, U) is the squared length, so the tolerance applies to the square: (1, 0.00001, 0) gives
  // 1 + 1e-10 and passes, while (1, 0.0001, 0) gives 1 + 1e-8 and fails. The axes are checked but
  // not corrected; the frame is made from the values as read.
  if (std::fabs(Dot(U, U) - 1) > 1e-9 || std::fabs(Dot(V, V) - 1) > 1e-9 ||
      std::fabs(Dot(U, V)) > 1e-9 || Dot(N, N) == 0)
    Fail(aPath, "u and v must be unit axes at right angles");
  return TSimFrame::Make(Vec(Need(J, "origin", aPath), aPath + ".origin", 3), U, V);
}

/// Start and end (or anchor and direction point) of an entity.
void SetEnds(TSimSwEntity& E, const TSimVec3& A, const TSimVec3& B)
{
  E.X1 = A.X;
  E.Y1 = A.Y;
  E.X2 = B.X;
  E.Y2 = B.Y;
}

// The kind is read first because it decides which keys are allowed, and each branch then makes its
// own Keys call. "construction" is common to all kinds and is read before the branches, so a
// branch that replaces E must carry it over.
TSimSwEntity ReadEntity(const json& J, const std::string& aPath)
{
  TSimSwEntity E;
  if (!J.is_object())
    Fail(aPath, "an object expected");
  const std::string Kind = Str(Need(J, "kind", aPath), aPath + ".kind");
  if (const json* C = Opt(J, "construction"))
    E.Construction = Bool(*C, aPath + ".construction");
  if (Kind == "line")
  {
    Keys(J, aPath, {"kind", "start", "end", "construction"});
    const TSimVec3 A = Vec(Need(J, "start", aPath), aPath + ".start", 2);
    const TSimVec3 B = Vec(Need(J, "end", aPath), aPath + ".end", 2);
    // A line without length has no direction, so it is refused here and not left for the geometry
    // code to meet.
    if (A == B)
      Fail(aPath, "a line of zero length");
    E.Kind = sekLine;
    SetEnds(E, A, B);
  }
  else if (Kind == "arc")
  {
    Keys(J, aPath, {"kind", "centre", "start", "end", "direction", "construction"});
    const TSimVec3 C = Vec(Need(J, "centre", aPath), aPath + ".centre", 2);
    const TSimVec3 A = Vec(Need(J, "start", aPath), aPath + ".start", 2);
    const TSimVec3 B = Vec(Need(J, "end", aPath), aPath + ".end", 2);
    E.Kind = sekArc;
    E.XC = C.X;
    E.YC = C.Y;
    SetEnds(E, A, B);
    // The end point takes no part in the radius, and neither does it need to, since the direction
    // and the two points settle which way and how far the arc runs.
    E.R = std::hypot(A.X - C.X, A.Y - C.Y);
    E.Direction = Int(Need(J, "direction", aPath), aPath + ".direction");
    if (E.Direction != 1 && E.Direction != -1)
      Fail(aPath + ".direction", "1 or -1 expected");
    // Written as "not above 0" rather than "equal to 0" so that a NaN would fail as well.
    if (!(E.R > 0))
      Fail(aPath, "an arc of zero radius");
  }
  else if (Kind == "circle")
  {
    Keys(J, aPath, {"kind", "centre", "radius", "construction"});
    const TSimVec3 C = Vec(Need(J, "centre", aPath), aPath + ".centre", 2);
    E.Kind = sekCircle;
    E.XC = C.X;
    E.YC = C.Y;
    E.R = Len(Need(J, "radius", aPath), aPath + ".radius");
    if (!(E.R > 0))
      Fail(aPath + ".radius", "a radius above 0 expected");
    // A closed curve starts and ends at the same point, taken at angle 0: centre (1, 2) with
    // radius 3 gives (4, 2) for both ends.
    E.X1 = E.X2 = E.XC + E.R;
    E.Y1 = E.Y2 = E.YC;
  }
  else if (Kind == "spline")
  {
    Keys(J, aPath, {"kind", "points", "construction"});
    const json& Points = Need(J, "points", aPath);
    if (!Points.is_array() || Points.size() < 2)
      Fail(aPath + ".points", "an array of at least two points expected");
    std::vector<TSimVec3> List;
    for (size_t I = 0; I < Points.size(); ++I)
      List.push_back(Vec(Points[I], aPath + ".points[" + std::to_string(I) + "]", 2));
    // The whole entity is replaced here, so the construction flag read above is passed in;
    // otherwise it would be lost.
    E = TSimSwEntity::Spline(List, E.Construction);
  }
  else if (Kind == "ellipse" || Kind == "parabola" || Kind == "polyline")
  {
    Keys(J, aPath, {"kind", "points", "construction"});
    const json& Points = Need(J, "points", aPath);
    if (!Points.is_array() || Points.size() < 2)
      Fail(aPath + ".points", "an array of at least two points expected");
    E.Kind = Kind == "ellipse" ? sekEllipse : Kind == "parabola" ? sekParabola : sekPolyline;
    for (size_t I = 0; I < Points.size(); ++I)
      E.Points.push_back(Vec(Points[I], aPath + ".points[" + std::to_string(I) + "]", 2));
    // The size check above ensures that there are at least two points, so front and back exist.
    SetEnds(E, E.Points.front(), E.Points.back());
  }
  else if (Kind == "text")
  {
    // Apart from "construction", every key of a text is required, including all five of its
    // format. A new text property would therefore need Opt, or older documents would no longer
    // load.
    Keys(J, aPath,
         {"kind", "at", "towards", "text", "alignment", "flip", "mirror", "widthPercent", "spacing",
          "format", "construction"});
    const TSimVec3 A = Vec(Need(J, "at", aPath), aPath + ".at", 2);
    const TSimVec3 B = Vec(Need(J, "towards", aPath), aPath + ".towards", 2);
    E.Kind = sekText;
    SetEnds(E, A, B);
    E.Text = Str(Need(J, "text", aPath), aPath + ".text");
    E.Alignment = Int(Need(J, "alignment", aPath), aPath + ".alignment");
    E.Flip = Int(Need(J, "flip", aPath), aPath + ".flip");
    E.Mirror = Int(Need(J, "mirror", aPath), aPath + ".mirror");
    E.WidthPercent = Int(Need(J, "widthPercent", aPath), aPath + ".widthPercent");
    E.Spacing = Int(Need(J, "spacing", aPath), aPath + ".spacing");
    const std::string FP = aPath + ".format";
    const json& F = Need(J, "format", aPath);
    Keys(F, FP, {"charHeight", "typeFace", "widthFactor", "bold", "italic"});
    E.Format.CharHeight = Len(Need(F, "charHeight", FP), FP + ".charHeight");
    E.Format.TypeFaceName = Str(Need(F, "typeFace", FP), FP + ".typeFace");
    E.Format.WidthFactor = Num(Need(F, "widthFactor", FP), FP + ".widthFactor");
    E.Format.Bold = Bool(Need(F, "bold", FP), FP + ".bold");
    E.Format.Italic = Bool(Need(F, "italic", FP), FP + ".italic");
  }
  else
    Fail(aPath + ".kind",
         "\"line\", \"arc\", \"circle\", \"spline\", \"text\", \"ellipse\", \"parabola\" or "
         "\"polyline\" expected");
  return E;
}

std::vector<TSimSwProperty> ReadProperties(const json& J, const std::string& aPath)
{
  if (!J.is_array())
    Fail(aPath, "an array expected");
  std::vector<TSimSwProperty> List;
  std::set<std::string> Names;
  for (size_t I = 0; I < J.size(); ++I)
  {
    const std::string P = aPath + "[" + std::to_string(I) + "]";
    Keys(J[I], P, {"name", "type", "value"});
    TSimSwProperty Prop{Str(Need(J[I], "name", P), P + ".name"),
                        Int(Need(J[I], "type", P), P + ".type"),
                        Str(Need(J[I], "value", P), P + ".value")};
    // Names are compared by SimSwKey, so two spellings that give the same key count as repeated.
    // The insertion does both the test and the remembering, and an empty name fails before it gets
    // that far.
    if (Prop.Name.empty() || !Names.insert(SimSwKey(Prop.Name)).second)
      Fail(P + ".name", "an empty or repeated property name");
    List.push_back(Prop);
  }
  return List;
}

int EndCondition(const json& J, const std::string& aPath)
{
  const std::string T = Str(J, aPath);
  if (T == "blind")
    return swEndCondBlind;
  if (T == "throughAll")
    return swEndCondThroughAll;
  // No return follows, as Fail does not come back.
  Fail(aPath, "\"blind\" or \"throughAll\" expected");
}

/// Reads a document; references by name are resolved once every feature exists.
class TDocumentReader
{
public:
  // One reader serves one document. Read does not clear the names, components and pending steps it
  // collects, so a second document read with the same object would clash with the first; both
  // callers make a fresh reader.
  TDocumentReader(TSimSldWorks& aSession, std::string aFolder)
      : FSession(aSession), FFolder(std::move(aFolder))
  {
  }

  /// Hands each top-level feature's tree, with its index, in order to the function it is given.
  using TFeatureSource =
      std::function<void(const std::function<void(size_t, const json&)>& aReadFeature)>;

  /// Reads a document from its tree without the top-level features (J, "features" an empty list)
  /// and its features from aFeatures, one at a time.
  std::shared_ptr<TSimSwModel> Read(const json& J, const TFeatureSource& aFeatures)
  {
    // The order of the steps matters. Definitions come before the features, because ReadAttribute
    // looks its definition up at once; references between features wait in FPending; and the
    // document's own parts come last, because configuration states name features and components.
    const std::string P = "$";
    Keys(J, P,
         {"format", "version", "type", "needsRebuild", "features", "configurations",
          "activeConfiguration", "customProperties", "summary", "material", "attributeDefinitions",
          "nameCounters", "views", "toggles"});
    if (Str(Need(J, "format", P), "$.format") != cFormat)
      Fail("$.format", std::string("\"") + cFormat + "\" expected");
    if (Int(Need(J, "version", P), "$.version") != cVersion)
      Fail("$.version", "version " + std::to_string(cVersion) + " expected");
    const std::string Type = Str(Need(J, "type", P), "$.type");
    if (Type != "part" && Type != "assembly")
      Fail("$.type", "\"part\" or \"assembly\" expected");
    // The type is checked before this, so a document of the wrong format leaves no model behind.
    // All helpers below work on FModel and depend on this step.
    FModel = FSession.MakeDocument(Type == "assembly" ? swDocASSEMBLY : swDocPART);
    if (const json* N = Opt(J, "needsRebuild"))
      FModel->NeedsRebuild = Bool(*N, "$.needsRebuild");
    if (const json* D = Opt(J, "attributeDefinitions"))
      ReadDefinitions(*D, "$.attributeDefinitions");
    const json& Features = Need(J, "features", P);
    if (!Features.is_array())
      Fail("$.features", "an array expected");
    // The index counts top-level features and goes into the error paths. Features are read with no
    // parent, which is how ReadFeature tells a top-level feature from a sub-feature.
    aFeatures(
        [this](size_t I, const json& F)
        { FModel->AddFeature(ReadFeature(F, "$.features[" + std::to_string(I) + "]", nullptr)); });
    // A feature may refer to one that stands later in the file, so names are looked up only now.
    // The steps run in the order they were queued, which keeps seeds and folder members in file
    // order.
    for (const auto& Resolve : FPending)
      Resolve();
    ReadDocumentParts(J);
    // Only a whole document registers its definitions.
    for (auto& D : FModel->StoredDefinitions)
    {
      // A read that fails throws before this loop and so registers none of its own definitions. If
      // the session already has a definition of the name, that one takes the place of the one
      // read, and the session's table stays as it is.
      if (const auto Existing = FSession.Registered(D->DefName))
        D = Existing;
      else
      {
        D->Registered = true;
        FSession.Definitions[SimSwKey(D->DefName)] = D;
      }
    }
    // Cleared last, so that a freshly read document starts unmodified whatever the steps above did
    // to the flag.
    FModel->Dirty = false;
    return FModel;
  }

private:
  // Held by reference: the session must outlive the reader.
  TSimSldWorks& FSession;
  /// The folder of the document file being read (empty for text); a component file that is not
  /// where the document says is looked for there, as the CAD program does.
  std::string FFolder;
  std::shared_ptr<TSimSwModel> FModel;
  // Work that must wait until every feature exists. The steps hold plain pointers to planes,
  // sketches, patterns and folders, which the features keep alive, and they copy names and paths,
  // because the local strings are gone by the time the steps run.
  std::vector<std::function<void()>> FPending;
  // Components by the SimSwKey of their full name. It detects repeated names while reading and
  // later finds the owner that an attribute names.
  std::map<std::string, std::shared_ptr<TSimSwComponent>> FComponents;

  void ReadDefinitions(const json& J, const std::string& aPath)
  {
    if (!J.is_array())
      Fail(aPath, "an array expected");
    for (size_t I = 0; I < J.size(); ++I)
    {
      const std::string P = aPath + "[" + std::to_string(I) + "]";
      Keys(J[I], P, {"name", "parameters"});
      auto D = std::make_shared<TSimSwAttributeDef>();
      D->DefName = Str(Need(J[I], "name", P), P + ".name");
      D->Session = FSession.shared_from_this();
      // D is not in the list yet, so this compares it with the earlier definitions only. It is
      // added at the end of the loop, once all its parameters have been read.
      if (D->DefName.empty() || Definition(D->DefName))
        Fail(P + ".name", "an empty or repeated definition name");
      const json& Params = Need(J[I], "parameters", P);
      if (!Params.is_array())
        Fail(P + ".parameters", "an array expected");
      for (size_t K = 0; K < Params.size(); ++K)
      {
        const std::string PP = P + ".parameters[" + std::to_string(K) + "]";
        Keys(Params[K], PP, {"name", "type", "default", "options"});
        TSimSwParameterDef Param{Str(Need(Params[K], "name", PP), PP + ".name"),
                                 Int(Need(Params[K], "type", PP), PP + ".type"),
                                 Num(Need(Params[K], "default", PP), PP + ".default"),
                                 Int(Need(Params[K], "options", PP), PP + ".options")};
        // Parameters are compared by SameText, so names this comparison holds equal are refused,
        // although ReadAttribute later matches value names exactly.
        for (const auto& Other : D->Parameters)
          if (SameText(Other.Name, Param.Name))
            Fail(PP + ".name", "a repeated parameter name");
        D->Parameters.push_back(Param);
      }
      FModel->StoredDefinitions.push_back(D);
    }
  }

  // Searches the definitions stored in this document, not the session's, so that a document has to
  // bring the definitions it uses. Null when there is none; each caller turns that into its own
  // message or decision.
  std::shared_ptr<TSimSwAttributeDef> Definition(const std::string& aName) const
  {
    for (const auto& D : FModel->StoredDefinitions)
      if (SameText(D->DefName, aName))
        return D;
    return nullptr;
  }

  // Reads one feature with everything below it, calling itself through ReadSubFeatures; aParent is
  // null for a top-level feature. The entries are checked against the kind before the data is
  // read, and checks that need both the solid and its sketch wait until the sub-features are in.
  std::shared_ptr<TSimSwFeature> ReadFeature(const json& J, const std::string& aPath,
                                             TSimSwFeature* aParent)
  {
    Keys(J, aPath,
         {"name", "type", "description", "suppressed", "material", "plane", "sketch", "solid",
          "members", "attribute", "component", "transform", "pattern", "imported", "subFeatures"});
    const std::string Name = Str(Need(J, "name", aPath), aPath + ".name");
    const std::string Type = Str(Need(J, "type", aPath), aPath + ".type");
    const TSimSwFeatureKind Kind = FeatureKindOf(Type, aPath);
    if (Kind == sfkReference && (aParent || FModel->DocType != swDocASSEMBLY))
      Fail(aPath + ".type", "components belong at the top of an assembly");
    if (Kind == sfkAttribute && !aParent && !Opt(J, "attribute"))
      Fail(aPath, "missing \"attribute\"");
    auto F = FModel->MakeFeature(Kind, Name, Type);
    // Names are unique over the whole document, sub-features included, because references give
    // nothing but a name. Components are exempt here; ReadComponent checks theirs against each
    // other.
    if (Kind != sfkReference)
    {
      if (Name.empty() || !FNames.insert(SimSwKey(Name)).second)
        Fail(aPath + ".name", "an empty or repeated feature name");
    }
    if (const json* D = Opt(J, "description"))
      F->SetFeatureDescription(Str(*D, aPath + ".description"));
    if (const json* S = Opt(J, "suppressed"))
      F->Suppressed = Bool(*S, aPath + ".suppressed");
    if (const json* M = Opt(J, "material"))
      F->SetMaterial(NumberArray(*M, aPath + ".material", 3, 16));
    CheckEntriesOfKind(*F, Kind, J, aPath, aParent);
    ReadDataOfKind(F, Kind, Name, J, aPath, aParent);
    ReadSubFeatures(F, J, aPath);
    // The sketch of a solid is one of its sub-features, so this can be checked only now. Code that
    // uses a solid may rely on its first sub-feature being a sketch.
    if (F->IsSolid())
    {
      if (F->Subs().empty() || F->Subs().front()->Kind != sfkSketch)
        Fail(aPath + ".subFeatures", "a solid holds its sketch as first sub-feature");
      // ReadSolid has already refused a negative index, but the number of segments is known only
      // here. With 4 segments the axis may be 0 to 3.
      if (F->Kind == sfkRevolve &&
          F->Solid()->AxisSegment >= static_cast<int>(F->Subs().front()->Sketch()->Segments.size()))
        Fail(aPath + ".solid.axis", "no such segment in the sketch");
    }
    return F;
  }

  /// The kind of a feature's type name; fails for a type the format does not know.
  TSimSwFeatureKind FeatureKindOf(const std::string& aType, const std::string& aPath)
  {
    // The map is built on the first call and shared by all readers. "Extrusion" and "Boss" give
    // the same kind; ReadFeature passes the type name itself to MakeFeature too.
    static const std::map<std::string, TSimSwFeatureKind> Kinds = {
        {"RefPlane", sfkPlane},    {"ProfileFeature", sfkSketch},
        {"Extrusion", sfkExtrude}, {"Boss", sfkExtrude},
        {"Cut", sfkCut},           {"Revolution", sfkRevolve},
        {"FtrFolder", sfkFolder},  {"Attribute", sfkAttribute},
        {"CoordSys", sfkCoordSys}, {"Reference", sfkReference},
        {"LPattern", sfkPattern},  {"BaseBody", sfkImported}};
    const auto Kind = Kinds.find(aType);
    if (Kind == Kinds.end())
      Fail(aPath + ".type", "unknown feature type \"" + aType + "\"");
    return Kind->second;
  }

  /// Each kind's own entry is there, and no entry of another kind is.
  void CheckEntriesOfKind(const TSimSwFeature& F, TSimSwFeatureKind aKind, const json& J,
                          const std::string& aPath, const TSimSwFeature* aParent)
  {
    // The key has to be present exactly when the feature is of that kind, so one comparison
    // catches both mistakes: "plane" in a "Cut" is present but does not belong, and a "RefPlane"
    // without it is missing it.
    auto Require = [&](const char* aKey, TSimSwFeatureKind aFor)
    {
      const bool Has = Opt(J, aKey) != nullptr;
      if (Has != (aKind == aFor))
        Fail(aPath + "." + aKey, Has ? "does not belong to a feature of this type"
                                     : "missing for a feature of this type");
    };
    Require("plane", sfkPlane);
    Require("sketch", sfkSketch);
    Require("members", sfkFolder);
    Require("component", sfkReference);
    Require("transform", sfkCoordSys);
    Require("pattern", sfkPattern);
    Require("imported", sfkImported);
    if (aKind == sfkImported && (aParent || FModel->DocType != swDocPART))
      Fail(aPath + ".type", "imported bodies belong at the top of a part");
    // More than one kind is a solid, so this goes by IsSolid and cannot use Require, which ties a
    // key to a single kind.
    if ((Opt(J, "solid") != nullptr) != F.IsSolid())
      Fail(aPath + ".solid", F.IsSolid() ? "missing for a solid" : "does not belong to this type");
    if ((Opt(J, "attribute") != nullptr) != (aKind == sfkAttribute))
      Fail(aPath + ".attribute", "belongs to \"Attribute\" entries only");
  }

  /// The entry of the feature's kind: plane, sketch, solid, members, tag, frame or component.
  void ReadDataOfKind(const std::shared_ptr<TSimSwFeature>& F, TSimSwFeatureKind aKind,
                      const std::string& aName, const json& J, const std::string& aPath,
                      TSimSwFeature* aParent)
  {
    // CheckEntriesOfKind has already seen the entry of this kind, so the Need calls find it. The
    // solids share a single branch, and ReadSolid tells a revolve from the others itself.
    switch (aKind)
    {
    case sfkPlane:
      ReadPlane(*F, Need(J, "plane", aPath), aPath + ".plane");
      break;
    case sfkSketch:
      ReadSketch(*F, Need(J, "sketch", aPath), aPath + ".sketch");
      break;
    case sfkExtrude:
    case sfkCut:
    case sfkRevolve:
      ReadSolid(*F, Need(J, "solid", aPath), aPath + ".solid");
      break;
    case sfkFolder:
      ReadMembers(*F, Need(J, "members", aPath), aPath + ".members");
      break;
    case sfkAttribute:
      ReadAttribute(F, Need(J, "attribute", aPath), aPath + ".attribute", aParent);
      break;
    case sfkCoordSys:
      F->CoordSys() = TSimTransform::FromArray(
          NumberArray(Need(J, "transform", aPath), aPath + ".transform", 16, 16));
      break;
    case sfkReference:
      ReadComponent(F, aName, Need(J, "component", aPath), aPath);
      break;
    case sfkPattern:
      if (aParent || FModel->DocType != swDocPART)
        Fail(aPath + ".type", "a pattern belongs at the top of a part");
      ReadPattern(*F, Need(J, "pattern", aPath), aPath + ".pattern");
      break;
    case sfkImported:
    {
      const json& I = Need(J, "imported", aPath);
      Keys(I, aPath + ".imported", {"step"});
      // The holder is attached first and its text filled in, since SimSwReadImported works on the
      // stored object. If it returns false, its error text becomes the message at the path of
      // "step".
      F->Hold(std::make_shared<TSimSwImported>());
      F->Imported()->Step = Str(Need(I, "step", aPath + ".imported"), aPath + ".imported.step");
      std::string Error;
      if (!SimSwReadImported(*F->Imported(), Error))
        Fail(aPath + ".imported.step", Error);
      break;
    }
    }
  }

  /// The sketches and tags under a feature, nested at most cMaxSubFeatureNesting levels.
  void ReadSubFeatures(const std::shared_ptr<TSimSwFeature>& F, const json& J,
                       const std::string& aPath)
  {
    const json* Subs = Opt(J, "subFeatures");
    if (!Subs)
      return;
    if (!Subs->is_array())
      Fail(aPath + ".subFeatures", "an array expected");
    // A hostile file could nest sub-features until the reader's stack runs out.
    if (!Subs->empty() && FNesting >= cMaxSubFeatureNesting)
      Fail(aPath + ".subFeatures",
           "sub-features nested deeper than " + std::to_string(cMaxSubFeatureNesting) + " levels");
    // The count covers the levels open now. A top-level feature's list is read at 0 and the eighth
    // level at 7, so a list with entries is refused once the count is 8; an empty list passes at
    // any depth.
    ++FNesting;
    // Lowers the count on every way out, including a failure thrown from a nested feature.
    TScopeExit Leave([this] { --FNesting; });
    for (size_t I = 0; I < Subs->size(); ++I)
    {
      const std::string SP = aPath + ".subFeatures[" + std::to_string(I) + "]";
      auto Sub = ReadFeature((*Subs)[I], SP, F.get());
      // The type is tested after the whole sub-feature has been read, so a mistake inside it is
      // reported before its misplaced type.
      if (Sub->Kind != sfkSketch && Sub->Kind != sfkAttribute)
        Fail(SP + ".type", "sub-features are sketches and attributes");
      Sub->SetParent(F.get());
      // The size before the push is the new sub-feature's place, so the index must be set first.
      Sub->Index = static_cast<uint32_t>(F->Subs().size());
      F->EditSubs().push_back(Sub);
    }
  }

  // The SimSwKey of each feature name seen so far, at every level, without the components.
  std::set<std::string> FNames;
  /// Sub-feature levels being read; real documents use two (a feature, its sketch, its tag).
  static constexpr int cMaxSubFeatureNesting = 8;
  int FNesting = 0;

  // Meant for the pending steps, where every feature is already in the model. Called while
  // features are still being read, it would report a later feature as missing.
  TSimSwFeature* Named(const std::string& aName, const std::string& aPath)
  {
    TSimSwFeature* F = FModel->FindFeature(aName);
    if (!F)
      Fail(aPath, "no feature named \"" + aName + "\"");
    return F;
  }

  void ReadPlane(TSimSwFeature& F, const json& J, const std::string& aPath)
  {
    Keys(J, aPath, {"frame", "base", "baseFace", "offset", "reverse", "hidden"});
    F.Hold(std::make_shared<TSimSwRefPlane>());
    F.Plane()->Feature = F.shared_from_this();
    F.Plane()->Frame = ReadFrame(Need(J, "frame", aPath), aPath + ".frame");
    if (const json* H = Opt(J, "hidden"))
      F.Plane()->Hidden = Bool(*H, aPath + ".hidden");
    if (const json* B = Opt(J, "base"))
    {
      const std::string Base = Str(*B, aPath + ".base");
      F.Plane()->Offset = Len(Need(J, "offset", aPath), aPath + ".offset");
      F.Plane()->Reverse = Bool(Need(J, "reverse", aPath), aPath + ".reverse");
      if (const json* Face = Opt(J, "baseFace"))
        F.Plane()->BaseFace = Int(*Face, aPath + ".baseFace");
      // The plain pointer stays valid because the feature holds the plane and the model holds the
      // feature until the pending steps have run. The base itself is stored as a weak reference,
      // as the lock in PlaneJson shows.
      TSimSwRefPlane* Plane = F.Plane().get();
      FPending.push_back([this, Plane, Base, aPath]
                         { Plane->Base = Named(Base, aPath + ".base")->shared_from_this(); });
    }
  }

  void ReadSketch(TSimSwFeature& F, const json& J, const std::string& aPath)
  {
    Keys(J, aPath, {"frame", "on", "entities"});
    F.Hold(std::make_shared<TSimSwSketch>());
    F.Sketch()->Feature = F.shared_from_this();
    F.Sketch()->Frame = ReadFrame(Need(J, "frame", aPath), aPath + ".frame");
    const json& Entities = Need(J, "entities", aPath);
    if (!Entities.is_array())
      Fail(aPath + ".entities", "an array expected");
    // The number of entities is known, so room is made at once and the list need not grow step by
    // step for large sketches.
    F.Sketch()->Segments.reserve(Entities.size());
    for (size_t I = 0; I < Entities.size(); ++I)
      F.Sketch()->Add(ReadEntity(Entities[I], aPath + ".entities[" + std::to_string(I) + "]"));
    if (const json* On = Opt(J, "on"))
    {
      const std::string OP = aPath + ".on";
      Keys(*On, OP, {"feature", "face"});
      const std::string Ref = Str(Need(*On, "feature", OP), OP + ".feature");
      if (const json* Face = Opt(*On, "face"))
        F.Sketch()->RefFace = Int(*Face, OP + ".face");
      TSimSwSketch* Sketch = F.Sketch().get();
      FPending.push_back(
          [this, Sketch, Ref, OP]
          {
            TSimSwFeature* Target = Named(Ref, OP + ".feature");
            // Both sides must agree: an index of 0 or more needs a solid, and a solid needs an
            // index. Face 2 of a plane fails, and so does a solid named without a face. It waits
            // until now because the kind of the target is unknown before.
            if ((Sketch->RefFace >= 0) != Target->IsSolid())
              Fail(OP, "a sketch lies on a plane, or on a face of a solid");
            Sketch->RefFeature = Target->shared_from_this();
          });
    }
  }

  void ReadSolid(TSimSwFeature& F, const json& J, const std::string& aPath)
  {
    Keys(J, aPath,
         {"bothDirections", "reverse", "end1", "end2", "depth1", "depth2", "merge", "start",
          "startOffset", "flipStartOffset", "axis", "angle"});
    // Hold gives back the stored pointer, so what is set through S is set on the feature's own
    // solid.
    auto& S = F.Hold(std::make_shared<TSimSwSolid>());
    S->Feature = F.shared_from_this();
    S->Both = Bool(Need(J, "bothDirections", aPath), aPath + ".bothDirections");
    S->Reverse = Bool(Need(J, "reverse", aPath), aPath + ".reverse");
    S->End1 = EndCondition(Need(J, "end1", aPath), aPath + ".end1");
    S->End2 = EndCondition(Need(J, "end2", aPath), aPath + ".end2");
    S->Depth1 = Len(Need(J, "depth1", aPath), aPath + ".depth1");
    S->Depth2 = Len(Need(J, "depth2", aPath), aPath + ".depth2");
    S->Merge = Bool(Need(J, "merge", aPath), aPath + ".merge");
    const std::string Start = Str(Need(J, "start", aPath), aPath + ".start");
    if (Start != "sketchPlane" && Start != "offset")
      Fail(aPath + ".start", "\"sketchPlane\" or \"offset\" expected");
    S->StartCondition = Start == "offset" ? swStartOffset : swStartSketchPlane;
    S->StartOffset = Len(Need(J, "startOffset", aPath), aPath + ".startOffset");
    S->FlipStartOffset = Bool(Need(J, "flipStartOffset", aPath), aPath + ".flipStartOffset");
    if (F.Kind == sfkRevolve)
    {
      S->AxisSegment = Int(Need(J, "axis", aPath), aPath + ".axis");
      S->Angle = Num(Need(J, "angle", aPath), aPath + ".angle");
      // Only the lower bound can be tested here, as the sketch has not been read yet; ReadFeature
      // tests the upper one.
      if (S->AxisSegment < 0)
        Fail(aPath + ".axis", "a segment index expected");
    }
    else if (Opt(J, "axis") || Opt(J, "angle"))
      Fail(aPath, "\"axis\" and \"angle\" belong to a revolve");
    // The depth matters for a first end that is blind. A through-all end does not use one, and a
    // revolve is measured by its angle, so those may store 0.
    if (F.Kind != sfkRevolve && S->End1 == swEndCondBlind && !(S->Depth1 > 0))
      Fail(aPath + ".depth1", "a depth above 0 expected");
  }

  /// More instances than this in one pattern are refused: a hostile count would exhaust memory.
  static constexpr int64_t cMaxPatternInstances = 1000000;

  TSimSwPatternDirection ReadDirection(const json& J, const std::string& aPath)
  {
    Keys(J, aPath, {"axisKind", "vector", "spacing", "count", "reverse"});
    TSimSwPatternDirection D;
    D.AxisKind = Int(Need(J, "axisKind", aPath), aPath + ".axisKind");
    const TSimVec3 V = Vec(Need(J, "vector", aPath), aPath + ".vector", 3);
    const double Length = std::sqrt(Dot(V, V));
    // Coordinates can be finite while their squares are not: a component of 1e200 squares to
    // infinity. Without the second test the scaling below would turn such a vector into zeros.
    if (!(Length > 0) || !std::isfinite(Length))
      Fail(aPath + ".vector", "a direction of non-zero length expected");
    // The vector is scaled to unit length: (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). One
    // that is already exactly 1 long is kept untouched, so loading and saving does not change its
    // last digits.
    D.Vector = Length == 1 ? V : V * (1 / Length);
    D.Spacing = Len(Need(J, "spacing", aPath), aPath + ".spacing");
    if (D.Spacing < 0)
      Fail(aPath + ".spacing", "a spacing of 0 or more expected");
    D.Count = Int(Need(J, "count", aPath), aPath + ".count");
    // The count includes the original, so 1 means no repetition in this direction. The upper limit
    // holds for one direction; ReadPattern applies the same limit to the product of both.
    if (D.Count < 1 || D.Count > cMaxPatternInstances)
      Fail(aPath + ".count",
           "an instance count from 1 to " + std::to_string(cMaxPatternInstances) + " expected");
    D.Reverse = Bool(Need(J, "reverse", aPath), aPath + ".reverse");
    return D;
  }

  void ReadPattern(TSimSwFeature& F, const json& J, const std::string& aPath)
  {
    Keys(J, aPath, {"seeds", "direction1", "direction2", "seedOnly"});
    auto& P = F.Hold(std::make_shared<TSimSwPattern>());
    P->Feature = F.shared_from_this();
    P->D1 = ReadDirection(Need(J, "direction1", aPath), aPath + ".direction1");
    P->D2 = ReadDirection(Need(J, "direction2", aPath), aPath + ".direction2");
    P->SeedOnly = Bool(Need(J, "seedOnly", aPath), aPath + ".seedOnly");
    // The cast comes before the multiplication because two allowed counts can exceed an int:
    // 1000000 times 1000000 is 10 to the power 12. 1000 by 1000 is just allowed, 1001 by 1000 is
    // refused.
    if (static_cast<int64_t>(P->D1.Count) * P->D2.Count > cMaxPatternInstances)
      Fail(aPath, "more than " + std::to_string(cMaxPatternInstances) + " instances");
    const json& Seeds = Need(J, "seeds", aPath);
    if (!Seeds.is_array() || Seeds.empty())
      Fail(aPath + ".seeds", "an array of feature names expected");
    for (size_t I = 0; I < Seeds.size(); ++I)
    {
      const std::string SP = aPath + ".seeds[" + std::to_string(I) + "]";
      const std::string Seed = Str(Seeds[I], SP);
      TSimSwPattern* Pattern = P.get();
      TSimSwFeature* Owner = &F;
      FPending.push_back(
          [this, Pattern, Owner, Seed, SP]
          {
            TSimSwFeature* S = Named(Seed, SP);
            // A seed must be a top-level solid with a lower index than the pattern. As equal
            // indices are refused too, neither the pattern itself nor anything after it can be a
            // seed, so patterns cannot form a circle.
            if (!S->IsSolid() || S->Parent() || S->Index >= Owner->Index)
              Fail(SP, "a pattern repeats solids that come before it");
            Pattern->Seeds.push_back(S->shared_from_this());
          });
    }
  }

  void ReadMembers(TSimSwFeature& F, const json& J, const std::string& aPath)
  {
    if (!J.is_array())
      Fail(aPath, "an array expected");
    for (size_t I = 0; I < J.size(); ++I)
    {
      const std::string P = aPath + "[" + std::to_string(I) + "]";
      const std::string Member = Str(J[I], P);
      TSimSwFeature* Folder = &F;
      FPending.push_back(
          [this, Folder, Member, P]
          {
            TSimSwFeature* M = Named(Member, P);
            // Sub-features and other folders are refused, so the folder structure is one level
            // deep and code that walks the members meets no cycle.
            if (M->Parent() || M->Kind == sfkFolder)
              Fail(P, "folders hold top-level features");
            Folder->EditMembers().push_back(M->shared_from_this());
          });
    }
  }

  // The owner comes from one of three places: the feature it is nested under, the document, or a
  // component by name. The first two are known at once; a component may stand later in the feature
  // list and is looked up in a pending step.
  void ReadAttribute(const std::shared_ptr<TSimSwFeature>& F, const json& J,
                     const std::string& aPath, TSimSwFeature* aParent)
  {
    Keys(J, aPath, {"definition", "values", "component", "document"});
    auto A = std::make_shared<TSimSwAttribute>();
    A->Feature = F.get();
    F->Hold(A);
    const std::string Name = Str(Need(J, "definition", aPath), aPath + ".definition");
    const std::shared_ptr<TSimSwAttributeDef> Def = Definition(Name);
    if (!Def)
      Fail(aPath + ".definition", "no stored definition \"" + Name + "\"");
    A->Definition = Def;
    const json& Values = Need(J, "values", aPath);
    if (!Values.is_object())
      Fail(aPath + ".values", "an object expected");
    for (const auto& Item : Values.items())
    {
      const std::string VP = aPath + ".values" + JsonPathMember(Item.key());
      const TSimSwParameterDef* Param = nullptr;
      // Value names are compared letter for letter, unlike definition names, which go by SameText.
      // A value for an unknown parameter fails, while a parameter without a value is accepted.
      for (const auto& P : Def->Parameters)
        if (P.Name == Item.key())
          Param = &P;
      if (!Param)
        Fail(VP, "not a parameter of \"" + Def->DefName + "\"");
      A->Values.Set(Def->Parameters, Param->Name, Str(Item.value(), VP));
    }
    const json* Component = Opt(J, "component");
    // The nesting itself names the owner, so a "component" entry would contradict it. The
    // attribute is added to the parent's own list as well, so it can be reached from the feature.
    if (aParent)
    {
      if (Component)
        Fail(aPath + ".component", "an attribute below a feature belongs to that feature");
      if (aParent->Kind == sfkAttribute || aParent->Kind == sfkFolder)
        Fail(aPath, "attributes belong to features and components");
      A->Owner = aParent->shared_from_this();
      aParent->EditAttributes().push_back(A);
      return;
    }
    // Considered only when no component is named. The value must be true: false would leave the
    // attribute without an owner, so it is refused and not read as absent.
    if (const json* Document = Opt(J, "document"); !Component && Document)
    {
      if (!Bool(*Document, aPath + ".document"))
        Fail(aPath + ".document", "true expected");
      A->Owner = FModel;
      return;
    }
    if (!Component)
      Fail(aPath, "a top-level attribute names its \"component\" or \"document\"");
    const std::string Owner = Str(*Component, aPath + ".component");
    // A is captured as a shared pointer, so the attribute is kept alive by the step itself until
    // it has its owner.
    FPending.push_back(
        [this, A, Owner, aPath]
        {
          const auto It = FComponents.find(SimSwKey(Owner));
          if (It == FComponents.end())
            Fail(aPath + ".component", "no component named \"" + Owner + "\"");
          A->Owner = It->second;
          It->second->Attributes.Add(A);
        });
  }

  /// Where a component's file is, kept full. A relative name is resolved against the assembly's
  /// folder, then the CAD program's working folder, never the process's: a document loaded by a
  /// name relative to the process would miss its full name later. A full name that is not there
  /// is looked for by its name beside the assembly, as the CAD program does.
  std::string ComponentFile(const std::string& aFile) const
  {
    // Full means a leading path delimiter or a drive. Such a name is returned as it is when its
    // file exists, or when there is no folder to look in.
    const bool Full =
        (!aFile.empty() && IsPathDelimiter(aFile[0])) || !ExtractFileDrive(aFile).empty();
    if (Full)
    {
      if (FFolder.empty() || FileExists(aFile))
        return aFile;
      const std::string Beside = IncludeTrailingPathDelimiter(FFolder) + ExtractFileName(aFile);
      return FileExists(Beside) ? Beside : aFile;
    }
    // Tried in order. For "sub/a" these are the assembly's folder with "sub/a", the working folder
    // with "sub/a", and last the assembly's folder with plain "a". A folder that is not set is
    // left out.
    std::vector<std::string> Candidates;
    for (const std::string& Folder : {FFolder, FSession.WorkingFolder})
      if (!Folder.empty())
        Candidates.push_back(IncludeTrailingPathDelimiter(Folder) + aFile);
    if (!FFolder.empty())
      Candidates.push_back(IncludeTrailingPathDelimiter(FFolder) + ExtractFileName(aFile));
    for (const std::string& Candidate : Candidates)
      if (FileExists(Candidate))
        return Candidate;
    // When no candidate exists the first one is returned, so the component still gets a definite
    // place for its missing file. The bare name comes back only if neither folder is set.
    return Candidates.empty() ? aFile : Candidates.front();
  }

  void ReadComponent(const std::shared_ptr<TSimSwFeature>& F, const std::string& aName,
                     const json& J, const std::string& aPath)
  {
    const std::string P = aPath + ".component";
    Keys(J, P, {"file", "transform", "fixed", "configuration", "hidden", "suppressed"});
    auto C = std::make_shared<TSimSwComponent>();
    C->Assembly = FModel.get();
    C->Feature = F;
    F->Hold(C);
    // The last dash divides the name, so the base may hold dashes: "wheel-hub-2" is base
    // "wheel-hub", instance 2.
    const size_t Dash = aName.rfind('-');
    int Instance = 0;
    // Writing the number back and comparing refuses spellings such as "02", which would otherwise
    // give the same instance as "2" under another name. A dash in first place is refused as well,
    // since the base would be empty.
    if (Dash == std::string::npos || Dash == 0 || !TryStrToInt(aName.substr(Dash + 1), Instance) ||
        Instance < 1 || aName.substr(Dash + 1) != std::to_string(Instance))
      Fail(aPath + ".name", "a component name is a base, \"-\" and an instance number");
    C->Base = aName.substr(0, Dash);
    C->Instance = Instance;
    // The name goes into FComponents for attributes to find, and the instance number is claimed in
    // the model. Either one being taken already means that the name is repeated.
    if (!FComponents.emplace(SimSwKey(aName), C).second ||
        !FModel->ClaimInstance(C->Base, Instance))
      Fail(aPath + ".name", "a repeated component name");
    const std::string File = ComponentFile(Str(Need(J, "file", P), P + ".file"));
    const TSimTransform Placement =
        TSimTransform::FromArray(NumberArray(Need(J, "transform", P), P + ".transform", 16, 16));
    // A component is placed by turning and moving it, never by stretching: a rotation part that
    // is not orthonormal (or a scale other than 1) would give the model sizes it does not have.
    const auto& R = Placement.R;
    for (int I = 0; I < 3; ++I)
      for (int K = 0; K < 3; ++K)
      {
        const double Product =
            R[3 * I] * R[3 * K] + R[3 * I + 1] * R[3 * K + 1] + R[3 * I + 2] * R[3 * K + 2];
        // Stated as "not within the tolerance", so a NaN product fails too.
        if (!(std::fabs(Product - (I == K ? 1.0 : 0.0)) <= 1e-9))
          Fail(P + ".transform", "the rotation must be orthonormal");
      }
    if (Placement.Scale != 1)
      Fail(P + ".transform", "a component's scale must be 1");
    C->SetPlacement(Placement);
    C->Fixed = Bool(Need(J, "fixed", P), P + ".fixed");
    C->SetConfiguration(Str(Need(J, "configuration", P), P + ".configuration"));
    if (const json* Hidden = Opt(J, "hidden"))
      C->Hidden = Bool(*Hidden, P + ".hidden");
    if (const json* Suppressed = Opt(J, "suppressed"))
      C->Suppressed = Bool(*Suppressed, P + ".suppressed");
    // This may read another document file, with a reader of its own, so loading an assembly goes
    // down through its components from here. A missing file gives no model and is not an error.
    std::shared_ptr<TSimSwModel> Placed = FSession.ModelForComponent(File);
    // A file that is there but does not load (it places itself, nests too deep or is malformed)
    // fails this document too: a component silently without its model would pass for whole.
    if (!Placed && FileExists(File))
      Fail(P + ".file", FSession.LastLoadError);
    // A component that turns out to be the document being read gets no model, so that the document
    // does not become a part of itself.
    if (Placed.get() == FModel.get())
      Placed.reset();
    // The file name is handed over even when there is no model, which is the case of a missing
    // file.
    C->SetModel(Placed, File);
  }

  /// The kept states of the configurations not shown, from their "suppressed" names and
  /// "componentConfigurations"; names that are no feature or component of the document fail.
  void ReadConfigStates(const std::vector<std::pair<std::string, const json*>>& aStates)
  {
    // One lookup table for features and components, filled once and used for all configurations.
    // Components stand under their full names, the names DocumentJson writes into both lists.
    std::unordered_map<std::string, TSimSwFeature*> ByName;
    FModel->ForEachFeature(
        [&](TSimSwFeature& F) {
          ByName.emplace(SimSwKey(F.Component() ? F.Component()->FullName() : F.FeatureName), &F);
        });
    for (const auto& [CP, CJ] : aStates)
    {
      const std::string Name = Str(Need(*CJ, "name", CP), CP + ".name");
      const bool Shown = SameText(Name, FModel->ActiveConfigurationName);
      const std::string Key = SimSwKey(Name);
      // First each feature gets a plain state for this configuration: not suppressed, and for a
      // component the configuration it refers to now. The two lists below then change only what
      // they name, matching DocumentJson, which writes just the differences.
      if (!Shown)
        for (const auto& [Entry, F] : ByName)
          F->KeptStates()[Key] = {false,
                                  F->Component() ? F->Component()->Configuration() : std::string()};
      if (const json* List = Opt(*CJ, "suppressed"))
      {
        if (!List->is_array())
          Fail(CP + ".suppressed", "an array of names expected");
        for (size_t I = 0; I < List->size(); ++I)
        {
          const std::string IP = CP + ".suppressed[" + std::to_string(I) + "]";
          const auto Found = ByName.find(SimSwKey(Str((*List)[I], IP)));
          if (Found == ByName.end())
            Fail(IP, "no feature or component of that name");
          // For the shown configuration the names are still checked but change nothing, because
          // its states are the features' own "suppressed" entries.
          if (!Shown)
            Found->second->KeptStates()[Key].Suppressed = true;
        }
      }
      if (const json* Map = Opt(*CJ, "componentConfigurations"))
      {
        if (!Map->is_object())
          Fail(CP + ".componentConfigurations", "an object expected");
        for (const auto& Item : Map->items())
        {
          const std::string IP = CP + ".componentConfigurations" + JsonPathMember(Item.key());
          const auto Found = ByName.find(SimSwKey(Item.key()));
          if (Found == ByName.end() || !Found->second->Component())
            Fail(IP, "no component of that name");
          const std::string Configuration = Str(Item.value(), IP);
          if (!Shown)
            Found->second->KeptStates()[Key].Configuration = Configuration;
        }
      }
    }
  }

  void ReadDocumentParts(const json& J)
  {
    // The pointers lead into J, which stays alive for the whole of Read. The states are kept back
    // because they need the active configuration, which is read after the list.
    std::vector<std::pair<std::string, const json*>> ConfigStates;
    if (const json* Configurations = Opt(J, "configurations"))
    {
      const std::string P = "$.configurations";
      if (!Configurations->is_array() || Configurations->empty())
        Fail(P, "an array of at least one configuration expected");
      // The configurations that the new model already has are dropped in favour of those in the
      // document. Without a "configurations" key they stay.
      FModel->Configurations.clear();
      for (size_t I = 0; I < Configurations->size(); ++I)
      {
        const std::string CP = P + "[" + std::to_string(I) + "]";
        const json& CJ = (*Configurations)[I];
        Keys(CJ, CP,
             {"name", "comment", "alternateName", "suppressByDefault", "hideByDefault",
              "minFeatureManager", "inheritProperties", "options", "properties", "suppressed",
              "componentConfigurations"});
        ConfigStates.emplace_back(CP, &CJ);
        auto C = std::make_shared<TSimSwConfiguration>();
        C->Model = FModel.get();
        C->ConfigName = Str(Need(CJ, "name", CP), CP + ".name");
        // The search sees the configurations added so far, so the second of two equal names is the
        // one reported.
        if (C->ConfigName.empty() || FModel->FindConfiguration(C->ConfigName))
          Fail(CP + ".name", "an empty or repeated configuration name");
        C->ConfigComment = Str(Need(CJ, "comment", CP), CP + ".comment");
        C->ConfigAlternateName = Str(Need(CJ, "alternateName", CP), CP + ".alternateName");
        C->SuppressByDefault = Bool(Need(CJ, "suppressByDefault", CP), CP + ".suppressByDefault");
        C->HideByDefault = Bool(Need(CJ, "hideByDefault", CP), CP + ".hideByDefault");
        C->MinFeatureManager = Bool(Need(CJ, "minFeatureManager", CP), CP + ".minFeatureManager");
        C->InheritProperties = Bool(Need(CJ, "inheritProperties", CP), CP + ".inheritProperties");
        C->Options = Int(Need(CJ, "options", CP), CP + ".options");
        C->Properties = ReadProperties(Need(CJ, "properties", CP), CP + ".properties");
        FModel->Configurations.push_back(C);
      }
    }
    if (const json* A = Opt(J, "activeConfiguration"))
    {
      const std::string Name = Str(*A, "$.activeConfiguration");
      const TSimSwConfiguration* C = FModel->FindConfiguration(Name);
      if (!C)
        Fail("$.activeConfiguration", "no configuration named \"" + Name + "\"");
      // The configuration's own spelling is stored, not the one in this entry, which may differ
      // where the search treats the two as equal. With no entry the first configuration is the
      // active one.
      FModel->ActiveConfigurationName = C->ConfigName;
    }
    else
      FModel->ActiveConfigurationName = FModel->Configurations.front()->ConfigName;
    // Must follow the choice of the active configuration, as that decides which states are kept
    // and which are merely checked.
    ReadConfigStates(ConfigStates);
    if (const json* Props = Opt(J, "customProperties"))
      FModel->Properties = ReadProperties(*Props, "$.customProperties");
    if (const json* S = Opt(J, "summary"))
    {
      if (!S->is_object())
        Fail("$.summary", "an object expected");
      for (const auto& Item : S->items())
      {
        int Field = -1;
        // The number must be spelt as the writer would spell it. "07" gives 7, which writes back
        // as "7" and so is refused; otherwise "7" and "07" could both set one field.
        if (!TryStrToInt(Item.key(), Field) || Field < 0 || std::to_string(Field) != Item.key())
          Fail("$.summary" + JsonPathMember(Item.key()), "summary fields are numbered from 0");
        FModel->Summary[Field] = Str(Item.value(), "$.summary" + JsonPathMember(Item.key()));
      }
    }
    if (const json* M = Opt(J, "material"))
    {
      Keys(*M, "$.material", {"values", "name", "database"});
      FModel->MaterialValues =
          NumberArray(Need(*M, "values", "$.material"), "$.material.values", 3, 16);
      FModel->MaterialName = Str(Need(*M, "name", "$.material"), "$.material.name");
      FModel->MaterialDatabase = Str(Need(*M, "database", "$.material"), "$.material.database");
    }
    if (const json* N = Opt(J, "nameCounters"))
    {
      if (!N->is_object())
        Fail("$.nameCounters", "an object expected");
      for (const auto& Item : N->items())
        FModel->NameCounters[Item.key()] =
            Int(Item.value(), "$.nameCounters" + JsonPathMember(Item.key()));
    }
    if (const json* V = Opt(J, "views"))
    {
      Keys(*V, "$.views", {"named", "zoomToFit"});
      const json& Named = Need(*V, "named", "$.views");
      if (!Named.is_array())
        Fail("$.views.named", "an array expected");
      for (size_t I = 0; I < Named.size(); ++I)
        FModel->NamedViews.push_back(Str(Named[I], "$.views.named[" + std::to_string(I) + "]"));
      FModel->ZoomToFitCount = Int(Need(*V, "zoomToFit", "$.views"), "$.views.zoomToFit");
    }
    if (const json* T = Opt(J, "toggles"))
    {
      if (!T->is_object())
        Fail("$.toggles", "an object expected");
      for (const auto& Item : T->items())
      {
        int Toggle = -1;
        // The same spelling test as for the summary, but negative numbers are allowed here.
        if (!TryStrToInt(Item.key(), Toggle) || std::to_string(Toggle) != Item.key())
          Fail("$.toggles" + JsonPathMember(Item.key()), "toggles are numbered");
        FModel->Toggles[Toggle] = Bool(Item.value(), "$.toggles" + JsonPathMember(Item.key()));
      }
    }
  }
};

/// The message on one line: keys and texts quoted from the document may hold line breaks and
/// other control characters, which are written as escapes.
std::string OneLine(const std::string& aMessage)
{
  return OneLineText(aMessage);
}

/// Follows the parser through the document to refuse an object that repeats a key (the parser
/// would keep only the last), naming the JSON path of that object.
class TRepeatedKeyCheck
{
public:
  // The new object or array is itself a value of the frame around it, so that frame is moved on
  // first. Done after the push, the count would go to the new frame and the paths would be wrong.
  void Start(bool aArray)
  {
    BeginValue();
    FFrames.push_back({aArray, -1, "", {}});
  }
  void End()
  {
    if (!FFrames.empty())
      FFrames.pop_back();
  }
  void Key(const std::string& aKey)
  {
    if (FFrames.empty())
      return;
    TFrame& Object = FFrames.back();
    Object.Key = aKey;
    // The object's own key set does the test, so the same key in a nested or neighbouring object
    // is no conflict. The exception passes through the parser and ends the parse.
    if (!Object.Keys.insert(Object.Key).second)
      throw TReadError{ObjectPath() + ": the key \"" + Object.Key +
                       "\" appears twice in one object"};
  }
  void Value() { BeginValue(); }

private:
  struct TFrame
  {
    bool Array;
    // Starts at -1, so that the first element brings it to 0.
    int Index;       ///< of the element being read (arrays)
    std::string Key; ///< of the value being read (objects)
    std::set<std::string> Keys;
  };
  /// A value starts: in an array it is the next element.
  void BeginValue()
  {
    if (!FFrames.empty() && FFrames.back().Array)
      ++FFrames.back().Index;
  }
  /// The path of the innermost object, as the reader's messages write paths.
  std::string ObjectPath() const
  {
    std::string Path = "$";
    // The last frame is the object that the message is about and adds nothing to its own path. In
    // {"a": [0, {"b": 1, "b": 2}]} the frames around it are key "a" and index 1, which gives
    // "$.a[1]".
    for (size_t I = 0; I + 1 < FFrames.size(); ++I)
      Path +=
          FFrames[I].Array ? "[" + std::to_string(FFrames[I].Index) + "]" : "." + FFrames[I].Key;
    return Path;
  }
  std::vector<TFrame> FFrames;
};

/// Builds a document's tree from the parser's events, whole or in one of two parts so that a
/// large document is never whole in memory: the rest of the document with an empty top-level
/// feature list, or the top-level features, each handed on as soon as it is read and then
/// dropped. Building the whole tree or the rest checks for repeated keys over all of it.
class TDocumentPart : public nlohmann::json_sax<json>
{
public:
  using TOnFeature = std::function<void(size_t, const json&)>;
  /// Without aOnFeature the whole tree is built (aWhole) or the rest (Tree); with it, the
  /// features.
  explicit TDocumentPart(TOnFeature aOnFeature, bool aWhole = false)
      : FOnFeature(std::move(aOnFeature)), FWhole(aWhole)
  {
    // The builder writes into FTree by reference and keeps pointers into it. It must be made anew
    // whenever FTree is replaced, and a TDocumentPart has to stay where it is and be passed by
    // reference.
    FBuilder.emplace(FTree);
  }

  /// The tree built.
  const json& Tree() const { return FTree; }

  // All scalar events take the same way through Primitive, which gets the builder call as a lambda
  // and decides whether to make it. Returning true tells the parser to go on.
  bool null() override
  {
    return Primitive([](auto& B) { return B.null(); });
  }
  bool boolean(bool aValue) override
  {
    return Primitive([aValue](auto& B) { return B.boolean(aValue); });
  }
  bool number_integer(number_integer_t aValue) override
  {
    return Primitive([aValue](auto& B) { return B.number_integer(aValue); });
  }
  bool number_unsigned(number_unsigned_t aValue) override
  {
    return Primitive([aValue](auto& B) { return B.number_unsigned(aValue); });
  }
  bool number_float(number_float_t aValue, const string_t& aText) override
  {
    return Primitive([&](auto& B) { return B.number_float(aValue, aText); });
  }
  bool string(string_t& aValue) override
  {
    return Primitive([&](auto& B) { return B.string(aValue); });
  }
  bool binary(binary_t& aValue) override
  {
    return Primitive([&](auto& B) { return B.binary(aValue); });
  }
  bool start_object(std::size_t aLength) override
  {
    if (Checking())
      FCheck.Start(false);
    if (FDepth == 0)
      FRootObject = true;
    // Tested before the depth goes up, so that a feature's own opening brace, met at depth 2,
    // already counts as part of the feature. The closing events lower the depth first and then
    // test, which makes each closing agree with its opening.
    const bool Element = InFeatures();
    ++FDepth;
    if (Builds(Element))
      FBuilder->start_object(aLength);
    return true;
  }
  bool key(string_t& aKey) override
  {
    if (Checking())
      FCheck.Key(aKey);
    // Remembered for start_array, which needs to know under which key of the root object an array
    // stands. Keys deeper down do not touch it.
    if (FDepth == 1)
      FTopKey = aKey;
    if (Builds(InFeatures()))
      FBuilder->key(aKey);
    return true;
  }
  bool end_object() override
  {
    if (Checking())
      FCheck.End();
    --FDepth;
    const bool Element = InFeatures();
    if (Builds(Element))
      FBuilder->end_object();
    // Back at depth 2 inside the list, the object that just closed was a whole feature and not
    // something nested in one.
    if (Element && FDepth == 2)
      Complete();
    return true;
  }
  bool start_array(std::size_t aLength) override
  {
    if (Checking())
      FCheck.Start(true);
    const bool Element = InFeatures();
    // The top-level feature list: its items are the features.
    const bool List = FDepth == 1 && FRootObject && FTopKey == "features";
    ++FDepth;
    if (Builds(Element))
      FBuilder->start_array(aLength);
    // Set only after the opening bracket has been dealt with, so the bracket counts as outside the
    // features. The part that builds the rest therefore ends up with "features" as an empty array.
    if (List)
      FInList = true;
    return true;
  }
  bool end_array() override
  {
    if (Checking())
      FCheck.End();
    --FDepth;
    // Depth 1 means that the feature list itself has closed. The flag is cleared before the test
    // below, so the closing bracket goes to the same part as the opening one.
    if (FInList && FDepth == 1)
      FInList = false;
    const bool Element = InFeatures();
    if (Builds(Element))
      FBuilder->end_array();
    if (Element && FDepth == 2)
      Complete();
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& aError) override
  {
    // Thrown and not reported by returning false, so callers need not look at the result of
    // sax_parse. The public reading functions catch it as json::exception.
    throw aError;
  }

private:
  TOnFeature FOnFeature;
  bool FWhole;
  json FTree;
  std::optional<nlohmann::detail::json_sax_dom_parser<json>> FBuilder;
  TRepeatedKeyCheck FCheck;
  // The number of objects and arrays open now: 1 inside the root, 2 inside the top-level feature
  // list, 3 inside a feature that is an object.
  int FDepth = 0;
  bool FRootObject = false, FInList = false;
  std::string FTopKey;
  // The index of the next feature to hand on; it becomes the number in paths such as
  // "$.features[3]".
  size_t FFeatures = 0;

  /// Keys are checked once, while the rest of the document is built.
  bool Checking() const { return !FOnFeature; }
  /// Whether the event at this depth belongs to a top-level feature.
  bool InFeatures() const { return FInList && FDepth >= 2; }
  /// Whether this part builds an event in (or outside) the features.
  bool Builds(bool aInFeatures) const
  {
    // The rest has no callback and builds what lies outside the features; the features part has
    // one and builds what lies inside. The whole tree takes both.
    return FWhole || aInFeatures == static_cast<bool>(FOnFeature);
  }
  template <class TAdd>
  bool Primitive(TAdd aAdd)
  {
    if (Checking())
      FCheck.Value();
    const bool Element = InFeatures();
    if (Builds(Element))
      aAdd(*FBuilder);
    // An item of the feature list that is a bare number or text is also handed on, so that the
    // reader can refuse it with its path.
    if (Element && FDepth == 2)
      Complete();
    return true;
  }
  /// A top-level feature was read: it is handed on and dropped.
  void Complete()
  {
    if (!FOnFeature || FWhole)
      return;
    // The finished tree is moved out and a new builder bound to an empty one before the callback
    // runs, so the next feature starts as a fresh root. Feature is local, so its tree is freed on
    // return and the callback must not keep references into it.
    json Feature = std::move(FTree);
    FTree = json();
    FBuilder.emplace(FTree);
    FOnFeature(FFeatures++, Feature);
  }
};

/// A document that cannot be read as a file.
struct TUnreadable
{
};

/// The blocks of a file as a stream for the parser.
class TBlockInput : public std::streambuf
{
public:
  // The file reader is only referred to, so it must outlive the stream, and its failure flag stays
  // with the caller to ask.
  explicit TBlockInput(TFileBlockReader& aFile) : FFile(aFile) {}

protected:
  int_type underflow() override
  {
    // An empty block ends the stream. A failed read looks just the same from here, which is why
    // the caller asks the file reader afterwards whether it failed.
    const std::string_view Block = FFile.Next();
    if (Block.empty())
      return traits_type::eof();
    // setg takes pointers to non-const characters, hence the cast; the stream only reads through
    // them. The block is not copied, so it has to stay in place until the next one is asked for.
    char* First = const_cast<char*>(Block.data());
    setg(First, First, First + Block.size());
    // The conversion keeps a byte of 0xFF apart from the end-of-file value, which a plain widening
    // of a signed char would confuse.
    return traits_type::to_int_type(*First);
  }

private:
  TFileBlockReader& FFile;
};

/// Reads a document from the text aParse gives the parser, once for the rest of the document
/// and once for its top-level features, so that neither its text nor its tree is whole in memory.
std::shared_ptr<TSimSwModel> ReadDocumentInParts(TSimSldWorks& aSession,
                                                 const std::function<void(TDocumentPart&)>& aParse,
                                                 const std::string& aFolder)
{
  TDocumentPart Rest(nullptr);
  // The first pass goes over the entire text, so syntax errors and repeated keys, even those
  // inside features, are found before a model is made.
  aParse(Rest);
  TDocumentReader Reader(aSession, aFolder);
  // The second pass runs inside Read, at the point where it asks for the features. aParse must
  // therefore deliver the same text from its beginning each time it is called.
  return Reader.Read(Rest.Tree(),
                     [&aParse](const TDocumentPart::TOnFeature& aReadFeature)
                     {
                       TDocumentPart Features(aReadFeature);
                       aParse(Features);
                     });
}

/// Reads a document from its whole text, parsed once into its whole tree: quicker for the small
/// documents most are.
std::shared_ptr<TSimSwModel> ReadWholeDocument(TSimSldWorks& aSession, const std::string& aText,
                                               const std::string& aFolder)
{
  TDocumentPart Whole(nullptr, true);
  json::sax_parse(aText, &Whole);
  // A reference into Whole, which lives until the function returns, so nothing is copied.
  const json& J = Whole.Tree();
  TDocumentReader Reader(aSession, aFolder);
  return Reader.Read(J,
                     [&J](const TDocumentPart::TOnFeature& aReadFeature)
                     {
                       // Read asks for the features only after it has checked that the key is
                       // there and holds an array, so at() finds it.
                       const json& Features = J.at("features");
                       for (size_t I = 0; I < Features.size(); ++I)
                         aReadFeature(I, Features[I]);
                     });
}

/// A document file this large or larger is read in parts, never whole; a smaller one (parts,
/// templates) is read whole.
constexpr int64_t cReadInPartsFrom = 256 * 1024;

/// The text as valid UTF-8: valid sequences as they are, any other byte taken as its Windows-1252
/// character, so that a name from the system's "ANSI" texts is kept rather than replaced.
std::string AsUtf8(const std::string& aText)
{
  std::string Out;
  Out.reserve(aText.size());
  const size_t N = aText.size();
  for (size_t I = 0; I < N;)
  {
    const auto Lead = static_cast<unsigned char>(aText[I]);
    // The high bits of the first byte give the length of the sequence. A continuation byte (0x80
    // to 0xBF) or one from 0xF8 up cannot start one and gets 0, which makes it invalid at once.
    const size_t Length = Lead < 0x80             ? 1
                          : (Lead & 0xE0) == 0xC0 ? 2
                          : (Lead & 0xF0) == 0xE0 ? 3
                          : (Lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    // A sequence cut off by the end of the text is invalid; this also keeps the loop below from
    // reading past the end.
    bool Valid = Length > 0 && I + Length <= N;
    uint32_t Code = Length == 1   ? Lead
                    : Length == 2 ? Lead & 0x1F
                    : Length == 3 ? Lead & 0x0F
                                  : Lead & 0x07;
    // Each further byte must have the form 10xxxxxx and adds six bits. For C3 A9 the lead gives 3,
    // and 3 shifted by six plus 0x29 makes 0xE9.
    for (size_t K = 1; Valid && K < Length; ++K)
    {
      const auto Next = static_cast<unsigned char>(aText[I + K]);
      Valid = (Next & 0xC0) == 0x80;
      Code = (Code << 6) | (Next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no valid UTF-8 either.
    if (Valid && Length > 1)
      Valid = (Length == 2 && Code >= 0x80) ||
              (Length == 3 && Code >= 0x800 && (Code < 0xD800 || Code > 0xDFFF)) ||
              (Length == 4 && Code >= 0x10000 && Code <= 0x10FFFF);
    if (Valid)
    {
      Out.append(aText, I, Length);
      I += Length;
    }
    else
    {
      // Only the one byte is converted and the next is looked at afresh, as it may start a valid
      // sequence. In E9 20 the first byte promises three but a blank follows, so E9 alone is
      // converted and the blank is kept.
      Out += AnsiToUtf8(std::string(1, aText[I]));
      ++I;
    }
  }
  return Out;
}

// A shortcut for ToUtf8: ASCII text is valid UTF-8 already, so the usual text is neither copied
// nor converted.
bool IsAscii(const std::string& aText)
{
  for (const char C : aText)
    if (static_cast<unsigned char>(C) >= 0x80)
      return false;
  return true;
}

/// Every text and key of the tree as valid UTF-8 (AsUtf8), changed in place: a large document's
/// tree is not copied.
void ToUtf8(json& aJson)
{
  // Called on each tree before it is dumped, because the serializer is set to strict and throws
  // for a text that is not UTF-8.
  if (aJson.is_string())
  {
    std::string& Text = aJson.get_ref<std::string&>();
    if (IsAscii(Text))
      return;
    std::string Valid = AsUtf8(Text);
    if (Valid != Text)
      Text = std::move(Valid);
  }
  else if (aJson.is_array())
  {
    for (json& Item : aJson)
      ToUtf8(Item);
  }
  else if (aJson.is_object())
  {
    bool KeysValid = true;
    for (auto& Item : aJson.items())
    {
      ToUtf8(Item.value());
      // Keys cannot be changed while they are in the object, so this only notes whether one needs
      // it. The values are corrected in place in the same pass.
      KeysValid = KeysValid && (IsAscii(Item.key()) || AsUtf8(Item.key()) == Item.key());
    }
    if (KeysValid)
      return;
    // A key is not UTF-8: the object is made again under the valid keys, in the same order.
    json Object = json::object();
    // The values are moved, not copied, so even a large subtree costs little when the object is
    // made again.
    for (auto& Item : aJson.items())
      Object[AsUtf8(Item.key())] = std::move(Item.value());
    aJson = std::move(Object);
  }
}

/// The tree of the document to save, every text valid UTF-8.
json SavedDocumentJson(TSimSwModel& aModel)
{
  json Document = DocumentJson(aModel);
  // Done on the finished tree, so DocumentJson and its helpers need not care how the model's texts
  // are encoded.
  ToUtf8(Document);
  return Document;
}

/// Hands the serializer's characters to a stream in blocks, one stream call per 64 kB rather
/// than one per character, so that writing a document to a file costs what building its text did.
class TBlockOutput : public nlohmann::detail::output_adapter_protocol<char>
{
public:
  // Twice the block size is reserved because the text may grow past the limit before it is
  // flushed: 65535 characters waiting plus one more piece still fit without a new allocation if
  // that piece is no longer than a block.
  explicit TBlockOutput(std::ostream& aOut) : FOut(aOut) { FBlock.reserve(2 * cBlockSize); }
  void write_character(char aChar) override
  {
    FBlock.push_back(aChar);
    if (FBlock.size() >= cBlockSize)
      Flush();
  }
  void write_characters(const char* aText, std::size_t aLength) override
  {
    // The piece is taken whole before the size is tested, so a long text goes out in one call with
    // what was waiting and the order of characters is kept.
    FBlock.append(aText, aLength);
    if (FBlock.size() >= cBlockSize)
      Flush();
  }
  // Also to be called once at the end: there is no flush on destruction, so the last characters,
  // fewer than a block, would otherwise not reach the stream.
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

/// Writes a top-level feature whose tree holds the markers of deferred sketches (FeatureJson):
/// its text as the serializer makes it four spaces in, each marker replaced by its sketch's
/// entities, each entity's tree made, written and dropped in turn, laid out as the serializer lays
/// out an array (one item a line, two spaces further in than the line of its key).
void WriteFeatureWithSketches(TBlockOutput& aBlock, nlohmann::detail::serializer<json>& aSerializer,
                              const json& aFeature,
                              const std::vector<const TSimSwSketch*>& aSketches)
{
  // Holds the feature's text without its entity lists, which are the bulk of a sketch; those go
  // straight to the block below and are not collected here.
  std::string Text;
  {
    nlohmann::detail::serializer<json> Own(nlohmann::detail::output_adapter<char>(Text), ' ',
                                           json::error_handler_t::strict);
    // The arguments ask for line breaks, leave non-ASCII text as it is, and indent by two from a
    // current depth of four, the place of a feature in the document's list.
    Own.dump(aFeature, true, false, 2, 4);
  }
  std::size_t From = 0;
  for (std::size_t K = 0; K < aSketches.size(); ++K)
  {
    // The marker as it stands in the text, with its quotes and its control characters escaped.
    // Replacing it quotes and all puts an array where a string was.
    const std::string Marker = json(SketchMarker(K)).dump();
    // The search goes on from the end of the last marker, which works because FeatureJson numbers
    // the sketches in the order of the text.
    const std::size_t At = Text.find(Marker, From);
    // A marker that was not found stays npos here, so the one test below covers both a missing
    // marker and a missing line start.
    const std::size_t LineAt = At == std::string::npos ? At : Text.rfind('\n', At);
    if (LineAt == std::string::npos)
      throw std::logic_error("a sketch's entity list is not in its feature's text");
    // The number of blanks before the key on the marker's line. For a sketch feature at the top
    // level this is 8: 4 for the feature, 2 for its keys and 2 for the keys of "sketch". The
    // entities then start at 10 and the closing bracket stands at 8.
    const std::size_t Indent = Text.find_first_not_of(' ', LineAt + 1) - (LineAt + 1);
    aBlock.write_characters(Text.data() + From, At - From);
    aBlock.write_characters("[\n", 2);
    const std::string Inner(Indent + 2, ' ');
    const auto& Segments = aSketches[K]->Segments;
    for (std::size_t I = 0; I < Segments.size(); ++I)
    {
      json Entity = EntityJson(Segments[I]->E);
      ToUtf8(Entity);
      aBlock.write_characters(Inner.data(), Inner.size());
      // The serializer does not indent the first line it writes, so the blanks go out just before.
      // The depth passed here indents the entity's further lines and its closing brace.
      aSerializer.dump(Entity, true, false, 2, static_cast<unsigned int>(Indent + 2));
      if (I + 1 < Segments.size())
        aBlock.write_characters(",\n", 2);
      else
        aBlock.write_characters("\n", 1);
    }
    // Inner is two blanks longer than needed for the bracket, so only its first Indent characters
    // are used.
    aBlock.write_characters(Inner.data(), Indent);
    aBlock.write_characters("]", 1);
    // Go on behind the marker, closing quote included, so what follows it in the text comes out
    // unchanged.
    From = At + Marker.size();
  }
  aBlock.write_characters(Text.data() + From, Text.size() - From);
}

/// Writes the document's text, the same bytes as SwDocumentText (two-space indents, UTF-8 as it
/// is, a final line end), one top-level feature at a time: the tree of the rest of the document
/// is made first, then each feature's tree is made, written and dropped in turn, so a large
/// assembly's tree is never whole in memory.
void WriteDocumentText(std::ostream& aOut, TSimSwModel& aModel)
{
  json Outer = DocumentJson(aModel, false);
  ToUtf8(Outer);
  const std::string Text = Outer.dump(2, ' ', false, json::error_handler_t::strict) + "\n";
  // The tree is no longer needed once it is text, so its memory is freed before the features are
  // made.
  Outer = json();
  // The empty feature list of the top-level object: a key of that object starts a line after two
  // spaces, and no text in the tree holds a raw line end, so this is found there only.
  static const std::string cFeatures = "\n  \"features\": []";
  const std::size_t At = Text.find(cFeatures);
  if (At == std::string::npos)
    throw std::logic_error("the document text has no feature list");
  // The searched text ends in "[]", so two characters back from its end is the opening bracket.
  const std::size_t ListAt = At + cFeatures.size() - 2;
  const auto Block = std::make_shared<TBlockOutput>(aOut);
  // The serializer writes into the same block as the direct writes below. With separate buffers
  // the pieces would reach the stream in the wrong order.
  nlohmann::detail::serializer<json> Serializer(Block, ' ', json::error_handler_t::strict);
  Block->write_characters(Text.data(), ListAt);
  // The serializer writes an empty array as "[]" on one line, so this case must not get the line
  // breaks of a filled one.
  if (aModel.Top.empty())
    Block->write_characters("[]", 2);
  else
  {
    // As the serializer writes an array two spaces in: each item on its own line four spaces in.
    Block->write_characters("[\n", 2);
    for (std::size_t I = 0; I < aModel.Top.size(); ++I)
    {
      // A new list for each feature, because the markers are numbered from 0 within one feature's
      // text.
      std::vector<const TSimSwSketch*> Sketches;
      json Feature = FeatureJson(*aModel.Top[I], &Sketches);
      ToUtf8(Feature);
      Block->write_characters("    ", 4);
      if (Sketches.empty())
        Serializer.dump(Feature, true, false, 2, 4);
      else
        WriteFeatureWithSketches(*Block, Serializer, Feature, Sketches);
      // Commas stand between items only; after the last comes the closing bracket, two blanks in
      // like the key it belongs to.
      if (I + 1 < aModel.Top.size())
        Block->write_characters(",\n", 2);
      else
        Block->write_characters("\n  ]", 4);
    }
  }
  // Skips the two characters of the empty list, already replaced, and writes the keys that sort
  // after "features" together with the final line end.
  Block->write_characters(Text.data() + ListAt + 2, Text.size() - ListAt - 2);
  Block->Flush();
}

} // namespace

std::string SwDocumentText(TSimSwModel& aModel)
{
  // Makes the whole tree and the whole text in memory. WriteDocumentText has to give the same
  // bytes, so a change to the indentation, the final line end or the error handling must be made
  // in both.
  return SavedDocumentJson(aModel).dump(2, ' ', false, json::error_handler_t::strict) + "\n";
}

// Returns false with the reason in aError, whether writing the file failed or making the text
// threw an exception. aError is not touched on success.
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
    // Among others this receives the serializer's exception for a text it cannot write and the
    // logic errors of WriteDocumentText.
    aError = E.what();
    return false;
  }
  return true;
}

// Returns null and sets aError when the text is not JSON or not a valid document. Exceptions of
// other types pass through to the caller. aFolder is where component files are looked for; an
// empty one leaves that search out.
std::shared_ptr<TSimSwModel> ReadSwDocumentText(TSimSldWorks& aSession, const std::string& aText,
                                                std::string& aError, const std::string& aFolder)
{
  try
  {
    return ReadWholeDocument(aSession, aText, aFolder);
  }
  catch (const TReadError& E)
  {
    aError = OneLine(E.Message);
  }
  catch (const json::exception& E)
  {
    // Covers syntax errors, which the parser reports by position and not by path, so "$" stands
    // for the document as a whole.
    aError = OneLine(std::string("$: not a JSON document (") + E.what() + ")");
  }
  return nullptr;
}

std::shared_ptr<TSimSwModel> ReadSwDocumentFile(TSimSldWorks& aSession, const std::string& aPath,
                                                std::string& aError)
{
  // The limit is 262144 bytes, and a file of exactly that size is already read in parts. Both ways
  // use the same TDocumentReader and so apply the same rules.
  if (GetFileSize(aPath) < cReadInPartsFrom)
  {
    std::string Text;
    if (!ReadFileBytes(aPath, Text))
    {
      aError = aPath + ": cannot be read";
      return nullptr;
    }
    // The file's folder goes along so that components can be found beside the assembly, and the
    // path is put before the message below, since the text reader does not know it.
    std::shared_ptr<TSimSwModel> M =
        ReadSwDocumentText(aSession, Text, aError, ExtractFilePath(aPath));
    if (!M)
      aError = aPath + ": " + aError;
    return M;
  }
  // A large file is parsed from its blocks, twice, and never held whole.
  auto Parse = [&aPath](TDocumentPart& aPart)
  {
    // Opened anew on each call, because both passes have to start at the beginning of the file.
    TFileBlockReader File(aPath);
    TBlockInput Blocks(File);
    std::istream In(&Blocks);
    try
    {
      // The result is not used: a parse error arrives as an exception, thrown by
      // TDocumentPart::parse_error.
      json::sax_parse(In, &aPart);
    }
    catch (...)
    {
      // A file that cannot be read is reported as such, whatever its text held before the
      // failed read.
      while (!File.Next().empty())
      {
      }
      // A failed read cuts the text short, and the parser then complains of a bad document. Asking
      // the file first reports the real cause; if the file was read well, the original exception
      // goes on.
      if (File.Failed())
        throw TUnreadable{};
      throw;
    }
    // Needed after a successful parse too, since to the parser a failed read looks like an
    // ordinary end of the text.
    if (File.Failed())
      throw TUnreadable{};
  };
  try
  {
    // Parse is called twice from here, so the errors of both passes, and those of the reader
    // between them, end in the handlers below.
    return ReadDocumentInParts(aSession, Parse, ExtractFilePath(aPath));
  }
  catch (const TUnreadable&)
  {
    aError = aPath + ": cannot be read";
  }
  catch (const TReadError& E)
  {
    aError = aPath + ": " + OneLine(E.Message);
  }
  catch (const json::exception& E)
  {
    aError = aPath + ": " + OneLine(std::string("$: not a JSON document (") + E.what() + ")");
  }
  return nullptr;
}
