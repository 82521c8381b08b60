// The host's PCB editor as far as the system's code reaches it: the server, boards and primitives.
// Kept as interfaces so that later work can extend them with the editor's other calls.
#pragma once

#include <memory>
#include <string>

#include "platform/host/HostTypes.h"

class IPCB_Board;

/// Kinds of PCB objects (bit n of an object set is kind n).
enum TObjectId {
  eNoObject = 0, eArcObject = 1, ePadObject = 2, eViaObject = 3, eTrackObject = 4, eTextObject = 5,
  eFillObject = 6, eConnectionObject = 7, eNetObject = 8, eComponentObject = 9, ePolyObject = 10,
  eRegionObject = 11, eComponentBodyObject = 12, eDimensionObject = 13, eCoordinateObject = 14,
  eClassObject = 15, eRuleObject = 16, eFromToObject = 17, eDifferentialPairObject = 18,
  eViolationObject = 19, eEmbeddedObject = 20, eEmbeddedBoardObject = 21, eSplitPlaneObject = 22,
  eTraceObject = 23, eSpareViaObject = 24, eBoardObject = 25, eBoardOutlineObject = 26
};

/// Any object placed on a board.
class IPCB_Primitive : public virtual IHostInterface {
public:
  virtual TObjectId GetState_ObjectId() = 0;
  /// Bounding rectangle in absolute host units.
  virtual TCoordRect BoundingRectangle() = 0;
  /// The board the object lies on; may be empty.
  virtual std::shared_ptr<IPCB_Board> Board() = 0;
};

/// A PCB document.
class IPCB_Board : public virtual IHostInterface {
public:
  virtual std::string GetState_FileName() = 0;
  /// Board origin, absolute host units.
  virtual TCoord GetState_XOrigin() = 0;
  virtual TCoord GetState_YOrigin() = 0;
  virtual TUnit GetState_DisplayUnit() = 0;
};

/// The PCB server (editor).
class IPCB_ServerInterface : public virtual IHostInterface {
public:
  /// The board of the focused PCB document; empty when none.
  virtual std::shared_ptr<IPCB_Board> GetCurrentPCBBoard() = 0;
};

/// Name of the PCB editor's server module.
inline constexpr const char* cPcbServerModuleName = "PCB";

/// The PCB editor of the cached client (its "PCB" server module viewed as the PCB server);
/// empty when there is none.
std::shared_ptr<IPCB_ServerInterface> GetPCBEditor();
