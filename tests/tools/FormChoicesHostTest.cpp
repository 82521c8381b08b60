// Forms and panel choices reaching what they write, end to end: the host program works the height
// editor, the preferences and the docked panel from scripts on copies of the rectangular example,
// and the board file, the settings file and the CAD documents hold what the forms showed. Also the
// build's answers to awkward boards: a cut-out with an island, thousands of one designator, a
// component with neither footprint nor designator.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/host/PcbLayers.h"
#include "platform/win/Files.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/SettingsFile.h"
#include "tests/tools/StepVolumes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

using json = nlohmann::json;

// Drives the host program as a separate process and judges it by what it leaves behind. A test
// prepares the board copy through EditBoard and the settings through Store, Run starts the host on
// both, and the checks read its printed text, the exit code, the board, the settings and the saved
// CAD documents. Board names the file that EditBoard, Components and Run work on, so pointing it
// elsewhere redirects them together. Files outlive a run within a test, so a test that needs a new
// build deletes the drive folder or rewrites the settings first.
class FormChoicesHostTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    // The base class goes first: Example and the helpers below work in the folder it provides.
    TExampleCopiesTest::SetUp();
    Board = Example("rectangular-board.json");
  }
  void TearDown() override
  {
    // FeatureNames points drive C: of the test process at this test's folder. The mapping is
    // dropped here so that it does not reach into the next test of the same process.
    SetDriveRoot("C", "");
    TExampleCopiesTest::TearDown();
  }

  /// The host program on the board copy with the test's settings file; aScript the user's lines
  /// (empty: --auto); aTail a command or "--panel VIEW".
  std::string Run(const std::string& aScript, const std::string& aTail,
                  const std::string& aOptions = "")
  {
    // The script always goes to the same file, so a second Run in a test replaces the lines of the
    // first. Without a script the host gets --auto and needs no lines at all.
    const std::string answering =
        aScript.empty() ? "--auto" : "--script '" + Write("script.txt", aScript) + "'";
    // The drive variable is set for the child process alone. Error output is merged into the
    // returned text so that checks on the order of messages see both streams, and standard input
    // is empty so that a read from it ends at once instead of waiting. aTail stays unquoted
    // because it may be several words, as in "--panel VIEW".
    return RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM + "' " +
                              answering + " " + aOptions + " --registry '" + Folder +
                              "/registry.json' '" + Board + "' " + aTail + " 2>&1 < /dev/null",
                          ExitCode);
  }
  void EditBoard(const std::function<void(json&)>& aEdit)
  {
    // Reads, edits and rewrites the whole file. The new text is laid out by dump(2), so a test
    // that compares the file byte for byte must take its reference text after this call, not
    // before.
    json board = json::parse(Read(Board));
    aEdit(board);
    std::ofstream(Board, std::ios::trunc) << board.dump(2);
  }
  json BoardJson() { return json::parse(Read(Board)); }
  /// The board's outline drawn on "3DOutline" (mechanical layer 13) as well.
  void DrawOutlineOn3DOutlineLayer()
  {
    EditBoard(
        [](json& aBoard)
        {
          // The corners run round a rectangle of 4000 x 3000 mil, and (i + 1) % 4 closes it: track
          // 3 goes from (1000, 4000) back to corner 0 at (1000, 1000).
          const int corners[][2] = {{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}};
          for (int i = 0; i < 4; ++i)
            aBoard["objects"].push_back({{"kind", "track"},
                                         {"layer", "Mech13"},
                                         {"x1", corners[i][0]},
                                         {"y1", corners[i][1]},
                                         {"x2", corners[(i + 1) % 4][0]},
                                         {"y2", corners[(i + 1) % 4][1]},
                                         {"width", 10}});
        });
  }
  /// Adds aCount copies of R1 over the board, copy i aHeight(i) mil high.
  void AddCopiesOfR1(int aCount, const std::function<int(int)>& aHeight)
  {
    EditBoard(
        [&](json& aBoard)
        {
          // R1 is held by value, because push_back on the array it came from may move the
          // elements. The copies keep every other field of R1, its designator included.
          json r1;
          for (const auto& object : aBoard["objects"])
            if (object.value("kind", "") == "component" && object["designator"]["text"] == "R1")
              r1 = object;
          for (int i = 0; i < aCount; ++i)
          {
            json copy = r1;
            // Lays the copies out in rows of 70, 50 mil apart, with 40 mil between rows. Copy 69
            // is at (4550, 1100) and copy 70 starts the next row at (1100, 1140). Copy 4999 lands
            // at (2550, 3940), still below the board's upper edge at 4000.
            copy["x"] = 1100 + (i % 70) * 50;
            copy["y"] = 1100 + (i / 70) * 40;
            copy["height"] = aHeight(i);
            aBoard["objects"].push_back(copy);
          }
        });
  }
  /// The components of the board file in file order: designator, footprint, height (mil).
  std::vector<std::tuple<std::string, std::string, double>> Components()
  {
    std::vector<std::tuple<std::string, std::string, double>> components;
    const json board = BoardJson();
    for (const auto& object : board["objects"])
      if (object.value("kind", "") == "component")
        components.emplace_back(object["designator"].value("text", ""), object.value("pattern", ""),
                                object.value("height", 0.0));
    return components;
  }
  /// The data of a value of the product's key as the settings file holds it; "" when absent.
  std::string Setting(const std::string& aName)
  {
    // Numbers come back as their JSON text, so a stored 69 is compared as "69". A missing file, a
    // missing value and a stored empty text all give "".
    const std::string text = Read(Folder + "/registry.json");
    if (text.empty())
      return "";
    const json settings = json::parse(text);
    for (const auto& key : settings["keys"])
      for (const auto& value : key["values"])
        if (value["name"] == aName)
          return value["data"].is_string() ? value["data"].get<std::string>()
                                           : value["data"].dump();
    return "";
  }
  // Replaces the settings file as a whole: values from an earlier run or Store that are not named
  // here are gone.
  void Store(const json& aValues) { Write("registry.json", SettingsFileText(aValues)); }
  /// The feature names of a CAD document saved on drive C:.
  std::vector<std::string> FeatureNames(const std::string& aFile)
  {
    // Opens the document inside the test process with the simulated CAD server, independently of
    // the host program that saved it.
    TSimSwServer cad;
    const auto session = cad.Start();
    // The host got its drive C: from the environment of its own process. This process needs the
    // same mapping before a path such as "C:\\Designs\\..." can be opened.
    SetDriveRoot("C", Folder + "/c");
    int errors = 0, warnings = 0;
    const auto doc = session->OpenDoc6(
        aFile, aFile.ends_with(".sldasm") ? swDocASSEMBLY : swDocPART, 1, "", errors, warnings);
    std::vector<std::string> names;
    if (!doc)
    {
      // Records the load error and returns an empty list instead of ending the test, so a caller
      // that looks for a name will report that as well.
      ADD_FAILURE() << aFile << ": " << session->LastLoadError;
      return names;
    }
    for (auto feature = doc->FirstFeature(); feature; feature = feature->GetNextFeature())
      names.push_back(feature->Name());
    return names;
  }
  static int Count(const std::string& aText, const std::string& aPart)
  {
    // The search resumes one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    int count = 0;
    for (size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1))
      ++count;
    return count;
  }

  std::string Board;
  int ExitCode = -1;
};

// ---- the height editor

TEST_F(FormChoicesHostTest, TheHeightEditorWritesEachRowIntoItsOwnComponent)
{
  // Two components of one designator: an 0805 of 20 mil before a RADIAL-5MM of 450 mil.
  for (const char* designator : {"R1", "R?"})
  {
    SCOPED_TRACE(designator);
    // Taken afresh for the second designator, since the first pass has renamed R1 and C1 and
    // changed a height.
    Board = Example("rectangular-board.json");
    EditBoard(
        [&](json& aBoard)
        {
          for (auto& object : aBoard["objects"])
            if (object.value("kind", "") == "component" &&
                (object["designator"]["text"] == "R1" || object["designator"]["text"] == "C1"))
              object["designator"]["text"] = designator;
        });
    // Read after the edit, because EditBoard lays the file out anew and the next check compares it
    // byte for byte.
    const std::string original = Read(Board);

    const std::string untouched = Run("Click OK\n", "ReviewHeightsInPCB");
    EXPECT_EQ(ExitCode, 0) << untouched;
    EXPECT_EQ(untouched.find("[board] saved"), std::string::npos) << untouched;
    EXPECT_EQ(Read(Board), original) << "OK without an edit writes nothing";

    // The first row of the designator is the 0805: only that component changes.
    const std::string edited =
        Run(std::string("Edit vtvAutoParts > ") + designator + " > Height(mil) = 30\nClick OK\n",
            "ReviewHeightsInPCB");
    EXPECT_EQ(ExitCode, 0) << edited;
    // File order is U1, the old R1, the old C1. Only the 0805 goes from 20 to 30. A height written
    // by designator alone would have reached the RADIAL-5MM too, which must stay at 450.
    const std::vector<std::tuple<std::string, std::string, double>> expected = {
        {"U1", "SOIC8", 69}, {designator, "0805", 30}, {designator, "RADIAL-5MM", 450}};
    EXPECT_EQ(Components(), expected) << edited;
    // Every other field of the components is as it was.
    const auto componentsOf = [](const json& aBoard)
    {
      json components = json::array();
      for (const auto& object : aBoard["objects"])
        if (object.value("kind", "") == "component")
          components.push_back(object);
      return components;
    };
    json after = componentsOf(BoardJson());
    // Puts the one intended change back, 30 to 20, so that the comparison of whole components
    // shows up a difference in any other field.
    for (auto& component : after)
      if (component.value("pattern", "") == "0805")
        component["height"] = 20;
    EXPECT_EQ(after, componentsOf(json::parse(original)));
  }
}

TEST_F(FormChoicesHostTest, FiveThousandComponentsOfOneDesignatorKeepTheirHeightsOnOk)
{
  // The heights repeat 10, 20, 30, 40, 50: copy 0 is 10 mil high, copy 4 is 50 and copy 5 is 10
  // again. Neighbours of one designator and footprint therefore differ, and merging them into a
  // single height would change the file.
  AddCopiesOfR1(5000, [](int aCopy) { return 10 * (1 + aCopy % 5); });
  const std::string original = Read(Board);
  const std::string output = Run("Click OK\n", "ReviewHeightsInPCB");
  // With thousands of components the output can be very long, so a failure prints its first 5000
  // characters.
  EXPECT_EQ(ExitCode, 0) << output.substr(0, 5000);
  EXPECT_EQ(Read(Board), original) << "five heights stay five heights";
}

TEST_F(FormChoicesHostTest, ANegativeHeightInAHeightFileIsNamedAndNotImported)
{
  // The host has not run yet, so the test makes the folder that the script picks its file from.
  std::filesystem::create_directories(Folder + "/c/Designs");
  std::ofstream(Folder + "/c/Designs/in.hgt") << "Units=mils\r\n0805=-5\r\nSOIC8=70\r\n";
  const std::string output =
      Run("Click Import\nPick C:\\Designs\\in.hgt\nOK\nClick OK\n", "ReviewHeightsInPCB");
  EXPECT_EQ(ExitCode, 0) << output;
  // The plain OK in the script answers the error box and "Click OK" closes the editor, so the
  // message has to stand before that click.
  EXPECT_TRUE(InOrder(output, {"[box Error]", "Heights not imported : 0805=-5", "-> Click OK"}))
      << output;
  // The refused line does not stop the import: SOIC8 goes from 69 to 70 on the line after it,
  // while the 0805 keeps its 20.
  const std::vector<std::tuple<std::string, std::string, double>> expected = {
      {"U1", "SOIC8", 70}, {"R1", "0805", 20}, {"C1", "RADIAL-5MM", 450}};
  EXPECT_EQ(Components(), expected) << output;
}

// ---- the outline layer

TEST_F(FormChoicesHostTest, TheChosenOutlineLayerStaysChosenAndReachesTheBuild)
{
  DrawOutlineOn3DOutlineLayer();
  // Starts from 0, the value stored for "Board Shape", so that the 69 read below can have come
  // only from the choice in the form.
  Store({{"OutlineLayer", 0}});
  const std::string chosen = Run("Choose cbBoardOutline > 3DOutline\nClick OK\n", "DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << chosen;
  EXPECT_EQ(Setting("OutlineLayer"), "69") << chosen;
  // Opening the form again and confirming it must neither show another layer nor store the number
  // in another form.
  const std::string reopened = Run("Show\nClick OK\n", "DoRovezavPrefs");
  EXPECT_NE(reopened.find("TComboBox cbBoardOutline \"\" = 3DOutline"), std::string::npos)
      << reopened;
  EXPECT_EQ(Setting("OutlineLayer"), "69");

  // Stored as the preferences store it, and as settings of earlier versions hold it.
  for (const uint32_t stored : {69u, static_cast<uint32_t>(MechanicalLayerV7(13))})
  {
    SCOPED_TRACE(stored);
    // Each form of the number starts without the documents of the run before, so the message comes
    // from a build of its own.
    DeleteTree(Folder + "/c");
    Store({{"OutlineLayer", stored}});
    const std::string built = Run("", "CreateBoardOutlinePart");
    EXPECT_EQ(ExitCode, 0) << built;
    EXPECT_NE(built.find(" Using 3DOutline to create the Board Outline"), std::string::npos)
        << built;
    EXPECT_EQ(built.find("OutlineLayer not enabled"), std::string::npos) << built;
  }

  // The panel shows the stored layer, exports with it and stores it back in the same form.
  DeleteTree(Folder + "/c");
  Store({{"OutlineLayer", 69}});
  const std::string panel = Run("Click btnExport\n", "--panel DoRovezavNew2014");
  EXPECT_EQ(ExitCode, 0) << panel;
  // The layer has to be on show before the click and named by the build after it, which ties the
  // panel's display to what the export used.
  EXPECT_TRUE(InOrder(panel, {"Board Outline", "3DOutline", "-> Click btnExport",
                              " Using 3DOutline to create the Board Outline"}))
      << panel;
  EXPECT_EQ(Setting("OutlineLayer"), "69") << panel;

  // "Board Shape" chosen beside a layer named "3DOutline" stays chosen.
  Store({{"OutlineLayer", 69}});
  // The opposite direction: with 69 stored, a deliberate choice of the board shape must be written
  // as 0, and a later OK must not turn it back into the layer of that name.
  Run("Choose cbBoardOutline > Board Shape\nClick OK\n", "DoRovezavPrefs");
  EXPECT_EQ(Setting("OutlineLayer"), "0");
  const std::string again = Run("Show\nClick OK\n", "DoRovezavPrefs");
  EXPECT_NE(again.find("TComboBox cbBoardOutline \"\" = Board Shape"), std::string::npos) << again;
  EXPECT_EQ(Setting("OutlineLayer"), "0");
  const std::string built = Run("", "CreateBoardOutlinePart");
  EXPECT_NE(built.find("Using Board Shape to create the Board Outline"), std::string::npos)
      << built;
}

TEST_F(FormChoicesHostTest, TheOutlineLayerChoiceIsKeptBesideABoardWithoutThatLayer)
{
  // Has to run before Board is pointed at the round example, since the edit goes to whichever file
  // Board names at the time.
  DrawOutlineOn3DOutlineLayer();
  const std::string rectangular = Board;
  Store({{"OutlineLayer", 69}});
  // The round example has no mechanical layer: both forms show the board shape and keep the choice.
  Board = Example("round-board.json");
  // The stored layer cannot be shown here, so the form falls back to "Board Shape". OK must not
  // write that fallback over the user's 69.
  const std::string prefs = Run("Show\nClick OK\n", "DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << prefs;
  EXPECT_NE(prefs.find("TComboBox cbBoardOutline \"\" = Board Shape"), std::string::npos) << prefs;
  EXPECT_EQ(Setting("OutlineLayer"), "69") << prefs;
  const std::string panel = Run("Show\n", "--panel DoRovezavNew2014");
  EXPECT_EQ(ExitCode, 0) << panel;
  EXPECT_TRUE(InOrder(panel, {"Board Outline", "Board Shape"})) << panel;
  EXPECT_EQ(Setting("OutlineLayer"), "69") << panel;
  // Built there, the round board says it has no such layer.
  const std::string round = Run("", "CreateBoardOutlinePart");
  EXPECT_EQ(ExitCode, 0) << round;
  EXPECT_TRUE(InOrder(round, {"Warning - OutlineLayer not enabled", "Using Board Shape"})) << round;
  EXPECT_EQ(Setting("OutlineLayer"), "69");

  // Back on the first board the build uses the chosen layer.
  Board = rectangular;
  DeleteTree(Folder + "/c");
  const std::string built = Run("", "CreateBoardOutlinePart");
  EXPECT_EQ(ExitCode, 0) << built;
  EXPECT_NE(built.find(" Using 3DOutline to create the Board Outline"), std::string::npos) << built;
  EXPECT_EQ(built.find("OutlineLayer not enabled"), std::string::npos) << built;
}

// ---- repeated designators

TEST_F(FormChoicesHostTest, RepeatedDesignatorsAreEachPlacedTaggedAndNamedWhenLeftOut)
{
  struct TCase
  {
    const char* Name;
    const char* Layer;    // of the copy of R1
    const char* Original; // R1's designator
    const char* Copy;     // the copy's designator
  };
  // Copies that share a designator, on one side or on both, that differ in case alone, or that
  // have none. Each case could give two tags the same name.
  const TCase cases[] = {
      {"two R1 on one side", "Top", "R1", "R1"},
      {"R1 on both sides", "Bottom", "R1", "R1"},
      {"R1 and r1", "Top", "R1", "r1"},
      {"two without designator", "Top", "", ""},
  };
  // Kept before the first edit, so that every case starts from the example's own text.
  const std::string pristine = Read(Board);
  for (const TCase& c : cases)
  {
    SCOPED_TRACE(c.Name);
    DeleteTree(Folder + "/c");
    // The settings a build may have stored would carry over into the next case. On the first pass
    // there may be no file, and the result of the removal is not looked at.
    std::remove((Folder + "/registry.json").c_str());
    Write("rectangular-board.json", pristine);
    EditBoard(
        [&](json& aBoard)
        {
          json copy;
          // R1 is renamed first and copied afterwards, so the copy starts with the new designator
          // and gets its own below. It is appended after the loop, because growing the array
          // inside it could invalidate the reference and the iteration.
          for (auto& object : aBoard["objects"])
            if (object.value("kind", "") == "component" && object["designator"]["text"] == "R1")
            {
              object["designator"]["text"] = c.Original;
              copy = object;
            }
          copy["x"] = 2000;
          copy["layer"] = c.Layer;
          copy["designator"]["text"] = c.Copy;
          aBoard["objects"].push_back(copy);
        });
    const std::string built = Run("", "CreateSolidWorksAssembly");
    EXPECT_EQ(ExitCode, 0) << built;
    EXPECT_EQ(built.find("Attribute name is used"), std::string::npos) << built;
    // Four components on the board: four placed, each with a tag of its own (the model compares
    // names without regard to case).
    const json assembly = json::parse(Read(Folder + "/c/Designs/Rectangular.sldasm"));
    int placed = 0;
    std::set<std::string> tags;
    // References whose names begin with "PCB" are left out of the count, which is meant for the
    // components alone. The board outline's own attribute is likewise not a component's tag.
    for (const auto& feature : assembly["features"])
      if (feature["type"] == "Reference" && feature["name"].get<std::string>().rfind("PCB", 0) != 0)
        ++placed;
      else if (feature["type"] == "Attribute" && feature["name"] != "SwBoardOutlinePartAttribute")
      {
        // Folded to upper case so that tags differing only in case fall together in the set. For
        // "R1" and "r1" the set would then hold three names instead of four.
        std::string tag = feature["name"];
        std::transform(tag.begin(), tag.end(), tag.begin(), ::toupper);
        tags.insert(tag);
      }
    EXPECT_EQ(placed, 4) << built;
    EXPECT_EQ(tags.size(), 4u) << built;
  }

  // Designators unticked in a panel and still stored: a build from the menu names what it leaves
  // out.
  DeleteTree(Folder + "/c");
  Write("rectangular-board.json", pristine);
  // R1 is missing from the stored list of ticked designators. A build without a panel follows the
  // list too, and has to say which component it skipped.
  Store({{"CheckedComponentsOnPanel", "U1,C1"}});
  const std::string built = Run("", "CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << built;
  EXPECT_NE(built.find("Components not ticked in the panel, left out : R1"), std::string::npos)
      << built;
  EXPECT_EQ(Read(Folder + "/c/Designs/Rectangular.sldasm").find("R1-1"), std::string::npos);
}

// ---- the docked panel

TEST_F(FormChoicesHostTest, TheFirstExportOfTheSettingsBuildsTheComponentsTheTreeShowsTicked)
{
  // No settings are stored beforehand, so the ticks are those the tree shows by default, and the
  // export has to agree with them.
  const std::string output = Run("Click btnExport\n", "--panel DoRovezavNew2014");
  EXPECT_EQ(ExitCode, 0) << output;
  EXPECT_TRUE(InOrder(output, {"[x] Components", "[x] U1", "-> Click btnExport",
                               "[cad] saved C:\\Designs\\Rectangular.sldasm"}))
      << output;
  EXPECT_EQ(output.find("[ ] Components"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(Folder + "/c/Designs/Rectangular.sldasm")) << output;
}

TEST_F(FormChoicesHostTest, ExportAfterTheGapCheckBuildsTheBoardThePanelShows)
{
  // The gap check makes PCBs of its own. The export that follows in the same session must still
  // work on the board the panel was opened for.
  const std::string output =
      Run("Popup VST1 > PCB > PCB Features > Traces = Check for Gap Errors\nClick btnExport\n",
          "--panel DoRovezavNew2014");
  EXPECT_EQ(ExitCode, 0) << output;
  EXPECT_TRUE(std::filesystem::exists(Folder + "/c/Designs/Rectangular.sldasm")) << output;
  for (const auto& entry : std::filesystem::directory_iterator(Folder + "/c/Designs"))
  {
    const std::string name = entry.path().filename().string();
    // The check's PCBs carry "TracksOutline" in their names and may stay as .PcbDoc files. Any
    // other file with that name would have been built from one of them.
    EXPECT_FALSE(name.find("TracksOutline") != std::string::npos && !name.ends_with(".PcbDoc"))
        << name << " built from the gap check's temporary PCB\n"
        << output;
  }
}

// ---- shapes per feature

TEST_F(FormChoicesHostTest, ShapesPerFeatureBelowOneIsRefusedAndAStoredOneIsTheDefault)
{
  for (const char* value : {"0", "-5"})
  {
    SCOPED_TRACE(value);
    // A known good value to fall back on. LargeDesignMode is left out on purpose, so its absence
    // afterwards shows that the tick was not written either.
    Store({{"ShapesPerFeature", 100}});
    const std::string output =
        Run(std::string("Select jvstvSettingsCategories > Outlining Options\n"
                        "Tick Large Design Mode\nSet Shapes Per Feature = ") +
                value + "\nClick OK\nOK\nClick Cancel\n",
            "DoRovezavPrefs");
    EXPECT_EQ(ExitCode, 0) << output;
    EXPECT_TRUE(InOrder(output, {"-> Click OK", "[box Error]",
                                 std::string("Shapes Per Feature must be 1 or more : ") + value,
                                 "-> Click Cancel"}))
        << output;
    EXPECT_EQ(Setting("ShapesPerFeature"), "100");
    EXPECT_EQ(Setting("LargeDesignMode"), "");
  }

  // Storing 0 directly goes round the check in the form, so the build itself has to cope with the
  // value.
  Store({{"LargeDesignMode", 1}, {"ShapesPerFeature", 0}, {"DoTracks", 1}});
  const std::string built = Run("", "CreateBoardOutlinePart");
  EXPECT_EQ(ExitCode, 0) << built;
  // Exactly one warning, however many features the build divides.
  EXPECT_EQ(Count(built, "Warning - Shapes Per Feature below 1 : 0, using 500"), 1) << built;
  const std::vector<std::string> names =
      FeatureNames("C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt");
  // The tracks' first feature is in the saved part, so the default of 500 was really built with
  // and not just reported.
  EXPECT_NE(std::find(names.begin(), names.end(), "BoardOutlineTopTracks_0"), names.end()) << built;
}

// ---- awkward boards

TEST_F(FormChoicesHostTest, ACutOutWithAnIslandIsCutByItsOutlineAndReported)
{
  EditBoard(
      [](json& aBoard)
      {
        // The outer outline is 600 x 400 mil and the island inside it 200 x 200 mil.
        aBoard["objects"].push_back(
            {{"kind", "region"},
             {"layer", "MultiLayer"},
             {"regionKind", "boardCutout"},
             {"name", "Ring"},
             {"points", {{3000, 3400}, {3600, 3400}, {3600, 3800}, {3000, 3800}}},
             {"holes", {{{3200, 3500}, {3400, 3500}, {3400, 3700}, {3200, 3700}}}}});
      });
  Store({{"DoCutOuts", 1}});
  const std::string output =
      Run("", "CreateBoardOutlinePart",
          "--export-cad 'C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt=" + Folder +
              "/out.step'");
  EXPECT_EQ(ExitCode, 0) << output;
  EXPECT_EQ(Count(output, "Error | Cut-out with an island: island not kept : Ring"), 1) << output;
  const std::vector<std::string> names =
      FeatureNames("C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt");
  EXPECT_NE(std::find(names.begin(), names.end(), "BoardOutline_Ring"), names.end()) << output;
  // The board (4000 x 3000 mil, 62 mil thick) less its four holes, its own cut-out (400 x 300)
  // and the whole of the ring's outer outline (600 x 400), in mm3.
  const double mil = 0.0254;
  // The area left is 12000000 - 49087 - 120000 - 240000, about 11590913 square mil. Times 62 mil
  // and 0.0254 cubed, that is about 11776 mm3. A kept island would add some 40.6 mm3, far more
  // than the tolerance of about 0.012 mm3.
  const double expected =
      (4000.0 * 3000 - 4 * M_PI * 62.5 * 62.5 - 400 * 300 - 600 * 400) * 62 * mil * mil * mil;
  const std::vector<double> volumes = StepSolidVolumes(Folder + "/out.step");
  // Ends the test when there is not exactly one solid, since the next check reads the first
  // element.
  ASSERT_EQ(volumes.size(), 1u) << output;
  EXPECT_NEAR(volumes[0], expected, expected * 1e-6) << output;
}

TEST_F(FormChoicesHostTest, FiveThousandOfOneDesignatorAreAllTaggedWithAHandfulOfRows)
{
  // R1 itself makes it 5000 components of one designator.
  AddCopiesOfR1(4999, [](int) { return 20; });
  const std::string output = Run("", "CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << output.substr(0, 5000);
  EXPECT_EQ(Count(output, "Problem adding attribute data"), 0) << output.substr(0, 5000);
  // One row stands for the whole group: it lists five names and then a number, which equals the
  // copies added.
  EXPECT_EQ(Count(output, "Duplicate Unique ID for : R1, R1, R1, R1, R1 ... (4999 components)"), 1)
      << output.substr(0, 5000);
  // Every placed R1 carries a tag of its own.
  const std::vector<std::string> names = FeatureNames("C:\\Designs\\Rectangular.sldasm");
  // A set keeps one of each name, so it reaches 5000 only when no two tags are alike.
  std::set<std::string> tags;
  for (const std::string& name : names)
    if (name.starts_with("R1_R1"))
      tags.insert(name);
  EXPECT_EQ(tags.size(), 5000u);
  // The rows of the example itself and that one.
  const int rows = Count(output, "[messages]");
  // A build of the plain example gives the number of message rows to compare with. The 4999 copies
  // may add one row in total, not one each.
  Board = Example("rectangular-board.json");
  DeleteTree(Folder + "/c");
  EXPECT_EQ(rows, Count(Run("", "CreateSolidWorksAssembly"), "[messages]") + 1);
}

TEST_F(FormChoicesHostTest, AComponentWithoutFootprintAndDesignatorIsNamedByItsPlace)
{
  EditBoard(
      [](json& aBoard)
      {
        for (auto& object : aBoard["objects"])
          if (object.value("kind", "") == "component" && object["designator"]["text"] == "C1")
          {
            // With both texts empty nothing is left to name the component by, so the message has
            // to give its position on the board.
            object["designator"]["text"] = "";
            object["pattern"] = "";
          }
      });
  const std::string output = Run("", "CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << output;
  EXPECT_TRUE(InOrder(output, {"These Components Have Missing Footprints",
                               "Component without designator at 3000mil, 2000mil"}))
      << output;
}

TEST_F(FormChoicesHostTest, TheColourDialogStoresTheHeightItShows)
{
  // The first OK closes the colour dialog and Cancel then closes the preferences. The dialog's
  // size is stored all the same.
  const std::string output = Run("Select jvstvSettingsCategories > Auto Parts\nReveal btnColors\n"
                                 "Click btnColors\nClick OK\nClick Cancel\n",
                                 "DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << output;
  ASSERT_NE(Setting("SetColoursWidth"), "") << output;
  // At least the grid's fourteen rows of 15 pixels.
  EXPECT_GE(std::stoi(Setting("SetColoursHeight")), 14 * 15) << output;
}

TEST_F(FormChoicesHostTest, AnUnloadWithoutTheLibraryPanelWritesNoColumnWidths)
{
  // Gives the run a settings file with something in it, so the search for the column widths looks
  // through real settings.
  Store({{"MountingHolePrefix", "MH"}});
  const std::string output = Run("", "AboutDoRovezav");
  EXPECT_EQ(ExitCode, 0) << output;
  const std::string settings = Read(Folder + "/registry.json");
  EXPECT_EQ(settings.find("LibPanelBodyGridCol"), std::string::npos) << settings;
}

} // namespace
