// The option sets of the two update commands, read from the settings the docked PCB panel stores.
#pragma once

class TGetInfoFromRegistry;

/// Folder of the settings store holding what to take from the 3D model into the PCB.
inline constexpr const char* cUpdateFrom3dSettingsFolder = "UpdateFrom3dSettings";
/// Folder of the settings store holding what to push from the PCB into the 3D model.
inline constexpr const char* cUpdateFromPcbSettingsFolder = "UpdateFromPcbSettings";

/// What to take from the 3D model into the PCB. A missing value gives its default (board outline
/// and components true, the others false); a value of the wrong type gives its default and is
/// replaced by it in the store. Nothing is created for missing values.
void ReadUpdateFrom3dSettings(TGetInfoFromRegistry& aReg, bool& aBoardOutline, bool& aCutOuts,
                              bool& aMountingHoles, bool& aKeepouts, bool& aHeightRules,
                              bool& aComponents);

/// What to push from the PCB into the existing 3D model; every value defaults to false. The six
/// board-feature values live in their folder, the seven copper and silkscreen values ("DoPads" ...
/// "DoOverlayText") at the store's own key, where the panel has always kept them.
void ReadUpdateFromPcbSettings(TGetInfoFromRegistry& aReg, bool& aBoardOutline, bool& aCutOuts,
                               bool& aAllMountingHoles, bool& aKeepouts, bool& aHeightRules,
                               bool& aAllComponents, bool& aPads, bool& aVias, bool& aTracks,
                               bool& aPolygons, bool& aPlanes, bool& aOverlays, bool& aOverlayText);

/// Which hole cuts the update from the PCB brings into the model: pin holes (plated and
/// non-plated) and via holes, from the same folder as the board-feature values; false when missing.
void ReadUpdateHoleSettings(TGetInfoFromRegistry& aReg, bool& aPinHoles, bool& aViaHoles);
