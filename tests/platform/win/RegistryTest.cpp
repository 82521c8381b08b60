// The registry object over an in-memory store: keys, typed values, type mismatches, faults, shared
// state.
#include "platform/win/Registry.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/win/sim/RegistryTestScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace
{

// Runs TRegistry against an in-memory store, so each check works on data the test itself put
// there. The fixture opens one key for writing before each body; the tests then write through that
// object and read back through it, through a second TRegistry, or straight from the store.
// Failures come in two forms, and the tests pin down which call uses which: a false or empty
// result, or an ERegistryException. The last test stands outside the fixture because it swaps
// stores itself.
const char* const AppKey = "\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks";

class RegistryTest : public ::testing::Test
{
protected:
  // Declared before Reg, so the test store is in place before Reg is constructed and until after
  // it is destroyed.
  RegistryTestScope Scope;
  TRegistry Reg;
  // The key has to be created, as the store starts empty. A failed ASSERT here keeps the test body
  // from running.
  void SetUp() override { ASSERT_TRUE(Reg.OpenKey(AppKey, true)); }
  // Looks in the store directly, bypassing Reg, to show what was really written. Name must already
  // exist, because the optional is dereferenced unchecked. Store paths have no leading backslash,
  // unlike AppKey.
  TRegValue Stored(const std::string& Name)
  {
    return *Scope.Store().GetValue(HKEY_CURRENT_USER,
                                   "Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", Name);
  }
};

TEST_F(RegistryTest, EachKindIsStoredWithItsRegistryType)
{
  Reg.WriteInteger("Int", -5);
  Reg.WriteBool("Yes", true);
  Reg.WriteBool("No", false);
  // Three characters in five UTF-8 bytes: the size of 8 expected below is (3 + 1) * 2, which the
  // byte count would not give.
  Reg.WriteString("Text", "\xC3\xA9t\xC3\xA9");
  Reg.WriteFloat("Real", 1.5);
  // The fraction is the time of day, .25 being 06:00. Like 1.5 above, the number is exact in
  // binary, so it can be compared with EXPECT_EQ.
  Reg.WriteDateTime("When", 46368.25);
  const unsigned char Bytes[3] = {1, 2, 3};
  Reg.WriteBinaryData("Bin", Bytes, 3);

  struct Row
  {
    const char* Name;
    TRegValueType Type;
    TRegDataType DataType;
    int Size;
  } Rows[] = {
      {"Int", REG_DWORD, rdInteger, 4},  {"Yes", REG_DWORD, rdInteger, 4},
      {"Text", REG_SZ, rdString, 8},     {"Real", REG_BINARY, rdBinary, 8},
      {"When", REG_BINARY, rdBinary, 8}, {"Bin", REG_BINARY, rdBinary, 3},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Name);
    EXPECT_EQ(Stored(R.Name).Type, R.Type);
    EXPECT_EQ(Reg.GetDataType(R.Name), R.DataType);
    EXPECT_EQ(Reg.GetDataSize(R.Name), R.Size); // text: UTF-16 with its terminator
  }
  EXPECT_EQ(Stored("Yes").AsDword(), 1);
  EXPECT_EQ(Stored("No").AsDword(), 0);

  EXPECT_EQ(Reg.ReadInteger("Int"), -5);
  EXPECT_TRUE(Reg.ReadBool("Yes"));
  EXPECT_FALSE(Reg.ReadBool("No"));
  EXPECT_EQ(Reg.ReadString("Text"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(Reg.ReadFloat("Real"), 1.5);
  EXPECT_EQ(Reg.ReadDateTime("When"), 46368.25);
  unsigned char Back[8] = {};
  // The result is the number of bytes stored, 3, not the size of the buffer offered.
  EXPECT_EQ(Reg.ReadBinaryData("Bin", Back, 8), 3);
  EXPECT_EQ(std::memcmp(Back, Bytes, 3), 0);
}

TEST_F(RegistryTest, ReadingAnotherTypeRaisesTheRegistryError)
{
  Reg.WriteString("Text", "12");
  Reg.WriteInteger("Int", 7);
  // The right registry type for a real but half the eight bytes of a double, so the reads below
  // must fail on size alone.
  const int32_t Four = 4;
  Reg.WriteBinaryData("Bin4", &Four, 4);
  Scope.Store().SetValue(HKEY_CURRENT_USER, "Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", "Q",
                         TRegValue{REG_QWORD, std::string(8, '\0')});

  // Date-times beyond years 1-9999 once reached the date conversions, which overflowed.
  Reg.WriteFloat("Early", -693594.0);
  // Days count from 30 December 1899. Day 2958465 is the last of year 9999, so this is the first
  // whole number out of range.
  Reg.WriteFloat("Late", 2958466.0);
  Reg.WriteFloat("NaN", std::nan(""));
  // About 0.04 ms before midnight, so rounding to whole milliseconds carries it into the next day.
  Reg.WriteFloat("LastMillisecond", 2958465.9999999995); // rounds into year 10000
  // Noon on the first and last valid days: the limits must not cut off times within those days.
  Reg.WriteFloat("FirstDay", -693593.5);
  Reg.WriteFloat("LastDay", 2958465.5);
  EXPECT_EQ(Reg.ReadDateTime("FirstDay"), -693593.5);
  EXPECT_EQ(Reg.ReadDateTime("LastDay"), 2958465.5);
  EXPECT_THROW(Reg.ReadDateTime("LastMillisecond"), ERegistryException);

  struct Row
  {
    const char* Name;
    std::function<void()> Read;
    const char* Message;
  } Rows[] = {
      {"text as integer", [&] { Reg.ReadInteger("Text"); }, "Invalid data type for 'Text'"},
      {"text as Boolean", [&] { Reg.ReadBool("Text"); }, "Invalid data type for 'Text'"},
      {"integer as text", [&] { Reg.ReadString("Int"); }, "Invalid data type for 'Int'"},
      {"integer as real", [&] { Reg.ReadFloat("Int"); }, "Invalid data type for 'Int'"},
      {"4 bytes as real", [&] { Reg.ReadFloat("Bin4"); }, "Invalid data type for 'Bin4'"},
      {"4 bytes as date", [&] { Reg.ReadDateTime("Bin4"); }, "Invalid data type for 'Bin4'"},
      {"date before year 1", [&] { Reg.ReadDateTime("Early"); }, "Invalid date-time for 'Early'"},
      {"date after year 9999", [&] { Reg.ReadDateTime("Late"); }, "Invalid date-time for 'Late'"},
      {"date not a number", [&] { Reg.ReadDateTime("NaN"); }, "Invalid date-time for 'NaN'"},
      {"qword as integer", [&] { Reg.ReadInteger("Q"); }, "Invalid data type for 'Q'"},
      {"text as binary",
       [&]
       {
         char B[8];
         Reg.ReadBinaryData("Text", B, 8);
       },
       "Invalid data type for 'Text'"},
      {"binary too large",
       [&]
       {
         char B[2];
         Reg.ReadBinaryData("Bin4", B, 2);
       },
       "Invalid data type for 'Bin4'"},
      {"missing integer", [&] { Reg.ReadInteger("Nope"); }, "Failed to get data for 'Nope'"},
      {"missing real", [&] { Reg.ReadFloat("Nope"); }, "Failed to get data for 'Nope'"},
  };
  // Uses try and catch rather than EXPECT_THROW because the message is compared too. ADD_FAILURE
  // does not leave the test, so the remaining rows still run.
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Name);
    try
    {
      R.Read();
      ADD_FAILURE() << "no exception";
    }
    catch (const ERegistryException& E)
    {
      EXPECT_EQ(E.Message(), R.Message);
    }
  }
}

TEST_F(RegistryTest, MissingTextAndBinaryReadAsEmptyAndExpandStringsReadAsText)
{
  // Unlike a missing integer or real, missing text raises nothing and looks the same as a stored
  // empty string; ValueExists can tell them apart.
  EXPECT_EQ(Reg.ReadString("Nope"), "");
  char B[4];
  EXPECT_EQ(Reg.ReadBinaryData("Nope", B, 4), 0);
  Reg.WriteString("Empty", "");
  EXPECT_EQ(Reg.ReadString("Empty"), "");
  Reg.WriteExpandString("Path", "%APPDATA%\\x");
  EXPECT_EQ(Reg.GetDataType("Path"), rdExpandString);
  // The variable comes back as written, not expanded.
  EXPECT_EQ(Reg.ReadString("Path"), "%APPDATA%\\x");
  Reg.WriteInteger("Big", 0x7FFFFFFF);
  // True is not limited to the 1 that WriteBool stores.
  EXPECT_TRUE(Reg.ReadBool("Big"));
}

TEST_F(RegistryTest, OpeningAMissingKeyWithoutCreateCreatesNothing)
{
  TRegistry Other;
  EXPECT_FALSE(Other.OpenKey("\\Software\\Nobody\\Here", false));
  // The parent is checked as well, since a failed open must not leave part of the path behind.
  EXPECT_FALSE(Other.KeyExists("\\Software\\Nobody"));
  EXPECT_FALSE(Other.HasCurrentKey());
  EXPECT_FALSE(Other.OpenKeyReadOnly("\\Software\\Nobody\\Here"));
  EXPECT_TRUE(Other.OpenKey("\\Software\\Nobody\\Here", true));
  EXPECT_TRUE(Other.KeyExists("\\Software\\Nobody"));
  EXPECT_EQ(Other.CurrentPath(), "Software\\Nobody\\Here");
}

TEST_F(RegistryTest, KeysResolveRelativeToTheOpenKeyAndIgnoreCase)
{
  // Without a leading backslash the path continues from the open key; with one, as below, it
  // starts at the root.
  ASSERT_TRUE(Reg.OpenKey("UpdateFromPcbSettings", true));
  EXPECT_EQ(Reg.CurrentPath(),
            "Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks\\UpdateFromPcbSettings");
  Reg.WriteBool("DoBoardOutline", true);
  TRegistry Other;
  ASSERT_TRUE(Other.OpenKey(
      "\\SOFTWARE\\tessarynth\\VEDIDI\\ra14\\solidworks\\updatefrompcbsettings", false));
  EXPECT_TRUE(Other.ReadBool("doboardoutline"));
  // a failed open keeps the key that was open
  EXPECT_FALSE(Other.OpenKey("Missing", false));
  EXPECT_TRUE(Other.ValueExists("DoBoardOutline"));
}

TEST_F(RegistryTest, TwoObjectsSeeEachOthersWritesAtOnce)
{
  TRegistry Other;
  ASSERT_TRUE(Other.OpenKey(AppKey, false));
  Reg.WriteInteger("Shared", 1);
  EXPECT_EQ(Other.ReadInteger("Shared"), 1);
  Other.WriteInteger("Shared", 2);
  EXPECT_EQ(Reg.ReadInteger("Shared"), 2);
  Other.DeleteValue("Shared");
  EXPECT_FALSE(Reg.ValueExists("Shared"));
}

TEST_F(RegistryTest, NamesAndDeletionOfValuesAndKeys)
{
  Reg.WriteInteger("B", 1);
  Reg.WriteInteger("a", 2);
  Reg.CreateKey("Sub1");
  Reg.CreateKey("Sub2\\Deep");
  TStringList Names;
  Reg.GetValueNames(Names);
  // Names keep their case, and the order is not a case-insensitive sort, which would give "a,B".
  EXPECT_EQ(Names.CommaText(), "B,a");
  Reg.GetKeyNames(Names);
  // The list is replaced, not added to, and holds direct children only: Deep is absent.
  EXPECT_EQ(Names.CommaText(), "Sub1,Sub2");
  EXPECT_TRUE(Reg.HasSubKeys());
  // Deletes the key along with its subkey Deep.
  EXPECT_TRUE(Reg.DeleteKey("Sub2"));
  EXPECT_FALSE(Reg.KeyExists("Sub2\\Deep"));
  EXPECT_FALSE(Reg.DeleteKey("Sub2"));
  EXPECT_TRUE(Reg.DeleteValue("b"));
  EXPECT_FALSE(Reg.DeleteValue("b"));
  Reg.RenameValue("a", "c");
  EXPECT_EQ(Reg.ReadInteger("c"), 2);
  EXPECT_FALSE(Reg.ValueExists("a"));
}

TEST_F(RegistryTest, WithoutAnOpenKeyValuesLiveInTheRootAndRootsAreSeparate)
{
  TRegistry Root;
  Root.WriteInteger("AtRoot", 3);
  EXPECT_TRUE(Scope.Store().GetValue(HKEY_CURRENT_USER, "", "AtRoot").has_value());
  Root.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(Root.OpenKey("\\Software\\Tessarynth\\Vedidi", true));
  Root.WriteInteger("Machine", 1);
  EXPECT_FALSE(Scope.Store().KeyExists(HKEY_CURRENT_USER, "Software\\Tessarynth\\Vedidi\\Machine"));
  EXPECT_TRUE(Scope.Store()
                  .GetValue(HKEY_LOCAL_MACHINE, "Software\\Tessarynth\\Vedidi", "Machine")
                  .has_value());
  Root.SetRootKey(HKEY_CURRENT_USER);
  EXPECT_FALSE(Root.HasCurrentKey()); // changing the root closes the key
}

TEST_F(RegistryTest, ReadOnlyKeysRefuseWrites)
{
  Reg.WriteInteger("V", 1);
  TRegistry Reader;
  ASSERT_TRUE(Reader.OpenKeyReadOnly(AppKey));
  EXPECT_EQ(Reader.ReadInteger("V"), 1);
  // On a read-only key a write raises, while DeleteValue reports the refusal by returning false.
  EXPECT_THROW(Reader.WriteInteger("V", 2), ERegistryException);
  EXPECT_FALSE(Reader.DeleteValue("V"));
  // Here the access given to the constructor limits the object: a plain OpenKey succeeds, but
  // writing and creating keys fail.
  TRegistry NoWrite(KEY_READ);
  ASSERT_TRUE(NoWrite.OpenKey(AppKey, false));
  EXPECT_THROW(NoWrite.WriteString("S", "x"), ERegistryException);
  EXPECT_FALSE(NoWrite.OpenKey("\\Software\\New", true));
  EXPECT_EQ(Reg.ReadInteger("V"), 1);
}

TEST_F(RegistryTest, InjectedFaultsFailTheNamedCallOnItsKthUse)
{
  TFaultScope Faults;
  // Uses count from this call: "First" passes, "Second" fails, and "Third" passes because the
  // fault is spent.
  Faults.Arm("RegSetValue", 2);
  Reg.WriteInteger("First", 1);
  try
  {
    Reg.WriteInteger("Second", 2);
    FAIL() << "no exception";
  }
  catch (const ERegistryException& E)
  {
    EXPECT_EQ(E.Message(), "Failed to set data for 'Second'");
  }
  EXPECT_FALSE(Reg.ValueExists("Second"));
  Reg.WriteInteger("Third", 3);

  // With no count given, the fault hits the next use, so the second read succeeds.
  Faults.Arm("RegQueryValue");
  EXPECT_THROW(Reg.ReadInteger("First"), ERegistryException);
  EXPECT_EQ(Reg.ReadInteger("First"), 1);

  Faults.Arm("RegOpenKey");
  TRegistry Other;
  EXPECT_FALSE(Other.OpenKey(AppKey, false));
  EXPECT_TRUE(Other.OpenKey(AppKey, false));

  Faults.Arm("RegCreateKey");
  EXPECT_FALSE(Other.OpenKey("Made", true));
  EXPECT_FALSE(Other.KeyExists("Made"));
  EXPECT_TRUE(Other.CreateKey("Made")); // the fault was for one use: now the key is made
  EXPECT_TRUE(Other.KeyExists("Made"));
  Faults.Arm("RegCreateKey");
  // The same fault that made OpenKey return false raises an exception from CreateKey.
  EXPECT_THROW(Other.CreateKey("Other"), ERegistryException);
}

TEST(RegistryScope, EachScopeStartsEmptyAndRestoresTheStoreBefore)
{
  auto Outer = std::make_shared<TMemoryRegistryStore>();
  // Keeps the store that was active so that it can be put back at the end; later tests would
  // otherwise run on Outer.
  auto Before = ExchangeRegistryStore(Outer);
  {
    // The inner block ends this scope before the check that Outer is active again.
    RegistryTestScope Scope;
    TRegistry R;
    ASSERT_TRUE(R.OpenKey("\\K", true));
    R.WriteInteger("X", 1);
    EXPECT_FALSE(Outer->KeyExists(HKEY_CURRENT_USER, "K"));
  }
  EXPECT_EQ(GetRegistryStore(), Outer);
  ExchangeRegistryStore(Before);
}

} // namespace
