// The substitute host's PCB editor: a simple board object with its origin, display unit and primitives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/Pcb.h"
#include "platform/host/sim/SimDocuments.h"

class TSimBoard;

/// A primitive on a board: its kind and bounding rectangle (absolute host units).
class TSimPrimitive : public IPCB_Primitive {
public:
  TSimPrimitive(TObjectId aKind, TCoordRect aRect) : Kind(aKind), Rect(aRect) {}
  TObjectId GetState_ObjectId() override { return Kind; }
  TCoordRect BoundingRectangle() override { return Rect; }
  std::shared_ptr<IPCB_Board> Board() override;

  TObjectId Kind;
  TCoordRect Rect;
  std::weak_ptr<TSimBoard> OwnerBoard;
};

/// A board (PCB document).
class TSimBoard : public IPCB_Board, public std::enable_shared_from_this<TSimBoard> {
public:
  explicit TSimBoard(std::string aFileName) : FileName(std::move(aFileName)) {}
  /// The file name of the board's document when it has one (it follows renames), else FileName.
  std::string GetState_FileName() override;
  TCoord GetState_XOrigin() override { return XOrigin; }
  TCoord GetState_YOrigin() override { return YOrigin; }
  TUnit GetState_DisplayUnit() override { return DisplayUnit; }

  /// Adds a primitive of aKind with the bounding rectangle (left, bottom, right, top), absolute host units.
  std::shared_ptr<TSimPrimitive> addPrimitive(TObjectId aKind, TCoordRect aRect);

  std::string FileName;
  TCoord XOrigin = 0;
  TCoord YOrigin = 0;
  TUnit DisplayUnit = eImperial;
  std::vector<std::shared_ptr<TSimPrimitive>> Primitives;
  std::weak_ptr<TSimServerDocument> Document;
};

/// Gives a PCB document a new empty board (imperial, origin 0, 0) unless it has one; returns the board.
std::shared_ptr<TSimBoard> AttachBoard(const std::shared_ptr<TSimServerDocument>& aDocument);

/// The PCB server module: keeps PCB and PCB library documents; the current board is the board of
/// the document in front when that is a PCB.
class TSimPcbServer : public TSimServerModule, public IPCB_ServerInterface {
public:
  explicit TSimPcbServer(TSimContextPtr aCtx) : TSimServerModule(std::move(aCtx), cPcbServerModuleName, {"PCB", "PCBLIB"}) {}
  std::shared_ptr<IPCB_Board> GetCurrentPCBBoard() override;
};
