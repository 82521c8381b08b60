// The board part's material on every example board: the profile less the union of cut-outs and
// holes, clipped through the clipping adapter, against the same area worked out from the board
// file alone (outline less cut-outs less holes, via holes 1000 units wider).
#include "board3d/Pcb3dData.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace
{

constexpr double cPi = std::numbers::pi;

std::filesystem::path ExamplesFolder()
{
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/board3d/")) + "/examples";
}

// ---- the board file's side, from the file format alone

struct TCircle
{
  double x, y, r;
};

/// Areas and the circles that bound each hole, in host units.
struct TFileSide
{
  double OutlineArea = 0;
  double CutOutArea = 0;
  double HoleArea = 0;
  std::vector<std::vector<std::pair<double, double>>> OutlinePolygon; // one polygon
  std::vector<std::vector<std::pair<double, double>>> CutOuts;
  std::vector<TCircle> Holes;
  std::string Skip; // why the board cannot be compared, when it cannot
};

double SignedArea(const std::vector<std::pair<double, double>>& aPoints)
{
  double twice = 0;
  for (size_t i = 0; i < aPoints.size(); ++i)
  {
    const auto& [x1, y1] = aPoints[i];
    const auto& [x2, y2] = aPoints[(i + 1) % aPoints.size()];
    twice += x1 * y2 - x2 * y1;
  }
  return twice / 2;
}

bool Inside(const std::vector<std::pair<double, double>>& aPolygon, double x, double y)
{
  bool in = false;
  for (size_t i = 0, j = aPolygon.size() - 1; i < aPolygon.size(); j = i++)
  {
    const auto& [xi, yi] = aPolygon[i];
    const auto& [xj, yj] = aPolygon[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
      in = !in;
  }
  return in;
}

double DistanceToEdges(const std::vector<std::pair<double, double>>& aPolygon, double x, double y)
{
  double best = 1e300;
  for (size_t i = 0; i < aPolygon.size(); ++i)
  {
    const auto& [x1, y1] = aPolygon[i];
    const auto& [x2, y2] = aPolygon[(i + 1) % aPolygon.size()];
    const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
    const double t = len2 == 0 ? 0 : std::clamp(((x - x1) * dx + (y - y1) * dy) / len2, 0.0, 1.0);
    best = std::min(best, std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)));
  }
  return best;
}

TFileSide ReadFileSide(const std::filesystem::path& aPath)
{
  TFileSide side;
  const auto json = nlohmann::json::parse(std::ifstream(aPath));
  const double unit = json.at("units") == "mm" ? 10000 / 0.0254 : 10000;
  auto len = [&](const nlohmann::json& aValue)
  { return std::nearbyint(aValue.get<double>() * unit); };
  auto lenOr = [&](const nlohmann::json& aObject, const char* aKey, double aDefaultMil)
  { return aObject.contains(aKey) ? len(aObject[aKey]) : aDefaultMil * 10000; };

  // Outline: lines from vertex to vertex, arcs counter-clockwise from angle1 to angle2.
  const auto& segments = json.at("outline").at("segments");
  const size_t n = segments.size();
  double twice = 0;
  std::vector<std::pair<double, double>> polygon;
  for (size_t i = 0; i < n; ++i)
  {
    const auto& s = segments[i];
    if (s.at("kind") == "line")
    {
      const auto& t = segments[(i + 1) % n];
      const double x1 = len(s["x"]), y1 = len(s["y"]), x2 = len(t["x"]), y2 = len(t["y"]);
      twice += x1 * y2 - x2 * y1;
      polygon.push_back({x1, y1});
      continue;
    }
    const double cx = len(s["cx"]), cy = len(s["cy"]), r = len(s["radius"]);
    const double a1 = s["angle1"].get<double>() * cPi / 180;
    double sweep = std::fmod(s["angle2"].get<double>() - s["angle1"].get<double>() + 720, 360);
    sweep = (sweep == 0 ? 360 : sweep) * cPi / 180;
    twice += r * r * sweep + cx * r * (std::sin(a1 + sweep) - std::sin(a1)) -
             cy * r * (std::cos(a1 + sweep) - std::cos(a1));
    for (int k = 0; k < 90; ++k)
      polygon.push_back(
          {cx + r * std::cos(a1 + sweep * k / 90), cy + r * std::sin(a1 + sweep * k / 90)});
  }
  side.OutlineArea = std::abs(twice / 2);
  // For the containment test only: the outline's points in turn about their mean (the example
  // outlines are convex; their arcs need not be listed in the order they run).
  double mx = 0, my = 0;
  for (const auto& [x, y] : polygon)
    mx += x / polygon.size(), my += y / polygon.size();
  std::sort(polygon.begin(), polygon.end(),
            [&](const auto& a, const auto& b) {
              return std::atan2(a.second - my, a.first - mx) <
                     std::atan2(b.second - my, b.first - mx);
            });
  side.OutlinePolygon.push_back(polygon);

  // Pads and vias with their selection (a component's selection counts for its pads).
  struct TDrilled
  {
    nlohmann::json Object;
    bool Selected;
  };
  std::vector<TDrilled> pads, vias;
  auto walk = [&](auto&& aSelf, const nlohmann::json& aObjects, bool aInSelected) -> void
  {
    for (const auto& o : aObjects)
    {
      const std::string kind = o.at("kind");
      const bool selected =
          aInSelected || (o.value("selected", false) && !o.value("keepout", false));
      if (kind == "region" && o.value("regionKind", "copper") == "boardCutout")
      {
        if (o.contains("holes") || o.value("name", "").find("STACK") != std::string::npos ||
            o.value("name", "").find("DEFAULT") != std::string::npos)
          side.Skip = "a cut-out that is not cut whole";
        std::vector<std::pair<double, double>> points;
        for (const auto& p : o.at("points"))
          points.push_back({len(p[0]), len(p[1])});
        side.CutOutArea += std::abs(SignedArea(points));
        side.CutOuts.push_back(points);
      }
      if (kind == "pad")
        pads.push_back({o, selected});
      if (kind == "via")
        vias.push_back({o, selected});
      if (o.contains("children"))
        aSelf(aSelf, o["children"], selected);
    }
  };
  if (json.contains("objects"))
    walk(walk, json["objects"], false);

  // Which holes the board part gets: a selected multi-layer pin (or mounting-hole) pad limits the
  // pin (or mounting) holes to the selected ones; a selected via limits the vias to the selected
  // ones, and failing that any selected pad leaves the vias out.
  auto isMounting = [](const nlohmann::json& aPad)
  { return aPad.value("name", "").rfind("MH", 0) == 0; };
  auto multiLayer = [](const nlohmann::json& aPad)
  { return aPad.value("layer", "MultiLayer") == "MultiLayer"; };
  bool pinSelection = false, mountingSelection = false, anyPadSelected = false,
       viaSelection = false;
  for (const auto& p : pads)
  {
    anyPadSelected |= p.Selected;
    if (p.Selected && multiLayer(p.Object))
      (isMounting(p.Object) ? mountingSelection : pinSelection) = true;
  }
  for (const auto& v : vias)
    viaSelection |= v.Selected;
  for (const auto& p : pads)
  {
    const auto& o = p.Object;
    const double size = lenOr(o, "holeSize", 30);
    const bool limited = isMounting(o) ? mountingSelection : pinSelection;
    if (size <= 0 || (limited && !p.Selected))
      continue;
    const std::string type = o.value("holeType", "round");
    const double x = len(o.at("x")), y = len(o.at("y"));
    if (type == "round")
    {
      side.HoleArea += cPi * size * size / 4;
      side.Holes.push_back({x, y, size / 2});
    }
    else if (type == "square")
    {
      side.HoleArea += size * size;
      side.Holes.push_back({x, y, size / std::sqrt(2.0)});
    }
    else
    {
      const double width = lenOr(o, "holeWidth", 0);
      side.HoleArea += (width - size) * size + cPi * size * size / 4;
      side.Holes.push_back({x, y, width / 2});
    }
  }
  for (const auto& v : vias)
  {
    const auto& o = v.Object;
    if ((viaSelection && !v.Selected) || (!viaSelection && anyPadSelected))
      continue;
    if (o.value("startLayer", "Top") != "Top" || o.value("stopLayer", "Bottom") != "Bottom")
      continue;
    const double size = lenOr(o, "holeSize", 28);
    if (size > 0)
    {
      const double r = (size + 1000) / 2;
      side.HoleArea += cPi * r * r;
      side.Holes.push_back({len(o.at("x")), len(o.at("y")), r});
    }
  }

  // Every hole lies inside the outline, clear of the cut-outs and of every other hole.
  constexpr double cMargin = 10000;
  std::sort(side.Holes.begin(), side.Holes.end(),
            [](const TCircle& a, const TCircle& b) { return a.x < b.x; });
  double widest = 0;
  for (const auto& h : side.Holes)
    widest = std::max(widest, h.r);
  for (size_t i = 0; i < side.Holes.size() && side.Skip.empty(); ++i)
  {
    const auto& h = side.Holes[i];
    if (!Inside(polygon, h.x, h.y) || DistanceToEdges(polygon, h.x, h.y) < h.r + cMargin)
      side.Skip = "a hole on the outline";
    for (const auto& c : side.CutOuts)
      if (Inside(c, h.x, h.y) || DistanceToEdges(c, h.x, h.y) < h.r + cMargin)
        side.Skip = "a hole on a cut-out";
    for (size_t j = i + 1; j < side.Holes.size() && side.Holes[j].x - h.x < h.r + widest + cMargin;
         ++j)
      if (std::hypot(side.Holes[j].x - h.x, side.Holes[j].y - h.y) <
          h.r + side.Holes[j].r + cMargin)
        side.Skip = "overlapping holes";
  }
  if (side.Skip.empty() && side.Holes.empty() && side.CutOuts.empty())
    side.Skip = "no holes or cut-outs";
  return side;
}

// ---- the clipping side, from what the readers give

/// Sweep of the strokes of a curve of radius aRadius: fine on large curves, coarser on holes.
double SweepFor(double aRadius)
{
  return aRadius > 1e6 ? 0.1 : 1.0;
}

/// How much area stroking a whole circle of radius aRadius at aSweep degrees loses at most.
double StrokeLoss(double aRadius, double aSweep)
{
  const double n = std::ceil(360 / aSweep);
  return cPi * aRadius * aRadius - n / 2 * aRadius * aRadius * std::sin(2 * cPi / n);
}

/// The list split into its closed shapes (a hole or circle alone, else a chain back to its start),
/// each stroked into lines; the largest possible stroking loss is added to aLoss.
void StrokedShapes(const TBoardOutlineObjectList& aList, TOutlineLists& aShapes, double& aLoss)
{
  auto shape = std::make_shared<TBoardOutlineObjectList>();
  auto finish = [&]
  {
    double radius = 0;
    for (const auto& e : *shape)
      if (e->Element != etLine)
        radius = std::max(radius, e->Rad);
    const double sweep = SweepFor(radius);
    // Stroking loses area on a curve; clipping rounds every vertex by up to half a unit.
    double perimeter = 0;
    for (const auto& e : *shape)
      perimeter += e->Element == etLine ? e->CalcLineLength() : 2 * cPi * e->Rad;
    aLoss += (radius > 0 ? StrokeLoss(radius, sweep) : 0) + perimeter;
    EXPECT_TRUE(shape->StrokeArcsWithSweepAngle(1, sweep));
    aShapes.Add(shape);
    shape = std::make_shared<TBoardOutlineObjectList>();
  };
  for (const auto& e : aList)
  {
    shape->AddFromRecord(*e);
    if (e->Element == etHole || e->Element == etCircle)
    {
      finish();
      continue;
    }
    const auto& first = *shape->GetRecord(0);
    if (shape->Count() > 1 && std::hypot(e->X2 - first.X1, e->Y2 - first.Y1) < 1)
      finish();
  }
  EXPECT_TRUE(shape->IsEmpty());
}

double NetArea(const TOutlineLists& aLists)
{
  double total = 0;
  for (const auto& list : aLists)
  {
    std::vector<std::pair<double, double>> points;
    for (const auto& e : *list)
      points.push_back({e->X1, e->Y1});
    total += SignedArea(points);
  }
  return std::abs(total);
}

class ExampleBoardAreaTest : public TGlobalStateTest
{
};

TEST_F(ExampleBoardAreaTest, ProfileLessCutOutsAndHolesMatchesTheBoardFile)
{
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ExamplesFolder()))
  {
    if (entry.path().extension() != ".json")
      continue;
    {
      std::ifstream in(entry.path());
      if (nlohmann::json::parse(in).value("format", "") != "vedidi-board")
        continue;
    }
    SCOPED_TRACE(entry.path().filename().string());
    const TFileSide file = ReadFileSide(entry.path());
    if (!file.Skip.empty())
    {
      std::cout << entry.path().filename() << " left out: " << file.Skip << "\n";
      continue;
    }
    ASSERT_EQ(Sim.OpenBoardFile(entry.path().string()), "");
    TCommonPcb3DFormAdV8 data;
    data.FReg = GlobalReg;
    ASSERT_TRUE(data.GetBoardOutlineOnlyAndScale(1));
    ASSERT_TRUE(data.GetCutOutsAndScale(1));
    ASSERT_TRUE(data.GetPadAndViaThroughHolesAndScale(1));
    const auto& stack = *data.fMultiLayerObjectList;

    double loss = 0;
    TOutlineLists profile;
    StrokedShapes(*stack.fPcbProfile, profile, loss);
    ASSERT_EQ(profile.Count(), 1);
    const double profileArea = NetArea(profile);
    TOutlineLists cuts;
    for (const auto& list : stack.fPcbCutOuts)
      StrokedShapes(*list, cuts, loss);
    for (const auto& list : stack.fThroughHoles)
      StrokedShapes(*list, cuts, loss);
    ASSERT_TRUE(UnionOutlineLists(cuts));
    // What of the union lies on the board: the profile clips it.
    cuts.Insert(0, profile[0]);
    ASSERT_TRUE(IntersectOutlineLists(cuts));
    const double material = profileArea - NetArea(cuts);

    const double expected = file.OutlineArea - file.CutOutArea - file.HoleArea;
    EXPECT_NEAR(material, expected, loss);
    ++compared;
  }
  EXPECT_GE(compared, 4);
}

} // namespace
