// Tests of the SolidWorks link's own settings.
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "tests/support/GlobalStateFixture.h"

namespace
{

// Each test stores values in the registry behind GlobalReg, gives that registry to a TToSw as
// FReg, calls SwGetRegSettings and compares the link's fields. FReg has to be set before the call,
// and FSwRelease too where the folder test needs it, since "2014" is part of the entry name
// "Sw2014AssemblyFolder". A later call on the same link takes up entries changed since.
class ToSwSettingsTest : public TGlobalStateTest
{
protected:
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Work\\Main.PcbDoc");
};

TEST_F(ToSwSettingsTest, FeatureTreeDisplayOutsideTheThreeNamesIsByDesignator)
{
  // 7 and -1 lie on either side of the stored values 0 to 2, so both ends of the range must fall
  // back to ftDes.
  const std::pair<int, TFeatureTreeDisplay> cases[] = {
      {0, ftDes}, {1, ftFootprint}, {2, ftPart}, {7, ftDes}, {-1, ftDes}};
  for (const auto& [stored, display] : cases)
  {
    GlobalReg->SetIntegerInRegistry("FeatureTreeDisplayIndex", stored);
    // A new link for each value, so a display set by the case before cannot pass for this one's.
    TToSw link;
    link.FReg = GlobalReg;
    link.SwGetRegSettings();
    EXPECT_EQ(link.FFeatureTreeDisplay, display) << stored;
  }
}

TEST_F(ToSwSettingsTest, DefaultsAndTheBypassWrittenWhenMissing)
{
  TToSw link;
  link.FReg = GlobalReg;
  link.FSwRelease = "2014";
  // Checked before the call, so that the entry found afterwards is known to come from
  // SwGetRegSettings itself.
  EXPECT_FALSE(GlobalReg->EntryExists("ByPassAssigningBoardOutlineAttributes"));
  link.SwGetRegSettings();
  EXPECT_TRUE(link.FUseBulkPlacement);
  EXPECT_TRUE(link.FOrientationIsFront);
  EXPECT_FALSE(link.FUseConfigs);
  EXPECT_FALSE(link.FFixParts);
  EXPECT_FALSE(link.FDoAssemblyConfigs);
  EXPECT_FALSE(link.FDoPcbPartConfigs);
  EXPECT_FALSE(link.fBypassAssigningBoardOutlineAttributes);
  EXPECT_TRUE(GlobalReg->EntryExists("ByPassAssigningBoardOutlineAttributes"));

  GlobalReg->SetBooleanInRegistry("ByPassAssigningBoardOutlineAttributes", true);
  GlobalReg->SetBooleanInRegistry("FixParts", true);
  GlobalReg->SetBooleanInRegistry("UseBulkPlacement", false);
  link.SwGetRegSettings();
  EXPECT_TRUE(link.fBypassAssigningBoardOutlineAttributes);
  EXPECT_TRUE(link.FFixParts);
  EXPECT_FALSE(link.FUseBulkPlacement);
}

TEST_F(ToSwSettingsTest, TheAssemblyFolderIsReadOnlyWhenNotTakenFromThePcb)
{
  const std::string root = CreateUniqueTempDir("tosw-settings-");
  const std::string folder = root + "/Assemblies";
  GlobalReg->SetStringInRegistry("Sw2014AssemblyFolder", folder);
  TToSw link;
  link.FReg = GlobalReg;
  link.FSwRelease = "2014";
  link.fAssemblyPathFromPcb = true;
  link.FLocalAsmPath = "kept";
  link.SwGetRegSettings();
  EXPECT_EQ(link.FLocalAsmPath, "kept");
  // With the path taken from the PCB, the registry folder is neither read into the field nor
  // created on disk.
  EXPECT_FALSE(DirectoryExists(folder));

  link.fAssemblyPathFromPcb = false;
  link.SwGetRegSettings();
  EXPECT_EQ(link.FLocalAsmPath, folder);
  EXPECT_TRUE(DirectoryExists(folder));

  GlobalReg->SetStringInRegistry("PdmWorksPartFolder", "V:\\Vault");
  link.FUsePdmVault = true;
  link.SwGetRegSettings();
  // The entry has no closing backslash and the field gets one.
  EXPECT_EQ(link.fPdmwFolder, "V:\\Vault\\");
  DeleteTree(root);
}

} // namespace
