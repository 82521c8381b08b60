// Tests of the board 3D data object's settings: defaults and write-backs, the layer settings,
// thickness choice, part selection, designator lists, part folders, relative folders and the
// settings summary.
#include "board3d/Pcb3dData.h"
#include "platform/rtl/FileIO.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/RequestSetUp.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// The seven-layer board is opened while the fixture is being built, so it is in place before a
// test body runs. A test stores its settings first and reads afterwards.
class Pcb3dSettingsTest : public TGlobalStateTest
{
protected:
  // Each call sets up a new data object, which is why tests call it again after changing a stored
  // setting.
  std::unique_ptr<TCommonPcb3DFormAdV8> Read() { return MakeSetUpRequest(); }
  std::shared_ptr<TSimBoard> Board = OpenBoardText(Sim, SevenLayerBoard("core", "prepreg", "core"));
};

TEST_F(Pcb3dSettingsTest, LayerSettingsTable)
{
  // With nothing stored the board outline has no layer, while the component outline falls back to
  // Mechanical 10.
  EXPECT_EQ(Read()->FOutlineLayer, 0u);
  EXPECT_EQ(Read()->FCompOutLineLayer, MechanicalLayerV7(10));
  // The outline layer is stored as the full V7 layer value and comes back unchanged, unlike the
  // component outline layer below.
  GlobalReg->SetIntegerInRegistry("OutlineLayer", static_cast<int32_t>(MechanicalLayerV7(13)));
  EXPECT_EQ(Read()->FOutlineLayer, MechanicalLayerV7(13));
  // Component outline layers are stored as small layer numbers that the read converts. Mechanical
  // 1 is 57, so 66 gives Mechanical 10; 75 passes through as it is and 90 ends as 0. The last row
  // stores 313, which counts by its low byte: 313 - 256 = 57, Mechanical 1 again.
  const std::pair<int32_t, TV7_Layer> comp[] = {{1, TopLayerV7()},
                                                {32, BottomLayerV7()},
                                                {40, InternalPlaneV7(2)},
                                                {66, MechanicalLayerV7(10)},
                                                {75, 75u},
                                                {90, 0u},
                                                {2, MidLayerV7(1)},
                                                {256 + 57, MechanicalLayerV7(1)}};
  for (const auto& [stored, layer] : comp)
  {
    SCOPED_TRACE(stored);
    GlobalReg->SetIntegerInRegistry("CompOutlineLayer", stored);
    EXPECT_EQ(Read()->FCompOutLineLayer, layer);
  }
}

TEST_F(Pcb3dSettingsTest, WriteBacksOfRoomsAndShapesPerFeature)
{
  auto data = Read();
  EXPECT_FALSE(data->FDoRooms);
  EXPECT_TRUE(GlobalReg->EntryExists("DoRooms"));
  // The fallback passed here is true, so a false result can come only from the entry that the read
  // wrote.
  EXPECT_FALSE(GlobalReg->GetBooleanFromRegistryExt("DoRooms", true));
  EXPECT_EQ(data->fShapesPerFeature, 500);
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("ShapesPerFeature"), 500);
  // The second half makes sure that the write-back keeps values already stored and does not put
  // the defaults over them.
  GlobalReg->SetBooleanInRegistry("DoRooms", true);
  GlobalReg->SetIntegerInRegistry("ShapesPerFeature", 200);
  data = Read();
  EXPECT_TRUE(data->FDoRooms);
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("DoRooms"));
  EXPECT_EQ(data->fShapesPerFeature, 200);
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("ShapesPerFeature"), 200);
}

TEST_F(Pcb3dSettingsTest, DefaultsOfANewMachine)
{
  auto data = Read();
  EXPECT_TRUE(data->fAssemblyPathFromPcb);
  // The local folder ends in a backslash and the remote one does not, although both come from the
  // PCB's folder.
  EXPECT_EQ(data->FLocalAsmPath, "D:\\Job\\");
  EXPECT_EQ(data->FRemoteAsmPath, "D:\\Job");
  EXPECT_EQ(data->FBoardThickness, 40000);
  EXPECT_EQ(data->FCopperThickness, 10000);
  EXPECT_EQ(data->FMountingHolePrefix, "MH");
  EXPECT_TRUE(data->FReUseCreatedParts);
  EXPECT_TRUE(data->FDoCompOutlines);
  EXPECT_TRUE(data->FUseLsm);
  EXPECT_TRUE(data->FRecurseDirs);
  EXPECT_TRUE(data->FUseSolidPolygonsForOutlining);
  EXPECT_TRUE(data->fUsePolygonClipping);
  // The settings summary prints method 1 as "Lines only".
  EXPECT_EQ(data->fOutliningMethodIndex, 1);
  EXPECT_TRUE(data->FStrokeTtFonts);
  EXPECT_TRUE(data->fUseBodiesForAutoParts);
  EXPECT_TRUE(data->fAddLayerConfigurations);
  EXPECT_FALSE(data->FBoardOutlineAsAssembly);
  EXPECT_FALSE(data->FUseFootprintXref);
  // With the layer stack in use the thicknesses are the stack-up's.
  EXPECT_EQ(data->fBoardThicknessInPcbUnits, 292000);
  // These units are 10000 to the mil, so the stack-up gives 29.2 mil of board and 1.4 mil of
  // copper. The stored defaults above, 40000 and 10000, stay in their own fields and are not used
  // here.
  EXPECT_EQ(data->fCopperThickessInPcbUnits, 14000);
}

TEST_F(Pcb3dSettingsTest, ThicknessChoicePartSelectionAndDesignatorLists)
{
  // Without the layer stack the thickness is the stored setting, 40000.
  GlobalReg->SetBooleanInRegistry("UseLayerStackManager", false);
  EXPECT_EQ(Read()->fBoardThicknessInPcbUnits, 40000);
  // Multi-layer mode turns the layer stack on even though UseLayerStackManager is still stored as
  // false, so the thickness is 292000 again.
  GlobalReg->SetBooleanInRegistry("MultiLayerMode", true);
  auto data = Read();
  EXPECT_TRUE(data->FUseLsm);
  EXPECT_EQ(data->fBoardThicknessInPcbUnits, 292000);

  for (const int index : {0, 1, 2, 3, 4, 5})
  {
    SCOPED_TRACE(index);
    GlobalReg->SetIntegerInRegistry("PartSelectionIndex", index);
    // Only choices 1 and 4 use the footprint cross-reference.
    EXPECT_EQ(Read()->FUseFootprintXref, index == 1 || index == 4);
  }

  // The list is added only when "deslist", in any letter case, is among the selected parameters
  // and PDM support is on. Either one alone leaves it off.
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "Value|deslist|PartNumber");
  EXPECT_FALSE(Read()->FAddDesList);
  GlobalReg->SetBooleanInRegistry("PdmSupport", true);
  EXPECT_TRUE(Read()->FAddDesList);
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "Value");
  EXPECT_FALSE(Read()->FAddDesList);
}

TEST_F(Pcb3dSettingsTest, PartFoldersSplitAtCommasAndBlanksOutsideQuotes)
{
  // The local library path serves while no parts folder is stored, and it gains a closing
  // backslash.
  GlobalReg->SetStringInRegistry("LocalLibraryPath", "C:\\Parts");
  auto data = Read();
  ASSERT_EQ(data->FPartLibSearchPathList->Count(), 1);
  EXPECT_EQ(data->FPartLibSearchPathList->First(), "C:\\Parts\\");

  // The stored parts folder now takes the place of the local library path. Quotes keep "C:\My
  // Parts" whole, but the unquoted "C:\My Lib" breaks at its blank into two folders.
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\A,\"C:\\My Parts\" C:\\My Lib");
  data = Read();
  const std::vector<std::string> expected = {"C:\\A\\", "C:\\My Parts\\", "C:\\My\\", "Lib\\"};
  EXPECT_EQ(std::vector<std::string>(data->FPartLibSearchPathList->begin(),
                                     data->FPartLibSearchPathList->end()),
            expected);

  // Running remotely uses the remote library path alone, even though the parts folder is still
  // stored.
  GlobalReg->SetBooleanInRegistry("RunRemote", true);
  GlobalReg->SetStringInRegistry("RemoteLibraryPath", "\\\\server\\parts");
  data = Read();
  ASSERT_EQ(data->FPartLibSearchPathList->Count(), 1);
  EXPECT_EQ(data->FPartLibSearchPathList->First(), "\\\\server\\parts\\");
}

TEST_F(Pcb3dSettingsTest, RelativeFolders)
{
  // Drive D is mapped to a temporary folder because the last read of this test creates a folder on
  // it. Leftovers of an interrupted run are removed first, as they could make the folder check
  // pass by themselves.
  const auto root = std::filesystem::temp_directory_path() / "vantori-drive-d-settings";
  std::filesystem::remove_all(root);
  SetDriveRoot("D", root.string());
  auto data = Read();
  EXPECT_EQ(data->CheckIfFolderRelative(".\\Models"), "D:\\Job\\Models");
  EXPECT_EQ(data->CheckIfFolderRelative("E:\\Models"), "E:\\Models");
  EXPECT_EQ(data->CheckIfFolderRelative(""), "");
  // Without a drive the folder lies under the PCB's, not in the program's current folder.
  EXPECT_EQ(data->CheckIfFolderRelative("Models"), "D:\\Job\\Models");
  EXPECT_EQ(data->CheckIfFolderRelative("Out\\Models"), "D:\\Job\\Out\\Models");
  EXPECT_EQ(data->CheckIfFolderRelative("\\\\server\\models"), "\\\\server\\models");

  // The assembly directory counts only when the assembly folder is not taken from the PCB, which
  // is the default.
  GlobalReg->SetBooleanInRegistry("AssemblyPathFromPcb", false);
  GlobalReg->SetStringInRegistry("AssemblyDirectory", ".\\Models");
  data = Read();
  EXPECT_EQ(data->FLocalAsmPath, "D:\\Job\\Models\\");
  EXPECT_TRUE(std::filesystem::is_directory(root / "Job" / "Models"));
  SetDriveRoot("D", "");
  std::filesystem::remove_all(root);
}

TEST_F(Pcb3dSettingsTest, WithoutSettingsStoreNothingIsRead)
{
  // Made directly instead of through Read(), this object has no settings store. The read shows one
  // message and leaves the mounting hole prefix empty instead of setting its default "MH".
  auto data = std::make_unique<TCommonPcb3DFormAdV8>();
  data->GetRegSettings();
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"Registry component not assigned in ParamSelectForm"});
  EXPECT_EQ(data->FMountingHolePrefix, "");
}

TEST_F(Pcb3dSettingsTest, SettingsSummary)
{
  GlobalReg->SetBooleanInRegistry("DoCutOuts", true);
  GlobalReg->SetBooleanInRegistry("DoKeepouts", true);
  GlobalReg->SetBooleanInRegistry("DoPads", true);
  GlobalReg->SetBooleanInRegistry("DoOverlays", true);
  GlobalReg->SetBooleanInRegistry("OutlinePads", true);
  // Choice 4 appears as "Comment" in the summary and also turns on the cross-reference, which
  // accounts for the "Xref file" entry checked at the end.
  GlobalReg->SetIntegerInRegistry("PartSelectionIndex", 4);
  GlobalReg->SetStringInRegistry("FootprintXrefFile", "D:\\Job\\Parts.xrf");
  auto data = Read();
  data->ReportPrefSettings();
  const std::vector<std::string> expected = {
      "Settings:",
      "Using PCB Folder for Assembly Folder",
      "Using Layer Stack Manager for Board and Copper thickness",
      "Part Selection : Comment",
      "Outlining Method : Lines only",
      "Board Thickness : 29.2 mil | Copper : 1.4 mil",
      "Bodies for Auto Parts is on",
      "Use Component Outlines for Auto Parts is on",
      "Component Outline Layer : Mechanical 10",
      "Options Settings | CutOuts | Keepouts",
      "PCB Features options selected :  | Pads | Silk Screen |  Outline Pads and Vias is on ",
      "Use Polygon Clipping is On"};
  // The whole list is compared, so the order, wording and odd spacing of the lines all count.
  EXPECT_EQ(
      std::vector<std::string>(data->FStatusReportList->begin(), data->FStatusReportList->end()),
      expected);
  ASSERT_EQ(data->fMessagePanelMgr->Count(), 1);
  EXPECT_EQ(data->fMessagePanelMgr->GetObject(0)->MessageClass(), "Xref file");
}

} // namespace
