// The current board and library of the PCB editor, the board's file name, new footprints, and the
// editor's online design-rule check.
#pragma once

#include "platform/host/Pcb.h"
#include "platform/host/PcbLibrary.h"

#include <memory>
#include <string>

/// The board of the PCB editor's current document; empty without PCB editor or current board.
std::shared_ptr<IPCB_Board> GetCurrentPcbBoard();
/// The PCB editor's current library; empty without PCB editor or current library.
std::shared_ptr<IPCB_Library> GetCurrentPcbLibrary();
/// The current board's file name as the host gives it; empty without a current board.
std::string GetCurrentPcbFileName();
/// A new library footprint object from the PCB editor; empty without PCB editor.
std::shared_ptr<IPCB_LibComponent> CreatePcbLibComponent();
/// The online design-rule check switch; false without PCB editor.
bool GetOnlineDrc();
/// Sets the online design-rule check switch; nothing without PCB editor.
void SetOnlineDrc(bool aValue);
