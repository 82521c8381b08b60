// The SolidWorks link's own settings.
#include "board3d/SettingDefaults.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"

namespace
{

// Index 0, the default when the setting is absent, and any number other than 1 and 2 give ftDes.
TFeatureTreeDisplay FeatureTreeDisplayOf(int aIndex)
{
  switch (aIndex)
  {
  case 1:
    return ftFootprint;
  case 2:
    return ftPart;
  default:
    return ftDes;
  }
}

} // namespace

// Without a registry reader every field keeps its value. The release's part folders must be in the
// search list before CheckFolderSearchList runs over it.
void TToSw::SwGetRegSettings()
{
  if (!FReg)
    return;
  auto& reg = *FReg;
  FUseBulkPlacement =
      reg.GetBooleanFromRegistryExt("UseBulkPlacement", BooleanSettingDefault("UseBulkPlacement"));
  FFeatureTreeDisplay =
      FeatureTreeDisplayOf(reg.GetIntegerFromRegistryExt("FeatureTreeDisplayIndex", 0));
  FOrientationIsFront = reg.GetBooleanFromRegistryExt("OrientationIsFront",
                                                      BooleanSettingDefault("OrientationIsFront"));
  FUseConfigs = reg.GetBooleanFromRegistry("UseConfigsForPdmSupport");
  FFixParts = reg.GetBooleanFromRegistry("FixParts");
  FDoAssemblyConfigs = reg.GetBooleanFromRegistry("DoAssemblyConfigs");
  FDoPcbPartConfigs = reg.GetBooleanFromRegistry("DoPcbPartConfigs");
  // The release's own part folders replace the common ones when set.
  const std::string partFolders = reg.GetStringFromRegistry("Sw" + FSwRelease + "PartsFolder");
  if (!partFolders.empty())
    FPartLibSearchPathList->SetCommaText(partFolders);
  CheckFolderSearchList();
  // An assembly path taken from the PCB wins over the registry folder. Otherwise the folder is
  // resolved and created if absent; an empty entry leaves FLocalAsmPath as it was.
  if (!fAssemblyPathFromPcb)
  {
    const std::string folder = reg.GetStringFromRegistry("Sw" + FSwRelease + "AssemblyFolder");
    if (!folder.empty())
    {
      FLocalAsmPath = CheckIfFolderRelative(folder);
      if (!DirectoryExists(FLocalAsmPath))
        ForceDirectories(FLocalAsmPath);
    }
  }
  // CopyPartsFromPdmVault takes its target from this folder, and stops with an error when it is
  // empty.
  if (FUsePdmVault)
  {
    fPdmwFolder = reg.GetStringFromRegistry("PdmWorksPartFolder");
    PutBackslashOnDirectoryName(fPdmwFolder);
  }
  // The entry is written as false when absent, so it exists in the registry from the first run on;
  // a value already there is kept.
  if (!reg.EntryExists("ByPassAssigningBoardOutlineAttributes"))
    reg.SetBooleanInRegistry("ByPassAssigningBoardOutlineAttributes", false);
  fBypassAssigningBoardOutlineAttributes =
      reg.GetBooleanFromRegistry("ByPassAssigningBoardOutlineAttributes");
  FPartCoordSysName = "EcadCoordSys";
}
