// The kinds of outlining run: what a run takes from a layer (pads, vias, tracks ...), each kind as
// a plain value followed by its top and bottom variants.
#pragma once

/// The outlining action shared by the outliner, the board 3D data object and the run names.
enum TOutliningAction : int
{
  olALLSELECTED = 0,
  olPADS = 1,
  olTOPPADS = 2,
  olBOTTOMPADS = 3,
  olVIAS = 4,
  olTOPVIAS = 5,
  olBOTTOMVIAS = 6,
  olTRACKS = 7,
  olTOPTRACKS = 8,
  olBOTTOMTRACKS = 9,
  olOVERLAYS = 10,
  olTOPOVERLAY = 11,
  olBOTTOMOVERLAY = 12,
  olOVERLAYTEXT = 13,
  olTOPOVERLAYTEXT = 14,
  olBOTTOMOVERLAYTEXT = 15,
  olPOLYGONS = 16,
  olTOPPOLYGONS = 17,
  olBOTTOMPOLYGONS = 18,
  olASSEMBLYDATA = 19,
  olTOPASSEMBLYDATA = 20,
  olBOTTOMASSEMBLYDATA = 21,
  olTOPASSEMBLYDATATEXT = 22,
  olBOTTOMASSEMBLYDATATEXT = 23,
  olPLANES = 24,
  olTOPPLANES = 25,
  olBOTTOMPLANES = 26,
  olNONE = 27
};

/// The board-feature update: which kind of board feature an update of an existing model changes.
/// (The placement comparison has its own enumeration of the same name in
/// geometry/PlacementTypes.h.)
namespace FeatureUpdate
{
enum TUpdateAction : int
{
  uaBOARDOUTLINE = 0,
  uaCUTOUTS = 1,
  uaBOARDTHICKNESS = 2,
  uaCOPPERTHICKNESS = 3,
  uaROUTEOULINE = 4,
  uaKEEPOUTS = 5,
  uaHEIGHTRULES = 6,
  uaPLATEDHOLES = 7,
  uaNONPLATEDHOLES = 8,
  uaPLATEDMTGHOLES = 9,
  uaNONPLATEDMTGHOLES = 10,
  uaVIAHOLES = 11,
  uaOUTLINETOPPADS = 12,
  uaOUTLINEBOTTOMPADS = 13,
  uaOUTLINEVIAS = 14,
  uaOUTLINETOPTRACKS = 15,
  uaOUTLINEBOTTOMTRACKS = 16,
  uaOUTLINETOPPOLYGONS = 17,
  uaOUTLINEBOTTOMPOLYGONS = 18,
  uaOUTLINETOPPLANES = 19,
  uaOUTLINEBOTTOMPLANES = 20,
  uaANYPCBFEATURE = 21,
  uaOUTLINETOPSILKSCREEN = 22,
  uaOUTLINEBOTTOMSILKSCREEN = 23,
  uaOUTLINETOPSILKTEXT = 24,
  uaOUTLINEBOTTOMSILKTEXT = 25,
  uaNOACTION = 26
};
} // namespace FeatureUpdate
