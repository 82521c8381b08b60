// Chief header of the SolidWorks link: TToSw, the board 3D data object of a request that talks to
// SolidWorks. This build holds its least form: the settings it reads, no connection yet.
#pragma once

#include "board3d/Pcb3dData.h"

#include <string>

/// How placed components are named in SolidWorks's feature tree: by designator, by footprint, by
/// part file name.
enum TFeatureTreeDisplay
{
  ftDes = 0,
  ftFootprint = 1,
  ftPart = 2
};

/// What the link window's Start button runs.
enum TStartButtonAction
{
  sbEXPORTTOSW = 0,
  sbBOARDPARTONLY = 1
};

/// The SolidWorks link. Created by a command body, set up with the product's constants
/// (SetUpSwLink), freed when the command ends.
class TToSw : public TCommonPcb3DFormAdV8
{
public:
  TToSw() = default;

  /// Reads the SolidWorks-side settings: bulk placement, feature-tree naming, orientation,
  /// configurations, fixed parts, the release's part and assembly folders, the vault folder and
  /// the board-outline attribute bypass; sets the coordinate-system name "EcadCoordSys".
  void SwGetRegSettings();

  /// Metres per host unit; set when a SolidWorks command starts.
  double FSwFactor = 0;
  /// The revision SolidWorks reports; empty while not connected.
  std::string FSwVersion;
  /// The release the settings are keyed by ("2014", set by the command set-up).
  std::string FSwRelease;
  TStartButtonAction FAction = sbEXPORTTOSW;
  bool FTopPadsExist = false, FBottomPadsExist = false, FViasExist = false, FTopTracksExist = false,
       FBottomTracksExist = false, FTopOverlaysExist = false, FBottomOverlaysExist = false,
       FTopOverlayTextExist = false, FBottomOverlayTextExist = false, FTopPolygonsExist = false,
       FBottomPolygonsExist = false;
  bool FUseBulkPlacement = false;
  TFeatureTreeDisplay FFeatureTreeDisplay = ftDes;
  bool FOrientationIsFront = false;
  bool FUseConfigs = false;
  bool FFixParts = false;
  std::string FPartCoordSysName;
  bool FDoAssemblyConfigs = false;
  bool FDoPcbPartConfigs = false;
  bool FCreateSketchOnNewPartWasOn = false;
  bool FDisplayAttributesInFeatureTree = true;
  bool fBypassAssigningBoardOutlineAttributes = false;
};
