// Tests of the settings store over the in-memory and file-backed registry substitutes.
#include "core/GetRegInfoExt.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/win/Files.h"
#include "platform/win/sim/FileRegistryStore.h"
#include "platform/win/sim/RegistryTestScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace
{

// The key as callers give it to SetKey. The next constant is the full path it leads to below the
// current user, which the tests use to look into the registry directly.
const std::string cAppKey = "Vedidi\\Ra14\\SolidWorks";
const std::string cKeyPath = "Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks";

class SettingsStoreTest : public ::testing::Test
{
protected:
  SettingsStoreTest() { Store.SetKey(cAppKey); }

  // Reads the registry without going through the class under test. An absent value gives no
  // result, which keeps it apart from a stored empty or zero value.
  std::optional<TRegValue> Stored(const std::string& Name, const std::string& Path = cKeyPath)
  {
    return Registry.Store().GetValue(HKEY_CURRENT_USER, Path, Name);
  }
  void Seed(const std::string& Name, const TRegValue& Value, const std::string& Path = cKeyPath)
  {
    // Writes past the class under test, so that a value of a type its setters would not produce
    // for that getter can be put in place.
    Registry.Store().CreateKey(HKEY_CURRENT_USER, Path);
    Registry.Store().SetValue(HKEY_CURRENT_USER, Path, Name, Value);
  }

  // Declared before Store, so the substitute registry is in place before Store is made and is
  // still there when Store is destroyed.
  RegistryTestScope Registry;
  TGetInfoFromRegistry Store;
};

/// One getter: what it gives for a missing value and for a value of the wrong type, and what the
/// wrong value is replaced by (nothing for the getters that do not repair).
struct TGetterCase
{
  const char* Name;
  std::function<std::string(TGetInfoFromRegistry&)> Get;
  std::string WhenMissing;
  TRegValue WrongType;
  std::string WhenWrongType;
  std::optional<TRegValue> WrittenBack;
};

// The expected bytes are taken from the address of this constant. At namespace level the lambda in
// the table can use it without a capture.
const double cRealDefault = 3.25;

TEST_F(SettingsStoreTest, EveryGetterFallsBackForMissingAndWrongTypedValues)
{
  const TRegValue Text = TRegValue::FromString("oops");
  const TRegValue Four = TRegValue::FromBinary("abcd", 4); // binary, but not the 8 bytes of a real
  // The getters with a default argument replace a value of the wrong type by that default. Those
  // without one leave it as it is, except the Boolean getter, which writes 0. A missing value is
  // not written back by any of them.
  const std::vector<TGetterCase> Cases = {
      {"Integer", [](auto& S) { return IntToStr(S.GetIntegerFromRegistry("V")); }, "-1", Text, "-1",
       std::nullopt},
      {"Real", [](auto& S) { return FloatToStr(S.GetRealFromRegistry("V")); }, "-1", Four, "-1",
       std::nullopt},
      {"DateTime", [](auto& S) { return FloatToStr(S.GetDateTimeFromRegistry("V")); }, "-1", Text,
       "-1", std::nullopt},
      {"Boolean", [](auto& S) { return BoolToStr(S.GetBooleanFromRegistry("V")); }, "False", Text,
       "False", TRegValue::FromDword(0)},
      {"String", [](auto& S) { return S.GetStringFromRegistry("V"); }, "", TRegValue::FromDword(7),
       "", std::nullopt},
      {"IntegerExt", [](auto& S) { return IntToStr(S.GetIntegerFromRegistryExt("V", 5)); }, "5",
       Text, "5", TRegValue::FromDword(5)},
      {"RealExt", [](auto& S) { return FloatToStr(S.GetRealFromRegistryExt("V", cRealDefault)); },
       "3.25", Four, "3.25", TRegValue::FromBinary(&cRealDefault, sizeof cRealDefault)},
      {"BooleanExt", [](auto& S) { return BoolToStr(S.GetBooleanFromRegistryExt("V", true)); },
       "True", Text, "True", TRegValue::FromDword(1)},
      {"StringExt", [](auto& S) { return S.GetStringFromRegistryExt("V", "dflt"); }, "dflt",
       TRegValue::FromDword(7), "dflt", TRegValue::FromString("dflt")},
  };
  for (const TGetterCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    // Removes the value and the key of the previous case. Otherwise the check that a read creates
    // no key would find the old one.
    Registry.Store().Clear();
    EXPECT_EQ(C.Get(Store), C.WhenMissing);
    EXPECT_FALSE(Registry.Store().KeyExists(HKEY_CURRENT_USER, cKeyPath))
        << "a read must create nothing";

    Seed("V", C.WrongType);
    EXPECT_EQ(C.Get(Store), C.WhenWrongType);
    const auto After = Stored("V");
    ASSERT_TRUE(After.has_value());
    // Where no replacement is listed, the wrong value itself must still be stored, with its type
    // and bytes unchanged.
    EXPECT_EQ(*After, C.WrittenBack.value_or(C.WrongType));
  }
}

TEST_F(SettingsStoreTest, ValuesRoundTripWithTheirRegistryTypes)
{
  EXPECT_TRUE(Store.SetIntegerInRegistry("I", -42));
  EXPECT_TRUE(Store.SetRealInRegistry("R", 0.1));
  EXPECT_TRUE(Store.SetDateTimeInRegistry("D", 45000.5));
  EXPECT_TRUE(Store.SetBooleanInRegistry("B", true));
  EXPECT_TRUE(Store.SetStringInRegistry("S", "Grüße"));
  EXPECT_EQ(Store.GetIntegerFromRegistry("I"), -42);
  // The default 9 differs from the stored number, so a silent fallback could not pass. Exact
  // equality is right for 0.1 because the eight bytes of the real are stored as they are, without
  // going through text.
  EXPECT_EQ(Store.GetRealFromRegistryExt("R", 9), 0.1);
  EXPECT_EQ(Store.GetDateTimeFromRegistry("D"), 45000.5);
  EXPECT_TRUE(Store.GetBooleanFromRegistryExt("B", false));
  EXPECT_EQ(Store.GetStringFromRegistry("S"), "Grüße");
  EXPECT_EQ(Stored("I")->Type, REG_DWORD);
  EXPECT_EQ(Stored("R")->Type, REG_BINARY);
  EXPECT_EQ(Stored("R")->Data.size(), 8u);
  // A boolean has no registry type of its own and is stored as the number 1.
  EXPECT_EQ(Stored("B")->Data, TRegValue::FromDword(1).Data);
  EXPECT_EQ(Stored("S")->Type, REG_SZ);

  Seed("B2", TRegValue::FromDword(17)); // any non-zero value reads true
  EXPECT_TRUE(Store.GetBooleanFromRegistry("B2"));
}

TEST_F(SettingsStoreTest, StoredEmptyTextGivesTheDefault)
{
  Store.SetStringInRegistry("S", "");
  // Here an empty text counts as no value. Text that was emptied on purpose can therefore be told
  // from the default only through the plain getter, which returns it as stored.
  EXPECT_EQ(Store.GetStringFromRegistryExt("S", "dflt"), "dflt");
  EXPECT_EQ(Store.GetStringFromRegistry("S"), "");
  EXPECT_EQ(Stored("S"), TRegValue::FromString(""))
      << "an empty text is not a registry error: no write-back";
}

TEST_F(SettingsStoreTest, SettersReturnFalseUnderAnInjectedRegistryError)
{
  const std::vector<std::pair<const char*, std::function<bool()>>> Setters = {
      {"Integer", [&] { return Store.SetIntegerInRegistry("V", 1); }},
      {"Real", [&] { return Store.SetRealInRegistry("V", 1.5); }},
      {"DateTime", [&] { return Store.SetDateTimeInRegistry("V", 2.5); }},
      {"Boolean", [&] { return Store.SetBooleanInRegistry("V", true); }},
      {"String", [&] { return Store.SetStringInRegistry("V", "x"); }},
      {"BooleanInFolder", [&] { return Store.SetBooleanInFolder("Sub", "V", true); }},
      {"StringInFolder", [&] { return Store.SetStringInFolder("Sub", "V", "x"); }},
  };
  // Both steps of a write are made to fail, creating the key and setting the value. The setters
  // turn either error into a false result and raise nothing.
  for (const char* Fault : {"RegSetValue", "RegCreateKey"})
  {
    for (const auto& [Name, Set] : Setters)
    {
      SCOPED_TRACE(std::string(Fault) + " " + Name);
      TFaultScope Faults;
      Faults.Arm(Fault, 1, true);
      EXPECT_FALSE(Set());
      // The same setter must succeed once the fault is gone. This shows that the false came from
      // the fault and that the failed attempt left the store usable, also for the folder setters,
      // which switch keys on the way.
      TFaultInjection::Reset();
      EXPECT_TRUE(Set());
    }
  }
}

TEST_F(SettingsStoreTest, FolderIsASubKeyUnlessItsNameOccursInTheKeyText)
{
  EXPECT_TRUE(Store.SetBooleanInFolder("UpdateFromPcbSettings", "DoBoardOutline", true));
  EXPECT_EQ(Stored("DoBoardOutline", cKeyPath + "\\UpdateFromPcbSettings"),
            TRegValue::FromDword(1));
  // The value must be in the sub key alone. The same name in the store's own key would be a
  // different value.
  EXPECT_FALSE(Stored("DoBoardOutline").has_value());
  EXPECT_TRUE(Store.GetBooleanInFolder("UpdateFromPcbSettings", "DoBoardOutline", false));
  // A folder operation works on another key for a moment and has to come back. Otherwise later
  // values would end up in the sub key.
  EXPECT_EQ(Store.RegKey(), cAppKey);

  // "SolidWorks" (and any part of the key text, case-sensitive) already occurs: the store's own key
  // is used.
  EXPECT_TRUE(Store.SetStringInFolder("SolidWorks", "Name", "own"));
  EXPECT_TRUE(Store.SetStringInFolder("Ra14", "Name2", "own"));
  // The comparison respects case, so "solidworks" does not occur in the key text and becomes a sub
  // key. "Ra14" is found in the middle of the text and does not.
  EXPECT_TRUE(Store.SetStringInFolder("solidworks", "Name3", "sub"));
  EXPECT_EQ(Stored("Name"), TRegValue::FromString("own"));
  EXPECT_EQ(Stored("Name2"), TRegValue::FromString("own"));
  EXPECT_EQ(Stored("Name3", cKeyPath + "\\solidworks"), TRegValue::FromString("sub"));
  EXPECT_EQ(Store.GetStringInFolder("SolidWorks", "Name", "d"), "own");
  EXPECT_EQ(Store.GetStringInFolder("Other", "Name", "d"), "d");
  // RegDir gives the whole path with a leading backslash, while RegKey gives just the part that
  // was handed to SetKey.
  EXPECT_EQ(Store.RegDir(), "\\" + cKeyPath);
}

/// A registry whose every access fails with an error that is not a registry error.
class TThrowingStore : public TMemoryRegistryStore
{
public:
  // The getters fail at this call and the setters at the next one. The type thrown is not a
  // registry exception, so the store's handling of registry errors does not catch it.
  bool KeyExists(HKEY, const std::string&) override { throw std::runtime_error("disk gone"); }
  bool CreateKey(HKEY, const std::string&) override { throw std::runtime_error("disk gone"); }
};

TEST_F(SettingsStoreTest, FolderOperationsRestoreTheKeyAfterAnException)
{
  auto Previous = ExchangeRegistryStore(std::make_shared<TThrowingStore>());
  const std::vector<std::pair<const char*, std::function<void()>>> Ops = {
      {"GetBooleanInFolder", [&] { Store.GetBooleanInFolder("F", "N", true); }},
      {"GetStringInFolder", [&] { Store.GetStringInFolder("F", "N", "d"); }},
      {"SetBooleanInFolder", [&] { Store.SetBooleanInFolder("F", "N", true); }},
      {"SetStringInFolder", [&] { Store.SetStringInFolder("F", "N", "v"); }},
  };
  for (const auto& [Name, Op] : Ops)
  {
    SCOPED_TRACE(Name);
    EXPECT_THROW(Op(), std::runtime_error) << "errors other than registry errors reach the caller";
    // The key must be put back on the way out of an exception too. If it were not, the next
    // operation in this loop would start from the sub key "F".
    EXPECT_EQ(Store.RegDir(), "\\" + cKeyPath);
  }
  ExchangeRegistryStore(Previous);
}

struct TTestForm
{
  std::string Name = "frmVEVAPreferences";
  int Top = 10, Left = 20, Width = 300, Height = 400;
};

TEST_F(SettingsStoreTest, FormPositionsRoundTripAndMissingValuesLeaveTheFormAlone)
{
  TTestForm Untouched;
  Store.FormSettingsFromReg(Untouched);
  EXPECT_EQ(Untouched.Top, 10);
  EXPECT_EQ(Untouched.Height, 400);
  EXPECT_FALSE(Registry.Store().KeyExists(HKEY_CURRENT_USER, cKeyPath));

  // The negative Top is deliberate: a position may lie outside the main screen and must survive
  // being stored as an unsigned registry number.
  const TTestForm Saved{"frmVEVAPreferences", -5, 7, 640, 480};
  Store.FormSettingsToReg(Saved);
  EXPECT_EQ(Registry.Store().ValueNames(HKEY_CURRENT_USER, cKeyPath),
            (std::vector<std::string>{"frmVEVAPreferencesTop", "frmVEVAPreferencesLeft",
                                      "frmVEVAPreferencesWidth", "frmVEVAPreferencesHeight"}));
  EXPECT_EQ(Stored("frmVEVAPreferencesTop"), TRegValue::FromDword(-5));

  Store.DeleteEntry("frmVEVAPreferencesWidth");
  // Starts from 10, 20, 300 and 400, which all differ from the saved numbers. Each coordinate thus
  // shows whether it was read or left alone.
  TTestForm Restored;
  Store.FormSettingsFromReg(Restored);
  EXPECT_EQ(Restored.Top, -5);
  EXPECT_EQ(Restored.Left, 7);
  EXPECT_EQ(Restored.Width, 300) << "a missing value leaves the coordinate unchanged";
  EXPECT_EQ(Restored.Height, 480);

  // A size of nothing (as dialogs once stored) or below is no size: the form keeps its own.
  Store.FormSettingsToReg(TTestForm{"frmVEVAPreferences", 1, 2, 0, -3});
  TTestForm Sized;
  Store.FormSettingsFromReg(Sized);
  // Each value is judged by itself: the position is taken over although both sizes are refused.
  EXPECT_EQ(Sized.Top, 1);
  EXPECT_EQ(Sized.Width, 300);
  EXPECT_EQ(Sized.Height, 400);
}

TEST_F(SettingsStoreTest, TwoStoresSeeEachOthersWritesAtOnce)
{
  TGetInfoFromRegistry Other;
  // The text from RegKey can be handed back to SetKey and leads to the same key.
  Other.SetKey(Store.RegKey());
  EXPECT_TRUE(Store.SetIntegerInRegistry("Shared", 1));
  // A store must not keep values in memory. Each read goes to the registry, or it would miss what
  // the other store wrote.
  EXPECT_EQ(Other.GetIntegerFromRegistry("Shared"), 1);
  EXPECT_TRUE(Other.SetIntegerInRegistry("Shared", 2));
  EXPECT_EQ(Store.GetIntegerFromRegistry("Shared"), 2);
}

TEST_F(SettingsStoreTest, KeysEntriesAndRootsAsTheTableSays)
{
  Store.SetIntegerInRegistry("A", 1);
  TGetInfoFromRegistry Sub;
  Sub.SetKey(cAppKey + "\\Child");
  Sub.SetIntegerInRegistry("C", 3);

  struct TCase
  {
    const char* Name;
    std::function<bool()> Run;
    bool Expected;
  };
  // The order of the rows matters, as each works on what the earlier ones left. "A" is deleted
  // before its absence is checked, and the child key likewise. Deleting the whole branch then
  // takes the store's own key with it, so the last three rows run without a key.
  const std::vector<TCase> Cases = {
      {"EntryExists present", [&] { return Store.EntryExists("A"); }, true},
      {"EntryExists absent", [&] { return Store.EntryExists("Nope"); }, false},
      {"DeleteEntry present", [&] { return Store.DeleteEntry("A"); }, true},
      {"EntryExists after delete", [&] { return Store.EntryExists("A"); }, false},
      {"DeleteEntry absent", [&] { return Store.DeleteEntry("A"); }, false},
      {"DeleteKeyEntry present", [&] { return Store.DeleteKeyEntry("Child"); }, true},
      {"child gone",
       [&] { return Registry.Store().KeyExists(HKEY_CURRENT_USER, cKeyPath + "\\Child"); }, false},
      {"DeleteKeyEntry absent", [&] { return Store.DeleteKeyEntry("Child"); }, false},
      {"DeleteKeyAnywhereInCurrentUser",
       [&] { return Store.DeleteKeyAnywhereInCurrentUser("Software\\Tessarynth"); }, true},
      {"EntryExists without key", [&] { return Store.EntryExists("A"); }, false},
      {"DeleteEntry without key", [&] { return Store.DeleteEntry("A"); }, false},
      {"DeleteKeyEntry without key creates nothing",
       [&]
       {
         // Either half being true fails the row: the call must report that nothing was deleted,
         // and it must not create the store's key while looking for the child.
         return Store.DeleteKeyEntry("Child") ||
                Registry.Store().KeyExists(HKEY_CURRENT_USER, cKeyPath);
       },
       false},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(C.Run(), C.Expected);
  }

  Store.CreateKeyIntWithRoot("Software\\Other", "N", 9, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(Registry.Store().GetValue(HKEY_LOCAL_MACHINE, "Software\\Other", "N"),
            TRegValue::FromDword(9));
  TFaultScope Faults;
  Faults.Arm("RegSetValue");
  // Unlike the setters that return false, this function lets the registry error reach the caller.
  // The check after it shows that the other root does not stay selected even then.
  EXPECT_THROW(Store.CreateKeyIntWithRoot("Software\\Other", "N", 10, HKEY_LOCAL_MACHINE),
               ERegistryException);
  // The store goes back to the current user for its own values afterwards.
  EXPECT_TRUE(Store.SetIntegerInRegistry("Back", 1));
  EXPECT_TRUE(Stored("Back").has_value());
}

TEST_F(SettingsStoreTest, RegKeyDropsOnlyTheSoftwarePrefix)
{
  EXPECT_EQ(Store.RegKey(), cAppKey);
  // The key is taken exactly as given. It lacks the front part that SetKey puts before its text,
  // so RegKey has nothing to remove and equals RegDir.
  Store.SetKeyAnywhere("Software\\Elsewhere\\App");
  EXPECT_EQ(Store.RegKey(), "Software\\Elsewhere\\App");
  EXPECT_EQ(Store.RegDir(), "Software\\Elsewhere\\App");

  TGetInfoFromRegistry NoKey; // values live directly in the current user's root
  EXPECT_EQ(NoKey.RegKey(), "");
  EXPECT_TRUE(NoKey.SetIntegerInRegistry("AtRoot", 4));
  EXPECT_EQ(Registry.Store().GetValue(HKEY_CURRENT_USER, "", "AtRoot"), TRegValue::FromDword(4));
  EXPECT_EQ(NoKey.GetIntegerFromRegistry("AtRoot"), 4);
}

TEST(SettingsStoreFileTest, RegistryFileSurvivesACrashMidWrite)
{
  const std::string Dir = CreateUniqueTempDir("coresvc-reg-");
  const std::string File = Dir + "/registry.json";
  RegistryTestScope Isolate; // restores the process's registry afterwards
  ExchangeRegistryStore(std::make_shared<TFileRegistryStore>(File));
  TGetInfoFromRegistry Store;
  Store.SetKey(cAppKey);
  ASSERT_TRUE(Store.SetStringInRegistry("Kept", "before"));

  // "fast": the child is a fork at this point, so it writes this very file.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The fault is armed inside the child process, so the parent can go on writing normally. If the
  // crash did not happen, the child would reach the exit with code 0 and the expected code 86
  // would not match.
  EXPECT_EXIT(
      {
        TFaultInjection::Arm("AtomicWrite.Crash");
        Store.SetStringInRegistry("Kept", "torn");
        std::exit(0);
      },
      ::testing::ExitedWithCode(86), "");

  // The temporary file left behind shows that the child died after starting the new content and
  // before it replaced the real file. Without this check the old value could also mean that no
  // write was ever begun.
  EXPECT_EQ(ListDirectory(Dir, "registry.json.tmp-*").size(), 1u) << "the child died while writing";

  // A new store object has to read the file again. The one used before could answer from what it
  // already holds.
  ExchangeRegistryStore(std::make_shared<TFileRegistryStore>(File));
  TGetInfoFromRegistry Reopened;
  Reopened.SetKey(cAppKey);
  EXPECT_EQ(Reopened.GetStringFromRegistry("Kept"), "before");
  // The file must also have been accepted as it is, not set aside as damaged.
  EXPECT_FALSE(FileExists(File + ".corrupt"));
  DeleteTree(Dir);
}

} // namespace
