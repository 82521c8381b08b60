// What a build takes for an on/off setting that was never stored. The build reads these and the
// preferences dialog shows them, so a dialog closed with OK and no change stores what the build
// would have used anyway.
#pragma once

#include <string_view>

struct TBooleanSettingDefault
{
  const char* Name;
  bool Value;
};

inline constexpr TBooleanSettingDefault cBooleanSettingDefaults[] = {
    {"ReUseCreatedParts", true},
    {"ReUsePcbPart", false},
    {"DoCompOutlines", true},
    {"AssemblyPathFromPcb", true},
    {"UseBulkPlacement", true},
    {"ClearMessagePanel", false},
    {"CopyPartsForPdmSupport", false},
    {"UseConfigsForPdmSupport", false},
    {"FixParts", false},
    {"UseAutoPartsOnly", false},
    {"PdmSupport", false},
    {"UseBodiesForAutoParts", true},
    {"CreatePartsFromEmbeddedStepModels", false},
    {"UsePartConfigs", false},
    {"UseVedidiViewConfigs", false},
    {"UsePdmWorksVault", false},
    {"MultiLayerBoardAsAssembly", false},
    {"LargeDesignMode", false},
    {"MergeCopperFeatures", false},
    {"UseSketchText", false},
    {"KeepTempPcb", false},
    {"OrientationIsFront", true},
};

/// The value a build takes for the setting aName when it is not stored; false for a name not in
/// the table.
constexpr bool BooleanSettingDefault(std::string_view aName)
{
  for (const TBooleanSettingDefault& entry : cBooleanSettingDefaults)
    if (aName == entry.Name)
      return entry.Value;
  return false;
}

struct TColourSettingDefault
{
  const char* Name;
  const char* Colour;
};

/// The model colours a build takes when they are not stored.
inline constexpr TColourSettingDefault cColourSettingDefaults[] = {
    {"PcbColour", "clGreen"},     {"PrePregColour", "clMoneyGreen"},
    {"CopperColour", "clSilver"}, {"SilkScreenColour", "clWhite"},
    {"KeepoutColour", "clRed"},   {"RulesColour", "clSkyBlue"},
    {"FlexPcbColour", "clTeal"},
};

/// The colour name a build takes for the colour setting aName when it is not stored; "clRed" for
/// a name not in the table.
constexpr const char* ColourSettingDefault(std::string_view aName)
{
  for (const TColourSettingDefault& entry : cColourSettingDefaults)
    if (aName == entry.Name)
      return entry.Colour;
  return "clRed";
}
