// Bringing PCB changes into a model the extension built, end to end through the host program on
// copies of the examples: the update dialog with several boxes ticked, the outlines of an
// outlining PCB sent twice, the configurations per feature kind, the outlining check's report, and
// the tracks of each layer part of a board built per stack-up record.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/host/sim/SimBoardChanges.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/cad/SwProbe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

/// Metres per mil.
constexpr double cMetresPerMil = 2.54e-5;

class ModelUpdateCommandsTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    Board = Example("rectangular-board.json");
  }
  void TearDown() override
  {
    SetDriveRoot("C", "");
    TExampleCopiesTest::TearDown();
  }

  /// The settings file: integer values of the product's key and of its "UpdateFromPcbSettings".
  void WriteSettings(const std::vector<std::pair<std::string, int>>& aValues,
                     const std::vector<std::pair<std::string, int>>& aUpdateValues = {})
  {
    const auto Values = [](const std::vector<std::pair<std::string, int>>& aList)
    {
      nlohmann::json Result = nlohmann::json::array();
      for (const auto& [Name, Value] : aList)
        Result.push_back({{"name", Name}, {"type", "REG_DWORD"}, {"data", Value}});
      return Result;
    };
    const std::string Key = "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks";
    nlohmann::json Keys = nlohmann::json::array();
    Keys.push_back({{"key", Key}, {"values", Values(aValues)}});
    if (!aUpdateValues.empty())
      Keys.push_back({{"key", Key + "\\UpdateFromPcbSettings"}, {"values", Values(aUpdateValues)}});
    Write("registry.json",
          nlohmann::json{{"format", "vantori-registry"}, {"version", 1}, {"keys", Keys}}.dump(2));
  }

  /// The host program: aOptions (--cad ..., a board) and the command, the user's actions from
  /// aScript (empty: --auto).
  std::string Run(const std::string& aArguments, const std::string& aScript = "")
  {
    std::string Answering = "--auto";
    if (!aScript.empty())
      Answering = "--script '" + Write("script.txt", aScript) + "'";
    return RunHostInFolder(Folder, Answering, aArguments, ExitCode);
  }
  std::string RunOnBoard(const std::string& aCommand, const std::string& aScript = "")
  {
    return Run("'" + Board + "' " + aCommand, aScript);
  }

  /// Edits the board copy with aEdit on its JSON.
  template <class F>
  void EditBoard(F aEdit)
  {
    auto Json = nlohmann::json::parse(Read(Board));
    aEdit(Json);
    std::ofstream(Board, std::ios::trunc) << Json.dump(2);
  }

  /// A document saved on drive C:, opened in a session of aCad's.
  std::shared_ptr<IModelDoc2> Open(TSimSwServer& aCad, const std::string& aFile)
  {
    const auto Session = aCad.Start();
    SetDriveRoot("C", Folder + "/c");
    int Errors = 0, Warnings = 0;
    const bool Assembly = aFile.ends_with(".sldasm");
    auto Doc =
        Session->OpenDoc6(aFile, Assembly ? swDocASSEMBLY : swDocPART, 1, "", Errors, Warnings);
    if (!Doc)
      ADD_FAILURE() << aFile << ": " << Session->LastLoadError;
    return Doc;
  }

  /// The segments of the sketch of a feature found by its tag.
  static std::vector<SwProbe::TModelSegment> SketchOf(const std::shared_ptr<IModelDoc2>& aDoc,
                                                      const std::string& aTag)
  {
    const auto Feature = aDoc ? SwProbe::FeatureByTag(aDoc, aTag) : nullptr;
    if (!Feature)
    {
      ADD_FAILURE() << "no feature tagged " << aTag;
      return {};
    }
    for (auto Sub = Feature->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
      if (const auto Sketch = std::dynamic_pointer_cast<ISketch>(Sub->GetSpecificFeature2()))
        return SwProbe::SegmentsInModel(Sketch);
    ADD_FAILURE() << aTag << " has no sketch";
    return {};
  }

  /// The segments of the sketch of the feature named aName.
  static std::vector<SwProbe::TModelSegment>
  SketchOfFeature(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
  {
    for (auto Feature = aDoc->FirstFeature(); Feature; Feature = Feature->GetNextFeature())
      if (Feature->Name() == aName)
        for (auto Sub = Feature->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
          if (const auto Sketch = std::dynamic_pointer_cast<ISketch>(Sub->GetSpecificFeature2()))
            return SwProbe::SegmentsInModel(Sketch);
    ADD_FAILURE() << "no sketch of a feature named " << aName;
    return {};
  }

  /// The centres of the circles of a sketch in the board plane (mil from the board origin).
  static std::vector<std::pair<double, double>>
  CircleCentres(const std::vector<SwProbe::TModelSegment>& aSegments)
  {
    std::vector<std::pair<double, double>> Centres;
    for (const auto& S : aSegments)
      if (S.Type == swSketchARC)
        Centres.emplace_back(
            std::round(S.Centre[0] / cMetresPerMil),
            std::round(std::abs(S.Centre[1] != 0 ? S.Centre[1] : S.Centre[2]) / cMetresPerMil));
    std::sort(Centres.begin(), Centres.end());
    return Centres;
  }

  /// The width of a sketch across x, in metres.
  static double Width(const std::vector<SwProbe::TModelSegment>& aSegments)
  {
    double Low = 1, High = -1;
    for (const auto& S : aSegments)
      for (const auto& P : {S.Start, S.End})
      {
        Low = std::min(Low, P[0]);
        High = std::max(High, P[0]);
      }
    return High - Low;
  }

  /// Builds the board, makes aChange in the PCB and updates the model through the dialog with
  /// aBox ticked: every document as a fresh build of the changed PCB makes it, the row aRow, and
  /// the same update again changing nothing.
  void ExpectUpdateAsAFreshBuild(const std::function<void(nlohmann::json&)>& aChange,
                                 const std::string& aBox, const std::string& aRow)
  {
    std::filesystem::remove_all(Folder + "/c");
    std::filesystem::remove_all(Folder + "/fresh");
    const std::string Built = RunOnBoard("CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Built;
    const TCadDocuments Before = ReadCadDocuments(Folder + "/c");
    EditBoard(aChange);

    // A fresh build of the changed PCB, from the same settings.
    std::filesystem::create_directories(Folder + "/fresh");
    std::filesystem::copy_file(Folder + "/registry.json", Folder + "/fresh/registry.json");
    std::filesystem::copy_file(Board, Folder + "/fresh/" + ExtractFileName(Board));
    const std::string FreshOut = RunHostInFolder(
        Folder + "/fresh", "--auto",
        "'" + Folder + "/fresh/" + ExtractFileName(Board) + "' CreateSolidWorksAssembly", ExitCode);
    ASSERT_EQ(ExitCode, 0) << FreshOut;
    const TCadDocuments Fresh = ReadCadDocuments(Folder + "/fresh/c");

    const std::string Script = "Tick " + aBox + "\nClick OK\n";
    const std::string Output = RunOnBoard("UpdateOutlinePart", Script);
    EXPECT_EQ(ExitCode, 0) << Output;
    EXPECT_NE(Output.find(aRow), std::string::npos) << Output;
    EXPECT_EQ(Output.find("[messages] Error"), std::string::npos) << Output;
    const TCadDocuments Updated = ReadCadDocuments(Folder + "/c");
    EXPECT_NE(Updated, Before) << Output;
    EXPECT_EQ(FirstUpdateDifference(Before, Updated, Fresh, false), "") << Output;

    // The same update again changes nothing.
    const std::string Again = RunOnBoard("UpdateOutlinePart", Script);
    EXPECT_EQ(ExitCode, 0) << Again;
    EXPECT_NE(Again.find("Outline part unchanged after update"), std::string::npos) << Again;
    EXPECT_EQ(Again.find("Saved outline part after update"), std::string::npos) << Again;
    EXPECT_EQ(ReadCadDocuments(Folder + "/c"), Updated) << Again;
  }

  static size_t Count(const std::string& aText, const std::string& aLine)
  {
    size_t N = 0;
    for (size_t At = aText.find(aLine); At != std::string::npos; At = aText.find(aLine, At + 1))
      ++N;
    return N;
  }

  std::string Board;
  int ExitCode = -1;
};

const std::string cLayerPart = "C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt";

/// A text as a JSON file writes it inside its quotes.
std::string JsonEscaped(const std::string& aText)
{
  const std::string Quoted = nlohmann::json(aText).dump();
  return Quoted.substr(1, Quoted.size() - 2);
}

/// The bosses of a part that the builder did not make (their names do not start with
/// "BoardOutline").
std::vector<std::string> SentBosses(const std::shared_ptr<IModelDoc2>& aPart)
{
  std::vector<std::string> Sent;
  for (auto F = aPart->FirstFeature(); F; F = F->GetNextFeature())
    if (F->GetTypeName() == "Boss" && !F->Name().starts_with("BoardOutline"))
      Sent.push_back(F->Name());
  return Sent;
}

/// A mounting-hole change of the rectangular board: the board before the build (MH4, its one
/// plated hole, taken out where aBuiltWithoutMh4), the change made in the PCB after it, the
/// dialog's box that carries it and the row that names what the update did.
struct THoleUpdateCase
{
  const char* Name;
  bool BuiltWithoutMh4;
  void (*Change)(nlohmann::json& aBoard);
  const char* Box;
  const char* Row;
};

nlohmann::json* PadNamed(nlohmann::json& aBoard, const std::string& aName)
{
  for (auto& Object : aBoard["objects"])
    if (Object.value("name", "") == aName)
      return &Object;
  return nullptr;
}

void DeleteMh4(nlohmann::json& aBoard)
{
  auto& Objects = aBoard["objects"];
  for (auto It = Objects.begin(); It != Objects.end(); ++It)
    if (It->value("name", "") == "MH4")
    {
      Objects.erase(It);
      return;
    }
}

const nlohmann::json cMh4 = {
    {"kind", "pad"},   {"layer", "MultiLayer"}, {"name", "MH4"}, {"x", 1200},
    {"y", 3800},       {"xSize", 180},          {"ySize", 180},  {"shape", "round"},
    {"holeSize", 125}, {"net", "GND"}};

const THoleUpdateCase cHoleUpdateCases[] = {
    {"the first plated hole added", true,
     [](nlohmann::json& aBoard) { aBoard["objects"].push_back(cMh4); }, "Plated Mounting",
     "Added BoardOutline_PlatedMountingHoles to RectangularOutLineTop Layer_CoreSubPart.sldprt"},
    {"the last plated hole deleted", false, DeleteMh4, "Plated Mounting",
     "Removed BoardOutline_PlatedMountingHoles from RectangularOutLineTop "
     "Layer_CoreSubPart.sldprt: no plated mounting holes left"},
    {"a plated hole moved (no plated key: plated)", false,
     [](nlohmann::json& aBoard) { (*PadNamed(aBoard, "MH4"))["x"] = 1225; }, "Plated Mounting",
     "Saved outline part after update RectangularOutLineTop Layer_CoreSubPart.sldprt"},
    {"a non-plated hole moved", false,
     [](nlohmann::json& aBoard) { (*PadNamed(aBoard, "MH1"))["y"] = 1225; }, "Non-Plated Mounting",
     "Saved outline part after update RectangularOutLineTop Layer_CoreSubPart.sldprt"}};

TEST_F(ModelUpdateCommandsTest, AMountingHoleChangeUpdatesTheModelAsAFreshBuildMakesIt)
{
  const std::string Original = Read(Board);
  for (const THoleUpdateCase& Case : cHoleUpdateCases)
  {
    SCOPED_TRACE(Case.Name);
    Board = Write("rectangular-board.json", Original);
    WriteSettings({});
    if (Case.BuiltWithoutMh4)
      EditBoard(DeleteMh4);
    ExpectUpdateAsAFreshBuild(Case.Change, Case.Box, Case.Row);
  }
}

/// A board outline of lines and arcs and the part the dialog's update saves once its right edge
/// has moved 50 mil out.
struct TOutlineUpdateCase
{
  const char* Name;
  const char* Example;
  bool PerLayer;
  nlohmann::json Segments;
  const char* Row;
};

nlohmann::json Line(double x, double y)
{
  return {{"kind", "line"}, {"x", x}, {"y", y}};
}

/// An outline arc from (x, y) round (cx, cy), between the angles a1 and a2 whichever way it runs.
nlohmann::json Arc(double x, double y, double cx, double cy, double r, double a1, double a2)
{
  return {{"kind", "arc"}, {"x", x},      {"y", y},       {"cx", cx},
          {"cy", cy},      {"radius", r}, {"angle1", a1}, {"angle2", a2}};
}

const TOutlineUpdateCase cOutlineUpdateCases[] = {
    {"a rounded corner inside the list, drawn anticlockwise",
     "rectangular-board.json",
     false,
     {Line(1000, 1000), Line(5000, 1000), Arc(5000, 3800, 4800, 3800, 200, 0, 90), Line(4800, 4000),
      Line(1000, 4000)},
     "Saved outline part after update RectangularOutLineTop Layer_CoreSubPart.sldprt"},
    {"the same corner drawn clockwise",
     "rectangular-board.json",
     false,
     {Line(1000, 1000), Line(1000, 4000), Arc(4800, 4000, 4800, 3800, 200, 0, 90), Line(5000, 3800),
      Line(5000, 1000)},
     "Saved outline part after update RectangularOutLineTop Layer_CoreSubPart.sldprt"},
    {"a bite and a rounded corner, a part per stack-up record",
     "four-layer-board.json",
     true,
     {Line(1000, 1000), Arc(1800, 1000, 2000, 1000, 200, 0, 180), Line(2200, 1000),
      Line(3000, 1000), Arc(3000, 2300, 2800, 2300, 200, 0, 90), Line(2800, 2500),
      Line(1000, 2500)},
     "Saved outline part after update FourLayerOutLineMid-Layer 1_CoreSubPart.sldprt"}};

/// The right part of the board, from x = 2800 mil, 50 mil further right.
void MoveRightEdgeOut(nlohmann::json& aBoard)
{
  for (auto& Segment : aBoard["outline"]["segments"])
    for (const char* Key : {"x", "cx"})
      if (Segment.contains(Key) && Segment[Key].get<double>() >= 2800)
        Segment[Key] = Segment[Key].get<double>() + 50;
}

TEST_F(ModelUpdateCommandsTest, AnEdgeMovedUpdatesTheOutlineAsAFreshBuildMakesIt)
{
  for (const TOutlineUpdateCase& Case : cOutlineUpdateCases)
  {
    SCOPED_TRACE(Case.Name);
    Board = Example(Case.Example);
    if (Case.PerLayer)
      WriteSettings({{"MultiLayerMode", 1}});
    else
      WriteSettings({});
    EditBoard([&](nlohmann::json& aBoard) { aBoard["outline"]["segments"] = Case.Segments; });
    ExpectUpdateAsAFreshBuild(MoveRightEdgeOut, "Board Outline", Case.Row);
  }
}

TEST_F(ModelUpdateCommandsTest, TheUpdateDialogBringsEveryTickedBoxAndThePanelsUpdateFindsNoMore)
{
  WriteSettings({{"DoPads", 1}, {"DoTracks", 1}});
  const std::string Built = RunOnBoard("CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string AssemblyBefore = Read(Folder + "/c/Designs/Rectangular.sldasm");
  ASSERT_FALSE(AssemblyBefore.empty());
  // The right edge moves 5000 -> 5500 mil, MH2 to (4700, 1300), and MH5 comes at (3000, 1200).
  EditBoard(
      [](nlohmann::json& aBoard)
      {
        for (auto& Segment : aBoard["outline"]["segments"])
          if (Segment["x"].get<double>() == 5000)
            Segment["x"] = 5500;
        for (auto& Object : aBoard["objects"])
          if (Object.value("name", "") == "MH2")
          {
            Object["x"] = 4700;
            Object["y"] = 1300;
            auto Added = Object;
            Added["name"] = "MH5";
            Added["x"] = 3000;
            Added["y"] = 1200;
            aBoard["objects"].push_back(Added);
            break;
          }
      });

  // No browse: the command finds the board's own sub-assembly.
  const std::string Output =
      RunOnBoard("UpdateOutlinePart",
                 "Tick Board Outline\nTick Non-Plated Mounting\nTick Plated Mounting\nClick OK\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  // The outline and the non-plated holes changed and are saved; the plated hole did not move.
  EXPECT_EQ(Count(Output, "Saved outline part after update RectangularOutLineTop "
                          "Layer_CoreSubPart.sldprt"),
            2u)
      << Output;
  EXPECT_EQ(Count(Output, "Outline part unchanged after update RectangularOutLineTop "
                          "Layer_CoreSubPart.sldprt"),
            1u)
      << Output;
  EXPECT_EQ(Output.find("Failed to activate"), std::string::npos) << Output;
  EXPECT_EQ(Output.find("[messages] Error"), std::string::npos) << Output;

  TSimSwServer Cad;
  const auto Part = Open(Cad, cLayerPart);
  ASSERT_TRUE(Part);
  EXPECT_NEAR(Width(SketchOf(Part, "SwBoardOutlineExtrudeAttribute")), 4500 * cMetresPerMil, 1e-9);
  // Mil from the board origin (1000, 1000): MH1, MH2 moved, MH3 and the new MH5.
  EXPECT_EQ(
      CircleCentres(SketchOf(Part, "BoardOutline_SwNpthMhCutAttribute")),
      (std::vector<std::pair<double, double>>{{200, 200}, {2000, 200}, {3700, 300}, {3800, 2800}}));
  EXPECT_EQ(CircleCentres(SketchOf(Part, "BoardOutline_SwPthMhCutAttribute")),
            (std::vector<std::pair<double, double>>{{200, 2800}}));
  EXPECT_EQ(Read(Folder + "/c/Designs/Rectangular.sldasm"), AssemblyBefore);

  // The panel's Update with the same boxes then finds the model up to date: it changes nothing.
  const std::string PartFile = Folder + "/c/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt";
  const std::string SubFile = Folder + "/c/Designs/RectangularOutLine.sldasm";
  const std::string PartAfterDialog = Read(PartFile), SubAfterDialog = Read(SubFile);
  const std::string Again = Run("'" + Board + "' --panel DoRovezavNew2014",
                                "Tick cbUpdateMode\nTick VST1 > PCB > Board Outline\n"
                                "Tick VST1 > PCB > Holes > Mounting Holes\nClick btnUpdate\n");
  EXPECT_EQ(ExitCode, 0) << Again;
  EXPECT_EQ(Again.find("[messages] Error"), std::string::npos) << Again;
  // Each ticked update ran and said the part unchanged; its sketch, already holding the PCB's
  // geometry, was not even opened, and nothing was written ...
  EXPECT_EQ(Count(Again, "Outline part unchanged after update RectangularOutLineTop "
                         "Layer_CoreSubPart.sldprt"),
            3u)
      << Again;
  EXPECT_EQ(Again.find("Selecting Sketch objects for"), std::string::npos) << Again;
  EXPECT_EQ(Again.find("[cad] saved"), std::string::npos) << Again;
  EXPECT_EQ(Count(Again, "Saved outline part after update"), 0u) << Again;
  // ... with the geometry the dialog had already brought: every document byte-equal.
  EXPECT_EQ(Read(PartFile), PartAfterDialog) << Again;
  EXPECT_EQ(Read(SubFile), SubAfterDialog) << Again;
  EXPECT_EQ(Read(Folder + "/c/Designs/Rectangular.sldasm"), AssemblyBefore) << Again;
}

TEST_F(ModelUpdateCommandsTest, ASilkscreenSketchTheBuildCouldNotExtrudeIsNotDrawnAgainByEachUpdate)
{
  // The generated board's stroked designators make silkscreen text sketches that cannot be
  // extruded: the build leaves each side's sketch alone, without a boss.
  Board = Example("generated-board.json");
  WriteSettings({{"DoOverlays", 1}, {"DoOverlayText", 1}});
  const std::string Built = RunOnBoard("CreateBoardOutlinePart");
  ASSERT_EQ(ExitCode, 0) << Built;
  ASSERT_NE(Built.find("the sketch for TopSilkScreenText is unsuitable for extrusion"),
            std::string::npos)
      << Built;
  const std::string PartFile = Folder + "/c/Designs/GeneratedOutLineTop Layer_CoreSubPart.sldprt";
  const std::string PartBuilt = Read(PartFile);
  const auto SketchNames = [&]
  {
    std::vector<std::string> Names;
    const auto Part = nlohmann::json::parse(Read(PartFile));
    for (const auto& Feature : Part["features"])
      if (Feature.value("type", "") == "ProfileFeature")
        Names.push_back(Feature.value("name", ""));
    return Names;
  };
  const auto NamesBuilt = SketchNames();
  ASSERT_EQ(std::count(NamesBuilt.begin(), NamesBuilt.end(), "TopSilkScreenTextSketch"), 1);
  const std::string Script =
      "Tick cbUpdateMode\nTick VST1 > PCB > Silk Screen Text\nClick btnUpdate\n";
  // An unchanged PCB: the sketch still holds its texts, so nothing is drawn or written, twice.
  for (int Pass = 0; Pass < 2; ++Pass)
  {
    const std::string Out = Run("'" + Board + "' --panel DoRovezavNew2014", Script);
    EXPECT_EQ(ExitCode, 0) << Out;
    EXPECT_EQ(Out.find("[cad] saved"), std::string::npos) << Out;
    EXPECT_TRUE(Read(PartFile) == PartBuilt) << Out;
    EXPECT_EQ(SketchNames(), NamesBuilt) << Out;
  }
}

/// The board component "PCB" of an assembly; empty when it has none.
std::shared_ptr<IComponent2> BoardComponent(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  const auto Root =
      aAssembly ? aAssembly->GetActiveConfiguration()->GetRootComponent3(true) : nullptr;
  for (const auto& C : Root ? Root->GetChildren() : std::vector<std::shared_ptr<IComponent2>>{})
    if (C->Name2().starts_with("PCB-"))
      return C;
  return nullptr;
}

/// The components of an assembly's root.
std::vector<std::shared_ptr<IComponent2>> ComponentsOf(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  const auto Root = aAssembly->GetActiveConfiguration()->GetRootComponent3(true);
  return Root ? Root->GetChildren() : std::vector<std::shared_ptr<IComponent2>>{};
}

bool HasConfiguration(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  for (const auto& Name : aDoc->GetConfigurationNames())
    if (Name == aName)
      return true;
  return false;
}

TEST_F(ModelUpdateCommandsTest, AssemblyConfigurationsShowEachKindOfTheBuiltBoard)
{
  WriteSettings({{"DoPads", 1}, {"DoTracks", 1}, {"DoOverlays", 1}});
  const std::string Built = RunOnBoard("CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string Output = RunOnBoard("SetSwAssemblyConfigurations");
  EXPECT_EQ(ExitCode, 0) << Output;

  TSimSwServer Cad;
  const auto Assembly = Open(Cad, "C:\\Designs\\Rectangular.sldasm");
  ASSERT_TRUE(Assembly);
  const auto Pcb = BoardComponent(Assembly);
  ASSERT_TRUE(Pcb);
  const auto Board = Pcb->GetModelDoc();
  ASSERT_TRUE(Board);
  ASSERT_EQ(Board->GetType(), swDocASSEMBLY);
  const auto Layers = ComponentsOf(Board);
  ASSERT_EQ(Layers.size(), 1u);
  const auto Part = Layers[0]->GetModelDoc();
  ASSERT_TRUE(Part);
  for (const char* Kind : {"Tracks", "Pads", "Overlays"})
  {
    SCOPED_TRACE(Kind);
    EXPECT_TRUE(HasConfiguration(Part, Kind));
    EXPECT_TRUE(HasConfiguration(Board, Kind));
    EXPECT_TRUE(HasConfiguration(Assembly, Kind));
    ASSERT_TRUE(Assembly->ShowConfiguration2(Kind));
    EXPECT_EQ(BoardComponent(Assembly)->ReferencedConfiguration(), Kind);
    ASSERT_TRUE(Board->ShowConfiguration2(Kind));
    EXPECT_EQ(ComponentsOf(Board)[0]->ReferencedConfiguration(), Kind);
  }
  EXPECT_FALSE(HasConfiguration(Part, "Polygons"));
  // In "Tracks" the silkscreen is suppressed, the tracks are not.
  ASSERT_TRUE(Part->ShowConfiguration2("Tracks"));
  int SilkScreen = 0, Tracks = 0;
  for (auto F = Part->FirstFeature(); F; F = F->GetNextFeature())
  {
    if (F->GetTypeName() != "Boss")
      continue;
    if (F->Name().find("SilkScreen") != std::string::npos)
    {
      ++SilkScreen;
      EXPECT_TRUE(F->IsSuppressed()) << F->Name();
    }
    if (F->Name().find("Tracks") != std::string::npos)
    {
      ++Tracks;
      EXPECT_FALSE(F->IsSuppressed()) << F->Name();
    }
  }
  EXPECT_GT(SilkScreen, 0);
  EXPECT_GT(Tracks, 0);
}

TEST_F(ModelUpdateCommandsTest, TheOutliningPcbsBossIsTaggedAndReplacedWhenSentAgain)
{
  WriteSettings({{"DoTracks", 1}});
  const std::string Built = RunOnBoard("CreateBoardOutlinePart");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string Outlining = Example("outlining-pcb.json");
  for (int Send = 1; Send <= 2; ++Send)
  {
    SCOPED_TRACE(Send);
    const std::string Output = Run("'" + Outlining + "' SendOutlineToAssy");
    EXPECT_EQ(ExitCode, 0) << Output;
    EXPECT_EQ(Output.find("[messages] Error"), std::string::npos) << Output;
    TSimSwServer Cad;
    const auto Part = Open(Cad, cLayerPart);
    ASSERT_TRUE(Part);
    // One boss of the outlining run beside the builder's own, no second one.
    EXPECT_EQ(SentBosses(Part), (std::vector<std::string>{"TopTracks"}));
    const auto Tagged = SwProbe::FeatureByTag(Part, "TopTracksBoss");
    ASSERT_TRUE(Tagged);
    EXPECT_EQ(Tagged->Name(), "TopTracks");
  }
}

TEST_F(ModelUpdateCommandsTest, TheGapChecksTemporaryPcbSendsItsTracksIntoTheBoardPart)
{
  WriteSettings({{"DoTracks", 1}, {"KeepTempPcb", 1}});
  // The drive holds no folder of the board yet: the gap check makes it for its temporary PCB.
  ASSERT_FALSE(std::filesystem::exists(Folder + "/c"));
  const std::string Gaps = Run("'" + Board + "' --panel DoRovezavNew2014",
                               "Popup VST1 > PCB > PCB Features > Traces = Check for Gap Errors\n");
  ASSERT_EQ(ExitCode, 0) << Gaps;
  const std::string Temporary = Folder + "/c/Designs/Top LayerTracksOutline.PcbDoc";
  ASSERT_TRUE(std::filesystem::exists(Temporary)) << Gaps;
  // Its marker names the part that receives the outlines: the board's layer part.
  EXPECT_NE(Read(Temporary).find(JsonEscaped(cLayerPart + "=TopTracks")), std::string::npos)
      << Read(Temporary);

  // The host program opens board files by their ".json" name; the document keeps its own.
  const std::string Opened = Write("temporary.json", Read(Temporary));
  // The panel stored its own tree's options; the copper option is set again for the send.
  WriteSettings({{"DoTracks", 1}});
  const std::string Built = RunOnBoard("CreateBoardOutlinePart");
  ASSERT_EQ(ExitCode, 0) << Built;
  std::string PartAfterFirst;
  for (int Send = 1; Send <= 2; ++Send)
  {
    SCOPED_TRACE(Send);
    const std::string Output = Run("'" + Opened + "' SendOutlineToAssy");
    EXPECT_EQ(ExitCode, 0) << Output;
    EXPECT_EQ(Output.find("[messages] Error"), std::string::npos) << Output;
    // The first send changes the part; the same outline sent again leaves it unwritten.
    const std::string PartFile =
        Folder + "/c/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt";
    if (Send == 1)
    {
      EXPECT_NE(Output.find("[cad] saved " + cLayerPart), std::string::npos) << Output;
      PartAfterFirst = Read(PartFile);
    }
    else
    {
      EXPECT_EQ(Output.find("[cad] saved"), std::string::npos) << Output;
      EXPECT_EQ(Read(PartFile), PartAfterFirst);
    }
    TSimSwServer Cad;
    const auto Part = Open(Cad, cLayerPart);
    ASSERT_TRUE(Part);
    EXPECT_EQ(SentBosses(Part), (std::vector<std::string>{"TopTracks"}));
    const auto Tagged = SwProbe::FeatureByTag(Part, "TopTracksBoss");
    ASSERT_TRUE(Tagged);
    EXPECT_EQ(Tagged->Name(), "TopTracks");
  }
}

TEST_F(ModelUpdateCommandsTest, AMarkerNamingAMissingPartOrTheBoardAssemblySaysWhatItTook)
{
  WriteSettings({{"DoTracks", 1}});
  const std::string Outlining = Example("outlining-pcb.json");
  const auto Retarget = [&](const std::string& aFile)
  {
    auto Json = nlohmann::json::parse(Read(Outlining));
    for (auto& Object : Json["objects"])
      if (Object.value("kind", "") == "text" && Object.value("layer", "") == "Top")
        Object["text"] = aFile + "=TopTracks";
    std::ofstream(Outlining, std::ios::trunc) << Json.dump(2);
  };
  // Before any build the part it names is missing.
  std::string Output = Run("'" + Outlining + "' SendOutlineToAssy");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_NE(Output.find("Board part not found : " + cLayerPart), std::string::npos) << Output;
  EXPECT_EQ(Output.find("[cad] saved"), std::string::npos) << Output;

  const std::string Built = RunOnBoard("CreateBoardOutlinePart");
  ASSERT_EQ(ExitCode, 0) << Built;
  // A marker naming the board sub-assembly gives its primary sub-part, the layer part.
  Retarget("C:\\Designs\\RectangularOutLine.sldasm");
  Output = Run("'" + Outlining + "' SendOutlineToAssy");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("[messages] Error"), std::string::npos) << Output;
  TSimSwServer Cad;
  const auto Part = Open(Cad, cLayerPart);
  ASSERT_TRUE(Part);
  EXPECT_EQ(SentBosses(Part), (std::vector<std::string>{"TopTracks"}));
}

TEST_F(ModelUpdateCommandsTest, AReusedBoardIsNeitherBuiltNorSavedAgain)
{
  const std::string Sub = Folder + "/c/Designs/RectangularOutLine.sldasm";
  const std::string Part = Folder + "/c/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt";
  WriteSettings({{"DoTracks", 1}});
  const std::string Built = RunOnBoard("CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  ASSERT_NE(Built.find("[cad] saved " + cLayerPart), std::string::npos) << Built;
  const std::string SubBefore = Read(Sub), PartBefore = Read(Part);
  ASSERT_FALSE(PartBefore.empty());
  // The PCB changes; the reused board keeps the model's old outline.
  EditBoard(
      [](nlohmann::json& aBoard)
      {
        for (auto& Segment : aBoard["outline"]["segments"])
          if (Segment["x"].get<double>() == 5000)
            Segment["x"] = 5500;
      });

  WriteSettings({{"DoTracks", 1}, {"ReUsePcbPart", 1}});
  const std::string Second = RunOnBoard("CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << Second;
  EXPECT_EQ(Second.find("[cad] saved C:\\Designs\\RectangularOutLine"), std::string::npos)
      << Second;
  EXPECT_NE(Second.find("[cad] saved C:\\Designs\\Rectangular.sldasm"), std::string::npos)
      << Second;
  EXPECT_EQ(Read(Sub), SubBefore);
  EXPECT_EQ(Read(Part), PartBefore);
  // The new product assembly places the reused board.
  TSimSwServer Cad;
  const auto Assembly = Open(Cad, "C:\\Designs\\Rectangular.sldasm");
  ASSERT_TRUE(Assembly);
  const auto Pcb = BoardComponent(Assembly);
  ASSERT_TRUE(Pcb);
  EXPECT_TRUE(SameText(ExtractFileName(Pcb->GetPathName()), "RectangularOutLine.sldasm"))
      << Pcb->GetPathName();
}

TEST_F(ModelUpdateCommandsTest, TracksOfALayerNoLayerPartTakesAreReportedOnARowEach)
{
  // Five copper layers over four prepregs: the two inner prepregs take no copper, so Mid-Layer 2,
  // bordered by them only, is in no layer part; Mid-Layer 4 is in no record of the stack-up.
  Board = Example("four-layer-board.json");
  EditBoard(
      [](nlohmann::json& aBoard)
      {
        aBoard["layers"] = nlohmann::json::array();
        for (int I = 1; I <= 4; ++I)
          aBoard["layers"].push_back({{"layer", "Dielectric" + std::to_string(I)},
                                      {"type", "prepreg"},
                                      {"height", 8},
                                      {"constant", 3.9},
                                      {"material", "2116"}});
        aBoard["stackup"]["layers"] = {
            {{"layer", "Top"}, {"copper", 1.4}, {"dielectric", "Dielectric1"}},
            {{"layer", "Mid1"}, {"copper", 0.7}, {"dielectric", "Dielectric2"}},
            {{"layer", "Mid2"}, {"copper", 0.7}, {"dielectric", "Dielectric3"}},
            {{"layer", "Mid3"}, {"copper", 0.7}, {"dielectric", "Dielectric4"}},
            {{"layer", "Bottom"}, {"copper", 1.4}}};
        for (const char* Layer : {"Top", "Mid2", "Mid4"})
          aBoard["objects"].push_back({{"kind", "track"},
                                       {"layer", Layer},
                                       {"x1", 1500},
                                       {"y1", 1300},
                                       {"x2", 2500},
                                       {"y2", 1300},
                                       {"width", 20}});
      });
  WriteSettings({{"MultiLayerMode", 1}, {"DoTracks", 1}});
  const std::string Built = RunOnBoard("CreateBoardOutlinePart");
  ASSERT_EQ(ExitCode, 0) << Built;
  EXPECT_NE(Read(Folder + "/c/Designs/FourLayerOutLineTop Layer_PrePregSubPart.sldprt")
                .find("\"Top Layer_PrePregTopTracks\""),
            std::string::npos);
  const auto Rows = [&](const std::string& aText)
  {
    int Count = 0;
    for (size_t At = Built.find(aText); At != std::string::npos; At = Built.find(aText, At + 1))
      ++Count;
    return Count;
  };
  EXPECT_EQ(Rows("no Tracks feature made"), 2) << Built;
  EXPECT_EQ(Rows("Mid-Layer 2 : no Tracks feature made, the layer lies between prepreg layers "
                 "only"),
            1)
      << Built;
  EXPECT_EQ(Rows("Mid-Layer 4 : no Tracks feature made, the layer is in no layer part of the "
                 "stack-up"),
            1)
      << Built;
}

TEST_F(ModelUpdateCommandsTest, EachRowForTracksNoLayerPartTakesGivesTheTrueReason)
{
  // A track on each named layer; the board's rows about tracks no layer part takes, and one
  // feature that takes an inner layer's tracks.
  struct TCase
  {
    const char* Example;
    std::vector<const char*> TrackLayers;
    void (*EditStack)(nlohmann::json& aBoard);
    const char* Command;
    std::vector<std::string> Rows;
    const char* PartFile;
    const char* Feature;
  };
  const TCase Cases[] = {
      // A surface material under the top layer takes no copper; the core takes Mid-Layer 1.
      {"four-layer-board.json",
       {"Top", "Mid1", "Mid2", "Bottom"},
       [](nlohmann::json& aBoard) { aBoard["layers"][0]["type"] = "surfaceMaterial"; },
       "CreateBoardOutlinePart",
       {"Top Layer : no Tracks feature made, the dielectrics beside the layer take no copper "
        "(above it: none, below it: surface material)"},
       "FourLayerOutLineMid-Layer 1_CoreSubPart.sldprt",
       "Mid-Layer 1_CoreTopTracks"},
      // A core without thickness gets no board extrusion, so its two layers' tracks have nothing
      // to stand on; the top prepreg's part takes the top layer's.
      {"four-layer-board.json",
       {"Top", "Mid1", "Mid2"},
       [](nlohmann::json& aBoard) { aBoard["layers"][1]["height"] = 0; },
       "CreateBoardOutlinePart",
       {"Mid-Layer 1 : no Tracks feature made, the board extrusion Mid-Layer 1_Core was not made",
        "Mid-Layer 2 : no Tracks feature made, the board extrusion Mid-Layer 1_Core was not "
        "made"},
       "FourLayerOutLineTop Layer_PrePregSubPart.sldprt",
       "Top Layer_PrePregTopTracks"},
      // Each rigid region's first record takes its two upper layers, its last one the two lower
      // layers: only Mid-Layer 3, in no region's stack, is missed, once for the whole board.
      {"rigid-flex-board.json",
       {"Top", "Mid1", "Mid2", "Bottom", "Mid3"},
       [](nlohmann::json&) {},
       "CreateSolidWorksAssembly",
       {"Mid-Layer 3 : no Tracks feature made, the layer is in no layer part of the stack-up"},
       "RigidFlexOutLineRigid1Top Layer_PrePregSubPart.sldprt",
       "Top Layer_PrePregBottomTracks"},
      // A rigid stack of two layers that are not flex forms no record: no region takes the
      // board's middle layers, whatever lies beside them in the board's stack.
      {"rigid-flex-board.json",
       {"Top", "Mid1", "Mid2", "Bottom"},
       [](nlohmann::json& aBoard)
       {
         aBoard["stackup"]["master"]["substacks"][0]["layers"] = {
             {{"layer", "Top"}, {"copper", 0.035}, {"dielectric", "Dielectric2"}},
             {{"layer", "Bottom"}, {"copper", 0.035}}};
       },
       "CreateSolidWorksAssembly",
       {"Mid-Layer 1 : no Tracks feature made, the layer is in no layer part of the board's "
        "regions",
        "Mid-Layer 2 : no Tracks feature made, the layer is in no layer part of the board's "
        "regions"},
       nullptr,
       nullptr},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(std::string(Case.Example) + " " + Case.Rows.front());
    std::filesystem::remove_all(Folder + "/c/Designs");
    Board = Example(Case.Example);
    const bool Metric = std::string(Case.Example) == "rigid-flex-board.json";
    EditBoard(
        [&](nlohmann::json& aBoard)
        {
          Case.EditStack(aBoard);
          // Inside the board (and the first rigid region).
          for (const char* Layer : Case.TrackLayers)
            aBoard["objects"].push_back({{"kind", "track"},
                                         {"layer", Layer},
                                         {"x1", Metric ? 20 : 1500},
                                         {"y1", Metric ? 30 : 1300},
                                         {"x2", Metric ? 40 : 2500},
                                         {"y2", Metric ? 30 : 1300},
                                         {"width", Metric ? 0.5 : 20}});
        });
    WriteSettings({{"MultiLayerMode", 1}, {"DoTracks", 1}});
    const std::string Built = RunOnBoard(Case.Command);
    ASSERT_EQ(ExitCode, 0) << Built;
    std::vector<std::string> Rows;
    for (size_t At = Built.find("no Tracks feature made"); At != std::string::npos;
         At = Built.find("no Tracks feature made", At + 1))
    {
      const size_t Begin = Built.rfind("Error | ", At) + std::string("Error | ").size();
      Rows.push_back(Built.substr(Begin, Built.find('\n', At) - Begin));
    }
    EXPECT_EQ(Rows, Case.Rows) << Built;
    if (!Case.PartFile)
      continue;
    TSimSwServer Cad;
    const auto Part = Open(Cad, std::string("C:\\Designs\\") + Case.PartFile);
    ASSERT_TRUE(Part);
    EXPECT_TRUE(SwProbe::FeatureByTag(Part, std::string(Case.Feature) + "_Attribute"));
  }
}

TEST_F(ModelUpdateCommandsTest, EveryCopperLayerOfASixteenLayerBoardHasItsTracksInItsLayerPart)
{
  // A 16-layer board as it is pressed: a prepreg under the top layer, then cores and prepregs in
  // turn down to a prepreg over the bottom layer (8 mil prepregs, 5 mil cores), one 20 mil track
  // on each copper layer from (1500, 1100 + 50 k) to (2500, 1100 + 50 k) mil, k = 0 for the top.
  Board = Example("four-layer-board.json");
  constexpr int cLayers = 16;
  const auto LayerId = [](int k) {
    return k == 0 ? std::string("Top") : k == cLayers - 1 ? "Bottom" : "Mid" + std::to_string(k);
  };
  const auto IsCore = [](int aRecord) { return aRecord % 2 == 1; };
  const auto Height = [&](int aRecord) { return IsCore(aRecord) ? 5.0 : 8.0; };
  EditBoard(
      [&](nlohmann::json& aBoard)
      {
        aBoard["layers"] = nlohmann::json::array();
        for (int d = 0; d < cLayers - 1; ++d)
          aBoard["layers"].push_back({{"layer", "Dielectric" + std::to_string(d + 1)},
                                      {"type", IsCore(d) ? "core" : "prepreg"},
                                      {"height", Height(d)},
                                      {"constant", IsCore(d) ? 4.2 : 3.9},
                                      {"material", IsCore(d) ? "FR-4" : "2116"}});
        aBoard["stackup"]["layers"] = nlohmann::json::array();
        for (int k = 0; k < cLayers; ++k)
        {
          nlohmann::json Entry = {{"layer", LayerId(k)},
                                  {"copper", k == 0 || k == cLayers - 1 ? 1.4 : 0.7}};
          if (k < cLayers - 1)
            Entry["dielectric"] = "Dielectric" + std::to_string(k + 1);
          aBoard["stackup"]["layers"].push_back(Entry);
        }
        auto& Objects = aBoard["objects"];
        Objects.erase(std::remove_if(Objects.begin(), Objects.end(),
                                     [](const nlohmann::json& aObject)
                                     { return aObject.value("kind", "") == "track"; }),
                      Objects.end());
        for (int k = 0; k < cLayers; ++k)
          Objects.push_back({{"kind", "track"},
                             {"layer", LayerId(k)},
                             {"x1", 1500},
                             {"y1", 1100 + 50 * k},
                             {"x2", 2500},
                             {"y2", 1100 + 50 * k},
                             {"width", 20}});
      });
  // The host's layer names, and the stack-up records: one per copper layer but the bottom one,
  // named after it and its dielectric; the last one takes the bottom layer's name.
  const auto LayerName = [&](int k)
  {
    return k == 0             ? std::string("Top Layer")
           : k == cLayers - 1 ? "Bottom Layer"
                              : "Mid-Layer " + std::to_string(k);
  };
  const auto RecordName = [&](int r)
  { return LayerName(r == cLayers - 2 ? cLayers - 1 : r) + (IsCore(r) ? "_Core" : "_PrePreg"); };
  // The top prepreg takes the top layer, each core both of its faces, the bottom prepreg the
  // bottom layer; the prepregs between cores take none.
  struct TExpected
  {
    int Record;
    bool Upper;
  };
  std::vector<TExpected> Holder(cLayers);
  Holder[0] = {0, true};
  Holder[cLayers - 1] = {cLayers - 2, false};
  for (int r = 1; r < cLayers - 2; r += 2)
  {
    Holder[r] = {r, true};
    Holder[r + 1] = {r, false};
  }
  // The board's top face is z = 0; a record starts below the dielectrics of those above it.
  const auto FaceZ = [&](int aRecord, bool aUpper)
  {
    double Mil = 0;
    for (int r = 0; r < aRecord + (aUpper ? 0 : 1); ++r)
      Mil += Height(r);
    return -Mil * cMetresPerMil;
  };

  WriteSettings({{"MultiLayerMode", 1}, {"DoTracks", 1}});
  const std::string Built = RunOnBoard("CreateBoardOutlinePart");
  ASSERT_EQ(ExitCode, 0) << Built;
  EXPECT_EQ(Built.find("[messages] Error"), std::string::npos) << Built;
  EXPECT_EQ(Count(Built, "no Tracks feature made"), 0u) << Built;

  TSimSwServer Cad;
  std::vector<int> TracksFeatures(cLayers - 1, 0);
  for (int k = 0; k < cLayers; ++k)
  {
    SCOPED_TRACE(LayerName(k));
    const auto [Record, Upper] = Holder[k];
    const std::string Name = RecordName(Record) + (Upper ? "TopTracks" : "BottomTracks");
    const std::string File = "FourLayerOutLine" + RecordName(Record) + "SubPart.sldprt";
    ++TracksFeatures[Record];
    const auto Part = Open(Cad, "C:\\Designs\\" + File);
    ASSERT_TRUE(Part);
    const auto Feature = SwProbe::FeatureByTag(Part, Name + "_Attribute");
    ASSERT_TRUE(Feature) << File;
    EXPECT_EQ(Feature->Name(), Name);
    // Tagged as copper of tracks, like the top and bottom tracks of a board built as one.
    const auto Document = nlohmann::json::parse(Read(Folder + "/c/Designs/" + File));
    std::string Element;
    for (const auto& F : Document["features"])
      if (F.value("name", "") == Name)
        for (const auto& Sub : F.value("subFeatures", nlohmann::json::array()))
          if (Sub.contains("attribute"))
            Element = Sub["attribute"]["values"].value("SwElementName", "");
    EXPECT_EQ(Element, "Tracks");
    // The track's two long sides, 10 mil either side of its centre line (the board origin is
    // (1000, 1000) mil), on the record's face that the layer lies on.
    std::vector<std::array<double, 4>> Sides;
    for (const auto& S : SketchOfFeature(Part, Name))
    {
      EXPECT_NEAR(S.Start[2], FaceZ(Record, Upper), 1e-9);
      EXPECT_NEAR(S.End[2], FaceZ(Record, Upper), 1e-9);
      if (S.Type == swSketchLINE)
        Sides.push_back({std::round(std::min(S.Start[0], S.End[0]) / cMetresPerMil),
                         std::round(std::max(S.Start[0], S.End[0]) / cMetresPerMil),
                         std::round(S.Start[1] / cMetresPerMil),
                         std::round(S.End[1] / cMetresPerMil)});
    }
    std::sort(Sides.begin(), Sides.end(),
              [](const auto& aLeft, const auto& aRight) { return aLeft[2] < aRight[2]; });
    const double Y = 100 + 50 * k;
    EXPECT_EQ(Sides, (std::vector<std::array<double, 4>>{{500, 1500, Y - 10, Y - 10},
                                                         {500, 1500, Y + 10, Y + 10}}));
  }
  // No other tracks feature: the prepregs between cores hold none, the others one per layer.
  for (int r = 0; r < cLayers - 1; ++r)
  {
    SCOPED_TRACE(RecordName(r));
    const std::string Part =
        Read(Folder + "/c/Designs/FourLayerOutLine" + RecordName(r) + "SubPart.sldprt");
    ASSERT_FALSE(Part.empty());
    EXPECT_EQ(Count(Part, "Tracks_Attribute\""), static_cast<size_t>(TracksFeatures[r]));
  }

  // Tracks alone: one part for the whole board with the top and bottom layers' tracks only.
  std::filesystem::remove_all(Folder + "/c/Designs");
  WriteSettings({{"DoTracks", 1}});
  const std::string Single = RunOnBoard("CreateBoardOutlinePart");
  ASSERT_EQ(ExitCode, 0) << Single;
  EXPECT_EQ(Count(Single, "no Tracks feature made"), 0u) << Single;
  std::vector<std::string> Parts;
  for (const auto& Entry : std::filesystem::directory_iterator(Folder + "/c/Designs"))
    if (Entry.path().extension() == ".sldprt")
      Parts.push_back(Entry.path().filename().string());
  ASSERT_EQ(Parts, std::vector<std::string>{"FourLayerOutLineTop Layer_PrePregSubPart.sldprt"});
  // A session of its own: the first one holds the multi-layer part of that name.
  TSimSwServer SingleCad;
  const auto Part = Open(SingleCad, "C:\\Designs\\" + Parts[0]);
  ASSERT_TRUE(Part);
  std::vector<std::string> Tracks;
  for (auto F = Part->FirstFeature(); F; F = F->GetNextFeature())
    if (F->Name().find("Tracks") != std::string::npos)
      Tracks.push_back(F->Name());
  EXPECT_EQ(Tracks,
            (std::vector<std::string>{"BoardOutlineTopTracks", "BoardOutlineBottomTracks"}));
  const std::pair<const char*, double> Outer[] = {{"BoardOutlineTopTracks", 100},
                                                  {"BoardOutlineBottomTracks", 850}};
  for (const auto& [Name, Y] : Outer)
  {
    std::vector<double> Ys;
    for (const auto& S : SketchOfFeature(Part, Name))
      if (S.Type == swSketchLINE)
        Ys.push_back(std::round(S.Start[1] / cMetresPerMil));
    std::sort(Ys.begin(), Ys.end());
    EXPECT_EQ(Ys, (std::vector<double>{Y - 10, Y + 10})) << Name;
  }
}

TEST_F(ModelUpdateCommandsTest, ThePanelsUpdateReachesEveryLayerPartOfABoardBuiltPerRecord)
{
  Board = Example("four-layer-board.json");
  WriteSettings({{"MultiLayerMode", 1}});
  const std::string Built = RunOnBoard("CreateBoardOutlinePart");
  ASSERT_EQ(ExitCode, 0) << Built;
  std::vector<std::string> Parts;
  for (const auto& Entry : std::filesystem::directory_iterator(Folder + "/c/Designs"))
    if (Entry.path().filename().string().ends_with("SubPart.sldprt"))
      Parts.push_back(Entry.path().filename().string());
  std::sort(Parts.begin(), Parts.end());
  ASSERT_EQ(Parts, (std::vector<std::string>{"FourLayerOutLineBottom Layer_PrePregSubPart.sldprt",
                                             "FourLayerOutLineMid-Layer 1_CoreSubPart.sldprt",
                                             "FourLayerOutLineTop Layer_PrePregSubPart.sldprt"}))
      << Built;

  // The right edge moves 3000 -> 3200 mil, MH1 to (1300, 1250), and a 20 mil track comes on
  // Mid-Layer 1 from (1500, 1300) to (2500, 1300).
  EditBoard(
      [](nlohmann::json& aBoard)
      {
        for (auto& Segment : aBoard["outline"]["segments"])
          if (Segment["x"].get<double>() == 3000)
            Segment["x"] = 3200;
        for (auto& Object : aBoard["objects"])
          if (Object.value("name", "") == "MH1")
          {
            Object["x"] = 1300;
            Object["y"] = 1250;
          }
        aBoard["objects"].push_back({{"kind", "track"},
                                     {"layer", "Mid1"},
                                     {"x1", 1500},
                                     {"y1", 1300},
                                     {"x2", 2500},
                                     {"y2", 1300},
                                     {"width", 20}});
      });
  const std::string Output =
      Run("'" + Board + "' --panel DoRovezavNew2014",
          "Tick cbUpdateMode\nTick VST1 > PCB > Board Outline\n"
          "Tick VST1 > PCB > Holes > Mounting Holes\n"
          "Tick VST1 > PCB > Layers > Mid-Layer 1 > Traces\nClick btnUpdate\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("[messages] Error"), std::string::npos) << Output;

  TSimSwServer Cad;
  for (const auto& Name : Parts)
  {
    SCOPED_TRACE(Name);
    // One line names the part for each update: the outline and the moved non-plated hole are
    // saved, the plated hole that stayed is not.
    EXPECT_EQ(Count(Output, "Saved outline part after update " + Name), 2u) << Output;
    EXPECT_EQ(Count(Output, "Outline part unchanged after update " + Name), 1u) << Output;
    const auto Part = Open(Cad, "C:\\Designs\\" + Name);
    ASSERT_TRUE(Part);
    // The part's own layer extrusion, named after its record.
    const std::string Record = Name.substr(std::string("FourLayerOutLine").size(),
                                           Name.size() - std::string("FourLayerOutLine").size() -
                                               std::string("SubPart.sldprt").size());
    const auto Layer = SketchOfFeature(Part, Record);
    EXPECT_NEAR(Width(Layer), 2200 * cMetresPerMil, 1e-9);
    // MH1 moved to (300, 250) mil from the board origin, MH2 stays at (1800, 1300).
    EXPECT_EQ(CircleCentres(SketchOfFeature(Part, Record + "_NonPlatedMountingHoles")),
              (std::vector<std::pair<double, double>>{{300, 250}}));
    EXPECT_EQ(CircleCentres(SketchOfFeature(Part, Record + "_PlatedMountingHoles")),
              (std::vector<std::pair<double, double>>{{1800, 1300}}));
  }
  const auto Mid = Open(Cad, "C:\\Designs\\FourLayerOutLineMid-Layer 1_CoreSubPart.sldprt");
  ASSERT_TRUE(Mid);
  const auto Track = SketchOfFeature(Mid, "Mid-Layer 1_CoreTopTracks");
  double Low = 1, High = -1;
  for (const auto& S : Track)
    for (const auto& P : {S.Start, S.End})
    {
      Low = std::min(Low, P[0]);
      High = std::max(High, P[0]);
    }
  EXPECT_NEAR(Low, 0.0127, 1e-6);
  EXPECT_NEAR(High, 0.0381, 1e-6);
}

TEST_F(ModelUpdateCommandsTest, TheKeepoutUpdateOfABoardBuiltAsOnePartKeepsOneBossPerSide)
{
  // The four-layer board as one part, its top keep-out frame a boss of its own.
  Board = Example("four-layer-board.json");
  WriteSettings({{"DoKeepouts", 1}, {"DoPads", 1}});
  const std::string Built = RunOnBoard("CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string PartFile =
      Folder + "/c/Designs/FourLayerOutLineTop Layer_PrePregSubPart.sldprt";
  const std::string Files[] = {PartFile, Folder + "/c/Designs/FourLayerOutLine.sldasm",
                               Folder + "/c/Designs/FourLayer.sldasm"};
  std::vector<std::string> Before;
  for (const auto& File : Files)
    Before.push_back(Read(File));
  ASSERT_FALSE(Before[0].empty()) << Built;

  // With the product assembly active and with nothing open, twice each: the boss is updated in
  // place, no copy is added, and nothing is said to be unsupported.
  for (const std::string Active : {"--cad 'C:\\Designs\\FourLayer.sldasm' ", ""})
    for (int Run = 0; Run < 2; ++Run)
    {
      SCOPED_TRACE(Active + std::to_string(Run));
      const std::string Output =
          this->Run(Active + "'" + Board + "' --panel DoRovezavNew2014",
                    "Tick cbUpdateMode\nTick VST1 > PCB > Keepouts\nClick btnUpdate\n");
      EXPECT_EQ(ExitCode, 0) << Output;
      EXPECT_EQ(Output.find("[messages] Error"), std::string::npos) << Output;
      EXPECT_EQ(Output.find("Added Boss"), std::string::npos) << Output;
      TSimSwServer Cad;
      const auto Part = Open(Cad, "C:\\Designs\\FourLayerOutLineTop Layer_PrePregSubPart.sldprt");
      ASSERT_TRUE(Part);
      std::vector<std::string> Keepouts;
      for (auto F = Part->FirstFeature(); F; F = F->GetNextFeature())
        if (F->GetTypeName() == "Boss" &&
            (F->Name().find("Keepouts") != std::string::npos || F->Name().starts_with("Boss-")))
          Keepouts.push_back(F->Name());
      EXPECT_EQ(Keepouts, std::vector<std::string>{"TopKeepouts"}) << Output;
      for (size_t i = 0; i < std::size(Files); ++i)
        EXPECT_EQ(Read(Files[i]), Before[i]) << Files[i] << "\n" << Output;
    }
}

TEST_F(ModelUpdateCommandsTest, EachPadImportReadsItsOwnSide)
{
  // The board part built without pads: each side's import names its own side as not found.
  const std::string Built = RunOnBoard("CreateBoardOutlinePart");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::pair<const char*, const char*> Sides[] = {{"ImportTopPads", "Top"},
                                                       {"ImportBottomPads", "Bottom"}};
  for (const auto& [Command, Side] : Sides)
  {
    SCOPED_TRACE(Command);
    const std::string Other = std::string(Side) == "Top" ? "Bottom" : "Top";
    const std::string Output = Run("--cad '" + cLayerPart + "' '" + Board + "' " + Command);
    EXPECT_EQ(ExitCode, 0) << Output;
    EXPECT_NE(Output.find(std::string("No ") + Side + " Pads feature found in : "),
              std::string::npos)
        << Output;
    EXPECT_EQ(Output.find("No " + Other + " Pads feature found"), std::string::npos) << Output;
  }
}

TEST_F(ModelUpdateCommandsTest, TheOutliningCheckNamesEachActionAndSaysWhenAllIsWell)
{
  WriteSettings({{"DoPads", 1}, {"DoTracks", 1}});
  const std::string Output = RunOnBoard("CheckForOutlining");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(
      InOrder(Output, {"Outlining checked : Top Pads", "Outlining checked : Bottom Pads",
                       "Outlining checked : Top Tracks", "Outlining checked : Bottom Tracks",
                       "No outlining problems found", "Total Time"}));
  EXPECT_EQ(Output.find("[cad]"), std::string::npos) << Output;
}

TEST_F(ModelUpdateCommandsTest, TheJumpGoesToTheSegmentSelectedInTheSketchUnderEdit)
{
  const std::string Built = RunOnBoard("CreateBoardOutlinePart");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string Output =
      Run("--cad '" + cLayerPart + "' '" + Board + "' JumpToSketchElementLocation",
          "Cad Edit sketch BoardOutline\nCad Select segment BoardOutline > 1\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(
      InOrder(Output, {"[cad] Edit sketch BoardOutline", "[cad] Select segment BoardOutline > 1",
                       "[command] JumpToSketchElementLocation",
                       // The board's (5000, 1000) mil, from its origin at (1000, 1000).
                       "[process] PCB:Jump Object=location|Location.X=4000|Location.Y=0"}));
  EXPECT_EQ(Output.find("No sketch activated"), std::string::npos) << Output;
}

} // namespace
