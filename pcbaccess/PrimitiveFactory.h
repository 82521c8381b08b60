// The factory step shared by the creators: a new host object of one kind from the PCB editor.
#pragma once

#include "platform/host/Pcb.h"

#include <memory>

/// A new object of aKind from the PCB editor's factory (eNoDimension, eCreate_Default) viewed as
/// T; empty without a PCB editor or when the factory gives nothing of that kind.
template <class T>
std::shared_ptr<T> NewPcbObject(TObjectId aKind)
{
  auto server = GetPCBEditor();
  if (!server)
    return nullptr;
  return std::dynamic_pointer_cast<T>(
      server->PCBObjectFactory(aKind, eNoDimension, eCreate_Default));
}
