// Tests of the update option readers over an in-memory registry: defaults, where each value is
// read from, and the repair of values of the wrong type.
#include "pcbaccess/UpdateOptions.h"

#include "core/GetRegInfoExt.h"
#include "platform/win/sim/RegistryTestScope.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{

// The readers are run against an in-memory registry that the tests fill directly and then read
// through a registry helper set to one application key. Board, cut-out, hole, keepout, height-rule
// and component options come from subfolders of that key, while the copper and silkscreen options
// sit at the key itself. Results are gathered into arrays in argument order, so two swapped
// outputs show up as a wrong position.
const std::string cAppKey = "Vedidi\\Ra14\\SolidWorks";
// The path the helper reaches once its key is cAppKey. Seed writes past the helper and therefore
// needs it in full.
const std::string cKeyPath = "Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks";

class UpdateOptionsTest : public ::testing::Test
{
protected:
  UpdateOptionsTest() { Store.SetKey(cAppKey); }

  // Creates the key first because a fresh store holds none, then writes the raw value, so a test
  // can also plant a value of the wrong type.
  void Seed(const std::string& aPath, const std::string& aName, const TRegValue& aValue)
  {
    Active->CreateKey(HKEY_CURRENT_USER, aPath);
    Active->SetValue(HKEY_CURRENT_USER, aPath, aName, aValue);
  }
  std::array<bool, 6> From3d()
  {
    std::array<bool, 6> v{};
    ReadUpdateFrom3dSettings(Store, v[0], v[1], v[2], v[3], v[4], v[5]);
    return v;
  }
  std::array<bool, 13> FromPcb()
  {
    std::array<bool, 13> v{};
    v.fill(true); // every out must be written, also with false
    ReadUpdateFromPcbSettings(Store, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                              v[10], v[11], v[12]);
    return v;
  }

  // Must stay declared before Active, whose initialiser takes the address of this scope's store;
  // members are initialised in the order of declaration.
  RegistryTestScope Registry;
  /// The store that Seed writes to: the one installed last.
  TMemoryRegistryStore* Active = &Registry.Store();
  TGetInfoFromRegistry Store;
};

const std::string k3dFolder = cKeyPath + "\\UpdateFrom3dSettings";
const std::string cPcbFolder = cKeyPath + "\\UpdateFromPcbSettings";

TEST_F(UpdateOptionsTest, FreshStoreGivesDefaultsAndCreatesNothing)
{
  EXPECT_EQ(From3d(), (std::array<bool, 6>{true, false, false, false, false, true}));
  EXPECT_EQ(FromPcb(), (std::array<bool, 13>{}));
  // Taking a default must not write it back, so the key is still absent after both readers have
  // run.
  EXPECT_FALSE(Registry.Store().KeyExists(HKEY_CURRENT_USER, cKeyPath));
}

TEST_F(UpdateOptionsTest, EachOutComesFromItsOwnValue)
{
  const std::array<const char*, 6> names3d = {
      "UpdateBoardOutlineFrom3D", "UpdateCutOutsFrom3D",     "UpdateMountingHolesFrom3D",
      "UpdateKeepoutsFrom3D",     "UpdateHeightRulesFrom3D", "UpdateComponentsFrom3D"};
  for (size_t i = 0; i < names3d.size(); ++i)
  {
    SCOPED_TRACE(names3d[i]);
    // A new store for each name keeps the value seeded in the previous pass from counting. It is
    // installed on top of the fixture's store, so Active has to be pointed at it again each time.
    RegistryTestScope fresh;
    Active = &fresh.Store();
    // Seeds the opposite of the default: 0 for the first and last option, which are on by default,
    // and 1 for the other four.
    Seed(k3dFolder, names3d[i], TRegValue::FromDword(i == 0 || i == 5 ? 0 : 1));
    auto expected = std::array<bool, 6>{true, false, false, false, false, true};
    expected[i] = !expected[i];
    EXPECT_EQ(From3d(), expected);
  }
  const std::array<const char*, 13> namesPcb = {
      "DoBoardOutline", "DoCutOuts",     "DoAllMountingHoles",
      "DoKeepouts",     "DoHeightRules", "DoAllComponents",
      "DoPads",         "DoVias",        "DoTracks",
      "DoPolygons",     "DoPlanes",      "DoOverlays",
      "DoOverlayText"};
  for (size_t i = 0; i < namesPcb.size(); ++i)
  {
    SCOPED_TRACE(namesPcb[i]);
    RegistryTestScope fresh;
    Active = &fresh.Store();
    // The first six names are read from the folder, the remaining seven from the key itself.
    Seed(i < 6 ? cPcbFolder : cKeyPath, namesPcb[i], TRegValue::FromDword(1));
    std::array<bool, 13> expected{};
    expected[i] = true;
    EXPECT_EQ(FromPcb(), expected);
  }
}

TEST_F(UpdateOptionsTest, CopperAndSilkscreenValuesInTheFolderAreNotSeen)
{
  for (const char* name :
       {"DoPads", "DoVias", "DoTracks", "DoPolygons", "DoPlanes", "DoOverlays", "DoOverlayText"})
    Seed(cPcbFolder, name, TRegValue::FromDword(1));
  EXPECT_EQ(FromPcb(), (std::array<bool, 13>{}));
}

TEST_F(UpdateOptionsTest, TextValueReadsAsDefaultAndIsReplacedByTheNumber)
{
  Seed(k3dFolder, "UpdateCutOutsFrom3D", TRegValue::FromString("yes"));
  // Each text suggests the opposite of its option's default, so a reader that tried to interpret
  // the words would fail. The default is returned and also stored as a number, 0 for the cut-outs
  // and 1 for the components, unlike an absent value, which stays absent.
  Seed(k3dFolder, "UpdateComponentsFrom3D", TRegValue::FromString("no"));
  EXPECT_EQ(From3d(), (std::array<bool, 6>{true, false, false, false, false, true}));
  EXPECT_EQ(Registry.Store().GetValue(HKEY_CURRENT_USER, k3dFolder, "UpdateCutOutsFrom3D"),
            TRegValue::FromDword(0));
  EXPECT_EQ(Registry.Store().GetValue(HKEY_CURRENT_USER, k3dFolder, "UpdateComponentsFrom3D"),
            TRegValue::FromDword(1));
}

TEST_F(UpdateOptionsTest, PinAndViaHoleTicksAreReadFromTheUpdateFolderOnly)
{
  const auto Holes = [this]
  {
    std::array<bool, 2> v{true, true}; // both outs must be written, also with false
    ReadUpdateHoleSettings(Store, v[0], v[1]);
    return v;
  };
  EXPECT_EQ(Holes(), (std::array<bool, 2>{false, false}));
  // The export's values at the key's root are another option set.
  Seed(cKeyPath, "DoAllPadHoles", TRegValue::FromDword(1));
  Seed(cKeyPath, "DoAllViaHoles", TRegValue::FromDword(1));
  EXPECT_EQ(Holes(), (std::array<bool, 2>{false, false}));
  Seed(cPcbFolder, "DoAllViaHoles", TRegValue::FromDword(1));
  EXPECT_EQ(Holes(), (std::array<bool, 2>{false, true}));
  Seed(cPcbFolder, "DoAllPadHoles", TRegValue::FromDword(1));
  // Reversing the two values shows that neither output is taken from the other's name.
  Seed(cPcbFolder, "DoAllViaHoles", TRegValue::FromDword(0));
  EXPECT_EQ(Holes(), (std::array<bool, 2>{true, false}));
}

} // namespace
