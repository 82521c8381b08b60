// The substitute PCB editor's iterators: board, spatial and group walks in board order.
#pragma once

#include "platform/host/Pcb.h"
#include "platform/host/sim/SimPcbPrimitives.h"

#include <memory>
#include <vector>

class TSimBoard;

/// Kind, layer and method filters shared by the iterators. Without filters every kind on every
/// layer passes.
struct TSimIteratorFilter
{
  TObjectSet Kinds = TObjectSet::All();
  TV6_LayerSet Layers = TV6_LayerSet::Everything();
  TIterationMethod Method = eProcessAll;
  bool Passes(TSimPrimitive& aObject) const;
};

/// The walk: FirstPCBObject takes the objects that pass at that moment; NextPCBObject passes over
/// those taken off the board since.
class TSimWalk
{
public:
  std::shared_ptr<IPCB_Primitive> Next();
  /// With aSkipRemoved, objects taken off their board meanwhile are passed over.
  void Start(std::vector<std::shared_ptr<TSimPrimitive>> aObjects, bool aSkipRemoved);

private:
  std::vector<std::shared_ptr<TSimPrimitive>> FObjects;
  size_t FPos = 0;
  bool FSkipRemoved = true;
};

class TSimBoardIterator : public IPCB_BoardIterator
{
public:
  explicit TSimBoardIterator(std::weak_ptr<TSimBoard> aBoard) : Board(std::move(aBoard)) {}
  void AddFilter_ObjectSet(TObjectSet aSet) override { Filter.Kinds = aSet; }
  void AddFilter_LayerSet(const TV6_LayerSet& aSet) override { Filter.Layers = aSet; }
  void AddFilter_Method(TIterationMethod aMethod) override { Filter.Method = aMethod; }
  std::shared_ptr<IPCB_Primitive> FirstPCBObject() override;
  std::shared_ptr<IPCB_Primitive> NextPCBObject() override;

  std::weak_ptr<TSimBoard> Board;
  TSimIteratorFilter Filter;
  bool Freed = false;

private:
  TSimWalk FWalk;
};

class TSimSpatialIterator : public IPCB_SpatialIterator
{
public:
  explicit TSimSpatialIterator(std::weak_ptr<TSimBoard> aBoard) : Board(std::move(aBoard)) {}
  void AddFilter_Area(TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2) override;
  void AddFilter_ObjectSet(TObjectSet aSet) override { Filter.Kinds = aSet; }
  void AddFilter_LayerSet(const TV6_LayerSet& aSet) override { Filter.Layers = aSet; }
  std::shared_ptr<IPCB_Primitive> FirstPCBObject() override;
  std::shared_ptr<IPCB_Primitive> NextPCBObject() override;

  std::weak_ptr<TSimBoard> Board;
  TSimIteratorFilter Filter;
  /// Without an area filter the whole board.
  bool HasArea = false;
  TCoordRect Area{};
  bool Freed = false;

private:
  TSimWalk FWalk;
};

class TSimGroupIterator : public IPCB_GroupIterator
{
public:
  explicit TSimGroupIterator(std::weak_ptr<TSimComponent> aComponent)
      : Component(std::move(aComponent))
  {
  }
  void AddFilter_ObjectSet(TObjectSet aSet) override { Filter.Kinds = aSet; }
  void AddFilter_LayerSet(const TV6_LayerSet& aSet) override { Filter.Layers = aSet; }
  std::shared_ptr<IPCB_Primitive> FirstPCBObject() override;
  std::shared_ptr<IPCB_Primitive> NextPCBObject() override;

  std::weak_ptr<TSimComponent> Component;
  TSimIteratorFilter Filter;
  bool Freed = false;
  /// The board whose count the iterator was made on; empty: the component's own count.
  std::weak_ptr<TSimBoard> CountedOn;

private:
  TSimWalk FWalk;
};
