// Recognition of a temporary outlining PCB (its file name and the marker text naming its source)
// and the jump from it back to the same place in the source PCB.
#pragma once

#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"

#include <memory>

/// True for a marker text: at exactly (0, 2000000) and holding ".PCBDOC" in any case.
bool IsSourcePcbText(const std::shared_ptr<IPCB_Text>& aText);
/// True when a bottom-layer text of the board is a marker text; false for an empty board.
bool HasSourcePcbText(const std::shared_ptr<IPCB_Board>& aBoard);
/// True when the board's file name (name part) holds "OUTLINE" in any case and the board has a
/// marker text; false for an empty board.
bool IsOutliningTempPcb(const std::shared_ptr<IPCB_Board>& aBoard);
/// Appends the upper-cased file names of the host's open documents of kind "PCB" (exactly).
void GetOpenPcbDocumentNames(TStringList& aList);
/// From an outlining temporary PCB: brings its source to the front and jumps there to the
/// temporary board's cursor place. Otherwise, or when the source is not open, a message box.
void JumpToSourcePcb(const std::shared_ptr<IPCB_Board>& aBoard);
