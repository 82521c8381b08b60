// PCB libraries: footprints (library components) with their primitives, and the library iterator.
#pragma once

#include "platform/host/PcbBoard.h"
#include "platform/host/PcbPrimitives.h"

#include <memory>
#include <string>

/// A footprint of a PCB library: its primitives and bodies about its location.
class IPCB_LibComponent : public virtual IHostInterface
{
public:
  /// The footprint's name.
  virtual std::string GetState_Pattern() = 0;
  virtual void SetState_Pattern(const std::string& aName) = 0;
  virtual TCoord GetState_XLocation() = 0;
  virtual TCoord GetState_YLocation() = 0;
  /// Moves the reference point only; the primitives stay where they are.
  virtual void SetState_XLocation(TCoord aValue) = 0;
  virtual void SetState_YLocation(TCoord aValue) = 0;
  virtual TCoord GetState_Height() = 0;
  virtual void SetState_Height(TCoord aValue) = 0;
  /// Makes the primitive one of the footprint's (taking it from another footprint or component).
  virtual void AddPCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) = 0;
  virtual void RemovePCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) = 0;
  /// An iterator over the primitives in the order they were added; hand it back with
  /// GroupIterator_Destroy.
  virtual std::shared_ptr<IPCB_GroupIterator> GroupIterator_Create() = 0;
  virtual void GroupIterator_Destroy(const std::shared_ptr<IPCB_GroupIterator>& aIterator) = 0;
};

/// Walks a library's footprints in library order.
class IPCB_LibraryIterator : public virtual IHostInterface
{
public:
  /// Lets every footprint pass (the only filter there is).
  virtual void SetState_FilterAll() = 0;
  /// The first footprint; empty when none. Restarts the walk.
  virtual std::shared_ptr<IPCB_LibComponent> FirstPCBObject() = 0;
  virtual std::shared_ptr<IPCB_LibComponent> NextPCBObject() = 0;
};

/// A PCB library document's library.
class IPCB_Library : public virtual IHostInterface
{
public:
  /// The library document's board (its file name is the library's).
  virtual std::shared_ptr<IPCB_Board> Board() = 0;
  std::shared_ptr<IPCB_Board> GetState_Board() { return Board(); }
  /// The footprint shown in the editor; empty for a library without footprints.
  virtual std::shared_ptr<IPCB_LibComponent> CurrentComponent() = 0;
  virtual void SetState_CurrentComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent) = 0;
  /// Adds a footprint (one made by CreatePCBLibComp) at the end; adding one twice adds it once.
  virtual void RegisterComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent) = 0;
  virtual std::shared_ptr<IPCB_LibraryIterator> LibraryIterator_Create() = 0;
  virtual void LibraryIterator_Destroy(const std::shared_ptr<IPCB_LibraryIterator>& aIterator) = 0;
};
