// Seeded rigid-flex boards: a seed's awkward board given a master stack of a rigid and a flex
// sub-stack and board regions that name them, so that the round trips meet a board built one part
// per region.
#include "platform/host/sim/SimAwkwardBoard.h"
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimBoardNumbers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace
{

using namespace BoardNumbers;
using nlohmann::json;

/// A number rounded to 0.01 mil, as the awkward board writes them.
double Mil(double aValue)
{
  return std::round(aValue * 100) / 100 + 0.0;
}

/// The board regions: strips side by side across the board, each edge between two of them
/// straight or slanted, all kept clear of the rounded or chamfered corners and of the bite out of
/// the bottom edge.
struct TStrips
{
  double Bottom = 0, Top = 0;
  /// Per edge from the left, its x at the bottom and at the top (the first and last are the
  /// strips' outer sides).
  std::vector<double> AtBottom, AtTop;

  size_t Count() const { return AtBottom.size() - 1; }
  /// The x of edge aEdge at height aY.
  double EdgeX(size_t aEdge, double aY) const
  {
    return AtBottom[aEdge] + (AtTop[aEdge] - AtBottom[aEdge]) * (aY - Bottom) / (Top - Bottom);
  }
  /// The strip holding (aX, aY), or -1 outside them all.
  int StripOf(double aX, double aY) const
  {
    if (aY < Bottom || aY > Top)
      return -1;
    for (size_t S = 0; S < Count(); ++S)
      if (aX >= EdgeX(S, aY) && aX < EdgeX(S + 1, aY))
        return static_cast<int>(S);
    return -1;
  }
};

class TRigidFlexMaker
{
public:
  TRigidFlexMaker(uint32_t aSeed, int aSize)
      : fMade(GenerateAwkwardBoard(aSeed, aSize)), fRandom(aSeed * 2246822519u + 0x52464cu),
        fSeed(aSeed)
  {
  }
  TAwkwardBoard Make();

private:
  // Hand-made draws on a fixed engine of its own: the awkward board stays the seed's.
  int Int(int aLow, int aHigh)
  {
    return aLow + static_cast<int>(fRandom() % static_cast<uint32_t>(aHigh - aLow + 1));
  }
  void Count(const std::string& aKind) { ++fMade.Kinds[aKind]; }
  void MakeMasterStack();
  void MakeRegions();
  void CountCrossings();

  TAwkwardBoard fMade;
  json fBoard;
  std::mt19937 fRandom;
  uint32_t fSeed;
  TStrips fStrips;
  /// Per strip, whether it is flex.
  std::vector<bool> fFlex;
};

/// The rigid sub-stack: the board's own stack where it has four copper layers (the one form of a
/// rigid sub-stack the build reads), else one of Top, Mid1, Mid2 and Bottom on the board's
/// dielectrics (new ones where it has too few); and a flex sub-stack of Top and Bottom on a thin
/// core.
void TRigidFlexMaker::MakeMasterStack()
{
  json& Layers = fBoard["layers"];
  if (!Layers.is_array())
    Layers = json::array();
  json& Stack = fBoard["stackup"];
  if (Stack.is_null() || Stack["layers"].size() != 4)
  {
    // The copper layers of a bigger stack below the second inner one leave it.
    Layers.erase(std::remove_if(Layers.begin(), Layers.end(),
                                [](const json& aLayer)
                                {
                                  const std::string Name = aLayer.value("layer", "");
                                  return Name.starts_with("Mid") && Name != "Mid1" &&
                                         Name != "Mid2";
                                }),
                 Layers.end());
    json Copper = json::array();
    const char* const Names[4] = {"Top", "Mid1", "Mid2", "Bottom"};
    for (int I = 0; I < 4; ++I)
    {
      json Entry = {{"layer", Names[I]}, {"copper", I == 0 || I == 3 ? 1.4 : 0.7}};
      if (I < 3)
      {
        const std::string Dielectric = "Dielectric" + std::to_string(I + 1);
        Entry["dielectric"] = Dielectric;
        const bool Known = std::any_of(Layers.begin(), Layers.end(),
                                       [&](const json& aLayer)
                                       { return aLayer.value("layer", "") == Dielectric; });
        if (!Known)
          Layers.push_back({{"layer", Dielectric},
                            {"name", I == 1 ? "Core" : "Prepreg"},
                            {"type", I == 1 ? "core" : "prepreg"},
                            {"height", Int(5, 30)},
                            {"constant", 4.2}});
      }
      Copper.push_back(Entry);
    }
    if (Stack.is_null())
      Stack = {{"id", "LS" + std::to_string(fSeed)}, {"style", "layerPairs"}};
    Stack["layers"] = Copper;
    Count("rigid-flex rigid stack made");
  }
  else
    Count("rigid-flex rigid stack of the board");
  int Dielectrics = 0;
  for (const auto& Layer : Layers)
    if (Layer.value("layer", "").starts_with("Dielectric"))
      ++Dielectrics;
  Stack["name"] = "Rigid";
  const std::string FlexCore = "Dielectric" + std::to_string(++Dielectrics);
  Layers.push_back({{"layer", FlexCore},
                    {"name", "Flex Core"},
                    {"type", "core"},
                    {"height", Mil(Int(200, 600) / 100.0)},
                    {"constant", 3.4}});
  const json Flex = {{"name", "Flex"},
                     {"id", "S2"},
                     {"flex", true},
                     {"layers",
                      {{{"layer", "Top"}, {"copper", 0.7}, {"dielectric", FlexCore}},
                       {{"layer", "Bottom"}, {"copper", 0.7}}}}};
  Stack["master"] = {
      {"id", "MS" + std::to_string(fSeed)},
      {"count", 2},
      {"style", "layerPairs"},
      {"substacks", {{{"name", "Rigid"}, {"id", "S1"}, {"layers", Stack["layers"]}}, Flex}}};
}

/// 2 to 4 regions, rigid and flex by turns, each drawn either way from any corner.
void TRigidFlexMaker::MakeRegions()
{
  double X0 = 1e9, X1 = -1e9, Y0 = 1e9, Y1 = -1e9;
  for (const auto& Segment : fBoard["outline"]["segments"])
  {
    X0 = std::min(X0, Segment["x"].get<double>()), X1 = std::max(X1, Segment["x"].get<double>());
    Y0 = std::min(Y0, Segment["y"].get<double>()), Y1 = std::max(Y1, Segment["y"].get<double>());
  }
  // Clear of a corner rounded or chamfered by up to cMaxCornerMil (an inset of more than half of
  // it on both sides), and of the bite of up to cEdgeMarginMil / 2 out of the bottom edge.
  const int Least = cMaxCornerMil / 2 + 10, Most = cEdgeMarginMil - 20;
  const double Left = X0 + Int(Least, Most), Right = X1 - Int(Least, Most);
  fStrips.Bottom = Y0 + Int(cEdgeMarginMil / 2 + 10, Most);
  fStrips.Top = Y1 - Int(Least, Most);
  const int Regions = Int(2, 4);
  const double Width = (Right - Left) / Regions, Play = Width / 4;
  const bool Slanted = Int(0, 1) == 1;
  for (int E = 0; E <= Regions; ++E)
  {
    if (E == 0 || E == Regions)
    {
      fStrips.AtBottom.push_back(E == 0 ? Left : Right);
      fStrips.AtTop.push_back(E == 0 ? Left : Right);
      continue;
    }
    const double At = Mil(Left + E * Width + Int(-100, 100) / 100.0 * Play);
    fStrips.AtBottom.push_back(At);
    fStrips.AtTop.push_back(Slanted ? Mil(Left + E * Width + Int(-100, 100) / 100.0 * Play) : At);
  }
  Count(Slanted ? "rigid-flex region edge slanted" : "rigid-flex region edge straight");
  const bool FlexFirst = Int(0, 1) == 1;
  int Rigids = 0, Flexes = 0;
  for (int S = 0; S < Regions; ++S)
  {
    const bool Flex = (S % 2 == 1) != FlexFirst;
    fFlex.push_back(Flex);
    std::vector<std::pair<double, double>> Corners = {{fStrips.AtBottom[S], fStrips.Bottom},
                                                      {fStrips.AtBottom[S + 1], fStrips.Bottom},
                                                      {fStrips.AtTop[S + 1], fStrips.Top},
                                                      {fStrips.AtTop[S], fStrips.Top}};
    const bool Clockwise = Int(0, 1) == 1;
    if (Clockwise)
      std::reverse(Corners.begin(), Corners.end());
    std::rotate(Corners.begin(), Corners.begin() + Int(0, 3), Corners.end());
    json Points = json::array();
    for (const auto& [X, Y] : Corners)
      Points.push_back({X, Y});
    fBoard["objects"].push_back(
        {{"kind", "region"},
         {"layer", "MultiLayer"},
         {"regionKind", "boardCutout"},
         {"name", Flex ? "Flex" + std::to_string(++Flexes) : "Rigid" + std::to_string(++Rigids)},
         {"layerStack", Flex ? "Flex" : "Rigid"},
         {"points", Points}});
    Count(std::string("rigid-flex region ") + (Flex ? "flex" : "rigid"));
    Count(std::string("rigid-flex region ") + (Clockwise ? "clockwise" : "anticlockwise"));
  }
  Count("rigid-flex board of " + std::to_string(Regions) + " regions");
}

/// Counts the components standing on a flex region, and the cut-outs and holes that cross a
/// region's edge.
void TRigidFlexMaker::CountCrossings()
{
  for (const auto& Object : fBoard["objects"])
  {
    const std::string Kind = Object.value("kind", "");
    if (Kind == "component")
    {
      const int Strip = fStrips.StripOf(Object["x"], Object["y"]);
      if (Strip >= 0 && fFlex[Strip])
        Count("rigid-flex component on a flex region");
    }
    else if (Kind == "region" && Object.value("regionKind", "") == "boardCutout" &&
             !Object.contains("layerStack"))
    {
      const auto& Points = Object["points"];
      for (const auto& P : Points)
        if (fStrips.StripOf(P[0], P[1]) != fStrips.StripOf(Points[0][0], Points[0][1]))
        {
          Count("rigid-flex cut-out across a region edge");
          break;
        }
    }
    else if (Kind == "pad" && Object.value("holeSize", 0.0) > 0)
    {
      const double X = Object["x"], Y = Object["y"], R = Object["holeSize"].get<double>() / 2;
      const int Strip = fStrips.StripOf(X, Y);
      if (fStrips.StripOf(X - R, Y) != Strip || fStrips.StripOf(X + R, Y) != Strip ||
          fStrips.StripOf(X, Y - R) != Strip || fStrips.StripOf(X, Y + R) != Strip)
        Count("rigid-flex hole across a region edge");
    }
  }
}

TAwkwardBoard TRigidFlexMaker::Make()
{
  fBoard = json::parse(fMade.Board);
  MakeMasterStack();
  MakeRegions();
  CountCrossings();
  Count("rigid-flex board");
  const TBoardFileRead Read = ReadBoardJson(fBoard.dump(), fMade.PcbName, nullptr);
  if (!Read.Board)
    throw std::logic_error("rigid-flex board " + std::to_string(fSeed) + ": " + Read.Error);
  fMade.Board = WriteBoardJson(*Read.Board);
  return fMade;
}

} // namespace

TAwkwardBoard GenerateRigidFlexBoard(uint32_t aSeed, int aSize)
{
  return TRigidFlexMaker(aSeed, aSize).Make();
}
