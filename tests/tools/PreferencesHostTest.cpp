// The preferences dialog end to end: the host program opens a copy of the rectangular example
// board and works the dialog from a script file, through the command and through the docked
// panel's Preferences button, and the settings file holds what OK wrote.
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class PreferencesHostTest : public TExampleCopiesTest
{
protected:
  /// Runs the host program on a copy of the board with the settings file of the test's folder.
  std::string Run(const std::string& aArguments)
  {
    const std::string command = "VANTORI_DRIVE_C='" + Folder + "/c' '" +
                                std::string(VEDIDI_HOST_PROGRAM) + "' --registry '" + Folder +
                                "/registry.json' " + aArguments + " 2>&1 < /dev/null";
    return RunCommandLine(command, ExitCode);
  }
  std::string Settings() { return Read(Folder + "/registry.json"); }
  int ExitCode = -1;

  /// What the main job left: every document on drive C: by its path there, and the rows it
  /// printed (times left out).
  struct TBuilt
  {
    std::map<std::string, std::string> Documents;
    std::vector<std::string> Rows;
  };
  /// The main job on a copy of the example aBoard in a fresh folder aTag with a fresh settings
  /// file; before it, the preferences worked with aPrefsScript unless that is empty.
  TBuilt BuildWithFreshSettings(const std::string& aTag, const std::string& aBoard,
                                const std::string& aPrefsScript)
  {
    const std::string Here = Folder + "/" + aTag;
    std::filesystem::create_directories(Here);
    const std::string Board = Here + "/" + aBoard;
    std::filesystem::copy_file(Example(aBoard), Board);
    int Code = -1;
    if (!aPrefsScript.empty())
    {
      const std::string Script = Write(aTag + "-prefs.txt", aPrefsScript);
      const std::string Prefs = RunHostInFolder(Here, "--script '" + Script + "'",
                                                "'" + Board + "' DoRovezavPrefs", Code);
      EXPECT_EQ(Code, 0) << Prefs;
      EXPECT_NE(Prefs.find("-> Click OK"), std::string::npos) << Prefs;
    }
    TBuilt Built;
    std::istringstream Output(
        RunHostInFolder(Here, "--auto", "'" + Board + "' CreateSolidWorksAssembly", Code));
    EXPECT_EQ(Code, 0);
    for (std::string Row; std::getline(Output, Row);)
      if (Row.find("Elapsed") == std::string::npos && Row.find("Time") == std::string::npos &&
          Row.rfind("  C: is ", 0) != 0)
        Built.Rows.push_back(Row);
    const std::string Drive = Here + "/c";
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Drive))
      if (Entry.is_regular_file())
        Built.Documents[Entry.path().string().substr(Drive.size())] = Read(Entry.path().string());
    return Built;
  }
};

/// The data of a value in the product's key as the settings file holds it (the store writes each
/// value's data before its name); empty when it is not there.
std::string ValueData(const std::string& aSettings, const std::string& aName)
{
  const size_t At = aSettings.find("\"name\": \"" + aName + "\"");
  if (At == std::string::npos)
    return "";
  const size_t Data = aSettings.rfind("\"data\": ", At);
  return aSettings.substr(Data + 8, aSettings.find(',', Data) - Data - 8);
}

TEST_F(PreferencesHostTest, OkStoresTheOutliningOptionsFromTheCommandAndFromThePanel)
{
  const std::string Board = Example("rectangular-board.json");
  const std::string Script =
      Write("prefs.txt", "Select jvstvSettingsCategories > Outlining Options\n"
                         "Tick Large Design Mode\nSet Shapes Per Feature = 250\nClick OK\n");
  const std::string Command = Run("--script '" + Script + "' '" + Board + "' DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Command;
  EXPECT_TRUE(InOrder(Command, {"[form] Preferences (OK|Cancel|Set to Default) -> Tick Large",
                                "-> Set Shapes Per Feature = 250", "-> Click OK"}))
      << Command;
  EXPECT_EQ(ValueData(Settings(), "ShapesPerFeature"), "250");
  EXPECT_EQ(ValueData(Settings(), "LargeDesignMode"), "1");

  std::remove((Folder + "/registry.json").c_str());
  const std::string Panel = Write("panel.txt", "Click btnPrefs\n" + Read(Script));
  const std::string FromPanel =
      Run("--script '" + Panel + "' '" + Board + "' --panel DoRovezavNew2014");
  EXPECT_EQ(ExitCode, 0) << FromPanel;
  EXPECT_TRUE(InOrder(
      FromPanel, {"[panel] Sw2014 Vantori -> Click btnPrefs", "[form] Preferences", "-> Click OK"}))
      << FromPanel;
  EXPECT_EQ(ValueData(Settings(), "ShapesPerFeature"), "250");
  EXPECT_EQ(ValueData(Settings(), "LargeDesignMode"), "1");
}

TEST_F(PreferencesHostTest, TheHiddenColorsButtonReachesTheColourDialog)
{
  const std::string Board = Example("rectangular-board.json");
  const std::string Script =
      Write("colours.txt", "Select jvstvSettingsCategories > Auto Parts\nReveal btnColors\n"
                           "Click btnColors\nShow\nClick OK\nClick Cancel\n");
  const std::string Output = Run("--script '" + Script + "' '" + Board + "' DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"-> Click btnColors", "TForm SetColours \"Colour Settings\"",
                               "U | clBlack", "R | clLime", "C | clAqua"}))
      << Output;
  EXPECT_NE(Settings().find("\"U=clBlack,R=clLime,C=clAqua\""), std::string::npos) << Settings();
}

TEST_F(PreferencesHostTest, AnsweredWithDefaultsTheDialogIsCancelledAndWritesNothing)
{
  const std::string Board = Example("rectangular-board.json");
  Write("registry.json",
        R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
        R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", )"
        R"("values": [{"name": "FeatureTreeDisplayIndex", "type": "REG_DWORD", "data": 1}]}]})");
  Run("--auto '" + Board + "' UtilityCommand"); // the file as loading the library leaves it
  const std::string Before = Settings();
  const std::string Output = Run("--auto '" + Board + "' DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("is not available"), std::string::npos) << Output;
  EXPECT_EQ(Settings(), Before);
}

TEST_F(PreferencesHostTest, WithoutAPcbInFrontTheDialogSaysWhyAndWritesNothing)
{
  Write("registry.json",
        R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
        R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", )"
        R"("values": [{"name": "ReUseCreatedParts", "type": "REG_DWORD", "data": 1}]}]})");
  const std::string Before = Settings();
  const std::string Output = Run("--auto DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(
      Output, {"[box Message]", "The preferences are changed with a PCB document in front"}))
      << Output;
  EXPECT_EQ(Output.find("[form] Preferences"), std::string::npos) << "no empty dialog";
  EXPECT_EQ(Settings(), Before);
}

/// The example boards the main job builds.
const char* const cExampleBoards[] = {"rectangular-board.json", "round-board.json",
                                      "four-layer-board.json",  "rigid-flex-board.json",
                                      "step-model-board.json",  "variant-board.json",
                                      "holes-to-mark.json",     "outline-to-check.json",
                                      "outlining-pcb.json",     "generated-board.json"};

TEST_F(PreferencesHostTest, APlainOkInAFreshDialogChangesNothingTheMainJobWrites)
{
  for (const char* Board : cExampleBoards)
  {
    SCOPED_TRACE(Board);
    const TBuilt Plain = BuildWithFreshSettings(std::string("plain-") + Board, Board, "");
    const TBuilt AfterOk =
        BuildWithFreshSettings(std::string("ok-") + Board, Board, "Show\nClick OK\n");
    EXPECT_FALSE(Plain.Documents.empty());
    EXPECT_EQ(AfterOk.Rows, Plain.Rows);
    ASSERT_EQ(AfterOk.Documents.size(), Plain.Documents.size());
    for (const auto& [Path, Bytes] : Plain.Documents)
    {
      const auto Other = AfterOk.Documents.find(Path);
      ASSERT_NE(Other, AfterOk.Documents.end()) << Path;
      EXPECT_TRUE(Other->second == Bytes) << Path << " differs after the dialog";
    }
  }
}

} // namespace
