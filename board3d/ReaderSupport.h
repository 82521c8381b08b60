// Small pieces the board 3D data object's layer readers share: a guarded progress run and the move
// of a list to board-origin coordinates.
#pragma once

#include "geometry/PcbObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"

#include <memory>
#include <string>

/// Opens a progress run; the returned guard ends it on every way out.
inline auto OpenProgress(const std::string& aCaption, int aTotal)
{
  BeginProgress(aCaption, aTotal);
  return TScopeExit([] { EndProgress(); });
}

/// Moves the list by minus the board's origin; nothing without a board.
inline void MoveToBoardOrigin(const std::shared_ptr<IPCB_Board>& aBoard,
                              TBoardOutlineObjectList& aList)
{
  if (aBoard)
    aList.AddOffsetToList(-aBoard->GetState_XOrigin(), -aBoard->GetState_YOrigin());
}
