// Bringing PCB changes into a model the extension built, end to end through the host program on
// copies of the examples: the update dialog with several boxes ticked, the outlines of an
// outlining PCB sent twice, the configurations per feature kind, and the outlining check's report.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/win/Files.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/cad/SwProbe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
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
    return RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM + "' " +
                              Answering + " --registry '" + Folder + "/registry.json' " +
                              aArguments + " 2>&1 < /dev/null",
                          ExitCode);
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

TEST_F(ModelUpdateCommandsTest, TheUpdateDialogBringsEveryTickedBoxIntoTheBoardPart)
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

  const std::string Output =
      RunOnBoard("UpdateOutlinePart", "Pick " + cLayerPart +
                                          "\nTick Board Outline\nTick Non-Plated Mounting\n"
                                          "Tick Plated Mounting\nClick OK\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Count(Output, "Saved outline part after update"), 3u) << Output;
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
    std::vector<std::string> Sent;
    for (auto F = Part->FirstFeature(); F; F = F->GetNextFeature())
      if (F->GetTypeName() == "Boss" && !F->Name().starts_with("BoardOutline"))
        Sent.push_back(F->Name());
    EXPECT_EQ(Sent, (std::vector<std::string>{"TopTracks"}));
    const auto Tagged = SwProbe::FeatureByTag(Part, "TopTracksBoss");
    ASSERT_TRUE(Tagged);
    EXPECT_EQ(Tagged->Name(), "TopTracks");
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
