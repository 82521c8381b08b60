// Placement and heights read back through the host program on boards that repeat designators and
// on a product assembly whose board was moved: each component meets the part the build made for
// it, an unchanged model changes nothing, a part moved in the model moves its own component only,
// and places are read against the board.
#include "platform/win/Files.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ComponentCopies.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

using nlohmann::json;

/// The rectangular example's product assembly.
const char* const cAssembly = "C:\\Designs\\Rectangular.sldasm";
/// The rectangular example's board origin, mil.
constexpr double cOriginX = 1000;

/// Whether two documents hold the same values, numbers within aTolerance.
bool NearlyEqual(const json& aA, const json& aB, double aTolerance)
{
  if (aA.is_number() && aB.is_number())
    return std::fabs(aA.get<double>() - aB.get<double>()) <= aTolerance;
  if (aA.type() != aB.type() || aA.size() != aB.size())
    return false;
  if (aA.is_object())
  {
    for (auto It = aA.begin(); It != aA.end(); ++It)
      if (!aB.contains(It.key()) || !NearlyEqual(It.value(), aB[It.key()], aTolerance))
        return false;
    return true;
  }
  if (aA.is_array())
  {
    for (size_t i = 0; i < aA.size(); ++i)
      if (!NearlyEqual(aA[i], aB[i], aTolerance))
        return false;
    return true;
  }
  return aA == aB;
}

/// How often aPart occurs in aText.
size_t Count(const std::string& aText, const std::string& aPart)
{
  size_t N = 0;
  for (size_t At = aText.find(aPart); At != std::string::npos; At = aText.find(aPart, At + 1))
    ++N;
  return N;
}

/// One component of a fixture board: a copy of one of the rectangular example's components
/// (U1 SOIC8 on top, R1 0805 on top, C1 RADIAL-5MM underneath), renamed, moved along X and given
/// a height (0: the example's).
struct TPart
{
  std::string Template;
  std::string Des;
  double Dx = 0;
  double Height = 0;
};

struct TBoardCase
{
  const char* Name;
  std::vector<TPart> Parts;
};

const TBoardCase cBoards[] = {
    {"four of one designator",
     {{"R1", "R1", -1000}, {"R1", "R1", -500}, {"R1", "R1", 0}, {"R1", "R1", 500}}},
    {"two of one designator on opposite sides", {{"R1", "R1", 0}, {"C1", "R1", -1500}}},
    {"two R1 of different footprints", {{"R1", "R1", 0}, {"U1", "R1", 0}}},
    {"three U1 of different heights",
     {{"U1", "U1", 0, 69}, {"U1", "U1", -1000, 20}, {"U1", "U1", 1000, 450}}},
    {"two of one footprint and different heights",
     {{"C1", "C1", 0, 450}, {"C1", "C2", -1500, 250}}},
};

class RepeatedDesignatorsTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    CadEdits::WriteSettings(Folder + "/registry.json", {});
  }
  /// The host program with aArguments, boxes taking their defaults.
  std::string Run(const std::string& aArguments)
  {
    return RunHostInFolder(Folder, "--auto", aArguments, ExitCode);
  }
  /// The docked panel beside aBoard, worked from the script file aScript.
  std::string RunPanel(const std::string& aBoard, const std::string& aScript)
  {
    return RunHostInFolder(Folder, "--script '" + aScript + "'",
                           "'" + aBoard + "' --panel DoRovezavNew2014", ExitCode);
  }
  std::string RunOn(const std::string& aBoard, const std::string& aCommand)
  {
    return Run("--cad '" + std::string(cAssembly) + "' '" + aBoard + "' " + aCommand);
  }
  std::string AssemblyFile() const { return Folder + "/c/Designs/Rectangular.sldasm"; }

  /// The rectangular example with its components replaced by aParts and without its pour (which
  /// the host pours anew on saving), written as the board file; the board's path.
  std::string FixtureBoard(const std::vector<TPart>& aParts)
  {
    std::vector<TComponentCopy> Copies;
    for (const auto& Part : aParts)
      Copies.push_back({Part.Template, Part.Des, Part.Dx});
    const auto Board =
        WithComponentCopies(json::parse(Read(Example("rectangular-board.json"))), Copies,
                            [&aParts](json& aComponent, size_t aIndex)
                            {
                              if (aParts[aIndex].Height > 0)
                                aComponent["height"] = aParts[aIndex].Height;
                            });
    return Write("rectangular-board.json", Board.dump(2));
  }
  /// The board file as saved, without the cursor place the host adds.
  json Saved(const std::string& aBoard) const
  {
    auto Board = json::parse(Read(aBoard));
    Board.erase("cursor");
    return Board;
  }
  /// The indices in the board's objects of its components, in order.
  static std::vector<size_t> Components(const json& aBoard)
  {
    std::vector<size_t> Indices;
    for (size_t i = 0; i < aBoard["objects"].size(); ++i)
      if (aBoard["objects"][i].value("kind", "") == "component")
        Indices.push_back(i);
    return Indices;
  }
  /// The name of the model's component that stands where the board's component aComponent
  /// stands (its translation in metres, from the board origin), found through the tag the build
  /// gave it; empty when not exactly one does.
  std::string ModelComponentAt(const json& aComponent) const
  {
    const auto Assembly = json::parse(Read(AssemblyFile()));
    const double X = (aComponent["x"].get<double>() - cOriginX) * CadEdits::cMetresPerMil;
    const bool Top = aComponent["layer"] == "Top";
    std::map<std::string, json> Placed;
    for (const auto& Feature : Assembly["features"])
      if (Feature.value("type", "") == "Reference")
        Placed[Feature["name"]] = Feature["component"]["transform"];
    std::vector<std::string> Found;
    for (const auto& Feature : Assembly["features"])
      if (Feature.value("type", "") == "Attribute" &&
          Feature["attribute"]["values"].value("SwElementName", "") == "PcbPart")
      {
        const std::string Name = Feature["attribute"]["component"];
        const auto& T = Placed.at(Name);
        // Z of the part's own Z axis tells its side (the front orientation).
        if (std::fabs(T[9].get<double>() - X) < 1e-9 && (T[8].get<double>() > 0) == Top)
          Found.push_back(Name);
      }
    return Found.size() == 1 ? Found[0] : "";
  }

  int ExitCode = -1;
};

const char* const cReadCommands[] = {"ShowPlacementDifferences", "UpdateComponentLocationsFromSW",
                                     "ImportFromSolidWorks", "SynchSwComponentLocations",
                                     "UpdateHeightsFromSW"};

TEST_F(RepeatedDesignatorsTest, AnUnchangedModelChangesNothing)
{
  for (const auto& Case : cBoards)
  {
    SCOPED_TRACE(Case.Name);
    const std::string Board = FixtureBoard(Case.Parts);
    const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Built;
    const auto Before = Files();
    for (const char* Command : cReadCommands)
    {
      const std::string Out = RunOn(Board, Command);
      EXPECT_EQ(ExitCode, 0) << Command << "\n" << Out;
      // The board and every CAD document byte-equal: nothing stacked, re-footprinted or
      // re-heighted, nothing saved.
      EXPECT_EQ(Files(), Before) << Command << "\n" << Out;
      for (const char* Wrong :
           {" Moved ", "Footprint Changed", "Heights updated", "not in PCB", "added to Assembly",
            "missing from", "deleted from PCB", "tell apart", "[board] saved", "[cad] saved"})
        EXPECT_EQ(Out.find(Wrong), std::string::npos) << Command << ": " << Wrong << "\n" << Out;
    }
    const std::string Heights = RunOn(Board, "UpdateHeightsFromSW");
    EXPECT_NE(Heights.find("Heights : " + std::to_string(Case.Parts.size()) + " unchanged"),
              std::string::npos)
        << Heights;
    DeleteTree(Folder + "/c");
  }
}

TEST_F(RepeatedDesignatorsTest, APartMovedInTheModelMovesItsOwnComponentOnly)
{
  constexpr double cDx = 300; // mil
  for (const auto& Case : cBoards)
  {
    SCOPED_TRACE(Case.Name);
    const std::string Board = FixtureBoard(Case.Parts);
    const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Built;
    const std::string Bytes = Read(Board);
    const auto Original = json::parse(Bytes);
    const auto Indices = Components(Original);
    const auto Built0 = Files("/c");
    // Every component of the board in turn is the one moved in the model.
    for (size_t k = 0; k < Indices.size(); ++k)
    {
      SCOPED_TRACE(k);
      for (const auto& [Path, Text] : Built0)
        Write(Path.substr(Folder.size() + 1), Text);
      Write("rectangular-board.json", Bytes);
      const std::string Name = ModelComponentAt(Original["objects"][Indices[k]]);
      ASSERT_FALSE(Name.empty());
      ASSERT_EQ(CadEdits::MoveComponent(AssemblyFile(), Name, cDx), 1);
      const auto Documents = Files("/c");
      for (const char* Command : {"UpdateComponentLocationsFromSW", "ImportFromSolidWorks"})
      {
        Write("rectangular-board.json", Bytes);
        const std::string Out = RunOn(Board, Command);
        EXPECT_EQ(ExitCode, 0) << Command << "\n" << Out;
        EXPECT_EQ(Count(Out, " Moved "), 1u) << Command << "\n" << Out;
        json Expected = Original;
        CadEdits::ShiftBoardObjectX(Expected["objects"][Indices[k]], cDx);
        // Within the host's unit (1e-7 inch) the saved board rounds to.
        EXPECT_TRUE(NearlyEqual(Saved(Board), Expected, 1e-3)) << Command << "\n"
                                                               << Read(Board) << "\n"
                                                               << Out;
        EXPECT_EQ(Files("/c"), Documents) << Command << "\n" << Out;
      }
      // The same component moved in the PCB instead: the sync moves its part alone.
      for (const auto& [Path, Text] : Built0)
        Write(Path.substr(Folder.size() + 1), Text);
      json Moved = Original;
      CadEdits::ShiftBoardObjectX(Moved["objects"][Indices[k]], cDx);
      Write("rectangular-board.json", Moved.dump(2));
      const std::string Board1 = Read(Board);
      const std::string Out = RunOn(Board, "SynchSwComponentLocations");
      EXPECT_EQ(ExitCode, 0) << Out;
      EXPECT_EQ(Count(Out, " Moved "), 1u) << Out;
      EXPECT_NE(Out.find("Placement check passed"), std::string::npos) << Out;
      EXPECT_EQ(Read(Board), Board1) << "the PCB is not changed";
      const std::string Expected = Write("expected.sldasm", Built0.at(AssemblyFile()));
      ASSERT_EQ(CadEdits::MoveComponent(Expected, Name, cDx), 1);
      EXPECT_TRUE(
          NearlyEqual(json::parse(Read(AssemblyFile())), json::parse(Read(Expected)), 1e-12))
          << Out;
      for (const auto& [Path, Text] : Files("/c"))
        if (Path != AssemblyFile())
          EXPECT_EQ(Text, Built0.at(Path)) << Path;
    }
    DeleteTree(Folder + "/c");
  }
}

TEST_F(RepeatedDesignatorsTest, ComponentsTheModelDoesNotTellApartAreLeftAndNamed)
{
  // The four R1 re-tagged by hand in the model under names of their own: neither the tags nor
  // the designator tell which is which.
  const std::string Board = FixtureBoard(cBoards[0].Parts);
  const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  auto Assembly = json::parse(Read(AssemblyFile()));
  int Renamed = 0;
  for (auto& Feature : Assembly["features"])
    if (Feature.value("type", "") == "Attribute" &&
        Feature["attribute"]["values"].value("SwDesignator", "") == "R1")
      Feature["name"] = "HandTag" + std::to_string(++Renamed);
  ASSERT_EQ(Renamed, 4);
  Write("c/Designs/Rectangular.sldasm", Assembly.dump(2));
  const auto Original = json::parse(Read(Board));
  ASSERT_EQ(
      CadEdits::MoveComponent(AssemblyFile(), ModelComponentAt(Original["objects"].back()), 300),
      1);
  const auto Before = Files();
  const std::string Row = "R1 : 4 components of this designator that the model does not tell "
                          "apart; left as they are";
  for (const char* Command : cReadCommands)
  {
    const std::string Out = RunOn(Board, Command);
    EXPECT_EQ(ExitCode, 0) << Command << "\n" << Out;
    EXPECT_EQ(Count(Out, Row), 1u) << Command << "\n" << Out;
    EXPECT_EQ(Files(), Before) << Command << "\n" << Out;
    EXPECT_EQ(Out.find(" Moved "), std::string::npos) << Command << "\n" << Out;
  }
}

// ---- panel ticks per component

/// A board of two components that their designators do not tell apart, and the script path of the
/// second one's node in the panel's tree (footprint and designator by position).
struct TTickCase
{
  const char* Name;
  std::vector<TPart> Parts;
  const char* SecondNode;
  /// How the rows name the second component: designator, footprint and place from the board
  /// origin (1000, 1000) in mil.
  const char* SecondNamed;
};

const TTickCase cTickCases[] = {
    {"two R1 on one side",
     {{"R1", "R1", 0}, {"R1", "R1", -500}},
     "#0 > #1",
     "R1 (0805 at 1700, 1500 mil)"},
    {"two R1 on both sides",
     {{"R1", "R1", 0}, {"C1", "R1", -1500}},
     "#1 > #0",
     "R1 (RADIAL-5MM at 1500, 2000 mil)"},
    {"R1 and r1", {{"R1", "R1", 0}, {"R1", "r1", -500}}, "#0 > #1", "r1 (0805 at 1700, 1500 mil)"},
    {"two empty designators",
     {{"R1", "", 0}, {"R1", "", -500}},
     "#0 > #1",
     " (0805 at 1700, 1500 mil)"},
};

TEST_F(RepeatedDesignatorsTest, PanelTicksAreKeptPerComponentAndABuildNamesWhatItLeavesOut)
{
  const std::string Row = "Components not ticked in the panel, left out : ";
  for (const auto& Case : cTickCases)
  {
    SCOPED_TRACE(Case.Name);
    CadEdits::WriteSettings(Folder + "/registry.json", {});
    const std::string Board = FixtureBoard(Case.Parts);
    const auto Original = json::parse(Read(Board));
    const auto Indices = Components(Original);
    ASSERT_EQ(Indices.size(), 2u);
    const std::string Script =
        Write("untick.txt", std::string("Show\nUntick VST1 > Components > ") + Case.SecondNode +
                                "\nClick btnExport\n");
    const std::string Panel = RunPanel(Board, Script);
    ASSERT_EQ(ExitCode, 0) << Panel;
    // The first component is built, the second left out and named, by its place, in one row.
    EXPECT_FALSE(ModelComponentAt(Original["objects"][Indices[0]]).empty()) << Panel;
    EXPECT_TRUE(ModelComponentAt(Original["objects"][Indices[1]]).empty()) << Panel;
    EXPECT_EQ(Count(Panel, Row + Case.SecondNamed + "\n"), 1u) << Panel;
    const auto FromPanel = Files("/c");

    // A build from the menu takes the stored ticks: the same documents, the same row.
    DeleteTree(Folder + "/c");
    const std::string Menu = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Menu;
    EXPECT_EQ(Count(Menu, Row + Case.SecondNamed + "\n"), 1u) << Menu;
    EXPECT_EQ(Files("/c"), FromPanel);

    // A new panel session shows the stored ticks; ticking the second back builds both, each
    // tagged on its own.
    const std::string Back = Write("tick.txt", std::string("Show\nTick VST1 > Components > ") +
                                                   Case.SecondNode + "\nClick btnExport\n");
    const std::string Both = RunPanel(Board, Back);
    ASSERT_EQ(ExitCode, 0) << Both;
    // The Components root is shown mixed before the tick: one of its designators is unticked.
    const size_t Tick = Both.find("-> Tick");
    ASSERT_NE(Tick, std::string::npos) << Both;
    EXPECT_NE(Both.rfind("[~] Components", Tick), std::string::npos) << Both;
    EXPECT_EQ(Both.find(Row), std::string::npos) << Both;
    for (const size_t i : Indices)
      EXPECT_FALSE(ModelComponentAt(Original["objects"][i]).empty()) << Both;
    DeleteTree(Folder + "/c");
  }
}

// ---- the board's own place in the product assembly

/// Moves every placed part and the board of an assembly document by aDx mil along X, or only the
/// board (the component tagged as the board outline part) when aBoardOnly.
void MoveInAssembly(const std::string& aFile, double aDx, bool aBoardOnly)
{
  auto Doc = CadEdits::ReadDocument(aFile);
  std::string BoardName;
  for (const auto& Feature : Doc["features"])
    if (Feature.value("name", "") == "SwBoardOutlinePartAttribute")
      BoardName = Feature["attribute"]["component"];
  ASSERT_FALSE(BoardName.empty());
  for (auto& Feature : Doc["features"])
    if (Feature.value("type", "") == "Reference" && (!aBoardOnly || Feature["name"] == BoardName))
    {
      auto& T = Feature["component"]["transform"];
      T[9] = T[9].get<double>() + aDx * CadEdits::cMetresPerMil;
    }
  CadEdits::WriteDocument(aFile, Doc);
}

TEST_F(RepeatedDesignatorsTest, PlacesAreReadAgainstTheBoard)
{
  const std::string Board = FixtureBoard({{"U1", "U1"}, {"R1", "R1"}, {"C1", "C1"}});
  const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string Bytes = Read(Board);
  const auto Built0 = Files("/c");
  const auto Original = json::parse(Bytes);
  const size_t R1 = Components(Original)[1];
  ASSERT_EQ(Original["objects"][R1]["designator"]["text"], "R1");
  const std::string R1Part = ModelComponentAt(Original["objects"][R1]);
  ASSERT_FALSE(R1Part.empty());

  // Board and parts moved together: nothing moved on the board.
  MoveInAssembly(AssemblyFile(), 700, false);
  const auto Together = Files();
  for (const char* Command : cReadCommands)
  {
    const std::string Out = RunOn(Board, Command);
    EXPECT_EQ(ExitCode, 0) << Command << "\n" << Out;
    EXPECT_EQ(Files(), Together) << Command << "\n" << Out;
    EXPECT_EQ(Out.find(" Moved "), std::string::npos) << Command << "\n" << Out;
  }
  // ... and a component moved in the PCB goes to its place on the moved board.
  json Moved = Original;
  CadEdits::ShiftBoardObjectX(Moved["objects"][R1], 300);
  Write("rectangular-board.json", Moved.dump(2));
  const std::string Sync = RunOn(Board, "SynchSwComponentLocations");
  EXPECT_EQ(ExitCode, 0) << Sync;
  EXPECT_EQ(Count(Sync, " Moved "), 1u) << Sync;
  EXPECT_NE(Sync.find("Placement check passed"), std::string::npos) << Sync;
  const std::string Expected = Write("expected.sldasm", Together.at(AssemblyFile()));
  ASSERT_EQ(CadEdits::MoveComponent(Expected, R1Part, 300), 1);
  EXPECT_TRUE(NearlyEqual(json::parse(Read(AssemblyFile())), json::parse(Read(Expected)), 1e-12))
      << Sync;

  // The board moved alone: every part moved against it, the other way.
  for (const auto& [Path, Text] : Built0)
    Write(Path.substr(Folder.size() + 1), Text);
  Write("rectangular-board.json", Bytes);
  MoveInAssembly(AssemblyFile(), 700, true);
  const std::string Diffs = RunOn(Board, "ShowPlacementDifferences");
  EXPECT_EQ(ExitCode, 0) << Diffs;
  EXPECT_EQ(Count(Diffs, " Moved "), 3u) << Diffs;
  EXPECT_EQ(Read(Board), Bytes);
  const std::string Update = RunOn(Board, "UpdateComponentLocationsFromSW");
  EXPECT_EQ(ExitCode, 0) << Update;
  json Expect = Original;
  for (const size_t i : Components(Original))
    CadEdits::ShiftBoardObjectX(Expect["objects"][i], -700);
  EXPECT_TRUE(NearlyEqual(Saved(Board), Expect, 1e-3)) << Read(Board) << "\n" << Update;
}

} // namespace
