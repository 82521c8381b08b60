// The docked panel's Update right after a build, through the host program, on every example board
// built with every feature option on: with every box of the panel's PCB branch ticked, the update
// of an unchanged PCB finds every document as the build wrote it and writes none of them, says so,
// and a second identical update does the same. A rigid-flex model, whose board is one part per
// region and so not a board document the update can reach, is refused by each update and the run
// fails.
// On the generated board, whose tracks hold shapes that do not close, a moved track is sketched as
// a build of the changed PCB sketches it, and the same update again writes nothing; so too with
// large design mode, whose build packs the tracks into several bosses.
#include "platform/host/sim/SimAwkwardBoard.h"
#include "platform/win/Files.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

/// One example board: its file, the settings file the examples give it, whether it is built one
/// part per stack-up record, the panel boxes of its PCB branch (paths below "VST1 > PCB"), the rows
/// the update must show, for a model the update cannot reach the one row that refuses it, and
/// whether it is built in large design mode.
struct TChainBoard
{
  const char* Name;
  const char* File;
  const char* Settings;
  bool MultiLayer;
  std::vector<std::string> Boxes;
  std::vector<std::string> Rows;
  const char* Refused = nullptr;
  bool LargeDesign = false;
};

void PrintTo(const TChainBoard& aBoard, std::ostream* aOut)
{
  *aOut << aBoard.Name;
}

/// Every feature option of the build on.
const std::vector<std::string> cEveryFeature = {
    "DoPads",        "DoVias",        "DoTracks",      "DoPolygons", "DoPlanes",   "DoOverlays",
    "DoOverlayText", "DoAllPadHoles", "DoAllViaHoles", "DoCutOuts",  "DoKeepouts", "DoHeightRules"};

/// The boxes an update offers also to a board without any of their kind, so that its update takes
/// away what the model still has: cut-outs and the pin, mounting and via holes.
std::vector<std::string> WithOfferedBoxes(std::vector<std::string> aBoxes)
{
  for (const char* Box :
       {"Cut Outs", "Holes > Pin Holes", "Holes > Mounting Holes", "Holes > Via Holes"})
    if (std::find(aBoxes.begin(), aBoxes.end(), Box) == aBoxes.end())
      aBoxes.emplace_back(Box);
  return aBoxes;
}

/// The boxes of a one-part board's keep-outs, height rules (offered in update mode also to a
/// board without any), copper and silkscreen.
std::vector<std::string> WithFeatures(std::vector<std::string> aBoxes)
{
  aBoxes = WithOfferedBoxes(std::move(aBoxes));
  for (const char* Box :
       {"Keepouts", "Height Rules", "PCB Features > Pads", "PCB Features > Vias",
        "PCB Features > Traces", "PCB Features > Polygons", "Silk Screen", "Silk Screen Text"})
    aBoxes.emplace_back(Box);
  return aBoxes;
}

/// A board part (one-part board) that an update of the board part or of its copper left as it was.
std::string Unchanged(const std::string& aPart)
{
  return "Outline part unchanged after update " + aPart;
}

std::string Unchanged(const std::string& aFeature, const std::string& aPart)
{
  return "Unchanged " + aFeature + " in " + aPart;
}

std::vector<TChainBoard> Boards()
{
  const std::vector<std::string> Holes = {"Holes > Pin Holes", "Holes > Mounting Holes",
                                          "Holes > Via Holes"};
  std::vector<std::string> RectBoxes = {"Board Outline", "Cut Outs"};
  RectBoxes.insert(RectBoxes.end(), Holes.begin(), Holes.end());
  RectBoxes = WithFeatures(RectBoxes);
  // The rows of the rectangular example's part (the step-model and variant boards are copies of it
  // under their own names): the board part, the copper of both sides and the bottom GND pour.
  const auto RectRows = [](const std::string& aPart) -> std::vector<std::string>
  {
    return {Unchanged(aPart), Unchanged("BoardOutlineTopPads", aPart),
            Unchanged("BoardOutlineTopTracks", aPart), Unchanged("BoardOutlineBottomTracks", aPart),
            Unchanged("Bottom LayerGND", aPart)};
  };
  const std::string Round = "RoundOutLineTop Layer_CoreSubPart.sldprt";
  const std::string Generated = "GeneratedOutLineTop Layer_CoreSubPart.sldprt";
  const std::string Check = "OutlineToCheckOutLineTop Layer_CoreSubPart.sldprt";
  const std::string Outlining = "RectangularOutliningOutLineTop Layer_CoreSubPart.sldprt";
  const std::string Marked = "Holes To MarkOutLineTop Layer_CoreSubPart.sldprt";
  std::vector<std::string> FourBoxes = {"Board Outline", "Holes > Mounting Holes",
                                        "Holes > Via Holes", "Keepouts", "Height Rules"};
  for (const char* Layer : {"Top Layer", "Mid-Layer 1", "Bottom Layer"})
    for (const char* Feature : {"Pads", "Vias", "Traces", "Polygons"})
      FourBoxes.push_back(std::string("Layers > ") + Layer + " > " + Feature);
  FourBoxes.insert(FourBoxes.end(), {"Silk Screen", "Silk Screen Text"});
  FourBoxes = WithOfferedBoxes(FourBoxes);
  const std::string FourTop = "FourLayerOutLineTop Layer_PrePregSubPart.sldprt";
  const std::string FourCore = "FourLayerOutLineMid-Layer 1_CoreSubPart.sldprt";
  const std::string FourBottom = "FourLayerOutLineBottom Layer_PrePregSubPart.sldprt";
  return {
      {"Rectangular", "rectangular-board.json", "", false, RectBoxes,
       RectRows("RectangularOutLineTop Layer_CoreSubPart.sldprt")},
      {"Round",
       "round-board.json",
       "",
       false,
       WithFeatures({"Board Outline", Holes[0], Holes[1], Holes[2]}),
       {Unchanged(Round), Unchanged("BoardOutlineTopPads", Round)}},
      // 10,000 objects: the tracks of both sides (13,767 arcs) hold shapes that do not close,
      // which the build sketches apart from the bosses.
      {"Generated",
       "generated-board.json",
       "",
       false,
       WithFeatures({"Board Outline", Holes[0], Holes[2]}),
       {Unchanged(Generated), Unchanged("BoardOutlineTopTracks", Generated),
        Unchanged("BoardOutlineBottomTracks", Generated)}},
      // Large design mode: the tracks of each side in packs of 500 shapes, a boss each.
      {"GeneratedInPacks",
       "generated-board.json",
       "",
       false,
       WithFeatures({"Board Outline", Holes[0], Holes[2]}),
       {Unchanged(Generated), Unchanged("BoardOutlineTopTracks", Generated),
        Unchanged("BoardOutlineBottomTracks", Generated)},
       nullptr,
       true},
      {"OutlineToCheck",
       "outline-to-check.json",
       "",
       false,
       WithFeatures({"Board Outline", Holes[0]}),
       {Unchanged(Check)}},
      {"HolesToMark",
       "holes-to-mark.json",
       "",
       false,
       WithFeatures({"Board Outline", "Cut Outs", Holes[0], Holes[1]}),
       {Unchanged(Marked), Unchanged("BoardOutlineTopPads", Marked)}},
      {"Outlining",
       "outlining-pcb.json",
       "",
       false,
       WithFeatures({"Board Outline"}),
       {Unchanged(Outlining), Unchanged("BoardOutlineTopTracks", Outlining)}},
      // One part per stack-up record, each record's copper updated in its own part.
      {"FourLayerPerLayer",
       "four-layer-board.json",
       "",
       true,
       FourBoxes,
       {Unchanged(FourTop), Unchanged(FourCore), Unchanged(FourBottom),
        Unchanged("Top Layer_PrePregTopPads", FourTop),
        Unchanged("Mid-Layer 1_CoreTopPads", FourCore),
        Unchanged("Bottom Layer_PrePregBottomPads", FourBottom)}},
      {"RigidFlex",
       "rigid-flex-board.json",
       "",
       false,
       WithFeatures({"Board Outline", "Cut Outs", Holes[0]}),
       {},
       "Not updated : RigidFlex.sldasm is a rigid-flex model, its board is one part per board "
       "region"},
      {"StepModel", "step-model-board.json", "step-models.json", false, RectBoxes,
       RectRows("StepModelsOutLineTop Layer_CoreSubPart.sldprt")},
      {"Variant", "variant-board.json", "variant.json", false, RectBoxes,
       RectRows("VariantOutLineTop Layer_CoreSubPart.sldprt")},
  };
}

using TFeatures = std::map<std::string, std::string>;

/// A part's features by name, each as its JSON (sketch and tag included).
TFeatures FeaturesOf(const std::string& aDocument)
{
  TFeatures Features;
  for (const auto& Feature : nlohmann::json::parse(aDocument).value("features", nlohmann::json()))
    Features[Feature.value("name", "")] = Feature.dump();
  return Features;
}

/// The host program on the test's folder with the settings of a run.
class TPanelUpdateTest : public TExampleCopiesTest
{
protected:
  /// The settings file: every feature option on, the board built per stack-up record or not, in
  /// large design mode (packs of 500 shapes) or not, and the values of examples/settings/aSettings
  /// (none when empty).
  void WriteSettings(bool aMultiLayer, const std::string& aSettings = "", bool aLargeDesign = false)
  {
    std::vector<std::pair<std::string, int>> Values;
    for (const auto& Name : cEveryFeature)
      Values.emplace_back(Name, 1);
    Values.emplace_back("MultiLayerMode", aMultiLayer ? 1 : 0);
    Values.emplace_back("LargeDesignMode", aLargeDesign ? 1 : 0);
    Values.emplace_back("ShapesPerFeature", 500);
    const std::string Registry = Folder + "/registry.json";
    CadEdits::WriteSettings(Registry, Values);
    if (aSettings.empty())
      return;
    auto Json = nlohmann::json::parse(Read(Registry));
    const std::string Here = __FILE__;
    const std::string Own =
        Here.substr(0, Here.rfind("/tests/tools/")) + "/examples/settings/" + aSettings;
    const auto OwnJson = nlohmann::json::parse(Read(Own));
    for (const auto& Value : OwnJson["keys"][0]["values"])
      Json["keys"][0]["values"].push_back(Value);
    Write("registry.json", Json.dump(2));
  }

  /// The host program in aFolder (the test's folder when empty).
  std::string Run(const std::string& aAnswering, const std::string& aArguments,
                  const std::string& aFolder = "")
  {
    return RunHostInFolder(aFolder.empty() ? Folder : aFolder, aAnswering, aArguments, ExitCode);
  }

  /// The part's features as a build of aBoard's text in a folder of its own makes them.
  TFeatures BuiltFrom(const std::string& aBoard, const std::string& aPart)
  {
    const std::string Fresh = Folder + "/fresh";
    std::filesystem::remove_all(Fresh);
    std::filesystem::create_directories(Fresh);
    std::filesystem::copy_file(Folder + "/registry.json", Fresh + "/registry.json");
    const std::string Copy = Fresh + "/" + std::filesystem::path(aBoard).filename().string();
    std::filesystem::copy_file(aBoard, Copy);
    const std::string Built = Run("--auto", "'" + Copy + "' CreateSolidWorksAssembly", Fresh);
    EXPECT_EQ(ExitCode, 0) << Built;
    return FeaturesOf(Read(Fresh + "/c/Designs/" + aPart));
  }

  /// The panel's Update of the traces alone on aBoard; the host program's output.
  std::string UpdateTraces(const std::string& aBoard)
  {
    const std::string Script = "Tick cbUpdateMode\nTick VST1 > PCB > PCB Features > Traces\n"
                               "Click btnUpdate\n";
    return Run("--script '" + Write("update.txt", Script) + "'",
               "'" + aBoard + "' --panel DoRovezavNew2014");
  }

  int ExitCode = -1;
};

class PanelUpdateChainTest : public TPanelUpdateTest,
                             public ::testing::WithParamInterface<TChainBoard>
{
};

/// The lines of the panel's last text view from its "PCB" node to the next node at that depth.
std::vector<std::string> PcbBranchOfLastView(const std::string& aOutput)
{
  std::vector<std::string> Branch;
  size_t At = aOutput.rfind("TVirtualStringTree VST1");
  if (At == std::string::npos)
    return Branch;
  At = aOutput.find("] PCB\n", At);
  if (At == std::string::npos)
    return Branch;
  const size_t Start = aOutput.rfind('\n', At) + 1;
  const size_t Depth = aOutput.find('[', Start) - Start;
  for (size_t Line = aOutput.find('\n', At) + 1; Line < aOutput.size();)
  {
    const size_t End = aOutput.find('\n', Line);
    const std::string Text = aOutput.substr(Line, End - Line);
    if (Text.find_first_not_of(' ') <= Depth)
      break;
    Branch.push_back(Text);
    Line = End == std::string::npos ? aOutput.size() : End + 1;
  }
  return Branch;
}

TEST_P(PanelUpdateChainTest, TheUpdateOfAnUnchangedPcbAfterTheBuildWritesNothingTwice)
{
  const TChainBoard& Row = GetParam();
  WriteSettings(Row.MultiLayer, Row.Settings, Row.LargeDesign);
  const std::string Board = Example(Row.File);
  const std::string Built = Run("--auto", "'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string BuiltBoard = Read(Board);
  const auto Model = Files("/c");
  const auto Times = FolderSnapshot(Folder + "/c");
  ASSERT_GT(Model.size(), 2u) << Built;

  std::string Script = "Tick cbUpdateMode\n";
  for (const auto& Box : Row.Boxes)
    Script += "Tick VST1 > PCB > " + Box + "\n";
  Script += "Click btnUpdate\n";
  const std::string Arguments = "'" + Board + "' --panel DoRovezavNew2014";
  const std::string Answering = "--script '" + Write("update.txt", Script) + "'";
  for (const char* Pass : {"first update", "second update"})
  {
    const std::string Out = Run(Answering, Arguments);
    const std::string What = std::string(Row.Name) + ", " + Pass + "\n" + Out;
    // Every box of the PCB branch was ticked: the view after the update shows none unticked.
    const auto Branch = PcbBranchOfLastView(Out);
    EXPECT_GE(Branch.size(), Row.Boxes.size()) << What;
    for (const auto& Line : Branch)
      EXPECT_EQ(Line.find("[ ]"), std::string::npos) << Line << "\n" << What;
    // Every CAD document of the drive as the build wrote it, none written again; the PCB as it was.
    EXPECT_EQ(ChangedFiles(Model, Files("/c")), "") << What;
    EXPECT_EQ(ChangedFiles(Times, FolderSnapshot(Folder + "/c")), "") << What;
    EXPECT_EQ(Out.find("[cad] saved"), std::string::npos) << What;
    EXPECT_EQ(Out.find("[board] saved"), std::string::npos) << What;
    EXPECT_TRUE(Read(Board) == BuiltBoard) << "the board file changed\n" << What;
    // No row tells of a change.
    for (const char* Change : {"] Updated ", "] Added ", "] Removed ", "Saved outline part"})
      EXPECT_EQ(Out.find(Change), std::string::npos) << Change << "\n" << What;
    if (Row.Refused)
    {
      // Said by each of the fourteen updates the ticked boxes run (the board outline, the
      // cut-outs, the pin holes' and the mounting holes' plated and non-plated, the via holes,
      // the keep-outs, the height rules, the copper once for its four boxes, each side's
      // silkscreen and each side's silkscreen text); the run fails with it and nothing is saved.
      EXPECT_EQ(Occurrences(Out, std::string("[messages] Error | ") + Row.Refused), 14u) << What;
      EXPECT_EQ(ExitCode, 1) << What;
      EXPECT_TRUE(InOrder(Out, {std::string("[panel] DoRovezavNew2014 failed: ") + Row.Refused,
                                "[command] nothing saved after the failed panel"}))
          << What;
      continue;
    }
    EXPECT_EQ(ExitCode, 0) << What;
    for (const auto& Expected : Row.Rows)
      EXPECT_NE(Out.find("[messages] " + Expected + "\n"), std::string::npos) << Expected << "\n"
                                                                              << What;
  }
}

/// Whether a feature belongs to the top tracks: their boss, or each pack's, and the sketch of their
/// open shapes.
bool OfTopTracks(const std::string& aName)
{
  return aName.rfind("BoardOutlineTopTracks", 0) == 0;
}

/// The folder of the board part's features, which holds the top tracks' bosses.
const std::string cFeatureFolder = "BoardOutline_Folder";

/// Whether two features are alike: a folder holding the same features in any order (an update
/// puts a feature it makes at the folder's end), any other feature byte-equal.
bool SameFeature(const std::string& aOne, const std::string& aOther)
{
  if (aOne == aOther)
    return true;
  auto One = nlohmann::json::parse(aOne), Other = nlohmann::json::parse(aOther);
  if (One.value("type", "") != "FtrFolder" || !One.contains("members") ||
      !Other.contains("members"))
    return false;
  for (auto* Folder : {&One, &Other})
    std::sort((*Folder)["members"].begin(), (*Folder)["members"].end());
  return One == Other;
}

/// How a part's features after an update differ from a build of the PCB (aBuilt) for the top
/// tracks and the folder holding them, and from the part before the update (aBefore) for every
/// other feature, a line each;
/// aBosses: the top tracks' bosses after the update, by name.
std::string TopTracksDifferences(const TFeatures& aAfter, const TFeatures& aBuilt,
                                 const TFeatures& aBefore, std::vector<std::string>& aBosses)
{
  std::string Differences;
  aBosses.clear();
  for (const auto& [Name, Feature] : aAfter)
  {
    if (OfTopTracks(Name) && Name != "BoardOutlineTopTracks_GapErrorsSketch")
      aBosses.push_back(Name);
    const auto& Expected = OfTopTracks(Name) || Name == cFeatureFolder ? aBuilt : aBefore;
    if (!Expected.count(Name) || !SameFeature(Expected.at(Name), Feature))
      Differences += Name + (OfTopTracks(Name) ? " differs from the build's\n" : " changed\n");
  }
  for (const auto& [Name, Feature] : aBuilt)
    if (OfTopTracks(Name) && !aAfter.count(Name))
      Differences += Name + " of the build missing\n";
  for (const auto& [Name, Feature] : aBefore)
    if (!OfTopTracks(Name) && Name != cFeatureFolder && !aAfter.count(Name))
      Differences += Name + " gone\n";
  return Differences;
}

/// Built in large design mode or not.
class GeneratedBoardUpdateTest : public TPanelUpdateTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(GeneratedBoardUpdateTest, AMovedTrackIsSketchedAsABuildOfTheChangedPcbSketchesItThenLeft)
{
  // The generated board, whose tracks hold shapes that do not close, built with every option;
  // then its first top track moved 3 mil right.
  WriteSettings(false, "", GetParam());
  const std::string Board = Example("generated-board.json");
  const std::string Built = Run("--auto", "'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const auto Model = Files("/c");
  auto Json = nlohmann::json::parse(Read(Board));
  bool Moved = false;
  for (auto& Object : Json["objects"])
    if (!Moved && Object.value("kind", "") == "track" && Object.value("layer", "") == "Top" &&
        !Object.value("keepout", false))
    {
      Object["x1"] = Object["x1"].get<double>() + 3;
      Object["x2"] = Object["x2"].get<double>() + 3;
      Moved = true;
    }
  ASSERT_TRUE(Moved);
  Write("generated-board.json", Json.dump(2));

  // The reference: the changed PCB built afresh in a folder of its own.
  const std::string Part = "GeneratedOutLineTop Layer_CoreSubPart.sldprt";
  const auto Reference = BuiltFrom(Board, Part);

  const std::string Out = UpdateTraces(Board);
  EXPECT_EQ(ExitCode, 0) << Out;
  EXPECT_NE(Out.find("[messages] Updated BoardOutlineTopTracks in " + Part + "\n"),
            std::string::npos)
      << Out;
  EXPECT_NE(Out.find("[messages] Unchanged BoardOutlineBottomTracks in " + Part + "\n"),
            std::string::npos)
      << Out;
  // Only the board part is written; in it the top tracks' bosses (one, or each pack) and the
  // sketch of their open shapes are what a build of the changed PCB makes, and every other
  // feature is as it was.
  const auto Updated = Files("/c");
  const std::string PartPath = Folder + "/c/Designs/" + Part;
  for (const auto& [Path, Bytes] : Model)
    if (Path != PartPath)
      EXPECT_TRUE(Updated.count(Path) && Updated.at(Path) == Bytes) << Path << " changed";
  const auto Before = FeaturesOf(Model.at(PartPath));
  const auto After = FeaturesOf(Updated.at(PartPath));
  std::vector<std::string> Bosses;
  EXPECT_EQ(TopTracksDifferences(After, Reference, Before, Bosses), "");
  // Three packs of at most 500 shapes in large design mode, one boss otherwise.
  const std::vector<std::string> Expected =
      GetParam() ? std::vector<std::string>{"BoardOutlineTopTracks_0", "BoardOutlineTopTracks_1",
                                            "BoardOutlineTopTracks_2"}
                 : std::vector<std::string>{"BoardOutlineTopTracks"};
  EXPECT_EQ(Bosses, Expected);
  EXPECT_EQ(After.size(), Before.size());
  EXPECT_NE(After, Before);

  // The same update again: nothing written, the boss said unchanged.
  const std::string Again = UpdateTraces(Board);
  EXPECT_EQ(ExitCode, 0) << Again;
  EXPECT_EQ(ChangedFiles(Updated, Files("/c")), "") << Again;
  EXPECT_EQ(Again.find("[cad] saved"), std::string::npos) << Again;
  EXPECT_NE(Again.find("[messages] Unchanged BoardOutlineTopTracks in " + Part + "\n"),
            std::string::npos)
      << Again;
}

class GeneratedBoardPacksTest : public TPanelUpdateTest
{
};

TEST_F(GeneratedBoardPacksTest, PacksAreMadeAndDeletedAsTheTracksNeedThem)
{
  // The generated board built in large design mode (three packs of top tracks); then two thirds of
  // its top tracks, arcs and fills deleted, updated, and put back, updated again.
  WriteSettings(false, "", true);
  const std::string Board = Example("generated-board.json");
  const std::string Built = Run("--auto", "'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const std::string Whole = Read(Board);
  const std::string Part = "GeneratedOutLineTop Layer_CoreSubPart.sldprt";
  const std::string PartPath = Folder + "/c/Designs/" + Part;
  const auto Full = FeaturesOf(Read(PartPath));
  auto Json = nlohmann::json::parse(Whole);
  auto& Objects = Json["objects"];
  // The shapes of the top tracks: tracks, arcs and fills of the top layer.
  const auto TopShape = [](const nlohmann::json& aObject)
  {
    const std::string Kind = aObject.value("kind", "");
    return (Kind == "track" || Kind == "arc" || Kind == "fill") &&
           aObject.value("layer", "") == "Top" && !aObject.value("keepout", false);
  };
  int TopShapes = 0;
  for (const auto& Object : Objects)
    TopShapes += TopShape(Object);
  int Seen = 0;
  for (auto Object = Objects.begin(); Object != Objects.end();)
    if (TopShape(*Object) && ++Seen > TopShapes / 3)
      Object = Objects.erase(Object);
    else
      ++Object;
  Write("generated-board.json", Json.dump(2));
  const auto Fewer = BuiltFrom(Board, Part);

  const std::string Out = UpdateTraces(Board);
  EXPECT_EQ(ExitCode, 0) << Out;
  EXPECT_NE(Out.find("[messages] Updated BoardOutlineTopTracks in " + Part + "\n"),
            std::string::npos)
      << Out;
  // The packs the fewer shapes no longer fill are gone with their sketches; the rest as built.
  const auto Reduced = FeaturesOf(Read(PartPath));
  std::vector<std::string> Bosses, FewerBosses, AllBosses;
  EXPECT_EQ(TopTracksDifferences(Reduced, Fewer, Full, Bosses), "");
  TopTracksDifferences(Fewer, Fewer, Fewer, FewerBosses);
  TopTracksDifferences(Full, Full, Full, AllBosses);
  EXPECT_EQ(Bosses, FewerBosses);
  ASSERT_EQ(AllBosses.size(), 3u);
  EXPECT_EQ(Bosses,
            (std::vector<std::string>{"BoardOutlineTopTracks_0", "BoardOutlineTopTracks_1"}));

  // The whole board again: the further packs are made as the build made them.
  Write("generated-board.json", Whole);
  const std::string Again = UpdateTraces(Board);
  EXPECT_EQ(ExitCode, 0) << Again;
  EXPECT_NE(Again.find("[messages] Updated BoardOutlineTopTracks in " + Part + "\n"),
            std::string::npos)
      << Again;
  EXPECT_EQ(TopTracksDifferences(FeaturesOf(Read(PartPath)), Full, Reduced, Bosses), "");
  EXPECT_EQ(Bosses, AllBosses);
}

/// A seeded board whose pours of several nets lie on its top layer, beside a layer record with one
/// side only (a stack of one record, or the top prepreg of a board built per record): the seed,
/// its size, the panel box of those pours, the part holding them and the nets poured.
struct TPourSeed
{
  uint32_t Seed;
  int Size;
  const char* Box;
  const char* Part;
  std::vector<std::string> Nets;
};

void PrintTo(const TPourSeed& aSeed, std::ostream* aOut)
{
  *aOut << "seed " << aSeed.Seed;
}

class PourSeedsPanelUpdateTest : public TPanelUpdateTest,
                                 public ::testing::WithParamInterface<TPourSeed>
{
};

TEST_P(PourSeedsPanelUpdateTest, EachNetsBossOfTheUnchangedPcbIsLeftAsBuiltTwice)
{
  const TPourSeed& Row = GetParam();
  const TAwkwardBoard Made = GenerateAwkwardBoard(Row.Seed, Row.Size);
  Write("registry.json", Made.Settings);
  const std::string Board = Write("board.json", Made.Board);
  const std::string Built = Run("--auto", "'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  const auto Model = Files("/c");
  const auto Times = FolderSnapshot(Folder + "/c");
  const std::string Part = "Seed" + std::to_string(Row.Seed) + "OutLine" + Row.Part;
  const std::string Script =
      "Tick cbUpdateMode\nTick VST1 > PCB > " + std::string(Row.Box) + "\nClick btnUpdate\n";
  const std::string Answering = "--script '" + Write("update.txt", Script) + "'";
  for (const char* Pass : {"first update", "second update"})
  {
    const std::string Out = Run(Answering, "'" + Board + "' --panel DoRovezavNew2014");
    const std::string What = std::string(Pass) + "\n" + Out;
    EXPECT_EQ(ExitCode, 0) << What;
    // Each net's boss found as built and left; the record's side without a layer takes none of
    // them for its own.
    for (const auto& Net : Row.Nets)
      EXPECT_EQ(Occurrences(Out, "[messages] " + Unchanged("Top Layer" + Net, Part) + "\n"), 1u)
          << Net << "\n"
          << What;
    EXPECT_EQ(Out.find("] Removed "), std::string::npos) << What;
    EXPECT_EQ(Out.find("] Added "), std::string::npos) << What;
    EXPECT_EQ(ChangedFiles(Model, Files("/c")), "") << What;
    EXPECT_EQ(ChangedFiles(Times, FolderSnapshot(Folder + "/c")), "") << What;
    EXPECT_EQ(Out.find("[cad] saved"), std::string::npos) << What;
  }
}

INSTANTIATE_TEST_SUITE_P(
    OneSidedRecord, PourSeedsPanelUpdateTest,
    ::testing::Values(
        // "MultiLayerMode", a stack of one record.
        TPourSeed{6,
                  6,
                  "Layers > Top Layer > Polygons",
                  "Top Layer_CoreSubPart.sldprt",
                  {"GND", "N1", "VCC"}},
        // Top and bottom mode, a stack of one record.
        TPourSeed{61, 6, "PCB Features > Polygons", "Top Layer_CoreSubPart.sldprt", {"GND", "VCC"}},
        // "MultiLayerMode", four copper layers: the top prepreg's record has no lower layer.
        TPourSeed{134,
                  6,
                  "Layers > Top Layer > Polygons",
                  "Top Layer_PrePregSubPart.sldprt",
                  {"GND", "N1", "VCC"}}),
    [](const auto& aInfo) { return "Seed" + std::to_string(aInfo.param.Seed); });

INSTANTIATE_TEST_SUITE_P(EveryExampleBoard, PanelUpdateChainTest, ::testing::ValuesIn(Boards()),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

INSTANTIATE_TEST_SUITE_P(LargeDesignOrNot, GeneratedBoardUpdateTest, ::testing::Bool(),
                         [](const auto& aInfo)
                         { return std::string(aInfo.param ? "InPacks" : "OneBoss"); });

} // namespace
