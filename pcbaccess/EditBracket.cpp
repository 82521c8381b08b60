// The edit bracket, board messages and the removal of primitives.
#include "pcbaccess/EditBracket.h"

#include "platform/rtl/ScopeExit.h"

// The handle is given back so that the caller closes the bracket on the same editor; pair each
// call with PcbServerPostProcess, best through a TScopeExit so that an exception closes it too.
std::shared_ptr<IPCB_ServerInterface> PcbServerPreProcess()
{
  auto server = GetPCBEditor();
  if (server)
    server->PreProcess();
  return server;
}

void PcbServerPostProcess(const std::shared_ptr<IPCB_ServerInterface>& aServer)
{
  if (aServer)
    aServer->PostProcess();
}

namespace
{

void SendMessage(const std::shared_ptr<IPCB_Board>& aBoard,
                 const std::shared_ptr<IPCB_Primitive>& aPrimitive, int aMessageId)
{
  // Checks for all the senders below, so a primitive whose GetBoard gives nothing is passed over
  // silently.
  if (!aBoard || !aPrimitive)
    return;
  aBoard->DispatchMessage(aPrimitive, nullptr, aMessageId, nullptr);
}

} // namespace

void SendBeginModify(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  // Tested here as well, because GetBoard is called on the primitive before SendMessage can check
  // it.
  if (aPrimitive)
    SendMessage(aPrimitive->GetBoard(), aPrimitive, cBroadcast_BeginModify);
}

void SendEndModify(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  if (aPrimitive)
    SendMessage(aPrimitive->GetBoard(), aPrimitive, cBroadcast_EndModify);
}

void SendBoardRegistration(const std::shared_ptr<IPCB_Board>& aBoard,
                           const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  SendMessage(aBoard, aPrimitive, cBroadcast_BoardRegisteration);
}

void SendPrimitiveMessage10(const std::shared_ptr<IPCB_Board>& aBoard,
                            const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  SendMessage(aBoard, aPrimitive, cBroadcast_PrimitiveMessage10);
}

void DeletePrimitivesFromBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                               const TInterfaceList& aList)
{
  if (!aBoard)
    return;
  auto server = PcbServerPreProcess();
  // Without an editor no bracket can be opened, so nothing is removed.
  if (!server)
    return;
  TScopeExit postProcess([&] { PcbServerPostProcess(server); });
  for (int i = 0; i < aList.Count(); ++i)
  {
    auto primitive = aList.ItemAs<IPCB_Primitive>(i);
    if (!primitive)
      continue;
    SendBeginModify(primitive);
    // Declared inside the loop, so the end message follows this removal and precedes the next
    // begin message; the local handle still holds the primitive then.
    TScopeExit endModify([&] { SendEndModify(primitive); });
    aBoard->RemovePCBObject(primitive);
  }
}

void RemovePrimitivesFromBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                               const TInterfaceList& aList)
{
  if (!aBoard)
    return;
  // Needs no PCB editor, unlike DeletePrimitivesFromBoard; a bracket, if wanted, is up to the
  // caller.
  for (int i = 0; i < aList.Count(); ++i)
    if (auto primitive = aList.ItemAs<IPCB_Primitive>(i))
      aBoard->RemovePCBObject(primitive);
}

std::string GetCurrentBoardLayerName(TV7_Layer aLayer)
{
  // Each handle on the way may be empty, so an empty result does not tell a missing layer from a
  // nameless one.
  auto server = GetPCBEditor();
  if (!server)
    return "";
  auto board = server->GetCurrentPCBBoard();
  if (!board)
    return "";
  auto stack = board->GetLayerStack();
  if (!stack)
    return "";
  auto layer = stack->LayerObject_1(aLayer);
  if (!layer)
    return "";
  return layer->GetState_LayerName();
}
