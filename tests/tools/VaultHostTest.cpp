// The vault end to end: a vault made with vantori-vault holding the rectangular example's parts,
// and the host program building the example's assembly with the parts copied from it.
#include "platform/win/Files.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <sstream>
#include <string>

namespace
{

// Drives two command-line programs as separate processes and judges them by what they print, their
// exit codes and the files they leave. Whatever one run hands to the next lives on disk under
// Folder: the vault, registry.json, script.txt and c, which stands for drive C. A typical test
// fills a vault with Vault(), writes the settings, then builds with Host(). Deleting c between
// runs keeps one run's results from passing for another's.
class VaultHostTest : public TExampleCopiesTest
{
protected:
  // The base set-up comes first, and Board then holds the board file's path, which goes on each
  // host command line.
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    Board = Example("rectangular-board.json");
  }
  /// A vault of server SRV in <folder>/vault (user "ann", password "pw") whose project "Boards"
  /// holds the example's automatic parts, made by a run without the vault; the run's documents
  /// are removed again.
  void MakeVaultWithTheExampleParts()
  {
    // No registry.json has been written and no --vault is given yet, so this build makes its own
    // parts. They become the stock for the check-ins below.
    std::string Output = Host("", "CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Output;
    // V carries its own shell quotes because Vault() pastes its arguments into the command line as
    // they are. Code that opens the folder directly needs the plain path instead.
    const std::string V = "'" + Folder + "/vault'";
    // The order matters: the vault must exist before a user or project can be added to it.
    for (const std::string& Line :
         {"init " + V + " SRV", "user " + V + " ann pw --admin", "project " + V + " Boards"})
    {
      Output = Vault(Line);
      ASSERT_EQ(ExitCode, 0) << Line << "\n" << Output;
    }
    for (const char* Part : {"SOIC8", "0805", "RADIAL-5MM"})
    {
      // VANTORI_DRIVE_C maps drive C to Folder/c, so what the host calls
      // C:\Designs\RectangularAutoParts is this folder.
      const std::string File = Folder + "/c/Designs/RectangularAutoParts/" + Part + ".sldprt";
      Output = Vault("checkin " + V + " Boards '" + File + "' --config Default");
      ASSERT_EQ(ExitCode, 0) << Output;
      EXPECT_EQ(Output, std::string(Part) + ".sldprt checked in as revision 1\n");
    }
    // Without this, a later build could find the parts and assembly of this run, and a test could
    // not tell whether its parts came from the vault.
    ASSERT_TRUE(DeleteTree(Folder + "/c/Designs"));
  }
  /// The settings file: the vault switched on with its credentials, project and working folder.
  void WriteVaultSettings()
  {
    // Shapes one registry value. The data is a json, so numbers for REG_DWORD and text for REG_SZ
    // go through the same helper.
    auto Value = [](const char* aName, const char* aType, nlohmann::json aData) {
      return nlohmann::json{{"name", aName}, {"type", aType}, {"data", aData}};
    };
    // The extra brace level makes "keys" an array holding this one key, which is why tests reach
    // the values as Registry["keys"][0]["values"]. The part folder C:\Vault appears on disk as
    // Folder/c/Vault.
    const nlohmann::json Registry = {
        {"format", "vantori-registry"},
        {"version", 1},
        {"keys",
         {{{"key", "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks"},
           {"values",
            {Value("UsePdmWorksVault", "REG_DWORD", 1), Value("PdmWorksServer", "REG_SZ", "SRV"),
             Value("PdmWorksUsername", "REG_SZ", "ann"), Value("RememberPassword", "REG_DWORD", 1),
             Value("PdmWorksPassword", "REG_SZ", "pw"),
             Value("PdmWorksProject", "REG_SZ", "Boards"),
             Value("PdmWorksPartFolder", "REG_SZ", "C:\\Vault")}}}}}};
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any program started afterwards reads the file.
    std::ofstream(Folder + "/registry.json") << Registry.dump(2);
  }
  // Runs the host on Board and returns its output, leaving the exit code in ExitCode. aOptions
  // goes in unquoted ahead of the board, so callers quote any paths in it. Standard error is
  // folded into the output so that messages from both streams can be searched together, and the
  // empty input keeps a run from waiting on the terminal.
  std::string Host(const std::string& aOptions, const std::string& aCommand)
  {
    return RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM +
                              "' --auto --registry '" + Folder + "/registry.json' " + aOptions +
                              " '" + Board + "' " + aCommand + " 2>&1 < /dev/null",
                          ExitCode);
  }
  // Runs the vault tool in the same way, also overwriting ExitCode. Check the code before the next
  // Host() or Vault() call replaces it.
  std::string Vault(const std::string& aArguments)
  {
    return RunCommandLine(std::string("'") + VANTORI_VAULT_PROGRAM + "' " + aArguments + " 2>&1",
                          ExitCode);
  }

  std::string Board;
  // Belongs to the latest program run; -1 until the first one.
  int ExitCode = -1;
};

TEST_F(VaultHostTest, TheAssemblyIsBuiltWithThePartsCopiedFromTheVault)
{
  MakeVaultWithTheExampleParts();
  const std::string V = "'" + Folder + "/vault'";
  std::string Output = Vault("list " + V);
  // The whole listing is compared, header included. Its rows come sorted by name, 0805 first,
  // although SOIC8 was checked in first.
  EXPECT_EQ(Output, "project | name | revision | configurations\n"
                    "Boards | 0805.sldprt | 1 | Default\n"
                    "Boards | RADIAL-5MM.sldprt | 1 | Default\n"
                    "Boards | SOIC8.sldprt | 1 | Default\n");

  WriteVaultSettings();
  // V's quotes follow SRV= directly, so the shell joins both into a single argument.
  Output = Host("--vault SRV=" + V, "CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(
      InOrder(Output, {"PDMWorks login OK", "Part copied to Working Folder C:\\Vault\\SOIC8.sldprt",
                       "Part copied to Working Folder C:\\Vault\\0805.sldprt",
                       "Part copied to Working Folder C:\\Vault\\RADIAL-5MM.sldprt",
                       "[cad] saved C:\\Designs\\Rectangular.sldasm"}))
      << Output;
  // The folder of automatic parts is named in the output when the host saves a part it made
  // itself, so its absence shows that all three came from the vault.
  EXPECT_EQ(Output.find("not available"), std::string::npos) << Output;
  EXPECT_EQ(Output.find("RectangularAutoParts"), std::string::npos) << "no part was made";
  const std::string Assembly = Read(Folder + "/c/Designs/Rectangular.sldasm");
  // The assembly is searched as raw file text, where each backslash of a path is doubled. The four
  // backslashes in the literal stand for the two in the file.
  for (const char* Part : {"SOIC8", "0805", "RADIAL-5MM"})
    EXPECT_NE(Assembly.find(std::string("C:\\\\Vault\\\\") + Part + ".sldprt"), std::string::npos)
        << Part;

  // Without --vault there is no client: the login fails and the build goes on with its parts.
  Output = Host("", "CreateSolidWorksAssembly");
  // The settings still ask for the vault here, so this also pins that a failed login does not turn
  // the build into a failed run.
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(
      InOrder(Output, {"Is PDMWorks Client installed on this Computer?", "PDMWorks login failed"}))
      << Output;
}

TEST_F(VaultHostTest, TheLoginDialogIsPlayedFromTheScriptForEachOfTheRequestsLogins)
{
  MakeVaultWithTheExampleParts();
  WriteVaultSettings();
  // No password kept: each of the request's two logins asks for it.
  auto Registry = nlohmann::json::parse(Read(Folder + "/registry.json"));
  auto& Values = Registry["keys"][0]["values"];
  // erase returns the element after the removed one, so the iterator advances only when a value is
  // kept. The end is fetched anew on each pass because erasing from the array moves it.
  for (auto It = Values.begin(); It != Values.end();)
    It = (*It)["name"] == "PdmWorksPassword" || (*It)["name"] == "RememberPassword"
             ? Values.erase(It)
             : It + 1;
  std::ofstream(Folder + "/registry.json") << Registry.dump(2);
  // One block for each of the two logins. Only the first has a Show line, which prints the form
  // with the password already typed, so the masking of the view is tested as well as that of the
  // echo.
  std::ofstream(Folder + "/script.txt") << "Set PasswordEdit = pw\nShow\nClick OK\n"
                                           "Set PasswordEdit = pw\nClick OK\n";
  const std::string V = "'" + Folder + "/vault'";
  // Spelled out rather than sent through Host(), which always passes --auto where this needs
  // --script. The trailing space lets the command name be appended, and both runs below share the
  // text.
  const std::string Command = "VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM +
                              "' --script '" + Folder + "/script.txt' --registry '" + Folder +
                              "/registry.json' --vault SRV=" + V + " '" + Board + "' ";
  std::string Output =
      RunCommandLine(Command + "CreateSolidWorksAssembly 2>&1 < /dev/null", ExitCode);
  EXPECT_EQ(ExitCode, 0) << Output;
  // The two-character password appears as two asterisks: first in the echo of the Set line, then
  // in the view printed by Show, then in the second login's echo.
  EXPECT_TRUE(
      InOrder(Output, {"[form] PDMWorks Login", "-> Set PasswordEdit = **", "= **",
                       "[form] PDMWorks Login", "-> Set PasswordEdit = **", "PDMWorks login OK",
                       "Part copied to Working Folder C:\\Vault\\SOIC8.sldprt",
                       "[cad] saved C:\\Designs\\Rectangular.sldasm"}))
      << Output;
  // The password is never shown: neither the echo of what was typed nor the form's view has it.
  EXPECT_EQ(Output.find("= pw"), std::string::npos) << Output;

  // A project the vault does not have: the viewer is shown, and the copy ends.
  Registry = nlohmann::json::parse(Read(Folder + "/registry.json"));
  // Only the project name changes. The credentials still hold, so the run gets past the logins
  // before it fails to find the project.
  for (auto& Value : Registry["keys"][0]["values"])
    if (Value["name"] == "PdmWorksProject")
      Value["data"] = "Nope";
  std::ofstream(Folder + "/registry.json") << Registry.dump(2);
  // A new process reads script.txt from its start, so the same two login blocks serve again.
  Output = RunCommandLine(Command + "CreateSolidWorksAssembly 2>&1 < /dev/null", ExitCode);
  EXPECT_EQ(ExitCode, 0) << Output;
  // Both logins come before the viewer, and the exit code stays 0 although the project is missing.
  EXPECT_TRUE(
      InOrder(Output, {"[form] PDMWorks Login", "[form] PDMWorks Login",
                       "[form] PDM Works Vault Viewer", "Failed to get Pdmw Project : Nope"}))
      << Output;
}

TEST_F(VaultHostTest, ThePreferencesPickTheProjectInTheViewerAfterTheScriptedLogin)
{
  const std::string V = "'" + Folder + "/vault'";
  // Two projects without documents are enough here: the test is about choosing one of them, and
  // nothing is built.
  for (const std::string& Line : {"init " + V + " SRV", "user " + V + " ann pw",
                                  "project " + V + " Boards", "project " + V + " Cables"})
  {
    const std::string Output = Vault(Line);
    ASSERT_EQ(ExitCode, 0) << Line << "\n" << Output;
  }
  // The server and user name are kept, the password is not: the login dialog asks for it.
  std::ofstream(Folder + "/registry.json")
      << R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
         R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", "values": [)"
         R"({"name": "PdmWorksServer", "type": "REG_SZ", "data": "SRV"}, )"
         R"({"name": "PdmWorksUsername", "type": "REG_SZ", "data": "ann"}]}]})";
  std::ofstream(Folder + "/script.txt")
      << "Select jvstvSettingsCategories > PDM Works\nTick Use PDMWorks Vault\n"
         "Click btnPdmProject\nSet PasswordEdit = pw\nClick OK\n"
         "DoubleClick TreeView1 > Boards\nClick OK\n";
  // The script's first Click OK closes the login. DoubleClick both picks the project and leaves
  // the chooser, so the last Click OK lands on the Preferences form and saves it.
  const std::string Output = RunCommandLine(
      "VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM + "' --script '" + Folder +
          "/script.txt' --registry '" + Folder + "/registry.json' --vault SRV=" + V + " '" + Board +
          "' DoRovezavPrefs 2>&1 < /dev/null",
      ExitCode);
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(
      InOrder(Output, {"-> Click btnPdmProject", "[form] PDMWorks Login",
                       "-> Set PasswordEdit = **", "-> Click OK", "[form] Select PDMWorks Project",
                       "-> DoubleClick TreeView1 > Boards", "[form] Preferences", "-> Click OK"}))
      << Output;
  // The host has rewritten the settings file by now, so what was stored is judged from disk and
  // not from the printed output.
  const auto Settings = nlohmann::json::parse(Read(Folder + "/registry.json"));
  std::map<std::string, nlohmann::json> Values;
  // Flattens the values of the one matching key into a map by name. A value that was not saved
  // then reads as null and fails the comparison below instead of throwing.
  for (const auto& Key : Settings["keys"])
    if (Key["key"] == "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks")
      for (const auto& Value : Key["values"])
        Values[Value["name"]] = Value["data"];
  EXPECT_EQ(Values["PdmWorksProject"], "Boards") << Settings.dump(2);
  EXPECT_EQ(Values["UsePdmWorksVault"], 1) << Settings.dump(2);
}

/// Runs SQL on the index of the vault in aFolder, as a damaged or hand-edited vault would hold it.
void ChangeVaultIndex(const std::string& aFolder, const std::string& aSql)
{
  // aFolder is the plain path, without the shell quotes that V carries. The database is opened
  // directly between program runs, past the tool's own checks.
  sqlite3* Db = nullptr;
  ASSERT_EQ(sqlite3_open((aFolder + "/vault.db").c_str(), &Db), SQLITE_OK);
  char* Error = nullptr;
  // sqlite3_exec runs all the statements in aSql, separated by semicolons. The check is an EXPECT,
  // so after a failed statement the message is still freed and the database still closed.
  EXPECT_EQ(sqlite3_exec(Db, aSql.c_str(), nullptr, nullptr, &Error), SQLITE_OK)
      << (Error ? Error : "");
  // The message is allocated by SQLite and must be released by it. After a success it is null,
  // which sqlite3_free accepts.
  sqlite3_free(Error);
  sqlite3_close(Db);
}

TEST_F(VaultHostTest, AProjectUnderItselfIsWalkedOnceWithAnErrorNamingTheChain)
{
  // Kept outside both c and vault, because each case below deletes those two and checks the same
  // parts in again.
  const std::string Parts = Folder + "/parts";
  std::filesystem::create_directories(Parts);
  {
    // the example's automatic parts, made by a run without the vault
    const std::string Output = Host("", "CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Output;
    for (const char* Part : {"SOIC8", "0805", "RADIAL-5MM"})
      std::filesystem::copy_file(Folder + "/c/Designs/RectangularAutoParts/" + Part + ".sldprt",
                                 Parts + "/" + Part + ".sldprt");
  }
  // One damaged project tree and what a build must make of it.
  struct TCase
  {
    const char* Name;
    std::vector<std::string> Projects;                          // "NAME" or "NAME --parent OTHER"
    std::vector<std::pair<const char*, const char*>> Documents; // part, project
    // Applied after the check-ins, so the tool itself only ever works on a proper tree.
    std::string Sql;
    std::string Project; // the one the settings name
    // The project names from the start of the walk to the first repeat, as the error row prints
    // them.
    std::string Chain;
    std::vector<std::string> Copied; // the parts of the projects the walk reaches
  };
  // In the last case A is made first and B under it, then A's parent is set to B. The walk from A
  // reaches B and meets A again, giving "A > B > A", with the parts of both projects copied once.
  const TCase Cases[] = {
      {"a project its own parent",
       {"Boards"},
       {{"SOIC8", "Boards"}, {"0805", "Boards"}, {"RADIAL-5MM", "Boards"}},
       "UPDATE projects SET parent = id WHERE name = 'Boards'",
       "Boards",
       "Boards > Boards",
       {"SOIC8", "0805", "RADIAL-5MM"}},
      // Made its own parent, Boards is no longer under Top: the walk from Boards does not reach
      // Top's part, which the build makes as an automatic part.
      {"a sub-project its own parent",
       {"Top", "Boards --parent Top"},
       {{"SOIC8", "Top"}, {"0805", "Boards"}, {"RADIAL-5MM", "Boards"}},
       "UPDATE projects SET parent = id WHERE name = 'Boards'",
       "Boards",
       "Boards > Boards",
       {"0805", "RADIAL-5MM"}},
      {"A under B under A",
       {"A", "B --parent A"},
       {{"SOIC8", "A"}, {"0805", "B"}, {"RADIAL-5MM", "B"}},
       "UPDATE projects SET parent = (SELECT id FROM projects WHERE name = 'B') WHERE name = 'A'",
       "A",
       "A > B > A",
       {"SOIC8", "0805", "RADIAL-5MM"}},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    // The first pass has no vault folder yet, so this relies on DeleteTree reporting success for a
    // missing folder.
    ASSERT_TRUE(DeleteTree(Folder + "/vault"));
    ASSERT_TRUE(DeleteTree(Folder + "/c"));
    const std::string V = "'" + Folder + "/vault'";
    // The lines run in sequence: the vault first, then its user, parents before their
    // sub-projects, and projects before the documents checked in to them.
    std::vector<std::string> Lines = {"init " + V + " SRV", "user " + V + " ann pw"};
    for (const std::string& Project : Case.Projects)
      Lines.push_back("project " + V + " " + Project);
    for (const auto& [Part, Project] : Case.Documents)
      Lines.push_back("checkin " + V + " " + Project + " '" + Parts + "/" + Part +
                      ".sldprt' --config Default");
    for (const std::string& Line : Lines)
    {
      const std::string Output = Vault(Line);
      ASSERT_EQ(ExitCode, 0) << Line << "\n" << Output;
    }
    ChangeVaultIndex(Folder + "/vault", Case.Sql);
    // Written afresh for each case with the project Boards, which is then replaced by the case's
    // own start.
    WriteVaultSettings();
    auto Registry = nlohmann::json::parse(Read(Folder + "/registry.json"));
    for (auto& Value : Registry["keys"][0]["values"])
      if (Value["name"] == "PdmWorksProject")
        Value["data"] = Case.Project;
    std::ofstream(Folder + "/registry.json") << Registry.dump(2);

    const std::string Output = Host("--vault SRV=" + V, "CreateSolidWorksAssembly");
    EXPECT_EQ(ExitCode, 0) << Output;
    EXPECT_EQ(Occurrences(Output, "[messages] Error | PDMWorks project is its own sub-project, "
                                  "walked once : " +
                                      Case.Chain),
              1u)
        << Output;
    // The shorter text is counted too, so a second row with a different chain or wording would
    // also be caught.
    EXPECT_EQ(Occurrences(Output, "own sub-project"), 1u) << Output;
    for (const char* Part : {"SOIC8", "0805", "RADIAL-5MM"})
    {
      // A part in a project the walk reaches must be copied exactly once, which shows that meeting
      // a project again does not copy its documents again. A part elsewhere must not be copied at
      // all.
      const bool Reached =
          std::find(Case.Copied.begin(), Case.Copied.end(), Part) != Case.Copied.end();
      EXPECT_EQ(Occurrences(Output, std::string("Part copied to Working Folder C:\\Vault\\") +
                                        Part + ".sldprt"),
                Reached ? 1u : 0u)
          << Part << "\n"
          << Output;
      // In the second case this is SOIC8: it sits in Top, out of reach from Boards, so the build
      // has to save its own.
      if (!Reached)
        EXPECT_NE(Output.find(std::string("[cad] saved C:\\Designs\\RectangularAutoParts\\") +
                              Part + ".sldprt"),
                  std::string::npos)
            << Part << "\n"
            << Output;
    }
    EXPECT_NE(Output.find("[cad] saved C:\\Designs\\Rectangular.sldasm"), std::string::npos)
        << Output;
  }
}

TEST_F(VaultHostTest, ProjectsNestedFortyThousandDeepStopBothWalksWithOneErrorRow)
{
  MakeVaultWithTheExampleParts();
  // A chain, no cycle: each of 40,000 projects under the one before, below Boards.
  ChangeVaultIndex(Folder + "/vault",
                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < "
                   "40000) INSERT INTO projects (id, name, parent, description) SELECT 1000 + i, "
                   "'Level' || i, CASE WHEN i = 1 THEN (SELECT id FROM projects WHERE name = "
                   "'Boards') ELSE 999 + i END, '' FROM c");
  WriteVaultSettings();
  const std::string V = "'" + Folder + "/vault'";
  // Taken before either run and compared at the end. The name hides the fixture's Vault() for the
  // rest of this test.
  const auto Vault = FolderSnapshot(Folder + "/vault/files");
  // The build: the walk stops a thousand levels down with one row, and the build goes on with
  // the parts it found (those of Boards itself).
  const std::string Chain = "PDMWorks projects nest more than 1000 deep, walk stopped : "
                            "Boards > ... > Level1001";
  std::string Output = Host("--vault SRV=" + V, "CreateSolidWorksAssembly");
  // Failure messages show only the first 4000 characters, since a tree this deep could make the
  // output very long.
  EXPECT_EQ(ExitCode, 0) << Output.substr(0, 4000);
  // Level1 lies one deep, so Level1001 is the first project past the limit. Boards is the start of
  // the walk and does not count as a level.
  EXPECT_EQ(Occurrences(Output, "[messages] Error | " + Chain), 1u) << Output.substr(0, 4000);
  EXPECT_EQ(Occurrences(Output, "nest more than"), 1u);
  EXPECT_TRUE(InOrder(Output, {"Part copied to Working Folder C:\\Vault\\SOIC8.sldprt",
                               "[cad] saved C:\\Designs\\Rectangular.sldasm"}))
      << Output.substr(0, 4000);

  // The preferences' project browse: the same chain in one error box, the choice still offered.
  std::ofstream(Folder + "/script.txt") << "Select jvstvSettingsCategories > PDM Works\n"
                                           "Click btnPdmProject\nOK\n"
                                           "DoubleClick TreeView1 > Boards\nClick OK\n";
  // The settings keep the password, so this script has no login step. Its bare OK line answers the
  // error box, which comes up before the project form does.
  Output = RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM +
                              "' --script '" + Folder + "/script.txt' --registry '" + Folder +
                              "/registry.json' --vault SRV=" + V + " '" + Board +
                              "' DoRovezavPrefs 2>&1 < /dev/null",
                          ExitCode);
  EXPECT_EQ(ExitCode, 0) << Output.substr(0, 4000);
  EXPECT_EQ(Occurrences(Output, Chain), 1u) << Output.substr(0, 4000);
  EXPECT_TRUE(InOrder(Output, {"-> Click btnPdmProject", Chain, "[form] Select PDMWorks Project",
                               "-> DoubleClick TreeView1 > Boards"}))
      << Output.substr(0, 4000);
  EXPECT_EQ(FolderSnapshot(Folder + "/vault/files"), Vault) << "the vault's files are as they were";
}

TEST_F(VaultHostTest, TwoProjectsOfOneNameUnderDifferentParentsAreBothWalked)
{
  // Boards > A > Common holds SOIC8, Boards > B > Common holds 0805: two projects that share a
  // name, as a vault made elsewhere may hold them (this tool keeps names unique; the index is
  // changed afterwards).
  const std::string Parts = Folder + "/parts";
  std::filesystem::create_directories(Parts);
  {
    const std::string Output = Host("", "CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Output;
    // Only these two go into the vault; the example's third part is left for the build to make.
    for (const char* Part : {"SOIC8", "0805"})
      std::filesystem::copy_file(Folder + "/c/Designs/RectangularAutoParts/" + Part + ".sldprt",
                                 Parts + "/" + Part + ".sldprt");
    // The build below then starts without the parts or assembly made here.
    ASSERT_TRUE(DeleteTree(Folder + "/c"));
  }
  const std::string V = "'" + Folder + "/vault'";
  // The two projects get different names at first, CommonA and CommonB, because the tool would
  // turn down a repeated one.
  for (const std::string& Line :
       {"init " + V + " SRV", "user " + V + " ann pw", "project " + V + " Boards",
        "project " + V + " A --parent Boards", "project " + V + " B --parent Boards",
        "project " + V + " CommonA --parent A", "project " + V + " CommonB --parent B",
        "checkin " + V + " CommonA '" + Parts + "/SOIC8.sldprt' --config Default",
        "checkin " + V + " CommonB '" + Parts + "/0805.sldprt' --config Default"})
  {
    const std::string Output = Vault(Line);
    ASSERT_EQ(ExitCode, 0) << Line << "\n" << Output;
  }
  // The table is rebuilt without a uniqueness rule on the name, with the ids kept so that
  // documents and parents still match. The legacy setting keeps the rename from redirecting other
  // tables' references to old_projects. In the final LIKE the underscore matches exactly one
  // character, so CommonA and CommonB both become Common.
  ChangeVaultIndex(Folder + "/vault",
                   "PRAGMA legacy_alter_table = ON; ALTER TABLE projects RENAME TO old_projects; "
                   "CREATE TABLE projects (id INTEGER PRIMARY KEY, name TEXT NOT NULL COLLATE "
                   "NOCASE, parent INTEGER, description TEXT NOT NULL DEFAULT ''); "
                   "INSERT INTO projects SELECT id, name, parent, description FROM old_projects; "
                   "DROP TABLE old_projects; CREATE INDEX projects_by_parent ON projects "
                   "(parent, id); UPDATE projects SET name = 'Common' WHERE name LIKE 'Common_'");
  WriteVaultSettings();

  // The build's walk copies the parts of both, and sees no project under itself.
  std::string Output = Host("--vault SRV=" + V, "CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << Output;
  // The paths are Boards > A > Common and Boards > B > Common. A walk that knew projects by name
  // alone could take the second Common for one already visited.
  EXPECT_EQ(Output.find("own sub-project"), std::string::npos) << Output;
  for (const char* Part : {"SOIC8", "0805"})
  {
    EXPECT_EQ(Occurrences(Output, std::string("Part copied to Working Folder C:\\Vault\\") + Part +
                                      ".sldprt"),
              1u)
        << Part << "\n"
        << Output;
    // The copies must match the checked-in files in content, not just be announced.
    EXPECT_EQ(Read(Folder + "/c/Vault/" + Part + ".sldprt"), Read(Parts + "/" + Part + ".sldprt"));
  }

  // The preferences' project browse gives each its node: the second Common is offered under B.
  std::ofstream(Folder + "/script.txt") << "Select jvstvSettingsCategories > PDM Works\n"
                                           "Click btnPdmProject\n"
                                           "DoubleClick TreeView1 > Boards > B > Common\n"
                                           "Click OK\n";
  // The script names the full path through B, so the run can succeed only if that branch has a
  // Common node of its own.
  Output = RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM +
                              "' --script '" + Folder + "/script.txt' --registry '" + Folder +
                              "/registry.json' --vault SRV=" + V + " '" + Board +
                              "' DoRovezavPrefs 2>&1 < /dev/null",
                          ExitCode);
  EXPECT_EQ(ExitCode, 0) << Output;
  // The settings named Boards before this run, so finding the quoted name shows that the choice
  // was saved.
  EXPECT_NE(Read(Folder + "/registry.json").find("\"Common\""), std::string::npos) << Output;
}

TEST_F(VaultHostTest, AThousandLevelsOfSubProjectsAreWalkedAndOneMoreIsSaid)
{
  MakeVaultWithTheExampleParts();
  WriteVaultSettings();
  const std::string V = "'" + Folder + "/vault'";
  // The two cases sit on either side of the limit, 1000 levels and 1001.
  struct TCase
  {
    const char* Name;
    int Levels; // sub-projects, each under the one before, below Boards
    // Empty when the walk must finish without an error row.
    std::string Row;
  };
  const TCase Cases[] = {
      {"exactly the limit", 1000, ""},
      {"one level more", 1001,
       "PDMWorks projects nest more than 1000 deep, walk stopped : Boards > ... > Level1001"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    // The previous case's levels are removed first, which frees the ids from 1001 up for the new
    // chain; Boards and its documents stay. With 1000 levels the chain ends at Level1000, id 2000.
    ChangeVaultIndex(Folder + "/vault",
                     "DELETE FROM projects WHERE name LIKE 'Level%'; WITH RECURSIVE c(i) AS "
                     "(SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
                         std::to_string(Case.Levels) +
                         ") INSERT INTO projects (id, name, parent, description) SELECT 1000 + i, "
                         "'Level' || i, CASE WHEN i = 1 THEN (SELECT id FROM projects WHERE name "
                         "= 'Boards') ELSE 999 + i END, '' FROM c");
    // Otherwise the second case would start with the parts the first one copied, and its own copy
    // of SOIC8 would prove less.
    ASSERT_TRUE(DeleteTree(Folder + "/c"));
    const std::string Output = Host("--vault SRV=" + V, "CreateSolidWorksAssembly");
    EXPECT_EQ(ExitCode, 0) << Output.substr(0, 4000);
    // Checked in both cases: no such message at exactly the limit, one when it is passed.
    EXPECT_EQ(Occurrences(Output, "nest more than"), Case.Row.empty() ? 0u : 1u)
        << Output.substr(0, 4000);
    if (!Case.Row.empty())
      EXPECT_EQ(Occurrences(Output, "[messages] Error | " + Case.Row), 1u)
          << Output.substr(0, 4000);
    EXPECT_NE(Output.find("Part copied to Working Folder C:\\Vault\\SOIC8.sldprt"),
              std::string::npos)
        << Output.substr(0, 4000);
  }
}

TEST_F(VaultHostTest, AStoredNameOutsideTheVaultIsRefusedAndNothingIsCopied)
{
  MakeVaultWithTheExampleParts();
  WriteVaultSettings();
  const std::string Outside = Folder + "/outside";
  std::filesystem::create_directories(Outside);
  std::ofstream(Outside + "/secret.sldprt") << "{\"not\": \"a part of the vault\"}";
  std::filesystem::create_directories(Folder + "/vault/files/links");
  // A folder link inside the vault's own files, used by the last case below.
  std::filesystem::create_symlink(Outside, Folder + "/vault/files/links/out");
  const std::string V = "'" + Folder + "/vault'";
  // Each case gives the index a different way to name the same file beside the vault.
  struct TCase
  {
    const char* Name;
    std::string Stored;
  };
  // Relative names start at the vault folder. In the second, files/.. is the vault itself and the
  // next .. is Folder, which leads to outside/secret.sldprt. The third is relative and has no ..,
  // so only following the link shows where it ends.
  const TCase Cases[] = {
      {"an absolute name", Outside + "/secret.sldprt"},
      {"a name climbing out", "files/../../outside/secret.sldprt"},
      {"a link leading out", "files/links/out/secret.sldprt"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    // Clears the working folder so that the check for a missing 0805.sldprt speaks of this run
    // alone.
    ASSERT_TRUE(DeleteTree(Folder + "/c/Vault"));
    // Only the revision of 0805 is changed, and each case overwrites the name set by the one
    // before. The other two parts keep their proper names.
    ChangeVaultIndex(Folder + "/vault", "UPDATE revisions SET stored = '" + Case.Stored +
                                            "' WHERE document = (SELECT id FROM documents "
                                            "WHERE name = '0805.sldprt')");
    const auto Before = FolderSnapshot(Outside);
    const std::string Output = Host("--vault SRV=" + V, "CreateSolidWorksAssembly");
    EXPECT_EQ(ExitCode, 0) << Output;
    // The row must give both the copy that failed and the stored name as the index holds it. The
    // refusal costs one part and not the build, so the exit code is still 0.
    EXPECT_EQ(Occurrences(Output, "[messages] Error | Failed to copy part to PDMWorks Folder "
                                  "C:\\Vault\\0805.sldprt | the vault's index names a file "
                                  "outside the vault : " +
                                      Case.Stored),
              1u)
        << Output;
    EXPECT_EQ(Output.find("Part copied to Working Folder C:\\Vault\\0805.sldprt"),
              std::string::npos)
        << Output;
    EXPECT_FALSE(std::filesystem::exists(Folder + "/c/Vault/0805.sldprt"));
    // The other parts come from the vault as before.
    EXPECT_NE(Output.find("Part copied to Working Folder C:\\Vault\\SOIC8.sldprt"),
              std::string::npos)
        << Output;
    // The outside folder must be untouched as well as uncopied.
    EXPECT_EQ(FolderSnapshot(Outside), Before);
  }
}

TEST_F(VaultHostTest, AnEmptyDocumentIsCopiedAsAnEmptyFile)
{
  const std::string V = "'" + Folder + "/vault'";
  const std::string Empty = Folder + "/empty/0805.sldprt";
  std::filesystem::create_directories(Folder + "/empty");
  // Opening and closing the stream creates a file of zero bytes.
  std::ofstream(Empty).close();
  for (const std::string& Line :
       {"init " + V + " SRV", "user " + V + " ann pw", "project " + V + " Boards",
        "checkin " + V + " Boards '" + Empty + "' --config Default"})
  {
    const std::string Output = Vault(Line);
    ASSERT_EQ(ExitCode, 0) << Line << "\n" << Output;
  }
  WriteVaultSettings();
  const std::string Output = Host("--vault SRV=" + V, "CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_NE(Output.find("Part copied to Working Folder C:\\Vault\\0805.sldprt"), std::string::npos)
      << Output;
  // A copy of zero bytes must count as a success and not be mistaken for a failed read.
  EXPECT_EQ(Output.find("Failed to copy part"), std::string::npos) << Output;
  const std::string Copy = Folder + "/c/Vault/0805.sldprt";
  // An ASSERT, because file_size throws when the file is missing.
  ASSERT_TRUE(std::filesystem::exists(Copy)) << Output;
  EXPECT_EQ(std::filesystem::file_size(Copy), 0u);
}

TEST_F(VaultHostTest, ACheckInWritesThroughNoLinkPlantedInASharedVault)
{
  // Held without quotes, unlike in the other tests, because it also serves as a path for the
  // filesystem calls; the command lines add the quotes themselves.
  const std::string V = Folder + "/vault";
  for (const std::string& Line :
       {"init '" + V + "' SRV", "user '" + V + "' ann pw", "project '" + V + "' Boards"})
  {
    const std::string Output = Vault(Line);
    ASSERT_EQ(ExitCode, 0) << Line << "\n" << Output;
  }
  std::filesystem::create_directories(Folder + "/mine");
  std::filesystem::create_directories(Folder + "/victim");
  const std::string Document = Write("mine/0805.sldprt", "the user's part\n");
  const std::string Victim = Write("victim/private.txt", "the user's private file\n");
  // Another user of the vault's folder links the names a check-in of the first document might
  // write through to the user's private file: the temporary beside the revision's file, the
  // revision's file itself, and the first temporaries of the process ($$ is the tool's, exec'd).
  std::filesystem::create_directories(V + "/files/1/1");
  std::filesystem::create_directories(V + "/incoming");
  std::filesystem::create_symlink(Victim, V + "/files/1/1/0805.sldprt.checkin-tmp");
  std::filesystem::create_symlink(Victim, V + "/files/1/1/0805.sldprt");
  std::string Plant;
  // The $$ stays unexpanded until the inner shell runs the text, so the four links, numbered 0 to
  // 3, carry that shell's process id.
  for (int I = 0; I < 4; ++I)
    Plant +=
        "ln -s '" + Victim + "' \"" + V + "/incoming/checkin.tmp-$$-" + std::to_string(I) + "\"; ";
  // The temporary of a check-in killed midway: its process is gone.
  const std::string Dead = RunCommandLine("sh -c 'echo $$'", ExitCode);
  const std::string Left =
      Write("vault/incoming/checkin.tmp-" + Dead.substr(0, Dead.find('\n')) + "-0", "half a copy");
  // After the script text, sh takes the tool's path as $0 and the rest as "$@". exec replaces the
  // shell without changing the process id, so the names just linked are the ones the tool would
  // use for its own temporaries.
  const std::string Output =
      RunCommandLine("sh -c '" + Plant + "exec \"$0\" \"$@\"' '" + VANTORI_VAULT_PROGRAM +
                         "' checkin '" + V + "' Boards '" + Document + "' --config Default 2>&1",
                     ExitCode);
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output, "0805.sldprt checked in as revision 1\n");
  // Writing through one of the links would have changed this file.
  EXPECT_EQ(Read(Victim), "the user's private file\n");
  // The revision holds the document itself, no link.
  const std::string Stored = V + "/files/1/1/0805.sldprt";
  EXPECT_FALSE(std::filesystem::is_symlink(Stored));
  EXPECT_EQ(Read(Stored), "the user's part\n");
  // Nothing of the check-in is left in the folder of temporaries, nor the killed one's copy; the
  // planted links stay as they were.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Left)));
  size_t Entries = 0;
  // Each remaining entry must be a link and there must be exactly four, so neither a leftover copy
  // nor a removed link goes unnoticed.
  for (const auto& Entry : std::filesystem::directory_iterator(V + "/incoming"))
  {
    ++Entries;
    EXPECT_TRUE(Entry.is_symlink()) << Entry.path();
  }
  EXPECT_EQ(Entries, 4u);
}

TEST_F(VaultHostTest, TheToolRefusesWhatItCannotDo)
{
  const std::string V = "'" + Folder + "/vault'";
  struct TCase
  {
    std::string Arguments;
    // The text the output must contain; empty marks a command that has to succeed.
    std::string Says;
  };
  // The cases share one folder and depend on their order. The first runs before there is a vault,
  // the fourth makes one, and the fifth then finds it in the way. The last names both a missing
  // project and a missing file, and pins that the file is the one reported.
  const TCase Cases[] = {
      {"user " + V + " ann pw", "vantori-vault: No vault in"},
      {"init " + V, "vantori-vault: wrong arguments for init\nusage: vantori-vault"},
      {"lsit " + V, "vantori-vault: unknown command lsit\nusage: vantori-vault"},
      {"init " + V + " SRV", ""},
      {"init " + V + " SRV", "vantori-vault: There is a vault in"},
      {"project " + V + " A --parent Nope", "vantori-vault: No project Nope"},
      {"checkin " + V + " Nope /nonexistent", "vantori-vault: No file /nonexistent"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Arguments);
    const std::string Output = Vault(Case.Arguments);
    EXPECT_EQ(ExitCode, Case.Says.empty() ? 0 : 1) << Output;
    // An empty text is found at position 0, so for the succeeding command only the exit code
    // decides.
    EXPECT_NE(Output.find(Case.Says), std::string::npos) << Output;
  }
}

} // namespace
