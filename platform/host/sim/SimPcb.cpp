// The substitute host's PCB editor.
#include "platform/host/sim/SimPcb.h"

#include "platform/rtl/SysUtils.h"

std::shared_ptr<IPCB_Board> TSimPrimitive::Board() { return OwnerBoard.lock(); }

std::string TSimBoard::GetState_FileName() {
  auto document = Document.lock();
  return document ? document->FileName : FileName;
}

std::shared_ptr<TSimBoard> AttachBoard(const std::shared_ptr<TSimServerDocument>& aDocument) {
  if (!aDocument->Board) {
    aDocument->Board = std::make_shared<TSimBoard>(aDocument->FileName);
    aDocument->Board->Document = aDocument;
  }
  return aDocument->Board;
}

std::shared_ptr<TSimPrimitive> TSimBoard::addPrimitive(TObjectId aKind, TCoordRect aRect) {
  auto primitive = std::make_shared<TSimPrimitive>(aKind, aRect);
  primitive->OwnerBoard = weak_from_this();
  Primitives.push_back(primitive);
  return primitive;
}

std::shared_ptr<IPCB_Board> TSimPcbServer::GetCurrentPCBBoard() {
  Ctx->Script.Hit("IPCB_ServerInterface.GetCurrentPCBBoard");
  auto document = Ctx->CurrentDocument.lock();
  if (!document || !SameText(document->Kind, "PCB")) return nullptr;
  return document->Board;
}
