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

#include <fstream>
#include <sstream>

namespace
{

const char* const AppKey = "\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks";

class FileRegistryTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Dir = CreateUniqueTempDir("vantori-reg-");
    FileName = Dir + "/cfg/registry.json";
    Previous = ExchangeRegistryStore(std::make_shared<TFileRegistryStore>(FileName));
  }
  void TearDown() override
  {
    TFaultInjection::Reset();
    ExchangeRegistryStore(Previous);
    DeleteTree(Dir);
  }
  std::string ReadFile()
  {
    std::ifstream In(FileName, std::ios::binary);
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
  const nlohmann::json& Key = J["keys"].back();
  EXPECT_EQ(Key["key"], "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks");
  EXPECT_EQ(Key["values"][0],
            (nlohmann::json{{"name", "DoPads"}, {"type", "REG_DWORD"}, {"data", 1}}));
  EXPECT_EQ(Key["values"][1],
            (nlohmann::json{{"name", "PartFolder"}, {"type", "REG_SZ"}, {"data", "C:\\Parts"}}));
  EXPECT_EQ(Key["values"][2]["type"], "REG_BINARY");
  EXPECT_EQ(Key["values"][2]["data"], "9A9999999999F93F"); // 1.6 as a little-endian double
}

TEST_F(FileRegistryTest, TwoStoresOnOneFileSeeEachOthersWrites)
{
  TFileRegistryStore A(FileName), B(FileName);
  ASSERT_TRUE(A.CreateKey(HKEY_CURRENT_USER, "Software\\X"));
  ASSERT_TRUE(A.SetValue(HKEY_CURRENT_USER, "Software\\X", "N", TRegValue::FromDword(1)));
  EXPECT_EQ(B.GetValue(HKEY_CURRENT_USER, "Software\\X", "N")->AsDword(), 1);
  ASSERT_TRUE(B.SetValue(HKEY_CURRENT_USER, "Software\\X", "N", TRegValue::FromDword(2)));
  EXPECT_EQ(A.GetValue(HKEY_CURRENT_USER, "Software\\X", "N")->AsDword(), 2);
  ASSERT_TRUE(B.DeleteKey(HKEY_CURRENT_USER, "Software\\X"));
  EXPECT_FALSE(A.KeyExists(HKEY_CURRENT_USER, "Software\\X"));
}

TEST_F(FileRegistryTest, EveryValueKindSurvivesAReload)
{
  {
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKey(AppKey, true));
    Reg.WriteInteger("I", -2147483647 - 1);
    Reg.WriteString("S", "\xE2\x82\xAC \"quoted\"");
    Reg.WriteExpandString("E", "%APPDATA%");
    Reg.WriteDateTime("D", 46368.5);
    const char Bin[] = {0, 1, '\xFF'};
    Reg.WriteBinaryData("B", Bin, 3);
    ASSERT_TRUE(Reg.OpenKey("Empty", true));
  }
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
  EXPECT_EXIT(
      {
        TFaultInjection::Arm("AtomicWrite.Crash");
        Reg.WriteString("Lost", std::string(50000, 'x'));
      },
      ::testing::ExitedWithCode(86), "");
  EXPECT_EQ(ReadFile(), Before);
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
  for (const char* Fault : {"RegSave", "AtomicWrite.Write", "AtomicWrite.Rename"})
  {
    SCOPED_TRACE(Fault);
    TFaultInjection::Arm(Fault);
    EXPECT_THROW(Reg.WriteInteger("V", 2), ERegistryException);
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
  testing::internal::CaptureStderr();
  TFileRegistryStore Store(FileName);
  EXPECT_FALSE(Store.KeyExists(HKEY_CURRENT_USER, "Software"));
  const std::string Told = testing::internal::GetCapturedStderr();
  EXPECT_NE(Told.find("the registry file " + FileName + " cannot be read; it was moved to " +
                      FileName + ".corrupt and the settings start from their defaults"),
            std::string::npos)
      << Told;
  std::string Aside;
  ASSERT_TRUE(ReadFileBytes(FileName + ".corrupt", Aside));
  EXPECT_EQ(Aside, "{ not json");
  ASSERT_TRUE(Store.CreateKey(HKEY_CURRENT_USER, "Software\\Y"));
  EXPECT_TRUE(nlohmann::json::parse(ReadFile()).is_object());
}

TEST(RegistryFileLocation, TheEnvironmentVariableNamesTheFileElseTheConfigFolder)
{
  {
    TEnvironmentScope Env("VANTORI_REGISTRY", "/tmp/somewhere/reg.json");
    EXPECT_EQ(DefaultRegistryFileName(), "/tmp/somewhere/reg.json");
  }
  TEnvironmentScope NoEnv("VANTORI_REGISTRY", "");
  TEnvironmentScope Xdg("XDG_CONFIG_HOME", "/tmp/xdg-config");
  EXPECT_EQ(DefaultRegistryFileName(), "/tmp/xdg-config/vantori/registry.json");
}

} // namespace
