// The substitute PCB editor's libraries: footprints with their primitives, the library iterator,
// and the library document's board.
#pragma once

#include "platform/host/PcbLibrary.h"
#include "platform/host/sim/SimContext.h"
#include "platform/host/sim/SimPcbIterators.h"
#include "platform/host/sim/SimPcbPrimitives.h"

#include <memory>
#include <string>
#include <vector>

class TSimBoard;

/// A footprint: name, reference point, height and primitives in the order they were added.
class TSimLibComponent : public IPCB_LibComponent,
                         public std::enable_shared_from_this<TSimLibComponent>
{
public:
  std::string GetState_Pattern() override { return Pattern; }
  void SetState_Pattern(const std::string& aName) override { Pattern = aName; }
  TCoord GetState_XLocation() override { return X; }
  TCoord GetState_YLocation() override { return Y; }
  void SetState_XLocation(TCoord aValue) override { X = aValue; }
  void SetState_YLocation(TCoord aValue) override { Y = aValue; }
  TCoord GetState_Height() override { return Height; }
  void SetState_Height(TCoord aValue) override { Height = aValue; }
  /// A primitive of a board component is taken out of that component first; adding one twice adds
  /// it once.
  void AddPCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) override;
  void RemovePCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) override;
  std::shared_ptr<IPCB_GroupIterator> GroupIterator_Create() override;
  void GroupIterator_Destroy(const std::shared_ptr<IPCB_GroupIterator>& aIterator) override;

  std::string Pattern;
  TCoord X = 0, Y = 0, Height = 0;
  std::vector<std::shared_ptr<TSimPrimitive>> Children;
  int GroupIteratorsMade = 0, GroupIteratorsFreed = 0;
};

/// Walks a footprint's primitives (kind and layer filters as a component's group iterator).
class TSimLibGroupIterator : public IPCB_GroupIterator
{
public:
  explicit TSimLibGroupIterator(std::weak_ptr<TSimLibComponent> aOwner) : Owner(std::move(aOwner))
  {
  }
  void AddFilter_ObjectSet(TObjectSet aSet) override { Filter.Kinds = aSet; }
  void AddFilter_LayerSet(const TV6_LayerSet& aSet) override { Filter.Layers = aSet; }
  std::shared_ptr<IPCB_Primitive> FirstPCBObject() override;
  std::shared_ptr<IPCB_Primitive> NextPCBObject() override;

  std::weak_ptr<TSimLibComponent> Owner;
  TSimIteratorFilter Filter;
  bool Freed = false;

private:
  TSimWalk FWalk;
};

class TSimLibrary;

class TSimLibraryIterator : public IPCB_LibraryIterator
{
public:
  explicit TSimLibraryIterator(std::weak_ptr<TSimLibrary> aLibrary) : Library(std::move(aLibrary))
  {
  }
  void SetState_FilterAll() override { FilterAll = true; }
  std::shared_ptr<IPCB_LibComponent> FirstPCBObject() override;
  std::shared_ptr<IPCB_LibComponent> NextPCBObject() override;

  std::weak_ptr<TSimLibrary> Library;
  bool FilterAll = false;
  bool Freed = false;

private:
  std::vector<std::shared_ptr<TSimLibComponent>> FItems;
  size_t FPos = 0;
};

/// A PCB library: its footprints in library order and the library document's board, whose file
/// name is the library's.
class TSimLibrary : public IPCB_Library, public std::enable_shared_from_this<TSimLibrary>
{
public:
  /// A library of that file name with its own empty board.
  TSimLibrary(const std::string& aFileName, TSimContextPtr aCtx);
  std::shared_ptr<IPCB_Board> Board() override;
  std::shared_ptr<IPCB_LibComponent> CurrentComponent() override { return Current; }
  void SetState_CurrentComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent) override;
  void RegisterComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent) override;
  std::shared_ptr<IPCB_LibraryIterator> LibraryIterator_Create() override;
  void LibraryIterator_Destroy(const std::shared_ptr<IPCB_LibraryIterator>& aIterator) override;

  /// A new footprint at the end (the current one when it is the first).
  std::shared_ptr<TSimLibComponent> addFootprint(const std::string& aPattern, TCoord aX = 0,
                                                 TCoord aY = 0);
  /// Library iterators and footprint group iterators made and not handed back.
  int LiveIterators() const;

  std::shared_ptr<TSimBoard> LibraryBoard;
  std::vector<std::shared_ptr<TSimLibComponent>> Components;
  std::shared_ptr<TSimLibComponent> Current;
  int IteratorsMade = 0, IteratorsFreed = 0;
  /// Where the library was loaded from and is saved to (empty: never saved).
  std::string SourcePath;
  /// The units the library file states; kept for saving.
  std::string FileUnits = "mil";
};
