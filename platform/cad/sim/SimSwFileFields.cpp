// The field readers of the substitute CAD program's documents: each value checked for its type
// and range, a refusal naming its JSON path.
#include "platform/cad/sim/SimSwFileFormat.h"
#include "platform/rtl/JsonPath.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace SwFileFormat
{

namespace
{

/// The longest length a design holds, either way, in metres: what a board's coordinates reach
/// (a signed 32-bit count of 1/10000 mil). Anything longer is no design of this system's, and a
/// geometry of kilometres would only exhaust the kernel's meshing.
constexpr double cMaxDesignLength = 2147483647.0 / 10000 * 25.4e-6;

/// The length refused when it lies beyond a design's range.
double InDesignRange(double aValue, const std::string& aPath)
{
  // The test is on the absolute value, so 6 and -6 are both refused. A NaN would compare false and
  // pass, so callers must hand in a value already checked to be finite, as Len and TransformArray
  // do.
  if (std::fabs(aValue) > cMaxDesignLength)
    Fail(aPath, "a length beyond a design's range (at most 5.45 m either way)");
  return aValue;
}

/// Start and end (or anchor and direction point) of an entity.
void SetEnds(TSimSwEntity& E, const TSimVec3& A, const TSimVec3& B)
{
  // Only X and Y are taken over; a Z in either point is dropped.
  E.X1 = A.X;
  E.Y1 = A.Y;
  E.X2 = B.X;
  E.Y2 = B.Y;
}

} // namespace

// Leaves by throwing TReadError, so code after a failed check may rely on what was checked, and a
// function may end in a call to it without a return.
[[noreturn]] void Fail(const std::string& aPath, const std::string& aWhat)
{
  throw TReadError{aPath + ": " + aWhat};
}

void Keys(const json& aObject, const std::string& aPath,
          std::initializer_list<const char*> aAllowed)
{
  // Needed before the loop: items() also walks arrays, so an empty array would otherwise pass as
  // an object without keys.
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

const json& Need(const json& aObject, const char* aKey, const std::string& aPath)
{
  // On a value that is no object find gives end(), so the refusal then speaks of a missing key.
  // The reference returned points into aObject's tree and lives only as long as that does.
  const auto It = aObject.find(aKey);
  if (It == aObject.end())
    Fail(aPath, std::string("missing \"") + aKey + "\"");
  return *It;
}

const json* Opt(const json& aObject, const char* aKey)
{
  // A key that is present with the value null still gives a pointer, so the caller's type check
  // refuses it rather than taking it as left out.
  const auto It = aObject.find(aKey);
  return It == aObject.end() ? nullptr : &*It;
}

double Num(const json& J, const std::string& aPath)
{
  if (!J.is_number())
    Fail(aPath, "a number expected");
  const double V = J.get<double>();
  if (!std::isfinite(V))
    Fail(aPath, "a finite number expected");
  return V;
}

double Len(const json& J, const std::string& aPath)
{
  // A bare number is already in metres: 0.0016 means the same as "1.6mm".
  if (J.is_number())
    return InDesignRange(Num(J, aPath), aPath);
  if (!J.is_string())
    Fail(aPath, "a length expected (metres, or a text such as \"1.6mm\")");
  std::string T = J.get<std::string>();
  double Scale = 1;
  // "mm" must be tried before "m", since it ends in an m too: "1.6mm" cut by one letter would
  // leave "1.6m", which is no number. The size tests demand something before the unit.
  if (T.size() > 2 && T.compare(T.size() - 2, 2, "mm") == 0)
  {
    Scale = 0.001;
    T.resize(T.size() - 2);
  }
  else if (T.size() > 1 && T.back() == 'm')
    T.pop_back();
  else
    Fail(aPath, "a length needs its unit, \"mm\" or \"m\"");
  size_t Used = 0;
  double V = 0;
  try
  {
    // stod throws on a text without a number and on one out of a double's range; both end as Used
    // = 0, so that one refusal below covers them.
    V = std::stod(T, &Used);
  }
  catch (...)
  {
    Used = 0;
  }
  // stod stops at the first character it cannot use, so Used must reach the end: "1.6 mm" leaves
  // "1.6 " with three of four characters used and is refused. It also reads "inf" and "nan", hence
  // the finite test. The message quotes J, as T has lost its unit.
  if (Used == 0 || Used != T.size() || !std::isfinite(V))
    Fail(aPath, "not a length: \"" + J.get<std::string>() + "\"");
  // The range is tested in metres, after scaling: "1.6mm" gives 1.6 * 0.001 = 0.0016, while
  // "6000mm" gives 6 and is refused.
  return InDesignRange(V * Scale, aPath);
}

std::string Str(const json& J, const std::string& aPath)
{
  if (!J.is_string())
    Fail(aPath, "a text expected");
  return J.get<std::string>();
}

bool Bool(const json& J, const std::string& aPath)
{
  if (!J.is_boolean())
    Fail(aPath, "true or false expected");
  return J.get<bool>();
}

int Int(const json& J, const std::string& aPath)
{
  // A number written with a fraction, even 2.0, is held as floating point and refused. The bounds
  // are compared as int64_t, before the cast, and lie within a 32-bit int.
  if (!J.is_number_integer() || J.get<int64_t>() < -1000000000 || J.get<int64_t>() > 1000000000)
    Fail(aPath, "a whole number expected");
  return static_cast<int>(J.get<int64_t>());
}

namespace
{

/// The path of item aIndex of the array at the first aBase characters of aItemPath, written
/// there: one text for all the items of an array, not one made for each.
const std::string& ItemPath(std::string& aItemPath, size_t aBase, size_t aIndex)
{
  // Cutting back to aBase removes the index of the item before: with the base "$.a", "$.a[0]"
  // becomes "$.a" and then "$.a[1]". The result is the caller's own buffer, so it holds only until
  // the next call.
  aItemPath.resize(aBase);
  aItemPath += '[';
  aItemPath += std::to_string(aIndex);
  aItemPath += ']';
  return aItemPath;
}

} // namespace

TSimVec3 Vec(const json& J, const std::string& aPath, size_t aCount)
{
  // The size is settled before any item is touched, as indexing a const array beyond its end is
  // undefined. X and Y are read whatever aCount is, so it must be at least 2.
  if (!J.is_array() || J.size() != aCount)
    Fail(aPath, "an array of " + std::to_string(aCount) + " lengths expected");
  TSimVec3 V;
  std::string Item = aPath;
  V.X = Len(J[0], ItemPath(Item, aPath.size(), 0));
  V.Y = Len(J[1], ItemPath(Item, aPath.size(), 1));
  if (aCount == 3)
    V.Z = Len(J[2], ItemPath(Item, aPath.size(), 2));
  return V;
}

TSimTransform TransformArray(const json& J, const std::string& aPath)
{
  // Asking for exactly 16 values is what makes the indices 9 to 11 below valid.
  const TSwDoubles A = NumberArray(J, aPath, 16, 16);
  // The move of the transform (after its nine turning values) is a length like any other.
  for (size_t I = 9; I < 12; ++I)
    InDesignRange(A[I], aPath + "[" + std::to_string(I) + "]");
  return TSimTransform::FromArray(A);
}

TSwDoubles NumberArray(const json& J, const std::string& aPath, size_t aMin, size_t aMax)
{
  // Both bounds are inclusive; when they are equal the message gives one count, "16 numbers",
  // rather than a range.
  if (!J.is_array() || J.size() < aMin || J.size() > aMax)
    Fail(aPath, "an array of " + std::to_string(aMin) +
                    (aMin == aMax ? "" : " to " + std::to_string(aMax)) + " numbers expected");
  TSwDoubles A;
  A.reserve(J.size());
  std::string Item = aPath;
  for (size_t I = 0; I < J.size(); ++I)
    A.push_back(Num(J[I], ItemPath(Item, aPath.size(), I)));
  return A;
}

TSimFrame ReadFrame(const json& J, const std::string& aPath)
{
  Keys(J, aPath, {"origin", "u", "v"});
  // The axes go through Vec like any point, so their components obey the rules of lengths, units
  // included.
  const TSimVec3 U = Vec(Need(J, "u", aPath), aPath + ".u", 3);
  const TSimVec3 V = Vec(Need(J, "v", aPath), aPath + ".v", 3);
  const TSimVec3 N = Cross(U, V);
  // Dot(U, U) is the squared length, so the tolerance applies to the square: an axis 1.0000001
  // long gives about 1.0000002, which is off by 2e-7 and refused. Axes are not normalised here;
  // rounded ones are turned down.
  if (std::fabs(Dot(U, U) - 1) > 1e-9 || std::fabs(Dot(V, V) - 1) > 1e-9 ||
      std::fabs(Dot(U, V)) > 1e-9 || Dot(N, N) == 0)
    Fail(aPath, "u and v must be unit axes at right angles");
  return TSimFrame::Make(Vec(Need(J, "origin", aPath), aPath + ".origin", 3), U, V);
}

namespace
{

/// The "points" of a spline, ellipse, parabola or polyline: at least two.
std::vector<TSimVec3> ReadEntityPoints(const json& J, const std::string& aPath)
{
  const json& Points = Need(J, "points", aPath);
  // With at least two points, ReadEntity can take the first and last as the entity's ends.
  if (!Points.is_array() || Points.size() < 2)
    Fail(aPath + ".points", "an array of at least two points expected");
  std::vector<TSimVec3> List;
  for (size_t I = 0; I < Points.size(); ++I)
    List.push_back(Vec(Points[I], aPath + ".points[" + std::to_string(I) + "]", 2));
  return List;
}

/// A sketch text's keys: its baseline, text, layout and format.
void ReadTextEntity(const json& J, const std::string& aPath, TSimSwEntity& E)
{
  // "construction" is allowed here but not read: ReadEntity has already set it on E.
  Keys(J, aPath,
       {"kind", "at", "towards", "text", "alignment", "flip", "mirror", "widthPercent", "spacing",
        "format", "construction"});
  const TSimVec3 A = Vec(Need(J, "at", aPath), aPath + ".at", 2);
  const TSimVec3 B = Vec(Need(J, "towards", aPath), aPath + ".towards", 2);
  E.SetKind(sekText);
  SetEnds(E, A, B);
  TSimSwEntityExtra& X = E.EditExtra();
  X.Text = Str(Need(J, "text", aPath), aPath + ".text");
  X.Alignment = Int(Need(J, "alignment", aPath), aPath + ".alignment");
  X.Flip = Int(Need(J, "flip", aPath), aPath + ".flip");
  X.Mirror = Int(Need(J, "mirror", aPath), aPath + ".mirror");
  X.WidthPercent = Int(Need(J, "widthPercent", aPath), aPath + ".widthPercent");
  X.Spacing = Int(Need(J, "spacing", aPath), aPath + ".spacing");
  // The nested object gets its own path, so a refusal names, for example, ".format.charHeight" and
  // not just the text entity.
  const std::string FP = aPath + ".format";
  const json& F = Need(J, "format", aPath);
  Keys(F, FP, {"charHeight", "typeFace", "widthFactor", "bold", "italic"});
  X.Format.CharHeight = Len(Need(F, "charHeight", FP), FP + ".charHeight");
  X.Format.TypeFaceName = Str(Need(F, "typeFace", FP), FP + ".typeFace");
  X.Format.WidthFactor = Num(Need(F, "widthFactor", FP), FP + ".widthFactor");
  X.Format.Bold = Bool(Need(F, "bold", FP), FP + ".bold");
  X.Format.Italic = Bool(Need(F, "italic", FP), FP + ".italic");
}

/// A line from A to B, refused when it has no length.
void SetLine(TSimSwEntity& E, const TSimVec3& A, const TSimVec3& B, const std::string& aPath)
{
  // Also catches a row whose two indices lead to equal points, not only an entity with equal
  // coordinates.
  if (A == B)
    Fail(aPath, "a line of zero length");
  E.SetKind(sekLine);
  SetEnds(E, A, B);
}

/// An arc about C from A to B, turning one way (1) or the other (-1); aDirectionPath names the
/// direction's place in the file.
void SetArc(TSimSwEntity& E, const TSimVec3& C, const TSimVec3& A, const TSimVec3& B,
            int aDirection, const std::string& aPath, const std::string& aDirectionPath)
{
  E.SetKind(sekArc);
  E.SetCentre(C.X, C.Y);
  SetEnds(E, A, B);
  // The radius is the distance from the centre to the start: centre (0,0) and start (3,4) give 5.
  // The end plays no part in it.
  E.SetRadius(std::hypot(A.X - C.X, A.Y - C.Y));
  // Int lets through values up to 1000000000, so this must come before the narrowing to int16_t.
  if (aDirection != 1 && aDirection != -1)
    Fail(aDirectionPath, "1 or -1 expected");
  E.SetDirection(static_cast<int16_t>(aDirection));
  // Written as a negated comparison so that a NaN radius would be refused as well; a start lying
  // on the centre gives 0.
  if (!(E.R() > 0))
    Fail(aPath, "an arc of zero radius");
}

/// The index into a sketch's point table that item aItem of a row holds.
size_t TableIndex(const json& aRow, size_t aItem, size_t aCount, const std::string& aPath)
{
  const json& J = aRow[aItem];
  // The sign is tested before the cast to size_t, where a negative index would turn into a huge
  // one. With an empty table every index is refused.
  if (!J.is_number_integer() || J.get<int64_t>() < 0 ||
      J.get<int64_t>() >= static_cast<int64_t>(aCount))
    Fail(aPath + "[" + std::to_string(aItem) + "]",
         "the index of a point of the sketch's point table expected");
  return static_cast<size_t>(J.get<int64_t>());
}

} // namespace

TSimSwEntity ReadEntityRow(const json& J, const std::vector<TSimVec3>& aPoints, size_t& aLastEnd,
                           const std::string& aPath)
{
  // [start,end] or [end] a line, [centre,start,end,direction] or [centre,end,direction] an arc:
  // a row without its start starts at the end of the row before.
  if (J.size() < 1 || J.size() > 4)
    Fail(aPath, "a line of one or two point indices, or an arc of two or three and a direction, "
                "expected");
  // The length alone tells the kinds apart: one or two items are a line, three or four an arc
  // whose last item is the direction.
  const bool Arc = J.size() >= 3;
  const size_t Points = J.size() - (Arc ? 1 : 0);
  // For [7,9,1] Arc is true and Points is 2, so the row continues: centre 7, end 9, direction 1.
  // For [2,5] Points is also 2, but a line of two has its own start.
  const bool Continues = Points == (Arc ? 2u : 1u);
  std::array<size_t, 3> Index{};
  for (size_t I = 0; I < Points; ++I)
    Index[I] = TableIndex(J, I, aPoints.size(), aPath);
  size_t Start = 0, End = 0;
  if (Continues)
  {
    if (aLastEnd == cNoRowEnd)
      Fail(aPath, "a row that goes on from the end of the row before, with no row before it");
    // This index was checked when the earlier row was read, so it is valid only while the same
    // point table is passed for all rows of a sketch.
    Start = aLastEnd;
    End = Index[Points - 1];
  }
  else
  {
    // Counting from the back skips an arc's centre: with three points these are Index[1] and
    // Index[2], with a line's two Index[0] and Index[1].
    Start = Index[Points - 2];
    End = Index[Points - 1];
  }
  TSimSwEntity E;
  if (Arc)
    SetArc(E, aPoints[Index[0]], aPoints[Start], aPoints[End],
           Int(J[Points], aPath + "[" + std::to_string(Points) + "]"), aPath,
           aPath + "[" + std::to_string(Points) + "]");
  else
    SetLine(E, aPoints[Start], aPoints[End], aPath);
  // Set only once the row has been accepted, and by lines and arcs alike, so either can continue
  // the other. Rows must therefore be read in their order in the document.
  aLastEnd = End;
  return E;
}

TSimSwEntity ReadEntity(const json& J, const std::string& aPath)
{
  TSimSwEntity E;
  if (!J.is_object())
    Fail(aPath, "an object expected");
  const std::string Kind = Str(Need(J, "kind", aPath), aPath + ".kind");
  // Read before the kind is looked at, so it serves every kind; each branch then lists the key as
  // allowed.
  if (const json* C = Opt(J, "construction"))
    E.SetConstruction(Bool(*C, aPath + ".construction"));
  if (Kind == "line")
  {
    Keys(J, aPath, {"kind", "start", "end", "construction"});
    SetLine(E, Vec(Need(J, "start", aPath), aPath + ".start", 2),
            Vec(Need(J, "end", aPath), aPath + ".end", 2), aPath);
  }
  else if (Kind == "arc")
  {
    Keys(J, aPath, {"kind", "centre", "start", "end", "direction", "construction"});
    const TSimVec3 C = Vec(Need(J, "centre", aPath), aPath + ".centre", 2);
    const TSimVec3 A = Vec(Need(J, "start", aPath), aPath + ".start", 2);
    const TSimVec3 B = Vec(Need(J, "end", aPath), aPath + ".end", 2);
    SetArc(E, C, A, B, Int(Need(J, "direction", aPath), aPath + ".direction"), aPath,
           aPath + ".direction");
  }
  else if (Kind == "circle")
  {
    Keys(J, aPath, {"kind", "centre", "radius", "construction"});
    const TSimVec3 C = Vec(Need(J, "centre", aPath), aPath + ".centre", 2);
    E.SetKind(sekCircle);
    E.SetCentre(C.X, C.Y);
    E.SetRadius(Len(Need(J, "radius", aPath), aPath + ".radius"));
    if (!(E.R() > 0))
      Fail(aPath + ".radius", "a radius above 0 expected");
    // A circle's start and end are both its rightmost point: centre (1,2) with radius 3 gives
    // (4,2).
    E.X1 = E.X2 = E.XC() + E.R();
    E.Y1 = E.Y2 = E.YC();
  }
  else if (Kind == "spline")
  {
    Keys(J, aPath, {"kind", "points", "construction"});
    // E is replaced as a whole here, so the construction flag read above has to be passed along or
    // it would be lost.
    E = TSimSwEntity::Spline(ReadEntityPoints(J, aPath), E.Construction());
  }
  else if (Kind == "ellipse" || Kind == "parabola" || Kind == "polyline")
  {
    Keys(J, aPath, {"kind", "points", "construction"});
    const std::vector<TSimVec3> Points = ReadEntityPoints(J, aPath);
    E.SetKind(Kind == "ellipse" ? sekEllipse : Kind == "parabola" ? sekParabola : sekPolyline);
    std::vector<TSimVec3>& Own = E.EditExtra().Points;
    Own.insert(Own.end(), Points.begin(), Points.end());
    SetEnds(E, Own.front(), Own.back());
  }
  else if (Kind == "text")
    ReadTextEntity(J, aPath, E);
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
    // Values in braces are evaluated left to right, so a property with several faults is refused
    // for its name first, then type, then value.
    TSimSwProperty Prop{Str(Need(J[I], "name", P), P + ".name"),
                        Int(Need(J[I], "type", P), P + ".type"),
                        Str(Need(J[I], "value", P), P + ".value")};
    // Names are compared by their SimSwKey, not by their raw text; insert reports false when an
    // earlier property has the same key.
    if (Prop.Name.empty() || !Names.insert(SimSwKey(Prop.Name)).second)
      Fail(P + ".name", "an empty or repeated property name");
    List.push_back(Prop);
  }
  return List;
}

int EndCondition(const json& J, const std::string& aPath)
{
  // The words must match exactly, letter case included; any other text reaches the Fail at the
  // end.
  const std::string T = Str(J, aPath);
  if (T == "blind")
    return swEndCondBlind;
  if (T == "throughAll")
    return swEndCondThroughAll;
  Fail(aPath, "\"blind\" or \"throughAll\" expected");
}

} // namespace SwFileFormat
