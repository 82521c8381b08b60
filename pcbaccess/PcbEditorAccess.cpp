// The current board and the online design-rule check switch.
#include "pcbaccess/PcbEditorAccess.h"

std::shared_ptr<IPCB_Board> GetCurrentPcbBoard() {
  auto server = GetPCBEditor();
  return server ? server->GetCurrentPCBBoard() : nullptr;
}

std::string GetCurrentPcbFileName() {
  auto board = GetCurrentPcbBoard();
  return board ? board->GetState_FileName() : "";
}

bool GetOnlineDrc() {
  auto server = GetPCBEditor();
  if (!server) return false;
  auto options = server->SystemOptions();
  return options && options->GetState_DoOnlineDRC();
}

void SetOnlineDrc(bool aValue) {
  auto server = GetPCBEditor();
  if (!server) return;
  if (auto options = server->SystemOptions()) options->SetState_DoOnlineDRC(aValue);
}
