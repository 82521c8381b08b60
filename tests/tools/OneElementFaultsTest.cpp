// Faults of one element or one request through the host program, a row each: a board (an
// example, changed before the build where the row needs it), the settings, the build, a change of
// the PCB, the command, then the CAD documents and the rows it must leave. An open keep-out track
// or a silkscreen sliver costs only itself and the outlining check names it; a rigid-flex model is
// refused by the update rather than reported unchanged; requests run twice write nothing twice.
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using nlohmann::json;
using TDocuments = std::map<std::string, std::string>;

/// A step of a row: the host program with a command line, answered from a script or by default.
struct TStep
{
  /// "--auto", or the lines of the script that answers the boxes.
  std::string Script;
  /// What follows the board on the command line: a command, or "--panel ...".
  std::string Command;
  /// A CAD document open in front ("C:\Designs\..."), or none.
  std::string Front = "";
};

struct TFaultRow
{
  std::string Name;
  const char* Board;
  /// The settings beyond every feature option on.
  std::vector<std::pair<std::string, int>> Settings;
  /// A change of the example before the build (none: the example as it is).
  std::function<void(json&)> Prepare;
  /// Whether the model is built first (CreateSolidWorksAssembly).
  bool Build;
  /// A change of the PCB after the build (none: unchanged).
  std::function<void(json&)> Edit;
  TStep Step;
  int ExitCode;
  /// Rows the step must print ("[messages] " lines), in any order.
  std::vector<std::string> Rows;
  /// Texts the step must not print.
  std::vector<std::string> Absent;
  /// The documents after the step against those before it (after the build, or none).
  std::function<void(const TDocuments&, const TDocuments&, const std::string&)> Documents;
  /// Whether the same step again must leave every document byte-equal and write none, printing
  /// none of Absent nor of AbsentAgain.
  bool SecondRunWritesNothing = false;
  std::vector<std::string> AbsentAgain = {};
  /// A change of the model's files (the drive's "Designs" folder) after the build.
  std::function<void(const std::string&)> EditModel = {};
  /// The values of examples/settings/<this> added to the settings (none when empty).
  std::string SettingsFile = "";
};

void PrintTo(const TFaultRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

/// Every feature option of the build on.
std::vector<std::pair<std::string, int>>
EveryFeature(std::vector<std::pair<std::string, int>> aMore = {})
{
  std::vector<std::pair<std::string, int>> Values = {
      {"DoPads", 1},    {"DoVias", 1},        {"DoTracks", 1},      {"DoPolygons", 1},
      {"DoPlanes", 1},  {"DoOverlays", 1},    {"DoOverlayText", 1}, {"DoAllPadHoles", 1},
      {"DoCutOuts", 1}, {"DoAllViaHoles", 1}, {"DoKeepouts", 1},    {"DoHeightRules", 1}};
  Values.insert(Values.end(), aMore.begin(), aMore.end());
  return Values;
}

/// The entities of the sketch feature named aSketch of a part document, among its features and
/// their sub-features (none without it).
std::vector<json> SketchEntities(const std::string& aDocument, const std::string& aSketch)
{
  std::vector<json> Features = CadEdits::ParseDocument(aDocument).value("features", json::array());
  for (size_t i = 0; i < Features.size(); ++i)
  {
    const json Feature = Features[i];
    if (Feature.value("name", "") == aSketch && Feature.contains("sketch"))
      return Feature["sketch"].value("entities", json::array()).get<std::vector<json>>();
    for (const auto& Sub : Feature.value("subFeatures", json::array()))
      Features.push_back(Sub);
  }
  return {};
}

/// Whether a part document holds a feature of that name and type.
bool HasFeature(const std::string& aDocument, const std::string& aName, const std::string& aType)
{
  for (const auto& Feature : json::parse(aDocument).value("features", json::array()))
    if (Feature.value("name", "") == aName && Feature.value("type", "") == aType)
      return true;
  return false;
}

/// The lines of a sketch as (x1, y1, x2, y2) in mil from the board origin, ends in either order.
std::set<std::vector<long>> LinesInMil(const std::vector<json>& aEntities)
{
  std::set<std::vector<long>> Lines;
  for (const auto& E : aEntities)
    if (E.value("kind", "") == "line")
    {
      std::vector<long> A, B;
      for (const auto& P : {E["start"], E["end"]})
        (A.empty() ? A : B) = {std::lround(P[0].get<double>() / CadEdits::cMetresPerMil),
                               std::lround(P[1].get<double>() / CadEdits::cMetresPerMil)};
      Lines.insert(A < B ? std::vector<long>{A[0], A[1], B[0], B[1]}
                         : std::vector<long>{B[0], B[1], A[0], A[1]});
    }
  return Lines;
}

/// The host program on the test's folder.
class THostRunTest : public TExampleCopiesTest
{
protected:
  std::string Run(const std::string& aBoard, const TStep& aStep)
  {
    const std::string Answering = aStep.Script == "--auto"
                                      ? aStep.Script
                                      : "--script '" + Write("answers.txt", aStep.Script) + "'";
    const std::string Front = aStep.Front.empty() ? "" : "--cad '" + aStep.Front + "' ";
    return RunHostInFolder(Folder, Answering, Front + "'" + aBoard + "' " + aStep.Command,
                           ExitCode);
  }
  /// The text of examples/settings/<aName>.
  static std::string SettingsExample(const std::string& aName)
  {
    const std::string Here = __FILE__;
    return Read(Here.substr(0, Here.rfind("/tests/tools/")) + "/examples/settings/" + aName);
  }
  void Change(const std::string& aBoard, const std::function<void(json&)>& aEdit)
  {
    auto Board = json::parse(Read(aBoard));
    aEdit(Board);
    Write(aBoard.substr(Folder.size() + 1), Board.dump(2));
  }
  /// The settings (aValues and those of examples/settings/<aSettingsFile>), a copy of the example
  /// aExample changed by aPrepare, and, with aBuild, the model built from it; the board's path,
  /// empty (a failure added) when the build fails.
  std::string SetUpBoard(const std::vector<std::pair<std::string, int>>& aValues,
                         const std::string& aSettingsFile, const char* aExample,
                         const std::function<void(json&)>& aPrepare, bool aBuild)
  {
    CadEdits::WriteSettings(Folder + "/registry.json", aValues);
    if (!aSettingsFile.empty())
    {
      auto Settings = json::parse(Read(Folder + "/registry.json"));
      const auto More = json::parse(SettingsExample(aSettingsFile));
      for (const auto& Value : More["keys"][0]["values"])
        Settings["keys"][0]["values"].push_back(Value);
      Write("registry.json", Settings.dump(2));
    }
    const std::string Board = Example(aExample);
    if (aPrepare)
      Change(Board, aPrepare);
    if (!aBuild)
      return Board;
    const std::string Built = Run(Board, {"--auto", "CreateSolidWorksAssembly"});
    EXPECT_EQ(ExitCode, 0) << Built;
    return ExitCode == 0 ? Board : std::string();
  }

  int ExitCode = -1;
};

class OneElementFaultsTest : public THostRunTest, public ::testing::WithParamInterface<TFaultRow>
{
};

TEST_P(OneElementFaultsTest, TheStepLeavesTheDocumentsAndRowsOfItsRow)
{
  const TFaultRow& Row = GetParam();
  const std::string Board =
      SetUpBoard(Row.Settings, Row.SettingsFile, Row.Board, Row.Prepare, Row.Build);
  ASSERT_FALSE(Board.empty());
  std::filesystem::create_directories(Folder + "/c");
  if (Row.EditModel)
    Row.EditModel(Folder + "/c/Designs/");
  if (Row.Edit)
    Change(Board, Row.Edit);
  const auto Before = Files("/c");
  const std::string Out = Run(Board, Row.Step);
  EXPECT_EQ(ExitCode, Row.ExitCode) << Out;
  for (const auto& Text : Row.Rows)
    EXPECT_NE(Out.find("[messages] " + Text + "\n"), std::string::npos) << Text << "\n" << Out;
  for (const auto& Text : Row.Absent)
    EXPECT_EQ(Out.find(Text), std::string::npos) << Text << "\n" << Out;
  const auto After = Files("/c");
  if (Row.Documents)
    Row.Documents(Before, After, Out);
  if (!Row.SecondRunWritesNothing)
    return;
  const auto Times = FolderSnapshot(Folder + "/c");
  const std::string Again = Run(Board, Row.Step);
  EXPECT_EQ(ExitCode, Row.ExitCode) << Again;
  EXPECT_TRUE(Files("/c") == After) << Again;
  EXPECT_TRUE(FolderSnapshot(Folder + "/c") == Times) << Again;
  EXPECT_EQ(Again.find("[cad] saved"), std::string::npos) << Again;
  for (const auto& Text : Row.AbsentAgain)
    EXPECT_EQ(Again.find(Text), std::string::npos) << Text << "\n" << Again;
}

/// The documents byte-equal before and after.
void NothingChanged(const TDocuments& aBefore, const TDocuments& aAfter, const std::string& aOut)
{
  EXPECT_TRUE(aBefore == aAfter) << aOut;
  EXPECT_EQ(aOut.find("[cad] saved"), std::string::npos) << aOut;
}

/// The document of the test's drive whose path ends with aName ("/Designs/...").
std::string DocumentNamed(const TDocuments& aDocs, const std::string& aName)
{
  for (const auto& [Path, Text] : aDocs)
    if (Path.ends_with(aName))
      return Text;
  ADD_FAILURE() << "no document " << aName;
  return "{}";
}

const char* const cFour = "four-layer-board.json";
const char* const cRect = "rectangular-board.json";
const char* const cRigidFlex = "rigid-flex-board.json";

/// The rigid-flex example's last region and the board edge beside it moved 5 mm right.
void WidenRigid2(json& aBoard)
{
  for (auto& Segment : aBoard["outline"]["segments"])
    if (Segment["x"].get<double>() == 110)
      Segment["x"] = 115;
  for (auto& Object : aBoard["objects"])
    if (Object.value("name", "") == "Rigid2")
      for (auto& Point : Object["points"])
        if (Point[0].get<double>() == 110)
          Point[0] = 115;
}

/// The refusal of an update of the rigid-flex model.
const std::string cRigidFlexRefused = "Error | Not updated : RigidFlex.sldasm is a rigid-flex "
                                      "model, its board is one part per board region";

/// The panel's update of the board outline alone.
const std::string cUpdateOutline =
    "Tick cbUpdateMode\nTick VST1 > PCB > Board Outline\nClick btnUpdate\n";

/// The rectangular example's board part and sub-assembly as the mechanical engineer renamed them
/// (references followed): "BoardPart.sldprt" in "BoardSub.sldasm".
void RenameBoardDocuments(const std::string& aDesigns)
{
  const std::string Part = "RectangularOutLineTop Layer_CoreSubPart.sldprt";
  const std::string Sub = "RectangularOutLine.sldasm";
  const auto Renamed = [](std::string aText, const std::string& aFrom, const std::string& aTo)
  {
    if (aFrom.empty())
      return aText;
    for (size_t At = aText.find(aFrom); At != std::string::npos; At = aText.find(aFrom, At))
    {
      aText.replace(At, aFrom.size(), aTo);
      At += aTo.size();
    }
    return aText;
  };
  const auto Move = [&](const std::string& aFrom, const std::string& aTo, const std::string& aRef,
                        const std::string& aRefTo)
  {
    std::stringstream Text;
    Text << std::ifstream(aDesigns + aFrom).rdbuf();
    ASSERT_FALSE(Text.str().empty()) << aFrom;
    std::ofstream(aDesigns + aTo) << Renamed(Text.str(), aRef, aRefTo);
    std::remove((aDesigns + aFrom).c_str());
  };
  Move(Part, "BoardPart.sldprt", "", "");
  Move(Sub, "BoardSub.sldasm", Part, "BoardPart.sldprt");
  Move("Rectangular.sldasm", "Rectangular.sldasm.tmp", Sub, "BoardSub.sldasm");
  std::rename((aDesigns + "Rectangular.sldasm.tmp").c_str(),
              (aDesigns + "Rectangular.sldasm").c_str());
}

/// An open keep-out track on Top beside the four-layer example's closed keep-out ring, from
/// (2000, 1800) to (2500, 1800) mil: 1000 and 1500 mil right of the board origin, 800 above it.
void AddOpenKeepoutTrack(json& aBoard)
{
  aBoard["objects"].push_back({{"kind", "track"},
                               {"layer", "Top"},
                               {"keepout", true},
                               {"x1", 2000},
                               {"y1", 1800},
                               {"x2", 2500},
                               {"y2", 1800},
                               {"width", 10}});
}
const std::string cOpenKeepoutLeftOut = "Error | Left out of TopKeepouts, its shape does not "
                                        "close : line (25.400, 20.320) to (38.100, 20.320) mm";

/// A silkscreen region of no area on the rectangular example's top overlay: three points on one
/// line, (1500, 3000), (2000, 3000) and (2500, 3000) mil, the origin at (1000, 1000).
void AddSilkSliver(json& aBoard)
{
  aBoard["objects"].push_back(
      {{"kind", "region"},
       {"layer", "TopOverlay"},
       {"points", json::array({{1500, 3000}, {2000, 3000}, {2500, 3000}})}});
}
/// The rows naming the sliver's three edges, for the feature named aFeature.
std::vector<std::string> SliverRows(const std::string& aFeature)
{
  const std::string Row =
      "Error | Left out of " + aFeature + ", its shape encloses no area : line ";
  return {Row + "(12.700, 50.800) to (25.400, 50.800) mm",
          Row + "(25.400, 50.800) to (38.100, 50.800) mm",
          Row + "(38.100, 50.800) to (12.700, 50.800) mm"};
}

std::vector<TFaultRow> Rows()
{
  std::vector<TFaultRow> R;
  const std::string FourTop = "/Designs/FourLayerOutLineTop Layer_PrePregSubPart.sldprt";
  const std::string RectPart = "/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt";
  // ---- one open keep-out track costs only itself; the outlining check names it
  R.push_back({"OpenKeepoutTrackLeftOut",
               cFour,
               EveryFeature({{"MultiLayerMode", 1}}),
               AddOpenKeepoutTrack,
               false,
               nullptr,
               {"--auto", "CreateSolidWorksAssembly"},
               0,
               {cOpenKeepoutLeftOut},
               {"Failed to Extrude", "unsuitable for extrusion"},
               [FourTop](const TDocuments&, const TDocuments& aAfter, const std::string& aOut)
               {
                 // The ring's four sides, 400 to 700 mil right and 800 to 1100 above the origin.
                 const std::string Part = DocumentNamed(aAfter, FourTop);
                 EXPECT_TRUE(HasFeature(Part, "TopKeepouts", "Boss")) << aOut;
                 EXPECT_EQ(LinesInMil(SketchEntities(Part, "TopKeepoutsSketch")),
                           (std::set<std::vector<long>>{{400, 800, 700, 800},
                                                        {700, 800, 700, 1100},
                                                        {400, 1100, 700, 1100},
                                                        {400, 800, 400, 1100}}))
                     << aOut;
               }});
  R.push_back({"OpenKeepoutTrackNamedByTheCheck",
               cFour,
               EveryFeature({{"MultiLayerMode", 1}}),
               AddOpenKeepoutTrack,
               false,
               nullptr,
               {"--auto", "CheckForOutlining"},
               0,
               {cOpenKeepoutLeftOut},
               {"No outlining problems found"},
               NothingChanged});
  // ---- a silkscreen sliver of no area costs only itself; the outlining check names it
  R.push_back({"SilkScreenSliverLeftOut",
               cRect,
               EveryFeature(),
               AddSilkSliver,
               false,
               nullptr,
               {"--auto", "CreateSolidWorksAssembly"},
               0,
               SliverRows("TopSilkScreen"),
               {"Failed to Extrude", "unsuitable for extrusion"},
               [RectPart](const TDocuments&, const TDocuments& aAfter, const std::string& aOut)
               {
                 // The top silkscreen is built, without the sliver's line at 2000 mil up.
                 const std::string Part = DocumentNamed(aAfter, RectPart);
                 EXPECT_TRUE(HasFeature(Part, "TopSilkScreen", "Boss")) << aOut;
                 const auto Lines = LinesInMil(SketchEntities(Part, "TopSilkScreenSketch"));
                 EXPECT_FALSE(Lines.empty()) << aOut;
                 for (const auto& Line : Lines)
                   EXPECT_FALSE(Line[1] == 2000 && Line[3] == 2000) << aOut;
               }});
  R.push_back({"SilkScreenSliverNamedByTheCheck",
               cRect,
               EveryFeature(),
               AddSilkSliver,
               false,
               nullptr,
               {"--auto", "CheckForOutlining"},
               0,
               SliverRows("Top Silk Screen"),
               {"No outlining problems found"},
               NothingChanged});
  // ---- a rigid-flex model is refused by every update, whatever is open in front, and by the
  // update dialog before it asks for anything
  for (const std::string Front : {"C:\\Designs\\RigidFlex.sldasm", ""})
    R.push_back(
        {Front.empty() ? "RigidFlexPanelUpdateNothingOpen" : "RigidFlexPanelUpdateAssemblyActive",
         cRigidFlex,
         EveryFeature(),
         nullptr,
         true,
         WidenRigid2,
         {cUpdateOutline, "--panel DoRovezavNew2014", Front},
         1,
         {cRigidFlexRefused},
         {"unchanged after update", "Failed to activate", "RigidFlexOutLine"},
         NothingChanged,
         true});
  R.push_back({"RigidFlexDialogUpdate",
               cRigidFlex,
               EveryFeature(),
               nullptr,
               true,
               WidenRigid2,
               {"--auto", "UpdateOutlinePart", "C:\\Designs\\RigidFlex.sldasm"},
               1,
               {cRigidFlexRefused},
               {"unchanged after update", "Failed to Open Board Outline Part", "[form]"},
               NothingChanged});
  // ---- board documents renamed by the mechanical engineer are found through the product
  // assembly, as the read-back finds them: the board part follows the PCB widened by 500 mil
  R.push_back({"RenamedBoardPartUpdatedNothingOpen",
               cRect,
               EveryFeature(),
               nullptr,
               true,
               [](json& aBoard)
               {
                 for (auto& Segment : aBoard["outline"]["segments"])
                   if (Segment["x"].get<double>() == 5000)
                     Segment["x"] = 5500;
               },
               {cUpdateOutline, "--panel DoRovezavNew2014"},
               0,
               {"Saved outline part after update BoardPart.sldprt"},
               {"unchanged after update", "Failed to activate"},
               [](const TDocuments& aBefore, const TDocuments& aAfter, const std::string& aOut)
               {
                 for (const auto& [Path, Text] : aBefore)
                   if (!Path.ends_with("/BoardPart.sldprt"))
                     EXPECT_TRUE(aAfter.count(Path) && aAfter.at(Path) == Text) << Path << aOut;
                 // The outline's right side now at 4500 mil from the origin.
                 bool Moved = false;
                 for (const auto& Line : LinesInMil(SketchEntities(
                          DocumentNamed(aAfter, "/BoardPart.sldprt"), "BoardOutlineSketch")))
                   Moved = Moved || (Line[0] == 4500 && Line[2] == 4500);
                 EXPECT_TRUE(Moved) << aOut;
               },
               true,
               {"Saved outline part"},
               RenameBoardDocuments});
  // ---- the rows of requests: a rigid-flex build names each sub-stack's thickness and warns of
  // no document it has just saved itself; custom properties written twice write nothing twice
  R.push_back(
      {"RigidFlexBuildRows",
       cRigidFlex,
       EveryFeature(),
       nullptr,
       false,
       nullptr,
       {"--auto", "CreateSolidWorksAssembly"},
       0,
       // "Rigid" 1.605 mm, "Flex" 0.2 mm (a 164 um core, 18 um copper on each face).
       {"Board Thickness : 1.61 mm | Copper : 0.04 mm | Stack : Rigid",
        "Board Thickness : 0.20 mm | Copper : 0.02 mm | Stack : Flex"},
       {"Board Thickness : 0.00 mm", "File Already Open Warn"},
       [](const TDocuments&, const TDocuments& aAfter, const std::string& aOut)
       {
         for (const char* Region : {"Rigid1", "Flex1", "Rigid2"})
           EXPECT_NE(DocumentNamed(aAfter, std::string("/Designs/") + Region + "_Assembly.sldasm"),
                     "{}")
               << aOut;
       }});
  // The build wrote R1's and C1's parameters into their parts; R1's "Value" changed since.
  R.push_back({"BomPropertiesWrittenOnce",
               "variant-board.json",
               EveryFeature(),
               nullptr,
               true,
               [](json& aBoard)
               {
                 for (auto& Part : aBoard["project"]["schematicParts"])
                   if (Part["uniqueId"] == "R1")
                     Part["parameters"]["Value"] = "22k";
               },
               {"--auto", "AddBomConfigurations"},
               0,
               {"Custom Properties added to 1 parts"},
               {},
               [](const TDocuments& aBefore, const TDocuments& aAfter, const std::string& aOut)
               {
                 // R1's part alone takes the new value; every other document stays as it was.
                 std::vector<std::string> Changed;
                 for (const auto& [Path, Text] : aAfter)
                   if (!aBefore.count(Path) || aBefore.at(Path) != Text)
                     Changed.push_back(Path);
                 ASSERT_EQ(Changed.size(), 1u) << aOut;
                 EXPECT_NE(aAfter.at(Changed[0]).find("\"22k\""), std::string::npos) << aOut;
                 EXPECT_EQ(aBefore.at(Changed[0]).find("\"22k\""), std::string::npos) << aOut;
               },
               true,
               {"Custom Properties added"},
               nullptr,
               "variant.json"});
  return R;
}

INSTANTIATE_TEST_SUITE_P(Faults, OneElementFaultsTest, ::testing::ValuesIn(Rows()),
                         [](const auto& aInfo) { return aInfo.param.Name; });

/// A board whose configurations a second "SetSwAssemblyConfigurations" must leave as a fresh run
/// makes them: the settings, a change of the example before the build, a change of the PCB and
/// the steps between the two runs, the product assembly's configurations after those steps, the
/// documents the second run writes, and features it must leave suppressed in a configuration.
struct TConfigurationsRow
{
  std::string Name;
  const char* Board;
  std::vector<std::pair<std::string, int>> Settings;
  std::string SettingsFile;
  std::vector<TStep> Between;
  std::vector<std::string> Configurations;
  std::function<void(json&)> Prepare = {};
  std::function<void(json&)> Edit = {};
  /// Ends of the paths of the documents the second run writes (none: every one byte-equal).
  std::vector<std::string> Rewritten = {};
  /// Document (end of its path), configuration and feature suppressed there after it.
  std::vector<std::vector<std::string>> Suppressed = {};
  /// What tells the row apart from others of its board, and an edit of the first run's documents
  /// by hand (a document by the end of its path, the edit of its tree) before the second run.
  std::string Case = {};
  std::vector<std::pair<std::string, std::function<void(json&)>>> ByHand = {};
};

void PrintTo(const TConfigurationsRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

/// The configurations of a document, in order.
std::vector<std::string> ConfigurationsOf(const std::string& aDocument)
{
  std::vector<std::string> Names;
  for (const auto& Configuration : json::parse(aDocument).value("configurations", json::array()))
    Names.push_back(Configuration.value("name", ""));
  return Names;
}

/// Every document's configurations as saved (comments, what each suppresses, which configuration
/// each component shows), by path and name.
std::map<std::string, std::map<std::string, json>>
ConfigurationEntries(const TDocuments& aDocuments)
{
  std::map<std::string, std::map<std::string, json>> Entries;
  for (const auto& [Path, Text] : aDocuments)
    if (Path.ends_with(".sldprt") || Path.ends_with(".sldasm"))
      for (const auto& Entry : json::parse(Text).value("configurations", json::array()))
        Entries[Path][Entry.value("name", "")] = Entry;
  return Entries;
}

/// The configurations "SetSwAssemblyConfigurations" makes.
bool MadeByTheRun(const std::string& aName)
{
  for (const char* Made : {"PcbOnly", "Tracks", "Overlays", "Polygons", "Pads"})
    if (aName == Made)
      return true;
  return false;
}

/// A document's configuration entry of that name; a new one (that fails the row) when none.
json& ConfigurationEntry(json& aDocument, const std::string& aName)
{
  for (auto& Entry : aDocument["configurations"])
    if (Entry.value("name", "") == aName)
      return Entry;
  ADD_FAILURE() << "no configuration " << aName;
  return aDocument["configurations"].emplace_back(json::object());
}

/// A document edited by hand: in aConfiguration, aComponent refers to aReferred.
std::pair<std::string, std::function<void(json&)>> PointedByHand(const std::string& aDocument,
                                                                 const std::string& aConfiguration,
                                                                 const std::string& aComponent,
                                                                 const std::string& aReferred)
{
  return {aDocument, [=](json& aTree)
          {
            if (aTree.value("activeConfiguration", "") != aConfiguration)
            {
              ConfigurationEntry(aTree, aConfiguration)["componentConfigurations"][aComponent] =
                  aReferred;
              return;
            }
            bool Found = false;
            for (auto& Feature : aTree["features"])
              if (Feature.value("name", "") == aComponent && Feature.contains("component"))
              {
                Feature["component"]["configuration"] = aReferred;
                Found = true;
              }
            EXPECT_TRUE(Found) << "no component " << aComponent;
          }};
}

class AssemblyConfigurationsTableTest : public THostRunTest,
                                        public ::testing::WithParamInterface<TConfigurationsRow>
{
protected:
  /// Every document with the configurations the run makes taken out, then the run: what it
  /// makes of the model as it now is.
  std::map<std::string, std::map<std::string, json>> FreshRun(const std::string& aBoard)
  {
    for (const auto& [Path, Text] : Files("/c"))
    {
      if (!Path.ends_with(".sldprt") && !Path.ends_with(".sldasm"))
        continue;
      auto Document = json::parse(Text);
      auto& Entries = Document["configurations"];
      const size_t Count = Entries.size();
      Entries.erase(std::remove_if(Entries.begin(), Entries.end(),
                                   [](const json& aEntry)
                                   { return MadeByTheRun(aEntry.value("name", "")); }),
                    Entries.end());
      if (Entries.size() != Count)
        std::ofstream(Path) << Document.dump(2);
    }
    const std::string Fresh = Run(aBoard, {"--auto", "SetSwAssemblyConfigurations"});
    EXPECT_EQ(ExitCode, 0) << Fresh;
    return ConfigurationEntries(Files("/c"));
  }
};

TEST_P(AssemblyConfigurationsTableTest, ASecondRunLeavesTheConfigurationsAsAFreshRunMakesThem)
{
  const TConfigurationsRow& Row = GetParam();
  const std::string Board =
      SetUpBoard(Row.Settings, Row.SettingsFile, Row.Board, Row.Prepare, true);
  ASSERT_FALSE(Board.empty());
  const std::string First = Run(Board, {"--auto", "SetSwAssemblyConfigurations"});
  ASSERT_EQ(ExitCode, 0) << First;
  if (Row.Edit)
    Change(Board, Row.Edit);
  for (const auto& Step : Row.Between)
  {
    const std::string Out = Run(Board, Step);
    ASSERT_EQ(ExitCode, 0) << Out;
  }
  for (const auto& [End, Edit] : Row.ByHand)
    for (const auto& [Path, Text] : Files("/c"))
      if (Path.ends_with(End))
      {
        auto Document = json::parse(Text);
        Edit(Document);
        std::ofstream(Path) << Document.dump(2);
      }
  const auto Made = Files("/c");
  EXPECT_EQ(ConfigurationsOf(DocumentNamed(Made, "/Designs/" + Row.Name + ".sldasm")),
            Row.Configurations)
      << First;
  // The second run leaves every document that holds what it makes byte-equal, and writes none.
  const auto Times = FolderSnapshot(Folder + "/c");
  const std::string Second = Run(Board, {"--auto", "SetSwAssemblyConfigurations"});
  EXPECT_EQ(ExitCode, 0) << Second;
  const auto After = Files("/c");
  std::string Rewritten;
  for (const auto& End : Row.Rewritten)
    for (const auto& [Path, Text] : Made)
      if (Path.ends_with(End))
        Rewritten += Path + " changed\n";
  EXPECT_EQ(ChangedFiles(Made, After), Rewritten) << Second;
  if (Row.Rewritten.empty())
  {
    EXPECT_EQ(ChangedFiles(Times, FolderSnapshot(Folder + "/c")), "") << Second;
    EXPECT_EQ(Second.find("[cad] saved"), std::string::npos) << Second;
  }
  for (const auto& Where : Row.Suppressed)
  {
    bool Found = false;
    const auto Document = json::parse(DocumentNamed(After, Where[0]));
    for (const auto& Entry : Document.value("configurations", json::array()))
      if (Entry.value("name", "") == Where[1])
        for (const auto& Name : Entry.value("suppressed", json::array()))
          Found = Found || Name == Where[2];
    EXPECT_TRUE(Found) << Where[2] << " in " << Where[1] << " of " << Where[0];
  }
  // What it left, or made again, is what a run makes of the model as it now is, and a run after
  // it changes nothing.
  if (!Row.Rewritten.empty())
  {
    const std::string Third = Run(Board, {"--auto", "SetSwAssemblyConfigurations"});
    EXPECT_EQ(ExitCode, 0) << Third;
    EXPECT_EQ(ChangedFiles(After, Files("/c")), "") << Third;
  }
  EXPECT_EQ(FreshRun(Board), ConfigurationEntries(After));
}

std::vector<TConfigurationsRow> ConfigurationsRows()
{
  // "PcbOnly", then one configuration per copper kind the board part was built with.
  const std::vector<std::string> Kinds = {"Default",  "PcbOnly",  "Tracks",
                                          "Overlays", "Polygons", "Pads"};
  std::vector<std::string> WithVariant = Kinds;
  WithVariant.emplace_back("NoR1");
  // The rectangular example's one bottom track.
  const json BottomTrack = {{"kind", "track"}, {"layer", "Bottom"}, {"x1", 3400},  {"y1", 3000},
                            {"x2", 3900},      {"y2", 3000},        {"width", 10}, {"net", "OUT"}};
  const std::string Part = "/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt";
  const std::string FourLayerBoard = "/Designs/FourLayerOutLine.sldasm";
  const std::string FourLayerTop = "FourLayerOutLineTop Layer_PrePregSubPart-1";
  return {
      {"Rectangular", cRect, EveryFeature(), "", {}, Kinds},
      // One part per stack-up record and the sub-assembly over them; its copper is pads and vias
      // (its top tracks are a keep-out), and vias have no configuration of their own.
      {"FourLayer",
       cFour,
       EveryFeature({{"MultiLayerMode", 1}}),
       "",
       {},
       {"Default", "PcbOnly", "Pads"}},
      // A variant's configuration made after the run: it stays where it is, so do the run's.
      {"Variant",
       "variant-board.json",
       EveryFeature(),
       "variant.json",
       {{"--auto", "CreateVariantConfigurations"}},
       WithVariant},
      // Built without its bottom track, which the panel's update of the traces adds after the
      // first run: a boss of a kind the configurations already show apart. The second run
      // suppresses it where its kind is suppressed, as a fresh run does.
      {"Rectangular",
       cRect,
       EveryFeature(),
       "",
       {{"Tick cbUpdateMode\nTick VST1 > PCB > PCB Features > Traces\nClick btnUpdate\n",
         "--panel DoRovezavNew2014"}},
       Kinds,
       [BottomTrack](json& aBoard)
       {
         auto& Objects = aBoard["objects"];
         Objects.erase(std::remove(Objects.begin(), Objects.end(), BottomTrack), Objects.end());
       },
       [BottomTrack](json& aBoard) { aBoard["objects"].push_back(BottomTrack); },
       {Part},
       {{Part, "Overlays", "BoardOutlineBottomTracks"},
        {Part, "Polygons", "BoardOutlineBottomTracks"},
        {Part, "Pads", "BoardOutlineBottomTracks"}}},
      // The board component pointed by hand at another configuration of the board than the one
      // the run gives it there: in a kind's configuration, and in "Default". The second run
      // makes the product assembly's configurations again; the board's documents stay as they
      // are.
      {"Rectangular",
       cRect,
       EveryFeature(),
       "",
       {},
       Kinds,
       nullptr,
       nullptr,
       {"/Designs/Rectangular.sldasm"},
       {},
       "BoardInTracksPointedAwayByHand",
       {PointedByHand("/Designs/Rectangular.sldasm", "Tracks", "PCB-1", "Default")}},
      {"Rectangular",
       cRect,
       EveryFeature(),
       "",
       {},
       Kinds,
       nullptr,
       nullptr,
       {"/Designs/Rectangular.sldasm"},
       {},
       "BoardInDefaultPointedAwayByHand",
       {PointedByHand("/Designs/Rectangular.sldasm", "Default", "PCB-1", "Tracks")}},
      // A layer part of the board sub-assembly pointed by hand at its "Default" in "Pads": the
      // second run makes the sub-assembly's configurations again and leaves the rest.
      {"FourLayer",
       cFour,
       EveryFeature({{"MultiLayerMode", 1}}),
       "",
       {},
       {"Default", "PcbOnly", "Pads"},
       nullptr,
       nullptr,
       {FourLayerBoard},
       {},
       "LayerPartPointedAwayByHand",
       {PointedByHand(FourLayerBoard, "Pads", FourLayerTop, "Default")}},
  };
}

INSTANTIATE_TEST_SUITE_P(Boards, AssemblyConfigurationsTableTest,
                         ::testing::ValuesIn(ConfigurationsRows()),
                         [](const auto& aInfo) {
                           return aInfo.param.Name + (aInfo.param.Edit ? "BossAddedLater" : "") +
                                  aInfo.param.Case;
                         });

} // namespace
