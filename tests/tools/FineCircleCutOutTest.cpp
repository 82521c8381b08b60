// A round cut-out stroked finely (a point every degree) is built as that circle, through the host
// program: the new PCB made from its model draws the same circle, run either way round. Arcs fitted
// to a few of its chords once took their direction from angles snapped to an axis and swept the
// long way round, so the model's cut and the new PCB's cut-out came out wider and off centre.
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace
{

using nlohmann::json;

/// The circle: its centre from the board's origin and its radius (mil).
constexpr double cCentreX = 2000, cCentreY = 1500, cRadius = 66.5;

class FineCircleCutOutTest : public TExampleCopiesTest
{
protected:
  std::string Run(const std::string& aArguments)
  {
    int ExitCode = -1;
    const std::string Out = RunCommandLine(
        "VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM + "' --auto --registry '" +
            Folder + "/registry.json' " + aArguments + " 2>&1 < /dev/null",
        ExitCode);
    EXPECT_EQ(ExitCode, 0) << Out;
    return Out;
  }
};

TEST_F(FineCircleCutOutTest, ANewPcbDrawsTheCircleTheBoardHad)
{
  for (const bool Clockwise : {false, true})
  {
    SCOPED_TRACE(Clockwise ? "clockwise" : "anticlockwise");
    DeleteTree(Folder + "/c");
    CadEdits::WriteSettings(Folder + "/registry.json", {{"DoCutOuts", 1}});
    json Board = json::parse(Read(Example("rectangular-board.json")));
    const double Ox = Board["origin"]["x"], Oy = Board["origin"]["y"];
    json Points = json::array();
    for (int Degree = 0; Degree < 360; ++Degree)
    {
      const double A = (Clockwise ? -Degree : Degree) * std::numbers::pi / 180;
      Points.push_back({std::round((Ox + cCentreX + cRadius * std::cos(A)) * 100) / 100,
                        std::round((Oy + cCentreY + cRadius * std::sin(A)) * 100) / 100});
    }
    for (auto& Object : Board["objects"])
      if (Object.value("regionKind", "") == "boardCutout")
        Object["points"] = Points;
    Run("'" + Write("board.json", Board.dump()) + "' CreateSolidWorksAssembly");
    const std::string Made = Run("--cad 'C:\\Designs\\Rectangular.sldasm' NewPcbFromSolidWorks");
    ASSERT_NE(Made.find("[board] saved C:\\Designs\\Rectangular.PcbDoc"), std::string::npos)
        << Made;

    const json NewPcb = json::parse(Read(Folder + "/c/Designs/Rectangular.PcbDoc"));
    const double Nx = NewPcb["origin"]["x"], Ny = NewPcb["origin"]["y"];
    int CutOuts = 0;
    for (const auto& Object : NewPcb["objects"])
    {
      if (Object.value("regionKind", "") != "boardCutout")
        continue;
      ++CutOuts;
      // Every point on the circle: the new PCB strokes the model's arcs in steps of at most 5
      // degrees, its chords within 0.07 mil of the circle and its points on it.
      double Farthest = 0;
      for (const auto& P : Object["points"])
        Farthest = std::max(Farthest, std::fabs(std::hypot(P[0].get<double>() - Nx - cCentreX,
                                                           P[1].get<double>() - Ny - cCentreY) -
                                                cRadius));
      EXPECT_LE(Farthest, 0.1) << Object.dump();
    }
    EXPECT_EQ(CutOuts, 1) << Made;
  }
}

} // namespace
