// What one user shares with others, through the host program: a folder holding two boards whose
// names nest, the machine's temporary folder, a settings file written by someone else, a CAD
// document of a size no design has. Nothing of another board or user is touched, and each ends in
// a clear row, refusal or line.
#include "platform/win/Files.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

class SharedFolderHostTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    std::filesystem::create_directories(Folder + "/c/Designs");
    std::filesystem::create_directories(Folder + "/tmp");
  }
  /// The host program with aArguments (quoted already) and the test's own temporary folder; its
  /// standard output and error together.
  std::string Host(const std::string& aArguments, const std::string& aEnvironment = "")
  {
    return RunCommandLine(aEnvironment + " TMPDIR='" + Folder + "/tmp' VANTORI_DRIVE_C='" + Folder +
                              "/c' '" + VEDIDI_HOST_PROGRAM + "' " + aArguments +
                              " 2>&1 < /dev/null",
                          ExitCode);
  }
  /// The rectangular example as the board of the PCB file C:\Designs\<aName>.PcbDoc.
  std::string BoardNamed(const std::string& aName)
  {
    std::string Text = Read(Example("rectangular-board.json"));
    const std::string Old = "Rectangular.PcbDoc";
    Text.replace(Text.find(Old), Old.size(), aName + ".PcbDoc");
    return Write(aName + ".json", Text);
  }
  /// The host program with aArguments (quoted already) run without a home folder: no HOME, no
  /// XDG folders, no settings file and no drive C: given; the test's own temporary folder.
  std::string HostWithoutHome(const std::string& aArguments)
  {
    return RunCommandLine("env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u APPDATA -u "
                          "VANTORI_REGISTRY -u VANTORI_DRIVE_C TMPDIR='" +
                              Folder + "/tmp' '" + VEDIDI_HOST_PROGRAM + "' " + aArguments +
                              " 2>&1 < /dev/null",
                          ExitCode);
  }
  /// The value aName of the extension's key in the settings file aFile; null when it is not there.
  static nlohmann::json SettingsValue(const std::string& aFile, const std::string& aName)
  {
    const auto Settings = nlohmann::json::parse(Read(aFile));
    for (const auto& Key : Settings["keys"])
      if (Key["key"] == "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks")
        for (const auto& Value : Key["values"])
          if (Value["name"] == aName)
            return Value["data"];
    return nullptr;
  }
  int ExitCode = -1;
};

TEST_F(SharedFolderHostTest, TwoBoardsWhoseNamesNestNeverReplaceEachOthersDocuments)
{
  // "X" keeps its board in "XOutLine.sldasm", the name of the product assembly of "XOutLine".
  struct TCase
  {
    const char* First;
    const char* Second;
    const char* Taken; // the first board's document the second would replace
  };
  const TCase Cases[] = {
      {"Rectangular", "RectangularOutLine", "RectangularOutLine.sldasm"},
      {"RectangularOutLine", "Rectangular", "RectangularOutLine.sldasm"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.First);
    ASSERT_TRUE(DeleteTree(Folder + "/c/Designs"));
    std::string Output = Host("--auto '" + BoardNamed(Case.First) + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Output;
    const auto Built = FolderSnapshot(Folder + "/c/Designs");
    ASSERT_TRUE(FileExists(Folder + "/c/Designs/" + Case.Taken));

    Output = Host("--auto '" + BoardNamed(Case.Second) + "' CreateSolidWorksAssembly");
    EXPECT_EQ(ExitCode, 1) << Output;
    const std::string Row = std::string("[messages] Error | The document C:\\Designs\\") +
                            Case.Taken + " belongs to the PCB C:\\Designs\\" + Case.First +
                            ".PcbDoc, not to this PCB C:\\Designs\\" + Case.Second +
                            ".PcbDoc : nothing saved";
    EXPECT_EQ(Occurrences(Output, Row), 1u) << Output;
    EXPECT_EQ(Occurrences(Output, "[messages] Error"), 1u) << Output;
    EXPECT_NE(Output.find("[command] nothing saved after the failed command"), std::string::npos)
        << Output;
    EXPECT_EQ(Output.find("[cad] saved"), std::string::npos) << Output;
    // The first board's documents are as it left them, and no document of the second is made.
    EXPECT_EQ(FolderSnapshot(Folder + "/c/Designs"), Built);
  }
}

TEST_F(SharedFolderHostTest, AHandMadeDocumentAtTheBoardsNameIsReplacedOnlyWhenTheUserSaysSo)
{
  // The user's own assembly, made by hand and not from any PCB, that happens to bear the name the
  // build of "Rectangular" gives its board: "RectangularOutLine.sldasm".
  std::filesystem::create_directories(Folder + "/cad");
  for (const char* File : {"hand-made-connector.sldprt", "hand-made-chip.sldprt"})
    Write(std::string("c/Designs/") + File, Read(Example(std::string("cad/") + File)));
  const std::string HandMade = Read(Example("cad/hand-made-assembly.sldasm"));
  const std::string Taken = "RectangularOutLine.sldasm";
  const std::string Row = "[messages] Error | The document C:\\Designs\\" + Taken +
                          " was not made from a PCB, it is kept : nothing saved";
  struct TCase
  {
    const char* Name;
    const char* Answers; // the script's answer to the question, or none: --auto
    bool Replaced;
  };
  const TCase Cases[] = {
      {"the default answer", nullptr, false},
      {"No", "No\n", false},
      {"Yes", "Yes\n", true},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    for (const auto& Entry : std::filesystem::directory_iterator(Folder + "/c/Designs"))
      if (Entry.path().filename() != "hand-made-connector.sldprt" &&
          Entry.path().filename() != "hand-made-chip.sldprt")
        std::filesystem::remove_all(Entry.path());
    Write("c/Designs/" + Taken, HandMade);
    const auto Before = FolderSnapshot(Folder + "/c/Designs");
    const std::string Answering =
        Case.Answers ? "--script '" + Write("answers.txt", Case.Answers) + "'" : "--auto";
    const std::string Output =
        Host(Answering + " '" + BoardNamed("Rectangular") + "' CreateSolidWorksAssembly");
    EXPECT_EQ(
        Occurrences(Output, "was not made from a PCB. Replace it with the model of this PCB?"), 1u)
        << Output;
    if (Case.Replaced)
    {
      EXPECT_EQ(ExitCode, 0) << Output;
      EXPECT_NE(Output.find("[cad] saved C:\\Designs\\" + Taken), std::string::npos) << Output;
      EXPECT_NE(Read(Folder + "/c/Designs/" + Taken), HandMade);
      EXPECT_EQ(Output.find(Row), std::string::npos) << Output;
      continue;
    }
    EXPECT_EQ(ExitCode, 1) << Output;
    EXPECT_EQ(Occurrences(Output, Row), 1u) << Output;
    EXPECT_EQ(Occurrences(Output, "[messages] Error"), 1u) << Output;
    EXPECT_EQ(Output.find("[cad] saved"), std::string::npos) << Output;
    EXPECT_EQ(FolderSnapshot(Folder + "/c/Designs"), Before);
  }
}

TEST_F(SharedFolderHostTest, LinksPlantedInTheTemporaryFolderAreNeitherWrittenThroughNorUsed)
{
  // Another user's files, and the links that user planted under the names this program would
  // take in the shared temporary folder: the imported model's STEP text of process $$ (the
  // program takes the shell's process), and the settings and data folders of a user without
  // HOME.
  const std::string Victim = Folder + "/victim";
  std::filesystem::create_directories(Victim + "/config/vantori");
  std::filesystem::create_directories(Victim + "/data");
  Write("victim/file.step", "someone else's file\n");
  const std::string Uid = std::to_string(::getuid());
  std::filesystem::create_symlink(Victim + "/config", Folder + "/tmp/vantori-config-" + Uid);
  std::filesystem::create_symlink(Victim + "/data", Folder + "/tmp/vantori-data-" + Uid);
  const auto Before = FolderSnapshot(Victim);
  const std::string Plant =
      "ln -s '" + Victim + "/file.step' \"$TMPDIR/vantori-imported-$$-1.step\"";
  const std::string Script = Write("prefs.txt", "Select jvstvSettingsCategories > PDM Works\n"
                                                "Tick Use PDMWorks Vault\nClick OK\n");
  const std::string Board = Example("step-model-board.json");
  std::string Output =
      RunCommandLine("env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u APPDATA -u "
                     "VANTORI_REGISTRY TMPDIR='" +
                         Folder + "/tmp' VANTORI_DRIVE_C='" + Folder + "/c' sh -c '" + Plant +
                         "; exec \"$0\" \"$@\"' '" + VEDIDI_HOST_PROGRAM + "' --script '" + Script +
                         "' '" + Board + "' DoRovezavPrefs 2>&1",
                     ExitCode);
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(FolderSnapshot(Victim), Before) << Output;
  // The settings went to a folder of the user's own, made afresh beside the planted name.
  size_t Own = 0;
  for (const auto& Entry : std::filesystem::directory_iterator(Folder + "/tmp"))
  {
    const std::string Name = Entry.path().filename().string();
    if (Name.rfind("vantori-config-" + Uid + "-", 0) != 0)
      continue;
    ++Own;
    EXPECT_FALSE(Entry.is_symlink());
    EXPECT_EQ(std::filesystem::status(Entry.path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_TRUE(FileExists(Entry.path().string() + "/vantori/registry.json"));
  }
  EXPECT_EQ(Own, 1u);

  // A build with the embedded models made into parts: the imported model's STEP text goes to a
  // private folder, never through the planted link.
  const std::string Settings = Write(
      "registry.json", R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
                       R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", )"
                       R"("values": [{"name": "CreatePartsFromEmbeddedStepModels", )"
                       R"("type": "REG_DWORD", "data": 1}]}]})");
  Output = RunCommandLine(
      "TMPDIR='" + Folder + "/tmp' APPDATA='" + Folder + "/c' VANTORI_DRIVE_C='" + Folder +
          "/c' sh -c '" + Plant + "; exec \"$0\" \"$@\"' '" + VEDIDI_HOST_PROGRAM +
          "' --auto --registry '" + Settings + "' '" + Board + "' CreateSolidWorksAssembly 2>&1",
      ExitCode);
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Occurrences(Output, "Part created from Step Model : "), 2u) << Output;
  EXPECT_EQ(FolderSnapshot(Victim), Before) << Output;
}

TEST_F(SharedFolderHostTest, WithoutHomeAndTheFallbackFoldersTakenOneFolderServesEveryRun)
{
  // Another user made the folders this user's runs take without a home folder first. (Run as
  // root, the test hands them to another owner; else a folder open to everyone is as foreign.)
  const std::string Uid = std::to_string(::getuid());
  const std::string Tmp = Folder + "/tmp";
  for (const char* Kind : {"data", "config"})
  {
    const std::string Taken = Tmp + "/vantori-" + Kind + "-" + Uid;
    std::filesystem::create_directories(Taken);
    if (::chown(Taken.c_str(), 65534, 65534) != 0)
      std::filesystem::permissions(Taken, std::filesystem::perms::all);
  }
  const std::string Data = Tmp + "/vantori-data-" + Uid + "-1";
  const std::string Config = Tmp + "/vantori-config-" + Uid + "-1";
  const std::string Settings = Config + "/vantori/registry.json";
  const std::vector<std::string> Rows = {
      "vedidi-host: HOME is not set: the data folder is " + Data + ", as " + Tmp +
          "/vantori-data-" + Uid +
          " is not a folder of this user's that only this user can write into",
      "vedidi-host: HOME is not set: the settings folder is " + Config + ", as " + Tmp +
          "/vantori-config-" + Uid +
          " is not a folder of this user's that only this user can write into",
      "vedidi-host: drive C: is " + Data + "/vantori/drives/c/ and the settings are kept in " +
          Settings};

  // The build saves its documents on drive C: of the program and of the library alike.
  std::string Output = HostWithoutHome("--auto '" + Example("rectangular-board.json") +
                                       "' CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, Rows)) << Output;
  EXPECT_EQ(Output.find("[cad] not saved"), std::string::npos) << Output;
  EXPECT_NE(Output.find("[cad] saved C:\\Designs\\Rectangular.sldasm"), std::string::npos)
      << Output;
  EXPECT_TRUE(FileExists(Data + "/vantori/drives/c/Designs/Rectangular.sldasm")) << Output;

  // Two runs that each store a setting: the second finds the first one's in the same file.
  Output = HostWithoutHome("--script '" +
                           Write("prefs.txt", "Select jvstvSettingsCategories > PDM Works\n"
                                              "Tick Use PDMWorks Vault\nClick OK\n") +
                           "' '" + Example("rectangular-board.json") + "' DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, Rows)) << Output;
  Output = HostWithoutHome("--script '" + Write("rounding.txt", "Input 4\n") + "' '" +
                           Example("rectangular-board.json") + "' SetSketchRounding");
  EXPECT_EQ(ExitCode, 0) << Output;
  ASSERT_TRUE(FileExists(Settings)) << Output;
  EXPECT_EQ(SettingsValue(Settings, "UsePdmWorksVault"), 1) << Read(Settings);
  EXPECT_EQ(SettingsValue(Settings, "SketchRoundingValue"), 4) << Read(Settings);

  // One folder of each kind beside the taken ones, and nothing put into those.
  std::vector<std::string> Made;
  for (const auto& Entry : std::filesystem::directory_iterator(Tmp))
    Made.push_back(Entry.path().filename().string());
  std::sort(Made.begin(), Made.end());
  const std::vector<std::string> Expected = {"vantori-config-" + Uid,
                                             "vantori-config-" + Uid + "-1", "vantori-data-" + Uid,
                                             "vantori-data-" + Uid + "-1"};
  EXPECT_EQ(Made, Expected);
  EXPECT_TRUE(FolderSnapshot(Tmp + "/vantori-data-" + Uid).empty());
  EXPECT_TRUE(FolderSnapshot(Tmp + "/vantori-config-" + Uid).empty());
}

TEST_F(SharedFolderHostTest, ASettingThatCannotBeStoredFailsTheCommand)
{
  // The home folder's ".config" is a file: no settings folder can be made below it.
  std::filesystem::create_directories(Folder + "/home");
  Write("home/.config", "a file where the settings folder would be\n");
  const std::string Output =
      RunCommandLine("env -u XDG_CONFIG_HOME -u VANTORI_REGISTRY HOME='" + Folder +
                         "/home' VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM +
                         "' --script '" + Write("rounding.txt", "Input 4\n") + "' '" +
                         Example("rectangular-board.json") + "' SetSketchRounding 2>&1 < /dev/null",
                     ExitCode);
  EXPECT_EQ(ExitCode, 1) << Output;
  EXPECT_NE(
      Output.find("[command] SetSketchRounding failed (an error stopped the command, 0x8000FFFF)"),
      std::string::npos)
      << Output;
  EXPECT_NE(Output.find(": The sketch rounding value 4 was not stored: the settings could not be "
                        "written"),
            std::string::npos)
      << Output;
  EXPECT_EQ(Output.find("[command] SetSketchRounding done"), std::string::npos) << Output;
  EXPECT_EQ(Read(Folder + "/home/.config"), "a file where the settings folder would be\n");
}

TEST_F(SharedFolderHostTest, SettingsWarningsReachTheTerminalOnOneLine)
{
  const std::string Settings =
      Write("registry.json",
            R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
            R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", "values": [)"
            R"({"name": "A", "type": "REG_\u001b[31mSZ", "data": "x"}, )"
            R"({"name": "B", "type": "REG_BOGUS\r\nvedidi-host: forged line", "data": "y"}]}]})");
  const std::string Text = Read(Settings);
  // The preferences, closed with OK, save the settings (a form closed unchanged saves nothing).
  const std::string Output =
      Host("--script '" + Write("ok.txt", "Click OK\n") + "' --registry '" + Settings + "' '" +
           Example("rectangular-board.json") + "' DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  for (const char C : Output)
    EXPECT_TRUE(C == '\n' || static_cast<unsigned char>(C) >= 0x20)
        << "a control character reached the terminal: " << static_cast<int>(C);
  EXPECT_NE(Output.find("REG_\\u001b[31mSZ"), std::string::npos) << Output;
  EXPECT_NE(Output.find("REG_BOGUS\\r\\nvedidi-host: forged line"), std::string::npos) << Output;
  EXPECT_EQ(Output.find("\nvedidi-host: forged line"), std::string::npos) << Output;
  // The file as it was is kept before the first save replaces it.
  EXPECT_EQ(Read(Settings + ".corrupt-1"), Text);
  EXPECT_NE(Output.find("the file as it was is kept as " + Settings + ".corrupt-1"),
            std::string::npos)
      << Output;
  EXPECT_TRUE(FolderSnapshot(Folder + "/tmp").empty());
}

TEST_F(SharedFolderHostTest, ACadDocumentBeyondADesignsRangeIsRefusedWithTheValuesPath)
{
  // A part whose sketch is a square 200 km wide: refused where the length is read, with the
  // JSON path of the value, before any geometry is made of it.
  std::filesystem::create_directories(Folder + "/cad");
  auto Part = nlohmann::json::parse(Read(Example("cad/hand-made-chip.sldprt")));
  std::string Path;
  std::function<bool(nlohmann::json&, const std::string&)> FirstPoint =
      [&](nlohmann::json& aNode, const std::string& aPath)
  {
    if (aNode.is_object())
    {
      if (aNode.contains("kind") && aNode["kind"] == "line" && aNode.contains("start"))
      {
        aNode["start"][0] = 200000.0;
        Path = aPath + ".start[0]";
        return true;
      }
      for (auto& [Key, Value] : aNode.items())
        if (FirstPoint(Value, aPath + "." + Key))
          return true;
    }
    else if (aNode.is_array())
      for (size_t I = 0; I < aNode.size(); ++I)
        if (FirstPoint(aNode[I], aPath + "[" + std::to_string(I) + "]"))
          return true;
    return false;
  };
  ASSERT_TRUE(FirstPoint(Part, "$"));
  Write("c/Designs/wide.sldprt", Part.dump(1));
  const auto Before = FolderSnapshot(Folder + "/c");
  const std::string Output = Host("--auto --cad 'C:\\Designs\\wide.sldprt' --export-cad "
                                  "'C:\\Designs\\wide.sldprt=" +
                                  Folder + "/wide.glb' '" + Example("rectangular-board.json") +
                                  "' CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 2) << Output;
  EXPECT_NE(Output.find(Path + ": a length beyond a design's range (at most 5.45 m either way)"),
            std::string::npos)
      << Path << "\n"
      << Output;
  EXPECT_FALSE(FileExists(Folder + "/wide.glb"));
  EXPECT_EQ(FolderSnapshot(Folder + "/c"), Before);
}

} // namespace
