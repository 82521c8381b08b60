// Comparisons of the round trips on seeded boards: a model updated after a PCB change against a
// fresh build of the changed PCB, and a board read back after a model change against the board
// expected; each names the first thing that differs.
#include "platform/host/sim/SimBoardChanges.h"
#include "platform/host/sim/SimBoardNumbers.h"
#include "platform/host/sim/SimSketchRows.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <sstream>

namespace
{

using nlohmann::json;

/// Lengths of the model (metres) closer than this are the same: far below a host unit.
constexpr double cSameMetres = 1e-9;

/// Two JSON values equal, numbers within aTolerance.
bool Near(const json& aA, const json& aB, double aTolerance)
{
  if (aA.is_number() && aB.is_number())
    return std::fabs(aA.get<double>() - aB.get<double>()) <= aTolerance;
  if (aA.type() != aB.type() || aA.size() != aB.size())
    return false;
  if (aA.is_array())
  {
    for (size_t I = 0; I < aA.size(); ++I)
      if (!Near(aA[I], aB[I], aTolerance))
        return false;
    return true;
  }
  if (aA.is_object())
  {
    for (const auto& [Key, Value] : aA.items())
      if (!aB.contains(Key) || !Near(Value, aB[Key], aTolerance))
        return false;
    return true;
  }
  return aA == aB;
}

/// A document's features by name.
std::map<std::string, json> FeaturesOf(const std::string& aDocument)
{
  std::map<std::string, json> Features;
  json Doc = json::parse(aDocument, nullptr, false);
  // Entities compared one by one within the tolerance: rows of a point table would tell a point
  // shared exactly from two a hair apart.
  ExpandSketchRows(Doc);
  if (Doc.is_object())
    for (const auto& Feature : Doc.value("features", json::array()))
      Features[Feature.value("name", "")] = Feature;
  return Features;
}

/// What of a feature a fresh build must match: its sketch (its profile's), else the whole of it.
json Compared(const json& aFeature)
{
  if (aFeature.contains("sketch"))
    return aFeature["sketch"];
  for (const auto& Sub : aFeature.value("subFeatures", json::array()))
    if (Sub.contains("sketch"))
      return Sub["sketch"];
  return aFeature;
}

/// The first feature of a reached document that the update left wrong; empty when none.
std::string FirstFeatureDifference(const std::string& aBuilt, const std::string& aUpdated,
                                   const std::string& aFresh)
{
  const auto Built = FeaturesOf(aBuilt), Updated = FeaturesOf(aUpdated), Fresh = FeaturesOf(aFresh);
  std::set<std::string> Names;
  for (const auto* Features : {&Updated, &Fresh})
    for (const auto& [Name, Feature] : *Features)
      Names.insert(Name);
  for (const auto& Name : Names)
  {
    const auto U = Updated.find(Name), F = Fresh.find(Name), B = Built.find(Name);
    if (U == Updated.end())
      return "feature " + Name + " missing, a fresh build makes it";
    if (F == Fresh.end())
      return "feature " + Name + " not made by a fresh build";
    const bool AsBuilt = B != Built.end() && Near(B->second, F->second, cSameMetres);
    if (AsBuilt ? !Near(U->second, B->second, cSameMetres)
                : !Near(Compared(U->second), Compared(F->second), cSameMetres))
      return "feature " + Name +
             (AsBuilt ? " changed, a fresh build makes it as built: "
                      : " not as a fresh build makes it: ") +
             Compared(U->second).dump() + "\nfresh build: " + Compared(F->second).dump();
  }
  return "";
}

bool Reached(const std::string& aPath, bool aAssemblies)
{
  return aPath.ends_with(aAssemblies ? ".sldasm" : ".sldprt");
}

bool IsCutOut(const json& aObject)
{
  return aObject.is_object() && aObject.value("kind", "") == "region" &&
         aObject.value("regionKind", "") == "boardCutout" && aObject.contains("points");
}

struct TVertex
{
  double X, Y;
};
using TRing = std::vector<TVertex>;

/// Points are saved to 0.01 and an arc fitted to stroked points passes through them only nearly:
/// a vertex this near the other shape's boundary lies on it.
constexpr double cOnBoundaryMil = 0.1;
/// The widest step between the points of an arc stroked by the generator (the import strokes in
/// narrower ones); a vertex that turns more is a corner.
constexpr double cWidestStrokeRadians =
    (BoardNumbers::cMaxStrokeDegrees + 1) * std::numbers::pi / 180;

TRing RingOf(const json& aPoints, double aOx, double aOy)
{
  TRing Ring;
  for (const auto& P : aPoints)
    Ring.push_back({P[0].get<double>() - aOx, P[1].get<double>() - aOy});
  return Ring;
}

double DistanceToEdge(const TVertex& aP, const TVertex& aA, const TVertex& aB)
{
  const double Dx = aB.X - aA.X, Dy = aB.Y - aA.Y, Length2 = Dx * Dx + Dy * Dy;
  const double T =
      Length2 == 0 ? 0 : std::clamp(((aP.X - aA.X) * Dx + (aP.Y - aA.Y) * Dy) / Length2, 0.0, 1.0);
  return std::hypot(aP.X - aA.X - T * Dx, aP.Y - aA.Y - T * Dy);
}

/// How far the ring turns at vertex aI (radians, 0 straight on).
double TurnAt(const TRing& aRing, size_t aI)
{
  const TVertex& Before = aRing[(aI + aRing.size() - 1) % aRing.size()];
  const TVertex& At = aRing[aI];
  const TVertex& After = aRing[(aI + 1) % aRing.size()];
  const double In = std::atan2(At.Y - Before.Y, At.X - Before.X),
               Out = std::atan2(After.Y - At.Y, After.X - At.X);
  return std::fabs(std::remainder(Out - In, 2 * std::numbers::pi));
}

/// How far the shape may lie from edge aI of the ring: the edge is a chord of an arc stroked in
/// steps where it turns by at most a stroke's step at an end, and the arc lies up to the chord's
/// sagitta from it; a straight edge between corners is the shape itself.
std::vector<double> Sagittas(const TRing& aRing)
{
  std::vector<double> Sagitta(aRing.size(), 0.0);
  for (size_t I = 0; I < aRing.size(); ++I)
  {
    const size_t Next = (I + 1) % aRing.size();
    double Step = 0;
    for (const double Turn : {TurnAt(aRing, I), TurnAt(aRing, Next)})
      if (Turn <= cWidestStrokeRadians)
        Step = std::max(Step, Turn);
    const double Chord = std::hypot(aRing[Next].X - aRing[I].X, aRing[Next].Y - aRing[I].Y);
    Sagitta[I] = Chord / 2 * std::tan(Step / 4);
  }
  return Sagitta;
}

/// Every vertex of aA lies on the boundary of aB, within the sagitta of the edge it is near.
bool VerticesOnBoundary(const TRing& aA, const TRing& aB)
{
  const std::vector<double> Sagitta = Sagittas(aB);
  for (const TVertex& P : aA)
  {
    bool On = false;
    for (size_t I = 0; I < aB.size() && !On; ++I)
      On = DistanceToEdge(P, aB[I], aB[(I + 1) % aB.size()]) <= Sagitta[I] + cOnBoundaryMil;
    if (!On)
      return false;
  }
  return true;
}

/// The area within the ring and, as a bound on how far another stroking of the same shape may
/// differ from it, the area between each edge and the boundary it may stand for.
std::pair<double, double> AreaAndSlack(const TRing& aRing)
{
  const std::vector<double> Sagitta = Sagittas(aRing);
  double Twice = 0, Slack = 0;
  for (size_t I = 0; I < aRing.size(); ++I)
  {
    const TVertex &A = aRing[I], &B = aRing[(I + 1) % aRing.size()];
    Twice += A.X * B.Y - B.X * A.Y;
    Slack += std::hypot(B.X - A.X, B.Y - A.Y) * (Sagitta[I] + cOnBoundaryMil);
  }
  return {std::fabs(Twice) / 2, Slack};
}

/// Two cut-outs are the same shape, whatever vertex each starts at, the way it runs and the steps
/// its arcs are stroked in: every vertex of each lies on the other's boundary, and their areas
/// agree (which tells apart the same points joined in another order).
bool SameShape(const TRing& aA, const TRing& aB)
{
  if (aA.size() < 3 || aB.size() < 3)
    return aA.size() == aB.size() && VerticesOnBoundary(aA, aB) && VerticesOnBoundary(aB, aA);
  const auto [AreaA, SlackA] = AreaAndSlack(aA);
  const auto [AreaB, SlackB] = AreaAndSlack(aB);
  return VerticesOnBoundary(aA, aB) && VerticesOnBoundary(aB, aA) &&
         std::fabs(AreaA - AreaB) <= SlackA + SlackB;
}

/// An object as compared: numbers to 0.01.
std::string Canonical(json aObject)
{
  const auto Round = [](json& aNode, auto& aSelf) -> void
  {
    if (aNode.is_number_float() || aNode.is_number_integer())
      aNode = std::round(aNode.get<double>() * 100) / 100 + 0.0;
    else if (aNode.is_structured())
      for (auto& Item : aNode)
        aSelf(Item, aSelf);
  };
  Round(aObject, Round);
  return aObject.dump();
}

} // namespace

TCadDocuments ReadCadDocuments(const std::string& aDriveC)
{
  TCadDocuments Documents;
  std::error_code Error;
  for (auto It = std::filesystem::recursive_directory_iterator(aDriveC, Error);
       !Error && It != std::filesystem::recursive_directory_iterator(); It.increment(Error))
  {
    const std::string Extension = It->path().extension().string();
    if (!It->is_regular_file() || (Extension != ".sldprt" && Extension != ".sldasm"))
      continue;
    std::ifstream In(It->path(), std::ios::binary);
    std::ostringstream Bytes;
    Bytes << In.rdbuf();
    Documents[It->path().string().substr(aDriveC.size())] = Bytes.str();
  }
  return Documents;
}

std::string FirstUpdateDifference(const TCadDocuments& aBuilt, const TCadDocuments& aUpdated,
                                  const TCadDocuments& aFresh, bool aAssemblies)
{
  std::set<std::string> Paths;
  for (const auto* Documents : {&aBuilt, &aUpdated, &aFresh})
    for (const auto& [Path, Bytes] : *Documents)
      Paths.insert(Path);
  const auto Of = [](const TCadDocuments& aDocuments, const std::string& aPath)
  {
    const auto At = aDocuments.find(aPath);
    return At == aDocuments.end() ? std::string() : At->second;
  };
  for (const auto& Path : Paths)
  {
    const std::string Built = Of(aBuilt, Path), Updated = Of(aUpdated, Path),
                      Fresh = Of(aFresh, Path);
    if (Fresh == Built || !Reached(Path, aAssemblies))
    {
      if (Updated != Built)
        return Path + (Updated.empty() ? " gone"
                       : Built.empty() ? " new"
                                       : " changed, which the update was to leave as built");
      continue;
    }
    if (Updated.empty())
      return Path + " missing, a fresh build makes it";
    if (Fresh.empty())
      return Path + " not made by a fresh build";
    const std::string Feature = FirstFeatureDifference(Built, Updated, Fresh);
    if (!Feature.empty())
      return Path + ": " + Feature;
  }
  return "";
}

namespace
{

/// Pairs each cut-out of aWas with one of aNow of the same name and layer and the same shape,
/// taking both out of their lists; those left have none.
void TakeOutSameCutOuts(std::vector<json>& aWas, std::vector<json>& aNow)
{
  const auto Head = [](json aCutOut)
  {
    aCutOut.erase("points");
    return Canonical(aCutOut);
  };
  for (size_t I = aWas.size(); I-- > 0;)
  {
    const TRing Was = RingOf(aWas[I]["points"], 0, 0);
    for (size_t J = 0; J < aNow.size(); ++J)
      if (Head(aNow[J]) == Head(aWas[I]) && SameShape(Was, RingOf(aNow[J]["points"], 0, 0)))
      {
        aWas.erase(aWas.begin() + static_cast<std::ptrdiff_t>(I));
        aNow.erase(aNow.begin() + static_cast<std::ptrdiff_t>(J));
        break;
      }
  }
}

} // namespace

std::string FirstReadBackDifference(const std::string& aExpected, const std::string& aActual)
{
  const json Expected = json::parse(aExpected, nullptr, false),
             Actual = json::parse(aActual, nullptr, false);
  if (Expected.is_discarded() || Actual.is_discarded())
    return "the board file is no JSON";
  // The host saves where its cursor stood.
  for (const auto& [Key, Value] : Expected.items())
    if (Key != "objects" && Key != "cursor" &&
        Canonical(Actual.value(Key, json())) != Canonical(Value))
      return "key " + Key + ": expected " + Value.dump() + ", now " +
             Actual.value(Key, json()).dump();
  // Cut-outs as shapes: the import strokes the model's arcs afresh.
  std::multiset<std::string> Was, Now;
  std::vector<json> CutOutsWas, CutOutsNow;
  for (const auto& Object : Expected.value("objects", json::array()))
    IsCutOut(Object) ? CutOutsWas.push_back(Object) : void(Was.insert(Canonical(Object)));
  for (const auto& Object : Actual.value("objects", json::array()))
    IsCutOut(Object) ? CutOutsNow.push_back(Object) : void(Now.insert(Canonical(Object)));
  TakeOutSameCutOuts(CutOutsWas, CutOutsNow);
  for (const auto& CutOut : CutOutsWas)
    Was.insert(Canonical(CutOut));
  for (const auto& CutOut : CutOutsNow)
    Now.insert(Canonical(CutOut));
  std::vector<std::string> Missing, Extra;
  std::set_difference(Was.begin(), Was.end(), Now.begin(), Now.end(), std::back_inserter(Missing));
  std::set_difference(Now.begin(), Now.end(), Was.begin(), Was.end(), std::back_inserter(Extra));
  if (!Missing.empty())
    return "object expected, not in the board: " + Missing.front() +
           (Extra.empty() ? "" : "\nin the board instead: " + Extra.front());
  if (!Extra.empty())
    return "object in the board, not expected: " + Extra.front();
  return "";
}

namespace
{

/// The facts a new PCB must bring back from the model, each as sorted texts, places taken from
/// the board's origin: components (designator, place, turn, side, height or none), mounting holes
/// (name, place, hole) and the stack's thickness; and the cut-outs, compared as shapes.
struct TBoardFacts
{
  std::vector<std::string> Components, Holes;
  std::vector<TRing> CutOuts;
  std::string Thickness;
};

std::string Hundredths(double aValue)
{
  return std::to_string(std::llround(aValue * 100));
}

/// A cut-out named by its extent from the board's origin and its vertex count.
std::string Described(const TRing& aRing)
{
  double Left = 1e300, Right = -1e300, Bottom = 1e300, Top = -1e300;
  for (const auto& P : aRing)
  {
    Left = std::min(Left, P.X);
    Right = std::max(Right, P.X);
    Bottom = std::min(Bottom, P.Y);
    Top = std::max(Top, P.Y);
  }
  std::ostringstream Text;
  Text << Left << " " << Bottom << " " << Right << " " << Top << " (" << aRing.size() << " points)";
  return Text.str();
}

/// The first cut-out of one list with no cut-out of the same shape in the other; empty when none.
std::string FirstCutOutDifference(std::vector<TRing> aBoard, std::vector<TRing> aNew)
{
  for (size_t I = aBoard.size(); I-- > 0;)
    for (size_t J = 0; J < aNew.size(); ++J)
      if (SameShape(aBoard[I], aNew[J]))
      {
        aBoard.erase(aBoard.begin() + static_cast<std::ptrdiff_t>(I));
        aNew.erase(aNew.begin() + static_cast<std::ptrdiff_t>(J));
        break;
      }
  if (!aBoard.empty())
    return "cut-out of the board not in the new PCB: " + Described(aBoard.front()) +
           (aNew.empty() ? "" : "; in the new PCB instead: " + Described(aNew.front()));
  if (!aNew.empty())
    return "cut-out of the new PCB not in the board: " + Described(aNew.front());
  return "";
}

TBoardFacts FactsOf(const json& aBoard)
{
  TBoardFacts Facts;
  const double Ox = aBoard["origin"]["x"], Oy = aBoard["origin"]["y"];
  const auto Place = [&](const json& aObject)
  {
    return " at " + Hundredths(aObject["x"].get<double>() - Ox) + ", " +
           Hundredths(aObject["y"].get<double>() - Oy);
  };
  for (const auto& Object : aBoard["objects"])
  {
    const std::string Kind = Object.value("kind", "");
    if (Kind == "component")
      Facts.Components.push_back(
          Object["designator"]["text"].get<std::string>() + Place(Object) + " turned " +
          Hundredths(Object.value("rotation", 0.0)) + " on " + Object.value("layer", "") +
          " height " +
          (Object.contains("height") ? Hundredths(Object["height"].get<double>()) : "none"));
    else if (Kind == "pad" && Object.value("name", "").rfind("MH", 0) == 0)
      Facts.Holes.push_back(Object["name"].get<std::string>() + Place(Object) + " hole " +
                            Hundredths(Object.value("holeSize", 0.0)));
    else if (IsCutOut(Object))
      Facts.CutOuts.push_back(RingOf(Object["points"], Ox, Oy));
  }
  if (aBoard.contains("stackup"))
  {
    std::map<std::string, double> Heights;
    for (const auto& Layer : aBoard.value("layers", json::array()))
      Heights[Layer["layer"]] = Layer.value("height", 0.0);
    double Thickness = 0;
    for (const auto& Layer : aBoard["stackup"]["layers"])
      Thickness += Layer.value("copper", 0.0) + Heights[Layer.value("dielectric", "")];
    Facts.Thickness = Hundredths(Thickness);
  }
  for (auto* List : {&Facts.Components, &Facts.Holes})
    std::sort(List->begin(), List->end());
  return Facts;
}

/// The first text of one sorted list missing from the other, named by aWhat; empty when equal.
std::string FirstListDifference(const char* aWhat, const std::vector<std::string>& aBoard,
                                const std::vector<std::string>& aNew)
{
  std::vector<std::string> Missing, Extra;
  std::set_difference(aBoard.begin(), aBoard.end(), aNew.begin(), aNew.end(),
                      std::back_inserter(Missing));
  std::set_difference(aNew.begin(), aNew.end(), aBoard.begin(), aBoard.end(),
                      std::back_inserter(Extra));
  if (!Missing.empty())
    return std::string(aWhat) + " of the board not in the new PCB: " + Missing.front() +
           (Extra.empty() ? "" : "; in the new PCB instead: " + Extra.front());
  if (!Extra.empty())
    return std::string(aWhat) + " of the new PCB not in the board: " + Extra.front();
  return "";
}

} // namespace

std::string FirstNewPcbDifference(const std::string& aBoard, const std::string& aNewPcb,
                                  bool aCutOuts)
{
  const json Board = json::parse(aBoard, nullptr, false),
             NewPcb = json::parse(aNewPcb, nullptr, false);
  if (Board.is_discarded() || NewPcb.is_discarded() || !Board.contains("origin") ||
      !NewPcb.contains("origin"))
    return "no board file";
  const TBoardFacts Was = FactsOf(Board), Now = FactsOf(NewPcb);
  for (const std::string& Difference :
       {FirstListDifference("component", Was.Components, Now.Components),
        FirstListDifference("mounting hole", Was.Holes, Now.Holes),
        FirstCutOutDifference(aCutOuts ? Was.CutOuts : std::vector<TRing>(), Now.CutOuts)})
    if (!Difference.empty())
      return Difference;
  if (!Was.Thickness.empty() && Was.Thickness != Now.Thickness)
    return "thickness: the board's " + Was.Thickness + " hundredths, the new PCB's " +
           Now.Thickness;
  return "";
}

std::string FirstRebuildDifference(const TCadDocuments& aBuilt, const TCadDocuments& aAgain)
{
  for (const auto& [Path, Bytes] : aBuilt)
    if (!aAgain.count(Path))
      return Path + ": not made again";
  for (const auto& [Path, Bytes] : aAgain)
    if (!aBuilt.count(Path))
      return Path + ": made again, not made first";
  // The board assemblies name and stack the layer parts.
  for (const auto& [Path, Bytes] : aBuilt)
    if (Path.ends_with("OutLine.sldasm") && aAgain.at(Path) != Bytes)
      return Path + ": the board assembly differs";
  return "";
}
