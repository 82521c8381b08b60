// Shapes that wait packed: a layer of many shapes (a silkscreen's united stroke texts) holds each
// shape's elements as their numbers, a few dozen bytes an element instead of an element object
// each, and makes the elements again only while the shape is worked on.
#pragma once

#include "geometry/BoardOutlineObjectList.h"

#include <cstddef>
#include <memory>
#include <vector>

/// What packing keeps from one list to the next.
struct TPackingStore
{
  /// The fields of the list packed last, shared by the next while the same.
  std::shared_ptr<const TOutlineObject> Shared;
  /// Element objects a list packed again let go of, held by no one else, for the next list
  /// unpacked to take instead of new ones.
  std::vector<std::shared_ptr<TOutlineObject>> Spare;
  /// Room to write a list's numbers in before they are held in their exact size.
  std::vector<unsigned char> Room;
};

/// An outline list that can hold its elements packed. Packed, its own element list is empty and
/// the elements are kept as their kind, geometry, loop label and direction (a value that is zero
/// not kept, a start point that is the previous element's end not kept twice), every other field
/// once for the whole list (shared with the list packed before when the same). Unpack makes them
/// again bit for bit; the list's own properties stay as they were throughout.
///
/// Code that is not aware of packed lists sees an empty list: a packed list is handed only to the
/// steps that unpack it first (TShapeAtWork, ElementCountOf).
class TPackedShapeList final : public TBoardOutlineObjectList
{
public:
  /// The list's properties and elements, held unpacked until Repack.
  explicit TPackedShapeList(const TBoardOutlineObjectList& aList);

  bool IsPacked() const { return FPacked; }
  /// Elements held, packed or not.
  int ElementCount() const { return FPacked ? FPackedCount : Count(); }
  /// Packs the elements when every one shares its other fields with the first and the list has
  /// two or more (a lone element is widened on its own by the clipper, so it stays as it is); a
  /// list that cannot be packed stays unpacked. aStore.Shared: the fields of the list packed
  /// before, taken over when equal, else replaced by this list's. False when left unpacked. The
  /// element objects go to aStore.Spare while it has room, else they are let go of.
  bool Repack(TPackingStore& aStore);
  /// Makes the elements again (objects from aStore's spares while it has any, else new ones;
  /// every field as packed), moves and scales them as they were moved and scaled while packed,
  /// and lets the packed data go.
  void Unpack(TPackingStore* aStore = nullptr);

  /// AddOffsetToList and ApplyFactor. While packed the elements' part waits for Unpack, which
  /// does it element by element as those do, so that moving or scaling a shape costs no element
  /// objects made and packed again.
  void MoveBy(double aX, double aY);
  void ScaleBy(double aFactor);

private:
  /// Makes the elements, does the steps waiting, and packs them again (with the fields they had).
  void Settle();

  std::shared_ptr<const TOutlineObject> FFields; ///< the fields shared by every element
  std::vector<unsigned char> FData;              ///< the elements' kinds and numbers
  // The steps waiting for Unpack, done to each element in this order: a move, then a scaling. A
  // step that cannot wait in this order (a second move or scaling, a move after a scaling) is done
  // at once (Settle).
  double FMoveX = 0.0;
  double FMoveY = 0.0;
  double FScale = 1.0;
  bool FMoveWaits = false;
  bool FScaleWaits = false;
  int FPackedCount = 0;
  bool FPacked = false;
};

/// Packs the shapes of a layer one after another, sharing their elements' other fields while they
/// are the same.
class TShapePacker
{
public:
  /// aShape packed (a new list of its properties), or aShape itself when it cannot be packed.
  std::shared_ptr<TBoardOutlineObjectList>
  Pack(const std::shared_ptr<TBoardOutlineObjectList>& aShape);
  /// Unpacks aList when it is packed, with the element objects of the lists packed again or let
  /// go of before.
  void Unpack(TBoardOutlineObjectList& aList);
  /// Empties aList, its element objects that no one else holds kept for the next list unpacked.
  void LetGo(TBoardOutlineObjectList& aList);
  /// Packs again a list unpacked for work (nothing for any other list).
  void Repack(TBoardOutlineObjectList& aList);

private:
  /// A shape's elements, made and let go of at each step, are made of the last shape's objects.
  TPackingStore FStore;
};

/// Whether aList holds its elements packed.
bool IsPackedShape(const TBoardOutlineObjectList& aList);
/// The elements a list holds, a packed list's included.
int ElementCountOf(const TBoardOutlineObjectList& aList);
/// aList.AddOffsetToList, a packed list's elements moved when next unpacked.
void MoveShape(TBoardOutlineObjectList& aList, double aX, double aY);
/// aList.ApplyFactor, a packed list's elements scaled when next unpacked.
void ScaleShape(TBoardOutlineObjectList& aList, double aFactor);
/// Unpacks aList when it is packed, for good.
void UnpackShape(TBoardOutlineObjectList& aList);
/// Unpacks every packed list of aLists, for a step that works on them all at once.
void UnpackShapes(const TOutlineLists& aLists);

/// While it lives a packed list's elements are at hand; it packs them again when it ends (with
/// aPacker's shared fields). Any other list is left as it is.
class TShapeAtWork
{
public:
  TShapeAtWork(TBoardOutlineObjectList& aList, TShapePacker& aPacker);
  ~TShapeAtWork();
  TShapeAtWork(const TShapeAtWork&) = delete;
  TShapeAtWork& operator=(const TShapeAtWork&) = delete;

private:
  TPackedShapeList* FList = nullptr;
  TShapePacker& FPacker;
};
