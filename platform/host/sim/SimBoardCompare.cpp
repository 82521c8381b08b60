// Comparisons of the round trips on seeded boards: a model updated after a PCB change against a
// fresh build of the changed PCB, and a board read back after a model change against the board
// expected; each names the first thing that differs.
#include "platform/host/sim/SimBoardChanges.h"
#include "platform/host/sim/SimSketchRows.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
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

/// An object as compared: numbers to 0.01, a cut-out's points in any order.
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
  if (aObject.is_object() && aObject.value("regionKind", "") == "boardCutout" &&
      aObject.contains("points"))
  {
    std::vector<std::string> Points;
    for (const auto& P : aObject["points"])
      Points.push_back(P.dump());
    std::sort(Points.begin(), Points.end());
    aObject["points"] = Points;
  }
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
  std::multiset<std::string> Was, Now;
  for (const auto& Object : Expected.value("objects", json::array()))
    Was.insert(Canonical(Object));
  for (const auto& Object : Actual.value("objects", json::array()))
    Now.insert(Canonical(Object));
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
/// (name, place, hole), cut-outs (their extent, to a mil) and the stack's thickness.
struct TBoardFacts
{
  std::vector<std::string> Components, Holes, CutOuts;
  std::string Thickness;
};

std::string Hundredths(double aValue)
{
  return std::to_string(std::llround(aValue * 100));
}

/// The extent of a cut-out from the origin (aOx, aOy), to a mil: a shape stroked again differs in
/// its last digits.
std::string Extent(const json& aPoints, double aOx, double aOy)
{
  double Left = 1e300, Right = -1e300, Bottom = 1e300, Top = -1e300;
  for (const auto& P : aPoints)
  {
    Left = std::min(Left, P[0].get<double>() - aOx);
    Right = std::max(Right, P[0].get<double>() - aOx);
    Bottom = std::min(Bottom, P[1].get<double>() - aOy);
    Top = std::max(Top, P[1].get<double>() - aOy);
  }
  return std::to_string(std::llround(Left)) + " " + std::to_string(std::llround(Bottom)) + " " +
         std::to_string(std::llround(Right)) + " " + std::to_string(std::llround(Top));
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
    else if (Kind == "region" && Object.value("regionKind", "") == "boardCutout")
      Facts.CutOuts.push_back(Extent(Object["points"], Ox, Oy));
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
  for (auto* List : {&Facts.Components, &Facts.Holes, &Facts.CutOuts})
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
        FirstListDifference("cut-out", aCutOuts ? Was.CutOuts : std::vector<std::string>(),
                            Now.CutOuts)})
    if (!Difference.empty())
      return Difference;
  if (!Was.Thickness.empty() && Was.Thickness != Now.Thickness)
    return "thickness: the board's " + Was.Thickness + " hundredths, the new PCB's " +
           Now.Thickness;
  return "";
}
