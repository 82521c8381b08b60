// The current board of the PCB editor, its file name, and the editor's online design-rule check.
#pragma once

#include <memory>
#include <string>

#include "platform/host/Pcb.h"

/// The board of the PCB editor's current document; empty without PCB editor or current board.
std::shared_ptr<IPCB_Board> GetCurrentPcbBoard();
/// The current board's file name as the host gives it; empty without a current board.
std::string GetCurrentPcbFileName();
/// The online design-rule check switch; false without PCB editor.
bool GetOnlineDrc();
/// Sets the online design-rule check switch; nothing without PCB editor.
void SetOnlineDrc(bool aValue);
