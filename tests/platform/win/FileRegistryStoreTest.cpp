// The registry file: its JSON form, sharing between store instances, crash and write-failure
// survival.
#include "platform/win/sim/FileRegistryStore.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Environment.h"
#include "platform/win/Files.h"
#include "platform/win/Registry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The leading backslash marks a path from the root and is not stored: the file lists this key as
// "HKEY_CURRENT_USER\Software\...", and tests that ask a store directly spell the path without it.
const char* const AppKey = "\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks";

// Gives each test a registry file of its own in a fresh temporary folder and puts a store on that
// file in place of the process-wide one. TRegistry objects in the tests work through that
// exchanged store, while tests that build a TFileRegistryStore on FileName reach the same file
// beside it.
class FileRegistryTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Dir = CreateUniqueTempDir("vantori-reg-");
    // The cfg folder is not made here. Tests that plant a file by hand must call ForceDirectories
    // first; in the others the store's first write has to create it.
    FileName = Dir + "/cfg/registry.json";
    // The store in force before is kept, because the exchange affects the whole process and
    // TearDown has to undo it.
    Previous = ExchangeRegistryStore(std::make_shared<TFileRegistryStore>(FileName));
  }
  void TearDown() override
  {
    // Faults are disarmed first, so that one left armed by a test that stopped early reaches
    // neither the clean-up nor the next test.
    TFaultInjection::Reset();
    ExchangeRegistryStore(Previous);
    DeleteTree(Dir);
  }
  std::string ReadFile()
  {
    // Read in binary so that comparisons are byte for byte; a file that cannot be opened gives "".
    std::ifstream In(FileName, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  /// The numbered copy N kept of a bad file ("" when there is none).
  std::string ReadAside(int N)
  {
    std::ifstream In(FileName + ".corrupt-" + std::to_string(N), std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  std::string Dir, FileName;
  std::shared_ptr<IRegistryStore> Previous;
};

TEST_F(FileRegistryTest, TheFileHoldsEveryKeyWithTypedValues)
{
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey(AppKey, true));
  Reg.WriteInteger("DoPads", 1);
  Reg.WriteString("PartFolder", "C:\\Parts");
  Reg.WriteFloat("BoardThickness", 1.6);
  const nlohmann::json J = nlohmann::json::parse(ReadFile());
  EXPECT_EQ(J["format"], "vantori-registry");
  EXPECT_EQ(J["version"], 1);
  // Taking the last entry keeps the check valid even if parent keys were listed ahead of the one
  // opened.
  const nlohmann::json& Key = J["keys"].back();
  EXPECT_EQ(Key["key"], "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks");
  EXPECT_EQ(Key["values"][0],
            (nlohmann::json{{"name", "DoPads"}, {"type", "REG_DWORD"}, {"data", 1}}));
  EXPECT_EQ(Key["values"][1],
            (nlohmann::json{{"name", "PartFolder"}, {"type", "REG_SZ"}, {"data", "C:\\Parts"}}));
  // 1.6 is 0x3FF999999999999A as a double; with the lowest byte first that is 9A, five times 99,
  // F9, 3F, which the file holds as sixteen hex digits.
  EXPECT_EQ(Key["values"][2]["type"], "REG_BINARY");
  EXPECT_EQ(Key["values"][2]["data"], "9A9999999999F93F"); // 1.6 as a little-endian double
}

TEST_F(FileRegistryTest, TwoStoresOnOneFileSeeEachOthersWrites)
{
  // Neither store is told of the other's changes, so each read below has to notice that the file
  // changed since this store last used it.
  TFileRegistryStore A(FileName), B(FileName);
  ASSERT_TRUE(A.CreateKey(HKEY_CURRENT_USER, "Software\\X"));
  ASSERT_TRUE(A.SetValue(HKEY_CURRENT_USER, "Software\\X", "N", TRegValue::FromDword(1)));
  EXPECT_EQ(B.GetValue(HKEY_CURRENT_USER, "Software\\X", "N")->AsDword(), 1);
  ASSERT_TRUE(B.SetValue(HKEY_CURRENT_USER, "Software\\X", "N", TRegValue::FromDword(2)));
  EXPECT_EQ(A.GetValue(HKEY_CURRENT_USER, "Software\\X", "N")->AsDword(), 2);
  ASSERT_TRUE(B.DeleteKey(HKEY_CURRENT_USER, "Software\\X"));
  EXPECT_FALSE(A.KeyExists(HKEY_CURRENT_USER, "Software\\X"));
}

TEST_F(FileRegistryTest, TwoProgramsSavingOneFileKeepEachOthersValues)
{
  // Two programs, each with its own store on the file, each saving twenty values of its own at
  // the same time: every value of both is in the file at the end.
  constexpr int cSaves = 20;
  // Success is returned rather than asserted, because a gtest failure recorded in the forked child
  // would never reach the parent's result; the exit code carries it instead.
  const auto SaveValues = [](const std::string& aPrefix)
  {
    TRegistry Reg;
    if (!Reg.OpenKey(AppKey, true))
      return false;
    for (int I = 0; I < cSaves; ++I)
      Reg.WriteString(aPrefix + std::to_string(I), aPrefix + " value " + std::to_string(I));
    return true;
  };
  {
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKey(AppKey, true)); // the file exists before either starts
  }
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0)
  {
    // The child drops the store it inherited through fork, so that the two processes have only the
    // file in common.
    ExchangeRegistryStore(std::make_shared<TFileRegistryStore>(FileName));
    // _Exit ends the child on the spot. If it returned into gtest instead, it would run TearDown
    // and delete the folder while the parent is still saving.
    std::_Exit(SaveValues("Child") ? 0 : 1);
  }
  // The result is only asserted after the wait: a failed ASSERT returns at once, and TearDown
  // would then remove the file under a running child.
  const bool Saved = SaveValues("Parent");
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(Saved);
  // The exit status has a meaning only after a normal exit, so WIFEXITED is tested first; a child
  // killed by a signal fails here too.
  ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  // Read afresh by a third store.
  ExchangeRegistryStore(std::make_shared<TFileRegistryStore>(FileName));
  TRegistry Reg;
  // Opened without leave to create, so the key has to come from the file. A writer that saved its
  // own older picture of the registry would have wiped some of the other's twenty values.
  ASSERT_TRUE(Reg.OpenKey(AppKey, false));
  for (const std::string Prefix : {"Child", "Parent"})
    for (int I = 0; I < cSaves; ++I)
      EXPECT_EQ(Reg.ReadString(Prefix + std::to_string(I)), Prefix + " value " + std::to_string(I))
          << Prefix << I;
}

TEST_F(FileRegistryTest, EveryValueKindSurvivesAReload)
{
  {
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKey(AppKey, true));
    // The smallest 32-bit integer, spelled as a subtraction because 2147483648 does not fit an int
    // and so cannot simply be negated.
    Reg.WriteInteger("I", -2147483647 - 1);
    // The bytes E2 82 AC are the euro sign in UTF-8; with the quotes beside it, the text needs
    // both multi-byte characters and JSON escapes to come back intact.
    Reg.WriteString("S", "\xE2\x82\xAC \"quoted\"");
    Reg.WriteExpandString("E", "%APPDATA%");
    // A half is exact in binary, so the date can be compared for equality after the reload.
    Reg.WriteDateTime("D", 46368.5);
    // The leading zero byte would cut the data short if it were handled as a C string, and FF is
    // not valid text.
    const char Bin[] = {0, 1, '\xFF'};
    Reg.WriteBinaryData("B", Bin, 3);
    // Without a leading backslash the name is taken below the open key, which is why
    // KeyExists("Empty") finds it from AppKey later. It has no values, so the file must record
    // keys for their own sake.
    ASSERT_TRUE(Reg.OpenKey("Empty", true));
  }
  // A new store has nothing in memory, so all that is read from here on has been through the file.
  ExchangeRegistryStore(std::make_shared<TFileRegistryStore>(FileName));
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey(AppKey, false));
  EXPECT_EQ(Reg.ReadInteger("I"), -2147483647 - 1);
  EXPECT_EQ(Reg.ReadString("S"), "\xE2\x82\xAC \"quoted\"");
  EXPECT_EQ(Reg.GetDataType("E"), rdExpandString);
  EXPECT_EQ(Reg.ReadDateTime("D"), 46368.5);
  char Bin[3];
  EXPECT_EQ(Reg.ReadBinaryData("B", Bin, 3), 3);
  EXPECT_EQ(Bin[2], '\xFF');
  EXPECT_TRUE(Reg.KeyExists("Empty"));
}

TEST_F(FileRegistryTest, ACrashMidWriteLeavesTheLastCompleteRegistry)
{
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey(AppKey, true));
  Reg.WriteInteger("Kept", 1);
  const std::string Before = ReadFile();
  // EXPECT_EXIT runs the block in a child process: the fault is armed and the exit with code 86
  // happens there, while this process goes on with the fault unarmed and its store unaware of
  // "Lost".
  EXPECT_EXIT(
      {
        TFaultInjection::Arm("AtomicWrite.Crash");
        Reg.WriteString("Lost", std::string(50000, 'x'));
      },
      ::testing::ExitedWithCode(86), "");
  EXPECT_EQ(ReadFile(), Before);
  // A store that starts from the file alone shows that what the dead writer left can still be
  // parsed.
  TFileRegistryStore Fresh(FileName);
  EXPECT_EQ(
      Fresh.GetValue(HKEY_CURRENT_USER, "Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", "Kept")
          ->AsDword(),
      1);
  EXPECT_FALSE(
      Fresh.GetValue(HKEY_CURRENT_USER, "Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", "Lost"));
  // the partial temporary file of the dead writer does not disturb later writes
  Reg.WriteInteger("After", 2);
  EXPECT_EQ(Reg.ReadInteger("After"), 2);
}

TEST_F(FileRegistryTest, AFailedSaveFailsTheWriteAndKeepsMemoryAsTheFile)
{
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey(AppKey, true));
  Reg.WriteInteger("V", 1);
  // Every round starts from 1, since the round before failed to store 2. The three points make the
  // save fail at different places, and each has to look the same to the caller.
  for (const char* Fault : {"RegSave", "AtomicWrite.Write", "AtomicWrite.Rename"})
  {
    SCOPED_TRACE(Fault);
    TFaultInjection::Arm(Fault);
    EXPECT_THROW(Reg.WriteInteger("V", 2), ERegistryException);
    // Read while the fault is still armed: the new value must not linger in memory, or the program
    // would go on with a setting that is not in the file.
    EXPECT_EQ(Reg.ReadInteger("V"), 1);
    TFaultInjection::Reset();
  }
}

TEST_F(FileRegistryTest, AnUnreadableFileIsKeptAsideTheUserIsToldAndTheRegistryStartsEmpty)
{
  ForceDirectories(Dir + "/cfg");
  {
    std::ofstream Out(FileName);
    Out << "{ not json";
  }
  // Capturing starts before the store exists, so the message is caught whether it comes on
  // construction or on the first read.
  testing::internal::CaptureStderr();
  TFileRegistryStore Store(FileName);
  EXPECT_FALSE(Store.KeyExists(HKEY_CURRENT_USER, "Software"));
  EXPECT_EQ(ReadFile(), "{ not json") << "the file stays until the first write";
  const std::string Told = testing::internal::GetCapturedStderr();
  EXPECT_NE(Told.find("registry file " + FileName + ": $: invalid JSON"), std::string::npos)
      << Told;
  EXPECT_NE(Told.find("registry file " + FileName + ": every setting takes its default"),
            std::string::npos)
      << Told;
  EXPECT_NE(Told.find("kept as a numbered copy (" + FileName + ".corrupt-N)"), std::string::npos)
      << Told;
  // The first write is what moves things: the bad text goes to copy 1, and a valid file takes its
  // place.
  ASSERT_TRUE(Store.CreateKey(HKEY_CURRENT_USER, "Software\\Y"));
  EXPECT_TRUE(nlohmann::json::parse(ReadFile()).is_object());
  EXPECT_EQ(ReadAside(1), "{ not json");
}

/// A registry file of one key holding Values (JSON array text).
std::string RegistryText(const std::string& Values,
                         const std::string& Key = "HKEY_CURRENT_USER\\\\Software\\\\X")
{
  // Both arguments are pasted in as they are, so backslashes in Key must already be escaped for
  // JSON: four in the C++ source are two in the text and one in the parsed key.
  return R"({"format": "vantori-registry", "version": 1, "keys": [{"key": ")" + Key +
         R"(", "values": )" + Values + "}]}";
}

TEST_F(FileRegistryTest, BadValuesAreLeftOutNamedAndTheFileKeptAsACopy)
{
  // One bad value once set the whole file aside and the user's settings were lost; a second such
  // event overwrote the first copy.
  ForceDirectories(Dir + "/cfg");
  // The entries are numbered from 0, as in the reported paths. Among them, 2.0 is whole and passes
  // where 1.5 does not, 4294967296 is one more than 32 bits hold, 1e30 exceeds 64 bits, and "ABC"
  // ends in half a byte.
  const std::string Text = RegistryText(R"([
    {"name": "Good", "type": "REG_DWORD", "data": 7},
    {"name": "Text", "type": "REG_DWORD", "data": "seven"},
    {"name": "Fraction", "type": "REG_DWORD", "data": 1.5},
    {"name": "Whole", "type": "REG_DWORD", "data": 2.0},
    {"name": "Big", "type": "REG_DWORD", "data": 4294967296},
    {"name": "Huge", "type": "REG_QWORD", "data": 1e30},
    {"name": "Max", "type": "REG_QWORD", "data": 18446744073709551615},
    {"name": "Neg", "type": "REG_QWORD", "data": -5},
    {"name": "Hex", "type": "REG_BINARY", "data": "ABC"},
    {"name": "Kind", "type": "REG_WHAT", "data": 1},
    {"name": "Also good", "type": "REG_SZ", "data": "kept"}])");
  std::ofstream(FileName) << Text;
  TFileRegistryStore Store(FileName);
  ::testing::internal::CaptureStderr();
  // This first read loads the file: capturing began only after the store was built, and the
  // messages are still caught. The accepted names keep the order of the file.
  EXPECT_EQ(Store.ValueNames(HKEY_CURRENT_USER, "Software\\X"),
            (std::vector<std::string>{"Good", "Whole", "Max", "Neg", "Also good"}));
  const std::string Reported = ::testing::internal::GetCapturedStderr();
  for (const char* Path :
       {"$.keys[0].values[1].data", "$.keys[0].values[2].data", "$.keys[0].values[4].data",
        "$.keys[0].values[5].data", "$.keys[0].values[8].data", "$.keys[0].values[9].type"})
    EXPECT_NE(Reported.find(std::string(": ") + Path + ": "), std::string::npos) << Path << "\n"
                                                                                 << Reported;
  EXPECT_NE(Reported.find(": the other settings are in use"), std::string::npos) << Reported;
  EXPECT_EQ(Store.GetValue(HKEY_CURRENT_USER, "Software\\X", "Good")->AsDword(), 7);
  EXPECT_EQ(Store.GetValue(HKEY_CURRENT_USER, "Software\\X", "Whole")->AsDword(), 2);
  // 18446744073709551615 is the largest unsigned 64-bit number, hence eight FF bytes; it must not
  // pass through a signed number or a double on the way.
  EXPECT_EQ(Store.GetValue(HKEY_CURRENT_USER, "Software\\X", "Max")->Data, std::string(8, '\xFF'));
  // -5 in 64-bit two's complement is FFFFFFFFFFFFFFFB, kept with the lowest byte first.
  EXPECT_EQ(Store.GetValue(HKEY_CURRENT_USER, "Software\\X", "Neg")->Data,
            std::string("\xFB\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8));
  EXPECT_FALSE(FileExists(FileName + ".corrupt-1")) << "nothing is copied before a write";

  ASSERT_TRUE(Store.SetValue(HKEY_CURRENT_USER, "Software\\X", "New", TRegValue::FromDword(1)));
  EXPECT_EQ(ReadAside(1), Text);
  // the good values were written back with the new one
  TFileRegistryStore Again(FileName);
  // Five accepted values and "New" make six; the six rejected ones now live only in the copy.
  EXPECT_EQ(Again.ValueNames(HKEY_CURRENT_USER, "Software\\X").size(), 6u);

  // a second bad file gets the next number; the first copy stays
  std::ofstream(FileName) << "[1, 2";
  TFileRegistryStore Third(FileName);
  ::testing::internal::CaptureStderr();
  // One call does it all here: it loads and reports the bad file, copies it aside and saves the
  // new key.
  ASSERT_TRUE(Third.CreateKey(HKEY_CURRENT_USER, "Software\\Z"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("$: invalid JSON"), std::string::npos);
  EXPECT_EQ(ReadAside(1), Text);
  EXPECT_EQ(ReadAside(2), "[1, 2");
}

TEST_F(FileRegistryTest, KeysDeeperThanThePlatformAllowsAreRefused)
{
  // A key of 20,000 levels once overflowed the stack when the store wrote any setting.
  ForceDirectories(Dir + "/cfg");
  std::string Deep = "HKEY_CURRENT_USER";
  for (int I = 0; I < 20000; ++I)
    Deep += "\\\\K";
  std::string Limit = "HKEY_CURRENT_USER";
  // Exactly the allowed number of levels, not counting the root, so this key must be accepted
  // where the one before it is refused.
  for (size_t I = 0; I < TMemoryRegistryStore::cMaxKeyDepth; ++I)
    Limit += "\\\\L";
  std::ofstream(FileName)
      << R"({"format": "vantori-registry", "version": 1, "keys": [{"key": ")" + Deep +
             R"(", "values": []}, {"key": ")" + Limit +
             R"(", "values": [{"name": "V", "type": "REG_SZ", "data": "x"}]}]})";
  TFileRegistryStore Store(FileName);
  ::testing::internal::CaptureStderr();
  // The key is dropped whole: no shortened form of it, not even its first level, appears in the
  // tree.
  EXPECT_FALSE(Store.KeyExists(HKEY_CURRENT_USER, "K"));
  EXPECT_NE(
      ::testing::internal::GetCapturedStderr().find("$.keys[0].key: key deeper than 512 levels"),
      std::string::npos);
  // Any write saves the whole registry, so reading V back through a new store shows that the key
  // at the limit survives saving as well as loading.
  ASSERT_TRUE(Store.CreateKey(HKEY_CURRENT_USER, "Software\\W"));
  TFileRegistryStore Back(FileName);
  std::string Path;
  // The path ends in a backslash, which the lookup tolerates; with "M" added it has one level more
  // than the limit.
  for (size_t I = 0; I < TMemoryRegistryStore::cMaxKeyDepth; ++I)
    Path += "L\\";
  EXPECT_EQ(Back.GetValue(HKEY_CURRENT_USER, Path, "V")->Data, "x");
  EXPECT_FALSE(Back.CreateKey(HKEY_CURRENT_USER, Path + "M")) << "one level too deep";
  // a deep tree built in memory is written and freed without recursion
  TMemoryRegistryStore Memory;
  std::string Long;
  for (int I = 0; I < 500; ++I)
    Long += "N\\";
  ASSERT_TRUE(Memory.CreateKey(HKEY_CURRENT_USER, Long));
  // Only the deepest key is listed, as its path implies the 499 above it.
  EXPECT_EQ(Memory.ToJson()["keys"].size(), 1u);
}

TEST(RegistryFileLocation, TheEnvironmentVariableNamesTheFileElseTheConfigFolder)
{
  {
    TEnvironmentScope Env("VANTORI_REGISTRY", "/tmp/somewhere/reg.json");
    EXPECT_EQ(DefaultRegistryFileName(), "/tmp/somewhere/reg.json");
  }
  // An empty value counts as not set, so the name falls through to the config folder.
  TEnvironmentScope NoEnv("VANTORI_REGISTRY", "");
  TEnvironmentScope Xdg("XDG_CONFIG_HOME", "/tmp/xdg-config");
  EXPECT_EQ(DefaultRegistryFileName(), "/tmp/xdg-config/vantori/registry.json");
}

} // namespace
