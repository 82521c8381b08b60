// Pad-name prefixes and the renumbering of the selected free pads of a board.
#pragma once

#include "platform/host/Pcb.h"

#include <memory>
#include <string>

/// The start of the pad's name that a prefix of aPrefix's length would cover: with a one-character
/// prefix the name's first character, else the name's first two characters; empty when the name is
/// shorter than that or the pad is empty.
std::string GetPadNamePrefix(const std::shared_ptr<IPCB_Pad>& aPad, const std::string& aPrefix);
/// Names the selected pads that belong to no component aPrefix + number, in board order, with the
/// smallest numbers from 1 up that no unselected pad named aPrefix + number holds. Pads on the
/// multi-layer only. Shows "No Pads Selected" when no pad was renamed, else puts the count and
/// " pads updated" in status-bar field 3.
void RenumberSelectedFreePads(const std::shared_ptr<IPCB_Board>& aBoard,
                              const std::string& aPrefix);
