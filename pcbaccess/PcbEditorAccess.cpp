// The current board and library, new footprints, and the online design-rule check switch.
#include "pcbaccess/PcbEditorAccess.h"

// Gives access to what the host's PCB editor currently has open and to its online design-rule
// check option. Each function fetches the editor anew and keeps nothing between calls, so results
// follow the user's switch of document. Without an editor, pointers are null and the setter does
// nothing.
std::shared_ptr<IPCB_Board> GetCurrentPcbBoard()
{
  auto server = GetPCBEditor();
  return server ? server->GetCurrentPCBBoard() : nullptr;
}

std::shared_ptr<IPCB_Library> GetCurrentPcbLibrary()
{
  auto server = GetPCBEditor();
  return server ? server->GetCurrentPCBLibrary() : nullptr;
}

std::string GetCurrentPcbFileName()
{
  auto board = GetCurrentPcbBoard();
  return board ? board->GetState_FileName() : "";
}

std::shared_ptr<IPCB_LibComponent> CreatePcbLibComponent()
{
  auto server = GetPCBEditor();
  return server ? server->CreatePCBLibComp() : nullptr;
}

bool GetOnlineDrc()
{
  auto server = GetPCBEditor();
  if (!server)
    return false;
  auto options = server->SystemOptions();
  // False also stands for a missing editor or missing options.
  return options && options->GetState_DoOnlineDRC();
}

void SetOnlineDrc(bool aValue)
{
  auto server = GetPCBEditor();
  if (!server)
    return;
  if (auto options = server->SystemOptions())
    options->SetState_DoOnlineDRC(aValue);
}
