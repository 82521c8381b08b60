// Component heights read back from a built model through the host program: a part built to
// another figure than its component's height (a body of its own, no body at all, a part shared
// with a component of another height) is no change made in the model, so an unchanged model
// leaves every height as the PCB has it, no height included, and a new PCB from it holds the
// same heights; a part changed in the model gives its components its height.
#include "platform/win/Files.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ComponentCopies.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using nlohmann::json;

/// The rectangular example's product assembly, and the PCB a new PCB from it is written to.
const char* const cAssembly = "C:\\Designs\\Rectangular.sldasm";
const char* const cNewPcb = "c/Designs/Rectangular.PcbDoc";
/// The automatic part of the example's C1 footprint (RADIAL-5MM).
const char* const cRadialPart = "c/Designs/RectangularAutoParts/RADIAL-5MM.sldprt";

/// A component turned 135 degrees whose overlay holds one track along its own axis and which has no
/// pads: an outline of no area, from which its automatic part is made without a body.
const char* const cOpenOutline = R"({"kind": "component", "layer": "Top", "pattern": "FP2-SMD",
  "x": 3000, "y": 2300, "rotation": 135.0,
  "designator": {"layer": "TopOverlay", "text": "U1", "x": 2900, "y": 2450, "size": 40, "width": 6},
  "comment": {"layer": "TopOverlay", "text": "", "x": 0, "y": 0, "size": 60, "width": 10},
  "children": [
    {"kind": "track", "layer": "TopOverlay", "x1": 3007.07, "y1": 2165.65, "x2": 2865.65,
     "y2": 2307.07, "width": 5}]})";

/// How a fixture component is drawn beside its template's pads.
enum TDrawing
{
  dPads,
  dBody ///< with a 3D body 25 mil high of its own instead of an overlay outline
};

/// One component of a fixture board: a copy of one of the rectangular example's components (R1
/// 0805 on top, C1 RADIAL-5MM underneath) or of cOpenOutline ("OPEN"), renamed, moved along X,
/// with a height in mil (0: none).
struct TPart
{
  std::string Template, Des;
  double Dx = 0, Height = 0;
  TDrawing Drawing = dPads;
};

struct TBoardCase
{
  const char* Name;
  std::vector<TPart> Parts;
};

const TBoardCase cBoards[] = {
    {"a component without a height on a body of its own", {{"R1", "R1", 0, 0, dBody}}},
    {"an open outline: a part without a body", {{"OPEN", "U1", 0, 385}}},
    {"one footprint, heights 450, 250 and none",
     {{"C1", "C1", 0, 450}, {"C1", "C2", -1500, 250}, {"C1", "C3", -2500, 0}}},
    {"one footprint, the first without a height", {{"C1", "C1", 0, 0}, {"C1", "C2", -1500, 450}}},
};

class HeightsReadBackTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    CadEdits::WriteSettings(Folder + "/registry.json", {});
  }
  std::string Run(const std::string& aArguments)
  {
    return RunHostInFolder(Folder, "--auto", aArguments, ExitCode);
  }
  std::string RunOn(const std::string& aBoard, const std::string& aCommand)
  {
    return Run("--cad '" + std::string(cAssembly) + "' '" + aBoard + "' " + aCommand);
  }

  /// The rectangular example with its components replaced by aParts and without its pour (which
  /// the host pours anew on saving), written as the board file; the board's path.
  std::string FixtureBoard(const std::vector<TPart>& aParts)
  {
    std::vector<TComponentCopy> Copies;
    for (const auto& Part : aParts)
      Copies.push_back({Part.Template, Part.Des, Part.Dx});
    const auto Change = [&aParts](json& aComponent, size_t aIndex)
    {
      const TPart& Part = aParts[aIndex];
      aComponent.erase("height");
      if (Part.Height > 0)
        aComponent["height"] = Part.Height;
      if (Part.Drawing != dBody)
        return;
      // A body of its own takes the place of the template's overlay outline.
      const double X = aComponent["x"], Y = aComponent["y"];
      auto& Children = aComponent["children"];
      Children.erase(std::remove_if(Children.begin(), Children.end(),
                                    [](const json& aChild) { return aChild["kind"] != "pad"; }),
                     Children.end());
      Children.push_back(
          {{"kind", "body"},
           {"layer", aComponent["layer"]},
           {"overallHeight", 25},
           {"points", {{X - 40, Y - 70}, {X + 40, Y - 70}, {X + 40, Y + 70}, {X - 40, Y + 70}}}});
    };
    const auto Board = WithComponentCopies(json::parse(Read(Example("rectangular-board.json"))),
                                           Copies, Change, {{"OPEN", json::parse(cOpenOutline)}});
    return Write("rectangular-board.json", Board.dump(2));
  }
  /// Builds the board of aParts; its path, empty (a failure added) where the build fails. The
  /// build's output goes to aBuilt.
  std::string Build(const std::vector<TPart>& aParts, std::string& aBuilt)
  {
    DeleteTree(Folder + "/c");
    const std::string Board = FixtureBoard(aParts);
    aBuilt = Run("'" + Board + "' CreateSolidWorksAssembly");
    EXPECT_EQ(ExitCode, 0) << aBuilt;
    return ExitCode == 0 ? Board : std::string();
  }
  /// The board file as saved, without the cursor place the host adds.
  json Saved(const std::string& aBoard) const
  {
    auto Board = json::parse(Read(aBoard));
    Board.erase("cursor");
    return Board;
  }
  /// Designator, side and height (mil, 0: none) of every component of a board file, sorted.
  static std::vector<std::string> Heights(const json& aBoard)
  {
    std::vector<std::string> Rows;
    for (const auto& Object : aBoard["objects"])
      if (Object.value("kind", "") == "component")
      {
        const double Mil = std::round(Object.value("height", 0.0) * 100) / 100;
        Rows.push_back(Object["designator"]["text"].get<std::string>() + " " +
                       Object["layer"].get<std::string>() + " " + std::to_string(Mil));
      }
    std::sort(Rows.begin(), Rows.end());
    return Rows;
  }

  int ExitCode = -1;
};

TEST_F(HeightsReadBackTest, AnUnchangedModelKeepsEveryHeightAndANewPcbToo)
{
  for (const auto& Case : cBoards)
  {
    SCOPED_TRACE(Case.Name);
    std::string Built;
    const std::string Board = Build(Case.Parts, Built);
    if (Board.empty())
      continue;
    if (Case.Parts[0].Template == "OPEN")
      ASSERT_NE(Built.find("open contour"), std::string::npos) << "the part has a body\n" << Built;
    const auto Before = Files();
    const std::string Out = RunOn(Board, "UpdateHeightsFromSW");
    EXPECT_EQ(ExitCode, 0) << Out;
    // The board and every CAD document byte-equal, nothing saved, every height said unchanged.
    EXPECT_EQ(Files(), Before) << Out;
    EXPECT_EQ(Out.find("Heights updated"), std::string::npos) << Out;
    EXPECT_EQ(Out.find("saved"), std::string::npos) << Out;
    EXPECT_NE(Out.find("Heights : " + std::to_string(Case.Parts.size()) + " unchanged"),
              std::string::npos)
        << Out;

    // A new PCB from the unchanged model: each component with the height the board gave it.
    const std::string Made = Run("--cad '" + std::string(cAssembly) + "' NewPcbFromSolidWorks");
    ASSERT_EQ(ExitCode, 0) << Made;
    ASSERT_TRUE(FileExists(Folder + "/" + cNewPcb)) << Made;
    EXPECT_EQ(Heights(json::parse(Read(Folder + "/" + cNewPcb))), Heights(json::parse(Read(Board))))
        << Made;
  }
}

TEST_F(HeightsReadBackTest, APartChangedInTheModelGivesItsComponentsItsHeight)
{
  std::string Built;
  const std::string Board = Build(cBoards[2].Parts, Built);
  ASSERT_FALSE(Board.empty());
  const json Original = Saved(Board);
  // The shared part of C1, C2 and C3 made 300 mil high in the model.
  auto Part = CadEdits::ReadDocument(Folder + "/" + cRadialPart);
  int Extrusions = 0;
  for (auto& Feature : Part["features"])
    if (Feature.value("type", "") == "Extrusion")
    {
      Feature["solid"]["depth1"] = 300 * CadEdits::cMetresPerMil;
      ++Extrusions;
    }
  ASSERT_EQ(Extrusions, 1);
  CadEdits::WriteDocument(Folder + "/" + cRadialPart, Part);
  const auto Documents = Files("/c");

  const std::string Out = RunOn(Board, "UpdateHeightsFromSW");
  EXPECT_EQ(ExitCode, 0) << Out;
  EXPECT_NE(Out.find("Heights updated : 3"), std::string::npos) << Out;
  EXPECT_NE(Out.find("Heights : 0 unchanged"), std::string::npos) << Out;
  // Exactly the three heights change, within the host's unit; no CAD document is written.
  json Expected = Original;
  json Read = Saved(Board);
  for (auto* Board : {&Expected, &Read})
    for (auto& Object : (*Board)["objects"])
      if (Object.value("kind", "") == "component")
      {
        if (Board == &Read)
          EXPECT_NEAR(Object.value("height", 0.0), 300, 1e-3) << Object["designator"]["text"];
        Object.erase("height");
      }
  EXPECT_EQ(Read, Expected) << Out;
  EXPECT_EQ(Files("/c"), Documents) << Out;
}

} // namespace
