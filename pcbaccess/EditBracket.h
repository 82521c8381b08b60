// The edit bracket every change to a host board lies in (the PCB server's pre- and post-process
// calls and the board messages), and the removal of lists of primitives.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"

#include <memory>
#include <string>

/// Board message 10, sent for a polygon whose pour settings were just changed.
inline constexpr int cBroadcast_PrimitiveMessage10 = 10;

/// The PCB editor with PreProcess called on it; empty (and nothing called) without a PCB editor.
std::shared_ptr<IPCB_ServerInterface> PcbServerPreProcess();
/// PostProcess on the handle PcbServerPreProcess gave; nothing for an empty handle.
void PcbServerPostProcess(const std::shared_ptr<IPCB_ServerInterface>& aServer);

/// Board message 1 (begin modify) about the primitive, to the primitive's own board; nothing when
/// the primitive is empty or on no board.
void SendBeginModify(const std::shared_ptr<IPCB_Primitive>& aPrimitive);
/// Board message 3 (end modify), sent like SendBeginModify.
void SendEndModify(const std::shared_ptr<IPCB_Primitive>& aPrimitive);
/// Board message 2 for a primitive just added to aBoard; nothing when either handle is empty.
void SendBoardRegistration(const std::shared_ptr<IPCB_Board>& aBoard,
                           const std::shared_ptr<IPCB_Primitive>& aPrimitive);
/// Board message 10 for the primitive on aBoard; nothing when either handle is empty.
void SendPrimitiveMessage10(const std::shared_ptr<IPCB_Board>& aBoard,
                            const std::shared_ptr<IPCB_Primitive>& aPrimitive);

/// Removes every primitive of the list from the board inside one edit bracket, each between
/// begin-modify and end-modify (the end message and the post-process run also after a host
/// error, which then reaches the caller). Nothing without a PCB editor or with an empty board.
void DeletePrimitivesFromBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                               const TInterfaceList& aList);
/// Removes every primitive of the list from the board, without bracket and without messages.
void RemovePrimitivesFromBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                               const TInterfaceList& aList);

/// The name of the layer in the layer stack of the host's current board (whatever board the
/// caller works on); empty when any handle on the way is empty.
std::string GetCurrentBoardLayerName(TV7_Layer aLayer);
