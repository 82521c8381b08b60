// Readers of the update option sets: one store call per value, in a fixed order.
#include "pcbaccess/UpdateOptions.h"

#include "core/GetRegInfoExt.h"

// Fills the caller's flags from the settings store, one lookup per flag, and caches nothing, so a
// later call sees whatever the store holds then. The three functions don't call one another, but
// the last two share one folder constant, so changing it moves both sets of values. As every
// output is a bool reference, two swapped arguments still compile and silently exchange their
// options.
void ReadUpdateFrom3dSettings(TGetInfoFromRegistry& aReg, bool& aBoardOutline, bool& aCutOuts,
                              bool& aMountingHoles, bool& aKeepouts, bool& aHeightRules,
                              bool& aComponents)
{
  const char* F = cUpdateFrom3dSettingsFolder;
  // The fallback differs by flag: with an empty folder, this one and aComponents come back true
  // and the four between them false.
  aBoardOutline = aReg.GetBooleanInFolder(F, "UpdateBoardOutlineFrom3D", true);
  aCutOuts = aReg.GetBooleanInFolder(F, "UpdateCutOutsFrom3D", false);
  aMountingHoles = aReg.GetBooleanInFolder(F, "UpdateMountingHolesFrom3D", false);
  aKeepouts = aReg.GetBooleanInFolder(F, "UpdateKeepoutsFrom3D", false);
  aHeightRules = aReg.GetBooleanInFolder(F, "UpdateHeightRulesFrom3D", false);
  aComponents = aReg.GetBooleanInFolder(F, "UpdateComponentsFrom3D", true);
}

void ReadUpdateFromPcbSettings(TGetInfoFromRegistry& aReg, bool& aBoardOutline, bool& aCutOuts,
                               bool& aAllMountingHoles, bool& aKeepouts, bool& aHeightRules,
                               bool& aAllComponents, bool& aPads, bool& aVias, bool& aTracks,
                               bool& aPolygons, bool& aPlanes, bool& aOverlays, bool& aOverlayText)
{
  const char* F = cUpdateFromPcbSettingsFolder;
  aBoardOutline = aReg.GetBooleanInFolder(F, "DoBoardOutline", false);
  aCutOuts = aReg.GetBooleanInFolder(F, "DoCutOuts", false);
  aAllMountingHoles = aReg.GetBooleanInFolder(F, "DoAllMountingHoles", false);
  aKeepouts = aReg.GetBooleanInFolder(F, "DoKeepouts", false);
  aHeightRules = aReg.GetBooleanInFolder(F, "DoHeightRules", false);
  aAllComponents = aReg.GetBooleanInFolder(F, "DoAllComponents", false);
  // From here on no folder is passed, so F plays no part; adding it would miss values already
  // stored at the store's own key.
  aPads = aReg.GetBooleanFromRegistry("DoPads");
  aVias = aReg.GetBooleanFromRegistry("DoVias");
  aTracks = aReg.GetBooleanFromRegistry("DoTracks");
  aPolygons = aReg.GetBooleanFromRegistry("DoPolygons");
  aPlanes = aReg.GetBooleanFromRegistry("DoPlanes");
  aOverlays = aReg.GetBooleanFromRegistry("DoOverlays");
  aOverlayText = aReg.GetBooleanFromRegistry("DoOverlayText");
}

void ReadUpdateHoleSettings(TGetInfoFromRegistry& aReg, bool& aPinHoles, bool& aViaHoles)
{
  const char* F = cUpdateFromPcbSettingsFolder;
  // The stored name says pad where the parameter says pin; the string must stay as it is to find
  // existing values.
  aPinHoles = aReg.GetBooleanInFolder(F, "DoAllPadHoles", false);
  aViaHoles = aReg.GetBooleanInFolder(F, "DoAllViaHoles", false);
}
