// Bringing PCB changes into a model the extension built, end to end through the host program on
// copies of the examples: the update dialog with several boxes ticked, the outlines of an
// outlining PCB sent twice, the configurations per feature kind, and the outlining check's report.
#include "platform/cad/sim/SimSldWorks.h"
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
#include <cmath>
#include <filesystem>
#include <fstream>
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
