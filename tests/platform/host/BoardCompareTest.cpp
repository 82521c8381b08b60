// Cut-outs compared as shapes by the round-trip checks: the same shape stroked in other steps,
// from another vertex or the other way round is equal; a shape moved, bulged the other way, a
// corner short or a hair wider is not.
#include "platform/host/sim/SimBoardChanges.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{

using nlohmann::json;

struct TShape
{
  double CentreX = 0, CentreY = 0;
  std::vector<std::pair<double, double>> Points;
};

/// Points along a circle's arc from aFrom degrees through aSweep (negative: clockwise), in
/// aSteps equal steps, both ends included.
void AddArc(TShape& aShape, double aX, double aY, double aR, double aFrom, double aSweep,
            int aSteps)
{
  for (int K = 0; K <= aSteps; ++K)
  {
    const double A = (aFrom + aSweep * K / aSteps) * std::numbers::pi / 180;
    aShape.Points.emplace_back(aX + aR * std::cos(A), aY + aR * std::sin(A));
  }
}

/// A circle of radius aR at (aX, aY) stroked every aStep degrees from aFrom, anticlockwise or not.
TShape Circle(double aX, double aY, double aR, double aStep, double aFrom, bool aClockwise)
{
  TShape Shape;
  const int Steps = static_cast<int>(std::lround(360 / aStep));
  AddArc(Shape, aX, aY, aR, aFrom, aClockwise ? -360 : 360, Steps);
  Shape.Points.pop_back();
  return Shape;
}

/// A 200 x 120 rectangle at the origin with corners of radius 30, each corner's arc in aSteps
/// steps, starting at corner aFirst (0 top right, anticlockwise); aInward bulges the first
/// corner's arc into the shape.
TShape RoundedRectangle(int aSteps, int aFirst, bool aInward = false)
{
  const double Cx[4] = {70, -70, -70, 70}, Cy[4] = {30, 30, -30, -30};
  TShape Shape;
  for (int I = 0; I < 4; ++I)
  {
    const int C = (aFirst + I) % 4;
    if (aInward && I == 0)
    {
      // The same ends, the centre mirrored across their chord.
      const double Mx = Cx[C] + 30 * (std::cos(C * 90 * std::numbers::pi / 180) +
                                      std::cos((C + 1) * 90 * std::numbers::pi / 180)),
                   My = Cy[C] + 30 * (std::sin(C * 90 * std::numbers::pi / 180) +
                                      std::sin((C + 1) * 90 * std::numbers::pi / 180));
      AddArc(Shape, Mx, My, 30, (C + 1) * 90 + 180, -90, aSteps);
    }
    else
      AddArc(Shape, Cx[C], Cy[C], 30, C * 90, 90, aSteps);
  }
  return Shape;
}

/// A ring sector, as the generator's "stroked arcs": outer radius 150 one way, inner 30 back.
TShape RingSector(int aSteps, bool aReversed)
{
  TShape Shape;
  AddArc(Shape, 0, 0, 150, 20, 270, aSteps);
  AddArc(Shape, 0, 0, 30, 290, -270, aSteps);
  if (aReversed)
    std::reverse(Shape.Points.begin(), Shape.Points.end());
  return Shape;
}

TShape Polygon(std::vector<std::pair<double, double>> aPoints)
{
  return TShape{0, 0, std::move(aPoints)};
}

/// A board file holding one cut-out at aShape's points, numbers to 0.01 as the host saves them.
std::string BoardWith(const TShape& aShape)
{
  json Points = json::array();
  for (const auto& [X, Y] : aShape.Points)
    Points.push_back({std::round(X * 100) / 100, std::round(Y * 100) / 100});
  return json{{"format", "vedidi-board"},
              {"origin", {{"x", 1000}, {"y", 1000}}},
              {"objects",
               {{{"kind", "region"},
                 {"layer", "MultiLayer"},
                 {"regionKind", "boardCutout"},
                 {"name", "CutOut_1"},
                 {"points", Points}}}}}
      .dump();
}

struct TCase
{
  const char* What;
  TShape Expected, Actual;
  bool Same;
};

std::vector<TCase> Cases()
{
  const TShape Square = Polygon({{0, 0}, {200, 0}, {200, 200}, {0, 200}});
  return {
      {"a circle stroked at 7.5 degrees, then at 5 from another point",
       Circle(1925, 3407.5, 121.5, 7.5, 0, false), Circle(1925, 3407.5, 121.5, 5, 2.5, false),
       true},
      {"a circle at 1 degree against 10 degrees run clockwise",
       Circle(2100, 1300, 66.5, 1, 0, false), Circle(2100, 1300, 66.5, 10, 37, true), true},
      {"a circle of radius 150 at 10 degrees against 1", Circle(0, 0, 150, 10, 0, false),
       Circle(0, 0, 150, 1, 0, true), true},
      {"rounded corners in 9 steps against 18 from another corner", RoundedRectangle(9, 0),
       RoundedRectangle(18, 2), true},
      {"a ring sector at 10 degrees against 5 the other way", RingSector(27, false),
       RingSector(54, true), true},
      {"a square from another corner the other way", Square,
       Polygon({{200, 200}, {200, 0}, {0, 0}, {0, 200}}), true},
      {"a circle moved 5 mil", Circle(0, 0, 121.5, 5, 0, false), Circle(5, 0, 121.5, 5, 0, false),
       false},
      {"a circle 1 mil wider", Circle(0, 0, 121.5, 5, 0, false), Circle(0, 0, 122.5, 1, 0, false),
       false},
      {"a square moved 5 mil along an edge", Square,
       Polygon({{5, 0}, {205, 0}, {205, 200}, {5, 200}}), false},
      {"a corner's arc bulging the wrong way", RoundedRectangle(9, 0), RoundedRectangle(9, 0, true),
       false},
      {"a square's corner missing", Square, Polygon({{0, 0}, {200, 0}, {0, 200}}), false},
      {"the same corners joined in another order", Square,
       Polygon({{0, 0}, {200, 200}, {200, 0}, {0, 200}}), false},
  };
}

TEST(BoardCompareTest, TheReadBackComparesCutOutsAsShapes)
{
  for (const TCase& Case : Cases())
    for (const bool Swapped : {false, true})
    {
      const std::string Expected = BoardWith(Swapped ? Case.Actual : Case.Expected),
                        Actual = BoardWith(Swapped ? Case.Expected : Case.Actual);
      const std::string Difference = FirstReadBackDifference(Expected, Actual);
      if (Case.Same)
        EXPECT_EQ(Difference, "") << Case.What;
      else
        EXPECT_EQ(Difference.rfind("object expected, not in the board: {\"kind\":\"region\"", 0),
                  0u)
            << Case.What << "\n"
            << Difference;
    }
}

TEST(BoardCompareTest, TheReadBackTellsCutOutsApartByName)
{
  json Renamed = json::parse(BoardWith(RoundedRectangle(9, 0)));
  Renamed["objects"][0]["name"] = "CutOut_2";
  const std::string Difference =
      FirstReadBackDifference(BoardWith(RoundedRectangle(18, 1)), Renamed.dump());
  EXPECT_NE(Difference.find("\"name\":\"CutOut_1\""), std::string::npos) << Difference;
  EXPECT_NE(Difference.find("in the board instead: "), std::string::npos) << Difference;
}

TEST(BoardCompareTest, TheNewPcbComparesCutOutsAsShapesFromTheOrigin)
{
  for (const TCase& Case : Cases())
  {
    // The new PCB's origin elsewhere on the sheet: places count from each board's origin.
    json NewPcb = json::parse(BoardWith(Case.Actual));
    NewPcb["origin"] = {{"x", 0}, {"y", 0}};
    for (auto& P : NewPcb["objects"][0]["points"])
      P = {P[0].get<double>() - 1000, P[1].get<double>() - 1000};
    const std::string Difference =
        FirstNewPcbDifference(BoardWith(Case.Expected), NewPcb.dump(), true);
    if (Case.Same)
      EXPECT_EQ(Difference, "") << Case.What;
    else
      EXPECT_EQ(Difference.rfind("cut-out of the board not in the new PCB: ", 0), 0u)
          << Case.What << "\n"
          << Difference;
  }
}

} // namespace
